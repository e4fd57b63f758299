// The one lock of the sound system: every call of its objects takes it, so the program may call
// from any thread (the engine fades volumes on the main thread while an overlay notice may
// switch effects from the secondary thread). Re-entrant: callbacks run under it and may call
// back in.
#pragma once

#include <mutex>

std::recursive_mutex& FmodLock();

using CFmodLockGuard = std::lock_guard<std::recursive_mutex>;

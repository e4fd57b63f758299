// Thread identity and sleeping as Windows offers them.
#pragma once
#include "Platform/Win32/Types.h"

// A small process-unique id of the calling thread (never 0).
DWORD GetCurrentThreadId();

// Blocks the calling thread for at least the given milliseconds (0 yields).
void Sleep(DWORD uMilliseconds);

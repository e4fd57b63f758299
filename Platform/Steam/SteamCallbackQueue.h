// The client's callback queue and registrations (engine internals): the parts of the client
// raise callbacks here; SteamAPI_RunCallbacks delivers them. Any thread.
#pragma once

#include <cstddef>

// Queues a callback with a copy of its payload; false (nothing queued) while not initialised.
bool SteamQueueCallback(int iCallback, const void* pData, size_t uSize);
// Drops every queued callback.
void SteamClearQueuedCallbacks();
size_t SteamGetQueuedCallbackCount();
int SteamGetRegisteredCallbackCount(int iCallback);

// The client's callback queue and registrations (engine internals): the parts of the client
// raise callbacks here; SteamAPI_RunCallbacks delivers them. Any thread.
#pragma once

#include "Platform/Steam/SteamTypes.h"

#include <cstddef>

// Queues a callback with a copy of its payload; false (nothing queued) while not initialised.
bool SteamQueueCallback(int iCallback, const void* pData, size_t uSize);
// Drops every queued callback.
void SteamClearQueuedCallbacks();
size_t SteamGetQueuedCallbackCount();
int SteamGetRegisteredCallbackCount(int iCallback);

// Issues a call whose answer is the payload (kept until fetched or delivered); its answer is
// withheld while calls are stalled. k_uAPICallInvalid while not initialised.
SteamAPICall_t SteamIssueCall(int iCallback, const void* pData, size_t uSize, bool bIOFailure = false);
// Whether the call has completed (and whether it failed); false for an unknown call.
bool SteamIsCallCompleted(SteamAPICall_t hCall, bool* pbFailed);
// Copies the answer of a completed call of the callback id and size and forgets the call.
bool SteamTakeCallResult(SteamAPICall_t hCall, void* pData, int iSize, int iCallback, bool* pbFailed);
// While stalled, no call completes (a store that does not answer).
void SteamSetCallsStalled(bool bStalled);
// Forgets every call and call-result registration's pending answer.
void SteamClearCalls();
size_t SteamGetPendingCallCount();

#include "Platform/Steam/SteamCallback.h"

#include "Platform/Steam/SteamCallbackQueue.h"
#include "Platform/Steam/SteamClientState.h"
#include "Platform/Steam/SteamReport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

namespace
{
struct SQueued
{
    int m_iCallback;
    std::vector<uint8_t> m_Payload;
};

struct SRegistration
{
    CCallbackBase* m_pCallback;
    int m_iCallback;
    uint64_t m_uRegistration; // tells a new registration of the same object from an old one
};

// A call of the client and its answer.
struct SCall
{
    int m_iCallback = 0;
    std::vector<uint8_t> m_Payload;
    bool m_bIOFailure = false;
};

struct SCallResultRegistration
{
    CCallResultBase* m_pResult;
    SteamAPICall_t m_hCall;
};

// The most calls kept unanswered; the oldest is forgotten past it.
constexpr size_t MAX_PENDING_CALLS = 1024;

struct SCallbackState
{
    // Held while registrations change and while a callback runs, so that an unregistration
    // on another thread waits for a running delivery; re-entrant for handlers that
    // (un)register on the delivering thread.
    std::recursive_mutex m_RegistryMutex;
    std::vector<SRegistration> m_Registrations;
    uint64_t m_uNextRegistration = 1;

    std::mutex m_QueueMutex;
    std::deque<SQueued> m_Queue;

    // Under the registry lock: the call-result registrations.
    std::vector<SCallResultRegistration> m_CallResults;
    // Under the call lock: the calls with their answers.
    std::mutex m_CallMutex;
    std::map<SteamAPICall_t, SCall> m_Calls;
    SteamAPICall_t m_hNextCall = 1;
    bool m_bCallsStalled = false;
};

SCallbackState& State()
{
    // Never destroyed: callback objects of static lifetime unregister during exit.
    static SCallbackState* s_pState = new SCallbackState();
    return *s_pState;
}

// Drops the object's registration, if any; the caller holds the registry lock.
void EraseRegistration(SCallbackState& state, const CCallbackBase* pCallback)
{
    auto& registrations = state.m_Registrations;
    registrations.erase(std::remove_if(registrations.begin(), registrations.end(),
                                       [pCallback](const SRegistration& r) { return r.m_pCallback == pCallback; }),
                        registrations.end());
}

void DeliverCallResults(SCallbackState& state);

bool IsStillRegistered(const SCallbackState& state, uint64_t uRegistration)
{
    for (const SRegistration& registration : state.m_Registrations)
        if (registration.m_uRegistration == uRegistration)
            return true;
    return false;
}
} // namespace

void SteamAPI_RegisterCallback(CCallbackBase* pCallback, int iCallback)
{
    if (!pCallback)
    {
        SteamReport("SteamAPI_RegisterCallback: no callback object for callback %d", iCallback);
        return;
    }
    SCallbackState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.m_RegistryMutex);
    // A second registration of the object replaces its first.
    EraseRegistration(state, pCallback);
    state.m_Registrations.push_back({pCallback, iCallback, state.m_uNextRegistration++});
    pCallback->m_iCallback = iCallback;
    pCallback->m_nCallbackFlags |= CCallbackBase::k_ECallbackFlagsRegistered;
}

void SteamAPI_UnregisterCallback(CCallbackBase* pCallback)
{
    if (!pCallback)
        return;
    SCallbackState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.m_RegistryMutex);
    EraseRegistration(state, pCallback);
    pCallback->m_nCallbackFlags &= static_cast<uint8_t>(~CCallbackBase::k_ECallbackFlagsRegistered);
}

void SteamAPI_RunCallbacks()
{
    if (!SteamClientIsUp())
        return;
    SCallbackState& state = State();
    std::deque<SQueued> batch;
    {
        std::lock_guard<std::mutex> lock(state.m_QueueMutex);
        batch.swap(state.m_Queue);
    }
    for (const SQueued& queued : batch)
    {
        std::lock_guard<std::recursive_mutex> lock(state.m_RegistryMutex);
        std::vector<SRegistration> targets;
        for (const SRegistration& registration : state.m_Registrations)
            if (registration.m_iCallback == queued.m_iCallback)
                targets.push_back(registration);
        for (const SRegistration& target : targets)
        {
            if (!IsStillRegistered(state, target.m_uRegistration))
                continue;
            const int iExpected = target.m_pCallback->GetCallbackSizeBytes();
            if (iExpected < 0 || static_cast<size_t>(iExpected) != queued.m_Payload.size())
            {
                SteamReport("SteamAPI_RunCallbacks: callback %d carries %zu bytes, its object expects %d; not delivered",
                            queued.m_iCallback, queued.m_Payload.size(), iExpected);
                continue;
            }
            // Each object gets its own copy, so one cannot change what the next receives.
            std::vector<uint8_t> payload(queued.m_Payload);
            target.m_pCallback->Run(payload.empty() ? nullptr : payload.data());
        }
    }
    DeliverCallResults(state);
}

void SteamAPI_RegisterCallResult(CCallResultBase* pResult, SteamAPICall_t hCall)
{
    if (!pResult || hCall == k_uAPICallInvalid)
        return;
    SCallbackState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.m_RegistryMutex);
    state.m_CallResults.push_back({pResult, hCall});
}

void SteamAPI_UnregisterCallResult(CCallResultBase* pResult, SteamAPICall_t hCall)
{
    SCallbackState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.m_RegistryMutex);
    auto& results = state.m_CallResults;
    results.erase(std::remove_if(results.begin(), results.end(),
                                 [&](const SCallResultRegistration& r) {
                                     return r.m_pResult == pResult && (hCall == k_uAPICallInvalid || r.m_hCall == hCall);
                                 }),
                  results.end());
}

namespace
{
// Delivers the answers of completed calls to their call-result objects.
void DeliverCallResults(SCallbackState& state)
{
    std::lock_guard<std::recursive_mutex> lock(state.m_RegistryMutex);
    std::vector<SCallResultRegistration> due;
    {
        std::lock_guard<std::mutex> callLock(state.m_CallMutex);
        if (state.m_bCallsStalled)
            return;
        for (const SCallResultRegistration& registration : state.m_CallResults)
            if (state.m_Calls.count(registration.m_hCall))
                due.push_back(registration);
    }
    for (const SCallResultRegistration& registration : due)
    {
        SteamAPI_UnregisterCallResult(registration.m_pResult, registration.m_hCall);
        SCall call;
        {
            std::lock_guard<std::mutex> callLock(state.m_CallMutex);
            const auto it = state.m_Calls.find(registration.m_hCall);
            if (it == state.m_Calls.end())
                continue;
            call = std::move(it->second);
            state.m_Calls.erase(it);
        }
        const int iExpected = registration.m_pResult->GetCallbackSizeBytes();
        if (call.m_iCallback != registration.m_pResult->GetICallback() || iExpected < 0 ||
            static_cast<size_t>(iExpected) != call.m_Payload.size())
        {
            SteamReport("SteamAPI_RunCallbacks: call %llu answers callback %d with %zu bytes, its object expects %d of %d; "
                        "not delivered",
                        static_cast<unsigned long long>(registration.m_hCall), call.m_iCallback, call.m_Payload.size(),
                        iExpected, registration.m_pResult->GetICallback());
            continue;
        }
        registration.m_pResult->Run(call.m_Payload.data(), call.m_bIOFailure, registration.m_hCall);
    }
}
} // namespace

SteamAPICall_t SteamIssueCall(int iCallback, const void* pData, size_t uSize, bool bIOFailure)
{
    if (!SteamClientIsUp() || (!pData && uSize > 0))
        return k_uAPICallInvalid;
    SCall call;
    call.m_iCallback = iCallback;
    call.m_bIOFailure = bIOFailure;
    call.m_Payload.resize(uSize);
    if (uSize > 0)
        std::memcpy(call.m_Payload.data(), pData, uSize);
    SCallbackState& state = State();
    std::lock_guard<std::mutex> lock(state.m_CallMutex);
    if (state.m_Calls.size() >= MAX_PENDING_CALLS)
        state.m_Calls.erase(state.m_Calls.begin());
    const SteamAPICall_t hCall = state.m_hNextCall++;
    state.m_Calls[hCall] = std::move(call);
    return hCall;
}

bool SteamIsCallCompleted(SteamAPICall_t hCall, bool* pbFailed)
{
    SCallbackState& state = State();
    std::lock_guard<std::mutex> lock(state.m_CallMutex);
    const auto it = state.m_Calls.find(hCall);
    if (it == state.m_Calls.end() || state.m_bCallsStalled)
        return false;
    if (pbFailed)
        *pbFailed = it->second.m_bIOFailure;
    return true;
}

bool SteamTakeCallResult(SteamAPICall_t hCall, void* pData, int iSize, int iCallback, bool* pbFailed)
{
    SCallbackState& state = State();
    std::lock_guard<std::mutex> lock(state.m_CallMutex);
    const auto it = state.m_Calls.find(hCall);
    if (it == state.m_Calls.end() || state.m_bCallsStalled)
        return false;
    if (!pData || iSize < 0 || it->second.m_iCallback != iCallback ||
        static_cast<size_t>(iSize) != it->second.m_Payload.size())
    {
        SteamReport("GetAPICallResult: call %llu answers callback %d with %zu bytes, asked for %d of %d",
                    static_cast<unsigned long long>(hCall), it->second.m_iCallback, it->second.m_Payload.size(), iSize,
                    iCallback);
        return false;
    }
    if (iSize > 0)
        std::memcpy(pData, it->second.m_Payload.data(), static_cast<size_t>(iSize));
    if (pbFailed)
        *pbFailed = it->second.m_bIOFailure;
    state.m_Calls.erase(it);
    return true;
}

void SteamSetCallsStalled(bool bStalled)
{
    SCallbackState& state = State();
    std::lock_guard<std::mutex> lock(state.m_CallMutex);
    state.m_bCallsStalled = bStalled;
}

void SteamClearCalls()
{
    SCallbackState& state = State();
    std::lock_guard<std::mutex> lock(state.m_CallMutex);
    state.m_Calls.clear();
    state.m_bCallsStalled = false;
}

size_t SteamGetPendingCallCount()
{
    SCallbackState& state = State();
    std::lock_guard<std::mutex> lock(state.m_CallMutex);
    return state.m_Calls.size();
}

bool SteamQueueCallback(int iCallback, const void* pData, size_t uSize)
{
    if (!SteamClientIsUp())
        return false;
    if (!pData && uSize > 0)
        return false;
    SQueued queued{iCallback, std::vector<uint8_t>(uSize)};
    if (uSize > 0)
        std::memcpy(queued.m_Payload.data(), pData, uSize);
    SCallbackState& state = State();
    std::lock_guard<std::mutex> lock(state.m_QueueMutex);
    state.m_Queue.push_back(std::move(queued));
    return true;
}

void SteamClearQueuedCallbacks()
{
    SCallbackState& state = State();
    std::lock_guard<std::mutex> lock(state.m_QueueMutex);
    state.m_Queue.clear();
}

size_t SteamGetQueuedCallbackCount()
{
    SCallbackState& state = State();
    std::lock_guard<std::mutex> lock(state.m_QueueMutex);
    return state.m_Queue.size();
}

int SteamGetRegisteredCallbackCount(int iCallback)
{
    SCallbackState& state = State();
    std::lock_guard<std::recursive_mutex> lock(state.m_RegistryMutex);
    return static_cast<int>(std::count_if(state.m_Registrations.begin(), state.m_Registrations.end(),
                                          [iCallback](const SRegistration& r) { return r.m_iCallback == iCallback; }));
}

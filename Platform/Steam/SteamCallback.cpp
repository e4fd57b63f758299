#include "Platform/Steam/SteamCallback.h"

#include "Platform/Steam/SteamCallbackQueue.h"
#include "Platform/Steam/SteamClientState.h"
#include "Platform/Steam/SteamReport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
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

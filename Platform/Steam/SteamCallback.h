// Callbacks of the online-store client. A callback object is registered for one callback id;
// the client queues each callback it raises (from any thread) and SteamAPI_RunCallbacks
// delivers the queued ones, in raising order, to every object registered for their id, on
// the thread that calls it. Unregistering waits for a delivery running on another thread, so
// an object is never called after its unregistration has returned.
#pragma once

#include "Platform/Steam/SteamTypes.h"

#include <atomic>
#include <cstdint>

class CCallbackBase
{
public:
    CCallbackBase() = default;
    CCallbackBase(const CCallbackBase&) = delete;
    CCallbackBase& operator=(const CCallbackBase&) = delete;
    virtual ~CCallbackBase() = default;

    // Receives the payload of one delivered callback.
    virtual void Run(void* pvParam) = 0;
    // bytes, the payload size this object expects; other sizes are not delivered to it.
    virtual int GetCallbackSizeBytes() const = 0;

    int GetICallback() const { return m_iCallback; }
    bool IsRegistered() const { return (m_nCallbackFlags & k_ECallbackFlagsRegistered) != 0; }

    enum { k_ECallbackFlagsRegistered = 0x01 };

    uint8_t m_nCallbackFlags = 0;
    int m_iCallback = 0;
};

// Registers the object for the callback id (moving it when it was registered for another).
void SteamAPI_RegisterCallback(CCallbackBase* pCallback, int iCallback);
// Unregisters the object; nothing when it is not registered.
void SteamAPI_UnregisterCallback(CCallbackBase* pCallback);
// Delivers the callbacks queued so far on the calling thread; nothing before SteamAPI_Init.
void SteamAPI_RunCallbacks();

// A callback object that calls a member function of its owner with the payload P (which
// names its id as P::k_iCallback). Registers at construction when given an owner and a
// function, and unregisters at destruction.
template <class T, class P>
class CCallback : public CCallbackBase
{
public:
    using Func = void (T::*)(P*);

    CCallback() = default;
    CCallback(T* pObject, Func func) { Register(pObject, func); }
    ~CCallback() override { Unregister(); }

    void Register(T* pObject, Func func)
    {
        if (!pObject || !func)
            return;
        Unregister();
        m_pObject = pObject;
        m_Func = func;
        SteamAPI_RegisterCallback(this, P::k_iCallback);
    }
    void Unregister()
    {
        if (IsRegistered())
            SteamAPI_UnregisterCallback(this);
    }

    void Run(void* pvParam) override { (m_pObject->*m_Func)(static_cast<P*>(pvParam)); }
    int GetCallbackSizeBytes() const override { return static_cast<int>(sizeof(P)); }

private:
    T* m_pObject = nullptr;
    Func m_Func = nullptr;
};

// The answer to one call of the client (SteamAPICall_t), delivered once by SteamAPI_RunCallbacks
// when the call has completed; the registration ends with the delivery.
class CCallResultBase
{
public:
    CCallResultBase() = default;
    CCallResultBase(const CCallResultBase&) = delete;
    CCallResultBase& operator=(const CCallResultBase&) = delete;
    virtual ~CCallResultBase() = default;

    virtual void Run(void* pvParam, bool bIOFailure, SteamAPICall_t hCall) = 0;
    virtual int GetCallbackSizeBytes() const = 0;
    virtual int GetICallback() const = 0;
};

// Registers the object for the answer of the call; unregistering waits for a delivery
// running on another thread. k_uAPICallInvalid unregisters the object from every call.
void SteamAPI_RegisterCallResult(CCallResultBase* pResult, SteamAPICall_t hCall);
void SteamAPI_UnregisterCallResult(CCallResultBase* pResult, SteamAPICall_t hCall);

// Calls a member function of its owner with the answer P of the call it was set for. Any
// thread may ask whether it still waits.
template <class T, class P>
class CCallResult : public CCallResultBase
{
public:
    using Func = void (T::*)(P*, bool);

    // Waits for a delivery to this object running on another thread.
    ~CCallResult() override
    {
        m_hCall.store(k_uAPICallInvalid);
        SteamAPI_UnregisterCallResult(this, k_uAPICallInvalid);
    }

    void Set(SteamAPICall_t hCall, T* pObject, Func func)
    {
        Cancel();
        if (hCall == k_uAPICallInvalid || !pObject || !func)
            return;
        m_pObject = pObject;
        m_Func = func;
        m_hCall.store(hCall);
        SteamAPI_RegisterCallResult(this, hCall);
    }
    bool IsActive() const { return m_hCall.load() != k_uAPICallInvalid; }
    void Cancel()
    {
        const SteamAPICall_t hCall = m_hCall.exchange(k_uAPICallInvalid);
        if (hCall != k_uAPICallInvalid)
            SteamAPI_UnregisterCallResult(this, hCall);
    }

    void Run(void* pvParam, bool bIOFailure, SteamAPICall_t hCall) override
    {
        SteamAPICall_t hExpected = hCall;
        if (!m_hCall.compare_exchange_strong(hExpected, k_uAPICallInvalid))
            return;
        (m_pObject->*m_Func)(static_cast<P*>(pvParam), bIOFailure);
    }
    int GetCallbackSizeBytes() const override { return static_cast<int>(sizeof(P)); }
    int GetICallback() const override { return P::k_iCallback; }

private:
    T* m_pObject = nullptr;
    Func m_Func = nullptr;
    std::atomic<SteamAPICall_t> m_hCall{k_uAPICallInvalid};
};

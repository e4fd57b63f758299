// The device manager base: polls its connector and every connected device, and tells its
// subscribers when a device arrives or is lost. Polling and the device events run under the
// manager's lock, on the polling thread; a lost device's inputs are brought to rest (release
// events for held buttons, zero for analog inputs) before its loss is announced.
#pragma once

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Input/DeviceConnector.h"
#include "Platform/Win32/CriticalSection.h"

template <class TContext>
class TDeviceManager
{
public:
    typedef TDeviceHandle<TContext> THandleType;

    struct SDeviceEventInfo
    {
        int32_t m_iConnected = 0;  // 1 arrived, 0 lost
        THandleType m_Handle;
    };
    typedef TFunctorArrayOneArg<const SDeviceEventInfo&> TDeviceEventFunctors;

    // Subscribes to the connector's events; the connector belongs to the derived manager.
    explicit TDeviceManager(TDeviceConnector<TContext>* pConnector) : m_pConnector(pConnector)
    {
        InitializeCriticalSection(&m_Lock);
        if (m_pConnector)
        {
            m_pConnector->GetConnectedFunctors()->Add(this, &TDeviceManager::OnDeviceConnected);
            m_pConnector->GetDisconnectedFunctors()->Add(this, &TDeviceManager::OnDeviceDisconnected);
        }
    }
    TDeviceManager(const TDeviceManager&) = delete;
    TDeviceManager& operator=(const TDeviceManager&) = delete;

    // 0
    virtual ~TDeviceManager()
    {
        if (m_pConnector)
        {
            m_pConnector->GetConnectedFunctors()->Remove(this, &TDeviceManager::OnDeviceConnected);
            m_pConnector->GetDisconnectedFunctors()->Remove(this, &TDeviceManager::OnDeviceDisconnected);
        }
        DeleteCriticalSection(&m_Lock);
    }

    // Main thread, once per frame: polls unless the engine is paused.
    virtual void Update(float fDt)
    {
        if (IsEnginePaused())
            return;
        Poll(fDt);
    }

    // A device arrived.
    virtual void OnDeviceConnected(THandleType handle)
    {
        CCriticalSectionLock lock(m_Lock);
        m_LastEvent.m_iConnected = 1;
        m_LastEvent.m_Handle = handle;
        m_DeviceFunctors.Fire(m_LastEvent);
    }

    // A device is leaving (it still exists): its inputs go to rest, then the loss is
    // announced.
    virtual void OnDeviceDisconnected(THandleType handle)
    {
        CCriticalSectionLock lock(m_Lock);
        if (TContext* pContext = handle.GetContext())
            pContext->ResetInputs();
        m_LastEvent.m_iConnected = 0;
        m_LastEvent.m_Handle = handle;
        m_DeviceFunctors.Fire(m_LastEvent);
    }

    TDeviceEventFunctors* GetDeviceFunctors() { return &m_DeviceFunctors; }
    TDeviceConnector<TContext>* GetConnector() { return m_pConnector; }
    const SDeviceEventInfo& GetLastEvent() const { return m_LastEvent; }

    // The manager's lock: held across every poll.
    CRITICAL_SECTION& GetLock() { return m_Lock; }

protected:
    static bool IsEnginePaused()
    {
        const COrvexEngine* pEngine = GetOrvexEngine();
        return pEngine && pEngine->IsPaused();
    }

    // Under the lock: the connector's update, then every connected device's in ascending
    // slot order.
    void Poll(float fDt)
    {
        CCriticalSectionLock lock(m_Lock);
        if (!m_pConnector)
            return;
        m_pConnector->Update(fDt);
        for (int32_t iSlot = m_pConnector->GetFirstUsedSlot(); iSlot >= 0; iSlot = m_pConnector->GetNextUsedSlot(iSlot))
        {
            if (TDevice<TContext>* pDevice = m_pConnector->GetSlotDevice(iSlot))
                pDevice->Update(fDt);
        }
    }

    TDeviceEventFunctors m_DeviceFunctors;
    TDeviceConnector<TContext>* m_pConnector;  // owned by the derived manager
    SDeviceEventInfo m_LastEvent;              // written under the lock
    CRITICAL_SECTION m_Lock;
};

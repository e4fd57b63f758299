// Device handles and the device connector. The connector owns the table of connected devices
// (one slot per device, slots reused after a loss) and hands out handles: small copyable
// values {slot index, identity, connector}. The identity is drawn anew at every connection,
// so a handle kept from a device that is gone no longer reaches the device that took its
// slot. The connector fires its connected and disconnected events with copies of handles.
// Takes no lock: the input device manager polls it under its own.
#pragma once

#include "OrvexEngine/Interface/Input/InputDevice.h"
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"
#include "Platform/Win32/Rand.h"

#include <cstdint>

template <class TContext>
class TDeviceConnector;

// {slot index, identity, connector}; -1/-1 and no connector when it names no device.
template <class TConnectorPtr>
class THandle
{
public:
    THandle() = default;
    THandle(int32_t iIndex, int32_t iIdentity, TConnectorPtr pConnector)
        : m_iIndex(iIndex), m_iIdentity(iIdentity), m_pConnector(pConnector)
    {
    }
    virtual ~THandle() = default;
    THandle(const THandle&) = default;
    THandle& operator=(const THandle&) = default;

    bool operator==(const THandle& other) const
    {
        return m_iIndex == other.m_iIndex && m_iIdentity == other.m_iIdentity && m_pConnector == other.m_pConnector;
    }
    bool operator!=(const THandle& other) const { return !(*this == other); }

    int32_t GetIndex() const { return m_iIndex; }
    int32_t GetIdentity() const { return m_iIdentity; }
    TConnectorPtr GetConnector() const { return m_pConnector; }

    // Back to the handle of no device.
    void Invalidate()
    {
        m_iIndex = -1;
        m_iIdentity = -1;
    }

protected:
    int32_t m_iIndex = -1;
    int32_t m_iIdentity = -1;
    TConnectorPtr m_pConnector = nullptr;
};

// A handle that reaches its device.
template <class TDev, class TConnectorPtr>
class TSmartHandle : public THandle<TConnectorPtr>
{
public:
    using THandle<TConnectorPtr>::THandle;

    // The device of the handle's slot; null when the slot is free or holds a later device.
    virtual TDev* GetDevice() const = 0;
    TDev* operator->() const { return GetDevice(); }
};

template <class TContext>
class TDeviceHandle : public TSmartHandle<TDevice<TContext>, TDeviceConnector<TContext>*>
{
public:
    using TSmartHandle<TDevice<TContext>, TDeviceConnector<TContext>*>::TSmartHandle;

    TDevice<TContext>* GetDevice() const override
    {
        return this->m_pConnector ? this->m_pConnector->GetDeviceOfHandle(*this) : nullptr;
    }
    // The device's context, or null as GetDevice.
    TContext* GetContext() const
    {
        TDevice<TContext>* pDevice = GetDevice();
        return pDevice ? pDevice->GetContext() : nullptr;
    }
};

template <class TContext>
class TDeviceConnector
{
public:
    typedef TDeviceHandle<TContext> THandleType;
    typedef TFunctorArrayOneArg<THandleType> TDeviceFunctors;

    // Slot-table sizes: grown only when more devices are connected at once than ever before.
    static constexpr int SLOTS_CAPACITY = 16;
    // Identities are drawn from 0 to IDENTITY_MODULUS - 1.
    static constexpr int IDENTITY_MODULUS = 65537;

    TDeviceConnector() : m_vSlots(SLOTS_CAPACITY, 1.5f), m_vFreeSlots(SLOTS_CAPACITY, 1.5f) {}
    TDeviceConnector(const TDeviceConnector&) = delete;
    TDeviceConnector& operator=(const TDeviceConnector&) = delete;

    // Devices are their owners' to delete; no event fires.
    virtual ~TDeviceConnector() = default;
    // Looks for devices that arrived or left.
    virtual void Update(float fDt) = 0;

    // Puts a device into a slot (a released one first) and fires the connected event
    // unless silent. Returns the slot's handle (valid until the next connection), or null
    // for a null device.
    virtual THandleType* ConnectDevice(TDevice<TContext>* pDevice, bool bSilent)
    {
        if (!pDevice)
        {
            ORVEX_REPORT("TDeviceConnector::ConnectDevice", "No device to connect !");
            return nullptr;
        }
        const int32_t iSlot = OccupySlot(pDevice);
        if (iSlot < 0)
            return nullptr;
        if (!bSilent)
            m_ConnectedFunctors.Fire(m_vSlots[iSlot].m_Handle);
        ++m_iCount;
        return &m_vSlots[iSlot].m_Handle;
    }

    // Fires the disconnected event unless silent (the slot still holds the device), then
    // releases the slot. A handle whose device is not connected is reported and ignored.
    virtual void DisconnectDevice(const THandleType* pHandle, bool bSilent)
    {
        const int32_t iSlot = FindSlotOfHandle(pHandle, "TDeviceConnector::DisconnectDevice");
        if (iSlot < 0)
            return;
        if (!bSilent)
            m_DisconnectedFunctors.Fire(m_vSlots[iSlot].m_Handle);
        ReleaseSlot(iSlot);
    }

    TDeviceFunctors* GetConnectedFunctors() { return &m_ConnectedFunctors; }
    TDeviceFunctors* GetDisconnectedFunctors() { return &m_DisconnectedFunctors; }

    // Number of connected devices.
    int32_t GetCount() const { return m_iCount; }

    // The used slots in ascending index order: the first, then each one's next; -1 ends. A
    // slot released while the walk stands on it still leads on to the slot that followed it.
    int32_t GetFirstUsedSlot() const { return m_iFirstSlot; }
    int32_t GetNextUsedSlot(int32_t iSlot) const
    {
        return iSlot >= 0 && iSlot < m_vSlots.GetCount() ? m_vSlots[iSlot].m_iNext : -1;
    }
    TDevice<TContext>* GetSlotDevice(int32_t iSlot) const { return IsSlotUsed(iSlot) ? m_vSlots[iSlot].m_pDevice : nullptr; }
    const THandleType* GetSlotHandle(int32_t iSlot) const { return IsSlotUsed(iSlot) ? &m_vSlots[iSlot].m_Handle : nullptr; }

    // The device a handle names: null unless the handle's slot holds a device that was
    // connected under the handle's identity.
    TDevice<TContext>* GetDeviceOfHandle(const THandleType& handle) const
    {
        if (handle.GetConnector() != this || !IsSlotUsed(handle.GetIndex()))
            return nullptr;
        const SSlot& slot = m_vSlots[handle.GetIndex()];
        return slot.m_Handle.GetIdentity() == handle.GetIdentity() ? slot.m_pDevice : nullptr;
    }

protected:
    // One slot. The used slots are linked in ascending index order through their neighbours'
    // indices (indices, not addresses: the slot array moves when it grows). A released slot
    // keeps its links, which place it again when it is reused.
    struct SSlot
    {
        TDevice<TContext>* m_pDevice = nullptr;  // null while free
        THandleType m_Handle;
        int32_t m_iPrevious = -1;  // used slot below, or -1
        int32_t m_iNext = -1;      // used slot above, or -1
    };

    bool IsSlotUsed(int32_t iSlot) const { return iSlot >= 0 && iSlot < m_vSlots.GetCount() && m_vSlots[iSlot].m_pDevice; }

    // Puts the device into a released slot (the last released first) or a new one, links it,
    // draws its identity. Returns the slot, or -1 when the table cannot grow.
    int32_t OccupySlot(TDevice<TContext>* pDevice)
    {
        int32_t iSlot;
        if (!m_vFreeSlots.IsEmpty())
        {
            iSlot = m_vFreeSlots[m_vFreeSlots.GetCount() - 1];
            m_vFreeSlots.RemoveAt(m_vFreeSlots.GetCount() - 1);
            SSlot& slot = m_vSlots[iSlot];
            if (slot.m_iPrevious >= 0)
                m_vSlots[slot.m_iPrevious].m_iNext = iSlot;
            if (slot.m_iNext >= 0)
                m_vSlots[slot.m_iNext].m_iPrevious = iSlot;
        }
        else
        {
            iSlot = m_vSlots.GetCount();
            m_vSlots.PushBack(SSlot());
            if (m_vSlots.GetCount() == iSlot)
            {
                ORVEX_REPORT("TDeviceConnector::ConnectDevice", "No room for device %d !", iSlot);
                return -1;
            }
            SSlot& slot = m_vSlots[iSlot];
            slot.m_iPrevious = iSlot - 1;  // every lower slot is in use when none is free
            slot.m_iNext = -1;
            if (iSlot > 0)
                m_vSlots[iSlot - 1].m_iNext = iSlot;
        }
        SSlot& slot = m_vSlots[iSlot];
        slot.m_Handle = THandleType(iSlot, MsvcRand() % IDENTITY_MODULUS, this);
        slot.m_pDevice = pDevice;
        if (m_iFirstSlot < 0 || iSlot < m_iFirstSlot)
            m_iFirstSlot = iSlot;
        return iSlot;
    }

    // Frees a used slot: pushes it onto the free stack, unlinks it (it keeps its own links),
    // forgets the device.
    void ReleaseSlot(int32_t iSlot)
    {
        SSlot& slot = m_vSlots[iSlot];
        m_vFreeSlots.PushBack(iSlot);
        if (iSlot == m_iFirstSlot)
            m_iFirstSlot = slot.m_iNext;
        if (slot.m_iPrevious >= 0)
            m_vSlots[slot.m_iPrevious].m_iNext = slot.m_iNext;
        if (slot.m_iNext >= 0)
            m_vSlots[slot.m_iNext].m_iPrevious = slot.m_iPrevious;
        slot.m_pDevice = nullptr;
        --m_iCount;
    }

    // The slot of a handle whose device is connected, or -1 (reported).
    int32_t FindSlotOfHandle(const THandleType* pHandle, const char* szMethod) const
    {
        if (!pHandle || !GetDeviceOfHandle(*pHandle))
        {
            ORVEX_REPORT(szMethod, "The handle (%d, %d) names no connected device !", pHandle ? pHandle->GetIndex() : -1,
                         pHandle ? pHandle->GetIdentity() : -1);
            return -1;
        }
        return pHandle->GetIndex();
    }

    TDeviceFunctors m_ConnectedFunctors;
    TDeviceFunctors m_DisconnectedFunctors;
    CVectorSimple<SSlot> m_vSlots;         // one per slot ever used
    CVectorSimple<int32_t> m_vFreeSlots;  // released slots, used as a stack
    int32_t m_iFirstSlot = -1;            // lowest used slot, -1 when none
    int32_t m_iCount = 0;                 // connected devices
};

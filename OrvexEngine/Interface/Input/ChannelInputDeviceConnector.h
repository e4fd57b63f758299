// A device connector that also binds devices to numbered player channels (the controller
// ports): each channel holds the handle of the device on it, or -1/-1, and has its own event
// list, fired when a device arrives on the channel or leaves it. The channel count is fixed
// at construction.
#pragma once

#include "OrvexEngine/Interface/Input/DeviceConnector.h"

#include <memory>

template <class TContext>
class CChannelInputDeviceConnector : public TDeviceConnector<TContext>
{
public:
    typedef TDeviceHandle<TContext> THandleType;

    struct SChannelDeviceEvent
    {
        int32_t m_iConnected;      // 1 connected, 0 lost
        int32_t m_iChannel;
        THandleType* m_pHandle;    // the channel's handle
    };
    typedef TFunctorArrayOneArg<const SChannelDeviceEvent&> TChannelFunctors;

    explicit CChannelInputDeviceConnector(int32_t iChannelsCount)
        : m_iChannelsCount(iChannelsCount > 0 ? iChannelsCount : 0)
        , m_aChannelFunctors(new TChannelFunctors[m_iChannelsCount > 0 ? m_iChannelsCount : 1])
        , m_aChannelHandles(new THandleType[m_iChannelsCount > 0 ? m_iChannelsCount : 1])
    {
    }

    // 4
    virtual int32_t GetChannelsCount() { return m_iChannelsCount; }
    // The channel's handle (-1/-1 while no device is on it); null for a channel that
    // does not exist.
    virtual THandleType* GetChannel(int32_t iChannel)
    {
        return CheckChannel(iChannel, "CChannelInputDeviceConnector::GetChannel") ? &m_aChannelHandles[iChannel] : nullptr;
    }
    // 6
    virtual TChannelFunctors* GetChannelFunctors(int32_t iChannel)
    {
        return CheckChannel(iChannel, "CChannelInputDeviceConnector::GetChannelFunctors") ? &m_aChannelFunctors[iChannel]
                                                                                        : nullptr;
    }

    // Connects the device and puts it on the channel; fires the connected event, then the
    // channel's list with {1, channel, the channel's handle}. Returns the slot's handle, or
    // null (reported, nothing connected) for a missing channel, a busy one or no device.
    virtual THandleType* ConnectDeviceToChannel(TDevice<TContext>* pDevice, int32_t iChannel)
    {
        if (!CheckChannel(iChannel, "CChannelInputDeviceConnector::ConnectDeviceToChannel"))
            return nullptr;
        if (this->GetDeviceOfHandle(m_aChannelHandles[iChannel]))
        {
            ORVEX_REPORT("CChannelInputDeviceConnector::ConnectDeviceToChannel", "Channel %d already has a device !", iChannel);
            return nullptr;
        }
        if (!pDevice)
        {
            ORVEX_REPORT("CChannelInputDeviceConnector::ConnectDeviceToChannel", "No device to connect !");
            return nullptr;
        }
        const int32_t iSlot = this->OccupySlot(pDevice);
        if (iSlot < 0)
            return nullptr;
        ++this->m_iCount;
        THandleType* pHandle = &this->m_vSlots[iSlot].m_Handle;
        m_aChannelHandles[iChannel] = *pHandle;
        this->m_ConnectedFunctors.Fire(*pHandle);
        m_aChannelFunctors[iChannel].Fire(SChannelDeviceEvent{1, iChannel, &m_aChannelHandles[iChannel]});
        return &this->m_vSlots[iSlot].m_Handle;
    }

    // Fires the channel's list with {0, channel, the channel's handle}, then the
    // disconnected event, releases the device's slot and clears the channel. A channel
    // without a device is reported and left alone.
    virtual void DisconnectChannel(int32_t iChannel)
    {
        if (!CheckChannel(iChannel, "CChannelInputDeviceConnector::DisconnectChannel"))
            return;
        const int32_t iSlot = this->FindSlotOfHandle(&m_aChannelHandles[iChannel], "CChannelInputDeviceConnector::DisconnectChannel");
        if (iSlot < 0)
            return;
        m_aChannelFunctors[iChannel].Fire(SChannelDeviceEvent{0, iChannel, &m_aChannelHandles[iChannel]});
        this->m_DisconnectedFunctors.Fire(this->m_vSlots[iSlot].m_Handle);
        this->ReleaseSlot(iSlot);
        m_aChannelHandles[iChannel].Invalidate();
    }

    // The channel whose handle equals the given one, or -1 (also for the handle of no
    // device, which would otherwise match every free channel).
    virtual int32_t FindChannel(const THandleType& handle)
    {
        if (handle.GetIndex() < 0)
            return -1;
        for (int32_t i = 0; i < m_iChannelsCount; ++i)
            if (m_aChannelHandles[i] == handle)
                return i;
        return -1;
    }

    // The same as GetChannel.
    virtual THandleType* GetChannelHandle(int32_t iChannel) { return GetChannel(iChannel); }

private:
    bool CheckChannel(int32_t iChannel, const char* szMethod) const
    {
        if (iChannel >= 0 && iChannel < m_iChannelsCount)
            return true;
        ORVEX_REPORT(szMethod, "There is no channel %d !", iChannel);
        return false;
    }

    int32_t m_iChannelsCount;
    std::unique_ptr<TChannelFunctors[]> m_aChannelFunctors;  // capacity 5 each
    std::unique_ptr<THandleType[]> m_aChannelHandles;        // -1/-1 while free
};

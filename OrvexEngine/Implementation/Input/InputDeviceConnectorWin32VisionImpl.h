// The PC device connector over the 3D engine's input layer. Its update creates and connects
// the keyboard and the mouse when they do not exist yet, then lets the pad connector match
// the four channels to the engine pads: an engine pad that became active gets a pad device on
// its channel, one that went away loses it (channel event, release events, device event),
// after which the engine pad is reset and the device deleted. The constructor runs the
// update once, so the keyboard (slot 0), the mouse (slot 1) and the pads already active are
// there before anybody listens.
#pragma once

#include "OrvexEngine/Interface/Input/GamePadWin32.h"
#include "OrvexEngine/Interface/Input/InputDeviceConnectorWin32.h"

class VInputDeviceManagerPC;

// Keeps one pad device per channel of its owner, null where no pad is connected. Owns the
// devices. TEngineInput is the engine's input layer (initialisation and pads by index).
template <class TPad, class TEngineInput>
class TInternalPadConnectorVisionImpl
{
public:
    static constexpr int CHANNELS_COUNT = CInputDeviceConnectorWin32::CHANNELS_COUNT;

    // The engine layer's initialisation arguments: buffer sizes, then keyboard, mouse, pads.
    static constexpr int ENGINE_KEYBOARD_BUFFER = 2;
    static constexpr int ENGINE_MOUSE_BUFFER = 2;

    explicit TInternalPadConnectorVisionImpl(CInputDeviceConnectorWin32* pOwner) : m_pOwner(pOwner) {}
    TInternalPadConnectorVisionImpl(const TInternalPadConnectorVisionImpl&) = delete;
    TInternalPadConnectorVisionImpl& operator=(const TInternalPadConnectorVisionImpl&) = delete;

    // Deletes every pad device without an event.
    virtual ~TInternalPadConnectorVisionImpl()
    {
        for (TPad*& pPad : m_apPads)
        {
            delete pPad;
            pPad = nullptr;
        }
    }

    void Update()
    {
        if (!TEngineInput::IsInitialized())
        {
            TEngineInput::Init(ENGINE_KEYBOARD_BUFFER, ENGINE_MOUSE_BUFFER, true, true, true);
            TEngineInput::EnsurePadsInitializedAndActive();
        }
        for (int32_t iChannel = 0; iChannel < CHANNELS_COUNT; ++iChannel)
        {
            auto* pEnginePad = TEngineInput::GetPad(iChannel);
            const bool bActive = pEnginePad && pEnginePad->IsActive();
            if (bActive && !m_apPads[iChannel])
            {
                TPad* pPad = new TPad(iChannel);
                if (m_pOwner->ConnectDeviceToChannel(pPad, iChannel))
                    m_apPads[iChannel] = pPad;
                else
                    delete pPad;
            }
            else if (!bActive && m_apPads[iChannel])
            {
                m_pOwner->DisconnectChannel(iChannel);
                if (pEnginePad)
                    pEnginePad->Reset();
                delete m_apPads[iChannel];
                m_apPads[iChannel] = nullptr;
            }
        }
    }

    TPad* GetPad(int32_t iChannel) const { return iChannel >= 0 && iChannel < CHANNELS_COUNT ? m_apPads[iChannel] : nullptr; }

private:
    CInputDeviceConnectorWin32* m_pOwner;
    TPad* m_apPads[CHANNELS_COUNT] = {};
};

class CInputDeviceConnectorWin32VisionImpl : public CInputDeviceConnectorWin32
{
public:
    typedef TInternalPadConnectorVisionImpl<CGamePadWin32, VInputDeviceManagerPC> TPadConnector;

    CInputDeviceConnectorWin32VisionImpl();
    // Deletes the keyboard and the mouse, then the pad connector its pads; no event fires.
    ~CInputDeviceConnectorWin32VisionImpl() override;

    void Update(float fDt) override;
    CKeyboardWin32* GetKeyboard() override { return m_pKeyboard; }
    CMouseWin32* GetMouse() override { return m_pMouse; }
    TPadConnector* GetPadConnector() { return m_pPadConnector; }

private:
    CKeyboardWin32* m_pKeyboard = nullptr;
    CMouseWin32* m_pMouse = nullptr;
    TPadConnector* m_pPadConnector = nullptr;
};

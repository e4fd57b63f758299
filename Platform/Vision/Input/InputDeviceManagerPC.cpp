/*
 * Keeps the process's keyboard, mouse and four pads in one SInputLayer, with one flag for the
 * started layer and one for its pad layer. Init has to come before EnsurePadsInitializedAndActive,
 * which otherwise does nothing; pads read both flags through ArePadsActive. The devices exist
 * whatever the flags say, so they can be fetched and fed before Init.
 */
#include "Platform/Vision/Input/InputDeviceManagerPC.h"

#include "Platform/Vision/Input/InputDevice.h"

#include <atomic>
#include <mutex>

namespace
{
struct SInputLayer
{
    std::atomic<bool> m_bInitialized{false};
    std::atomic<bool> m_bPadsActive{false};
    std::atomic<int> m_iInitCount{0};
    // Guards m_Arguments alone: its five fields are written together, and a reader must not see
    // them half changed. The flags and the counter are atomics and need no lock.
    std::mutex m_ArgumentsMutex;
    VInputDeviceManagerPC::SInitArguments m_Arguments;
    VKeyboardPC m_Keyboard;
    VMousePC m_Mouse;
    IVJoypad m_aPads[VInputDeviceManagerPC::MAX_PADS] = {IVJoypad(0), IVJoypad(1), IVJoypad(2), IVJoypad(3)};
};

// Created on first use and never destroyed, so devices outlive every static that maps them.
SInputLayer& Layer()
{
    // Initialisation of a local static is thread-safe, so threads racing to the first use get the
    // same layer.
    static SInputLayer* s_pLayer = new SInputLayer();
    return *s_pLayer;
}
}  // namespace

bool VInputDeviceManagerPC::IsInitialized()
{
    return Layer().m_bInitialized.load();
}

bool VInputDeviceManagerPC::Init(int iKeyboardBufferSize, int iMouseBufferSize, bool bKeyboard, bool bMouse, bool bPads)
{
    SInputLayer& layer = Layer();
    {
        std::lock_guard<std::mutex> lock(layer.m_ArgumentsMutex);
        layer.m_Arguments = {iKeyboardBufferSize, iMouseBufferSize, bKeyboard, bMouse, bPads};
    }
    // Counts calls, not starts: two calls without a DeInit between them give 2.
    layer.m_iInitCount.fetch_add(1);
    layer.m_bInitialized.store(true);
    return true;
}

void VInputDeviceManagerPC::DeInit()
{
    // The pad flag is cleared as well, or a later Init would bring the pads back without
    // EnsurePadsInitializedAndActive.
    Layer().m_bPadsActive.store(false);
    Layer().m_bInitialized.store(false);
}

void VInputDeviceManagerPC::EnsurePadsInitializedAndActive()
{
    if (Layer().m_bInitialized.load())
        Layer().m_bPadsActive.store(true);
}

bool VInputDeviceManagerPC::ArePadsActive()
{
    return Layer().m_bInitialized.load() && Layer().m_bPadsActive.load();
}

IVJoypad* VInputDeviceManagerPC::GetPad(int iPad)
{
    if (iPad < 0 || iPad >= MAX_PADS)
        return nullptr;
    return &Layer().m_aPads[iPad];
}

VKeyboardPC& VInputDeviceManagerPC::GetKeyboard()
{
    return Layer().m_Keyboard;
}

VMousePC& VInputDeviceManagerPC::GetMouse()
{
    return Layer().m_Mouse;
}

VInputDeviceManagerPC::SInitArguments VInputDeviceManagerPC::GetInitArguments()
{
    std::lock_guard<std::mutex> lock(Layer().m_ArgumentsMutex);
    return Layer().m_Arguments;
}

int VInputDeviceManagerPC::GetInitCount()
{
    return Layer().m_iInitCount.load();
}

void VInputDeviceManagerPC::ResetForTest()
{
    SInputLayer& layer = Layer();
    layer.m_bInitialized.store(false);
    layer.m_bPadsActive.store(false);
    layer.m_iInitCount.store(0);
    {
        std::lock_guard<std::mutex> lock(layer.m_ArgumentsMutex);
        layer.m_Arguments = SInitArguments();
    }
    layer.m_Keyboard.ClearControlValues();
    layer.m_Mouse.ClearControlValues();
    for (IVJoypad& pad : layer.m_aPads)
        pad.ResetForTest();
}

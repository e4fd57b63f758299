// The keyboard context over the 3D engine's keyboard: key i reads engine keyboard control
// kEngineKeyControls[i] through an input map and counts as pressed above half way.
#pragma once

#include "OrvexEngine/Interface/Input/Keyboard.h"

#include <memory>

class VInputMap;

class CKeyboardWin32ContextVisionImpl : public CKeyboard::Context
{
public:
    // The engine keyboard control of each key.
    static const int kEngineKeyControls[KEYS_COUNT];

    CKeyboardWin32ContextVisionImpl();
    ~CKeyboardWin32ContextVisionImpl() override;

    // Keys 0 to 87 in order: aged, then compared with the engine's key.
    void ReadDeviceState(float fDt) override;

private:
    std::unique_ptr<VInputMap> m_pInputMap;
};

#include "OrvexEngine/Implementation/Input/KeyboardWin32ContextVisionImpl.h"

#include "OrvexEngine/Implementation/Input/EngineInputMap.h"
#include "Platform/Vision/Input/InputDevice.h"
#include "Platform/Vision/Input/InputDeviceManagerPC.h"
#include "Platform/Vision/Input/InputMap.h"

// Keys 0 to 25 are the letters in QWERTY order (engine controls 139 to 164), 26 to 35 the
// digits 1 to 9 and 0, 47 to 58 F1 to F12, 59 to 68 the keypad digits; 45 is Enter, 46 the
// back key, 74 to 77 the arrows up, down, left and right.
const int CKeyboardWin32ContextVisionImpl::kEngineKeyControls[KEYS_COUNT] = {
    155, 161, 143, 156, 158, 163, 159, 147, 153, 154,  // 0-9
    139, 157, 142, 144, 145, 146, 148, 149, 150, 164,  // 10-19
    162, 141, 160, 140, 152, 151, 123, 124, 125, 126,  // 20-29
    127, 128, 129, 130, 131, 122, 83,  82,  76,  77,   // 30-39
    78,  79,  80,  81,  106, 87,  101, 184, 185, 186,  // 40-49
    187, 188, 189, 190, 191, 192, 193, 194, 195, 171,  // 50-59
    172, 173, 174, 175, 176, 177, 178, 179, 180, 168,  // 60-69
    167, 166, 165, 170, 102, 103, 104, 105, 108, 107,  // 70-79
    207, 208, 205, 206, 210, 209, 110, 74,             // 80-87
};

CKeyboardWin32ContextVisionImpl::CKeyboardWin32ContextVisionImpl()
    : m_pInputMap(CreateEngineInputMap(&VInputDeviceManagerPC::GetKeyboard(), kEngineKeyControls, KEYS_COUNT))
{
}

CKeyboardWin32ContextVisionImpl::~CKeyboardWin32ContextVisionImpl() = default;

void CKeyboardWin32ContextVisionImpl::ReadDeviceState(float fDt)
{
    for (int32_t i = 0; i < KEYS_COUNT; ++i)
        ReadDigitalInput(i, fDt, ReadEngineMapButton(*m_pInputMap, i));
}

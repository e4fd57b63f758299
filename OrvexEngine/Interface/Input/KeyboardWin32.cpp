/*
 * Gives the keyboard device its Vision context, allocated here and deleted again by the
 * destructor.
 */
#include "OrvexEngine/Interface/Input/KeyboardWin32.h"

#include "OrvexEngine/Implementation/Input/KeyboardWin32ContextVisionImpl.h"

CKeyboardWin32::CKeyboardWin32() : CKeyboard(DEVICE_NAME, new CKeyboardWin32ContextVisionImpl()) {}

CKeyboardWin32::~CKeyboardWin32()
{
    delete m_pContext;
    m_pContext = nullptr;
}

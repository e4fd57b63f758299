/*
 * Makes the keyboard and the mouse on the first update and passes every update on to the pad
 * connector. A null device pointer means the device still has to be made, so repeated updates
 * create nothing twice.
 */
#include "OrvexEngine/Implementation/Input/InputDeviceConnectorWin32VisionImpl.h"

#include "OrvexEngine/Interface/Input/KeyboardWin32.h"
#include "OrvexEngine/Interface/Input/MouseWin32.h"
#include "Platform/Vision/Input/InputDevice.h"
#include "Platform/Vision/Input/InputDeviceManagerPC.h"

CInputDeviceConnectorWin32VisionImpl::CInputDeviceConnectorWin32VisionImpl() : m_pPadConnector(new TPadConnector(this))
{
    // The pad connector must exist by now, because Update calls it unchecked; the step is ignored,
    // so 0 will do.
    Update(0.0f);
}

CInputDeviceConnectorWin32VisionImpl::~CInputDeviceConnectorWin32VisionImpl()
{
    delete m_pKeyboard;
    m_pKeyboard = nullptr;
    delete m_pMouse;
    m_pMouse = nullptr;
    delete m_pPadConnector;
    m_pPadConnector = nullptr;
}

void CInputDeviceConnectorWin32VisionImpl::Update(float)
{
    if (!m_pKeyboard)
    {
        m_pKeyboard = new CKeyboardWin32();
        ConnectDevice(m_pKeyboard, false);
    }
    if (!m_pMouse)
    {
        m_pMouse = new CMouseWin32();
        ConnectDevice(m_pMouse, false);
    }
    m_pPadConnector->Update();
}

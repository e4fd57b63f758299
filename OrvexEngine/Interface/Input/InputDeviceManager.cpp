/*
 * Creates the connector, hands the same pointer to the base for polling and to its own member for
 * deletion, and adds the poll that runs only during a pause.
 */
#include "OrvexEngine/Interface/Input/InputDeviceManager.h"

#include "OrvexEngine/Implementation/Input/InputDeviceConnectorWin32VisionImpl.h"

CInputDeviceManager::CInputDeviceManager() : CInputDeviceManager(new CInputDeviceConnectorWin32VisionImpl()) {}

CInputDeviceManager::CInputDeviceManager(CInputDeviceConnectorWin32VisionImpl* pConnector)
    : TDeviceManager<IInputDeviceContext>(pConnector), m_pConnectorWin32(pConnector)
{
}

CInputDeviceManager::~CInputDeviceManager()
{
    CCriticalSectionLock lock(m_Lock);
    delete m_pConnectorWin32;
    m_pConnectorWin32 = nullptr;
    // Null makes the base destructor skip unsubscribing from the connector just deleted.
    m_pConnector = nullptr;
}

void CInputDeviceManager::SecondaryUpdate(float fDt)
{
    if (!IsEnginePaused())
        return;
    Poll(fDt);
}

CInputDeviceConnectorWin32* CInputDeviceManager::GetInputDeviceConnector()
{
    return m_pConnectorWin32;
}

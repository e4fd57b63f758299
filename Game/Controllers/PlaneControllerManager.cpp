#include "Game/Controllers/PlaneControllerManager.h"

#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/ManualControllers/PCPlaneController.h"
#include "Game/Controllers/ManualControllers/PlaneManualController.h"
#include "Game/Controllers/SteeringModes/PlaneControllerMode.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <cstdio>

CPlaneControllerManager::CPlaneControllerManager(CInteractiveObject* pPlane)
    : m_pAIPilot(new CAIPlaneController(pPlane))
{
    if (auto* pBasePlane = dynamic_cast<CBasePlane*>(pPlane))
        m_pCockpit = pBasePlane;
}

CPlaneControllerManager::~CPlaneControllerManager()
{
    delete m_pManualController;
    delete m_pSteeringMode;
    delete m_pAIPilot;
}

void CPlaneControllerManager::SetControlOwner(int32_t iOwner)
{
    m_iControlOwner = iOwner;
    m_pAIPilot->SetControlBits(GetAIControlBits());
    if (m_pManualController)
        m_pManualController->SetControlBits(GetManualControlBits());
}

int32_t CPlaneControllerManager::GetAIControlBits() const
{
    switch (m_iControlOwner)
    {
    case OWNER_AI:
        return AI_BITS_ALL;
    case OWNER_SHARED:
        return AI_BITS_STEERING;
    default:
        return 0;
    }
}

int32_t CPlaneControllerManager::GetManualControlBits() const
{
    switch (m_iControlOwner)
    {
    case OWNER_MANUAL:
        return CPlaneController::CONTROL_ALL;
    case OWNER_SHARED:
        return MANUAL_BITS_SHARED;
    default:
        return 0;
    }
}

void CPlaneControllerManager::SetManualControllerMode(int32_t iMode)
{
    if (iMode == m_iManualControllerMode)
        return;
    m_iManualControllerMode = iMode;
    delete m_pSteeringMode;
    m_pSteeringMode = nullptr;
    if (iMode == EMCM_SIMULATION)
        m_pSteeringMode = new CSimulationPlaneControllerMode(m_pCockpit);
    else if (iMode == EMCM_ARCADE || iMode == EMCM_POINTER)
        m_pSteeringMode = new CVirtualPlaneControllerMode(m_pCockpit);
    if (m_pManualController)
        m_pManualController->SetCockpit(m_pSteeringMode);
}

void CPlaneControllerManager::SetManualControllerType(int32_t iType)
{
    if (iType == m_iManualControllerType)
        return;
    m_iManualControllerType = iType;
    delete m_pManualController;
    m_pManualController = nullptr;
    switch (iType)
    {
    case EMCT_PAD:
        m_pManualController = new CStandardPadPlaneController(m_pSteeringMode, m_iPlayer);
        break;
    case EMCT_JOYSTICK:
        m_pManualController = new CStandardJoystickPlaneController(m_pSteeringMode, m_iPlayer);
        break;
    case EMCT_KEYBOARD:
    case EMCT_KEYBOARD_MOUSE:
        m_pManualController = new CPCPlaneController(m_pSteeringMode, m_iPlayer, this);
        break;
    default:
        ORVEX_REPORT("CPlaneControllerManager::SetManualControllerType", "Unknown controller type !");
        break;
    }
    if (m_pManualController)
        m_pManualController->SetControlBits(GetManualControlBits());
}

void CPlaneControllerManager::SetPlayer(int32_t iPlayer)
{
    m_iPlayer = iPlayer;
    if (m_pManualController)
        m_pManualController->SetPlayerIndex(iPlayer);
}

void CPlaneControllerManager::ResetManualControl()
{
    ++m_iManualResets;
    if (m_pSteeringMode)
        m_pSteeringMode->Reset();
    if (m_pManualController)
        m_pManualController->Reset();
}

void CPlaneControllerManager::SetInputLocked(bool bLocked)
{
    if (m_bInputLocked && !bLocked)
        m_bPendingReset = true;
    m_bInputLocked = bLocked;
}

void CPlaneControllerManager::Update(float fDeltaTime)
{
    if (m_iControlOwner == OWNER_NONE || m_iControlOwner == OWNER_AI || !m_pManualController || m_bInputLocked)
        return;
    if (m_bPendingReset)
    {
        m_bPendingReset = false;
        m_pManualController->ResetActions();
    }
    m_pManualController->Update(fDeltaTime);
}

std::string CPlaneControllerManager::DescribeSteering() const
{
    if (!m_pManualController)
        return "no manual controller";
    static const char* const KINDS[] = {"pad", "joystick", "other", "keyboard", "keyboard and mouse"};
    const bool bKnown = m_iManualControllerType >= EMCT_PAD && m_iManualControllerType <= EMCT_KEYBOARD_MOUSE;
    const CPlaneManualController::SSteeringTimes& times = m_pManualController->GetSteeringTimes();
    char szText[160];
    std::snprintf(szText, sizeof(szText), "%s, roll %.1f s, pitch %.1f s, rudder %.1f s",
                  bKnown ? KINDS[m_iManualControllerType] : "?", times.m_fRoll, times.m_fPitch, times.m_fRudder);
    return szText;
}

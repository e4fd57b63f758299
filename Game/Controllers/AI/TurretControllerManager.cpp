/*
 * Forwards each update to a current controller pointer that starts null and is switched by
 * SetControlOwner. EnableAI is independent of that choice: the AI controller can be switched on
 * while no Update reaches it.
 */
#include "Game/Controllers/AI/TurretControllerManager.h"

#include "Game/Controllers/AI/AITurretController.h"
#include "Game/Objects/Weapons/TurretCockpit.h"

CTurretControllerManager::CTurretControllerManager(ITurretCockpit* pTurret)
    : m_pTurret(pTurret), m_pAIController(new CAITurretController(pTurret))
{
    if (m_pTurret)
        m_pTurret->SetButton(0, false);
}

CTurretControllerManager::~CTurretControllerManager() { delete m_pAIController; }

void CTurretControllerManager::Update(float fDeltaTime)
{
    if (m_pCurrentController)
        m_pCurrentController->Update(fDeltaTime);
}

void CTurretControllerManager::SetControlOwner(int32_t iOwner)
{
    // A new manager already holds owner 3, so setting 3 first does nothing.
    if (iOwner == m_iControlOwner)
        return;
    m_iControlOwner = iOwner;
    if (iOwner == ETCO_AI)
        m_pCurrentController = m_pAIController;
    else if (iOwner == ETCO_NONE)
    {
        // Zeroed while leaving, because no later Update would replace the last turning input.
        if (m_pCurrentController && m_pTurret)
        {
            m_pTurret->SetYawInput(0.0f);
            m_pTurret->SetPitchInput(0.0f);
        }
        m_pCurrentController = nullptr;
    }
}

void CTurretControllerManager::EnableAI(bool bEnable) { m_pAIController->SetActive(bEnable); }

bool CTurretControllerManager::IsAIEnabled() const
{
    const int32_t iState = m_pAIController->GetState();
    // Having no state at all also counts as disabled.
    return iState != CStateMachine::NO_STATE && iState != CAITurretController::ES_OFF;
}

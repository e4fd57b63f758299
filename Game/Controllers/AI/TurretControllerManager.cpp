#include "Game/Controllers/AI/TurretControllerManager.h"

#include "Game/Objects/Weapons/TurretCockpit.h"

CTurretControllerManager::CTurretControllerManager(ITurretCockpit* pTurret) : m_pTurret(pTurret)
{
    if (m_pTurret)
        m_pTurret->SetButton(0, false);
}

void CTurretControllerManager::Update(float /*fDeltaTime*/)
{
    // No AI turret controller exists yet: with the AI as owner there is nothing to run.
}

void CTurretControllerManager::SetControlOwner(int iOwner)
{
    if (iOwner == m_iControlOwner)
        return;
    if (iOwner == ETCO_NONE && m_pTurret)
    {
        m_pTurret->SetYawInput(0.0f);
        m_pTurret->SetPitchInput(0.0f);
    }
    m_iControlOwner = iOwner;
}

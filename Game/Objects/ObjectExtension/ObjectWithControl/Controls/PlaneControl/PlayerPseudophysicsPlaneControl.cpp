/*
 * Flies the player's plane by turning it at its rates and moving it along the velocity of the base
 * class. Update has to come before SetPosition, which moves by the velocity that Update leaves.
 * SetOrientation turns the plane itself and then hands the result to the virtual plane.
 */
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/PlayerPseudophysicsPlaneControl.h"

#include "Game/Controllers/ControllerManager.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Planes/VirtualPlane.h"

#include <algorithm>
#include <cmath>

CPlayerPseudophysicsPlaneControl::CPlayerPseudophysicsPlaneControl(CBasePlane* pPlane)
    : CPlayerSimulationPlaneControl(pPlane)
{
}

void CPlayerPseudophysicsPlaneControl::Update(float fDeltaTime)
{
    CPlayerSimulationPlaneControl::Update(fDeltaTime);
    if (GetSteeringMode() != CControllerManager::EMCM_SIMULATION)
        return;

    const OrvexVector3f vLeft = m_pPlane->GetGlobalSideDirection();
    const float e = std::max(-1.0f, std::min(1.0f, vLeft.z / vLeft.Length()));
    // Squaring makes both banks count alike: with vertical wings f is 0.5 and the turn is 1.25
    // times the level one.
    const float f = std::fabs(e) * 0.5f;
    m_pPlane->Rotate(vLeft, (f * f + 1.0f) * fDeltaTime * PITCH_CORRECTION_RATE);

    const OrvexVector3f vForward = m_pPlane->GetGlobalDirection();
    const OrvexVector3f vHeading = PlaneUnitOrZero(OrvexVector3f(vForward.x, vForward.y, 0.0f));
    m_pPlane->Rotate(vHeading.Cross(OrvexVector3f(0.0f, 0.0f, 1.0f)), fDeltaTime * PITCH_CORRECTION_RATE);
}

float CPlayerPseudophysicsPlaneControl::SetPosition(float fDeltaTime)
{
    MoveAlongVelocity(fDeltaTime);
    return m_fPlayerSpeed;
}

const OrvexVector3f* CPlayerPseudophysicsPlaneControl::SetOrientation(float fDeltaTime)
{
    UpdateRates(fDeltaTime);
    OrvexQuaternion q = TurnByRates(fDeltaTime);
    q = CeilingTurn(q, m_pPlane->GetGlobalDirection(), fDeltaTime);
    m_pPlane->SetGlobalOrientation(q);
    if (CVirtualPlane* pVirtual = m_pPlane->GetVirtualPlane())
    {
        const OrvexQuaternion qPlane = m_pPlane->GetGlobalOrientation();
        pVirtual->SetGlobalOrientation(qPlane);
    }
    return &m_vRates;
}

OrvexVector3f CPlayerPseudophysicsPlaneControl::GetSteeringRates()
{
    OrvexVector3f vRates = CPlayerSimulationPlaneControl::GetSteeringRates();
    // Added after the base has weakened the stick for altitude, so the disturbance keeps its full
    // strength near the ceiling.
    vRates.z += m_Turbulence.GetValue();
    return vRates;
}

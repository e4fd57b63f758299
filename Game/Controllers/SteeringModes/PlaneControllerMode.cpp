/*
 * Keeps a copy of the last steering input on its way from the controller to the plane's cockpit.
 */
#include "Game/Controllers/SteeringModes/PlaneControllerMode.h"

CPlaneControllerMode::CPlaneControllerMode(ICockpit* pCockpit)
    : m_pPlane(pCockpit ? pCockpit->GetPlane() : nullptr)
{
    SetCockpit(pCockpit);
}

void CPlaneControllerMode::SetCockpit(ICockpit* pCockpit)
{
    m_pPlane = pCockpit ? pCockpit->GetPlane() : nullptr;
    CPlaneController::SetCockpit(pCockpit);
}

void CPlaneControllerMode::SetSteering(const OrvexVector2f& vSteering, float fRudder)
{
    m_vLastSteering = vSteering;
    m_fLastRudder = fRudder;
    GetCockpit()->SetSteering(vSteering, fRudder);
}

// Clears only the remembered values; the cockpit keeps the steering it was last given.
void CPlaneControllerMode::Reset()
{
    m_vLastSteering = OrvexVector2f(0.0f, 0.0f);
    m_fLastRudder = 0.0f;
}

/*
 * Moves and turns a plane by first-order lags instead of forces. Activate seeds the speed and the
 * rates from the plane's present motion, so the lags start without a jump. SetPosition then draws
 * the speed towards the engine's, and SetOrientation lets UpdateRates draw the rates towards the
 * steering targets before TurnByRates makes an orientation of them. Derived models reuse these
 * steps separately.
 */
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/SimulationPlaneControl.h"

#include "Game/Controllers/ControllerManager.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Planes/VirtualPlane.h"

#include <cmath>

CSimulationPlaneControl::CSimulationPlaneControl(CBasePlane* pPlane) : CBasePlaneControl(pPlane) {}

void CSimulationPlaneControl::Activate()
{
    m_fSpeed = m_pPlane->CControlExtension::GetSpeed();
    m_vRates = m_pPlane->GetAngularVelocity();
}

float CSimulationPlaneControl::SetPosition(float fDeltaTime)
{
    const OrvexVector3f vForward = m_pPlane->GetGlobalDirection();
    const float fTarget = GetEngineSpeed();
    // The exact solution of the lag, so for a constant target the result does not depend on how
    // time is cut into frames, and a positive inertia cannot overshoot. With inertia 1, dt 0.1,
    // speed 100 and target 200 it gives about 109.5.
    m_fSpeed = std::exp(-m_MotionData.m_fEngineInertia * fDeltaTime) * (m_fSpeed - fTarget) + fTarget;
    m_pPlane->IncPosition(vForward * (m_fSpeed * fDeltaTime));
    return m_fSpeed;
}

const OrvexVector3f* CSimulationPlaneControl::SetOrientation(float fDeltaTime)
{
    UpdateRates(fDeltaTime);
    m_pPlane->SetGlobalOrientation(TurnByRates(fDeltaTime));
    return &m_vRates;
}

void CSimulationPlaneControl::UpdateRates(float fDeltaTime)
{
    const OrvexVector3f vTarget = GetSteeringRates();
    const SAngularVelocityParams& params = m_AngularVelocityParams;
    const float afRates[3] = {m_vRates.x, m_vRates.y, m_vRates.z};
    const float afTargets[3] = {vTarget.x, vTarget.y, vTarget.z};
    const float afIn[3] = {params.m_vRatesIn.x, params.m_vRatesIn.y, params.m_vRatesIn.z};
    const float afOut[3] = {params.m_vRatesOut.x, params.m_vRatesOut.y, params.m_vRatesOut.z};

    float afResponse[3] = {params.m_fInertia, params.m_fInertia, params.m_fInertia};
    if (IsPlayerPlane())
    {
        const CPlaneControllerManager* pControllers = m_pPlane->GetControllerManager();
        if (pControllers && pControllers->GetAIControlBits() != 0)
        {
            if (GetSteeringMode() != CControllerManager::EMCM_SIMULATION)
                afResponse[0] = afResponse[1] = afResponse[2] = PLANE_AI_HANDOVER_RATE_RESPONSE;
        }
        else
        {
            // Only the directions are compared: rate 0.8 with target 0.3 gives 0.24 and takes the
            // "in" response although the rate falls. From rest the product is 0, so a turn begins
            // with the "out" response.
            for (int i = 0; i < 3; ++i)
                afResponse[i] = afRates[i] * afTargets[i] > PLANE_RATE_SAME_SIGN_THRESHOLD ? afIn[i] : afOut[i];
        }
    }

    float afNew[3];
    for (int i = 0; i < 3; ++i)
        afNew[i] = std::exp(-afResponse[i] * fDeltaTime) * (afRates[i] - afTargets[i]) + afTargets[i];
    m_vRates.Set(afNew[0], afNew[1], afNew[2]);
    // w is taken over from the target without lag.
    m_vRates.w = vTarget.w;
}

OrvexQuaternion CSimulationPlaneControl::AxisTurn(const OrvexVector3f& vAxis, float fAngle)
{
    // Half the angle, as a unit quaternion requires: 90 degrees about (0, 0, 1) gives (0, 0,
    // 0.707, 0.707).
    const float fSin = std::sin(fAngle * 0.5f);
    return OrvexQuaternion(vAxis.x * fSin, vAxis.y * fSin, vAxis.z * fSin, std::cos(fAngle * 0.5f));
}

OrvexQuaternion CSimulationPlaneControl::TurnByRates(float fDeltaTime) const
{
    OrvexQuaternion q = m_pPlane->GetGlobalOrientation();
    // All three axes are read up front and the order is fixed, because turns about different axes
    // do not commute.
    const OrvexVector3f vUp = m_pPlane->GetGlobalUpDirection();
    const OrvexVector3f vLeft = m_pPlane->GetGlobalSideDirection();
    const OrvexVector3f vForward = m_pPlane->GetGlobalDirection();
    q = q * AxisTurn(vUp, m_vRates.x * fDeltaTime);
    q = q * AxisTurn(vLeft, m_vRates.y * fDeltaTime);
    q = q * AxisTurn(vForward, m_vRates.z * fDeltaTime);
    return q;
}

bool CSimulationPlaneControl::IsPlayerPlane() const { return m_pPlane->GetDesc().m_iPlayer != 0; }

int32_t CSimulationPlaneControl::GetSteeringMode() const
{
    const CPlaneControllerManager* pControllers = m_pPlane->GetControllerManager();
    return pControllers ? pControllers->GetManualControllerMode() : CControllerManager::EMCM_NONE;
}

// Copies the position alone: the virtual plane keeps its own orientation, since the plane's would
// carry the bank into it.
void PlaceVirtualPlaneAtPlane(CBasePlane* pPlane)
{
    if (CVirtualPlane* pVirtual = pPlane->GetVirtualPlane())
    {
        const OrvexVector3f vPosition = pPlane->GetGlobalPosition();
        pVirtual->SetGlobalPosition(vPosition);
    }
}

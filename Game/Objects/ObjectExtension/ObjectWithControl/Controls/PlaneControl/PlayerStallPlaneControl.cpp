/*
 * Flies a stalled plane through a one-way sequence of phases, from entry to out. Update moves the
 * phase on, sets the turn rates and then integrates the fall; SetOrientation turns the plane by
 * those rates, so Update has to run first in a frame. Each phase has its own clock, from which
 * SetState derives the weight 1 - E that shapes the rates in entry and recovery.
 */
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/PlayerStallPlaneControl.h"

#include "Game/Objects/Planes/BasePlane.h"

#include <cmath>

namespace
{
float StallSign(float fRate) { return fRate > 0.0f ? 1.0f : -1.0f; }
} // namespace

void CPlayerStallPlaneControl::Activate()
{
    CPlayerPseudophysicsPlaneControl::Activate();
    m_vEntryRates = m_vRates;
    m_fYawSign = StallSign(m_vRates.x);
    m_fPitchSign = StallSign(m_vRates.y);
    m_fRollSign = StallSign(m_vRates.z);
    m_fTotalTime = 0.0f;
    // Zeroed before SetState, which derives E from the clock of the phase; E so starts at 1.
    for (float& fTime : m_afStateTime)
        fTime = 0.0f;
    SetState(ESS_ENTRY);
}

void CPlayerStallPlaneControl::SetState(EStallState eState)
{
    m_eState = eState;
    // After 1 s in a phase E is 0.5, after 3 s it is 0.25.
    m_fE = 1.0f / (m_afStateTime[eState] + 1.0f);
    m_fOneMinusE = 1.0f - m_fE;
}

void CPlayerStallPlaneControl::Update(float fDeltaTime)
{
    // The frame's step uses the share of the state it began in.
    const float fOneMinusE = m_fOneMinusE;
    switch (m_eState)
    {
    case ESS_ENTRY:
        if (m_vVelocity.z < 0.0f)
            SetState(ESS_FALLING_AWAY);
        m_vRates.x = m_vEntryRates.x * 0.5f + fOneMinusE * m_fYawSign;
        m_vRates.y = m_vEntryRates.y * 0.5f;
        m_vRates.z = m_vEntryRates.z * 0.5f + fOneMinusE * m_fRollSign;
        break;
    case ESS_FALLING_AWAY:
    {
        if (m_pPlane->GetGlobalDirection().z < FALLEN_AWAY_NOSE_Z)
            SetState(ESS_RECOVERY);
        const float fUpZ = std::fabs(m_pPlane->GetGlobalUpDirection().z);
        const float fLeftZ = std::fabs(m_pPlane->GetGlobalSideDirection().z);
        if (fUpZ < FALL_TURN_AXIS_Z || fLeftZ < FALL_TURN_AXIS_Z)
        {
            // A turn lifts or lowers the nose only about an axis that is not vertical: with level
            // wings that is the left axis (pitch), banked by 90 degrees the up axis (yaw).
            if (fUpZ < fLeftZ)
                m_vRates.x += fDeltaTime * m_fYawSign;
            else
                m_vRates.y += fDeltaTime * m_fPitchSign;
        }
        break;
    }
    case ESS_RECOVERY:
        if (fOneMinusE > RECOVERED_SHARE)
            SetState(ESS_OUT);
        m_vRates.x -= m_vRates.x * fOneMinusE;
        m_vRates.y -= m_vRates.y * fOneMinusE;
        m_vRates.z -= m_vRates.z * fOneMinusE;
        m_vRates.w += (1.0f - m_vRates.w) * fOneMinusE;
        m_vRates.z += m_fRollSign * fOneMinusE * fOneMinusE;
        break;
    case ESS_OUT:
        m_StallEvent.Call(ESS_OUT);
        break;
    }
    const OrvexVector3f vForward = m_pPlane->GetGlobalDirection();
    const float fDrag = ComputeSpeedForce(m_fPlayerSpeed);
    m_vVelocity = m_vVelocity + (OrvexVector3f(0.0f, 0.0f, -GRAVITY) + vForward * fDrag) * fDeltaTime;
    m_fPlayerSpeed = m_vVelocity.Length();
    m_fTotalTime += fDeltaTime;
    // After a change of phase m_eState is already the new one, so this frame's time counts for it.
    m_afStateTime[m_eState] += fDeltaTime;
    SetState(m_eState);
}

// UpdateRates is not called here: it would pull the rates set by Update towards the stick.
const OrvexVector3f* CPlayerStallPlaneControl::SetOrientation(float fDeltaTime)
{
    m_pPlane->SetGlobalOrientation(TurnByRates(fDeltaTime));
    return &m_vRates;
}

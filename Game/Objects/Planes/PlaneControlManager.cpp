/*
 * Picks which control steers a plane and lets scripts turn the plane on top of it. A state change
 * reaches OnPlaneState, which maps the state to a slot; ChangeControl fills that slot on first use
 * and hands it to the base class through SetControl. FollowPath puts the path control in its
 * place, and a null path gives the plane back to the control of its state. In each orientation
 * step the base class acts first, and then the rotation set up by RotateObject is applied.
 */
#include "Game/Objects/Planes/PlaneControlManager.h"

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/CrashedPlaneControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/CrashingPlaneControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/FallingPlaneControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/FollowPathControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/LandedPlaneControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/LandingPlaneControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/TakingOffControl.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"

#include <cfloat>

namespace
{
constexpr float kPlaneRotationDegToRad = 2.0f * 3.14159265358979f * 0.0027777778f;
constexpr float kPlaneRotationRadToDeg = 1.0f / (2.0f * 3.14159265358979f) * 360.0f;
} // namespace

CPlaneControlManager::CPlaneControlManager(CBasePlane* pPlane) : CBasePlaneControlManager<PCS_COUNT>(pPlane)
{
    if (m_pPlane)
        m_pPlane->GetPlaneStateEvent().Add(this, &CPlaneControlManager::OnPlaneState);
}

// The body runs before the base destructor, while the flying control still exists, so its stall
// event can be unbound. The plane must still be alive here, because its event is used.
CPlaneControlManager::~CPlaneControlManager()
{
    if (m_pPlane)
        m_pPlane->GetPlaneStateEvent().Remove(this, &CPlaneControlManager::OnPlaneState);
    if (CFlyingControlManager* pFlying = GetFlyingControlManager())
        pFlying->GetStallEvent().Unbind();
}

int32_t CPlaneControlManager::GetStateControlIndex(int32_t iState)
{
    switch (iState)
    {
    case EPS_LANDING:
    case EPS_LANDED:
    case EPS_TAKINGOFF:
    case EPS_FALLING:
    case EPS_CRASHING:
    case EPS_CRASHED:
        // The state value itself serves as the slot, so these six EPS_ values must equal their
        // PCS_ slots; renumbering one enum alone would select the wrong control.
        return iState;
    default:
        return PCS_FLYING;
    }
}

void CPlaneControlManager::ChangeControl(int32_t iIndex, float fDuration, TPlaneBlendCurve pCurve)
{
    // Comes before the range test, so even a refused index leaves the speed effects off.
    m_pPlane->SetSpeedEffectsEnabled(false);
    if (iIndex == PCS_PLANE_STATE)
    {
        // Recurses only once: the state maps to a slot from 0 to 6, never back to PCS_PLANE_STATE.
        ChangeControl(GetStateControlIndex(m_pPlane->GetPlaneState().m_iState), fDuration, pCurve);
        return;
    }
    if (iIndex < 0 || iIndex >= PCS_PLANE_STATE)
        return;
    if (!m_apControls[iIndex])
    {
        switch (iIndex)
        {
        case PCS_LANDING:
            m_apControls[iIndex] = new CLandingPlaneControl(m_pPlane);
            break;
        case PCS_LANDED:
            m_apControls[iIndex] = new CLandedPlaneControl(m_pPlane);
            break;
        case PCS_TAKINGOFF:
            m_apControls[iIndex] = new CTakingOffControl(m_pPlane);
            break;
        case PCS_FLYING:
        {
            CFlyingControlManager* pFlying = new CFlyingControlManager(m_pPlane);
            m_apControls[iIndex] = pFlying;
            pFlying->GetStallEvent().Bind(this, &CPlaneControlManager::OnStallState);
            break;
        }
        case PCS_FALLING:
            m_apControls[iIndex] = new CFallingPlaneControl(m_pPlane);
            break;
        case PCS_CRASHING:
            m_apControls[iIndex] = new CCrashingPlaneControl(m_pPlane);
            break;
        case PCS_CRASHED:
            m_apControls[iIndex] = new CCrashedPlaneControl(m_pPlane);
            break;
        default:
            m_apControls[iIndex] = new CFollowPathControl(m_pPlane);
            break;
        }
    }
    if (iIndex == PCS_FLYING)
        m_pPlane->SetSpeedEffectsEnabled(true);
    SetControl(iIndex, fDuration, pCurve);
}

void CPlaneControlManager::OnPlaneState(const SPlaneState& state)
{
    const float fDuration = state.m_iState == EPS_FLYING && state.m_iPreviousState == EPS_TAKINGOFF
                                ? m_MotionData.m_fTakingOffTime
                                : 0.0f;
    ChangeControl(GetStateControlIndex(state.m_iState), fDuration, PlaneBlendLinear);
}

void CPlaneControlManager::FollowPath(CPath3D* pPath, float fSpeed)
{
    if (!pPath)
    {
        const int32_t iState = m_pPlane->GetPlaneState().m_iState;
        // Looking for a landing place can change the state, and the state event then switches the
        // control through OnPlaneState. Comparing with the earlier state avoids a second switch.
        m_pPlane->DetectLandingPlace();
        if (m_pPlane->GetPlaneState().m_iState == iState)
            ChangeControl(GetStateControlIndex(iState), 0.0f, PlaneBlendLinear);
        return;
    }
    m_pPlane->SetSpeedEffectsEnabled(false);
    if (!m_apControls[PCS_FOLLOW_PATH])
        m_apControls[PCS_FOLLOW_PATH] = new CFollowPathControl(m_pPlane);
    SetControl(PCS_FOLLOW_PATH, 0.0f, PlaneBlendLinear);
    GetFollowPathControl()->SetPath(pPath, fSpeed);
}

void CPlaneControlManager::RotateObject(float fX, float fY, float fZ, float fTime)
{
    // Starting from the present angles lets a call in the middle of an earlier rotation go on
    // without a jump. With a time of 0 the next step takes the target at once.
    m_vRotationStart = m_vRotationCurrent;
    m_vRotationTarget = OrvexVector3f(fX * kPlaneRotationDegToRad, fY * kPlaneRotationDegToRad, fZ * kPlaneRotationDegToRad);
    m_fRotationDuration = fTime;
    m_fRotationElapsed = 0.0f;
    m_fRotationProgress = 0.0f;
    m_bRotationActive = true;
}

// While the duration is positive, the angles blend from start to target: from 0 to 0.2 radians, a
// progress of 0.25 gives 0.05. Past the end the duration is set to 0, and later steps hold the
// target.
void CPlaneControlManager::AdvanceRotation(float fDeltaTime)
{
    if (m_fRotationDuration > 0.0f)
    {
        m_fRotationElapsed += fDeltaTime;
        const float c = m_fRotationElapsed / m_fRotationDuration;
        if (m_fRotationElapsed > m_fRotationDuration)
        {
            m_fRotationElapsed = m_fRotationDuration;
            m_fRotationProgress = 1.0f;
            m_fRotationDuration = 0.0f;
            // A target shorter than about 0.00035 radians counts as zero and ends the rotation; a
            // larger one stays active and keeps turning the plane in later steps.
            if (m_vRotationTarget.LengthSquared() < FLT_EPSILON)
                m_bRotationActive = false;
        }
        else
            m_fRotationProgress = PlaneBlendEaseInOut(c);
        m_vRotationCurrent = m_vRotationStart + (m_vRotationTarget - m_vRotationStart) * m_fRotationProgress;
    }
    else
        m_vRotationCurrent = m_vRotationTarget;
}

const OrvexVector3f* CPlaneControlManager::SetOrientation(float fDeltaTime)
{
    // Copied into a member because the method returns a pointer: the result outlives the call and
    // is overwritten by the next one.
    m_vTurnRates = *CBasePlaneControlManager<PCS_COUNT>::SetOrientation(fDeltaTime);
    // When no time has passed, the scripted part is skipped and the base result is returned
    // unchanged.
    if (m_bRotationActive && fDeltaTime != 0.0f)
    {
        AdvanceRotation(fDeltaTime);
        const OrvexMatrix3x3 turn = OrvexMatrix3x3::FromEulerDegrees(m_vRotationCurrent.x * kPlaneRotationRadToDeg,
                                                                     m_vRotationCurrent.y * kPlaneRotationRadToDeg,
                                                                     m_vRotationCurrent.z * kPlaneRotationRadToDeg);
        m_pPlane->SetOrientation(m_pPlane->GetOrientationMatrix() * turn);
        m_vTurnRates += m_vRotationCurrent;
    }
    return &m_vTurnRates;
}

void CPlaneControlManager::ResetPlayerControl()
{
    if (CFlyingControlManager* pFlying = GetFlyingControlManager())
        pFlying->ResetPlayerControl();
}

void CPlaneControlManager::SelectControlByMode()
{
    if (CFlyingControlManager* pFlying = GetFlyingControlManager())
        pFlying->SelectControlByMode();
}

CFollowPathControl* CPlaneControlManager::GetFollowPathControl() const
{
    return static_cast<CFollowPathControl*>(m_apControls[PCS_FOLLOW_PATH]);
}

CFlyingControlManager* CPlaneControlManager::GetFlyingControlManager() const
{
    return static_cast<CFlyingControlManager*>(m_apControls[PCS_FLYING]);
}

void CPlaneControlManager::OnStallState(EStallState eState)
{
    // Relaying lets listeners subscribe to the manager before the flying control, which is created
    // on first need, exists.
    m_StallEvent.Fire(eState);
}

/*
 * Runs one AI turret as a state machine of off, waiting and engaging. Waiting enters it in the
 * master turret AI's lists; SetTarget then stores the target, subscribes to its destroyed event
 * and switches to engaging, where a timed visibility check and a per-frame aiming step share
 * m_bVisible. Leaving that state is what drops the target and its subscription, so outside the
 * destructor an engagement is ended by changing the state. Update has to run before visibility is
 * asked for, since it places the reach box and marks the frustum stale.
 */
#include "Game/Controllers/AI/AITurretController.h"

#include "Game/Controllers/AI/MasterTurretAI.h"
#include "Game/GlobalData/BaseTurretConfig.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Weapons/BaseTurret.h"
#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/Scene/VisFrustum.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
constexpr float kTurretAIDegreesPerRadian = 57.2957795f;
constexpr float kTurretAIRadiansPerDegree = 0.0174532925f;
} // namespace

// The reach box starts inside out, its low corner at FLT_MAX and its high corner at -FLT_MAX, so
// no ordinary position passes IsTargetVisible until the first Update places it. With a cockpit
// that is no CBaseTurret, or a turret without a record, spans, range and deviation scale keep
// their zeros.
CAITurretController::CAITurretController(ITurretCockpit* pTurret)
    : CTurretController(pTurret), m_pTurretObject(dynamic_cast<CBaseTurret*>(pTurret)),
      m_vReachMin(FLT_MAX, FLT_MAX, FLT_MAX), m_vReachMax(-FLT_MAX, -FLT_MAX, -FLT_MAX), m_vAimDeviation(0.0f, 0.0f, 0.0f)
{
    if (const SBaseTurretConfig* pRecord = m_pTurretObject ? m_pTurretObject->GetRecord() : nullptr)
    {
        // Only the width of each pair of limits is kept, in radians: pitch limits of -10 and 80
        // degrees give 90 degrees, about 1.571.
        m_fVerticalSpan = std::fabs(pRecord->m_fPitchLimitMax - pRecord->m_fPitchLimitMin) * kTurretAIRadiansPerDegree;
        m_fHorizontalSpan = std::fabs(pRecord->m_fYawLimitMax - pRecord->m_fYawLimitMin) * kTurretAIRadiansPerDegree;
        m_fRange = pRecord->m_fRange;
        m_fDeviationScale = pRecord->m_fAIAimScale;
    }
    m_StateMachine.SetStatesCount(ES_COUNT);
    m_StateMachine.GetHandler().Bind(this, &CAITurretController::OnStateEvent);
}

CAITurretController::~CAITurretController()
{
    // The master must forget this controller and the target must drop its handler before the
    // memory goes, or either could call into a dead object.
    CMasterTurretAI::ForgetEverywhere(this);
    ReleaseTarget();
    m_StateMachine.GetHandler().Unbind();
}

void CAITurretController::SetActive(bool bActive)
{
    const int32_t iState = m_StateMachine.GetCurrentState();
    if (bActive)
    {
        // An engaged controller is left alone, so switching it on again does not cost it its
        // target.
        if (iState != ES_WAITING && iState != ES_ENGAGING)
            m_StateMachine.GoToState(ES_WAITING);
    }
    else if (iState != ES_OFF)
        m_StateMachine.GoToState(ES_OFF);
}

bool CAITurretController::SetTarget(CInteractiveObject* pTarget)
{
    const int32_t iState = m_StateMachine.GetCurrentState();
    if (!pTarget)
    {
        if (iState == ES_ENGAGING)
            m_StateMachine.GoToState(ES_WAITING);
        return false;
    }
    if (iState != ES_WAITING)
        return false;
    // Target, watch and subscription have to be in place before the switch to ES_ENGAGING, whose
    // enter event requests a check that reads them.
    m_pTarget = pTarget;
    m_TargetWatch = pTarget->GetLifeMark().Watch();
    pTarget->GetDestroyedEvent().Add(this, &CAITurretController::OnTargetDestroyed);
    if (CMasterTurretAI* pMaster = CMasterTurretAI::GetInstance())
        pMaster->CountEngaged();
    if (OrvexIsRunLogEnabled() && m_pTurretObject)
    {
        const OrvexString* pName = pTarget->GetName();
        OrvexRunLog("turret %s: engaged %s", m_pTurretObject->DescribeOwner().c_str(), pName ? pName->AsChar() : "?");
    }
    m_StateMachine.GoToState(ES_ENGAGING);
    return true;
}

bool CAITurretController::IsTargetAlive() const { return m_pTarget && m_TargetWatch.IsAlive(); }

void CAITurretController::ReleaseTarget()
{
    // The event belongs to the target, so it may be touched only while the watch says that the
    // target still exists.
    if (IsTargetAlive())
        m_pTarget->GetDestroyedEvent().Remove(this, &CAITurretController::OnTargetDestroyed);
    m_pTarget = nullptr;
    m_TargetWatch = CLifeWatch();
}

void CAITurretController::OnTargetDestroyed(CInteractiveObject* /*pObject*/)
{
    // While engaged, the state change releases the target through the leave event; in another
    // state nothing else would, so it is done directly.
    if (m_StateMachine.GetCurrentState() == ES_ENGAGING)
        m_StateMachine.GoToState(ES_WAITING);
    else
        ReleaseTarget();
}

// The turret object is both the pivot and the mount: its set places it on its owner every frame
// (the models that turn with the gun are placed only every few frames while hidden), and its
// rotation is the frame of the angles the cockpit takes.
OrvexVector3f CAITurretController::PivotPosition() const
{
    return m_pTurretObject ? m_pTurretObject->GetGlobalPosition() : OrvexVector3f();
}

OrvexMatrix3x3 CAITurretController::PivotRotation() const
{
    return m_pTurretObject ? m_pTurretObject->GetGlobalOrientationMatrix() : OrvexMatrix3x3();
}

bool CAITurretController::UsesDistanceCheck() const
{
    // A perspective frustum cannot open to half a turn or more, so such turrets are tested by
    // distance. Yaw limits of -100 and 100 degrees span 200 degrees, about 3.49 rad, which is over
    // PI.
    return (m_pTurretObject && m_pTurretObject->HasUnlimitedYaw()) || m_fHorizontalSpan >= PI || m_fVerticalSpan >= PI;
}

bool CAITurretController::IsTargetVisible(const CInteractiveObject* pObject)
{
    if (!pObject || !m_pTurretObject)
        return false;
    const OrvexVector3f P = pObject->GetGlobalPosition();
    // A cheap rejection first. The corners of the box lie about 1.73 times the range from the
    // pivot, so passing here does not yet mean being in range.
    if (P.x < m_vReachMin.x || P.y < m_vReachMin.y || P.z < m_vReachMin.z || P.x > m_vReachMax.x ||
        P.y > m_vReachMax.y || P.z > m_vReachMax.z)
        return false;
    const OrvexVector3f vPivot = PivotPosition();
    if (UsesDistanceCheck())
        return (P - vPivot).LengthSquared() <= m_fRange * m_fRange;
    const OrvexVector3f vHalf(TARGET_BOX_HALF, TARGET_BOX_HALF, TARGET_BOX_HALF);
    m_vTargetMin = P - vHalf;
    m_vTargetMax = P + vHalf;
    // Built at the first query that needs it after an Update; further candidates reuse it, so it
    // keeps the pivot and rotation of that first query.
    if (!m_bFrustumBuilt)
    {
        const OrvexMatrix3x3 mRotation = PivotRotation();
        VisMatrix3x3_cl mVis;
        for (int iRow = 0; iRow < 3; ++iRow)
            for (int iColumn = 0; iColumn < 3; ++iColumn)
                mVis(iRow, iColumn) = mRotation(iRow, iColumn);
        VisFrustum_cl frustum;
        frustum.Set(VisVector_cl(vPivot.x, vPivot.y, vPivot.z), mVis, m_fHorizontalSpan * kTurretAIDegreesPerRadian,
                    m_fVerticalSpan * kTurretAIDegreesPerRadian, 0.0f, m_fRange, false);
        m_Frustum = OrvexFrustum();
        for (uint32_t i = 0; i < frustum.m_iPlaneCount && i < VisFrustum_cl::MAX_PLANES; ++i)
            m_Frustum.AddPlane(frustum.m_Planes[i].a, frustum.m_Planes[i].b, frustum.m_Planes[i].c, frustum.m_Planes[i].d);
        m_bFrustumBuilt = true;
    }
    // Limits that make no frustum (a span of 0) leave no field of fire.
    if (m_Frustum.m_uPlaneCount == 0)
        return false;
    // The box is 10 units wide, so a target whose centre is slightly outside the field still
    // counts as seen.
    return m_Frustum.IntersectsAabb(OrvexAabb3d(m_vTargetMin, m_vTargetMax));
}

void CAITurretController::Update(float fDeltaTime)
{
    const OrvexVector3f vPivot = PivotPosition();
    const OrvexVector3f vRange(m_fRange, m_fRange, m_fRange);
    // This must precede the machine's step: a check handled there has to find this frame's box and
    // a frustum marked for rebuilding.
    m_vReachMin = vPivot - vRange;
    m_vReachMax = vPivot + vRange;
    m_bFrustumBuilt = false;
    m_StateMachine.Update(fDeltaTime);
}

void CAITurretController::OnStateEvent(CStateMachine::SStateEventInfo* pInfo)
{
    CMasterTurretAI* pMaster = CMasterTurretAI::GetInstance();
    switch (pInfo->m_iState)
    {
    case ES_OFF:
        if (pInfo->m_iEvent == CStateMachine::STATE_EVENT_ENTER && pMaster)
            pMaster->RemoveWaiting(this);
        break;
    case ES_WAITING:
        // A master made after this controller began to wait takes it in at its next update.
        if ((pInfo->m_iEvent == CStateMachine::STATE_EVENT_ENTER || pInfo->m_iEvent == CStateMachine::STATE_EVENT_UPDATE) &&
            pMaster && m_pListedBy != pMaster)
            pMaster->AddWaiting(this);
        else if (pInfo->m_iEvent == CStateMachine::STATE_EVENT_LEAVE && pMaster)
            pMaster->RemoveWaiting(this);
        break;
    case ES_ENGAGING:
        if (pInfo->m_iEvent == CStateMachine::STATE_EVENT_ENTER)
        {
            // The target is taken as seen until the first check answers, so aiming need not wait
            // for it. That check is requested without delay and then requeues itself.
            m_bVisible = true;
            m_fLostTime = 0.0f;
            m_StateMachine.SendEvent(EVENT_CHECK, 0.0f);
        }
        else if (pInfo->m_iEvent == EVENT_CHECK)
        {
            m_bVisible = IsTargetAlive() && IsTargetVisible(m_pTarget);
            m_StateMachine.SendEvent(EVENT_CHECK, CHECK_INTERVAL);
        }
        else if (pInfo->m_iEvent == CStateMachine::STATE_EVENT_UPDATE)
            UpdateEngaged(pInfo->m_fDt);
        else if (pInfo->m_iEvent == CStateMachine::STATE_EVENT_LEAVE)
        {
            ReleaseTarget();
            m_bVisible = false;
        }
        break;
    default:
        break;
    }
}

void CAITurretController::UpdateEngaged(float fDeltaTime)
{
    // Released first on every path, so that each early return below leaves the button up; only the
    // visible branch presses it again.
    if (m_pTurret)
        m_pTurret->SetButton(0, false);
    if (m_pTarget && !IsTargetAlive())
    {
        // Deleted without its destroyed event: nothing of it may be touched.
        m_pTarget = nullptr;
        m_StateMachine.GoToState(ES_WAITING);
        return;
    }
    if (!m_pTarget || m_pTarget->IsDestroyed())
        return;
    if (m_bVisible)
    {
        // One deviation a burst: at the first frame of the pause after it.
        const bool bReloading = m_pTurret && m_pTurret->IsReloading();
        if (bReloading && !m_bWasReloading)
            PickDeviation();
        m_bWasReloading = bReloading;
        if (m_pTurret && m_pTurret->CanFire())
            m_pTurret->SetButton(0, true);
        AimAt(*m_pTarget);
        return;
    }
    // Frames without sight add their time to m_fLostTime. At 1.0 s the turret still aims, at 1.7 s
    // it holds the target without aiming, and at 2.1 s it goes back to waiting.
    if (m_fLostTime > DROP_LOST_TIME)
    {
        if (CMasterTurretAI* pMaster = CMasterTurretAI::GetInstance())
            pMaster->CountLost();
        m_StateMachine.GoToState(ES_WAITING);
        return;
    }
    if (m_fLostTime < TRACK_LOST_TIME)
        AimAt(*m_pTarget);
    m_fLostTime += fDeltaTime;
}

// Yaw is the signed angle from the mount's x axis within its xy plane; pitch is the signed angle
// between the direction and its flat part. With an identity mount and a point at (0, -3, 4) from
// the pivot, hx is 0 and hy is -1, so the yaw is -1.571; the dot product is 0.6, so the pitch is
// +0.927. A point straight above leaves hx and hy at 0 and gives 1.571 for both.
void CAITurretController::ComputeAimAngles(const OrvexMatrix3x3& mMount, const OrvexVector3f& vPivot,
                                           const OrvexVector3f& vPoint, float& fYaw, float& fPitch)
{
    // Into the mount's frame: the rotation's columns are its axes in the world.
    const OrvexVector3f v = vPoint - vPivot;
    OrvexVector3f L(mMount(0, 0) * v.x + mMount(1, 0) * v.y + mMount(2, 0) * v.z,
                    mMount(0, 1) * v.x + mMount(1, 1) * v.y + mMount(2, 1) * v.z,
                    mMount(0, 2) * v.x + mMount(1, 2) * v.y + mMount(2, 2) * v.z);
    float hx = L.x;
    float hy = L.y;
    const float fFlat = std::sqrt(hx * hx + hy * hy);
    if (fFlat > 0.0f)
    {
        hx /= fFlat;
        hy /= fFlat;
    }
    // Rounding may push the cosine just past 1, where acos would return NaN.
    fYaw = std::acos(std::clamp(hx, -1.0f, 1.0f));
    if (hy < 0.0f)
        fYaw = -fYaw;
    const float fLength = L.Length();
    if (fLength > 0.0f)
    {
        L.x /= fLength;
        L.y /= fLength;
        L.z /= fLength;
    }
    fPitch = std::acos(std::clamp(std::fabs(hx * L.x + hy * L.y), -1.0f, 1.0f));
    if (L.z < 0.0f)
        fPitch = -fPitch;
}

void CAITurretController::AimAt(CInteractiveObject& target)
{
    if (!m_pTurretObject || !m_pTurret)
        return;
    SMovingBody body;
    body.m_vPosition = target.GetGlobalPosition();
    body.m_vForward = target.GetGlobalOrientationMatrix().GetColumn(0);
    // Only planes supply a speed; for other targets the body keeps its default.
    if (const auto* pPlane = dynamic_cast<const CBasePlane*>(&target))
        body.m_fSpeed = pPlane->GetPlaneSpeed();
    const OrvexVector3f vAim = ComputeTurretAimPoint(*m_pTurretObject, body) + m_vAimDeviation;
    float fYaw = 0.0f;
    float fPitch = 0.0f;
    ComputeAimAngles(PivotRotation(), PivotPosition(), vAim, fYaw, fPitch);
    m_pTurret->SetYaw(fYaw);
    m_pTurret->SetPitch(fPitch);
}

void CAITurretController::PickDeviation()
{
    // One draw per statement: x, y, z in that order whatever the compiler.
    const float fX = RandomUnit() * 10.0f;
    const float fY = RandomUnit() * 10.0f;
    const float fZ = RandomUnit() * 10.0f;
    OrvexVector3f vDirection(fX, fY, fZ);
    const float fLength = vDirection.Length();
    if (fLength > 0.0f)
        vDirection = OrvexVector3f(vDirection.x / fLength, vDirection.y / fLength, vDirection.z / fLength);
    // Each component of the unit direction is shifted by a half before scaling: (0.6, 0.8, 0) with
    // a scale of 10 gives (1, 3, -5). The factor 10 in the draws cancels out in the normalising.
    // The result is added to every aim point until the next pick.
    m_vAimDeviation = OrvexVector3f((vDirection.x - 0.5f) * m_fDeviationScale, (vDirection.y - 0.5f) * m_fDeviationScale,
                                    (vDirection.z - 0.5f) * m_fDeviationScale);
    if (CMasterTurretAI* pMaster = CMasterTurretAI::GetInstance())
        pMaster->CountBurst();
}

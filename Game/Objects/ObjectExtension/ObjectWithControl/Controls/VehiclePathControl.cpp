/*
 * Drives a vehicle to the start of a path and then along it, as a state machine: turn to the
 * start, approach, then either merge into the path or turn to its tangent, and follow. Update does
 * the moving by passing the machine's events to one handler per state; SetPosition and
 * SetOrientation only report. The handlers share m_vA, m_vB, m_fProgress and m_fPhaseDuration as
 * the current phase, and m_fElapsed and m_fT as the path clock. Code that changes t or the
 * duration must keep the elapsed time equal to t times the duration, or the next step makes the
 * vehicle jump.
 */
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/VehiclePathControl.h"

#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShapeModel.h"
#include "Game/Objects/Vehicles/BaseVehicle.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/PathNode3D.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// Each non-zero component divided by the length; a zero vector as it is.
OrvexVector3f VehiclePathNormalised(const OrvexVector3f& v)
{
    const float fLength = v.Length();
    if (fLength == 0.0f)
        return v;
    return OrvexVector3f(v.x != 0.0f ? v.x / fLength : 0.0f, v.y != 0.0f ? v.y / fLength : 0.0f,
                         v.z != 0.0f ? v.z / fLength : 0.0f);
}

OrvexVector3f VehiclePathLerp(const OrvexVector3f& a, const OrvexVector3f& b, float s) { return a + (b - a) * s; }
} // namespace

CVehiclePathControl::CVehiclePathControl(CBaseVehicle* pOwner) : m_pOwner(pOwner)
{
    m_Machine.SetStatesCount(STATE_COUNT);
    m_Machine.GetHandler().Bind(this, &CVehiclePathControl::OnStateEvent);
}

float CVehiclePathControl::Ease(float fProgress)
{
    if (fProgress < 0.5f)
        return 2.0f * fProgress * fProgress;
    const float f = fProgress - 1.0f;
    return 1.0f - 2.0f * f * f;
}

void CVehiclePathControl::Start(CPath3D* pPath, float fSpeed, bool bLoop)
{
    if (!pPath)
        return;
    m_bLoop = bLoop;
    m_fGivenSpeed = fSpeed;
    m_fPathDuration = PathDuration(pPath);
    if (pPath == m_pPath)
    {
        // The same path again only changes speed and looping: the vehicle keeps its state and its
        // t and does not return to the start. At t = 0.4 with a new duration of 20 s the clock is
        // set to 8 s.
        m_fElapsed = m_fT * m_fPathDuration;
        return;
    }
    m_pPath = pPath;
    m_fElapsed = 0.0f;
    m_bFinished = false;
    // A loop is a path whose last node lies on its first. The path's end point will not do: on a
    // path the engine closes it wraps back to the first node although the last lies elsewhere.
    const PathNode3D* pFirst = pPath->GetNode(0);
    const PathNode3D* pLast = pPath->GetNode(pPath->GetNodeCount() - 1);
    m_bClosed = false;
    if (pFirst && pLast)
    {
        const OrvexVector3f vDelta =
            pPath->LocalToGlobalPoint(pFirst->GetPosition()) - pPath->LocalToGlobalPoint(pLast->GetPosition());
        // Every coordinate on its own: ends apart whose differences happen to add up to nothing
        // are no loop.
        m_bClosed = std::fabs(vDelta.x) < FLT_EPSILON && std::fabs(vDelta.y) < FLT_EPSILON && std::fabs(vDelta.z) < FLT_EPSILON;
    }
    // The path has to be stored before this, because OnStateEvent ignores events while there is
    // none.
    m_Machine.GoToState(STATE_TURN_TO_START);
}

void CVehiclePathControl::StartAt(CPath3D* pPath, float fSpeed, bool bLoop, float fT)
{
    // Start may ask for the turn to the start, which SetPathPosition then replaces with following.
    // A null pPath leaves the current path in place, and fT is applied to that one.
    Start(pPath, fSpeed, bLoop);
    SetPathPosition(fT);
}

void CVehiclePathControl::SetPathPosition(float fT)
{
    if (!m_pPath)
        return;
    m_fT = fT;
    // AdvancePathClock computes t from the elapsed time, so setting t alone would be undone by the
    // next step.
    m_fElapsed = m_fPathDuration * fT;
    m_Machine.GoToState(STATE_FOLLOW);
}

void CVehiclePathControl::SetSpeed(float fSpeed)
{
    if (!m_pPath)
        return;
    m_fGivenSpeed = fSpeed;
    m_fPathDuration = PathDuration(m_pPath);
    // Rescales the clock so that the place on the path holds: at t = 0.5 on a path of 200, going
    // from speed 10 to 20 shortens the duration from 20 to 10 s and the elapsed time from 10 to 5
    // s.
    m_fElapsed = m_fT * m_fPathDuration;
}

void CVehiclePathControl::Update(float fDeltaTime)
{
    // Kept because the state handlers receive only the event, not the frame time.
    m_fFrameDt = fDeltaTime;
    m_Machine.Update(fDeltaTime);
}

float CVehiclePathControl::SetPosition(float /*fDeltaTime*/) { return m_fOutputSpeed; }

const OrvexVector3f* CVehiclePathControl::SetOrientation(float /*fDeltaTime*/) { return &m_vAngularVelocity; }

// vDirection must have unit length or be zero: the vertical test compares its z with 1, and it
// becomes the forward column unscaled.
void CVehiclePathControl::FaceDirection(const OrvexVector3f& vDirection)
{
    // A vertical direction, or none (half way through a turn of exactly 180 degrees), keeps
    // the orientation.
    if (1.0f - std::fabs(vDirection.z) < FLT_EPSILON || vDirection.LengthSquared() == 0.0f)
        return;
    const OrvexVector3f vSide = VehiclePathNormalised(OrvexVector3f(0.0f, 0.0f, 1.0f).Cross(vDirection));
    const OrvexVector3f vUp = vDirection.Cross(vSide);
    m_pOwner->SetOrientation(OrvexMatrix3x3::FromColumns(vDirection, vSide, vUp));
}

void CVehiclePathControl::AdvanceProgress()
{
    if (m_fPhaseDuration > 0.0f)
        m_fProgress += m_fFrameDt / m_fPhaseDuration;
    else
        m_fProgress = 2.0f;
}

void CVehiclePathControl::StartTurn(const OrvexVector3f& vTarget)
{
    m_fOutputSpeed = 0.0f;
    m_vA = m_pOwner->GetGlobalDirection();
    m_vB = VehiclePathNormalised(vTarget);
    // No direction to turn to (the vehicle stands on the point): no turn.
    if (m_vB.LengthSquared() == 0.0f)
        m_fPhaseDuration = 0.0f;
    else
        m_fPhaseDuration = std::acos(std::max(-1.0f, std::min(1.0f, m_vA.Dot(m_vB)))) * TURN_SECONDS_PER_RADIAN;
    m_fProgress = 0.0f;
}

float CVehiclePathControl::PathDuration(const CPath3D* pPath) const
{
    // At no speed the path has no duration to measure by: the vehicle stands where it is on it.
    return m_fGivenSpeed != 0.0f ? pPath->GetLength() / m_fGivenSpeed : 0.0f;
}

// Returns false when the path has ended and another state was requested; the caller must then
// leave without placing the vehicle. At zero speed t stays put, which also avoids dividing by a
// zero duration.
bool CVehiclePathControl::AdvancePathClock()
{
    if (m_fGivenSpeed == 0.0f)
        return true;
    m_fElapsed += m_fFrameDt;
    m_fT = m_fElapsed / m_fPathDuration;
    if (!(m_fT > 1.0f))
        return true;
    if (!m_bLoop)
    {
        m_Machine.GoToState(STATE_FINISHED);
        return false;
    }
    if (!m_bClosed)
    {
        m_Machine.GoToState(STATE_WAIT_UNSEEN);
        return false;
    }
    // Clock and t go back one lap together and keep the overshoot: with a duration of 20 s, an
    // elapsed 20.5 s becomes 0.5 s and t goes from 1.025 to 0.025.
    m_fT -= 1.0f;
    m_fElapsed -= m_fPathDuration;
    return true;
}

void CVehiclePathControl::OnStateEvent(CStateMachine::SStateEventInfo* pInfo)
{
    // Cleared on every event and set again by OnFollow, so it holds only while the latest event
    // belongs to following.
    m_bOnPath = false;
    if (!pInfo || !m_pPath)
        return;
    switch (pInfo->m_iState)
    {
    case STATE_TURN_TO_START: OnTurnToStart(pInfo->m_iEvent); break;
    case STATE_APPROACH: OnApproach(pInfo->m_iEvent); break;
    case STATE_TURN_TO_PATH: OnTurnToPath(pInfo->m_iEvent); break;
    case STATE_MERGE: OnMerge(pInfo->m_iEvent); break;
    case STATE_FOLLOW: OnFollow(pInfo->m_iEvent); break;
    case STATE_WAIT_UNSEEN: OnWaitUnseen(pInfo->m_iEvent); break;
    case STATE_FINISHED:
        if (pInfo->m_iEvent == CStateMachine::STATE_EVENT_ENTER)
        {
            m_fOutputSpeed = 0.0f;
            m_bFinished = true;
        }
        break;
    default: break;
    }
}

void CVehiclePathControl::OnTurnToStart(int32_t iEvent)
{
    if (iEvent == CStateMachine::STATE_EVENT_ENTER)
    {
        StartTurn(m_pPath->GetPoint(0.0f) - m_pOwner->GetGlobalPosition());
        return;
    }
    if (iEvent != CStateMachine::STATE_EVENT_UPDATE)
        return;
    AdvanceProgress();
    if (m_fProgress > 1.0f)
    {
        // Aims straight at the start, since the eased blend is not usable past 1. A vehicle
        // already standing on the start gets a zero direction and keeps its orientation.
        FaceDirection(VehiclePathNormalised(m_pPath->GetPoint(0.0f) - m_pOwner->GetGlobalPosition()));
        m_Machine.GoToState(STATE_APPROACH);
        return;
    }
    FaceDirection(VehiclePathNormalised(VehiclePathLerp(m_vA, m_vB, Ease(m_fProgress))));
}

void CVehiclePathControl::OnApproach(int32_t iEvent)
{
    if (iEvent == CStateMachine::STATE_EVENT_ENTER)
    {
        m_fOutputSpeed = m_fGivenSpeed;
        m_vA = m_pOwner->GetGlobalPosition();
        m_vB = m_pPath->GetPoint(0.0f);
        const float fDistance = (m_vB - m_vA).Length();
        if (fDistance < FLT_EPSILON)
        {
            m_Machine.GoToState(STATE_TURN_TO_PATH);
            return;
        }
        // Easing keeps the average at the given speed: 30 units at 10 take 3 s, with twice that
        // speed at the midpoint. At zero speed the duration is infinite, so progress gains nothing
        // and the vehicle stands.
        m_fPhaseDuration = fDistance / m_fGivenSpeed;
        m_fProgress = 0.0f;
        m_bMergeCheckPending = true;
        return;
    }
    if (iEvent != CStateMachine::STATE_EVENT_UPDATE)
        return;
    AdvanceProgress();
    const float fShare = Ease(m_fProgress);
    // A path of one node has no direction to turn to or follow, so arriving at it ends the drive.
    if (m_pPath->GetNodeCount() <= 1)
    {
        if (m_fProgress > 1.0f)
            m_Machine.GoToState(STATE_FINISHED);
        else
            m_pOwner->SetGlobalPosition(VehiclePathLerp(m_vA, m_vB, fShare));
        return;
    }
    if (fShare > MERGE_SHARE && m_bMergeCheckPending)
    {
        const OrvexVector3f vFirst = m_pPath->GetPoint(0.0f);
        const OrvexVector3f vOwner = m_pOwner->GetGlobalPosition();
        // The largest difference on a single axis, not the straight distance, is compared with the
        // path length: a path shorter than what is left of the approach is not merged into.
        const float fApart = std::max(std::fabs(vFirst.x - vOwner.x),
                                      std::max(std::fabs(vFirst.y - vOwner.y), std::fabs(vFirst.z - vOwner.z)));
        if (fApart <= m_pPath->GetLength())
        {
            m_Machine.GoToState(STATE_MERGE);
            return;
        }
        // The test is made once per approach; after a refusal the vehicle drives up to the start
        // and turns there.
        m_bMergeCheckPending = false;
    }
    if (m_fProgress > 1.0f)
    {
        m_Machine.GoToState(STATE_TURN_TO_PATH);
        return;
    }
    m_pOwner->SetGlobalPosition(VehiclePathLerp(m_vA, m_vB, fShare));
}

void CVehiclePathControl::OnTurnToPath(int32_t iEvent)
{
    if (iEvent == CStateMachine::STATE_EVENT_ENTER)
    {
        OrvexVector3f vPoint, vTangent;
        m_pPath->GetPointAndDirection(0.0f, &vPoint, &vTangent);
        // The vehicle stands at the start by now, so it swings on the spot to the tangent at t = 0
        // before following.
        StartTurn(vTangent);
        return;
    }
    if (iEvent != CStateMachine::STATE_EVENT_UPDATE)
        return;
    AdvanceProgress();
    if (m_fProgress > 1.0f)
    {
        m_Machine.GoToState(STATE_FOLLOW);
        return;
    }
    FaceDirection(VehiclePathNormalised(VehiclePathLerp(m_vA, m_vB, Ease(m_fProgress))));
}

void CVehiclePathControl::OnMerge(int32_t iEvent)
{
    if (iEvent == CStateMachine::STATE_EVENT_ENTER)
    {
        m_fBlend = 0.0f;
        m_vC = m_pOwner->GetGlobalDirection();
        // Progress, duration and both end points of the approach are left as they are, so the
        // straight drive goes on underneath the blend.
        const float fStart = m_fProgress;
        // A merge that would start at the end of the approach has nothing to blend.
        if (!(fStart < 1.0f))
        {
            m_Machine.GoToState(STATE_FOLLOW);
            return;
        }
        // A straight line that maps progress from fStart .. 1 to a blend of 0 .. 1. A start at
        // 0.75 gives slope 4 and intercept -3, so progress 0.875 blends by 0.5.
        m_fMergeSlope = -1.0f / (fStart - 1.0f);
        m_fMergeIntercept = -fStart * m_fMergeSlope;
        return;
    }
    if (iEvent != CStateMachine::STATE_EVENT_UPDATE)
        return;
    AdvanceProgress();
    if (m_fProgress > 1.0f)
    {
        m_Machine.GoToState(STATE_FOLLOW);
        return;
    }
    const OrvexVector3f vOnLine = VehiclePathLerp(m_vA, m_vB, Ease(m_fProgress));
    // The path clock already runs during the merge, so following continues from the t reached here
    // instead of from the start.
    if (!AdvancePathClock())
        return;
    OrvexVector3f vPoint, vTangent;
    m_pPath->GetPointAndDirection(m_fT, &vPoint, &vTangent);
    m_fBlend = m_fMergeSlope * m_fProgress + m_fMergeIntercept;
    const float fShare = Ease(m_fBlend);
    vTangent = VehiclePathNormalised(vTangent);
    FaceDirection(VehiclePathNormalised(VehiclePathLerp(m_vC, vTangent, fShare)));
    // Moves from the approach line to the moving path point; at a full share the vehicle is on the
    // path, and the change to following shows no jump.
    m_pOwner->SetGlobalPosition(VehiclePathLerp(vOnLine, vPoint, fShare));
}

void CVehiclePathControl::OnFollow(int32_t iEvent)
{
    m_bOnPath = true;
    m_fOutputSpeed = m_fGivenSpeed;
    if (iEvent != CStateMachine::STATE_EVENT_UPDATE)
        return;
    if (!AdvancePathClock())
        return;
    OrvexVector3f vPoint, vTangent;
    m_pPath->GetPointAndDirection(m_fT, &vPoint, &vTangent);
    vTangent = VehiclePathNormalised(vTangent);
    // While the path point has hardly moved in x and y, the vehicle is carried along the tangent
    // at its speed instead. The stored point is not renewed here, so small steps add up until they
    // pass the tolerance and the vehicle is set on the path again.
    if (std::fabs(m_vLastPathPoint.x - vPoint.x) < POINT_TOLERANCE &&
        std::fabs(m_vLastPathPoint.y - vPoint.y) < POINT_TOLERANCE)
    {
        m_pOwner->SetGlobalPosition(m_pOwner->GetGlobalPosition() + vTangent * (m_fOutputSpeed * m_fFrameDt));
        return;
    }
    m_vLastPathPoint = vPoint;
    m_pOwner->SetGlobalPosition(vPoint);
    FaceDirection(vTangent);
}

void CVehiclePathControl::OnWaitUnseen(int32_t iEvent)
{
    if (iEvent == CStateMachine::STATE_EVENT_ENTER)
    {
        m_fOutputSpeed = 0.0f;
        return;
    }
    if (iEvent != CStateMachine::STATE_EVENT_UPDATE)
        return;
    const int32_t eKind = m_pOwner->GetDesc().m_eObjectType;
    // Only ships and vehicles wait to be put back at the start of an open loop; other kinds finish
    // here.
    if (eKind != EOT_SHIP && eKind != EOT_VEHICLE)
    {
        m_Machine.GoToState(STATE_FINISHED);
        return;
    }
    CShapeModel* pShape = m_pOwner->GetShapeModel();
    // The jump from the end to the start is made only while the shape was not visible; an owner
    // without a shape keeps waiting.
    if (pShape && !pShape->WasVisible())
    {
        m_fT = 0.0f;
        m_fElapsed = 0.0f;
        m_Machine.GoToState(STATE_FOLLOW);
    }
}

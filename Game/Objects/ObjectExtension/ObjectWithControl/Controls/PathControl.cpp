/*
 * Walks the owner through phases held in flags: wait, turn, approach, follow, finished. The two
 * per-frame calls share them: SetOrientation ends the turn and opens the approach, while
 * SetPosition ends the approach, opens the following and sets the target point that SetOrientation
 * looks at. SetPosition therefore has to run first in a frame. Start resets the phases for a new
 * path; SetPathPosition goes straight to following. Progress along the path is the parameter t,
 * advanced by time and not measured from the owner's real place.
 */
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PathControl.h"

#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/VisMath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
constexpr float PATH_CONTROL_TWO_PI = 6.2831855f;

// Each non-zero component divided by the length; a zero vector as it is.
OrvexVector3f PathControlNormalised(const OrvexVector3f& v)
{
    const float fLength = v.Length();
    if (fLength == 0.0f)
        return v;
    return OrvexVector3f(v.x != 0.0f ? v.x / fLength : 0.0f, v.y != 0.0f ? v.y / fLength : 0.0f,
                         v.z != 0.0f ? v.z / fLength : 0.0f);
}

// The cosine of the angle between the two, clamped to [-1, 1]. With a zero vector (the owner
// stands on the start point) there is no angle to close: 1.
float PathControlCosine(const OrvexVector3f& a, const OrvexVector3f& b)
{
    const float fLengths = a.Length() * b.Length();
    if (!(fLengths > 0.0f))
        return 1.0f;
    // Rounding can push the quotient slightly past 1, where acos in SetOrientation would give no
    // number.
    return std::max(-1.0f, std::min(1.0f, a.Dot(b) / fLengths));
}
} // namespace

CPathControl::CPathControl(CEntity3D* pOwner) : m_pOwner(pOwner) {}

bool CPathControl::HasLength() const { return m_pPath->GetLength() > 0.0f; }

// Needs a path, since HasLength reads it unchecked. Length 500 at speed 50 gives 1 / (500 / 50) =
// 0.1, so t covers the path in 10 seconds.
void CPathControl::UpdateParameterSpeed()
{
    // A path without length has no parameter to cover (the division would make it infinite).
    m_fParameterSpeed = HasLength() ? 1.0f / (m_pPath->GetLength() / m_fSpeed) : 0.0f;
}

void CPathControl::Start(CPath3D* pPath, float fSpeed, float fDelay)
{
    if (fDelay > 0.0f)
    {
        m_fDelayLeft = fDelay;
        m_bWaiting = true;
    }
    else
    {
        m_bWaiting = false;
    }
    m_fSpeed = fSpeed;
    // A repeated order for the same path must not send the owner back to its start, so phase, t
    // and the finished flag stay as they are.
    if (pPath == m_pPath && pPath)
    {
        m_bStopped = !(fSpeed > 0.0f);
        UpdateParameterSpeed();
        return;
    }
    m_pPath = pPath;
    if (!m_pPath)
    {
        m_bStopped = true;
        return;
    }
    UpdateParameterSpeed();
    m_bTurning = true;
    m_bApproaching = false;
    m_bFollowing = false;
    m_bStopped = !(fSpeed > 0.0f);
    m_fT = 0.0f;
    m_bFinished = false;

    const OrvexVector3f vForward = m_pOwner->GetGlobalDirection();
    m_vStartPoint = m_pPath->GetPoint(0.0f);
    m_vApproachDirection = PathControlNormalised(m_vStartPoint - m_pOwner->GetGlobalPosition());
    // Kept as the reference for the first turning frame, where SetOrientation checks whether the
    // angle has begun to grow.
    m_fCosineToStart = PathControlCosine(m_vApproachDirection, vForward);
    const float fTurn = PATH_CONTROL_TWO_PI / 24.0f;
    // The sign of the cross product's z picks the shorter way round: forward (1, 0, 0) and start
    // direction (0, 1, 0) give z = 1, a positive turn. Straight ahead or straight behind gives 0
    // and also turns positive.
    m_fTurnRate = vForward.Cross(m_vApproachDirection).z >= 0.0f ? fTurn : -fTurn;
}

void CPathControl::StartAt(CPath3D* pPath, float fSpeed, float fDelay, float fT)
{
    // Start comes first because SetPathPosition reads the path and the parameter speed it sets.
    Start(pPath, fSpeed, fDelay);
    SetPathPosition(fT);
}

void CPathControl::SetSpeed(float fSpeed)
{
    m_fSpeed = fSpeed;
    if (m_pPath)
        UpdateParameterSpeed();
}

float CPathControl::SetPosition(float fDeltaTime)
{
    if (m_bWaiting)
    {
        // The test comes before the subtraction, so the wait ends one frame after the delay has
        // run below 0. With a delay of 0.05 and frames of 0.1 s, frame 1 leaves -0.05, frame 2
        // clears the flag but still returns 0, and SetOrientation can already turn in frame 2.
        if (m_fDelayLeft < 0.0f)
            m_bWaiting = false;
        else
            m_fDelayLeft -= fDeltaTime;
        return 0.0f;
    }
    if (m_bStopped || !m_pPath)
        return 0.0f;
    if (m_bFollowing && !m_bFinished && !HasLength())
    {
        // Nowhere to go: an open path is at its end at once, a closed one holds the owner
        // where it stands.
        if (m_pPath->IsClosed())
            return 0.0f;
        m_bFinished = true;
        m_fT = 1.0f;
        return m_fSpeed;
    }
    if (m_bFollowing && !m_bFinished)
    {
        // Read before t advances, so the owner looks at the point of the old t. The move uses the
        // heading left by the previous frame's SetOrientation.
        const OrvexVector3f vPoint = m_pPath->GetPoint(m_fT);
        m_pOwner->IncPosition(m_pOwner->GetDirection() * (m_fSpeed * fDeltaTime));
        m_vTargetPoint = vPoint;
        m_fT += fDeltaTime * m_fParameterSpeed;
        if (m_fT > 1.0f)
        {
            if (m_pPath->IsClosed())
            {
                // Keeps the overshoot, so the lap goes on without a jump: 1.02 becomes 0.02.
                m_fT -= 1.0f;
            }
            else
            {
                m_bFinished = true;
                m_fT = 1.0f;
            }
        }
        return m_fSpeed;
    }
    if (m_bApproaching)
    {
        const OrvexVector3f vNext = m_pOwner->GetGlobalPosition() + m_vApproachDirection * (m_fSpeed * fDeltaTime);
        if ((vNext - m_vStartPoint).LengthSquared() > APPROACH_END_DISTANCE_SQUARED)
        {
            m_pOwner->SetPosition(vNext);
            return m_fSpeed;
        }
        // SetOrientation of this same frame already follows and needs a point to look at. The
        // owner itself does not move in this frame.
        m_vTargetPoint = m_vStartPoint;
        m_bApproaching = false;
        m_bFollowing = true;
        return m_fSpeed;
    }
    // Reached while turning in place: the speed is reported although the owner does not move.
    return m_fSpeed;
}

void CPathControl::LookAt(const OrvexVector3f& vDirection)
{
    // Forward (1, 0, 0) gives side (0, 1, 0) and up (0, 0, 1). A vertical direction is parallel to
    // the up axis and gives a zero side, so no valid orientation comes out.
    const OrvexVector3f vSide = PathControlNormalised(OrvexVector3f(0.0f, 0.0f, 1.0f).Cross(vDirection));
    const OrvexVector3f vUp = vDirection.Cross(vSide);
    m_pOwner->SetOrientation(OrvexMatrix3x3::FromColumns(vDirection, vSide, vUp));
}

const OrvexVector3f* CPathControl::SetOrientation(float fDeltaTime)
{
    if (m_bWaiting || m_bStopped || !m_pPath)
        return &m_vAngularVelocity;
    if (m_bFollowing && !m_bFinished)
    {
        OrvexVector3f vDirection = m_vTargetPoint - m_pOwner->GetGlobalPosition();
        if (std::fabs(vDirection.x + vDirection.y + vDirection.z) < FLT_EPSILON)
        {
            vDirection = m_pOwner->GetGlobalDirection();
        }
        else
        {
            vDirection = PathControlNormalised(vDirection);
            if (std::fabs(vDirection.z) == 1.0f)
            {
                // LookAt cannot build a side axis from a vertical direction, so the owner keeps
                // its present heading.
                vDirection = m_pOwner->GetGlobalDirection();
                ORVEX_REPORT("CPathControl::SetOrientation", "CPathControl::SetOrientation - Path segment is vertical - Blame designer!\n");
            }
        }
        LookAt(vDirection);
    }
    if (m_bTurning)
    {
        const OrvexVector3f vForward = PathControlNormalised(m_pOwner->GetGlobalDirection());
        const float fCosine = PathControlCosine(m_vApproachDirection, vForward);
        // The turn ends within 1 degree of the start direction, or once the cosine falls, which
        // means the heading has swung past. With 2.5 degrees left, a frame of 0.4 s turns 6
        // degrees and ends 3.5 past; the smaller cosine stops the turn instead of letting it
        // circle on.
        if (m_fCosineToStart > fCosine || std::acos(fCosine) < PATH_CONTROL_TWO_PI * 0.0027777778f)
        {
            m_bTurning = false;
            m_bApproaching = true;
        }
        else
        {
            VisQuaternion_cl qTurn;
            // SetEuler takes degrees: a rate of 15 degrees per second over 0.1 s gives 1.5.
            qTurn.SetEuler(m_fTurnRate * fDeltaTime * 360.0f / PATH_CONTROL_TWO_PI, 0.0f, 0.0f);
            m_pOwner->Rotate(OrvexQuaternion(qTurn.x, qTurn.y, qTurn.z, qTurn.w));
            m_fCosineToStart = fCosine;
        }
    }
    return &m_vAngularVelocity;
}

void CPathControl::SetPathPosition(float fT)
{
    m_fT = fT;
    m_bWaiting = false;
    m_bStopped = false;
    m_bFollowing = true;
    m_bFinished = false;
    // The flags are set even without a path; SetPosition and SetOrientation then do nothing
    // because they test the path themselves.
    if (!m_pPath)
        return;
    m_vTargetPoint = m_pPath->GetPoint(fT);
    m_pOwner->SetGlobalPosition(m_vTargetPoint);
    const float fStep = m_fParameterSpeed * 0.05f;
    OrvexVector3f vDirection;
    if (fT + fStep > 1.0f)
        vDirection = m_pPath->GetPoint(fT + fStep) - m_vTargetPoint;
    else
        vDirection = m_vTargetPoint - m_pPath->GetPoint(fT - fStep);
    // A path of length 0 makes the step infinite and the difference not a number: no
    // direction either.
    if (!(vDirection.LengthSquared() >= FLT_EPSILON))
        vDirection = m_vTargetPoint - m_pPath->GetPoint(1.0f);
    // Still no direction: the owner stays at the new point with its old orientation.
    if (!(vDirection.LengthSquared() >= FLT_EPSILON))
        return;
    LookAt(PathControlNormalised(vDirection));
}

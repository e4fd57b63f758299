/*
 * Turns time into a place on a path for train carriages, with t running from 0 to 1 over the
 * path's length. A head integrates its own speed into t, while an attached carriage derives t anew
 * in Update from the carriage in front. The manager calls Update, SetPosition and SetOrientation
 * in that order; for a head the position uses t before the step and the orientation t after it.
 * OrientationAt needs a path, which its callers check first.
 */
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/TrainPathControl.h"

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/TrainControlManager.h"
#include "Game/Objects/Vehicles/Trains/TrainCarriege.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"

CTrainPathControl::CTrainPathControl(CTrainCarriege* pOwner) : m_pOwner(pOwner) {}

float CTrainPathControl::ParameterSpeedOf(float fLength, float fSpeed)
{
    if (!(fLength > 0.0f))
        return 0.0f;
    // A path of 100 at speed 20 takes 5 s, giving 0.2 per second; speed 0 makes the duration
    // infinite and the result 0.
    return 1.0f / (fLength / fSpeed);
}

void CTrainPathControl::Init(CPath3D* pPath, float fSpeed)
{
    m_fSpeed = fSpeed;
    m_pPath = pPath && pPath->GetLength() > 0.0f ? pPath : nullptr;
    m_fParameterSpeed = m_pPath ? ParameterSpeedOf(m_pPath->GetLength(), fSpeed) : 0.0f;
    m_fT = 0.0f;
    m_bFinished = false;
}

float CTrainPathControl::SetPosition(float fDeltaTime)
{
    if (!m_pPath)
        return m_fSpeed;
    m_pOwner->SetPosition(m_pPath->GetPoint(m_fT));
    if (m_fDeceleration < 0.0f)
    {
        // The deceleration is negative, so adding it slows the head: at -2 a frame of 0.5 s takes
        // 20 down to 19.
        m_fSpeed += m_fDeceleration * fDeltaTime;
        if (m_fSpeed < BRAKE_STOP_SPEED)
        {
            m_fSpeed = 0.0f;
            m_fParameterSpeed = 0.0f;
            m_bFinished = true;
            return 0.0f;
        }
        m_fParameterSpeed = ParameterSpeedOf(m_pPath->GetLength(), m_fSpeed);
    }
    // Without forward speed t cannot reach the end, so the control counts as finished at once.
    if (m_fParameterSpeed > 0.0f)
        m_fT += m_fParameterSpeed * fDeltaTime;
    else
        m_bFinished = true;
    if (m_fT > 1.0f)
    {
        if (m_pPath->IsClosed())
        {
            // The overshoot is kept: 1.03 goes on at 0.03, so the head loses no distance at the
            // seam.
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

bool CTrainPathControl::OrientationAt(float fT, OrvexMatrix3x3& mOrientation) const
{
    OrvexVector3f vPoint, vTangent;
    m_pPath->GetPointAndDirection(fT, &vPoint, &vTangent);
    const float fLength = vTangent.Length();
    if (!(fLength > 0.0f))
        return false;
    const OrvexVector3f vForward(vTangent.x / fLength, vTangent.y / fLength, vTangent.z / fLength);
    // A vertical tangent gives a zero vector here, hence the length test before the division. A
    // tangent of (1, 0, 0) gives side (0, 1, 0) and up (0, 0, 1).
    const OrvexVector3f vAcross = OrvexVector3f(0.0f, 0.0f, 1.0f).Cross(vForward);
    const float fAcross = vAcross.Length();
    if (!(fAcross > 0.0f))
        return false;
    const OrvexVector3f vSide(vAcross.x / fAcross, vAcross.y / fAcross, vAcross.z / fAcross);
    mOrientation = OrvexMatrix3x3::FromColumns(vForward, vSide, vForward.Cross(vSide));
    return true;
}

const OrvexVector3f* CTrainPathControl::SetOrientation(float /*fDeltaTime*/)
{
    if (!m_pPath || m_bFinished)
        return &m_vAngularVelocity;
    OrvexMatrix3x3 mOrientation;
    if (OrientationAt(m_fT, mOrientation))
        m_pOwner->SetGlobalOrientation(mOrientation);
    return &m_vAngularVelocity;
}

void CTrainAttachedPathControl::Update(float /*fDeltaTime*/)
{
    if (!m_pPath)
        return;
    // Saved before t is overwritten, as both the wrap below and SetOrientation compare against it;
    // a carriage still short of the start counts as 0.
    m_fPreviousT = m_fT < 0.0f ? 0.0f : m_fT;
    const CTrainCarriege* pFront = m_pOwner->GetCarriageInFront();
    const CTrainControlManager* pFrontManager = pFront ? pFront->GetTrainControlManager() : nullptr;
    if (!pFrontManager)
        return;
    m_fT = pFrontManager->GetPathPosition();
    // Half of both lengths as a share of the path: lengths 20 and 10 on a path of 300 give 0.05,
    // so a front at 0.42 puts this carriage at 0.37.
    m_fT -= (m_pOwner->GetCarriageLength() + pFront->GetCarriageLength()) * 0.5f / m_pPath->GetLength();
    // On a closed path the carriage in front has gone round past the start: this carriage's
    // place is still behind it at the end of the path (only a carriage that is on the path
    // already; one that has not yet reached it keeps waiting).
    if (m_fT < 0.0f && m_fPreviousT > 0.0f && m_pPath->IsClosed())
        m_fT += 1.0f;
}

float CTrainAttachedPathControl::SetPosition(float /*fDeltaTime*/)
{
    if (!m_pPath || !(m_fT > 0.0f))
        return 0.0f;
    m_pOwner->SetPosition(m_pPath->GetPoint(m_fT));
    if (m_fT > 1.0f)
    {
        if (m_pPath->IsClosed())
        {
            m_fT -= 1.0f;
        }
        else
        {
            m_bFinished = true;
            m_fT = 1.0f;
        }
    }
    return 0.0f;
}

const OrvexVector3f* CTrainAttachedPathControl::SetOrientation(float /*fDeltaTime*/)
{
    // Only a growing t turns the carriage, so a waiting or halted one stays as it is; the frame in
    // which t wraps from 0.99 to 0.01 keeps the old orientation too.
    if (!m_pPath || m_bFinished || !(m_fT > m_fPreviousT))
        return &m_vAngularVelocity;
    OrvexMatrix3x3 mOrientation;
    if (OrientationAt(m_fT, mOrientation))
        m_pOwner->SetOrientation(mOrientation);
    return &m_vAngularVelocity;
}

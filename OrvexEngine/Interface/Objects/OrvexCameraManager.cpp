#include "OrvexEngine/Interface/Objects/OrvexCameraManager.h"

#include "OrvexEngine/Implementation/Objects/CameraImpl.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"

#include <algorithm>
#include <cmath>

namespace
{
// The table holds a manager's handful of views.
const int kCameraBuckets = 11;
const int kSwitchEventCapacity = 5;
// A drifting start field of view must stay a valid angle.
const float kMaxFieldOfView = 3.1415927f;
// Mirrors are rendered for a few frames after a cut so that the new view does not show stale
// reflections.
const int kMirrorFramesAfterSwitch = 5;

// The rotation axis of a unit quaternion, or the zero axis for no rotation.
OrvexVector3f RotationAxis(const OrvexQuaternion& q)
{
    const float fSinSquared = 1.0f - q.w * q.w;
    if (fSinSquared <= 0.0f)
        return OrvexVector3f(0.0f, 0.0f, 0.0f);
    const float fInvSin = 1.0f / std::sqrt(fSinSquared);
    return OrvexVector3f(q.x * fInvSin, q.y * fInvSin, q.z * fInvSin);
}

OrvexVector2f Add(const OrvexVector2f& a, const OrvexVector2f& b)
{
    return OrvexVector2f(a.x + b.x, a.y + b.y);
}

OrvexVector2f Sub(const OrvexVector2f& a, const OrvexVector2f& b)
{
    return OrvexVector2f(a.x - b.x, a.y - b.y);
}
} // namespace

COrvexCameraManager::COrvexCameraManager() : m_SwitchEvent(kSwitchEventCapacity), m_Cameras(kCameraBuckets)
{
}

COrvexCameraManager::~COrvexCameraManager() = default;

float COrvexCameraManager::Ease(int32_t iEaseMode, float fX)
{
    if (iEaseMode == EASE_OUT)
    {
        const float fD = fX - 1.0f;
        return 1.0f - fD * fD * fD * fD;
    }
    if (fX < 0.5f)
        return 2.0f * fX * fX;
    const float fD = fX - 1.0f;
    return 1.0f - 2.0f * fD * fD;
}

void COrvexCameraManager::AddCamera(CCamera* pCamera, const OrvexString& sName)
{
    m_Cameras.Insert(pCamera, CStringHashtableKey(sName));
}

CCamera* COrvexCameraManager::GetCamera(const OrvexString& sName) const
{
    return m_Cameras.FindByView(CStringHashtableKeyView(sName));
}

void COrvexCameraManager::SwitchToCamera(CCamera* pCamera, float fBlendTime, bool bKeepMomentum)
{
    const bool bCut = IsSwitching();
    if (bCut)
        OnSwitchFinished();
    // Until the first Update has shown a target there is nothing to blend from.
    if (!m_bBlendingEnabled)
        fBlendTime = 0.0f;

    m_pPrevious = m_pTarget;
    m_bKeepMomentum = bKeepMomentum;
    m_bFollowPrevious = m_pPrevious && !bCut;
    m_pTarget = pCamera;
    m_fBlendTime = fBlendTime;
    m_fElapsed = 0.0f;
    m_fFactor = 0.0f;

    m_vStartPosition = GetGlobalPosition();
    m_qStartOrientation = GetGlobalOrientation();
    m_vStartFieldOfView = GetFieldOfView();

    m_vMomentumVelocity = m_vMeasuredVelocity;
    m_qMomentumRotation = m_qMeasuredRotation;
    m_qMomentumRotation.Normalize();
    m_vMomentumFieldOfViewRate = m_vMeasuredFieldOfViewRate;

    const SSwitchCameraEventInfo info = {pCamera, fBlendTime};
    m_SwitchEvent.Fire(info);
    CCameraImpl::ShowMirrorsForFrames(kMirrorFramesAfterSwitch);
}

void COrvexCameraManager::Update(float fDt)
{
    if (!m_pTarget)
        return;
    const OrvexVector3f vPositionBefore = GetGlobalPosition();
    const OrvexVector2f vFieldOfViewBefore = GetFieldOfView();

    if (m_fBlendTime <= 0.0f)
    {
        // No blend: show the target as it is.
        SetPosition(m_pTarget->GetGlobalPosition());
        SetOrientation(m_pTarget->GetGlobalOrientation());
        SetFieldOfView(m_pTarget->GetFieldOfView());
        Measure(fDt, vPositionBefore, vFieldOfViewBefore);
        return;
    }

    m_fElapsed += fDt;
    if (m_fElapsed > m_fBlendTime)
    {
        m_fElapsed = m_fBlendTime;
        m_fBlendTime = 0.0f;
        m_fFactor = 1.0f;
        OnSwitchFinished();
    }
    else
    {
        m_fFactor = Ease(m_iEaseMode, m_fElapsed / m_fBlendTime);
    }
    // A derived manager's hook may have switched to no camera: nothing left to blend to.
    if (!m_pTarget)
        return;

    if (!m_bKeepMomentum)
    {
        if (m_bFollowPrevious && m_pPrevious)
        {
            m_vStartFieldOfView = m_pPrevious->GetFieldOfView();
            m_qStartOrientation = m_pPrevious->GetGlobalOrientation();
            m_vStartPosition = m_pPrevious->GetGlobalPosition();
        }
    }
    else
    {
        DriftStartValues(fDt);
    }

    // Blend towards the target's current values.
    const OrvexVector2f vTargetFieldOfView = m_pTarget->GetFieldOfView();
    SetFieldOfView(Add(m_vStartFieldOfView, Sub(vTargetFieldOfView, m_vStartFieldOfView) * m_fFactor));
    OrvexQuaternion qOrientation;
    qOrientation.Slerp(m_qStartOrientation, m_pTarget->GetGlobalOrientation(), m_fFactor);
    SetOrientation(qOrientation);
    const OrvexVector3f vTargetPosition = m_pTarget->GetGlobalPosition();
    SetPosition(m_vStartPosition + (vTargetPosition - m_vStartPosition) * m_fFactor);

    Measure(fDt, vPositionBefore, vFieldOfViewBefore);
}

void COrvexCameraManager::DriftStartValues(float fDt)
{
    const float fK = 1.0f - m_fFactor;

    const OrvexVector2f vFieldOfView = Add(m_vStartFieldOfView, m_vMomentumFieldOfViewRate * (fK * fDt));
    const bool bValid = vFieldOfView.x >= 0.0f && vFieldOfView.x <= kMaxFieldOfView && vFieldOfView.y >= 0.0f &&
                        vFieldOfView.y <= kMaxFieldOfView;
    if (bValid)
        m_vStartFieldOfView = vFieldOfView;

    // The turn rate fades towards none as the blend advances.
    const float fC = std::min(std::max(m_fFactor, 0.0f), 1.0f);
    OrvexQuaternion qRate;
    qRate.Slerp(m_qMomentumRotation, OrvexQuaternion(), fC);
    const float fTheta = qRate.GetAngle();
    const OrvexVector3f vAxis = RotationAxis(qRate);
    const float fHalf = fTheta * fDt * 0.5f;
    const float fSin = std::sin(fHalf);
    OrvexQuaternion qStep(vAxis.x * fSin, vAxis.y * fSin, vAxis.z * fSin, std::cos(fHalf));
    qStep.Normalize();
    m_qStartOrientation = m_qStartOrientation * qStep;

    m_vStartPosition += qStep.GetRotationMatrix() * (m_vMomentumVelocity * (fK * fDt));
}

void COrvexCameraManager::Measure(float fDt, const OrvexVector3f& vPositionBefore, const OrvexVector2f& vFieldOfViewBefore)
{
    if (!m_bBlendingEnabled)
        m_bBlendingEnabled = true;

    const OrvexQuaternion qOrientation = GetGlobalOrientation();
    // A frame without time has no rates: the last measured ones are kept.
    if (fDt > 0.0f)
    {
        const float fInvDt = 1.0f / fDt;
        m_vMeasuredVelocity = (GetGlobalPosition() - vPositionBefore) * fInvDt;
        m_vMeasuredFieldOfViewRate = Sub(GetFieldOfView(), vFieldOfViewBefore) * fInvDt;

        OrvexQuaternion qLastInverse = m_qLastOrientation;
        qLastInverse.Conjugate();
        OrvexQuaternion qDelta = qLastInverse * qOrientation;
        // q and -q are the same turn; the one with w >= 0 is the shorter arc. Orientations read
        // back from matrices change sign past 120 degrees, which would otherwise measure a
        // small turn as nearly a full one.
        if (qDelta.w < 0.0f)
            qDelta = OrvexQuaternion(-qDelta.x, -qDelta.y, -qDelta.z, -qDelta.w);
        const float fTheta = qDelta.GetAngle();
        const OrvexVector3f vAxis = RotationAxis(qDelta);
        const float fHalf = fTheta * fInvDt * 0.5f;
        const float fSin = std::sin(fHalf);
        m_qMeasuredRotation = OrvexQuaternion(vAxis.x * fSin, vAxis.y * fSin, vAxis.z * fSin, std::cos(fHalf));
    }
    m_qLastOrientation = qOrientation;
}

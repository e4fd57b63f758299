/*
 * Carries a plane along a path by a progress that runs from 0 to 1. SetPath turns the speed into a
 * rate of progress, SetPosition advances the progress and puts the plane on the matching point,
 * and SetOrientation reads that progress to aim the nose at a point further on and bank into the
 * turn. At the path's end SetPosition stops the AI pilot's enforced path and, unless the plane is
 * destroyed, hands over to the control of the plane's state.
 */
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/FollowPathControl.h"

#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
constexpr float FOLLOW_PATH_HALF_PI = 1.57079633f;

// The cosine of the angle between two vectors, within -1..1 (0 for a zero vector).
float PathCosine(const OrvexVector3f& a, const OrvexVector3f& b)
{
    const float fLengths = a.Length() * b.Length();
    if (fLengths == 0.0f)
        return 0.0f;
    // Rounding can take the quotient slightly past 1, and std::acos in SetOrientation would then
    // return NaN.
    return std::min(1.0f, std::max(-1.0f, a.Dot(b) / fLengths));
}

// v divided by its length; a zero vector as it is.
OrvexVector3f PathUnit(const OrvexVector3f& v)
{
    const float fLength = v.Length();
    return fLength == 0.0f ? v : v * (1.0f / fLength);
}

// v turned about the unit axis by the angle (radians).
OrvexVector3f PathRotate(const OrvexVector3f& v, const OrvexVector3f& vAxis, float fAngle)
{
    const float c = std::cos(fAngle);
    const float s = std::sin(fAngle);
    return v * c + vAxis.Cross(v) * s + vAxis * (vAxis.Dot(v) * (1.0f - c));
}
} // namespace

void CFollowPathControl::Activate()
{
    if (m_pPlane->GetParent())
        m_pPlane->SetLandingPlace(nullptr);
}

void CFollowPathControl::SetPath(CPath3D* pPath, float fSpeed)
{
    if (!pPath)
    {
        // Speed and progress stay as they are, but giving the same path again now counts as a new
        // one and starts it from 0.
        m_pPath = nullptr;
        return;
    }
    if (pPath != m_pPath || m_fProgress >= 1.0f)
    {
        m_pPath = pPath;
        m_fProgress = 0.0f;
    }
    m_fSpeed = fSpeed;
    m_fLength = pPath->GetLength();
    // The rate is in shares of the path per second: speed 50 on a length of 200 gives 0.25, four
    // seconds in all.
    m_fRate = m_fLength > MIN_LENGTH ? fSpeed / m_fLength : 0.0f;
}

float CFollowPathControl::SetPosition(float fDeltaTime)
{
    if (!m_pPath)
    {
        ORVEX_REPORT("CFollowPathControl::SetPosition", "Path is NULL");
        return m_fSpeed;
    }
    // A path without length is over at its end point.
    m_fProgress = m_fLength > MIN_LENGTH ? m_fProgress + m_fRate * fDeltaTime : 1.0f;
    // The last step can carry the progress past 1, so the point is held at the path's end.
    m_pPlane->SetPosition(m_pPath->GetPoint(std::min(m_fProgress, 1.0f)));
    if (m_fProgress >= 1.0f)
    {
        if (CPlaneControllerManager* pControllers = m_pPlane->GetControllerManager())
            if (CAIPlaneController* pPilot = pControllers->GetAIPilot())
                pPilot->StopEnforcedPath();
        if (!m_pPlane->IsDestroyed())
        {
            m_pPlane->DetectLandingPlace();
            if (CPlaneControlManager* pControls = m_pPlane->GetControlManager())
                pControls->ChangeControl(PCS_PLANE_STATE, 0.0f, PlaneBlendLinear);
        }
    }
    return m_fSpeed;
}

const OrvexVector3f* CFollowPathControl::SetOrientation(float fDeltaTime)
{
    if (fDeltaTime == 0.0f || m_fProgress >= 1.0f || !m_pPath)
        return &m_vRates;
    const OrvexVector3f vForward = m_pPlane->GetDirection();
    const OrvexVector3f vLeft = m_pPlane->GetSideDirection();
    const OrvexVector3f vUp = m_pPlane->GetUpDirection();
    // Ten units ahead along the path.
    OrvexVector3f d = m_pPath->GetPoint(m_fProgress + LOOK_AHEAD / m_fLength) - m_pPlane->GetGlobalPosition();
    d.w = 0.0f;
    if (std::fabs(d.x + d.y + d.z) < FLT_EPSILON)
        d = m_pPlane->GetGlobalDirection();
    else
    {
        d = PathUnit(d);
        // A vertical direction has no cross product with the world's up, which vSide below needs.
        if (std::fabs(d.z) == 1.0f)
            d = m_pPlane->GetGlobalDirection();
    }
    const float cl = -PathCosine(vLeft, d);
    const float cu = -PathCosine(vUp, d);
    const float fUpLength = vUp.Length();
    const float r = fUpLength != 0.0f ? vUp.z / fUpLength * cl : 0.0f;
    // The sign gives the side of the turn: nose (1,0,0) and target (0,1,0) have a cross z of -1,
    // so a is minus a quarter turn.
    const float fSign = d.Cross(vForward).z > 0.0f ? 1.0f : -1.0f;
    const float a = fSign * std::acos(PathCosine(vForward, d));
    // Bank into the turn, eased.
    const float Y = (1.0f - std::fabs(cu)) * a * m_fSpeed * m_fSpeed * BANK_FACTOR;
    // k is the new value's share in the easing; the result stays between old and new only while k
    // is at most 1.
    const float k = BANK_RESPONSE * fDeltaTime;
    const float fYSign = Y > 0.0f ? 1.0f : (Y < 0.0f ? -1.0f : 0.0f);
    m_fBank = fYSign * std::min(std::fabs(Y), FOLLOW_PATH_HALF_PI) * k + m_fPreviousBank * (1.0f - k);
    const OrvexVector3f vSide = PathUnit(d.Cross(OrvexVector3f(0.0f, 0.0f, 1.0f)));
    const OrvexVector3f vNewUp = PathUnit(PathRotate(vSide.Cross(d), d, m_fBank));
    m_pPlane->SetOrientation(d, vNewUp);
    // cl, cu and r were measured on the axes read before the plane was turned above.
    m_fSmoothedYaw = (1.0f - k) * m_fSmoothedYaw + k * cl;
    m_fSmoothedPitch = (1.0f - k) * m_fSmoothedPitch + k * cu;
    m_fSmoothedRoll = (1.0f - k) * m_fSmoothedRoll + k * r;
    m_vRates = OrvexVector3f(m_fSmoothedYaw, m_fSmoothedPitch, m_fSmoothedRoll);
    m_fPreviousBank = m_fBank;
    return &m_vRates;
}

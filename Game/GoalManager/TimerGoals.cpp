/*
 * Counts timers down and tests where an object is against clouds, a player's view, a path or a
 * box. Each position goal fetches its object first and finishes without firing when it is gone;
 * the in-or-out goals then compare one yes-or-no answer with m_bEntering, so the same code serves
 * both directions. The timer and the box goal depend on what earlier checks left behind. The
 * cloud, view and path goals judge only the present moment, so they can fire at their first check.
 */
#include "Game/GoalManager/TimerGoals.h"

#include "Game/Objects/Collisional/VNAABox.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/GroundVehicleControlManager.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/FollowPathControl.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Objects/Vehicles/Ships/ShipControlManager.h"
#include "Game/World/Clouds/CloudsSystem.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Objects/Camera.h"

#include <cmath>

// Timer

void CTimerGoal::Check(float fDt)
{
    // The expiry is tested before the countdown, and the check that fires takes no time off. With
    // a period of 1 and frames of 0.5 the remaining time goes 0.5, 0, -0.5, and the fourth check
    // fires.
    if (m_fRemaining < 0.0f)
    {
        SetState(true);
        ++m_iExpiries;
        // A count of 3 leaves 2, 1 and 0 after its expiries, so the third is the last. An endless
        // timer goes below 0 here, which is why m_bEndless is kept apart.
        --m_iRepeat;
        if (m_bEndless || m_iRepeat > 0)
        {
            // Keeps the goal from being deleted after this call-back. The period then starts
            // afresh, and any time overrun is dropped.
            SetFinished(false);
            m_fRemaining = m_fPeriod;
        }
        return;
    }
    // A repeating timer still carries the state of its last expiry; left set, it would be called
    // back again every frame.
    if (GetState())
        SetState(false);
    m_fRemaining -= fDt;
}

std::string CTimerGoal::DescribeCallBack() const
{
    if (m_bEndless)
        return std::to_string(m_iExpiries);
    // Uses the count as given, because m_iRepeat has been counted down by now: the second of three
    // expiries reads "2 of 3".
    if (m_iRepeatGiven > 1)
        return std::to_string(m_iExpiries) + " of " + std::to_string(m_iRepeatGiven);
    return std::string();
}

// Clouds

CGoalIObjectEnterLeaveCloud::CGoalIObjectEnterLeaveCloud(bool bEntering, CCloudsSystem* pClouds,
                                                         CInteractiveObject* pObject, int32_t iLayer)
    : m_bEntering(bEntering), m_pClouds(pClouds), m_Object(pObject), m_iLayer(iLayer)
{
}

bool CGoalIObjectEnterLeaveCloud::HasLayer(const CCloudsSystem* pClouds, int32_t iLayer)
{
    return pClouds && iLayer >= 0 && iLayer < pClouds->GetLayerCount();
}

bool CGoalIObjectEnterLeaveCloud::IsInCloud(const OrvexAabb3d& box)
{
    // The layer is checked first so that the cloud system is never asked about an index it does
    // not have. The answer is then false, which a leave goal takes as being out of the cloud.
    return HasLayer(m_pClouds, m_iLayer) && m_pClouds->IsInCloud(box, m_iLayer);
}

void CGoalIObjectEnterLeaveCloud::Check(float)
{
    const CInteractiveObject* pObject = m_Object.Get();
    if (!pObject)
    {
        SetFinished(true);
        return;
    }
    const OrvexVector3f& vPosition = pObject->GetPosition();
    const OrvexVector3f vHalf(HALF_SIZE, HALF_SIZE, HALF_SIZE);
    m_vBoxMin = vPosition - vHalf;
    m_vBoxMax = vPosition + vHalf;
    if (IsInCloud(OrvexAabb3d(m_vBoxMin, m_vBoxMax)) == m_bEntering)
        SetState(true);
}

// View

namespace
{
// Half of a view angle, kept below a right angle so that the side planes stay a frustum's.
float HalfViewAngle(float fAngle)
{
    // Just under pi / 2, where the cosine in the side planes would reach 0. An angle of 1.2 gives
    // 0.6, while 4.0 gives 2.0 and is cut to this limit.
    constexpr float MAX_HALF = 1.5707f;
    const float fHalf = std::fabs(fAngle) * 0.5f;
    return fHalf < MAX_HALF ? fHalf : MAX_HALF;
}

// The plane through the point with the outward normal n: n . p + d = 0.
void AddPlaneThrough(OrvexFrustum& frustum, const OrvexVector3f& n, const OrvexVector3f& vPoint)
{
    frustum.AddPlane(n.x, n.y, n.z, -n.Dot(vPoint));
}
} // namespace

// Builds six planes with outward normals and rejects the sphere once it lies wholly beyond one of
// them. The view's axes must be perpendicular and of unit length, or the plane values are not
// distances that can be compared with fRadius. For a horizontal field of 1.0 and a scale of 1 the
// half angle is 0.385: at 10 ahead the edge is about 4.05 to the side, and a sphere of radius 1
// still counts up to about 5.13.
bool CEnterLeaveFrustumGoal::IsInView(const SGoalView& view, float fFovScale, float fDistance,
                                      const OrvexVector3f& vCentre, float fRadius)
{
    const float fHalfX = HalfViewAngle(view.m_vFieldOfView.x * HORIZONTAL_SHARE * fFovScale);
    const float fHalfY = HalfViewAngle(view.m_vFieldOfView.y * VERTICAL_SHARE * fFovScale);
    const OrvexVector3f& f = view.m_vForward;
    const OrvexVector3f& s = view.m_vSide;
    const OrvexVector3f& u = view.m_vUp;
    OrvexFrustum frustum;
    AddPlaneThrough(frustum, -f, view.m_vPosition);                                        // near, at 0
    AddPlaneThrough(frustum, f, view.m_vPosition + f * fDistance);                         // far
    AddPlaneThrough(frustum, s * std::cos(fHalfX) - f * std::sin(fHalfX), view.m_vPosition);    // one side
    AddPlaneThrough(frustum, -s * std::cos(fHalfX) - f * std::sin(fHalfX), view.m_vPosition);   // the other
    AddPlaneThrough(frustum, u * std::cos(fHalfY) - f * std::sin(fHalfY), view.m_vPosition);    // top
    AddPlaneThrough(frustum, -u * std::cos(fHalfY) - f * std::sin(fHalfY), view.m_vPosition);   // bottom
    for (uint32_t i = 0; i < frustum.m_uPlaneCount; ++i)
    {
        const OrvexFrustum::SPlane& plane = frustum.m_Planes[i];
        if (plane.a * vCentre.x + plane.b * vCentre.y + plane.c * vCentre.z + plane.d - fRadius > 0.0f)
            return false;
    }
    return true;
}

bool CEnterLeaveFrustumGoal::GetPlayerView(int32_t iPlayer, SGoalView& view) const
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr;
    // Screen 0 is the whole window and player n has screen n + 1, so player 1 needs at least three
    // viewports. The lower bound keeps the index from going negative.
    if (!pRender || iPlayer < -1 || pRender->GetScreenViewportCount() <= iPlayer + 1)
        return false;
    const SScreenViewport* pScreen = pRender->GetScreenViewport(iPlayer + 1);
    const CCamera* pCamera = pScreen ? pScreen->m_pCamera.Get() : nullptr;
    if (!pCamera)
        return false;
    view.m_vPosition = pCamera->GetGlobalPosition();
    view.m_vForward = pCamera->GetGlobalDirection();
    view.m_vSide = pCamera->GetGlobalSideDirection();
    view.m_vUp = pCamera->GetGlobalUpDirection();
    view.m_vFieldOfView = pCamera->GetFieldOfView();
    return true;
}

bool CEnterLeaveFrustumGoal::PlayerSees(int32_t iPlayer, const OrvexVector3f& vCentre) const
{
    SGoalView view;
    // The order matters: the view is filled in only when GetPlayerView succeeds. A missing view
    // counts as not seeing, which satisfies a leave goal.
    return iPlayer >= -1 && GetPlayerView(iPlayer, view) && IsInView(view, m_fFovScale, m_fDistance, vCentre, SPHERE_RADIUS);
}

void CEnterLeaveFrustumGoal::Check(float)
{
    const CInteractiveObject* pObject = m_Object.Get();
    if (!pObject)
    {
        SetFinished(true);
        return;
    }
    const OrvexVector3f& vCentre = pObject->GetGlobalPosition();
    if (m_iPlayer <= 1)
    {
        if (PlayerSees(m_iPlayer, vCentre) == m_bEntering)
            SetState(true);
        return;
    }
    const bool bFirst = PlayerSees(0, vCentre);
    const bool bSecond = PlayerSees(1, vCentre);
    // When just one of the two players sees the object, neither an enter nor a leave goal fires.
    if (bFirst == m_bEntering && bSecond == m_bEntering)
        SetState(true);
}

// Path

bool CPathProgressGoal::GetObjectPath(CInteractiveObject& object, CPath3D*& pPath, float& fPosition)
{
    // Preset so that a failed cast or a missing control manager needs no handling of its own: the
    // null path makes the answer false.
    pPath = nullptr;
    fPosition = -1.0f;
    switch (object.GetDesc().m_eObjectType)
    {
    case EOT_VEHICLE:
        if (CBaseGroundVehicle* pVehicle = dynamic_cast<CBaseGroundVehicle*>(&object))
            if (const CGroundVehicleControlManager* pControls = pVehicle->GetGroundControlManager())
            {
                pPath = pControls->GetPath();
                fPosition = pControls->GetPathPosition();
            }
        break;
    case EOT_SHIP:
        if (CBaseShip* pShip = dynamic_cast<CBaseShip*>(&object))
            if (const CShipControlManager* pControls = pShip->GetShipControlManager())
            {
                pPath = pControls->GetPath();
                fPosition = pControls->GetPathPosition();
            }
        break;
    case EOT_PLANE:
        if (CBasePlane* pPlane = dynamic_cast<CBasePlane*>(&object))
            if (const CPlaneControlManager* pControls = pPlane->GetControlManager())
                if (const CFollowPathControl* pFollow = pControls->GetFollowPathControl())
                {
                    pPath = pFollow->GetPath();
                    fPosition = pFollow->GetProgress();
                }
        break;
    default:
        break;
    }
    return pPath != nullptr;
}

void CPathProgressGoal::Check(float)
{
    CInteractiveObject* pObject = m_Object.Get();
    if (!pObject || !m_pPath)
    {
        SetFinished(true);
        return;
    }
    CPath3D* pPath = nullptr;
    float fPosition = -1.0f;
    // The path is compared by address, so progress on another path does not count. Using "at or
    // beyond" catches an object that skips past the mark between two checks.
    if (GetObjectPath(*pObject, pPath, fPosition) && pPath == m_pPath && fPosition >= m_fProgress)
        SetState(true);
}

// Box

CAABoxGoal::CAABoxGoal(CInteractiveObject* pObject, CVNAABox* pBox, bool bEntering)
    : m_Object(pObject), m_pBox(pBox), m_bEntering(bEntering)
{
    // Without this first sample an object that starts inside would seem to have just entered at
    // the first check.
    if (pObject && pBox)
        m_bWasInside = pBox->IsPointInside(pObject->GetGlobalPosition());
}

void CAABoxGoal::Check(float)
{
    const CInteractiveObject* pObject = m_Object.Get();
    if (!pObject || !m_pBox)
    {
        SetFinished(true);
        return;
    }
    const bool bInside = m_pBox->IsPointInside(pObject->GetGlobalPosition());
    // Fires on a change only. For an enter goal made with the object inside, the checks inside,
    // outside, inside fire at the third.
    if (bInside == m_bEntering && bInside != m_bWasInside)
        SetState(true);
    // Must follow the test, which needs the previous check's answer.
    m_bWasInside = bInside;
}

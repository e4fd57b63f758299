/*
 * Finds what a straight shot meets: planes, ships, other listed objects, terrain, static meshes
 * and water. TestSegment resets the result, runs the kinds its mask names and the world last, and
 * turns distances into times. The object tests share that one result, and the squared distance of
 * the target it holds lets later tests skip what lies farther. TestBulletBatch traces only the two
 * end rays of a burst and spreads their results over the rest, while TestSphere checks one given
 * target. Four kinds of object are tested from a flat copy of the scene's lists, whose entries
 * OnObjectChanged marks for a new reading.
 */
#include "Game/Objects/Weapons/HitTestManager.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Weapons/WeaponOwner.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/World/Physics/PhysXCollisionalObject.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "Platform/Vision/Scene/VisFrustum.h"
#include "Platform/Win32/Rand.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// The static meshes' collision group in the physics scene.
constexpr uint32_t kHitTestStaticMeshGroup = 0x8;
constexpr float kHitTestRadiansToDegrees = 360.0f / (2.0f * 3.14159265358979f);

CHitTestManager* g_pHitTestManagerInstance = nullptr;

// The mission's physics scene and the render manager's first player view.
class CHitTestDefaultWorld : public IHitTestWorld
{
public:
    // Each surface is tried over the full length and replaces the best so far only when strictly
    // nearer, so terrain keeps a tie with water. With no hit the distance is FLT_MAX and the point
    // is left untouched.
    bool TraceRay(const OrvexVector3f& vOrigin, const OrvexVector3f& vDirection, float fLength, bool bTerrain,
                  bool bStaticMeshes, bool bWater, SHitTestWorldHit& result) override
    {
        OrvexVector3f vNormal;
        OrvexVector3f vPoint;
        float fDistance = 0.0f;
        bool bHit = false;
        float fBest = FLT_MAX;
        if (bTerrain && RaycastTerrain(vOrigin, vDirection, fLength, vNormal, vPoint, fDistance) && fDistance < fBest)
        {
            fBest = fDistance;
            result.m_vPoint = vPoint;
            bHit = true;
        }
        if (bStaticMeshes &&
            PhysXRaycastClosest(vOrigin, vDirection, false, kHitTestStaticMeshGroup, fLength, vNormal, vPoint, fDistance) &&
            fDistance < fBest)
        {
            fBest = fDistance;
            result.m_vPoint = vPoint;
            bHit = true;
        }
        result.m_bWater = false;
        if (bWater && RaycastWater(vOrigin, vDirection, fLength, vNormal, vPoint, fDistance) && fDistance < fBest)
        {
            fBest = fDistance;
            result.m_vPoint = vPoint;
            result.m_bWater = true;
            bHit = true;
        }
        result.m_fDistance = fBest;
        return bHit;
    }

    bool TraceObjects(const OrvexVector3f& vOrigin, const OrvexVector3f& vDirection, float fLength, uint32_t uGroups,
                      float& fDistance) override
    {
        OrvexVector3f vNormal;
        OrvexVector3f vPoint;
        return PhysXRaycastClosest(vOrigin, vDirection, false, uGroups, fLength, vNormal, vPoint, fDistance);
    }

    bool GetFirstPlayerView(OrvexVector3f& vPosition, OrvexMatrix3x3& mRotation, float& fFovX, float& fFovY) override
    {
        COrvexEngine* pEngine = GetOrvexEngine();
        CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr;
        const SScreenViewport* pViewport = pRender ? pRender->GetScreenViewport(1) : nullptr;
        const CCamera* pCamera = pViewport ? pViewport->m_pCamera.Get() : nullptr;
        if (!pCamera)
            return false;
        vPosition = pCamera->GetGlobalPosition();
        mRotation = pCamera->GetGlobalOrientationMatrix();
        fFovX = pCamera->GetFieldOfView().x;
        fFovY = pCamera->GetFieldOfView().y;
        return true;
    }
};

CHitTestDefaultWorld g_HitTestDefaultWorld;

// (L + R)^2 > |C - O|^2
bool HitTestReaches(const OrvexVector3f& vCentre, float fRadius, const SHitTestRay& ray, float fLength)
{
    // Checks the shot's length, whatever its direction: with L 100 and R 5 a centre at 104 passes
    // (11025 > 10816), one at 106 does not (11025 < 11236).
    const float fReach = fLength + fRadius;
    return fReach * fReach > (vCentre - ray.m_vOrigin).LengthSquared();
}

// The line through O along d passes within R of C.
bool HitTestLineWithinSphere(const OrvexVector3f& vCentre, float fRadius, const SHitTestRay& ray)
{
    // d must have length 1. The squared distance of C from the line is |O - C|^2 less the squared
    // part along d: for O - C = (-30, 4, 0) and d = (1, 0, 0) it is 916 - 900 = 16, within an R of
    // 5. The line runs both ways from O, so callers that want only what lies ahead check that
    // themselves.
    const OrvexVector3f vFromCentre = ray.m_vOrigin - vCentre;
    const float fAlong = ray.m_vDirection.Dot(vFromCentre);
    return fRadius * fRadius - (vFromCentre.LengthSquared() - fAlong * fAlong) > 0.0f;
}

const IHitTestShape* HitTestShapeOf(const CInteractiveObject* pObject) { return pObject->GetHitTestShape(); }
} // namespace

CHitTestManager::CHitTestManager(IObjectAccess* pObjects) : m_pObjects(pObjects), m_pWorld(&g_HitTestDefaultWorld)
{
    // The last manager made is the instance, the one whose entries OnObjectChanged marks.
    g_pHitTestManagerInstance = this;
    if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
    {
        const CPhysicsData::SSphereCollisionMultiplier* pSphere = pGlobalData->m_physicsData.GetSphereCollisionMultiplier();
        SetSphereMultipliers(pSphere->m_fFromPlanes, pSphere->m_fFromPlayer, pSphere->m_fFromOther);
    }
}

CHitTestManager::~CHitTestManager()
{
    if (g_pHitTestManagerInstance == this)
        g_pHitTestManagerInstance = nullptr;
    m_HitEvent.Unbind();
}

CHitTestManager* CHitTestManager::GetInstance() { return g_pHitTestManagerInstance; }

void CHitTestManager::SetWorld(IHitTestWorld* pWorld) { m_pWorld = pWorld ? pWorld : &g_HitTestDefaultWorld; }

void CHitTestManager::SetSphereMultipliers(float fFromPlanes, float fFromPlayer, float fFromOther)
{
    m_fSphereFromPlanes = fFromPlanes;
    m_fSphereFromPlayer = fFromPlayer;
    m_fSphereFromOther = fFromOther;
}

// Where a target at P, moving along u at speed v, meets a shot from O at speed s. The unknown t is
// the way the target covers, not a time: |P + u * t - O| = s * t / v, squared into a * t^2 + b * t
// + c = 0; u must have length 1. With s 500, v 300 and a target 400 away flying across, t is 300
// while the shot covers 500. A target at rest, or one the shot cannot meet, gives P.
OrvexVector3f CHitTestManager::ComputeInterceptPoint(float s, const OrvexVector3f& O, float v, const OrvexVector3f& P,
                                                     const OrvexVector3f& u)
{
    if (!(v > 0.0f))
        return P;
    const OrvexVector3f vFromTarget = O - P;
    const float a = 1.0f - (s * s) / (v * v);
    const float b = -2.0f * vFromTarget.Dot(u);
    const float c = vFromTarget.LengthSquared();
    float t = -1.0f;
    // Equal speeds leave a linear equation; the quadratic formula would divide by 0.
    if (a == 0.0f)
    {
        if (b != 0.0f)
            t = -c / b;
    }
    else
    {
        const float fDiscriminant = b * b - 4.0f * a * c;
        if (fDiscriminant >= 0.0f)
        {
            const float fRoot = std::sqrt(fDiscriminant);
            const float t1 = (-b - fRoot) / (2.0f * a);
            const float t2 = (-b + fRoot) / (2.0f * a);
            const float fLow = std::min(t1, t2);
            const float fHigh = std::max(t1, t2);
            // The smaller root counts unless it is negative. A shot faster than its target has one
            // root on each side of 0, in the example -300 and 300, and the higher one is taken.
            t = fLow >= 0.0f ? fLow : fHigh;
        }
    }
    if (!(t >= 0.0f))
        return P;
    return P + u * t;
}

// Chooses the part of an object whose sphere the ray has passed. Far away it is drawn at random,
// and only for a sphere below the radius limit; near, the boxes decide, and the object stays a
// candidate even if the ray misses them all. vPlace is where the object is taken to be, which for
// planes is the predicted point.
CHitTestManager::SPartChoice CHitTestManager::TestParts(CInteractiveObject* pObject, const SHitTestRay& ray,
                                                        const OrvexVector3f& vPlace, const OrvexMatrix3x3& mOrientation,
                                                        float fRadius, bool bNear) const
{
    SPartChoice choice;
    const CInteractiveObject::SPhysicalState& parts = pObject->GetConstPhysicalState();
    const int iParts = parts.GetCount();
    if (!bNear)
    {
        // Without parts there is nothing to draw one from: no candidate.
        if (fRadius < RANDOM_PART_RADIUS_LIMIT && iParts > 0)
        {
            choice.m_iPart = MsvcRand() % iParts;
            choice.m_bCandidate = true;
        }
        return choice;
    }
    choice.m_bCandidate = true;
    float fBest = FLT_MAX;
    // The transpose undoes a pure rotation, so the orientation must carry no scale.
    const OrvexMatrix3x3 mInverse = mOrientation.GetTransposed();
    const OrvexVector3f vLocalDirection = mInverse * ray.m_vDirection;
    for (int i = 0; i < iParts; ++i)
    {
        const CPhysicalPartInfo& part = parts[i];
        const OrvexVector3f vExtent = part.m_vBoxMax - part.m_vBoxMin;
        // The box is tested about its own centre: a part from (2, 0, 0) to (6, 2, 2) has its
        // centre at (4, 1, 1) and becomes -2..2 by -1..1 by -1..1, with the ray's origin taken
        // relative to that centre.
        const OrvexVector3f vCentre = part.m_vBoxMin + vExtent * 0.5f;
        const OrvexVector3f vWorldCentre = mOrientation * vCentre + vPlace;
        const OrvexAabb3d box(vExtent * -0.5f, vExtent * 0.5f);
        if (box.IntersectsRay(mInverse * (ray.m_vOrigin - vWorldCentre), vLocalDirection))
        {
            // The first box crossed in list order is taken, without comparing distances along the
            // ray.
            choice.m_iPart = i;
            choice.m_bExact = true;
            return choice;
        }
        // After a miss, this is the foot of the perpendicular from the part's centre to the ray's
        // line; the part with the smallest such distance is kept, but not as an exact hit.
        const OrvexVector3f vFoot = ray.m_vOrigin + ray.m_vDirection * ray.m_vDirection.Dot(vWorldCentre - ray.m_vOrigin);
        const float fDistance = (vWorldCentre - vFoot).LengthSquared();
        if (fBest > fDistance)
        {
            fBest = fDistance;
            choice.m_iPart = i;
        }
    }
    return choice;
}

// The first target is taken whatever its key; later ones need a smaller key, so on a tie the
// earlier one stays.
void CHitTestManager::Record(SHitTestResult& result, CInteractiveObject* pObject, const SPartChoice& choice, float fKey)
{
    if (result.m_pTarget && !(fKey < result.m_fDistanceSquared))
        return;
    result.m_pTarget = pObject;
    result.m_iPartIndex = choice.m_iPart;
    result.m_fDistanceSquared = fKey;
    result.m_bPartHitExactly = choice.m_bExact;
}

// Planes are tested where they will be when the shot arrives, but ranked by the distance of their
// present place. The sphere is scaled by a factor for the kind of shooter: a player's plane,
// another plane, or anything else.
bool CHitTestManager::TestPlanes(const SHitTestRay& ray, float fSpeed, float fLength, SHitTestResult& result,
                                 CInteractiveObject* pShooter, bool bFrontOnly)
{
    float k = m_fSphereFromOther;
    if (pShooter && pShooter->GetDesc().m_eObjectType == EOT_PLANE)
        k = pShooter->GetDesc().m_iPlayer != 0 ? m_fSphereFromPlayer : m_fSphereFromPlanes;
    const OrvexVector3f vShooterForward = pShooter ? pShooter->GetGlobalDirection() : ray.m_vDirection;
    bool bFound = false;
    for (CInteractiveObject* pPlane = m_pObjects->GetFirstObject(EOT_PLANE); pPlane; pPlane = m_pObjects->GetNextObject(pPlane))
    {
        if (pPlane == pShooter)
            continue;
        const OrvexVector3f vPosition = pPlane->GetGlobalPosition();
        const OrvexVector3f D = vPosition - ray.m_vOrigin;
        if (bFrontOnly && vShooterForward.Dot(D) <= 0.0f)
            continue;
        const float fDistanceSquared = D.LengthSquared();
        if (result.m_pTarget && fDistanceSquared > result.m_fDistanceSquared)
            continue;
        const IHitTestShape* pShape = HitTestShapeOf(pPlane);
        OrvexVector3f vMin;
        OrvexVector3f vMax;
        if (!pShape || !pShape->GetShapeBounds(vMin, vMax))
            continue;
        // Height does not count: a plane 12 by 9 with k 1.5 gets R = 1.5 * 0.5 * 12 = 9.
        const float R = k * 0.5f * std::max(vMax.x - vMin.x, vMax.y - vMin.y);
        const OrvexMatrix3x3& mOrientation = pPlane->GetGlobalOrientationMatrix();
        const OrvexVector3f vPredicted =
            ComputeInterceptPoint(fSpeed, ray.m_vOrigin, pShape->GetHitTestSpeed(), vPosition, mOrientation.GetColumn(0));
        if (!HitTestReaches(vPredicted, R, ray, fLength) || !HitTestLineWithinSphere(vPredicted, R, ray))
            continue;
        // Raised for each plane whose sphere is passed, before the part is chosen, so also for one
        // that is then no candidate or later gives way to a nearer one. The plane is used
        // afterwards and must outlive the handlers.
        FireHitEvent(pPlane);
        const SPartChoice choice = TestParts(pPlane, ray, vPredicted, mOrientation, R, fDistanceSquared < DETAIL_RANGE_SQUARED);
        if (!choice.m_bCandidate)
            continue;
        Record(result, pPlane, choice, fDistanceSquared);
        bFound = true;
    }
    return bFound;
}

// Takes the steps of the plane test for one object, but at the place given and without prediction.
bool CHitTestManager::TestListedObject(CInteractiveObject* pObject, const OrvexVector3f& vPosition, float R,
                                       const SHitTestRay& ray, float fLength, SHitTestResult& result)
{
    const float fDistanceSquared = (vPosition - ray.m_vOrigin).LengthSquared();
    if (result.m_pTarget && fDistanceSquared > result.m_fDistanceSquared)
        return false;
    if (!HitTestReaches(vPosition, R, ray, fLength) || !HitTestLineWithinSphere(vPosition, R, ray))
        return false;
    FireHitEvent(pObject);
    const SPartChoice choice = TestParts(pObject, ray, vPosition, pObject->GetGlobalOrientationMatrix(), R,
                                         fDistanceSquared < DETAIL_RANGE_SQUARED);
    if (!choice.m_bCandidate)
        return false;
    Record(result, pObject, choice, fDistanceSquared);
    return true;
}

// pFirst may lie in the middle of a list, when TestObjectList hands over the rest. The radius is
// the whole longest side, not half of it as for planes: 8 by 3 by 4 gives 8.
bool CHitTestManager::WalkObjectList(CInteractiveObject* pFirst, const SHitTestRay& ray, float fLength,
                                     SHitTestResult& result, CInteractiveObject* pShooter)
{
    bool bFound = false;
    for (CInteractiveObject* pObject = pFirst; pObject; pObject = m_pObjects->GetNextObject(pObject))
    {
        if (pObject == pShooter)
            continue;
        const IHitTestShape* pShape = HitTestShapeOf(pObject);
        OrvexVector3f vMin;
        OrvexVector3f vMax;
        if (!pShape || !pShape->GetShapeBounds(vMin, vMax))
            continue;
        const OrvexVector3f vExtent = vMax - vMin;
        bFound |= TestListedObject(pObject, pObject->GetGlobalPosition(), std::max(vExtent.x, std::max(vExtent.y, vExtent.z)),
                                   ray, fLength, result);
    }
    return bFound;
}

namespace
{
// The listed kinds in the copy's order, and each one's place in it.
constexpr int32_t kHitTestListedKinds[] = {EOT_AIRVEHICLE, EOT_TRAIN, EOT_VEHICLE, EOT_BUILDING};

int HitTestListedPlace(int32_t iKind)
{
    for (int i = 0; i < 4; ++i)
        if (kHitTestListedKinds[i] == iKind)
            return i;
    return -1;
}

// Counts the copies of all managers together, so a place stamped by one manager's copy does not
// match the number of another's.
uint64_t g_uHitTestListedCopies = 0;
} // namespace

// No shape at all and a shape without bounds are kept apart: the first is skipped until the entry
// is marked stale or the copy rebuilt, the second is read again at the next test.
void CHitTestManager::ReadListedEntry(SListedEntry& entry)
{
    const IHitTestShape* pShape = HitTestShapeOf(entry.m_pObject);
    OrvexVector3f vMin;
    OrvexVector3f vMax;
    entry.m_bShapeless = !pShape;
    entry.m_bShape = pShape && pShape->GetShapeBounds(vMin, vMax);
    const OrvexVector3f vExtent = vMax - vMin;
    entry.m_fRadius = entry.m_bShape ? std::max(vExtent.x, std::max(vExtent.y, vExtent.z)) : 0.0f;
    entry.m_vPosition = entry.m_pObject->GetGlobalPosition();
    entry.m_bStale = false;
}

// True when the copy can be used, false when the lists must be walked. The copy is rebuilt when
// the lists' change count differs from the one it was made at; objects that merely change are left
// to the stale marks.
bool CHitTestManager::UpdateListedCopy()
{
    // Only the instance hears of objects that moved.
    const uint64_t uChanges = m_pObjects->GetListChanges();
    if (uChanges == 0 || g_pHitTestManagerInstance != this)
        return false;
    if (uChanges == m_uListedChanges)
        return true;
    m_vListed.clear();
    // A new number voids the places stamped for earlier copies at once, without visiting objects
    // that have left the lists.
    m_uListedCopy = ++g_uHitTestListedCopies;
    for (int k = 0; k < LISTED_KINDS; ++k)
    {
        for (CInteractiveObject* pObject = m_pObjects->GetFirstObject(kHitTestListedKinds[k]); pObject;
             pObject = m_pObjects->GetNextObject(pObject))
        {
            CInteractiveObject::SHitTestEntryPlace& place = pObject->GetHitTestEntryPlace();
            place.m_uCopy = m_uListedCopy;
            place.m_iEntry = static_cast<int32_t>(m_vListed.size());
            SListedEntry entry;
            entry.m_pObject = pObject;
            m_vListed.push_back(entry);
        }
        // Each kind ends where the next begins: 2 air vehicles, no trains, 5 vehicles and 3
        // buildings give 2, 2, 7 and 10, so the vehicles are entries 2 to 6.
        m_aiListedEnd[k] = static_cast<int>(m_vListed.size());
    }
    m_uListedChanges = uChanges;
    return true;
}

void CHitTestManager::OnObjectChanged(const CInteractiveObject* pObject)
{
    CHitTestManager* pManager = g_pHitTestManagerInstance;
    if (!pManager)
        return;
    // An object may carry a place from an older copy, so number and range are checked before the
    // entry is read, and its pointer before it is marked.
    const CInteractiveObject::SHitTestEntryPlace& place = pObject->GetHitTestEntryPlace();
    if (place.m_uCopy != pManager->m_uListedCopy || place.m_iEntry < 0 ||
        place.m_iEntry >= static_cast<int32_t>(pManager->m_vListed.size()))
        return;
    SListedEntry& entry = pManager->m_vListed[static_cast<size_t>(place.m_iEntry)];
    if (entry.m_pObject == pObject)
        entry.m_bStale = true;
}

// Does the work of WalkObjectList from the copy where that can be used. If the lists change during
// a test, the rest is walked from the object just tested, and that walk runs even when bFound is
// already true.
bool CHitTestManager::TestObjectList(int32_t iKind, const SHitTestRay& ray, float fLength, SHitTestResult& result,
                                     CInteractiveObject* pShooter)
{
    const int iPlace = HitTestListedPlace(iKind);
    if (iPlace < 0 || !UpdateListedCopy())
        return WalkObjectList(m_pObjects->GetFirstObject(iKind), ray, fLength, result, pShooter);
    bool bFound = false;
    const size_t uEnd = static_cast<size_t>(m_aiListedEnd[iPlace]);
    for (size_t i = iPlace > 0 ? static_cast<size_t>(m_aiListedEnd[iPlace - 1]) : 0; i < uEnd; ++i)
    {
        SListedEntry& entry = m_vListed[i];
        if (entry.m_pObject == pShooter)
            continue;
        // A shape without bounds now may have them at the next test.
        if (entry.m_bStale || (!entry.m_bShape && !entry.m_bShapeless))
            ReadListedEntry(entry);
        if (!entry.m_bShape)
            continue;
        CInteractiveObject* pObject = entry.m_pObject;
        bFound |= TestListedObject(pObject, entry.m_vPosition, entry.m_fRadius, ray, fLength, result);
        // What the hit event's handlers did to the lists, the walk through them follows.
        if (m_pObjects->GetListChanges() != m_uListedChanges)
            return WalkObjectList(m_pObjects->GetNextObject(pObject), ray, fLength, result, pShooter) || bFound;
    }
    return bFound;
}

// Ships are tested only for a player's shooter, and against their collision body instead of part
// boxes. The sphere is just a first check; the shot's length is left to the raycast. No hit event
// is raised here.
bool CHitTestManager::TestShips(const SHitTestRay& ray, float fLength, SHitTestResult& result, CInteractiveObject* pShooter)
{
    if (!pShooter || pShooter->GetDesc().m_iPlayer == 0)
        return false;
    const OrvexVector3f vShooterForward = pShooter->GetGlobalDirection();
    bool bFound = false;
    for (CInteractiveObject* pShip = m_pObjects->GetFirstObject(EOT_SHIP); pShip; pShip = m_pObjects->GetNextObject(pShip))
    {
        if (pShip == pShooter)
            continue;
        const OrvexVector3f vPosition = pShip->GetGlobalPosition();
        const OrvexVector3f D = vPosition - ray.m_vOrigin;
        if (vShooterForward.Dot(D) <= 0.0f)
            continue;
        if (result.m_pTarget && D.LengthSquared() > result.m_fDistanceSquared)
            continue;
        const IHitTestShape* pShape = HitTestShapeOf(pShip);
        OrvexVector3f vMin;
        OrvexVector3f vMax;
        if (!pShape || !pShape->GetShapeBounds(vMin, vMax))
            continue;
        const OrvexVector3f vExtent = vMax - vMin;
        if (!HitTestLineWithinSphere(vPosition, std::max(vExtent.x, std::max(vExtent.y, vExtent.z)), ray))
            continue;
        CCollisional* pSet = pShip->GetCollisional();
        CPhysXCollisionalObject* pBody =
            pSet && pSet->GetObjectsCount() > 0 ? dynamic_cast<CPhysXCollisionalObject*>(pSet->GetObject(0)) : nullptr;
        OrvexVector3f vNormal;
        OrvexVector3f vImpact;
        float t = 0.0f;
        if (!pBody || !pBody->Raycast(ray.m_vOrigin, ray.m_vDirection, fLength, vNormal, vImpact, t))
            continue;
        // t is the distance to the hull, so t * t becomes the key, not the distance to the ship's
        // centre. With no target yet it is compared with the L * L that TestSegment set. bFound is
        // set even when a nearer target stays.
        if (result.m_fDistanceSquared > t * t)
        {
            result.m_pTarget = pShip;
            result.m_iPartIndex = 0;
            result.m_fDistanceSquared = t * t;
            result.m_bPartHitExactly = true;
        }
        bFound = true;
    }
    return bFound;
}

// Adds the nearest world hit to the result. Without bAlways, static meshes are left out and the
// shot's end must lie in the first player's view, if there is one.
bool CHitTestManager::TestWorld(const SHitTestRay& ray, float fSpeed, float fTime, bool bAlways, SHitTestResult& result)
{
    const float L = fSpeed * fTime;
    const OrvexVector3f& O = ray.m_vOrigin;
    const OrvexVector3f& d = ray.m_vDirection;
    if (O.z > WORLD_TEST_ALTITUDE_LIMIT)
        return false;
    // A level ray never reaches height 0: its end is the segment's.
    float t = d.z != 0.0f ? -O.z / d.z : L;
    // A ray climbing from above 0 would meet height 0 behind its origin. From 100 with d.z -0.5, t
    // is 200; with d.z 0.5 it would be -200, so the length is used instead.
    if (t < 0.0f)
        t = L;
    const OrvexVector3f E = O + d * t;

    OrvexVector3f vCamera;
    OrvexMatrix3x3 mCamera;
    float fFovX = 0.0f;
    float fFovY = 0.0f;
    // Without a first player's view there is nothing to check the end against.
    if (!bAlways && m_pWorld->GetFirstPlayerView(vCamera, mCamera, fFovX, fFovY))
    {
        VisMatrix3x3_cl mVis;
        for (int iRow = 0; iRow < 3; ++iRow)
            for (int iColumn = 0; iColumn < 3; ++iColumn)
                mVis(iRow, iColumn) = mCamera(iRow, iColumn);
        VisFrustum_cl frustum;
        frustum.Set(VisVector_cl(vCamera.x, vCamera.y, vCamera.z), mVis, fFovX * kHitTestRadiansToDegrees,
                    fFovY * kHitTestRadiansToDegrees, 0.0f, VIEW_FAR_DISTANCE, false);
        for (uint32_t i = 0; i < frustum.m_iPlaneCount; ++i)
        {
            const VisFrustum_cl::Plane& plane = frustum.m_Planes[i];
            // Positive means outside the plane; VIEW_MARGIN is the slack allowed beyond it.
            if (plane.a * E.x + plane.b * E.y + plane.c * E.z + plane.d - VIEW_MARGIN > 0.0f)
                return false;
        }
    }

    SHitTestWorldHit hit;
    // Once a part is hit exactly, only static meshes can still be traced; terrain and water are
    // left out.
    if (!m_pWorld->TraceRay(O, d, L, !result.m_bPartHitExactly, bAlways, !result.m_bPartHitExactly, hit))
        return false;
    if (result.m_bPartHitExactly)
    {
        // With a target at 80 (6400), a mesh at 60 (3600) is recorded and one at 90 (8100) is not.
        // The target stays in the result beside the ground hit.
        if (!(result.m_fDistanceSquared > hit.m_fDistance * hit.m_fDistance))
            return false;
        result.m_bGroundHit = true;
        result.m_vGroundPoint = hit.m_vPoint;
        result.m_fGroundDistance = hit.m_fDistance;
        return true;
    }
    if (hit.m_bWater)
    {
        result.m_bWaterHit = true;
        result.m_vWaterPoint = hit.m_vPoint;
        result.m_fWaterDistance = hit.m_fDistance;
    }
    else
    {
        result.m_bGroundHit = true;
        result.m_vGroundPoint = hit.m_vPoint;
        result.m_fGroundDistance = hit.m_fDistance;
    }
    return true;
}

// The world comes last because its test depends on m_bPartHitExactly, which the object tests set.
// Times and points are not reset, so they mean something only together with their flag or a
// target.
bool CHitTestManager::TestSegment(const SHitTestRay& ray, float fSpeed, float fTime, SHitTestResult& result,
                                  uint32_t uMask, CInteractiveObject* pShooter, bool bFrontOnly)
{
    const float L = fSpeed * fTime;
    result.m_pTarget = nullptr;
    result.m_iPartIndex = 0;
    result.m_fDistanceSquared = L * L;
    result.m_bPartHitExactly = false;
    result.m_bWaterHit = false;
    result.m_bGroundHit = false;
    result.m_fHitTime = fTime;

    bool bFound = false;
    if (m_pObjects)
    {
        if (uMask & MASK_PLANES)
            bFound |= TestPlanes(ray, fSpeed, L, result, pShooter, bFrontOnly);
        if (uMask & MASK_AIR_VEHICLES)
            bFound |= TestObjectList(EOT_AIRVEHICLE, ray, L, result, pShooter);
        if (uMask & MASK_SHIPS)
            bFound |= TestShips(ray, L, result, pShooter);
        if (uMask & MASK_TRAINS)
            bFound |= TestObjectList(EOT_TRAIN, ray, L, result, pShooter);
        if (uMask & MASK_VEHICLES)
            bFound |= TestObjectList(EOT_VEHICLE, ray, L, result, pShooter);
        if (uMask & MASK_BUILDINGS)
            bFound |= TestObjectList(EOT_BUILDING, ray, L, result, pShooter);
    }
    // A world test limited to the view is dropped once a part is hit exactly; the unrestricted one
    // still looks for a mesh in the way.
    if ((uMask & (MASK_WORLD_IN_VIEW | MASK_WORLD_ALWAYS)) && ((uMask & MASK_WORLD_ALWAYS) || !result.m_bPartHitExactly))
        bFound |= TestWorld(ray, fSpeed, fTime, (uMask & MASK_WORLD_ALWAYS) != 0, result);

    if (bFound && fSpeed > 0.0f)
    {
        if (result.m_pTarget)
        {
            // A key of 160000 at speed 800 gives 400 / 800 = 0.5 s. A target without an exact part
            // hit gets this time too, but leaves m_fHitTime alone.
            result.m_fTimeToTarget = std::sqrt(result.m_fDistanceSquared) / fSpeed;
            if (result.m_bPartHitExactly)
                result.m_fHitTime = result.m_fTimeToTarget;
        }
        // Beside an exact part hit, a ground hit is recorded only when nearer, so it may overwrite
        // the hit time.
        if (result.m_bGroundHit)
        {
            result.m_fTimeToGround = result.m_fGroundDistance / fSpeed;
            result.m_fHitTime = result.m_fTimeToGround;
        }
        if (result.m_bWaterHit)
        {
            result.m_fTimeToWater = result.m_fWaterDistance / fSpeed;
            result.m_fHitTime = result.m_fTimeToWater;
        }
    }
    return bFound;
}

// With 8 rays, 0 and 7 are traced; a find of ray 0 is copied to 1 to 3 and one of ray 7 to 4 to 6.
// A ray between whose end found nothing keeps the target its caller left in the result. Each of
// the iCount result pointers must be valid.
void CHitTestManager::TestBulletBatch(const SHitTestRay* pRays, SHitTestResult* const* ppResults, int iCount, float fSpeed,
                                      float fTime, uint32_t uMask, CInteractiveObject* pShooter, bool bFrontOnly)
{
    if (iCount <= 0 || !pRays || !ppResults)
        return;
    const int h = iCount / 2;
    const bool bFirst = TestSegment(pRays[0], fSpeed, fTime, *ppResults[0], uMask, pShooter, bFrontOnly);
    if (iCount == 1)
        return;
    if (bFirst && h > 1)
        for (int i = 1; i <= h - 1; ++i)
            ppResults[i]->CopyTargetFrom(*ppResults[0]);
    const int iLast = iCount - 1;
    const bool bLast = TestSegment(pRays[iLast], fSpeed, fTime, *ppResults[iLast], uMask, pShooter, bFrontOnly);
    if (bLast)
        for (int i = iLast - 1; i >= h; --i)
            ppResults[i]->CopyTargetFrom(*ppResults[iLast]);
    if (!pShooter || pShooter->GetDesc().m_iPlayer == 0 || !bFirst || !bLast)
        return;
    const SHitTestResult& first = *ppResults[0];
    const SHitTestResult& last = *ppResults[iLast];
    for (int i = 1; i <= iCount - 2; ++i)
    {
        // The points lie i / count of the way (the count of rays, not the gaps between them).
        const float f = static_cast<float>(i) / static_cast<float>(iCount);
        SHitTestResult& each = *ppResults[i];
        // Blended only when both ends have a ground hit. Distances of 100 and 180 over 8 rays give
        // ray 4 an f of 0.5 and a distance of 140.
        if (first.m_bGroundHit && last.m_bGroundHit)
        {
            each.m_bGroundHit = true;
            each.m_fGroundDistance = first.m_fGroundDistance + (last.m_fGroundDistance - first.m_fGroundDistance) * f;
            each.m_fTimeToGround = fSpeed > 0.0f ? each.m_fGroundDistance / fSpeed : 0.0f;
            each.m_vGroundPoint = first.m_vGroundPoint + (last.m_vGroundPoint - first.m_vGroundPoint) * f;
        }
        if (first.m_bWaterHit && last.m_bWaterHit)
        {
            each.m_bWaterHit = true;
            each.m_fWaterDistance = first.m_fWaterDistance + (last.m_fWaterDistance - first.m_fWaterDistance) * f;
            each.m_fTimeToWater = fSpeed > 0.0f ? each.m_fWaterDistance / fSpeed : 0.0f;
            each.m_vWaterPoint = first.m_vWaterPoint + (last.m_vWaterPoint - first.m_vWaterPoint) * f;
        }
    }
}

// Tests one target at its present place, without prediction, and with the factor for other
// shooters whoever fires. The result is not reset here, so a target already in it competes with
// this one.
bool CHitTestManager::TestSphere(CInteractiveObject* pTarget, const SHitTestRay& ray, float fSpeed, float fTime,
                                 SHitTestResult& result)
{
    const IHitTestShape* pShape = HitTestShapeOf(pTarget);
    OrvexVector3f vMin;
    OrvexVector3f vMax;
    if (!pShape || !pShape->GetShapeBounds(vMin, vMax))
        return false;
    const float L = fSpeed * fTime;
    const float R = m_fSphereFromOther * 0.5f * std::max(vMax.x - vMin.x, vMax.y - vMin.y);
    const OrvexVector3f P = pTarget->GetGlobalPosition();
    if (!HitTestReaches(P, R, ray, L) || !HitTestLineWithinSphere(P, R, ray))
        return false;
    FireHitEvent(pTarget);
    const SPartChoice choice = TestParts(pTarget, ray, P, pTarget->GetGlobalOrientationMatrix(), R, L * L < DETAIL_RANGE_SQUARED);
    if (!choice.m_bCandidate)
        return false;
    // The key is the squared length of the shot, not the distance to the target, and so is the
    // value that chose between near and far parts above.
    Record(result, pTarget, choice, L * L);
    return true;
}

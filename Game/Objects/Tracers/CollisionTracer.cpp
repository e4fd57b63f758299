/*
 * Turns rays and segments into physics queries and builds height, obstacle and aiming answers from
 * the hits. Each tracer runs its own query and passes the outcome through CollisionTracerStore, so
 * all records are filled alike. The free functions fetch the shared tracers through
 * CCollisionTracers, which must have created them first; until then they report no hit. Segments
 * are first reduced to a unit ray and a length. The aiming functions need no tracer: they gather
 * positions and speeds and hand them to ComputeInterceptPoint.
 */
#include "Game/Objects/Tracers/CollisionTracer.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/BaseTurret.h"
#include "Game/Objects/Weapons/BulletParams.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Game/World/Physics/VNPhysXManager.h"

#include <cmath>
#include <memory>

namespace
{
// Sole owner of the tracers; the pointers handed out elsewhere are borrowed.
struct SCollisionTracerInstances
{
    std::unique_ptr<CTerrainTracer> m_pTerrain;
    std::unique_ptr<CStaticMeshTracer> m_pStaticMeshes;
    std::unique_ptr<CWaterTester> m_pWater;
    std::unique_ptr<CObjectTracer> m_pObjects;
};

SCollisionTracerInstances& CollisionTracerInstances()
{
    // Constructed on first use with four null pointers, so the accessors can be called before
    // Create.
    static SCollisionTracerInstances s_Instances;
    return s_Instances;
}

// The hit into the record: flag, point, normal and distance; only the flag on a miss.
bool CollisionTracerStore(bool bHit, const OrvexVector3f& vNormal, const OrvexVector3f& vPoint, float fDistance,
                          STraceResult& result)
{
    // On a miss the other fields keep what an earlier trace left in them, so callers have to test
    // the flag before reading the distance or point.
    result.m_bHit = bHit;
    if (bHit)
    {
        result.m_vNormal = vNormal;
        result.m_vNormal.w = 1.0f;
        result.m_vPoint = vPoint;
        result.m_vPoint.w = 1.0f;
        result.m_fDistance = fDistance;
    }
    return bHit;
}

// The ray from vFrom to vTo and its length; false for a zero or not-a-number length.
bool CollisionTracerSegmentRay(const OrvexVector3f& vFrom, const OrvexVector3f& vTo, SRay& ray, float& fLength)
{
    const OrvexVector3f vDelta = vTo - vFrom;
    fLength = vDelta.Length();
    // Written as a negated comparison because every comparison with a NaN is false; the second
    // test rejects an infinite length, which would give no usable direction.
    if (!(fLength > 0.0f) || !std::isfinite(fLength))
        return false;
    ray.m_vOrigin = vFrom;
    ray.m_vOrigin.w = 1.0f;
    // The length goes back to the caller as the query's reach, so nothing beyond vTo counts. From
    // (0, 0, 0) to (0, 3, 4) the length is 5 and the direction (0, 0.6, 0.8).
    ray.m_vDirection = vDelta * (1.0f / fLength);
    ray.m_vDirection.w = 1.0f;
    return true;
}
} // namespace

bool STraceResult::IsBefore(const STraceResult& a, const STraceResult& b)
{
    // Two misses compare false both ways and so count as equal, which keeps this usable as a
    // sorting predicate. Distances are compared only when both records are hits, since a miss may
    // hold an old one.
    if (a.m_bHit != b.m_bHit)
        return a.m_bHit;
    return a.m_bHit && a.m_fDistance < b.m_fDistance;
}

bool CCollisionTracer::TraceSegment(const OrvexVector3f& vFrom, const OrvexVector3f& vTo, STraceResult& result)
{
    SRay ray;
    float fLength = 0.0f;
    if (!CollisionTracerSegmentRay(vFrom, vTo, ray, fLength))
    {
        // Trace is not reached on this path, so the flag has to be cleared here or a reused record
        // would still show its last hit.
        result.m_bHit = false;
        return false;
    }
    return Trace(ray, fLength, result);
}

bool CTerrainTracer::Trace(const SRay& ray, float fLength, STraceResult& result)
{
    // The vectors passed here only fill the parameter list; with a false flag the store ignores
    // them.
    if (!(fLength > 0.0f))
        return CollisionTracerStore(false, ray.m_vDirection, ray.m_vOrigin, 0.0f, result);
    OrvexVector3f vNormal, vPoint;
    float fDistance = 0.0f;
    const bool bHit = RaycastTerrain(ray.m_vOrigin, ray.m_vDirection, fLength, vNormal, vPoint, fDistance);
    return CollisionTracerStore(bHit, vNormal, vPoint, fDistance, result);
}

bool CTerrainTracer::GetHeightAbove(const OrvexVector3f& vPoint, float& fHeight) const
{
    float fTerrain = 0.0f;
    if (!GetTerrainHeight(vPoint.x, vPoint.y, fTerrain))
    {
        fHeight = TRACE_NO_HEIGHT;
        return false;
    }
    // Negative when the point lies under the terrain: z = 90 over terrain at 100 gives -10.
    fHeight = vPoint.z - fTerrain;
    return true;
}

bool CStaticMeshTracer::Trace(const SRay& ray, float fLength, STraceResult& result)
{
    if (!(fLength > 0.0f))
        return CollisionTracerStore(false, ray.m_vDirection, ray.m_vOrigin, 0.0f, result);
    OrvexVector3f vNormal, vPoint;
    float fDistance = 0.0f;
    // The true argument limits the query to static shapes; CObjectTracer::TraceMasked passes false
    // to take in the others too.
    const bool bHit =
        PhysXRaycastClosest(ray.m_vOrigin, ray.m_vDirection, true, STATIC_MESH_GROUPS, fLength, vNormal, vPoint, fDistance);
    return CollisionTracerStore(bHit, vNormal, vPoint, fDistance, result);
}

bool CWaterTester::Trace(const SRay& ray, float fLength, STraceResult& result)
{
    OrvexVector3f vNormal, vPoint;
    float fDistance = 0.0f;
    // The length is handed on without the test the other tracers make.
    const bool bHit = RaycastWater(ray.m_vOrigin, ray.m_vDirection, fLength, vNormal, vPoint, fDistance);
    return CollisionTracerStore(bHit, vNormal, vPoint, fDistance, result);
}

bool CObjectTracer::Trace(const SRay& ray, float fLength, STraceResult& result)
{
    if (!(fLength > 0.0f))
        return CollisionTracerStore(false, ray.m_vDirection, ray.m_vOrigin, 0.0f, result);
    OrvexVector3f vNormal, vPoint;
    float fDistance = 0.0f;
    const bool bHit = PhysXRaycastClosest(ray.m_vOrigin, ray.m_vDirection, true, STATIC_OBJECT_GROUPS, fLength, vNormal,
                                          vPoint, fDistance);
    return CollisionTracerStore(bHit, vNormal, vPoint, fDistance, result);
}

bool CObjectTracer::TraceMasked(const SRay& ray, float fLength, uint32_t uMask, STraceResult& result)
{
    if (!(fLength > 0.0f))
        return CollisionTracerStore(false, ray.m_vDirection, ray.m_vOrigin, 0.0f, result);
    OrvexVector3f vNormal, vPoint;
    float fDistance = 0.0f;
    // The caller's mask replaces STATIC_OBJECT_GROUPS entirely, so group 256 is found only if the
    // mask contains it.
    const bool bHit = PhysXRaycastClosest(ray.m_vOrigin, ray.m_vDirection, false, uMask, fLength, vNormal, vPoint, fDistance);
    return CollisionTracerStore(bHit, vNormal, vPoint, fDistance, result);
}

void CCollisionTracers::Create()
{
    // Each pointer is tested on its own, so a repeated call keeps the existing tracers and
    // pointers already handed out stay valid.
    SCollisionTracerInstances& instances = CollisionTracerInstances();
    if (!instances.m_pTerrain)
        instances.m_pTerrain = std::make_unique<CTerrainTracer>();
    if (!instances.m_pStaticMeshes)
        instances.m_pStaticMeshes = std::make_unique<CStaticMeshTracer>();
    if (!instances.m_pWater)
        instances.m_pWater = std::make_unique<CWaterTester>();
    if (!instances.m_pObjects)
        instances.m_pObjects = std::make_unique<CObjectTracer>();
}

void CCollisionTracers::Destroy()
{
    // Pointers obtained from the accessors before this call dangle afterwards and must not be
    // kept. Create can be called again later.
    SCollisionTracerInstances& instances = CollisionTracerInstances();
    instances.m_pTerrain.reset();
    instances.m_pStaticMeshes.reset();
    instances.m_pWater.reset();
    instances.m_pObjects.reset();
}

CTerrainTracer* CCollisionTracers::Terrain() { return CollisionTracerInstances().m_pTerrain.get(); }
CStaticMeshTracer* CCollisionTracers::StaticMeshes() { return CollisionTracerInstances().m_pStaticMeshes.get(); }
CWaterTester* CCollisionTracers::Water() { return CollisionTracerInstances().m_pWater.get(); }
CObjectTracer* CCollisionTracers::Objects() { return CollisionTracerInstances().m_pObjects.get(); }

bool TraceRayAgainstWorldWith(CCollisionTracer* pTerrain, CCollisionTracer* pStaticMeshes, CCollisionTracer* pWater,
                              const SRay& ray, float fLength, SWorldTraceResult& result, bool bTerrain,
                              bool bStaticMeshes, bool bWater)
{
    // Tests that are switched off or have no tracer never touch their record, so all flags are
    // cleared first; otherwise a reused result could offer an old hit as the nearest.
    result.m_Terrain.m_bHit = result.m_StaticMesh.m_bHit = result.m_Water.m_bHit = false;
    result.m_pNearest = nullptr;
    // The |= below evaluates its right side even when a hit is already known, so every selected
    // test runs and fills its own record.
    bool bAny = false;
    if (bTerrain && pTerrain)
        bAny |= pTerrain->Trace(ray, fLength, result.m_Terrain);
    if (bStaticMeshes && pStaticMeshes)
        bAny |= pStaticMeshes->Trace(ray, fLength, result.m_StaticMesh);
    if (bWater && pWater)
        bAny |= pWater->Trace(ray, fLength, result.m_Water);
    if (!bAny)
        return false;
    // The <= lets the later record win a tie: terrain at 50, mesh at 50 and water at 70 give the
    // mesh. The pointer refers into this same result, so a copied result would still point at the
    // original's record.
    for (STraceResult* pRecord : {&result.m_Terrain, &result.m_StaticMesh, &result.m_Water})
        if (pRecord->m_bHit && (!result.m_pNearest || pRecord->m_fDistance <= result.m_pNearest->m_fDistance))
            result.m_pNearest = pRecord;
    return true;
}

bool TraceRayAgainstWorld(const SRay& ray, float fLength, SWorldTraceResult& result, bool bTerrain, bool bStaticMeshes,
                          bool bWater)
{
    return TraceRayAgainstWorldWith(CCollisionTracers::Terrain(), CCollisionTracers::StaticMeshes(),
                                    CCollisionTracers::Water(), ray, fLength, result, bTerrain, bStaticMeshes, bWater);
}

bool TraceSegmentAgainstWorld(const OrvexVector3f& vFrom, const OrvexVector3f& vTo, SWorldTraceResult& result,
                              bool bTerrain, bool bStaticMeshes, bool bWater)
{
    SRay ray;
    float fLength = 0.0f;
    // Clears the same fields as the ray version, so callers can read the result without checking
    // whether the segment was usable.
    if (!CollisionTracerSegmentRay(vFrom, vTo, ray, fLength))
    {
        result.m_Terrain.m_bHit = result.m_StaticMesh.m_bHit = result.m_Water.m_bHit = false;
        result.m_pNearest = nullptr;
        return false;
    }
    return TraceRayAgainstWorld(ray, fLength, result, bTerrain, bStaticMeshes, bWater);
}

bool TraceObjects(const SRay& ray, float fLength, uint32_t uMask, STraceResult& result)
{
    CObjectTracer* pTracer = CCollisionTracers::Objects();
    if (!pTracer)
    {
        result.m_bHit = false;
        return false;
    }
    return pTracer->TraceMasked(ray, fLength, uMask, result);
}

bool GetHeightAboveTerrain(const OrvexVector3f& vPoint, float& fHeight)
{
    const CTerrainTracer* pTracer = CCollisionTracers::Terrain();
    if (!pTracer)
    {
        fHeight = TRACE_NO_HEIGHT;
        return false;
    }
    return pTracer->GetHeightAbove(vPoint, fHeight);
}

bool GetHeightAboveGround(const OrvexVector3f& vPoint, float& fHeight)
{
    float fTerrain = 0.0f;
    const bool bTerrain = GetHeightAboveTerrain(vPoint, fTerrain);
    bool bWater = false;
    float fWater = 0.0f;
    if (CWaterTester* pWater = CCollisionTracers::Water())
    {
        // The ray starts at z = 1000 above the point rather than at the point itself, so water is
        // also found when the point is below the surface; the height is then negative.
        SRay ray;
        ray.m_vOrigin = OrvexVector3f(vPoint.x, vPoint.y, 1000.0f);
        ray.m_vDirection = OrvexVector3f(0.0f, 0.0f, -1.0f);
        STraceResult water;
        // The largest finite float serves as the length, so the search has no practical limit.
        bWater = pWater->Trace(ray, 3.4028235e38f, water);
        if (bWater)
            fWater = vPoint.z - water.m_vPoint.z;
    }
    if (bTerrain && bWater)
    {
        // The smaller height belongs to the higher surface. For a point at z = 120, terrain at 100
        // and water at 0 give 20 and true; terrain at -30 under the same water gives 120 and
        // false.
        fHeight = fTerrain <= fWater ? fTerrain : fWater;
        return fTerrain <= fWater;
    }
    if (bTerrain)
    {
        fHeight = fTerrain;
        return true;
    }
    // False does not mean that no height was found: over water without terrain the height is still
    // valid.
    fHeight = bWater ? fWater : 0.0f;
    return false;
}

float GetHeightAboveGroundValue(const OrvexVector3f& vPoint)
{
    float fHeight = TRACE_NO_HEIGHT;
    // The flag is dropped. Every path of the call writes the height, so with neither terrain nor
    // water the value is 0, not TRACE_NO_HEIGHT.
    GetHeightAboveGround(vPoint, fHeight);
    return fHeight;
}

float GetObstacleProximity(const SMovingBody& body, float fLookAheadTime, float fDrop)
{
    const float fSpeed = body.m_fSpeed;
    if (!(fSpeed > 0.0f))
        return 0.0f;
    const OrvexVector3f vLookAhead = body.m_vForward * (fSpeed * fLookAheadTime) + OrvexVector3f(0.0f, 0.0f, -fDrop);
    float fLength = vLookAhead.Length();
    // TRACE_NO_HEIGHT acts here as a threshold for no drop. The length is then speed times time,
    // which relies on a unit forward axis and keeps the sign: a time of -1 gives a negative length
    // and is rejected below, where Length() would have been positive.
    if (std::fabs(fDrop) <= TRACE_NO_HEIGHT)
        fLength = fSpeed * fLookAheadTime;
    // No look-ahead (a time of 0 or less without a drop): nothing can lie ahead.
    if (!(fLength > 0.0f) || !std::isfinite(fLength))
        return 0.0f;
    SRay ray;
    ray.m_vOrigin = body.m_vPosition;
    ray.m_vOrigin.w = 1.0f;
    ray.m_vDirection = vLookAhead * (1.0f / fLength);
    ray.m_vDirection.w = 1.0f;
    SWorldTraceResult world;
    TraceRayAgainstWorld(ray, fLength, world, true, true, true);
    STraceResult object;
    const bool bObject = TraceObjects(ray, fLength, 32, object);
    bool bHit = world.m_pNearest != nullptr;
    float fDistance = bHit ? world.m_pNearest->m_fDistance : 0.0f;
    // The distance is 0 when the world trace missed, so the hit flag has to be tested before the
    // two distances are compared.
    if (bObject && (!bHit || object.m_fDistance < fDistance))
    {
        fDistance = object.m_fDistance;
        bHit = true;
    }
    if (!bHit)
        return 0.0f;
    // With speed 100, time 2 and no drop the length is 200; an obstacle at 50 gives (200 - 50) /
    // 200 = 0.75.
    return (fLength - fDistance) / fLength;
}

OrvexVector3f ComputeInterceptPoint(float fProjectileSpeed, const OrvexVector3f& vShooter, float fTargetSpeed,
                                    const OrvexVector3f& vTarget, const OrvexVector3f& vTargetDirection)
{
    // Also keeps the division by the squared target speed below from dividing by zero.
    if (!(fTargetSpeed > 0.0f))
        return vTarget;
    const OrvexVector3f vD = vShooter - vTarget;
    // The unknown s is the distance the target flies until the meeting, not the time. The
    // projectile covers s x projectile speed / target speed meanwhile; setting that equal to its
    // distance from the shooter and squaring gives A s² + B s + C = 0. This holds only for a unit
    // target direction.
    const float fA = 1.0f - (fProjectileSpeed * fProjectileSpeed) / (fTargetSpeed * fTargetSpeed);
    const float fB = -2.0f * vD.Dot(vTargetDirection);
    const float fC = vD.LengthSquared();
    float fS = 0.0f;
    // Equal speeds remove the squared term and leave B s + C = 0. A target 400 away flying
    // straight at the shooter has B = -800 and C = 160000, so s = 200, halfway. One flying away
    // gives a negative s and falls back to its position.
    if (fA == 0.0f)
    {
        // A target flying across (B = 0) has no meeting point on a straight line.
        if (fB == 0.0f)
            return vTarget;
        fS = -fC / fB;
        if (!(fS >= 0.0f))
            return vTarget;
    }
    else
    {
        const float fDiscriminant = fB * fB - 4.0f * fA * fC;
        if (fDiscriminant < 0.0f)
            return vTarget;
        const float fRoot = std::sqrt(fDiscriminant);
        // Example: projectile speed 500, target speed 300, target at (400, 0, 0) flying along y,
        // shooter at the origin. A = -16/9, B = 0 and C = 160000 give roots 300 and -300, so the
        // aim point is (400, 300, 0), which both reach after one unit of time.
        const float fS1 = (-fB - fRoot) / (2.0f * fA);
        const float fS2 = (fRoot - fB) / (2.0f * fA);
        const bool b1 = fS1 >= 0.0f, b2 = fS2 >= 0.0f;
        if (!b1 && !b2)
            return vTarget;
        // Both roots can be positive when the target is faster than the projectile; the smaller
        // one is the earlier meeting.
        if (b1 && b2)
            fS = fS1 < fS2 ? fS1 : fS2;
        else
            fS = b1 ? fS1 : fS2;
    }
    OrvexVector3f vAim = vTarget + vTargetDirection * fS;
    vAim.w = vTarget.w;
    return vAim;
}

OrvexVector3f ComputeAimPointForWeapon(const OrvexVector3f& vShooter, const SMovingBody& target)
{
    const float fBulletSpeed = CGlobalData::GetInstance()->m_physicsData.GetBulletSpeed(EWT_MACHINEGUN, true);
    return ComputeInterceptPoint(fBulletSpeed, vShooter, target.m_fSpeed, target.m_vPosition, target.m_vForward);
}

SMovingBody GetMovingBody(ICockpit& cockpit)
{
    // The cockpit must have a plane, as the pointer is dereferenced untested.
    CBasePlane& plane = *cockpit.GetPlane();
    SMovingBody body;
    body.m_vPosition = plane.GetGlobalPosition();
    body.m_vForward = plane.GetGlobalOrientationMatrix().GetColumn(0);
    body.m_fSpeed = plane.GetPlaneSpeed();
    return body;
}

float GetObstacleProximity(ICockpit& cockpit, float fLookAheadTime, float fDrop)
{
    return GetObstacleProximity(GetMovingBody(cockpit), fLookAheadTime, fDrop);
}

OrvexVector3f ComputeAimPointForWeapon(ICockpit& shooter, ICockpit& target)
{
    // Only the shooter's position counts; its own speed and heading do not enter the solution.
    return ComputeAimPointForWeapon(GetMovingBody(shooter).m_vPosition, GetMovingBody(target));
}

OrvexVector3f ComputeTurretAimPoint(CBaseTurret& turret, const SMovingBody& target)
{
    IWeapon* pWeapon = turret.GetWeapon();
    // The bullet parameters are asked for only when there is a weapon; a missing weapon, parameter
    // set or gun entity ends in the same fallback.
    const SBulletParams* pParams = pWeapon ? pWeapon->GetBulletParams() : nullptr;
    CEntity3D* pGun = turret.GetGunEntity();
    if (!pParams || !pGun)
        return target.m_vPosition;
    return ComputeInterceptPoint(pParams->m_fSpeed, pGun->GetGlobalPosition(), target.m_fSpeed, target.m_vPosition,
                                 target.m_vForward);
}

// What a ray meets in the world: four tracers, each testing one kind of geometry through the
// physics scene (the terrain, the static meshes, the water surface, the physics shapes of a
// collision mask), and the answers built on them: the nearest of terrain, static mesh and
// water along a ray or a segment, heights above the terrain and the ground, how close an
// obstacle lies ahead of a moving body, and where to aim to meet a moving target.
//
// One tracer of each kind exists for the whole program (CCollisionTracers::Create before the
// game starts, Destroy at exit); the free functions use them. The tracers hold no state and
// allocate nothing: every test is one physics query. Without a physics manager or the
// collision object of a kind, its tests find nothing. World coordinates, z up, world units.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>

class CBaseTurret;
class ICockpit;

// A ray: an origin and a unit direction (w = 1 in both).
struct SRay
{
    OrvexVector3f m_vOrigin;
    OrvexVector3f m_vDirection;
};

// One tracer's answer. Only the hit flag is written when nothing is hit.
struct STraceResult
{
    bool m_bHit = false;
    float m_fDistance = 0.0f; // along the ray
    OrvexVector3f m_vPoint;   // the impact point
    OrvexVector3f m_vNormal;  // the surface normal there

    // Hits before misses, nearer hits first.
    static bool IsBefore(const STraceResult& a, const STraceResult& b);
};

// The world trace's answer: one record per kind and the nearest hit among them (or null).
struct SWorldTraceResult
{
    STraceResult m_Terrain;
    STraceResult m_StaticMesh;
    STraceResult m_Water;
    STraceResult* m_pNearest = nullptr;
};

class CCollisionTracer
{
public:
    virtual ~CCollisionTracer() = default;
    // The ray from vFrom towards vTo, as long as the segment. A segment of zero length (or one
    // whose length is not a number) hits nothing and queries nothing.
    virtual bool TraceSegment(const OrvexVector3f& vFrom, const OrvexVector3f& vTo, STraceResult& result);
    // The closest hit within fLength along the ray; returns the hit flag it stores.
    virtual bool Trace(const SRay& ray, float fLength, STraceResult& result) = 0;
};

// The terrain (no hit for a length of 0 or less).
class CTerrainTracer : public CCollisionTracer
{
public:
    bool Trace(const SRay& ray, float fLength, STraceResult& result) override;
    // The height of the point above the terrain under it; outside the terrain (or without
    // one) the smallest normal float and false.
    bool GetHeightAbove(const OrvexVector3f& vPoint, float& fHeight) const;
};

// The static meshes (collision group bit 8; no hit for a length of 0 or less).
class CStaticMeshTracer : public CCollisionTracer
{
public:
    static constexpr uint32_t STATIC_MESH_GROUPS = 8;
    bool Trace(const SRay& ray, float fLength, STraceResult& result) override;
};

// The water surface, whatever the length.
class CWaterTester : public CCollisionTracer
{
public:
    bool Trace(const SRay& ray, float fLength, STraceResult& result) override;
};

// Physics shapes by collision mask (no hit for a length of 0 or less).
class CObjectTracer : public CCollisionTracer
{
public:
    static constexpr uint32_t STATIC_OBJECT_GROUPS = 256;
    // Static shapes of group 256.
    bool Trace(const SRay& ray, float fLength, STraceResult& result) override;
    // All shapes whose group is in the mask.
    virtual bool TraceMasked(const SRay& ray, float fLength, uint32_t uMask, STraceResult& result);
};

// Never created; kept as the picking tracer's place.
class CObjectPicker
{
public:
    virtual ~CObjectPicker() = default;
};

// The program's one tracer of each kind.
class CCollisionTracers
{
public:
    // Creates the four tracers (nothing when they exist).
    static void Create();
    static void Destroy();
    // Each is null before Create and after Destroy; the free functions then find nothing.
    static CTerrainTracer* Terrain();
    static CStaticMeshTracer* StaticMeshes();
    static CWaterTester* Water();
    static CObjectTracer* Objects();
};

// The smallest normal float: the height that stands for "no terrain here".
constexpr float TRACE_NO_HEIGHT = 1.1754944e-38f;

// The selected tests in the order terrain, static meshes, water; true when any hit. The
// nearest record is the hit with the smallest distance, the later in that order on a tie.
bool TraceRayAgainstWorld(const SRay& ray, float fLength, SWorldTraceResult& result, bool bTerrain, bool bStaticMeshes,
                          bool bWater);
// The same with the given tracers (any may be null: that test finds nothing).
bool TraceRayAgainstWorldWith(CCollisionTracer* pTerrain, CCollisionTracer* pStaticMeshes, CCollisionTracer* pWater,
                              const SRay& ray, float fLength, SWorldTraceResult& result, bool bTerrain,
                              bool bStaticMeshes, bool bWater);
// Along the segment; a segment of zero length hits nothing.
bool TraceSegmentAgainstWorld(const OrvexVector3f& vFrom, const OrvexVector3f& vTo, SWorldTraceResult& result,
                              bool bTerrain, bool bStaticMeshes, bool bWater);
bool TraceObjects(const SRay& ray, float fLength, uint32_t uMask, STraceResult& result);
bool GetHeightAboveTerrain(const OrvexVector3f& vPoint, float& fHeight);
// The height above the terrain or the water below, whichever is nearer; true when the
// terrain gave it (ties go to the terrain). Only water: its height and false; neither: 0 and
// false.
bool GetHeightAboveGround(const OrvexVector3f& vPoint, float& fHeight);
float GetHeightAboveGroundValue(const OrvexVector3f& vPoint);

// A body moving along its forward axis (a plane: its position, forward axis and speed).
struct SMovingBody
{
    OrvexVector3f m_vPosition;
    OrvexVector3f m_vForward; // unit
    float m_fSpeed = 0.0f;
};

// The plane flown through the cockpit as a moving body: its global position, nose and speed.
SMovingBody GetMovingBody(ICockpit& cockpit);

// How close the nearest obstacle lies along the look-ahead (forward x speed x time, dropped
// by fDrop): 1 at the nose, near 0 at the end, 0 when nothing is hit, the body stands or the
// look-ahead has no length.
float GetObstacleProximity(const SMovingBody& body, float fLookAheadTime, float fDrop);
// The same for the plane flown through the cockpit.
float GetObstacleProximity(ICockpit& cockpit, float fLookAheadTime, float fDrop);
// Where a projectile of the speed from the shooter meets the target moving along its unit
// direction; the target's position when it stands or no meeting lies ahead.
OrvexVector3f ComputeInterceptPoint(float fProjectileSpeed, const OrvexVector3f& vShooter, float fTargetSpeed,
                                    const OrvexVector3f& vTarget, const OrvexVector3f& vTargetDirection);
// The intercept for a machine-gun bullet in the air from the shooter's position.
OrvexVector3f ComputeAimPointForWeapon(const OrvexVector3f& vShooter, const SMovingBody& target);
// The same from the shooting plane's position at the target plane, each flown through its cockpit.
OrvexVector3f ComputeAimPointForWeapon(ICockpit& shooter, ICockpit& target);
// The intercept for the turret's own bullets (its gun's bullet speed) from the world position of
// its gun entity, the part it aims with; the target's position when the turret has no gun or
// gun entity yet.
OrvexVector3f ComputeTurretAimPoint(CBaseTurret& turret, const SMovingBody& target);

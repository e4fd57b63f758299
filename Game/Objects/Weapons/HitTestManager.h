// The mission's hit tests of ray bullets. When a machine-gun or turret bullet is launched, its
// whole flight (a segment from the muzzle along its direction, speed x life time long) is
// tested against the planes (at their predicted place), the air vehicles, ships, trains,
// ground vehicles and buildings, the terrain, the static meshes and the water; the result
// record inside the bullet says what it strikes, which part, and after what time. A burst of
// parallel rays is tested with its first and last ray only. Objects a ray passes close to are
// announced through the hit event. One manager per mission; the bullets and the bullet factory
// reach it through GetInstance. Main thread only.
//
// The air vehicles, trains, ground vehicles and buildings are walked for every ray; the manager
// keeps what that walk reads of each (its place, the largest extent of its shape's bounds)
// side by side in a copy of those lists, in their order, when the object access counts the
// changes of its lists and the manager is the instance. The copy is made again after any list changed; an entry is read again
// from its object after the object moved or its shape changed (the object tells the manager).
#pragma once

#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>
#include <vector>

class CInteractiveObject;
class IObjectAccess;

struct SHitTestRay
{
    OrvexVector3f m_vOrigin;
    OrvexVector3f m_vDirection{1.0f, 0.0f, 0.0f}; // unit length
};

// What a test found for one ray; every ray bullet keeps one.
struct SHitTestResult
{
    CInteractiveObject* m_pTarget = nullptr;
    int32_t m_iPartIndex = 0;         // -1 when no part was near; 0 for ships
    float m_fDistanceSquared = 0.0f;  // the target's selection key
    bool m_bPartHitExactly = false;   // the ray meets the part's box (or the ship's mesh)
    float m_fTimeToTarget = 0.0f;     // s
    bool m_bWaterHit = false;
    OrvexVector3f m_vWaterPoint;
    float m_fWaterDistance = 0.0f;
    float m_fTimeToWater = 0.0f;
    bool m_bGroundHit = false;        // terrain or a static mesh
    OrvexVector3f m_vGroundPoint;
    float m_fGroundDistance = 0.0f;
    float m_fTimeToGround = 0.0f;
    float m_fHitTime = 0.0f;          // s after which the bullet's flight ends

    // The part a burst copies from one ray to another: target to time to target, hit time.
    void CopyTargetFrom(const SHitTestResult& other)
    {
        m_pTarget = other.m_pTarget;
        m_iPartIndex = other.m_iPartIndex;
        m_fDistanceSquared = other.m_fDistanceSquared;
        m_bPartHitExactly = other.m_bPartHitExactly;
        m_fTimeToTarget = other.m_fTimeToTarget;
        m_fHitTime = other.m_fHitTime;
    }
};

// The nearest world hit of a trace.
struct SHitTestWorldHit
{
    bool m_bWater = false;   // the nearest hit is the water's
    float m_fDistance = 0.0f;
    OrvexVector3f m_vPoint;
};

// The world the tests trace against and the view they check; the mission's physics scene and
// render manager by default, a test's own world otherwise.
class IHitTestWorld
{
public:
    virtual ~IHitTestWorld() = default;
    // The nearest hit within fLength of the traced kinds: terrain and static meshes first,
    // then the water, which counts only when nearer.
    virtual bool TraceRay(const OrvexVector3f& vOrigin, const OrvexVector3f& vDirection, float fLength, bool bTerrain,
                          bool bStaticMeshes, bool bWater, SHitTestWorldHit& result) = 0;
    // The nearest body of the collision groups within fLength.
    virtual bool TraceObjects(const OrvexVector3f& vOrigin, const OrvexVector3f& vDirection, float fLength,
                              uint32_t uGroups, float& fDistance) = 0;
    // The first player's view: the camera of viewport 1 with its fields of view (radians).
    // False when there is none.
    virtual bool GetFirstPlayerView(OrvexVector3f& vPosition, OrvexMatrix3x3& mRotation, float& fFovX, float& fFovY) = 0;
};

class CHitTestManager
{
public:
    // Test mask bits.
    static constexpr uint32_t MASK_PLANES = 0x01;
    static constexpr uint32_t MASK_AIR_VEHICLES = 0x02;
    static constexpr uint32_t MASK_SHIPS = 0x04;
    static constexpr uint32_t MASK_TRAINS = 0x08;
    static constexpr uint32_t MASK_VEHICLES = 0x10;
    static constexpr uint32_t MASK_BUILDINGS = 0x20;
    static constexpr uint32_t MASK_WORLD_IN_VIEW = 0x40;
    static constexpr uint32_t MASK_WORLD_ALWAYS = 0x80;

    static constexpr float DETAIL_RANGE_SQUARED = 250000.0f;  // parts are tested within 500
    static constexpr float RANDOM_PART_RADIUS_LIMIT = 500.0f;
    static constexpr float WORLD_TEST_ALTITUDE_LIMIT = 3000.0f;
    static constexpr float VIEW_FAR_DISTANCE = 3000.0f;
    static constexpr float VIEW_MARGIN = 25.0f;

    // Sets the instance, reads the sphere multipliers of the physics tuning.
    explicit CHitTestManager(IObjectAccess* pObjects);
    // Clears the instance and the hit event.
    ~CHitTestManager();
    CHitTestManager(const CHitTestManager&) = delete;
    CHitTestManager& operator=(const CHitTestManager&) = delete;

    static CHitTestManager* GetInstance();

    TFunctorSingleOneArg<CInteractiveObject*>& GetHitEvent() { return m_HitEvent; }

    bool TestSegment(const SHitTestRay& ray, float fSpeed, float fTime, SHitTestResult& result, uint32_t uMask,
                     CInteractiveObject* pShooter, bool bFrontOnly);
    // Rays 0 and count - 1 are tested; the rays between take the nearer end's target, and for a
    // player's shot the ground and water points in between. A count of 0 tests nothing.
    void TestBulletBatch(const SHitTestRay* pRays, SHitTestResult* const* ppResults, int iCount, float fSpeed, float fTime,
                         uint32_t uMask, CInteractiveObject* pShooter, bool bFrontOnly);
    // The one plane against the ray, at its present place; the result is not initialised.
    bool TestSphere(CInteractiveObject* pTarget, const SHitTestRay& ray, float fSpeed, float fTime, SHitTestResult& result);
    bool TestWorld(const SHitTestRay& ray, float fSpeed, float fTime, bool bAlways, SHitTestResult& result);

    // The world the tests trace (the default one unless a test set its own; null restores it).
    void SetWorld(IHitTestWorld* pWorld);
    IHitTestWorld* GetWorld() const { return m_pWorld; }
    void SetSphereMultipliers(float fFromPlanes, float fFromPlayer, float fFromOther);

    // s, the frame's time
    void SetFrameTime(float fDt) { m_fFrameTime = fDt; }
    float GetFrameTime() const { return m_fFrameTime; }
    IObjectAccess* GetObjectAccess() const { return m_pObjects; }

    // Where a projectile of speed s from O meets a target at P moving along u at speed v; P
    // when v is not above 0 or no meeting lies ahead.
    static OrvexVector3f ComputeInterceptPoint(float s, const OrvexVector3f& O, float v, const OrvexVector3f& P,
                                               const OrvexVector3f& u);

    // The object moved or its shape changed: its entry in the instance's copy of the lists, if
    // it has one, is read again before it is next tested.
    static void OnObjectChanged(const CInteractiveObject* pObject);

private:
    struct SPartChoice
    {
        int m_iPart = -1;
        bool m_bExact = false;
        bool m_bCandidate = false;
    };

    bool TestPlanes(const SHitTestRay& ray, float fSpeed, float fLength, SHitTestResult& result,
                    CInteractiveObject* pShooter, bool bFrontOnly);
    // What the walk of the listed kinds reads of an object.
    struct SListedEntry
    {
        CInteractiveObject* m_pObject = nullptr;
        OrvexVector3f m_vPosition;
        float m_fRadius = 0.0f; // the largest extent of the shape's bounds
        bool m_bShape = false;     // it has a hit-test shape with bounds
        bool m_bShapeless = false; // its class has no hit-test shape: never tested
        bool m_bStale = true;      // to be read from the object again
    };
    static constexpr int LISTED_KINDS = 4; // air vehicles, trains, vehicles, buildings

    bool TestObjectList(int32_t iKind, const SHitTestRay& ray, float fLength, SHitTestResult& result,
                        CInteractiveObject* pShooter);
    // The walk through the access's list from pFirst on.
    bool WalkObjectList(CInteractiveObject* pFirst, const SHitTestRay& ray, float fLength, SHitTestResult& result,
                        CInteractiveObject* pShooter);
    // One listed object with the largest extent of its bounds at its place; true when recorded.
    bool TestListedObject(CInteractiveObject* pObject, const OrvexVector3f& vPosition, float R, const SHitTestRay& ray,
                          float fLength, SHitTestResult& result);
    // The copy of the listed kinds, made again when the lists changed; false when the access
    // does not count its changes.
    bool UpdateListedCopy();
    static void ReadListedEntry(SListedEntry& entry);
    bool TestShips(const SHitTestRay& ray, float fLength, SHitTestResult& result, CInteractiveObject* pShooter);
    SPartChoice TestParts(CInteractiveObject* pObject, const SHitTestRay& ray, const OrvexVector3f& vPlace,
                          const OrvexMatrix3x3& mOrientation, float fRadius, bool bNear) const;
    static void Record(SHitTestResult& result, CInteractiveObject* pObject, const SPartChoice& choice, float fKey);
    void FireHitEvent(CInteractiveObject* pObject) { m_HitEvent.Call(pObject); }

    IObjectAccess* m_pObjects; // not owned
    TFunctorSingleOneArg<CInteractiveObject*> m_HitEvent;
    float m_fSphereFromPlanes = 0.0f;
    float m_fSphereFromPlayer = 0.0f;
    float m_fSphereFromOther = 0.0f;
    IHitTestWorld* m_pWorld;        // not owned
    float m_fFrameTime = 0.0f;
    std::vector<SListedEntry> m_vListed;    // the listed kinds' objects, kind after kind
    int m_aiListedEnd[LISTED_KINDS] = {};  // each kind's end in m_vListed
    uint64_t m_uListedChanges = 0;          // the access's count the copy was made at (0: none)
    uint64_t m_uListedCopy = 0;             // the copy's number, unique among all copies made
};

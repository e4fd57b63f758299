// The physics scene over a Bullet dynamics world: actors, the table of collision groups (32 x 32,
// every pair colliding at first), the group-mask filter, the default material, gravity,
// stepping in fixed steps, contact reports gathered from every step of a frame (a pair touching
// in any of them is reported once, after the frame's steps) and closest-shape ray casts. Two shapes pair when neither actor has collision disabled, they are not both static,
// a kinematic actor's other is neither static nor kinematic (a frozen body is no kinematic one:
// it pairs), their groups collide and their group masks pass the filter:
//   (mask0 op0 constant0) op2 (mask1 op1 constant1), not zero  ==  filter bool.
// A pair is tested, and reported, only while one of its actors is an awake body (NxActor.h).
// A shape built from bad geometry (no points, no triangle, a point that is not a finite number
// or lies beyond MAX_COORDINATE, an index beyond its points, a grid of fewer than 2 x 2 samples
// or more than MAX_HEIGHTFIELD_SAMPLES) makes no actor: createActor returns null and
// GetLastError says why.
//
// Threads: one thread steps the scene (the main thread); actors may be created on another while
// it does not step (the game's loading task builds the static world while the main thread only
// draws). Every operation takes the scene's lock.
#pragma once

#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxTypes.h"

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

class btDynamicsWorld;
struct NxSceneBullet;

class NxMaterial
{
public:
    void setDynamicFriction(float f) { m_fDynamicFriction = f; }
    void setStaticFriction(float f) { m_fStaticFriction = f; }
    void setRestitution(float f) { m_fRestitution = f; }
    float getDynamicFriction() const { return m_fDynamicFriction; }
    float getStaticFriction() const { return m_fStaticFriction; }
    float getRestitution() const { return m_fRestitution; }

private:
    float m_fDynamicFriction = 0.5f;
    float m_fStaticFriction = 0.5f;
    float m_fRestitution = 0.0f;
};

class NxScene
{
public:
    static constexpr float MAX_COORDINATE = 1.0e6f;        // m, beyond any world of the game
    static constexpr int MAX_SHAPE_POINTS = 1 << 20;
    static constexpr int MAX_HEIGHTFIELD_SAMPLES = 1 << 20;
    // m, the longest ray cast (rays are cut to it) and the closest height-field samples: a ray
    // walks a height field cell by cell, so these two bound its work.
    static constexpr float MAX_RAY_LENGTH = 1.0e5f;
    static constexpr float MIN_HEIGHTFIELD_SPACING = 1.0f;

    explicit NxScene(const NxSceneDesc& desc = NxSceneDesc());
    ~NxScene();
    NxScene(const NxScene&) = delete;
    NxScene& operator=(const NxScene&) = delete;

    NxActor* createActor(const NxActorDesc& desc);
    void releaseActor(NxActor& actor);
    int getNbActors() const;
    const std::string& GetLastError() const { return m_sLastError; }

    void setGravity(const NxVec3& vGravity);
    NxVec3 getGravity() const { return m_vGravity; }
    void setTiming(float fFixedStep, int iMaxSteps);

    NxMaterial* getMaterialFromIndex(int iIndex) { return iIndex == 0 ? &m_DefaultMaterial : nullptr; }

    void setGroupCollisionFlag(NxCollisionGroup uGroup1, NxCollisionGroup uGroup2, bool bCollide);
    bool getGroupCollisionFlag(NxCollisionGroup uGroup1, NxCollisionGroup uGroup2) const;
    void setFilterOps(NxFilterOp eOp0, NxFilterOp eOp1, NxFilterOp eOp2);
    void setFilterBool(bool bFlag);
    void setFilterConstant0(const NxGroupsMask& mask);
    void setFilterConstant1(const NxGroupsMask& mask);
    // Whether two shapes may touch at all (the pair rule above).
    bool ShapesMayCollide(const NxShape& a, const NxShape& b) const;

    void setUserContactReport(NxUserContactReport* pReport) { m_pContactReport = pReport; }
    NxUserContactReport* getUserContactReport() const { return m_pContactReport; }

    // Advances the world by fDt in fixed steps (at most the maximum per call), then delivers
    // the contact reports of the pairs that touched in any of those steps, each pair once, in
    // the order they first touched. Not writable meanwhile.
    void simulate(float fDt);
    // Steps run so far.
    int GetStepCount() const { return m_iSteps; }
    bool isWritable() const { return !m_bStepping; }

    // The nearest shape the ray hits within fMaxDist among the shapes of that kind whose group
    // bit is set in uGroups; null when none. The ray's direction is normalised (distances are in
    // metres whatever its length); a zero direction finds nothing.
    NxShape* raycastClosestShape(const NxRay& ray, NxShapesType eShapes, NxRaycastHit& hit, NxU32 uGroups,
                                 float fMaxDist, NxU32 uHintFlags = NX_RAYCAST_SHAPE | NX_RAYCAST_IMPACT |
                                                                    NX_RAYCAST_NORMAL | NX_RAYCAST_DISTANCE,
                                 const NxGroupsMask* pGroupsMask = nullptr, void* pCache = nullptr) const;
    // The shapes of that kind whose group bit is set in uActiveGroups (and, with pGroupsMask,
    // whose group mask shares a bit with it) that overlap the box, touching included; actors with
    // collision disabled are passed over. At most uMaxShapes of them are written to ppShapes (none
    // when it is null); the count of all found is returned.
    NxU32 overlapOBBShapes(const NxBox& worldBox, NxShapesType eShapes, NxU32 uMaxShapes, NxShape** ppShapes,
                           NxU32 uActiveGroups = 0xFFFFFFFFu, const NxGroupsMask* pGroupsMask = nullptr) const;
    // The closest-shape ray casts answered so far, and those that found a shape.
    int GetRaycastCount() const;
    int GetRaycastHitCount() const;

    std::recursive_mutex& GetLock() const { return m_Mutex; }
    NxSceneBullet& GetBullet() const { return *m_pBullet; }

private:
    friend class NxActor;
    friend class NxShape;
    friend struct NxSceneBullet;
    // The shape is built again (new geometry, group or mask): its pairs are found again before
    // the next step, once however often it changed (finding them again walks every pair).
    void RefreshPairs(NxActor& actor);
    void RefreshStalePairs();
    // Bullet's call after each of its steps: the touching pairs of that step join the frame's.
    static void OnBulletStep(btDynamicsWorld* pWorld, float fStep);
    void GatherTouchingPairs();

    mutable std::recursive_mutex m_Mutex;
    std::unique_ptr<NxSceneBullet> m_pBullet;
    std::vector<std::unique_ptr<NxActor>> m_Actors;
    std::vector<std::unique_ptr<NxActor>> m_Released; // released while reports were delivered
    std::vector<NxActor*> m_PairsStale;               // actors whose pairs are found again before the next step
    NxVec3 m_vGravity;
    float m_fFixedStep;
    int m_iMaxSteps;
    NxMaterial m_DefaultMaterial;
    uint32_t m_auGroupCollide[32]; // bit j of entry i: groups i and j collide
    NxFilterOp m_aeFilterOps[3] = {NX_FILTEROP_AND, NX_FILTEROP_AND, NX_FILTEROP_AND};
    bool m_bFilterBool = false;
    NxGroupsMask m_FilterConstants[2];
    bool m_bFilterOn = false; // set once a filter setting is made; until then masks pass
    NxUserContactReport* m_pContactReport = nullptr;
    // The pairs touching in the steps of the frame being simulated, and the same pairs (the
    // lower actor first) to find one again.
    std::vector<NxContactPair> m_TouchingPairs;
    std::set<std::pair<const NxActor*, const NxActor*>> m_TouchingKeys;
    bool m_bStepping = false;
    int m_iSteps = 0;
    mutable int m_iRaycasts = 0;    // under m_Mutex
    mutable int m_iRaycastHits = 0; // under m_Mutex
    std::string m_sLastError;
};

// An actor of the physics scene and its one shape. The actor is a Bullet rigid body: static
// without a body; simulated by Bullet while its body moves freely; a Bullet kinematic object
// while the program moves it (every motion frozen, the kinematic flag, or a mesh or height
// field, which Bullet cannot simulate). The shape is the body's collision shape with its group,
// group mask and local position. Changes are made on the thread that owns the scene, while it
// is not stepping (NxScene::isWritable); the scene's lock guards them.
//
// Sleeping: a body is awake or asleep, and a pair of actors is only tested while one of them is
// an awake body. A simulated body sleeps when Bullet deactivates it (at rest for a while) and is
// woken by Bullet when an awake body pushes it. A body the program moves keeps a wake counter:
// it stays awake for that many seconds of simulation, then sleeps until the program wakes it
// (wakeUp) or moves it (which keeps it awake at least NX_DEFAULT_WAKE_COUNTER); touching an
// awake body does not wake it.
#pragma once

#include "Platform/PhysX/NxTypes.h"

#include <memory>

class NxScene;
class btRigidBody;
class btTransform;
class btCollisionShape;
class btTriangleIndexVertexArray;
struct NxActorBullet;

class NxShape
{
public:
    NxActor& getActor() const { return *m_pActor; }
    NxShapeType getType() const { return m_Desc.type; }

    void setGroup(NxCollisionGroup uGroup);
    NxCollisionGroup getGroup() const { return m_Desc.group; }
    void setGroupsMask(const NxGroupsMask& mask);
    const NxGroupsMask& getGroupsMask() const { return m_GroupsMask; }
    void setFlag(NxShapeFlag eFlag, bool bOn);
    bool getFlag(NxShapeFlag eFlag) const { return (m_uFlags & eFlag) != 0; }

    // Box only: new half extents. The shape is built again (and its pairs found again) only when
    // they differ from the present ones; so for setLocalPosition.
    void setDimensions(const NxVec3& vHalfExtents);
    NxVec3 getDimensions() const { return m_Desc.dimensions; }
    void setLocalPosition(const NxVec3& vPosition);
    NxVec3 getLocalPosition() const { return m_Desc.localPosition; }

    // Every hit of the ray on this shape up to fMaxDist; the nearest is returned in hit. The ray's
    // direction is normalised; a zero direction finds nothing.
    bool raycast(const NxRay& ray, float fMaxDist, NxU32 uHintFlags, NxRaycastHit& hit, bool bFirstHit) const;
    // Whether the shape overlaps the box / the axis-aligned box.
    bool checkOverlapOBB(const NxBox& box) const;
    bool checkOverlapAABB(const NxBounds3& bounds) const;

    // The shape's points (convex, mesh) and triangles (mesh), as built.
    const NxShapeDesc& GetDesc() const { return m_Desc; }

private:
    friend class NxActor;
    friend class NxScene;
    NxShape(NxActor* pActor, const NxShapeDesc& desc) : m_pActor(pActor), m_Desc(desc) {}

    NxActor* m_pActor;
    NxShapeDesc m_Desc;
    NxGroupsMask m_GroupsMask;
    NxU32 m_uFlags = NX_SF_VISUALIZATION;
};

class NxActor
{
public:
    ~NxActor();

    NxScene& getScene() const { return *m_pScene; }
    bool isDynamic() const { return m_bHasBody; }
    NxU32 getNbShapes() const { return 1; }
    NxShape* const* getShapes() const { return &m_pShapePtr; }

    void raiseActorFlag(NxActorFlag eFlag);
    void clearActorFlag(NxActorFlag eFlag);
    bool readActorFlag(NxActorFlag eFlag) const { return (m_uActorFlags & eFlag) != 0; }
    void raiseBodyFlag(NxBodyFlag eFlag);
    void clearBodyFlag(NxBodyFlag eFlag);
    bool readBodyFlag(NxBodyFlag eFlag) const { return (m_uBodyFlags & eFlag) != 0; }
    // Every motion flag raised: the body stays where the program puts it, and still pairs.
    bool isFrozen() const { return m_bHasBody && (m_uBodyFlags & NX_BF_FROZEN) == NX_BF_FROZEN; }
    // The kinematic flag: pairs with no static actor and no other kinematic one.
    bool isKinematic() const { return m_bHasBody && (m_uBodyFlags & NX_BF_KINEMATIC) != 0; }

    void setContactReportFlags(NxU32 uFlags) { m_uContactReportFlags = uFlags; }
    NxU32 getContactReportFlags() const { return m_uContactReportFlags; }
    void setGroup(NxCollisionGroup uGroup) { m_uActorGroup = uGroup; }
    NxCollisionGroup getGroup() const { return m_uActorGroup; }
    void setDominanceGroup(NxCollisionGroup uGroup) { m_uDominanceGroup = uGroup; }

    // Each setter writes the body's transform once and brings its bounds up to date once; a
    // position that is not finite is ignored.
    void setGlobalPosition(const NxVec3& vPosition);
    NxVec3 getGlobalPosition() const;
    void setGlobalOrientation(const NxMat33& mRotation);
    NxMat33 getGlobalOrientation() const;
    // Position and orientation together: one write.
    void setGlobalPose(const NxMat34& mPose);

    void setMass(float fMass);
    float getMass() const { return m_fMass; }
    void setLinearVelocity(const NxVec3& v);
    NxVec3 getLinearVelocity() const;
    void setAngularVelocity(const NxVec3& v);
    NxVec3 getAngularVelocity() const;

    // Asleep at once (a simulated body also stops).
    void putToSleep();
    // Awake; a body the program moves stays so for fWakeCounter seconds of simulation.
    void wakeUp(float fWakeCounter = NX_DEFAULT_WAKE_COUNTER);
    bool isSleeping() const;
    // s, the simulation time a body the program moves has left awake.
    float GetWakeCounter() const { return m_fWakeCounter; }

    void* userData = nullptr;

    // The Bullet body (benchmarks and tests compare with Bullet itself).
    btRigidBody* GetBulletBody() const;

private:
    friend class NxScene;
    friend class NxShape;
    NxActor(NxScene* pScene, const NxActorDesc& desc);
    // Gives the body its shape, mass and motion kind from the current flags.
    void ApplyShape();
    void ApplyMotionKind();
    // Whether Bullet keeps the body where the program puts it (no simulation).
    bool IsMovedByProgram() const;
    // Awake for at least that long more (the program moved the body).
    void KeepAwake(float fSeconds);
    // The body moved by the program: its transform and interpolated transform, its bounds, and
    // awake for the default time. Under the scene's lock.
    void PlaceBody(const btTransform& transform);
    // The scene ran fSeconds: a body the program moves falls asleep once its counter is spent.
    void RunDownWakeCounter(float fSeconds);

    NxScene* m_pScene;
    std::unique_ptr<NxShape> m_pShape;
    NxShape* m_pShapePtr = nullptr;
    std::unique_ptr<NxActorBullet> m_pBullet;
    bool m_bHasBody;
    bool m_bDeleted = false;
    bool m_bPairsStale = false; // in the scene's list of actors whose pairs are found again
    float m_fMass;
    NxU32 m_uActorFlags = 0;
    NxU32 m_uBodyFlags;
    float m_fWakeCounter; // s
    NxU32 m_uContactReportFlags = 0;
    NxCollisionGroup m_uActorGroup = 0;
    NxCollisionGroup m_uDominanceGroup = 0;
};

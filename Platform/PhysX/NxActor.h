// An actor of the physics scene and its one shape. The actor is a Bullet rigid body (static
// without a body, kinematic while its body is frozen); the shape is the body's collision shape
// with its group, group mask and local position. Changes are made on the thread that owns the
// scene, while it is not stepping (NxScene::isWritable); the scene's lock guards them.
#pragma once

#include "Platform/PhysX/NxTypes.h"

#include <memory>

class NxScene;
class btRigidBody;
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

    // Box only: new half extents.
    void setDimensions(const NxVec3& vHalfExtents);
    NxVec3 getDimensions() const { return m_Desc.dimensions; }
    void setLocalPosition(const NxVec3& vPosition);
    NxVec3 getLocalPosition() const { return m_Desc.localPosition; }

    // Every hit of the ray on this shape up to fMaxDist; the nearest is returned in hit.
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
    // Frozen (every motion flag raised): moved only by the program.
    bool isKinematic() const { return m_bHasBody && (m_uBodyFlags & NX_BF_FROZEN) == NX_BF_FROZEN; }

    void setContactReportFlags(NxU32 uFlags) { m_uContactReportFlags = uFlags; }
    NxU32 getContactReportFlags() const { return m_uContactReportFlags; }
    void setGroup(NxCollisionGroup uGroup) { m_uActorGroup = uGroup; }
    NxCollisionGroup getGroup() const { return m_uActorGroup; }
    void setDominanceGroup(NxCollisionGroup uGroup) { m_uDominanceGroup = uGroup; }

    void setGlobalPosition(const NxVec3& vPosition);
    NxVec3 getGlobalPosition() const;
    void setGlobalOrientation(const NxMat33& mRotation);
    NxMat33 getGlobalOrientation() const;

    void setMass(float fMass);
    float getMass() const { return m_fMass; }
    void setLinearVelocity(const NxVec3& v);
    NxVec3 getLinearVelocity() const;
    void setAngularVelocity(const NxVec3& v);
    NxVec3 getAngularVelocity() const;

    void putToSleep();
    void wakeUp(float fWakeCounter = 0.4f);
    bool isSleeping() const;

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

    NxScene* m_pScene;
    std::unique_ptr<NxShape> m_pShape;
    NxShape* m_pShapePtr = nullptr;
    std::unique_ptr<NxActorBullet> m_pBullet;
    bool m_bHasBody;
    bool m_bDeleted = false;
    float m_fMass;
    NxU32 m_uActorFlags = 0;
    NxU32 m_uBodyFlags;
    NxU32 m_uContactReportFlags = 0;
    NxCollisionGroup m_uActorGroup = 0;
    NxCollisionGroup m_uDominanceGroup = 0;
};

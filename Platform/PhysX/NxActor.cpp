/*
 * Carries actors and their shapes over to Bullet rigid bodies. The shape description is the
 * source: setters write to it and ApplyShape builds new Bullet geometry from it, then calls
 * ApplyMotionKind, which makes the body static, moved by the program or simulated. Mass, inertia,
 * collision flags and gravity are derived there, so it must run again after a change to shape,
 * mass or body flags. Changes that affect which actors collide end in the scene's RefreshPairs.
 * The scene's lock is recursive because locked methods call others that lock again, as KeepAwake
 * does through wakeUp.
 */
#include "Platform/PhysX/NxActor.h"

#include "Platform/PhysX/NxBullet.h"
#include "Platform/PhysX/NxScene.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

namespace
{
// Bullet keeps a margin inside a box; a box thinner than twice that is kept this thick.
constexpr float NX_ACTOR_MIN_BOX_HALF_EXTENT = 0.05f; // m

// Each axis is raised on its own: (1, 0.01, 2) becomes (1, 0.05, 2). The shape's description keeps
// the size as it was given.
btVector3 NxActorBoxHalfExtents(const NxVec3& v)
{
    return btVector3(std::max(v.x, NX_ACTOR_MIN_BOX_HALF_EXTENT), std::max(v.y, NX_ACTOR_MIN_BOX_HALF_EXTENT),
                     std::max(v.z, NX_ACTOR_MIN_BOX_HALF_EXTENT));
}

// A wake time as given, none when it is not a positive number, at most a day of simulation.
float NxActorWakeCounter(float fSeconds)
{
    // Infinity passes the comparison below and ends as 86400; NaN fails it and gives 0.
    constexpr float NX_ACTOR_MAX_WAKE_COUNTER = 86400.0f; // s
    return fSeconds > 0.0f ? std::min(fSeconds, NX_ACTOR_MAX_WAKE_COUNTER) : 0.0f;
}

// Compares exactly, with no tolerance, so even the smallest change of size or offset is applied.
bool NxShapeSame(const NxVec3& a, const NxVec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Whether any point of two objects is touching or inside the other.
struct NxActorOverlapResult : public btCollisionWorld::ContactResultCallback
{
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        // Bullet also reports points that are merely near, with a positive distance; zero is
        // touching and below zero is penetration.
        if (point.getDistance() <= 0.0f)
            m_bOverlap = true;
        return 0;
    }
    bool m_bOverlap = false;
};
} // namespace

// ---- NxShape

void NxShape::setGroup(NxCollisionGroup uGroup)
{
    std::lock_guard<std::recursive_mutex> lock(m_pActor->m_pScene->GetLock());
    // Setting the same group again returns here and costs no refresh of the pairs.
    if (m_Desc.group == uGroup)
        return;
    m_Desc.group = uGroup;
    m_pActor->m_pScene->RefreshPairs(*m_pActor);
}

void NxShape::setGroupsMask(const NxGroupsMask& mask)
{
    std::lock_guard<std::recursive_mutex> lock(m_pActor->m_pScene->GetLock());
    if (m_GroupsMask.bits0 == mask.bits0 && m_GroupsMask.bits1 == mask.bits1 && m_GroupsMask.bits2 == mask.bits2 &&
        m_GroupsMask.bits3 == mask.bits3)
        return;
    m_GroupsMask = mask;
    m_pActor->m_pScene->RefreshPairs(*m_pActor);
}

void NxShape::setFlag(NxShapeFlag eFlag, bool bOn) { m_uFlags = bOn ? (m_uFlags | eFlag) : (m_uFlags & ~NxU32(eFlag)); }

void NxShape::setDimensions(const NxVec3& vHalfExtents)
{
    // Other shape types ignore the call, and a size that is not finite never gets into the
    // description or Bullet's bounding boxes.
    if (m_Desc.type != NX_SHAPE_BOX || !std::isfinite(vHalfExtents.x) || !std::isfinite(vHalfExtents.y) ||
        !std::isfinite(vHalfExtents.z))
        return;
    std::lock_guard<std::recursive_mutex> lock(m_pActor->m_pScene->GetLock());
    // The same size keeps the shape and its pairs (building them again costs a broadphase pass).
    if (NxShapeSame(m_Desc.dimensions, vHalfExtents))
        return;
    m_Desc.dimensions = vHalfExtents;
    m_pActor->ApplyShape();
}

void NxShape::setLocalPosition(const NxVec3& vPosition)
{
    if (!std::isfinite(vPosition.x) || !std::isfinite(vPosition.y) || !std::isfinite(vPosition.z))
        return;
    std::lock_guard<std::recursive_mutex> lock(m_pActor->m_pScene->GetLock());
    if (NxShapeSame(m_Desc.localPosition, vPosition))
        return;
    // An offset other than zero makes ApplyShape wrap the geometry in a compound shape; for a
    // height field it adds to the centring offset.
    m_Desc.localPosition = vPosition;
    m_pActor->ApplyShape();
}

bool NxShape::raycast(const NxRay& ray, float fMaxDist, NxU32 uHintFlags, NxRaycastHit& hit, bool) const
{
    btVector3 vFrom, vTo;
    float fLength = 0.0f;
    // Yields the two end points and the length that later turns Bullet's hit fraction into a
    // distance. A ray that gives no segment is a miss.
    if (!NxRaySegment(ray, fMaxDist, vFrom, vTo, fLength))
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_pActor->m_pScene->GetLock());
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(vFrom);
    to.setOrigin(vTo);
    const btRigidBody* pBody = m_pActor->GetBulletBody();
    btCollisionWorld::ClosestRayResultCallback callback(vFrom, vTo);
    // Tests this actor's body alone, outside the world's own ray query, so other actors in between
    // do not block the ray and collision groups play no part.
    btCollisionWorld::rayTestSingle(from, to, const_cast<btRigidBody*>(pBody), pBody->getCollisionShape(),
                                    pBody->getWorldTransform(), callback);
    if (!callback.hasHit())
        return false;
    // A triangle too small for a float (sides of denormals) gives Bullet no normal it can
    // normalise: such a hit is no hit, rather than a point or normal that is not a number.
    btVector3 vNormal = callback.m_hitNormalWorld;
    if (vNormal.length2() > 0)
        vNormal.normalize();
    if (!NxHitFinite(callback.m_hitPointWorld, vNormal))
        return false;
    // The caller's hit is written only from here on; every miss above leaves it untouched.
    hit.shape = const_cast<NxShape*>(this);
    hit.worldImpact = NxFromBt(callback.m_hitPointWorld);
    hit.worldNormal = NxFromBt(vNormal);
    // The fraction runs from 0 at the start to 1 at the end of the segment: 0.25 of a 40 m ray is
    // 10 m.
    hit.distance = callback.m_closestHitFraction * fLength;
    // The hints are handed back as they came; they do not choose which fields are filled.
    hit.flags = uHintFlags;
    return true;
}

bool NxShape::checkOverlapOBB(const NxBox& box) const
{
    const NxVec3& e = box.extents;
    if (!std::isfinite(e.x) || !std::isfinite(e.y) || !std::isfinite(e.z) || !std::isfinite(box.center.x) ||
        !std::isfinite(box.center.y) || !std::isfinite(box.center.z) || e.x < 0 || e.y < 0 || e.z < 0)
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_pActor->m_pScene->GetLock());
    // The box and its object live only for this call and are never added to the world. Extents of
    // 0 are tested as a cube with sides of 0.1 m, because of the least half extent.
    btBoxShape shape(NxActorBoxHalfExtents(e));
    btCollisionObject object;
    object.setCollisionShape(&shape);
    object.setWorldTransform(btTransform(NxToBt(box.rot), NxToBt(box.center)));
    NxActorOverlapResult result;
    m_pActor->m_pScene->GetBullet().m_pWorld->contactPairTest(m_pActor->GetBulletBody(), &object, result);
    return result.m_bOverlap;
}

bool NxShape::checkOverlapAABB(const NxBounds3& bounds) const
{
    // Bounds from (0, 0, 0) to (4, 2, 1) give the centre (2, 1, 0.5) and those same numbers as
    // half extents. Bounds with min above max give a negative extent, which checkOverlapOBB
    // answers with false.
    NxBox box;
    box.center = NxVec3((bounds.min.x + bounds.max.x) * 0.5f, (bounds.min.y + bounds.max.y) * 0.5f,
                        (bounds.min.z + bounds.max.z) * 0.5f);
    box.extents = NxVec3((bounds.max.x - bounds.min.x) * 0.5f, (bounds.max.y - bounds.min.y) * 0.5f,
                         (bounds.max.z - bounds.min.z) * 0.5f);
    return checkOverlapOBB(box);
}

// ---- NxActor

NxActor::NxActor(NxScene* pScene, const NxActorDesc& desc)
    : m_pScene(pScene), m_pBullet(std::make_unique<NxActorBullet>()), m_bHasBody(desc.hasBody),
      m_fMass(desc.mass > 0 && std::isfinite(desc.mass) ? desc.mass : 1.0f), m_uBodyFlags(desc.bodyFlags),
      m_fWakeCounter(NxActorWakeCounter(desc.wakeUpCounter))
{
    userData = desc.userData;
    // The shape has to exist before the body, which points to it, and before ApplyShape, which
    // reads its description.
    m_pShape.reset(new NxShape(this, desc.shape));
    m_pShapePtr = m_pShape.get();
    // The body first, with a stand-in shape; ApplyShape builds the real one.
    static btEmptyShape s_NxActorNoShape;
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &s_NxActorNoShape);
    info.m_startWorldTransform = btTransform(NxToBt(desc.globalOrientation), NxToBt(desc.globalPosition));
    m_pBullet->m_pBody = std::make_unique<btRigidBody>(info);
    // Leads from a Bullet body back to the shape.
    m_pBullet->m_pBody->setUserPointer(m_pShapePtr);
    const NxMaterial* pMaterial = pScene->getMaterialFromIndex(0);
    m_pBullet->m_pBody->setFriction(pMaterial->getDynamicFriction());
    m_pBullet->m_pBody->setRestitution(pMaterial->getRestitution());
    // Made active before ApplyShape, because ApplyMotionKind asks whether the body sleeps and
    // carries the answer over.
    if (m_bHasBody)
        m_pBullet->m_pBody->forceActivationState(ACTIVE_TAG);
    // The body has no broadphase handle yet, so this call skips the world update and the pair
    // refresh.
    ApplyShape();
}

NxActor::~NxActor() = default;

btRigidBody* NxActor::GetBulletBody() const { return m_pBullet->m_pBody.get(); }

// Builds the geometry for the current description beside the old one, points the body at it and
// only then lets the old one go. The motion kind follows, since inertia depends on the shape, and
// last the world's box and pairs if the body is in the world.
void NxActor::ApplyShape()
{
    const NxShapeDesc& d = m_pShape->m_Desc;
    NxActorBullet& b = *m_pBullet;
    std::unique_ptr<btCollisionShape> pGeometry;
    btVector3 vOffset = NxToBt(d.localPosition);
    switch (d.type)
    {
    case NX_SHAPE_BOX: pGeometry = std::make_unique<btBoxShape>(NxActorBoxHalfExtents(d.dimensions)); break;
    case NX_SHAPE_SPHERE: pGeometry = std::make_unique<btSphereShape>(d.radius); break;
    case NX_SHAPE_CONVEX:
    {
        // The points are a flat run of x, y, z: 24 floats make 8 points, 12 bytes apart.
        auto pHull = std::make_unique<btConvexHullShape>(d.points.data(), static_cast<int>(d.points.size() / 3),
                                                         static_cast<int>(3 * sizeof(float)));
        pHull->optimizeConvexHull();
        // Optimising replaces the points with those of the hull, so the cached bounding box is
        // worked out again.
        pHull->recalcLocalAabb();
        pGeometry = std::move(pHull);
        break;
    }
    case NX_SHAPE_MESH:
        // Made once and kept through later rebuilds. Bullet does not copy the data: the array
        // points into m_MeshIndices and the description's points, so neither may be changed or
        // moved while it exists.
        if (!b.m_pMeshArray)
        {
            b.m_MeshIndices.assign(d.triangles.begin(), d.triangles.end());
            b.m_pMeshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(b.m_MeshIndices.size() / 3), b.m_MeshIndices.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(d.points.size() / 3), const_cast<float*>(d.points.data()),
                static_cast<int>(3 * sizeof(float)));
        }
        // The shape refers to the array, which must therefore outlive it; only the tree over the
        // triangles is built anew.
        pGeometry = std::make_unique<btBvhTriangleMeshShape>(b.m_pMeshArray.get(), true);
        break;
    case NX_SHAPE_HEIGHTFIELD:
    {
        // The smallest and largest height give Bullet the vertical range of the field, so at least
        // one height is needed.
        const auto range = std::minmax_element(d.heights.begin(), d.heights.end());
        const float fMin = *range.first, fMax = *range.second;
        // Bullet reads the heights in place, so the description must keep them unchanged. The 2
        // makes z the up axis.
        auto pField = std::make_unique<btHeightfieldTerrainShape>(d.columns, d.rows, d.heights.data(), 1.0f, fMin,
                                                                  fMax, 2, PHY_FLOAT, false);
        // The grid has a spacing of 1 by itself; the scale stretches x and y only, so heights stay
        // as given.
        pField->setLocalScaling(btVector3(d.sampleSpacing, d.sampleSpacing, 1.0f));
        // Bullet places a height field's centre at the body's origin; ours starts at its corner.
        b.m_vHeightfieldOffset = btVector3((d.columns - 1) * d.sampleSpacing * 0.5f,
                                           (d.rows - 1) * d.sampleSpacing * 0.5f, (fMin + fMax) * 0.5f);
        // With 5 columns, 3 rows, a spacing of 2 and heights from 10 to 30 the centre moves by (4,
        // 2, 20), which puts the first sample at the local position.
        vOffset += b.m_vHeightfieldOffset;
        pGeometry = std::move(pField);
        break;
    }
    }
    btCollisionShape* pUsed = pGeometry.get();
    std::unique_ptr<btCompoundShape> pCompound;
    // A Bullet shape has no offset of its own, so any offset needs a compound with the geometry as
    // its one child.
    if (!vOffset.isZero())
    {
        pCompound = std::make_unique<btCompoundShape>(false, 1);
        btTransform child;
        child.setIdentity();
        child.setOrigin(vOffset);
        pCompound->addChildShape(child, pGeometry.get());
        pUsed = pCompound.get();
    }
    // The order matters: the body lets go of the old shape first, then the old compound is freed,
    // and last the geometry that compound points to.
    b.m_pBody->setCollisionShape(pUsed);
    b.m_pCompound = std::move(pCompound);
    b.m_pGeometry = std::move(pGeometry);
    ApplyMotionKind();
    // Without a handle the body is not in the world, and there is no box or pair to renew.
    if (b.m_pBody->getBroadphaseHandle())
    {
        m_pScene->GetBullet().m_pWorld->updateSingleAabb(b.m_pBody.get());
        m_pScene->RefreshPairs(*this);
    }
}

bool NxActor::IsMovedByProgram() const
{
    // A triangle mesh or a height field cannot be simulated by Bullet: such a body stays frozen.
    const bool bConcave = m_pShape->getType() == NX_SHAPE_MESH || m_pShape->getType() == NX_SHAPE_HEIGHTFIELD;
    // A static actor gives false here, although the program may place it too: ApplyMotionKind
    // handles it as a case of its own.
    return m_bHasBody && (isFrozen() || isKinematic() || bConcave);
}

// Derives all of Bullet's motion settings from the actor's flags, mass and current shape. It can
// be repeated at any time, and a sleeping body stays asleep through it.
void NxActor::ApplyMotionKind()
{
    btRigidBody* pBody = m_pBullet->m_pBody.get();
    const btCollisionShape* pShape = pBody->getCollisionShape();
    // Read before the branches below, which force a new activation state.
    const bool bAwake = !isSleeping();
    // Both flags are dropped first, because the actor may have been of another kind until now.
    int iFlags = pBody->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (!m_bHasBody)
    {
        pBody->setMassProps(0, btVector3(0, 0, 0));
        iFlags |= btCollisionObject::CF_STATIC_OBJECT;
        // Static actors never count as awake: two of them, or one and a sleeping body, are not tested.
        pBody->forceActivationState(ISLAND_SLEEPING);
    }
    else if (IsMovedByProgram())
    {
        // To Bullet mass 0 means immovable: forces and contacts do not push the body, only the
        // program moves it.
        pBody->setMassProps(0, btVector3(0, 0, 0));
        iFlags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // The wake counter, not Bullet, decides when such a body sleeps.
        pBody->forceActivationState(bAwake ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }
    else
    {
        btVector3 vInertia(0, 0, 0);
        // Meshes and height fields, which Bullet cannot give a moving body's inertia, never get
        // here: IsMovedByProgram is true for them.
        pShape->calculateLocalInertia(m_fMass, vInertia);
        pBody->setMassProps(m_fMass, vInertia);
        // Left over from a time when the program moved the body, this state would keep it awake
        // for good. Other states stay as they are.
        if (pBody->getActivationState() == DISABLE_DEACTIVATION)
            pBody->forceActivationState(ACTIVE_TAG);
    }
    // Written after setMassProps, which changes the static flag by itself: with mass 0 it would
    // leave a kinematic body marked static as well.
    pBody->setCollisionFlags(iFlags);
    // Brings the world-space inertia into line with the new mass properties and the body's
    // rotation.
    pBody->updateInertiaTensor();
    // Keeps the Bullet world from putting its own gravity on the body, which would undo the choice
    // made for this actor below.
    pBody->setFlags(pBody->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const bool bGravity = m_bHasBody && !readBodyFlag(NX_BF_DISABLE_GRAVITY) && !IsMovedByProgram();
    pBody->setGravity(bGravity ? NxToBt(m_pScene->getGravity()) : btVector3(0, 0, 0));
}

void NxActor::raiseActorFlag(NxActorFlag eFlag)
{
    std::lock_guard<std::recursive_mutex> lock(m_pScene->GetLock());
    // A value of several bits counts as raised only when all of them are set, whereas
    // clearActorFlag has work to do as soon as one is.
    if ((m_uActorFlags & eFlag) == eFlag)
        return;
    m_uActorFlags |= eFlag;
    m_pScene->RefreshPairs(*this);
}

void NxActor::clearActorFlag(NxActorFlag eFlag)
{
    std::lock_guard<std::recursive_mutex> lock(m_pScene->GetLock());
    if ((m_uActorFlags & eFlag) == 0)
        return;
    m_uActorFlags &= ~NxU32(eFlag);
    m_pScene->RefreshPairs(*this);
}

void NxActor::raiseBodyFlag(NxBodyFlag eFlag)
{
    std::lock_guard<std::recursive_mutex> lock(m_pScene->GetLock());
    // Only the kinematic flag changes which actors pair.
    const bool bWasKinematic = isKinematic();
    m_uBodyFlags |= eFlag;
    // Runs for any flag, since freezing and gravity also change what is derived, and before the
    // refresh, so that the pairs are made for the new collision flags.
    ApplyMotionKind();
    if (bWasKinematic != isKinematic())
        m_pScene->RefreshPairs(*this);
}

void NxActor::clearBodyFlag(NxBodyFlag eFlag)
{
    std::lock_guard<std::recursive_mutex> lock(m_pScene->GetLock());
    const bool bWasKinematic = isKinematic();
    m_uBodyFlags &= ~NxU32(eFlag);
    ApplyMotionKind();
    if (bWasKinematic != isKinematic())
        m_pScene->RefreshPairs(*this);
}

void NxActor::setGlobalPosition(const NxVec3& vPosition)
{
    if (!std::isfinite(vPosition.x) || !std::isfinite(vPosition.y) || !std::isfinite(vPosition.z))
        return;
    std::lock_guard<std::recursive_mutex> lock(m_pScene->GetLock());
    // Starts from the present transform so that the rotation is kept.
    btTransform transform = GetBulletBody()->getWorldTransform();
    transform.setOrigin(NxToBt(vPosition));
    PlaceBody(transform);
}

// The common end of the position, orientation and pose setters. The caller holds the scene's lock.
void NxActor::PlaceBody(const btTransform& transform)
{
    btRigidBody* pBody = GetBulletBody();
    pBody->setWorldTransform(transform);
    // Bullet takes a kinematic body's velocity from the difference of these two transforms;
    // setting both makes this a jump instead of a fast movement.
    pBody->setInterpolationWorldTransform(transform);
    // Queries made before the next step then already find the body in its new place.
    if (pBody->getBroadphaseHandle())
        m_pScene->GetBullet().m_pWorld->updateSingleAabb(pBody);
    KeepAwake(NX_DEFAULT_WAKE_COUNTER);
}

NxVec3 NxActor::getGlobalPosition() const
{
    std::lock_guard<std::recursive_mutex> lock(m_pScene->GetLock());
    return NxFromBt(GetBulletBody()->getWorldTransform().getOrigin());
}

void NxActor::setGlobalOrientation(const NxMat33& mRotation)
{
    std::lock_guard<std::recursive_mutex> lock(m_pScene->GetLock());
    btTransform transform = GetBulletBody()->getWorldTransform();
    transform.setBasis(NxToBt(mRotation));
    PlaceBody(transform);
}

void NxActor::setGlobalPose(const NxMat34& mPose)
{
    // A position that is not finite leaves the position as it is, as setGlobalPosition does.
    const NxVec3& p = mPose.t;
    const bool bFinite = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    std::lock_guard<std::recursive_mutex> lock(m_pScene->GetLock());
    btTransform transform = GetBulletBody()->getWorldTransform();
    transform.setBasis(NxToBt(mPose.M));
    if (bFinite)
        transform.setOrigin(NxToBt(p));
    PlaceBody(transform);
}

NxMat33 NxActor::getGlobalOrientation() const
{
    std::lock_guard<std::recursive_mutex> lock(m_pScene->GetLock());
    return NxFromBt(GetBulletBody()->getWorldTransform().getBasis());
}

void NxActor::setMass(float fMass)
{
    if (!std::isfinite(fMass) || fMass <= 0)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_pScene->GetLock());
    m_fMass = fMass;
    // Inertia grows with the mass and is worked out again. A static or program-moved actor stays
    // at mass 0 in Bullet and uses m_fMass once it is simulated.
    ApplyMotionKind();
}

void NxActor::setLinearVelocity(const NxVec3& v)
{
    std::lock_guard<std::recursive_mutex> lock(m_pScene->GetLock());
    // Sets the velocity only: a sleeping actor is not woken and the wake counter stays as it is.
    GetBulletBody()->setLinearVelocity(NxToBt(v));
}

NxVec3 NxActor::getLinearVelocity() const
{
    std::lock_guard<std::recursive_mutex> lock(m_pScene->GetLock());
    return NxFromBt(GetBulletBody()->getLinearVelocity());
}

void NxActor::setAngularVelocity(const NxVec3& v)
{
    std::lock_guard<std::recursive_mutex> lock(m_pScene->GetLock());
    GetBulletBody()->setAngularVelocity(NxToBt(v));
}

NxVec3 NxActor::getAngularVelocity() const
{
    std::lock_guard<std::recursive_mutex> lock(m_pScene->GetLock());
    return NxFromBt(GetBulletBody()->getAngularVelocity());
}

void NxActor::putToSleep()
{
    std::lock_guard<std::recursive_mutex> lock(m_pScene->GetLock());
    if (!m_bHasBody)
        return;
    btRigidBody* pBody = GetBulletBody();
    // Velocities are cleared so that the body is at rest when something wakes it later.
    pBody->setLinearVelocity(btVector3(0, 0, 0));
    pBody->setAngularVelocity(btVector3(0, 0, 0));
    pBody->forceActivationState(ISLAND_SLEEPING);
    m_fWakeCounter = 0.0f;
}

void NxActor::wakeUp(float fWakeCounter)
{
    std::lock_guard<std::recursive_mutex> lock(m_pScene->GetLock());
    if (!m_bHasBody)
        return;
    // A counter of 0 still wakes the actor; one moved by the program then goes back to sleep at
    // the next RunDownWakeCounter.
    m_fWakeCounter = NxActorWakeCounter(fWakeCounter);
    btRigidBody* pBody = GetBulletBody();
    // For a program-moved body Bullet's own sleeping is switched off and the counter decides. A
    // simulated body is only activated, and Bullet puts it to sleep by its own rules.
    if (IsMovedByProgram())
        pBody->forceActivationState(DISABLE_DEACTIVATION);
    else
        pBody->activate(true);
}

// Raises the counter but never lowers it. For 0.4 s, an awake actor with 5 s left is not touched
// and one with 0.1 s left gets 0.4; a sleeping one is woken with the larger of the two.
void NxActor::KeepAwake(float fSeconds)
{
    if (m_bHasBody && (isSleeping() || m_fWakeCounter < fSeconds))
        wakeUp(std::max(m_fWakeCounter, fSeconds));
}

// Counts only for awake actors that the program moves. With 0.4 s left and steps of 0.25 s, the
// first leaves 0.15 and the second falls below 0 and puts the actor to sleep.
void NxActor::RunDownWakeCounter(float fSeconds)
{
    if (!IsMovedByProgram() || isSleeping())
        return;
    m_fWakeCounter -= fSeconds;
    if (m_fWakeCounter <= 0.0f)
        putToSleep();
}

bool NxActor::isSleeping() const
{
    std::lock_guard<std::recursive_mutex> lock(m_pScene->GetLock());
    // A static actor is held in Bullet's sleeping state but answers false here.
    return m_bHasBody && GetBulletBody()->getActivationState() == ISLAND_SLEEPING;
}

/*
 * Gives a game object one physics actor, shaped as a box, a model's hull or mesh, or a sphere, and
 * keeps the two in step. Setters and attach calls change members and raise bits in m_uDirty;
 * SyncToPhysics turns the raised bits into actor writes, at once or when the manager works through
 * its step list. m_bSimulated sets the direction: while it is false the pose flows from the owner
 * or the object to the actor, while it is true the pose is read back from the actor. CreateBody
 * can fail, so GetActor may return null and its callers test for that.
 */
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"

#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/Physics/VisPhysXObject.h"

namespace
{
const char* const PHYSX_INTERACTIVE_SOURCE = "Game/World/Physics/PhysXInteractiveCollisionalObject";
// How long a woken body stays awake at least.
constexpr float PHYSX_INTERACTIVE_WAKE_TIME = 0.4f; // s

// Element by element with the same row and column on both sides, so no transposition takes place.
NxMat33 PhysXInteractiveToNx(const OrvexMatrix3x3& m)
{
    NxMat33 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m(i, j);
    return r;
}

// The manager's scene takes precedence: once a manager exists its answer is returned even if that
// is null, and the module is asked only when there is no manager.
NxScene* PhysXInteractiveScene()
{
    const CVNPhysXManager* pManager = CVNPhysXManager::GetInstance();
    if (pManager)
        return pManager->GetScene();
    const vPhysXModule* pModule = vPhysXModule::GetInstance();
    return pModule ? pModule->GetPhysXScene() : nullptr;
}
} // namespace

CPhysXInteractiveCollisionalObject::CPhysXInteractiveCollisionalObject(const OrvexVector3f& vBoxMin,
                                                                       const OrvexVector3f& vBoxMax,
                                                                       const OrvexVector3f& vPosition, bool bStatic)
    : CPhysXCollisionalObject(PHYSX_INTERACTIVE_SOURCE), m_iShapeKind(SHAPE_BOX), m_vBoxMin(vBoxMin),
      m_vBoxMax(vBoxMax), m_vPosition(vPosition), m_bStatic(bStatic)
{
    // CreateBody takes the pose from the base object, so the position has to be stored there
    // first. The qualified call goes past this class's SetPosition, which would also raise a dirty
    // bit.
    CCollisionalObject3d::SetPosition(vPosition);
    CreateBody();
}

CPhysXInteractiveCollisionalObject::CPhysXInteractiveCollisionalObject(const char* szModelFile,
                                                                       const OrvexVector3f& vScale,
                                                                       const OrvexVector3f& vPosition, bool bStatic,
                                                                       bool bTriangleMesh)
    : CPhysXCollisionalObject(PHYSX_INTERACTIVE_SOURCE), m_iShapeKind(bTriangleMesh ? SHAPE_TRIANGLE_MESH : SHAPE_CONVEX),
      m_vPosition(vPosition), m_bStatic(bStatic), m_vScale(vScale), m_sModelFile(szModelFile)
{
    // As for the box, the base position must be set before CreateBody reads it.
    CCollisionalObject3d::SetPosition(vPosition);
    CreateBody();
}

CPhysXInteractiveCollisionalObject::CPhysXInteractiveCollisionalObject(float fRadius, const OrvexVector3f& vPosition,
                                                                       bool bStatic)
    : CPhysXCollisionalObject(PHYSX_INTERACTIVE_SOURCE), m_iShapeKind(SHAPE_SPHERE), m_fRadius(fRadius),
      m_vPosition(vPosition), m_bStatic(bStatic)
{
    CCollisionalObject3d::SetPosition(vPosition);
    CreateBody();
}

// Defined here and not in the header because the unique_ptr member needs the complete vPhysXObject
// to destroy it, and the header only declares that class.
CPhysXInteractiveCollisionalObject::~CPhysXInteractiveCollisionalObject() = default;

// Builds the descriptor from the stored shape members and hands over m_pBody only after the scene
// has accepted the actor. Each early return leaves m_pBody as it was, which is null on the paths
// that lead here; StartSimulation then tries once more. The new actor is frozen, without gravity,
// not colliding and asleep, so that it has no effect until SyncToPhysics applies the object's
// state.
void CPhysXInteractiveCollisionalObject::CreateBody()
{
    NxScene* pScene = PhysXInteractiveScene();
    if (!pScene)
    {
        ORVEX_REPORT("CPhysXInteractiveCollisionalObject::CreateBody", "no physics scene: the body is not made");
        return;
    }
    NxActorDesc desc;
    // A static body (buildings, airfields) is a static actor: the static-shapes queries of the
    // world find it, and it never pairs with the static world.
    desc.hasBody = !m_bStatic;
    desc.mass = m_fMass;
    desc.bodyFlags = NX_BF_FROZEN | NX_BF_DISABLE_GRAVITY;
    // In a constructor there is no owner yet, so this is the object's own place; when ReloadMesh
    // rebuilds an attached body it is the place in the owner's frame.
    const NxMat34 pose = GetBodyPose();
    desc.globalPosition = pose.t;
    desc.globalOrientation = pose.M;
    switch (m_iShapeKind)
    {
    case SHAPE_BOX:
    {
        // Corners (-1, -2, 0) and (3, 2, 4) give half extents (2, 2, 2) and the centre (1, 0, 2).
        // The shape takes half extents, not full edge lengths.
        m_vHalfExtents = (m_vBoxMax - m_vBoxMin) * 0.5f;
        const OrvexVector3f vCentre = m_vBoxMin + m_vHalfExtents;
        desc.shape.type = NX_SHAPE_BOX;
        desc.shape.dimensions = NxVec3(m_vHalfExtents.x, m_vHalfExtents.y, m_vHalfExtents.z);
        // The body sits at the object's origin, the box around its centre in the object's space.
        desc.shape.localPosition = NxVec3(vCentre.x, vCentre.y, vCentre.z);
        break;
    }
    case SHAPE_CONVEX:
    case SHAPE_TRIANGLE_MESH:
    {
        // Hull and mesh differ only in the last argument of the load, true for a hull. A missing
        // module ends in the same report as a model without a shape.
        vPhysXModule* pModule = vPhysXModule::GetInstance();
        const float afScale[3] = {m_vScale.x, m_vScale.y, m_vScale.z};
        VSmartPtr<vPhysXShapeProxy> spProxy =
            pModule ? pModule->LoadFromFile(m_sModelFile.AsChar(), afScale, m_iShapeKind == SHAPE_CONVEX) : nullptr;
        if (!spProxy || spProxy->GetShapeData().IsEmpty())
        {
            ORVEX_REPORT("CPhysXInteractiveCollisionalObject::CreateBody", "model %s gives no shape; no body",
                         m_sModelFile.AsChar());
            return;
        }
        desc.shape = spProxy->GetShapeData().MakeShapeDesc();
        break;
    }
    case SHAPE_SPHERE:
        desc.shape.type = NX_SHAPE_SPHERE;
        desc.shape.radius = m_fRadius;
        break;
    }
    // Held in a local until the actor exists, so a refused body is destroyed on return and m_pBody
    // does not point to an object without an actor.
    auto pBody = std::make_unique<vPhysXObject>();
    if (!pBody->CreateActor(pScene, desc))
    {
        ORVEX_REPORT("CPhysXInteractiveCollisionalObject::CreateBody", "the scene refused the body: %s",
                     pScene->GetLastError().c_str());
        return;
    }
    // The way back from the physics object to this one; it has to be set again for each new body.
    pBody->m_pCollisionObject = this;
    pBody->GetActor()->raiseActorFlag(NX_AF_DISABLE_COLLISION);
    pBody->GetActor()->putToSleep();
    m_pBody = std::move(pBody);
}

// The index is ignored, since there is one actor at most.
NxActor* CPhysXInteractiveCollisionalObject::GetActor(int) { return m_pBody ? m_pBody->GetActor() : nullptr; }

// Writes to the actor are allowed only while the scene is writable. Otherwise the dirty bits stay
// raised and the manager gets this object for its step list; with no manager they wait for a later
// sync.
void CPhysXInteractiveCollisionalObject::ApplyOrQueue()
{
    if (PhysXIsSceneWritable())
        SyncToPhysics();
    else if (CVNPhysXManager* pManager = CVNPhysXManager::GetInstance())
        pManager->AddToStepList(this);
}

// Only marks the pose. GetBodyPose reads the owner when the sync runs, so a queued change takes
// the owner's transform of that moment, not of this call.
void CPhysXInteractiveCollisionalObject::OnMatrixChange()
{
    m_uDirty |= DIRTY_POSITION | DIRTY_ORIENTATION;
    ApplyOrQueue();
}

// Switching collision on is queued even when the scene is writable, unlike the changes that go
// through ApplyOrQueue. SyncToPhysics looks at m_pOwner when it runs, so an attach followed by a
// detach before the sync ends with collision off.
void CPhysXInteractiveCollisionalObject::OnAttachToCollisional(CCollisional* pCollisional)
{
    m_pOwner = pCollisional;
    m_uDirty |= DIRTY_COLLISION;
    if (CVNPhysXManager* pManager = CVNPhysXManager::GetInstance())
        pManager->AddToStepList(this);
}

void CPhysXInteractiveCollisionalObject::OnDetachFromCollisional(CCollisional*)
{
    // Cleared before the sync, which takes a null owner as the order to switch collision off. From
    // here on the followed pose is the object's own again.
    m_pOwner = nullptr;
    m_uDirty |= DIRTY_COLLISION;
    if (CVNPhysXManager* pManager = CVNPhysXManager::GetInstance())
        pManager->AddToStepList(this);
}

// While simulated the scene owns the pose, so the stored position is left alone and the sync skips
// the pose write. The bit is only raised here, without queueing: the next SyncToPhysics picks it
// up.
void CPhysXInteractiveCollisionalObject::SetPosition(const OrvexVector3f& vPosition)
{
    if (!m_bSimulated)
        CCollisionalObject3d::SetPosition(vPosition);
    m_uDirty |= DIRTY_POSITION;
}

void CPhysXInteractiveCollisionalObject::SetOrientation(const OrvexMatrix3x3& mOrientation)
{
    if (!m_bSimulated)
        CCollisionalObject3d::SetOrientation(mOrientation);
    m_uDirty |= DIRTY_ORIENTATION;
}

// Raises both pose bits, which SyncToPhysics answers with a single setGlobalPose.
void CPhysXInteractiveCollisionalObject::SetTransform(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation)
{
    if (!m_bSimulated)
        CCollisionalObject3d::SetTransform(vPosition, mOrientation);
    m_uDirty |= DIRTY_POSITION | DIRTY_ORIENTATION;
}

// The simulated position is copied into a mutable member because a reference is returned. The next
// call during simulation overwrites it, so a caller that compares two moments has to copy the
// value.
const OrvexVector3f& CPhysXInteractiveCollisionalObject::GetPosition() const
{
    if (m_bSimulated && m_pBody && m_pBody->GetActor())
    {
        const NxVec3 p = m_pBody->GetActor()->getGlobalPosition();
        m_vCachedPosition = OrvexVector3f(p.x, p.y, p.z);
        return m_vCachedPosition;
    }
    return GetFollowedPosition();
}

// GetOrientation of this class ends here too. As with GetPosition, the reference leads to a cache
// that the next simulated read overwrites.
const OrvexMatrix3x3& CPhysXInteractiveCollisionalObject::GetRotationMatrix() const
{
    if (m_bSimulated && m_pBody && m_pBody->GetActor())
    {
        const NxMat33 r = m_pBody->GetActor()->getGlobalOrientation();
        m_mCachedOrientation = OrvexMatrix3x3(r.m[0][0], r.m[0][1], r.m[0][2], r.m[1][0], r.m[1][1], r.m[1][2],
                                              r.m[2][0], r.m[2][1], r.m[2][2]);
        return m_mCachedOrientation;
    }
    return GetFollowedOrientation();
}

NxMat34 CPhysXInteractiveCollisionalObject::GetBodyPose() const
{
    // Attached, the position given at construction is the body's place in its owner's frame (the
    // pass-by box reaches ahead of the camera, the nose probe sits 8 ahead of it); alone, it is
    // the body's own place.
    const OrvexMatrix3x3& m = GetFollowedOrientation();
    // The offset is turned by the owner's matrix before it is added. With the owner at (100, 0,
    // 0), turned so that its x axis points along world y, an offset of (8, 0, 0) becomes (0, 8, 0)
    // and the body sits at (100, 8, 0). The body has no turn of its own in that frame.
    OrvexVector3f p = GetFollowedPosition();
    if (m_pOwner)
        p = p + OrvexVector3f(m(0, 0) * m_vPosition.x + m(0, 1) * m_vPosition.y + m(0, 2) * m_vPosition.z,
                              m(1, 0) * m_vPosition.x + m(1, 1) * m_vPosition.y + m(1, 2) * m_vPosition.z,
                              m(2, 0) * m_vPosition.x + m(2, 1) * m_vPosition.y + m(2, 2) * m_vPosition.z);
    return NxMat34(PhysXInteractiveToNx(m), NxVec3(p.x, p.y, p.z));
}

const OrvexVector3f& CPhysXInteractiveCollisionalObject::GetFollowedPosition() const
{
    // The base class must be named here: a plain GetPosition would be the override above, which
    // calls this function again without end.
    return m_pOwner ? m_pOwner->GetPosition() : CCollisionalObject3d::GetPosition();
}

const OrvexMatrix3x3& CPhysXInteractiveCollisionalObject::GetFollowedOrientation() const
{
    // Named for the same reason: the overridden GetOrientation leads back here through
    // GetRotationMatrix.
    return m_pOwner ? m_pOwner->GetOrientation() : CCollisionalObject3d::GetOrientation();
}

// Marks the words for the next SyncToPhysics, which passes them to the actor through
// ApplyFilteringWords. The group also counts for IsCollisionActive, where 0 means off.
void CPhysXInteractiveCollisionalObject::SetGroup(int iCategory)
{
    m_uDirty |= DIRTY_FILTER;
    CPhysXCollisionalObject::SetGroup(iCategory);
}

void CPhysXInteractiveCollisionalObject::SetMask(int iMask)
{
    m_uDirty |= DIRTY_FILTER;
    CPhysXCollisionalObject::SetMask(iMask);
}

// Tests an oriented box against the actor's shapes and stops at the first overlap. An object
// without a body overlaps nothing.
bool CPhysXInteractiveCollisionalObject::TestShapesA(const OrvexVector3f& vCenter, const OrvexVector3f& vHalfExtents,
                                                     const OrvexMatrix3x3& mOrientation)
{
    NxActor* pActor = GetActor(0);
    if (!pActor)
        return false;
    NxBox box;
    box.center = NxVec3(vCenter.x, vCenter.y, vCenter.z);
    box.extents = NxVec3(vHalfExtents.x, vHalfExtents.y, vHalfExtents.z);
    box.rot = PhysXInteractiveToNx(mOrientation);
    for (NxU32 i = 0; i < pActor->getNbShapes(); ++i)
        if (pActor->getShapes()[i]->checkOverlapOBB(box))
            return true;
    return false;
}

// The same test for an axis-aligned box, given by its corners.
bool CPhysXInteractiveCollisionalObject::TestShapesB(const OrvexVector3f& vMin, const OrvexVector3f& vMax)
{
    NxActor* pActor = GetActor(0);
    if (!pActor)
        return false;
    NxBounds3 bounds;
    bounds.min = NxVec3(vMin.x, vMin.y, vMin.z);
    bounds.max = NxVec3(vMax.x, vMax.y, vMax.z);
    for (NxU32 i = 0; i < pActor->getNbShapes(); ++i)
        if (pActor->getShapes()[i]->checkOverlapAABB(bounds))
            return true;
    return false;
}

void CPhysXInteractiveCollisionalObject::SetDebugVisible(bool bOn)
{
    if (NxActor* pActor = GetActor(0))
        for (NxU32 i = 0; i < pActor->getNbShapes(); ++i)
            pActor->getShapes()[i]->setFlag(NX_SF_VISUALIZATION, bOn);
}

// Makes up for a body that could not be created earlier, for example because no scene existed at
// construction. If it fails again the object stays unstarted. Starting does not set the body in
// motion; StartPhysicSimulation does that.
void CPhysXInteractiveCollisionalObject::StartSimulation()
{
    if (!m_pBody)
        CreateBody();
    NxActor* pActor = GetActor(0);
    if (!pActor)
        return;
    PrepareStartedBody(pActor);
}

// Puts the actor into a known resting state, then lets a full sync lift whatever the object's
// state says otherwise: an attached owner clears the collision flag, m_bSimulated clears the
// freeze and the gravity flag. The flags must therefore come before SyncToPhysics, or they would
// undo it. pActor has to be the actor of m_pBody, which is used here unchecked.
void CPhysXInteractiveCollisionalObject::PrepareStartedBody(NxActor* pActor)
{
    pActor->raiseActorFlag(NX_AF_DISABLE_COLLISION);
    pActor->putToSleep();
    m_pBody->m_pCollisionObject = this;
    pActor->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
    pActor->setContactReportFlags(NX_NOTIFY_ALL);
    pActor->raiseBodyFlag(NX_BF_FROZEN);
    pActor->setGroup(0);
    pActor->setDominanceGroup(0);
    // Remembered for ReloadMesh, which has to repeat this preparation on the replacement actor.
    m_bSimulationStarted = true;
    // Every state of the object goes to the body: gravity and motion by the simulation switch,
    // collision, filtering and pose.
    m_uDirty = DIRTY_ALL;
    SetDebugVisible(false);
    SyncToPhysics();
}

// Writes each marked state to the actor and clears all bits at the end. It must run while the
// scene is writable. The bits say only what to look at; the values come from the members as they
// are now, so several changes before one sync cost a single write of the last value.
void CPhysXInteractiveCollisionalObject::SyncToPhysics()
{
    if (m_uDirty == 0)
        return;
    NxActor* pActor = GetActor(0);
    if (!pActor)
    {
        // Nothing is lost by dropping the bits: StartSimulation and ReloadMesh raise all of them
        // once a body has been made.
        m_uDirty = 0;
        return;
    }
    if (!m_bSimulated && (m_uDirty & (DIRTY_POSITION | DIRTY_ORIENTATION)))
        pActor->setGlobalPose(GetBodyPose()); // in one write: a followed pose changes as a whole
    if (m_uDirty & DIRTY_FILTER)
    {
        ApplyFilteringWords(pActor, false);
        // New words ask anew what the body lies in: a body the program moves is woken to meet it,
        // as when its collision is switched on (a static world never wakes it).
        if (m_pOwner && !m_bSimulated)
            pActor->wakeUp(PHYSX_INTERACTIVE_WAKE_TIME);
    }
    if (m_uDirty & DIRTY_SIMULATION)
    {
        // Mass and the two flags come first, then the velocities and the wake-up, so the body is
        // already free to move when it gets its speed.
        if (m_bSimulated)
        {
            pActor->setMass(m_fMass);
            pActor->clearBodyFlag(NX_BF_FROZEN);
            pActor->clearBodyFlag(NX_BF_DISABLE_GRAVITY);
            pActor->setLinearVelocity(NxVec3(m_vVelocity.x, m_vVelocity.y, m_vVelocity.z));
            pActor->setAngularVelocity(NxVec3(m_vAngularVelocity.x, m_vAngularVelocity.y, m_vAngularVelocity.z));
            pActor->wakeUp(PHYSX_INTERACTIVE_WAKE_TIME);
        }
        else
        {
            // The speed is taken away along with the freedom to move, so none of the old motion is
            // left on the frozen actor.
            pActor->setLinearVelocity(NxVec3());
            pActor->setAngularVelocity(NxVec3());
            pActor->raiseBodyFlag(NX_BF_FROZEN);
            pActor->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
        }
    }
    if (m_uDirty & DIRTY_COLLISION)
    {
        if (m_pOwner)
        {
            pActor->clearActorFlag(NX_AF_DISABLE_COLLISION);
            pActor->wakeUp(PHYSX_INTERACTIVE_WAKE_TIME);
        }
        else
        {
            pActor->raiseActorFlag(NX_AF_DISABLE_COLLISION);
            // A simulated body that loses its owner stops colliding but stays awake, so that it
            // goes on moving.
            if (!m_bSimulated)
                pActor->putToSleep();
        }
    }
    if ((m_uDirty & DIRTY_BOX_SIZE) && m_iShapeKind == SHAPE_BOX)
    {
        // The box around its centre in the object's space: its minimum corner where the
        // corners put it.
        const OrvexVector3f vCentre = m_vBoxMin + m_vHalfExtents;
        // The descriptor gave the actor one shape, so the first is the box. DIRTY_ALL brings the
        // other kinds here as well, hence the test of the kind above.
        NxShape* pShape = pActor->getShapes()[0];
        pShape->setLocalPosition(NxVec3(vCentre.x, vCentre.y, vCentre.z));
        pShape->setDimensions(NxVec3(m_vHalfExtents.x, m_vHalfExtents.y, m_vHalfExtents.z));
    }
    m_uDirty = 0;
}

// Stores the parameters and switches the mode at once, while the actor may change only at a later
// sync. Until then GetPosition already reads the actor, which still rests at its last pose.
void CPhysXInteractiveCollisionalObject::StartPhysicSimulation(const SPhysicSimulationParams& params)
{
    m_vVelocity = params.m_vVelocity;
    m_vAngularVelocity = params.m_vAngularVelocity;
    m_fMass = params.m_fMass;
    // The first of the four values goes to m_fBodyValue, the others move down by one: the defaults
    // {1, 0, 0.95, 0.95} give 1 and {0, 0.95, 0.95}.
    m_fBodyValue = params.m_afFurther[0];
    for (int i = 0; i < 3; ++i)
        m_afFurther[i] = params.m_afFurther[i + 1];
    m_bSimulated = true;
    m_uDirty |= DIRTY_SIMULATION;
    ApplyOrQueue();
}

// GetPosition returns to the followed pose immediately; the actor is halted and frozen when the
// sync runs.
void CPhysXInteractiveCollisionalObject::StopPhysicSimulation()
{
    m_bSimulated = false;
    m_uDirty |= DIRTY_SIMULATION;
    ApplyOrQueue();
}

// Neither checks the shape kind nor queues the object, so both are left to the caller. vMin must
// be the lower corner on each axis, or the half extents turn negative.
void CPhysXInteractiveCollisionalObject::StoreBoxCorners(const OrvexVector3f& vMin, const OrvexVector3f& vMax)
{
    m_vBoxMin = vMin;
    m_vBoxMax = vMax;
    m_vHalfExtents = (vMax - vMin) * 0.5f;
    m_uDirty |= DIRTY_BOX_SIZE;
}

void CPhysXInteractiveCollisionalObject::SetBoxCorners(const OrvexVector3f& vMin, const OrvexVector3f& vMax)
{
    // Other kinds ignore the call, since their geometry does not come from the corners.
    if (m_iShapeKind != SHAPE_BOX)
        return;
    StoreBoxCorners(vMin, vMax);
    ApplyOrQueue();
}

// Refreshes the member from the actor where there is one; without an actor the last stored value
// is returned.
const OrvexVector3f& CPhysXInteractiveCollisionalObject::GetVelocity()
{
    if (NxActor* pActor = GetActor(0))
    {
        const NxVec3 v = pActor->getLinearVelocity();
        m_vVelocity = OrvexVector3f(v.x, v.y, v.z);
    }
    return m_vVelocity;
}

const OrvexVector3f& CPhysXInteractiveCollisionalObject::GetAngularVelocity()
{
    if (NxActor* pActor = GetActor(0))
    {
        const NxVec3 v = pActor->getAngularVelocity();
        m_vAngularVelocity = OrvexVector3f(v.x, v.y, v.z);
    }
    return m_vAngularVelocity;
}

void CPhysXInteractiveCollisionalObject::ReloadMesh(const char* szModelFile)
{
    m_sModelFile = szModelFile;
    if (!PhysXIsSceneWritable() || (m_iShapeKind != SHAPE_CONVEX && m_iShapeKind != SHAPE_TRIANGLE_MESH))
        return;
    // The old body goes before the new one is made, which is why the scene has to be writable. If
    // the new model gives no shape, the object is left without a body.
    m_pBody.reset();
    CreateBody();
    // A body already started keeps what its start gave it (its contacts reported, gravity as
    // the simulation switch says); one not started yet gets it when it starts.
    if (NxActor* pActor = m_bSimulationStarted ? GetActor(0) : nullptr)
    {
        PrepareStartedBody(pActor);
        return;
    }
    // Reached by a body not yet started, or when no new actor came about; in the latter case the
    // sync merely clears the bits.
    m_uDirty = DIRTY_ALL;
    SyncToPhysics();
}

CPhysXBox::CPhysXBox(const OrvexVector3f& vMin, const OrvexVector3f& vMax, const OrvexVector3f& vPosition,
                     bool bStatic)
    : CPhysXInteractiveCollisionalObject(vMin, vMax, vPosition, bStatic)
{
}

// No test of the kind is needed, since the constructor makes a box. Unlike SetBoxCorners, this
// waits for the step list even when the scene is writable.
void CPhysXBox::SetBox(const OrvexVector3f& vMin, const OrvexVector3f& vMax)
{
    StoreBoxCorners(vMin, vMax);
    if (CVNPhysXManager* pManager = CVNPhysXManager::GetInstance())
        pManager->AddToStepList(this);
}

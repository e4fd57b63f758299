// The physics body of a game object: a box, a convex hull or triangle mesh of a model file, or a
// sphere. While not simulated the body is frozen and follows its owner (the collisional set of
// the object's entity); while simulated the physics scene drives it (debris, falling parts,
// dropped bombs and torpedoes, rockets). Collision is on while an owner is attached and the
// category word is not 0. Changes made while the scene is not writable wait for the manager's
// next update. CPhysXBox is a box whose corners can be changed.
#pragma once

#include "Game/World/Physics/PhysXCollisionalObject.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstdint>
#include <memory>

class vPhysXObject;
struct NxMat34;

// What starts a body's simulation.
struct SPhysicSimulationParams
{
    OrvexVector3f m_vVelocity;
    OrvexVector3f m_vAngularVelocity;
    float m_fMass = 1000.0f;
    float m_afFurther[4] = {1.0f, 0.0f, 0.95f, 0.95f}; // body value, then three values the body keeps
};

// How a game object's physic-simulation extension drives a body.
class IPhysicSimulationObject
{
public:
    virtual ~IPhysicSimulationObject() = default;
    virtual void StartPhysicSimulation(const SPhysicSimulationParams& params) = 0;
    virtual void StopPhysicSimulation() = 0;
    virtual const OrvexVector3f& GetPosition() const = 0;
    virtual const OrvexMatrix3x3& GetRotationMatrix() const = 0;
};

class CPhysXInteractiveCollisionalObject : public CPhysXCollisionalObject, public IPhysicSimulationObject
{
public:
    enum EShapeKind : int32_t
    {
        SHAPE_BOX = 0,
        SHAPE_CONVEX = 1,
        SHAPE_TRIANGLE_MESH = 2,
        SHAPE_SPHERE = 3,
    };
    enum EDirty : uint32_t
    {
        DIRTY_POSITION = 0x02,
        DIRTY_ORIENTATION = 0x04,
        DIRTY_SIMULATION = 0x10,
        DIRTY_COLLISION = 0x20,
        DIRTY_FILTER = 0x40,
        DIRTY_BOX_SIZE = 0x80,
        DIRTY_ALL = 0xFFFFFFFFu,
    };

    CPhysXInteractiveCollisionalObject(const OrvexVector3f& vBoxMin, const OrvexVector3f& vBoxMax,
                                       const OrvexVector3f& vPosition, bool bStatic);
    CPhysXInteractiveCollisionalObject(const char* szModelFile, const OrvexVector3f& vScale,
                                       const OrvexVector3f& vPosition, bool bStatic, bool bTriangleMesh);
    CPhysXInteractiveCollisionalObject(float fRadius, const OrvexVector3f& vPosition, bool bStatic);
    ~CPhysXInteractiveCollisionalObject() override;

    void OnMatrixChange() override;
    void OnAttachToCollisional(CCollisional* pCollisional) override;
    void OnDetachFromCollisional(CCollisional* pCollisional) override;
    void SetPosition(const OrvexVector3f& vPosition) override;
    // While simulated the body's; else, while attached, the owner's transform; else its own.
    const OrvexVector3f& GetPosition() const override;
    void SetOrientation(const OrvexMatrix3x3& mOrientation) override;
    const OrvexMatrix3x3& GetOrientation() const override { return GetRotationMatrix(); }
    // Both at once, as the owner hands them over: one body write.
    void SetTransform(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation) override;
    void SetGroup(int iCategory) override;
    void SetMask(int iMask) override;

    bool TestShapesA(const OrvexVector3f& vCenter, const OrvexVector3f& vHalfExtents,
                     const OrvexMatrix3x3& mOrientation) override;
    bool TestShapesB(const OrvexVector3f& vMin, const OrvexVector3f& vMax) override;
    void SetDebugVisible(bool bOn) override;
    int GetActorCount() override { return 1; }
    NxActor* GetActor(int iIndex) override;
    void StartSimulation() override;
    void SyncToPhysics() override;
    bool IsCollisionActive() override { return m_pOwner != nullptr && GetGroup() != 0; }

    void StartPhysicSimulation(const SPhysicSimulationParams& params) override;
    void StopPhysicSimulation() override;
    const OrvexMatrix3x3& GetRotationMatrix() const override;

    // Box bodies: new corners, the minimum corner kept in place; applied at once while the
    // scene can be written, else after the next step (the body is left as it is until then).
    void SetBoxCorners(const OrvexVector3f& vMin, const OrvexVector3f& vMax);
    const OrvexVector3f& GetVelocity();
    const OrvexVector3f& GetAngularVelocity();
    // A hull or mesh body takes its geometry from another model file (at once while the scene
    // can be written); a body already started keeps its start's settings: contacts reported,
    // gravity and motion as its simulation switch says.
    void ReloadMesh(const char* szModelFile);

    bool IsSimulated() const { return m_bSimulated; }
    uint32_t GetDirtyFlags() const { return m_uDirty; }
    int32_t GetShapeKind() const { return m_iShapeKind; }

protected:
    void CreateBody();
    // What the start gives the body: collision off and asleep, its owner object, gravity off,
    // every contact reported, motion frozen, group and dominance 0; then every state synced.
    void PrepareStartedBody(NxActor* pActor);
    // The box's new corners and half extents, marked for the next sync.
    void StoreBoxCorners(const OrvexVector3f& vMin, const OrvexVector3f& vMax);
    // Where the body is while the program moves it: its owner's transform with the body's own
    // place in it when attached, else its own pose.
    NxMat34 GetBodyPose() const;
    // The owner's transform when attached, else the object's own.
    const OrvexVector3f& GetFollowedPosition() const;
    const OrvexMatrix3x3& GetFollowedOrientation() const;
    // Applies at once when the scene is writable, else after the next step.
    void ApplyOrQueue();

    int32_t m_iShapeKind;
    OrvexVector3f m_vBoxMin, m_vBoxMax;
    float m_fRadius = 0.0f;
    OrvexVector3f m_vPosition;
    OrvexVector3f m_vHalfExtents;
    uint32_t m_uDirty = 0;
    CCollisional* m_pOwner = nullptr;
    std::unique_ptr<vPhysXObject> m_pBody;
    bool m_bStatic;
    bool m_bSimulated = false;
    bool m_bSimulationStarted = false; // the physics manager started the body
    OrvexVector3f m_vVelocity, m_vAngularVelocity;
    float m_fMass = 1000.0f;
    float m_fBodyValue = 1.0f;
    float m_afFurther[3] = {0.0f, 0.95f, 0.95f};
    OrvexVector3f m_vScale{1.0f, 1.0f, 1.0f};
    mutable OrvexMatrix3x3 m_mCachedOrientation;
    mutable OrvexVector3f m_vCachedPosition;
    OrvexString m_sModelFile;
};

class CPhysXBox : public CPhysXInteractiveCollisionalObject
{
public:
    CPhysXBox(const OrvexVector3f& vMin, const OrvexVector3f& vMax, const OrvexVector3f& vPosition, bool bStatic);
    // New corners, applied after the next step.
    void SetBox(const OrvexVector3f& vMin, const OrvexVector3f& vMax);
};

// The engine layer's unit of collision: something with a position and an orientation, a tree
// of bounding volumes organised in levels of detail (level 0 the coarsest), a collision group
// and mask, a pointer back to the game object that owns it, and an event that tells
// subscribers which other collisional objects it touched.
//
// ICollisionallObject3dInterface lists the operations (the declaration order is the slot
// order); CCollisionalObject3d is the face that every collision shape derives from, holding
// CCollisionalObject3dImpl (OrvexEngine/Implementation/Objects/Collisions/
// CollisionalObject3dImpl.h). A shape defines OnMatrixChange and the volume getters; the face
// forwards everything else. An entity keeps its objects at its world transform through its
// CCollisional set, which calls the attach and detach hooks.
//
// Group and mask: a contact between objects p and q is delivered to p when
// p.GetMask() & q.GetGroup() is not 0, and to q when q.GetMask() & p.GetGroup() is not 0
// (ContactDeliveredTo). Groups are single bits chosen by the game; masks combine bits. Every
// shape starts with group 0, mask 0 and no user data, so it hears of nothing until both are set.
//
// Position, orientation, group, mask and the volumes belong to the thread that updates the
// object (the main thread); the event has its own lock and its handlers run on the thread that
// fires it, in the order they were added.
#pragma once

#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/BaseFace.h"
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/ObjectsSet.h"

#include <cstdint>

class CBoundigVolume;
class CBoundingVolumeSet;
class CCollisional;
class CCollisionalObject3d;
class CCollisionalObject3dImpl;

template <>
struct TFaceStorage<CCollisionalObject3dImpl>
{
    static constexpr size_t kSize = 232;
};

// The objects a collision touched; the set does not own them.
typedef TObjectsSet<CCollisionalObject3d*> CollisionalObjectSet;

class ICollisionallObject3dInterface
{
public:
    // What the collision event carries: the object the event belongs to (set by the publisher
    // before it fires) and the objects it touched.
    struct SCollisionInfo
    {
        SCollisionInfo() = default;
        CCollisionalObject3d* m_pObject = nullptr;
        CollisionalObjectSet m_CollisionalObjectSet;
    };
    typedef TFunctorArrayOneArg<SCollisionInfo*> TCollisionEvent;

    // Called after every change of position or orientation, so that the shape can mark its
    // world volumes stale.
    virtual void OnMatrixChange() = 0;
    // Called by a collisional set after it took the object in; nothing in the engine layer
    // overrides it.
    virtual void OnAttachToCollisional(CCollisional* pCollisional) = 0;
    // Called by a collisional set before it lets the object go; nothing overrides it either.
    virtual void OnDetachFromCollisional(CCollisional* pCollisional) = 0;
    // Node iIndex under node iParent of level iLod - 1 (iParent -1 on level 0): its volumes in
    // world space, brought up to date first; null when there is no such node.
    virtual CBoundingVolumeSet* GetGlobalBoundingVolumes(int iLod, int iParent, int iIndex) = 0;
    // The same node's volumes in the object's own frame.
    virtual CBoundingVolumeSet* GetLocalBoundingVolumes(int iLod, int iParent, int iIndex) = 0;
    // Number of nodes under iParent at level iLod.
    virtual int GetNodesCount(int iLod, int iParent) = 0;
    // Index within level iLod of the first of those nodes (they are contiguous).
    virtual int GetFirstNodeGlobalIdx(int iLod, int iParent) = 0;
    // Number of levels.
    virtual int GetLodCount() = 0;
    virtual ~ICollisionallObject3dInterface() = default;
    // Stores the position (all four components), then OnMatrixChange.
    virtual void SetPosition(const OrvexVector3f& vPosition) = 0;
    virtual const OrvexVector3f& GetPosition() const = 0;
    // Stores the orientation, then OnMatrixChange.
    virtual void SetOrientation(const OrvexMatrix3x3& mOrientation) = 0;
    virtual const OrvexMatrix3x3& GetOrientation() const = 0;
    // The level walk against one volume: true when, level by level, the first node colliding
    // with the volume leads down to a colliding node of the last level.
    virtual bool IsInCollision(const CBoundigVolume* pVolume) = 0;
    // The paired level walk against another object.
    virtual bool IsInCollision(ICollisionallObject3dInterface* pOther) = 0;
    // Subscribers add (object, method) handlers; the publisher fires it.
    virtual TCollisionEvent& GetCollisionEvent() = 0;
    // The object's collision group: one bit.
    virtual void SetGroup(int iGroup) = 0;
    virtual int GetGroup() const = 0;
    // The groups whose contacts this object wants to hear of.
    virtual void SetMask(int iMask) = 0;
    virtual int GetMask() const = 0;
    // The game object that owns this object.
    virtual void* GetUserData() const = 0;
    virtual void SetUserData(void* pUserData) = 0;
    // Stores the position and the orientation together, then one OnMatrixChange: a pose moved
    // as a whole is written once.
    virtual void SetTransform(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation) = 0;

    // The group and mask rule: true when a contact between the two reaches pListener.
    static bool ContactDeliveredTo(const ICollisionallObject3dInterface& listener, const ICollisionallObject3dInterface& other)
    {
        return (listener.GetMask() & other.GetGroup()) != 0;
    }
};

class CCollisionalObject3d : public ICollisionallObject3dInterface, public CBaseFace, public TFace<CCollisionalObject3dImpl>
{
public:
    // Leaves the tree nodes that hold it, then destroys the implementation (and with it the
    // event's handler records; subscribers are not told).
    ~CCollisionalObject3d() override;

    void OnAttachToCollisional(CCollisional* pCollisional) override;
    void OnDetachFromCollisional(CCollisional* pCollisional) override;
    void SetPosition(const OrvexVector3f& vPosition) override;
    const OrvexVector3f& GetPosition() const override;
    void SetOrientation(const OrvexMatrix3x3& mOrientation) override;
    const OrvexMatrix3x3& GetOrientation() const override;
    bool IsInCollision(const CBoundigVolume* pVolume) override;
    bool IsInCollision(ICollisionallObject3dInterface* pOther) override;
    TCollisionEvent& GetCollisionEvent() override;
    void SetGroup(int iGroup) override;
    int GetGroup() const override;
    void SetMask(int iMask) override;
    int GetMask() const override;
    void* GetUserData() const override;
    void SetUserData(void* pUserData) override;
    void SetTransform(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation) override;

    // Group, mask and user data to 0; every shape calls it while it is built.
    void ResetProperties();

    // The implementation, for the engine layer's shapes and the collisions manager.
    CCollisionalObject3dImpl* GetCollisionalImpl() const { return GetImplementation(); }

    static const char* const kInterfaceSource;

protected:
    // szInterfaceSource names the shape's own source, for reports.
    explicit CCollisionalObject3d(const char* szInterfaceSource);
};

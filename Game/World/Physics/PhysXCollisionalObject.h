// The program's collision objects backed by physics actors: the engine layer's collision object
// adapted to actors and shapes (overlap tests, ray casts, the category and mask words), and
// registered with the physics manager, which turns contacts into the collision event. The
// category word says what the object is, the mask word what it wants to hear of; each shape's
// collision group is the lowest set bit of the category among bits 0 to 22 (23 when none of
// those is set, 0 for an empty word).
#pragma once

#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"

#include <cstdint>

class NxActor;

class CPhysXCollisionalObject : public CCollisionalObject3d
{
public:
    // The level count by which physics objects recognise each other.
    static constexpr int PHYSX_LOD_MARKER = -66;

    ~CPhysXCollisionalObject() override;

    void OnMatrixChange() override {}
    CBoundingVolumeSet* GetGlobalBoundingVolumes(int iLod, int iParent, int iIndex) override;
    CBoundingVolumeSet* GetLocalBoundingVolumes(int iLod, int iParent, int iIndex) override;
    int GetNodesCount(int, int) override { return 0; }
    int GetFirstNodeGlobalIdx(int iLod, int iParent) override;
    int GetLodCount() override { return PHYSX_LOD_MARKER; }

    // An axis-aligned box volume through TestShapesB, an oriented one through TestShapesA.
    bool IsInCollision(const CBoundigVolume* pVolume) override;
    // Another physics object: any of its actors; a two-level object: its level-1 volumes.
    bool IsInCollision(ICollisionallObject3dInterface* pOther) override;
    // The category and mask words: stored, then applied at once when the scene is writable,
    // else after the next step. Nothing without a manager.
    void SetGroup(int iCategory) override;
    void SetMask(int iMask) override;

    // Whether a box-shaped shape of the actor overlaps this object.
    bool IsInCollision(NxActor* pActor);

    // An oriented box (centre, half extents, orientation) / an axis-aligned box.
    virtual bool TestShapesA(const OrvexVector3f& vCenter, const OrvexVector3f& vHalfExtents,
                             const OrvexMatrix3x3& mOrientation) = 0;
    virtual bool TestShapesB(const OrvexVector3f& vMin, const OrvexVector3f& vMax) = 0;
    // The nearest hit of the ray (origin, unit direction) within fMaxLength on any shape of any
    // actor of the object.
    virtual bool Raycast(const OrvexVector3f& vOrigin, const OrvexVector3f& vDirection, float fMaxLength,
                         OrvexVector3f& vOutNormal, OrvexVector3f& vOutImpact, float& fOutDistance);
    virtual void SetDebugVisible(bool bOn) = 0;
    virtual int GetActorCount() = 0;
    virtual NxActor* GetActor(int iIndex) = 0;
    // Called once by the manager's first Update after the object registered.
    virtual void StartSimulation() = 0;
    // Pushes the pending changes into the scene.
    virtual void SyncToPhysics() = 0;
    virtual bool IsCollisionActive() = 0;

    // What the manager keeps on the object.
    SCollisionInfo m_CollisionInfo;
    int32_t m_iContactStamp = -1;
    int32_t m_iStepStamp = -1;

    static int GetLiveCount();
    // The collision group of a category word, and the 4-word groups mask of the two words.
    static uint16_t GroupOfCategory(uint32_t uCategory);

protected:
    explicit CPhysXCollisionalObject(const char* szSource);
    // The category and mask words as every shape of the actor takes them.
    void ApplyFilteringWords(NxActor* pActor, bool bFirstShapeOnly);
};

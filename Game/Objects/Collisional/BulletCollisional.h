// The collision object of a bullet that flies frame by frame (machine-gun and turret bullets).
// Two levels of detail with one node each: level 0 a coarse axis-aligned cube around the
// bullet, level 1 the bullet's oriented box. A move only marks both levels stale; a level is
// recomputed from the current position when a collision test asks for it. Until SetLocalBox
// gives the bullet its box, both levels are empty and touch nothing. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolume.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolumeSet.h"
#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"

class CBulletCollisional : public CCollisionalObject3d
{
public:
    // The cube's half size is this many times the box's largest half extent: the half
    // diagonal of a cube (sqrt 3), so the cube holds the box however the bullet turns.
    static constexpr float CUBE_FACTOR = 1.73f;
    static constexpr int LOD_COUNT = 2;

    // Empty volumes (the cube's corners +-FLT_MAX the wrong way round), an identity rotation,
    // no volumes in the levels yet, both levels stale, group, mask and user data 0.
    CBulletCollisional();
    ~CBulletCollisional() override;
    CBulletCollisional(const CBulletCollisional&) = delete;
    CBulletCollisional& operator=(const CBulletCollisional&) = delete;

    // The bullet's box in its own frame (minimum and maximum corners) and its centre: the cube
    // of level 0 gets half size CUBE_FACTOR x the largest half extent around the centre, the
    // oriented box of level 1 the corners; both levels stale.
    void SetLocalBox(const OrvexVector3f& vMin, const OrvexVector3f& vMax, const OrvexVector3f& vCentre);
    // The oriented box's rotation (the levels are not marked stale: the next move does it).
    void SetRotation(const OrvexMatrix3x3& mRotation);

    // Both levels stale.
    void OnMatrixChange() override;
    // Level 0 or 1 (the parent and index are not looked at), brought up to date first when it
    // is stale: the cube moved to the position + the centre, the oriented box to the position.
    // Null for any other level.
    CBoundingVolumeSet* GetGlobalBoundingVolumes(int iLod, int iParent, int iIndex) override;
    // Not kept: reported, null.
    CBoundingVolumeSet* GetLocalBoundingVolumes(int iLod, int iParent, int iIndex) override;
    int GetNodesCount(int iLod, int iParent) override;
    int GetFirstNodeGlobalIdx(int iLod, int iParent) override;
    int GetLodCount() override;

    // As kept, for the bullets and tests.
    const OrvexAabb3d& GetLocalCube() const { return m_LocalCube; }
    const CAabb3dBoundingVolume& GetCubeVolume() const { return m_Cube; }
    const CObb3dBoundingVolume& GetBoxVolume() const { return m_Box; }
    const OrvexVector3f& GetBoxCentre() const { return m_vBoxCentre; }
    bool IsLevelValid(int iLod) const { return iLod >= 0 && iLod < LOD_COUNT && m_abValid[iLod]; }

    static const char* const kInterfaceSource;

private:
    typedef void (CBulletCollisional::*TRecompute)();
    void RecomputeCube();
    void RecomputeBox();

    OrvexAabb3d m_LocalCube;              // around the origin; empty at first
    CAabb3dBoundingVolume m_Cube;         // level 0, world space
    OrvexVector3f m_vBoxMin{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vBoxMax{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vBoxCentre{0.0f, 0.0f, 0.0f};
    CObb3dBoundingVolume m_Box;           // level 1: corners, position, rotation
    CBoundingVolumeSet m_aLevels[LOD_COUNT];
    bool m_abValid[LOD_COUNT] = {false, false};
    TRecompute m_apRecompute[LOD_COUNT] = {nullptr, nullptr};
};

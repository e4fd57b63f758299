// The implementation behind CObb3dObject. Level 0 is a cube of half side r around the box's
// centre, r = 1.73 times the largest half extent, so that it holds the box however the box is
// turned; level 1 is the box itself. Each level's world volume is recomputed when read after
// the object or the box moved.
#pragma once

#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolume.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolumeSet.h"
#include "OrvexEngine/Interface/Objects/Collisions/Obb3dObject.h"

class CCollisionalObject3dImpl;

class CObb3dObjectImpl : public IObb3dObjectInterface, public TImplementation<CObb3dObject, CCollisionalObject3dImpl>
{
public:
    static constexpr int kLevelCount = 2;
    // Half the cube's side over the largest half extent: a little under the square root of 3.
    static constexpr float kCubeFactor = 1.73f;

    CObb3dObjectImpl(CObb3dObject* pFace, CCollisionalObject3dImpl* pOwner);

    // Resets group, mask and user data; sets the box and the cube; both levels stale.
    void SetBox(const OrvexVector3f& vMin, const OrvexVector3f& vMax, const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation);

    void SetLocalPosition(const OrvexVector3f& vPosition) override;
    void SetLocalOrientation(const OrvexMatrix3x3& mOrientation) override;
    void SetExtents(const OrvexVector3f& vMin, const OrvexVector3f& vMax) override;
    const OrvexVector3f& GetLocalPosition() const override { return m_LocalBox.GetBox().m_vPosition; }
    const OrvexMatrix3x3& GetLocalOrientation() const override { return m_LocalBox.GetBox().m_mOrientation; }

    void OnMatrixChange();
    // The level's world set, updated first; null (reported) for a level other than 0 or 1.
    CBoundingVolumeSet* GetGlobalBoundingVolumes(int iLevel);
    CBoundingVolumeSet* GetLocalBoundingVolumes(int iLevel);
    float GetCubeHalfSize() const { return m_EnclosingCube.m_vMax.x; }

private:
    typedef void (CObb3dObjectImpl::*TUpdate)();

    // r from the extents; the enclosing cube and the local cube around the box's centre.
    void ResizeCube();
    // The box's centre in the object's frame.
    OrvexVector3f GetLocalCentre() const;
    void UpdateCube();
    void UpdateBox();
    bool CheckLevel(int iLevel) const;

    OrvexAabb3d m_EnclosingCube;            // (-r, -r, -r) to (r, r, r); empty at construction
    CAabb3dBoundingVolume m_LocalCube;      // level 0 in the object's frame
    CAabb3dBoundingVolume m_GlobalCube;     // level 0 in world space
    CObb3dBoundingVolume m_LocalBox;        // level 1 in the object's frame
    CObb3dBoundingVolume m_GlobalBox;       // level 1 in world space
    CBoundingVolumeSet m_aLocalSets[kLevelCount];
    CBoundingVolumeSet m_aGlobalSets[kLevelCount];
    bool m_abValid[kLevelCount] = {false, false};
    TUpdate m_apUpdate[kLevelCount] = {nullptr, nullptr};
};

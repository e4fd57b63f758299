// The implementation behind CFrustumObject3d. The frustum record comes from the 3D engine's
// frustum, set from the apex, the turn, the two angles (in degrees for the engine) and the far
// distance; the local volumes hold the view in the object's frame, the global ones in world
// space.
#pragma once

#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolume.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolumeSet.h"
#include "OrvexEngine/Interface/Objects/Collisions/FrustumObject3d.h"

class CCollisionalObject3dImpl;

class CFrustumObject3dImpl : public TImplementation<CFrustumObject3d, CCollisionalObject3dImpl>
{
public:
    static constexpr int kLevelCount = 2;

    CFrustumObject3dImpl(CFrustumObject3d* pFace, CCollisionalObject3dImpl* pOwner);
    virtual ~CFrustumObject3dImpl() = default;

    void SetView(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation, float fFovX, float fFovY, float fFarDistance);

    void OnMatrixChange();
    // The level's world set, updated first; null (reported) for a level other than 0 or 1.
    CBoundingVolumeSet* GetGlobalBoundingVolumes(int iLevel);
    CBoundingVolumeSet* GetLocalBoundingVolumes(int iLevel);

private:
    bool CheckLevel(int iLevel) const;
    // The box of +/- the far distance around the apex and the frustum, for a view at vPosition
    // turned by mOrientation.
    void MakeVolumes(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation, CAabb3dBoundingVolume& box,
                     CFrustumBoundingVolume& frustum) const;

    OrvexVector3f m_vPosition;       // the apex in the object's frame
    OrvexMatrix3x3 m_mOrientation;   // the view's turn in the object's frame
    float m_fFovX = 0.0f;            // rad, across
    float m_fFovY = 0.0f;            // rad, high
    float m_fFarDistance = 0.0f;     // m
    CAabb3dBoundingVolume m_LocalBox;
    CAabb3dBoundingVolume m_GlobalBox;
    CFrustumBoundingVolume m_LocalFrustum;
    CFrustumBoundingVolume m_GlobalFrustum;
    CBoundingVolumeSet m_aLocalSets[kLevelCount];
    CBoundingVolumeSet m_aGlobalSets[kLevelCount];
    bool m_abValid[kLevelCount] = {false, false};
};

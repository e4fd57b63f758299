// A collision shape shaped like a camera's view: a frustum from a place and a turn in the
// object's frame, a horizontal and a vertical field of view (radians) and a far distance. Two
// levels with one node each: level 0 an axis-aligned box reaching the far distance around the
// frustum's apex, level 1 the frustum itself, each recomputed when read after a move.
// Implemented by CFrustumObject3dImpl
// (OrvexEngine/Implementation/Objects/Collisions/FrustumObject3dImpl.h).
#pragma once

#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"

class CFrustumObject3dImpl;

template <>
struct TFaceStorage<CFrustumObject3dImpl>
{
    static constexpr size_t kSize = 1920;
};

class CFrustumObject3d : public CCollisionalObject3d, public TFace<CFrustumObject3dImpl>
{
public:
    CFrustumObject3d(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation, float fFovX, float fFovY, float fFarDistance);
    ~CFrustumObject3d() override;

    // The view in the object's frame; the world volumes follow when next read.
    void SetView(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation, float fFovX, float fFovY, float fFarDistance);

    // The shape: two levels (0 the box, 1 the frustum) of one node each.
    void OnMatrixChange() override;
    CBoundingVolumeSet* GetGlobalBoundingVolumes(int iLod, int iParent, int iIndex) override;
    CBoundingVolumeSet* GetLocalBoundingVolumes(int iLod, int iParent, int iIndex) override;
    int GetNodesCount(int iLod, int iParent) override;
    int GetFirstNodeGlobalIdx(int iLod, int iParent) override;
    int GetLodCount() override;

    static const char* const kInterfaceSource;

private:
    CFrustumObject3dImpl* GetViewImpl() const { return TFace<CFrustumObject3dImpl>::GetImplementation(); }
};

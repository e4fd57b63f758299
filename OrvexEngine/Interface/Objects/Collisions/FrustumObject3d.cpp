/*
 * Puts a view frustum behind the collisional object interface by forwarding the view, matrix
 * changes and volume requests to CFrustumObject3dImpl. The node queries are answered here, since
 * each level is a single node.
 */
#include "OrvexEngine/Interface/Objects/Collisions/FrustumObject3d.h"

#include "OrvexEngine/Implementation/Objects/Collisions/CollisionalObject3dImpl.h"
#include "OrvexEngine/Implementation/Objects/Collisions/FrustumObject3dImpl.h"

const char* const CFrustumObject3d::kInterfaceSource = "OrvexEngine/Interface/Objects/Collisions/FrustumObject3d";

CFrustumObject3d::CFrustumObject3d(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation, float fFovX, float fFovY,
                                   float fFarDistance)
    : CCollisionalObject3d(kInterfaceSource)
{
    // The base constructor has already run, so its implementation can be passed on here. This must
    // come before SetView, which reaches the view through GetViewImpl.
    TFace<CFrustumObject3dImpl>::ConstructImplementation(this, GetCollisionalImpl());
    ResetProperties();
    SetView(vPosition, mOrientation, fFovX, fFovY, fFarDistance);
}

CFrustumObject3d::~CFrustumObject3d() { TFace<CFrustumObject3dImpl>::DestroyImplementation(); }

void CFrustumObject3d::SetView(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation, float fFovX, float fFovY,
                               float fFarDistance)
{
    GetViewImpl()->SetView(vPosition, mOrientation, fFovX, fFovY, fFarDistance);
}

void CFrustumObject3d::OnMatrixChange() { GetViewImpl()->OnMatrixChange(); }

// Only the level selects a volume set; parent and index are ignored because a level has no second
// node.
CBoundingVolumeSet* CFrustumObject3d::GetGlobalBoundingVolumes(int iLod, int, int) { return GetViewImpl()->GetGlobalBoundingVolumes(iLod); }

CBoundingVolumeSet* CFrustumObject3d::GetLocalBoundingVolumes(int iLod, int, int) { return GetViewImpl()->GetLocalBoundingVolumes(iLod); }

int CFrustumObject3d::GetNodesCount(int, int) { return 1; }

// With one node per level, the first node is at index 0 whatever the parent.
int CFrustumObject3d::GetFirstNodeGlobalIdx(int, int) { return 0; }

int CFrustumObject3d::GetLodCount() { return CFrustumObject3dImpl::kLevelCount; }

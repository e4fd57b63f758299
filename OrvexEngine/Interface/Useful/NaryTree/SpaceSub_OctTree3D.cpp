/*
 * Passes each octree call to the shared core, which keeps bare object pointers in its deepest
 * nodes and reads them again in every search, so a stored object must outlive the last search.
 */
#include "OrvexEngine/Interface/Useful/NaryTree/SpaceSub_OctTree3D.h"

CSpaceSub_OctTree3D::CSpaceSub_OctTree3D(int iDepth, const OrvexAabb3d& rootBox)
    : m_Core(iDepth, rootBox, "CSpaceSub_OctTree3D::CTreeManager::OnNodeCreate")
{
}

CSpaceSub_OctTree3D::~CSpaceSub_OctTree3D() = default;

// A null object is ignored, and one whose box misses the root box is stored nowhere.
void CSpaceSub_OctTree3D::AddObject(IObject* pObject) { m_Core.Add(pObject); }

void CSpaceSub_OctTree3D::SearchVisibleInFrustum(const OrvexFrustum& frustum, TObjectList& result)
{
    m_Core.SearchFrustum(frustum, result);
}

void CSpaceSub_OctTree3D::SearchInCollisionWithAabb(const OrvexAabb3d& box, TObjectList& result)
{
    m_Core.SearchAabb(box, result);
}

void CSpaceSub_OctTree3D::SearchRayTraced(const SSpaceTreeRay& ray, TObjectList& result) { m_Core.SearchRay(ray, result); }

void CSpaceSub_OctTree3D::DebugDraw() { m_Core.DebugDraw(); }

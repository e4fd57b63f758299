/*
 * Passes each quadtree call to the shared core; a frustum search fills the tree's own list, while
 * box and ray searches fill the caller's.
 */
#include "OrvexEngine/Interface/Useful/NaryTree/SpaceSubdivisionTree2d.h"

CSpaceSubdivisionTree2d::CSpaceSubdivisionTree2d(int iDepth, const OrvexAabb3d& rootBox)
    : m_Core(iDepth, rootBox, "CSpaceSubdivisionTree2d::CTreeManager::OnNodeCreate")
{
}

CSpaceSubdivisionTree2d::~CSpaceSubdivisionTree2d() = default;

void CSpaceSubdivisionTree2d::AddElement(IElement* pElement) { m_Core.Add(pElement); }

void CSpaceSubdivisionTree2d::SearchVisibleInFrustum(const OrvexFrustum& frustum)
{
    m_Core.SearchFrustum(frustum, m_vVisibleElements);
}

void CSpaceSubdivisionTree2d::SearchInCollisionWithAabb(const OrvexAabb3d& box, TElementList& result)
{
    m_Core.SearchAabb(box, result);
}

// With origin x 10 and direction x 5 the segment spans x 10 to 15, so a box starting at x 16 is
// missed.
void CSpaceSubdivisionTree2d::SearchRayTraced(const SSpaceTreeRay& ray, TElementList& result) { m_Core.SearchRay(ray, result); }

void CSpaceSubdivisionTree2d::DebugDraw() { m_Core.DebugDraw(); }

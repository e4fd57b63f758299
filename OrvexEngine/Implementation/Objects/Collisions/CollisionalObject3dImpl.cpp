/*
 * Keeps an object's placement and properties, and answers collision queries by descending its
 * levels of bounding volumes. The shape operations here only report and return null or -1, so real
 * volumes have to come from the face. That is why both walks and every placement change go through
 * GetFace() instead of calling this class's own methods. Each placement setter stores its values
 * and then calls the face's OnMatrixChange, after which a query reads the volumes through the same
 * face. Tree nodes are recorded separately, so that the object can later be taken out of all of
 * them in one call.
 */
#include "OrvexEngine/Implementation/Objects/Collisions/CollisionalObject3dImpl.h"

#include "OrvexEngine/Implementation/Managers/Collisions/Collisions3DTreeNode.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolumeSet.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <string>

// Stops the build when a new field makes the implementation larger than the storage size
// TFaceStorage declares for it.
static_assert(sizeof(CCollisionalObject3dImpl) <= TFaceStorage<CCollisionalObject3dImpl>::kSize,
              "CCollisionalObject3dImpl does not fit its face");

namespace
{
const int kEventFirstCapacity = 5;
const int kTreeNodesFirstCapacity = 5;
const float kTreeNodesGrowth = 1.5f;

void CollisionalReportNotImplemented(const char* szMethod, int iLine)
{
    // The line number goes through std::to_string because the format takes it as %s; the temporary
    // string lives until the call ends.
    OrvexReport(__FILE__, szMethod, iLine, "Not implemented yet - file: %s, line %s\n", __FILE__, std::to_string(iLine).c_str());
}
} // namespace

CCollisionalObject3dImpl::CCollisionalObject3dImpl(CCollisionalObject3d* pFace, CBaseFace::SFaceData* pFaceData)
    : TImplementation<CCollisionalObject3d, CBaseImpl>(pFace, FaceDataAsBase(pFaceData)),
      m_CollisionEvent(kEventFirstCapacity),
      m_vTreeNodes(kTreeNodesFirstCapacity, kTreeNodesGrowth)
{
}

// Nothing here takes the object out of its recorded tree nodes; RemoveFromTreeNodes does that and
// needs those nodes still alive.
CCollisionalObject3dImpl::~CCollisionalObject3dImpl() = default;

void CCollisionalObject3dImpl::OnMatrixChange() { CollisionalReportNotImplemented("CCollisionalObject3dImpl::OnMatrixChange", __LINE__); }

// The null result is skipped by both walks, so a node without a volume set can never be the one
// that collides.
CBoundingVolumeSet* CCollisionalObject3dImpl::GetGlobalBoundingVolumes(int, int, int)
{
    CollisionalReportNotImplemented("CCollisionalObject3dImpl::GetGlobalBoundingVolumes", __LINE__);
    return nullptr;
}

CBoundingVolumeSet* CCollisionalObject3dImpl::GetLocalBoundingVolumes(int, int, int)
{
    CollisionalReportNotImplemented("CCollisionalObject3dImpl::GetLocalBoundingVolumes", __LINE__);
    return nullptr;
}

// The walks read -1 like 0, as no nodes to test, and answer that there is a collision.
int CCollisionalObject3dImpl::GetNodesCount(int, int)
{
    CollisionalReportNotImplemented("CCollisionalObject3dImpl::GetNodesCount", __LINE__);
    return -1;
}

int CCollisionalObject3dImpl::GetFirstNodeGlobalIdx(int, int)
{
    CollisionalReportNotImplemented("CCollisionalObject3dImpl::GetFirstNodeGlobalIdx", __LINE__);
    return -1;
}

int CCollisionalObject3dImpl::GetLodCount()
{
    CollisionalReportNotImplemented("CCollisionalObject3dImpl::GetLodCount", __LINE__);
    return -1;
}

void CCollisionalObject3dImpl::SetPosition(const OrvexVector3f& vPosition)
{
    // Stored before the notification, so that a shape reading the position inside OnMatrixChange
    // gets the new one.
    m_vPosition = vPosition;
    GetFace()->OnMatrixChange();
}

void CCollisionalObject3dImpl::SetOrientation(const OrvexMatrix3x3& mOrientation)
{
    m_mOrientation = mOrientation;
    GetFace()->OnMatrixChange();
}

// Sets both parts before a single notification, so the shape never sees the new position with the
// old orientation, as it would between SetPosition and SetOrientation.
void CCollisionalObject3dImpl::SetTransform(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation)
{
    m_vPosition = vPosition;
    m_mOrientation = mOrientation;
    GetFace()->OnMatrixChange();
}

bool CCollisionalObject3dImpl::IsInCollision(const CBoundigVolume* pVolume) { return WalkAgainstVolume(*GetFace(), pVolume); }

bool CCollisionalObject3dImpl::IsInCollision(ICollisionallObject3dInterface* pOther)
{
    if (!pOther)
    {
        ORVEX_REPORT("CCollisionalObject3dImpl::IsInCollision", "No object given");
        return false;
    }
    return WalkAgainstObject(*GetFace(), *pOther);
}

// Level by level from level 0: the first node of the current parent's children that collides
// with the volume becomes the parent on the next level; its colliding siblings are not looked
// at. No colliding node on a level: no collision. Reaching the last level, or a node without
// children, is a collision.
bool CCollisionalObject3dImpl::WalkAgainstVolume(ICollisionallObject3dInterface& object, const CBoundigVolume* pVolume)
{
    int iLod = 0;
    int iParent = -1;
    int iLodCount = object.GetLodCount();
    int iNodes = object.GetNodesCount(iLod, iParent);
    // An object with no nodes on level 0 counts as colliding; this also covers the -1 of an
    // undefined shape.
    if (iNodes < 1)
        return true;
    for (;;)
    {
        const int iFirst = object.GetFirstNodeGlobalIdx(iLod, iParent);
        int iHit = -1;
        for (int i = 0; i < iNodes && iHit < 0; ++i)
        {
            const CBoundingVolumeSet* pSet = object.GetGlobalBoundingVolumes(iLod, iParent, i);
            if (pSet && pSet->IsInCollision(pVolume))
                iHit = i;
        }
        if (iHit < 0)
            return false;
        // The last level (or, for a shape that counts its levels wrongly, beyond it) ends the walk.
        if (iLod + 1 >= iLodCount)
            return true;
        // The hit is an index among the parent's children, while a parent is named by its index in
        // the whole level. With a first index of 8 and a hit at child 3, the next parent is 11.
        // iFirst must therefore be read before iLod and iParent move on.
        iParent = iFirst + iHit;
        ++iLod;
        iNodes = object.GetNodesCount(iLod, iParent);
        if (iNodes < 1)
            return true;
        iLodCount = object.GetLodCount();
    }
}

// Both objects descend together: the first pair of colliding nodes (A's outer, B's inner)
// gives each object its parent on the next level. An object already on its last level stays
// there and offers the same nodes again.
bool CCollisionalObject3dImpl::WalkAgainstObject(ICollisionallObject3dInterface& a, ICollisionallObject3dInterface& b)
{
    int iLodA = 0, iLodB = 0;
    int iParentA = -1, iParentB = -1;
    int iLodCountA = a.GetLodCount();
    int iLodCountB = b.GetLodCount();
    int iNodesA = a.GetNodesCount(iLodA, iParentA);
    // Only A is checked before the loop; B's count is checked inside it, with the same answer for
    // an empty object.
    if (iNodesA < 1)
        return true;
    for (;;)
    {
        const int iFirstA = a.GetFirstNodeGlobalIdx(iLodA, iParentA);
        int iFirstB = 0;
        int iHitA = -1, iHitB = -1;
        // The break below leaves only the loop over B; the iHitA condition here ends the loop over
        // A.
        for (int j = 0; j < iNodesA && iHitA < 0; ++j)
        {
            const CBoundingVolumeSet* pSetA = a.GetGlobalBoundingVolumes(iLodA, iParentA, j);
            const int iNodesB = b.GetNodesCount(iLodB, iParentB);
            if (iNodesB < 1)
                return true;
            // Kept outside the loop because the descent needs it after a hit. It depends only on
            // B's level and parent, so it is the same for each node of A.
            iFirstB = b.GetFirstNodeGlobalIdx(iLodB, iParentB);
            for (int i = 0; i < iNodesB; ++i)
            {
                const CBoundingVolumeSet* pSetB = b.GetGlobalBoundingVolumes(iLodB, iParentB, i);
                if (pSetA && pSetB && pSetA->IsInCollision(*pSetB))
                {
                    iHitA = j;
                    iHitB = i;
                    break;
                }
            }
        }
        if (iHitA < 0)
            return false;
        // The walk ends with a collision only when both objects are on their last level. With 2
        // levels in A and 4 in B, round one moves both to level 1, rounds two and three move B
        // alone to levels 2 and 3, and a hit in round four returns true.
        const bool bLastA = iLodA + 1 >= iLodCountA;
        const bool bLastB = iLodB + 1 >= iLodCountB;
        if (bLastA && bLastB)
            return true;
        if (!bLastA)
        {
            iParentA = iFirstA + iHitA;
            ++iLodA;
        }
        if (!bLastB)
        {
            iParentB = iFirstB + iHitB;
            ++iLodB;
        }
        // A node without children has nothing finer to test, so the hit just found on its own
        // volume stands, even if the other object could still descend.
        if (a.GetNodesCount(iLodA, iParentA) < 1 || b.GetNodesCount(iLodB, iParentB) < 1)
            return true;
        iLodCountA = a.GetLodCount();
        iLodCountB = b.GetLodCount();
        iNodesA = a.GetNodesCount(iLodA, iParentA);
    }
}

// Placement, event handlers and recorded tree nodes stay as they are.
void CCollisionalObject3dImpl::ResetProperties()
{
    m_iGroup = 0;
    m_iMask = 0;
    m_pUserData = nullptr;
}

// Null is ignored. Duplicates are not filtered, so a node added twice gets two RemoveObject calls
// later.
void CCollisionalObject3dImpl::AddTreeNode(CCollisions3DTreeNode* pNode)
{
    if (pNode)
        m_vTreeNodes.PushBack(pNode);
}

void CCollisionalObject3dImpl::RemoveFromTreeNodes()
{
    // The nodes know the object by its face, so the face is what they are asked to remove. The
    // list is cleared only after the loop, and the nodes themselves are not deleted.
    for (int i = 0; i < m_vTreeNodes.GetCount(); ++i)
        m_vTreeNodes[i]->RemoveObject(GetFace());
    m_vTreeNodes.Clear();
}

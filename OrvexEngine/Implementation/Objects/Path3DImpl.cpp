/*
 * Holds a path as two parallel lists, the given nodes and engine nodes built from them, and turns
 * a parameter into a point and direction. Two nodes are treated as a straight segment; with three
 * or more the engine's smooth evaluation is used. The last result is cached in the path's own
 * coordinates and reused while the parameter stays within a tolerance. It is converted to global
 * space on every call, by the rules that AttachToEntity and FollowEntity set up.
 */
#include "OrvexEngine/Implementation/Objects/Path3DImpl.h"

#include "OrvexEngine/Interface/Objects/PathNode3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <algorithm>
#include <cmath>

namespace
{
VisVector_cl PathToVision(const OrvexVector3f& v) { return VisVector_cl(v.x, v.y, v.z); }
OrvexVector3f FromVision(const VisVector_cl& v) { return OrvexVector3f(v.x, v.y, v.z); }
} // namespace

CPath3DImpl::CPath3DImpl(CPath3D* pFace, CEntity3DImpl* pEntityImpl)
    : TImplementation<CPath3D, CEntity3DImpl>(pFace, pEntityImpl),
      m_spEnginePath(new VisPath_cl(CPath3D::MAX_NODES, false, nullptr))
{
}

CPath3DImpl::~CPath3DImpl()
{
    m_spEnginePath = nullptr;
    m_vEngineNodes.Clear();
    m_vNodes.Clear();
}

bool CPath3DImpl::AddNode(PathNode3D* pNode)
{
    if (!pNode)
    {
        ORVEX_REPORT("CPath3D::AddNode", "No node given");
        return false;
    }
    // The engine path was constructed with the same MAX_NODES, so both lists and the engine path
    // stay within one limit.
    if (m_vNodes.GetCount() >= CPath3D::MAX_NODES)
    {
        ORVEX_REPORT("CPath3D::AddNode", "Path '%s' already holds %d nodes, the most a path takes; node refused",
                     m_sName.GetBuffer(), CPath3D::MAX_NODES);
        return false;
    }
    // The engine node takes the node's position and control vertices as they are at this moment.
    VSmartPtr<VisPathNode_cl> spEngineNode = new VisPathNode_cl(
        PathToVision(pNode->GetPosition()), PathToVision(pNode->GetFirstControlVertex()), PathToVision(pNode->GetSecondControlVertex()), 0);
    spEngineNode->SetTypeIn(pNode->GetTypeIn());
    spEngineNode->SetTypeOut(pNode->GetTypeOut());
    m_vEngineNodes.PushBack(spEngineNode);
    m_vNodes.PushBack(pNode);
    m_spEnginePath->AddPathNode(spEngineNode);
    const int iCount = m_spEnginePath->GetPathNodeCount();
    // The node before the new one has just gained a neighbour, so its control vertices are lined
    // up now. With three nodes iCount - 2 is 1, the middle one; the last node waits until another
    // follows it.
    if (iCount >= 2)
        m_spEnginePath->GetPathNode(iCount - 2, true)->MakeControlVerticesColinear(true);
    return true;
}

PathNode3D* CPath3DImpl::GetNode(int32_t iIndex) const
{
    if (iIndex < 0 || iIndex >= m_vNodes.GetCount())
        return nullptr;
    return m_vNodes[iIndex];
}

void CPath3DImpl::SetLength(float fLength)
{
    m_fLength = fLength;
    // Turns a distance into a step of the parameter: a path twice as long gets half the tolerance,
    // so the error in space stays about the same. Short paths are capped at MAX_TOLERANCE, and a
    // length of zero or less gets a fixed value instead of a division.
    m_fTolerance = fLength > 0.0f ? std::min(TOLERANCE_DISTANCE / fLength, MAX_TOLERANCE) : UNKNOWN_LENGTH_TOLERANCE;
}

void CPath3DImpl::SetClosed(bool bClosed) { m_spEnginePath->SetClosed(bClosed); }

bool CPath3DImpl::IsClosed() const { return m_spEnginePath->IsClosed(); }

void CPath3DImpl::Evaluate(float fT, OrvexVector3f& vPoint, OrvexVector3f* pDirection) const
{
    const int iCount = m_vNodes.GetCount();
    if (iCount == 2)
    {
        // From (0, 0, 0) to (10, 0, 0), a parameter of 0.25 gives the point (2.5, 0, 0) and the
        // direction (10, 0, 0). The direction is not normalised, and the parameter is not clamped:
        // 1.5 gives (15, 0, 0).
        const OrvexVector3f vFirst = m_vNodes[0]->GetPosition();
        const OrvexVector3f vSegment = m_vNodes[1]->GetPosition() - vFirst;
        vPoint = vFirst + vSegment * fT;
        if (pDirection)
            *pDirection = vSegment;
        return;
    }
    if (iCount < 2)
    {
        // Nothing to go along: the one node, or the path's origin, standing still.
        vPoint = iCount == 1 ? m_vNodes[0]->GetPosition() : OrvexVector3f();
        if (pDirection)
            *pDirection = OrvexVector3f(0.0f, 0.0f, 0.0f);
        return;
    }
    VisVector_cl vEnginePoint, vEngineDirection;
    m_spEnginePath->EvalPointSmooth(fT, vEnginePoint, pDirection ? &vEngineDirection : nullptr, nullptr);
    vPoint = FromVision(vEnginePoint);
    if (pDirection)
        *pDirection = FromVision(vEngineDirection);
}

const OrvexVector3f& CPath3DImpl::GetPoint(float fT)
{
    if (m_fTolerance <= std::fabs(fT - m_fLastParameter))
    {
        Evaluate(fT, m_vPoint, nullptr);
        m_fLastParameter = fT;
        // Only the point was evaluated, so the cached direction belongs to an older parameter. The
        // flag makes GetPointAndDirection evaluate again even for the same parameter.
        m_bDirectionStale = true;
    }
    // Converted even when the cached point is reused, because the path or the followed entity may
    // have moved since. The returned reference is to a member that the next call overwrites.
    m_vGlobalPoint = LocalToGlobalPoint(m_vPoint);
    return m_vGlobalPoint;
}

// Either output pointer may be null. The return value is pDirection itself, so it is null when no
// direction was asked for.
OrvexVector3f* CPath3DImpl::GetPointAndDirection(float fT, OrvexVector3f* pPoint, OrvexVector3f* pDirection)
{
    if (std::fabs(fT - m_fLastParameter) > m_fTolerance || m_bDirectionStale)
    {
        m_fLastParameter = fT;
        if (m_vNodes.GetCount() == 2)
        {
            // The segment's direction never changes: it is taken once.
            Evaluate(fT, m_vPoint, m_bSegmentDirectionKnown ? nullptr : &m_vDirection);
            if (!m_bSegmentDirectionKnown)
            {
                m_bSegmentDirectionKnown = true;
                m_bDirectionStale = false;
            }
        }
        else
        {
            Evaluate(fT, m_vPoint, &m_vDirection);
            m_bDirectionStale = false;
        }
    }
    if (pPoint)
        *pPoint = LocalToGlobalPoint(m_vPoint);
    if (pDirection)
        *pDirection = LocalToGlobalDirection(m_vDirection);
    return pDirection;
}

OrvexVector3f CPath3DImpl::LocalToGlobalPoint(const OrvexVector3f& vPoint) const
{
    if (!m_bTransformMode)
        return vPoint;
    const CPath3D* pPath = GetFace();
    // Following adds how far the entity has moved since FollowEntity: from (1, 0, 0) to (4, 0, 0)
    // shifts each point by 3 along x, on top of the path's own position. The entity's rotation is
    // not used, which is why directions come back unchanged in this mode.
    if (m_pFollowedEntity)
        return vPoint + (m_pFollowedEntity->GetGlobalPosition() - m_vFollowStart) + pPath->GetGlobalPosition();
    // The point is taken relative to the pivot, turned by the rotation since attaching and moved
    // to the path's position. With pivot (5, 0, 0), no rotation and the path at (6, 0, 0), the
    // point (7, 0, 0) becomes (8, 0, 0).
    const OrvexMatrix3x3 mRotation = pPath->GetGlobalOrientationMatrix() * m_mAttachRotation;
    return mRotation * (vPoint - m_vPivot) + pPath->GetGlobalPosition();
}

OrvexVector3f CPath3DImpl::LocalToGlobalDirection(const OrvexVector3f& vDirection) const
{
    if (!m_bTransformMode || m_pFollowedEntity)
        return vDirection;
    return (GetFace()->GetGlobalOrientationMatrix() * m_mAttachRotation) * vDirection;
}

void CPath3DImpl::AttachToEntity(CEntity3D* pEntity)
{
    CPath3D* pPath = GetFace();
    if (pEntity)
    {
        m_bTransformMode = true;
        m_vPivot = pEntity->GetGlobalPosition();
        // The transpose of a rotation matrix is its inverse, so multiplying the later orientation
        // by it leaves only the rotation made since this moment.
        m_mAttachRotation = pEntity->GetGlobalOrientationMatrix().GetTransposed();
        pEntity->AddChild(pPath);
        return;
    }
    CEntity3D* pParent = pPath->GetParent();
    if (!pParent)
        return;
    pParent->RemoveChild(pPath);
    // Copies: the parent's getters return references into the parent.
    const OrvexVector3f vPosition = pParent->GetGlobalPosition();
    const OrvexMatrix3x3 mOrientation = pParent->GetGlobalOrientationMatrix();
    // The path takes over the parent's last pose. Transform mode, pivot and attach rotation are
    // kept, so points are still converted, now from a pose that no longer moves with the parent.
    pPath->SetPosition(vPosition);
    pPath->SetOrientation(mOrientation);
}

void CPath3DImpl::FollowEntity(CEntity3D* pEntity)
{
    if (pEntity)
    {
        m_bTransformMode = true;
        m_pFollowedEntity = pEntity;
        // The displacement is measured from here, so following starts at zero and the path does
        // not jump.
        m_vFollowStart = pEntity->GetGlobalPosition();
        return;
    }
    if (!m_pFollowedEntity)
        return;
    // The distance followed so far is added to the path's own position while the entity is still
    // known; once the pointer is cleared, the conversion no longer includes it.
    GetFace()->IncGlobalPosition(m_pFollowedEntity->GetGlobalPosition() - m_vFollowStart);
    m_pFollowedEntity = nullptr;
    m_vFollowStart.x = m_vFollowStart.y = m_vFollowStart.z = 0.0f;
}

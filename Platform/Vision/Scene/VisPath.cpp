/*
 * Builds paths from nodes and evaluates them as straight or cubic Bezier segments. Nodes are
 * created on their own, optionally have their control vertices aligned, and are then appended to a
 * path, whose evaluation reads their current positions, control vertices and side types on each
 * call. Nothing is cached, so a node changed after it was added alters the path at once. Two
 * counters shared by the constructors and destructors track how many nodes and paths exist.
 */
#include "Platform/Vision/Scene/VisPath.h"

#include "Platform/Vision/VisError.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace
{
std::atomic<int> g_iLiveNodes{0};
std::atomic<int> g_iLivePaths{0};

VisVector_cl Add(const VisVector_cl& a, const VisVector_cl& b) { return VisVector_cl(a.x + b.x, a.y + b.y, a.z + b.z); }
VisVector_cl Sub(const VisVector_cl& a, const VisVector_cl& b) { return VisVector_cl(a.x - b.x, a.y - b.y, a.z - b.z); }
VisVector_cl Scale(const VisVector_cl& v, float s) { return VisVector_cl(v.x * s, v.y * s, v.z * s); }
float Length(const VisVector_cl& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Control vertices shorter than this from each other count as one point.
constexpr float COINCIDENT = 1e-6f;
} // namespace

// Both sides start out linear, so the control vertices given here do not bend a path until
// SetTypeIn or SetTypeOut selects Bezier. The flags are ignored.
VisPathNode_cl::VisPathNode_cl(const VisVector_cl& vPosition, const VisVector_cl& vControlIn,
                               const VisVector_cl& vControlOut, int /*iFlags*/)
    : m_vPosition(vPosition), m_vControlIn(vControlIn), m_vControlOut(vControlOut)
{
    ++g_iLiveNodes;
}

VisPathNode_cl::~VisPathNode_cl() { --g_iLiveNodes; }

int VisPathNode_cl::GetLiveNodeCount() { return g_iLiveNodes.load(); }

void VisPathNode_cl::MakeControlVerticesColinear(bool bKeepLengths)
{
    const VisVector_cl vAlong = Sub(m_vControlOut, m_vControlIn);
    const float fAlong = Length(vAlong);
    // Written as a negation so that a NaN length also returns here, before the division below.
    if (!(fAlong > COINCIDENT))
        return;
    const VisVector_cl vDirection = Scale(vAlong, 1.0f / fAlong);
    float fIn = Length(Sub(m_vPosition, m_vControlIn));
    float fOut = Length(Sub(m_vControlOut, m_vPosition));
    // Distances of 1 and 3 both become 2.
    if (!bKeepLengths)
        fIn = fOut = 0.5f * (fIn + fOut);
    m_vControlIn = Sub(m_vPosition, Scale(vDirection, fIn));
    m_vControlOut = Add(m_vPosition, Scale(vDirection, fOut));
}

// A negative capacity becomes 0, and such a path refuses every node.
VisPath_cl::VisPath_cl(int iMaxNodes, bool bClosed, const char* szName)
    : m_iMaxNodes(std::max(iMaxNodes, 0)), m_bClosed(bClosed), m_sName(szName ? szName : "")
{
    ++g_iLivePaths;
}

VisPath_cl::~VisPath_cl() { --g_iLivePaths; }

int VisPath_cl::GetLivePathCount() { return g_iLivePaths.load(); }

bool VisPath_cl::AddPathNode(VisPathNode_cl* pNode)
{
    if (!pNode)
    {
        Vision::Error.Warning("VisPath_cl::AddPathNode: no node given");
        return false;
    }
    if (GetPathNodeCount() >= m_iMaxNodes)
    {
        Vision::Error.Warning("VisPath_cl::AddPathNode: path '%s' holds at most %d nodes; node refused", m_sName.c_str(),
                              m_iMaxNodes);
        return false;
    }
    m_Nodes.emplace_back(pNode);
    return true;
}

VisPathNode_cl* VisPath_cl::GetPathNode(int iIndex, bool bWrapAround) const
{
    const int iCount = GetPathNodeCount();
    if (iCount == 0)
        return nullptr;
    // The remainder of a negative number is negative in C++, hence the added count: with 4 nodes,
    // -1 gives -1, then 3.
    if (bWrapAround)
        iIndex = ((iIndex % iCount) + iCount) % iCount;
    else if (iIndex < 0 || iIndex >= iCount)
        return nullptr;
    return m_Nodes[static_cast<size_t>(iIndex)];
}

void VisPath_cl::EvalPointSmooth(float fT, VisVector_cl& vPoint, VisVector_cl* pDirection, VisVector_cl* pUp) const
{
    // Written before the early returns so that each of them leaves it set.
    if (pUp)
        *pUp = VisVector_cl(0.0f, 0.0f, 1.0f);
    const int iCount = GetPathNodeCount();
    if (iCount < 2)
    {
        vPoint = iCount == 1 ? m_Nodes[0]->GetPosition() : VisVector_cl();
        if (pDirection)
            *pDirection = VisVector_cl();
        return;
    }
    // Infinities also become 0 here, so positive infinity gives the start of the path, not its
    // end.
    if (!std::isfinite(fT))
        fT = 0.0f;
    fT = std::min(std::max(fT, 0.0f), 1.0f);

    const int iSegments = m_bClosed ? iCount : iCount - 1;
    const float fAlong = fT * static_cast<float>(iSegments);
    // At t = 1 the cast gives iSegments itself, so the last segment is used with s = 1. A closed
    // path of 4 nodes at t = 0.6 gives 2.4: segment 2, s = 0.4.
    const int iSegment = std::min(static_cast<int>(fAlong), iSegments - 1);
    const float s = fAlong - static_cast<float>(iSegment);
    const VisPathNode_cl& from = *m_Nodes[static_cast<size_t>(iSegment)];
    const VisPathNode_cl& to = *m_Nodes[static_cast<size_t>((iSegment + 1) % iCount)];
    const VisVector_cl& p0 = from.GetPosition();
    const VisVector_cl& p3 = to.GetPosition();

    // Two linear sides need their own branch: the cubic with p1 = p0 and p2 = p3 draws the same
    // line but at uneven speed, covering about 0.156 of it at s = 0.25. Any type value other than
    // Bezier counts as linear.
    if (from.GetTypeOut() != VIS_PATHNODE_BEZIER && to.GetTypeIn() != VIS_PATHNODE_BEZIER)
    {
        const VisVector_cl vSegment = Sub(p3, p0);
        vPoint = Add(p0, Scale(vSegment, s));
        if (pDirection)
            *pDirection = Scale(vSegment, static_cast<float>(iSegments));
        return;
    }
    const VisVector_cl p1 = from.GetTypeOut() == VIS_PATHNODE_BEZIER ? from.GetControlVertexOut() : p0;
    const VisVector_cl p2 = to.GetTypeIn() == VIS_PATHNODE_BEZIER ? to.GetControlVertexIn() : p3;
    const float r = 1.0f - s;
    vPoint = Add(Add(Scale(p0, r * r * r), Scale(p1, 3.0f * r * r * s)), Add(Scale(p2, 3.0f * r * s * s), Scale(p3, s * s * s)));
    if (pDirection)
    {
        // With one linear side, its control point equals the node, so the direction is zero
        // exactly at that node. The factor iSegments below turns the derivative by s into one by
        // t.
        const VisVector_cl vDerivative = Add(Add(Scale(Sub(p1, p0), 3.0f * r * r), Scale(Sub(p2, p1), 6.0f * r * s)),
                                             Scale(Sub(p3, p2), 3.0f * s * s));
        *pDirection = Scale(vDerivative, static_cast<float>(iSegments));
    }
}

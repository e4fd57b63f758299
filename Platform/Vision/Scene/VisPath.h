// The engine's paths: a list of nodes, each a position with two control vertices (the one on
// its incoming side and the one on its outgoing side), evaluated at a parameter t from 0 to 1
// for a point and a direction. The segment from one node to the next is a cubic Bezier curve
// through the two nodes with the outgoing control vertex of the first and the incoming one of
// the second; a side whose node type is linear uses the node's position in place of its
// control vertex, so a segment between two linear sides is a straight line. t is spread evenly
// over the segments (a closed path has one more, from the last node back to the first); the
// direction is the derivative of the point with respect to t, not normalised.
//
// A path holds at most the node count it was made for; the nodes are counted references.
// Main thread only.
#pragma once

#include "Platform/Vision/VRefCounter.h"
#include "Platform/Vision/VisMath.h"

#include <string>
#include <vector>

enum VisPathNodeType_e
{
    VIS_PATHNODE_LINEAR = 0,
    VIS_PATHNODE_BEZIER = 1,
};

class VisPathNode_cl : public VRefCounter
{
public:
    VisPathNode_cl(const VisVector_cl& vPosition, const VisVector_cl& vControlIn, const VisVector_cl& vControlOut,
                   int iFlags = 0);
    ~VisPathNode_cl() override;

    void SetPosition(const VisVector_cl& vPosition) { m_vPosition = vPosition; }
    const VisVector_cl& GetPosition() const { return m_vPosition; }
    void SetControlVertices(const VisVector_cl& vControlIn, const VisVector_cl& vControlOut)
    {
        m_vControlIn = vControlIn;
        m_vControlOut = vControlOut;
    }
    const VisVector_cl& GetControlVertexIn() const { return m_vControlIn; }
    const VisVector_cl& GetControlVertexOut() const { return m_vControlOut; }

    // VisPathNodeType_e of the incoming and the outgoing side.
    void SetTypeIn(int iType) { m_iTypeIn = iType; }
    void SetTypeOut(int iType) { m_iTypeOut = iType; }
    int GetTypeIn() const { return m_iTypeIn; }
    int GetTypeOut() const { return m_iTypeOut; }

    // Puts both control vertices on one line through the node (along the line from the
    // incoming to the outgoing one), so that the path passes the node without a kink. With
    // bKeepLengths each keeps its distance from the node; otherwise both get their mean.
    // Nothing happens when the two control vertices coincide.
    void MakeControlVerticesColinear(bool bKeepLengths);

    static int GetLiveNodeCount();

private:
    VisVector_cl m_vPosition;
    VisVector_cl m_vControlIn;
    VisVector_cl m_vControlOut;
    int m_iTypeIn = VIS_PATHNODE_LINEAR;
    int m_iTypeOut = VIS_PATHNODE_LINEAR;
};

class VisPath_cl : public VRefCounter
{
public:
    // A path for at most iMaxNodes nodes (at least 0).
    VisPath_cl(int iMaxNodes, bool bClosed, const char* szName);
    ~VisPath_cl() override;

    // Appends the node (taking a counted reference). A null node or a node beyond the
    // path's capacity is refused (reported) and false returned.
    bool AddPathNode(VisPathNode_cl* pNode);
    int GetPathNodeCount() const { return static_cast<int>(m_Nodes.size()); }
    int GetMaxNodeCount() const { return m_iMaxNodes; }
    // The node at iIndex; with bWrapAround an index outside the nodes is taken modulo their
    // count (so -1 is the last node), otherwise it gives null. Null for a path without nodes.
    VisPathNode_cl* GetPathNode(int iIndex, bool bWrapAround) const;

    void SetClosed(bool bClosed) { m_bClosed = bClosed; }
    bool IsClosed() const { return m_bClosed; }
    const std::string& GetName() const { return m_sName; }

    // The point at t (clamped to 0 .. 1; not a number counts as 0) and, when asked, the
    // direction there and the up vector (0, 0, 1). Without nodes: the origin; with one node:
    // that node; the direction is then zero.
    void EvalPointSmooth(float fT, VisVector_cl& vPoint, VisVector_cl* pDirection, VisVector_cl* pUp) const;

    static int GetLivePathCount();

private:
    int m_iMaxNodes;
    bool m_bClosed;
    std::string m_sName;
    std::vector<VSmartPtr<VisPathNode_cl>> m_Nodes;
};

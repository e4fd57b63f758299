/*
 * Turns a triangle mesh into a hierarchical collision object by dividing its triangles again and
 * again into as many as eight groups and giving each group a box. BuildFromModel and BuildFromMesh
 * both end in BuildFromMeshInfo, which checks the triangle list and constructs the object; its
 * constructor walks a construction tree, and the walk calls back ViewNode. Each visit takes its
 * mesh from the parent's groups, chooses a box, adds a node to that level of the hierarchy and
 * divides the mesh for the visits below. A node must therefore be viewed after its parent, because
 * its mesh and its parent link both come from there.
 */
#include "OrvexEngine/Implementation/Objects/Collisions/CollisionObjectsBuilderVisionImpl.h"

#include "OrvexEngine/Implementation/Objects/Model3DImpl.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolume.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Resources/VisMesh.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <new>

namespace
{
typedef CCollisionObjectsBuilderVisionImpl::CMeshInfo CMeshInfo;
typedef CHierarchicalCollisionObject3dImpl::CLod CLod;
typedef CHierarchicalCollisionObject3dImpl::CNode CNode;

// Handed to every level together with its first capacity from LevelFirstCapacity.
const float kLevelGrowth = 1.5f;

// v with each component that is not 0 divided by its length; a zero vector stays zero.
OrvexVector3f BuilderNormalised(const OrvexVector3f& v)
{
    // The length is taken once, before any component changes, so all three are divided by the same
    // number. The result starts as a copy of v and w is not divided, which is why FitObb sets w
    // itself on the axes it derives.
    const float fLength = v.Length();
    if (fLength == 0.0f)
        return v;
    OrvexVector3f r = v;
    if (r.x != 0.0f)
        r.x /= fLength;
    if (r.y != 0.0f)
        r.y /= fLength;
    if (r.z != 0.0f)
        r.z /= fLength;
    return r;
}

float MaxComponent(const OrvexVector3f& v)
{
    // Compares signed values, not magnitudes, and ignores w. ViewRoot passes half extents, where
    // the largest value is also the largest magnitude.
    float f = v.x;
    if (v.y > f)
        f = v.y;
    if (v.z > f)
        f = v.z;
    return f;
}

// 8^level, at most the cap.
int LevelFirstCapacity(int iLevel)
{
    // The loop stops as soon as the cap is reached, so a deep level cannot overflow the int. With
    // a cap of 100, level 2 gives 64, while level 3 reaches 512 and is cut to 100.
    int iCapacity = 1;
    for (int i = 0; i < iLevel && iCapacity < CCollisionObjectsBuilderVisionImpl::kMaxLevelFirstCapacity; ++i)
        iCapacity *= 8;
    return iCapacity < CCollisionObjectsBuilderVisionImpl::kMaxLevelFirstCapacity ? iCapacity
                                                                                 : CCollisionObjectsBuilderVisionImpl::kMaxLevelFirstCapacity;
}
} // namespace

// --- Triangle lists ---

CMeshInfo::CMeshInfo(int iVertexCount, int iIndexCount)
    : m_vVertices(static_cast<size_t>(iVertexCount > 0 ? iVertexCount : 0)), m_vIndices(static_cast<size_t>(iIndexCount > 0 ? iIndexCount : 0), 0)
{
}

// Copies raw engine geometry into a triangle list of its own, so the source buffers are not needed
// afterwards. Positions are three packed floats per vertex. Returns null for a negative count, for
// a missing buffer whose count is above 0, or for a size that fits neither index width.
std::unique_ptr<CMeshInfo> CMeshInfo::FromGeometry(int iVertexCount, int iIndexCount, const float* pfPositions,
                                                   const void* pIndices, int64_t iSizeInBytes)
{
    const char* szMethod = "CCollisionObjectsBuilderVisionImpl::CMeshInfo::FromGeometry";
    if (iVertexCount < 0 || iIndexCount < 0 || (iVertexCount > 0 && !pfPositions) || (iIndexCount > 0 && !pIndices))
    {
        ORVEX_REPORT(szMethod, "Bad geometry: %d vertices, %d indices", iVertexCount, iIndexCount);
        return nullptr;
    }
    // The index width is not passed in but worked out from the total size. With 4 vertices and 6
    // indices the positions take 48 bytes: a total of exactly 60 means 16-bit indices, 72 or more
    // means 32-bit ones, and anything else is refused. The 64-bit arithmetic keeps large counts
    // from overflowing.
    const int64_t iPositionBytes = 12 * static_cast<int64_t>(iVertexCount);
    int iIndexWidth = 0;
    if (iSizeInBytes == iPositionBytes + 2 * static_cast<int64_t>(iIndexCount))
        iIndexWidth = 2;
    else if (iSizeInBytes >= iPositionBytes + 4 * static_cast<int64_t>(iIndexCount))
        iIndexWidth = 4;
    else
    {
        ORVEX_REPORT(szMethod, "A geometry of %lld bytes has neither 16-bit nor 32-bit indices for %d vertices and %d indices",
                     static_cast<long long>(iSizeInBytes), iVertexCount, iIndexCount);
        return nullptr;
    }

    // Made with no indices, because they are appended below only for the triangles that pass the
    // check.
    std::unique_ptr<CMeshInfo> pMesh(new (std::nothrow) CMeshInfo(iVertexCount, 0));
    if (!pMesh)
        return nullptr;
    for (int i = 0; i < iVertexCount; ++i)
        pMesh->m_vVertices[static_cast<size_t>(i)].Set(pfPositions[3 * i], pfPositions[3 * i + 1], pfPositions[3 * i + 2]);

    // Whole triangles only: one or two indices left over at the end are dropped.
    const int iTriangles = iIndexCount / 3;
    pMesh->m_vIndices.reserve(static_cast<size_t>(iTriangles) * 3);
    int iSkipped = 0;
    const uint8_t* pbIndices = static_cast<const uint8_t*>(pIndices);
    for (int t = 0; t < iTriangles; ++t)
    {
        int64_t aiCorner[3];
        bool bInside = true;
        for (int c = 0; c < 3; ++c)
        {
            // Indices are copied out byte by byte with memcpy, so the buffer needs no particular
            // alignment.
            const size_t uAt = static_cast<size_t>(3 * t + c) * static_cast<size_t>(iIndexWidth);
            if (iIndexWidth == 2)
            {
                uint16_t u;
                std::memcpy(&u, pbIndices + uAt, 2);
                aiCorner[c] = u;
            }
            else
            {
                // Read as signed, so a 32-bit value with its top bit set becomes negative and
                // fails the range check below.
                int32_t i;
                std::memcpy(&i, pbIndices + uAt, 4);
                aiCorner[c] = i;
            }
            // One corner outside the vertices condemns the whole triangle, which keeps the list in
            // complete threes and lets SplitMesh8 use the indices without further checks.
            bInside = bInside && aiCorner[c] >= 0 && aiCorner[c] < iVertexCount;
        }
        if (!bInside)
        {
            ++iSkipped;
            continue;
        }
        for (int c = 0; c < 3; ++c)
            pMesh->m_vIndices.push_back(static_cast<int32_t>(aiCorner[c]));
    }
    if (iSkipped > 0)
        ORVEX_REPORT(szMethod, "%d of %d triangles name a vertex outside the %d vertices; left out", iSkipped, iTriangles,
                     iVertexCount);
    return pMesh;
}

std::unique_ptr<CMeshInfo> CMeshInfo::FromGeometry(const VisCollisionMesh_cl& geometry)
{
    return FromGeometry(geometry.GetVertexCount(), geometry.GetIndexCount(), geometry.GetVertexPositions(),
                        geometry.GetIndices(), geometry.GetGeometrySize());
}

OrvexAabb3d CMeshInfo::GetMeshBox() const
{
    // Covers every vertex in the list, including those no triangle names. The groups made by
    // SplitMesh8 hold only vertices their triangles use, so their boxes fit the triangles closely.
    OrvexAabb3d box;
    for (const OrvexVector3f& v : m_vVertices)
        box.AddPoint(v);
    box.m_vMin.w = 1.0f;
    box.m_vMax.w = 1.0f;
    return box;
}

int CMeshInfo::FindBadIndex() const
{
    // Looks at complete triangles only, and returns the position in the index list of the first
    // bad entry, not its value; -1 means all are in range.
    const size_t uIndices = static_cast<size_t>(GetTriangleCount()) * 3;
    for (size_t i = 0; i < uIndices; ++i)
        if (m_vIndices[i] < 0 || m_vIndices[i] >= GetVertexCount())
            return static_cast<int>(i);
    return -1;
}

// --- Boxes and splits ---

OrvexObb3d CCollisionObjectsBuilderVisionImpl::BoxFromMeshBox(const OrvexAabb3d& meshBox)
{
    // The result is centred: corners at plus and minus the half extents, with the centre in the
    // position. A mesh box from (2,0,0) to (6,2,2) gives half extents (2,1,1), position (4,1,1)
    // and a spare vector with the full size (4,2,2).
    const OrvexVector3f h = (meshBox.m_vMax - meshBox.m_vMin) * 0.5f;
    OrvexObb3d box;
    box.m_vMin = -h;
    box.m_vMax = h;
    box.m_vPosition = meshBox.m_vMin + h;
    box.m_mOrientation.SetIdentity();
    box.m_vSpare = h * 2.0f;
    return box;
}

bool CCollisionObjectsBuilderVisionImpl::FitObb(const CMeshInfo& mesh, OrvexObb3d& box)
{
    // Fits a box from at most five chosen vertices. It returns false and leaves the box untouched
    // when the vertices span no plane, and ViewChild then falls back on the mesh box.
    const std::vector<OrvexVector3f>& v = mesh.m_vVertices;
    const int iCount = mesh.GetVertexCount();

    // 1. The two farthest vertices.
    int j = -1, k = -1;
    float fBest = 0.0f;
    // Every pair is compared, so the cost grows with the square of the vertex count. Squared
    // lengths are enough to rank distances, and on a tie the first pair found stays.
    for (int b = 0; b < iCount; ++b)
        for (int a = 0; a < b; ++a)
        {
            const float fDistance = (v[static_cast<size_t>(b)] - v[static_cast<size_t>(a)]).LengthSquared();
            if (fDistance > fBest)
            {
                fBest = fDistance;
                j = b;
                k = a;
            }
        }
    if (j < 0)
        return false;  // every vertex at one place
    const OrvexVector3f& vj = v[static_cast<size_t>(j)];
    const OrvexVector3f& vk = v[static_cast<size_t>(k)];
    const OrvexVector3f u = BuilderNormalised(vk - vj);

    // 2. The vertex farthest from their line.
    int iC = -1;
    fBest = 0.0f;
    for (int i = 0; i < iCount; ++i)
    {
        if (i == j || i == k)
            continue;
        const OrvexVector3f d = v[static_cast<size_t>(i)] - vj;
        // Removing the part of d that runs along u leaves the offset perpendicular to the line.
        // With u = (1,0,0) and d = (3,4,0) it leaves (0,4,0), a squared distance of 16.
        const float fDistance = (d - u * u.Dot(d)).LengthSquared();
        if (fDistance > fBest)
        {
            fBest = fDistance;
            iC = i;
        }
    }
    if (iC < 0)
        return false;  // every vertex on one line

    // 3. The plane through the three.
    OrvexVector3f n = (vk - vj).Cross(vj - v[static_cast<size_t>(iC)]);
    // A nearly flat triangle can pass the line test and still give a cross product too small to
    // normalise into a usable direction.
    if (n.LengthSquared() <= FLT_MIN)
        return false;
    n = BuilderNormalised(n);
    n.w = 1.0f;
    // Chosen so that n.Dot(p) + fD is 0 on the plane, positive in front of it and negative behind,
    // which is the sign step 4 relies on.
    const float fD = -n.Dot(vj);

    // 4. The vertices farthest in front of the plane and behind it (none: -1).
    int iE = -1;
    int iF = -1;
    float fFront = 0.0f;
    float fBack = 0.0f;
    for (int i = 0; i < iCount; ++i)
    {
        // The three points that define the plane are left out, since rounding could give them a
        // tiny side value and make one of them an extreme.
        if (i == j || i == k || i == iC)
            continue;
        const float fSide = n.Dot(v[static_cast<size_t>(i)]) + fD;
        if (fSide > fFront)
        {
            fFront = fSide;
            iE = i;
        }
        if (fSide < fBack)
        {
            fBack = fSide;
            iF = i;
        }
    }

    // 5. The axes: u, w = u x n, n.
    OrvexVector3f w = u.Cross(n);
    w.w = 1.0f;
    const OrvexMatrix3x3 mOrientation = OrvexMatrix3x3::FromColumns(u, w, n);

    // 6. The extents of the five points along the axes: the box is fitted to them alone, so
    // other vertices may lie outside it.
    OrvexVector3f lo(FLT_MAX, FLT_MAX, FLT_MAX);
    OrvexVector3f hi(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (const int iPoint : {j, k, iC, iE, iF})
    {
        // On a flat mesh step 4 may find no vertex on one or both sides; those places hold -1 and
        // must not be used as indices.
        if (iPoint < 0)
            continue;
        const OrvexVector3f& p = v[static_cast<size_t>(iPoint)];
        // Dot products with the axes give the point's coordinates in the box's directions, still
        // measured from the mesh's origin and not from the box's centre.
        const OrvexVector3f local(u.Dot(p), w.Dot(p), n.Dot(p));
        lo = OrvexAabb3d::ComponentMin(lo, local);
        hi = OrvexAabb3d::ComponentMax(hi, local);
    }

    // 7. The box around them.
    const OrvexVector3f h = (hi - lo) * 0.5f;
    box.m_vMin = -h;
    box.m_vMax = h;
    // lo + h is the centre in the box's axes, so it has to be turned back into the mesh's axes. If
    // lo and hi along u are 2 and 6, the corners become -2 and 2 and the centre lies at 4 along u.
    box.m_vPosition = (lo + h).Transform(mOrientation);
    box.m_mOrientation = mOrientation;
    box.m_vSpare = h * 2.0f;
    return true;
}

int CCollisionObjectsBuilderVisionImpl::SplitMesh8(const CMeshInfo& mesh, std::unique_ptr<CMeshInfo> (&apGroups)[kArity],
                                                   const OrvexObb3d& box)
{
    // Divides the triangles by the three planes through the box's centre. Returns the number of
    // groups made, at least 2, or 0 when nothing was divided; in that case apGroups is left as it
    // was.
    const int iBad = mesh.FindBadIndex();
    if (iBad >= 0)
    {
        ORVEX_REPORT("CCollisionObjectsBuilderVisionImpl::SplitMesh8", "Index %d is %d, but there are %d vertices; not divided",
                     iBad, mesh.m_vIndices[static_cast<size_t>(iBad)], mesh.GetVertexCount());
        return 0;
    }
    OrvexVector3f aAxes[3];
    float afD[3];
    for (int a = 0; a < 3; ++a)
    {
        aAxes[a] = box.m_mOrientation.GetColumn(a);
        // Puts each plane through the box's centre, so the sign of the test below tells on which
        // side of the centre a corner lies.
        afD[a] = -aAxes[a].Dot(box.m_vPosition);
    }
    const int iTriangles = mesh.GetTriangleCount();
    std::vector<uint8_t> vOctants(static_cast<size_t>(iTriangles));
    int aiTriangles[kArity] = {};
    for (int t = 0; t < iTriangles; ++t)
    {
        // Triangles are not cut: each goes whole to one group. A bit is set when at least one
        // corner is strictly in front of that axis's plane, so a triangle with corners in octants
        // 0, 1 and 2 goes to group 3. A corner exactly on a plane sets no bit.
        int iOctant = 0;
        for (int c = 0; c < 3; ++c)
        {
            const OrvexVector3f& p = mesh.m_vVertices[static_cast<size_t>(mesh.m_vIndices[static_cast<size_t>(3 * t + c)])];
            for (int a = 0; a < 3; ++a)
                if (aAxes[a].Dot(p) + afD[a] > 0.0f)
                    iOctant |= 1 << a;
        }
        vOctants[static_cast<size_t>(t)] = static_cast<uint8_t>(iOctant);
        ++aiTriangles[iOctant];
    }
    int iGroups = 0;
    for (int o = 0; o < kArity; ++o)
        if (aiTriangles[o] > 0)
            ++iGroups;
    // With every triangle in a single group the child would have the same triangles as its parent,
    // and dividing further would gain nothing.
    if (iGroups <= 1)
        return 0;

    // Maps a vertex number of the whole mesh to its number in the current group, -1 while it has
    // none. It is filled anew for each group, so a vertex shared by two groups is copied into
    // both.
    std::vector<int32_t> vRenumbered(static_cast<size_t>(mesh.GetVertexCount()));
    for (int o = 0; o < kArity; ++o)
    {
        apGroups[o].reset();
        if (aiTriangles[o] == 0)
            continue;
        std::unique_ptr<CMeshInfo> pGroup(new CMeshInfo(0, 0));
        pGroup->m_vIndices.reserve(static_cast<size_t>(aiTriangles[o]) * 3);
        std::fill(vRenumbered.begin(), vRenumbered.end(), -1);
        for (int t = 0; t < iTriangles; ++t)
        {
            if (vOctants[static_cast<size_t>(t)] != o)
                continue;
            for (int c = 0; c < 3; ++c)
            {
                const int32_t iOld = mesh.m_vIndices[static_cast<size_t>(3 * t + c)];
                int32_t& iNew = vRenumbered[static_cast<size_t>(iOld)];
                // Vertices are numbered in the order they are first met: triangles 7,2,9 and 2,9,4
                // become 0,1,2 and 1,2,3.
                if (iNew < 0)
                {
                    iNew = static_cast<int32_t>(pGroup->m_vVertices.size());
                    pGroup->m_vVertices.push_back(mesh.m_vVertices[static_cast<size_t>(iOld)]);
                }
                pGroup->m_vIndices.push_back(iNew);
            }
        }
        apGroups[o] = std::move(pGroup);
    }
    return iGroups;
}

// --- The object and its construction ---

template <int N>
CCollisionObjectsBuilderVisionImpl::CMeshCollisionalObject3d<N>::CMeshCollisionalObject3d(std::unique_ptr<CMeshInfo> pMesh, int iLevels,
                                                                                        bool bFitObb, bool bRootIsMeshBox)
{
    // The whole construction happens here: ViewTree calls back ViewNode, which adds levels and
    // nodes to this object's hierarchy. The adaptor has to exist before the tree, which receives a
    // pointer to it.
    static_assert(N == kArity, "the builder divides a node into eight groups");
    ResetProperties();
    m_pAdaptor.reset(new TreeAdaptor(this, std::move(pMesh), iLevels, bFitObb, bRootIsMeshBox));
    m_pTree.reset(new TConstructionTree(m_pAdaptor.get()));
    m_pTree->ViewTree(m_pAdaptor.get(), true);
}

template <int N>
CCollisionObjectsBuilderVisionImpl::CMeshCollisionalObject3d<N>::~CMeshCollisionalObject3d()
{
    // The tree was given a plain pointer to the adaptor, so it is destroyed first.
    m_pTree.reset();
    m_pAdaptor.reset();
}

template <int N>
CCollisionObjectsBuilderVisionImpl::CMeshCollisionalObject3d<N>::TreeAdaptor::TreeAdaptor(CMeshCollisionalObject3d* pObject,
                                                                                        std::unique_ptr<CMeshInfo> pMesh, int iLevels,
                                                                                        bool bFitObb, bool bRootIsMeshBox)
    : m_pRootMesh(std::move(pMesh)), m_iLevels(iLevels), m_pObject(pObject), m_bFitObb(bFitObb), m_bRootIsMeshBox(bRootIsMeshBox)
{
}

template <int N>
CLod* CCollisionObjectsBuilderVisionImpl::CMeshCollisionalObject3d<N>::TreeAdaptor::LevelFor(int iLevel)
{
    // Gives the hierarchy level for a depth, creating it on the first request. A level's place in
    // m_vLods equals its depth, and a level is recorded only once the hierarchy has accepted it; a
    // null return makes the caller stop the walk.
    if (static_cast<int>(m_vLods.size()) > iLevel)
        return m_vLods[static_cast<size_t>(iLevel)];
    // The walk reaches each level first through its parent level, so levels come in order.
    CLod* pLod = new CLod(LevelFirstCapacity(iLevel), kLevelGrowth);
    if (!m_pObject->GetHierarchy()->AddLod(pLod))
        return nullptr;
    m_vLods.push_back(pLod);
    return pLod;
}

template <int N>
int CCollisionObjectsBuilderVisionImpl::CMeshCollisionalObject3d<N>::TreeAdaptor::ViewNode(typename TConstructionTree::TNode* pNode,
                                                                                         int iLevel, int iChildIndex)
{
    // The root has no parent to read, so it is told apart before GetParent is used. The value
    // returned steers the walk: go on to the children, skip them, or stop.
    if (iLevel == 0)
        return ViewRoot(pNode->m_Data);
    return ViewChild(pNode->m_Data, pNode->GetParent()->m_Data, iLevel, iChildIndex);
}

template <int N>
int CCollisionObjectsBuilderVisionImpl::CMeshCollisionalObject3d<N>::TreeAdaptor::ViewRoot(CNodeData& node)
{
    // The mesh is moved out of the adaptor, so the root can be viewed only once.
    node.m_pMesh = std::move(m_pRootMesh);
    if (!node.m_pMesh)
        return NARY_SKIP_CHILDREN;
    const OrvexAabb3d meshBox = node.m_pMesh->GetMeshBox();
    // The box must be set before SplitMesh8, which takes its dividing planes from the box's centre
    // and axes.
    node.m_Box = BoxFromMeshBox(meshBox);
    const int iGroups = SplitMesh8(*node.m_pMesh, node.m_apSubMeshes, node.m_Box);

    CLod* pLod = LevelFor(0);
    if (!pLod)
        return NARY_STOP;
    CNode* pSet = new CNode(nullptr, m_pObject);
    if (m_bRootIsMeshBox)
    {
        pSet->AddAabb(meshBox.m_vMin, meshBox.m_vMax);
    }
    else
    {
        // m_vMax holds half extents here, so the largest of them sets half the side of a cube.
        // Half extents of (2,1,3) give corners at 3 times kRootCubeFactor on every axis.
        const float m = kRootCubeFactor * MaxComponent(node.m_Box.m_vMax);
        pSet->AddAabb(OrvexVector3f(-m, -m, -m), OrvexVector3f(m, m, m));
    }
    pLod->AddNode(pSet);
    // The children link to this set as their parent, so it has to be stored before the walk goes
    // down.
    node.m_pSet = pSet;
    // With one level or fewer asked for, the object consists of the root alone, whatever the split
    // found.
    return iGroups >= 2 && m_iLevels > 1 ? NARY_VISIT_CHILDREN : NARY_SKIP_CHILDREN;
}

template <int N>
int CCollisionObjectsBuilderVisionImpl::CMeshCollisionalObject3d<N>::TreeAdaptor::ViewChild(CNodeData& node, CNodeData& parent,
                                                                                          int iLevel, int iChildIndex)
{
    if (iChildIndex < 0 || iChildIndex >= kArity || !parent.m_apSubMeshes[iChildIndex])
        return NARY_SKIP_CHILDREN;  // an empty octant: the node stays empty
    // Ownership passes from the parent's slot to this node, which leaves the slot null.
    node.m_pMesh = std::move(parent.m_apSubMeshes[iChildIndex]);
    const CMeshInfo& mesh = *node.m_pMesh;
    const OrvexAabb3d meshBox = mesh.GetMeshBox();

    bool bFitted = false;
    // A single triangle keeps the axis-aligned mesh box, as does every node when fitting is
    // switched off.
    if (mesh.GetTriangleCount() > 1 && m_bFitObb)
    {
        OrvexObb3d fitted;
        if (FitObb(mesh, fitted))
        {
            const OrvexVector3f size = meshBox.m_vMax - meshBox.m_vMin;
            const float fMeshBoxVolume = std::fabs(size.x * size.y * size.z);
            const OrvexVector3f fittedSize = fitted.m_vMax - fitted.m_vMin;
            const float fFittedVolume = std::fabs(fittedSize.x * fittedSize.y * fittedSize.z);
            // The fitted box is taken only when strictly smaller. A mesh lying flat in an axis
            // plane has a mesh box of volume 0, for example 2 x 3 x 0, so it always keeps the mesh
            // box.
            if (fMeshBoxVolume > fFittedVolume)
            {
                node.m_Box.m_vMin = fitted.m_vMin;
                node.m_Box.m_vMax = fitted.m_vMax;
                node.m_Box.m_vPosition = fitted.m_vPosition;
                node.m_Box.m_mOrientation = fitted.m_mOrientation;
                bFitted = true;
            }
        }
    }
    if (!bFitted)
        node.m_Box = BoxFromMeshBox(meshBox);

    CLod* pLod = LevelFor(iLevel);
    if (!pLod)
        return NARY_STOP;
    CNode* pSet = new CNode(parent.m_pSet, m_pObject);
    OrvexObb3d volume = node.m_Box;
    // Set again from the chosen corners, because the fitted branch above does not copy the spare
    // vector.
    volume.m_vSpare = node.m_Box.m_vMax - node.m_Box.m_vMin;
    // The set receives two separate volume objects made from the same box, not one pointer twice.
    pSet->AddVolumes(new CObb3dBoundingVolume(volume), new CObb3dBoundingVolume(volume));
    pLod->AddNode(pSet);
    node.m_pSet = pSet;

    // The level test comes first, so no groups are made that the walk would not visit: with three
    // levels, level 1 may still divide (2 < 3) but level 2 may not. The split follows the axes of
    // the chosen box, so a fitted box also turns the dividing planes.
    if (iLevel + 1 < m_iLevels && mesh.GetTriangleCount() > kLeafTriangles && SplitMesh8(mesh, node.m_apSubMeshes, node.m_Box) > 1)
        return NARY_VISIT_CHILDREN;
    return NARY_SKIP_CHILDREN;
}

// The member definitions are in a source file, so the one arity in use is instantiated here for
// code elsewhere to link against.
template class CCollisionObjectsBuilderVisionImpl::CMeshCollisionalObject3d<CCollisionObjectsBuilderVisionImpl::kArity>;

// --- The builder ---

CHierarchicalCollisionObject3d* CCollisionObjectsBuilderVisionImpl::BuildFromModel(CModel3D* pModel, int iArity, int iLevels)
{
    if (!pModel || !pModel->GetImpl())
        return nullptr;
    VDynamicMesh* pMesh = pModel->GetImpl()->GetMesh();
    VisCollisionMesh_cl* pGeometry = pMesh ? pMesh->GetCollisionMesh(true, true) : nullptr;
    if (!pGeometry || pGeometry->GetVertexCount() == 0 || pGeometry->GetIndexCount() == 0)
        return nullptr;
    // Models are built without fitted boxes and with the cube as root; a caller that wants either
    // option changed has to use BuildFromMesh.
    return BuildFromMesh(pGeometry, iArity, iLevels, false, false);
}

CHierarchicalCollisionObject3d* CCollisionObjectsBuilderVisionImpl::BuildFromMesh(const VisCollisionMesh_cl* pGeometry, int iArity,
                                                                                   int iLevels, bool bFitObb, bool bRootIsMeshBox)
{
    if (!pGeometry)
        return nullptr;
    if (iArity != kArity)
    {
        // A tree of two or four children per node would drop the triangles of the other groups.
        ORVEX_REPORT("CCollisionObjectsBuilderVisionImpl::BuildFromMesh", "Arity %d is not built (only %d)", iArity, kArity);
        return nullptr;
    }
    // FromGeometry may return null after reporting why, and BuildFromMeshInfo passes that null on.
    return BuildFromMeshInfo(CMeshInfo::FromGeometry(*pGeometry), iArity, iLevels, bFitObb, bRootIsMeshBox);
}

CHierarchicalCollisionObject3d* CCollisionObjectsBuilderVisionImpl::BuildFromMeshInfo(std::unique_ptr<CMeshInfo> pMesh, int iArity,
                                                                                       int iLevels, bool bFitObb, bool bRootIsMeshBox)
{
    const char* szMethod = "CCollisionObjectsBuilderVisionImpl::BuildFromMesh";
    if (iArity != kArity)
    {
        ORVEX_REPORT(szMethod, "Arity %d is not built (only %d)", iArity, kArity);
        return nullptr;
    }
    if (!pMesh)
        return nullptr;
    // Also catches geometry whose triangles were all left out by FromGeometry.
    if (pMesh->GetVertexCount() == 0 || pMesh->GetTriangleCount() == 0)
    {
        ORVEX_REPORT(szMethod, "The geometry has no triangles");
        return nullptr;
    }
    // A list handed in directly has not been through FromGeometry's check, and the split and the
    // boxes rely on valid indices.
    const int iBad = pMesh->FindBadIndex();
    if (iBad >= 0)
    {
        ORVEX_REPORT(szMethod, "Index %d is %d, but there are %d vertices; nothing is built", iBad,
                     pMesh->m_vIndices[static_cast<size_t>(iBad)], pMesh->GetVertexCount());
        return nullptr;
    }
    // Too many levels are reduced, not refused. A count below 1 is let through and gives a root
    // without children.
    if (iLevels > kMaxLevels)
    {
        ORVEX_REPORT(szMethod, "%d levels asked for; building %d at most", iLevels, kMaxLevels);
        iLevels = kMaxLevels;
    }
    // The object takes over the mesh and is complete when the constructor returns.
    return new (std::nothrow) CMeshCollisionalObject3d<kArity>(std::move(pMesh), iLevels, bFitObb, bRootIsMeshBox);
}

// Null when there is no memory, so the result needs a check before use.
ICollisionObjectsBuilder* CreateCollisionObjectsBuilder() { return new (std::nothrow) CCollisionObjectsBuilderVisionImpl(); }

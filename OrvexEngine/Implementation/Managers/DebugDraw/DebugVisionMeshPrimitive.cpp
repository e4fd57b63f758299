/*
 * Turns debug shapes into meshes that the engine draws with the scene. The base constructor makes
 * an empty buffer and the scene object around it; Build later hands that buffer to the shape's
 * FillMesh. There the shape works out its corners and index pairs, and FillLines allocates the
 * mesh, then writes vertices and indices. Lines, spheres, triangles and axis-aligned boxes hold
 * their final coordinates in the vertices, while crosses, circles, axes, oriented boxes and texts
 * are built around zero and moved by PlaceAt. A shape must use one way or the other, or its offset
 * would count twice.
 */
#include "OrvexEngine/Implementation/Managers/DebugDraw/DebugVisionMeshPrimitive.h"

#include "OrvexEngine/Interface/Useful/Report.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
constexpr float kPi = 3.14159265358979f;

// The vertex layout handed to the engine: position at byte 0, colour at byte 12.
VisMBVertexDescriptor_t LineVertexLayout()
{
    VisMBVertexDescriptor_t layout;
    layout.m_uStreamMask = VERTEX_STREAM_POSITION | VERTEX_STREAM_COLOR;
    // The stride and both offsets must agree with the bytes WriteVertices copies: 12 for the
    // position plus 4 for the colour make 16.
    layout.m_iStride = CDebugVisionMeshPrimitive::VERTEX_SIZE;
    layout.m_iPosOfs = 0;
    layout.m_iColorOfs = 12;
    return layout;
}

// Normalised; a zero component stays zero and nothing is divided for a zero length.
OrvexVector3f Normalised(const OrvexVector3f& v)
{
    const float fLength = v.Length();
    // Written as a negated comparison so that a NaN length also returns the vector unchanged
    // instead of being divided by.
    if (!(fLength > 0.0f))
        return v;
    return OrvexVector3f(v.x / fLength, v.y / fLength, v.z / fLength);
}

// The twelve edges of a box whose corners 0-3 are one face and 4-7 the opposite one.
const uint16_t kBoxIndices[24] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7};
// Three separate segments, 0-1, 2-3 and 4-5, that share no vertex, so the two ends of a segment
// can have a colour of their own.
const uint16_t kThreeSegments[6] = {0, 1, 2, 3, 4, 5};
} // namespace

// FillMesh is pure virtual here and needs the derived members, so it cannot run during
// construction; the mesh stays empty until Build.
CDebugVisionMeshPrimitive::CDebugVisionMeshPrimitive(float fLifetime) : CDebugPrimitive(fLifetime)
{
    m_spMeshBuffer = new VisMeshBuffer_cl;
    m_spMeshBuffer->SetPrimitiveType(VIS_PRIMITIVE_INDEXED_LINE_LIST);
    // The object is constructed from the buffer, so the buffer has to exist first.
    m_spMeshObject = new VisMeshBufferObject_cl(m_spMeshBuffer);
    m_spMeshObject->SetOrder(MESH_ORDER, 0);
}

// The body runs before the smart pointer members are destroyed, so the object is still there to be
// disposed of.
CDebugVisionMeshPrimitive::~CDebugVisionMeshPrimitive()
{
    if (m_spMeshObject)
        m_spMeshObject->DisposeObject();
}

// Has to succeed before anything is written. At the limit of 65535 vertices the highest index is
// 65534, which 16 bits still hold.
bool CDebugVisionMeshPrimitive::AllocateMesh(VisMeshBuffer_cl* pMeshBuffer, int iVertexCount, int iIndexCount)
{
    if (iVertexCount > MAX_VERTICES)
    {
        ORVEX_REPORT("CDebugVisionMeshPrimitive::AllocateMesh", "%d vertices do not fit 16-bit indices", iVertexCount);
        return false;
    }
    // The index list is requested only once the vertices were granted; a refusal of either gives
    // the same report and false.
    if (!pMeshBuffer->AllocateVertices(LineVertexLayout(), iVertexCount, 0, true) ||
        !pMeshBuffer->AllocateIndexList(iIndexCount, 0, 16, true))
    {
        ORVEX_REPORT("CDebugVisionMeshPrimitive::AllocateMesh", "the mesh takes no %d vertices and %d indices",
                     iVertexCount, iIndexCount);
        return false;
    }
    // Two indices make one line: the 24 indices of a box give 12 lines. Meshes of triangles must
    // replace this count afterwards.
    pMeshBuffer->SetPrimitiveCount(iIndexCount / 2);
    return true;
}

// Both arrays need iCount entries, and the buffer must have been allocated for at least as many.
// If the lock gives no memory, the vertices are left as they are.
void CDebugVisionMeshPrimitive::WriteVertices(VisMeshBuffer_cl* pMeshBuffer, const OrvexVector3f* pPositions,
                                              const uint32_t* pColors, int iCount)
{
    uint8_t* pBytes = static_cast<uint8_t*>(pMeshBuffer->LockVertices(1, 0, -1));
    if (!pBytes)
        return;
    for (int i = 0; i < iCount; ++i)
    {
        uint8_t* pVertex = pBytes + static_cast<size_t>(i) * VERTEX_SIZE;
        // Copying through a plain array puts exactly 12 bytes in the vertex, whatever the vector
        // class looks like in memory. Vertex 2 has its position at byte 32 and its colour at byte
        // 44.
        const float afPosition[3] = {pPositions[i].x, pPositions[i].y, pPositions[i].z};
        std::memcpy(pVertex, afPosition, sizeof(afPosition));
        std::memcpy(pVertex + 12, &pColors[i], sizeof(uint32_t));
    }
    pMeshBuffer->UnLockVertices();
}

// Copies the indices as one block, which works because AllocateMesh asked for 16-bit indices, the
// same width as the source array.
void CDebugVisionMeshPrimitive::WriteIndices(VisMeshBuffer_cl* pMeshBuffer, const uint16_t* pIndices, int iCount)
{
    void* pBytes = pMeshBuffer->LockIndices(1, 0, -1);
    if (!pBytes)
        return;
    std::memcpy(pBytes, pIndices, static_cast<size_t>(iCount) * sizeof(uint16_t));
    pMeshBuffer->UnLockIndices();
}

// Allocates first and writes nothing if that fails, so a shape that does not fit leaves no
// half-written data.
void CDebugVisionMeshPrimitive::FillLines(VisMeshBuffer_cl* pMeshBuffer, const OrvexVector3f* pPositions,
                                          int iVertexCount, uint32_t uColor, const uint16_t* pIndices, int iIndexCount)
{
    if (!AllocateMesh(pMeshBuffer, iVertexCount, iIndexCount))
        return;
    // WriteVertices takes a colour per vertex, so the single colour is repeated; shapes with
    // several colours call it directly.
    const std::vector<uint32_t> colors(static_cast<size_t>(iVertexCount), uColor);
    WriteVertices(pMeshBuffer, pPositions, colors.data(), iVertexCount);
    WriteIndices(pMeshBuffer, pIndices, iIndexCount);
}

// Moves the scene object and leaves the vertices alone, so it can be called before the mesh is
// filled, as most constructors that use it do.
void CDebugVisionMeshPrimitive::PlaceAt(const OrvexVector3f& vPosition)
{
    m_spMeshObject->SetPosition(vPosition.x, vPosition.y, vPosition.z);
}

void CDebugVisionMeshPrimitive::RotateBy(const OrvexMatrix3x3& mRotation)
{
    // The nine floats are passed on in the order they are stored, without a transpose.
    const float* m = mRotation.m_f;
    m_spMeshObject->SetRotationMatrix(VisMatrix3x3_cl(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]));
}

// --- 3D shapes

CDebugLine3DPrimitive::CDebugLine3DPrimitive(const OrvexVector3f& vFrom, const OrvexVector3f& vTo, uint32_t uColor,
                                             float fUnused, float fLifetime)
    : CDebugVisionMeshPrimitive(fLifetime), m_vFrom(vFrom), m_vTo(vTo), m_uColor(uColor), m_fUnused(fUnused)
{
}

// The end points go in as given, so the object must not be moved to either of them as well.
void CDebugLine3DPrimitive::FillMesh(VisMeshBuffer_cl* pMeshBuffer)
{
    const OrvexVector3f positions[2] = {m_vFrom, m_vTo};
    const uint16_t indices[2] = {0, 1};
    FillLines(pMeshBuffer, positions, 2, m_uColor, indices, 2);
}

CDebugCross3DPrimitive::CDebugCross3DPrimitive(const OrvexVector3f& vPosition, float fSize, uint32_t uColor,
                                               float fLifetime)
    : CDebugVisionMeshPrimitive(fLifetime), m_fSize(fSize), m_uColor(uColor)
{
    PlaceAt(vPosition);
}

// The size is the reach of an arm from the centre: a size of 2 gives lines from -2 to 2, each 4
// long.
void CDebugCross3DPrimitive::FillMesh(VisMeshBuffer_cl* pMeshBuffer)
{
    const float s = m_fSize;
    const OrvexVector3f positions[6] = {{-s, 0.0f, 0.0f}, {s, 0.0f, 0.0f},  {0.0f, -s, 0.0f},
                                        {0.0f, s, 0.0f},  {0.0f, 0.0f, -s}, {0.0f, 0.0f, s}};
    FillLines(pMeshBuffer, positions, 6, m_uColor, kThreeSegments, 6);
}

// The clamp keeps the shift in GetRingPointCount valid and the vertex count within 16-bit indices;
// a detail of 9 becomes 6.
CDebugSphere3DPrimitive::CDebugSphere3DPrimitive(const OrvexVector3f& vCentre, float fRadius, uint32_t uColor,
                                                 float fLifetime, int iDetail)
    : CDebugVisionMeshPrimitive(fLifetime), m_vCentre(vCentre), m_fRadius(fRadius), m_uColor(uColor),
      m_iDetail(std::min(std::max(iDetail, MIN_DETAIL), MAX_DETAIL))
{
}

// Builds a wire globe of meridians and rings. Vertex 0 is the top pole, then come the rings from
// top to bottom with n points each, and the bottom pole is last. The index formulas rest on this
// order. Detail 0 gives n = 4, one ring and 6 vertices, an octahedron; detail 1 gives n = 8, 3
// rings and 26 vertices.
void CDebugSphere3DPrimitive::FillMesh(VisMeshBuffer_cl* pMeshBuffer)
{
    const int n = GetRingPointCount();
    // Exact, since n is 4 shifted left. A quarter holds q steps from pole to equator, so there are
    // q - 1 rings above, one at the equator and q - 1 below, which is n / 2 - 1.
    const int q = n / 4;
    const int iRings = n / 2 - 1; // upper rings, the equator, lower rings
    const int iVertexCount = n * iRings + 2;
    const int iBottom = iVertexCount - 1;
    const float r = m_fRadius;
    const OrvexVector3f& c = m_vCentre;

    std::vector<OrvexVector3f> positions;
    positions.reserve(static_cast<size_t>(iVertexCount));
    positions.push_back(c + OrvexVector3f(0.0f, 0.0f, r));
    const float fQuarter = (kPi / 2.0f) / static_cast<float>(q);
    const float fStep = 2.0f * kPi / static_cast<float>(n);
    // The angle e is measured from the top pole, so these rings go downwards. With q = 1 the loop
    // does not run.
    for (int i = 1; i < q; ++i)
    {
        const float e = static_cast<float>(i) * fQuarter;
        for (int j = 0; j < n; ++j)
        {
            const float h = static_cast<float>(j) * fStep;
            positions.push_back(c + OrvexVector3f(r * std::sin(e) * std::cos(h), -r * std::sin(e) * std::sin(h),
                                                  r * std::cos(e)));
        }
    }
    // The equator has its own loop because the loops before and after it both start at 1 and leave
    // it out.
    for (int j = 0; j < n; ++j)
    {
        const float h = static_cast<float>(j) * fStep;
        positions.push_back(c + OrvexVector3f(r * std::cos(h), -r * std::sin(h), 0.0f));
    }
    // Here the angle f is measured down from the equator, so ring numbers keep falling in height
    // and neighbouring numbers stay neighbouring rings. The heading h is used as above, which
    // keeps point j on the same meridian in all rings.
    for (int i = 1; i < q; ++i)
    {
        const float f = static_cast<float>(i) * fQuarter;
        for (int j = 0; j < n; ++j)
        {
            const float h = static_cast<float>(j) * fStep;
            positions.push_back(c + OrvexVector3f(r * std::cos(f) * std::cos(h), -r * std::cos(f) * std::sin(h),
                                                  -r * std::sin(f)));
        }
    }
    positions.push_back(c - OrvexVector3f(0.0f, 0.0f, r));

    // Room for 2n² indices; the meridians and rings take 2n² - 2n, the rest stay 0 (empty segments).
    std::vector<uint16_t> indices(static_cast<size_t>(2 * n * n), 0);
    size_t k = 0;
    // The 1 skips the top pole: with n = 8, point 3 of ring 2 is vertex 1 + 16 + 3 = 20.
    const auto RingPoint = [n](int iRing, int j) { return static_cast<uint16_t>(1 + iRing * n + j); };
    // Each meridian is a chain from the top pole through point j of the rings to the bottom pole,
    // iRings + 1 segments in all.
    for (int j = 0; j < n; ++j)
    {
        uint16_t uPrevious = 0; // the top pole
        for (int iRing = 0; iRing < iRings; ++iRing)
        {
            indices[k++] = uPrevious;
            indices[k++] = uPrevious = RingPoint(iRing, j);
        }
        indices[k++] = uPrevious;
        indices[k++] = static_cast<uint16_t>(iBottom);
    }
    for (int iRing = 0; iRing < iRings; ++iRing)
        for (int j = 0; j < n; ++j)
        {
            indices[k++] = RingPoint(iRing, j);
            // The remainder joins the last point of a ring to its first.
            indices[k++] = RingPoint(iRing, (j + 1) % n);
        }
    // The whole index array is passed, unused tail included, so the mesh counts n² lines; those at
    // the end run from vertex 0 to itself.
    FillLines(pMeshBuffer, positions.data(), iVertexCount, m_uColor, indices.data(), static_cast<int>(indices.size()));
}

// The count is clamped before it is narrowed to a byte; otherwise 300 would wrap to 44 and 256 to
// 0.
CDebugCircle3DPrimitive::CDebugCircle3DPrimitive(const OrvexVector3f& vCentre, const OrvexVector3f& vNormal,
                                                 float fRadius, uint32_t uColor, float fLifetime, int iSegments)
    : CDebugVisionMeshPrimitive(fLifetime), m_vNormal(vNormal), m_fRadius(fRadius), m_uColor(uColor),
      m_uSegments(static_cast<uint8_t>(std::min(std::max(iSegments, MIN_SEGMENTS), MAX_SEGMENTS)))
{
    PlaceAt(vCentre);
}

void CDebugCircle3DPrimitive::FillMesh(VisMeshBuffer_cl* pMeshBuffer)
{
    const OrvexVector3f& nrm = m_vNormal;
    // Any vector not along the normal: its components turned round, or the x axis when that
    // would give the normal itself.
    const OrvexVector3f k = (nrm.x == nrm.y && nrm.y == nrm.z) ? OrvexVector3f(1.0f, 0.0f, 0.0f)
                                                               : OrvexVector3f(nrm.z, nrm.x, nrm.y);
    // With k off the normal's line, the two cross products give perpendicular unit vectors in the
    // circle's plane, so the normal's length does not affect the radius. A zero normal makes both
    // zero, and all points fall on the centre.
    const OrvexVector3f u = Normalised(nrm.Cross(k));
    const OrvexVector3f v = Normalised(nrm.Cross(u));

    const int n = m_uSegments;
    std::vector<OrvexVector3f> positions;
    positions.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const float a = static_cast<float>(i) * 2.0f * kPi / static_cast<float>(n);
        // With 4 segments and radius 2, point 0 is 2u and point 1 is -2v. Points are relative to
        // the centre, which the constructor gave to PlaceAt.
        positions.push_back(u * (m_fRadius * std::cos(a)) - v * (m_fRadius * std::sin(a)));
    }
    std::vector<uint16_t> indices;
    indices.reserve(static_cast<size_t>(2 * n));
    for (int i = 0; i < n; ++i)
    {
        indices.push_back(static_cast<uint16_t>(i));
        // The last point connects back to point 0, so n points give n segments.
        indices.push_back(static_cast<uint16_t>((i + 1) % n));
    }
    FillLines(pMeshBuffer, positions.data(), n, m_uColor, indices.data(), static_cast<int>(indices.size()));
}

// The rotation is kept for FillMesh, which works it into the vertices; the object itself is moved
// but not rotated.
CDebugAxes3DPrimitive::CDebugAxes3DPrimitive(const OrvexMatrix3x3& mRotation, const OrvexVector3f& vOrigin,
                                             float fSize, float fLifetime)
    : CDebugVisionMeshPrimitive(fLifetime), m_mRotation(mRotation), m_fSize(fSize)
{
    PlaceAt(vOrigin);
}

void CDebugAxes3DPrimitive::FillMesh(VisMeshBuffer_cl* pMeshBuffer)
{
    const OrvexVector3f vOrigin(0.0f, 0.0f, 0.0f);
    // The origin appears three times because a vertex carries one colour and each axis has its
    // own.
    const OrvexVector3f positions[6] = {vOrigin, m_mRotation.GetColumn(0) * m_fSize,
                                        vOrigin, -m_mRotation.GetColumn(1) * m_fSize,
                                        vOrigin, m_mRotation.GetColumn(2) * m_fSize};
    const uint32_t colors[6] = {AXIS_X_COLOR, AXIS_X_COLOR, AXIS_Y_COLOR, AXIS_Y_COLOR, AXIS_Z_COLOR, AXIS_Z_COLOR};
    // Does the steps of FillLines by hand, as that helper paints all vertices alike.
    if (!AllocateMesh(pMeshBuffer, 6, 6))
        return;
    WriteVertices(pMeshBuffer, positions, colors, 6);
    WriteIndices(pMeshBuffer, kThreeSegments, 6);
}

CDebugTriangle3DPrimitive::CDebugTriangle3DPrimitive(const OrvexVector3f& vA, const OrvexVector3f& vB,
                                                     const OrvexVector3f& vC, uint32_t uColor, float fUnused,
                                                     float fLifetime)
    : CDebugVisionMeshPrimitive(fLifetime), m_vCorners{vA, vB, vC}, m_uColor(uColor), m_fUnused(fUnused)
{
}

void CDebugTriangle3DPrimitive::FillMesh(VisMeshBuffer_cl* pMeshBuffer)
{
    // The three corners are shared between the edges, and the last pair closes the outline.
    const uint16_t indices[6] = {0, 1, 1, 2, 2, 0};
    FillLines(pMeshBuffer, m_vCorners, 3, m_uColor, indices, 6);
}

CDebugAABB3DPrimitive::CDebugAABB3DPrimitive(const OrvexVector3f& vMin, const OrvexVector3f& vMax, uint32_t uColor,
                                             float fUnused, float fLifetime)
    : CDebugVisionMeshPrimitive(fLifetime), m_vMin(vMin), m_vMax(vMax), m_uColor(uColor), m_fUnused(fUnused)
{
}

void CDebugAABB3DPrimitive::FillMesh(VisMeshBuffer_cl* pMeshBuffer)
{
    const OrvexVector3f d = m_vMax - m_vMin;
    const OrvexVector3f& m = m_vMin;
    const OrvexVector3f dz(0.0f, 0.0f, d.z);
    // The first four corners go round the lower z face and the next four repeat that round at the
    // other z, so corners i and i + 4 are joined by an edge, as kBoxIndices expects. Swapped
    // minimum and maximum corners make d negative but outline the same box.
    const OrvexVector3f positions[8] = {m,
                                        m + OrvexVector3f(0.0f, d.y, 0.0f),
                                        m + OrvexVector3f(d.x, d.y, 0.0f),
                                        m + OrvexVector3f(d.x, 0.0f, 0.0f),
                                        m + dz,
                                        m + OrvexVector3f(0.0f, d.y, 0.0f) + dz,
                                        m + OrvexVector3f(d.x, d.y, 0.0f) + dz,
                                        m + OrvexVector3f(d.x, 0.0f, 0.0f) + dz};
    FillLines(pMeshBuffer, positions, 8, m_uColor, kBoxIndices, 24);
}

// Centre and rotation go to the scene object, so FillMesh needs just the size.
CDebugOBB3DPrimitive::CDebugOBB3DPrimitive(const OrvexMatrix3x3& mRotation, const OrvexVector3f& vCentre,
                                           const OrvexVector3f& vSize, uint32_t uColor, float fUnused, float fLifetime)
    : CDebugVisionMeshPrimitive(fLifetime), m_vSize(vSize), m_uColor(uColor), m_fUnused(fUnused)
{
    PlaceAt(vCentre);
    RotateBy(mRotation);
}

void CDebugOBB3DPrimitive::FillMesh(VisMeshBuffer_cl* pMeshBuffer)
{
    // The size is the full extent: 4 along x gives corners at -2 and 2. The corner order matches
    // that of the axis-aligned box, so both use the same index table.
    const OrvexVector3f h = m_vSize * 0.5f;
    const OrvexVector3f positions[8] = {{-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z},
                                        {-h.x, -h.y, h.z},  {-h.x, h.y, h.z},  {h.x, h.y, h.z},  {h.x, -h.y, h.z}};
    FillLines(pMeshBuffer, positions, 8, m_uColor, kBoxIndices, 24);
}

CDebugText3DPrimitive::CDebugText3DPrimitive(const OrvexVector3f& vPosition, const char16_t* szText, CFont* pFont,
                                             uint32_t uColor, float fLifetime)
    : CDebugVisionMeshPrimitive(fLifetime), m_vPosition(vPosition)
{
    // The maker is looked up once, here. Without one the primitive is still constructed, and
    // FillMesh then finds no text and leaves the mesh empty.
    if (CDebugDrawManager::CText3DMaker pMaker = CDebugDrawManager::GetText3DMaker())
        m_pText.reset(pMaker(vPosition, szText, pFont, uColor));
    else
        ORVEX_REPORT("CDebugText3DPrimitive::CDebugText3DPrimitive", "no maker of 3D texts is registered");
}

CDebugText3DPrimitive::~CDebugText3DPrimitive() = default;

void CDebugText3DPrimitive::FillMesh(VisMeshBuffer_cl* pMeshBuffer)
{
    const VisMeshBuffer_cl* pText = m_pText ? m_pText->GetMesh() : nullptr;
    // Holding the shared pointer keeps the vertex array alive while it is copied.
    const std::shared_ptr<const std::vector<VisModelVertex_t>> spVertices = pText ? pText->GetVertexBuffer() : nullptr;
    if (!spVertices)
        return;
    // Takes the smaller of the two counts so that reading stays inside the array, then rounds down
    // to whole triangles: 20 vertices become 18.
    const int iCount = std::min(pText->GetVertexCount(), static_cast<int>(spVertices->size())) / 3 * 3;
    if (iCount == 0 || !AllocateMesh(pMeshBuffer, iCount, iCount))
        return;
    std::vector<OrvexVector3f> vPositions(static_cast<size_t>(iCount));
    std::vector<uint32_t> vColors(static_cast<size_t>(iCount));
    std::vector<uint16_t> vIndices(static_cast<size_t>(iCount));
    for (int i = 0; i < iCount; ++i)
    {
        const VisModelVertex_t& vertex = (*spVertices)[static_cast<size_t>(i)];
        vPositions[static_cast<size_t>(i)] = OrvexVector3f(vertex.m_afPosition[0], vertex.m_afPosition[1], vertex.m_afPosition[2]);
        vColors[static_cast<size_t>(i)] = vertex.m_uColor;
        // The vertices are already listed triangle by triangle, so the indices just count up.
        // AllocateMesh has refused counts above 65535, so the cast loses nothing.
        vIndices[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
    }
    WriteVertices(pMeshBuffer, vPositions.data(), vColors.data(), iCount);
    WriteIndices(pMeshBuffer, vIndices.data(), iCount);
    // The base constructor chose a line list and AllocateMesh counted pairs, so both are replaced,
    // and this must come after the allocation: 18 indices were counted as 9 lines but are 6
    // triangles.
    pMeshBuffer->SetPrimitiveType(VIS_PRIMITIVE_TRIANGLE_LIST);
    pMeshBuffer->SetPrimitiveCount(iCount / 3);
    pMeshBuffer->SetBaseTexture(pText->GetBaseTexture());
    // The copied vertices keep the coordinates of the text's own mesh; the object's position
    // carries them to the text's place.
    PlaceAt(m_vPosition);
}

// --- 2D shapes

CDebugPoint2DPrimitive::CDebugPoint2DPrimitive(const OrvexVector2f& vPoint, uint32_t uColor, float fLifetime)
    : CDebugVisionMeshPrimitive(fLifetime), m_vPoint(vPoint), m_uColor(uColor)
{
}

CDebugPoint2DPrimitive::~CDebugPoint2DPrimitive() = default;

// The buffer passed in is left unnamed and empty, because the square goes into m_spSquare. Another
// call would replace that square with a new one.
void CDebugPoint2DPrimitive::FillMesh(VisMeshBuffer_cl*)
{
    m_spSquare = new VisMeshBuffer_cl;
    const OrvexVector3f corners[4] = {{0.0f, -1.0f, -1.0f}, {0.0f, 1.0f, -1.0f}, {0.0f, 1.0f, 1.0f}, {0.0f, -1.0f, 1.0f}};
    // Two triangles, 1-0-2 and 2-0-3, share the diagonal between corners 0 and 2.
    const uint16_t indices[6] = {1, 0, 2, 2, 0, 3};
    FillLines(m_spSquare, corners, 4, m_uColor, indices, 6);
    // This buffer did not pass through the base constructor, so its type is set here. FillLines
    // has counted 6 indices as 3 lines, and the count is corrected to 2 triangles.
    m_spSquare->SetPrimitiveType(VIS_PRIMITIVE_TRIANGLE_LIST);
    m_spSquare->SetPrimitiveCount(2);
}

CDebugLine2DPrimitive::CDebugLine2DPrimitive(const OrvexVector2f& vA, const OrvexVector2f& vB, uint32_t uColor,
                                             float fLifetime)
    : CDebugVisionMeshPrimitive(fLifetime), m_vPoints{vA, vB}, m_uColor(uColor)
{
}

CDebugTriangle2DPrimitive::CDebugTriangle2DPrimitive(const OrvexVector2f& vA, const OrvexVector2f& vB,
                                                     const OrvexVector2f& vC, uint32_t uColor, float fLifetime)
    : CDebugVisionMeshPrimitive(fLifetime), m_vPoints{vA, vB, vC}, m_uColor(uColor)
{
}

// The two corners are stored as given, without being sorted into minimum and maximum.
CDebugRectangle2DPrimitive::CDebugRectangle2DPrimitive(const OrvexVector2f& vA, const OrvexVector2f& vB,
                                                       uint32_t uColor, float fLifetime)
    : CDebugVisionMeshPrimitive(fLifetime), m_vCorners{vA, vB}, m_uColor(uColor)
{
}

/*
 * Decides whether two convex shapes overlap by searching for an axis on which their projections do
 * not meet. ConvexSatIntersect asks each shape for candidate axes through the CConvexSat
 * interface, has both shapes project themselves on each axis and stops at the first gap. The shape
 * classes differ in where the axes come from: the oriented box reads them from its matrix on each
 * call, the axis-aligned box from a fixed table, the triangle from arrays filled by its
 * constructor. An axis of zero length projects both shapes to 0 and so separates nothing.
 */
#include "OrvexEngine/Interface/Objects/Collisions/ConvexSat.h"

#include "OrvexEngine/Interface/Useful/Report.h"

#include <cmath>

namespace
{
// Two edge directions whose normalised dot product is within this of 1 count as parallel:
// their vector product is too short to be a reliable axis, and the face normals decide.
const float kParallelTolerance = 0.0004f;

// The strict comparisons make touching intervals meet: [0, 1] and [1, 2] are not apart, because 1
// < 1 is false.
bool Apart(float fMinA, float fMaxA, float fMinB, float fMaxB) { return fMaxA < fMinB || fMaxB < fMinA; }

bool SeparatedOn(const OrvexVector3f& vAxis, const CConvexSat& a, const CConvexSat& b)
{
    float fMinA, fMaxA, fMinB, fMaxB;
    a.Project(vAxis, fMinA, fMaxA);
    b.Project(vAxis, fMinB, fMaxB);
    return Apart(fMinA, fMaxA, fMinB, fMaxB);
}

// 1 - |a . b| / (|a| |b|) <= tolerance, compared without roots; a zero vector counts as
// parallel to everything (its products are zero).
bool NearlyParallel(const OrvexVector3f& a, const OrvexVector3f& b)
{
    const float fDot = a.Dot(b);
    const float fLengths = a.LengthSquared() * b.LengthSquared();
    // The negated form also catches a NaN product, so such a pair is skipped as parallel.
    if (!(fLengths > 0.0f))
        return true;
    const float fLimit = 1.0f - kParallelTolerance;
    // Squaring the dot product makes opposite directions parallel too. The limit of 0.9996 is an
    // angle of about 1.6 degrees: for (1, 0, 0) and (1, 0.02, 0) the test is 1 >= 0.9992 * 1.0004,
    // which holds; for (1, 0.03, 0) the right side is just above 1, so the pair does supply an
    // axis.
    return fDot * fDot >= fLimit * fLimit * fLengths;
}

// The minus sign on y matches the right axis of an unturned oriented box. It changes no overlap
// result, since reversing an axis mirrors both projections alike.
const OrvexVector3f kAabbAxes[3] = {OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, -1.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f)};
} // namespace

// --- Oriented box ---

const OrvexVector3f& CObb3dConvexSat::GetFaceNormal(int iIndex)
{
    const OrvexMatrix3x3& m = m_pBox->m_mOrientation;
    switch (iIndex)
    {
    case 0:
        // GetEdgeDirection writes the same scratch vector, so a reference obtained from either
        // method changes at the next valid call of either.
        m_vScratch = m.GetDirection();
        break;
    case 1:
        m_vScratch = m.GetRightDirection();
        break;
    case 2:
        m_vScratch = m.GetUpDirection();
        break;
    default:
        ORVEX_REPORT("CObb3dConvexSat::GetFaceNormal", "OrvexObb3d::GetFaceNormal - out of index");
        break;
    }
    return m_vScratch;
}

const OrvexVector3f& CObb3dConvexSat::GetEdgeDirection(int iIndex)
{
    const OrvexMatrix3x3& m = m_pBox->m_mOrientation;
    switch (iIndex)
    {
    case 0:
        m_vScratch = m.GetDirection();
        break;
    case 1:
        m_vScratch = m.GetRightDirection();
        break;
    case 2:
        m_vScratch = m.GetUpDirection();
        break;
    default:
        ORVEX_REPORT("CObb3dConvexSat::GetEdgeDirection", "OrvexObb3d::GetFaceNormal - out of index");
        break;
    }
    return m_vScratch;
}

void CObb3dConvexSat::Project(const OrvexVector3f& vAxis, float& fMin, float& fMax) const
{
    const OrvexObb3d& box = *m_pBox;
    const OrvexMatrix3x3& m = box.m_mOrientation;
    const OrvexVector3f avAxes[3] = {m.GetDirection(), m.GetRightDirection(), m.GetUpDirection()};
    const float afMin[3] = {box.m_vMin.x, box.m_vMin.y, box.m_vMin.z};
    const float afMax[3] = {box.m_vMax.x, box.m_vMax.y, box.m_vMax.z};
    const float d = box.m_vPosition.Dot(vAxis);
    float fLow = d, fHigh = d;
    for (int k = 0; k < 3; ++k)
    {
        const float g = vAxis.Dot(avAxes[k]);
        // A negative g swaps which extent gives the low end. With extents -1 and 3 and g = -0.5,
        // the low end gains 3 * -0.5 = -1.5 and the high end -1 * -0.5 = 0.5. The extents need not
        // be symmetric about the position.
        if (g >= 0.0f)
        {
            fLow += afMin[k] * g;
            fHigh += afMax[k] * g;
        }
        else
        {
            fLow += afMax[k] * g;
            fHigh += afMin[k] * g;
        }
    }
    fMin = fLow;
    fMax = fHigh;
}

// --- Axis-aligned box ---

const OrvexVector3f& CAabb3dConvexSat::GetFaceNormal(int iIndex)
{
    if (iIndex < 0 || iIndex > 2)
    {
        ORVEX_REPORT("CAabb3dConvexSat::GetFaceNormal", "Face normal %d out of range", iIndex);
        // After the report the index is clamped, so the caller still receives a usable axis: -1
        // gives axis 0 and 7 gives axis 2.
        iIndex = iIndex < 0 ? 0 : 2;
    }
    return kAabbAxes[iIndex];
}

const OrvexVector3f& CAabb3dConvexSat::GetEdgeDirection(int iIndex) { return GetFaceNormal(iIndex); }

void CAabb3dConvexSat::Project(const OrvexVector3f& vAxis, float& fMin, float& fMax) const
{
    const OrvexVector3f c = m_pBox->GetCenter();
    const OrvexVector3f h = m_pBox->m_vMax - c;
    const float d = c.Dot(vAxis);
    // The radius is the reach of the corner furthest along the axis. With centre (1, 2, 3), half
    // sizes (1, 2, 3) and axis (1, 0, -1), d is -2 and r is 1 + 0 + 3 = 4, giving [-6, 2].
    const float r = std::fabs(h.x * std::fabs(vAxis.Dot(kAabbAxes[0])) + h.y * std::fabs(vAxis.Dot(kAabbAxes[1])) +
                              h.z * std::fabs(vAxis.Dot(kAabbAxes[2])));
    fMin = d - r;
    fMax = d + r;
}

// --- Triangle ---

CTriangleConvexSat::CTriangleConvexSat(const OrvexVector3f* pVertices) : m_pVertices(pVertices)
{
    m_avEdges[0] = pVertices[1] - pVertices[0];
    m_avEdges[1] = pVertices[2] - pVertices[1];
    m_avEdges[2] = pVertices[0] - pVertices[2];
    // Because e2 points back to v0, n is opposite to (v1 - v0) x (v2 - v0): vertices (0, 0, 0),
    // (1, 0, 0), (0, 1, 0) give (0, 0, -1). The sign does not affect the overlap test, but
    // GetNormal hands it out. Vertices on one line give a zero n and zero side normals, which
    // separate nothing.
    const OrvexVector3f n = m_avEdges[0].Cross(m_avEdges[2]);
    m_avFaceNormals[0] = n;
    for (int i = 0; i < 3; ++i)
        m_avFaceNormals[i + 1] = n.Cross(m_avEdges[i]);
    m_avEdges[3] = n;
}

const OrvexVector3f& CTriangleConvexSat::GetFaceNormal(int iIndex)
{
    if (iIndex < 0 || iIndex > 3)
    {
        ORVEX_REPORT("CTriangleConvexSat::GetFaceNormal", "Face normal %d out of range", iIndex);
        iIndex = iIndex < 0 ? 0 : 3;
    }
    return m_avFaceNormals[iIndex];
}

const OrvexVector3f& CTriangleConvexSat::GetEdgeDirection(int iIndex)
{
    if (iIndex < 0 || iIndex > 3)
    {
        ORVEX_REPORT("CTriangleConvexSat::GetEdgeDirection", "Edge direction %d out of range", iIndex);
        iIndex = iIndex < 0 ? 0 : 3;
    }
    return m_avEdges[iIndex];
}

void CTriangleConvexSat::Project(const OrvexVector3f& vAxis, float& fMin, float& fMax) const
{
    // The vertices are read again here, while edges and normals were fixed in the constructor, so
    // the vertices must not change during the shape's life.
    const float d0 = m_pVertices[0].Dot(vAxis);
    const float d1 = m_pVertices[1].Dot(vAxis);
    const float d2 = m_pVertices[2].Dot(vAxis);
    fMin = std::fmin(d0, std::fmin(d1, d2));
    fMax = std::fmax(d0, std::fmax(d1, d2));
}

// --- The test ---

bool ConvexSatIntersect(CConvexSat& a, CConvexSat& b)
{
    // Axes are copied out: a shape may hand out its scratch space, which the next call reuses.
    for (int i = 0; i < a.GetFaceNormalsCount(); ++i)
    {
        const OrvexVector3f vAxis = a.GetFaceNormal(i);
        if (SeparatedOn(vAxis, a, b))
            return false;
    }
    for (int i = 0; i < b.GetFaceNormalsCount(); ++i)
    {
        const OrvexVector3f vAxis = b.GetFaceNormal(i);
        if (SeparatedOn(vAxis, a, b))
            return false;
    }
    // Face normals alone miss gaps between shapes that pass edge to edge. At most 3 + 3 + 9 = 15
    // axes are tried for two boxes, 3 + 4 + 12 = 19 for a box and a triangle, and 4 + 4 + 16 = 24
    // for two triangles.
    for (int i = 0; i < a.GetEdgeDirectionsCount(); ++i)
    {
        const OrvexVector3f vEdgeA = a.GetEdgeDirection(i);
        for (int j = 0; j < b.GetEdgeDirectionsCount(); ++j)
        {
            const OrvexVector3f vEdgeB = b.GetEdgeDirection(j);
            if (NearlyParallel(vEdgeA, vEdgeB))
                continue;
            if (SeparatedOn(vEdgeA.Cross(vEdgeB), a, b))
                return false;
        }
    }
    return true;
}

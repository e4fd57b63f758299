// Convex shapes for the separating-axis test, built on the caller's stack around a volume's
// data for one test; they do not own the data. Two convex shapes are apart exactly when their
// projections on some axis are apart; the candidate axes are the face normals of both shapes
// and the vector products of their edge directions. Axes are never normalised: both shapes are
// projected on the same axis, so its length does not matter.
#pragma once

#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Math/Obb3d.h"

class CConvexSat
{
public:
    CConvexSat() = default;
    CConvexSat(const CConvexSat&) = delete;
    CConvexSat& operator=(const CConvexSat&) = delete;

    virtual int GetFaceNormalsCount() const = 0;
    // A face normal; the reference may be to scratch space overwritten by the next call.
    virtual const OrvexVector3f& GetFaceNormal(int iIndex) = 0;
    virtual int GetEdgeDirectionsCount() const = 0;
    // An edge direction; the reference may be to scratch space overwritten by the next call.
    virtual const OrvexVector3f& GetEdgeDirection(int iIndex) = 0;
    // The interval [fMin, fMax] of the shape's points projected on the axis (dot products with
    // the axis as given).
    virtual void Project(const OrvexVector3f& vAxis, float& fMin, float& fMax) const = 0;
    virtual ~CConvexSat() = default;
};

// An oriented box: its three axes forward (orientation column 0), right (minus column 1) and
// up (column 2) serve both as face normals and as edge directions.
class CObb3dConvexSat : public CConvexSat
{
public:
    explicit CObb3dConvexSat(const OrvexObb3d* pBox) : m_pBox(pBox) {}

    int GetFaceNormalsCount() const override { return 3; }
    // Writes the axis into the scratch vector and returns it. An index outside 0 .. 2 reports
    // "OrvexObb3d::GetFaceNormal - out of index" and returns the scratch vector unchanged.
    const OrvexVector3f& GetFaceNormal(int iIndex) override;
    int GetEdgeDirectionsCount() const override { return 3; }
    // As GetFaceNormal (same report text).
    const OrvexVector3f& GetEdgeDirection(int iIndex) override;
    // Position . axis plus, for each box axis k with g = axis . axis_k, min_k g and max_k g in
    // the order that keeps the low end low.
    void Project(const OrvexVector3f& vAxis, float& fMin, float& fMax) const override;

private:
    const OrvexObb3d* m_pBox;
    OrvexVector3f m_vScratch;  // (0, 0, 0, 1) until an axis is asked for
};

// An axis-aligned box: the three axes (1, 0, 0), (0, -1, 0), (0, 0, 1) serve as face normals
// and edge directions.
class CAabb3dConvexSat : public CConvexSat
{
public:
    explicit CAabb3dConvexSat(const OrvexAabb3d* pBox) : m_pBox(pBox) {}

    int GetFaceNormalsCount() const override { return 3; }
    const OrvexVector3f& GetFaceNormal(int iIndex) override;
    int GetEdgeDirectionsCount() const override { return 3; }
    const OrvexVector3f& GetEdgeDirection(int iIndex) override;
    // Centre . axis -/+ the half sizes weighted by the axis's components.
    void Project(const OrvexVector3f& vAxis, float& fMin, float& fMax) const override;

private:
    const OrvexAabb3d* m_pBox;
};

// A triangle v0, v1, v2 with edges e0 = v1 - v0, e1 = v2 - v1, e2 = v0 - v2 and the face normal
// n = e0 x e2 (none normalised). A triangle is flat, so to decide every pair (two triangles in
// one plane, an edge parallel to the other shape's edge) it is taken as a prism of no
// thickness: its face normals are n and the side normals n x e0, n x e1, n x e2, and its edge
// directions are e0, e1, e2 and n.
class CTriangleConvexSat : public CConvexSat
{
public:
    // pVertices points to the three vertices, which must outlive the shape.
    explicit CTriangleConvexSat(const OrvexVector3f* pVertices);

    int GetFaceNormalsCount() const override { return 4; }
    const OrvexVector3f& GetFaceNormal(int iIndex) override;
    int GetEdgeDirectionsCount() const override { return 4; }
    const OrvexVector3f& GetEdgeDirection(int iIndex) override;
    // The smallest and largest of the vertices' dot products with the axis.
    void Project(const OrvexVector3f& vAxis, float& fMin, float& fMax) const override;

    const OrvexVector3f& GetNormal() const { return m_avFaceNormals[0]; }

private:
    const OrvexVector3f* m_pVertices;
    OrvexVector3f m_avFaceNormals[4];  // n, then the side normals
    OrvexVector3f m_avEdges[4];        // e0, e1, e2, then n
};

// True when the two convex shapes overlap: no face normal of A, no face normal of B and no
// product of an edge of A with an edge of B (edge pairs within 0.0004 of parallel are
// skipped) separates their projections. Projections that only touch are not apart.
bool ConvexSatIntersect(CConvexSat& a, CConvexSat& b);

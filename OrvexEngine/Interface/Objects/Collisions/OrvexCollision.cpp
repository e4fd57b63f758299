/*
 * Answers whether two bounding volumes overlap. IsInCollision picks a helper by the first volume's
 * type, the helper picks a test by the second's, and the box and triangle tests among themselves,
 * apart from the direct comparison of two axis-aligned boxes, build shapes for ConvexSatIntersect.
 * A pair without a test is reported and counts as no collision, so false alone does not prove the
 * volumes apart. Each supported mixed pair is handled in both orders, and a new volume type needs
 * a case in the outer switch and in the helpers of its partners.
 */
#include "OrvexEngine/Interface/Objects/Collisions/OrvexCollision.h"

#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolume.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolumeSet.h"
#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"
#include "OrvexEngine/Interface/Objects/Collisions/ConvexSat.h"
#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
// The helpers report under this name too, so a report names the entry point and its text tells
// which helper refused the pair.
const char* const kMethod = "OrvexCollision::IsInCollision";

// These casts are unchecked: use each accessor only after GetType has shown the matching type,
// since a wrong static_cast gives undefined behaviour.
const CSphereBoundingVolume& Sphere(const CBoundigVolume* p) { return *static_cast<const CSphereBoundingVolume*>(p); }
const OrvexAabb3d& Aabb(const CBoundigVolume* p) { return static_cast<const CAabb3dBoundingVolume*>(p)->GetBox(); }
const OrvexObb3d& Obb(const CBoundigVolume* p) { return static_cast<const CObb3dBoundingVolume*>(p)->GetBox(); }
const OrvexFrustum& Frustum(const CBoundigVolume* p) { return static_cast<const CFrustumBoundingVolume*>(p)->GetFrustum(); }
const OrvexVector3f* Triangle(const CBoundigVolume* p) { return static_cast<const CTriangleBoundingVolume*>(p)->m_avVertices; }

bool CollidesWithSphere(const CBoundigVolume* a, const CBoundigVolume* b)
{
    switch (b->GetType())
    {
    case BV_SPHERE:
        return OrvexCollision::SphereSphere(Sphere(a).m_vCentre, Sphere(a).m_fRadius, Sphere(b).m_vCentre, Sphere(b).m_fRadius);
    case BV_FRUSTUM:
        return OrvexCollision::FrustumSphere(Frustum(b), Sphere(a).m_vCentre, Sphere(a).m_fRadius);
    default:
        // Sphere against either box type or a triangle ends here, as only spheres and frustums are
        // matched above.
        OrvexReport(__FILE__, kMethod, __LINE__, "OrvexCollision::BV_SPHERE IsInCollision with unsupported type. %d", b->GetType());
        return false;
    }
}

bool CollidesWithAabb(const CBoundigVolume* a, const CBoundigVolume* b)
{
    switch (b->GetType())
    {
    case BV_AABB:
        return OrvexCollision::AabbAabb(Aabb(a), Aabb(b));
    case BV_OBB:
        return OrvexCollision::AabbObb(Aabb(a), Obb(b));
    case BV_FRUSTUM:
        // The empty test comes first, so the frustum is never asked about an inverted box.
        return !OrvexCollision::IsEmptyBox(Aabb(a)) && Frustum(b).IntersectsAabb(Aabb(a));
    case BV_TRIANGLE:
        return OrvexCollision::AabbTriangle(Aabb(a), Triangle(b));
    default:
        OrvexReport(__FILE__, kMethod, __LINE__, "OrvexCollision::BV_AABB IsInCollision with unknown type.");
        return false;
    }
}

bool CollidesWithObb(const CBoundigVolume* a, const CBoundigVolume* b)
{
    switch (b->GetType())
    {
    case BV_AABB:
        // The arguments trade places because AabbObb takes the axis-aligned box first; overlap
        // does not depend on the order.
        return OrvexCollision::AabbObb(Aabb(b), Obb(a));
    case BV_OBB:
        return OrvexCollision::ObbObb(Obb(a), Obb(b));
    case BV_FRUSTUM:
        // Not tested: an oriented box that is not empty counts as inside every frustum.
        return !OrvexCollision::IsEmptyBox(Obb(a));
    case BV_TRIANGLE:
        return OrvexCollision::ObbTriangle(Obb(a), Triangle(b));
    default:
        OrvexReport(__FILE__, kMethod, __LINE__, "OrvexCollision::BV_OBB IsInCollision with unknown type.");
        return false;
    }
}

bool CollidesWithFrustum(const CBoundigVolume* a, const CBoundigVolume* b)
{
    switch (b->GetType())
    {
    case BV_SPHERE:
        return OrvexCollision::FrustumSphere(Frustum(a), Sphere(b).m_vCentre, Sphere(b).m_fRadius);
    case BV_AABB:
        return !OrvexCollision::IsEmptyBox(Aabb(b)) && Frustum(a).IntersectsAabb(Aabb(b));
    case BV_OBB:
        // Mirrors the frustum case in CollidesWithObb, so both argument orders give the same
        // answer. Keep the two in step.
        return !OrvexCollision::IsEmptyBox(Obb(b));
    default:
        // Frustum against frustum or triangle ends here, as does triangle against frustum in the
        // next helper.
        OrvexReport(__FILE__, kMethod, __LINE__, "OrvexCollision::BV_FRUSTUM IsInCollision with unknown type. %d", b->GetType());
        return false;
    }
}

bool CollidesWithTriangle(const CBoundigVolume* a, const CBoundigVolume* b)
{
    switch (b->GetType())
    {
    case BV_AABB:
        return OrvexCollision::AabbTriangle(Aabb(b), Triangle(a));
    case BV_OBB:
        return OrvexCollision::ObbTriangle(Obb(b), Triangle(a));
    case BV_TRIANGLE:
        return OrvexCollision::TriangleTriangle(Triangle(a), Triangle(b));
    default:
        OrvexReport(__FILE__, kMethod, __LINE__, "OrvexCollision::BV_TRIANGLE IsInCollision with unknown type.");
        return false;
    }
}
} // namespace

bool OrvexCollision::IsInCollision(const CBoundigVolume* a, const CBoundigVolume* b)
{
    if (!a || !b)
    {
        OrvexReport(__FILE__, kMethod, __LINE__, "No volume given");
        return false;
    }
    switch (a->GetType())
    {
    case BV_SPHERE:
        return CollidesWithSphere(a, b);
    case BV_AABB:
        return CollidesWithAabb(a, b);
    case BV_OBB:
        return CollidesWithObb(a, b);
    case BV_FRUSTUM:
        return CollidesWithFrustum(a, b);
    case BV_TRIANGLE:
        return CollidesWithTriangle(a, b);
    default:
        OrvexReport(__FILE__, kMethod, __LINE__, "OrvexCollision::IsInCollision - unknown type.");
        return false;
    }
}

bool OrvexCollision::IsEmptyBox(const OrvexAabb3d& box)
{
    // A flat box is not empty: equal minimum and maximum pass the <= tests. One inverted axis is
    // enough to make the box empty, and the negated form makes a NaN corner count as empty as
    // well.
    return !(box.m_vMin.x <= box.m_vMax.x && box.m_vMin.y <= box.m_vMax.y && box.m_vMin.z <= box.m_vMax.z);
}

bool OrvexCollision::IsEmptyBox(const OrvexObb3d& box)
{
    return !(box.m_vMin.x <= box.m_vMax.x && box.m_vMin.y <= box.m_vMax.y && box.m_vMin.z <= box.m_vMax.z);
}

// The separating-axis projections take an empty box as a box around its centre (the absolute
// half size), which would meet everything near it: empty boxes are turned away first.
bool OrvexCollision::ObbObb(const OrvexObb3d& a, const OrvexObb3d& b)
{
    if (IsEmptyBox(a) || IsEmptyBox(b))
        return false;
    // The shapes only point at a and b, which is enough because they are gone when the call
    // returns.
    CObb3dConvexSat shapeA(&a);
    CObb3dConvexSat shapeB(&b);
    return ConvexSatIntersect(shapeA, shapeB);
}

bool OrvexCollision::AabbAabb(const OrvexAabb3d& a, const OrvexAabb3d& b)
{
    if (IsEmptyBox(a) || IsEmptyBox(b))
        return false;
    // Boxes overlap when their intervals meet on all three axes. The ends are inclusive, so [0, 1]
    // and [1, 2] meet, in line with the separating-axis test.
    return a.m_vMin.x <= b.m_vMax.x && b.m_vMin.x <= a.m_vMax.x && a.m_vMin.y <= b.m_vMax.y && b.m_vMin.y <= a.m_vMax.y &&
           a.m_vMin.z <= b.m_vMax.z && b.m_vMin.z <= a.m_vMax.z;
}

bool OrvexCollision::AabbObb(const OrvexAabb3d& a, const OrvexObb3d& b)
{
    if (IsEmptyBox(a) || IsEmptyBox(b))
        return false;
    CAabb3dConvexSat shapeA(&a);
    CObb3dConvexSat shapeB(&b);
    return ConvexSatIntersect(shapeA, shapeB);
}

bool OrvexCollision::ObbTriangle(const OrvexObb3d& a, const OrvexVector3f* pTriangle)
{
    if (IsEmptyBox(a))
        return false;
    CObb3dConvexSat shapeA(&a);
    CTriangleConvexSat shapeB(pTriangle);
    return ConvexSatIntersect(shapeA, shapeB);
}

bool OrvexCollision::AabbTriangle(const OrvexAabb3d& a, const OrvexVector3f* pTriangle)
{
    if (IsEmptyBox(a))
        return false;
    CAabb3dConvexSat shapeA(&a);
    CTriangleConvexSat shapeB(pTriangle);
    return ConvexSatIntersect(shapeA, shapeB);
}

bool OrvexCollision::TriangleTriangle(const OrvexVector3f* pTriangleA, const OrvexVector3f* pTriangleB)
{
    // There is no empty check, as a triangle has no extents to invert. One collapsed to a line or
    // point still goes through: its zero axes separate nothing and its zero edges are skipped,
    // leaving the remaining axes to decide.
    CTriangleConvexSat shapeA(pTriangleA);
    CTriangleConvexSat shapeB(pTriangleB);
    return ConvexSatIntersect(shapeA, shapeB);
}

bool OrvexCollision::SphereSphere(const OrvexVector3f& vCentreA, float fRadiusA, const OrvexVector3f& vCentreB, float fRadiusB)
{
    const float fReach = fRadiusA + fRadiusB;
    // Comparing squares avoids a root. The comparison is strict, so touching spheres do not
    // collide, unlike touching boxes: radii 1 and 2 with centres 3 apart give 9 > 9, which is
    // false, while centres 2.9 apart give 9 > 8.41.
    return fReach * fReach > (vCentreB - vCentreA).LengthSquared();
}

bool OrvexCollision::FrustumSphere(const OrvexFrustum& frustum, const OrvexVector3f& vCentre, float fRadius)
{
    // Limits the loop to MAX_PLANES even if the stored count is larger. With a count of 0 no plane
    // can exclude the sphere and the result is true.
    const uint32_t uCount = frustum.m_uPlaneCount < OrvexFrustum::MAX_PLANES ? frustum.m_uPlaneCount : OrvexFrustum::MAX_PLANES;
    for (uint32_t i = 0; i < uCount; ++i)
    {
        const OrvexFrustum::SPlane& plane = frustum.m_Planes[i];
        // The positive side of a plane is outside, and (a, b, c) must have unit length for the
        // radius to be comparable. For plane (1, 0, 0, -10) and centre x = 12, radius 1 leaves 1
        // and the sphere is out; radius 2 leaves 0 and it stays. True means that no single plane
        // excludes the sphere, which can also happen just outside a corner.
        if (plane.a * vCentre.x + plane.b * vCentre.y + plane.c * vCentre.z + plane.d - fRadius > 0.0f)
            return false;
    }
    return true;
}

bool OrvexCollision::IsAabbInCollisionWithObjectLevel0(const OrvexAabb3d& box, ICollisionallObject3dInterface& object)
{
    const CAabb3dBoundingVolume volume(box);
    // Parent -1 asks for the root nodes. Finer levels are not visited, so a hit means the box
    // meets a coarse volume: for a CObb3dObject that is the cube, which can be hit where the exact
    // box is not.
    const int iCount = object.GetNodesCount(0, -1);
    for (int i = 0; i < iCount; ++i)
    {
        CBoundingVolumeSet* pSet = object.GetGlobalBoundingVolumes(0, -1, i);
        // A node without a set is passed over, and the first hit ends the search. An object
        // without root nodes gives false.
        if (pSet && pSet->IsInCollision(&volume))
            return true;
    }
    return false;
}

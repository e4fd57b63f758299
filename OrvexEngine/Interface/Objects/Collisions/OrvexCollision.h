// The pairwise test of two bounding volumes, which picks the test that fits their kinds, and
// the tests of single pairs it is made of. Pure functions of their arguments: the convex shapes
// they build live on the caller's stack, so tests on different threads do not interfere as long
// as the volumes do not change meanwhile. No test allocates.
//
// The pairwise table, a's kind in rows, b's in columns (SAT: the separating-axis test):
//
//   a \ b     sphere        AABB            OBB            frustum        triangle
//   sphere    spheres       -               -              frustum b      -
//   AABB      -             box overlap     SAT(a, b)      frustum b      SAT(a, b)
//   OBB       -             SAT(b, a)       SAT(a, b)      always         SAT(a, b)
//   frustum   frustum a     frustum a       always         -              -
//   triangle  -             SAT(b, a)       SAT(b, a)      -              SAT(a, b)
//
// A pair marked "-" and a volume of an unknown kind are reported and do not collide. An empty
// box (its minimum above its maximum, or not a number, on some axis) collides with nothing.
#pragma once

#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Math/Frustum.h"
#include "OrvexEngine/Interface/Math/Obb3d.h"

class CBoundigVolume;
class ICollisionallObject3dInterface;

namespace OrvexCollision
{
// The pairwise test. Bounding-volume sets run it with their own volume as a. A null volume
// does not collide.
bool IsInCollision(const CBoundigVolume* a, const CBoundigVolume* b);

// True when the box's minimum is not at or below its maximum on some axis.
bool IsEmptyBox(const OrvexAabb3d& box);
bool IsEmptyBox(const OrvexObb3d& box);

// The single pairs, with the results of the matching rows of the table.
// Two oriented boxes, by the separating-axis test.
bool ObbObb(const OrvexObb3d& a, const OrvexObb3d& b);
// Two axis-aligned boxes overlap on all three axes, bounds included: touching boxes collide.
bool AabbAabb(const OrvexAabb3d& a, const OrvexAabb3d& b);
bool AabbObb(const OrvexAabb3d& a, const OrvexObb3d& b);
bool ObbTriangle(const OrvexObb3d& a, const OrvexVector3f* pTriangle);
bool AabbTriangle(const OrvexAabb3d& a, const OrvexVector3f* pTriangle);
bool TriangleTriangle(const OrvexVector3f* pTriangleA, const OrvexVector3f* pTriangleB);
// (ra + rb)^2 > |cb - ca|^2: spheres that only touch do not collide.
bool SphereSphere(const OrvexVector3f& vCentreA, float fRadiusA, const OrvexVector3f& vCentreB, float fRadiusB);
// The sphere is outside as soon as it lies wholly beyond one plane; a frustum without planes
// holds every sphere.
bool FrustumSphere(const OrvexFrustum& frustum, const OrvexVector3f& vCentre, float fRadius);

// True when any of the object's level-0 node volume sets collides with the box taken as an
// axis-aligned volume (the box as b). An object without level-0 nodes gives false.
bool IsAabbInCollisionWithObjectLevel0(const OrvexAabb3d& box, ICollisionallObject3dInterface& object);
} // namespace OrvexCollision

// Volumes and shapes for the collision tests: short makers for each kind, frustums from camera
// values and from boxes, and a rotation helper.
#pragma once

#include "OrvexEngine/Implementation/Objects/Collisions/FrustumConversion.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolume.h"

#include <cmath>
#include <memory>

namespace CollisionTest
{
typedef std::unique_ptr<CBoundigVolume> TVolume;

inline OrvexVector3f V(float x, float y, float z) { return OrvexVector3f(x, y, z); }

inline OrvexAabb3d Box(float x0, float y0, float z0, float x1, float y1, float z1) { return OrvexAabb3d(V(x0, y0, z0), V(x1, y1, z1)); }

// Rotation by fAngle radians about the unit axis (columns are the turned x, y and z axes).
inline OrvexMatrix3x3 Rotation(const OrvexVector3f& vAxis, float fAngle)
{
    const float c = std::cos(fAngle), s = std::sin(fAngle), t = 1.0f - c;
    const float x = vAxis.x, y = vAxis.y, z = vAxis.z;
    return OrvexMatrix3x3(t * x * x + c, t * x * y - s * z, t * x * z + s * y, t * x * y + s * z, t * y * y + c, t * y * z - s * x,
                          t * x * z - s * y, t * y * z + s * x, t * z * z + c);
}

inline OrvexObb3d ObbBox(const OrvexVector3f& vHalf, const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation = OrvexMatrix3x3())
{
    OrvexObb3d box;
    box.m_vMin = -vHalf;
    box.m_vMax = vHalf;
    box.m_vPosition = vPosition;
    box.m_mOrientation = mOrientation;
    return box;
}

inline TVolume Sphere(const OrvexVector3f& c, float r) { return TVolume(new CSphereBoundingVolume(c, r)); }
inline TVolume Aabb(const OrvexAabb3d& box) { return TVolume(new CAabb3dBoundingVolume(box)); }
inline TVolume Obb(const OrvexObb3d& box) { return TVolume(new CObb3dBoundingVolume(box)); }
inline TVolume Triangle(const OrvexVector3f& a, const OrvexVector3f& b, const OrvexVector3f& c)
{
    return TVolume(new CTriangleBoundingVolume(a, b, c));
}

// A frustum whose six planes are the faces of the box.
inline OrvexFrustum BoxFrustum(const OrvexAabb3d& box)
{
    OrvexFrustum frustum;
    frustum.AddPlane(-1, 0, 0, box.m_vMin.x);
    frustum.AddPlane(1, 0, 0, -box.m_vMax.x);
    frustum.AddPlane(0, -1, 0, box.m_vMin.y);
    frustum.AddPlane(0, 1, 0, -box.m_vMax.y);
    frustum.AddPlane(0, 0, -1, box.m_vMin.z);
    frustum.AddPlane(0, 0, 1, -box.m_vMax.z);
    return frustum;
}

// The view frustum of a camera at the position looking along the rotation's first column.
inline OrvexFrustum ViewFrustum(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mRotation, float fFovX, float fFovY, float fFar)
{
    VisFrustum_cl engineFrustum;
    const float* m = mRotation.m_f;
    engineFrustum.Set(VisVector_cl(vPosition.x, vPosition.y, vPosition.z),
                      VisMatrix3x3_cl(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]), fFovX, fFovY, fFar);
    return OrvexFrustumFromEngine(engineFrustum);
}

inline TVolume Frustum(const OrvexFrustum& frustum) { return TVolume(new CFrustumBoundingVolume(frustum)); }

// A volume of a kind the tests make up.
class CUnknownVolume : public CBoundigVolume
{
public:
    explicit CUnknownVolume(int32_t iKind = 9) : CBoundigVolume(iKind) {}
};
} // namespace CollisionTest

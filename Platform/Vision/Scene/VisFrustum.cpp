/*
 * Turns a camera pose into clipping planes with outward normals and tests spheres against them.
 * The shorter Set empties the plane list before it checks its input, then appends four sides and
 * the far plane; the longer one calls it and appends the near plane. Overlaps rejects a sphere
 * only when some plane does, so an empty list accepts everything.
 */
#include "Platform/Vision/Scene/VisFrustum.h"

#include <cmath>

namespace
{
const float kDegreesToRadians = 3.14159265358979f / 180.0f;

VisVector_cl Scaled(const VisVector_cl& v, float s) { return VisVector_cl(v.x * s, v.y * s, v.z * s); }
VisVector_cl Sum(const VisVector_cl& a, const VisVector_cl& b) { return VisVector_cl(a.x + b.x, a.y + b.y, a.z + b.z); }
float Dot(const VisVector_cl& a, const VisVector_cl& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
} // namespace

void VisFrustum_cl::Set(const VisVector_cl& vPosition, const VisMatrix3x3_cl& mRotation, float fFovX, float fFovY, float fFarClip)
{
    m_iPlaneCount = 0;
    // Written as a negated condition so that a NaN angle or distance, which fails each comparison,
    // is refused too.
    if (!(fFovX > 0.0f && fFovX < 180.0f && fFovY > 0.0f && fFovY < 180.0f && fFarClip > 0.0f))
        return;

    const VisVector_cl vForward = mRotation.GetColumn(0);
    const VisVector_cl vLeft = mRotation.GetColumn(1);
    const VisVector_cl vUp = mRotation.GetColumn(2);
    const float fHalfX = fFovX * 0.5f * kDegreesToRadians;
    const float fHalfY = fFovY * 0.5f * kDegreesToRadians;
    // With fFovX = 90 both factors are about 0.707, so a point 10 ahead and 10 to the left gives
    // 7.07 - 7.07 = 0 and lies on the left plane.
    const float fCosX = std::cos(fHalfX), fSinX = std::sin(fHalfX);
    const float fCosY = std::cos(fHalfY), fSinY = std::sin(fHalfY);

    // Each side plane passes through the position; its outward normal leans back from the
    // side direction by the half angle.
    const VisVector_cl avNormals[4] = {
        Sum(Scaled(vLeft, fCosX), Scaled(vForward, -fSinX)),   // left
        Sum(Scaled(vLeft, -fCosX), Scaled(vForward, -fSinX)),  // right
        Sum(Scaled(vUp, fCosY), Scaled(vForward, -fSinY)),     // top
        Sum(Scaled(vUp, -fCosY), Scaled(vForward, -fSinY)),    // bottom
    };
    // Taking d as -Dot(n, vPosition) makes the plane pass through the camera position.
    for (const VisVector_cl& n : avNormals)
        m_Planes[m_iPlaneCount++] = Plane{n.x, n.y, n.z, -Dot(n, vPosition)};
    // Far plane: outward along forward.
    m_Planes[m_iPlaneCount++] = Plane{vForward.x, vForward.y, vForward.z, -(Dot(vForward, vPosition) + fFarClip)};
}

void VisFrustum_cl::Set(const VisVector_cl& vPosition, const VisMatrix3x3_cl& mRotation, float fFovX, float fFovY,
                        float fNearClip, float fFarClip, bool bFlag)
{
    Set(vPosition, mRotation, fFovX, fFovY, fFarClip);
    // Stored before the early return, so the flag is kept even when no near plane is added.
    m_byFlags[0] = bFlag ? 1 : 0;
    if (m_iPlaneCount == 0 || !(fNearClip > 0.0f))
        return;
    // Near plane: outward against forward.
    const VisVector_cl vForward = mRotation.GetColumn(0);
    m_Planes[m_iPlaneCount++] = Plane{-vForward.x, -vForward.y, -vForward.z, Dot(vForward, vPosition) + fNearClip};
}

bool VisFrustum_cl::Overlaps(const VisVector_cl& vCenter, float fRadius) const
{
    for (uint32_t i = 0; i < m_iPlaneCount && i < MAX_PLANES; ++i)
    {
        const Plane& plane = m_Planes[i];
        // A sphere that just touches a plane from outside still counts, as only a distance above
        // the radius rejects it.
        if (plane.a * vCenter.x + plane.b * vCenter.y + plane.c * vCenter.z + plane.d > fRadius)
            return false;
    }
    return true;
}

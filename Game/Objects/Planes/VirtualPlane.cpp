#include "Game/Objects/Planes/VirtualPlane.h"

#include "Game/Objects/Planes/BasePlane.h"

#include <cmath>

namespace
{
// Each non-zero component divided by the length; a zero length leaves the vector as it is.
void VirtualPlaneDivideNonZero(OrvexVector3f& v, float fLength)
{
    if (fLength == 0.0f)
        return;
    if (v.x != 0.0f)
        v.x /= fLength;
    if (v.y != 0.0f)
        v.y /= fLength;
    if (v.z != 0.0f)
        v.z /= fLength;
}
} // namespace

CVirtualPlane::CVirtualPlane(CBasePlane* pPlane) : m_pPlane(pPlane) { ResetToPlane(); }

void CVirtualPlane::SetDirection(const OrvexVector3f& vDirection)
{
    OrvexVector3f d = vDirection;
    VirtualPlaneDivideNonZero(d, d.Length());
    OrvexVector3f vSide(-d.y, d.x, 0.0f);
    VirtualPlaneDivideNonZero(vSide, std::sqrt(d.x * d.x + d.y * d.y));
    const OrvexVector3f vUp = d.Cross(vSide);
    SetOrientation(d, vUp);
}

void CVirtualPlane::ResetToPlane()
{
    const OrvexVector3f vPosition = m_pPlane->GetGlobalPosition();
    SetGlobalPosition(vPosition);
    const OrvexVector3f vForward = m_pPlane->GetGlobalDirection();
    SetDirection(vForward);
}

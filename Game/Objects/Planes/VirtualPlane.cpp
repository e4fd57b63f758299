/*
 * Gives the target a roll-free orientation: construction and ResetToPlane take over the plane's
 * position, then pass its direction through SetDirection.
 */
#include "Game/Objects/Planes/VirtualPlane.h"

#include "Game/Objects/Planes/BasePlane.h"

OrvexVector3f PlaneUnitOrZero(const OrvexVector3f& v)
{
    const float fLength = v.Length();
    if (fLength == 0.0f)
        return v;
    return v * (1.0f / fLength);
}

CVirtualPlane::CVirtualPlane(CBasePlane* pPlane) : m_pPlane(pPlane) { ResetToPlane(); }

void CVirtualPlane::SetDirection(const OrvexVector3f& vDirection)
{
    const OrvexVector3f d = PlaneUnitOrZero(vDirection);
    // For d = (1, 0, 0) the side is (0, 1, 0) and up is (0, 0, 1).
    const OrvexVector3f vSide = PlaneUnitOrZero(OrvexVector3f(-d.y, d.x, 0.0f));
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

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
    const OrvexVector3f vSide = PlaneUnitOrZero(OrvexVector3f(-d.y, d.x, 0.0f));
    OrvexVector3f vUp = d.Cross(vSide);
    if (vUp.Length() == 0.0f && d.Length() != 0.0f)
    {
        // Straight up or down: the side is undefined; the up keeps what it can of the present
        // up (else of the world's forward axis) at right angles to the direction.
        for (const OrvexVector3f& vHint : {GetGlobalUpDirection(), OrvexVector3f(1.0f, 0.0f, 0.0f)})
        {
            vUp = PlaneUnitOrZero(vHint - d * vHint.Dot(d));
            if (vUp.Length() > 0.5f)
                break;
        }
    }
    SetOrientation(d, vUp);
}

void CVirtualPlane::ResetToPlane()
{
    const OrvexVector3f vPosition = m_pPlane->GetGlobalPosition();
    SetGlobalPosition(vPosition);
    const OrvexVector3f vForward = m_pPlane->GetGlobalDirection();
    SetDirection(vForward);
}

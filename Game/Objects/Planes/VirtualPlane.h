// The invisible target a player's plane chases in the arcade and pointer steering schemes: an
// entity without an engine object (never drawn) that the flight model steers with the stick
// and whose orientation the plane takes. The plane owns it. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Objects/Entity3D.h"

class CBasePlane;

class CVirtualPlane : public CEntity3D
{
public:
    // Placed on the plane, looking along its nose without roll.
    explicit CVirtualPlane(CBasePlane* pPlane);

    // Looks along the direction without roll: side (-d.y, d.x, 0) normalised, up d x side. A
    // vertical direction gives a zero side and up.
    void SetDirection(const OrvexVector3f& vDirection);
    // Back on the plane: its position, its heading and pitch, no roll.
    void ResetToPlane();

    CBasePlane* GetPlane() const { return m_pPlane; }

private:
    CBasePlane* m_pPlane; // not owned
};

// v divided by its length; a zero vector stays as it is.
OrvexVector3f PlaneUnitOrZero(const OrvexVector3f& v);

// An oriented box: local minimum and maximum corners in the box's own frame, the frame's
// origin in the parent frame, its orientation, and a spare vector that travels with the
// box (the collision-object reader stores max - min there; no test reads it). The box
// spans [min.x, max.x] along forward (orientation column 0), [min.y, max.y] along right
// (minus column 1) and [min.z, max.z] along up (column 2). Collision-object files store
// the first four fields, not the spare vector.
#pragma once

#include "OrvexEngine/Interface/Math/Matrix3x3.h"

class OrvexObb3d
{
public:
    // Corners, position and spare vector (0, 0, 0, 1), orientation identity.
    OrvexObb3d() = default;

    OrvexVector3f m_vMin;
    OrvexVector3f m_vMax;
    OrvexVector3f m_vPosition;
    OrvexMatrix3x3 m_mOrientation;
    OrvexVector3f m_vSpare;
};

/*
 * Looks up a path point, mirroring the parameter when reversed: 0.25 reads 0.75.
 */
#include "Game/Objects/Collisional/TwoWayPath3D.h"

#include "OrvexEngine/Interface/Objects/Path3D.h"

OrvexVector3f CTwoWayPath3D::GetPointAt(float fT) const
{
    if (!m_pPath)
        return OrvexVector3f(0.0f, 0.0f, 0.0f);
    return m_pPath->GetPoint(m_iReversed != 0 ? 1.0f - fT : fT);
}

// An engine path read forwards or backwards: cameras that follow paths use it. The path is
// not owned.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>

class CPath3D;

class CTwoWayPath3D
{
public:
    // bReversed not 0: the path is read from its end.
    CTwoWayPath3D(CPath3D* pPath, int32_t iReversed) : m_iReversed(iReversed), m_pPath(pPath) {}
    virtual ~CTwoWayPath3D() = default;

    // The path's point at t, or at 1 - t when reversed; the origin without a path.
    OrvexVector3f GetPointAt(float fT) const;
    CPath3D* GetPath() const { return m_pPath; }
    bool IsReversed() const { return m_iReversed != 0; }

private:
    int32_t m_iReversed;
    CPath3D* m_pPath; // not owned
};

// The engine's clipping frustum record: up to 32 planes a x + b y + c z + d = 0 whose normals
// (a, b, c) point out of the volume, the number of planes in use, then five words and two flag
// bytes that travel with the record. A new frustum has no planes; every field is zero.
#pragma once

#include "Platform/Vision/Scene/VisMatrix3x3.h"

#include <cstdint>

class VisFrustum_cl
{
public:
    static constexpr uint32_t MAX_PLANES = 32;

    struct Plane
    {
        float a;
        float b;
        float c;
        float d;
    };

    VisFrustum_cl() : m_Planes{}, m_iPlaneCount(0), m_iExtraWords{}, m_byFlags{} {}

    // The view frustum of a camera at vPosition whose rotation has the forward direction in
    // column 0, the left direction in column 1 and up in column 2: four side planes through
    // the position, opening fFovX degrees across (about up) and fFovY degrees high (about
    // left), then the far plane at fFarClip along forward. Angles outside (0, 180) degrees and
    // a far distance that is not positive give a frustum without planes.
    void Set(const VisVector_cl& vPosition, const VisMatrix3x3_cl& mRotation, float fFovX, float fFovY, float fFarClip);
    // The same, then a near plane at fNearClip along forward when it is above 0 (a frustum of
    // fewer planes otherwise); the flag is kept in the record's first flag byte.
    void Set(const VisVector_cl& vPosition, const VisMatrix3x3_cl& mRotation, float fFovX, float fFovY, float fNearClip,
             float fFarClip, bool bFlag);

    // Whether the sphere reaches inside every plane (each plane's normal points out of the
    // frustum and is of unit length): a sphere near an edge may count although it stays
    // outside. A frustum without planes overlaps everything.
    bool Overlaps(const VisVector_cl& vCenter, float fRadius) const;

    Plane m_Planes[MAX_PLANES];
    uint32_t m_iPlaneCount;      // planes in use, from index 0
    uint32_t m_iExtraWords[5];   // kept for the record's owner
    uint8_t m_byFlags[2];        // kept for the record's owner
};

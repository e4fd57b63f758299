// The clipping frustum that collision and visibility tests read: the 3D engine's frustum
// record held by value. Up to 32 planes a x + b y + c z + d = 0 whose normals (a, b, c)
// point out of the volume, so a point p is on the inner side of a plane when
// a p.x + b p.y + c p.z + d <= 0; then the number of planes in use, then five words and
// two flag bytes that are copied with the record and not read by the engine layer.
// A new frustum has no planes (it contains everything); every other field is zero.
#pragma once

#include <cstdint>

class OrvexFrustum
{
public:
    static constexpr uint32_t MAX_PLANES = 32;

    struct SPlane
    {
        float a;
        float b;
        float c;
        float d;
    };

    OrvexFrustum() : m_Planes{}, m_uPlaneCount(0), m_uExtraWords{}, m_byFlags{} {}

    SPlane m_Planes[MAX_PLANES];
    uint32_t m_uPlaneCount;      // planes in use, from index 0
    uint32_t m_uExtraWords[5];   // copied, not read here
    uint8_t m_byFlags[2];        // copied, not read here
};

// The clipping frustum that collision and visibility tests read: the 3D engine's frustum
// record held by value. Up to 32 planes a x + b y + c z + d = 0 whose normals (a, b, c)
// point out of the volume, so a point p is on the inner side of a plane when
// a p.x + b p.y + c p.z + d <= 0; then the number of planes in use, then five words and
// two flag bytes that are copied with the record and not read by the engine layer.
// A new frustum has no planes (it contains everything); every other field is zero.
#pragma once

#include <cstdint>

class OrvexAabb3d;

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

    // False as soon as the box lies wholly on the outer side of one plane, tested in plane
    // order with the box corner nearest to the inside; true after all planes (a frustum with
    // no planes holds every box). Conservative: a box near an edge or a corner of the frustum
    // may be reported inside although it misses it. A plane count above MAX_PLANES is read as
    // MAX_PLANES.
    bool IntersectsAabb(const OrvexAabb3d& box) const;

    // Appends a plane; false (and nothing changes) when all MAX_PLANES are in use.
    bool AddPlane(float a, float b, float c, float d);

    SPlane m_Planes[MAX_PLANES];
    uint32_t m_uPlaneCount;      // planes in use, from index 0
    uint32_t m_uExtraWords[5];   // copied, not read here
    uint8_t m_byFlags[2];        // copied, not read here
};

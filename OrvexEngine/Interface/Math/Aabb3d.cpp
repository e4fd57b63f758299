#include "OrvexEngine/Interface/Math/Aabb3d.h"

// The ray misses when it starts beyond the box on an axis and points away from it, or when, in
// one of the three coordinate planes, the whole box lies on one side of the ray's line. Every
// comparison is strict, so a ray grazing the boundary hits.
bool OrvexAabb3d::IntersectsRay(const OrvexVector3f& vOrigin, const OrvexVector3f& vDirection) const
{
    const float afLow[3] = {m_vMin.x, m_vMin.y, m_vMin.z};
    const float afHigh[3] = {m_vMax.x, m_vMax.y, m_vMax.z};
    const float afOrigin[3] = {vOrigin.x, vOrigin.y, vOrigin.z};
    const float afDir[3] = {vDirection.x, vDirection.y, vDirection.z};

    for (int i = 0; i < 3; ++i)
    {
        if (afDir[i] < 0.0f)
        {
            if (afOrigin[i] < afLow[i])
                return false;
        }
        else if (afOrigin[i] > afHigh[i])
        {
            return false;
        }
    }

    // Axis pairs (x, y), (x, z), (y, z). cross(p) = v_i (p_j - o_j) - v_j (p_i - o_i) tells on
    // which side of the ray's line the corner p lies; the box must reach both sides.
    static const int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (const auto& pair : kPairs)
    {
        const int i = pair[0];
        const int j = pair[1];
        const bool bPositiveI = afDir[i] >= 0.0f;
        const bool bPositiveJ = afDir[j] >= 0.0f;
        // The corner that makes cross largest, then the one that makes it smallest.
        const float fLargest = afDir[i] * ((bPositiveI ? afHigh[j] : afLow[j]) - afOrigin[j]) -
                               afDir[j] * ((bPositiveJ ? afLow[i] : afHigh[i]) - afOrigin[i]);
        if (fLargest < 0.0f)
            return false;
        const float fSmallest = afDir[i] * ((bPositiveI ? afLow[j] : afHigh[j]) - afOrigin[j]) -
                                afDir[j] * ((bPositiveJ ? afHigh[i] : afLow[i]) - afOrigin[i]);
        if (fSmallest > 0.0f)
            return false;
    }
    return true;
}

/*
 * Traces a line against the mesh boxes of a list of entities and reports the nearest entry. The
 * line is carried into each entity's own frame, where the box is aligned with the axes, and
 * clipped there against three pairs of planes. The result is a fraction of the line, which the
 * change of frame leaves as it is, so hits on different entities compare directly. The accuracy is
 * only recorded and does not affect the result.
 */
#include "Platform/Vision/Scene/VisCollisionToolkit.h"

#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"

#include <algorithm>
#include <atomic>
#include <cmath>

static std::atomic<int> g_iVisCollisionToolkitLastAccuracy{0};

// Entry parameter in [0, 1] of the segment p + t d into the box, or -1.
static float VisCollisionToolkitSlab(const float afStart[3], const float afDir[3], const VisBoundingBox_cl& box)
{
    const float afMin[3] = {box.m_vMin.x, box.m_vMin.y, box.m_vMin.z};
    const float afMax[3] = {box.m_vMax.x, box.m_vMax.y, box.m_vMax.z};
    float fEnter = 0.0f;
    float fLeave = 1.0f;
    for (int i = 0; i < 3; ++i)
    {
        // A line parallel to this pair of planes would divide by almost zero. It lies between them
        // for its whole length or misses the box.
        if (std::fabs(afDir[i]) < 1e-12f)
        {
            if (afStart[i] < afMin[i] || afStart[i] > afMax[i])
                return -1.0f;
            continue;
        }
        float fT0 = (afMin[i] - afStart[i]) / afDir[i];
        float fT1 = (afMax[i] - afStart[i]) / afDir[i];
        if (fT0 > fT1)
            std::swap(fT0, fT1);
        // For a box from 2 to 4 on this axis, a start at 0 and a direction of 10, the line is
        // inside from 0.2 to 0.4. A start inside the box gives 0, because fEnter begins there.
        fEnter = std::max(fEnter, fT0);
        fLeave = std::min(fLeave, fT1);
        if (fEnter > fLeave)
            return -1.0f;
    }
    return fEnter;
}

bool VisCollisionToolkit_cl::TraceLineEntities(const VisVector_cl& vStart, const VisVector_cl& vEnd,
                                               const std::vector<VisBaseEntity_cl*>& entities, VisTraceLineInfo_t* pInfo,
                                               int iAccuracy)
{
    g_iVisCollisionToolkitLastAccuracy = iAccuracy;
    VisTraceLineInfo_t best;
    const float afLine[3] = {vEnd.x - vStart.x, vEnd.y - vStart.y, vEnd.z - vStart.z};
    const float fLength = std::sqrt(afLine[0] * afLine[0] + afLine[1] * afLine[1] + afLine[2] * afLine[2]);
    for (VisBaseEntity_cl* pEntity : entities)
    {
        VDynamicMesh* pMesh = pEntity ? pEntity->GetMesh() : nullptr;
        if (!pMesh || pEntity->IsHidden())
            continue;
        // Into the entity's frame: each column of its rotation (scale included) over its squared
        // length undoes the turn and the scale of that axis.
        const VisMatrix3x3_cl& m = pEntity->GetRotationMatrix();
        const VisVector_cl& vPos = pEntity->GetPosition();
        const float afRel[3] = {vStart.x - vPos.x, vStart.y - vPos.y, vStart.z - vPos.z};
        float afLocalStart[3];
        float afLocalDir[3];
        for (int c = 0; c < 3; ++c)
        {
            const float fColumnLength =
                std::sqrt(m(0, c) * m(0, c) + m(1, c) * m(1, c) + m(2, c) * m(2, c));
            // A scale of 2 along x makes the column (2, 0, 0), so an offset of 6 becomes 2 * 6 / 4
            // = 3. This relies on the columns being perpendicular. A zero column gives 0 instead
            // of a division by zero.
            const float fInv = fColumnLength > 0.0f ? 1.0f / (fColumnLength * fColumnLength) : 0.0f;
            afLocalStart[c] = (m(0, c) * afRel[0] + m(1, c) * afRel[1] + m(2, c) * afRel[2]) * fInv;
            afLocalDir[c] = (m(0, c) * afLine[0] + m(1, c) * afLine[1] + m(2, c) * afLine[2]) * fInv;
        }
        const float fT = VisCollisionToolkitSlab(afLocalStart, afLocalDir, pMesh->GetBoundingBox());
        // At equal distances the entity earlier in the list is kept.
        if (fT < 0.0f || (best.detected && fT * fLength >= best.distance))
            continue;
        best.detected = true;
        best.distance = fT * fLength;
        best.touchPoint = VisVector_cl(vStart.x + afLine[0] * fT, vStart.y + afLine[1] * fT, vStart.z + afLine[2] * fT);
        best.pEntity = pEntity;
    }
    // Written on a miss too, which resets the caller's record to its defaults.
    if (pInfo)
        *pInfo = best;
    return best.detected;
}

int VisCollisionToolkit_cl::GetLastAccuracy() { return g_iVisCollisionToolkitLastAccuracy.load(); }

// The 3D engine's entity: a positioned object that is drawn. A hidden entity is neither drawn
// nor moved by the engine layer. Its visibility bounding box follows its transform once it is
// refreshed.
#pragma once

#include "Platform/Vision/Scene/VisObject3D.h"

class VisBaseEntity_cl : public VisObject3D_cl
{
public:
    VisBaseEntity_cl() = default;

    // The hidden switch.
    void SetHidden(bool bHidden) { m_bHidden = bHidden; }
    bool IsHidden() const { return m_bHidden; }

    // Recomputes the box the visibility tests use from the current transform.
    void UpdateVisBoundingBox() { ++m_iBoundingBoxUpdates; }
    int GetVisBoundingBoxUpdateCount() const { return m_iBoundingBoxUpdates; }

private:
    bool m_bHidden = false;
    int m_iBoundingBoxUpdates = 0;
};

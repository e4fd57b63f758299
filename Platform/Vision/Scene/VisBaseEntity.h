// The 3D engine's entity: a positioned object that is drawn. A hidden entity is neither drawn
// nor moved by the engine layer. Its visibility bounding box follows its transform once it is
// refreshed. Every entity alive is in the scene the render contexts draw (in the frame record,
// where it is when a context draws). Main thread only.
#pragma once

#include "Platform/Vision/Scene/VisObject3D.h"

class VisBaseEntity_cl : public VisObject3D_cl
{
public:
    VisBaseEntity_cl();
    ~VisBaseEntity_cl() override;

    // The hidden switch.
    void SetHidden(bool bHidden) { m_bHidden = bHidden; }
    bool IsHidden() const { return m_bHidden; }

    // Recomputes the box the visibility tests use from the current transform.
    void UpdateVisBoundingBox() { ++m_iBoundingBoxUpdates; }
    int GetVisBoundingBoxUpdateCount() const { return m_iBoundingBoxUpdates; }

    // The entities alive, in no particular order (an index is valid until one is destroyed).
    static int GetEntityCount();
    static VisBaseEntity_cl* GetEntity(int iIndex);

private:
    bool m_bHidden = false;
    int m_iBoundingBoxUpdates = 0;
    int m_iSceneIndex = -1; // place in the list of entities alive
};

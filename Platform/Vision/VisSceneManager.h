// The engine's scene manager: the visibility zones of the scene and its per-frame tick.
// Main thread only.
#pragma once

#include "Platform/Vision/VRefCounter.h"
#include "Platform/Vision/VisMath.h"

#include <vector>

class VisVisibilityZone_cl : public VRefCounter
{
public:
    explicit VisVisibilityZone_cl(const VisBoundingBox_cl& box) : m_BoundingBox(box) {}

    const VisBoundingBox_cl& GetBoundingBox() const { return m_BoundingBox; }

private:
    VisBoundingBox_cl m_BoundingBox;
};

class IVisSceneManager_cl
{
public:
    virtual ~IVisSceneManager_cl() = default;
    // Takes a counted reference to the zone.
    virtual void AddVisibilityZone(VisVisibilityZone_cl* pZone) = 0;
    virtual void RemoveAllVisibilityZones() = 0;
    virtual int GetNumVisibilityZones() const = 0;
    virtual VisVisibilityZone_cl* GetVisibilityZone(int iIndex) const = 0;
    // The first zone, in adding order, whose box holds the point; null when none does.
    virtual VisVisibilityZone_cl* FindVisibilityZone(const VisVector_cl& vPoint) const = 0;
    // Advances the scene by the step (s).
    virtual void Tick(float fTimeDelta) = 0;
};

namespace Vision
{
IVisSceneManager_cl* GetSceneManager();
}

// The mission-area layer of a plane's AI pilot: the box that bounds the plane's mission area
// (none: the whole world) and the switch that lets the pilot turn back into it. The fly-back
// manoeuvre itself comes with the AI pilots' orders; until then the layer keeps what the mission
// set. Main thread only.
#pragma once

#include "Game/Controllers/Controller.h"

class CVNAABox;

class CAIPlaneControllerTurnBack : public CPlaneController
{
public:
    // The box that bounds the mission area, or none; not owned.
    void SetMissionArea(CVNAABox* pBox) { m_pMissionArea = pBox; }
    CVNAABox* GetMissionArea() const { return m_pMissionArea; }

    virtual void SetTurnBackEnabled(bool bEnabled) { m_bTurnBackEnabled = bEnabled; }
    bool IsTurnBackEnabled() const { return m_bTurnBackEnabled; }

private:
    CVNAABox* m_pMissionArea = nullptr;
    bool m_bTurnBackEnabled = true;
};

// The mission-area layers of a plane's AI pilot. CAIPlaneControllerTurnBack holds the box that
// bounds the plane's mission area (none: the whole world), answers whether the plane is inside it
// and in which altitude zone it is, and declares the turn-back interface; the back-to-fight layer
// (AIPlaneControllerBackToFight.h) flies the plane back when it leaves the box. Main thread only.
#pragma once

#include "Game/Controllers/Controller.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>

class CBasePlane;
class CVNAABox;

class CAIPlaneControllerTurnBack : public CPlaneController
{
public:
    // GetAltitudeZone: free to fight (or no box), above the box's top, between, below its bottom.
    static constexpr int32_t ZONE_NONE = 0;
    static constexpr int32_t ZONE_ABOVE = 1;
    static constexpr int32_t ZONE_BETWEEN = 2;
    static constexpr int32_t ZONE_BELOW = 3;

    // The box that bounds the mission area, or none; not owned.
    void SetMissionArea(CVNAABox* pBox) { m_pMissionArea = pBox; }
    CVNAABox* GetMissionArea() const { return m_pMissionArea; }

    // True without a box. A human player's plane above the box's top is tested at the box's
    // middle height (the ceiling does not turn a player back).
    bool IsInsideMissionArea() const;
    // 0 while free to fight or without a box; otherwise 1 above the box's top, 3 below its
    // bottom, 2 in between. The HUD reads it.
    int32_t GetAltitudeZone() const;

    // Whether the pilot's own orders may fly the plane (it is not being turned back).
    virtual bool IsFreeToFight() const = 0;
    virtual void SetTurnBackEnabled(bool bEnabled) = 0;
    // Fires true when the plane starts turning back, false when it is free to fight again.
    virtual TFunctorArrayOneArg<bool>& GetTurnBackEvent() = 0;

protected:
    CAIPlaneControllerTurnBack() = default;
    // The plane flown through the cockpit, or none.
    CBasePlane* GetOwnPlane() const;

private:
    CVNAABox* m_pMissionArea = nullptr;
};

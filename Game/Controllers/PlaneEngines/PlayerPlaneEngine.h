// The engine of a player's plane. For now it runs as the AI's engine from the player block's
// speeds and keeps the boost values and the two boost events (the plane binds its sound model
// to them); the boost itself, breakdowns, the altitude influence and chokes come with the
// players' engines. Main thread only.
#pragma once

#include "Game/Controllers/PlaneEngines/BasePlaneEngine.h"

class CBasePlane;

// The player motion block's boost values, in the order the engine takes them.
struct SPlaneBoostValues
{
    float m_fCooldown = 0.0f;      // s
    float m_fDuration = 0.0f;      // s
    float m_fSpeed = 0.0f;         // units/s
    float m_fThrottle = 0.0f;
    float m_fAfterBoostSpeed = 0.0f;
    float m_fSlowDownSpeed = 0.0f;
};

class CPlayerPlaneEngine : public CBasePlaneEngine
{
public:
    CPlayerPlaneEngine(float fMinSpeed, float fCruiseSpeed, float fMaxSpeed, const SPlaneBoostValues& boost,
                       CBasePlane* pPlane);

    void SetBoost(bool bOn) override { m_bBoostRequested = bOn; }
    bool IsBoostRequested() const { return m_bBoostRequested; }
    const SPlaneBoostValues& GetBoostValues() const { return m_Boost; }
    CBasePlane* GetPlane() const { return m_pPlane; }

    // One handler each: the plane's sound model.
    TFunctorSingleOneArg<IPlaneEngine*>& GetBoostStartedEvent() { return m_BoostStartedEvent; }
    TFunctorSingleOneArg<IPlaneEngine*>& GetBoostEndedEvent() { return m_BoostEndedEvent; }

private:
    CBasePlane* m_pPlane; // the owner
    SPlaneBoostValues m_Boost;
    bool m_bBoostRequested = false;
    TFunctorSingleOneArg<IPlaneEngine*> m_BoostStartedEvent;
    TFunctorSingleOneArg<IPlaneEngine*> m_BoostEndedEvent;
};

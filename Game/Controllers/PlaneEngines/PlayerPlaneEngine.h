// The engine of a player's plane: the AI's engine from the player block's speeds, with
//   - the boost: a burst of extra speed lasting the boost duration when fully charged, shorter
//     from a partial charge; let go early it keeps the rest as charge, run out it blocks new
//     boosts (and chokes the engine) until the charge is full again after the cooldown. After a
//     boost the allowed top speed falls from the boost speed to the slow-down speed;
//   - breakdowns: with the plane's first part damaged beyond the record's minDamageToStart, a
//     countdown that falls by the damage per second starts short power dips at random times;
//   - the altitude influence (near the top of the mission area): less power, no boost;
//   - chokes: sputter pulses (at least 0.2 s) announced on the choke event, in cycles whose
//     chance grows with the time since the last one and with the altitude influence.
// Random draws are the game's C runtime generator (MsvcRand). Main thread only.
#pragma once

#include "Game/Controllers/PlaneEngines/BasePlaneEngine.h"
#include "Game/Objects/InteractiveObject.h"

#include <string>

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

// The record's breakdown values and the mission area's altitude-influence values the engine
// reads.
struct SPlaneEngineTuning
{
    float m_fBreakdownTime = 5.0f;      // s, a dip's length
    float m_fMinDamageToStart = 0.35f;  // damage (1 - health ratio) below this breaks nothing
    float m_fMinTimeToBreakdown = 4.0f; // s of countdown at damage 1
    float m_fMaxTimeToBreakdown = 10.0f;
    float m_fMinRPMsModifier = 0.5f;    // the minimum speed's share at full altitude influence
    float m_fChokeLength = 2.0f;        // s
    float m_fChokeMinDelay = 1.0f;      // s
    float m_fChokeMaxDelay = 10.0f;
};

class CPlayerPlaneEngine : public CBasePlaneEngine
{
public:
    // Speeds after a boost: the after-boost speed is at least cruise + 5, the slow-down speed
    // at most the after-boost speed - 5 and at least cruise + 1. Fully charged. Listens to the
    // plane's part damage (pPlane may be null: no damage, no altitude influence).
    CPlayerPlaneEngine(float fMinSpeed, float fCruiseSpeed, float fMaxSpeed, const SPlaneBoostValues& boost,
                       const SPlaneEngineTuning& tuning, CBasePlane* pPlane);
    ~CPlayerPlaneEngine() override;

    CPlayerPlaneEngine(const CPlayerPlaneEngine&) = delete;
    CPlayerPlaneEngine& operator=(const CPlayerPlaneEngine&) = delete;

    float GetMinSpeed() const override;
    // While boosting the boost speed + 1; after a boost, while the plane is faster than the
    // after-boost speed, from the boost speed down to the slow-down speed over the first
    // 1/3.5 of the recharge; else the maximum.
    float GetTopSpeed(float fCurrentSpeed) const override;
    float GetMaxSpeed() const override { return IsBoosting() ? m_Boost.m_fSpeed + 1.0f : m_fMaxSpeed; }
    float GetBoostSpeed() const override { return m_Boost.m_fSpeed + 1.0f; }
    float GetSpeed() const override;
    float GetCruiseSpeed() const override { return IsBoosting() ? m_Boost.m_fSpeed : m_fCruiseSpeed; }
    void Update(float fDeltaTime) override;
    float GetThrottle() const override;
    bool IsBroken() const override { return m_bBroken; }
    // On: a boost starts when none ran out since the last full charge and there is no altitude
    // influence (which cuts a running one). Off: a running boost stops and keeps its rest.
    void SetBoost(bool bOn) override;
    bool IsBoosting() const override { return m_fBoostTimer > 0.0f; }
    bool IsSputtering() const override { return m_bAfterBoost; }
    // 0 while boosting, else the charge 0..1.
    float GetBoostRatio() const override;

    const SPlaneBoostValues& GetBoostValues() const { return m_Boost; }
    CBasePlane* GetPlane() const { return m_pPlane; }
    float GetDamageRate() const { return m_fDamageRate; }
    // The plane's part damage: the first part's lost share of health, 0 below minDamageToStart.
    void OnPhysicalState(const CInteractiveObject::SPhysicalState& state);

    // One handler each: the plane's sound model.
    TFunctorSingleOneArg<IPlaneEngine*>& GetBoostStartedEvent() { return m_BoostStartedEvent; }
    TFunctorSingleOneArg<IPlaneEngine*>& GetBoostEndedEvent() { return m_BoostEndedEvent; }

    // What the run says of it: "throttle 1.00, 2 boosts, 0 breakdowns, top speed 151".
    std::string Describe() const;
    int GetBoostCount() const { return m_iBoosts; }
    int GetBreakdownCount() const { return m_iBreakdowns; }

private:
    float AltitudeInfluence() const;
    void StopBoost();
    void UpdateChokes(float fDeltaTime);

    CBasePlane* m_pPlane; // the owner
    SPlaneBoostValues m_Boost;
    SPlaneEngineTuning m_Tuning;
    bool m_bBroken = false;
    float m_fDamageRate = 0.0f;
    float m_fBreakdownCountdown;
    float m_fBreakdownPhase = 0.0f;
    float m_fBoostTimer;
    float m_fRechargeLimit;
    bool m_bAfterBoost = false;
    mutable bool m_bTopSpeedDecay = false;
    float m_fChokeTimer = 0.0f;
    float m_fSinceChoke = 0.0f;
    int m_iBoosts = 0;
    int m_iBreakdowns = 0;
    float m_fTopSpeed = 0.0f; // the highest speed given
    TFunctorSingleOneArg<IPlaneEngine*> m_BoostStartedEvent;
    TFunctorSingleOneArg<IPlaneEngine*> m_BoostEndedEvent;
};

/*
 * Adds boosts, power dips and chokes to the base engine, all advanced by Update. One signed timer
 * carries the boost: above 0 it is the boost time left, from 0 down to the negative recharge limit
 * it measures the charge, and below the limit the engine is fully charged. An update that is still
 * boosting returns before the dips and chokes. The altitude influence is applied in the getters,
 * so m_fSpeed and m_fThrottle hold values without it.
 */
#include "Game/Controllers/PlaneEngines/PlayerPlaneEngine.h"

#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr float PLAYER_ENGINE_PI = 3.14159265f;
// After a boost the top speed falls to the slow-down speed within this share of the recharge.
constexpr float TOP_SPEED_DECAY_RATE = 3.5f;
constexpr float MIN_CHOKE_PULSE = 0.2f; // s
} // namespace

// The boost timer starts one second past the recharge limit, so the first boost has its full
// length.
CPlayerPlaneEngine::CPlayerPlaneEngine(float fMinSpeed, float fCruiseSpeed, float fMaxSpeed,
                                       const SPlaneBoostValues& boost, const SPlaneEngineTuning& tuning,
                                       CBasePlane* pPlane)
    : CBasePlaneEngine(fMinSpeed, fCruiseSpeed, fMaxSpeed), m_pPlane(pPlane), m_Boost(boost), m_Tuning(tuning),
      m_fBreakdownCountdown(tuning.m_fMinTimeToBreakdown), m_fBoostTimer(-boost.m_fCooldown - 1.0f),
      m_fRechargeLimit(-boost.m_fCooldown)
{
    if (m_pPlane)
        m_pPlane->GetPhysicalStateEvent().Add(this, &CPlayerPlaneEngine::OnPhysicalState);
    // The order of these steps matters: with cruise 100, an after-boost speed of 90 becomes 105, a
    // slow-down speed of 120 drops to 100, and the last step lifts it to 101.
    m_Boost.m_fAfterBoostSpeed = std::max(m_Boost.m_fAfterBoostSpeed, fCruiseSpeed + 5.0f);
    if (m_Boost.m_fAfterBoostSpeed < m_Boost.m_fSlowDownSpeed)
        m_Boost.m_fSlowDownSpeed = m_Boost.m_fAfterBoostSpeed - 5.0f;
    m_Boost.m_fSlowDownSpeed = std::max(m_Boost.m_fSlowDownSpeed, fCruiseSpeed + 1.0f);
}

CPlayerPlaneEngine::~CPlayerPlaneEngine()
{
    // The plane must outlive the engine, since the handler is taken off through this pointer.
    if (m_pPlane)
        m_pPlane->GetPhysicalStateEvent().Remove(this, &CPlayerPlaneEngine::OnPhysicalState);
}


float CPlayerPlaneEngine::AltitudeInfluence() const { return m_pPlane ? m_pPlane->GetAltitudeInfluence() : 0.0f; }

float CPlayerPlaneEngine::GetMinSpeed() const
{
    return m_fMinSpeed + AltitudeInfluence() * (m_Tuning.m_fMinRPMsModifier * m_fMinSpeed - m_fMinSpeed);
}

float CPlayerPlaneEngine::GetSpeed() const
{
    return m_fSpeed + AltitudeInfluence() * (m_fMinSpeed * m_Tuning.m_fMinRPMsModifier - m_fSpeed);
}

float CPlayerPlaneEngine::GetThrottle() const
{
    const float a = AltitudeInfluence();
    if (a > 0.0f)
        return m_fThrottle * (1.0f - a);
    return IsBoosting() ? m_Boost.m_fThrottle : m_fThrottle;
}

float CPlayerPlaneEngine::GetBoostRatio() const
{
    if (IsBoosting())
        return 0.0f;
    if (m_fBoostTimer > m_fRechargeLimit && m_fRechargeLimit != 0.0f)
        return std::fabs(m_fBoostTimer / m_fRechargeLimit);
    return 1.0f;
}

float CPlayerPlaneEngine::GetTopSpeed(float fCurrentSpeed) const
{
    if (IsBoosting())
        return m_Boost.m_fSpeed + 1.0f;
    if (fCurrentSpeed > m_Boost.m_fAfterBoostSpeed && m_bTopSpeedDecay && m_fRechargeLimit != 0.0f)
    {
        // With a 7 s recharge, f is 0.5 one second after the boost, halfway between the two
        // speeds; past 2 s the slow-down speed holds.
        const float f = std::fabs(m_fBoostTimer / m_fRechargeLimit) * TOP_SPEED_DECAY_RATE;
        if (f > 1.0f)
            return m_Boost.m_fSlowDownSpeed;
        return m_Boost.m_fSpeed + (m_Boost.m_fSlowDownSpeed - m_Boost.m_fSpeed) * f;
    }
    // One reading at or below the after-boost speed ends the decay until the next boost, so this
    // const getter changes state.
    m_bTopSpeedDecay = false;
    return m_fMaxSpeed;
}

void CPlayerPlaneEngine::SetBoost(bool bOn)
{
    const float a = AltitudeInfluence();
    if (bOn)
    {
        if (!m_bAfterBoost && a == 0.0f)
        {
            m_fBoostTimer = m_Boost.m_fDuration * std::min(1.0f, GetBoostRatio());
            m_bAfterBoost = true;
            m_bTopSpeedDecay = true;
            ++m_iBoosts;
            m_BoostStartedEvent.Call(this);
            return;
        }
        if (a <= 0.0f)
            return; // a boost in progress goes on; a used-up one stays off
    }
    StopBoost();
}

// With a 4 s boost and a 10 s cooldown, 1 s left becomes -10 / 4 * 1 = -2.5, a charge of 0.25.
// Clearing m_bAfterBoost lets SetBoost use that charge at once, for 1 s again.
void CPlayerPlaneEngine::StopBoost()
{
    if (!IsBoosting())
        return;
    // The time left becomes charge.
    m_fBoostTimer = m_Boost.m_fDuration != 0.0f ? m_fRechargeLimit / m_Boost.m_fDuration * m_fBoostTimer : 0.0f;
    m_bAfterBoost = false;
    m_bTopSpeedDecay = false;
    m_BoostEndedEvent.Call(this);
}

void CPlayerPlaneEngine::Update(float fDeltaTime)
{
    CBasePlaneEngine::Update(fDeltaTime);
    m_fBoostTimer -= fDeltaTime;
    if (IsBoosting())
    {
        m_fSpeed = m_Boost.m_fSpeed;
        m_fTopSpeed = std::max(m_fTopSpeed, GetSpeed());
        return;
    }
    if (m_fBoostTimer < m_fRechargeLimit)
    {
        m_bAfterBoost = false;
        m_bTopSpeedDecay = false;
    }
    // Breakdown dips.
    if (m_fBreakdownCountdown < 0.0f)
    {
        if (!m_bBroken)
            ++m_iBreakdowns;
        // The phase runs from 0 to pi over the dip; a dip time of 0 jumps to pi and ends it in the
        // same update.
        m_fBreakdownPhase += m_Tuning.m_fBreakdownTime > 0.0f ? fDeltaTime / m_Tuning.m_fBreakdownTime * PLAYER_ENGINE_PI
                                                              : PLAYER_ENGINE_PI;
        if (m_fBreakdownPhase < PLAYER_ENGINE_PI)
        {
            // k falls from 1 to 0 at half time and climbs back.
            const float k = 1.0f - std::sin(m_fBreakdownPhase);
            m_fSpeed *= k;
            m_fThrottle *= k;
            m_bBroken = true;
        }
        else
        {
            m_fBreakdownCountdown = RandomBetween(m_Tuning.m_fMinTimeToBreakdown, m_Tuning.m_fMaxTimeToBreakdown);
            m_fBreakdownPhase = 0.0f;
            m_bBroken = false;
        }
    }
    else
    {
        // At damage 0.5 a 4 s countdown takes 8 s; at rate 0 it stands still.
        m_fBreakdownCountdown -= m_fDamageRate * fDeltaTime;
    }
    m_fTopSpeed = std::max(m_fTopSpeed, GetSpeed());
    UpdateChokes(fDeltaTime);
}

void CPlayerPlaneEngine::UpdateChokes(float fDeltaTime)
{
    m_fChokeTimer -= fDeltaTime;
    m_fSinceChoke += fDeltaTime;
    float k = 1.0f - AltitudeInfluence();
    if (m_bAfterBoost)
        k = 0.0f; // an over-used engine chokes
    else if (k >= 1.0f)
        return;
    const float L = m_Tuning.m_fChokeLength;
    const float D1 = m_Tuning.m_fChokeMinDelay;
    if (m_fSinceChoke > D1 + L)
    {
        // The draw must beat this limit to start a new cycle. With length 2, delays 1 and 10 and k
        // 0.5 it is 1 at 8 s and 0.5 at 13 s; k 0 makes it 0, so an over-used engine restarts
        // soonest.
        const float fChance = m_Tuning.m_fChokeMaxDelay * k / (m_fSinceChoke - D1 - L);
        if (RandomUnit() > fChance)
        {
            m_fSinceChoke = 0.0f;
            m_fChokeTimer = 0.0f;
        }
    }
    else if (L > m_fSinceChoke && m_fChokeTimer < 0.0f)
    {
        // Pulses begin only in the first L seconds of a cycle. The timer holds off the next one,
        // and the event gets a random part of that time.
        m_fChokeTimer = std::max(MIN_CHOKE_PULSE, RandomUnit() * (L - m_fSinceChoke));
        m_ChokeEvent.Fire(RandomUnit() * m_fChokeTimer);
    }
}

void CPlayerPlaneEngine::OnPhysicalState(const CInteractiveObject::SPhysicalState& state)
{
    if (state.GetCount() < 1 || state.GetAt(0).GetMaxHealth() <= 0.0f)
        return;
    // Health 0.7 is damage 0.3, below a start value of 0.35, so the rate is 0; health 0.6 gives
    // the whole 0.4, not just the excess.
    const float fDamage = 1.0f - state.GetAt(0).GetHealthRatio();
    m_fDamageRate = fDamage < m_Tuning.m_fMinDamageToStart ? 0.0f : fDamage;
}

std::string CPlayerPlaneEngine::Describe() const
{
    char szText[128];
    std::snprintf(szText, sizeof(szText), "throttle %.2f, %d boosts, %d breakdowns, top speed %.0f",
                  static_cast<double>(GetThrottle()), m_iBoosts, m_iBreakdowns, static_cast<double>(m_fTopSpeed));
    return szText;
}

/*
 * Maps the throttle to a speed along two straight pieces that meet at cruise; Update reads the
 * throttle that SetThrottle stored.
 */
#include "Game/Controllers/PlaneEngines/BasePlaneEngine.h"

CBasePlaneEngine::CBasePlaneEngine(float fMinSpeed, float fCruiseSpeed, float fMaxSpeed)
    : m_fMinSpeed(fMinSpeed), m_fMaxSpeed(fMaxSpeed), m_fCruiseSpeed(fCruiseSpeed), m_fSpeed(fMinSpeed)
{
}

void CBasePlaneEngine::Update(float /*fDeltaTime*/)
{
    const float t = m_fThrottle;
    // With speeds 50, 100 and 200, throttle 0.25 gives 75 and 0.75 gives 150.
    if (t < 0.5f)
        m_fSpeed = m_fMinSpeed + (m_fCruiseSpeed - m_fMinSpeed) * 2.0f * t;
    else
        m_fSpeed = m_fCruiseSpeed + (m_fMaxSpeed - m_fCruiseSpeed) * (2.0f * t - 1.0f);
    if (m_fSpeed < 0.0f)
        m_fSpeed = 0.0f;
}

void CBasePlaneEngine::SetThrottle(float fThrottle)
{
    m_fThrottle = (fThrottle + 1.0f) * 0.5f;
    if (m_fThrottle < 0.0f)
        m_fThrottle = 0.0f;
}

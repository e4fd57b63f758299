/*
 * Blends a fixed random base direction with three slow oscillations into one wind vector. The
 * constructor draws the base, each Update computes the wind from the current phase and only then
 * moves the phase on, and GetStrength works from the wind last stored, so it reads zero until the
 * first Update.
 */
#include "Game/World/FogColorChanger/Wind.h"

#include "Platform/Win32/Rand.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float WIND_PI = 3.14159265f;
constexpr float WIND_TWO_PI = 6.28318531f;
// The parabola's coefficients: 4 / pi and 4 / pi^2.
constexpr float WIND_SIN_LINEAR = 1.2732395f;
constexpr float WIND_SIN_SQUARE = 0.40528473f;

float WindRandomUnit(int iDraw)
{
    return static_cast<float>(iDraw) * (1.0f / static_cast<float>(MSVC_RAND_MAX)) * 2.0f - 1.0f;
}
} // namespace

CWind::CWind()
{
    // Two statements: y takes the first draw and x the second.
    const int iFirst = MsvcRand();
    const int iSecond = MsvcRand();
    m_vBase = OrvexVector3f(WindRandomUnit(iSecond), WindRandomUnit(iFirst), 0.0f);
    m_vWind = OrvexVector3f(0.0f, 0.0f, 0.0f);
}

float CWind::SinApprox(float fX)
{
    if (fX < -WIND_PI)
        fX += WIND_TWO_PI;
    else if (fX > WIND_PI)
        fX -= WIND_TWO_PI;
    // At pi / 2 the parabola gives 2 - 1 = 1; below zero the square's sign flips, which keeps the
    // curve odd like the sine.
    if (fX < 0.0f)
        return (fX * WIND_SIN_SQUARE + WIND_SIN_LINEAR) * fX;
    return fX * WIND_SIN_LINEAR - fX * fX * WIND_SIN_SQUARE;
}

void CWind::Update(float fDt)
{
    if (m_fPhase >= WIND_PI)
        m_fPhase -= WIND_TWO_PI;
    const float p = m_fPhase;
    const float fHalfPi = WIND_PI * 0.5f;
    // The inner sine is cut to a third, so the swing stays gentle: at phase 0 fX is 1.5 x 1 x
    // 0.379 = 0.57.
    const float fX = 1.5f * SinApprox(0.71f * p + fHalfPi) * SinApprox(SinApprox(0.81f * p + fHalfPi) / 3.0f);
    const float fY = 1.5f * SinApprox(0.82f * p + fHalfPi) * SinApprox(SinApprox(0.73f * p + fHalfPi) / 3.0f);
    const float fZ = 0.5f * SinApprox(0.85f * p + fHalfPi) * SinApprox(SinApprox(0.76f * p + fHalfPi) / 3.0f);
    m_vWind = OrvexVector3f((m_vBase.x + fX) * 0.5f, (m_vBase.y + fY) * 0.5f, (m_vBase.z + fZ) * 0.5f);
    m_fPhase += fDt;
}

float CWind::GetStrength() const
{
    return std::min(1.0f, m_vWind.Length() * 0.8f * 2.0f);
}

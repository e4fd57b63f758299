// A wandering wind: a fixed base direction drawn at creation plus a slow oscillation of a few
// incommensurate sines, so that every owner drifts its own way. A paratrooper owns one and
// moves with it while it descends. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

class CWind
{
public:
    // Base direction from two draws of the game's random generator: x from the second, y from
    // the first. No wind until the first update.
    CWind();

    // Advances the oscillation by dt (seconds) after taking the wind of the present phase.
    void Update(float fDt);
    const OrvexVector3f& GetWind() const { return m_vWind; }
    // min(1, |wind| x 1.6).
    float GetStrength() const;

    const OrvexVector3f& GetBaseDirection() const { return m_vBase; }
    float GetPhase() const { return m_fPhase; }

    // The parabola that stands in for the sine on [-pi, pi]; an argument outside is first
    // brought in by one turn.
    static float SinApprox(float fX);

private:
    OrvexVector3f m_vBase;
    float m_fPhase = 0.0f;  // s, kept within [-pi, pi)
    OrvexVector3f m_vWind;  // w = 1
};

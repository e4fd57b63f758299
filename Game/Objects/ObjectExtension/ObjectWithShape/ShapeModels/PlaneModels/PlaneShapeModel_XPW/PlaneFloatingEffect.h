// The gentle wobble of a plane's model in flight: a roll angle and a vertical displacement made
// of slow sines, running, fading out along a curve, or off. Main thread only.
#pragma once

struct SPlaneFloatingConfig;

class CPlaneFloatingEffect
{
public:
    enum EState
    {
        OFF = 0,
        RUNNING,
        FADING
    };

    explicit CPlaneFloatingEffect(const SPlaneFloatingConfig& config);

    // Running: the time goes on from where it was.
    void Start() { m_eState = RUNNING; }
    // Fades the current values to 0 over the duration with the curve (of the remaining share).
    void FadeOut(float fDuration, float (*pfnCurve)(float));
    void Update(float fDeltaTime);

    EState GetState() const { return m_eState; }
    float GetRoll() const { return m_fRoll; }                 // radians
    float GetDisplacement() const { return m_fDisplacement; } // world units, up

    // The fade curve every fade of the visual model uses: x squared.
    static float SquareCurve(float x) { return x * x; }

private:
    float m_fRotationAmplitude;
    float m_fDisplacementAmplitude;
    float m_fPeriodModifier;
    EState m_eState = OFF;
    float m_fTime = 0.0f;
    float m_fRoll = 0.0f;
    float m_fDisplacement = 0.0f;
    float m_fSavedRoll = 0.0f;
    float m_fSavedDisplacement = 0.0f;
    float m_fFadeDuration = 0.0f;
    float m_fFadeRemaining = 0.0f;
    float (*m_pfnCurve)(float) = &SquareCurve;
};

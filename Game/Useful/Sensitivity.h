// A value that moves from where it stands towards a target over a duration, along a curve that
// maps the elapsed share (0 to 1) to the share of the way covered. A plane's cockpit blends its
// control factor with it. Main thread only.
#pragma once

class CSensitivity
{
public:
    typedef float (*TCurve)(float fShare);

    CSensitivity() = default;
    virtual ~CSensitivity() = default;

    // Heads for fValue over fDuration (s) from the present value; a duration of 0 jumps there
    // at once and stops.
    void SetTarget(float fValue, float fDuration);
    // Moves along by fDt (s); stops at the end of the duration. Nothing once stopped.
    void Update(float fDt);
    // A null curve restores the straight line.
    void SetCurve(TCurve pCurve) { m_pCurve = pCurve ? pCurve : &Linear; }
    float GetValue() const { return m_fValue; }
    bool IsActive() const { return m_bActive; }

    static float Linear(float fShare) { return fShare; }

private:
    bool m_bActive = true;
    float m_fValue = 0.0f;
    float m_fStart = 0.0f;
    float m_fTarget = 1.0f;
    float m_fElapsed = 0.0f;   // s
    float m_fDuration = 10.0f; // s
    TCurve m_pCurve = &Linear;
};

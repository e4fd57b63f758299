// A value that wanders continuously between random targets inside a range: it moves at
// a set speed towards its target and, once the target is reached or passed, turns round
// and picks a new target on the other side of the centre, at most half the range away.
// Targets are drawn from the calling thread's MsvcRand state.
#pragma once

class CRandomContinuousFunction
{
public:
    // Speed 1, direction +1, value and target at the centre of [fMin, fMax].
    CRandomContinuousFunction(float fMin, float fMax);
    virtual ~CRandomContinuousFunction() = default;

    // Centre (min + max) / 2 and half range (max - min) / 2; value and target stay.
    virtual void SetRange(float fMin, float fMax);
    virtual void SetSpeed(float fSpeed);
    virtual float GetValue() const;
    // Moves the value by speed * dt towards the target, or, when the target is reached or
    // passed, settles on it, turns round and draws the next target (no move that step).
    virtual void Update(float fDt);

protected:
    float m_fCenter;
    float m_fHalfRange;
    float m_fSpeed;     // value units per second
    float m_fDirection; // +1 or -1
    float m_fValue;
    float m_fTarget;
};

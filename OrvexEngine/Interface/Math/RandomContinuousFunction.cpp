/*
 * Moves a value at constant speed towards a target and, on reaching it, reverses and draws a new
 * target on the other side of the centre. The constructor starts value and target at the centre,
 * so the first Update only turns the direction to -1 and draws a target.
 */
#include "OrvexEngine/Interface/Math/RandomContinuousFunction.h"

#include "Platform/Win32/Rand.h"

CRandomContinuousFunction::CRandomContinuousFunction(float fMin, float fMax)
    : m_fCenter(0.0f), m_fHalfRange(0.0f), m_fSpeed(1.0f), m_fDirection(1.0f), m_fValue(0.0f), m_fTarget(0.0f)
{
    CRandomContinuousFunction::SetRange(fMin, fMax);
    m_fValue = m_fCenter;
    m_fTarget = m_fCenter;
}

void CRandomContinuousFunction::SetRange(float fMin, float fMax)
{
    m_fCenter = (fMin + fMax) / 2.0f;
    m_fHalfRange = (fMax - fMin) / 2.0f;
}

void CRandomContinuousFunction::SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }

float CRandomContinuousFunction::GetValue() const { return m_fValue; }

void CRandomContinuousFunction::Update(float fDt)
{
    // Multiplying both sides by the direction makes one test serve both ways: going down, value 3
    // with target 4 gives -3 >= -4, so the target counts as passed.
    if (m_fDirection * m_fValue >= m_fDirection * m_fTarget)
    {
        // Target reached or passed: settle on it and swing back across the centre.
        m_fValue = m_fTarget;
        m_fDirection = -m_fDirection;
        const float fRandom = static_cast<float>(MsvcRand()) / static_cast<float>(MSVC_RAND_MAX);
        // For range 2 to 10 the centre is 6 and the half range 4; direction -1 and a random 0.5
        // give target 4.
        m_fTarget = m_fCenter + m_fDirection * (fRandom * m_fHalfRange);
    }
    else
    {
        m_fValue += m_fSpeed * fDt * m_fDirection;
    }
}

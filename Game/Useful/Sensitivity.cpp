/*
 * Restarts the blend at each new target and evaluates the curve at each update.
 */
#include "Game/Useful/Sensitivity.h"

void CSensitivity::SetTarget(float fValue, float fDuration)
{
    m_fDuration = fDuration;
    m_fElapsed = 0.0f;
    m_fTarget = fValue;
    if (fDuration == 0.0f)
    {
        m_bActive = false;
        m_fValue = m_fStart = fValue;
        return;
    }
    // Starting from the present value avoids a jump when the target changes midway.
    m_fStart = m_fValue;
    m_bActive = true;
}

void CSensitivity::Update(float fDt)
{
    if (!m_bActive)
        return;
    m_fElapsed += fDt;
    if (m_fElapsed > m_fDuration)
    {
        // Clamping makes the last curve call receive exactly 1.
        m_fElapsed = m_fDuration;
        m_bActive = false;
    }
    m_fValue = m_fStart + (m_fTarget - m_fStart) * m_pCurve(m_fElapsed / m_fDuration);
}

/*
 * Counts a script's wait down; Tick and End both finish it through WaitSeconds(0), so resumes are
 * counted in one place.
 */
#include "Platform/Vision/Scripting/VScriptInstance.h"

void VScriptInstance::WaitSeconds(float fSeconds)
{
    if (fSeconds > 0.0f)
    {
        m_bWaiting = true;
        m_fWaitLeft = fSeconds;
        return;
    }
    // Ending a wait when none is pending adds no resume.
    if (m_bWaiting)
        ++m_iResumes;
    m_bWaiting = false;
    m_fWaitLeft = 0.0f;
}

bool VScriptInstance::Tick(float fDt)
{
    if (!m_bWaiting)
        return true;
    m_fWaitLeft -= fDt;
    if (m_fWaitLeft > 0.0f)
        return false;
    WaitSeconds(0.0f);
    return true;
}

void VScriptInstance::End()
{
    m_bEnded = true;
    WaitSeconds(0.0f);
}

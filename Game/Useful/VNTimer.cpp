/*
 * Ties the timer to the engine's function caller for its lifetime: construction registers Tick,
 * destruction withdraws it, and Tick moves both times forward and fires the handler.
 */
#include "Game/Useful/VNTimer.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Useful/FunctionCaller.h"

CVNTimer::CVNTimer(float fInterval)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    if (CFunctionCaller* pCaller = pEngine ? pEngine->GetFunctionCaller() : nullptr)
    {
        pCaller->AddTimed(this, &CVNTimer::Tick, fInterval);
        m_bRegistered = true;
    }
}

CVNTimer::~CVNTimer()
{
    m_bStopped = true;
    COrvexEngine* pEngine = GetOrvexEngine();
    if (CFunctionCaller* pCaller = (m_bRegistered && pEngine) ? pEngine->GetFunctionCaller() : nullptr)
        pCaller->Remove(this);
    m_Handler.Unbind();
}

void CVNTimer::Reset()
{
    m_fTotalTime = 0.0f;
    m_fSinceLastFiring = 0.0f;
}

void CVNTimer::Tick(float fDt)
{
    if (m_bStopped)
        return;
    m_fTotalTime += fDt;
    m_fSinceLastFiring += fDt;
    if (m_fSinceLastFiring >= m_fPeriod)
    {
        m_Handler.Call(m_fTotalTime);
        // Set after the call, so whatever the handler writes to this time is overwritten. With a
        // period of 1 and ticks of 0.3 the firings come at 1.2 and 2.4.
        m_fSinceLastFiring = 0.0f;
    }
}

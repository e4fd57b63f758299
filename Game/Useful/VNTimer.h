// A periodic timer on the engine's function caller: while running it adds up the time of the
// caller's ticks and, each time its period has passed, calls its one handler with the total
// running time. The excess over the period is dropped, so it fires on the first tick at or
// after each period. A mission keeps one as its clock (ticked every 0.1 s, firing every
// second). Ticked on the main thread; the handler's delegate has its own lock, so it may be
// rebound from another thread.
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"

class CVNTimer
{
public:
    // The period until the owner sets another, s. The timer always fires at some pace, never
    // on every tick because a period was left unset.
    static constexpr float DEFAULT_PERIOD = 1.0f;

    // fInterval: s between the function caller's ticks. Registers Tick with the engine's
    // function caller (none without an engine: the owner then ticks it itself). Stopped.
    explicit CVNTimer(float fInterval);
    virtual ~CVNTimer();

    CVNTimer(const CVNTimer&) = delete;
    CVNTimer& operator=(const CVNTimer&) = delete;

    // dt: s since the previous tick. Nothing while stopped.
    void Tick(float fDt);

    void Start() { m_bStopped = false; }
    void Stop() { m_bStopped = true; }
    // Zeroes the total time and the time since the last firing.
    void Reset();

    float GetTotalTime() const { return m_fTotalTime; }
    bool IsStopped() const { return m_bStopped; }
    // s between firings
    void SetPeriod(float fPeriod) { m_fPeriod = fPeriod; }
    float GetPeriod() const { return m_fPeriod; }
    void SetTimeSinceLastFiring(float fTime) { m_fSinceLastFiring = fTime; }
    float GetTimeSinceLastFiring() const { return m_fSinceLastFiring; }

    // The one handler, called with the total running time, s.
    TFunctorSingleOneArg<float>& GetHandler() { return m_Handler; }

private:
    float m_fTotalTime = 0.0f;       // s of running time since construction or the last Reset
    float m_fSinceLastFiring = 0.0f; // s
    float m_fPeriod = DEFAULT_PERIOD; // s
    bool m_bStopped = true;
    bool m_bRegistered = false; // with the engine's function caller
    TFunctorSingleOneArg<float> m_Handler;
};

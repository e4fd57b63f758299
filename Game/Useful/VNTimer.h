// A scene timer: it counts scaled time while running and raises its tick with the elapsed
// time once each period has passed. A mission keeps one (0.1 s period). Main thread only.
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"

class CVNTimer
{
public:
    // fPeriod: s between ticks
    explicit CVNTimer(float fPeriod) : m_fPeriod(fPeriod) {}

    TFunctorSingleOneArg<float>& GetTickEvent() { return m_TickEvent; }
    void SetElapsedTime(float fElapsed) { m_fElapsed = fElapsed; }
    float GetElapsedTime() const { return m_fElapsed; }
    void SetTimeFactor(float fFactor) { m_fTimeFactor = fFactor; }
    float GetTimeFactor() const { return m_fTimeFactor; }
    void ClearAccumulatedTime() { m_fAccumulated = 0.0f; }
    void Start() { m_bRunning = true; }
    void Stop() { m_bRunning = false; }
    bool IsRunning() const { return m_bRunning; }
    float GetPeriod() const { return m_fPeriod; }

    // Counts dt x the factor while running; a tick for each whole period passed.
    void Update(float fDt)
    {
        if (!m_bRunning || m_fPeriod <= 0.0f)
            return;
        const float fScaled = fDt * m_fTimeFactor;
        m_fElapsed += fScaled;
        m_fAccumulated += fScaled;
        while (m_fAccumulated >= m_fPeriod)
        {
            m_fAccumulated -= m_fPeriod;
            m_TickEvent.Call(m_fElapsed);
        }
    }

private:
    float m_fPeriod;             // s
    float m_fElapsed = 0.0f;     // s
    float m_fAccumulated = 0.0f; // s since the last tick
    float m_fTimeFactor = 1.0f;
    bool m_bRunning = false;
    TFunctorSingleOneArg<float> m_TickEvent;
};

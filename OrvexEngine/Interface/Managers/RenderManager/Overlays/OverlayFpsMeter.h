// The frame-rate meter: an overlay text in the bottom-right corner with the current rate (over
// the last five frames), the average since the reset, and the lowest and highest rates seen
// after a warm-up of 5 s. One instance, made on the first GetInstance; the mission scenes reset
// it when a mission starts and pause it under the pause menu, only when IsCreated says it
// exists. Measures once per overlay frame, on the main thread.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayText2D.h"
#include "OrvexEngine/Interface/Useful/Singleton.h"

#include <cstdint>

class COverlayFpsMeter : public COverlayText2D, public TSingleton<COverlayFpsMeter>
{
public:
    static constexpr int FRAME_RING = 5;
    // s: rates of the first seconds after a reset (loading hitches) stay out of the minimum
    // and maximum.
    static constexpr float WARM_UP_TIME = 5.0f;
    // What the minimum and maximum start from.
    static constexpr float RESET_MINIMUM = 99.9f;
    static constexpr float RESET_MAXIMUM = 0.0f;

    // ms of a steady clock
    using CClock = uint64_t (*)();

    ~COverlayFpsMeter() override;

    void ResetStatistics();
    // While paused no frame is counted and the minimum and maximum stay.
    void SetPaused(bool bPaused) { m_bPaused = bPaused; }
    bool IsPaused() const { return m_bPaused; }
    // The clock frame times are measured with (null: the process's steady clock).
    void SetClock(CClock pClock);

    // Measures the frame and writes the text.
    void PreRender(COverlayRenderContext* pContext) override;

    float GetCurrentRate() const { return m_fCurrentRate; }
    float GetMinimum() const { return m_fMinimum; }
    float GetMaximum() const { return m_fMaximum; }
    uint32_t GetFrameCount() const { return m_uFrames; }
    float GetElapsed() const { return m_fElapsed; }

private:
    friend class TSingleton<COverlayFpsMeter>;
    COverlayFpsMeter();

    float m_afFrameTimes[FRAME_RING] = {}; // s
    int m_iNextFrame = 0;
    float m_fElapsed = 0.0f; // s
    uint32_t m_uFrames = 0;
    float m_fMinimum = RESET_MINIMUM;
    float m_fMaximum = RESET_MAXIMUM;
    float m_fWarmUpTime = WARM_UP_TIME;
    bool m_bPaused = false;
    float m_fCurrentRate = 0.0f;
    CClock m_pClock;
    bool m_bMeasured = false; // a frame was measured: the clock's last reading is valid
    uint64_t m_uLastMs = 0;
};

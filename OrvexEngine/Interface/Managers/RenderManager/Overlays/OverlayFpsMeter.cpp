/*
 * Times overlay frames and writes the rates as one line of text. PreRender reads the clock, puts
 * the step into a ring of five frame times, works out the current rate from the ring and then
 * updates the counters behind the average, minimum and maximum. The base class's PreRender comes
 * last, so it already has this frame's text. ResetStatistics restarts the counters but leaves the
 * ring and the last clock reading alone.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayFpsMeter.h"

#include "Platform/Win32/Clock.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
constexpr int kMeterPriority = 100000;
constexpr float kAreaWidth = 300.0f;
constexpr float kAreaHeight = 50.0f;
// The read-out's text size against the font's.
constexpr float kTextScale = 0.8f;
// Frames before the current rate is trusted: the ring must hold five real frame times.
constexpr uint32_t kFramesBeforeRate = 6;

std::u16string Widen(const char* szText)
{
    std::u16string sText;
    // The cast through unsigned char keeps bytes from 0x80 up from being sign-extended into
    // 0xFFxx.
    for (const char* p = szText; *p; ++p)
        sText.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    return sText;
}
} // namespace

COverlayFpsMeter::COverlayFpsMeter() : m_pClock(&GetTickCount64)
{
    SetText(u"FPS:");
    SetAreaSize(kAreaWidth, kAreaHeight);
    const OrvexVector2f vReference = COverlayRenderer::GetReferenceSize();
    SetPosition(vReference.x / 2.0f - kAreaWidth, vReference.y / 2.0f - kAreaHeight);
    SetPriority(kMeterPriority);
    SetScale(kTextScale);
    ResetStatistics();
}

COverlayFpsMeter::~COverlayFpsMeter() = default;

void COverlayFpsMeter::ResetStatistics()
{
    m_fElapsed = 0.0f;
    m_uFrames = 0;
    m_fMinimum = RESET_MINIMUM;
    m_fMaximum = RESET_MAXIMUM;
    m_bPaused = false;
}

void COverlayFpsMeter::SetClock(CClock pClock)
{
    m_pClock = pClock ? pClock : &GetTickCount64;
    // The last reading came from the old clock, so the next frame counts as zero seconds instead
    // of a difference between two clocks.
    m_bMeasured = false;
}

void COverlayFpsMeter::PreRender(COverlayRenderContext* pContext)
{
    const uint64_t uNow = m_pClock();
    const float fDt = m_bMeasured ? static_cast<float>(uNow - m_uLastMs) * 0.001f : 0.0f;
    m_bMeasured = true;
    m_uLastMs = uNow;

    m_afFrameTimes[m_iNextFrame] = fDt;
    m_iNextFrame = (m_iNextFrame + 1) % FRAME_RING;
    float fSum = 0.0f;
    for (float fTime : m_afFrameTimes)
        fSum += fTime;
    // Five frames of 20 ms sum to 0.1 s and give 50. A sum of zero, as with a clock that has not
    // moved, gives 0 instead of a division by zero.
    m_fCurrentRate = (m_uFrames < kFramesBeforeRate || !(fSum > 0.0f)) ? 0.0f : FRAME_RING / fSum;

    if (!m_bPaused)
    {
        if (m_fElapsed > m_fWarmUpTime)
        {
            m_fMinimum = std::min(m_fMinimum, m_fCurrentRate);
            m_fMaximum = std::max(m_fMaximum, m_fCurrentRate);
        }
        ++m_uFrames;
        m_fElapsed += fDt;
    }
    // Before any time has passed the average divides by 1.
    const float fDivisor = m_fElapsed == 0.0f ? 1.0f : m_fElapsed;

    char szText[128];
    std::snprintf(szText, sizeof(szText), "FPS: %2.1f, AVG: %2.1f, MIN: %2.1f, MAX: %2.1f", m_fCurrentRate,
                  static_cast<float>(m_uFrames) / fDivisor, m_fMinimum, m_fMaximum);
    SetText(Widen(szText).c_str());
    COverlayText2D::PreRender(pContext);
}

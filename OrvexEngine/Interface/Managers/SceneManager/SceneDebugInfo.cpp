/*
 * Puts developer read-outs over the picture: frame rate, time ratio, memory use, a dark panel and
 * a thin green frame. The constructor lays everything out hidden, and the groups are switched on
 * separately. Update records the engine's unscaled step and the step it is given in two rings on
 * each call, visible or not, so the averages have data when the read-out is switched on. Text is
 * formatted only for the lines on show.
 */
#include "OrvexEngine/Interface/Managers/SceneManager/SceneDebugInfo.h"

#include "OrvexEngine/Interface/Engine/EngineMemory.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SceneManager/SceneDebugScreenSupport.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"

#include <cstdio>

namespace
{
constexpr int kDebugInfoTextPriority = 99900;
constexpr int kDebugInfoBackgroundPriority = 99899;
constexpr int kFramePriority = 100000;
// The read-outs' text size against the font's.
constexpr float kDebugInfoTextScale = 0.6f;
constexpr int64_t kDebugInfoBytesPerMegabyte = 1048576;

void SetNarrowText(COverlayText2D& text, const char* szText)
{
    // The wide string is a temporary that lives until the SetText call has finished.
    text.SetText(OrvexWideString::FromUtf8(szText).GetBuffer());
}
} // namespace

CSceneDebugInfo::CSceneDebugInfo()
{
    const OrvexVector2f vSize = SceneDebugScreens::GetReferenceSize();
    const float afY[3] = {-120.0f, -103.0f, -86.0f};
    for (int32_t i = 0; i < 3; ++i)
    {
        // A placeholder until Update writes the line, which it does only while the line is
        // visible.
        m_Texts[i].SetText(u"TXT");
        m_Texts[i].SetPosition(200.0f - vSize.x / 2.0f, afY[i]);
        m_Texts[i].SetPriority(kDebugInfoTextPriority);
        m_Texts[i].SetScale(kDebugInfoTextScale);
        m_Texts[i].SetVisible(false);
    }
    m_Background.SetSize(180.0f, vSize.y - 20.0f);
    m_Background.SetPosition(vSize.x / 2.0f - 100.0f, 0.0f);
    m_Background.SetColor(OrvexColorRGBA(0, 0, 0, 192));
    m_Background.SetPriority(kDebugInfoBackgroundPriority);
    m_Background.SetVisible(false);

    // The 4:3 picture of 608 x 388 units.
    const OrvexVector2f avSize[4] = {{608.0f, 1.0f}, {608.0f, 1.0f}, {1.0f, 388.0f}, {1.0f, 388.0f}};
    // The lines sit at half the picture's size from the middle: 388 / 2 = 194 up and down, 608 / 2
    // = 304 to the sides.
    const OrvexVector2f avPosition[4] = {{0.0f, -194.0f}, {0.0f, 194.0f}, {-304.0f, 0.0f}, {304.0f, 0.0f}};
    for (int32_t i = 0; i < 4; ++i)
    {
        m_FrameLines[i].SetSize(avSize[i]);
        m_FrameLines[i].SetPosition(avPosition[i]);
        m_FrameLines[i].SetColor(OrvexColorRGBA(64, 255, 64, 128));
        m_FrameLines[i].SetPriority(kFramePriority);
        m_FrameLines[i].SetVisible(false);
    }
}

void CSceneDebugInfo::SetFrameVisible(bool bVisible)
{
    for (COverlayColoredQuad& line : m_FrameLines)
        line.SetVisible(bVisible);
}

void CSceneDebugInfo::SetInfoVisible(bool bVisible)
{
    // The third text is the memory line, which has its own visibility test in Update and is left
    // alone here.
    m_Texts[0].SetVisible(bVisible);
    m_Texts[1].SetVisible(bVisible);
}

void CSceneDebugInfo::Update(float fDt)
{
    const COrvexEngine* pEngine = GetOrvexEngine();
    m_afFrameTimes[m_iNext] = pEngine ? pEngine->GetUnscaledTimeStep() : 0.0f;
    m_afUpdateTimes[m_iNext] = fDt;
    // Both rings share this index, so a slot holds the two times of one update; after the last
    // slot the oldest is overwritten.
    m_iNext = (m_iNext + 1) % RING;

    char szLine[64];
    if (IsInfoVisible())
    {
        float fFrames = 0.0f;
        float fUpdates = 0.0f;
        for (int32_t i = 0; i < RING; ++i)
        {
            fFrames += m_afFrameTimes[i];
            fUpdates += m_afUpdateTimes[i];
        }
        // No frame time yet: no rate rather than a division by 0.
        const float fRate = fFrames > 0.0f ? RING / fFrames : 0.0f;
        // With a ring full of 0.02 s frames and 0.01 s updates, the rate is 50.0 and this ratio
        // 0.5, the game running at half speed.
        const float fCompression = fFrames > 0.0f ? fUpdates / fFrames : 0.0f;
        std::snprintf(szLine, sizeof(szLine), "Engine FPS: %.1f", fRate);
        SetNarrowText(m_Texts[0], szLine);
        std::snprintf(szLine, sizeof(szLine), "Time Compr: %.1f", fCompression);
        SetNarrowText(m_Texts[1], szLine);
    }
    if (IsMemoryVisible())
    {
        // The integer division drops the fraction, so 1572864 bytes show as 1 MB; the cast then
        // matches the %d.
        std::snprintf(szLine, sizeof(szLine), "MEM USED: %d MB",
                      static_cast<int>(GetEngineMemoryFigures().m_iAllocatorBytes / kDebugInfoBytesPerMegabyte));
        SetNarrowText(m_Texts[2], szLine);
    }
}

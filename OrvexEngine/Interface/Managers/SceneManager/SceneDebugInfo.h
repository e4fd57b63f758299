// The frame-rate read-out of the scene manager's debug screens: the engine's frame rate and
// time compression over the last ten frames (and a memory line) as overlay texts over a dark
// band at the right, and four thin lines framing the 4:3 picture. All hidden when built.
// Main thread only.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayText2D.h"

#include <cstdint>

class CSceneDebugInfo
{
public:
    static constexpr int32_t RING = 10;

    CSceneDebugInfo();

    // The frame lines.
    void SetFrameVisible(bool bVisible);
    // The frame-rate and time-compression lines.
    void SetInfoVisible(bool bVisible);
    bool IsInfoVisible() const { return m_Texts[0].IsVisible(); }
    void SetMemoryVisible(bool bVisible) { m_Texts[2].SetVisible(bVisible); }
    bool IsMemoryVisible() const { return m_Texts[2].IsVisible(); }
    void SetBackgroundVisible(bool bVisible) { m_Background.SetVisible(bVisible); }

    // Takes the engine's frame time and the scene's dt into the rings and writes the lines
    // that are shown.
    void Update(float fDt);

    const COverlayText2D& GetText(int32_t iIndex) const { return m_Texts[iIndex]; }
    const COverlayColoredQuad& GetFrameLine(int32_t iIndex) const { return m_FrameLines[iIndex]; }

private:
    COverlayText2D m_Texts[3]; // frame rate, time compression, memory
    COverlayColoredQuad m_Background;
    COverlayColoredQuad m_FrameLines[4];
    float m_afFrameTimes[RING] = {}; // s, the engine timer's
    float m_afUpdateTimes[RING] = {}; // s, the scene's dt
    int32_t m_iNext = 0;
};

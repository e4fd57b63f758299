// The health of the player's own plane, lower right: a round base with a plane silhouette, a
// ring that flashes red when the health drops and green when it rises, and a bar of 25 segments
// (20 in the small layout and on a split screen) lit by the health and coloured from red (empty)
// to green (full). It listens to the plane's health-ratio event and redraws only when the
// whole percentage changes. Shown and hidden at once; hardcore mode hides it. Main thread.
#pragma once

#include "Game/Hud/Hud.h"
#include "Game/Hud/HudComponent.h"

#include <cstdint>

class CInteractiveObject;
class CSprite2D;

class CPlaneHealthIndicator : public CBaseHudComponent
{
public:
    static constexpr int32_t MAX_SEGMENTS = 25;
    static constexpr float RING_DURATION = 0.3f;
    static constexpr int32_t FORCE_REDRAW = 99999;

    explicit CPlaneHealthIndicator(int32_t iViewport);
    ~CPlaneHealthIndicator() override;

    uint32_t GetGroupMask() const override { return HudGroups::FLIGHT; }
    void Update(float fDt) override;
    void Show(float fFadeTime) override;
    void Hide(float fFadeTime) override;
    void OnViewportChanged() override;
    int32_t CountVisibleSprites() const override;

    // Watches the plane's health (null: none), letting go of the previous plane's event.
    void SetPlane(CInteractiveObject* pPlane);
    CInteractiveObject* GetPlane() const { return m_pPlane; }
    // While on nothing is drawn.
    void SetSuppressed(bool bSuppressed);
    bool IsSuppressed() const { return m_bSuppressed; }
    // Redraws when the whole percentage changed.
    void Refresh();
    // The health-ratio event's handler (the ratio is read again).
    void OnHealthRatio(float fRatio);

    bool IsShownNow() const { return m_bFadingIn; }
    int32_t GetSegmentCount() const { return m_iSegmentCount; }
    int32_t GetLastPercent() const { return m_iLastPercent; }
    int32_t GetRefreshCount() const { return m_iRefreshes; }
    bool IsRingFlashing() const { return m_bRingFlash; }
    CSprite2D* GetSegment(int32_t i) const { return m_apSegments[i]; }
    CSprite2D* GetRing() const { return m_pRing; }

private:
    void SetAllVisible(bool bVisible);

    bool m_bSuppressed = false;
    CSprite2D* m_pFrame = nullptr;                  // owned
    CSprite2D* m_apSegments[MAX_SEGMENTS] = {};     // owned
    int32_t m_iSegmentCount = MAX_SEGMENTS;
    CInteractiveObject* m_pPlane = nullptr;         // not owned
    CSprite2D* m_pBase = nullptr;                   // owned
    CSprite2D* m_pRing = nullptr;                   // owned
    CSprite2D* m_pPlaneIcon = nullptr;              // owned
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    bool m_bRingFlash = false;
    float m_fRingTime = RING_DURATION;
    int32_t m_iLastPercent = 999999;
    bool m_bSmallLayout = false;
    int32_t m_iRefreshes = 0;
};

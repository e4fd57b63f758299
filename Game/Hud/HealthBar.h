// The scripted bars at the top of a player's screen: the mission health bar (CHealthBar, one
// object's or a group's health, or the share of a group still alive) and the countdown
// (CTimer). Both draw a caption over 35 segments in a frame, coloured from green to red, which
// SSegmentBar keeps. In a split-screen game the first player's bar is drawn across the whole
// window and the second player's stays switched off for good. Main thread only.
#pragma once

#include "Game/Hud/Hud.h"
#include "Game/Hud/HudComponent.h"

#include <cstdint>
#include <string>

class CFont;
class CInteractiveObject;
class CSimpleLabel;
class CSprite2D;
class IInteractiveObjectsGroup;

// A caption over a row of 35 segments in a frame, hanging 125 units below the top edge.
struct SSegmentBar
{
    static constexpr int32_t SEGMENTS = 35;
    static constexpr float SEGMENT_STEP = 4.0f;
    static constexpr float FIRST_SEGMENT_X = -68.0f;
    static constexpr float TOP_GAP = 125.0f;

    // Makes the caption (font 0, right-aligned), the frame and the segments, all invisible.
    void Create(int32_t iCaptionPriority);
    void Destroy();
    // The caption, the frame and every segment.
    void SetVisible(bool bVisible);
    // Places everything on the viewport's screen, the caption as wide as its text.
    void Layout(int32_t iViewport);
    // Every segment's colour (its alpha kept).
    void SetColour(float fR, float fG, float fB);
    int32_t CountVisibleSprites() const;
    bool IsCaptionVisible() const;

    CSimpleLabel* m_pCaption = nullptr; // owned
    CSprite2D* m_pFrame = nullptr;      // owned
    CSprite2D* m_apSegments[SEGMENTS] = {}; // owned
    CFont* m_pFont = nullptr;           // not owned
    float m_fX = 0.0f;
    float m_fY = 0.0f;
};

class CHealthBar : public CBaseHudComponent
{
public:
    static constexpr float FOLLOW_SPEED = 0.5f; // health fraction per s

    explicit CHealthBar(int32_t iViewport);
    ~CHealthBar() override;

    uint32_t GetGroupMask() const override { return HudGroups::HEALTH_BAR; }
    void Update(float fDt) override;
    void SetViewport(int32_t iViewport) override;
    void OnViewportChanged() override;

    // Follows the one and forgets the other; the display starts at the current health.
    void SetObject(CInteractiveObject* pObject);
    void SetGroup(IInteractiveObjectsGroup* pGroup);
    // The caption: the key's text, or the key itself; a null key is the empty text.
    void SetText(const char* szKey);
    // Count mode: the share of the members not dead out of iExpectedCount (0: the group's size).
    void SetCountMode(bool bCountMode, int32_t iExpectedCount);
    void Disable();

    // The health followed, 0..1.
    float GetHealth() const;
    float GetShownHealth() const { return m_fShownHealth; }
    int32_t GetLitSegments() const;
    bool IsActive() const { return m_bActive; }
    bool IsInert() const { return m_iSplitPlayer == 1; }
    IInteractiveObjectsGroup* GetGroup() const { return m_pGroup; }
    CInteractiveObject* GetObject() const { return m_pObject; }
    const std::string& GetKey() const { return m_sKey; }
    const std::u16string& GetText() const { return m_sText; }
    bool IsCountMode() const { return m_bCountMode; }
    int32_t GetCountValue() const { return m_iExpectedCount; }
    const SSegmentBar& GetBar() const { return m_Bar; }

private:
    void Activate();
    void UpdateBar(float fDt);

    SSegmentBar m_Bar;
    IInteractiveObjectsGroup* m_pGroup = nullptr; // not owned
    CInteractiveObject* m_pObject = nullptr;      // not owned
    bool m_bActive = false;
    float m_fShownHealth = 0.0f;
    std::string m_sKey;
    std::u16string m_sText;
    bool m_bCountMode = false;
    int32_t m_iExpectedCount = 0;
};

// The mission countdown: counts only while shown and not paused; the bar shows the time left as
// a share of the bar time once it is within it. A countdown longer than its bar time hides and
// stops itself at its first update.
class CTimer : public CBaseHudComponent
{
public:
    explicit CTimer(int32_t iViewport);
    ~CTimer() override;

    uint32_t GetGroupMask() const override { return HudGroups::TIMER; }
    void Update(float fDt) override;
    void Show(float fFadeTime) override;
    void Hide(float fFadeTime) override;
    void SetViewport(int32_t iViewport) override;
    void OnViewportChanged() override;
    int32_t CountVisibleSprites() const override;
    int32_t CountVisibleLabels() const override;

    void SetLinkedHealthBar(CHealthBar* pBar) { m_pHealthBar = pBar; }
    CHealthBar* GetLinkedHealthBar() const { return m_pHealthBar; }
    // szKey: the caption's key (null: empty); iBarSeconds -1 for no bar. Under 1 s nothing.
    void Start(const char* szKey, int32_t iSeconds, int32_t iBarSeconds);
    void Stop();
    void SetPaused(bool bPaused) { m_bStopped = bPaused; }
    bool IsRunning() const { return m_bRunning; }
    bool IsPaused() const { return m_bStopped; }
    bool IsOff() const { return m_iSplitPlayer == 1; }
    float GetRemaining() const { return m_fRemaining; }
    int32_t GetBarTime() const { return m_iBarTime; }
    const std::u16string& GetCaption() const { return m_sCaption; }
    const SSegmentBar& GetBar() const { return m_Bar; }

private:
    float m_fRemaining = 0.0f;
    CHealthBar* m_pHealthBar = nullptr; // not owned
    std::u16string m_sCaption;
    bool m_bStopped = false;
    int32_t m_iBarTime = -1;
    bool m_bRunning = false;
    SSegmentBar m_Bar;
};

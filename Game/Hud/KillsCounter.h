// The player's kills in the top-right corner of the viewport: one icon per kill, chosen by the
// kind of object killed, in at most two rows. A new kill shrinks into place while a bright copy
// fades, a splash flashes behind it and a cross is laid over it (2 s). When a third row would be
// needed the top row glides away and the kills that left the display are counted in a
// three-digit number beside the icons. The icons follow the player's mission statistics, so
// they are rebuilt after a viewport change. Shown and hidden at once (no fade); hardcore mode
// hides it. Main thread; OnKill comes under the kill counter's event lock, which is re-entrant.
#pragma once

#include "Game/Hud/Hud.h"
#include "Game/Hud/HudComponent.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>

class CPlayer;
class CSprite2D;

class CKillsCounterComponent : public CBaseHudComponent
{
public:
    static constexpr int32_t NO_KIND = 12;
    static constexpr float KILL_ANIM_DURATION = 2.0f;
    static constexpr float DIGIT_ROLL_DURATION = 1.0f;
    static constexpr float GROWTH = 100.0f;
    static constexpr int32_t SPLASHES = 4;
    static constexpr int32_t NUMBER_PLACES = 3;
    static constexpr int32_t NUMBER_MAX = 999;
    // kills the display takes over from the statistics in one frame
    static constexpr int32_t CATCH_UP_PER_FRAME = 64;

    explicit CKillsCounterComponent(int32_t iViewport);
    ~CKillsCounterComponent() override;

    uint32_t GetGroupMask() const override { return HudGroups::FLIGHT; }
    void Update(float fDt) override;
    void Show(float fFadeTime) override;
    void Hide(float fFadeTime) override;
    void OnViewportChanged() override;
    int32_t CountVisibleSprites() const override;

    // Binds OnKill as the player's kill-event handler (null: unbinds).
    void SetPlayer(CPlayer* pPlayer);
    CPlayer* GetPlayer() const { return m_pPlayer; }
    // The player's kill counter: a kill of that object kind.
    void OnKill(int iKind);

    bool IsShownNow() const { return m_bFadingIn; }
    int32_t GetIconsPerRow() const { return m_iIconsPerRow; }
    int32_t GetIconCount() const { return m_Icons.GetCount(); }
    int32_t GetShownKills() const { return m_iShownKills; }
    // The number beside the icons (kills scrolled off), from its digits.
    int32_t GetNumber() const;
    bool IsKillAnimating() const { return m_bKillAnim; }
    int32_t GetLastKillKind() const { return m_iLastKillKind; }
    CSprite2D* GetIcon(int32_t i) const { return m_Icons[i]; }
    CSprite2D* GetDigit(int32_t i) const { return m_apDigits[i]; }
    CSprite2D* GetCross(int32_t i) const { return m_Crosses[i]; }
    CSprite2D* GetSplash(int32_t i) const { return m_apSplashes[i]; }
    float GetAnchorX() const { return m_vAnchor.x; }
    // The icon atlas row of an object kind.
    static int32_t IconRow(int32_t iKind);

private:
    void AddKill(int32_t iKind);
    void AddIcon(int32_t iKind);
    void StepKillAnim(float fDt);
    void StepDigitRoll(float fDt);
    void SetNumber(int32_t iNumber);
    void LayoutDigits(int32_t iShown);
    void ClearIcons();
    void SetIconsVisible(bool bVisible);
    void BindTo(CPlayer* pPlayer);

    int32_t m_iIconsPerRow = 5;
    int32_t m_iLastKillKind = NO_KIND;
    CPlayer* m_pPlayer = nullptr; // not owned
    CSprite2D* m_apDigits[NUMBER_PLACES] = {};       // owned
    CSprite2D* m_apBrightDigits[NUMBER_PLACES] = {}; // owned
    CSprite2D* m_pNumberBack = nullptr;              // owned
    int32_t m_aiOldDigits[NUMBER_PLACES] = {};
    int32_t m_aiNewDigits[NUMBER_PLACES] = {};
    int32_t m_aiShownDigits[NUMBER_PLACES] = {};
    float m_fDigitRollTime = DIGIT_ROLL_DURATION;
    bool m_bDigitRoll = false;
    CVectorSimple<CSprite2D*> m_Icons{5, 1.5f};   // owned
    CVectorSimple<CSprite2D*> m_Crosses{5, 1.5f}; // owned
    CSprite2D* m_apSplashes[SPLASHES] = {};       // owned
    CSprite2D* m_pHighlight = nullptr;            // owned
    struct SPos
    {
        float x = 0.0f;
        float y = 0.0f;
    };
    CVectorSimple<SPos> m_IconPositions{5, 1.5f};
    SPos m_vNextPos;
    SPos m_vAnchor;
    SPos m_vSecondRow;
    float m_fRowStep = 0.0f;
    bool m_bKillAnim = false;
    float m_fKillAnimTime = 0.0f;
    int32_t m_iShownKills = 0;
    int32_t m_iIconsAdded = 0;
    int32_t m_iPlayerIndex = 0;
};

// The player HUD's small text components:
// - CVariableLable: a scripted caption with an integer value near the top right corner;
// - CDataPlace: a two-line text in the lower left corner of the whole screen for a given time,
//   faded out over its last second and dimmed while the pause menu is open;
// - CSurvivalFightRespawnReachedLabel: the plane-crash message of a split-screen survival match,
//   shown once activated;
// - CRespawnInfo: "Respawn n/m" near the bottom while the player's plane is being respawned;
// - CWingmanOrders: the order the wingmen just received, for 5 s, hidden while an objective
//   message shows;
// - CSkyduelScoreboard: the free-for-all battle's score line (both teams on a single screen, the
//   player's own points on a split screen);
// - CPS3MoveWarning: the motion controller's "camera cannot see it" warning with a pulsing icon,
//   which nothing switches on.
// In split-screen games the variable label and the data place exist only for the first player,
// drawn on the whole screen. A text key without a text shows the key where a number goes with
// it, never a missing text. Main thread only.
#pragma once

#include "Game/Hud/Hud.h"
#include "Game/Hud/HudComponent.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"

#include <cstdint>
#include <string>

class CFadeInLabel;
class CHealthBar;
class CObjectives;

class CVariableLable : public CBaseHudComponent
{
public:
    explicit CVariableLable(int32_t iViewport);
    ~CVariableLable() override;

    void Update(float fDt) override;
    uint32_t GetGroupMask() const override { return HudGroups::VARIABLE_LABEL; }
    void SetViewport(int32_t iViewport) override;
    void OnViewportChanged() override;

    // The caption shows the key's text (the key itself without one).
    void Enable(const char* szKey);
    void SetValue(int32_t iValue);
    void Disable();
    void SetLinkedHealthBar(CHealthBar* pBar) { m_pHealthBar = pBar; }

    bool IsEnabled() const { return m_bEnabled; }
    CHealthBar* GetLinkedHealthBar() const { return m_pHealthBar; }
    const std::u16string& GetCaptionText() const { return m_sCaption; }
    const std::u16string& GetValueText() const { return m_sValue; }
    CSimpleLabel* GetCaption() const { return m_pCaption; }
    CSimpleLabel* GetValueLabel() const { return m_pValue; }
    // Frames updated while enabled (for the run log).
    int64_t GetEnabledFrames() const { return m_iEnabledFrames; }

private:
    CHealthBar* m_pHealthBar = nullptr; // not owned; not read
    CSimpleLabel* m_pCaption = nullptr; // owned
    CSimpleLabel* m_pValue = nullptr;   // owned
    std::u16string m_sCaption;
    std::u16string m_sValue;
    bool m_bEnabled = false;
    int64_t m_iEnabledFrames = 0;
};

class CDataPlace : public CBaseHudComponent
{
public:
    enum EPauseFade : int32_t
    {
        PAUSE_NONE = 0,
        PAUSE_FADING_OUT = 1,
        PAUSE_FADING_BACK = 2,
    };
    static constexpr float PAUSE_FADE_RATE = 3.0f; // alpha per s

    explicit CDataPlace(int32_t iViewport);
    ~CDataPlace() override;

    void Update(float fDt) override;
    uint32_t GetGroupMask() const override { return HudGroups::DATA_PLACE; }
    void SetViewport(int32_t iViewport) override;
    void OnViewportChanged() override;
    int32_t CountVisibleLabels() const override;

    // The title and text keys' texts (empty for a key without one) for iSeconds s, then a 1 s
    // fade; a pause fade left over from a menu opened while nothing was shown is dropped. Each
    // text shown is a run-log line "data place: <title key> / <text key> for <seconds> s" ("-"
    // for a missing key).
    void Enable(const char* szTitleKey, const char* szTextKey, int32_t iSeconds);
    // The pause menu opened (true) or closed.
    void SetPaused(bool bPaused);

    bool IsSwitchedOff() const { return !m_pTitle; }
    float GetTimeLeft() const { return m_fTimeLeft; }
    float GetTextAlpha() const { return m_fTextAlpha; }
    float GetSavedAlpha() const { return m_fSavedAlpha; }
    int32_t GetPauseFade() const { return m_iPauseFade; }
    CSimpleLabel* GetTitle() const { return m_pTitle; }
    CSimpleLabel* GetText() const { return m_pText; }
    const std::u16string& GetTitleText() const { return m_sTitle; }
    const std::u16string& GetTextText() const { return m_sText; }
    // Frames updated while a text is up (for the run log).
    int64_t GetShownFrames() const { return m_iShownFrames; }

private:
    void SetLabelsAlpha(float fAlpha);

    CSimpleLabel* m_pTitle = nullptr; // owned
    CSimpleLabel* m_pText = nullptr;  // owned
    std::u16string m_sTitle;
    std::u16string m_sText;
    float m_fTimeLeft = -1.0f; // -1: nothing shown
    float m_fTextAlpha = 1.0f;
    float m_fSavedAlpha = 0.0f;
    int32_t m_iPauseFade = PAUSE_NONE;
    int64_t m_iShownFrames = 0;
};

class CSurvivalFightRespawnReachedLabel : public CBaseHudComponent
{
public:
    explicit CSurvivalFightRespawnReachedLabel(int32_t iViewport);
    ~CSurvivalFightRespawnReachedLabel() override;

    void Update(float fDt) override;
    void Show(float fFadeTime) override;
    void Hide(float fFadeTime) override;
    bool IsShown() const override { return true; }
    uint32_t GetGroupMask() const override { return HudGroups::SCOREBOARD; }
    void OnViewportChanged() override;
    int32_t CountVisibleLabels() const override;

    void Activate();
    bool IsActivated() const { return m_bActive; }
    CSimpleLabel* GetCaption() const { return m_pCaption; }

private:
    CSimpleLabel* m_pCaption = nullptr; // owned
    bool m_bActive = false;
};

class CRespawnInfo : public CBaseHudComponent
{
public:
    enum EDimMode : int32_t
    {
        DIM_NONE = 0,
        DIM_OUT = 1,
        DIM_BACK = 2,
    };
    static constexpr float FADE_TIME = 0.5f;
    static constexpr float DIM_RATE = 3.0f; // alpha per s

    explicit CRespawnInfo(int32_t iViewport);
    ~CRespawnInfo() override;

    void Update(float fDt) override;
    uint32_t GetGroupMask() const override { return HudGroups::RESPAWN_INFO; }
    void OnViewportChanged() override;
    int32_t CountVisibleLabels() const override;

    // "Respawn current/total".
    void SetCounts(int32_t iCurrent, int32_t iTotal);
    // Fades the line in (true) or out over 0.5 s.
    void FadeIn(bool bIn);
    // The pause menu opened (true: the line fades out at 3 per second) or closed (back to the
    // alpha it had).
    void SetDimmed(bool bDim);

    int32_t GetDimMode() const { return m_iDimMode; }
    bool IsDimmed() const { return m_iDimMode == DIM_OUT; }
    float GetSavedAlpha() const { return m_fSavedAlpha; }
    const std::u16string& GetText() const { return m_sText; }
    CSimpleLabel* GetLabel() const { return m_pLabel; }

private:
    CSimpleLabel* m_pLabel = nullptr; // owned
    CFadeInLabel* m_pFadeIn = nullptr; // owned
    std::u16string m_sText;
    int32_t m_iCurrent = 0;
    int32_t m_iTotal = 0;
    float m_fSavedAlpha = 0.0f;
    int32_t m_iDimMode = DIM_NONE;
};

class CWingmanOrders : public CBaseHudComponent
{
public:
    enum EWingmanOrder : int32_t
    {
        WO_ATTACK_MY_TARGET = 0,
        WO_FOLLOW_ME = 1,
        WO_PROTECT_ME = 2,
        WO_FIRE_AT_WILL = 3,
        WO_DEBUG_ATTACK_LEADER_TARGET = 4,
        WO_DEBUG_FOLLOW_LEADER = 5,
        WO_DEBUG_PROTECT_LEADER = 6,
        WO_DEBUG_ATTACK_ANY_LEADER_TARGET = 7,
        WO_NO_TARGET = 8,
        WO_COUNT = 9,
    };
    static constexpr float SHOW_TIME = 5.0f;

    explicit CWingmanOrders(int32_t iViewport);
    ~CWingmanOrders() override;

    void Update(float fDt) override;
    uint32_t GetGroupMask() const override { return HudGroups::WINGMAN_ORDERS; }

    // The objectives display whose message hides the order.
    void SetObjectives(CObjectives* pObjectives) { m_pObjectives = pObjectives; }
    void SetWingmanOrder(int32_t iOrder);
    // The caption goes at once (the time left keeps running).
    void ClearOrder(float fFadeTime);
    // The order's text: keys through the text tables (empty without one), the debug ones as
    // they are; empty for a value that is no order.
    static std::u16string OrderText(int32_t iOrder);

    CObjectives* GetObjectives() const { return m_pObjectives; }
    float GetTimeLeft() const { return m_fTimeLeft; }
    bool IsTextShown() const { return m_bTextShown; }
    bool IsAllowed() const { return m_bAllowed; }
    const std::u16string& GetText() const { return m_sText; }
    CSimpleLabel* GetCaption() const { return m_pCaption; }
    // Orders received over the mission (for the run log).
    int64_t GetOrderCount() const { return m_iOrders; }

private:
    CObjectives* m_pObjectives = nullptr; // not owned
    CSimpleLabel* m_pCaption = nullptr;   // owned
    float m_fTimeLeft = 0.0f;
    bool m_bTextShown = false;
    bool m_bAllowed = true;
    std::u16string m_sText;
    int64_t m_iOrders = 0;
};

class CSkyduelScoreboard : public CBaseHudComponent
{
public:
    explicit CSkyduelScoreboard(int32_t iViewport);
    ~CSkyduelScoreboard() override;

    void Update(float fDt) override;
    void Show(float fFadeTime) override;
    void Hide(float fFadeTime) override;
    bool IsShown() const override { return true; }
    uint32_t GetGroupMask() const override { return HudGroups::SCOREBOARD; }
    void OnViewportChanged() override;
    int32_t CountVisibleLabels() const override;

    // Score of team (single screen) or player (split screen) iIndex, 0 or 1; only in a
    // free-for-all game.
    void SetScore(int32_t iScore, int32_t iIndex);

    int32_t GetScore(int32_t iIndex) const { return iIndex == 0 || iIndex == 1 ? m_aiScores[iIndex] : 0; }
    bool IsWanted() const { return m_bShown; }
    const std::u16string& GetText() const { return m_sText; }
    // How many times the text was built.
    int32_t GetTextBuilds() const { return m_iTextBuilds; }
    const OrvexVector2f& GetPosition() const { return m_vPosition; }
    CSimpleLabel* GetLabel() const { return m_pLabel; }

private:
    CSimpleLabel* m_pLabel = nullptr; // owned
    int32_t m_aiScores[2] = {};
    int32_t m_aiShownScores[2] = {-1, -1};
    OrvexVector2f m_vPosition{0.0f, 0.0f};
    std::u16string m_sText;
    int32_t m_iTextBuilds = 0;
};

class CPS3MoveWarning : public CBaseHudComponent
{
public:
    static constexpr int32_t LINES = 2;
    static constexpr const char* ICON_TEXTURE = "VorennaProject/UI/NewHUD/ps3move_icon.dds";

    explicit CPS3MoveWarning(int32_t iViewport);
    ~CPS3MoveWarning() override;

    void Update(float fDt) override;
    void Show(float fFadeTime) override;
    void Hide(float fFadeTime) override;
    uint32_t GetGroupMask() const override { return HudGroups::FLIGHT; }
    void OnViewportChanged() override;

    void SetWarning(bool bOn);
    // The text split into iLines lines (UTF-16 units): each but the last ends at the first space
    // at or after its start + length / lines; without one the line is empty and the next starts
    // again at 0.
    static void SplitLines(const std::u16string& sText, int32_t iLines, std::u16string* asLines);

    float GetLevel() const { return m_fLevel; }
    float GetPanelAlpha() const { return m_fPanelAlpha; }
    bool IsWarningOn() const { return m_bWarningOn; }
    bool IsFading() const { return m_bFading; }
    CSimpleLabel* GetLine(int32_t i) const { return m_apLines[i]; }
    const std::u16string& GetLineText(int32_t i) const { return m_asLines[i]; }
    CSprite2D* GetPanel() const { return m_pPanel; }
    CSprite2D* GetIcon() const { return m_pIcon; }

private:
    void ApplyVisibility();

    float m_fLevel = 0.0f;
    float m_fPulseTime = 0.5f;
    bool m_bPulseUp = false;
    float m_fPanelAlpha = 0.4f;
    CSimpleLabel* m_apLines[LINES] = {}; // owned
    std::u16string m_asLines[LINES];
    CSprite2D* m_pPanel = nullptr; // owned
    CSprite2D* m_pIcon = nullptr;  // owned
    bool m_bWarningOn = false;
    bool m_bFading = false;
};

// The mission's common HUD (what concerns every player, over the whole screen: the dialogue box,
// the objectives, the persistent information, the survival-wave counter, and the cut-scene skip
// hint) and its manager.
//
// The manager answers the HUD_ script calls that concern the common HUD and reduces it while a
// player is paused, a cut-scene runs, a player is turned back into the mission area or the pause
// menu is open. Pause, cut-scene and turn-back share one saved mask (whichever reduction comes
// first saves it; a cut-scene and a turn-back overlapping leave it to the one that came first);
// the pause menu keeps its own. Main thread only.
#pragma once

#include "Game/Hud/Hud.h"
#include "Game/Hud/HudComponents.h"
#include "Game/VNLuaInterface/Listeners/HUDLuaListener.h"

#include <cstdint>

class CCommonHud : public THud<4>
{
public:
    enum EKind : int32_t
    {
        KIND_DIALOGS = 0,
        KIND_OBJECTIVES = 1,
        KIND_PERSISTENT_INFO = 2,
        KIND_SURVIVAL_WAVES = 3,
    };

    // Every kind whose HUD switch of the current terrain is set (all without a terrain), then the
    // skip hint.
    CCommonHud();
    ~CCommonHud() override;

    // Makes the kind when its slot is empty; a kind outside 0..3 is reported and makes nothing.
    virtual void AddComponent(int32_t iKind);
    void Update(float fDt) override;

    CDialogs* GetDialogs() const { return static_cast<CDialogs*>(m_Components[KIND_DIALOGS]); }
    CObjectives* GetObjectives() const { return static_cast<CObjectives*>(m_Components[KIND_OBJECTIVES]); }
    CPersistentInfo* GetPersistentInfo() const { return static_cast<CPersistentInfo*>(m_Components[KIND_PERSISTENT_INFO]); }
    CSurvivalWavesCounter* GetSurvivalWavesCounter() const
    {
        return static_cast<CSurvivalWavesCounter*>(m_Components[KIND_SURVIVAL_WAVES]);
    }
    CCutscenesComponent* GetCutscenes() const { return m_pCutscenes; }

private:
    CCutscenesComponent* m_pCutscenes = nullptr; // owned
};

class CCommonHudManager : public IHUDLuaListener
{
public:
    static constexpr uint32_t MASK_PAUSED = 0x40000801u;
    static constexpr uint32_t MASK_PAUSED_SPLIT = 0x40000B00u;
    static constexpr uint32_t MASK_FIRST_CUTSCENE = 0x40010B00u;
    static constexpr uint32_t MASK_CUTSCENE = 0x40010B01u;
    static constexpr uint32_t MASK_TURN_BACK = 0x10B00u;

    // Joins the script interface's HUD listeners.
    explicit CCommonHudManager(CCommonHud* pHud);
    // Leaves them.
    ~CCommonHudManager() override;
    CCommonHudManager(const CCommonHudManager&) = delete;
    CCommonHudManager& operator=(const CCommonHudManager&) = delete;

    void ToggleVisibility(int32_t iFlags, float fTime) override;
    void ShowDialog(const char16_t* szSpeaker, const char16_t* szText, float fTime) override;
    void ShowObjective(const char* szText, float fTime, const char* szTitle) override;
    void ShowPersistentInfo(const char* szText, float fTime, const char* szTitle) override;

    // A player suspended (true) or resumed.
    virtual void SetPaused(bool bPaused);
    // The mission's cinematic mode started (true) or ended.
    virtual void SetCutsceneMode(bool bOn);
    void OnPauseMenu(bool bShown);
    // A player is turned back into the mission area (true) or free again.
    void SetTurnBack(bool bOn);

    CCommonHud* GetHud() const { return m_pHud; }
    bool IsCutsceneMode() const { return m_bCutsceneMode; }
    bool IsTurnBack() const { return m_bTurnBack; }
    uint32_t GetSavedMask() const { return m_uSavedMask; }

private:
    void SetLetterboxed(bool bLetterboxed);

    CCommonHud* m_pHud; // not owned
    uint32_t m_uSavedMask = 0;
    uint32_t m_uPauseMenuMask = 0;
    bool m_bCutsceneMode = false;
    bool m_bTurnBack = false;
    bool m_bFirstCutscene = true;
};

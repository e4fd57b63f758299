// A player's kill effect: when the player's shot is about to bring an enemy plane down it
// holds the victim's death for a few seconds of real time, slows the game, retunes the sound,
// lets the AI fly the player's plane at the victim and plays the timed steps of one kill-camera
// record of the game data (time scale, camera shake, field of view, HUD fade, post-processing,
// roll, camera changes); at the record's kill time it destroys the victim, and at its end it
// gives everything back.
//
// The record is chosen at random among those whose distance window holds the distance between
// victim and killer, the last three used only when no other fits. How often it plays follows
// the kill-camera frequency of the first profile (0 off, 1 rare, 2 medium, 3 often; any other
// value is off) through a counter of kills; a script may force the next kill (it then plays
// even when the counter has not run out). Starting an effect while one runs stops the running
// one first. In split screen the time scale, Doppler, music filter and sound categories are
// left alone.
//
// While an effect plays the first player's screen dirt is enabled (no oil drips onto the view),
// the victim's fall is held to a twentieth of the effect, and the killer's machine gun shows
// its bullets and streaks as the record says. The HUD steps fade the player's HUD out and in
// through its HUD manager (a HUD hidden when the effect began stays hidden); the state of the
// HUD fade and of the post-processing request stays readable (IsHudFadedOut with its fade time,
// IsPostprocessOn).
//
// Events: started and stopped (with the victim; the in-game menu holds its pop-ups between
// them) and finished (one listener, its player: the victim was destroyed). Each effect is a
// run-log line "kill effect of player N: <victim> by <killer>, record R, T s". Main thread only.
#pragma once

#include "Game/GlobalData/KillCamData.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>
#include <functional>
#include <vector>

class CBasePlane;
class CDirtManager;
class CPlayerHudManager;
class CPostprocessManager;
class CInteractiveObject;
class CPlayerVNCameraManager;

class CKillEffect
{
public:
    static constexpr int32_t RECENT_RECORDS = 3;
    // A hit may start the effect on a plane it leaves nearly dead: the weakest of its first part
    // and its critical parts below this share of its own maximum, or else the weakest critical
    // part after the first (the first itself when there is none) below the first health, or the
    // first part below the second.
    static constexpr float NEARLY_DEAD_SHARE = 0.1f;
    static constexpr float NEARLY_DEAD_CRITICAL_HEALTH = 2.5f;
    static constexpr float NEARLY_DEAD_FIRST_PART_HEALTH = 3.5f;
    // Whether the object is nearly dead by that rule (false without parts).
    static bool IsNearlyDead(const CInteractiveObject& object);
    static constexpr float MUSIC_CUTOFF_OPEN = 22000.0f;
    static constexpr float MUSIC_CUTOFF_EFFECT = 600.0f;
    // s the HUD takes to come back when an effect stops.
    static constexpr float HUD_RESTORE_FADE = 0.2f;
    // The ten sound categories whose pitch follows the time scale, and the five whose volume
    // does.
    static const char* const PITCH_CATEGORIES[10];
    static const char* const VOLUME_CATEGORIES[5];

    // pCameras: the player's camera manager; not owned. Draws the first kill counter and seeds
    // the game's generator with the time.
    CKillEffect(CPlayerVNCameraManager* pCameras, int32_t iPlayer);
    // The music filter open, the game's time scale and the Doppler effect back to 1.
    virtual ~CKillEffect();

    CKillEffect(const CKillEffect&) = delete;
    CKillEffect& operator=(const CKillEffect&) = delete;

    // The first player's screen dirt (not owned; null: none), enabled while an effect runs.
    void SetDirtManager(CDirtManager* pDirt) { m_pDirt = pDirt; }
    CDirtManager* GetDirtManager() const { return m_pDirt; }
    // The player's screen look (not owned; null: none), which the effect's post-process steps
    // give the "KillCam" look.
    void SetPostprocessManager(CPostprocessManager* pPostprocess) { m_pPostprocess = pPostprocess; }
    // The player's HUD manager (not owned; null: none), which the HUD steps fade.
    void SetHudManager(CPlayerHudManager* pHudManager) { m_pHudManager = pHudManager; }
    // The victim's fall is brought to its end this share of the effect's total time after it
    // starts.
    static constexpr float DEATH_DELAY_SHARE = 0.05f;

    // Pauses (true) or resumes (false) the mission's goals while an effect runs.
    void SetGoalPause(std::function<void(bool)> pause) { m_PauseGoals = std::move(pause); }

    // The next eligible kill plays whatever the counter; a started effect clears the request.
    void ForceOnNextKill() { m_bForceNextKill = true; }
    bool IsForcedOnNextKill() const { return m_bForceNextKill; }
    // The counter has run out (a changed frequency draws it again first).
    bool IsReady();
    void CountKill();
    void SkipNextKillCount() { m_bSkipNextCount = true; }
    void ReloadKillCounter();
    int32_t GetKillsToPlay() const { return m_iKillsToPlay; }

    // Starts an effect for the pair; false when none plays (frequency off: the victim is
    // destroyed at once; no records, or none fits and none was used recently).
    bool Start(CBasePlane* pVictim, CBasePlane* pKiller);
    void Update(float fDt);
    void Stop();
    bool IsRunning() const { return m_pVictim != nullptr; }
    // Pitch x - 1 and the volumes x of the categories; nothing in split screen.
    void SetSoundCategoriesTimeScale(float fScale);

    int32_t GetPlayerIndex() const { return m_iPlayer; }
    CPlayerVNCameraManager* GetCameraManager() const { return m_pCameras; }
    CBasePlane* GetVictim() const { return m_pVictim; }
    CBasePlane* GetKiller() const { return m_pKiller; }
    int32_t GetRecord() const { return m_iRecord; }
    float GetRemaining() const { return m_fRemaining; }
    float GetTimeScale() const { return m_fTimeScale; }
    int32_t GetPendingSteps() const { return static_cast<int32_t>(m_vPending.size()); }
    bool IsCameraReturned() const { return m_bCameraReturned; }
    bool IsHudFadedOut() const { return m_bHudFadedOut; }
    // s the HUD takes to follow IsHudFadedOut: the last HUD step's change time, or
    // HUD_RESTORE_FADE once the effect has stopped.
    float GetHudFadeTime() const { return m_fHudFadeTime; }
    bool IsPostprocessOn() const { return m_bPostprocessOn; }
    int32_t GetEffectCount() const { return m_iEffects; }
    // The steps applied, by type, since construction (for the run's summary and tests).
    int32_t GetAppliedSteps(int32_t iType) const { return iType >= 0 && iType < EKCS_COUNT ? m_aiApplied[iType] : 0; }
    int32_t GetUpdateCount() const { return m_iUpdates; }

    TFunctorArrayOneArg<CInteractiveObject*>& GetStartedEvent() { return m_StartedEvent; }
    TFunctorArrayOneArg<CInteractiveObject*>& GetStoppedEvent() { return m_StoppedEvent; }
    TFunctorSingleOneArg<CInteractiveObject*>& GetFinishedEvent() { return m_FinishedEvent; }

    // The profile's kill-camera frequency, 0 for a value outside 0 to 3.
    static int32_t GetFrequency();
    static bool IsSplitScreen();

private:
    // Applies a step at the elapsed time; true when it is done.
    bool ApplyStep(const SKillCamStep& step, float fElapsed);
    void SetTimeScale(float fScale);
    // Brings the victim down (see the class comment of the kill effect's Part); bAtOnce: the
    // effect did not play and the victim is destroyed without falling first.
    void KillVictim(CBasePlane* pVictim, bool bAtOnce);
    void SetMusicCutoff(float fHertz);
    void SetDoppler(float fScale);
    void SetDirtEnabled(bool bEnabled);
    // The killer's machine gun's display flags (a killer that is no plane has none to set).
    void SetKillerBulletDisplay(bool bShowBullets, bool bShowStreak);

    CPlayerVNCameraManager* m_pCameras;
    int32_t m_iPlayer;
    std::function<void(bool)> m_PauseGoals;
    CDirtManager* m_pDirt = nullptr;
    CPostprocessManager* m_pPostprocess = nullptr; // not owned
    CPlayerHudManager* m_pHudManager = nullptr;    // not owned
    bool m_bHudWasVisible = true;                  // the HUD's visibility when the effect began
    CBasePlane* m_pVictim = nullptr;
    CBasePlane* m_pKiller = nullptr;
    float m_fRemaining = 0.0f;
    int32_t m_iSavedPlayerNumber = 0;
    int32_t m_iRecord = -1;
    int32_t m_iKillsToPlay = 0;
    float m_fTimeScale = 1.0f;
    bool m_bForceNextKill = false;
    bool m_bSavedEvade = false;
    float m_afSavedFieldOfView[2] = {0.0f, 0.0f};
    int32_t m_iFrequency = 0;
    // The record's steps decoded (they must outlive the camera that reads one), and those not
    // yet finished.
    std::vector<SKillCamStep> m_vSteps;
    std::vector<const SKillCamStep*> m_vPending;
    SKillCamSetting m_Setting;
    int32_t m_aiRecentRecords[RECENT_RECORDS] = {-1, -1, -1};
    int32_t m_iRecentIndex = 0;
    bool m_bCameraReturned = false;
    bool m_bSkipNextCount = false;
    bool m_bVictimKilled = false;
    bool m_bHudFadedOut = false;
    float m_fHudFadeTime = HUD_RESTORE_FADE;
    bool m_bPostprocessOn = false;
    int32_t m_iEffects = 0;
    int32_t m_aiApplied[EKCS_COUNT] = {};
    int32_t m_iUpdates = 0;
    TFunctorArrayOneArg<CInteractiveObject*> m_StartedEvent{5};
    TFunctorArrayOneArg<CInteractiveObject*> m_StoppedEvent{5};
    TFunctorSingleOneArg<CInteractiveObject*> m_FinishedEvent;
};

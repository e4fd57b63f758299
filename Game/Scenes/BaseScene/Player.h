// A local player of a mission: the index, the viewport it is shown in, the object it controls
// and the events it raises to its scene (its plane crashed, its effects are to be suspended,
// it asks to be suspended or resumed; each carries the player index). It owns its camera
// manager, depth-of-field manager, screen dirt, rumble manager and cloud indicator, its kill and score
// counters and its ace mode, and knows the plane or paratrooper it controls (not owned).
//
// It turns the events of its plane into player-level reactions: shots, hits (once per bullet)
// and kills into its statistics (the profile manager's) and counters, its target (chosen,
// switched and dropped; each change a run-log line "player N target: <name>"), its death with
// the death slow motion and the respawn that follows (EPlayerState), and ace mode. The scene's
// four events carry the player index: plane crashed (out of the match: no respawn allowed),
// suspend effects (a respawn starts), resume (a respawn ended) and suspend (the plane was
// destroyed in play). Main thread.
#pragma once

#include "Game/Hud/AutoTargetHighlighter.h"
#include "Game/Controllers/ControllerManager.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/ObjectWithCockpit.h"
#include "Game/Objects/Planes/PlanePlayer.h"
#include "Game/Scenes/BaseScene/Player/PlayerKillCounter.h"
#include "Game/Scenes/BaseScene/Player/PlayerScoreCounter.h"
#include "Game/Scenes/BaseScene/Player/PlayerTimeScale.h"
#include "Game/VNManagers/TrophyManager/PlayerEvents.h"
#include "Game/VNManagers/TrophyManager/TrophyManager.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>
#include <memory>
#include <string>

class IMissionSoundManager;
class CAceModeHelper;
class CBasePlane;
class CCloudParticleIndicator;
class CStatistics;
struct SProfile;
class IBullet;
class IWeapon;
struct SPlaneState;
class CDOFManager;
class CDirtManager;
class CPostprocessManager;
class CInteractiveObject;
class CKillEffect;
class CMarkers;
class CPlayerHud;
class CPlayerHudManager;
class CParatrooper;
class CPlayerFakeFragWeapon;
class CPlayerVNCameraManager;
class CRumbleManager;
class IObjectAccess;

// The respawn state of a player.
enum EPlayerState : int32_t
{
    EPLS_WAIT_CINEMATIC = 0, // dead during a cinematic: waits for its end
    EPLS_DEAD = 1,           // dead: counts the waiting time
    EPLS_RESPAWN = 2,        // the respawn is made on the next update
    EPLS_WAIT_CAMERA = 3,    // respawned: waits for the camera to settle
    EPLS_FINISH_RESPAWN = 4, // the respawn is finished on the next update
    EPLS_OUT = 5,            // out of the match
    EPLS_PLAYING = 6,        // alive and in play
};

class CPlayer : public IPlanePlayer, public CPlayerEvents
{
public:
    // s of crashed time before the respawn: alone, and with two players on a split screen
    static constexpr float RESPAWN_WAIT_SINGLE = 6.0f;
    static constexpr float RESPAWN_WAIT_SPLIT = 1.0f;
    // The death slow motion: one ramp of this many real seconds down to this time scale.
    static constexpr float DEATH_EFFECT_DURATION = 1.0f;
    static constexpr float DEATH_MIN_TIME_SCALE = 0.3f;
    // s an attacker is remembered after its last hit
    static constexpr float ATTACKER_MEMORY = 3.0f;
    // s within which a second next-target request takes the next marker, not the best
    static constexpr float TARGET_CYCLE_WINDOW = 1.0f;
    // The share of the top speed above which the view blurs with speed.
    static constexpr float SPEED_BLUR_START = 0.5f;
    // s over which a resumed player's controls reach the plane again
    static constexpr float CONTROL_RETURN_TIME = 1.0f;
    // s after the current target was last hit before another hit object may take its place
    static constexpr float TARGET_HIT_HOLD = 2.0f;
    // A dead ground target is kept while the ace button is held until the plane levels out:
    // the cosine of its pitch above this, or above the second one higher than the height (m).
    static constexpr float LEVEL_PITCH_COSINE = 0.979f;
    static constexpr float HIGH_LEVEL_PITCH_COSINE = 0.7f;
    static constexpr float HIGH_LEVEL_HEIGHT = 80.0f;
    // m above where a plane without a respawn point fell that it comes back
    static constexpr float RESPAWN_HEIGHT = 300.0f;

    // Makes the player's scripted fake flak, which follows its controlled object, its HUD
    // markers, its camera, depth-of-field, screen-dirt and rumble managers and its cloud indicator.
    CPlayer(IObjectAccess* pObjects, int32_t iIndex, int32_t iViewport, bool bAdded);
    // Deletes what it made.
    ~CPlayer() override;

    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;

    int32_t GetIndex() const { return m_iIndex; }
    IObjectAccess* GetObjectAccess() const { return m_pObjects; }
    // The HUD moves to the viewport with the player.
    void SetViewportIndex(int32_t iViewport);
    int32_t GetViewportIndex() const { return m_iViewport; }
    void SetActive(bool bActive) { m_bActive = bActive; }
    bool IsActive() const { return m_bActive; }
    // Suspended or resumed: the score counter's clock stands still, and pausing leaves ace mode.
    // A plane the player steers takes no input while suspended (control factor 0); a resume
    // blends the factor back to 1 over CONTROL_RETURN_TIME.
    void SetPaused(bool bPaused);
    bool IsPaused() const { return m_bPaused; }
    // The frozen look of a suspended game: the screen's "Pause" look blends in (or out).
    void SetPauseEffect(bool bOn);
    bool GetPauseEffect() const { return m_bPauseEffect; }
    // Also switches the HUD's targeting indicator.
    void SetTargetingIndicatorActive(bool bActive);
    bool IsTargetingIndicatorActive() const { return m_bTargetingIndicator; }

    // The plane, or the paratrooper the player has been switched to; null when neither.
    CInteractiveObject* GetControlledObject() const;

    // The player takes the plane: the camera manager follows it and its controllers give the
    // player the controls, the player hears its events and the plane is mortal; a plane the
    // player leaves goes back to its AI pilot. The plane already controlled changes nothing.
    // Null: none.
    void SetPlane(CBasePlane* pPlane);
    // The player lets go of its plane's events and controls (the plane-change event tells it).
    void DetachFromPlane();
    CBasePlane* GetPlane() const override { return m_pPlane; }
    // The player takes control of the paratrooper (leaving its plane to the AI pilot, and
    // releasing another paratrooper it had; the one it has already stays).
    void SetParatrooper(CParatrooper* pParatrooper);
    // The player lets go of its paratrooper, which is dismissed: the paratrooper let go, null
    // when the player had none.
    CParatrooper* ReleaseParatrooper();
    CParatrooper* GetParatrooper() const { return m_pParatrooper; }
    // With a plane: its cockpit inputs reset and its control factor 1 at once, then its
    // controllers switched to the AI pilot (set) or to the player (clear). Nothing without a
    // plane.
    void SwitchAIControl(bool bAI);
    // Made with the player and deleted with it.
    CPlayerVNCameraManager* GetCameraManager() const override { return m_pCameraManager; }
    // The depth of field is the screen look's (made and deleted with it).
    CDOFManager* GetDOFManager() const { return m_pDOFManager; }
    CPostprocessManager* GetPostprocessManager() const { return m_pPostprocess; }
    // The screen look finds its components again on the player's view: the scene calls it
    // when the screen's layout changes.
    void RefreshPostprocessEffects();
    // The screen look: the transitions in real time and the components of the player's view.
    // Part of Update; a frozen mission calls it itself.
    void UpdateScreenLook(float fDt);
    CDirtManager* GetDirtManager() const { return m_pDirtManager; }
    CRumbleManager* GetRumbleManager() const override { return m_pRumbleManager; }
    CCloudParticleIndicator* GetCloudIndicator() const { return m_pCloudIndicator; }

    // The player's kill effect (the scene's; not owned): the player listens to its started and
    // finished events, and lets a previous one go first. Null: none.
    void SetKillEffect(CKillEffect* pKillEffect);
    CKillEffect* GetKillEffect() const { return m_pKillEffect; }
    // The kill effect's started event, with the victim: the kill it is about to show is the
    // player's from now on (an object of another side; statistics, kill event and counters),
    // judged with the plane's up axis of this moment. An enemy plane taken in flight is the
    // effect's own kill: it does not bring the next effect closer.
    void OnKillEffectStarted(CInteractiveObject* pVictim);
    // The kill effect's finished event, with the victim: a victim destroyed without an effect
    // played (the kill camera off) counts as the player's kill then.
    void OnKillEffectFinished(CInteractiveObject* pVictim);

    // A skip press in play: taken (true) by a respawn waiting once min_time_to_skip_respawn has
    // passed since the death, which the next update then performs; otherwise by a kill camera
    // that is playing, which it stops.
    virtual bool HandleSkipRequest();
    // The camera-view key: with a living plane the profile's camera view advances (far, close,
    // nose; from the far view straight to the nose while landing, landed or taking off) and
    // the plane cameras show it.
    void CycleCameraView() override;
    int32_t GetCameraViewCycles() const { return m_iCameraViewCycles; }
    // The plane's AI pilot takes the plane (true, to turn it back into the mission area) or
    // gives it back: taking it ends ace mode.
    void OnAIPilotSwitch(bool bTaken);

    // The retarded-mode byte scripts set (the flight model reads it).
    void SetRetardedMode(bool bOn) { m_bRetardedMode = bOn; }
    bool IsRetardedMode() const { return m_bRetardedMode; }

    // dt in s, nothing while inactive: the achievements and counters, attacker memory, ace
    // mode, the cameras (on the game's time), the screen look, the death slow motion, the rumble,
    // screen dirt and clouds, the statistics' times, the fading of a hit's look, the fake flak,
    // the target's validity and the respawn state machine, in that order.
    void Update(float fDt);

    // --- Plane events (bound by SetPlane) ---------------------------------------------------
    void OnDestroyed(CInteractiveObject* pPlane);
    void OnHitSomething(const CInteractiveObject::SIOHitInfo* pHit);
    void OnKill(const CInteractiveObject::SIOHitInfo* pKill);
    // Another plane destroyed by colliding with the player's: the collision-kill event.
    void OnCollisionKill(CInteractiveObject* pObject);
    void OnHitBy(CInteractiveObject* pAttacker);
    // The plane was killed: the killed-by event.
    void OnKilledBy(CInteractiveObject* pKiller);
    void OnShotFired(IWeapon* pWeapon);
    void OnNextTargetRequest(CBasePlane* pPlane);
    void OnAttackerTargetRequest(CBasePlane* pPlane);
    void OnPlaneState(const SPlaneState& state);
    // The plane's health ratio: below 1 the "PlayerHit" look, the ratio its weight, while the
    // player plays with a living, mortal plane.
    void OnHealthRatio(float fRatio);
    void OnAceButton(const CObjectWithCockpit::SCockpitState& state);

    // The cockpit's order state: an order other than ECO_NONE goes out on the order event (the
    // master AI's wingman orders) and becomes the last order.
    void OnOrderGiven(const CObjectWithCockpit::SCockpitState& state);
    // The profile's device kind or steering scheme changed while the player exists.
    void OnControllerTypeChanged(const CControllerManager::EManualControllerType& eType);
    void OnControllerModeChanged(const CControllerManager::EManualControllerMode& eMode);
    // The profile's device kind and steering scheme to the plane and the ace-mode controllers;
    // a change after the first (not initial) is marked in the statistics.
    void ApplyControllerSettings(bool bInitial);
    int32_t GetLastOrder() const { return m_iLastOrder; }
    TFunctorArrayOneArg<int32_t>& GetOrderEvent() { return m_OrderEvent; }

    // --- Target -----------------------------------------------------------------------------
    // The object (null: none) becomes the player's target: highlighted, taken by ace mode and
    // kept with its flags; the player's own plane is refused.
    void SetTarget(CInteractiveObject* pTarget);
    CInteractiveObject* GetTarget() const { return m_pTarget; }
    CInteractiveObject* GetAttacker() const { return m_pAttacker; }

    // --- Respawn and match ------------------------------------------------------------------
    EPlayerState GetRespawnState() const { return m_eRespawnState; }
    // In the match again (playing) or out of it.
    void SetInGame(bool bInGame) { m_eRespawnState = bInGame ? EPLS_PLAYING : EPLS_OUT; }
    bool IsInGame() const { return m_eRespawnState != EPLS_OUT; }
    int32_t GetRespawnCount() const { return m_iRespawnCount; }
    float GetDeadTime() const { return m_fDeadTime; }       // real s since the death
    float GetCrashedTime() const { return m_fCrashedTime; } // real s crashed since the death
    bool IsDeathEffectRunning() const { return m_bDeathEffectRunning; }
    const CPlayerTimeScale& GetTimeScale() const { return m_TimeScale; }

    // --- Counters and statistics ------------------------------------------------------------
    CPlayerScoreCounter& GetScoreCounter() { return m_ScoreCounter; }
    CPlayerKillCounter& GetKillCounter() { return m_KillCounter; }
    // The player's statistics (the profile manager's); null without it.
    CStatistics* GetStatistics() const;
    // "player N statistics: 41 s, 312 rounds fired, 9 hits, 0 kills, 0 deaths, score 120,
    // accuracy 0.03", as the run log says it at the mission's end.
    std::string DescribeStatistics() const;
    CAceModeHelper* GetAceModeHelper() const { return m_pAceMode; }
    // The ace-mode flag and the crosshair follow it.
    void SetCrosshairActive(bool bActive);
    CPlayerFakeFragWeapon* GetFakeFragWeapon() const { return m_pFakeFragWeapon; }
    // The player's HUD markers (never null; the HUD's).
    CMarkers* GetMarkers() const { return m_pMarkers; }
    // The player's HUD and its manager, made with the player (never null).
    CPlayerHud* GetHud() const { return m_pHud; }
    CPlayerHudManager* GetHudManager() const { return m_pHudManager; }
    // The HUD step: the HUD manager, the HUD, then the target highlighter, each with dt (s).
    // It runs in the player's view step, while that view is the one being drawn.
    void UpdateHud(float fDt);
    // The step of the player's view just before it is drawn (the viewport being drawn), once a
    // frame: the HUD step with the frame time of the global game data, then the render loop of
    // the view's render context takes the speed blur (GetSpeedBlurAmount). Nothing while the
    // player is inactive; no blur without a plane, or when the view's context is missing or
    // not drawn through the game's loop. The first blur above 0 is a run-log line.
    void UpdateViewport(int32_t iViewport);
    // How much the plane's speed blurs the view: 0 while suspended or away from the player's
    // own views (the ace view is one); else 0 up to half the plane's top speed, rising to 1 at
    // the top speed. A plane without a top speed does not blur.
    float GetSpeedBlurAmount() const;
    int32_t GetUpdateCount() const { return m_iUpdates; }
    // The controller stops shaking at once: the rumble envelopes go and the player's pads are
    // set to no vibration.
    void StopVibration();
    // As play is left or the mission fails: the player's rumble stops (StopVibration).
    void DeleteRumbleEffects()
    {
        ++m_iRumbleClears;
        StopVibration();
    }
    int32_t GetRumbleClears() const { return m_iRumbleClears; }

    // The records of the player's events (the pointers are not owned). The kill and
    // plane-change records are those the achievements hear (CPlayerEvents): a kill {player
    // index, the player's plane, the victim, the bullet (null when the kill came from no
    // bullet)}; a plane change {the new plane, the plane controlled before (null when none)}.
    using SKillInfo = SPlayerKillInfo;
    using SPlaneChangeInfo = SPlayerPlaneChangeInfo;
    // The player's plane was killed, by the killer (null when unknown).
    struct SKilledByInfo
    {
        int32_t m_iPlayer = 0;
        CBasePlane* m_pPlane = nullptr;
        CInteractiveObject* m_pKiller = nullptr;
    };
    // The player's plane came to rest crashed.
    struct SCrashInfo
    {
        int32_t m_iPlayer = 0;
        CBasePlane* m_pPlane = nullptr;
    };
    // Fired when the plane the player flies is killed.
    TFunctorSingleOneArg<const SKilledByInfo&>& GetKilledByEvent() { return m_KilledByEvent; }
    // Fired when the plane's state becomes crashed.
    TFunctorSingleOneArg<const SCrashInfo&>& GetCrashEvent() { return m_CrashEvent; }
    TFunctorSingleOneArg<int>& GetPlaneCrashedEvent() { return m_PlaneCrashedEvent; }
    TFunctorSingleOneArg<int>& GetSuspendEffectsEvent() { return m_SuspendEffectsEvent; }
    TFunctorSingleOneArg<int>& GetResumeEvent() { return m_ResumeEvent; }
    TFunctorSingleOneArg<int>& GetSuspendEvent() { return m_SuspendEvent; }
    // A hit the player scored with its plane's weapons: the player index and the plane's hit
    // (the object hit and the bullet; valid while the event is told).
    struct SHitInfo
    {
        int32_t m_iPlayer = 0;
        const CInteractiveObject::SIOHitInfo* m_pHit = nullptr;
    };
    // Fired for every hit of a bullet of the player's weapons (as the hit counters count it).
    TFunctorArrayOneArg<const SHitInfo&>& GetHitEvent() { return m_HitEvent; }
    // Gone with the player: what keeps a plain pointer to it (the mission's goals) watches it.
    const CLifeMark& GetLifeMark() const { return m_LifeMark; }
    // The player's achievements for this mission. StartTrophies starts them once with this
    // player (a run-log line says how many are tracked); StopTrophies stops them.
    // Null for a player whose profile's storage does not allow achievements.
    CTrophyManager* GetTrophyManager() { return m_pTrophyManager.get(); }
    void StartTrophies();
    void StopTrophies()
    {
        if (m_pTrophyManager)
            m_pTrophyManager->Stop();
    }
    // What the player's HUD highlights as the player's target (none until the player's
    // targeting chooses one).
    CAutoTargetHighlighter& GetAutoTargetHighlighter() { return m_TargetHighlighter; }
    const CAutoTargetHighlighter& GetAutoTargetHighlighter() const { return m_TargetHighlighter; }

private:
    IObjectAccess* m_pObjects; // the scene's view; not owned
    CKillEffect* m_pKillEffect = nullptr; // the scene's; not owned
    int32_t m_iIndex;
    int32_t m_iViewport;
    bool m_bActive = false;
    bool m_bPaused = false;
    bool m_bPauseEffect = false;
    bool m_bSpeedBlurShown = false; // the run log told the view's first speed blur
    bool m_bTargetingIndicator = false;
    bool m_bRetardedMode = true; // the terrain assist, on until a script turns it off
    CPlayerFakeFragWeapon* m_pFakeFragWeapon = nullptr; // owned
    CPlayerHud* m_pHud = nullptr;                       // owned
    CPlayerHudManager* m_pHudManager = nullptr;         // owned
    CMarkers* m_pMarkers = nullptr;                     // the HUD's
    CBasePlane* m_pPlane = nullptr;                     // not owned
    CParatrooper* m_pParatrooper = nullptr;             // not owned
    CPlayerVNCameraManager* m_pCameraManager = nullptr; // owned
    CDOFManager* m_pDOFManager = nullptr;               // the screen look's
    CDirtManager* m_pDirtManager = nullptr;             // owned: the screen dirt of its view
    CPostprocessManager* m_pPostprocess = nullptr;      // owned: the screen look of its view
    bool m_bHitLook = false; // the "PlayerHit" look was asked for and fades back at the next update
    CRumbleManager* m_pRumbleManager = nullptr;         // owned
    CCloudParticleIndicator* m_pCloudIndicator = nullptr; // owned
    int32_t m_iCameraViewCycles = 0;
    int32_t m_iUpdates = 0;
    int32_t m_iRumbleClears = 0;
    TFunctorSingleOneArg<int> m_PlaneCrashedEvent;
    TFunctorSingleOneArg<int> m_SuspendEffectsEvent;
    TFunctorSingleOneArg<int> m_ResumeEvent;
    TFunctorSingleOneArg<int> m_SuspendEvent;
    TFunctorSingleOneArg<const SKilledByInfo&> m_KilledByEvent;
    TFunctorSingleOneArg<const SCrashInfo&> m_CrashEvent;
    TFunctorArrayOneArg<int32_t> m_OrderEvent{5};
    int32_t m_iLastOrder = ICockpit::ECO_NONE;
    SProfile* m_pObservedProfile = nullptr; // the profile whose notifiers the player hears
    std::unique_ptr<CTrophyManager> m_pTrophyManager;
    CAutoTargetHighlighter m_TargetHighlighter{m_pObjects};

    // The victim or hit object as the counters and statistics read it.
    SScoredObject DescribeObject(const CInteractiveObject* pObject, const IBullet* pBullet) const;
    void CountKill(CInteractiveObject* pVictim, IBullet* pBullet);
    // A kill that counts toward the kill effect: an enemy plane flying, or brought down from
    // flight.
    bool CountsTowardKillEffect(const CInteractiveObject* pVictim) const;
    // Whether the object is on the side of the player's plane (or paratrooper).
    bool IsOnPlayerSide(const CInteractiveObject* pObject) const;
    void UpdateTargetValidity();
    // The cosine of the angle between the plane's heading and the way to the object (0 without
    // either).
    float CosineToward(const CInteractiveObject* pObject) const;
    // The first shot of a burst: the best target straight ahead replaces a current one off the
    // nose (the AutoTargetSelect angles).
    void SwitchTargetOnFiring();
    void UpdateRespawn(float fRealDt);
    void UpdateDeathEffect(float fRealDt);
    // The death slow motion lets the time scale go (back to 1, or to ace mode's slow motion).
    void EndDeathEffect();
    // A hit's look goes at once (a death, a kill effect or a respawn takes the screen).
    void ClearHitLook();
    // Brings the destroyed plane back at its respawn point.
    void RespawnPlane();
    void BindPlaneEvents(CBasePlane* pPlane, bool bBind);
    // bTell: the plane-change event says the player has no plane now.
    void LeavePlane(bool bTell);

    CPlayerKillCounter m_KillCounter;
    CPlayerScoreCounter m_ScoreCounter;
    // The death slow motion's and ace mode's share of the game's time scale; outlives the ace
    // mode it is lent to.
    CPlayerTimeScale m_TimeScale;
    CAceModeHelper* m_pAceMode = nullptr; // owned
    bool m_bAceButton = false;
    int32_t m_iRespawnCount = 0;
    float m_fDeadTime = 0.0f;    // real s
    float m_fCrashedTime = 0.0f; // real s
    float m_fCameraWait = 0.0f;  // real s a respawned plane has waited for the camera's switch
    bool m_bDeathEffectRunning = false;
    bool m_bDeathEffectHolding = false;
    float m_fDeathEffectElapsed = 0.0f; // real s on the ramp
    bool m_bSplashPending = false;
    const IBullet* m_pLastCountedBullet = nullptr; // compared only, never followed
    int32_t m_iKillEffectWeaponType = -1;          // the kind of weapon whose shot started the kill effect
    OrvexVector3f m_vKillEffectUp{0.0f, 0.0f, 1.0f}; // the plane's up axis when the kill effect started
    CInteractiveObject::SIOHitInfo m_KillEffectKill{nullptr, nullptr}; // the kill effect's victim, no bullet
    CInteractiveObject* m_pTarget = nullptr;       // not owned
    uint32_t m_uTargetFlags = 0;
    EPlayerState m_eRespawnState = EPLS_PLAYING;
    float m_fTimeSinceTargetSwitch = 100.0f; // s
    float m_fTimeSinceTargetHit = 100.0f;    // s
    bool m_bSkipRequested = false;
    CInteractiveObject* m_pAttacker = nullptr; // not owned
    float m_fAttackerAge = 0.0f;               // s
    bool m_bFireButtonLastFrame = false;
    bool m_bPlaneEventsBound = false;
    IMissionSoundManager* m_pAmmoSound = nullptr; // hears the plane's ammunition changes; not owned
    TFunctorArrayOneArg<const SHitInfo&> m_HitEvent{5};
    CLifeMark m_LifeMark;
};

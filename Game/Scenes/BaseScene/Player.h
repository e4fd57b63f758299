// A local player of a mission: the index, the viewport it is shown in, the object it controls
// and the events it raises to its scene (its plane crashed, its effects are to be suspended,
// it asks to be suspended or resumed; each carries the player index). It owns its camera
// manager, depth-of-field manager, rumble manager and cloud indicator, and knows the plane or
// paratrooper it controls. Its HUD and flight come with the player's own work (its statistics
// are the profile's); until then a player keeps the flags and counters its scene sets, so that
// the scene's rules can be followed. Main thread.
#pragma once

#include "Game/Hud/AutoTargetHighlighter.h"
#include "Game/Objects/Planes/PlanePlayer.h"
#include "Game/VNManagers/TrophyManager/TrophyManager.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>

class CBasePlane;
class CCloudParticleIndicator;
class CDOFManager;
class CInteractiveObject;
class CKillEffect;
class CMarkers;
class CParatrooper;
class CPlayerFakeFragWeapon;
class CPlayerVNCameraManager;
class CRumbleManager;
class IObjectAccess;

class CPlayer : public IPlanePlayer
{
public:
    // Makes the player's scripted fake flak, which follows its controlled object, its HUD
    // markers, its camera, depth-of-field and rumble managers and its cloud indicator.
    CPlayer(IObjectAccess* pObjects, int32_t iIndex, int32_t iViewport, bool bAdded);
    // Deletes what it made.
    ~CPlayer() override;

    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;

    int32_t GetIndex() const { return m_iIndex; }
    IObjectAccess* GetObjectAccess() const { return m_pObjects; }
    void SetViewportIndex(int32_t iViewport) { m_iViewport = iViewport; }
    int32_t GetViewportIndex() const { return m_iViewport; }
    void SetActive(bool bActive) { m_bActive = bActive; }
    bool IsActive() const { return m_bActive; }
    void SetPaused(bool bPaused) { m_bPaused = bPaused; }
    bool IsPaused() const { return m_bPaused; }
    // The frozen look of a suspended game.
    void SetPauseEffect(bool bOn) { m_bPauseEffect = bOn; }
    bool GetPauseEffect() const { return m_bPauseEffect; }
    void SetTargetingIndicatorActive(bool bActive) { m_bTargetingIndicator = bActive; }
    bool IsTargetingIndicatorActive() const { return m_bTargetingIndicator; }

    // The plane, or the paratrooper the player has been switched to; null when neither.
    CInteractiveObject* GetControlledObject() const;

    // The player takes the plane: the camera manager follows it and its controllers give the
    // player the controls; a plane the player leaves goes back to its AI pilot. Null: none.
    void SetPlane(CBasePlane* pPlane);
    CBasePlane* GetPlane() const { return m_pPlane; }
    // The player takes control of the paratrooper (leaving its plane to the AI pilot).
    void SetParatrooper(CParatrooper* pParatrooper);
    CParatrooper* GetParatrooper() const { return m_pParatrooper; }
    // With a plane: its cockpit inputs reset, then its controllers switched to the AI pilot
    // (set) or to the player (clear). Nothing without a plane.
    void SwitchAIControl(bool bAI);
    // Made with the player and deleted with it.
    CPlayerVNCameraManager* GetCameraManager() const override { return m_pCameraManager; }
    CDOFManager* GetDOFManager() const { return m_pDOFManager; }
    CRumbleManager* GetRumbleManager() const override { return m_pRumbleManager; }
    CCloudParticleIndicator* GetCloudIndicator() const { return m_pCloudIndicator; }

    // The player's kill effect (the scene's; not owned): the player listens to its finished
    // event, and lets a previous one go first. Null: none.
    void SetKillEffect(CKillEffect* pKillEffect);
    CKillEffect* GetKillEffect() const { return m_pKillEffect; }
    // The kill effect's finished event, with the victim. What a shown kill counts for comes
    // with the player's flight; until then nothing.
    void OnKillEffectFinished(CInteractiveObject* /*pVictim*/) {}

    // A skip press in play: whether the player took it (a kill-camera or a respawn waiting).
    // Nothing of the kind runs yet, so the press is never taken.
    virtual bool HandleSkipRequest() { return false; }
    void CycleCameraView() { ++m_iCameraViewCycles; }
    int32_t GetCameraViewCycles() const { return m_iCameraViewCycles; }

    // The retarded-mode byte scripts set (the flight model reads it).
    void SetRetardedMode(bool bOn) { m_bRetardedMode = bOn; }
    bool IsRetardedMode() const { return m_bRetardedMode; }

    // dt in s; updates the fake flak and the markers.
    void Update(float fDt);
    CPlayerFakeFragWeapon* GetFakeFragWeapon() const { return m_pFakeFragWeapon; }
    // The player's HUD markers (never null).
    CMarkers* GetMarkers() const { return m_pMarkers; }
    int32_t GetUpdateCount() const { return m_iUpdates; }
    void DeleteRumbleEffects() { ++m_iRumbleClears; }
    // The controller stops shaking at once: the rumble envelopes go and the player's pads are
    // set to no vibration.
    void StopVibration();
    int32_t GetRumbleClears() const { return m_iRumbleClears; }

    TFunctorSingleOneArg<int>& GetPlaneCrashedEvent() { return m_PlaneCrashedEvent; }
    TFunctorSingleOneArg<int>& GetSuspendEffectsEvent() { return m_SuspendEffectsEvent; }
    TFunctorSingleOneArg<int>& GetResumeEvent() { return m_ResumeEvent; }
    TFunctorSingleOneArg<int>& GetSuspendEvent() { return m_SuspendEvent; }
    // The player's achievements for this mission.
    CTrophyManager* GetTrophyManager() { return &m_TrophyManager; }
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
    bool m_bTargetingIndicator = false;
    bool m_bRetardedMode = false;
    CPlayerFakeFragWeapon* m_pFakeFragWeapon = nullptr; // owned
    CMarkers* m_pMarkers = nullptr;                     // owned
    CBasePlane* m_pPlane = nullptr;                     // not owned
    CParatrooper* m_pParatrooper = nullptr;             // not owned
    CPlayerVNCameraManager* m_pCameraManager = nullptr; // owned
    CDOFManager* m_pDOFManager = nullptr;               // owned
    CRumbleManager* m_pRumbleManager = nullptr;         // owned
    CCloudParticleIndicator* m_pCloudIndicator = nullptr; // owned
    int32_t m_iCameraViewCycles = 0;
    int32_t m_iUpdates = 0;
    int32_t m_iRumbleClears = 0;
    TFunctorSingleOneArg<int> m_PlaneCrashedEvent;
    TFunctorSingleOneArg<int> m_SuspendEffectsEvent;
    TFunctorSingleOneArg<int> m_ResumeEvent;
    TFunctorSingleOneArg<int> m_SuspendEvent;
    CTrophyManager m_TrophyManager{m_iIndex, CTrophyManager::GetSessionGameType(), 0};
    CAutoTargetHighlighter m_TargetHighlighter;
};

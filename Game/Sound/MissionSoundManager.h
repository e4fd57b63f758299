// The mission's sound: voice channels, objective and hit reactions, and the dialogue manager
// that plays the mission's lines. The sounds come with the mission sound; until then they
// play nothing, and the hits the mission's objects report are only counted. The sound
// system's one-time start-up (the mission event project, its reverb, its three banks and the
// menu and music event groups, loaded through the engine's sound manager when the game data is
// loaded) and its shutdown at the application's end are here already, and so is the summary
// of the planes' loops the mission's end logs.
#pragma once

#include "Game/Objects/InteractiveObject.h"
#include "OrvexEngine/Interface/Useful/ObjectColection.h"

#include <cstdint>
#include <string>

class CBasePlane;
class CCommonHud;
class CSoundManager;
class IObjectAccess;

class IMissionSoundManager
{
public:
    virtual ~IMissionSoundManager() = default;
    virtual void SetObjectAccess(IObjectAccess* pObjects) = 0;
    virtual void InitMissionSounds() = 0;
    virtual void UpdateVoiceChannels(float fDt) = 0;
    virtual void PlayObjectiveSound(int32_t iStatus) = 0;
    virtual void PlayRandomVoiceLine(int32_t iLine) = 0;
    // A plane's hit event: a bullet hit the plane.
    virtual void OnPlaneHit(const CInteractiveObject::SIOHitInfo& hit) = 0;
    // The hit event of a ship, a ground vehicle or a building.
    virtual void OnObjectHit(const CInteractiveObject::SIOHitInfo& hit) = 0;

    // What the mission's states do with the game's sound (the mission scene's state handler
    // and its profile reset call them):
    // the voice channels' state under the pause menu (the channels keep playing: no effect);
    virtual void SetVoiceChannelsState(int32_t iState) = 0;
    // the hit and chatter remarks blocked (true) or let through again;
    virtual void MuteRandomVoices(bool bMuted) = 0;
    // the game's sound-effect categories and the voices muted or unmuted (the cut-scene and
    // environment sounds paused instead);
    virtual void SetGameSoundsMuted(bool bMuted) = 0;
    // the same categories and the cut-scene sounds paused or resumed;
    virtual void SetGameSoundsPaused(bool bPaused) = 0;
    // the planes' own sounds told to stop (true, a cut-scene begins) or go on, through the
    // event below;
    virtual void StopPlaneSounds(bool bStop) = 0;
    // the mission's sounds let go: every sounding event stopped, the categories unmuted and
    // unpaused.
    virtual void ReleaseMissionSounds() = 0;

    // Fired with true when a cinematic starts (a player's plane sound stops its guns); null
    // for a manager without one.
    virtual TFunctorArrayOneArg<bool>* GetCinematicEvent() { return nullptr; }
    // One line on the loops the mission's planes are playing; empty for a manager without it.
    virtual std::string DescribePlaneLoops() { return std::string(); }
    // One line on the hits the manager heard; empty for a manager without it.
    virtual std::string DescribeHitsHeard() { return std::string(); }
};

class CMissionSoundManager_XPW : public IMissionSoundManager
{
public:
    static constexpr const char* PROJECT_FILE = "Sound/MissionSounds/PC/Vorenna.fev";
    static constexpr const char* REVERB_PRESET = "reverb1";

    // The first call that finds the engine's sound manager loads the project, sets the reverb
    // and loads the banks; every later call does nothing. Without a sound manager nothing is
    // loaded (and a later call tries again).
    static void InitSoundSystem();
    // Whether the sound system has been set up.
    static bool IsSoundSystemInitialised();
    // At the application's end, once the sound system has been set up: the music stopped at
    // once, the music and menu event groups freed, the project and the banks unloaded. The
    // set-up stays marked done (nothing loads the project again). Without a sound manager
    // nothing happens.
    static void ShutdownSoundSystem();

    void SetObjectAccess(IObjectAccess* pObjects) override { m_pObjects = pObjects; }
    void InitMissionSounds() override {}
    void UpdateVoiceChannels(float /*fDt*/) override {}
    void PlayObjectiveSound(int32_t /*iStatus*/) override {}
    void PlayRandomVoiceLine(int32_t /*iLine*/) override {}
    // Each hit is counted; the voice reactions come with the voice channels.
    void OnPlaneHit(const CInteractiveObject::SIOHitInfo& hit) override;
    void OnObjectHit(const CInteractiveObject::SIOHitInfo& hit) override;
    void SetVoiceChannelsState(int32_t /*iState*/) override {}
    void MuteRandomVoices(bool bMuted) override { m_bRandomVoicesMuted = bMuted; }
    void SetGameSoundsMuted(bool bMuted) override;
    void SetGameSoundsPaused(bool bPaused) override;
    void StopPlaneSounds(bool bStop) override { m_CinematicEvent.Fire(bStop); }
    void ReleaseMissionSounds() override;
    bool AreRandomVoicesMuted() const { return m_bRandomVoicesMuted; }
    IObjectAccess* GetObjectAccess() const { return m_pObjects; }
    TFunctorArrayOneArg<bool>* GetCinematicEvent() override { return &m_CinematicEvent; }
    // The line for the mission's planes (its object access) and the engine's sound manager.
    std::string DescribePlaneLoops() override;
    // "sound: N plane hits and N object hits heard".
    std::string DescribeHitsHeard() override;
    int32_t GetPlaneHitsHeard() const { return m_iPlaneHitsHeard; }
    int32_t GetObjectHitsHeard() const { return m_iObjectHitsHeard; }
    // "sound: N plane engine loops (<event> x n, ...), M machine-gun loops (<event> x m, ...)":
    // per event name that a plane's model holds a loop of, the events of that name the sound
    // manager has sounding, names in the planes' order; a name with none sounding is left out,
    // and so are the brackets when no name is left. Without planes or a sound manager every
    // count is 0.
    static std::string SummarisePlaneLoops(const CObjectColection<CBasePlane>* pPlanes, const CSoundManager* pSound);

private:
    IObjectAccess* m_pObjects = nullptr;
    TFunctorArrayOneArg<bool> m_CinematicEvent{5};
    bool m_bRandomVoicesMuted = false; // the hit and chatter remarks are blocked
    int32_t m_iPlaneHitsHeard = 0;
    int32_t m_iObjectHitsHeard = 0;
};

class CVNDialogManager
{
public:
    CVNDialogManager() = default;
    virtual ~CVNDialogManager() = default;
    void SetHud(CCommonHud* pHud) { m_pHud = pHud; }
    void SetMissionSoundManager(IMissionSoundManager* pSound) { m_pSound = pSound; }
    void Update(float /*fDt*/) {}
    CCommonHud* GetHud() const { return m_pHud; }
    IMissionSoundManager* GetMissionSoundManager() const { return m_pSound; }

    // A suspended player holds the dialogue in a one-player game.
    void SetSuspended(bool bSuspended) { m_bSuspended = bSuspended; }
    bool IsSuspended() const { return m_bSuspended; }
    // One pause more (true) or one less (false), never below none.
    void SetPaused(bool bPaused)
    {
        if (bPaused)
            ++m_iPauseCount;
        else if (m_iPauseCount > 0)
            --m_iPauseCount;
    }
    int32_t GetPauseCount() const { return m_iPauseCount; }
    // No voice is played while a cut-scene is skipped.
    void SetVoiceSuppressed(bool bSuppressed) { m_bVoiceSuppressed = bSuppressed; }
    bool IsVoiceSuppressed() const { return m_bVoiceSuppressed; }
    // The lines waiting to be played; none are queued until the dialogue comes.
    int32_t GetQueuedCount() const { return 0; }

private:
    CCommonHud* m_pHud = nullptr;             // not owned
    IMissionSoundManager* m_pSound = nullptr; // not owned
    bool m_bSuspended = false;
    int32_t m_iPauseCount = 0;
    bool m_bVoiceSuppressed = false;
};

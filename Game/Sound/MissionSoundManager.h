// The mission's sound: music, the radio voice lines of the story, the wingman orders and the
// combat remarks (five voice channels), the script's sound events, the categories the mission
// mutes and pauses, and the objective and secondary-weapon sounds. One manager per mission
// scene; it joins the script interface's sound list, so every SND_ script function reaches it.
// The sound system's one-time start-up (the mission event project, its reverb, its three banks
// and the menu and music event groups) and its shutdown at the application's end are here too.
// Main thread only.
#pragma once

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/VNLuaInterface/Listeners/SoundLuaListener.h"
#include "OrvexEngine/Interface/Useful/ObjectColection.h"

#include <cstdint>
#include <memory>
#include <string>

class CBasePlane;
class CSoundManager;
class CVoiceSound;
class CVoiceSoundPathResolver;
class IObjectAccess;
class ISoundObject;

class IMissionSoundManager : public ISoundLuaListener
{
public:
    ~IMissionSoundManager() override = default;
    // Music from the terrain, the scene's category compressors.
    virtual void InitMissionSounds() = 0;
    // The mission's sounds let go: the voice channels and script sounds deleted, the mission's
    // event groups freed, the categories unmuted and unpaused.
    virtual void ReleaseMissionSounds() = 0;
    // Once a frame: the voice channels and the battle chatter.
    virtual void Update(float fDt) = 0;
    // The master AI's wingman-order sound event: the order and the wingman's reply.
    virtual void PlayWingmanOrder(int32_t iOrder) = 0;
    virtual void SetMusicVolume(float fVolume) = 0;
    virtual void SetVoicesVolume(float fVolume) = 0;
    virtual void SetSoundEffectsVolume(float fVolume) = 0;
    // The game's sound-effect categories and the voices muted or unmuted (the cut-scene and
    // environment sounds paused instead).
    virtual void SetGameSoundsMuted(bool bMuted) = 0;
    // The same categories and the cut-scene sounds paused or resumed.
    virtual void SetGameSoundsPaused(bool bPaused) = 0;
    // The remark channels rest; the planes' sounds are told to stop (true, a cut-scene begins)
    // or go on, through the planes' sounds event.
    virtual void StopPlaneSounds(bool bStop) = 0;
    // A plane's hit event: a hit remark.
    virtual void OnPlaneHit(const CInteractiveObject::SIOHitInfo& hit) = 0;
    // An object destroyed by a bullet: a kill remark.
    virtual void OnObjectDestroyed(const CInteractiveObject::SIOHitInfo& hit) = 0;
    // 0 new objective, 1 objective complete; other values play nothing.
    virtual void PlayObjectiveSound(int32_t iStatus) = 0;
    // A secondary weapon released (change below 0) or reloaded (above 0).
    virtual void PlaySecondaryWeaponSound(IWeapon::SWeaponAmmoChangeDesc* pChange) = 0;
    // Fired with true when a story line ends.
    virtual TFunctorSingleOneArg<bool>* GetStoryVoiceFinishedEvent() = 0;
    // Fired with true when a cinematic starts (the planes' sounds stop) and false after it.
    virtual TFunctorArrayOneArg<bool>* GetPlaneSoundsEvent() = 0;

    // What the mission scene adds: its object access, the hits of the objects that are not
    // planes (counted; an enemy plane's hit on one of the player's side is remarked on), a
    // plane's kill event (a kill remark when a bullet destroyed an object that is not a plane),
    // and the lines the mission's end logs (empty for a manager without them).
    virtual void SetObjectAccess(IObjectAccess* pObjects) = 0;
    virtual void OnObjectHit(const CInteractiveObject::SIOHitInfo& hit) = 0;
    void OnKilledSomething(const CInteractiveObject::SIOHitInfo* pHit)
    {
        if (pHit && pHit->pTarget && pHit->pTarget->GetDesc().m_eObjectType != EOT_PLANE)
            OnObjectDestroyed(*pHit);
    }
    virtual std::string DescribePlaneLoops() { return std::string(); }
    virtual std::string DescribeHitsHeard() { return std::string(); }
    virtual std::string DescribeMissionSound() { return std::string(); }
};

class CMissionSoundManager_XPW : public IMissionSoundManager
{
public:
    static constexpr const char* PROJECT_FILE = "Sound/MissionSounds/PC/Vorenna.fev";
    static constexpr const char* REVERB_PRESET = "reverb1";
    static constexpr int32_t LUA_SOUNDS = 128;
    static constexpr int32_t KIND_NONE = 20;
    // s the remark channels rest after a line
    static constexpr float HIT_REST_TIME = 25.0f;
    static constexpr float CHATTER_REST_TIME = 30.0f;
    // below this share of its maximum health a plane is badly damaged
    static constexpr float BADLY_DAMAGED_RATIO = 0.6f;

    // The first call that finds the engine's sound manager loads the project, sets the reverb,
    // loads the banks and the menu and music groups and applies player 0's volumes; every later
    // call does nothing. Without a sound manager nothing is loaded (and a later call tries
    // again).
    static void InitSoundSystem();
    static bool IsSoundSystemInitialised();
    // At the application's end, once the sound system has been set up: the music stopped at
    // once, the music and menu event groups freed, the project and the banks unloaded. The
    // set-up stays marked done.
    static void ShutdownSoundSystem();

    // Builds the five channels and the line lists, loads the mission's event groups, sets the
    // play limits and the pitches, joins the script interface's sound list and seeds the game's
    // random generator with the time.
    CMissionSoundManager_XPW();
    // Releases the mission's sounds and starts the menu music.
    ~CMissionSoundManager_XPW() override;
    CMissionSoundManager_XPW(const CMissionSoundManager_XPW&) = delete;
    CMissionSoundManager_XPW& operator=(const CMissionSoundManager_XPW&) = delete;

    // The script's sound functions.
    bool SetVoice(const char* szVoice, bool bNoNoise) override;
    void SetVoiceMute(bool bMute) override;
    void SetVoiceChannelsState(uint32_t /*uState*/) override {}
    void StopStoryVoice() override;
    void AddRandomVoice(int32_t iKind, const char* szVoice, const char* szKey) override;
    void RemoveRandomVoice(int32_t iKind, const char* szVoice) override;
    void MuteRandomVoices(bool bMuted) override;
    void PlaySound(const char* szEvent, float fVolume, bool bFlag, float fDuration) override;
    void PlaySound3D(const char* szEvent, OrvexVector3f vPosition, float fVolume, bool bFlag, float fDuration) override;
    // The lowest free id; -1 (nothing held) when the event cannot be had or every id is used.
    int32_t CreateSound(const char* szEvent, float fVolume) override;
    int32_t CreateSound3D(const char* szEvent, const OrvexVector3f& vPosition, float fVolume) override;
    // Ids outside 0 to 127 and free ids are ignored.
    void StartSound(int32_t iSound) override;
    void StopSound(int32_t iSound) override;
    void KeyOffSound(int32_t iSound, const char* szParameter) override;
    void SetSoundVolume(int32_t iSound, float fVolume) override;
    void SetSoundPitch(int32_t iSound, float fPitch) override;
    void ReleaseSound(int32_t iSound) override;
    void PreloadSound(const char* /*szEvent*/) override {}
    void PreloadStoryVoice(const char* szVoice) override;
    void SetDopplerFactor(float fFactor) override;
    void PlayBattleMusic(float fFade) override;
    void PlayCalmMusic(float fFade) override;
    void PlayEpicMusic(float fFade) override;
    void SetSoundCategoryMute(const char* szCategory, bool bMute) override;

    void InitMissionSounds() override;
    void ReleaseMissionSounds() override;
    void Update(float fDt) override;
    void PlayWingmanOrder(int32_t iOrder) override;
    void SetMusicVolume(float fVolume) override;
    void SetVoicesVolume(float fVolume) override;
    void SetSoundEffectsVolume(float fVolume) override;
    void SetGameSoundsMuted(bool bMuted) override;
    void SetGameSoundsPaused(bool bPaused) override;
    void StopPlaneSounds(bool bStop) override;
    void OnPlaneHit(const CInteractiveObject::SIOHitInfo& hit) override;
    void OnObjectDestroyed(const CInteractiveObject::SIOHitInfo& hit) override;
    void PlayObjectiveSound(int32_t iStatus) override;
    void PlaySecondaryWeaponSound(IWeapon::SWeaponAmmoChangeDesc* pChange) override;
    TFunctorSingleOneArg<bool>* GetStoryVoiceFinishedEvent() override { return &m_StoryVoiceFinished; }
    TFunctorArrayOneArg<bool>* GetPlaneSoundsEvent() override { return &m_PlaneSoundsEvent; }

    void SetObjectAccess(IObjectAccess* pObjects) override { m_pObjectAccess = pObjects; }
    void OnObjectHit(const CInteractiveObject::SIOHitInfo& hit) override;
    IObjectAccess* GetObjectAccess() const { return m_pObjectAccess; }
    bool AreRandomVoicesMuted() const { return m_bRandomVoicesMuted; }
    bool AreVoicesMuted() const { return m_bVoicesMuted; }
    int32_t GetLastRandomKind() const { return m_iLastRandomKind; }
    // The channels (null once released) and the line lists.
    CVoiceSound* GetHitVoice() const { return m_pHitVoice; }
    CVoiceSound* GetStoryVoice() const { return m_pStoryVoice; }
    CVoiceSound* GetOrderVoice() const { return m_pOrderVoice; }
    CVoiceSound* GetReplyVoice() const { return m_pReplyVoice; }
    CVoiceSound* GetChatterVoice() const { return m_pChatterVoice; }
    CVoiceSoundPathResolver* GetPathResolver() const { return m_pPathResolver; }
    ISoundObject* GetLuaSound(int32_t iSound) const;
    int32_t GetHeldLuaSounds() const;
    // The music last asked for ("battle_britain"), empty before any.
    const std::string& GetMusicName() const { return m_sMusic; }
    // The kind of remark a hit makes (20: none), drawing for a dead plane.
    static int32_t GetHitVoiceKind(const CInteractiveObject::SIOHitInfo& hit);
    // Whether the plane's parts add up to less than BADLY_DAMAGED_RATIO of its maximum health
    // (nothing when a critical part is gone).
    static bool IsBadlyDamaged(CInteractiveObject& object);
    // The remark an enemy plane's hit on a ship, vehicle or building of the player's side makes:
    // the enemy-hit line, or the badly-damaged one once the object is below BADLY_DAMAGED_RATIO
    // (20: none, for any other hit).
    static constexpr int32_t KIND_ENEMY_HITS = 4;
    static constexpr int32_t KIND_ENEMY_BADLY_DAMAGES = 11;
    static int32_t GetObjectHitVoiceKind(const CInteractiveObject::SIOHitInfo& hit);

    // The line for the mission's planes (its object access) and the engine's sound manager.
    std::string DescribePlaneLoops() override;
    // "sound: N plane hits and N object hits heard".
    std::string DescribeHitsHeard() override;
    // "mission sound: music <name>, voice lines N played (story N, order N, reply N, remarks N,
    // chatter N), N timed out, N refused, wingman orders N given (N not said), script sounds N
    // held". An order that is not said is a run-log line of its own, with the reason.
    std::string DescribeMissionSound() override;
    int32_t GetPlaneHitsHeard() const { return m_iPlaneHitsHeard; }
    int32_t GetObjectHitsHeard() const { return m_iObjectHitsHeard; }
    // "sound: N plane engine loops (<event> x n, ...), M machine-gun loops (<event> x m, ...)":
    // per event name that a plane's model holds a loop of, the events of that name the sound
    // manager has sounding, names in the planes' order; a name with none sounding is left out,
    // and so are the brackets when no name is left. Without planes or a sound manager every
    // count is 0.
    static std::string SummarisePlaneLoops(const CObjectColection<CBasePlane>* pPlanes, const CSoundManager* pSound);

private:
    // A hit remark of the kind keyed by the text on the hit channel, by the remark rules (an
    // urgent kind stops the others, another waits for free channels and never follows itself);
    // true when it started.
    bool PlayHitRemark(int32_t iKind, const char* szKey);
    void OnStoryVoiceEnded(CVoiceSound* pChannel);
    void PlayMusic(const OrvexString* pName, float fFade);
    ISoundObject* HeldSound(int32_t iSound) const;
    int32_t FindFirstFreeLUASoundID() const;
    int32_t HoldSound(ISoundObject* pSound, float fVolume);
    void UpdateBattleChatter();
    void PlayChatter(int32_t iSide, const char* szPlaneName);
    bool IsAnyBusy(const CVoiceSound* pA, const CVoiceSound* pB, const CVoiceSound* pC, const CVoiceSound* pD) const;
    void CountLines(const CVoiceSound* pChannel, int32_t& iStarted, int32_t& iTimedOut, int32_t& iRefused) const;
    void DeleteChannels();

    CVoiceSound* m_pHitVoice = nullptr;     // owned
    CVoiceSound* m_pStoryVoice = nullptr;   // owned
    CVoiceSound* m_pOrderVoice = nullptr;   // owned
    CVoiceSound* m_pReplyVoice = nullptr;   // owned
    CVoiceSound* m_pChatterVoice = nullptr; // owned
    CVoiceSoundPathResolver* m_pPathResolver = nullptr; // owned
    bool m_bVoicesMuted = false;
    bool m_bRandomVoicesMuted = false;
    TFunctorSingleOneArg<bool> m_StoryVoiceFinished;
    IObjectAccess* m_pObjectAccess = nullptr;
    int32_t m_iLastRandomKind = KIND_NONE;
    TFunctorArrayOneArg<bool> m_PlaneSoundsEvent{5};
    ISoundObject* m_LuaSounds[LUA_SOUNDS] = {}; // owned
    bool m_bReleased = false;
    std::string m_sMusic;
    // Lines of the released channels, for the mission's end: story, order, reply, remarks,
    // chatter; timed out; refused.
    int32_t m_aiLinesKept[7] = {};
    int32_t m_iPlaneHitsHeard = 0;
    int32_t m_iObjectHitsHeard = 0;
    // The master AI's wingman orders while the mission's sounds live, and those not said.
    int32_t m_iOrdersGiven = 0;
    int32_t m_iOrdersDropped = 0;
};

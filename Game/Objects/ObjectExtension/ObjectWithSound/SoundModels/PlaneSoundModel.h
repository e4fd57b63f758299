// The sound of a plane: its engine and machine-gun loops attached to it, the engine's
// parameters ("throttle", "engine failure", "jericho sirene") every frame, and one-shot events
// for hits, crash impacts, part explosions, bomb and torpedo release, rocket launches,
// collisions, the landing gear and the touchdown. A player's plane (its description names a
// player) plays the "player/" versions of its loops and the cockpit-side sounds; an AI plane
// has its loops only while it is enabled and near a camera. The model reads its plane through
// the narrow IPlaneSoundOwner and follows the plane's events itself. Main thread only.
#pragma once

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/SoundModel.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

class CDelayedSoundObject;
class IBullet;
class IPlaneEngine;
class ISoundObject;
class ISoundObject3D;

// The plane's payloads (the plane's header, Game/Objects/Planes/BasePlane.h, defines them and the
// plane states; the model's source includes it).
struct SPlaneCollisionInfo;
struct SPlaneEventInfo;
struct SPlaneState;

// What the plane sound model needs of its plane.
class IPlaneSoundOwner
{
public:
    virtual ~IPlaneSoundOwner() = default;
    // The plane as a game object: its description, position, parts and events.
    virtual CInteractiveObject* GetPlaneObject() = 0;
    // Its EPlanes type.
    virtual int32_t GetPlaneType() const = 0;
    // Its speed and the reference speed it keeps (the throttle is their ratio).
    virtual float GetPlaneSpeed() const = 0;
    virtual float GetReferenceSpeed() const = 0;
    // 0 retracted .. 1 extended.
    virtual float GetLandingGear() const = 0;
    // 0 intact .. 1.
    virtual float GetEngineDamage() const = 0;
    // Its player engine (the boost events name it), or null.
    virtual IPlaneEngine* GetPlayerEngine() const = 0;
    // Where the camera of the player flying it is; false when no player flies it.
    virtual bool GetPlayerCameraPosition(OrvexVector3f& vPosition) const = 0;
    virtual TFunctorArrayOneArg<const SPlaneState&>& GetPlaneStateEvent() = 0;
    // The bombs, torpedoes and rockets the plane launches.
    virtual TFunctorArrayOneArg<IBullet*>& GetPlaneBulletCreatedEvent() = 0;
    virtual TFunctorArrayOneArg<const SPlaneCollisionInfo&>& GetPlaneCollisionEvent() = 0;
    virtual TFunctorArrayOneArg<const SPlaneEventInfo&>& GetPlaneEvent() = 0;
};

class CPlaneSoundModel : public CSoundModel
{
public:
    static constexpr const char* HIT_EVENT = "bullet hits/small, plane";
    static constexpr const char* PLAYER_PREFIX = "player/";
    static constexpr const char* ENGINE_FAIL_EVENT = "plane engines/engine_fail";
    static constexpr const char* TREE_EVENT = "collisions/with trees";
    static constexpr float TREE_DELAY = 0.3f;        // s clear of the trees before their sound ends
    static constexpr float NEAR_DISTANCE = 1200.0f;  // an AI plane's loops exist nearer the cameras
    static constexpr float SIREN_RATE = 0.15f;       // per second: silent to full in 6.67 s
    static constexpr float HIT_PAUSE = 0.1f;         // s between two hit sounds
    static constexpr float MIN_ENGINE_VOLUME = 0.5f; // a player's engine without boost
    static constexpr float THROTTLE_SCALE = 0.7f;

    // Sound classes that change behaviour: the airframe families (CBasePlane::GetPlaneFamily)
    // that sound apart.
    enum ESoundClass : int
    {
        SOUND_CLASS_NONE = 0,
        SOUND_CLASS_SIREN = 5,     // the siren drives "jericho sirene"
        SOUND_CLASS_JET_GER = 12,  // a breakdown fades the engine out
        SOUND_CLASS_FLYING_BOAT = 27, // no touchdown on concrete
        SOUND_CLASS_JET_ENG = 47,  // as 12
    };
    static int GetSoundClass(int32_t iPlaneType);

    explicit CPlaneSoundModel(IPlaneSoundOwner* pPlane);
    ~CPlaneSoundModel() override;

    void OnHealthRatioChanged(float fRatio) override;
    void OnOwnerDestroyed(CInteractiveObject* /*pOwner*/) override {}
    void Update(float fDeltaTime) override;
    void SetFar(bool /*bFar*/) override {}

    virtual void OnPlaneStateChanged(const SPlaneState& state);
    virtual void OnBulletCreated(IBullet* pBullet);
    virtual void OnPlaneCollision(const SPlaneCollisionInfo& info);
    virtual void OnPlaneEvent(const SPlaneEventInfo& info);
    virtual void OnPlaneDestroyed(CInteractiveObject* pPlane);
    virtual void OnPhysicalStateChanged(const CInteractiveObject::SPhysicalState& state);
    virtual void OnCinematicMode(bool bOn);
    virtual void SetShooting(bool bOn);
    virtual void StartSiren();
    virtual void StopSiren();
    virtual void PlayBulletFlyby(CInteractiveObject* pObject);
    virtual void OnEngineBreakdown(float fDuration);

    void OnBulletHit(IBullet* pBullet);
    void SuspendPlayerEffects();
    void ResumePlayerEffects();
    void OnBoostStarted(IPlaneEngine* pEngine);
    void OnBoostEnded(IPlaneEngine* pEngine);
    void SetEnabled(bool bEnabled);
    void SwitchToPlayerSounds();

    bool IsPlayer() const { return m_bPlayer; }
    bool IsCrashed() const { return m_bCrashed; }
    bool IsActive() const { return m_bActive; }
    bool IsShooting() const { return m_bShooting; }
    bool IsBoosting() const { return m_bBoosting; }
    // The plane has had its damage warning on the radio (the mission sound's remarks set it).
    bool IsDamageWarned() const { return m_bDamageWarned; }
    void SetDamageWarned(bool bWarned) { m_bDamageWarned = bWarned; }
    float GetSirenLevel() const { return m_fSirenLevel; }
    float GetEngineVolume() const { return m_fEngineVolume; }
    float GetHitPause() const { return m_fHitPause; }
    const OrvexString& GetEngineEventName() const { return m_sEngineEvent; }
    const OrvexString& GetMachineGunEventName() const { return m_sMachineGunEvent; }
    ISoundObject3D* GetEngineSound() const { return m_pEngineSound; }
    ISoundObject3D* GetMachineGunSound() const { return m_pMachineGunSound; }
    ISoundObject* GetEngineBreakdownSound() const { return m_pBreakdownSound; }
    CDelayedSoundObject* GetTreeSound() const { return m_pTreeSound; }

private:
    void CreateSounds();
    void DestroySounds();
    bool IsNearCameras() const;
    // A refused loop (the sound system gave no engine or machine-gun sound, or would not start
    // the engine) is asked for again only once the sound system has freed a voice since the
    // refusal.
    bool MayAskForEngine() const;
    void NoteEngineRefused();
    void UpdateEngineSound(float fDt);
    void UpdateLandingGear();
    // The smallest health share of the critical parts; 1 without any.
    float CriticalHealthShare() const;
    void PlayAtPlane(const char* szEvent) const;
    void Play2D(const char* szEvent, float fVolume = 1.0f) const;

    bool m_bPlayer = false;
    IPlaneSoundOwner* m_pPlane; // not owned
    float m_fEngineMinSpeed = 0.0f;
    float m_fEngineMaxSpeed = 0.0f;
    float m_fMidSpeed = 0.0f;
    bool m_bCrashed = false;
    float m_fSirenLevel = 0.0f;
    float m_fSirenRate = SIREN_RATE;
    bool m_bSiren = false;
    bool m_abPartExploded[3] = {false, false, false}; // parts 2, 3 and 5
    bool m_bBoosting = false;
    bool m_bDamageWarned = false;
    ISoundObject3D* m_pEngineSound = nullptr; // owned
    ISoundObject* m_pBreakdownSound = nullptr; // owned
    float m_fEngineVolume = MIN_ENGINE_VOLUME;
    OrvexString m_sEngineEvent;
    CDelayedSoundObject* m_pTreeSound = nullptr; // owned
    ISoundObject3D* m_pMachineGunSound = nullptr; // owned
    OrvexString m_sMachineGunEvent;
    bool m_bShooting = false;
    float m_fHitPause = 0.0f;     // s
    float m_fLastLandingGear = 0.0f;
    float m_fHighestHealthRatio = 0.0f;
    bool m_bActive = false;
    float m_fBreakdownLeft = 0.0f; // s
    TFunctorArrayOneArg<bool>* m_pCinematicEvent = nullptr; // the mission's, while subscribed
    bool m_bEngineRefused = false;
    uint64_t m_uFreedVoicesAtRefusal = 0; // the sound manager's count of freed voices then
};

// Flak shells. They do not fly: the weapon describes the point where the shell is to burst
// (its start position), and the shell bursts there on its first update with an effect and a
// sound, then stays hidden for the effect's four seconds. CFragBullet (kind 4), a flak zone's
// shell, asks the mission's damage-explosion manager for a blast at launch, which damages
// what is near; its effects are the zone's (air, ground, water), and a burst farther from
// every camera than the hearing distance is silent. CFakeFragBullet (kind 5), the scripted
// fake flak's shell, damages only its weapon's owner (the player's plane), by distance. Each
// shell owns its effect emitters. Main thread only.
#pragma once

#include "Game/Objects/Weapons/BaseBullet.h"

class CParticleEmitterCached;

class CFragBullet : public CBaseBullet
{
public:
    // The shell's states.
    enum EState : int
    {
        STATE_PENDING = 0,
        STATE_BURST = 1,
        STATE_SETTLING = 2,
        STATE_DONE = 3,
    };
    // How long a burst shell stays (its effect's time).
    static constexpr float BURST_LIFE_TIME = 4.0f; // s
    // |dx| + |dy| + |dz| from the nearest camera within which a burst is heard.
    static constexpr float HEARING_DISTANCE = 1000.0f;
    // The same on the missions whose skies are full of flak (scenes 17, 23 and 25).
    static constexpr float CROWDED_HEARING_DISTANCE = 500.0f;
    static constexpr const char* AIR_BURST_SOUND = "torpedo explosion/flak in air explosion";
    static constexpr const char* GROUND_BURST_SOUND = "torpedo explosion/250kg bomb hits ground";
    static constexpr const char* WATER_BURST_SOUND = "torpedo explosion/250kg bomb hits water";

    // The distance of a point from the nearest camera, as the shells measure it.
    using CameraDistanceSource = float (*)(const OrvexVector3f& vPosition);

    // The hearing distance of the current mission's scene.
    explicit CFragBullet(int iBulletType = 4);
    ~CFragBullet() override;

    // The base launch, not flying; the zone's burst mode and effects; placed at the start
    // position; the blast requested at once.
    void Launch(IWeapon* pWeapon) override;
    void Deactivate() override;
    void UpdateBullet(float fDeltaTime) override;
    void OnHit(ICollisionallObject3dInterface::SCollisionInfo* /*pCollision*/) override {}
    // Burst: state 1, exploded, the life time set to fSeconds.
    void Explode(float fSeconds);

    int GetState() const { return m_iState; }
    bool IsGroundMode() const { return m_bGroundMode; }
    float GetHearingDistance() const { return m_fHearingDistance; }
    CParticleEmitterCached* GetAirBurstEmitter() const { return m_pAirBurst; }
    CParticleEmitterCached* GetGroundBurstEmitter() const { return m_pGroundBurst; }
    CParticleEmitterCached* GetWaterBurstEmitter() const { return m_pWaterBurst; }

    // The nearest camera's distance (by default over the viewports' cameras, 0 without one);
    // null gives the default back.
    static void SetCameraDistanceSource(CameraDistanceSource pSource);
    static float GetCameraDistance(const OrvexVector3f& vPosition);

protected:
    // An emitter showing the effect: the one there when it shows it already, else a new one,
    // stopped.
    static void KeepEmitterOfType(CParticleEmitterCached*& pEmitter, const char* szType);
    // Moves the emitter to the point and starts its effect afresh.
    static void StartEmitterAt(CParticleEmitterCached* pEmitter, const OrvexVector3f& vPosition);

    CParticleEmitterCached* m_pAirBurst = nullptr;    // owned
    CParticleEmitterCached* m_pGroundBurst = nullptr; // owned
    CParticleEmitterCached* m_pWaterBurst = nullptr;  // owned
    int m_iState = STATE_DONE;
    bool m_bGroundMode = false;
    float m_fHearingDistance = HEARING_DISTANCE;
};

class CFakeFragBullet : public CFragBullet
{
public:
    static constexpr const char* BURST_EFFECT = "EPT_AAFRAG_EXPL";

    CFakeFragBullet() : CFragBullet(5) {}

    // The base launch, not flying, in the air, with the flak burst effect; no blast.
    void Launch(IWeapon* pWeapon) override;
    // Bursts on the first update (always heard); on the second the weapon's owner loses
    // damage x max(0, 1 - d / range) hit points, d the largest axis distance to the shell.
    void UpdateBullet(float fDeltaTime) override;
};

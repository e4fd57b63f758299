// The ray bullets: machine-gun and turret-gun rounds whose whole flight is decided by a hit
// test of their ray when they are launched. They then fly visibly along that ray and deliver
// the hit when the time to their target has run out (a player's plane is tested again at that
// moment, so that a plane that dodged takes nothing). Machine-gun rounds also mark where they
// strike the ground or the water; one impact sound at most every quarter second of summed
// bullet time plays for all of them.
#pragma once

#include "Game/Objects/Weapons/BaseBullet.h"
#include "Game/Objects/Weapons/HitTestManager.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CVaporTrail;

// The turret types, in the order of their records.
enum ETurrets : int
{
    ENG_HE111_Top, ENG_HE111_Bottom, ENG_HE111Des_Top, ENG_HE111Des_Bottom, JAP_Yamato_Turret02,
    JAP_Yamato_Turret03, ENG_Halifax_Nose_Turret, ENG_Halifax_Tail_Turret, ENG_HalifaxDes_Nose_Turret,
    ENG_HalifaxDes_Tail_Turret, RUS_IL4_Top_Turret, RUS_IL4_Nose_Turret, JAP_Betty_Top_Turret, JAP_Betty_Nose_Turret,
    USA_B17_Top, USA_B17_Bottom, USA_B17_Tail, USA_B17_Nose, GER_SBoot_Turret01, JAP_Akagi_Turret01,
    JAP_Akagi_Turret02, JAP_Hosho_Turret01, JAP_Hosho_Turret02, USA_LST_Turret01, USA_Princeton_Turret01,
    USA_Princeton_Turret02, USA_T2_Turret01, USA_T2_Turret02, USA_Washington_Turret01, USA_Washington_Turret02,
    USA_Yorktown_Turret01, USA_Yorktown_Turret02, ENG_Bofors_Turret, GER_Wirbelwind_Turret, GER_WirbelwindD_Turret,
    GER_Flak38_Turret, GER_Flak38D_Turret, JAP_Type4_Turret, RUS_wz1940_Turret, ENG_Crusader3AA_Turret,
    ENG_Crusader3AAD_Turret, GER_PanzerFlak_Turret, ITA_Cavour_Turret03, ITA_Cavour_Turret04, ITA_Cavour_Turret05,
    JAP_Cruiser01_Turret01, JAP_Cruiser01_Turret02, JAP_Cruiser01_Turret03, JAP_Cruiser02_Turret01,
    JAP_Cruiser02_Turret02, JAP_Cruiser02_Turret03, JAP_PT109_Turret, GER_Minigame_Flak38_Turret,
    USA_Minigame_M45_Turret, ENG_Minigame_Halifax_Turret, RUS_Minigame_IL4_Turret, ENG_Minigame_Bofors_Turret,
    USA_Princeton_Turret_Hi, USA_YorkTown_Turret01_Hi, USA_YorkTown_Turret02_Hi, USA_Washington_T_HI,
    JAP_Akagi_Turret03, Moffet_Turret_B, Moffet_Turret_C, JAP_Tone_TurretA, JAP_Tone_TurretB, JAP_Kaga_Turret01,
    JAP_Kaga_Turret02, JAP_Kaga_Turret03, Soldati_Turret_B, Soldati_Turret_C, Fubuki_Turret_B, Fubuki_Turret_C,
    Tribal_Turret_B, Tribal_Turret_C, GEN_T2_Turret01, GEN_T2_Turret02, JAP_Hiryu_Turret01, JAP_Hiryu_Turret02,
    JAP_Soryu_Turret01, JAP_Soryu_Turret02,
    TURRET_TYPES_COUNT
};

// The bullet kind a turret gun of that type fires; the minigame guns draw one of three kinds
// at each call; 6 for every type without a kind of its own.
int GetTurretBulletType(int iTurretType);

class CRayMachineGunBullet : public CBaseBullet
{
public:
    // Summed bullet time after which an impact may sound again.
    static constexpr float IMPACT_SOUND_INTERVAL = 0.25f; // s
    static constexpr float IMPACT_EFFECT_TIME = 3.0f;     // s

    CRayMachineGunBullet() : CBaseBullet(EBT_MACHINEGUN) {}
    ~CRayMachineGunBullet() override;

    void Launch(IWeapon* pWeapon) override;
    void Deactivate() override;
    void UpdateBullet(float fDeltaTime) override;
    void OnHit(ICollisionallObject3dInterface::SCollisionInfo* /*pCollision*/) override {}

    SHitTestResult& GetHitTestResult() { return m_Result; }
    CVaporTrail* GetTrail() const { return m_pTrail; }
    float GetAge() const { return m_fAge; }

    // The time the live machine-gun bullets have added up since the last impact sound.
    static float GetImpactSoundTimer();
    static void SetImpactSoundTimer(float fSeconds);

private:
    void TakeTrail();
    void ReleaseTrail();

    SHitTestResult m_Result;
    CVaporTrail* m_pTrail = nullptr; // the bullet smoke manager's
    float m_fAge = 0.0f;
};

class CRayTurretBullet : public CBaseBullet
{
public:
    // iBulletType: 6 to 48.
    explicit CRayTurretBullet(int iBulletType) : CBaseBullet(iBulletType) {}
    ~CRayTurretBullet() override;

    void Launch(IWeapon* pWeapon) override;
    void Deactivate() override;
    void UpdateBullet(float fDeltaTime) override;
    void OnHit(ICollisionallObject3dInterface::SCollisionInfo* /*pCollision*/) override {}

    SHitTestResult& GetHitTestResult() { return m_Result; }
    int GetTrailCount() const { return m_Trails.GetCount(); }
    CVaporTrail* GetTrail(int iIndex) const { return m_Trails[iIndex]; }

private:
    void ReleaseTrails();

    SHitTestResult m_Result;
    CVectorSimple<CVaporTrail*> m_Trails{5, 1.5f}; // the turret bullet smoke manager's
};

// Delivers a ray bullet's hit: a player's plane is tested again at its present place and
// takes the hit only when the ray still meets it; any other target takes it directly.
void ApplyRayBulletHit(IBullet* pBullet, const SBulletParams& params, SHitTestResult& result);

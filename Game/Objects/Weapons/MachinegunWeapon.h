// The forward guns of a plane (and the guns of ground vehicles): one bullet per barrel per
// shot from a fixed fire interval, barrels converging on a focus point ahead of the owner,
// random spread, tracers and smoke trails counted per barrel, a heat model that locks a
// player's guns when fired too long, and aiming toward the crosshair in the pointer steering
// mode. Each Fire refills the barrel descriptions in place and raises the fired event; the
// bullets take the barrels in turn through AdvanceBarrel. Fire allocates nothing.
#pragma once

#include "Game/Objects/Weapons/BaseWeapon.h"

class IMachinegunOwner;

class CMachinegunWeapon : public CBaseWeapon
{
public:
    // The most barrels a gun has; further mount points are refused with a report.
    static constexpr int MAX_BARRELS = 14;
    // How often the focus distance is measured, and the second player's offset.
    static constexpr float FOCUS_REFRESH_INTERVAL = 0.25f; // s
    static constexpr float SECOND_PLAYER_FOCUS_OFFSET = 0.125f; // s
    // The shortest focus distance.
    static constexpr float MIN_FOCUS_DISTANCE = 100.0f;
    // Bullets appear this far ahead of the barrel, plus up to FIRE_AHEAD_RANGE more.
    static constexpr float FIRE_AHEAD_MIN = 10.0f;
    static constexpr float FIRE_AHEAD_RANGE = 20.0f;
    static constexpr float LOCKED_CLICK_INTERVAL = 0.5f; // s
    static constexpr float AIM_BLEND_TIME = 0.5f;        // s

    // The description from the machine gun's tuning of the current difficulty; a damage other
    // than -1 replaces the ballistic damage.
    CMachinegunWeapon(CInteractiveObject* pOwner, int iTracerInterval, float fFireInterval, float fDamage);

    void Fire() override;
    void Update(float fDeltaTime) override;
    // Appends the barrel; beyond MAX_BARRELS nothing is added (reported) and the last barrel
    // is returned.
    const SWeaponMountPoint& AddMountPoint(const OrvexVector3f& vPosition, int iValue) override;
    // The current barrel's description.
    SBulletParams* GetBulletParams() override;
    // On the gun's own description, which every shot copies into its barrels.
    void SetBulletDisplay(bool bShowBullets, bool bShowStreak) override;

    bool IsOverheated() const { return m_bLocked; }
    float GetHeatRatio() const { return m_fTimeToLock > 0.0f ? m_fHeat / m_fTimeToLock : 0.0f; }
    OrvexVector3f GetAimPoint();
    OrvexVector3f GetAimDirection();
    // The unit direction from the owner toward the point 300 along the ray through the
    // crosshair of its manual player's screen (the screen's camera and the owner's look value);
    // false, leaving the direction alone, when that screen or its camera is missing.
    static bool GetCrosshairDirection(const CInteractiveObject& owner, const IMachinegunOwner& plane,
                                      OrvexVector3f& vDirection);
    void AdvanceBarrel();

    // What the owner's gun state is (for the HUD and the tests).
    float GetHeat() const { return m_fHeat; }
    float GetCooldown() const { return m_fCooldown; }
    float GetFocusDistance() const { return m_fFocusDistance; }
    // Where the barrels' bullets converge when fired (m); ace mode points it at its target.
    float GetConvergenceDistance() const { return m_fStartFocusDistance; }
    void SetConvergenceDistance(float fDistance) { m_fStartFocusDistance = fDistance; }
    float GetTargetFocusDistance() const { return m_fTargetFocusDistance; }
    float GetFocusRefreshTimer() const { return m_fFocusRefreshTimer; }
    int GetCurrentBarrel() const { return m_iCurrentBarrel; }
    int GetShotCounter(int iBarrel) const { return m_ShotCounters[iBarrel]; }
    const SBulletParams& GetBarrelParams(int iBarrel) const { return m_aBarrels[iBarrel]; }
    float GetTimeToLock() const { return m_fTimeToLock; }
    float GetLockTime() const { return m_fLockTime; }
    void SetSpread(float fSpread) { m_fSpread = fSpread; }
    // The detail factor the plane's visual model sets (1, 4 or 16): a barrel's smoke trail on
    // every (tracer interval x factor)-th shot, the barrels staggered.
    void SetTrailPeriodFactor(int iFactor) { m_iTrailPeriodFactor = iFactor; }
    int GetTrailPeriodFactor() const { return m_iTrailPeriodFactor; }

    // 0 all AI, 1 manual, 2 split, 3 none (IMachinegunOwner); 0 for an owner that is not a
    // plane or does not say.
    int GetControlKind() const;

private:
    IMachinegunOwner* GetPlaneOwner() const;
    bool IsOwnerPlane() const;
    bool IsOwnerPlayer() const;
    void PlaySound(const char* szEvent) const;
    // The owner's name for the run log ("?" without one).
    const char* OwnerName() const;
    OrvexVector3f BlendAim(const OrvexVector3f& vAim) const;
    void MeasureFocusDistance();

    SBulletParams m_aBarrels[MAX_BARRELS];
    int m_iCurrentBarrel = -1;
    float m_fFireInterval;
    float m_fCooldown = 0.0f;
    float m_fStartFocusDistance = 0.0f;
    CVectorSimple<float> m_BarrelLifeTimes{5, 1.5f};
    float m_fTimeToLock = 0.0f;
    float m_fLockTime = 0.0f;
    float m_fFocusDistance = 0.0f;
    float m_fTargetFocusDistance = 0.0f;
    float m_fHeat = 0.0f;
    float m_fSpread = 3.0f;
    bool m_bLocked = false;
    bool m_bHeating = false;
    float m_fHeatingTimeLeft = 0.0f;
    int m_iVisualOnlyPeriod = 1;
    int m_iVisualOnlyCounter = 0;
    float m_fLockedSoundTimer = 0.0f;
    OrvexVector3f m_vAimDirection;
    float m_fAimBlendTime = 0.0f;
    float m_fAimBlendFactor = 1.0f;
    int m_iTracerInterval;
    int m_iTrailPeriodFactor = 1;
    float m_fFocusRefreshTimer = 0.0f;
    CVectorSimple<int> m_ShotCounters{5, 1.5f};
};

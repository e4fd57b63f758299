// The scripted fake flak of one player: while a mission script keeps it on (GAME_FakeFragWeapon
// with an intensity and a damage), it bursts fake flak shells (kind 5) at random intervals in
// a view-shaped volume in front of the object the player flies; each shell damages only that
// object. It is a game listener of the script interface from its construction to its
// destruction and answers only FakeFragWeapon. Its owner is the object it follows while on,
// null otherwise. The player owns it and updates it every frame. Main thread only.
#pragma once

#include "Game/Objects/Weapons/BaseWeapon.h"
#include "Game/VNLuaInterface/Listeners/GameLuaListener.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"

#include <functional>

class CPlayerFakeFragWeapon : public CBaseWeapon, public IGameLuaListener
{
public:
    // The object the player flies: its plane, or the object it was switched to; null for none.
    using TargetSource = std::function<CInteractiveObject*()>;

    static constexpr float SHELL_DAMAGE = 1.0f;
    static constexpr float SHELL_EXPLOSION_RANGE = 30.0f;
    static constexpr float SHELL_LIFE_TIME = 4.0f; // s
    // The volume is wider than high, as the screen is.
    static constexpr float WIDTH_FACTOR = 1.77f;
    // Scripts' intensity and damage are held within these.
    static constexpr float MAX_DAMAGE = 10000.0f;
    // The interval between bursts: from 1.5 s near intensity 0 to 0.07 s at 1.
    static constexpr float SLOWEST_INTERVAL = 1.5f;     // s
    static constexpr float INTERVAL_PER_INTENSITY = 1.43f; // s
    // The next burst follows 0.9 to 1.1 intervals after the last.
    static constexpr float INTERVAL_JITTER_MIN = 0.9f;
    static constexpr float INTERVAL_JITTER_MAX = 1.1f;

    // Inactive; joins the script interface's game listeners.
    CPlayerFakeFragWeapon(int iPlayerIndex, TargetSource target);
    // Leaves the game listeners.
    ~CPlayerFakeFragWeapon() override;
    CPlayerFakeFragWeapon(const CPlayerFakeFragWeapon&) = delete;
    CPlayerFakeFragWeapon& operator=(const CPlayerFakeFragWeapon&) = delete;

    // A burst in front of the owner: d and the half size from one random value, so that far
    // bursts spread wider; raises the fired event.
    void Fire() override;
    // While active: the timer counts down; when it runs out it is drawn anew and a burst fires.
    void Update(float fDeltaTime) override;
    // On: follows the player's object (none: stays off); off: no owner.
    using IGameLuaListener::SetActive;
    virtual void SetActive(bool bActive);
    virtual bool IsActive() const { return m_bActive; }

    // For this player or -1: intensity (held to 0..1; 0 switches off) and damage (held to
    // 0..10000) set the bursts.
    void FakeFragWeapon(int iPlayer, float fIntensity, float fDamage) override;

    int GetPlayerIndex() const { return m_iPlayerIndex; }
    float GetShotInterval() const { return m_fShotInterval; }
    float GetShotTimer() const { return m_fShotTimer; }
    float GetExplosionDamage() const { return m_fExplosionDamage; }
    float GetMinimumDistance() const { return m_fMinDistance; }
    float GetMaximumDistance() const { return m_fMaxDistance; }

private:
    int m_iPlayerIndex;
    TargetSource m_Target;
    OrvexVector3f m_vOrigin;
    OrvexMatrix3x3 m_mRotation;
    float m_fShotTimer = 0.0f;      // s
    bool m_bActive = false;
    float m_fShotInterval = 1.0f;   // s
    float m_fMinDistance = 100.0f;
    float m_fMaxDistance = 300.0f;
    float m_fMinHalfSize = 10.0f;
    float m_fMaxHalfSize = 100.0f;
    float m_fExplosionDamage = 1.0f;
};

/*
 * Bursts fake flak ahead of one player's object while a script keeps it on. FakeFragWeapon turns
 * the script's intensity and damage into interval, distances and shell damage, then calls
 * SetActive, which asks the target source for the object to follow. Update runs the shot timer and
 * calls Fire, which picks a point in the owner's frame, completes the bullet description and
 * raises the fired event.
 */
#include "Game/Objects/Weapons/FragZone/PlayerFakeFragWeapon.h"

#include "Game/Objects/InteractiveObject.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"

#include <algorithm>

namespace
{
// A script's switch-on sets these.
constexpr float kFakeFragMinDistance = 10.0f;
constexpr float kFakeFragMaxDistance = 600.0f;
constexpr float kFakeFragMinHalfSize = 1.0f;
constexpr float kFakeFragMaxHalfSize = 100.0f;


// -fHalf .. fHalf.
float FakeFragSpread(float fHalf) { return -fHalf + RandomUnit() * 2.0f * fHalf; }
} // namespace

CPlayerFakeFragWeapon::CPlayerFakeFragWeapon(int iPlayerIndex, TargetSource target)
    : CBaseWeapon(nullptr), m_iPlayerIndex(iPlayerIndex), m_Target(std::move(target))
{
    m_iWeaponType = EWT_FAKE_FLAK;
    m_BulletParams.m_iBulletType = 5;
    m_BulletParams.m_fDamage = SHELL_DAMAGE;
    m_BulletParams.m_fExplosionRange = SHELL_EXPLOSION_RANGE;
    if (CVNLuaInterface* pScripts = CVNLuaInterface::GetInstance())
        pScripts->AddGameListener(this);
}

CPlayerFakeFragWeapon::~CPlayerFakeFragWeapon()
{
    if (CVNLuaInterface* pScripts = CVNLuaInterface::GetExisting())
        pScripts->RemoveGameListener(this);
}

// The target source is asked only here, so a change of object takes effect at the next switch-on.
// Without a target a switch-on ends in the off state, so active means there is an owner.
void CPlayerFakeFragWeapon::SetActive(bool bActive)
{
    CInteractiveObject* pTarget = m_Target ? m_Target() : nullptr;
    if (!pTarget || !bActive)
    {
        m_pOwner = nullptr;
        m_bActive = false;
        return;
    }
    m_pOwner = pTarget;
    m_bActive = true;
}

void CPlayerFakeFragWeapon::FakeFragWeapon(int iPlayer, float fIntensity, float fDamage)
{
    if (iPlayer != m_iPlayerIndex && iPlayer != -1)
        return;
    // NaN is held to 0 like anything below.
    fIntensity = fIntensity > 0.0f ? std::min(fIntensity, 1.0f) : 0.0f;
    fDamage = fDamage > 0.0f ? std::min(fDamage, MAX_DAMAGE) : 0.0f;
    if (fIntensity <= 0.0f)
    {
        SetActive(false);
        return;
    }
    m_fMinDistance = kFakeFragMinDistance;
    m_fMaxDistance = kFakeFragMaxDistance;
    m_fMinHalfSize = kFakeFragMinHalfSize;
    m_fMaxHalfSize = kFakeFragMaxHalfSize;
    // Intensity 0.5 gives 1.5 - 1.43 * 0.5 = 0.785 s between bursts.
    m_fShotInterval = SLOWEST_INTERVAL - INTERVAL_PER_INTENSITY * fIntensity;
    m_fExplosionDamage = fDamage;
    SetActive(true);
}

void CPlayerFakeFragWeapon::Update(float fDeltaTime)
{
    if (!m_bActive)
        return;
    m_fShotTimer -= fDeltaTime;
    if (m_fShotTimer > 0.0f)
        return;
    // The timer is set anew, not added to, so a long frame gives one burst and no backlog.
    m_fShotTimer = m_fShotInterval * RandomBetween(INTERVAL_JITTER_MIN, INTERVAL_JITTER_MAX);
    Fire();
}

void CPlayerFakeFragWeapon::Fire()
{
    if (!m_pOwner)
        return;
    m_vOrigin = m_pOwner->GetGlobalPosition();
    m_mRotation = m_pOwner->GetGlobalOrientationMatrix();
    // One random depth drives both values. With a script's limits, 0.5 gives a distance of 10 +
    // 0.5 * 590 = 305 and a half size of 1 + 0.5 * 99 = 50.5, so the burst lies up to 89.4 to the
    // side and 50.5 up or down.
    const float fDepth = RandomUnit();
    const float fDistance = m_fMinDistance + fDepth * (m_fMaxDistance - m_fMinDistance);
    const float fHalfSize = m_fMinHalfSize + fDepth * (m_fMaxHalfSize - m_fMinHalfSize);
    const float fY = FakeFragSpread(fHalfSize) * WIDTH_FACTOR;
    const float fZ = FakeFragSpread(fHalfSize);
    const OrvexVector3f vLocal(fDistance, fY, fZ);
    m_BulletParams.m_vStartPosition = m_mRotation * vLocal + m_vOrigin;
    m_BulletParams.m_fExplosionDamage = m_fExplosionDamage;
    m_BulletParams.m_fLifeTime = SHELL_LIFE_TIME;
    m_FiredEvent.Call(this);
}

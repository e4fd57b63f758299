/*
 * Carries out hits that are settled in advance: Launch has the ray tested and keeps the result,
 * and UpdateBullet counts the result's times down while it moves the bullet, then passes the
 * target to ApplyRayBulletHit. A hit found in Launch also cuts the bullet's life time to the hit
 * time. Vapor trails are borrowed from pools and go back in Deactivate or the destructor, with
 * their owner pointer cleared first. The machine-gun rounds share one sound timer, so an impact
 * sound of one round holds back those of the others.
 */
#include "Game/Objects/Weapons/RayBullets.h"

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Weapons/MachinegunWeapon.h"
#include "Game/Objects/Weapons/WeaponSound.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/World/Trails/TrailManagers.h"
#include "Game/World/Trails/VaporTrail.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "Platform/Win32/Rand.h"

namespace
{
// A machine-gun round adds its frame time to this at the end of its update, so it runs faster the
// more rounds are in flight. Ten rounds at 0.02 s a frame add 0.2 s per frame and pass the 0.25 s
// interval in the second frame.
float g_fRayBulletImpactSoundTimer = 0.0f;

// Hit-test masks of a ray bullet's own test.
constexpr uint32_t kRayBulletPlanesMask = CHitTestManager::MASK_PLANES;
constexpr uint32_t kRayBulletWithStaticMeshesMask =
    CHitTestManager::MASK_PLANES | CHitTestManager::MASK_WORLD_IN_VIEW | CHitTestManager::MASK_WORLD_ALWAYS;

// Forward along the direction, side the normalised cross product with up, and the third axis
// their cross product.
OrvexMatrix3x3 RayBulletOrientation(const OrvexVector3f& vDirection)
{
    // Level flight along (1, 0, 0) gives the side (0, -1, 0) and the third axis (0, 0, -1). A
    // vertical direction has a zero cross product with up, so a fixed side is used there instead
    // of dividing by zero.
    OrvexVector3f vSide = vDirection.Cross(OrvexVector3f(0.0f, 0.0f, 1.0f));
    const float fLength = vSide.Length();
    vSide = fLength > 0.0f ? vSide * (1.0f / fLength) : OrvexVector3f(0.0f, 1.0f, 0.0f);
    return OrvexMatrix3x3::FromColumns(vDirection, vSide, vDirection.Cross(vSide));
}

uint32_t RayBulletOwnMask(const CInteractiveObject* pOwner)
{
    // Without an owner, or with one that does not ask for static meshes, the ray is tested against
    // planes alone.
    return pOwner && pOwner->GetCheckTurretBulletsWithStaticMeshes() ? kRayBulletWithStaticMeshesMask
                                                                    : kRayBulletPlanesMask;
}

void RayBulletPlaySound3D(const char* szEvent, const OrvexVector3f& vPosition) { PlayWeaponSound(szEvent, &vPosition); }

void RayBulletStartEffect(const char* szType, const OrvexVector3f& vPosition)
{
    CParticleCache::GetInstance()->CreateTemporaryEmitter(szType, vPosition, nullptr, CRayMachineGunBullet::IMPACT_EFFECT_TIME);
}

// Bullet kinds of the turret types that have one of their own.
struct SRayBulletTurretKind
{
    int m_iTurret;
    int m_iKind;
};
// The two types that draw their kind at random are settled before this table is searched and have
// no row in it.
constexpr SRayBulletTurretKind kRayBulletTurretKinds[] = {
    {ENG_HE111_Top, 0}, {ENG_HE111_Bottom, 0}, {ENG_HE111Des_Top, 0}, {ENG_HE111Des_Bottom, 0},
    {JAP_Yamato_Turret02, 25}, {JAP_Yamato_Turret03, 26}, {JAP_Akagi_Turret01, 7}, {JAP_Akagi_Turret02, 8},
    {JAP_Hosho_Turret02, 15}, {USA_Princeton_Turret02, 19}, {USA_Princeton_Turret_Hi, 19},
    {USA_Washington_Turret01, 22}, {USA_Washington_T_HI, 22}, {USA_Washington_Turret02, 23},
    {USA_Yorktown_Turret01, 27}, {USA_YorkTown_Turret01_Hi, 27}, {USA_YorkTown_Turret02_Hi, 27},
    {GER_Wirbelwind_Turret, 24}, {GER_WirbelwindD_Turret, 24}, {GER_Flak38_Turret, 13}, {GER_Flak38D_Turret, 13},
    {ENG_Crusader3AA_Turret, 12}, {ENG_Crusader3AAD_Turret, 12}, {GER_PanzerFlak_Turret, 39},
    {ITA_Cavour_Turret03, 35}, {ITA_Cavour_Turret04, 36}, {ITA_Cavour_Turret05, 37}, {JAP_Cruiser01_Turret01, 29},
    {JAP_Cruiser01_Turret02, 32}, {ENG_Minigame_Bofors_Turret, 46}, {JAP_Akagi_Turret03, 9}, {Moffet_Turret_B, 47},
    {Moffet_Turret_C, 48},
};
constexpr int kRayBulletDefaultTurretKind = 6;
} // namespace

int GetTurretBulletType(int iTurretType)
{
    // The remainder is 0, 1 or 2, so this gun draws 40, 41 or 42 and the next one 43, 44 or 45.
    // Two calls for the same gun can differ, so a caller that needs one kind throughout must keep
    // the answer.
    if (iTurretType == GER_Minigame_Flak38_Turret)
        return MsvcRand() % 3 + 40;
    if (iTurretType == USA_Minigame_M45_Turret)
        return MsvcRand() % 3 + 43;
    for (const SRayBulletTurretKind& entry : kRayBulletTurretKinds)
        if (entry.m_iTurret == iTurretType)
            return entry.m_iKind;
    return kRayBulletDefaultTurretKind;
}

void ApplyRayBulletHit(IBullet* pBullet, const SBulletParams& params, SHitTestResult& result)
{
    // The target is taken out of the result before anything else, so that a later update finds
    // none and cannot deliver the hit twice.
    CInteractiveObject* pTarget = result.m_pTarget;
    result.m_pTarget = nullptr;
    if (!pTarget)
        return;
    if (pTarget->GetDesc().m_eObjectType == EOT_PLANE && pTarget->GetDesc().m_iPlayer != 0)
    {
        CHitTestManager* pHitTests = CHitTestManager::GetInstance();
        IWeapon* pWeapon = pBullet->GetWeapon();
        // The second test follows the launch ray at the launch speed, but takes the life time from
        // the weapon's present parameters, because Launch may have cut the bullet's own to the hit
        // time. Without a weapon, parameters or hit-test manager the hit is dropped.
        const SBulletParams* pNow = pWeapon ? pWeapon->GetBulletParams() : nullptr;
        SHitTestRay ray;
        ray.m_vOrigin = params.m_vStartPosition;
        ray.m_vDirection = params.m_vDirection;
        if (!pHitTests || !pNow || !pHitTests->TestSphere(pTarget, ray, params.m_fSpeed, pNow->m_fLifeTime, result))
        {
            result.m_pTarget = nullptr;
            return;
        }
        // The test was given this same result to write to, so the target is cleared once more
        // before the hit is delivered.
        result.m_pTarget = nullptr;
        pTarget->OnBulletHit(pBullet, result.m_iPartIndex);
        return;
    }
    pTarget->OnBulletHit(pBullet, result.m_iPartIndex);
}

// The machine-gun round.

float CRayMachineGunBullet::GetImpactSoundTimer() { return g_fRayBulletImpactSoundTimer; }

void CRayMachineGunBullet::SetImpactSoundTimer(float fSeconds) { g_fRayBulletImpactSoundTimer = fSeconds; }

CRayMachineGunBullet::~CRayMachineGunBullet() { ReleaseTrail(); }

// Overwrites m_pTrail, so it must be entered without one: UpdateBullet checks this, and Launch
// counts on Deactivate having run since the last flight. With an empty pool the bullet flies on
// without a ribbon, already rolled by 0 to 3.3 rad.
void CRayMachineGunBullet::TakeTrail()
{
    // A random roll about the flight direction, so that the ribbons do not all lie alike.
    const float fAngle = static_cast<float>(MsvcRand() % 100) * (1.0f / 30.0f);
    Rotate(GetDirection(), fAngle);
    m_pTrail = CBulletSmokeManager::GetTrailFromPool();
    if (!m_pTrail)
        return;
    m_pTrail->m_pOwner = this;
    // The ribbon starts afresh at the bullet: what it drew for its last bullet, and the
    // stations it added while fading, are gone.
    m_pTrail->Break();
    m_pTrail->Emit(1.0f);
}

// A second call finds no trail and does nothing, which lets the destructor follow Deactivate.
void CRayMachineGunBullet::ReleaseTrail()
{
    if (!m_pTrail)
        return;
    m_pTrail->m_pOwner = nullptr;
    CBulletSmokeManager::ReturnTrailToPool(m_pTrail);
    m_pTrail = nullptr;
}

void CRayMachineGunBullet::Launch(IWeapon* pWeapon)
{
    const bool bMachineGun = pWeapon && pWeapon->GetWeaponType() == EWT_MACHINEGUN;
    if (bMachineGun)
    {
        // The gun's next barrel: the n-th bullet of a shot takes barrel n.
        if (CMachinegunWeapon* pBarrels = dynamic_cast<CMachinegunWeapon*>(pWeapon))
            pBarrels->AdvanceBarrel();
    }
    // Comes after AdvanceBarrel, so that the base launch meets the gun with its next barrel
    // already chosen, and before the reads of m_Params below.
    CBaseBullet::Launch(pWeapon);
    CInteractiveObject* pOwner = pWeapon ? pWeapon->GetOwner() : nullptr;
    const bool bPlayer = pOwner && pOwner->GetDesc().m_iPlayer != 0;
    OrvexVector3f vPosition = m_Params.m_vStartPosition;
    // Spreads the places where a player's rounds appear along the line of fire: a draw of 0.5
    // gives 15 units ahead of the start, a draw of 0 gives 5 behind it. The ray test below starts
    // from m_vStartPosition, so this shift does not change what is hit.
    if (bPlayer)
        vPosition += m_Params.m_vDirection * (RandomFloat(1.0f) * 40.0f - 5.0f);
    SetPosition(vPosition);
    SetOrientation(RayBulletOrientation(m_Params.m_vDirection));
    // A bullet launched again must not carry over hits still pending from its last flight, as
    // UpdateBullet would deliver them.
    m_Result = SHitTestResult();
    m_fAge = 0.0f;

    // Rounds of an EWT_MACHINEGUN weapon get no test here; their m_Result stays empty unless a
    // caller fills it through GetHitTestResult.
    if (!bMachineGun && !m_Params.m_bVisualOnly)
    {
        if (CHitTestManager* pHitTests = CHitTestManager::GetInstance())
        {
            SHitTestRay ray;
            ray.m_vOrigin = m_Params.m_vStartPosition;
            ray.m_vDirection = m_Params.m_vDirection;
            uint32_t uMask = RayBulletOwnMask(pOwner);
            if (bPlayer)
                uMask |= CHitTestManager::MASK_BUILDINGS;
            // On a hit the round lives just as long as it takes to get there: a life of 2 s with a
            // hit at 0.6 s becomes 0.6 s.
            if (pHitTests->TestSegment(ray, m_Params.m_fSpeed, m_Params.m_fLifeTime, m_Result, uMask, pOwner, false))
                m_Params.m_fLifeTime = m_Result.m_fHitTime;
        }
    }
    if (m_Params.m_bTrailAtLaunch)
        TakeTrail();
    SetActive(m_Params.m_bVisibleAtLaunch || bPlayer);
}

void CRayMachineGunBullet::Deactivate()
{
    CBaseBullet::Deactivate();
    ReleaseTrail();
}

// Target, ground and water have separate countdowns, because one result can hold several of them
// at once. The update that ends the flight returns before the movement and adds nothing to the
// sound timer.
void CRayMachineGunBullet::UpdateBullet(float fDeltaTime)
{
    m_fAge += fDeltaTime;
    if (m_Result.m_pTarget || m_Result.m_bGroundHit || m_Result.m_bWaterHit)
    {
        if (m_Result.m_pTarget)
        {
            m_Result.m_fTimeToTarget -= fDeltaTime;
            if (m_Result.m_fTimeToTarget <= 0.0f)
                ApplyRayBulletHit(this, m_Params, m_Result);
        }
        if (m_Result.m_bGroundHit)
        {
            m_Result.m_fTimeToGround -= fDeltaTime;
            if (m_Result.m_fTimeToGround <= 0.0f)
            {
                // The effect is shown just for a round that has a ribbon; the sound does not
                // depend on it.
                if (m_pTrail)
                    RayBulletStartEffect("EPT_BULLET_HIT_LAND", m_Result.m_vGroundPoint);
                if (g_fRayBulletImpactSoundTimer > IMPACT_SOUND_INTERVAL)
                {
                    RayBulletPlaySound3D("bullet hits/small, ground", m_Result.m_vGroundPoint);
                    g_fRayBulletImpactSoundTimer = 0.0f;
                }
                m_Result.m_bGroundHit = false;
            }
        }
        if (m_Result.m_bWaterHit)
        {
            m_Result.m_fTimeToWater -= fDeltaTime;
            if (m_Result.m_fTimeToWater <= 0.0f)
            {
                if (m_pTrail)
                    RayBulletStartEffect("EPT_BULLET_HIT_WATER", m_Result.m_vWaterPoint);
                // Ground and water share the timer, so a sound from a strike on the ground shortly
                // before can silence this one. The flag is cleared all the same, so the strike is
                // handled once.
                if (g_fRayBulletImpactSoundTimer > IMPACT_SOUND_INTERVAL)
                {
                    RayBulletPlaySound3D("bullet hits/small, water", m_Result.m_vWaterPoint);
                    g_fRayBulletImpactSoundTimer = 0.0f;
                }
                m_Result.m_bWaterHit = false;
            }
        }
        // Comes after the three countdowns, so that a hit due in this same update is delivered
        // before the result is emptied.
        m_Result.m_fHitTime -= fDeltaTime;
        if (m_Result.m_fHitTime <= 0.0f)
        {
            m_Params.m_fLifeTime = 0.0f;
            m_Result.m_bGroundHit = false;
            m_Result.m_bWaterHit = false;
            m_Result.m_pTarget = nullptr;
            return;
        }
    }
    // A trail taken here has already been started by TakeTrail, so it gets no second Emit in this
    // update.
    if (m_pTrail)
        m_pTrail->Emit(fDeltaTime);
    else if (m_Params.m_bTrailAtFirstUpdate)
        TakeTrail();
    if (IsActive())
        IncPosition(GetDirection() * (m_Params.m_fSpeed * fDeltaTime));
    else if (m_Params.m_bShowAtFirstUpdate)
    {
        // Makes up for the whole time since launch, during which the hidden round was not moved:
        // at 800 units per second and an age of 0.02 s it appears 16 units along. m_fAge already
        // includes this frame.
        IncPosition(GetDirection() * (m_Params.m_fSpeed * m_fAge));
        SetActive(true);
    }
    g_fRayBulletImpactSoundTimer += fDeltaTime;
}

// The turret-gun round.

CRayTurretBullet::~CRayTurretBullet() { ReleaseTrails(); }

void CRayTurretBullet::ReleaseTrails()
{
    for (CVaporTrail* pTrail : m_Trails)
    {
        pTrail->m_pOwner = nullptr;
        CTurretBulletSmokeManager::ReturnTrailToPool(pTrail);
    }
    m_Trails.Clear();
}

void CRayTurretBullet::Launch(IWeapon* pWeapon)
{
    CBaseBullet::Launch(pWeapon);
    SetPosition(m_Params.m_vStartPosition);
    SetOrientation(RayBulletOrientation(m_Params.m_vDirection));
    // Clearing the target is enough here, since this class's UpdateBullet reads the result's times
    // just while a target is set.
    m_Result.m_pTarget = nullptr;
    // A null weapon leaves pNow null, and the test of pNow therefore also guards the GetOwner call
    // below.
    const SBulletParams* pNow = pWeapon ? pWeapon->GetBulletParams() : nullptr;
    if (pNow && !pNow->m_bVisualOnly)
    {
        if (CHitTestManager* pHitTests = CHitTestManager::GetInstance())
        {
            CInteractiveObject* pOwner = pWeapon->GetOwner();
            SHitTestRay ray;
            ray.m_vOrigin = m_Params.m_vStartPosition;
            ray.m_vDirection = m_Params.m_vDirection;
            // A hit without a target still shortens the flight, but this class shows and plays
            // nothing for it.
            if (pHitTests->TestSegment(ray, m_Params.m_fSpeed, m_Params.m_fLifeTime, m_Result, RayBulletOwnMask(pOwner),
                                       pOwner, false))
                m_Params.m_fLifeTime = m_Result.m_fHitTime;
        }
    }
    // With an empty pool the round flies without a ribbon. The position must be set before this,
    // as the ribbon starts at the bullet.
    if (CVaporTrail* pTrail = CTurretBulletSmokeManager::GetTrailFromPool())
    {
        pTrail->m_vLocalOffset = OrvexVector3f();
        pTrail->m_pOwner = this;
        pTrail->Break();
        pTrail->Emit(1.0f);
        m_Trails.PushBack(pTrail);
    }
}

void CRayTurretBullet::Deactivate()
{
    CBaseBullet::Deactivate();
    ReleaseTrails();
}

void CRayTurretBullet::UpdateBullet(float fDeltaTime)
{
    if (m_Result.m_pTarget)
    {
        m_Result.m_fTimeToTarget -= fDeltaTime;
        if (m_Result.m_fTimeToTarget <= 0.0f)
        {
            ApplyRayBulletHit(this, m_Params, m_Result);
            m_Params.m_fLifeTime = 0.0f;
            m_Result.m_pTarget = nullptr;
            return;
        }
    }
    // The launcher's velocity is added to the bullet's own: 900 forward and 100 sideways over 0.02
    // s move it 18 units forward and 2 sideways. The ray test in Launch does not include this
    // drift.
    OrvexVector3f vMove = GetDirection() * (m_Params.m_fSpeed * fDeltaTime);
    if (m_Params.m_bAddLauncherVelocity)
        vMove += m_Params.m_vLauncherVelocity * fDeltaTime;
    IncPosition(vMove);
    for (CVaporTrail* pTrail : m_Trails)
        pTrail->Emit(fDeltaTime);
}

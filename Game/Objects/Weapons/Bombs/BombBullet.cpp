/*
 * Drives a bomb from its release to its crater through m_iState. OnLaunched takes the release data
 * and starts the fall, which UpdateBullet computes from the start point and the time fallen.
 * Either passing the predicted height or a contact in OnHit calls StartExplosion, which moves to
 * state 2. The following updates then clear the exploded flag, start the effect and leave the
 * crater, one state per update. m_bOverLand and m_pImpactEmitter carry the choice between land and
 * water through these steps.
 */
#include "Game/Objects/Weapons/Bombs/BombBullet.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Weapons/Bombs/DropRelease.h"
#include "Game/Objects/Weapons/WeaponSound.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Game/World/CraterManager.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "Game/World/VorennaWorld.h"

#include <cmath>

namespace
{
// The temporary dust or spray a bomb's touch raises.
constexpr float kBombTouchEffectTime = 3.0f; // s
// Contact groups: what a touch sounds and looks like.
constexpr int kBombObjectGroups = 0xD0;
constexpr int kBombLandingGroup = 0x100;
constexpr int kBombDustGroup = 2;
constexpr int kBombSprayGroup = 4;
} // namespace

CBombBullet::CBombBullet()
    : CExplosiveBullet(EBT_BOMB, OrvexVector3f(-8.0f, -0.5f, -0.5f), OrvexVector3f(8.0f, 0.5f, 0.5f), BOX_GROUP),
      m_pLandEmitter(MakeEmitter(LAND_EFFECT)), m_pWaterEmitter(MakeEmitter(WATER_EFFECT))
{
    // This pointer only selects one of the two owned emitters, so it must not be deleted on its
    // own.
    m_pImpactEmitter = m_pLandEmitter;
}

CBombBullet::~CBombBullet()
{
    delete m_pLandEmitter;
    delete m_pWaterEmitter;
}

void CBombBullet::StopEffects()
{
    // Both are paused because a contact may have switched the bomb from one emitter to the other
    // since its release.
    m_pLandEmitter->SetPaused(true);
    m_pWaterEmitter->SetPaused(true);
}

void CBombBullet::OnLaunched()
{
    m_iState = 1;
    SDropRelease release = TakeDropRelease(m_pWeapon, *this, m_Params);
    m_Params.m_fLifeTime = GetKindTTL();
    // Read after TakeDropRelease, which is handed m_Params along with the bomb.
    m_vStart = m_Params.m_vStartPosition;
    m_vVelocity = release.m_vVelocity;
    m_vPredictedImpact = release.m_vImpact;
    m_bOverLand = !release.m_bWater;
    m_pImpactEmitter = m_bOverLand ? m_pLandEmitter : m_pWaterEmitter;
    m_fFallTime = 0.0f;
    m_vPrevious = m_vStart;
    m_vFlightDirection = GetDirection();
    m_bFlying = true;
    PutBoxIntoSet();
    // The box is put into the set first and gets its live mask in the next UpdateBullet, which is
    // the call at the end of this method.
    m_bCollisionEnablePending = true;
    SetHidden(false);
    m_bCraterMade = false;
    m_iExplosionCount = 0;
    m_bHitAirVehicle = false;
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // This call only makes the box live and returns, so the frame time passed here adds nothing to
    // the fall; movement begins with the next update.
    UpdateBullet(pGlobalData ? pGlobalData->m_session.m_frameTime : 0.0f);
}

void CBombBullet::UpdateBullet(float fDeltaTime)
{
    switch (m_iState)
    {
    case 0:
        // Refilled at each update, which undoes the countdown in CBaseBullet::Update, so a hanging
        // bomb does not age.
        m_Params.m_fLifeTime = GetKindTTL();
        break;
    case 1:
    {
        if (m_bCollisionEnablePending)
        {
            m_pBox->SetMask(LIVE_MASK);
            m_bCollisionEnablePending = false;
            return;
        }
        m_fFallTime += fDeltaTime;
        m_vPrevious = GetGlobalPosition();
        // Computed from the release point and the total fall time rather than added step by step,
        // so rounding errors do not build up.
        const OrvexVector3f vPosition = FallPosition(m_vStart, m_vVelocity, m_fFallTime);
        SetPosition(vPosition);
        const OrvexVector3f vPath = vPosition - m_vPrevious;
        const float fLength = vPath.Length();
        // A step of zero length has no direction; skipping it avoids a division by zero and keeps
        // the last heading.
        if (fLength > 0.0f)
        {
            m_vFlightDirection = vPath * (1.0f / fLength);
            FaceAlong(*this, m_vFlightDirection);
        }
        // Catches a bomb that has met no contact: with a predicted height of 12 it explodes on the
        // first update that puts it below 12.
        if (vPosition.z < m_vPredictedImpact.z)
            StartExplosion(2.0f);
        BlurWhileSeen();
        break;
    }
    case 2:
        m_iState = 3;
        m_bExploded = false;
        break;
    case 3:
        // The flag is read two updates after the explosion began, so OnHit can still set it after
        // calling StartExplosion. A bomb that struck an air vehicle shows no impact effect.
        if (!m_bHitAirVehicle)
            m_pImpactEmitter->SetPaused(false);
        m_iState = 4;
        break;
    case 4:
        // Over land the bomb leaves one crater where it was aimed to strike.
        if (m_bOverLand && !m_bCraterMade)
        {
            IGlobalAccess* pAccess = GetGlobalAccess();
            const CVorennaWorld* pWorld = pAccess ? pAccess->GetWorld() : nullptr;
            if (CCraterManager* pCraters = pWorld ? pWorld->GetCraterManager() : nullptr)
                pCraters->AddCrater(m_vPredictedImpact);
            // Set even when no crater manager was found, so the search is made once per launch.
            m_bCraterMade = true;
        }
        break;
    default:
        break;
    }
}

void CBombBullet::StartExplosion(float fSeconds)
{
    // The emitter must be chosen before this call, since only the chosen one is moved to the bomb.
    m_pImpactEmitter->SetGlobalPosition(GetGlobalPosition());
    const OrvexVector3f vPosition = GetGlobalPosition();
    PlayWeaponSound(m_bOverLand ? "torpedo explosion/1000kg bomb hits ground" : "torpedo explosion/1000kg bomb hits water",
                    &vPosition);
    StartSharedExplosion("CBombBullet::StartExplosion");
    // Replaces what was left of the flight's life time: an argument of 2 gives 4 s for the effect
    // to play.
    m_Params.m_fLifeTime = 2.0f * fSeconds;
    m_iState = 2;
}

void CBombBullet::OnHit(ICollisionallObject3dInterface::SCollisionInfo* pCollision)
{
    if (!pCollision || m_bExploded)
        return;
    const CInteractiveObject* pShooter = GetShooter();
    for (int i = 0; i < pCollision->m_CollisionalObjectSet.GetCount(); ++i)
    {
        const CCollisionalObject3d* pContact = pCollision->m_CollisionalObjectSet.Get(i);
        if (!pContact)
            continue;
        CInteractiveObject* pObject = GetContactObject(pContact);
        // The bomb leaves its own plane's body as it drops: no touch, and its box stays live for
        // what lies below (switched off there, it could strike nothing).
        if (pObject && pObject == pShooter)
            continue;
        // The group is a set of bits, so one contact can match several of the tests below.
        const int iGroup = pContact->GetGroup();
        const bool bGround = (iGroup & (kBombDustGroup | kBombSprayGroup)) != 0;
        // A body of no object is passed over, unless it is the ground or the water.
        if (!pObject && !bGround)
            continue;
        const OrvexVector3f vPosition = GetGlobalPosition();
        if ((iGroup & kBombLandingGroup) || (iGroup & kBombObjectGroups))
            PlayWeaponSound("torpedo explosion/1000kg bomb hits object", &vPosition);
        // Dust is tested first, so a contact carrying both bits raises dust and no spray.
        if (iGroup & kBombDustGroup)
            CParticleCache::GetInstance()->CreateTemporaryEmitter("EPT_VEHICLE_DUST", vPosition, nullptr, kBombTouchEffectTime);
        else if (iGroup & kBombSprayGroup)
            CParticleCache::GetInstance()->CreateTemporaryEmitter("EPT_SHIP_TRAIL", vPosition, nullptr, kBombTouchEffectTime);
        // An object always gets the land effect, but m_bOverLand stays as the release set it. A
        // ship struck over water therefore shows the land effect with the water sound and leaves
        // no crater.
        if (pObject)
            m_pImpactEmitter = m_pLandEmitter;
        else
        {
            // It struck the ground or the water where it fell, the explosion's effect and sound
            // as what it struck.
            m_bOverLand = (iGroup & kBombDustGroup) != 0;
            // Corrected before StartExplosion, which reads both the flag and the emitter.
            m_pImpactEmitter = m_bOverLand ? m_pLandEmitter : m_pWaterEmitter;
        }
        m_pHitObject = pObject;
        StartExplosion(2.0f);
        SetHidden(true);
        if (pObject)
        {
            pObject->OnBulletHit(this, 0);
            if (pObject->GetDesc().m_eObjectType == EOT_AIRVEHICLE)
                m_bHitAirVehicle = true;
        }
        // Only the first contact that counts is handled; going on would explode the bomb again for
        // each further body in the set.
        return;
    }
}

/*
 * Runs flak shells as a small state machine. Launch parks a shell at its burst point in the
 * pending state with its emitters paused; the first update starts the effect and sound, and later
 * updates step it on to done. The zone's shell asks for its blast at launch, while the scripted
 * one hurts its weapon's owner on the second update. Emitters outlive a single shot, so a shell
 * launched again reuses them when the effect is unchanged.
 */
#include "Game/Objects/Weapons/FragZone/FragBullet.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Weapons/FragZone/FragObject.h"
#include "Game/Objects/Weapons/FragZone/FragWeapon.h"
#include "Game/Objects/Weapons/WeaponSound.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/VNManagers/DamageExplosionManager/DamageExplosionManager.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Objects/Camera.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace
{
// The missions whose skies are full of flak hear each burst only from nearer.
constexpr int kFragCrowdedScenes[] = {17, 23, 25};

// Shared by all shells; null means the viewport cameras are measured.
CFragBullet::CameraDistanceSource g_pFragCameraDistanceSource = nullptr;

// The smallest |dx| + |dy| + |dz| to the viewports' cameras; 0 without a camera, so that a
// burst is heard where nothing is watched from.
float FragNearestViewportCamera(const OrvexVector3f& vPosition)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    if (!pRenderManager)
        return 0.0f;
    // FLT_MAX marks that no camera has been found; the return turns it into 0.
    float fNearest = FLT_MAX;
    for (int32_t i = 0; i < pRenderManager->GetScreenViewportCount(); ++i)
    {
        const SScreenViewport* pViewport = pRenderManager->GetScreenViewport(i);
        if (!pViewport || !pViewport->m_pCamera)
            continue;
        // An axis sum, not a straight line: offsets of 300, -400 and 200 give 900, heard within
        // 1000 but not within 500.
        const OrvexVector3f vDelta = pViewport->m_pCamera->GetGlobalPosition() - vPosition;
        fNearest = std::min(fNearest, std::fabs(vDelta.x) + std::fabs(vDelta.y) + std::fabs(vDelta.z));
    }
    return fNearest == FLT_MAX ? 0.0f : fNearest;
}

// A null or empty type becomes the default, so the comparison and the emitter's constructor get a
// usable name.
const char* FragEffectType(const char* szType)
{
    return szType && *szType ? szType : CParticleEmitterCached::DEFAULT_TYPE;
}
} // namespace

void CFragBullet::SetCameraDistanceSource(CameraDistanceSource pSource) { g_pFragCameraDistanceSource = pSource; }

float CFragBullet::GetCameraDistance(const OrvexVector3f& vPosition)
{
    return g_pFragCameraDistanceSource ? g_pFragCameraDistanceSource(vPosition) : FragNearestViewportCamera(vPosition);
}

CFragBullet::CFragBullet(int iBulletType) : CBaseBullet(iBulletType)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    // Without global data the scene is -1, which matches no crowded scene, so the normal hearing
    // distance stays.
    const int iScene = pGlobalData ? pGlobalData->m_session.m_currentScene : -1;
    for (int iCrowded : kFragCrowdedScenes)
        if (iScene == iCrowded)
            m_fHearingDistance = CROWDED_HEARING_DISTANCE;
}

CFragBullet::~CFragBullet()
{
    delete m_pAirBurst;
    delete m_pGroundBurst;
    delete m_pWaterBurst;
}

// Takes the pointer by reference because a changed type deletes the old emitter and puts the new
// one in its place. A pooled shell may next serve a zone with other effects.
void CFragBullet::KeepEmitterOfType(CParticleEmitterCached*& pEmitter, const char* szType)
{
    const char* szWanted = FragEffectType(szType);
    if (pEmitter && std::strcmp(pEmitter->GetType().GetBuffer(), szWanted) == 0)
        return;
    delete pEmitter;
    pEmitter = new CParticleEmitterCached(szWanted);
    pEmitter->SetPaused(true);
}

void CFragBullet::StartEmitterAt(CParticleEmitterCached* pEmitter, const OrvexVector3f& vPosition)
{
    if (!pEmitter)
        return;
    pEmitter->SetGlobalPosition(vPosition);
    pEmitter->Restart();
    pEmitter->SetPaused(false);
}

void CFragBullet::Launch(IWeapon* pWeapon)
{
    // The base launch comes first: the position and blast values below are read from m_Params,
    // which describes this shot.
    CBaseBullet::Launch(pWeapon);
    m_bFlying = false;
    const CFragWeapon* pFlak = dynamic_cast<const CFragWeapon*>(pWeapon);
    const CFragObject* pZone = pFlak ? pFlak->GetZone() : nullptr;
    // A weapon that is no flak weapon, or has no zone, gives an air burst with the default effect.
    m_bGroundMode = pZone && pZone->GetGroundBursts() == 1;
    if (!m_bGroundMode)
        KeepEmitterOfType(m_pAirBurst, pZone ? pZone->GetAirBurstEffect().GetBuffer() : nullptr);
    else
    {
        // Ground mode is only set with a zone, so pZone is not null here. Both emitters are
        // prepared because the choice between them waits for the burst height.
        KeepEmitterOfType(m_pGroundBurst, pZone->GetGroundBurstEffect().GetBuffer());
        KeepEmitterOfType(m_pWaterBurst, pZone->GetGroundBurstEffect2().GetBuffer());
    }
    // A reused shell still holds the state of its last shot; without this reset, a done shell
    // would never burst again.
    m_iState = STATE_PENDING;
    SetPosition(m_Params.m_vStartPosition);
    SetOrientation(OrvexMatrix3x3());
    IGlobalAccess* pAccess = GetGlobalAccess();
    if (CDamageExplosionManager* pExplosions = pAccess ? pAccess->GetDamageExplosionManager() : nullptr)
        pExplosions->CreateExplosionAt(this, m_Params.m_fExplosionRange, m_Params.m_fExplosionDamage,
                                       m_Params.m_bVisualOnly, nullptr);
}

void CFragBullet::Explode(float fSeconds)
{
    m_iState = STATE_BURST;
    m_bExploded = true;
    // Replaces whatever life time the weapon gave. The factory updates only bullets with life time
    // left, so this keeps the shell out of the pool while its effect plays.
    m_Params.m_fLifeTime = fSeconds;
}

void CFragBullet::UpdateBullet(float /*fDeltaTime*/)
{
    switch (m_iState)
    {
    case STATE_PENDING:
    {
        const OrvexVector3f vPosition = GetGlobalPosition();
        const char* szSound = AIR_BURST_SOUND;
        // In ground mode the height picks the effect: z above 0 is ground, 0 or below is water.
        if (!m_bGroundMode)
            StartEmitterAt(m_pAirBurst, vPosition);
        else if (vPosition.z > 0.0f)
        {
            StartEmitterAt(m_pGroundBurst, vPosition);
            szSound = GROUND_BURST_SOUND;
        }
        else
        {
            StartEmitterAt(m_pWaterBurst, vPosition);
            szSound = WATER_BURST_SOUND;
        }
        if (GetCameraDistance(vPosition) < m_fHearingDistance)
            PlayWeaponSound(szSound, &vPosition);
        SetActive(false);
        Explode(BURST_LIFE_TIME);
        break;
    }
    case STATE_BURST:
        // The exploded flag thus stays set from the bursting update until the next one.
        m_bExploded = false;
        m_iState = STATE_SETTLING;
        break;
    case STATE_SETTLING:
        m_iState = STATE_DONE;
        break;
    default:
        break;
    }
}

// Pauses the effects but keeps the emitters for the next launch. Each is checked because a shell
// may hold emitters from both air and ground launches, or lack some.
void CFragBullet::Deactivate()
{
    CBaseBullet::Deactivate();
    if (m_pAirBurst)
        m_pAirBurst->SetPaused(true);
    if (m_pGroundBurst && !m_pGroundBurst->IsPaused())
        m_pGroundBurst->SetPaused(true);
    if (m_pWaterBurst && !m_pWaterBurst->IsPaused())
        m_pWaterBurst->SetPaused(true);
}

void CFakeFragBullet::Launch(IWeapon* pWeapon)
{
    // Calls the base launch directly, passing over CFragBullet::Launch, which would read a zone
    // and request a blast.
    CBaseBullet::Launch(pWeapon);
    m_bFlying = false;
    m_bGroundMode = false;
    // The effect never varies, so the emitter is made once and needs no type check.
    if (!m_pAirBurst)
    {
        m_pAirBurst = new CParticleEmitterCached(BURST_EFFECT);
        m_pAirBurst->SetPaused(true);
    }
    m_iState = STATE_PENDING;
    SetPosition(m_Params.m_vStartPosition);
    SetOrientation(OrvexMatrix3x3());
}

void CFakeFragBullet::UpdateBullet(float /*fDeltaTime*/)
{
    switch (m_iState)
    {
    case STATE_PENDING:
    {
        const OrvexVector3f vPosition = GetGlobalPosition();
        StartEmitterAt(m_pAirBurst, vPosition);
        PlayWeaponSound(AIR_BURST_SOUND, &vPosition);
        SetActive(false);
        Explode(BURST_LIFE_TIME);
        break;
    }
    case STATE_BURST:
    {
        CInteractiveObject* pOwner = m_pWeapon ? m_pWeapon->GetOwner() : nullptr;
        // A range of 0 would divide by zero below, so such a shell does no damage.
        if (pOwner && m_Params.m_fExplosionRange > 0.0f)
        {
            // Measured on this update, so the owner's movement since the burst counts.
            const OrvexVector3f vDelta = pOwner->GetGlobalPosition() - GetGlobalPosition();
            const float fDistance = std::max(std::fabs(vDelta.x), std::max(std::fabs(vDelta.y), std::fabs(vDelta.z)));
            // With range 100, damage 40 and offsets 30, -50 and 20, the distance is 50, the
            // falloff 0.5 and the loss 20 hit points. From 100 outwards the loss is 0.
            const float fFalloff = std::max(0.0f, 1.0f - fDistance / m_Params.m_fExplosionRange);
            pOwner->ChangeHitPoints(-(m_Params.m_fExplosionDamage * fFalloff));
        }
        m_iState = STATE_SETTLING;
        break;
    }
    case STATE_SETTLING:
        m_iState = STATE_DONE;
        break;
    default:
        break;
    }
}

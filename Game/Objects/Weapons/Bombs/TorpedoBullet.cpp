/*
 * Runs a torpedo as a state machine that UpdateBullet advances: fall, water entry, level run and
 * explosion, or an end without damage on land. OnLaunched takes the release prediction and settles
 * the outcome of the fall in m_bFallEnds, m_bOverLand and m_bBreaksOnEntry, which the falling
 * state reads. EnterWater then sets the heading, speed and length of the run. Explode asks for the
 * damage at once, while the impact emitter starts in the next UpdateBullet call.
 */
#include "Game/Objects/Weapons/Bombs/TorpedoBullet.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Weapons/Bombs/DropRelease.h"
#include "Game/Objects/Weapons/WeaponSound.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundObject.h"

#include <algorithm>
#include <cmath>

CTorpedoBullet::CTorpedoBullet()
    : CExplosiveBullet(EBT_TORPEDO, OrvexVector3f(-8.0f, -0.5f, -0.5f), OrvexVector3f(8.0f, 0.5f, 0.5f), BOX_GROUP),
      m_pWakeEmitter(MakeEmitter(WAKE_EFFECT)), m_pExplosionEmitter(MakeEmitter(IMPACT_EFFECT)),
      m_pLandEmitter(MakeEmitter(LAND_EFFECT))
{
    // An alias for the base class's getter, so the destructor deletes this emitter through
    // m_pExplosionEmitter alone.
    m_pImpactEmitter = m_pExplosionEmitter;
    COrvexEngine* pEngine = GetOrvexEngine();
    if (CSoundManager* pSound = pEngine ? pEngine->GetSoundManager() : nullptr)
        m_pWaterSound = pSound->CreateSoundObject3DAttached(WATER_SOUND, this, true, true);
}

CTorpedoBullet::~CTorpedoBullet()
{
    if (m_pWaterSound)
    {
        m_pWaterSound->Stop(true);
        m_pWaterSound->Release();
        delete m_pWaterSound;
    }
    delete m_pWakeEmitter;
    delete m_pExplosionEmitter;
    delete m_pLandEmitter;
}

void CTorpedoBullet::StopEffects()
{
    m_pWakeEmitter->SetPaused(true);
    m_pExplosionEmitter->SetPaused(true);
    m_pLandEmitter->SetPaused(true);
}

void CTorpedoBullet::OnLaunched()
{
    m_iState = 1;
    const SDropRelease release = TakeDropRelease(m_pWeapon, *this, m_Params);
    m_Params.m_fLifeTime = GetKindTTL();
    m_vStart = m_Params.m_vStartPosition;
    m_vVelocity = release.m_vVelocity;
    m_vImpactPoint = release.m_vImpact;
    m_bFallEnds = release.m_bValid;
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const float fMaxDrop = pGlobalData ? pGlobalData->m_physicsData.GetMaxDropAltitude(EBT_TORPEDO) : 0.0f;
    // With a highest drop of 100, a release at z 130 over water at z 0 breaks up and one at z 90
    // does not. Over land the flag may be set too, but UpdateBullet tests m_bOverLand first.
    m_bBreaksOnEntry = release.m_bValid && (m_vStart.z - m_vImpactPoint.z) > fMaxDrop;
    m_bOverLand = release.m_bValid && !release.m_bWater;
    PutBoxIntoSet();
    m_pBox->SetMask(LIVE_MASK);
    m_fFallTime = 0.0f;
    m_bFlying = true;
    m_fDistanceRun = 0.0f;
    m_iExplosionCount = 0;
    // Moves the torpedo within the launch itself, so the fields that the falling state reads,
    // m_fFallTime included, must be set by now.
    UpdateBullet(pGlobalData ? pGlobalData->m_session.m_frameTime : 0.0f);
}

void CTorpedoBullet::EnterWater()
{
    m_iState = 3;
    m_Params.m_fLifeTime = GetKindTTL();
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    m_Params.m_fSpeed = pGlobalData ? pGlobalData->m_physicsData.GetBulletSpeed(EBT_TORPEDO, false) : 0.0f;
    // Level, on the heading it had.
    OrvexVector3f vHeading = GetDirection();
    // A direction of (0, 0.6, -0.8) flattens to length 0.6 and is scaled to (0, 1, 0). A nose
    // pointing straight down leaves no heading, so the run then goes along +X instead of dividing
    // by zero.
    vHeading.z = 0.0f;
    const float fLength = vHeading.Length();
    vHeading = fLength > 0.0f ? vHeading * (1.0f / fLength) : OrvexVector3f(1.0f, 0.0f, 0.0f);
    SetOrientation(vHeading, OrvexVector3f(0.0f, 0.0f, 1.0f));
    // A life of 20 s at 25 units/s gives a reach of 500; an obstacle traced at 180 shortens the
    // run to 180. Without a trace hit the whole reach stands.
    const float fReach = m_Params.m_fLifeTime * m_Params.m_fSpeed;
    m_fRunLength = fReach;
    SRay ray;
    ray.m_vOrigin = GetGlobalPosition();
    ray.m_vDirection = vHeading;
    SWorldTraceResult trace;
    if (fReach > 0.0f && TraceRayAgainstWorld(ray, fReach, trace, true, true, false) && trace.m_pNearest)
    {
        m_fRunLength = trace.m_pNearest->m_fDistance;
        m_vImpactPoint = trace.m_pNearest->m_vPoint;
    }
    StartEmitterHere(m_pWakeEmitter);
    const OrvexVector3f vPosition = GetGlobalPosition();
    PlayWeaponSound(ENTRY_SOUND, &vPosition);
    if (m_pWaterSound)
        m_pWaterSound->KeyOff("collision progress");
}

void CTorpedoBullet::UpdateBullet(float fDeltaTime)
{
    const OrvexVector3f vHere = GetGlobalPosition();
    switch (m_iState)
    {
    case 0:
        m_Params.m_fLifeTime = GetKindTTL();
        break;
    case 1:
    {
        m_fFallTime += fDeltaTime;
        // The fall keeps the torpedo alive only while it has a height to reach.
        if (m_bFallEnds)
            m_Params.m_fLifeTime = GetKindTTL();
        // Worked out from the release point and the total fall time, not step by step, so the
        // frame rate does not bend the path: with gravity -10, a level release is 20 below its
        // start after 2 s.
        OrvexVector3f vPosition = FallPosition(m_vStart, m_vVelocity, m_fFallTime);
        SetPosition(vPosition);
        const OrvexVector3f vForward = GetDirection();
        if (vForward.z > LEVEL_TOLERANCE || vForward.z < -LEVEL_TOLERANCE)
        {
            // Turns toward the level orientation of its heading (world up its up) by the frame's
            // share, along the shorter arc.
            OrvexVector3f vLevel(vForward.x, vForward.y, 0.0f);
            const float fLevelLength = vLevel.Length();
            if (fLevelLength > 0.0f)
            {
                vLevel = vLevel * (1.0f / fLevelLength);
                const OrvexVector3f vUp(0.0f, 0.0f, 1.0f);
                OrvexQuaternion qLevel;
                qLevel.SetFromMatrix(OrvexMatrix3x3::FromColumns(vLevel, vUp.Cross(vLevel), vUp));
                OrvexQuaternion qTurned;
                // A frame of 0.02 s closes 2% of the remaining angle, so the turn slows as the
                // nose nears level; the clamp keeps a frame longer than 1 s from turning past it.
                qTurned.Slerp(GetOrientation(), qLevel, std::clamp(fDeltaTime, 0.0f, 1.0f));
                qTurned.Normalize(); // against the rounding of the orientation read back each frame
                SetOrientation(qTurned);
            }
        }
        // Without a valid prediction the impact height is -FLT_MAX, so the fall goes on. Otherwise
        // the frame's overshoot is taken back: sinking 60 units/s with frames of 0.05 s, the
        // torpedo may be up to 3 units too low.
        if (vPosition.z < m_vImpactPoint.z)
        {
            vPosition.z = m_vImpactPoint.z;
            SetPosition(vPosition);
            if (m_pWaterSound)
                m_pWaterSound->Play();
            if (m_bOverLand)
            {
                LogEnd("torpedo", "hit the ground short of the water, no damage");
                m_iState = 5;
            }
            else if (m_bBreaksOnEntry)
            {
                LogEnd("torpedo", "dropped too high, broke up entering the water");
                Explode(EXPLOSION_TIME);
            }
            else
                m_iState = 2;
        }
        BlurWhileSeen();
        break;
    }
    case 2:
        EnterWater();
        break;
    case 3:
    {
        const float fStep = m_Params.m_fSpeed * fDeltaTime;
        IncPosition(GetDirection() * fStep);
        m_pWakeEmitter->SetGlobalPosition(GetGlobalPosition());
        m_fDistanceRun += fStep;
        if (m_fDistanceRun > m_fRunLength)
        {
            LogEnd("torpedo", "exploded at the end of its run");
            Explode(EXPLOSION_TIME);
        }
        break;
    }
    case 4:
        // Reached in the call after Explode, which has already hidden the torpedo and set its
        // remaining life. m_bExploded stays set until state 6 clears it one call later.
        m_pWakeEmitter->SetPaused(true);
        StartEmitterHere(m_pExplosionEmitter);
        PlayWeaponSound("torpedo explosion/torpedo explosion", &vHere);
        m_iState = 6;
        break;
    case 5:
        SetHidden(true);
        // Also set for a torpedo that struck an object before the water, so IsOverLand reports
        // both ends alike.
        m_bOverLand = true;
        PlayWeaponSound("torpedo explosion/rocket explosion", &vHere);
        m_Params.m_fLifeTime = LAND_IMPACT_TIME;
        StartEmitterHere(m_pLandEmitter);
        m_iState = 7;
        break;
    case 6:
        m_bExploded = false;
        m_iState = 7;
        break;
    default:
        break;
    }
}

void CTorpedoBullet::Explode(float fSeconds)
{
    SetHidden(true);
    const OrvexVector3f vPosition = GetGlobalPosition();
    PlayWeaponSound(EXPLOSION_SOUND, &vPosition);
    m_Params.m_fLifeTime = fSeconds;
    m_iState = 4;
    StartSharedExplosion(nullptr);
}

void CTorpedoBullet::OnHit(ICollisionallObject3dInterface::SCollisionInfo* pCollision)
{
    if (!pCollision || m_bExploded)
        return;
    const CInteractiveObject* pShooter = GetShooter();
    for (int i = 0; i < pCollision->m_CollisionalObjectSet.GetCount(); ++i)
    {
        CInteractiveObject* pObject = GetContactObject(pCollision->m_CollisionalObjectSet.Get(i));
        // The shooter is passed over, because the box is live from the moment the torpedo leaves
        // the shooter's own rack.
        if (!pObject || pObject == pShooter)
            continue;
        if (m_iState == 3)
        {
            // Set before Explode, which passes the hit object on to the damage explosion.
            m_pHitObject = pObject;
            pObject->OnBulletHit(this, 0);
            LogEnd("torpedo", "exploded on", pObject);
            Explode(EXPLOSION_TIME);
            return;
        }
        LogEnd("torpedo", "struck", pObject, " before reaching the water, no damage");
        m_iState = 5;
        // m_bExploded stays false on this path, so taking the box out is what stops further
        // contacts.
        m_pBox->SetMask(0);
        TakeBoxOutOfSet();
        return;
    }
}

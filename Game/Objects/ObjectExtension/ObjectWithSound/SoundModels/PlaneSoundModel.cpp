/*
 * Turns a plane's events and state into sound: an attached engine and machine gun, plus single
 * impacts, hits and cockpit sounds. The constructor subscribes to the plane and reads event names
 * and engine speeds from its record; Update then steers the engine sound by speed, damage, boost
 * and siren. A player's plane uses prefixed events and keeps its sounds at a distance, while other
 * planes gain and lose theirs with the distance to the cameras. An impact or the destruction sets
 * m_bCrashed, which halts Update until the plane flies again.
 */
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/PlaneSoundModel.h"

#include "Game/Cameras/VNCameraManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/Bullet.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Sound/MissionSoundManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/DelayedSoundObject.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundObject.h"

#include <algorithm>

// The family numbers double as sound classes, so a listed family is returned unchanged. The class
// decides about the siren, the landing sound and how a breakdown is heard.
int CPlaneSoundModel::GetSoundClass(int32_t iPlaneType)
{
    const int32_t iFamily = CBasePlane::GetPlaneFamily(iPlaneType);
    switch (iFamily)
    {
    case SOUND_CLASS_SIREN:
    case SOUND_CLASS_JET_GER:
    case SOUND_CLASS_FLYING_BOAT:
    case SOUND_CLASS_JET_ENG:
        return iFamily;
    default:
        return SOUND_CLASS_NONE;
    }
}

CPlaneSoundModel::CPlaneSoundModel(IPlaneSoundOwner* pPlane)
    : CSoundModel(pPlane->GetPlaneObject(), HIT_EVENT, nullptr), m_pPlane(pPlane)
{
    CInteractiveObject* pObject = pPlane->GetPlaneObject();
    m_fHighestHealthRatio = ComputeHealthRatio(pObject);
    pPlane->GetPlaneStateEvent().Add(this, &CPlaneSoundModel::OnPlaneStateChanged);
    pPlane->GetPlaneBulletCreatedEvent().Add(this, &CPlaneSoundModel::OnBulletCreated);
    pPlane->GetPlaneCollisionEvent().Add(this, &CPlaneSoundModel::OnPlaneCollision);
    pPlane->GetPlaneEvent().Add(this, &CPlaneSoundModel::OnPlaneEvent);
    pObject->GetDestroyedEvent().Add(this, &CPlaneSoundModel::OnPlaneDestroyed);
    pObject->GetPhysicalStateEvent().Add(this, &CPlaneSoundModel::OnPhysicalStateChanged);

    m_bPlayer = pObject->GetDesc().m_iPlayer != 0;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SBasePlaneConfig* pRecord = pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(pPlane->GetPlaneType()) : nullptr;
    if (pRecord)
    {
        const SPlaneMotionConfig& motion = m_bPlayer ? pRecord->m_PlayerMotion : pRecord->m_AIMotion;
        m_fEngineMinSpeed = motion.m_fEngineMinSpeed;
        m_fEngineMaxSpeed = motion.m_fEngineMaxSpeed;
        m_sEngineEvent = pRecord->m_sSoundEngineEvent;
        m_sMachineGunEvent = pRecord->m_sSoundMachineGunEvent;
    }
    m_fMidSpeed = (m_fEngineMinSpeed + m_fEngineMaxSpeed) * 0.5f;

    if (m_bPlayer)
    {
        // An empty name means no sound and has to stay empty; with the prefix added it would pass
        // the IsEmpty tests in CreateSounds.
        if (!m_sEngineEvent.IsEmpty())
            m_sEngineEvent = OrvexString(PLAYER_PREFIX) + m_sEngineEvent;
        if (!m_sMachineGunEvent.IsEmpty())
            m_sMachineGunEvent = OrvexString(PLAYER_PREFIX) + m_sMachineGunEvent;
        CreateSounds();
        m_bActive = true;
        IGlobalAccess* pAccess = GetGlobalAccess();
        IMissionSoundManager* pMissionSound = pAccess ? pAccess->GetMissionSoundManager() : nullptr;
        m_pCinematicEvent = pMissionSound ? pMissionSound->GetPlaneSoundsEvent() : nullptr;
        if (m_pCinematicEvent)
            m_pCinematicEvent->Add(this, &CPlaneSoundModel::OnCinematicMode);
    }

    CSoundManager* pSound = GetSoundManager();
    // The wrapper is made even without a sound manager, so the other methods use m_pTreeSound
    // without a null check.
    m_pTreeSound = new CDelayedSoundObject(pSound ? pSound->CreateSoundObject(TREE_EVENT, true, true) : nullptr, TREE_DELAY);
}

// Takes back the constructor's subscriptions, so the plane and the cinematic event must still
// exist here; a handler left behind would be called on a deleted model.
CPlaneSoundModel::~CPlaneSoundModel()
{
    m_pTreeSound->Stop(true);
    delete m_pTreeSound;
    m_pTreeSound = nullptr;
    CInteractiveObject* pObject = m_pPlane->GetPlaneObject();
    m_pPlane->GetPlaneStateEvent().Remove(this, &CPlaneSoundModel::OnPlaneStateChanged);
    m_pPlane->GetPlaneBulletCreatedEvent().Remove(this, &CPlaneSoundModel::OnBulletCreated);
    m_pPlane->GetPlaneCollisionEvent().Remove(this, &CPlaneSoundModel::OnPlaneCollision);
    m_pPlane->GetPlaneEvent().Remove(this, &CPlaneSoundModel::OnPlaneEvent);
    pObject->GetDestroyedEvent().Remove(this, &CPlaneSoundModel::OnPlaneDestroyed);
    pObject->GetPhysicalStateEvent().Remove(this, &CPlaneSoundModel::OnPhysicalStateChanged);
    if (m_pCinematicEvent)
        m_pCinematicEvent->Remove(this, &CPlaneSoundModel::OnCinematicMode);
    DestroySounds();
}

void CPlaneSoundModel::PlayAtPlane(const char* szEvent) const
{
    if (CSoundManager* pSound = GetSoundManager())
        pSound->PlayEvent3D(szEvent, m_pPlane->GetPlaneObject()->GetGlobalPosition(), 1.0f, 0.0f);
}

void CPlaneSoundModel::Play2D(const char* szEvent, float fVolume) const
{
    if (CSoundManager* pSound = GetSoundManager())
        pSound->PlayEvent(szEvent, fVolume, 0.0f);
}

// After a refusal, a new request waits until the manager's count of freed voices differs from the
// one noted. Refused at 12, the plane holds back while the count reads 12 and asks again at 13.
// Without this a near plane would ask on every update.
bool CPlaneSoundModel::MayAskForEngine() const
{
    if (!m_bEngineRefused)
        return true;
    const CSoundManager* pSound = GetSoundManager();
    return pSound && pSound->GetFreedVoiceCount() != m_uFreedVoicesAtRefusal;
}

void CPlaneSoundModel::NoteEngineRefused()
{
    const CSoundManager* pSound = GetSoundManager();
    m_bEngineRefused = true;
    m_uFreedVoicesAtRefusal = pSound ? pSound->GetFreedVoiceCount() : 0;
}

// Makes just the sounds that are missing and have an event name, so repeated calls do not replace
// a live sound.
void CPlaneSoundModel::CreateSounds()
{
    CSoundManager* pSound = GetSoundManager();
    if (!pSound)
        return;
    CInteractiveObject* pObject = m_pPlane->GetPlaneObject();
    const bool bWanted = (!m_pEngineSound && !m_sEngineEvent.IsEmpty()) || (!m_pMachineGunSound && !m_sMachineGunEvent.IsEmpty());
    if (!bWanted || !MayAskForEngine())
        return;
    if (!m_pEngineSound && !m_sEngineEvent.IsEmpty())
        m_pEngineSound = pSound->CreateSoundObject3DAttached(m_sEngineEvent.AsChar(), pObject, false, false);
    if (!m_pMachineGunSound && !m_sMachineGunEvent.IsEmpty())
        m_pMachineGunSound = pSound->CreateSoundObject3DAttached(m_sMachineGunEvent.AsChar(), pObject, false, true);
    // One refusal of the two is enough to start the wait. The sound that was granted is kept, and
    // a later call asks for the other alone.
    if ((!m_pEngineSound && !m_sEngineEvent.IsEmpty()) || (!m_pMachineGunSound && !m_sMachineGunEvent.IsEmpty()))
        NoteEngineRefused();
    else
        m_bEngineRefused = false;
}

void CPlaneSoundModel::DestroySounds()
{
    auto DestroyPlaneSound = [](auto*& pSound) {
        if (!pSound)
            return;
        pSound->Stop(true);
        pSound->Release();
        delete pSound;
        pSound = nullptr;
    };
    DestroyPlaneSound(m_pEngineSound);
    DestroyPlaneSound(m_pMachineGunSound);
    DestroyPlaneSound(m_pBreakdownSound);
    // The flag has to fall with the gun sound, or SetShooting(true) would see no change and leave
    // a newly made sound silent.
    m_bShooting = false;
}

bool CPlaneSoundModel::IsNearCameras() const
{
    return CVNCameraManager::GetDistanceToCameras(m_pPlane->GetPlaneObject()->GetGlobalPosition()) < NEAR_DISTANCE;
}

// The health share of the worst critical part, 1 when there is none. Parts at 80 of 100 and 30 of
// 60 give 0.5. Parts without a maximum are passed over to avoid dividing by 0.
float CPlaneSoundModel::CriticalHealthShare() const
{
    float fShare = 1.0f;
    for (const CPhysicalPartInfo& part : m_pPlane->GetPlaneObject()->GetConstPhysicalState())
        if (part.m_bCritical && part.m_fMaxHealth > 0.0f)
            fShare = std::min(fShare, part.m_fHealth / part.m_fMaxHealth);
    return fShare;
}

void CPlaneSoundModel::Update(float fDeltaTime)
{
    // A crashed plane also skips its timers and the tree sound; OnPlaneStateChanged lifts this
    // when it flies again.
    if (m_bCrashed)
        return;
    CInteractiveObject* pObject = m_pPlane->GetPlaneObject();
    if (!m_bPlayer && pObject->GetDesc().m_iPlayer != 0)
    {
        m_bPlayer = true;
        m_bActive = true;
        CreateSounds();
    }
    UpdateEngineSound(fDeltaTime);
    UpdateLandingGear();
    // Other planes hold sounds just while active and near; leaving the range deletes them and
    // returning makes them anew. UpdateEngineSound has already run, so an engine sound made here
    // starts playing on the next update.
    if (!m_bPlayer && !m_bCrashed)
    {
        if (m_bActive && IsNearCameras())
        {
            if (!m_pEngineSound)
                CreateSounds();
        }
        else
        {
            DestroySounds();
        }
    }
    m_pTreeSound->Update(fDeltaTime);
    m_fBreakdownLeft -= fDeltaTime;
    if (m_fHitPause > 0.0f)
        m_fHitPause -= fDeltaTime;
}

void CPlaneSoundModel::UpdateEngineSound(float fDt)
{
    CInteractiveObject* pObject = m_pPlane->GetPlaneObject();
    if (!m_bActive)
    {
        if (pObject->IsEnabled())
        {
            m_bActive = true;
            if (m_bPlayer || IsNearCameras())
                CreateSounds();
        }
        if (!m_bActive)
            return;
    }
    const float fReference = m_pPlane->GetReferenceSpeed();
    float fThrottle = 0.0f;
    // Relative speed over the middle of the engine's range, times its top. With limits 0.5 and 1.5
    // the middle is 1, so a plane at its reference speed gives 1 / 1 * 1.5 = 1.5, before
    // THROTTLE_SCALE and the clamp to 0..1. A divisor of 0 leaves the throttle at 0.
    if (fReference != 0.0f && m_fMidSpeed != 0.0f)
        fThrottle = (m_pPlane->GetPlaneSpeed() / fReference) / m_fMidSpeed * m_fEngineMaxSpeed;
    if (!m_pEngineSound)
        return;
    // A silent engine is started here and gets volume and throttle from the next update on. A
    // failed Play is noted as a refusal and waits like a failed creation.
    if (!m_pEngineSound->IsPlaying() && !m_bCrashed)
    {
        if (MayAskForEngine())
        {
            if (m_pEngineSound->Play())
                m_bEngineRefused = false;
            else
                NoteEngineRefused();
        }
    }
    else
    {
        // The volume moves by 1 per second, up under boost and down without it. During a breakdown
        // it is left alone, or the low volume set by OnEngineBreakdown would be overwritten on the
        // next update.
        if (m_bPlayer && m_fBreakdownLeft <= 0.0f)
        {
            m_fEngineVolume += m_bBoosting ? fDt : -fDt;
            m_fEngineVolume = std::clamp(m_fEngineVolume, MIN_ENGINE_VOLUME, 1.0f);
            m_pEngineSound->SetVolume(m_fEngineVolume);
        }
        m_pEngineSound->SetParameter("throttle", std::clamp(fThrottle * THROTTLE_SCALE, 0.0f, 1.0f));
    }
    if (m_bSiren && GetSoundClass(m_pPlane->GetPlaneType()) == SOUND_CLASS_SIREN)
    {
        m_fSirenLevel = std::clamp(m_fSirenLevel + m_fSirenRate * fDt, 0.0f, 1.0f);
        m_pEngineSound->SetParameter("jericho sirene", m_fSirenLevel);
    }
    const float fDamage = m_pPlane->GetEngineDamage();
    // Engine damage and critical parts combine: damage 0.4 with a health share of 0.5 gives 1 -
    // 0.6 * 0.5 = 0.7. At damage 0 the parameter is left to OnHealthRatioChanged.
    if (m_bPlayer && fDamage > 0.0f)
        m_pEngineSound->SetParameter("engine failure",
                                     std::clamp(1.0f - (1.0f - fDamage) * CriticalHealthShare(), 0.0f, 1.0f));
}

// A ratio above the highest so far raises the mark and is not passed to CSoundModel. A repair that
// stays at or below the mark is passed on just like a loss of health.
void CPlaneSoundModel::OnHealthRatioChanged(float fRatio)
{
    if (fRatio > m_fHighestHealthRatio)
    {
        m_fHighestHealthRatio = fRatio;
        return;
    }
    CSoundModel::OnHealthRatioChanged(fRatio);
    if (m_bPlayer && m_pEngineSound && m_pPlane->GetEngineDamage() == 0.0f)
        m_pEngineSound->SetParameter("engine failure", std::clamp(1.0f - CriticalHealthShare(), 0.0f, 1.0f));
}

// Sounds once as the gear leaves an end position: 0 to 0.1 or 1 to 0.9 plays, 0.1 to 0.2 does not.
// A jump from 0 to 1 within one update is silent, since the new value must lie strictly between.
void CPlaneSoundModel::UpdateLandingGear()
{
    if (!m_bPlayer || !m_bActive)
        return;
    const float fGear = m_pPlane->GetLandingGear();
    if (fGear != m_fLastLandingGear && (m_fLastLandingGear == 0.0f || m_fLastLandingGear == 1.0f) && fGear > 0.0f &&
        fGear < 1.0f)
        Play2D("player/landing/landing gear open close");
    m_fLastLandingGear = fGear;
}

void CPlaneSoundModel::OnPlaneStateChanged(const SPlaneState& state)
{
    if (state.m_iState == EPS_LANDING)
    {
        if (m_bPlayer && GetSoundClass(m_pPlane->GetPlaneType()) != SOUND_CLASS_FLYING_BOAT)
            Play2D("player/landing/landing, concrete");
        return;
    }
    // Flying after a fall or crash is a fresh start. Clearing m_bCrashed lets Update run again,
    // and the part flags are cleared so that losing the same parts again is heard.
    if (state.m_iState == EPS_FLYING &&
        (state.m_iPreviousState == EPS_FALLING || state.m_iPreviousState == EPS_CRASHING ||
         state.m_iPreviousState == EPS_CRASHED))
    {
        m_bCrashed = false;
        std::fill(std::begin(m_abPartExploded), std::end(m_abPartExploded), false);
        if (m_pEngineSound)
            m_pEngineSound->SetParameter("engine failure", 0.0f);
        m_pTreeSound->Stop(true);
    }
}

void CPlaneSoundModel::OnPlaneEvent(const SPlaneEventInfo& info)
{
    if (!m_bActive)
        return;
    static const char* const PLAYER_IMPACTS[3] = {"torpedo explosion/1000kg bomb hits water",
                                                  "torpedo explosion/1000kg bomb hits ground",
                                                  "torpedo explosion/1000kg bomb hits object"};
    static const char* const AI_IMPACTS[3] = {"torpedo explosion/250kg bomb hits water",
                                              "torpedo explosion/250kg bomb hits ground",
                                              "torpedo explosion/250kg bomb hits object"};
    int iImpact = -1;
    if (info.m_iKind == 0)
        iImpact = 0;
    else if (info.m_iKind == 1 || info.m_iKind == 4)
        iImpact = 1;
    else if (info.m_iKind == 2)
        iImpact = 2;
    // The first impact sets m_bCrashed and silences later ones. After OnPlaneDestroyed, which sets
    // it too, an impact makes no sound.
    if (iImpact >= 0 && !m_bCrashed)
    {
        m_bCrashed = true;
        if (m_bPlayer)
        {
            PlayAtPlane(PLAYER_IMPACTS[iImpact]);
            m_pTreeSound->KeyOff("collision progress");
        }
        else
        {
            PlayAtPlane(AI_IMPACTS[iImpact]);
        }
    }
    if (m_bCrashed)
        return;
    if (info.m_iKind == 8)
        m_pTreeSound->Play();
    else if (info.m_iKind == 9 && m_pTreeSound->IsPlaying())
        m_pTreeSound->KeyOff("collision progress");
}

void CPlaneSoundModel::OnPlaneCollision(const SPlaneCollisionInfo& /*info*/)
{
    if (m_bPlayer)
        PlayAtPlane("collisions/with plane");
}

void CPlaneSoundModel::OnBulletCreated(IBullet* pBullet)
{
    if (!pBullet)
        return;
    const int iKind = pBullet->GetBulletType();
    if (iKind == 1 || iKind == 2)
        PlayAtPlane("torpedo release/bomb torpedo release");
    else if (iKind == 3)
        PlayAtPlane("shots/rocket launch");
}

// A player's sounds are stopped but kept, so UpdateEngineSound can start the engine again after a
// return to flight. Another plane gives up its sounds and has them made anew.
void CPlaneSoundModel::OnPlaneDestroyed(CInteractiveObject* /*pPlane*/)
{
    if (m_pEngineSound)
        m_pEngineSound->Stop(true);
    if (m_pMachineGunSound)
        m_pMachineGunSound->Stop(true);
    m_pTreeSound->Stop(true);
    m_bCrashed = true;
    if (!m_bPlayer)
        DestroySounds();
}

void CPlaneSoundModel::OnPhysicalStateChanged(const CInteractiveObject::SPhysicalState& state)
{
    const int iCount = state.GetCount();
    if (iCount <= 0)
        return;
    // A state of one part stands for all three.
    auto Destroyed = [&state, iCount](int iPart) { return state[iCount == 1 ? 0 : iPart].IsDestroyed(); };
    // Guards the index: a state of four parts has no part 5, so b5 stays false, while a single
    // part answers for 2, 3 and 5 alike.
    auto HasPart = [iCount](int iPart) { return iCount == 1 || iPart < iCount; };
    const bool b2 = HasPart(2) && Destroyed(2);
    const bool b3 = HasPart(3) && Destroyed(3);
    const bool b5 = HasPart(5) && Destroyed(5);
    const char* const EXPLOSION = "torpedo explosion/plane part explosion";
    if (m_abPartExploded[0] && m_abPartExploded[1])
        return;
    if (!m_abPartExploded[0] && !m_abPartExploded[1] && b2 && b3)
    {
        // One explosion for both; both count as heard, or every later change would sound again.
        PlayAtPlane(EXPLOSION);
        m_abPartExploded[0] = m_abPartExploded[1] = true;
        return;
    }
    if (!m_abPartExploded[0] && b2)
    {
        PlayAtPlane(EXPLOSION);
        m_abPartExploded[0] = true;
        return;
    }
    if (!m_abPartExploded[1] && b3)
    {
        PlayAtPlane(EXPLOSION);
        m_abPartExploded[1] = true;
        return;
    }
    if (!m_abPartExploded[2] && b5)
    {
        PlayAtPlane(EXPLOSION);
        m_abPartExploded[2] = true;
    }
}

// Acts on changes alone, so repeating the same value does not restart the burst. The end is asked
// for by key-off, with a plain stop when that fails.
void CPlaneSoundModel::SetShooting(bool bOn)
{
    if (!m_pMachineGunSound)
        return;
    if (bOn && !m_bShooting)
    {
        m_pMachineGunSound->Stop(false);
        m_pMachineGunSound->Play();
        m_bShooting = true;
    }
    else if (!bOn && m_bShooting)
    {
        if (!m_pMachineGunSound->KeyOff("shooting"))
            m_pMachineGunSound->Stop(false);
        m_bShooting = false;
    }
}

void CPlaneSoundModel::StartSiren()
{
    m_fSirenLevel = 0.0f;
    m_bSiren = true;
}

// UpdateEngineSound no longer writes the siren parameter once m_bSiren is off, so it is set to 0
// here; otherwise the engine sound would keep its last level.
void CPlaneSoundModel::StopSiren()
{
    m_bSiren = false;
    m_fSirenLevel = 0.0f;
    if (m_pEngineSound)
        m_pEngineSound->SetParameter("jericho sirene", 0.0f);
}

// Reacts to bullets fired by a player's object. A hit on a player's plane from its own side plays
// the healing sound, and neither waits for the hit pause nor starts it.
void CPlaneSoundModel::OnBulletHit(IBullet* pBullet)
{
    IWeapon* pWeapon = pBullet ? pBullet->GetWeapon() : nullptr;
    CInteractiveObject* pShooter = pWeapon ? pWeapon->GetOwner() : nullptr;
    if (!pShooter || pShooter->GetDesc().m_iPlayer == 0)
        return;
    CInteractiveObject* pObject = m_pPlane->GetPlaneObject();
    if (m_bPlayer && pShooter->GetDesc().m_eConflictSide == pObject->GetDesc().m_eConflictSide)
    {
        Play2D("cockpit sounds/healing");
        return;
    }
    if (m_fHitPause > 0.0f)
        return;
    // Full volume within 100 of the cameras, half beyond 600, a straight line between.
    const float fDistance = CVNCameraManager::GetDistanceToCameras(pObject->GetGlobalPosition());
    // At distance 350 the slope gives 1 - 250 * 0.001 = 0.75; at 600 it reaches 0.5, so the volume
    // does not jump there.
    float fVolume = 1.0f;
    if (fDistance > 600.0f)
        fVolume = 0.5f;
    else if (fDistance > 100.0f)
        fVolume = 1.0f - (fDistance - 100.0f) * 0.001f;
    Play2D("bullet hits/plane bullet hit", fVolume);
    m_fHitPause = HIT_PAUSE;
}

void CPlaneSoundModel::PlayBulletFlyby(CInteractiveObject* pObject)
{
    CInteractiveObject* pPlane = m_pPlane->GetPlaneObject();
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (pObject != pPlane || (pGlobalData && pGlobalData->m_session.m_bCinematicMode) || !m_bPlayer ||
        !pPlane->IsEnabled() || pPlane->IsDestroyed())
        return;
    OrvexVector3f vCamera(0.0f, 0.0f, 0.0f);
    if (!m_pPlane->GetPlayerCameraPosition(vCamera))
        vCamera = OrvexVector3f(0.0f, 0.0f, 0.0f);
    if (CSoundManager* pSound = GetSoundManager())
        pSound->PlayEvent3D("bullet hits/bullet flyby", vCamera, 1.0f, 0.0f);
}

// Jets fade the engine out; other planes keep it at quarter volume beneath a failure sound. On a
// player's plane m_fBreakdownLeft holds off the volume control in UpdateEngineSound until
// fDuration has run down.
void CPlaneSoundModel::OnEngineBreakdown(float fDuration)
{
    m_fBreakdownLeft = fDuration;
    const int iClass = GetSoundClass(m_pPlane->GetPlaneType());
    if (iClass == SOUND_CLASS_JET_GER || iClass == SOUND_CLASS_JET_ENG)
    {
        if (m_pEngineSound)
            m_pEngineSound->FadeOut(0.01f);
        return;
    }
    if (m_pEngineSound)
        m_pEngineSound->SetVolume(0.25f);
    if (!m_pBreakdownSound)
    {
        if (CSoundManager* pSound = GetSoundManager())
        {
            m_pBreakdownSound = pSound->CreateSoundObject(ENGINE_FAIL_EVENT, true, true);
            if (m_pBreakdownSound)
                m_pBreakdownSound->SetVolume(0.8f);
        }
    }
    if (m_pBreakdownSound)
        m_pBreakdownSound->Play();
}

void CPlaneSoundModel::OnBoostStarted(IPlaneEngine* pEngine)
{
    // The comparison keeps out boosts of other engines. Null is refused first, since it would
    // match a plane that has no player engine.
    if (pEngine && pEngine == m_pPlane->GetPlayerEngine())
        m_bBoosting = true;
}

void CPlaneSoundModel::OnBoostEnded(IPlaneEngine* pEngine)
{
    if (!pEngine || pEngine != m_pPlane->GetPlayerEngine())
        return;
    m_bBoosting = false;
    m_fEngineVolume = MIN_ENGINE_VOLUME;
    if (m_pEngineSound)
        m_pEngineSound->SetVolume(MIN_ENGINE_VOLUME);
}

// Switching off frees the sounds. Switching on makes them at once for a player or a near plane; a
// distant one gets them from Update as it comes near.
void CPlaneSoundModel::SetEnabled(bool bEnabled)
{
    m_bActive = bEnabled;
    if (!bEnabled)
    {
        DestroySounds();
        return;
    }
    if (m_bPlayer || IsNearCameras())
        CreateSounds();
}

void CPlaneSoundModel::SwitchToPlayerSounds()
{
    if (m_bPlayer)
        return;
    // The old sounds must go first, since CreateSounds skips pointers already set and would leave
    // the unprefixed engine running. The names are then read from the record again, so the prefix
    // goes on a bare name.
    DestroySounds();
    m_bPlayer = true;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SBasePlaneConfig* pRecord =
        pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(m_pPlane->GetPlaneType()) : nullptr;
    m_sEngineEvent = OrvexString();
    m_sMachineGunEvent = OrvexString();
    if (pRecord && !pRecord->m_sSoundEngineEvent.IsEmpty())
        m_sEngineEvent = OrvexString(PLAYER_PREFIX) + pRecord->m_sSoundEngineEvent;
    if (pRecord && !pRecord->m_sSoundMachineGunEvent.IsEmpty())
        m_sMachineGunEvent = OrvexString(PLAYER_PREFIX) + pRecord->m_sSoundMachineGunEvent;
    CreateSounds();
}

// The velocity factor touches this plane's engine alone, but the mute is set on the sound manager
// for the whole category and lasts until ResumePlayerEffects lifts it.
void CPlaneSoundModel::SuspendPlayerEffects()
{
    if (m_pEngineSound)
        m_pEngineSound->SetVelocityFactor(0.0f);
    if (CSoundManager* pSound = GetSoundManager())
        pSound->SetCategoryMute("sound effects/bullet hits", true);
}

void CPlaneSoundModel::ResumePlayerEffects()
{
    if (m_pEngineSound)
        m_pEngineSound->SetVelocityFactor(1.0f);
    if (CSoundManager* pSound = GetSoundManager())
        pSound->SetCategoryMute("sound effects/bullet hits", false);
}

void CPlaneSoundModel::OnCinematicMode(bool bOn)
{
    // The end of a cinematic needs no action: the next burst or tree event starts its sound again.
    if (!bOn)
        return;
    SetShooting(false);
    m_pTreeSound->Stop(true);
}

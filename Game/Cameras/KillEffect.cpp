/*
 * Plays a kill as a timed, scripted sequence with slow motion, camera changes and sound effects.
 * Start picks a setting by distance, decodes its events into steps and takes over the planes,
 * cameras, HUD and sound. Update counts down in unscaled time, applies the steps that are due,
 * steers the killer's pilot, kills the victim once the kill time has passed and calls Stop at the
 * end. Stop returns what Start borrowed. A non-null m_pVictim means an effect is playing, while a
 * separate kill counter tells the caller when the next one is due.
 */
#include "Game/Cameras/KillEffect.h"

#include "Game/VNManagers/PostprocessManager/PostprocessManager.h"

#include "Game/Hud/PlayerHudManager.h"

#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Cameras/VNKillEffectCameraManager.h"
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/PhysicalPartInfo.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/VNManagers/DirtManager/DirtManager.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Win32/Rand.h"

#include <algorithm>

namespace
{
CSoundManager* KillEffectSound()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetSoundManager() : nullptr;
}

CKillCamData* KillEffectData()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? &pGlobalData->m_killCamData : nullptr;
}

const char* KillEffectName(const CBasePlane* pPlane)
{
    const OrvexString* pName = pPlane ? pPlane->GetDesc().m_pName.get() : nullptr;
    return pName && !pName->IsEmpty() ? pName->GetBuffer() : "an unnamed plane";
}

// Null when the plane, its controller manager or the AI pilot is missing, so callers test the
// result before giving orders.
CAIPlaneController* KillEffectPilot(CBasePlane* pPlane)
{
    CPlaneControllerManager* pControllers = pPlane ? pPlane->GetControllerManager() : nullptr;
    return pControllers ? pControllers->GetAIPilot() : nullptr;
}

// The killer can be an object of another type behind a CBasePlane pointer; pilot and gun handling
// is skipped for it.
bool KillEffectIsPlane(const CBasePlane* pPlane)
{
    return pPlane && pPlane->GetDesc().m_eObjectType == EOT_PLANE;
}
} // namespace

const char* const CKillEffect::PITCH_CATEGORIES[10] = {
    "sound effects/planes",        "sound effects/guns",          "sound effects/explosions",
    "sound effects/cockpit sounds", "sound effects/plane collisions", "sound effects/bullet hits",
    "sound effects/rocket engine", "sound effects/environment",   "sound effects/menu sounds",
    "sound effects/cars trains ships u-boots"};
// These five also appear in the pitch list: they get quieter as well as lower in slow motion.
const char* const CKillEffect::VOLUME_CATEGORIES[5] = {"sound effects/cockpit sounds", "sound effects/rocket engine",
                                                       "sound effects/environment", "sound effects/menu sounds",
                                                       "sound effects/cars trains ships u-boots"};

CKillEffect::CKillEffect(CPlayerVNCameraManager* pCameras, int32_t iPlayer) : m_pCameras(pCameras), m_iPlayer(iPlayer)
{
    // The frequency is stored before the counter is drawn from it, so IsReady can later notice
    // that the profile's setting has changed.
    m_iFrequency = GetFrequency();
    const CKillCamData* pData = KillEffectData();
    m_iKillsToPlay = pData ? pData->GetRandomKillCam(m_iFrequency) : 0;
    MsvcSrand(MsvcClockSeed());
}

// Stop is not called here, so neither the finished nor the stopped event fires on deletion; only
// sound and game speed are put back.
CKillEffect::~CKillEffect()
{
    SetMusicCutoff(MUSIC_CUTOFF_OPEN);
    // An effect deleted while it plays (the mission ends under it) may be part-way through a
    // time step: the game and its sound leave the slow motion with it.
    if (IsRunning())
        SetSoundCategoriesTimeScale(1.0f);
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (pGlobalData && (m_fTimeScale != 1.0f || IsRunning()))
        pGlobalData->m_physicsData.SetGameTimeScale(1.0f);
    SetDoppler(1.0f);
}

int32_t CKillEffect::GetFrequency()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData || !pGlobalData->HasProfileData())
        return 0;
    const SProfile* pProfile = pGlobalData->GetProfileData()->GetProfile(0);
    const int32_t iFrequency = pProfile ? pProfile->m_iKillCameraFrequency : 0;
    // A profile may hold any number: outside the four settings the kill camera is off.
    return iFrequency >= 0 && iFrequency < CKillCamData::RANGES_COUNT ? iFrequency : 0;
}

bool CKillEffect::IsSplitScreen()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData && (pGlobalData->m_session.m_gameType & GAME_TYPE_SPLIT_SCREEN) != 0;
}

// A changed frequency setting redraws the counter first, so a count drawn for the old setting does
// not decide. A counter of 2 becomes ready after two counted kills.
bool CKillEffect::IsReady()
{
    const int32_t iFrequency = GetFrequency();
    if (iFrequency != m_iFrequency)
    {
        m_iFrequency = iFrequency;
        ReloadKillCounter();
    }
    return m_iKillsToPlay <= 0;
}

void CKillEffect::CountKill()
{
    // The flag swallows one count and clears itself, so the kill after that is counted again.
    if (m_bSkipNextCount)
        m_bSkipNextCount = false;
    else
        --m_iKillsToPlay;
}

void CKillEffect::ReloadKillCounter()
{
    const CKillCamData* pData = KillEffectData();
    m_iKillsToPlay = pData ? pData->GetRandomKillCam(GetFrequency()) : 0;
}

void CKillEffect::SetMusicCutoff(float fHertz)
{
    if (CSoundManager* pSound = KillEffectSound())
        pSound->SetMusicLowPassCutoff(fHertz);
}

void CKillEffect::SetDoppler(float fScale)
{
    if (CSoundManager* pSound = KillEffectSound())
        pSound->SetDopplerScale(fScale);
}

void CKillEffect::SetDirtEnabled(bool bEnabled)
{
    if (m_pDirt)
        m_pDirt->SetEnabled(bEnabled);
}

void CKillEffect::SetKillerBulletDisplay(bool bShowBullets, bool bShowStreak)
{
    if (!KillEffectIsPlane(m_pKiller))
        return;
    if (IWeapon* pGun = m_pKiller->GetWeapon(EWT_MACHINEGUN))
        pGun->SetBulletDisplay(bShowBullets, bShowStreak);
}

void CKillEffect::SetSoundCategoriesTimeScale(float fScale)
{
    CSoundManager* pSound = KillEffectSound();
    // In split screen the sound categories are left alone, both when slowing down and when
    // restoring.
    if (!pSound || IsSplitScreen())
        return;
    // Pitch is an offset and volume a factor: a scale of 0.25 gives pitch -0.75 and volume 0.25,
    // and a scale of 1 gives 0 and 1, which is normal sound.
    for (const char* szCategory : PITCH_CATEGORIES)
        pSound->SetCategoryPitch(szCategory, fScale - 1.0f);
    for (const char* szCategory : VOLUME_CATEGORIES)
        pSound->SetCategoryVolume(szCategory, fScale);
}

void CKillEffect::SetTimeScale(float fScale)
{
    if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
        if (fScale > 0.0f)
            pGlobalData->m_physicsData.SetGameTimeScale(fScale);
    SetSoundCategoriesTimeScale(fScale);
}

// Returns true only when an effect has begun. The checks up to the choice of a record leave the
// effect's state unchanged, so a refused start does not disturb one already playing.
bool CKillEffect::Start(CBasePlane* pVictim, CBasePlane* pKiller)
{
    if (!pVictim || !pKiller)
        return false;
    // Off: the victim is destroyed at once. Whether the counter has run out is the caller's
    // question (the player asks IsReady, the force and the victim's own flag first), so a
    // forced kill plays whatever the counter.
    if (GetFrequency() == 0)
    {
        KillVictim(pVictim, true);
        return false;
    }
    CKillCamData* pData = KillEffectData();
    const int32_t iCount = pData ? pData->GetKillCameraCount() : 0;
    if (iCount == 0)
        return false;
    // Squared distances save the root: at distance 300 with limits 100 and 500, 90000 lies between
    // 10000 and 250000.
    const float fDistance2 = (pVictim->GetGlobalPosition() - pKiller->GetGlobalPosition()).LengthSquared();
    int32_t iChosen = -1;
    int32_t iFallback = -1;
    // The search starts at a random record and wraps, visiting each once: with 5 records and a
    // start of 3 the order is 3, 4, 0, 1, 2.
    const int32_t iFirst = MsvcRand() % iCount;
    for (int32_t k = 0; k < iCount && iChosen < 0; ++k)
    {
        const int32_t i = (iFirst + k) % iCount;
        // Recently played records are passed over, but the last one met is kept as a fallback,
        // taken without the distance test when no other record fits.
        if (std::find(std::begin(m_aiRecentRecords), std::end(m_aiRecentRecords), i) != std::end(m_aiRecentRecords))
        {
            iFallback = i;
            continue;
        }
        const SKillCamSetting* pSetting = pData->GetSetting(i);
        if (fDistance2 <= pSetting->m_fMaxDistance * pSetting->m_fMaxDistance &&
            fDistance2 >= pSetting->m_fMinDistance * pSetting->m_fMinDistance)
            iChosen = i;
    }
    if (iChosen < 0)
        iChosen = iFallback;
    if (iChosen < 0)
        return false;

    // Redrawn only now that a record is certain, so a start that fails leaves the counter as it
    // was.
    ReloadKillCounter();
    m_bForceNextKill = false;
    // A running effect gives everything back (its dirt off) before the new one takes it.
    if (IsRunning())
        Stop();
    SetDirtEnabled(true);
    const bool bSplit = IsSplitScreen();
    if (!bSplit)
        SetDoppler(0.0f);
    m_pKiller = pKiller;
    m_pVictim = pVictim;
    m_bVictimKilled = false;
    m_iRecord = iChosen;
    // The index wraps round, so the newest record overwrites the oldest remembered one.
    m_aiRecentRecords[m_iRecentIndex] = iChosen;
    m_iRecentIndex = (m_iRecentIndex + 1) % RECENT_RECORDS;
    m_Setting = *pData->GetSetting(iChosen);
    m_vSteps.clear();
    m_vPending.clear();
    for (int32_t i = 0; i < m_Setting.m_Events.GetCount(); ++i)
        m_vSteps.push_back(SKillCamStep::Decode(m_Setting.m_Events[i]));
    // The pending list points into m_vSteps, so it is filled only after that vector is complete;
    // growing the vector later would leave the pointers dangling.
    for (const SKillCamStep& step : m_vSteps)
        m_vPending.push_back(&step);
    m_fRemaining = m_Setting.m_fTotalTime;
    pVictim->SetDestructionTimer(m_Setting.m_fTotalTime * DEATH_DELAY_SHARE);
    m_fTimeScale = 1.0f;
    m_bCameraReturned = false;
    if (m_pCameras)
    {
        // Saved before any step can override the field of view; Stop puts this pair back.
        m_pCameras->GetFieldOfViewPair(m_afSavedFieldOfView[0], m_afSavedFieldOfView[1]);
        m_pCameras->SetUnscaledTime(true);
    }
    // Both planes are protected so that stray damage does not end the scene early. KillVictim
    // lifts it for the victim and Stop for the killer.
    pVictim->SetImmortal(true);
    pKiller->SetImmortal(true);
    // A killer that is not a plane carries player number 0 during the effect, and Stop writes the
    // saved number back.
    m_iSavedPlayerNumber = pKiller->GetDesc().m_iPlayer;
    if (!KillEffectIsPlane(pKiller))
        pKiller->GetDesc().m_iPlayer = 0;
    else if (CAIPlaneController* pPilot = KillEffectPilot(pKiller))
    {
        // The control owner is 0 from here, 2 after the kill in Update and 1 again in Stop.
        pKiller->GetControllerManager()->SetControlOwner(0);
        pPilot->SetFollowGroupOrders(false);
        pPilot->OrderGroundKill(pVictim);
        pPilot->SetForceShooting(true);
        // Read here because Stop hands this value back to the pilot.
        m_bSavedEvade = pPilot->IsEvadeEnabled();
        SetKillerBulletDisplay(m_Setting.m_auBulletFlags[0] != 0, m_Setting.m_auBulletFlags[1] != 0);
    }
    // Without a HUD manager the HUD counts as visible, so a later fade-in step is not suppressed.
    m_bHudWasVisible = !m_pHudManager || m_pHudManager->IsHudVisible();
    if (m_PauseGoals)
        m_PauseGoals(true);
    if (!bSplit)
    {
        if (CSoundManager* pSound = KillEffectSound())
            pSound->PlayEvent("other/sineSweepIn", 1.0f, 0.0f);
        SetMusicCutoff(MUSIC_CUTOFF_EFFECT);
    }
    ++m_iEffects;
    OrvexRunLog("kill effect of player %d: %s by %s, record %d, %.1f s", static_cast<int>(m_iPlayer),
                KillEffectName(pVictim), KillEffectName(pKiller), static_cast<int>(iChosen),
                static_cast<double>(m_Setting.m_fTotalTime));
    // Fired last, so a handler finds the effect fully set up.
    m_StartedEvent.Fire(pVictim);
    return true;
}

// Returns true when the step is finished and may leave the pending list; false keeps it for
// another try next frame. A step of unknown type stays pending until Stop clears the list.
bool CKillEffect::ApplyStep(const SKillCamStep& step, float fElapsed)
{
    if (step.m_fStart > fElapsed)
        return false;
    // The range check guards the counter array against a type outside the known ones.
    if (step.m_iType >= 0 && step.m_iType < EKCS_COUNT)
        ++m_aiApplied[step.m_iType];
    switch (step.m_iType)
    {
    case EKCS_TIME_CHANGE:
        // Part-way through, the scale is interpolated from m_fTimeScale, which stays at the old
        // value until the change is complete. From 1 to 0.2 over 0.5 s, halfway gives 0.6. A
        // change time of 0 does not enter this branch, so there is no division by zero.
        if (step.m_fStart + step.m_fChangeTime > fElapsed)
        {
            SetTimeScale(m_fTimeScale + (step.m_afValues[0] - m_fTimeScale) * (fElapsed - step.m_fStart) / step.m_fChangeTime);
            // Takes back the count made above, so a change lasting many frames is counted once, on
            // completion.
            --m_aiApplied[step.m_iType];
            return false;
        }
        m_fTimeScale = step.m_afValues[0];
        SetTimeScale(m_fTimeScale);
        return true;
    case EKCS_SHAKE:
        if (m_pCameras)
            m_pCameras->SetHandShakeIntensity(step.m_afValues[0], step.m_fChangeTime, step.m_afValues[1]);
        return true;
    case EKCS_CHANGE_FOV:
        if (m_pCameras)
            m_pCameras->OverwriteCurrentCameraFov(step.m_afValues[0], step.m_fChangeTime);
        return true;
    case EKCS_FADE_HUD:
        // A step can fade the HUD in only if it was visible when the effect started; one that was
        // hidden before stays hidden.
        m_bHudFadedOut = !(step.m_bVisible && m_bHudWasVisible);
        m_fHudFadeTime = step.m_fChangeTime;
        if (m_pHudManager)
            m_pHudManager->SetHudVisible(!m_bHudFadedOut, m_fHudFadeTime);
        return true;
    case EKCS_POSTPROCESS:
        m_bPostprocessOn = step.m_bVisible;
        if (m_pPostprocess)
        {
            if (step.m_bVisible)
                m_pPostprocess->AddRequest(CPostprocessManager::KILL_CAM, m_pVictim, 1.0f, step.m_fChangeTime);
            else
                m_pPostprocess->RemoveRequest(CPostprocessManager::KILL_CAM, step.m_fChangeTime);
        }
        if (!step.m_bVisible && !IsSplitScreen())
            if (CSoundManager* pSound = KillEffectSound())
                pSound->PlayEvent("other/sineSweepOut", 0.5f, 0.0f);
        return true;
    case EKCS_ROLL:
        if (m_pCameras)
            m_pCameras->RotateCamera(0.0f, 0.0f, step.m_afValues[0], step.m_fChangeTime);
        return true;
    case EKCS_CHANGE_CAMERA:
        if (m_pCameras)
        {
            // The camera runs on unscaled time unless the step's flag is set.
            m_pCameras->SetUnscaledTime(!step.m_Camera.m_bUseRealTime);
            m_pCameras->RotateCamera(0.0f, 0.0f, step.m_Camera.m_fRoll, step.m_fChangeTime);
            // The kill effect manager gets its planes and step before the view switches to it. The
            // step pointer stays valid until a later Start clears m_vSteps.
            m_pCameras->GetKillEffectManager()->StartKillEffect(m_pVictim, m_pKiller, &step);
            // A field of view of 0 in the step means no override.
            if (step.m_Camera.m_fFov != 0.0f)
                m_pCameras->OverwriteCurrentCameraFov(step.m_Camera.m_fFov, 0.0f);
            m_pCameras->SwitchToView(CPlayerVNCameraManager::VIEW_KILL_EFFECT, step.m_fChangeTime);
        }
        return true;
    default:
        return false;
    }
}

// The passed dt is ignored in favour of the engine's unscaled step, so the effect's own slow
// motion does not stretch its timeline.
void CKillEffect::Update(float /*fDt*/)
{
    ++m_iUpdates;
    if (!m_pVictim)
        return;
    COrvexEngine* pEngine = GetOrvexEngine();
    const float fStep = pEngine ? pEngine->GetUnscaledTimeStep() : 0.0f;
    // Clamped at 0, so the elapsed time does not run past the total.
    m_fRemaining = std::max(m_fRemaining - fStep, 0.0f);
    const float fElapsed = m_Setting.m_fTotalTime - m_fRemaining;
    for (size_t i = 0; i < m_vPending.size();)
    {
        if (ApplyStep(*m_vPending[i], fElapsed))
        {
            // The last entry fills the gap and the index stays put, so the moved one is still
            // examined: removing A from A, B, C leaves C, B. Steps due in the same frame may
            // therefore run out of their listed order.
            m_vPending[i] = m_vPending.back();
            m_vPending.pop_back();
        }
        else
            ++i;
    }
    // Tested again after the steps, since Stop clears the victim and the code below reads it.
    if (!m_pVictim)
        return;
    const float fSwitchBack = m_Setting.m_fCameraSwitchBackTime;
    // The time left is passed as the blend time, so the camera arrives back just as the effect
    // ends. The flag makes this happen once.
    if (!m_bCameraReturned && m_fRemaining <= fSwitchBack)
    {
        if (m_pCameras)
            m_pCameras->ReturnToPrevious(m_fRemaining, true);
        m_bCameraReturned = true;
    }
    const bool bKillerPlane = KillEffectIsPlane(m_pKiller);
    if (fElapsed < m_Setting.m_fKillTime && bKillerPlane)
    {
        if (CAIPlaneController* pPilot = KillEffectPilot(m_pKiller))
        {
            SMovingBody victim;
            victim.m_vPosition = m_pVictim->GetGlobalPosition();
            victim.m_vForward = m_pVictim->GetGlobalDirection();
            victim.m_fSpeed = m_pVictim->GetPlaneSpeed();
            // Until the kill the aim is refreshed each frame and pushed half a second of flight
            // ahead of the computed point: a victim at speed 100 moves it 50 units along its
            // heading.
            const OrvexVector3f vAim = ComputeAimPointForWeapon(m_pKiller->GetGlobalPosition(), victim) +
                                       m_pVictim->GetGlobalDirection() * (m_pVictim->GetPlaneSpeed() * 0.5f);
            pPilot->SetKillOrderParams(vAim.x, vAim.y, vAim.z, 1.0f);
        }
        m_pKiller->SetThrottleDirect(-1.0f);
    }
    // KillVictim sets m_bVictimKilled for this victim, so the kill happens once, on the first
    // frame past the kill time.
    if (fElapsed > m_Setting.m_fKillTime && !m_bVictimKilled)
    {
        KillVictim(m_pVictim, false);
        if (bKillerPlane)
            if (CAIPlaneController* pPilot = KillEffectPilot(m_pKiller))
            {
                // With the victim dead, the pilot stops shooting and levels out instead of
                // following the kill order.
                m_pKiller->GetControllerManager()->SetControlOwner(2);
                pPilot->SetControlBits(4);
                pPilot->SetForceShooting(false);
                pPilot->SetLeveling(true);
            }
    }
    // Opens the music filter in step with the camera's return: the effect cutoff with the whole
    // switch-back time left, the midpoint at half of it, and nearly open just before 0. The bounds
    // also keep the divisor above 0.
    if (m_fRemaining > 0.0f && m_fRemaining < fSwitchBack && !IsSplitScreen())
        SetMusicCutoff(MUSIC_CUTOFF_OPEN - (MUSIC_CUTOFF_OPEN - MUSIC_CUTOFF_EFFECT) * m_fRemaining / fSwitchBack);
    if (m_fRemaining <= 0.0f)
    {
        SetMusicCutoff(MUSIC_CUTOFF_OPEN);
        Stop();
    }
}

// Picks a part to destroy, then reports the damage through the plane's events so that its own
// handling follows. With bAtOnce the plane is destroyed directly; otherwise it is brought to fall.
// A plane without parts leaves iPart at -1 and is handled through its overall hit points.
void CKillEffect::KillVictim(CBasePlane* pVictim, bool bAtOnce)
{
    if (!pVictim)
        return;
    // Start made the victim immortal, so this has to be lifted before the damage.
    pVictim->SetImmortal(false);
    CInteractiveObject::SPhysicalState& state = pVictim->GetPhysicalState();
    const int32_t iParts = state.GetCount();
    int32_t iPart = -1;
    if (iParts == 1)
        iPart = 0;
    else
    {
        // The weakest part after the first whose loss brings the plane down; a plane with none
        // of those left loses its weakest part after the first all the same.
        int32_t iWeakest = -1;
        for (int32_t i = 1; i < iParts; ++i)
        {
            const CPhysicalPartInfo& part = state[i];
            // Parts already lost or without any health of their own would always look weakest, so
            // they are left out.
            if (part.m_fMaxHealth <= 0.0f || part.IsDestroyed())
                continue;
            // With a critical part at 40, a plain one at 20 and a critical one at 30, the one at
            // 30 is chosen and the plain one is only the fallback.
            if (part.m_bCritical && (iPart < 0 || part.m_fHealth < state[iPart].m_fHealth))
                iPart = i;
            if (iWeakest < 0 || part.m_fHealth < state[iWeakest].m_fHealth)
                iWeakest = i;
        }
        if (iPart < 0)
            iPart = iWeakest;
    }
    if (bAtOnce || iPart > 0)
    {
        if (iPart >= 0)
            state[iPart].SetHitPointsRatio(0.0f);
        else
            pVictim->SetHitPoints(0.0f);
        // The events follow the health change, because the handlers are given the new state.
        pVictim->GetHealthRatioEvent().Fire(0.0f);
        // The plane's own damage handling (its fall, its destruction) follows its parts.
        pVictim->GetPhysicalStateEvent().Fire(state);
        pVictim->CheckDestruction(state);
        // Only parts whose loss does not bring the plane down were left (wing tips): it is shot
        // down through its fuselage, left at its last hit point as the plane's own fall does.
        if (!bAtOnce && !pVictim->IsDestroyed() && state[0].m_fHealth > 1.0f)
        {
            state[0].m_fHealth = 1.0f;
            pVictim->GetPhysicalStateEvent().Fire(state);
        }
        // A plane already falling, or in a later state, is not set back.
        if (!bAtOnce && !pVictim->IsDestroyed() && pVictim->GetPlaneState().m_iState < EPS_FALLING)
            pVictim->SetPlaneState(EPS_FALLING);
    }
    else
    {
        // Not damaged but made to fall.
        if (iPart == 0)
            state[0].SetHitPointsRatio(1.0f);
        else
            pVictim->SetHitPoints(pVictim->GetDesc().m_fMaxHitPoints);
        pVictim->GetHealthRatioEvent().Fire(1.0f);
        if (pVictim->GetPlaneState().m_iState != EPS_FALLING)
            pVictim->SetPlaneState(EPS_FALLING);
    }
    // Start also kills a victim when effects are off; that plane is not the one being played, so
    // the flag stays untouched.
    if (pVictim == m_pVictim)
        m_bVictimKilled = true;
    m_FinishedEvent.Call(pVictim);
}

// Ends the effect and undoes what Start and the steps changed. Without a victim it returns at
// once, so calling it twice does no harm.
void CKillEffect::Stop()
{
    if (!m_pVictim)
        return;
    SetDirtEnabled(false);
    if (m_pPostprocess)
        m_pPostprocess->RemoveRequest(CPostprocessManager::KILL_CAM, 0.0f);
    // An effect cut short before its kill time still delivers the kill.
    if (!m_bVictimKilled)
        KillVictim(m_pVictim, false);
    if (m_pKiller)
    {
        CAIPlaneController* pPilot = KillEffectPilot(m_pKiller);
        if (pPilot)
            pPilot->SetEvadeEnabled(m_bSavedEvade);
        m_pKiller->SetImmortal(false);
        m_pKiller->GetDesc().m_iPlayer = m_iSavedPlayerNumber;
        if (KillEffectIsPlane(m_pKiller) && pPilot)
        {
            pPilot->SetLeveling(false);
            m_pKiller->GetControllerManager()->SetControlOwner(1);
            SetKillerBulletDisplay(false, false);
        }
    }
    // SetTimeScale does not write the member, so both are reset; a leftover value would be the
    // starting point of the next time change.
    m_fTimeScale = 1.0f;
    SetTimeScale(1.0f);
    if (m_pCameras)
    {
        m_pCameras->SetUnscaledTime(false);
        m_pCameras->RotateCamera(0.0f, 0.0f, 0.0f, 0.0f);
        // Null arguments make the kill effect manager let go of planes and step before the
        // pointers here are cleared.
        m_pCameras->GetKillEffectManager()->StartKillEffect(nullptr, nullptr, nullptr);
        // Update normally has the camera blending back by now; only an early stop cuts back with a
        // blend of 0.
        if (!m_bCameraReturned)
        {
            m_pCameras->ReturnToPrevious(0.0f, true);
            m_bCameraReturned = true;
        }
    }
    if (!IsSplitScreen())
        SetDoppler(1.0f);
    if (m_pCameras)
    {
        m_pCameras->SetConstantShakeIntensity(0.0f, 0.0f);
        m_pCameras->SetHandShakeIntensity(0.0f, 0.0f, 1.0f);
        m_pCameras->SetFieldOfViewPair(m_afSavedFieldOfView[0], m_afSavedFieldOfView[1]);
    }
    m_bPostprocessOn = false;
    m_bHudFadedOut = false;
    m_fHudFadeTime = HUD_RESTORE_FADE;
    if (m_pHudManager)
        m_pHudManager->SetHudVisible(true, HUD_RESTORE_FADE);
    if (m_PauseGoals)
        m_PauseGoals(false);
    // The pending pointers refer to m_vSteps and must not outlive this effect.
    m_vPending.clear();
    // The member is cleared before the event and a local copy is passed, so a handler sees the
    // effect as over and a nested Stop returns immediately.
    CInteractiveObject* pVictim = m_pVictim;
    m_pVictim = nullptr;
    m_StoppedEvent.Fire(pVictim);
    m_pKiller = nullptr;
}

// Judges whether little more damage would finish the object, from a share of a part's maximum
// health and from two fixed health limits. An object without parts is not nearly dead.
bool CKillEffect::IsNearlyDead(const CInteractiveObject& object)
{
    const CInteractiveObject::SPhysicalState& parts = object.GetConstPhysicalState();
    if (parts.GetCount() <= 0)
        return false;
    const CPhysicalPartInfo& first = parts[0];
    // The weakest of the first part and the critical ones, and the weakest critical one after
    // the first (the first itself when there is none).
    const CPhysicalPartInfo* pWeakest = &first;
    const CPhysicalPartInfo* pWeakestCritical = nullptr;
    for (int i = 1; i < parts.GetCount(); ++i)
    {
        const CPhysicalPartInfo& part = parts[i];
        // Losing a part that is not critical does not bring the object down, so its health has no
        // say here.
        if (!part.m_bCritical)
            continue;
        if (part.m_fHealth < pWeakest->m_fHealth)
            pWeakest = &part;
        if (!pWeakestCritical || part.m_fHealth < pWeakestCritical->m_fHealth)
            pWeakestCritical = &part;
    }
    // Compared with the part's own maximum, so large and small parts are judged alike.
    if (pWeakest->m_fHealth < NEARLY_DEAD_SHARE * pWeakest->m_fMaxHealth)
        return true;
    if (!pWeakestCritical)
        pWeakestCritical = &first;
    // These limits are absolute, so a part with a low maximum can count as nearly dead even when
    // its share is still high.
    return pWeakestCritical->m_fHealth < NEARLY_DEAD_CRITICAL_HEALTH || first.m_fHealth < NEARLY_DEAD_FIRST_PART_HEALTH;
}

#include "Game/Objects/Planes/BasePlane.h"

#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/VirtualPlane.h"
#include "Game/Objects/Weapons/Bullet.h"
#include "Game/Objects/Weapons/Weapon.h"

CBasePlane::CBasePlane(int32_t iPlaneType)
    : CObjectWithCockpit(this), CSoundExtension(this), CControlExtension(this), CTurretsExtension(this),
      m_iPlaneType(iPlaneType)
{
    GetDestroyedEvent().Add(this, &CBasePlane::OnPlaneDestroyed);
}

CBasePlane::~CBasePlane()
{
    GetDestroyedEvent().Remove(this, &CBasePlane::OnPlaneDestroyed);
    Detach();
    delete CControlExtension::GetModel();
    CControlExtension::SetModel(nullptr);
    delete m_pControllerManager;
    delete m_pVirtualPlane;
    delete CTurretsExtension::GetModel();
    CTurretsExtension::SetModel(nullptr);
    // The model leaves the plane's events while they still exist.
    delete CSoundExtension::GetModel();
    CSoundExtension::SetModel(nullptr);
}

void CBasePlane::QueueMountWeapon(int32_t iMount, int32_t iWeaponKind)
{
    m_vQueuedMounts.push_back({iMount, iWeaponKind});
}

void CBasePlane::ApplyProfileCamouflage(int32_t iFirst, int32_t iSecond, int32_t iThird)
{
    m_aiCamouflage[0] = iFirst;
    m_aiCamouflage[1] = iSecond;
    m_aiCamouflage[2] = iThird;
    m_bHasCamouflage = true;
}

void CBasePlane::SetDescription(const SInteractiveObjectDesc& desc)
{
    CInteractiveObject::SetDescription(desc);
    m_iPlaneType = m_Desc.m_iTypeIndex;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const SBasePlaneConfig* pRecord = pGlobalData ? pGlobalData->m_gameData.GetBasePlaneConfig(m_iPlaneType) : nullptr;
    if (pRecord)
    {
        const SPlaneMotionConfig& motion = m_Desc.m_iPlayer != 0 ? pRecord->m_PlayerMotion : pRecord->m_AIMotion;
        m_fMaxSpeed = motion.m_fEngineMaxSpeed;
        m_fGearExtension = pRecord->m_bLandingGearEnabled ? pRecord->m_fLandingGearOpenProgress : 0.0f;
        m_bRetractableGear = pRecord->m_bLandingGearEnabled;
    }
    if (!m_pControllerManager)
        m_pControllerManager = new CPlaneControllerManager(this);
    if (!m_pVirtualPlane && m_Desc.m_iPlayer != 0)
        m_pVirtualPlane = new CVirtualPlane(this);
    Detach();
    Attach();
    if (!GetControlManager())
        CControlExtension::SetModel(new CPlaneControlManager(this));
    if (!GetSoundModel())
        CSoundExtension::SetModel(new CPlaneSoundModel(this));
    if (!GetTurrets())
    {
        CTurretsExtension::SetModel(new CPlaneTurretsSetup(this));
        GetTurrets()->SetTurretsShootingEnabled(m_State.m_iState == EPS_FLYING);
        GetTurrets()->SetTurretsArmed(IsArmed());
    }
    if (m_Desc.m_iSceneValue == QUIET_SOUND_SCENE_VALUE)
    {
        m_fVolume = QUIET_SOUND_VOLUME;
        GetSoundModel()->SetVolume(QUIET_SOUND_VOLUME);
    }
    ReapplyEnabled();
}

void CBasePlane::ReapplyEnabled()
{
    if (m_Desc.m_bEnabled)
        OnEnable();
    else
        OnDisable();
}

void CBasePlane::OnEnable()
{
    CInteractiveObject::OnEnable();
    if (CPlaneSoundModel* pSound = GetSoundModel())
        pSound->SetMuted(false);
    if (CPlaneTurretsSetup* pTurrets = GetTurrets())
        pTurrets->SetEnabled(true);
}

void CBasePlane::OnDisable()
{
    CInteractiveObject::OnDisable();
    if (CPlaneSoundModel* pSound = GetSoundModel())
        pSound->SetMuted(true);
    if (CPlaneTurretsSetup* pTurrets = GetTurrets())
        pTurrets->SetEnabled(false);
}

void CBasePlane::SetArmed(bool bArmed)
{
    CInteractiveObject::SetArmed(bArmed);
    if (CPlaneTurretsSetup* pTurrets = GetTurrets())
        pTurrets->SetTurretsArmed(bArmed);
}

void CBasePlane::OnPlaneDestroyed(CInteractiveObject* /*pObject*/)
{
    if (CPlaneTurretsSetup* pTurrets = GetTurrets())
        pTurrets->SetTurretsDestroyed(true);
}

void CBasePlane::SetEnabled(bool bEnabled)
{
    CInteractiveObject::SetEnabled(bEnabled);
    if (CPlaneSoundModel* pSound = GetSoundModel())
        pSound->SetEnabled(bEnabled);
}

void CBasePlane::OnBulletHit(IBullet* pBullet, int iPartIndex)
{
    CInteractiveObject::OnBulletHit(pBullet, iPartIndex);
    IWeapon* pWeapon = pBullet ? pBullet->GetWeapon() : nullptr;
    const int iWeaponType = pWeapon ? pWeapon->GetWeaponType() : EWT_NONE;
    if (iWeaponType == EWT_GUN || iWeaponType == EWT_FLAK || iWeaponType == EWT_FAKE_FLAK)
        return;
    m_HitEvent.Call(SIOHitInfo{this, pBullet});
    if (CPlaneSoundModel* pSound = GetSoundModel())
        pSound->OnBulletHit(pBullet);
}

void CBasePlane::Update(float fDeltaTime)
{
    CInteractiveObject::Update(fDeltaTime);
    UpdateControlFactor(fDeltaTime);
    CControlExtension::Update(fDeltaTime);
    CSoundExtension::Update(fDeltaTime);
    CTurretsExtension::Update(fDeltaTime);
}

void CBasePlane::SetPlaneState(int32_t iState)
{
    if (iState == m_State.m_iState)
        return;
    m_State.m_iPreviousState = m_State.m_iState;
    m_State.m_iState = iState;
    if (CPlaneTurretsSetup* pTurrets = GetTurrets())
        pTurrets->SetTurretsShootingEnabled(iState == EPS_FLYING);
    m_StateEvent.Fire(m_State);
}

void CBasePlane::ChangeSecondWeapon(int32_t iKind)
{
    if (iKind >= 0 && iKind < WEAPON_SLOTS)
        m_iSecondWeapon = iKind;
}

bool CBasePlane::AddSecondaryWeapon(int32_t iKind)
{
    if (iKind < EWT_BOMB || iKind > EWT_ROCKET || m_abWeapons[iKind])
        return false;
    for (int32_t iPending : m_vPendingWeapons)
        if (iPending == iKind)
            return false;
    m_vPendingWeapons.push_back(iKind);
    return true;
}

void CBasePlane::CreateWeapons()
{
    for (int32_t iKind : m_vPendingWeapons)
        m_abWeapons[iKind] = true;
    m_vPendingWeapons.clear();
}

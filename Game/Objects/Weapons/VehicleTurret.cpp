/*
 * Runs a turret of up to three model parts, a base, a body that yaws and a gun that pitches, on a
 * vehicle. Setup must come first, since it creates the parts, gun and controller that the rest
 * uses. In each update the current angles move toward their targets, the models are posed, and
 * only then does the controller run, so new targets show from the next update on. The fire button
 * it presses is answered in the same update. Hidden turrets skip the gradual turning and may be
 * posed less often.
 */
#include "Game/Objects/Weapons/VehicleTurret.h"

#include "Game/Controllers/AI/TurretControllerManager.h"
#include "Game/GlobalData/BaseTurretConfig.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShapeModel.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Objects/Vehicles/Trains/TrainCarriege.h"
#include "Game/Objects/Weapons/TurretGunWeapon.h"
#include "Game/Objects/Weapons/WeaponSound.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Objects/MaterialSet.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "Platform/Win32/Rand.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr float kVehicleTurretDegToRad = 6.2831855f / 360.0f;

OrvexMatrix3x3 VehicleTurretRotationZ(float fAngle)
{
    const float c = std::cos(fAngle), s = std::sin(fAngle);
    return OrvexMatrix3x3(c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}
OrvexMatrix3x3 VehicleTurretRotationY(float fAngle)
{
    const float c = std::cos(fAngle), s = std::sin(fAngle);
    return OrvexMatrix3x3(c, 0.0f, s, 0.0f, 1.0f, 0.0f, -s, 0.0f, c);
}
OrvexMatrix3x3 VehicleTurretRotationX(float fAngle)
{
    const float c = std::cos(fAngle), s = std::sin(fAngle);
    return OrvexMatrix3x3(1.0f, 0.0f, 0.0f, 0.0f, c, -s, 0.0f, s, c);
}

bool VehicleTurretNonZero(const OrvexVector3f& v) { return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f; }

// The current angle one step toward the target, never past it.
float VehicleTurretTurn(float fCurrent, float fTarget, float fStep)
{
    if (fTarget > fCurrent)
        return fCurrent + fStep >= fTarget ? fTarget : fCurrent + fStep;
    return fCurrent - fStep <= fTarget ? fTarget : fCurrent - fStep;
}

float VehicleTurretClamp(float fAngle, float fMin, float fMax)
{
    if (fAngle >= fMax)
        return fMax;
    if (fAngle <= fMin)
        return fMin;
    return fAngle;
}

CObject3D* VehicleTurretObject(CModel3D* pModel, float fScale)
{
    CObject3D* pObject = new CObject3D();
    pObject->SetScale(OrvexVector3f(fScale, fScale, fScale));
    pObject->SetModel(pModel);
    return pObject;
}

// The gun model's material that a flash surface names, or null.
CMaterial* VehicleTurretSurface(CModel3D* pModel, int iSurface)
{
    CMaterialSet* pMaterials = pModel ? pModel->GetMaterialSet() : nullptr;
    // The surface number comes from the record and the materials from the model, so a number the
    // model lacks is turned away here.
    if (!pMaterials || iSurface < 0 || iSurface >= pMaterials->GetCount())
        return nullptr;
    return pMaterials->Get(iSurface);
}
} // namespace

OrvexMatrix3x3 CVehicleTurret::EulerDegreesToMatrix(float fYaw, float fPitch, float fRoll)
{
    // Matrices multiply vectors from the left here, so the roll acts first, then the pitch, then
    // the yaw.
    return VehicleTurretRotationZ(fYaw * kVehicleTurretDegToRad) * VehicleTurretRotationY(fPitch * kVehicleTurretDegToRad) *
           VehicleTurretRotationX(fRoll * kVehicleTurretDegToRad);
}

CVehicleTurret::CVehicleTurret(int iTurretType, CInteractiveObject* pOwner, CTurretsSetup* pSet, float fModelScale)
    : CBaseTurret(iTurretType), m_fModelScale(fModelScale), m_pOwner(pOwner), m_pSet(pSet)
{
}

CVehicleTurret::~CVehicleTurret()
{
    // The gun's event is bound to this turret, so the link is cut before the gun goes.
    if (m_pGun)
        m_pGun->GetFiredEvent().Unbind();
    delete m_pGun;
    delete m_pControllerManager;
    // The objects go before the models they show, and the models before the textures that the
    // flashes put into their materials.
    delete m_pGunObject;
    delete m_pBodyObject;
    delete m_pBaseObject;
    delete m_pGunModel;
    delete m_pBodyModel;
    delete m_pBaseModel;
    delete m_pPlaceholder;
    for (CTexture*& pTexture : m_apFlashTextures)
        delete pTexture;
}

void CVehicleTurret::Setup()
{
    m_pPlaceholder = new CTexture(PLACEHOLDER_TEXTURE, false);
    for (int i = 0; i < FLASH_TEXTURES; ++i)
    {
        // The files are numbered from 1 while the array starts at 0.
        char szName[96];
        std::snprintf(szName, sizeof(szName), "VorennaProject/Models/Vehicles/Air/Textures/Flash_%d_D.dds", i + 1);
        m_apFlashTextures[i] = new CTexture(szName, false);
    }
    const SBaseTurretConfig* pRecord = m_pRecord;
    if (pRecord)
    {
        // Offsets are scaled like the models, so the parts still meet at any model scale.
        m_vBaseOffset = TurretRecordEntityPosition(*pRecord, ETE_BASE) * m_fModelScale;
        m_vBodyOffset = TurretRecordEntityPosition(*pRecord, ETE_YAW) * m_fModelScale;
        m_vGunOffset = TurretRecordEntityPosition(*pRecord, ETE_GUN) * m_fModelScale;
        m_vBaseOffset.w = m_vBodyOffset.w = m_vGunOffset.w = 1.0f;
        // The flags let PlaceModels skip a matrix product for a part that has no offset.
        m_bBaseOffset = VehicleTurretNonZero(m_vBaseOffset);
        m_bBodyOffset = VehicleTurretNonZero(m_vBodyOffset);
        m_bGunOffset = VehicleTurretNonZero(m_vGunOffset);
        SetUnlimitedYaw(IsYawUnlimited(pRecord->m_fYawLimitMin, pRecord->m_fYawLimitMax));
        // The record's model names in its order: body, base, gun.
        m_pBodyModel = CShapeModel::LoadMesh(pRecord->m_sMiddleModelFile.c_str());
        m_pBaseModel = CShapeModel::LoadMesh(pRecord->m_sThirdPartModelFile.c_str());
        m_pGunModel = CShapeModel::LoadMesh(pRecord->m_sFirstPartModelFile.c_str());
    }
    // The gun and body objects are made even without a model, because PlaceModels uses both
    // without a null test. The base object exists only with a model; GetBaseEntity falls back to
    // the turret itself.
    m_pGunObject = VehicleTurretObject(m_pGunModel, m_fModelScale);
    m_pBodyObject = VehicleTurretObject(m_pBodyModel, m_fModelScale);
    if (m_pBaseModel)
        m_pBaseObject = VehicleTurretObject(m_pBaseModel, m_fModelScale);

    // The gun reads this turret's record and type in its constructor. Without a record an interval
    // of 1 is passed, and the gun then refuses to shoot.
    m_pGun = new CTurretGunWeapon(m_pOwner, this, pRecord ? TurretRecordTracerInterval(*pRecord) : 1, m_fModelScale);
    m_pGun->GetFiredEvent().Bind(static_cast<CBaseTurret*>(this), &CBaseTurret::OnGunFired);

    m_pControllerManager = new CTurretControllerManager(this);
    m_pControllerManager->SetControlOwner(CTurretControllerManager::ETCO_AI);
    m_bBurstMode = true;

    if (pRecord)
    {
        // The limits are stored in the record as degrees and kept here as radians: 90 becomes
        // about 1.5708. The pitch starts at its lower limit and holds that until Aim first
        // computes it.
        m_fPitch = pRecord->m_fPitchLimitMin * kVehicleTurretDegToRad;
        m_fYawMax = pRecord->m_fYawLimitMax * kVehicleTurretDegToRad;
        m_fYawMin = pRecord->m_fYawLimitMin * kVehicleTurretDegToRad;
        m_fPitchMax = pRecord->m_fPitchLimitMax * kVehicleTurretDegToRad;
        m_fPitchMin = pRecord->m_fPitchLimitMin * kVehicleTurretDegToRad;
    }
    SetUpBursts();
    SetTurretDescription(m_pOwner);
    const char* szKind = "object";
    const char* szType = nullptr;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (const auto* pGround = dynamic_cast<const CBaseGroundVehicle*>(m_pOwner))
    {
        szKind = "ground vehicle";
        szType = pGlobalData ? pGlobalData->m_gameData.GetVehicleConfigName(pGround->GetVehicleType()) : nullptr;
    }
    else if (const auto* pShip = dynamic_cast<const CBaseShip*>(m_pOwner))
    {
        szKind = "ship";
        szType = pGlobalData ? pGlobalData->m_gameData.GetShipConfigName(pShip->GetShipType()) : nullptr;
    }
    else if (const auto* pCarriage = dynamic_cast<const CTrainCarriege*>(m_pOwner))
    {
        szKind = "train carriage";
        const STrainCarriegeConfig* pCarriageRecord = CTrainCarriege::FindRecord(pCarriage->GetCarriageType());
        szType = pCarriageRecord ? pCarriageRecord->m_sTypeName.c_str() : nullptr;
    }
    // The last argument is how many of the three models loaded, from 0 to 3.
    LogBuilt(szKind, szType, (m_pBodyModel ? 1 : 0) + (m_pBaseModel ? 1 : 0) + (m_pGunModel ? 1 : 0));
}

IWeapon* CVehicleTurret::GetWeapon() { return m_pGun; }

CEntity3D* CVehicleTurret::GetBaseEntity() { return m_pBaseObject ? static_cast<CEntity3D*>(m_pBaseObject) : this; }

CEntity3D* CVehicleTurret::GetYawEntity() { return m_pBodyObject; }

CEntity3D* CVehicleTurret::GetGunEntity() { return m_pGunObject; }

void CVehicleTurret::SetYaw(float fRadians)
{
    // The target is stored without clamping; Aim applies the limits to the angle that poses the
    // models. A hidden turret takes the angle at once, so CanFire need not wait for a turn.
    m_fTargetYaw = fRadians;
    if (m_bHidden)
        m_fCurrentYaw = fRadians;
}

void CVehicleTurret::SetPitch(float fRadians)
{
    m_fTargetPitch = fRadians;
    if (m_bHidden)
        m_fCurrentPitch = fRadians;
}

void CVehicleTurret::SetButton(int iButton, bool bDown)
{
    if (iButton == 0)
        m_bFireButton = bDown;
}

bool CVehicleTurret::CanFire() const
{
    // Compares the current angles with their targets, both before clamping. Update does not call
    // this: it fires on the button and the shooting flag, so a caller that wants the aim settled
    // has to ask first.
    if (std::fabs(m_fCurrentYaw - m_fTargetYaw) > AIM_TOLERANCE || std::fabs(m_fCurrentPitch - m_fTargetPitch) > AIM_TOLERANCE ||
        IsReloading())
        return false;
    return m_bShootingEnabled && IsArmed();
}

void CVehicleTurret::SetHidden(bool bHidden)
{
    if (bHidden == m_bHidden)
        return;
    // Set before SetActive, because the PlaceModels call inside it reads this flag to choose the
    // next placement threshold.
    m_bHidden = bHidden;
    SetActive(!bHidden);
}

CTexture* CVehicleTurret::GetSurfaceTexture(int iSurface) const
{
    CMaterial* pMaterial = VehicleTurretSurface(m_pGunModel, iSurface);
    return pMaterial ? pMaterial->GetTexture() : nullptr;
}

void CVehicleTurret::SetFlashSurfaces(CTexture* const* apTextures)
{
    if (!m_pRecord)
        return;
    // The array passed in must have an entry for each flash surface of the record; both callers
    // pass FLASH_SURFACES entries.
    const int iCount = TurretRecordFlashSurfaceCount(*m_pRecord);
    for (int i = 0; i < iCount; ++i)
        if (CMaterial* pMaterial = VehicleTurretSurface(m_pGunModel, TurretRecordFlashSurface(*m_pRecord, i)))
            pMaterial->SetTexture(apTextures[i]);
}

void CVehicleTurret::EndFlash()
{
    CTexture* apPlaceholders[FLASH_SURFACES] = {m_pPlaceholder, m_pPlaceholder, m_pPlaceholder, m_pPlaceholder};
    SetFlashSurfaces(apPlaceholders);
    // A count of -1 means that no flash is running; TryFire starts a new one only in that state.
    m_iFlashCount = -1;
}

void CVehicleTurret::SetActive(bool bActive)
{
    CBaseTurret::SetActive(bActive);
    if (m_pBaseObject)
        m_pBaseObject->SetActive(bActive);
    // Body and gun objects exist without a model too, so the model is tested as well and an empty
    // object is not switched.
    if (m_pBodyObject && m_pBodyModel)
        m_pBodyObject->SetActive(bActive);
    if (m_pGunObject && m_pGunModel)
        m_pGunObject->SetActive(bActive);
    // Ends a running flash on every switch, so a turret does not reappear with an old flash still
    // on its gun.
    EndFlash();
    if (bActive)
    {
        // PlaceModels skips while this count is below its threshold; 100 lets the models be posed
        // at once for any threshold up to 100, instead of showing at an old place.
        m_iModelFrames = 100;
        PlaceModels();
    }
}

void CVehicleTurret::OnEnable()
{
    CBaseTurret::OnEnable();
    // A destroyed turret can be enabled again without its AI being switched on.
    if (m_pControllerManager && !IsDestroyed())
        m_pControllerManager->EnableAI(true);
}

void CVehicleTurret::OnDisable()
{
    CBaseTurret::OnDisable();
    if (m_pControllerManager)
        m_pControllerManager->EnableAI(false);
    SetActive(false);
}

bool CVehicleTurret::IsAimingAllowed() const
{
    return !IsDestroyed() && IsArmed() && m_pOwner && m_pOwner->GetDesc().m_eConflictSide != ECS_NEUTRAL;
}

void CVehicleTurret::Update(float fDeltaTime)
{
    CBaseTurret::Update(fDeltaTime);
    // Counted even while the turret is disabled, so the wait for the next placement goes on
    // running.
    ++m_iModelFrames;
    if (!IsEnabled())
        return;
    Aim(fDeltaTime);
    // The models are posed before the check below, so a destroyed, unarmed or neutral turret still
    // follows its owner's position.
    PlaceModels();
    if (!IsAimingAllowed())
        return;
    // The button lasts for one update: the controller has to press it again each time to keep
    // firing, and a press made between updates is dropped here.
    m_bFireButton = false;
    if (m_pControllerManager)
        m_pControllerManager->Update(fDeltaTime);
    if (m_pGun)
        m_pGun->Update(fDeltaTime);
    // Runs ahead of TryFire, so the time of this update already counts for the shot.
    CoolDown(fDeltaTime);
    if (m_bFireButton && m_bShootingEnabled)
        TryFire();
}

void CVehicleTurret::Aim(float fDeltaTime)
{
    if (!IsAimingAllowed())
        return;
    if (m_bHidden)
    {
        m_fCurrentYaw = m_fTargetYaw;
        m_fCurrentPitch = m_fTargetPitch;
    }
    else
    {
        // Yaw and pitch turn at the same rate, each on its own, so the shorter turn finishes
        // first.
        const float fStep = TURN_RATE * fDeltaTime;
        m_fCurrentYaw = VehicleTurretTurn(m_fCurrentYaw, m_fTargetYaw, fStep);
        m_fCurrentPitch = VehicleTurretTurn(m_fCurrentPitch, m_fTargetPitch, fStep);
    }
    // Only the posing angles are limited; the current angles stay as they are, to be measured
    // against the targets. An unlimited yaw skips the clamp, as its limits are no stops.
    m_fYaw = HasUnlimitedYaw() ? WrapOnce(m_fCurrentYaw) : VehicleTurretClamp(m_fCurrentYaw, m_fYawMin, m_fYawMax);
    m_fPitch = VehicleTurretClamp(m_fCurrentPitch, m_fPitchMin, m_fPitchMax);
}

void CVehicleTurret::PlaceModels()
{
    if (m_bModelThrottling && m_iModelFrames < m_iPlaceThreshold)
        return;
    m_iModelFrames = 0;
    // With throttling, a hidden turret waits a random number of frames, from HIDDEN_PLACE_FRAMES
    // up to that plus HIDDEN_PLACE_EXTRA, which spreads the work of many turrets over different
    // frames. Otherwise the threshold is 0 and the next call places the models.
    m_iPlaceThreshold = m_bModelThrottling && m_bHidden ? HIDDEN_PLACE_FRAMES + MsvcRand() % (HIDDEN_PLACE_EXTRA + 1) : 0;
    ++m_iPlacements;

    const OrvexMatrix3x3& mTurret = GetGlobalOrientationMatrix();
    // The position is carried from part to part, turret to base to body to gun, each offset being
    // turned by the part it is mounted on. The order of these steps therefore matters.
    OrvexVector3f vPosition = GetGlobalPosition();
    if (m_bBaseOffset)
        vPosition += mTurret * m_vBaseOffset;
    if (m_pBaseObject)
    {
        m_pBaseObject->SetGlobalPosition(vPosition);
        m_pBaseObject->SetGlobalOrientation(mTurret);
    }
    if (m_bBodyOffset)
        vPosition += GetBaseEntity()->GetGlobalOrientationMatrix() * m_vBodyOffset;
    m_pBodyObject->SetGlobalPosition(vPosition);
    if (m_bGunOffset)
        vPosition += m_pBodyObject->GetGlobalOrientationMatrix() * m_vGunOffset;
    m_pGunObject->SetGlobalPosition(vPosition);

    if (IsAimingAllowed())
    {
        const bool bYaw = std::fabs(m_fYaw) > APPLY_EPSILON;
        const bool bPitch = std::fabs(m_fPitch) > APPLY_EPSILON;
        OrvexMatrix3x3 mBody = mTurret;
        if (bYaw)
        {
            mBody = mTurret * VehicleTurretRotationZ(m_fYaw);
            m_pBodyObject->SetGlobalOrientation(mBody);
        }
        // The gun's pitch is applied on top of the body's yaw, so the gun swings round with the
        // body. With yaw alone it takes the body's orientation.
        if (bPitch)
            m_pGunObject->SetGlobalOrientation(mBody * VehicleTurretRotationY(-m_fPitch));
        else if (bYaw)
            m_pGunObject->SetGlobalOrientation(mBody);
    }

    if (!m_bHidden && m_iFlashCount != -1)
    {
        // The value before the increment is compared. With a duration of 1, placements see 0, 1
        // and 2, and the third ends the flash, since 2 is above 1.
        const int iBefore = m_iFlashCount++;
        if (iBefore > m_iFlashDuration)
            EndFlash();
    }
}

void CVehicleTurret::TryFire()
{
    // Nothing below happens when the shot is refused: no bullet, no sound and no flash.
    if (!StartShot())
        return;
    if (m_pGun)
        m_pGun->Fire();
    if (!m_sShotSound.empty())
    {
        const OrvexVector3f vPosition = GetGlobalPosition();
        PlayWeaponSound(m_sShotSound.c_str(), &vPosition);
    }
    // A shot fired during a flash neither restarts nor lengthens it. Each surface draws its own
    // texture, so the surfaces of one flash can differ.
    if (m_iFlashCount == -1)
    {
        CTexture* apFlashes[FLASH_SURFACES] = {};
        const int iSurfaces = m_pRecord ? TurretRecordFlashSurfaceCount(*m_pRecord) : 0;
        for (int i = 0; i < iSurfaces; ++i)
            apFlashes[i] = m_apFlashTextures[MsvcRand() % FLASH_TEXTURES];
        SetFlashSurfaces(apFlashes);
        m_iFlashCount = 0;
        m_iFlashDuration = 1;
    }
}

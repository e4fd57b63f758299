/*
 * Runs a gunner position on a plane: a chain of base, yaw and gun entities that turns with the
 * aim, a gun weapon, and a controller manager. Setup builds all of this from the turret's record
 * and has to run before the turret can aim or shoot. Each Update runs the controllers and the gun,
 * turns the inputs into limited angles, applies them to the entities, and then fires if button 0
 * is held. A shot that StartShot accepts goes through TryFire to the weapon, the sound and the
 * muzzle flashes.
 */
#include "Game/Objects/Weapons/PlaneTurret.h"

#include "Game/Controllers/AI/TurretControllerManager.h"
#include "Game/GlobalData/BaseTurretConfig.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/RayBullets.h"
#include "Game/Objects/Weapons/TurretGunWeapon.h"
#include "Game/Objects/Weapons/WeaponSound.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"

#include <cmath>

namespace
{
// Radians per degree, about 0.01745: limits are kept in degrees and the current angles in radians.
constexpr float kPlaneTurretDegToRad = 6.2831855f / 360.0f;

// The muzzle flashes of the minigame turrets: the effect, the pool's size and the flash
// positions in the gun entity's frame.
struct SPlaneTurretFlashes
{
    int m_iTurretType;
    const char* m_szEffect;
    int m_iEmitters;
    // How many entries of m_avPositions are used, four at most; Flash reads no further.
    int m_iPositions;
    OrvexVector3f m_avPositions[4];
};
// A turret type without a row here gets no emitters and Flash returns at once. Each pool is a
// whole multiple of its positions, so a shot never splits over the wrap: 68 emitters at 4 per shot
// last 17 shots before the first is reused, 30 at 2 last 15.
const SPlaneTurretFlashes kPlaneTurretFlashes[] = {
    {ENG_Minigame_Bofors_Turret, "EPT_BOFORS_MINIGAME", 17, 1, {OrvexVector3f(3.345f, 0.0f, 0.12f)}},
    {USA_Minigame_M45_Turret, "EPT_M45_MG", 68, 4,
     {OrvexVector3f(1.7f, 0.59f, 0.0269f), OrvexVector3f(1.7f, -0.59f, 0.0269f), OrvexVector3f(2.07f, -0.47f, 0.37f),
      OrvexVector3f(2.07f, 0.47f, 0.37f)}},
    {GER_Minigame_Flak38_Turret, "EPT_FLAK38_MG", 68, 4,
     {OrvexVector3f(2.54f, 0.339f, 0.245f), OrvexVector3f(2.54f, -0.339f, 0.245f), OrvexVector3f(2.54f, -0.34f, 0.015f),
      OrvexVector3f(2.54f, 0.34f, 0.015f)}},
    {ENG_Minigame_Halifax_Turret, "EPT_AIRGUN_MG", 30, 2,
     {OrvexVector3f(0.54f, 0.0462f, 0.01f), OrvexVector3f(0.54f, -0.0462f, 0.01f)}},
    {RUS_Minigame_IL4_Turret, "EPT_AIRGUN_MG", 30, 2,
     {OrvexVector3f(0.54f, 0.0462f, 0.01f), OrvexVector3f(0.54f, -0.0462f, 0.01f)}},
};

// The rotation about z (yaw) or about y by the angle, counter-clockwise seen from the axis.
OrvexMatrix3x3 PlaneTurretRotationZ(float fAngle)
{
    const float c = std::cos(fAngle), s = std::sin(fAngle);
    return OrvexMatrix3x3(c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}
OrvexMatrix3x3 PlaneTurretRotationY(float fAngle)
{
    const float c = std::cos(fAngle), s = std::sin(fAngle);
    return OrvexMatrix3x3(c, 0.0f, s, 0.0f, 1.0f, 0.0f, -s, 0.0f, c);
}

// The angle in degrees held between the limits.
float PlaneTurretClamp(float fRadians, float fMinDegrees, float fMaxDegrees)
{
    // Compared in degrees but returned in radians. With limits -10 and 60, an angle of 1.2 is
    // 68.75 degrees and comes back as 60 degrees, 1.047; an angle inside the limits is returned
    // unchanged.
    const float fDegrees = fRadians / kPlaneTurretDegToRad;
    if (fDegrees >= fMaxDegrees)
        return fMaxDegrees * kPlaneTurretDegToRad;
    if (fDegrees <= fMinDegrees)
        return fMinDegrees * kPlaneTurretDegToRad;
    return fRadians;
}
} // namespace

CPlaneTurret::CPlaneTurret(int iTurretType, CInteractiveObject* pOwnerPlane, CTurretsSetup* pSet)
    : CBaseTurret(iTurretType), m_pOwnerPlane(pOwnerPlane), m_pSet(pSet)
{
}

CPlaneTurret::~CPlaneTurret()
{
    // The event is bound to this turret, so it is unbound before the gun goes. The entities below
    // are deleted from the innermost outward: emitters, gun, yaw, base.
    if (m_pGun)
        m_pGun->GetFiredEvent().Unbind();
    delete m_pGun;
    delete m_pControllerManager;
    for (CParticleEmitterCached* pEmitter : m_Emitters)
        delete pEmitter;
    m_Emitters.Clear();
    delete m_pGunEntity;
    delete m_pYawEntity;
    delete m_pBaseEntity;
}

// Call it once per turret: it allocates the entities, the gun and the controller manager, and does
// not look for earlier ones. Without a record the entities keep their default positions and the
// tracer interval is 1.
void CPlaneTurret::Setup()
{
    for (const SPlaneTurretFlashes& flashes : kPlaneTurretFlashes)
        if (flashes.m_iTurretType == m_iTurretType)
        {
            m_iEmitterCount = flashes.m_iEmitters;
            m_iFlashPositionCount = flashes.m_iPositions;
            m_pFlashPositions = flashes.m_avPositions;
            for (int i = 0; i < m_iEmitterCount; ++i)
                m_Emitters.PushBack(new CParticleEmitterCached(flashes.m_szEffect));
        }

    const SBaseTurretConfig* pRecord = m_pRecord;
    if (pRecord)
        SetUnlimitedYaw(IsYawUnlimited(pRecord->m_fYawLimitMin, pRecord->m_fYawLimitMax));

    m_pBaseEntity = new CEntity3D();
    m_pYawEntity = new CEntity3D();
    m_pGunEntity = new CEntity3D();
    // The flashes hang on the gun entity, so their positions are in its frame and they follow both
    // yaw and pitch.
    for (CParticleEmitterCached* pEmitter : m_Emitters)
        m_pGunEntity->AddChild(pEmitter);
    // The nesting splits the two turns: rotating the yaw entity carries the gun with it, while
    // pitch tilts the gun entity alone.
    AddChild(m_pBaseEntity);
    m_pBaseEntity->AddChild(m_pYawEntity);
    m_pYawEntity->AddChild(m_pGunEntity);
    if (pRecord)
    {
        m_pBaseEntity->SetPosition(TurretRecordEntityPosition(*pRecord, ETE_BASE));
        m_pYawEntity->SetPosition(TurretRecordEntityPosition(*pRecord, ETE_YAW));
        m_pGunEntity->SetPosition(TurretRecordEntityPosition(*pRecord, ETE_GUN));
    }

    m_pGun = new CTurretGunWeapon(m_pOwnerPlane, this, pRecord ? TurretRecordTracerInterval(*pRecord) : 1, 1.0f);
    m_pGun->GetFiredEvent().Bind(static_cast<CBaseTurret*>(this), &CBaseTurret::OnGunFired);

    if (pRecord)
    {
        m_fYawMax = pRecord->m_fYawLimitMax;
        m_fYawMin = pRecord->m_fYawLimitMin;
        m_fPitchMax = pRecord->m_fPitchLimitMax;
        m_fPitchMin = pRecord->m_fPitchLimitMin;
    }
    // The limit is in degrees and the angle in radians, hence the factor: a lower limit of -5
    // starts the gun at -0.087.
    m_fPitch = m_fPitchMin * kPlaneTurretDegToRad;
    m_fYawSpeed = m_fPitchSpeed = TURN_SPEED;
    SetUpBursts();

    m_pControllerManager = new CTurretControllerManager(this);
    // Both ends of the range count as minigame types. These start with no control owner and
    // without bursts; the others start under the AI with bursts on.
    const bool bMinigame = m_iTurretType >= FIRST_MINIGAME_TYPE && m_iTurretType <= LAST_MINIGAME_TYPE;
    m_pControllerManager->SetControlOwner(bMinigame ? CTurretControllerManager::ETCO_NONE
                                                    : CTurretControllerManager::ETCO_AI);
    m_bBurstMode = !bMinigame;

    SetTurretDescription(m_pOwnerPlane);
    // A gunner position shows no models of its own: the plane's model carries it.
    const auto* pPlane = dynamic_cast<const CBasePlane*>(m_pOwnerPlane);
    LogBuilt("plane", pPlane ? GetPlaneName(pPlane->GetPlaneType()) : nullptr, 0);
}

IWeapon* CPlaneTurret::GetWeapon() { return m_pGun; }

// An index outside the array is ignored. The state is held, not an event: Update tries a shot in
// each frame while button 0 is down.
void CPlaneTurret::SetButton(int iButton, bool bDown)
{
    if (iButton >= 0 && iButton < static_cast<int>(sizeof(m_abButtons)))
        m_abButtons[iButton] = bDown;
}

bool CPlaneTurret::CanFire() const { return !IsReloading() && m_bShootingEnabled && IsArmed(); }

void CPlaneTurret::SetActive(bool bActive)
{
    CBaseTurret::SetActive(bActive);
    // The entities are null until Setup has run, so each is tested.
    for (CEntity3D* pEntity : {m_pBaseEntity, m_pYawEntity, m_pGunEntity})
        if (pEntity)
            pEntity->SetActive(bActive);
}

void CPlaneTurret::OnEnable()
{
    CBaseTurret::OnEnable();
    // A destroyed turret does not get its AI back on enabling, while OnDisable switches it off in
    // either case.
    if (m_pControllerManager && !IsDestroyed())
        m_pControllerManager->EnableAI(true);
}

void CPlaneTurret::OnDisable()
{
    CBaseTurret::OnDisable();
    if (m_pControllerManager)
        m_pControllerManager->EnableAI(false);
}

void CPlaneTurret::Update(float fDeltaTime)
{
    CBaseTurret::Update(fDeltaTime);
    // Without an owner plane, or with a neutral one, aiming, cooling down and firing all stand
    // still; only the base update has run.
    if (!IsEnabled() || IsDestroyed() || !m_pOwnerPlane || m_pOwnerPlane->GetDesc().m_eConflictSide == ECS_NEUTRAL)
        return;
    // Controllers come first, so inputs and buttons they set on the turret count in this same
    // frame.
    if (m_pControllerManager)
        m_pControllerManager->Update(fDeltaTime);
    if (m_pGun)
        m_pGun->Update(fDeltaTime);

    // The sum is an offset from the base angle. As it may run past the limit, with base 0 and a
    // limit of 60 degrees a sum of 70 has to come back 10 degrees before the gun moves again.
    m_fAccumulatedYaw += m_fYawInput * m_fYawSpeed * fDeltaTime;
    m_fAccumulatedYaw = WrapOnce(m_fAccumulatedYaw);
    m_fYaw = m_fBaseYaw + m_fAccumulatedYaw;
    m_fAccumulatedPitch += m_fPitchInput * m_fPitchSpeed * fDeltaTime;
    m_fPitch = m_fBasePitch + m_fAccumulatedPitch;
    // Only the applied angles are held at the limits, not the added-up ones.
    m_fYaw = HasUnlimitedYaw() ? WrapOnce(m_fYaw) : PlaneTurretClamp(m_fYaw, m_fYawMin, m_fYawMax);
    m_fPitch = PlaneTurretClamp(m_fPitch, m_fPitchMin, m_fPitchMax);

    if (std::fabs(m_fYaw) > ANGLE_EPSILON && m_pYawEntity)
        m_pYawEntity->SetOrientation(PlaneTurretRotationZ(m_fYaw));
    // A positive turn about y tips the x axis toward -z, so the sign is flipped to make positive
    // pitch raise the barrel.
    if (std::fabs(m_fPitch) > ANGLE_EPSILON && m_pGunEntity)
        m_pGunEntity->SetOrientation(PlaneTurretRotationY(-m_fPitch));

    // Runs after the entities are turned and before the trigger is read, so a shot leaves with
    // this frame's aim.
    CoolDown(fDeltaTime);
    if (m_bShootingEnabled && IsArmed() && m_abButtons[0])
        TryFire();
}

void CPlaneTurret::TryFire()
{
    // A refused shot ends here, without bullet, sound or flash.
    if (!StartShot())
        return;
    if (m_pGun)
        m_pGun->Fire();
    if (m_pRecord)
    {
        const char* szSound = TurretRecordShotSound(*m_pRecord);
        // An empty name means this turret has no shot sound; the pointer itself must not be null.
        if (*szSound)
        {
            const OrvexVector3f vPosition = GetGlobalPosition();
            PlayWeaponSound(szSound, &vPosition);
        }
    }
    Flash();
}

void CPlaneTurret::Flash()
{
    if (m_iEmitterCount <= 0 || !m_pFlashPositions)
        return;
    // One emitter per muzzle, taken in turn from the pool. m_iNextEmitter carries over between
    // shots, so a new shot takes the next emitters while earlier flashes can play on.
    for (int i = 0; i < m_iFlashPositionCount; ++i)
    {
        if (m_iNextEmitter >= m_iEmitterCount)
            m_iNextEmitter = 0;
        CParticleEmitterCached* pEmitter = m_Emitters[m_iNextEmitter];
        const OrvexVector3f& vPosition = m_pFlashPositions[i];
        pEmitter->SetPosition(vPosition);
        // Muzzles on the positive y side get their up vector reversed, which turns their flash
        // half way round the barrel axis; a muzzle at y = 0 counts with the negative side.
        pEmitter->SetOrientation(OrvexVector3f(1.0f, 0.0f, 0.0f),
                                 vPosition.y > 0.0f ? OrvexVector3f(0.0f, 0.0f, -1.0f) : OrvexVector3f(0.0f, 0.0f, 1.0f));
        pEmitter->Restart();
        pEmitter->SetPaused(false);
        ++m_iNextEmitter;
    }
}

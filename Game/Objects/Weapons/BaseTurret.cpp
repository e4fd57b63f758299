/*
 * Reads a turret's record and runs its burst timing, description and log text. The constructor
 * looks the record up by type, and SetUpBursts then copies the rhythm out of it. After that,
 * CoolDown lowers the wait and StartShot both tests it and sets the next one, so the two share
 * m_fCooldown and the shot count. The record may be null, in which case the member defaults stay
 * in force.
 */
#include "Game/Objects/Weapons/BaseTurret.h"

#include "Game/GlobalData/BaseTurretConfig.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"

namespace
{
constexpr float kBaseTurretTwoPi = 6.2831855f;
} // namespace

const char* TurretRecordShotSound(const SBaseTurretConfig& record)
{
    // The returned pointer belongs to the record's string, so it must not be kept longer than the
    // record.
    return record.m_iEffectsCount > 0 ? record.m_aEffects[0].m_sEmitterType.c_str() : "";
}

int TurretRecordTracerInterval(const SBaseTurretConfig& record) { return record.m_iWeaponKind; }

float TurretRecordSpread(const SBaseTurretConfig& record) { return record.m_fAimScale; }

const OrvexVector3f& TurretRecordEntityPosition(const SBaseTurretConfig& record, int iEntity)
{
    // An index out of range is clamped rather than refused: -1 gives the first mount, and one past
    // the end gives the last.
    return record.m_avMounts[iEntity < 0 ? 0 : iEntity >= SBaseTurretConfig::MOUNTS_COUNT ? SBaseTurretConfig::MOUNTS_COUNT - 1 : iEntity];
}

int TurretRecordFlashSurfaceCount(const SBaseTurretConfig& record)
{
    const int iCount = record.m_iVectorsCount;
    return iCount < 0 ? 0 : iCount > SBaseTurretConfig::VECTORS_CAPACITY ? SBaseTurretConfig::VECTORS_CAPACITY : iCount;
}

int TurretRecordFlashSurface(const SBaseTurretConfig& record, int iIndex)
{
    // The index is not checked here; callers keep it from 0 to below
    // TurretRecordFlashSurfaceCount. The surface number is stored as a float and loses its
    // fraction.
    return static_cast<int>(record.m_avVectors[iIndex].x);
}

CBaseTurret::CBaseTurret(int iTurretType) : m_iTurretType(iTurretType)
{
    if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
        m_pRecord = pGlobalData->m_gameData.GetBaseTurretConfig(iTurretType);
}

CBaseTurret::~CBaseTurret() = default;

bool CBaseTurret::IsYawUnlimited(float fYawMinDegrees, float fYawMaxDegrees)
{
    // Both sides must reach the limit: -180 to 180 is free, while -90 to 180 and 0 to 360 are not.
    return fYawMaxDegrees >= FREE_YAW_LIMIT && fYawMinDegrees <= -FREE_YAW_LIMIT;
}

float CBaseTurret::WrapOnce(float fRadians)
{
    // One step is enough only for angles within two turns: 7.0 becomes about 0.717, but 13.0
    // becomes about 6.717, still over a full turn. Angles already inside the range keep their
    // sign.
    if (fRadians >= kBaseTurretTwoPi)
        return fRadians - kBaseTurretTwoPi;
    if (fRadians <= -kBaseTurretTwoPi)
        return fRadians + kBaseTurretTwoPi;
    return fRadians;
}

void CBaseTurret::SetUpBursts()
{
    // Without a record the defaults stay: bursts of 10 shots 0.1 s apart, then a 5 s pause, and no
    // first delay.
    if (!m_pRecord)
        return;
    m_fBurstPause = m_pRecord->m_fReloadTime;
    m_fBurstPauseExtra = m_pRecord->m_fReloadRandomDelay;
    m_iShotsPerBurst = m_pRecord->m_iBulletsInRound;
    m_fBurstShotInterval = m_pRecord->m_fFireRateInRound;
    // Turrets of one owner do not open fire together.
    m_fCooldown = RandomFloat(m_fBurstPauseExtra);
}

void CBaseTurret::CoolDown(float fDeltaTime)
{
    // The wait stops falling once it is below zero, so idle time is not saved up as credit for
    // later shots.
    if (m_fCooldown >= 0.0f)
        m_fCooldown -= fDeltaTime;
}

bool CBaseTurret::StartShot()
{
    if (m_fCooldown > 0.0f)
        return false;
    ++m_iShotsInBurst;
    // With 10 shots per burst, shots 1 to 9 are followed by the short interval and the tenth by
    // the long pause, which also restarts the count. Outside burst mode each shot takes the long
    // pause.
    if (m_iShotsInBurst < m_iShotsPerBurst && m_bBurstMode)
        m_fCooldown = m_fBurstShotInterval;
    else
    {
        m_fCooldown = m_fBurstPause + RandomFloat(m_fBurstPauseExtra);
        m_iShotsInBurst = 0;
    }
    return true;
}

void CBaseTurret::SetTurretDescription(const CInteractiveObject* pOwner)
{
    SInteractiveObjectDesc desc;
    desc.m_eObjectType = EOT_TURRET;
    desc.m_iTypeIndex = m_iTurretType;
    desc.m_fHitPoints = 0.0f;
    desc.m_fMaxHitPoints = 0.0f;
    desc.m_bDestroyed = false;
    desc.m_bEnabled = false;
    // The side is copied once, so a later change of the owner's side does not reach the turret
    // through this description.
    desc.m_eConflictSide = pOwner ? pOwner->GetDesc().m_eConflictSide : ECS_NEUTRAL;
    desc.m_bImmortal = true;
    desc.m_bArmed = true;
    desc.m_uFlags = 0;
    SetDescription(desc);
    SetActive(false);
}

std::string CBaseTurret::DescribeOwner()
{
    const CInteractiveObject* pOwner = GetOwnerObject();
    // The name is looked up at each call because it may be given after the turret was built.
    const OrvexString* pName = pOwner ? pOwner->GetName() : nullptr;
    return m_sOwnerType + " on " + m_sOwnerKind + " " + (pName ? pName->AsChar() : "?");
}

void CBaseTurret::LogBuilt(const char* szOwnerKind, const char* szOwnerType, int iModels)
{
    // Stored before the log check, so that DescribeOwner has them even when the run log is off.
    m_sOwnerKind = szOwnerKind ? szOwnerKind : "object";
    m_sOwnerType = szOwnerType ? szOwnerType : "?";
    if (!OrvexIsRunLogEnabled())
        return;
    const char* szFile = GetTurretXMLConfigFileName(m_iTurretType);
    OrvexRunLog("turret %s on %s %s: %d muzzles, %d models, shot event \"%s\"", szFile ? szFile : "?", szOwnerKind,
                szOwnerType ? szOwnerType : "?", m_pRecord ? m_pRecord->m_iMuzzlesCount : 0, iModels,
                m_pRecord ? TurretRecordShotSound(*m_pRecord) : "");
}

// Fixtures of the turrets' tests: turret records written for the test (and given back
// afterwards) and a turret entry naming a turret file.
#pragma once

#include "Game/GlobalData/BaseVehicleConfig.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"

#include <vector>

namespace TurretTest
{
// Holds the records it changes and gives them back when it goes.
class CTurretRecords
{
public:
    ~CTurretRecords()
    {
        for (auto it = m_vSaved.rbegin(); it != m_vSaved.rend(); ++it)
            *CGlobalData::GetInstance()->m_gameData.GetBaseTurretConfig(it->first) = it->second;
    }
    // A loaded record: 10 shots 0.1 s apart, a 5 s pause (plus up to fExtra), speed 100 and
    // range 500 (life 5 s), damage 2, no spread, one muzzle, the limits given (degrees).
    SBaseTurretConfig& Set(int iType, float fYawMin = -90.0f, float fYawMax = 90.0f, float fPitchMin = 0.0f,
                           float fPitchMax = 80.0f, float fExtra = 0.0f)
    {
        SBaseTurretConfig* pRecord = CGlobalData::GetInstance()->m_gameData.GetBaseTurretConfig(iType);
        m_vSaved.emplace_back(iType, *pRecord);
        *pRecord = SBaseTurretConfig();
        pRecord->m_bLoaded = true;
        pRecord->m_iBulletsInRound = 10;
        pRecord->m_fFireRateInRound = 0.1f;
        pRecord->m_fReloadTime = 5.0f;
        pRecord->m_fReloadRandomDelay = fExtra;
        pRecord->m_fBulletSpeed = 100.0f;
        pRecord->m_fRange = 500.0f;
        pRecord->m_fDamage = 2.0f;
        pRecord->m_iWeaponKind = 5; // the tracer interval
        pRecord->m_iMuzzlesCount = 1;
        pRecord->m_avMuzzles[0] = OrvexVector3f(1.0f, 0.0f, 0.0f);
        pRecord->m_fYawLimitMin = fYawMin;
        pRecord->m_fYawLimitMax = fYawMax;
        pRecord->m_fPitchLimitMin = fPitchMin;
        pRecord->m_fPitchLimitMax = fPitchMax;
        return *pRecord;
    }

private:
    std::vector<std::pair<int, SBaseTurretConfig>> m_vSaved;
};

// An entry of an owner's record naming the turret file of the type (or the file given).
inline STurretSlotConfig TurretEntry(int iType, const OrvexVector3f& vPosition = OrvexVector3f(),
                                     const char* szFile = nullptr)
{
    STurretSlotConfig entry;
    entry.m_sName.copyFromChars("Gun");
    entry.m_sFile.copyFromChars(szFile ? szFile : GetTurretXMLConfigFileName(iType));
    entry.m_vPosition = vPosition;
    return entry;
}
} // namespace TurretTest

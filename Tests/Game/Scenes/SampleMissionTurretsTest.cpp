// The sample mission's turrets end to end, on the game data and the scene the build writes: the
// He 111 bomber carries its upper gunner from its aircraft record, the landing ship and the
// flak gun carry theirs from their object records, each with its models, muzzles and shot
// event, and the run log names every turret the mission built by its owner's type.
#include "Game/GlobalData/BaseTurretConfig.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Vehicles/BaseVehicleTurretsSetup.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Objects/Weapons/PlaneTurret.h"
#include "Game/Objects/Weapons/TurretsSetup.h"
#include "Game/Objects/Weapons/VehicleTurret.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// The turret types of the sample's two turret records.
constexpr int HE111_TOP_TURRET = 0;
constexpr int FLAK38_TURRET = 35;

class CSampleMissionTurretsTest : public MissionTest::CSampleMissionFixture
{
protected:

    // A flak turret of the sample data: the record's three models shown, one muzzle, its shot
    // event and the gun's muzzle surface as its flash surface.
    static void ExpectFlakTurret(CBaseTurret* pTurret)
    {
        auto* pFlak = dynamic_cast<CVehicleTurret*>(pTurret);
        ASSERT_NE(pFlak, nullptr);
        EXPECT_EQ(pFlak->GetTurretType(), FLAK38_TURRET);
        ASSERT_NE(pFlak->GetGunObject(), nullptr);
        ASSERT_NE(pFlak->GetGunObject()->GetModel(), nullptr);
        ASSERT_NE(pFlak->GetBodyObject()->GetModel(), nullptr);
        ASSERT_NE(pFlak->GetBaseObject(), nullptr) << "the record names a base model";
        const SBaseTurretConfig* pRecord = pFlak->GetRecord();
        ASSERT_NE(pRecord, nullptr);
        EXPECT_EQ(pRecord->m_iMuzzlesCount, 1);
        EXPECT_STREQ(TurretRecordShotSound(*pRecord), "shots/flak single");
        ASSERT_EQ(TurretRecordFlashSurfaceCount(*pRecord), 1);
        EXPECT_EQ(TurretRecordFlashSurface(*pRecord, 0), 1);
        EXPECT_NE(pFlak->GetSurfaceTexture(1), nullptr) << "the gun model has the flash surface";
    }
};
} // namespace

TEST_F(CSampleMissionTurretsTest, TheBomberTheShipAndTheFlakGunCarryTheTurretsOfTheirRecords)
{
    CReportCapture reports;
    CVorennaMission& mission = Begin();
    EXPECT_EQ(m_sStartLog.find("bad input"), std::string::npos) << m_sStartLog;

    CBasePlane* pBomber = mission.GetPlane("Enemy_2");
    ASSERT_NE(pBomber, nullptr);
    EXPECT_EQ(pBomber->GetPlaneType(), 4) << "the He 111";
    ASSERT_NE(pBomber->GetTurrets(), nullptr);
    ASSERT_EQ(pBomber->GetTurrets()->GetTurrets().GetCount(), 1);
    auto* pGunner = dynamic_cast<CPlaneTurret*>(pBomber->GetTurrets()->GetTurrets()[0]);
    ASSERT_NE(pGunner, nullptr);
    EXPECT_EQ(pGunner->GetTurretType(), HE111_TOP_TURRET);
    EXPECT_TRUE(pGunner->GetFlagB()) << "its camera slot";
    ASSERT_NE(pGunner->GetGunEntity(), nullptr);
    const SBaseTurretConfig* pGunnerRecord = pGunner->GetRecord();
    ASSERT_NE(pGunnerRecord, nullptr);
    EXPECT_EQ(pGunnerRecord->m_iMuzzlesCount, 1);
    EXPECT_STREQ(TurretRecordShotSound(*pGunnerRecord), "shots/plane turret");
    EXPECT_STREQ(pGunnerRecord->m_sFirstPartModelFile.c_str(), "Models\\Turrets\\He111_Top_Gun.model");
    EXPECT_EQ(pBomber->GetGlobalPosition().z < pGunner->GetGlobalPosition().z, true) << "on top of the fuselage";

    CBaseShip* pShip = mission.GetShip("Convoy_LST");
    ASSERT_NE(pShip, nullptr);
    ASSERT_NE(pShip->GetTurrets(), nullptr);
    ASSERT_EQ(pShip->GetTurrets()->GetTurrets().GetCount(), 2);
    for (CBaseTurret* pTurret : pShip->GetTurrets()->GetTurrets())
        ExpectFlakTurret(pTurret);

    CBaseGroundVehicle* pFlak = mission.GetGroundVehicle("Convoy_Flak");
    ASSERT_NE(pFlak, nullptr);
    ASSERT_NE(pFlak->GetTurrets(), nullptr);
    ASSERT_EQ(pFlak->GetTurrets()->GetTurrets().GetCount(), 1);
    ExpectFlakTurret(pFlak->GetTurrets()->GetTurrets()[0]);
    CBaseGroundVehicle* pTruck = mission.GetGroundVehicle("Convoy_Truck");
    ASSERT_NE(pTruck, nullptr);
    EXPECT_EQ(pTruck->GetTurrets()->GetTurrets().GetCount(), 0) << "the truck's record names no turret";

    for (const char* szLine :
         {"turret XML\\TurretConfig\\ENG_HE111_Top.xml on plane GER_HE111: 1 muzzles, 0 models, shot event \"shots/plane turret\"",
          "turret XML\\TurretConfig\\GER_Flak38_Turret.xml on ship USA_LST: 1 muzzles, 3 models, shot event \"shots/flak single\"",
          "turret XML\\TurretConfig\\GER_Flak38_Turret.xml on ground vehicle GER_Flak38: 1 muzzles, 3 models"})
        EXPECT_NE(m_sStartLog.find(szLine), std::string::npos) << szLine << "\n" << m_sStartLog;
}

// The gunner's shot plays the record's shot event through the sound system.
TEST_F(CSampleMissionTurretsTest, TheBombersGunnerPlaysItsRecordsShotEventWhenItFires)
{
    CVorennaMission& mission = Begin();
    CBasePlane* pBomber = mission.GetPlane("Enemy_2");
    ASSERT_NE(pBomber, nullptr);
    ASSERT_EQ(pBomber->GetTurrets()->GetTurrets().GetCount(), 1);
    CBaseTurret* pGunner = pBomber->GetTurrets()->GetTurrets()[0];
    pBomber->GetTurrets()->SetEnabled(true);
    pGunner->SetShootingEnabled(true);
    pGunner->SetButton(0, true);
    CSoundManager* pSound = GetOrvexEngine()->GetSoundManager();
    ASSERT_NE(pSound, nullptr);
    if (!pSound->GetProject())
    {
        // The mission's sound project, as the sound set-up of a full run loads it.
        pSound->LoadProject("Sound/MissionSounds/PC/Vorenna.fev");
        pSound->LoadSoundBank("Sound/MissionSounds/PC/sound_bank.fsb", 0);
    }
    ASSERT_NE(pSound->GetProject(), nullptr);
    FmodTestAccess::ClearRecords();
    for (int i = 0; i < 60; ++i)
    {
        pGunner->Update(0.05f);
        pSound->Update(0.05f);
    }
    int iShots = 0;
    for (const SFmodRecord& record : FmodTestAccess::GetRecords())
        iShots += record.m_eKind == SFmodRecord::KIND_STARTED && record.m_sEvent == "shots/plane turret" ? 1 : 0;
    EXPECT_GT(iShots, 0);
}

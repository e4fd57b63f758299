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
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    MissionTest::LoadMissionSounds();
    CSoundManager* pSound = GetOrvexEngine()->GetSoundManager();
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

// Before a screen is drawn, the mission's ships and ground vehicles switch their detail by the
// distance to that screen's camera: near it the full model and the turrets shown (placed every
// frame), far from it the low-detail model and the turrets in far detail. The flak gun's record
// names no low-detail model: it keeps its full one. The camera of another screen counts for
// nothing.
TEST_F(CSampleMissionTurretsTest, TheShipAndTheFlakGunSwitchTheirDetailByTheDistanceToTheDrawnScreensCamera)
{
    CVorennaMission& mission = Begin();
    CRenderManager* pRender = GetOrvexEngine()->GetRenderManager();
    ASSERT_NE(pRender, nullptr);
    // The viewports come from the window's size.
    VVideoConfig config;
    config.m_iXRes = 800;
    config.m_iYRes = 600;
    VisHeadlessWindow::Open(config, 0);
    pRender->RebuildScreenViewports();
    ASSERT_NE(pRender->GetScreenViewport(1), nullptr);
    const float fTurretDistance =
        static_cast<float>(CGlobalData::GetInstance()->m_physicsData.GetGlobalLodSettings()->m_iTurret);
    ASSERT_GT(fTurretDistance, 0.0f);

    CCamera screenCamera;
    CCamera otherCamera;
    pRender->GetScreenViewport(0)->m_pCamera = &otherCamera;
    pRender->GetScreenViewport(1)->m_pCamera = &screenCamera;
    struct SCase
    {
        const char* m_szName;
        CBaseVehicle* m_pVehicle;
        bool m_bLowDetailModel;
    };
    const SCase aCases[] = {{"the landing ship", mission.GetShip("Convoy_LST"), true},
                            {"the flak gun", mission.GetGroundVehicle("Convoy_Flak"), false}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        ASSERT_NE(c.m_pVehicle, nullptr);
        ASSERT_TRUE(c.m_pVehicle->IsEnabled());
        CShapeModel* pShape = c.m_pVehicle->GetShapeModel();
        CBaseVehicleTurretsSetup* pTurrets = c.m_pVehicle->GetTurrets();
        ASSERT_EQ(pShape->GetLowDetailModel() != nullptr, c.m_bLowDetailModel);
        ASSERT_FALSE(pTurrets->GetTurrets().IsEmpty());
        EXPECT_TRUE(pTurrets->AreTurretsHidden()) << "in far detail until a screen is drawn near it";
        const OrvexVector3f vAt = c.m_pVehicle->GetGlobalPosition();
        // Just nearer than its turret distance and its model's; the other screen's camera far.
        const float fNear = std::min(fTurretDistance, c.m_bLowDetailModel ? c.m_pVehicle->GetLodDistance() : 1e9f) - 1.0f;
        screenCamera.SetGlobalPosition(vAt + OrvexVector3f(fNear, 0.0f, 0.0f));
        otherCamera.SetGlobalPosition(vAt + OrvexVector3f(100000.0f, 0.0f, 0.0f));
        mission.Render(1);
        EXPECT_EQ(pShape->GetModel(), pShape->GetIntactModel());
        EXPECT_FALSE(pTurrets->AreTurretsHidden());
        for (CBaseTurret* pTurret : pTurrets->GetTurrets())
        {
            auto* pShown = dynamic_cast<CVehicleTurret*>(pTurret);
            ASSERT_NE(pShown, nullptr);
            EXPECT_FALSE(pShown->IsHidden());
            const int iPlaced = pShown->GetPlacementCount();
            for (int i = 0; i < 4; ++i)
                mission.OnNextFrame(0.05f);
            EXPECT_EQ(pShown->GetPlacementCount(), iPlaced + 4) << "placed every frame";
        }

        // The screen's camera goes far, the other's comes near.
        screenCamera.SetGlobalPosition(vAt + OrvexVector3f(0.0f, 100000.0f, 0.0f));
        otherCamera.SetGlobalPosition(vAt);
        mission.Render(1);
        EXPECT_EQ(pShape->GetModel(), c.m_bLowDetailModel ? pShape->GetLowDetailModel() : pShape->GetIntactModel());
        EXPECT_TRUE(pTurrets->AreTurretsHidden());
        for (CBaseTurret* pTurret : pTurrets->GetTurrets())
            EXPECT_TRUE(pTurret->IsHidden());
    }
    // A screen without a camera switches nothing; the mission's end counts the screens.
    pRender->GetScreenViewport(1)->m_pCamera = nullptr;
    otherCamera.SetGlobalPosition(aCases[0].m_pVehicle->GetGlobalPosition());
    mission.Render(1);
    EXPECT_TRUE(aCases[0].m_pVehicle->GetTurrets()->AreTurretsHidden());
    pRender->GetScreenViewport(0)->m_pCamera = nullptr;
    testing::internal::CaptureStdout();
    EndMission();
    const std::string sEndLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(sEndLog.find("vehicle detail: 5 screens drawn, 1 without a camera"), std::string::npos) << sEndLog;
    VisHeadlessWindow::Close();
}

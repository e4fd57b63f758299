// The sample mission's vehicles end to end, on the game data and the scene the build writes:
// the mission script's path orders (ORDER_ForcePathFollowing through the master AI) send the
// convoy's truck along its road and the terrain's train, which the script switches on, along
// the railway, while the landing ship sways at rest; the frame record shows their entities
// where the mission put them. The master AI's own answers to path orders are checked on the
// same mission: the kinds it hands the path to, and the names it cannot use.
#include "Game/Controllers/AI/AIGroupController.h"
#include "Game/Controllers/AI/MasterAI.h"
#include "Game/GlobalData/BaseShipConfig.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Scenes/BaseScene/Player/PlayerScoreCounter.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/Buildings/BaseBuilding.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/SoundModel.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Vehicles/BaseAirVehicle.h"
#include "Game/Objects/Weapons/Bullet.h"
#include "Game/Objects/Weapons/BulletFabric.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/GroundVehicleControlManager.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShipModel.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Objects/Vehicles/Ships/ShipControlManager.h"
#include "Game/Objects/Vehicles/Trains/TrainCarriege.h"
#include "Game/Scenes/BaseScene/LuaMemoryManager.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Implementation/Objects/Entity3DImpl.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
class CSampleMissionVehiclesTest : public MissionTest::CSampleMissionFixture
{
protected:
    // The mission's frames for the seconds, at 0.05 s a frame.
    void Play(float fSeconds)
    {
        for (float fTime = 0.0f; fTime < fSeconds; fTime += FRAME_TIME)
            m_pMission->OnNextFrame(FRAME_TIME);
    }
    // One drawn frame of the main view, as the engine's frame draws the first screen (the
    // mission's view, then the game objects' entities handed to the engine); its record.
    VisFrameRecord_t Draw()
    {
        VisionTestAccess::ClearFrameRecord();
        m_pMission->Render(1);
        CEntity3DImpl::SyncActiveEntities();
        VisRenderContext_cl::GetMainRenderContext()->RenderScene();
        return VisionTestAccess::GetOpenFrame();
    }
    // The first entity of the frame whose model's file contains the text; null when none.
    static const VisRecordedEntity_t* FindDrawn(const VisFrameRecord_t& frame, const char* szModel)
    {
        for (const VisRecordedEntity_t& entity : frame.m_Entities)
            if (entity.m_sMesh.find(szModel) != std::string::npos)
                return &entity;
        return nullptr;
    }

    static constexpr float FRAME_TIME = 0.05f; // s
};

float Distance(const VisVector_cl& a, const VisVector_cl& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

float RotationChange(const VisMatrix3x3_cl& a, const VisMatrix3x3_cl& b)
{
    float fLargest = 0.0f;
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iColumn = 0; iColumn < 3; ++iColumn)
            fLargest = std::fmax(fLargest, std::fabs(a(iRow, iColumn) - b(iRow, iColumn)));
    return fLargest;
}
} // namespace

TEST_F(CSampleMissionVehiclesTest, TheScriptsOrdersDriveTheTruckAndTheTrainAlongTheirPathsAndTheShipSways)
{
    CReportCapture reports;
    CVorennaMission& mission = Begin();
    EXPECT_EQ(m_sStartLog.find("bad input"), std::string::npos) << m_sStartLog;
    CBaseGroundVehicle* pTruck = mission.GetGroundVehicle("Convoy_Truck");
    CTrainCarriege* pTrain = mission.GetTrainCarriege("Train_Dover");
    CBaseShip* pShip = mission.GetShip("Convoy_LST");
    ASSERT_NE(pTruck, nullptr);
    ASSERT_NE(pTrain, nullptr);
    ASSERT_NE(pShip, nullptr);
    // The script's orders: the truck on its road, the train switched on and on its railway.
    EXPECT_EQ(pTruck->GetVehicleState().m_iCurrentState, SGroundVehicleState::FOLLOWING_PATH);
    EXPECT_EQ(pTruck->GetGroundControlManager()->GetPath(), mission.GetPath("Convoy_Route"));
    EXPECT_TRUE(pTrain->IsEnabled());
    EXPECT_EQ(pTrain->GetTrainControlManager()->GetPath(), mission.GetPath("Train_Dover_Line"));
    EXPECT_EQ(pShip->GetShipState().m_iCurrentState, SSeaVehicleState::AT_REST);
    ASSERT_NE(mission.GetAirport("LST_Deck"), nullptr);
    EXPECT_EQ(static_cast<IAirport*>(pShip->GetAirport()), mission.GetAirport("LST_Deck")) << "its deck airfield";

    Play(1.0f);
    const VisFrameRecord_t first = Draw();
    const VisRecordedEntity_t* pTruckBefore = FindDrawn(first, "GER_Truck");
    const VisRecordedEntity_t* pTrainBefore = FindDrawn(first, "Engine.model");
    const VisRecordedEntity_t* pShipBefore = FindDrawn(first, "USA_LST");
    ASSERT_NE(pTruckBefore, nullptr);
    ASSERT_NE(pTrainBefore, nullptr);
    ASSERT_NE(pShipBefore, nullptr);

    Play(8.0f);
    const VisFrameRecord_t later = Draw();
    const VisRecordedEntity_t* pTruckAfter = FindDrawn(later, "GER_Truck");
    const VisRecordedEntity_t* pTrainAfter = FindDrawn(later, "Engine.model");
    const VisRecordedEntity_t* pShipAfter = FindDrawn(later, "USA_LST");
    ASSERT_NE(pTruckAfter, nullptr);
    ASSERT_NE(pTrainAfter, nullptr);
    ASSERT_NE(pShipAfter, nullptr);

    // The truck turns toward its road's start and drives on: it has left where it stood, and it
    // is on its road (which starts where it stands and runs south-east).
    EXPECT_GT(Distance(pTruckAfter->m_vPosition, pTruckBefore->m_vPosition), 10.0f);
    EXPECT_GT(pTruckAfter->m_vPosition.x, pTruckBefore->m_vPosition.x);
    EXPECT_LT(pTruckAfter->m_vPosition.y, pTruckBefore->m_vPosition.y);
    // The train runs east along the railway at 20 units a second: 8 s later, 160 on.
    EXPECT_NEAR(pTrainAfter->m_vPosition.x - pTrainBefore->m_vPosition.x, 160.0f, 10.0f);
    EXPECT_NEAR(pTrainAfter->m_vPosition.y, -2600.0f, 1.0f);
    // The ship stays where it is and sways.
    EXPECT_LT(Distance(pShipAfter->m_vPosition, pShipBefore->m_vPosition), 5.0f);
    EXPECT_GT(RotationChange(pShipAfter->m_mRotation, pShipBefore->m_mRotation), 1.0e-4f);
    EXPECT_FALSE(reports.Contains("bad input")) << "the script's names all match";
}

// ORDER_ForcePathFollowing as the master AI answers it: a vehicle, a ship and a train follow
// the path at speed a after delay b; a building and a plane are not moved; a destroyed vehicle
// is left alone; a missing path or name changes nothing and is said once per operation and name.
TEST_F(CSampleMissionVehiclesTest, ThePathOrderReachesVehiclesShipsAndTrainsAndReportsWhatItCannotUse)
{
    CVorennaMission& mission = Begin();
    CMasterAI* pAI = mission.GetMasterAI();
    ASSERT_NE(pAI, nullptr);
    const CVectorSimple<IOrderLuaListener*>& vListeners = CVNLuaInterface::GetInstance()->GetOrderListeners();
    ASSERT_EQ(vListeners.GetCount(), 1);
    EXPECT_EQ(vListeners[0], pAI);
    CPath3D* pRoad = mission.GetPath("Convoy_Route");
    CPath3D* pRailway = mission.GetPath("Train_Dover_Line");
    ASSERT_NE(pRoad, nullptr);
    ASSERT_NE(pRailway, nullptr);

    CBaseShip* pShip = mission.GetShip("Convoy_LST");
    ASSERT_NE(pShip, nullptr);
    pAI->ForcePathFollowing("Convoy_LST", pRailway->GetName().GetBuffer(), 6.0f, 0.0f);
    EXPECT_EQ(pShip->GetShipState().m_iCurrentState, SSeaVehicleState::FOLLOWING_PATH);
    EXPECT_EQ(pShip->GetShipControlManager()->GetPath(), pRailway);

    // Each carriage of a train takes the order with its head.
    CTrainCarriege* pTrain = mission.GetTrainCarriege("Train_Dover");
    ASSERT_NE(pTrain, nullptr);
    pAI->ForcePathFollowing("Train_Dover", "Convoy_Route", 12.0f, 0.0f);
    EXPECT_EQ(pTrain->GetTrainControlManager()->GetPath(), pRoad);
    EXPECT_FLOAT_EQ(pTrain->GetTrainControlManager()->GetSpeed(), 12.0f);
    ASSERT_GT(pTrain->GetCarriageCount(), 0);
    EXPECT_EQ(pTrain->GetCarriage(0)->GetTrainControlManager()->GetPath(), pRoad);

    // A destroyed truck keeps its road; the live one takes the new path.
    CBaseGroundVehicle* pTruck = mission.GetGroundVehicle("Convoy_Truck");
    ASSERT_NE(pTruck, nullptr);
    ASSERT_EQ(pTruck->GetGroundControlManager()->GetPath(), pRoad) << "the script's order";
    pAI->ForcePathFollowing("Convoy_Truck", "Train_Dover_Line", 10.0f, 0.0f);
    EXPECT_EQ(pTruck->GetGroundControlManager()->GetPath(), pRailway);
    pTruck->GetDesc().m_bDestroyed = true;
    pAI->ForcePathFollowing("Convoy_Truck", "Convoy_Route", 10.0f, 0.0f);
    EXPECT_EQ(pTruck->GetGroundControlManager()->GetPath(), pRailway);
    pTruck->GetDesc().m_bDestroyed = false;

    // Names it cannot use: each operation and name said once in the run log.
    CReportCapture reports;
    testing::internal::CaptureStdout();
    for (int i = 0; i < 2; ++i)
    {
        pAI->ForcePathFollowing("Convoy_Truck", "No_Such_Path", 10.0f, 0.0f);
        pAI->ForcePathFollowing("Nobody", "Convoy_Route", 10.0f, 0.0f);
        pAI->ForcePathFollowing("Radar_Box", "Convoy_Route", 10.0f, 0.0f); // a building: nothing
        pAI->ForcePathFollowing("Enemy_1", "Convoy_Route", 10.0f, 0.0f);   // a plane: the AI pilots' order
    }
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(pTruck->GetGroundControlManager()->GetPath(), pRailway);
    EXPECT_EQ(pAI->GetReportedNameCount(), 2u);
    const auto Count = [&sLog](const std::string& sText) {
        size_t uCount = 0;
        for (size_t u = sLog.find(sText); u != std::string::npos; u = sLog.find(sText, u + 1))
            ++uCount;
        return uCount;
    };
    EXPECT_EQ(Count("bad input: Scripts"), 2u) << sLog;
    EXPECT_EQ(Count("CMasterAI::ForcePathFollowing: no path named \"No_Such_Path\""), 1u) << sLog;
    EXPECT_EQ(Count("CMasterAI::ForcePathFollowing: no plane, vehicle, ship or train named \"Nobody\""), 1u) << sLog;
    EXPECT_EQ(reports.Count(), 6u) << "every miss is still reported";

    // The mission's end takes the master AI out of the order listeners.
    m_pMission->DeInit();
    m_pMission.reset();
    EXPECT_EQ(CVNLuaInterface::GetInstance()->GetOrderListeners().GetCount(), 0);
}

// The queue switch: a plane's belongs to its pilot; otherwise a group's controller takes it. A
// group order at an airport without a runway is refused with the other missing names.
TEST_F(CSampleMissionVehiclesTest, TheOrderQueueSwitchOfAGroupAndTheNamesGroupOrdersNeed)
{
    CVorennaMission& mission = Begin();
    CMasterAI* pAI = mission.GetMasterAI();
    IInteractiveObjectsGroup* pGroup = mission.GetGroup("Luftwaffe");
    ASSERT_NE(pGroup, nullptr);
    ASSERT_NE(pGroup->GetController(), nullptr);
    EXPECT_FALSE(pGroup->GetController()->IsOrderQueueOn());
    ASSERT_TRUE(GetOrvexEngine()->GetLuaScriptManager()->ExecuteFunction("ORDER_OnOffOrderQueue", "sb", "Luftwaffe", 1));
    EXPECT_TRUE(pGroup->GetController()->IsOrderQueueOn());
    pAI->OnOffOrderQueue("Luftwaffe", false);
    EXPECT_FALSE(pGroup->GetController()->IsOrderQueueOn());

    testing::internal::CaptureStdout();
    pAI->OnOffOrderQueue("Enemy_1", true); // a plane: its pilot's queue
    pAI->GroupLand("Luftwaffe", "Biggin_Hill");
    pAI->GroupAttack("Luftwaffe", "Wingmen"); // a group target
    pAI->Attack("Luftwaffe", "Convoy_Truck");  // a group's name: the group's form
    const std::string sGood = testing::internal::GetCapturedStdout();
    EXPECT_EQ(sGood.find("bad input"), std::string::npos) << sGood;
    EXPECT_EQ(pAI->GetReportedNameCount(), 0u);

    testing::internal::CaptureStdout();
    pAI->OnOffOrderQueue("Nobody", true);
    pAI->GroupLand("Luftwaffe", "Nowhere");
    pAI->GroupAttack("Nobody", "Convoy_Truck");
    pAI->Attack("Enemy_1", "Nothing");
    const std::string sBad = testing::internal::GetCapturedStdout();
    EXPECT_NE(sBad.find("CMasterAI::OnOffOrderQueue: no plane or group named \"Nobody\""), std::string::npos) << sBad;
    EXPECT_NE(sBad.find("CMasterAI::GroupLand: no airport named \"Nowhere\""), std::string::npos) << sBad;
    EXPECT_NE(sBad.find("CMasterAI::GroupAttack: no group named \"Nobody\""), std::string::npos) << sBad;
    EXPECT_NE(sBad.find("CMasterAI::Attack: no target named \"Nothing\""), std::string::npos) << sBad;
    EXPECT_EQ(pAI->GetReportedNameCount(), 4u);
}

// The script listener's path operations: a smooth path order puts a ground vehicle or a ship on
// its path at the start point given, the path point can be read and set, and what cannot be
// used (a missing path, an object that is neither, a destroyed ship) moves nothing.
TEST_F(CSampleMissionVehiclesTest, TheListenersSmoothPathOrderAndPathPointReachGroundVehiclesAndShips)
{
    CVorennaMission& mission = Begin();
    CBaseGroundVehicle* pTruck = mission.GetGroundVehicle("Convoy_Truck");
    CBaseShip* pShip = mission.GetShip("Convoy_LST");
    ASSERT_NE(pTruck, nullptr);
    ASSERT_NE(pShip, nullptr);

    mission.SmoothPathFollow("Convoy_Truck", "Convoy_Route", 10.0f, 0, 0.5f);
    EXPECT_EQ(pTruck->GetVehicleState().m_iCurrentState, SGroundVehicleState::FOLLOWING_VEHICLE_PATH);
    EXPECT_EQ(pTruck->GetGroundControlManager()->GetPath(), mission.GetPath("Convoy_Route"));
    EXPECT_FLOAT_EQ(mission.GetObjectPathPosition("Convoy_Truck"), 0.5f);
    mission.SetObjectPathPosition("Convoy_Truck", 0.75f);
    EXPECT_FLOAT_EQ(mission.GetObjectPathPosition("Convoy_Truck"), 0.75f);

    EXPECT_FLOAT_EQ(mission.GetObjectPathPosition("Convoy_LST"), 0.0f) << "at rest: on no path";
    mission.SmoothPathFollow("Convoy_LST", "Train_Dover_Line", 6.0f, 1, 0.25f);
    EXPECT_EQ(pShip->GetShipState().m_iCurrentState, SSeaVehicleState::FOLLOWING_SMOOTH_PATH);
    EXPECT_FLOAT_EQ(mission.GetObjectPathPosition("Convoy_LST"), 0.25f);
    mission.SetObjectPathPosition("Convoy_LST", 0.5f);
    EXPECT_FLOAT_EQ(mission.GetObjectPathPosition("Convoy_LST"), 0.5f);

    testing::internal::CaptureStdout();
    mission.SmoothPathFollow("Convoy_Truck", "Nowhere", 10.0f, 0, 0.0f);
    mission.SmoothPathFollow("Radar_Box", "Convoy_Route", 10.0f, 0, 0.0f);
    EXPECT_FLOAT_EQ(mission.GetObjectPathPosition("Radar_Box"), -1.0f);
    mission.SetObjectPathPosition("Nobody", 0.1f);
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_FLOAT_EQ(mission.GetObjectPathPosition("Convoy_Truck"), 0.75f) << "a missing path moves nothing";
    EXPECT_NE(sLog.find("SmoothPathFollow: no path named \"Nowhere\""), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("SmoothPathFollow: no ground vehicle or ship named \"Radar_Box\""), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("GetObjectPathPosition: no ship or ground vehicle named \"Radar_Box\""), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("SetObjectPathPosition: no ship or ground vehicle named \"Nobody\""), std::string::npos) << sLog;

    // A destroyed ship takes no new path.
    pShip->GetDesc().m_bDestroyed = true;
    mission.SmoothPathFollow("Convoy_LST", "Convoy_Route", 6.0f, 0, 0.0f);
    EXPECT_EQ(pShip->GetShipControlManager()->GetPath(), mission.GetPath("Train_Dover_Line"));
    pShip->GetDesc().m_bDestroyed = false;
}

// A ship the script teleports starts its trails, spray, wave and smoke afresh at the spawn point
// instead of drawing them across the jump; its position and heading are the spawn point's.
TEST_F(CSampleMissionVehiclesTest, ATeleportedShipRestartsItsEffectsAtTheSpawnPoint)
{
    CVorennaMission& mission = Begin();
    CBaseShip* pShip = mission.GetShip("Convoy_LST");
    ASSERT_NE(pShip, nullptr);
    CShipModel* pModel = pShip->GetShipModel();
    ASSERT_NE(pModel, nullptr);
    ASSERT_GT(pModel->GetChimneyCount(), 0);
    mission.SmoothPathFollow("Convoy_LST", "Train_Dover_Line", 6.0f, 1, 0.25f);
    Play(1.0f);
    const CParticleCache* pCache = CParticleCache::GetInstance();
    const std::vector<const CParticleEmitterCached*> vEffects = {pModel->GetTrail(), pModel->GetNoseSpray(),
                                                                 pModel->GetScrewTrail(), pModel->GetChimney(0)};
    std::vector<int> vRestarts;
    for (const CParticleEmitterCached* pEffect : vEffects)
    {
        ASSERT_NE(pEffect, nullptr);
        const CParticleCache::SEmitterRecord* pRecord = pCache->GetRecord(pEffect);
        ASSERT_NE(pRecord, nullptr);
        ASSERT_TRUE(pRecord->m_bRunning) << pEffect->GetType().GetBuffer() << ": a moving ship's effects run";
        vRestarts.push_back(pRecord->m_iRestarts);
    }

    mission.TeleportObject("Convoy_LST", "Enemy_Spawn", -1.0f);
    EXPECT_FLOAT_EQ(pShip->GetPosition().x, 4000.0f);
    EXPECT_FLOAT_EQ(pShip->GetPosition().y, -3500.0f);
    for (size_t i = 0; i < vEffects.size(); ++i)
        EXPECT_EQ(pCache->GetRecord(vEffects[i])->m_iRestarts, vRestarts[i] + 1) << vEffects[i]->GetType().GetBuffer();
}

// The first bullet that hurts a building, the truck, the ship, the train or the balloon of the
// sample mission is heard: each object's sound model starts from the health its part holds.
TEST_F(CSampleMissionVehiclesTest, TheFirstHitOnEachKindOfObjectPlaysItsHitSound)
{
    MissionTest::LoadMissionSounds();
    CVorennaMission& mission = Begin();
    CPlayer* pPlayer = mission.GetPlayer(0);
    ASSERT_TRUE(pPlayer && pPlayer->GetPlane());
    IWeapon* pGun = pPlayer->GetPlane()->GetWeapon(EWT_MACHINEGUN);
    ASSERT_NE(pGun, nullptr);
    pGun->Update(1.0f);
    pGun->Fire();
    CBulletFabric* pBullets = mission.GetBulletFabric();
    ASSERT_TRUE(pBullets && pBullets->GetLiveCount() > 0);
    IBullet* pShot = pBullets->GetLive(pBullets->GetLiveCount() - 1);
    const auto started = [](const std::string& sEvent) {
        int iCount = 0;
        for (const SFmodRecord& record : FmodTestAccess::GetRecords())
            iCount += record.m_eKind == SFmodRecord::KIND_STARTED && record.m_sEvent == sEvent ? 1 : 0;
        return iCount;
    };
    struct SCase
    {
        const char* m_szName;
        CInteractiveObject* m_pObject;
        CSoundModel* m_pSound;
    };
    CBaseBuilding* pBunker = mission.GetBuilding("Bunker_1");
    CBaseGroundVehicle* pTruck = mission.GetGroundVehicle("Convoy_Truck");
    CBaseShip* pShip = mission.GetShip("Convoy_LST");
    CTrainCarriege* pTrain = mission.GetTrainCarriege("Train_Dover");
    CBaseAirVehicle* pBalloon = mission.GetAirVehicle("Barrage_Balloon");
    ASSERT_TRUE(pBunker && pTruck && pShip && pTrain && pBalloon);
    const SCase aCases[] = {{"building", pBunker, pBunker->GetSoundModel()},
                            {"truck", pTruck, pTruck->GetSoundModel()},
                            {"ship", pShip, pShip->GetSoundModel()},
                            {"train", pTrain, pTrain->GetSoundModel()},
                            {"balloon", pBalloon, pBalloon->GetSoundModel()}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        ASSERT_NE(c.m_pSound, nullptr);
        EXPECT_FLOAT_EQ(c.m_pSound->GetLastHealthRatio(), 1.0f) << "whole at the start";
        const std::string sHit = c.m_pSound->GetHitEvent().AsChar();
        ASSERT_FALSE(sHit.empty());
        // The hits of two bullets: the second is heard as the first is (a building's impact
        // plays the same event on its own).
        int aiHeard[2] = {0, 0};
        for (int& iHeard : aiHeard)
        {
            const int iBefore = started(sHit);
            const float fHealth = c.m_pObject->GetConstPhysicalState()[0].m_fHealth;
            c.m_pObject->OnBulletHit(pShot, 0);
            ASSERT_LT(c.m_pObject->GetConstPhysicalState()[0].m_fHealth, fHealth) << "the bullet hurts it";
            iHeard = started(sHit) - iBefore;
        }
        EXPECT_GT(aiHeard[1], 0) << sHit;
        EXPECT_EQ(aiHeard[0], aiHeard[1]) << sHit;
    }
}

// The player's machine-gun hits on an enemy ship score 5 points every fifth hit, unless the
// ship's record gives machine guns no hold on it: then they score nothing.
TEST_F(CSampleMissionVehiclesTest, MachineGunHitsOnAShipWhoseRecordGivesGunsNoHoldScoreNothing)
{
    CVorennaMission& mission = Begin();
    CPlayer* pPlayer = mission.GetPlayer(0);
    CBaseShip* pShip = mission.GetShip("Convoy_LST");
    ASSERT_TRUE(pPlayer && pPlayer->GetPlane() && pShip);
    IWeapon* pGun = pPlayer->GetPlane()->GetWeapon(EWT_MACHINEGUN);
    ASSERT_NE(pGun, nullptr);
    // The landing ship as an enemy the player's markers took.
    pShip->GetDesc().m_eConflictSide = pPlayer->GetPlane()->GetDesc().m_eConflictSide == 0 ? 1 : 0;
    pShip->SetEffectFlag(0, 1);
    SBaseShipConfig* pRecord = CGlobalData::GetInstance()->m_gameData.GetShipConfig(pShip->GetShipType());
    const float fSaved = pRecord->m_fGunDamageMultiplier;
    ASSERT_GT(fSaved, 0.0f) << "the sample's landing ship takes gun damage";
    for (const float fMultiplier : {fSaved, 0.0f})
    {
        SCOPED_TRACE(fMultiplier);
        pRecord->m_fGunDamageMultiplier = fMultiplier;
        const int32_t iScore = pPlayer->GetScoreCounter().GetScore();
        // Five bullets of the player's gun, each its own hit.
        for (int i = 0; i < 5; ++i)
        {
            pGun->Update(1.0f);
            pGun->Fire();
            CBulletFabric* pBullets = mission.GetBulletFabric();
            ASSERT_TRUE(pBullets && pBullets->GetLiveCount() > 0);
            pShip->OnBulletHit(pBullets->GetLive(pBullets->GetLiveCount() - 1), 0);
            pPlayer->Update(0.05f);
        }
        EXPECT_EQ(pPlayer->GetScoreCounter().GetScore() - iScore, fMultiplier > 0.0f ? 5 : 0);
    }
    pRecord->m_fGunDamageMultiplier = fSaved;
}

// The script's limit of burning wrecks in the convoy, passed by the landing ship's destruction:
// its deck explodes no more and no fire is lit on its hull; with no limit its deck explodes.
TEST_F(CSampleMissionVehiclesTest, AGroupsExplosionLimitPutsOutTheShipsDeckExplosionsAndFires)
{
    for (const bool bLimited : {false, true})
    {
        SCOPED_TRACE(bLimited ? "a limit of 0" : "no limit");
        CVorennaMission& mission = Begin();
        CBaseShip* pShip = mission.GetShip("Convoy_LST");
        ASSERT_NE(pShip, nullptr);
        CShipModel* pModel = pShip->GetShipModel();
        ASSERT_TRUE(pModel && pModel->GetDeckExplosionCount() > 0);
        if (bLimited)
            mission.SetGroupExplosionLimit("Convoy", 0.0f);
        Play(0.1f);
        mission.KillObject("Convoy_LST");
        ASSERT_TRUE(pShip->IsDestroyed());
        bool bExploded = false;
        for (int i = 0; i < 200 && !bExploded; ++i)
        {
            Play(FRAME_TIME);
            for (int k = 0; k < pModel->GetDeckExplosionCount(); ++k)
                bExploded = bExploded || !pModel->GetDeckExplosion(k)->IsPaused();
        }
        EXPECT_EQ(bExploded, !bLimited);
        EXPECT_EQ(pModel->IsEffectEnabled(), !bLimited);
        if (bLimited)
        {
            pModel->AddDamageFire(OrvexVector3f(0.0f, 0.0f, 3.0f));
            EXPECT_EQ(pModel->GetDamageFireCount(), 0) << "no fire lit while the wreck's effects are off";
        }
        EndMission();
    }
}

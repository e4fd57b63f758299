// The sample mission's blasts and its barrage balloon end to end, on the game data and the
// scene the build writes. The buildings are static shapes, the vehicles and planes frozen bodies
// that the physics puts to sleep once the mission has started them; nothing is damaged by
// resting where the mission put it. A blast (the damage-explosion manager's) started beside one
// of them reaches it through the physics' contacts alone and damages it (planes have no body
// yet). The balloon, brought down by a blast, falls, crashes on the terrain through its own
// body's contact and switches off a second later. The farm's barn that a blast brings down
// goes up and takes the other with it, and the farm's limit lets only the last one burn.
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Buildings/BaseBuilding.h"
#include "Game/Objects/Explosions/Entity3DExplosion.h"
#include "Game/Objects/Explosions/ExplosionModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShapeModel.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Vehicles/BaseAirVehicle.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Vehicles/Trains/TrainCarriege.h"
#include "Game/Objects/Weapons/HitTestManager.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/VNManagers/DamageExplosionManager/DamageExplosionManager.h"
#include "Game/VNManagers/GroupParticleLimiter/GroupParticleLimiter.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class CSampleMissionBlastsTest : public MissionTest::CSampleMissionFixture
{
protected:
    // With the world's tracers: a falling balloon measures its height with them.
    CSampleMissionBlastsTest() : CSampleMissionFixture(true) {}
    // The mission's frames for the seconds, at 0.05 s a frame, in the phases of the engine's
    // frame that there is no application here to run: the scene's update callbacks (entities
    // hand their place to their collision sets), the physics module's step, then the mission.
    void Play(float fSeconds)
    {
        for (float fTime = 0.0f; fTime < fSeconds; fTime += FRAME_TIME)
        {
            Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
            vPhysXModule::GetInstance()->OnRunPhysics(FRAME_TIME);
            m_pMission->OnNextFrame(FRAME_TIME);
        }
    }
    // A blast of the mission's manager centred at the point.
    CEntity3DExplosion* Blast(const OrvexVector3f& vCentre, float fRange, float fDamage)
    {
        m_BlastPoint.SetGlobalPosition(vCentre);
        return m_pMission->GetDamageExplosionManager()->CreateExplosion(&m_BlastPoint, fRange, fDamage, 0, nullptr);
    }
    // A body asleep, or a static shape (never awake).
    static bool Asleep(CPhysXInteractiveCollisionalObject* pBody)
    {
        NxActor* pActor = pBody ? pBody->GetActor(0) : nullptr;
        return pActor && (!pActor->isDynamic() || pActor->isSleeping());
    }

    static constexpr float FRAME_TIME = 0.05f; // s

    CEntity3D m_BlastPoint;
};
} // namespace

// Each object a blast is started beside (3 m off, range 15, strength 30): the buildings stand
// as static shapes, the balloon stands still and sleeps, the truck drives its road and the train
// its railway, all of them bodies that the blast's own frozen body meets. (Planes have no body
// yet.)
TEST_F(CSampleMissionBlastsTest, ABlastBesideABuildingOrAVehicleDamagesIt)
{
    CReportCapture reports;
    CVorennaMission& mission = Begin();
    ASSERT_NE(vPhysXModule::GetInstance(), nullptr);
    const int iSteps = CVNPhysXManager::GetInstance()->GetScene()->GetStepCount();
    Play(1.0f);
    ASSERT_GT(CVNPhysXManager::GetInstance()->GetScene()->GetStepCount(), iSteps) << "the physics runs";
    CBaseBuilding* pBunker = mission.GetBuilding("Bunker_1");
    CBaseBuilding* pHangar = mission.GetBuilding("Hangar_1");
    CBaseGroundVehicle* pTruck = mission.GetGroundVehicle("Convoy_Truck");
    CBaseAirVehicle* pBalloon = mission.GetAirVehicle("Barrage_Balloon");
    CTrainCarriege* pTrain = mission.GetTrainCarriege("Train_Dover");
    ASSERT_TRUE(pBunker && pHangar && pTruck && pBalloon && pTrain);
    // A second after the start the resting objects sleep, and nothing took damage from where
    // it rests (the buildings on the terrain, the truck on its road).
    EXPECT_TRUE(Asleep(pBunker->GetBody(CBaseBuilding::BODY_INTACT_A)));
    EXPECT_TRUE(Asleep(pHangar->GetBody(CBaseBuilding::BODY_INTACT_B)));
    EXPECT_TRUE(Asleep(pBalloon->GetBody()));
    struct SCase
    {
        const char* m_szName;
        CInteractiveObject* m_pObject;
        float m_fHitPoints; // as the mission gives them
    };
    for (const SCase& c : {SCase{"Bunker_1", pBunker, 800.0f}, SCase{"Hangar_1", pHangar, 400.0f},
                           SCase{"Convoy_Truck", pTruck, 700.0f}, SCase{"Barrage_Balloon", pBalloon, 60.0f},
                           SCase{"Train_Dover", pTrain, -1.0f}})
    {
        SCOPED_TRACE(c.m_szName);
        const float fBefore = c.m_pObject->GetTotalHitPoints();
        if (c.m_fHitPoints > 0.0f)
        {
            EXPECT_EQ(fBefore, c.m_fHitPoints) << "no damage from resting";
        }
        ASSERT_NE(Blast(c.m_pObject->GetGlobalPosition() + OrvexVector3f(3.0f, 0.0f, 0.0f), 15.0f, 30.0f), nullptr);
        Play(0.5f);
        EXPECT_LT(c.m_pObject->GetTotalHitPoints(), fBefore) << "the blast reached it";
        EXPECT_FALSE(c.m_pObject->IsDestroyed());
    }
    EXPECT_FALSE(reports.Contains("bad input"));
}

// The player's bullets meet the hangar as the mesh it shows: its intact hall (20 across) stops a
// shot passing 10 from its middle; once a blast has brought it down and its wreck (6 long) is
// shown, the same shot flies past. A truck on its road is met the same way.
TEST_F(CSampleMissionBlastsTest, TheBulletsMeetTheHangarAsItStandsAndThenAsItsWreck)
{
    CVorennaMission& mission = Begin();
    Play(1.0f);
    CBaseBuilding* pHangar = mission.GetBuilding("Hangar_1");
    CPlayer* pPlayer = mission.GetPlayer(0);
    CHitTestManager* pHitTests = CHitTestManager::GetInstance();
    ASSERT_TRUE(pHangar && pPlayer && pPlayer->GetPlane() && pHitTests);
    const OrvexVector3f vHangar = pHangar->GetGlobalPosition();
    SHitTestRay ray;
    ray.m_vOrigin = vHangar + OrvexVector3f(-150.0f, 10.0f, 0.0f);
    ray.m_vDirection = OrvexVector3f(1.0f, 0.0f, 0.0f);
    auto struck = [&]() {
        SHitTestResult result;
        pHitTests->TestSegment(ray, 1000.0f, 1.0f, result, CHitTestManager::MASK_BUILDINGS, pPlayer->GetPlane(), false);
        return result.m_pTarget;
    };
    EXPECT_EQ(struck(), pHangar) << "the intact hall";
    ASSERT_NE(Blast(vHangar + OrvexVector3f(3.0f, 0.0f, 0.0f), 15.0f, 5000.0f), nullptr);
    Play(1.0f);
    ASSERT_TRUE(pHangar->IsDestroyed());
    ASSERT_EQ(pHangar->GetShapeModel()->GetModel(), pHangar->GetShapeModel()->GetDestroyedModel());
    EXPECT_EQ(struck(), nullptr) << "the wreck is lower and shorter";
    ray.m_vOrigin = vHangar + OrvexVector3f(-150.0f, 0.0f, 0.5f);
    EXPECT_EQ(struck(), pHangar) << "a shot at the wreck itself";
    // The vehicles' bullets meet them the same way: a shot at the truck on its road.
    CBaseGroundVehicle* pTruck = mission.GetGroundVehicle("Convoy_Truck");
    ASSERT_NE(pTruck, nullptr);
    ray.m_vOrigin = pTruck->GetGlobalPosition() + OrvexVector3f(0.0f, -100.0f, 1.0f);
    ray.m_vDirection = OrvexVector3f(0.0f, 1.0f, 0.0f);
    SHitTestResult result;
    pHitTests->TestSegment(ray, 1000.0f, 1.0f, result, CHitTestManager::MASK_VEHICLES, pPlayer->GetPlane(), false);
    EXPECT_EQ(result.m_pTarget, pTruck);
    // A placeholder shows no mesh: the bullets pass through its box.
    CBaseBuilding* pRadar = mission.GetBuilding("Radar_Box");
    ASSERT_NE(pRadar, nullptr);
    ray.m_vOrigin = pRadar->GetGlobalPosition() + OrvexVector3f(-150.0f, 0.0f, 5.0f);
    ray.m_vDirection = OrvexVector3f(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(struck(), nullptr) << "the placeholder";
}

// The whole life of the balloon: a blast brings it down, it falls from its 400 m, its body
// meets the terrain (the crash comes from the physics, nothing else), and a second later it is
// switched off where it struck.
TEST_F(CSampleMissionBlastsTest, TheBalloonBroughtDownByABlastCrashesOnTheTerrainAndSwitchesOff)
{
    CVorennaMission& mission = Begin();
    ASSERT_NE(vPhysXModule::GetInstance(), nullptr);
    Play(1.0f);
    CBaseAirVehicle* pBalloon = mission.GetAirVehicle("Barrage_Balloon");
    ASSERT_NE(pBalloon, nullptr);
    ASSERT_EQ(pBalloon->GetAirVehicleState().m_iCurrentState, SAirVehicleState::INTACT);
    const OrvexVector3f vStart = pBalloon->GetGlobalPosition();
    ASSERT_NE(Blast(vStart + OrvexVector3f(0.0f, 4.0f, 0.0f), 20.0f, 200.0f), nullptr);
    Play(0.5f);
    ASSERT_TRUE(pBalloon->IsDestroyed());
    EXPECT_EQ(pBalloon->GetAirVehicleState().m_iCurrentState, SAirVehicleState::FALLING);
    float fFallen = 0.0f;
    while (pBalloon->GetAirVehicleState().m_iCurrentState == SAirVehicleState::FALLING && fFallen < 60.0f)
    {
        Play(FRAME_TIME);
        fFallen += FRAME_TIME;
    }
    ASSERT_EQ(pBalloon->GetAirVehicleState().m_iCurrentState, SAirVehicleState::CRASHED) << "after " << fFallen << " s";
    const OrvexVector3f vStruck = pBalloon->GetGlobalPosition();
    EXPECT_LT(vStruck.z, vStart.z - 300.0f) << "it came down to the terrain";
    EXPECT_FALSE(pBalloon->GetShapeModel()->IsActive()) << "the wreck disappears at the crash";
    Play(0.9f);
    EXPECT_EQ(pBalloon->GetAirVehicleState().m_iCurrentState, SAirVehicleState::CRASHED);
    Play(0.2f);
    EXPECT_EQ(pBalloon->GetAirVehicleState().m_iCurrentState, SAirVehicleState::SWITCHED_OFF);
    EXPECT_FALSE(pBalloon->IsEnabled());
    EXPECT_EQ((pBalloon->GetGlobalPosition() - vStruck).Length(), 0.0f) << "nothing moves it after the crash";
}

// The script limits the farm's burning wrecks to one. A blast beside the first barn, on the side
// away from the second, brings it down; it goes up, and its own blast reaches the second barn
// through the physics, which goes up after it: the limiter puts the first barn's fire and smoke
// out and tells whose, and the second burns on.
TEST_F(CSampleMissionBlastsTest, AFarmBarnThatGoesUpTakesTheOtherWithItAndOnlyTheLastBurns)
{
    CVorennaMission& mission = Begin();
    EXPECT_NE(m_sStartLog.find("explosion limit of group Farm: 1 burning wrecks at most, 2 of its objects watched\n"),
              std::string::npos)
        << m_sStartLog;
    Play(1.0f);
    CBaseBuilding* pFirst = mission.GetBuilding("Barn_1");
    CBaseBuilding* pSecond = mission.GetBuilding("Barn_2");
    ASSERT_TRUE(pFirst && pSecond);
    ASSERT_TRUE(pFirst->GetExplosionModel() && pSecond->GetExplosionModel()) << "a barn has its fire";
    const OrvexVector3f vAway = pFirst->GetGlobalPosition() - pSecond->GetGlobalPosition();
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    ASSERT_NE(Blast(pFirst->GetGlobalPosition() + vAway * (4.0f / vAway.Length()), 8.0f, 500.0f), nullptr);
    for (float fTime = 0.0f; fTime < 2.0f && !pSecond->IsDestroyed(); fTime += FRAME_TIME)
        Play(FRAME_TIME);
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    ASSERT_TRUE(pFirst->IsDestroyed()) << sLog;
    EXPECT_TRUE(pSecond->IsDestroyed()) << "the first barn's blast reached it: " << sLog;
    const size_t uFirst = sLog.find("building Barn_1 destroyed: burns for ");
    const size_t uSecond = sLog.find("building Barn_2 destroyed: burns for ", uFirst);
    EXPECT_NE(uFirst, std::string::npos) << sLog;
    EXPECT_NE(uSecond, std::string::npos) << sLog;
    EXPECT_NE(sLog.find("explosion limit of group Farm: Barn_2 destroyed, 2 wrecks would burn, over the limit of 1; the "
                        "fire and smoke of Barn_1 put out\n",
                        uSecond),
              std::string::npos)
        << sLog;
    EXPECT_FALSE(pFirst->GetExplosionModel()->IsEnabled());
    EXPECT_FALSE(pFirst->GetShapeModel()->IsEffectEnabled());
    EXPECT_TRUE(pSecond->GetExplosionModel()->IsEnabled());
    EXPECT_TRUE(pSecond->GetShapeModel()->IsEffectEnabled());
    const CGroupParticleLimiter::SGroupLimit* pFarm = mission.GetGroupParticleLimiter()->GetGroupLimit("Farm");
    ASSERT_NE(pFarm, nullptr);
    EXPECT_EQ(pFarm->m_iActive, 1);
}

// The sample mission as it is played, on the game data and the scene the build writes: the
// mission areas its AI pilots and its players' planes keep to, the hits its objects report to
// the mission's sound, the speed dust of a player flying in the outside view, the effects still
// running at its end, and a pad lost while it runs, through the whole engine: the game waits
// until the pad is back and goes on.
#include "Game/Cameras/PlaneVNCameraManager.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/VNManagers/PresenceManager/PresenceManager.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "OrvexEngine/EnginePlugin/NativeOrvex_EditorObject.h"
#include "Game/Objects/Buildings/BaseBuilding.h"
#include "Game/Objects/Collisional/VNAABox.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Cameras/BaseCamera.h"
#include "Game/Hud/Markers.h"
#include "Game/Hud/PlayerHud.h"
#include "Game/Useful/LifeMark.h"
#include "Game/Objects/Weapons/Weapon.h"
#include "Game/Sound/VoiceSound.h"
#include "Game/Objects/Weapons/BulletFabric.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/Sound/MissionSoundManager.h"
#include "Game/Useful/VNStateMachine.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Game/World/Dust/DustManager.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/Implementation/Managers/DebugDraw/DebugVisionMeshPrimitive.h"
#include "OrvexEngine/Interface/Input/InputDeviceConnectorWin32.h"
#include "OrvexEngine/Interface/Managers/DebugDraw/DebugDrawManager.h"
#include "OrvexEngine/Interface/Input/InputDeviceManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/FMOD/FmodEventSystem.h"
#include "Platform/FMOD/FmodSystem.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Platform/Vision/Input/InputTestAccess.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Win32/Threads.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Game/World/WeatherTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr float SAMPLE_PLAY_FRAME = 0.05f; // s

class CSampleMissionPlayTest : public MissionTest::CSampleMissionFixture
{
protected:
    void Play(float fSeconds)
    {
        for (float fTime = 0.0f; fTime < fSeconds; fTime += SAMPLE_PLAY_FRAME)
            m_pMission->OnNextFrame(SAMPLE_PLAY_FRAME);
    }
    // The mission area the AI pilot of the mission's plane of that name keeps to.
    CVNAABox* AreaOf(CVorennaMission& mission, const char* szPlane)
    {
        CBasePlane* pPlane = mission.GetPlane(szPlane);
        EXPECT_NE(pPlane, nullptr) << szPlane;
        const CPlaneControllerManager* pControllers = pPlane ? pPlane->GetControllerManager() : nullptr;
        const CAIPlaneController* pPilot = pControllers ? pControllers->GetAIPilot() : nullptr;
        EXPECT_NE(pPilot, nullptr) << szPlane;
        return pPilot ? pPilot->GetMissionArea() : nullptr;
    }
};

TEST_F(CSampleMissionPlayTest, ThePlayersPlaneMayFlyTheWholeAreaWhileTheOtherAIPilotsKeepToTheAIsBox)
{
    CVorennaMission& mission = Begin();
    ASSERT_NE(mission.GetDefaultBox(), nullptr);
    ASSERT_NE(mission.GetAIBox(), nullptr);
    EXPECT_EQ(AreaOf(mission, "Player"), mission.GetDefaultBox());
    for (const char* szPlane : {"Player_2", "Wingman_1", "Enemy_1", "Enemy_2"})
        EXPECT_EQ(AreaOf(mission, szPlane), mission.GetAIBox()) << szPlane;
}

// The debug views, switched on by a developer: each frame every plane draws its parts, its hit
// sphere and its flight line, every other object its parts' boxes, the scene's cameras and the
// player's screen's camera their spheres, all for that frame only; switched off (as the game
// leaves them) nothing is drawn.
TEST_F(CSampleMissionPlayTest, TheDebugViewsDrawThePlanesObjectsAndCameraForTheirFrame)
{
    // A window, so that the player's screen has its viewport and camera.
    OpenScreen();
    struct SWindow
    {
        ~SWindow() { VisHeadlessWindow::Close(); }
    } window;
    GetOrvexEngine()->GetRenderManager()->RebuildScreenViewports();
    CVorennaMission& mission = Begin();
    mission.OnNextFrame(SAMPLE_PLAY_FRAME);
    CDebugDrawManager* pDebugDraw = GetOrvexEngine()->GetDebugDrawManager();
    ASSERT_NE(pDebugDraw, nullptr);
    pDebugDraw->RemoveAll();
    EXPECT_FALSE(mission.GetDebugViews()) << "the game leaves them off";
    mission.OnNextFrame(SAMPLE_PLAY_FRAME);
    EXPECT_EQ(pDebugDraw->GetPrimitiveCount(), 0);

    mission.SetDebugViews(true);
    mission.OnNextFrame(SAMPLE_PLAY_FRAME);
    int iPlanes = 0;
    int iPlaneParts = 0;
    for (CBasePlane* pPlane : mission.GetPlanes()->GetObjects())
    {
        ++iPlanes;
        iPlaneParts += pPlane->GetPhysicalState().GetCount();
    }
    int iObjectParts = 0;
    for (int iKind : {EOT_SHIP, EOT_VEHICLE, EOT_BUILDING, EOT_AIRVEHICLE})
        for (CInteractiveObject* pObject = mission.GetFirstObject(iKind); pObject; pObject = mission.GetNextObject(pObject))
            iObjectParts += pObject->GetPhysicalState().GetCount();
    ASSERT_GT(iPlanes, 0);
    ASSERT_GT(iObjectParts, 0) << "the sample's buildings and vehicles have parts";
    int iLines = 0, iPlaneSpheres = 0, iCameraSpheres = 0, iBoxes = 0;
    for (int i = 0; i < pDebugDraw->GetPrimitiveCount(); ++i)
    {
        const CDebugPrimitive* pPrimitive = pDebugDraw->GetPrimitive(i);
        EXPECT_EQ(pPrimitive->GetLifetime(), 0.0f) << "for its frame";
        if (const auto* pLine = dynamic_cast<const CDebugLine3DPrimitive*>(pPrimitive))
            iLines += pLine->GetColor() == CBasePlane::DEBUG_FLIGHT_COLOUR ? 1 : 0;
        else if (const auto* pSphere = dynamic_cast<const CDebugSphere3DPrimitive*>(pPrimitive))
        {
            iPlaneSpheres += pSphere->GetColor() == CBasePlane::DEBUG_SPHERE_COLOUR ? 1 : 0;
            iCameraSpheres += pSphere->GetColor() == CBaseCamera::DEBUG_COLOUR ? 1 : 0;
        }
        else if (dynamic_cast<const CDebugOBB3DPrimitive*>(pPrimitive))
            ++iBoxes;
    }
    EXPECT_EQ(iLines, iPlanes);
    EXPECT_EQ(iPlaneSpheres, iPlanes);
    // The player's plane: its hit sphere half its larger extent across, its flight line one
    // second of its speed long.
    CBasePlane* pPlayerPlane = mission.GetPlane("Player");
    ASSERT_NE(pPlayerPlane, nullptr);
    OrvexVector3f vMin, vMax;
    ASSERT_TRUE(pPlayerPlane->GetShapeBounds(vMin, vMax));
    const OrvexVector3f vPlace = pPlayerPlane->GetGlobalPosition();
    const OrvexVector3f vAhead = vPlace + pPlayerPlane->GetGlobalDirection() * pPlayerPlane->GetPlaneSpeed();
    int iPlayerViews = 0;
    for (int i = 0; i < pDebugDraw->GetPrimitiveCount(); ++i)
    {
        const CDebugPrimitive* pPrimitive = pDebugDraw->GetPrimitive(i);
        if (const auto* pSphere = dynamic_cast<const CDebugSphere3DPrimitive*>(pPrimitive))
            if ((pSphere->GetCentre() - vPlace).Length() < 1e-3f)
            {
                ++iPlayerViews;
                EXPECT_FLOAT_EQ(pSphere->GetRadius(), 0.5f * std::max(vMax.x - vMin.x, vMax.y - vMin.y));
                EXPECT_EQ(pSphere->GetRingPointCount(), 8);
            }
        if (const auto* pLine = dynamic_cast<const CDebugLine3DPrimitive*>(pPrimitive))
            if ((pLine->GetFrom() - vPlace).Length() < 1e-3f)
            {
                ++iPlayerViews;
                EXPECT_LT((pLine->GetTo() - vAhead).Length(), 1e-3f);
            }
    }
    EXPECT_EQ(iPlayerViews, 2) << "the player's plane's sphere and line";
    EXPECT_EQ(iCameraSpheres, mission.GetCameras()->GetCount() + 1) << "the scene's cameras and the player's screen's";
    EXPECT_EQ(iBoxes, iPlaneParts + iObjectParts);
    // The frame's views go with the next frames' steps of the manager.
    pDebugDraw->Update(SAMPLE_PLAY_FRAME);
    pDebugDraw->Update(SAMPLE_PLAY_FRAME);
    mission.SetDebugViews(false);
    EXPECT_EQ(pDebugDraw->GetPrimitiveCount(), 0);
}

TEST_F(CSampleMissionPlayTest, InASplitMissionTheSecondPlayersPlaneMayFlyTheWholeAreaToo)
{
    EndMission();
    m_pMission = std::make_unique<CVorennaSplitMission>("Britain_MS_00.vscene", 0);
    m_pMission->Init();
    ASSERT_EQ(CGlobalData::GetInstance()->m_session.m_pSecondPlayerPlane,
              static_cast<void*>(m_pMission->GetPlane("Player_2")));
    for (const char* szPlane : {"Player", "Player_2"})
        EXPECT_EQ(AreaOf(*m_pMission, szPlane), m_pMission->GetDefaultBox()) << szPlane;
    EXPECT_EQ(AreaOf(*m_pMission, "Wingman_1"), m_pMission->GetAIBox());
}

// A split mission: player 1 takes over the scene's second player's plane under the manual
// controller and flies it on the screen's second half, player 0 its own on the first; the run log
// says who flies what where. Its end gives the whole window back and forgets the plane. With the
// single-view flag both players share one view of the whole window.
TEST_F(CSampleMissionPlayTest, ASplitMissionGivesPlayerOneTheSecondPlayersPlaneOnTheScreensSecondHalf)
{
    EndMission();
    CRenderManager* pRender = GetOrvexEngine()->GetRenderManager();
    for (const int32_t iSingleView : {0, 1})
    {
        OrvexSetRunLogEnabled(true);
        testing::internal::CaptureStdout();
        auto spSplit = std::make_unique<CVorennaSplitMission>("Britain_MS_00.vscene", iSingleView);
        CVorennaSplitMission* pSplit = spSplit.get();
        m_pMission = std::move(spSplit);
        m_pMission->Init();
        const std::string sLog = testing::internal::GetCapturedStdout();
        CBasePlane* pSecondPlane = m_pMission->GetPlane("Player_2");
        const CPlayer* pFirst = m_pMission->GetScenePlayer(0);
        const CPlayer* pSecond = m_pMission->GetScenePlayer(1);
        ASSERT_TRUE(pSecondPlane && pFirst && pSecond);
        EXPECT_EQ(pFirst->GetPlane(), m_pMission->GetPlane("Player"));
        EXPECT_EQ(pSecond->GetPlane(), pSecondPlane);
        EXPECT_EQ(pSecondPlane->GetControllerManager()->GetControlOwner(), CPlaneControllerManager::OWNER_MANUAL);
        EXPECT_TRUE(pSecond->IsActive());
        EXPECT_TRUE(pSecondPlane->IsEnabled());
        EXPECT_EQ(pFirst->GetViewportIndex(), 1);
        EXPECT_EQ(pSecond->GetViewportIndex(), 2);
        EXPECT_EQ(m_pMission->GetViewportPlayer(1), 0);
        EXPECT_EQ(m_pMission->GetViewportPlayer(2), 1);
        EXPECT_EQ(pRender->GetScreenLayout(), iSingleView ? SCREEN_LAYOUT_SINGLE : SCREEN_LAYOUT_SPLIT_VERTICAL);
        // Player 1's camera cuts to its plane; player 0's plane is marked, for player 1 too.
        EXPECT_FALSE(pSecond->GetCameraManager()->IsSwitching());
        const CBasePlane* pFirstPlane = pFirst->GetPlane();
        EXPECT_EQ(pFirstPlane->GetDesc().m_uFlags, SInteractiveObjectDesc::FLAG_TARGETABLE);
        EXPECT_EQ(pFirstPlane->GetEffectFlag(1), 1);
        // A sound listener for each half of the screen.
        FMOD::System* pSoundSystem = nullptr;
        if (FMOD::EventSystem* pEvents = FmodTestAccess::GetEventSystem())
            pEvents->getSystemObject(&pSoundSystem);
        int iListeners = 0;
        if (pSoundSystem)
            pSoundSystem->get3DNumListeners(&iListeners);
        EXPECT_NE(sLog.find("split screen of Britain_MS_00.vscene: player 0 flies Player on viewport 1, player 1 flies "
                            "Player_2 on viewport 2\n"),
                  std::string::npos)
            << sLog;
        // A cut-scene's one view takes player 1 off the screen, not its plane out of the air.
        ASSERT_EQ(m_pMission->GetMissionState(), CVorennaSceneBaseStateProcessing::STATE_PLAY);
        m_pMission->GetStateMachine()->SendEvent(CVorennaSceneBaseStateProcessing::EVENT_ENTER_CINEMATIC, 0.0f);
        EXPECT_FALSE(pSplit->IsSplit());
        EXPECT_FALSE(pSecond->IsActive());
        EXPECT_TRUE(pSecondPlane->IsEnabled());
        EndMission();
        EXPECT_EQ(pRender->GetScreenLayout(), SCREEN_LAYOUT_SINGLE);
        EXPECT_EQ(CGlobalData::GetInstance()->m_session.m_pSecondPlayerPlane, nullptr);
        if (pSoundSystem)
        {
            EXPECT_EQ(iListeners, 2);
            pSoundSystem->get3DNumListeners(&iListeners);
            EXPECT_EQ(iListeners, 1);
        }
    }
}

// A sample mission whose wingman Wingman_1 is shot down before the wingmen are set up.
template <class TMission>
class CFallenWingmanMission : public TMission
{
public:
    using TMission::TMission;

protected:
    void CreateSceneObjects() override
    {
        TMission::CreateSceneObjects();
        if (CBasePlane* pPlane = this->GetPlane("Wingman_1"))
            pPlane->SetDestroyed(true);
    }
};

// The members of "Wingmen" (the player's flight) deal the difficulty's wingman share of their
// damage, except the second player's plane of a split mission and a wingman already down.
TEST_F(CSampleMissionPlayTest, TheWingmenDealTheDifficultysShareOfTheirDamageButNotTheSecondPlayerNorTheFallen)
{
    EndMission();
    const float fShare = CGlobalData::GetInstance()->m_physicsData.GetWingmanFireReduction();
    ASSERT_NE(fShare, 1.0f) << "the sample data's wingmen share must tell the rule from the default";
    struct SCase
    {
        const char* m_szMission;
        bool m_bSplit;
        bool m_bWingmanDown;
        float m_fPlayer, m_fSecondPlayer, m_fWingman;
    };
    const SCase aCases[] = {{"one player", false, false, fShare, fShare, fShare},
                            {"split screen", true, false, fShare, 1.0f, fShare},
                            {"a wingman down", false, true, fShare, fShare, 1.0f}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szMission);
        StartSampleCampaignSession();
        if (c.m_bSplit)
            m_pMission = std::make_unique<CVorennaSplitMission>("Britain_MS_00.vscene", 0);
        else if (c.m_bWingmanDown)
            m_pMission = std::make_unique<CFallenWingmanMission<CVorennaMission>>("Britain_MS_00.vscene", 1);
        else
            m_pMission = std::make_unique<CVorennaMission>("Britain_MS_00.vscene", 1);
        m_pMission->Init();
        const struct
        {
            const char* m_szName;
            float m_fShare;
        } aPlanes[] = {{"Player", c.m_fPlayer}, {"Player_2", c.m_fSecondPlayer}, {"Wingman_1", c.m_fWingman}};
        for (const auto& plane : aPlanes)
        {
            const CBasePlane* pPlane = m_pMission->GetPlane(plane.m_szName);
            ASSERT_NE(pPlane, nullptr) << plane.m_szName;
            EXPECT_EQ(pPlane->GetDamageMultiplier(), plane.m_fShare) << plane.m_szName;
        }
        // An enemy is no wingman.
        EXPECT_EQ(m_pMission->GetPlane("Enemy_1")->GetDamageMultiplier(), 1.0f);
        EndMission();
    }
}

// A player's plane copied from a plane of the scene: the source's type, health and kinds of
// weapon, its own name, marks and player, self-repairing, in "root", registered, marked on the
// player's HUD and flown in formation behind "Player" (one length and 15 behind it, one wingspan
// to its left for player 1) at the leader's speed, no faster than its own top speed. The scene
// owns it: the mission's end deletes it.
TEST_F(CSampleMissionPlayTest, APlayersPlaneCopiedFromASceneFliesInFormationBehindThePlayerAndGoesWithTheMission)
{
    CVorennaMission& mission = Begin();
    CBasePlane* pLead = mission.GetPlane("Player");
    const CBasePlane* pSource = mission.GetPlane("Enemy_1");
    ASSERT_TRUE(pLead && pSource);
    // The leader climbs heading north-east: its level heading is (0.6, 0.8, 0), the formation's
    // left (0.8, -0.6, 0).
    const OrvexVector3f vLead(100.0f, 200.0f, 500.0f);
    pLead->SetPosition(vLead);
    pLead->SetOrientation(OrvexVector3f(0.48f, 0.64f, 0.6f), OrvexVector3f(-0.36f, -0.48f, 0.8f));
    OrvexVector3f vMin, vMax;
    ASSERT_TRUE(pLead->GetShapeBounds(vMin, vMax));
    const float fLength = vMax.x - vMin.x, fWidth = vMax.y - vMin.y;
    ASSERT_GT(fLength, 0.0f);
    ASSERT_GT(fWidth, 0.0f);
    struct SCase
    {
        int32_t m_iPlayer;
        float m_fLeadSpeed;
        OrvexVector3f m_vExpected;
        const char* m_szName;
    };
    const SCase aCases[] = {{0, 60.0f, OrvexVector3f(100.0f - 0.6f * 15.0f, 200.0f - 0.8f * 15.0f, 500.0f), "Player1"},
                            {1, 1.0e5f,
                             OrvexVector3f(100.0f - 0.6f * (fLength + 15.0f) - 0.8f * fWidth,
                                           200.0f - 0.8f * (fLength + 15.0f) + 0.6f * fWidth, 500.0f),
                             "Player2"}};
    CLifeWatch planes[2];
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        pLead->RestartMotion(c.m_fLeadSpeed);
        CBasePlane* pPlane = mission.CreatePlayerPlaneFrom(c.m_iPlayer, pSource);
        ASSERT_NE(pPlane, nullptr);
        planes[c.m_iPlayer] = pPlane->GetLifeMark().Watch();
        const SInteractiveObjectDesc& desc = pPlane->GetDesc();
        EXPECT_STREQ(pPlane->GetName()->AsChar(), c.m_szName);
        EXPECT_EQ(pPlane->GetPlaneType(), pSource->GetPlaneType());
        EXPECT_EQ(desc.m_fHitPoints, pSource->GetDesc().m_fMaxHitPoints);
        EXPECT_EQ(desc.m_fMaxHitPoints, pSource->GetDesc().m_fMaxHitPoints);
        EXPECT_EQ(desc.m_uFlags, SInteractiveObjectDesc::FLAG_TARGETABLE);
        EXPECT_EQ(desc.m_iPlayer, c.m_iPlayer + 1);
        EXPECT_EQ(desc.m_eConflictSide, pSource->GetDesc().m_eConflictSide) << "the rest is the source's";
        for (int32_t iKind = EWT_MACHINEGUN; iKind < EWT_NONE; ++iKind)
            EXPECT_EQ(pPlane->HasWeapon(iKind), pSource->HasWeapon(iKind)) << "weapon kind " << iKind;
        EXPECT_TRUE(pPlane->IsAutoRepair());
        EXPECT_EQ(desc.m_pGroup, mission.GetGroup("root"));
        EXPECT_EQ(mission.GetPlane(c.m_szName), pPlane) << "registered with the scene's planes";
        EXPECT_EQ(mission.GetPlayerPlane(c.m_iPlayer), pPlane);
        EXPECT_EQ(mission.GetExtraPlanes().back(), pPlane);
        EXPECT_GE(mission.GetScenePlayer(0)->GetMarkers()->FindObject(pPlane), 0);
        EXPECT_EQ(pPlane->GetEffectFlag(0), 1) << "marked for player 0";
        // In formation.
        const OrvexVector3f& vAt = pPlane->GetPosition();
        EXPECT_NEAR(vAt.x, c.m_vExpected.x, 0.01f);
        EXPECT_NEAR(vAt.y, c.m_vExpected.y, 0.01f);
        EXPECT_NEAR(vAt.z, c.m_vExpected.z, 0.01f);
        EXPECT_NEAR(pPlane->GetDirection().x, 0.48f, 1e-4f) << "the leader's orientation";
        EXPECT_NEAR(pPlane->GetDirection().z, 0.6f, 1e-4f);
        EXPECT_EQ(pPlane->GetPresentSpeed(), std::min(c.m_fLeadSpeed, pPlane->GetSpeedLimit()));
        EXPECT_GT(pPlane->GetSpeedLimit(), 0.0f);
        EXPECT_EQ(pPlane->GetPreviousSpeed(), 0.0f) << "a new plane was at rest";
    }
    EXPECT_EQ(mission.GetExtraPlanes().size(), 2u);
    EndMission();
    for (const CLifeWatch& watch : planes)
        EXPECT_FALSE(watch.IsAlive());
}

// A plane a game mode hands the scene is registered with its planes and goes with the mission.
TEST_F(CSampleMissionPlayTest, APlaneHandedToTheSceneIsOneOfItsPlanesUntilTheMissionEnds)
{
    CVorennaMission& mission = Begin();
    auto* pPlane = new CBasePlane(mission.GetPlane("Enemy_1")->GetPlaneType());
    pPlane->GetDesc().MakeName() = "Handed";
    const CLifeWatch watch = pPlane->GetLifeMark().Watch();
    mission.AddPlayerPlane(pPlane);
    EXPECT_EQ(mission.GetPlane("Handed"), pPlane);
    EXPECT_EQ(mission.GetExtraPlanes(), std::vector<CBasePlane*>{pPlane});
    EndMission();
    EXPECT_FALSE(watch.IsAlive());
}

TEST_F(CSampleMissionPlayTest, HitsOfPlanesShipsVehiclesAndBuildingsReachTheMissionsSound)
{
    CVorennaMission& mission = Begin();
    auto* pSound = dynamic_cast<CMissionSoundManager_XPW*>(mission.GetMissionSoundManager());
    ASSERT_NE(pSound, nullptr);
    // A machine gun's bullet on a plane: the plane reports it.
    GameObjectsTest::CPartsObject shooter(EOT_PLANE);
    GameObjectsTest::CFakeWeapon weapon(&shooter);
    GameObjectsTest::CFakeBullet bullet(&weapon, EBT_MACHINEGUN, 0.0f, 0.0f);
    CBasePlane* pEnemy = mission.GetPlane("Enemy_1");
    ASSERT_NE(pEnemy, nullptr);
    pEnemy->OnBulletHit(&bullet, 0);
    EXPECT_EQ(pSound->GetPlaneHitsHeard(), 1);
    EXPECT_EQ(pSound->GetObjectHitsHeard(), 0);
    // The ship, the ground vehicles and the buildings report theirs as objects' hits.
    CBaseShip* pShip = mission.GetShip("Convoy_LST");
    ASSERT_NE(pShip, nullptr);
    pShip->GetBulletHitEvent().Call({pShip, &bullet});
    CBaseGroundVehicle* pTruck = mission.GetGroundVehicle("Convoy_Truck");
    ASSERT_NE(pTruck, nullptr);
    pTruck->GetBulletHitEvent().Call({pTruck, &bullet});
    CBaseBuilding* pHangar = mission.GetBuilding("Hangar_1");
    ASSERT_NE(pHangar, nullptr);
    pHangar->GetBulletHitEvent().Call({pHangar, &bullet});
    EXPECT_EQ(pSound->GetObjectHitsHeard(), 3);
    EXPECT_EQ(pSound->GetPlaneHitsHeard(), 1);

    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    EndMission();
    const std::string sLog = testing::internal::GetCapturedStdout();
    EXPECT_NE(sLog.find("sound: 1 plane hits and 3 object hits heard"), std::string::npos) << sLog;
}

TEST_F(CSampleMissionPlayTest, APlayerFlyingItsPlaneInTheOutsideViewGetsItsSpeedDust)
{
    // A window, so that the mission has its player's screen.
    OpenWeatherWindow(800, 600);
    GetOrvexEngine()->GetRenderManager()->RebuildScreenViewports();
    ASSERT_EQ(GetOrvexEngine()->GetRenderManager()->GetScreenViewportCount(), 2);
    CVorennaMission& mission = Begin();
    CDustManager* pDust = mission.GetVorennaWorld()->GetDust();
    ASSERT_NE(pDust, nullptr);
    CPlayer* pPlayer = mission.GetPlayer(0);
    ASSERT_NE(pPlayer, nullptr);
    CBasePlane* pPlane = pPlayer->GetPlane();
    ASSERT_EQ(pPlane, mission.GetPlane("Player"));

    // The intro's scene camera shows no view of the plane: no dust.
    SDustPlayerView view;
    ASSERT_TRUE(mission.GetDustView(1, view));
    EXPECT_FALSE(view.m_bPlayerViewActive);
    EXPECT_FALSE(view.m_bSteeringFarCamera);
    // The world starts the dust shown; without the view it fades out over 3 s.
    Play(3.0f);
    EXPECT_EQ(pDust->GetFade(0), 0.0f);

    // The plane's steering camera while the plane flies: the dust fades in over 3 s.
    pPlayer->GetCameraManager()->SwitchToView(CPlayerVNCameraManager::VIEW_PLANE, 0.0f);
    pPlane->SetPlaneState(EPS_FLYING);
    view = SDustPlayerView();
    ASSERT_TRUE(mission.GetDustView(1, view));
    EXPECT_TRUE(view.IsOutsidePlaneView());
    EXPECT_TRUE(view.m_bSteeringFarCamera);
    EXPECT_FLOAT_EQ(view.m_fSpeed, pPlane->GetPlaneSpeed());
    // The screen shows the player's camera manager: the dust follows its view.
    const CCamera* pScreenCamera = GetOrvexEngine()->GetRenderManager()->GetScreenViewport(1)->m_pCamera;
    ASSERT_EQ(pScreenCamera, static_cast<const CCamera*>(pPlayer->GetCameraManager()));
    EXPECT_FLOAT_EQ(view.m_vCameraPosition.x, pScreenCamera->GetGlobalPosition().x);
    EXPECT_FLOAT_EQ(view.m_vCameraForward.y, pScreenCamera->GetGlobalDirection().y);
    for (int i = 0; i < 30; ++i)
        m_pMission->OnNextFrame(SAMPLE_PLAY_FRAME);
    EXPECT_NEAR(pDust->GetFade(0), 0.5f, 1e-3f);

    // The plane cameras' target view without a target keeps the steering far camera: the dust
    // goes on fading in.
    pPlayer->GetCameraManager()->SwitchToView(CPlayerVNCameraManager::VIEW_PLANE_TARGET, 0.0f);
    view = SDustPlayerView();
    ASSERT_TRUE(mission.GetDustView(1, view));
    EXPECT_TRUE(view.m_bSteeringFarCamera);
    // Another camera of the plane's cameras, the close one its player's profile chooses: still
    // the plane's view, but the dust fades out.
    CGlobalData::GetInstance()->GetProfileData()->GetProfile(0)->m_iCameraView = EPCV_STEERING_CLOSE;
    pPlayer->GetCameraManager()->GetPlaneCameras()->OnViewInput(EPCV_STEERING_FAR, false);
    view = SDustPlayerView();
    ASSERT_TRUE(mission.GetDustView(1, view));
    EXPECT_TRUE(view.IsOutsidePlaneView());
    EXPECT_FALSE(view.m_bSteeringFarCamera);
    // (Four frames: at 5 s the mission's script shows the plane's cameras again.)
    for (int i = 0; i < 4; ++i)
        m_pMission->OnNextFrame(SAMPLE_PLAY_FRAME);
    EXPECT_NEAR(pDust->GetFade(0), 0.5f - 4 * SAMPLE_PLAY_FRAME / CDustManager::FADE_TIME, 1e-3f);
    // The target camera is the player's view without being the plane cameras'; a plane on the
    // ground is no outside view; screen 2 has no player in a one-player mission.
    pPlayer->GetCameraManager()->SwitchToView(CPlayerVNCameraManager::VIEW_TARGET_CAMERA, 0.0f);
    view = SDustPlayerView();
    ASSERT_TRUE(mission.GetDustView(1, view));
    EXPECT_TRUE(view.m_bPlayerViewActive);
    EXPECT_FALSE(view.m_bPlaneCameraCurrent);
    CGlobalData::GetInstance()->GetProfileData()->GetProfile(0)->m_iCameraView = EPCV_STEERING_FAR;
    pPlayer->GetCameraManager()->SwitchToView(CPlayerVNCameraManager::VIEW_PLANE, 0.0f);
    pPlane->SetPlaneState(EPS_FLYING + 1);
    view = SDustPlayerView();
    ASSERT_TRUE(mission.GetDustView(1, view));
    EXPECT_FALSE(view.IsOutsidePlaneView());
    EXPECT_FALSE(mission.GetDustView(2, view));
}

TEST_F(CSampleMissionPlayTest, AnEffectOnAVehicleStillRunningAtTheMissionsEndGoesWithTheMission)
{
    CVorennaMission& mission = Begin();
    CBaseGroundVehicle* pTruck = mission.GetGroundVehicle("Convoy_Truck");
    ASSERT_NE(pTruck, nullptr);
    CParticleCache* pParticles = CParticleCache::GetInstance();
    const int iBefore = pParticles->GetTemporaryEmitterCount();
    CParticleEmitterCached* pFlash = pParticles->CreateTemporaryEmitter("EPT_TANK_FLASH", OrvexVector3f(0.0f, 0.0f, 2.0f), pTruck, 60.0f);
    ASSERT_EQ(pFlash->GetParent(), pTruck);
    Play(0.5f);
    ASSERT_EQ(pParticles->GetTemporaryEmitterCount(), iBefore + 1);
    // The truck goes with the world and lets the flash go; the flash goes after it.
    EndMission();
    EXPECT_EQ(pParticles->GetTemporaryEmitterCount(), 0);
    EXPECT_EQ(pParticles->GetRunningEmitterCount(), 0);
}

// The whole engine runs the sample mission with player 0 on a pad: the scene manager steps the
// mission and the input device manager reads the devices each frame, and a thread plays the
// engine's secondary thread, which reads them while the engine is paused.
class CSampleMissionPadLossTest : public MissionTest::CSampleDataFixture
{
protected:
    void SetUp() override
    {
        CSampleDataFixture::SetUp();
        if (!IsSetUp())
            return;
        StartSampleCampaignSession();
        m_pEngine = static_cast<COrvexEngineImpl*>(GetOrvexEngine());
        m_pInput = CInputAdapter::GetInstance();
        ASSERT_NE(m_pInput, nullptr);
        VInputTestAccess::PlugPad(0);
        m_pEngine->GetInputDeviceManager()->Update(0.016f);
        ASSERT_TRUE(m_pInput->AssignDeviceToPlayer(0, Pad()));
        m_bPolling.store(true);
        m_SecondaryThread = std::thread([this] {
            while (m_bPolling.load())
            {
                m_pEngine->SecondaryUpdate();
                Sleep(1);
            }
        });
    }
    void TearDown() override
    {
        m_bPolling.store(false);
        if (m_SecondaryThread.joinable())
            m_SecondaryThread.join();
        if (m_pEngine)
        {
            m_pEngine->GetSceneManager()->DestroyScenes();
            CInputAdapter::DestroyInstance();
            CGlobalData::GetInstance()->DestroyProfileData();
            VInputTestAccess::UnplugPad(0);
        }
        CSampleDataFixture::TearDown();
    }
    TInputDeviceHandle Pad() { return *m_pEngine->GetInputDeviceManager()->GetInputDeviceConnector()->GetChannel(0); }

    COrvexEngineImpl* m_pEngine = nullptr;
    CInputAdapter* m_pInput = nullptr;
    std::atomic<bool> m_bPolling{false};
    std::thread m_SecondaryThread;
};

TEST_F(CSampleMissionPadLossTest, APadLostMidMissionHoldsTheGameUntilItIsPluggedBackThenTheMissionGoesOn)
{
    ASSERT_EQ(m_pInput->DescribePlayerDevices(0).find("GamePad"), 0u) << m_pInput->DescribePlayerDevices(0);
    COrvexSceneManager* pScenes = m_pEngine->GetSceneManager();
    auto* pMission = new CVorennaMission("Britain_MS_00.vscene", 1);
    pScenes->ChangeScene(pMission);
    pScenes->Update(SAMPLE_PLAY_FRAME);
    ASSERT_EQ(pScenes->GetCurrentScene(), pMission);
    for (int i = 0; i < 5; ++i)
        m_pEngine->Update();
    const int64_t iFrames = m_pInput->GetUpdateCount();
    EXPECT_GE(iFrames, 5) << "each frame of the mission reads the players' input";
    const int iPlayerUpdates = pMission->GetPlayer(0)->GetUpdateCount();

    // Unplugged: the frame that reads it notices; the next one holds the game until a pad is back.
    VInputTestAccess::UnplugPad(0);
    m_pEngine->Update();
    std::atomic<int32_t> iMessage{CInputAdapter::NO_MESSAGE};
    std::atomic<int32_t> iPauses{0};
    std::atomic<bool> bFrameDone{false};
    std::thread user([&] {
        for (int i = 0; i < 10000 && !m_pInput->IsInputBlocked() && !bFrameDone.load(); ++i)
            Sleep(1);
        iMessage.store(m_pInput->GetWaitMessage());
        iPauses.store(m_pEngine->GetPauseCounter());
        VInputTestAccess::PlugPad(0);
        for (int i = 0; i < 10000 && !bFrameDone.load(); ++i)
            Sleep(1);
        if (!bFrameDone.load())
            m_pEngine->RequestQuit(1); // the way out of a wait that would not end
    });
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    m_pEngine->Update();
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    bFrameDone.store(true);
    user.join();
    EXPECT_EQ(m_pEngine->GetQuitCode(), ORVEX_QUIT_NONE) << "the wait ended when the pad came back";
    EXPECT_EQ(iMessage.load(), CInputAdapter::MESSAGE_RECONNECT_OR_ENTER);
    EXPECT_EQ(iPauses.load(), 1) << "the engine was paused during the wait";
    EXPECT_NE(sLog.find("devices: a controller is missing (code 3); the game waits with message 13"), std::string::npos)
        << sLog;
    EXPECT_EQ(m_pEngine->GetPauseCounter(), 0);
    EXPECT_FALSE(m_pInput->IsInputBlocked());
    EXPECT_EQ(m_pInput->DescribePlayerDevices(0).find("GamePad"), 0u) << m_pInput->DescribePlayerDevices(0);

    // The frame of the wait went on with the mission, and so do the next ones.
    EXPECT_EQ(pMission->GetPlayer(0)->GetUpdateCount(), iPlayerUpdates + 2);
    m_pEngine->Update();
    EXPECT_EQ(pMission->GetPlayer(0)->GetUpdateCount(), iPlayerUpdates + 3);
    EXPECT_EQ(m_pInput->GetUpdateCount(), iFrames + 3);
}
} // namespace

// A player taken off its viewport takes its HUD off the screen (the next viewport given brings
// it back), and no HUD keeps the markers of the players' planes; other markers stay.
TEST_F(CSampleMissionPlayTest, APlayerOffItsViewportTakesItsHudAlongAndNoHudMarksThePlayersPlanes)
{
    EndMission();
    m_pMission = std::make_unique<CVorennaSplitMission>("Britain_MS_00.vscene", 0);
    m_pMission->Init();
    CPlayer* pFirst = m_pMission->GetScenePlayer(0);
    CPlayer* pSecond = m_pMission->GetScenePlayer(1);
    ASSERT_TRUE(pFirst && pSecond && pFirst->GetPlane() && pSecond->GetPlane());
    CBasePlane* pEnemy = m_pMission->GetPlane("Enemy_2");
    ASSERT_NE(pEnemy, nullptr);
    CMarkers& firstMarks = *pFirst->GetMarkers();
    CMarkers& secondMarks = *pSecond->GetMarkers();
    firstMarks.AddObject(0, pSecond->GetPlane(), true);
    firstMarks.AddObject(0, pEnemy, true);
    secondMarks.AddObject(1, pEnemy, true);
    ASSERT_GE(secondMarks.FindObject(pFirst->GetPlane()), 0) << "the split mission marks player 0's plane";
    ASSERT_TRUE(pSecond->GetHud()->IsAttached());

    m_pMission->AssignPlayerToViewport(1, 2, false);
    EXPECT_FALSE(pSecond->IsActive());
    EXPECT_FALSE(pSecond->GetHud()->IsAttached()) << "the HUD left the screen";
    EXPECT_TRUE(pFirst->GetHud()->IsAttached());
    EXPECT_EQ(firstMarks.FindObject(pSecond->GetPlane()), -1);
    EXPECT_EQ(secondMarks.FindObject(pFirst->GetPlane()), -1);
    EXPECT_GE(firstMarks.FindObject(pEnemy), 0) << "not a player's plane";
    EXPECT_GE(secondMarks.FindObject(pEnemy), 0) << "not a player's plane";
    EXPECT_EQ(firstMarks.GetMarkerCount(), firstMarks.GetObjectCount());

    // Already off its viewport, the player leaves its HUD where it is.
    pSecond->GetHud()->SetViewport(2);
    m_pMission->AssignPlayerToViewport(1, 2, false);
    EXPECT_TRUE(pSecond->GetHud()->IsAttached());
    pSecond->GetHud()->RemoveFromViewport();

    m_pMission->AssignPlayerToViewport(1, 2, true);
    EXPECT_TRUE(pSecond->IsActive());
    EXPECT_TRUE(pSecond->GetHud()->IsAttached()) << "back on its viewport";
    EndMission();
}

// An enemy fighter's bullet on the convoy's landing ship (the player's side) is remarked on the
// radio with the enemy-hit line the script gave, keyed by nothing; a hit by the player's own
// side, or on an enemy object, says nothing.
TEST_F(CSampleMissionPlayTest, AnEnemyPlanesHitOnAShipOfThePlayersSideIsRemarkedOn)
{
    MissionTest::LoadMissionSounds();
    CVorennaMission& mission = Begin();
    auto* pSound = dynamic_cast<CMissionSoundManager_XPW*>(mission.GetMissionSoundManager());
    ASSERT_NE(pSound, nullptr);
    pSound->AddRandomVoice(CMissionSoundManager_XPW::KIND_ENEMY_HITS, "VO_WINGMAN_08", nullptr);
    CBaseShip* pShip = mission.GetShip("Convoy_LST");
    CBasePlane* pEnemy = mission.GetPlane("Enemy_1");
    CBasePlane* pOwn = mission.GetPlane("Wingman_1");
    ASSERT_TRUE(pShip && pEnemy && pOwn);
    ASSERT_EQ(pShip->GetDesc().m_eConflictSide, pOwn->GetDesc().m_eConflictSide);
    ASSERT_NE(pShip->GetDesc().m_eConflictSide, pEnemy->GetDesc().m_eConflictSide);
    // The story's first line and the rests it leaves run out first.
    for (int i = 0; i < 2000 && !pSound->GetHitVoice()->IsIdle(); ++i)
        mission.OnNextFrame(SAMPLE_PLAY_FRAME);
    ASSERT_TRUE(pSound->GetHitVoice()->IsIdle());
    const auto shoot = [&](CBasePlane* pShooter) {
        IWeapon* pGun = pShooter->GetWeapon(EWT_MACHINEGUN);
        pGun->Update(1.0f);
        pGun->Fire();
        CBulletFabric* pBullets = mission.GetBulletFabric();
        pShip->OnBulletHit(pBullets->GetLive(pBullets->GetLiveCount() - 1), 0);
    };
    shoot(pOwn);
    EXPECT_TRUE(pSound->GetHitVoice()->IsIdle()) << "a friend's hit is not remarked on";
    shoot(pEnemy);
    EXPECT_FALSE(pSound->GetHitVoice()->IsIdle());
    EXPECT_EQ(pSound->GetLastRandomKind(), CMissionSoundManager_XPW::KIND_ENEMY_HITS);
}

// A mission shows the first player's presence as in a mission; a split-screen mission shows
// both players' as in a split-screen mission.
TEST_F(CSampleMissionPlayTest, AMissionSetsThePresenceOfItsPlayers)
{
    CProfileData* pProfiles = CGlobalData::GetInstance()->GetProfileData();
    pProfiles->SetPresence(CPresenceData_VN::PRESENCE_MENUS, 0);
    pProfiles->SetPresence(CPresenceData_VN::PRESENCE_MENUS, 1);
    Begin();
    EXPECT_EQ(pProfiles->GetPresence(0), CPresenceData_VN::PRESENCE_SINGLE_PLAYER_MISSION);
    EXPECT_EQ(pProfiles->GetPresence(1), CPresenceData_VN::PRESENCE_MENUS) << "no second player";
    EndMission();
    CReportCapture reports;
    m_pMission = std::make_unique<CVorennaSplitMission>("Britain_MS_00.vscene", 0);
    m_pMission->Init();
    EXPECT_FALSE(reports.Contains("CProfileData::SetPresence")) << "two players, no third";
    EXPECT_EQ(pProfiles->GetPresence(0), CPresenceData_VN::PRESENCE_SPLIT_SCREEN_MISSION);
    EXPECT_EQ(pProfiles->GetPresence(1), CPresenceData_VN::PRESENCE_SPLIT_SCREEN_MISSION);
}

// No camera named "Paratrooper" outlives the mission. The sample scene's convoy camera stands in
// for it under that name; the scene's own end already lets go of every scene camera, so the
// mission's lookup after it finds none to delete.
TEST_F(CSampleMissionPlayTest, NoParatrooperCameraOutlivesTheMission)
{
    Begin();
    TEditorObjectsContainer<CBaseCamera>* pCameras = GetVNEnginePlugin()->GetCameraContainer();
    ASSERT_NE(pCameras, nullptr);
    const auto Names = [&] {
        std::vector<std::string> vNames;
        for (int i = 0; i < pCameras->GetCount(); ++i)
            vNames.emplace_back(pCameras->GetEditorObject(i)->GetName().AsChar());
        std::sort(vNames.begin(), vNames.end());
        return vNames;
    };
    for (int i = 0; i < pCameras->GetCount(); ++i)
        if (pCameras->GetEditorObject(i)->GetName() == "ConvoyCamera")
            pCameras->GetEditorObject(i)->SetName(CVorennaMission::PARATROOPER_CAMERA);
    ASSERT_EQ(Names(), (std::vector<std::string>{"FinaleCamera", "IntroCamera", "Paratrooper", "TargetCamera"}));
    EndMission();
    const std::vector<std::string> vLeft = Names();
    EXPECT_EQ(std::count(vLeft.begin(), vLeft.end(), std::string("Paratrooper")), 0);
}

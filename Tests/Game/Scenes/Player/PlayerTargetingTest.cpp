// A player's plane events and state: the target chosen and switched by the next-target and
// attacker requests (each change said in the run log) and dropped when it becomes invalid (a
// dead ground target in an ace-mode dive once the plane levels out); a death waiting for the
// respawn alone and on a split screen, with its skip; ace mode with its slow motion and the
// gun's damage taken back however it ends (the pace shared with the death's slow motion), a
// plane turned back kept by the AI and the camera's target view; shots, hits (once per bullet)
// and kills into the statistics.
#include "Game/Cameras/PlaneVNCameraManager.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/PostProcessData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/Hud/AutoTargetHighlighter.h"
#include "Game/Hud/PlayerHud.h"
#include "Game/Hud/SmallLabels.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/Collisional/VNAABox.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/BaseScene/Player/AceModeHelper.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Game/Objects/Tracers/FlatGroundTestWorld.h"
#include "Tests/Game/Scenes/Player/PaceTestEngine.h"
#include "Platform/Vision/Scene/VisContextCamera.h"
#include "Platform/Vision/VisRenderer.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace
{
class CTargetingMission : public IObjectAccess
{
public:
    CTargetingMission() : m_Root(nullptr) { m_Root.SetName("root"); }
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    IInteractiveObjectsGroup* GetGroup(const char* szName) override
    {
        return std::string(szName) == "root" ? &m_Root : nullptr;
    }
    CInteractiveObjectsGroup m_Root;
};

class CPlayerTargetingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CGlobalData* pGlobalData = CGlobalData::GetInstance();
        m_SavedSession = pGlobalData->m_session.m_gameType;
        pGlobalData->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
        pGlobalData->GetProfileData()->GetStatistics(0)->Reset();
        m_pOwn = MakePlane("Own", 0, OrvexVector3f(0.0f, 0.0f, 500.0f), 1);
        // Ahead along x, nearest the screen's centre first.
        m_pA = MakePlane("Enemy_A", 1, OrvexVector3f(1000.0f, 50.0f, 500.0f));
        m_pB = MakePlane("Enemy_B", 1, OrvexVector3f(1000.0f, -300.0f, 500.0f));
        m_pC = MakePlane("Enemy_C", 1, OrvexVector3f(1000.0f, 600.0f, 500.0f));
        MakePlane("Behind", 1, OrvexVector3f(-1000.0f, 0.0f, 500.0f));
        MakePlane("Friend", 0, OrvexVector3f(1000.0f, 5.0f, 500.0f));
        m_pPlayer = std::make_unique<CPlayer>(&m_Mission, 0, 1, true);
        m_pPlayer->SetPlane(m_pOwn);
        m_pPlayer->SetActive(true);
        // The player's view: the main render context's camera at the plane, looking along x,
        // 90 degrees across and 60 high; the scene's ace-mode view reaches 2000 m.
        VisRenderContext_cl* pMain = VisRenderContext_cl::GetMainRenderContext();
        m_spSavedCamera = pMain->GetCamera();
        pMain->GetFOV(m_fSavedFovX, m_fSavedFovY);
        m_spCamera = new VisContextCamera_cl;
        m_spCamera->SetPosition(VisVector_cl(0.0f, 0.0f, 500.0f));
        pMain->SetCamera(m_spCamera);
        pMain->SetFOV(90.0f, 60.0f);
        m_iSavedScene = pGlobalData->m_session.m_currentScene;
        pGlobalData->m_session.m_currentScene = 0;
        std::memcpy(m_aSavedBlock, AceBlock(), sizeof(m_aSavedBlock));
        SetAceView(1.0f, 2000.0f);
    }
    void TearDown() override
    {
        VisRenderContext_cl* pMain = VisRenderContext_cl::GetMainRenderContext();
        pMain->SetCamera(m_spSavedCamera);
        pMain->SetFOV(m_fSavedFovX, m_fSavedFovY);
        std::memcpy(AceBlock(), m_aSavedBlock, sizeof(m_aSavedBlock));
        CGlobalData::GetInstance()->m_session.m_currentScene = m_iSavedScene;
        m_pPlayer.reset();
        m_vPlanes.clear();
        CGlobalData::GetInstance()->m_session.m_gameType = m_SavedSession;
        CVNLuaInterface::DestroyInstance();
    }

    CBasePlane* MakePlane(const char* szName, int32_t iSide, const OrvexVector3f& vPosition, int32_t iPlayer = 0)
    {
        CReportCapture reports; // the types' records are not in the test's data
        m_vPlanes.push_back(std::make_unique<CBasePlane>(iSide == 0 ? 1 : 8));
        CBasePlane* pPlane = m_vPlanes.back().get();
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_eConflictSide = iSide;
        desc.m_iPlayer = iPlayer;
        desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
        desc.MakeName() = szName;
        pPlane->SetDescription(desc);
        pPlane->SetPlaneState(EPS_FLYING);
        pPlane->SetPosition(vPosition);
        pPlane->SetOrientation(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
        m_Mission.m_Root.AddObject(pPlane, true);
        return pPlane;
    }
    // The run log of what the call does.
    template <class TCall>
    static std::string Logged(TCall call)
    {
        OrvexSetRunLogEnabled(true);
        testing::internal::CaptureStdout();
        call();
        const std::string sLog = testing::internal::GetCapturedStdout();
        OrvexSetRunLogEnabled(false);
        return sLog;
    }
    void NextTarget() { m_pOwn->GetNextTargetRequest().Fire(m_pOwn); }

    static uint8_t* AceBlock()
    {
        return CGlobalData::GetInstance()->m_postProcessData[0].m_aBlocks +
               CPostProcessData::ACE_MODE_BLOCK * CPostProcessData::BLOCK_SIZE;
    }
    static void SetAceView(float fFovMultiplier, float fDistance)
    {
        std::memcpy(AceBlock() + CPostProcessData::FOV_MULTIPLIER_OFFSET, &fFovMultiplier, sizeof(float));
        std::memcpy(AceBlock() + CPostProcessData::FRUSTUM_DISTANCE_OFFSET, &fDistance, sizeof(float));
    }

    CTargetingMission m_Mission;
    VSmartPtr<VisContextCamera_cl> m_spCamera;
    VSmartPtr<VisContextCamera_cl> m_spSavedCamera;
    float m_fSavedFovX = 0.0f;
    float m_fSavedFovY = 0.0f;
    int32_t m_iSavedScene = -1;
    uint8_t m_aSavedBlock[CPostProcessData::BLOCK_SIZE] = {};
    std::vector<std::unique_ptr<CBasePlane>> m_vPlanes;
    CBasePlane* m_pOwn = nullptr;
    CBasePlane* m_pA = nullptr;
    CBasePlane* m_pB = nullptr;
    CBasePlane* m_pC = nullptr;
    std::unique_ptr<CPlayer> m_pPlayer;
    int32_t m_SavedSession = 0;
};
} // namespace

TEST_F(CPlayerTargetingTest, NextTargetTakesTheBestThenCyclesWithinASecondAndEachChangeIsLogged)
{
    std::string sLog = Logged([this] { NextTarget(); });
    EXPECT_EQ(m_pA, m_pPlayer->GetTarget());
    EXPECT_NE(sLog.find("player 0 target: Enemy_A"), std::string::npos) << sLog;
    EXPECT_EQ(m_pA, m_pPlayer->GetAutoTargetHighlighter().GetTarget());
    NextTarget();
    EXPECT_EQ(m_pB, m_pPlayer->GetTarget()) << "within a second: the next one";
    NextTarget();
    EXPECT_EQ(m_pC, m_pPlayer->GetTarget());
    NextTarget();
    EXPECT_EQ(m_pA, m_pPlayer->GetTarget()) << "round to the nearest again";
    m_pPlayer->Update(1.5f);
    NextTarget();
    EXPECT_EQ(m_pB, m_pPlayer->GetTarget()) << "the best is the current one: the next";
    m_pPlayer->Update(1.5f);
    NextTarget();
    EXPECT_EQ(m_pA, m_pPlayer->GetTarget()) << "after a second: the best";
    sLog = Logged([this] { m_pPlayer->SetTarget(m_pOwn); });
    EXPECT_EQ(m_pA, m_pPlayer->GetTarget()) << "the own plane is refused";
    EXPECT_EQ("", sLog);
}

TEST_F(CPlayerTargetingTest, ATargetThatDiesIsDisabledOrLosesItsObjectiveMarkIsDropped)
{
    struct SCase
    {
        const char* m_szName;
        bool m_bMarkedAtChoice;
        void (*m_Change)(CBasePlane&);
        bool m_bKept;
    };
    const SCase aCases[] = {
        {"alive", false, [](CBasePlane&) {}, true},
        {"destroyed", false, [](CBasePlane& p) { p.SetDestroyed(true); }, false},
        {"disabled", false, [](CBasePlane& p) { p.GetDesc().m_bEnabled = false; }, false},
        {"marked, loses the mark", true,
         [](CBasePlane& p) { p.GetDesc().m_uFlags &= ~SInteractiveObjectDesc::FLAG_OBJECTIVE; }, false},
        {"chosen unmarked, marked later", false,
         [](CBasePlane& p) { p.GetDesc().m_uFlags |= SInteractiveObjectDesc::FLAG_OBJECTIVE; }, true},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        m_pPlayer->SetTarget(nullptr);
        m_pB->GetDesc().m_bDestroyed = false;
        m_pB->GetDesc().m_bEnabled = true;
        m_pB->GetDesc().m_uFlags = SInteractiveObjectDesc::FLAG_TARGETABLE |
                                   (c.m_bMarkedAtChoice ? SInteractiveObjectDesc::FLAG_OBJECTIVE : 0u);
        m_pPlayer->SetTarget(m_pB);
        c.m_Change(*m_pB);
        const std::string sLog = Logged([this] { m_pPlayer->Update(0.02f); });
        EXPECT_EQ(c.m_bKept ? m_pB : nullptr, m_pPlayer->GetTarget());
        EXPECT_EQ(!c.m_bKept, sLog.find("player 0 target: none") != std::string::npos) << sLog;
    }
}

TEST_F(CPlayerTargetingTest, TheAttackerRequestPicksThePlaneAttackingThePlayerOrARememberedAttacker)
{
    // Nobody attacks: no target.
    m_pOwn->GetAttackerTargetRequest().Fire(m_pOwn);
    EXPECT_EQ(nullptr, m_pPlayer->GetTarget());
    // B and C attack; C is nearer to the player's plane? No: B is (1000, -300), C (1000, 600).
    m_pB->GetControllerManager()->GetAIPilot()->OrderAttack(m_pOwn, false);
    m_pC->GetControllerManager()->GetAIPilot()->OrderAttack(m_pOwn, false);
    const std::string sLog = Logged([this] { m_pOwn->GetAttackerTargetRequest().Fire(m_pOwn); });
    EXPECT_EQ(m_pB, m_pPlayer->GetTarget());
    EXPECT_NE(sLog.find("player 0 target: Enemy_B"), std::string::npos) << sLog;
    // A hit the player and stopped attacking: remembered for 3 s, it is chosen. (The hit-by
    // event handed over here is what a real round on the player's plane raises; that round is
    // CSampleMissionGunHitsTest.AnEnemysRoundOnThePlayersPlaneMakesItThePlayersAttacker.)
    m_pPlayer->OnHitBy(m_pA);
    m_pPlayer->Update(2.5f);
    m_pOwn->GetAttackerTargetRequest().Fire(m_pOwn);
    EXPECT_EQ(m_pA, m_pPlayer->GetTarget());
    m_pPlayer->Update(1.0f);
    EXPECT_EQ(nullptr, m_pPlayer->GetAttacker()) << "forgotten after 3 s";
    m_pOwn->GetAttackerTargetRequest().Fire(m_pOwn);
    EXPECT_EQ(m_pB, m_pPlayer->GetTarget());
    // A friend or a non-plane never becomes the attacker.
    m_pPlayer->OnHitBy(m_vPlanes.back().get());
    EXPECT_EQ(nullptr, m_pPlayer->GetAttacker());
}

TEST_F(CPlayerTargetingTest, ADeathWaitsForTheCrashedTimeAloneOrSplitAndASkipCutsItShort)
{
    CPhysicsData& physics = CGlobalData::GetInstance()->m_physicsData;
    const CPhysicsData::SPlayer saved = physics.m_aPlayer[1];
    for (CPhysicsData::SPlayer& player : physics.m_aPlayer)
        player.m_bSinglePlayerRespawnEnabled = true;
    struct SCase
    {
        const char* m_szName;
        int32_t m_iGameType;
        bool m_bSkip;
        float m_fRespawnAfter; // s of crashed time
    };
    const SCase aCases[] = {
        {"alone", GAME_TYPE_SINGLE_SCREEN, false, 6.0f},
        {"split screen", GAME_TYPE_SPLIT_SCREEN, false, 1.0f},
        {"alone, skipped", GAME_TYPE_SINGLE_SCREEN, true, 3.0f},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        CGlobalData::GetInstance()->m_session.m_gameType = c.m_iGameType;
        m_pOwn->SetDestroyed(false);
        m_pOwn->SetPlaneState(EPS_FLYING);
        m_pPlayer->SetInGame(true);
        m_pOwn->SetDestroyed(true);
        ASSERT_EQ(EPLS_DEAD, m_pPlayer->GetRespawnState());
        m_pPlayer->SetPaused(true); // as the scene suspends a player whose plane was destroyed
        m_pOwn->SetPlaneState(EPS_CRASHED);
        EXPECT_FALSE(m_pPlayer->HandleSkipRequest()) << "too early to skip";
        float fTime = 0.0f;
        while (m_pPlayer->GetRespawnState() == EPLS_DEAD && fTime < 10.0f)
        {
            if (c.m_bSkip && fTime >= 3.0f)
            {
                EXPECT_TRUE(m_pPlayer->HandleSkipRequest());
            }
            m_pPlayer->Update(0.05f);
            fTime += 0.05f;
        }
        EXPECT_NEAR(c.m_fRespawnAfter, fTime, 0.12f);
        EXPECT_EQ(EPLS_RESPAWN, m_pPlayer->GetRespawnState());
        EXPECT_TRUE(m_pPlayer->IsDeathEffectRunning());
        m_pPlayer->Update(0.05f);
        m_pPlayer->Update(0.05f);
        m_pPlayer->Update(0.05f);
        EXPECT_EQ(EPLS_PLAYING, m_pPlayer->GetRespawnState());
        EXPECT_FALSE(m_pOwn->IsDestroyed()) << "the plane is back";
        EXPECT_FALSE(m_pPlayer->IsPaused()) << "the finished respawn resumes the player";
        EXPECT_EQ(EPS_FLYING, m_pOwn->GetPlaneState().m_iState);
        for (int i = 0; i < 25; ++i)
            m_pPlayer->Update(0.05f);
        EXPECT_FALSE(m_pPlayer->IsDeathEffectRunning()) << "a second after the respawn";
    }
    EXPECT_EQ(3, m_pPlayer->GetRespawnCount());
    EXPECT_EQ(3, CGlobalData::GetInstance()->GetProfileData()->GetStatistics(0)->m_Current.m_iDeaths);
    for (CPhysicsData::SPlayer& player : physics.m_aPlayer)
        player = saved;
}

// The respawned plane is shown once the player's camera has finished its switch.
TEST_F(CPlayerTargetingTest, ARespawnFinishesOnlyOnceThePlayersCameraHasSwitched)
{
    CPhysicsData& physics = CGlobalData::GetInstance()->m_physicsData;
    const CPhysicsData::SPlayer saved = physics.m_aPlayer[1];
    for (CPhysicsData::SPlayer& player : physics.m_aPlayer)
        player.m_bSinglePlayerRespawnEnabled = true;
    m_pOwn->SetDestroyed(true);
    m_pPlayer->SetPaused(true);
    m_pOwn->SetPlaneState(EPS_CRASHED);
    for (int i = 0; i < 200 && m_pPlayer->GetRespawnState() != EPLS_WAIT_CAMERA; ++i)
        m_pPlayer->Update(0.05f);
    ASSERT_EQ(EPLS_WAIT_CAMERA, m_pPlayer->GetRespawnState());
    CPlayerVNCameraManager* pCameras = m_pPlayer->GetCameraManager();
    // Shown once, a camera is blended from into the next one.
    pCameras->SwitchToView(CPlayerVNCameraManager::VIEW_FREE_LOOK, 0.0f);
    pCameras->Update(0.05f);
    pCameras->SwitchToView(CPlayerVNCameraManager::VIEW_ROTATE_AROUND, 1.0f);
    ASSERT_TRUE(pCameras->IsSwitching());
    float fTime = 0.0f;
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    for (; fTime < 3.0f && m_pPlayer->GetRespawnState() == EPLS_WAIT_CAMERA; fTime += 0.05f)
    {
        const std::string sWaiting = testing::internal::GetCapturedStdout();
        EXPECT_EQ(sWaiting.find("in play"), std::string::npos) << "not while the camera switches: " << sWaiting;
        testing::internal::CaptureStdout();
        m_pPlayer->Update(0.05f);
    }
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_NEAR(fTime, 1.0f, 0.11f) << "the second of the camera's blend";
    EXPECT_EQ(EPLS_FINISH_RESPAWN, m_pPlayer->GetRespawnState());
    // The run log says so once, with the time the switch held it.
    std::smatch match;
    ASSERT_TRUE(std::regex_match(sLog, match, std::regex("\\[skarrow\\] player 0: respawn 1 in play after ([0-9.]+) s of the "
                                                         "camera's switch\n")))
        << sLog;
    EXPECT_NEAR(std::stod(match[1].str()), 1.0, 0.11);
    EXPECT_TRUE(m_pPlayer->IsPaused()) << "not resumed before the camera is there";
    m_pPlayer->Update(0.05f);
    EXPECT_EQ(EPLS_PLAYING, m_pPlayer->GetRespawnState());

    // A second respawn counts its own wait, not the first one's as well.
    m_pOwn->SetDestroyed(true);
    m_pOwn->SetPlaneState(EPS_CRASHED);
    for (int i = 0; i < 200 && m_pPlayer->GetRespawnState() != EPLS_WAIT_CAMERA; ++i)
        m_pPlayer->Update(0.05f);
    ASSERT_EQ(EPLS_WAIT_CAMERA, m_pPlayer->GetRespawnState());
    pCameras->SwitchToView(CPlayerVNCameraManager::VIEW_FREE_LOOK, 0.5f);
    ASSERT_TRUE(pCameras->IsSwitching());
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 60 && m_pPlayer->GetRespawnState() == EPLS_WAIT_CAMERA; ++i)
        m_pPlayer->Update(0.05f);
    const std::string sSecond = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    ASSERT_TRUE(std::regex_search(sSecond, match, std::regex("player 0: respawn 2 in play after ([0-9.]+) s ")))
        << sSecond;
    EXPECT_NEAR(std::stod(match[1].str()), 0.5, 0.11);
    for (CPhysicsData::SPlayer& player : physics.m_aPlayer)
        player = saved;
}

// The respawned plane faces the way its respawn point was searched along, and stays immortal
// and deaf to the stick until the camera is there.
TEST_F(CPlayerTargetingTest, ARespawnedPlaneKeepsItsHeadingAndItsProtectionUntilTheCameraIsThere)
{
    CPhysicsData& physics = CGlobalData::GetInstance()->m_physicsData;
    const CPhysicsData::SPlayer saved = physics.m_aPlayer[1];
    for (CPhysicsData::SPlayer& player : physics.m_aPlayer)
        player.m_bSinglePlayerRespawnEnabled = true;
    m_pOwn->SetDestroyed(true);
    m_pOwn->SetRespawnPosition(OrvexVector3f(100.0f, 200.0f, 600.0f));
    m_pOwn->SetRespawnDirection(OrvexVector3f(0.0f, 1.0f, 0.0f));
    m_pOwn->SetPlaneState(EPS_CRASHED);
    for (int i = 0; i < 200 && m_pPlayer->GetRespawnState() != EPLS_WAIT_CAMERA; ++i)
        m_pPlayer->Update(0.05f);
    ASSERT_EQ(EPLS_WAIT_CAMERA, m_pPlayer->GetRespawnState());
    CPlayerVNCameraManager* pCameras = m_pPlayer->GetCameraManager();
    pCameras->SwitchToView(CPlayerVNCameraManager::VIEW_FREE_LOOK, 0.0f);
    pCameras->Update(0.05f);
    pCameras->SwitchToView(CPlayerVNCameraManager::VIEW_ROTATE_AROUND, 1.0f);
    const OrvexVector3f vHeading = m_pOwn->GetGlobalDirection();
    EXPECT_NEAR(vHeading.x, 0.0f, 1e-4f);
    EXPECT_NEAR(vHeading.y, 1.0f, 1e-4f);
    EXPECT_NEAR((m_pOwn->GetGlobalPosition() - OrvexVector3f(100.0f, 200.0f, 600.0f)).Length(), 0.0f, 1e-3f);
    m_pPlayer->Update(0.05f);
    ASSERT_EQ(EPLS_WAIT_CAMERA, m_pPlayer->GetRespawnState());
    EXPECT_TRUE(m_pOwn->IsImmortal()) << "protected while the camera switches";
    for (int i = 0; i < 60 && m_pPlayer->GetRespawnState() != EPLS_PLAYING; ++i)
        m_pPlayer->Update(0.05f);
    ASSERT_EQ(EPLS_PLAYING, m_pPlayer->GetRespawnState());
    EXPECT_FALSE(m_pOwn->IsImmortal()) << "the finished respawn makes it mortal";
    EXPECT_FALSE(m_pOwn->IsDestroyed());
    for (CPhysicsData::SPlayer& player : physics.m_aPlayer)
        player = saved;
}

// The camera-view key steps the profile's view far, close, nose and round again, the plane
// cameras showing it; from the far view on or near the ground it goes straight to the nose; a
// dead plane's key does nothing.
TEST_F(CPlayerTargetingTest, TheCameraViewKeyStepsTheProfilesViewAndThePlaneCamerasShowIt)
{
    SProfile* pProfile = CGlobalData::GetInstance()->GetProfileData()->GetProfile(0);
    ASSERT_NE(pProfile, nullptr);
    const int32_t iSaved = pProfile->m_iCameraView;
    CPlaneVNCameraManager* pViews = m_pPlayer->GetCameraManager()->GetPlaneCameras();
    const struct
    {
        int32_t m_iState;
        int32_t m_iFrom;
        int32_t m_iTo;
    } cases[] = {
        {EPS_FLYING, EPCV_STEERING_FAR, EPCV_STEERING_CLOSE}, {EPS_FLYING, EPCV_STEERING_CLOSE, EPCV_NOSE},
        {EPS_FLYING, EPCV_NOSE, EPCV_STEERING_FAR},           {EPS_FLYING, 7, EPCV_STEERING_CLOSE},
        {EPS_TAKINGOFF, EPCV_STEERING_FAR, EPCV_NOSE},        {EPS_LANDING, EPCV_STEERING_FAR, EPCV_NOSE},
        {EPS_LANDING, EPCV_STEERING_CLOSE, EPCV_NOSE},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "state " << c.m_iState << " from " << c.m_iFrom);
        m_pOwn->SetPlaneState(c.m_iState);
        pProfile->m_iCameraView = c.m_iFrom;
        m_pPlayer->CycleCameraView();
        EXPECT_EQ(pProfile->m_iCameraView, c.m_iTo);
        EXPECT_EQ(pViews->GetView(), c.m_iTo);
    }
    m_pOwn->SetPlaneState(EPS_FLYING);
    pProfile->m_iCameraView = EPCV_STEERING_FAR;
    m_pOwn->SetDestroyed(true);
    m_pPlayer->CycleCameraView();
    EXPECT_EQ(pProfile->m_iCameraView, EPCV_STEERING_FAR) << "no view to change without a living plane";
    pProfile->m_iCameraView = iSaved;
}

TEST_F(CPlayerTargetingTest, APlaneDestroyedOnItsLandingPlaceComesBackFreeOfIt)
{
    CPhysicsData& physics = CGlobalData::GetInstance()->m_physicsData;
    const CPhysicsData::SPlayer saved = physics.m_aPlayer[1];
    for (CPhysicsData::SPlayer& player : physics.m_aPlayer)
        player.m_bSinglePlayerRespawnEnabled = true;
    CAirport airport(1);
    m_pOwn->SetLandingPlace(&airport);
    ASSERT_NE(m_pOwn->GetParent(), nullptr);
    m_pPlayer->SetInGame(true);
    m_pOwn->SetDestroyed(true);
    m_pPlayer->SetPaused(true);
    m_pOwn->SetPlaneState(EPS_CRASHED);
    const OrvexVector3f vPoint = m_pOwn->GetRespawnPosition();
    for (int i = 0; i < 200 && m_pPlayer->GetRespawnState() != EPLS_PLAYING; ++i)
        m_pPlayer->Update(0.05f);
    ASSERT_EQ(EPLS_PLAYING, m_pPlayer->GetRespawnState());
    EXPECT_EQ(m_pOwn->GetParent(), nullptr) << "respawned in the air, not on the stand";
    EXPECT_EQ(EPS_FLYING, m_pOwn->GetPlaneState().m_iState);
    ASSERT_GT(vPoint.LengthSquared(), 0.0f) << "a player's plane finds its respawn point when it falls";
    EXPECT_LT((m_pOwn->GetGlobalPosition() - vPoint).Length(), 0.01f) << "back at that point";
    m_pOwn->SetLandingPlace(nullptr);
    for (CPhysicsData::SPlayer& player : physics.m_aPlayer)
        player = saved;
}

TEST_F(CPlayerTargetingTest, WithoutARespawnTheDeadPlayerLeavesTheMatchOnce)
{
    struct SListener
    {
        int m_iCalls = 0;
        void On(int) { ++m_iCalls; }
    } out;
    m_pPlayer->GetPlaneCrashedEvent().Bind(&out, &SListener::On);
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SURVIVAL | GAME_TYPE_SINGLE_SCREEN;
    m_pOwn->SetDestroyed(true);
    m_pOwn->SetPlaneState(EPS_CRASHED);
    for (int i = 0; i < 200; ++i)
        m_pPlayer->Update(0.05f);
    EXPECT_EQ(1, out.m_iCalls);
    EXPECT_EQ(EPLS_PLAYING, m_pPlayer->GetRespawnState());
    EXPECT_EQ(0, m_pPlayer->GetRespawnCount());
    EXPECT_FALSE(m_pPlayer->IsDeathEffectRunning()) << "the slow motion does not hold for ever";
    m_pPlayer->GetPlaneCrashedEvent().Unbind();
}

// Nobody attacking the player: the HUD's order line says there is no target.
TEST_F(CPlayerTargetingTest, AnAttackerRequestWithNobodyAttackingShowsNoTargetOnTheHud)
{
    m_pPlayer->GetHud()->AddComponent(CPlayerHud::KIND_WINGMAN_ORDERS);
    CWingmanOrders* pOrders = m_pPlayer->GetHud()->GetWingmanOrders();
    ASSERT_NE(nullptr, pOrders);
    m_pOwn->GetAttackerTargetRequest().Fire(m_pOwn);
    EXPECT_EQ(1, pOrders->GetOrderCount());
    EXPECT_EQ(CWingmanOrders::OrderText(CWingmanOrders::WO_NO_TARGET), pOrders->GetText());
    m_pB->GetControllerManager()->GetAIPilot()->OrderAttack(m_pOwn, false);
    m_pOwn->GetAttackerTargetRequest().Fire(m_pOwn);
    EXPECT_EQ(m_pB, m_pPlayer->GetTarget());
    EXPECT_EQ(1, pOrders->GetOrderCount()) << "an attacker found is no message";
}

// The ace-mode time of the statistics counts the player's own ace mode, not the AI override's.
TEST_F(CPlayerTargetingTest, AceModeTimeCountsOnlyWhileTheAIOverrideIsOff)
{
    CStatistics* pStatistics = CGlobalData::GetInstance()->GetProfileData()->GetStatistics(0);
    CObjectWithCockpit::SCockpitState pressed;
    pressed.m_bAceMode = true;
    m_pPlayer->OnAceButton(pressed);
    ASSERT_TRUE(m_pPlayer->GetAceModeHelper()->IsActive());
    CPlaneControllerManager* pControllers = m_pOwn->GetControllerManager();
    for (const bool bOverride : {false, true})
    {
        SCOPED_TRACE(bOverride);
        pControllers->SetAIOverride(bOverride);
        const float fBefore = pStatistics->m_Current.m_fAceModeTime;
        m_pPlayer->Update(0.1f);
        ASSERT_TRUE(m_pPlayer->GetAceModeHelper()->IsActive());
        EXPECT_FLOAT_EQ(pStatistics->m_Current.m_fAceModeTime - fBefore, bOverride ? 0.0f : 0.1f);
    }
    pControllers->SetAIOverride(false);
    // Ace mode off, nothing; the flying time counts only while the plane flies.
    m_pPlayer->OnAceButton(CObjectWithCockpit::SCockpitState());
    for (const int32_t iState : {EPS_FLYING, EPS_LANDED})
    {
        m_pOwn->SetPlaneState(iState);
        const float fAce = pStatistics->m_Current.m_fAceModeTime;
        const float fFlying = pStatistics->GetCareer().m_fFlyingTime;
        m_pPlayer->Update(0.1f);
        EXPECT_FLOAT_EQ(pStatistics->m_Current.m_fAceModeTime, fAce);
        EXPECT_NEAR(pStatistics->GetCareer().m_fFlyingTime - fFlying, iState == EPS_FLYING ? 0.1f : 0.0f, 1e-4f) << iState;
    }
    m_pOwn->SetPlaneState(EPS_FLYING);
}

TEST_F(CPlayerTargetingTest, AceModeNeedsATargetAndTakesBackItsSlowMotionHoweverTheSceneSetsItsDepthOfField)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CAceModeHelper* pAce = m_pPlayer->GetAceModeHelper();
    CObjectWithCockpit::SCockpitState pressed;
    pressed.m_bAceMode = true;
    const CObjectWithCockpit::SCockpitState released;
    for (int iDof : {0, 1})
    {
        SCOPED_TRACE(iDof);
        uint8_t* pBlock = pGlobalData->m_postProcessData[0].m_aBlocks +
                          CPostProcessData::ACE_MODE_BLOCK * CPostProcessData::BLOCK_SIZE + CPostProcessData::DOF_ENABLED_OFFSET;
        *pBlock = static_cast<uint8_t>(iDof);
        m_pPlayer->SetTarget(nullptr);
        m_pPlayer->OnAceButton(pressed);
        EXPECT_EQ(m_pA, m_pPlayer->GetTarget()) << "the button picks the best target";
        EXPECT_TRUE(pAce->IsActive());
        EXPECT_EQ(CPlaneControllerManager::OWNER_SHARED, m_pOwn->GetControllerManager()->GetControlOwner());
        m_pPlayer->Update(0.1f);
        EXPECT_TRUE(pAce->IsTargetInView());
        EXPECT_TRUE(pAce->IsSlowMotionApplied());
        m_pPlayer->OnAceButton(released);
        EXPECT_FALSE(pAce->IsActive());
        EXPECT_FALSE(pAce->IsSlowMotionApplied()) << "released: the slow motion goes";
        EXPECT_EQ(CPlaneControllerManager::OWNER_MANUAL, m_pOwn->GetControllerManager()->GetControlOwner());
        // In again, then the target goes out of view, then ace mode ends by the pause.
        m_pPlayer->OnAceButton(pressed);
        m_pPlayer->Update(0.1f);
        ASSERT_TRUE(pAce->IsSlowMotionApplied());
        m_pA->SetPosition(OrvexVector3f(-800.0f, 0.0f, 500.0f));
        m_pA->SetOrientation(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
        m_pPlayer->Update(0.1f);
        EXPECT_FALSE(pAce->IsSlowMotionApplied()) << "out of view";
        m_pA->SetPosition(OrvexVector3f(1000.0f, 50.0f, 500.0f));
        m_pPlayer->Update(0.1f);
        ASSERT_TRUE(pAce->IsSlowMotionApplied());
        // Flying at the player, out of view or not, the target leaves the state as it was.
        m_pA->SetPosition(OrvexVector3f(-800.0f, 0.0f, 500.0f));
        m_pA->SetOrientation(OrvexVector3f(-1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
        m_pPlayer->Update(0.1f);
        EXPECT_TRUE(pAce->IsSlowMotionApplied()) << "head-on: unchanged";
        m_pA->SetPosition(OrvexVector3f(1000.0f, 50.0f, 500.0f));
        m_pA->SetOrientation(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
        m_pPlayer->SetPaused(true);
        EXPECT_FALSE(pAce->IsActive());
        EXPECT_FALSE(pAce->IsSlowMotionApplied()) << "paused: the slow motion goes";
        m_pPlayer->SetPaused(false);
        m_pPlayer->OnAceButton(released);
    }
}

TEST_F(CPlayerTargetingTest, TheTargetIsInViewWithinTheCamerasFieldTimesTheScenesMultiplierAndDistance)
{
    // The main render context's camera, off the plane's line at (0, 300, 500), looks along x
    // (or along y, turned), 90 degrees across and 60 high. Each row starts from the opposite
    // of what it expects, so a row that leaves the state as it was shows it.
    const OrvexVector3f vCamera(0.0f, 300.0f, 500.0f);
    const OrvexVector3f vAlongX(1.0f, 0.0f, 0.0f);
    const struct
    {
        const char* m_szName;
        int m_iCamera; // 0 looks along x, 1 along y, 2 along x pitched 30 degrees up
        OrvexVector3f m_vTarget; // from the camera
        OrvexVector3f m_vTargetHeading;
        float m_fFovMultiplier;
        float m_fDistance;
        int32_t m_iScene;
        bool m_bInView;
    } cases[] = {
        {"ahead", 0, OrvexVector3f(1000.0f, 0.0f, 0.0f), vAlongX, 1.0f, 2000.0f, 0, true},
        {"40 degrees to the left", 0, OrvexVector3f(1000.0f, 839.0f, 0.0f), vAlongX, 1.0f, 2000.0f, 0, true},
        {"40 degrees to the right", 0, OrvexVector3f(1000.0f, -839.0f, 0.0f), vAlongX, 1.0f, 2000.0f, 0, true},
        {"40 degrees aside, the field narrowed by 0.75", 0, OrvexVector3f(1000.0f, 839.0f, 0.0f), vAlongX, 0.75f,
         2000.0f, 0, false},
        {"50 degrees aside", 0, OrvexVector3f(1000.0f, 1192.0f, 0.0f), vAlongX, 1.0f, 2000.0f, 0, false},
        {"25 degrees up", 0, OrvexVector3f(1000.0f, 0.0f, 466.0f), vAlongX, 1.0f, 2000.0f, 0, true},
        {"35 degrees up", 0, OrvexVector3f(1000.0f, 0.0f, 700.0f), vAlongX, 1.0f, 2000.0f, 0, false},
        {"beyond the view's distance", 0, OrvexVector3f(1000.0f, 0.0f, 0.0f), vAlongX, 1.0f, 998.0f, 0, false},
        {"its sphere just reaching in", 0, OrvexVector3f(1000.5f, 0.0f, 0.0f), vAlongX, 1.0f, 1000.0f, 0, true},
        {"behind", 0, OrvexVector3f(-1000.0f, 0.0f, 0.0f), vAlongX, 1.0f, 2000.0f, 0, false},
        {"crossing the view", 0, OrvexVector3f(1000.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 1.0f, 0.0f), 1.0f, 2000.0f,
         0, true},
        {"a field of 0 sees nothing", 0, OrvexVector3f(1000.0f, 0.0f, 0.0f), vAlongX, 0.0f, 2000.0f, 0, false},
        {"scene 3's settings", 0, OrvexVector3f(1000.0f, 0.0f, 0.0f), vAlongX, 1.0f, 2000.0f, 3, false},
        {"no scene: 100 m", 0, OrvexVector3f(150.0f, 0.0f, 0.0f), vAlongX, 1.0f, 2000.0f, -1, false},
        {"no scene: 100 m, nearer", 0, OrvexVector3f(50.0f, 0.0f, 0.0f), vAlongX, 1.0f, 2000.0f, -1, true},
        {"pitched: a target ahead climbing back over the camera", 2, OrvexVector3f(866.0f, 0.0f, 500.0f),
         OrvexVector3f(-0.3f, 0.0f, 0.954f), 1.0f, 2000.0f, 0, true},
        {"turned: ahead", 1, OrvexVector3f(0.0f, 1000.0f, 0.0f), OrvexVector3f(0.0f, 1.0f, 0.0f), 1.0f, 2000.0f, 0,
         true},
        {"turned: 50 degrees aside", 1, OrvexVector3f(1192.0f, 1000.0f, 0.0f), OrvexVector3f(0.0f, 1.0f, 0.0f), 1.0f,
         2000.0f, 0, false},
    };
    CAceModeHelper* pAce = m_pPlayer->GetAceModeHelper();
    CObjectWithCockpit::SCockpitState pressed;
    pressed.m_bAceMode = true;
    m_pPlayer->SetTarget(m_pA);
    m_pPlayer->OnAceButton(pressed);
    ASSERT_TRUE(pAce->IsActive());
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    m_spCamera->SetPosition(VisVector_cl(vCamera.x, vCamera.y, vCamera.z));
    // Scene 3's ace-mode view reaches 500 m.
    uint8_t* pOtherBlock =
        pGlobalData->m_postProcessData[3].m_aBlocks + CPostProcessData::ACE_MODE_BLOCK * CPostProcessData::BLOCK_SIZE;
    uint8_t aSavedOther[CPostProcessData::BLOCK_SIZE];
    std::memcpy(aSavedOther, pOtherBlock, sizeof(aSavedOther));
    const float afOtherView[2] = {1.0f, 500.0f};
    std::memcpy(pOtherBlock + CPostProcessData::FOV_MULTIPLIER_OFFSET, afOtherView, sizeof(afOtherView));
    for (const auto& c : cases)
    {
        SetAceView(c.m_fFovMultiplier, c.m_fDistance);
        pGlobalData->m_session.m_currentScene = c.m_iScene;
        const VisMatrix3x3_cl amCameras[3] = {VisMatrix3x3_cl(), VisMatrix3x3_cl(0, -1, 0, 1, 0, 0, 0, 0, 1),
                                              VisMatrix3x3_cl(0.866f, 0, -0.5f, 0, 1, 0, 0.5f, 0, 0.866f)};
        m_spCamera->SetRotationMatrix(amCameras[c.m_iCamera]);
        m_pA->SetPosition(vCamera + c.m_vTarget);
        m_pA->SetOrientation(c.m_vTargetHeading, OrvexVector3f(0.0f, 0.0f, 1.0f));
        pAce->SetTargetInView(!c.m_bInView);
        pAce->Update(0.01f);
        EXPECT_EQ(c.m_bInView, pAce->IsTargetInView()) << c.m_szName;
    }
    pGlobalData->m_session.m_currentScene = 0;
    std::memcpy(pOtherBlock, aSavedOther, sizeof(aSavedOther));
    SetAceView(1.0f, 2000.0f);
    m_spCamera->SetRotationMatrix(VisMatrix3x3_cl());

    // Head-on, or without a camera, the state stays whatever the geometry.
    m_pA->SetPosition(vCamera + OrvexVector3f(1000.0f, 0.0f, 0.0f));
    m_pA->SetOrientation(OrvexVector3f(-1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
    pAce->SetTargetInView(false);
    pAce->Update(0.01f);
    EXPECT_FALSE(pAce->IsTargetInView()) << "head-on";
    m_pA->SetOrientation(vAlongX, OrvexVector3f(0.0f, 0.0f, 1.0f));
    VisRenderContext_cl::GetMainRenderContext()->SetCamera(nullptr);
    pAce->Update(0.01f);
    EXPECT_FALSE(pAce->IsTargetInView()) << "no camera";

    // A renderer node of the view takes the main context's place; a vertical field of 0 comes
    // from the horizontal one and the viewport's aspect (2 gives 53.1 degrees; no height, 1).
    VSmartPtr<IVRendererNode> spSavedNode = Vision::Renderer.GetRendererNode(0);
    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl("AceView");
    spContext->SetCamera(m_spCamera);
    spContext->SetFOV(90.0f, 0.0f);
    Vision::Renderer.SetRendererNode(0, new IVRendererNode(spContext));
    const struct
    {
        const char* m_szName;
        int m_iViewportHeight;
        OrvexVector3f m_vTarget;
        bool m_bInView;
    } derived[] = {
        {"20 degrees up", 800, OrvexVector3f(1000.0f, 0.0f, 364.0f), true},
        {"30 degrees up", 800, OrvexVector3f(1000.0f, 0.0f, 577.0f), false},
        {"no height: 50 degrees aside", 0, OrvexVector3f(1000.0f, 1192.0f, 0.0f), false},
        {"no height: 40 degrees up", 0, OrvexVector3f(1000.0f, 0.0f, 839.0f), true},
    };
    for (const auto& c : derived)
    {
        spContext->SetViewport(0, 0, 1600, c.m_iViewportHeight);
        m_pA->SetPosition(vCamera + c.m_vTarget);
        pAce->SetTargetInView(!c.m_bInView);
        pAce->Update(0.01f);
        EXPECT_EQ(c.m_bInView, pAce->IsTargetInView()) << c.m_szName;
    }

    // In split screen the second player's view is the second node's, missing here; alone, both
    // players' views are the first.
    m_pB->GetControllerManager()->SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    CAceModeHelper second(1);
    second.SetPlane(m_pB);
    second.SetTarget(m_pA);
    second.SetAceMode(true);
    ASSERT_TRUE(second.IsActive());
    m_pA->SetPosition(vCamera + OrvexVector3f(1000.0f, 0.0f, 0.0f));
    for (int32_t iGameType : {GAME_TYPE_SINGLE_SCREEN, GAME_TYPE_SPLIT_SCREEN})
    {
        pGlobalData->m_session.m_gameType = iGameType;
        second.SetTargetInView(false);
        second.Update(0.01f);
        EXPECT_EQ(iGameType == GAME_TYPE_SINGLE_SCREEN, second.IsTargetInView()) << iGameType;
    }
    second.SetAceMode(false);
    Vision::Renderer.SetRendererNode(0, spSavedNode);
    m_pPlayer->OnAceButton(CObjectWithCockpit::SCockpitState());
}

TEST_F(CPlayerTargetingTest, AnEmptyMeterBlocksAceModeUntilItRefillsPastATenth)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const CPhysicsData::SAceMode saved = pGlobalData->m_physicsData.m_aAceMode[1];
    for (CPhysicsData::SAceMode& ace : pGlobalData->m_physicsData.m_aAceMode)
    {
        ace.m_fDuration = 2.0f;
        ace.m_fRestoreTime = 4.0f; // 0.5 s of meter per second
    }
    CAceModeHelper* pAce = m_pPlayer->GetAceModeHelper();
    pAce->SetMeter(0.05f);
    CObjectWithCockpit::SCockpitState pressed;
    pressed.m_bAceMode = true;
    m_pPlayer->OnAceButton(pressed);
    ASSERT_TRUE(pAce->IsActive());
    m_pPlayer->Update(0.1f);
    EXPECT_TRUE(pAce->IsActive()) << "the meter had some left";
    m_pPlayer->Update(0.1f);
    EXPECT_FALSE(pAce->IsActive());
    EXPECT_TRUE(pAce->IsExhausted());
    m_pPlayer->OnAceButton(pressed);
    EXPECT_FALSE(pAce->IsActive()) << "exhausted";
    m_pPlayer->Update(0.3f); // 0.15 of 2 s: not yet past a tenth (0.2)
    m_pPlayer->OnAceButton(pressed);
    EXPECT_FALSE(pAce->IsActive());
    m_pPlayer->Update(0.2f); // 0.25
    m_pPlayer->OnAceButton(pressed);
    EXPECT_TRUE(pAce->IsActive());
    m_pPlayer->SetPaused(true);
    for (CPhysicsData::SAceMode& ace : pGlobalData->m_physicsData.m_aAceMode)
        ace = saved;
}

TEST_F(CPlayerTargetingTest, ShotsHitsOncePerBulletAndKillsOfTheOtherSideReachTheStatistics)
{
    CStatistics* pStatistics = CGlobalData::GetInstance()->GetProfileData()->GetStatistics(0);
    using GameObjectsTest::CFakeBullet;
    using GameObjectsTest::CFakeWeapon;
    CFakeWeapon gun(m_pOwn);
    gun.AddMountPoint(OrvexVector3f(1.0f, 0.0f, 0.0f), 0);
    gun.AddMountPoint(OrvexVector3f(-1.0f, 0.0f, 0.0f), 0);
    m_pOwn->GetWeaponFiredEvent().Fire(&gun);
    EXPECT_EQ(2, pStatistics->m_Current.m_iMachineGunRounds) << "one round per barrel";
    // One bullet reporting three hits counts once; a second bullet once more; a hit on the
    // player's own side and a bullet of an AI's weapon never.
    CFakeBullet first(&gun, EBT_MACHINEGUN, 1.0f, 0.0f), second(&gun, EBT_MACHINEGUN, 1.0f, 0.0f);
    CFakeWeapon aiGun(m_pB);
    CFakeBullet aiBullet(&aiGun, EBT_MACHINEGUN, 1.0f, 0.0f);
    const CInteractiveObject::SIOHitInfo aHits[] = {
        {m_pA, &first}, {m_pA, &first}, {m_pB, &first}, {m_pA, &second}, {m_vPlanes.back().get(), &second}, {m_pA, &aiBullet}};
    // The hit event tells every hit of the player's weapons, with the player and the plane's hit.
    struct SHitRecord
    {
        void On(const CPlayer::SHitInfo& hit) { m_vHits.push_back({hit.m_iPlayer, hit.m_pHit}); }
        std::vector<std::pair<int32_t, const CInteractiveObject::SIOHitInfo*>> m_vHits;
    } told;
    m_pPlayer->GetHitEvent().Add(&told, &SHitRecord::On);
    for (const CInteractiveObject::SIOHitInfo& hit : aHits)
        m_pOwn->GetHitSomethingEvent().Call(&hit);
    m_pPlayer->GetHitEvent().Remove(&told, &SHitRecord::On);
    ASSERT_EQ(told.m_vHits.size(), 5u) << "not the AI's bullet";
    for (size_t i = 0; i < told.m_vHits.size(); ++i)
    {
        EXPECT_EQ(told.m_vHits[i].first, 0);
        EXPECT_EQ(told.m_vHits[i].second, &aHits[i]);
    }
    EXPECT_EQ(2, pStatistics->m_Current.m_iMachineGunHits);
    m_pPlayer->Update(0.02f);
    m_pOwn->GetHitSomethingEvent().Call(&aHits[0]);
    EXPECT_EQ(3, pStatistics->m_Current.m_iMachineGunHits) << "the next frame counts the bullet again";
    // A kill of the other side counts; one of the player's own side does not.
    const CInteractiveObject::SIOHitInfo enemyKill{m_pC, &first};
    const CInteractiveObject::SIOHitInfo friendKill{m_vPlanes.back().get(), &first};
    m_pOwn->GetKilledSomethingEvent().Fire(&enemyKill);
    m_pOwn->GetKilledSomethingEvent().Fire(&friendKill);
    EXPECT_EQ(1, pStatistics->m_Current.m_iPlanesDestroyed);
    EXPECT_EQ(1, pStatistics->m_Current.m_iCountedKills) << "the markers took it for the player";
    EXPECT_EQ(1, m_pPlayer->GetKillCounter().GetCountedKills());
    EXPECT_FLOAT_EQ(0.02f, pStatistics->m_Current.m_fMissionTime);
}

// The first shot of a burst switches from a target off the nose to the one straight ahead; a
// shot while the button was already down, or with the target ahead, does not.
TEST_F(CPlayerTargetingTest, TheFirstShotOfABurstTakesTheTargetAheadWhenTheCurrentOneIsOffTheNose)
{
    using GameObjectsTest::CFakeWeapon;
    // A target more than 10 degrees off the nose is left for a new one within 10 degrees.
    CPhysicsData::SAutoTargetSelect& select = *CGlobalData::GetInstance()->m_physicsData.GetAutoTargetSelect();
    const CPhysicsData::SAutoTargetSelect saved = select;
    select.m_fMaxAngleToKeepOldTarget = std::cos(10.0f / 57.29578f);
    select.m_fMaxAngleToNewTarget = std::cos(10.0f / 57.29578f);
    CFakeWeapon gun(m_pOwn);
    m_pPlayer->SetTarget(m_pB); // about 17 degrees off the nose
    m_pOwn->SetButton(CB_PRIMARY_FIRE, true);
    ASSERT_TRUE(m_pOwn->GetButton(CB_PRIMARY_FIRE));
    m_pPlayer->Update(0.02f); // the button was down at the end of this update
    m_pOwn->GetWeaponFiredEvent().Fire(&gun);
    EXPECT_EQ(m_pB, m_pPlayer->GetTarget()) << "not the first shot of a burst";
    m_pOwn->SetButton(CB_PRIMARY_FIRE, false);
    m_pPlayer->Update(0.02f);
    m_pOwn->SetButton(CB_PRIMARY_FIRE, true);
    m_pOwn->GetWeaponFiredEvent().Fire(&gun);
    EXPECT_EQ(m_pA, m_pPlayer->GetTarget()) << "A is within 10 degrees of the nose";
    m_pOwn->SetButton(CB_PRIMARY_FIRE, false);
    m_pPlayer->Update(0.02f);
    m_pOwn->SetButton(CB_PRIMARY_FIRE, true);
    m_pOwn->GetWeaponFiredEvent().Fire(&gun);
    EXPECT_EQ(m_pA, m_pPlayer->GetTarget()) << "the target ahead is kept";
    select = saved;
}

namespace
{
// The player's plane of record 0 with a machine gun, and the record as it was again afterwards.
class CGunnedPlane
{
public:
    explicit CGunnedPlane(const OrvexVector3f& vPosition)
    {
        m_pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(0);
        m_Saved = *m_pRecord;
        m_pRecord->m_bPhysicalModelDataPresent = false;
        m_pRecord->m_Weapons.m_Slots.Clear();
        SWeaponSlotConfig gun;
        gun.m_bGun = true;
        m_pRecord->m_Weapons.m_Slots.PushBack(gun);
        m_pPlane = std::make_unique<CBasePlane>(0);
        m_pPlane->QueueWeaponMount(0, EWT_MACHINEGUN);
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_iPlayer = 1;
        desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
        desc.MakeName() = "Gunned";
        m_pPlane->SetDescription(desc);
        m_pPlane->SetPlaneState(EPS_FLYING);
        m_pPlane->SetPosition(vPosition);
        m_pPlane->SetOrientation(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
    }
    ~CGunnedPlane()
    {
        m_pPlane.reset();
        *m_pRecord = m_Saved;
    }
    CBasePlane& Plane() { return *m_pPlane; }
    IWeapon& Gun() { return *m_pPlane->GetWeapon(EWT_MACHINEGUN); }

private:
    SBasePlaneConfig* m_pRecord = nullptr;
    SBasePlaneConfig m_Saved;
    std::unique_ptr<CBasePlane> m_pPlane;
};

float GameTimeScale() { return GetOrvexEngine()->GetTimeScale(); }
} // namespace

// Whatever ends it, ace mode gives back the game's pace and the gun's damage it took; while the
// death's slow motion runs, ace mode's end leaves the game at the death's pace, and the death's
// end leaves it at ace mode's.
TEST_F(CPlayerTargetingTest, AceModeGivesBackThePaceAndTheGunsDamageAndSharesThePaceWithTheDeath)
{
    PlayerTest::CPaceTestEngine engine;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const CPhysicsData::SAceMode saved = pGlobalData->m_physicsData.m_aAceMode[1];
    for (CPhysicsData::SAceMode& ace : pGlobalData->m_physicsData.m_aAceMode)
    {
        ace.m_fDuration = 100.0f;
        ace.m_fTimeSlowdown = 0.5f;
        ace.m_fDamageMultiplier = 2.5f;
    }
    pGlobalData->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN | GAME_TYPE_SURVIVAL;
    CGunnedPlane gunned(OrvexVector3f(0.0f, 0.0f, 500.0f));
    CBasePlane& own = gunned.Plane();
    m_pPlayer->SetPlane(&own);
    ASSERT_NE(own.GetWeapon(EWT_MACHINEGUN), nullptr);
    ASSERT_FLOAT_EQ(GameTimeScale(), 1.0f);
    CObjectWithCockpit::SCockpitState pressed;
    pressed.m_bAceMode = true;
    const CObjectWithCockpit::SCockpitState released;
    auto expectPace = [&](float fScale, float fDamage, const char* szWhen) {
        EXPECT_FLOAT_EQ(GameTimeScale(), fScale) << szWhen;
        EXPECT_FLOAT_EQ(gunned.Gun().GetDamageMultiplier(), fDamage) << szWhen;
    };

    m_pPlayer->SetTarget(m_pA);
    m_pPlayer->OnAceButton(pressed);
    m_pPlayer->Update(0.02f);
    expectPace(0.5f, 2.5f, "the target in view");
    m_pA->SetPosition(OrvexVector3f(-800.0f, 0.0f, 500.0f));
    m_pPlayer->Update(0.02f);
    expectPace(1.0f, 1.0f, "out of view");
    m_pA->SetPosition(OrvexVector3f(1000.0f, 50.0f, 500.0f));
    m_pPlayer->Update(0.02f);
    expectPace(0.5f, 2.5f, "in view again");
    m_pPlayer->OnAceButton(released);
    expectPace(1.0f, 1.0f, "the button let go");
    m_pPlayer->OnAceButton(pressed);
    m_pPlayer->Update(0.02f);
    expectPace(0.5f, 2.5f, "on again");
    m_pPlayer->SetPaused(true);
    expectPace(1.0f, 1.0f, "paused");
    m_pPlayer->SetPaused(false);

    // Shot down in ace mode: the crash deepens the death's slow motion below ace mode's.
    m_pPlayer->OnAceButton(pressed);
    m_pPlayer->Update(0.02f);
    ASSERT_FLOAT_EQ(GameTimeScale(), 0.5f);
    own.SetDestroyed(true);
    own.SetPlaneState(EPS_CRASHED);
    for (int i = 0; i < 100 && m_pPlayer->GetTimeScale().GetScale() > 0.4f; ++i)
        m_pPlayer->Update(0.02f);
    const float fDeath = m_pPlayer->GetTimeScale().GetScale();
    ASSERT_LE(fDeath, 0.4f);
    m_pPlayer->OnAceButton(released);
    expectPace(fDeath, 1.0f, "ace mode ends: the death's slow motion stays");

    // No respawn in survival: the death's slow motion unwinds while ace mode is on again.
    m_pPlayer->OnAceButton(pressed);
    for (int i = 0; i < 1000 && m_pPlayer->IsDeathEffectRunning(); ++i)
        m_pPlayer->Update(0.02f);
    ASSERT_FALSE(m_pPlayer->IsDeathEffectRunning());
    ASSERT_TRUE(m_pPlayer->GetAceModeHelper()->IsActive());
    expectPace(0.5f, 2.5f, "the death's slow motion over: ace mode's stays");
    m_pPlayer->OnAceButton(released);
    expectPace(1.0f, 1.0f, "both over");

    // The player gone with the target in view gives both back too.
    m_pPlayer->OnAceButton(pressed);
    m_pPlayer->Update(0.02f);
    ASSERT_FLOAT_EQ(gunned.Gun().GetDamageMultiplier(), 2.5f);
    m_pPlayer.reset();
    expectPace(1.0f, 1.0f, "the player gone");
    for (CPhysicsData::SAceMode& ace : pGlobalData->m_physicsData.m_aAceMode)
        ace = saved;
}

// The pilot turning the plane back into its mission area ends ace mode; the player gets the
// controls back only once the pilot hands them back.
TEST_F(CPlayerTargetingTest, LeavingAceModeWhileThePilotTurnsThePlaneBackLeavesItTheAIs)
{
    CPlaneControllerManager* pControllers = m_pOwn->GetControllerManager();
    CAIPlaneController* pPilot = pControllers->GetAIPilot();
    const struct
    {
        const char* m_szName;
        OrvexVector3f m_vMin, m_vMax;
        bool m_bAIAfter;
    } cases[] = {
        {"inside its box", OrvexVector3f(-5000.0f, -5000.0f, 0.0f), OrvexVector3f(5000.0f, 5000.0f, 3000.0f), false},
        {"outside its box", OrvexVector3f(4000.0f, 4000.0f, 0.0f), OrvexVector3f(9000.0f, 9000.0f, 3000.0f), true},
    };
    CObjectWithCockpit::SCockpitState pressed;
    pressed.m_bAceMode = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        CVNAABox box(c.m_vMin, c.m_vMax);
        pPilot->SetMissionArea(&box);
        m_pPlayer->SetTarget(m_pA);
        m_pPlayer->OnAceButton(pressed);
        ASSERT_TRUE(m_pPlayer->GetAceModeHelper()->IsActive());
        pControllers->Update(0.02f); // the pilot's turn-back step
        ASSERT_EQ(pPilot->IsOutsideSignalled(), c.m_bAIAfter);
        // The pilot taking the plane ends ace mode: its slow motion and damage bonus do not
        // carry on under the turn-back.
        EXPECT_EQ(m_pPlayer->GetAceModeHelper()->IsActive(), !c.m_bAIAfter);
        m_pPlayer->OnAceButton(CObjectWithCockpit::SCockpitState());
        EXPECT_FALSE(m_pPlayer->GetAceModeHelper()->IsActive());
        EXPECT_EQ(pControllers->GetControlOwner(), CPlaneControllerManager::OWNER_MANUAL);
        EXPECT_EQ(pControllers->IsAIOverride(), c.m_bAIAfter);
        EXPECT_EQ(pPilot->GetControlBits(), c.m_bAIAfter ? CPlaneControllerManager::AI_BITS_ALL : 0);
        pPilot->SetMissionArea(nullptr);
        pControllers->SetAIOverride(false);
    }
}

// A destroyed ground target is kept while the ace button is held until the plane levels out:
// the cosine of its pitch above 0.979 (within 11.8 degrees), or above 0.7 (45.6 degrees) when
// more than 80 m above the ground under it; at either limit exactly it is kept.
TEST_F(CPlayerTargetingTest, ADeadGroundTargetStaysUntilThePlaneLevelsOutAboveTheGroundUnderIt)
{
    // Ground at 400: the plane at 500 world height flies 100 above it.
    TracerTest::CFlatGroundTestWorld ground(5000.0f, 400.0f);
    GameObjectsTest::CPartsObject ship(EOT_SHIP);
    ship.GetDesc().m_eConflictSide = 1;
    ship.GetDesc().m_uFlags = SInteractiveObjectDesc::FLAG_TARGETABLE;
    ship.SetPosition(OrvexVector3f(800.0f, 0.0f, 400.0f));
    const struct
    {
        const char* m_szName;
        float m_fHeight; // world height of the plane
        float m_fCosine; // of the pitch, nose down
        bool m_bKept;
    } cases[] = {
        {"diving 60 degrees", 500.0f, 0.5f, true},
        {"30 degrees down, 100 m above the ground", 500.0f, 0.866f, false},
        {"30 degrees down, 50 m above the ground (450 above the sea)", 450.0f, 0.866f, true},
        {"30 degrees down, 80 m above the ground", 480.0f, 0.866f, true},
        {"at 0.7, 100 m above the ground", 500.0f, CPlayer::HIGH_LEVEL_PITCH_COSINE, true},
        {"just past 0.7, 100 m above the ground", 500.0f, 0.701f, false},
        {"at 0.979, low", 420.0f, CPlayer::LEVEL_PITCH_COSINE, true},
        {"just past 0.979, low", 420.0f, 0.98f, false},
    };
    CObjectWithCockpit::SCockpitState pressed;
    pressed.m_bAceMode = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        // A nose (x, 0, -z) of length 1 to the last bit, so that x is the cosine exactly.
        const float fX = c.m_fCosine;
        float fZ = std::sqrt(1.0f - fX * fX);
        for (int i = 0; i < 64 && OrvexVector3f(fX, 0.0f, fZ).Length() != 1.0f; ++i)
            fZ = std::nextafter(fZ, OrvexVector3f(fX, 0.0f, fZ).Length() > 1.0f ? 0.0f : 1.0f);
        ASSERT_EQ(OrvexVector3f(fX, 0.0f, fZ).Length(), 1.0f);
        ASSERT_EQ(std::sqrt(fX * fX), fX);
        const OrvexVector3f vForward(fX, 0.0f, -fZ), vUp(fZ, 0.0f, fX);
        m_pOwn->SetGlobalOrientation(OrvexMatrix3x3::FromColumns(vForward, vUp.Cross(vForward), vUp));
        ASSERT_EQ(m_pOwn->GetGlobalDirection().x, fX);
        m_pOwn->SetPosition(OrvexVector3f(0.0f, 0.0f, c.m_fHeight));
        ASSERT_EQ(GetHeightAboveGroundValue(m_pOwn->GetGlobalPosition()), c.m_fHeight - 400.0f);
        ship.GetDesc().m_bDestroyed = false;
        m_pPlayer->SetTarget(&ship);
        m_pPlayer->OnAceButton(pressed);
        ship.GetDesc().m_bDestroyed = true;
        m_pPlayer->Update(0.02f);
        EXPECT_EQ(m_pPlayer->GetTarget(), c.m_bKept ? &ship : nullptr);
        // The button let go, a dead ground target stays however the plane flies.
        m_pPlayer->OnAceButton(CObjectWithCockpit::SCockpitState());
        m_pOwn->SetOrientation(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
        m_pPlayer->Update(0.02f);
        EXPECT_EQ(m_pPlayer->GetTarget(), c.m_bKept ? &ship : nullptr);
        m_pPlayer->SetTarget(nullptr);
    }
    // The pitch is the nose's whichever way the plane heads: 30 degrees down along y, 100 m
    // above the ground, it has levelled out; 60 degrees down it has not.
    for (const float fCosine : {0.866f, 0.5f})
    {
        SCOPED_TRACE(testing::Message() << "heading along y, pitch cosine " << fCosine);
        const float fSine = std::sqrt(1.0f - fCosine * fCosine);
        const OrvexVector3f vForward(0.0f, fCosine, -fSine), vUp(0.0f, fSine, fCosine);
        m_pOwn->SetGlobalOrientation(OrvexMatrix3x3::FromColumns(vForward, vUp.Cross(vForward), vUp));
        m_pOwn->SetPosition(OrvexVector3f(0.0f, 0.0f, 500.0f));
        ship.GetDesc().m_bDestroyed = false;
        m_pPlayer->SetTarget(&ship);
        m_pPlayer->OnAceButton(pressed);
        ship.GetDesc().m_bDestroyed = true;
        m_pPlayer->Update(0.02f);
        EXPECT_EQ(m_pPlayer->GetTarget(), fCosine > 0.7f ? nullptr : &ship);
        m_pPlayer->OnAceButton(CObjectWithCockpit::SCockpitState());
        m_pPlayer->SetTarget(nullptr);
    }
}

// Ace mode's camera: a next-target request leaves the target view (the target button brings it
// to the new target), and a target plane that dies in ace mode is watched in the target view.
TEST_F(CPlayerTargetingTest, ANextTargetLeavesTheTargetViewAndATargetPlaneDyingInAceModeIsWatched)
{
    CPlayerVNCameraManager* pCameras = m_pPlayer->GetCameraManager();
    pCameras->SwitchToView(CPlayerVNCameraManager::VIEW_FREE_LOOK, 0.0f);
    NextTarget();
    EXPECT_EQ(pCameras->GetCurrentView(), CPlayerVNCameraManager::VIEW_PLANE_PLAYER);
    EXPECT_FLOAT_EQ(pCameras->GetLastBlendTime(), 0.5f);

    struct
    {
        const char* m_szName;
        bool m_bAceMode;
        bool m_bDestroyed;
        int32_t m_iView;
    } const cases[] = {
        {"dies in ace mode", true, true, CPlayerVNCameraManager::VIEW_PLANE_TARGET},
        {"disabled in ace mode", true, false, CPlayerVNCameraManager::VIEW_FREE_LOOK},
        {"dies without ace mode", false, true, CPlayerVNCameraManager::VIEW_FREE_LOOK},
    };
    CObjectWithCockpit::SCockpitState pressed;
    pressed.m_bAceMode = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        m_pA->GetDesc().m_bDestroyed = false;
        m_pA->GetDesc().m_bEnabled = true;
        m_pPlayer->SetTarget(m_pA);
        if (c.m_bAceMode)
            m_pPlayer->OnAceButton(pressed);
        ASSERT_EQ(m_pPlayer->GetAceModeHelper()->IsActive(), c.m_bAceMode);
        pCameras->SwitchToView(CPlayerVNCameraManager::VIEW_FREE_LOOK, 0.0f);
        if (c.m_bDestroyed)
            m_pA->GetDesc().m_bDestroyed = true;
        else
            m_pA->GetDesc().m_bEnabled = false;
        m_pPlayer->Update(0.02f);
        EXPECT_EQ(m_pPlayer->GetTarget(), nullptr);
        EXPECT_FALSE(m_pPlayer->GetAceModeHelper()->IsActive());
        EXPECT_EQ(pCameras->GetCurrentView(), c.m_iView);
        m_pPlayer->OnAceButton(CObjectWithCockpit::SCockpitState());
    }
    m_pA->GetDesc().m_bDestroyed = false;
    m_pA->GetDesc().m_bEnabled = true;
}

// A kill counts as inverted when the player's plane's up axis points lower than -0.707 (about
// 45 degrees past the vertical); at -0.707 exactly it is not yet.
TEST_F(CPlayerTargetingTest, AKillCountsAsInvertedOnlyWithThePlanesUpAxisBelowTheLimit)
{
    CStatistics* pStatistics = CGlobalData::GetInstance()->GetProfileData()->GetStatistics(0);
    const struct
    {
        const char* m_szName;
        float m_fUpZ;
        bool m_bInverted;
    } cases[] = {
        {"upright", 1.0f, false},
        {"on its side", 0.0f, false},
        {"at the limit", CStatistics::INVERTED_UP_Z, false},
        {"past the limit", -0.708f, true},
        {"upside down", -1.0f, true},
    };
    GameObjectsTest::CFakeWeapon gun(m_pOwn);
    GameObjectsTest::CFakeBullet bullet(&gun, EBT_MACHINEGUN, 1.0f, 0.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        // Flying along y, rolled about it: the up axis in the x-z plane.
        const float fSide = std::sqrt(1.0f - c.m_fUpZ * c.m_fUpZ);
        const OrvexVector3f vForward(0.0f, 1.0f, 0.0f), vUp(fSide, 0.0f, c.m_fUpZ);
        m_pOwn->SetGlobalOrientation(OrvexMatrix3x3::FromColumns(vForward, vUp.Cross(vForward), vUp));
        ASSERT_EQ(m_pOwn->GetGlobalUpDirection().z, c.m_fUpZ);
        const int32_t iKills = pStatistics->m_Current.m_iPlanesDestroyed;
        const int32_t iInverted = pStatistics->m_Current.m_iInvertedKills;
        const CInteractiveObject::SIOHitInfo kill{m_pC, &bullet};
        m_pOwn->GetKilledSomethingEvent().Fire(&kill);
        EXPECT_EQ(pStatistics->m_Current.m_iPlanesDestroyed, iKills + 1);
        EXPECT_EQ(pStatistics->m_Current.m_iInvertedKills, iInverted + (c.m_bInverted ? 1 : 0));
    }
}

// The first plane that hits the player is remembered: a second attacker within the 3 s takes
// neither its place nor its time.
TEST_F(CPlayerTargetingTest, TheFirstAttackerIsKeptForItsThreeSecondsWhoeverHitsSince)
{
    m_pPlayer->OnHitBy(m_pA);
    m_pPlayer->Update(2.0f);
    m_pPlayer->OnHitBy(m_pB);
    EXPECT_EQ(m_pPlayer->GetAttacker(), m_pA);
    m_pPlayer->Update(0.9f);
    EXPECT_EQ(m_pPlayer->GetAttacker(), m_pA) << "2.9 s after its hit";
    m_pPlayer->Update(0.2f);
    EXPECT_EQ(m_pPlayer->GetAttacker(), nullptr) << "3.1 s: B's later hit did not renew it";
    m_pPlayer->OnHitBy(m_pB);
    EXPECT_EQ(m_pPlayer->GetAttacker(), m_pB);
    // B's 3 s run from its own hit: at 3 s exactly it is still remembered.
    m_pPlayer->Update(3.0f);
    EXPECT_EQ(m_pPlayer->GetAttacker(), m_pB) << "3 s after B's hit";
    // The current target is no attacker to remember.
    m_pPlayer->Update(3.5f);
    m_pPlayer->SetTarget(m_pC);
    m_pPlayer->OnHitBy(m_pC);
    EXPECT_EQ(m_pPlayer->GetAttacker(), nullptr);
}

// A hit of the player's guns makes the hit object the target when the object itself takes
// being the player's target (enabled, its marker shown, and shown to this player), or, on the
// player's own side, when another player flies it; never within two seconds of the last hit
// on the current target.
TEST_F(CPlayerTargetingTest, AHitTakesTheObjectAsTargetWhenItsOwnTestTakesItForThePlayer)
{
    GameObjectsTest::CFakeWeapon gun(m_pOwn);
    GameObjectsTest::CFakeBullet bullet(&gun, EBT_MACHINEGUN, 1.0f, 0.0f);
    CBasePlane* pFriend = m_vPlanes.back().get();
    struct SCase
    {
        const char* m_szName;
        bool m_bFriend;
        void (*m_Change)(CBasePlane&);
        bool m_bTaken;
    };
    const SCase aCases[] = {
        {"enemy, marker shown to the player", false, [](CBasePlane&) {}, true},
        {"enemy, marker hidden from this player", false, [](CBasePlane& p) { p.SetEffectFlag(0, 0); }, false},
        {"enemy, marker shown to the other player only", false,
         [](CBasePlane& p) {
             p.SetEffectFlag(0, 0);
             p.SetEffectFlag(1, 1);
         },
         false},
        {"enemy, disabled", false, [](CBasePlane& p) { p.GetDesc().m_bEnabled = false; }, false},
        {"enemy, without a marker", false, [](CBasePlane& p) { p.GetDesc().m_uFlags = 0; }, false},
        {"friend flown by the AI", true, [](CBasePlane&) {}, false},
        {"friend flown by the second player", true, [](CBasePlane& p) { p.GetDesc().m_iPlayer = 2; }, true},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        m_pPlayer->SetTarget(nullptr);
        CBasePlane* pHit = c.m_bFriend ? pFriend : m_pB;
        pHit->GetDesc().m_bEnabled = true;
        pHit->GetDesc().m_uFlags = SInteractiveObjectDesc::FLAG_TARGETABLE;
        pHit->GetDesc().m_iPlayer = 0;
        pHit->SetEffectFlag(0, 1);
        pHit->SetEffectFlag(1, 0);
        c.m_Change(*pHit);
        const CInteractiveObject::SIOHitInfo hit{pHit, &bullet};
        m_pOwn->GetHitSomethingEvent().Call(&hit);
        EXPECT_EQ(m_pPlayer->GetTarget(), c.m_bTaken ? pHit : nullptr);
    }
    // Only the two local players have targets.
    m_pA->SetEffectFlag(0, 1);
    m_pA->SetEffectFlag(1, 1);
    EXPECT_FALSE(m_pA->IsTargetForPlayer(-1));
    EXPECT_FALSE(m_pA->IsTargetForPlayer(2));
    // A hit on the current target holds it for two seconds against hits on others.
    m_pPlayer->SetTarget(m_pA);
    const CInteractiveObject::SIOHitInfo onTarget{m_pA, &bullet};
    const CInteractiveObject::SIOHitInfo onOther{m_pC, &bullet};
    m_pOwn->GetHitSomethingEvent().Call(&onTarget);
    m_pPlayer->Update(1.9f);
    m_pOwn->GetHitSomethingEvent().Call(&onOther);
    EXPECT_EQ(m_pPlayer->GetTarget(), m_pA);
    m_pPlayer->Update(0.2f);
    m_pOwn->GetHitSomethingEvent().Call(&onOther);
    EXPECT_EQ(m_pPlayer->GetTarget(), m_pC);
}

// The highlighter hears each hit of the player's guns: with nothing highlighted, a hit on a
// living, enabled object of another side with its marker shown highlights it, even where the
// player does not take it as target, but not within two seconds of the last change of what the
// highlighter shows.
TEST_F(CPlayerTargetingTest, AHitOnAnEnemyHighlightsItWhenNothingIsHighlightedAfterTheCoolDown)
{
    GameObjectsTest::CFakeWeapon gun(m_pOwn);
    GameObjectsTest::CFakeBullet bullet(&gun, EBT_MACHINEGUN, 1.0f, 0.0f);
    const CAutoTargetHighlighter& highlighter = m_pPlayer->GetAutoTargetHighlighter();
    CBasePlane* pFriend = m_vPlanes.back().get();
    // Markers hidden from this player: the player's own test refuses them all.
    for (CBasePlane* pPlane : {m_pA, m_pB, m_pC, pFriend})
        pPlane->SetEffectFlag(0, 0);
    const auto hitOn = [&](CBasePlane* pPlane) {
        const CInteractiveObject::SIOHitInfo hit{pPlane, &bullet};
        m_pOwn->GetHitSomethingEvent().Call(&hit);
    };
    m_pPlayer->UpdateHud(CAutoTargetHighlighter::HIT_COOL_DOWN + 0.1f);
    hitOn(pFriend);
    EXPECT_EQ(highlighter.GetTarget(), nullptr) << "the player's own side";
    m_pB->GetDesc().m_uFlags = 0;
    hitOn(m_pB);
    EXPECT_EQ(highlighter.GetTarget(), nullptr) << "no marker";
    m_pC->GetDesc().m_bEnabled = false;
    hitOn(m_pC);
    EXPECT_EQ(highlighter.GetTarget(), nullptr) << "disabled";
    m_pA->GetDesc().m_bDestroyed = true;
    hitOn(m_pA);
    EXPECT_EQ(highlighter.GetTarget(), nullptr) << "destroyed";
    m_pA->GetDesc().m_bDestroyed = false;
    hitOn(m_pA);
    EXPECT_EQ(highlighter.GetTarget(), m_pA);
    EXPECT_EQ(m_pPlayer->GetTarget(), nullptr) << "the player's own test refused it";
    m_pC->GetDesc().m_bEnabled = true;
    hitOn(m_pC);
    EXPECT_EQ(highlighter.GetTarget(), m_pA) << "something is highlighted already";
    // Dropped: the next hit waits for the cool-down.
    m_pPlayer->SetTarget(nullptr);
    hitOn(m_pC);
    EXPECT_EQ(highlighter.GetTarget(), nullptr);
    m_pPlayer->UpdateHud(CAutoTargetHighlighter::HIT_COOL_DOWN - 0.1f);
    hitOn(m_pC);
    EXPECT_EQ(highlighter.GetTarget(), nullptr);
    m_pPlayer->UpdateHud(0.2f);
    hitOn(m_pC);
    EXPECT_EQ(highlighter.GetTarget(), m_pC);
}

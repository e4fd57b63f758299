// The kill effect on the sample mission, built data and scene: a kill from start to restore
// (its run-log line, the record chosen by distance, its camera steps in order through the
// player's kill-effect cameras, the time scale and the sound categories during the effect and
// as they were afterwards, the victim brought down at the kill time, the killer handed back),
// the frequency off destroying the victim at once, and the scene cameras on the sample's paths.
#include "Game/Cameras/CameraGeometry.h"
#include "Game/Cameras/KillEffect.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Cameras/SceneCameras.h"
#include "Game/Cameras/VNKillEffectCameraManager.h"
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/KillCamData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/Hud/GameMenuFlash.h"
#include "Game/Hud/PlayerHud.h"
#include "Game/Hud/PlayerHudManager.h"
#include "Game/Objects/PhysicalPartInfo.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/Bullet.h"
#include "Game/Objects/Weapons/BulletFabric.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/VNManagers/DirtManager/DirtManager.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "Tests/Game/Scenes/KillCameraByHit.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
class CSampleMissionKillEffectTest : public MissionTest::CSampleMissionFixture
{
protected:
    void SetUp() override
    {
        MissionTest::CSampleMissionFixture::SetUp();
        if (!IsSetUp())
            return;
        CGlobalData& data = *CGlobalData::GetInstance();
        m_bHadProfiles = data.HasProfileData();
        m_pProfile = data.GetProfileData()->GetProfile(0);
        m_iSavedFrequency = m_pProfile->m_iKillCameraFrequency;
        m_pProfile->m_iKillCameraFrequency = 3;
        m_fSavedStep = GetOrvexEngine()->GetUnscaledTimeStep();
        GetOrvexEngine()->SetUnscaledTimeStep(STEP);
    }
    void TearDown() override
    {
        // The players watch the profile: they go first.
        EndMission();
        if (m_pProfile)
        {
            GetOrvexEngine()->SetUnscaledTimeStep(m_fSavedStep);
            m_pProfile->m_iKillCameraFrequency = m_iSavedFrequency;
            if (!m_bHadProfiles)
                CGlobalData::GetInstance()->DestroyProfileData();
        }
        MissionTest::CSampleMissionFixture::TearDown();
    }
    // The enemy bomber 100 ahead of the player's plane.
    CBasePlane* PlaceVictim(CVorennaMission& mission, CBasePlane& killer)
    {
        CBasePlane* pVictim = mission.GetPlane("Enemy_2");
        if (pVictim)
            pVictim->SetPosition(killer.GetGlobalPosition() + killer.GetGlobalDirection() * 100.0f);
        return pVictim;
    }

    static constexpr float STEP = 0.1f; // s of real time per frame
    SProfile* m_pProfile = nullptr;
    bool m_bHadProfiles = false;
    int32_t m_iSavedFrequency = 0;
    float m_fSavedStep = 0.0f;
};
} // namespace

TEST_F(CSampleMissionKillEffectTest, AKillPlaysItsStepsBringsTheVictimDownAndGivesEverythingBack)
{
    CVorennaMission& mission = Begin();
    CPlayer* pPlayer = mission.GetPlayer(0);
    CKillEffect* pEffect = mission.GetKillEffect(0);
    ASSERT_TRUE(pPlayer && pEffect && pPlayer->GetPlane());
    CBasePlane& killer = *pPlayer->GetPlane();
    CBasePlane* pVictim = PlaceVictim(mission, killer);
    ASSERT_NE(pVictim, nullptr);
    CPlayerVNCameraManager& cameras = *pPlayer->GetCameraManager();
    CSoundManager* pSound = GetOrvexEngine()->GetSoundManager();
    ASSERT_NE(pSound, nullptr);
    const float fTimeScale = GetOrvexEngine()->GetTimeScale();
    const float fCockpit = pSound->GetCategoryVolume("sound effects/cockpit sounds");
    const CCamera* pShownBefore = cameras.GetTargetCamera();

    testing::internal::CaptureStdout();
    ASSERT_TRUE(pEffect->Start(pVictim, &killer));
    const std::string sLog = testing::internal::GetCapturedStdout();
    const std::string sLine = "kill effect of player 0: Enemy_2 by Player, record 0, 4.0 s";
    EXPECT_NE(sLog.find(sLine), std::string::npos) << sLog;
    // The kill is the player's from the effect's start.
    EXPECT_NE(sLog.find("kill: Player destroyed Enemy_2 with ", sLog.find(sLine)), std::string::npos) << sLog;
    ASSERT_NE(pPlayer->GetStatistics(), nullptr);
    EXPECT_EQ(pPlayer->GetStatistics()->m_Current.m_iCountedKills, 1);
    // Each test reads the game data again; the sample's three kill cameras stay three.
    EXPECT_EQ(CGlobalData::GetInstance()->m_killCamData.GetKillCameraCount(), 3);
    EXPECT_EQ(pEffect->GetRecord(), 0) << "the only record whose window holds 100";
    EXPECT_TRUE(pVictim->IsImmortal());
    EXPECT_EQ(killer.GetControllerManager()->GetControlOwner(), 0) << "the AI flies the killer";
    EXPECT_TRUE(cameras.IsUnscaledTime());
    // The first player's screen kept clean; the victim's fall held to a twentieth of the 4 s;
    // the record's bullets and streaks shown by every shot of the killer's gun.
    CDirtManager* pDirt = pPlayer->GetDirtManager();
    ASSERT_NE(pDirt, nullptr);
    EXPECT_EQ(pEffect->GetDirtManager(), pDirt);
    EXPECT_TRUE(pDirt->IsEnabled());
    EXPECT_FLOAT_EQ(pVictim->GetDestructionTimer(), 0.2f);
    IWeapon* pGun = killer.GetWeapon(EWT_MACHINEGUN);
    ASSERT_NE(pGun, nullptr);
    // The gun has not fired yet: its parameters are its description, which its shots copy.
    EXPECT_TRUE(pGun->GetBulletParams()->m_bShowAtFirstUpdate);
    EXPECT_TRUE(pGun->GetBulletParams()->m_bTrailAtFirstUpdate);

    // The first frame: the time step begun, the sphere camera cut to.
    pEffect->Update(STEP);
    EXPECT_NEAR(GetOrvexEngine()->GetTimeScale(), 1.0f + (0.2f - 1.0f) * STEP / 0.3f, 1e-4f);
    EXPECT_EQ(cameras.GetCurrentManager(), cameras.GetKillEffectManager());
    EXPECT_EQ(cameras.GetKillEffectManager()->GetCurrentCameraRef(),
              cameras.GetKillEffectManager()->GetKillCamera(EKEC_SPHERE));
    EXPECT_TRUE(pEffect->IsHudFadedOut());
    // The HUD fades out over the step's change time.
    pPlayer->UpdateHud(0.0f);
    EXPECT_FALSE(pPlayer->GetHudManager()->IsHudVisible());
    EXPECT_FLOAT_EQ(pPlayer->GetHud()->GetFadeLeft(), 0.2f);
    // Up to the kill time: the zoom camera after 1.5 s, the victim held.
    float fElapsed = STEP;
    auto play = [&](float fUntil) {
        for (; fElapsed < fUntil - 1e-4f; fElapsed += STEP)
        {
            pEffect->Update(STEP);
            cameras.Update(STEP);
        }
    };
    play(1.6f);
    EXPECT_EQ(killer.GetThrottle(), -1.0f) << "the killer closes in at the throttle's stop until the kill";
    CAIPlaneController* pPilot = killer.GetControllerManager()->GetAIPilot();
    ASSERT_NE(pPilot, nullptr);
    EXPECT_EQ(cameras.GetKillEffectManager()->GetCurrentCameraRef(),
              cameras.GetKillEffectManager()->GetKillCamera(EKEC_ZOOM));
    EXPECT_NEAR(GetOrvexEngine()->GetTimeScale(), 0.2f, 1e-4f);
    EXPECT_FALSE(pVictim->IsDestroyed());
    EXPECT_NE(pVictim->GetPlaneState().m_iState, EPS_FALLING);
    testing::internal::CaptureStdout();
    play(2.1f);
    const std::string sKillLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(sKillLog.find("kill: "), std::string::npos) << "counted at the start: " << sKillLog;
    EXPECT_EQ(pPlayer->GetStatistics()->m_Current.m_iCountedKills, 1);
    EXPECT_FALSE(pVictim->IsImmortal()) << "brought down after 2 s of real time";
    EXPECT_TRUE(pVictim->IsDestroyed()) << "no wreck left flying for the wingmen to fight";
    EXPECT_EQ(pVictim->GetPlaneState().m_iState, EPS_FALLING);
    EXPECT_TRUE(pPilot->IsLeveling()) << "after the kill the AI levels the killer out";
    // The least healthy part after the first whose loss brings the plane down is the one lost,
    // not a weaker wing tip.
    int iLost = 0;
    bool bCriticalLost = false;
    for (int i = 1; i < pVictim->GetPhysicalState().GetCount(); ++i)
        if (pVictim->GetPhysicalState()[i].GetHealthRatio() == 0.0f)
        {
            ++iLost;
            bCriticalLost = pVictim->GetPhysicalState()[i].m_bCritical;
        }
    EXPECT_EQ(iLost, 1);
    EXPECT_TRUE(bCriticalLost);
    play(3.1f);
    EXPECT_TRUE(pEffect->IsCameraReturned()) << "the camera goes back 1 s before the end";
    EXPECT_EQ(cameras.GetTargetCamera(), pShownBefore);
    play(4.05f);
    EXPECT_FALSE(pEffect->IsRunning());
    EXPECT_EQ(GetOrvexEngine()->GetTimeScale(), fTimeScale);
    EXPECT_EQ(pSound->GetCategoryVolume("sound effects/cockpit sounds"), fCockpit);
    EXPECT_EQ(killer.GetControllerManager()->GetControlOwner(), 1) << "the player flies again";
    EXPECT_FALSE(killer.IsImmortal());
    EXPECT_FALSE(pPilot->IsLeveling());
    EXPECT_FALSE(cameras.IsUnscaledTime());
    EXPECT_EQ(cameras.GetKillEffectManager()->GetCurrentStep(), nullptr);
    EXPECT_FALSE(pDirt->IsEnabled());
    // The next shot's bullets are the gun's own again.
    pGun->Update(1.0f);
    pGun->Fire();
    EXPECT_FALSE(pGun->GetBulletParams()->m_bShowAtFirstUpdate);
    EXPECT_FALSE(pGun->GetBulletParams()->m_bTrailAtFirstUpdate);
    // Each step kind of the record ran.
    for (int32_t iType : {EKCS_TIME_CHANGE, EKCS_SHAKE, EKCS_FADE_HUD, EKCS_POSTPROCESS, EKCS_CHANGE_CAMERA})
        EXPECT_GT(pEffect->GetAppliedSteps(iType), 0) << "step type " << iType;
    EXPECT_EQ(pEffect->GetEffectCount(), 1);

    // The player's guns finish the falling plane: the kill was the player's already.
    CBulletFabric* pBullets = mission.GetBulletFabric();
    ASSERT_TRUE(pBullets && pBullets->GetLiveCount() > 0);
    IBullet* pShot = pBullets->GetLive(pBullets->GetLiveCount() - 1);
    ASSERT_EQ(pShot->GetWeapon(), pGun);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 200 && !pVictim->IsDestroyed(); ++i)
        pVictim->OnBulletHit(pShot, 0);
    EXPECT_TRUE(pVictim->IsDestroyed());
    const std::string sFinishLog = testing::internal::GetCapturedStdout();
    EXPECT_EQ(sFinishLog.find("kill: "), std::string::npos) << sFinishLog;
    EXPECT_EQ(pPlayer->GetStatistics()->m_Current.m_iCountedKills, 1);
}

// A HUD the player had hidden before the kill stays hidden through the record's fade steps,
// the fade back in among them; the effect's end shows it again.
TEST_F(CSampleMissionKillEffectTest, AHudHiddenBeforeTheKillStaysHiddenThroughTheEffect)
{
    CVorennaMission& mission = Begin();
    CPlayer* pPlayer = mission.GetPlayer(0);
    CKillEffect* pEffect = mission.GetKillEffect(0);
    ASSERT_TRUE(pPlayer && pEffect && pPlayer->GetPlane() && pPlayer->GetHudManager());
    CBasePlane* pVictim = PlaceVictim(mission, *pPlayer->GetPlane());
    ASSERT_NE(pVictim, nullptr);
    pPlayer->GetHudManager()->SetHudVisible(false, 0.0f);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(pEffect->Start(pVictim, pPlayer->GetPlane()));
    float fShownAt = -1.0f;
    for (float fElapsed = 0.0f; fElapsed < 3.9f; fElapsed += STEP)
    {
        pEffect->Update(STEP);
        pPlayer->GetCameraManager()->Update(STEP);
        if (fShownAt < 0.0f && pPlayer->GetHudManager()->IsHudVisible())
            fShownAt = fElapsed;
    }
    const int iFades = pEffect->GetAppliedSteps(EKCS_FADE_HUD);
    for (int i = 0; i < 20 && pEffect->IsRunning(); ++i)
        pEffect->Update(STEP);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(fShownAt, -1.0f) << "shown at " << fShownAt << " s";
    EXPECT_GT(iFades, 1) << "the fade out and the fade back in";
    EXPECT_FALSE(pEffect->IsRunning());
    EXPECT_TRUE(pPlayer->GetHudManager()->IsHudVisible());
}

TEST_F(CSampleMissionKillEffectTest, TheFrequencyOffOrOutOfRangeDestroysTheVictimAtOnceAndARunningEffectIsStoppedFirst)
{
    CVorennaMission& mission = Begin();
    CPlayer* pPlayer = mission.GetPlayer(0);
    CKillEffect* pEffect = mission.GetKillEffect(0);
    ASSERT_TRUE(pPlayer && pEffect && pPlayer->GetPlane());
    CBasePlane& killer = *pPlayer->GetPlane();
    testing::internal::CaptureStdout();
    for (int32_t iFrequency : {0, 7, -1})
    {
        SCOPED_TRACE(iFrequency);
        m_pProfile->m_iKillCameraFrequency = iFrequency;
        CBasePlane* pVictim = mission.GetPlane("Enemy_1");
        ASSERT_NE(pVictim, nullptr);
        EXPECT_FALSE(pEffect->Start(pVictim, &killer));
        EXPECT_FALSE(pEffect->IsRunning());
        EXPECT_EQ(GetOrvexEngine()->GetTimeScale(), 1.0f);
    }
    // Brought down three times over, the Messerschmitt is one kill.
    const std::string sLog = testing::internal::GetCapturedStdout();
    const std::string sKill = "kill: Player destroyed Enemy_1 with ";
    EXPECT_NE(sLog.find(sKill), std::string::npos) << sLog;
    EXPECT_EQ(sLog.find(sKill, sLog.find(sKill) + 1), std::string::npos) << sLog;
    ASSERT_NE(pPlayer->GetStatistics(), nullptr);
    EXPECT_EQ(pPlayer->GetStatistics()->m_Current.m_iCountedKills, 1);
    // A second start while one runs gives the first victim up and plays the second.
    m_pProfile->m_iKillCameraFrequency = 3;
    CBasePlane* pFirst = PlaceVictim(mission, killer);
    ASSERT_TRUE(pEffect->Start(pFirst, &killer));
    pEffect->Update(STEP);
    CBasePlane* pSecond = mission.GetPlane("Wingman_1");
    ASSERT_NE(pSecond, nullptr);
    pEffect->ForceOnNextKill();
    ASSERT_TRUE(pEffect->Start(pSecond, &killer));
    EXPECT_FALSE(pEffect->IsForcedOnNextKill());
    EXPECT_FALSE(pFirst->IsImmortal());
    EXPECT_EQ(pEffect->GetVictim(), pSecond);
    EXPECT_TRUE(pSecond->IsImmortal());
    pEffect->Update(STEP);
    pPlayer->UpdateHud(0.0f);
    EXPECT_FALSE(pPlayer->GetHudManager()->IsHudVisible());
    pEffect->Stop();
    EXPECT_FALSE(pSecond->IsImmortal());
    EXPECT_EQ(pEffect->GetEffectCount(), 2);
    // The HUD comes back over a fifth of a second.
    pPlayer->UpdateHud(0.0f);
    EXPECT_TRUE(pPlayer->GetHudManager()->IsHudVisible());
    EXPECT_FLOAT_EQ(pPlayer->GetHud()->GetFadeLeft(), 0.2f);
}

// Which part the kill takes: the weakest of the parts after the first whose loss brings the
// plane down (the first of equals); with none of those left, a victim whose remaining parts are
// all wing tips is still shot down, through its fuselage.
TEST_F(CSampleMissionKillEffectTest, TheKillTakesTheWeakestCriticalPartAndAVictimWithoutOneIsShotDownAllTheSame)
{
    CVorennaMission& mission = Begin();
    CPlayer* pPlayer = mission.GetPlayer(0);
    CKillEffect* pEffect = mission.GetKillEffect(0);
    ASSERT_TRUE(pPlayer && pEffect && pPlayer->GetPlane());
    CBasePlane& killer = *pPlayer->GetPlane();
    for (bool bAnyCritical : {true, false})
    {
        SCOPED_TRACE(bAnyCritical ? "critical parts of equal health" : "no critical part");
        CBasePlane* pVictim = bAnyCritical ? mission.GetPlane("Enemy_2") : mission.GetPlane("Enemy_3");
        ASSERT_NE(pVictim, nullptr);
        pVictim->SetPosition(killer.GetGlobalPosition() + killer.GetGlobalDirection() * 100.0f);
        CInteractiveObject::SPhysicalState& state = pVictim->GetPhysicalState();
        ASSERT_GT(state.GetCount(), 2);
        int iFirstCritical = -1;
        for (int i = 1; i < state.GetCount(); ++i)
        {
            if (!bAnyCritical)
                state[i].m_bCritical = false;
            else if (state[i].m_bCritical && iFirstCritical < 0)
                iFirstCritical = i;
            state[i].SetHitPointsRatio(1.0f);
        }
        if (bAnyCritical)
        {
            ASSERT_GT(iFirstCritical, 0) << "the sample bomber has parts whose loss brings it down";
        }
        pEffect->ForceOnNextKill();
        ASSERT_TRUE(pEffect->Start(pVictim, &killer));
        pEffect->Stop();
        EXPECT_TRUE(pVictim->IsDestroyed());
        if (bAnyCritical)
        {
            EXPECT_EQ(state[iFirstCritical].GetHealthRatio(), 0.0f) << "the first of equally weak parts";
            for (int i = iFirstCritical + 1; i < state.GetCount(); ++i)
                EXPECT_GT(state[i].GetHealthRatio(), 0.0f) << "part " << i;
        }
    }
}

// The sample's scene cameras: the intro camera sweeps its path over Biggin Hill in its 5 s,
// watching the airfield's hangar, and stays at the path's end; the finale camera runs its path
// from the end to the start in its 5 s, looking at the convoy's road; the convoy camera rides 40
// above its way point.
TEST_F(CSampleMissionKillEffectTest, TheSampleSceneCamerasTravelTheirPaths)
{
    CVorennaMission& mission = Begin();
    auto* pIntro = dynamic_cast<CLookAtEntityCamera*>(mission.GetCamera("IntroCamera"));
    auto* pConvoy = dynamic_cast<CAttachToEntityCamera*>(mission.GetCamera("ConvoyCamera"));
    auto* pFinale = dynamic_cast<CLookAtPathCamera*>(mission.GetCamera("FinaleCamera"));
    ASSERT_TRUE(pIntro && pConvoy && pFinale);
    ASSERT_NE(pIntro->GetCameraPath(), nullptr);
    ASSERT_NE(pIntro->GetWatched(), nullptr);
    auto expectAt = [](const CBaseCamera& camera, const OrvexVector3f& v, const char* szWhere) {
        EXPECT_NEAR((camera.GetGlobalPosition() - v).Length(), 0.0f, 0.5f)
            << camera.GetName().AsChar() << " " << szWhere << ": " << camera.GetGlobalPosition().x << " "
            << camera.GetGlobalPosition().y << " " << camera.GetGlobalPosition().z;
    };
    auto looksAt = [](const CBaseCamera& camera, const OrvexVector3f& v) {
        return camera.GetGlobalOrientationMatrix().GetColumn(0).Dot(CameraGeometry::Normalise(v - camera.GetGlobalPosition()));
    };
    pIntro->Update(0.0f);
    pFinale->Update(0.0f);
    expectAt(*pIntro, OrvexVector3f(-900.0f, 600.0f, 80.0f), "at the start");
    expectAt(*pFinale, OrvexVector3f(1300.0f, -100.0f, 300.0f), "at the start, its path's last point");
    const OrvexVector3f vAirfield = pIntro->GetWatched()->GetGlobalPosition();
    EXPECT_NEAR(looksAt(*pIntro, vAirfield), 1.0f, 1e-4f) << "the intro watches the hangar";
    EXPECT_NEAR(looksAt(*pFinale, OrvexVector3f(1300.0f, -450.0f, 2.0f)), 1.0f, 1e-4f) << "and the finale the road";
    // Half-way through the intro's time it is on its way, not at either end.
    for (int i = 0; i < 25; ++i)
        pIntro->Update(0.1f);
    EXPECT_GT((pIntro->GetGlobalPosition() - OrvexVector3f(-900.0f, 600.0f, 80.0f)).Length(), 100.0f);
    EXPECT_GT((pIntro->GetGlobalPosition() - OrvexVector3f(-1350.0f, 1050.0f, 320.0f)).Length(), 100.0f);
    for (int i = 0; i < 100; ++i)
    {
        pIntro->Update(0.1f);
        pFinale->Update(0.1f);
        pConvoy->Update(0.1f);
    }
    expectAt(*pIntro, OrvexVector3f(-1350.0f, 1050.0f, 320.0f), "at the end");
    EXPECT_FLOAT_EQ(pIntro->GetElapsed(), 5.0f) << "an open path: it stays at its end";
    EXPECT_NEAR(looksAt(*pIntro, vAirfield), 1.0f, 1e-4f);
    expectAt(*pFinale, OrvexVector3f(2500.0f, -1100.0f, 150.0f), "at the end, its path's first point");
    EXPECT_FLOAT_EQ(pFinale->GetElapsed(), 5.0f);
    EXPECT_NEAR(looksAt(*pFinale, OrvexVector3f(2800.0f, -1600.0f, 2.0f)), 1.0f, 1e-4f);
    ASSERT_NE(pConvoy->GetFollowed(), nullptr);
    const OrvexVector3f d = pConvoy->GetGlobalPosition() - pConvoy->GetFollowed()->GetGlobalPosition();
    EXPECT_NEAR(d.Length(), (OrvexVector3f(0.0f, 0.0f, 40.0f) - OrvexVector3f(1000.0f, -200.0f, 300.0f)).Length(), 1e-2f)
        << "it keeps its place in the way point's frame";
    EXPECT_NEAR(pConvoy->GetGlobalDirection().Dot(CameraGeometry::Normalise(-d)), 1.0f, 1e-4f) << "looking at it";
}

// The kill an effect starts on is the player's at once (kill event, statistics, counters, with
// no bullet) and does not bring the next effect closer; the next enemy shot down from flight
// does, however the effect's victim flew.
TEST_F(CSampleMissionKillEffectTest, AnEffectsKillCountsAtItsStartButNotTowardTheNextEffect)
{
    CVorennaMission& mission = Begin();
    CPlayer* pPlayer = mission.GetPlayer(0);
    CKillEffect* pEffect = mission.GetKillEffect(0);
    ASSERT_TRUE(pPlayer && pEffect && pPlayer->GetPlane() && pPlayer->GetStatistics());
    CBasePlane& killer = *pPlayer->GetPlane();
    CKillCamData& data = CGlobalData::GetInstance()->m_killCamData;
    int32_t aiSavedRange[2] = {data.m_aiPlayRanges[3][0], data.m_aiPlayRanges[3][1]};
    data.m_aiPlayRanges[3][0] = data.m_aiPlayRanges[3][1] = 4;
    struct SKillRecord
    {
        void On(const CPlayer::SKillInfo& kill) { m_vKills.push_back({kill.m_pVictim, kill.m_pBullet}); }
        std::vector<std::pair<CInteractiveObject*, IBullet*>> m_vKills;
    } told;
    pPlayer->GetKillEvent().Add(&told, &SKillRecord::On);
    struct SCase
    {
        const char* m_szName;
        const char* m_szVictim;
        int32_t m_iState;     // the victim's state when the effect starts
        bool m_bKillerInverted; // the killer flies upside down when the effect starts
    };
    const SCase aCases[] = {{"in flight", "Enemy_2", EPS_FLYING, false}, {"landed", "Enemy_1", EPS_LANDED, true}};
    const OrvexVector3f vForward = killer.GetGlobalDirection();
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        CBasePlane* pVictim = mission.GetPlane(c.m_szVictim);
        ASSERT_NE(pVictim, nullptr);
        pVictim->SetPosition(killer.GetGlobalPosition() + killer.GetGlobalDirection() * 100.0f);
        pVictim->SetPlaneState(c.m_iState);
        killer.SetOrientation(vForward, OrvexVector3f(0.0f, 0.0f, c.m_bKillerInverted ? -1.0f : 1.0f));
        told.m_vKills.clear();
        const SMissionStatistics& current = pPlayer->GetStatistics()->m_Current;
        const int32_t iKills = current.m_iCountedKills + 1;
        const int32_t iInverted = current.m_iInvertedKills + (c.m_bKillerInverted ? 1 : 0);
        ASSERT_TRUE(pEffect->Start(pVictim, &killer));
        killer.SetOrientation(vForward, OrvexVector3f(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(told.m_vKills, (std::vector<std::pair<CInteractiveObject*, IBullet*>>{{pVictim, nullptr}}));
        EXPECT_EQ(current.m_iCountedKills, iKills);
        EXPECT_EQ(current.m_iInvertedKills, iInverted) << "judged as the killer flew at the start";
        EXPECT_EQ(pEffect->GetKillsToPlay(), 4) << "the effect's own kill";
        pEffect->Stop();
        EXPECT_EQ(current.m_iCountedKills, iKills) << "once";
        // Another effect on the same victim counts nothing more.
        ASSERT_TRUE(pEffect->Start(pVictim, &killer));
        pEffect->Stop();
        EXPECT_EQ(current.m_iCountedKills, iKills);
        EXPECT_EQ(told.m_vKills.size(), 1u);
        // Another enemy brought down from flight is one kill closer to the next effect.
        CBasePlane* pOther = mission.GetPlane("Enemy_3");
        ASSERT_NE(pOther, nullptr);
        pOther->SetPlaneState(EPS_FLYING);
        pOther->SetPlaneState(EPS_FALLING);
        const CInteractiveObject::SIOHitInfo kill{pOther, nullptr};
        killer.GetKilledSomethingEvent().Fire(&kill);
        EXPECT_EQ(pEffect->GetKillsToPlay(), 3);
    }
    pPlayer->GetKillEvent().Remove(&told, &SKillRecord::On);
    data.m_aiPlayRanges[3][0] = aiSavedRange[0];
    data.m_aiPlayRanges[3][1] = aiSavedRange[1];
}

// The sample's camera switched on at the town's flak: switched to through the player's cameras,
// it takes the place the scene gave it by the flak zone, says so, and watches the zone.
TEST_F(CSampleMissionKillEffectTest, TheSampleTargetCameraTakesItsPlaceByTheTownsFlakWhenShown)
{
    CVorennaMission& mission = Begin();
    auto* pCamera = dynamic_cast<CActivatedOnTargetCamera*>(mission.GetCamera("TargetCamera"));
    CPlayer* pPlayer = mission.GetPlayer(0);
    ASSERT_TRUE(pCamera && pPlayer);
    CPlayerVNCameraManager& cameras = *pPlayer->GetCameraManager();
    const OrvexVector3f vPlace(200.0f, 200.0f, 60.0f);
    const OrvexVector3f vFlak(1800.0f, -900.0f, 500.0f);
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    cameras.SwitchToCamera("TargetCamera", 0.0f);
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_NE(sLog.find("scene camera TargetCamera: switched on at (200, 200, 60), watching Town_Flak\n"), std::string::npos)
        << sLog;
    EXPECT_NEAR((pCamera->GetPlacement() - vPlace).Length(), 0.0f, 1e-2f);
    for (int i = 0; i < 3; ++i)
        cameras.Update(0.1f);
    EXPECT_NEAR((pCamera->GetGlobalPosition() - vPlace).Length(), 0.0f, 1e-2f);
    EXPECT_NEAR(pCamera->GetGlobalOrientationMatrix().GetColumn(0).Dot(CameraGeometry::Normalise(vFlak - vPlace)), 1.0f, 1e-4f);
    EXPECT_EQ(cameras.DescribeShown(), "TargetCamera");
}

namespace
{
// The kill camera started by a hit of the player's gun, with the input adapter made before the
// mission so that the mission takes the players' signals as the program has them.
class CSampleMissionKillSkipTest : public CSampleMissionKillEffectTest
{
protected:
    void SetUp() override
    {
        CSampleMissionKillEffectTest::SetUp();
        if (!IsSetUp())
            return;
        m_pInput = CInputAdapter::GetInstance();
        ASSERT_NE(m_pInput, nullptr);
    }
    void TearDown() override
    {
        EndMission();
        if (m_pInput)
            CInputAdapter::DestroyInstance();
        CSampleMissionKillEffectTest::TearDown();
    }
    // The mission in play, its first player's kill camera running on the enemy bomber.
    CKillEffect* StartInPlay(CVorennaMission& mission)
    {
        for (int i = 0; i < 200 && mission.GetMissionState() != CVorennaSceneBaseStateProcessing::STATE_PLAY; ++i)
            mission.OnNextFrame(STEP);
        EXPECT_EQ(mission.GetMissionState(), CVorennaSceneBaseStateProcessing::STATE_PLAY);
        CPlayer* pPlayer = mission.GetPlayer(0);
        CBasePlane* pVictim = mission.GetPlane("Enemy_2");
        if (!pPlayer || !pVictim || !MissionTest::StartKillCameraByHit(mission, *pPlayer, *pVictim))
            return nullptr;
        return pPlayer->GetKillEffect();
    }
    // A press (or release) of the first player's skip button, as the input adapter delivers it.
    void Skip(int32_t iState)
    {
        const int32_t iSkip = CVorennaSceneBaseStateProcessing::SIGNAL_SKIP;
        m_pInput->GetPlayer(0).m_aMenuSignals[iSkip].Call(CInputAdapter::SSignalEvent{iSkip, iState, 0});
    }

    CInputAdapter* m_pInput = nullptr;
};
} // namespace

// The skip button ends a kill camera that is playing: the victim goes down, the time, the HUD
// and the player's plane are given back, and the press opens no menu.
TEST_F(CSampleMissionKillSkipTest, TheSkipButtonEndsARunningKillCameraAndOpensNoMenu)
{
    CVorennaMission& mission = Begin();
    CKillEffect* pEffect = StartInPlay(mission);
    ASSERT_NE(pEffect, nullptr) << "the hit starts the kill camera";
    CBasePlane* pVictim = pEffect->GetVictim();
    mission.OnNextFrame(STEP);
    ASSERT_TRUE(pEffect->IsRunning());
    ASSERT_LT(GetOrvexEngine()->GetTimeScale(), 1.0f) << "slowed down";
    CPlayerHudManager* pHud = mission.GetPlayer(0)->GetHudManager();
    EXPECT_FALSE(pHud->IsHudVisible()) << "the effect's first step fades the HUD out";

    CGameMenuFlash* pMenu = mission.GetGameMenu();
    ASSERT_NE(pMenu, nullptr);
    pMenu->TakeQueuedSignal();
    Skip(CInputAdapter::SIGNAL_PRESSED);
    EXPECT_EQ(pMenu->TakeQueuedSignal(), -1) << "the kill camera took the press";
    Skip(CInputAdapter::SIGNAL_RELEASED);
    EXPECT_FALSE(pEffect->IsRunning());
    EXPECT_TRUE(pVictim->IsDestroyed() || pVictim->GetPlaneState().m_iState == EPS_FALLING);
    EXPECT_EQ(GetOrvexEngine()->GetTimeScale(), 1.0f);
    EXPECT_TRUE(pHud->IsHudVisible());
    EXPECT_EQ(mission.GetPlayer(0)->GetPlane()->GetControllerManager()->GetControlOwner(), 1) << "the player flies again";
    mission.OnNextFrame(STEP);
    EXPECT_EQ(mission.GetMissionState(), CVorennaSceneBaseStateProcessing::STATE_PLAY) << "no menu for the press";
    // With no kill camera playing the press goes on to the in-game menu.
    pMenu->TakeQueuedSignal();
    Skip(CInputAdapter::SIGNAL_PRESSED);
    EXPECT_EQ(pMenu->TakeQueuedSignal(), CVorennaSceneBaseStateProcessing::SIGNAL_SKIP);
}

// A mission that ends while its kill camera is part-way through slowing the game down leaves
// the game at its own pace.
TEST_F(CSampleMissionKillSkipTest, AMissionEndedDuringAKillCamerasSlowDownLeavesTheGameAtFullSpeed)
{
    CVorennaMission& mission = Begin();
    CKillEffect* pEffect = StartInPlay(mission);
    ASSERT_NE(pEffect, nullptr);
    mission.OnNextFrame(STEP);
    ASSERT_TRUE(pEffect->IsRunning());
    ASSERT_EQ(pEffect->GetTimeScale(), 1.0f) << "its first time step is still on its way";
    ASSERT_LT(GetOrvexEngine()->GetTimeScale(), 1.0f);

    EndMission();
    EXPECT_EQ(GetOrvexEngine()->GetTimeScale(), 1.0f);
}

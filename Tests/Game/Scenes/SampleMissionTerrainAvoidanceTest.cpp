// The player's plane of the sample mission over the sample terrain: the terrain avoidance looks
// ahead along a dive, takes the controls once no escape is left and hands them back; the rumble
// of the player follows the plane's boost and destruction and the profile's vibration option.
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Controllers/PlaneEngines/PlaneEngine.h"
#include "Game/Controllers/TerrainAvoidance/TerrainAvoidance.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Planes/VirtualPlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/BaseScene/Player/AceModeHelper.h"
#include "Game/Scenes/BaseScene/Player/RumbleManager.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/Cameras/KillEffect.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/Objects/PhysicalPartInfo.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class CSampleMissionTerrainAvoidanceTest : public MissionTest::CSampleMissionFixture
{
protected:
    CSampleMissionTerrainAvoidanceTest() : CSampleMissionFixture(true) {}
    void Play(float fSeconds)
    {
        for (float fTime = 0.0f; fTime < fSeconds; fTime += FRAME_TIME)
        {
            Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
            vPhysXModule::GetInstance()->OnRunPhysics(FRAME_TIME);
            m_pMission->OnNextFrame(FRAME_TIME);
        }
    }
    // Player 0's plane, flying after half a second of the mission.
    CBasePlane& FlyingPlayerPlane()
    {
        CVorennaMission& mission = Begin();
        Play(0.5f);
        CPlayer* pPlayer = mission.GetScenePlayer(0);
        EXPECT_NE(pPlayer, nullptr);
        CBasePlane* pPlane = pPlayer ? pPlayer->GetPlane() : nullptr;
        EXPECT_NE(pPlane, nullptr);
        return *pPlane;
    }
    // The plane at the height above the sample terrain below (x, y), its nose along the
    // direction (no roll); its virtual plane with it.
    static void Place(CBasePlane& plane, float x, float y, float fHeight, const OrvexVector3f& vDirection)
    {
        float fAbove = 0.0f;
        const OrvexVector3f vHigh(x, y, 5000.0f);
        ASSERT_TRUE(GetHeightAboveTerrain(vHigh, fAbove));
        const float fGround = vHigh.z - fAbove;
        const OrvexVector3f f = vDirection * (1.0f / vDirection.Length());
        OrvexVector3f l = OrvexVector3f(0.0f, 0.0f, 1.0f).Cross(f);
        l = l * (1.0f / l.Length());
        plane.SetGlobalPosition(OrvexVector3f(x, y, fGround + fHeight));
        plane.SetGlobalOrientation(OrvexMatrix3x3::FromColumns(f, l, f.Cross(l)));
        plane.GetVirtualPlane()->ResetToPlane();
    }
    static constexpr float FRAME_TIME = 0.05f; // s
};

const OrvexVector3f DIVE(1.0f, 0.0f, -1.2f);
const OrvexVector3f CLIMB(1.0f, 0.0f, 1.0f);

TEST_F(CSampleMissionTerrainAvoidanceTest, APlaneDivingAtTheTerrainIsHandedToTheAvoidanceAndBack)
{
    CBasePlane& plane = FlyingPlayerPlane();
    CTerrainAvoidance* pAvoidance = plane.GetControllerManager()->GetTerrainAvoidance();
    ASSERT_NE(pAvoidance, nullptr) << "made with the player's steering mode";
    ASSERT_NE(plane.GetVirtualPlane(), nullptr);
    ASSERT_GT(plane.CBasePlane::CControlExtension::GetSpeed(), 20.0f);
    plane.SetLandingGearPosition(0.0f);
    EXPECT_FALSE(pAvoidance->HasActedRecently()) << "the easy assists may press ace mode";
    // High above the ground nothing lies ahead.
    Place(plane, 0.0f, 0.0f, 2000.0f, DIVE);
    EXPECT_FALSE(pAvoidance->IsTerrainAhead());
    pAvoidance->Update(FRAME_TIME, false);
    EXPECT_FALSE(pAvoidance->IsActive());
    // Down the dive: first the ground shows ahead with an escape still free (the player keeps
    // the controls), nearer every escape is blocked and the avoidance flies the one found last.
    bool bFreeEscapeSeen = false;
    float fHeight = 900.0f;
    for (; fHeight > 5.0f && !pAvoidance->IsActive(); fHeight -= 5.0f)
    {
        Place(plane, 0.0f, 0.0f, fHeight, DIVE);
        plane.SetSteering(OrvexVector2f(0.0f, 0.0f), 0.0f);
        plane.SetThrottleDirect(1.0f);
        pAvoidance->Update(FRAME_TIME, false);
        if (!pAvoidance->IsActive() && pAvoidance->IsTerrainAhead())
        {
            EXPECT_EQ(plane.GetThrottle(), 1.0f) << "the player keeps the controls at " << fHeight;
            bFreeEscapeSeen = true;
        }
    }
    ASSERT_TRUE(pAvoidance->IsActive()) << "engaged before the ground";
    EXPECT_TRUE(bFreeEscapeSeen) << "an escape was free before every one was blocked";
    EXPECT_EQ(pAvoidance->GetEngagements(), 1);
    const bool bPitch = pAvoidance->GetPitchChoice() != CTerrainAvoidance::NO_ESCAPE;
    EXPECT_TRUE(bPitch || pAvoidance->GetTurnChoice() != CTerrainAvoidance::NO_ESCAPE) << "an escape was remembered";
    EXPECT_FLOAT_EQ(plane.GetThrottle(), -1.0f) << "power at minimum";
    EXPECT_NEAR(std::fabs(pAvoidance->GetPitchCommand()) + std::fabs(pAvoidance->GetSideCommand()),
                (bPitch ? 1.0f : 0.0f) + (pAvoidance->GetTurnChoice() != CTerrainAvoidance::NO_ESCAPE ? 1.0f : 0.0f), 1e-6f);
    // The ace-mode button has no effect while it flies.
    plane.SetButton(CB_ACE_MODE, true);
    pAvoidance->Update(FRAME_TIME, false);
    EXPECT_TRUE(pAvoidance->IsActive());
    EXPECT_FALSE(plane.GetButton(CB_ACE_MODE));
    EXPECT_EQ(pAvoidance->GetEngagements(), 1) << "an active avoidance is not engaged again";
    EXPECT_TRUE(pAvoidance->HasActedRecently());

    // Climbing away nothing is ahead: the controls go back, the ace button only after a second.
    Place(plane, 0.0f, 0.0f, 400.0f, CLIMB);
    plane.SetThrottleDirect(0.5f);
    pAvoidance->Update(FRAME_TIME, false);
    EXPECT_FALSE(pAvoidance->IsActive());
    EXPECT_FLOAT_EQ(plane.GetThrottle(), 0.5f) << "the player's power again";
    // 0.05 s after so far; to 0.95 s the button stays released, from 1.1 s it holds.
    for (int i = 2; i <= 19; ++i)
    {
        plane.SetButton(CB_ACE_MODE, true);
        pAvoidance->Update(FRAME_TIME, false);
        EXPECT_FALSE(plane.GetButton(CB_ACE_MODE)) << FRAME_TIME * static_cast<float>(i) << " s after";
    }
    for (int i = 0; i < 3; ++i)
        pAvoidance->Update(FRAME_TIME, false);
    plane.SetButton(CB_ACE_MODE, true);
    pAvoidance->Update(FRAME_TIME, false);
    EXPECT_TRUE(plane.GetButton(CB_ACE_MODE)) << "ace mode again past the second";
    EXPECT_FALSE(pAvoidance->HasActedRecently());
    // Climbing away either turn is free, and the last one found free is remembered.
    EXPECT_TRUE(pAvoidance->TryEscape(CTerrainAvoidance::ESCAPE_TURN_B));
    EXPECT_EQ(pAvoidance->GetTurnChoice(), CTerrainAvoidance::ESCAPE_TURN_B);
    EXPECT_TRUE(pAvoidance->TryEscape(CTerrainAvoidance::ESCAPE_TURN_A));
    EXPECT_EQ(pAvoidance->GetTurnChoice(), CTerrainAvoidance::ESCAPE_TURN_A);
}

TEST_F(CSampleMissionTerrainAvoidanceTest, WithTheGearDownTheAssistNeverActsUnlessForced)
{
    CBasePlane& plane = FlyingPlayerPlane();
    CTerrainAvoidance* pAvoidance = plane.GetControllerManager()->GetTerrainAvoidance();
    ASSERT_NE(pAvoidance, nullptr);
    plane.SetLandingGearPosition(0.01f);
    for (float fHeight = 600.0f; fHeight > 5.0f; fHeight -= 5.0f)
    {
        Place(plane, 0.0f, 0.0f, fHeight, DIVE);
        plane.SetThrottleDirect(1.0f);
        plane.SetButton(CB_ACE_MODE, true);
        pAvoidance->Update(FRAME_TIME, false);
        ASSERT_FALSE(pAvoidance->IsActive()) << fHeight;
        EXPECT_EQ(plane.GetThrottle(), 1.0f);
        EXPECT_TRUE(plane.GetButton(CB_ACE_MODE));
    }
    EXPECT_EQ(pAvoidance->GetEngagements(), 0);
    // Forced (the ace-mode button held) it looks ahead with the gear down too.
    for (float fHeight = 600.0f; fHeight > 5.0f && !pAvoidance->IsActive(); fHeight -= 5.0f)
    {
        Place(plane, 0.0f, 0.0f, fHeight, DIVE);
        pAvoidance->Update(FRAME_TIME, true);
    }
    EXPECT_TRUE(pAvoidance->IsActive());
}

TEST_F(CSampleMissionTerrainAvoidanceTest, TheRumbleFollowsThePlanesBoostAndDestructionAndTheVibrationOption)
{
    CBasePlane& plane = FlyingPlayerPlane();
    SProfile* pProfile = CGlobalData::GetInstance()->GetProfileData()->GetProfile(0);
    ASSERT_NE(pProfile, nullptr);
    // A manager made while the option is off starts silent.
    pProfile->SetVibration(false);
    {
        CRumbleManager quiet(nullptr, 0);
        quiet.AddRumble(0.5f, 1.0f, 0);
        quiet.Update(0.1f);
        EXPECT_EQ(quiet.GetLastTotal(), 0.0f);
    }
    pProfile->SetVibration(true);
    CRumbleManager rumble(nullptr, 0);
    rumble.SetPlane(&plane);

    // The plane's destruction adds its envelope while the plane is the manager's, not after.
    plane.GetDestroyedEvent().Fire(&plane);
    EXPECT_EQ(rumble.GetEnvelopesAdded(), 1);
    rumble.Clear();

    // The boost's beat: base, then the beat; a plane given anew starts its boost at the base.
    IPlaneEngine* pEngine = plane.GetEngine();
    ASSERT_NE(pEngine, nullptr);
    pEngine->SetBoost(true);
    ASSERT_TRUE(pEngine->IsBoosting());
    rumble.Update(0.01f);
    const float fBase = rumble.GetLastTotal();
    EXPECT_GT(fBase, 0.0f);
    for (int i = 0; i < 40 && rumble.GetLastTotal() <= fBase; ++i)
        rumble.Update(0.01f);
    ASSERT_GT(rumble.GetLastTotal(), fBase) << "the beat";
    rumble.SetPlane(nullptr);
    plane.GetDestroyedEvent().Fire(&plane);
    EXPECT_EQ(rumble.GetEnvelopesAdded(), 1) << "a plane let go is not listened to";
    rumble.Update(0.01f);
    rumble.SetPlane(&plane);
    rumble.Update(0.01f);
    EXPECT_FLOAT_EQ(rumble.GetLastTotal(), fBase) << "the beat starts again";

    // The profile's option reaches the manager through its event.
    rumble.AddRumble(0.5f, 5.0f, 0);
    pProfile->SetVibration(false);
    EXPECT_TRUE(rumble.GetRumbles().empty());
    rumble.Update(0.01f);
    EXPECT_FLOAT_EQ(rumble.GetLastTotal(), fBase) << "nothing sent while off";
    pProfile->SetVibration(true);
    rumble.AddRumble(0.5f, 5.0f, 0);
    rumble.Update(0.01f);
    EXPECT_GT(rumble.GetLastTotal(), 0.5f);
}

// The enemy bomber 100 above the player's plane, almost destroyed and flagged for the kill
// camera, and the kill-camera frequency of the first profile at 3 for the test's time.
class CKillCameraSetUp
{
public:
    CKillCameraSetUp(CVorennaMission& mission, CBasePlane& killer)
        : m_pProfile(CGlobalData::GetInstance()->GetProfileData()->GetProfile(0)),
          m_iSavedFrequency(m_pProfile->m_iKillCameraFrequency), m_pPlayer(mission.GetScenePlayer(0)),
          m_pEffect(m_pPlayer ? m_pPlayer->GetKillEffect() : nullptr), m_pVictim(mission.GetPlane("Enemy_2"))
    {
        m_pProfile->m_iKillCameraFrequency = 3;
        if (!m_pVictim)
            return;
        m_pVictim->GetDesc().m_bKillCamEnforced = true;
        for (CPhysicalPartInfo& part : m_pVictim->GetPhysicalState())
            part.SetHitPointsRatio(0.09f); // below a tenth: nearly dead
        PlaceVictim(killer);
    }
    ~CKillCameraSetUp() { m_pProfile->m_iKillCameraFrequency = m_iSavedFrequency; }
    CKillCameraSetUp(const CKillCameraSetUp&) = delete;
    CKillCameraSetUp& operator=(const CKillCameraSetUp&) = delete;
    void PlaceVictim(CBasePlane& killer)
    {
        m_pVictim->SetGlobalPosition(killer.GetGlobalPosition() + OrvexVector3f(0.0f, 0.0f, 100.0f));
        // A victim an earlier effect brought down flies again.
        m_pVictim->SetDestroyed(false);
        m_pVictim->SetPlaneState(EPS_FLYING);
    }
    // The killer's gun hits the victim with a bullet of the type.
    void Hit(CBasePlane& killer, int iBulletType)
    {
        GameObjectsTest::CFakeBullet bullet(killer.GetWeapon(EWT_MACHINEGUN), iBulletType, 0.0f, 0.0f);
        const CInteractiveObject::SIOHitInfo hit = {m_pVictim, &bullet};
        killer.GetHitSomethingEvent().Call(&hit);
    }
    // The player's kill effect and a victim to show it on.
    bool IsReady() const { return m_pEffect && m_pVictim; }

    SProfile* m_pProfile;
    int32_t m_iSavedFrequency;
    CPlayer* m_pPlayer;
    CKillEffect* m_pEffect;
    CBasePlane* m_pVictim;
};

TEST_F(CSampleMissionTerrainAvoidanceTest, TheKillCameraStartsForAMachineGunHitInALocalGameInPlayWithTheWayAheadClear)
{
    struct SCase
    {
        const char* m_szName;
        bool m_bPaused;
        bool m_bNetworked;
        int m_iBulletType;
        float m_fHeight; // m above the terrain
        bool m_bStarts;
        OrvexVector3f m_vNose = DIVE;
    };
    const SCase aCases[] = {
        {"machine gun, clear ahead", false, false, 0, 2000.0f, true},
        {"player suspended", true, false, 0, 2000.0f, false},
        {"network game", false, true, 0, 2000.0f, false},
        {"cannon", false, false, 1, 2000.0f, false},
        {"ground ahead", false, false, 0, 40.0f, false},
        // The look-ahead drops 50 m over its 4 s: level flight low over the ground is not clear.
        {"ground below the way ahead", false, false, 0, 40.0f, false, OrvexVector3f(1.0f, 0.0f, 0.0f)},
    };
    CBasePlane& plane = FlyingPlayerPlane();
    ASSERT_GT(plane.GetPlaneSpeed(), 20.0f);
    ASSERT_NE(plane.GetWeapon(EWT_MACHINEGUN), nullptr);
    CKillCameraSetUp setUp(*m_pMission, plane);
    ASSERT_TRUE(setUp.IsReady());
    CPlayer* pPlayer = setUp.m_pPlayer;
    CKillEffect* pEffect = setUp.m_pEffect;
    CGlobalData& data = *CGlobalData::GetInstance();
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        Place(plane, 0.0f, 0.0f, c.m_fHeight, c.m_vNose);
        setUp.PlaceVictim(plane);
        pPlayer->SetPaused(c.m_bPaused);
        data.m_bNetworked = c.m_bNetworked;
        setUp.Hit(plane, c.m_iBulletType);
        data.m_bNetworked = false;
        pPlayer->SetPaused(false);
        EXPECT_EQ(pEffect->IsRunning(), c.m_bStarts);
        pEffect->Stop();
    }
}

// An ace-mode attack whose hit starts the kill camera leaves ace mode first.
TEST_F(CSampleMissionTerrainAvoidanceTest, AnAceModeAttackThatStartsTheKillCameraLeavesAceMode)
{
    CBasePlane& plane = FlyingPlayerPlane();
    CKillCameraSetUp setUp(*m_pMission, plane);
    ASSERT_TRUE(setUp.IsReady());
    Place(plane, 0.0f, 0.0f, 2000.0f, DIVE);
    setUp.PlaceVictim(plane);
    setUp.m_pVictim->GetDesc().m_uFlags |= SInteractiveObjectDesc::FLAG_TARGETABLE;
    CAceModeHelper* pAce = setUp.m_pPlayer->GetAceModeHelper();
    pAce->SetTarget(setUp.m_pVictim);
    pAce->SetAceMode(true);
    ASSERT_TRUE(pAce->IsActive());
    setUp.Hit(plane, 0);
    EXPECT_TRUE(setUp.m_pEffect->IsRunning());
    EXPECT_FALSE(pAce->IsActive());
    setUp.m_pEffect->Stop();
}

// A kill during the kill effect is judged as the player's plane flew when the effect began.
TEST_F(CSampleMissionTerrainAvoidanceTest, AKillDuringTheKillCameraIsInvertedAsThePlaneFlewWhenItStarted)
{
    CBasePlane& plane = FlyingPlayerPlane();
    CKillCameraSetUp setUp(*m_pMission, plane);
    ASSERT_TRUE(setUp.IsReady());
    CKillEffect* pEffect = setUp.m_pEffect;
    CStatistics* pStatistics = setUp.m_pPlayer->GetStatistics();
    ASSERT_NE(pStatistics, nullptr);
    const OrvexVector3f f(1.0f, 0.0f, 0.0f);
    const OrvexVector3f l(0.0f, 1.0f, 0.0f);
    const OrvexMatrix3x3 upright = OrvexMatrix3x3::FromColumns(f, l, f.Cross(l));
    const OrvexMatrix3x3 inverted = OrvexMatrix3x3::FromColumns(f, l * -1.0f, f.Cross(l) * -1.0f);
    for (const bool bStartInverted : {false, true})
    {
        SCOPED_TRACE(bStartInverted ? "started inverted, killed upright" : "started upright, killed inverted");
        Place(plane, 0.0f, 0.0f, 2000.0f, f);
        plane.SetGlobalOrientation(bStartInverted ? inverted : upright);
        setUp.PlaceVictim(plane);
        setUp.Hit(plane, 0);
        ASSERT_TRUE(pEffect->IsRunning());
        plane.SetGlobalOrientation(bStartInverted ? upright : inverted);
        const int32_t iInverted = pStatistics->m_Current.m_iInvertedKills;
        const CInteractiveObject::SIOHitInfo kill = {setUp.m_pVictim, nullptr};
        plane.GetKilledSomethingEvent().Fire(&kill);
        EXPECT_EQ(pStatistics->m_Current.m_iInvertedKills, iInverted + (bStartInverted ? 1 : 0));
        pEffect->Stop();
    }
}
} // namespace

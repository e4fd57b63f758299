// The in-cloud particles of a player's view: off until a script switches them on (and only
// while the physics data enables them), shown only while the player's plane flies and the view
// is one of the plane's outside cameras, kept ahead of the camera by its speed, and left as
// they are for a frame without time. The player makes the indicator from the physics data and
// updates it each frame.
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/BaseScene/Player/CloudParticleIndicator.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The objects of a mission with one player.
class CCloudIndicatorObjects : public IObjectAccess
{
public:
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    CPlayer* GetPlayer(int32_t iPlayer) override { return iPlayer == 0 ? m_pPlayer : nullptr; }
    CPlayer* m_pPlayer = nullptr;
};

class CCloudParticleIndicatorTest : public ::testing::Test
{
protected:
    CCloudParticleIndicatorTest() : m_Saved(Clouds()) {}
    ~CCloudParticleIndicatorTest() override
    {
        Clouds() = m_Saved;
        CVNLuaInterface::DestroyInstance();
    }
    static CPhysicsData::SCloudParticles& Clouds() { return CGlobalData::GetInstance()->m_physicsData.m_CloudParticles; }
    // The indicator switched on, 0.5 x speed + 10 ahead.
    void SwitchOn()
    {
        Clouds().m_bEnable = true;
        ASSERT_TRUE(m_Indicator.SetActive(true));
        m_Indicator.SetDistanceFactors(0.5f, 10.0f);
    }
    // A flying plane seen from its outside camera at the position, looking along the direction.
    static SCloudIndicatorView Outside(const OrvexVector3f& vCamera, const OrvexVector3f& vDirection)
    {
        SCloudIndicatorView view;
        view.m_bFlying = view.m_bPlaneCamera = true;
        view.m_vCameraPosition = vCamera;
        view.m_vCameraDirection = vDirection;
        return view;
    }
    void ExpectEmitterAt(float fX, float fY, float fZ, const char* szWhat) const
    {
        const OrvexVector3f& v = m_Indicator.GetEmitter()->GetGlobalPosition();
        EXPECT_NEAR(v.x, fX, 1e-3f) << szWhat;
        EXPECT_NEAR(v.y, fY, 1e-3f) << szWhat;
        EXPECT_NEAR(v.z, fZ, 1e-3f) << szWhat;
    }

    CPhysicsData::SCloudParticles m_Saved;
    CCloudIndicatorObjects m_Objects;
    CCloudParticleIndicator m_Indicator{&m_Objects, 1, 0, "Clouds"};
};
} // namespace

TEST_F(CCloudParticleIndicatorTest, OffUntilAScriptSwitchesItOnWhileThePhysicsDataAllowsIt)
{
    EXPECT_FALSE(m_Indicator.IsActive());
    EXPECT_TRUE(m_Indicator.GetEmitter()->IsPaused());
    EXPECT_EQ(std::string(m_Indicator.GetEmitter()->GetType().GetBuffer()), "Clouds");
    Clouds().m_bEnable = false;
    EXPECT_FALSE(m_Indicator.SetActive(true)) << "the cloud particles are disabled";
    EXPECT_FALSE(m_Indicator.IsActive());
    Clouds().m_bEnable = true;
    EXPECT_TRUE(m_Indicator.SetActive(true));
    EXPECT_TRUE(m_Indicator.IsActive());
    EXPECT_FALSE(m_Indicator.SetActive(false));
    EXPECT_FALSE(m_Indicator.IsActive());
}

TEST_F(CCloudParticleIndicatorTest, TheParticlesShowOnlyForTheFlyingPlanesOutsideCameraWhileOn)
{
    SwitchOn();
    struct SCase
    {
        bool m_bActive;
        bool m_bFlying;
        bool m_bPlaneCamera;
        const char* m_szWhat;
    };
    const SCase cases[] = {
        {false, true, true, "switched off"},
        {true, false, true, "the plane does not fly"},
        {true, true, false, "another camera"},
    };
    for (const SCase& c : cases)
    {
        m_Indicator.SetActive(true);
        SCloudIndicatorView view = Outside(OrvexVector3f(0, 0, 500), OrvexVector3f(1, 0, 0));
        m_Indicator.Update(0.1f, view);
        EXPECT_FALSE(m_Indicator.GetEmitter()->IsPaused()) << "shown first: " << c.m_szWhat;
        m_Indicator.SetActive(c.m_bActive);
        view.m_bFlying = c.m_bFlying;
        view.m_bPlaneCamera = c.m_bPlaneCamera;
        m_Indicator.Update(0.1f, view);
        EXPECT_TRUE(m_Indicator.GetEmitter()->IsPaused()) << c.m_szWhat;
    }
}

TEST_F(CCloudParticleIndicatorTest, TheEmitterRunsAheadOfTheCameraByItsSpeedFacingItsWay)
{
    SwitchOn();
    // Started: no speed yet, the constant ahead; turned to look along y with z up.
    m_Indicator.Update(0.5f, Outside(OrvexVector3f(100, 0, 500), OrvexVector3f(0, 2, 0)));
    ASSERT_FALSE(m_Indicator.GetEmitter()->IsPaused());
    ExpectEmitterAt(100, 10, 500, "the constant ahead at the start");
    const OrvexVector3f vDirection = m_Indicator.GetEmitter()->GetDirection();
    const OrvexVector3f vUp = m_Indicator.GetEmitter()->GetUpDirection();
    EXPECT_NEAR(vDirection.y, 1.0f, 1e-5f);
    EXPECT_NEAR(vUp.z, 1.0f, 1e-5f);
    // 100 in half a second: 200 a second, 0.5 x 200 + 10 ahead.
    m_Indicator.Update(0.5f, Outside(OrvexVector3f(100, 100, 500), OrvexVector3f(0, 1, 0)));
    ExpectEmitterAt(100, 210, 500, "speed 200");
    // 50 more in the next quarter second, from where the camera was last: again 200 a second.
    m_Indicator.Update(0.25f, Outside(OrvexVector3f(100, 150, 500), OrvexVector3f(0, 1, 0)));
    ExpectEmitterAt(100, 260, 500, "speed 200 again");
    // A frame without time changes nothing, whatever the view.
    SCloudIndicatorView gone = Outside(OrvexVector3f(0, 0, 0), OrvexVector3f(1, 0, 0));
    gone.m_bFlying = false;
    m_Indicator.Update(0.0f, gone);
    EXPECT_FALSE(m_Indicator.GetEmitter()->IsPaused());
    ExpectEmitterAt(100, 260, 500, "dt 0");
    // Stopped and shown again elsewhere: the jump is no speed.
    m_Indicator.Update(0.5f, gone);
    ASSERT_TRUE(m_Indicator.GetEmitter()->IsPaused());
    m_Indicator.Update(0.5f, Outside(OrvexVector3f(5000, 0, 800), OrvexVector3f(-1, 0, 0)));
    ExpectEmitterAt(4990, 0, 800, "restarted where the camera is");
    // Looking straight down keeps the emitter turned as it was but still ahead.
    m_Indicator.Update(1.0f, Outside(OrvexVector3f(5000, 0, 800), OrvexVector3f(0, 0, -3)));
    ExpectEmitterAt(5000, 0, 790, "straight down");
    EXPECT_NEAR(m_Indicator.GetEmitter()->GetDirection().x, -1.0f, 1e-5f);
}

// The player makes its indicator from the physics data, says so in the run log, and updates it
// each frame from its own view: its plane flying, no outside camera of the plane yet.
TEST_F(CCloudParticleIndicatorTest, ThePlayerMakesItFromThePhysicsDataAndUpdatesItEachFrame)
{
    Clouds().m_bEnable = true;
    Clouds().m_sParticleEmmitter.copyFromChars("Clouds");
    Clouds().m_fDistanceMultiplier = 3.0f;
    Clouds().m_fConstDistanceModifier = 40.0f;
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    CPlayer player(&m_Objects, 0, 1, true);
    CCloudParticleIndicator* pIndicator = player.GetCloudIndicator();
    pIndicator->SetActive(true);
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_NE(sLog.find("cloud indicator of player 0: emitter Clouds, off until a script switches it on"),
              std::string::npos)
        << sLog;
    EXPECT_NE(sLog.find("cloud indicator of player 0: switched on by the script"), std::string::npos) << sLog;
    EXPECT_EQ(std::string(pIndicator->GetEmitter()->GetType().GetBuffer()), "Clouds");
    EXPECT_EQ(pIndicator->GetViewportIndex(), 1);
    EXPECT_FLOAT_EQ(pIndicator->GetDistanceMultiplier(), 3.0f);
    EXPECT_FLOAT_EQ(pIndicator->GetConstDistanceModifier(), 40.0f);

    m_Objects.m_pPlayer = &player;
    CBasePlane plane(0);
    player.SetPlane(&plane);
    EXPECT_FALSE(pIndicator->GetView().m_bFlying);
    plane.SetPlaneState(EPS_FLYING);
    EXPECT_TRUE(pIndicator->GetView().m_bFlying);
    EXPECT_FALSE(pIndicator->GetView().m_bPlaneCamera);
    // Shown from an outside camera, then the player's frame: no camera of the plane is current.
    pIndicator->Update(0.1f, Outside(OrvexVector3f(0, 0, 100), OrvexVector3f(1, 0, 0)));
    ASSERT_FALSE(pIndicator->GetEmitter()->IsPaused());
    player.SetActive(true); // as the scene makes a player with a viewport
    player.Update(0.1f);
    EXPECT_TRUE(pIndicator->GetEmitter()->IsPaused());
    player.SetPlane(nullptr);
}

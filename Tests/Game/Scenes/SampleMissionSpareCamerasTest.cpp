// The cameras nothing in the game makes, shown on the sample mission's first screen in whole
// engine frames: the flying camera behind the player's plane, the bullet camera on a bomb the
// mission's bullet factory released over the airfield until the factory retires it, and the
// cinematic camera drifting along a path over the airfield. Each frame the first render context
// looks through the camera shown, which is never inside the plane's box, never below the terrain
// and never holds a non-finite value.
#include "Game/Cameras/BulletCamera.h"
#include "Game/Cameras/CinematicCamera.h"
#include "Game/Cameras/PlaneFlyingCamera.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Weapons/BulletFabric.h"
#include "Game/Objects/Weapons/HeavyWeapon.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "OrvexEngine/Implementation/Engine/VisionApplication.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Game/Objects/Weapons/HeavyWeaponsTestSupport.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// The sample mission in the headless window, with the world's collision tracers.
class CSampleMissionSpareCamerasTest : public MissionTest::CSampleWindowFixture
{
protected:
    void SetUp() override
    {
        MissionTest::CSampleWindowFixture::SetUp();
        if (!IsSetUp())
            return;
        CCollisionTracers::Create();
        m_bTestTracers = true;
    }
    // One frame with the camera shown on player 0's screen: the mission, then the camera, then
    // the engine's frame. Whether the first render context looked through the camera, which
    // stands outside the plane's box, above the terrain and finite.
    ::testing::AssertionResult ShowFrame(CCamera& camera, const std::function<void()>& step,
                                         const CBasePlane* pPlane = nullptr)
    {
        SScreenViewport* pScreen = GetOrvexEngine()->GetRenderManager()->GetScreenViewport(1);
        if (!pScreen)
            return ::testing::AssertionFailure() << "no screen";
        GetOrvexEngine()->GetSceneManager()->Update(FRAME_TIME);
        step();
        pScreen->m_pCamera = &camera;
        VisionTestAccess::ClearFrameRecord();
        m_Frames.Run();
        const VisFrameRecord_t frame = VisionTestAccess::GetLastFrame();
        pScreen->m_pCamera = nullptr;
        if (frame.m_Contexts.empty())
            return ::testing::AssertionFailure() << "no context drawn";
        const VisVector_cl& e = frame.m_Contexts[0].m_Camera.m_vPosition;
        const OrvexVector3f vEye(e.x, e.y, e.z);
        if (!std::isfinite(vEye.x) || !std::isfinite(vEye.y) || !std::isfinite(vEye.z))
            return ::testing::AssertionFailure() << "non-finite eye";
        if ((vEye - camera.GetGlobalPosition()).Length() > 1e-2f)
            return ::testing::AssertionFailure() << "the context looks from elsewhere";
        float fHeight = 0.0f;
        if (GetHeightAboveTerrain(vEye, fHeight) && fHeight < 0.99f)
            return ::testing::AssertionFailure() << "below the terrain by " << -fHeight;
        if (pPlane)
        {
            // The plane's box: 6 each way along the nose and the wings, 2 up and down.
            const OrvexVector3f d = vEye - pPlane->GetGlobalPosition();
            if (std::fabs(d.Dot(pPlane->GetGlobalDirection())) < 6.0f &&
                std::fabs(d.Dot(pPlane->GetGlobalSideDirection())) < 6.0f &&
                std::fabs(d.Dot(pPlane->GetGlobalUpDirection())) < 2.0f)
                return ::testing::AssertionFailure() << "inside the plane's box";
        }
        return ::testing::AssertionSuccess();
    }

public:
    // The factory's part of a rack's shot.
    void OnFired(IWeapon* pWeapon) { m_pFabric->Fire(pWeapon); }

protected:
    CBulletFabric* m_pFabric = nullptr;
};
} // namespace

TEST_F(CSampleMissionSpareCamerasTest, ThePlaneBulletAndCinematicPathThroughTheSpareCameras)
{
    CVorennaMission* pMission = StartMission();
    ASSERT_NE(pMission, nullptr);
    CBasePlane* pPlane = pMission->GetPlayer(0)->GetPlane();
    ASSERT_NE(pPlane, nullptr);

    // The flying camera behind the player's plane.
    {
        CPlaneFlyingCamera camera;
        camera.SetPlayerIndex(0);
        camera.SetPlane(pPlane);
        camera.Activate();
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(ShowFrame(camera, [&] { camera.Update(FRAME_TIME); }, pPlane)) << "frame " << i;
        const OrvexVector3f d = pPlane->GetGlobalPosition() - camera.GetGlobalPosition();
        EXPECT_GT(d.Dot(pPlane->GetGlobalDirection()), 0.0f) << "behind the plane";
        EXPECT_GE(d.Length(), camera.GetNearDistance() * 0.5f);
        camera.SetPlane(nullptr);
    }

    // A bomb released by a rack 300 over the airfield through the mission's factory, followed by
    // the bullet camera until the factory retires it.
    m_pFabric = pMission->GetBulletFabric();
    ASSERT_NE(m_pFabric, nullptr);
    WeaponsTest::CTestCarrier carrier;
    carrier.Place(OrvexVector3f(-1200.0f, 800.0f, 300.0f));
    carrier.m_fPresentSpeed = 60.0f;
    CBombWeapon rack(&carrier);
    rack.AddMountPoint(OrvexVector3f(), 0);
    rack.Update(0.1f);
    const int iLive = m_pFabric->GetLiveCount();
    rack.GetFiredEvent().Bind(this, &CSampleMissionSpareCamerasTest::OnFired);
    rack.Fire();
    rack.GetFiredEvent().Unbind();
    ASSERT_EQ(m_pFabric->GetLiveCount(), iLive + 1);
    IBullet* pBomb = m_pFabric->GetLive(iLive);
    ASSERT_EQ(pBomb->GetBulletType(), EBT_BOMB);
    {
        CBulletCamera camera;
        camera.SetPlayerIndex(0);
        camera.Activate();
        camera.SetProjectile(pBomb);
        int iFrames = 0;
        for (; iFrames < 600 && camera.GetProjectile(); ++iFrames)
            ASSERT_TRUE(ShowFrame(camera, [&] { camera.Update(FRAME_TIME); })) << "frame " << iFrames;
        EXPECT_EQ(camera.GetProjectile(), nullptr) << "the camera heard the bomb's end";
        EXPECT_GT(camera.GetClock(), 1.0f) << "it rode with the bomb";
        const OrvexVector3f vLast = camera.GetGlobalPosition();
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(ShowFrame(camera, [&] { camera.Update(FRAME_TIME); }));
        EXPECT_FLOAT_EQ(camera.GetGlobalPosition().x, vLast.x) << "it stays where it was";
    }

    // The cinematic camera drifting along a path over the airfield, looking along it.
    {
        CCinematicCamera camera;
        camera.SetPlayerIndex(0);
        camera.SetNoise(OrvexVector3f(2.0f, 2.0f, 2.0f), OrvexVector3f(0.7f, 0.9f, 1.1f), true, true);
        const OrvexVector3f vFrom(-1500.0f, 600.0f, 120.0f);
        const OrvexVector3f vTo(-900.0f, 1000.0f, 200.0f);
        camera.SetOrientation((vTo - vFrom) * (1.0f / (vTo - vFrom).Length()), OrvexVector3f(0.0f, 0.0f, 1.0f));
        for (int i = 0; i <= 100; ++i)
        {
            const float t = static_cast<float>(i) / 100.0f;
            ASSERT_TRUE(ShowFrame(camera, [&] {
                camera.SetPosition(vFrom + (vTo - vFrom) * t);
                camera.Update(FRAME_TIME);
            })) << "frame " << i;
            EXPECT_LT((camera.GetGlobalPosition() - (vFrom + (vTo - vFrom) * t)).Length(), 10.0f);
        }
    }
}

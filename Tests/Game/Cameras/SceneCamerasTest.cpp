// The scene's path cameras on a straight path 100 m up: where the travel time puts them, from
// the first update on, where they look, and the run-log line of each showing; the camera switched
// on at a target: its place behind the target and its watch on it.
#include "Game/Cameras/SceneCameras.h"

#include "Game/Cameras/CameraGeometry.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/PathNode3D.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A scene of one path "Track" from (0, 0, 100) to (1000, 0, 100) and one object "Target" at
// (500, 500, 100).
class CSceneCameraObjects : public IObjectAccess
{
public:
    CSceneCameraObjects()
    {
        for (float fX : {0.0f, 1000.0f})
        {
            m_vNodes.push_back(std::make_unique<PathNode3D>(OrvexVector3f(fX, 0.0f, 100.0f), OrvexVector3f(),
                                                            OrvexVector3f()));
            m_Path.AddNode(m_vNodes.back().get());
        }
        m_Path.SetLength(1000.0f);
        m_Target.SetGlobalPosition(OrvexVector3f(500.0f, 500.0f, 100.0f));
    }
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    CPath3D* GetPath(const char* szName) override { return std::string(szName) == "Track" ? &m_Path : nullptr; }
    CInteractiveObject* GetInteractiveObject(const char* szName) override
    {
        return std::string(szName) == "Target" ? &m_Target : nullptr;
    }

    std::vector<std::unique_ptr<PathNode3D>> m_vNodes;
    CPath3D m_Path;
    GameObjectsTest::CPartsObject m_Target;
};

bool IsFinite(const OrvexVector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool IsFinite(const OrvexMatrix3x3& m)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (!std::isfinite(m(r, c)))
                return false;
    return true;
}

struct STravelCase
{
    float m_fTravelTime; // s
    float m_fFirstStep;  // s, the first update's time
    float m_fX;          // where the camera stands after it
};

// A travel time of 0 or less puts the camera at the path's end from its first update, however
// short that update (0 included): never a point at 0 / 0.
const STravelCase TRAVEL_CASES[] = {
    {0.0f, 0.0f, 1000.0f}, {0.0f, 0.1f, 1000.0f}, {-2.0f, 0.0f, 1000.0f}, {-2.0f, 0.1f, 1000.0f},
    {10.0f, 0.0f, 0.0f},   {10.0f, 5.0f, 500.0f},
};

// Three updates, the first of the case's step and the others of none: after each the camera is
// finite and stands at the case's x (and at the height, where one is given).
template <class TCamera>
void ExpectTravel(TCamera& camera, const STravelCase& c, float fHeight = NAN)
{
    for (int i = 0; i < 3; ++i)
    {
        camera.Update(i == 0 ? c.m_fFirstStep : 0.0f);
        ASSERT_TRUE(std::isfinite(camera.GetElapsed()));
        ASSERT_TRUE(IsFinite(camera.GetGlobalPosition()));
        ASSERT_TRUE(IsFinite(camera.GetGlobalOrientationMatrix()));
        EXPECT_NEAR(camera.GetGlobalPosition().x, c.m_fX, 1.0f);
        if (!std::isnan(fHeight))
        {
            EXPECT_NEAR(camera.GetGlobalPosition().z, fHeight, 1e-3f);
        }
    }
}

TEST(CSceneCamerasTest, ALookAtEntityCameraWithoutTravelTimeStandsAtThePathsEnd)
{
    for (const STravelCase& c : TRAVEL_CASES)
    {
        SCOPED_TRACE(std::to_string(c.m_fTravelTime) + " s, first step " + std::to_string(c.m_fFirstStep));
        CSceneCameraObjects scene;
        CLookAtEntityCamera camera;
        camera.SetNames("Track", "Target", c.m_fTravelTime, 0);
        camera.InitFromScene(&scene);
        ASSERT_NE(camera.GetCameraPath(), nullptr);
        ASSERT_NO_FATAL_FAILURE(ExpectTravel(camera, c, 100.0f));
        // It looks at the object: its first axis points there.
        const OrvexVector3f vToTarget = scene.m_Target.GetGlobalPosition() - camera.GetGlobalPosition();
        const OrvexVector3f d = camera.GetGlobalOrientationMatrix().GetColumn(0);
        EXPECT_NEAR(d.Dot(vToTarget) / vToTarget.Length(), 1.0f, 1e-4f);
    }
}

TEST(CSceneCamerasTest, ALookAtPathCameraWithoutTravelTimeStandsAtThePathsEnd)
{
    for (const STravelCase& c : TRAVEL_CASES)
    {
        SCOPED_TRACE(std::to_string(c.m_fTravelTime) + " s, first step " + std::to_string(c.m_fFirstStep));
        CSceneCameraObjects scene;
        CLookAtPathCamera camera;
        camera.SetNames("Track", "Track", c.m_fTravelTime, 0);
        camera.InitFromScene(&scene);
        ASSERT_TRUE(camera.IsSamePath());
        ASSERT_NO_FATAL_FAILURE(ExpectTravel(camera, c));
    }
}

// A path camera's showing, from its switch on to its switch off, is one run-log line: where
// its first update put it, where its last left it, and the time it was updated for. A second
// showing goes on from where the first stopped.
template <class TCamera>
void ExpectShowingLines(TCamera& camera)
{
    camera.GetName() = "Sweep";
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    camera.Deactivate(); // never shown
    camera.Activate();
    camera.Deactivate(); // shown without an update
    camera.Activate();
    EXPECT_TRUE(camera.IsActive());
    for (int i = 0; i < 30; ++i)
        camera.Update(0.1f);
    camera.Activate(); // on again while on: the same showing
    camera.Update(0.1f);
    camera.Deactivate();
    EXPECT_FALSE(camera.IsActive());
    camera.Deactivate(); // off again: no second line
    camera.Update(0.1f); // stepped while off: no showing
    camera.Deactivate();
    camera.Activate();
    for (int i = 0; i < 20; ++i)
        camera.Update(0.1f);
    camera.Deactivate();
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_EQ(sLog, "[skarrow] scene camera Sweep: travelled Track from (10, 0, 100) to (310, 0, 100) in 3.1 s\n"
                    "[skarrow] scene camera Sweep: travelled Track from (330, 0, 100) to (520, 0, 100) in 2.0 s\n");
}

TEST(CSceneCamerasTest, EachShowingOfAPathCameraIsARunLogLineOfItsTravel)
{
    {
        SCOPED_TRACE("look-at-entity camera");
        CSceneCameraObjects scene;
        CLookAtEntityCamera camera;
        camera.SetNames("Track", "Target", 10.0f, 0);
        camera.InitFromScene(&scene);
        ExpectShowingLines(camera);
    }
    {
        SCOPED_TRACE("look-at-path camera");
        CSceneCameraObjects scene;
        CLookAtPathCamera camera;
        camera.SetNames("Track", "Track", 10.0f, 0);
        camera.InitFromScene(&scene);
        ExpectShowingLines(camera);
    }
}

// A path camera whose object or path the scene does not have is never moved: its showing says
// nothing.
TEST(CSceneCamerasTest, APathCameraThatCannotMoveSaysNothingOfItsShowing)
{
    CSceneCameraObjects scene;
    CLookAtEntityCamera noObject;
    noObject.SetNames("Track", "Nobody", 10.0f, 0);
    CLookAtPathCamera noPath;
    noPath.SetNames("Track", "Nowhere", 10.0f, 0);
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    for (CBaseCamera* pCamera : {static_cast<CBaseCamera*>(&noObject), static_cast<CBaseCamera*>(&noPath)})
    {
        pCamera->InitFromScene(&scene);
        pCamera->Activate();
        pCamera->Update(0.5f);
        pCamera->Deactivate();
    }
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_EQ(sLog, "");
    EXPECT_EQ(noObject.GetGlobalPosition().x, 0.0f);
}

// A camera switched on at a target, placed 20 behind it (along its heading) in the scene: each
// time it is switched on it stands 20 behind the target again, in the target's frame as the
// target is then, and it stays there, watching the target, while the target moves on. A camera
// whose target the scene does not have stays where the scene put it.
TEST(CSceneCamerasTest, AnActivatedOnTargetCameraTakesItsPlaceBehindTheTargetWhenSwitchedOnAndWatchesIt)
{
    CSceneCameraObjects scene;
    CInteractiveObject& target = scene.m_Target;
    target.SetGlobalOrientation(OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
    CActivatedOnTargetCamera camera;
    camera.GetName() = "Town";
    camera.SetTargetName("Target", 0, 0);
    camera.SetGlobalPosition(target.GetGlobalPosition() - target.GetGlobalDirection() * 20.0f);
    camera.InitFromScene(&scene);
    CActivatedOnTargetCamera lost;
    lost.SetTargetName("Nobody", 0, 0);
    lost.SetGlobalPosition(OrvexVector3f(7.0f, 8.0f, 9.0f));
    lost.InitFromScene(&scene);

    struct SShowing
    {
        OrvexVector3f m_vPosition;
        OrvexVector3f m_vDirection;
    };
    // The last on the water: the place behind it, under z = 1, is lifted to z = 1.
    const SShowing SHOWINGS[] = {
        {OrvexVector3f(600.0f, 700.0f, 100.0f), OrvexVector3f(1.0f, 0.0f, 0.0f)},
        {OrvexVector3f(-300.0f, 200.0f, 150.0f), CameraGeometry::Normalise(OrvexVector3f(-1.0f, -1.0f, 0.0f))},
        {OrvexVector3f(50.0f, 60.0f, 0.5f), OrvexVector3f(0.0f, -1.0f, 0.0f)},
    };
    for (const SShowing& showing : SHOWINGS)
    {
        target.SetGlobalPosition(showing.m_vPosition);
        target.SetGlobalOrientation(showing.m_vDirection, OrvexVector3f(0.0f, 0.0f, 1.0f));
        OrvexSetRunLogEnabled(true);
        testing::internal::CaptureStdout();
        camera.Activate();
        lost.Activate();
        const std::string sLog = testing::internal::GetCapturedStdout();
        OrvexSetRunLogEnabled(false);
        char acLine[128];
        std::snprintf(acLine, sizeof(acLine), "[skarrow] scene camera Town: switched on at (%.0f, %.0f, %.0f), watching Target\n",
                      camera.GetPlacement().x, camera.GetPlacement().y, camera.GetPlacement().z);
        EXPECT_EQ(sLog, acLine) << "one line, of the camera that found its target";
        OrvexVector3f vBehind = showing.m_vPosition - showing.m_vDirection * 20.0f;
        EXPECT_NEAR((camera.GetPlacement() - vBehind).Length(), 0.0f, 1e-3f);
        vBehind.z = std::max(vBehind.z, CBaseCamera::MIN_GROUND_CLEARANCE);
        // The target sails on: the camera stays and turns after it.
        for (int i = 1; i <= 3; ++i)
        {
            target.SetGlobalPosition(showing.m_vPosition + showing.m_vDirection * (100.0f * static_cast<float>(i)));
            camera.Update(0.1f);
            EXPECT_NEAR((camera.GetGlobalPosition() - vBehind).Length(), 0.0f, 1e-3f);
            const OrvexVector3f vToTarget = CameraGeometry::Normalise(target.GetGlobalPosition() - camera.GetGlobalPosition());
            EXPECT_NEAR(camera.GetGlobalOrientationMatrix().GetColumn(0).Dot(vToTarget), 1.0f, 1e-4f);
            EXPECT_NEAR(camera.GetGlobalOrientationMatrix().GetColumn(2).z, 1.0f, 1e-4f) << "level: up is up";
        }
        lost.Update(0.1f);
        EXPECT_NEAR((lost.GetGlobalPosition() - OrvexVector3f(7.0f, 8.0f, 9.0f)).Length(), 0.0f, 1e-5f);
    }
}
} // namespace

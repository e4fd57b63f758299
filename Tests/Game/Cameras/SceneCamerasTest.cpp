// The scene's path cameras on a straight path 100 m up: where the travel time puts them, from
// the first update on, and where they look.
#include "Game/Cameras/SceneCameras.h"

#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/PathNode3D.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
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
} // namespace

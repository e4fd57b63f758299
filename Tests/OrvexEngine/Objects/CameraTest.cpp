// The camera: its field of view, the matrices it does not compute, and its context camera.
#include "ObjectsTestSupport.h"

#include "OrvexEngine/Implementation/Objects/CameraImpl.h"
#include "OrvexEngine/Implementation/Objects/Entity3DImpl.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "Platform/Vision/Scene/VisContextCamera.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

using namespace ObjectsTest;

// Checks a camera from two sides: the values it stores itself and the engine context camera it
// drives. Stored angles are read straight back, while the matrix getters must file a report and
// return the identity. The position and orientation reach the context camera only when the
// OnUpdateSceneBegin callbacks run, so the tests trigger these by hand in place of a frame. Live
// object and callback counts show that a destroyed camera leaves nothing behind.
TEST(CameraTest, NewCameraLooksSixtyDegreesWide)
{
    CCamera camera;
    // The angle is in radians: 60 * pi / 180 = 1.0471976.
    EXPECT_FLOAT_EQ(camera.GetFieldOfView().x, 1.0471976f);
    EXPECT_EQ(camera.GetFieldOfView().y, 0.0f);
    EXPECT_TRUE(camera.IsActive());
    EXPECT_STREQ(camera.GetFaceData()->m_szInterfaceSource, CCamera::kInterfaceSource);
}

TEST(CameraTest, FieldOfViewSettersStoreBothAngles)
{
    CCamera camera;
    camera.SetFieldOfView(OrvexVector2f(0.5f, 0.25f));
    EXPECT_EQ(camera.GetFieldOfView().x, 0.5f);
    EXPECT_EQ(camera.GetFieldOfView().y, 0.25f);
    // The two-float overload replaces both angles. The second goes from 0.25 to 0, which shows
    // that a zero is stored and not skipped.
    camera.SetFieldOfView(0.75f, 0.0f);
    EXPECT_EQ(camera.GetFieldOfView().x, 0.75f);
    EXPECT_EQ(camera.GetFieldOfView().y, 0.0f);

    // The projection operations do not touch it.
    camera.SetPerspective(1.0f, 1.5f, 0.1f, 1000.0f);
    camera.SetOrthographic(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
    camera.SetFrustum(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
    EXPECT_EQ(camera.GetFieldOfView().x, 0.75f);
    EXPECT_EQ(camera.GetProjectionType(), 0);
    EXPECT_EQ(camera.GetFieldOfViewValue(1), 0.0f);
}

struct SMatrixGetterCase
{
    const char* m_szName;
    std::function<const OrvexMatrix4x4&(const CCamera&)> m_Get;
};

// Shows the case by its name in test listings.
inline void PrintTo(const SMatrixGetterCase& test, std::ostream* pStream) { *pStream << test.m_szName; }

// Empty on purpose: it only ties the parameter type to the suite name that TEST_P and the
// instantiation share.
class CameraMatrixTest : public ::testing::TestWithParam<SMatrixGetterCase>
{
};

TEST_P(CameraMatrixTest, ReportsAndReturnsTheIdentityWhateverTheFieldOfView)
{
    CCamera camera;
    // The angles and the position are set away from their defaults, so an identity result cannot
    // come from an untouched camera.
    camera.SetFieldOfView(0.3f, 0.2f);
    camera.SetPosition(OrvexVector3f(1.0f, 2.0f, 3.0f));
    // Capturing starts after the setters, so the report found below comes from the getter call.
    CReportCapture reports;
    EXPECT_EQ(GetParam().m_Get(camera), OrvexMatrix4x4());
    EXPECT_TRUE(reports.Contains("Not implemented yet"));
}

// Each lambda spells out its reference return type. Without it the matrix would be returned by
// value, and the reference handed on by std::function would refer to a dead temporary. The names
// become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraMatrixTest,
    ::testing::Values(SMatrixGetterCase{"Projection", [](const CCamera& c) -> const OrvexMatrix4x4& { return c.GetProjectionMatrix(); }},
                      SMatrixGetterCase{"View", [](const CCamera& c) -> const OrvexMatrix4x4& { return c.GetViewMatrix(); }},
                      SMatrixGetterCase{"InvView", [](const CCamera& c) -> const OrvexMatrix4x4& { return c.GetInvViewMatrix(); }}),
    [](const ::testing::TestParamInfo<SMatrixGetterCase>& info) { return std::string(info.param.m_szName); });

TEST(CameraTest, ContextCameraFollowsTheCameraAtTheNextEngineFrame)
{
    CEntity3D parent;
    CCamera camera;
    parent.SetPosition(OrvexVector3f(0.0f, 0.0f, 10.0f));
    parent.AddChild(&camera);
    camera.SetPosition(OrvexVector3f(1.0f, 0.0f, 0.0f));
    camera.SetOrientation(TurnedLeft());

    auto* pContextCamera = dynamic_cast<VisContextCamera_cl*>(camera.GetEntity3DImpl()->GetEngineObject());
    ASSERT_NE(pContextCamera, nullptr);
    EXPECT_FALSE(pContextCamera->GetUseEulerAngles());
    // A camera has no engine entity: it stays out of the active list.
    EXPECT_FALSE(camera.GetEntity3DImpl()->IsInActiveList());

    // The context camera gets the world position, parent plus local: (0, 0, 10) + (1, 0, 0) = (1,
    // 0, 10).
    Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
    EXPECT_EQ(pContextCamera->GetPosition(), VisVector_cl(1.0f, 0.0f, 10.0f));
    EXPECT_EQ(pContextCamera->GetRotationMatrix().GetColumn(0), VisVector_cl(0.0f, 1.0f, 0.0f));

    parent.SetPosition(OrvexVector3f(0.0f, 0.0f, 20.0f));
    // Moving the parent alone changes nothing in the engine camera; it keeps the old position
    // until the next trigger.
    EXPECT_EQ(pContextCamera->GetPosition(), VisVector_cl(1.0f, 0.0f, 10.0f));
    Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
    EXPECT_EQ(pContextCamera->GetPosition(), VisVector_cl(1.0f, 0.0f, 20.0f));
}

TEST(CameraTest, DestroyedCameraReleasesItsContextCamera)
{
    // The counts are taken before the camera exists and compared as differences, so objects that
    // are already alive do not matter.
    const int iObjects = VisObject3D_cl::GetLiveObjectCount();
    const int iCallbacks = Vision::Callbacks.OnUpdateSceneBegin.GetCallbackCount();
    auto pCamera = std::make_unique<CCamera>();
    EXPECT_EQ(VisObject3D_cl::GetLiveObjectCount(), iObjects + 1);
    pCamera.reset();
    EXPECT_EQ(VisObject3D_cl::GetLiveObjectCount(), iObjects);
    // A callback left registered would be run for a destroyed camera at the next trigger.
    EXPECT_EQ(Vision::Callbacks.OnUpdateSceneBegin.GetCallbackCount(), iCallbacks);
}

// The game camera base and the camera manager: the field of view by the screen's layout, the
// ground clamp, the switches of a manager between leaf cameras and sub-managers (cuts before
// the first frame, blends that keep or stop the outgoing camera, a switch during a blend), the
// camera on screen through nested managers, and the Euler convention the cameras use.
#include "Game/Cameras/BaseCamera.h"
#include "Game/Cameras/Noise.h"
#include "Game/Cameras/PlaneSteeringCamera.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Cameras/VNCameraManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisMath.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// A leaf camera that counts what its manager asks of it.
class CCountingCamera : public CBaseCamera
{
public:
    // The x position marks the camera: 0, 100 or 200 as the manager's x tells which one is on
    // screen, and values between them mean a blend. A height of 100 is far above the ground clamp
    // at 1, so the frame step leaves the position alone.
    explicit CCountingCamera(const char* szName, float fX) : CBaseCamera(0)
    {
        GetName() = szName;
        SetGlobalPosition(OrvexVector3f(fX, 0.0f, 100.0f));
    }
    void Activate() override
    {
        CBaseCamera::Activate();
        ++m_iActivations;
    }
    void Deactivate() override
    {
        CBaseCamera::Deactivate();
        ++m_iDeactivations;
    }
    void Update(float fDt) override
    {
        // Counted on every call, so a test can tell from the number whether the manager still
        // steps a camera that is on its way out.
        ++m_iUpdates;
        CBaseCamera::Update(fDt);
    }
    int m_iActivations = 0;
    int m_iDeactivations = 0;
    int m_iUpdates = 0;
};

class CCameraManagerTest : public ::testing::Test
{
protected:
    CVNCameraManager m_Manager{nullptr, 0};
    CCountingCamera m_A{"A", 0.0f};
    CCountingCamera m_B{"B", 100.0f};
    CCountingCamera m_C{"C", 200.0f};
};
} // namespace

TEST_F(CCameraManagerTest, ASwitchBeforeTheFirstFrameIsACutAndTheSameCameraAgainChangesNothing)
{
    // A blend of 2 seconds is asked for, but the manager has not had a frame yet and so has no
    // picture to blend from. The camera is shown at once.
    m_Manager.SetCurrentCamera(&m_A, 2.0f, false);
    EXPECT_FALSE(m_Manager.IsSwitching());
    EXPECT_EQ(m_Manager.GetActiveCamera(), &m_A);
    EXPECT_EQ(m_A.m_iActivations, 1);
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_Manager.GetGlobalPosition().x, 0.0f);
    // The other blend time and the request to stop the old camera are ignored as well. Acting on
    // them would stop and restart the camera that is on screen.
    m_Manager.SetCurrentCamera(&m_A, 3.0f, true);
    EXPECT_EQ(m_A.m_iActivations, 1);
    EXPECT_EQ(m_A.m_iDeactivations, 0);
    EXPECT_FALSE(m_Manager.IsSwitching());
}

TEST_F(CCameraManagerTest, WithoutStopOldBothCamerasRunThroughTheBlendAndTheOldStopsOnceAtItsEnd)
{
    m_Manager.SetCurrentCamera(&m_A, 0.0f, true);
    m_Manager.Update(0.1f);
    m_Manager.SetCurrentCamera(&m_B, 1.0f, false);
    EXPECT_TRUE(m_Manager.IsSwitching());
    EXPECT_EQ(m_A.m_iDeactivations, 0) << "the outgoing camera goes on";
    // The frame before the switch has already stepped A, so the later checks count from here.
    const int iUpdatesA = m_A.m_iUpdates;
    // Five steps of 0.1 s bring a blend of 1 s about halfway. The position is only required to lie
    // between the two cameras, which leaves the shape of the blend open.
    for (int i = 0; i < 5; ++i)
        m_Manager.Update(0.1f);
    EXPECT_EQ(m_A.m_iUpdates, iUpdatesA + 5);
    EXPECT_EQ(m_B.m_iUpdates, 5);
    EXPECT_GT(m_Manager.GetGlobalPosition().x, 0.0f);
    EXPECT_LT(m_Manager.GetGlobalPosition().x, 100.0f);
    // Six more steps make eleven, 1.1 s against a blend of 1 s, so the blend is over with one step
    // to spare. A is stepped in ten of them, and B alone gets the last.
    for (int i = 0; i < 6; ++i)
        m_Manager.Update(0.1f);
    EXPECT_FALSE(m_Manager.IsSwitching());
    EXPECT_EQ(m_A.m_iDeactivations, 1);
    EXPECT_FALSE(m_A.IsActive());
    EXPECT_EQ(m_A.m_iUpdates, iUpdatesA + 10) << "stepped only while the blend ran";
    EXPECT_FLOAT_EQ(m_Manager.GetGlobalPosition().x, 100.0f);
}

// The manager blends between two cameras at most. A third one therefore ends the running blend
// first, which stops A, and then begins a blend from B, which is stopped although the call asked
// for it to go on.
TEST_F(CCameraManagerTest, ASecondSwitchDuringABlendStopsTheOutgoingCameraAtOnce)
{
    m_Manager.SetCurrentCamera(&m_A, 0.0f, true);
    m_Manager.Update(0.1f);
    m_Manager.SetCurrentCamera(&m_B, 1.0f, false);
    m_Manager.Update(0.1f);
    m_Manager.SetCurrentCamera(&m_C, 1.0f, false);
    EXPECT_EQ(m_B.m_iDeactivations, 1) << "stopOld is forced";
    EXPECT_EQ(m_A.m_iDeactivations, 1) << "the first blend ended first";
    EXPECT_TRUE(m_Manager.GetLastKeepMomentum());
    const int iUpdatesB = m_B.m_iUpdates;
    m_Manager.Update(0.1f);
    // B still takes part in the blend as its starting point but stands still: a frame of the
    // manager no longer steps it.
    EXPECT_EQ(m_B.m_iUpdates, iUpdatesB);
    // Back to B: the previous one.
    m_Manager.ReturnToPrevious(0.0f, true);
    EXPECT_EQ(m_Manager.GetActiveCamera(), &m_B);
    EXPECT_EQ(m_C.m_iDeactivations, 1);
}

// An outer manager can show another manager in place of a camera. Asking for the active camera,
// activating, deactivating and stepping all go through the inner manager down to its leaf.
TEST_F(CCameraManagerTest, NestedManagersShowTheirLeafAndANewManagerLeavesItsFlagAlone)
{
    CVNCameraManager inner(nullptr, 0);
    // With no camera to show, activating has no effect and the manager stays inactive.
    m_Manager.Activate();
    EXPECT_FALSE(m_Manager.IsActive()) << "nothing shown yet";
    // There is no previous camera yet, so this has to do nothing and not follow a null pointer.
    m_Manager.ReturnToPrevious(1.0f, true);
    EXPECT_EQ(m_Manager.GetActiveCamera(), nullptr);
    // The inner manager gets its camera before the outer one shows it, so the outer switch finds a
    // leaf at once.
    inner.SetCurrentCamera(&m_C, 0.0f, true);
    m_Manager.SetCurrentCameraManager(&inner, 0.0f, true);
    EXPECT_EQ(m_Manager.GetActiveCamera(), &m_C);
    EXPECT_TRUE(inner.IsActive());
    m_Manager.Update(0.1f);
    // One frame of the outer manager steps the leaf exactly once, although the call passes through
    // two managers.
    EXPECT_EQ(m_C.m_iUpdates, 1);
    EXPECT_FLOAT_EQ(m_Manager.GetGlobalPosition().x, 200.0f);
    // Stopped and started again, the outer manager passes both on to the leaf.
    m_Manager.Deactivate();
    EXPECT_FALSE(m_C.IsActive());
    m_Manager.Activate();
    EXPECT_TRUE(m_Manager.IsActive());
    EXPECT_TRUE(m_C.IsActive());
    m_Manager.SetCurrentCamera(&m_A, 0.0f, true);
    EXPECT_FALSE(inner.IsActive());
    // The first of the two came from deactivating the outer manager above, the second from the
    // switch to A.
    EXPECT_EQ(m_C.m_iDeactivations, 2);
    EXPECT_EQ(m_Manager.GetPreviousManager(), &inner);
    // Back to the sub-manager shown before.
    m_Manager.ReturnToPrevious(0.0f, true);
    EXPECT_EQ(m_Manager.GetCurrentManager(), &inner);
    EXPECT_EQ(m_Manager.GetActiveCamera(), &m_C);
    EXPECT_TRUE(m_C.IsActive());
}

// Heights of -5 and 0.4 are raised to 1, while 1 and 50 stay as they are, and x is not touched.
// The floor at 1 belongs to the frame step; KeepAboveSurface needs a surface and returns false
// without one.
TEST(CBaseCameraTest, TheFrameStepKeepsACameraAboveZOneWhereThereIsNoTerrain)
{
    CBaseCamera camera(0);
    for (const float fZ : {-5.0f, 0.4f, 1.0f, 50.0f})
    {
        camera.SetGlobalPosition(OrvexVector3f(10.0f, 20.0f, fZ));
        camera.Update(0.1f);
        EXPECT_EQ(camera.GetGlobalPosition().z, std::max(fZ, 1.0f)) << fZ;
        EXPECT_EQ(camera.GetGlobalPosition().x, 10.0f);
    }
    EXPECT_FALSE(camera.KeepAboveSurface(3.0f)) << "no surface to find";
    EXPECT_TRUE(camera.GetUseEulerAngles());
}

TEST(CBaseCameraTest, WithoutAScreenForItsPlayerACameraTakesAspectOneAndNoScreenIsMeasured)
{
    CBaseCamera camera(7);
    camera.SetFieldOfView(1.0f);
    // The vertical angle is the factor times the horizontal one over the aspect. With an aspect of
    // 1 in place of the missing screen, 1.0 comes out again, and nothing is divided by zero.
    EXPECT_FLOAT_EQ(camera.GetFieldOfView().y, 1.0f);
    EXPECT_EQ(CBaseCamera::GetPlayerScreen(7), nullptr);
    EXPECT_EQ(CBaseCamera::GetPlayerScreen(-1), nullptr);
    // With no camera to measure to, the two queries answer differently: the smallest distance is
    // the largest float, so a test for being near fails, while the other query gives 0.
    EXPECT_EQ(CVNCameraManager::GetMinDistanceToCameras(OrvexVector3f(1.0f, 2.0f, 3.0f)),
              std::numeric_limits<float>::max());
    EXPECT_EQ(CVNCameraManager::GetDistanceToCameras(OrvexVector3f(1.0f, 2.0f, 3.0f)), 0.0f);
}

namespace
{
struct SSplitCase
{
    const char* m_szName;
    int m_iWidth;
    int m_iHeight;
    EScreenLayout m_eLayout;
    // The factor expected of the plain camera, which multiplies its horizontal angle before the
    // division by the aspect.
    float m_fFactor;
    // The steering camera's: its field-of-view scale over the screen's aspect x 0.5625 (0: the
    // layout keeps the scales as they were), and its limits over the base field of view.
    float m_fSteeringScale;
    float m_fUpper;
    float m_fLower;
};

// The engine fixture already is a gtest fixture, so the parameter comes from the interface class
// and not from a second test base.
class CSplitFactorTest : public CEngineFixture, public ::testing::WithParamInterface<SSplitCase>
{
};
} // namespace

// The vertical angle is factor x horizontal / the aspect of the player's screen, the factor
// following the layout on every layout change.
TEST_P(CSplitFactorTest, TheVerticalAngleFollowsTheLayoutAndTheDisplay)
{
    const SSplitCase& c = GetParam();
    VVideoConfig config;
    config.m_iXRes = c.m_iWidth;
    config.m_iYRes = c.m_iHeight;
    // The window gets the size of the case before the engine is created, because the factor
    // depends on the display as well as on the layout.
    VisHeadlessWindow::Open(config, 0);
    CreateEngine();
    CRenderManager* pRender = GetOrvexEngine()->GetRenderManager();
    {
        // Both cameras exist before the layout is changed, so the checks see how a living camera
        // follows the change. The block ends their lives before the layout is set back.
        CBaseCamera camera(0);
        CPlaneSteeringCamera steering(CPlaneSteeringCamera::KIND_FAR);
        steering.Activate();
        steering.SetPlayerIndex(0);
        // Kept for the layout that leaves the steering camera's scale alone, where the value after
        // the change has to equal this one.
        const float fScaleBefore = steering.GetFieldOfViewScale();
        pRender->SetScreenLayout(c.m_eLayout);
        ASSERT_NE(CBaseCamera::GetPlayerScreen(0), nullptr);
        const float fAspect = CBaseCamera::GetPlayerScreen(0)->m_fAspect;
        EXPECT_FLOAT_EQ(camera.GetFieldOfViewFactor(), c.m_fFactor);
        EXPECT_FLOAT_EQ(camera.GetFieldOfView().x, CBaseCamera::BASE_FIELD_OF_VIEW);
        EXPECT_FLOAT_EQ(camera.GetFieldOfView().y, c.m_fFactor * CBaseCamera::BASE_FIELD_OF_VIEW / fAspect);
        // For an aspect of 4/3 and a scale of 1 this is 1.3333 x 0.5625 = 0.75, and the position
        // scale is its reciprocal, 1.3333. For an aspect of 16/9 the product of aspect and 0.5625
        // is 1, so the table's scale comes out unchanged.
        const float fA = c.m_fSteeringScale * fAspect * 0.5625f;
        EXPECT_FLOAT_EQ(steering.GetFieldOfViewScale(), c.m_fSteeringScale > 0.0f ? fA : fScaleBefore);
        EXPECT_FLOAT_EQ(steering.GetPositionScale(), 1.0f / steering.GetFieldOfViewScale());
        // The row with a scale of 0 gives no limits to expect, so they are not checked for it.
        if (c.m_fSteeringScale > 0.0f)
        {
            EXPECT_FLOAT_EQ(steering.GetUpperLimit(), steering.GetGlobalFieldOfView() * c.m_fUpper);
            EXPECT_FLOAT_EQ(steering.GetLowerLimit(), steering.GetGlobalFieldOfView() * c.m_fLower);
        }
    }
    pRender->SetScreenLayout(SCREEN_LAYOUT_SINGLE);
}

// The two side-by-side rows differ in the display alone and expect 0.7 and 0.9, so the layout does
// not fix the factor by itself. The lambda turns the name into a part of the test's name, for
// which gtest wants letters and digits and no name twice.
INSTANTIATE_TEST_SUITE_P(Table, CSplitFactorTest,
                         ::testing::Values(SSplitCase{"OneView", 800, 600, SCREEN_LAYOUT_SINGLE, 1.0f, 1.0f, 1.1f, 0.9f},
                                           SSplitCase{"SideBySideOn4By3", 800, 600, SCREEN_LAYOUT_SPLIT_VERTICAL, 0.7f, 0.5f, 1.05f, 0.95f},
                                           SSplitCase{"SideBySideOn16By9", 1280, 720, SCREEN_LAYOUT_SPLIT_VERTICAL, 0.9f, 0.5f, 1.05f, 0.95f},
                                           SSplitCase{"OneAboveTheOther", 1280, 720, SCREEN_LAYOUT_SPLIT_HORIZONTAL, 1.0f, 0.0f, 0.0f, 0.0f}),
                         [](const ::testing::TestParamInfo<SSplitCase>& info) { return info.param.m_szName; });

namespace
{
class CCameraDistanceTest : public CEngineFixture
{
};
} // namespace

// The distance queries measure |dx| + |dy| + |dz| to the cameras the players' screens show.
TEST_F(CCameraDistanceTest, TheQueriesMeasureToTheScreensCameras)
{
    VVideoConfig config;
    config.m_iXRes = 800;
    config.m_iYRes = 600;
    VisHeadlessWindow::Open(config, 0);
    CreateEngine();
    CRenderManager* pRender = GetOrvexEngine()->GetRenderManager();
    pRender->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    // Split in two there are three viewports, and the players' cameras go into numbers 1 and 2.
    ASSERT_EQ(pRender->GetScreenViewportCount(), 3);
    CBaseCamera near(0);
    CBaseCamera far(1);
    // Signs are mixed on purpose for the sum of absolute values: 1 + 2 + 3 = 6 here and 10 + 20 +
    // 30 = 60 for the other camera. Straight-line distances would be smaller.
    near.SetGlobalPosition(OrvexVector3f(1.0f, -2.0f, 3.0f));
    far.SetGlobalPosition(OrvexVector3f(10.0f, 20.0f, -30.0f));
    pRender->GetScreenViewport(1)->m_pCamera = &near;
    pRender->GetScreenViewport(2)->m_pCamera = &far;
    EXPECT_FLOAT_EQ(CVNCameraManager::GetMinDistanceToCameras(OrvexVector3f(0.0f, 0.0f, 0.0f)), 6.0f);
    // The result is 60 and not 66, so the distances to the two cameras are not added up.
    EXPECT_FLOAT_EQ(CVNCameraManager::GetDistanceToCameras(OrvexVector3f(0.0f, 0.0f, 0.0f)), 60.0f);
    // The viewports hold plain pointers to cameras on this test's stack, so they are cleared
    // before the cameras go.
    pRender->GetScreenViewport(1)->m_pCamera = nullptr;
    pRender->GetScreenViewport(2)->m_pCamera = nullptr;
    pRender->SetScreenLayout(SCREEN_LAYOUT_SINGLE);
}

// The matrix of Euler angles is the rotation of the quaternion of the same angles: yaw about z,
// pitch about y, roll about x, in degrees.
TEST(CEulerConventionTest, TheMatrixOfEulerAnglesIsTheQuaternionsRotation)
{
    float afYaw[9];
    // The matrix is stored row by row and its columns are the turned axes. Element 3 is row 1,
    // column 0, the y part of the forward axis; element 1 is row 0, column 1, the x part of the
    // left axis.
    VisMath_cl::EulerToMatrix(afYaw, 90.0f, 0.0f, 0.0f);
    // A yaw of 90 turns the forward axis from x to y and the left axis from y to -x.
    EXPECT_NEAR(afYaw[3], 1.0f, 1e-6f);
    EXPECT_NEAR(afYaw[0], 0.0f, 1e-6f);
    EXPECT_NEAR(afYaw[1], -1.0f, 1e-6f);
    // One angle at a time checks the axis and the sign of each rotation. The last case has all
    // three at once and checks their order, which a single angle cannot show.
    for (const auto& angles : std::vector<std::vector<float>>{{30.0f, 0.0f, 0.0f}, {0.0f, 40.0f, 0.0f},
                                                              {0.0f, 0.0f, 50.0f}, {30.0f, -20.0f, 70.0f}})
    {
        VisQuaternion_cl q;
        q.SetEuler(angles[0], angles[1], angles[2]);
        const OrvexMatrix3x3 mQuaternion = OrvexQuaternion(q.x, q.y, q.z, q.w).GetRotationMatrix();
        float afRows[9];
        VisMath_cl::EulerToMatrix(afRows, angles[0], angles[1], angles[2]);
        for (int iRow = 0; iRow < 3; ++iRow)
            for (int iColumn = 0; iColumn < 3; ++iColumn)
                EXPECT_NEAR(afRows[3 * iRow + iColumn], mQuaternion(iRow, iColumn), 1e-5f)
                    << angles[0] << " " << angles[1] << " " << angles[2] << " at " << iRow << "," << iColumn;
    }
}

TEST(CSimpleNoise3DTest, OneWaveServesAllAxesAndAnAxisWithoutSpeedStandsStill)
{
    // One wave function is given for all three axes; they differ in the speed with which each runs
    // through it.
    CSimpleNoise3D noise(&CSimpleNoise3D::ShakeWave);
    noise.SetSpeed(OrvexVector3f(0.2f, 0.0f, 1.0f));
    // Speed times time is the place on the wave: 0.2 x 2 = 0.4 for x and 1 x 2 = 2 for z. The y
    // axis has speed 0, stays at the start of the wave and gives 0.
    noise.Update(2.0f);
    const OrvexVector3f vValue = *noise.GetValue();
    EXPECT_FLOAT_EQ(vValue.x, CSimpleNoise3D::ShakeWave(0.4f));
    EXPECT_FLOAT_EQ(vValue.y, 0.0f);
    EXPECT_FLOAT_EQ(vValue.z, CSimpleNoise3D::ShakeWave(2.0f));
    EXPECT_FLOAT_EQ(vValue.w, 1.0f);
}

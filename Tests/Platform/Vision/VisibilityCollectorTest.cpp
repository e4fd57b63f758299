// The visibility collector of a render context: an entity shown with a model is seen when its
// box, placed as the entity stands, reaches into the view of the camera (the collector's own,
// else the context's) with the context's field of view, near and far clip planes, and lies
// within the entity's own far clip distance. The sample plane's box is x -4..4, y -5..5,
// z -1..1.5; cameras look along their rotation's x axis, y to the left and z up.
#include "Tests/Platform/Vision/VisionFixture.h"
#include "Tests/Support/ParamName.h"

#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisRenderer.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <string>

namespace
{
class CVisibilityCollectorTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        std::string sError;
        ASSERT_TRUE(SampleModels::WriteAll(m_Data.String(), sError)) << sError;
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Data.String().c_str()));
        // A 4:3 window: the vertical angle of a 90-degree view is about 73.7 degrees.
        VVideoConfig config;
        config.m_iXRes = 800;
        config.m_iYRes = 600;
        VisHeadlessWindow::Open(config, 0);
        m_spContext = new VisRenderContext_cl("View");
        m_spContext->SetFOV(90.0f, 0.0f);
        m_spContext->SetClipPlanes(5.0f, 1000.0f);
        m_spCollector = new IVisVisibilityCollector_cl;
        m_spContext->SetVisibilityCollector(m_spCollector);
        m_spPlane = Vision::Game.CreateEntity("VisBaseEntity_cl", VisVector_cl(), "Models/Plane.model");
        ASSERT_NE(m_spPlane, nullptr);
        ASSERT_NE(m_spPlane->GetMesh(), nullptr);
    }

    void TearDown() override
    {
        m_spPlane = nullptr;
        m_spCollector = nullptr;
        m_spContext = nullptr;
        CVisionTest::TearDown();
    }

    bool Seen()
    {
        m_spCollector->PerformVisibilityTests();
        return m_spCollector->IsEntityVisible(m_spPlane);
    }

    TestSupport::CTemporaryFolder m_Data{"visibility"};
    VSmartPtr<VisRenderContext_cl> m_spContext;
    VSmartPtr<IVisVisibilityCollector_cl> m_spCollector;
    VSmartPtr<VisBaseEntity_cl> m_spPlane;
};

// The camera at the origin looking along x; the plane at a position, with a far clip distance
// of its own (0: none).
struct SVisibilityPlaceCase
{
    const char* m_szName;
    VisVector_cl m_vPosition;
    float m_fEntityFarClip;
    bool m_bSeen;
};

class CVisibilityPlaceTest : public CVisibilityCollectorTest, public ::testing::WithParamInterface<SVisibilityPlaceCase>
{
};
} // namespace

TEST_P(CVisibilityPlaceTest, TheViewSeesWhatReachesIntoItsFrustumBetweenTheClipPlanes)
{
    const SVisibilityPlaceCase& place = GetParam();
    m_spPlane->SetPosition(place.m_vPosition.x, place.m_vPosition.y, place.m_vPosition.z);
    m_spPlane->SetFarClipDistance(place.m_fEntityFarClip);
    EXPECT_EQ(Seen(), place.m_bSeen);
}

INSTANTIATE_TEST_SUITE_P(
    Places, CVisibilityPlaceTest,
    ::testing::Values(
        SVisibilityPlaceCase{"Ahead", VisVector_cl(100, 0, 0), 0.0f, true},
        SVisibilityPlaceCase{"Behind", VisVector_cl(-100, 0, 0), 0.0f, false},
        // 45 degrees to each side: at 100 ahead the view reaches 100 to the left.
        SVisibilityPlaceCase{"LeftInside", VisVector_cl(100, 95, 0), 0.0f, true},
        SVisibilityPlaceCase{"LeftBeyondTheEdge", VisVector_cl(100, 110, 0), 0.0f, false},
        SVisibilityPlaceCase{"RightBeyondTheEdge", VisVector_cl(100, -110, 0), 0.0f, false},
        // The vertical half angle is about 36.9 degrees: 75 up at 100 ahead.
        SVisibilityPlaceCase{"AboveInside", VisVector_cl(100, 0, 70), 0.0f, true},
        SVisibilityPlaceCase{"AboveBeyondTheEdge", VisVector_cl(100, 0, 80), 0.0f, false},
        SVisibilityPlaceCase{"BelowBeyondTheEdge", VisVector_cl(100, 0, -80), 0.0f, false},
        // The far plane at 1000: a box that reaches over it is still seen.
        SVisibilityPlaceCase{"StraddlingTheFarPlane", VisVector_cl(1003, 0, 0), 0.0f, true},
        SVisibilityPlaceCase{"BeyondTheFarPlane", VisVector_cl(1005, 0, 0), 0.0f, false},
        // The near plane at 5: the box ends at 0.5 ahead, or reaches to 5.5.
        SVisibilityPlaceCase{"NearerThanTheNearPlane", VisVector_cl(-3.5f, 0, 0), 0.0f, false},
        SVisibilityPlaceCase{"ReachingPastTheNearPlane", VisVector_cl(1.5f, 0, 0), 0.0f, true},
        SVisibilityPlaceCase{"WithinItsOwnFarClip", VisVector_cl(100, 0, 0), 150.0f, true},
        SVisibilityPlaceCase{"BeyondItsOwnFarClip", VisVector_cl(100, 0, 0), 50.0f, false},
        SVisibilityPlaceCase{"BeyondItsOwnFarClipAtAnAngle", VisVector_cl(100, 90, 0), 130.0f, false}),
    TestSupport::SCaseName());

TEST_F(CVisibilityCollectorTest, TheBoxTurnsAndScalesWithTheEntity)
{
    // The top edge of the view rises 0.75 for each unit ahead.
    m_spPlane->SetPosition(100.0f, 0.0f, 79.5f);
    EXPECT_FALSE(Seen()) << "its bottom at 78.5, above the edge at 104 ahead (78)";
    m_spPlane->SetScaling(VisVector_cl(2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(Seen()) << "twice as large: from 77.5 up, to 108 ahead (81)";
    m_spPlane->SetScaling(VisVector_cl(1.0f, 1.0f, 1.0f));
    // A quarter turn about y: its x along -z, its z along x.
    m_spPlane->SetRotationMatrix(VisMatrix3x3_cl(0, 0, 1, 0, 1, 0, -1, 0, 0));
    EXPECT_TRUE(Seen()) << "turned: from 75.5 up, to 101.5 ahead (76.1)";
}

namespace
{
// The plane placed near an edge of the view, then scaled along one axis only.
struct SVisibilityScaleCase
{
    const char* m_szName;
    VisVector_cl m_vPosition;
    VisVector_cl m_vScale;
    bool m_bSeenUnscaled;
    bool m_bSeenScaled;
};

class CVisibilityScaleTest : public CVisibilityCollectorTest, public ::testing::WithParamInterface<SVisibilityScaleCase>
{
};
} // namespace

TEST_P(CVisibilityScaleTest, EachAxisOfTheScaleStretchesTheBoxAlongItsOwnAxis)
{
    const SVisibilityScaleCase& scale = GetParam();
    m_spPlane->SetPosition(scale.m_vPosition.x, scale.m_vPosition.y, scale.m_vPosition.z);
    EXPECT_EQ(Seen(), scale.m_bSeenUnscaled);
    m_spPlane->SetScaling(scale.m_vScale);
    EXPECT_EQ(Seen(), scale.m_bSeenScaled);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, CVisibilityScaleTest,
    ::testing::Values(
        // Along the view: x 1006..1014 lies beyond the far plane; ten times as long it reaches 970.
        SVisibilityScaleCase{"DepthTenTimes", VisVector_cl(1010, 0, 0), VisVector_cl(10, 1, 1), false, true},
        // x 999.5..1007.5 reaches over the far plane; a tenth as long it starts at 1003.1.
        SVisibilityScaleCase{"DepthATenth", VisVector_cl(1003.5f, 0, 0), VisVector_cl(0.1f, 1, 1), true, false},
        // Sideways, the left edge at 104 ahead: y from 105 is outside, ten times as wide from 60.
        SVisibilityScaleCase{"SidewaysTenTimes", VisVector_cl(100, 110, 0), VisVector_cl(1, 10, 1), false, true},
        // y from 103 is inside; a tenth as wide it starts at 107.5.
        SVisibilityScaleCase{"SidewaysATenth", VisVector_cl(100, 108, 0), VisVector_cl(1, 0.1f, 1), true, false},
        // Up, the top edge at 78 (104 ahead): z from 78.5 is outside, ten times as tall from 69.5.
        SVisibilityScaleCase{"UpTenTimes", VisVector_cl(100, 0, 79.5f), VisVector_cl(1, 1, 10), false, true},
        // z from 77.5 is inside; a tenth as tall it starts at 78.4.
        SVisibilityScaleCase{"UpATenth", VisVector_cl(100, 0, 78.5f), VisVector_cl(1, 1, 0.1f), true, false}),
    TestSupport::SCaseName());

TEST_F(CVisibilityCollectorTest, TheViewFollowsTheCameraTheFieldOfViewAndTheFarPlaneOfTheContext)
{
    m_spPlane->SetPosition(0.0f, 100.0f, 0.0f);
    EXPECT_FALSE(Seen()) << "to the camera's left";
    // The camera turned a quarter to the left: its x along y.
    m_spContext->GetCamera()->SetRotationMatrix(VisMatrix3x3_cl(0, -1, 0, 1, 0, 0, 0, 0, 1));
    EXPECT_TRUE(Seen());
    m_spContext->GetCamera()->SetPosition(0.0f, 200.0f, 0.0f);
    EXPECT_FALSE(Seen()) << "moved past it";
    m_spContext->GetCamera()->SetPosition(0.0f, 0.0f, 0.0f);

    // A narrower view leaves out what a wider one held.
    m_spPlane->SetPosition(50.0f, 100.0f, 0.0f);
    EXPECT_TRUE(Seen());
    m_spContext->SetFOV(30.0f, 0.0f);
    EXPECT_FALSE(Seen());
    m_spContext->SetFOV(90.0f, 0.0f);

    // The far plane the engine layer sets.
    m_spContext->SetClipPlanes(5.0f, 80.0f);
    EXPECT_FALSE(Seen());
    m_spContext->SetClipPlanes(5.0f, 120.0f);
    EXPECT_TRUE(Seen());
}

TEST_F(CVisibilityCollectorTest, TheCollectorsOwnCameraComesBeforeTheContexts)
{
    m_spPlane->SetPosition(-100.0f, 0.0f, 0.0f);
    EXPECT_FALSE(Seen());
    VSmartPtr<VisContextCamera_cl> spCamera = new VisContextCamera_cl;
    spCamera->SetPosition(-200.0f, 0.0f, 0.0f);
    m_spCollector->SetCamera(spCamera);
    EXPECT_EQ(m_spCollector->GetCamera(), spCamera.GetPtr());
    EXPECT_TRUE(Seen());
    m_spCollector->SetCamera(nullptr);
    EXPECT_FALSE(Seen());
}

TEST_F(CVisibilityCollectorTest, HiddenEntitiesAndEntitiesWithoutAModelAreNeverSeen)
{
    m_spPlane->SetPosition(100.0f, 0.0f, 0.0f);
    VSmartPtr<VisBaseEntity_cl> spBare = Vision::Game.CreateEntity("VisBaseEntity_cl", VisVector_cl(100, 0, 0));
    m_spCollector->PerformVisibilityTests();
    EXPECT_TRUE(m_spCollector->IsEntityVisible(m_spPlane));
    EXPECT_FALSE(m_spCollector->IsEntityVisible(spBare));
    m_spPlane->SetHidden(true);
    EXPECT_FALSE(Seen());
}

TEST_F(CVisibilityCollectorTest, ACollectorBelongsToTheContextThatHoldsItAndOutlivesItWithoutAView)
{
    EXPECT_EQ(m_spCollector->GetContext(), m_spContext.GetPtr());
    m_spPlane->SetPosition(-100.0f, 0.0f, 0.0f);
    EXPECT_FALSE(Seen());
    // Another context takes the collector: its camera behind the plane now looks.
    VSmartPtr<VisRenderContext_cl> spOther = new VisRenderContext_cl("Other");
    spOther->GetCamera()->SetPosition(-200.0f, 0.0f, 0.0f);
    spOther->SetVisibilityCollector(m_spCollector);
    EXPECT_EQ(m_spCollector->GetContext(), spOther.GetPtr());
    EXPECT_TRUE(Seen());
    // Without a context there is no view: every entity shown with a model counts as seen.
    spOther = nullptr;
    EXPECT_EQ(m_spCollector->GetContext(), nullptr);
    m_spPlane->SetPosition(-100.0f, 0.0f, 0.0f);
    EXPECT_TRUE(Seen());
    // A context let go of its collector leaves it.
    m_spContext->SetVisibilityCollector(m_spCollector);
    m_spContext->SetVisibilityCollector(nullptr);
    EXPECT_EQ(m_spCollector->GetContext(), nullptr);
}

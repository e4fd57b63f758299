// The fog colour by the view's horizontal angle to the sun: exact keys, interpolation with each
// part truncated, the nearest sample where the samples do not reach round the angle, views and
// suns without a horizontal part, and the distances kept from creation.
#include "Game/GlobalData/TerrainDesc.h"
#include "Game/World/FogColorChanger/FogColorChanger.h"
#include "Platform/Vision/Scene/VisContextCamera.h"
#include "Platform/Vision/Scene/VisWorld.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace
{
constexpr float FOG_TEST_PI = 3.14159265f;

struct SFogTestSample
{
    // In radians from the sun's horizontal direction: 0 looks toward it, pi away from it.
    float m_fAngle;
    uint32_t m_uColour; // 0xAARRGGBB
};

class CFogColorChangerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VisionTestAccess::ResetEngine();
        // Comes before any changer is made, as that takes its distances from the fog it finds. The
        // colour matches no sample, so fog left alone can be recognised.
        Vision::World.SetLinearDepthFog(2000.0f, 18000.0f, 0x11223344u);
        // The height of 0.5 must not matter; only the horizontal part (1, 0) counts for the angle.
        m_Terrain.m_vLightDir = OrvexVector3f(1.0f, 0.0f, 0.5f);
    }
    void TearDown() override { VisionTestAccess::ResetEngine(); }

    void SetSamples(std::initializer_list<SFogTestSample> samples)
    {
        // Each call replaces the samples, which keep the order given; the tests pass unsorted ones
        // on purpose.
        m_Terrain.m_FogColors.Clear();
        for (const SFogTestSample& s : samples)
        {
            STerrainFogColorSample sample;
            sample.m_Color = OrvexColorRGBA::FromWord(s.m_uColour);
            sample.m_fAngle = s.m_fAngle;
            m_Terrain.m_FogColors.PushBack(sample);
        }
    }

    STerrainDesc m_Terrain;
};
} // namespace

TEST_F(CFogColorChangerTest, TheViewsAngleToTheSunChoosesOrBlendsTheSamples)
{
    SetSamples({{0.0f, 0xFFC86400u}, {FOG_TEST_PI, 0xFF0032FAu}});
    CFogColorChanger changer(&m_Terrain);
    ASSERT_TRUE(changer.IsActive());
    struct SCase
    {
        // Lengths differ from 1 to show that only the direction counts. The angle has no sign: y =
        // 1 and y = -2 both give pi / 2.
        float m_fViewX, m_fViewY;
        // For the views square to the sun, half way between the keys: red 200 / 2 + 0 = 100
        // (0x64), green 50 + 25 = 75 (0x4B), blue 0 + 125 (0x7D), alpha 127 + 127 = 254 (0xFE).
        uint32_t m_uExpected;
        const char* m_szWhat;
    };
    for (const SCase& c : {SCase{1.0f, 0.0f, 0xFFC86400u, "toward the sun"},
                           SCase{-3.0f, 0.0f, 0xFF0032FAu, "away from it"},
                           // each channel truncate(a / 2) + truncate(b / 2): alpha 127 + 127
                           SCase{0.0f, 1.0f, 0xFE644B7Du, "square to it"},
                           SCase{0.0f, -2.0f, 0xFE644B7Du, "square to it, the other side"},
                           SCase{0.0f, 0.0f, 0xFFC86400u, "straight up or down: as toward the sun"}})
    {
        changer.UpdateForView(c.m_fViewX, c.m_fViewY);
        EXPECT_EQ(Vision::World.GetFogColour(), c.m_uExpected) << c.m_szWhat;
        EXPECT_EQ(Vision::World.GetFogStart(), 2000.0f) << c.m_szWhat;
        EXPECT_EQ(Vision::World.GetFogEnd(), 18000.0f) << c.m_szWhat;
    }
}

TEST_F(CFogColorChangerTest, TheDistancesAreThoseOfCreationAndASunStraightUpIsAsLookingAtIt)
{
    SetSamples({{0.0f, 0xFF102030u}, {FOG_TEST_PI, 0xFF405060u}});
    CFogColorChanger changer(&m_Terrain);
    // Overwrites the fog after creation; the next update must bring back 2000 and 18000.
    Vision::World.SetLinearDepthFog(10.0f, 20.0f, 0u);
    // Changed after the changer was made and still effective, as the light's direction is read
    // from the terrain at each update.
    m_Terrain.m_vLightDir = OrvexVector3f(0.0f, 0.0f, 1.0f);
    // With a sun along x this view would give pi and the second sample, so getting the first one
    // shows the angle fell to 0.
    changer.UpdateForView(-1.0f, 0.0f);
    EXPECT_EQ(Vision::World.GetFogColour(), 0xFF102030u) << "no horizontal sun: angle 0";
    EXPECT_EQ(Vision::World.GetFogStart(), 2000.0f);
    EXPECT_EQ(Vision::World.GetFogEnd(), 18000.0f);
}

TEST_F(CFogColorChangerTest, ASampleKeyedExactlyAtTheAngleWinsOverCloserBrackets)
{
    // Taken from the changer's own function so that the key equals the angle bit for bit; a
    // written pi / 2 might differ in the last place.
    const float fAngle = CFogColorChanger::HorizontalAngle(0.0f, 1.0f, 1.0f, 0.0f);
    // The exact key stands last, after a pair that would blend to grey, so the search must not
    // stop at the first brackets it finds.
    SetSamples({{fAngle - 0.01f, 0xFF000000u}, {fAngle + 0.01f, 0xFFFFFFFFu}, {0.0f, 0xFF0000FFu}, {fAngle, 0xFF123456u}});
    CFogColorChanger changer(&m_Terrain);
    changer.UpdateForView(0.0f, 1.0f);
    EXPECT_EQ(Vision::World.GetFogColour(), 0xFF123456u);
}

TEST_F(CFogColorChangerTest, SamplesThatDoNotReachRoundTheAngleGiveTheNearestOneAndOneReport)
{
    // The higher key comes first: nearest is decided by the angles, not by the order in the list.
    SetSamples({{2.0f, 0xFF0000AAu}, {1.0f, 0xFF00AA00u}});
    CFogColorChanger changer(&m_Terrain);
    CReportCapture reports;
    changer.UpdateForView(1.0f, 0.0f); // angle 0: nothing below
    EXPECT_EQ(Vision::World.GetFogColour(), 0xFF00AA00u) << "the lowest key above";
    changer.UpdateForView(-1.0f, 0.0f); // angle pi: nothing above
    EXPECT_EQ(Vision::World.GetFogColour(), 0xFF0000AAu) << "the highest key below";
    // The count rises with each update that lacks a sample on one side, while the report is made
    // just the first time.
    EXPECT_EQ(changer.GetUnbracketedCount(), 2);
    EXPECT_EQ(reports.Reports().size(), 1u) << "reported once, not every frame";
    EXPECT_TRUE(reports.Contains("iLowerSampleIdx or iHigherSampleIdx = -1"));
}

TEST_F(CFogColorChangerTest, WithoutSamplesTheFogIsLeftAlone)
{
    CFogColorChanger changer(&m_Terrain);
    EXPECT_FALSE(changer.IsActive());
    changer.UpdateForView(1.0f, 0.0f);
    changer.Update();
    EXPECT_EQ(Vision::World.GetFogColour(), 0x11223344u);
    // A missing terrain is accepted and leaves the changer inactive.
    CFogColorChanger none(nullptr);
    EXPECT_FALSE(none.IsActive());
}

TEST_F(CFogColorChangerTest, UpdateLooksAlongTheMainRenderContextsCamera)
{
    SetSamples({{0.0f, 0xFF0000FFu}, {FOG_TEST_PI, 0xFFFF0000u}});
    CFogColorChanger changer(&m_Terrain);
    VisContextCamera_cl* pCamera = VisRenderContext_cl::GetMainRenderContext()->GetCamera();
    ASSERT_NE(pCamera, nullptr);
    // Column 0 is the camera's forward: (-1, 0, 0), away from the sun.
    pCamera->SetRotationMatrix(VisMatrix3x3_cl(-1.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 1.0f));
    // Takes the view from the camera instead of arguments; the half turn about z makes the angle
    // pi and picks the second sample.
    changer.Update();
    EXPECT_EQ(Vision::World.GetFogColour(), 0xFFFF0000u);
}

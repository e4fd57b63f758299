#include "Game/World/Trails/VaporTrail.h"
#include "OrvexEngine/Interface/Math/Frustum.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
class CVaporTrailTest : public ::testing::Test
{
protected:
    void SetUp() override { CVaporTrail::StaticInit(); }
    void TearDown() override { CVaporTrail::StaticShutdown(); }
};

// After a restart and one station the ribbon fades in over its first stations and out over its
// last twelve; the newest station and the oldest slot are transparent.
TEST_F(CVaporTrailTest, BreakThenEmitFadesTheRibbonInAndOut)
{
    CVaporTrail trail;
    trail.m_uColor = 0x80FFFFFFu;
    trail.m_fOpacity = 0.5f;
    trail.Break();
    CVaporTrail::StaticUpdate();
    for (int k = 0; k < CVaporTrail::STATIONS; ++k)
        ASSERT_EQ(trail.GetStationAlpha(k), 0) << "a restarted ribbon is transparent: " << k;
    trail.Emit(0.0f);
    trail.Emit(-1.0f);
    CVaporTrail::StaticUpdate();
    EXPECT_EQ(trail.GetHead(), 0) << "no station for dt <= 0";
    trail.Emit(0.1f);
    CVaporTrail::StaticUpdate();
    EXPECT_EQ(trail.GetHead(), 1);
    EXPECT_EQ(trail.GetFilledCount(), 32);
    std::vector<int> expected(CVaporTrail::STATIONS);
    for (int k = 1; k < 32; ++k)
    {
        float a = 0.5f;
        if (k > 32 - 12)
            a = static_cast<float>(32 - k) / 12.0f * 0.5f;
        if (k < 3)
            a = static_cast<float>(k) / 3.0f * a;
        expected[static_cast<size_t>(k)] = static_cast<int>(a * 255.0f);
    }
    expected[1] = 0;     // without an owner the newest station stays transparent
    expected[0] = 0x80;  // the newest station's slot keeps the colour's own alpha
    expected[32] = 0x80; // and so does the oldest slot, about to be overwritten
    for (int k = 0; k < CVaporTrail::STATIONS; ++k)
        EXPECT_EQ(trail.GetStationAlpha(k), expected[static_cast<size_t>(k)]) << "station " << k;
    EXPECT_EQ(trail.GetStationAlpha(2), static_cast<int>(2.0f / 3.0f * 0.5f * 255.0f));
    EXPECT_EQ(trail.GetStationAlpha(31), static_cast<int>(0.5f / 12.0f * 255.0f));
}

TEST_F(CVaporTrailTest, WithoutItsOwnerEachStationMakesOneMoreOfTheNewestTransparent)
{
    CVaporTrail trail;
    trail.Break();
    CVaporTrail::StaticUpdate();
    for (int i = 0; i < 5; ++i)
    {
        trail.Emit(0.1f);
        CVaporTrail::StaticUpdate();
    }
    EXPECT_EQ(trail.GetDetachedCount(), 5);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(trail.GetStationAlpha(k), 0) << k;
    EXPECT_GT(trail.GetStationAlpha(6), 0);
}

TEST_F(CVaporTrailTest, ARibbonWithoutSpacingRestartsEmptyAndTheQuadsFollowTheRing)
{
    CVaporTrail trail;
    trail.m_fTextureAdvanceMultiplier = 0.0f;
    trail.Break();
    CVaporTrail::StaticUpdate();
    EXPECT_EQ(trail.GetFilledCount(), 0);
    trail.Emit(0.1f);
    CVaporTrail::StaticUpdate();
    EXPECT_EQ(trail.GetFilledCount(), 1);
    // Quad 0 starts at the newest slot (32 after one station) and joins it to slot 0.
    const uint16_t* pIndices = trail.GetIndices();
    EXPECT_EQ(pIndices[0], 64);
    EXPECT_EQ(pIndices[1], 65);
    EXPECT_EQ(pIndices[2], 1);
    EXPECT_EQ(pIndices[CVaporTrail::INDICES / 2], 64 + 66);
}

// The mesh groups take 4, 8, 16 ... trails; more visible trails than the first group holds
// spill into the next ones in order, and groups without trails draw nothing.
TEST_F(CVaporTrailTest, VisibleTrailsSpillIntoLaterGroupsInOrder)
{
    std::vector<std::unique_ptr<CVaporTrail>> trails;
    for (int i = 0; i < 20; ++i)
    {
        trails.push_back(std::make_unique<CVaporTrail>());
        trails.back()->m_bActive = true;
    }
    CVaporTrail::CreateMeshes();
    ASSERT_EQ(CVaporTrail::GetGroupCount(), 3) << "4 + 8 + 16 cover 20";
    EXPECT_EQ(CVaporTrail::GetGroupCapacity(2), 16);
    const OrvexFrustum everything;
    trails[3]->m_bVisible = false;
    trails[4]->m_bActive = false;
    CVaporTrail::PrepareRender(everything);
    EXPECT_EQ(CVaporTrail::GetGroupTrailCount(0), 4);
    EXPECT_EQ(CVaporTrail::GetGroupTrailCount(1), 8);
    EXPECT_EQ(CVaporTrail::GetGroupTrailCount(2), 6);
    for (int i = 5; i < 20; ++i)
        trails[static_cast<size_t>(i)]->m_bVisible = false;
    CVaporTrail::PrepareRender(everything);
    EXPECT_EQ(CVaporTrail::GetGroupTrailCount(0), 3);
    EXPECT_EQ(CVaporTrail::GetGroupTrailCount(1), 0);
    // A frustum whose inside lies 1000 above the ribbons draws none of them.
    OrvexFrustum away;
    away.AddPlane(0.0f, 0.0f, -1.0f, 1000.0f);
    CVaporTrail::PrepareRender(away);
    EXPECT_EQ(CVaporTrail::GetGroupTrailCount(0), 0);
}
} // namespace

#include "Game/World/Trails/VaporTrail.h"
#include "OrvexEngine/Interface/Math/Frustum.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "Platform/Vision/Scene/VisMeshBufferObject.h"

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

    // The mesh groups' buffers in the scene, in the order they were made.
    static std::vector<VisMeshBuffer_cl*> GroupBuffers()
    {
        std::vector<VisMeshBuffer_cl*> buffers;
        for (int i = 0; i < VisMeshBufferObject_cl::GetObjectCount(); ++i)
        {
            VisMeshBuffer_cl* pBuffer = VisMeshBufferObject_cl::GetObject(i)->GetMeshBuffer();
            if (pBuffer && pBuffer->GetFilename() == "vapour trails")
                buffers.push_back(pBuffer);
        }
        return buffers;
    }

    // The group's slot holds the trail: its indices moved past the slots before it, its vertices.
    static void ExpectInGroup(VisMeshBuffer_cl* pBuffer, int iSlot, const CVaporTrail& trail)
    {
        const std::vector<uint32_t>& indices = *pBuffer->GetIndexBuffer();
        for (int i = 0; i < CVaporTrail::INDICES; ++i)
            ASSERT_EQ(indices[static_cast<size_t>(CVaporTrail::INDICES * iSlot + i)],
                      trail.GetIndices()[i] + static_cast<uint32_t>(CVaporTrail::VERTICES * iSlot))
                << "slot " << iSlot << " index " << i;
        const std::vector<VisModelVertex_t>& vertices = *pBuffer->GetVertexBuffer();
        for (int v = 0; v < CVaporTrail::VERTICES; ++v)
            ASSERT_EQ(vertices[static_cast<size_t>(CVaporTrail::VERTICES * iSlot + v)].m_afPosition[0],
                      trail.GetVertices()[v].x)
                << "slot " << iSlot << " vertex " << v;
    }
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
    // Restarted, quad 0 joins slot 0 to slot 1.
    EXPECT_EQ(trail.GetIndices()[0], 0);
    EXPECT_EQ(trail.GetIndices()[1], 1);
    EXPECT_EQ(trail.GetIndices()[2], 3);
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
// Trails at different places of their rings, drawn in two views one after the other: each
// group slot holds the indices and vertices of the trail drawn there in the last view.
TEST_F(CVaporTrailTest, EachGroupSlotHoldsTheGeometryOfItsTrail)
{
    CEntity3D owner;
    std::vector<std::unique_ptr<CVaporTrail>> trails;
    for (int i = 0; i < 6; ++i)
    {
        trails.push_back(std::make_unique<CVaporTrail>(&owner));
        trails.back()->m_bActive = true;
    }
    CVaporTrail::CreateMeshes();
    for (int i = 0; i < 6; ++i)
    {
        owner.SetPosition(OrvexVector3f(static_cast<float>(i) * 10.0f, 0.0f, 0.0f));
        for (int e = 0; e <= i; ++e)
            trails[static_cast<size_t>(i)]->Emit(0.1f);
        CVaporTrail::StaticUpdate();
    }
    const std::vector<VisMeshBuffer_cl*> buffers = GroupBuffers();
    ASSERT_EQ(buffers.size(), 2u) << "4 + 8 cover 6";
    CVaporTrail::PrepareRender(OrvexFrustum());
    for (int j = 0; j < 4; ++j)
        ExpectInGroup(buffers[0], j, *trails[static_cast<size_t>(j)]);
    ExpectInGroup(buffers[1], 0, *trails[4]);
    ExpectInGroup(buffers[1], 1, *trails[5]);
    trails[1]->m_bVisible = false;
    CVaporTrail::PrepareRender(OrvexFrustum());
    const int aDrawn[] = {0, 2, 3, 4};
    for (int j = 0; j < 4; ++j)
        ExpectInGroup(buffers[0], j, *trails[static_cast<size_t>(aDrawn[j])]);
    ExpectInGroup(buffers[1], 0, *trails[5]);
}

// A trail is in a view while any of its stations is, as its stations move: restarted far
// away, then brought back one station at a time.
TEST_F(CVaporTrailTest, TheViewTestFollowsTheStations)
{
    CEntity3D owner;
    CVaporTrail trail(&owner);
    trail.Break();
    CVaporTrail::StaticUpdate();
    OrvexFrustum nearOrigin; // x below 100
    nearOrigin.AddPlane(1.0f, 0.0f, 0.0f, -100.0f);
    EXPECT_TRUE(trail.IsInFrustum(nearOrigin));
    owner.SetPosition(OrvexVector3f(500.0f, 0.0f, 0.0f));
    trail.Break();
    CVaporTrail::StaticUpdate();
    EXPECT_FALSE(trail.IsInFrustum(nearOrigin));
    owner.SetPosition(OrvexVector3f(50.0f, 0.0f, 0.0f));
    trail.Emit(0.1f);
    CVaporTrail::StaticUpdate();
    EXPECT_TRUE(trail.IsInFrustum(nearOrigin)) << "the newest station came back";
}
} // namespace

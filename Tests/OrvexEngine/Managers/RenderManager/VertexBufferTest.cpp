// The vertex container of sprites and overlay quads: new vertices, a new count replacing the
// old vertices, and counts that are no count.
#include "OrvexEngine/Interface/Managers/RenderManager/VertexBuffer.h"
#include "OrvexEngine/Interface/Useful/DynArrayMemPool.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Each new vertex must come out with both w values at 1 and all else at 0, so code that fills in
// only some of the fields starts from known values.
TEST(CVertexBufferTest, NewVerticesAreZeroButBothW)
{
    CVertexBuffer buffer;
    EXPECT_EQ(buffer.GetVertexCount(), 0);
    buffer.SetVertexCount(3);
    ASSERT_EQ(buffer.GetVertexCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
    {
        const SVertex& vertex = buffer.GetVertex(i);
        const OrvexVector3f& p = vertex.m_vPosition;
        const OrvexVector3f& q = vertex.m_vSecond;
        EXPECT_TRUE(p.x == 0.0f && p.y == 0.0f && p.z == 0.0f && p.w == 1.0f) << i;
        EXPECT_TRUE(q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f) << i;
        EXPECT_EQ(vertex.m_uColor, 0u) << i;
        EXPECT_EQ(vertex.m_fU, 0.0f) << i;
        EXPECT_EQ(vertex.m_fV, 0.0f) << i;
    }
}

TEST(CVertexBufferTest, ANewCountReplacesTheVerticesAndGivesTheOldBlockBack)
{
    // The pool is shared by the whole program and may already have blocks in use, so the checks
    // below compare against this count and not against 0.
    const size_t uBlocksBefore = CDynArrayMemPool::Get()->GetBlocksInUse();
    {
        CVertexBuffer buffer;
        buffer.SetVertexCount(4);
        buffer.GetVertexForWrite(2).m_fU = 0.5f;
        buffer.GetVertexForWrite(2).m_uColor = 0xFF00FF00u;
        EXPECT_EQ(buffer.GetVertex(2).m_fU, 0.5f) << "the vertex written is the vertex read";
        buffer.Commit();
        EXPECT_EQ(buffer.GetVertex(2).m_uColor, 0xFF00FF00u);

        buffer.SetVertexCount(6);
        EXPECT_EQ(buffer.GetVertexCount(), 6);
        EXPECT_EQ(buffer.GetVertex(2).m_fU, 0.0f) << "new vertices, not the old ones kept";
        // One block for this buffer, not two: the block of the 4 old vertices has been given back
        // by the time the count is 6.
        EXPECT_EQ(CDynArrayMemPool::Get()->GetBlocksInUse(), uBlocksBefore + 1);
        buffer.SetVertexCount(0);
        EXPECT_EQ(buffer.GetVertexCount(), 0);
        EXPECT_EQ(CDynArrayMemPool::Get()->GetBlocksInUse(), uBlocksBefore);
        // The count goes up from 0 again so that the destructor has a block to free when the scope
        // ends.
        buffer.SetVertexCount(2);
    }
    EXPECT_EQ(CDynArrayMemPool::Get()->GetBlocksInUse(), uBlocksBefore) << "the destructor frees the vertices";
}

class CVertexBufferCountTest : public testing::TestWithParam<int32_t>
{
};

// Starts from 4 vertices to show that a refused count does not keep the old ones: the buffer drops
// to 0, reports, and takes a proper count afterwards.
TEST_P(CVertexBufferCountTest, ACountThatIsNoCountLeavesTheBufferEmptyAndIsReported)
{
    CVertexBuffer buffer;
    buffer.SetVertexCount(4);
    CReportCapture reports;
    buffer.SetVertexCount(GetParam());
    EXPECT_EQ(buffer.GetVertexCount(), 0);
    EXPECT_TRUE(reports.Contains("CVertexBufferImpl::SetVertexCount"));
    buffer.SetVertexCount(1);
    EXPECT_EQ(buffer.GetVertexCount(), 1) << "the buffer is usable again";
}

INSTANTIATE_TEST_SUITE_P(Counts, CVertexBufferCountTest, testing::Values(-1, INT32_MIN, INT32_MAX),
                         [](const testing::TestParamInfo<int32_t>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the numbers, two of them negative, are given as words.
                             return info.param == -1 ? std::string("MinusOne")
                                                     : info.param == INT32_MIN ? std::string("Lowest")
                                                                               : std::string("Highest");
                         });

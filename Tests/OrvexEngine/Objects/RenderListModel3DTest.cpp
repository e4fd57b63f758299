// Render-list models: one model file in one mesh buffer, drawn item by item or instanced
// between BeginRender and EndRender, each draw in the recorded frame.
#include "Tests/OrvexEngine/Objects/ModelFixture.h"

#include "OrvexEngine/Implementation/Objects/RenderListModel3DImpl.h"
#include "OrvexEngine/Interface/Objects/RenderListModel3D.h"
#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Tests/Support/ReportCapture.h"

namespace
{
// These tests draw a cloud model through its render list and then read the recorded frame back to
// see what reached the renderer. Placed items go in one at a time and an array of world matrices
// goes in as one instanced call. Only calls made while the list is open may leave a draw. The
// frame record is shared static state, so each test clears it just before its own draws. A second
// test runs the same calls on a model whose file does not load.
class CRenderListModel3DTest : public CModelFixture
{
};

// The smallest item the list accepts, holding just a world matrix. GetWorldMatrix returns a
// reference to the member, so an item must outlive the call it is passed to; the temporaries below
// do, as they last to the end of the full expression.
class CPlacedItem : public IRenderListItem
{
public:
    CPlacedItem(float fX, float fY, float fZ) { m_mWorld.SetTranslation(OrvexVector3f(fX, fY, fZ)); }
    const OrvexMatrix4x4& GetWorldMatrix() const override { return m_mWorld; }

private:
    OrvexMatrix4x4 m_mWorld;
};
} // namespace

TEST_F(CRenderListModel3DTest, ItemsAndInstancesAreDrawnBetweenBeginAndEnd)
{
    CRenderListModel3D clouds("Models/Cloud.model");
    EXPECT_EQ(clouds.GetName(), "Models/Cloud.model");
    EXPECT_EQ(clouds.GetImpl()->GetStreamMask(),
              VERTEX_STREAM_POSITION | VERTEX_STREAM_NORMAL | VERTEX_STREAM_TEX0 | VERTEX_STREAM_INDEXBUFFER);
    // The render list has a vertex buffer of its own but uses the very index buffer of the mesh.
    EXPECT_NE(clouds.GetImpl()->GetMeshBuffer(), clouds.GetImpl()->GetMesh()->GetMeshBuffer());
    EXPECT_EQ(clouds.GetImpl()->GetMeshBuffer()->GetIndexBuffer(), clouds.GetImpl()->GetMesh()->GetMeshBuffer()->GetIndexBuffer());

    VisionTestAccess::ClearFrameRecord();
    clouds.RenderItem(CPlacedItem(1.0f, 1.0f, 1.0f)); // before BeginRender: nothing
    clouds.BeginRender();
    clouds.RenderItem(CPlacedItem(100.0f, 0.0f, 500.0f));
    OrvexMatrix4x4 matrices[3];
    for (int i = 0; i < 3; ++i)
        matrices[i].SetTranslation(OrvexVector3f(static_cast<float>(i), 0.0f, 300.0f));
    clouds.RenderInstanced(0, 3, matrices);
    clouds.EndRender();
    clouds.RenderInstanced(0, 3, matrices); // after EndRender: nothing

    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    // Four draw calls were made and two fell outside the open list. The three instances share one
    // record, so one item plus one instanced call gives 2.
    ASSERT_EQ(frame.m_MeshDraws.size(), 2u);
    EXPECT_EQ(frame.m_MeshDraws[0].m_sMesh, "Models/Cloud.model");
    EXPECT_EQ(frame.m_MeshDraws[0].m_sTexture, "Textures/Cloud.dds");
    EXPECT_EQ(frame.m_MeshDraws[0].m_iPrimitiveCount, 2);
    EXPECT_EQ(frame.m_MeshDraws[0].m_Positions, std::vector<VisVector_cl>{VisVector_cl(100.0f, 0.0f, 500.0f)});
    EXPECT_EQ(frame.m_MeshDraws[1].m_iInstanceCount, 3);
    // The last matrix was made with i = 2, hence x = 2 at z = 300.
    EXPECT_EQ(frame.m_MeshDraws[1].m_Positions[2], VisVector_cl(2.0f, 0.0f, 300.0f));
}

TEST_F(CRenderListModel3DTest, FileThatCannotLoadDrawsNothing)
{
    // The capture has to exist before the model, because the constructor is what reports the
    // missing file.
    CReportCapture reports;
    CRenderListModel3D none("Models/Crater.model");
    EXPECT_TRUE(reports.Contains("Models/Crater.model"));
    VisionTestAccess::ClearFrameRecord();
    none.BeginRender();
    none.RenderItem(CPlacedItem(0.0f, 0.0f, 0.0f));
    OrvexMatrix4x4 matrix;
    none.RenderInstanced(0, 1, &matrix);
    none.EndRender();
    EXPECT_TRUE(VisionTestAccess::GetOpenFrame().m_MeshDraws.empty());
    // Even with nothing to draw, the begin and end calls must leave mesh rendering switched off.
    EXPECT_FALSE(Vision::RenderLoopHelper.IsMeshRendering());
}

// The 3D texts of debug drawing, made by the 3D objects once registered: where the text is,
// what it shows and in which colour, and that it goes with its primitive.
#include "OrvexEngine/Implementation/Managers/DebugDraw/DebugDrawManagerImpl.h"
#include "OrvexEngine/Implementation/Managers/DebugDraw/DebugVisionMeshPrimitive.h"
#include "OrvexEngine/Implementation/Objects/DebugText3D.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Platform/Vision/VisionFixture.h"

#include <string>

namespace
{
// Each test runs with the fixture data directory added, a font loaded from it and the 3D texts
// registered, so that the manager's DrawText3D can make real text primitives. The set-up order
// matters, because the font's path is relative to that directory.
class CDebugText3DTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Tests/Fixtures"));
        ASSERT_TRUE(m_Font.Load("Fonts/Small.fnt"));
        CDebugText3D::Register();
    }
    void TearDown() override
    {
        // Undoes the set-up in reverse: the text registration goes before the base fixture takes
        // the engine down.
        CDebugText3D::Unregister();
        CVisionTest::TearDown();
    }

    // Texts keep a pointer to this font, not a copy. As a fixture member it outlives the manager
    // that each test holds locally.
    CFont m_Font;
};
} // namespace

TEST_F(CDebugText3DTest, ShowsTheTextAtThePositionInTheColoursChannels)
{
    CDebugDrawManagerImpl manager;
    const OrvexVector3f vPosition(1.0f, 2.0f, 3.0f);
    // The colour is packed as alpha, red, green, blue: 0x80 = 128, 0xff = 255, 0x40 = 64, 0x00 =
    // 0, which gives the four channel fractions checked below.
    manager.DrawText3D(&vPosition, u"AB", &m_Font, 0x80ff4000u, 0.5f);
    // The cast yields null for any other kind of primitive, so the check also shows that a text
    // primitive was made.
    auto* pPrimitive = dynamic_cast<CDebugText3DPrimitive*>(manager.GetPrimitive(0));
    ASSERT_NE(pPrimitive, nullptr);
    auto* pText = dynamic_cast<CDebugText3D*>(pPrimitive->GetText());
    ASSERT_NE(pText, nullptr);
    CText3D* pText3D = pText->GetText();
    EXPECT_EQ(std::u16string(pText3D->GetText()), u"AB");
    EXPECT_EQ(pText3D->GetPosition().x, 1.0f);
    EXPECT_EQ(pText3D->GetPosition().z, 3.0f);
    EXPECT_TRUE(pText3D->IsVisible());
    EXPECT_EQ(pText3D->GetFont(), &m_Font);
    const OrvexColorRGBAf color = pText3D->GetColor();
    EXPECT_FLOAT_EQ(color.r, 1.0f);
    EXPECT_FLOAT_EQ(color.g, 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(color.b, 0.0f);
    EXPECT_FLOAT_EQ(color.a, 128.0f / 255.0f);
    ASSERT_NE(pText3D->GetTextMesh(), nullptr);
    EXPECT_EQ((*pText3D->GetTextMesh()->GetVertexBuffer())[0].m_uColor, 0x80ff4000u);

    // Two updates of 1.0 outlast the 0.5 given to DrawText3D. The text goes with its primitive, so
    // pText3D must not be used after this.
    manager.Update(1.0f);
    manager.Update(1.0f);
    EXPECT_EQ(manager.GetPrimitiveCount(), 0);
}

// The primitive draws the text: its own mesh holds the text's triangles in the text's colour,
// placed at the text's position.
TEST_F(CDebugText3DTest, ThePrimitivesMeshIsTheTextsTrianglesAtItsPosition)
{
    CDebugDrawManagerImpl manager;
    const OrvexVector3f vPosition(1.0f, 2.0f, 3.0f);
    manager.DrawText3D(&vPosition, u"AB", &m_Font, 0x80ff4000u, 0.5f);
    auto* pPrimitive = dynamic_cast<CDebugText3DPrimitive*>(manager.GetPrimitive(0));
    ASSERT_NE(pPrimitive, nullptr);
    const VisMeshBuffer_cl* pText = static_cast<CDebugText3D*>(pPrimitive->GetText())->GetText()->GetTextMesh();
    ASSERT_NE(pText, nullptr);
    const std::vector<VisModelVertex_t>& vText = *pText->GetVertexBuffer();
    ASSERT_EQ(vText.size(), 12u) << "two characters of two triangles";

    const VisMeshBuffer_cl* pMesh = pPrimitive->GetMeshBuffer();
    // 2 characters x 2 triangles x 3 vertices = 12. The loop below indexes both buffers up to this
    // count, so a mismatch has to stop the test here.
    ASSERT_EQ(pMesh->GetVertexCount(), 12);
    EXPECT_EQ(pMesh->GetPrimitiveType(), VIS_PRIMITIVE_TRIANGLE_LIST);
    EXPECT_EQ(pMesh->GetPrimitiveCount(), 4);
    const std::vector<VisModelVertex_t>& vDrawn = *pMesh->GetVertexBuffer();
    for (size_t i = 0; i < vText.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Vertex positions equal the text's own, without the offset. The place is carried by the
        // mesh object alone, so it is applied once.
        EXPECT_FLOAT_EQ(vDrawn[i].m_afPosition[0], vText[i].m_afPosition[0]);
        EXPECT_FLOAT_EQ(vDrawn[i].m_afPosition[1], vText[i].m_afPosition[1]);
        EXPECT_FLOAT_EQ(vDrawn[i].m_afPosition[2], vText[i].m_afPosition[2]);
        EXPECT_EQ(vDrawn[i].m_uColor, 0x80ff4000u);
    }
    ASSERT_EQ(pMesh->GetIndexCount(), 12);
    EXPECT_EQ((*pMesh->GetIndexBuffer())[11], 11u);
    const VisVector_cl& vPlace = pPrimitive->GetMeshObject()->GetPosition();
    EXPECT_EQ(vPlace.x, 1.0f);
    EXPECT_EQ(vPlace.y, 2.0f);
    EXPECT_EQ(vPlace.z, 3.0f);
}

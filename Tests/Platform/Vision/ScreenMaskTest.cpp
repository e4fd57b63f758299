// Screen masks of the headless engine: drawn by RenderScreenMasks over the window in the order
// of their orders (a lower order on top), only while visible, as one rectangle or one per
// entry of their rectangle list, each a 2D draw in the frame record.
#include "Tests/Platform/Vision/VisionFixture.h"
#include "Tests/Support/FrameRecordPrinting.h"

#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisScreenMask.h"

#include <vector>

namespace
{
// Gives each test an 800 by 600 window and two helpers: NewMask builds a small untextured mask,
// and DrawMasks runs one mask pass and returns what it drew.
class CScreenMaskTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        VVideoConfig config;
        config.m_iXRes = 800;
        config.m_iYRes = 600;
        VisHeadlessWindow::Open(config, 0);
    }

    static std::vector<VisDraw2D_t> DrawMasks()
    {
        // Clearing first limits the result to this pass, so a test can call DrawMasks repeatedly
        // and compare the outcomes.
        VisionTestAccess::ClearFrameRecord();
        Vision::Renderer.RenderScreenMasks();
        const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void.
        EXPECT_EQ(frame.CountCalls(VIS_CALL_SCREEN_MASKS), 1);
        return frame.GetDraws2D(VIS_DRAW2D_SCREEN_MASK);
    }

    // The caller must hold the returned pointer for as long as the mask should be drawn, since
    // releasing the last reference destroys the mask and takes it out of the pass.
    static VSmartPtr<VisScreenMask_cl> NewMask(int iOrder, uint32_t uColour)
    {
        VSmartPtr<VisScreenMask_cl> spMask = new VisScreenMask_cl;
        spMask->SetTextureObject(nullptr);
        // With no texture to take a size from, the mask needs an explicit one; a mask without area
        // is not drawn.
        spMask->SetTargetSize(10.0f, 10.0f);
        spMask->SetOrder(iOrder);
        spMask->SetColor(uColour);
        return spMask;
    }
};
} // namespace

TEST_F(CScreenMaskTest, MasksAreDrawnHighestOrderFirstAndInCreationOrderWithinAnOrder)
{
    // The colours serve as identifiers. The topmost mask is created first, so creation order alone
    // would give 1, 2, 3, 4. Sorting by descending order gives 1000000, 0, 0, -5, and the tie
    // keeps creation order, hence 2, 3, 4, 1.
    VSmartPtr<VisScreenMask_cl> spTop = NewMask(-5, 1u);
    VSmartPtr<VisScreenMask_cl> spBottom = NewMask(1000000, 2u);
    VSmartPtr<VisScreenMask_cl> spFirstOfTwo = NewMask(0, 3u);
    VSmartPtr<VisScreenMask_cl> spSecondOfTwo = NewMask(0, 4u);
    std::vector<uint32_t> vColours;
    for (const VisDraw2D_t& draw : DrawMasks())
        vColours.push_back(draw.m_uColour);
    EXPECT_EQ(vColours, (std::vector<uint32_t>{2u, 3u, 4u, 1u}));
}

TEST_F(CScreenMaskTest, OnlyVisibleMasksWithAnAreaAreDrawnAndDestroyedMasksAreGone)
{
    VSmartPtr<VisScreenMask_cl> spShown = NewMask(0, 1u);
    VSmartPtr<VisScreenMask_cl> spHidden = NewMask(0, 2u);
    spHidden->SetVisibleBitmask(0);
    VSmartPtr<VisScreenMask_cl> spFlat = NewMask(0, 3u);
    spFlat->SetTargetSize(10.0f, 0.0f);
    // The count covers hidden and flat masks too, so it is compared with itself later instead of
    // with the number drawn.
    const int iCount = VisScreenMask_cl::GetMaskCount();
    ASSERT_EQ(DrawMasks().size(), 1u);
    // This was the only reference, so the mask is deleted here. The other two still exist but draw
    // nothing, which leaves the pass empty.
    spShown = nullptr;
    EXPECT_EQ(VisScreenMask_cl::GetMaskCount(), iCount - 1);
    EXPECT_TRUE(DrawMasks().empty());
}

TEST_F(CScreenMaskTest, AMaskShowsItsTextureAtTheTexturesSizeUntilSizedAndTurnsOnlyWhenRotationIsOn)
{
    // No target size is set in this test, so the 64 by 32 texture decides the rectangle: right is
    // 100 + 64 = 164 and bottom is 50 + 32 = 82.
    VTextureObject* pTexture = Vision::TextureManager.CreateEmpty2DTextureObject("Logo", 64, 32);
    VSmartPtr<VisScreenMask_cl> spMask = new VisScreenMask_cl;
    spMask->SetTextureObject(pTexture);
    spMask->SetPos(100.0f, 50.0f);
    spMask->SetTransparency(VIS_TRANSP_ALPHA);
    spMask->SetFiltering(false);
    // The centre is given relative to the mask's position but recorded in window coordinates: 100
    // + 32 = 132 and 50 + 16 = 66.
    spMask->SetRotationCenter(32.0f, 16.0f);
    spMask->SetRotationAngle(30.0f);
    // at() throws when nothing was drawn, so the test fails instead of reading past the end.
    VisDraw2D_t draw = DrawMasks().at(0);
    EXPECT_EQ(draw.m_sTexture, "Logo");
    EXPECT_FLOAT_EQ(draw.m_fLeft, 100.0f);
    EXPECT_FLOAT_EQ(draw.m_fRight, 164.0f);
    EXPECT_FLOAT_EQ(draw.m_fBottom, 82.0f);
    EXPECT_EQ(draw.m_uTransparency, VIS_TRANSP_ALPHA);
    EXPECT_EQ(draw.m_uRenderFlags & VIS_RENDERSTATEFLAG_FILTERING, 0);
    EXPECT_EQ(draw.m_iViewportWidth, 800);
    EXPECT_EQ(draw.m_fRotation, 0.0f) << "rotation off";
    // The angle set earlier was kept while rotation was off, so switching it on is enough to give
    // 30.
    spMask->SetUseRotation(true);
    // The range may run past 1; the draw carries 1.25 unclamped.
    spMask->SetTextureRange(0.25f, 0.0f, 1.25f, 1.0f);
    draw = DrawMasks().at(0);
    EXPECT_FLOAT_EQ(draw.m_fRotation, 30.0f);
    EXPECT_FLOAT_EQ(draw.m_fCenterX, 132.0f);
    EXPECT_FLOAT_EQ(draw.m_fCenterY, 66.0f);
    EXPECT_FLOAT_EQ(draw.m_fU0, 0.25f);
    EXPECT_FLOAT_EQ(draw.m_fU1, 1.25f);
}

TEST_F(CScreenMaskTest, ARectangleListDrawsEachEntryFromItsTexelsInTheMasksColour)
{
    VTextureObject* pPage = Vision::TextureManager.CreateEmpty2DTextureObject("Page", 64, 32);
    VSmartPtr<VisScreenMask_cl> spMask = new VisScreenMask_cl;
    spMask->SetTextureObject(pPage);
    spMask->SetColor(0x80FF8000u);
    // Fields not assigned below keep their defaults, and the checks rely on them: the source top
    // is 0 and the colour is white.
    VisScreenMaskRect_t aRects[2];
    aRects[0].m_fSourceLeft = 8.0f;
    aRects[0].m_fSourceWidth = 16.0f;
    aRects[0].m_fSourceHeight = 8.0f;
    aRects[0].m_fLeft = 10.0f;
    aRects[0].m_fTop = 20.0f;
    aRects[0].m_fWidth = 16.0f;
    aRects[0].m_fHeight = 8.0f;
    // The copy must come before the colour change, so that the entries differ in colour alone.
    aRects[1] = aRects[0];
    aRects[1].m_uColour = 0xFF000000u;
    spMask->SetRectangles(aRects, 2);
    EXPECT_EQ(spMask->GetRectangleCount(), 2);
    const std::vector<VisDraw2D_t> vDraws = DrawMasks();
    ASSERT_EQ(vDraws.size(), 2u) << "the rectangles only, not the mask's own";
    // Source texels are divided by the texture size: 8 / 64 = 0.125, (8 + 16) / 64 = 0.375 and 8 /
    // 32 = 0.25.
    EXPECT_FLOAT_EQ(vDraws[0].m_fU0, 0.125f);
    EXPECT_FLOAT_EQ(vDraws[0].m_fU1, 0.375f);
    EXPECT_FLOAT_EQ(vDraws[0].m_fV1, 0.25f);
    EXPECT_FLOAT_EQ(vDraws[0].m_fRight, 26.0f);
    EXPECT_FLOAT_EQ(vDraws[0].m_fBottom, 28.0f);
    EXPECT_EQ(vDraws[0].m_uColour, 0x80FF8000u) << "a white entry leaves the mask's colour";
    // The product is taken per channel: the full top byte keeps 0x80, and the zero bytes clear the
    // rest.
    EXPECT_EQ(vDraws[1].m_uColour, 0x80000000u) << "an entry's colour multiplies the mask's";
    spMask->SetRectangles(nullptr, 0);
    EXPECT_EQ(DrawMasks().size(), 1u) << "no list: the mask's own rectangle again";
}

/*
 * Checks the overlay layer and the material its sprites draw with. Texts and sprites join the
 * layer's one shared list when constructed and leave it when hidden or destroyed, so the tests
 * compare against a count taken beforehand instead of a fixed number. The rest covers the
 * reference size chosen from the window's aspect, the texel shift a sprite derives from its
 * texture, and the listeners a material calls when it changes.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlaySprite2D.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayText2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

namespace
{
TEST(OverlayRendererTest, ReferenceSizeFollowsTheWindowsAspect)
{
    // 1280 / 720 is about 1.78 and gets the wide 810; 1024 / 768 is about 1.33 and gets 608. The
    // limit of 1.55 belongs to the wide side, so 1549 / 1000 just misses it.
    EXPECT_EQ(810.0f, COverlayRenderer::GetReferenceSizeFor(1280, 720).x);
    EXPECT_EQ(608.0f, COverlayRenderer::GetReferenceSizeFor(1024, 768).x);
    EXPECT_EQ(810.0f, COverlayRenderer::GetReferenceSizeFor(1550, 1000).x) << "exactly 1.55 is wide";
    EXPECT_EQ(608.0f, COverlayRenderer::GetReferenceSizeFor(1549, 1000).x);
    EXPECT_EQ(810.0f, COverlayRenderer::GetReferenceSizeFor(1280, 0).x) << "a ratio that is no number keeps the wide size";
    EXPECT_EQ(810.0f, COverlayRenderer::GetReferenceSizeFor(0, 0).x) << "no window yet";
    EXPECT_EQ(456.0f, COverlayRenderer::GetReferenceSizeFor(1024, 768).y);
}

TEST(OverlayRendererTest, HidingATextTakesItOutOfTheLayerAndShowingItPutsItBackOnce)
{
    const int32_t iBefore = COverlayRenderer::Get().GetDrawableCount();
    COverlayText2D text;
    // Changing the priority of a registered text must not leave a second entry, hence one more
    // drawable and not two.
    text.SetPriority(3);
    EXPECT_EQ(iBefore + 1, COverlayRenderer::Get().GetDrawableCount());
    text.SetVisible(false);
    EXPECT_FALSE(COverlayRenderer::Get().IsRegistered(&text));
    // The capture starts after the hide, so it covers just the two calls that show the text.
    CReportCapture reports;
    text.SetVisible(true);
    text.SetVisible(true);
    EXPECT_EQ(iBefore + 1, COverlayRenderer::Get().GetDrawableCount());
    EXPECT_FALSE(reports.Contains("already in this queue")) << "showing a shown text inserts nothing";
}

TEST(OverlayRendererTest, ASpriteSamplesItsTextureAtTexelCentres)
{
    COverlaySprite2D sprite;
    CMaterial material;
    material.SetColor(OrvexColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f));
    sprite.SetMaterial(material);
    EXPECT_FLOAT_EQ(0.0f, sprite.GetTexelOffset().x) << "no texture: no shift, no division";
    EXPECT_FLOAT_EQ(0.0f, sprite.GetTexelOffset().y);
    EXPECT_EQ(OrvexColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f), sprite.GetMaterial().GetColor());

    // Width and height are handled separately: five texels give 0.5 / 4 = 0.125, while a height of
    // one would make the divisor zero and so keeps a shift of 0.
    CTexture wide("OverlaySpriteTest_Wide", OrvexVector2f(5.0f, 1.0f));
    material.SetTexture(&wide);
    sprite.SetMaterial(material);
    EXPECT_FLOAT_EQ(0.125f, sprite.GetTexelOffset().x) << "0.5 / (5 - 1)";
    EXPECT_FLOAT_EQ(0.0f, sprite.GetTexelOffset().y) << "one texel high: not shifted";
    EXPECT_EQ(&wide, sprite.GetMaterial().GetTexture());
}

TEST(OverlayRendererTest, DestroyedObjectsLeaveTheLayer)
{
    const int32_t iBefore = COverlayRenderer::Get().GetDrawableCount();
    {
        COverlaySprite2D sprite;
        COverlayText2D text;
        EXPECT_EQ(iBefore + 2, COverlayRenderer::Get().GetDrawableCount());
    }
    EXPECT_EQ(iBefore, COverlayRenderer::Get().GetDrawableCount());
}

class CRendererChangeCounter
{
public:
    void OnChange() { ++m_iChanges; }
    int m_iChanges = 0;
};

TEST(MaterialTest, ColourAndTextureChangesCallTheListeners)
{
    CMaterial material;
    EXPECT_EQ(OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f), material.GetColor());
    EXPECT_EQ(nullptr, material.GetTexture());
    CRendererChangeCounter counter;
    material.GetChangeListeners().Add(&counter, &CRendererChangeCounter::OnChange);
    CTexture texture;
    material.SetColor(OrvexColorRGBAf(0.5f, 0.5f, 0.5f, 0.25f));
    material.SetTexture(&texture);
    material.SetSecondTexture(&texture);
    // One call for each of the three setters; the second texture counts as a change like the
    // first.
    EXPECT_EQ(3, counter.m_iChanges);
    EXPECT_EQ(&texture, material.GetTexture());
    EXPECT_EQ(&texture, material.GetSecondTexture());
}
} // namespace

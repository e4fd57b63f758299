#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlaySprite2D.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayText2D.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
TEST(OverlayRendererTest, ReferenceSizeFollowsTheWindowsAspect)
{
    EXPECT_EQ(810.0f, COverlayRenderer::GetReferenceSizeFor(1280, 720).x);
    EXPECT_EQ(608.0f, COverlayRenderer::GetReferenceSizeFor(1024, 768).x);
    EXPECT_EQ(608.0f, COverlayRenderer::GetReferenceSizeFor(1550, 1000).x) << "exactly 1.55 is not wide";
    EXPECT_EQ(810.0f, COverlayRenderer::GetReferenceSizeFor(1551, 1000).x);
    EXPECT_EQ(608.0f, COverlayRenderer::GetReferenceSizeFor(1280, 0).x) << "a window without height is not wide";
    EXPECT_EQ(608.0f, COverlayRenderer::GetReferenceSizeFor(0, 0).x) << "no window yet";
    EXPECT_EQ(456.0f, COverlayRenderer::GetReferenceSizeFor(1024, 768).y);
}

// What the overlay layer puts down over a screen this frame.
std::vector<SOverlayDrawRecord> DrawOverlays()
{
    CScreen screen(640.0f, 456.0f);
    COverlayRenderer::Get().Render(&screen);
    return screen.GetOverlayRenderContext()->GetRecords();
}

TEST(OverlayRendererTest, VisibleObjectsAreDrawnInPriorityOrderWhateverTheOrderOfCreation)
{
    const size_t uBefore = DrawOverlays().size();
    COverlayColoredQuad top;
    top.SetPriority(99999);
    top.SetColor(OrvexColorRGBA(255, 0, 0, 255));
    COverlayText2D text;
    text.SetPriority(5);
    text.SetText(u"Hello");
    text.SetAlignment(1, 7);
    COverlaySprite2D sprite;
    sprite.SetPriority(0);
    COverlayColoredQuad hidden;
    hidden.SetVisible(false);

    const std::vector<SOverlayDrawRecord> vRecords = DrawOverlays();
    ASSERT_EQ(uBefore + 3, vRecords.size()) << "hidden quads stay registered but draw nothing";
    EXPECT_TRUE(COverlayRenderer::Get().IsRegistered(&hidden));
    const SOverlayDrawRecord& last = vRecords.back();
    EXPECT_EQ(SOverlayDrawRecord::KIND_QUAD, last.m_eKind);
    EXPECT_EQ(99999, last.m_iPriority);
    EXPECT_FLOAT_EQ(1.0f, last.m_Color.r);
    EXPECT_FLOAT_EQ(0.0f, last.m_Color.g);
    const SOverlayDrawRecord& middle = vRecords[vRecords.size() - 2];
    EXPECT_EQ(SOverlayDrawRecord::KIND_TEXT, middle.m_eKind);
    EXPECT_EQ("Hello", middle.m_sText);
    EXPECT_EQ(1, middle.m_iHorizontalAlignment);
    EXPECT_EQ(2, middle.m_iVerticalAlignment) << "any other value aligns right or bottom";
    const SOverlayDrawRecord& first = vRecords[vRecords.size() - 3];
    EXPECT_EQ(SOverlayDrawRecord::KIND_SPRITE, first.m_eKind);
    EXPECT_EQ("", first.m_sTexture) << "a sprite without texture draws its material's colour";
    EXPECT_FLOAT_EQ(1.0f, first.m_Color.a);
}

TEST(OverlayRendererTest, AnOverlayShownLastGoesBelowTheOthersOfItsPriority)
{
    COverlayColoredQuad a;
    a.SetPriority(7);
    a.SetColor(OrvexColorRGBA(1, 0, 0, 255));
    COverlayColoredQuad b;
    b.SetPriority(7);
    b.SetColor(OrvexColorRGBA(2, 0, 0, 255));
    std::vector<SOverlayDrawRecord> vRecords = DrawOverlays();
    std::vector<float> vReds;
    for (const SOverlayDrawRecord& record : vRecords)
        if (record.m_iPriority == 7)
            vReds.push_back(record.m_Color.r * 255.0f);
    ASSERT_EQ(2u, vReds.size());
    EXPECT_FLOAT_EQ(2.0f, vReds[0]) << "b was inserted last: drawn first";
    a.SetPriority(7); // the same priority: nothing moves
    b.SetPriority(8);
    vRecords = DrawOverlays();
    EXPECT_EQ(8, vRecords.back().m_iPriority);
}

TEST(OverlayRendererTest, HidingATextTakesItOutOfTheLayerAndShowingItPutsItBackOnce)
{
    const int32_t iBefore = COverlayRenderer::Get().GetDrawableCount();
    COverlayText2D text;
    text.SetPriority(3);
    EXPECT_EQ(iBefore + 1, COverlayRenderer::Get().GetDrawableCount());
    text.SetVisible(false);
    EXPECT_FALSE(COverlayRenderer::Get().IsRegistered(&text));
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

class CChangeCounter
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
    CChangeCounter counter;
    material.GetChangeListeners().Add(&counter, &CChangeCounter::OnChange);
    CTexture texture;
    material.SetColor(OrvexColorRGBAf(0.5f, 0.5f, 0.5f, 0.25f));
    material.SetTexture(&texture);
    material.SetSecondTexture(&texture);
    EXPECT_EQ(3, counter.m_iChanges);
    EXPECT_EQ(&texture, material.GetTexture());
    EXPECT_EQ(&texture, material.GetSecondTexture());
}
} // namespace

// The sun's lens flare on an 800 x 600 video: its masks as made, alphas at the centre, at 7/8
// of the way to the edge and on the edge, the sprites along the line through the centre with
// the half sizes of the previous update, all hidden while the sun is behind the camera, and no
// update while the video has no size.
#include "Game/World/LensFlares/LensFlares.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisScreenMask.h"
#include "Tests/Game/World/WeatherTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class CLensFlaresTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VisionTestAccess::ResetEngine();
        m_Data.Add();
        m_pFlares = std::make_unique<CLensFlares>(800, 600);
    }
    void TearDown() override
    {
        m_pFlares.reset();
        Vision::File.RemoveAllDataDirectories();
        VisionTestAccess::ResetEngine();
    }

    // The sun at (x, y) on an 800 x 600 screen of the video's own aspect.
    static SLensFlareView Sun(float fX, float fY, bool bVisible = true)
    {
        SLensFlareView view;
        view.m_bVisible = bVisible;
        view.m_fSunX = fX;
        view.m_fSunY = fY;
        view.m_iVideoWidth = 800;
        view.m_iVideoHeight = 600;
        view.m_fScreenAspect = 800.0f / 600.0f;
        return view;
    }

    static float Alpha(const VisScreenMask_cl* pMask) { return static_cast<float>(pMask->GetColor() >> 24); }
    static void Pos(const VisScreenMask_cl* pMask, float& fX, float& fY) { pMask->GetPos(fX, fY); }

    CWeatherDataFolder m_Data;
    std::unique_ptr<CLensFlares> m_pFlares;
};
} // namespace

TEST_F(CLensFlaresTest, TenSpritesAndAWashAreMadeHiddenWithTheirTexturesAndBlending)
{
    const int iMasksBefore = VisScreenMask_cl::GetMaskCount();
    {
        CLensFlares flares(800, 600);
        EXPECT_EQ(VisScreenMask_cl::GetMaskCount(), iMasksBefore + 11);
        EXPECT_TRUE(flares.IsHidden());
        EXPECT_FLOAT_EQ(flares.GetVideoAspect(), 800.0f / 600.0f);
        const int aiSizes[CLensFlares::SPRITE_COUNT] = {64, 32, 16, 32, 16, 32, 32, 64, 32, 64};
        for (int i = 0; i < CLensFlares::SPRITE_COUNT; ++i)
        {
            const VisScreenMask_cl* pSprite = flares.GetSprite(i);
            ASSERT_NE(pSprite, nullptr);
            ASSERT_NE(pSprite->GetTextureObject(), nullptr) << i;
            char szName[64];
            std::snprintf(szName, sizeof(szName), "VorennaProject/FX/lens_flare/l%02d.dds", i + 1);
            EXPECT_EQ(pSprite->GetTextureObject()->GetFilename(), szName);
            EXPECT_EQ(pSprite->GetVisibleBitmask(), 0u) << i;
            EXPECT_EQ(pSprite->GetTransparency(), VIS_TRANSP_ADDITIVE) << i;
            EXPECT_EQ(pSprite->GetOptions() & VisScreenMask_cl::OPTION_DEPTH_WRITE, 0u) << i;
            EXPECT_FLOAT_EQ(flares.GetSpriteHalfSize(i), aiSizes[i] * 0.5f) << "half the larger side " << i;
        }
        const VisScreenMask_cl* pWash = flares.GetWash();
        EXPECT_EQ(pWash->GetTextureObject(), nullptr) << "plain colour";
        EXPECT_EQ(pWash->GetTransparency(), VIS_TRANSP_ALPHA);
        EXPECT_EQ(pWash->GetVisibleBitmask(), 0u);
        float fWidth = 0, fHeight = 0;
        pWash->GetTargetSize(fWidth, fHeight);
        EXPECT_EQ(fWidth, 800.0f);
        EXPECT_EQ(fHeight, 600.0f);
    }
    EXPECT_EQ(VisScreenMask_cl::GetMaskCount(), iMasksBefore) << "every mask let go";
}

TEST_F(CLensFlaresTest, AlphasFallFromTheCentreToTheEdgeUnderTheirCaps)
{
    struct SCase
    {
        float m_fSunX, m_fSunY;
        float m_fFlare, m_fWash;
        const char* m_szWhat;
    };
    for (const SCase& c : {SCase{400.0f, 300.0f, 0.9f, 0.6f, "centre: both caps"},
                           SCase{750.0f, 300.0f, 0.9f, 0.1f, "7/8 to the right edge: the flare's 1.0 capped"},
                           SCase{400.0f, 37.5f, 0.9f, 0.1f, "7/8 to the top edge"},
                           SCase{800.0f, 300.0f, 0.0f, 0.0f, "on the edge"},
                           SCase{790.0f, 580.0f, 0.2f, 0.02f, "the nearer edge counts: 0.975 of the way"},
                           SCase{400.0f, 600.0f, 0.0f, 0.0f, "on the bottom edge"},
                           SCase{1200.0f, 300.0f, 0.0f, 0.0f, "off the screen: not below 0"}})
    {
        m_pFlares->UpdateForView(Sun(c.m_fSunX, c.m_fSunY));
        EXPECT_NEAR(m_pFlares->GetFlareAlpha(), c.m_fFlare, 1e-5f) << c.m_szWhat;
        EXPECT_NEAR(m_pFlares->GetWashAlpha(), c.m_fWash, 1e-5f) << c.m_szWhat;
        EXPECT_EQ(Alpha(m_pFlares->GetSprite(3)), static_cast<float>(static_cast<int>(m_pFlares->GetFlareAlpha() * 255.0f)))
            << c.m_szWhat;
        EXPECT_EQ(Alpha(m_pFlares->GetWash()), static_cast<float>(static_cast<int>(m_pFlares->GetWashAlpha() * 255.0f)))
            << c.m_szWhat;
        EXPECT_FALSE(m_pFlares->IsHidden()) << c.m_szWhat << ": shown even at alpha 0";
        EXPECT_EQ(m_pFlares->GetWash()->GetVisibleBitmask(), 0xFFFFFFFFu) << c.m_szWhat;
    }
    m_pFlares->m_fFlaresMaxAlpha = 0.3f;
    m_pFlares->m_fBlindMaxAlpha = 0.05f;
    m_pFlares->UpdateForView(Sun(400.0f, 300.0f));
    EXPECT_EQ(Alpha(m_pFlares->GetSprite(0)), 76.0f) << "int(0.3 x 255)";
    EXPECT_EQ(Alpha(m_pFlares->GetWash()), 12.0f) << "int(0.05 x 255)";
    EXPECT_FLOAT_EQ(m_pFlares->GetFlareAlpha(), 0.3f);
    EXPECT_FLOAT_EQ(m_pFlares->GetWashAlpha(), 0.05f);
}

TEST_F(CLensFlaresTest, SpritesLieAlongTheLineThroughTheCentreAtTheirFactors)
{
    // Half way to the right edge: sprite 1 (1.4) lies 1.4 times as far right of the centre as
    // the sun, sprite 10 (-1.6) 1.6 times as far left; each placed by its corner.
    m_pFlares->UpdateForView(Sun(600.0f, 300.0f));
    for (int i = 0; i < CLensFlares::SPRITE_COUNT; ++i)
    {
        float fX = 0, fY = 0;
        Pos(m_pFlares->GetSprite(i), fX, fY);
        const float s = static_cast<float>(std::max(m_pFlares->GetSprite(i)->GetTextureObject()->GetTextureWidth(),
                                                    m_pFlares->GetSprite(i)->GetTextureObject()->GetTextureHeight())) *
                        0.5f;
        EXPECT_FLOAT_EQ(fX + s - 400.0f, 200.0f * CLensFlares::SPRITE_POSITION_FACTORS[i]) << i;
        EXPECT_FLOAT_EQ(fY + s, 300.0f) << i;
    }
    // At the centre every sprite is centred on it.
    m_pFlares->UpdateForView(Sun(400.0f, 300.0f));
    float fX = 0, fY = 0;
    Pos(m_pFlares->GetSprite(0), fX, fY);
    EXPECT_FLOAT_EQ(fX, 400.0f - 32.0f);
    EXPECT_FLOAT_EQ(fY, 300.0f - 32.0f);
}

TEST_F(CLensFlaresTest, ASpriteIsPlacedWithTheHalfSizeOfThePreviousUpdate)
{
    // Sprite 7 (16 x 32): its half size is 16 from its texture, then half the larger of 16 and
    // int(32 / (4/3)) (23 in floats), and its height becomes that x 4/3.
    const int iSprite = 6;
    const float r = 800.0f / 600.0f;
    const float fHeightCut = static_cast<float>(static_cast<int>(32.0f / r));
    m_pFlares->UpdateForView(Sun(400.0f, 300.0f));
    float fX = 0, fY = 0;
    Pos(m_pFlares->GetSprite(iSprite), fX, fY);
    EXPECT_FLOAT_EQ(fX, 400.0f - 16.0f) << "the texture's half size the first time";
    EXPECT_FLOAT_EQ(m_pFlares->GetSpriteHalfSize(iSprite), fHeightCut * 0.5f);
    EXPECT_LT(m_pFlares->GetSpriteHalfSize(iSprite), 16.0f);
    float fWidth = 0, fHeight = 0;
    m_pFlares->GetSprite(iSprite)->GetTargetSize(fWidth, fHeight);
    EXPECT_FLOAT_EQ(fWidth, 16.0f);
    EXPECT_FLOAT_EQ(fHeight, fHeightCut * r);
    m_pFlares->UpdateForView(Sun(400.0f, 300.0f));
    Pos(m_pFlares->GetSprite(iSprite), fX, fY);
    EXPECT_FLOAT_EQ(fX, 400.0f - fHeightCut * 0.5f) << "the stored half size after";
}

TEST_F(CLensFlaresTest, AnUprightViewWidensItsSprites)
{
    // A view half as wide (split screen side by side, aspect 2/3): the half screen is
    // 800 x (4/3) / (2 x 2/3) = 800 wide, and sprite 4 (32 x 16) becomes int(32 x 4/3) / (2/3) wide.
    SLensFlareView view = Sun(800.0f, 300.0f);
    view.m_fScreenAspect = 2.0f / 3.0f;
    m_pFlares->UpdateForView(view);
    EXPECT_FLOAT_EQ(m_pFlares->GetFlareAlpha(), 0.9f) << "the sun in the middle of the wide half screen";
    float fWidth = 0, fHeight = 0;
    m_pFlares->GetSprite(3)->GetTargetSize(fWidth, fHeight);
    EXPECT_FLOAT_EQ(fWidth, 42.0f / (2.0f / 3.0f));
    EXPECT_FLOAT_EQ(fHeight, 16.0f);
    EXPECT_FLOAT_EQ(m_pFlares->GetSpriteHalfSize(3), 21.0f);
}

TEST_F(CLensFlaresTest, TheMasksHideWhileTheSunIsBehindTheCamera)
{
    m_pFlares->UpdateForView(Sun(400.0f, 300.0f));
    ASSERT_FALSE(m_pFlares->IsHidden());
    m_pFlares->UpdateForView(Sun(400.0f, 300.0f, false));
    EXPECT_TRUE(m_pFlares->IsHidden());
    for (int i = 0; i < CLensFlares::SPRITE_COUNT; ++i)
        EXPECT_EQ(m_pFlares->GetSprite(i)->GetVisibleBitmask(), 0u) << i;
    EXPECT_EQ(m_pFlares->GetWash()->GetVisibleBitmask(), 0u);
    m_pFlares->UpdateForView(Sun(400.0f, 300.0f));
    EXPECT_FALSE(m_pFlares->IsHidden());
    EXPECT_EQ(m_pFlares->GetSprite(9)->GetVisibleBitmask(), 0xFFFFFFFFu);
}

TEST_F(CLensFlaresTest, NothingIsUpdatedWhileTheVideoHasNoSize)
{
    m_pFlares->UpdateForView(Sun(400.0f, 300.0f));
    const uint32_t uColour = m_pFlares->GetSprite(0)->GetColor();
    SLensFlareView view = Sun(800.0f, 300.0f);
    view.m_iVideoWidth = 0;
    view.m_iVideoHeight = 0;
    m_pFlares->UpdateForView(view);
    EXPECT_EQ(m_pFlares->GetSprite(0)->GetColor(), uColour);
    EXPECT_FLOAT_EQ(m_pFlares->GetFlareAlpha(), 0.9f);
    float fX = 0, fY = 0;
    Pos(m_pFlares->GetSprite(0), fX, fY);
    EXPECT_FALSE(std::isnan(fX) || std::isnan(fY));
    // A flare made before the video had a size takes the aspect when it has one.
    CLensFlares early(0, 0);
    early.UpdateForView(Sun(400.0f, 300.0f));
    EXPECT_FLOAT_EQ(early.GetFlareAlpha(), 0.9f);
}

TEST_F(CLensFlaresTest, TheSunSourceLiesFarAlongItsDirection)
{
    m_pFlares->SetSunDirection(OrvexVector3f(0.3f, -0.8f, 0.5f));
    EXPECT_FLOAT_EQ(m_pFlares->GetSunSource().x, 30000.0f);
    EXPECT_FLOAT_EQ(m_pFlares->GetSunSource().y, -80000.0f);
    EXPECT_FLOAT_EQ(m_pFlares->GetSunSource().z, 50000.0f);
}

// Rain on the engine object of the stand-ins: one entry per player screen, made again when the
// layout changes (split screen), the 3 s fades, the altitude fade, the model's lean against
// the camera's motion, the texture's scroll, drops in about half the frames, and screens
// without an entry ignored.
#include "Game/VNManagers/DirtManager/DirtManager.h"
#include "Game/World/Precipitation/PrecipitationManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Game/World/WeatherTestSupport.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
// Fixture that gives each test a created engine and an 800 by 600 window already split into
// viewports. Tests build their own manager or single rain object. The layout is changed through
// m_pRender, and a living manager follows it without being told.
class CPrecipitationTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        m_Data.Add();
        CreateEngine();
        m_pRender = GetOrvexEngine()->GetRenderManager();
        OpenWeatherWindow(800, 600);
        m_pRender->RebuildScreenViewports();
        // Viewport 0 is the whole window, so player screens count from 1 and rain entry i belongs
        // to screen i + 1. A fatal failure in SetUp keeps the test body from running on a wrong
        // layout.
        ASSERT_EQ(m_pRender->GetScreenViewportCount(), 2) << "the whole window and one player";
    }
    void TearDown() override
    {
        // The fixture's members would otherwise live until its destructor, after the base has torn
        // down, so the cameras are released here first.
        m_apCameras[0].reset();
        m_apCameras[1].reset();
        CEngineFixture::TearDown();
        // The data directories are global state, so they are cleared here to keep the next test
        // from inheriting this one's folder.
        Vision::File.RemoveAllDataDirectories();
    }

    // A camera for each player screen of the layout, at the position given.
    void PlaceCameras(const OrvexVector3f& vPosition)
    {
        // Starts at 1 to skip the whole window and stops at 2, the size of the camera array. Only
        // the screens of the current layout are covered, so a test that splits the screen does so
        // before calling this.
        for (int i = 1; i < m_pRender->GetScreenViewportCount() && i <= 2; ++i)
        {
            // Existing cameras are kept, so a second call moves the same cameras instead of
            // replacing them.
            if (!m_apCameras[i - 1])
                m_apCameras[i - 1] = std::make_unique<CCamera>();
            m_apCameras[i - 1]->SetPosition(vPosition);
            // The viewport gets a plain pointer; the fixture stays the owner.
            m_pRender->GetScreenViewport(i)->m_pCamera = m_apCameras[i - 1].get();
        }
    }

    CWeatherDataFolder m_Data;
    CRenderManager* m_pRender = nullptr;
    // Index i serves viewport i + 1.
    std::unique_ptr<CCamera> m_apCameras[2];
};
} // namespace

TEST_F(CPrecipitationTest, EachPlayerScreenHasAnEntryMadeAgainWhenTheLayoutChanges)
{
    CPrecipitationManager rain("Rain01.dds");
    ASSERT_EQ(rain.GetEntryCount(), 1);
    EXPECT_EQ(rain.GetObject(0)->GetScreen(), 1);
    EXPECT_EQ(rain.GetDirtManager(0)->GetScreen(), 1);
    EXPECT_EQ(rain.GetDirtManager(0)->GetCameraManager(), nullptr);
    // Nothing is called on the manager here: the layout change alone has to rebuild its entries.
    // Objects and dirt managers are fetched again afterwards because the earlier pointers may
    // belong to removed entries.
    m_pRender->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    ASSERT_EQ(rain.GetEntryCount(), 2) << "split screen";
    // Checked first because two null passes would also compare equal below.
    ASSERT_NE(rain.GetObject(0)->GetShaderPass(), nullptr);
    EXPECT_EQ(rain.GetObject(1)->GetShaderPass(), rain.GetObject(0)->GetShaderPass()) << "one model, one pass";
    EXPECT_EQ(rain.GetObject(1)->GetScreen(), 2);
    EXPECT_EQ(rain.GetDirtManager(1)->GetScreen(), 2);
    m_pRender->SetScreenLayout(SCREEN_LAYOUT_QUAD);
    EXPECT_EQ(rain.GetEntryCount(), 4);
    m_pRender->SetScreenLayout(SCREEN_LAYOUT_SINGLE);
    EXPECT_EQ(rain.GetEntryCount(), 1);
}

// Each setting of the manager reaches every screen's rain at once, each by itself.
TEST_F(CPrecipitationTest, EachSettingReachesEveryScreensRainAtOnce)
{
    m_pRender->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    CPrecipitationManager rain("Rain01.dds");
    ASSERT_EQ(rain.GetEntryCount(), 2);
    // The values all differ from one another, so a setting written to the wrong field or component
    // would show.
    rain.SetAltitude(1234.0f);
    rain.SetTextureSlideSpeed(2.5f);
    OrvexVector3f vColor(0.1f, 0.2f, 0.3f);
    // The constructor takes three components; the fourth, which ends up in m_afColor[3], is set by
    // itself.
    vColor.w = 0.4f;
    rain.SetColor(vColor);
    rain.SetFallVelocity(OrvexVector3f(1.0f, -2.0f, -30.0f));
    for (int i = 0; i < rain.GetEntryCount(); ++i)
    {
        SCOPED_TRACE(i);
        const CPrecipitationObject& object = *rain.GetObject(i);
        EXPECT_FLOAT_EQ(object.m_fAltitude, 1234.0f);
        EXPECT_FLOAT_EQ(object.m_fTextureSlideSpeed, 2.5f);
        EXPECT_FLOAT_EQ(object.m_afColor[0], 0.1f);
        EXPECT_FLOAT_EQ(object.m_afColor[1], 0.2f);
        EXPECT_FLOAT_EQ(object.m_afColor[2], 0.3f);
        EXPECT_FLOAT_EQ(object.m_afColor[3], 0.4f);
        EXPECT_FLOAT_EQ(object.m_vFallVelocity.x, 1.0f);
        EXPECT_FLOAT_EQ(object.m_vFallVelocity.y, -2.0f);
        EXPECT_FLOAT_EQ(object.m_vFallVelocity.z, -30.0f);
    }
    // The altitude alone, set last.
    rain.SetAltitude(800.0f);
    EXPECT_FLOAT_EQ(rain.GetObject(0)->m_fAltitude, 800.0f);
    EXPECT_FLOAT_EQ(rain.GetObject(1)->m_fAltitude, 800.0f);
    m_pRender->SetScreenLayout(SCREEN_LAYOUT_SINGLE);
}

TEST_F(CPrecipitationTest, TheManagerLeavesTheLayoutEventWhenItGoes)
{
    {
        CPrecipitationManager rain("Rain01.dds");
    }
    m_pRender->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL); // would reach the deleted manager
    // A manager built while the screen is already split takes its entries from the current layout,
    // without waiting for a change.
    CPrecipitationManager rain("Rain01.dds");
    EXPECT_EQ(rain.GetEntryCount(), 2);
}

TEST_F(CPrecipitationTest, RainComesAndGoesOverThreeSeconds)
{
    // Height 100 lies far below 900, where the altitude fade for 1000 begins, so only the fade
    // over time affects the intensities here.
    PlaceCameras(OrvexVector3f(0, 0, 100));
    CPrecipitationManager rain("Rain01.dds");
    rain.SetAltitude(1000.0f);
    rain.m_fIntensity = 0.8f;
    EXPECT_EQ(rain.GetFade(), 0.0f);
    // The second argument chooses between a jump and a ramp. With false the fade starts from its
    // present value and moves by dt / 3 in each update.
    rain.SetActive(true, false);
    struct SStep
    {
        float m_fDt, m_fFade;
    };
    // 1.5 s of 3 s gives 0.5, another 1.5 s gives 1, and the last second shows that the fade stops
    // at 1.
    for (const SStep& step : {SStep{1.5f, 0.5f}, SStep{1.5f, 1.0f}, SStep{1.0f, 1.0f}})
    {
        rain.Update(step.m_fDt);
        EXPECT_NEAR(rain.GetFade(), step.m_fFade, 1e-5f);
        EXPECT_NEAR(rain.GetObject(0)->m_fIntensity, 0.8f * step.m_fFade, 1e-5f);
        EXPECT_TRUE(rain.GetObject(0)->IsActive());
    }
    rain.SetActive(false, false);
    rain.Update(1.5f);
    EXPECT_NEAR(rain.GetFade(), 0.5f, 1e-5f);
    // From 0.5 a full 3 s would lead to -0.5; the fade stops at exactly 0, hence the exact
    // comparison.
    rain.Update(3.0f);
    EXPECT_EQ(rain.GetFade(), 0.0f);
    EXPECT_FALSE(rain.GetObject(0)->IsActive()) << "hidden at no intensity";
    rain.SetActive(true, true);
    EXPECT_EQ(rain.GetFade(), 1.0f) << "at once";
    rain.SetActive(false, true);
    EXPECT_EQ(rain.GetFade(), 0.0f);
}

TEST_F(CPrecipitationTest, RainFadesOverTheTopTenthOfItsAltitude)
{
    CPrecipitationObject rain(1, "Rain01.dds");
    rain.m_fAltitude = 1000.0f;
    rain.SetIntensity(0.5f);
    struct SCase
    {
        float m_fHeight, m_fFactor;
    };
    // The factor is (1000 - height) / 100, held between 0 and 1: 950 gives 50 / 100 = 0.5, 990
    // gives 0.1, 900 and below give 1, and 1200 gives 0 instead of a negative value.
    for (const SCase& c : {SCase{0.0f, 1.0f}, SCase{900.0f, 1.0f}, SCase{950.0f, 0.5f}, SCase{990.0f, 0.1f},
                           SCase{1000.0f, 0.0f}, SCase{1200.0f, 0.0f}})
    {
        rain.UpdateAt(0.1f, OrvexVector3f(0, 0, c.m_fHeight));
        EXPECT_NEAR(rain.GetEffectiveIntensity(), 0.5f * c.m_fFactor, 1e-4f) << c.m_fHeight;
    }
}

TEST_F(CPrecipitationTest, TheRainLeansAgainstTheCamerasMotionAveragedOverFourFrames)
{
    CPrecipitationObject rain(1, "Rain01.dds");
    rain.m_vFallVelocity = OrvexVector3f(0.0f, 0.0f, -100.0f);
    // The first frame takes its own time, from the origin: 40 m in 1 s is 40 m/s, a quarter of
    // it in the mean of the four samples.
    rain.UpdateAt(1.0f, OrvexVector3f(40.0f, 0.0f, 0.0f));
    // Column 2 points against the fall, so straight rain gives (0, 0, 1). Here it is (10, 0, 100)
    // divided by its length of about 100.5.
    OrvexVector3f d = rain.GetOrientationMatrix().GetColumn(2);
    const float fLength = std::sqrt(10.0f * 10.0f + 100.0f * 100.0f);
    EXPECT_NEAR(d.x, 10.0f / fLength, 1e-5f);
    EXPECT_NEAR(d.y, 0.0f, 1e-5f);
    EXPECT_NEAR(d.z, 100.0f / fLength, 1e-5f);
    EXPECT_FLOAT_EQ(rain.GetGlobalPosition().x, 40.0f) << "at the camera";
    // A still camera for four frames: straight rain along the fall velocity.
    for (int i = 0; i < 4; ++i)
        rain.UpdateAt(0.5f, OrvexVector3f(40.0f, 0.0f, 0.0f));
    d = rain.GetOrientationMatrix().GetColumn(2);
    EXPECT_NEAR(d.x, 0.0f, 1e-5f);
    EXPECT_NEAR(d.z, 1.0f, 1e-5f);
    // Climbing straight up leaves it straight: only the horizontal part leans it.
    for (int i = 1; i <= 4; ++i)
        rain.UpdateAt(0.5f, OrvexVector3f(40.0f, 0.0f, 50.0f * static_cast<float>(i)));
    d = rain.GetOrientationMatrix().GetColumn(2);
    EXPECT_NEAR(d.x, 0.0f, 1e-5f);
    EXPECT_NEAR(d.y, 0.0f, 1e-5f);
    // Climbing at 45 degrees, 100 m/s forward and 100 m/s up: the horizontal part leans it by
    // its share of the speed, 100 x 100 / 141.4 = 70.7 m/s against the fall of 100 m/s.
    for (int i = 1; i <= 4; ++i)
        rain.UpdateAt(0.5f, OrvexVector3f(40.0f + 50.0f * static_cast<float>(i), 0.0f, 200.0f + 50.0f * static_cast<float>(i)));
    d = rain.GetOrientationMatrix().GetColumn(2);
    const float fShare = 100.0f / std::sqrt(2.0f);
    const float fLean = std::sqrt(fShare * fShare + 100.0f * 100.0f);
    // With the numbers, 70.7 / 122.5 is about 0.577 across and 100 / 122.5 about 0.816 up.
    EXPECT_NEAR(d.x, fShare / fLean, 1e-5f);
    EXPECT_NEAR(d.y, 0.0f, 1e-5f);
    EXPECT_NEAR(d.z, 100.0f / fLean, 1e-5f);
}

TEST_F(CPrecipitationTest, AFrameWithoutTimeMovesTheRainButLeavesItsState)
{
    CPrecipitationObject rain(1, "Rain01.dds");
    // A full intensity is set so that the zero read below can only come from the skipped frame.
    rain.SetIntensity(1.0f);
    rain.UpdateAt(0.0f, OrvexVector3f(5.0f, 6.0f, 7.0f));
    EXPECT_FLOAT_EQ(rain.GetGlobalPosition().x, 5.0f);
    EXPECT_EQ(rain.GetEffectiveIntensity(), 0.0f) << "no time, no velocity, nothing else";
    EXPECT_EQ(rain.GetSlideOffset(), 0.0f);
}

TEST_F(CPrecipitationTest, TheTextureScrollsAndWrapsAt128AndTheColourGoesToTheEffect)
{
    CPrecipitationObject rain(1, "Rain01.dds");
    ASSERT_NE(rain.GetShaderPass(), nullptr) << "the rain effect of the shader library";
    EXPECT_EQ(rain.GetShaderPass()->GetEffectName(), CPrecipitationObject::EFFECT_NAME);
    rain.m_fTextureSlideSpeed = 50.0f;
    rain.SetIntensity(1.0f);
    float afValue[4] = {};
    rain.UpdateAt(1.0f, OrvexVector3f(0, 0, 0));
    // Despite its name, this constant carries the accumulated scroll offset, speed times time, and
    // not the frame's duration.
    ASSERT_TRUE(rain.GetShaderPass()->GetVertexConstant("fDeltaTime", afValue));
    EXPECT_FLOAT_EQ(afValue[0], 50.0f);
    rain.UpdateAt(1.0f, OrvexVector3f(0, 0, 0));
    rain.UpdateAt(1.0f, OrvexVector3f(0, 0, 0)); // 150 wraps to 22
    ASSERT_TRUE(rain.GetShaderPass()->GetVertexConstant("fDeltaTime", afValue));
    EXPECT_FLOAT_EQ(afValue[0], 22.0f);
    rain.m_afColor[0] = 0.2f;
    rain.m_afColor[1] = 0.3f;
    rain.m_afColor[2] = 0.4f;
    // The colour is handed over here and not in UpdateAt. Its fourth component is the effective
    // intensity, so the altitude fade also reaches the effect's alpha.
    rain.PreRender();
    ASSERT_TRUE(rain.GetShaderPass()->GetPixelConstant("v4fColor", afValue));
    EXPECT_FLOAT_EQ(afValue[0], 0.2f);
    EXPECT_FLOAT_EQ(afValue[2], 0.4f);
    EXPECT_FLOAT_EQ(afValue[3], rain.GetEffectiveIntensity());
    EXPECT_TRUE(rain.IsActive());
}

TEST_F(CPrecipitationTest, AtFullStrengthAScreenGetsADropInAboutHalfTheFrames)
{
    // A fixed seed makes the sequence of drops the same on each run.
    MsvcSrand(5);
    m_pRender->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    PlaceCameras(OrvexVector3f(0, 0, 100));
    CPrecipitationManager rain("Rain01.dds");
    rain.SetAltitude(1000.0f);
    rain.SetActive(true, true);
    ASSERT_EQ(rain.GetEntryCount(), 2);
    // The 2000 frames add up to only 2 s, so the drops pile up against MAX_DROPS. The started
    // count therefore says little about the rate, which is measured separately below.
    for (int i = 0; i < 2000; ++i)
        rain.Update(0.001f); // drops live for seconds: none expires
    for (int i = 0; i < 2; ++i)
    {
        const int iDrops = rain.GetDirtManager(i)->GetStartedCount(EDT_DROP);
        EXPECT_GT(iDrops, 0) << i;
        EXPECT_LE(rain.GetDirtManager(i)->GetActiveCount(EDT_DROP), CDirtManager::MAX_DROPS) << i;
    }
    // Counted without the limit: a fresh manager, its drops expiring at once.
    MsvcSrand(5);
    CPrecipitationManager counted("Rain01.dds");
    counted.SetAltitude(1000.0f);
    counted.SetActive(true, true);
    int iFrames = 0;
    int iDrops = 0;
    for (; iFrames < 2000; ++iFrames)
    {
        // The started count is a running total, so the difference across one update gives that
        // frame's new drops.
        const int iBefore = counted.GetDirtManager(0)->GetStartedCount(EDT_DROP);
        counted.Update(10.0f); // every drop of the frame before has expired
        iDrops += counted.GetDirtManager(0)->GetStartedCount(EDT_DROP) - iBefore;
    }
    // The tolerance accepts roughly 900 to 1100 drops in the 2000 frames.
    EXPECT_NEAR(static_cast<float>(iDrops) / static_cast<float>(iFrames), 0.5f, 0.05f);
    // Above the altitude nothing falls.
    PlaceCameras(OrvexVector3f(0, 0, 5000));
    const int iBefore = counted.GetDirtManager(0)->GetStartedCount(EDT_DROP);
    for (int i = 0; i < 100; ++i)
        counted.Update(10.0f);
    EXPECT_EQ(counted.GetDirtManager(0)->GetStartedCount(EDT_DROP), iBefore);
}

TEST_F(CPrecipitationTest, ScreensWithoutAnEntryAreIgnored)
{
    CPrecipitationManager rain("Rain01.dds");
    // At zero intensity the object is hidden, which makes IsActive a marker: it turns true only if
    // PreRender reaches this object.
    rain.GetObject(0)->SetIntensity(0.0f);
    // In the single layout only screen 1 has an entry. 0 is the whole window, 2 and 3 lie past the
    // end, and -1 lies below the range.
    for (int32_t iScreen : {0, 2, 3, -1})
    {
        rain.PreRender(iScreen);
        EXPECT_FALSE(rain.GetObject(0)->IsActive()) << iScreen;
    }
    // The screen's own call shows the object even at zero intensity, which proves that the calls
    // above really were ignored.
    rain.PreRender(1);
    EXPECT_TRUE(rain.GetObject(0)->IsActive());
}

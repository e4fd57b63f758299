// The storage-access icon on a clock the test sets: how long saves of different lengths keep
// it shown, a new save while it spins, a save that starts as the display ends, and the
// indicator destroyed while its display thread runs.
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/StorageAccessIndicator.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Platform/Vision/VisionFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <thread>

namespace
{
std::atomic<uint64_t> g_uIndicatorNowMs{0};
uint64_t IndicatorTestClock() { return g_uIndicatorNowMs.load(); }

// Waits (in real time, briefly) until the condition holds; false when it never does.
bool WaitFor(const std::function<bool()>& condition)
{
    for (int i = 0; i < 2000; ++i)
    {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

// Lets the display thread take several turns at the clock's present reading.
void LetItTurn() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

class CStorageAccessIndicatorTest : public CVisionTest
{
protected:
    void SetUp() override
    {
        CVisionTest::SetUp();
        ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Tests/Fixtures"));
        g_uIndicatorNowMs.store(0);
        m_pIndicator.reset(new CStorageAccessIndicator("Textures/uncompressed.dds", 3.1415f, &IndicatorTestClock));
    }
    void TearDown() override
    {
        m_pIndicator.reset();
        CVisionTest::TearDown();
    }

    bool IconShown() const { return m_pIndicator->GetIcon().IsVisible(); }

    std::unique_ptr<CStorageAccessIndicator> m_pIndicator;
};

// A save of some length and how long the icon must show for it.
struct SSaveCase
{
    const char* m_szName;
    uint64_t m_uSaveMs;
    uint64_t m_uShownMs;
};

void PrintTo(const SSaveCase& save, std::ostream* pStream) { *pStream << save.m_szName; }

class CStorageSaveLengthTest : public CStorageAccessIndicatorTest, public ::testing::WithParamInterface<SSaveCase>
{
};

TEST_P(CStorageSaveLengthTest, TheIconShowsAtLeastOneSecondAndThreeOnceTheSaveLastedOne)
{
    const SSaveCase& save = GetParam();
    m_pIndicator->Start();
    ASSERT_TRUE(WaitFor([&] { return IconShown(); }));
    // The save runs: the clock passes its first second while the save is still going.
    for (uint64_t uMs = 0; uMs < save.m_uSaveMs; uMs += 250)
    {
        g_uIndicatorNowMs.store(uMs);
        LetItTurn();
    }
    g_uIndicatorNowMs.store(save.m_uSaveMs);
    LetItTurn();
    m_pIndicator->Stop();

    if (save.m_uShownMs > save.m_uSaveMs)
    {
        g_uIndicatorNowMs.store(save.m_uShownMs - 1);
        LetItTurn();
        EXPECT_TRUE(IconShown());
        EXPECT_TRUE(m_pIndicator->IsDisplaying());
    }
    g_uIndicatorNowMs.store(save.m_uShownMs);
    EXPECT_TRUE(WaitFor([&] { return !m_pIndicator->IsDisplaying(); }));
    EXPECT_FALSE(IconShown());
}

const SSaveCase kSaves[] = {
    {"ShortSave", 200, 1000},
    {"SaveLongerThanASecond", 1500, 3000},
    {"SaveLongerThanThreeSeconds", 4000, 4000},
};

INSTANTIATE_TEST_SUITE_P(Saves, CStorageSaveLengthTest, ::testing::ValuesIn(kSaves),
                         [](const ::testing::TestParamInfo<SSaveCase>& info) { return info.param.m_szName; });

TEST_F(CStorageAccessIndicatorTest, AStartWhileSpinningRenewsTheRequestWithoutASecondThread)
{
    CReportCapture reports;
    m_pIndicator->Start();
    ASSERT_TRUE(WaitFor([&] { return IconShown(); }));
    g_uIndicatorNowMs.store(200);
    m_pIndicator->Stop();
    m_pIndicator->Start(); // the next save, while the icon still shows
    EXPECT_TRUE(m_pIndicator->IsActive());
    g_uIndicatorNowMs.store(2500); // well past the short display: the new save holds it
    LetItTurn();
    EXPECT_TRUE(m_pIndicator->IsDisplaying());
    EXPECT_TRUE(IconShown());
    m_pIndicator->Stop();
    g_uIndicatorNowMs.store(3000);
    EXPECT_TRUE(WaitFor([&] { return !m_pIndicator->IsDisplaying(); }));
    EXPECT_FALSE(reports.Contains("not started again"));
}

TEST_F(CStorageAccessIndicatorTest, ASaveStartingAsTheDisplayEndsIsStillShown)
{
    CReportCapture reports;
    for (int i = 0; i < 40; ++i)
    {
        m_pIndicator->Start();
        ASSERT_TRUE(m_pIndicator->IsDisplaying());
        // Far past any display time: the thread ends as soon as the save stops.
        g_uIndicatorNowMs.fetch_add(10000);
        m_pIndicator->Stop();
        m_pIndicator->Start();
        EXPECT_TRUE(m_pIndicator->IsDisplaying()) << "round " << i;
        EXPECT_TRUE(WaitFor([&] { return IconShown(); })) << "round " << i;
        m_pIndicator->Stop();
    }
    EXPECT_FALSE(reports.Contains("not started again"));
}

TEST_F(CStorageAccessIndicatorTest, DestroyedWhileTheIconSpinsItEndsTheThreadFirst)
{
    m_pIndicator->Start();
    ASSERT_TRUE(WaitFor([&] { return IconShown(); }));
    const auto tBefore = std::chrono::steady_clock::now();
    m_pIndicator.reset(); // the save is still active: the thread must not keep it waiting
    EXPECT_LT(std::chrono::steady_clock::now() - tBefore, std::chrono::seconds(1));
}

TEST_F(CStorageAccessIndicatorTest, TheIconIsHiddenNearTheTopRightCornerAtTheTexturesSize)
{
    CTexture texture("Textures/uncompressed.dds", false);
    ASSERT_GT(texture.GetWidth(), 0);
    const COverlaySprite2D& icon = m_pIndicator->GetIcon();
    EXPECT_FALSE(icon.IsVisible());
    EXPECT_FALSE(m_pIndicator->IsDisplaying());
    const float fWidth = static_cast<float>(texture.GetWidth());
    const float fHeight = static_cast<float>(texture.GetHeight());
    EXPECT_EQ(icon.GetSize().x, fWidth);
    EXPECT_EQ(icon.GetSize().y, fHeight);
    const OrvexVector2f vReference = COverlayRenderer::GetReferenceSize();
    EXPECT_FLOAT_EQ(icon.GetPosition().x, vReference.x * 0.5f - fWidth * 1.2f);
    EXPECT_FLOAT_EQ(icon.GetPosition().y, fHeight * 0.8f - vReference.y * 0.5f);
    EXPECT_EQ(icon.GetPriority(), CStorageAccessIndicator::ICON_PRIORITY);
}
} // namespace

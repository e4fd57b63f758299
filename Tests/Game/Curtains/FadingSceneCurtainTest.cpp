// The loading screen without a window: its hints laid out into lines, the languages' suffixes,
// its picture cycle over 13 s with the hint changed while the screen is black, its picture and
// hints changed on the secondary thread while the main thread reloads the hints and fades it,
// and the loading and skip curtains' fades waiting for their lock.
#include "Game/Curtains/VNFadingSceneCurtain.h"

#include "Game/Curtains/VNSkipCutsceneCurtain.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlaySprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "Platform/Win32/Rand.h"
#include "Tests/OrvexEngine/Managers/ManagerTestSupport.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace
{
using CCurtain = CVNFadingSceneCurtain;

std::u16string Repeat(const std::u16string& sPiece, int iTimes)
{
    std::u16string s;
    for (int i = 0; i < iTimes; ++i)
        s += sPiece;
    return s;
}

// The file of the texture the background sprite draws ("" for none).
std::string ShownPicture(const CCurtain& curtain)
{
    const COverlaySprite2D* pBackground = curtain.GetBackground();
    const CTexture* pTexture = pBackground ? pBackground->GetMaterial().GetTexture() : nullptr;
    return pTexture ? pTexture->GetFileName().GetStdString() : std::string();
}

struct SHintCase
{
    const char* m_szName;
    std::u16string m_sText;
    bool m_bJapanese;
    int32_t m_iLines;                // laid out for
    size_t m_auLengths[3];           // of each line
    float m_fFirstY;                 // text y 145, scale 1
    size_t m_uLost;                  // the blanks the lines broke at
};

TEST(CVNFadingSceneCurtainTest, HintsAreWrappedIntoAtMostThreeLines)
{
    const SHintCase CASES[] = {
        {"sixty on one line", Repeat(u"abcde ", 10), false, 1, {60, 0, 0}, 143.5f, 0},
        // Each of the first two lines ends at the first blank more than 43 characters in.
        {"130 with blanks", Repeat(u"abcdefghi ", 13), false, 3, {49, 49, 30}, 143.5f - 16.0f, 2},
        // No blank: all on the first line, placed as for two.
        {"no blank", Repeat(u"x", 100), false, 2, {100, 0, 0}, 143.5f - 8.0f, 0},
        {"Japanese", Repeat(u"\u3042", 100), true, 3, {34, 34, 32}, 143.5f - 16.0f, 0},
        {"empty", u"", false, 0, {0, 0, 0}, 0.0f, 0},
        // However long, three lines at most.
        {"250 with blanks", Repeat(u"abcdefghi ", 25), false, 3, {89, 89, 70}, 143.5f - 16.0f, 2},
    };
    for (const SHintCase& c : CASES)
    {
        const CCurtain::SHintLayout layout = CCurtain::LayoutHint(c.m_sText, c.m_bJapanese, true, 145.0f, 1.0f);
        EXPECT_EQ(layout.m_iLineCount, c.m_iLines) << c.m_szName;
        size_t uTotal = 0;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(layout.m_Lines[i].size(), c.m_auLengths[i]) << c.m_szName << " line " << i;
            uTotal += layout.m_Lines[i].size();
        }
        if (c.m_iLines > 0)
        {
            EXPECT_NEAR(layout.m_afY[0], c.m_fFirstY, 1e-4f) << c.m_szName;
            EXPECT_NEAR(layout.m_afY[1] - layout.m_afY[0], 16.0f, 1e-4f) << c.m_szName;
            // Only the blanks the lines broke at are lost.
            EXPECT_EQ(uTotal + c.m_uLost, c.m_sText.size())
                << c.m_szName;
        }
    }
    // A short screen fits fewer Japanese characters a line.
    EXPECT_EQ(CCurtain::LayoutHint(Repeat(u"\u3042", 50), true, false, 175.0f, 1.1f).m_iLineCount, 2);
}

TEST(CVNFadingSceneCurtainTest, EveryLanguageHasItsSuffixAndOthersTakeTheEnglishOne)
{
    const char* const EXPECTED[] = {"_GB", "_FR", "_DE", "_ES", "_IT", "_PL", "_JAP", "_RUS", "_GB", "_GB"};
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_STREQ(CCurtain::GetLanguageSuffix(i), EXPECTED[i]) << i;
    EXPECT_STREQ(CCurtain::GetLanguageSuffix(-1), "_GB");
}

TEST(CVNFadingSceneCurtainTest, ThePictureFadesToBlackChangesAndFadesBackAfterTwelveSeconds)
{
    // The three pictures in the data, so that each texture carries its file's name.
    ManagerTestSupport::CDataRoot data;
    for (const char* szPicture : CCurtain::BACKGROUNDS)
    {
        std::string sName = szPicture;
        std::replace(sName.begin(), sName.end(), '\\', '/');
        data.Write(sName, SampleModels::MakeTexture(8, 4, 0xff808080u, false));
    }
    CCurtain curtain;
    curtain.Init();
    const int32_t iFirst = curtain.GetPictureIndex();
    ASSERT_GE(iFirst, 0);
    ASSERT_LT(iFirst, 3);
    EXPECT_EQ(ShownPicture(curtain), CCurtain::BACKGROUNDS[iFirst]) << "the picture drawn is the one drawn for";
    curtain.FadeIn();
    float afEntered[4] = {0.0f, -1.0f, -1.0f, -1.0f};
    int32_t iState = curtain.GetCycleState();
    ASSERT_EQ(iState, 0);
    const float DT = 0.05f;
    for (int i = 1; i <= 280; ++i) // 14 s
    {
        curtain.Update(DT);
        const int32_t iNow = curtain.GetCycleState();
        if (iNow != iState && afEntered[iNow] < 0.0f)
            afEntered[iNow] = static_cast<float>(i) * DT;
        if (iNow == 2)
        {
            EXPECT_EQ(curtain.GetBackgroundOpacity(), 0.0f) << "black between pictures";
            EXPECT_EQ(curtain.GetPictureIndex(), iFirst);
            EXPECT_EQ(ShownPicture(curtain), CCurtain::BACKGROUNDS[iFirst]);
        }
        if (iNow == 3)
        {
            EXPECT_EQ(ShownPicture(curtain), CCurtain::BACKGROUNDS[(iFirst + 1) % 3]) << "the next one fades in";
        }
        iState = iNow;
    }
    EXPECT_NEAR(afEntered[1], 12.0f, 0.06f);
    EXPECT_NEAR(afEntered[2], 12.7f, 0.11f);
    EXPECT_NEAR(afEntered[3], 12.9f, 0.11f);
    EXPECT_EQ(curtain.GetPictureIndex(), (iFirst + 1) % 3) << "the next picture of the list";
    EXPECT_EQ(ShownPicture(curtain), CCurtain::BACKGROUNDS[(iFirst + 1) % 3]) << "and the sprite draws it";
    EXPECT_EQ(curtain.GetCycleState(), 0) << "shown again after its fade back";
    EXPECT_FLOAT_EQ(curtain.GetBackgroundOpacity(), 1.0f);
    curtain.DeInit();
}

// Each Init draws the first picture of the cycle and puts it on the background at once, whatever
// the simple curtain under it drew for itself.
TEST(CVNFadingSceneCurtainTest, InitShowsThePictureTheCycleStartsFrom)
{
    ManagerTestSupport::CDataRoot data;
    for (const char* szPicture : CCurtain::BACKGROUNDS)
    {
        std::string sName = szPicture;
        std::replace(sName.begin(), sName.end(), '\\', '/');
        data.Write(sName, SampleModels::MakeTexture(8, 4, 0xff808080u, false));
    }
    // The curtains seed from the clock: each seed stands in for another moment.
    int iDifferentDraws = 0;
    for (unsigned int uSeed = 1; uSeed <= 8; ++uSeed)
    {
        SCOPED_TRACE(testing::Message() << "clock seed " << uSeed);
        FixClockSeed(uSeed);
        CCurtain curtain;
        curtain.Init();
        const int32_t iFirst = curtain.GetPictureIndex();
        ASSERT_GE(iFirst, 0);
        ASSERT_LT(iFirst, 3);
        EXPECT_EQ(ShownPicture(curtain), CCurtain::BACKGROUNDS[iFirst]);
        iDifferentDraws += curtain.GetBackgroundIndex() != iFirst ? 1 : 0;
        curtain.DeInit();
    }
    EXPECT_GT(iDifferentDraws, 0) << "some moment where the simple curtain's own draw is another picture";
}

// The secondary thread animates the curtain while the main thread reloads its hints and fades
// it in and out.
TEST(VNFadingSceneCurtainThreadsTest, TheSecondaryThreadAnimatesWhileTheMainThreadReloadsAndFades)
{
    CCurtain curtain;
    curtain.Init();
    curtain.FadeIn();
    std::atomic<bool> bStop{false};
    std::atomic<int> iTicks{0};
    std::thread secondary([&] {
        while (!bStop.load())
        {
            curtain.Update(0.5f);
            ++iTicks;
        }
    });
    for (int i = 0; i < 300; ++i)
    {
        curtain.ReloadHints();
        if (i % 3 == 0)
            curtain.FadeOut();
        else if (i % 3 == 1)
            curtain.FadeIn();
        else
            curtain.ShowImmediately();
        (void)curtain.GetHintKey();
    }
    while (iTicks.load() < 50)
        std::this_thread::yield();
    bStop = true;
    secondary.join();
    EXPECT_GE(curtain.GetReloadCount(), 300);
    curtain.DeInit();
}

// The hint changes while the picture is black: at the black step's end, with the next picture,
// to the hint of the next draw; not before, and the lines show it.
TEST(CVNFadingSceneCurtainTest, TheHintChangesWithThePictureWhileTheScreenIsBlack)
{
    ManagerTestSupport::CTestEngine engine;
    ManagerTestSupport::CDataRoot data;
    ManagerTestSupport::CTableBytes table(CCurtain::HINT_COUNT);
    for (int i = 0; i < CCurtain::HINT_COUNT; ++i)
    {
        const std::string sKey = CCurtain::HINT_KEYS[i];
        table.Pair(std::u16string(sKey.begin(), sKey.end()), u"Hint " + std::u16string(sKey.begin() + 13, sKey.end()));
    }
    data.Write("Lockit/Hints.bin", table.Bytes());
    engine.GetTextManager()->AddFile("Lockit/Hints.bin");
    CCurtain curtain;
    curtain.Init();
    curtain.FadeIn();
    const std::string sFirst = curtain.GetHintKey();
    ASSERT_FALSE(sFirst.empty());
    // The next draw names the hint the black step shows: a seed whose draw is another hint.
    unsigned int uSeed = 1;
    std::string sNext;
    for (;; ++uSeed)
    {
        MsvcSrand(uSeed);
        sNext = CCurtain::HINT_KEYS[MsvcRand() % CCurtain::HINT_COUNT];
        if (sNext != sFirst)
            break;
    }
    MsvcSrand(uSeed);
    const float DT = 0.05f;
    int32_t iLastState = curtain.GetCycleState();
    float fLastOpacity = curtain.GetBackgroundOpacity();
    bool bChanged = false;
    for (int i = 0; i < 280 && !bChanged; ++i) // 14 s
    {
        curtain.Update(DT);
        const int32_t iState = curtain.GetCycleState();
        bChanged = curtain.GetHintKey() != sFirst;
        if (bChanged)
        {
            EXPECT_EQ(iLastState, 2) << "at the black step's end";
            EXPECT_EQ(iState, 3) << "as the picture starts to come back";
            EXPECT_EQ(fLastOpacity, 0.0f) << "while the screen is black";
        }
        iLastState = iState;
        fLastOpacity = curtain.GetBackgroundOpacity();
    }
    ASSERT_TRUE(bChanged);
    EXPECT_EQ(curtain.GetHintKey(), sNext);
    EXPECT_EQ(curtain.GetLine(0), u"Hint " + std::u16string(sNext.begin() + 13, sNext.end()));
    curtain.DeInit();
}

// The loading and skip curtains take their own lock for every fade and hiding: while another
// thread holds it (as an update does), the call waits and changes nothing; then it runs.
template <class TCurtain>
struct TLockableCurtain : TCurtain
{
    using TCurtain::m_CurtainMutex;
};

template <class TCurtain>
void ExpectTheCallWaitsForTheCurtainsLock(bool bCoveredFirst, void (TCurtain::*pCall)(), int32_t iAfter)
{
    TLockableCurtain<TCurtain> curtain;
    curtain.Init();
    if (bCoveredFirst)
        curtain.ShowImmediately();
    else
        curtain.HideImmediately();
    const int32_t iBefore = curtain.GetState();
    std::unique_lock<std::recursive_mutex> lock(curtain.m_CurtainMutex);
    std::atomic<bool> bStarted{false};
    std::atomic<bool> bDone{false};
    std::thread caller([&] {
        bStarted = true;
        (curtain.*pCall)();
        bDone = true;
    });
    while (!bStarted.load())
        std::this_thread::yield();
    // Given every chance to run, the call still waits.
    for (int i = 0; i < 2000 && !bDone.load(); ++i)
        std::this_thread::yield();
    EXPECT_FALSE(bDone.load());
    EXPECT_EQ(curtain.GetState(), iBefore);
    lock.unlock();
    caller.join();
    EXPECT_EQ(curtain.GetState(), iAfter);
    curtain.DeInit();
}

TEST(VNCurtainLockThreadsTest, FadesAndHidingWaitForTheCurtainsLock)
{
    using CSkip = CVNSkipCutsceneCurtain;
    {
        SCOPED_TRACE("loading curtain");
        ExpectTheCallWaitsForTheCurtainsLock<CCurtain>(true, &CCurtain::FadeOut, COverlayCurtain::CURTAIN_FADING_OUT);
        ExpectTheCallWaitsForTheCurtainsLock<CCurtain>(true, &CCurtain::HideImmediately, COverlayCurtain::CURTAIN_HIDDEN);
        ExpectTheCallWaitsForTheCurtainsLock<CCurtain>(false, &CCurtain::FadeIn, COverlayCurtain::CURTAIN_FADING_IN);
        ExpectTheCallWaitsForTheCurtainsLock<CCurtain>(false, &CCurtain::ShowImmediately, COverlayCurtain::CURTAIN_COVERING);
    }
    {
        SCOPED_TRACE("skip curtain");
        ExpectTheCallWaitsForTheCurtainsLock<CSkip>(true, &CSkip::FadeOut, COverlayCurtain::CURTAIN_FADING_OUT);
        ExpectTheCallWaitsForTheCurtainsLock<CSkip>(true, &CSkip::HideImmediately, COverlayCurtain::CURTAIN_HIDDEN);
        ExpectTheCallWaitsForTheCurtainsLock<CSkip>(false, &CSkip::FadeIn, COverlayCurtain::CURTAIN_FADING_IN);
        ExpectTheCallWaitsForTheCurtainsLock<CSkip>(false, &CSkip::ShowImmediately, COverlayCurtain::CURTAIN_COVERING);
    }
}
} // namespace

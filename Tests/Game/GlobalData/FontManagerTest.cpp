// The game's fonts: font 0 loaded with the manager, each other slot from its file the first time
// it is asked for, and handed out again afterwards; a file the data lacks is a font that draws
// nothing; there are three, and player 0's subtitles language picks among them.
#include "Game/GlobalData/FontManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class CFontManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Data")); }
    void TearDown() override { Vision::File.RemoveAllDataDirectories(); }
};

TEST_F(CFontManagerTest, EachSlotIsLoadedFromItsFileWhenFirstAskedForAndKept)
{
    CFontManager fonts;
    CFont* pFirst = fonts.GetFont(0);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_TRUE(pFirst->IsLoaded());
    EXPECT_STREQ(pFirst->GetFileName(), "VorennaProject/UI/Fonts/Gill_Sans_MT_26.fnt");
    EXPECT_EQ(fonts.GetFont(0), pFirst) << "loaded once";
    // The sample data has only the first font: the others are fonts without glyphs.
    CReportCapture reports;
    for (int32_t iSlot : {1, 2})
    {
        CFont* pFont = fonts.GetFont(iSlot);
        ASSERT_NE(pFont, nullptr) << iSlot;
        EXPECT_FALSE(pFont->IsLoaded()) << iSlot;
        EXPECT_STREQ(pFont->GetFileName(), CFontManager::FONT_FILES[iSlot]);
        EXPECT_NE(pFont, pFirst);
    }
    EXPECT_EQ(reports.Count(), 2u);
}

TEST_F(CFontManagerTest, FontZeroIsLoadedWhenTheManagerIsMade)
{
    CFontManager fonts;
    // The data goes: a font loaded only when first asked for would now draw nothing.
    Vision::File.RemoveAllDataDirectories();
    CReportCapture reports;
    CFont* pFont = fonts.GetFont(0);
    ASSERT_NE(pFont, nullptr);
    EXPECT_TRUE(pFont->IsLoaded());
    EXPECT_EQ(reports.Count(), 0u);
}

// Made before the data is there (a tool's game data), the manager says nothing and loads font 0
// when it is first asked for: from the data then, or said once to be missing.
TEST_F(CFontManagerTest, MadeWithoutTheDataFontZeroIsLoadedAtItsFirstUse)
{
    Vision::File.RemoveAllDataDirectories();
    CReportCapture reports;
    CFontManager early;
    CFontManager missing;
    EXPECT_EQ(reports.Count(), 0u) << "nothing said while made";
    ASSERT_NE(missing.GetFont(0), nullptr);
    EXPECT_FALSE(missing.GetFont(0)->IsLoaded());
    EXPECT_EQ(reports.Count(), 1u) << "said once, at its first use";
    ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Data"));
    ASSERT_NE(early.GetFont(0), nullptr);
    EXPECT_TRUE(early.GetFont(0)->IsLoaded()) << "the data came";
    EXPECT_EQ(reports.Count(), 1u);
}

// The subtitles language of player 0's profile picks the slot whatever index is asked for;
// fonts handed out before a change stay the manager's and come back with the language.
TEST_F(CFontManagerTest, TheSubtitlesLanguageOfPlayerZeroPicksTheFont)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const bool bHadProfiles = pGlobalData->HasProfileData();
    SProfile* pProfile = pGlobalData->GetProfileData()->GetProfile(0);
    ASSERT_NE(pProfile, nullptr);
    SProfile saved;
    saved = *pProfile;
    CFontManager fonts;
    struct SCase
    {
        int32_t m_iLanguage;
        int32_t m_iIndex;
        int32_t m_iFile; // the slot whose file the font is loaded from
    };
    const SCase cases[] = {
        {0, 0, 0}, {0, 1, 1}, {0, 2, 2}, // English: the slot asked for
        {6, 0, 1}, {6, 2, 1},            // Japanese: always font 1
        {1, 0, 2}, {1, 1, 2},            // French: always font 2
        {2, 1, 1}, {7, 0, 0},            // German and Russian: the slot asked for
    };
    CReportCapture reports; // fonts 1 and 2 are not in the sample data
    for (const SCase& c : cases)
    {
        pProfile->SetSubtitlesLanguage(c.m_iLanguage);
        CFont* pFont = fonts.GetFont(c.m_iIndex);
        ASSERT_NE(pFont, nullptr) << c.m_iLanguage << " " << c.m_iIndex;
        EXPECT_STREQ(pFont->GetFileName(), CFontManager::FONT_FILES[c.m_iFile]) << c.m_iLanguage << " " << c.m_iIndex;
    }
    pProfile->SetSubtitlesLanguage(6);
    CFont* pJapanese = fonts.GetFont(0);
    pProfile->SetSubtitlesLanguage(0);
    EXPECT_NE(fonts.GetFont(0), pJapanese);
    EXPECT_EQ(fonts.GetFont(1), pJapanese) << "one font per slot, kept";
    *pProfile = saved;
    if (!bHadProfiles)
        pGlobalData->DestroyProfileData();
}

TEST_F(CFontManagerTest, ThereIsNoFontOutsideTheThreeSlots)
{
    CFontManager fonts;
    CReportCapture reports;
    for (int32_t iSlot : {-1, CFontManager::FONT_COUNT, 1000})
        EXPECT_EQ(fonts.GetFont(iSlot), nullptr) << iSlot;
    EXPECT_EQ(reports.Count(), 3u);
}

TEST(CGlobalDataFonts, TheGameDataHoldsTheGamesFonts)
{
    CGlobalData data;
    EXPECT_NE(data.GetFontManager(), nullptr);
}
} // namespace

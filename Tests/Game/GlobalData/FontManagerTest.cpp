// The game's fonts: each slot loaded from its file the first time it is asked for and handed
// out again afterwards; a file the data lacks is a font that draws nothing; there are three.
#include "Game/GlobalData/FontManager.h"
#include "Game/GlobalData/GlobalData.h"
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

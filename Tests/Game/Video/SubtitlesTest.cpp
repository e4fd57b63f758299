// The subtitles of a movie on its clock: an entry of one to three lines shows from its begin to
// its end, five lines show three for 3/5 of the time and the last two for the rest, entries
// already due start one per update, and a file without entries shows nothing.
#include "Game/Video/Subtitles.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleScrollableTextBox.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A localisation table of the pairs (the engine's binary layout).
std::vector<uint8_t> SubtitlesTestTable(const std::vector<std::pair<std::u16string, std::u16string>>& vPairs)
{
    std::vector<uint8_t> vBytes;
    const auto Int32 = [&vBytes](uint32_t u) {
        for (int i = 0; i < 4; ++i)
            vBytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
    };
    const auto Text = [&vBytes](const std::u16string& s) {
        for (char16_t c : s + u'\0')
        {
            vBytes.push_back(static_cast<uint8_t>(c & 0xFF));
            vBytes.push_back(static_cast<uint8_t>(c >> 8));
        }
    };
    Int32(0);
    Int32(static_cast<uint32_t>(vPairs.size()));
    for (const auto& [sKey, sText] : vPairs)
    {
        Text(sKey);
        Text(sText);
    }
    return vBytes;
}

class CSubtitlesTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Data.String().c_str()));
        ASSERT_TRUE(Vision::File.AddDataDirectory((std::string(SKARROW_SOURCE_DIR) + "/Data").c_str()));
        m_Data.Write("Lockit/Subtitles.bin", SubtitlesTestTable({{u"ONE", u"One line"},
                                                                 {u"TWO", u"First\nSecond"},
                                                                 {u"THREE", u"First\nSecond\nThird"},
                                                                 {u"FIVE", u"L1\nL2\nL3\nL4\nL5"}}));
        CreateEngine();
        GetOrvexEngine()->GetTextManager()->AddFile("Lockit/Subtitles.bin");
    }
    void WriteList(const std::string& sName, const std::string& sEntries)
    {
        m_Data.Write("XML/Subtitles/" + sName, std::vector<uint8_t>(sEntries.begin(), sEntries.end()));
    }

    TestSupport::CTemporaryFolder m_Data{"subtitles"};
};

// Each case: one entry from 1 s to 4 s; the box is checked at times of the movie.
TEST_F(CSubtitlesTest, AnEntryShowsItsPagesWithinItsTime)
{
    struct SCheck
    {
        float m_fTime;     // s of the movie
        bool m_bShowing;
        int m_iFirstLine;  // the first line the box shows
    };
    struct SCase
    {
        const char* m_szKey;
        int m_iLines;
        int m_iPages;
        std::vector<SCheck> m_vChecks;
    };
    const std::vector<SCase> vCases = {
        {"ONE", 1, 1, {{0.9f, false, 0}, {1.2f, true, 0}, {3.8f, true, 0}, {4.4f, false, 0}}},
        {"TWO", 2, 1, {{1.2f, true, 0}, {3.8f, true, 0}, {4.4f, false, 0}}},
        {"THREE", 3, 1, {{1.2f, true, 0}, {3.8f, true, 0}, {4.4f, false, 0}}},
        // Five lines: the first three for 3/5 of the 3 s (1.8 s from the start at 1 s), then
        // lines 4 and 5 until the end.
        {"FIVE", 5, 2, {{1.2f, true, 0}, {2.6f, true, 0}, {3.2f, true, 3}, {3.8f, true, 3}, {4.4f, false, 3}}},
    };
    for (const SCase& test : vCases)
    {
        SCOPED_TRACE(test.m_szKey);
        WriteList("Case.xml", std::string("<MovieSubtitles><Subtitle begin=\"1\" end=\"4\" id=\"") + test.m_szKey +
                                  "\"/></MovieSubtitles>");
        CSubtitles subtitles("Case.xml");
        ASSERT_EQ(subtitles.GetEntryCount(), 1);
        const CSimpleScrollableTextBox* pBox = subtitles.GetTextBox();
        ASSERT_EQ(pBox->GetShownLineCount(), 3) << "the box shows three lines";
        EXPECT_FALSE(pBox->IsVisible());
        float fTime = 0.0f;
        for (const SCheck& check : test.m_vChecks)
        {
            while (fTime < check.m_fTime - 1e-4f)
            {
                fTime += 0.1f;
                subtitles.Update(0.1f, fTime);
            }
            SCOPED_TRACE(check.m_fTime);
            EXPECT_EQ(subtitles.IsShowing(), check.m_bShowing);
            EXPECT_EQ(pBox->IsVisible(), check.m_bShowing);
            if (check.m_bShowing)
            {
                EXPECT_EQ(pBox->GetTotalLineCount(), test.m_iLines);
                EXPECT_EQ(subtitles.GetPageCount(), test.m_iPages);
                EXPECT_EQ(pBox->GetFirstShownLine(), check.m_iFirstLine);
            }
        }
    }
}

TEST_F(CSubtitlesTest, EntriesAlreadyDueStartOnePerUpdateAndANewOneReplacesTheShownOne)
{
    WriteList("Due.xml", "<MovieSubtitles><Subtitle begin=\"0.5\" end=\"9\" id=\"FIVE\"/>"
                         "<Subtitle begin=\"1\" end=\"2\" id=\"ONE\"/><Subtitle begin=\"5\" end=\"6\" id=\"TWO\"/>"
                         "</MovieSubtitles>");
    CSubtitles subtitles("Due.xml");
    ASSERT_EQ(subtitles.GetEntryCount(), 3);
    subtitles.Update(0.0f, 3.0f);
    EXPECT_EQ(subtitles.GetCurrentEntry(), 0) << "the first update starts the first entry only";
    subtitles.Update(0.0f, 3.0f);
    EXPECT_EQ(subtitles.GetCurrentEntry(), 1) << "the next update the second, which replaces it";
    EXPECT_EQ(subtitles.GetTextBox()->GetTotalLineCount(), 1);
    subtitles.Update(0.0f, 3.0f);
    EXPECT_EQ(subtitles.GetCurrentEntry(), 1) << "the third is not due yet";
    EXPECT_EQ(subtitles.GetStartedCount(), 2);
}

// An entry starts once the movie is past its begin: at exactly its begin time it is not due yet.
TEST_F(CSubtitlesTest, AnEntryIsDueOnlyAfterItsBeginTime)
{
    WriteList("Begin.xml", "<MovieSubtitles><Subtitle begin=\"0\" end=\"1\" id=\"ONE\"/>"
                           "<Subtitle begin=\"1.5\" end=\"3\" id=\"TWO\"/></MovieSubtitles>");
    CSubtitles subtitles("Begin.xml");
    ASSERT_EQ(subtitles.GetEntryCount(), 2);
    const struct
    {
        float m_fTime;
        int m_iEntry; // the entry shown last after the update at that time; -1 none yet
    } checks[] = {{0.0f, -1}, {0.25f, 0}, {1.5f, 0}, {1.5f, 0}, {1.5001f, 1}};
    for (const auto& check : checks)
    {
        subtitles.Update(0.0f, check.m_fTime);
        EXPECT_EQ(subtitles.GetCurrentEntry(), check.m_iEntry) << check.m_fTime;
    }
    EXPECT_EQ(subtitles.GetStartedCount(), 2);
}

// An entry that starts while another shows its second page starts from its own first page.
TEST_F(CSubtitlesTest, ANewEntryStartsAtItsFirstPageWhateverTheShownOneWasShowing)
{
    WriteList("Replace.xml", "<MovieSubtitles><Subtitle begin=\"0\" end=\"2.5\" id=\"FIVE\"/>"
                             "<Subtitle begin=\"2.6\" end=\"5\" id=\"FIVE\"/></MovieSubtitles>");
    CSubtitles subtitles("Replace.xml");
    float fTime = 0.0f;
    const auto RunTo = [&](float fUntil) {
        while (fTime < fUntil - 1e-4f)
        {
            fTime += 0.1f;
            subtitles.Update(0.1f, fTime);
        }
    };
    RunTo(2.4f);
    ASSERT_EQ(subtitles.GetCurrentEntry(), 0);
    EXPECT_EQ(subtitles.GetPage(), 1);
    RunTo(2.8f);
    ASSERT_EQ(subtitles.GetCurrentEntry(), 1);
    EXPECT_EQ(subtitles.GetPage(), 0);
    EXPECT_EQ(subtitles.GetTextBox()->GetFirstShownLine(), 0);
    // Its second page comes after 3/5 of its 2.4 s, and shows to its end.
    RunTo(4.4f);
    EXPECT_TRUE(subtitles.IsShowing());
    EXPECT_EQ(subtitles.GetPage(), 1);
    EXPECT_EQ(subtitles.GetTextBox()->GetFirstShownLine(), 3);
}

// An id longer than a key may be is left out, reported with its line; the entries around it and
// an id of the longest length taken (shown as itself, the tables lacking it) play as usual.
TEST_F(CSubtitlesTest, AnEntryWhoseIdIsTooLongIsLeftOut)
{
    const std::string sLongest(CXMLConfigLoader::MAX_SUBTITLE_ID_LENGTH, 'K');
    WriteList("Long.xml", "<MovieSubtitles><Subtitle begin=\"0.5\" end=\"1\" id=\"ONE\"/>\n"
                          "<Subtitle begin=\"1\" end=\"2\" id=\"" + sLongest + "X\"/>\n"
                          "<Subtitle begin=\"1.5\" end=\"2\" id=\"" + std::string(1024 * 1024 - 1000, 'M') + "\"/>\n"
                          "<Subtitle begin=\"2\" end=\"3\" id=\"" + sLongest + "\"/>\n"
                          "<Subtitle begin=\"3\" end=\"4\" id=\"TWO\"/></MovieSubtitles>");
    CReportCapture reports;
    CSubtitles subtitles("Long.xml");
    ASSERT_EQ(subtitles.GetEntryCount(), 3);
    EXPECT_TRUE(reports.Contains("Subtitle on line 2 has an id of 257 bytes (at most 256); left out"));
    EXPECT_TRUE(reports.Contains("Subtitle on line 3 has an id of 1047576 bytes"));
    for (float fTime = 0.6f; fTime < 4.0f; fTime += 0.5f)
        subtitles.Update(0.5f, fTime);
    EXPECT_EQ(subtitles.GetStartedCount(), 3);
    EXPECT_EQ(subtitles.GetCurrentEntry(), 2);
    EXPECT_EQ(subtitles.GetTextBox()->GetTotalLineCount(), 2) << "the last entry's two lines";
}

TEST_F(CSubtitlesTest, AListWithoutEntriesOrAMissingListShowsNothing)
{
    WriteList("Empty.xml", "<MovieSubtitles/>");
    for (const char* szName : {"Empty.xml", "Missing.xml"})
    {
        SCOPED_TRACE(szName);
        CSubtitles subtitles(szName);
        EXPECT_EQ(subtitles.GetEntryCount(), 0);
        for (float fTime = 0.1f; fTime < 3.0f; fTime += 0.1f)
            subtitles.Update(0.1f, fTime);
        EXPECT_FALSE(subtitles.IsShowing());
        EXPECT_FALSE(subtitles.GetTextBox()->IsVisible());
        EXPECT_EQ(subtitles.GetStartedCount(), 0);
    }
}
} // namespace

/*
 * Checks how XML becomes single values, subtitle lists and config records. The attribute tests
 * parse text in memory, while the others write files into a temporary folder mounted as a data
 * directory and load them by relative path. Return values differ in meaning: from the attribute
 * readers true says that something was missing, from LoadXMLConfig it says that the record was
 * read. Doubtful input is judged by the reports captured during the load and by what ends up in
 * the target.
 */
#include "Game/Useful/XMLConfigLoader.h"

#include "Game/GlobalData/SceneConfig.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

namespace
{
// A data folder of its own, mounted for each test.
class CXMLConfigLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vision::Error.SetOutput(false, false);
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Folder.String().c_str()));
    }

    void Write(const char* szName, const std::string& sText) { m_Folder.WriteText(szName, sText); }

    // The elements belong to the document, so a caller has to keep the returned document in a
    // variable while it uses them.
    static TiXmlDocument Parse(const char* szText)
    {
        TiXmlDocument document;
        document.Parse(szText);
        return document;
    }

    TestSupport::CTemporaryFolder m_Folder{"xml-config"};
};
} // namespace

TEST_F(CXMLConfigLoaderTest, BoolAttributesAcceptTrueYesAndOneInAnyCase)
{
    TiXmlDocument document = Parse("<Root><A v='TRUE'/><A v='Yes'/><A v='1'/><A v='0'/><A v='on'/><A/></Root>");
    const TiXmlElement* pRoot = document.RootElement();
    const bool aExpected[] = {true, true, true, false, false};
    // Stops before the sixth element, the one without the attribute, which is tested on its own
    // below.
    for (int i = 0; i < 5; ++i)
    {
        // Starts as the opposite of the expected value, so a reader that leaves it untouched
        // fails.
        bool bValue = !aExpected[i];
        EXPECT_FALSE(CXMLConfigLoader::ReadBoolAttribute(pRoot, "A", "v", bValue, false, i));
        EXPECT_EQ(bValue, aExpected[i]) << i;
    }
    bool bValue = false;
    // Both the missing attribute and the missing child give the default, but only the missing
    // child makes the result true.
    EXPECT_FALSE(CXMLConfigLoader::ReadBoolAttribute(pRoot, "A", "v", bValue, true, 5)) << "missing attribute";
    EXPECT_TRUE(bValue);
    bValue = false;
    EXPECT_TRUE(CXMLConfigLoader::ReadBoolAttribute(pRoot, "B", "v", bValue, true)) << "missing child";
    EXPECT_TRUE(bValue);
    EXPECT_EQ(CXMLConfigLoader::CountChildElements(pRoot, "A"), 6);
    EXPECT_EQ(CXMLConfigLoader::CountChildElements(pRoot, "B"), 0);
}

TEST_F(CXMLConfigLoaderTest, StringAttributesTakeThePrefixWithoutSeparator)
{
    TiXmlDocument document = Parse("<Root><File name='Spitfire.model'/></Root>");
    OrvexString sValue("unchanged");
    // The prefix is joined as it is, so it has to bring its own slash.
    EXPECT_FALSE(CXMLConfigLoader::ReadStringAttribute(document.RootElement(), "File", "name", sValue, "Models/"));
    EXPECT_EQ(sValue, "Models/Spitfire.model");
    EXPECT_FALSE(CXMLConfigLoader::ReadStringAttribute(document.RootElement(), "File", "name", sValue));
    EXPECT_EQ(sValue, "Spitfire.model");
    sValue = "unchanged";
    // With the attribute missing not even the prefix is written; the old value stays.
    EXPECT_TRUE(CXMLConfigLoader::ReadStringAttribute(document.RootElement(), "File", "other", sValue, "x"));
    EXPECT_TRUE(CXMLConfigLoader::ReadStringAttribute(document.RootElement(), "None", "name", sValue));
    EXPECT_EQ(sValue, "unchanged");
}

TEST_F(CXMLConfigLoaderTest, VectorsReadMissingComponentsAsZero)
{
    TiXmlDocument document = Parse("<Root><P x='1.5'/><Q x='1' y='2' z='3'/></Root>");
    // The nines show that missing components are really written as zero and not just left alone.
    // The values in the text are exact in binary, so plain equality works.
    float aVector[3] = {9, 9, 9};
    CXMLConfigLoader::ReadVectorAttributes(document.RootElement()->FirstChildElement("P"), aVector);
    EXPECT_EQ(aVector[0], 1.5f);
    EXPECT_EQ(aVector[1], 0.0f);
    EXPECT_EQ(aVector[2], 0.0f);
    // A null element is allowed and clears the whole vector.
    CXMLConfigLoader::ReadVectorAttributes(nullptr, aVector);
    EXPECT_EQ(aVector[0], 0.0f);
    // True because P lacks y and z, although its x was read; only the complete Q gives false.
    EXPECT_TRUE(CXMLConfigLoader::ReadChildVectorAttributes(document.RootElement(), "P", aVector));
    EXPECT_FALSE(CXMLConfigLoader::ReadChildVectorAttributes(document.RootElement(), "Q", aVector));
    EXPECT_EQ(aVector[2], 3.0f);
    // A missing child also clears the vector, which still held Q's values.
    EXPECT_TRUE(CXMLConfigLoader::ReadChildVectorAttributes(document.RootElement(), "R", aVector));
    EXPECT_EQ(aVector[0], 0.0f);
}

TEST_F(CXMLConfigLoaderTest, SubtitlesAreKeptInOrderEvenBadlyTimedAndThoseWithoutTimesAreSkipped)
{
    Write("XML/Subtitles/Video/Intro.xml", "<MovieSubtitles>"
                                          "<Subtitle id='INTRO_1' begin='0' end='2.5'/>"
                                          "<Subtitle id='INTRO_2' begin='2' end='4'/>"
                                          "<Subtitle id='INTRO_3' begin='5' end='4.5'/>"
                                          "<Subtitle id='NO_END' begin='6'/>"
                                          "<Subtitle begin='7' end='8'/>"
                                          "</MovieSubtitles>");
    // Has to exist before the load to catch its reports.
    CReportCapture reports;
    CVectorSimple<SSubtitle> subtitles(5, 1.5f);
    // The loader puts the subtitle folder in front of the path and accepts a backslash in it.
    EXPECT_TRUE(CXMLConfigLoader::LoadXMLMovieSubtitles("Video\\Intro.xml", subtitles));
    // Of five entries only NO_END is dropped; the one without an id stays, with an empty id.
    // INTRO_2 begins at 2, before INTRO_1 ends at 2.5, and INTRO_3 ends before it begins, so each
    // brings a report but is kept.
    ASSERT_EQ(subtitles.GetCount(), 4);
    EXPECT_EQ(subtitles[0].m_sId, "INTRO_1");
    EXPECT_EQ(subtitles[1].m_fBegin, 2.0f);
    EXPECT_EQ(subtitles[2].m_fEnd, 4.5f);
    EXPECT_EQ(subtitles[3].m_sId, "");
    EXPECT_TRUE(reports.Contains("end time of previous subtitle is greater than next subtitle begin time"));
    EXPECT_TRUE(reports.Contains("begin time greater than end time"));
    EXPECT_TRUE(reports.Contains("has no begin or no end time"));
}

// Found by DataListsFuzz: "1e300" parsed as a double and became an infinite float time.
TEST_F(CXMLConfigLoaderTest, SubtitleTimesBeyondAFloatAreSkippedNotMadeInfinite)
{
    // The largest float is about 3.403e38, so 3.4e38 just fits while -3.5e38 is too large on the
    // negative side. A time out of range is treated and reported like a missing one.
    Write("XML/Subtitles/Huge.xml", "<MovieSubtitles>"
                                    "<Subtitle id='HUGE_BEGIN' begin='1e300' end='1e301'/>"
                                    "<Subtitle id='HUGE_END' begin='0' end='-3.5e38'/>"
                                    "<Subtitle id='LARGEST' begin='0' end='3.4e38'/>"
                                    "</MovieSubtitles>");
    CReportCapture reports;
    CVectorSimple<SSubtitle> subtitles(5, 1.5f);
    EXPECT_TRUE(CXMLConfigLoader::LoadXMLMovieSubtitles("Huge.xml", subtitles));
    ASSERT_EQ(subtitles.GetCount(), 1);
    EXPECT_EQ(subtitles[0].m_sId, "LARGEST");
    EXPECT_EQ(subtitles[0].m_fEnd, 3.4e38f);
    EXPECT_TRUE(reports.Contains("has no begin or no end time"));
}

TEST_F(CXMLConfigLoaderTest, AMissingSubtitleListAddsNothingAndAPathOutOfTheDataIsNotRead)
{
    // The data folder is a folder of the temporary folder, so "outside.xml" lies beside it.
    TestSupport::CTemporaryFolder outer("xml-outer");
    outer.WriteText("outside.xml", "<MovieSubtitles><Subtitle id='X' begin='0' end='1'/></MovieSubtitles>");
    // Writing a file is what creates the Data folder that is mounted below.
    outer.WriteText("Data/placeholder", "");
    // Takes away the fixture's folder, so that the new Data folder is the only place to read from.
    Vision::File.RemoveAllDataDirectories();
    ASSERT_TRUE(Vision::File.AddDataDirectory((outer / "Data").c_str()));
    CVectorSimple<SSubtitle> subtitles(5, 1.5f);
    EXPECT_TRUE(CXMLConfigLoader::LoadXMLMovieSubtitles("Missing.xml", subtitles));
    // Subtitles lie two folders below Data, so three steps up reach the folder where outside.xml
    // really exists; with no file there, the check would prove nothing.
    EXPECT_TRUE(CXMLConfigLoader::LoadXMLMovieSubtitles("../../../outside.xml", subtitles));
    EXPECT_TRUE(CXMLConfigLoader::LoadXMLMovieSubtitles("..\\..\\..\\outside.xml", subtitles));
    // The calls above return true even when nothing is read, so only the count shows that no entry
    // came in.
    EXPECT_EQ(subtitles.GetCount(), 0);
}

TEST_F(CXMLConfigLoaderTest, TheDebugMenuListIsReadOrLeftUntouched)
{
    Write("MenuScaleform/MissionData.xml", "<DebugMenuData><Level name='London' FileName='QP_London.vscene'/>"
                                           "<Level name='Nameless'/></DebugMenuData>");
    // The Level element is never closed, so the document does not parse.
    Write("MenuScaleform/Broken.xml", "<DebugMenuData><Level name='x'></DebugMenuData>");
    SDebugMenuData data;
    EXPECT_TRUE(CXMLConfigLoader::LoadXMLConfig("MenuScaleform/MissionData.xml", data));
    ASSERT_EQ(data.m_Levels.GetCount(), 2);
    EXPECT_EQ(data.m_Levels[0].m_sFileName, "QP_London.vscene");
    EXPECT_EQ(data.m_Levels[1].m_sFileName, "");
    EXPECT_FALSE(CXMLConfigLoader::LoadXMLConfig("MenuScaleform/Broken.xml", data));
    // The failed load must leave the two levels from the first file in place.
    EXPECT_EQ(data.m_Levels.GetCount(), 2);
}

TEST_F(CXMLConfigLoaderTest, RecordsFromTheGameDataFileAreNotReadFromXml)
{
    // The file exists and parses, so the refusal comes from the type of the record and not from a
    // missing file.
    Write("XML/Scene.xml", "<Scene/>");
    CReportCapture reports;
    SSceneConfig config;
    EXPECT_FALSE(CXMLConfigLoader::LoadXMLConfig("XML/Scene.xml", config));
    EXPECT_TRUE(reports.Contains("game-data file"));
}

/*
 * Checks the medal, mission rating and survival wave tables along the two ways they are filled:
 * from XML, and from a binary image. Most tests read a small XML text or set fields directly,
 * write the table to a stream and read it back, then ask the getters. Damaged images change bytes
 * at computed offsets, so these tests depend on the exact layout of the records. A refused image
 * must leave the table as it was, which is why the checks after a refusal look at values the
 * damaged bytes would have changed. Scenes are addressed by number, 0 to 38, of which 30 to 38 are
 * the quick-play scenes.
 */
#include "Game/GlobalData/MedalData.h"
#include "Game/GlobalData/MissionRatingData.h"
#include "Game/GlobalData/SurvivalData.h"
#include "Tests/Game/GlobalData/GameDataTestSupport.h"
#include "Tests/Game/GlobalData/XmlText.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace GameDataTest;

namespace
{
// Serves a fixed difficulty while it lives and gives the previous reader back at the end. The
// lambda captures nothing, so the value is static and shared: the guard made last decides what is
// read.
class CDifficulty
{
public:
    explicit CDifficulty(int32_t iDifficulty)
    {
        s_iDifficulty = iDifficulty;
        m_pPrevious = CDifficultySource::SetReader([] { return s_iDifficulty; });
    }
    ~CDifficulty() { CDifficultySource::SetReader(m_pPrevious); }

private:
    static int32_t s_iDifficulty;
    CDifficultySource::Reader m_pPrevious;
};
int32_t CDifficulty::s_iDifficulty = DIFFICULTY_NORMAL;

// Holds the odd cases along with the plain ones: Ace has no description, Odd has an identifier
// beyond 27, one mission names a scene that does not exist, and QP_Dover names a medal that is not
// in the table.
const char* const MEDALS_XML = R"(<MedalData>
  <MedalDesc friendly_name="FirstBlood" name_lockit_id="N0" description_lockit_id="D0" vn_id="7"/>
  <MedalDesc friendly_name="Ace" name_lockit_id="N1" vn_id="3"/>
  <MedalDesc friendly_name="Odd" vn_id="40"/>
  <MissionMedalDesc name="Britain_MS_02.vscene">
    <Medal name="Ace" stringParameter="Hangar" numberParameter="4"/>
    <Medal name="Ace"/>
    <Medal name="FirstBlood" numberParameter="2"/>
  </MissionMedalDesc>
  <MissionMedalDesc name="Tostowa_Misja.vscene"><Medal name="Ace"/></MissionMedalDesc>
  <MissionMedalDesc name="QP_Dover.vscene"><Medal name="Nobody"/><Medal name="Odd"/></MissionMedalDesc>
</MedalData>)";

class MedalDataTest : public ::testing::Test
{
protected:
    std::unique_ptr<CMedalData> m_pMedals{new CMedalData};
};

TEST_F(MedalDataTest, MedalsAreFoundByTheirFriendlyNameAndGiveTheirIdentifier)
{
    CXmlText xml(MEDALS_XML);
    CReportCapture reports;
    m_pMedals->ReadXml(xml.Root());
    // The result is the vn_id and not the position: FirstBlood is the first medal but gives 7.
    EXPECT_EQ(m_pMedals->GetMedalIndexByName("FirstBlood"), 7);
    EXPECT_EQ(m_pMedals->GetMedalIndexByName("Ace"), 3);
    EXPECT_EQ(m_pMedals->GetMedalIndexByName("Nobody"), -1);
    EXPECT_TRUE(reports.Contains("no medal is named \"Nobody\""));
    // a missing text repeats the previous medal's
    EXPECT_STREQ(m_pMedals->m_aMedals[1].m_sDescriptionLockitId.c_str(), "D0");
    // Three elements fill places 0 to 2, so place 5 still has the -1 of an unused medal.
    EXPECT_EQ(m_pMedals->m_aMedals[5].m_iId, -1);
}

TEST_F(MedalDataTest, MissionEntriesTakeTheirParametersAndUnknownScenesAreLeftOut)
{
    CXmlText xml(MEDALS_XML);
    CReportCapture reports;
    m_pMedals->ReadXml(xml.Root());
    // Britain_MS_02.vscene is scene 1, and QP_Dover.vscene below is scene 31.
    const SMissionMedalDesc& mission = m_pMedals->m_aMissions[1];
    EXPECT_EQ(mission.m_aEntries[0].m_iMedalId, 3);
    EXPECT_EQ(mission.m_aEntries[0].m_iNumberParameter, 4);
    // Unlike a text, a missing number does not repeat the previous one: after the 4 of the first
    // entry this is -1.
    EXPECT_EQ(mission.m_aEntries[1].m_iNumberParameter, -1);
    EXPECT_STREQ(mission.m_aEntries[1].m_sStringParameter.c_str(), "Hangar") << "a missing text repeats the previous";
    EXPECT_EQ(mission.m_aEntries[2].m_iMedalId, 7);
    EXPECT_TRUE(reports.Contains("MissionMedalDesc name: \"Tostowa_Misja.vscene\" is no mission scene"));
    // A name that no medal has still takes up its entry, with the identifier -1.
    EXPECT_EQ(m_pMedals->m_aMissions[31].m_aEntries[0].m_iMedalId, -1);
    EXPECT_TRUE(reports.Contains("medal identifier 40 is outside 0..27"));
}

// A set with fewer than three medals repeats its last one, name and text, in the entries left;
// it never falls back to the first medal of the table.
TEST_F(MedalDataTest, ASetWithFewerThanThreeMedalsRepeatsItsLastOne)
{
    // FirstBlood has the identifier 0 here, so an entry that fell back to the first medal would
    // show 0 and not Ace's 3.
    CXmlText xml(R"(<MedalData>
  <MedalDesc friendly_name="FirstBlood" vn_id="0"/>
  <MedalDesc friendly_name="Ace" vn_id="3"/>
  <MissionMedalDesc name="Britain_MS_02.vscene">
    <Medal name="Ace" stringParameter="Hangar" numberParameter="4"/>
  </MissionMedalDesc>
</MedalData>)");
    m_pMedals->ReadXml(xml.Root());
    const SMissionMedalDesc& mission = m_pMedals->m_aMissions[1];
    for (int j = 1; j < SMissionMedalDesc::ENTRIES_COUNT; ++j)
    {
        SCOPED_TRACE(j);
        EXPECT_EQ(mission.m_aEntries[j].m_iMedalId, 3);
        EXPECT_STREQ(mission.m_aEntries[j].m_sStringParameter.c_str(), "Hangar");
        // Only the medal and its text are repeated; the 4 of the first entry is not.
        EXPECT_EQ(mission.m_aEntries[j].m_iNumberParameter, -1);
    }
    // The one Ace in the file counts three times, once for itself and once for each of the two
    // repeats.
    EXPECT_EQ(m_pMedals->m_aiMissionCounts[3], 3);
}

TEST_F(MedalDataTest, MissionCountsCountEntriesNotMissions)
{
    CXmlText xml(MEDALS_XML);
    m_pMedals->ReadXml(xml.Root());
    // Both come from scene 1, which lists Ace twice. The Ace of the unknown scene is not counted.
    EXPECT_EQ(m_pMedals->m_aiMissionCounts[3], 2);
    EXPECT_EQ(m_pMedals->m_aiMissionCounts[7], 1);
    // the 37 sets no element filled add their identifier 0 three times each; scene 31's third
    // entry repeats its second, whose identifier is outside the table
    EXPECT_EQ(m_pMedals->m_aiMissionCounts[0], 37 * 3);
}

TEST_F(MedalDataTest, AnImageReadBackIsLoadedAndFindsItsNames)
{
    CXmlText xml(MEDALS_XML);
    m_pMedals->ReadXml(xml.Root());
    COMemoryStream out(128, 1.5f);
    m_pMedals->WriteBinary(out);
    const std::vector<uint8_t> vBytes = StreamBytes(out);
    // The file name takes 264 bytes, 28 medals take 1060 each, 39 scenes take 816 each and the 28
    // counts take 4 each: 264 + 29680 + 31824 + 112 = 61880.
    ASSERT_EQ(vBytes.size(), 61880u);
    EXPECT_EQ(Text(vBytes, 0), "XML/MedalData.xml");
    EXPECT_EQ(I32(vBytes, 264), 7);
    // The scenes start at byte 29944, so this is the identifier in the first entry of scene 1,
    // which is Ace.
    EXPECT_EQ(I32(vBytes, 29944 + 816), 3);
    std::unique_ptr<CMedalData> pRead(new CMedalData);
    CByteSource source(vBytes);
    ASSERT_TRUE(pRead->ReadBinary(source.Stream()));
    EXPECT_TRUE(pRead->IsLoaded());
    EXPECT_EQ(pRead->GetMedalIndexByName("Ace"), 3);
    CReportCapture reports;
    EXPECT_STREQ(pRead->GetMedalDesc(0)->m_sFriendlyName.c_str(), "FirstBlood");
    EXPECT_FALSE(reports.Contains("MedalData.xml")) << "a loaded table never opens its XML source";
}

TEST_F(MedalDataTest, ADamagedImageIsRefusedAndLeavesTheMedalsAsTheyWere)
{
    CXmlText xml(MEDALS_XML);
    m_pMedals->ReadXml(xml.Root());
    COMemoryStream out(128, 1.5f);
    m_pMedals->WriteBinary(out);
    const std::vector<uint8_t> vGood = StreamBytes(out);
    {
        // The undamaged image is accepted first, so the refusal further down can only come from
        // the bytes changed in between.
        CByteSource source(vGood);
        ASSERT_TRUE(m_pMedals->ReadBinary(source.Stream()));
    }
    // Early fields changed, the text of the last scene's last entry without its end.
    std::vector<uint8_t> vDamaged = vGood;
    // Byte 264 is the first medal's identifier, and 19 is within the allowed range; byte 61768 is
    // the count for identifier 0. If either were stored before the refusal, the last checks would
    // find 19 in place of 7 or 99 in place of 111.
    PutU32(vDamaged, 264, 19);
    PutU32(vDamaged, 61768, 99);
    // Scene 38 starts at 60952, its third entry 544 bytes later, and the text 8 bytes into that:
    // 61504, the byte the report names. Filling 260 bytes leaves no zero within the 256 characters
    // a text may have.
    const size_t uLastText = 29944 + 38 * 816 + 2 * 272 + 8;
    for (size_t i = 0; i < 260; ++i)
        vDamaged[uLastText + i] = 'x';
    CReportCapture reports;
    CByteSource source(vDamaged);
    EXPECT_FALSE(m_pMedals->ReadBinary(source.Stream()));
    EXPECT_TRUE(reports.Contains("CMedalData image, byte 61504: a text of at most 256 characters is damaged"));
    EXPECT_EQ(m_pMedals->m_aMedals[0].m_iId, 7);
    EXPECT_EQ(m_pMedals->GetMedalIndexByName("Ace"), 3);
    EXPECT_EQ(m_pMedals->m_aiMissionCounts[0], 37 * 3);
}

TEST(MissionRatingData, ADamagedImageIsRefusedAndLeavesTheRatingsAsTheyWere)
{
    std::unique_ptr<CMissionRatingData> pRatings(new CMissionRatingData);
    COMemoryStream out(128, 1.5f);
    pRatings->WriteBinary(out);
    std::vector<uint8_t> vDamaged = StreamBytes(out);
    ASSERT_EQ(vDamaged.size(), CMissionRatingData::IMAGE_SIZE);
    for (size_t i = 0; i < 260; ++i)
        vDamaged[i] = 'x';
    // A number behind the damaged text is changed as well; none of the image may reach the ratings
    // once it is refused.
    PutU32(vDamaged, 264 + 8, 12345);
    CReportCapture reports;
    CByteSource source(vDamaged);
    EXPECT_FALSE(pRatings->ReadBinary(source.Stream()));
    EXPECT_TRUE(reports.Contains("CMissionRatingData image, byte 0: a text of at most 256 characters is damaged"));
    EXPECT_FALSE(pRatings->IsLoaded());
    EXPECT_STREQ(pRatings->m_sFileName.c_str(), "XML/MissionRatingConfig.xml");
    // An unfilled threshold is -1, so this shows the table still has its defaults.
    EXPECT_EQ(pRatings->m_aMissions[0].m_aiThresholds[0][0], -1);
}

TEST(MissionRatingData, AScoreGetsTheHighestStarItReaches)
{
    std::unique_ptr<CMissionRatingData> pRatings(new CMissionRatingData);
    CXmlText xml(R"(<MissionRatingConfig><Mission name="Africa_MS_01.vscene"><RatingThresholds>
        <ONE_STAR scoreNormal="100" scoreHard="1000"/><TWO_STARS scoreNormal="200" scoreHard="2000"/>
        <THREE_STARS scoreNormal="300" scoreHard="3000"/><FOUR_STARS scoreNormal="400" scoreHard="4000"/>
        <FIVE_STARS scoreNormal="500" scoreHard="5000"/></RatingThresholds></Mission>
        <Mission name="Nowhere.vscene"/></MissionRatingConfig>)");
    CReportCapture reports;
    pRatings->ReadXml(xml.Root());
    EXPECT_TRUE(reports.Contains("Mission name: \"Nowhere.vscene\" is no mission scene"));
    COMemoryStream out(128, 1.5f);
    // The ratings asked for below have been through the image, so the thresholds of both
    // difficulties must survive writing and reading.
    pRatings->WriteBinary(out);
    CByteSource source(StreamBytes(out));
    ASSERT_TRUE(pRatings->ReadBinary(source.Stream()));
    CDifficulty normal(DIFFICULTY_NORMAL);
    // The stars are an index from 0 to 4, not a number of stars: 350 reaches the third threshold,
    // 300, and gives 2. A score below the first threshold gives 0 just as one that reaches only
    // the first does, as 50 and 100 show.
    const struct
    {
        int32_t m_iScore;
        int32_t m_iStars;
    } aCases[] = {{350, 2}, {500, 4}, {50, 0}, {100, 0}, {200, 1}, {499, 3}};
    for (const auto& testCase : aCases)
    {
        const CMissionRatingDescriptor* pRating = pRatings->GetRating(9, testCase.m_iScore);
        ASSERT_NE(pRating, nullptr);
        EXPECT_EQ(pRating->m_iStars, testCase.m_iStars) << testCase.m_iScore;
        EXPECT_EQ(pRating->m_iScore, testCase.m_iScore);
    }
    // All five thresholds are -1 here, so even a score of 0 reaches the last one.
    EXPECT_EQ(pRatings->GetRating(0, 0)->m_iStars, 4) << "the default thresholds are reached by any score";
    EXPECT_EQ(pRatings->GetRating(39, 10), nullptr);
    // From here the hard guard's value is read, so the fifth threshold of the same scene is 5000
    // and no longer 500. Index 5 is past the five thresholds and gives -1.
    CDifficulty hard(DIFFICULTY_HARD);
    EXPECT_EQ(pRatings->GetRatingThreshold(9, 4), 5000);
    EXPECT_EQ(pRatings->GetRatingThreshold(9, 5), -1);
}

TEST(SurvivalData, EveryMissionGetsWavesCountEntries)
{
    std::unique_ptr<CSurvivalData> pSurvival(new CSurvivalData);
    CXmlText xml(R"(<QuickPlaySurvivalWaves wavesCount="3">
        <Mission name="QP_Dover.vscene"><Wave index="1" plane_type="8" plane_count="4"/></Mission>
        <Mission name="Britain_MS_00.vscene"><Wave index="1"/></Mission></QuickPlaySurvivalWaves>)");
    CReportCapture reports;
    pSurvival->ReadXml(xml.Root());
    EXPECT_TRUE(reports.Contains("is no quick-play scene; this Mission"));
    // ReadXml is called directly here, so the table is marked as loaded by hand before the getters
    // are used.
    pSurvival->m_bLoaded = true;
    const CVectorSimple<SSurvivalWave>* pWaves = pSurvival->GetSurvivalMissionData(31);
    ASSERT_NE(pWaves, nullptr);
    ASSERT_EQ(pWaves->GetCount(), 3);
    // The file gives one wave, and wavesCount asks for three; the two places left are filled with
    // waves whose fields are -1.
    EXPECT_EQ((*pWaves)[0].m_iPlaneType, 8);
    EXPECT_EQ((*pWaves)[0].m_iPlaneCount, 4);
    EXPECT_EQ((*pWaves)[2].m_iIndex, -1);
    EXPECT_EQ((*pWaves)[2].m_iPlaneCount, -1);
    // A quick-play scene without an element has an empty list, while scene 29, which is no
    // quick-play scene, has no list at all and gives null.
    EXPECT_EQ(pSurvival->GetSurvivalMissionData(30)->GetCount(), 0);
    EXPECT_EQ(pSurvival->GetSurvivalMissionData(29), nullptr);
    EXPECT_EQ(pSurvival->GetSurvivalWavesCount(), 3);
}

TEST(SurvivalData, TheBlockHoldsNineCountedListsAndRefusesBadCounts)
{
    std::unique_ptr<CSurvivalData> pSurvival(new CSurvivalData);
    pSurvival->m_iWavesCount = 2;
    // List 8 belongs to scene 38, since the lists start at scene 30.
    pSurvival->m_aLists[8].PushBack(SSurvivalWave{0, 5, 6});
    COMemoryStream out(128, 1.5f);
    pSurvival->WriteBinary(out);
    std::vector<uint8_t> vBytes = StreamBytes(out);
    // The waves count takes 4 bytes, each of the nine lists a count of 4, and the single wave
    // three numbers of 4: 4 + 36 + 12 = 52. The eight lists before it are empty, so the count of
    // list 8 is at byte 36.
    ASSERT_EQ(vBytes.size(), 4u + 9u * 4u + 12u);
    EXPECT_EQ(I32(vBytes, 4 + 8 * 4), 1);
    std::unique_ptr<CSurvivalData> pRead(new CSurvivalData);
    {
        CByteSource source(vBytes);
        ASSERT_TRUE(pRead->ReadBinary(source.Stream()));
    }
    EXPECT_TRUE(pRead->IsLoaded());
    EXPECT_EQ(pRead->GetSurvivalWavesCount(), 2);
    ASSERT_EQ(pRead->GetSurvivalMissionData(38)->GetCount(), 1);
    EXPECT_EQ((*pRead->GetSurvivalMissionData(38))[0].m_iPlaneCount, 6);

    CReportCapture reports;
    std::vector<uint8_t> vNegative = vBytes;
    // Byte 4 holds the count of the first list, scene 30, which is read as signed: all bits set
    // gives -1.
    PutU32(vNegative, 4, 0xFFFFFFFFu);
    std::unique_ptr<CSurvivalData> pRefused(new CSurvivalData);
    CByteSource negative(vNegative);
    EXPECT_FALSE(pRefused->ReadBinary(negative.Stream()));
    EXPECT_TRUE(reports.Contains("scene 30 has -1 waves"));
    // The cut falls in the plane count of the only wave, and no part of that wave may stay in the
    // list.
    std::vector<uint8_t> vShort(vBytes.begin(), vBytes.end() - 1);
    CByteSource shortSource(vShort);
    EXPECT_FALSE(pRefused->ReadBinary(shortSource.Stream()));
    EXPECT_FALSE(pRefused->IsLoaded());
    EXPECT_EQ(pRefused->GetSurvivalMissionData(38)->GetCount(), 0);
}

// The game data is read again at every start of a mission: a second read holds the file's waves
// once, and a refused read keeps the waves read before.
TEST(SurvivalData, AReadReplacesTheWavesAndARefusedReadKeepsThem)
{
    std::unique_ptr<CSurvivalData> pWritten(new CSurvivalData);
    pWritten->m_iWavesCount = 4;
    pWritten->m_aLists[0].PushBack(SSurvivalWave{0, 5, 6});
    pWritten->m_aLists[0].PushBack(SSurvivalWave{1, 7, 2});
    COMemoryStream out(128, 1.5f);
    pWritten->WriteBinary(out);
    const std::vector<uint8_t> vBytes = StreamBytes(out);

    std::unique_ptr<CSurvivalData> pRead(new CSurvivalData);
    // The image has no waves for this list, scene 33, so the entry must be gone after the read.
    pRead->m_aLists[3].PushBack(SSurvivalWave{0, 1, 1});
    // If a read added to the lists, the second pass would leave four waves in scene 30 and not
    // two.
    for (int iRead = 0; iRead < 2; ++iRead)
    {
        CByteSource source(vBytes);
        ASSERT_TRUE(pRead->ReadBinary(source.Stream()));
    }
    ASSERT_EQ(pRead->GetSurvivalMissionData(30)->GetCount(), 2);
    EXPECT_EQ((*pRead->GetSurvivalMissionData(30))[1].m_iPlaneType, 7);
    EXPECT_EQ(pRead->GetSurvivalMissionData(33)->GetCount(), 0) << "what was held before the read is gone";

    CReportCapture reports;
    // The missing byte belongs to the last list's count, so both waves of scene 30 can be read
    // before the damage is met. They must still not be added to the ones already held.
    std::vector<uint8_t> vShort(vBytes.begin(), vBytes.end() - 1);
    CByteSource shortSource(vShort);
    EXPECT_FALSE(pRead->ReadBinary(shortSource.Stream()));
    EXPECT_EQ(pRead->GetSurvivalMissionData(30)->GetCount(), 2);
    EXPECT_EQ(pRead->GetSurvivalWavesCount(), 4);
    EXPECT_TRUE(pRead->IsLoaded());
}
} // namespace

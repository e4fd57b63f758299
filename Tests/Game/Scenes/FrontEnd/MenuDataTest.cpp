// The menus' campaign data and credits: missions read from a mission file's text with the
// texts carried over between attributes, repeated keys, the mission limit, the star levels and
// ratings, the availability rules and the credits' ranges.
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Scenes/FrontEnd/CreditsDataHandler.h"
#include "Game/Scenes/FrontEnd/FlashMenuConfiguration.h"
#include "Game/Scenes/FrontEnd/MainMenuDataHandler.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Tests here change profile 0's progress and unlocked planes, so the profile data is thrown away
// after each one and the next test starts from fresh profiles.
class CMenuDataTest : public MissionTest::CSampleDataFixture
{
protected:
    void TearDown() override
    {
        if (IsSetUp())
            CGlobalData::GetInstance()->DestroyProfileData();
        MissionTest::CSampleDataFixture::TearDown();
    }
    // A handler of the sample's plane statistics and credits holding the missions of the text.
    std::unique_ptr<CMainMenuDataHandler> Read(const std::string& sMissions)
    {
        CReportCapture reports; // the handler's own file name is not in the data
        // The constructor reads a mission file of its own, and this name does not exist, so the
        // handler starts without missions. ReadText then supplies exactly the missions of the
        // test.
        std::unique_ptr<CMainMenuDataHandler> pHandler(new CMainMenuDataHandler("MenuScaleform/NoMissions.xml"));
        std::string sError;
        // A fatal assertion returns without a value and cannot be used in a function that returns
        // something, so a failed read is only recorded and the handler is returned all the same.
        EXPECT_TRUE(pHandler->ReadText(sMissions.data(), sMissions.size(), sError)) << sError;
        return pHandler;
    }
    // Copies the engine's strings into standard ones, so a whole list can be compared, order
    // included, in one expectation.
    static std::vector<std::string> Texts(const CVectorSimple<OrvexString>& list)
    {
        std::vector<std::string> v;
        for (int i = 0; i < list.GetCount(); ++i)
            v.push_back(list[i].AsChar());
        return v;
    }
};

// Each mission covers a rule: M_A has every text and planes for different players, M_B leaves its
// texts out, the second M_A repeats a key in another campaign, and M_C names a scene outside the
// scene table. Whole numbers are given as 2.9, 1.7 and -0.5 to show that they are cut toward zero.
const char MISSIONS[] = R"(<MissionObjectivesMapping>
  <Mission campaign="1" act="2" coop="yes" lockitId="M_A" descLockitId="M_A_DESC" scene="Britain_MS_00.vscene">
    <Objective type="0" lockitId="O_1"/><Objective type="1"/><Objective type="2.9" lockitId="O_3"/>
    <Plane xml="XML\PlaneConfig\ENG_Spitfire.xml" default="true"/>
    <Plane xml="XML\PlaneConfig\ENG_Hurricane.xml" player="1"/>
    <Plane xml="XML\PlaneConfig\ENG_Hurricane.xml" default="1" player="0"/>
    <Plane xml="XML\PlaneConfig\NoSuchPlane.xml" default="true"/>
  </Mission>
  <Mission campaign="1.7" act="2" lockitId="M_B"><Objective/><Plane/></Mission>
  <Mission campaign="2" act="-0.5" lockitId="M_A" descLockitId="DUP" scene="Other.vscene" locked="true"/>
  <Mission campaign="1" act="2" coop="false" lockitId="M_C" scene="NotAScene.vscene" locked="TRUE"/>
</MissionObjectivesMapping>)";

TEST_F(CMenuDataTest, MissionsCarryTheirTextsOverAndTheFirstOfARepeatedKeyAnswers)
{
    if (!IsSetUp())
        return;
    std::unique_ptr<CMainMenuDataHandler> pData = Read(MISSIONS);
    ASSERT_EQ(pData->GetMissionData().size(), 4u);
    const CMainMenuDataHandler::SMissionData& b = pData->GetMissionData()[1];
    // The last text read stands in for a missing one. M_B's own key was the last, so it also fills
    // the description, the scene and the objective, and nothing of M_A's texts leaks in.
    EXPECT_EQ(std::string(b.m_descLockitId.AsChar()), "M_B") << "a missing description is the name";
    EXPECT_EQ(std::string(b.m_scene.AsChar()), "M_B") << "and so is the scene";
    EXPECT_EQ(b.m_objectiveKeys[0].size(), 1u);
    EXPECT_EQ(std::string(b.m_objectiveKeys[0][0].AsChar()), "M_B") << "an objective without key repeats the text";
    EXPECT_FALSE(b.m_bCoop);
    ASSERT_EQ(b.m_planes.size(), 1u);
    // -1 marks a plane that names no player.
    EXPECT_EQ(b.m_planes[0].m_player, -1);
    // The index counts missions within an unbroken run of one campaign: M_A is 0 and M_B is 1,
    // then campaign 2 comes between, so M_C starts at 0 again.
    EXPECT_EQ(pData->GetMissionData()[0].m_indexInCampaign, 0);
    EXPECT_EQ(b.m_indexInCampaign, 1) << "1.7 truncates to campaign 1";
    EXPECT_EQ(pData->GetMissionData()[3].m_indexInCampaign, 0) << "campaign 1 again after 2 counts anew";

    CVectorSimple<OrvexString> objectives(5, 1.5f);
    // List 1 takes the objectives of type 1 and 2.9, while the one of type 0 is left out. O_1
    // appears because the type 1 objective has no key and repeats the text before it.
    pData->GetMissionObjectives("M_A", 1, objectives);
    EXPECT_EQ(Texts(objectives), (std::vector<std::string>{"O_1", "O_3"})) << "type 1 repeats O_1";
    EXPECT_EQ(std::string(pData->GetMissionDescription("M_A").AsChar()), "M_A_DESC") << "the first M_A answers";
    EXPECT_EQ(pData->GetMissionCampaign("M_A"), 1);
    // Searching by scene finds the second M_A, which a search by key never reaches. The returned
    // key therefore leads back to the first mission, not to this one.
    EXPECT_EQ(std::string(pData->GetMissionKeyByScene("Other.vscene").AsChar()), "M_A");
    EXPECT_TRUE(pData->GetMissionKeyByScene("Nowhere.vscene").IsEmpty());
    EXPECT_TRUE(pData->GetMissionScene("NO_KEY").IsEmpty());

    CVectorSimple<OrvexString> act(5, 1.5f);
    pData->GetActMissions(2, false, act);
    EXPECT_EQ(Texts(act), (std::vector<std::string>{"M_A", "M_B", "M_C"}));
    CVectorSimple<OrvexString> coop(5, 1.5f);
    // Only M_A says yes to coop. A missing attribute, as in M_B, and "false", as in M_C, both
    // leave a mission out of the coop list, while the list without the coop filter holds all
    // three.
    pData->GetActMissions(2, true, coop);
    EXPECT_EQ(Texts(coop), (std::vector<std::string>{"M_A"}));
    CVectorSimple<OrvexString> actZero(5, 1.5f);
    pData->GetActMissions(0, false, actZero);
    EXPECT_EQ(Texts(actZero), (std::vector<std::string>{"M_A"})) << "-0.5 truncates to act 0: both M_A listed";
}

TEST_F(CMenuDataTest, AvailabilityFollowsTheFlowTheUnlockFlagsAndThePlayer)
{
    if (!IsSetUp())
        return;
    std::unique_ptr<CMainMenuDataHandler> pData = Read(MISSIONS);
    SProfile& profile = *CGlobalData::GetInstance()->GetProfileData()->GetProfile(0);
    // M_A's scene is the one whose progress is kept in slot 0, so this flag alone opens it.
    profile.m_aMissionProgress[0].m_bUnlocked = 1;
    EXPECT_TRUE(pData->IsMissionUnlocked("M_A"));
    EXPECT_FALSE(pData->IsMissionUnlocked("M_C")) << "a scene outside the table is locked";
    pData->m_bUnlockAllMissions = true;
    EXPECT_FALSE(pData->IsMissionUnlocked("M_C")) << "the flow wins";
    // While the flow is on, the profile's progress decides and unlocking everything has no effect.
    // With the flow off, the flag opens every known mission, even one whose scene is not in the
    // table.
    pData->m_bFlow = false;
    EXPECT_TRUE(pData->IsMissionUnlocked("M_C"));
    pData->m_bUnlockAllMissions = false;
    // With both switches off the mission's own attribute decides: M_C is marked locked, M_B has no
    // such mark and is open. The capitals in "TRUE" make no difference.
    EXPECT_FALSE(pData->IsMissionUnlocked("M_C"));
    EXPECT_TRUE(pData->IsMissionUnlocked("M_B"));
    EXPECT_FALSE(pData->IsMissionUnlocked("NO_KEY")) << "an unknown key is not available";

    const int32_t iSpitfire = CGlobalData::GetInstance()->m_gameData.GetPlaneEnumByName("XML\\PlaneConfig\\ENG_Spitfire.xml");
    const int32_t iHurricane = CGlobalData::GetInstance()->m_gameData.GetPlaneEnumByName("XML\\PlaneConfig\\ENG_Hurricane.xml");
    // NO_PLANE is the answer for an unknown plane and lies above the real numbers, so this makes
    // sure that the sample really has the Spitfire before it is used.
    ASSERT_LT(iSpitfire, CMainMenuDataHandler::NO_PLANE);
    const std::string sSpitfire = GetPlaneModelId(iSpitfire), sHurricane = GetPlaneModelId(iHurricane);
    CVectorSimple<OrvexString> planes0(5, 1.5f), planes1(5, 1.5f);
    pData->GetMissionPlanes("M_A", planes0, 0);
    pData->GetMissionPlanes("M_A", planes0, 0);
    // The second request adds nothing, because a plane already in the list is skipped. The plane
    // file that does not exist leaves no entry either.
    EXPECT_EQ(Texts(planes0), (std::vector<std::string>{sSpitfire, sHurricane})) << "each once, twice asked";
    // The Spitfire names no player and is a default, so both players get it. The Hurricane is a
    // default only for player 0; player 1's entry has no default and needs the plane to be
    // unlocked.
    pData->GetMissionPlanes("M_A", planes1, 1);
    EXPECT_EQ(Texts(planes1), (std::vector<std::string>{sSpitfire})) << "player 1's Hurricane is not unlocked";
    // The flag is set in profile 0, and it is player 1's list that grows.
    profile.m_abPlaneUnlocked[iHurricane] = 1;
    CVectorSimple<OrvexString> planes1b(5, 1.5f);
    pData->GetMissionPlanes("M_A", planes1b, 1);
    EXPECT_EQ(Texts(planes1b), (std::vector<std::string>{sSpitfire, sHurricane}));

    CVectorSimple<OrvexString> camos(5, 1.5f);
    // The mission lists the Hurricane twice, once for each player, but player 0 gets a single
    // camouflage.
    pData->GetMissionPlaneCamos("M_A", sHurricane.c_str(), camos, 0);
    EXPECT_EQ(camos.GetCount(), 1);
    // The model and camouflage texts lead back to the number they were made from, both within the
    // mission and over all planes. Texts that match nothing give NO_PLANE.
    EXPECT_EQ(pData->GetPlaneEnumForMission("M_A", sSpitfire.c_str(), GetPlaneCamoId(iSpitfire)), iSpitfire);
    EXPECT_EQ(pData->GetPlaneEnumForMission("M_A", "nothing", ""), CMainMenuDataHandler::NO_PLANE);
    EXPECT_EQ(GetPlaneEnumByIds(sSpitfire.c_str(), GetPlaneCamoId(iSpitfire)), iSpitfire);
    EXPECT_EQ(GetPlaneEnumByIds("nothing", "nothing"), CMainMenuDataHandler::NO_PLANE);
}

TEST_F(CMenuDataTest, MoreMissionsThanTheTableHoldsAreLeftOutWithAReport)
{
    if (!IsSetUp())
        return;
    std::string sText = "<MissionObjectivesMapping>";
    // The loop includes the limit itself, so it writes one mission too many: 79 for a table of 78,
    // named M0 to M78.
    for (size_t i = 0; i <= CMainMenuDataHandler::MAX_MISSIONS; ++i)
        sText += "<Mission lockitId=\"M" + std::to_string(i) + "\" scene=\"S.vscene\"><Objective/><Plane/></Mission>";
    sText += "</MissionObjectivesMapping>";
    CReportCapture reports;
    std::unique_ptr<CMainMenuDataHandler> pData(new CMainMenuDataHandler("MenuScaleform/NoMissions.xml"));
    std::string sError;
    // The constructor has already reported its missing mission file. Clearing here leaves only
    // what the text causes.
    reports.Clear();
    ASSERT_TRUE(pData->ReadText(sText.data(), sText.size(), sError));
    EXPECT_EQ(pData->GetMissionData().size(), CMainMenuDataHandler::MAX_MISSIONS);
    EXPECT_TRUE(reports.Contains("more than 78 missions"));
    EXPECT_EQ(pData->GetMissionCampaign("M0"), 0) << "no campaign attribute";
    EXPECT_EQ(pData->GetMissionData()[0].m_act, 0);
}

TEST_F(CMenuDataTest, StarRatingsTakeTheLargestLevelReachedAndLevelsPastTheStarsAreTheDefaultOne)
{
    if (!IsSetUp())
        return;
    std::unique_ptr<CMainMenuDataHandler> pData = Read(MISSIONS);
    ASSERT_EQ(pData->GetPlaneStars().size(), 5u) << "the sample's levels";
    const int32_t iSpitfire = CGlobalData::GetInstance()->m_gameData.GetPlaneEnumByName("XML\\PlaneConfig\\ENG_Spitfire.xml");
    // Out of order; a level nobody reaches; speed 160, two guns of 0.25, 120 hit points.
    const std::string sLevels = R"(<Statistics><PlaneStatistics stars="4">
        <Star id="3" speed="150" firePower="0.5" armor="120"/>
        <Star id="9" speed="100000" agility="100000" firePower="100000" armor="100000"/>
        <Star id="2" speed="0" agility="100000" firePower="0" armor="0"/>
        <Star id="5" speed="161" firePower="0.51" armor="121"/>
      </PlaneStatistics></Statistics>)";
    // The new levels replace the five of the sample. A level is reached when the value is at least
    // its threshold, and the largest id reached counts, wherever it stands in the file. Speed 160
    // reaches 0 and 150 but not 161, so it gets 3. Fire power 0.5 and armour 120 meet their
    // thresholds exactly and also get 3.
    ASSERT_TRUE(pData->ReadPlaneStatisticsText(sLevels.data(), sLevels.size(), "levels.xml"));
    int32_t iSpeed = -1, iAgility = -1, iFire = -1, iArmor = -1;
    pData->GetPlaneStatistics(iSpitfire, iSpeed, iAgility, iFire, iArmor);
    EXPECT_EQ(iSpeed, 3);
    EXPECT_EQ(iAgility, 5) << "no agility threshold on the last level";
    EXPECT_EQ(iFire, 3);
    EXPECT_EQ(iArmor, 3);

    CReportCapture reports;
    // Levels counted past the Star elements are {id 1, thresholds 0}: a plane below every
    // threshold of the file still has one star.
    const std::string sShort = R"(<Statistics><PlaneStatistics stars="3"><Star id="4" speed="100000" agility="100000"
        firePower="100000" armor="100000"/></PlaneStatistics></Statistics>)";
    ASSERT_TRUE(pData->ReadPlaneStatisticsText(sShort.data(), sShort.size(), "short.xml"));
    // The count comes from the stars attribute, not from the elements: one element and stars="3"
    // give three levels, two of them filled with defaults.
    ASSERT_EQ(pData->GetPlaneStars().size(), 3u);
    EXPECT_EQ(pData->GetPlaneStars()[2].id, 1);
    EXPECT_EQ(pData->GetPlaneStars()[2].armor, 0.0f);
    pData->GetPlaneStatistics(iSpitfire, iSpeed, iAgility, iFire, iArmor);
    EXPECT_EQ(iSpeed, 1);
    EXPECT_EQ(iAgility, 1);
    EXPECT_EQ(iFire, 1);
    EXPECT_EQ(iArmor, 1);
    EXPECT_TRUE(reports.Contains("the 2 levels past them"));
    // A count at the most read is no fault; one beyond any list is cut.
    reports.Clear();
    // Exactly 64 levels are allowed, even with a single element behind them, so the report about
    // too many must not appear. The next text asks for two thousand million and is cut to the same
    // 64.
    const std::string sMost = R"(<Statistics><PlaneStatistics stars="64"><Star/></PlaneStatistics></Statistics>)";
    ASSERT_TRUE(pData->ReadPlaneStatisticsText(sMost.data(), sMost.size(), "most.xml"));
    EXPECT_EQ(pData->GetPlaneStars().size(), 64u);
    EXPECT_FALSE(reports.Contains("more than 64 levels"));
    const std::string sHuge = R"(<Statistics><PlaneStatistics stars="2000000000"><Star/><Star id="4"/></PlaneStatistics></Statistics>)";
    ASSERT_TRUE(pData->ReadPlaneStatisticsText(sHuge.data(), sHuge.size(), "huge.xml"));
    ASSERT_EQ(pData->GetPlaneStars().size(), static_cast<size_t>(CMainMenuDataHandler::MAX_STAR_LEVELS));
    // A level element without an id gets the same id, 1, as a level that has no element at all.
    EXPECT_EQ(pData->GetPlaneStars()[0].id, 1) << "defaults";
    EXPECT_EQ(pData->GetPlaneStars()[1].id, 4);
    EXPECT_EQ(pData->GetPlaneStars()[2].id, 1);
    EXPECT_TRUE(reports.Contains("more than 64 levels"));
    pData->GetPlaneStatistics(CMainMenuDataHandler::NO_PLANE, iSpeed, iAgility, iFire, iArmor);
    // The four values held 1 each from the last rating, so a sum of 0 shows that they were written
    // and not left as they were.
    EXPECT_EQ(iSpeed + iAgility + iFire + iArmor, 0) << "no record, no stars";
}

TEST(FlashMenuConfigurationTest, TheConfigurationNamesTheMoviesTheMissionFileAndThePlatform)
{
    CReportCapture reports;
    // The platform names map to 0 for xbox, 1 for ps3 and 2 for win32. An unknown name or a
    // missing element gives -1. The flow is on unless the file switches it off, and "YES" in
    // capitals counts as on.
    const struct
    {
        const char* m_szText;
        int32_t m_iPlatform;
        bool m_bFlow;
    } aCases[] = {
        {"<MenuConfig><DebugOptions platform=\"win32\"/></MenuConfig>", 2, true},
        {"<MenuConfig><DebugOptions platform=\"ps3\"/><Flow on=\"false\"/></MenuConfig>", 1, false},
        {"<MenuConfig><DebugOptions platform=\"xbox\"/><Flow on=\"YES\"/></MenuConfig>", 0, true},
        {"<MenuConfig><DebugOptions platform=\"amiga\"/></MenuConfig>", -1, true},
        {"<MenuConfig/>", -1, true},
    };
    for (const auto& c : aCases)
    {
        SFlashMenuConfiguration configuration;
        ASSERT_TRUE(configuration.ReadText(c.m_szText, std::strlen(c.m_szText), "menu.xml")) << c.m_szText;
        EXPECT_EQ(configuration.m_iPlatform, c.m_iPlatform) << c.m_szText;
        EXPECT_EQ(configuration.m_bFlow, c.m_bFlow) << c.m_szText;
    }
    const std::string sFull = "<MenuConfig><MainMenu filename=\"a.swf\"/><LeaderboardsMenu filename=\"b.swf\" p480=\"c.swf\"/>"
                              "<InGameMenu filename=\"d.swf\"/><TutorialMenu filename=\"e.swf\"/><MissionData arcade=\"m.xml\"/>"
                              "<DebugOptions unlockAllMissions=\"1\" unlockAllPlanes=\"true\" leaderboards_my=\"2.5\"/>"
                              "<MainMenu filename=\"second.swf\"/></MenuConfig>";
    SFlashMenuConfiguration full;
    ASSERT_TRUE(full.ReadText(sFull.data(), sFull.size(), "menu.xml"));
    // Joining the six names checks them all at once, and a name in the wrong field would change
    // the order. The second MainMenu element does not replace the first.
    EXPECT_EQ(full.m_sMainMenu + full.m_sLeaderboards + full.m_sLeaderboards480 + full.m_sInGameMenu + full.m_sTutorialMenu +
                  full.m_sMissionData,
              "a.swfb.swfc.swfd.swfe.swfm.xml");
    EXPECT_TRUE(full.m_bUnlockAllMissions && full.m_bUnlockAllPlanes);
    EXPECT_EQ(full.m_fLeaderboardsMy, 2.5f);

    const std::string sLong = "<MenuConfig><MainMenu filename=\"" + std::string(300, 'x') + "\"/></MenuConfig>";
    ASSERT_TRUE(full.ReadText(sLong.data(), sLong.size(), "menu.xml"));
    // A name of 300 characters is cut to the limit, and the file is still accepted. The same
    // object is read again, so the long name also replaces the earlier one.
    EXPECT_EQ(full.m_sMainMenu.size(), SFlashMenuConfiguration::MAX_NAME);
    const char szWrong[] = "<Menu><MainMenu filename=\"a.swf\"/></Menu>";
    // The root element has the wrong name, so the read fails. The object goes back to its defaults
    // and does not keep the long name from the read before. The length passed leaves out the
    // text's closing zero.
    EXPECT_FALSE(full.ReadText(szWrong, sizeof(szWrong) - 1, "menu.xml"));
    EXPECT_TRUE(full.m_sMainMenu.empty()) << "a refused file leaves the defaults";
    EXPECT_FALSE(full.m_bRead);
}

TEST(CreditsDataTest, CreditsKeepFileOrderCarryKeysOverAndAnswerEmptyOutOfRange)
{
    CReportCapture reports;
    const std::string sLong(300, 'K');
    const std::string sText = "<Credits><Block><Entry><Header/><Name lockit=\"N1\"/><Name/></Entry>"
                              "<Entry><Header lockit=\"H2\"/><Name lockit=\"" + sLong + "\"/></Entry></Block>"
                              "<Block><Entry><Header/></Entry></Block></Credits>";
    CCreditsDataHandler credits(sText.data(), sText.size(), "credits.xml");
    ASSERT_EQ(credits.GetBlockCount(), 2);
    EXPECT_EQ(credits.GetEntryCount(0), 2);
    EXPECT_TRUE(credits.GetHeader(0, 0).IsEmpty()) << "the very first heading without key";
    CVectorSimple<OrvexString> names(5, 1.5f);
    credits.GetNames(0, 0, names);
    // Names are added behind what the list already holds, so two requests for two names give four.
    // A caller who wants only one entry's names has to start with an empty list.
    credits.GetNames(0, 0, names);
    ASSERT_EQ(names.GetCount(), 4) << "appended twice";
    EXPECT_EQ(std::string(names[1].AsChar()), "N1") << "a name without key repeats the last";
    // The key of 300 characters is cut to 256, and what is carried over is the cut text. It
    // crosses from the last name of block 0 to the heading of block 1.
    EXPECT_EQ(credits.GetHeader(1, 0).GetLength(), 256) << "the long key, cut, carried into the next heading";
    EXPECT_TRUE(reports.Contains("cut"));
    // Both numbers are tried below and past their range. The last pair has a valid block, but
    // block 1 holds a single entry, so entry 1 is outside although block 0 has one.
    const struct
    {
        int32_t m_iBlock, m_iEntry;
    } aOutside[] = {{-1, 0}, {2, 0}, {0, -1}, {0, 2}, {1, 1}};
    for (const auto& c : aOutside)
    {
        EXPECT_TRUE(credits.GetHeader(c.m_iBlock, c.m_iEntry).IsEmpty());
        CVectorSimple<OrvexString> none(5, 1.5f);
        credits.GetNames(c.m_iBlock, c.m_iEntry, none);
        EXPECT_EQ(none.GetCount(), 0);
    }
    EXPECT_EQ(credits.GetEntryCount(-1), 0);
    EXPECT_EQ(credits.GetEntryCount(2), 0);

    // Keys past the limit (the heading counts) are left out, reported.
    std::string sMany = "<Credits><Block><Entry><Header lockit=\"H\"/>";
    for (size_t i = 0; i < CCreditsDataHandler::MAX_KEYS + 10; ++i)
        sMany += "<Name lockit=\"N\"/>";
    sMany += "</Entry></Block></Credits>";
    reports.Clear();
    CCreditsDataHandler many(sMany.data(), sMany.size(), "many.xml");
    CVectorSimple<OrvexString> manyNames(5, 1.5f);
    many.GetNames(0, 0, manyNames);
    // The heading takes the first key, so one name fewer than the limit fits. The other 11 of the
    // names written are left out.
    EXPECT_EQ(static_cast<size_t>(manyNames.GetCount()), CCreditsDataHandler::MAX_KEYS - 1);
    EXPECT_TRUE(reports.Contains("keys"));

    reports.Clear();
    // 16 is the length of the text, 9 + 7 characters. Neither element is closed, so nothing is
    // kept, not even the block that was begun.
    CCreditsDataHandler broken("<Credits><Block>", 16, "broken.xml");
    EXPECT_EQ(broken.GetBlockCount(), 0);
    EXPECT_GT(reports.Count(), 0u);
}

TEST_F(CMenuDataTest, TheSampleMenuDataReadsWithoutAReport)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    SFlashMenuConfiguration configuration;
    ASSERT_TRUE(configuration.Load());
    EXPECT_EQ(configuration.m_iPlatform, 2);
    EXPECT_TRUE(configuration.m_bFlow);
    CMainMenuDataHandler data(configuration.m_sMissionData.c_str());
    EXPECT_EQ(reports.Count(), 0u) << (reports.Count() ? reports.Reports()[0].m_sMessage : "");
    // The first mission of each theatre's campaign, Britain's first (the one the menu starts).
    std::vector<std::string> vMissions;
    // Each mission becomes "campaign.act.index scene", so one comparison covers the order, the
    // numbers and the scene. Each campaign has one mission, which is why the last of the three
    // numbers is 0 throughout.
    for (const CMainMenuDataHandler::SMissionData& mission : data.GetMissionData())
        vMissions.push_back(std::to_string(mission.m_campaign) + "." + std::to_string(mission.m_act) + "." +
                            std::to_string(mission.m_indexInCampaign) + " " + mission.m_scene.AsChar());
    EXPECT_EQ(vMissions, std::vector<std::string>({"0.0.0 Britain_MS_00.vscene", "1.0.0 Africa_MS_01.vscene",
                                                   "2.0.0 Russia_MS_02.vscene", "3.0.0 Pacific_MS_01.vscene"}));
    EXPECT_EQ(data.GetCreditsData()->GetBlockCount(), 2);
    EXPECT_EQ(data.GetPlaneStars().size(), 5u);
}
} // namespace

namespace
{
// Built on the mission fixture without the sample data, so the menus' files are not found.
class CMenuDataWithoutFilesTest : public MissionTest::CMissionFixture
{
};

TEST_F(CMenuDataWithoutFilesTest, MissingMenuFilesGiveEmptyCreditsAndNoStarsWithReports)
{
    CReportCapture reports;
    // Without arguments the handler looks for its own credits file. Failing to find it is reported
    // and leaves an object that can still be asked.
    CCreditsDataHandler credits;
    EXPECT_EQ(credits.GetBlockCount(), 0);
    EXPECT_TRUE(reports.Contains("the credits are empty"));
    CMainMenuDataHandler data("MenuScaleform/NoMissions.xml");
    EXPECT_TRUE(data.GetMissionData().empty());
    EXPECT_TRUE(data.GetPlaneStars().empty());
    EXPECT_TRUE(reports.Contains("no star levels"));
    // The data handler has a credits object even without a file, so callers get zero blocks
    // instead of a null pointer. The assertion is fatal because the pointer is used on the next
    // line.
    ASSERT_NE(data.GetCreditsData(), nullptr);
    EXPECT_EQ(data.GetCreditsData()->GetBlockCount(), 0);
}
} // namespace

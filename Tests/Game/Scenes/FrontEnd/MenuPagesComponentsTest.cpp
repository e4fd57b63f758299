// The main menu's page components, called from the test movie (Movies/MenuCalls.swf) the way the
// campaign, hangar, statistics, credits and overlay pages call them: each function with right,
// missing and out-of-range arguments, what it answers from the menu data, the game data and the
// profiles, and what it changes. The in-game statistics of a run, the medal texts' formatting,
// the unlocked planes the pause menu announces and the online check of the overlay page.
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/LocalisationPacks.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Scenes/FrontEnd/CreditsDataHandler.h"
#include "Game/Scenes/FrontEnd/CreditsFlashCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/MainMenuDataHandler.h"
#include "Game/Scenes/FrontEnd/MissionMenuDataCommunicationComponent.h"
#include "Game/Scenes/FrontEnd/MissionStatisticsFlashCommunicationComponents.h"
#include "Game/Scenes/FrontEnd/UnlockFlashCommunicationComponents.h"
#include "OrvexEngine/Implementation/Objects/2D/ScaleformMovieInstance.h"
#include "OrvexEngine/Implementation/Objects/2D/VectorAnimation_VisionImpl.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Platform/Steam/SteamClient.h"
#include "Platform/Steam/SteamSettings.h"
#include "Platform/Steam/SteamTestAccess.h"
#include "Platform/Steam/SteamUtils.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Tests/Game/Scenes/MenuMovieCalls.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <iterator>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Two missions share act 2 but differ in campaign. M_A points at a real scene and so has an entry
// in the profiles. M_X names a scene that matches none, which gives the tests a key that the menu
// data knows and the profiles do not. The Hurricane carries player="1" and the Spitfire no player,
// so the two players get different plane lists.
const char PAGES_MISSIONS[] = R"(<MissionObjectivesMapping>
  <Mission campaign="1" act="2" lockitId="M_A" descLockitId="M_A_DESC" scene="Britain_MS_00.vscene">
    <Objective type="0" lockitId="O_1"/><Objective type="0" lockitId="O_2"/><Objective type="1" lockitId="O_3"/>
    <Plane xml="XML\PlaneConfig\ENG_Spitfire.xml" default="true"/>
    <Plane xml="XML\PlaneConfig\ENG_Hurricane.xml" default="true" player="1"/>
  </Mission>
  <Mission campaign="3" act="2" lockitId="M_X" descLockitId="M_X_DESC" scene="NotAScene.vscene"/>
</MissionObjectivesMapping>)";

// Holds what a page component needs to answer the movie: the movie itself, the menu data read from
// PAGES_MISSIONS, and the profiles. The components get plain pointers to the movie and the data
// handler, so they must be destroyed before either of them; TearDown keeps that order.
class CMenuPagesTest : public MissionTest::CSampleDataFixture
{
protected:
    void SetUp() override
    {
        MissionTest::CSampleDataFixture::SetUp();
        // The base fixture can end without being set up, and then nothing below may be touched.
        // The tests ask IsSetUp() again for the same reason, since returning here does not stop
        // the test body from running.
        if (!IsSetUp())
            return;
        OpenMenuScreen();
        // A fatal failure inside a called function only leaves that function, so it has to be
        // looked for here before the profiles and the movie are used.
        if (HasFatalFailure())
            return;
        m_pProfiles = CGlobalData::GetInstance()->GetProfileData();
        m_pMovie.reset(new CVectorAnimation("Movies/MenuCalls.swf", false, 1));
        {
            CReportCapture reports; // the handler's own file is not in the data
            m_pData.reset(new CMainMenuDataHandler("MenuScaleform/NoMissions.xml"));
        }
        std::string sError;
        // The length leaves out the terminating zero of the literal, so the parser gets the XML
        // text alone. The report capture has already ended here, so reports from this parse are
        // not swallowed by it.
        ASSERT_TRUE(m_pData->ReadText(PAGES_MISSIONS, sizeof(PAGES_MISSIONS) - 1, sError)) << sError;
        m_iScene = CGlobalData::GetSceneEnumFromFileName("Britain_MS_00.vscene");
        // The scene number is used as an index into the profile's mission progress, so both ends
        // of the range are checked before a test uses Progress().
        ASSERT_GE(m_iScene, 0);
        ASSERT_LT(m_iScene, SProfile::MISSIONS);
        m_iSpitfire = CGlobalData::GetInstance()->m_gameData.GetPlaneEnumByName("XML\\PlaneConfig\\ENG_Spitfire.xml");
        m_iHurricane = CGlobalData::GetInstance()->m_gameData.GetPlaneEnumByName("XML\\PlaneConfig\\ENG_Hurricane.xml");
        // Both numbers later index the profile's unlock flags and fetch plane configs, so a name
        // the game data does not know must stop the test here.
        ASSERT_LT(m_iSpitfire, CMainMenuDataHandler::NO_PLANE);
        ASSERT_LT(m_iHurricane, CMainMenuDataHandler::NO_PLANE);
    }
    void TearDown() override
    {
        // Components go first because they were given pointers to the movie and the data handler,
        // and because the unlock component listens to the profiles, which are destroyed further
        // down.
        m_vComponents.clear();
        m_pMovie.reset();
        m_pData.reset();
        if (IsSetUp())
            CGlobalData::GetInstance()->DestroyProfileData();
        MissionTest::CSampleDataFixture::TearDown();
    }

    Scaleform::GFx::Movie* KitMovie() { return MenuMovieTest::KitMovie(m_pMovie.get()); }
    // Arguments and answers share one notation: "s:" marks a text, numbers and booleans stand
    // bare, lists are in square brackets, and "undefined" means that the function set no answer.
    // With it a whole answer can be compared as one string.
    std::string Call(const char* szName, const std::vector<std::string>& v = {})
    {
        return MenuMovieTest::Call(m_pMovie.get(), szName, v, 3);
    }
    // Takes ownership and hands the same pointer back for direct calls. The pointer stays good
    // while the list grows, because the list holds owners and not the objects, and ends when
    // m_vComponents is cleared.
    template <class T>
    T* Add(T* pComponent)
    {
        m_vComponents.emplace_back(pComponent);
        return pComponent;
    }
    SProfile& Profile(int i) { return *m_pProfiles->GetProfile(i); }
    // Player 0's record of mission M_A. It is usable only after SetUp has found the scene number.
    SMissionProgress& Progress() { return Profile(0).m_aMissionProgress[m_iScene]; }
    static std::string Model(int32_t iPlane) { return GetPlaneModelId(iPlane); }
    static std::string Camo(int32_t iPlane) { return GetPlaneCamoId(iPlane); }

    // One call from the movie and its answer, both in the notation of Call().
    struct SCase
    {
        const char* m_szFunction;
        std::vector<std::string> m_vArgs;
        std::string m_sExpected;
    };
    // Makes the calls in list order and does not stop at a wrong answer, so one run shows all the
    // cases that fail. The function name and its arguments go into the message, as the cases share
    // one line of code.
    void Expect(const std::vector<SCase>& vCases)
    {
        for (const SCase& c : vCases)
        {
            std::string sArgs;
            for (const std::string& s : c.m_vArgs)
                sArgs += s + " ";
            EXPECT_EQ(Call(c.m_szFunction, c.m_vArgs), c.m_sExpected) << c.m_szFunction << " " << sArgs;
        }
    }

    CProfileData* m_pProfiles = nullptr;
    std::unique_ptr<CVectorAnimation> m_pMovie;
    std::unique_ptr<CMainMenuDataHandler> m_pData;
    std::vector<std::unique_ptr<CBaseFlashCommunicationComponent>> m_vComponents;
    int32_t m_iScene = -1;
    int32_t m_iSpitfire = 130;
    int32_t m_iHurricane = 130;
};

// --- mission menu data

TEST_F(CMenuPagesTest, TheCampaignPagesReadMissionsObjectivesAndUnlocksFromDataAndProfile)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    auto* pComponent = Add(new CMissionMenuDataCommunicationComponent(m_pMovie.get(), m_pData.get()));
    // The count is checked first, because "undefined" is a right answer for many calls below and
    // says little unless the full set of functions is in place.
    EXPECT_EQ(pComponent->GetInstalledCount(), CMissionMenuDataCommunicationComponent::FUNCTIONS);
    m_pData->m_bFlow = true;
    // Cleared here so that the "false" below, and the 1 after UnlockMission, come from the calls
    // and not from how the profile started.
    Progress().m_bUnlocked = 0;
    // Difficulty 1 gets primary states 1 and 2 and a 1 in the second secondary slot. Only state 1
    // counts as reached, so the primary answer is [true,false]; the other difficulties stay
    // untouched and answer [false,false].
    Progress().m_aResults[1].m_aiPrimaryObjectiveStates[0] = 1;
    Progress().m_aResults[1].m_aiPrimaryObjectiveStates[1] = 2;
    Progress().m_aResults[1].m_aiSecondaryObjectiveStates[1] = 1;
    // Two plane types can have the same model id. The expected list for player 1 allows for that,
    // since a model is listed once however many of the mission's planes use it.
    const std::string sSpit = "s:" + Model(m_iSpitfire), sHurr = "s:" + Model(m_iHurricane);
    // Fractions are cut off: player 1.7 is player 1, who gets both planes, and difficulty 1.9 is
    // difficulty 1. The states come from the profile's two slots, so the secondary list has two
    // entries although M_A has a single secondary objective. Objective type 5 is answered like the
    // secondary type. An unknown mission key gives an empty text, 0 or "undefined", depending on
    // the function's kind of answer.
    Expect({
        {"GetMissionDescription", {"s:M_A"}, "s:M_A_DESC"},
        {"GetMissionDescription", {"s:NOPE"}, "s:"},
        {"GetMissionDescription", {}, "s:"},
        // the player argument is optional; outside 0..1 nothing
        {"GetMissionPlanes", {"s:M_A"}, "[" + sSpit + "]"},
        {"GetMissionPlanes", {"s:M_A", "1.7"}, "[" + sSpit + (sHurr == sSpit ? "" : "," + sHurr) + "]"},
        {"GetMissionPlanes", {"s:M_A", "2"}, "undefined"},
        {"GetMissionPlanes", {"s:M_A", "nan"}, "undefined"},
        {"GetMissionPlanes", {"s:NOPE"}, "undefined"},
        {"GetMissionPlaneCamos", {"s:M_A", sSpit}, "[s:" + Camo(m_iSpitfire) + "]"},
        {"GetMissionPlaneCamos", {"s:M_A", "s:nothing", "0"}, "undefined"},
        {"GetMissionPlaneCamos", {"s:M_A", sSpit, "-1"}, "undefined"},
        // objectives reached at a difficulty: state 1 only
        {"GetMissionObjectivesState", {"s:M_A", "0", "1"}, "[true,false]"},
        {"GetMissionObjectivesState", {"s:M_A", "1", "1.9"}, "[false,true]"},
        {"GetMissionObjectivesState", {"s:M_A", "0", "0"}, "[false,false]"},
        {"GetMissionObjectivesState", {"s:M_A", "0", "3"}, "undefined"},
        {"GetMissionObjectivesState", {"s:M_A", "0", "-1"}, "undefined"},
        {"GetMissionObjectivesState", {"s:M_A", "0"}, "undefined"},
        {"GetMissionObjectivesState", {"s:M_X", "0", "1"}, "[false,false]"},
        {"GetMissionObjectivesId", {"s:M_A", "0"}, "[s:O_1,s:O_2]"},
        {"GetMissionObjectivesId", {"s:M_A", "5"}, "[s:O_3]"},
        {"GetMissionObjectivesId", {"s:M_X", "0"}, "undefined"},
        {"GetActMissions", {"2", "0"}, "[s:M_A,s:M_X]"},
        {"GetActMissions", {"7", "0"}, "undefined"},
        {"GetMissionCampaingId", {"s:M_X"}, "3"},
        {"GetMissionCampaingId", {"s:NOPE"}, "0"},
        {"GetIsMissionUnlocked", {"s:M_A"}, "false"},
        {"GetIsMissionUnlocked", {"s:M_X"}, "false"},
    });
    // Unlocking writes player 0's profile; a key without a profile mission writes nothing.
    SProfile before;
    // The snapshot is taken after the progress was changed above, so the comparison covers only
    // the two UnlockMission calls that follow.
    before = Profile(0);
    Call("UnlockMission", {"s:M_X"});
    Call("UnlockMission", {});
    EXPECT_TRUE(Profile(0).SameSavedFields(before));
    Call("UnlockMission", {"s:M_A"});
    // The unlock is checked twice, through the movie's question and in the profile field itself,
    // so a component that only remembered the unlock for itself would fail.
    EXPECT_EQ(Call("GetIsMissionUnlocked", {"s:M_A"}), "true");
    EXPECT_EQ(Progress().m_bUnlocked, 1);
}

TEST_F(CMenuPagesTest, TheHangarListsOfferedPlanesByModelGroupWithPlayerZerosUnlocks)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    Add(new CMissionMenuDataCommunicationComponent(m_pMovie.get(), m_pData.get()));
    // Model groups from the shared table.
    const struct
    {
        // Different plane types can fall into one group: 1 and 86 both give 0, 56 and 123 both
        // give 34. The values 130 and -1 give 48 instead of failing, so the lookup can be called
        // without a range check before it.
        int32_t m_iPlane;
        int32_t m_iGroup;
    } aGroups[] = {{1, 0}, {86, 0}, {0, 46}, {56, 34}, {123, 34}, {129, 16}, {12, 47}, {130, 48}, {-1, 48}};
    for (const auto& g : aGroups)
        EXPECT_EQ(GetPlaneModelGroup(g.m_iPlane), g.m_iGroup) << g.m_iPlane;

    const std::string sSpit = Model(m_iSpitfire);
    // Each entry pairs a model id with its unlock state. The tests search the answer for one entry
    // and do not compare the whole, because the rest depends on the planes in the sample data.
    const std::string sAll = Call("GetAllPlanesId");
    EXPECT_NE(sAll.find("[s:" + sSpit + ",false]"), std::string::npos) << sAll;
    // The flag is set straight in the profile after the component was made, so the next call also
    // shows that the list is built anew at each question.
    Profile(0).m_abPlaneUnlocked[m_iSpitfire] = 1;
    const std::string sUnlocked = Call("GetAllPlanesId");
    EXPECT_NE(sUnlocked.find("[s:" + sSpit + ",true]"), std::string::npos) << sUnlocked;
    EXPECT_EQ(sUnlocked.find("[s:" + sSpit + ",false]"), std::string::npos) << "one entry a group";
    Profile(1).m_abPlaneUnlocked[m_iHurricane] = 1; // player 1's unlocks play no part
    EXPECT_EQ(Call("GetAllPlanesId"), sUnlocked);

    // Position 1 is right behind the opening bracket, so the Spitfire's camouflage must be the
    // first entry of its group and must show the unlock made above.
    EXPECT_EQ(Call("GetAllPlaneCamosId", {"s:" + sSpit}).find("[s:" + Camo(m_iSpitfire) + ",true]"), 1u);
    EXPECT_EQ(Call("GetAllPlaneCamosId", {"s:nothing"}), "undefined");
    EXPECT_EQ(Call("GetAllPlaneCamosId", {}), "undefined");

    // The two sides never share a plane; a neutral plane is in neither list.
    const std::string sAllied = Call("GetQuickPlayPlanes", {"true"}), sAxis = Call("GetQuickPlayPlanes", {"false"});
    SBasePlaneConfig* pSpitfire = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(m_iSpitfire);
    // The side is read from the config and not assumed, so the check holds whichever side the
    // sample data gives the plane. Side 0 is the one that the argument "true" asks for.
    const bool bSpitAllied = pSpitfire->m_ObjectDesc.m_eConflictSide == 0;
    EXPECT_NE((bSpitAllied ? sAllied : sAxis).find("s:" + sSpit), std::string::npos);
    EXPECT_EQ((bSpitAllied ? sAxis : sAllied).find("s:" + sSpit), std::string::npos);
    // The lists read the side from the shared config at each call, so changing it here takes the
    // plane out of both without making a new component.
    pSpitfire->m_ObjectDesc.m_eConflictSide = 2;
    EXPECT_EQ(Call("GetQuickPlayPlanes", {"true"}).find("s:" + sSpit), std::string::npos);
    EXPECT_EQ(Call("GetQuickPlayPlanes", {"false"}).find("s:" + sSpit), std::string::npos);

    // Unknown ids answer plane type 0's ratings.
    int32_t a[4] = {};
    // The expected ratings are asked from the data handler directly, in the order of its four
    // output values, so the check is that the component finds the right plane and keeps that
    // order.
    m_pData->GetPlaneStatistics(0, a[0], a[1], a[2], a[3]);
    const std::string sZero = "[" + std::to_string(a[0]) + "," + std::to_string(a[1]) + "," + std::to_string(a[2]) + "," +
                              std::to_string(a[3]) + "]";
    EXPECT_EQ(Call("GetPlaneStatistics", {"s:nothing", "s:nothing"}), sZero);
    EXPECT_EQ(Call("GetPlaneStatistics", {}), sZero);
    m_pData->GetPlaneStatistics(m_iSpitfire, a[0], a[1], a[2], a[3]);
    EXPECT_EQ(Call("GetPlaneStatistics", {"s:" + sSpit, "s:" + Camo(m_iSpitfire)}),
              "[" + std::to_string(a[0]) + "," + std::to_string(a[1]) + "," + std::to_string(a[2]) + "," +
                  std::to_string(a[3]) + "]");
}

// The aircraft lists offer a plane when any of its three availability flags is set, and leave
// it out, names and all, when none is.
TEST_F(CMenuPagesTest, APlaneIsOfferedWhenAnyOfItsThreeAvailabilityFlagsIsSet)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    Add(new CMissionMenuDataCommunicationComponent(m_pMovie.get(), m_pData.get()));
    SBasePlaneConfig* pSpitfire = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(m_iSpitfire);
    const std::string sSpit = Model(m_iSpitfire);
    // The quick play list asked for is that of the plane's own side, so a missing plane can only
    // be due to its availability flags.
    const std::string sSide = pSpitfire->m_ObjectDesc.m_eConflictSide == 0 ? "true" : "false";
    uint8_t abSaved[SBasePlaneConfig::AVAILABILITY_FLAGS];
    // The config belongs to the shared game data, so its flags are kept here and put back after
    // the loop. The checks in the loop are not fatal, so a failing case still reaches the
    // restoring copy.
    std::copy(std::begin(pSpitfire->m_abAvailable), std::end(pSpitfire->m_abAvailable), abSaved);
    // The hangar's ratings are the plane's own whether the menus offer it or not (only ids no
    // plane carries fall back to plane type 0, whose ratings differ).
    const auto Ratings = [this](int32_t iPlane) {
        int32_t a[4] = {};
        m_pData->GetPlaneStatistics(iPlane, a[0], a[1], a[2], a[3]);
        return "[" + std::to_string(a[0]) + "," + std::to_string(a[1]) + "," + std::to_string(a[2]) + "," +
               std::to_string(a[3]) + "]";
    };
    const std::string sSpitRatings = Ratings(m_iSpitfire);
    // If the two planes had equal ratings, a wrong fallback to plane type 0 could not be told from
    // the right answer, and the rating check in the loop would prove nothing.
    ASSERT_NE(sSpitRatings, Ratings(0));
    const struct
    {
        // No flag, each flag alone, and all three together. The single flags show that none of
        // them depends on another.
        uint8_t m_abFlags[SBasePlaneConfig::AVAILABILITY_FLAGS];
        bool m_bOffered;
    } aCases[] = {{{0, 0, 0}, false}, {{1, 0, 0}, true}, {{0, 1, 0}, true}, {{0, 0, 1}, true}, {{1, 1, 1}, true}};
    for (const auto& c : aCases)
    {
        std::copy(std::begin(c.m_abFlags), std::end(c.m_abFlags), pSpitfire->m_abAvailable);
        const std::string sFlags = std::to_string(c.m_abFlags[0]) + std::to_string(c.m_abFlags[1]) +
                                   std::to_string(c.m_abFlags[2]);
        EXPECT_EQ(IsPlaneOffered(m_iSpitfire), c.m_bOffered) << sFlags;
        // The search text stops at the comma behind the model id, so the plane is found whether it
        // is unlocked or not.
        EXPECT_EQ(Call("GetAllPlanesId").find("[s:" + sSpit + ",") != std::string::npos, c.m_bOffered) << sFlags;
        EXPECT_EQ(Call("GetAllPlaneCamosId", {"s:" + sSpit}).find("s:" + Camo(m_iSpitfire)) != std::string::npos,
                  c.m_bOffered)
            << sFlags;
        EXPECT_EQ(Call("GetQuickPlayPlanes", {sSide}).find("s:" + sSpit) != std::string::npos, c.m_bOffered) << sFlags;
        EXPECT_EQ(Call("GetPlaneStatistics", {"s:" + sSpit, "s:" + Camo(m_iSpitfire)}), sSpitRatings) << sFlags;
    }
    std::copy(std::begin(abSaved), std::end(abSaved), pSpitfire->m_abAvailable);
}

// --- statistics

// A base whose texts come from a table, so formats can carry any marker.
class CTextTableStatistics : public CMissionBaseStatisticsFlashCommunicationComponent
{
public:
    // No movie is needed: the tests call only the text formatting, and the texts it looks up come
    // from the override below and not from the language packs.
    CTextTableStatistics() : CMissionBaseStatisticsFlashCommunicationComponent(nullptr) {}
    std::u16string LookUpText(const char* szKey) const override
    {
        // A null key is turned into an empty one, as building a string from null is not allowed.
        // It then finds no entry and gives an empty text.
        const std::string sKey = szKey ? szKey : "";
        if (sKey == "NAME")
            return u"Dover";
        // This text holds both markers itself. If inserted text were scanned again, its %s would
        // bring in the same text without end and its %d would become a number.
        if (sKey == "MARKERS")
            return u"50%s of %d";
        // Ends in a lone percent sign, which must not join up with the first character of whatever
        // follows it in the format.
        if (sKey == "TRAIL")
            return u"x%";
        return u"";
    }
};

// A percent sign counts only with d or s right behind it. In "%x and %%d" the %x stays; the first
// sign of %%d is followed by another sign and stays too, and the %d after it becomes 7, which
// gives "%x and %7". A sign at the very end, as in "100%", is kept. Each marker of a kind gets the
// same value, however often it appears.
TEST(CMedalTextTest, MarkersAreReplacedOnceAndInsertedTextIsNeverReadAsAFormat)
{
    const CTextTableStatistics statistics;
    const struct
    {
        const char16_t* m_szFormat;
        int32_t m_iNumber;
        const char* m_szKey;
        const char16_t* m_szExpected;
    } aCases[] = {
        {u"Shoot down %d planes, %d more", 5, "NAME", u"Shoot down 5 planes, 5 more"},
        {u"Protect %s", 0, "NAME", u"Protect Dover"},
        {u"Protect %s", 0, "NONE", u"Protect "},
        {u"100%", 3, "NAME", u"100%"},
        {u"%x and %%d", 7, "NAME", u"%x and %7"},
        {u"%d", -1, "NAME", u"-1"},
        {u"Keep %s and %s", 2, "MARKERS", u"Keep 50%s of %d and 50%s of %d"},
        {u"%s%s", 0, "TRAIL", u"x%x%"},
        {u"", 1, "NAME", u""},
    };
    // The wide texts are compared with == inside EXPECT_TRUE, and the message gives only the
    // length of the format, since a narrow stream cannot print char16_t text.
    for (const auto& c : aCases)
        EXPECT_TRUE(statistics.FormatMedalText(c.m_szFormat, c.m_iNumber, c.m_szKey) == c.m_szExpected)
            << std::string(c.m_szFormat, c.m_szFormat + std::char_traits<char16_t>::length(c.m_szFormat)).size();
}

TEST(CMedalTextTest, AccuracyIsHitsOverShotsDownToAHundredth)
{
    SMissionStatistics s;
    // With no shots there is nothing to divide by, and the answer is a plain 0.
    EXPECT_EQ(CMissionBaseStatisticsFlashCommunicationComponent::GetAccuracy(s), 0.0f) << "no shot";
    // Two rounds and one bomb are 3 shots, one hit of each kind makes 2 hits. 2 / 3 is 0.666...,
    // and it is cut to 0.66, not rounded to 0.67.
    s.m_iMachineGunRounds = 2;
    s.m_iBombsDropped = 1;
    s.m_iMachineGunHits = 1;
    s.m_iBombHits = 1;
    EXPECT_FLOAT_EQ(CMissionBaseStatisticsFlashCommunicationComponent::GetAccuracy(s), 0.66f);
    // Now 7 hits stand against 3 shots, as no torpedo launch is counted. The quotient is held at
    // 1.
    s.m_iTorpedoHits = 5;
    EXPECT_EQ(CMissionBaseStatisticsFlashCommunicationComponent::GetAccuracy(s), 1.0f) << "more hits than shots";
}

TEST_F(CMenuPagesTest, TheMenuStatisticsReadPlayerZerosStoredResultsOfAMission)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    auto* pComponent = Add(new CMissionMenuStatisticsFlashCommunicationComponent(m_pMovie.get(), m_pData.get()));
    EXPECT_EQ(pComponent->GetInstalledCount(), CMissionMenuStatisticsFlashCommunicationComponent::FUNCTIONS);
    // Only difficulty 2 is filled. Difficulty 0 of the same mission then shows what an untouched
    // result answers: zeros for the statistics and the score, -1 for the rating.
    SMissionResult& result = Progress().m_aResults[2];
    // Solo and co-op results are separate fields. The co-op rating is left unset on purpose, so
    // asking for it gives -1 and not the solo 3, while the two scores differ so that a mix-up
    // shows.
    result.m_iBestSoloRating = 3;
    result.m_iBestScore = 1234;
    result.m_iBestCoopScore = 77;
    SMissionStatistics& s = result.m_BestRunStatistics;
    // The values differ wherever they can, so two swapped fields would show in the expected list.
    // That list is not in the order of these lines: team 1 comes before team 0, and the machine
    // gun's rounds and hits come after both.
    s.m_iCountedKills = 1;
    s.m_iDeaths = 2;
    s.m_iMachineGunRounds = 3;
    s.m_iMachineGunHits = 2;
    s.m_fMissionTime = 4.5f;
    s.m_iPlanesDestroyed = 5;
    s.m_iBuildingsDestroyed = 6;
    s.m_iShipsSunk = 7;
    s.m_iVehiclesDestroyed = 8;
    s.m_iTeam1Destroyed = 9;
    s.m_iTeam0Destroyed = 10;
    // The third number of the expected list is worked out from the weapon fields: 2 + 4 + 16 + 18
    // = 40 hits over 3 + 13 + 15 + 17 = 48 shots is 0.833..., cut to 0.83.
    s.SetRocketsFired(13);
    s.m_iRocketHits = 4;
    s.m_iBombsDropped = 15;
    s.m_iBombHits = 16;
    s.m_iTorpedoesLaunched = 17;
    s.m_iTorpedoHits = 18;
    // Medals are kept for the mission and not for a difficulty, so the medal questions take only
    // the mission and the medal number.
    Progress().m_abMissionMedalWon[1] = 1;
    // The expected name comes from the same function that makes the keys, so the case checks that
    // the right scene and medal number are passed on, not how the key is spelled.
    const std::string sNameKey = CMissionBaseStatisticsFlashCommunicationComponent::GetMedalNameKey(m_iScene, 0);
    Expect({
        {"GetMissionStatistics", {"s:M_A", "2"}, "[1,2,0.83,4.5,5,6,7,8,9,10,3,2,13,4,15,16,17,18]"},
        {"GetMissionStatistics", {"s:M_A", "0"}, "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]"},
        {"GetMissionStatistics", {"s:M_A", "3"}, "undefined"},
        {"GetMissionStatistics", {"s:M_X", "2"}, "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]"},
        {"GetMissionRating", {"s:M_A", "0", "2"}, "3"},
        {"GetMissionRating", {"s:M_A", "1", "2"}, "-1"},
        {"GetMissionRating", {"s:M_A", "0", "0"}, "-1"},
        {"GetMissionRating", {"s:M_A", "0", "inf"}, "undefined"},
        {"GetMissionRating", {"s:NOPE", "0", "2"}, "-1"},
        {"GetMissionScore", {"s:M_A", "0", "2"}, "1234"},
        {"GetMissionScore", {"s:M_A", "1", "2"}, "77"},
        {"GetMissionScore", {"s:M_A", "0", "1"}, "0"},
        {"GetMissionScore", {"s:M_A", "0"}, "undefined"},
        {"GetMissionScore", {"s:NOPE", "1", "2"}, "0"},
        {"GetMissionMedalStatus", {"s:M_A", "1"}, "true"},
        {"GetMissionMedalStatus", {"s:M_A", "0"}, "false"},
        {"GetMissionMedalStatus", {"s:M_A", "3"}, "undefined"},
        {"GetMissionMedalStatus", {"s:M_X", "1"}, "false"},
        {"GetMissionMedalNameId", {"s:M_A", "0"}, "s:" + sNameKey},
        {"GetMissionMedalNameId", {"s:M_X", "0"}, "s:"},
        {"GetMissionMedalNameId", {"s:M_A", "-1"}, "undefined"},
        {"GetMissionMedalLongDescription", {"s:M_A", "9"}, "undefined"},
        {"GetMissionMedalShortDescription", {"s:M_X", "0"}, "s:"},
    });
    // Descriptions go back as wide texts (the movie sees texts).
    EXPECT_EQ(Call("GetMissionMedalShortDescription", {"s:M_A", "0"}).rfind("s:", 0), 0u);
}

TEST_F(CMenuPagesTest, TheInGameStatisticsTellTheRunOfTheCurrentSceneAndLogIt)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    // Unlike the menu's statistics this component gets no menu data: the session's current scene
    // decides which mission it tells about, so its functions take no mission key.
    auto* pComponent = Add(new CMissionInGameStatisticsFlashCommunicationComponent(m_pMovie.get()));
    EXPECT_EQ(pComponent->GetInstalledCount(), CMissionInGameStatisticsFlashCommunicationComponent::FUNCTIONS);
    SGameSession& session = CGlobalData::GetInstance()->m_session;
    session.m_currentScene = m_iScene;
    session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    // The two scores differ so that the answer shows whose was read, and both stay set for the
    // split screen part further down.
    m_pProfiles->GetStatistics(0)->GetCurrent().m_iScore = 400;
    m_pProfiles->GetStatistics(1)->GetCurrent().m_iScore = 30;
    Progress().m_abMissionMedalWon[2] = 1;
    Expect({
        {"GetCurrentMissionScore", {"0"}, "400"},
        {"GetCurrentMissionScore", {"1"}, "400"}, // one player: player 0's
        {"GetCurrentMissionScore", {"2"}, "undefined"},
        {"GetCurrentMissionScore", {}, "undefined"},
        {"GetCurrentMissionMedalStatus", {"2"}, "true"},
        {"GetCurrentMissionMedalStatus", {"1"}, "false"},
        {"GetCurrentMissionMedalStatus", {"3"}, "undefined"},
        {"GetCurrentMissionStarRatings", {"5"}, "[0,0,0]"},
        {"GetCurrentMissionSurvivalStats", {"0"}, "[0,0]"},
        {"GetCurrentMissionSurvivalStats", {"-1"}, "undefined"},
        {"GetCurrentMissionMedalName", {"7"}, "undefined"},
    });
    // Only the shape is checked: the text is as long as that of 18 one-digit numbers.
    EXPECT_EQ(Call("GetCurrentMissionStatistics", {"1"}).size(), std::string("[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]").size());
    const int32_t iOneRating = CProfileData::RateScore(m_iScene, 400);
    EXPECT_EQ(Call("GetCurrentMissionRating"), std::to_string(iOneRating));
    // Split screen: each player's own score, the rating of both together.
    session.m_gameType = GAME_TYPE_SPLIT_SCREEN;
    EXPECT_EQ(Call("GetCurrentMissionScore", {"1"}), "30");
    // 400 + 30 = 430 is what gets rated. That score may earn the same rating as 400 alone, so the
    // next step gives all the points to the second player to tell the two apart.
    EXPECT_EQ(Call("GetCurrentMissionRating"), std::to_string(CProfileData::RateScore(m_iScene, 430)));
    m_pProfiles->GetStatistics(0)->GetCurrent().m_iScore = 0;
    m_pProfiles->GetStatistics(1)->GetCurrent().m_iScore = 1000000;
    const int32_t iSecondsRating = CProfileData::RateScore(m_iScene, 1000000);
    // The first player has 0 points here. Unless the high score rates above 0, the check that
    // follows could pass with the second score left out.
    EXPECT_GT(iSecondsRating, 0) << "the sample's thresholds rate a high score";
    EXPECT_EQ(Call("GetCurrentMissionRating"), std::to_string(iSecondsRating)) << "the second player's score counts";
    // Both scores go back to their earlier values, because the log line below is expected to give
    // 400 and the rating worked out for it.
    m_pProfiles->GetStatistics(0)->GetCurrent().m_iScore = 400;
    m_pProfiles->GetStatistics(1)->GetCurrent().m_iScore = 30;

    // The success screen's line.
    session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    // The run log is switched on only around the one call, and standard output is captured inside
    // that span, so the text examined is what the call wrote.
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    CMissionInGameStatisticsFlashCommunicationComponent::LogMissionStatistics();
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    // Medal 2 is the one marked as won above. Its key may be empty for this scene, in which case
    // the line says "none".
    const std::string sMedal = CMissionBaseStatisticsFlashCommunicationComponent::GetMedalNameKey(m_iScene, 2);
    EXPECT_NE(sLog.find("mission statistics of Britain_MS_00.vscene: score 400, rating " + std::to_string(iOneRating) +
                        ", medal " + (sMedal.empty() ? "none" : sMedal)),
              std::string::npos)
        << sLog;
    // No scene: defaults, no crash.
    session.m_currentScene = 45;
    Expect({{"GetCurrentMissionMedalStatus", {"0"}, "false"}, {"GetCurrentMissionMedalName", {"0"}, "s:"}});
    session.m_currentScene = -1;
    EXPECT_EQ(Call("GetCurrentMissionRating"), "0");
}

// --- credits, content, unlocked planes, overlay

TEST_F(CMenuPagesTest, TheCreditsAnswerTheirBlocksAndTheContentPageItsOneEntry)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    // Block 0 has two entries, the first with two names and the second with a header only; block 1
    // has a single entry. The counts 2 and 1, and the list without names, can be read off from
    // this.
    const char szCredits[] = R"(<Credits>
      <Block><Entry><Header lockit="H_1"/><Name lockit="N_1"/><Name lockit="N_2"/></Entry><Entry><Header lockit="H_2"/></Entry></Block>
      <Block><Entry><Header lockit="H_3"/><Name lockit="N_3"/></Entry></Block></Credits>)";
    CCreditsDataHandler credits(szCredits, sizeof(szCredits) - 1, "test credits");
    auto* pCredits = Add(new CCreditsFlashCommunicationComponent(m_pMovie.get(), &credits));
    auto* pContent = Add(new CDownloadableContentFlashCommunicationComponent(m_pMovie.get()));
    EXPECT_EQ(pCredits->GetInstalledCount(), CCreditsFlashCommunicationComponent::FUNCTIONS);
    EXPECT_EQ(pContent->GetInstalledCount(), CDownloadableContentFlashCommunicationComponent::FUNCTIONS);
    // Block 1.7 is cut to block 1, which has one entry. A block past the end counts 0 entries,
    // while a missing block number is read as 0 and counts 2. A header out of range is an empty
    // text, but a list with nothing in it is "undefined". The content page gives its one entry for
    // whatever index it is asked.
    Expect({
        {"GetCreditsBlocksCount", {}, "2"},
        {"GetCreditsEntriesCount", {"0"}, "2"},
        {"GetCreditsEntriesCount", {"1.7"}, "1"},
        {"GetCreditsEntriesCount", {"2"}, "0"},
        {"GetCreditsEntriesCount", {"nan"}, "2"}, // not a number reads as block 0
        {"GetCreditsEntriesCount", {}, "2"},
        {"GetCreditsHeaderLockitId", {"1", "0"}, "s:H_3"},
        {"GetCreditsHeaderLockitId", {"0", "5"}, "s:"},
        {"GetCreditsHeaderLockitId", {"-1", "0"}, "s:"},
        {"GetCreditsNamesLockitEntries", {"0", "0"}, "[s:N_1,s:N_2]"},
        {"GetCreditsNamesLockitEntries", {"0", "1"}, "undefined"}, // an entry without names
        {"GetCreditsNamesLockitEntries", {"9", "9"}, "undefined"},
        {"GetDownloadableContentCount", {}, "1"},
        {"GetDownloadableContentInfo", {"0"}, "[s:DLC,10000,false,s:This is fake content info!!!]"},
        {"GetDownloadableContentInfo", {"7"}, "[s:DLC,10000,false,s:This is fake content info!!!]"},
        {"GetDownloadableContentInfo", {}, "[s:DLC,10000,false,s:This is fake content info!!!]"},
    });
    // The two texts go back wide.
    CVectorAnimationArgs args(VectorAnimationArgs::ARGS_CAPACITY, 1.5f);
    // Called directly and not through the movie, because "s:" in the movie's answers does not tell
    // a wide text from a narrow one.
    pContent->OnGetDownloadableContentInfo(&args);
    ASSERT_EQ(args.GetCount(), 1);
    ASSERT_EQ(args[0].GetArraySize(), 4);
    EXPECT_EQ(args[0].GetArrayElement(0)->GetType(), CVectorAnimationRegisterParameter::TYPE_WSTRING);
    EXPECT_EQ(args[0].GetArrayElement(3)->GetType(), CVectorAnimationRegisterParameter::TYPE_WSTRING);
    args[0].ClearArray();
    // The music calls answer nothing: the credits' start plays their own track, their end the
    // menu's again.
    CSoundManager* pSound = GetOrvexEngine()->GetSoundManager();
    // The sound manager belongs to the engine and not to this test, so a project that is already
    // loaded is kept.
    if (!pSound->GetProject())
        pSound->LoadProject("Sound/MissionSounds/PC/Vorenna.fev");
    pSound->LoadSoundBank("Sound/MissionSounds/PC/music_bank.fsb", 3);
    // The list of started events is compared as a whole at the end, so what was recorded earlier
    // has to go first.
    FmodTestAccess::ClearRecords();
    EXPECT_EQ(Call("CreditsStart"), "undefined");
    // The sound manager gets one update after each music call before the test looks at what is
    // sounding.
    pSound->Update(0.1f);
    EXPECT_EQ(FmodTestAccess::GetSounding("music/M_E_Br").size(), 1u);
    EXPECT_TRUE(FmodTestAccess::GetSounding("music/MenuMusic").empty());
    EXPECT_EQ(Call("CreditsEnd"), "undefined");
    pSound->Update(0.1f);
    EXPECT_EQ(FmodTestAccess::GetSounding("music/MenuMusic").size(), 1u);
    std::vector<std::string> vStarted;
    // Only starts are picked out. Comparing the whole list also shows that neither track was
    // started twice and that the order is right.
    for (const SFmodRecord& record : FmodTestAccess::GetRecords())
        if (record.m_eKind == SFmodRecord::KIND_STARTED)
            vStarted.push_back(record.m_sEvent);
    EXPECT_EQ(vStarted, (std::vector<std::string>{"music/M_E_Br", "music/MenuMusic"}));
    // Without credits every count is 0 and no list is answered.
    Add(new CCreditsFlashCommunicationComponent(m_pMovie.get(), nullptr));
    Expect({{"GetCreditsBlocksCount", {}, "0"}, {"GetCreditsNamesLockitEntries", {"0", "0"}, "undefined"}});
}

TEST_F(CMenuPagesTest, PlanesUnlockedDuringTheMissionAreListedOnceInOrderAndThenForgotten)
{
    if (!IsSetUp())
        return;
    // It must exist before the first unlock, as it lists the planes it is told about while it
    // lives. With nothing listed yet the answer is "undefined", not an empty list.
    auto* pUnlock = Add(new CUnlockFlashCommunicationComponent(m_pMovie.get()));
    EXPECT_EQ(Call("GetUnlockedPlanes"), "undefined");
    m_pProfiles->UnlockPlane(m_iHurricane);
    m_pProfiles->UnlockPlane(m_iHurricane); // the profile announces it once
    m_pProfiles->UnlockPlane(m_iSpitfire);
    // Goes past the profile, which already keeps back its own repeats, so that the component's
    // check for a plane listed before is tried by itself. Of the four calls two planes remain.
    pUnlock->OnPlaneUnlocked(static_cast<EPlanes>(m_iSpitfire)); // a repeat is not listed twice
    EXPECT_EQ(pUnlock->GetListedCount(), 2u);
    // The Hurricane stands first because it was unlocked first. Each entry is a pair of model id
    // and camouflage id.
    EXPECT_EQ(Call("GetUnlockedPlanes"), "[[s:" + Model(m_iHurricane) + ",s:" + Camo(m_iHurricane) + "],[s:" +
                                             Model(m_iSpitfire) + ",s:" + Camo(m_iSpitfire) + "]]");
    // Reading the list empties it, so a page that needs the planes more than once has to keep the
    // first answer.
    EXPECT_EQ(Call("GetUnlockedPlanes"), "undefined");
    // Gone with the component: a later unlock reaches no deleted listener.
    m_vComponents.clear();
    m_pProfiles->UnlockPlane(7);
}

TEST_F(CMenuPagesTest, OnlineFeaturesAreOpenOnlyToAPlayerWithALoggedOnStoreUser)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    auto* pOverlay = Add(new CXBoxArcadeCommunicationComponent(m_pMovie.get()));
    EXPECT_EQ(pOverlay->GetInstalledCount(), CXBoxArcadeCommunicationComponent::FUNCTIONS);
    // The store client's test state is shared by the whole process, so the test begins and ends
    // with a reset.
    SteamTestAccess::Reset();
    SteamSettings settings = SteamSettings::Get();
    for (bool bLoggedOn : {true, false})
    {
        // The logged-on state is set before SteamAPI_Init, and the client is shut down at the end
        // of each pass, so the second pass starts a new client with the other state.
        settings.m_bLoggedOn = bLoggedOn;
        SteamSettings::Set(settings);
        ASSERT_TRUE(SteamAPI_Init());
        // Player 0 gets channel 0 and player 1 gets -1, which means none. Player 1 is therefore
        // refused even in the pass where the store user is logged on.
        m_pProfiles->SetPlayerChannel(0, 0);
        m_pProfiles->SetPlayerChannel(1, -1);
        const std::string sLoggedOn = bLoggedOn ? "true" : "false";
        // Index 0.9 is cut to player 0 and follows the logged-on state. An index past the two
        // players, or none at all, is refused.
        Expect({
            {"TryAccessLiveFeature", {"0"}, sLoggedOn},
            {"TryAccessLiveFeature", {"0.9"}, sLoggedOn},
            {"TryAccessLiveFeature", {"1"}, "false"}, // no controller, no user
            {"TryAccessLiveFeature", {"2"}, "false"},
            {"TryAccessLiveFeature", {}, "false"},
            {"ShowXLBAAchievements", {"0"}, "undefined"},
        });
        SteamAPI_Shutdown();
    }
    // Without the store client nobody is signed in.
    Expect({{"TryAccessLiveFeature", {"0"}, "false"}});
    SteamTestAccess::Reset();
}

// The overlay page's store button opens the store at the game's own application, not at the
// session's (the store client runs this one as application 1).
TEST_F(CMenuPagesTest, TheStoreButtonOpensTheGamesOwnStorePage)
{
    if (!IsSetUp())
        return;
    CReportCapture reports;
    Add(new CXBoxArcadeCommunicationComponent(m_pMovie.get()));
    SteamTestAccess::Reset();
    ASSERT_TRUE(SteamAPI_Init());
    // The session's application number has to differ from the one expected below, or the report
    // could not show which of the two the button used.
    ASSERT_EQ(SteamUtils()->GetAppID(), 1u);
    m_pProfiles->SetPlayerChannel(0, 0);
    // Cleared after the client has started and right before the call, so the report found below
    // can only come from the button.
    SteamTestAccess::ClearReports();
    // The movie gets no answer from this call, so whether the store opened can be seen only in the
    // client's reports.
    Expect({{"ShowDownloadDLCUI", {"0"}, "undefined"}});
    const std::vector<std::string> vReports = SteamTestAccess::GetReports();
    // Searched for and not compared as a whole, as other reports may stand beside it. On failure
    // the message shows the last report, or says that there was none.
    EXPECT_NE(std::find(vReports.begin(), vReports.end(), "overlay opened on the store page of application 480370 (flag 0)"),
              vReports.end())
        << (vReports.empty() ? std::string("no store report") : vReports.back());
    SteamAPI_Shutdown();
    SteamTestAccess::Reset();
}
} // namespace

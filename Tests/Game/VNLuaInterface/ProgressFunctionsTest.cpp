// The progression script functions: UNLOCK_ names scenes by their file names and planes by
// their records' file names for every unlocks listener, MEDAL_ and TROPHY_ name awards by id or
// by name (the trophies of one player), and what a script gets wrong is reported while the call
// goes on with an empty name or id -1. The whole registration a mission makes holds them.
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/VNLuaInterface/Listeners/GameLuaListener.h"
#include "Game/VNLuaInterface/Listeners/MedalLuaListener.h"
#include "Game/VNLuaInterface/Listeners/TrophyLuaListener.h"
#include "Game/VNLuaInterface/Listeners/UnlocksLuaListener.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Tests/Game/VNLuaInterface/ScriptFunctionsFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Records what the unlocks functions hand on; answers a fixed rating.
struct SUnlocksListener : IUnlocksLuaListener
{
    // The default of -2 is the rating that counts as no answer, so a listener made without an
    // argument records its calls but never settles a rating query.
    explicit SUnlocksListener(int32_t iRating = -2) : m_iRating(iRating) {}
    void SetNextMission(int32_t iMission) override { m_vCalls.push_back("next " + std::to_string(iMission)); }
    void UnlockPlane(int32_t iPlane) override { m_vCalls.push_back("plane " + std::to_string(iPlane)); }
    void UnlockMission(int32_t iMission) override { m_vCalls.push_back("mission " + std::to_string(iMission)); }
    int32_t GetBestMissionRating(int32_t iMission) override
    {
        // The question is recorded before the answer goes back, so a test can tell a listener that
        // was asked in vain from one that was never asked.
        m_vCalls.push_back("rating " + std::to_string(iMission));
        return m_iRating;
    }
    int32_t m_iRating;
    std::vector<std::string> m_vCalls;
};

// Records the awards asked for, by name or id; answers a fixed flag.
template <class TInterface>
struct SAwardListener : TInterface
{
    // The prefixes "name " and "id " keep the two ways of naming an award apart: the script text
    // '7' must arrive as "id 7", not as "name 7".
    void AchieveByName(const char* szName) override { m_vCalls.push_back(std::string("name ") + szName); }
    void AchieveById(int32_t iId) override { m_vCalls.push_back("id " + std::to_string(iId)); }
    bool IsAchievedByName(const char* szName) override
    {
        m_vCalls.push_back(std::string("is name ") + szName);
        return m_bAnswer;
    }
    bool IsAchievedById(int32_t iId) override
    {
        m_vCalls.push_back("is id " + std::to_string(iId));
        return m_bAnswer;
    }
    // Tests change this between calls, so one listener can first deny and then confirm the same
    // award.
    bool m_bAnswer = false;
    std::vector<std::string> m_vCalls;
};
using SMedalListener = SAwardListener<IMedalLuaListener>;
using STrophyListener = SAwardListener<ITrophyLuaListener>;

// Records the in-cloud switches a script asked for.
struct SCloudListener : IGameLuaListener
{
    void EnableInCloudEffect(bool bOn, int iPlayer) override
    {
        m_vCalls.push_back(std::string(bOn ? "on " : "off ") + std::to_string(iPlayer));
    }
    std::vector<std::string> m_vCalls;
};

// A call, what each listener is handed, and whether the call is reported.
struct SProgressCall
{
    // A Lua expression without "return", which Eval puts in front.
    const char* m_szCall;
    // The one record expected of each listener, or an empty text when no listener may be called at
    // all.
    const char* m_szHanded;
    // True asks for at least one report; how many there are is not checked.
    bool m_bReported;
};

// The whole registration a mission makes, and the listeners joined for one test.
class CProgressFunctionsTest : public CScriptFunctionsFixture
{
protected:
    // Runs from the fixture's SetUp once the Lua state exists, and passes the fixture itself as
    // the script manager, so each function lands as a global of that state.
    void Register() override { CVNLuaInterface::RegisterGameFunctions(this); }
    void TearDown() override
    {
        // The listeners are locals of the test body and are already gone here, while the interface
        // still holds their addresses. Destroying it drops those lists before another test can
        // reach them.
        CVNLuaInterface::DestroyInstance();
        CScriptFunctionsFixture::TearDown();
    }
    // Makes the interface on first use, so each test starts with empty lists after the previous
    // TearDown destroyed it.
    static CVNLuaInterface& Lua() { return *CVNLuaInterface::GetInstance(); }
    // Each call hands both listeners exactly what its case says and reports as it says.
    template <class TListener, size_t N>
    void ExpectHanded(const SProgressCall (&aCalls)[N], TListener& first, TListener& second)
    {
        // The array size is deduced from the argument, so a row added to a table is run without a
        // count to keep up to date.
        for (const SProgressCall& c : aCalls)
        {
            first.m_vCalls.clear();
            second.m_vCalls.clear();
            // A new capture for each case keeps a report from one call from counting for the next.
            CReportCapture reports;
            Eval(c.m_szCall);
            // An empty m_szHanded must become an empty vector. Wrapped like the other texts it
            // would be a vector holding one empty string, which never equals the record of a
            // listener that was not called.
            EXPECT_EQ(first.m_vCalls, c.m_szHanded[0] ? std::vector<std::string>{c.m_szHanded} : std::vector<std::string>{})
                << c.m_szCall;
            // Comparing with the first listener is enough, because that one has just been checked
            // against the case.
            EXPECT_EQ(second.m_vCalls, first.m_vCalls) << c.m_szCall;
            EXPECT_EQ(reports.Count() > 0, c.m_bReported) << c.m_szCall;
        }
    }
};
} // namespace

TEST_F(CProgressFunctionsTest, UnlockFunctionsNameScenesByTheirFileNamesForEveryListener)
{
    SUnlocksListener first, second;
    Lua().AddUnlocksListener(&first);
    Lua().AddUnlocksListener(&second);
    // A name must match in case and extension: 'Africa_MS_03.vscene' gives 11, while
    // 'africa_ms_03.vscene' and 'Africa_MS_03' give 45 with a report. The empty text depends on
    // the function: UNLOCK_SetNextMission turns it into -2, UNLOCK_Mission into 45. With one
    // argument too many, even a valid first name is dropped for the empty text.
    const SProgressCall calls[] = {
        {"UNLOCK_SetNextMission('Africa_MS_03.vscene')", "next 11", false},
        {"UNLOCK_SetNextMission('CREDITS')", "next -2", false},
        {"UNLOCK_SetNextMission('')", "next -2", false},
        {"UNLOCK_SetNextMission('africa_ms_03.vscene')", "next 45", true},
        {"UNLOCK_SetNextMission('Africa_MS_03')", "next 45", true},
        // Without a usable argument the name is the empty text: the credits, said.
        {"UNLOCK_SetNextMission()", "next -2", true},
        {"UNLOCK_SetNextMission({})", "next -2", true},
        {"UNLOCK_SetNextMission(true)", "next -2", true},
        {"UNLOCK_SetNextMission('Britain_MS_03B.vscene', 'Africa_MS_03.vscene')", "next -2", true},
        {"UNLOCK_Mission('Britain_MS_03B.vscene')", "mission 3", false},
        {"UNLOCK_Mission('Nowhere.vscene')", "mission 45", true},
        {"UNLOCK_Mission(12)", "mission 45", true},
        {"UNLOCK_Plane('XML\\\\PlaneConfig\\\\GER_HE111.xml')", "plane 4", false},
        {"UNLOCK_Plane('Spitfire')", "plane 130", true},
        // So do the others: the empty text names no scene and no plane.
        {"UNLOCK_Mission()", "mission 45", true},
        {"UNLOCK_Mission({})", "mission 45", true},
        {"UNLOCK_Plane()", "plane 130", true},
        {"UNLOCK_Plane('Spitfire', 'Hurricane')", "plane 130", true},
    };
    ExpectHanded(calls, first, second);
}

TEST_F(CProgressFunctionsTest, TheBestRatingIsTheFirstAnswerOtherThanMinusTwo)
{
    EXPECT_EQ(Eval("UNLOCK_GetBestMissionRating('Britain_MS_00.vscene')"), "-2") << "no listener";
    // The order of joining decides the result: the first listener is passed over for its -2, the
    // second answers 3, and the third must never be reached.
    SUnlocksListener none(-2), rated(3), later(1);
    Lua().AddUnlocksListener(&none);
    EXPECT_EQ(Eval("UNLOCK_GetBestMissionRating('Britain_MS_02.vscene')"), "-2");
    Lua().AddUnlocksListener(&rated);
    Lua().AddUnlocksListener(&later);
    EXPECT_EQ(Eval("UNLOCK_GetBestMissionRating('Britain_MS_02.vscene')"), "3");
    EXPECT_EQ(none.m_vCalls.back(), "rating 1");
    // One record only, since the earlier query ran before this listener joined.
    EXPECT_EQ(rated.m_vCalls, (std::vector<std::string>{"rating 1"}));
    EXPECT_TRUE(later.m_vCalls.empty()) << "asked only until one answers";
    EXPECT_EQ(Eval("UNLOCK_GetBestMissionRating('Britain_MS_02.vscene') + 1"), "4")
        << "a number the script can count with";
    // The empty text finds no scene and becomes 45, yet the listeners are still asked, so the
    // fixed rating 3 comes back.
    EXPECT_EQ(Eval("UNLOCK_GetBestMissionRating()"), "3") << "the empty text asks for scene 45";
    EXPECT_EQ(rated.m_vCalls.back(), "rating 45");
}

TEST_F(CProgressFunctionsTest, TheCurrentMissionIsTheSessionsSceneByItsFileName)
{
    struct SCase
    {
        int32_t m_iScene;
        const char* m_szName;
        const char* m_szAnswer;
    };
    // The name is turned into a scene index and compared with the session's. That is why the empty
    // name is true for 45, the index of an unknown name, and false for 46, and why scene -1
    // matches nothing here.
    const SCase cases[] = {
        {34, "QP_Midway.vscene", "true"},   {33, "QP_Midway.vscene", "false"},
        {34, "qp_midway.vscene", "false"},  {0, "Britain_MS_00.vscene", "true"},
        {-1, "Britain_MS_00.vscene", "false"}, {46, "", "false"},
        {45, "", "true"},
    };
    for (const SCase& c : cases)
    {
        // This writes to the global session; the fixture's TearDown replaces it with a fresh one,
        // so the scene does not reach other tests.
        CGlobalData::GetInstance()->m_session.m_currentScene = c.m_iScene;
        EXPECT_EQ(Eval(std::string("UNLOCK_IsCurrentMission('") + c.m_szName + "')"), c.m_szAnswer)
            << c.m_iScene << " " << c.m_szName;
    }
}

TEST_F(CProgressFunctionsTest, MedalsAreNamedByIdOrByNameAndTheLastAnswerCounts)
{
    // Eval writes booleans as "true" or "false", so the "0" also shows that the function pushes a
    // number.
    EXPECT_EQ(Eval("MEDAL_IsAchieved(3)"), "0") << "no medal listener";
    SMedalListener first, second;
    Lua().AddMedalListener(&first);
    Lua().AddMedalListener(&second);
    // A text that reads as a number is taken as an id, so '7' arrives as "id 7". A wrong count or
    // a boolean stops the call before any listener hears of it.
    const SProgressCall calls[] = {
        {"MEDAL_Achieve(3)", "id 3", false},
        {"MEDAL_Achieve('7')", "id 7", false},
        {"MEDAL_Achieve('STR_MEDAL_Ace')", "name STR_MEDAL_Ace", false},
        {"MEDAL_Achieve('STR_MEDAL_Ace', 2)", "", true},
        {"MEDAL_Achieve()", "", true},
        {"MEDAL_Achieve(true)", "", true},
        {"MEDAL_IsAchieved(5)", "is id 5", false},
        {"MEDAL_IsAchieved('Gold')", "is name Gold", false},
    };
    ExpectHanded(calls, first, second);
    // Only the first listener says yes, which must not be enough: every listener is asked and a
    // later answer replaces an earlier one.
    first.m_bAnswer = true;
    EXPECT_EQ(Eval("MEDAL_IsAchieved(5)"), "0") << "the last listener's answer";
    second.m_bAnswer = true;
    EXPECT_EQ(Eval("MEDAL_IsAchieved(5)"), "1");
    // In Lua the number 0 counts as true in a condition, so a script has to compare the answer
    // with 1 instead of testing it directly.
    EXPECT_EQ(Eval("MEDAL_IsAchieved(5) == 1"), "true") << "the number 1, not true";
}

TEST_F(CProgressFunctionsTest, TrophiesReachOnlyThePlayerNamed)
{
    STrophyListener player0, player1;
    // The second argument is the player whose list the listener joins.
    Lua().AddTrophyListener(&player0, 0);
    Lua().AddTrophyListener(&player1, 1);
    Eval("TROPHY_Achieve('WAR_NO_MORE', 1)");
    EXPECT_TRUE(player0.m_vCalls.empty());
    EXPECT_EQ(player1.m_vCalls, (std::vector<std::string>{"name WAR_NO_MORE"}));
    Eval("TROPHY_Achieve(12)");
    EXPECT_EQ(player0.m_vCalls, (std::vector<std::string>{"id 12"})) << "player 0 by default";
    // With only player 1 answering yes, the next two queries give different results just when the
    // right list is asked.
    player1.m_bAnswer = true;
    EXPECT_EQ(Eval("TROPHY_IsAchieved(12, 1)"), "1");
    EXPECT_EQ(Eval("TROPHY_IsAchieved(12)"), "0");
    // Three arguments, or an id that is neither a number nor a text: said, and nothing awarded.
    player0.m_vCalls.clear();
    player1.m_vCalls.clear();
    CReportCapture reports;
    Eval("TROPHY_Achieve(12, 1, 1)");
    Eval("TROPHY_Achieve({})");
    // A query with an unusable id still pushes 0, so the script gets a number to compare.
    EXPECT_EQ(Eval("TROPHY_IsAchieved({}, 1)"), "0");
    EXPECT_TRUE(player0.m_vCalls.empty());
    EXPECT_TRUE(player1.m_vCalls.empty());
    EXPECT_TRUE(reports.Contains("takes one or two arguments"));
    EXPECT_TRUE(reports.Contains("is neither a name nor an id"));
    // A player other than 0 and 1 has no achievements: said, and nobody is called.
    player0.m_vCalls.clear();
    player1.m_vCalls.clear();
    // Without this, messages from the calls above would still be in the capture when the texts
    // below are looked for.
    reports.Clear();
    Eval("TROPHY_Achieve(12, 2)");
    EXPECT_EQ(Eval("TROPHY_IsAchieved(12, -1)"), "0");
    EXPECT_TRUE(player0.m_vCalls.empty());
    EXPECT_TRUE(player1.m_vCalls.empty());
    EXPECT_TRUE(reports.Contains("there is no player 2"));
    EXPECT_TRUE(reports.Contains("there is no player -1"));
}

TEST_F(CProgressFunctionsTest, TheMissionsRegistrationHoldsEveryGroupAndTheInCloudSwitch)
{
    for (const char* szName : {"UNLOCK_Plane", "UNLOCK_Mission", "UNLOCK_SetNextMission", "UNLOCK_GetBestMissionRating",
                               "UNLOCK_IsCurrentMission", "MEDAL_Achieve", "MEDAL_IsAchieved", "TROPHY_Achieve",
                               "TROPHY_IsAchieved", "GAME_EnableInCloudEffect", "GAME_SetActive",
                               "ORDER_ForcePathFollowing", "QP_SpawnPlane"})
        EXPECT_EQ(Eval(std::string(szName) + " ~= nil"), "true") << szName;
    // Commands answer nothing.
    for (const char* szCommand : {"UNLOCK_Plane('x')", "UNLOCK_Mission('x')", "UNLOCK_SetNextMission('x')",
                                  "MEDAL_Achieve(1)", "TROPHY_Achieve(1, 0)", "GAME_EnableInCloudEffect(true, 1)"})
        EXPECT_EQ(Eval(std::string(szCommand) + " or 'none'"), "none") << szCommand;
    // Both listeners join after the command check above, so the call made there is not in their
    // records.
    SCloudListener mission, other;
    Lua().AddGameListener(&mission);
    Lua().AddGameListener(&other);
    Eval("GAME_EnableInCloudEffect(true, 1)");
    Eval("GAME_EnableInCloudEffect(false, 0)");
    EXPECT_EQ(mission.m_vCalls, (std::vector<std::string>{"on 1", "off 0"}));
    EXPECT_EQ(other.m_vCalls, mission.m_vCalls) << "a command reaches every game listener";
}

// The script interface's eleven listener lists: every entry kept, removed by swapping the last
// in, one trophy list per player; its registration of the script functions; and the profile
// manager answering as the unlocks listener.
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/VNLuaInterface/Listeners/DialogLuaListener.h"
#include "Game/VNLuaInterface/Listeners/GameLuaListener.h"
#include "Game/VNLuaInterface/Listeners/HUDLuaListener.h"
#include "Game/VNLuaInterface/Listeners/MedalLuaListener.h"
#include "Game/VNLuaInterface/Listeners/OrderLuaListener.h"
#include "Game/VNLuaInterface/Listeners/QuickPlayLuaListener.h"
#include "Game/VNLuaInterface/Listeners/SoundLuaListener.h"
#include "Game/VNLuaInterface/Listeners/TrophyLuaListener.h"
#include "Game/VNLuaInterface/Listeners/UnlocksLuaListener.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Tests/Game/VNLuaInterface/FakeGoalListener.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Tests/Support/ReportCapture.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace
{
// The bodies are empty because the list tests never call a listener; they only compare addresses.
// Each such type exists so that three distinct objects of its kind can be put in a list.
struct STrophies : ITrophyLuaListener
{
    void AchieveByName(const char*) override {}
    void AchieveById(int32_t) override {}
    bool IsAchievedByName(const char*) override { return false; }
    bool IsAchievedById(int32_t) override { return false; }
};

struct SMedals : IMedalLuaListener
{
    void AchieveByName(const char*) override {}
    void AchieveById(int32_t) override {}
    bool IsAchievedByName(const char*) override { return false; }
    bool IsAchievedById(int32_t) override { return false; }
};

// GetBestMissionRating is left to the interface's own body, which a listener need not override.
struct SUnlocks : IUnlocksLuaListener
{
    void SetNextMission(int32_t) override {}
    void UnlockPlane(int32_t) override {}
    void UnlockMission(int32_t) override {}
};

// Overrides only these five; the survival operations keep the bodies the interface gives them.
struct SQuickPlay : IQuickPlayLuaListener
{
    int32_t GetMaximumEnemiesCount() override { return 0; }
    int32_t GetPlayerScores(int32_t) override { return 0; }
    void SpawnPlaneForPlayer(int32_t, const char*) override {}
    int32_t GetMaximumPlayerScores() override { return 0; }
    bool IsSecondPlayerActive() override { return false; }
};

// One row per list: how a test adds to it, removes from it and counts it. The lists hold
// pointers only, so the row hands them three distinct listeners of its kind.
struct SListCase
{
    // Goes into the failure trace, since every list runs through the same checks.
    const char* m_szList;
    std::function<void(CVNLuaInterface&, int)> m_Add;    // listener 0, 1 or 2 (3: null)
    std::function<int(CVNLuaInterface&, int)> m_Remove;  // the index answered
    std::function<int(const CVNLuaInterface&, int)> m_At; // which listener is at a place
    // Counts entries, not distinct listeners, so one that was added twice counts as two.
    std::function<int(const CVNLuaInterface&)> m_Count;
};

// Builds a row from the interface's member functions. The listener type and the interface type are
// deduced separately, because the array holds concrete objects while the lists hold interface
// pointers. The getter has a type parameter of its own, so its return type need not be spelled
// out.
template <class TConcrete, class T, class TList>
SListCase MakeListCase(const char* szList, TConcrete (&aListeners)[3], void (CVNLuaInterface::*add)(T*),
                       int (CVNLuaInterface::*remove)(T*), TList list)
{
    // The lambdas copy this pointer, not the array, so the array must outlive the row; the test
    // makes its arrays static.
    TConcrete* pBase = aListeners;
    // Index 3 stands for null. The stated return type turns the concrete pointer into the
    // interface pointer that add and remove take.
    auto pick = [pBase](int i) -> T* { return i < 3 ? &pBase[i] : nullptr; };
    // Everything is captured by copy, since the parameters are gone by the time the row is used.
    return {szList, [=](CVNLuaInterface& lua, int i) { (lua.*add)(pick(i)); },
            [=](CVNLuaInterface& lua, int i) { return (lua.*remove)(pick(i)); },
            [=](const CVNLuaInterface& lua, int iPlace) {
                // The entry is cast back to the concrete type before the subtraction, because a
                // pointer difference only counts array places when both pointers have the element
                // type. An entry pointing at the third listener gives 2.
                return static_cast<int>(static_cast<TConcrete*>((lua.*list)()[iPlace]) - pBase);
            },
            [=](const CVNLuaInterface& lua) { return (lua.*list)().GetCount(); }};
}
} // namespace

TEST(VNLuaInterface, EveryListKeepsEachEntryAndRemovesByTheLastTakingItsPlace)
{
    // Static arrays can be used in the rows written out by hand, whose lambdas capture nothing.
    static CNullGoalListener aGoals[3];
    static STrophies aTrophies[3];
    static SMedals aMedals[3];
    static SUnlocks aUnlocks[3];
    static SQuickPlay aQuickPlay[3];
    static IOrderLuaListener aOrders[3];
    static IGameLuaListener aGames[3];
    static IHUDLuaListener aHUDs[3];
    static ISoundLuaListener aSounds[3];
    static IDialogLuaListener aDialogs[3];
    const std::vector<SListCase> cases = {
        MakeListCase("order", aOrders, &CVNLuaInterface::AddOrderListener, &CVNLuaInterface::RemoveOrderListener,
                     &CVNLuaInterface::GetOrderListeners),
        MakeListCase("game", aGames, &CVNLuaInterface::AddGameListener, &CVNLuaInterface::RemoveGameListener,
                     &CVNLuaInterface::GetGameListeners),
        MakeListCase("HUD", aHUDs, &CVNLuaInterface::AddHUDListener, &CVNLuaInterface::RemoveHUDListener,
                     &CVNLuaInterface::GetHUDListeners),
        MakeListCase("goal", aGoals, &CVNLuaInterface::AddGoalListener, &CVNLuaInterface::RemoveGoalListener,
                     &CVNLuaInterface::GetGoalListeners),
        MakeListCase("sound", aSounds, &CVNLuaInterface::AddSoundListener, &CVNLuaInterface::RemoveSoundListener,
                     &CVNLuaInterface::GetSoundListeners),
        MakeListCase("dialogue", aDialogs, &CVNLuaInterface::AddDialogListener,
                     &CVNLuaInterface::RemoveDialogListener, &CVNLuaInterface::GetDialogListeners),
        {"trophy of player 1", [](CVNLuaInterface& lua, int i) { lua.AddTrophyListener(i < 3 ? &aTrophies[i] : nullptr, 1); },
         [](CVNLuaInterface& lua, int i) { return lua.RemoveTrophyListener(i < 3 ? &aTrophies[i] : nullptr, 1); },
         [](const CVNLuaInterface& lua, int iPlace) {
             // The same cast and subtraction as in MakeListCase; this row is written out because
             // the trophy functions also take a player.
             return static_cast<int>(static_cast<STrophies*>(lua.GetTrophyListeners(1)[iPlace]) - aTrophies);
         },
         [](const CVNLuaInterface& lua) { return lua.GetTrophyListeners(1).GetCount(); }},
        MakeListCase("medal", aMedals, &CVNLuaInterface::AddMedalListener, &CVNLuaInterface::RemoveMedalListener,
                     &CVNLuaInterface::GetMedalListeners),
        MakeListCase("unlocks", aUnlocks, &CVNLuaInterface::AddUnlocksListener,
                     &CVNLuaInterface::RemoveUnlocksListener, &CVNLuaInterface::GetUnlocksListeners),
        {"quick play", [](CVNLuaInterface& lua, int i) { lua.AddQuickPlayListener(i < 3 ? &aQuickPlay[i] : nullptr); },
         [](CVNLuaInterface& lua, int i) { return lua.RemoveQuickPlayListener(i < 3 ? &aQuickPlay[i] : nullptr); },
         [](const CVNLuaInterface& lua, int iPlace) {
             return static_cast<int>(static_cast<SQuickPlay*>(lua.GetQuickPlayListeners()[iPlace]) - aQuickPlay);
         },
         [](const CVNLuaInterface& lua) { return lua.GetQuickPlayListeners().GetCount(); }},
    };
    for (const SListCase& c : cases)
    {
        SCOPED_TRACE(c.m_szList);
        // A separate interface for each row, apart from the shared instance, so no entries carry
        // over from one list to the next.
        CVNLuaInterface lua;
        // Listener 0 is added at both ends, giving the entries 0, 1, 2, 0.
        for (int i : {0, 1, 2, 0})
            c.m_Add(lua, i);
        ASSERT_EQ(c.m_Count(lua), 4) << "a listener added twice has two entries";
        // The first of them goes; the last entry (listener 0 again) takes its place.
        EXPECT_EQ(c.m_Remove(lua, 0), 0);
        // Fatal on failure, because the checks below read places 0 to 2.
        ASSERT_EQ(c.m_Count(lua), 3);
        EXPECT_EQ(c.m_At(lua, 0), 0);
        EXPECT_EQ(c.m_At(lua, 1), 1);
        EXPECT_EQ(c.m_At(lua, 2), 2);
        // Removing the first of three leaves the former third first.
        EXPECT_EQ(c.m_Remove(lua, 0), 0);
        // The entries were 0, 1, 2; the last one moves into the freed place and leaves 2, 1. The
        // order of joining is therefore not kept after a removal.
        EXPECT_EQ(c.m_At(lua, 0), 2);
        // A listener not in the list: nothing changes, the count is answered.
        EXPECT_EQ(c.m_Remove(lua, 0), 2);
        // Made only now, so the single report expected below can come from nothing but adding
        // null.
        CReportCapture reports;
        c.m_Add(lua, 3);
        EXPECT_EQ(reports.Count(), 1u) << "null is reported";
        EXPECT_EQ(c.m_Count(lua), 2);
        EXPECT_EQ(lua.RemoveAllListeners(), 0);
        EXPECT_EQ(c.m_Count(lua), 0);
        // The answer for a listener that is not found is the count, which is 0 here. That equals
        // the index answered for removing the first entry, so 0 alone does not tell the two apart.
        EXPECT_EQ(c.m_Remove(lua, 1), 0) << "an empty list answers 0";
    }
}

TEST(VNLuaInterface, LeavingAfterTheInterfaceIsGoneNeverMakesItAgain)
{
    // The interface is shared by the whole process, so an instance left by an earlier test has to
    // go before its absence can be checked.
    CVNLuaInterface::DestroyInstance();
    EXPECT_EQ(CVNLuaInterface::GetExisting(), nullptr);
    EXPECT_FALSE(CVNLuaInterface::IsCreated()) << "asking for the existing one makes none";
    SMedals medals;
    // This use makes the interface again; GetExisting must then hand out the same object.
    CVNLuaInterface::GetInstance()->AddMedalListener(&medals);
    EXPECT_EQ(CVNLuaInterface::GetExisting(), CVNLuaInterface::GetInstance());
    // The mission's end: the interface goes, its next use starts with empty lists.
    CVNLuaInterface::DestroyInstance();
    // The medal listener is still alive and was never removed, so the count of 0 shows that this
    // is a new interface with new lists.
    EXPECT_EQ(CVNLuaInterface::GetInstance()->GetMedalListeners().GetCount(), 0);
    CVNLuaInterface::DestroyInstance();
}

TEST(VNLuaInterface, TheDebugFunctionsAreTheOnlyNamesRegisteredTwice)
{
    // Records the registrations instead of making Lua globals. A Lua state would keep one entry
    // for a name registered twice, while this list keeps both and their order.
    struct SNames : ILuaScriptManagerInterface
    {
        void LoadFileScript(const char*) override {}
        void RegisterFunction(const char* szName, OrvexLuaFunction pFunction) override
        {
            m_Names.emplace_back(szName, pFunction);
        }
        bool ExecuteFunction(const char*, const char*, ...) override { return false; }
        int32_t GetMemoryUsage() override { return 0; }
        void Reserved() override {}
        void UnloadScript() override {}
        std::vector<std::pair<std::string, OrvexLuaFunction>> m_Names;
    } names;
    const CVNLuaInterface::SRegistration registration = CVNLuaInterface::RegisterFunctions(&names);
    // The interface's own count must agree with the calls that really arrived, or the numbers
    // below would say nothing about the registration.
    ASSERT_EQ(registration.m_iRegistrations, static_cast<int32_t>(names.m_Names.size()));
    EXPECT_EQ(registration.m_iRegistrations - registration.m_iNames, 3);
    // With 24 of these names sharing one function, 284 - 24 + 1 gives the 261 distinct functions
    // expected below.
    EXPECT_EQ(registration.m_iNames, 284);
    EXPECT_EQ(registration.m_iRegistrations, 287);
    // The 24 retired random-voice names share one function; every other name has its own.
    EXPECT_EQ(registration.m_iFunctions, 261);
    // The debug functions come first and again last, each bound to the same function.
    ASSERT_GE(names.m_Names.size(), 7u);
    // With 287 registrations, places 0, 1 and 2 are compared with 284, 285 and 286. Each pair
    // holds the name and the function, so both have to match.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(names.m_Names[i], names.m_Names[names.m_Names.size() - 3 + i]);
    EXPECT_EQ(names.m_Names[0].first, "DBG_ConsolePrint");
    // The first place after the three debug functions.
    EXPECT_EQ(names.m_Names[3].first, "FS_GetScriptsPath");
    // Every name belongs to a group.
    const std::regex group("^(GAME|Game|GOAL|HUD|ORDER|SND|DIALOG|TROPHY|MEDAL|QP|UNLOCK|DBG|FS)_[A-Za-z0-9_]+$");
    // A new prefix has to be added to this pattern. GAME and Game are both listed because script
    // names use either spelling.
    for (const auto& name : names.m_Names)
        EXPECT_TRUE(std::regex_match(name.first, group)) << name.first;
    // Without a script manager nothing is registered and the count is 0.
    EXPECT_EQ(CVNLuaInterface::RegisterFunctions(nullptr).m_iRegistrations, 0);
}

TEST(VNLuaInterface, EachPlayerHasItsTrophyListeners)
{
    CVNLuaInterface lua;
    STrophies first, second;
    lua.AddTrophyListener(&first, 0);
    lua.AddTrophyListener(&second, 1);
    CReportCapture reports;
    // Only players 0 and 1 have lists. Adding for 2 and removing for -1 are each reported once and
    // change neither list.
    lua.AddTrophyListener(&second, 2);
    lua.RemoveTrophyListener(&second, -1);
    EXPECT_EQ(2u, reports.Count());
    EXPECT_EQ(1, lua.GetTrophyListeners(0).GetCount());
    EXPECT_EQ(&second, lua.GetTrophyListeners(1)[0]);
    // Asking for a player out of range answers an empty list, so a caller can loop over it without
    // checking the index first.
    EXPECT_EQ(0, lua.GetTrophyListeners(5).GetCount());
    // This listener is in player 0's list, so removing it for player 1 must leave it there.
    lua.RemoveTrophyListener(&first, 1);
    EXPECT_EQ(1, lua.GetTrophyListeners(0).GetCount());
    lua.RemoveTrophyListener(&first, 0);
    EXPECT_EQ(0, lua.GetTrophyListeners(0).GetCount());
}

TEST(VNLuaInterface, TheProfileManagerAnswersTheUnlockFunctions)
{
    // The profile manager is itself an unlocks listener, so it joins the list directly.
    CProfileData profiles;
    CVNLuaInterface lua;
    lua.AddUnlocksListener(&profiles);
    // The calls go through the listener pointer, the way a script function reaches it.
    IUnlocksLuaListener* pFirst = lua.GetUnlocksListeners()[0];
    pFirst->UnlockMission(4);
    pFirst->SetNextMission(4);
    EXPECT_TRUE(profiles.IsMissionUnlocked(4));
    // The next mission is kept in profile 0, the same profile whose rating is set below.
    EXPECT_EQ(4, profiles.GetProfile(0)->m_iNextMission);
    // The rating is written straight into the progress data, so the query must read it from there
    // to answer 2.
    profiles.GetProfile(0)->m_aMissionProgress[4].m_aResults[0].m_iBestSoloRating = 2;
    EXPECT_EQ(2, pFirst->GetBestMissionRating(4));
}

TEST(VNLuaInterface, ScriptCallsAreCountedByGroupWithTheirBadArguments)
{
    // No standard Lua library is opened, so the script below can call only the functions
    // registered here.
    lua_State* pState = luaL_newstate();
    struct SState : ILuaScriptManagerInterface
    {
        explicit SState(lua_State* p) : m_pState(p) {}
        void LoadFileScript(const char*) override {}
        void RegisterFunction(const char* szName, OrvexLuaFunction pFunction) override
        {
            // Registering a name again replaces the global, so the script calls the function
            // registered last.
            lua_register(m_pState, szName, pFunction);
        }
        bool ExecuteFunction(const char*, const char*, ...) override { return false; }
        int32_t GetMemoryUsage() override { return 0; }
        void Reserved() override {}
        void UnloadScript() override {}
        lua_State* m_pState;
    } scripts(pState);
    CVNLuaInterface::RegisterFunctions(&scripts);
    // Registering again keeps each function's counting entry: the calls are counted once.
    CVNLuaInterface::RegisterFunctions(&scripts);
    // The counts are kept for the whole process, so calls from earlier tests would be added to
    // these without the reset.
    CVNLuaInterface::ResetCallCounts();
    CReportCapture reports;
    // The pieces join into one chunk, so each needs its closing space to keep the calls apart. A
    // chunk that fails would stop partway, which makes the result fatal before any count is
    // compared.
    ASSERT_EQ(luaL_dostring(pState, "GAME_SetActive('Train', true) GAME_IsObjectDestroyed('Radar') "
                                    "Game_EnablePlaneFloatingEffect('Spit') GOAL_CreateHPGoal('Radar') "
                                    "SND_PlayBattleMusic(2) HUD_DisableTimer() DIALOG_ClearDialogQueue() "
                                    "UNLOCK_Mission('Britain_MS_02.vscene') MEDAL_IsAchieved(1) TROPHY_Achieve(1) "
                                    "QP_GetMaxAIEnemiesCount() DBG_StartBenchmark() DBG_StartBenchmark() "
                                    "ORDER_Attack('A', 'B') GAME_SetActive()"),
              0);
    const CVNLuaInterface::SCallCounts counts = CVNLuaInterface::GetCallCounts();
    EXPECT_EQ(counts.m_iCalls, 15);
    // The sum is 4 + 8 * 1 + 3 = 15. Game_EnablePlaneFloatingEffect counts with the GAME_ calls,
    // which makes four, and the last group takes the one QP_ call together with the two DBG_
    // calls.
    const int32_t aiExpected[CVNLuaInterface::SCRIPT_GROUP_COUNT] = {4, 1, 1, 1, 1, 1, 1, 1, 1, 3};
    for (int i = 0; i < CVNLuaInterface::SCRIPT_GROUP_COUNT; ++i)
        EXPECT_EQ(counts.m_aiGroups[i], aiExpected[i]) << "group " << i;
    // The HP goal's missing callback and the set-active call's missing arguments.
    EXPECT_EQ(counts.m_iBadArguments, 2);
    // The run log is on only around this one call, so the captured output holds its line and later
    // tests stay quiet.
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    CVNLuaInterface::LogCallCounts();
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    // The nine groups named add up to 12; the three calls of the last group show only in the total
    // of 15.
    EXPECT_NE(sLog.find("script functions of the mission script: 15 calls (GAME_ 4, GOAL_ 1, ORDER_ 1, SND_ 1, "
                        "HUD_ 1, DIALOG_ 1, UNLOCK_ 1, MEDAL_ 1, TROPHY_ 1), 2 bad arguments"),
              std::string::npos)
        << sLog;
    // The reset clears the bad arguments along with the calls.
    CVNLuaInterface::ResetCallCounts();
    EXPECT_EQ(CVNLuaInterface::GetCallCounts().m_iCalls, 0);
    EXPECT_EQ(CVNLuaInterface::GetCallCounts().m_iBadArguments, 0);
    CVNLuaInterface::DestroyInstance();
    lua_close(pState);
}

// The logs name the mission's script by its file name, without the folders before it (either
// separator); without a terrain the name says so.
TEST(VNLuaInterface, TheScriptsFileNameDropsItsFolders)
{
    SGameSession& session = CGlobalData::GetInstance()->m_session;
    // The session will point at a local terrain, so the old pointer is kept and put back at the
    // end; otherwise the global session would hold a dangling address.
    STerrainInfo* pSaved = session.m_pTerrainInfo;
    STerrainInfo terrain;
    session.m_pTerrainInfo = &terrain;
    // The name starts after the last separator of either kind, so "Data\Scripts/QP_Dover.lua"
    // gives "QP_Dover.lua", and a name without folders stays whole.
    const std::pair<const char*, const char*> aCases[] = {
        {"Scripts\\Britain_MS_00.lua", "Britain_MS_00.lua"},
        {"Scripts/Britain_MS_00.lua", "Britain_MS_00.lua"},
        {"Data\\Scripts/QP_Dover.lua", "QP_Dover.lua"},
        {"QP_Dover.lua", "QP_Dover.lua"},
    };
    for (const auto& c : aCases)
    {
        // The name is worked out from the session's terrain at each call, so changing the path
        // here is enough.
        terrain.m_sMissionScript = c.first;
        EXPECT_STREQ(CVNLuaInterface::GetMissionScriptFileName(), c.second) << c.first;
    }
    // With no terrain the function answers a fixed text instead of null, so a log line can print
    // it without a check.
    session.m_pTerrainInfo = nullptr;
    EXPECT_STREQ(CVNLuaInterface::GetMissionScriptFileName(), "the mission script");
    session.m_pTerrainInfo = pSaved;
}

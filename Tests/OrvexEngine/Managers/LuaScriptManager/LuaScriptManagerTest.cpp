// The script manager on Lua 5.1: loading a mission script (and the fatal end when it cannot be
// loaded), registered C functions, calls by name with each kind of argument, script errors
// reported with Lua's message, unloading and the memory it gives back.
#include "OrvexEngine/Implementation/Managers/LuaScriptManager/LuaScriptManagerImpl.h"
#include "OrvexEngine/Implementation/Managers/LuaScriptManager/LuaScriptManagerTestAccess.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/FatalErrorGameExitSystemMessage.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"
#include "Tests/OrvexEngine/Managers/ManagerTestSupport.h"
#include "Tests/Support/ReportCapture.h"
#include "Platform/Win32/Rand.h"
#include "Platform/Win32/RunBudget.h"
#include "Platform/Vision/Scripting/VScriptInstance.h"

#include <lua.hpp>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// What the registered functions were given: one text per argument ("s:hello", "n:42", "b:1",
// "nil").
std::vector<std::string> s_vRecorded;

int Record(lua_State* pState)
{
    for (int i = 1; i <= lua_gettop(pState); ++i)
    {
        switch (lua_type(pState, i))
        {
        case LUA_TSTRING: s_vRecorded.push_back(std::string("s:") + lua_tostring(pState, i)); break;
        case LUA_TNUMBER:
        {
            char szNumber[64];
            std::snprintf(szNumber, sizeof(szNumber), "n:%.17g", lua_tonumber(pState, i));
            s_vRecorded.push_back(szNumber);
            break;
        }
        case LUA_TBOOLEAN: s_vRecorded.push_back(std::string("b:") + (lua_toboolean(pState, i) ? "1" : "0")); break;
        default: s_vRecorded.push_back(lua_typename(pState, lua_type(pState, i))); break;
        }
    }
    return 0;
}

// Checks its argument the strict way: a wrong type raises a Lua error.
int AddStrict(lua_State* pState)
{
    const lua_Number fValue = luaL_checknumber(pState, 1);
    lua_pushnumber(pState, fValue + 1);
    return 1;
}

// Checks its argument the game's way: a wrong type is reported and a default used.
int AddTolerant(lua_State* pState)
{
    lua_Number fValue = 0;
    if (lua_type(pState, 1) == LUA_TNUMBER)
        fValue = lua_tonumber(pState, 1);
    else
        s_vRecorded.push_back("AddTolerant: not a number, 0 used");
    lua_pushnumber(pState, fValue + 1);
    return 1;
}

const char* const TEST_SCRIPT = "-- a mission script\n"
                                "started = 0\n"
                                "function OnMissionStart() started = started + 1; Record('started', started) end\n"
                                "function Pass(...) Record(...) end\n"
                                "function Fail() error('boom') end\n"
                                "function Strict(x) Record(AddStrict(x)) end\n"
                                "function Tolerant(x) Record(AddTolerant(x)) end\n"
                                "function OnMissionEnd() Record('ended') end\n";

class LuaScriptManagerTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        // A budget that ends an endless call soon; the scripts here run far less.
        LuaScriptManagerTestAccess::SetLimits(CLuaScriptManagerImpl::DEFAULT_MEMORY_LIMIT, TEST_INSTRUCTION_LIMIT, 30.0);
        m_spData.reset(new ManagerTestSupport::CDataRoot);
        Write("Scripts/Test.lua", TEST_SCRIPT);
        CreateEngine();
        s_vRecorded.clear();
        Scripts()->RegisterFunction("Record", Record);
        Scripts()->RegisterFunction("AddStrict", AddStrict);
        Scripts()->RegisterFunction("AddTolerant", AddTolerant);
    }

    void TearDown() override
    {
        DestroyOrvexEngine();
        m_spData.reset();
        LuaScriptManagerTestAccess::ResetLimits();
        CEngineFixture::TearDown();
    }

    static constexpr int64_t TEST_INSTRUCTION_LIMIT = 500000;

    void Write(const std::string& sName, const std::string& sText) const
    {
        m_spData->Write(sName, std::vector<uint8_t>(sText.begin(), sText.end()));
    }

    static CLuaScriptManager* Scripts() { return GetOrvexEngine()->GetLuaScriptManager(); }

    std::unique_ptr<ManagerTestSupport::CDataRoot> m_spData;
};
} // namespace

TEST_F(LuaScriptManagerTest, ALoadedScriptsFunctionsAreCalledByName)
{
    Scripts()->LoadFileScript("Scripts/Test.lua");
    EXPECT_TRUE(Scripts()->GetImpl()->IsScriptLoaded());
    EXPECT_TRUE(Scripts()->ExecuteFunction("OnMissionStart", ""));
    EXPECT_TRUE(Scripts()->ExecuteFunction("OnMissionStart", nullptr));
    EXPECT_EQ(s_vRecorded, (std::vector<std::string>{"s:started", "n:1", "s:started", "n:2"}));
    EXPECT_TRUE(ExitCodes().empty());
}

struct SArgumentCase
{
    const char* m_szName;
    std::function<bool(CLuaScriptManager&)> m_Call;
    std::vector<std::string> m_vExpected;
};

std::ostream& operator<<(std::ostream& stream, const SArgumentCase& argumentCase) { return stream << argumentCase.m_szName; }

class LuaArgumentTest : public LuaScriptManagerTest, public ::testing::WithParamInterface<SArgumentCase>
{
};

TEST_P(LuaArgumentTest, EachKindArrivesInOrder)
{
    Scripts()->LoadFileScript("Scripts/Test.lua");
    ASSERT_TRUE(GetParam().m_Call(*Scripts()));
    EXPECT_EQ(s_vRecorded, GetParam().m_vExpected);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LuaArgumentTest,
    ::testing::Values(
        SArgumentCase{"Text", [](CLuaScriptManager& s) { return s.ExecuteFunction("Pass", "s", "hello"); }, {"s:hello"}},
        SArgumentCase{"NullTextIsEmpty", [](CLuaScriptManager& s) { return s.ExecuteFunction("Pass", "s", static_cast<const char*>(nullptr)); }, {"s:"}},
        SArgumentCase{"Integer", [](CLuaScriptManager& s) { return s.ExecuteFunction("Pass", "i", -42); }, {"n:-42"}},
        SArgumentCase{"Float", [](CLuaScriptManager& s) { return s.ExecuteFunction("Pass", "f", 2.5f); }, {"n:2.5"}},
        SArgumentCase{"Boolean", [](CLuaScriptManager& s) { return s.ExecuteFunction("Pass", "b", true); }, {"b:1"}},
        SArgumentCase{"Mixed", [](CLuaScriptManager& s) { return s.ExecuteFunction("Pass", "sibf", "a", 7, false, 0.25); },
                      {"s:a", "n:7", "b:0", "n:0.25"}},
        SArgumentCase{"TypedTextList",
                      [](CLuaScriptManager& s) {
                          CLuaArguments arguments;
                          arguments.AddText("Bomber_01").AddText("Bomber_02").AddText("Tower");
                          return s.ExecuteFunctionV("Pass", "sss", arguments);
                      },
                      {"s:Bomber_01", "s:Bomber_02", "s:Tower"}},
        SArgumentCase{"TypedWholeNumberBeyond32Bits",
                      [](CLuaScriptManager& s) {
                          CLuaArguments arguments;
                          arguments.AddInteger(4294967296ll).AddNumber(-0.5).AddBoolean(true);
                          return s.ExecuteFunctionV("Pass", "ifb", arguments);
                      },
                      {"n:4294967296", "n:-0.5", "b:1"}}),
    [](const ::testing::TestParamInfo<SArgumentCase>& info) { return std::string(info.param.m_szName); });

TEST_F(LuaScriptManagerTest, ArgumentsThatDoNotMatchTheirFormatCallNothing)
{
    Scripts()->LoadFileScript("Scripts/Test.lua");
    CReportCapture reports;
    EXPECT_FALSE(Scripts()->ExecuteFunction("Pass", "x", 1));
    EXPECT_TRUE(reports.Contains("'x' names no argument kind"));
    CLuaArguments arguments;
    arguments.AddText("a");
    EXPECT_FALSE(Scripts()->ExecuteFunctionV("Pass", "i", arguments));
    EXPECT_TRUE(reports.Contains("does not describe the arguments"));
    EXPECT_TRUE(s_vRecorded.empty());
}

// A callback that fails every frame is one bad-input line, not one a frame: the first failure of
// each function of the script (and of each script thread's function) is said, every failure
// still reaches the report routine and the call's outcome.
TEST_F(LuaScriptManagerTest, AFunctionThatFailsEveryFrameIsSaidOnceInTheRunLog)
{
    Write("Scripts/Failing.lua", "function Fail() error('boom') end\n"
                                 "function Other() error('bang') end\n"
                                 "function Thread() error('thread boom') end\n");
    Scripts()->LoadFileScript("Scripts/Failing.lua");
    std::vector<std::string> vBadInput;
    const OrvexBadInputSink previous =
        OrvexSetBadInputSink([&](const char*, const char* szMessage) { vBadInput.push_back(szMessage); });
    CReportCapture reports;
    for (int iFrame = 0; iFrame < 100; ++iFrame)
    {
        EXPECT_FALSE(Scripts()->ExecuteFunction("Fail", ""));
        EXPECT_EQ(Scripts()->GetLastCallOutcome(), SCRIPT_CALL_FAILED);
        EXPECT_FALSE(Scripts()->ExecuteFunctionAsThread("Thread"));
    }
    EXPECT_FALSE(Scripts()->ExecuteFunction("Other", ""));
    OrvexSetBadInputSink(previous);
    ASSERT_EQ(vBadInput.size(), 3u);
    EXPECT_NE(vBadInput[0].find("Fail failed: Scripts/Failing.lua:1: boom"), std::string::npos) << vBadInput[0];
    EXPECT_NE(vBadInput[1].find("Thread failed: Scripts/Failing.lua:3: thread boom"), std::string::npos) << vBadInput[1];
    EXPECT_NE(vBadInput[2].find("Other failed: Scripts/Failing.lua:2: bang"), std::string::npos) << vBadInput[2];
    EXPECT_EQ(reports.Count(), 201u) << "every failure is a report";
    EXPECT_TRUE(reports.Contains("Scripts/Failing.lua: Fail failed: Scripts/Failing.lua:1: boom"));
    // The script loaded again (the mission started again): its failures are said again.
    Scripts()->UnloadScript();
    Scripts()->LoadFileScript("Scripts/Failing.lua");
    vBadInput.clear();
    const OrvexBadInputSink saved =
        OrvexSetBadInputSink([&](const char*, const char* szMessage) { vBadInput.push_back(szMessage); });
    EXPECT_FALSE(Scripts()->ExecuteFunction("Fail", ""));
    EXPECT_FALSE(Scripts()->ExecuteFunction("Fail", ""));
    OrvexSetBadInputSink(saved);
    EXPECT_EQ(vBadInput.size(), 1u);
}

TEST_F(LuaScriptManagerTest, AScriptErrorIsReportedWithLuasMessageAndTheScriptGoesOn)
{
    Scripts()->LoadFileScript("Scripts/Test.lua");
    CReportCapture reports;
    EXPECT_FALSE(Scripts()->ExecuteFunction("Fail", ""));
    EXPECT_TRUE(reports.Contains("Scripts/Test.lua: Fail failed: Scripts/Test.lua:5: boom"));
    EXPECT_EQ(Scripts()->GetLastCallOutcome(), SCRIPT_CALL_FAILED);
    EXPECT_FALSE(Scripts()->ExecuteFunction("NoSuchFunction", ""));
    EXPECT_TRUE(reports.Contains("has no function NoSuchFunction"));
    EXPECT_EQ(Scripts()->GetLastCallOutcome(), SCRIPT_CALL_NO_FUNCTION);
    EXPECT_TRUE(Scripts()->ExecuteFunction("OnMissionStart", ""));
    EXPECT_EQ(Scripts()->GetLastCallOutcome(), SCRIPT_CALL_DONE);
    EXPECT_TRUE(ExitCodes().empty()) << "an error in a call is not fatal";
}

// What each call came to: the caller tells a call that failed from one of a function that is
// not there, and from one that called nothing.
TEST_F(LuaScriptManagerTest, EachCallsOutcomeTellsFailedMissingRefusedAndUnloadedApart)
{
    EXPECT_FALSE(Scripts()->ExecuteFunction("OnMissionStart", ""));
    EXPECT_EQ(Scripts()->GetLastCallOutcome(), SCRIPT_CALL_NO_SCRIPT);
    Scripts()->LoadFileScript("Scripts/Test.lua");
    CReportCapture reports;
    const struct
    {
        std::function<bool()> m_Call;
        EScriptCallOutcome m_eOutcome;
    } aCases[] = {
        {[] { return Scripts()->ExecuteFunction("Pass", "s", "a"); }, SCRIPT_CALL_DONE},
        {[] { return Scripts()->ExecuteFunction("Fail", ""); }, SCRIPT_CALL_FAILED},
        {[] { return Scripts()->ExecuteFunction("Missing", ""); }, SCRIPT_CALL_NO_FUNCTION},
        {[] { return Scripts()->ExecuteFunction("Pass", "x", 1); }, SCRIPT_CALL_BAD_ARGUMENTS},
        {[] { return Scripts()->ExecuteFunctionV("Pass", "i", CLuaArguments().AddText("a")); }, SCRIPT_CALL_BAD_ARGUMENTS},
        {[] { return Scripts()->ExecuteFunction(nullptr, ""); }, SCRIPT_CALL_NO_SCRIPT},
        {[] { return Scripts()->ExecuteFunction("Strict", "s", "three"); }, SCRIPT_CALL_FAILED},
    };
    for (const auto& test : aCases)
    {
        EXPECT_EQ(test.m_Call(), test.m_eOutcome == SCRIPT_CALL_DONE);
        EXPECT_EQ(Scripts()->GetLastCallOutcome(), test.m_eOutcome);
    }
    Scripts()->UnloadScript();
    EXPECT_FALSE(Scripts()->ExecuteFunction("Pass", ""));
    EXPECT_EQ(Scripts()->GetLastCallOutcome(), SCRIPT_CALL_NO_SCRIPT);
}

// A call that runs for ever is stopped at its budget, however it loops (over instructions, in
// the library's functions, under pcall, in a finaliser), reported as bad input naming the
// limit, and the script goes on: its other functions and the next call run as before.
TEST_F(LuaScriptManagerTest, AnEndlessCallIsStoppedAtItsBudgetAndTheScriptGoesOn)
{
    Write("Scripts/Endless.lua",
          "count = 0\n"
          "function Spin() while true do count = count + 1 end end\n"
          "function Swallow() while true do pcall(function() while true do end end) end end\n"
          "function Deep() local function f(n) return f(n + 1) end return f(0) end\n"
          "function Count() Record(count > 0) end\n");
    Scripts()->LoadFileScript("Scripts/Endless.lua");
    for (const char* szFunction : {"Spin", "Swallow"})
    {
        CReportCapture reports;
        EXPECT_FALSE(Scripts()->ExecuteFunction(szFunction, "")) << szFunction;
        EXPECT_EQ(Scripts()->GetLastCallOutcome(), SCRIPT_CALL_OVER_BUDGET) << szFunction;
        EXPECT_TRUE(reports.Contains(std::string("Scripts/Endless.lua: ") + szFunction +
                                     " was stopped: Scripts/Endless.lua:"))
            << szFunction;
        EXPECT_TRUE(reports.Contains("over its budget: instruction limit of 500000 reached")) << szFunction;
        EXPECT_GE(Scripts()->GetImpl()->GetBudget().GetInstructions(), TEST_INSTRUCTION_LIMIT);
    }
    EXPECT_TRUE(Scripts()->ExecuteFunction("Count", ""));
    EXPECT_EQ(s_vRecorded, std::vector<std::string>{"b:1"}) << "what the stopped call did stays";
    EXPECT_TRUE(ExitCodes().empty());
    // An endless tail call is a loop as well.
    EXPECT_FALSE(Scripts()->ExecuteFunction("Deep", ""));
    EXPECT_EQ(Scripts()->GetLastCallOutcome(), SCRIPT_CALL_OVER_BUDGET);

    // Its time, looked at in the library's functions too: a loop of few instructions that
    // spends its time in string.rep.
    LuaScriptManagerTestAccess::SetLimits(CLuaScriptManagerImpl::DEFAULT_MEMORY_LIMIT, INT64_MAX, 0.05);
    Write("Scripts/Slow.lua", "function Slow() while true do local s = string.rep('x', 100000) end end\n");
    Scripts()->LoadFileScript("Scripts/Slow.lua");
    CReportCapture reports;
    EXPECT_FALSE(Scripts()->ExecuteFunction("Slow", ""));
    EXPECT_EQ(Scripts()->GetLastCallOutcome(), SCRIPT_CALL_OVER_BUDGET);
    EXPECT_TRUE(reports.Contains("over its budget: time limit of 0.05 s reached")) << reports.Count();
}

// A state whose memory cap cannot hold the libraries says so at its start and loads nothing;
// one that can starts without a word.
TEST_F(LuaScriptManagerTest, AStateTooSmallForTheLibrariesSaysSoAndRunsNothing)
{
    {
        CReportCapture reports;
        CLuaScriptManager scripts;
        EXPECT_EQ(reports.Count(), 0u);
        EXPECT_GT(scripts.GetImpl()->GetBudget().GetMemoryUsed(), 8u * 1024u) << "what the libraries hold";
    }
    LuaScriptManagerTestAccess::SetLimits(8 * 1024, TEST_INSTRUCTION_LIMIT, 30.0);
    CReportCapture reports;
    CLuaScriptManager scripts;
    EXPECT_TRUE(reports.Contains("The script libraries could not be opened: not enough memory")) << reports.Count();
    EXPECT_LE(scripts.GetImpl()->GetBudget().GetMemoryUsed(), 8u * 1024u);
    EXPECT_FALSE(scripts.ExecuteFunction("OnMissionStart", ""));
}

// The time the program's own functions take is not the script's: a call that spends far
// more than its budget in a registered function runs to its end.
TEST_F(LuaScriptManagerTest, TheTimeOfRegisteredFunctionsDoesNotCountAgainstTheCall)
{
    Scripts()->RegisterFunction("Wait", [](lua_State*) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return 0;
    });
    LuaScriptManagerTestAccess::SetLimits(CLuaScriptManagerImpl::DEFAULT_MEMORY_LIMIT, TEST_INSTRUCTION_LIMIT, 0.2);
    Write("Scripts/Waits.lua", "function Waits() for i = 1, 4 do Wait() end Record('waited') end\n");
    Scripts()->LoadFileScript("Scripts/Waits.lua");
    EXPECT_TRUE(Scripts()->ExecuteFunction("Waits", ""));
    EXPECT_EQ(s_vRecorded, std::vector<std::string>{"s:waited"});
}

// The state's memory is capped: a call that would hold more is stopped (string.rep is refused
// before it builds its text, and repeats nothing at once), and the script goes on.
TEST_F(LuaScriptManagerTest, ACallThatWouldHoldMoreThanTheMemoryCapIsStopped)
{
    constexpr size_t MEMORY_LIMIT = 4u * 1024u * 1024u;
    LuaScriptManagerTestAccess::SetLimits(MEMORY_LIMIT, INT64_MAX, 30.0);
    Write("Scripts/Hungry.lua",
          "function Hoard() local t = {} for i = 1, 1e9 do t[i] = i end end\n"
          "function Repeat(text, n) Record(#string.rep(text, n)) end\n");
    Scripts()->LoadFileScript("Scripts/Hungry.lua");
    CReportCapture reports;
    EXPECT_FALSE(Scripts()->ExecuteFunction("Hoard", ""));
    EXPECT_EQ(Scripts()->GetLastCallOutcome(), SCRIPT_CALL_OVER_BUDGET);
    EXPECT_TRUE(reports.Contains("Hoard was stopped: not enough memory")) << reports.Count();
    EXPECT_LE(Scripts()->GetImpl()->GetBudget().GetMemoryUsed(), MEMORY_LIMIT);
    const struct
    {
        const char* m_szText;
        double m_fCount;
        const char* m_szRecorded; // null: refused
    } aRepeats[] = {{"ab", 3, "n:6"}, {"", 1e15, "n:0"}, {"ab", 0, "n:0"}, {"ab", -5, "n:0"},
                    {"ab", 1e12, nullptr},  {"abc", 2e6, nullptr}, {"ab", 1e5, "n:200000"}};
    for (const auto& repeat : aRepeats)
    {
        s_vRecorded.clear();
        const bool bCalled = Scripts()->ExecuteFunction("Repeat", "sf", repeat.m_szText, repeat.m_fCount);
        EXPECT_EQ(bCalled, repeat.m_szRecorded != nullptr) << repeat.m_szText << " x " << repeat.m_fCount;
        if (repeat.m_szRecorded)
            EXPECT_EQ(s_vRecorded, std::vector<std::string>{repeat.m_szRecorded});
        else
            EXPECT_TRUE(reports.Contains("string.rep: the text would be larger than a script may hold"));
    }
}

// A script cannot make a finaliser (which Lua runs with the budget's hook switched off): there
// is no newproxy, and a table's __gc is not one.
TEST_F(LuaScriptManagerTest, AScriptCannotMakeAFinaliserThatWouldRunOutsideTheBudget)
{
    Write("Scripts/Finaliser.lua",
          "function Probe() Record(type(newproxy)) end\n"
          "kept = setmetatable({}, { __gc = function() while true do end end })\n");
    Scripts()->LoadFileScript("Scripts/Finaliser.lua");
    EXPECT_TRUE(Scripts()->ExecuteFunction("Probe", ""));
    EXPECT_EQ(s_vRecorded, std::vector<std::string>{"s:nil"});
    CReportCapture reports;
    Scripts()->UnloadScript();
    EXPECT_EQ(reports.Count(), 0u) << "the table goes without a call";
}

TEST_F(LuaScriptManagerTest, RegisteredFunctionsGivenTheWrongTypesRaiseProtectedOrGoOnWithDefaults)
{
    Scripts()->LoadFileScript("Scripts/Test.lua");
    CReportCapture reports;
    EXPECT_FALSE(Scripts()->ExecuteFunction("Strict", "s", "three"));
    EXPECT_TRUE(reports.Contains("bad argument #1 to 'AddStrict' (number expected, got string)"));
    EXPECT_TRUE(Scripts()->ExecuteFunction("Strict", "i", 3));
    EXPECT_TRUE(Scripts()->ExecuteFunction("Tolerant", "b", true));
    EXPECT_EQ(s_vRecorded, (std::vector<std::string>{"n:4", "AddTolerant: not a number, 0 used", "n:1"}));
}

TEST_F(LuaScriptManagerTest, AFunctionRegisteredBeforeLoadingIsSeenAndRegisteringAgainReplacesIt)
{
    Scripts()->RegisterFunction("Record", AddTolerant);
    Scripts()->LoadFileScript("Scripts/Test.lua");
    EXPECT_TRUE(Scripts()->ExecuteFunction("Pass", "s", "x"));
    EXPECT_EQ(s_vRecorded, std::vector<std::string>{"AddTolerant: not a number, 0 used"});
    s_vRecorded.clear();
    Scripts()->RegisterFunction("Record", Record);
    EXPECT_TRUE(Scripts()->ExecuteFunction("Pass", "s", "x"));
    EXPECT_EQ(s_vRecorded, std::vector<std::string>{"s:x"});
}

TEST_F(LuaScriptManagerTest, AfterUnloadingNothingIsCalledAndTheScriptsMemoryIsCollected)
{
    const int32_t iEmpty = Scripts()->GetMemoryUsage();
    Write("Scripts/Big.lua", "big = {}\nfor i = 1, 20000 do big[i] = 'line ' .. i end\nfunction OnMissionEnd() Record('ended') end\n");
    Scripts()->LoadFileScript("Scripts/Big.lua");
    const int32_t iLoaded = Scripts()->GetMemoryUsage();
    EXPECT_GT(iLoaded, iEmpty + 500);
    Scripts()->UnloadScript();
    EXPECT_FALSE(Scripts()->ExecuteFunction("OnMissionEnd", ""));
    EXPECT_TRUE(s_vRecorded.empty());
    // The script's table and its texts are gone; the state's string table shrinks over later
    // collections.
    EXPECT_LT(Scripts()->GetMemoryUsage() - iEmpty, (iLoaded - iEmpty) / 4);
    // Registered functions stay for the next script.
    Scripts()->LoadFileScript("Scripts/Test.lua");
    EXPECT_TRUE(Scripts()->ExecuteFunction("OnMissionEnd", ""));
    EXPECT_EQ(s_vRecorded, std::vector<std::string>{"s:ended"});
}

TEST_F(LuaScriptManagerTest, ASecondLoadIsReportedAndTheNewScriptReplacesTheOld)
{
    Scripts()->LoadFileScript("Scripts/Test.lua");
    Write("Scripts/Other.lua", "function Other() Record('other', started) end\n");
    CReportCapture reports;
    Scripts()->LoadFileScript("Scripts/Other.lua");
    EXPECT_TRUE(reports.Contains("One script at time!. Script already loaded"));
    EXPECT_FALSE(Scripts()->ExecuteFunction("OnMissionStart", ""));
    EXPECT_TRUE(Scripts()->ExecuteFunction("Other", ""));
    EXPECT_EQ(s_vRecorded, (std::vector<std::string>{"s:other", "nil"})) << "the old script's globals went with it";
}

struct SBadScript
{
    const char* m_szName;
    const char* m_szFile;      // written into the data root unless null
    std::string m_sText;
    const char* m_szLuaMessage; // what the report must say
};

std::ostream& operator<<(std::ostream& stream, const SBadScript& script) { return stream << script.m_szName; }

class LuaBadScriptTest : public LuaScriptManagerTest, public ::testing::WithParamInterface<SBadScript>
{
};

// A mission script that cannot be loaded is reported with Lua's message, shows the fatal-exit
// message (nothing here) and then quits at once, the process ending as a failure: exit code 1
// and the message's text as its reason.
TEST_P(LuaBadScriptTest, IsReportedAndEndsTheProgramWithAnError)
{
    const SBadScript& script = GetParam();
    if (script.m_szFile)
        Write(script.m_szFile, script.m_sText);
    CReportCapture reports;
    Scripts()->LoadFileScript("Scripts/Mission.lua");
    EXPECT_TRUE(reports.Contains(script.m_szLuaMessage)) << ::testing::PrintToString(reports.Reports().size());
    EXPECT_EQ(ExitCodes(), std::vector<UINT>{CFatalErrorGameExitSystemMessage::EXIT_CODE_FATAL_ERROR})
        << "the immediate quit ends as a failure";
    ASSERT_EQ(ExitMessages().size(), 1u);
    EXPECT_NE(ExitMessages()[0].find("A fatal error stopped the game: the script Scripts/Mission.lua could not be loaded ("),
              std::string::npos)
        << ExitMessages()[0];
    EXPECT_EQ(GetOrvexEngine()->GetQuitCode(), ORVEX_QUIT_IMMEDIATE);
    EXPECT_FALSE(Scripts()->GetImpl()->IsScriptLoaded());
    EXPECT_FALSE(Scripts()->ExecuteFunction("OnMissionStart", ""));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LuaBadScriptTest,
    ::testing::Values(SBadScript{"SyntaxError", "Scripts/Mission.lua", "function OnMissionStart(\n", "Scripts/Mission.lua:2:"},
                      SBadScript{"RuntimeErrorInTheMainChunk", "Scripts/Mission.lua", "local x = nil\nx.y = 1\n",
                                 "Scripts/Mission.lua:2: attempt to index local 'x' (a nil value)"},
                      SBadScript{"MissingFile", nullptr, "", "the file could not be opened"},
                      SBadScript{"PrecompiledChunk", "Scripts/Mission.lua", std::string("\x1bLua\x51") + std::string(40, '\0'),
                                 "a precompiled chunk: only script text is loaded"},
                      SBadScript{"TooLarge", "Scripts/Mission.lua", std::string(CLuaScriptManagerImpl::MAX_SCRIPT_BYTES + 1, ' '),
                                 "more than the 4194304 a script may have"},
                      SBadScript{"MainChunkRunsForEver", "Scripts/Mission.lua", "local n = 0\nwhile true do n = n + 1 end\n",
                                 "Scripts/Mission.lua:2: over its budget: instruction limit of 500000 reached"}),
    [](const ::testing::TestParamInfo<SBadScript>& info) { return std::string(info.param.m_szName); });

TEST_F(LuaScriptManagerTest, ARealPrecompiledChunkIsRefused)
{
    // string.dump writes the chunk Lua itself would load.
    Write("Scripts/Dump.lua", "function Dumped() return string.dump(function() Record('bytecode ran') end) end\n");
    Scripts()->LoadFileScript("Scripts/Dump.lua");
    lua_State* pState = Scripts()->GetImpl()->GetState();
    std::string sError;
    const char* szText = "return 1";
    ASSERT_TRUE(CLuaScriptManagerImpl::CompileScript(pState, szText, std::strlen(szText), "text", sError));
    lua_settop(pState, 0);
    lua_getglobal(pState, "string");
    lua_getfield(pState, -1, "dump");
    luaL_loadstring(pState, "Record('bytecode ran')");
    ASSERT_EQ(lua_pcall(pState, 1, 1, 0), 0);
    size_t uSize = 0;
    const char* pBytes = lua_tolstring(pState, -1, &uSize);
    const std::string sChunk(pBytes, uSize);
    lua_settop(pState, 0);
    EXPECT_FALSE(CLuaScriptManagerImpl::CompileScript(pState, sChunk.data(), sChunk.size(), "dump", sError));
    EXPECT_EQ(sError, "a precompiled chunk: only script text is loaded");
    EXPECT_EQ(lua_gettop(pState), 0);
}

TEST(LuaScriptManagerCheckTest, DofileIsReportedAsProhibited)
{
    CReportCapture reports;
    CLuaScriptManagerImpl::CheckFunctionCallValid("print");
    CLuaScriptManagerImpl::CheckFunctionCallValid("");
    CLuaScriptManagerImpl::CheckFunctionCallValid(nullptr);
    EXPECT_EQ(reports.Count(), 0u);
    CLuaScriptManagerImpl::CheckFunctionCallValid("dofile");
    EXPECT_TRUE(reports.Contains("'dofile' - this LUA function is prohibited !\nuse 'VisionLua.LoadScript' instead."));
}

// Mission scripts are data that modders share: they get the libraries the game's scripts use
// (base, table, string, math) and nothing that reaches the system. Every way of loading code
// takes script text only, and files come only through the file layer (the data roots).
TEST_F(LuaScriptManagerTest, ScriptsReachNeitherTheSystemNorBytecode)
{
    Write("Scripts/Common.lua", "common = 7\nreturn 'common loaded', 2\n");
    Write("Scripts/Probe.lua",
          "function Libraries()\n"
          "  Record(type(os), type(io), type(debug), type(package), type(require), type(module))\n"
          "  Record(type(string.format), type(table.insert), type(math.floor), type(pairs))\n"
          "end\n"
          "function Bytecode()\n"
          "  local f, e = loadstring(string.dump(function() Record('bytecode ran') end))\n"
          "  Record(f, e)\n"
          "  local pieces = { string.dump(function() Record('bytecode ran') end) }\n"
          "  f, e = load(function() return table.remove(pieces) end)\n"
          "  Record(f, e)\n"
          "  f, e = loadfile('Scripts/Dumped.lua')\n"
          "  Record(f, e)\n"
          "  Record(pcall(dofile, 'Scripts/Dumped.lua'))\n"
          "end\n"
          "function Text()\n"
          "  loadstring('Record(\"text ran\")')()\n"
          "  local parts = { 'Record(\"pieces', ' ran\")' }\n"
          "  local i = 0\n"
          "  load(function() i = i + 1; return parts[i] end)()\n"
          "  Record(dofile('Scripts/Common.lua'))\n"
          "  Record(common, loadfile('Scripts\\\\Common.lua') ~= nil)\n"
          "end\n"
          "function Outside()\n"
          "  Record(loadfile('/etc/passwd'))\n"
          "  Record(loadfile('../../Scripts/Common.lua'))\n"
          "  Record(pcall(dofile, '/etc/passwd'))\n"
          "end\n");
    // A precompiled chunk in the data, as string.dump writes it.
    Scripts()->LoadFileScript("Scripts/Probe.lua");
    lua_State* pState = Scripts()->GetImpl()->GetState();
    luaL_loadstring(pState, "Record('bytecode ran')");
    lua_getglobal(pState, "string");
    lua_getfield(pState, -1, "dump");
    lua_pushvalue(pState, -3);
    ASSERT_EQ(lua_pcall(pState, 1, 1, 0), 0);
    size_t uSize = 0;
    const char* pBytes = lua_tolstring(pState, -1, &uSize);
    Write("Scripts/Dumped.lua", std::string(pBytes, uSize));
    lua_settop(pState, 0);

    ASSERT_TRUE(Scripts()->ExecuteFunction("Libraries", ""));
    EXPECT_EQ(s_vRecorded, (std::vector<std::string>{"s:nil", "s:nil", "s:nil", "s:nil", "s:nil", "s:nil", "s:function",
                                                      "s:function", "s:function", "s:function"}));
    s_vRecorded.clear();
    ASSERT_TRUE(Scripts()->ExecuteFunction("Bytecode", ""));
    const std::string sRefused = "s:a precompiled chunk: only script text is loaded";
    ASSERT_EQ(s_vRecorded.size(), 8u);
    EXPECT_EQ(s_vRecorded[0], "nil");
    EXPECT_EQ(s_vRecorded[1], sRefused);
    EXPECT_EQ(s_vRecorded[2], "nil");
    EXPECT_EQ(s_vRecorded[3], sRefused);
    EXPECT_EQ(s_vRecorded[4], "nil");
    EXPECT_EQ(s_vRecorded[5], sRefused);
    EXPECT_EQ(s_vRecorded[6], "b:0");
    EXPECT_EQ(s_vRecorded[7], sRefused);
    s_vRecorded.clear();
    ASSERT_TRUE(Scripts()->ExecuteFunction("Text", ""));
    EXPECT_EQ(s_vRecorded, (std::vector<std::string>{"s:text ran", "s:pieces ran", "s:common loaded", "n:2", "n:7", "b:1"}));
    s_vRecorded.clear();
    ASSERT_TRUE(Scripts()->ExecuteFunction("Outside", ""));
    ASSERT_EQ(s_vRecorded.size(), 6u);
    EXPECT_EQ(s_vRecorded[0], "nil");
    EXPECT_NE(s_vRecorded[1].find("could not be opened"), std::string::npos) << s_vRecorded[1];
    EXPECT_EQ(s_vRecorded[2], "nil");
    EXPECT_EQ(s_vRecorded[4], "b:0");
    for (const std::string& sRecorded : s_vRecorded)
        EXPECT_EQ(sRecorded.find("root:"), std::string::npos) << "nothing of the system file is read";
}

// Scripts draw from the program's generator with Lua's own arithmetic: a seed gives the C
// runtime's sequence, whatever the C library's rand would give.
TEST_F(LuaScriptManagerTest, ScriptRandomNumbersComeFromTheProgramsGenerator)
{
    Write("Scripts/Dice.lua",
          "function Draw()\n"
          "  math.randomseed(7)\n"
          "  Record(math.random(), math.random(100), math.random(-3, 3))\n"
          "  Record(pcall(math.random, 0), pcall(math.random, 3, 2))\n"
          "end\n");
    Scripts()->LoadFileScript("Scripts/Dice.lua");
    ASSERT_TRUE(Scripts()->ExecuteFunction("Draw", ""));

    MsvcSrand(7);
    const double fFirst = static_cast<double>(MsvcRand() % MSVC_RAND_MAX) / MSVC_RAND_MAX;
    const double fSecond = static_cast<double>(MsvcRand() % MSVC_RAND_MAX) / MSVC_RAND_MAX;
    const double fThird = static_cast<double>(MsvcRand() % MSVC_RAND_MAX) / MSVC_RAND_MAX;
    char szFirst[64];
    std::snprintf(szFirst, sizeof(szFirst), "n:%.17g", fFirst);
    ASSERT_GE(s_vRecorded.size(), 3u);
    EXPECT_EQ(s_vRecorded[0], szFirst);
    EXPECT_EQ(s_vRecorded[1], "n:" + std::to_string(static_cast<int>(std::floor(fSecond * 100)) + 1));
    EXPECT_EQ(s_vRecorded[2], "n:" + std::to_string(static_cast<int>(std::floor(fThird * 7)) - 3));
    ASSERT_EQ(s_vRecorded.size(), 6u);
    EXPECT_EQ(s_vRecorded[3], "b:0") << "an empty interval is the script's error";
    EXPECT_EQ(s_vRecorded[4], "b:0");
    EXPECT_NE(s_vRecorded[5].find("interval is empty"), std::string::npos) << s_vRecorded[5];
}


namespace
{
// Holds the calling script thread for the seconds given, as the game's wait does: the
// thread's engine script instance is the global kept under the thread.
// The instance of the thread held last, kept as a wait of the game keeps it.
VSmartPtr<VScriptInstance> s_pLastHeld;

int HoldThread(lua_State* pState)
{
    lua_pushlightuserdata(pState, pState);
    lua_gettable(pState, LUA_GLOBALSINDEX);
    VScriptInstance* pInstance = static_cast<VScriptInstance*>(lua_touserdata(pState, -1));
    lua_pop(pState, 1);
    s_vRecorded.push_back(pInstance ? "held" : "no instance");
    if (!pInstance)
        return 0;
    s_pLastHeld = pInstance;
    pInstance->WaitSeconds(static_cast<float>(lua_tonumber(pState, 1)));
    return lua_yield(pState, 0);
}
} // namespace

// A function run as a script thread waits through its instance and goes on in later updates;
// a thread that fails is reported and let go; unloading the script lets its threads go.
TEST_F(LuaScriptManagerTest, AScriptThreadWaitsAndGoesOnInLaterUpdates)
{
    Scripts()->RegisterFunction("Hold", HoldThread);
    Write("Scripts/Threads.lua", "function Flow() Record('a'); Hold(1); Record('b'); Hold(0.5); Record('c') end\n"
                                 "function Quick() Record('quick') end\n"
                                 "function Broken() Hold(0.1); error('late boom') end\n"
                                 "function Direct() Hold(1); Record('direct') end\n"
                                 "function Starter() Record('starter'); Hold(0.1) end\n");
    Scripts()->LoadFileScript("Scripts/Threads.lua");
    EXPECT_TRUE(Scripts()->ExecuteFunctionAsThread("Flow"));
    EXPECT_EQ(s_vRecorded, (std::vector<std::string>{"s:a", "held"}));
    EXPECT_EQ(Scripts()->GetThreadCount(), 1);
    Scripts()->UpdateThreads(0.6f);
    EXPECT_EQ(s_vRecorded.size(), 2u) << "0.6 s of 1 s";
    Scripts()->UpdateThreads(0.4f);
    EXPECT_EQ(s_vRecorded, (std::vector<std::string>{"s:a", "held", "s:b", "held"}));
    Scripts()->UpdateThreads(0.5f);
    EXPECT_EQ(s_vRecorded.back(), "s:c");
    EXPECT_EQ(Scripts()->GetThreadCount(), 0) << "an ended thread is let go";

    // A function that does not wait runs to its end at once; a missing one is not found.
    EXPECT_TRUE(Scripts()->ExecuteFunctionAsThread("Quick"));
    EXPECT_EQ(s_vRecorded.back(), "s:quick");
    EXPECT_FALSE(Scripts()->ExecuteFunctionAsThread("Missing"));
    EXPECT_EQ(Scripts()->GetLastCallOutcome(), SCRIPT_CALL_NO_FUNCTION);
    EXPECT_EQ(Scripts()->GetThreadCount(), 0);

    // A thread failing after its wait is reported and let go; whoever kept its instance sees it
    // ended.
    EXPECT_TRUE(Scripts()->ExecuteFunctionAsThread("Broken"));
    ASSERT_NE(s_pLastHeld.GetPtr(), nullptr);
    EXPECT_FALSE(s_pLastHeld->HasEnded());
    {
        CReportCapture reports;
        Scripts()->UpdateThreads(0.2f);
        EXPECT_TRUE(reports.Contains("Threads.lua: Broken failed")) << reports.Count();
        EXPECT_TRUE(reports.Contains("late boom"));
    }
    EXPECT_EQ(Scripts()->GetThreadCount(), 0);
    EXPECT_TRUE(s_pLastHeld->HasEnded());

    // Called directly, the function has no thread of its own and is not held.
    s_vRecorded.clear();
    EXPECT_TRUE(Scripts()->ExecuteFunction("Direct", ""));
    EXPECT_EQ(s_vRecorded, (std::vector<std::string>{"no instance", "s:direct"}));

    // Unloading lets the waiting threads go, and their instances leave the globals.
    EXPECT_TRUE(Scripts()->ExecuteFunctionAsThread("Starter"));
    EXPECT_TRUE(Scripts()->ExecuteFunctionAsThread("Flow"));
    EXPECT_EQ(Scripts()->GetThreadCount(), 2);
    EXPECT_FALSE(s_pLastHeld->HasEnded());
    Scripts()->UnloadScript();
    EXPECT_EQ(Scripts()->GetThreadCount(), 0);
    EXPECT_TRUE(s_pLastHeld->HasEnded()) << "a waiting thread let go ends its instance";
    s_pLastHeld = nullptr;
    lua_State* pState = Scripts()->GetImpl()->GetState();
    int iEntries = 0;
    lua_pushnil(pState);
    while (lua_next(pState, LUA_GLOBALSINDEX) != 0)
    {
        iEntries += lua_type(pState, -2) == LUA_TLIGHTUSERDATA ? 1 : 0;
        lua_pop(pState, 1);
    }
    EXPECT_EQ(iEntries, 0);
    EXPECT_FALSE(Scripts()->ExecuteFunctionAsThread("Flow")) << "no script";
    // Threads let go are collected: many started and let go leave the state's memory as it was.
    Scripts()->LoadFileScript("Scripts/Threads.lua");
    Scripts()->UnloadScript();
    const int32_t iKilobytes = Scripts()->GetMemoryUsage();
    Scripts()->LoadFileScript("Scripts/Threads.lua");
    for (int i = 0; i < 500; ++i)
        Scripts()->ExecuteFunctionAsThread("Starter");
    Scripts()->UpdateThreads(1.0f);
    EXPECT_EQ(Scripts()->GetThreadCount(), 0);
    Scripts()->UnloadScript();
    EXPECT_LT(Scripts()->GetMemoryUsage(), iKilobytes + 64);
    EXPECT_TRUE(ExitCodes().empty());
}

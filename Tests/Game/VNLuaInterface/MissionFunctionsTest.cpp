// The GAME_ functions that steer the mission, as a mission script calls them: what each hands
// the game listeners (every one for a command, the first for a query, the first only for the
// hardware reset), the defaults of optional arguments, the default answers without a mission,
// the bad-input line of a missing or mistyped argument (said once per function and argument)
// with the command skipped or the query's default pushed, and the script's wait.
#include "Game/VNLuaInterface/Listeners/GameLuaListener.h"
#include "Game/VNLuaInterface/Listeners/MedalLuaListener.h"
#include "Game/VNLuaInterface/Listeners/QuickPlayLuaListener.h"
#include "Game/VNLuaInterface/Listeners/UnlocksLuaListener.h"
#include "Game/VNLuaInterface/LuaCall.h"
#include "Game/VNLuaInterface/LuaScriptPauseManager.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "Platform/Vision/Scripting/VScriptInstance.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Game/VNLuaInterface/CallRecorder.h"
#include "Tests/Game/VNLuaInterface/ScriptFunctionsFixture.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
// Shortest form with up to six significant digits, so the rows can be written as a script would
// write the number: 5.0f gives "5", and 0.001f gives "0.001" although the float is not exactly
// that.
std::string N(double f)
{
    char szText[32];
    std::snprintf(szText, sizeof(szText), "%g", f);
    return szText;
}

// Words instead of 1 and 0 keep a flag apart from a whole number in the record, as in
// "SwitchPlayerAIController(true,0)".
std::string B(bool b) { return b ? "true" : "false"; }

// Writes each call as "Operation(arguments)"; queries answer what the test set.
struct SMissionRecorder : IGameLuaListener
{
    // Calls are kept in the order they arrive and are never merged, so comparing the whole list
    // also catches a command that is handed over twice.
    void Say(const std::string& sCall) { m_vCalls.push_back(sCall); }

    void StartBenchmark() override { Say("StartBenchmark()"); }
    void StopBenchmark() override { Say("StopBenchmark()"); }
    void EnableHardwareReset(float f) override { Say("EnableHardwareReset(" + N(f) + ")"); }
    void SwitchToCamera(const char* s, float f, int i) override
    {
        Say("SwitchToCamera(" + std::string(s) + "," + N(f) + "," + std::to_string(i) + ")");
    }
    void SwitchToTurretCamera(const char* s, float f, int i) override
    {
        Say("SwitchToTurretCamera(" + std::string(s) + "," + N(f) + "," + std::to_string(i) + ")");
    }
    void SwitchCinematicMode(int i) override { Say("SwitchCinematicMode(" + std::to_string(i) + ")"); }
    void ShowCurtain(float f) override { Say("ShowCurtain(" + N(f) + ")"); }
    void SwitchPlayerAIController(bool b, int i) override
    {
        Say("SwitchPlayerAIController(" + B(b) + "," + std::to_string(i) + ")");
    }
    void SwitchPlayerToObject(const char* s, int i) override
    {
        Say("SwitchPlayerToObject(" + std::string(s) + "," + std::to_string(i) + ")");
    }
    void ShowTutorial(int i) override { Say("ShowTutorial(" + std::to_string(i) + ")"); }
    void MissionAccomplished(float f) override { Say("MissionAccomplished(" + N(f) + ")"); }
    // The text goes straight into a std::string and so must not be null. A missing reason
    // therefore has to arrive as an empty text, which the rows show as "MissionFailed(,5)".
    void MissionFailed(const char* s, float f) override { Say("MissionFailed(" + std::string(s) + "," + N(f) + ")"); }
    void SetTakeOffPermission(bool b) override { Say("SetTakeOffPermission(" + B(b) + ")"); }
    void SetCameraHandShakeIntensity(float a, float b, int i) override
    {
        Say("SetCameraHandShakeIntensity(" + N(a) + "," + N(b) + "," + std::to_string(i) + ")");
    }
    void AdditionalCameraShake(float a, float b, int i) override
    {
        Say("AdditionalCameraShake(" + N(a) + "," + N(b) + "," + std::to_string(i) + ")");
    }
    void OverwriteCurrentCameraFov(float a, float b) override
    {
        Say("OverwriteCurrentCameraFov(" + N(a) + "," + N(b) + ")");
    }
    void SetCheckpointMemory(const char* k, const char* v) override
    {
        Say("SetCheckpointMemory(" + std::string(k) + "," + v + ")");
    }
    // Null stands for a key this listener does not know, which lets a later listener answer. The
    // pointer belongs to the entry in m_Memory and is good only until that entry is changed or
    // removed.
    const char* GetCheckpointMemory(const char* k) override
    {
        auto it = m_Memory.find(k);
        return it == m_Memory.end() ? nullptr : it->second.c_str();
    }
    void SetObjectiveState(const char* a, const char* b, const char* c) override
    {
        Say("SetObjectiveState(" + std::string(a) + "," + b + "," + c + ")");
    }
    void DeleteObjectives(const char* s) override { Say("DeleteObjectives(" + std::string(s) + ")"); }
    void EnableRetardedMode(int i, bool b) override { Say("EnableRetardedMode(" + std::to_string(i) + "," + B(b) + ")"); }
    // The answer depends on the argument, so 1 giving 11 proves that the script's number got
    // through. Like the other queries here it writes no record, which is why query rows expect
    // nothing handed.
    int GetPlayerControlMode(int i) override { return i + 10; }
    float GetPlayerAlt(int) override { return m_fAltitude; }
    float GetPlayerFlaps() override { return 0.25f; }
    bool IsTargetCameraEnable(int i) override { return i == 1; }
    bool IsCoopEnable() override { return m_bCoop; }
    void SetDOFFocusPoint(const char* s, float a, float b, float c) override
    {
        Say("SetDOFFocusPoint(" + std::string(s) + "," + N(a) + "," + N(b) + "," + N(c) + ")");
    }
    void SetEnableMB(bool b, float f, bool c) override { Say("SetEnableMB(" + B(b) + "," + N(f) + "," + B(c) + ")"); }
    void EnforceKillCam(const char* s, bool b) override { Say("EnforceKillCam(" + std::string(s) + "," + B(b) + ")"); }
    void SetWorldFogDistance(float f) override { Say("SetWorldFogDistance(" + N(f) + ")"); }
    void EnableInCloudEffect(bool b, int i) override { Say("EnableInCloudEffect(" + B(b) + "," + std::to_string(i) + ")"); }
    void SetSwayParameters(const char* s, float a, float b, float c, float d) override
    {
        Say("SetSwayParameters(" + std::string(s) + "," + N(a) + "," + N(b) + "," + N(c) + "," + N(d) + ")");
    }
    void SetShadowBias(int i, float f) override { Say("SetShadowBias(" + std::to_string(i) + "," + N(f) + ")"); }
    // Notes the seconds alone, since the two pointers differ from run to run, and then starts the
    // wait in this recorder's own pause manager. Without that step the instance would never be
    // marked as waiting.
    void WaitSeconds(lua_State* pState, VScriptInstance* pInstance, float fSeconds) override
    {
        Say("WaitSeconds(" + N(fSeconds) + ")");
        m_Pause.Pause(pState, pInstance, fSeconds);
    }

    std::vector<std::string> m_vCalls;
    // What GetCheckpointMemory() answers from. Only the tests fill it; SetCheckpointMemory() is
    // recorded but stores nothing here.
    std::map<std::string, std::string> m_Memory;
    float m_fAltitude = 0.0f;
    bool m_bCoop = false;
    // Time passes for it only when a test calls Update(), so the length of each wait is under the
    // test's control.
    CLuaScriptPauseManager m_Pause;
};

// A call, what the first listener is handed ("" for nothing), what the script gets back, and
// whether a bad-input line is said.
using SMissionCall = SScriptCallRow;

using CMissionFunctionsTest = CScriptCallTableTest;
} // namespace

TEST_F(CMissionFunctionsTest, EachCallHandsItsArgumentsOrSaysWhatIsWrongWithThem)
{
    SMissionRecorder mission, other;
    // The fraction shows that the script gets a whole number cut off and not rounded: 123.9 is
    // answered as 123.
    mission.m_fAltitude = 123.9f;
    mission.m_Memory["stage"] = "escort";
    // The order decides who answers a query. The first listener holds the altitude and the
    // checkpoint text; if the second were asked instead, the altitude would come back as 0.
    Lua().AddGameListener(&mission);
    Lua().AddGameListener(&other);
    // Many optional arguments are read only for an exact count: GAME_MissionAccomplished(2) hands
    // over 2, but with (2, 3) the default 5 is used. The same happens to the last argument of
    // GAME_SwitchToCamera when a fourth is given. Whole numbers lose their fraction (4.9 gives 4)
    // and keep their low 32 bits (2^40 + 1 gives 1), while 2^70 is beyond 64 bits and the command
    // is skipped. Numbers and texts stand in for each other: 12 arrives as "12" and '1.5' as 1.5.
    const SMissionCall calls[] = {
        // Commands: every listener; optional arguments take their defaults.
        {"GAME_MissionAccomplished()", "MissionAccomplished(5)", "nil", false},
        {"GAME_MissionAccomplished(2)", "MissionAccomplished(2)", "nil", false},
        {"GAME_MissionAccomplished(2, 3)", "MissionAccomplished(5)", "nil", false},
        {"GAME_MissionAccomplished('soon')", "MissionAccomplished(5)", "nil", true},
        {"GAME_MissionFailed('STR_FAIL', 2)", "MissionFailed(STR_FAIL,2)", "nil", false},
        {"GAME_MissionFailed('STR_FAIL')", "MissionFailed(STR_FAIL,5)", "nil", false},
        {"GAME_MissionFailed()", "MissionFailed(,5)", "nil", true},
        {"GAME_MissionFailed('a', 1, 2)", "MissionFailed(,5)", "nil", false},
        {"GAME_SetObjectiveState('OBJ', 'Primary', 'Current')", "SetObjectiveState(OBJ,Primary,Current)", "nil", false},
        {"GAME_SetObjectiveState('OBJ', 'Primary')", "", "nil", true},
        {"GAME_SetObjectiveState(12, 'Primary', 'Failed')", "SetObjectiveState(12,Primary,Failed)", "nil", false},
        {"GAME_DeleteObjectives('Primary')", "DeleteObjectives(Primary)", "nil", false},
        {"GAME_DeleteObjectives('Primary', 2)", "DeleteObjectives(Primary)", "nil", true},
        {"GAME_DeleteObjectives()", "", "nil", true},
        {"GAME_DeleteObjectives({})", "", "nil", true},
        {"GAME_ShowTutorial()", "ShowTutorial(-1)", "nil", true},
        {"GAME_ShowTutorial(4.9)", "ShowTutorial(4)", "nil", false},
        {"GAME_ShowTutorial(0/0)", "ShowTutorial(-1)", "nil", true},
        {"GAME_SetTakeOffPermission(true)", "SetTakeOffPermission(true)", "nil", false},
        {"GAME_SetTakeOffPermission(1)", "", "nil", true},
        {"GAME_EnableRetardedMode(1, false)", "EnableRetardedMode(1,false)", "nil", false},
        {"GAME_EnableRetardedMode(2^40 + 1, true)", "EnableRetardedMode(1,true)", "nil", false},
        {"GAME_EnableRetardedMode(2^70, true)", "", "nil", true},
        {"GAME_SetCheckpointMemory('stage', 'defence')", "SetCheckpointMemory(stage,defence)", "nil", false},
        {"GAME_SetCheckpointMemory('stage')", "", "nil", true},
        {"GAME_SwitchPlayerAIController(true)", "SwitchPlayerAIController(true,0)", "nil", false},
        {"GAME_SwitchPlayerAIController(true, 1)", "SwitchPlayerAIController(true,1)", "nil", false},
        {"GAME_SwitchPlayerAIController(true, 1, 1)", "SwitchPlayerAIController(true,0)", "nil", false},
        {"GAME_SwitchPlayerAIController(true, 'one')", "SwitchPlayerAIController(true,0)", "nil", true},
        {"GAME_SwitchPlayerToObject('Spit_2', 1)", "SwitchPlayerToObject(Spit_2,1)", "nil", false},
        {"GAME_SwitchToCamera('Cam', 2)", "SwitchToCamera(Cam,2,0)", "nil", false},
        {"GAME_SwitchToCamera('Cam', 2, 1)", "SwitchToCamera(Cam,2,1)", "nil", false},
        {"GAME_SwitchToCamera('Cam', 2, 1, 1)", "SwitchToCamera(Cam,2,0)", "nil", false},
        {"GAME_SwitchToCamera('Cam')", "", "nil", true},
        // The number as it came, not truncated.
        {"GAME_SwitchToTurretCamera('Ship', 3.5)", "SwitchToTurretCamera(Ship,3.5,0)", "nil", false},
        {"GAME_SwitchCinematicMode(true)", "SwitchCinematicMode(1)", "nil", false},
        {"GAME_SwitchCinematicMode(false)", "SwitchCinematicMode(0)", "nil", false},
        {"GAME_ShowCurtain('1.5')", "ShowCurtain(1.5)", "nil", false},
        {"GAME_SetCameraHandShakeIntensity(3)", "SetCameraHandShakeIntensity(3,0,0)", "nil", false},
        {"GAME_AdditionalCameraShake(3)", "AdditionalCameraShake(3,1,0)", "nil", false},
        {"GAME_AdditionalCameraShake(3, 2, 1)", "AdditionalCameraShake(3,2,1)", "nil", false},
        {"GAME_OverwriteCurrentCameraFov(false)", "OverwriteCurrentCameraFov(-1,1)", "nil", false},
        {"GAME_OverwriteCurrentCameraFov(true, 3)", "OverwriteCurrentCameraFov(-1,3)", "nil", false},
        {"GAME_OverwriteCurrentCameraFov(60, 2)", "OverwriteCurrentCameraFov(60,2)", "nil", false},
        {"GAME_OverwriteCurrentCameraFov({})", "OverwriteCurrentCameraFov(0,1)", "nil", true},
        {"GAME_SetDOFFocusPoint('Bf109', 1, 2, 3)", "SetDOFFocusPoint(Bf109,1,2,3)", "nil", false},
        {"GAME_SetEnableMB(true, 0.5)", "SetEnableMB(true,0.5,true)", "nil", false},
        {"GAME_EnforceKillCam('Bf109')", "EnforceKillCam(Bf109,true)", "nil", false},
        {"GAME_EnforceKillCam('Bf109', 0)", "EnforceKillCam(Bf109,true)", "nil", false},
        {"GAME_EnforceKillCam('Bf109', false)", "EnforceKillCam(Bf109,false)", "nil", false},
        {"GAME_SetWorldFogDistance()", "SetWorldFogDistance(1)", "nil", true},
        {"GAME_EnableInCloudEffect(true, 1)", "EnableInCloudEffect(true,1)", "nil", false},
        {"GAME_SetSwayParameters('Ship', 1, 2, 3)", "SetSwayParameters(Ship,1,2,3,1)", "nil", false},
        {"GAME_SetShadowBias(2, 0.001)", "SetShadowBias(2,0.001)", "nil", false},
        {"GAME_SetShadowBias(2)", "", "nil", true},
        // Queries: the first listener, or the default when the arguments are wrong.
        {"GAME_GetPlayerAlt(0)", "", "123", false},
        {"GAME_GetPlayerAlt()", "", "-1", true},
        {"GAME_GetPlayerFlaps()", "", "0.25", false},
        {"GAME_GetPlayerControlMode(1)", "", "11", false},
        {"GAME_GetPlayerControlMode('one')", "", "-1", true},
        {"GAME_IsTargetCameraEnable(1)", "", "true", false},
        {"GAME_GetCheckpointMemory('stage')", "", "escort", false},
        {"GAME_GetCheckpointMemory('nothing')", "", "nil", false},
        {"GAME_GetCheckpointMemory()", "", "nil", true},
        // Fixed answers and the functions that are not made.
        {"GAME_GetPlatformName()", "", "Win32", false},
        {"FS_GetScriptsPath(1, 2)", "", "Scripts\\", false},
        {"GAME_GetMissionFlowData()", "", "nil", false},
        {"GAME_GetMissionFlowData('left on the stack')", "", "nil", false},
        {"GAME_SetMissionFlowData(1, 2, 3)", "", "nil", false},
        {"SND_AddRNDVoice_Insult('VO_X', {}, 3)", "", "nil", false},
        // The debug functions.
        {"DBG_ConsolePrint('left on the stack')", "", "nil", false},
        {"DBG_StartBenchmark()", "StartBenchmark()", "nil", false},
        {"DBG_StopBenchmark()", "StopBenchmark()", "nil", false},
        {"DBG_StopBenchmark(1)", "", "nil", true},
    };
    for (const SMissionCall& c : calls)
    {
        mission.m_vCalls.clear();
        other.m_vCalls.clear();
        m_vBadInput.clear();
        // A bad argument is said once per function and argument. GAME_DeleteObjectives() and
        // GAME_DeleteObjectives({}) both complain about argument 1, so without this the second of
        // them would stay silent and fail its row.
        CLuaCall::ForgetReports();
        EXPECT_EQ(Eval(c.m_szCall), c.m_szAnswer) << c.m_szCall;
        // An empty text stands for no call at all and any other for exactly one, so a row cannot
        // describe a function that makes two calls.
        const std::vector<std::string> handed =
            c.m_szHanded[0] ? std::vector<std::string>{c.m_szHanded} : std::vector<std::string>{};
        EXPECT_EQ(mission.m_vCalls, handed) << c.m_szCall;
        // Query rows pass here with two empty lists, because the recorders do not write queries
        // down. Which listener answered is seen from the answer alone.
        EXPECT_EQ(other.m_vCalls, handed) << c.m_szCall << ": every listener hears a command";
        EXPECT_EQ(!m_vBadInput.empty(), c.m_bBadInput) << c.m_szCall;
    }
}

// The functions here are not carried out; they only leave a report. The mission is registered so
// that the last check can show that none of them reaches a listener.
TEST_F(CMissionFunctionsTest, FunctionsThatAreNotMadeOnlyReport)
{
    SMissionRecorder mission;
    Lua().AddGameListener(&mission);
    // The second column is a part of the report's text, so a change to a message has to be made
    // here as well.
    const struct
    {
        const char* m_szCall;
        const char* m_szReport;
    } calls[] = {
        {"GAME_Checkpoint('x')", "line 410"},
        {"GAME_Finish()", "line 421"},
        {"GAME_SetMissionFlowData(1)", "line 1906"},
        {"GAME_GetMissionFlowData()", "line 1918"},
        {"GAME_AddRumble(0, 1, 1)", "line 4074"},
        {"GOAL_CreatePlaneTakeOffGoal('Spit_1', 'OnTakeOff')", "Not implemented yet"},
        {"SND_AddRNDVoice_AllyHitsAlly()", "USE SND_AddRandomVoice(...) instead."},
        {"SND_AddRNDVoice_PlayerDestroyesEnemyGroudObject(1, 2)", "DONT USE DEPRECATED RANDOM VOICES"},
    };
    for (const auto& c : calls)
    {
        // A capture of its own for each call keeps an earlier report from satisfying a later row.
        CReportCapture reports;
        Eval(c.m_szCall);
        EXPECT_TRUE(reports.Contains(c.m_szReport)) << c.m_szCall;
    }
    EXPECT_TRUE(mission.m_vCalls.empty());
}

TEST_F(CMissionFunctionsTest, ABadArgumentIsSaidOncePerFunctionAndArgument)
{
    SMissionRecorder mission;
    Lua().AddGameListener(&mission);
    // The first two calls are the same and give one line. The third has its fault in argument 1
    // instead of 2 and so gives a line of its own.
    Eval("GAME_SetCheckpointMemory('stage', {})");
    Eval("GAME_SetCheckpointMemory('stage', {})");
    Eval("GAME_SetCheckpointMemory({}, 'x')");
    Eval("GAME_RegisterCheckpoint()");
    // The same for what the progression and quick-play functions find wrong.
    Eval("UNLOCK_Mission('Nowhere.vscene')");
    // Another name, but the same function and argument as the call before, so nothing is said: the
    // value is no part of what is remembered. The scores of 8 after those of 7 work the same way.
    Eval("UNLOCK_Mission('Elsewhere.vscene')");
    Eval("QP_GetPlayerScores(7)");
    Eval("QP_GetPlayerScores(8)");
    // Eight calls leave five lines in the order of the calls: argument 2 and then argument 1 of
    // GAME_SetCheckpointMemory, the missing checkpoint argument, the scene and the player. The
    // assertion also protects the reads by index below.
    ASSERT_EQ(m_vBadInput.size(), 5u);
    EXPECT_NE(m_vBadInput[3].find("there is no scene \"Nowhere.vscene\""), std::string::npos) << m_vBadInput[3];
    EXPECT_NE(m_vBadInput[4].find("there is no team or player 7"), std::string::npos) << m_vBadInput[4];
    EXPECT_NE(m_vBadInput[0].find("GAME_SetCheckpointMemory: argument 2 is table where a text was expected"),
              std::string::npos)
        << m_vBadInput[0];
    EXPECT_NE(m_vBadInput[1].find("GAME_SetCheckpointMemory: argument 1"), std::string::npos) << m_vBadInput[1];
    EXPECT_NE(m_vBadInput[2].find("GAME_RegisterCheckpoint: argument 1 is missing"), std::string::npos)
        << m_vBadInput[2];
    EXPECT_TRUE(mission.m_vCalls.empty());
}

TEST_F(CMissionFunctionsTest, QueriesCombineOrAskTheFirstListener)
{
    // No mission: every query pushes its default and nothing is called.
    const SMissionCall defaults[] = {
        {"GAME_GetPlayerAlt(0)", "", "-1", false},
        {"GAME_GetPlayerRudderbar()", "", "-1", false},
        {"GAME_GetPlayerHeightSteer()", "", "-1", false},
        {"GAME_GetPlayerFlaps()", "", "-1", false},
        {"GAME_GetPlayerControlMode(0)", "", "-1", false},
        {"GAME_IsTargetCameraEnable(0)", "", "false", false},
        {"GAME_IsCoopEnable()", "", "false", false},
        {"GAME_GetCheckpointMemory('stage')", "", "nil", false},
        {"GAME_GetCurrentGameDifficulty()", "", "1", false},
    };
    // Has to run before a listener is added, since the recorders would otherwise answer. Only the
    // answers are compared; the other columns of the rows are not looked at.
    for (const SMissionCall& c : defaults)
        EXPECT_EQ(Eval(c.m_szCall), c.m_szAnswer) << c.m_szCall;

    SMissionRecorder mission, second, third;
    // Cutting off the fraction gives 0, while rounding down would give -1, which is also the
    // answer without a mission and would hide the difference.
    mission.m_fAltitude = -0.5f;
    // The text and the co-op flag are set on the last listener only, so the right answers come out
    // only if the first two are passed over.
    third.m_Memory["stage"] = "third";
    third.m_bCoop = true;
    Lua().AddGameListener(&mission);
    Lua().AddGameListener(&second);
    Lua().AddGameListener(&third);
    EXPECT_EQ(Eval("GAME_GetPlayerAlt(0)"), "0") << "truncated toward zero";
    EXPECT_EQ(Eval("GAME_GetPlaneSkin('Spit_1')"), "-1") << "no listener answers a skin";
    EXPECT_EQ(Eval("GAME_IsCoopEnable()"), "true") << "any listener";
    EXPECT_EQ(Eval("GAME_GetCheckpointMemory('stage')"), "third") << "the first that knows the key";
    // The second listener stands before the third, so its text wins from now on although the third
    // still knows the key.
    second.m_Memory["stage"] = "second";
    EXPECT_EQ(Eval("GAME_GetCheckpointMemory('stage')"), "second");
    // The hardware reset reaches the first listener only.
    Eval("GAME_EnableHardwareReset(0)");
    // The whole list is compared, so this also shows that the queries above left no record with
    // the first listener.
    EXPECT_EQ(mission.m_vCalls, std::vector<std::string>{"EnableHardwareReset(0)"});
    EXPECT_TRUE(second.m_vCalls.empty());
    EXPECT_TRUE(third.m_vCalls.empty());
}

TEST_F(CMissionFunctionsTest, AScriptThreadWaitsMissionSecondsAndGoesOn)
{
    SMissionRecorder mission;
    Lua().AddGameListener(&mission);
    const VSmartPtr<VScriptInstance> pInstance = new VScriptInstance;
    VScriptInstance& instance = *pInstance;
    // The new thread is left on the stack of m_pState on purpose: Lua may collect a thread that
    // nothing refers to.
    lua_State* pThread = lua_newthread(m_pState);
    // The engine's script system keeps each thread's instance in the globals under the thread.
    lua_pushlightuserdata(m_pState, pThread);
    // The key is the thread's address and the value the instance's, both as plain pointers, and
    // lua_settable takes both off the stack. Such a pointer does not keep the instance alive in
    // Lua; pInstance does that for the length of the test.
    lua_pushlightuserdata(m_pState, &instance);
    lua_settable(m_pState, LUA_GLOBALSINDEX);
    // The script writes its progress to the global "stage". Threads of one Lua state share their
    // globals, so Eval() can read it from the main thread while this one is suspended.
    ASSERT_EQ(luaL_loadstring(pThread, "stage = 'waiting'; GAME_WaitSeconds(2); stage = 'on'; GAME_WaitSeconds(); "
                                       "stage = 'done'"),
              0);
    // Runs the script up to its first wait. LUA_YIELD means that it is suspended inside
    // GAME_WaitSeconds, whereas 0 would mean that it had run to its end.
    ASSERT_EQ(lua_resume(pThread, 0), LUA_YIELD);
    EXPECT_EQ(Eval("stage"), "waiting");
    EXPECT_EQ(mission.m_vCalls, std::vector<std::string>{"WaitSeconds(2)"});
    EXPECT_TRUE(instance.IsWaiting());
    // Frames of mission time count the wait down; the thread goes on once it has ended.
    for (int iFrame = 0; iFrame < 3; ++iFrame)
        mission.m_Pause.Update(0.5f);
    EXPECT_TRUE(instance.IsWaiting()) << "1.5 s of 2 s";
    mission.m_Pause.Update(0.5f);
    EXPECT_FALSE(instance.IsWaiting());
    // The pause manager only releases the instance; it does not run the thread. The test resumes
    // it here, and the script goes on behind the first wait until it meets the second.
    ASSERT_EQ(lua_resume(pThread, 0), LUA_YIELD);
    EXPECT_EQ(Eval("stage"), "on");
    EXPECT_EQ(mission.m_vCalls.back(), "WaitSeconds(0)") << "no argument waits 0 s and still yields";
    mission.m_Pause.Update(0.0f);
    // The result 0 says that the script has returned, so the wait of 0 s held it for this one
    // suspension only.
    ASSERT_EQ(lua_resume(pThread, 0), 0);
    EXPECT_EQ(Eval("stage"), "done");
    // The wait with its argument given says nothing; the one line comes from the call without an
    // argument.
    ASSERT_EQ(m_vBadInput.size(), 1u);
    EXPECT_NE(m_vBadInput[0].find("GAME_WaitSeconds: argument 1 is missing"), std::string::npos) << m_vBadInput[0];
}

TEST_F(CMissionFunctionsTest, AWaitWhereNoScriptThreadRunsIsSaidAndTheScriptGoesOn)
{
    SMissionRecorder mission;
    Lua().AddGameListener(&mission);
    // The script's main thread (a function the game calls directly) cannot yield.
    const VSmartPtr<VScriptInstance> pInstance = new VScriptInstance;
    VScriptInstance& instance = *pInstance;
    // The main thread gets an instance too, so that the wait is refused for the thread it runs on
    // and not for want of an instance.
    lua_pushlightuserdata(m_pState, m_pState);
    lua_pushlightuserdata(m_pState, &instance);
    lua_settable(m_pState, LUA_GLOBALSINDEX);
    // A wait is a statement's work and Eval() takes an expression, so a function called on the
    // spot wraps it. Its return value proves that the lines after the refused wait still ran.
    EXPECT_EQ(Eval("(function() GAME_WaitSeconds(5); return 'went on' end)()"), "went on");
    // A thread the engine does not know.
    lua_State* pThread = lua_newthread(m_pState);
    // This thread has no entry in the globals, so no instance can be found for it. The result 0
    // below shows that it ran through without being suspended.
    ASSERT_EQ(luaL_loadstring(pThread, "GAME_WaitSeconds(5); stage = 'went on'"), 0);
    EXPECT_EQ(lua_resume(pThread, 0), 0);
    EXPECT_EQ(Eval("stage"), "went on");
    // A thread whose body is the function itself: Lua could not resume it after a yield.
    lua_State* pBare = lua_newthread(m_pState);
    lua_pushlightuserdata(m_pState, pBare);
    lua_pushlightuserdata(m_pState, &instance);
    lua_settable(m_pState, LUA_GLOBALSINDEX);
    // The function and its argument are put on the new thread by hand, so no script function lies
    // beneath the call. The thread does have an instance, which leaves the missing script body as
    // the reason for the refusal.
    lua_getglobal(pBare, "GAME_WaitSeconds");
    lua_pushnumber(pBare, 1.0);
    EXPECT_EQ(lua_resume(pBare, 1), 0);
    EXPECT_TRUE(mission.m_vCalls.empty());
    EXPECT_FALSE(instance.IsWaiting());
    // Three waits were refused, in three different situations, but the line is said once for
    // GAME_WaitSeconds.
    ASSERT_EQ(m_vBadInput.size(), 1u) << "once for the function";
    EXPECT_NE(m_vBadInput[0].find("GAME_WaitSeconds"), std::string::npos);
}

// A number argument that is a number but no value the function can take says what is wrong with
// it: not finite, or beyond the float range or the whole numbers; a value of another kind says its
// kind. The call goes on with the default as before.
TEST_F(CMissionFunctionsTest, ANumberThatIsNoUsableValueSaysWhatIsWrongWithIt)
{
    SMissionRecorder mission;
    Lua().AddGameListener(&mission);
    // The limit depends on what the function takes. GAME_MissionAccomplished takes a float, so
    // 1e308 is too large although a Lua number can hold it, and the text '-1e39' is turned into a
    // number first and then fails in the same way. GAME_ShowTutorial and GAME_EnableRetardedMode
    // take whole numbers, whose 64-bit range ends near 9.2e18, so 1e300 and -1e20 are beyond it.
    // The last row has no default to fall back on, so its command is skipped.
    const struct
    {
        const char* m_szCall;
        const char* m_szHanded;
        const char* m_szSaid;
    } rows[] = {
        {"GAME_MissionAccomplished(0/0)", "MissionAccomplished(5)", "GAME_MissionAccomplished: argument 1 is not a finite number; its default is used"},
        {"GAME_MissionAccomplished(1/0)", "MissionAccomplished(5)", "argument 1 is not a finite number"},
        {"GAME_MissionAccomplished(1e308)", "MissionAccomplished(5)", "argument 1 is out of range (beyond 3.4e38 either way)"},
        {"GAME_MissionAccomplished('-1e39')", "MissionAccomplished(5)", "argument 1 is out of range"},
        {"GAME_MissionAccomplished(true)", "MissionAccomplished(5)", "argument 1 is boolean where a number was expected"},
        {"GAME_ShowTutorial(0/0)", "ShowTutorial(-1)", "GAME_ShowTutorial: argument 1 is not a finite number"},
        {"GAME_ShowTutorial(1e300)", "ShowTutorial(-1)", "argument 1 is out of range (beyond the 64-bit whole numbers)"},
        {"GAME_EnableRetardedMode(-1e20, true)", "", "GAME_EnableRetardedMode: argument 1 is out of range (beyond the 64-bit whole numbers); nothing is done with the call"},
    };
    for (const auto& row : rows)
    {
        m_vBadInput.clear();
        // Several rows spoil argument 1 of the same function, and only the first of them would be
        // reported without this.
        CLuaCall::ForgetReports();
        mission.m_vCalls.clear();
        Eval(row.m_szCall);
        // A skipped command leaves the list empty, so the emptiness is checked before the first
        // element is read.
        EXPECT_EQ(mission.m_vCalls.empty() ? "" : mission.m_vCalls[0], row.m_szHanded) << row.m_szCall;
        ASSERT_EQ(m_vBadInput.size(), 1u) << row.m_szCall;
        EXPECT_NE(m_vBadInput[0].find(row.m_szSaid), std::string::npos) << m_vBadInput[0];
    }
}

namespace
{
// One line of the mission's start function, run as the engine runs it (its own script thread)
// with a mission whose pause manager keeps the waits it is handed.
struct SThreadWaitRow
{
    const char* m_szLine;
    bool m_bHanded; // the mission is handed the wait
    const char* m_szStage; // how far the thread came
};

// The last text the script handed Stage.
std::string s_sThreadStage;

// Called from Lua as Stage(text). It keeps a copy, because Lua owns the text, and it returns 0 for
// no results. The argument has to be a text or a number, since lua_tostring gives null for other
// kinds.
int ThreadStage(lua_State* pState)
{
    s_sThreadStage = lua_tostring(pState, 1);
    return 0;
}

// The script manager's thread running `function Start() <line> end` from a data root of its own,
// telling how far it came through Stage.
struct SThreadWaitBench
{
    explicit SThreadWaitBench(const std::string& sLine)
    {
        // The data directories are shared by the whole process. Clearing them first makes sure
        // that the script is looked up in this bench's folder and nowhere else.
        Vision::File.RemoveAllDataDirectories();
        Vision::File.AddDataDirectory(m_Folder.String().c_str());
        m_Folder.WriteText("Scripts/Wait.lua", "function Start() Stage('started'); " + sLine + "; Stage('went on') end\n");
        CVNLuaInterface::RegisterGameFunctions(&m_Scripts);
        m_Scripts.RegisterFunction("Stage", ThreadStage);
        // The text is shared by all benches, so it is set back here. Otherwise "went on" from an
        // earlier row could pass for a Start() that never ran.
        s_sThreadStage = "not started";
        // Loading only defines Start(). It runs when the test starts it as a thread, by which time
        // GAME_WaitSeconds and Stage must both be registered.
        m_Scripts.LoadFileScript("Scripts/Wait.lua");
    }
    // The body runs before the members are destroyed, so the folder is off the shared list by the
    // time it is deleted.
    ~SThreadWaitBench() { Vision::File.RemoveAllDataDirectories(); }
    // Declared before the script manager and so destroyed after it.
    TestSupport::CTemporaryFolder m_Folder{"wait"};
    CLuaScriptManager m_Scripts;
};
} // namespace

// A wait asked for through a C function (pcall, a table.sort comparator, a function pcall runs)
// cannot yield: it is said, the mission hears nothing and the thread goes on at once. A wait
// inside a metamethod passes the look at the frames (Lua keeps no frame of its own for the
// call), the yield fails and the thread ends: the mission drops the wait it was handed. Frames of
// mission time after each run touch nothing of a thread that has ended (AddressSanitizer).
TEST_F(CMissionFunctionsTest, AWaitThatCannotYieldIsRefusedOrDroppedWithTheThreadsEnd)
{
    // In the refused rows the script goes on at once and reaches "went on". In the metamethod row
    // the mission is handed the wait, but the thread ends at the failed yield, so "started" stays
    // the last stage. The last row takes the normal way: it waits its 2 s and then goes on.
    const SThreadWaitRow rows[] = {
        {"local bOk = pcall(GAME_WaitSeconds, 2)", false, "went on"},
        {"pcall(function() GAME_WaitSeconds(2) end)", false, "went on"},
        {"local t = {3, 1, 2}; table.sort(t, function(a, b) GAME_WaitSeconds(2); return a < b end)", false,
         "went on"},
        {"local function Inner() GAME_WaitSeconds(2) end; pcall(function() Inner() end)", false, "went on"},
        {"local t = setmetatable({}, {__index = function() GAME_WaitSeconds(2) end}); local x = t.x", true,
         "started"},
        // Only script functions between the wait and the thread's body: it waits and goes on.
        {"local function Inner() GAME_WaitSeconds(2) end; Inner()", true, "went on"},
    };
    for (const SThreadWaitRow& row : rows)
    {
        // A new recorder for each row starts with no calls and no pending wait.
        SMissionRecorder mission;
        Lua().AddGameListener(&mission);
        m_vBadInput.clear();
        CLuaCall::ForgetReports();
        {
            // The inner block ends the bench, and with it the script manager, while the mission
            // and its pause manager are still there.
            SThreadWaitBench bench(row.m_szLine);
            // Runs Start() at once up to its first wait or its end, so the handed call can be
            // checked before a single frame has passed.
            bench.m_Scripts.ExecuteFunctionAsThread("Start");
            EXPECT_EQ(mission.m_vCalls, row.m_bHanded ? std::vector<std::string>{"WaitSeconds(2)"}
                                                      : std::vector<std::string>{})
                << row.m_szLine;
            // Looks through all lines instead of counting them, because only the refusal matters
            // here. The sort comparator may ask for a wait several times, and one line is enough
            // for it.
            bool bRefusedSaid = false;
            for (const std::string& sLine : m_vBadInput)
                bRefusedSaid = bRefusedSaid || sLine.find("GAME_WaitSeconds: is called where the script cannot wait") !=
                                                   std::string::npos;
            EXPECT_EQ(bRefusedSaid, !row.m_bHanded) << row.m_szLine;
            // Thirty frames of 0.1 s make 3 s, enough to end a wait of 2 s and leave about ten
            // more frames for a thread that is already gone. The waits are updated before the
            // threads, so a wait that ends in a frame can let its thread go on in that same frame.
            for (int iFrame = 0; iFrame < 30; ++iFrame)
            {
                mission.m_Pause.Update(0.1f);
                bench.m_Scripts.UpdateThreads(0.1f);
            }
            EXPECT_EQ(s_sThreadStage, row.m_szStage) << row.m_szLine;
            // Holds for every row: a thread has either run to its end or been ended by the failed
            // yield, and none stays suspended.
            EXPECT_EQ(bench.m_Scripts.GetThreadCount(), 0) << row.m_szLine;
            EXPECT_EQ(mission.m_Pause.GetScriptInstance(), nullptr) << row.m_szLine << ": no wait is left pending";
        }
        // The recorder is destroyed at the end of this pass, so it must be taken out first; the
        // next row's calls would otherwise reach a dead object.
        Lua().RemoveGameListener(&mission);
    }
}

namespace
{
// The second game listener of the fixture script's calls.
struct SFixtureSecondMission : SMissionRecorder
{
    // The plane "Spit_1", also named by the number 12, flies skin 3.
    int GetPlaneSkin(const char* szPlane) override
    {
        // Any other plane gets -1, the same answer the script gets when no listener knows a skin.
        return std::string(szPlane) == "Spit_1" || std::string(szPlane) == "12" ? 3 : -1;
    }
    // Answers every key. The first mission has no entries in its memory and returns null, so this
    // is the text that can be found after it.
    const char* GetCheckpointMemory(const char*) override { return "second"; }
    bool IsCoopEnable() override { return true; }
};

// Answers the enemy count it was built with and gives neutral answers to the rest. Two of them
// with different counts show which one a call took, or how it combined them.
struct SFixtureEnemies : IQuickPlayLuaListener
{
    explicit SFixtureEnemies(int32_t iMost) : m_iMost(iMost) {}
    int32_t GetMaximumEnemiesCount() override { return m_iMost; }
    int32_t GetPlayerScores(int32_t) override { return 0; }
    void SpawnPlaneForPlayer(int32_t, const char*) override {}
    int32_t GetMaximumPlayerScores() override { return 0; }
    bool IsSecondPlayerActive() override { return false; }
    int32_t m_iMost;
};

// Gives the same answer for every medal, whether asked by name or by number, so one that says yes
// to all can be set against one that says no to all.
struct SFixtureMedals : IMedalLuaListener
{
    explicit SFixtureMedals(bool bAll) : m_bAll(bAll) {}
    void AchieveByName(const char*) override {}
    void AchieveById(int32_t) override {}
    bool IsAchievedByName(const char*) override { return m_bAll; }
    bool IsAchievedById(int32_t) override { return m_bAll; }
    bool m_bAll;
};

// Gives one rating for every mission. The test sets a negative one before a positive one, so the
// answer shows which of the two was used.
struct SFixtureRatings : IUnlocksLuaListener
{
    explicit SFixtureRatings(int32_t iRating) : m_iRating(iRating) {}
    void SetNextMission(int32_t) override {}
    void UnlockPlane(int32_t) override {}
    void UnlockMission(int32_t) override {}
    int32_t GetBestMissionRating(int32_t) override { return m_iRating; }
    int32_t m_iRating;
};
} // namespace

// The fixture script's table of calls: each row's call gives its answer with these listeners,
// and says bad input when the row says so.
TEST_F(CMissionFunctionsTest, TheFixtureScriptsCallsReachTheirListenersInEachWay)
{
    SMissionRecorder mission;
    SFixtureSecondMission second;
    SFixtureEnemies fewer(4), more(7);
    SFixtureMedals all(true), none(false);
    SFixtureRatings unrated(-2), rated(5);
    Lua().AddGameListener(&mission);
    // Keeps the answers of the interface itself and is added last, so the listener with answers of
    // its own is neither the first nor the last to be asked.
    IGameLuaListener plain;
    Lua().AddGameListener(&second);
    Lua().AddGameListener(&plain);
    Lua().AddQuickPlayListener(&fewer);
    Lua().AddQuickPlayListener(&more);
    Lua().AddMedalListener(&all);
    Lua().AddMedalListener(&none);
    Lua().AddUnlocksListener(&unrated);
    Lua().AddUnlocksListener(&rated);
    // The path starts at the source folder, so the test does not depend on the directory it is
    // started from. The script must return nothing, because a returned value would take stack
    // place 1, where the loop expects the table.
    ASSERT_EQ(luaL_dofile(m_pState, SKARROW_SOURCE_DIR "/Tests/Fixtures/Scripts/DispatchModes.lua"), 0)
        << lua_tostring(m_pState, -1);
    lua_getglobal(m_pState, "DISPATCH_CASES");
    ASSERT_TRUE(lua_istable(m_pState, -1));
    const int iCases = static_cast<int>(lua_objlen(m_pState, -1));
    // With an empty table the loop would run no case at all and its checks would pass unnoticed.
    ASSERT_GT(iCases, 0);
    for (int i = 1; i <= iCases; ++i)
    {
        // The table stays at place 1 and the row goes to place 2. A row holds its label, the
        // function to call, the expected answer and the bad-input flag, in fields 1 to 4.
        lua_rawgeti(m_pState, 1, i);
        lua_rawgeti(m_pState, 2, 1);
        // Copied before the pop, because Lua guarantees the text only while its value is on the
        // stack.
        const std::string sLabel = lua_tostring(m_pState, -1);
        lua_pop(m_pState, 1);
        m_vBadInput.clear();
        CLuaCall::ForgetReports();
        lua_rawgeti(m_pState, 2, 2);
        // Asks for exactly one result, so a function that returns nothing leaves nil, which can be
        // compared like any other answer. The result takes the place of the function at 3.
        ASSERT_EQ(lua_pcall(m_pState, 0, 1, 0), 0) << sLabel << ": " << lua_tostring(m_pState, -1);
        lua_rawgeti(m_pState, 2, 3);
        // Compares without converting: the number 3 and the text "3" are different answers. The
        // expected value lies on top and the actual one below it.
        EXPECT_TRUE(lua_rawequal(m_pState, -1, -2))
            << sLabel << ": " << luaL_typename(m_pState, -2) << " " << (lua_tostring(m_pState, -2) ? lua_tostring(m_pState, -2) : "");
        // A row without a fourth field gives nil here, which counts as false, so such a row
        // expects no bad input.
        lua_rawgeti(m_pState, 2, 4);
        EXPECT_EQ(!m_vBadInput.empty(), lua_toboolean(m_pState, -1) != 0) << sLabel;
        // Drops the row and all that was pushed for it. If it stayed, place 2 would still hold the
        // first row and each pass would test that one again.
        lua_settop(m_pState, 1);
    }
    // The commands: every game listener heard the right one, only the mission the reset.
    EXPECT_EQ(mission.m_vCalls, (std::vector<std::string>{"SetCheckpointMemory(stage,escort)", "EnableHardwareReset(1)"}));
    EXPECT_EQ(second.m_vCalls, std::vector<std::string>{"SetCheckpointMemory(stage,escort)"});
    lua_settop(m_pState, 0);
}

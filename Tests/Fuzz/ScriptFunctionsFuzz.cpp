// Every script function a mission script can call, called with argument lists decoded from the
// input: up to 256 calls per input, each a registered function (picked by two bytes) with up
// to seven arguments of any kind (nothing, nil, flags, tables, names, long texts, numbers that
// are small, whole, fractional, not finite or beyond 64 bits), run in a Lua state of the
// target's own on its main thread or in a script thread with an engine script instance, with a
// listener in every one of the script interface's lists (the interfaces' own bodies, or fakes
// answering fixed values). Whatever the arguments: no call raises a script error, each leaves
// at most one answer of a plain kind (nil, a flag, a number, a text), only GAME_WaitSeconds
// yields and only in a script thread (which then goes on and ends), a wait reaches the game
// listeners with a finite time, and the bad-input lines stay within their cap.
#include "Game/GlobalData/GlobalData.h"
#include "Game/GoalManager/Goal.h"
#include "Game/VNLuaInterface/Listeners/DialogLuaListener.h"
#include "Game/VNLuaInterface/Listeners/GameLuaListener.h"
#include "Game/VNLuaInterface/Listeners/GoalLuaListener.h"
#include "Game/VNLuaInterface/Listeners/HUDLuaListener.h"
#include "Game/VNLuaInterface/Listeners/MedalLuaListener.h"
#include "Game/VNLuaInterface/Listeners/OrderLuaListener.h"
#include "Game/VNLuaInterface/Listeners/QuickPlayLuaListener.h"
#include "Game/VNLuaInterface/Listeners/SoundLuaListener.h"
#include "Game/VNLuaInterface/Listeners/TrophyLuaListener.h"
#include "Game/VNLuaInterface/Listeners/UnlocksLuaListener.h"
#include "Game/VNLuaInterface/LuaCall.h"
#include "Game/VNLuaInterface/VNLuaFunctionGroups.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Scripting/VScriptInstance.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/MissionFuzzSupport.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The most calls one input makes; an input longer than they can read is refused first.
constexpr int SCRIPT_FUZZ_CALLS = 256;
constexpr size_t SCRIPT_FUZZ_MAX_INPUT = 64 * 1024;

lua_State* g_pScriptState = nullptr;
SkarrowMissionFuzz::CLuaStateFunctions g_ScriptFunctions;
int g_iBadInputLines = 0;

// The mission: the interface's own answers, and the waits it is handed.
struct SFuzzMission : IGameLuaListener
{
    void WaitSeconds(lua_State*, VScriptInstance* pInstance, float fSeconds) override
    {
        SKARROW_FUZZ_CHECK(pInstance != nullptr);
        SKARROW_FUZZ_CHECK(std::isfinite(fSeconds));
        ++m_iWaits;
    }
    const char* GetCheckpointMemory(const char*) override { return "kept"; }
    // Names the mission looks up or reads the first letter of are never null.
    void TankShoot(const char* szName, float, float, float, float) override { SKARROW_FUZZ_CHECK(szName != nullptr); }
    void TankFakeShotFire(const char* szName) override { SKARROW_FUZZ_CHECK(szName != nullptr); }
    void DeleteObjectives(const char* szKind) override { SKARROW_FUZZ_CHECK(szKind != nullptr); }
    void EnablePlaneFloatingEffect(const char* szName) override { SKARROW_FUZZ_CHECK(szName != nullptr); }
    void AddSecondaryWeapon(int, const char* szWeapon) override { SKARROW_FUZZ_CHECK(szWeapon != nullptr); }
    const char* GetPlaneType(const char*) override { return "Spitfire"; }
    int m_iWaits = 0;
};

// The sound manager: voices that become file names are plain names.
struct SFuzzSound : ISoundLuaListener
{
    static void CheckVoice(const char* szVoice) { SKARROW_FUZZ_CHECK(IsPlainScriptName(szVoice, 128)); }
    bool SetVoice(const char* szVoice, bool) override
    {
        CheckVoice(szVoice);
        return true;
    }
    void PreloadStoryVoice(const char* szVoice) override { CheckVoice(szVoice); }
    void AddRandomVoice(int32_t, const char* szVoice, const char*) override { CheckVoice(szVoice); }
    void RemoveRandomVoice(int32_t, const char* szVoice) override { CheckVoice(szVoice); }
    int32_t CreateSound(const char* szEvent, float fVolume) override
    {
        SKARROW_FUZZ_CHECK(szEvent != nullptr && std::isfinite(fVolume));
        return 3;
    }
};

// The goal manager: every creation gets its names and a callback and makes a goal the call
// then hands the extra names; the goals go at the end of each input.
struct SFuzzGoal : IGoal
{
    void Check(float) override {}
};

struct SFuzzGoals : IGoalLuaListener
{
    IGoal* Make(const char* szName, const char* szCallback)
    {
        SKARROW_FUZZ_CHECK(szName != nullptr && szCallback != nullptr);
        m_vGoals.push_back(std::make_unique<SFuzzGoal>());
        return m_vGoals.back().get();
    }
    IGoal* CreateDistanceGoal(const char* a, const char* b, float f, const char* c, bool) override
    {
        SKARROW_FUZZ_CHECK(b != nullptr && std::isfinite(f));
        return Make(a, c);
    }
    IGoal* CreateLeaveAreaGoal(const char* a, const char* b, float f, const char* c, bool) override
    {
        SKARROW_FUZZ_CHECK(b != nullptr && std::isfinite(f));
        return Make(a, c);
    }
    IGoal* CreateHPGoal(const char* s, float, const char* c) override { return Make(s, c); }
    IGoal* CreatePositionGoal(const char* s, const OrvexVector3f&, float, const char* c) override { return Make(s, c); }
    IGoal* CreateTimerGoal(float f, int32_t, const char* c) override
    {
        SKARROW_FUZZ_CHECK(std::isfinite(f));
        return Make("", c);
    }
    IGoal* CreateHitByWeapon(const char* s, int32_t, const char* c) override { return Make(s, c); }
    IGoal* CreateNumOfObjectsInGroupGoal(const char* s, int32_t, const char* c) override { return Make(s, c); }
    IGoal* CreateParatrooperLandedSuccessfullyGoal(const char* s, const char* c) override { return Make(s, c); }
    IGoal* CreateParatrooperLandedFailedGoal(const char* s, const char* c) override { return Make(s, c); }
    IGoal* CreatePlaneLandedGoal(const char* s, const char* c) override { return Make(s, c); }
    IGoal* CreatePlaneLandedAndStoppedGoal(const char* s, const char* c) override { return Make(s, c); }
    IGoal* CreatePlaneCrashedGoal(const char* s, const char* c) override { return Make(s, c); }
    IGoal* CreateTurretsDestroyed(const char* s, const char* c) override { return Make(s, c); }
    IGoal* CreatePlaneStratShootGoal(const char* s, const char* c) override { return Make(s, c); }
    IGoal* CreateObjectivesCountGoal(const char* s, int32_t, const char* c) override { return Make(s, c); }
    IGoal* CreateTakingOffFinishGoal(const char* s, const char* c) override { return Make(s, c); }
    IGoal* CreateEnterCloudGoal(const char* s, int32_t, const char* c) override { return Make(s, c); }
    IGoal* CreateLeaveCloudGoal(const char* s, int32_t, const char* c) override { return Make(s, c); }
    IGoal* CreateEnterFrustumGoal(const char* s, float, float d, int32_t, const char* c) override
    {
        SKARROW_FUZZ_CHECK(std::isfinite(d));
        return Make(s, c);
    }
    IGoal* CreateLeaveFrustumGoal(const char* s, float, float d, int32_t, const char* c) override
    {
        SKARROW_FUZZ_CHECK(std::isfinite(d));
        return Make(s, c);
    }
    IGoal* CreatePathProgressGoal(const char* s, const char* p, float, const char* c) override
    {
        SKARROW_FUZZ_CHECK(p != nullptr);
        return Make(s, c);
    }
    IGoal* CreateAABoxGoal(const char* s, const char* b, bool, const char* c) override
    {
        SKARROW_FUZZ_CHECK(b != nullptr);
        return Make(s, c);
    }
    IGoal* CreatePlayersDistanceGoal(const char* s, float, const char* c, bool) override { return Make(s, c); }

    std::vector<std::unique_ptr<IGoal>> m_vGoals;
};

struct SFuzzQuickPlay : IQuickPlayLuaListener
{
    int32_t GetMaximumEnemiesCount() override { return 4; }
    int32_t GetPlayerScores(int32_t iPlayer) override { return iPlayer; }
    void SpawnPlaneForPlayer(int32_t, const char* szName) override { SKARROW_FUZZ_CHECK(szName != nullptr); }
    int32_t GetMaximumPlayerScores() override { return 10; }
    bool IsSecondPlayerActive() override { return true; }
};

struct SFuzzUnlocks : IUnlocksLuaListener
{
    void SetNextMission(int32_t) override {}
    void UnlockPlane(int32_t) override {}
    void UnlockMission(int32_t) override {}
};

template <class TBase>
struct SFuzzAwards : TBase
{
    void AchieveByName(const char* szName) override { SKARROW_FUZZ_CHECK(szName != nullptr); }
    void AchieveById(int32_t) override {}
    bool IsAchievedByName(const char* szName) override { return szName && szName[0] == 'A'; }
    bool IsAchievedById(int32_t iId) override { return iId == 1; }
};

SFuzzMission g_Mission;
IGameLuaListener g_PlainGame;
IOrderLuaListener g_Orders;
IHUDLuaListener g_HUD;
SFuzzSound g_Sound;
SFuzzGoals g_Goals;
IDialogLuaListener g_Dialog;
SFuzzQuickPlay g_QuickPlay;
SFuzzUnlocks g_Unlocks;
SFuzzAwards<ITrophyLuaListener> g_Trophies;
SFuzzAwards<IMedalLuaListener> g_Medals;

// Names scripts use, and texts that are not names.
const char* const SCRIPT_FUZZ_NAMES[] = {"Player", "Convoy", "Radar_Box", "Luftwaffe", "", "12", "0x10",
                                         "1e400", "nan", "-inf", " 7 ", "Britain_MS_00.vscene", "CREDITS"};
constexpr size_t SCRIPT_FUZZ_NAME_COUNT = sizeof(SCRIPT_FUZZ_NAMES) / sizeof(SCRIPT_FUZZ_NAMES[0]);

class CScriptFuzzReader
{
public:
    CScriptFuzzReader(const uint8_t* pData, size_t uSize) : m_pData(pData), m_uSize(uSize) {}
    bool AtEnd() const { return m_uPos >= m_uSize; }
    uint8_t Byte() { return m_uPos < m_uSize ? m_pData[m_uPos++] : 0; }
    double Number()
    {
        const uint8_t uKind = Byte();
        if (uKind < 128)
            return static_cast<double>(uKind % 16) - 4.0;
        if (uKind < 192)
        {
            uint64_t uValue = 0;
            for (int i = 0; i < 8; ++i)
                uValue = (uValue << 8) | Byte();
            double fValue = 0.0;
            static_assert(sizeof(fValue) == sizeof(uValue), "a double is 64 bits");
            __builtin_memcpy(&fValue, &uValue, sizeof(fValue));
            return fValue;
        }
        const double afOdd[] = {HUGE_VAL,     -HUGE_VAL,    std::nan(""), 1e300,  -1e300,    4294967295.0,
                                4294967296.0, 9.3e18,       -9.3e18,      1.8e19, 2147483648.0, -2147483649.0,
                                0.5,          -0.5,         3.4e38,       3.5e38};
        return afOdd[Byte() % 16];
    }
    std::string Text()
    {
        const uint8_t uPick = Byte();
        if (uPick < 200)
            return SCRIPT_FUZZ_NAMES[uPick % SCRIPT_FUZZ_NAME_COUNT];
        if (uPick < 250)
        {
            const size_t uLength = Byte() % 64;
            std::string sText;
            for (size_t i = 0; i < uLength && !AtEnd(); ++i)
                sText.push_back(static_cast<char>(Byte()));
            return sText;
        }
        // A long text.
        return std::string(static_cast<size_t>(Byte()) * 1024 + 1, static_cast<char>('A' + uPick % 26));
    }

private:
    const uint8_t* m_pData;
    size_t m_uSize;
    size_t m_uPos = 0;
};

void PushArgument(lua_State* pState, CScriptFuzzReader& in)
{
    switch (in.Byte() % 7)
    {
    case 0: lua_pushnil(pState); break;
    case 1: lua_pushboolean(pState, in.Byte() & 1); break;
    case 2: lua_newtable(pState); break;
    case 3:
    case 4:
    {
        const std::string sText = in.Text();
        lua_pushlstring(pState, sText.data(), sText.size());
        break;
    }
    default: lua_pushnumber(pState, in.Number()); break;
    }
}

// What a call leaves: nothing or one plain value.
void CheckAnswers(lua_State* pState, int iBase)
{
    const int iAnswers = lua_gettop(pState) - iBase;
    SKARROW_FUZZ_CHECK(iAnswers >= 0 && iAnswers <= 1);
    for (int i = iBase + 1; i <= lua_gettop(pState); ++i)
    {
        const int iType = lua_type(pState, i);
        SKARROW_FUZZ_CHECK(iType == LUA_TNIL || iType == LUA_TBOOLEAN || iType == LUA_TNUMBER || iType == LUA_TSTRING);
    }
}

void RunCall(CScriptFuzzReader& in)
{
    const size_t uPick = (static_cast<size_t>(in.Byte()) << 8) | in.Byte();
    const std::string& sFunction = g_ScriptFunctions.m_vNames[uPick % g_ScriptFunctions.m_vNames.size()];
    const bool bInThread = (in.Byte() & 3) == 0;
    const int iArguments = in.Byte() % 8;
    const bool bWait = sFunction == "GAME_WaitSeconds";
    const int iWaits = g_Mission.m_iWaits;
    if (!bInThread)
    {
        lua_getglobal(g_pScriptState, sFunction.c_str());
        for (int i = 0; i < iArguments; ++i)
            PushArgument(g_pScriptState, in);
        SKARROW_FUZZ_CHECK(lua_pcall(g_pScriptState, iArguments, LUA_MULTRET, 0) == 0);
        CheckAnswers(g_pScriptState, 0);
        SKARROW_FUZZ_CHECK(g_Mission.m_iWaits == iWaits); // the main thread never waits
        lua_settop(g_pScriptState, 0);
        return;
    }
    // A script thread the engine knows: its instance is the global kept under it.
    VScriptInstance instance;
    lua_State* pThread = lua_newthread(g_pScriptState);
    lua_pushlightuserdata(g_pScriptState, pThread);
    lua_pushlightuserdata(g_pScriptState, &instance);
    lua_settable(g_pScriptState, LUA_GLOBALSINDEX);
    // Called by a script function, as a script calls it.
    SKARROW_FUZZ_CHECK(luaL_loadstring(pThread, "local function call(f, ...) local r = f(...) return r end "
                                                "return call(...)") == 0);
    lua_getglobal(pThread, sFunction.c_str());
    for (int i = 0; i < iArguments; ++i)
        PushArgument(pThread, in);
    const int iStatus = lua_resume(pThread, iArguments + 1);
    if (bWait)
    {
        SKARROW_FUZZ_CHECK(iStatus == LUA_YIELD);
        SKARROW_FUZZ_CHECK(g_Mission.m_iWaits == iWaits + 1);
        SKARROW_FUZZ_CHECK(lua_resume(pThread, 0) == 0);
    }
    else
    {
        SKARROW_FUZZ_CHECK(iStatus == 0);
        SKARROW_FUZZ_CHECK(g_Mission.m_iWaits == iWaits);
    }
    CheckAnswers(pThread, 0);
    lua_pushlightuserdata(g_pScriptState, pThread);
    lua_pushnil(g_pScriptState);
    lua_settable(g_pScriptState, LUA_GLOBALSINDEX);
    lua_settop(g_pScriptState, 0);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_pScriptState = luaL_newstate();
    SKARROW_FUZZ_CHECK(g_pScriptState != nullptr);
    g_ScriptFunctions.SetState(g_pScriptState);
    const CVNLuaInterface::SRegistration registration = CVNLuaInterface::RegisterFunctions(&g_ScriptFunctions);
    SKARROW_FUZZ_CHECK(registration.m_iRegistrations == static_cast<int32_t>(g_ScriptFunctions.m_vNames.size()));
    CVNLuaInterface* pLua = CVNLuaInterface::GetInstance();
    pLua->AddGameListener(&g_Mission);
    pLua->AddGameListener(&g_PlainGame);
    pLua->AddOrderListener(&g_Orders);
    pLua->AddHUDListener(&g_HUD);
    pLua->AddSoundListener(&g_Sound);
    pLua->AddGoalListener(&g_Goals);
    pLua->AddDialogListener(&g_Dialog);
    pLua->AddQuickPlayListener(&g_QuickPlay);
    pLua->AddUnlocksListener(&g_Unlocks);
    pLua->AddTrophyListener(&g_Trophies, 0);
    pLua->AddTrophyListener(&g_Trophies, 1);
    pLua->AddMedalListener(&g_Medals);
    OrvexSetBadInputSink([](const char*, const char*) { ++g_iBadInputLines; });
    // Made on the first report (which names the mission's script), not by an input.
    CGlobalData::GetInstance();
    std::atexit([] {
        CVNLuaInterface::DestroyInstance();
        lua_close(g_pScriptState);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SCRIPT_FUZZ_MAX_INPUT)
        return -1;
    // Each input is a run of its own: nothing reported yet, no goals, no garbage of the input
    // before in the Lua state (what an input leaves behind would also make libFuzzer look for
    // a leak after every input).
    CLuaCall::ForgetReports();
    g_iBadInputLines = 0;
    CScriptFuzzReader in(pData, uSize);
    for (int i = 0; i < SCRIPT_FUZZ_CALLS && !in.AtEnd(); ++i)
        RunCall(in);
    std::vector<std::unique_ptr<IGoal>>().swap(g_Goals.m_vGoals);
    SKARROW_FUZZ_CHECK(g_iBadInputLines <= CLuaCall::MAX_REPORTS + 1024);
    CLuaCall::ForgetReports();
    lua_gc(g_pScriptState, LUA_GCCOLLECT, 0);
    return 0;
}

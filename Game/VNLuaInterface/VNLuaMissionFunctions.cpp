// The GAME_ functions that steer the mission as a whole: its outcome and objectives, the
// script's own waiting, the checkpoint memory, the players' controls and cameras, the weather
// and rendering settings, and the fixed answers about the platform and the difficulty. Commands
// reach every game listener in list order (GAME_EnableHardwareReset only the first); queries
// ask the first game listener, the running mission, and push their default without one. A
// required argument that is missing or of the wrong kind skips a command and gives a query its
// default (CLuaCall says so in the run log).
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/VNLuaInterface/Listeners/GameLuaListener.h"
#include "Game/VNLuaInterface/LuaCall.h"
#include "Game/VNLuaInterface/VNLuaFunctionGroups.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// The platform scripts are told they run on; scripts may branch on it.
const char* const MISSION_PLATFORM_NAME = "Win32";
// The difficulty answered when no profile can be read: normal.
constexpr int32_t MISSION_DEFAULT_DIFFICULTY = 1;

// Goes through GetInstance, which makes the interface when there is none; the list may then be
// empty, but there is a list to walk. The reference lasts as long as the interface does, so it is
// fetched anew for each call.
const CVectorSimple<IGameLuaListener*>& MissionListeners()
{
    return CVNLuaInterface::GetInstance()->GetGameListeners();
}

// Relies on list order: the listener that joined first answers the queries, so whatever must
// answer has to be added before the others.
IGameLuaListener* MissionFirst()
{
    const CVectorSimple<IGameLuaListener*>& vListeners = MissionListeners();
    return vListeners.GetCount() > 0 ? vListeners[0] : nullptr;
}

// Calls every game listener when the call's required arguments were good.
template <class F>
int MissionCommand(const CLuaCall& call, F&& command)
{
    // Validity is asked here, after the caller has read its arguments, because those reads are
    // what can spoil the call. The commands capture the caller's locals by reference, so they have
    // to run before this returns and must not be stored for later.
    if (call.IsValid())
        LuaEachListener(MissionListeners(), command);
    // Zero is the number of results for Lua: a command gives the script no value, whether it ran
    // or was skipped.
    return 0;
}

// Asks the first game listener when there is one and the arguments were good; else the default.
template <class T, class F>
T MissionQuery(const CLuaCall& call, T defaultAnswer, F&& query)
{
    // A spoiled call is treated like an empty list, so a query has one default for both cases and
    // no listener sees a bad argument.
    IGameLuaListener* pFirst = call.IsValid() ? MissionFirst() : nullptr;
    return pFirst ? query(pFirst) : defaultAnswer;
}

// The 1 tells Lua how many values on top of the stack are results; it has to match the single push
// above it.
int MissionPushNumber(lua_State* L, double fValue)
{
    lua_pushnumber(L, fValue);
    return 1;
}

int MissionPushFlag(lua_State* L, bool bValue)
{
    lua_pushboolean(L, bValue ? 1 : 0);
    return 1;
}

// Fixed answers and functions that only report.

int GAME_GetPlatformName(lua_State* L)
{
    lua_pushstring(L, MISSION_PLATFORM_NAME);
    return 1;
}

// Reads profile 0 and no other. Global data, profile data and the profile are tested in turn, and
// the first one missing leads to the default of 1, so the script gets a number in each case.
int GAME_GetCurrentGameDifficulty(lua_State* L)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData && pGlobalData->HasProfileData() ? pGlobalData->GetProfileData() : nullptr;
    const SProfile* pProfile = pProfiles ? pProfiles->GetProfile(0) : nullptr;
    lua_pushinteger(L, static_cast<lua_Integer>(pProfile ? pProfile->GetDifficulty() : MISSION_DEFAULT_DIFFICULTY));
    return 1;
}

// Neither arguments nor listeners are touched: the call leaves a report and the script goes on
// with no result. The number is text passed along for that report.
int GAME_Checkpoint(lua_State*)
{
    LuaNotImplemented("CVNLuaInterface::GAME_Checkpoint", "410");
    return 0;
}

int GAME_Finish(lua_State*)
{
    LuaNotImplemented("CVNLuaInterface::GAME_Finish", "421");
    return 0;
}

int GAME_SetMissionFlowData(lua_State*)
{
    LuaNotImplemented("CVNLuaInterface::GAME_SetMissionFlowData", "1906");
    return 0;
}

// Answers nil: the one value it declares is pushed, so the script's stack stays whole.
int GAME_GetMissionFlowData(lua_State* L)
{
    LuaNotImplemented("CVNLuaInterface::GAME_GetMissionFlowData", "1918");
    lua_pushnil(L);
    return 1;
}

int GAME_AddRumble(lua_State*)
{
    LuaNotImplemented("CVNLuaInterface::GAME_AddRumble", "4074");
    return 0;
}

// Mission flow and objectives.

int GAME_MissionAccomplished(lua_State* L)
{
    CLuaCall call(L, "GAME_MissionAccomplished");
    // The argument counts only when it stands alone: GAME_MissionAccomplished(3) hands a delay of
    // 3, while no argument or two of them hand 5.
    const float fDelay = call.GetCount() == 1 ? call.NumberOr(1, 5.0f) : 5.0f;
    return MissionCommand(call, [&](IGameLuaListener* p) { p->MissionAccomplished(fDelay); });
}

// Both arguments are optional. None gives a report, an empty reason and a delay of 5; one sets the
// reason; two set the reason and the delay; with three or more both keep their starting values.
int GAME_MissionFailed(lua_State* L)
{
    CLuaCall call(L, "GAME_MissionFailed");
    const char* szReason = "";
    float fDelay = 5.0f;
    // Argument number 0 in the report stands for the call as a whole, as no single argument is at
    // fault; the mission still fails.
    if (call.GetCount() == 0)
        call.Report(0, "has no arguments; the mission fails without a reason");
    else if (call.GetCount() <= 2)
    {
        szReason = call.TextOr(1, "");
        if (call.GetCount() == 2)
            fDelay = call.NumberOr(2, 5.0f);
    }
    return MissionCommand(call, [&](IGameLuaListener* p) { p->MissionFailed(szReason, fDelay); });
}

int GAME_SetObjectiveState(lua_State* L)
{
    CLuaCall call(L, "GAME_SetObjectiveState");
    call.Exactly(3);
    // All three texts are read before MissionCommand tests the call, so each bad one can be
    // reported in the same run and a partial objective change does not reach the listeners.
    const char* szName = call.Text(1);
    const char* szType = call.Text(2);
    const char* szState = call.Text(3);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->SetObjectiveState(szName, szType, szState); });
}

int GAME_DeleteObjectives(lua_State* L)
{
    CLuaCall call(L, "GAME_DeleteObjectives");
    call.Exactly(1);
    const char* szKind = call.Text(1);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->DeleteObjectives(szKind); });
}

int GAME_SetPrimaryMissionAcomplished(lua_State* L)
{
    // No argument is read; the call object supplies the name and the validity test. The temporary
    // lives until the whole statement ends, so MissionCommand can use it by reference.
    return MissionCommand(CLuaCall(L, "GAME_SetPrimaryMissionAcomplished"),
                          [](IGameLuaListener* p) { p->SetPrimaryMissionAcomplished(); });
}

int GAME_SetSecondaryMissionFailed(lua_State* L)
{
    return MissionCommand(CLuaCall(L, "GAME_SetSecondaryMissionFailed"),
                          [](IGameLuaListener* p) { p->SetSecondaryMissionFailed(); });
}

int GAME_ShowTutorial(lua_State* L)
{
    CLuaCall call(L, "GAME_ShowTutorial");
    call.AtLeast(1);
    // Listeners get -1 where IntegerOr falls back, which keeps an unreadable number apart from
    // tutorial 0.
    const int32_t iTutorial = call.IntegerOr(1, -1);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->ShowTutorial(iTutorial); });
}

int GAME_IsCoopEnable(lua_State* L)
{
    bool bAny = false;
    // The listener's call stands left of the ||, so each listener is asked even after one has said
    // yes; the other way round the later ones would be passed over. Unlike the queries through
    // MissionQuery this takes in the whole list, and an empty list answers false.
    LuaEachListener(MissionListeners(), [&](IGameLuaListener* p) { bAny = p->IsCoopEnable() || bAny; });
    return MissionPushFlag(L, bAny);
}

// Lua 5.1 resumes a thread only into script functions: every frame from the caller of the wait
// down to the thread's body must be one (a C function there, pcall, table.sort with a script
// comparator, a function of the game, would have the yield fail and the thread end under a wait
// the mission still counts). A thread whose body is the wait itself (no caller) cannot wait
// either.
bool MissionCanYield(lua_State* L)
{
    lua_Debug frame;
    // Level 0 is the wait function itself, which is a C function and would fail the test. The
    // counting wrapper calls it as plain C++, so it adds no level of its own and level 1 is the
    // real caller.
    int iLevel = 1;
    // Walks outward until lua_getstack finds no further level. A frame whose kind cannot be read
    // is treated like a C frame, so doubt means no wait.
    for (; lua_getstack(L, iLevel, &frame) != 0; ++iLevel)
        if (lua_getinfo(L, "S", &frame) == 0 || std::strcmp(frame.what, "C") == 0)
            return false;
    // A body calling a helper that waits has levels 1 and 2, so the loop ends at 3 and the answer
    // is true. A wait that is itself the body has no level 1, so it ends at 1 and the answer is
    // false.
    return iLevel > 1;
}

// Holds the calling script thread for a number of seconds of mission time: the thread's engine
// script instance is the value the globals keep under the thread (a light userdata key); the
// game listeners get the thread, the instance and the seconds, and the thread yields. A thread
// that has no instance, or cannot yield (the script's main thread, a thread that runs this
// function as its body, or a call through a C function), is told so and goes on.
int GAME_WaitSeconds(lua_State* L)
{
    CLuaCall call(L, "GAME_WaitSeconds");
    call.AtLeast(1);
    // IsValid is not asked in this function: where NumberOr falls back, the wait is for 0 seconds
    // and the thread still yields.
    const float fSeconds = call.NumberOr(1, 0.0f);
    // lua_pushthread answers 1 for the main thread, but it also pushes the thread, so the pop
    // after it is needed to leave the stack as it was.
    const bool bMainThread = lua_pushthread(L) == 1;
    lua_pop(L, 1);
    lua_pushlightuserdata(L, L);
    // Replaces the key on the stack with the value found under it. An unknown thread gives nil,
    // which lua_touserdata turns into null; the pop then restores the stack.
    lua_gettable(L, LUA_GLOBALSINDEX);
    VScriptInstance* pInstance = static_cast<VScriptInstance*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    // All three tests come before the listeners are told, so no listener starts counting a wait
    // for a thread that will not stop.
    if (!pInstance || bMainThread || !MissionCanYield(L))
    {
        call.Report(0, "is called where the script cannot wait (no script thread of the engine runs it, or a C "
                       "function such as pcall or table.sort lies between the wait and the thread's body); it goes "
                       "on at once");
        return 0;
    }
    LuaEachListener(MissionListeners(), [&](IGameLuaListener* p) { p->WaitSeconds(L, pInstance, fSeconds); });
    // The yield has to be the returned value: Lua recognises it by the special result, and the
    // counting wrapper hands it on unchanged. The listeners are told first, as nothing in this
    // function runs after it. Zero values go to whoever resumed the thread.
    return lua_yield(L, 0);
}

int GAME_SetTakeOffPermission(lua_State* L)
{
    CLuaCall call(L, "GAME_SetTakeOffPermission");
    call.AtLeast(1);
    const bool bAllowed = call.Flag(1);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->SetTakeOffPermission(bAllowed); });
}

int GAME_AllowPlayerToGiveOrders(lua_State* L)
{
    CLuaCall call(L, "GAME_AllowPlayerToGiveOrders");
    call.AtLeast(1);
    const bool bAllow = call.Flag(1);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->AllowPlayerToGiveOrders(bAllow); });
}

int GAME_EnableRetardedMode(lua_State* L)
{
    CLuaCall call(L, "GAME_EnableRetardedMode");
    call.AtLeast(2);
    // The player comes first and the flag second, the reverse of GAME_SwitchPlayerAIController.
    // The index is not range-checked here; listeners get it as given.
    const int32_t iPlayer = call.Integer(1);
    const bool bOn = call.Flag(2);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->EnableRetardedMode(iPlayer, bOn); });
}

// Checkpoint memory.

int GAME_SetCheckpointMemory(lua_State* L)
{
    CLuaCall call(L, "GAME_SetCheckpointMemory");
    call.AtLeast(2);
    // Key and value are both required texts. The pair goes to each listener, while reading it back
    // takes the first listener that knows the key.
    const char* szKey = call.Text(1);
    const char* szValue = call.Text(2);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->SetCheckpointMemory(szKey, szValue); });
}

// Does not use MissionQuery, because the first listener may not know the key: the list is walked
// until one answers something other than null. An empty text is an answer too and ends the search.
int GAME_GetCheckpointMemory(lua_State* L)
{
    CLuaCall call(L, "GAME_GetCheckpointMemory");
    call.AtLeast(1);
    const char* szKey = call.Text(1);
    const char* szValue = nullptr;
    if (call.IsValid())
    {
        const CVectorSimple<IGameLuaListener*>& vListeners = MissionListeners();
        for (int i = 0; i < vListeners.GetCount() && !szValue; ++i)
            if (IGameLuaListener* pListener = vListeners[i])
                szValue = pListener->GetCheckpointMemory(szKey);
    }
    // One value is pushed on either path, so the returned 1 holds; nil stands for an unknown key
    // and for a bad argument. Lua makes its own copy of the text, so the listener's pointer need
    // not outlive this call.
    if (szValue)
        lua_pushstring(L, szValue);
    else
        lua_pushnil(L);
    return 1;
}

int GAME_RegisterCheckpoint(lua_State* L)
{
    CLuaCall call(L, "GAME_RegisterCheckpoint");
    call.AtLeast(1);
    // Takes the name of a script function as text and not the function value; listeners receive
    // the name alone.
    const char* szFunction = call.Text(1);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->RegisterCheckpoint(szFunction); });
}

// Players and their controls.

int GAME_SwitchPlayerAIController(lua_State* L)
{
    CLuaCall call(L, "GAME_SwitchPlayerAIController");
    call.AtLeast(1);
    const bool bAI = call.Flag(1);
    // The player is read when exactly two arguments are given: (true, 1) means player 1, while
    // (true) and (true, 1, 0) mean player 0.
    const int32_t iPlayer = call.GetCount() == 2 ? call.IntegerOr(2, 0) : 0;
    return MissionCommand(call, [&](IGameLuaListener* p) { p->SwitchPlayerAIController(bAI, iPlayer); });
}

int GAME_SwitchPlayerToObject(lua_State* L)
{
    CLuaCall call(L, "GAME_SwitchPlayerToObject");
    call.AtLeast(1);
    const char* szName = call.Text(1);
    // Same rule as in GAME_SwitchPlayerAIController: a count other than two means player 0.
    const int32_t iPlayer = call.GetCount() == 2 ? call.IntegerOr(2, 0) : 0;
    return MissionCommand(call, [&](IGameLuaListener* p) { p->SwitchPlayerToObject(szName, iPlayer); });
}

// The one command only the first game listener (the mission) hears.
int GAME_EnableHardwareReset(lua_State* L)
{
    CLuaCall call(L, "GAME_EnableHardwareReset");
    // -1 is handed on when there is no argument and also when there are two or more. The call's
    // validity is not asked, so the first listener hears the command in each case.
    const float fValue = call.GetCount() == 1 ? call.NumberOr(1, -1.0f) : -1.0f;
    if (IGameLuaListener* pFirst = MissionFirst())
        pFirst->EnableHardwareReset(fValue);
    return 0;
}

// The altitude truncated toward zero (-1 for an answer that is no whole number of metres).
int GAME_GetPlayerAlt(lua_State* L)
{
    CLuaCall call(L, "GAME_GetPlayerAlt");
    // Integer is a required read and spoils the call by itself when the argument is bad, so the
    // listener is not asked and the altitude stays at -1.
    const int32_t iPlayer = call.Integer(1);
    const float fAltitude = MissionQuery(call, -1.0f, [&](IGameLuaListener* p) { return p->GetPlayerAlt(iPlayer); });
    // Converting a float outside the int32_t range is undefined in C++, so it is tested first;
    // isfinite also stops NaN. The limit is 2 to the 31st, which a float holds exactly, whereas
    // 2147483647 would be rounded up to it. So 1234.9 gives 1234, -3.7 gives -3 and 3e9 gives -1.
    const bool bFits = std::isfinite(fAltitude) && std::fabs(fAltitude) < 2147483648.0f;
    return MissionPushNumber(L, bFits ? static_cast<double>(static_cast<int32_t>(fAltitude)) : -1.0);
}

int GAME_GetPlayerRudderbar(lua_State* L)
{
    CLuaCall call(L, "GAME_GetPlayerRudderbar");
    // The type of the default decides the type of the answer: written as -1 instead of -1.0f it
    // would cut a lever position of 0.5 down to 0.
    return MissionPushNumber(L, MissionQuery(call, -1.0f, [](IGameLuaListener* p) { return p->GetPlayerRudderbar(); }));
}

int GAME_GetPlayerHeightSteer(lua_State* L)
{
    CLuaCall call(L, "GAME_GetPlayerHeightSteer");
    return MissionPushNumber(L,
                             MissionQuery(call, -1.0f, [](IGameLuaListener* p) { return p->GetPlayerHeightSteer(); }));
}

int GAME_GetPlayerFlaps(lua_State* L)
{
    CLuaCall call(L, "GAME_GetPlayerFlaps");
    return MissionPushNumber(L, MissionQuery(call, -1.0f, [](IGameLuaListener* p) { return p->GetPlayerFlaps(); }));
}

int GAME_GetPlayerControlMode(lua_State* L)
{
    CLuaCall call(L, "GAME_GetPlayerControlMode");
    call.AtLeast(1);
    const int32_t iPlayer = call.Integer(1);
    // The integer default keeps the mode whole; -1 is the answer for a bad player argument and for
    // an empty listener list.
    const int32_t iMode = MissionQuery(call, -1, [&](IGameLuaListener* p) { return p->GetPlayerControlMode(iPlayer); });
    lua_pushinteger(L, static_cast<lua_Integer>(iMode));
    return 1;
}

int GAME_IsTargetCameraEnable(lua_State* L)
{
    CLuaCall call(L, "GAME_IsTargetCameraEnable");
    call.AtLeast(1);
    const int32_t iPlayer = call.Integer(1);
    // A spoiled call and an empty list both read as false, so a script cannot tell them from a
    // camera that is off.
    return MissionPushFlag(L,
                           MissionQuery(call, false, [&](IGameLuaListener* p) { return p->IsTargetCameraEnable(iPlayer); }));
}

// Cameras and screen effects.

// The player of a camera switch: read only when exactly three arguments are given, else 0.
int32_t MissionCameraPlayer(CLuaCall& call) { return call.GetCount() == 3 ? call.IntegerOr(3, 0) : 0; }

int GAME_SwitchToCamera(lua_State* L)
{
    CLuaCall call(L, "GAME_SwitchToCamera");
    // Sets only a lower bound, so a fourth argument does not stop the switch, but
    // MissionCameraPlayer then falls back to player 0.
    call.AtLeast(2);
    const char* szCamera = call.Text(1);
    const float fTime = call.Number(2);
    const int32_t iPlayer = MissionCameraPlayer(call);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->SwitchToCamera(szCamera, fTime, iPlayer); });
}

int GAME_SwitchToTurretCamera(lua_State* L)
{
    CLuaCall call(L, "GAME_SwitchToTurretCamera");
    call.AtLeast(2);
    const char* szTurret = call.Text(1);
    const float fValue = call.Number(2);
    const int32_t iPlayer = MissionCameraPlayer(call);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->SwitchToTurretCamera(szTurret, fValue, iPlayer); });
}

int GAME_SwitchToTargetCamera(lua_State* L)
{
    CLuaCall call(L, "GAME_SwitchToTargetCamera");
    // Here the third argument is the time, where the other two camera switches read the player, so
    // this one has no way to name a player.
    call.Exactly(3);
    const char* szObject = call.Text(1);
    const char* szTarget = call.Text(2);
    const float fTime = call.Number(3);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->SwitchToTargetCamera(szObject, szTarget, fTime); });
}

int GAME_SwitchCinematicMode(lua_State* L)
{
    CLuaCall call(L, "GAME_SwitchCinematicMode");
    call.AtLeast(1);
    // The listener takes an int, so the flag is brought to exactly 1 or 0.
    const int iFlag = call.Flag(1) ? 1 : 0;
    return MissionCommand(call, [&](IGameLuaListener* p) { p->SwitchCinematicMode(iFlag); });
}

int GAME_ShowCurtain(lua_State* L)
{
    CLuaCall call(L, "GAME_ShowCurtain");
    call.AtLeast(1);
    // Number has no fallback: a time that cannot be read leaves the curtain as it is instead of
    // moving it with an invented time.
    const float fTime = call.Number(1);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->ShowCurtain(fTime); });
}

int GAME_HideCurtain(lua_State* L)
{
    CLuaCall call(L, "GAME_HideCurtain");
    call.AtLeast(1);
    const float fTime = call.Number(1);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->HideCurtain(fTime); });
}

int GAME_EnableShakingCamera(lua_State* L)
{
    CLuaCall call(L, "GAME_EnableShakingCamera");
    call.AtLeast(1);
    const bool bOn = call.Flag(1);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->EnableShakingCamera(bOn); });
}

// A camera shake's arguments: intensity, a second value (read from two arguments on) and the
// player (from three on); all optional.
struct SMissionShake
{
    float m_fIntensity;
    float m_fSecond;
    int32_t m_iPlayer;
};

// Arguments beyond the count are not read, so leaving out an optional one keeps its default. With
// a second default of 1, (0.5) gives 0.5, 1 and player 0, while (0.5, 2, 1) gives 0.5, 2 and
// player 1.
SMissionShake MissionShake(CLuaCall& call, float fSecondDefault)
{
    SMissionShake shake{call.NumberOr(1, 0.0f), fSecondDefault, 0};
    if (call.GetCount() >= 2)
        shake.m_fSecond = call.NumberOr(2, fSecondDefault);
    if (call.GetCount() >= 3)
        shake.m_iPlayer = call.IntegerOr(3, 0);
    return shake;
}

int GAME_SetCameraConstantShakeIntensity(lua_State* L)
{
    CLuaCall call(L, "GAME_SetCameraConstantShakeIntensity");
    const SMissionShake s = MissionShake(call, 0.0f);
    return MissionCommand(call, [&](IGameLuaListener* p) {
        p->SetCameraConstantShakeIntensity(s.m_fIntensity, s.m_fSecond, s.m_iPlayer);
    });
}

int GAME_SetCameraHandShakeIntensity(lua_State* L)
{
    CLuaCall call(L, "GAME_SetCameraHandShakeIntensity");
    const SMissionShake s = MissionShake(call, 0.0f);
    return MissionCommand(
        call, [&](IGameLuaListener* p) { p->SetCameraHandShakeIntensity(s.m_fIntensity, s.m_fSecond, s.m_iPlayer); });
}

int GAME_AdditionalCameraShake(lua_State* L)
{
    CLuaCall call(L, "GAME_AdditionalCameraShake");
    // The second value defaults to 1 here and to 0 in the two functions above, which is why
    // MissionShake takes the default as a parameter.
    const SMissionShake s = MissionShake(call, 1.0f);
    return MissionCommand(
        call, [&](IGameLuaListener* p) { p->AdditionalCameraShake(s.m_fIntensity, s.m_fSecond, s.m_iPlayer); });
}

// A number is the field of view; true or false hands -1 (the view's own); anything else is
// reported and hands 0.
int GAME_OverwriteCurrentCameraFov(lua_State* L)
{
    CLuaCall call(L, "GAME_OverwriteCurrentCameraFov");
    float fAngle = 0.0f;
    // The type is tested before NumberOr gets to see the argument, so a boolean is not reported as
    // a bad number. True and false have the same effect.
    if (lua_type(L, 1) == LUA_TBOOLEAN)
        fAngle = -1.0f;
    else
        fAngle = call.NumberOr(1, 0.0f);
    const float fTime = call.GetCount() >= 2 ? call.NumberOr(2, 1.0f) : 1.0f;
    if (call.GetCount() == 0)
        call.Report(1, "is missing (a number or true or false expected); 0 is used");
    return MissionCommand(call, [&](IGameLuaListener* p) { p->OverwriteCurrentCameraFov(fAngle, fTime); });
}

int GAME_RotateCamera(lua_State* L)
{
    CLuaCall call(L, "GAME_RotateCamera");
    call.Exactly(4);
    // Each number has its own fallback of 0, so an unreadable one leaves its axis or the time at 0
    // without disturbing the others.
    const float fX = call.NumberOr(1, 0.0f);
    const float fY = call.NumberOr(2, 0.0f);
    const float fZ = call.NumberOr(3, 0.0f);
    const float fTime = call.NumberOr(4, 0.0f);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->RotateCamera(fX, fY, fZ, fTime); });
}

int GAME_SetDOFFocusPoint(lua_State* L)
{
    CLuaCall call(L, "GAME_SetDOFFocusPoint");
    call.Exactly(4);
    // The object's name is the one argument read without a fallback; the three numbers after it
    // use 0 where they cannot be read.
    const char* szObject = call.Text(1);
    const float fNear = call.NumberOr(2, 0.0f);
    const float fFar = call.NumberOr(3, 0.0f);
    const float fTime = call.NumberOr(4, 0.0f);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->SetDOFFocusPoint(szObject, fNear, fFar, fTime); });
}

int GAME_SetDOFEnable(lua_State* L)
{
    CLuaCall call(L, "GAME_SetDOFEnable");
    call.AtLeast(2);
    // FlagOr falls back to false, so an unreadable flag asks for the effect to be off.
    const bool bOn = call.FlagOr(1, false);
    const float fTime = call.NumberOr(2, 0.0f);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->SetDOFEnable(bOn, fTime); });
}

// The third value the listener gets is always set.
int GAME_SetEnableMB(lua_State* L)
{
    CLuaCall call(L, "GAME_SetEnableMB");
    call.Exactly(2);
    const bool bOn = call.FlagOr(1, false);
    const float fTime = call.NumberOr(2, 0.0f);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->SetEnableMB(bOn, fTime, true); });
}

int GAME_EnableCameraCollisions(lua_State* L)
{
    CLuaCall call(L, "GAME_EnableCameraCollisions");
    call.AtLeast(1);
    const bool bOn = call.Flag(1);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->EnableCameraCollisions(bOn); });
}

int GAME_EnforceKillCamOnNextKill(lua_State* L)
{
    return MissionCommand(CLuaCall(L, "GAME_EnforceKillCamOnNextKill"),
                          [](IGameLuaListener* p) { p->EnforceKillCamOnNextKill(); });
}

// Anything but false as the second argument (also nothing) is on.
int GAME_EnforceKillCam(lua_State* L)
{
    CLuaCall call(L, "GAME_EnforceKillCam");
    call.AtLeast(1);
    const char* szName = call.Text(1);
    // Reads the stack directly, since an ordinary flag read could not treat other kinds as on: a
    // second argument of false turns it off, while 0, nil and a missing one all mean on.
    const bool bOn = lua_type(L, 2) == LUA_TBOOLEAN ? lua_toboolean(L, 2) != 0 : true;
    return MissionCommand(call, [&](IGameLuaListener* p) { p->EnforceKillCam(szName, bOn); });
}

// World, weather and rendering.

int GAME_SetWorldFogDistance(lua_State* L)
{
    CLuaCall call(L, "GAME_SetWorldFogDistance");
    call.AtLeast(1);
    // Falls back to 1, in contrast to the functions below that use Number and have no substitute
    // value.
    const float fFactor = call.NumberOr(1, 1.0f);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->SetWorldFogDistance(fFactor); });
}

int GAME_SetPrecipitationEnabed(lua_State* L)
{
    CLuaCall call(L, "GAME_SetPrecipitationEnabed");
    call.AtLeast(1);
    const bool bOn = call.Flag(1);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->SetPrecipitationEnabed(bOn); });
}

int GAME_RainEnable(lua_State* L)
{
    CLuaCall call(L, "GAME_RainEnable");
    call.AtLeast(1);
    const bool bOn = call.Flag(1);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->RainEnable(bOn); });
}

int GAME_RainIntensity(lua_State* L)
{
    CLuaCall call(L, "GAME_RainIntensity");
    call.AtLeast(1);
    // Read without a fallback, so a bad number skips the command and the listeners keep the
    // intensity they had.
    const float fIntensity = call.Number(1);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->RainIntensity(fIntensity); });
}

int GAME_SetNearClip(lua_State* L)
{
    CLuaCall call(L, "GAME_SetNearClip");
    call.AtLeast(1);
    const float fDistance = call.Number(1);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->SetNearClip(fDistance); });
}

int GAME_EnableInCloudEffect(lua_State* L)
{
    CLuaCall call(L, "GAME_EnableInCloudEffect");
    call.Exactly(2);
    const bool bOn = call.Flag(1);
    // The player is a required argument here, whereas the camera switches and the AI switch use
    // player 0 when it is left out.
    const int32_t iPlayer = call.Integer(2);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->EnableInCloudEffect(bOn, iPlayer); });
}

// The three numbers make a vector with w = 1.
int GAME_SetSwayParameters(lua_State* L)
{
    CLuaCall call(L, "GAME_SetSwayParameters");
    // Four arguments are the name and three numbers; the listener's fifth value is fixed below and
    // cannot be set by a script.
    call.AtLeast(4);
    const char* szName = call.Text(1);
    const float fX = call.NumberOr(2, 0.0f);
    const float fY = call.NumberOr(3, 0.0f);
    const float fZ = call.NumberOr(4, 0.0f);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->SetSwayParameters(szName, fX, fY, fZ, 1.0f); });
}

int GAME_SetShadowBias(lua_State* L)
{
    CLuaCall call(L, "GAME_SetShadowBias");
    // No count is declared, as Integer and Number are required reads and each spoils the call by
    // itself. The cascade index goes on without a range check here.
    const int32_t iCascade = call.Integer(1);
    const float fBias = call.Number(2);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->SetShadowBias(iCascade, fBias); });
}

int GAME_SetShadowCascadeRange(lua_State* L)
{
    CLuaCall call(L, "GAME_SetShadowCascadeRange");
    const int32_t iCascade = call.Integer(1);
    const float fRange = call.Number(2);
    return MissionCommand(call, [&](IGameLuaListener* p) { p->SetShadowCascadeRange(iCascade, fRange); });
}

// A function can be called by scripts through its row here; the text is the global name they use,
// so it must stay as they spell it even if the C++ name changes. Its prefix also picks the
// call-count group, and each row begins with GAME_. The counting entries keep pointers to these
// names, so the table has to be static data.
const SLuaScriptFunction g_aLuaMissionFunctions[] = {
    {"GAME_GetPlatformName", &GAME_GetPlatformName},
    {"GAME_Checkpoint", &GAME_Checkpoint},
    {"GAME_Finish", &GAME_Finish},
    {"GAME_EnableHardwareReset", &GAME_EnableHardwareReset},
    {"GAME_SwitchToCamera", &GAME_SwitchToCamera},
    {"GAME_SwitchToTurretCamera", &GAME_SwitchToTurretCamera},
    {"GAME_SwitchCinematicMode", &GAME_SwitchCinematicMode},
    {"GAME_HideCurtain", &GAME_HideCurtain},
    {"GAME_ShowCurtain", &GAME_ShowCurtain},
    {"GAME_SwitchPlayerAIController", &GAME_SwitchPlayerAIController},
    {"GAME_SwitchPlayerToObject", &GAME_SwitchPlayerToObject},
    {"GAME_GetPlayerAlt", &GAME_GetPlayerAlt},
    {"GAME_GetPlayerHeightSteer", &GAME_GetPlayerHeightSteer},
    {"GAME_GetPlayerFlaps", &GAME_GetPlayerFlaps},
    {"GAME_GetPlayerRudderbar", &GAME_GetPlayerRudderbar},
    {"GAME_ShowTutorial", &GAME_ShowTutorial},
    {"GAME_MissionAccomplished", &GAME_MissionAccomplished},
    {"GAME_MissionFailed", &GAME_MissionFailed},
    {"GAME_SetWorldFogDistance", &GAME_SetWorldFogDistance},
    {"GAME_AllowPlayerToGiveOrders", &GAME_AllowPlayerToGiveOrders},
    {"GAME_GetMissionFlowData", &GAME_GetMissionFlowData},
    {"GAME_SetMissionFlowData", &GAME_SetMissionFlowData},
    {"GAME_EnableShakingCamera", &GAME_EnableShakingCamera},
    {"GAME_SetTakeOffPermission", &GAME_SetTakeOffPermission},
    {"GAME_IsTargetCameraEnable", &GAME_IsTargetCameraEnable},
    {"GAME_SetCameraConstantShakeIntensity", &GAME_SetCameraConstantShakeIntensity},
    {"GAME_SetCameraHandShakeIntensity", &GAME_SetCameraHandShakeIntensity},
    {"GAME_AdditionalCameraShake", &GAME_AdditionalCameraShake},
    {"GAME_OverwriteCurrentCameraFov", &GAME_OverwriteCurrentCameraFov},
    {"GAME_WaitSeconds", &GAME_WaitSeconds},
    {"GAME_SetPrecipitationEnabed", &GAME_SetPrecipitationEnabed},
    {"GAME_EnableCameraCollisions", &GAME_EnableCameraCollisions},
    {"GAME_RainEnable", &GAME_RainEnable},
    {"GAME_RainIntensity", &GAME_RainIntensity},
    {"GAME_SetNearClip", &GAME_SetNearClip},
    {"GAME_SetCheckpointMemory", &GAME_SetCheckpointMemory},
    {"GAME_GetCheckpointMemory", &GAME_GetCheckpointMemory},
    {"GAME_RegisterCheckpoint", &GAME_RegisterCheckpoint},
    {"GAME_SetSwayParameters", &GAME_SetSwayParameters},
    {"GAME_RotateCamera", &GAME_RotateCamera},
    {"GAME_SetDOFFocusPoint", &GAME_SetDOFFocusPoint},
    {"GAME_SetDOFEnable", &GAME_SetDOFEnable},
    {"GAME_SwitchToTargetCamera", &GAME_SwitchToTargetCamera},
    {"GAME_EnforceKillCamOnNextKill", &GAME_EnforceKillCamOnNextKill},
    {"GAME_EnforceKillCam", &GAME_EnforceKillCam},
    {"GAME_SetEnableMB", &GAME_SetEnableMB},
    {"GAME_AddRumble", &GAME_AddRumble},
    {"GAME_SetObjectiveState", &GAME_SetObjectiveState},
    {"GAME_DeleteObjectives", &GAME_DeleteObjectives},
    {"GAME_SetPrimaryMissionAcomplished", &GAME_SetPrimaryMissionAcomplished},
    {"GAME_SetSecondaryMissionFailed", &GAME_SetSecondaryMissionFailed},
    {"GAME_IsCoopEnable", &GAME_IsCoopEnable},
    {"GAME_SetShadowBias", &GAME_SetShadowBias},
    {"GAME_SetShadowCascadeRange", &GAME_SetShadowCascadeRange},
    {"GAME_EnableInCloudEffect", &GAME_EnableInCloudEffect},
    {"GAME_EnableRetardedMode", &GAME_EnableRetardedMode},
    {"GAME_GetCurrentGameDifficulty", &GAME_GetCurrentGameDifficulty},
    {"GAME_GetPlayerControlMode", &GAME_GetPlayerControlMode},
};
} // namespace

// The one name this code shows to the outside; it hands out the table with its count, and the
// registration table in VNLuaInterface.cpp fetches it.
SLuaFunctionGroup LuaGameMissionFunctions() { return MakeLuaFunctionGroup(g_aLuaMissionFunctions); }

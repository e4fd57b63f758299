// The mission's script listener driven as a mission script drives it: the input is a sequence
// of calls, each one of the listener's operations (every one it has, in the interface's order)
// picked by one byte, with its names (the sample mission's names, or texts cut from the input),
// player, part and cascade indices and values (finite, as the script functions hand them on)
// decoded from the bytes that follow. Some calls are the script's ORDER_ functions, called in a
// Lua state of the target's own with arguments of any kind (names, texts, numbers that need not
// be finite, flags, nil, tables); they reach the mission's master AI and never raise a script
// error. The mission is the sample mission, loaded once from the build's data (the data root
// is mounted by its path; the target never changes its working folder, and copies the build's
// Config.xml into it when missing). Whatever the calls, each answers within its range (skins
// -1, 0 or 1; counts 0 or more; control modes -1 to 2; path positions finite), and the run
// log's remembered names stay within their cap.
#include "Game/Controllers/AI/MasterAI.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/MissionFuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"
#include "Platform/Vision/VisionTestAccess.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace
{
// Set up once before the first input and shared by all of them. Nothing here resets it between
// inputs, so what one input does to the mission is still there for the next, and a failure may
// need the earlier inputs to show again.
CVorennaMission* g_pListenerMission = nullptr;
// The stack of this state is empty between ORDER_ calls. RunOrderCall relies on that and checks it
// after each call, since one state serves the whole run.
lua_State* g_pOrderState = nullptr;

// The ORDER_ functions made globals of the target's Lua state, with their names kept to pick.
SkarrowMissionFuzz::CLuaStateFunctions g_OrderFunctions;

// The sample mission's names (objects, groups, planes, points, boxes, cameras) and a few that
// match nothing.
const char* const LISTENER_NAMES[] = {
    "Player",       "Player_2",      "Wingman_1",  "Enemy_1",     "Enemy_2",        "Convoy_Truck", "Barrage_Balloon",
    "Hangar_1",     "Bunker_1",      "Radar_Box",  "Luftwaffe",   "Wingmen",        "Convoy",       "Defences",
    "Rendezvous",   "Player_Spawn",  "Enemy_Spawn", "Convoy_Area", "IntroCamera",   "Town_Flak",    "Gate_1",
    "Escort_Lead",  "Training",      "Paratrooper", "",           "Nobody",         "root",         "Luftwaffe/Fighters",
    "Convoy_LST",   "Convoy_Route",  "Train_Dover", "Train_Dover_Line", "Biggin_Hill", "Final_03",   "Train_Dover_Flak",
};
// There are 35 names, and a name byte picks by its remainder, so adding, removing or moving an
// entry changes what stored inputs mean.
constexpr size_t LISTENER_NAME_COUNT = sizeof(LISTENER_NAMES) / sizeof(LISTENER_NAMES[0]);

// Reads the input front to back; past its end every read answers 0 or the empty text.
class CListenerFuzzReader
{
public:
    // Keeps the pointer and copies nothing, so the input buffer must outlive the reader.
    CListenerFuzzReader(const uint8_t* pData, size_t uSize) : m_pData(pData), m_uSize(uSize) {}
    bool AtEnd() const { return m_uPos >= m_uSize; }
    // Past the end it answers 0 and leaves the position alone, so a call cut short still gets all
    // its arguments. A lone byte 3 decodes as SwitchToCamera with "Player", 0.0 and -2, because a
    // zero byte gives the first name, a zero float and the lowest small integer.
    uint8_t Byte() { return m_uPos < m_uSize ? m_pData[m_uPos++] : 0; }
    // Takes one byte for a small value and five for a wide one. The small values include negatives
    // and numbers just past a small count, so index arguments are tried on both sides of their
    // range.
    int Int()
    {
        // Mostly small, sometimes any 32-bit value.
        const uint8_t uKind = Byte();
        // The 200 small kinds spread evenly over -2 to 5, 25 bytes for each value. Byte 13, for
        // example, gives 13 % 8 - 2 = 3.
        if (uKind < 200)
            return static_cast<int>(uKind % 8) - 2;
        uint32_t uValue = 0;
        // The highest byte comes first: after a kind of 200 or more, the bytes 0, 0, 1, 0 make
        // 256, and four bytes of 255 make -1. Building the value unsigned keeps the shifts clear
        // of signed overflow.
        for (int i = 0; i < 4; ++i)
            uValue = (uValue << 8) | Byte();
        return static_cast<int>(uValue);
    }
    // Finite, as the script functions pass numbers on.
    float Float()
    {
        const int16_t iValue = static_cast<int16_t>((Byte() << 8) | Byte());
        // A 16-bit integer scaled by a quarter can be neither infinite nor NaN. The range is -8192
        // to 8191.75 in steps of 0.25, each value exact in a float. Negative values and zero reach
        // every operation that takes a float, whether or not they make sense there.
        return static_cast<float>(iValue) * 0.25f;
    }
    // A name of the table, or a text cut from the input (up to 40 bytes, any bytes but 0).
    const char* Name()
    {
        const uint8_t uPick = Byte();
        // Seven bytes in eight pick from the table, so most calls have a chance of meeting a real
        // object. 224 is not a multiple of 35, so the first 14 names come up slightly more often
        // than the others.
        if (uPick < 224)
            return LISTENER_NAMES[uPick % LISTENER_NAME_COUNT];
        // The length byte gives 0 to 40, so the empty text can come from here as well as from the
        // table.
        const size_t uLength = Byte() % 41;
        m_sText.clear();
        // A zero byte is dropped but still counts towards the length, since the text is handed on
        // as a C string and would end there. The bytes 230, 3, 65, 0, 66 give "AB". The end of the
        // input also cuts the text short.
        for (size_t i = 0; i < uLength && !AtEnd(); ++i)
        {
            const char c = static_cast<char>(Byte());
            if (c != 0)
                m_sText.push_back(c);
        }
        // Cut texts go round four slots, and a slot's pointer holds until the fourth text after it
        // overwrites the slot. No listener call below takes more than three names, so the names of
        // one call never overwrite each other. An operation with more than four would need more
        // slots. Table names are string literals and use no slot.
        m_asTexts[m_iNext] = m_sText;
        const char* szText = m_asTexts[m_iNext].c_str();
        m_iNext = (m_iNext + 1) % 4;
        return szText;
    }

private:
    const uint8_t* m_pData;
    size_t m_uSize;
    size_t m_uPos = 0;
    std::string m_sText;
    std::string m_asTexts[4]; // the last texts handed out stay valid for one call
    int m_iNext = 0;
};

// One ORDER_ function picked by a byte, with up to five arguments of kinds picked by bytes.
void RunOrderCall(CListenerFuzzReader& in)
{
    // Without registered names the remainder below would divide by zero. The function then returns
    // before it reads a byte, so the input goes on with the next operation.
    if (g_OrderFunctions.m_vNames.empty())
        return;
    // The pick depends on how many functions are registered and in what order, so registering
    // another one changes which function a stored input calls.
    const std::string& sFunction = g_OrderFunctions.m_vNames[in.Byte() % g_OrderFunctions.m_vNames.size()];
    // The function goes on the stack before its arguments, as lua_pcall expects it beneath them.
    lua_getglobal(g_pOrderState, sFunction.c_str());
    // Gives 0 to 5 arguments, whatever number the function expects, so both missing and surplus
    // arguments are tried. After the function's byte, the bytes 2, 1, 1, 5, 3 push two arguments:
    // true, then the text "Enemy_1".
    const int iArguments = in.Byte() % 6;
    for (int i = 0; i < iArguments; ++i)
    {
        // Kinds 0 to 4 take one byte value in eight each, and the remaining three go to texts.
        switch (in.Byte() % 8)
        {
        case 0: lua_pushnil(g_pOrderState); break;
        case 1: lua_pushboolean(g_pOrderState, in.Byte() & 1); break;
        case 2: lua_pushnumber(g_pOrderState, in.Float()); break;
        case 3:
        {
            // Values that a careless conversion to a narrower type would mishandle: the infinities
            // and NaN, 1e300 beyond a float's range, 4294967296 one past the largest unsigned
            // 32-bit integer, and 9.3e18 just above the largest signed 64-bit one. Negative zero
            // tests sign handling.
            const double afOdd[] = {HUGE_VAL, -HUGE_VAL, std::nan(""), 1e300, -1e300, 4294967296.0, 9.3e18, -0.0};
            lua_pushnumber(g_pOrderState, afOdd[in.Byte() % 8]);
            break;
        }
        case 4: lua_newtable(g_pOrderState); break;
        // Lua makes its own copy of the text, so five text arguments are fine although the reader
        // has only four slots.
        default: lua_pushstring(g_pOrderState, in.Name()); break;
        }
    }
    // No results are asked for and no message handler is given. A non-zero answer means the
    // function raised a Lua error, which fails the run whatever the arguments were: bad arguments
    // have to be dealt with inside the function.
    SKARROW_FUZZ_CHECK(lua_pcall(g_pOrderState, iArguments, 0, 0) == 0);
    // lua_pcall removes the function and its arguments, so anything left here would pile up over
    // the calls of the whole run.
    SKARROW_FUZZ_CHECK(lua_gettop(g_pOrderState) == 0);
}

// One operation of the game listener, every one of the interface in its order, its arguments
// decoded in order; the script pause gets no script state or instance.
void RunListenerCall(CVorennaMission& m, CListenerFuzzReader& in)
{
    // The calls go through the interface, so an operation is reached here by the signature the
    // interface declares for it.
    IGameLuaListener& l = m;
    // Operations 0 to 123 are the listener's own, 124 and 125 the ORDER_ calls. The byte wraps, so
    // 130 picks operation 4, and operations 0 to 3 have three byte values each where the others
    // have two. A new operation must raise the 126, or its case is never reached, and raising it
    // changes what stored inputs with larger bytes do.
    switch (in.Byte() % 126)
    {
    case 0:
    {
        l.StartBenchmark();
        break;
    }
    case 1:
    {
        // Nothing pairs operations with each other: a stop may come without a start, or a start
        // twice in a row. The same holds for the other on and off, attach and detach, and store
        // and restore operations below.
        l.StopBenchmark();
        break;
    }
    case 2:
    {
        const float a0 = in.Float();
        l.EnableHardwareReset(a0);
        break;
    }
    case 3:
    {
        // Arguments are read into locals first, here and in the other cases, because C++ leaves
        // the order in which a call's arguments are evaluated open. With the reads inside the
        // call, one input could mean different calls under different compilers. The bytes 3, 18,
        // 0, 0, 3 make SwitchToCamera("IntroCamera", 0.0, 1).
        const char* a0 = in.Name();
        const float a1 = in.Float();
        const int a2 = in.Int();
        l.SwitchToCamera(a0, a1, a2);
        break;
    }
    case 4:
    {
        const char* a0 = in.Name();
        const float a1 = in.Float();
        const int a2 = in.Int();
        l.SwitchToTurretCamera(a0, a1, a2);
        break;
    }
    case 5:
    {
        const int a0 = in.Int();
        l.SwitchCinematicMode(a0);
        break;
    }
    case 6:
    {
        const float a0 = in.Float();
        l.ShowCurtain(a0);
        break;
    }
    case 7:
    {
        const float a0 = in.Float();
        l.HideCurtain(a0);
        break;
    }
    case 8:
    {
        const bool a0 = (in.Byte() & 1) != 0;
        const int a1 = in.Int();
        l.SwitchPlayerAIController(a0, a1);
        break;
    }
    case 9:
    {
        const char* a0 = in.Name();
        const int a1 = in.Int();
        l.SwitchPlayerToObject(a0, a1);
        break;
    }
    case 10:
    {
        const int a0 = in.Int();
        l.ShowTutorial(a0);
        break;
    }
    case 11:
    {
        const float a0 = in.Float();
        l.MissionAccomplished(a0);
        break;
    }
    case 12:
    {
        const char* a0 = in.Name();
        const float a1 = in.Float();
        l.MissionFailed(a0, a1);
        break;
    }
    case 13:
    {
        const char* a0 = in.Name();
        const float a1 = in.Float();
        l.SetTurretAzimuthOrientation(a0, a1);
        break;
    }
    case 14:
    {
        const bool a0 = (in.Byte() & 1) != 0;
        l.EnableShakingCamera(a0);
        break;
    }
    case 15:
    {
        const bool a0 = (in.Byte() & 1) != 0;
        l.SetTakeOffPermission(a0);
        break;
    }
    case 16:
    {
        const float a0 = in.Float();
        const float a1 = in.Float();
        const int a2 = in.Int();
        l.SetCameraConstantShakeIntensity(a0, a1, a2);
        break;
    }
    case 17:
    {
        const float a0 = in.Float();
        const float a1 = in.Float();
        const int a2 = in.Int();
        l.SetCameraHandShakeIntensity(a0, a1, a2);
        break;
    }
    case 18:
    {
        const float a0 = in.Float();
        const float a1 = in.Float();
        const int a2 = in.Int();
        l.AdditionalCameraShake(a0, a1, a2);
        break;
    }
    case 19:
    {
        const float a0 = in.Float();
        const float a1 = in.Float();
        l.OverwriteCurrentCameraFov(a0, a1);
        break;
    }
    case 20:
    {
        // The local is called a2 because it is the third parameter; the two before it are passed
        // as null and take no bytes from the input.
        const float a2 = in.Float();
        l.WaitSeconds(nullptr, nullptr, a2);
        break;
    }
    case 21:
    {
        const bool a0 = (in.Byte() & 1) != 0;
        l.SetPrecipitationEnabed(a0);
        break;
    }
    case 22:
    {
        const bool a0 = (in.Byte() & 1) != 0;
        l.EnableCameraCollisions(a0);
        break;
    }
    case 23:
    {
        const char* a0 = in.Name();
        l.EnablePlaneFloatingEffect(a0);
        break;
    }
    case 24:
    {
        const char* a0 = in.Name();
        l.DisablePlaneFloatingEffect(a0);
        break;
    }
    case 25:
    {
        const char* a0 = in.Name();
        const char* a1 = in.Name();
        l.SetCheckpointMemory(a0, a1);
        break;
    }
    case 26:
    {
        // The answer is dropped, as in the other queries cast to void: such a call has to return,
        // but its value is held to no range.
        const char* a0 = in.Name();
        (void)l.GetCheckpointMemory(a0);
        break;
    }
    case 27:
    {
        const char* a0 = in.Name();
        l.RegisterCheckpoint(a0);
        break;
    }
    case 28:
    {
        const char* a0 = in.Name();
        const char* a1 = in.Name();
        const char* a2 = in.Name();
        l.SetObjectiveState(a0, a1, a2);
        break;
    }
    case 29:
    {
        const char* a0 = in.Name();
        l.DeleteObjectives(a0);
        break;
    }
    case 30:
    {
        l.SetPrimaryMissionAcomplished();
        break;
    }
    case 31:
    {
        l.SetSecondaryMissionFailed();
        break;
    }
    case 32:
    {
        const char* a0 = in.Name();
        // With auto the check sees the value in the type the interface returns, before any
        // conversion could bring it into range.
        const auto r = l.GetPlaneSkin(a0);
        SKARROW_FUZZ_CHECK(r >= -1 && r <= 1);
        break;
    }
    case 33:
    {
        const char* a0 = in.Name();
        (void)l.GetPlaneCamouflage(a0);
        break;
    }
    case 34:
    {
        const char* a0 = in.Name();
        (void)l.GetPlaneType(a0);
        break;
    }
    case 35:
    {
        const int a0 = in.Int();
        const bool a1 = (in.Byte() & 1) != 0;
        l.EnableRetardedMode(a0, a1);
        break;
    }
    case 36:
    {
        const char* a0 = in.Name();
        (void)l.IsPlaneTryingToLand(a0);
        break;
    }
    case 37:
    {
        const char* a0 = in.Name();
        (void)l.GAME_IsAnyMarkerVisible(a0);
        break;
    }
    case 38:
    {
        const int a0 = in.Int();
        // The player index is any integer the reader can make, negative ones included, and the
        // range must hold for those too.
        const auto r = l.GetPlayerControlMode(a0);
        SKARROW_FUZZ_CHECK(r >= -1 && r <= 2);
        break;
    }
    case 39:
    {
        const char* a0 = in.Name();
        const bool a1 = (in.Byte() & 1) != 0;
        l.SetMarkerVisible(a0, a1);
        break;
    }
    case 40:
    {
        const char* a0 = in.Name();
        const bool a1 = (in.Byte() & 1) != 0;
        l.MarkAsObjective(a0, a1);
        break;
    }
    case 41:
    {
        const char* a0 = in.Name();
        const bool a1 = (in.Byte() & 1) != 0;
        l.SetTurretMarkerVisible(a0, a1);
        break;
    }
    case 42:
    {
        const char* a0 = in.Name();
        const bool a1 = (in.Byte() & 1) != 0;
        l.MarkTurretAsObjective(a0, a1);
        break;
    }
    case 43:
    {
        const int32_t a0 = in.Int();
        const int32_t a1 = in.Int();
        const int32_t a2 = in.Int();
        const int32_t a3 = in.Int();
        l.Reserved(a0, a1, a2, a3);
        break;
    }
    case 44:
    {
        const bool a0 = (in.Byte() & 1) != 0;
        const char* a1 = in.Name();
        l.SetOrdinaryMarkersVisibleWhenOffscreen(a0, a1);
        break;
    }
    case 45:
    {
        (void)l.GetPlayerRudderbar();
        break;
    }
    case 46:
    {
        (void)l.GetPlayerHeightSteer();
        break;
    }
    case 47:
    {
        (void)l.GetPlayerFlaps();
        break;
    }
    case 48:
    {
        const char* a0 = in.Name();
        (void)l.IsPlaneLanded(a0);
        break;
    }
    case 49:
    {
        const char* a0 = in.Name();
        (void)l.IsPlaneFlying(a0);
        break;
    }
    case 50:
    {
        const char* a0 = in.Name();
        (void)l.IsPlaneLandingGearRetracted(a0);
        break;
    }
    case 51:
    {
        const int a0 = in.Int();
        (void)l.GetPlayerAlt(a0);
        break;
    }
    case 52:
    {
        const char* a0 = in.Name();
        const bool a1 = (in.Byte() & 1) != 0;
        l.SetPlaneKamikaze(a0, a1);
        break;
    }
    case 53:
    {
        const char* a0 = in.Name();
        // Reads a plain byte instead of using Int, so this argument stays within 0 to 255 and is
        // never negative.
        const int a1 = static_cast<int>(in.Byte());
        l.JumpParatrooper(a0, a1);
        break;
    }
    case 54:
    {
        const char* a0 = in.Name();
        (void)l.IsObjectDestroyed(a0);
        break;
    }
    case 55:
    {
        const char* a0 = in.Name();
        (void)l.IsObjectEnabled(a0);
        break;
    }
    case 56:
    {
        const char* a0 = in.Name();
        (void)l.GetObjectsHealthPoint(a0);
        break;
    }
    case 57:
    {
        const char* a0 = in.Name();
        l.ActivateGroup(a0);
        break;
    }
    case 58:
    {
        const char* a0 = in.Name();
        // The name may match no group, or be empty, and the count must still not be negative.
        const auto r = l.GetNumOfObjectsInGroup(a0);
        SKARROW_FUZZ_CHECK(r >= 0);
        break;
    }
    case 59:
    {
        const char* a0 = in.Name();
        const auto r = l.GetNumOfActiveObjectsInGroup(a0);
        SKARROW_FUZZ_CHECK(r >= 0);
        break;
    }
    case 60:
    {
        const char* a0 = in.Name();
        const bool a1 = (in.Byte() & 1) != 0;
        l.SetActive(a0, a1);
        break;
    }
    case 61:
    {
        const char* a0 = in.Name();
        const char* a1 = in.Name();
        (void)l.GetDistanceBetweenObjects2D(a0, a1);
        break;
    }
    case 62:
    {
        const char* a0 = in.Name();
        const char* a1 = in.Name();
        (void)l.GetDistanceBetweenObjects3D(a0, a1);
        break;
    }
    case 63:
    {
        const char* a0 = in.Name();
        const bool a1 = (in.Byte() & 1) != 0;
        l.MakeImmortal(a0, a1);
        break;
    }
    case 64:
    {
        // The object stays as this leaves it for the rest of the run, as far as this target is
        // concerned, so later calls also meet names whose objects were killed earlier.
        const char* a0 = in.Name();
        l.KillObject(a0);
        break;
    }
    case 65:
    {
        const char* a0 = in.Name();
        const float a1 = in.Float();
        const int a2 = in.Int();
        l.SetObjectHitPointsNormalized(a0, a1, a2);
        break;
    }
    case 66:
    {
        const char* a0 = in.Name();
        l.TankFakeShotFire(a0);
        break;
    }
    case 67:
    {
        const char* a0 = in.Name();
        const float a1 = in.Float();
        const float a2 = in.Float();
        const float a3 = in.Float();
        l.ChangeObjectHitPoints(a0, a1, a2, a3);
        break;
    }
    case 68:
    {
        const char* a0 = in.Name();
        const float a1 = in.Float();
        const float a2 = in.Float();
        const float a3 = in.Float();
        l.SetDamageMultiplier(a0, a1, a2, a3);
        break;
    }
    case 69:
    {
        const char* a0 = in.Name();
        const float a1 = in.Float();
        const float a2 = in.Float();
        const float a3 = in.Float();
        const float a4 = in.Float();
        l.TankShoot(a0, a1, a2, a3, a4);
        break;
    }
    case 70:
    {
        const char* a0 = in.Name();
        const char* a1 = in.Name();
        l.AttachObject(a0, a1);
        break;
    }
    case 71:
    {
        const char* a0 = in.Name();
        l.DetachObject(a0);
        break;
    }
    case 72:
    {
        const char* a0 = in.Name();
        const char* a1 = in.Name();
        const float a2 = in.Float();
        l.TeleportObject(a0, a1, a2);
        break;
    }
    case 73:
    {
        const char* a0 = in.Name();
        const char* a1 = in.Name();
        const float a2 = in.Float();
        l.SphereTeleportObject(a0, a1, a2);
        break;
    }
    case 74:
    {
        const int a0 = in.Int();
        (void)l.IsTargetCameraEnable(a0);
        break;
    }
    case 75:
    {
        const char* a0 = in.Name();
        const int a1 = in.Int();
        (void)l.IsObjectInCloud(a0, a1);
        break;
    }
    case 76:
    {
        const bool a0 = (in.Byte() & 1) != 0;
        const int a1 = in.Int();
        l.EnableInCloudEffect(a0, a1);
        break;
    }
    case 77:
    {
        const char* a0 = in.Name();
        (void)l.GetObjectAltitude(a0);
        break;
    }
    case 78:
    {
        const char* a0 = in.Name();
        // This must hold for any name, including one that matches no object or an object without a
        // path.
        const auto r = l.GetObjectPathPosition(a0);
        SKARROW_FUZZ_CHECK(std::isfinite(r));
        break;
    }
    case 79:
    {
        const char* a0 = in.Name();
        const float a1 = in.Float();
        l.SetObjectPathPosition(a0, a1);
        break;
    }
    case 80:
    {
        const char* a0 = in.Name();
        l.CheckpointStoreObjectPathPosition(a0);
        break;
    }
    case 81:
    {
        // May run before any position was stored under this name, since the input chooses the
        // order of the calls.
        const char* a0 = in.Name();
        l.CheckpointRestoreObjectPathPosition(a0);
        break;
    }
    case 82:
    {
        const char* a0 = in.Name();
        const float a1 = in.Float();
        const float a2 = in.Float();
        const float a3 = in.Float();
        const float a4 = in.Float();
        l.RotateObject(a0, a1, a2, a3, a4);
        break;
    }
    case 83:
    {
        const float a0 = in.Float();
        const float a1 = in.Float();
        const float a2 = in.Float();
        const float a3 = in.Float();
        l.RotateCamera(a0, a1, a2, a3);
        break;
    }
    case 84:
    {
        const char* a0 = in.Name();
        const char* a1 = in.Name();
        l.AttachObjectWithoutRotation(a0, a1);
        break;
    }
    case 85:
    {
        const char* a0 = in.Name();
        const float a1 = in.Float();
        const float a2 = in.Float();
        const float a3 = in.Float();
        l.SetDOFFocusPoint(a0, a1, a2, a3);
        break;
    }
    case 86:
    {
        const bool a0 = (in.Byte() & 1) != 0;
        const float a1 = in.Float();
        l.SetDOFEnable(a0, a1);
        break;
    }
    case 87:
    {
        const char* a0 = in.Name();
        const bool a1 = (in.Byte() & 1) != 0;
        l.SetParticlePause(a0, a1);
        break;
    }
    case 88:
    {
        const char* a0 = in.Name();
        const char* a1 = in.Name();
        const float a2 = in.Float();
        l.SwitchToTargetCamera(a0, a1, a2);
        break;
    }
    case 89:
    {
        const char* a0 = in.Name();
        const char* a1 = in.Name();
        l.ChangeSecondWeapon(a0, a1);
        break;
    }
    case 90:
    {
        const char* a0 = in.Name();
        const bool a1 = (in.Byte() & 1) != 0;
        l.EnableVehicleSimulation(a0, a1);
        break;
    }
    case 91:
    {
        l.EnforceKillCamOnNextKill();
        break;
    }
    case 92:
    {
        const char* a0 = in.Name();
        const bool a1 = (in.Byte() & 1) != 0;
        l.EnforceKillCam(a0, a1);
        break;
    }
    case 93:
    {
        const char* a0 = in.Name();
        const char* a1 = in.Name();
        (void)l.IsInsideAABox(a0, a1);
        break;
    }
    case 94:
    {
        const char* a0 = in.Name();
        const char* a1 = in.Name();
        const float a2 = in.Float();
        const int a3 = in.Int();
        const float a4 = in.Float();
        l.SmoothPathFollow(a0, a1, a2, a3, a4);
        break;
    }
    case 95:
    {
        const bool a0 = (in.Byte() & 1) != 0;
        const float a1 = in.Float();
        const bool a2 = (in.Byte() & 1) != 0;
        l.SetEnableMB(a0, a1, a2);
        break;
    }
    case 96:
    {
        const char* a0 = in.Name();
        const float a1 = in.Float();
        l.SetGroupExplosionLimit(a0, a1);
        break;
    }
    case 97:
    {
        const char* a0 = in.Name();
        const char* a1 = in.Name();
        const float a2 = in.Float();
        l.ShipKamikaze(a0, a1, a2);
        break;
    }
    case 98:
    {
        (void)l.IsCoopEnable();
        break;
    }
    case 99:
    {
        const int a0 = in.Int();
        const char* a1 = in.Name();
        l.AddSecondaryWeapon(a0, a1);
        break;
    }
    case 100:
    {
        const char* a0 = in.Name();
        const bool a1 = (in.Byte() & 1) != 0;
        l.SetCheckTurretBulletsWithStaticMeshes(a0, a1);
        break;
    }
    case 101:
    {
        const char* a0 = in.Name();
        const char* a1 = in.Name();
        const float a2 = in.Float();
        const float a3 = in.Float();
        l.SetKeepClose(a0, a1, a2, a3);
        break;
    }
    case 102:
    {
        const char* a0 = in.Name();
        const bool a1 = (in.Byte() & 1) != 0;
        l.SetEvadeEnabled(a0, a1);
        break;
    }
    case 103:
    {
        const char* a0 = in.Name();
        const bool a1 = (in.Byte() & 1) != 0;
        l.SetTurnBackEnabled(a0, a1);
        break;
    }
    case 104:
    {
        const float a0 = in.Float();
        l.SetWorldFogDistance(a0);
        break;
    }
    case 105:
    {
        const char* a0 = in.Name();
        l.MakePlaneFalling(a0);
        break;
    }
    case 106:
    {
        const char* a0 = in.Name();
        l.MakeGroupFalling(a0);
        break;
    }
    case 107:
    {
        const char* a0 = in.Name();
        const bool a1 = (in.Byte() & 1) != 0;
        l.BlockLandingGear(a0, a1);
        break;
    }
    case 108:
    {
        const bool a0 = (in.Byte() & 1) != 0;
        l.AllowPlayerToGiveOrders(a0);
        break;
    }
    case 109:
    {
        const char* a0 = in.Name();
        const char* a1 = in.Name();
        const float a2 = in.Float();
        l.EnforcedPathFollowing(a0, a1, a2);
        break;
    }
    case 110:
    {
        const char* a0 = in.Name();
        const char* a1 = in.Name();
        l.SetPlaneBox(a0, a1);
        break;
    }
    case 111:
    {
        const int a0 = in.Int();
        const float a1 = in.Float();
        const float a2 = in.Float();
        l.FakeFragWeapon(a0, a1, a2);
        break;
    }
    case 112:
    {
        const char* a0 = in.Name();
        l.ArmObject(a0);
        break;
    }
    case 113:
    {
        const char* a0 = in.Name();
        l.DisarmObject(a0);
        break;
    }
    case 114:
    {
        const char* a0 = in.Name();
        const char* a1 = in.Name();
        l.SetPilotSkill(a0, a1);
        break;
    }
    case 115:
    {
        const char* a0 = in.Name();
        const bool a1 = (in.Byte() & 1) != 0;
        l.LandingGearOpen(a0, a1);
        break;
    }
    case 116:
    {
        const char* a0 = in.Name();
        const char* a1 = in.Name();
        l.SetConflictSide(a0, a1);
        break;
    }
    case 117:
    {
        const bool a0 = (in.Byte() & 1) != 0;
        l.RainEnable(a0);
        break;
    }
    case 118:
    {
        const float a0 = in.Float();
        l.RainIntensity(a0);
        break;
    }
    case 119:
    {
        // The distance can be zero or negative here, down to -8192.
        const float a0 = in.Float();
        l.SetNearClip(a0);
        break;
    }
    case 120:
    {
        const char* a0 = in.Name();
        const float a1 = in.Float();
        const float a2 = in.Float();
        const float a3 = in.Float();
        const float a4 = in.Float();
        l.SetSwayParameters(a0, a1, a2, a3, a4);
        break;
    }
    case 121:
    {
        const int a0 = in.Int();
        const float a1 = in.Float();
        const float a2 = in.Float();
        l.AddRumble(a0, a1, a2);
        break;
    }
    case 122:
    {
        const int a0 = in.Int();
        const float a1 = in.Float();
        l.SetShadowBias(a0, a1);
        break;
    }
    case 123:
    {
        // The cascade index is not limited to the cascades that exist: small values run from -2 to
        // 5, and wide ones can be any 32-bit integer.
        const int a0 = in.Int();
        const float a1 = in.Float();
        l.SetShadowCascadeRange(a0, a1);
        break;
    }
    case 124:
        RunOrderCall(in);
        break;
    default:
        // Reached by 125 alone, as every smaller remainder has its own case. Two ORDER_ calls run
        // back to back with no listener operation between them, the second decoded from where the
        // first stopped reading.
        RunOrderCall(in);
        RunOrderCall(in);
        break;
    }
}
} // namespace

namespace
{
// The mission lives as long as the process: it ends, with the plug-ins, before the process
// tears its engine down, so that nothing it holds is left behind.
void EndListenerMission()
{
    // Undoes the set-up in reverse. The mission goes first, while the plug-ins it was built on are
    // still up, and DeInit comes before the delete as the counterpart of Init.
    if (g_pListenerMission)
    {
        g_pListenerMission->DeInit();
        delete g_pListenerMission;
        g_pListenerMission = nullptr;
    }
    if (g_pOrderState)
    {
        // Closed after the mission is gone. g_OrderFunctions, which was given this state, still
        // exists at this point: it was constructed before the exit handler was registered, so it
        // is destroyed after the handler has run.
        lua_close(g_pOrderState);
        g_pOrderState = nullptr;
    }
    // The game's plug-in was initialised after the engine's, so it ends before it.
    GetVNEnginePlugin()->DeInitEnginePlugin();
    GetOrvexEnginePlugin()->ClearEditorContainers();
    GetOrvexEnginePlugin()->DeInitEnginePlugin();
    // The engine's resources the world loaded (its shader libraries among them) go with it.
    VisionTestAccess::ResetEngine();
}
} // namespace

// libFuzzer calls this once, before the first input. The order of the steps matters: the data root
// is mounted before anything is loaded from it, the game data and both plug-ins are ready before
// the mission is made, and the mission is initialised before the order listeners are counted.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowVisionFuzz::QuietReports();
    // The scene file stands for the whole built data folder: without it the target stops at once
    // with a message that says what to build.
    const std::string sRun = std::string(SKARROW_BINARY_DIR) + "/run";
    if (!std::filesystem::exists(sRun + "/Scenes/Britain_MS_00.vscene"))
        SkarrowFuzz::Fail("the sample data is not built (build the Data target first)");
    // The game's settings are read from the working folder (each fuzz job runs in a folder of
    // its own): the build's Config.xml is copied there when the folder has none.
    std::error_code error;
    // A Config.xml already in the working folder is kept, so a job can run with settings of its
    // own. The copy reports through the error code instead of throwing, and the result is not
    // looked at, so a failed copy does not stop the start.
    if (!std::filesystem::exists("Config.xml"))
        std::filesystem::copy_file(sRun + "/Config.xml", "Config.xml", error);
    SkarrowVisionFuzz::MountFolderRoot(sRun);
    // The game data, so that the sample's vehicles, ship and train are made and take orders.
    SKARROW_FUZZ_CHECK(CGlobalData::GetInstance()->LoadFromBinaryFile(0));
    GetOrvexFrameFlags().m_bStandAlone.store(false);
    // The engine's plug-in comes up before the game's, and EndListenerMission takes them down the
    // other way round. The stand-alone flag above and the preload switch below are each set before
    // the initialisation that follows them.
    GetOrvexEnginePlugin()->InitEnginePlugin();
    VNEnginePlugin_cl::SetDataPreload(false);
    GetVNEnginePlugin()->InitEnginePlugin();
    // Set before the mission is constructed, so that its constructor and Init already find the
    // game type in the session.
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    g_pListenerMission = new CVorennaMission("Britain_MS_00.vscene", 1);
    g_pListenerMission->Init();
    // The mission's master AI is the order listener the ORDER_ functions reach.
    g_pOrderState = luaL_newstate();
    // luaL_newstate answers null when it cannot get memory. No standard Lua library is opened
    // here; the state is there for the ORDER_ functions.
    SKARROW_FUZZ_CHECK(g_pOrderState != nullptr);
    // The state has to be given before the functions are registered, because registering is what
    // puts them into it.
    g_OrderFunctions.SetState(g_pOrderState);
    CVNLuaInterface::RegisterOrderFunctions(&g_OrderFunctions);
    // Exactly one listener is expected, the one that came with the mission. With none, the ORDER_
    // calls would run without reaching an AI and the target would test far less without showing
    // it.
    SKARROW_FUZZ_CHECK(CVNLuaInterface::GetInstance()->GetOrderListeners().GetCount() == 1);
    // Registered last, when everything it takes down exists. Exit handlers run in reverse order
    // together with the destructors of static objects, so statics that were complete before this
    // line outlive the handler.
    std::atexit(&EndListenerMission);
    return 0;
}

// Decodes one input into a run of calls on the shared mission. Only the calls happen here: no
// frame of the mission is run between them or after them. An empty input makes no call but still
// goes through the checks at the end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    // Answering -1 tells libFuzzer to keep the input out of its corpus.
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    CListenerFuzzReader in(pData, uSize);
    // Each operation reads at least the byte that picks it, so the loop ends with the input, and
    // the cap of 256 bounds the time a long one can take. Bytes beyond the last operation are
    // ignored.
    for (int iCalls = 0; iCalls < 256 && !in.AtEnd(); ++iCalls)
        RunListenerCall(*g_pListenerMission, in);
    // The mission outlives the input, so this count covers the names of all inputs so far. Texts
    // cut from the input can supply new unknown names without end, which is what puts the cap to
    // the test.
    SKARROW_FUZZ_CHECK(g_pListenerMission->GetReportedNameCount() <= CVorennaSceneBaseGameLuaListener::MAX_REPORTED_NAMES);
    // The AI keeps a count and a cap of its own, checked only when the mission has a master AI.
    if (const CMasterAI* pAI = g_pListenerMission->GetMasterAI())
        SKARROW_FUZZ_CHECK(pAI->GetReportedNameCount() <= CMasterAI::MAX_REPORTED_NAMES);
    return 0;
}

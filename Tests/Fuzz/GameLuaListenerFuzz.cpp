// The mission's script listener driven as a mission script drives it: the input is a sequence
// of calls, each an operation picked by one byte with its names (the sample mission's names, or
// texts cut from the input), player, part and cascade indices and values (finite, as the
// script functions hand them on) decoded from the bytes that follow. Some calls are the
// script's ORDER_ functions, called in a Lua state of the target's own with arguments of any
// kind (names, texts, numbers that need not be finite, flags, nil, tables); they reach the
// mission's master AI and never raise a script error. The mission is the sample
// mission, loaded once from the build's data (the data root is mounted by its path; the target
// never changes its working folder, and copies the build's Config.xml into it when missing). Whatever the calls, each answers within its range (skins
// -1, 0 or 1; counts 0 or more; control modes -1 to 2), and the run log's remembered
// names stay within their cap.
#include "Game/Controllers/AI/MasterAI.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "Tests/Fuzz/FuzzSupport.h"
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
CVorennaMission* g_pListenerMission = nullptr;
lua_State* g_pOrderState = nullptr;

// The ORDER_ functions made globals of the target's Lua state, with their names kept to pick.
class COrderFunctionsFuzz : public ILuaScriptManagerInterface
{
public:
    void LoadFileScript(const char*) override {}
    void RegisterFunction(const char* szName, OrvexLuaFunction pFunction) override
    {
        lua_register(g_pOrderState, szName, pFunction);
        m_vNames.push_back(szName);
    }
    bool ExecuteFunction(const char*, const char*, ...) override { return false; }
    int32_t GetMemoryUsage() override { return 0; }
    void Reserved() override {}
    void UnloadScript() override {}

    std::vector<std::string> m_vNames;
};
COrderFunctionsFuzz g_OrderFunctions;

// The sample mission's names (objects, groups, planes, points, boxes, cameras) and a few that
// match nothing.
const char* const LISTENER_NAMES[] = {
    "Player",       "Player_2",      "Wingman_1",  "Enemy_1",     "Enemy_2",        "Convoy_Truck", "Barrage_Balloon",
    "Hangar_1",     "Bunker_1",      "Radar_Box",  "Luftwaffe",   "Wingmen",        "Convoy",       "Defences",
    "Rendezvous",   "Player_Spawn",  "Enemy_Spawn", "Convoy_Area", "IntroCamera",   "Town_Flak",    "Gate_1",
    "Escort_Lead",  "Training",      "Paratrooper", "",           "Nobody",         "root",         "Luftwaffe/Fighters",
    "Convoy_LST",   "Convoy_Route",  "Train_Dover", "Train_Dover_Line", "Biggin_Hill", "Final_03",   "Train_Dover_Flak",
};
constexpr size_t LISTENER_NAME_COUNT = sizeof(LISTENER_NAMES) / sizeof(LISTENER_NAMES[0]);

// Reads the input front to back; past its end every read answers 0 or the empty text.
class CListenerFuzzReader
{
public:
    CListenerFuzzReader(const uint8_t* pData, size_t uSize) : m_pData(pData), m_uSize(uSize) {}
    bool AtEnd() const { return m_uPos >= m_uSize; }
    uint8_t Byte() { return m_uPos < m_uSize ? m_pData[m_uPos++] : 0; }
    int Int()
    {
        // Mostly small, sometimes any 32-bit value.
        const uint8_t uKind = Byte();
        if (uKind < 200)
            return static_cast<int>(uKind % 8) - 2;
        uint32_t uValue = 0;
        for (int i = 0; i < 4; ++i)
            uValue = (uValue << 8) | Byte();
        return static_cast<int>(uValue);
    }
    // Finite, as the script functions pass numbers on.
    float Float()
    {
        const int16_t iValue = static_cast<int16_t>((Byte() << 8) | Byte());
        return static_cast<float>(iValue) * 0.25f;
    }
    // A name of the table, or a text cut from the input (up to 40 bytes, any bytes but 0).
    const char* Name()
    {
        const uint8_t uPick = Byte();
        if (uPick < 224)
            return LISTENER_NAMES[uPick % LISTENER_NAME_COUNT];
        const size_t uLength = Byte() % 41;
        m_sText.clear();
        for (size_t i = 0; i < uLength && !AtEnd(); ++i)
        {
            const char c = static_cast<char>(Byte());
            if (c != 0)
                m_sText.push_back(c);
        }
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
    if (g_OrderFunctions.m_vNames.empty())
        return;
    const std::string& sFunction = g_OrderFunctions.m_vNames[in.Byte() % g_OrderFunctions.m_vNames.size()];
    lua_getglobal(g_pOrderState, sFunction.c_str());
    const int iArguments = in.Byte() % 6;
    for (int i = 0; i < iArguments; ++i)
    {
        switch (in.Byte() % 8)
        {
        case 0: lua_pushnil(g_pOrderState); break;
        case 1: lua_pushboolean(g_pOrderState, in.Byte() & 1); break;
        case 2: lua_pushnumber(g_pOrderState, in.Float()); break;
        case 3:
        {
            const double afOdd[] = {HUGE_VAL, -HUGE_VAL, std::nan(""), 1e300, -1e300, 4294967296.0, 9.3e18, -0.0};
            lua_pushnumber(g_pOrderState, afOdd[in.Byte() % 8]);
            break;
        }
        case 4: lua_newtable(g_pOrderState); break;
        default: lua_pushstring(g_pOrderState, in.Name()); break;
        }
    }
    SKARROW_FUZZ_CHECK(lua_pcall(g_pOrderState, iArguments, 0, 0) == 0);
    SKARROW_FUZZ_CHECK(lua_gettop(g_pOrderState) == 0);
}

void RunListenerCall(CVorennaMission& m, CListenerFuzzReader& in)
{
    switch (in.Byte() % 44)
    {
    case 0: (void)m.IsObjectDestroyed(in.Name()); break;
    case 1: (void)m.IsObjectEnabled(in.Name()); break;
    case 2: (void)m.GetObjectsHealthPoint(in.Name()); break;
    case 3: m.ActivateGroup(in.Name()); break;
    case 4: SKARROW_FUZZ_CHECK(m.GetNumOfObjectsInGroup(in.Name()) >= 0); break;
    case 5: SKARROW_FUZZ_CHECK(m.GetNumOfActiveObjectsInGroup(in.Name()) >= 0); break;
    case 6:
    {
        const char* szName = in.Name();
        m.SetActive(szName, in.Byte() & 1);
        break;
    }
    case 7:
    {
        const char* szA = in.Name();
        (void)m.GetDistanceBetweenObjects2D(szA, in.Name());
        break;
    }
    case 8:
    {
        const char* szA = in.Name();
        (void)m.GetDistanceBetweenObjects3D(szA, in.Name());
        break;
    }
    case 9:
    {
        const char* szName = in.Name();
        m.MakeImmortal(szName, in.Byte() & 1);
        break;
    }
    case 10: m.KillObject(in.Name()); break;
    case 11:
    {
        const char* szName = in.Name();
        const float fRatio = in.Float();
        m.SetObjectHitPointsNormalized(szName, fRatio, in.Int());
        break;
    }
    case 12:
    {
        const char* szName = in.Name();
        const float fEasy = in.Float(), fNormal = in.Float();
        m.ChangeObjectHitPoints(szName, fEasy, fNormal, in.Float());
        break;
    }
    case 13:
    {
        const char* szName = in.Name();
        const float fEasy = in.Float(), fNormal = in.Float();
        m.SetDamageMultiplier(szName, fEasy, fNormal, in.Float());
        break;
    }
    case 14:
    {
        const char* szName = in.Name();
        const char* szSpawn = in.Name();
        m.TeleportObject(szName, szSpawn, in.Float());
        break;
    }
    case 15:
    {
        const char* szName = in.Name();
        const char* szTarget = in.Name();
        m.SphereTeleportObject(szName, szTarget, in.Float());
        break;
    }
    case 16:
    {
        const char* szName = in.Name();
        const bool bIn = m.IsObjectInCloud(szName, in.Int());
        (void)bIn;
        break;
    }
    case 17: (void)m.GetObjectAltitude(in.Name()); break;
    case 18:
    {
        const char* szName = in.Name();
        (void)m.IsInsideAABox(szName, in.Name());
        break;
    }
    case 19:
    {
        const int iSkin = m.GetPlaneSkin(in.Name());
        SKARROW_FUZZ_CHECK(iSkin >= -1 && iSkin <= 1);
        break;
    }
    case 20: (void)m.IsPlaneLanded(in.Name()); break;
    case 21: (void)m.IsPlaneFlying(in.Name()); break;
    case 22: (void)m.GetPlayerAlt(in.Int()); break;
    case 23:
    {
        const int iMode = m.GetPlayerControlMode(in.Int());
        SKARROW_FUZZ_CHECK(iMode >= -1 && iMode <= 2);
        break;
    }
    case 24:
    {
        const char* szCamera = in.Name();
        const float fTime = in.Float();
        m.SwitchToCamera(szCamera, fTime, in.Int());
        break;
    }
    case 25: m.EnableRetardedMode(in.Int(), in.Byte() & 1); break;
    case 26: m.JumpParatrooper(in.Name()); break;
    case 27:
    {
        const char* szPlane = in.Name();
        m.SetPilotSkill(szPlane, in.Name());
        break;
    }
    case 28:
    {
        const char* szPlane = in.Name();
        m.SetConflictSide(szPlane, in.Name());
        break;
    }
    case 29: m.SetShadowBias(in.Int(), in.Float()); break;
    case 30: m.SetShadowCascadeRange(in.Int(), in.Float()); break;
    case 31: m.RainEnable(in.Byte() & 1); break;
    case 32: m.RainIntensity(in.Float()); break;
    case 33:
    {
        const char* szName = in.Name();
        const char* szType = in.Name();
        m.SetObjectiveState(szName, szType, in.Name());
        break;
    }
    case 34: m.DeleteObjectives(in.Name()); break;
    case 35:
    {
        const char* szKey = in.Name();
        m.SetCheckpointMemory(szKey, in.Name());
        (void)m.GetCheckpointMemory(szKey);
        break;
    }
    case 36:
    {
        const char* szName = in.Name();
        m.SetMarkerVisible(szName, in.Byte() & 1);
        m.MarkAsObjective(szName, in.Byte() & 1);
        break;
    }
    case 37: m.MakePlaneFalling(in.Name()); m.MakeGroupFalling(in.Name()); break;
    case 38: m.AddSecondaryWeapon(in.Int(), in.Name()); m.EnableInCloudEffect(in.Byte() & 1, in.Int()); break;
    case 39: RunOrderCall(in); break;
    case 40:
    {
        const char* szName = in.Name();
        const char* szPath = in.Name();
        const float fSpeed = in.Float();
        const int iLoop = in.Int();
        m.SmoothPathFollow(szName, szPath, fSpeed, iLoop, in.Float());
        break;
    }
    case 41:
    {
        const char* szName = in.Name();
        m.SetObjectPathPosition(szName, in.Float());
        const float fT = m.GetObjectPathPosition(szName);
        SKARROW_FUZZ_CHECK(std::isfinite(fT));
        break;
    }
    case 42: RunOrderCall(in); RunOrderCall(in); break;
    default: m.SwitchCinematicMode(in.Int()); break;
    }
}
} // namespace

namespace
{
// The mission lives as long as the process: it ends, with the plug-ins, before the process
// tears its engine down, so that nothing it holds is left behind.
void EndListenerMission()
{
    if (g_pListenerMission)
    {
        g_pListenerMission->DeInit();
        delete g_pListenerMission;
        g_pListenerMission = nullptr;
    }
    if (g_pOrderState)
    {
        lua_close(g_pOrderState);
        g_pOrderState = nullptr;
    }
    GetVNEnginePlugin()->DeInitEnginePlugin();
    GetOrvexEnginePlugin()->ClearEditorContainers();
    GetOrvexEnginePlugin()->DeInitEnginePlugin();
    // The engine's resources the world loaded (its shader libraries among them) go with it.
    VisionTestAccess::ResetEngine();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowVisionFuzz::QuietReports();
    const std::string sRun = std::string(SKARROW_BINARY_DIR) + "/run";
    if (!std::filesystem::exists(sRun + "/Scenes/Britain_MS_00.vscene"))
        SkarrowFuzz::Fail("the sample data is not built (build the Data target first)");
    // The game's settings are read from the working folder (each fuzz job runs in a folder of
    // its own): the build's Config.xml is copied there when the folder has none.
    std::error_code error;
    if (!std::filesystem::exists("Config.xml"))
        std::filesystem::copy_file(sRun + "/Config.xml", "Config.xml", error);
    SkarrowVisionFuzz::MountFolderRoot(sRun);
    // The game data, so that the sample's vehicles, ship and train are made and take orders.
    SKARROW_FUZZ_CHECK(CGlobalData::GetInstance()->LoadFromBinaryFile(0));
    GetOrvexFrameFlags().m_bStandAlone.store(false);
    GetOrvexEnginePlugin()->InitEnginePlugin();
    VNEnginePlugin_cl::SetDataPreload(false);
    GetVNEnginePlugin()->InitEnginePlugin();
    CGlobalData::GetInstance()->m_session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    g_pListenerMission = new CVorennaMission("Britain_MS_00.vscene", 1);
    g_pListenerMission->Init();
    // The mission's master AI is the order listener the ORDER_ functions reach.
    g_pOrderState = luaL_newstate();
    SKARROW_FUZZ_CHECK(g_pOrderState != nullptr);
    CVNLuaInterface::RegisterOrderFunctions(&g_OrderFunctions);
    SKARROW_FUZZ_CHECK(CVNLuaInterface::GetInstance()->GetOrderListeners().GetCount() == 1);
    std::atexit(&EndListenerMission);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    CListenerFuzzReader in(pData, uSize);
    for (int iCalls = 0; iCalls < 256 && !in.AtEnd(); ++iCalls)
        RunListenerCall(*g_pListenerMission, in);
    SKARROW_FUZZ_CHECK(g_pListenerMission->GetReportedNameCount() <= CVorennaSceneBaseGameLuaListener::MAX_REPORTED_NAMES);
    if (const CMasterAI* pAI = g_pListenerMission->GetMasterAI())
        SKARROW_FUZZ_CHECK(pAI->GetReportedNameCount() <= CMasterAI::MAX_REPORTED_NAMES);
    return 0;
}

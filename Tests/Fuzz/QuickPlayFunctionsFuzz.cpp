// The QP_ script functions driven as a quick-play script drives them, against the quick-play
// scene: the input is a sequence of steps, each a QP_ function (picked by a byte) called in a
// Lua state of the target's own with up to five arguments of any kind (team and wave indices
// small or of any size, numbers that need not be finite, spawn-point names of the scene or
// texts cut from the input, flags, nil, tables), or a plane of the scene destroyed as a shot
// destroys it (so that dead planes are re-used and wave planes recycled), or a frame of the
// match. The scene is the free-for-all battle on the build's QP_Dover.vscene with its own
// script, loaded once from the build's data; survival's rules over the same scene are a second
// quick-play listener, so that the survival functions reach rules that spawn waves (the battle
// scene answers them with its report only). Whatever the steps, no QP_ function raises a script
// error or leaves anything on the stack, each query answers a number or a flag, each team holds
// no more AI planes than the match allows and survival no more wave planes than it makes, and
// the scene's plane list, walked from either end, holds every enabled plane once.
#include "Game/GlobalData/GameDataTables.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/QuickPlay/SkyduelImpl.h"
#include "Game/Scenes/QuickPlay/SkyduelSingle.h"
#include "Game/Scenes/QuickPlay/SurvivalFightImpl.h"
#include "Game/VNLuaInterface/LuaCall.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/MissionFuzzSupport.h"
#include "Tests/Fuzz/ScriptArgumentReader.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace
{
CSkyduelSingle* g_pQuickPlayScene = nullptr;
CSurvivalFightImpl* g_pSurvivalRules = nullptr;
lua_State* g_pQuickPlayState = nullptr;
SSkyduelSettings g_QuickPlaySettings;

// The QP_ functions, globals of the target's Lua state.
SkarrowMissionFuzz::CLuaStateFunctions g_QuickPlayFunctions;

// The scene's spawn points and a few names it does not have.
const char* const QUICK_PLAY_NAMES[] = {
    "Skyduel_0_1", "Skyduel_0_2", "Skyduel_0_3", "Skyduel_1_1", "Skyduel_1_2", "Skyduel_1_3", "Survival_1",
    "Survival_7",  "Survival_20", "Survival_21", "",            "Nowhere",     "skyduel_0_1", "Player",
};
constexpr size_t QUICK_PLAY_NAME_COUNT = sizeof(QUICK_PLAY_NAMES) / sizeof(QUICK_PLAY_NAMES[0]);

// Reads the input: mostly small team and wave indices, the scene's names or texts of up to 40
// bytes.
class CQuickPlayFuzzReader : public SkarrowFuzz::CScriptArgumentReader
{
public:
    using CScriptArgumentReader::CScriptArgumentReader;
    double Number() { return CScriptArgumentReader::Number(200, 8, -2.0, 240, false); }
    std::string Name() { return CScriptArgumentReader::Name(QUICK_PLAY_NAMES, QUICK_PLAY_NAME_COUNT, 224, 41); }
};

// One QP_ function with up to five arguments of kinds picked by bytes; it never raises, leaves
// nothing behind, and a query's answers are numbers or flags.
void RunQuickPlayCall(CQuickPlayFuzzReader& in)
{
    const std::string& sFunction = g_QuickPlayFunctions.m_vNames[in.Byte() % g_QuickPlayFunctions.m_vNames.size()];
    lua_getglobal(g_pQuickPlayState, sFunction.c_str());
    const int iArguments = in.Byte() % 6;
    for (int i = 0; i < iArguments; ++i)
    {
        switch (in.Byte() % 6)
        {
        case 0: lua_pushnil(g_pQuickPlayState); break;
        case 1: lua_pushboolean(g_pQuickPlayState, in.Byte() & 1); break;
        case 2: lua_newtable(g_pQuickPlayState); break;
        case 3:
        {
            const std::string sName = in.Name();
            lua_pushlstring(g_pQuickPlayState, sName.data(), sName.size());
            break;
        }
        default: lua_pushnumber(g_pQuickPlayState, in.Number()); break;
        }
    }
    SKARROW_FUZZ_CHECK(lua_pcall(g_pQuickPlayState, iArguments, LUA_MULTRET, 0) == 0);
    for (int i = 1; i <= lua_gettop(g_pQuickPlayState); ++i)
        SKARROW_FUZZ_CHECK(lua_isnumber(g_pQuickPlayState, i) || lua_isboolean(g_pQuickPlayState, i));
    lua_settop(g_pQuickPlayState, 0);
}

// A plane of the scene (picked by a byte among its collection) destroyed, as a shot or a crash
// destroys it.
void DestroyQuickPlayPlane(CQuickPlayFuzzReader& in)
{
    CObjectColection<CBasePlane>& planes = *g_pQuickPlayScene->GetPlanes();
    if (planes.GetCount() == 0)
        return;
    CBasePlane* pPlane = planes.GetAt(in.Byte() % planes.GetCount());
    if (pPlane && pPlane->IsEnabled())
        pPlane->SetDestroyed(true);
}

// The scene's plane list holds every enabled plane once, the same walked from either end.
void CheckQuickPlayPlaneList()
{
    CSkyduelSingle& scene = *g_pQuickPlayScene;
    std::set<CInteractiveObject*> enabled;
    CObjectColection<CBasePlane>& planes = *scene.GetPlanes();
    for (int i = 0; i < planes.GetCount(); ++i)
        if (planes.GetAt(i)->IsEnabled())
            enabled.insert(planes.GetAt(i));
    std::vector<CInteractiveObject*> vForward;
    for (CInteractiveObject* p = scene.GetFirstObject(EOT_PLANE); p && vForward.size() <= enabled.size();
         p = scene.GetNextObject(p))
        vForward.push_back(p);
    std::vector<CInteractiveObject*> vBackward;
    for (CInteractiveObject* p = scene.GetLastObject(EOT_PLANE); p && vBackward.size() <= enabled.size();
         p = scene.GetPreviousObject(p))
        vBackward.insert(vBackward.begin(), p);
    SKARROW_FUZZ_CHECK(vForward == vBackward);
    SKARROW_FUZZ_CHECK(std::set<CInteractiveObject*>(vForward.begin(), vForward.end()) == enabled);
    SKARROW_FUZZ_CHECK(vForward.size() == enabled.size());
}

// The match ends, with the plug-ins, before the process tears its engine down.
void EndQuickPlayMatch()
{
    if (g_pSurvivalRules)
        CVNLuaInterface::GetInstance()->RemoveQuickPlayListener(g_pSurvivalRules);
    if (g_pQuickPlayScene)
        g_pQuickPlayScene->DeInit();
    // Survival's wave planes go after the scene's end, as a survival scene deletes its rules.
    delete g_pSurvivalRules;
    g_pSurvivalRules = nullptr;
    delete g_pQuickPlayScene;
    g_pQuickPlayScene = nullptr;
    if (g_pQuickPlayState)
    {
        lua_close(g_pQuickPlayState);
        g_pQuickPlayState = nullptr;
    }
    SkarrowMissionFuzz::EndSampleData();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowMissionFuzz::StartSampleData("QP_Dover.vscene");
    g_QuickPlaySettings.m_aiPlaneTypes[0] = 1;
    g_QuickPlaySettings.m_aiPlaneTypes[1] = 8;
    g_QuickPlaySettings.m_iMaxEnemies = 2;
    g_QuickPlaySettings.m_iMaxScore = 1000000;
    g_pQuickPlayScene = new CSkyduelSingle("QP_Dover.vscene", &g_QuickPlaySettings);
    g_pQuickPlayScene->Init();
    g_pSurvivalRules = new CSurvivalFightImpl(g_pQuickPlayScene, 1, true);
    g_pSurvivalRules->Start();
    CVNLuaInterface::GetInstance()->AddQuickPlayListener(g_pSurvivalRules);
    g_pQuickPlayState = luaL_newstate();
    SKARROW_FUZZ_CHECK(g_pQuickPlayState != nullptr);
    g_QuickPlayFunctions.SetState(g_pQuickPlayState);
    CVNLuaInterface::RegisterQuickPlayFunctions(&g_QuickPlayFunctions);
    SKARROW_FUZZ_CHECK(!g_QuickPlayFunctions.m_vNames.empty());
    SKARROW_FUZZ_CHECK(CVNLuaInterface::GetInstance()->GetQuickPlayListeners().GetCount() == 2);
    std::atexit(&EndQuickPlayMatch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    // Nothing reported yet for this input's calls.
    CLuaCall::ForgetReports();
    CQuickPlayFuzzReader in(pData, uSize);
    for (int iSteps = 0; iSteps < 256 && !in.AtEnd(); ++iSteps)
    {
        const uint8_t uStep = in.Byte();
        if (uStep < 200)
            RunQuickPlayCall(in);
        else if (uStep < 250)
            DestroyQuickPlayPlane(in);
        else
            g_pQuickPlayScene->OnNextFrame(0.1f);
    }
    const int32_t iMostAIPlanes = g_QuickPlaySettings.m_iMaxEnemies + CSkyduelImpl::SPARE_PLANES;
    for (int32_t iTeam = 0; iTeam < 2; ++iTeam)
        SKARROW_FUZZ_CHECK(g_pQuickPlayScene->GetRules()->GetTeam(iTeam)->m_vAIPlanes.GetCount() <= iMostAIPlanes);
    SKARROW_FUZZ_CHECK(g_pSurvivalRules->GetWavePlanes().GetCount() <= CSurvivalFightImpl::NEW_PLANES_LIMIT);
    const int32_t iSkill = g_pSurvivalRules->GetSkillLevel();
    SKARROW_FUZZ_CHECK(iSkill >= AI_SKILL_VERY_EASY && iSkill < AI_SKILL_COUNT);
    CheckQuickPlayPlaneList();
    // The input's reports and script garbage go with it.
    CLuaCall::ForgetReports();
    lua_gc(g_pQuickPlayState, LUA_GCCOLLECT, 0);
    return 0;
}

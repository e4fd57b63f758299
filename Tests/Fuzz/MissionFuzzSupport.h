// Set-up shared by the fuzz targets that run a mission scene of the build's sample data: the
// data root of the build's run folder (its Config.xml copied into the working folder when
// missing, so that each fuzz job, which runs in a folder of its own, reads the game's
// settings), the game data read from it, and the engine layer's and the game's plug-ins
// initialised as the program initialises them; and the end of it all before the process tears
// its engine down; and the script functions a script interface registers, made globals of a Lua
// state of the target's own. Needs SKARROW_BINARY_DIR.
#pragma once

#include "Game/GlobalData/GlobalData.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"

#include <lua.hpp>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace SkarrowMissionFuzz
{
// Everything a mission of the sample data needs, before the target makes its scene; fails the
// target when the scene is not built.
inline void StartSampleData(const char* szScene)
{
    SkarrowVisionFuzz::QuietReports();
    const std::string sRun = std::string(SKARROW_BINARY_DIR) + "/run";
    if (!std::filesystem::exists(sRun + "/Scenes/" + szScene))
        SkarrowFuzz::Fail("the sample data is not built (build the Data target first)");
    std::error_code error;
    if (!std::filesystem::exists("Config.xml"))
        std::filesystem::copy_file(sRun + "/Config.xml", "Config.xml", error);
    SkarrowVisionFuzz::MountFolderRoot(sRun);
    SKARROW_FUZZ_CHECK(CGlobalData::GetInstance()->LoadFromBinaryFile(0));
    GetOrvexFrameFlags().m_bStandAlone.store(false);
    GetOrvexEnginePlugin()->InitEnginePlugin();
    VNEnginePlugin_cl::SetDataPreload(false);
    GetVNEnginePlugin()->InitEnginePlugin();
}

// After the target's scene is gone: the plug-ins end and the engine's resources the world
// loaded (its shader libraries among them) go.
inline void EndSampleData()
{
    GetVNEnginePlugin()->DeInitEnginePlugin();
    GetOrvexEnginePlugin()->ClearEditorContainers();
    GetOrvexEnginePlugin()->DeInitEnginePlugin();
    VisionTestAccess::ResetEngine();
}
// The functions a script interface registers, made globals of the target's Lua state (set
// before they are registered), with their names kept to pick from.
class CLuaStateFunctions : public ILuaScriptManagerInterface
{
public:
    void SetState(lua_State* pState) { m_pState = pState; }
    void LoadFileScript(const char*) override {}
    void RegisterFunction(const char* szName, OrvexLuaFunction pFunction) override
    {
        lua_register(m_pState, szName, pFunction);
        m_vNames.push_back(szName);
    }
    bool ExecuteFunction(const char*, const char*, ...) override { return false; }
    int32_t GetMemoryUsage() override { return 0; }
    void Reserved() override {}
    void UnloadScript() override {}

    std::vector<std::string> m_vNames;

private:
    lua_State* m_pState = nullptr;
};
} // namespace SkarrowMissionFuzz

// Writes a scene file from its readable description (Tools/SceneWriter/SceneDescription.h,
// with the game's scene objects of Tools/SceneWriter/GameSceneObjects.h); see HELP.
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/VisFile.h"
#include "Tools/SceneWriter/GameSceneObjects.h"
#include "Tools/SceneWriter/SceneDescription.h"
#include "Tools/Support/ToolFiles.h"
#include "Tools/Support/ToolUsage.h"

#include <iostream>
#include <string>

namespace
{
constexpr const char* HELP =
    "usage: SceneWriter <description.xml> <scene.vscene> <data root>...\n"
    "Writes the scene file <scene.vscene> that the program loads from its readable description\n"
    "<description.xml> (a <Scene> of zones, render contexts, entities, objects, boxes, texts, paths\n"
    "and static meshes: Tools/SceneWriter/SceneDescription.h; the game's scene objects:\n"
    "Tools/SceneWriter/GameSceneObjects.h), through the editor objects' own\n"
    "serialisation. The models, meshes and fonts it names are loaded from the data roots, as the\n"
    "program would load them. Each finding is one line on standard error,\n"
    "<description.xml>:<line>: what is wrong.\n"
    "Exit codes: 0 written; 1 the description has faults (nothing is written); 2 a wrong command\n"
    "line, a data root that is no folder, or a file that cannot be written.\n";
} // namespace

int main(int argc, char** argv)
{
    if (ToolUsage::AsksForHelp(argc, argv))
        return ToolUsage::PrintHelp(HELP);
    if (const char* szOption = ToolUsage::FindUnknownOption(argc, argv))
        return ToolUsage::UsageError("SceneWriter", HELP, (std::string("unknown option ") + szOption).c_str());
    if (argc < 4)
        return ToolUsage::UsageError("SceneWriter", HELP);
    // The loader's own reports say why a description or a file it names cannot be read.
    OrvexReportToStderr();
    for (int i = 3; i < argc; ++i)
    {
        if (!Vision::File.AddDataDirectory(argv[i]))
        {
            std::cerr << "SceneWriter: " << argv[i] << " is not a data folder\n";
            return 2;
        }
    }
    // The writer needs the editor objects' classes (the engine layer's and the game's), not an
    // engine object or the game data of its own.
    GetOrvexFrameFlags().m_bStandAlone.store(false);
    GetOrvexEnginePlugin()->InitEnginePlugin();
    VNEnginePlugin_cl::SetDataPreload(false);
    GetVNEnginePlugin()->InitEnginePlugin();

    CSceneDescription description;
    RegisterGameSceneObjectKinds(description);
    std::vector<uint8_t> vBytes;
    std::vector<std::string> vFaults;
    const bool bWritten = description.WriteScene(argv[1], vBytes, vFaults);
    for (const std::string& sFault : vFaults)
        std::cerr << sFault << "\n";
    GetVNEnginePlugin()->DeInitEnginePlugin();
    GetOrvexEnginePlugin()->DeInitEnginePlugin();
    if (!bWritten)
        return 1;
    std::string sError;
    if (!ToolFiles::WriteReplacing(argv[2], vBytes, &sError))
    {
        std::cerr << "SceneWriter: " << sError << "\n";
        return 2;
    }
    return 0;
}

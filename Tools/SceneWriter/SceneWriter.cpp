// Writes a scene file from its readable description (Tools/SceneWriter/SceneDescription.h,
// with the game's scene objects of Tools/SceneWriter/GameSceneObjects.h).
//   SceneWriter <description.xml> <scene.vscene> <data root>...
// The models, meshes and fonts the description names are loaded from the data roots, as the
// program would load them. Exit code 0 when the scene was written, 1 when the description has
// faults (nothing is written), 2 on a usage or file error.
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/VisFile.h"
#include "Tools/SceneWriter/GameSceneObjects.h"
#include "Tools/SceneWriter/SceneDescription.h"
#include "Tools/Support/ToolFiles.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::cerr << "usage: SceneWriter <description.xml> <scene.vscene> <data root>...\n";
        return 2;
    }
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

// Writes the game-data file from its readable sources (GameDataSources.h); see HELP.
#include "Game/GlobalData/GlobalData.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "Tools/GameDataBuilder/GameDataSources.h"
#include "Tools/GameDataBuilder/SourceDiagnostics.h"
#include "Tools/Support/ToolFiles.h"
#include "Tools/Support/ToolUsage.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// ToolUsageTest.cpp holds a copy of the usage line and expects "Exit codes:" in this text; keep
// them in step.
constexpr const char* HELP =
    "usage: GameDataBuilder <data folder> <game-data file>\n"
    "Reads the XML sources of the game data from <data folder>/XML (the records that\n"
    "<data folder>/XML/GameDataSources.xml lists, and the fixed files beside it) with the game's own\n"
    "loaders and writes the game-data file the program reads (GlobalData_WIN32.bin).\n"
    "Each finding is one line on standard error:\n"
    "  <data folder>/XML/<file>:<line>: <element attribute>: what is wrong\n"
    "A fault (an element or attribute the game does not read, a value that is not a number, a name\n"
    "that is none of the game's, a missing or unread file, ...) fails the build and leaves the\n"
    "game-data file as it was; a warning (the line ends in \"(warning)\") is something the game\n"
    "settles by itself.\n"
    "Exit codes: 0 written; 1 the sources have faults; 2 a wrong command line, or the file\n"
    "cannot be written.\n";
} // namespace

int main(int argc, char** argv)
{
    if (ToolUsage::AsksForHelp(argc, argv))
        return ToolUsage::PrintHelp(HELP);
    if (const char* szOption = ToolUsage::FindUnknownOption(argc, argv))
        return ToolUsage::UsageError("GameDataBuilder", HELP, (std::string("unknown option ") + szOption).c_str());
    if (argc != 3)
        return ToolUsage::UsageError("GameDataBuilder", HELP);
    const std::string sFolder = argv[1];
    std::error_code error;
    // The folder test comes first, so a path that is no folder is not added as a data root. The
    // root must be in place before reading, because the sources are looked up through CDataFile by
    // names such as "XML\\ParticleConfig.xml".
    if (!std::filesystem::is_directory(sFolder, error) || !CDataFile::AddDataRoot(sFolder.c_str()))
        return ToolUsage::UsageError("GameDataBuilder", HELP, (sFolder + " is not a folder").c_str());

    std::unique_ptr<CGlobalData> pData(new CGlobalData);
    // Must exist before the reading starts: findings gather here, and the readers compare its
    // fault count before and after a loader runs to tell whether the loader already gave a reason.
    CSourceDiagnostics diagnostics;
    // The result is not needed, since it is the same answer that HasFaults gives below.
    GameDataSources::ReadAndCheck(sFolder, *pData, diagnostics);
    // Printed before the fault check, so warnings appear for a build that succeeds as well.
    for (const std::string& sLine : diagnostics.Format(sFolder))
        std::fprintf(stderr, "%s\n", sLine.c_str());
    if (diagnostics.HasFaults())
    {
        std::fprintf(stderr, "GameDataBuilder: %d fault(s) in the sources; %s is not written\n",
                     diagnostics.GetFaultCount(), argv[2]);
        return 1;
    }

    // The writers' own checks say why a record cannot be stored.
    diagnostics.ClearCheckReports();
    std::vector<uint8_t> vBytes;
    // Encode can fill vBytes and still return false when a record was refused, so the bytes count
    // only if it returns true. The whole file is built in memory first, which leaves the target
    // untouched up to this point.
    if (!GameDataSources::Encode(*pData, vBytes))
    {
        for (const std::string& sReport : diagnostics.GetCheckReports())
            std::fprintf(stderr, "GameDataBuilder: %s\n", sReport.c_str());
        std::fprintf(stderr, "GameDataBuilder: a record cannot be stored as the game reads it; %s is not written\n",
                     argv[2]);
        return 1;
    }
    std::string sError;
    // A failure here ends with 2, unlike the 1 for faulty sources, so a calling script can tell
    // bad data from an output that cannot be written.
    if (!ToolFiles::WriteReplacing(argv[2], vBytes, &sError))
    {
        std::fprintf(stderr, "GameDataBuilder: %s\n", sError.c_str());
        return 2;
    }
    return 0;
}

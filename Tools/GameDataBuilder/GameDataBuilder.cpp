// Writes the game-data file from its readable sources:
//   GameDataBuilder <source folder> <game-data file>
// The source folder is the data root the sources are found in (GameDataSources.h). Exit code 0
// when the file was written, 1 when a source could not be read or the file not written (the
// file is then left as it was).
#include "Game/GlobalData/GlobalData.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Tools/GameDataBuilder/GameDataSources.h"
#include "Tools/Support/ToolFiles.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: GameDataBuilder <source folder> <game-data file>\n");
        return 1;
    }
    OrvexReportToStderr();
    if (!CDataFile::AddDataRoot(argv[1]))
    {
        std::fprintf(stderr, "GameDataBuilder: %s is not a folder\n", argv[1]);
        return 1;
    }
    std::unique_ptr<CGlobalData> pData(new CGlobalData);
    std::vector<std::string> vProblems;
    if (!GameDataSources::Read(*pData, &vProblems))
    {
        for (const std::string& sProblem : vProblems)
            std::fprintf(stderr, "GameDataBuilder: %s\n", sProblem.c_str());
        return 1;
    }
    std::vector<uint8_t> vBytes;
    if (!GameDataSources::Encode(*pData, vBytes))
    {
        std::fprintf(stderr, "GameDataBuilder: a record cannot be stored as the game reads it (see above)\n");
        return 1;
    }
    std::string sError;
    if (!ToolFiles::WriteReplacing(argv[2], vBytes, &sError))
    {
        std::fprintf(stderr, "GameDataBuilder: %s\n", sError.c_str());
        return 1;
    }
    return 0;
}

// Writes the sample models and textures (Tools/ModelMaker/SampleModels.h) below a folder; see
// HELP.
#include "Tools/ModelMaker/SampleModels.h"
#include "Tools/Support/ToolUsage.h"

#include <cstdio>
#include <string>

namespace
{
constexpr const char* HELP =
    "usage: ModelMaker <folder>\n"
    "Writes the sample models and textures of the data set (Tools/ModelMaker/SampleModels.h) into\n"
    "<folder>/Models, <folder>/Textures and <folder>/Orvex (the engine's own pictures), creating\n"
    "the folders; it reads nothing.\n"
    "Exit codes: 0 every file written; 1 a file could not be written; 2 a wrong command line.\n";
} // namespace

int main(int argc, char** argv)
{
    // Help comes first, so that it is printed whatever else is on the command line.
    if (ToolUsage::AsksForHelp(argc, argv))
        return ToolUsage::PrintHelp(HELP);
    if (const char* szOption = ToolUsage::FindUnknownOption(argc, argv))
        return ToolUsage::UsageError("ModelMaker", HELP, (std::string("unknown option ") + szOption).c_str());
    // The program's own name counts as one argument, so 2 means exactly one folder.
    if (argc != 2)
        return ToolUsage::UsageError("ModelMaker", HELP);
    std::string sError;
    // On failure sError holds the path of the file that could not be written, not a reason. Files
    // written before it stay in the folder, so a failed run can leave a partial data set.
    if (!SampleModels::WriteAll(argv[1], sError))
    {
        std::fprintf(stderr, "ModelMaker: cannot write %s\n", sError.c_str());
        return 1;
    }
    return 0;
}

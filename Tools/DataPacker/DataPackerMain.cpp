// Packs folders and files of the data into a data archive (DataPacker.h); see HELP.
#include "Tools/DataPacker/DataPacker.h"
#include "Tools/Support/ToolUsage.h"

#include <cstdio>
#include <string>

namespace
{
// ToolUsageTest.cpp compares the first line with its own copy and looks for "Exit codes:", so a
// change to either belongs there too.
constexpr const char* HELP =
    "usage: DataPacker <archive.v> <data folder> <folder or file>... [--exclude <name>...]\n"
    "Packs the folders and files named (relative to <data folder>; \".\" is all of it) into the\n"
    "data archive <archive.v>, a zip file the program mounts: every file is named by its path from\n"
    "<data folder>, in name order, with a fixed time stamp, so the same data always gives the same\n"
    "archive. Inside the folders, names that start with '.' are left out, and so are the entries\n"
    "of <data folder> named after --exclude. The archive replaces the file only once it is whole.\n"
    "Exit codes: 0 packed; 1 a folder or file is missing or cannot be read, or the archive cannot\n"
    "be written (the file is then left as it was); 2 a wrong command line.\n";
// The null pointer marks the end, as no length is passed along with the list.
const char* const DATA_PACKER_OPTIONS[] = {"--exclude", nullptr};
} // namespace

int main(int argc, char** argv)
{
    if (ToolUsage::AsksForHelp(argc, argv))
        return ToolUsage::PrintHelp(HELP);
    // Comes before the count check, so "--verbose" alone is reported by name and not as too few
    // arguments.
    if (const char* szOption = ToolUsage::FindUnknownOption(argc, argv, DATA_PACKER_OPTIONS))
        return ToolUsage::UsageError("DataPacker", HELP, (std::string("unknown option ") + szOption).c_str());
    // Four counts the program name, the archive, the data folder and one thing to pack.
    if (argc < 4)
        return ToolUsage::UsageError("DataPacker", HELP);
    std::vector<std::string> folders;
    std::vector<std::string> excluded;
    bool bExcluding = false;
    for (int i = 3; i < argc; ++i)
    {
        const std::string sArgument(argv[i]);
        // Everything after the first "--exclude" is an excluded name: "a.v Data XML --exclude
        // Sound Video" packs XML and leaves out Sound and Video.
        if (sArgument == "--exclude")
            bExcluding = true;
        else
            (bExcluding ? excluded : folders).push_back(sArgument);
    }
    // "a.v Data --exclude Sound" passes the count check with five but names nothing to pack.
    if (folders.empty())
        return ToolUsage::UsageError("DataPacker", HELP, "no folder or file to pack");
    std::string sError;
    // The command line gives the archive first, while the function takes the data folder first.
    if (!PackDataArchive(argv[2], folders, argv[1], sError, excluded))
    {
        std::fprintf(stderr, "DataPacker: %s\n", sError.c_str());
        return 1;
    }
    return 0;
}

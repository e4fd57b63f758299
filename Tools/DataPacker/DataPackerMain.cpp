// DataPacker <archive.v> <data folder> <folder>... [--exclude <name>...]: packs the folders of
// the data folder ("." for all of it, less the excluded names) into a data archive
// (DataPacker.h).
#include "Tools/DataPacker/DataPacker.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: DataPacker <archive.v> <data folder> <folder>... [--exclude <name>...]\n");
        return 2;
    }
    std::vector<std::string> folders;
    std::vector<std::string> excluded;
    bool bExcluding = false;
    for (int i = 3; i < argc; ++i)
    {
        const std::string sArgument(argv[i]);
        if (sArgument == "--exclude")
            bExcluding = true;
        else
            (bExcluding ? excluded : folders).push_back(sArgument);
    }
    std::string sError;
    if (!PackDataArchive(argv[2], folders, argv[1], sError, excluded))
    {
        std::fprintf(stderr, "DataPacker: %s\n", sError.c_str());
        return 1;
    }
    return 0;
}

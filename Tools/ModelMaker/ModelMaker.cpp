// Writes the sample models and textures (Tools/ModelMaker/SampleModels.h) below a folder.
//   ModelMaker <folder>
// Exit code 0 when every file was written, 1 when one could not be, 2 on a usage error.
#include "Tools/ModelMaker/SampleModels.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: ModelMaker <folder>\n");
        return 2;
    }
    std::string sError;
    if (!SampleModels::WriteAll(argv[1], sError))
    {
        std::fprintf(stderr, "ModelMaker: cannot write %s\n", sError.c_str());
        return 1;
    }
    return 0;
}

// Writes the sample sounds (Tools/WaveMaker/SampleSounds.h) below a folder; see HELP.
#include "Tools/Support/ToolFiles.h"
#include "Tools/Support/ToolUsage.h"
#include "Tools/WaveMaker/SampleSounds.h"

#include <cstdio>
#include <string>

namespace
{
constexpr const char* HELP =
    "usage: WaveMaker <folder>\n"
    "Writes the sample sounds that play as raw wave files (Tools/WaveMaker/SampleSounds.h) into\n"
    "<folder>/Sound, creating the folder; it reads nothing.\n"
    "Exit codes: 0 every file written; 1 a file could not be written; 2 a wrong command line.\n";
} // namespace

int main(int argc, char** argv)
{
    if (ToolUsage::AsksForHelp(argc, argv))
        return ToolUsage::PrintHelp(HELP);
    // This runs before the count check because a lone mistyped option also gives argc 2 and would
    // otherwise be taken as the folder name.
    if (const char* szOption = ToolUsage::FindUnknownOption(argc, argv))
        return ToolUsage::UsageError("WaveMaker", HELP, (std::string("unknown option ") + szOption).c_str());
    if (argc != 2)
        return ToolUsage::UsageError("WaveMaker", HELP);
    // Each m_sName already starts with "Sound/", so the folder "out" gives
    // "out/Sound/weapon_sound_41.wav" for the first file.
    for (const SampleSounds::SFile& file : SampleSounds::AllFiles())
    {
        std::string sError;
        if (!ToolFiles::WriteReplacing(std::string(argv[1]) + "/" + file.m_sName, file.m_Bytes, &sError))
        {
            std::fprintf(stderr, "WaveMaker: cannot write %s: %s\n", file.m_sName.c_str(), sError.c_str());
            // The first failure ends the run: files written before it stay on disk and later ones
            // are not tried, so exit code 1 can leave a partial set.
            return 1;
        }
    }
    return 0;
}

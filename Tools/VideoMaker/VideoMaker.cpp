// Writes the sample intro movie (Tools/VideoMaker/SampleVideo.h) below a folder; see HELP.
#include "Tools/Support/ToolUsage.h"
#include "Tools/VideoMaker/SampleVideo.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{
// UsageError shows only the first line, so that line has to remain the usage.
constexpr const char* HELP =
    "usage: VideoMaker <folder>\n"
    "Writes the sample intro movie (Tools/VideoMaker/SampleVideo.h) into\n"
    "<folder>/DvdRoot_XBOX/Video/IntroPC.wmv, creating the folders; it reads nothing.\n"
    "Exit codes: 0 the file written; 1 it could not be written; 2 a wrong command line.\n";
} // namespace

int main(int argc, char** argv)
{
    if (ToolUsage::AsksForHelp(argc, argv))
        return ToolUsage::PrintHelp(HELP);
    if (const char* szOption = ToolUsage::FindUnknownOption(argc, argv))
        return ToolUsage::UsageError("VideoMaker", HELP, (std::string("unknown option ") + szOption).c_str());
    if (argc != 2)
        return ToolUsage::UsageError("VideoMaker", HELP);
    const std::filesystem::path path = std::filesystem::path(argv[1]) / SampleVideo::INTRO_FILE;
    std::error_code error;
    // The error is not tested here: without the folder, Write cannot open its file and reports
    // that.
    std::filesystem::create_directories(path.parent_path(), error);
    // Written beside its place and moved there, so that a failed run leaves no half movie.
    const std::string sTemporary = path.string() + ".part";
    std::string sError;
    // The ".part" ending does no harm, as the container comes from the movie's m_sFormat. Write
    // has closed the file by the time it returns, so it can be removed or renamed.
    if (!SampleVideo::Write(sTemporary, SampleVideo::SMovie(), sError))
    {
        std::remove(sTemporary.c_str());
        std::fprintf(stderr, "VideoMaker: cannot write %s: %s\n", path.string().c_str(), sError.c_str());
        return 1;
    }
    // Replaces an intro from an earlier run; until then the old one stays in place.
    std::filesystem::rename(sTemporary, path, error);
    if (error)
    {
        // This remove does not touch error, so the rename's reason is still there for the message.
        std::remove(sTemporary.c_str());
        std::fprintf(stderr, "VideoMaker: cannot write %s: %s\n", path.string().c_str(), error.message().c_str());
        return 1;
    }
    return 0;
}

// The run folder the build writes (SKARROW_BINARY_DIR/run: Config.xml, the game-data file, the
// models), made the working folder of a benchmark program, as the game runs in it: the engine
// reads Config.xml from the working folder, so the program may be started from any folder. The
// program's target defines SKARROW_BINARY_DIR and depends on the data the build writes there.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

// False, with the reason in sError, when the folder cannot be entered.
inline bool EnterRunFolder(std::string& sError)
{
    const std::filesystem::path folder(SKARROW_BINARY_DIR "/run");
    std::error_code error;
    std::filesystem::current_path(folder, error);
    if (!error)
        return true;
    sError = "the run folder " + folder.string() + " cannot be entered (" + error.message() + "; build the data first)";
    return false;
}

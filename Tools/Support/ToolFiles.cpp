/*
 * Saves bytes through a ".temp" neighbour that replaces the target only once it is fully written
 * and closed, so an older file survives a failed write.
 */
#include "Tools/Support/ToolFiles.h"

#include <filesystem>
#include <fstream>

bool ToolFiles::WriteReplacing(const std::string& sPath, const std::vector<uint8_t>& vBytes, std::string* psError)
{
    namespace fs = std::filesystem;
    const fs::path path(sPath);
    std::error_code error;
    // An error here is not tested, since a missing folder makes the open below fail.
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), error);
    const fs::path temporary = path.string() + ".temp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (file)
        {
            file.write(reinterpret_cast<const char*>(vBytes.data()), static_cast<std::streamsize>(vBytes.size()));
            file.flush();
        }
        // Catches a failed open, write or flush alike.
        if (!file)
        {
            file.close();
            fs::remove(temporary, error);
            if (psError)
                *psError = "cannot write " + temporary.string();
            return false;
        }
    }
    fs::rename(temporary, path, error);
    if (error)
    {
        // The message is built first because the remove below overwrites error.
        if (psError)
            *psError = "cannot rename " + temporary.string() + " to " + sPath + ": " + error.message();
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

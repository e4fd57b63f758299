/*
 * Tells whether a path on the machine names a plain file or a folder, after turning backslashes
 * into slashes so that both separators work.
 */
#include "Platform/Vision/VFileHelper.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
fs::path MakePath(const char* szNativePath)
{
    std::string sPath(szNativePath);
    for (char& c : sPath)
        if (c == '\\')
            c = '/';
    return fs::path(sPath);
}
} // namespace

bool VFileHelper::Exists(const char* szNativePath)
{
    if (!szNativePath || !*szNativePath)
        return false;
    // With an error code, a query that fails gives false instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(MakePath(szNativePath), ec);
}

bool VFileHelper::ExistsDir(const char* szNativePath)
{
    if (!szNativePath || !*szNativePath)
        return false;
    std::error_code ec;
    return fs::is_directory(MakePath(szNativePath), ec);
}

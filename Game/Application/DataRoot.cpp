/*
 * Answers which of two data folders is in use: one derived from the working folder, the other a
 * text kept by a setter. The flag is read at each query, so flag and path may be set in either
 * order.
 */
#include "Game/Application/DataRoot.h"

#include "OrvexEngine/Interface/Useful/Report.h"

#include <unistd.h>

namespace
{
bool s_bDataRootInstalledData = false;
std::string s_sDataRootInstalledPath;
} // namespace

const char* GetDataRootPath()
{
    // A later change of working folder does not move this root.
    static const std::string s_sDataRoot = [] {
        char szFolder[4096];
        if (!::getcwd(szFolder, sizeof(szFolder)))
            return std::string("./DvdRoot_XBOX");
        std::string sFolder(szFolder);
        // The folder "/" gives "/DvdRoot_XBOX", without a doubled separator.
        if (!sFolder.empty() && (sFolder.back() == '/' || sFolder.back() == '\\'))
            return sFolder + "DvdRoot_XBOX";
        return sFolder + "/DvdRoot_XBOX";
    }();
    return s_sDataRoot.c_str();
}

const char* GetCurrentDataRoot()
{
    // The installed path's pointer may dangle once another path is kept.
    return s_bDataRootInstalledData ? s_sDataRootInstalledPath.c_str() : GetDataRootPath();
}

void SetInstalledDataFlag(bool bInstalled) { s_bDataRootInstalledData = bInstalled; }
bool IsInstalledDataFlag() { return s_bDataRootInstalledData; }

bool SetInstalledDataPath(const char* szPath)
{
    // Null counts as an empty path, which replaces the one kept before.
    const std::string sPath = szPath ? szPath : "";
    if (sPath.size() > MAX_INSTALLED_DATA_PATH || sPath.find('\0') != std::string::npos)
    {
        ORVEX_REPORT_BAD_INPUT("SetInstalledDataPath", "the installed data path",
                               "%zu bytes is longer than the %zu a path may have; the path is not used", sPath.size(),
                               MAX_INSTALLED_DATA_PATH);
        return false;
    }
    s_sDataRootInstalledPath = sPath;
    return true;
}

const std::string& GetInstalledDataPath() { return s_sDataRootInstalledPath; }


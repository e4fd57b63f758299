// The process-wide configuration read once from a test folder whose Config.xml names English,
// so that nothing reading it starts the launcher (which ends the process).
#pragma once

#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "Tests/Support/ConfigXml.h"
#include "Tests/Support/TemporaryFolder.h"

#include <filesystem>

namespace TestSupport
{
// Call before anything that may read the configuration.
inline void PrimeConfigData()
{
    static bool s_bPrimed = false;
    if (s_bPrimed)
        return;
    const CTemporaryFolder folder("config");
    WriteConfigXml(folder);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    GetConfigData();
    std::filesystem::current_path(previous);
    s_bPrimed = true;
}
} // namespace TestSupport

// The game's data roots: the default one beside the program and the installed copy's, which
// an installation check may name. Paths are kept as texts of their own; one longer than a path
// may be (259 bytes) is refused. Main thread only.
#pragma once

#include <cstddef>
#include <string>

// The default data root: the working folder's "DvdRoot_XBOX" folder ("./DvdRoot_XBOX" when
// the working folder cannot be read); built on the first call and kept.
const char* GetDataRootPath();
// The installed data path while the installed-data flag is on, else GetDataRootPath.
const char* GetCurrentDataRoot();
void SetInstalledDataFlag(bool bInstalled);
bool IsInstalledDataFlag();
// bytes, the longest installed data path kept (a path with its terminator fits 260 bytes)
constexpr size_t MAX_INSTALLED_DATA_PATH = 259;
// Keeps the path; a longer one is reported and the path kept before stays (false).
bool SetInstalledDataPath(const char* szPath);
const std::string& GetInstalledDataPath();


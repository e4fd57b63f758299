// Packs folders of the data into a data archive (a zip file, ".v") that the engine's file
// manager mounts: every plain file below the named folders, named by its path from the data
// folder with '/' between components, in name order, deflated, with a fixed time stamp so
// that the same data always gives the same archive. The archive replaces the file only once
// it is whole; the folders it goes into are created.
#pragma once

#include <string>
#include <vector>

// Packs the folders and files (relative to sDataFolder; "." is the whole data folder) into
// sArchivePath, leaving out, inside the folders, files and folders whose name starts with '.'
// and the entries of the data folder named in excluded. False with the reason in sError when a
// folder or file is missing, a file cannot be read or the archive cannot be written; the file at
// sArchivePath is then unchanged.
bool PackDataArchive(const std::string& sDataFolder, const std::vector<std::string>& folders,
                     const std::string& sArchivePath, std::string& sError,
                     const std::vector<std::string>& excluded = {});

// File writing shared by the data-building tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ToolFiles
{
// Writes the bytes beside the target and renames the copy over it, creating the folders on the
// way, so a failed write never leaves half a file. False, with the reason in *psError, when
// the file cannot be written.
bool WriteReplacing(const std::string& sPath, const std::vector<uint8_t>& vBytes, std::string* psError = nullptr);
} // namespace ToolFiles

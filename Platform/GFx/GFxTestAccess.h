// Test access to the Flash-player stand-in: its reports, the kit's memory figures, script
// limits and a device layer that fails. The program never includes this.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace GFxTestAccess
{
// Back to the start state: no reports, default script limits, device layers that work. The
// kit's start count is cleared; a started kit stays started.
void Reset();

std::vector<std::string> GetReports();
bool HasReportContaining(const std::string& sText);

// Blocks of the kit's heap, their bytes and the kit objects alive now.
int64_t GetLiveBlocks();
int64_t GetLiveBytes();
int64_t GetLiveObjects();
// How often System::Init started the kit since the last Reset.
int GetInitCount();

// Limits of the movie scripts started from now on.
void SetScriptLimits(size_t uMemoryBytes, int64_t iInstructions);
// Seconds each call into a movie script that begins from now on may run (any movie's).
void SetScriptTimeLimit(double fSeconds);
// The next device layers fail to initialise.
void SetHALInitFails(bool bFails);
} // namespace GFxTestAccess

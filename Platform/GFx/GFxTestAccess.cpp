/*
 * Gives tests a plain set of functions over state that lives elsewhere: the report list, the heap
 * counters of GFxSystem.cpp, the script limits and the switch that makes device layers fail.
 * Nothing is stored here; each function passes straight through, so the figures are those of the
 * moment of the call.
 */
#include "Platform/GFx/GFxTestAccess.h"

#include "Platform/GFx/GFxReport.h"
#include "Platform/GFx/GFxScript.h"

#include <atomic>

namespace Scaleform
{
// Declared by hand because GFxSystem.h does not offer them; the signatures must match the
// definitions in GFxSystem.cpp.
int64_t GFxLiveBlocks();
int64_t GFxLiveBytes();
int64_t GFxLiveObjects();
int GFxInitCount();
void GFxResetInitCount();
namespace GFx
{
extern std::atomic<bool> g_bFailHALInit;
}
} // namespace Scaleform

void GFxTestAccess::Reset()
{
    Scaleform::GFxClearReports();
    Scaleform::GFx::ScriptVM::ResetLimits();
    Scaleform::GFx::g_bFailHALInit.store(false);
    // Only the start count is cleared. The live figures follow real blocks and objects, so a test
    // compares them with a reading taken earlier.
    Scaleform::GFxResetInitCount();
}

std::vector<std::string> GFxTestAccess::GetReports() { return Scaleform::GFxGetReports(); }

bool GFxTestAccess::HasReportContaining(const std::string& sText)
{
    for (const std::string& sReport : Scaleform::GFxGetReports())
        if (sReport.find(sText) != std::string::npos)
            return true;
    return false;
}

int64_t GFxTestAccess::GetLiveBlocks() { return Scaleform::GFxLiveBlocks(); }
int64_t GFxTestAccess::GetLiveBytes() { return Scaleform::GFxLiveBytes(); }
int64_t GFxTestAccess::GetLiveObjects() { return Scaleform::GFxLiveObjects(); }
int GFxTestAccess::GetInitCount() { return Scaleform::GFxInitCount(); }

void GFxTestAccess::SetScriptLimits(size_t uMemoryBytes, int64_t iInstructions)
{
    Scaleform::GFx::ScriptVM::SetLimits(uMemoryBytes, iInstructions);
}

void GFxTestAccess::SetHALInitFails(bool bFails) { Scaleform::GFx::g_bFailHALInit.store(bFails); }

void GFxTestAccess::SetScriptTimeLimit(double fSeconds) { Scaleform::GFx::ScriptVM::SetTimeLimit(fSeconds); }

// The error output's record of reports and its fatal-error hook, for test access only.
#pragma once

#include "Platform/Vision/VisError.h"

#include <functional>
#include <string>
#include <vector>

class VisErrorRecord
{
public:
    struct SEntry
    {
        VisReportKind_e m_eKind;
        std::string m_sText;
    };

    static std::vector<SEntry> GetKept();
    static void ClearKept();
    static void SetFatalHook(std::function<void(const std::string&)> hook);
    // Outputs back to their start state, hook removed, record cleared (the handler stays).
    static void ResetOutputs();
};

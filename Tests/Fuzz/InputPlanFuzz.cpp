// The headless run's input plan: the input as the plan's text. Every step taken is one a line
// may give (a time from 0 within the limit, no earlier than the step before; a key or button
// the layer has; a move or wheel turn within its bound), there are no more steps than the limit and no more
// problems than lines, and playing the whole plan plays every step and leaves the cursor at a
// finite place.
#include "Platform/Vision/Input/InputControls.h"
#include "Platform/Vision/Input/InputPlan.h"
#include "Platform/Vision/Input/InputTestAccess.h"
#include "Platform/Vision/Input/Mouse.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    const std::string sText(reinterpret_cast<const char*>(pData), uSize);
    std::vector<std::string> vProblems;
    VInputPlan plan = VInputPlan::Parse(sText, vProblems);
    const std::vector<VInputPlanStep>& vSteps = plan.GetSteps();
    if (vSteps.size() > VInputPlan::MAX_STEPS)
        std::abort();
    size_t uLines = 1;
    for (char c : sText)
        uLines += c == '\n' ? 1 : 0;
    if (vProblems.size() > uLines + 1)
        std::abort();
    double fLast = 0.0;
    for (const VInputPlanStep& step : vSteps)
    {
        if (!std::isfinite(step.m_fSeconds) || step.m_fSeconds < fLast || step.m_fSeconds > VInputPlan::MAX_SECONDS)
            std::abort();
        fLast = step.m_fSeconds;
        switch (step.m_eKind)
        {
        case VInputPlanStep::KEY:
            if (step.m_iControl < CT_KB_FIRST || step.m_iControl > CT_KB_LAST)
                std::abort();
            break;
        case VInputPlanStep::MOUSE_BUTTON:
            if (step.m_iControl < CT_MOUSE_LEFT_BUTTON || step.m_iControl > CT_MOUSE_MIDDLE_BUTTON)
                std::abort();
            break;
        case VInputPlanStep::MOUSE_MOVE:
            if (std::abs(step.m_iDX) > VInputPlan::MAX_MOVE || std::abs(step.m_iDY) > VInputPlan::MAX_MOVE)
                std::abort();
            break;
        case VInputPlanStep::MOUSE_WHEEL:
            if (std::abs(step.m_iWheel) > VInputPlan::MAX_WHEEL)
                std::abort();
            break;
        }
    }
    plan.Play(VInputPlan::MAX_SECONDS, 800, 600);
    if (plan.GetPlayedCount() != vSteps.size())
        std::abort();
    if (!std::isfinite(Vision::Mouse.GetX()) || !std::isfinite(Vision::Mouse.GetY()))
        std::abort();
    VInputTestAccess::Reset();
    return 0;
}

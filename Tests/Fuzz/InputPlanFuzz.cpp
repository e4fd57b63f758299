// The headless run's input plan: the input is the plan file (SKARROW_INPUT_PLAN), written to a
// folder in memory and read by VInputPlan::Load as the run reads it. A file above the size limit
// is refused and leaves the plan held before as it was; a file taken gives the steps of its whole
// text. Every step taken is one a line may give (a decimal time from 0 within the limit, no
// earlier than the step before; a key or button the layer has; a move or wheel turn within its
// bound), there are no more steps than the limit and no more problems than lines, and playing the
// whole plan plays every step and leaves the cursor at a finite place.
#include "Platform/Vision/Input/InputControls.h"
#include "Platform/Vision/Input/InputPlan.h"
#include "Platform/Vision/Input/InputTestAccess.h"
#include "Platform/Vision/Input/Mouse.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr size_t INPUT_PLAN_FUZZ_MAX_INPUT = VInputPlan::MAX_FILE_SIZE + SkarrowFuzz::ABOVE_LIMIT;

std::string g_sPlanFile;

// The plan a refused file must leave as it was.
const char* const HELD_PLAN = "0.5 key A down\n1 mouse 3 -4\n";

void WritePlanFile(const uint8_t* pData, size_t uSize)
{
    FILE* pFile = std::fopen(g_sPlanFile.c_str(), "wb");
    if (!pFile)
        SkarrowFuzz::Fail("the plan file cannot be written");
    if (uSize > 0 && std::fwrite(pData, 1, uSize, pFile) != uSize)
        SkarrowFuzz::Fail("the plan file cannot be written whole");
    std::fclose(pFile);
}

bool SameSteps(const std::vector<VInputPlanStep>& vA, const std::vector<VInputPlanStep>& vB)
{
    if (vA.size() != vB.size())
        return false;
    for (size_t i = 0; i < vA.size(); ++i)
        if (vA[i].m_fSeconds != vB[i].m_fSeconds || vA[i].m_eKind != vB[i].m_eKind ||
            vA[i].m_iControl != vB[i].m_iControl || vA[i].m_bDown != vB[i].m_bDown || vA[i].m_iDX != vB[i].m_iDX ||
            vA[i].m_iDY != vB[i].m_iDY || vA[i].m_iWheel != vB[i].m_iWheel)
            return false;
    return true;
}

// The lines that gave the steps, in order: those neither blank, a remark nor reported, up to a
// line reported as past the step limit or as a repeat without its end. Each but a wait gave its
// time in decimal digits (with a sign, a point and an exponent at most), never in hexadecimal or
// as a name.
void CheckStepLines(const std::string& sText, const std::vector<std::string>& vProblems, size_t uSteps)
{
    std::set<int> reported;
    int iLastLine = -1;
    for (const std::string& sProblem : vProblems)
    {
        int iLine = 0;
        if (std::sscanf(sProblem.c_str(), "line %d:", &iLine) != 1)
            continue;
        reported.insert(iLine);
        // Past the step limit, or from a repeat that never ends on, no line gives a step.
        if ((sProblem.find("steps; the rest is left out") != std::string::npos ||
             sProblem.find("a repeat without its end") != std::string::npos) &&
            (iLastLine < 0 || iLine < iLastLine))
            iLastLine = iLine;
    }
    std::istringstream lines(sText);
    std::string sLine;
    size_t uStepLines = 0;
    for (int iLine = 1; std::getline(lines, sLine) && iLine != iLastLine; ++iLine)
    {
        std::istringstream words(sLine);
        std::string sTime;
        if (!(words >> sTime) || sTime[0] == '#' || reported.count(iLine) > 0)
            continue;
        ++uStepLines;
        if (sTime != "wait")
            SKARROW_FUZZ_CHECK(sTime.find_first_not_of("0123456789+-.eE") == std::string::npos);
    }
    SKARROW_FUZZ_CHECK(uStepLines == uSteps);
}

void CheckSteps(const std::vector<VInputPlanStep>& vSteps)
{
    SKARROW_FUZZ_CHECK(vSteps.size() <= VInputPlan::MAX_STEPS);
    double fLast = 0.0;
    for (const VInputPlanStep& step : vSteps)
    {
        SKARROW_FUZZ_CHECK(std::isfinite(step.m_fSeconds) && step.m_fSeconds >= 0.0 &&
                           step.m_fSeconds <= VInputPlan::MAX_SECONDS);
        // Times grow within a stretch; a wait, a repeat and an end start a new one.
        if (step.m_eKind != VInputPlanStep::REPEAT_END)
            SKARROW_FUZZ_CHECK(step.m_fSeconds >= fLast);
        const bool bStretchEnds = step.m_eKind == VInputPlanStep::WAIT || step.m_eKind == VInputPlanStep::REPEAT ||
                                  step.m_eKind == VInputPlanStep::REPEAT_END;
        fLast = bStretchEnds ? 0.0 : step.m_fSeconds;
        switch (step.m_eKind)
        {
        case VInputPlanStep::WAIT:
            SKARROW_FUZZ_CHECK(!step.m_sWaitFor.empty() && step.m_sWaitFor.size() <= VInputPlan::MAX_WAIT_TEXT);
            SKARROW_FUZZ_CHECK(step.m_fLimit >= 0.0 && step.m_fLimit <= VInputPlan::MAX_SECONDS);
            break;
        case VInputPlanStep::REPEAT:
            SKARROW_FUZZ_CHECK(step.m_iRounds >= 1 && step.m_iRounds <= VInputPlan::MAX_ROUNDS);
            SKARROW_FUZZ_CHECK(step.m_uPair < vSteps.size() && vSteps[step.m_uPair].m_eKind == VInputPlanStep::REPEAT_END);
            break;
        case VInputPlanStep::REPEAT_END:
            SKARROW_FUZZ_CHECK(step.m_fSeconds > 0.0 && vSteps[step.m_uPair].m_eKind == VInputPlanStep::REPEAT);
            break;
        case VInputPlanStep::KEY:
            SKARROW_FUZZ_CHECK(step.m_iControl >= CT_KB_FIRST && step.m_iControl <= CT_KB_LAST);
            break;
        case VInputPlanStep::MOUSE_BUTTON:
            SKARROW_FUZZ_CHECK(step.m_iControl >= CT_MOUSE_LEFT_BUTTON && step.m_iControl <= CT_MOUSE_MIDDLE_BUTTON);
            break;
        case VInputPlanStep::MOUSE_MOVE:
            SKARROW_FUZZ_CHECK(std::abs(step.m_iDX) <= VInputPlan::MAX_MOVE && std::abs(step.m_iDY) <= VInputPlan::MAX_MOVE);
            break;
        case VInputPlanStep::MOUSE_WHEEL:
            SKARROW_FUZZ_CHECK(std::abs(step.m_iWheel) <= VInputPlan::MAX_WHEEL);
            break;
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    g_sPlanFile = SkarrowFuzz::MakeTemporaryFolder("input-plan-fuzz", true) + "/plan.txt";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > INPUT_PLAN_FUZZ_MAX_INPUT)
        return -1;
    WritePlanFile(pData, uSize);
    std::vector<std::string> vHeldProblems;
    const VInputPlan held = VInputPlan::Parse(HELD_PLAN, vHeldProblems);
    VInputPlan plan = held;
    std::vector<std::string> vProblems;
    const bool bLoaded = VInputPlan::Load(g_sPlanFile, plan, vProblems);
    if (uSize > VInputPlan::MAX_FILE_SIZE)
    {
        SKARROW_FUZZ_CHECK(!bLoaded && vProblems.size() == 1);
        SKARROW_FUZZ_CHECK(SameSteps(plan.GetSteps(), held.GetSteps()));
        return 0;
    }
    SKARROW_FUZZ_CHECK(bLoaded);
    // The whole file is read: the plan is its text's.
    const std::string sText(reinterpret_cast<const char*>(pData), uSize);
    std::vector<std::string> vTextProblems;
    SKARROW_FUZZ_CHECK(SameSteps(plan.GetSteps(), VInputPlan::Parse(sText, vTextProblems).GetSteps()));
    SKARROW_FUZZ_CHECK(vProblems == vTextProblems);

    CheckSteps(plan.GetSteps());
    CheckStepLines(sText, vProblems, plan.GetSteps().size());
    size_t uLines = 1;
    for (char c : sText)
        uLines += c == '\n' ? 1 : 0;
    SKARROW_FUZZ_CHECK(vProblems.size() <= uLines + 1);
    // Nothing is logged: late frames play the plan up to its first wait that waits on (a wait
    // that gives up, gives up; a repeat plays its rounds). Each frame plays a step at least (a key
    // or button changes once a frame).
    size_t uUnbounded = plan.GetSteps().size();
    for (size_t u = 0; u < plan.GetSteps().size() && uUnbounded == plan.GetSteps().size(); ++u)
        if (plan.GetSteps()[u].m_eKind == VInputPlanStep::WAIT && plan.GetSteps()[u].m_fLimit == 0.0)
            uUnbounded = u;
    const size_t uMostFrames = (plan.GetSteps().size() + 1) * (VInputPlan::MAX_ROUNDS + 1);
    for (size_t uFrame = 0; uFrame < uMostFrames && plan.GetPlayedCount() != uUnbounded; ++uFrame)
        plan.Play(1e15, 800, 600);
    SKARROW_FUZZ_CHECK(plan.GetPlayedCount() == uUnbounded);
    SKARROW_FUZZ_CHECK(std::isfinite(Vision::Mouse.GetX()) && std::isfinite(Vision::Mouse.GetY()));
    VInputTestAccess::Reset();
    return 0;
}

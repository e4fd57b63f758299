/*
 * Spends an action's time window step by step and tallies the steps run, by kind, in a static
 * table that all actions share. The constructor looks up the kind's index once, ExecuteTimed
 * charges the frame time to the window, and RunCounted adds to the tally before it calls Execute.
 * The cached indexes rely on the table never shrinking or changing order. Nothing here locks the
 * tally.
 */
#include "Game/Controllers/AI/Orders_PP/Action.h"

#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"

#include <algorithm>
#include <vector>

CAction::CAction(ICockpit* pCockpit, const char* szKind, float fPeriod)
    : m_pCockpit(pCockpit), m_szKind(szKind), m_iKind(CAIActionCounter::GetKindIndex(szKind)), m_fTimer(fPeriod),
      m_fPeriod(fPeriod)
{
}

int32_t CAction::ExecuteTimed(float fDeltaTime)
{
    // With a period of 0.2 and steps of 0.0625 the timer reads 0.1375, 0.075 and 0.0125, so three
    // steps run; the fourth reaches -0.05 and times out. The overshoot is dropped, not taken off
    // the next window.
    m_fTimer -= fDeltaTime;
    if (m_fTimer > 0.0f)
        return RunCounted(fDeltaTime);
    m_fTimer = m_fPeriod;
    CAIActionCounter::CountTimeout();
    return RESULT_TIMED_OUT;
}

int32_t CAction::RunCounted(float fDeltaTime)
{
    CAIActionCounter::CountRun(m_iKind);
    return Execute(fDeltaTime);
}

CBasePlane& CAction::GetPlane() const
{
    return *m_pCockpit->GetPlane();
}

// --- Run count ----------------------------------------------------------------------------

void CAIActionCounter::Reset()
{
    // Zeroed in place, as living actions hold indexes into this table.
    for (SKind& kind : s_Kinds)
        kind.m_iRuns = 0;
    s_iTimeouts = 0;
}

int32_t CAIActionCounter::GetKindIndex(const char* szKind)
{
    // A null name shares the place of the empty name.
    const std::string sKind = szKind ? szKind : "";
    for (size_t i = 0; i < s_Kinds.size(); ++i)
        if (s_Kinds[i].m_sName == sKind)
            return static_cast<int32_t>(i);
    s_Kinds.push_back(SKind{sKind, 0});
    return static_cast<int32_t>(s_Kinds.size() - 1);
}

void CAIActionCounter::CountRun(int32_t iKind)
{
    // Unchecked: the index must come from GetKindIndex.
    ++s_Kinds[static_cast<size_t>(iKind)].m_iRuns;
}

void CAIActionCounter::CountTimeout()
{
    ++s_iTimeouts;
}

int64_t CAIActionCounter::GetRuns()
{
    int64_t iRuns = 0;
    for (const SKind& kind : s_Kinds)
        iRuns += kind.m_iRuns;
    return iRuns;
}

int64_t CAIActionCounter::GetTimeouts()
{
    return s_iTimeouts;
}

int64_t CAIActionCounter::GetRuns(const std::string& sKind)
{
    for (const SKind& kind : s_Kinds)
        if (kind.m_sName == sKind)
            return kind.m_iRuns;
    return 0;
}

std::string CAIActionCounter::Describe()
{
    // The kinds that ran, most runs first and ties by name.
    std::vector<std::pair<std::string, int64_t>> vKinds;
    for (const SKind& kind : s_Kinds)
        if (kind.m_iRuns > 0)
            vKinds.emplace_back(kind.m_sName, kind.m_iRuns);
    // Sorts a copy, so the places stay put. The name decides ties because std::sort does not keep
    // equal elements in order.
    std::sort(vKinds.begin(), vKinds.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    std::string sLine = "AI actions: " + std::to_string(GetRuns()) + " run, " + std::to_string(s_iTimeouts) +
                        " timed out, " + std::to_string(vKinds.size()) + " kinds";
    for (size_t i = 0; i < vKinds.size(); ++i)
        sLine += (i == 0 ? "; " : ", ") + vKinds[i].first + " x " + std::to_string(vKinds[i].second);
    return sLine;
}

// --- Trivial actions ----------------------------------------------------------------------

int32_t CAllAction_DoNothing::Execute(float fDeltaTime)
{
    // A call that times out never gets here, so its frame time is not taken off the wait.
    m_fTimeLeft -= fDeltaTime;
    return m_fTimeLeft > 0.0f ? RESULT_RUNNING : RESULT_FINISHED;
}

int32_t CAllAction_DisableStream::Execute(float /*fDeltaTime*/)
{
    return RESULT_RUNNING;
}

int32_t CButtonAction_SetButtonState::Execute(float /*fDeltaTime*/)
{
    GetCockpit()->SetButton(m_iButton, m_iState != 0);
    return RESULT_FINISHED;
}

int32_t CThrottleAction_SetThrottle::Execute(float /*fDeltaTime*/)
{
    ICockpit* pCockpit = GetCockpit();
    pCockpit->SetThrottle(m_fValue);
    // An exact comparison: while the cockpit reports any other value, the next step writes the
    // throttle again.
    return pCockpit->GetThrottle() != m_fValue ? RESULT_RUNNING : RESULT_FINISHED;
}

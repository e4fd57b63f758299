#include "Game/Controllers/AI/Orders_PP/Action.h"

#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"

#include <algorithm>
#include <vector>

CAction::CAction(ICockpit* pCockpit, const char* szKind, float fPeriod)
    : m_pCockpit(pCockpit), m_szKind(szKind), m_fTimer(fPeriod), m_fPeriod(fPeriod)
{
}

int32_t CAction::ExecuteTimed(float fDeltaTime)
{
    m_fTimer -= fDeltaTime;
    if (m_fTimer > 0.0f)
        return RunCounted(fDeltaTime);
    m_fTimer = m_fPeriod;
    CAIActionCounter::CountTimeout();
    return RESULT_TIMED_OUT;
}

int32_t CAction::RunCounted(float fDeltaTime)
{
    CAIActionCounter::CountRun(m_szKind);
    return Execute(fDeltaTime);
}

CBasePlane& CAction::GetPlane() const
{
    return *m_pCockpit->GetPlane();
}

// --- Run count ----------------------------------------------------------------------------

int64_t CAIActionCounter::s_iTimeouts = 0;

std::map<std::string, int64_t>& CAIActionCounter::Runs()
{
    static std::map<std::string, int64_t> s_Runs;
    return s_Runs;
}

void CAIActionCounter::Reset()
{
    Runs().clear();
    s_iTimeouts = 0;
}

void CAIActionCounter::CountRun(const char* szKind)
{
    ++Runs()[szKind];
}

void CAIActionCounter::CountTimeout()
{
    ++s_iTimeouts;
}

int64_t CAIActionCounter::GetRuns()
{
    int64_t iRuns = 0;
    for (const auto& kind : Runs())
        iRuns += kind.second;
    return iRuns;
}

int64_t CAIActionCounter::GetTimeouts()
{
    return s_iTimeouts;
}

int64_t CAIActionCounter::GetRuns(const std::string& sKind)
{
    const auto it = Runs().find(sKind);
    return it == Runs().end() ? 0 : it->second;
}

std::string CAIActionCounter::Describe()
{
    std::vector<std::pair<std::string, int64_t>> vKinds(Runs().begin(), Runs().end());
    std::stable_sort(vKinds.begin(), vKinds.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string sLine = "AI actions: " + std::to_string(GetRuns()) + " run, " + std::to_string(s_iTimeouts) +
                        " timed out, " + std::to_string(vKinds.size()) + " kinds";
    for (size_t i = 0; i < vKinds.size(); ++i)
        sLine += (i == 0 ? "; " : ", ") + vKinds[i].first + " x " + std::to_string(vKinds[i].second);
    return sLine;
}

// --- Trivial actions ----------------------------------------------------------------------

int32_t CAllAction_DoNothing::Execute(float fDeltaTime)
{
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
    return pCockpit->GetThrottle() != m_fValue ? RESULT_RUNNING : RESULT_FINISHED;
}

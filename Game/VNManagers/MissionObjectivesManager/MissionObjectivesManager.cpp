/*
 * Tracks the state of a mission's primary and secondary objectives. The names come from the global
 * session data, and the constructor makes an open entry for each name that is set. Scripts or
 * mission code then create, accomplish, fail or remove entries by name through
 * SetMissionObjectiveState, and the closing methods settle whatever is still open at the end.
 * State queries go by the session's slot number: the slot gives a name, and the name finds the
 * entry, so they depend on the session names still being in place. Changes of state are logged
 * through SetState.
 */
#include "Game/VNManagers/MissionObjectivesManager/MissionObjectivesManager.h"

#include "Game/GlobalData/GlobalData.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <cstdio>

namespace
{
const char* const kSetStateMethod = "CMissionObjectivesManager::SetMissionObjectiveState";

// The session's names of one kind; null without game data.
const OrvexString* ObjectiveNames(bool bSecondary)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData)
        return nullptr;
    return bSecondary ? pGlobalData->m_session.m_secondaryObjectives : pGlobalData->m_session.m_primaryObjectives;
}

int32_t FindObjective(const std::vector<SMissionObjective>& list, const char* szName)
{
    // A linear search that returns the first match. Creation refuses a name already present, so a
    // list holds a name once.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].m_sName == szName)
            return static_cast<int32_t>(i);
    return -1;
}

// The state of the entry named like the session's name i, or -1 when none is; 3 (with bEmpty)
// when that name is empty.
int32_t NamedState(const std::vector<SMissionObjective>& list, bool bSecondary, int32_t i, bool& bEmpty)
{
    // Set before the early return, so that absent game data and a slot out of range look like an
    // empty slot to the callers. With bEmpty false, -1 means that the slot has a name but the list
    // has no entry for it.
    bEmpty = true;
    const OrvexString* pNames = ObjectiveNames(bSecondary);
    if (!pNames || i < 0 || i >= CMissionObjectivesManager::OBJECTIVES)
        return -1;
    bEmpty = pNames[i].IsEmpty();
    const int32_t iFound = bEmpty ? -1 : FindObjective(list, pNames[i].GetBuffer());
    return iFound < 0 ? -1 : list[static_cast<size_t>(iFound)].m_eState;
}

void CountStates(const std::vector<SMissionObjective>& list, int aiCounts[3])
{
    // The state is the index into the counts, so a value outside 0 .. 2 is skipped rather than
    // written past the array. The counts are added to, so the caller passes them zeroed.
    for (const SMissionObjective& objective : list)
        if (objective.m_eState >= 0 && objective.m_eState < 3)
            ++aiCounts[objective.m_eState];
}
} // namespace

CMissionObjectivesManager::CMissionObjectivesManager(const char* szMission) : m_sMission(szMission ? szMission : "")
{
    m_Primary.reserve(5);
    m_Secondary.reserve(5);
    // Primary objectives are made first, then secondary ones, each in slot order. A name repeated
    // within one kind makes a single entry and a report; the same name may stand once in each
    // kind.
    for (bool bSecondary : {false, true})
        if (const OrvexString* pNames = ObjectiveNames(bSecondary))
            for (int32_t i = 0; i < OBJECTIVES; ++i)
                if (!pNames[i].IsEmpty())
                    SetMissionObjectiveState(pNames[i].GetBuffer(), bSecondary, ACTION_CREATE);
}

void CMissionObjectivesManager::LogChange(const char* szName, const char* szChange) const
{
    OrvexRunLog("mission %s: objective %s %s", m_sMission.c_str(), szName, szChange);
}

void CMissionObjectivesManager::SetState(std::vector<SMissionObjective>& list, size_t uIndex, int32_t iState)
{
    SMissionObjective& objective = list[uIndex];
    // Setting the state an entry already has leaves no log line, so repeated script calls do not
    // fill the log.
    if (objective.m_eState == iState)
        return;
    objective.m_eState = iState;
    LogChange(objective.m_sName.GetBuffer(), iState == OBJECTIVE_ACCOMPLISHED ? "accomplished"
                                             : iState == OBJECTIVE_FAILED    ? "failed"
                                                                             : "open");
}

// The name is searched only in the list of the given kind. Accomplishing or failing an unknown
// name is reported and makes no entry; removing an unknown name, or an action not handled here,
// passes silently.
void CMissionObjectivesManager::SetMissionObjectiveState(const char* szName, bool bSecondary, int32_t iAction)
{
    const char* szKey = szName ? szName : "";
    std::vector<SMissionObjective>& list = bSecondary ? m_Secondary : m_Primary;
    const int32_t iFound = FindObjective(list, szKey);
    if (iFound >= 0)
    {
        const size_t uFound = static_cast<size_t>(iFound);
        switch (iAction)
        {
        case ACTION_CREATE:
            ORVEX_REPORT(kSetStateMethod, "there is already such an objective in place: %s", szKey);
            break;
        case ACTION_ACCOMPLISH:
            SetState(list, uFound, OBJECTIVE_ACCOMPLISHED);
            break;
        case ACTION_FAIL:
            SetState(list, uFound, OBJECTIVE_FAILED);
            break;
        case ACTION_REMOVE:
            // Logged before the entry is overwritten, since szKey may point into that entry's own
            // name.
            LogChange(szKey, "removed");
            // The last entry takes the removed one's place, which avoids shifting but changes the
            // order: removing A from A, B, C leaves C, B. Nothing may therefore rely on list
            // positions across a removal; the slot queries search by name instead.
            list[uFound] = list.back();
            list.pop_back();
            break;
        default:
            break;
        }
    }
    else if (iAction == ACTION_CREATE)
    {
        list.push_back(SMissionObjective{OrvexString(szKey), OBJECTIVE_IN_PROGRESS});
        LogChange(szKey, "new");
    }
    else if (iAction == ACTION_ACCOMPLISH || iAction == ACTION_FAIL)
        ORVEX_REPORT(kSetStateMethod, "there is no such an objective in place: %s", szKey);
    // Only a report: the extra entry stays in the list, and the report comes again with each call
    // while the list is too long.
    if (list.size() > static_cast<size_t>(OBJECTIVES))
        ORVEX_REPORT(kSetStateMethod, "maximum objective count exceeded");
}

void CMissionObjectivesManager::SetPrimaryObjectivesAccomplished()
{
    // The list is rebuilt from the session's names, so primary entries under other names are
    // dropped and earlier failures are forgotten. Without game data the list stays empty.
    m_Primary.clear();
    const OrvexString* pNames = ObjectiveNames(false);
    if (!pNames)
        return;
    for (int32_t i = 0; i < OBJECTIVES; ++i)
    {
        if (pNames[i].IsEmpty())
            continue;
        // The entry is created open and then accomplished, so the log shows both "new" and
        // "accomplished" for it. A name repeated in a later slot is reported by the creation, and
        // its state is already right.
        SetMissionObjectiveState(pNames[i].GetBuffer(), false, ACTION_CREATE);
        const int32_t iFound = FindObjective(m_Primary, pNames[i].GetBuffer());
        if (iFound < 0)
            ORVEX_REPORT(kSetStateMethod, "there is no such an objective in place: %s", pNames[i].GetBuffer());
        else
            SetState(m_Primary, static_cast<size_t>(iFound), OBJECTIVE_ACCOMPLISHED);
    }
}

void CMissionObjectivesManager::FailOpenSecondaryObjectives()
{
    // Only open entries change; a secondary objective already accomplished keeps its state.
    for (size_t i = 0; i < m_Secondary.size(); ++i)
        if (m_Secondary[i].m_eState == OBJECTIVE_IN_PROGRESS)
            SetState(m_Secondary, i, OBJECTIVE_FAILED);
}

void CMissionObjectivesManager::FailOpenObjectives()
{
    for (size_t i = 0; i < m_Primary.size(); ++i)
        if (m_Primary[i].m_eState == OBJECTIVE_IN_PROGRESS)
            SetState(m_Primary, i, OBJECTIVE_FAILED);
    FailOpenSecondaryObjectives();
}

// Primary and secondary objectives are treated in opposite ways: an open primary one counts as
// accomplished, an open secondary one as failed. A primary objective that had already failed stays
// failed.
void CMissionObjectivesManager::CompleteOpenObjectives()
{
    for (size_t i = 0; i < m_Primary.size(); ++i)
        if (m_Primary[i].m_eState == OBJECTIVE_IN_PROGRESS)
            SetState(m_Primary, i, OBJECTIVE_ACCOMPLISHED);
    FailOpenSecondaryObjectives();
    // Needed for slots that have a name but no entry, for example after a removal:
    // GetPrimaryObjectiveState answers "accomplished" for them from now on.
    m_bPrimaryAccomplished = true;
}

int32_t CMissionObjectivesManager::GetPrimaryObjectiveState(int32_t iObjective) const
{
    bool bEmpty = true;
    const int32_t iState = NamedState(m_Primary, false, iObjective, bEmpty);
    // An existing entry's own state goes before the flag below, so a failed objective still reads
    // as failed after completion.
    if (iState >= 0)
        return iState;
    if (bEmpty)
        return OBJECTIVE_NONE;
    return m_bPrimaryAccomplished ? OBJECTIVE_ACCOMPLISHED : OBJECTIVE_IN_PROGRESS;
}

int32_t CMissionObjectivesManager::GetSecondaryObjectiveState(int32_t iObjective) const
{
    bool bEmpty = true;
    const int32_t iState = NamedState(m_Secondary, true, iObjective, bEmpty);
    if (iState >= 0)
        return iState;
    // There is no completion flag for this kind: a named slot without an entry reads as open even
    // after the mission is completed.
    return bEmpty ? OBJECTIVE_NONE : OBJECTIVE_IN_PROGRESS;
}

bool CMissionObjectivesManager::HasObjective(const char* szName, bool bSecondary) const
{
    return FindObjective(bSecondary ? m_Secondary : m_Primary, szName ? szName : "") >= 0;
}

bool CMissionObjectivesManager::AreAllSecondaryObjectivesAccomplished() const
{
    // Without this test the loop would answer true for a mission that has no secondary objectives.
    if (m_Secondary.empty())
        return false;
    for (const SMissionObjective& objective : m_Secondary)
        if (objective.m_eState != OBJECTIVE_ACCOMPLISHED)
            return false;
    return true;
}

const char* CMissionObjectivesManager::GetObjectiveStateName(int32_t iState)
{
    switch (iState)
    {
    case OBJECTIVE_IN_PROGRESS:
        return "NOT ACOMPLISHED";
    case OBJECTIVE_ACCOMPLISHED:
        return "ACOMPLISHED";
    case OBJECTIVE_FAILED:
        return "FAILED";
    // Reached by any other value, including the OBJECTIVE_NONE that the state queries give for an
    // empty slot.
    default:
        return "YOU SHOULD NOT SEE THIS";
    }
}

// Empties the session's names only, not the lists of a manager. Afterwards its slot queries answer
// OBJECTIVE_NONE, while HasObjective and the summary still see the entries.
void CMissionObjectivesManager::ClearMissionObjectiveNames()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData)
        return;
    for (int i = 0; i < OBJECTIVES; ++i)
    {
        pGlobalData->m_session.m_primaryObjectives[i] = OrvexString();
        pGlobalData->m_session.m_secondaryObjectives[i] = OrvexString();
    }
}

std::string CMissionObjectivesManager::DescribeSummary() const
{
    int aiPrimary[3] = {};
    int aiSecondary[3] = {};
    // Counts the entries in the lists, not the session's slots, so a removed objective is missing
    // from the totals.
    CountStates(m_Primary, aiPrimary);
    CountStates(m_Secondary, aiSecondary);
    char szLine[512];
    // A very long mission name cuts the line off at 511 characters instead of overrunning the
    // buffer. The return value is a string copied from that local buffer.
    std::snprintf(szLine, sizeof(szLine),
                  "objectives of %s: primary %d accomplished, %d open, %d failed; secondary %d accomplished, %d open, "
                  "%d failed",
                  m_sMission.c_str(), aiPrimary[OBJECTIVE_ACCOMPLISHED], aiPrimary[OBJECTIVE_IN_PROGRESS],
                  aiPrimary[OBJECTIVE_FAILED], aiSecondary[OBJECTIVE_ACCOMPLISHED], aiSecondary[OBJECTIVE_IN_PROGRESS],
                  aiSecondary[OBJECTIVE_FAILED]);
    return szLine;
}

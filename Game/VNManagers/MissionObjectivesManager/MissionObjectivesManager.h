// A mission's primary and secondary objectives by name: open, accomplished or failed. The main
// menu puts the names of the mission being started into the session (at most two of each kind);
// the manager opens them when it is made, the script changes them through the game listener's
// objective operations, the mission's states close the open ones when it ends, and the profile
// reads the final states of the session's names into the mission's record. Each change of state
// is a run-log line. Made with the mission's managers and deleted with them; main thread only.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstdint>
#include <string>
#include <vector>

struct SMissionObjective
{
    OrvexString m_sName; // as the script names it
    int32_t m_eState;    // EMissionObjectiveState
};

class CMissionObjectivesManager
{
public:
    // The session's names of each kind; a list may hold more (reported).
    static constexpr int32_t OBJECTIVES = 2;
    enum EMissionObjectiveState : int32_t
    {
        OBJECTIVE_IN_PROGRESS = 0,
        OBJECTIVE_ACCOMPLISHED = 1,
        OBJECTIVE_FAILED = 2,
        // Answered for an objective the mission does not have.
        OBJECTIVE_NONE = 3,
    };
    // What SetMissionObjectiveState does with a name.
    enum EObjectiveAction : int32_t
    {
        ACTION_CREATE = 0,
        ACTION_ACCOMPLISH = 1,
        ACTION_FAIL = 2,
        ACTION_REMOVE = 3,
    };

    // Opens every non-empty primary, then secondary, name of the session. szMission names the
    // mission in the run-log lines.
    explicit CMissionObjectivesManager(const char* szMission = nullptr);

    // On the secondary list when bSecondary, else the primary. An existing name: create is
    // reported and changes nothing, accomplish and fail set the state, remove takes it out (the
    // last entry takes its place). A new name: create appends it open, accomplish and fail are
    // reported, remove does nothing. More than two entries afterwards is reported; all are kept.
    void SetMissionObjectiveState(const char* szName, bool bSecondary, int32_t iAction);
    // The primary list becomes the session's primary names, all accomplished.
    void SetPrimaryObjectivesAccomplished();
    // Open secondary objectives fail.
    void FailOpenSecondaryObjectives();
    // Open objectives of both lists fail.
    void FailOpenObjectives();
    // Open primary objectives are accomplished, open secondary ones fail, and the mission
    // counts as accomplished.
    void CompleteOpenObjectives();
    // Both lists (or one) emptied, for the script's deletion.
    void DeletePrimaryObjectives() { m_Primary.clear(); }
    void DeleteSecondaryObjectives() { m_Secondary.clear(); }

    // The state of the entry named like the session's name i (0 or 1); when none is: 3 for an
    // empty name, else (primary) accomplished once the mission is, otherwise open.
    int32_t GetPrimaryObjectiveState(int32_t iObjective) const;
    int32_t GetSecondaryObjectiveState(int32_t iObjective) const;
    // Every secondary objective is accomplished; false when there is none.
    bool AreAllSecondaryObjectivesAccomplished() const;
    // "NOT ACOMPLISHED", "ACOMPLISHED", "FAILED", else "YOU SHOULD NOT SEE THIS".
    static const char* GetObjectiveStateName(int32_t iState);
    // Empties the session's objective names (the front end sets them again when it starts the
    // next mission).
    static void ClearMissionObjectiveNames();

    // The list holds an objective of that name.
    bool HasObjective(const char* szName, bool bSecondary) const;
    const std::vector<SMissionObjective>& GetPrimaryObjectives() const { return m_Primary; }
    const std::vector<SMissionObjective>& GetSecondaryObjectives() const { return m_Secondary; }
    bool IsPrimaryAccomplished() const { return m_bPrimaryAccomplished; }
    // "objectives of <mission>: primary A accomplished, O open, F failed; secondary ..."
    std::string DescribeSummary() const;

private:
    void SetState(std::vector<SMissionObjective>& list, size_t uIndex, int32_t iState);
    void LogChange(const char* szName, const char* szChange) const;

    std::vector<SMissionObjective> m_Primary;
    std::vector<SMissionObjective> m_Secondary;
    bool m_bPrimaryAccomplished = false;
    std::string m_sMission;
};

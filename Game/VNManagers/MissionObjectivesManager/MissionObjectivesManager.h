// A mission's objectives as the players' statistics read them when a mission is completed: the
// state of the two primary and the two secondary objectives, and whether every secondary one
// is accomplished. For now the states are set from outside; the goals that drive them come
// with the mission's goal manager.
#pragma once

#include <cstdint>

class CMissionObjectivesManager
{
public:
    static constexpr int32_t OBJECTIVES = 2;
    // Objective states; 3 when the mission has no such objective.
    enum EObjectiveState : int32_t
    {
        OBJECTIVE_IN_PROGRESS = 0,
        OBJECTIVE_ACCOMPLISHED = 1,
        OBJECTIVE_FAILED = 2,
        OBJECTIVE_NONE = 3,
    };

    CMissionObjectivesManager();

    // Objective 0 or 1; OBJECTIVE_NONE (reported) for any other.
    int32_t GetPrimaryObjectiveState(int32_t iObjective) const;
    int32_t GetSecondaryObjectiveState(int32_t iObjective) const;
    void SetPrimaryObjectiveState(int32_t iObjective, int32_t iState);
    void SetSecondaryObjectiveState(int32_t iObjective, int32_t iState);
    // Every secondary objective the mission has is accomplished; false when it has none.
    bool AreAllSecondaryObjectivesAccomplished() const;
    // Empties the objective names the session keeps for the running mission (the front end
    // sets them again when it starts the next one).
    void ClearMissionObjectiveNames();

private:
    int32_t m_aiPrimary[OBJECTIVES];
    int32_t m_aiSecondary[OBJECTIVES];
};

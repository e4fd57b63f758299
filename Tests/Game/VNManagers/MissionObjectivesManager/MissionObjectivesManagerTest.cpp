// The mission objectives' states as the statistics read them.
#include "Game/VNManagers/MissionObjectivesManager/MissionObjectivesManager.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

TEST(MissionObjectivesManager, SecondaryObjectivesAreAllAccomplishedOnlyWhenThereAreAny)
{
    CMissionObjectivesManager objectives;
    EXPECT_EQ(CMissionObjectivesManager::OBJECTIVE_NONE, objectives.GetPrimaryObjectiveState(1));
    EXPECT_FALSE(objectives.AreAllSecondaryObjectivesAccomplished());
    objectives.SetSecondaryObjectiveState(0, CMissionObjectivesManager::OBJECTIVE_ACCOMPLISHED);
    EXPECT_TRUE(objectives.AreAllSecondaryObjectivesAccomplished());
    objectives.SetSecondaryObjectiveState(1, CMissionObjectivesManager::OBJECTIVE_FAILED);
    EXPECT_FALSE(objectives.AreAllSecondaryObjectivesAccomplished());
    objectives.SetPrimaryObjectiveState(0, CMissionObjectivesManager::OBJECTIVE_IN_PROGRESS);
    EXPECT_EQ(0, objectives.GetPrimaryObjectiveState(0));

    CReportCapture reports;
    EXPECT_EQ(CMissionObjectivesManager::OBJECTIVE_NONE, objectives.GetSecondaryObjectiveState(2));
    objectives.SetPrimaryObjectiveState(-1, 1);
    EXPECT_EQ(2u, reports.Count());
}

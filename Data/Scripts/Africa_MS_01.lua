-- The first mission over the Western Desert: two Stukas with a Messerschmitt escort come for the
-- supply depot south of Tobruk, and the player's Hurricanes meet them. The mission calls
-- OnMissionStart when it starts, OnMissionEnd when it ends and UnlockArcade when it is won; the
-- goals call the rest as the mission goes.

-- The objectives, by the text keys the mission record gives them.
OBJ_STUKAS = "STR_OBJ_AFRICA_01_STUKAS"
OBJ_DEPOT = "STR_OBJ_AFRICA_01_DEPOT"
OBJ_PATROL = "STR_OBJ_AFRICA_01_PATROL"

-- The flight leader on the radio (a line's voice name is also the key of its subtitle).
SPEAKER_LEADER = "STR_SPEAKER_AFRICA_01_LEADER"
VO_RAID_SIGHTED = "VO_AFRICALEAD_01"
VO_RAID_BEATEN = "VO_AFRICALEAD_02"

-- How near the patrol point the player has to come.
PATROL_RADIUS = 600

-- What the mission watches: the Stukas' last plane, the depot's health, the player over the
-- patrol point and the player's plane going down.
function CreateGoals()
    GOAL_CreateNumOfObjectsInGroupGoal("Stukas", "OnStukasDown", 0)
    GOAL_CreateHPGoal("Supply_Depot", 0, "OnDepotLost")
    GOAL_CreateDistanceGoal("Player", "Patrol_Point", "OnPatrolPointReached", PATROL_RADIUS, true)
    GOAL_CreatePlaneCrashedGoal("Player", "OnPlayerDown")
end

-- The raid goes in at once: the Stukas dive on the depot and its fuel truck, the escort goes for
-- the player's flight and the wingman for the escort's leader.
function StartRaid()
    ORDER_Attack("Stuka_1", "Supply_Depot")
    ORDER_Attack("Stuka_2", "Fuel_Truck")
    ORDER_GroupAttack("Escort", "Patrol")
    ORDER_Attack("Wingman_1", "Escort_1")
end

function OnMissionStart()
    StartRaid()
    GAME_MarkAsObjective("Patrol_Point", true)
    GAME_SetCheckpointMemory("stage", "raid")
    CreateGoals()
    SND_PlayBattleMusic(2.0)
    HUD_ShowObjective("STR_INF_Obj_New", 5.0, OBJ_STUKAS)
    DIALOG_EnqueueDialog(SPEAKER_LEADER, VO_RAID_SIGHTED, 1.0, 3.0)
end

function OnPatrolPointReached()
    GAME_SetObjectiveState(OBJ_PATROL, "Secondary", "Accomplished")
end

-- The last Stuka is down with the depot still standing: the mission is won.
function OnStukasDown()
    if GAME_IsObjectDestroyed("Supply_Depot") then
        return
    end
    GAME_SetObjectiveState(OBJ_STUKAS, "Primary", "Accomplished")
    GAME_SetObjectiveState(OBJ_DEPOT, "Primary", "Accomplished")
    DIALOG_EnqueueDialog(SPEAKER_LEADER, VO_RAID_BEATEN, 1.0, 3.0)
    -- The desert campaign goes on towards El Alamein.
    UNLOCK_Mission("Africa_MS_02.vscene")
    UNLOCK_SetNextMission("Africa_MS_02.vscene")
    MEDAL_Achieve("COMBAT_EFFICIENCY")
    GAME_MissionAccomplished(2.0)
end

-- The depot is bombed flat: the mission is failed.
function OnDepotLost()
    if GAME_IsObjectDestroyed("Supply_Depot") then
        GAME_SetObjectiveState(OBJ_DEPOT, "Primary", "Failed")
        GAME_MissionFailed("STR_FAIL_Depot_Lost", 2.0)
    end
end

-- The player's plane is down: the mission is failed.
function OnPlayerDown()
    GAME_MissionFailed("STR_FAIL_Plane_Crash", 2.0)
end

function UnlockArcade()
    GAME_SetCheckpointMemory("arcade", "unlocked")
end

function OnMissionEnd()
end

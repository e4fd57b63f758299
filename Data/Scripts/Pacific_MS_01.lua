-- The first mission over the Pacific: a heavy fighter and two dive bombers come for the landing
-- ship at anchor off the island, and the player's flight covers it. The mission calls
-- OnMissionStart when it starts, OnMissionEnd when it ends and UnlockArcade when it is won; the
-- goals call the rest as the mission goes.

-- The objectives, by the text keys the mission record gives them.
OBJ_RAIDERS = "STR_OBJ_PACIFIC_01_RAIDERS"
OBJ_SHIP = "STR_OBJ_PACIFIC_01_SHIP"
OBJ_ANCHORAGE = "STR_OBJ_PACIFIC_01_ANCHORAGE"

-- The flight leader on the radio (a line's voice name is also the key of its subtitle).
SPEAKER_LEADER = "STR_SPEAKER_PACIFIC_01_LEADER"
VO_RAID_SIGHTED = "VO_PACIFICLEAD_01"
VO_RAID_BEATEN = "VO_PACIFICLEAD_02"

-- How near the anchorage the player has to come.
ANCHORAGE_RADIUS = 600

-- What the mission watches: the raid's last plane, the ship's health, the player over the
-- anchorage and the player's plane going down.
function CreateGoals()
    GOAL_CreateNumOfObjectsInGroupGoal("Raiders", "OnRaidersDown", 0)
    GOAL_CreateHPGoal("Landing_Ship", 0, "OnShipLost")
    GOAL_CreateDistanceGoal("Player", "Anchorage", "OnAnchorageReached", ANCHORAGE_RADIUS, true)
    GOAL_CreatePlaneCrashedGoal("Player", "OnPlayerDown")
end

-- The raid goes in at once: the dive bombers go for the ship, the heavy fighter for the player
-- and the wingman for the heavy fighter.
function StartRaid()
    ORDER_Attack("Raider_2", "Landing_Ship")
    ORDER_Attack("Raider_3", "Landing_Ship")
    ORDER_Attack("Raider_1", "Player")
    ORDER_Attack("Wingman_1", "Raider_1")
end

function OnMissionStart()
    StartRaid()
    GAME_MarkAsObjective("Anchorage", true)
    GAME_SetCheckpointMemory("stage", "raid")
    CreateGoals()
    SND_PlayBattleMusic(2.0)
    HUD_ShowObjective("STR_INF_Obj_New", 5.0, OBJ_RAIDERS)
    DIALOG_EnqueueDialog(SPEAKER_LEADER, VO_RAID_SIGHTED, 1.0, 3.0)
end

function OnAnchorageReached()
    GAME_SetObjectiveState(OBJ_ANCHORAGE, "Secondary", "Accomplished")
end

-- The last raider is down with the ship still afloat: the mission is won.
function OnRaidersDown()
    if GAME_IsObjectDestroyed("Landing_Ship") then
        return
    end
    GAME_SetObjectiveState(OBJ_RAIDERS, "Primary", "Accomplished")
    GAME_SetObjectiveState(OBJ_SHIP, "Primary", "Accomplished")
    DIALOG_EnqueueDialog(SPEAKER_LEADER, VO_RAID_BEATEN, 1.0, 3.0)
    -- The campaign goes on across the islands.
    UNLOCK_Mission("Pacific_MS_02.vscene")
    UNLOCK_SetNextMission("Pacific_MS_02.vscene")
    MEDAL_Achieve("COMBAT_EFFICIENCY")
    GAME_MissionAccomplished(2.0)
end

-- The ship is sunk: the mission is failed.
function OnShipLost()
    if GAME_IsObjectDestroyed("Landing_Ship") then
        GAME_SetObjectiveState(OBJ_SHIP, "Primary", "Failed")
        GAME_MissionFailed("STR_FAIL_Ship_Lost", 2.0)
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

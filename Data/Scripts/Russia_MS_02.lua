-- The first mission on the Eastern front: two Heinkels with a Messerschmitt escort fly against
-- the bridge over the river, and the player's regiment meets them. The mission calls
-- OnMissionStart when it starts, OnMissionEnd when it ends and UnlockArcade when it is won; the
-- goals call the rest as the mission goes.

-- The objectives, by the text keys the mission record gives them.
OBJ_BOMBERS = "STR_OBJ_RUSSIA_02_BOMBERS"
OBJ_BRIDGE = "STR_OBJ_RUSSIA_02_BRIDGE"
OBJ_ESCORT = "STR_OBJ_RUSSIA_02_ESCORT"

-- The regiment's leader on the radio (a line's voice name is also the key of its subtitle).
SPEAKER_LEADER = "STR_SPEAKER_RUSSIA_02_LEADER"
VO_RAID_SIGHTED = "VO_RUSSIALEAD_01"
VO_RAID_BEATEN = "VO_RUSSIALEAD_02"

-- The Heinkels' bombing run over the bridge's bunker: in V, 300 above it at 100.
BOMBING_HEIGHT = 300
BOMBING_SPEED = 100

-- What the mission watches: the bombers' last plane, the escort's, the bunker's health and the
-- player's plane going down.
function CreateGoals()
    GOAL_CreateNumOfObjectsInGroupGoal("Bombers", "OnBombersDown", 0)
    GOAL_CreateNumOfObjectsInGroupGoal("Escort", "OnEscortDown", 0)
    GOAL_CreateHPGoal("Bridge_Bunker", 0, "OnBridgeLost")
    GOAL_CreatePlaneCrashedGoal("Player", "OnPlayerDown")
end

-- The raid goes in at once: the Heinkels make their bombing run, the escort goes for the player
-- and the wingman for the escort.
function StartRaid()
    ORDER_GroupBombingRun("Bombers", "Bridge_Bunker", "V", BOMBING_HEIGHT, BOMBING_SPEED)
    ORDER_Attack("Escort_1", "Player")
    ORDER_Attack("Wingman_1", "Escort_1")
end

function OnMissionStart()
    StartRaid()
    GAME_MarkAsObjective("Bridge_Point", true)
    GAME_SetCheckpointMemory("stage", "raid")
    CreateGoals()
    SND_PlayBattleMusic(2.0)
    HUD_ShowObjective("STR_INF_Obj_New", 5.0, OBJ_BOMBERS)
    DIALOG_EnqueueDialog(SPEAKER_LEADER, VO_RAID_SIGHTED, 1.0, 3.0)
end

function OnEscortDown()
    GAME_SetObjectiveState(OBJ_ESCORT, "Secondary", "Accomplished")
end

-- The last Heinkel is down with the bridge still standing: the mission is won.
function OnBombersDown()
    if GAME_IsObjectDestroyed("Bridge_Bunker") then
        return
    end
    GAME_SetObjectiveState(OBJ_BOMBERS, "Primary", "Accomplished")
    GAME_SetObjectiveState(OBJ_BRIDGE, "Primary", "Accomplished")
    DIALOG_EnqueueDialog(SPEAKER_LEADER, VO_RAID_BEATEN, 1.0, 3.0)
    -- The campaign goes on over the front.
    UNLOCK_Mission("Russia_MS_03.vscene")
    UNLOCK_SetNextMission("Russia_MS_03.vscene")
    MEDAL_Achieve("COMBAT_EFFICIENCY")
    GAME_MissionAccomplished(2.0)
end

-- The bridge's bunker is bombed flat: the mission is failed.
function OnBridgeLost()
    if GAME_IsObjectDestroyed("Bridge_Bunker") then
        GAME_SetObjectiveState(OBJ_BRIDGE, "Primary", "Failed")
        GAME_MissionFailed("STR_FAIL_Bridge_Lost", 2.0)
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

-- The first mission over southern England: the player's flight meets the convoy's escort at the
-- rendezvous and keeps the town's skies clear. The mission calls OnMissionStart when it starts
-- (or the function of the last checkpoint when it is restarted from there), OnMissionEnd when it
-- ends and UnlockArcade when it is won; the goals call the rest as the mission goes.

-- The objectives, by the text keys the mission record gives them.
OBJ_ESCORT = "STR_OBJ_BRITAIN_00_ESCORT"
OBJ_RENDEZVOUS = "STR_OBJ_BRITAIN_00_RENDEZVOUS"
OBJ_GATES = "STR_OBJ_BRITAIN_00_GATES"

-- The story over the radio: Control's lines once the flight has formed up, at the rendezvous and
-- when the convoy is in, and the leader's as the convoy goes (a line's voice name is also the key
-- of its subtitle); the story voice when the bombers go in; the remarks the flight makes on hits
-- and kills.
SPEAKER_CONTROL = "CONTROL"
VO_FORM_UP = "VO_CONTROL_01"
VO_HEADING = "VO_CONTROL_02"
VO_RENDEZVOUS = "VO_CONTROL_03"
VO_BOMBERS = "VO_CONTROL_04"
VO_CONVOY_IN = "VO_CONTROL_05"
VO_CONVOY_UNDERWAY = "VO_BRITAINLEAD_03"
VO_RAID_BEATEN = "VO_BRITAINLEAD_04"
VO_GOOD_HIT = "VO_WINGMAN_07"
VO_WINGMAN_HIT = "VO_WINGMAN_08"
VO_GOOD_KILL = "VO_WINGMAN_09"
VO_CHATTER_BANDITS = "VO_WINGMAN_10"
VO_CHATTER_FORMATION = "VO_WINGMAN_11"
SPEAKER_LEADER = "STR_SPEAKER_BRITAIN_00_LEADER"

-- Units per second on their paths.
TRUCK_SPEED = 15
TRAIN_SPEED = 20

-- The convoy's truck drives the road to Dover; the terrain's train, made standing, is switched
-- on and runs the railway.
function StartVehicles()
    ORDER_ForcePathFollowing("Convoy_Truck", "", "Convoy_Route", TRUCK_SPEED, 0)
    GAME_SetActive("Train_Dover", true)
    ORDER_ForcePathFollowing("Train_Dover", "", "Train_Dover_Line", TRAIN_SPEED, 0)
end

-- The flight forms up before the first orders come: the mission's thread waits five seconds of
-- mission time (a paused mission does not count them) before it sets the objectives.
FORM_UP_SECONDS = 5

-- The tutorial pop-up on flying the plane (MenuScaleform/TutorialsData.xml's id 0), shown once
-- the player has the controls.
TUTORIAL_FLYING = 0

-- What the mission watches: the radar's health, the truck under way, the raid's time of arrival,
-- the radio checks every ten seconds, and the raid's last plane; once Control has briefed the
-- flight, the player over the rendezvous (a circle on the map). A player's plane that goes down
-- comes back at the respawn while the difficulty allows one; the game itself fails the mission
-- once it is lost for good.
RENDEZVOUS_RADIUS = 350
RAID_SECONDS = 90
CONVOY_UNDERWAY = 0.1
RADIO_CHECK_SECONDS = 10
RADIO_CHECKS = 3

function CreateGoals()
    GOAL_CreateHPGoal("Radar_Box", 0, "OnRadarLost")
    GOAL_CreatePathProgressGoal("Convoy_Truck", "Convoy_Route", CONVOY_UNDERWAY, "OnConvoyUnderway")
    GOAL_CreateTimerGoal(RAID_SECONDS, 1, "OnRaidInbound", "Luftwaffe")
    GOAL_CreateTimerGoal(RADIO_CHECK_SECONDS, RADIO_CHECKS, "OnRadioCheck")
    GOAL_CreateNumOfObjectsInGroupGoal("Luftwaffe", "OnRaidBeaten", 0)
    GOAL_CreateTimerGoal(CHASE_SECONDS, 1, "OnEnemyAhead")
end

-- The Messerschmitt, already hit by the town's flak, overshoots and turns up just ahead of the
-- player (at the point Chase_Spawn, which keeps its place on the player's nose from the start),
-- flying on with the player's plane at about its speed: the player's kill of it is shown by the
-- kill camera.
CHASE_SECONDS = 12
CHASE_SPEED = 100
CHASE_HEALTH = 0.2
-- Hit by the player's guns again it is done for (the kill camera follows it down): below this
-- health it counts as beaten.
CHASER_BEATEN_HEALTH = 0.18
function OnEnemyAhead()
    GAME_TeleportObject("Enemy_1", "Chase_Spawn", CHASE_SPEED)
    ORDER_Escort("Enemy_1", "Player", "v")
    GAME_SetObjectHitPoints("Enemy_1", CHASE_HEALTH, 0)
    GAME_EnforceKillCam("Enemy_1", true)
    GOAL_CreateHPGoal("Enemy_1", CHASER_BEATEN_HEALTH, "OnChaserBeaten")
end

-- The truck has left the coast: the leader says so over the radio.
function OnConvoyUnderway()
    DIALOG_EnqueueDialog(SPEAKER_LEADER, VO_CONVOY_UNDERWAY, 1.0, 3.0)
    ShowConvoyInfo()
end

-- The convoy's radio on the HUD: its signal strengthens as the player closes on the truck (full
-- within SIGNAL_INNER, none beyond SIGNAL_OUTER), and the convoy's vehicles still going are
-- counted beside it.
SIGNAL_OUTER = 4000
SIGNAL_INNER = 800
function ShowConvoyRadio()
    HUD_EnableSignalIndicator("STR_HUD_BRITAIN_00_CONVOY_SIGNAL", "Player", "Convoy_Truck", SIGNAL_OUTER, SIGNAL_INNER)
    HUD_EnableVariableLable("STR_HUD_BRITAIN_00_CONVOY_LEFT")
    CountConvoy()
end

function CountConvoy()
    HUD_SetVariableLableValue(GAME_GetNumOfActiveObjectsInGroup("Convoy"))
end

-- The flight's radio check, which counts the convoy again.
function OnRadioCheck()
    GAME_SetCheckpointMemory("radio", "checked")
    CountConvoy()
end

-- The raid's last plane is down.
function OnRaidBeaten()
    DIALOG_EnqueueDialog(SPEAKER_LEADER, VO_RAID_BEATEN, 1.0, 3.0)
end

-- The raid comes in at once: the Messerschmitt goes for the player, the wingman for the
-- Messerschmitt, and the Heinkel makes for the town's flak over Dover; the second hunter is kept
-- to the convoy's area.
HUNTER_ON_A_LEASH = "Enemy_5"
function StartRaid()
    GAME_SetActive("Luftwaffe", true)
    -- The raid's planes are marked on the HUD, and the player may take them as targets.
    GAME_SetMarkerVisible("Luftwaffe", true)
    -- The second hunter keeps to the convoy's area: from its start above and west of it, its
    -- pilot turns back into the box before it goes for its quarry, and again each time the
    -- chase takes it out.
    GAME_SetPlaneBox(HUNTER_ON_A_LEASH, "Convoy_Area")
    ORDER_Attack("Enemy_1", "Player")
    ORDER_Attack("Wingman_1", "Enemy_1")
    ORDER_FlyTo("Enemy_2", "Town_Flak", "v", 60)
    -- The second Spitfire stays on the player's wing through the raid.
    ORDER_Escort("Player_2", "Player", "v")
end

-- The raid's bombers: the Stukas' group dives on the convoy's truck; the Heinkel's queue is switched on
-- and, once it has flown towards the flak for a while, its group "Bombers" is sent on a bombing
-- run over the coast's bunker in V, 300 above it at 100 (the group's order takes over at once).
BOMBING_RUN_SECONDS = 8
BOMBING_HEIGHT = 300
BOMBING_SPEED = 100

function StartBombing()
    ORDER_GroupAttack("Stukas", "Convoy_Truck")
    ORDER_OnOffOrderQueue("Enemy_2", true)
    GOAL_CreateTimerGoal(BOMBING_RUN_SECONDS, 1, "OnBombingRun")
    GOAL_CreateTimerGoal(FARM_SECONDS, 1, "OnStukasOverTheFarm")
end

-- The squall that comes in with the bombers: the rain of the terrain thickens.
SQUALL_RAIN = 1.0
function OnBombingRun()
    ORDER_GroupBombingRun("Bombers", "Bunker_1", "V", BOMBING_HEIGHT, BOMBING_SPEED)
    SND_SetVoice(VO_BOMBERS)
    GAME_RainIntensity(SQUALL_RAIN)
end

-- Once their first dive on the convoy is over, the Stukas go for the farm by the road, barn by
-- barn as long as one stands (a barn that goes up may take the other with it); then they are
-- left to themselves. One wreck of the farm burns at a time: the second barn's fire puts the
-- first one's out.
FARM_SECONDS = 12
FARM_BARNS = {"Barn_1", "Barn_2"}
FARM_BURNING_WRECKS = 1
function OnStukasOverTheFarm()
    for _, szBarn in ipairs(FARM_BARNS) do
        if not GAME_IsObjectDestroyed(szBarn) then
            ORDER_GroupAttack("Stukas", szBarn)
            GOAL_CreateHPGoal(szBarn, 0, "OnStukasOverTheFarm")
            return
        end
    end
end

-- Biggin Hill's traffic: the reserve takes off (from the first free runway) and then flies the
-- patrol route, which waits in its order queue until it is airborne, then on to the convoy's
-- escort point and an inside loop over it, each waiting for the one before; the returning
-- Hurricane lands.
PATROL_SPEED = 100
PATROL_POINT_RADIUS = 200
function StartAirfieldTraffic()
    ORDER_OnOffOrderQueue("Reserve_1", true)
    ORDER_TakeOff("Reserve_1", "Biggin_Hill")
    ORDER_ForcePathFollowing("Reserve_1", "", "Patrol_Route", PATROL_SPEED, PATROL_POINT_RADIUS)
    ORDER_FlyTo("Reserve_1", "Escort_Lead", "v", PATROL_SPEED)
    ORDER_InnerLoop("Reserve_1")
    ORDER_Land("Returning_1", "Biggin_Hill")
end

-- The remarks on the radio: the player's hits (kind 3) and a wingman's (kind 2) on enemy planes,
-- and the player's kills of them (kinds 8 and 12); and the flight's chatter while the radio is
-- quiet and the enemy about (kind 16), the same for every plane.
function AddRadioRemarks()
    SND_AddRandomVoice(3, VO_GOOD_HIT)
    SND_AddRandomVoice(2, VO_WINGMAN_HIT)
    SND_AddRandomVoice(8, VO_GOOD_KILL)
    SND_AddRandomVoice(12, VO_GOOD_KILL)
    SND_AddRandomVoice(16, VO_CHATTER_BANDITS)
    SND_AddRandomVoice(16, VO_CHATTER_FORMATION)
end

-- The convoy's flak puts on a show: a muzzle flash every 3 to 7 seconds.
FLAK_SHOW_INTERVAL = 5
FLAK_SHOW_SPREAD = 2

-- Control's briefing is over: the flight has heard it.
function OnBriefingHeard()
    GAME_SetCheckpointMemory("briefing", "heard")
end

-- The leader's plane carries a bomb on each mount that takes one (the Hurricane's wing racks; a
-- Spitfire has none), and the HUD shows where it would fall.
function ArmTheLeader()
    GAME_AddSecondaryWeapon(0, "B")
end

-- The coastal patrol: its group flies in V to its meeting point, and once it is there
-- (COASTAL_ROUTE_SECONDS on) follows the coastal route in V, each point reached within
-- COASTAL_POINT_RADIUS.
COASTAL_GROUP = "Coastal"
COASTAL_SPEED = 90
COASTAL_ROUTE_SECONDS = 30
COASTAL_POINT_RADIUS = 200
function StartCoastalPatrol()
    ORDER_GroupFlyTo(COASTAL_GROUP, "Coastal_Point", "V", COASTAL_SPEED)
    GOAL_CreateTimerGoal(COASTAL_ROUTE_SECONDS, 1, "OnCoastalRoute")
end

function OnCoastalRoute()
    ORDER_GroupForcePathFollowing(COASTAL_GROUP, "V", "Coastal_Route", COASTAL_SPEED, COASTAL_POINT_RADIUS)
end

-- Where the flight meets the convoy: the place and the day on the screen's lower left corner
-- for DATA_PLACE_SECONDS, and the convoy's call sign kept on the screen for CONVOY_INFO_SECONDS
-- once the convoy is under way.
DATA_PLACE_TITLE = "STR_HUD_BRITAIN_00_PLACE"
DATA_PLACE_TEXT = "STR_HUD_BRITAIN_00_DATE"
DATA_PLACE_SECONDS = 5
CONVOY_INFO = "STR_HUD_BRITAIN_00_CONVOY_INFO"
CONVOY_INFO_SECONDS = 6
function ShowRendezvousPlace()
    HUD_EnableDataPlace(DATA_PLACE_TITLE, DATA_PLACE_TEXT, DATA_PLACE_SECONDS)
end

function ShowConvoyInfo()
    HUD_ShowPersistentInfo(CONVOY_INFO, CONVOY_INFO_SECONDS)
end

-- The ordnance: the Heinkel torpedo bomber goes for the convoy's landing ship at once, and the
-- leader's Hurricane is given a rocket on each of its rails before the chase.
ARM_ROCKETS_SECONDS = 11
function StartOrdnance()
    ORDER_Attack("Enemy_7", "Convoy_LST")
    GOAL_CreateTimerGoal(ARM_ROCKETS_SECONDS, 1, "OnRocketsArmed")
end

function OnRocketsArmed()
    GAME_AddSecondaryWeapon(0, "R")
end

-- A paratrooper jumps over the airfield's circuit and glides down to its landing place; the
-- landing goals hear where it came down.
PARATROOPER_JUMP_SECONDS = 10
function StartParatrooper()
    GOAL_CreateTimerGoal(PARATROOPER_JUMP_SECONDS, 1, "OnParatrooperJump")
end

function OnParatrooperJump()
    GAME_JumpParatrooper("Paratrooper_Jump", 0)
    GOAL_CreateParatrooperLandedSuccessfullyGoal("Paratrooper", "OnParatrooperLanded")
    GOAL_CreateParatrooperLandedFailedGoal("Paratrooper", "OnParatrooperLandedAstray")
end

function OnParatrooperLanded()
end

function OnParatrooperLandedAstray()
end

function OnMissionStart()
    ArmTheLeader()
    StartOrdnance()
    StartParatrooper()
    -- The point where the Messerschmitt will turn up keeps its place on the player's nose.
    GAME_AttachObject("Chase_Spawn", "Player")
    StartRaid()
    -- The two hunters go for the player's flight together, spread over its planes.
    ORDER_GroupAttack("Hunters", "Wingmen")
    StartBombing()
    StartAirfieldTraffic()
    StartCoastalPatrol()
    GAME_SetMarkerVisible("Convoy", true)
    GAME_SetGroupExplosionLimit("Farm", FARM_BURNING_WRECKS)
    GAME_MarkAsObjective("Rendezvous", true)
    GAME_SetCheckpointMemory("stage", "escort")
    StartVehicles()
    GAME_TankShoot("Convoy_Flak", FLAK_SHOW_INTERVAL, FLAK_SHOW_SPREAD, 0, 0)
    -- Cloud streams past the player's view while the flight passes through one.
    GAME_EnableInCloudEffect(true, 0)
    CreateGoals()
    AddRadioRemarks()
    SND_PlayCalmMusic(2.0)
    SND_PreloadStoryVoice(VO_FORM_UP)
    GAME_WaitSeconds(FORM_UP_SECONDS)
    -- The intro's camera gives way to the player's plane cameras.
    -- The objectives the mission's record names are open from the start.
    GAME_SwitchToCamera("Player", 1.0)
    GAME_ShowTutorial(TUTORIAL_FLYING)
    HUD_ShowObjective("STR_INF_Obj_New", 5.0, OBJ_RENDEZVOUS)
    HUD_SetHealthBar("Convoy", "STR_HUD_BRITAIN_00_CONVOY")
    ShowConvoyRadio()
    SND_PlayBattleMusic(4.0)
    DIALOG_EnqueueDialog(SPEAKER_CONTROL, VO_FORM_UP, 1.0, 4.0)
    DIALOG_EnqueueDialog(SPEAKER_CONTROL, VO_HEADING, 1.0, 4.0, "OnBriefingHeard")
    GOAL_CreateDistanceGoal("Player", "Rendezvous", "OnRendezvousReached", RENDEZVOUS_RADIUS, false)
end

-- The escort is done ESCORT_SECONDS after the flight has reached the rendezvous and beaten the
-- raid's fighter that turned up ahead of it, whichever comes last: the HUD's timer counts the
-- time down. LEADER_HIT_SECONDS into it a shell of the town's flak finds the leader's plane,
-- which goes down; the leader comes back at the respawn and the escort goes on.
ESCORT_SECONDS = 24
ESCORT_TIMER_TEXT = "STR_HUD_BRITAIN_00_ESCORT_TIME"
LEADER_HIT_SECONDS = 6
rendezvousReached = false
chaserBeaten = false

function StartEscortTime()
    if rendezvousReached and chaserBeaten then
        HUD_EnableTimer(ESCORT_TIMER_TEXT, ESCORT_SECONDS, ESCORT_SECONDS)
        GOAL_CreateTimerGoal(ESCORT_SECONDS, 1, "OnEscortDone")
        GOAL_CreateTimerGoal(LEADER_HIT_SECONDS, 1, "OnLeaderHit")
    end
end

-- The shell of the town's flak: the leader's plane is destroyed.
function OnLeaderHit()
    GAME_DestroyObject("Player")
end

-- The flight reached the rendezvous (the raid is in the air since the start): a restart begins
-- here.
function OnRendezvousReached()
    GAME_SetObjectiveState(OBJ_RENDEZVOUS, "Primary", "Accomplished")
    DIALOG_EnqueueDialog(SPEAKER_CONTROL, VO_RENDEZVOUS, 1.0, 4.0)
    GAME_SetCheckpointMemory("stage", "defence")
    GAME_RegisterCheckpoint("OnDefenceCheckpoint")
    rendezvousReached = true
    ShowRendezvousPlace()
    StartEscortTime()
end

-- The raid's fighter is beaten (the goals wait while the kill camera shows its end).
function OnChaserBeaten()
    chaserBeaten = true
    StartEscortTime()
end

-- A restart from the checkpoint: the rendezvous is behind the player, the enemy is in the air.
function OnDefenceCheckpoint()
    GAME_SetObjectiveState(OBJ_RENDEZVOUS, "Primary", "Accomplished")
    GAME_SetActive("Luftwaffe", true)
    StartVehicles()
    rendezvousReached = true
    OnEnemyAhead()
end

-- The flight covered the convoy through the raid with the radar still standing: the mission is
-- won. The finale shows the convoy rolling into Dover as a cut-scene (the player may skip it);
-- then Control's last line, and the mission ends once it is said.
FINALE_CAMERA = "FinaleCamera"
FINALE_RAIN = 0.3
FINALE_SECONDS = 8
function OnEscortDone()
    if not GAME_IsObjectDestroyed("Radar_Box") then
        HUD_DisableTimer()
        GAME_SetObjectiveState(OBJ_ESCORT, "Primary", "Accomplished")
        UNLOCK_Mission("Britain_MS_02.vscene")
        -- The campaign goes on over the Channel.
        UNLOCK_SetNextMission("Britain_MS_02.vscene")
        -- The convoy's truck kept whole earns the mission's own medal.
        if not GAME_IsObjectDestroyed("Convoy_Truck") then
            MEDAL_Achieve("COMBAT_EFFICIENCY")
        end
        -- The squall has passed: the rain eases for the finale.
        GAME_RainIntensity(FINALE_RAIN)
        GAME_SwitchCinematicMode(true)
        GAME_SwitchToCamera(FINALE_CAMERA, 1.0)
        GOAL_CreateTimerGoal(FINALE_TOWN_SECONDS, 1, "OnFinaleTown")
        GOAL_CreateTimerGoal(FINALE_SECONDS, 1, "OnFinaleOver")
    end
end

-- The finale's last seconds: once the camera has come down the coast (its path takes
-- FINALE_TOWN_SECONDS), the view cuts to the town's camera, which takes its place by the town's
-- flak as the flak stands now and watches it until the finale is over.
FINALE_TOWN_SECONDS = 5
FINALE_TOWN_CAMERA = "TargetCamera"
function OnFinaleTown()
    GAME_SwitchToCamera(FINALE_TOWN_CAMERA, 1.0)
end

function OnFinaleOver()
    GAME_SwitchToCamera("Player", 1.0)
    GAME_SwitchCinematicMode(false)
    DIALOG_EnqueueDialog(SPEAKER_CONTROL, VO_CONVOY_IN, 1.0, 4.0)
    GAME_MissionAccomplished(2.0)
end

-- The radar by the airfield is lost: the mission is failed.
function OnRadarLost()
    if GAME_IsObjectDestroyed("Radar_Box") then
        GAME_SetObjectiveState(OBJ_ESCORT, "Primary", "Failed")
        GAME_MissionFailed("STR_FAIL_Radar_Lost", 2.0)
    end
end

-- The raid crosses the coast: the enemy group named with the goal takes off.
function OnRaidInbound(szGroup)
    GAME_SetActive(szGroup, true)
end

function UnlockArcade()
    GAME_SetCheckpointMemory("arcade", "unlocked")
end

function OnMissionEnd()
end

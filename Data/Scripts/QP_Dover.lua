-- Quick play over the cliffs of Dover. In a free-for-all battle each team's AI planes come in
-- at the team's spawn points, as many as the match allows; a team's lost plane is brought in
-- again by ReinforceTeam. In survival the waves of the scene come one after the other: once the
-- wave group holds nothing but its spawn points again, or WAVE_SECONDS after the wave came,
-- whichever is first, NextWave calls up the next wave, and the match is won once the last wave
-- has been called up and met. A player whose plane is down is out; the match is lost when every
-- player is out.

SURVIVAL_WAVES = 3
WAVE_GROUP = "SkyduelGroup0"
g_iNextWave = 0
-- What the wave group holds in play with no wave in the air (its spawn points), counted before
-- the first wave comes.
g_iWaveGroupRest = 0
g_bWatchingWave = false
-- A wave not beaten in this time is joined by the next one all the same (the last one excepted:
-- the match is won only by meeting it).
WAVE_SECONDS = 30
g_iTimedWave = -1
g_iPlayersOut = 0
g_iPlayers = 1
-- The players' planes join their group "Survival" once the match has started: the first
-- wave's order waits this long for them.
FIRST_ORDER_SECONDS = 1
g_bPlayersGrouped = false

-- The AI planes of a team at its three spawn points, in turn.
function ReinforceTeam(iTeam, iCount)
    for i = 1, iCount do
        QP_SpawnPlane(iTeam, "Skyduel_" .. iTeam .. "_" .. ((i - 1) % 3 + 1))
    end
end

-- One goal at a time watches the wave group for the current wave's last plane.
function WatchWave()
    if g_bWatchingWave then
        return
    end
    g_bWatchingWave = true
    GOAL_CreateNumOfObjectsInGroupGoal(WAVE_GROUP, "OnWaveDown", g_iWaveGroupRest)
end

-- The wave's last plane is down: the next one comes.
function OnWaveDown()
    g_bWatchingWave = false
    NextWave()
end

-- The wave group goes for the players' planes (the group "Survival"), spread over them; the
-- order is given again with each wave, so that the new wave's planes take part in it.
PLAYERS_GROUP = "Survival"
function OrderWave()
    ORDER_GroupAttack_QP(WAVE_GROUP, PLAYERS_GROUP)
end

-- The players' planes are in their group: the waves in the air go for them.
function OnPlayersGrouped()
    g_bPlayersGrouped = true
    OrderWave()
end

-- The next survival wave, or the match won when every wave has come.
function NextWave()
    if g_iNextWave >= SURVIVAL_WAVES then
        GAME_MissionAccomplished(2.0)
        return
    end
    QP_SpawnSurvivalWave(g_iNextWave)
    if g_bPlayersGrouped then
        OrderWave()
    end
    g_iNextWave = g_iNextWave + 1
    WatchWave()
    if g_iNextWave < SURVIVAL_WAVES then
        g_iTimedWave = g_iNextWave
        GOAL_CreateTimerGoal(WAVE_SECONDS, 1, "OnWaveTime")
    end
end

-- The wave's time is up: the next wave comes, unless it came already.
function OnWaveTime()
    if g_iTimedWave == g_iNextWave then
        NextWave()
    end
end

-- A player's plane is down for good: the match is lost when no player is left.
function OnPlayerDown()
    g_iPlayersOut = g_iPlayersOut + 1
    if g_iPlayersOut >= g_iPlayers then
        GAME_MissionFailed("STR_FAIL_Plane_Crash", 2.0)
    end
end

-- In the dog fight for two players, a second into the match, the teams' meeting over the
-- cliffs is shown as a short cut-scene on one whole screen; the screen splits again for the two
-- players once it is over.
MEETING_AFTER_SECONDS = 1
MEETING_SECONDS = 3
function OnMeeting()
    GAME_SwitchCinematicMode(true)
    GOAL_CreateTimerGoal(MEETING_SECONDS, 1, "OnMeetingOver")
end

function OnMeetingOver()
    GAME_SwitchCinematicMode(false)
end

-- The radio's remarks on hits in the air: our side's hits on the enemy's planes (kind 2), the
-- enemy's hits on planes of another side (kind 4) and its leaving one badly damaged (kind 11).
function AddRadioRemarks()
    SND_AddRandomVoice(2, "VO_WINGMAN_07")
    SND_AddRandomVoice(4, "VO_WINGMAN_08")
    SND_AddRandomVoice(11, "VO_WINGMAN_08")
end

function OnMissionStart()
    AddRadioRemarks()
    if QP_IsSkyduelActive() then
        local iEnemies = QP_GetMaxAIEnemiesCount()
        ReinforceTeam(0, iEnemies)
        ReinforceTeam(1, iEnemies)
        -- Each team's AI planes go for the other team (the group "Team0" or "Team1": its
        -- player's plane first, and its AI planes), spread over its planes.
        ORDER_GroupAttack_QP("SkyduelGroup0", "Team1")
        ORDER_GroupAttack_QP("SkyduelGroup1", "Team0")
        if QP_IsSecondPlayerActive() then
            GOAL_CreateTimerGoal(MEETING_AFTER_SECONDS, 1, "OnMeeting")
        end
    else
        QP_SetDefaultSurvivalPlanesSkill(2)
        GOAL_CreatePlaneCrashedGoal("Player", "OnPlayerDown")
        if QP_IsSecondPlayerActive() then
            g_iPlayers = 2
            GOAL_CreatePlaneCrashedGoal("Player_2", "OnPlayerDown")
        end
        g_iWaveGroupRest = GAME_GetNumOfActiveObjectsInGroup(WAVE_GROUP)
        NextWave()
        GOAL_CreateTimerGoal(FIRST_ORDER_SECONDS, 1, "OnPlayersGrouped")
    end
end

function UnlockArcade()
end

function OnMissionEnd()
end

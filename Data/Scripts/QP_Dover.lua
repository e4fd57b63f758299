-- Quick play over the cliffs of Dover. In a free-for-all battle each team's AI planes come in
-- at the team's spawn points, as many as the match allows; a team's lost plane is brought in
-- again by ReinforceTeam. In survival the waves of the scene come one after the other: NextWave
-- calls up the next one, and the match is won once the last wave has been called up and met.

SURVIVAL_WAVES = 3
g_iNextWave = 0

-- The AI planes of a team at its three spawn points, in turn.
function ReinforceTeam(iTeam, iCount)
    for i = 1, iCount do
        QP_SpawnPlane(iTeam, "Skyduel_" .. iTeam .. "_" .. ((i - 1) % 3 + 1))
    end
end

-- The next survival wave, or the match won when every wave has come.
function NextWave()
    if g_iNextWave >= SURVIVAL_WAVES then
        GAME_MissionAccomplished(2.0)
        return
    end
    QP_SpawnSurvivalWave(g_iNextWave)
    g_iNextWave = g_iNextWave + 1
end

function OnMissionStart()
    if QP_IsSkyduelActive() then
        local iEnemies = QP_GetMaxAIEnemiesCount()
        ReinforceTeam(0, iEnemies)
        ReinforceTeam(1, iEnemies)
    else
        QP_SetDefaultSurvivalPlanesSkill(2)
        NextWave()
    end
end

function UnlockArcade()
end

function OnMissionEnd()
end

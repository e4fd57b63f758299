-- A mission script's calls of the script interface, one of each way the functions reach their
-- listeners, each with right, missing and wrong arguments. One row per call: what it shows, the
-- call, the answer it gives with the test's listeners, and whether it is a bad-input line.
--
-- The test's listeners: three game listeners (the first, the mission, answers control modes as
-- the player + 10, no plane skin and no checkpoint memory, and no co-op; the second answers
-- skin 3, the memory "second" and co-op; the third answers as the interface does), two quick-play listeners (at most 4 and 7 enemies),
-- two medal listeners (the first has every medal, the second none) and two unlocks listeners
-- (the first has no rating, the second rating 5).
DISPATCH_CASES = {
    -- Queries the first game listener answers; its default without a right argument.
    {"first", function() return GAME_GetPlayerControlMode(1) end, 11, false},
    {"first, missing", function() return GAME_GetPlayerControlMode() end, -1, true},
    {"first, wrong", function() return GAME_GetPlayerControlMode({}) end, -1, true},
    -- True when any game listener answers true.
    {"any true", function() return GAME_IsCoopEnable() end, true, false},
    -- The last game listener's answer other than -1.
    {"last not -1", function() return GAME_GetPlaneSkin("Spit_1") end, 3, false},
    {"last not -1, a number for the name", function() return GAME_GetPlaneSkin(12) end, 3, false},
    -- The first game listener's text that is not null.
    {"first not null", function() return GAME_GetCheckpointMemory("stage") end, "second", false},
    {"first not null, missing", function() return GAME_GetCheckpointMemory() end, nil, true},
    {"first not null, wrong", function() return GAME_GetCheckpointMemory(true) end, nil, true},
    -- The largest quick-play answer.
    {"largest", function() return QP_GetMaxAIEnemiesCount() end, 7, false},
    -- Every medal listener is asked; the last answer counts.
    {"last answer", function() return MEDAL_IsAchieved("Ace") end, 0, false},
    {"last answer, missing", function() return MEDAL_IsAchieved() end, 0, true},
    -- Unlocks listeners in order until one has a rating.
    {"until one answers", function() return UNLOCK_GetBestMissionRating("Britain_MS_00.vscene") end, 5, false},
    {"until one answers, wrong", function() return UNLOCK_GetBestMissionRating("Nowhere") end, 5, true},
    -- Commands answer nothing.
    {"all", function() return GAME_SetCheckpointMemory("stage", "escort") end, nil, false},
    {"all, missing", function() return GAME_SetCheckpointMemory("stage") end, nil, true},
    {"all, wrong", function() return GAME_SetCheckpointMemory("stage", {}) end, nil, true},
    {"first only", function() return GAME_EnableHardwareReset(1) end, nil, false},
    -- Fixed answers.
    {"no listener", function() return GAME_GetPlatformName() end, "Win32", false},
    {"no listener, extra", function() return FS_GetScriptsPath(1) end, "Scripts\\", false},
}

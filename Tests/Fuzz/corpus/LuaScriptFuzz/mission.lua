-- mission
local started = 0
function OnMissionStart() started = started + 1; GOAL_Add("a", {1, 2.5, "x"}) end
function OnMissionEnd() return [[done]] end

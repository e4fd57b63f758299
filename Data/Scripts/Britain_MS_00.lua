-- The first mission over southern England: the player's flight meets the convoy's escort at the
-- rendezvous and keeps the town's skies clear.
function OnMissionStart()
end

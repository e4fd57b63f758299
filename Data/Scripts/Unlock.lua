-- The arcade's unlocks, run by the main menu when it opens and whenever the available content
-- changes: the first mission of the campaign is always open to the player.
function UnlockArcade()
  UNLOCK_Mission("Britain_MS_00.vscene")
end

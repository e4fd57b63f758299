// What every quick-play scene tells the session and the profiles when it is made or shown.
#pragma once

#include <cstdint>

// The session's game type (the scene's flags).
void QuickPlaySetGameType(int32_t iFlags);
// The quick-play presence for each of the first iPlayers profiles.
void QuickPlaySetPresence(int32_t iPlayers);

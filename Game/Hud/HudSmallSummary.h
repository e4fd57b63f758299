// The run-log line of a player HUD's small components at a mission's end.
#pragma once

#include <cstdint>
#include <string>

class CPlayerHud;

namespace HudSmallSummary
{
// "hud small components of player N: signal indicator N frames, detection indicator N frames,
// N bloodstains (hits from the top N, right N, bottom N, left N), N wingman orders, variable label N frames, data place N frames" (0 for a kind
// the HUD does not have).
std::string Describe(int32_t iPlayer, const CPlayerHud* pHud);
} // namespace HudSmallSummary

/*
 * Builds one line of text from the counters of a player HUD's small components. Describe fetches
 * the components from the HUD first and then joins their counts, so the line has the same shape
 * whichever of them exist.
 */
#include "Game/Hud/HudSmallSummary.h"

#include "Game/Hud/Bloodstains.h"
#include "Game/Hud/HudComponents.h"
#include "Game/Hud/PlayerHud.h"

namespace
{
std::string HitsFrom(const CBloodstains* pBloodstains, int32_t iEdge)
{
    // Holds the null test for the four edges in one place.
    return std::to_string(pBloodstains ? pBloodstains->GetHitsFrom(iEdge) : 0);
}
} // namespace

std::string HudSmallSummary::Describe(int32_t iPlayer, const CPlayerHud* pHud)
{
    // A null HUD makes all six pointers null, and the line then reports 0 throughout instead of
    // failing.
    const CSignalIndicator* pSignal = pHud ? pHud->GetSignalIndicator() : nullptr;
    const CDetectionIndicator* pDetection = pHud ? pHud->GetDetectionIndicator() : nullptr;
    const CBloodstains* pBloodstains = pHud ? pHud->GetBloodstains() : nullptr;
    const CWingmanOrders* pOrders = pHud ? pHud->GetWingmanOrders() : nullptr;
    const CVariableLable* pLabel = pHud ? pHud->GetVariableLabel() : nullptr;
    const CDataPlace* pPlace = pHud ? pHud->GetDataPlace() : nullptr;
    // The first join is a literal with a std::string, which makes the rest of the chain
    // std::string joins; two bare literals could not be added.
    return "hud small components of player " + std::to_string(iPlayer) + ": signal indicator " +
           std::to_string(pSignal ? pSignal->GetEnabledFrames() : 0) + " frames, detection indicator " +
           std::to_string(pDetection ? pDetection->GetEnabledFrames() : 0) + " frames, " +
           std::to_string(pBloodstains ? pBloodstains->GetStainsShown() : 0) + " bloodstains (hits from the top " +
           HitsFrom(pBloodstains, CBloodstains::EDGE_TOP) + ", right " + HitsFrom(pBloodstains, CBloodstains::EDGE_RIGHT) +
           ", bottom " + HitsFrom(pBloodstains, CBloodstains::EDGE_BOTTOM) + ", left " +
           HitsFrom(pBloodstains, CBloodstains::EDGE_LEFT) + "), " +
           std::to_string(pOrders ? pOrders->GetOrderCount() : 0) + " wingman orders, variable label " +
           std::to_string(pLabel ? pLabel->GetEnabledFrames() : 0) + " frames, data place " +
           std::to_string(pPlace ? pPlace->GetShownFrames() : 0) + " frames";
}

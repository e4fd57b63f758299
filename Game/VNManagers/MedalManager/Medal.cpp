/*
 * Decides which medals a mission has won. CMedal::Create turns a medal-data descriptor into the
 * class for its id, and each conditional class overrides Check, which the base's Evaluate calls to
 * set the won flag. Most conditions go through two helpers: one compares a mission counter with
 * the descriptor's value, the other compares the flown plane's model group with that of the plane
 * the value names. Missing statistics fail the counter conditions, so a judgement may be only
 * partly filled.
 */
#include "Game/VNManagers/MedalManager/Medal.h"

#include "Game/GlobalData/MedalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/Statistics.h"

namespace
{
// The names are spelled from the same list that builds the EMedal enumerators, so entry i is the
// name of id i. Reordering the list renumbers the ids and the names together, while the ids stored
// in the medal data stay as they were.
#define SKARROW_MEDAL_NAME(NAME) #NAME,
const char* const MEDAL_NAMES[CMedal::MEDAL_COUNT] = {SKARROW_MEDAL_LIST(SKARROW_MEDAL_NAME)};
#undef SKARROW_MEDAL_NAME

// The planes of each model group; a plane of no list is in the last group.
constexpr int32_t kMedalPlanes = 130;
// Indexed by plane type. Planes sharing a number count as the same model: planes 1 and 28 are both
// in group 0, planes 2, 30 and 31 in group 1. A new plane needs its entry at its own index, and
// kMedalPlanes has to grow with it.
const int32_t MODEL_GROUPS[kMedalPlanes] = {
    // EPlanes 0 .. 129
    46, 0,  1,  3,  4,  5,  2,  6,  7,  8,  9,  10, 47, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 10,
    18, 23, 0,  10, 1,  1,  2,  2,  4,  7,  7,  0,  46, 3,  5,  3,  4,  5,  13, 26, 27, 24, 24, 28, 29, 14,
    30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 25, 46, 45, 44, 38, 12, 7,  26, 26, 8,  47,
    47, 47, 47, 46, 46, 0,  0,  0,  0,  1,  1,  37, 17, 17, 6,  2,  39, 39, 45, 33, 36, 32, 32, 32, 31, 31,
    40, 40, 46, 11, 43, 30, 12, 22, 30, 44, 13, 27, 28, 3,  3,  20, 24, 25, 41, 34, 35, 29, 42, 18, 21, 16};

// The counter is chosen by a pointer to member, so one function serves every threshold medal. The
// threshold is inclusive: with a value of 10, a count of 10 wins and 9 does not. Without
// statistics the medal is not won.
bool MedalAtLeast(const CMedal& medal, const SMedalJudgement& judgement, int32_t SMissionStatistics::*pRow)
{
    return judgement.m_pStatistics && judgement.m_pStatistics->m_Current.*pRow >= medal.GetValue();
}

// Here the medal's value is a plane type, not a threshold. With value 1, flying plane 28 wins as
// well, since both map to group 0. An unset plane (-1) maps to group 48, which no table entry
// holds, so it cannot match a medal that names a plane of the table.
bool MedalSameModelGroup(const CMedal& medal, const SMedalJudgement& judgement)
{
    return CMedal::GetModelGroup(judgement.m_iPlane) == CMedal::GetModelGroup(medal.GetValue());
}
} // namespace

int32_t CMedal::GetModelGroup(int32_t iPlane)
{
    // The range test comes before the table access, so an unset plane of -1 is a valid argument.
    return iPlane >= 0 && iPlane < kMedalPlanes ? MODEL_GROUPS[iPlane] : NO_MODEL_GROUP;
}

const char* CMedal::GetMedalName(int32_t iId) { return iId >= 0 && iId < MEDAL_COUNT ? MEDAL_NAMES[iId] : nullptr; }

int32_t CMedal::GetId() const { return m_pDescriptor ? m_pDescriptor->m_iMedalId : -1; }

// Without a descriptor the value is 0 and the id -1. Create refuses a null descriptor, so this
// matters only for a medal constructed directly.
int32_t CMedal::GetValue() const { return m_pDescriptor ? m_pDescriptor->m_iNumberParameter : 0; }

// The caller owns the returned medal and deletes it through the virtual destructor. The medal
// keeps the descriptor's address, so the descriptor must outlive it.
CMedal* CMedal::Create(const SMissionMedalEntry* pDescriptor)
{
    if (!pDescriptor)
        return nullptr;
    switch (pDescriptor->m_iMedalId)
    {
// Expands to one case for each medal of the list. Inside CMedal the bare name means the
// enumerator, so the class has to be named with the leading "::".
#define SKARROW_MEDAL_CREATE(NAME)                                                                               \
    case CMedal::NAME:                                                                                           \
        return new ::NAME(pDescriptor);
        SKARROW_MEDAL_LIST(SKARROW_MEDAL_CREATE)
#undef SKARROW_MEDAL_CREATE
    default:
        return nullptr;
    }
}

// Silver and gold read the same counter. Only the value in their descriptors sets them apart, so a
// mission's data decides how much harder gold is.
bool SILVER_COMBAT::Check(const SMedalJudgement& judgement) const
{
    return MedalAtLeast(*this, judgement, &SMissionStatistics::m_iPlanesDestroyed);
}
bool GOLD_COMBAT::Check(const SMedalJudgement& judgement) const
{
    return MedalAtLeast(*this, judgement, &SMissionStatistics::m_iPlanesDestroyed);
}
bool ORDNANCE_TORPEDO::Check(const SMedalJudgement& judgement) const
{
    return MedalAtLeast(*this, judgement, &SMissionStatistics::m_iShipsSunkByTorpedoes);
}
bool NAVAL_OPERATIONS::Check(const SMedalJudgement& judgement) const
{
    return MedalAtLeast(*this, judgement, &SMissionStatistics::m_iShipsSunkByBombs);
}
bool ANTI_ARMOUR_SERVICE::Check(const SMedalJudgement& judgement) const
{
    return MedalAtLeast(*this, judgement, &SMissionStatistics::m_iTanksDestroyed);
}
bool GUNNER_PIN::Check(const SMedalJudgement& judgement) const
{
    return MedalAtLeast(*this, judgement, &SMissionStatistics::m_iVehiclesDestroyedByMachineGun);
}
bool BRITISH_VERSA_I::Check(const SMedalJudgement& judgement) const { return MedalSameModelGroup(*this, judgement); }
bool BRITISH_VERSA_II::Check(const SMedalJudgement& judgement) const { return MedalSameModelGroup(*this, judgement); }
bool SOVIET_VERSA_I::Check(const SMedalJudgement& judgement) const { return MedalSameModelGroup(*this, judgement); }
bool SOVIET_VERSA_II::Check(const SMedalJudgement& judgement) const { return MedalSameModelGroup(*this, judgement); }
bool AMERICAN_VERSA_I::Check(const SMedalJudgement& judgement) const { return MedalSameModelGroup(*this, judgement); }
bool AMERICAN_VERSA_II::Check(const SMedalJudgement& judgement) const { return MedalSameModelGroup(*this, judgement); }
bool AERIAL_COMBAT::Check(const SMedalJudgement& judgement) const
{
    return MedalAtLeast(*this, judgement, &SMissionStatistics::m_iFightersDestroyed);
}
bool ANTI_BOMBER_SERVICE::Check(const SMedalJudgement& judgement) const
{
    return MedalAtLeast(*this, judgement, &SMissionStatistics::m_iBombersDestroyed);
}
bool VIGILANCE_BADGE::Check(const SMedalJudgement& judgement) const
{
    return MedalAtLeast(*this, judgement, &SMissionStatistics::m_iFlaggedPlanesAndKShips);
}
bool ORDNANCE_ROCKETSA::Check(const SMedalJudgement& judgement) const
{
    return MedalAtLeast(*this, judgement, &SMissionStatistics::m_iBuildingsDestroyedByRockets);
}
bool ORDNANCE_BOMBS::Check(const SMedalJudgement& judgement) const
{
    return MedalAtLeast(*this, judgement, &SMissionStatistics::m_iBuildingsDestroyedByBombs);
}
bool TACTICAL_BADGE::Check(const SMedalJudgement& judgement) const
{
    return MedalAtLeast(*this, judgement, &SMissionStatistics::m_iGroundPlanesAndPBuildings);
}
bool ANTIPODEAN_ACE::Check(const SMedalJudgement& judgement) const
{
    return MedalAtLeast(*this, judgement, &SMissionStatistics::m_iInvertedKills);
}
bool PURSUIT_OF_EXCELLENCE::Check(const SMedalJudgement& judgement) const
{
    // An improvement flagged in the statistics wins at once, even without a profile. Otherwise the
    // profile's best solo rating for this mission must equal the maximum, so a player already at
    // the top, who cannot improve, still wins.
    if (judgement.m_pStatistics && judgement.m_pStatistics->m_bBestRatingImproved)
        return true;
    return judgement.m_pProfile &&
           judgement.m_pProfile->GetBestSoloRating(judgement.m_iMission, 3) == SMissionResult::MAX_RATING;
}
bool OPERATIONAL_EFFICIENCY::Check(const SMedalJudgement& judgement) const
{
    return judgement.m_pStatistics && judgement.m_pStatistics->m_bAllSecondaryObjectivesDone;
}
bool PERSEVERANCE_MEDAL::Check(const SMedalJudgement& judgement) const
{
    // The value is a ceiling here, not a floor: with a value of 2, two deaths pass and three fail.
    // Any checkpoint restart loses the medal however few the deaths.
    return judgement.m_pStatistics && judgement.m_pStatistics->m_Current.m_iDeaths <= GetValue() &&
           judgement.m_pStatistics->m_iCheckpointRestarts == 0;
}
bool EXPERIENCED_PILOT::Check(const SMedalJudgement& judgement) const
{
    // Also a ceiling, and inclusive: with a value of 300, a time of 300.0 wins and 300.5 does not.
    return judgement.m_pStatistics && judgement.m_pStatistics->m_Current.m_fAceModeTime <= static_cast<float>(GetValue());
}

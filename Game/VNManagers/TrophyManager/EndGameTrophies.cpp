/*
 * Decides whether trophy conditions hold, from the player's profile, the mission statistics and
 * the current session. Conditions over several missions combine a selector (EveryMissionOfGroups
 * by group, EveryMission by a fixed list) with a test run on each mission. The checks only read,
 * and leave the player events argument unused. A check that needs the profile or the statistics
 * returns false when that pointer is null, before it reads anything through it.
 */
#include "Game/VNManagers/TrophyManager/Trophies.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/Statistics.h"

#include <functional>
#include <initializer_list>

namespace
{
// Passed to the rating getters in place of a difficulty, which is otherwise 0 to 2 here.
constexpr int32_t kTrophyAnyDifficulty = 3;
constexpr int32_t kTrophyNoRating = -1;
constexpr int32_t kTrophyBestRating = 4;

int32_t TrophyCurrentMission()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->m_session.m_currentScene : -1;
}

int32_t TrophyGameType()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->m_session.m_gameType : 0;
}

using TMissionTest = std::function<bool(const SProfile&, int32_t)>;

// Every mission of the groups passes the test (stopping at the first that fails).
bool EveryMissionOfGroups(const SProfile& profile, std::initializer_list<int32_t> groups, const TMissionTest& test)
{
    // Group membership is asked of every mission index, so a mission moved to another group
    // changes these trophies without an edit here. If no mission belongs to the groups, the result
    // is true.
    for (int32_t iMission = 0; iMission < SProfile::MISSIONS; ++iMission)
    {
        bool bInGroups = false;
        for (int32_t iGroup : groups)
            bInGroups = bInGroups || GetTrophyMissionGroup(iMission) == iGroup;
        if (bInGroups && !test(profile, iMission))
            return false;
    }
    return true;
}

bool EveryMission(const SProfile& profile, std::initializer_list<int32_t> missions, const TMissionTest& test)
{
    for (int32_t iMission : missions)
        if (!test(profile, iMission))
            return false;
    return true;
}

bool RatedBestWithAllMedals(const SProfile& profile, int32_t iMission)
{
    // The rating must equal the best exactly. The medals are stored per mission, not per
    // difficulty, so they need not come from the run that earned the rating.
    if (profile.GetBestRating(iMission, kTrophyAnyDifficulty) != kTrophyBestRating)
        return false;
    for (uint8_t bWon : profile.m_aMissionProgress[iMission].m_abMissionMedalWon)
        if (!bWon)
            return false;
    return true;
}

bool CompletedAt(const SProfile& profile, int32_t iMission, int32_t iDifficulty)
{
    // Any rating other than -1 counts as completed, so 0, the lowest, does too.
    return profile.GetBestRating(iMission, iDifficulty) != kTrophyNoRating;
}

bool CompletedOnNormalOrHard(const SProfile& profile, int32_t iMission)
{
    // A mission finished only at difficulty 0 does not pass.
    return CompletedAt(profile, iMission, 1) || CompletedAt(profile, iMission, 2);
}

bool CompletedOnHard(const SProfile& profile, int32_t iMission) { return CompletedAt(profile, iMission, 2); }

bool CompletedAtAll(const SProfile& profile, int32_t iMission)
{
    return CompletedAt(profile, iMission, 0) || CompletedAt(profile, iMission, 1) || CompletedAt(profile, iMission, 2);
}

bool CompletedAny(const SProfile& profile, int32_t iMission)
{
    return CompletedAt(profile, iMission, kTrophyAnyDifficulty);
}

bool CompletedSolo(const SProfile& profile, int32_t iMission)
{
    // Reads the solo rating alone, so a mission finished only in co-op does not count.
    return profile.GetBestSoloRating(iMission, kTrophyAnyDifficulty) != kTrophyNoRating;
}
} // namespace

bool VORENNA_COMPLETE_100_PERCENT::Check(CPlayerEvents*, SProfile*, CStatistics*) { return false; }

bool FIRST_HEROES::Check(CPlayerEvents*, SProfile* pProfile, CStatistics*)
{
    if (!pProfile)
        return false;
    // No group filter here: every mission index must pass, whatever its group.
    for (int32_t iMission = 0; iMission < SProfile::MISSIONS; ++iMission)
        if (!RatedBestWithAllMedals(*pProfile, iMission))
            return false;
    return true;
}

bool V_FOR_VICTORY::Check(CPlayerEvents*, SProfile* pProfile, CStatistics*)
{
    // Both groups are required together: one mission of either group without a rating at
    // difficulty 2 fails the check.
    return pProfile && EveryMissionOfGroups(*pProfile, {0, 3}, CompletedOnHard);
}

bool FAMOUS_ACE::Check(CPlayerEvents*, SProfile* pProfile, CStatistics*)
{
    return pProfile && EveryMissionOfGroups(*pProfile, {2}, RatedBestWithAllMedals);
}

bool I_AM_NOT_A_ROOKIE::Check(CPlayerEvents*, SProfile* pProfile, CStatistics*)
{
    return pProfile && EveryMissionOfGroups(*pProfile, {1}, RatedBestWithAllMedals);
}

bool ARCHIBALD_CERTAINLY_NOT::Check(CPlayerEvents*, SProfile*, CStatistics* pStatistics)
{
    // The limit is inclusive: an accuracy of exactly 0.75 passes.
    return pStatistics && pStatistics->GetAccuracy() >= 0.75f;
}

bool THE_INVICIBLE_ISLAND::Check(CPlayerEvents*, SProfile* pProfile, CStatistics*)
{
    // A fixed list, independent of the mission groups, and the only list in these checks that
    // includes mission 0.
    return pProfile && EveryMission(*pProfile, {0, 1, 2, 3, 4, 5, 8, 23, 24}, CompletedAny);
}

bool DESERT_SANDS::Check(CPlayerEvents*, SProfile* pProfile, CStatistics*)
{
    return pProfile && EveryMissionOfGroups(*pProfile, {1}, CompletedOnNormalOrHard);
}

bool FROZEN_HELL::Check(CPlayerEvents*, SProfile* pProfile, CStatistics*)
{
    return pProfile && EveryMissionOfGroups(*pProfile, {2}, CompletedOnHard);
}

// Passes whenever it is asked, so the moment of the call alone decides when the condition is met.
bool RESTLESS_OCEAN::Check(CPlayerEvents*, SProfile*, CStatistics*) { return true; }

bool WAR_HERO::Check(CPlayerEvents*, SProfile* pProfile, CStatistics*)
{
    return pProfile && EveryMissionOfGroups(*pProfile, {0, 3}, RatedBestWithAllMedals);
}

bool I_GOT_MEN_TO_DEAL_WITH_THAT::Check(CPlayerEvents*, SProfile*, CStatistics* pStatistics)
{
    // A single counted shot is enough to fail.
    return pStatistics && pStatistics->GetShotCount() <= 0;
}

bool TWO_HEADS_ARE_BETTER_THAN_ONE::Check(CPlayerEvents*, SProfile*, CStatistics*)
{
    // The game type must equal split screen exactly, whereas NEW_RECRUIT tests only the bit. A
    // type with that bit and others set fails both.
    return TrophyCurrentMission() != 0 && TrophyGameType() == GAME_TYPE_SPLIT_SCREEN;
}

bool BULLETPROOF_AIRCRAFT::Check(CPlayerEvents*, SProfile*, CStatistics* pStatistics)
{
    // Deaths and checkpoint restarts are separate counters and both must be 0, so restarting
    // without dying also fails. Mission 0 never qualifies.
    return pStatistics && TrophyCurrentMission() != 0 && pStatistics->m_Current.m_iDeaths == 0 &&
           pStatistics->m_iCheckpointRestarts == 0;
}

bool TEST_PILOT::Check(CPlayerEvents*, SProfile* pProfile, CStatistics* pStatistics)
{
    const int32_t iMission = TrophyCurrentMission();
    // The pointers are tested first because the later terms read through them. The scheme is the
    // one set at the time of the check, so m_bControlsChanged must also be false for the mission
    // to count.
    return pProfile && pStatistics && iMission != 0 &&
           pProfile->GetPadSteeringScheme() == CControllerManager::EMCM_SIMULATION && !pStatistics->m_bControlsChanged &&
           pProfile->GetBestSoloRating(iMission, kTrophyAnyDifficulty) != kTrophyNoRating;
}

bool NEW_RECRUIT::Check(CPlayerEvents*, SProfile* pProfile, CStatistics*)
{
    // A bit test, so every game type that contains the split-screen bit is refused, not only the
    // plain one.
    if (!pProfile || (TrophyGameType() & GAME_TYPE_SPLIT_SCREEN) != 0)
        return false;
    // The solo rating is taken also where the co-op one was the better.
    int32_t iBest = kTrophyNoRating;
    for (int32_t iDifficulty : {2, 1, 0})
    {
        const SMissionResult& result = pProfile->m_aMissionProgress[0].m_aResults[iDifficulty];
        if (result.m_iBestSoloRating > iBest || result.m_iBestCoopRating > iBest)
            iBest = pProfile->GetBestSoloRating(0, iDifficulty);
    }
    return iBest != kTrophyNoRating;
}

bool ACE_BANDAGE::Check(CPlayerEvents*, SProfile*, CStatistics* pStatistics)
{
    // Any ace mode time above 0 fails the check, however short.
    return pStatistics && TrophyCurrentMission() != 0 && !(pStatistics->m_Current.m_fAceModeTime > 0.0f);
}

bool THE_ONSLAUGHT::Check(CPlayerEvents*, SProfile* pProfile, CStatistics*)
{
    // The missions of THE_INVICIBLE_ISLAND without mission 0, and each needs a solo rating; a
    // co-op one does not help.
    return pProfile && EveryMission(*pProfile, {1, 2, 3, 4, 5, 8, 23, 24}, CompletedSolo);
}

bool THE_ROAD_TO_VICTORY::Check(CPlayerEvents*, SProfile* pProfile, CStatistics*)
{
    // Shares no mission with the list of THE_ONSLAUGHT, so progress toward one adds nothing to the
    // other.
    return pProfile && EveryMission(*pProfile, {6, 7, 22, 25, 26, 27, 28, 29}, CompletedSolo);
}

bool EASTERN_WINDS::Check(CPlayerEvents*, SProfile* pProfile, CStatistics*)
{
    return pProfile && EveryMissionOfGroups(*pProfile, {2}, CompletedSolo);
}

bool THE_SANDS_OF_AFRICA::Check(CPlayerEvents*, SProfile* pProfile, CStatistics*)
{
    return pProfile && EveryMissionOfGroups(*pProfile, {1}, CompletedSolo);
}

bool BLIZZARD::Check(CPlayerEvents*, SProfile* pProfile, CStatistics*)
{
    // The middle of three steps over group 2: FROZEN_HELL wants difficulty 2 on each mission, this
    // accepts 1 or 2, and SNOWMAN accepts 0 as well. Meeting a stricter one meets the looser ones
    // too.
    return pProfile && EveryMissionOfGroups(*pProfile, {2}, CompletedOnNormalOrHard);
}

bool SNOWMAN::Check(CPlayerEvents*, SProfile* pProfile, CStatistics*)
{
    return pProfile && EveryMissionOfGroups(*pProfile, {2}, CompletedAtAll);
}

bool SANDSTORM::Check(CPlayerEvents*, SProfile* pProfile, CStatistics*)
{
    return pProfile && EveryMissionOfGroups(*pProfile, {1}, CompletedOnHard);
}

bool SAND_BOX::Check(CPlayerEvents*, SProfile* pProfile, CStatistics*)
{
    // The loosest of the three steps over group 1, below DESERT_SANDS (1 or 2) and SANDSTORM (2
    // only). The difficulties may be mixed: one mission finished at 0 and the next at 2 both
    // count.
    return pProfile && EveryMissionOfGroups(*pProfile, {1}, CompletedAtAll);
}

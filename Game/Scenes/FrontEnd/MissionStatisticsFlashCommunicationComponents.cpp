/*
 * Answers a menu movie's questions about missions by reading the global data, the profiles and the
 * statistics. A constructor registers handlers under the names the movie calls; a handler checks
 * its numbers, finds the scene or mission, and returns a value, a text or an array through
 * MovieValues. The small Stats functions at the top do the lookups and turn a missing object or an
 * index out of range into null, -1 or 0, and the handlers turn that into empty answers. The
 * in-game component takes its scene from the session and its numbers from the running statistics,
 * while the menu component looks up a mission key and reads stored results.
 */
#include "Game/Scenes/FrontEnd/MissionStatisticsFlashCommunicationComponents.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/Scenes/FrontEnd/MainMenuDataHandler.h"
#include "Game/Scenes/FrontEnd/MissionMenuDataCommunicationComponent.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace
{
// Null without global data. Callers test the pointer and go on with empty values, so a movie may
// ask before the data exists.
CProfileData* StatsProfiles()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->GetProfileData() : nullptr;
}

// The profile's record of the mission, null for a mission outside the profile's.
const SMissionProgress* StatsMissionProgress(int32_t iMission)
{
    CProfileData* pProfiles = StatsProfiles();
    const SProfile* pProfile = pProfiles ? pProfiles->GetProfile(0) : nullptr;
    // The scene number serves directly as index into the mission array, so this check is what
    // protects the access. It also catches -1, which means no scene in StatsCurrentScene and an
    // unknown key in GetMissionAndIndex.
    if (!pProfile || iMission < 0 || iMission >= SProfile::MISSIONS)
        return nullptr;
    return &pProfile->m_aMissionProgress[iMission];
}

// Finds the medal entry of a slot: which medal it is and the parameters for its text. The scene
// has to lie below both the profile's mission count and the scene table's size, because the two
// limits are separate constants. The pointer leads into the global medal data and is not the
// caller's to delete.
const SMissionMedalEntry* StatsMedalEntry(int32_t iScene, int32_t iSlot)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData || iScene < 0 || iScene >= SProfile::MISSIONS || iScene >= SCENE_CONFIG_COUNT || iSlot < 0 ||
        iSlot >= SMissionMedalDesc::ENTRIES_COUNT)
        return nullptr;
    const SMissionMedalDesc* pDesc = pGlobalData->m_medalData.GetMissionMedalDesc(iScene);
    return pDesc ? &pDesc->m_aEntries[iSlot] : nullptr;
}

// Goes from a slot's entry to the shared description of its medal. An id outside the medal table
// gives null, which ends as an empty name or text.
const SMedalDesc* StatsMedalOf(const SMissionMedalEntry& entry)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData || entry.m_iMedalId < 0 || entry.m_iMedalId >= CMedalData::MEDALS_COUNT)
        return nullptr;
    return pGlobalData->m_medalData.GetMedalDesc(entry.m_iMedalId);
}

// Without global data the scene is -1, a value that fails the lower bound of each table check it
// is passed to.
int32_t StatsCurrentScene()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->m_session.m_currentScene : -1;
}

// The game type is a set of flags to be tested with &. The 0 given without global data has no flag
// set, so neither the single screen nor the split screen test holds.
int32_t StatsCurrentGameType()
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->m_session.m_gameType : 0;
}

// Digits and the minus sign are plain ASCII, so copying char by char into 16-bit units gives
// correct text: -12 becomes the three units '-', '1', '2'.
std::u16string StatsWideNumber(int32_t iNumber)
{
    const std::string sNarrow = std::to_string(iNumber);
    return std::u16string(sNarrow.begin(), sNarrow.end());
}

// Reads player 0's stored record, not the running statistics. The slot is not checked here:
// callers must pass 0..2, which they get from GetIndex or from a loop up to MEDAL_SLOTS.
bool StatsMedalWon(int32_t iMission, int32_t iSlot)
{
    const SMissionProgress* pProgress = StatsMissionProgress(iMission);
    return pProgress && pProgress->m_abMissionMedalWon[iSlot] != 0;
}
} // namespace

// --- the base

std::u16string CMissionBaseStatisticsFlashCommunicationComponent::LookUpText(const char* szKey) const
{
    // Any missing link, be it engine, text manager, key or text, gives the empty string. The key's
    // pointer is tested before its first character is read. The text is copied, so the caller does
    // not depend on the text manager's memory.
    COrvexEngine* pEngine = GetOrvexEngine();
    const CTextManager* pTexts = pEngine ? pEngine->GetTextManager() : nullptr;
    const char16_t* szText = pTexts && szKey && *szKey ? pTexts->GetText(szKey) : nullptr;
    return szText ? std::u16string(szText) : std::u16string();
}

std::u16string CMissionBaseStatisticsFlashCommunicationComponent::FormatMedalText(const std::u16string& sFormat,
                                                                                  int32_t iNumber, const char* szKey) const
{
    // Works on a copy and moves one position forward through it. "Destroy %d %s" with 5 and a key
    // whose text is "tanks": the marker at 8 becomes "5" and the search resumes at 9, the marker
    // at 10 becomes "tanks", and from 15, the end, no '%' is found.
    std::u16string sResult = sFormat;
    size_t uPosition = 0;
    while ((uPosition = sResult.find(u'%', uPosition)) != std::u16string::npos)
    {
        // A '%' as the last character has no successor; the zero used instead matches neither
        // marker, so the sign stays.
        const char16_t cNext = uPosition + 1 < sResult.size() ? sResult[uPosition + 1] : u'\0';
        std::u16string sInserted;
        if (cNext == u'd')
            sInserted = StatsWideNumber(iNumber);
        else if (cNext == u's')
            sInserted = LookUpText(szKey);
        else
        {
            // Skips the '%' alone and not the character after it, since that one may start a
            // marker: "%%d" with 5 becomes "%5".
            ++uPosition;
            continue;
        }
        // Both characters of the marker go. When the inserted text is empty the position stays
        // put, yet the loop still ends because the string has become two characters shorter.
        sResult.replace(uPosition, 2, sInserted);
        // On after the inserted text: a '%' in it is text, not a marker.
        uPosition += sInserted.size();
    }
    return sResult;
}

std::u16string CMissionBaseStatisticsFlashCommunicationComponent::GetMedalDescriptionText(int32_t iScene, int32_t iSlot,
                                                                                          bool bShort) const
{
    // Two tables work together: the medal's description holds the text keys, the mission's entry
    // holds the number and the string key put into them. The same medal can thus appear in several
    // missions with different targets. Once pMedal is set, pEntry is set too, so it needs no
    // second check below.
    const SMissionMedalEntry* pEntry = StatsMedalEntry(iScene, iSlot);
    const SMedalDesc* pMedal = pEntry ? StatsMedalOf(*pEntry) : nullptr;
    if (!pMedal)
        return std::u16string();
    const char* szKey = bShort ? pMedal->m_sDescriptionLockitId.c_str() : pMedal->m_sLongDescriptionLockitId.c_str();
    return FormatMedalText(LookUpText(szKey), pEntry->m_iNumberParameter, pEntry->m_sStringParameter.c_str());
}

std::string CMissionBaseStatisticsFlashCommunicationComponent::GetMedalNameKey(int32_t iScene, int32_t iSlot)
{
    // Gives the key itself, without a lookup in the text manager, unlike GetMedalDescriptionText.
    // The log uses this too, so its line does not depend on the language.
    const SMissionMedalEntry* pEntry = StatsMedalEntry(iScene, iSlot);
    const SMedalDesc* pMedal = pEntry ? StatsMedalOf(*pEntry) : nullptr;
    return pMedal ? std::string(pMedal->m_sNameLockitId.c_str()) : std::string();
}

float CMissionBaseStatisticsFlashCommunicationComponent::GetAccuracy(const SMissionStatistics& s)
{
    // The cast of the first term makes the whole sum 64-bit, so four large counters cannot
    // overflow on the way. Hits are added the same way below.
    const int64_t iShots = static_cast<int64_t>(s.m_iMachineGunRounds) + s.m_iRocketsFired + s.m_iBombsDropped +
                           s.m_iTorpedoesLaunched;
    const int64_t iHits = static_cast<int64_t>(s.m_iMachineGunHits) + s.m_iRocketHits + s.m_iBombHits + s.m_iTorpedoHits;
    if (iShots <= 0)
        return 0.0f;
    // The counters may hold more hits than shots; the ratio is then held at 1 and not shown as
    // more than 100 percent.
    if (iHits > iShots)
        return 1.0f;
    const float fRatio = static_cast<float>(iHits) / static_cast<float>(iShots);
    // The cast to an integer cuts off the fraction: 2 hits of 3 shots give 0.6667, times 100 is
    // 66.67, cut to 66, returned as 0.66.
    return static_cast<float>(static_cast<int32_t>(fRatio * 100.0f)) * 0.01f;
}

void CMissionBaseStatisticsFlashCommunicationComponent::FillStatistics(const SMissionStatistics& s,
                                                                       CVectorAnimationRegisterParameter& array) const
{
    // The movie gets these values without names, so the position is their meaning: accuracy is at
    // index 2, the mission time at 3, and team 1 comes before team 0. Inserting or swapping a
    // value shifts what the screens show. One value too many does not compile, but one too few
    // compiles and leaves a 0 at the end.
    const float afValues[STATISTICS_COUNT] = {
        static_cast<float>(s.m_iCountedKills),     static_cast<float>(s.m_iDeaths),
        GetAccuracy(s),                            s.m_fMissionTime,
        static_cast<float>(s.m_iPlanesDestroyed),  static_cast<float>(s.m_iBuildingsDestroyed),
        static_cast<float>(s.m_iShipsSunk),        static_cast<float>(s.m_iVehiclesDestroyed),
        static_cast<float>(s.m_iTeam1Destroyed),   static_cast<float>(s.m_iTeam0Destroyed),
        static_cast<float>(s.m_iMachineGunRounds), static_cast<float>(s.m_iMachineGunHits),
        static_cast<float>(s.m_iRocketsFired),     static_cast<float>(s.m_iRocketHits),
        static_cast<float>(s.m_iBombsDropped),     static_cast<float>(s.m_iBombHits),
        static_cast<float>(s.m_iTorpedoesLaunched), static_cast<float>(s.m_iTorpedoHits)};
    for (float fValue : afValues)
        MovieValues::AddNumber(array, fValue);
}

void CMissionBaseStatisticsFlashCommunicationComponent::FillSplitStatistics(const SMissionStatistics& statistics,
                                                                            CVectorAnimationRegisterParameter& array) const
{
    // Split screen gets the same eighteen values. As a virtual method of its own it lets a derived
    // class change the split list without touching the other.
    FillStatistics(statistics, array);
}

// --- in the mission

CMissionInGameStatisticsFlashCommunicationComponent::CMissionInGameStatisticsFlashCommunicationComponent(
    CVectorAnimation* pMovie)
    : CMissionBaseStatisticsFlashCommunicationComponent(pMovie)
{
    // Each line ties a handler to the name the movie calls and to the arguments it passes, where
    // "f" is a number and "" is none. The name is repeated in the handler for its reports, so
    // rename both together. The number of lines here matches FUNCTIONS.
    typedef CMissionInGameStatisticsFlashCommunicationComponent C;
    Install(this, &C::OnGetCurrentMissionMedalStatus, "GetCurrentMissionMedalStatus", "f");
    Install(this, &C::OnGetCurrentMissionMedalShortDescription, "GetCurrentMissionMedalShortDescription", "f");
    Install(this, &C::OnGetCurrentMissionMedalName, "GetCurrentMissionMedalName", "f");
    Install(this, &C::OnGetCurrentMissionRating, "GetCurrentMissionRating", "");
    Install(this, &C::OnGetCurrentMissionScore, "GetCurrentMissionScore", "f");
    Install(this, &C::OnGetCurrentMissionStatistics, "GetCurrentMissionStatistics", "f");
    Install(this, &C::OnGetCurrentMissionStarRatings, "GetCurrentMissionStarRatings", "f");
    Install(this, &C::OnGetCurrentMissionSurvivalStats, "GetCurrentMissionSurvivalStats", "f");
}

int32_t CMissionInGameStatisticsFlashCommunicationComponent::GetCurrentScore(int32_t iPlayer)
{
    CProfileData* pProfiles = StatsProfiles();
    // On one screen both player numbers lead to block 0, so asking for player 1 there answers
    // player 0's score. Block 1 is read only for player 1 without the single screen flag.
    const bool bOneScreen = (StatsCurrentGameType() & GAME_TYPE_SINGLE_SCREEN) != 0;
    CStatistics* pStatistics = pProfiles ? pProfiles->GetStatistics(bOneScreen || iPlayer != 1 ? 0 : 1) : nullptr;
    return pStatistics ? pStatistics->GetCurrent().m_iScore : 0;
}

int32_t CMissionInGameStatisticsFlashCommunicationComponent::GetCurrentRating()
{
    // Added up in 64 bits so that two large scores cannot overflow before the clamp below.
    int64_t iSum = GetCurrentScore(0);
    // The second score must be left out on one screen: GetCurrentScore(1) would return player 0's
    // score again, and a run of 500 would be rated as 1000.
    if ((StatsCurrentGameType() & GAME_TYPE_SINGLE_SCREEN) == 0)
        iSum += GetCurrentScore(1);
    // The two players' scores add up to the top of 32 bits at most, never round past it.
    const int32_t iScore = static_cast<int32_t>(std::clamp<int64_t>(iSum, INT32_MIN, INT32_MAX));
    const int32_t iScene = StatsCurrentScene();
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData || iScene < 0 || iScene >= SCENE_CONFIG_COUNT)
        return 0;
    const CMissionRatingDescriptor* pRating = pGlobalData->m_missionRatingData.GetRating(iScene, iScore);
    // No rating descriptor or a negative star value ends as 0, the same answer as for a scene
    // outside the table.
    return pRating && pRating->m_iStars > 0 ? pRating->m_iStars : 0;
}

void CMissionInGameStatisticsFlashCommunicationComponent::LogMissionStatistics()
{
    const int32_t iScene = StatsCurrentScene();
    std::string sMedal = "none";
    // Slots are tried in order and the first won medal ends the search, even when it has no name
    // key, in which case the line says "none". The flags come from the stored profile, so a medal
    // shows up here only once it has been written there.
    for (int32_t iSlot = 0; iSlot < MEDAL_SLOTS; ++iSlot)
        if (StatsMedalWon(iScene, iSlot))
        {
            const std::string sKey = GetMedalNameKey(iScene, iSlot);
            sMedal = sKey.empty() ? "none" : sKey;
            break;
        }
    const char* szScene = iScene >= 0 && iScene < SCENE_CONFIG_COUNT ? GetSceneFileName(iScene) : nullptr;
    // On a split screen the score is player 0's alone, while the rating counts both players. The
    // "%s" arguments must not be null, hence the replacement for a missing scene name.
    OrvexRunLog("mission statistics of %s: score %d, rating %d, medal %s", szScene ? szScene : "(no scene)",
                static_cast<int>(GetCurrentScore(0)), static_cast<int>(GetCurrentRating()), sMedal.c_str());
}

void CMissionInGameStatisticsFlashCommunicationComponent::OnGetCurrentMissionMedalStatus(CVectorAnimationArgs* pArgs)
{
    int32_t iSlot = 0;
    // GetIndex takes the argument's position, then the lowest and highest value allowed. When it
    // refuses, iSlot is not used and no return value is set; the other handlers follow the same
    // pattern.
    if (MovieValues::GetIndex(pArgs, 0, 0, MEDAL_SLOTS - 1, iSlot, "GetCurrentMissionMedalStatus"))
        MovieValues::ReturnBool(pArgs, StatsMedalWon(StatsCurrentScene(), iSlot));
}

void CMissionInGameStatisticsFlashCommunicationComponent::OnGetCurrentMissionMedalShortDescription(CVectorAnimationArgs* pArgs)
{
    int32_t iSlot = 0;
    if (MovieValues::GetIndex(pArgs, 0, 0, MEDAL_SLOTS - 1, iSlot, "GetCurrentMissionMedalShortDescription"))
        MovieValues::ReturnWString(pArgs, GetMedalDescriptionText(StatsCurrentScene(), iSlot, true).c_str());
}

void CMissionInGameStatisticsFlashCommunicationComponent::OnGetCurrentMissionMedalName(CVectorAnimationArgs* pArgs)
{
    int32_t iSlot = 0;
    // The returned string is a temporary that lives until the end of this statement, so its
    // c_str() pointer holds for the whole call. The description handlers rely on the same rule.
    if (MovieValues::GetIndex(pArgs, 0, 0, MEDAL_SLOTS - 1, iSlot, "GetCurrentMissionMedalName"))
        MovieValues::ReturnString(pArgs, GetMedalNameKey(StatsCurrentScene(), iSlot).c_str());
}

void CMissionInGameStatisticsFlashCommunicationComponent::OnGetCurrentMissionRating(CVectorAnimationArgs* pArgs)
{
    MovieValues::ReturnNumber(pArgs, static_cast<float>(GetCurrentRating()));
}

void CMissionInGameStatisticsFlashCommunicationComponent::OnGetCurrentMissionScore(CVectorAnimationArgs* pArgs)
{
    int32_t iPlayer = 0;
    // The movie receives numbers as float, which holds whole numbers exactly up to 16777216; a
    // larger score may arrive rounded.
    if (MovieValues::GetIndex(pArgs, 0, 0, 1, iPlayer, "GetCurrentMissionScore"))
        MovieValues::ReturnNumber(pArgs, static_cast<float>(GetCurrentScore(iPlayer)));
}

void CMissionInGameStatisticsFlashCommunicationComponent::OnGetCurrentMissionStatistics(CVectorAnimationArgs* pArgs)
{
    int32_t iPlayer = 0;
    if (!MovieValues::GetIndex(pArgs, 0, 0, 1, iPlayer, "GetCurrentMissionStatistics"))
        return;
    CProfileData* pProfiles = StatsProfiles();
    // The player number picks the block as it is, whereas GetCurrentScore sends both players to
    // block 0 on one screen.
    CStatistics* pStatistics = pProfiles ? pProfiles->GetStatistics(iPlayer) : nullptr;
    // Stands in when there are no statistics, so that the movie still gets a list of full length.
    // It is a named object because block refers to it until the array is filled.
    const SMissionStatistics none;
    const SMissionStatistics& block = pStatistics ? pStatistics->GetCurrent() : none;
    CVectorAnimationRegisterParameter array;
    if ((StatsCurrentGameType() & GAME_TYPE_SPLIT_SCREEN) != 0)
        FillSplitStatistics(block, array);
    else
        FillStatistics(block, array);
    MovieValues::ReturnArray(pArgs, array);
}

void CMissionInGameStatisticsFlashCommunicationComponent::OnGetCurrentMissionStarRatings(CVectorAnimationArgs* pArgs)
{
    // Three numbers the pages expect; the run's rating is asked for by itself.
    CVectorAnimationRegisterParameter array;
    for (int i = 0; i < 3; ++i)
        MovieValues::AddNumber(array, 0.0f);
    MovieValues::ReturnArray(pArgs, array);
}

void CMissionInGameStatisticsFlashCommunicationComponent::OnGetCurrentMissionSurvivalStats(CVectorAnimationArgs* pArgs)
{
    int32_t iPlayer = 0;
    if (!MovieValues::GetIndex(pArgs, 0, 0, 1, iPlayer, "GetCurrentMissionSurvivalStats"))
        return;
    CProfileData* pProfiles = StatsProfiles();
    const CStatistics* pStatistics = pProfiles ? pProfiles->GetStatistics(iPlayer) : nullptr;
    const SProfile* pProfile = pProfiles ? pProfiles->GetProfile(iPlayer) : nullptr;
    const int32_t iScene = StatsCurrentScene();
    // Turns the scene number into a place in the best score table: the first quick play mission is
    // 0, the next one 1. A scene before them gives a negative number and one past the last map
    // fails the upper bound; both answer a best score of 0.
    const int32_t iMap = iScene - SProfile::FIRST_QUICK_PLAY_MISSION;
    CVectorAnimationRegisterParameter array;
    // The order is fixed for the movie: the running score first, then the stored best score of the
    // same player.
    MovieValues::AddNumber(array, static_cast<float>(pStatistics ? pStatistics->m_iQuickPlayScore : 0));
    MovieValues::AddNumber(array, static_cast<float>(pProfile && iMap >= 0 && iMap < SProfile::QUICK_PLAY_MAPS
                                                         ? pProfile->m_aiQuickPlayBestScores[iMap]
                                                         : 0));
    MovieValues::ReturnArray(pArgs, array);
}

// --- in the main menu

CMissionMenuStatisticsFlashCommunicationComponent::CMissionMenuStatisticsFlashCommunicationComponent(
    CVectorAnimation* pMovie, CMainMenuDataHandler* pDataHandler)
    : CMissionBaseStatisticsFlashCommunicationComponent(pMovie), m_pDataHandler(pDataHandler)
{
    // The mission key is the first argument in all these calls and the difficulty or medal slot
    // the last. With "sf" that number is argument 1; with "sff" it is argument 2, as the solo or
    // co-op choice sits between them.
    typedef CMissionMenuStatisticsFlashCommunicationComponent C;
    Install(this, &C::OnGetMissionStatistics, "GetMissionStatistics", "sf");
    Install(this, &C::OnGetMissionRating, "GetMissionRating", "sff");
    Install(this, &C::OnGetMissionScore, "GetMissionScore", "sff");
    Install(this, &C::OnGetMissionMedalStatus, "GetMissionMedalStatus", "sf");
    Install(this, &C::OnGetMissionMedalLongDescription, "GetMissionMedalLongDescription", "sf");
    Install(this, &C::OnGetMissionMedalShortDescription, "GetMissionMedalShortDescription", "sf");
    Install(this, &C::OnGetMissionMedalNameId, "GetMissionMedalNameId", "sf");
}

bool CMissionMenuStatisticsFlashCommunicationComponent::GetMissionAndIndex(const CVectorAnimationArgs* pArgs, int i,
                                                                           int32_t& iMission, int32_t& iIndex,
                                                                           const char* szFunction) const
{
    // One range, 0..2, serves difficulties and medal slots alike. This check comes first, so a
    // refused number ends the call before the key is looked up.
    if (!MovieValues::GetIndex(pArgs, i, 0, 2, iIndex, szFunction))
        return false;
    const char* szKey = VectorAnimationArgs::GetString(pArgs, 0, szFunction);
    // An unknown key is not a refusal: the method still returns true, and the mission number it
    // passes on fails the later range checks, so the movie gets the answers of an unplayed
    // mission.
    iMission = CMissionMenuDataCommunicationComponent::GetProfileMission(m_pDataHandler, szKey, szFunction);
    return true;
}

void CMissionMenuStatisticsFlashCommunicationComponent::OnGetMissionStatistics(CVectorAnimationArgs* pArgs)
{
    int32_t iMission = -1;
    int32_t iDifficulty = 0;
    if (!GetMissionAndIndex(pArgs, 1, iMission, iDifficulty, "GetMissionStatistics"))
        return;
    const SMissionProgress* pProgress = StatsMissionProgress(iMission);
    const SMissionStatistics none;
    CVectorAnimationRegisterParameter array;
    // The difficulty has already been checked, so it can index the results directly.
    FillStatistics(pProgress ? pProgress->m_aResults[iDifficulty].m_BestRunStatistics : none, array);
    MovieValues::ReturnArray(pArgs, array);
}

void CMissionMenuStatisticsFlashCommunicationComponent::ReturnBestResult(CVectorAnimationArgs* pArgs, const char* szFunction,
                                                                          int32_t iNone, int32_t SMissionResult::*pSolo,
                                                                          int32_t SMissionResult::*pCoop)
{
    int32_t iMission = -1;
    int32_t iDifficulty = 0;
    if (!GetMissionAndIndex(pArgs, 2, iMission, iDifficulty, szFunction))
        return;
    // Any number but 0 means co-op; there is no range to check. The pointers to members then
    // choose the field: for GetMissionRating with co-op 1 and difficulty 2 the answer is
    // m_aResults[2].m_iBestCoopRating.
    const bool bCoop = MovieValues::GetInt(pArgs, 1, szFunction) != 0;
    const SMissionProgress* pProgress = StatsMissionProgress(iMission);
    int32_t iValue = iNone;
    if (pProgress)
        iValue = pProgress->m_aResults[iDifficulty].*(bCoop ? pCoop : pSolo);
    MovieValues::ReturnNumber(pArgs, static_cast<float>(iValue));
}

void CMissionMenuStatisticsFlashCommunicationComponent::OnGetMissionRating(CVectorAnimationArgs* pArgs)
{
    // A rating needs a value of its own for "no record", since 0 is also a possible star value.
    // OnGetMissionScore can simply use 0.
    ReturnBestResult(pArgs, "GetMissionRating", SMissionResult::NO_RATING, &SMissionResult::m_iBestSoloRating,
                     &SMissionResult::m_iBestCoopRating);
}

void CMissionMenuStatisticsFlashCommunicationComponent::OnGetMissionScore(CVectorAnimationArgs* pArgs)
{
    ReturnBestResult(pArgs, "GetMissionScore", 0, &SMissionResult::m_iBestScore, &SMissionResult::m_iBestCoopScore);
}

void CMissionMenuStatisticsFlashCommunicationComponent::OnGetMissionMedalStatus(CVectorAnimationArgs* pArgs)
{
    int32_t iMission = -1;
    int32_t iSlot = 0;
    if (GetMissionAndIndex(pArgs, 1, iMission, iSlot, "GetMissionMedalStatus"))
        MovieValues::ReturnBool(pArgs, StatsMedalWon(iMission, iSlot));
}

void CMissionMenuStatisticsFlashCommunicationComponent::OnMedalDescription(CVectorAnimationArgs* pArgs, bool bShort,
                                                                           const char* szFunction)
{
    // Shared by the long and the short description. The movie's function name is passed along so
    // that a refused slot is reported under the call that was really made.
    int32_t iMission = -1;
    int32_t iSlot = 0;
    if (GetMissionAndIndex(pArgs, 1, iMission, iSlot, szFunction))
        MovieValues::ReturnWString(pArgs, GetMedalDescriptionText(iMission, iSlot, bShort).c_str());
}

void CMissionMenuStatisticsFlashCommunicationComponent::OnGetMissionMedalLongDescription(CVectorAnimationArgs* pArgs)
{
    OnMedalDescription(pArgs, false, "GetMissionMedalLongDescription");
}

void CMissionMenuStatisticsFlashCommunicationComponent::OnGetMissionMedalShortDescription(CVectorAnimationArgs* pArgs)
{
    OnMedalDescription(pArgs, true, "GetMissionMedalShortDescription");
}

void CMissionMenuStatisticsFlashCommunicationComponent::OnGetMissionMedalNameId(CVectorAnimationArgs* pArgs)
{
    int32_t iMission = -1;
    int32_t iSlot = 0;
    if (GetMissionAndIndex(pArgs, 1, iMission, iSlot, "GetMissionMedalNameId"))
        MovieValues::ReturnString(pArgs, GetMedalNameKey(iMission, iSlot).c_str());
}

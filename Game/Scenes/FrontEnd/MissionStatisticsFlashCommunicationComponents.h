// How a mission went, for the menu movies: the score and star rating, the mission's medals with
// their names and descriptions, and eighteen combat statistics. The base holds what both menus
// share (the medal texts, the statistics list); the in-game component talks about the mission
// being played (the session's scene, the players' live statistics), the menu component about
// any campaign mission by its mission key, from player 0's profile. They only read.
//
// Numbers from the movie used as a medal slot (0..2), player (0..1) or difficulty (0..2) are
// checked: one outside is reported and the call answers nothing. A scene outside the
// profile's missions (no mission, an unknown key) answers the values of a mission never
// played: no medals, rating -1, score 0, statistics 0.
#pragma once

#include "Game/Scenes/FrontEnd/FlashCommunicationComponent.h"

#include <string>

class CMainMenuDataHandler;
struct SMissionStatistics;
struct SMissionResult;

class CMissionBaseStatisticsFlashCommunicationComponent : public CBaseFlashCommunicationComponent
{
public:
    static constexpr int32_t STATISTICS_COUNT = 18;
    static constexpr int32_t MEDAL_SLOTS = 3;

    explicit CMissionBaseStatisticsFlashCommunicationComponent(CVectorAnimation* pMovie)
        : CBaseFlashCommunicationComponent(pMovie)
    {
    }

    // The format with every "%d" replaced by the number and every "%s" by the localised text of
    // the key (empty when the key has none); any other '%' stays. The search goes on after what
    // was inserted, so an inserted text is never read as a format.
    virtual std::u16string FormatMedalText(const std::u16string& sFormat, int32_t iNumber, const char* szKey) const;
    // The short (description) or long text of the medal in that slot of the scene, formatted
    // with the slot's parameters; empty for a scene or slot outside the tables.
    virtual std::u16string GetMedalDescriptionText(int32_t iScene, int32_t iSlot, bool bShort) const;
    // The medal name key of the slot of the scene; "" outside the tables.
    static std::string GetMedalNameKey(int32_t iScene, int32_t iSlot);
    // The eighteen values of the block appended to the array, in the statistics screens' order.
    virtual void FillStatistics(const SMissionStatistics& statistics, CVectorAnimationRegisterParameter& array) const;
    virtual void FillSplitStatistics(const SMissionStatistics& statistics, CVectorAnimationRegisterParameter& array) const;
    // Hits / shots of the block rounded down to 0.01; 0 without a shot, at most 1.
    static float GetAccuracy(const SMissionStatistics& statistics);
    // The localised text of a key; empty for none.
    virtual std::u16string LookUpText(const char* szKey) const;
};

class CMissionInGameStatisticsFlashCommunicationComponent : public CMissionBaseStatisticsFlashCommunicationComponent
{
public:
    static constexpr int32_t FUNCTIONS = 8;

    explicit CMissionInGameStatisticsFlashCommunicationComponent(CVectorAnimation* pMovie);

    virtual void OnGetCurrentMissionMedalStatus(CVectorAnimationArgs* pArgs);
    virtual void OnGetCurrentMissionMedalShortDescription(CVectorAnimationArgs* pArgs);
    virtual void OnGetCurrentMissionMedalName(CVectorAnimationArgs* pArgs);
    virtual void OnGetCurrentMissionRating(CVectorAnimationArgs* pArgs);
    virtual void OnGetCurrentMissionScore(CVectorAnimationArgs* pArgs);
    virtual void OnGetCurrentMissionStatistics(CVectorAnimationArgs* pArgs);
    virtual void OnGetCurrentMissionStarRatings(CVectorAnimationArgs* pArgs);
    virtual void OnGetCurrentMissionSurvivalStats(CVectorAnimationArgs* pArgs);

    // The score of the run of player 0 or 1 (one player on one screen: player 0's).
    static int32_t GetCurrentScore(int32_t iPlayer);
    // The star index of the run's score (split screen: both players' scores together).
    static int32_t GetCurrentRating();
    // The run log's line of the mission shown as accomplished: "mission statistics of <scene
    // file>: score N, rating N, medal <name key of the first medal won, or none>".
    static void LogMissionStatistics();
};

class CMissionMenuStatisticsFlashCommunicationComponent : public CMissionBaseStatisticsFlashCommunicationComponent
{
public:
    static constexpr int32_t FUNCTIONS = 7;

    // The data handler is kept, not owned.
    CMissionMenuStatisticsFlashCommunicationComponent(CVectorAnimation* pMovie, CMainMenuDataHandler* pDataHandler);

    virtual void OnGetMissionStatistics(CVectorAnimationArgs* pArgs);
    virtual void OnGetMissionRating(CVectorAnimationArgs* pArgs);
    virtual void OnGetMissionScore(CVectorAnimationArgs* pArgs);
    virtual void OnGetMissionMedalStatus(CVectorAnimationArgs* pArgs);
    virtual void OnGetMissionMedalLongDescription(CVectorAnimationArgs* pArgs);
    virtual void OnGetMissionMedalShortDescription(CVectorAnimationArgs* pArgs);
    virtual void OnGetMissionMedalNameId(CVectorAnimationArgs* pArgs);

private:
    // The mission key's profile mission (-1 when none) and the checked number at i (a
    // difficulty or medal slot); false when the number is refused.
    // The best result's field of the mission and difficulty the movie names (arguments 0 and
    // 2), solo or co-op by argument 1; iNone without a record.
    void ReturnBestResult(CVectorAnimationArgs* pArgs, const char* szFunction, int32_t iNone,
                          int32_t SMissionResult::*pSolo, int32_t SMissionResult::*pCoop);
    bool GetMissionAndIndex(const CVectorAnimationArgs* pArgs, int i, int32_t& iMission, int32_t& iIndex,
                            const char* szFunction) const;
    void OnMedalDescription(CVectorAnimationArgs* pArgs, bool bShort, const char* szFunction);

    CMainMenuDataHandler* m_pDataHandler; // not owned
};

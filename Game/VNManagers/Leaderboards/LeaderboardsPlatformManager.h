// The online service behind the leaderboard front (users named by the store's 64-bit ids): availability, the user, the reads of the
// one leaderboard and the write of a score with the flying time, and the overlay pages. The
// operations block (they run on command threads) and end within the service's wait limit.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstdint>
#include <vector>

// One row of the leaderboard as the menus show it. The name is another player's persona name:
// plain text only, bounded by the store.
class CLeaderboardRow
{
public:
    virtual ~CLeaderboardRow() = default;

    uint64_t m_ulUser = 0; // the store's 64-bit user id
    int32_t m_iRank = 0;
    OrvexString m_sName;
    int32_t m_iScore = 0;
    int32_t m_iFlyTime = 0; // s; 0 when it could not be read
};

using CLeaderboardRows = std::vector<CLeaderboardRow>;

class ILeaderboardsPlatformManager
{
public:
    virtual ~ILeaderboardsPlatformManager() = default;
    virtual bool IsAvailable(int32_t iChannel) = 0;
    virtual bool GetUserId(uint64_t& ulUserId, int32_t iChannel) = 0;
    virtual bool ReadOverall(int32_t iStart, int32_t iCount, CLeaderboardRows& rows) = 0;
    virtual bool ReadUser(int32_t iChannel, CLeaderboardRows& rows) = 0;
    virtual bool ReadFriends(int32_t iStart, int32_t iCount, int32_t iChannel, CLeaderboardRows& rows) = 0;
    virtual bool Write(int32_t iScore, int32_t iFlyTime, int32_t iChannel) = 0;
    virtual void ShowGamerCard(uint64_t ulUserId, int32_t iChannel) = 0;
    virtual void ShowDownloadableItems(int32_t iChannel) = 0;
    // Whether the channel's store user is signed in to the online service; none by default.
    virtual bool IsUserSignedIn(int32_t iChannel)
    {
        (void)iChannel;
        return false;
    }
    // Opens the overlay's achievements page (nothing by default).
    virtual void ShowAchievements() {}
};

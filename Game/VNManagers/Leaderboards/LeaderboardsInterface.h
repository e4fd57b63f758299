// The front of the game's one online leaderboard: whether it can be reached for a controller
// channel, and the write of a player's score and career flying time after a campaign mission.
// One instance for the process, made on first use. The commands that talk to the store's
// leaderboard on worker threads come with the online services; until then the front is
// available only when told so, and it keeps the writes it was asked for. Main thread only.
#pragma once

#include <cstdint>

class CLeaderboardsInterface
{
public:
    // One write: the score, the flying time (whole seconds) and the channel it was for.
    struct SWrite
    {
        int32_t m_iScore = 0;
        int32_t m_iFlyTime = 0; // s
        int32_t m_iChannel = -1;
    };

    static CLeaderboardsInterface* GetInstance();

    // Whether the leaderboard can be reached for the channel.
    bool IsAvailable(int32_t iChannel) const;
    // Sends the score and the flying time for the channel; returns at once.
    void Write(int32_t iScore, int32_t iFlyTime, int32_t iChannel);

    // What the online services will answer; false for a new process.
    void SetAvailable(bool bAvailable) { m_bAvailable = bAvailable; }
    int32_t GetWriteCount() const { return m_iWrites; }
    const SWrite& GetLastWrite() const { return m_LastWrite; }
    // Forgets the writes (a new session of the front).
    void ClearWrites();

private:
    bool m_bAvailable = false;
    int32_t m_iWrites = 0;
    SWrite m_LastWrite;
};

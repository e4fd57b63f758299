// One player's achievements for the length of a mission (or of the main menu's stay): started
// when the mission's script has started, stopped when the mission is left, and asked once for
// the achievements that are judged when a mission is completed. The achievements themselves
// and their unlocks through the trophy system come with the achievement work; until then the
// manager keeps what it was told (started, how often it was stopped and checked) so that the
// mission's rules can be followed. Main thread only.
#pragma once

#include <cstdint>

class CTrophyManager
{
public:
    // For player iPlayer (0 or 1) in a game of that type (the session's game-type bits); menu
    // mode 1 is the main menu's manager, 0 a player's in a mission.
    CTrophyManager(int32_t iPlayer, int32_t iGameType, int32_t iMenuMode);
    virtual ~CTrophyManager() = default;

    CTrophyManager(const CTrophyManager&) = delete;
    CTrophyManager& operator=(const CTrophyManager&) = delete;

    // Starts tracking the in-mission achievements.
    void Start();
    // Stops tracking them (nothing when not started).
    void Stop();
    // Judges the achievements of a completed mission.
    void CheckEndGame();

    int32_t GetPlayerIndex() const { return m_iPlayer; }
    int32_t GetGameType() const { return m_iGameType; }
    bool IsMenuMode() const { return m_iMenuMode != 0; }
    bool IsStarted() const { return m_bStarted; }
    int32_t GetStartCount() const { return m_iStarts; }
    int32_t GetStopCount() const { return m_iStops; }
    int32_t GetEndGameCheckCount() const { return m_iEndGameChecks; }

    // The game type of the running session (what a player's manager is made with).
    static int32_t GetSessionGameType();

private:
    int32_t m_iPlayer;
    int32_t m_iGameType;
    int32_t m_iMenuMode;
    bool m_bStarted = false;
    int32_t m_iStarts = 0;
    int32_t m_iStops = 0;
    int32_t m_iEndGameChecks = 0;
};

// One player's achievements for the length of a mission (or of the main menu's stay). The
// manager creates the achievements that may exist (only those with a platform name that the
// platform does not report unlocked: in a mission ACE_OF_THE_SKIES, A_CONFIRMED_KILL and
// AIR_SUPERIORITY in every game type and, outside free-for-all and survival, every other but the
// main menu's three; in the main menu only WORLD_AT_WAR, FINAL_CREDITS and WAR_NO_MORE), starts
// and stops the in-game ones, judges the end-game ones once a mission is completed, answers the
// scripts' achievement calls and passes every unlock to the engine's trophy system, which keeps
// unlocks that come before the platform is ready and delivers them one per frame.
//
// An in-game achievement that unlocks keeps listening until the next Update, which stops it.
// The scripts' calls with an id outside 0 .. 50 or a name no achievement has do nothing, answer
// false and are reported.
//
// The platform names: the fourteen fixed ones, and the names of the process-wide list of
// additional achievements that the content packs' lists fill. Main thread, but the additional
// list, which the content manager's thread fills, has its own lock.
#pragma once

#include "Game/VNLuaInterface/Listeners/TrophyLuaListener.h"
#include "Game/VNManagers/TrophyManager/Trophy.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>
#include <string>

class CPlayerEvents;
class CTrophySystem;

class CTrophyManager : public ITrophyLuaListener
{
public:
    // The largest number of achievements a mission can have without additional achievements.
    static constexpr int32_t FIXED_PLATFORM_NAMES = 14;
    static constexpr int32_t MENU_GAME_TYPE = 16;
    static constexpr int32_t CREDITS_WATCHED = CTrophy::FINAL_CREDITS;

    // For player iPlayer (0 or 1) in a game of that type (the session's game-type bits); menu
    // mode 1 is the main menu's manager, 0 a player's in a mission. The trophy system is the
    // engine's unless given. Registers with the script interface as the player's trophy
    // listener.
    CTrophyManager(int32_t iPlayer, int32_t iGameType, int32_t iMenuMode, CTrophySystem* pTrophySystem = nullptr);
    // Stops (when started), deletes the achievements and leaves the script interface.
    ~CTrophyManager() override;

    CTrophyManager(const CTrophyManager&) = delete;
    CTrophyManager& operator=(const CTrophyManager&) = delete;

    // Starts the in-game achievements with the player (null in the main menu), the player's
    // profile and statistics. A started manager is not started again.
    void Start(CPlayerEvents* pPlayer = nullptr);
    // Stops them all (nothing when not started).
    void Stop();
    // Per frame: stops the in-game achievements unlocked since the last call.
    void Update();
    // Judges the end-game achievements not yet unlocked.
    void CheckEndGame();

    // The scripts' operations.
    void AchieveByName(const char* szName) override;
    void AchieveById(int32_t iId) override;
    bool IsAchievedByName(const char* szName) override;
    bool IsAchievedById(int32_t iId) override;

    // The main menu's credits were watched: FINAL_CREDITS on player 0's menu manager (none:
    // nothing).
    static void OnCreditsWatched(CTrophyManager* pFirstPlayersManager);

    // The platform's name of an achievement; null when it has none (or outside 0 .. 50).
    static const char* GetPlatformTrophyName(int32_t iId);
    // Appends {id of the name, platform name or the name itself}; a name of no achievement adds
    // nothing (false).
    static bool AddAdditionalAchievement(const char* szName, const char* szPlatformName);
    static void ClearAdditionalAchievements();
    static int32_t GetAdditionalAchievementCount();

    int32_t GetPlayerIndex() const { return m_iPlayer; }
    int32_t GetGameType() const { return m_iGameType; }
    bool IsMenuMode() const { return m_iMenuMode != 0; }
    bool IsStarted() const { return m_bStarted; }
    int32_t GetStartCount() const { return m_iStarts; }
    int32_t GetStopCount() const { return m_iStops; }
    int32_t GetEndGameCheckCount() const { return m_iEndGameChecks; }
    // The achievement of an id; null when it was not created.
    CTrophy* GetTrophy(int32_t iId) const;
    int32_t GetTrophyCount() const { return m_vInGame.GetCount() + m_vEndGame.GetCount(); }
    int32_t GetInGameCount() const { return m_vInGame.GetCount(); }
    int32_t GetEndGameCount() const { return m_vEndGame.GetCount(); }
    // Unlocks reported since the manager was made.
    int32_t GetUnlockCount() const { return m_iUnlocks; }
    bool IsStopPending(int32_t iId) const;
    // "achievements of player 0: 14 tracked (9 in game, 5 at the end)".
    std::string DescribeTracked() const;

    // The game type of the running session (what a player's manager is made with).
    static int32_t GetSessionGameType();

private:
    void CreateTrophies();
    void CreateTrophy(int32_t iId);
    void OnInGameUnlock(CTrophy::ETrophy eId);
    void OnEndGameUnlock(CTrophy::ETrophy eId);
    void ReportUnlock(int32_t iId);
    void OnPlatformUnlocked(const char* szName);
    // The id of a script's name or number, or -1 (reported) when it names no achievement.
    int32_t ScriptId(const char* szName, const char* szOperation) const;
    bool ScriptIdInRange(int32_t iId, const char* szOperation) const;
    CTrophySystem* TrophySystem() const;

    CTrophy* m_apTrophies[CTrophy::TROPHY_COUNT] = {};   // owned
    bool m_abStopPending[CTrophy::TROPHY_COUNT] = {};
    bool m_bAnyStopPending = false;
    CVectorSimple<CTrophy*> m_vInGame{20, 1.5f};         // in id order, not owned twice
    CVectorSimple<CTrophy*> m_vEndGame{20, 1.5f};
    CPlayerEvents* m_pPlayer = nullptr;
    int32_t m_iPlayer;
    int32_t m_iGameType;
    int32_t m_iMenuMode;
    CTrophySystem* m_pTrophySystem; // null: the engine's
    bool m_bStarted = false;
    bool m_bRegistered = false;
    int32_t m_iStarts = 0;
    int32_t m_iStops = 0;
    int32_t m_iEndGameChecks = 0;
    int32_t m_iUnlocks = 0;
};

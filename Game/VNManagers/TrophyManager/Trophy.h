// The game's 51 achievements share this base: the achievement's id (the index of its name in
// the name table, which spells the names exactly like the achievements' classes), whether it is
// judged at a mission's end (CEndGameTrophy) or watches play (CInGameTrophy), and whether it is
// unlocked. SetUnlocked is the only way to unlock one; the first unlock fires the unlock event
// with the id (one listener: the trophy manager) and an achievement never goes back. Main
// thread.
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>

class CPlayerEvents;
class CStatistics;
struct SProfile;
struct SOrvexDateTime;

// The achievements in id order.
#define SKARROW_TROPHY_LIST(X)                                                                                   \
    X(VORENNA_COMPLETE_100_PERCENT)                                                                              \
    X(FIRST_HEROES)                                                                                              \
    X(BLOOD_TOIL_TEARS_AND_SWEAT)                                                                                \
    X(V_FOR_VICTORY)                                                                                             \
    X(FAMOUS_ACE)                                                                                                \
    X(I_AM_NOT_A_ROOKIE)                                                                                         \
    X(AIR_SUPERIORITY)                                                                                           \
    X(ARCHIBALD_CERTAINLY_NOT)                                                                                   \
    X(THE_INVICIBLE_ISLAND)                                                                                      \
    X(DESERT_SANDS)                                                                                              \
    X(FROZEN_HELL)                                                                                               \
    X(RESTLESS_OCEAN)                                                                                            \
    X(WAR_HERO)                                                                                                  \
    X(ACCURACY_300_PERCENT)                                                                                      \
    X(MOVING_TARGET)                                                                                             \
    X(I_GOT_MEN_TO_DEAL_WITH_THAT)                                                                               \
    X(FIRE_DODGE_FIRE_DODGE)                                                                                     \
    X(A_PRIVATE_PARTY)                                                                                           \
    X(ACE_OF_THE_SKIES)                                                                                          \
    X(FLYING_HUNTER)                                                                                             \
    X(THE_BOMBARDIER)                                                                                            \
    X(A_CONFIRMED_KILL)                                                                                          \
    X(TRIGGER_HAPPY)                                                                                             \
    X(TWO_HEADS_ARE_BETTER_THAN_ONE)                                                                             \
    X(BULLETPROOF_AIRCRAFT)                                                                                      \
    X(ALL_ABOARD)                                                                                                \
    X(GOD_SAVE_THE_KING)                                                                                         \
    X(ITS_THE_BEGINNING)                                                                                         \
    X(WORLD_AT_WAR)                                                                                              \
    X(FINAL_CREDITS)                                                                                             \
    X(TEST_PILOT)                                                                                                \
    X(MR_DESTRUCTO)                                                                                              \
    X(NEW_RECRUIT)                                                                                               \
    X(OPERATION_TEN_GO)                                                                                          \
    X(DIVINE_THUNDER)                                                                                            \
    X(ACE_BANDAGE)                                                                                               \
    X(HEAVIER_THAN_AIR)                                                                                          \
    X(BLACKHAWK)                                                                                                 \
    X(WARMING_UP)                                                                                                \
    X(FULL_METAL_JACKET)                                                                                         \
    X(WAR_NO_MORE)                                                                                               \
    X(THE_ONSLAUGHT)                                                                                             \
    X(THE_ROAD_TO_VICTORY)                                                                                       \
    X(EASTERN_WINDS)                                                                                             \
    X(THE_SANDS_OF_AFRICA)                                                                                       \
    X(BLIZZARD)                                                                                                  \
    X(SNOWMAN)                                                                                                   \
    X(AIR_SUPERIORITY_II)                                                                                        \
    X(SANDSTORM)                                                                                                 \
    X(SAND_BOX)                                                                                                  \
    X(AIR_SUPERIORITY_III)

// Where the achievements read the time: the engine's total time (s) and its local date and
// time. The engine's unless another clock is set.
class ITrophyClock
{
public:
    virtual ~ITrophyClock() = default;
    virtual float GetTotalTime() = 0;
    virtual SOrvexDateTime GetLocalDateTime() = 0;
};

class CTrophy
{
public:
#define SKARROW_TROPHY_ENUM(NAME) NAME,
    enum ETrophy : int32_t
    {
        SKARROW_TROPHY_LIST(SKARROW_TROPHY_ENUM) TROPHY_COUNT
    };
#undef SKARROW_TROPHY_ENUM

    CTrophy(ETrophy eId, bool bEndGame) : m_eId(eId), m_iEndGame(bEndGame ? 1 : 0) {}
    virtual ~CTrophy() = default;
    CTrophy(const CTrophy&) = delete;
    CTrophy& operator=(const CTrophy&) = delete;

    // Nothing when the flag already is v; otherwise the flag becomes v and an unlock fires the
    // unlock event with the id.
    void SetUnlocked(bool bUnlocked);
    bool IsUnlocked() const { return m_bUnlocked; }
    ETrophy GetId() const { return m_eId; }
    bool IsEndGame() const { return m_iEndGame != 0; }
    TFunctorSingleOneArg<ETrophy>& GetUnlockEvent() { return m_UnlockEvent; }

    // The name of an id (spelled like its class); null outside 0 .. 50.
    static const char* GetTrophyName(int32_t iId);
    // The id of a name (exact, case-sensitive); -1 when no achievement has it.
    static int32_t FindTrophyId(const char* szName);

    // The clock every achievement reads (null: the engine's).
    static void SetClock(ITrophyClock* pClock);
    static ITrophyClock& GetClock();

    // A new achievement of that id (its own class), or null outside 0 .. 50.
    static CTrophy* Create(int32_t iId);

private:
    ETrophy m_eId;
    int32_t m_iEndGame;
    bool m_bUnlocked = false;
    TFunctorSingleOneArg<ETrophy> m_UnlockEvent;
};

// Watches play (or the main menu) between Start and Stop. The player is null in the main menu.
// The base's Start and Stop do nothing (the achievements that only scripts unlock).
class CInGameTrophy : public CTrophy
{
public:
    explicit CInGameTrophy(ETrophy eId) : CTrophy(eId, false) {}
    virtual void Start(CPlayerEvents* /*pPlayer*/, SProfile* /*pProfile*/, CStatistics* /*pStatistics*/) {}
    // Lets go of what Start subscribed to; the profile and statistics may be null here.
    virtual void Stop(CPlayerEvents* /*pPlayer*/, SProfile* /*pProfile*/, CStatistics* /*pStatistics*/) {}
};

// Judged once when a mission has been completed, after its results went into the profiles.
class CEndGameTrophy : public CTrophy
{
public:
    explicit CEndGameTrophy(ETrophy eId) : CTrophy(eId, true) {}
    virtual bool Check(CPlayerEvents* pPlayer, SProfile* pProfile, CStatistics* pStatistics) = 0;
};

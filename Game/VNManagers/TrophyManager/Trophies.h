// The 51 achievements, each a class named exactly like the achievement (CTrophy::Create makes
// them by id). In-game achievements subscribe in Start to what they watch and unsubscribe in
// Stop (and when deleted) from exactly what they subscribed to; end-game achievements answer
// Check from the player's profile and statistics, the current mission and the game type of the
// global game data. Main thread.
#pragma once

#include "Game/VNManagers/TrophyManager/PlayerEvents.h"
#include "Game/VNManagers/TrophyManager/Trophy.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CBasePlane;
class CInteractiveObject;
class IBullet;

// The mission group of a mission (0 missions 0-8, 1 9-14, 2 15-21, 3 22-29); -1 for the
// quick-play maps and anything else.
int32_t GetTrophyMissionGroup(int32_t iMission);

// --- Bases of the in-game achievements -------------------------------------------------------

// Unlocks when a statistics counter, told at each change, reaches its threshold.
template <class TValue>
class CCounterTrophy : public CInGameTrophy
{
public:
    CCounterTrophy(ETrophy eId, TValue threshold) : CInGameTrophy(eId), m_Threshold(threshold) {}
    ~CCounterTrophy() override { Unsubscribe(); }
    void Start(CPlayerEvents*, SProfile*, CStatistics* pStatistics) override
    {
        if (!pStatistics || m_pNotifier)
            return;
        m_pNotifier = &Notifier(*pStatistics);
        m_pNotifier->Add(this, &CCounterTrophy::OnValue);
    }
    void Stop(CPlayerEvents*, SProfile*, CStatistics*) override { Unsubscribe(); }
    void OnValue(const TValue& value)
    {
        if (value >= m_Threshold)
            SetUnlocked(true);
    }
    bool IsSubscribed() const { return m_pNotifier != nullptr; }

protected:
    virtual TFunctorArrayOneArg<const TValue&>& Notifier(CStatistics& statistics) = 0;

private:
    void Unsubscribe()
    {
        if (m_pNotifier)
            m_pNotifier->Remove(this, &CCounterTrophy::OnValue);
        m_pNotifier = nullptr;
    }
    TValue m_Threshold;
    TFunctorArrayOneArg<const TValue&>* m_pNotifier = nullptr; // the one subscribed to
};

// Hears the player's kills between Start and Stop.
class CKillTrophy : public CInGameTrophy
{
public:
    explicit CKillTrophy(ETrophy eId) : CInGameTrophy(eId) {}
    ~CKillTrophy() override;
    void Start(CPlayerEvents* pPlayer, SProfile* pProfile, CStatistics* pStatistics) override;
    void Stop(CPlayerEvents* pPlayer, SProfile* pProfile, CStatistics* pStatistics) override;
    void OnKillEvent(const SPlayerKillInfo& kill) { OnKill(kill); }
    bool IsSubscribed() const { return m_pPlayer != nullptr; }

    // The victim is of another side than the kill's plane (false without either).
    static bool IsEnemy(const SPlayerKillInfo& kill);
    // An enemy plane (not of plane type 10) falling when it was killed, or the one the kill
    // camera started on (it brings it down).
    static bool IsShotDownPlane(const SPlayerKillInfo& kill);
    // The bullet's kind (0 machine gun, 1 bomb, 2 torpedo, 3 rocket); -1 without a bullet.
    static int32_t BulletType(const SPlayerKillInfo& kill);

protected:
    virtual void OnKill(const SPlayerKillInfo& kill) = 0;
    CPlayerEvents* GetPlayer() const { return m_pPlayer; }

private:
    void Unsubscribe();
    CPlayerEvents* m_pPlayer = nullptr; // the one subscribed to
};

// Six, five or nine qualifying kills within less than 60 s: the times of the last kills, oldest
// first; a full list that spans 60 s or more drops its oldest.
class CKillWindowTrophy : public CKillTrophy
{
public:
    static constexpr float WINDOW = 60.0f; // s
    CKillWindowTrophy(ETrophy eId, int32_t iKills) : CKillTrophy(eId), m_iKills(iKills) {}
    const CVectorSimple<float>& GetKillTimes() const { return m_vKillTimes; }

protected:
    void OnKill(const SPlayerKillInfo& kill) override;
    virtual bool Qualifies(const SPlayerKillInfo& kill) const = 0;

private:
    int32_t m_iKills;
    CVectorSimple<float> m_vKillTimes{5, 1.5f}; // engine total time, s
};

// --- The achievements ------------------------------------------------------------------------

#define SKARROW_END_GAME_TROPHY(NAME)                                                                            \
    class NAME final : public CEndGameTrophy                                                                     \
    {                                                                                                            \
    public:                                                                                                      \
        NAME() : CEndGameTrophy(CTrophy::NAME) {}                                                                \
        bool Check(CPlayerEvents* pPlayer, SProfile* pProfile, CStatistics* pStatistics) override;              \
    };
#define SKARROW_SCRIPT_TROPHY(NAME)                                                                              \
    class NAME final : public CInGameTrophy                                                                      \
    {                                                                                                            \
    public:                                                                                                      \
        NAME() : CInGameTrophy(CTrophy::NAME) {}                                                                 \
    };
#define SKARROW_COUNTER_TROPHY(NAME, TYPE)                                                                       \
    class NAME final : public CCounterTrophy<TYPE>                                                               \
    {                                                                                                            \
    public:                                                                                                      \
        NAME();                                                                                                  \
                                                                                                                 \
    protected:                                                                                                   \
        TFunctorArrayOneArg<const TYPE&>& Notifier(CStatistics& statistics) override;                            \
    };
#define SKARROW_KILL_TROPHY(NAME)                                                                                \
    class NAME final : public CKillTrophy                                                                        \
    {                                                                                                            \
    public:                                                                                                      \
        NAME() : CKillTrophy(CTrophy::NAME) {}                                                                   \
                                                                                                                 \
    protected:                                                                                                   \
        void OnKill(const SPlayerKillInfo& kill) override;                                                       \
    };
#define SKARROW_WINDOW_TROPHY(NAME, KILLS)                                                                       \
    class NAME final : public CKillWindowTrophy                                                                  \
    {                                                                                                            \
    public:                                                                                                      \
        NAME() : CKillWindowTrophy(CTrophy::NAME, KILLS) {}                                                      \
                                                                                                                 \
    protected:                                                                                                   \
        bool Qualifies(const SPlayerKillInfo& kill) const override;                                              \
    };

SKARROW_END_GAME_TROPHY(VORENNA_COMPLETE_100_PERCENT)
SKARROW_END_GAME_TROPHY(FIRST_HEROES)
SKARROW_SCRIPT_TROPHY(BLOOD_TOIL_TEARS_AND_SWEAT)
SKARROW_END_GAME_TROPHY(V_FOR_VICTORY)
SKARROW_END_GAME_TROPHY(FAMOUS_ACE)
SKARROW_END_GAME_TROPHY(I_AM_NOT_A_ROOKIE)
SKARROW_COUNTER_TROPHY(AIR_SUPERIORITY, int)
SKARROW_END_GAME_TROPHY(ARCHIBALD_CERTAINLY_NOT)
SKARROW_END_GAME_TROPHY(THE_INVICIBLE_ISLAND)
SKARROW_END_GAME_TROPHY(DESERT_SANDS)
SKARROW_END_GAME_TROPHY(FROZEN_HELL)
SKARROW_END_GAME_TROPHY(RESTLESS_OCEAN)
SKARROW_END_GAME_TROPHY(WAR_HERO)

// Three vehicles destroyed by one bomb at one instant (the same bullet and the same total time).
class ACCURACY_300_PERCENT final : public CKillTrophy
{
public:
    ACCURACY_300_PERCENT() : CKillTrophy(CTrophy::ACCURACY_300_PERCENT) {}
    int32_t GetCount() const { return m_iCount; }

protected:
    void OnKill(const SPlayerKillInfo& kill) override;

private:
    float m_fGroupTime = 0.0f;
    const IBullet* m_pGroupBullet = nullptr; // compared only, never followed
    int32_t m_iCount = 0;
};

SKARROW_KILL_TROPHY(MOVING_TARGET)
SKARROW_END_GAME_TROPHY(I_GOT_MEN_TO_DEAL_WITH_THAT)

// Three planes shot down without the player's plane's health changing in between. It hears the
// health of the plane it subscribed to and follows the player to another plane.
class FIRE_DODGE_FIRE_DODGE final : public CKillTrophy
{
public:
    FIRE_DODGE_FIRE_DODGE() : CKillTrophy(CTrophy::FIRE_DODGE_FIRE_DODGE) {}
    ~FIRE_DODGE_FIRE_DODGE() override;
    void Start(CPlayerEvents* pPlayer, SProfile* pProfile, CStatistics* pStatistics) override;
    void Stop(CPlayerEvents* pPlayer, SProfile* pProfile, CStatistics* pStatistics) override;
    void OnHealthRatio(float fRatio);
    void OnPlaneChange(const SPlayerPlaneChangeInfo& change);
    int32_t GetCount() const { return m_iCount; }
    CBasePlane* GetWatchedPlane() const { return m_pWatchedPlane; }

protected:
    void OnKill(const SPlayerKillInfo& kill) override;

private:
    void WatchPlane(CBasePlane* pPlane);
    void LeaveWatched();
    int32_t m_iCount = 0;
    CBasePlane* m_pWatchedPlane = nullptr;   // the plane whose health it hears
    CPlayerEvents* m_pChangeSource = nullptr; // the player whose plane changes it follows
};

SKARROW_SCRIPT_TROPHY(A_PRIVATE_PARTY)
SKARROW_WINDOW_TROPHY(ACE_OF_THE_SKIES, 6)
SKARROW_WINDOW_TROPHY(FLYING_HUNTER, 5)
SKARROW_WINDOW_TROPHY(THE_BOMBARDIER, 9)
SKARROW_KILL_TROPHY(A_CONFIRMED_KILL)
SKARROW_COUNTER_TROPHY(TRIGGER_HAPPY, int)
SKARROW_END_GAME_TROPHY(TWO_HEADS_ARE_BETTER_THAN_ONE)
SKARROW_END_GAME_TROPHY(BULLETPROOF_AIRCRAFT)
SKARROW_SCRIPT_TROPHY(ALL_ABOARD)
SKARROW_SCRIPT_TROPHY(GOD_SAVE_THE_KING)
SKARROW_SCRIPT_TROPHY(ITS_THE_BEGINNING)

// The local date is 8 May: asked every second by the engine's function caller while started.
class WORLD_AT_WAR final : public CInGameTrophy
{
public:
    static constexpr float INTERVAL = 1.0f; // s
    WORLD_AT_WAR() : CInGameTrophy(CTrophy::WORLD_AT_WAR) {}
    ~WORLD_AT_WAR() override;
    void Start(CPlayerEvents* pPlayer, SProfile* pProfile, CStatistics* pStatistics) override;
    void Stop(CPlayerEvents* pPlayer, SProfile* pProfile, CStatistics* pStatistics) override;
    void OnTimer(float fDt);

private:
    void Unregister();
    bool m_bRegistered = false;
};

SKARROW_SCRIPT_TROPHY(FINAL_CREDITS)
SKARROW_END_GAME_TROPHY(TEST_PILOT)
SKARROW_COUNTER_TROPHY(MR_DESTRUCTO, int)
SKARROW_END_GAME_TROPHY(NEW_RECRUIT)
SKARROW_SCRIPT_TROPHY(OPERATION_TEN_GO)

// A kamikaze plane of side 1 destroyed by ramming it.
class DIVINE_THUNDER final : public CInGameTrophy
{
public:
    DIVINE_THUNDER() : CInGameTrophy(CTrophy::DIVINE_THUNDER) {}
    ~DIVINE_THUNDER() override;
    void Start(CPlayerEvents* pPlayer, SProfile* pProfile, CStatistics* pStatistics) override;
    void Stop(CPlayerEvents* pPlayer, SProfile* pProfile, CStatistics* pStatistics) override;
    void OnCollisionKill(CInteractiveObject* pObject);

private:
    void Unsubscribe();
    CPlayerEvents* m_pPlayer = nullptr;
};

SKARROW_END_GAME_TROPHY(ACE_BANDAGE)
SKARROW_COUNTER_TROPHY(HEAVIER_THAN_AIR, float)
SKARROW_SCRIPT_TROPHY(BLACKHAWK)
SKARROW_SCRIPT_TROPHY(WARMING_UP)
SKARROW_COUNTER_TROPHY(FULL_METAL_JACKET, bool)

// The main menu starts more than a week after the profile's last save (local calendar times).
class WAR_NO_MORE final : public CInGameTrophy
{
public:
    static constexpr double WEEK = 604800.0; // s
    WAR_NO_MORE() : CInGameTrophy(CTrophy::WAR_NO_MORE) {}
    void Start(CPlayerEvents* pPlayer, SProfile* pProfile, CStatistics* pStatistics) override;
};

SKARROW_END_GAME_TROPHY(THE_ONSLAUGHT)
SKARROW_END_GAME_TROPHY(THE_ROAD_TO_VICTORY)
SKARROW_END_GAME_TROPHY(EASTERN_WINDS)
SKARROW_END_GAME_TROPHY(THE_SANDS_OF_AFRICA)
SKARROW_END_GAME_TROPHY(BLIZZARD)
SKARROW_END_GAME_TROPHY(SNOWMAN)
SKARROW_COUNTER_TROPHY(AIR_SUPERIORITY_II, int)
SKARROW_END_GAME_TROPHY(SANDSTORM)
SKARROW_END_GAME_TROPHY(SAND_BOX)
SKARROW_COUNTER_TROPHY(AIR_SUPERIORITY_III, int)

#undef SKARROW_END_GAME_TROPHY
#undef SKARROW_SCRIPT_TROPHY
#undef SKARROW_COUNTER_TROPHY
#undef SKARROW_KILL_TROPHY
#undef SKARROW_WINDOW_TROPHY

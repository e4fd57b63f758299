// A player's statistics: the counters of the mission being played (SMissionStatistics), the
// career record that travels with the profile (SCareerStatistics) and the per-player object
// that holds both (CStatistics), owned by the profile manager. The two records have stream
// forms inside the profile file; a few counters are observed: setting them through their
// setters fires their notifiers. Main thread, except the career copy at save and load.
//
// The player object records into it (time, shots, hits, kills, deaths); what a destroyed object
// was is handed over as an SStatisticsVictim, so that the statistics need no game object.
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>

class CIStream;
class COStream;

// What a player did in one mission. Row numbers in comments are the rows the statistics
// screens and the medals name.
struct SMissionStatistics
{
    // bytes of the stream form
    static constexpr int32_t STREAM_SIZE = 124;
    static constexpr int32_t KILL_RING_SIZE = 5;
    // the value of an empty place of the HUD's kill-counter ring
    static constexpr int32_t KILL_RING_EMPTY = 12;

    SMissionStatistics();
    // Copies every row; the observed ones through their setters.
    SMissionStatistics(const SMissionStatistics& other);
    SMissionStatistics& operator=(const SMissionStatistics& other);

    // Back to a new mission: every row 0 (the observed ones through their setters), the ring
    // entries empty.
    void Reset();

    // The stream form: rows 1, 3, 4, 6 to 28, 29, 30 to 33; the score and the ring are not
    // written. Read fills the same rows without notifying; a short stream leaves the rows it
    // could not read as they were.
    void Write(COStream& stream) const;
    void Read(CIStream& stream);

    // Every row of the stream form equal.
    bool SameSavedRows(const SMissionStatistics& other) const;

    // The rows of the stream form by name, in its order (a loaded record's values are checked
    // through it): time(name, float&) for the two times in seconds, count(name, int32_t&) for the
    // counts.
    template <class FTime, class FCount>
    void ForEachSavedRow(FTime time, FCount count)
    {
        time("mission time", m_fMissionTime);
        count("deaths", m_iDeaths);
        count("counted kills", m_iCountedKills);
        count("machine-gun rounds", m_iMachineGunRounds);
        count("rockets fired", m_iRocketsFired);
        count("bombs dropped", m_iBombsDropped);
        count("torpedoes launched", m_iTorpedoesLaunched);
        count("machine-gun hits", m_iMachineGunHits);
        count("rocket hits", m_iRocketHits);
        count("bomb hits", m_iBombHits);
        count("torpedo hits", m_iTorpedoHits);
        count("planes destroyed", m_iPlanesDestroyed);
        count("inverted kills", m_iInvertedKills);
        count("fighters destroyed", m_iFightersDestroyed);
        count("bombers destroyed", m_iBombersDestroyed);
        count("planes on the ground and buildings", m_iGroundPlanesAndPBuildings);
        count("flagged planes and ships", m_iFlaggedPlanesAndKShips);
        count("vehicles destroyed", m_iVehiclesDestroyed);
        count("vehicles destroyed by machine gun", m_iVehiclesDestroyedByMachineGun);
        count("tanks destroyed", m_iTanksDestroyed);
        count("ships sunk", m_iShipsSunk);
        count("ships sunk by bombs", m_iShipsSunkByBombs);
        count("ships sunk by torpedoes", m_iShipsSunkByTorpedoes);
        count("buildings destroyed", m_iBuildingsDestroyed);
        count("buildings destroyed by bombs", m_iBuildingsDestroyedByBombs);
        count("buildings destroyed by rockets", m_iBuildingsDestroyedByRockets);
        time("ace-mode time", m_fAceModeTime);
        count("team 1 destroyed", m_iTeam1Destroyed);
        count("team 1 destroyed by scripts", m_iTeam1DestroyedByScripts);
        count("team 0 destroyed", m_iTeam0Destroyed);
        count("team 0 destroyed by scripts", m_iTeam0DestroyedByScripts);
    }

    void SetRocketsFired(int32_t iValue);
    void SetFightersDestroyed(int32_t iValue);
    void SetVehiclesDestroyed(int32_t iValue);

    float m_fMissionTime = 0.0f;                 // 1, s
    int32_t m_iScore = 0;                        // 2, not saved
    int32_t m_iDeaths = 0;                       // 3
    int32_t m_iCountedKills = 0;                 // 4
    int32_t m_aiKillRing[KILL_RING_SIZE];        // 5, not saved
    int32_t m_iMachineGunRounds = 0;             // 6
    int32_t m_iRocketsFired = 0;                 // 7, observed
    TFunctorArrayOneArg<const int&> m_RocketsFiredChanged;
    int32_t m_iBombsDropped = 0;                 // 8
    int32_t m_iTorpedoesLaunched = 0;            // 9
    int32_t m_iMachineGunHits = 0;               // 10
    int32_t m_iRocketHits = 0;                   // 11
    int32_t m_iBombHits = 0;                     // 12
    int32_t m_iTorpedoHits = 0;                  // 13
    int32_t m_iPlanesDestroyed = 0;              // 14
    int32_t m_iInvertedKills = 0;                // 15
    int32_t m_iFightersDestroyed = 0;            // 16, observed
    TFunctorArrayOneArg<const int&> m_FightersDestroyedChanged;
    int32_t m_iBombersDestroyed = 0;             // 17
    int32_t m_iGroundPlanesAndPBuildings = 0;    // 18
    int32_t m_iFlaggedPlanesAndKShips = 0;       // 19
    int32_t m_iVehiclesDestroyed = 0;            // 20, observed
    TFunctorArrayOneArg<const int&> m_VehiclesDestroyedChanged;
    int32_t m_iVehiclesDestroyedByMachineGun = 0; // 21
    int32_t m_iTanksDestroyed = 0;               // 22
    int32_t m_iShipsSunk = 0;                    // 23
    int32_t m_iShipsSunkByBombs = 0;             // 24
    int32_t m_iShipsSunkByTorpedoes = 0;         // 25
    int32_t m_iBuildingsDestroyed = 0;           // 26
    int32_t m_iBuildingsDestroyedByBombs = 0;    // 27
    int32_t m_iBuildingsDestroyedByRockets = 0;  // 28
    float m_fAceModeTime = 0.0f;                 // 29, s
    int32_t m_iTeam1Destroyed = 0;               // 30
    int32_t m_iTeam1DestroyedByScripts = 0;      // 31
    int32_t m_iTeam0Destroyed = 0;               // 32
    int32_t m_iTeam0DestroyedByScripts = 0;      // 33

private:
    // The plain rows of the stream form from 6 to 28 but the observed ones, in row order.
    void CopyRows(const SMissionStatistics& other);
};

// A player's career: flying time, fighters destroyed and how often each wingman order was
// given.
struct SCareerStatistics
{
    // bytes of the stream form
    static constexpr int32_t STREAM_SIZE = 24;
    static constexpr int32_t ORDER_KINDS = 4;

    SCareerStatistics() = default;
    // Copies the observed fields through their setters and the order counts directly.
    SCareerStatistics(const SCareerStatistics& other);
    SCareerStatistics& operator=(const SCareerStatistics& other);

    // Flying time and fighters 0 through their setters, order counts 0.
    void Reset();

    // The stream form: flying time, fighters destroyed, the four order counts. Read does not
    // notify.
    void Write(COStream& stream) const;
    void Read(CIStream& stream);
    bool operator==(const SCareerStatistics& other) const;

    // The fields of the stream form by name, in its order, as SMissionStatistics::ForEachSavedRow
    // gives its rows (read without notifying).
    template <class FTime, class FCount>
    void ForEachSavedRow(FTime time, FCount count)
    {
        static const char* const ORDER_NAMES[ORDER_KINDS] = {"follow-me orders", "protect-me orders",
                                                             "attack-my-target orders", "fire-at-will orders"};
        time("flying time", m_fFlyingTime);
        count("fighters destroyed", m_iFightersDestroyed);
        for (int i = 0; i < ORDER_KINDS; ++i)
            count(ORDER_NAMES[i], m_aiOrderCounts[i]);
    }

    void SetFlyingTime(float fSeconds);
    void SetFightersDestroyed(int32_t iValue);

    float m_fFlyingTime = 0.0f; // s in the plane state Flying
    TFunctorArrayOneArg<const float&> m_FlyingTimeChanged;
    int32_t m_iFightersDestroyed = 0;
    TFunctorArrayOneArg<const int&> m_FightersDestroyedChanged;
    int32_t m_aiOrderCounts[ORDER_KINDS] = {};
};

// What the statistics need to know of a destroyed object (the player object fills it in).
struct SStatisticsVictim
{
    int32_t m_iObjectType = -1;  // EObjectType: 0 plane, 1 ship, 2 vehicle, 3 building, ...
    int32_t m_iPlaneType = -1;   // EPlanes value of a plane
    bool m_bHasParent = false;   // a plane attached to a parent entity (standing on a carrier)
    bool m_bKamikaze = false;    // a plane flying a kamikaze attack
    char m_cRecordInitial = 0;   // first letter of the configuration record's name
    bool m_bMarked = false;      // carries this player's marker flag
};

// One local player's statistics, owned by the profile manager.
class CStatistics
{
public:
    // Weapon kinds, the same numbers as the weapons' and bullets' kinds; guns are not counted.
    enum EWeaponKind : int32_t
    {
        WEAPON_MACHINEGUN = 0,
        WEAPON_BOMB = 1,
        WEAPON_TORPEDO = 2,
        WEAPON_ROCKET = 3,
        WEAPON_GUN = 4,
    };
    // Plane categories by plane type.
    enum EPlaneCategory : int32_t
    {
        CATEGORY_FIGHTER = 0,
        CATEGORY_BOMBER = 1,
        CATEGORY_NONE = 2,   // never counted
        CATEGORY_OTHER = 3,
    };
    // The object kinds RecordKill tells apart (EObjectType values).
    enum EVictimType : int32_t
    {
        VICTIM_PLANE = 0,
        VICTIM_SHIP = 1,
        VICTIM_VEHICLE = 2,
        VICTIM_BUILDING = 3,
    };
    // Below this z of the plane's world up axis a kill counts as made upside down.
    static constexpr float INVERTED_UP_Z = -0.707f;
    // The plane types of the game (EPlanes 0 .. 129).
    static constexpr int32_t PLANE_TYPES = 130;

    // The category of a plane type. Any value outside the game's plane types counts in no
    // category (CATEGORY_NONE).
    static int32_t GetPlaneCategory(int32_t iPlaneType);

    CStatistics();
    virtual ~CStatistics();
    CStatistics(const CStatistics&) = delete;
    CStatistics& operator=(const CStatistics&) = delete;

    // Both mission records reset, the flags cleared (the all-order-kinds flag through its
    // setter), checkpoint restarts and quick-play score 0. The career is left.
    void Reset();
    void SetPlayerIndex(int32_t iPlayer) { m_iPlayerIndex = iPlayer; }
    int32_t GetPlayerIndex() const { return m_iPlayerIndex; }

    SMissionStatistics& GetCurrent() { return m_Current; }
    SCareerStatistics& GetCareer() { return m_Career; }
    const SCareerStatistics& GetCareer() const { return m_Career; }

    void SetAllOrderKindsUsed(bool bUsed);

    // --- Recording (main thread; the player object, the master AI and the scenes) ----------
    // dt in s: play time (row 1), ace-mode time (row 29), career flying time (notifying).
    void AddMissionTime(float fDt) { m_Current.m_fMissionTime += fDt; }
    void AddAceModeTime(float fDt) { m_Current.m_fAceModeTime += fDt; }
    void AddFlyingTime(float fDt) { m_Career.SetFlyingTime(m_Career.m_fFlyingTime + fDt); }
    // A shot of a weapon of that kind: a machine gun adds its barrels to the rounds, a rocket,
    // bomb or torpedo counts one; other kinds nothing.
    void RecordShot(int32_t iWeaponKind, int32_t iBarrels);
    // A hit by a bullet of a weapon of that kind (machine gun, rocket, bomb, torpedo).
    void RecordHit(int32_t iWeaponKind);
    // The victim destroyed by a bullet of the kind (-1: not by a bullet).
    void RecordKill(const SStatisticsVictim& victim, int32_t iBulletKind);
    // The same, made upside down: a plane of a counted category adds an inverted kill first.
    void RecordInvertedKill(const SStatisticsVictim& victim, int32_t iBulletKind);
    void RecordDeath() { ++m_Current.m_iDeaths; }
    // A wingman order (0 .. 3) given: its career count + 1; the all-order-kinds flag is set
    // (notifying) once every kind was given. Returns the first kind never given, or 4. An
    // order outside 0 .. 3 counts nothing.
    int32_t RecordOrder(int32_t iOrder);
    void SetControlsChanged() { m_bControlsChanged = 1; }
    void SetAllSecondaryObjectivesDone() { m_bAllSecondaryObjectivesDone = 1; }
    void SetBestRatingImproved() { m_bBestRatingImproved = 1; }
    void AddCheckpointRestart() { ++m_iCheckpointRestarts; }

    // Rounds, rockets, bombs and torpedoes fired; their hits.
    int32_t GetShotCount() const;
    int32_t GetHitCount() const;
    // Hits / shots rounded down to 0.01; 0 without a shot, 1 when hits exceed shots.
    float GetAccuracy() const;

    // The checkpoint copy takes the current counters; a restore takes them back but keeps the
    // deaths of the failed attempt.
    void StoreCheckpoint() { m_CheckpointCopy = m_Current; }
    void RestoreCheckpoint();

    SMissionStatistics m_Current;
    SCareerStatistics m_Career;
    uint8_t m_bAllSecondaryObjectivesDone = 0;
    uint8_t m_bBestRatingImproved = 0;
    uint8_t m_bControlsChanged = 0;
    int32_t m_iCheckpointRestarts = 0;
    int32_t m_iQuickPlayScore = 0;
    bool m_bAllOrderKindsUsed = false;
    TFunctorArrayOneArg<const bool&> m_AllOrderKindsUsedChanged;
    SMissionStatistics m_CheckpointCopy;
    int32_t m_iPlayerIndex = 0;
};

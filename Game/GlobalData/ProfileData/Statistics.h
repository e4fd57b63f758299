// A player's statistics: the counters of the mission being played (SMissionStatistics), the
// career record that travels with the profile (SCareerStatistics) and the per-player object
// that holds both (CStatistics), owned by the profile manager. The two records have stream
// forms inside the profile file; a few counters are observed: setting them through their
// setters fires their notifiers. Main thread, except the career copy at save and load.
//
// For now CStatistics carries what the profile manager calls (reset, player index, the career
// record); the recording of shots, hits and kills comes with the player object.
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

    void SetFlyingTime(float fSeconds);
    void SetFightersDestroyed(int32_t iValue);

    float m_fFlyingTime = 0.0f; // s in the plane state Flying
    TFunctorArrayOneArg<const float&> m_FlyingTimeChanged;
    int32_t m_iFightersDestroyed = 0;
    TFunctorArrayOneArg<const int&> m_FightersDestroyedChanged;
    int32_t m_aiOrderCounts[ORDER_KINDS] = {};
};

// One local player's statistics, owned by the profile manager.
class CStatistics
{
public:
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

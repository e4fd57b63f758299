/*
 * Counts what a player fires, hits, destroys and orders, and turns the counts into an accuracy
 * figure. Combat events enter through the Record methods of CStatistics and land in the current
 * mission's record; fighter kills and orders also go into the career record. Values that have
 * listeners are changed through setters, which store first and fire afterwards, so a listener
 * reads the new value. Resetting a mission or restoring a checkpoint assigns a whole record and
 * therefore fires those notifiers too, whereas reading from a stream fills the fields silently.
 */
#include "Game/GlobalData/ProfileData/Statistics.h"

#include "OrvexEngine/Interface/Useful/IO/Stream.h"

#include <cstring>

// Every slot of the kill ring starts as KILL_RING_EMPTY. The copy constructor and Reset both rely
// on this constructor for their starting values.
SMissionStatistics::SMissionStatistics()
{
    for (int32_t& iEntry : m_aiKillRing)
        iEntry = KILL_RING_EMPTY;
}

// Listeners are not copied: the new record starts with its own notifiers, and the assignment
// brings over values only.
SMissionStatistics::SMissionStatistics(const SMissionStatistics& other) : SMissionStatistics() { *this = other; }

// Copies values and leaves this record's listeners attached. Plain fields are written directly,
// while the three counts with notifiers go through their setters, which fire even when the value
// is unchanged.
SMissionStatistics& SMissionStatistics::operator=(const SMissionStatistics& other)
{
    // Assigning a record to itself returns here, so no notifier fires.
    if (this == &other)
        return *this;
    m_fMissionTime = other.m_fMissionTime;
    m_iScore = other.m_iScore;
    m_iDeaths = other.m_iDeaths;
    m_iCountedKills = other.m_iCountedKills;
    for (int i = 0; i < KILL_RING_SIZE; ++i)
        m_aiKillRing[i] = other.m_aiKillRing[i];
    // The plain rows are copied before the setters below run, so a listener that looks at them
    // already finds the new values.
    CopyRows(other);
    SetRocketsFired(other.m_iRocketsFired);
    SetFightersDestroyed(other.m_iFightersDestroyed);
    SetVehiclesDestroyed(other.m_iVehiclesDestroyed);
    m_fAceModeTime = other.m_fAceModeTime;
    m_iTeam1Destroyed = other.m_iTeam1Destroyed;
    m_iTeam1DestroyedByScripts = other.m_iTeam1DestroyedByScripts;
    m_iTeam0Destroyed = other.m_iTeam0Destroyed;
    m_iTeam0DestroyedByScripts = other.m_iTeam0DestroyedByScripts;
    return *this;
}

// Holds only counters without a notifier. Rockets fired, fighters destroyed and vehicles destroyed
// are left out because operator= has to send them through their setters; a new counter belongs
// here or there on the same ground.
void SMissionStatistics::CopyRows(const SMissionStatistics& other)
{
    m_iMachineGunRounds = other.m_iMachineGunRounds;
    m_iBombsDropped = other.m_iBombsDropped;
    m_iTorpedoesLaunched = other.m_iTorpedoesLaunched;
    m_iMachineGunHits = other.m_iMachineGunHits;
    m_iRocketHits = other.m_iRocketHits;
    m_iBombHits = other.m_iBombHits;
    m_iTorpedoHits = other.m_iTorpedoHits;
    m_iPlanesDestroyed = other.m_iPlanesDestroyed;
    m_iInvertedKills = other.m_iInvertedKills;
    m_iBombersDestroyed = other.m_iBombersDestroyed;
    m_iGroundPlanesAndPBuildings = other.m_iGroundPlanesAndPBuildings;
    m_iFlaggedPlanesAndKShips = other.m_iFlaggedPlanesAndKShips;
    m_iVehiclesDestroyedByMachineGun = other.m_iVehiclesDestroyedByMachineGun;
    m_iTanksDestroyed = other.m_iTanksDestroyed;
    m_iShipsSunk = other.m_iShipsSunk;
    m_iShipsSunkByBombs = other.m_iShipsSunkByBombs;
    m_iShipsSunkByTorpedoes = other.m_iShipsSunkByTorpedoes;
    m_iBuildingsDestroyed = other.m_iBuildingsDestroyed;
    m_iBuildingsDestroyedByBombs = other.m_iBuildingsDestroyedByBombs;
    m_iBuildingsDestroyedByRockets = other.m_iBuildingsDestroyedByRockets;
}

void SMissionStatistics::Reset()
{
    // Assigning a fresh record, rather than clearing fields one by one, keeps the listeners and
    // tells them the starting values. It also means a new field is reset only if operator= copies
    // it.
    const SMissionStatistics fresh;
    *this = fresh;
}

void SMissionStatistics::SetRocketsFired(int32_t iValue)
{
    m_iRocketsFired = iValue;
    m_RocketsFiredChanged.Fire(m_iRocketsFired);
}

void SMissionStatistics::SetFightersDestroyed(int32_t iValue)
{
    m_iFightersDestroyed = iValue;
    m_FightersDestroyedChanged.Fire(m_iFightersDestroyed);
}

void SMissionStatistics::SetVehiclesDestroyed(int32_t iValue)
{
    m_iVehiclesDestroyed = iValue;
    m_VehiclesDestroyedChanged.Fire(m_iVehiclesDestroyed);
}

// The values go out with no names or count, so their order is the format. Read must take them in
// the same order and SameSavedRows must compare the same set; adding or moving one shifts
// everything after it in existing data. The score and the kill ring are not written.
void SMissionStatistics::Write(COStream& stream) const
{
    stream << m_fMissionTime << m_iDeaths << m_iCountedKills << m_iMachineGunRounds << m_iRocketsFired << m_iBombsDropped
           << m_iTorpedoesLaunched << m_iMachineGunHits << m_iRocketHits << m_iBombHits << m_iTorpedoHits
           << m_iPlanesDestroyed << m_iInvertedKills << m_iFightersDestroyed << m_iBombersDestroyed
           << m_iGroundPlanesAndPBuildings << m_iFlaggedPlanesAndKShips << m_iVehiclesDestroyed
           << m_iVehiclesDestroyedByMachineGun << m_iTanksDestroyed << m_iShipsSunk << m_iShipsSunkByBombs
           << m_iShipsSunkByTorpedoes << m_iBuildingsDestroyed << m_iBuildingsDestroyedByBombs
           << m_iBuildingsDestroyedByRockets << m_fAceModeTime << m_iTeam1Destroyed << m_iTeam1DestroyedByScripts
           << m_iTeam0Destroyed << m_iTeam0DestroyedByScripts;
}

// Fills the fields directly, so no listener hears of the new values; assigning the record to
// another one does fire that one's notifiers. The score and the kill ring keep what they held
// before.
void SMissionStatistics::Read(CIStream& stream)
{
    stream >> m_fMissionTime >> m_iDeaths >> m_iCountedKills >> m_iMachineGunRounds >> m_iRocketsFired >> m_iBombsDropped >>
        m_iTorpedoesLaunched >> m_iMachineGunHits >> m_iRocketHits >> m_iBombHits >> m_iTorpedoHits >>
        m_iPlanesDestroyed >> m_iInvertedKills >> m_iFightersDestroyed >> m_iBombersDestroyed >>
        m_iGroundPlanesAndPBuildings >> m_iFlaggedPlanesAndKShips >> m_iVehiclesDestroyed >>
        m_iVehiclesDestroyedByMachineGun >> m_iTanksDestroyed >> m_iShipsSunk >> m_iShipsSunkByBombs >>
        m_iShipsSunkByTorpedoes >> m_iBuildingsDestroyed >> m_iBuildingsDestroyedByBombs >>
        m_iBuildingsDestroyedByRockets >> m_fAceModeTime >> m_iTeam1Destroyed >> m_iTeam1DestroyedByScripts >>
        m_iTeam0Destroyed >> m_iTeam0DestroyedByScripts;
}

// Compares exactly the values Write puts out, so two records that differ only in score or kill
// ring count as the same. Comparing bits also makes 0.0 and -0.0 different, although they are
// equal as floats.
bool SMissionStatistics::SameSavedRows(const SMissionStatistics& other) const
{
    // Floats compare by value; a NaN read from a file never equals itself, so both are
    // compared as their bits through the same stream form instead.
    auto bitsOf = [](float f) {
        // memcpy reads the float's bits without breaking the language's aliasing rules, which a
        // pointer cast would do.
        uint32_t u = 0;
        static_assert(sizeof(u) == sizeof(f), "float is 32 bits");
        std::memcpy(&u, &f, sizeof(u));
        return u;
    };
    return bitsOf(m_fMissionTime) == bitsOf(other.m_fMissionTime) && m_iDeaths == other.m_iDeaths &&
           m_iCountedKills == other.m_iCountedKills && m_iMachineGunRounds == other.m_iMachineGunRounds &&
           m_iRocketsFired == other.m_iRocketsFired && m_iBombsDropped == other.m_iBombsDropped &&
           m_iTorpedoesLaunched == other.m_iTorpedoesLaunched && m_iMachineGunHits == other.m_iMachineGunHits &&
           m_iRocketHits == other.m_iRocketHits && m_iBombHits == other.m_iBombHits &&
           m_iTorpedoHits == other.m_iTorpedoHits && m_iPlanesDestroyed == other.m_iPlanesDestroyed &&
           m_iInvertedKills == other.m_iInvertedKills && m_iFightersDestroyed == other.m_iFightersDestroyed &&
           m_iBombersDestroyed == other.m_iBombersDestroyed &&
           m_iGroundPlanesAndPBuildings == other.m_iGroundPlanesAndPBuildings &&
           m_iFlaggedPlanesAndKShips == other.m_iFlaggedPlanesAndKShips &&
           m_iVehiclesDestroyed == other.m_iVehiclesDestroyed &&
           m_iVehiclesDestroyedByMachineGun == other.m_iVehiclesDestroyedByMachineGun &&
           m_iTanksDestroyed == other.m_iTanksDestroyed && m_iShipsSunk == other.m_iShipsSunk &&
           m_iShipsSunkByBombs == other.m_iShipsSunkByBombs && m_iShipsSunkByTorpedoes == other.m_iShipsSunkByTorpedoes &&
           m_iBuildingsDestroyed == other.m_iBuildingsDestroyed &&
           m_iBuildingsDestroyedByBombs == other.m_iBuildingsDestroyedByBombs &&
           m_iBuildingsDestroyedByRockets == other.m_iBuildingsDestroyedByRockets &&
           bitsOf(m_fAceModeTime) == bitsOf(other.m_fAceModeTime) && m_iTeam1Destroyed == other.m_iTeam1Destroyed &&
           m_iTeam1DestroyedByScripts == other.m_iTeam1DestroyedByScripts &&
           m_iTeam0Destroyed == other.m_iTeam0Destroyed && m_iTeam0DestroyedByScripts == other.m_iTeam0DestroyedByScripts;
}

SCareerStatistics::SCareerStatistics(const SCareerStatistics& other) { *this = other; }

// As with the mission record, listeners stay with their object. Both setters fire before the order
// counts are copied, so a listener called here still sees the old order counts.
SCareerStatistics& SCareerStatistics::operator=(const SCareerStatistics& other)
{
    if (this == &other)
        return *this;
    SetFlyingTime(other.m_fFlyingTime);
    SetFightersDestroyed(other.m_iFightersDestroyed);
    for (int i = 0; i < ORDER_KINDS; ++i)
        m_aiOrderCounts[i] = other.m_aiOrderCounts[i];
    return *this;
}

void SCareerStatistics::Reset()
{
    SetFlyingTime(0.0f);
    SetFightersDestroyed(0);
    for (int32_t& iCount : m_aiOrderCounts)
        iCount = 0;
}

// The order counts follow without a length in front, so a change of ORDER_KINDS changes the size
// of the written record and Read would no longer match older data.
void SCareerStatistics::Write(COStream& stream) const
{
    stream << m_fFlyingTime << m_iFightersDestroyed;
    for (int32_t iCount : m_aiOrderCounts)
        stream << iCount;
}

// Bypasses the setters, so listeners of the flying time and fighter count are not told.
void SCareerStatistics::Read(CIStream& stream)
{
    stream >> m_fFlyingTime >> m_iFightersDestroyed;
    for (int32_t& iCount : m_aiOrderCounts)
        stream >> iCount;
}

// The flying time is compared by its bits, so a NaN that came from a stream still equals its own
// copy.
bool SCareerStatistics::operator==(const SCareerStatistics& other) const
{
    uint32_t uThis = 0;
    uint32_t uOther = 0;
    std::memcpy(&uThis, &m_fFlyingTime, sizeof(uThis));
    std::memcpy(&uOther, &other.m_fFlyingTime, sizeof(uOther));
    if (uThis != uOther || m_iFightersDestroyed != other.m_iFightersDestroyed)
        return false;
    for (int i = 0; i < ORDER_KINDS; ++i)
        if (m_aiOrderCounts[i] != other.m_aiOrderCounts[i])
            return false;
    return true;
}

void SCareerStatistics::SetFlyingTime(float fSeconds)
{
    m_fFlyingTime = fSeconds;
    m_FlyingTimeChanged.Fire(m_fFlyingTime);
}

void SCareerStatistics::SetFightersDestroyed(int32_t iValue)
{
    m_iFightersDestroyed = iValue;
    m_FightersDestroyedChanged.Fire(m_iFightersDestroyed);
}

CStatistics::CStatistics() = default;
CStatistics::~CStatistics() = default;

// Clears everything belonging to a mission, the checkpoint copy included, but leaves m_Career as
// it is. The listeners of both mission records and of the order flag are notified.
void CStatistics::Reset()
{
    m_Current.Reset();
    m_CheckpointCopy.Reset();
    m_bAllSecondaryObjectivesDone = 0;
    m_bBestRatingImproved = 0;
    m_bControlsChanged = 0;
    SetAllOrderKindsUsed(false);
    m_iCheckpointRestarts = 0;
    m_iQuickPlayScore = 0;
}

// Fires on every call, changed or not; RecordOrder therefore checks the flag before calling.
void CStatistics::SetAllOrderKindsUsed(bool bUsed)
{
    m_bAllOrderKindsUsed = bUsed;
    m_AllOrderKindsUsedChanged.Fire(m_bAllOrderKindsUsed);
}

namespace
{
// The bombers among the plane types; every type not listed here, 10 (never counted), 119 and
// the other types (both "other") is a fighter.
constexpr int32_t kStatisticsBomberTypes[] = {4,  5,  9,  11, 16,  17,  18,  20,  21,  23,  25,  26,
                                              29, 34, 40, 42, 43,  46,  51,  53,  58,  62,  69,  76,
                                              96, 98, 102, 103, 104, 105, 115, 127, 128, 129};
constexpr int32_t kStatisticsNeverCountedType = 10;
// A victim of this type still adds to the planes destroyed, but to neither fighters nor bombers.
constexpr int32_t kStatisticsOtherType = 119;
// Order kinds the career counts.
constexpr int32_t kStatisticsOrderKinds = SCareerStatistics::ORDER_KINDS;
} // namespace

// Fighter is the fallback, so a new bomber type that is not added to the table is counted as a
// fighter, in the career as well. Numbers outside 0 .. PLANE_TYPES - 1 give CATEGORY_NONE, which
// keeps them out of the plane counters.
int32_t CStatistics::GetPlaneCategory(int32_t iPlaneType)
{
    if (iPlaneType < 0 || iPlaneType >= PLANE_TYPES)
        return CATEGORY_NONE;
    if (iPlaneType == kStatisticsNeverCountedType)
        return CATEGORY_NONE;
    if (iPlaneType == kStatisticsOtherType)
        return CATEGORY_OTHER;
    for (int32_t iBomber : kStatisticsBomberTypes)
        if (iBomber == iPlaneType)
            return CATEGORY_BOMBER;
    return CATEGORY_FIGHTER;
}

// A machine-gun shot counts one round per barrel, the other weapons one per call: with iBarrels 4,
// a machine gun adds 4 and a bomb adds 1. Unknown weapon kinds are ignored.
void CStatistics::RecordShot(int32_t iWeaponKind, int32_t iBarrels)
{
    switch (iWeaponKind)
    {
    case WEAPON_MACHINEGUN:
        // A zero or negative barrel count adds nothing, so the total never goes down here.
        m_Current.m_iMachineGunRounds += iBarrels > 0 ? iBarrels : 0;
        break;
    case WEAPON_BOMB:
        ++m_Current.m_iBombsDropped;
        break;
    case WEAPON_TORPEDO:
        ++m_Current.m_iTorpedoesLaunched;
        break;
    case WEAPON_ROCKET:
        m_Current.SetRocketsFired(m_Current.m_iRocketsFired + 1);
        break;
    default:
        break;
    }
}

void CStatistics::RecordHit(int32_t iWeaponKind)
{
    switch (iWeaponKind)
    {
    case WEAPON_MACHINEGUN:
        ++m_Current.m_iMachineGunHits;
        break;
    case WEAPON_ROCKET:
        ++m_Current.m_iRocketHits;
        break;
    case WEAPON_BOMB:
        ++m_Current.m_iBombHits;
        break;
    case WEAPON_TORPEDO:
        ++m_Current.m_iTorpedoHits;
        break;
    default:
        break;
    }
}

// Sorts one destroyed object into the counters. One kill can raise several: a marked bomber
// without a parent adds to the counted kills, the planes destroyed and the bombers.
void CStatistics::RecordKill(const SStatisticsVictim& victim, int32_t iBulletKind)
{
    SMissionStatistics& current = m_Current;
    // Done before the type is looked at, so a marked victim counts even when its type raises no
    // other counter.
    if (victim.m_bMarked)
        ++current.m_iCountedKills;
    switch (victim.m_iObjectType)
    {
    case VICTIM_PLANE:
    {
        const int32_t iCategory = GetPlaneCategory(victim.m_iPlaneType);
        // Leaves before the kamikaze check too, so such a plane changes nothing beyond the marked
        // count above.
        if (iCategory == CATEGORY_NONE)
            return;
        // A plane with a parent goes into the counter shared with the 'P' buildings and not into
        // the planes destroyed, so it never reaches the fighter or bomber counts.
        if (victim.m_bHasParent)
            ++current.m_iGroundPlanesAndPBuildings;
        else
        {
            ++current.m_iPlanesDestroyed;
            if (iCategory == CATEGORY_FIGHTER)
            {
                current.SetFightersDestroyed(current.m_iFightersDestroyed + 1);
                // The career total is raised at the moment of the kill, so neither a mission reset
                // nor a restored checkpoint takes it back.
                m_Career.SetFightersDestroyed(m_Career.m_iFightersDestroyed + 1);
            }
            else if (iCategory == CATEGORY_BOMBER)
                ++current.m_iBombersDestroyed;
        }
        // Applies with or without a parent, in addition to the counters above.
        if (victim.m_bKamikaze)
            ++current.m_iFlaggedPlanesAndKShips;
        break;
    }
    case VICTIM_VEHICLE:
        current.SetVehiclesDestroyed(current.m_iVehiclesDestroyed + 1);
        if (victim.m_cRecordInitial == 'T')
            ++current.m_iTanksDestroyed;
        if (iBulletKind == WEAPON_MACHINEGUN)
            ++current.m_iVehiclesDestroyedByMachineGun;
        break;
    case VICTIM_SHIP:
        ++current.m_iShipsSunk;
        if (victim.m_cRecordInitial == 'K')
            ++current.m_iFlaggedPlanesAndKShips;
        // The weapon counters are a partial split: a ship sunk by anything but a bomb or torpedo
        // raises only the total.
        if (iBulletKind == WEAPON_BOMB)
            ++current.m_iShipsSunkByBombs;
        else if (iBulletKind == WEAPON_TORPEDO)
            ++current.m_iShipsSunkByTorpedoes;
        break;
    case VICTIM_BUILDING:
        // These buildings are kept out of the buildings destroyed, and the early break also skips
        // the split by weapon.
        if (victim.m_cRecordInitial == 'P')
        {
            ++current.m_iGroundPlanesAndPBuildings;
            break;
        }
        ++current.m_iBuildingsDestroyed;
        if (iBulletKind == WEAPON_BOMB)
            ++current.m_iBuildingsDestroyedByBombs;
        else if (iBulletKind == WEAPON_ROCKET)
            ++current.m_iBuildingsDestroyedByRockets;
        break;
    default:
        break;
    }
}

void CStatistics::RecordInvertedKill(const SStatisticsVictim& victim, int32_t iBulletKind)
{
    // Repeats RecordKill's category test because that method gives no sign that it ignored a
    // plane. Victims other than planes are recorded as ordinary kills.
    if (victim.m_iObjectType == VICTIM_PLANE && GetPlaneCategory(victim.m_iPlaneType) != CATEGORY_NONE)
        ++m_Current.m_iInvertedKills;
    RecordKill(victim, iBulletKind);
}

// Counts the order and returns the lowest order kind never used, or ORDER_KINDS when none is left.
// An order outside the range is not counted but still gets that answer.
int32_t CStatistics::RecordOrder(int32_t iOrder)
{
    if (iOrder >= 0 && iOrder < kStatisticsOrderKinds)
        ++m_Career.m_aiOrderCounts[iOrder];
    int32_t iFirstUnused = kStatisticsOrderKinds;
    // Walking downwards lets the lowest unused kind overwrite the higher ones: if kind 0 and a
    // later kind are both unused, the result is 0.
    for (int32_t i = kStatisticsOrderKinds - 1; i >= 0; --i)
        if (m_Career.m_aiOrderCounts[i] == 0)
            iFirstUnused = i;
    // Fires only when the flag goes up. Reset lowers the flag but keeps the career counts, so with
    // all kinds used the next order after a reset raises it again.
    if (iFirstUnused == kStatisticsOrderKinds && !m_bAllOrderKindsUsed)
        SetAllOrderKindsUsed(true);
    return iFirstUnused;
}

int32_t CStatistics::GetShotCount() const
{
    return m_Current.m_iMachineGunRounds + m_Current.m_iRocketsFired + m_Current.m_iBombsDropped +
           m_Current.m_iTorpedoesLaunched;
}

int32_t CStatistics::GetHitCount() const
{
    return m_Current.m_iMachineGunHits + m_Current.m_iRocketHits + m_Current.m_iBombHits + m_Current.m_iTorpedoHits;
}

// Hits over shots, cut down to a whole percent. Since each barrel counts as a round, two bursts
// from four barrels with 2 hits give 2 / 8 = 0.25.
float CStatistics::GetAccuracy() const
{
    const int32_t iShots = GetShotCount();
    const int32_t iHits = GetHitCount();
    // Also prevents a division by zero before the first shot.
    if (iShots <= 0)
        return 0.0f;
    // Hits are recorded independently of shots and can outnumber them; the result stays at 1.
    if (iHits > iShots)
        return 1.0f;
    const float fRatio = static_cast<float>(iHits) / static_cast<float>(iShots);
    // The cast drops the fraction instead of rounding: 2 hits in 3 shots give 66.67, then 66, then
    // 0.66.
    return static_cast<float>(static_cast<int32_t>(fRatio * 100.0f)) * 0.01f;
}

// Puts the mission counters back to the checkpoint copy, except for the deaths: with 3 deaths now
// and 1 in the copy, 3 remain. The copy is unchanged and can be restored again, and the career
// record is not rolled back.
void CStatistics::RestoreCheckpoint()
{
    // Must be read before the assignment, which overwrites it.
    const int32_t iDeaths = m_Current.m_iDeaths;
    m_Current = m_CheckpointCopy;
    m_Current.m_iDeaths = iDeaths;
}

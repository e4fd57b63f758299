#include "Game/GlobalData/ProfileData/Statistics.h"

#include "OrvexEngine/Interface/Useful/IO/Stream.h"

#include <cstring>

SMissionStatistics::SMissionStatistics()
{
    for (int32_t& iEntry : m_aiKillRing)
        iEntry = KILL_RING_EMPTY;
}

SMissionStatistics::SMissionStatistics(const SMissionStatistics& other) : SMissionStatistics() { *this = other; }

SMissionStatistics& SMissionStatistics::operator=(const SMissionStatistics& other)
{
    if (this == &other)
        return *this;
    m_fMissionTime = other.m_fMissionTime;
    m_iScore = other.m_iScore;
    m_iDeaths = other.m_iDeaths;
    m_iCountedKills = other.m_iCountedKills;
    for (int i = 0; i < KILL_RING_SIZE; ++i)
        m_aiKillRing[i] = other.m_aiKillRing[i];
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

bool SMissionStatistics::SameSavedRows(const SMissionStatistics& other) const
{
    // Floats compare by value; a NaN read from a file never equals itself, so both are
    // compared as their bits through the same stream form instead.
    auto bitsOf = [](float f) {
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

void SCareerStatistics::Write(COStream& stream) const
{
    stream << m_fFlyingTime << m_iFightersDestroyed;
    for (int32_t iCount : m_aiOrderCounts)
        stream << iCount;
}

void SCareerStatistics::Read(CIStream& stream)
{
    stream >> m_fFlyingTime >> m_iFightersDestroyed;
    for (int32_t& iCount : m_aiOrderCounts)
        stream >> iCount;
}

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

void CStatistics::SetAllOrderKindsUsed(bool bUsed)
{
    m_bAllOrderKindsUsed = bUsed;
    m_AllOrderKindsUsedChanged.Fire(m_bAllOrderKindsUsed);
}

/*
 * Turns game events into achievement unlocks, during play and in the main menu. Start hooks an
 * achievement to a source, such as the player's kill event, a statistics notifier or the engine's
 * timed caller, and remembers that it did; later callbacks test what they are told and call
 * SetUnlocked(true). Stop and the destructors detach by what was remembered, not by their
 * arguments, so repeating them does nothing. The kill achievements share the static tests of
 * CKillTrophy, which also do the null checks that later casts rely on. WAR_NO_MORE differs: it
 * decides once, inside Start, and subscribes to nothing.
 */
#include "Game/VNManagers/TrophyManager/Trophies.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/Bullet.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Useful/FunctionCaller.h"

#include <ctime>

namespace
{
constexpr int32_t kTrophyBomb = 1;
constexpr int32_t kTrophyRocket = 3;
// The plane type that is never counted as a shot-down plane.
constexpr int32_t kTrophyUncountedPlaneType = 10;

bool TrophyIsPlane(const CInteractiveObject* pObject)
{
    // The null test comes first, so callers may pass a victim pointer straight through; a true
    // result is what makes their static_cast to CBasePlane valid.
    return pObject && pObject->GetDesc().m_eObjectType == EOT_PLANE;
}
} // namespace

int32_t GetTrophyMissionGroup(int32_t iMission)
{
    if (iMission < 0)
        return -1;
    // Each test relies on the ones before it having returned, so the bounds must stay in rising
    // order: mission 9 fails this one, passes the next and gives group 1.
    if (iMission <= 8)
        return 0;
    if (iMission <= 14)
        return 1;
    if (iMission <= 21)
        return 2;
    if (iMission <= 29)
        return 3;
    return -1;
}

// --- Kill achievements -----------------------------------------------------------------------

CKillTrophy::~CKillTrophy() { Unsubscribe(); }

void CKillTrophy::Start(CPlayerEvents* pPlayer, SProfile*, CStatistics*)
{
    // A second Start is ignored until Unsubscribe clears m_pPlayer. Otherwise the handler would be
    // added twice, or the first player's event would be forgotten and never detached from.
    if (!pPlayer || m_pPlayer)
        return;
    m_pPlayer = pPlayer;
    pPlayer->GetKillEvent().Add(this, &CKillTrophy::OnKillEvent);
}

void CKillTrophy::Stop(CPlayerEvents*, SProfile*, CStatistics*) { Unsubscribe(); }

void CKillTrophy::Unsubscribe()
{
    if (m_pPlayer)
        m_pPlayer->GetKillEvent().Remove(this, &CKillTrophy::OnKillEvent);
    m_pPlayer = nullptr;
}

bool CKillTrophy::IsEnemy(const SPlayerKillInfo& kill)
{
    // Checks both pointers before comparing sides. Callers test this ahead of reading the victim's
    // description, so it must stay in front in their conditions.
    return kill.m_pVictim && kill.m_pPlane &&
           kill.m_pVictim->GetDesc().m_eConflictSide != kill.m_pPlane->GetDesc().m_eConflictSide;
}

bool CKillTrophy::IsShotDownPlane(const SPlayerKillInfo& kill)
{
    if (!IsEnemy(kill) || !TrophyIsPlane(kill.m_pVictim))
        return false;
    const CBasePlane* pVictim = static_cast<const CBasePlane*>(kill.m_pVictim);
    // The plane type rules a victim out whatever its state. For the others, either being in
    // EPS_FALLING or the kill camera flag is enough.
    return pVictim->GetPlaneType() != kTrophyUncountedPlaneType &&
           (pVictim->GetPlaneState().m_iState == EPS_FALLING || kill.m_bKillCameraVictim);
}

int32_t CKillTrophy::BulletType(const SPlayerKillInfo& kill)
{
    return kill.m_pBullet ? kill.m_pBullet->GetBulletType() : -1;
}

void CKillWindowTrophy::OnKill(const SPlayerKillInfo& kill)
{
    if (!Qualifies(kill))
        return;
    // Times are appended as kills arrive, so index 0 is the oldest and the last entry is this
    // kill.
    m_vKillTimes.PushBack(GetClock().GetTotalTime());
    if (m_vKillTimes.GetCount() != m_iKills)
        return;
    // With six kills needed and times 0, 20, 30, 40, 50 and 61, the span of 61 is too long and 0
    // is dropped. A kill at 70 then gives 70 - 20 = 50 and unlocks. Dropping one entry keeps the
    // list one short of full, so the next qualifying kill is tested again.
    if (m_vKillTimes[m_iKills - 1] - m_vKillTimes[0] < WINDOW)
        SetUnlocked(true);
    else
        m_vKillTimes.RemoveAtOrdered(0);
}

bool ACE_OF_THE_SKIES::Qualifies(const SPlayerKillInfo& kill) const { return IsShotDownPlane(kill); }

bool FLYING_HUNTER::Qualifies(const SPlayerKillInfo& kill) const
{
    return IsEnemy(kill) && kill.m_pVictim->GetDesc().m_eObjectType == EOT_SHIP &&
           RecordInitialOf(kill.m_pVictim) != 'M';
}

bool THE_BOMBARDIER::Qualifies(const SPlayerKillInfo& kill) const
{
    return IsEnemy(kill) && kill.m_pVictim->GetDesc().m_eObjectType == EOT_VEHICLE &&
           RecordInitialOf(kill.m_pVictim) != 'A';
}

void ACCURACY_300_PERCENT::OnKill(const SPlayerKillInfo& kill)
{
    if (BulletType(kill) != kTrophyBomb || !IsEnemy(kill) || kill.m_pVictim->GetDesc().m_eObjectType != EOT_VEHICLE)
        return;
    const float fNow = GetClock().GetTotalTime();
    // Both the bullet and the exact time must match. The pointer alone isn't enough, since a later
    // bullet may be allocated at the same address.
    if (kill.m_pBullet == m_pGroupBullet && fNow == m_fGroupTime)
        ++m_iCount;
    else
    {
        // Any mismatch opens a new group, and this kill is already its first member, hence the
        // count of 1 and not 0.
        m_pGroupBullet = kill.m_pBullet;
        m_fGroupTime = fNow;
        m_iCount = 1;
    }
    if (m_iCount >= 3)
        SetUnlocked(true);
}

void MOVING_TARGET::OnKill(const SPlayerKillInfo& kill)
{
    if (BulletType(kill) != kTrophyBomb || !IsEnemy(kill) || !TrophyIsPlane(kill.m_pVictim))
        return;
    const CBasePlane* pVictim = static_cast<const CBasePlane*>(kill.m_pVictim);
    // Judges by the state before the current one. A plane that was taking off counts at any speed,
    // while a landed one must still be rolling: a parked plane with speed 0 doesn't unlock.
    const int32_t iPrevious = pVictim->GetPlaneState().m_iPreviousState;
    if (iPrevious == EPS_TAKINGOFF || (iPrevious == EPS_LANDED && pVictim->GetPlaneSpeed() > 0.0f))
        SetUnlocked(true);
}

void A_CONFIRMED_KILL::OnKill(const SPlayerKillInfo& kill)
{
    if (BulletType(kill) != kTrophyRocket || !IsEnemy(kill) || !TrophyIsPlane(kill.m_pVictim))
        return;
    const CBasePlane* pVictim = static_cast<const CBasePlane*>(kill.m_pVictim);
    // Stricter than IsShotDownPlane: the victim must be a fighter and really be in EPS_FALLING, as
    // the kill camera flag isn't looked at here.
    if (CStatistics::GetPlaneCategory(pVictim->GetPlaneType()) == CStatistics::CATEGORY_FIGHTER &&
        pVictim->GetPlaneState().m_iState == EPS_FALLING)
        SetUnlocked(true);
}

// --- FIRE_DODGE_FIRE_DODGE -------------------------------------------------------------------

FIRE_DODGE_FIRE_DODGE::~FIRE_DODGE_FIRE_DODGE() { Stop(nullptr, nullptr, nullptr); }

void FIRE_DODGE_FIRE_DODGE::Start(CPlayerEvents* pPlayer, SProfile* pProfile, CStatistics* pStatistics)
{
    // Guards on m_pChangeSource because the base's m_pPlayer is private and covers just the kill
    // event; the two subscriptions are tracked separately.
    if (!pPlayer || m_pChangeSource)
        return;
    CKillTrophy::Start(pPlayer, pProfile, pStatistics);
    m_pChangeSource = pPlayer;
    pPlayer->GetPlaneChangeEvent().Add(this, &FIRE_DODGE_FIRE_DODGE::OnPlaneChange);
    // The change event reports later changes, so the plane already being flown has to be picked up
    // here. It may be null, which leaves nothing watched until a change arrives.
    WatchPlane(pPlayer->GetPlane());
}

void FIRE_DODGE_FIRE_DODGE::Stop(CPlayerEvents* pPlayer, SProfile* pProfile, CStatistics* pStatistics)
{
    // Needs none of the parameters, which is why the destructor can pass nulls.
    LeaveWatched();
    if (m_pChangeSource)
        m_pChangeSource->GetPlaneChangeEvent().Remove(this, &FIRE_DODGE_FIRE_DODGE::OnPlaneChange);
    m_pChangeSource = nullptr;
    CKillTrophy::Stop(pPlayer, pProfile, pStatistics);
}

void FIRE_DODGE_FIRE_DODGE::WatchPlane(CBasePlane* pPlane)
{
    // Leaves the old plane first, so that at most one plane's health is heard and no handler stays
    // behind on a plane the player gave up.
    LeaveWatched();
    m_pWatchedPlane = pPlane;
    if (pPlane)
        pPlane->GetHealthRatioEvent().Add(this, &FIRE_DODGE_FIRE_DODGE::OnHealthRatio);
}

void FIRE_DODGE_FIRE_DODGE::LeaveWatched()
{
    if (m_pWatchedPlane)
        m_pWatchedPlane->GetHealthRatioEvent().Remove(this, &FIRE_DODGE_FIRE_DODGE::OnHealthRatio);
    m_pWatchedPlane = nullptr;
}

void FIRE_DODGE_FIRE_DODGE::OnPlaneChange(const SPlayerPlaneChangeInfo& change) { WatchPlane(change.m_pNewPlane); }

// The ratio itself is ignored, so a rise in health resets the streak just as a loss does.
void FIRE_DODGE_FIRE_DODGE::OnHealthRatio(float /*fRatio*/) { m_iCount = 0; }

void FIRE_DODGE_FIRE_DODGE::OnKill(const SPlayerKillInfo& kill)
{
    if (!IsShotDownPlane(kill))
        return;
    // Two planes, a health change, then a third plane gives a count of 1, not 3.
    if (++m_iCount >= 3)
        SetUnlocked(true);
}

// --- DIVINE_THUNDER --------------------------------------------------------------------------

DIVINE_THUNDER::~DIVINE_THUNDER() { Unsubscribe(); }

void DIVINE_THUNDER::Start(CPlayerEvents* pPlayer, SProfile*, CStatistics*)
{
    if (!pPlayer || m_pPlayer)
        return;
    m_pPlayer = pPlayer;
    pPlayer->GetCollisionKillEvent().Add(this, &DIVINE_THUNDER::OnCollisionKill);
}

void DIVINE_THUNDER::Stop(CPlayerEvents*, SProfile*, CStatistics*) { Unsubscribe(); }

void DIVINE_THUNDER::Unsubscribe()
{
    if (m_pPlayer)
        m_pPlayer->GetCollisionKillEvent().Remove(this, &DIVINE_THUNDER::OnCollisionKill);
    m_pPlayer = nullptr;
}

void DIVINE_THUNDER::OnCollisionKill(CInteractiveObject* pObject)
{
    // The order matters: the plane test covers null and must pass before the description is read
    // and the cast to CBasePlane is made.
    if (TrophyIsPlane(pObject) && pObject->GetDesc().m_eConflictSide == 1 &&
        static_cast<const CBasePlane*>(pObject)->IsKamikaze())
        SetUnlocked(true);
}

// --- Counters of the statistics --------------------------------------------------------------

AIR_SUPERIORITY::AIR_SUPERIORITY() : CCounterTrophy<int>(CTrophy::AIR_SUPERIORITY, 300) {}
TFunctorArrayOneArg<const int&>& AIR_SUPERIORITY::Notifier(CStatistics& statistics)
{
    // Listens to the m_Career counter, whereas AIR_SUPERIORITY_II and III listen to the one in
    // m_Current.
    return statistics.m_Career.m_FightersDestroyedChanged;
}

AIR_SUPERIORITY_II::AIR_SUPERIORITY_II() : CCounterTrophy<int>(CTrophy::AIR_SUPERIORITY_II, 500) {}
TFunctorArrayOneArg<const int&>& AIR_SUPERIORITY_II::Notifier(CStatistics& statistics)
{
    return statistics.m_Current.m_FightersDestroyedChanged;
}

AIR_SUPERIORITY_III::AIR_SUPERIORITY_III() : CCounterTrophy<int>(CTrophy::AIR_SUPERIORITY_III, 700) {}
TFunctorArrayOneArg<const int&>& AIR_SUPERIORITY_III::Notifier(CStatistics& statistics)
{
    return statistics.m_Current.m_FightersDestroyedChanged;
}

TRIGGER_HAPPY::TRIGGER_HAPPY() : CCounterTrophy<int>(CTrophy::TRIGGER_HAPPY, 100) {}
TFunctorArrayOneArg<const int&>& TRIGGER_HAPPY::Notifier(CStatistics& statistics)
{
    return statistics.m_Current.m_RocketsFiredChanged;
}

MR_DESTRUCTO::MR_DESTRUCTO() : CCounterTrophy<int>(CTrophy::MR_DESTRUCTO, 100) {}
TFunctorArrayOneArg<const int&>& MR_DESTRUCTO::Notifier(CStatistics& statistics)
{
    return statistics.m_Current.m_VehiclesDestroyedChanged;
}

HEAVIER_THAN_AIR::HEAVIER_THAN_AIR() : CCounterTrophy<float>(CTrophy::HEAVIER_THAN_AIR, 18000.0f) {}
TFunctorArrayOneArg<const float&>& HEAVIER_THAN_AIR::Notifier(CStatistics& statistics)
{
    return statistics.m_Career.m_FlyingTimeChanged;
}

// With a bool the base's value >= threshold compares 0 or 1 with 1, so only true unlocks.
FULL_METAL_JACKET::FULL_METAL_JACKET() : CCounterTrophy<bool>(CTrophy::FULL_METAL_JACKET, true) {}
TFunctorArrayOneArg<const bool&>& FULL_METAL_JACKET::Notifier(CStatistics& statistics)
{
    return statistics.m_AllOrderKindsUsedChanged;
}

// --- The main menu's -------------------------------------------------------------------------

WORLD_AT_WAR::~WORLD_AT_WAR() { Unregister(); }

void WORLD_AT_WAR::Start(CPlayerEvents*, SProfile*, CStatistics*)
{
    if (m_bRegistered)
        return;
    COrvexEngine* pEngine = GetOrvexEngine();
    if (CFunctionCaller* pCaller = pEngine ? pEngine->GetFunctionCaller() : nullptr)
    {
        pCaller->AddTimed(this, &WORLD_AT_WAR::OnTimer, INTERVAL);
        // Set only once the timer is really added, so a Start made without an engine or function
        // caller can be tried again later.
        m_bRegistered = true;
    }
}

void WORLD_AT_WAR::Stop(CPlayerEvents*, SProfile*, CStatistics*) { Unregister(); }

void WORLD_AT_WAR::Unregister()
{
    if (!m_bRegistered)
        return;
    // Cleared before the engine is looked up: if the engine is already gone, there is no caller
    // left to remove the timer from.
    m_bRegistered = false;
    COrvexEngine* pEngine = GetOrvexEngine();
    if (CFunctionCaller* pCaller = pEngine ? pEngine->GetFunctionCaller() : nullptr)
        pCaller->Remove(this, &WORLD_AT_WAR::OnTimer);
}

void WORLD_AT_WAR::OnTimer(float /*fDt*/)
{
    const SOrvexDateTime now = GetClock().GetLocalDateTime();
    // Later ticks on the same day call this again, but SetUnlocked ignores a value that doesn't
    // change.
    if (now.m_iMonth == 5 && now.m_iDay == 8)
        SetUnlocked(true);
}

namespace
{
// Seconds since the epoch of a local calendar time (daylight saving as the calendar has it).
std::time_t TrophyCalendarTime(int32_t iYear, int32_t iMonth, int32_t iDay, int32_t iHour, int32_t iMinute,
                               int32_t iSecond)
{
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so May 2024 becomes 124 and 4.
    local.tm_year = iYear - 1900;
    local.tm_mon = iMonth - 1;
    local.tm_mday = iDay;
    local.tm_hour = iHour;
    local.tm_min = iMinute;
    local.tm_sec = iSecond;
    // A negative value makes mktime work out itself whether daylight saving applies on that date.
    local.tm_isdst = -1;
    return std::mktime(&local);
}
} // namespace

void WAR_NO_MORE::Start(CPlayerEvents*, SProfile* pProfile, CStatistics*)
{
    if (!pProfile)
        return;
    const SOrvexDateTime now = GetClock().GetLocalDateTime();
    const int32_t aiNow[SProfile::DATE_FIELDS] = {now.m_iYear, now.m_iMonth, now.m_iDay,
                                                  now.m_iHour, now.m_iMinute, now.m_iSecond};
    const int32_t* aiSaved = pProfile->m_aiSaveDate;
    bool bLater = false;
    // Fields run from year down to second, so the first difference decides. For 2 January 2024
    // against 30 December 2023 the year settles it, although the month is smaller. Equal dates
    // leave bLater false.
    for (int32_t i = 0; i < SProfile::DATE_FIELDS; ++i)
        if (aiNow[i] != aiSaved[i])
        {
            bLater = aiNow[i] > aiSaved[i];
            break;
        }
    if (!bLater)
        return;
    const std::time_t nowTime = TrophyCalendarTime(aiNow[0], aiNow[1], aiNow[2], aiNow[3], aiNow[4], aiNow[5]);
    const std::time_t savedTime =
        TrophyCalendarTime(aiSaved[0], aiSaved[1], aiSaved[2], aiSaved[3], aiSaved[4], aiSaved[5]);
    // mktime returns -1 for a time it can't represent; using that as a real time would give a
    // meaningless difference.
    if (nowTime == static_cast<std::time_t>(-1) || savedTime == static_cast<std::time_t>(-1))
        return;
    // Strictly more than a week: a gap of exactly 604800 seconds doesn't unlock.
    if (std::difftime(nowTime, savedTime) > WEEK)
        SetUnlocked(true);
}

/*
 * Turns a player's kills and hits into points, popups and a running score. A kill pays at once,
 * multiplied by its place in the current kill chain, and also opens or joins a multi-kill window.
 * Bomb, torpedo and rocket hits only gather in a multi-hit window, while machine-gun hits pay by
 * count. Update has to run every frame, since it closes the windows, pays what they hold and ends
 * the chain. Points go through AddPoints, which keeps the score, the statistics and the displays
 * in step.
 */
#include "Game/Scenes/BaseScene/Player/PlayerScoreCounter.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/PlayerScoreInfo.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/Hud/PlayerScore.h"
#include "Game/Objects/InteractiveObjectDesc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
// The table's weapon column of a bullet kind (EWeaponType); -1 for a kind that scores nothing.
int32_t ScoreCounterColumn(int32_t iBulletType)
{
    switch (iBulletType)
    {
    // A kill without a bullet is scored as a machine-gun kill; CountHit has its own switch and
    // gives such a hit nothing.
    case SScoredObject::NO_BULLET:
    case CStatistics::WEAPON_MACHINEGUN:
        return SPlayerScoreInfo::COLUMN_MACHINEGUN;
    case CStatistics::WEAPON_BOMB:
        return SPlayerScoreInfo::COLUMN_BOMB;
    case CStatistics::WEAPON_TORPEDO:
        return SPlayerScoreInfo::COLUMN_TORPEDO;
    case CStatistics::WEAPON_ROCKET:
        return SPlayerScoreInfo::COLUMN_ROCKET;
    default:
        return -1;
    }
}

// Points held within the score's 32 bits (0 for a value that is not a number): a score or an
// award never wraps round, whatever the table holds.
int32_t SaturatedPoints(double dPoints)
{
    if (std::isnan(dPoints))
        return 0;
    // Clamped before the cast, because converting an out-of-range double to an integer is
    // undefined. A double holds every 32-bit integer exactly, so sums in range lose nothing:
    // 2147483640 + 100 gives 2147483647.
    return static_cast<int32_t>(std::min(std::max(dPoints, static_cast<double>(INT32_MIN)),
                                         static_cast<double>(INT32_MAX)));
}

float ScoreCounterClampTimer(float fTimer)
{
    // The upper limit must stay above MULTI_WINDOW, or a timer could never pass the window and its
    // award would never be paid.
    return std::min(std::max(fTimer, 0.0f), CPlayerScoreCounter::MAX_TIMER);
}
} // namespace

CPlayerScoreCounter::CPlayerScoreCounter(CStatistics* pStatistics, SPlayerScoreInfo* pScores)
    : m_pStatistics(pStatistics), m_pScores(pScores)
{
}

float CPlayerScoreCounter::TableScore(int32_t iObjectKind, int32_t iWeaponColumn)
{
    SPlayerScoreInfo* pScores = m_pScores;
    if (!pScores)
        if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
            pScores = pGlobalData->m_gameData.GetPlayerScoreInfo();
    return pScores ? pScores->GetScore(iObjectKind, iWeaponColumn) : 0.0f;
}

void CPlayerScoreCounter::SetDisplays(CPlayerScoreComponent* pScore, CPlayerScoreRateComponent* pRate)
{
    m_pScoreDisplay = pScore;
    m_pRateDisplay = pRate;
}

void CPlayerScoreCounter::Popup(int32_t iType, int32_t iPoints, int32_t iCount)
{
    // Recorded before the display test, so the last popup is known even without a display.
    m_iLastPopupPoints = iPoints;
    m_iLastPopupCount = iCount;
    if (!m_pScoreDisplay)
        return;
    switch (iType)
    {
    case POPUP_HIT: m_pScoreDisplay->AddPopupType0(iPoints); break;
    case POPUP_KILL: m_pScoreDisplay->AddPopupType1(iPoints, iCount); break;
    case POPUP_MACHINEGUN: m_pScoreDisplay->AddPopupType2(iPoints); break;
    case POPUP_MULTI_KILL: m_pScoreDisplay->AddPopupType3(iPoints, iCount); break;
    default: m_pScoreDisplay->AddPopupType4(iPoints, iCount); break;
    }
}

void CPlayerScoreCounter::AddPoints(int32_t iPoints, int32_t iPopupPoints, int32_t iPopupCount, int32_t iPopupType)
{
    m_iScore = SaturatedPoints(static_cast<double>(m_iScore) + iPoints);
    // Writing the score back keeps Update from taking the player's own points for a score raised
    // from outside.
    if (m_pStatistics)
        m_pStatistics->m_Current.m_iScore = m_iScore;
    Popup(iPopupType, iPopupPoints, iPopupCount);
    if (m_pRateDisplay)
        m_pRateDisplay->SetScore(m_iScore);
}

void CPlayerScoreCounter::AddChainKill(int32_t iPoints)
{
    ++m_iKillChainCount;
    m_fTimeSinceKill = 0.0f;
    // The score takes the multiplied points, while the popup gets the single value and the count:
    // the third chained kill worth 100 adds 300 and shows 100 with 3. A first kill passes count 0.
    AddPoints(SaturatedPoints(static_cast<double>(iPoints) * m_iKillChainCount), iPoints,
              m_iKillChainCount > 1 ? m_iKillChainCount : 0, POPUP_KILL);
}

void CPlayerScoreCounter::CountKill(const SScoredObject& victim)
{
    if (!victim.m_bMarked)
        return;
    int32_t iKind = -1;
    float fExtra = 0.0f;
    switch (victim.m_iObjectType)
    {
    case EOT_PLANE:
        iKind = SPlayerScoreInfo::KIND_PLANE;
        fExtra = victim.m_fExtraKillScore;
        break;
    case EOT_SHIP:
        iKind = SPlayerScoreInfo::KIND_SHIP;
        break;
    case EOT_VEHICLE:
        iKind = SPlayerScoreInfo::KIND_VEHICLE;
        break;
    case EOT_BUILDING:
        iKind = SPlayerScoreInfo::KIND_BUILDING;
        break;
    case EOT_TRAIN:
        iKind = SPlayerScoreInfo::KIND_TRAIN;
        break;
    default:
        return;
    }
    const int32_t iColumn = ScoreCounterColumn(victim.m_iBulletType);
    if (iColumn < 0)
        return;
    // Only the first kill starts the timer; later ones join the running window without extending
    // it. The chain differs: each kill restarts its time.
    if (m_iMultiKillCount == 0)
        m_fMultiKillTimer = 0.0f;
    ++m_iMultiKillCount;
    m_iLastKillPoints = SaturatedPoints(static_cast<double>(TableScore(iKind, iColumn)) + fExtra);
    AddChainKill(m_iLastKillPoints);
}

void CPlayerScoreCounter::CountHit(const SScoredObject& target)
{
    if (target.m_bDead || !target.m_bMarked || target.m_bSameSide)
        return;
    int32_t iRow = -1;
    // Buildings share the plane's row for hits, although CountKill gives them a row of their own.
    if (target.m_iObjectType == EOT_PLANE || target.m_iObjectType == EOT_BUILDING)
        iRow = SPlayerScoreInfo::KIND_PLANE;
    else if (target.m_iObjectType == EOT_SHIP)
        iRow = SPlayerScoreInfo::KIND_SHIP;
    if (iRow < 0)
        return;
    float fFactor = 0.0f;
    int32_t iColumn = -1;
    switch (target.m_iBulletType)
    {
    case CStatistics::WEAPON_MACHINEGUN:
        if (target.m_iObjectType == EOT_SHIP && target.m_bNoMachineGunHitScore)
            return;
        // Each full period of hits pays a fixed award immediately, outside the multi-hit window
        // and without the score table.
        if (++m_iMachineGunHitCount % MACHINEGUN_AWARD_PERIOD == 0)
        {
            m_iMachineGunHitCount = 0;
            AddPoints(MACHINEGUN_AWARD_POINTS, MACHINEGUN_AWARD_POINTS, 0, POPUP_MACHINEGUN);
        }
        return;
    case CStatistics::WEAPON_BOMB:
        fFactor = BOMB_HIT_FACTOR;
        iColumn = SPlayerScoreInfo::COLUMN_BOMB;
        break;
    case CStatistics::WEAPON_TORPEDO:
        fFactor = TORPEDO_HIT_FACTOR;
        iColumn = SPlayerScoreInfo::COLUMN_TORPEDO;
        break;
    case CStatistics::WEAPON_ROCKET:
        fFactor = ROCKET_HIT_FACTOR;
        iColumn = SPlayerScoreInfo::COLUMN_ROCKET;
        break;
    default:
        return;
    }
    const float fTable = TableScore(iRow, iColumn);
    if (m_iMultiHitCount == 0)
        m_fMultiHitTimer = 0.0f;
    ++m_iMultiHitCount;
    // Rounds down to a multiple of 50: a product of 130 becomes 2.6, is cut to 2 and gives 100,
    // and anything from 0 to below 50 gives 0. Update pays this value only if the window closes
    // with a single hit.
    m_iLastHitPoints = SaturatedPoints(static_cast<double>(SaturatedPoints(fTable * fFactor * 0.02f)) * 50);
}

void CPlayerScoreCounter::Update(float fDt)
{
    // A higher score in the statistics was set from outside; it is taken over and breaks the kill
    // chain. A lower one is ignored and overwritten by the next AddPoints.
    if (m_pStatistics && m_pStatistics->m_Current.m_iScore > m_iScore)
    {
        m_iKillChainCount = 0;
        m_iScore = m_pStatistics->m_Current.m_iScore;
        if (m_pScoreDisplay)
            m_pScoreDisplay->SetScore(m_iScore);
        if (m_pRateDisplay)
            m_pRateDisplay->SetScore(m_iScore);
    }
    // A pause freezes the chain and both windows, but an outside score is still taken over above.
    if (m_bPaused)
        return;
    m_fTimeSinceKill += fDt;
    // Tested before this frame's dt is added, so a window closes one update after its timer passes
    // the limit. The bonus comes on top of the points each kill already earned; a lone kill gets
    // none.
    if (m_iMultiKillCount > 0 && m_fMultiKillTimer > MULTI_WINDOW)
    {
        if (m_iMultiKillCount > 1)
            AddPoints(SaturatedPoints(static_cast<double>(MULTI_KILL_POINTS) * m_iMultiKillCount), MULTI_KILL_POINTS,
                      m_iMultiKillCount, POPUP_MULTI_KILL);
        m_iMultiKillCount = 0;
    }
    m_fMultiKillTimer = ScoreCounterClampTimer(m_fMultiKillTimer + fDt);
    if (m_iMultiHitCount > 0 && m_fMultiHitTimer > MULTI_WINDOW)
    {
        // A lone hit pays its own table value. Several pay a flat MULTI_HIT_POINTS each, whatever
        // was hit.
        if (m_iMultiHitCount == 1)
            AddPoints(m_iLastHitPoints, m_iLastHitPoints, 0, POPUP_HIT);
        else
            AddPoints(SaturatedPoints(static_cast<double>(MULTI_HIT_POINTS) * m_iMultiHitCount), MULTI_HIT_POINTS,
                      m_iMultiHitCount, POPUP_MULTI_HIT);
        m_iMultiHitCount = 0;
    }
    m_fMultiHitTimer = ScoreCounterClampTimer(m_fMultiHitTimer + fDt);
    if (m_iKillChainCount > 0 && m_fTimeSinceKill > KILL_CHAIN_WINDOW)
        m_iKillChainCount = 0;
}

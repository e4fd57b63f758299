/*
 * Formats the movement-order counts gathered since the last Reset into one line of text, reading
 * the static set without changing it.
 */
#include "Game/Controllers/AI/Orders_PP/MovementOrderStatistics.h"

#include <cstdio>

std::string CAIMovementOrderCounter::Describe()
{
    const SAIMovementOrderCounts& c = Get();
    // The %lld placeholders need a long long, while int64_t is a plain long on some platforms, so
    // the counts are converted before they reach the variadic call.
    auto n = [](int64_t i) { return static_cast<long long>(i); };
    char szText[512];
    std::snprintf(szText, sizeof(szText),
                  "AI movement orders: path %lld (%lld point%s), point %lld, avoid %lld, clear-buttons %lld, fake steer "
                  "%lld, ground %lld, take-off %lld (%lld airborne), landing %lld (%lld stopped), simple evade %lld, "
                  "leveling %lld, barrel roll %lld, tilt %lld, zigzag %lld",
                  n(c.m_iPaths), n(c.m_iPathPoints), c.m_iPathPoints == 1 ? "" : "s", n(c.m_iPoints), n(c.m_iAvoids),
                  n(c.m_iClearButtons), n(c.m_iFakeSteers), n(c.m_iGroundMoves), n(c.m_iTakeOffs), n(c.m_iAirborne),
                  n(c.m_iLandings), n(c.m_iStopped), n(c.m_iSimpleEvades), n(c.m_iLevelings), n(c.m_iBarrelRolls),
                  n(c.m_iTilts), n(c.m_iZigzags));
    return szText;
}

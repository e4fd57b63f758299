/*
 * Formats the attack order counts as one line of text for the mission's run log.
 */
#include "Game/Controllers/AI/Orders_PP/AttackOrderStatistics.h"

#include <cstdio>

std::string CAIAttackOrderCounter::Describe()
{
    const SAIAttackOrderCounts& c = Get();
    char szText[512];
    // snprintf cuts the text at 511 characters, so a longer format needs a larger buffer. The
    // arguments must follow the order of the format, and the casts match %lld whatever type
    // int64_t is. One dive prints "dive"; 0 or 2 print "dives".
    std::snprintf(szText, sizeof(szText),
                  "AI attack orders: flying %lld, ground %lld (%lld bursts, %lld run-outs), torpedo %lld, rocket %lld, "
                  "round %lld, ace %lld, bomb %lld, bombing run %lld (%lld released), dive bombing %lld (%lld dive%s, "
                  "%lld released)",
                  static_cast<long long>(c.m_iFlying), static_cast<long long>(c.m_iGround),
                  static_cast<long long>(c.m_iGroundBursts), static_cast<long long>(c.m_iRunOuts),
                  static_cast<long long>(c.m_iTorpedo), static_cast<long long>(c.m_iRocket),
                  static_cast<long long>(c.m_iRound), static_cast<long long>(c.m_iAce),
                  static_cast<long long>(c.m_iBomb), static_cast<long long>(c.m_iBombingRuns),
                  static_cast<long long>(c.m_iRunBombsReleased), static_cast<long long>(c.m_iDiveBombing),
                  static_cast<long long>(c.m_iDives), c.m_iDives == 1 ? "" : "s",
                  static_cast<long long>(c.m_iDiveBombsReleased));
    // The return copies the local buffer into a std::string.
    return szText;
}

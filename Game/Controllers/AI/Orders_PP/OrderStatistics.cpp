/*
 * Builds the text line about the AI pilots' plane orders from the shared static counts, which go
 * on growing until the next Reset.
 */
#include "Game/Controllers/AI/Orders_PP/OrderStatistics.h"

#include <cstdio>

std::string CAIOrderCounter::Describe()
{
    const SAIOrderCounts& c = Get();
    char szText[512];
    // The arguments must keep the order of the placeholders, the plural ending right after its
    // count included: 1 prints "side break", 0 or 2 print "side breaks".
    std::snprintf(szText, sizeof(szText),
                  "AI orders: attack %lld (%lld bursts, %lld side break%s), kill %lld, kamikaze %lld, fly-to %lld "
                  "(%lld arrived), follow %lld, loops %lld (%lld abandoned), simple evade %lld, basic evade %lld, fly-back "
                  "%lld",
                  static_cast<long long>(c.m_iAttacks), static_cast<long long>(c.m_iBursts),
                  static_cast<long long>(c.m_iSideBreaks), c.m_iSideBreaks == 1 ? "" : "s",
                  static_cast<long long>(c.m_iKills), static_cast<long long>(c.m_iKamikazes),
                  static_cast<long long>(c.m_iFlyTos), static_cast<long long>(c.m_iArrivals),
                  static_cast<long long>(c.m_iFollows), static_cast<long long>(c.m_iLoops),
                  static_cast<long long>(c.m_iLoopsAbandoned), static_cast<long long>(c.m_iSimpleEvades),
                  static_cast<long long>(c.m_iBasicEvades), static_cast<long long>(c.m_iFlyBacks));
    return szText;
}

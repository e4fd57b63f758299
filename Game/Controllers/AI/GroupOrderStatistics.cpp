/*
 * Keeps one static set of order counts and turns it into two lines of text. Code elsewhere raises
 * the counts through Get; Reset clears them, and the Describe methods only read them. The number
 * of re-arrangements is kept by CFormation and is fetched from there.
 */
#include "Game/Controllers/AI/GroupOrderStatistics.h"

#include "Game/Controllers/AI/AIGroupController.h"
#include "Game/Controllers/AI/Formations/Formation.h"

#include <cstdio>

// The header writes the array size as a plain number, so a new order type without a larger array
// stops the build here.
static_assert(sizeof(SAIGroupOrderCounts::m_aiStarted) / sizeof(int64_t) == GO_COUNT, "one count per order type");

SAIGroupOrderCounts CAIGroupOrderCounter::s_Counts;

void CAIGroupOrderCounter::Reset()
{
    s_Counts = SAIGroupOrderCounts();
    // This count lives outside s_Counts; without this call it would carry over into the next
    // summary.
    CFormation::ResetRearrangeCount();
}

std::string CAIGroupOrderCounter::Describe(int iGroups)
{
    const SAIGroupOrderCounts& c = s_Counts;
    int64_t iTotal = 0;
    for (int64_t iStarted : c.m_aiStarted)
        iTotal += iStarted;
    const int64_t iAttackGroup = c.m_aiStarted[GO_ATTACK_GROUP] + c.m_aiStarted[GO_ATTACK_GROUP2] +
                                 c.m_aiStarted[GO_ATTACK_GROUP_QP];
    // Whatever is not summed here is printed as "other": with 3 attack-group, 1 landing and 2
    // fly-to orders started, the total is 6, the named 4 and the other 2.
    const int64_t iNamed = iAttackGroup + c.m_aiStarted[GO_TAKE_OFF] + c.m_aiStarted[GO_LAND] +
                           c.m_aiStarted[GO_ATTACK_OBJECT] + c.m_aiStarted[GO_ATTACK_PLAYERS_TARGET] +
                           c.m_aiStarted[GO_KAMIKAZE_OBJECT];
    // int64_t is not long long on every platform, and %lld needs exactly that type.
    auto n = [](int64_t i) { return static_cast<long long>(i); };
    char szText[512];
    std::snprintf(szText, sizeof(szText),
                  "group AI: %d groups, %lld orders started (attack group %lld, take-off %lld, land %lld, attack object "
                  "%lld, attack player's target %lld, kamikaze object %lld, other %lld), %lld finished, %lld "
                  "formations re-arranged",
                  iGroups, n(iTotal), n(iAttackGroup), n(c.m_aiStarted[GO_TAKE_OFF]), n(c.m_aiStarted[GO_LAND]),
                  n(c.m_aiStarted[GO_ATTACK_OBJECT]), n(c.m_aiStarted[GO_ATTACK_PLAYERS_TARGET]),
                  n(c.m_aiStarted[GO_KAMIKAZE_OBJECT]), n(iTotal - iNamed), n(c.m_iFinished),
                  n(CFormation::GetRearrangeCount()));
    return szText;
}

std::string CAIGroupOrderCounter::DescribeOrders()
{
    const int64_t* a = s_Counts.m_aiStarted;
    auto n = [](int64_t i) { return static_cast<long long>(i); };
    char szText[256];
    // Escort and bomb each add their object and group forms, while kamikaze counts only the group
    // form, since Describe prints the object form.
    std::snprintf(szText, sizeof(szText),
                  "group orders: fly-to %lld, follow path %lld, follow player %lld, escort %lld, bomb %lld, players' "
                  "attackers %lld, fire at will %lld, kamikaze %lld, free-for-all %lld",
                  n(a[GO_FLY_TO]), n(a[GO_FOLLOW_PATH]), n(a[GO_FOLLOW_PLAYER]), n(a[GO_ESCORT] + a[GO_ESCORT_GROUP]),
                  n(a[GO_BOMB_OBJECT] + a[GO_BOMB_GROUP]), n(a[GO_ATTACK_PLAYERS_ATTACKER]), n(a[GO_FIRE_AT_WILL]),
                  n(a[GO_KAMIKAZE_GROUP]), n(a[GO_MULTI_PLAYER_FREE_FOR_ALL]));
    return szText;
}

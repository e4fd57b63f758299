#include "Game/Controllers/AI/AIPlaneController.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Each single order bit has its own name; no bit, a combination or an unknown bit is
// "UNKNOWN". Only a single attack bit counts as an attack order.
TEST(CAIPlaneControllerTest, EachSingleOrderBitHasItsOwnNameAndOnlySingleAttackBitsAreAttacks)
{
    std::set<std::string> names;
    for (int32_t iBit = 0; iBit < 22; ++iBit)
    {
        const std::string sName = CAIPlaneController::GetOrderTypeName(1 << iBit);
        EXPECT_NE(sName, "UNKNOWN") << "bit " << iBit;
        names.insert(sName);
    }
    EXPECT_EQ(names.size(), 22u) << "every name once";

    struct SCase
    {
        int32_t m_iType;
        const char* m_szName;
        bool m_bAttack;
    };
    const SCase aCases[] = {
        {EPOT_KEEP_ALIVE, "KEEP_ALIVE", false},
        {EPOT_ATTACK, "ATTACK", true},
        {EPOT_GROUNDATTACK, "GROUNDATTACK", true},
        {EPOT_FLYING_ATTACK, "FLYING_ATTACK", true},
        {EPOT_ROUND_ATTACK, "ROUND_ATTACK", true},
        {EPOT_ACE_ATTACK, "ACE_ATTACK", true},
        {EPOT_KILL, "KILL", false},
        {EPOT_FLYTO, "FLYTO", false},
        {EPOT_IMMELMANN, "IMMELMANN", false},
        {EPOT_ATTACK | EPOT_FORCE_PATH, "UNKNOWN", false},
        {EPOT_ATTACK | EPOT_GROUNDATTACK, "UNKNOWN", false},
        {0, "UNKNOWN", false},
        {0x400000, "UNKNOWN", false},
    };
    for (const SCase& c : aCases)
    {
        EXPECT_STREQ(CAIPlaneController::GetOrderTypeName(c.m_iType), c.m_szName) << c.m_iType;
        EXPECT_EQ(CAIPlaneController::IsAttackOrder(c.m_iType), c.m_bAttack) << c.m_szName << " " << c.m_iType;
    }
}

// A bombing run never evades, whatever the evasion switch says; a pilot taking off keeps its
// place under its group's orders.
TEST(CAIPlaneControllerTest, ABombingRunNeverEvadesAndATakeOffKeepsTheGroupsOrders)
{
    CAIPlaneController pilot;

    EXPECT_TRUE(pilot.IsEvadeEnabled());
    pilot.SetOrderType(EPOT_BOMBING_RUN);
    EXPECT_FALSE(pilot.IsEvadeEnabled());
    pilot.SetOrderType(EPOT_FLYTO);
    EXPECT_TRUE(pilot.IsEvadeEnabled());
    pilot.SetEvadeEnabled(false);
    EXPECT_FALSE(pilot.IsEvadeEnabled());

    pilot.SetOrderType(EPOT_TAKEOFF);
    pilot.SetFollowGroupOrders(false);
    EXPECT_TRUE(pilot.IsFollowingGroupOrders());
    pilot.SetOrderType(EPOT_FLYTO);
    pilot.SetFollowGroupOrders(false);
    EXPECT_FALSE(pilot.IsFollowingGroupOrders());
}

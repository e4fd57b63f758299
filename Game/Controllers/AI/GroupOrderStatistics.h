// How the group orders were used since the mission started: orders started by type, finished,
// targets handed out by the attack-group orders and formations re-arranged. The mission resets
// the counts when it starts and writes Describe to its run log when it ends. Main thread only.
#pragma once

#include <cstdint>
#include <string>

struct SAIGroupOrderCounts
{
    int64_t m_aiStarted[20] = {}; // orders started, by EGroupOrderType
    int64_t m_iFinished = 0;      // orders that reported themselves finished
    int64_t m_iAssignments = 0;   // targets given to attackers by the attack-group orders
};

class CAIGroupOrderCounter
{
public:
    static void Reset();
    static SAIGroupOrderCounts& Get() { return s_Counts; }
    // "group AI: 9 groups, 1 orders started (attack group 1, take-off 0, land 0, attack object 0,
    // attack player's target 0, kamikaze object 0, other 0), 0 finished, 0 formations
    // re-arranged"
    static std::string Describe(int iGroups);
    // The started counts of the formation, escort, bombing, wingman, kamikaze-group and
    // free-for-all orders, every kind even at 0: "group orders: fly-to 0, follow path 0, follow
    // player 1, escort 0, bomb 0, players' attackers 1, fire at will 0, kamikaze 0, free-for-all 0"
    static std::string DescribeOrders();

private:
    static SAIGroupOrderCounts s_Counts;
};

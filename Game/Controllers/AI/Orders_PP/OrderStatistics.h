// How the plane orders of all AI pilots were used since the mission started: the mission resets
// the counts when it starts and writes Describe to its run log when it ends. Main thread only.
#pragma once

#include "Game/Controllers/AI/Orders_PP/OrderCounter.h"

#include <cstdint>
#include <string>

struct SAIOrderCounts
{
    int64_t m_iAttacks = 0;      // attack orders given a target
    int64_t m_iBursts = 0;       // times an attack pressed the guns after releasing them
    int64_t m_iSideBreaks = 0;   // times an attack began breaking to the target's side
    int64_t m_iKills = 0;        // kill orders given a target
    int64_t m_iKamikazes = 0;    // kamikaze orders given a target
    int64_t m_iFlyTos = 0;       // fly-to orders given a point
    int64_t m_iArrivals = 0;     // fly-to orders that reached their point
    int64_t m_iFollows = 0;      // follow orders given a plane to follow
    int64_t m_iLoops = 0;        // loop figures started
    int64_t m_iLoopsAbandoned = 0; // loop figures given up for want of height
    int64_t m_iSimpleEvades = 0; // times a pilot switched to its simple evade (away from its target)
    int64_t m_iBasicEvades = 0;  // basic evades (the five-second side jink) started
    int64_t m_iFlyBacks = 0;     // fly-backs into the mission area started
};

class CAIOrderCounter : public TAIOrderCounter<SAIOrderCounts>
{
public:
    // "AI orders: attack 2 (9 bursts, 1 side break), kill 0, kamikaze 0, fly-to 5 (3 arrived),
    // follow 1, loops 0 (0 abandoned), simple evade 2, basic evade 1, fly-back 0"
    static std::string Describe();
};

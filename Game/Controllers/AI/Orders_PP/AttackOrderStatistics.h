// How the AI pilots used their attack orders against objects and their ace and bombing orders since
// the mission started: the mission resets the counts when it starts and writes Describe to its run
// log when it ends. An order counts once per task, at the first step it runs after being given its
// target (the pilot primes several orders with one target; only the one it runs counts). Main
// thread only.
#pragma once

#include "Game/Controllers/AI/Orders_PP/OrderCounter.h"

#include <cstdint>
#include <string>

struct SAIAttackOrderCounts
{
    int64_t m_iFlying = 0;          // flying attacks on air vehicles
    int64_t m_iGround = 0;          // gun attacks on ground and sea targets (ground kills included)
    int64_t m_iGroundBursts = 0;    // times a gun attack pressed the guns after releasing them
    int64_t m_iRunOuts = 0;         // times a gun attack began pulling away from its target
    int64_t m_iGroundKamikazes = 0; // dives into ground targets
    int64_t m_iTorpedo = 0;         // torpedo attacks
    int64_t m_iTorpedoesDropped = 0;
    int64_t m_iRocket = 0;          // rocket attacks
    int64_t m_iRound = 0;           // circles round a target for the gunners
    int64_t m_iAce = 0;             // ace attacks
    int64_t m_iBomb = 0;            // level bombing attacks
    int64_t m_iBombsReleased = 0;   // bombs the level bombing attacks released
    int64_t m_iBombingRuns = 0;     // bombing runs
    int64_t m_iRunBombsReleased = 0;
    int64_t m_iDiveBombing = 0;     // dive-bombing attacks
    int64_t m_iDives = 0;           // dives pulled out of
    int64_t m_iDiveBombsReleased = 0;
};

class CAIAttackOrderCounter : public TAIOrderCounter<SAIAttackOrderCounts>
{
public:
    // "AI attack orders: flying 0, ground 0 (0 bursts, 0 run-outs), torpedo 0, rocket 0, round 0,
    // ace 0, bomb 0, bombing run 1 (0 released), dive bombing 1 (2 dives, 4 released)"
    static std::string Describe();
};

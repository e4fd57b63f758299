// How the AI pilots' movement orders and evasive manoeuvres were used since the mission started:
// paths and points followed, collision avoidance, button clearing, enforced paths, taxiing,
// take-offs, landings, the simple evade, leveling and the barrel roll, tilt and zigzags. The
// mission resets the counts when it starts and writes Describe to its run log when it ends. Main
// thread only.
#pragma once

#include "Game/Controllers/AI/Orders_PP/OrderCounter.h"

#include <cstdint>
#include <string>

struct SAIMovementOrderCounts
{
    int64_t m_iPaths = 0;          // path orders given a path
    int64_t m_iPathPoints = 0;     // path points reached
    int64_t m_iPoints = 0;         // follow-point orders given an object
    int64_t m_iAvoids = 0;         // avoid-collision orders given another plane
    int64_t m_iClearButtons = 0;   // clear-buttons orders started
    int64_t m_iFakeSteers = 0;     // fake-steer orders started
    int64_t m_iGroundMoves = 0;    // ground-movement orders given a point
    int64_t m_iTakeOffs = 0;       // start orders given a runway
    int64_t m_iAirborne = 0;       // start orders that climbed clear
    int64_t m_iLandings = 0;       // land orders given a runway
    int64_t m_iStopped = 0;        // land orders that rolled to a stop
    int64_t m_iSimpleEvades = 0;   // simple-evade orders given a plane to break from
    int64_t m_iLevelings = 0;      // times leveling was switched on
    int64_t m_iBarrelRolls = 0;    // barrel rolls started
    int64_t m_iTilts = 0;          // tilts started
    int64_t m_iZigzags = 0;        // horizontal and vertical zigzags started
};

class CAIMovementOrderCounter : public TAIOrderCounter<SAIMovementOrderCounts>
{
public:
    // "AI movement orders: path 1 (3 points), point 0, avoid 2, clear-buttons 9, fake steer 0,
    // ground 2, take-off 1 (1 airborne), landing 1 (1 stopped), simple evade 0, leveling 3,
    // barrel roll 0, tilt 0, zigzag 0"
    static std::string Describe();
};

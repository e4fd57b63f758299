// The world the plane-order tests fly in: flat ground at height 0 over a 16000 square (the
// terrain and its collision, for the orders' obstacle and ground probes), the collision tracers
// and the physics, made by the constructor and taken down by the destructor; and the runs of an
// order on a simulated plane.
#pragma once

#include "Game/Controllers/AI/Orders_PP/DirectionActions.h"
#include "Game/Controllers/AI/Orders_PP/Order.h"
#include "Game/GlobalData/BasePlaneConfig.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Tests/Game/Controllers/AI/AIActionTestSupport.h"
#include "Tests/Game/Objects/Tracers/FlatGroundTestWorld.h"

#include <cmath>
#include <functional>

namespace AIActionTest
{
// The frame time of the order runs, s.
constexpr float ORDER_STEP = 0.02f;

class COrderTestWorld
{
public:
    COrderTestWorld() : m_Ground(8000.0f) {}
    ~COrderTestWorld() { CGlobalData::GetInstance()->m_session.m_pTerrainInfo = nullptr; }
    COrderTestWorld(const COrderTestWorld&) = delete;
    COrderTestWorld& operator=(const COrderTestWorld&) = delete;

private:
    TracerTest::CFlatGroundTestWorld m_Ground;
};

// Gives plane type 0's record the order tests' plane: AI speeds 60 to 160, rates yaw 0.7, pitch 1,
// roll 3, inertia 4.5. The record (its old values in `saved`, for the test to put back), or null
// when there is none.
inline SBasePlaneConfig* SetOrderTestPlaneRecord(SBasePlaneConfig& saved)
{
    SBasePlaneConfig* pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(0);
    if (!pRecord)
        return nullptr;
    saved = *pRecord;
    pRecord->m_AIMotion.m_fEngineMinSpeed = 60.0f;
    pRecord->m_AIMotion.m_fEngineMaxSpeed = 160.0f;
    pRecord->m_AngularVelocity.m_vRates = OrvexVector3f(0.7f, 1.0f, 3.0f);
    pRecord->m_AngularVelocity.m_fInertia = 4.5f;
    return pRecord;
}

// Runs the order on all channels, flying the plane after each step, until it reports the state or
// the time is up; the time it took, or -1. The watcher, where given, sees every step.
inline float RunOrderUntilState(CBaseOrder& order, CSimCockpit& cockpit, int32_t iState, float fSeconds,
                                const std::function<void()>& watch = {})
{
    for (float t = 0.0f; t < fSeconds; t += ORDER_STEP)
    {
        if (order.GetState() == iState)
            return t;
        order.UpdateActions(ORDER_STEP, 7);
        cockpit.Fly(ORDER_STEP);
        if (watch)
            watch();
    }
    return -1.0f;
}

// The target point of a direction action (the set's or an order's own); NaN for any other action.
inline OrvexVector3f TargetOf(CAction* pAction)
{
    auto* pDirection = dynamic_cast<CDirectionSteerAction*>(pAction);
    return pDirection ? pDirection->GetTarget() : OrvexVector3f(NAN, NAN, NAN);
}
} // namespace AIActionTest

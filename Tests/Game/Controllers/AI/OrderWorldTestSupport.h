// The world the plane-order tests fly in: flat ground at height 0 over a 16000 square (the
// terrain and its collision, for the orders' obstacle and ground probes), the collision tracers
// and the physics, made by the constructor and taken down by the destructor; and the runs of an
// order on a simulated plane.
#pragma once

#include "Game/Controllers/AI/Orders_PP/DirectionActions.h"
#include "Game/Controllers/AI/Orders_PP/Order.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "Platform/Vision/Terrain/VisTerrain.h"
#include "Tests/Game/Controllers/AI/AIActionTestSupport.h"

#include <cmath>
#include <memory>

namespace AIActionTest
{
// The frame time of the order runs, s.
constexpr float ORDER_STEP = 0.02f;

class COrderTestWorld
{
public:
    COrderTestWorld() : m_spPhysics(std::make_unique<CVNPhysXManager>())
    {
        VTerrainConfig config;
        config.m_afOrigin[0] = -8000.0f;
        config.m_afOrigin[1] = -8000.0f;
        config.m_afOrigin[2] = 0.0f;
        config.m_fSectorSize = 8000.0f;
        config.m_iSectorsX = 2;
        config.m_iSectorsY = 2;
        config.m_iSamplesPerSector = 5;
        VTerrainManager::CreateTerrain(config, &FlatGround, nullptr);
        m_spTerrain = std::make_unique<CPhysXTerrainCollisionalObject>();
        m_spTerrain->SetGroup(0x2);
        CCollisionTracers::Create();
    }
    ~COrderTestWorld()
    {
        CGlobalData::GetInstance()->m_session.m_pTerrainInfo = nullptr;
        CCollisionTracers::Destroy();
        m_spTerrain.reset();
        m_spPhysics.reset();
        VTerrainManager::RemoveAllSectors();
    }
    COrderTestWorld(const COrderTestWorld&) = delete;
    COrderTestWorld& operator=(const COrderTestWorld&) = delete;

private:
    static float FlatGround(float, float, void*) { return 0.0f; }

    std::unique_ptr<CVNPhysXManager> m_spPhysics;
    std::unique_ptr<CPhysXTerrainCollisionalObject> m_spTerrain;
};

// Runs the order on all channels, flying the plane after each step, until it reports the state or
// the time is up; the time it took, or -1.
inline float RunOrderUntilState(CBaseOrder& order, CSimCockpit& cockpit, int32_t iState, float fSeconds)
{
    for (float t = 0.0f; t < fSeconds; t += ORDER_STEP)
    {
        if (order.GetState() == iState)
            return t;
        order.UpdateActions(ORDER_STEP, 7);
        cockpit.Fly(ORDER_STEP);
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

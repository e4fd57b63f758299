// A player of an empty scene and the planes it takes: planes of its player flying with full
// health, torn down with the player before the Lua interface goes.
#pragma once

#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace PlayerTest
{
// A scene with nothing to link.
class CNoObjects : public IObjectAccess
{
public:
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
};

class CPlayerFixture : public ::testing::Test
{
protected:
    void TearDown() override
    {
        m_pPlayer.reset();
        m_vPlanes.clear();
        CVNLuaInterface::DestroyInstance();
    }

    // A plane of player 1, flying, with the hit points whole.
    CBasePlane* MakePlane(float fMaxHitPoints = 100.0f)
    {
        CReportCapture reports; // the type's record is not in the test's data
        m_vPlanes.push_back(std::make_unique<CBasePlane>(1));
        CBasePlane* pPlane = m_vPlanes.back().get();
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_iPlayer = 1;
        desc.m_fHitPoints = desc.m_fMaxHitPoints = fMaxHitPoints;
        pPlane->SetDescription(desc);
        pPlane->SetPlaneState(EPS_FLYING);
        return pPlane;
    }

    CNoObjects m_Objects;
    std::vector<std::unique_ptr<CBasePlane>> m_vPlanes;
    std::unique_ptr<CPlayer> m_pPlayer;
};
} // namespace PlayerTest

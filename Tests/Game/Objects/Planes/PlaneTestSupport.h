// A plane for the tests of its cockpit and its controls: described as the scene's plane object
// describes it (of a type and flown by a player index), with its turn rates set by the test,
// in a mission that records what happens, with the frame time the cockpit reads set by the
// test (restored afterwards).
#pragma once

#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace PlaneTest
{
// A plane's description as the scene's plane object gives it: of the type, flown by the player
// index (0: the AI), with the hit points (0: none given).
inline SInteractiveObjectDesc PlaneDesc(int32_t iType, int32_t iPlayer, float fHitPoints = 0.0f)
{
    SInteractiveObjectDesc desc;
    desc.m_eObjectType = EOT_PLANE;
    desc.m_iTypeIndex = iType;
    desc.m_iPlayer = iPlayer;
    if (fHitPoints > 0.0f)
        desc.m_fHitPoints = desc.m_fMaxHitPoints = fHitPoints;
    return desc;
}

class CTestPlane : public CBasePlane
{
public:
    explicit CTestPlane(int32_t iType) : CBasePlane(iType) {}

    // The turn rates the control extension keeps, as if the controls had just turned it.
    void SetTurnRates(const OrvexVector3f& v) { m_vAngularVelocity = v; }

    // What a landing-place search does to the plane; nothing by default.
    int32_t m_iStateOnLandingSearch = -1;
    int m_iLandingSearches = 0;
    void DetectLandingPlace() override
    {
        ++m_iLandingSearches;
        if (m_iStateOnLandingSearch >= 0)
            SetPlaneState(m_iStateOnLandingSearch);
    }
};

class CPlaneFixture : public ::testing::Test
{
protected:
    void SetUp() override { m_fSavedFrameTime = Session().m_frameTime; }
    void TearDown() override
    {
        m_vPlanes.clear();
        Session().m_frameTime = m_fSavedFrameTime;
    }

    static SGameSession& Session() { return CGlobalData::GetInstance()->m_session; }
    static void SetFrameTime(float fDeltaTime) { Session().m_frameTime = fDeltaTime; }

    CTestPlane& MakePlane(int32_t iPlayer, int32_t iType = 0)
    {
        m_vPlanes.push_back(std::make_unique<CTestPlane>(iType));
        CTestPlane& plane = *m_vPlanes.back();
        plane.SetDescription(PlaneDesc(iType, iPlayer));
        return plane;
    }

    GameObjectsTest::CTestMission m_Mission;
    std::vector<std::unique_ptr<CTestPlane>> m_vPlanes;
    float m_fSavedFrameTime = 0.0f;
};
} // namespace PlaneTest

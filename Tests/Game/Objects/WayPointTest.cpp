// Way points that follow other objects by translation, landing places, and race points with
// their fireworks.
#include "Tests/Game/Objects/GameObjectsTestSupport.h"

#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/RacePointModel.h"
#include "Game/Objects/WayPoints/RacePoint.h"
#include "Game/Objects/WayPoints/WayPoint.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Tests/Support/ParticleTestTypes.h"

#include <gtest/gtest.h>

using namespace GameObjectsTest;

namespace
{
// The tolerance of 1e-4 is absolute and per axis. The checks are EXPECTs, so a wrong place is
// reported and the test goes on.
void ExpectAt(const OrvexVector3f& v, float fX, float fY, float fZ)
{
    EXPECT_NEAR(v.x, fX, 1e-4f);
    EXPECT_NEAR(v.y, fY, 1e-4f);
    EXPECT_NEAR(v.z, fZ, 1e-4f);
}
} // namespace

// The ship is at x = 100 when attached and moves to 150. The point takes only the difference, 10 +
// 50 = 60, and not the ship's own place.
TEST(WayPoint, AFollowingWayPointMovesWithTheShipAndKeepsItsPlaceWhenDetached)
{
    CWayPoint point(OrvexVector3f(10.0f, 0.0f, 0.0f));
    CPartsObject ship;
    ship.SetGlobalPosition(OrvexVector3f(100.0f, 0.0f, 0.0f));
    point.AttachObjectWithoutRotation(&ship);
    ship.SetGlobalPosition(OrvexVector3f(150.0f, 0.0f, 0.0f));
    ExpectAt(point.GetGlobalPosition(), 60.0f, 0.0f, 0.0f);
    // Following moves the point's own position too, so the local and the global place agree.
    ExpectAt(point.GetPosition(), 60.0f, 0.0f, 0.0f);
    // Attaching null detaches: the 50 already gained stays in the place, and the ship's later move
    // to 500 no longer counts.
    point.AttachObjectWithoutRotation(nullptr);
    EXPECT_EQ(point.GetFollowed(), nullptr);
    ship.SetGlobalPosition(OrvexVector3f(500.0f, 0.0f, 0.0f));
    ExpectAt(point.GetGlobalPosition(), 60.0f, 0.0f, 0.0f);
    // Detaching with nothing followed must not shift the point again.
    point.AttachObjectWithoutRotation(nullptr);
    ExpectAt(point.GetGlobalPosition(), 60.0f, 0.0f, 0.0f);
    EXPECT_EQ(point.GetConstPhysicalState().GetCount(), 0);
}

// Unlike detaching, switching to another object drops what the first one added: its move of 30 is
// gone and the point is back at x = 10. The second object already stands at y = 200 when attached,
// so only its later 50 counts.
TEST(WayPoint, FollowingASecondObjectForgetsTheFirstDisplacement)
{
    CWayPoint point(OrvexVector3f(10.0f, 0.0f, 0.0f));
    CPartsObject first;
    CPartsObject second;
    second.SetGlobalPosition(OrvexVector3f(0.0f, 200.0f, 0.0f));
    point.AttachObjectWithoutRotation(&first);
    first.SetGlobalPosition(OrvexVector3f(30.0f, 0.0f, 0.0f));
    point.AttachObjectWithoutRotation(&second);
    ExpectAt(point.GetGlobalPosition(), 10.0f, 0.0f, 0.0f);
    second.SetGlobalPosition(OrvexVector3f(0.0f, 250.0f, 0.0f));
    ExpectAt(point.GetGlobalPosition(), 10.0f, 50.0f, 0.0f);
}

TEST(WayPoint, ALandingPlaceKeepsItsRadiusAndShowsItsMarkerOnRequest)
{
    // The first three numbers are the place and the last is the radius.
    CLandingPlace place({1.0f, 2.0f, 3.0f, 1.0f, 5.0f});
    EXPECT_EQ(place.GetRadius(), 5.0f);
    EXPECT_EQ(place.GetDesc().m_eObjectType, EOT_LANDINGPLACE);
    ExpectAt(place.GetGlobalPosition(), 1.0f, 2.0f, 3.0f);
    // Hidden first, then shown, so both changes are seen whatever the flag was at construction.
    place.SetMarkerVisible(false);
    EXPECT_EQ(place.GetDesc().m_uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE, 0u);
    place.SetMarkerVisible(true);
    EXPECT_EQ(place.GetDesc().m_uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE, SInteractiveObjectDesc::FLAG_TARGETABLE);
    place.SetObjectType(EOT_WAYPOINT);
    EXPECT_EQ(place.GetDesc().m_eObjectType, EOT_WAYPOINT);
}

TEST(RacePoint, FireworksGoOffInTurnAndBurnNineSeconds)
{
    // Declared before the gate, so it is destroyed after it.
    CParticleTestTypes types{"EPT_FIREWORKS"};
    CRacePoint gate(2);
    EXPECT_EQ(gate.GetRaceType(), 2);
    EXPECT_EQ(gate.GetDesc().m_eObjectType, EOT_RACEPOINT);
    ASSERT_NE(dynamic_cast<CRacePointModel*>(gate.GetModel()), nullptr);
    EXPECT_STREQ(CRacePointModel::GetModelFileForType(2), "VorennaProject/UI/Para3d/Circle_Green.MODEL");
    // A type without a model gives null, not a default file.
    EXPECT_EQ(CRacePointModel::GetModelFileForType(5), nullptr);
    gate.SetGlobalPosition(OrvexVector3f(5.0f, 6.0f, 7.0f));
    std::vector<int> vOrder;
    // The first launch uses firework 1, not 0, and the index wraps after 3. The fifth launch
    // therefore uses firework 1 again, with no time passed in between.
    for (int i = 0; i < 5; ++i)
    {
        gate.LaunchFirework();
        vOrder.push_back(gate.GetLastFirework());
    }
    EXPECT_EQ(vOrder, (std::vector<int>{1, 2, 3, 0, 1}));
    CParticleCache* pCache = CParticleCache::GetInstance();
    const CParticleEmitterCached* pFirework = gate.GetFirework(1);
    EXPECT_STREQ(pFirework->GetType().GetBuffer(), "EPT_FIREWORKS");
    EXPECT_TRUE(pCache->GetRecord(pFirework)->m_bRunning);
    ExpectAt(pFirework->GetGlobalPosition(), 5.0f, 6.0f, 7.0f);

    // 8.9 s is still inside the nine seconds; another 0.2 makes 9.1 and ends the burning. The
    // timer stops at exactly 0 instead of going to -0.1, and further updates leave it there.
    gate.Update(8.9f);
    EXPECT_TRUE(pCache->GetRecord(pFirework)->m_bRunning);
    gate.Update(0.2f);
    EXPECT_FALSE(pCache->GetRecord(pFirework)->m_bRunning);
    EXPECT_EQ(gate.GetFireworkTimer(1), 0.0f);
    gate.Update(1.0f);
    EXPECT_EQ(gate.GetFireworkTimer(1), 0.0f);
}

TEST(RacePoint, ItsFireworksLeaveTheParticleCacheWithIt)
{
    CParticleTestTypes types{"EPT_FIREWORKS"};
    // The cache is shared, so the count is compared with the one before the gate, not with zero.
    const int iBefore = CParticleCache::GetInstance()->GetEmitterCount();
    {
        // The inner block destroys the gate before the last count is taken.
        CRacePoint gate(0);
        EXPECT_EQ(CParticleCache::GetInstance()->GetEmitterCount(), iBefore + CRacePoint::FIREWORKS);
    }
    EXPECT_EQ(CParticleCache::GetInstance()->GetEmitterCount(), iBefore);
}

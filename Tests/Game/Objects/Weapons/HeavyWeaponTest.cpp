// Bomb, torpedo and rocket racks: release order, ammunition, reload, and where a drop lands.
#include "Game/Objects/Weapons/HeavyWeapon.h"

#include "Tests/Game/Objects/Weapons/HeavyWeaponsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace WeaponsTest;

namespace
{
// m_Tuning is declared first, so gravity is -10 and the heavy kinds have their values before the
// carrier exists, and the defaults return after the carrier is gone. A test may therefore change
// the global gravity without restoring it.
class CHeavyWeaponTest : public ::testing::Test
{
protected:
    // Height 100 gives the numbers below: a mount at z -1 releases at 99, and a drop falls 100.
    CHeavyWeaponTest() { m_Carrier.Place(OrvexVector3f(0.0f, 0.0f, 100.0f)); }

    // A rack of the kind with four mounts along the wing.
    template <class TRack>
    std::unique_ptr<TRack> MakeRack(float fReload)
    {
        auto pRack = std::make_unique<TRack>(&m_Carrier);
        // Mount i sits at y = i + 1, so the y of a released bullet tells which mount it came from.
        for (int i = 0; i < 4; ++i)
            pRack->AddMountPoint(OrvexVector3f(0.0f, static_cast<float>(i + 1), -1.0f), i);
        pRack->SetReloadTime(fReload);
        pRack->GetFiredEvent().Bind(&m_Events, &CWeaponEvents::OnFired);
        pRack->GetAmmoChangedEvent().Bind(&m_Events, &CWeaponEvents::OnAmmo);
        return pRack;
    }

    CHeavyTuning m_Tuning;
    CTestCarrier m_Carrier;
    CWeaponEvents m_Events;
};
} // namespace

TEST_F(CHeavyWeaponTest, ARackOfFourReleasesInMountOrderAndReloadsAfterItsTime)
{
    struct SCase
    {
        const char* m_szKind;
        std::unique_ptr<CHeavyWeapon> m_pRack;
        int m_iKind;
    };
    SCase aCases[] = {{"bomb", MakeRack<CBombWeapon>(10.0f), EWT_BOMB},
                      {"torpedo", MakeRack<CTorpedoWeapon>(10.0f), EWT_TORPEDO},
                      {"rocket", MakeRack<CRocketWeapon>(10.0f), EWT_ROCKET}};
    for (SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szKind);
        CHeavyWeapon& rack = *c.m_pRack;
        // The racks hold the address of m_Events, so it is cleared by assignment: the bindings
        // stay and the counts of the previous kind go.
        m_Events = CWeaponEvents();
        EXPECT_EQ(rack.GetWeaponType(), c.m_iKind);
        EXPECT_EQ(rack.GetBulletType(), c.m_iKind);
        EXPECT_EQ(rack.GetAmmo(), 0) << "mounted, not yet ready";
        rack.Update(0.1f);
        EXPECT_EQ(rack.GetAmmo(), 4);
        EXPECT_EQ(m_Events.m_vDeltas, (std::vector<int>{1, 1, 1, 1}));
        for (int i = 0; i < 4; ++i)
        {
            rack.Fire();
            EXPECT_EQ(rack.GetLastReleasedItem(), i);
            EXPECT_FLOAT_EQ(rack.GetBulletParams()->m_vStartPosition.y, static_cast<float>(i + 1))
                << "released from its own mount";
            EXPECT_FLOAT_EQ(rack.GetBulletParams()->m_vStartPosition.z, 99.0f);
        }
        EXPECT_EQ(rack.GetAmmo(), 0);
        EXPECT_EQ(m_Events.m_iFired, 4);
        rack.Fire();
        EXPECT_EQ(m_Events.m_iFired, 4) << "nothing ready, nothing released";
        // 9.9 is short of the reload time of 10; the further 0.2 makes 10.1 and readies the four
        // mounts together.
        rack.Update(9.9f);
        EXPECT_EQ(rack.GetAmmo(), 0);
        rack.Update(0.2f);
        EXPECT_EQ(rack.GetAmmo(), 4);
    }
}

TEST_F(CHeavyWeaponTest, ADeadOwnerStillReleasesButReloadsNothingAndNoReloadTimeReadiesAtOnce)
{
    auto pRack = MakeRack<CBombWeapon>(10.0f);
    pRack->Update(0.1f);
    m_Carrier.SetDestroyed(true);
    pRack->Fire();
    EXPECT_EQ(m_Events.m_iFired, 1);
    EXPECT_EQ(pRack->GetAmmo(), 3);
    // 20 is twice the reload time, so a living owner's rack would be full again here.
    pRack->Update(20.0f);
    EXPECT_EQ(pRack->GetAmmo(), 3) << "a dead owner's rack does not reload";

    CTestCarrier vehicle(EOT_VEHICLE);
    // Built without MakeRack, so no reload time is set and m_Events hears nothing of it.
    CBombWeapon ground(&vehicle);
    ground.AddMountPoint(OrvexVector3f(), 0);
    ground.Update(0.1f);
    ground.Fire();
    EXPECT_EQ(ground.GetAmmo(), 0);
    ground.Update(0.1f);
    EXPECT_EQ(ground.GetAmmo(), 1) << "reload 0: ready at the next update";
}

TEST_F(CHeavyWeaponTest, AnOfferedBulletTakesTheFirstFreeItemWhoseReloadHasRunOut)
{
    auto pRack = MakeRack<CRocketWeapon>(5.0f);
    pRack->Update(0.1f);
    pRack->Fire(); // item 0 reloads
    GameObjectsTest::CFakeBullet first(nullptr, EBT_ROCKET, 0.0f, 0.0f), second(nullptr, EBT_ROCKET, 0.0f, 0.0f);
    // Item 0 has just been fired and has 5 s to wait, so the two bullets go to items 1 and 2 in
    // the order offered.
    pRack->AttachBullet(&first);
    pRack->AttachBullet(&second);
    EXPECT_EQ(pRack->GetItem(0).m_pBullet, nullptr) << "still reloading";
    EXPECT_EQ(pRack->GetItem(1).m_pBullet, &first);
    EXPECT_EQ(pRack->GetItem(2).m_pBullet, &second);
    first.SetActive(true);
    m_Carrier.SetDestroyed(true);
    EXPECT_FALSE(first.IsActive()) << "the owner's destruction hides the waiting bullets";
}

TEST_F(CHeavyWeaponTest, ALevelDropFrom100FallsForTheRootOfTwiceTheHeightOverGravity)
{
    auto pRack = MakeRack<CBombWeapon>(1.0f);
    m_Carrier.m_fPresentSpeed = 150.0f;
    m_Carrier.m_fSpeedLimit = 100.0f; // the speed is capped
    const SDropImpact& impact = pRack->PredictImpact();
    // sqrt(-2 * 100 / -10) = sqrt(20), about 4.47 s.
    const float fTime = std::sqrt(-2.0f * 100.0f / -10.0f);
    EXPECT_NEAR(pRack->GetFallTime(), fTime, 1e-4f);
    // The point is taken at 1.1 times the fall time, with the capped speed: 100 * 1.1 * 4.47 is
    // about 492 ahead. The height uses the square of the same factor, 100 - 5 * 1.21 * 20 = -21,
    // so the point lies below height 0.
    EXPECT_NEAR(pRack->GetFallPoint().x, 100.0f * 1.1f * fTime, 1e-2f);
    EXPECT_NEAR(pRack->GetFallPoint().y, 0.0f, 1e-4f);
    EXPECT_NEAR(pRack->GetFallPoint().z, 100.0f - 5.0f * 1.21f * fTime * fTime, 1e-2f);
    EXPECT_TRUE(impact.m_bValid);
    EXPECT_TRUE(impact.m_bWater) << "no terrain under the point";
}

TEST_F(CHeavyWeaponTest, ADropUnderAGravityThatDoesNotPullDownHasNoPrediction)
{
    auto pRack = MakeRack<CTorpedoWeapon>(1.0f);
    for (float fGravity : {0.0f, 5.0f})
    {
        // Gravity 0 would divide by zero in the fall time and 5 would take the root of a negative
        // number, so the fall point is checked to stay finite as well.
        CGlobalData::GetInstance()->m_physicsData.m_fGravity = fGravity;
        const SDropImpact& impact = pRack->PredictImpact();
        EXPECT_FALSE(impact.m_bValid) << fGravity;
        EXPECT_TRUE(std::isfinite(pRack->GetFallPoint().x)) << fGravity;
    }
}

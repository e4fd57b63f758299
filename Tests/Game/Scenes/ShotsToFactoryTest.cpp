// The game-objects layer hands every armed object's shots to the mission's bullet factory: a
// shot relayed through the weapon-fired event of a plane, a ship, a ground vehicle or a train's
// head reaches the factory once; buildings and air vehicles have no shots to hand over.
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Vehicles/BaseVehicle.h"
#include "Game/Objects/Weapons/BaseWeapon.h"
#include "Game/Objects/Weapons/BulletFabric.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Tests/Game/Scenes/MissionTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A turret-gun shot along +x that flies without a hit test of its own.
class CShotsTestWeapon : public CBaseWeapon
{
public:
    explicit CShotsTestWeapon(CInteractiveObject* pOwner) : CBaseWeapon(pOwner)
    {
        m_iWeaponType = EWT_GUN;
        m_BulletParams.m_iBulletType = 6;
        m_BulletParams.m_fLifeTime = 1.0f;
        m_BulletParams.m_fSpeed = 100.0f;
        m_BulletParams.m_vDirection = OrvexVector3f(1.0f, 0.0f, 0.0f);
        m_BulletParams.m_bVisualOnly = true;
    }
    void Fire() override { m_FiredEvent.Call(this); }
    void Update(float) override {}
};

// A vehicle of any kind without components of its own.
class CShotsTestVehicle : public CBaseVehicle
{
public:
    explicit CShotsTestVehicle(int32_t eKind) { SetKindAndType(eKind, 0); }
    // What the vehicles' turret sets and weapons bind to, under the name the plane's relay has.
    void RelayWeaponFired(IWeapon* pWeapon) { CBaseVehicle::OnWeaponFired(pWeapon); }
};

class CShotsToFactoryTest : public MissionTest::CMissionFixture
{
protected:
    void SetUp() override
    {
        MissionTest::CMissionFixture::SetUp();
        m_Mission.Init();
        ASSERT_NE(m_Mission.GetBulletFabric(), nullptr);
    }
    void TearDown() override
    {
        m_Mission.DeInit();
        MissionTest::CMissionFixture::TearDown();
    }
    // One shot relayed by the owner's weapon-fired event; the factory's count of shots after it.
    template <class TOwner>
    int FireThrough(TOwner& owner)
    {
        CShotsTestWeapon weapon(&owner);
        weapon.GetFiredEvent().Bind(&owner, &TOwner::RelayWeaponFired);
        const int iBefore = m_Mission.GetBulletFabric()->GetFiredCount();
        weapon.Fire();
        const int iFired = m_Mission.GetBulletFabric()->GetFiredCount() - iBefore;
        m_Mission.GetBulletFabric()->ReleaseAll();
        return iFired;
    }

    CVorennaMission m_Mission{"Nowhere.vscene", 1};
    // The owners outlive the mission's end.
    CBasePlane m_Plane{0};
    CShotsTestVehicle m_Ship{EOT_SHIP};
    CShotsTestVehicle m_Truck{EOT_VEHICLE};
    CShotsTestVehicle m_Stray{EOT_VEHICLE};
};
} // namespace

TEST_F(CShotsToFactoryTest, EachKindOfArmedOwnerHandsItsShotsToTheFactory)
{
    ASSERT_TRUE(m_Mission.AddPlane(&m_Plane, &m_Plane));
    EXPECT_EQ(FireThrough(m_Plane), 1) << "plane";
    ASSERT_TRUE(m_Mission.AddShip(reinterpret_cast<CBaseShip*>(&m_Ship), &m_Ship));
    EXPECT_EQ(FireThrough(m_Ship), 1) << "ship";
    ASSERT_TRUE(m_Mission.AddGroundVehicle(reinterpret_cast<CBaseGroundVehicle*>(&m_Truck), &m_Truck));
    EXPECT_EQ(FireThrough(m_Truck), 1) << "ground vehicle";
    // Not registered: its shots go nowhere.
    EXPECT_EQ(FireThrough(m_Stray), 0);
}

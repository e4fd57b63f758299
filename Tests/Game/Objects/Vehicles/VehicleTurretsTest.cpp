// Turret sets on their owners: a truck's turrets from its record (an entry whose file names no
// turret is left out and reported), their shots relayed by the truck, the set switched with
// the truck (disarming stops the turrets' updates, destruction marks them dead and leaves their
// health, far cameras hide them); a bomber's gunner turrets from its record, allowed to shoot
// only while it flies, disarmed with it while still updating.
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Vehicles/BaseVehicleTurretsSetup.h"
#include "Game/Objects/Weapons/PlaneTurret.h"
#include "Game/Objects/Weapons/RayBullets.h"
#include "Game/Objects/Weapons/TurretGunWeapon.h"
#include "Game/Objects/Weapons/VehicleTurret.h"
#include "Tests/Game/Objects/Vehicles/VehicleTestSupport.h"
#include "Tests/Game/Objects/Weapons/TurretTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct SSetShots
{
    void OnShot(IWeapon*) { ++iShots; }
    int iShots = 0;
};

class CVehicleTurretsTest : public VehicleTest::CVehicleTest
{
protected:
    std::unique_ptr<CBaseGroundVehicle> MakeArmedTruck()
    {
        m_Records.Set(GER_Flak38_Turret, -180.0f, 180.0f);
        SBaseVehicleConfig_& record = *GroundRecord();
        record.m_aTurretSlots[0] = TurretTest::TurretEntry(GER_Flak38_Turret, OrvexVector3f(0.0f, 1.0f, 2.0f));
        record.m_aTurretSlots[1] = TurretTest::TurretEntry(0, OrvexVector3f(), "XML\\TurretConfig\\ger_flak38_turret.xml");
        record.m_aTurretSlots[2] = TurretTest::TurretEntry(GER_Flak38_Turret);
        record.m_aTurretSlots[2].m_bCameraSlot = true;
        record.m_iTurretSlotsCount = 3;
        auto pTruck = std::make_unique<CBaseGroundVehicle>(0);
        pTruck->SetVehicleScale(OrvexVector3f(2.0f, 2.0f, 2.0f));
        pTruck->SetDescription(Desc());
        return pTruck;
    }

    TurretTest::CTurretRecords m_Records;
};
} // namespace

TEST_F(CVehicleTurretsTest, ATrucksTurretsComeFromItsRecordAndAnUnknownFileIsLeftOut)
{
    auto pTruck = MakeArmedTruck();
    CBaseVehicleTurretsSetup* pSet = pTruck->GetTurrets();
    ASSERT_EQ(pSet->GetTurretCount(), 2) << "the entry whose letter case differs is left out";
    EXPECT_EQ(pSet->GetSkippedEntries(), 1);
    EXPECT_TRUE(m_Reports.Contains("names none of the turret files"));
    EXPECT_TRUE(pSet->IsAttached());
    CBaseTurret* pFirst = pSet->GetTurrets()[0];
    EXPECT_EQ(pFirst->GetParent(), static_cast<CEntity3D*>(pTruck.get()));
    EXPECT_NEAR(pFirst->GetPosition().y, 2.0f, 1e-5f) << "the entry's place times the truck's scale";
    EXPECT_NEAR(pFirst->GetPosition().z, 4.0f, 1e-5f);
    EXPECT_EQ(pFirst->GetTurretType(), GER_Flak38_Turret);
    EXPECT_FALSE(pFirst->GetFlagB());
    EXPECT_TRUE(pSet->GetTurrets()[1]->GetFlagB()) << "the camera slot";
    EXPECT_TRUE(pFirst->IsEnabled());
    EXPECT_TRUE(pFirst->IsShootingEnabled());

    // A turret's shot goes out through the truck's weapon-fired event.
    SSetShots shots;
    pTruck->GetWeaponFiredEvent().Add(&shots, &SSetShots::OnShot);
    pSet->SetTurretsHidden(false);
    static_cast<CVehicleTurret*>(pFirst)->GetGun()->Fire();
    EXPECT_EQ(shots.iShots, 1);
    pTruck->GetWeaponFiredEvent().Remove(&shots, &SSetShots::OnShot);
}

TEST_F(CVehicleTurretsTest, TheSetFollowsTheTrucksSwitches)
{
    auto pTruck = MakeArmedTruck();
    CBaseVehicleTurretsSetup* pSet = pTruck->GetTurrets();
    auto* pTurret = static_cast<CVehicleTurret*>(pSet->GetTurrets()[0]);

    // Disarming the truck disables the whole set: no turret updates.
    pTruck->SetArmed(false);
    EXPECT_FALSE(pSet->IsEnabled());
    EXPECT_FALSE(pTurret->IsEnabled());
    const int iPlaced = pTurret->GetPlacementCount();
    pTruck->Update(VehicleTest::VEHICLE_TEST_FRAME);
    EXPECT_EQ(pTurret->GetPlacementCount(), iPlaced);
    pTruck->SetArmed(true);
    EXPECT_TRUE(pTurret->IsEnabled());

    // A far camera hides the turrets, a near one shows them.
    pTruck->UpdateLodForCamera(OrvexVector3f(0.0f, 2000.0f, 0.0f));
    EXPECT_TRUE(pTurret->IsHidden());
    pTruck->UpdateLodForCamera(OrvexVector3f(0.0f, 10.0f, 0.0f));
    EXPECT_FALSE(pTurret->IsHidden());
    EXPECT_TRUE(pTurret->IsActive());

    // Destruction marks the turrets dead and leaves the rest of their description.
    pTurret->GetDesc().m_fHitPoints = 7.0f;
    pTruck->SetHitPoints(0.0f);
    EXPECT_TRUE(pTurret->IsDestroyed());
    EXPECT_EQ(pTurret->GetDesc().m_fHitPoints, 7.0f);
    EXPECT_EQ(pTurret->GetDesc().m_eObjectType, EOT_TURRET);
}

namespace
{
constexpr int kPlaneTurretsTestPlane = 3;

class CPlaneTurretsTest : public ::testing::Test
{
protected:
    CPlaneTurretsTest() : m_Saved(*Record()) {}
    ~CPlaneTurretsTest() override { *Record() = m_Saved; }
    static SBasePlaneConfig* Record()
    {
        return CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(kPlaneTurretsTestPlane);
    }

    TurretTest::CTurretRecords m_Records;
    SBasePlaneConfig m_Saved;
};
} // namespace

TEST_F(CPlaneTurretsTest, ABombersGunnersShootOnlyWhileItFliesAndDisarmedTheyStillTurn)
{
    m_Records.Set(ENG_HE111_Top);
    m_Records.Set(ENG_HE111_Bottom);
    Record()->m_Turrets.Clear();
    STurretSlotConfig top = TurretTest::TurretEntry(ENG_HE111_Top, OrvexVector3f(0.0f, 0.0f, 1.0f));
    top.m_fYaw = 1.5707964f; // radians in plane records
    Record()->m_Turrets.PushBack(top);
    Record()->m_Turrets.PushBack(TurretTest::TurretEntry(ENG_HE111_Bottom));
    Record()->m_bLoaded = true;

    CBasePlane plane(kPlaneTurretsTestPlane);
    SInteractiveObjectDesc desc;
    desc.m_iTypeIndex = kPlaneTurretsTestPlane;
    desc.m_bEnabled = true;
    plane.SetDescription(desc);
    plane.ReapplyEnabled();
    CPlaneTurretsSetup* pSet = plane.GetTurrets();
    ASSERT_NE(pSet, nullptr);
    ASSERT_EQ(pSet->GetTurretCount(), 2);
    auto* pTop = static_cast<CPlaneTurret*>(pSet->GetTurrets()[0]);
    EXPECT_EQ(pTop->GetParent(), static_cast<CEntity3D*>(&plane));
    EXPECT_NEAR(pTop->GetDirection().y, 1.0f, 1e-5f) << "turned a quarter to the left";
    EXPECT_TRUE(pTop->IsEnabled());

    struct SCase
    {
        int32_t m_iState;
        bool m_bShooting;
    };
    for (const SCase& c : {SCase{EPS_TAKINGOFF, false}, SCase{EPS_FLYING, true}, SCase{EPS_FALLING, false},
                           SCase{EPS_FLYING, true}, SCase{EPS_LANDED, false}})
    {
        plane.SetPlaneState(c.m_iState);
        EXPECT_EQ(pTop->IsShootingEnabled(), c.m_bShooting) << c.m_iState;
    }

    // A shot of a gunner reaches the plane's weapon-fired event.
    SSetShots shots;
    plane.GetWeaponFiredEvent().Add(&shots, &SSetShots::OnShot);
    pTop->GetGun()->Fire();
    EXPECT_EQ(shots.iShots, 1);

    // Disarmed, the turrets keep turning but do not fire.
    plane.SetPlaneState(EPS_FLYING);
    plane.SetArmed(false);
    EXPECT_FALSE(pTop->IsArmed());
    EXPECT_TRUE(pSet->IsEnabled());
    pTop->SetYawInput(1.0f);
    pTop->SetButton(0, true);
    for (int i = 0; i < 100; ++i)
        plane.Update(0.01f);
    EXPECT_GT(pTop->GetAccumulatedYaw(), 0.0f);
    EXPECT_EQ(shots.iShots, 1);
    plane.GetWeaponFiredEvent().Remove(&shots, &SSetShots::OnShot);

    plane.SetEnabled(false);
    EXPECT_FALSE(pSet->IsEnabled());
    EXPECT_FALSE(pTop->IsEnabled());
}

TEST_F(CPlaneTurretsTest, APlaneWhoseRecordListsNoTurretGetsAnEmptySet)
{
    Record()->m_Turrets.Clear();
    Record()->m_bLoaded = true;
    CBasePlane plane(kPlaneTurretsTestPlane);
    SInteractiveObjectDesc desc;
    desc.m_iTypeIndex = kPlaneTurretsTestPlane;
    plane.SetDescription(desc);
    ASSERT_NE(plane.GetTurrets(), nullptr);
    EXPECT_EQ(plane.GetTurrets()->GetTurretCount(), 0);
    plane.SetPlaneState(EPS_FLYING);
    plane.SetArmed(false);
    plane.Update(0.1f);
}

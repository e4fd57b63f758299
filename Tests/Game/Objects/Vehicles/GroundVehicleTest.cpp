// The base vehicle and the ground vehicles: detail by quality and camera distance, damage only
// on the host and never from type-5 bullets, immortality reaching the turrets of a dead
// vehicle, the state rules, weapons by type letter, the simulation's end on the ground and in
// the water, dying on a path and at once elsewhere, a record without a fire, and a truck
// driving its path.
#include "Game/Objects/Explosions/BigExplosionModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/GroundVehicleControlManager.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PathControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/VehicleControls.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/VehiclePathControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/GroundVehicleModel.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Weapons/BaseTurret.h"
#include "Game/Objects/Weapons/RayBullets.h"
#include "Tests/Game/Objects/Weapons/TurretTestSupport.h"
#include "Game/Objects/Weapons/HeavyWeapon.h"
#include "Game/Objects/Weapons/MachinegunWeapon.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/PathNode3D.h"
#include "Tests/Game/Objects/Tracers/FlatGroundTestWorld.h"
#include "Tests/Game/Objects/Vehicles/VehicleTestSupport.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"
#include "Platform/Vision/VisCallbackManager.h"

#include <cmath>
#include <vector>

using namespace VehicleTest;

namespace
{
// Counts the state events a vehicle fires.
struct SGroundStateLog
{
    void OnState(const SGroundVehicleState& state) { m_vStates.push_back(state.m_iCurrentState); }
    // The new states in the order they were fired; its size is the number of events, so a refused
    // change leaves it as it was.
    std::vector<int> m_vStates;
};

class CGroundVehicleTest : public CVehicleTest
{
protected:
    // Hands the caller a finished truck. Place and scale are set before SetDescription, because
    // that call builds the physical parts and the body from the record, and the part's box is
    // expected to be scaled already. Changes to GroundRecord() therefore have to be made before
    // this call to have an effect.
    std::unique_ptr<CBaseGroundVehicle> MakeTruck(const OrvexVector3f& vPosition = OrvexVector3f(),
                                                  const SInteractiveObjectDesc& desc = Desc())
    {
        auto pTruck = std::make_unique<CBaseGroundVehicle>(0);
        pTruck->SetPosition(vPosition);
        pTruck->SetVehicleScale(OrvexVector3f(1.0f, 1.0f, 1.0f));
        pTruck->SetDescription(desc);
        return pTruck;
    }
    // A straight path of two nodes.
    void MakePath(const OrvexVector3f& vFrom, const OrvexVector3f& vTo)
    {
        // The path gets raw pointers while m_Nodes owns the nodes, so they must live as long as
        // the path is used. A second call in the same test would append to the same path, yet set
        // the length to that of the new stretch alone.
        for (const OrvexVector3f& v : {vFrom, vTo})
        {
            m_Nodes.push_back(std::make_unique<PathNode3D>(v, v, v));
            m_Path.AddNode(m_Nodes.back().get());
        }
        m_Path.SetLength((vTo - vFrom).Length());
    }
    // Updates the vehicle without stepping the physics, so what moves it here is its own controls.
    // At the default frame, 60 calls make one second.
    static void Run(CBaseVehicle& vehicle, int iFrames, float fDt = VEHICLE_TEST_FRAME)
    {
        for (int i = 0; i < iFrames; ++i)
            vehicle.Update(fDt);
    }
    // Declared before m_Path, so the path is destroyed first and does not outlive the nodes it
    // points to.
    std::vector<std::unique_ptr<PathNode3D>> m_Nodes;
    CPath3D m_Path;
};

// Heading in the ground plane, 0 along +x and 90 along +y; 57.29578 is 180 / pi. The result lies
// within -180 to 180, so a difference of two headings is meaningful just while neither crosses
// that seam.
float GroundTestYawDegrees(const CEntity3D& entity)
{
    const OrvexVector3f v = entity.GetGlobalDirection();
    return std::atan2(v.y, v.x) * 57.29578f;
}
} // namespace

TEST(CBaseVehicleTest, TheDetailDistanceByDisplayQuality)
{
    struct SCase
    {
        int m_iLevel;
        float m_fExpected;
    };
    // With a base of 600, level 0 halves the distance and level 2 doubles it. Level 1 keeps it,
    // and so do values outside 0 to 2, shown here by 3 and -1.
    for (const SCase& c : {SCase{0, 300}, SCase{1, 600}, SCase{2, 1200}, SCase{3, 600}, SCase{-1, 600}})
        EXPECT_EQ(CBaseVehicle::LodDistanceForQuality(600.0f, c.m_iLevel), c.m_fExpected) << c.m_iLevel;
}

TEST_F(CGroundVehicleTest, AVehicleIsBuiltFromItsRecordAndStartsStanding)
{
    SGroundStateLog log;
    auto pTruck = std::make_unique<CBaseGroundVehicle>(0);
    // The log has to be attached before SetDescription, which fires the first state; a truck from
    // MakeTruck would have fired it already.
    pTruck->GetStateEvent().Add(&log, &SGroundStateLog::OnState);
    pTruck->SetVehicleScale(OrvexVector3f(2.0f, 1.0f, 1.0f));
    pTruck->SetDescription(Desc(80.0f));
    EXPECT_EQ(log.m_vStates, std::vector<int>{SGroundVehicleState::STANDING});
    EXPECT_EQ(pTruck->GetGroundControlManager()->GetCurrentState(), SGroundVehicleState::STANDING);
    EXPECT_EQ(pTruck->GetLodDistance(), 600.0f) << "the record's 600 under the global 2000, quality 1";
    ASSERT_EQ(pTruck->GetPhysicalState().GetCount(), 1);
    const CPhysicalPartInfo& part = pTruck->GetPhysicalState()[0];
    EXPECT_EQ(part.m_fHealth, 80.0f);
    // Unscaled the box begins at x = -3, and -3 x 2 = -6. The z scale is 1, so the top stays at
    // 2.5.
    EXPECT_EQ(part.m_vBoxMin.x, -6.0f) << "the truck's box scaled by 2 along x";
    EXPECT_EQ(part.m_vBoxMax.z, 2.5f);
    ASSERT_NE(pTruck->GetBody(), nullptr);
    EXPECT_EQ(pTruck->GetBody()->GetGroup(), CBaseGroundVehicle::BODY_GROUP);
    EXPECT_EQ(pTruck->GetBody()->GetMask(), CBaseGroundVehicle::NORMAL_MASK);
    EXPECT_EQ(pTruck->GetCollisional()->GetObjectsCount(), 1) << "enabled: the body is in the set";
    EXPECT_NE(dynamic_cast<CBigExplosionModel*>(pTruck->GetExplosionModel()), nullptr) << "a big explosion, no debris";
    EXPECT_EQ(pTruck->GetDesc().m_eObjectType, EOT_VEHICLE);
    pTruck->GetStateEvent().Remove(&log, &SGroundStateLog::OnState);
}

TEST_F(CGroundVehicleTest, ACameraAtTheDetailDistanceGetsTheLowDetailMesh)
{
    auto pTruck = MakeTruck();
    CShapeModel* pShape = pTruck->GetShapeModel();
    struct SCase
    {
        float m_fDistance;
        bool m_bLowMesh, m_bLowTurrets;
    };
    // The truck stands at the origin and the camera on the y axis, so the coordinate is the
    // distance. Both limits belong to the far side: 600 already gives the low mesh, and 1500
    // already hides the turrets. One truck goes through the cases in order, so the last one, 10
    // after 1500, shows that both changes are undone when the camera comes back.
    for (const SCase& c : {SCase{599, false, false}, SCase{600, true, false}, SCase{1499, true, false},
                           SCase{1500, true, true}, SCase{10, false, false}})
    {
        pTruck->UpdateLodForCamera(OrvexVector3f(0, c.m_fDistance, 0));
        EXPECT_EQ(pShape->GetModel(), c.m_bLowMesh ? pShape->GetLowDetailModel() : pShape->GetIntactModel())
            << c.m_fDistance;
        EXPECT_EQ(pTruck->GetTurrets()->AreTurretsHidden(), c.m_bLowTurrets) << c.m_fDistance;
    }
    // From 10 units away a living truck would get its intact mesh, so this checks that the camera
    // update leaves a destroyed model alone.
    pTruck->SetHitPoints(0.0f);
    ASSERT_EQ(pShape->GetModelState(), CShapeModel::MODEL_DESTROYED);
    pTruck->UpdateLodForCamera(OrvexVector3f(0, 10, 0));
    EXPECT_EQ(pShape->GetModel(), pShape->GetDestroyedModel()) << "the wreck stays";
}

TEST_F(CGroundVehicleTest, BulletsDamageOnlyOnTheHostAndNeverWithTypeFive)
{
    struct SCase
    {
        bool m_bHost;
        int m_iType;
        bool m_bEnabled;
        bool m_bDamaged;
    };
    // The first case is the normal hit. The next two each change one condition, the bullet's type
    // or the host flag, and lose the damage but still announce the hit. The last has a disabled
    // vehicle, which loses both.
    for (const SCase& c : {SCase{true, 0, true, true}, SCase{true, 5, true, false}, SCase{false, 0, true, false},
                           SCase{true, 0, false, false}})
    {
        GameObjectsTest::CTuning tuning(1.0f, 1.0f, 1.0f);
        CGlobalData::GetInstance()->m_bIsHost = c.m_bHost;
        auto pTruck = MakeTruck(OrvexVector3f(), Desc(100.0f, c.m_bEnabled));
        int iHits = 0;
        struct SHitCounter
        {
            int* m_pCount;
            void OnHit(const CInteractiveObject::SIOHitInfo&) { ++*m_pCount; }
        } counter{&iHits};
        pTruck->GetBulletHitEvent().Bind(&counter, &SHitCounter::OnHit);
        GameObjectsTest::CFakeBullet bullet(nullptr, c.m_iType, 30.0f, 0.0f);
        pTruck->OnBulletHit(&bullet, 0);
        // Any loss from the full 100 counts as damage; the amount is not checked here.
        EXPECT_EQ(pTruck->GetTotalHitPoints() < 100.0f, c.m_bDamaged) << c.m_bHost << " " << c.m_iType;
        EXPECT_EQ(iHits, c.m_bEnabled ? 1 : 0) << "a disabled vehicle ignores the hit entirely";
        // The counter lives on this pass's stack, so the event must let go of it before the pass
        // ends.
        pTruck->GetBulletHitEvent().Unbind();
    }
}

TEST_F(CGroundVehicleTest, ImmortalityOfADeadVehicleStaysOffAndStillReachesItsTurrets)
{
    TurretTest::CTurretRecords records;
    records.Set(GER_Flak38_Turret);
    // The turret is written into the shared record before a truck is made, since the truck builds
    // its turrets from there. Both trucks of this test get one from this slot.
    GroundRecord()->m_aTurretSlots[0] = TurretTest::TurretEntry(GER_Flak38_Turret);
    GroundRecord()->m_iTurretSlotsCount = 1;
    auto pTruck = MakeTruck();
    ASSERT_EQ(pTruck->GetTurrets()->GetTurretCount(), 1);
    CBaseTurret* pTurret = pTruck->GetTurrets()->GetTurrets()[0];
    pTruck->SetHitPoints(0.0f);
    ASSERT_TRUE(pTruck->IsDestroyed());
    EXPECT_TRUE(pTurret->IsDestroyed());
    // The dead vehicle refuses the flag and then hands its turrets the value it holds, false,
    // rather than the true that was asked for.
    pTruck->SetImmortal(true);
    EXPECT_FALSE(pTruck->IsImmortal());
    EXPECT_FALSE(pTurret->IsImmortal()) << "the vehicle's own flag was pushed";
    // The counterpart: a living vehicle accepts the flag, and its turret follows it both on and
    // off.
    auto pLiving = MakeTruck();
    pLiving->SetImmortal(true);
    EXPECT_TRUE(pLiving->GetTurrets()->GetTurrets()[0]->IsImmortal());
    pLiving->SetImmortal(false);
    EXPECT_FALSE(pLiving->GetTurrets()->GetTurrets()[0]->IsImmortal());
}

TEST_F(CGroundVehicleTest, TheStateRules)
{
    struct SCase
    {
        int m_iFrom, m_iTo;
        bool m_bFires;
    };
    // Start state, requested state, and whether the change goes through. State 5 can be left for 3
    // alone among the requests tried. Asking for the state already held is refused for 0, 2, 3 and
    // 5 but accepted for 1, so a new order of that kind fires again. The last two rows show 0 and
    // 3 changing into each other.
    const SCase cases[] = {
        {5, 0, false}, {5, 1, false}, {5, 2, false}, {5, 4, false}, {5, 5, false}, {5, 3, true},
        {1, 1, true},  {2, 2, false}, {0, 0, false}, {3, 3, false}, {0, 3, true},  {3, 0, true},
    };
    for (const SCase& c : cases)
    {
        auto pTruck = MakeTruck();
        // The start state is set before the log is attached, so the event it may fire is not
        // counted.
        pTruck->SetVehicleState(c.m_iFrom);
        SGroundStateLog log;
        pTruck->GetStateEvent().Add(&log, &SGroundStateLog::OnState);
        pTruck->SetVehicleState(c.m_iTo);
        EXPECT_EQ(log.m_vStates.size(), c.m_bFires ? 1u : 0u) << c.m_iFrom << " -> " << c.m_iTo;
        // A refused request must leave the record untouched as well as stay silent: 5 -> 0 still
        // reads 5 afterwards.
        EXPECT_EQ(pTruck->GetVehicleState().m_iCurrentState, c.m_bFires ? c.m_iTo : c.m_iFrom);
        pTruck->GetStateEvent().Remove(&log, &SGroundStateLog::OnState);
    }
}

TEST_F(CGroundVehicleTest, WeaponKindsByTypeLetter)
{
    struct SCase
    {
        const char* m_szType;
        EWeaponType m_eKind;
        bool m_bReported;
    };
    // One letter is enough and its case does not matter: "G" and "gun" give the same kind, and "t"
    // stands for the torpedo. An unknown word and an empty string both fall back to the machine
    // gun, and those two alone are reported.
    for (const SCase& c : {SCase{"G", EWT_MACHINEGUN, false}, SCase{"gun", EWT_MACHINEGUN, false},
                           SCase{"MG", EWT_MACHINEGUN, false}, SCase{"Bomb", EWT_BOMB, false},
                           SCase{"t", EWT_TORPEDO, false}, SCase{"Rocket", EWT_ROCKET, false},
                           SCase{"Xylophone", EWT_MACHINEGUN, true}, SCase{"", EWT_MACHINEGUN, true}})
    {
        // Made anew for each case, so a report from one word cannot be taken for the next one's.
        CReportCapture reports;
        EXPECT_EQ(CBaseGroundVehicle::WeaponKindOf(c.m_szType), c.m_eKind) << c.m_szType;
        EXPECT_EQ(reports.Contains("Unknown weapon name"), c.m_bReported) << c.m_szType;
    }
    GroundRecord()->m_iWeaponsCount = 1;
    GroundRecord()->m_aWeapons[0].m_sType.copyFromChars("Xylophone");
    auto pTruck = MakeTruck();
    EXPECT_TRUE(m_Reports.Contains("Unknown weapon name")) << "the vehicle resolves its record's letters";
}

namespace
{
struct SVehicleShotLog
{
    // Borrowed pointers, compared by identity; the weapons belong to the vehicle's side and the
    // log must not free them.
    std::vector<IWeapon*> m_Shots;
    void OnFired(IWeapon* pWeapon) { m_Shots.push_back(pWeapon); }
};
} // namespace

TEST_F(CGroundVehicleTest, EachTypeLetterMakesItsWeaponWhoseShotsTheVehicleAnnounces)
{
    struct SCase
    {
        const char* m_szType;
        EWeaponType m_eKind; // the weapon made: machine gun or the rack of the kind
    };
    // "Xylophone" is here to show that the fallback really builds a machine gun, beyond naming its
    // kind.
    for (const SCase& c : {SCase{"Gun", EWT_MACHINEGUN}, SCase{"MG", EWT_MACHINEGUN}, SCase{"Xylophone", EWT_MACHINEGUN},
                           SCase{"Bomb", EWT_BOMB}, SCase{"torpedo", EWT_TORPEDO}, SCase{"r", EWT_ROCKET}})
    {
        SCOPED_TRACE(c.m_szType);
        // The record is shared and keeps its values between passes, so the type is rewritten
        // before each truck is made.
        GroundRecord()->m_iWeaponsCount = 1;
        GroundRecord()->m_aWeapons[0].m_sType.copyFromChars(c.m_szType);
        auto pTruck = MakeTruck();
        ASSERT_EQ(pTruck->GetWeapons().GetCount(), 1);
        IWeapon* pWeapon = pTruck->GetWeapons()[0];
        EXPECT_EQ(pWeapon->GetOwner(), pTruck.get());
        switch (c.m_eKind)
        {
        case EWT_BOMB: EXPECT_NE(dynamic_cast<CBombWeapon*>(pWeapon), nullptr); break;
        case EWT_TORPEDO: EXPECT_NE(dynamic_cast<CTorpedoWeapon*>(pWeapon), nullptr); break;
        case EWT_ROCKET: EXPECT_NE(dynamic_cast<CRocketWeapon*>(pWeapon), nullptr); break;
        default: EXPECT_NE(dynamic_cast<CMachinegunWeapon*>(pWeapon), nullptr); break;
        }
        // Bomb, torpedo and rocket weapons are racks and pass this cast; for a machine gun it
        // gives null and the rack checks are skipped.
        if (auto* pRack = dynamic_cast<CHeavyWeapon*>(pWeapon))
        {
            EXPECT_EQ(pWeapon->GetWeaponType(), static_cast<int>(c.m_eKind));
            // The vehicle carries the rack: the mounts are in its frame and it gives no speed.
            ASSERT_EQ(pRack->GetHeavyOwner(), static_cast<IHeavyWeaponOwner*>(pTruck.get()));
            EXPECT_EQ(pRack->GetReleaseEntity(), pTruck.get());
            EXPECT_EQ(pRack->GetHeavyOwner()->GetPresentSpeed(), 0.0f);
        }
        SVehicleShotLog log;
        pTruck->GetWeaponFiredEvent().Add(&log, &SVehicleShotLog::OnFired);
        // The weapon's event is called directly, without a real shot, so this tests just the link:
        // the vehicle listens to its weapon and passes the same pointer on, once.
        pWeapon->GetFiredEvent().Call(pWeapon);
        EXPECT_EQ(log.m_Shots, std::vector<IWeapon*>{pWeapon});
        pTruck->GetWeaponFiredEvent().Remove(&log, &SVehicleShotLog::OnFired);
    }
}

TEST_F(CGroundVehicleTest, AVehiclesBombRackIsReadyAgainAtTheNextUpdateAfterEachRelease)
{
    GroundRecord()->m_iWeaponsCount = 1;
    GroundRecord()->m_aWeapons[0].m_sType.copyFromChars("B");
    auto pTruck = MakeTruck();
    ASSERT_EQ(pTruck->GetWeapons().GetCount(), 1);
    IWeapon* pRack = pTruck->GetWeapons()[0];
    // The rack has nothing to release until it has a mount point. With one mount, the following
    // update loads one round.
    pRack->AddMountPoint(OrvexVector3f(0, 0, -1), 0);
    pRack->Update(VEHICLE_TEST_FRAME);
    ASSERT_EQ(pRack->GetAmmo(), 1);
    SVehicleShotLog log;
    pTruck->GetWeaponFiredEvent().Add(&log, &SVehicleShotLog::OnFired);
    // Fire takes the round at once, from 1 to 0; nothing is reloaded inside the call, that is left
    // to the next update.
    pRack->Fire();
    EXPECT_EQ(pRack->GetAmmo(), 0);
    EXPECT_EQ(log.m_Shots, std::vector<IWeapon*>{pRack}) << "the release reaches the vehicle's listeners";
    // Released from the vehicle's own place: the mount below its origin.
    EXPECT_NEAR(pRack->GetBulletParams()->m_vStartPosition.z, pTruck->GetGlobalPosition().z - 1.0f, 1e-4f);
    // One frame is enough to load the mount again: a rack on a vehicle has no longer wait between
    // releases.
    pRack->Update(VEHICLE_TEST_FRAME);
    EXPECT_EQ(pRack->GetAmmo(), 1);
    pTruck->GetWeaponFiredEvent().Remove(&log, &SVehicleShotLog::OnFired);
}

// A truck standing on the ground stays standing through the physics frames (its body hears only
// planes and blasts); thrown up and simulated, it falls back onto the terrain frame by frame and
// stops there for good, its body back in its own group and out of its set, deaf to path orders.
TEST_F(CGroundVehicleTest, ASimulatedVehicleStopsForGoodOnTheGround)
{
    // The fixture already runs the physics, so the world is told not to make its own. It adds flat
    // ground at height 0, its body in the terrain group, and the tracers.
    TracerTest::CFlatGroundTestWorld ground(500.0f, 0.0f, TracerTest::CFlatGroundTestWorld::EPhysics::TESTS);
    auto pTruck = MakeTruck(OrvexVector3f(0.0f, 0.0f, 1.0f));
    // The order matters: the vehicle updates, the entities hand their new place to their collision
    // sets, then the physics steps and delivers contacts. Without the callback in the middle the
    // physics would work with the bodies' old places.
    const auto frame = [&] {
        pTruck->Update(VEHICLE_TEST_FRAME);
        Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
        PhysicsFrame();
    };
    for (int i = 0; i < 60; ++i)
        frame();
    EXPECT_EQ(pTruck->GetVehicleState().m_iCurrentState, SGroundVehicleState::STANDING) << "not simulated: no stop";

    // Lifted before the simulation starts, so that the body begins its fall from 20 above the
    // ground instead of already touching it.
    pTruck->SetPosition(OrvexVector3f(0.0f, 0.0f, 20.0f));
    pTruck->SetVehicleState(SGroundVehicleState::PHYSICS_SIMULATION);
    EXPECT_EQ(pTruck->GetBody()->GetGroup(), CBaseGroundVehicle::SIMULATION_GROUP);
    EXPECT_EQ(pTruck->GetBody()->GetMask(), CBaseGroundVehicle::SIMULATION_MASK);
    ASSERT_TRUE(pTruck->IsSimulating());
    // Ends as soon as the state changes. The 300 frames, 5 seconds, are a limit that makes a truck
    // which does not land fail the next check instead of looping without end.
    for (int i = 0; i < 300 && pTruck->GetVehicleState().m_iCurrentState == SGroundVehicleState::PHYSICS_SIMULATION; ++i)
        frame();
    EXPECT_EQ(pTruck->GetVehicleState().m_iCurrentState, SGroundVehicleState::STOPPED_FOR_GOOD);
    EXPECT_LT(pTruck->GetGlobalPosition().z, 5.0f) << "it fell onto the ground";
    EXPECT_EQ(pTruck->GetBody()->GetGroup(), CBaseGroundVehicle::BODY_GROUP);
    EXPECT_EQ(pTruck->GetCollisional()->GetObjectsCount(), 0) << "stopped for good: the body left";
    // No nodes were added to m_Path in this test, so the order has to be turned down on the
    // vehicle's state, before the path is of any use.
    pTruck->GetGroundControlManager()->FollowPath(&m_Path, 10.0f, 0.0f);
    EXPECT_EQ(pTruck->GetVehicleState().m_iCurrentState, SGroundVehicleState::STOPPED_FOR_GOOD) << "orders refused";
    // The truck goes while the terrain body and the tracers still exist; ground takes those down
    // when it leaves the scope.
    pTruck.reset();
}

// A truck thrown over the water falls into it and stops there for good, frame by frame through
// the physics (the thrown body's group and the water's are kept apart in the scene, so that
// falling parts sink through the water; the manager hears the pair by overlap).
TEST_F(CGroundVehicleTest, ATruckThrownOverTheWaterStopsForGoodInIt)
{
    const float afSurface[3] = {0.0f, 0.0f, 0.0f};
    // A water surface of 400 x 400 at height 0. It has to exist before the collision body below is
    // made for it.
    VisMirrorManager_cl::CreatePlanarWater(afSurface, 400.0f, 400.0f);
    auto pWater = std::make_unique<CPhysXWaterCollisionalObject>();
    pWater->SetGroup(0x4);
    auto pTruck = MakeTruck(OrvexVector3f(0.0f, 0.0f, 20.0f));
    pTruck->SetVehicleState(SGroundVehicleState::PHYSICS_SIMULATION);
    ASSERT_TRUE(pTruck->IsSimulating());
    for (int i = 0; i < 300 && pTruck->GetVehicleState().m_iCurrentState == SGroundVehicleState::PHYSICS_SIMULATION; ++i)
    {
        // The same frame order as over the ground: update, hand over the places, step the physics.
        pTruck->Update(VEHICLE_TEST_FRAME);
        Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
        PhysicsFrame();
    }
    EXPECT_EQ(pTruck->GetVehicleState().m_iCurrentState, SGroundVehicleState::STOPPED_FOR_GOOD);
    // Together with the next check this puts the truck within 5 units of the surface on either
    // side. The upper limit matters too, since a truck stopped in mid-air at 20 would pass the
    // lower one.
    EXPECT_GT(pTruck->GetGlobalPosition().z, -5.0f) << "stopped at the surface, not sunk through";
    EXPECT_LT(pTruck->GetGlobalPosition().z, 5.0f) << "it fell into the water";
    // Taken down in reverse of how it was made: truck, water body, then the surface, which the
    // static manager would otherwise keep after the test.
    pTruck.reset();
    pWater.reset();
    VisMirrorManager_cl::RemoveAllMirrors();
}

TEST_F(CGroundVehicleTest, KilledOnAPathAtSpeedTenItCoastsFifteenSecondsAndSwingsThirtyFiveDegrees)
{
    MakePath(OrvexVector3f(0, 0, 0), OrvexVector3f(1000, 0, 0));
    auto pTruck = MakeTruck(OrvexVector3f(-100, 0, 0));
    pTruck->GetGroundControlManager()->FollowPath(&m_Path, 10.0f, 0.0f);
    // One update lets the path control run and record its speed of 10; the coasting after death
    // starts from this value.
    Run(*pTruck, 1);
    ASSERT_EQ(pTruck->GetGroundControlManager()->GetLastSpeed(), 10.0f);
    const OrvexVector3f vStart = pTruck->GetGlobalPosition();
    const float fYaw = GroundTestYawDegrees(*pTruck);
    pTruck->SetHitPoints(0.0f);
    ASSERT_EQ(pTruck->GetVehicleState().m_iCurrentState, SGroundVehicleState::DYING);
    EXPECT_EQ(pTruck->GetCollisional()->GetObjectsCount(), 0) << "the dead vehicle no longer collides";
    Run(*pTruck, 60);
    // 60 frames cover the one second of the swing. It may go to either side, hence fabs. The
    // tolerance is one frame's share, 35 / 60 = 0.58 degrees, plus a little for rounding.
    EXPECT_NEAR(std::fabs(GroundTestYawDegrees(*pTruck) - fYaw), 35.0f, 35.0f / 60.0f + 1e-3f);
    const float fSwing = GroundTestYawDegrees(*pTruck);
    // 60 + 780 frames make 14 seconds. The heading is compared exactly, because after the swing
    // nothing may turn the truck at all.
    Run(*pTruck, 60 * 13);
    EXPECT_EQ(GroundTestYawDegrees(*pTruck), fSwing) << "the swing lasts one second";
    EXPECT_EQ(pTruck->GetVehicleState().m_iCurrentState, SGroundVehicleState::DYING) << "still coasting at 14 s";
    // Straight distance from the place of death, which cannot exceed the way driven. At 14 s
    // practically all of it is covered: what remains of the integral is 30 x (1/15)^5, about
    // 0.00004.
    const float fTravelled = (pTruck->GetGlobalPosition() - vStart).Length();
    // Integral of 10 (1 - t/15)^4 over 15 s: 30.
    EXPECT_GT(fTravelled, 25.0f);
    EXPECT_LT(fTravelled, 31.0f);
    // 840 + 61 frames are 15.02 seconds. The one frame beyond a full second makes sure that the 15
    // are passed in spite of rounding.
    Run(*pTruck, 61);
    EXPECT_EQ(pTruck->GetVehicleState().m_iCurrentState, SGroundVehicleState::STOPPED_FOR_GOOD);
    // The final state has no control behind it, so there is nothing left that could move the
    // vehicle.
    EXPECT_EQ(pTruck->GetGroundControlManager()->GetControl(SGroundVehicleState::STOPPED_FOR_GOOD), nullptr);
}

TEST_F(CGroundVehicleTest, KilledAnywhereButOnALookAheadPathItStopsAtOnce)
{
    MakePath(OrvexVector3f(0, 0, 0), OrvexVector3f(1000, 0, 0));
    // Neither start leads to coasting: a standing truck has no speed to lose, and the vehicle
    // path, although driven at 10, does not coast like the path of FollowPath.
    for (int iState : {SGroundVehicleState::STANDING, SGroundVehicleState::FOLLOWING_VEHICLE_PATH})
    {
        auto pTruck = MakeTruck(OrvexVector3f(-100, 0, 0));
        if (iState == SGroundVehicleState::FOLLOWING_VEHICLE_PATH)
            pTruck->GetGroundControlManager()->FollowVehiclePath(&m_Path, 10.0f, false, 0.5f);
        Run(*pTruck, 3);
        ASSERT_EQ(pTruck->GetVehicleState().m_iCurrentState, iState);
        pTruck->SetHitPoints(0.0f);
        // Taken after the kill and before the update, so the exact zero below proves that the
        // update that ends in the stop does not move the truck.
        const OrvexVector3f vWhere = pTruck->GetGlobalPosition();
        Run(*pTruck, 1);
        EXPECT_EQ(pTruck->GetVehicleState().m_iCurrentState, SGroundVehicleState::STOPPED_FOR_GOOD) << iState;
        EXPECT_EQ((pTruck->GetGlobalPosition() - vWhere).Length(), 0.0f) << iState;
    }
}

// Path orders reach a standing vehicle but are ignored while it is simulated, dying or stopped
// for good: no state change, no event.
TEST_F(CGroundVehicleTest, PathOrdersAreIgnoredWhileSimulatedDyingOrStopped)
{
    MakePath(OrvexVector3f(0, 0, 0), OrvexVector3f(1000, 0, 0));
    for (int iState : {SGroundVehicleState::STANDING, SGroundVehicleState::PHYSICS_SIMULATION, SGroundVehicleState::DYING,
                       SGroundVehicleState::STOPPED_FOR_GOOD})
    {
        SCOPED_TRACE(iState);
        auto pTruck = MakeTruck(OrvexVector3f(-100, 0, 0));
        // The state is forced directly, without a path or a kill. For STANDING the truck is there
        // already and the request changes nothing.
        pTruck->SetVehicleState(iState);
        ASSERT_EQ(pTruck->GetVehicleState().m_iCurrentState, iState);
        SGroundStateLog log;
        pTruck->GetStateEvent().Add(&log, &SGroundStateLog::OnState);
        pTruck->GetGroundControlManager()->FollowPath(&m_Path, 10.0f, 0.0f);
        pTruck->GetGroundControlManager()->FollowVehiclePath(&m_Path, 10.0f, false, 0.5f);
        if (iState == SGroundVehicleState::STANDING)
        {
            // Both orders are accepted in turn: the first takes the truck out of standing, and the
            // second replaces it while it is being followed, so two events arrive.
            EXPECT_EQ(log.m_vStates, (std::vector<int>{SGroundVehicleState::FOLLOWING_PATH,
                                                        SGroundVehicleState::FOLLOWING_VEHICLE_PATH}));
        }
        else
        {
            EXPECT_TRUE(log.m_vStates.empty());
            EXPECT_EQ(pTruck->GetVehicleState().m_iCurrentState, iState);
        }
        pTruck->GetStateEvent().Remove(&log, &SGroundStateLog::OnState);
    }
}

TEST_F(CGroundVehicleTest, ARecordWithoutAFireLeavesNoExplosionModelAndRunsWithout)
{
    // Without effects in the record no explosion model is made and the pointer stays null.
    // Disabling, enabling, updating and dying below must all manage without it.
    GroundRecord()->m_iEffectsCount = 0;
    auto pTruck = MakeTruck();
    EXPECT_EQ(pTruck->GetExplosionModel(), nullptr);
    pTruck->SetEnabled(false);
    pTruck->SetEnabled(true);
    Run(*pTruck, 3);
    pTruck->SetHitPoints(0.0f);
    Run(*pTruck, 3);
    // The missing model must not hold up the end: a standing truck killed without one still comes
    // to its final state within three updates.
    EXPECT_EQ(pTruck->GetVehicleState().m_iCurrentState, SGroundVehicleState::STOPPED_FOR_GOOD);
}

TEST_F(CGroundVehicleTest, DisablingEmptiesTheSetAndEnablingAddsTheBodyOnce)
{
    auto pTruck = MakeTruck();
    pTruck->SetEnabled(false);
    EXPECT_EQ(pTruck->GetCollisional()->GetObjectsCount(), 0);
    EXPECT_FALSE(pTruck->GetShapeModel()->IsActive());
    EXPECT_FALSE(pTruck->GetTurrets()->IsEnabled());
    pTruck->SetEnabled(true);
    // Calls the handler a second time with the value already in force. The body must not be added
    // again, so the set still counts 1 and not 2.
    pTruck->OnEnabledChanged(true);
    EXPECT_EQ(pTruck->GetCollisional()->GetObjectsCount(), 1);
    EXPECT_TRUE(pTruck->GetTurrets()->IsEnabled());
}

TEST_F(CGroundVehicleTest, ATruckDrivesItsVehiclePathAndStandsAtItsEnd)
{
    MakePath(OrvexVector3f(0, 0, 0), OrvexVector3f(100, 0, 0));
    auto pTruck = MakeTruck(OrvexVector3f(-20, 0, 0));
    pTruck->GetGroundControlManager()->FollowVehiclePath(&m_Path, 10.0f, false, -1.0f);
    ASSERT_EQ(pTruck->GetVehicleState().m_iCurrentState, SGroundVehicleState::FOLLOWING_VEHICLE_PATH);
    std::vector<float> vXs;
    // The truck starts 20 before a path of 100, so 120 units at speed 10 take about 12 seconds; 20
    // leaves room, and the loop ends early once the truck stands.
    for (int iSecond = 0; iSecond < 20 && pTruck->GetVehicleState().m_iCurrentState != SGroundVehicleState::STANDING;
         ++iSecond)
    {
        Run(*pTruck, 60);
        // One sample a second, taken after the 60 updates, so the last one may already include
        // time spent standing at the end.
        vXs.push_back(pTruck->GetGlobalPosition().x);
    }
    EXPECT_EQ(pTruck->GetVehicleState().m_iCurrentState, SGroundVehicleState::STANDING) << "the path finished";
    EXPECT_NEAR(pTruck->GetGlobalPosition().x, 100.0f, 1.0f);
    EXPECT_NEAR(pTruck->GetGlobalPosition().y, 0.0f, 1e-3f);
    // Starts at the second sample, so an empty or single-entry list is skipped. Equal neighbours
    // are allowed, since a truck that has arrived no longer advances.
    for (size_t i = 1; i < vXs.size(); ++i)
        EXPECT_GE(vXs[i], vXs[i - 1]) << "it only moves forward along the path";
    EXPECT_EQ(pTruck->GetSpeed(), 0.0f);
}

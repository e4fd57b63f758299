// Buildings: the bodies of the intact and the destroyed models, bullets by bullet and weapon
// kind, the destroyed swap while enabled and while disabled, the placeholder's box and the blasts
// that reach it, and the static shapes buildings and airfields are.
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/Buildings/BaseBuilding.h"
#include "Game/Objects/Explosions/Entity3DExplosion.h"
#include "Game/Objects/Explosions/ExplosionModel.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/BuildingSoundModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/BuildingModel.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Tests/Game/Objects/Vehicles/VehicleTestSupport.h"

#include <memory>

namespace
{
// Puts buildings through bullet hits, destruction, blasts, ray traces and scaling, and checks
// their bodies, their health and what is registered in their collision set. The fixture replaces
// two global building records, a hangar of type 0 and the placeholder, and MakeBuilding creates
// buildings of those types. Bullet cases pair this weapon, which reports whatever kind it is
// given, with a fake bullet and call OnBulletHit directly. Destruction is mostly triggered by
// firing the destroyed event, and the blast test reaches it through physics frames. The records
// are global, so the fixture puts the old values back after each test.
class CBuildingTestWeapon : public CBaseWeapon
{
public:
    CBuildingTestWeapon(CInteractiveObject* pOwner, int iKind) : CBaseWeapon(pOwner), m_iKind(iKind) {}
    void Fire() override {}
    void Update(float) override {}
    int GetWeaponType() override { return m_iKind; }
    // The same for every weapon here. The bullet kind a case tests comes from the CFakeBullet
    // itself, which is given its own.
    int GetBulletType() override { return EBT_MACHINEGUN; }

private:
    int m_iKind;
};

// The records are copied in the constructor because SetUp overwrites them, and restored in the
// destructor, which runs even when an assertion ends a test early. By then the buildings local to
// the test body are gone, so none of them sees its record change.
class CBuildingTest : public VehicleTest::CVehicleTest
{
protected:
    CBuildingTest() : m_SavedBuilding(*BuildingRecord(0)), m_SavedPlaceholder(*BuildingRecord(CBaseBuilding::PLACEHOLDER_TYPE)) {}
    ~CBuildingTest() override
    {
        *BuildingRecord(0) = m_SavedBuilding;
        *BuildingRecord(CBaseBuilding::PLACEHOLDER_TYPE) = m_SavedPlaceholder;
    }
    void SetUp() override
    {
        VehicleTest::CVehicleTest::SetUp();
        SBaseBuildingConfig& hangar = *BuildingRecord(0);
        // Starting from a default record keeps loaded game data out of the tests; whatever is not
        // set below has its default value.
        hangar = SBaseBuildingConfig();
        hangar.m_sModelFile.copyFromChars("Models/Hangar.model");
        // Both states use the same model, so the tests tell the intact and destroyed bodies apart
        // by index, mask and registration, not by shape.
        hangar.m_sDestroyedModelFile.copyFromChars("Models/Hangar.model");
        hangar.m_fDamageFromGunMultiplier = 1.0f;
        // Has to agree with the number of m_aEffects entries filled in below.
        hangar.m_iEffectsCount = 1;
        hangar.m_aEffects[0].m_eKind = EEK_PARTICLE;
        hangar.m_aEffects[0].m_sEmitterType.copyFromChars("EPT_BUILDINGFIRE");
        hangar.m_aEffects[0].m_vPosition = OrvexVector3f(1, 2, 3);
        hangar.m_bLoaded = true;
        *BuildingRecord(CBaseBuilding::PLACEHOLDER_TYPE) = SBaseBuildingConfig();
    }
    static SBaseBuildingConfig* BuildingRecord(int iType)
    {
        return CGlobalData::GetInstance()->m_gameData.GetBuildingConfig(iType);
    }
    // The scale is set before the description, and tests read the bodies and the scaled part box
    // straight after this call. Health starts at 100, which the damage checks subtract from.
    static std::unique_ptr<CBaseBuilding> MakeBuilding(int iType, bool bEnabled = true,
                                                       const OrvexVector3f& vScale = OrvexVector3f(1, 1, 1))
    {
        auto pBuilding = std::make_unique<CBaseBuilding>(iType);
        pBuilding->SetScale(vScale);
        pBuilding->SetDescription(Desc(100.0f, bEnabled));
        return pBuilding;
    }
    // Looks for the body's pointer in the building's collision set. A disabled building has an
    // empty set, so the answer is then false for all of its bodies, whichever pair is active.
    static bool Registered(CBaseBuilding& building, int iBody)
    {
        CCollisional* pSet = building.GetCollisional();
        for (int i = 0; i < pSet->GetObjectsCount(); ++i)
            if (pSet->GetObject(i) == building.GetBody(iBody))
                return true;
        return false;
    }

    SBaseBuildingConfig m_SavedBuilding;
    SBaseBuildingConfig m_SavedPlaceholder;
};
} // namespace

TEST_F(CBuildingTest, ABuildingHasFourBodiesAndTheIntactPairIsRegistered)
{
    auto pHangar = MakeBuilding(0, true, OrvexVector3f(2, 2, 2));
    struct SCase
    {
        int m_iBody;
        int m_iGroup;
        int m_iMask;
        bool m_bRegistered;
    };
    // Each pair uses groups 256 and 512. The destroyed bodies exist from the start but have mask 0
    // and stay out of the collision set until the building is destroyed.
    const SCase cases[] = {
        {CBaseBuilding::BODY_INTACT_A, 256, 64, true},
        {CBaseBuilding::BODY_INTACT_B, 512, 0x40000, true},
        {CBaseBuilding::BODY_DESTROYED_A, 256, 0, false},
        {CBaseBuilding::BODY_DESTROYED_B, 512, 0, false},
    };
    for (const SCase& c : cases)
    {
        ASSERT_NE(pHangar->GetBody(c.m_iBody), nullptr) << c.m_iBody;
        EXPECT_EQ(pHangar->GetBody(c.m_iBody)->GetGroup(), c.m_iGroup) << c.m_iBody;
        EXPECT_EQ(pHangar->GetBody(c.m_iBody)->GetMask(), c.m_iMask) << c.m_iBody;
        EXPECT_EQ(Registered(*pHangar, c.m_iBody), c.m_bRegistered) << c.m_iBody;
    }
    // Four bodies share a single physical part, so the building has one health value however it is
    // hit.
    ASSERT_EQ(pHangar->GetPhysicalState().GetCount(), 1);
    EXPECT_EQ(pHangar->GetPhysicalState()[0].m_fMaxHealth, 100.0f);
    EXPECT_NE(dynamic_cast<CBuildingModel*>(pHangar->GetShapeModel()), nullptr);
    EXPECT_NE(pHangar->GetExplosionModel(), nullptr);
    EXPECT_EQ(pHangar->GetBulletDamageFactor(), 1.0f);

    // Disabling takes the registered bodies out of the set; the destroyed pair was not in it to
    // begin with.
    pHangar->SetEnabled(false);
    EXPECT_EQ(pHangar->GetCollisional()->GetObjectsCount(), 0);
}

TEST_F(CBuildingTest, BulletsDamageOnceByBulletKindAndWeaponKind)
{
    struct SCase
    {
        int m_iBulletKind;
        int m_iWeaponKind;
        int m_iTimes; // the base damage applied this many times
        bool m_bEvent;
    };
    // Bombs, rockets and kind 4 damage when the weapon is of the matching kind, while a torpedo
    // does nothing even from its own weapon. A machine gun's hits count whatever the bullet, and
    // they alone raise the event. The last two rows satisfy the explosive and the machine gun side
    // together and must still damage once, not twice.
    const SCase cases[] = {
        {EBT_MACHINEGUN, EWT_MACHINEGUN, 1, true},
        {EBT_BOMB, EWT_BOMB, 1, false},
        {EBT_ROCKET, EWT_ROCKET, 1, false},
        {4, EWT_GUN, 1, false},
        {EBT_TORPEDO, EWT_TORPEDO, 0, false},
        {EBT_MACHINEGUN, EWT_GUN, 0, false},
        // An explosive bullet from a machine gun: once, with the wall's sound and the event.
        {EBT_BOMB, EWT_MACHINEGUN, 1, true},
        {EBT_ROCKET, EWT_MACHINEGUN, 1, true},
    };
    // One base damage of a 10 bullet, after the difficulty's tuning.
    float fOnce = 0.0f;
    {
        auto pReference = MakeBuilding(0);
        // Counted as a player's, so that the tuning between AI sides does not zero the damage.
        pReference->GetDesc().m_iPlayer = 1;
        GameObjectsTest::CPartsObject shooter(EOT_VEHICLE);
        shooter.GetDesc().m_eConflictSide = ECS_ALLIED;
        CBuildingTestWeapon weapon(&shooter, EWT_BOMB);
        GameObjectsTest::CFakeBullet bullet(&weapon, EBT_BOMB, 10.0f, 0.0f);
        // The qualified call skips the building's own override, which gives the plain damage of
        // one hit. If that left 93 health, fOnce would be 7, and each row with m_iTimes 1 would
        // have to leave 93 as well.
        pReference->CInteractiveObject::OnBulletHit(&bullet, 0);
        fOnce = 100.0f - pReference->GetPhysicalState()[0].m_fHealth;
        // With a reference of zero, every row would expect zero damage and the table would prove
        // nothing.
        ASSERT_GT(fOnce, 0.0f);
    }
    for (const SCase& c : cases)
    {
        // A fresh building for each row, so that damage and event counts do not add up from one
        // row to the next.
        auto pHangar = MakeBuilding(0);
        pHangar->GetDesc().m_iPlayer = 1;
        int iEvents = 0;
        struct SCounter
        {
            int* m_pCount;
            void OnHit(const CInteractiveObject::SIOHitInfo&) { ++*m_pCount; }
        } counter{&iEvents};
        pHangar->GetBulletHitEvent().Bind(&counter, &SCounter::OnHit);
        GameObjectsTest::CPartsObject shooter(EOT_VEHICLE);
        shooter.GetDesc().m_eConflictSide = ECS_ALLIED;
        CBuildingTestWeapon weapon(&shooter, c.m_iWeaponKind);
        GameObjectsTest::CFakeBullet bullet(&weapon, c.m_iBulletKind, 10.0f, 0.0f);
        pHangar->OnBulletHit(&bullet, 0);
        // For the rows with m_iTimes 0 the product is 0, so the health must still be the full 100.
        EXPECT_FLOAT_EQ(100.0f - pHangar->GetPhysicalState()[0].m_fHealth, fOnce * static_cast<float>(c.m_iTimes))
            << "bullet " << c.m_iBulletKind << ", weapon " << c.m_iWeaponKind;
        EXPECT_EQ(iEvents, c.m_bEvent ? 1 : 0) << "bullet " << c.m_iBulletKind << ", weapon " << c.m_iWeaponKind;
    }
}

TEST_F(CBuildingTest, TheDestroyedPairReplacesTheIntactOneAlsoWhileDisabled)
{
    for (const bool bEnabled : {true, false})
    {
        auto pHangar = MakeBuilding(0, bEnabled);
        pHangar->GetDesc().m_bImmortal = false;
        // Firing the event directly destroys the building without any damage, so the swap is
        // tested apart from the bullet rules.
        pHangar->GetDestroyedEvent().Fire(pHangar.get());
        EXPECT_TRUE(pHangar->IsDestroyedPairActive());
        // Which pair is active and whether it is registered are separate: the swap takes place in
        // both rounds, but bodies enter the set only while the building is enabled.
        EXPECT_EQ(Registered(*pHangar, CBaseBuilding::BODY_DESTROYED_A), bEnabled);
        EXPECT_EQ(Registered(*pHangar, CBaseBuilding::BODY_DESTROYED_B), bEnabled);
        // Holds in both rounds for different reasons: the enabled building took the intact body
        // out, and the disabled one had none registered.
        EXPECT_FALSE(Registered(*pHangar, CBaseBuilding::BODY_INTACT_A));
        if (!bEnabled)
        {
            // Enabled later, it registers the wreck's bodies.
            pHangar->SetEnabled(true);
            EXPECT_TRUE(Registered(*pHangar, CBaseBuilding::BODY_DESTROYED_A));
            // Enabling must pick the pair by the destroyed state and not fall back to the intact
            // bodies.
            EXPECT_FALSE(Registered(*pHangar, CBaseBuilding::BODY_INTACT_B));
        }
    }
}

TEST_F(CBuildingTest, ThePlaceholderIsOneBoxWithTheScenesCorners)
{
    auto pBox = MakeBuilding(CBaseBuilding::PLACEHOLDER_TYPE);
    ASSERT_NE(dynamic_cast<CPhysXBox*>(pBox->GetBody(CBaseBuilding::BODY_INTACT_A)), nullptr);
    EXPECT_EQ(pBox->GetBody(CBaseBuilding::BODY_INTACT_A)->GetMask(), CBaseBuilding::PLACEHOLDER_MASK);
    for (int i = CBaseBuilding::BODY_INTACT_B; i < CBaseBuilding::BODY_COUNT; ++i)
        EXPECT_EQ(pBox->GetBody(i), nullptr);
    // The cast also gives null when there is no shape model at all, so this only says that the
    // placeholder has no CBuildingModel.
    EXPECT_EQ(dynamic_cast<CBuildingModel*>(pBox->GetShapeModel()), nullptr);
    // The placeholder's size comes from this call and not from its record, which the fixture
    // leaves at its defaults. The corners are then read back from the physical part.
    pBox->SetBox(OrvexVector3f(-5, -6, 0), OrvexVector3f(5, 6, 7));
    EXPECT_EQ(pBox->GetPhysicalState()[0].m_vBoxMax.y, 6.0f);
    EXPECT_EQ(pBox->GetPhysicalState()[0].m_vBoxMin.x, -5.0f);
    // With the other three bodies null there is nothing to swap in, so the set ends up empty.
    pBox->GetDestroyedEvent().Fire(pBox.get());
    EXPECT_EQ(pBox->GetCollisional()->GetObjectsCount(), 0) << "the placeholder has no wreck";
}

// A blast beside a placeholder building reaches its box through the physics (the buildings'
// group and the blasts' are kept apart in the scene; the manager hears the pair by overlap) and
// destroys it; a blast that does not reach the box leaves it standing.
TEST_F(CBuildingTest, ANearBlastDestroysAPlaceholderBuilding)
{
    GameObjectsTest::CTuning tuning(1.0f, 1.0f, 1.0f);
    // The box ends at x 5 and the blast is set up with 10. At 12 it covers x from 2 to 22 and
    // overlaps the box; at 30 it starts at 20 and misses.
    for (const float fBlastX : {30.0f, 12.0f})
    {
        SCOPED_TRACE(fBlastX);
        auto pBuilding = MakeBuilding(CBaseBuilding::PLACEHOLDER_TYPE);
        pBuilding->SetBox(OrvexVector3f(-5, -6, 0), OrvexVector3f(5, 6, 7));
        CEntity3D source;
        source.SetGlobalPosition(OrvexVector3f(fBlastX, 0.0f, 3.0f));
        CEntity3DExplosion explosion;
        explosion.Setup(&source, 10.0f, 1000.0f, false, nullptr);
        // The physics has to run before the blast's update in each round, because the overlap with
        // the box is found by the physics frame.
        for (int i = 0; i < 8; ++i)
        {
            Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
            PhysicsFrame();
            explosion.Update(VehicleTest::VEHICLE_TEST_FRAME);
        }
        // The limit is the box's edge at 5 plus the blast's 10.
        EXPECT_EQ(pBuilding->IsDestroyed(), fBlastX < 15.0f);
    }
}

// Buildings and airfields are made static: their bodies are static shapes of the scene, so the
// object tracer's static query finds a building below it, and an airfield's box is static too.
TEST_F(CBuildingTest, BuildingsAndAirfieldsAreStaticShapesTheObjectTracerFinds)
{
    // The tracers have to exist before Objects() is used below.
    CCollisionTracers::Create();
    auto pHangar = MakeBuilding(0);
    pHangar->SetGlobalPosition(OrvexVector3f(50.0f, 0.0f, 0.0f));
    CAirport airport(1);
    airport.SetField(100.0f, 100.0f, 10.0f);
    // The hangar is moved after it was made, so frames are run before the trace to let the scene
    // take up the new position.
    for (int i = 0; i < 2; ++i)
    {
        Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
        PhysicsFrame();
    }
    for (CBaseBuilding::EBody eBody : {CBaseBuilding::BODY_INTACT_A, CBaseBuilding::BODY_INTACT_B})
    {
        const NxActor* pActor = pHangar->GetBody(eBody)->GetActor(0);
        // Stops the test before a missing actor would be dereferenced.
        ASSERT_NE(pActor, nullptr);
        EXPECT_FALSE(pActor->isDynamic()) << eBody;
    }
    ASSERT_NE(airport.GetFieldBox(), nullptr);
    ASSERT_NE(airport.GetFieldBox()->GetActor(0), nullptr);
    EXPECT_FALSE(airport.GetFieldBox()->GetActor(0)->isDynamic());
    SRay ray;
    ray.m_vOrigin = OrvexVector3f(50.0f, 0.0f, 100.0f);
    ray.m_vDirection = OrvexVector3f(0.0f, 0.0f, -1.0f);
    STraceResult result;
    ASSERT_TRUE(CCollisionTracers::Objects()->Trace(ray, 200.0f, result)) << "the hangar below";
    // The ray starts at z 100 and may run 200, down to z -100, so a hit alone could lie below the
    // hangar's base. A distance under 100 puts it above zero: 92, for example, means z 8, which
    // the next check reads from the point itself.
    EXPECT_LT(result.m_fDistance, 100.0f);
    EXPECT_GT(result.m_vPoint.z, 0.0f);
}

TEST_F(CBuildingTest, TheScaleMultipliesTheEffectPositionAndThePartBox)
{
    auto pPlain = MakeBuilding(0);
    // A different factor on each axis, so that swapped axes or one factor used for all of them
    // would show.
    auto pScaled = MakeBuilding(0, true, OrvexVector3f(2, 3, 4));
    const CPhysicalPartInfo& plain = pPlain->GetPhysicalState()[0];
    const CPhysicalPartInfo& scaled = pScaled->GetPhysicalState()[0];
    EXPECT_FLOAT_EQ(scaled.m_vBoxMax.x, plain.m_vBoxMax.x * 2);
    EXPECT_FLOAT_EQ(scaled.m_vBoxMax.y, plain.m_vBoxMax.y * 3);
    EXPECT_FLOAT_EQ(scaled.m_vBoxMin.z, plain.m_vBoxMin.z * 4);
    EXPECT_NE(pPlain->GetShapeModel()->GetIntactModel(), nullptr);
}

// A building burns for a time drawn from the physics data's burning range for buildings, not for
// the explosion's duration; its fire sound draws a time of its own from the same range.
TEST_F(CBuildingTest, ABuildingBurnsForATimeDrawnFromTheBurningRangeAndItsSoundDrawsAgain)
{
    CPhysicsData::SObjectValues& buildings = CGlobalData::GetInstance()->m_physicsData.m_Buildings;
    // The braces bind the reference first and then copy the values, before anything below changes
    // them. The destructor writes the copy back even when an ASSERT leaves the test early, so
    // later tests keep the real ranges.
    struct SRestore
    {
        CPhysicsData::SObjectValues& m_Values;
        CPhysicsData::SObjectValues m_Saved;
        ~SRestore() { m_Values = m_Saved; }
    } restore{buildings, buildings};
    buildings.m_fBurningDurationMin = 20.0f;
    buildings.m_fBurningDurationMax = 60.0f;
    // Lies outside 20 to 60 on purpose: a fire that used the explosion's duration would last 8 and
    // fail the lower bound.
    buildings.m_fExplosionDuration = 8.0f;
    int iDiffering = 0;
    for (int i = 0; i < 8; ++i)
    {
        auto pHangar = MakeBuilding(0);
        const CExplosionModel* pFire = pHangar->GetExplosionModel();
        // Gives null when the sound model is missing or of another type, which the ASSERT below
        // catches before it is used.
        const auto* pSound = dynamic_cast<const CBuildingSoundModel*>(pHangar->GetSoundModel());
        ASSERT_NE(pFire, nullptr);
        ASSERT_NE(pSound, nullptr);
        EXPECT_GE(pFire->GetDuration(), 20.0f);
        EXPECT_LE(pFire->GetDuration(), 60.0f);
        EXPECT_GE(pSound->GetBurningDuration(), 20.0f);
        EXPECT_LE(pSound->GetBurningDuration(), 60.0f);
        // The exact float comparison is intended, since one shared draw would give identical
        // values.
        iDiffering += pFire->GetDuration() != pSound->GetBurningDuration() ? 1 : 0;
    }
    // Two separate draws may happen to agree, so a single differing pair among the eight buildings
    // is enough.
    EXPECT_GT(iDiffering, 0) << "two draws, not one time for both";
}

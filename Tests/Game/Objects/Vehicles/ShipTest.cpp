// Ships: the ship model's wake by size class, its damage fires and their refusals, the wake's
// fade under water, burning and deck explosions; the ship's states, damage points from bullets
// (every tenth machine-gun round, none on a client), random damage tries, the collision model's
// name, the sway; sinking to the end of the dive, ramming a target (and losing it), and an
// airport carried by a ship; an attacker's lead of a moving ship.
#include "Game/Controllers/AI/Orders_PP/OrderGeometry.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShipModel.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Objects/Vehicles/Ships/ShipControlManager.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/VNManagers/ParticleCache/DebrisEmitterCached.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "Platform/Win32/Rand.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Vehicles/BaseVehicleTurretsSetup.h"
#include "Game/Objects/Weapons/BaseTurret.h"
#include "Game/Objects/Weapons/VehicleTurret.h"
#include "Game/Objects/Explosions/Entity3DExplosion.h"
#include "Game/Objects/Weapons/Bombs/TorpedoBullet.h"
#include "Game/Objects/Weapons/HeavyWeapon.h"
#include "Game/Objects/Weapons/RayBullets.h"
#include "Game/World/Physics/PhysXStaticCollision.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Tests/Game/Objects/Weapons/HeavyWeaponsTestSupport.h"
#include "Tests/Game/Objects/Weapons/TurretTestSupport.h"
#include "Tests/Game/Objects/Vehicles/VehicleTestSupport.h"
#include "Tests/Support/ParticleTestTypes.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace VehicleTest;

namespace
{
// The record's deck height equals the top of the intact mesh's box, which is also 12. A ray that
// meets the top of the hull therefore gives a point the deck clamp leaves where it is, and the
// fire tests can compare both against this one number.
constexpr float SHIP_TEST_DECK_HEIGHT = 12.0f;

// Counts the state events a ship fires.
struct SShipStateLog
{
    // Keeps the new states in the order they were announced, so a test can check both that an
    // event fired and that none fired twice. The previous state isn't kept here; tests read it
    // from the ship.
    void OnState(const SSeaVehicleState& state) { m_vStates.push_back(state.m_iCurrentState); }
    std::vector<int> m_vStates;
};

// The mission's objects as the ramming and the airport see them: ships and one object by name.
class CShipTestObjects : public IObjectAccess
{
public:
    CShipTestObjects() : m_Ships(7) {}
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    // Answers for one name only, and with null once m_pNamed is cleared. A test makes an object
    // "leave the mission" that way while the object itself stays alive.
    CInteractiveObject* GetInteractiveObject(const char* szName) override
    {
        return m_pNamed && szName && m_sName == szName ? m_pNamed : nullptr;
    }
    CObjectColection<CBaseShip>* GetShips() override { return &m_Ships; }

    CObjectColection<CBaseShip> m_Ships;
    CInteractiveObject* m_pNamed = nullptr;
    std::string m_sName;
};

// Stands in as the global access for as long as it lives and puts the former one back when it
// goes. Declare it before the ships of a test: locals are destroyed in reverse order, so the ships
// then go while it is still installed.
class CShipTestMission : public IGlobalAccess
{
public:
    // The former access is read in the initialiser, before the body replaces it. The other way
    // round, the destructor would restore this object itself.
    CShipTestMission() : m_pPrevious(GetGlobalAccess()) { SetGlobalAccess(this); }
    ~CShipTestMission() override { SetGlobalAccess(m_pPrevious); }
    IObjectAccess* GetObjectAccess() override { return &m_Objects; }
    CDamageExplosionManager* GetDamageExplosionManager() override { return &m_Explosions; }

    IGlobalAccess* m_pPrevious;
    CShipTestObjects m_Objects;
    CDamageExplosionManager m_Explosions;
};

// Fixture of the ship tests. Ships are built from record 0 of the global game data, so the fixture
// copies that record, fills it with known values for each test and writes the copy back at the
// end. A test that needs another value changes the record before it makes its ship.
class CShipTest : public CVehicleTest
{
protected:
    // The copy is taken at construction, which the test framework runs before SetUp, so it still
    // holds the values from before the test.
    CShipTest() : m_SavedShip(*ShipRecord()) {}
    // The effects of a ship's model, as the game data names them.
    CParticleTestTypes m_ParticleTypes{"EPT_VEHICLEFIRE", CShipModel::DAMAGE_FIRE_EFFECT, "EPT_SHIPEXPLOSION",
                                       "EPT_SHIP_CHIMNEYSMOKE", "EPT_SHIP_EXPL_SMALL", "EPT_SHIP_NOSE_SPRAY_BIG",
                                       "EPT_SHIP_NOSE_SPRAY_MEDIUM", "EPT_SHIP_NOSE_SPRAY_SMALL", "EPT_SHIP_NOSE_SPRAY_SMALLEST",
                                       "EPT_SHIP_SKREW_TRAIL_BIG", "EPT_SHIP_SKREW_TRAIL_MEDIUM", "EPT_SHIP_TRAIL",
                                       "EPT_SHIP_TRAIL_BIG", "EPT_SHIP_TRAIL_MEDIUM", "EPT_SHIP_TRAIL_SMALL",
                                       "EPT_SHIP_TRAIL_SMALLEST", "EPT_SHIP_WAVE_BIG", "EPT_SHIP_WAVE_MEDIUM",
                                       "EPT_SHIP_WAVE_SMALL", "EPT_SHIP_WAVE_SMALLEST"};
    ~CShipTest() override { *ShipRecord() = m_SavedShip; }

    void SetUp() override
    {
        // The base fixture is set up first; the lines below then overwrite the global data with
        // the values the ship tests count on.
        CVehicleTest::SetUp();
        // Differs on purpose from the record's own 3000 below: the ship must report 3000, which
        // shows that its level-of-detail distance did not come from this setting.
        CGlobalData::GetInstance()->m_physicsData.GetGlobalLodSettings()->m_iShip = 4000;
        SBaseShipConfig& lst = *ShipRecord();
        // Starts from default values, so a field not set below can't carry over from the loaded
        // data or from an earlier test.
        lst = SBaseShipConfig();
        lst.m_sModelFile.copyFromChars("Models/Ships/USA_LST.model");
        lst.m_sLODModelFile.copyFromChars("Models/Ships/USA_LST_LOD.model");
        lst.m_sDestroyedModelFile.copyFromChars("Models/Ships/USA_LST_Destroyed.model");
        lst.m_fLODDistance = 3000.0f;
        lst.m_fDraft = 2.5f;
        lst.m_iSmallExplosions = 3;
        // Half extents of the deck. Deck explosions must stay within 48 by 7.5 of the middle, and
        // the dive uses the full length, 2 * 48 = 96, as its sink factor.
        lst.m_fDeckHalfLength = 48.0f;
        lst.m_fDeckHalfWidth = 7.5f;
        lst.m_fDeckZOffset = SHIP_TEST_DECK_HEIGHT;
        lst.m_fNoseOffset = 40.0f;
        lst.m_fTrailOffset = -45.0f;
        lst.m_fTailOffset = -38.0f;
        lst.m_fShipWaveOffset = 1.0f;
        lst.m_iShipSize = 2;
        // Calm water unless a test asks for waves: the hull lies level at its draft.
        lst.m_fSwayMaxAngle = 0.0f;
        // With no angle and no depth the ship rests at exactly z = -2.5, its draft, so tests can
        // compare positions with small tolerances. The sway tests set their own values.
        lst.m_fSwayMaxDepth = 0.0f;
        lst.m_fSwaySpeed = 30.0f;
        lst.m_fGunDamageMultiplier = 0.5f;
        // Upper limit of the fires on the model: with 6 burning a seventh is refused. The number
        // of random tries after a loss of health is a share of it as well.
        lst.m_iMaxDamageFires = 6;
        lst.m_iChimneysCount = 1;
        lst.m_avChimneys[0] = OrvexVector3f(-38.0f, 0.0f, 12.0f);
        lst.m_iEffectsCount = 1;
        lst.m_aEffects[0].m_eKind = EEK_PARTICLE;
        lst.m_aEffects[0].m_sEmitterType.copyFromChars("EPT_VEHICLEFIRE");
        lst.m_bLoaded = true;
    }

    // Builds a ship ready for a test. The description is given last because that starts the ship:
    // its state goes from NOT_STARTED to AT_REST there, so a test that wants to hear this first
    // event must do these steps itself. No Update has run yet, so the ship is still at the height
    // it was given and not at its draft.
    std::unique_ptr<CBaseShip> MakeShip(const OrvexVector3f& vPosition = OrvexVector3f(), int iType = 0,
                                        const SInteractiveObjectDesc& desc = Desc(1000.0f))
    {
        auto pShip = std::make_unique<CBaseShip>(iType);
        pShip->SetPosition(vPosition);
        pShip->SetVehicleScale(OrvexVector3f(1.0f, 1.0f, 1.0f));
        pShip->SetDescription(desc);
        // The hull's bodies join the physics scene, where the rays find them.
        PhysicsFrame();
        return pShip;
    }
    // Updates the vehicle alone; the physics scene is not stepped. A test whose rays or contacts
    // need the new position has to call PhysicsFrame as well.
    static void Run(CBaseVehicle& vehicle, int iFrames, float fDt = VEHICLE_TEST_FRAME)
    {
        for (int i = 0; i < iFrames; ++i)
            vehicle.Update(fDt);
    }
    // The ship's speed for the model: the idle control hands it over without moving the ship.
    static void GiveSpeed(CBaseShip& ship, float fSpeed)
    {
        // The speed is set on the idle control first, and the one Update after it carries it to
        // the model, which then chooses between the wake at rest and the wake under way.
        ship.GetShipControlManager()->GetIdleControl()->SetSpeed(fSpeed);
        ship.Update(VEHICLE_TEST_FRAME);
    }
    // An emitter without a record in the cache counts as not running, so this can be asked of one
    // that was never started.
    static bool Running(const CParticleEmitterCached* pEmitter)
    {
        const CParticleCache::SEmitterRecord* pRecord = CParticleCache::GetInstance()->GetRecord(pEmitter);
        return pRecord && pRecord->m_bRunning;
    }
    // Needs an emitter that has a record in the cache. The strength is kept apart from the running
    // flag: a stopped trail still has an intensity, and the wake tests check it.
    static float Intensity(const CParticleEmitterCached* pEmitter)
    {
        return CParticleCache::GetInstance()->GetRecord(pEmitter)->m_fIntensity;
    }
    // Points into the live game data, so a write through it affects the ships built afterwards.
    static SBaseShipConfig* ShipRecord() { return CGlobalData::GetInstance()->m_gameData.GetShipConfig(0); }

    SBaseShipConfig m_SavedShip;
};

// For a direction of unit length, z is the sine of the angle above the horizon, and 57.29578 is
// 180 / pi. A z of 0.2588 gives 15 degrees, and a nose pointing down gives a negative angle.
float ShipTestPitchDegrees(const CEntity3D& entity) { return std::asin(entity.GetDirection().z) * 57.29578f; }
} // namespace

TEST(CShipModelTest, TheWakeEffectsBySizeClass)
{
    struct SCase
    {
        int m_iSize;
        const char* m_szWave;
        const char* m_szScrewTrail; // null: none
    };
    // Sizes 0 to 3 have their own effects. A size outside that range, here 4 and -1, gets the
    // medium set of size 2, so a wrong number in a record still yields a complete wake. The two
    // small sizes have no screw trail.
    const SCase cases[] = {
        {0, "EPT_SHIP_WAVE_SMALLEST", nullptr},
        {1, "EPT_SHIP_WAVE_SMALL", nullptr},
        {2, "EPT_SHIP_WAVE_MEDIUM", "EPT_SHIP_SKREW_TRAIL_MEDIUM"},
        {3, "EPT_SHIP_WAVE_BIG", "EPT_SHIP_SKREW_TRAIL_BIG"},
        {4, "EPT_SHIP_WAVE_MEDIUM", "EPT_SHIP_SKREW_TRAIL_MEDIUM"},
        {-1, "EPT_SHIP_WAVE_MEDIUM", "EPT_SHIP_SKREW_TRAIL_MEDIUM"},
    };
    for (const SCase& c : cases)
    {
        const CShipModel::SWakeTypes types = CShipModel::WakeTypesOf(c.m_iSize);
        EXPECT_STREQ(types.m_szWave, c.m_szWave) << c.m_iSize;
        if (c.m_szScrewTrail)
            EXPECT_STREQ(types.m_szScrewTrail, c.m_szScrewTrail) << c.m_iSize;
        else
            EXPECT_EQ(types.m_szScrewTrail, nullptr) << c.m_iSize;
        // The nose spray and the trail share the ending of the wave's name, so it is cut off and
        // reused: "EPT_SHIP_WAVE_SMALL" without its first 13 characters leaves "_SMALL", and
        // "EPT_SHIP_TRAIL_SMALL" is expected.
        const std::string sSuffix = std::string(c.m_szWave).substr(std::strlen("EPT_SHIP_WAVE"));
        EXPECT_EQ(std::string(types.m_szNoseSpray), "EPT_SHIP_NOSE_SPRAY" + sSuffix) << c.m_iSize;
        EXPECT_EQ(std::string(types.m_szTrail), "EPT_SHIP_TRAIL" + sSuffix) << c.m_iSize;
    }
}

TEST_F(CShipTest, AShipIsBuiltFromItsRecordAndStartsAtRest)
{
    SShipStateLog log;
    auto pShip = std::make_unique<CBaseShip>(0);
    // Added before the description is given, since SetDescription is what moves the ship to its
    // first state. A listener added afterwards would miss the event, which is why MakeShip is not
    // used here.
    pShip->GetStateEvent().Add(&log, &SShipStateLog::OnState);
    pShip->SetVehicleScale(OrvexVector3f(1.0f, 1.0f, 1.0f));
    pShip->SetDescription(Desc(900.0f));
    EXPECT_EQ(log.m_vStates, std::vector<int>{SSeaVehicleState::AT_REST}) << "5 -> 0";
    EXPECT_EQ(pShip->GetShipState().m_iPreviousState, SSeaVehicleState::NOT_STARTED);
    EXPECT_EQ(pShip->GetDesc().m_eObjectType, EOT_SHIP);
    EXPECT_EQ(pShip->GetLodDistance(), 3000.0f);
    EXPECT_EQ(pShip->GetDraft(), 2.5f);
    EXPECT_EQ(pShip->GetBulletDamageFactor(), 0.5f);
    EXPECT_EQ(pShip->GetMaxSpeed(), CBaseShip::MAX_SPEED);
    ASSERT_NE(pShip->GetHullBody(), nullptr);
    ASSERT_NE(pShip->GetSecondBody(), nullptr);
    EXPECT_EQ(pShip->GetHullBody()->GetGroup(), CBaseShip::HULL_GROUP);
    EXPECT_EQ(pShip->GetHullBody()->GetMask(), CBaseShip::HULL_MASK);
    EXPECT_EQ(pShip->GetHullBody()->GetShapeKind(), CPhysXInteractiveCollisionalObject::SHAPE_TRIANGLE_MESH)
        << "size class 2 is a triangle mesh";
    EXPECT_EQ(pShip->GetSecondBody()->GetShapeKind(), CPhysXInteractiveCollisionalObject::SHAPE_CONVEX);
    EXPECT_EQ(pShip->GetSecondBody()->GetGroup(), CBaseShip::SECOND_GROUP);
    EXPECT_EQ(pShip->GetSecondBody()->GetMask(), CBaseShip::SECOND_MASK);
    // Both bodies must be in the set: a ship with a single body there takes no damage from
    // bullets, as the hull-less type below shows.
    EXPECT_EQ(pShip->GetCollisional()->GetObjectsCount(), 2);
    CShipModel* pModel = pShip->GetShipModel();
    ASSERT_NE(pModel, nullptr);
    EXPECT_EQ(pModel->GetDeckExplosionCount(), 3);
    EXPECT_EQ(pModel->GetChimneyCount(), 1);
    ASSERT_NE(pModel->GetScrewTrail(), nullptr);
    EXPECT_STREQ(pModel->GetScrewTrail()->GetType().AsChar(), "EPT_SHIP_SKREW_TRAIL_MEDIUM");
    EXPECT_EQ(pShip->GetPhysicalState()[0].m_vBoxMax.z, 12.0f) << "the intact mesh's box";
    EXPECT_NE(pShip->GetExplosionModel(), nullptr);
    pShip->GetStateEvent().Remove(&log, &SShipStateLog::OnState);
}

TEST_F(CShipTest, ARecordsChimneyCountAboveEightMakesEightSmokesAndAHullLessTypeHasOneBody)
{
    // A count far above what the record can hold positions for. The model must stop at the
    // capacity and not read past the end of m_avChimneys.
    ShipRecord()->m_iChimneysCount = 1000;
    auto pShip = MakeShip();
    EXPECT_EQ(pShip->GetShipModel()->GetChimneyCount(), SBaseShipConfig::CHIMNEYS_CAPACITY);

    ShipRecord()->m_iChimneysCount = 0;
    ShipRecord()->m_iShipSize = 1;
    CGameData& data = CGlobalData::GetInstance()->m_gameData;
    // The fixture saves record 0 only, so the test keeps this second record itself. The inner
    // block ends the boat's life before the record is put back.
    SBaseShipConfig saved = *data.GetShipConfig(CBaseShip::HULL_LESS_TYPE);
    *data.GetShipConfig(CBaseShip::HULL_LESS_TYPE) = *ShipRecord();
    {
        auto pBoat = MakeShip(OrvexVector3f(), CBaseShip::HULL_LESS_TYPE);
        EXPECT_EQ(pBoat->GetHullBody(), nullptr);
        EXPECT_EQ(pBoat->GetCollisional()->GetObjectsCount(), 1);
        EXPECT_EQ(pBoat->GetShipModel()->GetScrewTrail(), nullptr) << "size class 1 has no screw trail";
        // The bomb brings a damage of 50, yet all 1000 hit points must remain, because this boat
        // has one collision body and not two.
        GameObjectsTest::CFakeBullet bullet(nullptr, EBT_BOMB, 50.0f, 0.0f);
        pBoat->OnBulletHit(&bullet, 0);
        EXPECT_EQ(pBoat->GetTotalHitPoints(), 1000.0f) << "with one body in its set bullets never hurt it";
    }
    *data.GetShipConfig(CBaseShip::HULL_LESS_TYPE) = saved;
}

TEST_F(CShipTest, TheStateRules)
{
    struct SCase
    {
        int m_iFrom, m_iTo;
        bool m_bFires;
    };
    // State 3 is final: neither 0, 1 nor 3 itself can follow it. Setting the same state again
    // fires for 1 but not for 0 or 2. A refused change must leave the current state as it was as
    // well as stay silent.
    const SCase cases[] = {{0, 1, true}, {1, 1, true}, {2, 2, false}, {0, 0, false}, {4, 2, true},
                           {3, 0, false}, {3, 1, false}, {3, 3, false}, {2, 3, true}};
    for (const SCase& c : cases)
    {
        // Each case gets a new ship because a ship in state 3 could not be brought to the next
        // starting state. The log is attached after the starting state is set, so it counts only
        // the change under test.
        auto pShip = MakeShip();
        pShip->SetShipState(c.m_iFrom);
        SShipStateLog log;
        pShip->GetStateEvent().Add(&log, &SShipStateLog::OnState);
        pShip->SetShipState(c.m_iTo);
        EXPECT_EQ(log.m_vStates.size(), c.m_bFires ? 1u : 0u) << c.m_iFrom << " -> " << c.m_iTo;
        EXPECT_EQ(pShip->GetShipState().m_iCurrentState, c.m_bFires ? c.m_iTo : c.m_iFrom);
        // The log is declared after the ship and so is destroyed first; the ship must not keep a
        // listener that no longer exists.
        pShip->GetStateEvent().Remove(&log, &SShipStateLog::OnState);
    }
}

TEST_F(CShipTest, DamageFiresAreClampedToTheDeckAndRefusedWhenFullHiddenOrLow)
{
    struct SCase
    {
        float m_fZ;
        bool m_bHidden;
        int m_iFiresBefore;
        bool m_bPlaced;
        float m_fPlacedZ;
    };
    // The height decides first: 30 is brought down to the deck at 12, 5 and 1 stay, and 0.5 is too
    // low and refused. A hidden ship refuses a fire at a good height, and so does one with 6 of 6
    // fires, while the sixth fire on a ship with 5 is still accepted.
    const SCase cases[] = {
        {30.0f, false, 0, true, SHIP_TEST_DECK_HEIGHT}, {5.0f, false, 0, true, 5.0f}, {1.0f, false, 0, true, 1.0f},
        {0.5f, false, 0, false, 0.0f},  {5.0f, true, 0, false, 0.0f},  {5.0f, false, 6, false, 0.0f},
        {5.0f, false, 5, true, 5.0f},
    };
    for (const SCase& c : cases)
    {
        auto pShip = MakeShip();
        CShipModel* pModel = pShip->GetShipModel();
        for (int i = 0; i < c.m_iFiresBefore; ++i)
            pModel->AddDamageFire(OrvexVector3f(0.0f, 0.0f, 5.0f));
        ASSERT_EQ(pModel->GetDamageFireCount(), c.m_iFiresBefore);
        if (c.m_bHidden)
            pShip->SetEnabled(false);
        // x and y differ from those of the fires placed before, so the position checked below can
        // only belong to this fire.
        pModel->AddDamageFire(OrvexVector3f(3.0f, -2.0f, c.m_fZ));
        ASSERT_EQ(pModel->GetDamageFireCount(), c.m_iFiresBefore + (c.m_bPlaced ? 1 : 0)) << c.m_fZ << " " << c.m_bHidden;
        if (!c.m_bPlaced)
            continue;
        // Fires are appended, so the new one has the number of fires that were there before as its
        // index.
        const CParticleEmitterCached* pFire = pModel->GetDamageFire(c.m_iFiresBefore);
        EXPECT_EQ(pFire->GetPosition().z, c.m_fPlacedZ);
        EXPECT_EQ(pFire->GetPosition().x, 3.0f);
        EXPECT_EQ(pFire->GetParent(), pModel) << "the fire rides on the model";
        EXPECT_TRUE(Running(pFire));
    }
}

TEST_F(CShipTest, AtRestTheRingOfWavesRunsAndUnderWayTheTrails)
{
    auto pShip = MakeShip();
    CShipModel* pModel = pShip->GetShipModel();
    struct SCase
    {
        float m_fSpeed;
        bool m_bMoving;
    };
    // The cases run one after another on the same ship, so they also test the switch in both
    // directions. The limit itself counts as moving: 0.09 is rest, 0.1 is under way.
    for (const SCase& c : {SCase{0.09f, false}, SCase{0.1f, true}, SCase{0.0f, false}, SCase{30.0f, true}})
    {
        GiveSpeed(*pShip, c.m_fSpeed);
        EXPECT_EQ(pModel->IsMoving(), c.m_bMoving) << c.m_fSpeed;
        EXPECT_EQ(Running(pModel->GetWave()), !c.m_bMoving) << c.m_fSpeed;
        EXPECT_EQ(Running(pModel->GetNoseSpray()), c.m_bMoving) << c.m_fSpeed;
        EXPECT_EQ(Running(pModel->GetTrail()), c.m_bMoving) << c.m_fSpeed;
        EXPECT_EQ(Running(pModel->GetScrewTrail()), c.m_bMoving) << c.m_fSpeed;
        EXPECT_TRUE(Running(pModel->GetChimney(0)));
        // Half strength at rest, full at the top speed of 30; the hull's 2.5 m of draft below
        // the water level 0 take their share of its 12 m.
        EXPECT_NEAR(Intensity(pModel->GetTrail()), (0.5f + 0.5f * c.m_fSpeed / 30.0f) * (12.0f - 2.5f) / 12.0f, 1e-5f)
            << c.m_fSpeed;
    }
    // The wake lies on the water along the heading, the nose spray 40 ahead of the ship.
    EXPECT_NEAR(pModel->GetNoseSpray()->GetGlobalPosition().x, pShip->GetGlobalPosition().x + 40.0f, 1e-3f);
    EXPECT_EQ(pModel->GetNoseSpray()->GetGlobalPosition().z, CShipModel::WATER_LIFT) << "no water: 0.1";
    // Hiding the ship has to stop the chimney as well as the trail, although the chimney does not
    // depend on the speed.
    pShip->SetEnabled(false);
    EXPECT_FALSE(Running(pModel->GetTrail()));
    EXPECT_FALSE(Running(pModel->GetChimney(0)));
}

TEST_F(CShipTest, UnderTheWaterTheWakeFadesToNothingWhenTheTopIsUnder)
{
    auto pShip = MakeShip();
    CShipModel* pModel = pShip->GetShipModel();
    pShip->Update(VEHICLE_TEST_FRAME);
    struct SCase
    {
        float m_fZ;
        float m_fFactor; // of the intensity at rest (0.5)
    };
    // The top of the intact mesh is 12 above its origin.
    for (const SCase& c : {SCase{1.0f, 1.0f}, SCase{-6.0f, 0.5f}, SCase{-12.0f, 0.0f}, SCase{-40.0f, 0.0f}})
    {
        pShip->SetPosition(OrvexVector3f(0.0f, 0.0f, c.m_fZ));
        // Only the model is updated. An Update of the ship would place the hull at its draft again
        // and undo the height just set.
        pModel->Update(VEHICLE_TEST_FRAME);
        EXPECT_NEAR(Intensity(pModel->GetWave()), 0.5f * c.m_fFactor, 1e-5f) << c.m_fZ;
        EXPECT_TRUE(Running(pModel->GetWave())) << "the emitters still run by the moving flag";
    }
}

TEST_F(CShipTest, DeathBurnsTheDeckWithExplosionsOneAfterAnotherAndALowRatioOnlyPutsOutTheChimneys)
{
    auto pShip = MakeShip();
    CShipModel* pModel = pShip->GetShipModel();
    pShip->Update(VEHICLE_TEST_FRAME);
    // The model is told the ratio directly and the ship keeps its health, so this shows the
    // model's own rules: at 0.05 the chimneys go out and debris flies, but the deck starts to burn
    // only at zero.
    pModel->OnHealthChanged(0.05f);
    EXPECT_FALSE(Running(pModel->GetChimney(0)));
    EXPECT_EQ(pModel->GetBurningTime(), 0.0f) << "0.05 does not burn";
    EXPECT_TRUE(pModel->GetDebris()->IsRunning()) << "below half health debris flies";

    pShip->SetHitPoints(0.0f);
    ASSERT_GT(pModel->GetBurningTime(), 0.0f);
    // Explosions go off one at a time at random intervals; each burns 4.8 s before its emitter
    // is free again, so at most three run at once and none restarts while it runs.
    std::vector<int> vStarts(3, 0);
    std::vector<bool> vWasRunning(3, false);
    std::vector<OrvexVector3f> vWhere(3);
    int iMaxRunning = 0;
    // Twenty seconds, about four times the 4.8 s an explosion burns, so the first emitter has time
    // to burn out and go off again. Only the model is updated, so the ship does not sink
    // meanwhile.
    for (int iFrame = 0; iFrame < 60 * 20; ++iFrame)
    {
        pModel->Update(VEHICLE_TEST_FRAME);
        int iRunning = 0;
        for (int i = 0; i < 3; ++i)
        {
            // An explosion that burnt out may go off again in the same frame, elsewhere.
            const bool bRunning = !pModel->GetDeckExplosion(i)->IsPaused();
            const OrvexVector3f v = pModel->GetDeckExplosion(i)->GetPosition();
            // A start is either a change from paused to running or a new place while running.
            // Without the second test, an explosion that ended and began again within one frame
            // would be missed, since it is never seen paused.
            if (bRunning && (!vWasRunning[i] || (v - vWhere[i]).Length() > 0.0f))
            {
                ++vStarts[i];
                EXPECT_LE(std::fabs(v.x), 48.0f);
                EXPECT_LE(std::fabs(v.y), 7.5f);
                EXPECT_EQ(v.z, SHIP_TEST_DECK_HEIGHT);
            }
            vWasRunning[i] = bRunning;
            vWhere[i] = v;
            iRunning += bRunning ? 1 : 0;
        }
        iMaxRunning = std::max(iMaxRunning, iRunning);
    }
    // The first emitter is free again after 4.8 s, while the third waits for the two before it;
    // that is why two starts are asked of the first and one of the third.
    EXPECT_GE(vStarts[0], 2) << "the first emitter fires again once it burnt out";
    EXPECT_GE(vStarts[2], 1);
    EXPECT_LE(iMaxRunning, 3);
    EXPECT_GE(iMaxRunning, 2) << "explosions overlap: 1 to 2 s apart, 4.8 s long";
}

// Hits that leave the ship below a tenth of its health put its chimneys out, and they stay out
// through the following frames and a hide and show while the health stays that low.
TEST_F(CShipTest, ChimneysPutOutByLowHealthStayOutWhileTheHealthStaysLow)
{
    auto pShip = MakeShip();
    CShipModel* pModel = pShip->GetShipModel();
    pShip->Update(VEHICLE_TEST_FRAME);
    const float fMax = pShip->GetDesc().m_fMaxHitPoints;
    struct SCase
    {
        float m_fShare;
        bool m_bSmokes;
    };
    // One ship goes through all the shares, so the order matters: the chimneys go out at 0.05,
    // must smoke again at 0.3, and go out once more at 0.09. At zero the ship is sinking and they
    // stay out too.
    for (const SCase& c : {SCase{0.5f, true}, SCase{0.05f, false}, SCase{0.3f, true}, SCase{0.09f, false},
                           SCase{0.0f, false}})
    {
        pShip->SetHitPoints(fMax * c.m_fShare);
        // Several frames, so that a chimney wrongly started again by the per-frame update would
        // show.
        Run(*pShip, 3);
        EXPECT_EQ(Running(pModel->GetChimney(0)), c.m_bSmokes) << c.m_fShare;
        EXPECT_EQ(pModel->AreChimneysOut(), !c.m_bSmokes) << c.m_fShare;
        // Showing a ship starts its effects again, and this must not relight chimneys that low
        // health has put out.
        pShip->SetEnabled(false);
        pShip->SetEnabled(true);
        Run(*pShip, 3);
        EXPECT_EQ(Running(pModel->GetChimney(0)), c.m_bSmokes) << c.m_fShare << ", hidden and shown again";
    }
}

TEST_F(CShipTest, BombsRocketsAndEveryTenthMachineGunRoundLeaveAFireWhereTheyStruckTheHull)
{
    GameObjectsTest::CTuning tuning(1.0f, 1.0f, 1.0f);
    // Room for every fire: below full health each round's (empty) change of health places
    // random fires too.
    ShipRecord()->m_iMaxDamageFires = 1000;
    auto pShip = MakeShip();
    pShip->Update(VEHICLE_TEST_FRAME);
    // The update has moved the hull down to its draft, so the physics scene is stepped again
    // before rays look for it there.
    PhysicsFrame();
    CShipModel* pModel = pShip->GetShipModel();
    // Harmless rounds from above the deck flying down onto it. At full health the point a round
    // leaves waits for the next fall of health; below it each round's (empty) change of health
    // burns it at once, and places random fires elsewhere on the hull.
    GameObjectsTest::CFakeBullet round(nullptr, EBT_MACHINEGUN, 0.0f, 0.0f);
    round.SetPosition(OrvexVector3f(10.0f, 2.0f, 30.0f));
    round.SetOrientation(OrvexVector3f(0.0f, 0.0f, -1.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    std::vector<int> vPlacedAt;
    for (int iHit = 1; iHit <= 30; ++iHit)
    {
        const int iBefore = pModel->GetDamageFireCount();
        pShip->OnBulletHit(&round, 0);
        // At full health a harmless round changes nothing, so the point from the tenth round would
        // wait. Taking one hit point off burns it, and from then on the ship is below full health
        // and later points burn within OnBulletHit.
        if (pShip->HasPendingHitPoint())
            pShip->ChangeHitPoints(-1.0f);
        EXPECT_FALSE(pShip->HasPendingHitPoint());
        for (int i = iBefore; i < pModel->GetDamageFireCount(); ++i)
        {
            const OrvexVector3f& v = pModel->GetDamageFire(i)->GetPosition();
            // Picks out the fires at the round's own x and y among those this hit added. Random
            // fires may appear in the same call and land elsewhere, so counting all of them would
            // give wrong hit numbers.
            if (std::fabs(v.x - 10.0f) < 1e-3f && std::fabs(v.y - 2.0f) < 1e-3f)
            {
                vPlacedAt.push_back(iHit);
                EXPECT_NEAR(v.z, SHIP_TEST_DECK_HEIGHT, 1e-3f) << "the top of the collision box, within the deck";
            }
        }
    }
    EXPECT_EQ(vPlacedAt, (std::vector<int>{10, 20, 30}));

    GameObjectsTest::CFakeBullet bomb(nullptr, EBT_BOMB, 1.0f, 0.0f);
    bomb.SetPosition(OrvexVector3f(-20.0f, 0.0f, 30.0f));
    // The direction points up, away from the deck below the bomb. A ray along the flight meets
    // nothing, so the struck point has to come from the ray cast the other way.
    bomb.SetOrientation(OrvexVector3f(0.0f, 0.0f, 1.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    const int iFires = pModel->GetDamageFireCount();
    pShip->OnBulletHit(&bomb, 0);
    // Exactly one more fire: the fall of health caused by the bomb burns the struck point and adds
    // no random fires beside it.
    ASSERT_EQ(pModel->GetDamageFireCount(), iFires + 1)
        << "a bomb always; flying away from the hull, the reversed ray finds it";
    EXPECT_NEAR(pModel->GetDamageFire(iFires)->GetPosition().x, -20.0f, 1e-3f);
}

TEST_F(CShipTest, AClientAppliesNoBulletDamageAndThePointWaitsForTheNextHealthChange)
{
    GameObjectsTest::CTuning tuning(1.0f, 1.0f, 1.0f);
    auto pShip = MakeShip();
    pShip->Update(VEHICLE_TEST_FRAME);
    int iEvents = 0;
    struct SHitCounter
    {
        int* m_pCount;
        void OnHit(const CInteractiveObject::SIOHitInfo&) { ++*m_pCount; }
    } counter{&iEvents};
    pShip->GetBulletHitEvent().Bind(&counter, &SHitCounter::OnHit);
    GameObjectsTest::CFakeBullet bomb(nullptr, EBT_BOMB, 100.0f, 0.0f);
    bomb.SetPosition(OrvexVector3f(0.0f, 0.0f, 30.0f));
    bomb.SetOrientation(OrvexVector3f(0.0f, 0.0f, -1.0f), OrvexVector3f(1.0f, 0.0f, 0.0f));
    // The host flag is global and decides whether a hit takes health. It is set back below,
    // because the later hits of this test must do damage.
    CGlobalData::GetInstance()->m_bIsHost = false;
    pShip->OnBulletHit(&bomb, 0);
    EXPECT_EQ(pShip->GetTotalHitPoints(), 1000.0f) << "no damage on a client";
    EXPECT_EQ(iEvents, 1) << "the hit is still announced";
    EXPECT_TRUE(pShip->HasPendingHitPoint());
    EXPECT_EQ(pShip->GetShipModel()->GetDamageFireCount(), 0);

    CGlobalData::GetInstance()->m_bIsHost = true;
    pShip->SetImmortal(true);
    // The ship ignores this hit before anything is announced, so the counter stays at 1; on the
    // client the damage was skipped but the event was still sent.
    pShip->OnBulletHit(&bomb, 0);
    EXPECT_EQ(iEvents, 1) << "an immortal ship ignores the hit entirely";
    pShip->SetImmortal(false);
    pShip->OnBulletHit(&bomb, 0);
    // The bomb's 100 times the record's multiplier of 0.5 takes 50, leaving 950. Two hits were
    // accepted in all, yet one fire burns and no point is left waiting.
    EXPECT_EQ(pShip->GetTotalHitPoints(), 1000.0f - 100.0f * 0.5f) << "the gun-damage multiplier";
    EXPECT_EQ(pShip->GetShipModel()->GetDamageFireCount(), 1) << "the point left by the client's hit burns now";
    EXPECT_FALSE(pShip->HasPendingHitPoint());
    // The counter is declared after the ship and is destroyed before it, so the ship has to let go
    // of it here.
    pShip->GetBulletHitEvent().Unbind();
}

TEST(CBaseShipRulesTest, RandomDamageTriesFollowTheDropOfHealth)
{
    struct SCase
    {
        float m_fLast, m_fRatio;
        int m_iMaxFires, m_iFires, m_iTries;
    };
    // The tries are the drop of health times the fire limit, at least one and otherwise at most
    // the free places. From 1 to 0.75 with 16 gives 4; a drop of 0.01 gives 0.16 and so one try; a
    // full drop with 12 of 16 burning gives 4. A rise of health, or a limit of 0 or less, still
    // gives one.
    const SCase cases[] = {
        {1.0f, 0.75f, 16, 0, 4}, {0.75f, 0.74f, 16, 0, 1}, {1.0f, 0.0f, 16, 0, 16}, {1.0f, 0.0f, 16, 12, 4},
        {1.0f, 0.5f, 2000000000, 0, 1000000000}, {1.0f, 0.0f, 2000000000, 1999999990, 10}, {1.0f, 0.9f, 0, 0, 1},
        {1.0f, 0.5f, -5, 0, 1}, {0.5f, 0.9f, 16, 0, 1},
    };
    // The limits near two billion test the arithmetic: a float of that size moves in steps of 128,
    // so the 10 free places of 2000000000 - 1999999990 come out right only if they are not counted
    // in float.
    for (const SCase& c : cases)
        EXPECT_EQ(CBaseShip::RandomDamageTries(c.m_fLast, c.m_fRatio, c.m_iMaxFires, c.m_iFires), c.m_iTries)
            << c.m_fLast << " -> " << c.m_fRatio << " of " << c.m_iMaxFires;
}

TEST_F(CShipTest, OtherDamageLeavesFiresAtRandomPointsOfTheHull)
{
    auto pShip = MakeShip();
    pShip->Update(VEHICLE_TEST_FRAME);
    // A fixed seed makes the random points the same on each run, so the bounds below don't depend
    // on luck.
    MsvcSrand(7);
    pShip->ChangeHitPoints(-250.0f);
    EXPECT_EQ(pShip->GetLastHealthRatio(), 0.75f);
    // The try count is cut to a whole number: 0.25 * 6 = 1.5 gives one try. A try may also miss
    // the hull, hence at most one fire and not exactly one.
    EXPECT_LE(pShip->GetShipModel()->GetDamageFireCount(), 1) << "a quarter of 6 fires: one try";
    // Ten drops of 0.01 each would give only 0.06 of a fire, so the minimum of one try applies
    // each time. With the first drop that makes 11 tries, enough to meet the limit of 6 checked
    // below.
    for (int i = 0; i < 10; ++i)
        pShip->ChangeHitPoints(-10.0f);
    EXPECT_NEAR(pShip->GetLastHealthRatio(), 0.65f, 1e-5f) << "each placement remembers its ratio";
    const int iFires = pShip->GetShipModel()->GetDamageFireCount();
    EXPECT_GE(iFires, 1) << "rays from above find the hull";
    EXPECT_LE(iFires, 6);
    for (int i = 0; i < iFires; ++i)
    {
        const OrvexVector3f& v = pShip->GetShipModel()->GetDamageFire(i)->GetPosition();
        // Random points spread over the whole hull, 50 to each end, and not just over the deck's
        // 48. A z below 1 can't occur because the model refuses fires that low.
        EXPECT_LE(std::fabs(v.x), 50.0f + 1e-3f);
        EXPECT_LE(std::fabs(v.y), 7.5f + 1e-3f);
        EXPECT_GE(v.z, 1.0f);
    }
    EXPECT_EQ(pShip->GetHitSource(), CBaseShip::HIT_NONE);
}

TEST_F(CShipTest, TheCollisionModelIsTheColFileBesideTheModelWhenThereIsOne)
{
    struct SCase
    {
        const char* m_szModel;
        const char* m_szCollision;
    };
    // "_COL.MODEL" replaces the six characters of the ending, whatever their case, and the path
    // keeps its kind of slash. The truck has no such file beside it and keeps its own name, as
    // does "ABCDEF", which is no longer than an ending.
    const SCase cases[] = {
        {"Models/Ships/USA_LST.model", "Models/Ships/USA_LST_COL.MODEL"},
        {"Models\\Ships\\USA_LST.MODEL", "Models\\Ships\\USA_LST_COL.MODEL"},
        {"Models/Vehicles/GER_Truck.model", "Models/Vehicles/GER_Truck.model"},
        {"ABCDEF", "ABCDEF"},
        {"", ""},
    };
    for (const SCase& c : cases)
        EXPECT_STREQ(CBaseShip::CollisionModelName(c.m_szModel).AsChar(), c.m_szCollision) << c.m_szModel;
}

TEST(CBaseShipRulesTest, TheSwayOfTheRecordAndTheSineTableOfAnyValue)
{
    // The angle and the speed of the record are divided by 100 and the depth is taken as it is: 2
    // becomes 0.02, 30 becomes 0.3, and 0.4 stays.
    const OrvexVector3f vSway = CBaseShip::SwayOf(2.0f, 0.4f, 30.0f);
    EXPECT_FLOAT_EQ(vSway.x, 0.02f);
    EXPECT_FLOAT_EQ(vSway.y, 0.4f);
    EXPECT_FLOAT_EQ(vSway.z, 0.3f);
    // An angle of 150 and a depth of 7 are out of range. The result is a calm sea with a speed of
    // 1, although the speed of 30 alone would have given 0.3.
    const OrvexVector3f vWild = CBaseShip::SwayOf(150.0f, 7.0f, 30.0f);
    EXPECT_EQ(vWild.x, 0.0f);
    EXPECT_EQ(vWild.y, 0.0f);
    EXPECT_EQ(vWild.z, 1.0f);
    EXPECT_EQ(vWild.w, 1.0f);

    // The list covers one turn, values just past it and negative ones, since a negative angle must
    // be brought back into the table before it becomes an index. The tolerance allows for the
    // table's coarse steps.
    for (float v : {0.0f, 1.0f, 3.0f, 6.28f, 7.0f, -1.0f, -0.001f, -100.0f, -2000.0f})
        EXPECT_NEAR(CShipControlManager::TableSine(v), std::sin(v), 0.02f) << v;
    // At this size neighbouring floats are further apart than the table's steps or even whole
    // turns, so no exact sine is asked for, only that the lookup stays within the table.
    for (float v : {1e6f, -1e6f, 3e38f, -3e38f})
        EXPECT_LE(std::fabs(CShipControlManager::TableSine(v)), 1.0f) << v;
    // Neither a NaN nor an infinity can be turned into an index, so both must give 0.
    EXPECT_EQ(CShipControlManager::TableSine(std::nanf("")), 0.0f);
    EXPECT_EQ(CShipControlManager::TableSine(INFINITY), 0.0f);
}

TEST_F(CShipTest, TheSwayLevelsTheShipOnItsHeadingKeepsTheFactorAboveAFloorAndShipsSwayOutOfPhase)
{
    // A ship keeps the sway it was built with. These two are built now and still sway after the
    // record is set to zero below for the flat ship, which is why the last part of the test can
    // use pShip.
    ShipRecord()->m_fSwayMaxAngle = 2.0f;
    ShipRecord()->m_fSwayMaxDepth = 0.4f;
    auto pShip = MakeShip(OrvexVector3f(0.0f, 0.0f, 0.0f));
    auto pOther = MakeShip(OrvexVector3f(300.0f, 0.0f, 0.0f));
    EXPECT_NE(pShip->GetShipControlManager()->GetWavePhase(), pOther->GetShipControlManager()->GetWavePhase());
    // Sway angle and depth 0, a heading of 30 degrees with a heavy list: the sway still levels
    // the ship on its heading with world up.
    ShipRecord()->m_fSwayMaxAngle = 0.0f;
    ShipRecord()->m_fSwayMaxDepth = 0.0f;
    auto pFlat = std::make_unique<CBaseShip>(0);
    pFlat->SetVehicleScale(OrvexVector3f(1.0f, 1.0f, 1.0f));
    pFlat->SetDescription(Desc());
    pFlat->SetOrientation(OrvexVector3f(0.866f, 0.5f, 0.3f), OrvexVector3f(0.0f, -0.5f, 1.0f));
    float fLowest = 1.0f;
    // Thirty seconds are long enough for the wave factor to reach its lowest value, which must be
    // exactly the floor and not merely close to it.
    for (int i = 0; i < 60 * 30; ++i)
    {
        pFlat->Update(VEHICLE_TEST_FRAME);
        fLowest = std::min(fLowest, pFlat->GetShipModel()->GetWaveFactor());
    }
    // Only the z part of the old direction is dropped; x and y are scaled back to unit length, so
    // the compass heading is unchanged.
    EXPECT_NEAR(pFlat->GetDirection().x, 0.866f / std::sqrt(0.866f * 0.866f + 0.25f), 1e-4f);
    EXPECT_NEAR(pFlat->GetDirection().z, 0.0f, 1e-5f);
    EXPECT_NEAR(pFlat->GetUpDirection().z, 1.0f, 1e-5f);
    EXPECT_NEAR(pFlat->GetPosition().z, -2.5f, 1e-5f) << "the draft below the water";
    EXPECT_EQ(fLowest, CShipControlManager::MIN_WAVE_FACTOR);

    // With the record's sway the ship pitches within its angle and heaves within its depth.
    float fMaxPitch = 0.0f, fMaxHeave = 0.0f;
    for (int i = 0; i < 60 * 30; ++i)
    {
        pShip->Update(VEHICLE_TEST_FRAME);
        fMaxPitch = std::max(fMaxPitch, std::fabs(pShip->GetShipControlManager()->GetWavePitch()));
        fMaxHeave = std::max(fMaxHeave, std::fabs(pShip->GetPosition().z + 2.5f));
    }
    // The lower bounds make sure that the sway really happens: over 30 s the ship must come near
    // its full 0.02 of pitch and 0.4 of depth around the draft, while the upper bounds keep it
    // from going beyond them.
    EXPECT_GT(fMaxPitch, 0.015f);
    EXPECT_LE(fMaxPitch, 0.02f + 1e-6f);
    EXPECT_GT(fMaxHeave, 0.35f);
    EXPECT_LE(fMaxHeave, 0.4f + 1e-4f);
}

TEST_F(CShipTest, ASunkShipSlowsPitchesUntilFifteenDegreesAndThenLiesStillItsWakeFading)
{
    auto pShip = MakeShip();
    CShipControlManager* pManager = pShip->GetShipControlManager();
    pShip->GetShipControlManager()->GetIdleControl()->SetSpeed(6.0f);
    // This update hands the speed to the manager as its last speed. The dive starts from that
    // value, so without the update the ship would sink from standstill.
    pShip->Update(0.1f);
    ASSERT_EQ(pManager->GetLastSpeed(), 6.0f);
    const float fWaterHeight = pShip->GetPosition().z;
    pShip->SetHitPoints(0.0f);
    ASSERT_EQ(pShip->GetShipState().m_iCurrentState, SSeaVehicleState::SINKING);
    // A sinking ship no longer collides with anything: the masks of both bodies are cleared as
    // soon as its health is gone.
    EXPECT_EQ(pShip->GetHullBody()->GetMask(), 0);
    EXPECT_EQ(pShip->GetSecondBody()->GetMask(), 0);
    CDiveControl* pDive = pManager->GetSinkingControl();
    EXPECT_EQ(pDive->GetMode(), CDiveControl::MODE_SINKING);
    EXPECT_EQ(pDive->GetSpeed(), 6.0f) << "the last speed handed over";
    EXPECT_EQ(pDive->GetSinkFactor(), 96.0f) << "the deck's length";
    EXPECT_EQ(pDive->GetWaterHeight(), fWaterHeight);
    // Sets the turning rate of the nose to 0.01 radians a second, so that the angle after a known
    // time can be worked out in the checks below.
    pDive->SetRates(0.01f, 0.001f);

    pShip->Update(0.1f);
    EXPECT_LT(pDive->GetSpeed(), 6.0f);
    Run(*pShip, 100, 0.1f); // 10 s: 30 % of the slow-down
    // 101 steps of 0.1 s make 10.1 s. At 3 % a second the speed is down to 6 * 0.697 = 4.18. The
    // pitch is then 0.101, so the hull is at -0.1 - 96 * 0.0102, about -1.08.
    EXPECT_NEAR(pDive->GetSpeed(), 6.0f * (1.0f - 0.03f * 10.1f), 0.01f);
    EXPECT_NEAR(pShip->GetPosition().z, -0.1f - 96.0f * std::pow(std::sin(0.101f), 2.0f), 0.1f)
        << "settled to the water band and lowered by the nose's drop squared times the deck length";

    int iFrames = 0;
    // At 0.01 a second the 15 degrees, 0.2618 radians, take 26 s, or about 160 more steps. The
    // limit on the frames only makes the test fail and not hang if the dive never finishes.
    while (pDive->GetMode() != CDiveControl::MODE_FINISHED && iFrames < 1000)
    {
        pShip->Update(0.1f);
        ++iFrames;
    }
    ASSERT_EQ(pDive->GetMode(), CDiveControl::MODE_FINISHED);
    EXPECT_NEAR(std::fabs(pDive->GetPitchSoFar()), 0.261799f, 0.002f);
    EXPECT_NEAR(std::fabs(ShipTestPitchDegrees(*pShip)), 15.0f, 0.2f);
    const OrvexVector3f vWhere = pShip->GetGlobalPosition();
    const OrvexVector3f vHeading = pShip->GetDirection();
    Run(*pShip, 50, 0.1f);
    // Compared with exactly zero: a finished dive must leave the position and direction untouched,
    // not just move them very little.
    EXPECT_EQ((pShip->GetGlobalPosition() - vWhere).Length(), 0.0f) << "the wreck lies still";
    EXPECT_EQ((pShip->GetDirection() - vHeading).Length(), 0.0f);
    // 6.4 m under: about half the 12 m hull is under the water, the wake at that share.
    const float fZ = pShip->GetShipModel()->GetGlobalPosition().z;
    ASSERT_LT(fZ, 0.0f);
    EXPECT_LT(Intensity(pShip->GetShipModel()->GetWave()), 0.5f * (12.0f + fZ) / 12.0f + 0.05f);

    CPath3D path;
    pManager->FollowPath(&path, 10.0f, 0.0f);
    // The ship itself serves as a target that is not null, so the refusal comes from the sinking
    // and not from a missing target.
    EXPECT_FALSE(pManager->Ram(pShip.get(), 10.0f));
    pShip->SetShipState(SSeaVehicleState::AT_REST);
    EXPECT_EQ(pShip->GetShipState().m_iCurrentState, SSeaVehicleState::SINKING) << "nothing leaves sinking";
}

TEST_F(CShipTest, ARammingShipRunsStraightAtItsTargetAndStopsWhenTheTargetLeavesTheMission)
{
    CShipTestMission mission;
    // The mission must be installed before the ship rams, because the ram finds its target again
    // by name through the mission's objects.
    auto pShip = MakeShip();
    auto pTarget = std::make_unique<CBaseGroundVehicle>(0);
    // 300 and 400 away make a distance of 500 and a direction of (0.6, 0.8), the values the
    // heading is checked against below.
    pTarget->SetPosition(OrvexVector3f(300.0f, 400.0f, 0.0f));
    pTarget->SetVehicleScale(OrvexVector3f(1.0f, 1.0f, 1.0f));
    pTarget->SetDescription(Desc());
    mission.m_Objects.m_pNamed = pTarget.get();
    mission.m_Objects.m_sName = "Target";
    // The description's name has to match m_sName, or the lookup would fail and the ram would end
    // as if the target had gone.
    pTarget->GetDesc().m_pName.reset(new OrvexString("Target"));

    CShipControlManager* pManager = pShip->GetShipControlManager();
    {
        // The capture has a scope of its own, so this report can't be mistaken for the one
        // expected at the end of the test. The refused order must also leave the ship at rest.
        CReportCapture reports;
        EXPECT_FALSE(pManager->Ram(nullptr, 20.0f));
        EXPECT_TRUE(reports.Contains("without a target"));
        EXPECT_EQ(pShip->GetShipState().m_iCurrentState, SSeaVehicleState::AT_REST);
    }
    ASSERT_TRUE(pManager->Ram(pTarget.get(), 20.0f));
    EXPECT_EQ(pShip->GetShipState().m_iCurrentState, SSeaVehicleState::RAMMING);
    Run(*pShip, 60);
    const OrvexVector3f vMoved = pShip->GetGlobalPosition();
    // Sixty frames are one second, so the ship has covered 20 of the 500. Only x and y are
    // measured, because the hull also settles to its draft.
    EXPECT_NEAR(std::sqrt(vMoved.x * vMoved.x + vMoved.y * vMoved.y), 20.0f, 0.1f);
    EXPECT_NEAR(vMoved.y / vMoved.x, 400.0f / 300.0f, 1e-3f) << "straight at the target";
    EXPECT_NEAR(pShip->GetDirection().x, 0.6f, 1e-3f) << "the hull along the line";
    EXPECT_NEAR(pShip->GetDirection().y, 0.8f, 1e-3f);
    EXPECT_NEAR(pShip->GetSpeed(), 20.0f, 1e-5f);

    // The target leaves the mission: the ram ends and the ship rests.
    mission.m_Objects.m_pNamed = nullptr;
    CReportCapture reports;
    // The target object still exists; only its name is no longer found. The ram must notice this
    // by the lookup and not by the pointer it was given.
    Run(*pShip, 2);
    EXPECT_TRUE(reports.Contains("left the mission"));
    EXPECT_EQ(pShip->GetShipState().m_iCurrentState, SSeaVehicleState::AT_REST);
    const OrvexVector3f vStopped = pShip->GetGlobalPosition();
    Run(*pShip, 10);
    EXPECT_NEAR(pShip->GetGlobalPosition().x, vStopped.x, 1e-4f);
}

TEST_F(CShipTest, AnAirportOnAShipKeepsItsWorldOrientationAndMovesAndTurnsWithTheShip)
{
    CShipTestMission mission;
    auto pShip = MakeShip(OrvexVector3f(1000.0f, 0.0f, 0.0f));
    pShip->GetDesc().m_pName.reset(new OrvexString("Carrier"));
    pShip->SetOrientation(OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f)); // heading +y
    auto pOther = MakeShip(OrvexVector3f(0.0f, 5000.0f, 0.0f));
    pOther->GetDesc().m_pName.reset(new OrvexString("Escort"));
    // The other ship is added first, so taking simply the first ship of the collection would
    // attach the airport to the wrong one.
    mission.m_Objects.m_Ships.Add(pOther.get(), "Escort");
    mission.m_Objects.m_Ships.Add(pShip.get(), "Carrier");

    CAirport airport(1);
    airport.SetShipName("Carrier");
    airport.SetField(200.0f, 40.0f, 10.0f);
    // Read in the ship's frame once attached. With the heading +y and up +z the side axis is -x,
    // so 10 along it puts the airport at 1000 - 10 = 990 in the world.
    airport.SetPosition(OrvexVector3f(0.0f, 10.0f, 8.0f)); // on the deck, relative to the ship
    airport.SetGlobalOrientation(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
    auto* pRunway = new CAirport::CRunway(180.0f, 30.0f, "defaultName", 1);
    airport.AddRunway(pRunway);

    CAirport ground(1);
    ground.SetShipName("root");
    ground.AttachToShip(&mission.m_Objects);
    EXPECT_EQ(ground.GetParent(), nullptr) << "an airport on the ground stays where it is";

    airport.AttachToShip(&mission.m_Objects);
    // Attaching treats the two parts differently: the position given before becomes relative to
    // the ship, while the orientation given in the world is kept, so the field still points along
    // +x on a ship heading +y.
    ASSERT_EQ(airport.GetParent(), pShip.get());
    EXPECT_EQ(pShip->GetAirport(), &airport);
    EXPECT_EQ(pOther->GetAirport(), nullptr);
    EXPECT_NEAR(airport.GetGlobalDirection().x, 1.0f, 1e-5f) << "its world orientation kept";
    EXPECT_NEAR(airport.GetGlobalPosition().x, 990.0f, 1e-3f) << "10 along the ship's side axis (-x)";
    EXPECT_EQ(airport.GetFieldBox()->GetGroup(), IAirport::FIELD_GROUP);

    // The ship moves 100 along +y and turns a quarter to the left: the airport and its runway
    // box go with it.
    pShip->SetPosition(OrvexVector3f(1000.0f, 100.0f, 0.0f));
    pShip->SetOrientation(OrvexVector3f(-1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
    // With the heading -x the side axis is -y, so the airport is at (1000, 100 - 10). Its own
    // direction makes the same quarter turn, from +x to +y.
    EXPECT_NEAR(airport.GetGlobalPosition().x, 1000.0f, 1e-3f);
    EXPECT_NEAR(airport.GetGlobalPosition().y, 90.0f, 1e-3f);
    EXPECT_NEAR(airport.GetGlobalDirection().y, 1.0f, 1e-5f) << "turned with the ship";
    EXPECT_NEAR(pRunway->GetBox().m_vCentre.y, 90.0f, 1e-3f);

    // The field's group is 0 while the ship can't be used, and it comes back when the ship is
    // shown. The field must be open again before the health is taken, or the last check would
    // prove nothing.
    pShip->SetEnabled(false);
    EXPECT_EQ(airport.GetFieldBox()->GetGroup(), 0) << "a disabled ship closes its airfield";
    pShip->SetEnabled(true);
    EXPECT_EQ(airport.GetFieldBox()->GetGroup(), IAirport::FIELD_GROUP);
    pShip->SetHitPoints(0.0f);
    EXPECT_EQ(airport.GetFieldBox()->GetGroup(), 0) << "a sinking ship closes its airfield";
    // The airport is declared after the ship and is destroyed first, so it is taken off the ship
    // here, which also clears its parent.
    pShip->SetAirport(nullptr);
    EXPECT_EQ(airport.GetParent(), nullptr);
}

TEST_F(CShipTest, TypeFiveKeepsItsHeightAndTypeTwentyThreeVanishesAFifthOfASecondAfterItsDeath)
{
    CGameData& data = CGlobalData::GetInstance()->m_gameData;
    // Two records besides the fixture's are changed, so the test restores them itself, after the
    // inner block has destroyed the ships that were built from them.
    const SBaseShipConfig savedFixed = *data.GetShipConfig(CBaseShip::FIXED_HEIGHT_TYPE);
    const SBaseShipConfig savedHullLess = *data.GetShipConfig(CBaseShip::HULL_LESS_TYPE);
    SGameSession& session = CGlobalData::GetInstance()->m_session;
    const float fSavedFrameTime = session.m_frameTime;
    ShipRecord()->m_fSwayMaxDepth = 0.4f;
    *data.GetShipConfig(CBaseShip::FIXED_HEIGHT_TYPE) = *ShipRecord();
    *data.GetShipConfig(CBaseShip::HULL_LESS_TYPE) = *ShipRecord();
    {
        auto pFixed = MakeShip(OrvexVector3f(0.0f, 0.0f, 7.0f), CBaseShip::FIXED_HEIGHT_TYPE);
        auto pOrdinary = MakeShip(OrvexVector3f(50.0f, 0.0f, 7.0f));
        Run(*pFixed, 30);
        Run(*pOrdinary, 30);
        EXPECT_EQ(pFixed->GetPosition().z, 7.0f);
        // Both ships start at a height of 7. The ordinary one goes to its draft of -2.5 and heaves
        // by 0.4 at most, so it never rises above -2.1 and the limit of -2 holds in any phase of
        // the wave.
        EXPECT_LT(pOrdinary->GetPosition().z, -2.0f) << "at its draft, riding the waves";

        // The delay before vanishing runs on the session's frame time and not on the step given to
        // Update. At 0.06 a frame three frames make 0.18 s, still short of the 0.2, and the fourth
        // makes 0.24.
        session.m_frameTime = 0.06f;
        auto pBoat = MakeShip(OrvexVector3f(), CBaseShip::HULL_LESS_TYPE);
        // Five frames add up to 0.3 s, more than the delay, so a count that ran during the ship's
        // life would already show here.
        Run(*pBoat, 5);
        EXPECT_FALSE(pBoat->HasVanished()) << "alive it stays";
        pBoat->SetHitPoints(0.0f);
        Run(*pBoat, 3);
        EXPECT_FALSE(pBoat->HasVanished());
        EXPECT_TRUE(pBoat->GetShapeModel()->IsActive());
        Run(*pBoat, 1);
        EXPECT_TRUE(pBoat->HasVanished());
        EXPECT_FALSE(pBoat->GetShapeModel()->IsActive());
    }
    session.m_frameTime = fSavedFrameTime;
    *data.GetShipConfig(CBaseShip::FIXED_HEIGHT_TYPE) = savedFixed;
    *data.GetShipConfig(CBaseShip::HULL_LESS_TYPE) = savedHullLess;
}

TEST_F(CShipTest, AShipsTurretsFollowItAndJoinItsOutermostGroup)
{
    TurretTest::CTurretRecords records;
    records.Set(USA_LST_Turret01, -180.0f, 180.0f);
    ShipRecord()->m_aTurretSlots[0] = TurretTest::TurretEntry(USA_LST_Turret01, OrvexVector3f(10.0f, 0.0f, 5.0f));
    ShipRecord()->m_aTurretSlots[1] = TurretTest::TurretEntry(USA_LST_Turret01, OrvexVector3f(-10.0f, 0.0f, 5.0f));
    ShipRecord()->m_iTurretSlotsCount = 2;
    auto pShip = MakeShip(OrvexVector3f(100.0f, 0.0f, 0.0f));
    CBaseVehicleTurretsSetup* pSet = pShip->GetTurrets();
    ASSERT_EQ(pSet->GetTurretCount(), 2);
    EXPECT_FALSE(pSet->IsAttached());
    CBaseTurret* pFront = pSet->GetTurrets()[0];
    EXPECT_EQ(pFront->GetParent(), nullptr) << "placed by the set, not a child";

    // The ship turns a quarter to the left and moves: the turret is placed with it each frame.
    pShip->SetGlobalPosition(OrvexVector3f(200.0f, 50.0f, 0.0f));
    pShip->SetGlobalOrientation(OrvexMatrix3x3::FromColumns(OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(-1.0f, 0.0f, 0.0f),
                                                            OrvexVector3f(0.0f, 0.0f, 1.0f)));
    pShip->Update(VEHICLE_TEST_FRAME);
    const OrvexVector3f vFront = pFront->GetGlobalPosition();
    EXPECT_NEAR(vFront.x, 200.0f, 1e-3f);
    EXPECT_NEAR(vFront.y, 60.0f, 1e-3f);
    EXPECT_NEAR(vFront.z, pShip->GetGlobalPosition().z + 5.0f, 1e-3f) << "the ship floats at its draft";

    // Grouped, the turrets go to the outermost group, the last first.
    CInteractiveObjectsGroup root(nullptr);
    CInteractiveObjectsGroup convoy(&root);
    // The ship itself joins the group it is given, but its turrets climb to the top of the chain,
    // from convoy to root. They are added from the last to the first, so the front turret ends up
    // as member 1.
    pShip->SetGroup(&convoy);
    EXPECT_EQ(pShip->GetDesc().m_pGroup, &convoy);
    EXPECT_EQ(pFront->GetDesc().m_pGroup, &root);
    ASSERT_EQ(root.GetMemberCount(), 2);
    EXPECT_EQ(root.GetMember(0), pSet->GetTurrets()[1]);
    EXPECT_EQ(root.GetMember(1), pFront);
}

TEST_F(CShipTest, ADisarmedShipStillCarriesItsTurretsButTheyStopUpdating)
{
    TurretTest::CTurretRecords records;
    records.Set(USA_LST_Turret01, -180.0f, 180.0f);
    ShipRecord()->m_aTurretSlots[0] = TurretTest::TurretEntry(USA_LST_Turret01, OrvexVector3f(10.0f, 0.0f, 5.0f));
    ShipRecord()->m_iTurretSlotsCount = 1;
    auto pShip = MakeShip(OrvexVector3f(100.0f, 0.0f, 0.0f));
    CBaseVehicleTurretsSetup* pSet = pShip->GetTurrets();
    ASSERT_EQ(pSet->GetTurretCount(), 1);
    auto* pTurret = static_cast<CVehicleTurret*>(pSet->GetTurrets()[0]);
    pShip->Update(VEHICLE_TEST_FRAME);

    pShip->SetArmed(false);
    EXPECT_FALSE(pSet->IsEnabled());
    // The count goes up when the turret itself updates. Remembered here, it shows that the
    // following move is done by the set alone, although the set is disabled.
    const int iPlaced = pTurret->GetPlacementCount();
    // The ship sails on and turns a quarter to the left: its gun goes with it, still and silent.
    const OrvexMatrix3x3 mLeft = OrvexMatrix3x3::FromColumns(OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(-1.0f, 0.0f, 0.0f),
                                                             OrvexVector3f(0.0f, 0.0f, 1.0f));
    pShip->SetGlobalPosition(OrvexVector3f(300.0f, 40.0f, 0.0f));
    pShip->SetGlobalOrientation(mLeft);
    pShip->Update(VEHICLE_TEST_FRAME);
    const OrvexVector3f vTurret = pTurret->GetGlobalPosition();
    EXPECT_NEAR(vTurret.x, 300.0f, 1e-3f);
    EXPECT_NEAR(vTurret.y, 50.0f, 1e-3f);
    EXPECT_NEAR(vTurret.z, pShip->GetGlobalPosition().z + 5.0f, 1e-3f);
    EXPECT_NEAR(pTurret->GetGlobalDirection().y, pShip->GetGlobalDirection().y, 1e-3f) << "turned with the hull while hidden";
    EXPECT_EQ(pTurret->GetPlacementCount(), iPlaced) << "a disarmed ship's turrets do not update";

    // Shown (a near camera), the set no longer turns the turret: it aims for itself.
    pSet->SetTurretsHidden(false);
    // Turns the turret to +x while the hull heads +y. After the next update its position must have
    // followed the ship, but the direction must still be +x, which shows that the set has left it
    // alone.
    pTurret->SetGlobalOrientation(OrvexMatrix3x3());
    pShip->SetGlobalPosition(OrvexVector3f(320.0f, 40.0f, 0.0f));
    pShip->Update(VEHICLE_TEST_FRAME);
    EXPECT_NEAR(pTurret->GetGlobalPosition().x, 320.0f, 1e-3f);
    EXPECT_NEAR(pTurret->GetGlobalDirection().y, 0.0f, 1e-3f);
}

TEST_F(CShipTest, AnAttackersLeadOfAShipFollowsItsCourseAtItsSpeed)
{
    // A bullet of 500 from about 1000 away leads a ship of 10 by about 20 along its course, and
    // a turret on it by as much along the turret's own heading; at rest, neither leads.
    TurretTest::CTurretRecords records;
    records.Set(USA_LST_Turret01, -180.0f, 180.0f);
    ShipRecord()->m_aTurretSlots[0] = TurretTest::TurretEntry(USA_LST_Turret01, OrvexVector3f(10.0f, 0.0f, 5.0f));
    ShipRecord()->m_iTurretSlotsCount = 1;
    auto pShip = MakeShip(OrvexVector3f(1000.0f, 0.0f, 0.0f));
    pShip->SetOrientation(OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
    ASSERT_EQ(pShip->GetTurrets()->GetTurretCount(), 1);
    CBaseTurret* pTurret = pShip->GetTurrets()->GetTurrets()[0];
    ASSERT_EQ(pTurret->GetDesc().m_eObjectType, EOT_TURRET);
    // The shooter is at the ship's height, so the distance is 1000 and the numbers stay simple. It
    // is taken before the first update, which lowers the ship by 2.5; the checks below measure the
    // distance anew.
    const OrvexVector3f vShooter(0.0f, 0.0f, pShip->GetGlobalPosition().z);
    EXPECT_NEAR(ComputeTargetLead(vShooter, *pShip, 500.0f).Length(), 0.0f, 1e-4f) << "at rest";
    EXPECT_NEAR(ComputeTargetLead(vShooter, *pTurret, 500.0f).Length(), 0.0f, 1e-4f) << "at rest";
    // The idle control gives the ship a speed without moving it, so the lead changes through the
    // speed alone while the distance stays about 1000.
    GiveSpeed(*pShip, 10.0f);
    for (CInteractiveObject* pTarget : {static_cast<CInteractiveObject*>(pShip.get()), static_cast<CInteractiveObject*>(pTurret)})
    {
        const OrvexVector3f vLead = ComputeTargetLead(vShooter, *pTarget, 500.0f);
        const OrvexVector3f vCourse = pTarget->GetGlobalDirection();
        const float fDistance = (pTarget->GetGlobalPosition() - vShooter).Length();
        // The lead is the target's path during the bullet's flight over the present distance: 1000
        // / 500 = 2 s, times 10 gives 20. The turret has no speed of its own set here, so its lead
        // has to come from the ship that carries it.
        EXPECT_NEAR(vLead.x, vCourse.x * 10.0f * fDistance / 500.0f, 1e-2f);
        EXPECT_NEAR(vLead.y, vCourse.y * 10.0f * fDistance / 500.0f, 1e-2f);
        EXPECT_GT(vLead.Length(), 19.0f);
    }
}

namespace
{
// The factory's part: the rack's fired item is launched as the torpedo.
struct STorpedoLaunch
{
    // Runs inside Fire, while the rack announces the item it has fired; m_pTorpedo must already be
    // set by then.
    void OnFired(IWeapon* pWeapon) { m_pTorpedo->Launch(pWeapon); }
    CTorpedoBullet* m_pTorpedo = nullptr;
};
} // namespace

// A torpedo dropped toward a ship falls to the water, runs on it and explodes on the ship's hull
// when the physics reports its box meeting the hull, frame by frame as the game runs them: the
// ship is its hit object and its blast's target.
TEST_F(CShipTest, ATorpedoDroppedAtAShipRunsToItAndExplodesOnItsHull)
{
    WeaponsTest::CHeavyTuning tuning;
    WeaponsTest::CSoundRecord sounds;
    CParticleTestTypes torpedoEffects{"EPT_TORPEDOIMPACT", "EPT_TORPEDOKILWATER", "EPT_BOMBEXPLOSION_WATER",
                                      "EPT_ROCKETEXPLOSION", "EPT_ROCKETEXPLOSION_WATER"};
    const float afSurface[3] = {0.0f, 0.0f, 0.0f};
    // The surface is at height 0 and must exist before the drop. The physics body made after it
    // gives the same water a collision object of its own.
    VisMirrorManager_cl::CreatePlanarWater(afSurface, 2000.0f, 2000.0f);
    auto pWater = std::make_unique<CPhysXWaterCollisionalObject>();
    pWater->SetGroup(0x4);
    CCollisionTracers::Create(); // the rack's aim finds the water
    auto pShip = MakeShip(OrvexVector3f(0.0f, 0.0f, 0.0f));
    WeaponsTest::CTestCarrier carrier;
    carrier.Place(OrvexVector3f(-250.0f, 0.0f, 40.0f));
    carrier.m_fPresentSpeed = 60.0f;
    CTorpedoWeapon rack(&carrier);
    rack.AddMountPoint(OrvexVector3f(), 0);
    rack.Update(0.1f);
    CTorpedoBullet torpedo;
    STorpedoLaunch launch{&torpedo};
    // Bound before Fire, because the event comes during that call; without a listener the torpedo
    // would never be launched. It is released straight afterwards, as the rack has to fire only
    // once.
    rack.GetFiredEvent().Bind(&launch, &STorpedoLaunch::OnFired);
    rack.Fire();
    rack.GetFiredEvent().Unbind();
    bool bRan = false;
    // Stops at state 4 or after 30 s, whichever is first, so a torpedo that misses fails the
    // checks below and does not loop forever.
    for (int i = 0; i < 60 * 30 && torpedo.GetState() != 4; ++i)
    {
        // The order within a frame matters: the torpedo moves, the scene callbacks run, and then
        // the physics steps and can report the contact. State 3 is noted as it passes, because the
        // torpedo has left it by the end.
        torpedo.Update(VEHICLE_TEST_FRAME);
        bRan = bRan || torpedo.GetState() == 3;
        Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
        PhysicsFrame();
    }
    EXPECT_TRUE(bRan) << "it ran on the water";
    ASSERT_EQ(torpedo.GetState(), 4) << "exploded";
    EXPECT_EQ(torpedo.GetHitObject(), pShip.get());
    // The ship is not updated in this test and stays at the origin, so the torpedo's distance from
    // the origin is its distance from the middle of the ship. The hull reaches 50 to each end.
    EXPECT_LT(torpedo.GetGlobalPosition().Length(), 60.0f) << "at the hull";
    ASSERT_EQ(m_Mission.m_Explosions.GetRunningCount(), 1);
    EXPECT_EQ(m_Mission.m_Explosions.GetRunning(0)->GetTarget(), pShip.get()) << "the blast knows what it struck";
    // The torpedo is put out of use while the ship it struck still exists; after that the ship,
    // the water's body and the water surface go, each being global to the scenes that later tests
    // use.
    torpedo.Deactivate();
    pShip.reset();
    pWater.reset();
    VisMirrorManager_cl::RemoveAllMirrors();
}

// Flak zones, their shells and the scripted fake flak: how many guns a box holds, when a gun
// fires, where its shells burst, what a burst shows, sounds and damages.
#include "Game/Objects/Weapons/BulletFabric.h"
#include "Game/Objects/Weapons/FragZone/FragBullet.h"
#include "Game/Objects/Weapons/FragZone/FragObject.h"
#include "Game/Objects/Weapons/FragZone/FragWeapon.h"
#include "Game/Objects/Weapons/FragZone/PlayerFakeFragWeapon.h"
#include "Game/Objects/Explosions/Entity3DExplosion.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Tests/Game/Objects/Weapons/HeavyWeaponsTestSupport.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/ParticleTestTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <string>

using namespace WeaponsTest;

namespace
{
// The tuning's density of bursts for the test; the defaults afterwards.
class CFlakDensity
{
public:
    // Writes straight into the global physics data, so the density holds for every zone while this
    // object lives.
    explicit CFlakDensity(float fDensity) { CGlobalData::GetInstance()->m_physicsData.m_fMaxExploCountAtTheSameTime = fDensity; }
    // Calls SetDefaults and does not put back the value found at construction: an object nested
    // inside another leaves the defaults behind, not the outer one's density.
    ~CFlakDensity() { CGlobalData::GetInstance()->m_physicsData.SetDefaults(); }
};

// The shells a zone describes, as the bullet factory would be handed them.
class CShellRecord
{
public:
    // Copies the position out while the event runs, because GetBulletParams takes no shot number
    // and can't be asked for an earlier shell later.
    void OnFired(IWeapon* pWeapon) { m_vStarts.push_back(pWeapon->GetBulletParams()->m_vStartPosition); }
    std::vector<OrvexVector3f> m_vStarts;
};

// Objects by name for a zone to attach to.
class CNamedObjects : public IObjectAccess
{
public:
    // Linking is ignored here: this access only answers look-ups by name. The tests that count
    // links read the mission's own recorder.
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    CInteractiveObject* GetInteractiveObject(const char* szName) override
    {
        // A null name is looked up as an empty one, since a std::string must not be built from
        // null. Using find keeps a failed look-up from adding an entry to the map.
        const auto it = m_Objects.find(szName ? szName : "");
        return it != m_Objects.end() ? it->second : nullptr;
    }
    // Not owned: the objects belong to the test and must outlive the look-ups.
    std::map<std::string, CInteractiveObject*> m_Objects;
};

// The nearest camera's distance as the test sets it.
float g_fFlakTestCameraDistance = 0.0f;
// Ignores the position it is given, so every burst is equally far from the camera. It is a free
// function without an object behind it, which is why the distance is a global.
float FlakTestCameraDistance(const OrvexVector3f&) { return g_fFlakTestCameraDistance; }

// Holds one zone inside a test mission, with the camera's distance under the test's control. The
// members are built before the constructor's body runs and in the order they are declared, so the
// mission and the density are in place before the zone and outlive it.
class CFlakTest : public ::testing::Test
{
protected:
    CFlakTest()
    {
        CFragBullet::SetCameraDistanceSource(&FlakTestCameraDistance);
        g_fFlakTestCameraDistance = 0.0f;
        // Equal delays leave no spread in the wait, so the tests can name the exact update of a
        // shot.
        m_Zone.SetFiringDelays(2.0f, 2.0f);
        m_Zone.SetExplosionDamage(40.0f);
        m_Zone.SetExplosionRange(10.0f);
        m_Zone.SetAirBurstEffect("EPT_AAFRAG_EXPL");
        m_Zone.SetGroundBurstEffect("EPT_GROUND_FLAK");
        m_Zone.SetGroundBurstEffect2("EPT_WATER_FLAK");
        // Off the origin and different on each axis, so that a burst placed round the wrong centre
        // or with its axes mixed up fails the checks.
        m_Zone.SetGlobalPosition(OrvexVector3f(100.0f, 200.0f, 500.0f));
    }
    // The source is set through a static method and would outlast the fixture, so it is cleared
    // for the tests that follow.
    ~CFlakTest() override { CFragBullet::SetCameraDistanceSource(nullptr); }

    // A zone with the given size and one shell described per call, recorded.
    std::vector<OrvexVector3f> Shells(const OrvexVector3f& vSize, int iGroundBursts, int iCount)
    {
        // The size and the burst mode go in before the first shot, because each shell's place is
        // settled when the weapon fires. The shots go straight to the weapon, past the guns'
        // timers.
        m_Zone.SetSize(vSize);
        m_Zone.SetGroundBursts(iGroundBursts);
        CShellRecord record;
        m_Zone.GetWeapon()->GetFiredEvent().Bind(&record, &CShellRecord::OnFired);
        for (int i = 0; i < iCount; ++i)
            m_Zone.GetWeapon()->Fire();
        // The record is a local: the event must let go of it before the return, or the zone's next
        // shot would call into a dead object.
        m_Zone.GetWeapon()->GetFiredEvent().Unbind();
        return record.m_vStarts;
    }

    // The weapons' effects, as the game data names them.
    CParticleTestTypes m_ParticleTypes{"EPT_AAFRAG_EXPL", "EPT_AIRGUN_MG", "EPT_BOFORS_MINIGAME", "EPT_BOMBEXPLOSION", "EPT_BOMBEXPLOSION_WATER", "EPT_BULLET_HIT_LAND", "EPT_BULLET_HIT_WATER", "EPT_FLAK38_MG", "EPT_M45_MG", "EPT_PLANE_EXP", "EPT_ROCKETEXPLOSION", "EPT_ROCKETEXPLOSION_WATER", "EPT_ROCKETSMOKE", "EPT_SHIP_TRAIL", "EPT_TORPEDOIMPACT", "EPT_TORPEDOKILWATER", "EPT_VEHICLE_DUST", "EPT_GROUND_FLAK", "EPT_OTHER_FLAK", "EPT_WATER_FLAK"};
    GameObjectsTest::CTestMission m_Mission;
    // Declared ahead of the zone, so that the zone is built and sized under this density.
    CFlakDensity m_Density{8.0f};
    CFragObject m_Zone;
    CSoundRecord m_Sounds;
};
} // namespace

TEST(FlakZone, TheBoxsVolumeCapsTheGuns)
{
    CFlakDensity density(5.0f);
    struct SCase
    {
        OrvexVector3f m_vSize;
        int m_iGuns;
    };
    // The volume is counted in units of 1,000,000 and multiplied by the density of 5: 100 x 100 x
    // 100 is 1 unit and gives 5 guns, while 10 x 10 x 10 is 0.001 and gives 0.005, raised to 1.
    const SCase aCases[] = {
        {{2000.0f, 2000.0f, 500.0f}, 10}, // volume 2000, room for 10000: the scene's 10 stay
        {{100.0f, 100.0f, 100.0f}, 5},    // volume 1: 5
        {{10.0f, 10.0f, 10.0f}, 1},       // less than one: still one gun
    };
    for (const SCase& c : aCases)
    {
        CFragObject zone;
        // The count is set before the size, so SetSize has to cut down a count the zone already
        // holds.
        zone.SetGunCount(10);
        zone.SetSize(c.m_vSize);
        EXPECT_EQ(zone.GetGunCount(), c.m_iGuns) << c.m_vSize.x;
    }
}

TEST_F(CFlakTest, AGunFiresOnTheUpdateAfterTheOneThatFindsItsWaitPassed)
{
    m_Zone.SetGunCount(1);
    CShellRecord record;
    m_Zone.GetWeapon()->GetFiredEvent().Bind(&record, &CShellRecord::OnFired);
    std::vector<int> vShotUpdates;
    for (int i = 1; i <= 40; ++i)
    {
        // An update is noted once however many shells it brings; the total of 2 shells at the end
        // rules out a double shot.
        const size_t uBefore = record.m_vStarts.size();
        // 0.125 is a power of two, so the timer's sums are exact and rounding can't move a shot by
        // an update.
        m_Zone.Update(0.125f);
        if (record.m_vStarts.size() > uBefore)
            vShotUpdates.push_back(i);
    }
    // A 2 s wait in steps of 0.125 s: 2.375 s (19 updates) from one shot to the next.
    EXPECT_EQ(vShotUpdates, (std::vector<int>{19, 38}));
    // The timer starts again with the shot on update 38, and updates 39 and 40 add 0.125 each.
    EXPECT_FLOAT_EQ(m_Zone.GetGunTimer(0)->m_fElapsed, 0.25f);
    EXPECT_EQ(m_Zone.GetWeapon()->GetShellsFired(), 2);
}

TEST_F(CFlakTest, AirBurstsFallInsideTheBoxTurnedByTheZonesHeading)
{
    // The zone looks along +y: its box's x extent lies along the world's y.
    m_Zone.SetGlobalOrientation(OrvexMatrix3x3::FromColumns(OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(-1.0f, 0.0f, 0.0f),
                                                            OrvexVector3f(0.0f, 0.0f, 1.0f)));
    // Half extents of 300, 50 and 200: after the turn the 300 lies along the world's y and the 50
    // along its x. The large number of shells is there for the lower bounds below, which need some
    // bursts near the edges.
    const std::vector<OrvexVector3f> vShells = Shells(OrvexVector3f(600.0f, 100.0f, 400.0f), 0, 400);
    float fWidestX = 0.0f, fWidestY = 0.0f, fWidestZ = 0.0f;
    for (const OrvexVector3f& v : vShells)
    {
        fWidestX = std::max(fWidestX, std::fabs(v.x - 100.0f));
        fWidestY = std::max(fWidestY, std::fabs(v.y - 200.0f));
        fWidestZ = std::max(fWidestZ, std::fabs(v.z - 500.0f));
    }
    // This is the check on the turn: an unturned box would allow up to 300 along x.
    EXPECT_LE(fWidestX, 50.0f + 1e-3f);
    EXPECT_LE(fWidestY, 300.0f + 1e-3f);
    // Without a lower bound, shells bunched at the centre would pass as well.
    EXPECT_GT(fWidestY, 250.0f);
    EXPECT_LE(fWidestZ, 200.0f + 1e-3f);
    EXPECT_GT(fWidestZ, 150.0f);
    const SBulletParams& params = *m_Zone.GetWeapon()->GetBulletParams();
    EXPECT_EQ(params.m_iBulletType, 4);
    EXPECT_FLOAT_EQ(params.m_fExplosionDamage, 40.0f);
    EXPECT_FLOAT_EQ(params.m_fExplosionRange, 10.0f);
    EXPECT_FLOAT_EQ(params.m_fLifeTime, 2.0f) << "the shortest wait";
}

TEST_F(CFlakTest, ABoxWithoutHorizontalExtentBurstsOverItsCentreAndGroundBurstsWithoutGroundSitAtZero)
{
    for (const OrvexVector3f& v : Shells(OrvexVector3f(0.0f, 0.0f, 400.0f), 0, 20))
    {
        EXPECT_FLOAT_EQ(v.x, 100.0f);
        EXPECT_FLOAT_EQ(v.y, 200.0f);
        // The height is only asked to be a number: a horizontal extent of zero must not end in a
        // division that spoils it.
        EXPECT_TRUE(std::isfinite(v.z));
    }
    // No terrain under the zone (the sea): the bursts sit on the water at height 0.
    for (const OrvexVector3f& v : Shells(OrvexVector3f(600.0f, 600.0f, 400.0f), 1, 20))
    {
        // The box itself spans heights 300 to 700, so a 0 can't have come from it.
        EXPECT_FLOAT_EQ(v.z, 0.0f);
        EXPECT_LE(std::fabs(v.x - 100.0f), 300.0f + 1e-3f);
    }
}

TEST_F(CFlakTest, ValidateAttachesTheZoneToTheObjectItNamesAndReportsAMissingOne)
{
    CTestTarget ship(EOT_SHIP);
    ship.Place(OrvexVector3f(50.0f, 50.0f, 0.0f));
    CNamedObjects objects;
    objects.m_Objects["Dover"] = &ship;
    m_Zone.SetBoundObjectName("Dover");
    m_Zone.Validate(&objects);
    EXPECT_EQ(m_Zone.GetParent(), &ship);
    // The ship moves by 100 along x after the attachment; the zone began 50 beyond it and must end
    // at 150 + 50 = 200.
    ship.SetGlobalPosition(OrvexVector3f(150.0f, 50.0f, 0.0f));
    // Read without an update in between: the zone's global position follows its parent directly.
    const OrvexVector3f vMoved = m_Zone.GetGlobalPosition();
    EXPECT_NEAR(vMoved.x, 200.0f, 1e-3f) << "moves with the ship, keeping its place beside it";
    EXPECT_NEAR(vMoved.z, 500.0f, 1e-3f);

    CFragObject lost;
    lost.SetBoundObjectName("Nowhere");
    // Must exist before Validate runs, as the report is made during that call.
    CReportCapture reports;
    lost.Validate(&objects);
    EXPECT_TRUE(reports.Contains("no such Nowhere object"));
    EXPECT_EQ(lost.GetParent(), nullptr);
}

// A zone named as its own object is not attached to itself: it is reported like a missing one.
TEST_F(CFlakTest, AZoneNamingItselfIsReportedAndStaysUnattached)
{
    CNamedObjects objects;
    // The look-up succeeds and returns the zone, so a check for null alone would make the zone its
    // own parent.
    objects.m_Objects["Town_Flak"] = &m_Zone;
    m_Zone.SetBoundObjectName("Town_Flak");
    CReportCapture reports;
    m_Zone.Validate(&objects);
    EXPECT_TRUE(reports.Contains("no such Town_Flak object"));
    EXPECT_EQ(m_Zone.GetParent(), nullptr);
    EXPECT_NEAR(m_Zone.GetGlobalPosition().x, 100.0f, 1e-3f) << "where the scene put it";
}

// An enabled zone is in the mission's lists once after Validate, whether the scene's loading
// listed it already or not; a disabled one is in none.
TEST_F(CFlakTest, ValidateLeavesAnEnabledZoneListedOnce)
{
    struct SCase
    {
        const char* m_szName;
        bool m_bEnabled;
        bool m_bListedWhileLoading;
        int m_iListed;
    };
    const SCase aCases[] = {{"listed while loading", true, true, 1},
                            {"not listed yet", true, false, 1},
                            {"disabled", false, false, 0}};
    CNamedObjects objects;
    for (const SCase& c : aCases)
    {
        CFragObject zone;
        zone.GetDesc().m_bEnabled = c.m_bEnabled;
        // Forgets whatever setting up the zone recorded, so the count starts from an empty list.
        m_Mission.m_Objects.m_vEvents.clear();
        if (c.m_bListedWhileLoading)
            zone.OnEnable();
        zone.Validate(&objects);
        // A list takes every link and gives up one entry per unlink while it holds any.
        int iListed = 0;
        // Replays the events for this zone alone. Link, unlink, link ends at 1 and passes; two
        // links in a row end at 2 and fail; an unlink on an empty list stays at 0.
        for (const GameObjectsTest::CRecordingObjectAccess::SEvent& event : m_Mission.m_Objects.m_vEvents)
            if (event.m_pObject == &zone)
                iListed = event.m_bLinked ? iListed + 1 : std::max(0, iListed - 1);
        EXPECT_EQ(iListed, c.m_iListed) << c.m_szName;
    }
}

// The missions whose skies are full of flak (scenes 17, 23 and 25) hear a burst within 500 of a
// camera, the others within 1000.
TEST_F(CFlakTest, CrowdedMissionsHearABurstOnlyFromNearer)
{
    m_Zone.SetSize(OrvexVector3f(100.0f, 100.0f, 100.0f));
    // Between the two hearing distances, so the same burst is heard in one kind of mission and not
    // in the other.
    g_fFlakTestCameraDistance = 700.0f;
    const int aiCrowded[] = {17, 23, 25};
    // The range takes in the scenes on both sides of each crowded one, such as 16, 18, 22, 24 and
    // 26.
    for (int iScene = 15; iScene <= 26; ++iScene)
    {
        const bool bCrowded = std::find(std::begin(aiCrowded), std::end(aiCrowded), iScene) != std::end(aiCrowded);
        // Set before the shell is built, so the shell can't have met the previous scene's number.
        CGlobalData::GetInstance()->m_session.m_currentScene = iScene;
        m_Sounds.m_vEvents.clear();
        CFragBullet shell;
        EXPECT_FLOAT_EQ(shell.GetHearingDistance(), bCrowded ? 500.0f : 1000.0f) << "scene " << iScene;
        // Fire describes the shell in the weapon's parameters and Launch then reads them from the
        // weapon, so the order matters.
        m_Zone.GetWeapon()->Fire();
        shell.Launch(m_Zone.GetWeapon());
        shell.Update(0.1f);
        EXPECT_EQ(m_Sounds.CountOf(CFragBullet::AIR_BURST_SOUND), bCrowded ? 0 : 1) << "scene " << iScene;
        shell.Deactivate();
    }
    // The session is global; without this, later tests would run as scene 26.
    CGlobalData::GetInstance()->m_session.m_currentScene = -1;
}

TEST_F(CFlakTest, AShellBurstsOnItsFirstUpdateAndIsSilentBeyondTheHearingDistance)
{
    m_Zone.SetSize(OrvexVector3f(100.0f, 100.0f, 100.0f));
    for (float fCamera : {100.0f, 2000.0f})
    {
        g_fFlakTestCameraDistance = fCamera;
        m_Sounds.m_vEvents.clear();
        CFragBullet shell;
        m_Zone.GetWeapon()->Fire();
        // The first pass may leave its blast running, so the launch is judged by the difference
        // and not by the total.
        const int iBlasts = m_Mission.m_Explosions.GetRunningCount();
        shell.Launch(m_Zone.GetWeapon());
        EXPECT_FALSE(shell.IsFlying());
        ASSERT_EQ(m_Mission.m_Explosions.GetRunningCount(), iBlasts + 1) << "the blast is asked for at launch";
        EXPECT_EQ(shell.GetState(), CFragBullet::STATE_PENDING);
        shell.Update(0.1f);
        EXPECT_EQ(shell.GetState(), CFragBullet::STATE_BURST);
        EXPECT_TRUE(shell.IsExploded());
        EXPECT_FALSE(shell.IsActive());
        EXPECT_FLOAT_EQ(shell.GetLifeTime(), CFragBullet::BURST_LIFE_TIME);
        const CParticleCache::SEmitterRecord* pRecord = CParticleCache::GetInstance()->GetRecord(shell.GetAirBurstEmitter());
        ASSERT_NE(pRecord, nullptr);
        // The effect runs at both camera distances: only the sound depends on how far away the
        // camera is.
        EXPECT_TRUE(pRecord->m_bRunning);
        EXPECT_EQ(m_Sounds.CountOf(CFragBullet::AIR_BURST_SOUND), fCamera < 1000.0f ? 1 : 0) << fCamera;
        // IsExploded holds for a single update: the first raises it, the second drops it and the
        // third ends the shell.
        shell.Update(0.1f);
        EXPECT_FALSE(shell.IsExploded());
        shell.Update(0.1f);
        EXPECT_EQ(shell.GetState(), CFragBullet::STATE_DONE);
        shell.Deactivate();
        // The shell still gives its emitter after Deactivate, which stops the effect without
        // letting go of it.
        EXPECT_FALSE(CParticleCache::GetInstance()->GetRecord(shell.GetAirBurstEmitter())->m_bRunning);
    }
}

TEST_F(CFlakTest, AGroundBurstAtHeightZeroUsesTheWaterEffectAndSound)
{
    m_Zone.SetSize(OrvexVector3f(100.0f, 100.0f, 100.0f));
    // The mission has no terrain here, so the burst lands at height 0, which counts as water.
    m_Zone.SetGroundBursts(1);
    CFragBullet shell;
    m_Zone.GetWeapon()->Fire();
    shell.Launch(m_Zone.GetWeapon());
    EXPECT_TRUE(shell.IsGroundMode());
    ASSERT_NE(shell.GetWaterBurstEmitter(), nullptr);
    EXPECT_EQ(shell.GetWaterBurstEmitter()->GetType(), "EPT_WATER_FLAK");
    shell.Update(0.1f);
    EXPECT_TRUE(CParticleCache::GetInstance()->GetRecord(shell.GetWaterBurstEmitter())->m_bRunning);
    // The ground emitter has its record too, but the height picks which of the two is started.
    EXPECT_FALSE(CParticleCache::GetInstance()->GetRecord(shell.GetGroundBurstEmitter())->m_bRunning);
    EXPECT_EQ(m_Sounds.CountOf(CFragBullet::WATER_BURST_SOUND), 1);
}

TEST_F(CFlakTest, APooledShellKeepsEmittersOfTheSameEffectAndReplacesOthers)
{
    m_Zone.SetSize(OrvexVector3f(100.0f, 100.0f, 100.0f));
    CFragBullet shell;
    // Launched without a shot first, as only the effects' names matter here.
    shell.Launch(m_Zone.GetWeapon());
    const CParticleEmitterCached* pFirst = shell.GetAirBurstEmitter();
    shell.Deactivate();
    shell.Launch(m_Zone.GetWeapon());
    // Compares addresses: a new emitter of the same type would not do.
    EXPECT_EQ(shell.GetAirBurstEmitter(), pFirst);
    m_Zone.SetAirBurstEffect("EPT_OTHER_FLAK");
    shell.Deactivate();
    // The changed name takes effect at the next launch, where the kept emitter no longer matches.
    shell.Launch(m_Zone.GetWeapon());
    EXPECT_EQ(shell.GetAirBurstEmitter()->GetType(), "EPT_OTHER_FLAK");
}

TEST_F(CFlakTest, TheZonesShellsGoThroughTheBulletFactory)
{
    m_Zone.SetSize(OrvexVector3f(100.0f, 100.0f, 100.0f));
    m_Zone.SetGunCount(3);
    CBulletFabric fabric;
    m_Zone.GetWeapon()->GetFiredEvent().Bind(&fabric, &CBulletFabric::Fire);
    // 19 updates bring the first shot of a 2 s wait, and with equal delays all three guns fire on
    // the same one.
    for (int i = 0; i < 19; ++i)
        m_Zone.Update(0.125f);
    EXPECT_EQ(fabric.GetFiredCount(), 3);
    for (int i = 0; i < fabric.GetLiveCount(); ++i)
        EXPECT_EQ(fabric.GetLive(i)->GetBulletType(), 4);
    fabric.Update(0.1f);
    EXPECT_EQ(m_Sounds.CountOf(CFragBullet::AIR_BURST_SOUND), 3);
    // The factory is a local and dies before the fixture's zone, so the event is released first.
    m_Zone.GetWeapon()->GetFiredEvent().Unbind();
}

namespace
{
// Two players' weapons: the first finds a plane when it asks for its player's object, the second
// finds none. The plane is declared before the weapons and so outlives them.
class CFakeFlakTest : public ::testing::Test
{
protected:
    CFakeFlakTest()
    {
        m_Plane.Place(OrvexVector3f(0.0f, 0.0f, 1000.0f));
        m_Plane.AddPart(OrvexVector3f(), 5.0f, 1000.0f);
    }

    GameObjectsTest::CTestMission m_Mission;
    CSoundRecord m_Sounds;
    CTestTarget m_Plane{EOT_PLANE, 1};
    CPlayerFakeFragWeapon m_First{0, [this]() -> CInteractiveObject* { return &m_Plane; }};
    CPlayerFakeFragWeapon m_Second{1, []() -> CInteractiveObject* { return nullptr; }};
};
} // namespace

TEST_F(CFakeFlakTest, TheScriptReachesThePlayerItNamesOrEveryPlayer)
{
    m_First.FakeFragWeapon(1, 0.5f, 100.0f);
    EXPECT_FALSE(m_First.IsActive()) << "another player's";
    // A player number of -1 addresses every player, where the 1 above passed the first weapon by.
    m_First.FakeFragWeapon(-1, 0.5f, 100.0f);
    EXPECT_TRUE(m_First.IsActive());
    EXPECT_EQ(m_First.GetOwner(), &m_Plane);
    EXPECT_FALSE(m_Second.IsActive()) << "a player without an object stays off";
    EXPECT_EQ(m_Second.GetOwner(), nullptr);
    // An intensity of zero switches the weapon off, and its hold on the plane ends with it.
    m_First.FakeFragWeapon(0, 0.0f, 100.0f);
    EXPECT_FALSE(m_First.IsActive());
    EXPECT_EQ(m_First.GetOwner(), nullptr);
    // Both are game listeners of the script interface.
    int iListed = 0;
    const CVectorSimple<IGameLuaListener*>& vListeners = CVNLuaInterface::GetInstance()->GetGameListeners();
    // Searched by address, so other listeners in the shared list don't count.
    for (int i = 0; i < vListeners.GetCount(); ++i)
        iListed += vListeners[i] == &m_First || vListeners[i] == &m_Second ? 1 : 0;
    EXPECT_EQ(iListed, 2);
}

TEST_F(CFakeFlakTest, IntensityAndDamageAreHeldWithinTheirRanges)
{
    struct SCase
    {
        float m_fIntensity;
        float m_fDamage;
        float m_fInterval;
        float m_fHeldDamage;
    };
    // An intensity of 2 is held at 1 and gets the same 0.07 s; 0.5 fires more slowly. Damage of
    // 20000 is held at 10000 and -5 at 0, while 50 passes unchanged.
    const SCase aCases[] = {{2.0f, 20000.0f, 0.07f, 10000.0f}, {1.0f, 50.0f, 0.07f, 50.0f}, {0.5f, -5.0f, 0.785f, 0.0f}};
    for (const SCase& c : aCases)
    {
        m_First.FakeFragWeapon(0, c.m_fIntensity, c.m_fDamage);
        EXPECT_NEAR(m_First.GetShotInterval(), c.m_fInterval, 1e-5f) << c.m_fIntensity;
        EXPECT_FLOAT_EQ(m_First.GetExplosionDamage(), c.m_fHeldDamage);
        EXPECT_FLOAT_EQ(m_First.GetMinimumDistance(), 10.0f);
        EXPECT_FLOAT_EQ(m_First.GetMaximumDistance(), 600.0f);
    }
}

TEST_F(CFakeFlakTest, BurstsComeInFrontOfThePlaneAtJitteredIntervals)
{
    CShellRecord record;
    m_First.GetFiredEvent().Bind(&record, &CShellRecord::OnFired);
    m_First.FakeFragWeapon(0, 1.0f, 100.0f);
    for (int i = 0; i < 100; ++i)
        m_First.Update(0.01f);
    // At most one per 0.9 x 0.07 s over 1 s, the first at once.
    EXPECT_GE(record.m_vStarts.size(), 10u);
    // The shortest interval is 0.063 s and 1 / 0.063 is 15.9: 15 shots after the first make 16,
    // and 17 leaves one to spare.
    EXPECT_LE(record.m_vStarts.size(), 17u);
    for (const OrvexVector3f& v : record.m_vStarts)
    {
        // The plane stands at x = 0, so x is the distance ahead of it and must keep between the
        // minimum and maximum distances, 10 and 600.
        EXPECT_GE(v.x, 10.0f - 1e-3f);
        EXPECT_LE(v.x, 600.0f + 1e-3f);
        EXPECT_LE(std::fabs(v.y), 177.0f + 1e-2f);
        EXPECT_LE(std::fabs(v.z - 1000.0f), 100.0f + 1e-3f);
    }
    EXPECT_FLOAT_EQ(m_First.GetBulletParams()->m_fLifeTime, 4.0f);
    EXPECT_EQ(m_First.GetBulletType(), 5);
}

TEST_F(CFakeFlakTest, AFakeShellDamagesOnlyThePlaneByItsDistance)
{
    struct SCase
    {
        float m_fDistance; // along x from the plane
        float m_fLoss;
    };
    // The loss falls in a straight line to nothing at 30: at 15 it is 100 x (1 - 15 / 30) = 50. At
    // 45 the same sum gives -50, which must count as 0.
    const SCase aCases[] = {{0.0f, 100.0f}, {15.0f, 50.0f}, {30.0f, 0.0f}, {45.0f, 0.0f}};
    for (const SCase& c : aCases)
    {
        CTestTarget plane(EOT_PLANE, 1);
        plane.Place(OrvexVector3f(0.0f, 0.0f, 1000.0f));
        plane.AddPart(OrvexVector3f(), 5.0f, 1000.0f);
        CPlayerFakeFragWeapon weapon(0, [&plane]() -> CInteractiveObject* { return &plane; });
        // Comes before the parameters are written by hand, because this call takes the plane as
        // owner and sets the damage itself.
        weapon.FakeFragWeapon(0, 1.0f, 100.0f);
        plane.ChangeHitPoints(-100.0f); // a damaged plane: a burst out of reach must not heal it
        // Replaces the random place in front of the plane with a known one; the shell is then
        // launched directly, without a shot.
        weapon.GetBulletParams()->m_vStartPosition = OrvexVector3f(c.m_fDistance, 0.0f, 1000.0f);
        weapon.GetBulletParams()->m_fExplosionDamage = 100.0f;
        const int iBlasts = m_Mission.m_Explosions.GetRunningCount();
        CFakeFragBullet shell;
        shell.Launch(&weapon);
        shell.Update(0.1f);
        EXPECT_FLOAT_EQ(plane.GetTotalHitPoints(), 900.0f) << "the burst first, the damage on the next update";
        shell.Update(0.1f);
        EXPECT_NEAR(900.0f - plane.GetTotalHitPoints(), c.m_fLoss, 1e-3f) << c.m_fDistance;
        EXPECT_EQ(m_Mission.m_Explosions.GetRunningCount(), iBlasts) << "no blast for a fake shell";
    }
    // One sound from each of the four cases: the record is never cleared in the loop.
    EXPECT_EQ(m_Sounds.CountOf(CFragBullet::AIR_BURST_SOUND), 4) << "heard at any distance";
}

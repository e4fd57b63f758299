// The plane's body: its parts from the record (the three ways and the records it refuses), its
// damage rules, the contacts of every kind against a flat world the test describes, the
// landing places and the respawn of a player's plane.
#include "Game/GlobalData/DifficultySource.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Objects/Collisions/Aabb3dObject.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace GameObjectsTest;

namespace
{
// A linear search over the type table: the first entry whose name matches exactly wins, and
// indices without a name are skipped, because strcmp must not be given null. An unknown name gives
// -1. Most callers pass the result straight on as a type index, so a name used here has to exist
// in the table.
int32_t TypeNamed(const char* szName)
{
    for (int32_t i = 0; i < PLANE_COUNT; ++i)
        if (const char* szType = GetPlaneName(i))
            if (std::strcmp(szType, szName) == 0)
                return i;
    return -1;
}

OrvexVector3f DV(float x, float y, float z) { return OrvexVector3f(x, y, z); }

// A plane over a flat world at z = 0 whose ground normal, water, static meshes and respawn lanes
// the test sets.
class CDamagePlane : public CBasePlane
{
public:
    explicit CDamagePlane(int32_t iType) : CBasePlane(iType) {}

    // Besides the downward terrain trace this also decides the return value of GetTerrainHeightAt,
    // so clearing it removes the ground for both questions at once.
    bool m_bTerrain = true;                      // terrain under every point
    OrvexVector3f m_vGroundNormal = DV(0.0f, 0.0f, 1.0f);
    // When set, every trace that asks for static meshes hits, wherever its segment lies.
    bool m_bStaticMeshAhead = false;
    bool m_bWaterBelow = true;                   // a water trace down hits
    bool m_bTerrainNearer = false;               // the terrain is nearer than the water
    // The default lies far below any height the tests use, so unless a test raises it the first
    // lane tried is clear.
    float m_fClearFrom = -1.0e9f;                // respawn lanes from this height up are clear
    // Counts the calls of IsWayBlocked, which shows how many lanes a respawn search tried before
    // it settled.
    int m_iLaneTests = 0;
    // Smallest and largest corner of each model's box, keyed by model file name. The parts are
    // built inside SetDescription, so the boxes have to be filled in before that call; a plane
    // from MakePlane has already passed that point.
    std::map<std::string, std::pair<OrvexVector3f, OrvexVector3f>> m_Boxes;

    // Sets the speed directly, so a contact can be tested at a known speed without flying the
    // plane up to it.
    void SetFlightSpeed(float fSpeed) { m_fSpeed = fSpeed; }

protected:
    bool GetVisualPartBox(const char* szModel, OrvexVector3f& vMin, OrvexVector3f& vMax) override
    {
        // A std::string must not be built from a null pointer, so a null name is looked up as the
        // empty one.
        auto it = m_Boxes.find(szModel ? szModel : "");
        // An unknown model leaves both corners untouched and answers false. The test of refused
        // records relies on this: it leaves the map empty to get a model without a box.
        if (it == m_Boxes.end())
            return false;
        vMin = it->second.first;
        vMax = it->second.second;
        return true;
    }
    // The kinds are tried in a fixed order, static mesh, terrain, water, and the first one that is
    // both asked for and present answers. Only the terrain hit fills in a normal; the other two
    // leave the hit record as the caller passed it.
    bool TraceWorldSegment(const OrvexVector3f& a, const OrvexVector3f& b, bool bTerrain, bool bStatic, bool bWater,
                           STraceHit& hit) override
    {
        if (bStatic && m_bStaticMeshAhead)
            return true;
        // The terrain is hit when the segment goes down through z = 0, both ends included. From
        // 0.3 to -0.2 it hits, from 0.7 to 0.2 it stops short, and from -2 downwards it misses
        // because it starts below the ground.
        if (bTerrain && m_bTerrain && a.z >= 0.0f && b.z <= 0.0f)
        {
            hit.m_vNormal = m_vGroundNormal;
            return true;
        }
        // The water ignores the segment altogether: a trace that asks for water and met nothing
        // earlier hits or misses by the flag alone.
        return bWater && m_bWaterBelow;
    }
    bool GetHeightAboveGroundAt(const OrvexVector3f& vPoint, float& fHeight) override
    {
        // The ground lies at z = 0, so the height over it is the point's own z. The return value
        // is a separate setting and does not depend on that height.
        fHeight = vPoint.z;
        return m_bTerrainNearer;
    }
    bool IsWayBlocked(const OrvexVector3f& vFrom, const OrvexVector3f&, float) override
    {
        // Whether a lane is clear depends on the height of its start alone; its end and its width
        // are ignored. A lane that starts exactly at m_fClearFrom counts as clear, since the
        // comparison is strict.
        ++m_iLaneTests;
        return vFrom.z < m_fClearFrom;
    }

public:
    bool GetTerrainHeightAt(const OrvexVector3f& vPoint, float& fHeight) override
    {
        // The height is written even when the answer is false, so a caller that ignored the return
        // value would still see a number.
        fHeight = vPoint.z;
        return m_bTerrain;
    }
};

// The record of a type as the test shapes it; put back afterwards.
class CRecordScope
{
public:
    // Points at the live record in the global tables and not at a copy, so what the test changes
    // is what a plane built afterwards reads. The type must have a record, because the pointer is
    // used at once.
    explicit CRecordScope(int32_t iType) : m_pRecord(CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(iType))
    {
        // The whole record is copied, so whatever a test changes through Get is undone too, and
        // not just what the setters below touch.
        m_Saved = *m_pRecord;
    }
    // Scopes on the same type may be nested. They are destroyed in reverse order, so the inner one
    // puts back the outer one's shaped record and the outer one then the original.
    ~CRecordScope() { *m_pRecord = m_Saved; }
    SBasePlaneConfig& Get() { return *m_pRecord; }

    // Physical elements of the shares (percent) and shields (percent), lethal as given.
    void SetElements(const std::vector<float>& vShares, float fShield = 0.0f)
    {
        // Without this flag the elements would not count: a record that has it cleared gives a
        // plane of a single part.
        m_pRecord->m_bPhysicalModelDataPresent = true;
        m_pRecord->m_PhysicalElements.Clear();
        for (size_t i = 0; i < vShares.size(); ++i)
        {
            SPhysicalElementConfig element;
            element.m_iIndex = static_cast<int32_t>(i);
            // The share is a percentage of the plane's hit points: 20 gives a part of 20 points on
            // a plane of 100, and 30 gives 60 on a plane of 200.
            element.m_fHealthPercentage = vShares[i];
            element.m_fShieldPercentage = fShield;
            // Elements 1 and 4 are the wing tips, the parts a plane can lose and still fly; the
            // others become critical parts.
            element.m_bLethal = i != 1 && i != 4;
            m_pRecord->m_PhysicalElements.PushBack(element);
        }
    }
    // Visual parts "part<i>" of the very high level, each hanging on the part before it.
    void SetVisualParts(int iCount)
    {
        // The parts are written to the first of the high detail levels, the same one the tests
        // clear or edit through Get.
        SHighLODConfig& lod = m_pRecord->m_VisualModel.m_aHighLODs[0];
        lod.m_bPresent = true;
        lod.m_VisualParts.Clear();
        for (int i = 0; i < iCount; ++i)
        {
            SVisualPartsInfo part;
            part.m_sModelFileName = ("part" + std::to_string(i)).c_str();
            // Part 0 gets -1 and so hangs on nothing; the rest form a chain. The fixed parts have
            // other parents, which lets a test tell the two sources apart.
            part.m_iParentVisualPartIdx = i - 1;
            // The offset grows with the index, so a box that was moved by the wrong part's offset
            // shows up in the numbers: part 4's box from -1 to 1 has to end up from 3 to 5.
            part.m_vPosition = DV(static_cast<float>(i), 0.0f, 0.0f);
            lod.m_VisualParts.PushBack(part);
        }
    }

private:
    SBasePlaneConfig* m_pRecord;
    SBasePlaneConfig m_Saved;
};

// A global because the reader below is a plain function without access to the fixture. SetUp puts
// it back to 1 before each test.
int32_t g_iDifficulty = 1;
// Reads the variable at the time of the call, so a test can change the difficulty between two
// planes without setting the reader again.
int32_t TestDifficulty() { return g_iDifficulty; }

// Collects what the planes of a test announce. One object listens to all planes made by MakePlane,
// so entries of different planes stand in one list in the order they came; a test that looks at a
// single plane clears the list first or looks at its last entry.
struct SPlaneEvents
{
    std::vector<int32_t> m_vKinds;
    std::vector<SPlaneCollisionInfo> m_vCollisions;
    void OnEvent(const SPlaneEventInfo& info) { m_vKinds.push_back(info.m_iKind); }
    void OnCollision(const SPlaneCollisionInfo& info) { m_vCollisions.push_back(info); }
    void OnPhysicalState(const CInteractiveObject::SPhysicalState&) { ++m_iPhysicalStates; }
    int m_iPhysicalStates = 0;
};

// The fixture replaces global state, namely the difficulty reader, the frame time and the physics
// data, and TearDown puts it back so that other tests in the same process are not affected. It
// also owns the planes, the contact elements and the contact records, so the references and
// pointers it hands out stay good until the test is over.
class CPlaneDamageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pSavedReader = CDifficultySource::SetReader(&TestDifficulty);
        g_iDifficulty = 1;
        m_fSavedFrameTime = Session().m_frameTime;
        // A fixed frame time keeps whatever depends on the frame the same from run to run.
        Session().m_frameTime = 0.02f;
        CPhysicsData& physics = CGlobalData::GetInstance()->m_physicsData;
        // Every entry gets the same limits, so it does not matter which one the code under test
        // picks. The angle is in degrees, the landing limit is a sine: a nose direction of (1, 0,
        // -0.2) has a sine of about 0.20 and stays below 0.35, while (1, 0, -0.6) has about 0.51
        // and exceeds it.
        for (auto& landing : physics.m_aLandingConditions)
        {
            landing.m_fMaxBounceAngle = 10.0f;
            landing.m_fSinMaxLandingAngle = 0.35f;
        }
        for (auto& collision : physics.m_aCollisionDamage)
        {
            // The seconds that have to pass before the same plane can damage again by touching;
            // the test of touching planes steps 0.6 to get past it.
            collision.m_fTimeSpace = 0.5f;
            collision.m_fWithFighter = 30.0f;
            collision.m_fWithBomber = 50.0f;
        }
    }
    void TearDown() override
    {
        // The listeners are taken off before the planes go, with the same object and method pairs
        // that MakePlane added.
        for (auto& pPlane : m_vPlanes)
        {
            pPlane->GetPlaneEvent().Remove(&m_Events, &SPlaneEvents::OnEvent);
            pPlane->GetPlaneCollisionEvent().Remove(&m_Events, &SPlaneEvents::OnCollision);
            pPlane->GetPhysicalStateEvent().Remove(&m_Events, &SPlaneEvents::OnPhysicalState);
        }
        // The planes are destroyed here and not with the fixture's members, while the airport, the
        // mission and the test's difficulty reader are all still in place.
        m_vPlanes.clear();
        Session().m_frameTime = m_fSavedFrameTime;
        CDifficultySource::SetReader(m_pSavedReader);
        // The physics data is reset to its defaults instead of being saved, which also undoes what
        // single tests write to it, such as the hit point multipliers and the co-op heal amounts.
        CGlobalData::GetInstance()->m_physicsData.SetDefaults();
    }
    static SGameSession& Session() { return CGlobalData::GetInstance()->m_session; }

    // A plane of the type flown by the player index, with 100 hit points, flying at 100 up.
    CDamagePlane& MakePlane(int32_t iType, int32_t iPlayer = 0, bool bFlying = true)
    {
        // Each plane is allocated on its own, so a reference to one stays valid when a later call
        // makes the vector grow. Several tests hold three or more at a time.
        m_vPlanes.push_back(std::make_unique<CDamagePlane>(iType));
        CDamagePlane& plane = *m_vPlanes.back();
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_iTypeIndex = iType;
        desc.m_iPlayer = iPlayer;
        desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
        // The parts are built here from the type's record as it stands at this moment, so a test
        // has to shape the record before it makes the plane.
        plane.SetDescription(desc);
        plane.SetPosition(DV(0.0f, 0.0f, 100.0f));
        // The listeners are added after the description is set, so nothing fired while the plane
        // is being set up gets into the lists.
        plane.GetPlaneEvent().Add(&m_Events, &SPlaneEvents::OnEvent);
        plane.GetPlaneCollisionEvent().Add(&m_Events, &SPlaneEvents::OnCollision);
        plane.GetPhysicalStateEvent().Add(&m_Events, &SPlaneEvents::OnPhysicalState);
        if (bFlying)
            plane.SetPlaneState(EPS_FLYING);
        return plane;
    }

    // One contact of the kind with the other object, a box of that half size at the point.
    ICollisionallObject3dInterface::SCollisionInfo* Contact(int iKind, CEntity3D* pOther = nullptr,
                                                           const OrvexVector3f& vAt = DV(0.0f, 0.0f, 100.0f),
                                                           float fHalf = 50.0f)
    {
        // The contact record refers to this element by pointer, so the fixture keeps it alive. The
        // default half size of 50 around 100 up encloses a whole plane that stands where MakePlane
        // put it.
        m_vElements.push_back(std::make_unique<CAabb3dObject>(DV(-fHalf, -fHalf, -fHalf), DV(fHalf, fHalf, fHalf)));
        CAabb3dObject& element = *m_vElements.back();
        // The kind of a contact travels as the group of the element: the tests use 2 for terrain,
        // 4 for water, 8 for a static mesh, 16 for an obstacle, 64 for another plane and 0x400000
        // for a landing place.
        element.SetGroup(iKind);
        // The object behind the contact, from which the plane learns whom or what it touched. It
        // stays null for kinds that have no such partner, such as terrain and water.
        element.SetUserData(pOther);
        element.SetPosition(vAt);
        m_vInfos.push_back(std::make_unique<ICollisionallObject3dInterface::SCollisionInfo>());
        m_vInfos.back()->m_CollisionalObjectSet.Add(&element);
        // The caller gets a plain pointer and must not delete it; the record belongs to the
        // fixture.
        return m_vInfos.back().get();
    }

    // No test names the mission. As the first member it is constructed before the others and
    // destroyed after them.
    CTestMission m_Mission;
    // Holds planes that are to stand or roll on the ground. It outlives them, because TearDown
    // destroys the planes first.
    PlaneTest::CTestAirport m_Airport;
    SPlaneEvents m_Events;
    std::vector<std::unique_ptr<CDamagePlane>> m_vPlanes;
    std::vector<std::unique_ptr<CAabb3dObject>> m_vElements;
    std::vector<std::unique_ptr<ICollisionallObject3dInterface::SCollisionInfo>> m_vInfos;
    CDifficultySource::Reader m_pSavedReader = nullptr;
    float m_fSavedFrameTime = 0.0f;
};

// --- Parts ----------------------------------------------------------------------------------

TEST_F(CPlaneDamageTest, ARecordWithoutPartsDataGivesOneCriticalPartOfTheWholePlane)
{
    CRecordScope record(0);
    record.Get().m_bPhysicalModelDataPresent = false;
    CDamagePlane& plane = MakePlane(0);
    const CInteractiveObject::SPhysicalState& parts = plane.GetConstPhysicalState();
    ASSERT_EQ(parts.GetCount(), 1);
    EXPECT_EQ(plane.GetPartsCase(), 'C');
    EXPECT_TRUE(parts[0].m_bCritical);
    // The single part carries all 100 hit points. Its armour of 5 does not follow the pattern of
    // the six fixed parts, whose armour is a fifth of their health at the same 100 points.
    EXPECT_FLOAT_EQ(parts[0].m_fMaxHealth, 100.0f);
    EXPECT_FLOAT_EQ(parts[0].m_fMaxArmour, 5.0f);
    EXPECT_EQ(parts[0].m_iParentIndex, -1);
}

// The elements are there but the visual parts are missing, so health comes from the record while
// boxes and parents come from the fixed table.
TEST_F(CPlaneDamageTest, PartsDataWithoutVisualPartsGivesTheSixFixedPartsTheRightTipOnTheFuselage)
{
    CRecordScope record(0);
    record.SetElements({20, 10, 20, 20, 10, 20});
    // The type's own record may bring visual parts along, and with those the plane would not take
    // this path, so they are removed explicitly.
    record.Get().m_VisualModel.m_aHighLODs[0].m_VisualParts.Clear();
    CDamagePlane& plane = MakePlane(0);
    const CInteractiveObject::SPhysicalState& parts = plane.GetConstPhysicalState();
    ASSERT_EQ(parts.GetCount(), 6);
    EXPECT_EQ(plane.GetPartsCase(), 'B');
    // The order of the parts used throughout: fuselage, left tip, left wing, right wing, right
    // tip, tail. The left tip hangs on part 2, a higher index than its own, so code that walks the
    // parents must not expect a parent to come first. The right tip hangs on part 0 and not on its
    // wing.
    const struct
    {
        bool m_bCritical;
        float m_fHealth;
        float m_fArmour;
        int m_iParent;
    } expected[] = {{true, 20, 4, -1}, {false, 10, 2, 2}, {true, 20, 4, 0},
                    {true, 20, 4, 0},  {false, 10, 2, 0}, {true, 20, 4, 0}};
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(parts[i].m_bCritical, expected[i].m_bCritical) << i;
        EXPECT_FLOAT_EQ(parts[i].m_fMaxHealth, expected[i].m_fHealth) << i;
        EXPECT_FLOAT_EQ(parts[i].m_fMaxArmour, expected[i].m_fArmour) << i;
        EXPECT_EQ(parts[i].m_iParentIndex, expected[i].m_iParent) << i;
    }
    // With x forward and z up the left side is positive y, so the right wing reaches into negative
    // y.
    EXPECT_FLOAT_EQ(parts[3].m_vBoxMin.y, -5.27f);
    // The terrain tests build on this: with all the probes at the origin, the plane's height is
    // the height of every probe.
    EXPECT_FLOAT_EQ(plane.GetProbePoint(0).x, 0.0f) << "the probes stay at the origin";
}

// The third and fullest source of the parts: health and armour from the elements, boxes, offsets
// and parents from the visual model. It runs once for an AI plane and once for a player's, which
// differ in their armour alone.
TEST_F(CPlaneDamageTest, ElementsWithVisualPartsTakeTheModelsBoxesAndAPlayersArmour)
{
    CRecordScope record(0);
    record.SetElements({30, 10, 15, 15, 10, 20}, 50.0f);
    record.SetVisualParts(6);
    for (auto& each : CGlobalData::GetInstance()->m_physicsData.m_aPlayer)
        each.m_fHPMultiplier = 2.0f;
    for (int32_t iPlayer : {0, 1})
    {
        // Built by hand and not by MakePlane, because the boxes must be in place before
        // SetDescription asks for them. This plane is not hooked up to the fixture's event lists.
        CDamagePlane plane(0);
        for (int i = 0; i < 6; ++i)
            plane.m_Boxes["part" + std::to_string(i)] = {DV(-1.0f, -2.0f, -0.5f), DV(1.0f, 2.0f, 0.5f)};
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_iPlayer = iPlayer;
        desc.m_fHitPoints = desc.m_fMaxHitPoints = 200.0f;
        plane.SetDescription(desc);
        const CInteractiveObject::SPhysicalState& parts = plane.GetConstPhysicalState();
        ASSERT_EQ(parts.GetCount(), 6) << iPlayer;
        EXPECT_EQ(plane.GetPartsCase(), 'A');
        // 30 percent of 200 hit points are 60. For the player the armour formula gives the same
        // number, 0.5 x 2 x 0.3 x 200 = 60.
        EXPECT_FLOAT_EQ(parts[0].m_fMaxHealth, 60.0f);
        // Armour: shield 0.5 x hp multiplier 2 x share x M for a player, none for the AI.
        EXPECT_FLOAT_EQ(parts[0].m_fMaxArmour, iPlayer ? 60.0f : 0.0f) << iPlayer;
        EXPECT_FALSE(parts[1].m_bCritical);
        // The parent is the one the visual part names; in the fixed table part 3 would hang on
        // part 0.
        EXPECT_EQ(parts[3].m_iParentIndex, 2);
        // Part 4's box is moved by its offset (4, 0, 0).
        EXPECT_FLOAT_EQ(parts[4].m_vBoxMin.x, 3.0f);
        EXPECT_FLOAT_EQ(parts[4].m_vBoxMax.x, 5.0f);
        // The nose probe: part 0's max x, middle y, min z; the right probe on part 4's min y.
        EXPECT_FLOAT_EQ(plane.GetProbePoint(0).x, 1.0f);
        EXPECT_FLOAT_EQ(plane.GetProbePoint(0).y, 0.0f);
        // The box has a different half size along each axis, 1, 2 and 0.5, so a probe that mixed
        // up two axes would not pass.
        EXPECT_FLOAT_EQ(plane.GetProbePoint(0).z, -0.5f);
        EXPECT_FLOAT_EQ(plane.GetProbePoint(1).y, 2.0f);
        EXPECT_FLOAT_EQ(plane.GetProbePoint(4).x, 5.0f);
        EXPECT_FLOAT_EQ(plane.GetProbePoint(4).y, -2.0f);
        // The wing tip's probe sits at the middle height of its box, while the nose probe sits at
        // the bottom of its own.
        EXPECT_FLOAT_EQ(plane.GetProbePoint(4).z, 0.0f);
    }
}

// Each case breaks one condition for using the visual model: the number of elements, a visual part
// for each of them, and a box for each model. The plane must still come out usable, with the six
// fixed parts, and the reason must be reported.
TEST_F(CPlaneDamageTest, RecordsTheVisualPartsCannotCarryAreReportedAndGetTheFixedParts)
{
    const struct
    {
        const char* m_szName;
        int m_iElements;
        int m_iVisualParts;
        bool m_bBoxes;
        const char* m_szReport;
    } cases[] = {
        {"four elements", 4, 4, true, "4 physical elements"},
        {"a visual part short", 6, 5, true, "6 physical elements and 5 visual parts"},
        {"a model without a box", 6, 6, false, "has no box"},
    };
    for (const auto& c : cases)
    {
        // The scope lies inside the loop, so each case starts from the original record and not
        // from the one the case before it left.
        CRecordScope record(0);
        record.SetElements(std::vector<float>(static_cast<size_t>(c.m_iElements), 10.0f));
        record.SetVisualParts(c.m_iVisualParts);
        CDamagePlane plane(0);
        if (c.m_bBoxes)
            for (int i = 0; i < c.m_iVisualParts; ++i)
                plane.m_Boxes["part" + std::to_string(i)] = {DV(-1.0f, -1.0f, -1.0f), DV(1.0f, 1.0f, 1.0f)};
        // The capture starts after the preparations and before SetDescription, the call that
        // builds the parts and makes the report.
        CReportCapture reports;
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
        plane.SetDescription(desc);
        EXPECT_EQ(plane.GetPartsCase(), 'B') << c.m_szName;
        // Six parts come out even when the record has just four elements, so code that uses fixed
        // part numbers can rely on them.
        EXPECT_EQ(plane.GetConstPhysicalState().GetCount(), 6) << c.m_szName;
        EXPECT_TRUE(reports.Contains(c.m_szReport)) << c.m_szName;
    }
}

TEST_F(CPlaneDamageTest, AVisualPartNamingNoOtherPartAsParentHangsOnNone)
{
    CRecordScope record(0);
    record.SetElements({20, 10, 20, 20, 10, 20});
    record.SetVisualParts(6);
    // With six parts the valid indices are 0 to 5, so 9 points at nothing; part 3 in the next line
    // names itself. Both would spoil a walk up the parents, the second by going round for ever.
    record.Get().m_VisualModel.m_aHighLODs[0].m_VisualParts[2].m_iParentVisualPartIdx = 9;
    record.Get().m_VisualModel.m_aHighLODs[0].m_VisualParts[3].m_iParentVisualPartIdx = 3;
    CDamagePlane plane(0);
    for (int i = 0; i < 6; ++i)
        plane.m_Boxes["part" + std::to_string(i)] = {DV(-1.0f, -1.0f, -1.0f), DV(1.0f, 1.0f, 1.0f)};
    CReportCapture reports;
    SInteractiveObjectDesc desc;
    desc.m_eObjectType = EOT_PLANE;
    desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
    plane.SetDescription(desc);
    // A bad parent does not make the record unusable: the plane keeps the model's parts and only
    // the link is dropped.
    EXPECT_EQ(plane.GetPartsCase(), 'A');
    EXPECT_EQ(plane.GetConstPhysicalState()[2].m_iParentIndex, -1);
    EXPECT_EQ(plane.GetConstPhysicalState()[3].m_iParentIndex, -1);
    EXPECT_TRUE(reports.Contains("names parent 9"));
}

TEST_F(CPlaneDamageTest, FamiliesAndClassesSortTheTypes)
{
    const struct
    {
        const char* m_szType;
        int32_t m_iFamily;
        int32_t m_iClass;
    } cases[] = {{"ENG_Spitfire", 0, 0}, {"GER_HE111", 4, 1}, {"GER_V1", 9, 2},       {"RUS_Pe3BisNIG", 20, 3},
                 {"USA_Catalina", 27, 1}, {"ENG_Meteor", 47, 0}, {"GER_Me109", 7, 0}, {"JAP_JudySEA", 16, 1}};
    for (const auto& c : cases)
    {
        const int32_t iType = TypeNamed(c.m_szType);
        // An unknown name gives -1, and the assertion stops here before that is used as a type.
        ASSERT_GE(iType, 0) << c.m_szType;
        EXPECT_EQ(CBasePlane::GetPlaneFamily(iType), c.m_iFamily) << c.m_szType;
        EXPECT_EQ(CBasePlane::GetPlaneClass(iType), c.m_iClass) << c.m_szType;
    }
    // PLANE_COUNT is the first index past the table, so this checks the upper bound exactly.
    EXPECT_EQ(CBasePlane::GetPlaneFamily(PLANE_COUNT), CBasePlane::UNKNOWN_PLANE_FAMILY);
    // Class 3 is also what a real type in the table above gets, so it does not mark an invalid
    // type by itself; the unknown family does.
    EXPECT_EQ(CBasePlane::GetPlaneClass(PLANE_COUNT), 3);
}

// --- Damage ---------------------------------------------------------------------------------

TEST_F(CPlaneDamageTest, TheFuselageKeepsOneHitPointTheFallIsDeclaredByTheStateEvent)
{
    CRecordScope record(0);
    record.SetElements({20, 10, 20, 20, 10, 20});
    CDamagePlane& plane = MakePlane(0);
    // A part number outside the plane is refused with false and harms nothing, at both ends of the
    // range.
    EXPECT_FALSE(plane.DamagePart(6, 1.0f)) << "no part 6";
    EXPECT_FALSE(plane.DamagePart(-1, 1.0f));
    // The amount is a share of the part's full health, so 5 asks for 100 points from a fuselage
    // that has 20 health and 4 armour. The plane starts to fall, yet one point of health is left.
    ASSERT_TRUE(plane.DamagePart(0, 5.0f));
    EXPECT_FLOAT_EQ(plane.GetConstPhysicalState()[0].m_fHealth, 1.0f);
    EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_FALLING);
    EXPECT_FALSE(plane.IsDestroyed());
    // DamagePart by itself does not declare the plane destroyed; the plane does so when the state
    // event is fired, so whoever damages parts has to fire it afterwards.
    plane.GetPhysicalStateEvent().Fire(plane.GetPhysicalState());
    EXPECT_TRUE(plane.IsDestroyed());
    // The comparison is with the whole list, so it also shows that neither the start of the flight
    // nor the damage itself announced anything.
    EXPECT_EQ(m_Events.m_vKinds, std::vector<int32_t>{SPlaneEventInfo::KIND_SHOT_DOWN});
    EXPECT_TRUE(plane.IsCrashEventSent());
    // A crashing plane's fuselage takes it all.
    plane.SetPlaneState(EPS_CRASHING);
    plane.DamagePart(0, 5.0f);
    EXPECT_FLOAT_EQ(plane.GetConstPhysicalState()[0].m_fHealth, 0.0f);
}

// A V1 does not fall like the other planes. Damage to its fuselage is passed on to some other
// part, and once a critical part is nearly used up it blows up where it is.
TEST_F(CPlaneDamageTest, AV1MovesFuselageDamageToAnotherPartAndExplodesWhenItsWeakestPartGives)
{
    const int32_t iV1 = TypeNamed("GER_V1");
    CRecordScope record(iV1);
    record.SetElements({20, 10, 20, 20, 10, 20});
    CDamagePlane& plane = MakePlane(iV1);
    plane.DamagePart(0, 0.5f);
    const CInteractiveObject::SPhysicalState& parts = plane.GetConstPhysicalState();
    // Health and armour of the fuselage are both untouched, so the damage was moved away entirely
    // and not just shared.
    EXPECT_FLOAT_EQ(parts[0].m_fHealth, 20.0f);
    EXPECT_FLOAT_EQ(parts[0].m_fArmour, 4.0f);
    // Which part takes the damage is left open, so the loop counts the parts that have lost
    // something instead of naming one. Health and armour are added up because the armour may
    // absorb a part of it.
    int iDamaged = 0;
    for (int i = 1; i < 6; ++i)
        iDamaged += parts[i].m_fHealth + parts[i].m_fArmour < parts[i].m_fMaxHealth + parts[i].m_fMaxArmour ? 1 : 0;
    EXPECT_EQ(iDamaged, 1) << "one other part took it";
    // Half of a critical part's 20 points leaves at least 10, far above the limit, so this hit
    // does not set off the explosion.
    EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_FLYING);
    // Its weakest critical part below 1.1: it explodes in the air.
    plane.GetPhysicalState()[5].m_fHealth = 1.0f;
    // Writing the health alone changes nothing yet; the plane looks at its parts when the event
    // fires. The tail still has 1.0 left, which shows that the limit lies above zero.
    plane.GetPhysicalStateEvent().Fire(plane.GetPhysicalState());
    EXPECT_TRUE(plane.IsDestroyed());
    EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_CRASHED);

    // A V1 of one part takes it on the fuselage.
    CRecordScope single(iV1);
    // The second scope on this record saved the shaped version. It ends first, so the outer one
    // still puts back the original.
    single.Get().m_bPhysicalModelDataPresent = false;
    CDamagePlane& lone = MakePlane(iV1);
    ASSERT_EQ(lone.GetConstPhysicalState().GetCount(), 1);
    lone.DamagePart(0, 0.5f);
    // Health 100 and armour 5 make 105 at the start, so a total below 100 shows that more than the
    // armour's worth was taken.
    EXPECT_LT(lone.GetConstPhysicalState()[0].m_fHealth + lone.GetConstPhysicalState()[0].m_fArmour, 100.0f);
}

// The falling timer comes from one of three places: a random value from 0.1 to 2 when none was
// given, the value given beforehand, or no timer at all when the tail is gone as well.
TEST_F(CPlaneDamageTest, ALostWingStartsTheFallWithATimerALostTailWithout)
{
    CRecordScope record(0);
    record.SetElements({20, 10, 20, 20, 10, 20});
    const struct
    {
        const char* m_szName;
        bool m_bTailGone;
        float m_fDestructionTimer;
        float m_fMin;
        float m_fMax;
    } cases[] = {{"random timer", false, -1.0f, 0.1f, 2.0f},
                 {"the kill effect's timer", false, 3.0f, 3.0f, 3.0f},
                 {"no tail, no timer", true, -1.0f, -1.0f, -1.0f}};
    for (const auto& c : cases)
    {
        CDamagePlane& plane = MakePlane(0);
        // The value has to be there before the wing is lost, because the fall takes it up when the
        // state event fires. A value of -1 stands for none given.
        plane.SetDestructionTimer(c.m_fDestructionTimer);
        if (c.m_bTailGone)
            plane.GetPhysicalState()[5].m_fHealth = 0.0f;
        // The health is set directly to skip the damage rules, and the event on the next line lets
        // the plane notice.
        plane.GetPhysicalState()[2].m_fHealth = 0.0f;
        plane.GetPhysicalStateEvent().Fire(plane.GetPhysicalState());
        EXPECT_TRUE(plane.IsDestroyed()) << c.m_szName;
        EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_FALLING) << c.m_szName;
        // Lower and upper limit are equal in the last two cases, so there the pair of checks
        // demands the exact value.
        EXPECT_GE(plane.GetFallingTimer(), c.m_fMin) << c.m_szName;
        EXPECT_LE(plane.GetFallingTimer(), c.m_fMax) << c.m_szName;
    }
}

TEST_F(CPlaneDamageTest, BulletsFriendlyFireHealsRocketsKillAndScriptedFlakMissesTheAI)
{
    CTuning tuning(1.0f, 1.0f, 1.0f);
    CRecordScope record(0);
    record.SetElements({20, 10, 20, 20, 10, 20});
    CDamagePlane& player = MakePlane(0, 1);
    CDamagePlane& friendPlane = MakePlane(0, 2);
    // The plane is given to the weapon and the weapon to the bullet, and that chain tells the
    // struck plane who fired. Both planes here belong to players, which makes this friendly fire.
    CFakeWeapon friendGun(&friendPlane);
    CFakeBullet friendBullet(&friendGun, EBT_MACHINEGUN, 5.0f, 0.0f);

    // Whole: the friend's bullet does nothing; damaged: it heals by the co-op amount.
    player.OnBulletHit(&friendBullet, 0);
    EXPECT_FLOAT_EQ(player.GetTotalHitPoints(), 100.0f);
    // Lowers the total from 100 to 90, so there is something to heal.
    player.GetPhysicalState()[2].m_fHealth = 10.0f;
    for (auto& heal : CGlobalData::GetInstance()->m_physicsData.m_afCoopHeal)
        heal = 5.0f;
    player.OnBulletHit(&friendBullet, 2);
    // Checks that the total rose but not by how much.
    EXPECT_GT(player.GetTotalHitPoints(), 90.0f);
    EXPECT_EQ(m_Events.m_vKinds.back(), SPlaneEventInfo::KIND_HEALED);

    // A rocket kills an AI plane; an immortal one keeps everything.
    CDamagePlane& ai = MakePlane(0, 0);
    CFakeWeapon rocketRack(&player);
    // The rocket carries a damage of just 1, so it is the bullet's type that kills and not its
    // strength.
    CFakeBullet rocket(&rocketRack, EBT_ROCKET, 1.0f, 0.0f);
    CDamagePlane& immortal = MakePlane(0, 0);
    immortal.SetImmortal(true);
    immortal.OnBulletHit(&rocket, 0);
    EXPECT_FALSE(immortal.IsDestroyed());
    // The immortal plane is hit by the same rocket that destroys the AI plane next, so the
    // difference comes from the flag.
    EXPECT_FLOAT_EQ(immortal.GetTotalHitPoints(), 100.0f);
    ai.OnBulletHit(&rocket, 0);
    EXPECT_TRUE(ai.IsDestroyed());

    // Scripted flak: an AI plane ignores it, a player's plane takes it.
    CFakeBullet flak(&rocketRack, 5, 10.0f, 0.0f);
    CDamagePlane& target = MakePlane(0, 0);
    target.OnBulletHit(&flak, 0);
    EXPECT_FLOAT_EQ(target.GetTotalHitPoints(), 100.0f);
    // An ignored bullet does not count as a hit in the tally either.
    EXPECT_EQ(target.GetDamageTally().m_iHits, 0);
    // A disabled plane ignores every bullet.
    target.SetEnabled(false);
    // A bullet of 50 from a player's rack would do clear damage to an enabled AI plane, so an
    // unchanged total means that it was dropped.
    CFakeBullet shot(&rocketRack, EBT_MACHINEGUN, 50.0f, 0.0f);
    target.OnBulletHit(&shot, 0);
    EXPECT_FLOAT_EQ(target.GetTotalHitPoints(), 100.0f);
}

// --- Contacts -------------------------------------------------------------------------------

TEST_F(CPlaneDamageTest, TerrainContactsBounceCrashOrAreIgnoredByTheirAngleAndState)
{
    // The constant is the number of degrees in a radian. The two sines, about 0.087 and 0.643,
    // become the x component of a ground normal tilted by 5 and by 40 degrees.
    const float fTilted = std::sin(5.0f / 57.29578f);
    const float fSteep = std::sin(40.0f / 57.29578f);
    const struct
    {
        const char* m_szName;
        int32_t m_iState;
        OrvexVector3f m_vNormal;
        float m_fHeight; // of the plane over the ground
        bool m_bTerrain;
        int32_t m_iStateAfter;
        bool m_bBounced;
    } cases[] = {
        {"shallow bounce", EPS_FLYING, DV(fTilted, 0.0f, std::sqrt(1.0f - fTilted * fTilted)), 0.0f, true, EPS_FLYING, true},
        {"steep nose", EPS_FLYING, DV(fSteep, 0.0f, std::sqrt(1.0f - fSteep * fSteep)), 0.0f, true, EPS_CRASHING, false},
        {"falling plane", EPS_FALLING, DV(0.0f, 0.0f, 1.0f), 0.0f, true, EPS_CRASHING, false},
        {"sunk nose", EPS_FLYING, DV(0.0f, 0.0f, 1.0f), -2.0f, true, EPS_CRASHING, false},
        {"landed", EPS_LANDED, DV(fSteep, 0.0f, 0.0f), 0.5f, true, EPS_LANDED, false},
        {"no terrain under it", EPS_FLYING, DV(0.0f, 0.0f, 1.0f), -2.0f, false, EPS_FLYING, false},
    };
    CRecordScope record(0);
    record.SetElements({20, 10, 20, 20, 10, 20});
    for (const auto& c : cases)
    {
        CDamagePlane& plane = MakePlane(0);
        plane.SetPosition(DV(0.0f, 0.0f, c.m_fHeight));
        if (c.m_iState == EPS_LANDED)
            m_Airport.Hold(plane);
        plane.SetPlaneState(c.m_iState);
        // The plane is pitched down by about 11.3 degrees. Ground tilted by 5 leaves about 6.3
        // degrees between the two, within the 10 that SetUp allows for a bounce; ground tilted by
        // 40 leaves about 28.7, well beyond it.
        plane.SetOrientation(DV(1.0f, 0.0f, -0.2f), DV(0.2f, 0.0f, 1.0f));
        plane.SetFlightSpeed(50.0f);
        plane.m_vGroundNormal = c.m_vNormal;
        plane.m_bTerrain = c.m_bTerrain;
        // The list is shared by all planes of the test, so the collisions of the previous case are
        // removed first.
        m_Events.m_vCollisions.clear();
        // The element's box stays at its default place 100 up although the plane is near the
        // ground: for terrain the contact is just the trigger, and the traces and heights of
        // CDamagePlane decide.
        plane.OnObjectCollision(Contact(2));
        EXPECT_EQ(plane.GetPlaneState().m_iState, c.m_iStateAfter) << c.m_szName;
        EXPECT_EQ(!m_Events.m_vCollisions.empty(), c.m_bBounced) << c.m_szName;
        // The second condition keeps the index below in range when the expectation above has
        // already failed.
        if (c.m_bBounced && !m_Events.m_vCollisions.empty())
        {
            EXPECT_EQ(m_Events.m_vCollisions[0].m_iSide, SPlaneCollisionInfo::SIDE_NOSE);
            // The nose pays for the bounce: the fuselage started with 20 health and 4 armour.
            EXPECT_LT(plane.GetConstPhysicalState()[0].m_fHealth + plane.GetConstPhysicalState()[0].m_fArmour, 24.0f);
        }
    }
}

// The wings look for the ground 0.5 further down than the nose does. At 0.3 that reaches 0.2 below
// the ground, so both wings touch; at 0.7 it ends 0.2 above it. The nose touches in neither case.
TEST_F(CPlaneDamageTest, TheWingsFeelTheGroundHalfAUnitBelowTheNoseExceptWhileTakingOff)
{
    // The probes of the fixed parts all lie at the plane's origin: only the wings' reach
    // differs from the nose's.
    const struct
    {
        const char* m_szName;
        int32_t m_iState;
        float m_fHeight;
        std::vector<int32_t> m_vSides;
    } cases[] = {
        {"flying a little over the ground", EPS_FLYING, 0.3f,
         {SPlaneCollisionInfo::SIDE_LEFT_WING, SPlaneCollisionInfo::SIDE_RIGHT_WING}},
        {"flying higher than the wings reach", EPS_FLYING, 0.7f, {}},
        {"taking off", EPS_TAKINGOFF, 0.3f, {}},
    };
    CRecordScope record(0);
    record.SetElements({20, 10, 20, 20, 10, 20});
    for (const auto& c : cases)
    {
        CDamagePlane& plane = MakePlane(0);
        m_Airport.Hold(plane);
        // The airport holds the plane while its state is set and lets it go on the next line,
        // before it is placed, so the contact meets a plane without a landing place.
        plane.SetPlaneState(c.m_iState);
        plane.SetLandingPlace(nullptr);
        plane.SetPosition(DV(0.0f, 0.0f, c.m_fHeight));
        plane.SetOrientation(DV(1.0f, 0.0f, 0.0f), DV(0.0f, 0.0f, 1.0f));
        plane.SetFlightSpeed(50.0f);
        m_Events.m_vCollisions.clear();
        plane.OnObjectCollision(Contact(2));
        std::vector<int32_t> vSides;
        for (const SPlaneCollisionInfo& collision : m_Events.m_vCollisions)
            vSides.push_back(collision.m_iSide);
        // The whole list is compared, so the left wing has to come before the right one and
        // neither may be told twice.
        EXPECT_EQ(vSides, c.m_vSides) << c.m_szName;
        EXPECT_EQ(plane.GetPlaneState().m_iState, c.m_iState) << c.m_szName;
    }
}

// The same height is flown over two slopes, one on each side of the 20 degree limit. Below it the
// damage is small and can be calculated exactly; above it both tips and both wings are lost and
// the plane falls.
TEST_F(CPlaneDamageTest, AWingTouchScratchesItsTipAndWingAndAHardOneStrikesItsSide)
{
    // Flying 0.3 over the ground the wings reach it and the nose does not. The ground's slope is
    // the angle of the touch: below twice the record's 10 degrees a scratch of the speed times
    // the angle in hundredths (a twentieth of the tip's 10 points, a fortieth of the wing's 20),
    // from 20 on a strike.
    CRecordScope record(0);
    record.SetElements({20, 10, 20, 20, 10, 20});
    // Adds health and armour, since the armour takes its part of the damage and the health alone
    // would show too little.
    const auto Whole = [](const CDamagePlane& plane, int iPart) {
        return plane.GetConstPhysicalState()[iPart].m_fHealth + plane.GetConstPhysicalState()[iPart].m_fArmour;
    };
    for (float fDegrees : {10.0f, 40.0f})
    {
        SCOPED_TRACE(fDegrees);
        CDamagePlane& plane = MakePlane(0);
        m_Airport.Hold(plane);
        plane.SetPlaneState(EPS_FLYING);
        plane.SetLandingPlace(nullptr);
        plane.SetPosition(DV(0.0f, 0.0f, 0.3f));
        plane.SetOrientation(DV(1.0f, 0.0f, 0.0f), DV(0.0f, 0.0f, 1.0f));
        plane.SetFlightSpeed(50.0f);
        const float fSlope = fDegrees / 57.29578f;
        // The ground leans sideways against a level plane flying along x, so the angle between the
        // plane's up axis and the normal is exactly the slope.
        plane.m_vGroundNormal = DV(0.0f, std::sin(fSlope), std::cos(fSlope));
        std::vector<float> vBefore;
        for (int i = 0; i < 6; ++i)
            vBefore.push_back(Whole(plane, i));
        m_Events.m_vCollisions.clear();
        // Reset right before the contact, so that only the events of this touch are counted.
        m_Events.m_iPhysicalStates = 0;
        plane.OnObjectCollision(Contact(2));
        if (fDegrees < 20.0f)
        {
            // One event for each wing, although each scratch damages two parts, the tip and the
            // wing.
            EXPECT_EQ(m_Events.m_iPhysicalStates, 2) << "each scratch tells the plane's listeners";
            // 50 x 10 x 0.01 gives an impact of 5. A tip then loses 5 x 0.05 x 10 = 2.5 points and
            // a wing 5 x 0.025 x 20 = 2.5 as well.
            const float fImpact = 50.0f * fDegrees * 0.01f;
            for (int iTip : {1, 4})
                EXPECT_NEAR(vBefore[iTip] - Whole(plane, iTip), fImpact * 0.05f * 10.0f, 1e-3f) << iTip;
            for (int iWing : {2, 3})
                EXPECT_NEAR(vBefore[iWing] - Whole(plane, iWing), fImpact * 0.025f * 20.0f, 1e-3f) << iWing;
            EXPECT_EQ(m_Events.m_vCollisions.size(), 2u);
            EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_FLYING);
        }
        else
        {
            // A strike is not announced as a collision, unlike a scratch.
            EXPECT_TRUE(m_Events.m_vCollisions.empty());
            for (int iPart : {1, 2, 3, 4})
                EXPECT_LE(plane.GetConstPhysicalState()[iPart].m_fHealth, 0.0f) << iPart;
            EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_FALLING);
        }
    }
}

// Both heights differ only in whether the left wing's longer reach finds the ground, which is what
// decides between going on with the landing and crashing.
TEST_F(CPlaneDamageTest, AFlyingBoatOnLandCrashesUnlessAProbeTouchesTheGround)
{
    // Landing on land, a flying boat stays whole only while a probe touches the ground. With its
    // right wing gone only the nose and the left wing feel it: 0.3 over the ground the left one does.
    const int32_t iBoat = TypeNamed("USA_Catalina");
    CRecordScope boatRecord(iBoat);
    boatRecord.SetElements({20, 10, 20, 20, 10, 20});
    const struct
    {
        float m_fHeight;
        int32_t m_iStateAfter;
    } cases[] = {{0.3f, EPS_LANDING}, {0.7f, EPS_CRASHING}};
    for (const auto& c : cases)
    {
        CDamagePlane& boat = MakePlane(iBoat);
        m_Airport.Hold(boat);
        boat.SetPlaneState(EPS_LANDING);
        boat.SetLandingPlace(nullptr);
        boat.GetPhysicalState()[3].m_fHealth = 0.0f; // the right wing, gone without bringing the boat down
        // A critical part without health would bring the plane down by itself, so the lost wing is
        // made uncritical and the outcome depends on the probes alone.
        boat.GetPhysicalState()[3].m_bCritical = false;
        boat.SetPosition(DV(0.0f, 0.0f, c.m_fHeight));
        boat.SetOrientation(DV(1.0f, 0.0f, 0.0f), DV(0.0f, 0.0f, 1.0f));
        boat.SetFlightSpeed(20.0f);
        boat.OnObjectCollision(Contact(2));
        EXPECT_EQ(boat.GetPlaneState().m_iState, c.m_iStateAfter) << c.m_fHeight;
    }
}

// With a single part there are no wings or nose to tell apart. The plane is 100 up and
// m_bStaticMeshAhead stays false, so no trace could find anything in its way, and still both kinds
// of contact crash it.
TEST_F(CPlaneDamageTest, ASinglePartPlaneCrashesOnTerrainAndStaticMeshes)
{
    CRecordScope record(0);
    record.Get().m_bPhysicalModelDataPresent = false;
    for (int iKind : {2, 8})
    {
        CDamagePlane& plane = MakePlane(0);
        m_Events.m_vKinds.clear();
        plane.OnObjectCollision(Contact(iKind));
        EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_CRASHING) << iKind;
        EXPECT_EQ(m_Events.m_vKinds.front(), SPlaneEventInfo::KIND_CRASH_AT_NOSE) << iKind;
    }
}

TEST_F(CPlaneDamageTest, WaterBreaksAPlaneUpAFlyingBoatLandsByTheDifficultysRules)
{
    CRecordScope record(0);
    record.SetElements({20, 10, 20, 20, 10, 20});
    // An ordinary plane breaks up; over ground nearer than the water nothing happens.
    CDamagePlane& plane = MakePlane(0);
    // A water contact is ignored while solid ground lies above the water. The same plane is used
    // again with the flag cleared, so that flag is the one difference between the two contacts.
    plane.m_bTerrainNearer = true;
    plane.OnObjectCollision(Contact(4));
    EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_FLYING);
    plane.m_bTerrainNearer = false;
    plane.OnObjectCollision(Contact(4));
    EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_CRASHING);
    EXPECT_TRUE(plane.IsBrokenUp());
    EXPECT_EQ(m_Events.m_vKinds.front(), SPlaneEventInfo::KIND_BROKE_UP_ON_WATER);

    const int32_t iBoat = TypeNamed("USA_Catalina");
    CRecordScope boatRecord(iBoat);
    boatRecord.SetElements({20, 10, 20, 20, 10, 20});
    // On difficulty 0 the boat lands even at full throttle. On 1 it needs the throttle closed, and
    // also a nose that is neither raised nor too steep: a slope of -0.5 has a sine of about 0.45,
    // above the limit of 0.35, while -0.1 has about 0.10.
    const struct
    {
        int32_t m_iDifficulty;
        float m_fThrottle;
        float m_fSlope;
        int32_t m_iStateAfter;
    } cases[] = {
        {0, 1.0f, -0.1f, EPS_LANDING},  {1, 1.0f, -0.1f, EPS_CRASHING}, {1, 0.0f, -0.1f, EPS_LANDING},
        {1, -1.0f, 0.1f, EPS_CRASHING}, {1, -1.0f, -0.5f, EPS_CRASHING},
    };
    for (const auto& c : cases)
    {
        // Set before the plane is made and touches the water, since the difficulty is read when it
        // is needed.
        g_iDifficulty = c.m_iDifficulty;
        CDamagePlane& boat = MakePlane(iBoat, 1);
        boat.Update(0.0f); // takes its player number
        boat.SetPlaneState(EPS_FLYING);
        boat.SetThrottleDirect(c.m_fThrottle);
        // The up vector is at right angles to the direction for any slope: (1, 0, s) times (-s, 0,
        // 1) gives zero.
        boat.SetOrientation(DV(1.0f, 0.0f, c.m_fSlope), DV(-c.m_fSlope, 0.0f, 1.0f));
        boat.OnObjectCollision(Contact(4));
        EXPECT_EQ(boat.GetPlaneState().m_iState, c.m_iStateAfter)
            << c.m_iDifficulty << " " << c.m_fThrottle << " " << c.m_fSlope;
    }
}

// Broken up on water, a plane banked with its left wing up (its left axis more than 0.3 up)
// loses its right wing, banked the other way its left wing. Nearer level a draw r decides: the
// left wing below 0.33, the right one below 0.66, else both; the tail then loses a second draw
// r' x 0.75 + 0.5 of its health.
TEST_F(CPlaneDamageTest, ABreakUpOnWaterTearsOffTheLowWingOrTheWingsADrawPicks)
{
    CRecordScope record(0);
    record.SetElements({20, 10, 20, 20, 10, 20});
    // A plane broken up on water, banked so that its left axis rises by fLeftUp, the generator
    // seeded with uSeed just before.
    // The parts' listeners hear of it once, when the wings are gone: the lost parts then.
    struct SStateLog
    {
        std::vector<std::string> m_vLost;
        // One character for each part, 1 for a lost one, so a plane that has lost just its left
        // wing reads 001000.
        static std::string Lost(const CInteractiveObject::SPhysicalState& parts)
        {
            std::string s;
            for (int i = 0; i < parts.GetCount(); ++i)
                s += parts[i].m_fHealth <= 0.0f ? '1' : '0';
            return s;
        }
        void OnState(const CInteractiveObject::SPhysicalState& parts) { m_vLost.push_back(Lost(parts)); }
    };
    SStateLog stateLog;
    const auto breakUp = [this, &stateLog](float fLeftUp, unsigned int uSeed) -> CDamagePlane& {
        CDamagePlane& plane = MakePlane(0);
        // The up vector has length 1, and the left axis, up cross forward, becomes (0, sqrt(1 -
        // fLeftUp squared), fLeftUp), so its z is exactly the value asked for.
        plane.SetOrientation(DV(1.0f, 0.0f, 0.0f), DV(0.0f, -fLeftUp, std::sqrt(1.0f - fLeftUp * fLeftUp)));
        stateLog.m_vLost.clear();
        plane.GetPhysicalStateEvent().Add(&stateLog, &SStateLog::OnState);
        // Seeding comes last before the contact, so random numbers drawn while the plane was being
        // made cannot shift the sequence.
        MsvcSrand(uSeed);
        plane.OnObjectCollision(Contact(4));
        // The plane lives on until TearDown while the log is local to the test, so the listener
        // has to be taken off here.
        plane.GetPhysicalStateEvent().Remove(&stateLog, &SStateLog::OnState);
        return plane;
    };
    // Lists the first 16 numbers a seed gives, scaled to 0 to 1. It leaves the generator moved on,
    // which does no harm because breakUp seeds it afresh.
    const auto draws = [](unsigned int uSeed) {
        std::vector<float> v;
        MsvcSrand(uSeed);
        for (int i = 0; i < 16; ++i)
            v.push_back(static_cast<float>(MsvcRand()) / static_cast<float>(MSVC_RAND_MAX));
        return v;
    };
    // The draws the crash takes before the break-up's own (the crashing control starts as the
    // plane turns to crashing): all that a banked break-up, which draws nothing itself, takes.
    breakUp(0.5f, 1);
    // The first number after a banked break-up with seed 1. Its place in that seed's list tells
    // how many were used up before: if it equals entry 2, two were taken.
    const float fNext = static_cast<float>(MsvcRand()) / static_cast<float>(MSVC_RAND_MAX);
    const std::vector<float> vFirst = draws(1);
    const size_t uTaken = static_cast<size_t>(std::find(vFirst.begin(), vFirst.end(), fNext) - vFirst.begin());
    // A number that was not found gives 16 and fails here. Otherwise the check leaves room for the
    // two draws read later, at uTaken and uTaken + 1.
    ASSERT_LT(uTaken + 2, vFirst.size());
    // A seed whose break-up draw falls in each band: the thirds, and each side of the two
    // limits close by (nearby seeds start alike: they are taken far apart).
    const float afBands[][2] = {
        {0.0f, 0.33f}, {0.33f, 0.66f}, {0.66f, 1.0f}, // 0 .. 2: the thirds
        {0.315f, 0.33f}, {0.33f, 0.345f},             // 3, 4: each side of 0.33
        {0.645f, 0.66f}, {0.66f, 0.675f},             // 5, 6: each side of 0.66
    };
    constexpr size_t BAND_COUNT = sizeof(afBands) / sizeof(afBands[0]);
    // Zero marks a band without a seed yet, which works because the search starts at seed 1.
    unsigned int auSeeds[BAND_COUNT] = {};
    size_t uFound = 0;
    for (unsigned int uSeed = 1; uSeed < 4000000 && uFound < BAND_COUNT; uSeed += 1009)
    {
        // The draw that will decide about the wings, calculated without making a plane, so
        // thousands of seeds can be tried quickly.
        const float r = draws(uSeed)[uTaken];
        // The narrow bands lie inside the thirds, so one seed may serve two of them: a draw of
        // 0.32 fills bands 0 and 3. The upper end is excluded, so 0.33 itself belongs to the
        // middle third.
        for (size_t i = 0; i < BAND_COUNT; ++i)
            if (auSeeds[i] == 0 && r >= afBands[i][0] && r < afBands[i][1])
            {
                auSeeds[i] = uSeed;
                ++uFound;
            }
    }
    // The cases past the bank limit use a draw that would choose differently, so a wrong rule
    // cannot pass by luck. At 0.31 the draw from band 0 would take the left wing, yet the bank
    // takes the right one; at 0.3 the same draw does take the left.
    const struct
    {
        const char* m_szName;
        float m_fLeftUp; // the z of the plane's left axis
        int m_iBand;    // the band of the seed's draw
        bool m_bLeftLost;
        bool m_bRightLost;
        bool m_bTailDrawn;
    } cases[] = {
        {"left wing up", 0.5f, 2, false, true, false},
        {"left wing down", -0.5f, 2, true, false, false},
        {"level, a low draw", 0.0f, 0, true, false, true},
        {"level, a middle draw", 0.0f, 1, false, true, true},
        {"level, a high draw", 0.0f, 2, true, true, true},
        {"slightly banked, left up", 0.29f, 0, true, false, true},
        {"slightly banked, left down", -0.29f, 1, false, true, true},
        // At 0.3 exactly the draw still decides; just past it the bank does.
        {"at the bank limit, left up", 0.3f, 0, true, false, true},
        {"past the bank limit, left up", 0.31f, 0, false, true, false},
        {"at the bank limit, left down", -0.3f, 1, false, true, true},
        {"past the bank limit, left down", -0.31f, 1, true, false, false},
        // The draw's limits, level.
        {"level, a draw just below 0.33", 0.0f, 3, true, false, true},
        {"level, a draw just past 0.33", 0.0f, 4, false, true, true},
        {"level, a draw just below 0.66", 0.0f, 5, false, true, true},
        {"level, a draw just past 0.66", 0.0f, 6, true, true, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        // Zero would mean that the search ended without a seed for this band.
        ASSERT_NE(auSeeds[c.m_iBand], 0u);
        CDamagePlane& plane = breakUp(c.m_fLeftUp, auSeeds[c.m_iBand]);
        // Compared exactly, because the cases at 0.3 and -0.3 test the limit itself and the
        // slightest rounding would move them across it.
        ASSERT_EQ(plane.GetGlobalSideDirection().z, c.m_fLeftUp) << "the bank exactly as set";
        ASSERT_TRUE(plane.IsBrokenUp());
        EXPECT_TRUE(plane.IsCrashEventSent()) << "its crash is told: no shot-down event follows";
        const CInteractiveObject::SPhysicalState& parts = plane.GetPhysicalState();
        EXPECT_EQ(parts[2].m_fHealth <= 0.0f, c.m_bLeftLost) << "left wing";
        EXPECT_EQ(parts[3].m_fHealth <= 0.0f, c.m_bRightLost) << "right wing";
        // The log must hold a single entry and it must match the final state, so the listeners
        // were told once, with the losses already in place.
        EXPECT_EQ(stateLog.m_vLost, std::vector<std::string>{SStateLog::Lost(parts)});
        // The tail as the second draw's share of its health leaves it (its armour taking its part).
        CDamagePlane& reference = MakePlane(0);
        // An untouched plane takes the same damage through DamagePart, which saves the test from
        // repeating the armour rule. A second draw of 0.4 gives a share of 0.8. In the banked
        // cases the reference stays whole, and so must the tail.
        if (c.m_bTailDrawn)
            reference.DamagePart(5, draws(auSeeds[c.m_iBand])[uTaken + 1] * 0.75f + 0.5f);
        EXPECT_FLOAT_EQ(parts[5].m_fHealth, reference.GetPhysicalState()[5].m_fHealth) << "tail";
        // Fuselage and tips stay at full health, even the tip of a wing that was torn off.
        for (int i : {0, 1, 4})
            EXPECT_FLOAT_EQ(parts[i].m_fHealth, parts[i].m_fMaxHealth) << "part " << i;
    }
}

TEST_F(CPlaneDamageTest, AStaticMeshAheadCrashesTheNoseObstaclesBreakWhatTheyTouch)
{
    CRecordScope record(0);
    record.SetElements({20, 10, 20, 20, 10, 20});
    CDamagePlane& plane = MakePlane(0);
    plane.SetFlightSpeed(50.0f);
    // A static mesh contact alone is not enough for a plane of six parts: the trace ahead must
    // find the mesh too, and here it does not yet.
    plane.OnObjectCollision(Contact(8));
    EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_FLYING) << "nothing in the way";
    plane.m_bStaticMeshAhead = true;
    plane.OnObjectCollision(Contact(8));
    EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_CRASHING);
    // The nose crash of a plane with six parts is told as a plain crash, not as the crash at the
    // nose that a plane of one part reports.
    EXPECT_EQ(m_Events.m_vKinds.back(), SPlaneEventInfo::KIND_CRASH);

    // An obstacle that covers the whole plane breaks every part.
    CDamagePlane& other = MakePlane(0);
    // Cleared so that the crash looked for below cannot be the one of the first plane.
    m_Events.m_vKinds.clear();
    other.OnObjectCollision(Contact(16));
    EXPECT_EQ(other.GetPlaneState().m_iState, EPS_CRASHING);
    EXPECT_TRUE(other.IsDestroyed());
    EXPECT_EQ(m_Events.m_vKinds.back(), SPlaneEventInfo::KIND_CRASH);
    // A V1 that an obstacle breaks explodes at once: crashed, without the crash of a plane.
    const int32_t iV1 = TypeNamed("GER_V1");
    CRecordScope v1Record(iV1);
    v1Record.SetElements({20, 10, 20, 20, 10, 20});
    CDamagePlane& v1 = MakePlane(iV1);
    m_Events.m_vKinds.clear();
    v1.OnObjectCollision(Contact(16));
    EXPECT_TRUE(v1.IsDestroyed());
    EXPECT_EQ(v1.GetPlaneState().m_iState, EPS_CRASHED);
    // Either nothing was announced or the last event was something else. The empty check comes
    // first, because back must not be called on an empty vector.
    EXPECT_TRUE(m_Events.m_vKinds.empty() || m_Events.m_vKinds.back() != SPlaneEventInfo::KIND_CRASH);
    // One far away touches nothing.
    CDamagePlane& missed = MakePlane(0);
    // A box of half size 1 at 500 ahead is nowhere near the plane, so the contact finds no part to
    // break.
    missed.OnObjectCollision(Contact(128, nullptr, DV(500.0f, 0.0f, 100.0f), 1.0f));
    EXPECT_FLOAT_EQ(missed.GetTotalHitPoints(), 100.0f);
}

// The return value and the event answer different questions: the first tells whether the volume
// met a part at all, the second is fired when a part was really damaged.
TEST_F(CPlaneDamageTest, AVolumeDamagesThePartsItMeetsAndTellsTheirStateOnlyForRealDamage)
{
    CRecordScope record(0);
    record.SetElements({20, 10, 20, 20, 10, 20});
    CDamagePlane& plane = MakePlane(0);
    int iStates = 0;
    struct SCounter
    {
        int* m_piCount;
        void On(const CInteractiveObject::SPhysicalState&) { ++*m_piCount; }
    } counter{&iStates};
    plane.GetPhysicalStateEvent().Add(&counter, &SCounter::On);
    // A small box at the tail (4 behind the origin) meets the tail alone.
    m_vElements.push_back(std::make_unique<CAabb3dObject>(DV(-0.5f, -0.5f, -0.5f), DV(0.5f, 0.5f, 0.5f)));
    CAabb3dObject& tail = *m_vElements.back();
    tail.SetPosition(DV(-4.0f, 0.0f, 100.0f));
    // Meets the tail with a damage of zero: true, but without an event.
    EXPECT_TRUE(plane.DamagePartsInVolume(&tail, 0.0f));
    EXPECT_EQ(iStates, 0) << "no damage, no event";
    EXPECT_TRUE(plane.DamagePartsInVolume(&tail, 0.5f));
    EXPECT_EQ(iStates, 1);
    const CInteractiveObject::SPhysicalState& parts = plane.GetConstPhysicalState();
    // The tail started with 20 health and 4 armour.
    EXPECT_LT(parts[5].m_fHealth + parts[5].m_fArmour, 24.0f);
    EXPECT_FLOAT_EQ(parts[0].m_fHealth + parts[0].m_fArmour, 24.0f) << "the fuselage is not there";
    tail.SetPosition(DV(0.0f, 0.0f, 300.0f));
    EXPECT_FALSE(plane.DamagePartsInVolume(&tail, 0.5f));
    EXPECT_EQ(iStates, 1);
    // The counter is a local object and the plane outlives it, so the listener must not be left
    // behind.
    plane.GetPhysicalStateEvent().Remove(&counter, &SCounter::On);
}

// The waiting time belongs to the pair and not to the plane as a whole: a repeated touch by the
// same partner is ignored for a while, but a different partner does damage at once.
TEST_F(CPlaneDamageTest, PlanesTouchingDamageOnceInTheTimeSpaceAnotherPlaneAtOnce)
{
    CRecordScope record(0);
    record.SetElements({20, 10, 20, 20, 10, 20});
    CDamagePlane& plane = MakePlane(0);
    CDamagePlane& first = MakePlane(0);
    CDamagePlane& second = MakePlane(0);
    plane.OnObjectCollision(Contact(64, &first));
    const float fAfterFirst = plane.GetTotalHitPoints();
    EXPECT_LT(fAfterFirst, 100.0f);
    plane.OnObjectCollision(Contact(64, &first));
    EXPECT_FLOAT_EQ(plane.GetTotalHitPoints(), fAfterFirst) << "the same plane within the time space";
    plane.OnObjectCollision(Contact(64, &second));
    EXPECT_LT(plane.GetTotalHitPoints(), fAfterFirst) << "another plane at once";
    // After the time space the first damages again.
    const float fAfterSecond = plane.GetTotalHitPoints();
    // 0.6 is more than the time space of 0.5 from SetUp, so second, the partner touched last,
    // damages the plane again.
    plane.Update(0.6f);
    plane.OnObjectCollision(Contact(64, &second));
    EXPECT_LT(plane.GetTotalHitPoints(), fAfterSecond);
    // A disabled plane touches nothing.
    CDamagePlane& ghost = MakePlane(0);
    // The ghost lies at the same place as the victim, so it is its disabled state that makes the
    // contact void.
    ghost.SetEnabled(false);
    CDamagePlane& victim = MakePlane(0);
    victim.OnObjectCollision(Contact(64, &ghost));
    EXPECT_FLOAT_EQ(victim.GetTotalHitPoints(), 100.0f);
}

// The contact is handed to the landed plane alone. The plane that touched it still gets its own
// collision kill event, with the landed one as the victim.
TEST_F(CPlaneDamageTest, ALandedPlaneTouchedByAnotherCrashesAndTheKillerIsTold)
{
    CRecordScope record(0);
    record.SetElements({20, 10, 20, 20, 10, 20});
    CDamagePlane& landed = MakePlane(0);
    m_Airport.Hold(landed);
    landed.SetPlaneState(EPS_LANDED);
    CDamagePlane& other = MakePlane(0);
    CEventRecord events;
    events.Watch(landed, "landed");
    events.Watch(other, "other");
    CInteractiveObject* pCollisionKill = nullptr;
    struct SKill
    {
        CInteractiveObject** m_ppKilled;
        void On(CInteractiveObject* p) { *m_ppKilled = p; }
    } kill{&pCollisionKill};
    // The event takes one bound receiver, which is local to this test, so it is unbound at the end
    // while the plane still exists.
    other.GetCollisionKillEvent().Bind(&kill, &SKill::On);
    landed.OnObjectCollision(Contact(64, &other));
    EXPECT_TRUE(landed.IsDestroyed());
    EXPECT_EQ(pCollisionKill, &landed);
    // The killed-by event names the plane itself.
    bool bKilledBySelf = false;
    // Searches all recorded events, since the order in which the two planes report is not part of
    // the rule.
    for (const std::string& sEvent : events.m_vEvents)
        bKilledBySelf = bKilledBySelf || sEvent == "killed-by:landed";
    EXPECT_TRUE(bKilledBySelf);
    other.GetCollisionKillEvent().Unbind();
}

// A refused landing leaves the plane without a landing place and in a state other than landing,
// and announces no touchdown.
TEST_F(CPlaneDamageTest, ALandingPlaceTakesAFlyingPlaneOnlyWithItsGearDownAndShallow)
{
    CRecordScope record(0);
    record.SetElements({20, 10, 20, 20, 10, 20});
    CAirport airport(1);
    auto* pRunway = new CAirport::CRunway(1000.0f, 50.0f, "Runway", 1);
    pRunway->SetPosition(DV(40.0f, 0.0f, -0.5f));
    airport.AddRunway(pRunway);
    const struct
    {
        const char* m_szName;
        float m_fGear;
        float m_fSlope;
        int32_t m_iState;
        bool m_bLands;
    } cases[] = {{"gear down", 1.0f, -0.2f, EPS_FLYING, true},
                 {"gear half down", 0.9f, -0.2f, EPS_FLYING, false},
                 {"too steep", 1.0f, -0.6f, EPS_FLYING, false},
                 {"falling", 1.0f, -0.2f, EPS_FALLING, false}};
    for (const auto& c : cases)
    {
        CDamagePlane& plane = MakePlane(0);
        plane.SetPlaneState(c.m_iState);
        plane.SetPosition(DV(0.0f, 0.0f, 3.0f));
        // The slopes give sines of about 0.20 and 0.51 against the limit of 0.35, so the second is
        // too steep.
        plane.SetOrientation(DV(1.0f, 0.0f, c.m_fSlope), DV(-c.m_fSlope, 0.0f, 1.0f));
        plane.SetFlightSpeed(50.0f);
        // The gear has to be all the way down: 0.9 is refused although it is nearly there.
        plane.SetLandingGearPosition(c.m_fGear);
        plane.OnObjectCollision(Contact(0x400000, &airport));
        EXPECT_EQ(plane.GetLandingPlace() == &airport, c.m_bLands) << c.m_szName;
        EXPECT_EQ(plane.GetPlaneState().m_iState == EPS_LANDING, c.m_bLands) << c.m_szName;
        // The contact with the ground is counted even when the landing is refused.
        EXPECT_EQ(plane.GetGroundFrameCounter(), 1) << c.m_szName;
        EXPECT_EQ(!m_Events.m_vKinds.empty() && m_Events.m_vKinds.back() == SPlaneEventInfo::KIND_TOUCHDOWN, c.m_bLands)
            << c.m_szName;
        m_Events.m_vKinds.clear();
        // The airport is local to this test and the plane is destroyed later, in TearDown, so the
        // plane has to let go of it here.
        plane.SetLandingPlace(nullptr);
    }

    // A player's plane lands with the throttle closed from the normal difficulty on; an AI's
    // and one on the easy difficulty whatever the throttle.
    const struct
    {
        int32_t m_iPlayer;
        int32_t m_iDifficulty;
        float m_fThrottle;
        bool m_bLands;
    } throttles[] = {{1, 0, 1.0f, true}, {1, 1, 1.0f, false}, {1, 1, 0.0f, true}, {1, 2, 0.0f, true},
                     {0, 1, 1.0f, true}};
    for (const auto& c : throttles)
    {
        g_iDifficulty = c.m_iDifficulty;
        CDamagePlane& plane = MakePlane(0, c.m_iPlayer);
        plane.Update(0.0f); // takes its player number
        // The state is set after the Update, so the contact finds the plane flying whatever that
        // update did.
        plane.SetPlaneState(EPS_FLYING);
        plane.SetPosition(DV(0.0f, 0.0f, 3.0f));
        plane.SetOrientation(DV(1.0f, 0.0f, -0.2f), DV(0.2f, 0.0f, 1.0f));
        plane.SetFlightSpeed(50.0f);
        plane.SetLandingGearPosition(1.0f);
        plane.SetThrottleDirect(c.m_fThrottle);
        plane.OnObjectCollision(Contact(0x400000, &airport));
        EXPECT_EQ(plane.GetLandingPlace() == &airport, c.m_bLands)
            << c.m_iPlayer << " " << c.m_iDifficulty << " " << c.m_fThrottle;
        plane.SetLandingPlace(nullptr);
    }
}

// A plane on a landing place is its child and moves along with it. Disabling cuts that tie without
// moving the plane, though it goes on naming the place.
TEST_F(CPlaneDamageTest, ADisabledPlaneIsLetGoByItsLandingPlaceWhereItStands)
{
    CRecordScope record(0);
    record.SetElements({20, 10, 20, 20, 10, 20});
    CAirport carrier(1);
    carrier.SetPosition(DV(100.0f, 0.0f, 0.0f));
    CDamagePlane& plane = MakePlane(0);
    plane.SetPosition(DV(0.0f, 0.0f, 5.0f));
    plane.SetLandingPlace(&carrier);
    plane.SetPlaneState(EPS_LANDED);
    // Held, it moves with its landing place.
    carrier.SetPosition(DV(200.0f, 0.0f, 0.0f));
    // The plane was at 0 when the carrier stood at 100, so it keeps an offset of -100, and the
    // carrier at 200 puts it at 100.
    EXPECT_FLOAT_EQ(plane.GetGlobalPosition().x, 100.0f);
    plane.SetEnabled(false);
    EXPECT_EQ(plane.GetParent(), nullptr);
    EXPECT_EQ(carrier.GetChildrenCount(), 0);
    EXPECT_FLOAT_EQ(plane.GetGlobalPosition().x, 100.0f) << "it stays where it stood";
    EXPECT_FLOAT_EQ(plane.GetGlobalPosition().z, 5.0f);
    EXPECT_EQ(plane.GetLandingPlace(), &carrier) << "and still names its landing place";
    carrier.SetPosition(DV(300.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(plane.GetGlobalPosition().x, 100.0f) << "the landing place no longer carries it";
    // Disabled again, a plane the landing place does not hold keeps its place.
    plane.SetEnabled(true);
    // By now the plane has no parent. Letting go a second time must not apply the carrier's
    // position to it again.
    plane.SetEnabled(false);
    EXPECT_FLOAT_EQ(plane.GetGlobalPosition().x, 100.0f);
    // The carrier goes out of scope before the plane is destroyed, so the remaining link is cut.
    plane.SetLandingPlace(nullptr);
}

TEST_F(CPlaneDamageTest, AnUnknownContactIsReportedContactsOfACrashedPlaneAreDropped)
{
    CRecordScope record(0);
    record.SetElements({20, 10, 20, 20, 10, 20});
    CDamagePlane& plane = MakePlane(0);
    {
        // An inner block, so this capture has ended before the second one starts and its report is
        // not counted there.
        CReportCapture reports;
        plane.OnObjectCollision(Contact(0x1000));
        // The kind appears in hexadecimal: 0x1000 reads 1000 and not 4096.
        EXPECT_TRUE(reports.Contains("unknow collision type: 1000"));
    }
    plane.SetPlaneState(EPS_CRASHED);
    CReportCapture reports;
    plane.OnObjectCollision(Contact(0x1000));
    plane.OnObjectCollision(Contact(16));
    // A contact of a crashed plane is dropped before its kind is looked at, so even the unknown
    // kind causes no report.
    EXPECT_EQ(reports.Count(), 0u);
    EXPECT_FLOAT_EQ(plane.GetTotalHitPoints(), 100.0f);
}

// --- Landing places and respawn -------------------------------------------------------------

TEST_F(CPlaneDamageTest, TheRespawnPointIsBehindAndAboveWhereThePlaneDiedAboveTheFirstClearLane)
{
    CRecordScope record(0);
    record.SetElements({20, 10, 20, 20, 10, 20});
    const struct
    {
        float m_fClearFrom;
        float m_fZ;
        int m_iTests;
    } cases[] = {{-1.0e9f, 150.0f, 1}, {240.0f, 250.0f, 3}, {1.0e9f, 1100.0f, 10}};
    // The lanes start at 150. When they are clear from 240 up, the first two are blocked and the
    // third, at 250, is taken. When none is clear the search gives up after 10 tests and uses
    // 1100.
    for (const auto& c : cases)
    {
        CDamagePlane& plane = MakePlane(0, 1);
        plane.SetPosition(DV(1000.0f, 0.0f, 600.0f));
        // The plane dies in a dive. The height part of the direction is dropped and the rest is
        // scaled to length 1, so the respawn direction becomes (0, 1, 0) and the point lies 400
        // back along it, at y = -400.
        plane.SetOrientation(DV(0.0f, 3.0f, -1.0f), DV(0.0f, 0.0f, 1.0f));
        plane.m_fClearFrom = c.m_fClearFrom;
        plane.ComputeRespawnPoint();
        EXPECT_FLOAT_EQ(plane.GetRespawnPosition().x, 1000.0f) << c.m_fClearFrom;
        EXPECT_NEAR(plane.GetRespawnPosition().y, -400.0f, 0.01f) << c.m_fClearFrom;
        EXPECT_NEAR(plane.GetRespawnPosition().z, c.m_fZ, 0.01f) << c.m_fClearFrom;
        EXPECT_EQ(plane.m_iLaneTests, c.m_iTests) << c.m_fClearFrom;
        EXPECT_NEAR(plane.GetRespawnDirection().y, 1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(plane.GetRespawnDirection().z, 0.0f);
    }
}

// The zero vector and one pointing straight up have nothing left once their height is removed, and
// scaling them would divide by zero, so x is used instead. Directions that do have a heading keep
// it.
TEST_F(CPlaneDamageTest, ARespawnDirectionWithoutAHeadingFacesAlongX)
{
    CRecordScope record(0);
    record.SetElements({20, 10, 20, 20, 10, 20});
    const struct
    {
        OrvexVector3f m_vGiven;
        OrvexVector3f m_vFaced;
    } cases[] = {{DV(0.0f, 0.0f, 0.0f), DV(1.0f, 0.0f, 0.0f)},
                 {DV(0.0f, 0.0f, 5.0f), DV(1.0f, 0.0f, 0.0f)},
                 {DV(-1.0f, 0.0f, 0.0f), DV(-1.0f, 0.0f, 0.0f)},
                 {DV(0.0f, -1.0f, 0.0f), DV(0.0f, -1.0f, 0.0f)}};
    for (const auto& c : cases)
    {
        CDamagePlane& plane = MakePlane(0, 1);
        plane.SetRespawnPosition(DV(10.0f, 20.0f, 300.0f));
        plane.SetRespawnDirection(c.m_vGiven);
        plane.Respawn();
        const OrvexVector3f vFaced = plane.GetGlobalDirection();
        EXPECT_NEAR(vFaced.x, c.m_vFaced.x, 1e-5f) << c.m_vGiven.x << " " << c.m_vGiven.y << " " << c.m_vGiven.z;
        EXPECT_NEAR(vFaced.y, c.m_vFaced.y, 1e-5f) << c.m_vGiven.x << " " << c.m_vGiven.y << " " << c.m_vGiven.z;
        EXPECT_NEAR(vFaced.z, 0.0f, 1e-5f);
        // The up vector is checked as well, because a direction alone would not reveal a plane
        // that comes back rolled over.
        const OrvexVector3f vUp = plane.GetGlobalUpDirection();
        EXPECT_NEAR(vUp.x, 0.0f, 1e-5f) << "level, upright";
        EXPECT_NEAR(vUp.y, 0.0f, 1e-5f);
        EXPECT_NEAR(vUp.z, 1.0f, 1e-5f);
    }
}

TEST_F(CPlaneDamageTest, ARespawnedPlaneIsWholeImmortalAndMutedUntilTheRespawnEnds)
{
    CRecordScope record(0);
    record.SetElements({20, 10, 20, 20, 10, 20});
    CDamagePlane& plane = MakePlane(0, 1);
    // A lost wing destroys the plane through the event, and the crashed state is set on top, so
    // the respawn has to undo health, destruction and state together.
    plane.GetPhysicalState()[2].m_fHealth = 0.0f;
    plane.GetPhysicalStateEvent().Fire(plane.GetPhysicalState());
    plane.SetPlaneState(EPS_CRASHED);
    ASSERT_TRUE(plane.IsDestroyed());
    plane.SetRespawnPosition(DV(10.0f, 20.0f, 300.0f));
    plane.SetRespawnDirection(DV(0.0f, 1.0f, 0.0f));
    plane.Respawn();
    EXPECT_FALSE(plane.IsDestroyed());
    EXPECT_TRUE(plane.IsImmortal());
    EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_FLYING);
    EXPECT_FLOAT_EQ(plane.GetTotalHitPoints(), 100.0f);
    EXPECT_FLOAT_EQ(plane.GetGlobalPosition().z, 300.0f);
    EXPECT_NEAR(plane.GetGlobalDirection().y, 1.0f, 1e-5f);
    // Cleared so that the next crash of this plane can be announced again.
    EXPECT_FALSE(plane.IsCrashEventSent());
    EXPECT_EQ(plane.GetDamageTally().m_iRespawned, 1);
    // Immortal: bullets and contacts leave it whole.
    CFakeWeapon gun(&plane);
    CFakeBullet bullet(&gun, EBT_ROCKET, 100.0f, 0.0f);
    // A rocket with a damage of 100, the type of bullet that destroyed a mortal AI plane in the
    // bullet test.
    plane.OnBulletHit(&bullet, 0);
    EXPECT_FALSE(plane.IsDestroyed());
    EXPECT_FLOAT_EQ(plane.GetControlFactor(), 0.0f) << "the pilot's input is muted";
    plane.FinishRespawn();
    EXPECT_FALSE(plane.IsImmortal());
    // Twelve steps of 0.1 make 1.2 seconds, a little more than the fade needs, so rounding in the
    // sum cannot leave it unfinished.
    for (int i = 0; i < 12; ++i)
        plane.Update(0.1f);
    EXPECT_GT(plane.GetControlFactor(), 0.99f) << "and fades back in over a second";
    // Once the respawn has ended the plane can be targeted again.
    EXPECT_NE(plane.GetDesc().m_uFlags & SInteractiveObjectDesc::FLAG_TARGETABLE, 0u);
}
} // namespace

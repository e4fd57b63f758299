// The falling and crashing plane controls on a plane over a flat terrain at z = 0.
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/CrashingPlaneControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/FallingPlaneControl.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Objects/Collisions/Aabb3dObject.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
// These tests drive the falling and the crashing plane control by hand, without the plane's own
// update loop. The fixture makes planes whose speed and terrain answer a test can set; the test
// then puts the plane in a state, builds a control on it and activates it. Each step calls
// SetPosition, followed in some tests by SetOrientation, with a fixed time, and the checks read
// the plane's position, state and rates afterwards. Wing losses reach an active control through
// the plane's physical state event. The plane's configuration record is global, so the fixture
// saves and restores it around each test.
OrvexVector3f CV(float x, float y, float z) { return OrvexVector3f(x, y, z); }

// A plane of six fixed parts whose speed, turn rates and crash flags the test sets; the
// terrain lies flat at z = 0 (or nowhere).
class CFallPlane : public CBasePlane
{
public:
    // Plane type 0 is the type whose record the fixture changes. Player 0 makes an AI plane and
    // player 1 a player's, which decides whether a deep fall switches the plane off.
    explicit CFallPlane(int32_t iPlayer) : CBasePlane(0)
    {
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_iPlayer = iPlayer;
        desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
        SetDescription(desc);
    }
    // Writes the inherited speed directly, so a control activated afterwards finds the plane
    // already moving at it.
    void SetFlightSpeed(float fSpeed) { m_fSpeed = fSpeed; }
    void SetTurnRates(const OrvexVector3f& v) { m_vAngularVelocity = v; }
    bool m_bTerrain = true;
    // Water everywhere, the terrain far under it.
    bool GetHeightAboveGroundAt(const OrvexVector3f& vPoint, float& fHeight) override
    {
        fHeight = vPoint.z;
        return false;
    }
    bool GetTerrainHeightAt(const OrvexVector3f& vPoint, float& fHeight) override
    {
        // With the terrain at z = 0 the height over it is the point's own z: a plane at -2.1 reads
        // as 2.1 under the terrain. The height is written even when the answer is false, so
        // callers have to go by the return value.
        fHeight = vPoint.z;
        return m_bTerrain;
    }
};

class CCrashControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(0);
        // The whole record is copied because it is shared by everything that uses plane type 0;
        // without the copy, changes would leak into later tests.
        m_Saved = *m_pRecord;
        m_pRecord->m_bPhysicalModelDataPresent = true;
        MsvcSrand(7);
    }
    void TearDown() override
    {
        // The planes go before the record is put back, so none of them sees it change while alive.
        m_vPlanes.clear();
        *m_pRecord = m_Saved;
    }
    CFallPlane& MakePlane(int32_t iPlayer = 0)
    {
        // Held by pointer, so a reference returned earlier stays valid when the vector grows.
        // Planes pile up until TearDown and therefore outlive the controls that tests build on
        // them.
        m_vPlanes.push_back(std::make_unique<CFallPlane>(iPlayer));
        CFallPlane& plane = *m_vPlanes.back();
        plane.SetPosition(CV(0.0f, 0.0f, 500.0f));
        // The controls' draws start from the same point whatever the plane's making drew.
        MsvcSrand(7);
        return plane;
    }

    GameObjectsTest::CTestMission m_Mission;
    SBasePlaneConfig* m_pRecord = nullptr;
    SBasePlaneConfig m_Saved;
    std::vector<std::unique_ptr<CFallPlane>> m_vPlanes;
};

TEST_F(CCrashControlsTest, TheLostWingsChooseTheTumbleOneWingRollsEachWay)
{
    // The sign of the roll tells the lost side: right gives -3 to -1, left the mirrored 1 to 3.
    // With none or both lost it may go either way, both lost allowing twice the range.
    const struct
    {
        bool m_bLeft;
        bool m_bRight;
        int32_t m_iKind;
        float m_fRollMin;
        float m_fRollMax;
    } cases[] = {{false, false, CFallingPlaneControl::NO_WING_LOST, -1.0f, 1.0f},
                 {false, true, CFallingPlaneControl::RIGHT_WING_LOST, -3.0f, -1.0f},
                 {true, false, CFallingPlaneControl::LEFT_WING_LOST, 1.0f, 3.0f},
                 {true, true, CFallingPlaneControl::BOTH_WINGS_LOST, -2.0f, 2.0f}};
    for (const auto& c : cases)
        for (int iTry = 0; iTry < 20; ++iTry)
        {
            CFallPlane& plane = MakePlane();
            // Part 2 is the left wing and part 3 the right; zero health counts as lost. This has
            // to be set before Activate, which picks the kind from the parts.
            if (c.m_bLeft)
                plane.GetPhysicalState()[2].m_fHealth = 0.0f;
            if (c.m_bRight)
                plane.GetPhysicalState()[3].m_fHealth = 0.0f;
            CFallingPlaneControl control(&plane);
            control.Activate();
            EXPECT_EQ(control.GetKind(), c.m_iKind);
            EXPECT_GE(control.GetBaseRates().z, c.m_fRollMin);
            EXPECT_LE(control.GetBaseRates().z, c.m_fRollMax);
            control.Deactivate();
        }
}

TEST_F(CCrashControlsTest, ASecondLostWingChoosesNewRatesBothLostNeverChangeAgain)
{
    CFallPlane& plane = MakePlane();
    plane.GetPhysicalState()[3].m_fHealth = 0.0f;
    CFallingPlaneControl control(&plane);
    control.Activate();
    ASSERT_EQ(control.GetKind(), CFallingPlaneControl::RIGHT_WING_LOST);
    // Fired with the same parts as at activation, so the control has to compare with what it
    // already knows and not treat every report as a new loss.
    plane.GetPhysicalStateEvent().Fire(plane.GetPhysicalState());
    EXPECT_EQ(control.GetKind(), CFallingPlaneControl::RIGHT_WING_LOST) << "nothing new lost";
    plane.GetPhysicalState()[2].m_fHealth = 0.0f;
    plane.GetPhysicalStateEvent().Fire(plane.GetPhysicalState());
    EXPECT_EQ(control.GetKind(), CFallingPlaneControl::BOTH_WINGS_LOST);
    // Kept to show that another report draws no new rates once both wings are gone.
    const OrvexVector3f vRates = control.GetBaseRates();
    plane.GetPhysicalStateEvent().Fire(plane.GetPhysicalState());
    EXPECT_FLOAT_EQ(control.GetBaseRates().z, vRates.z);
    // Deactivated, it hears no more.
    control.Deactivate();
    plane.GetPhysicalState()[2].m_fHealth = 20.0f;
    plane.GetPhysicalState()[3].m_fHealth = 20.0f;
    plane.GetPhysicalStateEvent().Fire(plane.GetPhysicalState());
    EXPECT_EQ(control.GetKind(), CFallingPlaneControl::BOTH_WINGS_LOST);
}

TEST_F(CCrashControlsTest, TheFallSpeedStaysWithinOneAndAHundredAndAFrameMovesAtMostSeven)
{
    const struct
    {
        float m_fStartSpeed;
        float m_fNoseZ;
        float m_fDeltaTime;
        float m_fSpeed;
        float m_fStep;
    } cases[] = {
        {50.0f, 0.0f, 0.1f, 50.0f, 5.0f},     // level: gravity adds nothing
        {0.0f, 0.0f, 0.1f, 1.0f, 0.1f},       // never below 1
        {99.0f, -1.0f, 0.5f, 100.0f, 7.0f},   // nose down: up to 100, a step of 7 at most
        {10.0f, 1.0f, 1.0f, 1.0f, 1.0f},      // nose up slows it to 1
    };
    for (const auto& c : cases)
    {
        CFallPlane& plane = MakePlane();
        plane.SetFlightSpeed(c.m_fStartSpeed);
        // Scales nose and up to unit length. For a nose z of -1 the length is 1.414, giving a nose
        // of (0.707, 0, -0.707) and an up of (0.707, 0, 0.707), square to each other.
        const float fLength = std::sqrt(1.0f + c.m_fNoseZ * c.m_fNoseZ);
        plane.SetOrientation(CV(1.0f / fLength, 0.0f, c.m_fNoseZ / fLength), CV(-c.m_fNoseZ / fLength, 0.0f, 1.0f / fLength));
        CFallingPlaneControl control(&plane);
        control.Activate();
        const OrvexVector3f vBefore = plane.GetGlobalPosition();
        const float fSpeed = control.SetPosition(c.m_fDeltaTime);
        EXPECT_NEAR(fSpeed, c.m_fSpeed, 0.01f) << c.m_fStartSpeed;
        // The step is speed times time, then capped: 50 x 0.1 = 5 passes, while 100 x 0.5 = 50 is
        // cut to 7.
        EXPECT_NEAR((plane.GetGlobalPosition() - vBefore).Length(), c.m_fStep, 0.01f) << c.m_fStartSpeed;
        control.Deactivate();
    }
}

TEST_F(CCrashControlsTest, APlaneOffItsLandingPlaceWithTheNoseUpMovesLevel)
{
    CFallPlane& plane = MakePlane();
    // Passing through the landed state first is what marks the fall as starting from a landing
    // place; a fall from flight would follow the nose.
    plane.SetPlaneState(EPS_LANDED);
    plane.SetPlaneState(EPS_FALLING);
    plane.SetFlightSpeed(10.0f);
    plane.SetOrientation(CV(1.0f, 0.0f, 1.0f), CV(-1.0f, 0.0f, 1.0f));
    CFallingPlaneControl control(&plane);
    control.Activate();
    control.SetPosition(0.1f);
    // Along a nose 45 degrees up, a step of about 1 would climb by some 0.7, so an unchanged
    // height shows that the upward part is dropped, while x still grows.
    EXPECT_FLOAT_EQ(plane.GetGlobalPosition().z, 500.0f);
    EXPECT_GT(plane.GetGlobalPosition().x, 0.0f);
    control.Deactivate();
}

TEST_F(CCrashControlsTest, AnAIPlaneFallingBelowFifteenUnderZeroIsSwitchedOffAPlayersIsNot)
{
    for (int32_t iPlayer : {0, 1})
    {
        CFallPlane& plane = MakePlane(iPlayer);
        // Just above the limit: nose down at 10 or more for 0.1 s drops at least 1, to about -15.9
        // or lower, so a single step crosses -15.
        plane.SetPosition(CV(0.0f, 0.0f, -14.9f));
        plane.SetOrientation(CV(0.0f, 0.0f, -1.0f), CV(1.0f, 0.0f, 0.0f));
        plane.SetFlightSpeed(10.0f);
        CFallingPlaneControl control(&plane);
        control.Activate();
        control.SetPosition(0.1f);
        EXPECT_EQ(plane.IsEnabled(), iPlayer != 0) << iPlayer;
        control.Deactivate();
    }
}

TEST_F(CCrashControlsTest, TheTumbleFadesInAndTheNoseIsPulledDown)
{
    CFallPlane& plane = MakePlane();
    plane.SetFlightSpeed(30.0f);
    CFallingPlaneControl control(&plane);
    control.Activate();
    // At once the base rates count for nothing: only the entry rates (0) and the sines.
    control.SetPosition(0.0f);
    const OrvexVector3f* pRates = control.SetOrientation(0.0f);
    EXPECT_FLOAT_EQ(pRates->x, 0.0f);
    // 200 steps of 0.05 s make the 10 seconds; a nose z of -0.5 is 30 degrees below the horizon.
    for (int i = 0; i < 200; ++i)
    {
        control.SetPosition(0.05f);
        control.SetOrientation(0.05f);
    }
    EXPECT_LT(plane.GetGlobalDirection().z, -0.5f) << "after 10 s the nose points down";
    control.Deactivate();
}

TEST_F(CCrashControlsTest, APlaneDestroyedOnTheGroundIsCrashedOnItsSecondStepWithoutMoving)
{
    CFallPlane& plane = MakePlane();
    plane.SetPlaneState(EPS_LANDED);
    plane.SetPlaneState(EPS_CRASHING);
    plane.SetFlightSpeed(20.0f);
    CCrashingPlaneControl control(&plane);
    control.Activate();
    const OrvexVector3f vBefore = plane.GetGlobalPosition();
    // The returned speed is a token 0.01, not the 20 the plane had, which would have moved it by 2
    // in this step.
    EXPECT_FLOAT_EQ(control.SetPosition(0.1f), 0.01f);
    EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_CRASHING);
    control.SetPosition(0.1f);
    EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_CRASHED);
    EXPECT_FLOAT_EQ((plane.GetGlobalPosition() - vBefore).Length(), 0.0f);
}

TEST_F(CCrashControlsTest, ABrokenUpPlaneSinksForTwoSecondsOrStopsWhereItWouldLieTwoUnderTheTerrain)
{
    // Two seconds in steps of 0.1 are 20 steps; the upper bound of 22 leaves room for rounding in
    // the summed time. The other two cases have to end on their first step, before any movement.
    const struct
    {
        const char* m_szName;
        float m_fHeight; // over the terrain
        bool m_bTerrain;
        int m_iMinSteps;
        int m_iMaxSteps;
        bool m_bMoves;
    } cases[] = {{"deep water", 100.0f, true, 20, 22, true},
                 {"two under the terrain", -2.1f, true, 1, 1, false},
                 {"no terrain", 100.0f, false, 1, 1, false}};
    for (const auto& c : cases)
    {
        CFallPlane& plane = MakePlane();
        plane.SetPosition(CV(0.0f, 0.0f, c.m_fHeight));
        plane.m_bTerrain = c.m_bTerrain;
        // Set flying first, so that the crash comes from the air and not from a landed plane,
        // which would crash without moving.
        plane.SetPlaneState(EPS_FLYING);
        plane.SetFlightSpeed(30.0f);
        // It breaks up on the water.
        ICollisionallObject3dInterface::SCollisionInfo info;
        CAabb3dObject water(CV(-1.0f, -1.0f, -1.0f), CV(1.0f, 1.0f, 1.0f));
        water.SetGroup(4);
        // The set holds a pointer to the local box, which must live until OnObjectCollision
        // returns.
        info.m_CollisionalObjectSet.Add(&water);
        plane.OnObjectCollision(&info);
        ASSERT_TRUE(plane.IsBrokenUp()) << c.m_szName;
        ASSERT_EQ(plane.GetPlaneState().m_iState, EPS_CRASHING) << c.m_szName;
        CCrashingPlaneControl control(&plane);
        control.Activate();
        EXPECT_NEAR(control.GetVelocity().Length(), 6.0f, 0.01f) << "a fifth of its speed";
        const OrvexVector3f vBefore = plane.GetGlobalPosition();
        int iSteps = 0;
        // The cap of 100 ends the loop if the plane never reaches the crashed state; the check on
        // the largest step count then fails instead of the test hanging.
        while (plane.GetPlaneState().m_iState != EPS_CRASHED && iSteps < 100)
        {
            control.SetPosition(0.1f);
            control.SetOrientation(0.1f);
            ++iSteps;
        }
        EXPECT_GE(iSteps, c.m_iMinSteps) << c.m_szName;
        EXPECT_LE(iSteps, c.m_iMaxSteps) << c.m_szName;
        EXPECT_EQ((plane.GetGlobalPosition() - vBefore).Length() > 0.0f, c.m_bMoves) << c.m_szName;
        if (c.m_bMoves)
        {
            EXPECT_LT(plane.GetGlobalPosition().z, c.m_fHeight - 0.5f) << c.m_szName;
        }
    }
}

TEST_F(CCrashControlsTest, AGroundCrashSlidesSettlesAndItsTurnFadesOutAtTwoSeconds)
{
    CFallPlane& plane = MakePlane();
    plane.SetPosition(CV(0.0f, 0.0f, 3.0f));
    plane.SetPlaneState(EPS_LANDED);
    plane.SetFlightSpeed(20.0f);
    plane.CrashOnGround();
    ASSERT_TRUE(plane.IsGroundCrashed());
    CCrashingPlaneControl control(&plane);
    control.Activate();
    EXPECT_FLOAT_EQ(control.GetSettlingHeight(), 0.0f);
    float fFirstRate = 0.0f;
    // Both starting values would fail the checks below, so a loop that never ran could not pass.
    float fLastRate = 1.0f;
    // 25 steps cover 2.5 s, enough to pass the two second mark. The state is tested only at the
    // top, so the step that makes the plane crashed still records its turn rate, the one expected
    // to be zero.
    for (int i = 0; i < 25 && plane.GetPlaneState().m_iState != EPS_CRASHED; ++i)
    {
        control.SetPosition(0.1f);
        const OrvexVector3f* pRates = control.SetOrientation(0.1f);
        if (i == 0)
            fFirstRate = std::fabs(pRates->y);
        fLastRate = std::fabs(pRates->y);
    }
    EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_CRASHED);
    EXPECT_GT(plane.GetGlobalPosition().x, 5.0f) << "it slid on along its nose";
    // From a height of 3 the plane has to end between -0.5 and 1, which allows for a resting place
    // that is not exactly at z = 0.
    EXPECT_LT(plane.GetGlobalPosition().z, 1.0f) << "and settled onto the terrain";
    EXPECT_GT(plane.GetGlobalPosition().z, -0.5f) << "not into it";
    EXPECT_GT(fFirstRate, 0.0f);
    EXPECT_FLOAT_EQ(fLastRate, 0.0f) << "the turn stops at two seconds";
}
} // namespace

// The path control: its delay, the turn toward the path's start, the straight approach, the
// following with its end on open and closed paths, a restart on the same path, the jump onto
// the path, and paths and positions that give no direction.
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PathControl.h"

#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/PathNode3D.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr float PATH_CONTROL_TEST_FRAME = 1.0f / 60.0f;

// An owner, a straight path of the given ends and length, and the control driving the owner.
class CPathControlTest : public ::testing::Test
{
protected:
    void MakePath(const OrvexVector3f& vFrom, const OrvexVector3f& vTo, bool bClosed = false)
    {
        for (const OrvexVector3f& v : {vFrom, vTo})
        {
            m_Nodes.push_back(std::make_unique<PathNode3D>(v, v, v));
            m_Path.AddNode(m_Nodes.back().get());
        }
        m_Path.SetLength((vTo - vFrom).Length());
        m_Path.SetClosed(bClosed);
    }

    // A path of three nodes bending left at (100, 0, 0) to (100, 100, 0), 200 long.
    void AddBend()
    {
        for (const OrvexVector3f& v :
             {OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(100.0f, 0.0f, 0.0f), OrvexVector3f(100.0f, 100.0f, 0.0f)})
        {
            m_Nodes.push_back(std::make_unique<PathNode3D>(v, v, v));
            m_Path.AddNode(m_Nodes.back().get());
        }
        m_Path.SetLength(200.0f);
    }

    // Frames of the extension's order: position, then orientation; the speeds returned.
    std::vector<float> Run(int iFrames, float fDt = PATH_CONTROL_TEST_FRAME)
    {
        std::vector<float> vSpeeds;
        for (int i = 0; i < iFrames; ++i)
        {
            vSpeeds.push_back(m_Control.SetPosition(fDt));
            m_Control.SetOrientation(fDt);
        }
        return vSpeeds;
    }

    std::vector<std::unique_ptr<PathNode3D>> m_Nodes;
    CPath3D m_Path;
    CEntity3D m_Owner;
    CPathControl m_Control{&m_Owner};
};
} // namespace

TEST_F(CPathControlTest, ADelayOfTwoSecondsReturnsNothingThroughTheFrameThatEndsIt)
{
    MakePath(OrvexVector3f(100.0f, 0.0f, 0.0f), OrvexVector3f(200.0f, 0.0f, 0.0f));
    m_Control.Start(&m_Path, 10.0f, 2.0f);
    int iZeroFrames = 0;
    while (m_Control.SetPosition(PATH_CONTROL_TEST_FRAME) == 0.0f && iZeroFrames < 1000)
        ++iZeroFrames;
    // 120 frames count the delay down to about 0 (float steps), one more finds it below 0 and
    // still returns 0; the next one moves.
    EXPECT_GE(iZeroFrames, 121);
    EXPECT_LE(iZeroFrames, 122);
    EXPECT_FALSE(m_Control.IsWaiting());
    EXPECT_TRUE(m_Control.IsTurning());
    // In exact steps of 0.5 s: four frames bring the delay to 0, the fifth takes it below, the
    // sixth finds it below 0 and still returns 0, the seventh returns the speed.
    CEntity3D owner;
    CPathControl control(&owner);
    control.Start(&m_Path, 10.0f, 2.0f);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(control.SetPosition(0.5f), 0.0f) << i;
    EXPECT_EQ(control.SetPosition(0.5f), 10.0f);
}

TEST_F(CPathControlTest, AStartStraightAheadEndsTheTurnAtOnceAndTheApproachBeginsOnTheNextMove)
{
    MakePath(OrvexVector3f(100.0f, 0.0f, 0.0f), OrvexVector3f(200.0f, 0.0f, 0.0f));
    m_Control.Start(&m_Path, 10.0f, 0.0f);
    EXPECT_TRUE(m_Control.IsTurning());
    EXPECT_EQ(m_Control.SetPosition(0.5f), 10.0f); // turning: not moved
    EXPECT_EQ(m_Owner.GetGlobalPosition().x, 0.0f);
    m_Control.SetOrientation(0.5f);
    EXPECT_FALSE(m_Control.IsTurning());
    EXPECT_TRUE(m_Control.IsApproaching());
    EXPECT_EQ(m_Control.SetPosition(0.5f), 10.0f);
    EXPECT_NEAR(m_Owner.GetGlobalPosition().x, 5.0f, 1e-5f);
}

TEST_F(CPathControlTest, TheTurnGoesTheShorterWayAtFifteenDegreesASecondUntilItFacesTheStart)
{
    struct SCase
    {
        OrvexVector3f m_vStart;
        float m_fSign;
    };
    // The owner stands off the origin: nothing but the turn may change its heading.
    const OrvexVector3f vAt(5.0f, 5.0f, 0.0f);
    for (const SCase& c : {SCase{OrvexVector3f(0.0f, 100.0f, 0.0f), 1.0f}, SCase{OrvexVector3f(0.0f, -100.0f, 0.0f), -1.0f}})
    {
        SCOPED_TRACE(c.m_fSign);
        CEntity3D owner;
        owner.SetPosition(vAt);
        CPath3D path;
        const OrvexVector3f vFirst = vAt + c.m_vStart;
        const OrvexVector3f vSecond = vAt + c.m_vStart * 2.0f;
        PathNode3D a(vFirst, vFirst, vFirst);
        PathNode3D b(vSecond, vSecond, vSecond);
        path.AddNode(&a);
        path.AddNode(&b);
        path.SetLength(100.0f);
        CPathControl control(&owner);
        control.Start(&path, 10.0f, 0.0f);
        EXPECT_NEAR(control.GetTurnRate(), c.m_fSign * 6.2831855f / 24.0f, 1e-6f);
        // 90 degrees at 15 per second: 6 s, then the approach.
        control.SetOrientation(1.0f);
        const OrvexVector3f vAfterOne = owner.GetGlobalDirection();
        EXPECT_NEAR(std::atan2(vAfterOne.y, vAfterOne.x), c.m_fSign * 15.0f * 3.14159265f / 180.0f, 1e-4f);
        int iFrames = 1;
        while (control.IsTurning() && iFrames < 100)
        {
            control.SetOrientation(0.1f);
            ++iFrames;
        }
        EXPECT_TRUE(control.IsApproaching());
        EXPECT_NEAR(owner.GetGlobalDirection().y, c.m_fSign, 1e-3f);
        EXPECT_GE(iFrames, 50);
        EXPECT_LE(iFrames, 52);
    }
}

// A start point 135 degrees to the left (behind the owner) is turned to leftwards, the whole
// way; in steps of a second (15 degrees) the turn stops on the step after the one that passed
// the start's direction, as the angle grows again.
TEST_F(CPathControlTest, ATurnFromBehindGoesTheShorterWayAndStopsOnceTheAngleGrows)
{
    const float fRadians = 135.0f * 3.14159265f / 180.0f;
    MakePath(OrvexVector3f(std::cos(fRadians), std::sin(fRadians), 0.0f) * 100.0f,
             OrvexVector3f(std::cos(fRadians), std::sin(fRadians), 0.0f) * 200.0f);
    m_Control.Start(&m_Path, 10.0f, 0.0f);
    EXPECT_GT(m_Control.GetTurnRate(), 0.0f) << "to the left";
    int iFrames = 0;
    while (m_Control.IsTurning() && iFrames < 100)
    {
        m_Control.SetOrientation(0.1f);
        ++iFrames;
    }
    EXPECT_GE(iFrames, 90);
    EXPECT_LE(iFrames, 92);
    EXPECT_NEAR(std::atan2(m_Owner.GetGlobalDirection().y, m_Owner.GetGlobalDirection().x), fRadians, 0.02f);

    // 100 degrees in steps of 15: 105 after seven steps (5 past), 120 after eight (the angle
    // grew): the turn ends there.
    CEntity3D owner;
    CPath3D path;
    const float fCoarse = 100.0f * 3.14159265f / 180.0f;
    const OrvexVector3f vStart(std::cos(fCoarse) * 100.0f, std::sin(fCoarse) * 100.0f, 0.0f);
    PathNode3D a(vStart, vStart, vStart);
    PathNode3D b(vStart * 2.0f, vStart * 2.0f, vStart * 2.0f);
    path.AddNode(&a);
    path.AddNode(&b);
    path.SetLength(100.0f);
    CPathControl control(&owner);
    control.Start(&path, 10.0f, 0.0f);
    int iSteps = 0;
    while (control.IsTurning() && iSteps < 40)
    {
        control.SetOrientation(1.0f);
        ++iSteps;
    }
    EXPECT_EQ(iSteps, 9);
    EXPECT_NEAR(std::atan2(owner.GetGlobalDirection().y, owner.GetGlobalDirection().x) * 180.0f / 3.14159265f,
                120.0f, 0.1f);
}

TEST_F(CPathControlTest, TheApproachEndsWithoutAMoveOnceTheStepWouldLandWithinTenUnits)
{
    struct SCase
    {
        float m_fStartX;     // start point straight ahead
        bool m_bEndsNow;     // the first approach step lands at distance squared <= 100
    };
    // Speed 10, dt 1: the step lands at start - 10 (exactly 100) or start - 10.5 (110.25).
    for (const SCase& c : {SCase{20.0f, true}, SCase{20.5f, false}})
    {
        SCOPED_TRACE(c.m_fStartX);
        CEntity3D owner;
        CPath3D path;
        PathNode3D a(OrvexVector3f(c.m_fStartX, 0.0f, 0.0f), OrvexVector3f(), OrvexVector3f());
        PathNode3D b(OrvexVector3f(c.m_fStartX + 50.0f, 0.0f, 0.0f), OrvexVector3f(), OrvexVector3f());
        path.AddNode(&a);
        path.AddNode(&b);
        path.SetLength(50.0f);
        CPathControl control(&owner);
        control.Start(&path, 10.0f, 0.0f);
        control.SetOrientation(1.0f);
        ASSERT_TRUE(control.IsApproaching());
        EXPECT_EQ(control.SetPosition(1.0f), 10.0f);
        EXPECT_EQ(control.IsFollowing(), c.m_bEndsNow);
        EXPECT_EQ(control.IsApproaching(), !c.m_bEndsNow);
        EXPECT_EQ(owner.GetGlobalPosition().x, c.m_bEndsNow ? 0.0f : 10.0f);
        if (c.m_bEndsNow)
        {
            EXPECT_EQ(control.GetTargetPoint().x, c.m_fStartX);
        }
    }
}

TEST_F(CPathControlTest, AnOpenPathFinishesAtOneAndAClosedOneWraps)
{
    for (bool bClosed : {false, true})
    {
        SCOPED_TRACE(bClosed);
        CEntity3D owner;
        CPath3D path;
        PathNode3D a(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(), OrvexVector3f());
        PathNode3D b(OrvexVector3f(100.0f, 0.0f, 0.0f), OrvexVector3f(), OrvexVector3f());
        path.AddNode(&a);
        path.AddNode(&b);
        path.SetLength(100.0f);
        path.SetClosed(bClosed);
        CPathControl control(&owner);
        control.StartAt(&path, 10.0f, 0.0f, 0.95f);
        EXPECT_NEAR(control.GetParameterSpeed(), 0.1f, 1e-7f);
        EXPECT_EQ(control.SetPosition(1.0f), 10.0f); // t = 1.05
        EXPECT_EQ(control.IsFinished(), !bClosed);
        if (bClosed)
            EXPECT_NEAR(control.GetPathPosition(), 0.05f, 1e-5f);
        else
            EXPECT_EQ(control.GetPathPosition(), 1.0f);
        const float fX = owner.GetGlobalPosition().x;
        EXPECT_EQ(control.SetPosition(1.0f), 10.0f); // a finished control still returns its speed
        EXPECT_EQ(owner.GetGlobalPosition().x == fX, !bClosed);
    }
}

// t reaching 1 exactly is not past the end yet; a path shorter than a unit is followed like
// any other.
TEST_F(CPathControlTest, AnOpenPathEndsOnlyOnceTPassesOneAndAShortPathIsFollowed)
{
    MakePath(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(0.5f, 0.0f, 0.0f));
    m_Control.StartAt(&m_Path, 0.25f, 0.0f, 0.5f);
    EXPECT_EQ(m_Control.GetParameterSpeed(), 0.5f);
    EXPECT_EQ(m_Control.SetPosition(1.0f), 0.25f);
    EXPECT_EQ(m_Control.GetPathPosition(), 1.0f);
    EXPECT_FALSE(m_Control.IsFinished());
    m_Control.SetPosition(1.0f);
    EXPECT_TRUE(m_Control.IsFinished());
}

TEST_F(CPathControlTest, StartOnTheSamePathAtSpeedZeroStopsInPlaceAndAPositiveSpeedResumes)
{
    MakePath(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(100.0f, 0.0f, 0.0f));
    m_Control.StartAt(&m_Path, 10.0f, 0.0f, 0.5f);
    Run(1);
    const float fT = m_Control.GetPathPosition();
    const float fX = m_Owner.GetGlobalPosition().x;
    for (float fStop : {0.0f, -5.0f})
    {
        m_Control.Start(&m_Path, fStop, 0.0f);
        EXPECT_TRUE(m_Control.IsStopped()) << fStop;
        for (float fSpeed : Run(3))
            EXPECT_EQ(fSpeed, 0.0f) << fStop;
        EXPECT_EQ(m_Control.GetPathPosition(), fT) << fStop;
        EXPECT_EQ(m_Owner.GetGlobalPosition().x, fX) << fStop;
    }
    m_Control.Start(&m_Path, 0.5f, 0.0f);
    EXPECT_FALSE(m_Control.IsStopped()) << "any speed above 0 moves";
    m_Control.Start(&m_Path, 20.0f, 0.0f);
    EXPECT_TRUE(m_Control.IsFollowing());
    EXPECT_EQ(Run(1)[0], 20.0f);
    EXPECT_NEAR(m_Control.GetPathPosition(), fT + PATH_CONTROL_TEST_FRAME * 0.2f, 1e-6f);
    // A new speed gives a new parameter speed.
    m_Control.SetSpeed(30.0f);
    EXPECT_NEAR(m_Control.GetParameterSpeed(), 0.3f, 1e-6f);
}

TEST_F(CPathControlTest, AnotherPathRestartsFromTheTurnWhateverTheControlWasDoing)
{
    // Approaching, stopped, finished: a new path clears each; no path at all stops.
    {
        MakePath(OrvexVector3f(100.0f, 0.0f, 0.0f), OrvexVector3f(200.0f, 0.0f, 0.0f));
        CPath3D other;
        PathNode3D a(OrvexVector3f(0.0f, 50.0f, 0.0f), OrvexVector3f(), OrvexVector3f());
        PathNode3D b(OrvexVector3f(0.0f, 80.0f, 0.0f), OrvexVector3f(), OrvexVector3f());
        other.AddNode(&a);
        other.AddNode(&b);
        other.SetLength(30.0f);
        CEntity3D owner;
        CPathControl control(&owner);
        control.Start(&m_Path, 10.0f, 0.0f);
        control.SetOrientation(0.1f);
        ASSERT_TRUE(control.IsApproaching());
        control.Start(&other, 10.0f, 0.0f);
        EXPECT_FALSE(control.IsApproaching());
        EXPECT_EQ(control.SetPosition(0.5f), 10.0f);
        EXPECT_EQ(owner.GetGlobalPosition().x, 0.0f) << "turning: not moved";

        control.Start(&m_Path, 0.0f, 0.0f);
        ASSERT_TRUE(control.IsStopped());
        control.Start(&other, 10.0f, 0.0f);
        EXPECT_FALSE(control.IsStopped());

        control.StartAt(&m_Path, 10.0f, 0.0f, 0.99f);
        control.SetPosition(1.0f);
        ASSERT_TRUE(control.IsFinished());
        control.Start(&other, 10.0f, 0.0f);
        EXPECT_FALSE(control.IsFinished());

        control.Start(nullptr, 10.0f, 0.0f);
        EXPECT_TRUE(control.IsStopped());
        EXPECT_EQ(control.SetPosition(0.5f), 0.0f);
    }

    CPath3D path;
    PathNode3D from(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(), OrvexVector3f());
    PathNode3D to(OrvexVector3f(100.0f, 0.0f, 0.0f), OrvexVector3f(), OrvexVector3f());
    path.AddNode(&from);
    path.AddNode(&to);
    path.SetLength(100.0f);
    m_Control.StartAt(&path, 10.0f, 0.0f, 0.5f);
    CPath3D other;
    PathNode3D a(OrvexVector3f(0.0f, 50.0f, 0.0f), OrvexVector3f(), OrvexVector3f());
    PathNode3D b(OrvexVector3f(0.0f, 80.0f, 0.0f), OrvexVector3f(), OrvexVector3f());
    other.AddNode(&a);
    other.AddNode(&b);
    other.SetLength(30.0f);
    m_Control.Start(&other, 10.0f, 0.0f);
    EXPECT_TRUE(m_Control.IsTurning());
    EXPECT_FALSE(m_Control.IsFollowing());
    EXPECT_EQ(m_Control.GetPathPosition(), 0.0f);
    EXPECT_EQ(m_Control.GetStartPoint().y, 50.0f);
}

TEST_F(CPathControlTest, SetPathPositionPlacesTheOwnerOnThePathLookingAlongIt)
{
    struct SCase
    {
        float m_fT;
        float m_fSpeed; // parameter speed speed / 100
    };
    // 0.99 at a parameter speed above 0.2 looks from t toward t + c beyond 1 (the segment's own
    // direction, since the straight path goes on past its end).
    for (const SCase& c : {SCase{0.5f, 10.0f}, SCase{0.99f, 30.0f}, SCase{0.0f, 10.0f}})
    {
        SCOPED_TRACE(c.m_fT);
        CEntity3D owner;
        CPath3D path;
        PathNode3D a(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(), OrvexVector3f());
        PathNode3D b(OrvexVector3f(0.0f, 100.0f, 0.0f), OrvexVector3f(), OrvexVector3f());
        path.AddNode(&a);
        path.AddNode(&b);
        path.SetLength(100.0f);
        CPathControl control(&owner);
        control.StartAt(&path, c.m_fSpeed, 5.0f, c.m_fT);
        EXPECT_FALSE(control.IsWaiting());
        EXPECT_TRUE(control.IsFollowing());
        EXPECT_NEAR(owner.GetGlobalPosition().y, 100.0f * c.m_fT, 1e-4f);
        EXPECT_NEAR(owner.GetGlobalDirection().y, 1.0f, 1e-5f);
        EXPECT_NEAR(owner.GetGlobalUpDirection().z, 1.0f, 1e-5f);
    }
}

// While following, the owner looks at the path point it aims at; when the components of the
// way there add up to nothing (not its length: (1, -1, 0) too) it keeps its heading.
TEST_F(CPathControlTest, AFollowingOwnerLooksAtItsPathPointUnlessTheWayThereSumsToNothing)
{
    struct SCase
    {
        OrvexVector3f m_vOwner; // where the owner is put after the position update
        OrvexVector3f m_vLook;  // the heading expected
    };
    // The path point aimed at is (50, 0, 0); the owner faces +x.
    for (const SCase& c : {SCase{OrvexVector3f(50.0f, -10.0f, 0.0f), OrvexVector3f(0.0f, 1.0f, 0.0f)},
                           SCase{OrvexVector3f(46.0f, -3.0f, 0.0f), OrvexVector3f(0.8f, 0.6f, 0.0f)},
                           SCase{OrvexVector3f(40.0f, 10.0f, 0.0f), OrvexVector3f(1.0f, 0.0f, 0.0f)},
                           SCase{OrvexVector3f(49.0f, 0.0f, 1.0f), OrvexVector3f(1.0f, 0.0f, 0.0f)}})
    {
        SCOPED_TRACE(testing::Message() << c.m_vOwner.x << " " << c.m_vOwner.y);
        CEntity3D owner;
        CPath3D path;
        PathNode3D a(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(), OrvexVector3f());
        PathNode3D b(OrvexVector3f(100.0f, 0.0f, 0.0f), OrvexVector3f(), OrvexVector3f());
        path.AddNode(&a);
        path.AddNode(&b);
        path.SetLength(100.0f);
        CPathControl control(&owner);
        control.StartAt(&path, 10.0f, 0.0f, 0.5f);
        control.SetPosition(0.1f);
        owner.SetPosition(c.m_vOwner);
        control.SetOrientation(0.1f);
        const OrvexVector3f vLook = owner.GetGlobalDirection();
        EXPECT_NEAR(vLook.x, c.m_vLook.x, 1e-5f);
        EXPECT_NEAR(vLook.y, c.m_vLook.y, 1e-5f);
        EXPECT_NEAR(vLook.z, c.m_vLook.z, 1e-5f);
    }
}

// Put on the path, the owner looks along the step of 0.05 s: from the point a step back to its
// point, or, when the step reaches past the path's end, from its point to the point a step on;
// with no speed (no step) the way from the path's end to its point gives the heading.
TEST_F(CPathControlTest, SetPathPositionTakesItsHeadingFromTheStepOrFromThePathsEnd)
{
    AddBend();
    struct SCase
    {
        float m_fSpeed; // parameter speed speed / 200, step a twentieth of it
        bool m_bAhead;  // t + step beyond 1
    };
    const float fT = 0.5f;
    for (const SCase& c : {SCase{4000.0f, true}})
    {
        SCOPED_TRACE(c.m_fSpeed);
        CEntity3D owner;
        CPathControl control(&owner);
        control.StartAt(&m_Path, c.m_fSpeed, 0.0f, fT);
        const float fStep = control.GetParameterSpeed() * 0.05f;
        ASSERT_EQ(fT + fStep > 1.0f, c.m_bAhead);
        const OrvexVector3f vAt = m_Path.GetPoint(fT); // each point a copy: GetPoint reuses its answer
        const OrvexVector3f vNext = m_Path.GetPoint(fT + fStep);
        const OrvexVector3f vPrevious = m_Path.GetPoint(fT - fStep);
        const OrvexVector3f vAhead = (vNext - vAt) * (1.0f / (vNext - vAt).Length());
        const OrvexVector3f vBehind = (vAt - vPrevious) * (1.0f / (vAt - vPrevious).Length());
        ASSERT_GT((vAhead - vBehind).Length(), 0.01f) << "the bend tells them apart";
        const OrvexVector3f& vExpected = c.m_bAhead ? vAhead : vBehind;
        EXPECT_NEAR(owner.GetGlobalDirection().x, vExpected.x, 1e-4f);
        EXPECT_NEAR(owner.GetGlobalDirection().y, vExpected.y, 1e-4f);
    }

    CEntity3D owner;
    CPathControl control(&owner);
    control.StartAt(&m_Path, 0.0f, 0.0f, fT);
    const OrvexVector3f vMiddle = m_Path.GetPoint(0.5f); // each point a copy: GetPoint reuses its answer
    const OrvexVector3f vEnd = m_Path.GetPoint(1.0f);
    const OrvexVector3f vFromEnd = vMiddle - vEnd;
    const OrvexVector3f vExpectedFromEnd = vFromEnd * (1.0f / vFromEnd.Length());
    EXPECT_NEAR(owner.GetGlobalDirection().x, vExpectedFromEnd.x, 1e-4f);
    EXPECT_NEAR(owner.GetGlobalDirection().y, vExpectedFromEnd.y, 1e-4f);
}

TEST_F(CPathControlTest, AZeroLengthPathOrAnOwnerOnTheStartPointDoesNotSpin)
{
    // All nodes at the owner's place: no direction to look along, no angle to turn.
    MakePath(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 0.0f));
    m_Owner.SetOrientation(OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
    m_Control.Start(&m_Path, 10.0f, 0.0f);
    m_Control.SetOrientation(1.0f);
    EXPECT_FALSE(m_Control.IsTurning());
    EXPECT_NEAR(m_Owner.GetGlobalDirection().y, 1.0f, 1e-6f);
    m_Control.SetPathPosition(0.5f);
    EXPECT_NEAR(m_Owner.GetGlobalDirection().y, 1.0f, 1e-6f);
    EXPECT_NEAR(m_Owner.GetGlobalDirection().x, 0.0f, 1e-6f);
}

TEST_F(CPathControlTest, APathWithoutLengthHoldsItsOwnerAClosedOneForeverAnOpenOneFinishing)
{
    struct SCase
    {
        bool m_bClosed;
        float m_fLength; // what the scene gave
    };
    for (const SCase& c : {SCase{true, 0.0f}, SCase{true, -1.0f}, SCase{false, 0.0f}})
    {
        SCOPED_TRACE(testing::Message() << "closed " << c.m_bClosed << " length " << c.m_fLength);
        CEntity3D owner;
        CPath3D path;
        const OrvexVector3f vAt(50.0f, 20.0f, 0.0f);
        PathNode3D a(vAt, vAt, vAt);
        PathNode3D b(vAt, vAt, vAt);
        path.AddNode(&a);
        path.AddNode(&b);
        path.SetLength(c.m_fLength);
        path.SetClosed(c.m_bClosed);
        CPathControl control(&owner);
        control.StartAt(&path, 10.0f, 0.0f, 0.0f);
        EXPECT_EQ(control.GetParameterSpeed(), 0.0f);
        for (int i = 0; i < 10; ++i)
        {
            const float fSpeed = control.SetPosition(PATH_CONTROL_TEST_FRAME);
            control.SetOrientation(PATH_CONTROL_TEST_FRAME);
            // A closed path holds (no speed); an open one is finished and returns its speed.
            EXPECT_EQ(fSpeed, c.m_bClosed ? 0.0f : 10.0f) << i;
        }
        EXPECT_EQ(control.IsFinished(), !c.m_bClosed);
        EXPECT_EQ(control.GetPathPosition(), c.m_bClosed ? 0.0f : 1.0f);
        const OrvexVector3f vPosition = owner.GetGlobalPosition();
        EXPECT_EQ(vPosition.x, vAt.x);
        EXPECT_EQ(vPosition.y, vAt.y);
        EXPECT_EQ(vPosition.z, vAt.z);
        // (The turn toward the start point that StartAt leaves running goes on: a heading, not
        // a number that is none.)
        const OrvexVector3f vForward = owner.GetGlobalDirection();
        EXPECT_TRUE(std::isfinite(vForward.x) && std::isfinite(vForward.y) && std::isfinite(vForward.z));
        EXPECT_EQ(control.GetTargetPoint().x, vAt.x);
    }
}

TEST_F(CPathControlTest, AVerticalSegmentKeepsTheForwardAxisAndIsReported)
{
    MakePath(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 100.0f));
    CReportCapture reports;
    m_Control.StartAt(&m_Path, 10.0f, 0.0f, 0.0f);
    m_Control.SetPosition(0.1f); // aims at the path's point at 0, the origin
    m_Owner.SetOrientation(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
    m_Owner.SetGlobalPosition(OrvexVector3f(0.0f, 0.0f, -10.0f));
    m_Control.SetOrientation(0.1f);
    EXPECT_NEAR(m_Owner.GetGlobalDirection().x, 1.0f, 1e-6f);
    EXPECT_TRUE(reports.Contains("Path segment is vertical - Blame designer!"));
}

TEST(AngularVelocityParams, TheDefaultsAreFilledIn)
{
    struct CPlainControl : IObjectControl
    {
        void Activate() override {}
        void Deactivate() override {}
        float SetPosition(float) override { return 0.0f; }
        const OrvexVector3f* SetOrientation(float) override { return nullptr; }
    } control;
    SAngularVelocityParams params;
    control.GetAngularVelocityParams(params);
    EXPECT_EQ(params.m_vRates.x, 0.7f);
    EXPECT_EQ(params.m_vRates.z, 3.0f);
    EXPECT_EQ(params.m_fDamagedRoll, 0.5f);
    EXPECT_EQ(params.m_fInertia, 4.5f);
    EXPECT_EQ(params.m_vRatesOut.y, 1.0f);
}

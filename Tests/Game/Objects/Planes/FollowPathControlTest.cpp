// A plane along a scripted path: its progress and place, the end of the path, a path without
// length, a path given again, the bank into a turn and the look-ahead that cannot tell a
// direction.
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"

#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/FollowPathControl.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/PathNode3D.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace PlaneTest;

namespace
{
class CFollowPathTest : public CPlaneFixture
{
protected:
    // A path through the points (linear between two), of the given length.
    CPath3D& MakePath(std::initializer_list<OrvexVector3f> points, float fLength)
    {
        m_vPaths.push_back(std::make_unique<CPath3D>());
        CPath3D& path = *m_vPaths.back();
        for (const OrvexVector3f& v : points)
        {
            m_vNodes.push_back(std::make_unique<PathNode3D>(v, v, v));
            path.AddNode(m_vNodes.back().get());
        }
        path.SetLength(fLength);
        return path;
    }
    // The plane flying, then following the path at the speed.
    CFollowPathControl& Follow(CTestPlane& plane, CPath3D& path, float fSpeed)
    {
        plane.SetPlaneState(EPS_FLYING);
        plane.GetControlManager()->FollowPath(&path, fSpeed);
        return *plane.GetControlManager()->GetFollowPathControl();
    }
    static void Step(CFollowPathControl& control, float fDt, int iFrames = 1)
    {
        for (int i = 0; i < iFrames; ++i)
        {
            control.SetPosition(fDt);
            control.SetOrientation(fDt);
        }
    }
    static bool Finite(const OrvexVector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

    std::vector<std::unique_ptr<PathNode3D>> m_vNodes;
    std::vector<std::unique_ptr<CPath3D>> m_vPaths;
};
} // namespace

TEST_F(CFollowPathTest, ThePlaneRidesThePathAtItsSpeedAndItsEndHandsBackToTheState)
{
    CTestPlane& plane = MakePlane(1);
    CPath3D& path = MakePath({OrvexVector3f(0.0f, 0.0f, 100.0f), OrvexVector3f(200.0f, 0.0f, 100.0f)}, 200.0f);
    CAIPlaneController& pilot = *plane.GetControllerManager()->GetAIPilot();
    pilot.StartEnforcedPath(&path, 1.0f);
    CFollowPathControl& control = Follow(plane, path, 50.0f);
    Step(control, 0.5f, 4);
    EXPECT_FLOAT_EQ(0.5f, control.GetProgress());
    EXPECT_NEAR(100.0f, plane.GetPosition().x, 1e-3f);
    EXPECT_NEAR(100.0f, plane.GetPosition().z, 1e-3f);
    EXPECT_NEAR(1.0f, plane.GetDirection().x, 1e-4f) << "looking along the path";
    EXPECT_TRUE(pilot.IsOnEnforcedPath());
    const int iSearches = plane.m_iLandingSearches;
    EXPECT_FLOAT_EQ(50.0f, control.SetPosition(2.0f));
    EXPECT_GE(control.GetProgress(), 1.0f);
    EXPECT_NEAR(200.0f, plane.GetPosition().x, 1e-3f);
    EXPECT_FALSE(pilot.IsOnEnforcedPath());
    EXPECT_EQ(iSearches + 1, plane.m_iLandingSearches);
    EXPECT_EQ(PCS_FLYING, plane.GetControlManager()->GetNextIndex());
}

TEST_F(CFollowPathTest, APathWithoutLengthEndsAtOnceAtItsEndPoint)
{
    CTestPlane& plane = MakePlane(0);
    const OrvexVector3f vEnd(30.0f, 40.0f, 250.0f);
    CPath3D& path = MakePath({vEnd, vEnd}, 0.0f);
    CFollowPathControl& control = Follow(plane, path, 80.0f);
    Step(control, 0.1f);
    EXPECT_EQ(1.0f, control.GetProgress());
    EXPECT_TRUE(Finite(plane.GetPosition()));
    EXPECT_NEAR(vEnd.x, plane.GetPosition().x, 1e-4f);
    EXPECT_NEAR(vEnd.z, plane.GetPosition().z, 1e-4f);
    EXPECT_TRUE(Finite(plane.GetDirection()));
    EXPECT_TRUE(Finite(plane.GetUpDirection()));
    EXPECT_EQ(PCS_FLYING, plane.GetControlManager()->GetNextIndex());
}

TEST_F(CFollowPathTest, TheSamePathGoesOnWithTheNewSpeedAFinishedOneStartsAgain)
{
    CTestPlane& plane = MakePlane(0);
    CPath3D& path = MakePath({OrvexVector3f(0.0f, 0.0f, 100.0f), OrvexVector3f(100.0f, 0.0f, 100.0f)}, 100.0f);
    CFollowPathControl& control = Follow(plane, path, 10.0f);
    Step(control, 1.0f, 3);
    EXPECT_FLOAT_EQ(0.3f, control.GetProgress());
    control.SetPath(&path, 20.0f);
    EXPECT_FLOAT_EQ(0.3f, control.GetProgress());
    Step(control, 1.0f);
    EXPECT_FLOAT_EQ(0.5f, control.GetProgress());
    Step(control, 1.0f, 3);
    ASSERT_GE(control.GetProgress(), 1.0f);
    control.SetPath(&path, 20.0f);
    EXPECT_EQ(0.0f, control.GetProgress());
    // Another path starts from its beginning.
    Step(control, 1.0f);
    CPath3D& other = MakePath({OrvexVector3f(0.0f, 0.0f, 50.0f), OrvexVector3f(0.0f, 100.0f, 50.0f)}, 100.0f);
    control.SetPath(&other, 20.0f);
    EXPECT_EQ(0.0f, control.GetProgress());

    // Without a path it reports and stays.
    std::vector<std::string> vReports;
    const OrvexReportSink previous = OrvexSetReportSink(
        [&](const char*, const char* szMethod, int, const char* szMessage) { vReports.push_back(std::string(szMethod) + ": " + szMessage); });
    control.SetPath(nullptr, 0.0f);
    const OrvexVector3f vBefore = plane.GetPosition();
    EXPECT_FLOAT_EQ(20.0f, control.SetPosition(0.5f));
    OrvexSetReportSink(previous);
    EXPECT_EQ((std::vector<std::string>{"CFollowPathControl::SetPosition: Path is NULL"}), vReports);
    EXPECT_EQ(vBefore.x, plane.GetPosition().x);
}

TEST_F(CFollowPathTest, ThePlaneBanksIntoATurnTheMoreTheFasterItGoes)
{
    float afBank[2] = {};
    const float afSpeeds[2] = {10.0f, 40.0f};
    for (int i = 0; i < 2; ++i)
    {
        CTestPlane& plane = MakePlane(0);
        // Left at (100, 0): a turn to the left.
        CPath3D& path = MakePath({OrvexVector3f(0.0f, 0.0f, 100.0f), OrvexVector3f(100.0f, 0.0f, 100.0f),
                                  OrvexVector3f(100.0f, 100.0f, 100.0f)},
                                 200.0f);
        CFollowPathControl& control = Follow(plane, path, afSpeeds[i]);
        // Up to the bend at 1 unit a step.
        const float fDt = 1.0f / afSpeeds[i];
        for (int j = 0; j < 95; ++j)
            Step(control, fDt);
        afBank[i] = control.GetBank();
        EXPECT_TRUE(Finite(plane.GetUpDirection()));
        // Banked left: the up axis leans to the plane's left (world +y here).
        EXPECT_GT(plane.GetUpDirection().y, 0.0f) << afSpeeds[i];
    }
    // A left turn banks by a negative angle, further at the higher speed.
    EXPECT_LT(afBank[0], 0.0f);
    EXPECT_LT(afBank[1], afBank[0]);
}

TEST_F(CFollowPathTest, ALookAheadWhoseComponentsCancelKeepsThePlanesHeading)
{
    CTestPlane& plane = MakePlane(0);
    plane.SetPosition(OrvexVector3f(0.0f, 0.0f, 100.0f));
    plane.SetOrientation(OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
    // Towards (1, -1, 0): ten units ahead lies (7.07, -7.07, 0) from the plane.
    CPath3D& path = MakePath({OrvexVector3f(0.0f, 0.0f, 100.0f), OrvexVector3f(100.0f, -100.0f, 100.0f)},
                             std::sqrt(20000.0f));
    CFollowPathControl& control = Follow(plane, path, 1e-3f);
    control.SetPosition(1e-3f);
    control.SetOrientation(1e-3f);
    EXPECT_NEAR(1.0f, plane.GetDirection().y, 1e-4f);
    EXPECT_NEAR(0.0f, plane.GetDirection().x, 1e-4f);
}

TEST_F(CFollowPathTest, TheRollRateIsTheYawRateScaledByHowUprightThePlaneIs)
{
    // Flying along x with the up axis turned by the bank angle, towards a path up and to the
    // left; two frames from the same place and attitude, so the rates ease on from rest towards
    // the same aim: the roll part is the yaw part scaled by the up axis's height.
    struct SCase
    {
        float m_fBankDegrees;
        float m_fRollPerYaw;
    };
    const SCase cases[] = {{0.0f, 1.0f}, {60.0f, 0.5f}, {120.0f, -0.5f}, {180.0f, -1.0f}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_fBankDegrees);
        CTestPlane& plane = MakePlane(0);
        const float fBank = c.m_fBankDegrees * 3.14159265f / 180.0f;
        const auto place = [&plane, fBank] {
            plane.SetPosition(OrvexVector3f(0.0f, 0.0f, 100.0f));
            plane.SetOrientation(OrvexVector3f(1.0f, 0.0f, 0.0f),
                                 OrvexVector3f(0.0f, std::sin(fBank), std::cos(fBank)));
        };
        place();
        CPath3D& path = MakePath({OrvexVector3f(0.0f, 0.0f, 100.0f), OrvexVector3f(100.0f, 100.0f, 200.0f)},
                                 std::sqrt(30000.0f));
        CFollowPathControl& control = Follow(plane, path, 1e-3f);
        const OrvexVector3f first = *control.SetOrientation(0.1f);
        EXPECT_GT(std::fabs(first.x), 0.01f) << "the path lies off to the side";
        EXPECT_NEAR(c.m_fRollPerYaw * first.x, first.z, 1e-4f);
        place();
        const OrvexVector3f second = *control.SetOrientation(0.1f);
        EXPECT_GT(std::fabs(second.x), std::fabs(first.x)) << "eased on";
        EXPECT_NEAR(c.m_fRollPerYaw * second.x, second.z, 1e-4f);
    }
}


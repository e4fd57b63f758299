// The camera manager: named cameras, cuts and eased blends, blends that follow the previous
// camera or keep the manager's own momentum, and switches in the middle of a blend.
#include "ObjectsTestSupport.h"

#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Objects/OrvexCameraManager.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using namespace ObjectsTest;

namespace
{
class CCountingCameraManager : public COrvexCameraManager
{
public:
    void OnSwitchFinished() override { ++m_iSwitchesFinished; }
    int m_iSwitchesFinished = 0;
};

class CSwitchListener
{
public:
    void OnSwitch(const COrvexCameraManager::SSwitchCameraEventInfo& info) { m_vSwitches.push_back(info); }
    std::vector<COrvexCameraManager::SSwitchCameraEventInfo> m_vSwitches;
};

float AngleBetween(const OrvexQuaternion& a, const OrvexQuaternion& b)
{
    const float fDot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(fDot, 1.0f));
}

// Cameras A at the origin looking forward and B 100 forward, turned left, with a narrower view;
// the manager shows A.
class OrvexCameraManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_B.SetPosition(OrvexVector3f(100.0f, 0.0f, 0.0f));
        m_B.SetOrientation(TurnedLeft());
        m_B.SetFieldOfView(0.5f, 0.25f);
        m_Manager.SwitchToCamera(&m_A, 0.0f, false);
        m_Manager.Update(kDt);
    }

    // A moves and turns each frame while the manager shows it.
    void FollowMovingA(int iFrames, const OrvexVector3f& vStep, float fTurn)
    {
        for (int i = 0; i < iFrames; ++i)
        {
            m_A.SetPosition(m_A.GetPosition() + vStep);
            if (fTurn != 0.0f)
                m_A.Rotate(OrvexVector3f(0.0f, 0.0f, 1.0f), fTurn);
            m_Manager.Update(kDt);
        }
    }

    static constexpr float kDt = 0.25f;
    CCamera m_A;
    CCamera m_B;
    CCountingCameraManager m_Manager;
};
} // namespace

struct SEaseCase
{
    int32_t m_iMode;
    float m_fX;
    float m_fFactor;
};

TEST(OrvexCameraManagerEaseTest, CurvesGiveTheExpectedFactors)
{
    const SEaseCase cases[] = {
        {0, 0.0f, 0.0f}, {0, 0.25f, 0.125f}, {0, 0.5f, 0.5f}, {0, 0.75f, 0.875f}, {0, 1.0f, 1.0f},
        {1, 0.0f, 0.0f}, {1, 0.5f, 0.9375f}, {1, 1.0f, 1.0f}, {7, 0.25f, 0.125f},
    };
    for (const SEaseCase& test : cases)
        EXPECT_FLOAT_EQ(COrvexCameraManager::Ease(test.m_iMode, test.m_fX), test.m_fFactor) << "mode " << test.m_iMode << " x " << test.m_fX;
}

TEST(OrvexCameraManagerStartTest, FirstSwitchIsACutWhateverItsBlendTime)
{
    CCamera target;
    target.SetPosition(OrvexVector3f(3.0f, 4.0f, 5.0f));
    target.SetOrientation(TurnedLeft());
    target.SetFieldOfView(0.5f, 0.1f);
    COrvexCameraManager manager;
    CSwitchListener listener;
    manager.m_SwitchEvent.Add(&listener, &CSwitchListener::OnSwitch);
    const int iMirrorRequests = VisMirrorManager_cl::GetRequestCount();

    // Without a target, Update does nothing at all.
    manager.Update(0.1f);
    EXPECT_TRUE(VectorNear(manager.GetPosition(), 0.0f, 0.0f, 0.0f));

    manager.SwitchToCamera(&target, 2.0f, false);
    EXPECT_FALSE(manager.IsSwitching());
    ASSERT_EQ(listener.m_vSwitches.size(), 1u);
    EXPECT_EQ(listener.m_vSwitches[0].m_pCamera, &target);
    EXPECT_EQ(listener.m_vSwitches[0].m_fBlendTime, 0.0f);
    EXPECT_EQ(VisMirrorManager_cl::GetRequestCount(), iMirrorRequests + 1);
    EXPECT_EQ(VisMirrorManager_cl::GetMirrorsVisibleFrames(), 5);

    manager.Update(0.1f);
    EXPECT_TRUE(VectorNear(manager.GetGlobalPosition(), 3.0f, 4.0f, 5.0f));
    EXPECT_TRUE(MatrixNear(manager.GetGlobalOrientationMatrix(), TurnedLeft()));
    EXPECT_EQ(manager.GetFieldOfView().x, 0.5f);
    EXPECT_EQ(manager.GetFieldOfView().y, 0.1f);

    // From now on switches blend.
    manager.SwitchToCamera(&target, 1.5f, false);
    EXPECT_TRUE(manager.IsSwitching());
    ASSERT_EQ(listener.m_vSwitches.size(), 2u);
    EXPECT_EQ(listener.m_vSwitches[1].m_fBlendTime, 1.5f);
    manager.m_SwitchEvent.Remove(&listener, &CSwitchListener::OnSwitch);
}

TEST(OrvexCameraManagerStartTest, CamerasAreFoundByName)
{
    CCamera chase;
    CCamera cockpit;
    COrvexCameraManager manager;
    manager.AddCamera(&chase, "chase");
    manager.AddCamera(&cockpit, OrvexString("cockpit"));
    EXPECT_EQ(manager.GetCamera("chase"), &chase);
    EXPECT_EQ(manager.GetCamera("cockpit"), &cockpit);
    EXPECT_EQ(manager.GetCamera("tower"), nullptr);
    EXPECT_FLOAT_EQ(manager.GetFieldOfView().x, 1.0471976f);
}

TEST_F(OrvexCameraManagerTest, OneSecondBlendEndsOnTheFifthQuarterSecondUpdate)
{
    m_Manager.SwitchToCamera(&m_B, 1.0f, false);
    EXPECT_EQ(m_Manager.GetPreviousCamera(), &m_A);
    EXPECT_EQ(m_Manager.GetTargetCamera(), &m_B);

    const float afFactors[] = {0.125f, 0.5f, 0.875f, 1.0f};
    for (float fFactor : afFactors)
    {
        m_Manager.Update(kDt);
        EXPECT_FLOAT_EQ(m_Manager.GetBlendFactor(), fFactor);
        EXPECT_TRUE(m_Manager.IsSwitching());
        EXPECT_TRUE(VectorNear(m_Manager.GetGlobalPosition(), 100.0f * fFactor, 0.0f, 0.0f, 1e-4f));
        EXPECT_NEAR(m_Manager.GetFieldOfView().x, 1.0471976f + (0.5f - 1.0471976f) * fFactor, 1e-6f);
        EXPECT_NEAR(m_Manager.GetFieldOfView().y, 0.25f * fFactor, 1e-6f);
    }
    EXPECT_EQ(m_Manager.m_iSwitchesFinished, 0);
    EXPECT_TRUE(MatrixNear(m_Manager.GetGlobalOrientationMatrix(), TurnedLeft(), 1e-4f));

    m_Manager.Update(kDt);
    EXPECT_EQ(m_Manager.m_iSwitchesFinished, 1);
    EXPECT_FALSE(m_Manager.IsSwitching());
    EXPECT_EQ(m_Manager.GetBlendFactor(), 1.0f);

    // Afterwards the manager copies its target directly.
    m_B.SetPosition(OrvexVector3f(100.0f, 7.0f, 0.0f));
    m_Manager.Update(kDt);
    EXPECT_TRUE(VectorNear(m_Manager.GetGlobalPosition(), 100.0f, 7.0f, 0.0f));
    EXPECT_EQ(m_Manager.m_iSwitchesFinished, 1);
}

TEST_F(OrvexCameraManagerTest, EaseOutModeIsAlmostThereHalfWay)
{
    m_Manager.SetEaseMode(COrvexCameraManager::EASE_OUT);
    m_Manager.SwitchToCamera(&m_B, 1.0f, false);
    m_Manager.Update(0.5f);
    EXPECT_FLOAT_EQ(m_Manager.GetBlendFactor(), 0.9375f);
    EXPECT_TRUE(VectorNear(m_Manager.GetGlobalPosition(), 93.75f, 0.0f, 0.0f, 1e-4f));
}

TEST_F(OrvexCameraManagerTest, BlendWithoutMomentumFollowsThePreviousCamera)
{
    m_Manager.SwitchToCamera(&m_B, 1.0f, false);
    m_Manager.Update(kDt);
    EXPECT_TRUE(VectorNear(m_Manager.GetGlobalPosition(), 12.5f, 0.0f, 0.0f, 1e-4f));

    // The previous camera moves: the blend start moves with it.
    m_A.SetPosition(OrvexVector3f(0.0f, 10.0f, 0.0f));
    m_Manager.Update(kDt);
    EXPECT_TRUE(VectorNear(m_Manager.GetStartPosition(), 0.0f, 10.0f, 0.0f));
    EXPECT_TRUE(VectorNear(m_Manager.GetGlobalPosition(), 50.0f, 5.0f, 0.0f, 1e-4f));
}

TEST_F(OrvexCameraManagerTest, MomentumCarriesTheManagersVelocityIntoTheBlend)
{
    // The manager moves 1 forward per quarter second: 4 units per second.
    FollowMovingA(3, OrvexVector3f(1.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_TRUE(VectorNear(m_Manager.GetMeasuredVelocity(), 4.0f, 0.0f, 0.0f, 1e-4f));
    const OrvexVector3f vAtSwitch = m_Manager.GetGlobalPosition();

    m_Manager.SwitchToCamera(&m_B, 1.0f, true);
    EXPECT_TRUE(VectorNear(m_Manager.GetStartPosition(), vAtSwitch.x, vAtSwitch.y, vAtSwitch.z));
    m_Manager.Update(kDt);
    // The start drifts on by velocity x (1 - factor) x dt; A is no longer followed.
    const float fDrift = 4.0f * (1.0f - 0.125f) * kDt;
    EXPECT_TRUE(VectorNear(m_Manager.GetStartPosition(), vAtSwitch.x + fDrift, 0.0f, 0.0f, 1e-4f));
    m_A.SetPosition(OrvexVector3f(0.0f, 50.0f, 0.0f));
    m_Manager.Update(kDt);
    const float fSecondDrift = 4.0f * (1.0f - 0.5f) * kDt;
    EXPECT_TRUE(VectorNear(m_Manager.GetStartPosition(), vAtSwitch.x + fDrift + fSecondDrift, 0.0f, 0.0f, 1e-4f));
}

TEST_F(OrvexCameraManagerTest, MomentumKeepsTheStartTurningEverSlower)
{
    // The manager turns at 1 radian per second about the up axis.
    FollowMovingA(3, OrvexVector3f(), 1.0f * kDt);
    EXPECT_NEAR(m_Manager.GetMeasuredRotation().GetAngle(), 1.0f, 1e-3f);

    m_Manager.SwitchToCamera(&m_B, 2.0f, true);
    OrvexQuaternion qPrevious = m_Manager.GetStartOrientation();
    // The start keeps turning the way A (and so the manager) turned.
    CEntity3D probe;
    probe.Rotate(OrvexVector3f(0.0f, 0.0f, 1.0f), 1.0f * kDt);
    const float fTurnSign = OrvexVector3f(1.0f, 0.0f, 0.0f).Cross(probe.GetDirection()).z;
    ASSERT_NE(fTurnSign, 0.0f);

    float fPreviousStep = 10.0f;
    while (m_Manager.IsSwitching())
    {
        m_Manager.Update(kDt);
        const OrvexQuaternion qStart = m_Manager.GetStartOrientation();
        const float fStep = AngleBetween(qPrevious, qStart);
        const float fExpected = (1.0f - m_Manager.GetBlendFactor()) * 1.0f * kDt;
        EXPECT_NEAR(fStep, fExpected, 2e-3f);
        EXPECT_LE(fStep, fPreviousStep + 1e-3f);
        const OrvexVector3f vOld = qPrevious.GetRotationMatrix().GetDirection();
        const OrvexVector3f vNew = qStart.GetRotationMatrix().GetDirection();
        if (fStep > 1e-3f)
        {
            EXPECT_GT(vOld.Cross(vNew).z * fTurnSign, 0.0f);
        }
        fPreviousStep = fStep;
        qPrevious = qStart;
    }
    EXPECT_LT(fPreviousStep, 1e-3f);
}

// The measured rate is the shorter arc between two frames' orientations: turning steadily at
// 0.6 rad/s through a half turn, the rate stays 0.6 rad/s also where the orientation read back
// from its matrix changes sign (past 120 degrees).
TEST_F(OrvexCameraManagerTest, MeasuredTurnRateTakesTheShorterArc)
{
    const float fRate = 0.6f;          // rad/s
    const float fDt = 1.0f / 59.0f;    // s, one frame
    for (const float fDirection : {1.0f, -1.0f})
    {
        SCOPED_TRACE(fDirection > 0.0f ? "turning left" : "turning right");
        CCamera turning;
        COrvexCameraManager manager;
        manager.SwitchToCamera(&turning, 0.0f, false);
        manager.Update(fDt);
        float fTurned = 0.0f;
        while (fTurned < 3.0f)
        {
            turning.Rotate(OrvexVector3f(0.0f, 0.0f, 1.0f), fDirection * fRate * fDt);
            fTurned += fRate * fDt;
            manager.Update(fDt);
            ASSERT_NEAR(manager.GetMeasuredRotation().GetAngle(), fRate, 0.02f) << "after " << fTurned << " rad";
        }
    }
}

namespace
{
// A camera mounted on a plane: the plane moves and turns, the camera keeps its place on it.
struct SMountedCamera
{
    SMountedCamera(const OrvexVector3f& vPlane, const OrvexVector3f& vOffset, float fHeading)
    {
        m_Plane.SetPosition(vPlane);
        m_Plane.Rotate(OrvexVector3f(0.0f, 0.0f, 1.0f), fHeading);
        m_Plane.AddChild(&m_Camera);
        m_Camera.SetPosition(vOffset);
        m_Camera.Rotate(OrvexVector3f(0.0f, 1.0f, 0.0f), 0.3f); // looking down at the plane
    }
    ~SMountedCamera() { m_Plane.RemoveChild(&m_Camera); }

    // One frame of flight: forward along the plane's nose, and a turn about two of its axes.
    void Fly(float fYaw, float fRoll)
    {
        const OrvexVector3f vNose = m_Plane.GetGlobalOrientationMatrix().GetDirection();
        m_Plane.IncPosition(vNose * 5.0f);
        m_Plane.Rotate(OrvexVector3f(0.0f, 0.0f, 1.0f), fYaw);
        m_Plane.Rotate(OrvexVector3f(1.0f, 0.0f, 0.0f), fRoll);
    }

    CEntity3D m_Plane;
    CCamera m_Camera;
};

OrvexVector3f Axis(const OrvexQuaternion& q)
{
    const float fLength = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    const float fSign = q.w < 0.0f ? -1.0f : 1.0f;
    return OrvexVector3f(fSign * q.x / fLength, fSign * q.y / fLength, fSign * q.z / fLength);
}
} // namespace

// Game cameras sit on planes: a blend between two cameras on moving, turning planes follows
// both cameras' world values, and once it ends the manager shows the target's world values.
TEST(OrvexCameraManagerMountedTest, BlendBetweenCamerasOnTurningPlanesFollowsTheirWorldValues)
{
    SMountedCamera a(OrvexVector3f(0.0f, 0.0f, 100.0f), OrvexVector3f(-12.0f, 0.0f, 3.0f), 0.4f);
    SMountedCamera b(OrvexVector3f(300.0f, 50.0f, 120.0f), OrvexVector3f(-8.0f, 2.0f, 1.0f), -1.1f);
    COrvexCameraManager manager;
    manager.SwitchToCamera(&a.m_Camera, 0.0f, false);
    manager.Update(0.25f);
    manager.SwitchToCamera(&b.m_Camera, 1.0f, false);

    // The fifth update ends the blend; the sixth shows the target directly.
    const float afFactors[] = {0.125f, 0.5f, 0.875f, 1.0f, 1.0f, 1.0f};
    for (float fFactor : afFactors)
    {
        a.Fly(0.05f, 0.08f);
        b.Fly(-0.07f, 0.04f);
        manager.Update(0.25f);
        SCOPED_TRACE(fFactor);
        const OrvexVector3f vA = a.m_Camera.GetGlobalPosition();
        const OrvexVector3f vB = b.m_Camera.GetGlobalPosition();
        const OrvexQuaternion qA = a.m_Camera.GetGlobalOrientation();
        const OrvexQuaternion qB = b.m_Camera.GetGlobalOrientation();
        OrvexQuaternion qExpected;
        qExpected.Slerp(qA, qB, fFactor);
        const OrvexVector3f vExpected = vA + (vB - vA) * fFactor;
        // The manager's position moves by the entity threshold or not at all.
        EXPECT_TRUE(VectorNear(manager.GetGlobalPosition(), vExpected.x, vExpected.y, vExpected.z, 0.011f));
        EXPECT_TRUE(SameRotation(manager.GetGlobalOrientation(), qExpected, 1e-5f));
    }
    EXPECT_FALSE(manager.IsSwitching());
}

// A turn about two axes at once is measured in the manager's own frame, and a switch that keeps
// momentum turns the blend's start on about that same axis.
TEST(OrvexCameraManagerMountedTest, TurnAboutTwoAxesIsMeasuredAndKeptInTheManagersFrame)
{
    SMountedCamera a(OrvexVector3f(0.0f, 0.0f, 100.0f), OrvexVector3f(-12.0f, 0.0f, 3.0f), 0.7f);
    CCamera target;
    COrvexCameraManager manager;
    manager.SwitchToCamera(&a.m_Camera, 0.0f, false);
    manager.Update(1.0f);
    for (int i = 0; i < 3; ++i)
    {
        const OrvexQuaternion qBefore = manager.GetGlobalOrientation();
        a.Fly(0.1f, 0.15f);
        manager.Update(1.0f);
        // The rotation of one second, after the orientation a second ago, is the new orientation.
        const OrvexQuaternion qNow = manager.GetGlobalOrientation();
        EXPECT_TRUE(SameRotation(qBefore * manager.GetMeasuredRotation(), qNow, 1e-5f)) << "frame " << i;
    }

    const OrvexVector3f vAxis = Axis(manager.GetMeasuredRotation());
    manager.SwitchToCamera(&target, 2.0f, true);
    const OrvexQuaternion qStart = manager.GetStartOrientation();
    manager.Update(0.25f);
    OrvexQuaternion qStartInverse = qStart;
    qStartInverse.Conjugate();
    const OrvexVector3f vStartTurnAxis = Axis(qStartInverse * manager.GetStartOrientation());
    EXPECT_TRUE(VectorNear(vStartTurnAxis, vAxis.x, vAxis.y, vAxis.z, 1e-3f));
}

struct SFieldOfViewDriftCase
{
    const char* m_szName;
    float m_fWidenTo;   // A's horizontal field of view after one frame, from 1.0
    bool m_bDrifts;
};

// Shows the case by its name in test listings.
inline void PrintTo(const SFieldOfViewDriftCase& test, std::ostream* pStream) { *pStream << test.m_szName; }

class OrvexCameraManagerDriftTest : public OrvexCameraManagerTest, public ::testing::WithParamInterface<SFieldOfViewDriftCase>
{
};

TEST_P(OrvexCameraManagerDriftTest, FieldOfViewDriftStaysAValidAngle)
{
    const SFieldOfViewDriftCase& test = GetParam();
    m_A.SetFieldOfView(1.0f, 0.0f);
    m_Manager.Update(kDt);
    m_A.SetFieldOfView(test.m_fWidenTo, 0.0f);
    m_Manager.Update(kDt);
    const float fRate = (test.m_fWidenTo - 1.0f) / kDt;
    EXPECT_NEAR(m_Manager.GetMeasuredFieldOfViewRate().x, fRate, 1e-4f);

    m_Manager.SwitchToCamera(&m_B, 1.0f, true);
    m_Manager.Update(kDt);
    const float fExpected = test.m_bDrifts ? test.m_fWidenTo + fRate * (1.0f - 0.125f) * kDt : test.m_fWidenTo;
    EXPECT_NEAR(m_Manager.GetStartFieldOfView().x, fExpected, 1e-5f);
    EXPECT_EQ(m_Manager.GetStartFieldOfView().y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, OrvexCameraManagerDriftTest,
                         ::testing::Values(SFieldOfViewDriftCase{"Widening", 1.1f, true},
                                           SFieldOfViewDriftCase{"Narrowing", 0.9f, true},
                                           SFieldOfViewDriftCase{"PastPi", 3.0f, false},
                                           SFieldOfViewDriftCase{"BelowZero", 0.05f, false}),
                         [](const ::testing::TestParamInfo<SFieldOfViewDriftCase>& info) { return std::string(info.param.m_szName); });

TEST_F(OrvexCameraManagerTest, SwitchDuringABlendCutsItAndStartsFromWhereTheManagerIs)
{
    CCamera c;
    c.SetPosition(OrvexVector3f(0.0f, 100.0f, 0.0f));
    m_Manager.SwitchToCamera(&m_B, 1.0f, false);
    m_Manager.Update(kDt);
    m_Manager.Update(kDt);
    ASSERT_TRUE(VectorNear(m_Manager.GetGlobalPosition(), 50.0f, 0.0f, 0.0f, 1e-4f));

    m_Manager.SwitchToCamera(&c, 1.0f, false);
    EXPECT_EQ(m_Manager.m_iSwitchesFinished, 1);
    EXPECT_TRUE(m_Manager.IsSwitching());
    EXPECT_EQ(m_Manager.GetPreviousCamera(), &m_B);

    m_Manager.Update(kDt);
    EXPECT_TRUE(VectorNear(m_Manager.GetStartPosition(), 50.0f, 0.0f, 0.0f, 1e-4f));
    EXPECT_TRUE(VectorNear(m_Manager.GetGlobalPosition(), 50.0f - 50.0f * 0.125f, 12.5f, 0.0f, 1e-4f));
}

TEST_F(OrvexCameraManagerTest, BlendAfterASwitchToNoCameraStartsFromTheManager)
{
    m_A.SetPosition(OrvexVector3f(0.0f, 0.0f, 8.0f));
    m_Manager.Update(kDt);
    m_Manager.SwitchToCamera(nullptr, 0.5f, false);
    EXPECT_EQ(m_Manager.GetTargetCamera(), nullptr);
    m_Manager.Update(kDt);  // nothing to show
    EXPECT_TRUE(VectorNear(m_Manager.GetGlobalPosition(), 0.0f, 0.0f, 8.0f));

    m_Manager.SwitchToCamera(&m_B, 1.0f, false);
    EXPECT_EQ(m_Manager.GetPreviousCamera(), nullptr);
    m_A.SetPosition(OrvexVector3f(0.0f, 0.0f, 30.0f));  // no longer followed
    m_Manager.Update(kDt);
    EXPECT_TRUE(VectorNear(m_Manager.GetStartPosition(), 0.0f, 0.0f, 8.0f));
    EXPECT_TRUE(VectorNear(m_Manager.GetGlobalPosition(), 12.5f, 0.0f, 8.0f - 8.0f * 0.125f, 1e-4f));
}

TEST_F(OrvexCameraManagerTest, UpdateWithoutTimeKeepsTheMeasuredRates)
{
    FollowMovingA(2, OrvexVector3f(1.0f, 0.0f, 0.0f), 0.1f);
    const OrvexVector3f vVelocity = m_Manager.GetMeasuredVelocity();
    const OrvexQuaternion qRotation = m_Manager.GetMeasuredRotation();
    ASSERT_TRUE(VectorNear(vVelocity, 4.0f, 0.0f, 0.0f, 1e-4f));

    m_A.SetPosition(m_A.GetPosition() + OrvexVector3f(1.0f, 0.0f, 0.0f));
    m_A.SetFieldOfView(0.3f, 0.0f);
    m_Manager.Update(0.0f);
    EXPECT_TRUE(VectorNear(m_Manager.GetGlobalPosition(), m_A.GetGlobalPosition().x, 0.0f, 0.0f));
    EXPECT_TRUE(VectorNear(m_Manager.GetMeasuredVelocity(), vVelocity.x, vVelocity.y, vVelocity.z));
    EXPECT_TRUE(SameRotation(m_Manager.GetMeasuredRotation(), qRotation));
    EXPECT_TRUE(std::isfinite(m_Manager.GetMeasuredFieldOfViewRate().x));

    // A momentum switch right after it still blends to finite values.
    m_Manager.SwitchToCamera(&m_B, 1.0f, true);
    m_Manager.Update(kDt);
    const OrvexVector3f& vPosition = m_Manager.GetGlobalPosition();
    EXPECT_TRUE(std::isfinite(vPosition.x) && std::isfinite(vPosition.y) && std::isfinite(vPosition.z));
}

namespace
{
// A manager that lets go of its view when a blend ends.
class CReleasingCameraManager : public COrvexCameraManager
{
public:
    void OnSwitchFinished() override { SwitchToCamera(nullptr, 0.0f, false); }
};
} // namespace

TEST(OrvexCameraManagerStartTest, HookThatSwitchesToNoCameraEndsTheUpdate)
{
    CCamera a;
    CCamera b;
    b.SetPosition(OrvexVector3f(100.0f, 0.0f, 0.0f));
    CReleasingCameraManager manager;
    manager.SwitchToCamera(&a, 0.0f, false);
    manager.Update(0.25f);
    manager.SwitchToCamera(&b, 1.0f, false);
    for (int i = 0; i < 4; ++i)
        manager.Update(0.25f);
    ASSERT_TRUE(VectorNear(manager.GetGlobalPosition(), 100.0f, 0.0f, 0.0f, 1e-4f));

    // The blend ends in this update; the hook leaves no target to blend to.
    manager.Update(0.25f);
    EXPECT_EQ(manager.GetTargetCamera(), nullptr);
    EXPECT_FALSE(manager.IsSwitching());
    EXPECT_TRUE(VectorNear(manager.GetGlobalPosition(), 100.0f, 0.0f, 0.0f, 1e-4f));
    manager.Update(0.25f);
    EXPECT_TRUE(VectorNear(manager.GetGlobalPosition(), 100.0f, 0.0f, 0.0f, 1e-4f));
}

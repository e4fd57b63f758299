// The ground controls on the sample mission's own airfield, as the game loads it: a plane rolls
// along Biggin Hill's main runway at full throttle and lifts off before its end, and a plane
// landing on it comes down onto the runway and rolls to a stop on it.
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/LandedPlaneControl.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr float AIRFIELD_FRAME = 0.05f; // s
constexpr float WHEELS = 0.5f;          // the most a plane on its wheels stands off the runway

class CSampleAirfieldGroundTest : public MissionTest::CSampleMissionFixture
{
protected:
    void SetUp() override
    {
        MissionTest::CSampleMissionFixture::SetUp();
        if (!IsSetUp())
            return;
        CVorennaMission& mission = Begin();
        m_pAirport = dynamic_cast<CAirport*>(mission.GetAirport("Biggin_Hill"));
        ASSERT_NE(m_pAirport, nullptr);
        ASSERT_GT(m_pAirport->GetRunwaysCount(), 0);
        IAirport::IRunway* pRunway = m_pAirport->GetRunway(0);
        pRunway->GetStartPoint(m_vStart);
        pRunway->GetEndPoint(m_vEnd);
        const OrvexVector3f vAlong = m_vEnd - m_vStart;
        m_fLength = std::sqrt(vAlong.x * vAlong.x + vAlong.y * vAlong.y);
        ASSERT_GT(m_fLength, 0.0f);
        m_vAlong = OrvexVector3f(vAlong.x / m_fLength, vAlong.y / m_fLength, 0.0f);
        m_pPlane = mission.GetPlane("Wingman_1");
        ASSERT_NE(m_pPlane, nullptr);
    }
    // The plane put the distance along the runway from its start, the height above its top,
    // facing along it, with the airfield as its landing place.
    void PlaceOnRunway(float fAlong, float fHeight)
    {
        m_pPlane->SetLandingPlace(nullptr);
        m_pPlane->SetGlobalPosition(m_vStart + m_vAlong * fAlong + OrvexVector3f(0.0f, 0.0f, fHeight));
        m_pPlane->SetOrientation(m_vAlong, OrvexVector3f(0.0f, 0.0f, 1.0f));
        m_pPlane->SetLandingPlace(m_pAirport);
    }
    // The plane standing 20 along the runway with permission to take off, at full throttle.
    void StartRoll()
    {
        PlaceOnRunway(20.0f, 0.0f);
        m_pPlane->SetTakeOffPermission(true);
        m_pPlane->SetPlaneState(EPS_LANDED);
        m_pPlane->SetThrottleDirect(1.0f);
    }
    // The distance of the plane along the runway from its start.
    float Along() const
    {
        const OrvexVector3f d = m_pPlane->GetGlobalPosition() - m_vStart;
        return d.x * m_vAlong.x + d.y * m_vAlong.y;
    }
    // How high the plane stands above the top of the airfield's main runway below it (the
    // runway is looked for from 10 above the plane); fails when it is not over that runway.
    ::testing::AssertionResult HeightAboveMainRunway(float& fHeight) const
    {
        SRunwayRay ray;
        ray.m_vOrigin = m_pPlane->GetGlobalPosition() + OrvexVector3f(0.0f, 0.0f, 10.0f);
        ray.m_vDirection = OrvexVector3f(0.0f, 0.0f, -1.0f);
        SRunwayRayHit hit;
        if (!m_pAirport->IntersectRunways(ray, 20.0f, hit) || hit.m_pRunway != m_pAirport->GetRunway(0))
            return ::testing::AssertionFailure() << "not over the main runway";
        fHeight = hit.m_fDistance - 10.0f;
        return ::testing::AssertionSuccess();
    }
    // The plane's flight for the time, its states on the way.
    std::vector<int32_t> Run(float fSeconds)
    {
        std::vector<int32_t> vStates;
        for (float t = 0.0f; t < fSeconds - 0.5f * AIRFIELD_FRAME; t += AIRFIELD_FRAME)
        {
            m_pPlane->UpdateFlight(AIRFIELD_FRAME);
            const int32_t iState = m_pPlane->GetPlaneState().m_iState;
            if (vStates.empty() || vStates.back() != iState)
                vStates.push_back(iState);
        }
        return vStates;
    }

    CAirport* m_pAirport = nullptr;
    CBasePlane* m_pPlane = nullptr;
    OrvexVector3f m_vStart, m_vEnd, m_vAlong;
    float m_fLength = 0.0f;
};
} // namespace

TEST_F(CSampleAirfieldGroundTest, AFullThrottleRollAlongTheMainRunwayLiftsOffBeforeItsEnd)
{
    StartRoll();
    // On its wheels along the runway until it takes off; where it left the ground.
    float fLiftOff = Along();
    for (int iFrame = 0; iFrame < 600 && m_pPlane->GetPlaneState().m_iState == EPS_LANDED; ++iFrame)
    {
        fLiftOff = Along();
        Run(AIRFIELD_FRAME);
        float fHeight = 0.0f;
        ASSERT_TRUE(HeightAboveMainRunway(fHeight)) << "frame " << iFrame;
        ASSERT_NEAR(0.0f, fHeight, WHEELS) << "on its wheels, frame " << iFrame;
    }
    const int32_t iAfterRoll = m_pPlane->GetPlaneState().m_iState;
    Run(AIRFIELD_FRAME * 2.0f);
    EXPECT_EQ((std::vector<int32_t>{EPS_TAKINGOFF, EPS_FLYING}),
              (std::vector<int32_t>{iAfterRoll, m_pPlane->GetPlaneState().m_iState}));
    EXPECT_GT(fLiftOff, 20.0f) << "it rolled forward";
    EXPECT_LT(fLiftOff, m_fLength) << "it left the ground on the runway";
    EXPECT_EQ(m_pPlane->GetLandingPlace(), nullptr);
}

// The plane lands at flying speed: it rolls from the runway's start and takes off, and just
// after lift-off, low over the runway, it is put down again with the throttle closed.
TEST_F(CSampleAirfieldGroundTest, ALandingOnTheMainRunwayComesDownOntoItAndRollsToAStop)
{
    StartRoll();
    for (int iFrame = 0; iFrame < 600 && m_pPlane->GetPlaneState().m_iState != EPS_FLYING; ++iFrame)
        Run(AIRFIELD_FRAME);
    ASSERT_EQ(EPS_FLYING, m_pPlane->GetPlaneState().m_iState);
    const float fSpeed = m_pPlane->GetSpeed();
    ASSERT_GT(fSpeed, 10.0f);
    const float fTouchdownFrom = Along();
    ASSERT_LT(fTouchdownFrom, m_fLength);

    m_pPlane->SetLandingPlace(m_pAirport);
    m_pPlane->SetThrottleDirect(-1.0f);
    m_pPlane->SetPlaneState(EPS_LANDING);
    EXPECT_EQ((std::vector<int32_t>{EPS_LANDING, EPS_LANDED}), Run(30.0f));
    const auto* pLanded = dynamic_cast<const CLandedPlaneControl*>(m_pPlane->GetControlManager()->GetControl(PCS_LANDED));
    ASSERT_NE(pLanded, nullptr);
    EXPECT_EQ(0.0f, pLanded->GetSpeed());
    EXPECT_EQ(0.0f, m_pPlane->GetSpeed());
    const float fStoppedAt = Along();
    EXPECT_GT(fStoppedAt, fTouchdownFrom) << "it rolled on before it stopped";
    EXPECT_LT(fStoppedAt, m_fLength) << "it stopped on the runway";
    float fHeight = 0.0f;
    ASSERT_TRUE(HeightAboveMainRunway(fHeight));
    EXPECT_NEAR(0.0f, fHeight, WHEELS) << "on its wheels on the runway";
    EXPECT_EQ(m_pAirport, m_pPlane->GetLandingPlace());
    Run(1.0f);
    EXPECT_NEAR(fStoppedAt, Along(), 1e-3f) << "a throttle at minimum keeps it standing";
}

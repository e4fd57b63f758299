// The flight models: planes flown through their cockpits by scripted inputs (trim, throttle,
// climb, banked turns, the virtual plane's steering and levelling), the AI model's lags, the
// drag and damage balance points, the damaged wings' turbulence, the collision bump, the
// ground bounce, the stall relay and the cross-fades into and out of flight.
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Game/Objects/Planes/PlaneTestSupport.h"

#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/ControllerManager.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BounceControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/FlyingControlManager.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/PlayerPseudophysicsPlaneControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/PlayerStallPlaneControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/PlayerVirtualPlaneControl.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/SimulationPlaneControl.h"
#include "Game/Objects/Collisional/VNAABox.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Planes/VirtualPlane.h"
#include "Platform/Win32/Rand.h"

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/TakingOffControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace GameObjectsTest;

namespace
{
constexpr int32_t FLIGHT_PLANE_TYPE = 0;
constexpr float FRAME = 1.0f / 60.0f;
constexpr float MIN_SPEED = 50.0f;
constexpr float CRUISE_SPEED = 100.0f;
constexpr float TOP_SPEED = 150.0f;
constexpr float DAMAGED_TOP_SPEED = 120.0f;
constexpr float GEAR_RESISTANCE = 20.0f;
constexpr float THRUST = 50.0f;
constexpr float AI_INERTIA = 2.0f;
constexpr float START_HEIGHT = 1000.0f;

// Heading of the nose about the up axis (rad, positive to the left), its pitch (positive up)
// and the bank (positive with the right wing down, up to +-pi).
float Heading(const CEntity3D& entity)
{
    const OrvexVector3f f = entity.GetGlobalDirection();
    return std::atan2(f.y, f.x);
}
float Pitch(const CEntity3D& entity) { return std::asin(entity.GetGlobalDirection().z); }
float Bank(const CEntity3D& entity)
{
    return std::atan2(entity.GetGlobalSideDirection().z, entity.GetGlobalUpDirection().z);
}

// A plane whose speed and turn rates the test sets, as if its controls had just moved it.
class CFlightTestPlane : public CBasePlane
{
public:
    explicit CFlightTestPlane(int32_t iType) : CBasePlane(iType) {}
    void SetMotion(float fSpeed, const OrvexVector3f& vRates)
    {
        m_fSpeed = fSpeed;
        m_vAngularVelocity = vRates;
    }
};

SPlaneCollisionInfo GroundContact(int32_t iSide, float fAngle)
{
    SPlaneCollisionInfo info;
    info.m_iKind = SPlaneCollisionInfo::KIND_GROUND;
    info.m_iSide = iSide;
    info.m_fAngle = fAngle;
    return info;
}

class CFlightModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CGlobalData* pGlobalData = CGlobalData::GetInstance();
        m_pRecord = pGlobalData->m_gameData.GetBasePlaneConfig(FLIGHT_PLANE_TYPE);
        m_SavedRecord = *m_pRecord;
        m_fSavedFrameTime = pGlobalData->m_session.m_frameTime;
        pGlobalData->m_session.m_frameTime = FRAME;
        for (SPlaneMotionConfig* pMotion : {&m_pRecord->m_PlayerMotion, &m_pRecord->m_AIMotion})
        {
            *pMotion = SPlaneMotionData();
            pMotion->m_fEngineMinSpeed = MIN_SPEED;
            pMotion->m_fEngineAvgSpeed = CRUISE_SPEED;
            pMotion->m_fEngineMaxSpeed = TOP_SPEED;
            pMotion->m_fEngineMaxDamagedSpeed = DAMAGED_TOP_SPEED;
            pMotion->m_fEngineThrust = THRUST;
            pMotion->m_fLandingGearResistance = GEAR_RESISTANCE;
        }
        m_pRecord->m_AIMotion.m_fEngineInertia = AI_INERTIA;
        for (SAngularVelocityConfig* pBlock : {&m_pRecord->m_AngularVelocity, &m_pRecord->m_AngularVelocityArcade,
                                               &m_pRecord->m_AngularVelocitySimulation,
                                               &m_pRecord->m_AngularVelocityPointer})
            SetTurnRates(*pBlock, 4.5f, 3.0f, 3.0f);
        m_pRecord->m_bLandingGearEnabled = false;
        MsvcSrand(1);
    }
    void TearDown() override
    {
        m_vPlanes.clear();
        *m_pRecord = m_SavedRecord;
        CGlobalData::GetInstance()->m_session.m_frameTime = m_fSavedFrameTime;
    }

    // Largest rates (0.7, 1, 3), damaged roll 0.5, bank scale 1, and the three responses.
    static void SetTurnRates(SAngularVelocityConfig& block, float fInertia, float fIn, float fOut)
    {
        block.m_vRates = OrvexVector3f(0.7f, 1.0f, 3.0f);
        block.m_fDamagedRoll = 0.5f;
        block.m_fMaxRollAngle = 1.0f;
        block.m_fInertia = fInertia;
        block.m_vRatesIn = OrvexVector3f(fIn, fIn, fIn);
        block.m_vRatesOut = OrvexVector3f(fOut, fOut, fOut);
    }

    // A plane of the player (1) or the AI (0) at (0, 0, 1000) flying along x, with one intact
    // part holding its health, steered in the scheme, in the state given.
    CFlightTestPlane& MakePlane(int32_t iPlayer, int32_t iMode = CControllerManager::EMCM_SIMULATION,
                                int32_t iState = EPS_FLYING)
    {
        m_vPlanes.push_back(std::make_unique<CFlightTestPlane>(FLIGHT_PLANE_TYPE));
        CFlightTestPlane& plane = *m_vPlanes.back();
        SInteractiveObjectDesc desc = PlaneTest::PlaneDesc(FLIGHT_PLANE_TYPE, iPlayer, 100.0f);
        desc.m_bEnabled = false; // enabled below, once in its state (a first enabling would fly it)
        plane.SetDescription(desc);
        SetParts(plane, {{100.0f, 100.0f, true}});
        plane.GetControllerManager()->SetManualControllerMode(iPlayer != 0 ? iMode : CControllerManager::EMCM_NONE);
        plane.GetControllerManager()->SetControlOwner(iPlayer != 0 ? CPlaneControllerManager::OWNER_MANUAL
                                                                   : CPlaneControllerManager::OWNER_AI);
        plane.SetMaxAngularVelocity(OrvexVector3f(0.7f, 1.0f, 3.0f)); // the record's largest rates
        plane.SetPosition(OrvexVector3f(0.0f, 0.0f, START_HEIGHT));
        plane.SetOrientation(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
        if (CVirtualPlane* pVirtual = plane.GetVirtualPlane())
            pVirtual->ResetToPlane();
        plane.SetPlaneState(iState);
        plane.SetEnabled(true);
        return plane;
    }

    struct SPart
    {
        float m_fHealth;
        float m_fLowest;
        bool m_bCritical;
    };
    // The plane's parts replaced by these, each of maximum health total / count; the health
    // values are given per 100 of that.
    static void SetParts(CBasePlane& plane, const std::vector<SPart>& vParts, float fTotal = 100.0f)
    {
        CInteractiveObject::SPhysicalState& state = plane.GetPhysicalState();
        state.Clear();
        const float fMax = fTotal / static_cast<float>(vParts.size());
        for (const SPart& part : vParts)
        {
            CPhysicalPartInfo::AddWholeObjectPart(&plane, fMax, OrvexVector3f(), OrvexVector3f(), state);
            CPhysicalPartInfo& added = state[state.GetCount() - 1];
            added.m_fHealth = part.m_fHealth * fMax / 100.0f;
            added.m_fLowestHealth = part.m_fLowest * fMax / 100.0f;
            added.m_bCritical = part.m_bCritical;
        }
    }

    static void Fly(CBasePlane& plane, float fSeconds)
    {
        const int iFrames = static_cast<int>(std::lround(fSeconds / FRAME));
        for (int i = 0; i < iFrames; ++i)
            plane.Update(FRAME);
    }
    // Holds the stick and rudder for the time, then centres them.
    static void Steer(CBasePlane& plane, float fX, float fY, float fRudder, float fSeconds)
    {
        const int iFrames = static_cast<int>(std::lround(fSeconds / FRAME));
        for (int i = 0; i < iFrames; ++i)
        {
            plane.SetSteering(OrvexVector2f(fX, fY), fRudder);
            plane.Update(FRAME);
        }
        plane.SetSteering(OrvexVector2f(0.0f, 0.0f), 0.0f);
    }

    static CFlyingControlManager* Flying(CBasePlane& plane)
    {
        return plane.GetControlManager()->GetFlyingControlManager();
    }
    template <class T>
    static T* Control(CBasePlane& plane, int32_t iSlot)
    {
        CFlyingControlManager* pFlying = Flying(plane);
        return pFlying ? dynamic_cast<T*>(pFlying->GetControl(iSlot)) : nullptr;
    }
    static float Speed(CBasePlane& plane) { return plane.CControlExtension::GetSpeed(); }

    CTestMission m_Mission;
    SBasePlaneConfig* m_pRecord = nullptr;
    SBasePlaneConfig m_SavedRecord;
    float m_fSavedFrameTime = 0.0f;
    std::vector<std::unique_ptr<CFlightTestPlane>> m_vPlanes;
};
} // namespace

// --- The AI model ---

TEST_F(CFlightModelTest, AnAIPlaneFliesItsModelAndItsSpeedFollowsTheEngineWithTheRecordsLag)
{
    CBasePlane& plane = MakePlane(0);
    ASSERT_NE(Flying(plane), nullptr);
    EXPECT_EQ(Flying(plane)->GetCurrentIndex(), FCS_MODEL);
    auto* pModel = Control<CSimulationPlaneControl>(plane, FCS_MODEL);
    ASSERT_NE(pModel, nullptr);
    EXPECT_EQ(dynamic_cast<CPlayerSimulationPlaneControl*>(pModel), nullptr) << "the AI's own model";

    Fly(plane, 1.0f);
    // Activated at rest, the speed moves towards the engine's (the cruise speed) as
    // 1 - e^(-inertia t), and the plane goes along its nose.
    EXPECT_NEAR(Speed(plane), CRUISE_SPEED * (1.0f - std::exp(-AI_INERTIA * 1.0f)), 0.5f);
    const OrvexVector3f vPosition = plane.GetGlobalPosition();
    EXPECT_GT(vPosition.x, 30.0f);
    EXPECT_NEAR(vPosition.y, 0.0f, 1e-3f);
    EXPECT_NEAR(vPosition.z, START_HEIGHT, 1e-3f) << "no gravity in the AI model";
}

TEST_F(CFlightModelTest, AnAIPlaneWithoutSpeedLagKeepsTheSpeedItHadWhenItsModelWasActivated)
{
    m_pRecord->m_AIMotion.m_fEngineInertia = 0.0f;
    CBasePlane& plane = MakePlane(0);
    plane.SetThrottleDirect(1.0f);
    Fly(plane, 2.0f);
    EXPECT_EQ(Speed(plane), 0.0f);
    EXPECT_NEAR(plane.GetGlobalPosition().x, 0.0f, 1e-4f);
}

TEST_F(CFlightModelTest, TheRudderYawsTheAIPlaneToItsSideWithTheRecordsTurnLag)
{
    CBasePlane& plane = MakePlane(0);
    plane.SetSteering(OrvexVector2f(0.0f, 0.0f), 1.0f); // full right rudder
    plane.Update(FRAME);
    const auto* pModel = Control<CSimulationPlaneControl>(plane, FCS_MODEL);
    ASSERT_NE(pModel, nullptr);
    // The yaw rate leaves rest towards the rudder's 0.7 rad/s with the AI response 4.5/s.
    EXPECT_NEAR(pModel->GetRates().x, 0.7f * (1.0f - std::exp(-4.5f * FRAME)), 1e-5f);
    Steer(plane, 0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_LT(Heading(plane), -0.3f) << "right rudder turns the nose to the right";
    EXPECT_NEAR(Pitch(plane), 0.0f, 1e-3f);
    EXPECT_NEAR(Bank(plane), 0.0f, 1e-3f);
}

// Which response each rate follows: the AI's inertia for an AI plane; for a player's plane
// while the AI pilot holds any control, the inertia in the simulation scheme and 10/s
// otherwise; for a plane its player flies, the "out" response from rest and the "in" response
// once the rate grows in the direction it already turns.
TEST_F(CFlightModelTest, EachRateFollowsTheResponseOfWhoeverFliesThePlane)
{
    for (SAngularVelocityConfig* pBlock : {&m_pRecord->m_AngularVelocity, &m_pRecord->m_AngularVelocitySimulation,
                                           &m_pRecord->m_AngularVelocityArcade, &m_pRecord->m_AngularVelocityPointer})
        SetTurnRates(*pBlock, 4.0f, 2.0f, 6.0f);
    struct SCase
    {
        int32_t m_iPlayer;
        int32_t m_iOwner;
        int32_t m_iMode;
        float m_fFirst;  // response of the first frame (from rest)
        float m_fSecond; // response of the second frame
    };
    const SCase cases[] = {
        {0, CPlaneControllerManager::OWNER_AI, CControllerManager::EMCM_NONE, 4.0f, 4.0f},
        {1, CPlaneControllerManager::OWNER_AI, CControllerManager::EMCM_SIMULATION, 4.0f, 4.0f},
        {1, CPlaneControllerManager::OWNER_SHARED, CControllerManager::EMCM_SIMULATION, 4.0f, 4.0f},
        {1, CPlaneControllerManager::OWNER_AI, CControllerManager::EMCM_ARCADE, 10.0f, 10.0f},
        {1, CPlaneControllerManager::OWNER_MANUAL, CControllerManager::EMCM_SIMULATION, 6.0f, 2.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "player " << c.m_iPlayer << " owner " << c.m_iOwner);
        CBasePlane& plane = MakePlane(c.m_iPlayer, c.m_iMode);
        plane.GetControllerManager()->SetControlOwner(c.m_iOwner);
        auto* pModel = Control<CSimulationPlaneControl>(plane, Flying(plane)->GetCurrentIndex());
        ASSERT_NE(pModel, nullptr);
        plane.SetSteering(OrvexVector2f(0.5f, 0.5f), 1.0f); // the AI bits' change copies the rates...
        plane.SetSteering(OrvexVector2f(0.5f, 0.5f), 1.0f); // ... the second call steers
        const OrvexVector3f vTarget = pModel->GetSteeringRates();
        EXPECT_NEAR(vTarget.x, plane.GetRudder() * 0.7f, 1e-6f);
        pModel->UpdateRates(0.1f);
        const OrvexVector3f vFirst = pModel->GetRates();
        pModel->UpdateRates(0.1f);
        const OrvexVector3f vSecond = pModel->GetRates();
        const float afTarget[3] = {vTarget.x, vTarget.y, vTarget.z};
        const float afFirst[3] = {vFirst.x, vFirst.y, vFirst.z};
        const float afSecond[3] = {vSecond.x, vSecond.y, vSecond.z};
        for (int i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(i);
            ASSERT_GT(std::fabs(afTarget[i]), 0.01f);
            EXPECT_NEAR(afFirst[i], afTarget[i] * (1.0f - std::exp(-c.m_fFirst * 0.1f)), 1e-5f);
            EXPECT_NEAR(afSecond[i], afTarget[i] + std::exp(-c.m_fSecond * 0.1f) * (afFirst[i] - afTarget[i]), 1e-5f);
        }
    }
}

// --- The player's point-mass model ---

TEST_F(CFlightModelTest, APlayersPlaneTrimmedAtCruiseHoldsItsSpeedHeightAndHeading)
{
    for (int32_t iMode : {CControllerManager::EMCM_SIMULATION, CControllerManager::EMCM_NONE})
    {
        SCOPED_TRACE(iMode);
        CBasePlane& plane = MakePlane(1, iMode);
        ASSERT_NE(Control<CPlayerPseudophysicsPlaneControl>(plane, FCS_MODEL), nullptr);
        EXPECT_EQ(Flying(plane)->GetCurrentIndex(), FCS_MODEL);
        Fly(plane, 10.0f);
        EXPECT_NEAR(Speed(plane), CRUISE_SPEED, 0.05f) << "activated at rest, it starts at its cruise speed";
        const OrvexVector3f vPosition = plane.GetGlobalPosition();
        EXPECT_NEAR(vPosition.x, 10.0f * CRUISE_SPEED, 2.0f);
        EXPECT_NEAR(vPosition.y, 0.0f, 0.05f);
        EXPECT_NEAR(vPosition.z, START_HEIGHT, 0.05f);
        EXPECT_NEAR(Heading(plane), 0.0f, 1e-4f);
        EXPECT_NEAR(Pitch(plane), 0.0f, 1e-4f);
    }
}

// The throttle's three balance points on level flight: the minimum speed, the cruise point
// and the top speed, lowered by a lost critical part (to the damaged top speed) and by the
// landing gear (by its resistance).
TEST_F(CFlightModelTest, TheThrottleSettlesTheSpeedAtTheBalancePointsThatDamageAndGearLower)
{
    struct SCase
    {
        const char* m_szName;
        float m_fThrottle;
        bool m_bDestroyed;
        float m_fGear;
        float m_fSpeed;
    };
    const SCase cases[] = {
        {"idle", -1.0f, false, 0.0f, MIN_SPEED},
        {"cruise", 0.0f, false, 0.0f, CRUISE_SPEED},
        {"full", 1.0f, false, 0.0f, TOP_SPEED},
        {"full, critical part lost", 1.0f, true, 0.0f, DAMAGED_TOP_SPEED},
        {"cruise, gear down", 0.0f, false, 1.0f, CRUISE_SPEED - GEAR_RESISTANCE},
        {"full, gear down", 1.0f, false, 1.0f, TOP_SPEED - GEAR_RESISTANCE},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        CBasePlane& plane = MakePlane(1);
        if (c.m_bDestroyed)
            SetParts(plane, {{100.0f, 100.0f, false}, {0.0f, 0.0f, true}});
        plane.SetLandingGearPosition(c.m_fGear);
        plane.SetThrottleDirect(c.m_fThrottle);
        Fly(plane, 30.0f);
        EXPECT_NEAR(Speed(plane), c.m_fSpeed, 0.1f);
        EXPECT_NEAR(Pitch(plane), 0.0f, 1e-4f);
    }
}

// Where the drag lines put the balance with the thrust: zero drag at the idle point, half the
// thrust at the cruise point and the whole thrust at the top point. The cruise point scales
// with the reachable top speed and drops with the gear, but stays within the minimum speed and
// the top point; the idle point keeps a unit below the cruise point and never goes below 0.
TEST_F(CFlightModelTest, TheDragLinesBalanceTheThrottleWhereTheRecordDamageAndGearPutIt)
{
    struct SCase
    {
        const char* m_szName;
        float m_fMinSpeed;
        float m_fCruiseSpeed;
        float m_fGearResistance;
        float m_fGear;
        std::vector<SPart> m_vParts; // none: one intact part
        float m_fIdle;               // balance points for throttle 0, 0.5 and 1
        float m_fCruise;
        float m_fTop;
    };
    const SCase cases[] = {
        {"intact", MIN_SPEED, CRUISE_SPEED, GEAR_RESISTANCE, 0.0f, {}, 50.0f, 100.0f, 150.0f},
        {"gear down", MIN_SPEED, CRUISE_SPEED, GEAR_RESISTANCE, 1.0f, {}, 50.0f, 80.0f, 130.0f},
        {"critical part lost", MIN_SPEED, CRUISE_SPEED, GEAR_RESISTANCE, 0.0f,
         {{100.0f, 100.0f, false}, {0.0f, 0.0f, true}}, 50.0f, 80.0f, 120.0f},
        {"half the health", MIN_SPEED, CRUISE_SPEED, GEAR_RESISTANCE, 0.0f, {{50.0f, 50.0f, false}}, 50.0f, 90.0f,
         135.0f},
        {"gear resistance past the cruise point", MIN_SPEED, CRUISE_SPEED, 60.0f, 1.0f, {}, 49.0f, 50.0f, 90.0f},
        {"cruise speed above the top speed", MIN_SPEED, 160.0f, GEAR_RESISTANCE, 0.0f, {}, 50.0f, 150.0f, 151.0f},
        {"negative minimum speed", -10.0f, CRUISE_SPEED, GEAR_RESISTANCE, 0.0f, {}, 0.0f, 100.0f, 150.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        m_pRecord->m_PlayerMotion.m_fEngineMinSpeed = c.m_fMinSpeed;
        m_pRecord->m_PlayerMotion.m_fEngineAvgSpeed = c.m_fCruiseSpeed;
        m_pRecord->m_PlayerMotion.m_fLandingGearResistance = c.m_fGearResistance;
        CFlightTestPlane& plane = MakePlane(1);
        auto* pModel = Control<CPlayerSimulationPlaneControl>(plane, FCS_MODEL);
        ASSERT_NE(pModel, nullptr);
        pModel->ComputeSpeedForce(10.0f); // lines placed for the intact plane with its gear up
        if (!c.m_vParts.empty())
            SetParts(plane, c.m_vParts);
        plane.SetLandingGearPosition(c.m_fGear);

        pModel->ComputeSpeedForce(10.0f); // below the cruise speed: the low line
        const CPlayerSimulationPlaneControl::SLine low = pModel->GetLowDragLine();
        EXPECT_NEAR(low.At(c.m_fIdle), 0.0f, 1e-3f);
        EXPECT_NEAR(low.At(c.m_fCruise), -THRUST / 2.0f, 1e-3f);

        // From the cruise speed up: the high line.
        const float fAtCruiseSpeed = pModel->ComputeSpeedForce(c.m_fCruiseSpeed);
        const CPlayerSimulationPlaneControl::SLine high = pModel->GetHighDragLine();
        EXPECT_FLOAT_EQ(fAtCruiseSpeed, high.At(c.m_fCruiseSpeed));
        EXPECT_NEAR(high.At(c.m_fCruise), -THRUST / 2.0f, 1e-3f);
        EXPECT_NEAR(high.At(c.m_fTop), -THRUST, 1e-3f);
    }
}

// Given a speed, the player's model flies on from it; above the top speed the lift outgrows
// gravity with the square of the speed.
TEST_F(CFlightModelTest, ASpeedGivenToThePlayersModelIsFlownOnAndAboveTheTopSpeedTheLiftGrows)
{
    CFlightTestPlane& plane = MakePlane(1, CControllerManager::EMCM_NONE);
    Fly(plane, FRAME);
    Flying(plane)->SetSpeed(1.5f * TOP_SPEED);
    plane.Update(FRAME);
    const float fSpeed = Speed(plane);
    EXPECT_NEAR(fSpeed, 1.5f * TOP_SPEED, 2.0f);
    auto* pModel = Control<CPlayerSimulationPlaneControl>(plane, FCS_MODEL);
    ASSERT_NE(pModel, nullptr);
    plane.Update(FRAME);
    const float r = fSpeed / TOP_SPEED;
    EXPECT_NEAR(pModel->GetVelocity().z, 12.0f * (r * r - 1.0f) * FRAME, 1e-3f);
}

TEST_F(CFlightModelTest, PullingTheStickClimbsAndTheClimbCostsSpeed)
{
    CBasePlane& plane = MakePlane(1);
    Steer(plane, 0.0f, -0.5f, 0.0f, 0.5f); // pulled half way back
    Fly(plane, 1.5f);                       // the pitch rate dies away
    const float fPitch = Pitch(plane);
    EXPECT_GT(fPitch, 0.2f) << "the nose rose";
    EXPECT_LT(fPitch, 0.45f);
    const float fHeight = plane.GetGlobalPosition().z;
    Fly(plane, 2.0f);
    EXPECT_NEAR(Pitch(plane), fPitch, 0.005f) << "it holds its attitude";
    EXPECT_GT(plane.GetGlobalPosition().z, fHeight + 40.0f) << "it climbs";
    EXPECT_LT(Speed(plane), CRUISE_SPEED - 3.0f) << "gravity along the nose slows it";
    EXPECT_NEAR(Heading(plane), 0.0f, 1e-3f);

    Steer(plane, 0.0f, 0.5f, 0.0f, 0.5f); // pushed back to level
    Fly(plane, 1.0f);
    EXPECT_NEAR(Pitch(plane), 0.0f, 0.02f);
}

// Rolled into a bank with the stick, the plane of the simulation scheme turns towards the lower
// wing by itself; without the scheme's corrections the nose keeps its heading.
TEST_F(CFlightModelTest, ABankedPlaneTurnsTowardsItsLowerWingInTheSimulationScheme)
{
    for (int32_t iMode : {CControllerManager::EMCM_SIMULATION, CControllerManager::EMCM_NONE})
    {
        SCOPED_TRACE(iMode);
        CBasePlane& plane = MakePlane(1, iMode);
        Steer(plane, 0.3f, 0.0f, 0.0f, 0.5f); // stick to the right
        Fly(plane, 1.0f);                      // the roll rate dies away
        const float fBank = Bank(plane);
        EXPECT_GT(fBank, 0.4f) << "banked to the right";
        EXPECT_LT(fBank, 1.0f);
        const float fHeading = Heading(plane);
        Fly(plane, 5.0f);
        if (iMode == CControllerManager::EMCM_SIMULATION)
            EXPECT_LT(Heading(plane), fHeading - 0.3f) << "it turned to the right";
        else
            EXPECT_NEAR(Heading(plane), fHeading, 1e-3f);
    }
}

// The simulation scheme's own corrections: banked 90 degrees the nose turns towards the lower
// wing at 0.15 (1 + 0.25) rad/s; with level wings they cancel at any pitch and heading.
TEST_F(CFlightModelTest, TheSimulationSchemesCorrectionsTurnABankedNoseAndCancelWithLevelWings)
{
    struct SCase
    {
        float m_fUpY; // -1: right wing down, +1: left wing down
        float m_fTurnRate;
    };
    for (const SCase& c : {SCase{-1.0f, -0.1875f}, SCase{1.0f, 0.1875f}})
    {
        SCOPED_TRACE(c.m_fUpY);
        CFlightTestPlane& plane = MakePlane(1);
        plane.SetOrientation(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, c.m_fUpY, 0.0f));
        Fly(plane, 0.5f);
        EXPECT_NEAR(Heading(plane), c.m_fTurnRate * 0.5f, 0.004f);
    }

    CFlightTestPlane& plane = MakePlane(1);
    // 30 degrees up, heading half way between x and y, wings level.
    plane.SetOrientation(OrvexVector3f(0.6123724f, 0.6123724f, 0.5f), OrvexVector3f(-0.3535534f, -0.3535534f, 0.8660254f));
    const float fPitch = Pitch(plane);
    Fly(plane, 2.0f);
    EXPECT_NEAR(Pitch(plane), fPitch, 2e-3f);
    EXPECT_NEAR(Heading(plane), 0.7853982f, 2e-3f);
}

TEST_F(CFlightModelTest, NearTheTopOfTheMissionAreaTheStickLosesItsEffectAndTheNoseIsPulledDown)
{
    CBasePlane& plane = MakePlane(1);
    auto* pModel = Control<CPlayerPseudophysicsPlaneControl>(plane, FCS_MODEL);
    ASSERT_NE(pModel, nullptr);
    plane.SetSteering(OrvexVector2f(1.0f, -1.0f), 1.0f);
    const OrvexVector3f vFull = pModel->GetSteeringRates();
    EXPECT_NEAR(vFull.x, 0.7f, 1e-6f);
    EXPECT_NEAR(vFull.y, 1.0f, 1e-6f);
    EXPECT_NEAR(vFull.z, -3.0f, 1e-6f);
    plane.SetAltitudeInfluence(0.5f);
    const OrvexVector3f vHalf = pModel->GetSteeringRates();
    EXPECT_NEAR(vHalf.y, 0.5f, 1e-6f);
    plane.SetAltitudeInfluence(1.0f);
    const OrvexVector3f vNone = pModel->GetSteeringRates();
    EXPECT_EQ(vNone.x, 0.0f);
    EXPECT_EQ(vNone.y, 0.0f);
    EXPECT_EQ(vNone.z, 0.0f);

    // A nose 45 degrees up is pulled towards the horizon; a level one less strongly. The plane's
    // update works the influence out from the mission area: its top 200 below the plane gives 1.
    CVNAABox area(OrvexVector3f(-5000.0f, -5000.0f, 0.0f), OrvexVector3f(5000.0f, 5000.0f, START_HEIGHT - 200.0f));
    plane.GetControllerManager()->GetAIPilot()->SetMissionArea(&area);
    plane.SetSteering(OrvexVector2f(0.0f, 0.0f), 0.0f);
    plane.SetOrientation(OrvexVector3f(1.0f, 0.0f, 1.0f), OrvexVector3f(-1.0f, 0.0f, 1.0f));
    Fly(plane, 0.5f);
    EXPECT_NEAR(Pitch(plane), 0.785f - 0.5f * (1.0f + 0.707f) * 0.707f, 0.06f);
    EXPECT_NEAR(Heading(plane), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(plane.GetAltitudeInfluence(), 1.0f);
    plane.GetControllerManager()->GetAIPilot()->SetMissionArea(nullptr);
}

// In view mode 1 the roll answers three times the stick upright and reversed inverted. No source
// in the game sets a plane's view mode (the steering modes drop it and no controller sends it),
// so only a hand call reaches this state.
TEST_F(CFlightModelTest, InViewModeOneTheRollAuthorityDependsOnWhichWayUpThePlaneIs)
{
    CBasePlane& plane = MakePlane(1);
    auto* pModel = Control<CPlayerPseudophysicsPlaneControl>(plane, FCS_MODEL);
    ASSERT_NE(pModel, nullptr);
    plane.SetSteering(OrvexVector2f(0.5f, 0.0f), 0.0f);
    plane.SetViewMode(1);
    EXPECT_NEAR(pModel->GetSteeringRates().z, -1.5f * 3.0f, 1e-5f);
    plane.SetOrientation(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, -1.0f));
    EXPECT_NEAR(pModel->GetSteeringRates().z, 1.5f, 1e-5f);
    plane.SetViewMode(2);
    EXPECT_NEAR(pModel->GetSteeringRates().z, -1.5f, 1e-5f);
}

TEST_F(CFlightModelTest, AStraightClimbLosesTwelvePerSecondAndAStalledNoseNeverFliesBackwards)
{
    m_pRecord->m_PlayerMotion.m_fEngineThrust = 0.0f; // no thrust and no drag
    CBasePlane& plane = MakePlane(1, CControllerManager::EMCM_NONE);
    plane.SetOrientation(OrvexVector3f(0.0f, 0.0f, 1.0f), OrvexVector3f(-1.0f, 0.0f, 0.0f));
    plane.Update(FRAME);
    EXPECT_NEAR(Speed(plane), CRUISE_SPEED - 12.0f * FRAME, 1e-3f);
    Fly(plane, 9.0f);
    auto* pModel = Control<CPlayerSimulationPlaneControl>(plane, FCS_MODEL);
    ASSERT_NE(pModel, nullptr);
    // Once the climb has used the speed up, the velocity stays one unit along the nose.
    EXPECT_NEAR(pModel->GetPlayerSpeed(), 1.0f, 1e-5f);
    const OrvexVector3f vVelocity = pModel->GetVelocity();
    EXPECT_NEAR(vVelocity.z, 1.0f, 1e-5f);
}

TEST_F(CFlightModelTest, AFullBumpPushesFortyUnitsPerSecondAndFadesQuadraticallyOverTwoSeconds)
{
    CBasePlane& plane = MakePlane(1);
    Fly(plane, FRAME); // lift and gravity cancel from now on
    auto* pModel = Control<CPlayerSimulationPlaneControl>(plane, FCS_MODEL);
    ASSERT_NE(pModel, nullptr);
    struct SCase
    {
        bool m_bUpward;
        float m_fSign;
    };
    for (const SCase& c : {SCase{true, 1.0f}, SCase{false, -1.0f}})
    {
        pModel->Bump(c.m_bUpward);
        pModel->Update(0.0f);
        EXPECT_NEAR(pModel->GetVelocity().z, c.m_fSign * 40.0f, 1e-4f);
        pModel->Update(1.0f); // half the strength left: a quarter of the push
        EXPECT_NEAR(pModel->GetBump(), 0.5f, 1e-6f);
        EXPECT_NEAR(pModel->GetVelocity().z, c.m_fSign * 10.0f, 1e-3f);
        pModel->Update(1.0f);
        EXPECT_EQ(pModel->GetBump(), 0.0f);
        EXPECT_NEAR(pModel->GetVelocity().z, 0.0f, 1e-3f);
    }
    // Started again, the model has no bump left.
    pModel->Bump(true);
    pModel->Activate();
    pModel->Update(0.0f);
    EXPECT_NEAR(pModel->GetVelocity().z, 0.0f, 1e-3f);
}

// A frame below cruise speed that cannot place the low drag line (a negative minimum speed
// with no top speed left) never uses the line the control starts with, which pushes forwards
// harder the faster the plane goes.
TEST_F(CFlightModelTest, ALowDragLineThatCannotBePlacedNeverPushesThePlaneForwards)
{
    m_pRecord->m_PlayerMotion.m_fEngineMinSpeed = -20.0f;
    m_pRecord->m_PlayerMotion.m_fEngineMaxDamagedSpeed = 0.0f;
    CBasePlane& plane = MakePlane(1);
    SetParts(plane, {{0.0f, 0.0f, true}});
    auto* pModel = Control<CPlayerSimulationPlaneControl>(plane, FCS_MODEL);
    ASSERT_NE(pModel, nullptr);
    EXPECT_LT(pModel->ComputeSpeedForce(80.0f), 0.0f);
    EXPECT_LT(pModel->ComputeSpeedForce(40.0f), pModel->ComputeSpeedForce(20.0f)) << "more drag when faster";
    // Zero drag one unit below the cruise point (0 here), half the thrust at it.
    const float fForce = pModel->ComputeSpeedForce(80.0f);
    const CPlayerSimulationPlaneControl::SLine line = pModel->GetLowDragLine();
    EXPECT_NEAR(line.At(-1.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(line.At(0.0f), -THRUST / 2.0f, 1e-4f);
    // A later frame that cannot place it either keeps it.
    plane.SetLandingGearPosition(0.5f);
    EXPECT_EQ(pModel->ComputeSpeedForce(80.0f), fForce);
    plane.SetLandingGearPosition(0.0f);

    // Idle, it slows down to a crawl instead of running away.
    plane.SetThrottleDirect(-1.0f);
    float fHighest = 0.0f;
    for (int i = 0; i < 120; ++i)
    {
        plane.Update(FRAME);
        fHighest = std::max(fHighest, Speed(plane));
    }
    EXPECT_LE(fHighest, CRUISE_SPEED);
    EXPECT_LE(Speed(plane), 1.0f + 1e-4f);
}

TEST_F(CFlightModelTest, ALowDragLineThatCannotBePlacedKeepsTheLineOfAnEarlierFrame)
{
    m_pRecord->m_PlayerMotion.m_fEngineMinSpeed = -20.0f;
    m_pRecord->m_PlayerMotion.m_fEngineMaxDamagedSpeed = 0.0f;
    CBasePlane& plane = MakePlane(1);
    auto* pModel = Control<CPlayerSimulationPlaneControl>(plane, FCS_MODEL);
    ASSERT_NE(pModel, nullptr);
    const float fIntact = pModel->ComputeSpeedForce(60.0f); // the line of an intact plane
    const CPlayerSimulationPlaneControl::SLine line = pModel->GetLowDragLine();
    EXPECT_NEAR(line.At(0.0f), 0.0f, 1e-4f) << "zero at the clamped minimum";
    EXPECT_NEAR(line.At(CRUISE_SPEED), -THRUST / 2.0f, 1e-3f);
    SetParts(plane, {{0.0f, 0.0f, true}});
    EXPECT_EQ(pModel->ComputeSpeedForce(60.0f), fIntact);
}

// --- Damaged wings ---

// The roll disturbance opens towards the damaged side by the wing's worst health and wanders
// there at 1 rad/s; a plane with fewer parts reads the ones it has.
TEST_F(CFlightModelTest, DamagedWingsOpenTheRollTurbulenceTowardsTheirSide)
{
    struct SCase
    {
        const char* m_szName;
        std::vector<SPart> m_vParts;
        float m_fMin;
        float m_fMax;
        float m_fTotal;                     // the parts' maximum health together
        std::vector<SPart> m_vEarlierParts; // what the plane had before (none: nothing)
    };
    const SPart intact{100.0f, 100.0f, false};
    const SCase cases[] = {
        {"left outer wing", {intact, intact, {40.0f, 40.0f, false}, intact, intact}, 0.0f, 0.3f, 100.0f, {}},
        {"left inner wing, healed", {intact, {90.0f, 20.0f, false}, intact, intact, intact}, 0.0f, 0.4f, 100.0f, {}},
        {"right outer wing", {intact, intact, intact, {60.0f, 60.0f, false}, intact}, -0.2f, 0.0f, 100.0f, {}},
        {"one part", {{50.0f, 50.0f, true}}, -0.25f, 0.25f, 100.0f, {}},
        {"three parts", {intact, intact, {80.0f, 80.0f, false}}, 0.0f, 0.1f, 100.0f, {}},
        {"three parts after five with a damaged right wing", {intact, intact, {80.0f, 80.0f, false}}, 0.0f, 0.1f,
         100.0f, {intact, intact, intact, {20.0f, 20.0f, false}, {20.0f, 20.0f, false}}},
        {"left inner wing as bad as the outer", {intact, {60.0f, 20.0f, false}, {60.0f, 60.0f, false}, intact, intact},
         0.0f, 0.2f, 100.0f, {}},
        // (Half of 2.5: above the 1.1 at which a plane's fuselage is shot down.)
        {"one part of little health", {{50.0f, 50.0f, true}}, -0.25f, 0.25f, 2.5f, {}},
        {"left outer wing, mended", {intact, intact, {100.0f, 30.0f, false}, intact, intact}, 0.0f, 0.0f, 100.0f, {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        CBasePlane& plane = MakePlane(1);
        auto* pModel = Control<CPlayerPseudophysicsPlaneControl>(plane, FCS_MODEL);
        ASSERT_NE(pModel, nullptr);
        Fly(plane, 0.5f);
        EXPECT_EQ(pModel->GetTurbulence().GetValue(), 0.0f) << "undamaged";
        if (!c.m_vEarlierParts.empty())
            SetParts(plane, c.m_vEarlierParts);
        SetParts(plane, c.m_vParts, c.m_fTotal);
        plane.GetPhysicalStateEvent().Fire(plane.GetConstPhysicalState());
        float fLow = 0.0f;
        float fHigh = 0.0f;
        for (int i = 0; i < 600; ++i)
        {
            plane.Update(FRAME);
            const float fValue = pModel->GetTurbulence().GetValue();
            fLow = std::min(fLow, fValue);
            fHigh = std::max(fHigh, fValue);
        }
        // Within the range, give or take the one frame's step that passes a target.
        EXPECT_GE(fLow, c.m_fMin - FRAME);
        EXPECT_LE(fHigh, c.m_fMax + FRAME);
        if (c.m_fMax == c.m_fMin)
        {
            EXPECT_EQ(fHigh, fLow) << "no disturbance";
            continue;
        }
        EXPECT_GT(fHigh - fLow, 0.3f * (c.m_fMax - c.m_fMin)) << "it wanders";
        // The disturbance rolls the plane: damage to the left wing rolls it to the left.
        if (c.m_fMin == 0.0f)
        {
            EXPECT_LT(Bank(plane), -0.05f);
        }
    }
}

// --- The virtual plane's model ---

TEST_F(CFlightModelTest, InTheArcadeSchemeTheStickSteersTheVirtualPlaneAndThePlaneFollowsItBanked)
{
    CBasePlane& plane = MakePlane(1, CControllerManager::EMCM_ARCADE);
    CVirtualPlane* pVirtual = plane.GetVirtualPlane();
    ASSERT_NE(pVirtual, nullptr);
    EXPECT_EQ(Flying(plane)->GetCurrentIndex(), FCS_VIRTUAL);
    EXPECT_NE(Control<CPlayerStallPlaneControl>(plane, FCS_STALL), nullptr) << "made with the virtual model";

    Steer(plane, 0.5f, 0.0f, 0.0f, 0.5f); // stick to the right
    EXPECT_LT(Heading(*pVirtual), -0.05f) << "the roll input turns the heading";
    EXPECT_GT(Bank(plane), 0.2f) << "the plane banks with its roll rate";
    EXPECT_NEAR(Heading(plane), Heading(*pVirtual), 1e-3f);
    EXPECT_NEAR(plane.GetGlobalPosition().x, pVirtual->GetGlobalPosition().x, 1e-3f);
    Fly(plane, 2.0f);
    EXPECT_NEAR(Bank(plane), 0.0f, 0.02f) << "level again once the rate has died away";
    EXPECT_NEAR(Bank(*pVirtual), 0.0f, 1e-3f);

    Steer(plane, 0.0f, -0.5f, 0.0f, 0.5f); // pulled back
    EXPECT_GT(Pitch(*pVirtual), 0.1f);
    EXPECT_NEAR(Pitch(plane), Pitch(*pVirtual), 1e-3f);
}

// Put back on its plane, the virtual plane looks along the plane's nose with level wings, its
// axes of unit length; looking straight up it has no side to level.
TEST_F(CFlightModelTest, TheVirtualPlaneIsPutOnThePlaneAlongItsNoseWithLevelWings)
{
    CFlightTestPlane& plane = MakePlane(1, CControllerManager::EMCM_ARCADE);
    CVirtualPlane* pVirtual = plane.GetVirtualPlane();
    ASSERT_NE(pVirtual, nullptr);
    // 30 degrees up, heading half way between x and y, banked.
    const OrvexVector3f vForward(0.6123724f, 0.6123724f, 0.5f);
    plane.SetOrientation(vForward, OrvexVector3f(0.0f, -0.6f, 0.7348469f));
    plane.SetPosition(OrvexVector3f(10.0f, 20.0f, 300.0f));
    pVirtual->ResetToPlane();
    const OrvexVector3f vDirection = pVirtual->GetGlobalDirection();
    EXPECT_NEAR((vDirection - vForward).Length(), 0.0f, 1e-5f);
    EXPECT_NEAR(pVirtual->GetGlobalSideDirection().z, 0.0f, 1e-6f);
    EXPECT_NEAR(pVirtual->GetGlobalSideDirection().Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(pVirtual->GetGlobalUpDirection().Length(), 1.0f, 1e-5f);
    EXPECT_GT(pVirtual->GetGlobalUpDirection().z, 0.8f);
    EXPECT_NEAR((pVirtual->GetGlobalPosition() - OrvexVector3f(10.0f, 20.0f, 300.0f)).Length(), 0.0f, 1e-4f);

    const OrvexVector3f vUpwards = PlaneUnitOrZero(OrvexVector3f(0.0f, 0.0f, 2.0f));
    EXPECT_EQ(vUpwards.z, 1.0f);
    const OrvexVector3f vNone = PlaneUnitOrZero(OrvexVector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(vNone.Length(), 0.0f) << "a zero vector stays";
}

// Turned straight up, the virtual plane keeps what is square to its new direction of the up it
// had, however little; with none its up is the world's forward axis.
TEST_F(CFlightModelTest, TheVirtualPlaneTurnedStraightUpKeepsItsUpWhereItCanElseTakesTheForwardAxis)
{
    struct SCase
    {
        const char* m_szName;
        float m_fTilt; // rad, of the up from vertical towards +y
        OrvexVector3f m_vUp;
    };
    const SCase cases[] = {
        {"up along the new direction", 0.0f, OrvexVector3f(1.0f, 0.0f, 0.0f)},
        {"up a tenth of a degree off", 0.001745f, OrvexVector3f(0.0f, 1.0f, 0.0f)},
        {"up 60 degrees off", 1.047f, OrvexVector3f(0.0f, 1.0f, 0.0f)},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        CFlightTestPlane& plane = MakePlane(1, CControllerManager::EMCM_ARCADE);
        CVirtualPlane* pVirtual = plane.GetVirtualPlane();
        ASSERT_NE(pVirtual, nullptr);
        pVirtual->SetOrientation(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, std::sin(c.m_fTilt), std::cos(c.m_fTilt)));
        pVirtual->SetDirection(OrvexVector3f(0.0f, 0.0f, 3.0f));
        EXPECT_NEAR((pVirtual->GetGlobalDirection() - OrvexVector3f(0.0f, 0.0f, 1.0f)).Length(), 0.0f, 1e-5f);
        EXPECT_NEAR((pVirtual->GetGlobalUpDirection() - c.m_vUp).Length(), 0.0f, 1e-4f);
    }
}

// The virtual plane rolls back to level wings, fading the levelling in over a second; not while
// a steep bank is pulled or pushed through, nor with the nose steeply up or down.
TEST_F(CFlightModelTest, TheVirtualPlaneLevelsItsWingsUnlessPulledThroughASteepBankOrPointedSteeply)
{
    struct SCase
    {
        const char* m_szName;
        float m_fBank;  // rad, right wing down
        float m_fPitch; // rad
        float m_fStickY;
        bool m_bLevels;
    };
    const SCase cases[] = {
        {"60 degrees", 1.047f, 0.0f, 0.0f, true},
        {"60 degrees the other way", -1.047f, 0.0f, 0.0f, true},
        {"120 degrees, stick centred", 2.094f, 0.0f, 0.0f, true},
        {"120 degrees, stick pulled", 2.094f, 0.0f, -0.6f, false},
        {"120 degrees, stick half way", 2.094f, 0.0f, -0.5f, true},
        {"nose 70 degrees up", 1.047f, 1.222f, 0.0f, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        for (SAngularVelocityConfig* pBlock : {&m_pRecord->m_AngularVelocityArcade, &m_pRecord->m_AngularVelocitySimulation,
                                               &m_pRecord->m_AngularVelocityPointer})
            pBlock->m_vRates.y = 0.0f; // the stick does not pitch here
        CBasePlane& plane = MakePlane(1, CControllerManager::EMCM_ARCADE);
        CVirtualPlane* pVirtual = plane.GetVirtualPlane();
        ASSERT_NE(pVirtual, nullptr);
        const OrvexVector3f vForward(std::cos(c.m_fPitch), 0.0f, std::sin(c.m_fPitch));
        const OrvexVector3f vUp(-std::sin(c.m_fPitch) * std::cos(c.m_fBank), -std::sin(c.m_fBank),
                                std::cos(c.m_fPitch) * std::cos(c.m_fBank));
        plane.SetOrientation(vForward, vUp);
        pVirtual->SetOrientation(vForward, vUp);
        auto* pModel = Control<CPlayerVirtualPlaneControl>(plane, FCS_VIRTUAL);
        ASSERT_NE(pModel, nullptr);
        const float fBank = std::fabs(Bank(*pVirtual));
        for (int i = 0; i < 30; ++i)
        {
            plane.SetSteering(OrvexVector2f(0.0f, c.m_fStickY), 0.0f);
            plane.Update(FRAME);
        }
        if (c.m_bLevels)
        {
            EXPECT_NEAR(pModel->GetLevellingTimer(), 0.5f, 1e-4f) << "fading in";
            // The bank falls at the timer times itself per second: e^(-t^2 / 2) of it by now.
            const float fLevelled = fBank * std::exp(-0.129f);
            if (c.m_fPitch == 0.0f)
            {
                EXPECT_NEAR(std::fabs(Bank(*pVirtual)), fLevelled, 0.01f);
            }
            else
            {
                EXPECT_LT(std::fabs(Bank(*pVirtual)), fBank - 0.01f);
            }
            for (int i = 0; i < 3; ++i)
                plane.Update(0.3f);
            EXPECT_EQ(pModel->GetLevellingTimer(), 1.0f) << "faded in, and no further";
        }
        else
        {
            EXPECT_NEAR(std::fabs(Bank(*pVirtual)), fBank, 1e-3f);
            // A steep nose only holds the levelling back; a pulled steep bank suspends it.
            EXPECT_NEAR(pModel->GetLevellingTimer(), c.m_fPitch != 0.0f ? 0.5f : 0.0f, 1e-4f);
        }
    }
}

TEST_F(CFlightModelTest, ATeleportedPlayersPlaneRestartsItsModelWithoutTurnRates)
{
    for (int32_t iMode : {CControllerManager::EMCM_SIMULATION, CControllerManager::EMCM_POINTER})
    {
        SCOPED_TRACE(iMode);
        CBasePlane& plane = MakePlane(1, iMode);
        plane.SetSteering(OrvexVector2f(0.5f, -0.5f), 0.5f);
        Fly(plane, 0.2f);
        auto* pModel = Control<CPlayerSimulationPlaneControl>(plane, Flying(plane)->GetCurrentIndex());
        ASSERT_NE(pModel, nullptr);
        ASSERT_NE(pModel->GetRates().z, 0.0f);
        plane.SetPosition(OrvexVector3f(500.0f, 0.0f, 300.0f));
        plane.GetControlManager()->ResetPlayerControl();
        EXPECT_EQ(pModel->GetRates().x, 0.0f);
        EXPECT_EQ(pModel->GetRates().y, 0.0f);
        EXPECT_EQ(pModel->GetRates().z, 0.0f);
        if (iMode == CControllerManager::EMCM_POINTER)
        {
            EXPECT_NEAR(plane.GetVirtualPlane()->GetGlobalPosition().x, 500.0f, 1e-4f);
            EXPECT_NEAR(Bank(*plane.GetVirtualPlane()), 0.0f, 1e-5f);
        }
    }
}

TEST_F(CFlightModelTest, AChangeOfSteeringSchemeSwitchesTheModelOnlyWhenSelected)
{
    CBasePlane& plane = MakePlane(1, CControllerManager::EMCM_SIMULATION);
    plane.GetControllerManager()->SetManualControllerMode(CControllerManager::EMCM_POINTER);
    Fly(plane, 0.1f);
    EXPECT_EQ(Flying(plane)->GetCurrentIndex(), FCS_MODEL) << "a stored scheme does not switch the model";
    plane.GetControlManager()->SelectControlByMode();
    Fly(plane, FRAME);
    EXPECT_EQ(Flying(plane)->GetCurrentIndex(), FCS_VIRTUAL);
    EXPECT_NE(Flying(plane)->GetControl(FCS_STALL), nullptr);

    CBasePlane& ai = MakePlane(0);
    ai.GetControllerManager()->SetManualControllerMode(CControllerManager::EMCM_ARCADE);
    ai.GetControlManager()->SelectControlByMode();
    Flying(ai)->ChangeControl(FCS_VIRTUAL, 0.0f, PlaneBlendLinear);
    Fly(ai, FRAME);
    EXPECT_EQ(Flying(ai)->GetCurrentIndex(), FCS_MODEL) << "an AI plane has no virtual model";
    EXPECT_EQ(Flying(ai)->GetControl(FCS_VIRTUAL), nullptr);
}

// --- Starting and stopping the models ---

// Entering flight, each model flies on with the plane's speed and turn rates (a player's plane
// at rest starts at its cruise speed); the virtual plane is put on the plane.
TEST_F(CFlightModelTest, EachModelTakesOverThePlanesSpeedAndTurnRatesWhenItStarts)
{
    m_pRecord->m_PlayerMotion.m_fTakingOffTime = 0.0f;
    m_pRecord->m_AIMotion.m_fTakingOffTime = 0.0f;
    struct SCase
    {
        const char* m_szName;
        int32_t m_iPlayer;
        int32_t m_iMode;
        int32_t m_iSlot;
        float m_fSpeed;
        float m_fFlown;
    };
    const SCase cases[] = {
        {"AI", 0, CControllerManager::EMCM_NONE, FCS_MODEL, 70.0f, 70.0f},
        {"simulation scheme", 1, CControllerManager::EMCM_SIMULATION, FCS_MODEL, 70.0f, 70.0f},
        {"simulation scheme, at rest", 1, CControllerManager::EMCM_SIMULATION, FCS_MODEL, 0.0f, CRUISE_SPEED},
        {"arcade scheme", 1, CControllerManager::EMCM_ARCADE, FCS_VIRTUAL, 70.0f, 70.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_szName);
        CFlightTestPlane& plane = MakePlane(c.m_iPlayer, c.m_iMode, EPS_TAKINGOFF);
        plane.SetOrientation(OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
        const OrvexVector3f vRates(0.1f, 0.2f, 0.3f);
        plane.SetMotion(c.m_fSpeed, vRates);
        plane.SetPlaneState(EPS_FLYING);
        ASSERT_NE(Flying(plane), nullptr);
        EXPECT_EQ(Flying(plane)->GetCurrentIndex(), c.m_iSlot);
        auto* pModel = Control<CSimulationPlaneControl>(plane, c.m_iSlot);
        ASSERT_NE(pModel, nullptr);
        EXPECT_EQ(pModel->GetRates().x, vRates.x);
        EXPECT_EQ(pModel->GetRates().y, vRates.y);
        EXPECT_EQ(pModel->GetRates().z, vRates.z);
        if (auto* pPlayerModel = dynamic_cast<CPlayerSimulationPlaneControl*>(pModel))
            EXPECT_EQ(pPlayerModel->GetPlayerSpeed(), c.m_fFlown);
        else
            EXPECT_EQ(pModel->GetSpeed(), c.m_fFlown);
        if (c.m_iSlot == FCS_VIRTUAL)
        {
            EXPECT_NEAR(Heading(*plane.GetVirtualPlane()), Heading(plane), 1e-5f);
        }
    }
}

// A player's model listens to the plane's damage while it runs: switched away it no longer
// hears it, running again it does.
TEST_F(CFlightModelTest, APlayersModelHearsTheWingsDamageOnlyWhileItRuns)
{
    CFlightTestPlane& plane = MakePlane(1);
    auto* pModel = Control<CPlayerPseudophysicsPlaneControl>(plane, FCS_MODEL);
    ASSERT_NE(pModel, nullptr);
    const SPart intact{100.0f, 100.0f, false};
    auto selectScheme = [&plane](int32_t iMode) {
        plane.GetControllerManager()->SetManualControllerMode(iMode);
        plane.GetControlManager()->SelectControlByMode();
        plane.Update(FRAME);
    };
    auto damageLeftWing = [&plane, &intact]() {
        SetParts(plane, {intact, intact, {40.0f, 40.0f, false}, intact, intact});
        plane.GetPhysicalStateEvent().Fire(plane.GetConstPhysicalState());
    };
    // Whether the model's disturbance still moves after a second and a half of steps of the
    // model on its own (an undisturbed one has settled at 0 by then).
    auto wanders = [pModel]() {
        for (int i = 0; i < 90; ++i)
            pModel->Update(FRAME);
        return pModel->GetTurbulence().GetValue() != 0.0f;
    };

    selectScheme(CControllerManager::EMCM_ARCADE);
    ASSERT_EQ(Flying(plane)->GetCurrentIndex(), FCS_VIRTUAL);
    damageLeftWing();
    EXPECT_FALSE(wanders()) << "not running";

    selectScheme(CControllerManager::EMCM_SIMULATION);
    ASSERT_EQ(Flying(plane)->GetCurrentIndex(), FCS_MODEL);
    damageLeftWing();
    EXPECT_TRUE(wanders()) << "running again";

    // Started again, it begins undisturbed until the damage is reported anew.
    selectScheme(CControllerManager::EMCM_ARCADE);
    selectScheme(CControllerManager::EMCM_SIMULATION);
    EXPECT_FALSE(wanders()) << "restarted";
}

// A deleted model or flying manager leaves the plane's events; the plane's own manager still
// hears them.
TEST_F(CFlightModelTest, DeletedModelsAndFlyingManagersLeaveThePlanesEvents)
{
    CFlightTestPlane& plane = MakePlane(1);
    {
        CPlayerPseudophysicsPlaneControl model(&plane);
        model.Activate();
    }
    {
        CFlyingControlManager flying(&plane);
    }
    plane.GetPhysicalStateEvent().Fire(plane.GetConstPhysicalState());
    plane.FirePlaneCollision(GroundContact(SPlaneCollisionInfo::SIDE_NOSE, 5.0f));
    plane.Update(FRAME);
    EXPECT_EQ(Flying(plane)->GetCurrentIndex(), FCS_BOUNCE);
}

// --- Contacts ---

TEST_F(CFlightModelTest, AGroundContactBouncesThePlaneForHalfASecondWithTheStickCancelled)
{
    CBasePlane& plane = MakePlane(1);
    Fly(plane, 0.1f);
    const float fSpeed = Speed(plane);
    plane.FirePlaneCollision(GroundContact(SPlaneCollisionInfo::SIDE_LEFT_WING, 10.0f));
    CFlyingControlManager* pFlying = Flying(plane);
    auto* pBounce = Control<CBounceControl>(plane, FCS_BOUNCE);
    ASSERT_NE(pBounce, nullptr);
    EXPECT_FLOAT_EQ(pBounce->GetAmplitude(), 50.0f);
    EXPECT_FLOAT_EQ(pBounce->GetBounceRates().z, -1.5f);
    EXPECT_FLOAT_EQ(pBounce->GetBounceRates().y, 0.4f);

    const float fHeight = plane.GetGlobalPosition().z;
    plane.SetSteering(OrvexVector2f(1.0f, 1.0f), 1.0f);
    plane.Update(FRAME);
    EXPECT_EQ(pFlying->GetCurrentIndex(), FCS_BOUNCE);
    EXPECT_NEAR(plane.GetGlobalPosition().z - fHeight, 50.0f * FRAME, 0.01f) << "the full push at first";
    EXPECT_EQ(Speed(plane), fSpeed) << "the speed it had";
    EXPECT_EQ(plane.GetSteering().x, 0.0f);
    EXPECT_EQ(plane.GetSteering().y, 0.0f);
    EXPECT_EQ(plane.GetRudder(), 0.0f);

    for (int i = 0; i < 28; ++i)
    {
        plane.SetSteering(OrvexVector2f(1.0f, 1.0f), 1.0f);
        plane.Update(FRAME);
        EXPECT_EQ(plane.GetSteering().y, 0.0f);
    }
    // The push fades over the half second: amplitude / 6 in all, with a little from the raised
    // nose.
    EXPECT_GT(plane.GetGlobalPosition().z - fHeight, 50.0f / 6.0f - 0.3f);
    EXPECT_LT(plane.GetGlobalPosition().z - fHeight, 50.0f / 6.0f + 1.5f);
    EXPECT_GT(Pitch(plane), 0.0f) << "the kick raises the nose";
    EXPECT_EQ(pFlying->GetCurrentIndex(), FCS_BOUNCE);
    Fly(plane, 0.1f);
    EXPECT_EQ(pFlying->GetCurrentIndex(), FCS_MODEL) << "back to the model after half a second";
}

// Each side of a ground contact kicks in proportion to the contact's angle: a wing rolls the
// plane away from it and lifts the nose a little, the nose lifts it more and rolls it at random.
TEST_F(CFlightModelTest, EachSideOfAGroundContactKicksThePlaneItsOwnWay)
{
    struct SCase
    {
        int32_t m_iSide;
        float m_fPitch;
        float m_fRoll; // the largest roll for the nose
    };
    const SCase cases[] = {
        {SPlaneCollisionInfo::SIDE_LEFT_WING, 0.4f, -1.5f},
        {SPlaneCollisionInfo::SIDE_RIGHT_WING, 0.4f, 1.5f},
        {SPlaneCollisionInfo::SIDE_NOSE, 2.0f, 1.5f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_iSide);
        CFlightTestPlane& plane = MakePlane(1);
        plane.FirePlaneCollision(GroundContact(c.m_iSide, 10.0f));
        auto* pBounce = Control<CBounceControl>(plane, FCS_BOUNCE);
        ASSERT_NE(pBounce, nullptr);
        EXPECT_FLOAT_EQ(pBounce->GetAmplitude(), 50.0f);
        EXPECT_EQ(pBounce->GetBounceRates().x, 0.0f);
        EXPECT_FLOAT_EQ(pBounce->GetBounceRates().y, c.m_fPitch);
        if (c.m_iSide == SPlaneCollisionInfo::SIDE_NOSE)
        {
            EXPECT_LE(std::fabs(pBounce->GetBounceRates().z), c.m_fRoll);
        }
        else
        {
            EXPECT_FLOAT_EQ(pBounce->GetBounceRates().z, c.m_fRoll);
        }
    }
}

// The kick's pitch of 2 rad/s, shaped by (2t - 1)^2 over the half second and followed at 2/s,
// adds up to about 0.175 rad of nose, whether it turns the plane itself (an AI plane) or the
// virtual plane the plane follows (a player's).
TEST_F(CFlightModelTest, ANoseContactLiftsTheNoseByTheSmoothedKick)
{
    for (int32_t iPlayer : {0, 1})
    {
        SCOPED_TRACE(iPlayer);
        CFlightTestPlane& plane = MakePlane(iPlayer, CControllerManager::EMCM_NONE);
        EXPECT_EQ(plane.GetVirtualPlane() != nullptr, iPlayer != 0);
        plane.FirePlaneCollision(GroundContact(SPlaneCollisionInfo::SIDE_NOSE, 10.0f));
        Fly(plane, 0.5f);
        EXPECT_NEAR(Pitch(plane), 0.178f, 0.012f);
    }
}

// The bounce starts from the turn rates the plane had: the roll rate still banks the plane at
// first, and the rates the plane reports die away as e^-t.
TEST_F(CFlightModelTest, ABounceStartsFromThePlanesTurnRatesAndLetsThemDieAway)
{
    CFlightTestPlane& plane = MakePlane(1, CControllerManager::EMCM_NONE);
    plane.SetMotion(CRUISE_SPEED, OrvexVector3f(0.0f, 0.0f, 1.5f));
    plane.FirePlaneCollision(GroundContact(SPlaneCollisionInfo::SIDE_LEFT_WING, 0.0f)); // no kick
    auto* pBounce = Control<CBounceControl>(plane, FCS_BOUNCE);
    ASSERT_NE(pBounce, nullptr);
    plane.Update(FRAME);
    EXPECT_NEAR(plane.GetAngularVelocity().z, 1.5f * std::exp(-FRAME), 1e-5f);
    const float fRoll = pBounce->GetSmoothedRates().z;
    EXPECT_NEAR(fRoll, 1.5f * std::exp(-2.0f * FRAME), 1e-4f);
    EXPECT_NEAR(std::fabs(Bank(plane)), fRoll / 3.0f * 1.5707964f, 1e-3f);
    Fly(plane, 0.25f - FRAME);
    EXPECT_NEAR(plane.GetAngularVelocity().z, 1.5f * std::exp(-0.25f), 1e-3f);
}

// In the arcade scheme the kick's pitch turns the virtual plane, which stays with the plane,
// and the plane banks by the kick's roll as a share of the largest roll rate.
TEST_F(CFlightModelTest, InTheArcadeSchemeABounceTurnsTheVirtualPlaneAndBanksThePlane)
{
    CFlightTestPlane& plane = MakePlane(1, CControllerManager::EMCM_ARCADE);
    CVirtualPlane* pVirtual = plane.GetVirtualPlane();
    ASSERT_NE(pVirtual, nullptr);
    plane.FirePlaneCollision(GroundContact(SPlaneCollisionInfo::SIDE_RIGHT_WING, 10.0f));
    auto* pBounce = Control<CBounceControl>(plane, FCS_BOUNCE);
    ASSERT_NE(pBounce, nullptr);
    Fly(plane, 0.25f);
    ASSERT_EQ(Flying(plane)->GetCurrentIndex(), FCS_BOUNCE);
    EXPECT_GT(Pitch(*pVirtual), 0.01f);
    EXPECT_NEAR(Pitch(plane), Pitch(*pVirtual), 1e-3f);
    const float fBank = pBounce->GetSmoothedRates().z / 3.0f * 1.5707964f;
    EXPECT_GT(std::fabs(fBank), 0.05f);
    EXPECT_NEAR(std::fabs(Bank(plane)), std::fabs(fBank), 1e-3f);
    EXPECT_NEAR(std::fabs(Bank(*pVirtual)), 0.0f, 1e-4f);
    const OrvexVector3f vOffset = pVirtual->GetGlobalPosition() - plane.GetGlobalPosition();
    EXPECT_LT(vOffset.Length(), 1e-3f);
}

// The bounce hands back once its half second is used up, to the frame.
TEST_F(CFlightModelTest, ABounceEndsWhenItsHalfSecondIsUsedUp)
{
    CFlightTestPlane& plane = MakePlane(1);
    plane.FirePlaneCollision(GroundContact(SPlaneCollisionInfo::SIDE_NOSE, 5.0f));
    CFlyingControlManager* pFlying = Flying(plane);
    plane.Update(0.25f);
    EXPECT_EQ(pFlying->GetCurrentIndex(), FCS_BOUNCE);
    EXPECT_EQ(pFlying->GetNextIndex(), FCS_COUNT);
    plane.Update(0.25f);
    EXPECT_EQ(pFlying->GetBounceTimer(), 0.0f);
    EXPECT_EQ(pFlying->GetNextIndex(), FCS_MODEL);
    plane.Update(FRAME);
    EXPECT_EQ(pFlying->GetCurrentIndex(), FCS_MODEL);
}

// Contacts closer together than 0.125 s count once; a later one restarts the bounce; a contact
// with another plane during a bounce only lengthens it.
TEST_F(CFlightModelTest, ContactsDuringABounceRestartOrLengthenIt)
{
    CBasePlane& plane = MakePlane(1);
    SPlaneCollisionInfo ground = GroundContact(SPlaneCollisionInfo::SIDE_NOSE, 10.0f);
    plane.FirePlaneCollision(ground);
    CFlyingControlManager* pFlying = Flying(plane);
    auto* pBounce = Control<CBounceControl>(plane, FCS_BOUNCE);
    ASSERT_NE(pBounce, nullptr);
    EXPECT_FLOAT_EQ(pBounce->GetBounceRates().y, 2.0f);
    EXPECT_LE(std::fabs(pBounce->GetBounceRates().z), 1.5f);

    plane.Update(0.125f);
    ground.m_fAngle = 20.0f;
    plane.FirePlaneCollision(ground);
    EXPECT_EQ(pFlying->GetBounceTimer(), 0.375f) << "ignored";
    EXPECT_FLOAT_EQ(pBounce->GetAmplitude(), 50.0f);

    Fly(plane, 0.1f);
    plane.FirePlaneCollision(ground);
    EXPECT_FLOAT_EQ(pFlying->GetBounceTimer(), 0.5f);
    EXPECT_FLOAT_EQ(pBounce->GetAmplitude(), 100.0f) << "restarted with the new contact";
    EXPECT_EQ(pBounce->GetElapsed(), 0.0f);

    Fly(plane, 0.2f);
    SPlaneCollisionInfo other;
    other.m_iKind = SPlaneCollisionInfo::KIND_PLANE;
    other.m_iSide = SPlaneCollisionInfo::SIDE_HIGHER;
    plane.FirePlaneCollision(other);
    EXPECT_FLOAT_EQ(pFlying->GetBounceTimer(), 0.5f);
    EXPECT_NEAR(pBounce->GetElapsed(), 0.2f, 1e-4f) << "not restarted";
    Fly(plane, 0.45f);
    EXPECT_EQ(pFlying->GetCurrentIndex(), FCS_BOUNCE) << "lengthened";
    // Past its half second the bounce no longer pushes: the plane only goes along its nose.
    const OrvexVector3f vPosition = plane.GetGlobalPosition();
    const float fClimb = plane.GetGlobalDirection().z * Speed(plane) * FRAME;
    plane.Update(FRAME);
    EXPECT_NEAR(plane.GetGlobalPosition().z - vPosition.z, fClimb, 0.02f);
    Fly(plane, 0.1f);
    EXPECT_EQ(pFlying->GetCurrentIndex(), FCS_MODEL);
}

TEST_F(CFlightModelTest, AContactWithAnotherPlaneBumpsThePlayersModelUpOrDown)
{
    struct SCase
    {
        int32_t m_iMode;
        int32_t m_iSide;
        float m_fSign;
    };
    for (const SCase& c : {SCase{CControllerManager::EMCM_SIMULATION, SPlaneCollisionInfo::SIDE_HIGHER, 1.0f},
                           SCase{CControllerManager::EMCM_ARCADE, SPlaneCollisionInfo::SIDE_LOWER, -1.0f}})
    {
        SCOPED_TRACE(c.m_iMode);
        CBasePlane& plane = MakePlane(1, c.m_iMode);
        SPlaneCollisionInfo other;
        other.m_iKind = SPlaneCollisionInfo::KIND_PLANE;
        other.m_iSide = c.m_iSide;
        plane.FirePlaneCollision(other);
        const int32_t iCurrent = Flying(plane)->GetCurrentIndex();
        EXPECT_NE(iCurrent, FCS_BOUNCE);
        auto* pModel = Control<CPlayerSimulationPlaneControl>(plane, iCurrent);
        ASSERT_NE(pModel, nullptr);
        EXPECT_EQ(pModel->GetBump(), 1.0f);
        const float fHeight = plane.GetGlobalPosition().z;
        plane.Update(FRAME);
        EXPECT_NEAR(plane.GetGlobalPosition().z - fHeight, c.m_fSign * 40.0f * FRAME, 0.05f);
    }
}

// --- Stall relay and cross-fades ---

namespace
{
// The stall states the plane's control manager relays, heard while it lives.
struct CRelayedStalls
{
    explicit CRelayedStalls(CBasePlane& plane) : m_Plane(plane)
    {
        m_Plane.GetControlManager()->GetStallEvent().Add(this, &CRelayedStalls::OnStall);
    }
    ~CRelayedStalls() { m_Plane.GetControlManager()->GetStallEvent().Remove(this, &CRelayedStalls::OnStall); }
    void OnStall(EStallState eState) { m_vStates.push_back(eState); }

    CBasePlane& m_Plane;
    std::vector<EStallState> m_vStates;
};
} // namespace

TEST_F(CFlightModelTest, TheEndOfAStallIsRelayedAndFadesBackToTheSchemesModel)
{
    CBasePlane& plane = MakePlane(1, CControllerManager::EMCM_ARCADE);
    CRelayedStalls relayed(plane);
    const std::vector<EStallState>& vRelayed = relayed.m_vStates;

    auto* pStall = Control<CPlayerStallPlaneControl>(plane, FCS_STALL);
    ASSERT_NE(pStall, nullptr);
    pStall->GetStallEvent().Call(ESS_RECOVERY);
    EXPECT_TRUE(vRelayed.empty()) << "only the end of a stall is passed on";

    // During a bounce the end of a stall fades back to the virtual model over a second, easing in.
    SPlaneCollisionInfo ground;
    ground.m_fAngle = 5.0f;
    plane.FirePlaneCollision(ground);
    CFlyingControlManager* pFlying = Flying(plane);
    Fly(plane, FRAME);
    ASSERT_EQ(pFlying->GetCurrentIndex(), FCS_BOUNCE);
    pStall->GetStallEvent().Call(ESS_OUT);
    ASSERT_EQ(vRelayed.size(), 1u);
    EXPECT_EQ(vRelayed[0], ESS_OUT);
    EXPECT_EQ(pFlying->GetNextIndex(), FCS_VIRTUAL);
    EXPECT_FLOAT_EQ(pFlying->GetBlendDuration(), 1.0f);
    Fly(plane, 0.5f);
    EXPECT_NEAR(pFlying->GetBlendWeight(), 0.25f, 0.01f);
    EXPECT_EQ(pFlying->GetCurrentIndex(), FCS_BOUNCE) << "the bounce's end does not cut the fade short";
    Fly(plane, 0.55f);
    EXPECT_EQ(pFlying->GetCurrentIndex(), FCS_VIRTUAL);
    EXPECT_EQ(pFlying->GetNextIndex(), FCS_COUNT);
}

// Made the running control, the stall flies its sequence: the entry keeps half the turn the
// plane had, the plane falls with neither lift nor thrust, the nose drops away until it points
// steeply down, the turn dies out, and once out of the stall the flying manager hands the
// plane back to its scheme's model.
TEST_F(CFlightModelTest, AStallFallsAwayRecoversAndHandsThePlaneBackToItsModel)
{
    CBasePlane& plane = MakePlane(1, CControllerManager::EMCM_ARCADE);
    Steer(plane, 0.6f, -0.3f, 0.4f, 0.5f); // rolling, pitching and yawing as the stall begins
    CFlyingControlManager* pFlying = Flying(plane);
    auto* pStall = Control<CPlayerStallPlaneControl>(plane, FCS_STALL);
    ASSERT_NE(pStall, nullptr);
    CRelayedStalls relayed(plane);
    const std::vector<EStallState>& vRelayed = relayed.m_vStates;

    pFlying->ChangeControl(FCS_STALL, 0.0f, PlaneBlendLinear);
    plane.Update(FRAME);
    ASSERT_EQ(pFlying->GetCurrentIndex(), FCS_STALL);
    const OrvexVector3f vEntry = pStall->GetEntryRates();
    ASSERT_NE(vEntry.x, 0.0f);
    ASSERT_NE(vEntry.z, 0.0f);
    // The first frame is the entry's: half the rates the plane had.
    EXPECT_NEAR(pStall->GetRates().x, vEntry.x * 0.5f, 1e-5f);
    EXPECT_NEAR(pStall->GetRates().y, vEntry.y * 0.5f, 1e-5f);
    EXPECT_NEAR(pStall->GetRates().z, vEntry.z * 0.5f, 1e-5f);
    // With neither lift nor thrust the plane soon sinks, and the stall falls away.
    int iFrames = 0;
    while (pStall->GetState() == ESS_ENTRY && iFrames++ < 1000)
        plane.Update(FRAME);
    ASSERT_EQ(pStall->GetState(), ESS_FALLING_AWAY);
    EXPECT_LT(pStall->GetVelocity().z, 0.0f);
    ASSERT_NE(pStall->GetRates().y, 0.0f);
    const float fFallStart = plane.GetGlobalPosition().z;

    float fLowestNose = 1.0f;
    while (pStall->GetState() == ESS_FALLING_AWAY && iFrames++ < 2000)
    {
        plane.Update(FRAME);
        fLowestNose = std::min(fLowestNose, plane.GetGlobalDirection().z);
    }
    ASSERT_EQ(pStall->GetState(), ESS_RECOVERY);
    EXPECT_LT(fLowestNose, CPlayerStallPlaneControl::FALLEN_AWAY_NOSE_Z);
    EXPECT_LT(plane.GetGlobalPosition().z, fFallStart) << "the plane has fallen";
    EXPECT_TRUE(vRelayed.empty());

    // Recovery lasts until 1 - E passes 0.5: a second in the state. Each frame pulls the rates
    // towards none by the share 1 - E and adds the roll sign times its square to the roll.
    const float fRecoveryStart = pStall->GetTotalTime();
    const float fRollSign = vEntry.z > 0.0f ? 1.0f : -1.0f;
    bool bChecked = false;
    while (pStall->GetState() == ESS_RECOVERY && iFrames++ < 4000)
    {
        const float fShare = 1.0f - pStall->GetE();
        const OrvexVector3f vBefore = pStall->GetRates();
        plane.Update(FRAME);
        if (!bChecked && fShare > 0.2f)
        {
            bChecked = true;
            EXPECT_NEAR(pStall->GetRates().x, vBefore.x * (1.0f - fShare), 1e-5f);
            EXPECT_NEAR(pStall->GetRates().y, vBefore.y * (1.0f - fShare), 1e-5f);
            EXPECT_NEAR(pStall->GetRates().z, vBefore.z * (1.0f - fShare) + fRollSign * fShare * fShare, 1e-5f);
        }
    }
    EXPECT_TRUE(bChecked);
    ASSERT_EQ(pStall->GetState(), ESS_OUT);
    EXPECT_NEAR(pStall->GetTotalTime() - fRecoveryStart, 1.0f, 2.0f * FRAME);
    EXPECT_LT(plane.GetGlobalPosition().z, fFallStart - 10.0f) << "and falls on through the recovery";
    EXPECT_LT(std::fabs(pStall->GetRates().x), std::fabs(vEntry.x)) << "the turn has died out";
    plane.Update(FRAME);
    ASSERT_FALSE(vRelayed.empty());
    EXPECT_EQ(vRelayed[0], ESS_OUT);
    EXPECT_EQ(pFlying->GetNextIndex(), FCS_VIRTUAL) << "back to the scheme's model over a second";
    EXPECT_FLOAT_EQ(pFlying->GetBlendDuration(), 1.0f);
    Fly(plane, 1.1f);
    EXPECT_EQ(pFlying->GetCurrentIndex(), FCS_VIRTUAL);
}

// A stall entered climbing keeps half the turn the plane had, each axis' turn growing with its
// sign by 1 - E, E = 1 / (time in the entry + 1), until the plane starts to sink.
TEST_F(CFlightModelTest, AStallEnteredClimbingTurnsOnByItsEntrysShareUntilThePlaneSinks)
{
    CBasePlane& plane = MakePlane(1, CControllerManager::EMCM_ARCADE);
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    plane.SetOrientation(OrvexVector3f(c, 0.0f, s), OrvexVector3f(-s, 0.0f, c)); // nose 29 degrees up
    Steer(plane, -0.6f, -0.5f, -0.4f, 0.3f);
    CFlyingControlManager* pFlying = Flying(plane);
    auto* pStall = Control<CPlayerStallPlaneControl>(plane, FCS_STALL);
    ASSERT_NE(pStall, nullptr);
    pFlying->ChangeControl(FCS_STALL, 0.0f, PlaneBlendLinear);
    plane.Update(FRAME);
    ASSERT_EQ(pFlying->GetCurrentIndex(), FCS_STALL);
    const OrvexVector3f vEntry = pStall->GetEntryRates();
    ASSERT_NE(vEntry.x, 0.0f);
    ASSERT_NE(vEntry.y, 0.0f);
    ASSERT_NE(vEntry.z, 0.0f);
    const auto sign = [](float f) { return f > 0.0f ? 1.0f : -1.0f; };
    int iFrames = 1;
    while (pStall->GetState() == ESS_ENTRY && iFrames < 12)
    {
        const float fShare = 1.0f - pStall->GetE();
        plane.Update(FRAME);
        ++iFrames;
        EXPECT_NEAR(pStall->GetRates().x, vEntry.x * 0.5f + fShare * sign(vEntry.x), 1e-5f) << iFrames;
        EXPECT_NEAR(pStall->GetRates().y, vEntry.y * 0.5f, 1e-5f) << iFrames;
        EXPECT_NEAR(pStall->GetRates().z, vEntry.z * 0.5f + fShare * sign(vEntry.z), 1e-5f) << iFrames;
    }
    EXPECT_EQ(pStall->GetState(), ESS_ENTRY) << "still climbing after 12 frames";
    EXPECT_NEAR(pStall->GetTotalTime(), static_cast<float>(iFrames) * FRAME, 1e-4f);
    EXPECT_NEAR(pStall->GetStateTime(ESS_ENTRY), static_cast<float>(iFrames) * FRAME, 1e-4f);
    EXPECT_GT(pStall->GetVelocity().z, 0.0f);
}

// Taking off fades into the flight model over the record's taking-off time, the model moving
// the plane with its share of each frame; falling leaves it at once, and the player's model
// stops hearing the plane's damage.
TEST_F(CFlightModelTest, FlightFadesInAfterTakingOffAndEndsAtOnceWhenThePlaneFalls)
{
    m_pRecord->m_PlayerMotion.m_fTakingOffTime = 2.0f;
    CBasePlane& plane = MakePlane(1, CControllerManager::EMCM_SIMULATION, EPS_TAKINGOFF);
    plane.SetPlaneState(EPS_FLYING);
    CPlaneControlManager* pManager = plane.GetControlManager();
    EXPECT_EQ(pManager->GetNextIndex(), PCS_FLYING);
    auto* pModel = Control<CPlayerPseudophysicsPlaneControl>(plane, FCS_MODEL);
    ASSERT_NE(pModel, nullptr);
    Fly(plane, 0.5f);
    const float w = pManager->GetBlendWeight();
    EXPECT_NEAR(w, 0.25f, 0.01f);
    // The taking-off control runs on at its own speed: the plane's speed is the two shares.
    const auto* pTakeOff = dynamic_cast<const CTakingOffControl*>(pManager->GetControl(PCS_TAKINGOFF));
    ASSERT_NE(pTakeOff, nullptr);
    EXPECT_NEAR(Speed(plane), w * pModel->GetPlayerSpeed() + (1.0f - w) * pTakeOff->GetSpeed(), 1e-3f);
    const float fX = plane.GetGlobalPosition().x;
    plane.Update(FRAME);
    const float w2 = pManager->GetBlendWeight();
    EXPECT_NEAR(plane.GetGlobalPosition().x - fX,
                w2 * FRAME * pModel->GetPlayerSpeed() + (1.0f - w2) * FRAME * pTakeOff->GetSpeed(), 1e-3f)
        << "each control moves the plane with its share of the frame";
    Fly(plane, 1.6f);
    EXPECT_EQ(pManager->GetCurrentIndex(), PCS_FLYING);
    EXPECT_FLOAT_EQ(Speed(plane), pModel->GetPlayerSpeed());
    plane.SetPlaneState(EPS_FALLING);
    Fly(plane, FRAME);
    EXPECT_EQ(pManager->GetCurrentIndex(), PCS_FALLING);
    SetParts(plane, {{100.0f, 100.0f, false}, {100.0f, 100.0f, false}, {10.0f, 10.0f, false},
                     {100.0f, 100.0f, false}, {100.0f, 100.0f, false}});
    plane.GetPhysicalStateEvent().Fire(plane.GetConstPhysicalState());
    Fly(plane, 0.5f);
    EXPECT_EQ(pModel->GetTurbulence().GetValue(), 0.0f) << "no longer listening";
}

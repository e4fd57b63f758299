// How a torn-off part is launched by its plane's situation, and the model name its physics
// body is built from.
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_FallingPart_XPW.h"
#include "Platform/Win32/Rand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
using SFallingLaunchInput = CPlaneShapeModel_FallingPart_XPW::SLaunchInput;

SFallingLaunchInput FallingLaunchInput(SFallingLaunchInput::ESituation eSituation, int32_t iPart, float fSpeed)
{
    SFallingLaunchInput input;
    input.m_eSituation = eSituation;
    input.m_iPartIndex = iPart;
    input.m_vPlaneVelocity = OrvexVector3f(fSpeed, 0.0f, 0.0f);
    input.m_vPlaneAngularVelocity = OrvexVector3f(0.1f, 0.2f, 0.3f);
    input.m_vX = OrvexVector3f(1.0f, 0.0f, 0.0f);
    input.m_vY = OrvexVector3f(0.0f, 1.0f, 0.0f);
    input.m_vZ = OrvexVector3f(0.0f, 0.0f, 1.0f);
    input.m_vOffset = OrvexVector3f(0.5f, 2.0f, -3.0f);
    return input;
}

float FallingLength(const OrvexVector3f& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
} // namespace

// A crashing plane's parts fly off at most 25 sideways and never downward (at most 10 up, 2 for
// the root part); below a speed of 5 everything is scaled by 0.2 x the speed.
TEST(FallingPartLaunch, ACrashingPlanesPartsNeverFlyDownwardAndSlowPlanesLaunchThemGently)
{
    struct SCase
    {
        const char* m_szName;
        int32_t m_iPart;
        float m_fSpeed;
        float m_fMaxUp;
        float m_fMaxSide;
        float m_fMaxSpin;
    };
    for (const SCase& c : {SCase{"fast, a wing", 3, 80.0f, 10.0f, 25.0f, 5.0f}, SCase{"fast, the root", 0, 80.0f, 2.0f, 5.0f, 5.0f},
                           SCase{"speed 2: spins scaled by 0.4", 3, 2.0f, 10.0f, 25.0f, 2.0f},
                           SCase{"standing: nothing", 3, 0.0f, 0.0f, 0.0f, 0.0f}})
    {
        float fFastest = 0.0f;
        for (unsigned uSeed = 1; uSeed < 40; ++uSeed)
        {
            MsvcSrand(uSeed);
            const auto launch = CPlaneShapeModel_FallingPart_XPW::ComputeLaunch(
                FallingLaunchInput(SFallingLaunchInput::CRASHING, c.m_iPart, c.m_fSpeed));
            EXPECT_FALSE(launch.m_bInWater);
            EXPECT_GE(launch.m_vVelocity.z, 0.0f) << c.m_szName;
            EXPECT_LE(launch.m_vVelocity.z, c.m_fMaxUp + 1e-4f) << c.m_szName;
            EXPECT_LE(std::fabs(launch.m_vVelocity.x), c.m_fMaxSide + 1e-4f) << c.m_szName;
            EXPECT_LE(std::fabs(launch.m_vVelocity.y), c.m_fMaxSide + 1e-4f) << c.m_szName;
            for (float f : {launch.m_vAngularVelocity.x, launch.m_vAngularVelocity.y, launch.m_vAngularVelocity.z})
                EXPECT_LE(std::fabs(f), c.m_fMaxSpin + 1e-4f) << c.m_szName;
            fFastest = std::max(fFastest, FallingLength(launch.m_vVelocity));
        }
        // Half the plane's velocity and the spread off its offset: the fast ones fly off.
        const float fLeast = c.m_fSpeed > 10.0f ? (c.m_iPart == 0 ? 1.0f : 5.0f) : (c.m_fSpeed > 0.0f ? 0.5f : -1.0f);
        EXPECT_GT(fFastest, fLeast) << c.m_szName;
    }
}

// The other situations: a plane broken up on water puts its parts in the water (the root part
// with the plane's own motion), a ground crash keeps the plane's velocity, and in flight a part
// keeps 70 to 100 % of it.
TEST(FallingPartLaunch, TheSituationChoosesTheLaunch)
{
    MsvcSrand(7);
    const auto root = CPlaneShapeModel_FallingPart_XPW::ComputeLaunch(
        FallingLaunchInput(SFallingLaunchInput::BROKEN_UP_ON_WATER, 0, 30.0f));
    EXPECT_TRUE(root.m_bInWater);
    EXPECT_FLOAT_EQ(root.m_vVelocity.x, 30.0f);
    EXPECT_FLOAT_EQ(root.m_vAngularVelocity.z, 0.3f);
    const auto wing = CPlaneShapeModel_FallingPart_XPW::ComputeLaunch(
        FallingLaunchInput(SFallingLaunchInput::BROKEN_UP_ON_WATER, 2, 30.0f));
    EXPECT_TRUE(wing.m_bInWater);
    EXPECT_GE(wing.m_vVelocity.x, 1.0f);
    EXPECT_LE(wing.m_vVelocity.x, 3.0f);
    EXPECT_GE(wing.m_vVelocity.y, 4.0f) << "out along its side: offset 2 x (2 .. 5)";
    EXPECT_GE(wing.m_vVelocity.z, 2.0f);
    EXPECT_LE(wing.m_vVelocity.z, 5.0f);
    EXPECT_LE(std::fabs(wing.m_vAngularVelocity.x), 1.5f);

    float fLargestX = -1.0f, fLargestZ = -1.0f;
    MsvcSrand(11); // one run of draws: nearby seeds start alike
    for (int i = 0; i < 20; ++i)
    {
        const auto ground = CPlaneShapeModel_FallingPart_XPW::ComputeLaunch(
            FallingLaunchInput(SFallingLaunchInput::GROUND_CRASHED, 2, 30.0f));
        EXPECT_FALSE(ground.m_bInWater);
        EXPECT_FLOAT_EQ(ground.m_vVelocity.x, 30.0f);
        EXPECT_GE(ground.m_vAngularVelocity.y, 0.0f);
        EXPECT_LE(ground.m_vAngularVelocity.y, 0.5f);
        for (float f : {ground.m_vAngularVelocity.x, ground.m_vAngularVelocity.z})
            EXPECT_LE(std::fabs(f), 1.0f + 1e-5f);
        fLargestX = std::max(fLargestX, ground.m_vAngularVelocity.x);
        fLargestZ = std::max(fLargestZ, ground.m_vAngularVelocity.z);
    }
    EXPECT_GT(fLargestX, 0.3f) << "spins of -1 to 1 about x";
    EXPECT_GT(fLargestZ, 0.3f) << "and about z";

    for (unsigned uSeed = 1; uSeed < 20; ++uSeed)
    {
        MsvcSrand(uSeed);
        SFallingLaunchInput input = FallingLaunchInput(SFallingLaunchInput::OTHER, 2, 95.0f);
        input.m_vOffset = OrvexVector3f(0.0f, 0.0f, 0.0f);
        const auto flying = CPlaneShapeModel_FallingPart_XPW::ComputeLaunch(input);
        EXPECT_GE(flying.m_vVelocity.x, 0.7f * 95.0f - 1e-3f);
        EXPECT_LE(flying.m_vVelocity.x, 95.0f + 1e-3f);
        // C = (95 + 5) x 0.01 = 1: spins up to 30 about x and, near the centre line, 10 about y and z.
        EXPECT_LE(std::fabs(flying.m_vAngularVelocity.x), 30.0f + 1e-3f);
        EXPECT_LE(std::fabs(flying.m_vAngularVelocity.y), 10.0f + 1e-3f);
        EXPECT_LE(std::fabs(flying.m_vAngularVelocity.z), 10.0f + 1e-3f);
    }
    MsvcSrand(3);
    const auto standing = CPlaneShapeModel_FallingPart_XPW::ComputeLaunch(FallingLaunchInput(SFallingLaunchInput::OTHER, 2, 0.0f));
    EXPECT_LT(FallingLength(standing.m_vVelocity), 1.0f) << "a standing plane's part barely moves";
}

TEST(FallingPartLaunch, ALeadingSlashOrBackslashIsDroppedFromTheBodysModelName)
{
    struct SCase
    {
        const char* m_szName;
        const char* m_szExpected;
    };
    for (const SCase& c : {SCase{"\\Models\\Part.model", "Models\\Part.model"}, SCase{"/Models/Part.model", "Models/Part.model"},
                           SCase{"\\\\server\\Part.model", "\\\\server\\Part.model"},
                           SCase{"/\\Part.model", "/\\Part.model"}, SCase{"Models\\Part.model", "Models\\Part.model"},
                           SCase{"/", ""}, SCase{"/\\", "/\\"}, SCase{"", ""}})
        EXPECT_EQ(CPlaneShapeModel_FallingPart_XPW::BodyModelName(c.m_szName), c.m_szExpected) << c.m_szName;
    EXPECT_EQ(CPlaneShapeModel_FallingPart_XPW::BodyModelName(nullptr), "");
}

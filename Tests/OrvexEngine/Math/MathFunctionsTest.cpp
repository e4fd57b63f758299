/*
 * Checks the conversions between cartesian and spherical coordinates, the single-precision
 * wrappers and the random float helpers. The conversions are compared with known angles and then
 * run as a round trip. The random helpers draw from one generator whose state they share, so the
 * tests that draw seed it first and do not depend on the order they run in. Several expectations
 * are exact, because the rounding of each helper is part of what is being kept.
 */
#include "OrvexEngine/Interface/Math/MathFunctions.h"

#include "Platform/Win32/Rand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr float PI = 3.14159265f;
}

TEST(MathFunctionsTest, CartesianToSpherical)
{
    // The result holds the length in x, the azimuth in y and the polar angle in z. Azimuth turns
    // from +x towards +y, and the polar angle is measured down from +z. For (0, 0, 0.5) the polar
    // angle is acos(0.5) = pi / 3, where dividing by the length first would give 0.
    const struct
    {
        const char* szName;
        float x, y, z;
        float fLength, fAzimuth, fPolar;
    } cases[] = {
        {"forward", 1, 0, 0, 1, 0, PI / 2},
        {"left", 0, 1, 0, 1, PI / 2, PI / 2},
        {"back", -1, 0, 0, 1, PI, PI / 2},
        {"up", 0, 0, 1, 1, 0, 0},
        {"down", 0, 0, -1, 1, 0, PI},
        // The polar angle is acos(z), not acos(z / length).
        {"short, not normalised", 0, 0, 0.5f, 0.5f, 0, PI / 3},
        {"long, not normalised", 3, 4, 0, 5, std::atan2(4.0f, 3.0f), PI / 2},
    };
    for (const auto& c : cases)
    {
        const OrvexVector3f s = CartesianToSpherical(c.x, c.y, c.z);
        EXPECT_NEAR(s.x, c.fLength, 1e-6f) << c.szName;
        EXPECT_NEAR(s.y, c.fAzimuth, 1e-6f) << c.szName;
        EXPECT_NEAR(s.z, c.fPolar, 1e-6f) << c.szName;
        EXPECT_EQ(s.w, 1.0f) << c.szName;
    }
}

// A unit vector whose z rounds a step beyond 1 still has a polar angle.
TEST(MathFunctionsTest, PolarAngleOfARoundedUnitVectorIsNotNan)
{
    // The next float above 1 lies outside the domain of acos, which would return NaN, so the
    // argument has to be limited to -1 to 1.
    const float fAbove = std::nextafter(1.0f, 2.0f);
    EXPECT_EQ(CartesianToSpherical(0, 0, fAbove).z, 0.0f);
    EXPECT_NEAR(CartesianToSpherical(0, 0, -fAbove).z, PI, 1e-6f);
}

TEST(MathFunctionsTest, SphericalRoundTrip)
{
    const struct
    {
        // Azimuths stay within -pi to pi and polar angles within 0 to pi, the ranges atan2 and
        // acos return; an angle outside them would come back as a different number.
        float fAzimuth, fPolar;
    } cases[] = {{0.0f, 0.3f}, {1.0f, 1.0f}, {-2.5f, 2.0f}, {3.0f, 3.1f}, {PI / 2, PI / 2}};
    for (const auto& c : cases)
    {
        const OrvexVector3f v = SphericalToCartesian(c.fAzimuth, c.fPolar);
        EXPECT_EQ(v.w, 1.0f);
        EXPECT_NEAR(v.Length(), 1.0f, 1e-6f);
        EXPECT_NEAR(v.z, std::cos(c.fPolar), 1e-7f);
        const OrvexVector3f s = CartesianToSpherical(v.x, v.y, v.z);
        EXPECT_NEAR(s.x, 1.0f, 1e-6f);
        EXPECT_NEAR(s.y, c.fAzimuth, 1e-5f);
        // The tolerance is wider here because acos is steep near the poles: at a polar angle of
        // 3.1 an error in z grows by 1 / sin(3.1), about 24 times.
        EXPECT_NEAR(s.z, c.fPolar, 1e-4f);
    }
}

TEST(MathFunctionsTest, SinglePrecisionLibraryFunctions)
{
    EXPECT_EQ(OrvexACos(0.25f), std::acos(0.25f));
    EXPECT_EQ(OrvexATan2(-1.0f, 2.0f), std::atan2(-1.0f, 2.0f));
    EXPECT_EQ(OrvexSin(0.75f), std::sin(0.75f));
}

// The factor is 1/32767 (RAND_MAX of the C runtime), so the largest draw maps to exactly 1.
TEST(RandomFloatTest, FactorMapsTheLargestDrawToOne)
{
    EXPECT_EQ(ORVEX_RAND_FACTOR, 3.0518509e-5f);
    EXPECT_EQ(static_cast<float>(MSVC_RAND_MAX) * ORVEX_RAND_FACTOR, 1.0f);
}

// The draws come from the C runtime's generator: seeded with 1 its first value is 41.
TEST(RandomFloatTest, DrawsFromTheCRuntimeGenerator)
{
    MsvcSrand(1);
    EXPECT_EQ(RandomFloat(2.0f), 41.0f * ORVEX_RAND_FACTOR * 2.0f);
    // Each draw advances the generator, so it is seeded again to make the next helper see 41 too.
    MsvcSrand(1);
    // The width of the range is 8, so the result is -3 + 41 / 32767 * 8, about -2.99.
    EXPECT_EQ(RandomFloatInRange(-3.0f, 5.0f), -3.0f + 41.0f * ORVEX_RAND_FACTOR * 8.0f);
    MsvcSrand(1);
    EXPECT_EQ(RandomBetween(-3.0f, 5.0f), -3.0f + 41.0f / 32767.0f * 8.0f);
}

// The two unit draws keep their own rounding: a draw over 32767 and a draw times the factor
// are not the same float for every draw, and each caller's results depend on which it uses.
TEST(RandomFloatTest, UnitDrawsKeepTheirOwnRounding)
{
    const unsigned int uSeed = 2024;
    const int iDraws = 4000;
    MsvcSrand(uSeed);
    // Record the raw draws once, then replay the seed for each helper. Comparing by index works
    // only if a helper takes exactly one draw per call; an extra draw would put all later ones out
    // of step.
    std::vector<int> raw;
    for (int i = 0; i < iDraws; ++i)
        raw.push_back(MsvcRand());

    MsvcSrand(uSeed);
    for (int i = 0; i < iDraws; ++i)
        ASSERT_EQ(RandomUnit(), static_cast<float>(raw[i]) / 32767.0f) << "draw " << i;
    MsvcSrand(uSeed);
    bool bSpellingsDiffer = false;
    for (int i = 0; i < iDraws; ++i)
    {
        const float f = RandomUnitByFactor();
        ASSERT_EQ(f, static_cast<float>(raw[i]) * 3.0518509e-05f) << "draw " << i;
        bSpellingsDiffer = bSpellingsDiffer || f != static_cast<float>(raw[i]) / 32767.0f;
    }
    EXPECT_TRUE(bSpellingsDiffer) << "the draws must include one the two spellings round apart";
}

// Results stay inside the range and spread over it.
TEST(RandomFloatTest, StaysWithinTheRange)
{
    const float limits[] = {1.0f, 0.1f, 7.77f, 360.0f, 1e6f, -4.0f};
    MsvcSrand(12345);
    for (float x : limits)
    {
        // A negative argument gives a range below zero: for -4 the results run from -4 to 0.
        const float fLow = std::fmin(0.0f, x), fHigh = std::fmax(0.0f, x);
        // The extremes start at the opposite ends, so the first draw replaces both.
        float fMin = fHigh, fMax = fLow;
        for (int i = 0; i < 20000; ++i)
        {
            const float f = RandomFloat(x);
            ASSERT_GE(f, fLow) << "x = " << x;
            ASSERT_LE(f, fHigh) << "x = " << x;
            fMin = std::fmin(fMin, f);
            fMax = std::fmax(fMax, f);
        }
        // The draws must come within one percent of each end; for 360 that means below 3.6 and
        // above 356.4. The fixed seed makes the outcome repeatable.
        EXPECT_LT(fMin - fLow, 0.01f * (fHigh - fLow)) << "x = " << x;
        EXPECT_GT(fMax - fLow, 0.99f * (fHigh - fLow)) << "x = " << x;
    }

    const struct
    {
        // The bounds may come in either order, and equal bounds must return exactly that value, as
        // 10 to 10 leaves no slack.
        float a, b;
    } ranges[] = {{-2.0f, 6.0f}, {6.0f, -2.0f}, {10.0f, 10.0f}};
    for (const auto& r : ranges)
    {
        for (int i = 0; i < 20000; ++i)
        {
            const float f = RandomFloatInRange(r.a, r.b);
            ASSERT_GE(f, std::fmin(r.a, r.b));
            ASSERT_LE(f, std::fmax(r.a, r.b));
        }
    }
}

TEST(RandomFloatTest, SameSeedSameSequence)
{
    // Seeding inside the lambda makes each call a fresh sequence that owes nothing to earlier
    // draws.
    auto draw = [](unsigned int uSeed) {
        MsvcSrand(uSeed);
        std::vector<float> values;
        for (int i = 0; i < 50; ++i)
            values.push_back(RandomFloatInRange(-1.0f, 1.0f));
        return values;
    };
    EXPECT_EQ(draw(77), draw(77));
    EXPECT_NE(draw(77), draw(78));
}

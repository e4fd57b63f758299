/*
 * Checks quaternion products, normalising, conversion to and from 3x3 matrices, interpolation and
 * the rotation angle. Inputs mostly come from an axis and an angle, and results go through helpers
 * that compare components within a tolerance. Two kinds of comparison matter: one accepts q and -q
 * as the same rotation, the other also fixes the sign. The conventions checked here belong
 * together, since the sign layout of the matrix also decides the order in which matrix products
 * match quaternion products.
 */
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace
{
constexpr float QUATERNION_PI = 3.14159265f;

// Builds a unit quaternion from an axis of any length except zero, because the sine is divided by
// the axis length. Both parts use half the angle: a quarter turn about z gives z = w = sin(pi /
// 4), about 0.7071.
OrvexQuaternion AxisAngle(float ax, float ay, float az, float fAngle)
{
    const float fLength = std::sqrt(ax * ax + ay * ay + az * az);
    const float s = std::sin(fAngle * 0.5f) / fLength;
    return OrvexQuaternion(ax * s, ay * s, az * s, std::cos(fAngle * 0.5f));
}

// Compares component by component, so q and -q count as different here.
void ExpectQuaternion(const OrvexQuaternion& q, const OrvexQuaternion& e, float fTolerance, const std::string& sWhat)
{
    EXPECT_NEAR(q.x, e.x, fTolerance) << sWhat;
    EXPECT_NEAR(q.y, e.y, fTolerance) << sWhat;
    EXPECT_NEAR(q.z, e.z, fTolerance) << sWhat;
    EXPECT_NEAR(q.w, e.w, fTolerance) << sWhat;
}

// Equal up to the sign: q and -q are the same rotation.
void ExpectSameRotation(const OrvexQuaternion& q, const OrvexQuaternion& e, const std::string& sWhat)
{
    // A negative dot product means the two lie on opposite sides, so the expected value is negated
    // before comparing.
    const float fSign = (q.x * e.x + q.y * e.y + q.z * e.z + q.w * e.w) < 0.0f ? -1.0f : 1.0f;
    ExpectQuaternion(q, OrvexQuaternion(fSign * e.x, fSign * e.y, fSign * e.z, fSign * e.w), 2e-6f, sWhat);
}

void ExpectMatrix(const OrvexMatrix3x3& m, const OrvexMatrix3x3& e, float fTolerance, const std::string& sWhat)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(m.m_f[i], e.m_f[i], fTolerance) << sWhat << " element " << i;
}
} // namespace

TEST(OrvexQuaternionTest, HamiltonProduct)
{
    const OrvexQuaternion i(1, 0, 0, 0), j(0, 1, 0, 0), k(0, 0, 1, 0);
    const struct
    {
        const char* szName;
        OrvexQuaternion a, b, expected;
    } cases[] = {
        {"i j = k", i, j, k},
        {"j i = -k", j, i, OrvexQuaternion(0, 0, -1, 0)},
        {"j k = i", j, k, i},
        {"k i = j", k, i, j},
        {"i i = -1", i, i, OrvexQuaternion(0, 0, 0, -1)},
        {"identity on the left", OrvexQuaternion(), OrvexQuaternion(1, 2, 3, 4), OrvexQuaternion(1, 2, 3, 4)},
        {"identity on the right", OrvexQuaternion(1, 2, 3, 4), OrvexQuaternion(), OrvexQuaternion(1, 2, 3, 4)},
        // w = 4*8 - (1*5 + 2*6 + 3*7) = -6; x = 1*8 + 5*4 + 2*7 - 3*6 = 24;
        // y = 2*8 + 6*4 + 3*5 - 1*7 = 48; z = 3*8 + 7*4 + 1*6 - 2*5 = 48.
        {"general", OrvexQuaternion(1, 2, 3, 4), OrvexQuaternion(5, 6, 7, 8), OrvexQuaternion(24, 48, 48, -6)},
    };
    // Zero tolerance is possible because the inputs are small integers, whose products and sums
    // are exact in a float.
    for (const auto& c : cases)
        ExpectQuaternion(c.a * c.b, c.expected, 0.0f, c.szName);
}

TEST(OrvexQuaternionTest, ConjugateAndNormalize)
{
    OrvexQuaternion q(1, -2, 3, 4);
    q.Conjugate();
    ExpectQuaternion(q, OrvexQuaternion(-1, 2, -3, 4), 0.0f, "conjugate");

    // The length is sqrt(9 + 16) = 5, hence 0.6 and 0.8.
    OrvexQuaternion n(0, 3, 0, 4);
    n.Normalize();
    ExpectQuaternion(n, OrvexQuaternion(0, 0.6f, 0, 0.8f), 1e-7f, "normalised");

    // A zero length cannot be divided by: 0 / 0 would fill the quaternion with NaN, so the value
    // must be left as it is.
    OrvexQuaternion zero(0, 0, 0, 0);
    zero.Normalize();
    ExpectQuaternion(zero, OrvexQuaternion(0, 0, 0, 0), 0.0f, "zero stays zero");
    EXPECT_FALSE(std::isnan(zero.w));
}

TEST(OrvexQuaternionTest, IdentityConvertsBothWaysExactly)
{
    ExpectMatrix(OrvexQuaternion().GetRotationMatrix(), OrvexMatrix3x3(), 0.0f, "identity matrix");
    // Starts away from the identity so that a component the conversion failed to write would show.
    OrvexQuaternion q(0.3f, 0.3f, 0.3f, 0.3f);
    q.SetFromMatrix(OrvexMatrix3x3());
    ExpectQuaternion(q, OrvexQuaternion(0, 0, 0, 1), 0.0f, "identity quaternion");
}

// The matrix layout: a quarter turn about up carries forward (column 0) to (0, -1, 0)
// with the table's signs (element (0, 1) = 2(xy + wz)).
TEST(OrvexQuaternionTest, RotationMatrixFollowsTheTable)
{
    // This quaternion is not of unit length (its squares add up to 0.3), so the table must be
    // applied to the components as they are. Element (0, 0) is 1 - 2 * (0.04 + 0.09) = 0.74;
    // normalising first would change it.
    const OrvexQuaternion q(0.1f, 0.2f, 0.3f, 0.4f);
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const OrvexMatrix3x3 expected(1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y),
                                  2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x),
                                  2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y));
    ExpectMatrix(q.GetRotationMatrix(), expected, 1e-7f, "table");

    // With z = w = 0.7071, the second entry of column 0 is 2 * (xy - wz) = -1, the value
    // GetDirection must return as y.
    const OrvexMatrix3x3 quarter = AxisAngle(0, 0, 1, QUATERNION_PI / 2).GetRotationMatrix();
    EXPECT_NEAR(quarter.GetDirection().x, 0.0f, 1e-6f);
    EXPECT_NEAR(quarter.GetDirection().y, -1.0f, 1e-6f);
}

// Unit quaternion -> matrix -> quaternion gives the same rotation, on the trace path and on
// each largest-diagonal path (pi about x takes i = 0, about y i = 1, about z i = 2).
TEST(OrvexQuaternionTest, MatrixRoundTrips)
{
    // The trace of a rotation matrix is 1 + 2 * cos(angle): about 2.91 for the turn of 0.3, but -1
    // for a half turn. There w is zero and cannot serve as a divisor, which is why the largest
    // diagonal element is used instead.
    const struct
    {
        const char* szName;
        OrvexQuaternion q;
    } cases[] = {
        {"small turn about z", AxisAngle(0, 0, 1, 0.3f)},
        {"negative w", OrvexQuaternion(0.1f, -0.5f, 0.3f, -0.8062258f)},
        {"general axis", AxisAngle(1, 2, 3, 1.2f)},
        {"two thirds of a turn", AxisAngle(-1, 1, 0.5f, 2.1f)},
        {"pi about x", OrvexQuaternion(1, 0, 0, 0)},
        {"pi about y", OrvexQuaternion(0, 1, 0, 0)},
        {"pi about z", OrvexQuaternion(0, 0, 1, 0)},
        {"pi about x and y (diagonal tie)", AxisAngle(1, 1, 0, QUATERNION_PI)},
        {"nearly pi about a skew axis", AxisAngle(0.2f, -0.9f, 0.4f, 3.1f)},
        {"pi about a skew axis", AxisAngle(3, -1, 2, QUATERNION_PI)},
    };
    for (const auto& c : cases)
    {
        OrvexQuaternion back;
        back.SetFromMatrix(c.q.GetRotationMatrix());
        // A matrix does not record the sign of its quaternion, so the row with negative w may come
        // back negated and still be right.
        ExpectSameRotation(back, c.q, c.szName);
    }
}

TEST(OrvexQuaternionTest, PiAboutXTakesTheLargestDiagonalPath)
{
    // The trace is 1 - 1 - 1 = -1 and the first diagonal element is the largest, so x is the
    // component that comes out positive.
    const OrvexMatrix3x3 m(1, 0, 0, 0, -1, 0, 0, 0, -1);
    OrvexQuaternion q;
    q.SetFromMatrix(m);
    ExpectQuaternion(q, OrvexQuaternion(1, 0, 0, 0), 0.0f, "pi about x");
}

// Half turns whose matrices have two equal largest diagonal elements (trace -1): the tie picks
// the axis that gets the positive component, so it decides the sign of the result. Between
// axes 0 and 1 the later wins; axis 2 wins only when strictly larger.
namespace
{
struct SDiagonalTieCase
{
    const char* m_szName;
    OrvexQuaternion m_qRotation;  // the half turn, as the conversion must give it back
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the type. Without it, a failing case would be printed as raw bytes.
void PrintTo(const SDiagonalTieCase& test, std::ostream* pStream) { *pStream << test.m_szName; }

class OrvexQuaternionTieTest : public ::testing::TestWithParam<SDiagonalTieCase>
{
};

constexpr float HALF_SQRT2 = 0.70710678f;
} // namespace

// Compares with the sign included, since the sign is the only thing a tie changes;
// ExpectSameRotation would accept either choice.
TEST_P(OrvexQuaternionTieTest, SetFromMatrixBreaksDiagonalTiesAsTheEngineDoes)
{
    const OrvexQuaternion& q = GetParam().m_qRotation;
    OrvexQuaternion back;
    back.SetFromMatrix(q.GetRotationMatrix());
    ExpectQuaternion(back, q, 2e-6f, GetParam().m_szName);
}

// For the first row x * x and y * y are both 0.5, so the diagonal is 0, 0, -1 and axes 0 and 1
// tie. Choosing axis 1 makes y positive, and as the matrix holds 2xy = -1, x must come out
// negative. Choosing axis 0 would return the same rotation with both signs swapped.
INSTANTIATE_TEST_SUITE_P(
    Ties, OrvexQuaternionTieTest,
    ::testing::Values(SDiagonalTieCase{"XAndYTieGoesToY", OrvexQuaternion(-HALF_SQRT2, HALF_SQRT2, 0, 0)},
                      SDiagonalTieCase{"XAndZTieStaysWithX", OrvexQuaternion(HALF_SQRT2, 0, -HALF_SQRT2, 0)},
                      SDiagonalTieCase{"YAndZTieStaysWithY", OrvexQuaternion(0, HALF_SQRT2, -HALF_SQRT2, 0)}),
    [](const ::testing::TestParamInfo<SDiagonalTieCase>& info) { return std::string(info.param.m_szName); });

// The matrix of a product is the product of the matrices in the other order (the
// matrices are the transposes of the usual ones, their columns being the frame's axes).
TEST(OrvexQuaternionTest, ProductMatchesMatrixProduct)
{
    // The two axes are not parallel, so the rotations do not commute and a product taken in the
    // wrong order fails.
    const OrvexQuaternion a = AxisAngle(1, 2, 3, 0.8f);
    const OrvexQuaternion b = AxisAngle(-2, 0.5f, 1, 2.2f);
    ExpectMatrix((a * b).GetRotationMatrix(), b.GetRotationMatrix() * a.GetRotationMatrix(), 1e-6f, "a b");
}

TEST(OrvexQuaternionTest, SlerpEndsAndClamping)
{
    const OrvexQuaternion q1 = AxisAngle(0, 0, 1, 0.4f);
    const OrvexQuaternion q2 = AxisAngle(1, 1, 0, 1.9f);
    // Values of t below 0 give the first end and values above 1 the second, so nothing is
    // extrapolated.
    const struct
    {
        float t;
        OrvexQuaternion expected;
    } cases[] = {
        {0.0f, q1}, {1.0f, q2}, {-0.5f, q1}, {-100.0f, q1}, {1.5f, q2}, {7.0f, q2},
    };
    for (const auto& c : cases)
    {
        OrvexQuaternion r;
        r.Slerp(q1, q2, c.t);
        // The signs can be compared directly because the dot product of the two ends is positive,
        // about 0.57, so Slerp has no reason to negate either.
        ExpectQuaternion(r, c.expected, 1e-6f, "t = " + std::to_string(c.t));
    }
}

TEST(OrvexQuaternionTest, SlerpHalfwayIsHalfTheAngle)
{
    OrvexQuaternion r;
    r.Slerp(OrvexQuaternion(), AxisAngle(0, 0, 1, QUATERNION_PI / 2), 0.5f);
    ExpectQuaternion(r, AxisAngle(0, 0, 1, QUATERNION_PI / 4), 1e-6f, "an eighth turn");
    // GetAngle undoes the half angle, so it reports the full turn of pi / 4.
    EXPECT_NEAR(r.GetAngle(), QUATERNION_PI / 4, 1e-5f);
}

// Slerp takes the shorter arc: interpolating towards -q2 is interpolating towards q2, and
// from q to -q (the same rotation) the result is q at every t.
TEST(OrvexQuaternionTest, SlerpTakesTheShorterArc)
{
    const OrvexQuaternion q1 = AxisAngle(0, 1, 0, 0.5f);
    const OrvexQuaternion q2 = AxisAngle(1, 0, 1, 2.5f);
    const OrvexQuaternion minusQ2(-q2.x, -q2.y, -q2.z, -q2.w);
    const OrvexQuaternion minusQ1(-q1.x, -q1.y, -q1.z, -q1.w);
    for (float t : {0.0f, 0.2f, 0.5f, 0.77f, 1.0f})
    {
        OrvexQuaternion towardsQ2, towardsMinusQ2, towardsItself;
        towardsQ2.Slerp(q1, q2, t);
        // The dot product of q1 and q2 is about 0.31, so with -q2 it is negative and one end has
        // to be flipped. Without the flip the path would go the long way round and differ between
        // the ends.
        towardsMinusQ2.Slerp(q1, minusQ2, t);
        ExpectQuaternion(towardsMinusQ2, towardsQ2, 1e-6f, "towards -q2, t = " + std::to_string(t));

        // Here the dot product is -1. Once flipped, both ends are equal, so this also passes
        // through the case where the sine vanishes.
        towardsItself.Slerp(q1, minusQ1, t);
        ExpectQuaternion(towardsItself, q1, 1e-6f, "q to -q, t = " + std::to_string(t));
    }
}

// Equal and nearly equal orientations blend linearly (no division by a vanishing sine), and
// the result is not normalised.
TEST(OrvexQuaternionTest, SlerpOfNearlyEqualQuaternionsIsLinear)
{
    // In the second row the dot product is 4, for which acos has no value, so the linear case must
    // also catch products above 1. In the third, w is 0.75 * 1 + 0.25 * 0.99995 = 0.9999875. A
    // true arc would give about 0.9999969, far enough away for the tolerance to tell them apart.
    const struct
    {
        const char* szName;
        OrvexQuaternion q1, q2;
        float t;
        OrvexQuaternion expected;
    } cases[] = {
        {"equal", AxisAngle(1, 0, 0, 1.0f), AxisAngle(1, 0, 0, 1.0f), 0.3f, AxisAngle(1, 0, 0, 1.0f)},
        {"not normalised", OrvexQuaternion(0, 0, 0, 2), OrvexQuaternion(0, 0, 0, 2), 0.5f, OrvexQuaternion(0, 0, 0, 2)},
        {"within the threshold", OrvexQuaternion(0, 0, 0, 1), OrvexQuaternion(0, 0, 0.01f, 0.99995f), 0.25f,
         OrvexQuaternion(0, 0, 0.0025f, 0.9999875f)},
    };
    for (const auto& c : cases)
    {
        OrvexQuaternion r;
        r.Slerp(c.q1, c.q2, c.t);
        EXPECT_FALSE(std::isnan(r.x) || std::isnan(r.w)) << c.szName;
        ExpectQuaternion(r, c.expected, 1e-6f, c.szName);
    }
}

TEST(OrvexQuaternionTest, SlerpIntoOneOfItsInputs)
{
    const OrvexQuaternion q2 = AxisAngle(0, 0, 1, QUATERNION_PI / 2);
    // The reference goes into a separate object, so it cannot be affected by aliasing.
    OrvexQuaternion expected;
    expected.Slerp(OrvexQuaternion(), q2, 0.5f);

    OrvexQuaternion q;
    // The target is also an input, so Slerp must not overwrite a component it still needs. Zero
    // tolerance demands the same result as with separate objects.
    q.Slerp(q, q2, 0.5f);
    ExpectQuaternion(q, expected, 0.0f, "this as q1");

    OrvexQuaternion other = q2;
    other.Slerp(OrvexQuaternion(), other, 0.5f);
    ExpectQuaternion(other, expected, 0.0f, "this as q2");
}

TEST(OrvexQuaternionTest, Angle)
{
    const struct
    {
        // The angle is 2 * acos(w), with w at or beyond -1 giving a full turn and at or beyond 1
        // giving zero instead of NaN. It is not reduced to the shorter turn: w = -0.5 gives about
        // 4.19, which is more than pi.
        float w;
        float expected;
    } cases[] = {
        {-1.0f, 6.2831855f}, {-1.5f, 6.2831855f}, {1.0f, 0.0f}, {1.25f, 0.0f},
        {0.0f, 2.0f * std::acos(0.0f)}, {0.5f, 2.0f * std::acos(0.5f)}, {-0.5f, 2.0f * std::acos(-0.5f)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OrvexQuaternion(0, 0, 0, c.w).GetAngle(), c.expected) << "w = " << c.w;

    EXPECT_NEAR(AxisAngle(0, 1, 0, 1.1f).GetAngle(), 1.1f, 1e-5f);
}

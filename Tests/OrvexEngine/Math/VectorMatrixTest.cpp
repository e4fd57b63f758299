/*
 * Pins down the arithmetic of the engine's small vectors and matrices: what happens to w, how
 * elements lie in memory, and how a division rounds. The tests build operands with the helpers
 * below and compare the results with values worked out by hand. Construction gives a vector w = 1,
 * so another w is written afterwards to show whether an operation reads or changes it. Matrices
 * come from the numbers one to nine, where a swapped row and column shows, or from a quaternion
 * where a true rotation is needed. Where the rounding itself is the subject, the comparison is
 * exact.
 */
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Matrix4x4.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace
{
struct SVec4
{
    float x, y, z, w;
};

// Compares w along with x, y and z, within a few units in the last place. The checks do not stop
// the test, so one call can report several wrong components, each labelled with sWhat.
void ExpectVector(const OrvexVector3f& v, const SVec4& e, const std::string& sWhat)
{
    EXPECT_FLOAT_EQ(v.x, e.x) << sWhat;
    EXPECT_FLOAT_EQ(v.y, e.y) << sWhat;
    EXPECT_FLOAT_EQ(v.z, e.z) << sWhat;
    EXPECT_FLOAT_EQ(v.w, e.w) << sWhat;
}

// The constructor leaves w at 1, so w has to be written after it.
OrvexVector3f WithW(float x, float y, float z, float w)
{
    OrvexVector3f v(x, y, z);
    v.w = w;
    return v;
}

// Row by row, element (r, c) is 3r + c + 1. No two elements are equal, so a transposed or shifted
// read gives a wrong number.
OrvexMatrix3x3 OneToNine() { return OrvexMatrix3x3(1, 2, 3, 4, 5, 6, 7, 8, 9); }

// Goes through the quaternion (axis * sin(angle / 2), cos(angle / 2)), with w passed last. The
// axis must have length 1, as (0.6, 0, 0.8) has: 0.36 + 0.64 = 1.
OrvexMatrix3x3 RotationAbout(float ax, float ay, float az, float fAngle)
{
    const float s = std::sin(fAngle * 0.5f);
    return OrvexQuaternion(ax * s, ay * s, az * s, std::cos(fAngle * 0.5f)).GetRotationMatrix();
}
} // namespace

TEST(OrvexVector3fTest, ConstructionSetsWToOne)
{
    ExpectVector(OrvexVector3f(), {0, 0, 0, 1}, "default");
    ExpectVector(OrvexVector3f(2, -3, 4), {2, -3, 4, 1}, "from x, y, z");
    OrvexVector3f v = WithW(1, 2, 3, 0.25f);
    OrvexVector3f copy(v);
    EXPECT_EQ(copy.w, 0.25f) << "a copy takes all four components";
    v.Set(7, 8, 9);
    ExpectVector(v, {7, 8, 9, 0.25f}, "Set changes x, y and z only");
}

// Every result vector carries w = 1 except the vector product (w = 0), whatever the
// operands' w.
TEST(OrvexVector3fTest, ResultsCarryTheirOwnW)
{
    // The operands carry w = 0 and 7.5, so a result that took its w from either of them could not
    // show the expected 1.
    const OrvexVector3f a = WithW(1, 2, 3, 0.0f);
    const OrvexVector3f b = WithW(4, -5, 6, 7.5f);
    const OrvexMatrix3x3 m = OneToNine();
    // The lambdas run in the loop below and read a, b and m by reference. The transform row
    // multiplies matrix rows by the vector: 1*1 + 2*2 + 3*3 = 14, then 32 and 50.
    struct SCase
    {
        const char* szName;
        std::function<OrvexVector3f()> compute;
        SVec4 expected;
    } cases[] = {
        {"sum", [&] { return a + b; }, {5, -3, 9, 1}},
        {"difference", [&] { return a - b; }, {-3, 7, -3, 1}},
        {"negation", [&] { return -b; }, {-4, 5, -6, 1}},
        {"scaled", [&] { return b * 2.0f; }, {8, -10, 12, 1}},
        {"scaled on the left", [&] { return 2.0f * b; }, {8, -10, 12, 1}},
        {"divided", [&] { return b.Divide(2.0f); }, {2, -2.5f, 3, 1}},
        {"cross", [&] { return a.Cross(b); }, {2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4, 0}},
        {"static cross", [&] { return OrvexVector3f::Cross(a, b); }, {27, 6, -13, 0}},
        {"transform", [&] { return a.Transform(m); }, {14, 32, 50, 1}},
        {"matrix times vector", [&] { return m * b; }, {12, 27, 42, 1}},
    };
    for (const SCase& c : cases)
        ExpectVector(c.compute(), c.expected, c.szName);
}

TEST(OrvexVector3fTest, InPlaceOperationsKeepW)
{
    // The starting vector is (2, 4, 6) with w = 0.5. If w took part, the sum would give 9.5, the
    // difference -8.5, the product 1.5 and the quotient 0.25.
    struct SCase
    {
        const char* szName;
        std::function<void(OrvexVector3f&)> apply;
        SVec4 expected;
    } cases[] = {
        {"+=", [](OrvexVector3f& v) { v += WithW(1, 1, 1, 9.0f); }, {3, 5, 7, 0.5f}},
        {"-=", [](OrvexVector3f& v) { v -= WithW(1, 1, 1, 9.0f); }, {1, 3, 5, 0.5f}},
        {"*=", [](OrvexVector3f& v) { v *= 3.0f; }, {6, 12, 18, 0.5f}},
        {"/=", [](OrvexVector3f& v) { v /= 2.0f; }, {1, 2, 3, 0.5f}},
    };
    for (const SCase& c : cases)
    {
        OrvexVector3f v = WithW(2, 4, 6, 0.5f);
        c.apply(v);
        ExpectVector(v, c.expected, c.szName);
    }
}

// Division multiplies by the reciprocal computed once, which differs from a true division
// in the last bit for some values; results elsewhere depend on the exact bits.
TEST(OrvexVector3fTest, DivisionMultipliesByTheReciprocal)
{
    const float r = 1.0f / 3.0f;
    const OrvexVector3f v(5, 7, 10);
    const OrvexVector3f q = v.Divide(3.0f);
    EXPECT_EQ(q.x, r * 5.0f);
    EXPECT_EQ(q.y, r * 7.0f);
    EXPECT_EQ(q.z, r * 10.0f);
    // If both ways rounded to the same float here, the exact comparisons above would pass for
    // either of them and prove nothing.
    ASSERT_NE(q.x, 5.0f / 3.0f) << "the case must tell the two ways apart";

    OrvexVector3f inPlace = v;
    inPlace /= 3.0f;
    EXPECT_EQ(inPlace.x, q.x);
    EXPECT_EQ(inPlace.y, q.y);
    EXPECT_EQ(inPlace.z, q.z);
}

TEST(OrvexVector3fTest, DotIgnoresWAndLength)
{
    // 4 + 10 + 18 = 32; with w counted in, the dot product would be 10032.
    EXPECT_FLOAT_EQ(WithW(1, 2, 3, 100.0f).Dot(WithW(4, 5, 6, 100.0f)), 32.0f);
    EXPECT_FLOAT_EQ(WithW(3, 0, 4, 100.0f).Length(), 5.0f);
}

TEST(OrvexVector2fTest, ScaleAndDivide)
{
    OrvexVector2f v;
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.y, 0.0f);
    v.Set(5, 10);
    // The product is a new vector: v keeps (5, 10), which the division below starts from.
    const OrvexVector2f doubled = v * 2.0f;
    EXPECT_EQ(doubled.x, 10.0f);
    EXPECT_EQ(doubled.y, 20.0f);
    v /= 3.0f;
    EXPECT_EQ(v.x, (1.0f / 3.0f) * 5.0f);
    EXPECT_EQ(v.y, (1.0f / 3.0f) * 10.0f);
}

TEST(OrvexMatrix3x3Test, IdentityDirections)
{
    const OrvexMatrix3x3 m;
    ExpectVector(m.GetDirection(), {1, 0, 0, 1}, "forward");
    // Column 1 is (0, 1, 0), so right points along negative y. The negated zeros compare equal to
    // 0.
    ExpectVector(m.GetRightDirection(), {0, -1, 0, 1}, "right");
    ExpectVector(m.GetUpDirection(), {0, 0, 1, 1}, "up");
    ExpectVector(m.GetColumn(1), {0, 1, 0, 1}, "column 1");
}

// Directions are columns of the row-major storage; right is column 1 negated.
TEST(OrvexMatrix3x3Test, DirectionsAreColumns)
{
    const OrvexMatrix3x3 m = OneToNine();
    // Row 1, column 2 is stored at 1 * 3 + 2 = 5.
    EXPECT_EQ(m(1, 2), 6.0f);
    EXPECT_EQ(m.m_f[5], 6.0f);
    ExpectVector(m.GetDirection(), {1, 4, 7, 1}, "forward");
    ExpectVector(m.GetRightDirection(), {-2, -5, -8, 1}, "right");
    ExpectVector(m.GetUpDirection(), {3, 6, 9, 1}, "up");
    ExpectVector(m.GetColumn(2), {3, 6, 9, 1}, "column 2");
    ExpectVector(m.GetTransposed().GetDirection(), {1, 2, 3, 1}, "transposed");

    // Taking the columns out and putting them back must give the same nine numbers, so GetColumn
    // and FromColumns agree on the layout.
    OrvexMatrix3x3 built = OrvexMatrix3x3::FromColumns(m.GetColumn(0), m.GetColumn(1), m.GetColumn(2));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(built.m_f[i], m.m_f[i]) << i;
}

TEST(OrvexMatrix3x3Test, ProductIsRowTimesColumn)
{
    const OrvexMatrix3x3 a = OneToNine();
    const OrvexMatrix3x3 b(0, 1, 0, -1, 0, 0, 0, 0, 2);
    // First row: (1, 2, 3) times the columns of b gives 2 * -1 = -2, 1 * 1 = 1 and 3 * 2 = 6. In
    // the other order the first element is 4.
    const OrvexMatrix3x3 expected(-2, 1, 6, -5, 4, 12, -8, 7, 18);
    const OrvexMatrix3x3 product = a * b;
    const OrvexMatrix3x3 viaMultiply = a.Multiply(b);
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(product.m_f[i], expected.m_f[i]) << i;
        EXPECT_EQ(viaMultiply.m_f[i], expected.m_f[i]) << i;
    }
    // The other order is another matrix.
    EXPECT_NE((b * a).m_f[0], expected.m_f[0]);
}

// A matrix is a frame: its local axes carried into the parent are its columns, the frame is
// right-handed (forward x column 1 = up) and right = minus column 1.
TEST(OrvexMatrix3x3Test, RotationsAreRightHandedFrames)
{
    const OrvexMatrix3x3 rotations[] = {
        OrvexMatrix3x3(),
        RotationAbout(0, 0, 1, 0.7f),
        RotationAbout(1, 0, 0, -1.3f),
        RotationAbout(0.6f, 0.0f, 0.8f, 2.5f),
        RotationAbout(0, 1, 0, 3.14159265f),
    };
    for (const OrvexMatrix3x3& m : rotations)
    {
        const OrvexVector3f forward = OrvexVector3f(1, 0, 0).Transform(m);
        // Local right is (0, -1, 0), so the transform yields minus column 1, which is what
        // GetRightDirection returns.
        const OrvexVector3f right = OrvexVector3f(0, -1, 0).Transform(m);
        // As a vector product this carries w = 0, so it is checked apart from ExpectVector, with a
        // tolerance for the rounding of the products.
        const OrvexVector3f up = m.GetDirection().Cross(m.GetColumn(1));
        ExpectVector(forward, {m.GetDirection().x, m.GetDirection().y, m.GetDirection().z, 1}, "forward");
        ExpectVector(right, {m.GetRightDirection().x, m.GetRightDirection().y, m.GetRightDirection().z, 1}, "right");
        EXPECT_NEAR(up.x, m.GetUpDirection().x, 1e-6f);
        EXPECT_NEAR(up.y, m.GetUpDirection().y, 1e-6f);
        EXPECT_NEAR(up.z, m.GetUpDirection().z, 1e-6f);
        EXPECT_EQ(up.w, 0.0f);
    }
}

TEST(OrvexMatrix4x4Test, RowMajorWithTranslationInTheLastColumn)
{
    const OrvexMatrix4x4 identity;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(identity(r, c), r == c ? 1.0f : 0.0f);

    const OrvexMatrix4x4 m(OneToNine(), OrvexVector3f(10, 20, 30));
    // Four elements to a row, so the translation sits at 4r + 3: indices 3, 7 and 11.
    EXPECT_EQ(m.m_f[3], 10.0f);
    EXPECT_EQ(m.m_f[7], 20.0f);
    EXPECT_EQ(m.m_f[11], 30.0f);
    EXPECT_EQ(m(1, 2), 6.0f);
    EXPECT_EQ(m(3, 3), 1.0f);
    EXPECT_EQ(m(3, 0), 0.0f);
    ExpectVector(m.GetTranslation(), {10, 20, 30, 1}, "translation");
    // The 3x3 part has to skip the fourth column: element (1, 0) is index 4 in the large matrix
    // and 3 in the small one.
    const OrvexMatrix3x3 rotation = m.GetRotation();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(rotation.m_f[i], OneToNine().m_f[i]) << i;

    EXPECT_TRUE(m != identity);
    OrvexMatrix4x4 copy = m;
    EXPECT_TRUE(copy == m);
    // Comparing equal to the identity afterwards shows that the translation is cleared too, not
    // just the rotation.
    copy.SetIdentity();
    EXPECT_TRUE(copy == identity);
}

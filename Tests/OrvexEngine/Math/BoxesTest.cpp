/*
 * Pins down the layout, default values and copying of the engine's box, frustum, colour and
 * related math records. Sizes are checked at compile time, while the tests build values, change
 * fields and read them back, in places bit by bit. Code that reads these records as raw memory
 * depends on the same sizes and order, so a new or reordered field is a format change.
 */
#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Math/Frustum.h"
#include "OrvexEngine/Interface/Math/NamedAabb3d.h"
#include "OrvexEngine/Interface/Math/Obb3d.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

// The values are plain records of 32-bit floats in the documented order.
static_assert(sizeof(OrvexVector3f) == 16, "x, y, z, w");
static_assert(sizeof(OrvexMatrix3x3) == 36, "nine floats");
static_assert(sizeof(OrvexQuaternion) == 16, "x, y, z, w");
static_assert(sizeof(OrvexAabb3d) == 32, "minimum, maximum");
// Three vectors of 16 bytes, a matrix of 36 and one more vector make 16 * 3 + 36 + 16 = 100 with
// no padding. Aligning the vectors to 16 bytes would move the last one from offset 84 to 96 and
// grow the record to 112.
static_assert(sizeof(OrvexObb3d) == 100, "min, max, position, orientation, spare");
static_assert(sizeof(OrvexColorRGBA) == 4, "one 32-bit word");
static_assert(sizeof(OrvexColorRGBAf) == 16, "four floats");

namespace
{
// Gives the bit pattern of a float, so that values can be compared exactly. Copying the bytes
// avoids reading a float through an integer pointer, which the aliasing rules forbid.
uint32_t Bits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
} // namespace

TEST(OrvexAabb3dTest, DefaultIsTheEmptyBox)
{
    const OrvexAabb3d box;
    // These are the largest finite float and, below, its negative; infinity would be 0x7F800000.
    // With the corners inverted like this, the first point added replaces both.
    for (float f : {box.m_vMin.x, box.m_vMin.y, box.m_vMin.z})
        EXPECT_EQ(Bits(f), 0x7F7FFFFFu);
    for (float f : {box.m_vMax.x, box.m_vMax.y, box.m_vMax.z})
        EXPECT_EQ(Bits(f), 0xFF7FFFFFu);
    EXPECT_EQ(box.m_vMin.w, 1.0f);
    EXPECT_EQ(box.m_vMax.w, 1.0f);

    OrvexAabb3d set(OrvexVector3f(1, 1, 1), OrvexVector3f(2, 2, 2));
    // Starting from a real box shows that SetEmpty overwrites old corners.
    set.SetEmpty();
    EXPECT_EQ(set.m_vMin.x, 3.4028235e38f);
    EXPECT_EQ(set.m_vMax.z, -3.4028235e38f);
}

TEST(OrvexAabb3dTest, CentreHasWOne)
{
    OrvexVector3f vMin(0, 2, -4), vMax(2, 4, 4);
    // The odd w values would average to 2.5, so the centre must set w to 1 itself rather than
    // average all four components.
    vMin.w = 0.0f;
    vMax.w = 5.0f;
    const OrvexVector3f c = OrvexAabb3d(vMin, vMax).GetCenter();
    EXPECT_EQ(c.x, 1.0f);
    EXPECT_EQ(c.y, 3.0f);
    EXPECT_EQ(c.z, 0.0f);
    EXPECT_EQ(c.w, 1.0f);
}

TEST(OrvexObb3dTest, DefaultsAndCopy)
{
    OrvexObb3d box;
    for (const OrvexVector3f* v : {&box.m_vMin, &box.m_vMax, &box.m_vPosition, &box.m_vSpare})
    {
        EXPECT_EQ(v->x, 0.0f);
        EXPECT_EQ(v->y, 0.0f);
        EXPECT_EQ(v->z, 0.0f);
        EXPECT_EQ(v->w, 1.0f);
    }
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(box.m_mOrientation.m_f[i], OrvexMatrix3x3().m_f[i]);

    // Move fields away from their defaults first; otherwise a copy that skipped them would still
    // match.
    box.m_vSpare.Set(4, 5, 6);
    box.m_mOrientation(0, 1) = 0.5f;
    const OrvexObb3d copy = box;
    EXPECT_EQ(copy.m_vSpare.z, 6.0f) << "the spare vector travels with the box";
    EXPECT_EQ(copy.m_mOrientation(0, 1), 0.5f);
}

TEST(OrvexNamedAabb3dTest, NewOneIsEmptyAndUnnamed)
{
    const OrvexNamedAabb3d box;
    EXPECT_EQ(box.m_vMin.x, 3.4028235e38f);
    EXPECT_EQ(box.m_vMax.y, -3.4028235e38f);
    EXPECT_TRUE(box.GetName().IsEmpty());

    OrvexNamedAabb3d named(OrvexAabb3d(OrvexVector3f(8, -1, 2), OrvexVector3f(12, 1, 8)), "Runway");
    EXPECT_STREQ(named.GetName().GetBuffer(), "Runway");
    // The centre comes from the box part: (2 + 8) / 2 = 5.
    EXPECT_EQ(named.GetCenter().z, 5.0f);

    // A copy keeps the box and its own name.
    OrvexNamedAabb3d copy = named;
    // Renaming the source after the copy would show through if both objects shared one changeable
    // name.
    named.SetName("Taxiway");
    EXPECT_STREQ(copy.GetName().GetBuffer(), "Runway");
    EXPECT_EQ(copy.m_vMax.x, 12.0f);
}

// A new frustum has no planes; copies carry the words and flags that are not read here.
TEST(OrvexFrustumTest, NewIsEmptyAndCopiesWhole)
{
    OrvexFrustum f;
    EXPECT_EQ(f.m_uPlaneCount, 0u);
    EXPECT_EQ(f.m_Planes[31].d, 0.0f);
    EXPECT_EQ(f.m_uExtraWords[4], 0u);
    EXPECT_EQ(f.m_byFlags[1], 0u);

    f.m_Planes[0] = {0.0f, 0.0f, 1.0f, -10.0f};
    f.m_uPlaneCount = 1;
    f.m_uExtraWords[2] = 0xDEADBEEFu;
    f.m_byFlags[1] = 7;
    const OrvexFrustum copy = f;
    EXPECT_EQ(copy.m_uPlaneCount, 1u);
    EXPECT_EQ(copy.m_Planes[0].d, -10.0f);
    EXPECT_EQ(copy.m_uExtraWords[2], 0xDEADBEEFu);
    EXPECT_EQ(copy.m_byFlags[1], 7u);
}

// The packed colour is stored blue, green, red, alpha and reads 0xAARRGGBB as a word.
TEST(OrvexColorTest, PackedChannelOrder)
{
    const OrvexColorRGBA c(0xFF, 0x7F, 0x00, 0x80); // r, g, b, a
    // Alpha fills the top byte and blue the lowest: 0x80 << 24 | 0xFF << 16 | 0x7F << 8 | 0x00.
    EXPECT_EQ(c.GetWord(), 0x80FF7F00u);
    uint8_t bytes[4];
    // Blue comes first in memory because a little-endian machine stores the lowest byte of the
    // word first.
    std::memcpy(bytes, &c, sizeof bytes);
    EXPECT_EQ(bytes[0], 0x00); // blue
    EXPECT_EQ(bytes[1], 0x7F); // green
    EXPECT_EQ(bytes[2], 0xFF); // red
    EXPECT_EQ(bytes[3], 0x80); // alpha

    const OrvexColorRGBA back = OrvexColorRGBA::FromWord(0x80FF7F00u);
    EXPECT_EQ(back.r, 0xFF);
    EXPECT_EQ(back.g, 0x7F);
    EXPECT_EQ(back.b, 0x00);
    EXPECT_EQ(back.a, 0x80);
    EXPECT_TRUE(back == c);

    const OrvexColorRGBAf f(1.0f, 0.5f, 0.0f, 1.0f);
    EXPECT_EQ(f.r, 1.0f);
    EXPECT_EQ(f.g, 0.5f);
    EXPECT_EQ(f.b, 0.0f);
    EXPECT_EQ(f.a, 1.0f);
}

// The bullet's collision object: the level-0 cube from the box's largest half extent, the
// oriented box of level 1, both recomputed from the position only when a test asks after a
// move, and the engine's level walk deciding on the oriented box once the cube is touched.
#include "Game/Objects/Collisional/BulletCollisional.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace
{
// The tolerance is absolute, because most expected values are products with 1.73 that a float
// cannot hold exactly, some of them shifted by a position of up to 101.
void ExpectBulletVector(const OrvexVector3f& v, float fX, float fY, float fZ)
{
    EXPECT_NEAR(v.x, fX, 1e-4f);
    EXPECT_NEAR(v.y, fY, 1e-4f);
    EXPECT_NEAR(v.z, fZ, 1e-4f);
}

// One pair of numbers serves all three axes, so the box lies on the diagonal: BulletTestBox(4, 5)
// spans 4 to 5 in x, y and z alike.
CAabb3dBoundingVolume BulletTestBox(float fMin, float fMax)
{
    return CAabb3dBoundingVolume(OrvexAabb3d(OrvexVector3f(fMin, fMin, fMin), OrvexVector3f(fMax, fMax, fMax)));
}

TEST(CBulletCollisionalTest, ANewBulletHasTwoStaleEmptyLevelsThatTouchNothing)
{
    CBulletCollisional bullet;
    EXPECT_EQ(bullet.GetLodCount(), 2);
    EXPECT_EQ(bullet.GetNodesCount(0, -1), 1);
    EXPECT_EQ(bullet.GetNodesCount(1, 0), 1);
    EXPECT_EQ(bullet.GetFirstNodeGlobalIdx(1, 0), 0);
    // An empty cube is stored inside out, with its minimum at FLT_MAX and its maximum at -FLT_MAX,
    // so no ordinary box can overlap it.
    EXPECT_EQ(bullet.GetLocalCube().m_vMin.x, FLT_MAX);
    EXPECT_EQ(bullet.GetLocalCube().m_vMax.z, -FLT_MAX);
    EXPECT_EQ(bullet.GetCubeVolume().GetBox().m_vMin.y, FLT_MAX);
    EXPECT_EQ(bullet.GetCubeVolume().GetType(), BV_AABB);
    EXPECT_EQ(bullet.GetBoxVolume().GetType(), BV_OBB);
    EXPECT_FALSE(bullet.IsLevelValid(0));
    EXPECT_FALSE(bullet.IsLevelValid(1));
    EXPECT_EQ(bullet.GetGroup(), 0);
    EXPECT_EQ(bullet.GetMask(), 0);
    // A level that exists but holds no box still returns a set, and that set has a count of zero.
    // Null is kept for levels outside 0 and 1, as the last two checks show.
    ASSERT_NE(bullet.GetGlobalBoundingVolumes(0, -1, 0), nullptr);
    EXPECT_EQ(bullet.GetGlobalBoundingVolumes(0, -1, 0)->GetCount(), 0);
    // This box covers a million units each way around the origin, so the miss below can come only
    // from the bullet's levels being empty and not from where the bullet is.
    const CAabb3dBoundingVolume everything = BulletTestBox(-1e6f, 1e6f);
    EXPECT_FALSE(bullet.IsInCollision(&everything));
    EXPECT_EQ(bullet.GetGlobalBoundingVolumes(2, 0, 0), nullptr);
    EXPECT_EQ(bullet.GetGlobalBoundingVolumes(-1, 0, 0), nullptr);
}

// A box of size (2, 4, 6): half extents (1, 2, 3), cube half size 1.73 x 3 = 5.19.
TEST(CBulletCollisionalTest, TheCubeHoldsTheLargestHalfExtentTimesOnePointSevenThreeAroundTheCentre)
{
    // m_fHalf is the expected half size of the level-0 cube, which is the same on each axis
    // whatever the shape of the box.
    struct SCase
    {
        OrvexVector3f m_vMin, m_vMax;
        float m_fHalf;
    };
    // The second box spans 8, 2 and 2, so its largest half extent is 4 and the cube's half size is
    // 4 x 1.73 = 6.92. The third takes y: 5 x 1.73 = 8.65. The second box is centred on (4, 1, 1),
    // yet its local cube is still expected around the origin, so only the extents count. A box
    // without size gives a cube without size.
    for (const SCase& c : {SCase{OrvexVector3f(-1, -2, -3), OrvexVector3f(1, 2, 3), 5.19f},
                           SCase{OrvexVector3f(0, 0, 0), OrvexVector3f(8, 2, 2), 6.92f},
                           SCase{OrvexVector3f(0, -5, 0), OrvexVector3f(1, 5, 1), 8.65f},
                           SCase{OrvexVector3f(2, 2, 2), OrvexVector3f(2, 2, 2), 0.0f}})
    {
        CBulletCollisional bullet;
        bullet.SetLocalBox(c.m_vMin, c.m_vMax, OrvexVector3f(1.0f, 0.0f, -2.0f));
        ExpectBulletVector(bullet.GetLocalCube().m_vMin, -c.m_fHalf, -c.m_fHalf, -c.m_fHalf);
        ExpectBulletVector(bullet.GetLocalCube().m_vMax, c.m_fHalf, c.m_fHalf, c.m_fHalf);
        // The cube volume is already filled by SetLocalBox, as the local cube shifted by the
        // centre (1, 0, -2), before any level has been asked for. For the first case x runs from 1
        // - 5.19 = -4.19 to 1 + 5.19 = 6.19.
        ExpectBulletVector(bullet.GetCubeVolume().GetBox().m_vMin, 1.0f - c.m_fHalf, -c.m_fHalf, -2.0f - c.m_fHalf);
        ExpectBulletVector(bullet.GetCubeVolume().GetBox().m_vMax, 1.0f + c.m_fHalf, c.m_fHalf, -2.0f + c.m_fHalf);
        ExpectBulletVector(bullet.GetBoxVolume().GetBox().m_vMin, c.m_vMin.x, c.m_vMin.y, c.m_vMin.z);
        ExpectBulletVector(bullet.GetBoxVolume().GetBox().m_vMax, c.m_vMax.x, c.m_vMax.y, c.m_vMax.z);
        ExpectBulletVector(bullet.GetBoxCentre(), 1.0f, 0.0f, -2.0f);
        // Giving the box fills the volumes but leaves both levels stale, so the first request for
        // a level still has to place it at the bullet's position.
        EXPECT_FALSE(bullet.IsLevelValid(0));
        EXPECT_FALSE(bullet.IsLevelValid(1));
    }
}

TEST(CBulletCollisionalTest, AMoveMarksBothLevelsStaleAndALevelIsRecomputedOnlyWhenAskedFor)
{
    CBulletCollisional bullet;
    bullet.SetLocalBox(OrvexVector3f(-1, -2, -3), OrvexVector3f(1, 2, 3), OrvexVector3f(1, 0, 0));
    // These two calls are made for their effect: asking for a level recomputes it and marks it
    // valid. Without them the stale flags checked after the move would prove nothing, since a
    // bullet with a new box starts out stale.
    bullet.GetGlobalBoundingVolumes(0, -1, 0);
    bullet.GetGlobalBoundingVolumes(1, 0, 0);
    EXPECT_TRUE(bullet.IsLevelValid(0));
    EXPECT_TRUE(bullet.IsLevelValid(1));

    bullet.SetPosition(OrvexVector3f(100.0f, 0.0f, 0.0f));
    EXPECT_FALSE(bullet.IsLevelValid(0));
    EXPECT_FALSE(bullet.IsLevelValid(1));
    // Nothing moved yet.
    ExpectBulletVector(bullet.GetCubeVolume().GetBox().m_vMin, 1.0f - 5.19f, -5.19f, -5.19f);
    ExpectBulletVector(bullet.GetBoxVolume().GetBox().m_vPosition, 0.0f, 0.0f, 0.0f);

    CBoundingVolumeSet* pCube = bullet.GetGlobalBoundingVolumes(0, -1, 0);
    ASSERT_NE(pCube, nullptr);
    ASSERT_EQ(pCube->GetCount(), 1);
    // The set refers to the bullet's own volume instead of a copy, so a pointer taken from it
    // shows later recomputations and depends on the bullet staying alive.
    EXPECT_EQ(pCube->Get(0), &bullet.GetCubeVolume());
    EXPECT_TRUE(bullet.IsLevelValid(0));
    // The levels are refreshed one at a time: asking for the cube leaves the oriented box stale
    // and still at its old position, which the m_vPosition check below confirms.
    EXPECT_FALSE(bullet.IsLevelValid(1));
    // The cube's centre is the position plus the box's centre, 100 + 1 = 101 in x, so the cube
    // runs from 95.81 to 106.19.
    ExpectBulletVector(bullet.GetCubeVolume().GetBox().m_vMin, 101.0f - 5.19f, -5.19f, -5.19f);
    ExpectBulletVector(bullet.GetCubeVolume().GetBox().m_vMax, 101.0f + 5.19f, 5.19f, 5.19f);
    ExpectBulletVector(bullet.GetBoxVolume().GetBox().m_vPosition, 0.0f, 0.0f, 0.0f);

    CBoundingVolumeSet* pBox = bullet.GetGlobalBoundingVolumes(1, 0, 0);
    ASSERT_NE(pBox, nullptr);
    ASSERT_EQ(pBox->GetCount(), 1);
    EXPECT_EQ(pBox->Get(0), &bullet.GetBoxVolume());
    ExpectBulletVector(bullet.GetBoxVolume().GetBox().m_vPosition, 100.0f, 0.0f, 0.0f);
    // The oriented box sits at the position itself, without the centre.
    EXPECT_TRUE(bullet.IsLevelValid(1));

    // A turn marks the levels stale too; a rotation of the box alone does not.
    const OrvexMatrix3x3 mTurned(0, -1, 0, 1, 0, 0, 0, 0, 1);
    // SetRotation writes the matrix into the oriented box at once and leaves the valid flags
    // alone. Both levels are valid at this point because each was asked for after the move.
    bullet.SetRotation(mTurned);
    EXPECT_TRUE(bullet.IsLevelValid(0));
    EXPECT_TRUE(bullet.IsLevelValid(1));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(bullet.GetBoxVolume().GetBox().m_mOrientation.m_f[i], mTurned.m_f[i]);
    // The same matrix given through SetOrientation does clear the flags, so the two calls are not
    // interchangeable even when the values agree.
    bullet.SetOrientation(mTurned);
    EXPECT_FALSE(bullet.IsLevelValid(0));
    EXPECT_FALSE(bullet.IsLevelValid(1));
}

// The walk touches the cube first and decides on the oriented box, at the bullet's current place.
TEST(CBulletCollisionalTest, TheEnginesWalkDecidesOnTheBoxAtTheBulletsCurrentPlace)
{
    CBulletCollisional bullet;
    bullet.SetLocalBox(OrvexVector3f(-1, -2, -3), OrvexVector3f(1, 2, 3), OrvexVector3f(0, 0, 0));
    const CAabb3dBoundingVolume insideTheBox = BulletTestBox(0.5f, 0.6f);
    // From 4 to 5 lies inside the cube's half size of 5.19 but beyond the box's half extents of 1,
    // 2 and 3. An answer taken from the cube alone would be a hit here, so this box tells the two
    // levels apart.
    const CAabb3dBoundingVolume inTheCubeOnly = BulletTestBox(4.0f, 5.0f);
    const CAabb3dBoundingVolume farAway = BulletTestBox(10.0f, 10.5f);
    EXPECT_TRUE(bullet.IsInCollision(&insideTheBox));
    EXPECT_FALSE(bullet.IsInCollision(&inTheCubeOnly));
    EXPECT_FALSE(bullet.IsInCollision(&farAway));

    // No level is asked for by hand after this move, so IsInCollision has to refresh the stale
    // levels itself. The oriented box now spans 9 to 11, 8 to 12 and 7 to 13, which takes in the
    // box at 10 to 10.5, while the cube starts at 4.81 and no longer reaches the one at 0.5.
    bullet.SetPosition(OrvexVector3f(10.0f, 10.0f, 10.0f));
    EXPECT_TRUE(bullet.IsInCollision(&farAway));
    EXPECT_FALSE(bullet.IsInCollision(&insideTheBox));
}

TEST(CBulletCollisionalTest, ABoxGivenAgainReplacesTheFirstInEachLevel)
{
    CBulletCollisional bullet;
    bullet.SetLocalBox(OrvexVector3f(-1, -1, -1), OrvexVector3f(1, 1, 1), OrvexVector3f(0, 0, 0));
    // This puts the first cube into the level-0 set, so that the count of 1 checked below shows
    // the second box replacing an entry instead of adding one. Level 1 is not asked for until the
    // second box is in place.
    bullet.GetGlobalBoundingVolumes(0, -1, 0);
    bullet.SetLocalBox(OrvexVector3f(-2, -2, -2), OrvexVector3f(2, 2, 2), OrvexVector3f(0, 0, 0));
    EXPECT_FALSE(bullet.IsLevelValid(0));
    EXPECT_EQ(bullet.GetGlobalBoundingVolumes(0, -1, 0)->GetCount(), 1);
    EXPECT_EQ(bullet.GetGlobalBoundingVolumes(1, 0, 0)->GetCount(), 1);
    // The half size follows the second box: 2 x 1.73 = 3.46, where the first would have given
    // 1.73.
    ExpectBulletVector(bullet.GetCubeVolume().GetBox().m_vMax, 3.46f, 3.46f, 3.46f);
}

TEST(CBulletCollisionalTest, LocalVolumesAreNotKeptAndAskingIsReported)
{
    CBulletCollisional bullet;
    bullet.SetLocalBox(OrvexVector3f(-1, -1, -1), OrvexVector3f(1, 1, 1), OrvexVector3f(0, 0, 0));
    // The capture has to exist before the call that reports, or the message would be missed. The
    // caller gets null as well as the report, so a null check is needed wherever local volumes are
    // asked for.
    CReportCapture reports;
    EXPECT_EQ(bullet.GetLocalBoundingVolumes(0, -1, 0), nullptr);
    EXPECT_TRUE(reports.Contains("Not implemented yet"));
}
} // namespace

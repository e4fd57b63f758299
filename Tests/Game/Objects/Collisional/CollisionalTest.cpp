// Mission-area boxes (inside on the faces, attached to an entity and detached again, moved
// from one entity to another) and two-way paths read from either end.
#include "Game/Objects/Collisional/TwoWayPath3D.h"
#include "Game/Objects/Collisional/VNAABox.h"
#include "Game/Objects/Collisional/VNHierarchicalCollisionals.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/PathNode3D.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The comparison allows a few units in the last place, which is enough here because the expected
// corners come from sums and differences of small numbers.
void ExpectCollisionalVector(const OrvexVector3f& v, float fX, float fY, float fZ)
{
    EXPECT_FLOAT_EQ(v.x, fX);
    EXPECT_FLOAT_EQ(v.y, fY);
    EXPECT_FLOAT_EQ(v.z, fZ);
}

TEST(CVNAABoxTest, APointOnAFaceIsInsideAndJustBeyondItIsNot)
{
    CVNAABox box(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(10.0f, 20.0f, 30.0f));
    // The point and whether it should count as inside; the message on a failure prints the point,
    // since the cases have no names.
    struct SCase
    {
        OrvexVector3f m_vPoint;
        bool m_bInside;
    };
    // The first five points lie on two opposite corners and on each of the three upper faces, so
    // the comparison must include equality. The other six step 0.001 outside one face at a time
    // while the remaining coordinates stay inside, so a missing or wrong test on any one face
    // makes exactly one case fail.
    for (const SCase& test :
         {SCase{OrvexVector3f(10.0f, 20.0f, 30.0f), true}, SCase{OrvexVector3f(0.0f, 0.0f, 0.0f), true},
          SCase{OrvexVector3f(10.0f, 5.0f, 5.0f), true}, SCase{OrvexVector3f(5.0f, 20.0f, 5.0f), true},
          SCase{OrvexVector3f(5.0f, 5.0f, 30.0f), true}, SCase{OrvexVector3f(10.001f, 5.0f, 5.0f), false},
          SCase{OrvexVector3f(5.0f, 20.001f, 5.0f), false}, SCase{OrvexVector3f(5.0f, 5.0f, 30.001f), false},
          SCase{OrvexVector3f(-0.001f, 5.0f, 5.0f), false}, SCase{OrvexVector3f(5.0f, -0.001f, 5.0f), false},
          SCase{OrvexVector3f(5.0f, 5.0f, -0.001f), false}})
        EXPECT_EQ(box.IsPointInside(test.m_vPoint), test.m_bInside)
            << test.m_vPoint.x << " " << test.m_vPoint.y << " " << test.m_vPoint.z;
}

TEST(CVNAABoxTest, AnAttachedBoxKeepsItsCornersRelativeAndFollowsItsEntity)
{
    CEntity3D entity;
    entity.SetPosition(OrvexVector3f(10.0f, 0.0f, 0.0f));
    CVNAABox box(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(1.0f, 1.0f, 1.0f));
    box.SetName("Convoy_Area");
    box.AttachToEntity(&entity);
    // Attaching turns the stored corners into offsets from the entity: 0 - 10 = -10 and 1 - 10 =
    // -9 in x. GetMin and GetMax add the entity's position back, so the box does not move in the
    // world when it is attached.
    ExpectCollisionalVector(box.GetStoredMin(), -10.0f, 0.0f, 0.0f);
    ExpectCollisionalVector(box.GetStoredMax(), -9.0f, 1.0f, 1.0f);
    ExpectCollisionalVector(box.GetMin(), 0.0f, 0.0f, 0.0f);
    ExpectCollisionalVector(box.GetMax(), 1.0f, 1.0f, 1.0f);

    // The box is not told about the move. Its corners are worked out when read, as -10 + 20 = 10
    // in x and 0 + 5 = 5 in y, so the point (11, 6, 1) tested next is the upper corner itself.
    entity.SetPosition(OrvexVector3f(20.0f, 5.0f, 0.0f));
    ExpectCollisionalVector(box.GetMin(), 10.0f, 5.0f, 0.0f);
    EXPECT_TRUE(box.IsPointInside(OrvexVector3f(11.0f, 6.0f, 1.0f)));
    EXPECT_FALSE(box.IsPointInside(OrvexVector3f(1.0f, 1.0f, 1.0f)));

    box.AttachToEntity(nullptr);
    EXPECT_EQ(box.GetAttachedEntity(), nullptr);
    // Detaching writes the current world corners back into the stored ones, so the box stays where
    // its entity last carried it and does not jump back to where it was created.
    ExpectCollisionalVector(box.GetStoredMin(), 10.0f, 5.0f, 0.0f);
    ExpectCollisionalVector(box.GetStoredMax(), 11.0f, 6.0f, 1.0f);
    // Detaching a box that follows nothing changes nothing.
    box.AttachToEntity(nullptr);
    ExpectCollisionalVector(box.GetMin(), 10.0f, 5.0f, 0.0f);
    EXPECT_STREQ(box.GetName().GetBuffer(), "Convoy_Area");
}

TEST(CVNAABoxTest, AttachingABoxThatFollowsAnotherEntityDetachesItFirst)
{
    CEntity3D first;
    first.SetPosition(OrvexVector3f(10.0f, 0.0f, 0.0f));
    CEntity3D second;
    second.SetPosition(OrvexVector3f(0.0f, 100.0f, 0.0f));
    CVNAABox box(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(1.0f, 1.0f, 1.0f));
    box.AttachToEntity(&first);
    // The stored minimum is (-10, 0, 0) at this moment, relative to the first entity. It must be
    // turned back into world corners before the second position is taken off; subtracting straight
    // away would store (-10, -100, 0) and shift the box by 10 in x.
    box.AttachToEntity(&second);
    EXPECT_EQ(box.GetAttachedEntity(), &second);
    // The box stays where it was in the world.
    ExpectCollisionalVector(box.GetMin(), 0.0f, 0.0f, 0.0f);
    // With the world corner restored to 0, the offset from the second entity is 0 - 100 = -100 in
    // y, and nothing of the first entity's 10 remains in x.
    ExpectCollisionalVector(box.GetStoredMin(), 0.0f, -100.0f, 0.0f);
    box.AttachToEntity(nullptr);
    ExpectCollisionalVector(box.GetMin(), 0.0f, 0.0f, 0.0f);
    ExpectCollisionalVector(box.GetMax(), 1.0f, 1.0f, 1.0f);
}

// A box follows its entity in the world: attached to a child of a parent that moves (a plane
// parked in an airport's hierarchy, then taking off), it moves with the parent too.
TEST(CVNAABoxTest, ABoxAttachedToAChildFollowsItsWorldPosition)
{
    CEntity3D parent;
    parent.SetPosition(OrvexVector3f(100.0f, 0.0f, 0.0f));
    CEntity3D child;
    parent.AddChild(&child);
    child.SetPosition(OrvexVector3f(10.0f, 0.0f, 0.0f));
    // A position set on a child is relative to its parent, giving 100 + 10 = 110 in the world. The
    // test stops here if that fails, because the offsets below are all measured from 110.
    ASSERT_FLOAT_EQ(child.GetGlobalPosition().x, 110.0f);

    CVNAABox box(OrvexVector3f(105.0f, 0.0f, 0.0f), OrvexVector3f(115.0f, 1.0f, 1.0f));
    box.AttachToEntity(&child);
    // The offset is 105 - 110 = -5. Taken from the child's local position it would be 105 - 10 =
    // 95, and the box would miss the parent's movement.
    ExpectCollisionalVector(box.GetStoredMin(), -5.0f, 0.0f, 0.0f);
    ExpectCollisionalVector(box.GetMin(), 105.0f, 0.0f, 0.0f);
    EXPECT_TRUE(box.IsPointInside(OrvexVector3f(112.0f, 0.5f, 0.5f)));

    parent.SetPosition(OrvexVector3f(200.0f, 0.0f, 0.0f));
    // The parent's move puts the child at 210, and the stored maximum of 115 - 110 = 5 gives 215.
    ExpectCollisionalVector(box.GetMax(), 215.0f, 1.0f, 1.0f);
    EXPECT_TRUE(box.IsPointInside(OrvexVector3f(212.0f, 0.5f, 0.5f)));
    EXPECT_FALSE(box.IsPointInside(OrvexVector3f(112.0f, 0.5f, 0.5f)));

    box.AttachToEntity(nullptr);
    ExpectCollisionalVector(box.GetStoredMin(), 205.0f, 0.0f, 0.0f);
    // The child is declared after the parent and so is destroyed first. Removing it here keeps the
    // parent from holding a pointer to an entity that is gone.
    parent.RemoveChild(&child);
}

TEST(CTwoWayPath3DTest, AReversedPathIsReadFromItsEnd)
{
    PathNode3D start(OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexVector3f(), OrvexVector3f());
    PathNode3D end(OrvexVector3f(10.0f, 0.0f, 0.0f), OrvexVector3f(), OrvexVector3f());
    // Both sides of both nodes are made linear, so that the point at a fraction of the path is the
    // same fraction of the distance between its ends.
    for (PathNode3D* pNode : {&start, &end})
    {
        pNode->SetTypeIn(PathNode3D::TYPE_LINEAR);
        pNode->SetTypeOut(PathNode3D::TYPE_LINEAR);
    }
    CPath3D path;
    // The nodes are handed over by address and are declared before the path, so they outlive it.
    path.AddNode(&start);
    path.AddNode(&end);
    const CTwoWayPath3D forwards(&path, 0);
    // The second argument picks the end to read from: 0 leaves the fraction as it is and 1 reads
    // from the far end, so 0.25 becomes 0.75 of the path and the point is 7.5 instead of 2.5.
    const CTwoWayPath3D backwards(&path, 1);
    ExpectCollisionalVector(forwards.GetPointAt(0.0f), 0.0f, 0.0f, 0.0f);
    ExpectCollisionalVector(backwards.GetPointAt(0.0f), 10.0f, 0.0f, 0.0f);
    ExpectCollisionalVector(backwards.GetPointAt(0.25f), 7.5f, 0.0f, 0.0f);
    ExpectCollisionalVector(forwards.GetPointAt(0.25f), 2.5f, 0.0f, 0.0f);
    EXPECT_EQ(backwards.GetPath(), &path);
    // Without a path the answer is the origin, whatever the direction or fraction, so a caller
    // cannot tell a missing path from a point that really is at zero.
    ExpectCollisionalVector(CTwoWayPath3D(nullptr, 1).GetPointAt(0.5f), 0.0f, 0.0f, 0.0f);
}

TEST(CVNCollisionalsTest, PlaneAndShipCollisionObjectsHaveNoLevelsOfTheirOwn)
{
    CVNPlaneCollisional plane;
    CVNShipCollisional ship;
    // With a level count of zero there is nothing for a collision walk over levels to visit in a
    // newly made plane or ship object.
    EXPECT_EQ(plane.GetLodCount(), 0);
    EXPECT_EQ(ship.GetLodCount(), 0);
}
} // namespace

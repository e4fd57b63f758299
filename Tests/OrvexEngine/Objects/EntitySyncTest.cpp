// What entities hand to the 3D engine and to their collisional sets: the per-frame push of
// changed world transforms, the active list walked before each renderer node, and the
// collisional set kept at the entity's world transform.
#include "ObjectsTestSupport.h"

#include "OrvexEngine/Implementation/Objects/Entity3DImpl.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisionApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace ObjectsTest;

namespace
{
// One engine frame's per-frame update callback.
void RunEngineUpdateCallback()
{
    // Triggering the callback reaches whatever is registered at that moment, so a test drives the
    // push without running a whole application frame.
    Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
}

::testing::AssertionResult EngineObjectAt(const VisObject3D_cl& object, float fX, float fY, float fZ)
{
    return VectorNear(OrvexVector3f(object.GetPosition().x, object.GetPosition().y, object.GetPosition().z), fX, fY, fZ);
}

// The vector comes in by value, so the caller's copy keeps its own w. The three-float constructor
// leaves w at its default, and this is how a test case gets a vector that differs in w alone.
OrvexVector3f WithW(OrvexVector3f v, float fW)
{
    v.w = fW;
    return v;
}

// The nine floats are passed on in storage order with no transposing, so a comparison with an
// engine matrix also checks that rows and columns were not swapped on the way to the engine.
OrvexMatrix3x3 FromEngine(const VisMatrix3x3_cl& m)
{
    return OrvexMatrix3x3(m.m_f[0], m.m_f[1], m.m_f[2], m.m_f[3], m.m_f[4], m.m_f[5], m.m_f[6], m.m_f[7], m.m_f[8]);
}

// A collisional object that records what the set did to it.
class CRecordingCollisionalObject : public CCollisionalObject3d
{
public:
    // With null volume sets and zero nodes and LODs the object has no geometry, which limits these
    // tests to attaching, detaching and transform changes.
    CRecordingCollisionalObject() : CCollisionalObject3d("Tests/OrvexEngine/Objects/EntitySyncTest") {}

    // The count keeps growing over the object's life and taking the object into a set already adds
    // to it, so tests compare against a value read earlier.
    void OnMatrixChange() override { ++m_iMatrixChanges; }
    CBoundingVolumeSet* GetGlobalBoundingVolumes(int, int, int) override { return nullptr; }
    CBoundingVolumeSet* GetLocalBoundingVolumes(int, int, int) override { return nullptr; }
    int GetNodesCount(int, int) override { return 0; }
    int GetFirstNodeGlobalIdx(int, int) override { return 0; }
    int GetLodCount() override { return 0; }
    // The text depends on whether the hook got a set, so expecting "attach" also checks that the
    // pointer passed was not null.
    void OnAttachToCollisional(CCollisional* pCollisional) override { m_vEvents.push_back(pCollisional ? "attach" : "attach null"); }
    void OnDetachFromCollisional(CCollisional* pCollisional) override { m_vEvents.push_back(pCollisional ? "detach" : "detach null"); }

    int m_iMatrixChanges = 0;
    std::vector<std::string> m_vEvents;
};

// The active list is static and shared by the whole process, so the fixture compares its length
// with the one found at the start instead of assuming it is empty.
class EntitySyncTest : public ::testing::Test
{
protected:
    void SetUp() override { m_iActiveBefore = CEntity3DImpl::GetActiveCount(); }
    // TearDown runs after the test body has returned and its local entities are destroyed, so an
    // entity that stayed in the active list after its destructor fails here.
    void TearDown() override { EXPECT_EQ(CEntity3DImpl::GetActiveCount(), m_iActiveBefore); }

    int m_iActiveBefore = 0;
};
} // namespace

TEST_F(EntitySyncTest, EngineObjectGetsTheWorldTransformOncePerChange)
{
    // The parent is declared before the child, so the child is destroyed first, while its parent
    // still exists.
    CEntity3D parent;
    CShownEntity shown(false);
    parent.SetScale(OrvexVector3f(2.0f, 2.0f, 2.0f));
    parent.SetPosition(OrvexVector3f(1.0f, 0.0f, 0.0f));
    shown.SetPosition(OrvexVector3f(3.0f, 0.0f, 0.0f));
    shown.SetOrientation(TurnedLeft());
    parent.AddChild(&shown);
    EXPECT_FALSE(shown.m_pObject->GetUseEulerAngles());

    RunEngineUpdateCallback();
    // The parent's scale stretches the child's offset before the parent's position is added: 1 + 2
    // * 3 = 7.
    EXPECT_TRUE(EngineObjectAt(*shown.m_pObject, 7.0f, 0.0f, 0.0f));
    // The rotation matrix carries the scale of the chain.
    EXPECT_TRUE(MatrixNear(FromEngine(shown.m_pObject->GetRotationMatrix()),
                           OrvexMatrix3x3(2.0f, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f, 2.0f) * TurnedLeft()));
    // The counts are read after the first push, so the checks below measure only what later frames
    // add.
    const int iPositionSets = shown.m_pObject->GetPositionSetCount();
    const int iRotationSets = shown.m_pObject->GetRotationSetCount();

    // Nothing changed: nothing is pushed again.
    RunEngineUpdateCallback();
    EXPECT_EQ(shown.m_pObject->GetPositionSetCount(), iPositionSets);
    EXPECT_EQ(shown.m_pObject->GetRotationSetCount(), iRotationSets);

    // A move pushes the position only; a turn of the parent pushes both (the child moves too).
    shown.SetPosition(OrvexVector3f(4.0f, 0.0f, 0.0f));
    RunEngineUpdateCallback();
    EXPECT_EQ(shown.m_pObject->GetPositionSetCount(), iPositionSets + 1);
    EXPECT_EQ(shown.m_pObject->GetRotationSetCount(), iRotationSets);
    // The same chain with the new offset gives 1 + 2 * 4 = 9.
    EXPECT_TRUE(EngineObjectAt(*shown.m_pObject, 9.0f, 0.0f, 0.0f));

    parent.SetOrientation(TurnedLeft());
    RunEngineUpdateCallback();
    EXPECT_EQ(shown.m_pObject->GetRotationSetCount(), iRotationSets + 1);
    // The scaled offset (8, 0, 0) turns left to (0, 8, 0), and adding the parent's position (1, 0,
    // 0) gives (1, 8, 0). The child's own position was not touched, so the parent's change alone
    // has to mark the child as changed.
    EXPECT_TRUE(EngineObjectAt(*shown.m_pObject, 1.0f, 8.0f, 0.0f));
}

TEST_F(EntitySyncTest, EngineFrameRunsThePushOncePerFrame)
{
    CShownEntity shown(false);
    shown.SetPosition(OrvexVector3f(0.0f, 2.0f, 0.0f));
    VisionApp_cl application;
    // Here the application's own frame has to trigger the update callback, where the other tests
    // trigger it directly.
    application.UpdateFrame();
    EXPECT_TRUE(EngineObjectAt(*shown.m_pObject, 0.0f, 2.0f, 0.0f));
    // A count of exactly one means that SetPosition itself pushed nothing: the change waited for
    // the frame.
    EXPECT_EQ(shown.m_pObject->GetPositionSetCount(), 1);
    application.UpdateFrame();
    EXPECT_EQ(shown.m_pObject->GetPositionSetCount(), 1);
}

TEST_F(EntitySyncTest, HiddenEngineEntityIsSkippedUntilShownAgain)
{
    CShownEntity shown(true);
    // This first frame flushes whatever is pending from construction, so the count below belongs
    // to a settled entity.
    RunEngineUpdateCallback();
    const int iPositionSets = shown.m_pObject->GetPositionSetCount();

    shown.m_pEngineEntity->SetHidden(true);
    shown.SetPosition(OrvexVector3f(5.0f, 0.0f, 0.0f));
    RunEngineUpdateCallback();
    // A direct sync must respect the hidden state too, not just the one that comes through the
    // callback.
    shown.GetEntity3DImpl()->SyncEngineObject();
    EXPECT_EQ(shown.m_pObject->GetPositionSetCount(), iPositionSets);
    EXPECT_TRUE(EngineObjectAt(*shown.m_pObject, 0.0f, 0.0f, 0.0f));

    // The change was kept pending and goes out once the entity is shown.
    shown.m_pEngineEntity->SetHidden(false);
    // The position is not set again after showing, so the 5 can only come from the change made
    // while hidden.
    RunEngineUpdateCallback();
    EXPECT_TRUE(EngineObjectAt(*shown.m_pObject, 5.0f, 0.0f, 0.0f));
}

TEST_F(EntitySyncTest, EntitiesWithEngineEntitiesJoinTheActiveListInActivationOrder)
{
    CShownEntity first(true);
    CShownEntity second(true);
    CShownEntity camera(false);  // an engine object that is no engine entity stays out
    CEntity3D plain;
    // An entity without any engine object can be active and still stay out of the list, so being
    // active and being listed are separate states.
    plain.SetActive(true);
    EXPECT_TRUE(plain.IsActive());
    EXPECT_TRUE(camera.IsActive());
    EXPECT_FALSE(plain.GetEntity3DImpl()->IsInActiveList());
    EXPECT_FALSE(camera.GetEntity3DImpl()->IsInActiveList());
    // Four entities are active here, but only the two with engine entities count.
    EXPECT_EQ(CEntity3DImpl::GetActiveCount(), m_iActiveBefore + 2);

    std::vector<CEntity3DImpl*> vOrder;
    for (CEntity3DImpl* p = CEntity3DImpl::GetFirstActive(); p; p = p->GetNewer())
        vOrder.push_back(p);
    // This has to stop the test: with fewer than two entries, size() - 2 would wrap around and
    // index outside the vector.
    ASSERT_GE(vOrder.size(), 2u);
    // Positions are counted from the back because entities that were active before this test may
    // stand in front.
    EXPECT_EQ(vOrder[vOrder.size() - 2], first.GetEntity3DImpl());
    EXPECT_EQ(vOrder.back(), second.GetEntity3DImpl());

    first.SetActive(false);
    EXPECT_FALSE(first.GetEntity3DImpl()->IsInActiveList());
    EXPECT_EQ(CEntity3DImpl::GetActiveCount(), m_iActiveBefore + 1);
    // Activating again appends at the end instead of restoring the old place, so the order first,
    // second becomes second, first.
    first.SetActive(true);
    EXPECT_EQ(CEntity3DImpl::GetActiveCount(), m_iActiveBefore + 2);
    CEntity3DImpl* pLast = nullptr;
    for (CEntity3DImpl* p = CEntity3DImpl::GetFirstActive(); p; p = p->GetNewer())
        pLast = p;
    EXPECT_EQ(pLast, first.GetEntity3DImpl());
}

TEST_F(EntitySyncTest, SyncBeforeANodeRefreshesOnlyWhatChanged)
{
    CShownEntity shown(true);
    shown.SetPosition(OrvexVector3f(0.0f, 0.0f, 3.0f));

    // No engine callback runs in this test, so the new position reaches the engine object through
    // this call alone.
    CEntity3DImpl::SyncActiveEntities();
    EXPECT_TRUE(EngineObjectAt(*shown.m_pObject, 0.0f, 0.0f, 3.0f));
    // Both counts are exactly one, so neither construction nor SetPosition refreshed the bounding
    // box or the visibility data on its own.
    EXPECT_EQ(shown.m_pEngineEntity->GetVisBoundingBoxUpdateCount(), 1);
    EXPECT_EQ(shown.m_pObject->GetVisData()->GetNodeTransitionCount(), 1);

    // A second node of the same frame: nothing changed, nothing refreshed.
    CEntity3DImpl::SyncActiveEntities();
    EXPECT_EQ(shown.m_pEngineEntity->GetVisBoundingBoxUpdateCount(), 1);
    EXPECT_EQ(shown.m_pObject->GetVisData()->GetNodeTransitionCount(), 1);
}

TEST_F(EntitySyncTest, DestroyedEntityLeavesTheCallbackAndReleasesItsEngineObject)
{
    const int iCallbacks = Vision::Callbacks.OnUpdateSceneBegin.GetCallbackCount();
    const int iObjects = VisObject3D_cl::GetLiveObjectCount();
    {
        // The inner scope makes the destructor run before the final counts are read.
        CShownEntity shown(true);
        EXPECT_EQ(Vision::Callbacks.OnUpdateSceneBegin.GetCallbackCount(), iCallbacks + 1);
        EXPECT_EQ(VisObject3D_cl::GetLiveObjectCount(), iObjects + 1);
    }
    EXPECT_EQ(Vision::Callbacks.OnUpdateSceneBegin.GetCallbackCount(), iCallbacks);
    EXPECT_EQ(VisObject3D_cl::GetLiveObjectCount(), iObjects);
}

TEST_F(EntitySyncTest, CollisionalSetFollowsTheWorldTransform)
{
    CEntity3D parent;
    CEntity3D entity;
    parent.SetPosition(OrvexVector3f(2.0f, 0.0f, 0.0f));
    parent.SetOrientation(TurnedLeft());
    entity.SetPosition(OrvexVector3f(1.0f, 0.0f, 0.0f));
    parent.AddChild(&entity);
    // Read before the set is first asked for, because that request is what registers this plain
    // entity with the frame callback.
    const int iCallbacks = Vision::Callbacks.OnUpdateSceneBegin.GetCallbackCount();

    CCollisional* pSet = entity.GetCollisional();
    ASSERT_NE(pSet, nullptr);
    // Asking again returns the same set, and the callback count below shows that it adds no second
    // registration.
    EXPECT_EQ(entity.GetCollisional(), pSet);
    EXPECT_EQ(pSet->GetCreationFlag(), 0);
    // The local offset (1, 0, 0) turns left to (0, 1, 0), and the parent's position (2, 0, 0)
    // makes it (2, 1, 0). The entity has no turn of its own, so its world orientation equals the
    // parent's.
    EXPECT_TRUE(VectorNear(pSet->GetPosition(), 2.0f, 1.0f, 0.0f));
    EXPECT_TRUE(MatrixNear(pSet->GetOrientation(), TurnedLeft()));
    EXPECT_EQ(Vision::Callbacks.OnUpdateSceneBegin.GetCallbackCount(), iCallbacks + 1);

    CRecordingCollisionalObject object;
    EXPECT_EQ(pSet->AddObject(&object), 0);
    EXPECT_EQ(object.m_vEvents, (std::vector<std::string>{"attach"}));
    // The object takes over the set's transform while being added, with no frame in between.
    EXPECT_TRUE(VectorNear(object.GetPosition(), 2.0f, 1.0f, 0.0f));

    // A move reaches the set and its objects with the next engine frame, as one change.
    const int iAttached = object.m_iMatrixChanges;
    parent.SetPosition(OrvexVector3f(0.0f, 0.0f, 0.0f));
    RunEngineUpdateCallback();
    EXPECT_TRUE(VectorNear(object.GetPosition(), 0.0f, 1.0f, 0.0f));
    EXPECT_EQ(object.m_iMatrixChanges, iAttached + 1);
    const int iChanges = object.m_iMatrixChanges;
    RunEngineUpdateCallback();
    EXPECT_EQ(object.m_iMatrixChanges, iChanges);
    // Placed again where it is: the frame's sync changes nothing.
    parent.SetPosition(OrvexVector3f(0.0f, 0.0f, 0.0f));
    parent.SetOrientation(TurnedLeft());
    // Both setters were called with the values already held, so the resulting world transform is
    // equal and the object must not be told of a change.
    RunEngineUpdateCallback();
    EXPECT_EQ(object.m_iMatrixChanges, iChanges);

    // Or when the set is handed out.
    entity.SetPosition(OrvexVector3f(0.0f, 0.0f, 4.0f));
    // No frame runs after the move: the call itself brings the set up to date, which is why its
    // result can be ignored. The parent stands at the origin and turns about z, so (0, 0, 4) stays
    // as it is.
    entity.GetCollisional();
    EXPECT_TRUE(VectorNear(object.GetPosition(), 0.0f, 0.0f, 4.0f));
}

// Each transform handed to the set reaches every object as one change, position and
// orientation together; the transform the set holds already reaches none.
TEST(CollisionalTest, ANewTransformIsOneChangeOfEachObjectAndTheSameOneIsNone)
{
    CCollisional set(2, 0);
    CRecordingCollisionalObject a;
    CRecordingCollisionalObject b;
    ASSERT_EQ(set.AddObject(&a), 0);
    ASSERT_EQ(set.AddObject(&b), 1);
    EXPECT_EQ(a.m_iMatrixChanges, 1) << "taken in, it gets the set's transform as one change";

    struct SCase
    {
        const char* szWhat;
        OrvexVector3f vPosition;
        OrvexMatrix3x3 mOrientation;
        int iChanges;
    };
    // The cases run in order on one set, and each expected count is relative to the transform left
    // by the case before, so moving or inserting a row alters what its neighbours test. The later
    // rows change a single part, such as w or one matrix row, to catch a comparison that skips it.
    const SCase cases[] = {
        {"the transform it holds", OrvexVector3f(0.0f, 0.0f, 0.0f), OrvexMatrix3x3(), 0},
        {"moved and turned", OrvexVector3f(1.0f, 2.0f, 3.0f), TurnedLeft(), 1},
        {"the same again", OrvexVector3f(1.0f, 2.0f, 3.0f), TurnedLeft(), 0},
        {"moved only", OrvexVector3f(1.0f, 2.0f, 4.0f), TurnedLeft(), 1},
        {"turned only", OrvexVector3f(1.0f, 2.0f, 4.0f), OrvexMatrix3x3(), 1},
        {"the last component only", WithW(OrvexVector3f(1.0f, 2.0f, 4.0f), 0.0f), OrvexMatrix3x3(), 1},
        {"the first row only", WithW(OrvexVector3f(1.0f, 2.0f, 4.0f), 0.0f),
         OrvexMatrix3x3(1.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f), 1},
        {"the last row only", WithW(OrvexVector3f(1.0f, 2.0f, 4.0f), 0.0f),
         OrvexMatrix3x3(1.0f, 0.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f, 0.5f, 1.0f), 1},
    };
    for (const SCase& c : cases)
    {
        const int iBeforeA = a.m_iMatrixChanges;
        const int iBeforeB = b.m_iMatrixChanges;
        set.SetTransform(c.vPosition, c.mOrientation);
        EXPECT_EQ(a.m_iMatrixChanges - iBeforeA, c.iChanges) << c.szWhat;
        EXPECT_EQ(b.m_iMatrixChanges - iBeforeB, c.iChanges) << c.szWhat;
        // The values are checked even where no change is expected, since the objects must still
        // hold the set's transform.
        for (const CRecordingCollisionalObject* pObject : {&a, &b})
        {
            EXPECT_TRUE(VectorNear(pObject->GetPosition(), c.vPosition.x, c.vPosition.y, c.vPosition.z)) << c.szWhat;
            // VectorNear is given only x, y and z, so w needs its own check.
            EXPECT_EQ(pObject->GetPosition().w, c.vPosition.w) << c.szWhat;
            EXPECT_TRUE(MatrixNear(pObject->GetOrientation(), c.mOrientation)) << c.szWhat;
        }
    }
    // The objects are declared after the set and are destroyed before it, so they are taken out
    // while they still exist.
    set.RemoveAllObjects();
}

TEST(CollisionalTest, RemovalCallsTheDetachHookAndMovesTheLastObjectIn)
{
    CCollisional set(1, 7);
    CRecordingCollisionalObject a;
    CRecordingCollisionalObject b;
    CRecordingCollisionalObject c;
    CRecordingCollisionalObject absent;
    EXPECT_EQ(set.GetCreationFlag(), 7);
    EXPECT_EQ(set.AddObject(&a), 0);
    EXPECT_EQ(set.AddObject(&b), 1);  // grows past the first capacity
    EXPECT_EQ(set.AddObject(&c), 2);

    // Removing an object the set does not hold leaves the count alone and calls no detach hook.
    set.RemoveObject(&absent);
    EXPECT_EQ(set.GetObjectsCount(), 3);
    EXPECT_TRUE(absent.m_vEvents.empty());

    // The last object fills the gap, so a, b, c becomes c, b. An index returned by AddObject may
    // therefore stop being valid after a removal.
    set.RemoveObject(&a);
    ASSERT_EQ(set.GetObjectsCount(), 2);
    EXPECT_EQ(set.GetObject(0), &c);
    EXPECT_EQ(set.GetObject(1), &b);
    EXPECT_EQ(a.m_vEvents, (std::vector<std::string>{"attach", "detach"}));

    set.RemoveAllObjects();
    EXPECT_EQ(set.GetObjectsCount(), 0);
    EXPECT_EQ(b.m_vEvents, (std::vector<std::string>{"attach", "detach"}));
    EXPECT_EQ(c.m_vEvents, (std::vector<std::string>{"attach", "detach"}));
    // An index past the end gives null, here index 0 of an empty set.
    EXPECT_EQ(set.GetObject(0), nullptr);
}

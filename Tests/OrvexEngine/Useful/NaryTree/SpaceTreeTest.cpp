// The octree and the quadtree: node boxes, where objects are stored, searches compared with a
// scan of every object on random scenes, and the debug drawing.
#include "OrvexEngine/Implementation/Objects/Collisions/FrustumConversion.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Useful/NaryTree/SpaceSub_OctTree3D.h"
#include "OrvexEngine/Interface/Useful/NaryTree/SpaceSubdivisionTree2d.h"

#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace
{
// Checks an octree and a quadtree against answers worked out without them. Seeded random scenes
// fill a depth 4 tree, and typed tests run the same box, ray and frustum queries on both kinds,
// comparing the set of objects found with a plain loop over the same objects. Where exact equality
// is not required, the result is held between a set it must contain and a set it must not exceed.
// Further tests use small hand-placed boxes, mostly in a root 8 units wide, so that child boxes,
// storage, touching faces, reports and debug drawing can be checked by exact numbers.
OrvexAabb3d Box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return OrvexAabb3d(OrvexVector3f(x0, y0, z0), OrvexVector3f(x1, y1, z1));
}

::testing::AssertionResult SameBox(const OrvexAabb3d& a, const OrvexAabb3d& b)
{
    // The comparison is exact, with no tolerance. That suits the callers, whose boxes come from
    // halving 8 or moving faces by whole units, all of which floats hold exactly. The failure text
    // prints only the first box, so pass the computed box first and the expected one second.
    if (a.m_vMin.x == b.m_vMin.x && a.m_vMin.y == b.m_vMin.y && a.m_vMin.z == b.m_vMin.z && a.m_vMax.x == b.m_vMax.x &&
        a.m_vMax.y == b.m_vMax.y && a.m_vMax.z == b.m_vMax.z)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "[(" << a.m_vMin.x << ", " << a.m_vMin.y << ", " << a.m_vMin.z << "), (" << a.m_vMax.x
                                         << ", " << a.m_vMax.y << ", " << a.m_vMax.z << ")]";
}

// GetAabb returns a reference to the public m_Box, so a test can move an object already in a tree
// by assigning m_Box, and the next call sees the new box.
class CBoxObject : public CSpaceSub_OctTree3D::IObject
{
public:
    explicit CBoxObject(const OrvexAabb3d& box) : m_Box(box) {}
    const OrvexAabb3d& GetAabb() const override { return m_Box; }
    OrvexAabb3d m_Box;
};

class CBoxElement final : public CSpaceSubdivisionTree2d::IElement
{
public:
    explicit CBoxElement(const OrvexAabb3d& box) : m_Box(box) {}
    const OrvexAabb3d& GetAabb() const override { return m_Box; }
    OrvexAabb3d m_Box;
};

// Folds a result list into a set of addresses, so comparisons ignore the order in which a tree
// reports objects. Repeated entries vanish here too, so a caller that cares about duplicates must
// check the count as well.
template <class TObject>
std::set<const TObject*> AsSet(const CVectorSimple<TObject*>& list)
{
    std::set<const TObject*> result;
    for (int i = 0; i < list.GetCount(); ++i)
        result.insert(list[i]);
    return result;
}

template <class TObject>
bool HasDuplicates(const CVectorSimple<TObject*>& list)
{
    return AsSet(list).size() != static_cast<size_t>(list.GetCount());
}

// Counts the nodes a walk without creation shows.
template <class TTree>
class CCountingViewer : public TTree::IViewer
{
public:
    // Asking for the children at every node keeps the walk going down, so the count covers the
    // whole tree the walk can reach and not just its top.
    int ViewNode(typename TTree::TNode*, int, int) override
    {
        ++m_iShown;
        return NARY_VISIT_CHILDREN;
    }
    int m_iShown = 0;
};

OrvexFrustum ViewFrustum(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mRotation, float fFovX, float fFovY, float fFar)
{
    VisFrustum_cl engineFrustum;
    const float* m = mRotation.m_f;
    engineFrustum.Set(VisVector_cl(vPosition.x, vPosition.y, vPosition.z),
                      VisMatrix3x3_cl(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]), fFovX, fFovY, fFar);
    // The tests query with a frustum converted from an engine frustum, so the conversion takes
    // part in what they check.
    return OrvexFrustumFromEngine(engineFrustum);
}

// A frustum whose six planes are the faces of the box: the plane test is exact for boxes.
OrvexFrustum BoxFrustum(const OrvexAabb3d& box)
{
    // A point is inside a plane when a*x + b*y + c*z + d is not positive. With a lower x of -5 the
    // first plane is (-1, 0, 0, -5): x = -6 gives 1 and is outside, x = 0 gives -5 and is inside.
    // Lower faces therefore take a negative normal with the bound as it is, upper faces a positive
    // normal with the bound negated.
    OrvexFrustum frustum;
    frustum.AddPlane(-1, 0, 0, box.m_vMin.x);
    frustum.AddPlane(1, 0, 0, -box.m_vMax.x);
    frustum.AddPlane(0, -1, 0, box.m_vMin.y);
    frustum.AddPlane(0, 1, 0, -box.m_vMax.y);
    frustum.AddPlane(0, 0, -1, box.m_vMin.z);
    frustum.AddPlane(0, 0, 1, -box.m_vMax.z);
    return frustum;
}

// A rotation looking along the unit direction, up as close to +z as it allows.
OrvexMatrix3x3 LookAlong(OrvexVector3f vForward)
{
    // The direction must not be the zero vector, since it is divided by its own length.
    vForward /= vForward.Length();
    OrvexVector3f vUp(0, 0, 1);
    // Close to the z axis the cross product of up and forward shrinks towards zero, and dividing
    // by its length would lose all precision. At z = 0.99 that length is still about 0.14; beyond
    // it the x axis serves as up.
    if (std::fabs(vForward.z) > 0.99f)
        vUp = OrvexVector3f(1, 0, 0);
    // The order of the factors decides the side: forward (1, 0, 0) with up (0, 0, 1) gives left
    // (0, 1, 0), and forward cross left then gives (0, 0, 1) back.
    OrvexVector3f vLeft = vUp.Cross(vForward);
    vLeft /= vLeft.Length();
    // No division is needed here, because forward and left are already perpendicular and of unit
    // length.
    const OrvexVector3f vTrueUp = vForward.Cross(vLeft);
    return OrvexMatrix3x3::FromColumns(vForward, vLeft, vTrueUp);
}

// Both the root box of the fixture's tree and the range of the random scenes, so every scene box
// lies within the root. Changing one use without the other would leave objects that a scan sees
// but the tree may not store.
const OrvexAabb3d kWorld = Box(-100, -100, -100, 100, 100, 100);

// A random scene: boxes (or points when fMaxSize is 0) spread over the world box.
class CScene
{
public:
    // The seed fixes the generator's sequence, but the order in which constructor arguments are
    // evaluated is up to the compiler, so the boxes may differ between builds. Tests should take
    // their expected results from a scan of the scene and not from fixed numbers.
    CScene(unsigned uSeed, int iCount, float fMaxSize) : m_Random(uSeed)
    {
        std::uniform_real_distribution<float> position(-100.0f, 100.0f);
        std::uniform_real_distribution<float> size(0.0f, fMaxSize);
        for (int i = 0; i < iCount; ++i)
        {
            const OrvexVector3f vMin(position(m_Random), position(m_Random), position(m_Random));
            OrvexVector3f vMax = vMin + OrvexVector3f(size(m_Random), size(m_Random), size(m_Random));
            // Cuts the box off at the world's upper faces: a lower x of 95 with size 20 would
            // reach 115 and is brought back to 100. The lower corner is already within the world,
            // so the box cannot turn inside out.
            vMax = OrvexAabb3d::ComponentMin(vMax, kWorld.m_vMax);
            m_vBoxes.push_back(OrvexAabb3d(vMin, vMax));
        }
    }

    // Queries draw from the same generator that made the boxes, so adding or reordering a draw
    // changes every later query of that test.
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(m_Random); }
    OrvexVector3f PointInWorld() { return OrvexVector3f(Uniform(-100, 100), Uniform(-100, 100), Uniform(-100, 100)); }
    OrvexVector3f Direction()
    {
        // Draws from a cube and keeps only vectors with a length between 0.1 and 1. Dropping the
        // cube's corners keeps directions from crowding towards the diagonals, and the lower limit
        // keeps the division by the length well behaved.
        OrvexVector3f v;
        do
            v = OrvexVector3f(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
        while (v.LengthSquared() < 0.01f || v.LengthSquared() > 1.0f);
        return v * (1.0f / v.Length());
    }

    std::mt19937 m_Random;
    std::vector<OrvexAabb3d> m_vBoxes;
};

// The ray query on one box: the segment's box overlaps it and the ray hits it.
bool RayReaches(const SSpaceTreeRay& ray, const OrvexAabb3d& box)
{
    OrvexAabb3d segmentBox;
    segmentBox.AddPoint(ray.m_vOrigin);
    segmentBox.AddPoint(ray.m_vOrigin + ray.m_vDirection);
    // Both parts are needed. For a segment from (0, 0, 0) to (10, 10, 0), a box with x in 8 to 9
    // and y in 0 to 1 overlaps the segment's box, yet the line passes it by.
    return segmentBox.Overlaps(box) && box.IntersectsRay(ray.m_vOrigin, ray.m_vDirection);
}

// The exact segment test (slabs), for what a short ray must find.
bool SegmentHits(const SSpaceTreeRay& ray, const OrvexAabb3d& box)
{
    // The part of the segment still inside all slabs seen so far, as fractions of the direction: 0
    // is the origin and 1 the end. Each axis can only narrow it.
    float t0 = 0.0f, t1 = 1.0f;
    const float o[3] = {ray.m_vOrigin.x, ray.m_vOrigin.y, ray.m_vOrigin.z};
    const float d[3] = {ray.m_vDirection.x, ray.m_vDirection.y, ray.m_vDirection.z};
    const float lo[3] = {box.m_vMin.x, box.m_vMin.y, box.m_vMin.z};
    const float hi[3] = {box.m_vMax.x, box.m_vMax.y, box.m_vMax.z};
    for (int i = 0; i < 3; ++i)
    {
        // A segment parallel to this pair of faces never crosses them, and dividing by zero must
        // be avoided. It either lies between them, faces included, or misses the box.
        if (d[i] == 0.0f)
        {
            if (o[i] < lo[i] || o[i] > hi[i])
                return false;
            continue;
        }
        // Where the line meets the two faces. With a negative direction it meets the upper face
        // first, so the two are swapped to keep a as the entry and b as the exit.
        float a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        // An empty range is a miss, while equal ends are a touch and count as a hit. From x = 0
        // with direction 5, a box from 5 to 6 gives a = 1 and b = 1.2, so the range is 1 to 1 and
        // the box is hit; with direction 3 the entry is about 1.67, past the end.
        if (t0 > t1)
            return false;
    }
    return true;
}

// Both trees behind one face for the shared searches.
struct SOctTreeKind
{
    typedef CSpaceSub_OctTree3D TTree;
    typedef CBoxObject TObject;
    typedef CSpaceSub_OctTree3D::TObjectList TList;
    static void Add(TTree& tree, TObject* p) { tree.AddObject(p); }
    static void Frustum(TTree& tree, const OrvexFrustum& f, TList& result) { tree.SearchVisibleInFrustum(f, result); }
};

// The quadtree keeps its frustum result inside itself while the octree fills a list passed in.
// Frustum hides that difference, so a shared test reads the same result list for either kind.
struct SQuadTreeKind
{
    typedef CSpaceSubdivisionTree2d TTree;
    typedef CBoxElement TObject;
    typedef CSpaceSubdivisionTree2d::TElementList TList;
    static void Add(TTree& tree, TObject* p) { tree.AddElement(p); }
    static void Frustum(TTree& tree, const OrvexFrustum& f, TList& result)
    {
        tree.SearchVisibleInFrustum(f);
        result = tree.GetVisibleElements();
    }
};

template <class TKind>
class SpaceTreeSearchTest : public ::testing::Test
{
protected:
    typedef typename TKind::TObject TObject;
    typedef typename TKind::TList TList;
    typedef std::set<const TObject*> TFound;

    // The fixture owns the objects and the tree is handed plain pointers. Each object has its own
    // allocation, so its address stays valid however the vector grows. Scan looks only at
    // m_vObjects, so an object added to the tree directly is missing from it.
    void Fill(const CScene& scene)
    {
        for (const OrvexAabb3d& box : scene.m_vBoxes)
            m_vObjects.push_back(std::make_unique<TObject>(box));
        for (auto& pObject : m_vObjects)
            TKind::Add(m_Tree, pObject.get());
    }

    // What a search found, each object once (the list must hold no duplicates).
    TFound Found(const TList& list)
    {
        TFound found;
        // The cast back to the concrete type holds because only objects of TObject are added to
        // the fixture's tree.
        for (int i = 0; i < list.GetCount(); ++i)
            found.insert(static_cast<const TObject*>(list[i]));
        EXPECT_EQ(found.size(), static_cast<size_t>(list.GetCount())) << "an object was found twice";
        return found;
    }

    // Every object whose box passes the predicate.
    template <class TPredicate>
    TFound Scan(TPredicate predicate)
    {
        // The expected answer: it reads the boxes directly and takes nothing from the tree, so a
        // fault in node boxes or storage cannot show up on both sides of a comparison.
        TFound found;
        for (auto& pObject : m_vObjects)
            if (predicate(pObject->m_Box))
                found.insert(pObject.get());
        return found;
    }

    static bool Includes(const TFound& outer, const TFound& inner)
    {
        // std::includes needs both ranges sorted the same way, which two sets of the same type
        // guarantee. Equal sets include each other, and an empty inner set is always included.
        return std::includes(outer.begin(), outer.end(), inner.begin(), inner.end());
    }

    // Four halvings of a world 200 wide make the deepest nodes 12.5 wide, less than many of the
    // random boxes, so objects often span several nodes. Members are destroyed in reverse order,
    // so the objects go before the tree that holds their pointers.
    typename TKind::TTree m_Tree{4, kWorld};
    std::vector<std::unique_ptr<TObject>> m_vObjects;
    TList m_Result{5, 1.5f};
};

typedef ::testing::Types<SOctTreeKind, SQuadTreeKind> TTreeKinds;
class CTreeKindNames
{
public:
    template <class T>
    static std::string GetName(int)
    {
        // Every kind other than the octree is named QuadTree, so a third kind in the type list
        // needs a branch of its own here.
        return std::is_same<T, SOctTreeKind>::value ? "OctTree" : "QuadTree";
    }
};
TYPED_TEST_SUITE(SpaceTreeSearchTest, TTreeKinds, CTreeKindNames);

// Box searches find exactly what a scan finds, each object once.
TYPED_TEST(SpaceTreeSearchTest, BoxSearchMatchesAScan)
{
    CScene scene(11, 600, 30.0f);
    this->Fill(scene);
    for (int iQuery = 0; iQuery < 40; ++iQuery)
    {
        const OrvexVector3f vCorner = scene.PointInWorld();
        // A query box may reach past the world, up to 160 on an axis, so queries that cover the
        // root only in part are tried too.
        const OrvexAabb3d query(vCorner, vCorner + OrvexVector3f(scene.Uniform(0, 60), scene.Uniform(0, 60), scene.Uniform(0, 60)));
        // The same list serves every query, so the comparison also fails if a search leaves
        // entries of the one before it in place.
        this->m_Tree.SearchInCollisionWithAabb(query, this->m_Result);
        EXPECT_EQ(this->Found(this->m_Result), this->Scan([&](const OrvexAabb3d& box) { return query.Overlaps(box); }))
            << "query " << iQuery;
    }
}

// Rays that start inside the world and leave it: the tree finds exactly what a scan finds.
TYPED_TEST(SpaceTreeSearchTest, LongRaySearchMatchesAScan)
{
    CScene scene(12, 600, 20.0f);
    this->Fill(scene);
    int iFoundAny = 0;
    for (int iQuery = 0; iQuery < 60; ++iQuery)
    {
        SSpaceTreeRay ray;
        ray.m_vOrigin = scene.PointInWorld();
        // The world's diagonal is about 346, so a ray 400 long that starts inside always ends
        // outside.
        ray.m_vDirection = scene.Direction() * 400.0f;
        this->m_Tree.SearchRayTraced(ray, this->m_Result);
        const auto found = this->Found(this->m_Result);
        EXPECT_EQ(found, this->Scan([&](const OrvexAabb3d& box) { return RayReaches(ray, box); })) << "query " << iQuery;
        iFoundAny += found.empty() ? 0 : 1;
    }
    // Guards against a test that passes by comparing empty sets: more than half of the 60 rays
    // must find something.
    EXPECT_GT(iFoundAny, 30);
}

// Short rays: the tree finds only what the scan finds, and at least every box the segment
// really passes through.
TYPED_TEST(SpaceTreeSearchTest, ShortRaySearchFindsEverySegmentHit)
{
    CScene scene(13, 600, 20.0f);
    this->Fill(scene);
    for (int iQuery = 0; iQuery < 60; ++iQuery)
    {
        SSpaceTreeRay ray;
        ray.m_vOrigin = scene.PointInWorld();
        ray.m_vDirection = scene.Direction() * scene.Uniform(5.0f, 60.0f);
        this->m_Tree.SearchRayTraced(ray, this->m_Result);
        const auto found = this->Found(this->m_Result);
        // The result is bounded from both sides: everything found must pass RayReaches, and
        // everything SegmentHits accepts must be found. A box that only the first test accepts may
        // be reported or left out.
        EXPECT_TRUE(this->Includes(this->Scan([&](const OrvexAabb3d& box) { return RayReaches(ray, box); }), found));
        EXPECT_TRUE(this->Includes(found, this->Scan([&](const OrvexAabb3d& box) { return SegmentHits(ray, box); })));
    }
}

// For points the frustum's plane test is exact, so the tree finds exactly what a scan finds.
TYPED_TEST(SpaceTreeSearchTest, FrustumSearchOverPointsMatchesAScan)
{
    CScene scene(14, 800, 0.0f);
    this->Fill(scene);
    for (int iQuery = 0; iQuery < 30; ++iQuery)
    {
        const OrvexFrustum frustum = ViewFrustum(scene.PointInWorld(), LookAlong(scene.Direction()), scene.Uniform(20, 120),
                                                 scene.Uniform(20, 120), scene.Uniform(30, 250));
        TypeParam::Frustum(this->m_Tree, frustum, this->m_Result);
        EXPECT_EQ(this->Found(this->m_Result), this->Scan([&](const OrvexAabb3d& box) { return frustum.IntersectsAabb(box); }))
            << "query " << iQuery;
    }
}

// A frustum made of axis-aligned planes tests boxes exactly: again the same as a scan.
TYPED_TEST(SpaceTreeSearchTest, BoxShapedFrustumMatchesAScan)
{
    CScene scene(15, 600, 25.0f);
    this->Fill(scene);
    for (int iQuery = 0; iQuery < 30; ++iQuery)
    {
        const OrvexVector3f vCorner = scene.PointInWorld();
        const OrvexFrustum frustum = BoxFrustum(
            OrvexAabb3d(vCorner, vCorner + OrvexVector3f(scene.Uniform(0, 80), scene.Uniform(0, 80), scene.Uniform(0, 80))));
        TypeParam::Frustum(this->m_Tree, frustum, this->m_Result);
        EXPECT_EQ(this->Found(this->m_Result), this->Scan([&](const OrvexAabb3d& box) { return frustum.IntersectsAabb(box); }));
    }
}

// Boxes against a view frustum: the plane test may pass a box near an edge that misses the
// volume, so the tree may leave out some of what the scan passes, but never a box whose centre
// lies inside.
TYPED_TEST(SpaceTreeSearchTest, ViewFrustumFindsEveryBoxWhoseCentreIsInside)
{
    CScene scene(16, 600, 25.0f);
    this->Fill(scene);
    for (int iQuery = 0; iQuery < 30; ++iQuery)
    {
        const OrvexFrustum frustum = ViewFrustum(scene.PointInWorld(), LookAlong(scene.Direction()), scene.Uniform(20, 120),
                                                 scene.Uniform(20, 120), scene.Uniform(30, 250));
        TypeParam::Frustum(this->m_Tree, frustum, this->m_Result);
        const auto found = this->Found(this->m_Result);
        EXPECT_TRUE(this->Includes(this->Scan([&](const OrvexAabb3d& box) { return frustum.IntersectsAabb(box); }), found));
        // A box of no size at the centre turns the plane test into an exact point test, which
        // gives the set that must be found.
        const auto centres = this->Scan([&](const OrvexAabb3d& box) {
            const OrvexVector3f c = box.GetCenter();
            return frustum.IntersectsAabb(OrvexAabb3d(c, c));
        });
        EXPECT_TRUE(this->Includes(found, centres));
    }
}

// Searches of different kinds share the objects' stamps: one kind must not hide objects from
// the next.
TYPED_TEST(SpaceTreeSearchTest, SearchesOfDifferentKindsDoNotHideObjectsFromEachOther)
{
    typename TypeParam::TObject object(Box(10, 10, 10, 12, 12, 12));
    TypeParam::Add(this->m_Tree, &object);
    const OrvexAabb3d query = Box(0, 0, 0, 20, 20, 20);
    SSpaceTreeRay ray;
    ray.m_vOrigin = OrvexVector3f(0, 11, 11);
    ray.m_vDirection = OrvexVector3f(50, 0, 0);
    // The later rounds make the box search follow a frustum search as well, and each kind follow
    // an earlier search of its own kind. A count of exactly 1 also shows that a search replaces
    // the list and does not add to it.
    for (int iRound = 0; iRound < 3; ++iRound)
    {
        this->m_Tree.SearchInCollisionWithAabb(query, this->m_Result);
        EXPECT_EQ(this->m_Result.GetCount(), 1);
        this->m_Tree.SearchRayTraced(ray, this->m_Result);
        EXPECT_EQ(this->m_Result.GetCount(), 1);
        TypeParam::Frustum(this->m_Tree, BoxFrustum(query), this->m_Result);
        EXPECT_EQ(this->m_Result.GetCount(), 1);
    }
}

TYPED_TEST(SpaceTreeSearchTest, ASearchOfAnEmptyTreeShowsOnlyTheRootAndFindsNothing)
{
    this->m_Tree.SearchInCollisionWithAabb(kWorld, this->m_Result);
    EXPECT_EQ(this->m_Result.GetCount(), 0);
    CCountingViewer<typename TypeParam::TTree::TTree> viewer;
    this->m_Tree.GetTree().ViewTree(&viewer, false);
    // The search ran before this walk, so a count of 1 shows that searching creates no child
    // nodes.
    EXPECT_EQ(viewer.m_iShown, 1);
}

TYPED_TEST(SpaceTreeSearchTest, AStraddlingObjectIsStoredInEveryNodeItTouchesAndFoundOnce)
{
    // The box crosses the centre planes x = 0 and y = 0 (and z = 0).
    typename TypeParam::TObject object(Box(-1, -1, -1, 1, 1, 1));
    TypeParam::Add(this->m_Tree, &object);
    this->m_Tree.SearchInCollisionWithAabb(kWorld, this->m_Result);
    ASSERT_EQ(this->m_Result.GetCount(), 1);

    int iStored = 0;
    auto& tree = this->m_Tree.GetTree();
    // Goes through the deepest level by index until GetNode returns null, which marks the end of
    // the level. Only created nodes are asked for their objects.
    for (int k = 0;; ++k)
    {
        auto* pNode = tree.GetNode(tree.GetDepth(), k);
        if (!pNode)
            break;
        if (pNode->IsCreated())
            iStored += pNode->m_Data.m_vObjects.GetCount();
    }
    const bool bOctTree = std::is_same<TypeParam, SOctTreeKind>::value;
    // The deepest nodes are 12.5 wide and meet at 0, so a box from -1 to 1 reaches two of them on
    // each axis the tree splits: 2 * 2 * 2 = 8 in the octree, 2 * 2 = 4 in the quadtree.
    EXPECT_EQ(iStored, bOctTree ? 8 : 4);
}
} // namespace

TEST(SpaceSubOctTree3DTest, ChildBoxesSplitAtTheCentre)
{
    CSpaceSub_OctTree3D tree(1, Box(0, 0, 0, 8, 8, 8));
    // An object as large as the root belongs in every child, so adding it makes all eight exist
    // for the checks below.
    CBoxObject everywhere(Box(0, 0, 0, 8, 8, 8));
    tree.AddObject(&everywhere);
    auto* pRoot = tree.GetTree().GetRoot();
    EXPECT_TRUE(SameBox(pRoot->m_Data.m_Box, Box(0, 0, 0, 8, 8, 8)));
    // The child index works as three bits: 1 selects the lower x half, 2 the lower y half and 4
    // the upper z half. Child 5 is 4 + 1, so it has the lower x, upper y and upper z halves: (0,
    // 4, 4) to (4, 8, 8).
    const OrvexAabb3d aExpected[8] = {Box(4, 4, 0, 8, 8, 4), Box(0, 4, 0, 4, 8, 4), Box(4, 0, 0, 8, 4, 4), Box(0, 0, 0, 4, 4, 4),
                                      Box(4, 4, 4, 8, 8, 8), Box(0, 4, 4, 4, 8, 8), Box(4, 0, 4, 8, 4, 8), Box(0, 0, 4, 4, 4, 8)};
    for (int c = 0; c < 8; ++c)
    {
        ASSERT_NE(pRoot->GetChild(c), nullptr);
        EXPECT_TRUE(SameBox(pRoot->GetChild(c)->m_Data.m_Box, aExpected[c])) << "child " << c;
        EXPECT_EQ(pRoot->GetChild(c)->m_Data.m_vObjects.GetCount(), 1);
    }
}

TEST(SpaceSubdivisionTree2dTest, ChildBoxesSplitInXAndYAndKeepTheRootHeight)
{
    CSpaceSubdivisionTree2d tree(2, Box(0, 0, -5, 8, 8, 5));
    CBoxElement everywhere(Box(0, 0, 0, 8, 8, 0));
    tree.AddElement(&everywhere);
    auto* pRoot = tree.GetTree().GetRoot();
    // The x and y bits mean the same as in the octree; z is not split, so every child keeps -5 to
    // 5.
    const OrvexAabb3d aExpected[4] = {Box(4, 4, -5, 8, 8, 5), Box(0, 4, -5, 4, 8, 5), Box(4, 0, -5, 8, 4, 5), Box(0, 0, -5, 4, 4, 5)};
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(SameBox(pRoot->GetChild(c)->m_Data.m_Box, aExpected[c])) << "child " << c;
    // Child 3 of child 3: the lowest corner again, still the full height.
    EXPECT_TRUE(SameBox(pRoot->GetChild(3)->GetChild(3)->m_Data.m_Box, Box(0, 0, -5, 2, 2, 5)));
}

TEST(SpaceSubdivisionTree2dTest, AnElementOutsideTheRootHeightIsStoredNowhere)
{
    CSpaceSubdivisionTree2d tree(2, Box(0, 0, -5, 8, 8, 5));
    CBoxElement above(Box(1, 1, 6, 2, 2, 7));
    tree.AddElement(&above);
    CVectorSimple<CSpaceSubdivisionTree2d::IElement*> result(5, 1.5f);
    // The query covers the element's own box, so an empty result means that it was never stored,
    // not that the query missed it.
    tree.SearchInCollisionWithAabb(Box(-100, -100, -100, 100, 100, 100), result);
    EXPECT_EQ(result.GetCount(), 0);
    EXPECT_FALSE(tree.GetTree().GetRoot()->HasChildren());
}

TEST(SpaceSubdivisionTree2dTest, AnElementThatOnlyTouchesANodeIsStoredThere)
{
    CSpaceSubdivisionTree2d tree(1, Box(0, 0, -5, 8, 8, 5));
    // Touches the line x = 4 from the lower side: stored in the lower-x children and the upper.
    CBoxElement touching(Box(2, 5, 0, 4, 6, 0));
    tree.AddElement(&touching);
    auto* pRoot = tree.GetTree().GetRoot();
    EXPECT_EQ(pRoot->GetChild(0)->m_Data.m_vObjects.GetCount(), 1);  // x upper, y upper
    EXPECT_EQ(pRoot->GetChild(1)->m_Data.m_vObjects.GetCount(), 1);  // x lower, y upper
    // The element's y range of 5 to 6 lies wholly above the split at 4, so the two lower children
    // exist but hold nothing.
    EXPECT_EQ(pRoot->GetChild(2)->m_Data.m_vObjects.GetCount(), 0);
    EXPECT_EQ(pRoot->GetChild(3)->m_Data.m_vObjects.GetCount(), 0);
}

TEST(SpaceSubdivisionTree2dTest, TheFrustumResultStaysUntilTheNextFrustumSearch)
{
    CSpaceSubdivisionTree2d tree(3, kWorld);
    CBoxElement a(Box(0, 0, 0, 1, 1, 1));
    CBoxElement b(Box(50, 50, 0, 51, 51, 1));
    tree.AddElement(&a);
    tree.AddElement(&b);
    tree.SearchVisibleInFrustum(BoxFrustum(Box(-5, -5, -5, 5, 5, 5)));
    ASSERT_EQ(tree.GetVisibleElements().GetCount(), 1);
    EXPECT_EQ(tree.GetVisibleElements()[0], &a);
    CVectorSimple<CSpaceSubdivisionTree2d::IElement*> result(5, 1.5f);
    // This search finds both elements but writes to the list passed in, so the stored frustum
    // result must still hold one.
    tree.SearchInCollisionWithAabb(kWorld, result);
    EXPECT_EQ(tree.GetVisibleElements().GetCount(), 1);
    // A frustum without planes rejects nothing, so both elements become visible.
    tree.SearchVisibleInFrustum(OrvexFrustum());
    EXPECT_EQ(tree.GetVisibleElements().GetCount(), 2);
}

namespace
{
struct SDrawnBox
{
    OrvexAabb3d m_Box;
    OrvexColorRGBA m_Colour;
    float m_fWidth;
};
// The drawer is a plain function pointer and cannot carry state, so RecordBox reaches the test's
// vector through this pointer. It must be set for as long as RecordBox is installed.
std::vector<SDrawnBox>* s_pDrawn = nullptr;
void RecordBox(const OrvexAabb3d& box, const OrvexColorRGBA& colour, float fWidth) { s_pDrawn->push_back({box, colour, fWidth}); }
} // namespace

TEST(SpaceSubOctTree3DTest, DebugDrawShowsEveryNodeShrunkAndTheStoredBoxes)
{
    std::vector<SDrawnBox> drawn;
    s_pDrawn = &drawn;
    const OrvexDebugBoxDrawer pPrevious = OrvexSetDebugBoxDrawer(&RecordBox);

    CSpaceSub_OctTree3D tree(1, Box(0, 0, 0, 8, 8, 8));
    CBoxObject object(Box(5, 5, 1, 6, 6, 2));  // in child 0 only
    tree.AddObject(&object);
    tree.DebugDraw();
    // The previous drawer is restored before the first ASSERT, because a failing ASSERT leaves the
    // test at once and would otherwise leave RecordBox installed with a pointer to a vector that
    // is gone.
    OrvexSetDebugBoxDrawer(pPrevious);
    s_pDrawn = nullptr;

    // The root, its eight children, and the object once in child 0.
    ASSERT_EQ(drawn.size(), 10u);
    // Each node is drawn one unit smaller on every side, so the root's 0 to 8 becomes 1 to 7 and
    // child 0's x range of 4 to 8 becomes 5 to 7. Stored objects are drawn at their true size,
    // straight after the node that holds them.
    EXPECT_TRUE(SameBox(drawn[0].m_Box, Box(1, 1, 1, 7, 7, 7)));
    EXPECT_EQ(drawn[0].m_Colour, OrvexColorRGBA(0, 0, 0, 255));
    EXPECT_EQ(drawn[0].m_fWidth, 1.0f);
    EXPECT_TRUE(SameBox(drawn[1].m_Box, Box(5, 5, 1, 7, 7, 3)));
    EXPECT_EQ(drawn[1].m_Colour, OrvexColorRGBA(0, 255, 0, 255));
    EXPECT_TRUE(SameBox(drawn[2].m_Box, object.m_Box));
    EXPECT_EQ(drawn[2].m_Colour, OrvexColorRGBA(0, 0, 255, 255));
    // Child 1 holds nothing and is drawn red, while child 0 with its object is green.
    EXPECT_EQ(drawn[3].m_Colour, OrvexColorRGBA(255, 0, 0, 255));
}

TEST(SpaceSubOctTree3DTest, ARejectedChildIndexIsReported)
{
    CReportCapture reports;
    CSpaceSub_OctTree3D tree(1, Box(0, 0, 0, 8, 8, 8));
    CBoxObject everywhere(Box(0, 0, 0, 8, 8, 8));
    tree.AddObject(&everywhere);
    auto* pChild = tree.GetTree().GetRoot()->GetChild(0);
    CSpaceSub_OctTree3D::CTreeManager manager(Box(0, 0, 0, 8, 8, 8), "CSpaceSub_OctTree3D::CTreeManager::OnNodeCreate");
    // A copy taken before the call, so the check below compares with the old value and not with
    // the node itself.
    const OrvexAabb3d before = pChild->m_Data.m_Box;
    // Valid child indices run from 0 to 7, so 8 is the first one refused. The node must keep its
    // box and the refusal must be reported.
    manager.OnNodeCreate(pChild, 1, 8);
    EXPECT_TRUE(SameBox(pChild->m_Data.m_Box, before));
    EXPECT_TRUE(reports.Contains("CSpaceSub_OctTree3D::CTreeManager::OnNodeCreate - child idx out of range"));
}

// A node that the query covers only in part: its objects are tested one by one.
TEST(SpaceSubOctTree3DTest, ObjectsOfAPartlyCoveredNodeAreTestedOnTheirOwn)
{
    CSpaceSub_OctTree3D tree(1, Box(0, 0, 0, 8, 8, 8));
    CBoxObject beyond(Box(7.6f, 7, 1, 7.9f, 7.5f, 1.5f));  // in child 0, x in [4, 8]
    CBoxObject within(Box(5, 7, 1, 6, 7.5f, 1.5f));
    tree.AddObject(&beyond);
    tree.AddObject(&within);
    CSpaceSub_OctTree3D::TObjectList result(5, 1.5f);

    OrvexFrustum frustum;
    // The plane cuts through child 0, whose x range is 4 to 8, so the node passes and only a test
    // of each object can leave out the one that starts at 7.6.
    frustum.AddPlane(1, 0, 0, -7.5f);  // x <= 7.5
    tree.SearchVisibleInFrustum(frustum, result);
    ASSERT_EQ(result.GetCount(), 1);
    EXPECT_EQ(result[0], &within);

    tree.SearchInCollisionWithAabb(Box(0, 0, 0, 7.5f, 8, 8), result);
    ASSERT_EQ(result.GetCount(), 1);
    EXPECT_EQ(result[0], &within);

    // A box that only touches the plane is not outside it.
    CBoxObject touching(Box(7.5f, 6, 1, 7.7f, 6.5f, 1.5f));
    tree.AddObject(&touching);
    tree.SearchVisibleInFrustum(frustum, result);
    ASSERT_EQ(result.GetCount(), 2);
    EXPECT_EQ(result[1], &touching);
}

// The ray query reaches as far as its direction: a box on the line beyond the end is not found.
TEST(SpaceSubOctTree3DTest, ARayReachesAsFarAsItsDirection)
{
    CSpaceSub_OctTree3D tree(2, Box(0, 0, 0, 8, 8, 8));
    CBoxObject far(Box(5, 0.5f, 0.5f, 6, 1.5f, 1.5f));
    tree.AddObject(&far);
    CSpaceSub_OctTree3D::TObjectList result(5, 1.5f);
    SSpaceTreeRay ray;
    ray.m_vOrigin = OrvexVector3f(0, 1, 1);
    // Ends at x = 3, short of the box that starts at x = 5, although the line through it would
    // hit.
    ray.m_vDirection = OrvexVector3f(3, 0, 0);
    tree.SearchRayTraced(ray, result);
    EXPECT_EQ(result.GetCount(), 0);
    ray.m_vDirection = OrvexVector3f(5, 0, 0);  // ends on the box's face
    tree.SearchRayTraced(ray, result);
    EXPECT_EQ(result.GetCount(), 1);
    // Points away from the box, which shows that nothing behind the origin is found.
    ray.m_vDirection = OrvexVector3f(-5, 0, 0);
    tree.SearchRayTraced(ray, result);
    EXPECT_EQ(result.GetCount(), 0);
}

// An object that moves inside the tree is found by its box as it is now: the searches read the
// box when they test the object, in every node that stores it.
TEST(SpaceTreeMovedObject, SearchesTestTheBoxAnObjectHasNow)
{
    // Depth 2 over [0, 8]: the deepest nodes are 2 wide; both objects stay in [0, 2].
    const OrvexAabb3d near = Box(1.5f, 1.5f, 1.5f, 1.9f, 1.9f, 1.9f);
    const OrvexAabb3d corner = Box(0.2f, 0.2f, 0.2f, 0.4f, 0.4f, 0.4f);
    const OrvexAabb3d query = Box(1.6f, 1.6f, 1.6f, 1.8f, 1.8f, 1.8f);
    const OrvexFrustum frustum = BoxFrustum(query);
    SSpaceTreeRay ray;
    ray.m_vOrigin = OrvexVector3f(-1.0f, 1.7f, 1.7f);
    ray.m_vDirection = OrvexVector3f(10.0f, 0.0f, 0.0f);

    CSpaceSub_OctTree3D tree(2, Box(0, 0, 0, 8, 8, 8));
    CBoxObject coming(corner);
    CBoxObject going(near);
    tree.AddObject(&coming);
    tree.AddObject(&going);
    // The boxes are swapped without adding the objects again. This works only because both places
    // lie in the same deepest node; an object that moved into another node would not be stored
    // there.
    coming.m_Box = near;
    going.m_Box = corner;

    struct SCase
    {
        const char* m_szQuery;
        std::function<void(CSpaceSub_OctTree3D::TObjectList&)> m_Search;
    };
    // The searches capture the tree, query, frustum and ray by reference, so the table must not
    // outlive them.
    const SCase aCases[] = {
        {"box", [&](CSpaceSub_OctTree3D::TObjectList& found) { tree.SearchInCollisionWithAabb(query, found); }},
        {"frustum", [&](CSpaceSub_OctTree3D::TObjectList& found) { tree.SearchVisibleInFrustum(frustum, found); }},
        {"ray", [&](CSpaceSub_OctTree3D::TObjectList& found) { tree.SearchRayTraced(ray, found); }},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szQuery);
        CSpaceSub_OctTree3D::TObjectList found(5, 1.5f);
        c.m_Search(found);
        // The query lies inside the near box, from 1.5 to 1.9, and misses the corner box, from 0.2
        // to 0.4. A search that used the boxes from the time of adding would find the other object
        // instead.
        EXPECT_EQ(AsSet(found), std::set<const CSpaceSub_OctTree3D::IObject*>{&coming});
    }

    // The same in the quadtree.
    CSpaceSubdivisionTree2d flat(2, Box(0, 0, 0, 8, 8, 8));
    CBoxElement comingElement(corner);
    CBoxElement goingElement(near);
    flat.AddElement(&comingElement);
    flat.AddElement(&goingElement);
    comingElement.m_Box = near;
    goingElement.m_Box = corner;
    CSpaceSubdivisionTree2d::TElementList found(5, 1.5f);
    flat.SearchInCollisionWithAabb(query, found);
    EXPECT_EQ(AsSet(found), std::set<const CSpaceSubdivisionTree2d::IElement*>{&comingElement});
    flat.SearchRayTraced(ray, found);
    EXPECT_EQ(AsSet(found), std::set<const CSpaceSubdivisionTree2d::IElement*>{&comingElement});
}

// Octree searches against a scan of every object, over the same random scene of 10,000 boxes.
// Each benchmark times both on the same queries inside one run and reports the ratio
// scan/octree (how many times faster the octree answers), so the numbers compare across
// machines; absolute times are noise. The scan is as strong as the tree's own test of a leaf:
// the boxes side by side in one node's layout, a frustum tested against four at a time, a ray
// against each box in turn, through the same tests (checked against each object's own box test).
//
// Arguments: the octree's depth; for frustums, the share of the scene's volume the frustum holds
// in thousandths (100: a tenth).
//
// scan/found-only is the bound on what any space tree can reach here: the scan against merely
// stamping and appending the objects the query finds. A frustum holding a tenth of the scene
// finds about 1,130 boxes, and a tree must also look at the boxes of every leaf the frustum's
// sides cross. Per query, depth 2 reaches 48 nodes and looks at some 6,700 stored boxes, depth 3
// reaches 205 nodes and 3,900 boxes, depth 4 970 nodes and 3,000 boxes (700 of them already
// found in a neighbouring leaf); each node reached also has its eight children tested. Against
// the four-at-a-time scan the bound is some 13 times for a tenth of the scene, and the tree at
// depth 2 about 1.3 times; for a hundredth about 3 times; rays, which a scan tests one box at a
// time, about 10 at depth 2 and 18 at depth 3. The octree must find what the scan finds, each
// once, in every round, or the benchmark fails (scan-only/query counts the boxes the scan takes
// for seen and the octree leaves out).
#include "OrvexEngine/Implementation/Objects/Collisions/FrustumConversion.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Useful/NaryTree/SpaceSub_OctTree3D.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

const int kObjectCount = 10000;
const float kWorldHalfSize = 500.0f;  // the scene fills a cube 1 km across
const float kMaxBoxSize = 20.0f;
const int kQueryCount = 64;

class CBoxObject : public CSpaceSub_OctTree3D::IObject
{
public:
    explicit CBoxObject(const OrvexAabb3d& box) : m_Box(box) {}
    const OrvexAabb3d& GetAabb() const override { return m_Box; }
    OrvexAabb3d m_Box;
};

struct SScene
{
    explicit SScene(int iDepth)
        : m_Random(2024),
          m_Tree(iDepth, OrvexAabb3d(OrvexVector3f(-kWorldHalfSize, -kWorldHalfSize, -kWorldHalfSize),
                                     OrvexVector3f(kWorldHalfSize, kWorldHalfSize, kWorldHalfSize)))
    {
        for (int i = 0; i < kObjectCount; ++i)
        {
            const OrvexVector3f vMin = Point();
            const OrvexVector3f vMax = vMin + OrvexVector3f(Uniform(1, kMaxBoxSize), Uniform(1, kMaxBoxSize), Uniform(1, kMaxBoxSize));
            m_vObjects.push_back(std::make_unique<CBoxObject>(OrvexAabb3d(vMin, vMax)));
            m_Tree.AddObject(m_vObjects.back().get());
        }
    }

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(m_Random); }
    OrvexVector3f Point() { return OrvexVector3f(Uniform(-kWorldHalfSize, kWorldHalfSize), Uniform(-kWorldHalfSize, kWorldHalfSize), Uniform(-kWorldHalfSize, kWorldHalfSize)); }
    OrvexVector3f Direction()
    {
        OrvexVector3f v;
        do
            v = OrvexVector3f(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
        while (v.LengthSquared() < 0.01f || v.LengthSquared() > 1.0f);
        return v * (1.0f / v.Length());
    }

    std::mt19937 m_Random;
    CSpaceSub_OctTree3D m_Tree;
    std::vector<std::unique_ptr<CBoxObject>> m_vObjects;
};

// What the scan walks: every object's box side by side, laid out as the tree keeps a leaf's
// (the boxes in order, and four by four corner by corner), with the objects in the same order.
struct SScanBoxes
{
    explicit SScanBoxes(const SScene& scene)
    {
        for (const auto& pObject : scene.m_vObjects)
            m_Node.Store(pObject.get());
    }

    CSpaceSub_OctTree3D::SNodeData m_Node;
};

OrvexMatrix3x3 LookAlong(const OrvexVector3f& vForward)
{
    const OrvexVector3f vUp = std::fabs(vForward.z) > 0.99f ? OrvexVector3f(1, 0, 0) : OrvexVector3f(0, 0, 1);
    OrvexVector3f vLeft = vUp.Cross(vForward);
    vLeft /= vLeft.Length();
    return OrvexMatrix3x3::FromColumns(vForward, vLeft, vForward.Cross(vLeft));
}

// A view frustum of 60 by 45 degrees from a corner region of the scene towards its centre,
// its far distance chosen so that it holds the given share of the scene's volume.
OrvexFrustum ViewOfTheScene(SScene& scene, float fShare)
{
    const float fFovX = 60.0f, fFovY = 45.0f;
    const float fWorldVolume = std::pow(2.0f * kWorldHalfSize, 3.0f);
    const float fTan = std::tan(fFovX * 0.5f * 3.14159265f / 180.0f) * std::tan(fFovY * 0.5f * 3.14159265f / 180.0f);
    // Volume of the pyramid: 4/3 tan(x/2) tan(y/2) far^3.
    const float fFar = std::cbrt(fShare * fWorldVolume * 3.0f / (4.0f * fTan));
    const OrvexVector3f vPosition = scene.Point() * 0.2f + OrvexVector3f(-0.7f, -0.7f, -0.7f) * kWorldHalfSize;
    OrvexVector3f vForward = OrvexVector3f(0, 0, 0) - vPosition + scene.Point() * 0.3f;
    vForward /= vForward.Length();
    const OrvexMatrix3x3 m = LookAlong(vForward);
    VisFrustum_cl engineFrustum;
    engineFrustum.Set(VisVector_cl(vPosition.x, vPosition.y, vPosition.z),
                      VisMatrix3x3_cl(m.m_f[0], m.m_f[1], m.m_f[2], m.m_f[3], m.m_f[4], m.m_f[5], m.m_f[6], m.m_f[7], m.m_f[8]), fFovX,
                      fFovY, fFar);
    return OrvexFrustumFromEngine(engineFrustum);
}

// The scan: every object whose box the frustum's test, or the ray's, takes for reached, through
// the test the tree makes of each object in a leaf it reaches.
template <class TQuery>
void ScanWith(const SScanBoxes& boxes, const TQuery& query, std::vector<CBoxObject*>& vFound)
{
    vFound.clear();
    for (CSpaceSub_OctTree3D::IObject* pObject : boxes.m_Node.m_vObjects)
        if (query.Reaches(pObject->GetAabb()))
            vFound.push_back(static_cast<CBoxObject*>(pObject));
}
void ScanFrustum(SScanBoxes& boxes, const OrvexFrustum& frustum, std::vector<CBoxObject*>& vFound)
{
    SSpaceTreeFrustumQuery query;
    query.m_pFrustum = &frustum;
    ScanWith(boxes, query, vFound);
}
void ScanRay(SScanBoxes& boxes, const SSpaceTreeRay& ray, std::vector<CBoxObject*>& vFound)
{
    SSpaceTreeRayQuery query;
    query.Set(ray);
    ScanWith(boxes, query, vFound);
}

// The plain tests of each object's own box, for checking the scan above: false when it found
// anything else.
bool ScanMatchesPlainTests(const SScene& scene, const std::vector<CBoxObject*>& vScan, bool (*pReaches)(const OrvexAabb3d&, const void*),
                           const void* pQuery)
{
    size_t uNext = 0;
    for (const auto& pObject : scene.m_vObjects)
        if (pReaches(pObject->m_Box, pQuery) && (uNext >= vScan.size() || vScan[uNext++] != pObject.get()))
            return false;
    return uNext == vScan.size();
}
bool FrustumReaches(const OrvexAabb3d& box, const void* pFrustum) { return static_cast<const OrvexFrustum*>(pFrustum)->IntersectsAabb(box); }
bool RayReaches(const OrvexAabb3d& box, const void* pQuery) { return static_cast<const SSpaceTreeRayQuery*>(pQuery)->Reaches(box); }

// How many objects the scan found and the octree did not, or -1 when the octree found one the
// scan did not or found one twice.
int ScanOnlyObjects(const CSpaceSub_OctTree3D::TObjectList& tree, std::vector<CBoxObject*> vScan)
{
    std::vector<const CSpaceSub_OctTree3D::IObject*> vTree(tree.begin(), tree.end());
    std::sort(vTree.begin(), vTree.end());
    std::sort(vScan.begin(), vScan.end());
    if (std::adjacent_find(vTree.begin(), vTree.end()) != vTree.end() ||
        !std::includes(vScan.begin(), vScan.end(), vTree.begin(), vTree.end()))
        return -1;
    return static_cast<int>(vScan.size() - vTree.size());
}

void ReportRatio(benchmark::State& state, double fScanSeconds, double fTreeSeconds, double fFound)
{
    state.counters["scan/octree"] = fTreeSeconds > 0.0 ? fScanSeconds / fTreeSeconds : 0.0;
    state.counters["found/query"] = fFound;
}

void FrustumSearch(benchmark::State& state)
{
    SScene scene(static_cast<int>(state.range(0)));
    SScanBoxes boxes(scene);
    std::vector<OrvexFrustum> vQueries;
    for (int i = 0; i < kQueryCount; ++i)
        vQueries.push_back(ViewOfTheScene(scene, static_cast<float>(state.range(1)) / 1000.0f));
    CSpaceSub_OctTree3D::TObjectList result(16, 1.5f);
    std::vector<CBoxObject*> vScanResult;
    vScanResult.reserve(kObjectCount);
    // What each query finds, in the order the octree reaches it, for the bound below.
    std::vector<std::vector<CSpaceSub_OctTree3D::IObject*>> vFound;
    int iFoundFirst = 0;
    for (const OrvexFrustum& frustum : vQueries)
    {
        scene.m_Tree.SearchVisibleInFrustum(frustum, result);
        vFound.emplace_back(result.begin(), result.end());
        iFoundFirst += result.GetCount();
    }
    double fScan = 0.0, fTree = 0.0, fFound = 0.0, fFoundOnly = 0.0;
    int32_t iFoundOnlyStamp = 0;
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        int iFound = 0;
        for (const OrvexFrustum& frustum : vQueries)
        {
            scene.m_Tree.SearchVisibleInFrustum(frustum, result);
            benchmark::DoNotOptimize(result.GetCount());
            iFound += result.GetCount();
        }
        fTree += Seconds(Clock::now() - start);
        fFound += iFound;
        // Every round finds what the first searches found.
        if (iFound != iFoundFirst)
        {
            state.SkipWithError("the octree found another number of objects than at first");
            return;
        }

        start = Clock::now();
        for (const OrvexFrustum& frustum : vQueries)
        {
            ScanFrustum(boxes, frustum, vScanResult);
            benchmark::DoNotOptimize(vScanResult.size());
        }
        fScan += Seconds(Clock::now() - start);

        // The found objects alone, in the order the octree reaches them (place by place), each
        // read once through its search stamp and appended: what a space tree that marks the
        // objects it finds spends at least, however it walks.
        // Its stamps count down from -1, where the tree's searches, counting up from a value of
        // 0 to 32767, never come: they would take an object stamped here for found already.
        start = Clock::now();
        for (const std::vector<CSpaceSub_OctTree3D::IObject*>& vObjects : vFound)
        {
            result.Clear();
            --iFoundOnlyStamp;
            for (CSpaceSub_OctTree3D::IObject* pObject : vObjects)
            {
                if (pObject->m_iSearchStamp == iFoundOnlyStamp)
                    continue;
                pObject->m_iSearchStamp = iFoundOnlyStamp;
                result.PushBack(pObject);
            }
            benchmark::DoNotOptimize(result.GetCount());
        }
        fFoundOnly += Seconds(Clock::now() - start);
        if (result.GetCount() != static_cast<int>(vFound.back().size()))
        {
            state.SkipWithError("the found objects alone were not each appended once");
            return;
        }
    }
    ReportRatio(state, fScan, fTree, fFound / (static_cast<double>(state.iterations()) * kQueryCount));
    state.counters["scan/found-only"] = fFoundOnly > 0.0 ? fScan / fFoundOnly : 0.0;
    // Both answer every query alike, but for what the frustum's box test lets through near the
    // frustum's edges: the test takes a box for seen unless one plane has all of it outside, so a
    // box just beyond an edge or a corner passes it; the octree also leaves such a box out when
    // each node holding it lies wholly outside one plane. Those are counted (scan-only/query).
    int iScanOnly = 0;
    for (const OrvexFrustum& frustum : vQueries)
    {
        scene.m_Tree.SearchVisibleInFrustum(frustum, result);
        ScanFrustum(boxes, frustum, vScanResult);
        if (!ScanMatchesPlainTests(scene, vScanResult, FrustumReaches, &frustum))
        {
            state.SkipWithError("the scan and the frustum's own box test found different objects");
            return;
        }
        const int iMissed = ScanOnlyObjects(result, vScanResult);
        if (iMissed < 0)
        {
            state.SkipWithError("the octree found an object the scan did not, or one twice");
            return;
        }
        iScanOnly += iMissed;
    }
    state.counters["scan-only/query"] = static_cast<double>(iScanOnly) / kQueryCount;
}

void RaySearch(benchmark::State& state)
{
    SScene scene(static_cast<int>(state.range(0)));
    SScanBoxes boxes(scene);
    std::vector<SSpaceTreeRay> vQueries;
    for (int i = 0; i < kQueryCount; ++i)
    {
        SSpaceTreeRay ray;
        ray.m_vOrigin = scene.Point();
        ray.m_vDirection = scene.Direction() * (4.0f * kWorldHalfSize);  // crosses the whole scene
        vQueries.push_back(ray);
    }
    CSpaceSub_OctTree3D::TObjectList result(16, 1.5f);
    std::vector<CBoxObject*> vScanResult;
    vScanResult.reserve(kObjectCount);
    int iFoundFirst = 0;
    for (const SSpaceTreeRay& ray : vQueries)
    {
        scene.m_Tree.SearchRayTraced(ray, result);
        iFoundFirst += result.GetCount();
    }
    double fScan = 0.0, fTree = 0.0, fFound = 0.0;
    for (auto _ : state)
    {
        Clock::time_point start = Clock::now();
        int iFound = 0;
        for (const SSpaceTreeRay& ray : vQueries)
        {
            scene.m_Tree.SearchRayTraced(ray, result);
            benchmark::DoNotOptimize(result.GetCount());
            iFound += result.GetCount();
        }
        fTree += Seconds(Clock::now() - start);
        fFound += iFound;
        if (iFound != iFoundFirst)
        {
            state.SkipWithError("the octree found another number of objects than at first");
            return;
        }

        start = Clock::now();
        for (const SSpaceTreeRay& ray : vQueries)
        {
            ScanRay(boxes, ray, vScanResult);
            benchmark::DoNotOptimize(vScanResult.size());
        }
        fScan += Seconds(Clock::now() - start);
    }
    ReportRatio(state, fScan, fTree, fFound / (static_cast<double>(state.iterations()) * kQueryCount));
    // Both answer every query alike.
    for (const SSpaceTreeRay& ray : vQueries)
    {
        scene.m_Tree.SearchRayTraced(ray, result);
        ScanRay(boxes, ray, vScanResult);
        SSpaceTreeRayQuery query;
        query.Set(ray);
        if (!ScanMatchesPlainTests(scene, vScanResult, RayReaches, &query))
        {
            state.SkipWithError("the scan and the ray's own box test found different objects");
            return;
        }
        if (ScanOnlyObjects(result, vScanResult) != 0)
        {
            state.SkipWithError("the octree and the scan found different objects");
            return;
        }
    }
}
} // namespace

BENCHMARK(FrustumSearch)->ArgsProduct({{2, 3, 4, 5}, {100, 10}})->Unit(benchmark::kMillisecond);
BENCHMARK(RaySearch)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

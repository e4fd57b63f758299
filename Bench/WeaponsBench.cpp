// The hit tests of machine-gun bursts, in one run: 32 planes each fire one four-barrel burst
// into a scene of 32 planes and 200 (or 2,000) ground objects, through the bullet factory and
// the hit-test manager, against a brute-force test of the same rays through every part box of
// every listed object. The brute force's time divided by the hit tests' gives the speed-up
// (goal: at least 5); the per-object cost with 2,000 ground objects divided by that with 200
// gives the flatness (goal: at most 1.5). The "allocations" counter counts the heap
// allocations of Fire and Update once the pools are warm (goal: 0).
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Weapons/BulletFabric.h"
#include "Game/Objects/Weapons/HitTestManager.h"
#include "Game/Objects/Weapons/MachinegunWeapon.h"
#include "Game/Objects/Weapons/WeaponOwner.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "OrvexEngine/Interface/Math/Aabb3d.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cfloat>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

namespace
{
std::atomic<long long> g_llWeaponsBenchAllocations{0};
}

// Not inlined, so that the compiler pairs the program's news and deletes with these two and
// not with malloc and free.
__attribute__((noinline)) void* operator new(std::size_t uSize)
{
    g_llWeaponsBenchAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(uSize ? uSize : 1))
        return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace
{
constexpr int WEAPONS_BENCH_PLANES = 32;
constexpr int WEAPONS_BENCH_BARRELS = 4;
constexpr int WEAPONS_BENCH_PARTS = 8;

class CWeaponsBenchObject : public CInteractiveObject, public IHitTestShape, public IMachinegunOwner
{
public:
    CWeaponsBenchObject(int32_t eType, const OrvexVector3f& vPosition, float fHalf)
    {
        m_Desc.m_eObjectType = eType;
        SetGlobalPosition(vPosition);
        m_vHalf = OrvexVector3f(fHalf, fHalf, fHalf * 0.3f);
        for (int i = 0; i < WEAPONS_BENCH_PARTS; ++i)
        {
            CPhysicalPartInfo part;
            part.m_pOwner = this;
            part.m_fHealth = part.m_fMaxHealth = 1000.0f;
            const float x = (static_cast<float>(i) - 3.5f) * fHalf * 0.25f;
            part.m_vBoxMin = OrvexVector3f(x - fHalf * 0.12f, -fHalf * 0.2f, -fHalf * 0.1f);
            part.m_vBoxMax = OrvexVector3f(x + fHalf * 0.12f, fHalf * 0.2f, fHalf * 0.1f);
            m_State.PushBack(part);
        }
    }
    SPhysicalState& GetPhysicalState() override { return m_State; }
    const SPhysicalState& GetConstPhysicalState() const override { return m_State; }
    bool GetShapeBounds(OrvexVector3f& vMin, OrvexVector3f& vMax) const override
    {
        vMin = -m_vHalf;
        vMax = m_vHalf;
        return true;
    }
    float GetHitTestSpeed() const override { return 120.0f; }
    int GetControlOwnerKind() const override { return ECOK_AI; }

private:
    SPhysicalState m_State;
    OrvexVector3f m_vHalf;
};

class CWeaponsBenchAccess : public IObjectAccess
{
public:
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    CInteractiveObject* GetFirstObject(int32_t iKind) override
    {
        return iKind >= 0 && iKind < 12 && !m_aLists[iKind].empty() ? m_aLists[iKind][0] : nullptr;
    }
    // Each object keeps its place in its list in its scene value.
    CInteractiveObject* GetNextObject(const CInteractiveObject* pObject) const override
    {
        const std::vector<CInteractiveObject*>& list = m_aLists[pObject->GetDesc().m_eObjectType];
        const size_t uNext = static_cast<size_t>(pObject->GetDesc().m_iSceneValue) + 1;
        return uNext < list.size() ? list[uNext] : nullptr;
    }
    void Add(CInteractiveObject* pObject)
    {
        std::vector<CInteractiveObject*>& list = m_aLists[pObject->GetDesc().m_eObjectType];
        pObject->GetDesc().m_iSceneValue = static_cast<int32_t>(list.size());
        list.push_back(pObject);
    }
    std::vector<CInteractiveObject*> m_aLists[12];
};

// Nothing in the world to trace; no first player's view.
class CWeaponsBenchWorld : public IHitTestWorld
{
public:
    bool TraceRay(const OrvexVector3f&, const OrvexVector3f&, float, bool, bool, bool, SHitTestWorldHit&) override
    {
        return false;
    }
    bool TraceObjects(const OrvexVector3f&, const OrvexVector3f&, float, uint32_t, float&) override { return false; }
    bool GetFirstPlayerView(OrvexVector3f&, OrvexMatrix3x3&, float&, float&) override { return false; }
};

// The scene: planes in a ring at 800, all facing its middle; ground objects on a grid below.
struct SWeaponsBenchScene
{
    explicit SWeaponsBenchScene(int iGround) : m_HitTests(&m_Access)
    {
        // The machine gun's tuning: 900 units/s for 1.5 s, focused at 400.
        CPhysicsData& physics = CGlobalData::GetInstance()->m_physicsData;
        for (int d = 0; d < DIFFICULTIES_COUNT; ++d)
        {
            physics.m_afWeapons[0][d][CPhysicsData::WV_BULLET_SPEED] = 900.0f;
            physics.m_afWeapons[0][d][CPhysicsData::WV_BULLET_TTL] = 1.5f;
            physics.m_afWeapons[0][d][CPhysicsData::WV_FOCUS_DISTANCE] = 400.0f;
        }
        m_HitTests.SetWorld(&m_World);
        m_HitTests.SetSphereMultipliers(1.0f, 1.0f, 1.0f);
        for (int i = 0; i < WEAPONS_BENCH_PLANES; ++i)
        {
            const float a = static_cast<float>(i) * 6.2831853f / WEAPONS_BENCH_PLANES;
            const OrvexVector3f vPosition(400.0f * std::cos(a), 400.0f * std::sin(a), 800.0f + static_cast<float>(i % 4) * 5.0f);
            m_Objects.emplace_back(new CWeaponsBenchObject(EOT_PLANE, vPosition, 8.0f));
            const OrvexVector3f vForward = OrvexVector3f(-std::cos(a), -std::sin(a), 0.0f);
            m_Objects.back()->SetGlobalOrientation(
                OrvexMatrix3x3::FromColumns(vForward, OrvexVector3f(0.0f, 0.0f, 1.0f).Cross(vForward), OrvexVector3f(0.0f, 0.0f, 1.0f)));
            m_Access.Add(m_Objects.back().get());
            m_apPlanes.push_back(m_Objects.back().get());
        }
        const int32_t aeKinds[] = {EOT_VEHICLE, EOT_BUILDING, EOT_TRAIN, EOT_AIRVEHICLE};
        for (int i = 0; i < iGround; ++i)
        {
            const OrvexVector3f vPosition(static_cast<float>(i % 50) * 80.0f - 2000.0f, static_cast<float>(i / 50) * 80.0f - 2000.0f, 0.0f);
            m_Objects.emplace_back(new CWeaponsBenchObject(aeKinds[i % 4], vPosition, 10.0f));
            m_Access.Add(m_Objects.back().get());
        }
        for (CWeaponsBenchObject* pPlane : m_apPlanes)
        {
            m_Guns.emplace_back(new CMachinegunWeapon(pPlane, 5, 0.1f, 10.0f));
            for (int b = 0; b < WEAPONS_BENCH_BARRELS; ++b)
                m_Guns.back()->AddMountPoint(OrvexVector3f(0.0f, static_cast<float>(b) - 1.5f, 0.0f), b);
            m_Guns.back()->GetFiredEvent().Bind(&m_Fabric, &CBulletFabric::Fire);
        }
    }

    // One burst from every plane; the factory's bullets live out their lives.
    void FireAll()
    {
        for (auto& pGun : m_Guns)
        {
            pGun->Update(0.2f);
            pGun->Fire();
        }
    }

    CWeaponsBenchAccess m_Access;
    CWeaponsBenchWorld m_World;
    CHitTestManager m_HitTests;
    CBulletFabric m_Fabric;
    std::vector<std::unique_ptr<CWeaponsBenchObject>> m_Objects;
    std::vector<CWeaponsBenchObject*> m_apPlanes;
    std::vector<std::unique_ptr<CMachinegunWeapon>> m_Guns;
};

// The rays of every burst (every barrel), as the bullets carried them.
std::vector<SHitTestRay> WeaponsBenchRays(SWeaponsBenchScene& scene)
{
    std::vector<SHitTestRay> rays;
    for (auto& pGun : scene.m_Guns)
    {
        pGun->Update(0.2f);
        pGun->Fire();
        for (int b = 0; b < WEAPONS_BENCH_BARRELS; ++b)
        {
            SHitTestRay ray;
            ray.m_vOrigin = pGun->GetBarrelParams(b).m_vStartPosition;
            ray.m_vDirection = pGun->GetBarrelParams(b).m_vDirection;
            rays.push_back(ray);
        }
    }
    scene.m_Fabric.ReleaseAll();
    return rays;
}

void WeaponsBenchHitTests(benchmark::State& state)
{
    const int iGround = static_cast<int>(state.range(0));
    SWeaponsBenchScene scene(iGround);
    // Warm-up: the pools reach their working size.
    for (int i = 0; i < 4; ++i)
    {
        scene.FireAll();
        for (int f = 0; f < 40; ++f)
            scene.m_Fabric.Update(0.05f);
    }
    const long long llBefore = g_llWeaponsBenchAllocations.load();
    for (auto _ : state)
    {
        scene.FireAll();
        state.PauseTiming();
        for (int f = 0; f < 40; ++f)
            scene.m_Fabric.Update(0.05f);
        state.ResumeTiming();
    }
    const double dObjects = static_cast<double>(WEAPONS_BENCH_PLANES + iGround);
    state.counters["allocations"] = static_cast<double>(g_llWeaponsBenchAllocations.load() - llBefore);
    state.counters["per_object"] = benchmark::Counter(dObjects, benchmark::Counter::kIsIterationInvariantRate |
                                                                     benchmark::Counter::kInvert);
    state.counters["hits"] = scene.m_Fabric.GetHitCount();
}

// Every ray against every part box of every listed object; the nearest box hit wins.
void WeaponsBenchBruteForce(benchmark::State& state)
{
    const int iGround = static_cast<int>(state.range(0));
    SWeaponsBenchScene scene(iGround);
    const std::vector<SHitTestRay> rays = WeaponsBenchRays(scene);
    int64_t iHits = 0;
    for (auto _ : state)
    {
        for (const SHitTestRay& ray : rays)
        {
            float fBest = FLT_MAX;
            const CInteractiveObject* pBest = nullptr;
            for (const auto& pObject : scene.m_Objects)
            {
                const OrvexMatrix3x3& m = pObject->GetGlobalOrientationMatrix();
                const OrvexMatrix3x3 mInverse = m.GetTransposed();
                const OrvexVector3f vPosition = pObject->GetGlobalPosition();
                for (const CPhysicalPartInfo& part : pObject->GetConstPhysicalState())
                {
                    const OrvexVector3f vExtent = part.m_vBoxMax - part.m_vBoxMin;
                    const OrvexVector3f vCentre = m * (part.m_vBoxMin + vExtent * 0.5f) + vPosition;
                    const OrvexAabb3d box(vExtent * -0.5f, vExtent * 0.5f);
                    if (!box.IntersectsRay(mInverse * (ray.m_vOrigin - vCentre), mInverse * ray.m_vDirection))
                        continue;
                    const float fDistance = (vCentre - ray.m_vOrigin).LengthSquared();
                    if (fDistance < fBest)
                    {
                        fBest = fDistance;
                        pBest = pObject.get();
                    }
                }
            }
            iHits += pBest ? 1 : 0;
            benchmark::DoNotOptimize(pBest);
        }
    }
    state.counters["hits"] = static_cast<double>(iHits);
}
} // namespace

BENCHMARK(WeaponsBenchHitTests)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(WeaponsBenchBruteForce)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

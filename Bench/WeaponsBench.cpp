// The hit tests of machine-gun bursts, in one run: 32 player planes each fire one four-barrel
// burst in a dive at the ground objects below them, through the bullet factory and the hit-test
// manager, in a scene of the 32 planes and 200, 2,000 or 20,000 ground objects. A player's shots
// are tested against every list (planes, air vehicles, ships, trains, ground vehicles and
// buildings), so every ground object is visited for each ray tested. Each iteration times the
// factory's bursts, then a brute-force test of the same rays the manager tested (the first and
// the last of each burst: the ones between take a copy) through every part box of every listed
// object, the nearest exact hit winning. The two answers are compared ray by ray (the manager's
// exact hits against the brute force's; the scene keeps every ray away from objects it only
// grazes), and a difference fails the benchmark.
//
// Counters: brute/manager, the brute force's time over the manager's (goal: at least 5);
// per_object, the manager's time per object per iteration, whose value with 20,000 ground
// objects over that with 200 is the flatness (goal: at most 1.5); hits, exact hits per
// iteration (both sides alike); allocations, the heap allocations of firing once the pools are
// warm (goal: 0).
#include "Bench/CountedAllocations.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/Weapons/BulletFabric.h"
#include "Game/Objects/Weapons/HitTestManager.h"
#include "Game/Objects/Weapons/MachinegunWeapon.h"
#include "Game/Objects/Weapons/RayBullets.h"
#include "Game/Objects/Weapons/WeaponOwner.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "OrvexEngine/Interface/Math/Aabb3d.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>


namespace
{
using Clock = std::chrono::steady_clock;

constexpr int WEAPONS_BENCH_PLANES = 32;
constexpr int WEAPONS_BENCH_BARRELS = 4;
constexpr int WEAPONS_BENCH_PARTS = 8;
constexpr int WEAPONS_BENCH_COLUMNS = 50;      // ground objects per row
constexpr float WEAPONS_BENCH_SPACING = 80.0f; // m between neighbouring ground objects
constexpr float WEAPONS_BENCH_AIM = 400.0f;    // m from a plane to the ground object it aims at

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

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
    // Steered by no one at the controls: the guns neither heat up nor lock.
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
        ++m_uChanges;
    }
    // The lists change only through Add.
    uint64_t GetListChanges() const override { return m_uChanges; }
    uint64_t m_uChanges = 1;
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

OrvexVector3f WeaponsBenchGroundPlace(int i)
{
    return OrvexVector3f(static_cast<float>(i % WEAPONS_BENCH_COLUMNS) * WEAPONS_BENCH_SPACING - 2000.0f,
                         static_cast<float>(i / WEAPONS_BENCH_COLUMNS) * WEAPONS_BENCH_SPACING - 2000.0f, 0.0f);
}

// The scene: ground objects on a grid; each plane 400 m from one of the first 192 of them (so
// every scene holds the targets), diving at it at 60 degrees from the side, its aim a few metres
// off the object's middle so that some rays hit it and some pass beside it. The planes are
// hundreds of metres apart and no ray comes near a second object.
struct SWeaponsBenchScene
{
    explicit SWeaponsBenchScene(int iGround) : m_HitTests(&m_Access)
    {
        // The machine gun's tuning: 900 units/s for 1.5 s, focused at the target.
        CPhysicsData& physics = CGlobalData::GetInstance()->m_physicsData;
        for (int d = 0; d < DIFFICULTIES_COUNT; ++d)
        {
            physics.m_afWeapons[0][d][CPhysicsData::WV_BULLET_SPEED] = 900.0f;
            physics.m_afWeapons[0][d][CPhysicsData::WV_BULLET_TTL] = 1.5f;
            physics.m_afWeapons[0][d][CPhysicsData::WV_FOCUS_DISTANCE] = WEAPONS_BENCH_AIM;
        }
        m_HitTests.SetWorld(&m_World);
        m_HitTests.SetSphereMultipliers(1.0f, 1.0f, 1.0f);
        const float fDive = 60.0f * 3.14159265f / 180.0f;
        for (int i = 0; i < WEAPONS_BENCH_PLANES; ++i)
        {
            const OrvexVector3f vAim =
                WeaponsBenchGroundPlace(i * 6 + 3) + OrvexVector3f(0.0f, static_cast<float>(i % 3 - 1) * 3.0f, 0.0f);
            const OrvexVector3f vForward(std::cos(fDive), 0.0f, -std::sin(fDive));
            m_Objects.emplace_back(new CWeaponsBenchObject(EOT_PLANE, vAim - vForward * WEAPONS_BENCH_AIM, 8.0f));
            const OrvexVector3f vSide(0.0f, 1.0f, 0.0f); // up (z) x forward, of unit length here
            m_Objects.back()->SetGlobalOrientation(OrvexMatrix3x3::FromColumns(vForward, vSide, vForward.Cross(vSide)));
            m_Objects.back()->GetDesc().m_iPlayer = 1; // a player's shots test every list
            m_Access.Add(m_Objects.back().get());
            m_apPlanes.push_back(m_Objects.back().get());
        }
        const int32_t aeKinds[] = {EOT_VEHICLE, EOT_BUILDING, EOT_TRAIN, EOT_AIRVEHICLE};
        for (int i = 0; i < iGround; ++i)
        {
            m_Objects.emplace_back(new CWeaponsBenchObject(aeKinds[i % 4], WeaponsBenchGroundPlace(i), 10.0f));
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

    // One burst from every plane.
    void FireAll()
    {
        for (auto& pGun : m_Guns)
        {
            pGun->Update(0.2f);
            pGun->Fire();
        }
    }
    // The factory's bullets live out their lives.
    void RetireAll()
    {
        for (int f = 0; f < 40; ++f)
            m_Fabric.Update(0.05f);
    }

    CWeaponsBenchAccess m_Access;
    CWeaponsBenchWorld m_World;
    CHitTestManager m_HitTests;
    CBulletFabric m_Fabric;
    std::vector<std::unique_ptr<CWeaponsBenchObject>> m_Objects;
    std::vector<CWeaponsBenchObject*> m_apPlanes;
    std::vector<std::unique_ptr<CMachinegunWeapon>> m_Guns;
};

// A ray the manager tested, with the object it found hit exactly (null for none).
struct SWeaponsBenchTested
{
    SHitTestRay m_Ray;
    const CInteractiveObject* m_pExact = nullptr;
};

// The rays the manager tested in the last bursts (the first and the last barrel of each) with
// its answers, from the factory's live bullets (each burst's four in barrel order).
void WeaponsBenchTestedRays(SWeaponsBenchScene& scene, std::vector<SWeaponsBenchTested>& vTested)
{
    vTested.clear();
    const int iLive = scene.m_Fabric.GetLiveCount();
    for (int i = 0; i + WEAPONS_BENCH_BARRELS <= iLive; i += WEAPONS_BENCH_BARRELS)
        for (int b : {0, WEAPONS_BENCH_BARRELS - 1})
        {
            CRayMachineGunBullet* pBullet = dynamic_cast<CRayMachineGunBullet*>(scene.m_Fabric.GetLive(i + b));
            if (!pBullet)
                continue;
            SWeaponsBenchTested tested;
            tested.m_Ray.m_vOrigin = pBullet->GetParams().m_vStartPosition;
            tested.m_Ray.m_vDirection = pBullet->GetParams().m_vDirection;
            const SHitTestResult& result = pBullet->GetHitTestResult();
            tested.m_pExact = result.m_bPartHitExactly ? result.m_pTarget : nullptr;
            vTested.push_back(tested);
        }
}

// Every ray against every part box of every listed object but the shooter's own plane; the
// nearest object (by its place, as the manager keys its choice) with a part box hit wins.
const CInteractiveObject* WeaponsBenchBruteForce(const SWeaponsBenchScene& scene, const SHitTestRay& ray, float fLength)
{
    float fBest = FLT_MAX;
    const CInteractiveObject* pBest = nullptr;
    for (const auto& pObject : scene.m_Objects)
    {
        const OrvexVector3f vPosition = pObject->GetGlobalPosition();
        const float fDistance = (vPosition - ray.m_vOrigin).LengthSquared();
        if (fDistance < 1.0f || fDistance >= fBest)
            continue; // the shooter's own plane, or no nearer than the best
        const OrvexMatrix3x3& m = pObject->GetGlobalOrientationMatrix();
        const OrvexMatrix3x3 mInverse = m.GetTransposed();
        for (const CPhysicalPartInfo& part : pObject->GetConstPhysicalState())
        {
            const OrvexVector3f vExtent = part.m_vBoxMax - part.m_vBoxMin;
            const OrvexVector3f vCentre = m * (part.m_vBoxMin + vExtent * 0.5f) + vPosition;
            const OrvexAabb3d box(vExtent * -0.5f, vExtent * 0.5f);
            const OrvexVector3f vLocalOrigin = mInverse * (ray.m_vOrigin - vCentre);
            if (!box.IntersectsRay(vLocalOrigin, mInverse * ray.m_vDirection) ||
                (vCentre - ray.m_vOrigin).Dot(ray.m_vDirection) - vExtent.Length() > fLength)
                continue;
            fBest = fDistance;
            pBest = pObject.get();
            break;
        }
    }
    return pBest;
}

void WeaponsBenchHitTests(benchmark::State& state)
{
    const int iGround = static_cast<int>(state.range(0));
    SWeaponsBenchScene scene(iGround);
    // Warm-up: the pools reach their working size.
    for (int i = 0; i < 4; ++i)
    {
        scene.FireAll();
        scene.RetireAll();
    }
    const float fLength = 900.0f * 1.5f;
    std::vector<SWeaponsBenchTested> vTested;
    vTested.reserve(2 * WEAPONS_BENCH_PLANES);
    long long llAllocations = 0;
    double fManager = 0.0, fBrute = 0.0;
    int64_t iHits = 0, iBruteHits = 0;
    for (auto _ : state)
    {
        const long long llBefore = BenchAllocations().load();
        Clock::time_point start = Clock::now();
        scene.FireAll();
        fManager += Seconds(Clock::now() - start);
        llAllocations += BenchAllocations().load() - llBefore;

        WeaponsBenchTestedRays(scene, vTested);
        bool bSame = vTested.size() == 2 * WEAPONS_BENCH_PLANES;
        start = Clock::now();
        for (SWeaponsBenchTested& tested : vTested)
        {
            const CInteractiveObject* pBrute = WeaponsBenchBruteForce(scene, tested.m_Ray, fLength);
            benchmark::DoNotOptimize(pBrute);
            bSame = bSame && pBrute == tested.m_pExact;
            iBruteHits += pBrute ? 1 : 0;
        }
        fBrute += Seconds(Clock::now() - start);
        for (const SWeaponsBenchTested& tested : vTested)
            iHits += tested.m_pExact ? 1 : 0;
        scene.RetireAll();
        if (!bSame)
        {
            state.SkipWithError("the manager and the brute force found different hits");
            return;
        }
    }
    const double fIterations = static_cast<double>(state.iterations());
    state.counters["brute/manager"] = fManager > 0.0 ? fBrute / fManager : 0.0;
    state.counters["per_object"] = fIterations > 0.0 ? fManager / fIterations / (WEAPONS_BENCH_PLANES + iGround) : 0.0;
    state.counters["hits"] = fIterations > 0.0 ? static_cast<double>(iHits) / fIterations : 0.0;
    state.counters["brute_hits"] = fIterations > 0.0 ? static_cast<double>(iBruteHits) / fIterations : 0.0;
    state.counters["allocations"] = static_cast<double>(llAllocations);
}
} // namespace

BENCHMARK(WeaponsBenchHitTests)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

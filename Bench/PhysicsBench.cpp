// The physics scene over Bullet against Bullet itself, in one run: 64 and 512 debris boxes
// falling on a terrain height field with the touching pairs gathered as contact reports each
// step, and masked closest-shape ray casts against Bullet's rayTest over the same boxes. The
// stand-in's figures divided by Bullet's give its overhead (goals: steps at most 1.3 times,
// ray casts at most 1.5 times).
#include "Platform/PhysX/NxScene.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <memory>
#include <vector>

namespace
{
// Four benchmarks form two pairs, and each pair runs one workload through NxScene and through
// Bullet directly. Both halves of a pair take their positions from the same helper functions, so a
// change to a layout reaches both. Scene building stays outside the timed loops, while the
// periodic return of the falling boxes to their start is inside them. Each benchmark also
// publishes a counter of contact reports or ray hits, which shows whether the two sides did
// comparable work.
constexpr int PHYSICS_BENCH_SAMPLES = 64;
// With 64 samples a side there are 63 cells of 4 units, so the field is 252 units across.
constexpr float PHYSICS_BENCH_SPACING = 4.0f;

std::vector<float> PhysicsBenchHeights()
{
    // Row-major heights from 0 to 4, uneven so that boxes land on slopes: row 1, column 2 gives (7
    // + 6) % 5 = 3. The Bullet field below states this range as its bounds, so a new formula must
    // change them too.
    std::vector<float> heights(PHYSICS_BENCH_SAMPLES * PHYSICS_BENCH_SAMPLES);
    for (int r = 0; r < PHYSICS_BENCH_SAMPLES; ++r)
        for (int c = 0; c < PHYSICS_BENCH_SAMPLES; ++c)
            heights[static_cast<size_t>(r * PHYSICS_BENCH_SAMPLES + c)] = static_cast<float>((r * 7 + c * 3) % 5);
    return heights;
}

// Where debris box i starts: a grid above the middle of the field, layers further up.
btVector3 PhysicsBenchStart(int i)
{
    // Boxes stand 8 units apart, 256 to a layer, so these unit cubes start clear of each other.
    // Box 300 has column 12, row 18 % 16 = 2 and layer 1, which gives (136, 56, 30).
    return btVector3(40.0f + static_cast<float>(i % 16) * 8.0f, 40.0f + static_cast<float>((i / 16) % 16) * 8.0f,
                     20.0f + static_cast<float>(i / 256) * 10.0f);
}

class CPhysicsBenchReport : public NxUserContactReport
{
public:
    // Counts calls, one per reported pair, whatever number of contact points the pair has.
    void onContactNotify(NxContactPair&, NxU32) override { ++m_iPairs; }
    int64_t m_iPairs = 0;
};

void PhysicsBenchStandInSteps(benchmark::State& state)
{
    const int iBodies = static_cast<int>(state.range(0));
    NxScene scene;
    CPhysicsBenchReport report;
    scene.setUserContactReport(&report);
    NxActorDesc field;
    field.shape.type = NX_SHAPE_HEIGHTFIELD;
    field.shape.columns = PHYSICS_BENCH_SAMPLES;
    field.shape.rows = PHYSICS_BENCH_SAMPLES;
    field.shape.sampleSpacing = PHYSICS_BENCH_SPACING;
    field.shape.heights = PhysicsBenchHeights();
    scene.createActor(field)->setContactReportFlags(NX_NOTIFY_ALL);
    std::vector<NxActor*> bodies;
    for (int i = 0; i < iBodies; ++i)
    {
        NxActorDesc box;
        box.shape.type = NX_SHAPE_BOX;
        box.shape.dimensions = NxVec3(0.5f, 0.5f, 0.5f);
        box.hasBody = true;
        const btVector3 v = PhysicsBenchStart(i);
        box.globalPosition = NxVec3(v.x(), v.y(), v.z());
        bodies.push_back(scene.createActor(box));
        bodies.back()->setContactReportFlags(NX_NOTIFY_ALL);
    }
    int iStep = 0;
    for (auto _ : state)
    {
        scene.simulate(1.0f / 60.0f);
        // Without this return the boxes would come to rest and later steps would measure a quiet
        // scene. The wake-up matters because a box may be asleep by then.
        if (++iStep % 240 == 0)
            for (int i = 0; i < iBodies; ++i)
            {
                const btVector3 v = PhysicsBenchStart(i);
                bodies[static_cast<size_t>(i)]->setGlobalPosition(NxVec3(v.x(), v.y(), v.z()));
                bodies[static_cast<size_t>(i)]->setLinearVelocity(NxVec3());
                bodies[static_cast<size_t>(i)]->wakeUp();
            }
    }
    state.counters["reports/step"] = static_cast<double>(report.m_iPairs) / static_cast<double>(iStep);
}

void PhysicsBenchBulletSteps(benchmark::State& state)
{
    const int iBodies = static_cast<int>(state.range(0));
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity(btVector3(0, 0, -10));
    // Bullet's height field keeps a pointer to these samples and makes no copy, so the vector must
    // outlive the shape.
    std::vector<float> heights = PhysicsBenchHeights();
    // The bounds 0 and 4 are the lowest and highest sample, and 2 selects z as the up axis. The
    // height scale of 1 has no effect on float samples.
    btHeightfieldTerrainShape field(PHYSICS_BENCH_SAMPLES, PHYSICS_BENCH_SAMPLES, heights.data(), 1.0f, 0.0f, 4.0f, 2,
                                    PHY_FLOAT, false);
    field.setLocalScaling(btVector3(PHYSICS_BENCH_SPACING, PHYSICS_BENCH_SPACING, 1));
    // Bullet centres a height field on its origin, in height as well. Moving it by 63 * 4 / 2 =
    // 126 in x and y puts its corner at 0, and raising it by 2, the middle of 0 to 4, puts sample
    // height 0 at z = 0.
    const float fHalf = (PHYSICS_BENCH_SAMPLES - 1) * PHYSICS_BENCH_SPACING * 0.5f;
    // Zero mass makes the body static.
    btRigidBody ground(0, nullptr, &field);
    ground.setWorldTransform(btTransform(btMatrix3x3::getIdentity(), btVector3(fHalf, fHalf, 2.0f)));
    world.addRigidBody(&ground);
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 vInertia;
    // Bullet does not derive the inertia from the shape by itself; left at zero, it would keep the
    // boxes from rotating.
    box.calculateLocalInertia(1.0f, vInertia);
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int i = 0; i < iBodies; ++i)
    {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &box, vInertia);
        info.m_startWorldTransform = btTransform(btMatrix3x3::getIdentity(), PhysicsBenchStart(i));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
    }
    int iStep = 0;
    int64_t iPairs = 0;
    for (auto _ : state)
    {
        // The frame time equals the fixed step, so a call normally makes one substep. Manifolds
        // are read only after a call that did step, so old contacts are not counted again.
        if (world.stepSimulation(1.0f / 60.0f, 4, 1.0f / 60.0f) > 0)
            for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
            {
                const btPersistentManifold* pManifold = dispatcher.getManifoldByIndexInternal(m);
                // A manifold can exist while its shapes are merely close, with no points or with
                // points at a positive distance. One touching point is enough, and the break
                // counts the pair once: a box resting on four points adds 1, not 4.
                for (int p = 0; p < pManifold->getNumContacts(); ++p)
                    if (pManifold->getContactPoint(p).getDistance() <= 0.0f)
                    {
                        ++iPairs;
                        break;
                    }
            }
        // Same interval as the other step benchmark. Under gravity 10 even the upper layer reaches
        // the terrain in under 2.5 s, and 240 steps last 4 s, so each round holds both falling and
        // resting contact.
        if (++iStep % 240 == 0)
            for (int i = 0; i < iBodies; ++i)
            {
                btRigidBody* pBody = bodies[static_cast<size_t>(i)].get();
                pBody->setWorldTransform(btTransform(btMatrix3x3::getIdentity(), PhysicsBenchStart(i)));
                pBody->setLinearVelocity(btVector3(0, 0, 0));
                pBody->activate(true);
            }
    }
    state.counters["reports/step"] = static_cast<double>(iPairs) / static_cast<double>(iStep);
    // The bodies are destroyed before the world, whose destructor still visits the objects
    // registered in it, so they must be taken out first.
    for (const auto& pBody : bodies)
        world.removeRigidBody(pBody.get());
    world.removeRigidBody(&ground);
}

constexpr int PHYSICS_BENCH_RAY_BOXES = 512;

// A ray from above a box's column down through the boxes; every fourth box is in group 3.
btVector3 PhysicsBenchRayBox(int i)
{
    // 16 rows of 32 boxes, 10 units apart, all at z = 0. As 32 is a multiple of 4, the group 3
    // boxes line up in the same columns of every row: x = 0, 40, 80 and so on to 280.
    return btVector3(static_cast<float>(i % 32) * 10.0f, static_cast<float>(i / 32) * 10.0f, 0.0f);
}

void PhysicsBenchStandInRays(benchmark::State& state)
{
    NxScene scene;
    for (int i = 0; i < PHYSICS_BENCH_RAY_BOXES; ++i)
    {
        NxActorDesc box;
        box.shape.type = NX_SHAPE_BOX;
        box.shape.dimensions = NxVec3(2, 2, 2);
        box.shape.group = (i % 4 == 0) ? 3 : 1;
        const btVector3 v = PhysicsBenchRayBox(i);
        box.globalPosition = NxVec3(v.x(), v.y(), v.z());
        scene.createActor(box);
    }
    int i = 0;
    int64_t iHits = 0;
    for (auto _ : state)
    {
        NxRay ray;
        const btVector3 v = PhysicsBenchRayBox(i++ % PHYSICS_BENCH_RAY_BOXES);
        // The ray runs along its row in +x, at z = 1 inside the boxes' height of -2 to 2. For box
        // 6 it starts at x = 10, must ignore the group 1 boxes at 20 and 30, and meets box 4 at x
        // = 38, 28 units along. By this layout every ray has a group 3 box within its 200 units.
        ray.orig = NxVec3(v.x() - 50.0f, v.y(), 1.0f);
        ray.dir = NxVec3(1, 0, 0);
        NxRaycastHit hit;
        iHits += scene.raycastClosestShape(ray, NX_STATIC_SHAPES, hit, 1u << 3, 200.0f) != nullptr;
    }
    state.counters["hits"] = static_cast<double>(iHits);
}

void PhysicsBenchBulletRays(benchmark::State& state)
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    btBoxShape shape(btVector3(2, 2, 2));
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    for (int i = 0; i < PHYSICS_BENCH_RAY_BOXES; ++i)
    {
        objects.push_back(std::make_unique<btCollisionObject>());
        objects.back()->setCollisionShape(&shape);
        objects.back()->setWorldTransform(btTransform(btMatrix3x3::getIdentity(), PhysicsBenchRayBox(i)));
        // The group as Bullet's own filter bits: group 3 is bit 3.
        world.addCollisionObject(objects.back().get(), (i % 4 == 0) ? (1 << 3) : (1 << 1), -1);
    }
    world.updateAabbs();
    int i = 0;
    int64_t iHits = 0;
    for (auto _ : state)
    {
        const btVector3 v = PhysicsBenchRayBox(i++ % PHYSICS_BENCH_RAY_BOXES);
        // From x - 50 to x + 150 is 200 units, the same reach as the other ray benchmark.
        const btVector3 vFrom(v.x() - 50.0f, v.y(), 1.0f), vTo(v.x() + 150.0f, v.y(), 1.0f);
        btCollisionWorld::ClosestRayResultCallback callback(vFrom, vTo);
        // Bullet matches this mask against each object's group bits before testing its shape, so
        // group 1 boxes cannot become the closest hit.
        callback.m_collisionFilterMask = 1 << 3;
        world.rayTest(vFrom, vTo, callback);
        iHits += callback.hasHit();
    }
    state.counters["hits"] = static_cast<double>(iHits);
    for (const auto& pObject : objects)
        world.removeCollisionObject(pObject.get());
}
} // namespace

// The argument is the box count read through state.range(0): 64 fills four rows of one layer, 512
// fills two whole layers. Both step benchmarks need the same arguments for their times to be
// divided.
BENCHMARK(PhysicsBenchStandInSteps)->Arg(64)->Arg(512);
BENCHMARK(PhysicsBenchBulletSteps)->Arg(64)->Arg(512);
BENCHMARK(PhysicsBenchStandInRays);
BENCHMARK(PhysicsBenchBulletRays);
BENCHMARK_MAIN();

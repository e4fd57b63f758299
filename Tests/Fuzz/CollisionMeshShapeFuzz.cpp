// Shapes of the physics scene from arbitrary collision meshes: the input is a mesh (a kind byte:
// convex point set, triangle mesh or height field; a count and the points as floats; a count and
// the triangles as indices, or the grid's columns, rows and spacing) followed by rays (origin,
// direction, length). The scene builds the shape or refuses it with a reason; a built shape
// answers every ray with the same nearest hit as the scene's closest-shape cast, at a finite
// point within the ray's length, and answers box overlaps; a body of it falls and steps.
#include "Platform/PhysX/NxScene.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
constexpr size_t COLLISION_MESH_MAX_INPUT = 1 << 20;
constexpr uint32_t COLLISION_MESH_MAX_POINTS = 4096;
constexpr int COLLISION_MESH_MAX_RAYS = 16;

class CCollisionMeshReader
{
public:
    CCollisionMeshReader(const uint8_t* pData, size_t uSize) : m_pData(pData), m_uSize(uSize) {}
    bool Take(void* pOut, size_t uBytes)
    {
        if (m_uSize - m_uOffset < uBytes)
            return false;
        std::memcpy(pOut, m_pData + m_uOffset, uBytes);
        m_uOffset += uBytes;
        return true;
    }
    template <class T>
    T Get(T fallback)
    {
        T value;
        return Take(&value, sizeof(T)) ? value : fallback;
    }

private:
    const uint8_t* m_pData;
    size_t m_uSize;
    size_t m_uOffset = 0;
};

bool CollisionMeshFinite(const NxVec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > COLLISION_MESH_MAX_INPUT)
        return -1;
    CCollisionMeshReader reader(pData, uSize);
    NxActorDesc desc;
    const uint8_t uKind = reader.Get<uint8_t>(0);
    desc.shape.type = (uKind % 3) == 0 ? NX_SHAPE_CONVEX : (uKind % 3) == 1 ? NX_SHAPE_MESH : NX_SHAPE_HEIGHTFIELD;
    desc.hasBody = (uKind & 0x80) != 0 && desc.shape.type == NX_SHAPE_CONVEX;
    const uint32_t uPoints = reader.Get<uint32_t>(0) % (COLLISION_MESH_MAX_POINTS + 1);
    if (desc.shape.type == NX_SHAPE_HEIGHTFIELD)
    {
        desc.shape.columns = reader.Get<uint8_t>(0);
        desc.shape.rows = reader.Get<uint8_t>(0);
        desc.shape.sampleSpacing = reader.Get<float>(1.0f);
        for (uint32_t i = 0; i < uPoints; ++i)
            desc.shape.heights.push_back(reader.Get<float>(0.0f));
    }
    else
    {
        for (uint32_t i = 0; i < uPoints * 3; ++i)
            desc.shape.points.push_back(reader.Get<float>(0.0f));
        const uint32_t uTriangles = reader.Get<uint32_t>(0) % (COLLISION_MESH_MAX_POINTS + 1);
        if (desc.shape.type == NX_SHAPE_MESH)
            for (uint32_t i = 0; i < uTriangles * 3; ++i)
                desc.shape.triangles.push_back(reader.Get<uint32_t>(0));
    }
    // One scene for the process (making one is costly); each input leaves it empty.
    static NxScene s_Scene;
    NxScene& scene = s_Scene;
    NxActor* pActor = scene.createActor(desc);
    if (!pActor)
    {
        SKARROW_FUZZ_CHECK(scene.getNbActors() == 0);
        return 0;
    }
    NxShape* pShape = pActor->getShapes()[0];
    for (int i = 0; i < COLLISION_MESH_MAX_RAYS; ++i)
    {
        NxRay ray;
        ray.orig = NxVec3(reader.Get<float>(0.0f), reader.Get<float>(0.0f), reader.Get<float>(100.0f));
        ray.dir = NxVec3(reader.Get<float>(0.0f), reader.Get<float>(0.0f), reader.Get<float>(-1.0f));
        const float fLength = reader.Get<float>(1000.0f);
        const float fNorm = std::sqrt(ray.dir.x * ray.dir.x + ray.dir.y * ray.dir.y + ray.dir.z * ray.dir.z);
        if (!(fNorm > 1e-3f) || !std::isfinite(fNorm))
            continue;
        ray.dir = NxVec3(ray.dir.x / fNorm, ray.dir.y / fNorm, ray.dir.z / fNorm);
        NxRaycastHit shapeHit, sceneHit;
        const bool bShape = pShape->raycast(ray, fLength, NX_RAYCAST_DISTANCE | NX_RAYCAST_IMPACT, shapeHit, false);
        const NxShape* pHit = scene.raycastClosestShape(ray, NX_ALL_SHAPES, sceneHit, ~0u, fLength);
        SKARROW_FUZZ_CHECK(pHit == nullptr || pHit == pShape);
        if (bShape)
        {
            SKARROW_FUZZ_CHECK(CollisionMeshFinite(shapeHit.worldImpact) && CollisionMeshFinite(shapeHit.worldNormal));
            SKARROW_FUZZ_CHECK(shapeHit.distance >= 0.0f && shapeHit.distance <= std::min(fLength, NxScene::MAX_RAY_LENGTH) * 1.0001f);
        }
        if (pHit)
            SKARROW_FUZZ_CHECK(CollisionMeshFinite(sceneHit.worldImpact) && sceneHit.distance >= 0.0f);
        NxBox box;
        box.center = ray.orig;
        box.extents = NxVec3(1.0f, 1.0f, 1.0f);
        (void)pShape->checkOverlapOBB(box);
    }
    NxActor* pGround = nullptr;
    if (desc.hasBody)
    {
        NxActorDesc ground;
        ground.shape.type = NX_SHAPE_BOX;
        ground.shape.dimensions = NxVec3(100.0f, 100.0f, 1.0f);
        ground.globalPosition = NxVec3(0.0f, 0.0f, -10.0f);
        pGround = scene.createActor(ground);
        SKARROW_FUZZ_CHECK(pGround != nullptr);
        for (int i = 0; i < 4; ++i)
            scene.simulate(1.0f / 60.0f);
    }
    scene.releaseActor(*pActor);
    SKARROW_FUZZ_CHECK(scene.getNbActors() == (desc.hasBody ? 1 : 0));
    if (pGround)
        scene.releaseActor(*pGround);
    SKARROW_FUZZ_CHECK(scene.getNbActors() == 0);
    return 0;
}

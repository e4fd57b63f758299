/*
 * Gathers the actors of the terrain, the static meshes and the planar waters into three collision
 * objects that share one base. The constructors fill m_Actors, and the base runs overlap tests,
 * filtering and debug display over that list. Terrain and mesh actors belong to the engine and are
 * only referred to, while the water boxes are made and owned here. The terrain and water objects
 * register themselves in atomic pointers, through which the free functions at the end find them;
 * without a registered object those functions return false.
 */
#include "Game/World/Physics/PhysXStaticCollision.h"

#include "Game/World/Physics/VNPhysXManager.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/Physics/VisPhysXObject.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"
#include "Platform/Vision/Terrain/VisTerrain.h"
#include "Platform/Vision/VisTimer.h"

#include <atomic>
#include <limits>

namespace
{
// Does not own the object: the constructor sets it, the destructor clears it, and readers must
// expect null.
std::atomic<CPhysXTerrainCollisionalObject*> g_pPhysXTerrainObject{nullptr};
std::atomic<CPhysXWaterCollisionalObject*> g_pPhysXWaterObject{nullptr};
const char* const PHYSX_STATIC_SOURCE = "Game/World/Physics/PhysXStaticCollision";
// First room of the terrain's and the static meshes' actor lists.
constexpr size_t PHYSX_STATIC_FIRST_CAPACITY = 9367;
// Room reserved in advance, not a limit; the lists grow beyond it if needed.
constexpr size_t PHYSX_STATIC_WATER_CAPACITY = 5;
constexpr size_t PHYSX_STATIC_SECTOR_CAPACITY = 20;

NxMat33 PhysXStaticToNx(const OrvexMatrix3x3& m)
{
    NxMat33 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m(i, j);
    return r;
}

// Time stamp for marking a sector as used; 0 when there is no timer.
float PhysXStaticResourceTime()
{
    const VisTimer_cl* pTimer = Vision::GetTimer();
    return pTimer ? static_cast<float>(pTimer->GetTime()) : 0.0f;
}
} // namespace

// bFirstShapeOnly restricts overlap tests and filtering to the first shape of each actor.
// SetDebugVisible does not look at it.
CPhysXStaticCollisionalObject::CPhysXStaticCollisionalObject(const char* szSource, size_t uFirstCapacity,
                                                             bool bFirstShapeOnly)
    : CPhysXCollisionalObject(szSource), m_bFirstShapeOnly(bFirstShapeOnly)
{
    m_Actors.reserve(uFirstCapacity);
}

NxActor* CPhysXStaticCollisionalObject::GetActor(int iIndex)
{
    // Negative values must be refused before the cast, which would turn them into huge indices.
    if (iIndex < 0 || iIndex >= GetActorCount())
        return nullptr;
    return m_Actors[static_cast<size_t>(iIndex)];
}

// Walks the actors in list order and stops at the first shape that overlaps, so a miss costs a
// test of every shape considered.
bool CPhysXStaticCollisionalObject::TestShapesA(const OrvexVector3f& vCenter, const OrvexVector3f& vHalfExtents,
                                                const OrvexMatrix3x3& mOrientation)
{
    NxBox box;
    box.center = NxVec3(vCenter.x, vCenter.y, vCenter.z);
    box.extents = NxVec3(vHalfExtents.x, vHalfExtents.y, vHalfExtents.z);
    box.rot = PhysXStaticToNx(mOrientation);
    for (NxActor* pActor : m_Actors)
    {
        // The minimum also covers an actor without shapes: three shapes give 1, none gives 0, and
        // the loop does not run.
        const NxU32 uShapes = m_bFirstShapeOnly ? std::min<NxU32>(1, pActor->getNbShapes()) : pActor->getNbShapes();
        for (NxU32 i = 0; i < uShapes; ++i)
            if (pActor->getShapes()[i]->checkOverlapOBB(box))
                return true;
    }
    return false;
}

// Turns the corners into centre and half extents: (0, 0, 0) and (10, 4, 2) give (5, 2, 1) for
// both. The box stays axis-aligned only if a default-constructed matrix is the identity.
bool CPhysXStaticCollisionalObject::TestShapesB(const OrvexVector3f& vMin, const OrvexVector3f& vMax)
{
    const OrvexVector3f vHalf = (vMax - vMin) * 0.5f;
    return TestShapesA(vMin + vHalf, vHalf, OrvexMatrix3x3());
}

void CPhysXStaticCollisionalObject::SetDebugVisible(bool bOn)
{
    for (NxActor* pActor : m_Actors)
        for (NxU32 i = 0; i < pActor->getNbShapes(); ++i)
            pActor->getShapes()[i]->setFlag(NX_SF_VISUALIZATION, bOn);
}

void CPhysXStaticCollisionalObject::SyncToPhysics()
{
    for (NxActor* pActor : m_Actors)
        ApplyFilteringWords(pActor, m_bFirstShapeOnly);
}

// ---- terrain

CPhysXTerrainCollisionalObject::CPhysXTerrainCollisionalObject()
    : CPhysXStaticCollisionalObject(PHYSX_STATIC_SOURCE, PHYSX_STATIC_FIRST_CAPACITY, false)
{
    g_pPhysXTerrainObject.store(this);
    m_Sectors.reserve(PHYSX_STATIC_SECTOR_CAPACITY);
    // Sectors are gathered only when there is exactly one terrain. Otherwise the object remains
    // registered but has no actors, so its overlap tests find nothing.
    if (VTerrainManager::GetTerrainCount() != 1)
        return;
    const VTerrain* pTerrain = VTerrainManager::GetTerrain(0);
    const VTerrainConfig& config = pTerrain->GetConfig();
    // Runs from the highest sector down, which fixes the order of the actor list: two by two
    // sectors come as (1,1), (1,0), (0,1), (0,0).
    for (int iX = config.m_iSectorsX - 1; iX >= 0; --iX)
        for (int iY = config.m_iSectorsY - 1; iY >= 0; --iY)
        {
            VTerrainSector* pSector = pTerrain->GetSector(iX, iY);
            if (!pSector)
                continue;
            // The reference and the lock below are held for this object's lifetime, and the
            // destructor gives back one of each for every entry in m_Sectors. A sector added to
            // the list must take both.
            pSector->AddRef();
            m_Sectors.push_back(pSector);
            pSector->m_pCollisionObject = this;
            pSector->IncLockCount();
            pSector->SetLastUseTime(PhysXStaticResourceTime());
            // Has to come before the actor is asked for. A sector that has no actor even then
            // stays locked in m_Sectors but adds nothing to m_Actors.
            pSector->EnsureLoaded();
            if (NxActor* pActor = pSector->GetPhysXActor())
            {
                m_Actors.push_back(pActor);
                for (NxU32 i = 0; i < pActor->getNbShapes(); ++i)
                    pActor->getShapes()[i]->setFlag(NX_SF_VISUALIZATION, false);
            }
        }
}

CPhysXTerrainCollisionalObject::~CPhysXTerrainCollisionalObject()
{
    // The exchange clears the pointer only if it still names this object, so a newer one that has
    // registered since keeps its place. It needs a local copy because a failed exchange writes the
    // value it found into its first argument.
    CPhysXTerrainCollisionalObject* pThis = this;
    g_pPhysXTerrainObject.compare_exchange_strong(pThis, nullptr);
    for (VTerrainSector* pSector : m_Sectors)
    {
        pSector->m_pCollisionObject = nullptr;
        pSector->DecLockCount();
        // Comes last, since the sector may not outlive the release of this reference.
        pSector->Release();
    }
}

CPhysXTerrainCollisionalObject* CPhysXTerrainCollisionalObject::GetInstance() { return g_pPhysXTerrainObject.load(); }

// ---- static meshes

CPhysXStaticMeshCollisionalObject::CPhysXStaticMeshCollisionalObject()
    : CPhysXStaticCollisionalObject(PHYSX_STATIC_SOURCE, PHYSX_STATIC_FIRST_CAPACITY, false)
{
    // Takes the meshes the module knows at this moment; ones added later are not in the list.
    // Without a module the object stays empty.
    const vPhysXModule* pModule = vPhysXModule::GetInstance();
    if (!pModule)
        return;
    for (int i = 0; i < pModule->GetStaticMeshPhysicsCount(); ++i)
    {
        vPhysXObject* pOwner = pModule->GetStaticMeshPhysics(i);
        if (!pOwner || !pOwner->GetActor())
            continue;
        pOwner->m_pCollisionObject = this;
        m_Owners.push_back(pOwner);
        m_Actors.push_back(pOwner->GetActor());
    }
}

CPhysXStaticMeshCollisionalObject::~CPhysXStaticMeshCollisionalObject()
{
    // The module's static mesh physics may be gone with the module.
    const vPhysXModule* pModule = vPhysXModule::GetInstance();
    // The module's present list is walked instead of m_Owners, whose pointers may refer to objects
    // already gone. Owners that meanwhile point to another collision object are left as they are.
    if (!pModule)
        return;
    for (int i = 0; i < pModule->GetStaticMeshPhysicsCount(); ++i)
        if (vPhysXObject* pOwner = pModule->GetStaticMeshPhysics(i))
            if (pOwner->m_pCollisionObject == this)
                pOwner->m_pCollisionObject = nullptr;
}

// Each sync also switches the debug display of these meshes off, so one turned on by
// SetDebugVisible lasts until the next sync.
void CPhysXStaticMeshCollisionalObject::SyncToPhysics()
{
    CPhysXStaticCollisionalObject::SyncToPhysics();
    SetDebugVisible(false);
}

// ---- water

CPhysXWaterCollisionalObject::CPhysXWaterCollisionalObject()
    : CPhysXStaticCollisionalObject(PHYSX_STATIC_SOURCE, PHYSX_STATIC_WATER_CAPACITY, true)
{
    g_pPhysXWaterObject.store(this);
    m_Objects.reserve(PHYSX_STATIC_WATER_CAPACITY);
    const CVNPhysXManager* pManager = CVNPhysXManager::GetInstance();
    const vPhysXModule* pModule = vPhysXModule::GetInstance();
    // A manager, if there is one, decides the scene even when it returns null; the module serves
    // only in its absence. With no scene no water gets a box.
    NxScene* pScene = pManager ? pManager->GetScene() : pModule ? pModule->GetPhysXScene() : nullptr;
    if (pScene)
        for (int i = 0; i < VisMirrorManager_cl::GetMirrorCount(); ++i)
        {
            // Mirrors that are not planar water give null here and are passed over.
            PlanarWater_cl* pWater = VisMirrorManager_cl::GetMirror(i)->AsPlanarWater();
            if (!pWater)
                continue;
            auto pObject = std::make_unique<vPhysXObject>();
            pObject->m_pCollisionObject = this;
            NxActorDesc desc;
            desc.shape.type = NX_SHAPE_BOX;
            // The shape takes half extents, so a water of 200 by 100 gives 100 and 50.
            desc.shape.dimensions =
                NxVec3(pWater->GetSizeX() * 0.5f, pWater->GetSizeY() * 0.5f, WATER_BOX_HALF_DEPTH);
            const float* p = pWater->GetPosition();
            // Lowers the centre by the half depth so that the top face of a level water lies on
            // its surface: at height 2 with a half depth of 10 the centre would be at -8 and the
            // top at 2.
            desc.globalPosition = NxVec3(p[0], p[1], p[2] - WATER_BOX_HALF_DEPTH);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c)
                    desc.globalOrientation.m[r][c] = pWater->GetRotation()[r][c];
            // A refused box is dropped and the remaining waters are still tried.
            if (!pObject->CreateActor(pScene, desc))
                continue;
            NxActor* pActor = pObject->GetActor();
            pActor->setContactReportFlags(NX_NOTIFY_ALL);
            pActor->setGroup(0);
            pActor->setDominanceGroup(0);
            pActor->getShapes()[0]->setFlag(NX_SF_VISUALIZATION, true);
            // The raw pointer is kept valid by the owner stored next to it. Both lists grow
            // together, so equal indices belong to the same water.
            m_Actors.push_back(pActor);
            m_Objects.push_back(std::move(pObject));
        }
    // Gives the new actors their filtering words once the list is complete.
    SyncToPhysics();
}

CPhysXWaterCollisionalObject::~CPhysXWaterCollisionalObject()
{
    // As for the terrain, a newer registered object is left in place.
    CPhysXWaterCollisionalObject* pThis = this;
    g_pPhysXWaterObject.compare_exchange_strong(pThis, nullptr);
}

CPhysXWaterCollisionalObject* CPhysXWaterCollisionalObject::GetInstance() { return g_pPhysXWaterObject.load(); }

// ---- free functions

bool GetTerrainHeight(float fX, float fY, float& fOutHeight)
{
    fOutHeight = std::numeric_limits<float>::min();
    // Needs a live terrain collision object, although the height itself is read from the first
    // terrain. Callers must go by the return value, since the output is written on failure too.
    if (!CPhysXTerrainCollisionalObject::GetInstance() || VTerrainManager::GetTerrainCount() == 0)
        return false;
    const VTerrain* pTerrain = VTerrainManager::GetTerrain(0);
    int iX = 0, iY = 0;
    float fRelX = 0, fRelY = 0;
    if (!pTerrain->GetSectorAt(fX, fY, iX, iY, fRelX, fRelY))
        return false;
    const VTerrainSector* pSector = pTerrain->GetSector(iX, iY);
    if (!pSector)
        return false;
    // The sector's height is relative to the terrain's origin: 12.5 in the sector with an origin
    // at -3 gives 9.5.
    fOutHeight = pSector->GetHeightAtRelPos(fRelX, fRelY) + pTerrain->GetConfig().m_afOrigin[2];
    return true;
}

bool RaycastTerrain(const OrvexVector3f& vOrigin, const OrvexVector3f& vDirection, float fMaxLength,
                    OrvexVector3f& vOutNormal, OrvexVector3f& vOutImpact, float& fOutDistance)
{
    // Without a terrain object the ray is not cast, and the output arguments stay untouched.
    CPhysXTerrainCollisionalObject* pTerrain = CPhysXTerrainCollisionalObject::GetInstance();
    return pTerrain && pTerrain->Raycast(vOrigin, vDirection, fMaxLength, vOutNormal, vOutImpact, fOutDistance);
}

bool RaycastWater(const OrvexVector3f& vOrigin, const OrvexVector3f& vDirection, float fMaxLength,
                  OrvexVector3f& vOutNormal, OrvexVector3f& vOutImpact, float& fOutDistance)
{
    // The same rule for water: no registered object means false and unchanged outputs.
    CPhysXWaterCollisionalObject* pWater = CPhysXWaterCollisionalObject::GetInstance();
    return pWater && pWater->Raycast(vOrigin, vDirection, fMaxLength, vOutNormal, vOutImpact, fOutDistance);
}

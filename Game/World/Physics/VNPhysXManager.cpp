#include "Game/World/Physics/VNPhysXManager.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/World/Physics/PhysXCollisionalObject.h"
#include "OrvexEngine/Interface/Engine/ResourceKeeper.h"
#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Math/Obb3d.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolume.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolumeSet.h"
#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"
#include "Platform/PhysX/NxScene.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/Physics/VisPhysXObject.h"
#include "Platform/Vision/VisionApp.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <mutex>

namespace
{
std::atomic<CVNPhysXManager*> g_pVNPhysXManager{nullptr};

// Default material of the scene.
constexpr float PHYSX_MANAGER_FRICTION = 0.95f;
constexpr float PHYSX_MANAGER_RESTITUTION = 0.1f;
// Steps the physics module may run in one frame to catch up.
constexpr int PHYSX_MANAGER_MAX_STEPS = 4;

// Which collision groups collide with which (the relation is symmetric); groups 17 and above 22
// are left to the scene's default, which lets them collide with every group.
struct SVNPhysXGroupRow
{
    uint16_t m_uGroup;
    std::vector<uint16_t> m_Collides;
};
const SVNPhysXGroupRow PHYSX_MANAGER_GROUP_TABLE[] = {
    {0, {}},
    {1, {6, 11, 12, 13, 14, 16}},               // terrain
    {2, {6, 11, 13, 14, 16}},                   // water
    {3, {6, 11, 12, 13, 14, 16}},               // static meshes
    {4, {6, 11, 12, 13, 14, 15, 16}},           // ship bodies
    {5, {11, 18}},                              // second ship bodies
    {6, {1, 2, 3, 4, 6, 7, 8, 13, 16, 18, 20, 21, 22}}, // planes and air vehicles
    {7, {6, 11, 13, 14, 16, 18}},               // ground vehicles and carriages
    {8, {6, 11, 12, 13, 14, 16}},               // buildings
    {9, {11, 16, 18}},                          // second building bodies
    {10, {18, 19}},                             // the player camera's pass-by box
    {11, {1, 2, 3, 4, 5, 7, 8, 9}},             // the nose camera sphere
    {12, {1, 3, 4, 8, 12}},                     // falling plane parts
    {13, {1, 2, 3, 4, 6, 7, 8, 20}},
    {14, {1, 2, 3, 4, 7, 8, 20}},               // bombs
    {15, {4}},                                  // torpedoes
    {16, {1, 2, 3, 4, 6, 7, 8, 9, 20}},         // rockets
    {18, {5, 6, 7, 9, 10, 20}},                 // explosions
    {19, {10}},                                 // explosions of the second kind
    {20, {6, 13, 14, 16, 18}},
    {21, {6}},
    {22, {6}},                                  // airports
};

// Contacts the game needs between categories the table keeps physically apart (a plane must not
// bounce off the camera's box, nor a wreck off a blast): after each step, the bodies of the
// querying side are tested for overlap with the shapes of the other side, and a body of the
// listening category whose mask holds the other's category hears it with the step's contacts.
// The query runs from the side that has the fewer bodies: which side it runs from changes only
// its cost, the pairs found are the same.
struct SVNPhysXHeardByOverlap
{
    uint32_t m_uListener;
    uint32_t m_uHeard;
    bool m_bQueryFromHeard;
};
const SVNPhysXHeardByOverlap PHYSX_MANAGER_HEARD_BY_OVERLAP[] = {
    {0x400, 0x40, false},               // the player camera's pass-by box: the planes flying through it
    {0x1000, 0x4 | 0x40 | 0x80, false}, // a ground vehicle thrown by the physics: water, planes, vehicles
    {0x100, 0x40000, true},             // a building's box (the placeholder's): the blasts that reach it
    {0x4000, 0x40, false},              // a falling bomb: the planes and air vehicles it strikes
};

// The table's groups of a category word's bits (a query's group bits).
uint32_t PhysXManagerGroupsOfCategories(uint32_t uCategories)
{
    uint32_t uGroups = 0;
    for (uint32_t uLeft = uCategories; uLeft != 0; uLeft &= uLeft - 1)
        uGroups |= 1u << CPhysXCollisionalObject::GroupOfCategory(uLeft & (~uLeft + 1)); // 23 at most
    return uGroups;
}

// The box a shape takes in the world: a box shape itself, a hull or a mesh the box of its points
// in the actor's frame.
bool PhysXManagerShapeBox(const NxShape& shape, NxBox& box)
{
    const NxActor& actor = shape.getActor();
    const NxShapeDesc& desc = shape.GetDesc();
    NxVec3 vMin, vMax;
    switch (shape.getType())
    {
    case NX_SHAPE_BOX:
        vMin = NxVec3(-desc.dimensions.x, -desc.dimensions.y, -desc.dimensions.z);
        vMax = desc.dimensions;
        break;
    case NX_SHAPE_CONVEX:
    case NX_SHAPE_MESH:
    {
        if (desc.points.size() < 3)
            return false;
        vMin = NxVec3(FLT_MAX, FLT_MAX, FLT_MAX);
        vMax = NxVec3(-FLT_MAX, -FLT_MAX, -FLT_MAX);
        for (size_t i = 0; i + 2 < desc.points.size(); i += 3)
        {
            vMin = NxVec3(std::min(vMin.x, desc.points[i]), std::min(vMin.y, desc.points[i + 1]),
                          std::min(vMin.z, desc.points[i + 2]));
            vMax = NxVec3(std::max(vMax.x, desc.points[i]), std::max(vMax.y, desc.points[i + 1]),
                          std::max(vMax.z, desc.points[i + 2]));
        }
        break;
    }
    default:
        return false; // a sphere (the nose probe) or a height field (the terrain) never queries
    }
    const NxVec3 l = shape.getLocalPosition();
    const NxVec3 vLocal((vMin.x + vMax.x) * 0.5f + l.x, (vMin.y + vMax.y) * 0.5f + l.y, (vMin.z + vMax.z) * 0.5f + l.z);
    const NxMat33 r = actor.getGlobalOrientation();
    const NxVec3 p = actor.getGlobalPosition();
    box.center = NxVec3(p.x + r.m[0][0] * vLocal.x + r.m[0][1] * vLocal.y + r.m[0][2] * vLocal.z,
                        p.y + r.m[1][0] * vLocal.x + r.m[1][1] * vLocal.y + r.m[1][2] * vLocal.z,
                        p.z + r.m[2][0] * vLocal.x + r.m[2][1] * vLocal.y + r.m[2][2] * vLocal.z);
    box.extents = NxVec3((vMax.x - vMin.x) * 0.5f, (vMax.y - vMin.y) * 0.5f, (vMax.z - vMin.z) * 0.5f);
    box.rot = r;
    return true;
}

void PhysXManagerRemoveFrom(std::vector<CPhysXCollisionalObject*>& list, CPhysXCollisionalObject* pObject)
{
    std::replace(list.begin(), list.end(), pObject, static_cast<CPhysXCollisionalObject*>(nullptr));
}
} // namespace

// The manager's contact report: the report installed before it hears every contact first.
class CVNPhysXContactReport : public NxUserContactReport
{
public:
    explicit CVNPhysXContactReport(CVNPhysXManager* pManager) : m_pManager(pManager) {}
    void onContactNotify(NxContactPair& pair, NxU32 uEvents) override
    {
        if (m_pPrevious)
            m_pPrevious->onContactNotify(pair, uEvents);
        if (!pair.isDeletedActor[0] && !pair.isDeletedActor[1])
            m_pManager->HandleContact(pair.actors[0], pair.actors[1], uEvents);
    }
    CVNPhysXManager* m_pManager;
    NxUserContactReport* m_pPrevious = nullptr;
};

struct SVNPhysXManagerState
{
    VSmartPtr<vPhysXModule> m_spOwnModule; // when no application takes one
    NxScene* m_pScene = nullptr;
    std::unique_ptr<CVNPhysXContactReport> m_pReport;
    mutable std::recursive_mutex m_ContactLock;
    std::vector<CPhysXCollisionalObject*> m_Contacted;
    std::vector<CPhysXCollisionalObject*> m_ToNotify;
    std::vector<CPhysXCollisionalObject*> m_NewObjects;
    std::vector<CPhysXCollisionalObject*> m_Starting; // the new objects Update is starting
    std::vector<CPhysXCollisionalObject*> m_StepList;
    std::vector<CCollisionalObject3d*> m_VolumeListeners; // a removed one is null until the next update
    std::vector<CPhysXCollisionalObject*> m_Live;          // every registered object not yet gone
    int m_iOverlapSceneSteps = -1; // the scene's steps when the overlaps were last heard
    std::atomic<int> m_iStepCounter{0};
    int m_iContactReports = 0;
    std::atomic<int> m_iBodyRaycasts{0};
    std::atomic<int> m_iBodyRaycastHits{0};
};

CVNPhysXManager::CVNPhysXManager() : m_pState(std::make_unique<SVNPhysXManagerState>())
{
    m_pState->m_Contacted.reserve(5);
    m_pState->m_ToNotify.reserve(5);
    m_pState->m_NewObjects.reserve(161);
    m_pState->m_StepList.reserve(13);
    m_pState->m_pReport = std::make_unique<CVNPhysXContactReport>(this);
    g_pVNPhysXManager.store(this);

    const CGlobalData* pGlobal = CGlobalData::GetInstance();
    const int iTicks = pGlobal ? pGlobal->m_physicsData.m_iPhysicsTicksPerSecond : 60;
    VisionApp_cl* pApplication = Vision::GetApplication();
    if (pApplication && !pApplication->GetPhysicsModule())
    {
        VSmartPtr<vPhysXModule> spModule = new vPhysXModule;
        spModule->SetPhysicsTickCount(iTicks, PHYSX_MANAGER_MAX_STEPS);
        pApplication->SetPhysicsModule(spModule);
    }
    vPhysXModule* pModule = vPhysXModule::GetInstance();
    if (!pModule)
    {
        m_pState->m_spOwnModule = new vPhysXModule;
        m_pState->m_spOwnModule->SetPhysicsTickCount(iTicks, PHYSX_MANAGER_MAX_STEPS);
        pModule = m_pState->m_spOwnModule;
    }
    pModule->SetDebugRendering(false);
    m_pState->m_pScene = pModule->GetPhysXScene();
    InitScene();
    NxMaterial* pMaterial = m_pState->m_pScene->getMaterialFromIndex(0);
    pMaterial->setDynamicFriction(PHYSX_MANAGER_FRICTION);
    pMaterial->setStaticFriction(PHYSX_MANAGER_FRICTION);
    pMaterial->setRestitution(PHYSX_MANAGER_RESTITUTION);
}

CVNPhysXManager::~CVNPhysXManager()
{
    m_pState->m_pScene->setUserContactReport(m_pState->m_pReport->m_pPrevious);
    VisionApp_cl* pApplication = Vision::GetApplication();
    const CResourceKeeper* pKeeper = CResourceKeeper::GetInstance();
    if (pApplication && !(pKeeper && pKeeper->AreResourcesKept()))
        pApplication->SetPhysicsModule(nullptr);
    CVNPhysXManager* pThis = this;
    g_pVNPhysXManager.compare_exchange_strong(pThis, nullptr);
}

CVNPhysXManager* CVNPhysXManager::GetInstance() { return g_pVNPhysXManager.load(); }

NxScene* CVNPhysXManager::GetScene() const { return m_pState->m_pScene; }

int CVNPhysXManager::GetStepCounter() const { return m_pState->m_iStepCounter.load(); }

int CVNPhysXManager::GetContactReportCount() const
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->m_ContactLock);
    return m_pState->m_iContactReports;
}

void CVNPhysXManager::CountBodyRaycast(bool bHit)
{
    ++m_pState->m_iBodyRaycasts;
    if (bHit)
        ++m_pState->m_iBodyRaycastHits;
}

int CVNPhysXManager::GetBodyRaycastCount() const { return m_pState->m_iBodyRaycasts.load(); }

int CVNPhysXManager::GetBodyRaycastHitCount() const { return m_pState->m_iBodyRaycastHits.load(); }

bool CVNPhysXManager::InitScene()
{
    NxScene* pScene = m_pState->m_pScene;
    // Shapes pass the group-mask filter when their masks share a bit.
    pScene->setFilterOps(NX_FILTEROP_OR, NX_FILTEROP_OR, NX_FILTEROP_AND);
    pScene->setFilterBool(true);
    pScene->setFilterConstant0(NxGroupsMask());
    pScene->setFilterConstant1(NxGroupsMask());
    if (pScene->getUserContactReport() != m_pState->m_pReport.get())
        m_pState->m_pReport->m_pPrevious = pScene->getUserContactReport();
    pScene->setUserContactReport(m_pState->m_pReport.get());
    SetupCollisionGroups();
    m_pState->m_iStepCounter.store(0);
    m_bActive = true;
    return true;
}

bool CVNPhysXManager::DeinitScene()
{
    m_bActive = false;
    m_pState->m_iStepCounter.store(0);
    m_pState->m_pScene->setUserContactReport(m_pState->m_pReport->m_pPrevious);
    return true;
}

void CVNPhysXManager::SetupCollisionGroups()
{
    NxScene* pScene = m_pState->m_pScene;
    const CGlobalData* pGlobal = CGlobalData::GetInstance();
    pScene->setGravity(NxVec3(0.0f, 0.0f, pGlobal ? pGlobal->m_physicsData.GetGravity() : -10.0f));
    for (const SVNPhysXGroupRow& row : PHYSX_MANAGER_GROUP_TABLE)
        for (uint16_t uOther = 0; uOther <= 22; ++uOther)
        {
            if (uOther == 17)
                continue;
            const bool bCollide = std::find(row.m_Collides.begin(), row.m_Collides.end(), uOther) != row.m_Collides.end();
            pScene->setGroupCollisionFlag(row.m_uGroup, uOther, bCollide);
        }
    // The rows above set each pair from both sides; a pair listed by one row only is listed by
    // the other too, so the later row agrees.
}

CPhysXCollisionalObject* CVNPhysXManager::GetCollisionalObjectOfShape(const NxActor* pActor)
{
    if (!pActor)
        return nullptr;
    const vPhysXCollisionOwner* pOwner = vPhysXUserDataOwner(pActor->userData);
    return pOwner ? static_cast<CPhysXCollisionalObject*>(pOwner->m_pCollisionObject) : nullptr;
}

void CVNPhysXManager::HandleContact(NxActor* pActorA, NxActor* pActorB, uint32_t)
{
    if (m_pState->m_iStepCounter.load() <= 1 || !pActorA || !pActorB || !pActorA->userData || !pActorB->userData)
        return;
    CPhysXCollisionalObject* pA = GetCollisionalObjectOfShape(pActorA);
    CPhysXCollisionalObject* pB = GetCollisionalObjectOfShape(pActorB);
    if (!pA || !pB || !pA->IsCollisionActive() || !pB->IsCollisionActive())
        return;
    std::lock_guard<std::recursive_mutex> lock(m_pState->m_ContactLock);
    RecordContact(pA, pB);
    RecordContact(pB, pA);
}

void CVNPhysXManager::RecordContact(CPhysXCollisionalObject* pListener, CPhysXCollisionalObject* pOther)
{
    if ((static_cast<uint32_t>(pListener->GetMask()) & static_cast<uint32_t>(pOther->GetGroup())) == 0)
        return;
    const int iStep = m_pState->m_iStepCounter.load();
    if (pListener->m_iContactStamp != iStep)
    {
        pListener->m_iContactStamp = iStep;
        pListener->m_CollisionInfo.m_pObject = pListener;
        pListener->m_CollisionInfo.m_CollisionalObjectSet.Clear();
        m_pState->m_Contacted.push_back(pListener);
    }
    if (pListener->m_CollisionInfo.m_CollisionalObjectSet.Add(pOther))
        ++m_pState->m_iContactReports;
}

void CVNPhysXManager::HearOverlaps()
{
    SVNPhysXManagerState& s = *m_pState;
    // Heard once for each time the scene stepped, as its own contacts are, and never in the
    // first step after InitScene.
    const int iSceneSteps = s.m_pScene->GetStepCount();
    if (iSceneSteps == s.m_iOverlapSceneSteps || s.m_iStepCounter.load() <= 1)
        return;
    s.m_iOverlapSceneSteps = iSceneSteps;
    // The contact lock is held only over the manager's own lists, never over a query of the
    // scene: a step's contacts come in holding the scene and then take the contact lock.
    std::vector<CPhysXCollisionalObject*> live;
    {
        std::lock_guard<std::recursive_mutex> lock(s.m_ContactLock);
        live = s.m_Live;
    }
    std::vector<NxShape*> shapes(16);
    for (const SVNPhysXHeardByOverlap& rule : PHYSX_MANAGER_HEARD_BY_OVERLAP)
    {
        const uint32_t uQuerying = rule.m_bQueryFromHeard ? rule.m_uHeard : rule.m_uListener;
        const uint32_t uFound = rule.m_bQueryFromHeard ? rule.m_uListener : rule.m_uHeard;
        const NxU32 uFoundGroups = PhysXManagerGroupsOfCategories(uFound);
        for (CPhysXCollisionalObject* pObject : live)
        {
            const uint32_t uCategory = static_cast<uint32_t>(pObject->GetGroup());
            if ((uCategory & uQuerying) == 0 || !pObject->IsCollisionActive())
                continue;
            // A listener that does not ask for them needs no query.
            if (!rule.m_bQueryFromHeard && (static_cast<uint32_t>(pObject->GetMask()) & rule.m_uHeard) == 0)
                continue;
            for (int a = 0; a < pObject->GetActorCount(); ++a)
            {
                NxActor* pActor = pObject->GetActor(a);
                for (NxU32 i = 0; pActor && !pActor->readActorFlag(NX_AF_DISABLE_COLLISION) && i < pActor->getNbShapes(); ++i)
                {
                    NxBox box;
                    if (!PhysXManagerShapeBox(*pActor->getShapes()[i], box))
                        continue;
                    NxU32 uCount = s.m_pScene->overlapOBBShapes(box, NX_ALL_SHAPES, static_cast<NxU32>(shapes.size()),
                                                                shapes.data(), uFoundGroups);
                    if (uCount > shapes.size())
                    {
                        shapes.resize(uCount);
                        uCount = s.m_pScene->overlapOBBShapes(box, NX_ALL_SHAPES, uCount, shapes.data(), uFoundGroups);
                    }
                    for (NxU32 k = 0; k < uCount && k < shapes.size(); ++k)
                    {
                        // The query's groups are those of the found categories; the body's own word
                        // is asked again, as the group of a shape may have been set apart from it.
                        CPhysXCollisionalObject* pOther = GetCollisionalObjectOfShape(&shapes[k]->getActor());
                        if (!pOther || pOther == pObject || !pOther->IsCollisionActive() ||
                            (static_cast<uint32_t>(pOther->GetGroup()) & uFound) == 0)
                            continue;
                        std::lock_guard<std::recursive_mutex> lock(s.m_ContactLock);
                        if (rule.m_bQueryFromHeard)
                            RecordContact(pOther, pObject);
                        else
                            RecordContact(pObject, pOther);
                    }
                }
            }
        }
    }
}

void CVNPhysXManager::RegisterObject(CPhysXCollisionalObject* pObject)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->m_ContactLock);
    m_pState->m_NewObjects.push_back(pObject);
    m_pState->m_Live.push_back(pObject);
}

void CVNPhysXManager::UnregisterObject(CPhysXCollisionalObject* pObject)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->m_ContactLock);
    PhysXManagerRemoveFrom(m_pState->m_NewObjects, pObject);
    PhysXManagerRemoveFrom(m_pState->m_Starting, pObject);
    PhysXManagerRemoveFrom(m_pState->m_StepList, pObject);
    PhysXManagerRemoveFrom(m_pState->m_Contacted, pObject);
    PhysXManagerRemoveFrom(m_pState->m_ToNotify, pObject);
    std::vector<CPhysXCollisionalObject*>& live = m_pState->m_Live;
    live.erase(std::remove(live.begin(), live.end(), pObject), live.end());
    for (CPhysXCollisionalObject* pOther : m_pState->m_Contacted)
        if (pOther)
            pOther->m_CollisionInfo.m_CollisionalObjectSet.Remove(pObject);
    for (CPhysXCollisionalObject* pOther : m_pState->m_ToNotify)
        if (pOther)
            pOther->m_CollisionInfo.m_CollisionalObjectSet.Remove(pObject);
}

void CVNPhysXManager::AddToStepList(CPhysXCollisionalObject* pObject)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->m_ContactLock);
    const int iStep = m_pState->m_iStepCounter.load();
    if (pObject->m_iStepStamp == iStep)
        return;
    pObject->m_iStepStamp = iStep;
    m_pState->m_StepList.push_back(pObject);
}

void CVNPhysXManager::AddVolumeListener(CCollisionalObject3d* pObject)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->m_ContactLock);
    std::vector<CCollisionalObject3d*>& list = m_pState->m_VolumeListeners;
    if (pObject && std::find(list.begin(), list.end(), pObject) == list.end())
        list.push_back(pObject);
}

void CVNPhysXManager::RemoveVolumeListener(CCollisionalObject3d* pObject)
{
    std::lock_guard<std::recursive_mutex> lock(m_pState->m_ContactLock);
    std::vector<CCollisionalObject3d*>& list = m_pState->m_VolumeListeners;
    std::replace(list.begin(), list.end(), pObject, static_cast<CCollisionalObject3d*>(nullptr));
}

void CVNPhysXManager::DeliverVolumeContacts(CCollisionalObject3d& listener)
{
    const uint32_t uMask = static_cast<uint32_t>(listener.GetMask());
    const int iLod = listener.GetLodCount() - 1;
    if (uMask == 0 || iLod < 0)
        return;
    ICollisionallObject3dInterface::SCollisionInfo info;
    info.m_pObject = &listener;
    std::vector<NxShape*> shapes(8);
    const int iNodes = listener.GetNodesCount(iLod, 0);
    for (int iNode = 0; iNode < iNodes; ++iNode)
    {
        CBoundingVolumeSet* pSet = listener.GetGlobalBoundingVolumes(iLod, 0, iNode);
        for (int v = 0; pSet && v < pSet->GetCount(); ++v)
        {
            const CBoundigVolume* pVolume = pSet->Get(v);
            NxBox box;
            if (pVolume && pVolume->GetType() == BV_OBB)
            {
                const OrvexObb3d& obb = static_cast<const CObb3dBoundingVolume*>(pVolume)->GetBox();
                const OrvexVector3f vLocalCentre = (obb.m_vMin + obb.m_vMax) * 0.5f;
                const OrvexMatrix3x3& m = obb.m_mOrientation;
                box.center = NxVec3(
                    obb.m_vPosition.x + m(0, 0) * vLocalCentre.x + m(0, 1) * vLocalCentre.y + m(0, 2) * vLocalCentre.z,
                    obb.m_vPosition.y + m(1, 0) * vLocalCentre.x + m(1, 1) * vLocalCentre.y + m(1, 2) * vLocalCentre.z,
                    obb.m_vPosition.z + m(2, 0) * vLocalCentre.x + m(2, 1) * vLocalCentre.y + m(2, 2) * vLocalCentre.z);
                const OrvexVector3f vHalf = (obb.m_vMax - obb.m_vMin) * 0.5f;
                box.extents = NxVec3(vHalf.x, vHalf.y, vHalf.z);
                for (int r = 0; r < 3; ++r)
                    for (int c = 0; c < 3; ++c)
                        box.rot.m[r][c] = m(r, c);
            }
            else if (pVolume && pVolume->GetType() == BV_AABB)
            {
                const OrvexAabb3d& aabb = static_cast<const CAabb3dBoundingVolume*>(pVolume)->GetBox();
                const OrvexVector3f vCentre = (aabb.m_vMin + aabb.m_vMax) * 0.5f;
                const OrvexVector3f vHalf = (aabb.m_vMax - aabb.m_vMin) * 0.5f;
                box.center = NxVec3(vCentre.x, vCentre.y, vCentre.z);
                box.extents = NxVec3(vHalf.x, vHalf.y, vHalf.z);
            }
            else
                continue;
            NxU32 uFound = m_pState->m_pScene->overlapOBBShapes(box, NX_ALL_SHAPES, static_cast<NxU32>(shapes.size()),
                                                                shapes.data());
            if (uFound > shapes.size())
            {
                shapes.resize(uFound);
                uFound = m_pState->m_pScene->overlapOBBShapes(box, NX_ALL_SHAPES, uFound, shapes.data());
            }
            for (NxU32 i = 0; i < uFound && i < shapes.size(); ++i)
            {
                CPhysXCollisionalObject* pOther = GetCollisionalObjectOfShape(&shapes[i]->getActor());
                if (!pOther || !pOther->IsCollisionActive() ||
                    (uMask & static_cast<uint32_t>(pOther->GetGroup())) == 0 ||
                    info.m_CollisionalObjectSet.Contains(pOther))
                    continue;
                if (info.m_CollisionalObjectSet.Add(pOther))
                {
                    std::lock_guard<std::recursive_mutex> lock(m_pState->m_ContactLock);
                    ++m_pState->m_iContactReports;
                }
            }
        }
    }
    if (info.m_CollisionalObjectSet.GetCount() > 0)
        listener.GetCollisionEvent().Fire(&info);
}

void CVNPhysXManager::Update(float)
{
    SVNPhysXManagerState& s = *m_pState;
    // The step's contacts the table keeps apart join those the scene reported.
    HearOverlaps();
    // 1. Objects registered since the last update start, in order; one deleted meanwhile is
    // taken out of the list being started.
    {
        std::lock_guard<std::recursive_mutex> lock(s.m_ContactLock);
        s.m_Starting.swap(s.m_NewObjects);
        s.m_NewObjects.clear();
        ++s.m_iStepCounter;
    }
    for (size_t i = 0;; ++i)
    {
        CPhysXCollisionalObject* pObject = nullptr;
        {
            std::lock_guard<std::recursive_mutex> lock(s.m_ContactLock);
            if (i >= s.m_Starting.size())
            {
                s.m_Starting.clear();
                break;
            }
            pObject = s.m_Starting[i];
        }
        if (pObject)
            pObject->StartSimulation();
    }
    // 2. The step's contacts, with objects switched off meanwhile dropped.
    {
        std::lock_guard<std::recursive_mutex> lock(s.m_ContactLock);
        for (CPhysXCollisionalObject* pObject : s.m_Contacted)
        {
            if (!pObject || !pObject->IsCollisionActive())
                continue;
            CollisionalObjectSet& set = pObject->m_CollisionInfo.m_CollisionalObjectSet;
            for (int i = set.GetCount() - 1; i >= 0; --i)
            {
                CCollisionalObject3d* pOther = set.Get(i);
                if (!static_cast<CPhysXCollisionalObject*>(pOther)->IsCollisionActive())
                    set.Remove(pOther);
            }
            if (set.GetCount() > 0)
                s.m_ToNotify.push_back(pObject);
        }
        s.m_Contacted.clear();
    }
    // 3. The collision events, outside the contact lock; a handler may delete an object.
    for (size_t i = 0;; ++i)
    {
        CPhysXCollisionalObject* pObject = nullptr;
        {
            std::lock_guard<std::recursive_mutex> lock(s.m_ContactLock);
            if (i >= s.m_ToNotify.size())
            {
                s.m_ToNotify.clear();
                break;
            }
            pObject = s.m_ToNotify[i];
        }
        if (pObject)
            pObject->GetCollisionEvent().Fire(&pObject->m_CollisionInfo);
    }
    // 3b. The engine-layer listeners, each told of what it overlaps; a handler may remove one.
    for (size_t i = 0;; ++i)
    {
        CCollisionalObject3d* pListener = nullptr;
        {
            std::lock_guard<std::recursive_mutex> lock(s.m_ContactLock);
            if (i >= s.m_VolumeListeners.size())
            {
                s.m_VolumeListeners.erase(std::remove(s.m_VolumeListeners.begin(), s.m_VolumeListeners.end(), nullptr),
                                          s.m_VolumeListeners.end());
                break;
            }
            pListener = s.m_VolumeListeners[i];
        }
        if (pListener)
            DeliverVolumeContacts(*pListener);
    }
    // 4. Changes that waited for the step.
    for (size_t i = 0;; ++i)
    {
        CPhysXCollisionalObject* pObject = nullptr;
        {
            std::lock_guard<std::recursive_mutex> lock(s.m_ContactLock);
            if (i >= s.m_StepList.size())
            {
                s.m_StepList.clear();
                break;
            }
            pObject = s.m_StepList[i];
        }
        if (pObject)
            pObject->SyncToPhysics();
    }
    // 5.
    m_PostStepEvent.Fire(0);
}

bool CVNPhysXManager::RaycastClosest(const OrvexVector3f& vOrigin, const OrvexVector3f& vDirection, bool bStaticOnly,
                                     uint32_t uGroups, float fMaxDistance, OrvexVector3f& vOutNormal,
                                     OrvexVector3f& vOutImpact, float& fOutDistance) const
{
    NxRay ray;
    ray.orig = NxVec3(vOrigin.x, vOrigin.y, vOrigin.z);
    ray.dir = NxVec3(vDirection.x, vDirection.y, vDirection.z);
    NxRaycastHit hit;
    if (!m_pState->m_pScene->raycastClosestShape(ray, bStaticOnly ? NX_STATIC_SHAPES : NX_ALL_SHAPES, hit, uGroups,
                                                  fMaxDistance))
        return false;
    vOutNormal = OrvexVector3f(hit.worldNormal.x, hit.worldNormal.y, hit.worldNormal.z);
    vOutImpact = OrvexVector3f(hit.worldImpact.x, hit.worldImpact.y, hit.worldImpact.z);
    fOutDistance = hit.distance;
    return true;
}

void PhysXUpdate(float fDt)
{
    if (CVNPhysXManager* pManager = CVNPhysXManager::GetInstance())
        pManager->Update(fDt);
}

void PhysXSetSimulationPaused(bool bPaused)
{
    if (!CVNPhysXManager::GetInstance())
        return;
    if (vPhysXModule* pModule = vPhysXModule::GetInstance())
        pModule->SetSimulationEnabled(!bPaused);
}

bool PhysXIsSceneWritable()
{
    const CVNPhysXManager* pManager = CVNPhysXManager::GetInstance();
    return !pManager || pManager->GetScene()->isWritable();
}

bool PhysXRaycastClosest(const OrvexVector3f& vOrigin, const OrvexVector3f& vDirection, bool bStaticOnly,
                         uint32_t uGroups, float fMaxDistance, OrvexVector3f& vOutNormal, OrvexVector3f& vOutImpact,
                         float& fOutDistance)
{
    const CVNPhysXManager* pManager = CVNPhysXManager::GetInstance();
    return pManager && pManager->RaycastClosest(vOrigin, vDirection, bStaticOnly, uGroups, fMaxDistance, vOutNormal,
                                                vOutImpact, fOutDistance);
}

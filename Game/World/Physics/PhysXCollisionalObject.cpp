/*
 * Answers overlap and ray queries for physics-backed objects and passes their filter words to the
 * shapes. The IsInCollision overloads narrow down: another object is taken apart into actors or
 * volumes, those into boxes, and each box goes to TestShapesA or TestShapesB of the derived class.
 * SetGroup and SetMask store a word, then either sync at once or queue the object with the
 * manager, depending on whether the scene is writable.
 */
#include "Game/World/Physics/PhysXCollisionalObject.h"

#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Math/Aabb3d.h"
#include "OrvexEngine/Interface/Math/Obb3d.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolume.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolumeSet.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/PhysX/NxScene.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace
{
std::atomic<int> g_iLivePhysXCollisionalObjects{0};
// Volume kinds a physics object leaves to others.
const char* const PHYSX_COLLISIONAL_NOT_IMPLEMENTED = "Not implemented yet";
} // namespace

CPhysXCollisionalObject::CPhysXCollisionalObject(const char* szSource) : CCollisionalObject3d(szSource)
{
    ResetProperties();
    m_CollisionInfo.m_pObject = this;
    // The derived class is not built yet at this point, so nothing reached by the registration may
    // call the pure virtual functions.
    if (CVNPhysXManager* pManager = CVNPhysXManager::GetInstance())
        pManager->RegisterObject(this);
    ++g_iLivePhysXCollisionalObjects;
}

CPhysXCollisionalObject::~CPhysXCollisionalObject()
{
    // An object deleted between a step and the manager's update must not be met there.
    if (CVNPhysXManager* pManager = CVNPhysXManager::GetInstance())
        pManager->UnregisterObject(this);
    --g_iLivePhysXCollisionalObjects;
}

int CPhysXCollisionalObject::GetLiveCount() { return g_iLivePhysXCollisionalObjects.load(); }

// The lowest bit wins: 0x14 has bits 2 and 4 and gives 2, while 0x01000000 has only bit 24 and
// gives 23.
uint16_t CPhysXCollisionalObject::GroupOfCategory(uint32_t uCategory)
{
    if (uCategory == 0)
        return 0;
    for (uint16_t i = 0; i <= 22; ++i)
        if (uCategory & (1u << i))
            return i;
    return 23;
}

CBoundingVolumeSet* CPhysXCollisionalObject::GetGlobalBoundingVolumes(int, int, int)
{
    ORVEX_REPORT("CPhysXCollisionalObject::GetGlobalBoundingVolumes", PHYSX_COLLISIONAL_NOT_IMPLEMENTED);
    return nullptr;
}

CBoundingVolumeSet* CPhysXCollisionalObject::GetLocalBoundingVolumes(int, int, int)
{
    ORVEX_REPORT("CPhysXCollisionalObject::GetLocalBoundingVolumes", PHYSX_COLLISIONAL_NOT_IMPLEMENTED);
    return nullptr;
}

int CPhysXCollisionalObject::GetFirstNodeGlobalIdx(int, int)
{
    ORVEX_REPORT("CPhysXCollisionalObject::GetFirstNodeGlobalIdx", PHYSX_COLLISIONAL_NOT_IMPLEMENTED);
    return 0;
}

bool CPhysXCollisionalObject::IsInCollision(const CBoundigVolume* pVolume)
{
    if (!pVolume)
        return false;
    if (pVolume->GetType() == BV_AABB)
    {
        const OrvexAabb3d& box = static_cast<const CAabb3dBoundingVolume*>(pVolume)->GetBox();
        return TestShapesB(box.m_vMin, box.m_vMax);
    }
    if (pVolume->GetType() == BV_OBB)
    {
        const OrvexObb3d& box = static_cast<const CObb3dBoundingVolume*>(pVolume)->GetBox();
        // The corners are in the box's own axes and need not be centred on m_vPosition. Corners
        // (0, 0, 0) and (2, 2, 2) give a local centre of (1, 1, 1); with no rotation and a
        // position of (10, 0, 0) the world centre is (11, 1, 1).
        const OrvexVector3f vLocalCentre = (box.m_vMin + box.m_vMax) * 0.5f;
        const OrvexMatrix3x3& m = box.m_mOrientation;
        const OrvexVector3f vCentre(
            box.m_vPosition.x + m(0, 0) * vLocalCentre.x + m(0, 1) * vLocalCentre.y + m(0, 2) * vLocalCentre.z,
            box.m_vPosition.y + m(1, 0) * vLocalCentre.x + m(1, 1) * vLocalCentre.y + m(1, 2) * vLocalCentre.z,
            box.m_vPosition.z + m(2, 0) * vLocalCentre.x + m(2, 1) * vLocalCentre.y + m(2, 2) * vLocalCentre.z);
        return TestShapesA(vCentre, (box.m_vMax - box.m_vMin) * 0.5f, m);
    }
    ORVEX_REPORT("CPhysXCollisionalObject::IsInCollision", PHYSX_COLLISIONAL_NOT_IMPLEMENTED);
    return false;
}

bool CPhysXCollisionalObject::IsInCollision(NxActor* pActor)
{
    if (!pActor)
        return false;
    for (NxU32 i = 0; i < pActor->getNbShapes(); ++i)
    {
        const NxShape* pShape = pActor->getShapes()[i];
        if (pShape->getType() != NX_SHAPE_BOX)
        {
            // A shape of another kind is reported and passed over, so a box later in the list can
            // still give a hit.
            ORVEX_REPORT("CPhysXCollisionalObject::IsInCollision", PHYSX_COLLISIONAL_NOT_IMPLEMENTED);
            continue;
        }
        const NxVec3 p = pActor->getGlobalPosition();
        const NxMat33 r = pActor->getGlobalOrientation();
        const NxVec3 l = pShape->getLocalPosition();
        const NxVec3 d = pShape->getDimensions();
        const OrvexMatrix3x3 m(r.m[0][0], r.m[0][1], r.m[0][2], r.m[1][0], r.m[1][1], r.m[1][2], r.m[2][0], r.m[2][1],
                               r.m[2][2]);
        // The shape's offset is in the actor's axes, so it is rotated before the actor's position
        // is added.
        const OrvexVector3f vCentre(p.x + m(0, 0) * l.x + m(0, 1) * l.y + m(0, 2) * l.z,
                                    p.y + m(1, 0) * l.x + m(1, 1) * l.y + m(1, 2) * l.z,
                                    p.z + m(2, 0) * l.x + m(2, 1) * l.y + m(2, 2) * l.z);
        // The dimensions of a PhysX box are already half extents, so they are not halved as the
        // oriented volume's are.
        if (TestShapesA(vCentre, OrvexVector3f(d.x, d.y, d.z), m))
            return true;
    }
    return false;
}

bool CPhysXCollisionalObject::IsInCollision(ICollisionallObject3dInterface* pOther)
{
    if (!pOther)
        return false;
    // The marker stands in for a type check: the cast below is valid only while no class outside
    // this one's descendants returns it from GetLodCount.
    if (pOther->GetLodCount() == PHYSX_LOD_MARKER)
    {
        auto* pPhysX = static_cast<CPhysXCollisionalObject*>(pOther);
        for (int i = 0; i < pPhysX->GetActorCount(); ++i)
            if (IsInCollision(pPhysX->GetActor(i)))
                return true;
        return false;
    }
    // Two-level objects are tested by the volumes of level 1; nodes without a set are skipped, and
    // the first overlap ends the search.
    if (pOther->GetLodCount() == 2)
    {
        const int iNodes = pOther->GetNodesCount(1, 0);
        for (int iNode = 0; iNode < iNodes; ++iNode)
            if (CBoundingVolumeSet* pSet = pOther->GetGlobalBoundingVolumes(1, 0, iNode))
                for (int v = 0; v < pSet->GetCount(); ++v)
                    if (IsInCollision(pSet->Get(v)))
                        return true;
        return false;
    }
    ORVEX_REPORT("CPhysXCollisionalObject::IsInCollision", PHYSX_COLLISIONAL_NOT_IMPLEMENTED);
    return false;
}

void CPhysXCollisionalObject::SetGroup(int iCategory)
{
    CVNPhysXManager* pManager = CVNPhysXManager::GetInstance();
    // Without a manager the word is not stored either, and GetGroup keeps its earlier value.
    if (!pManager)
        return;
    CCollisionalObject3d::SetGroup(iCategory);
    // The word is stored first so that a sync, now or from the step list, finds the new value.
    if (PhysXIsSceneWritable())
        SyncToPhysics();
    else
        pManager->AddToStepList(this);
}

void CPhysXCollisionalObject::SetMask(int iMask)
{
    CVNPhysXManager* pManager = CVNPhysXManager::GetInstance();
    if (!pManager)
        return;
    CCollisionalObject3d::SetMask(iMask);
    if (PhysXIsSceneWritable())
        SyncToPhysics();
    else
        pManager->AddToStepList(this);
}

void CPhysXCollisionalObject::ApplyFilteringWords(NxActor* pActor, bool bFirstShapeOnly)
{
    if (!pActor)
        return;
    const uint32_t uCategory = static_cast<uint32_t>(GetGroup());
    NxGroupsMask mask;
    mask.bits0 = 0xFFFFFFFFu;
    // A category of 0x04 with a mask of 0x18 gives bits3 = 0x1C, while the group comes from the
    // category alone and is 2.
    mask.bits3 = uCategory | static_cast<uint32_t>(GetMask());
    // The min keeps shape 0 from being read on an actor without shapes.
    const NxU32 uShapes = bFirstShapeOnly ? std::min<NxU32>(1, pActor->getNbShapes()) : pActor->getNbShapes();
    for (NxU32 i = 0; i < uShapes; ++i)
    {
        pActor->getShapes()[i]->setGroup(GroupOfCategory(uCategory));
        pActor->getShapes()[i]->setGroupsMask(mask);
    }
}

bool CPhysXCollisionalObject::Raycast(const OrvexVector3f& vOrigin, const OrvexVector3f& vDirection, float fMaxLength,
                                      OrvexVector3f& vOutNormal, OrvexVector3f& vOutImpact, float& fOutDistance)
{
    float fBest = std::numeric_limits<float>::max();
    bool bFound = false;
    NxRaycastHit best;
    NxRay ray;
    ray.orig = NxVec3(vOrigin.x, vOrigin.y, vOrigin.z);
    ray.dir = NxVec3(vDirection.x, vDirection.y, vDirection.z);
    // These flags name the hit fields that are read below; a field without its flag need not be
    // filled.
    const NxU32 uHints = NX_RAYCAST_SHAPE | NX_RAYCAST_IMPACT | NX_RAYCAST_NORMAL | NX_RAYCAST_DISTANCE;
    for (int a = 0; a < GetActorCount(); ++a)
    {
        NxActor* pActor = GetActor(a);
        if (!pActor)
            continue;
        for (NxU32 s = 0; s < pActor->getNbShapes(); ++s)
        {
            NxRaycastHit hit;
            // The false asks each shape for its closest hit, and the strict comparison keeps the
            // earlier shape when two distances are equal.
            if (pActor->getShapes()[s]->raycast(ray, fMaxLength, uHints, hit, false) && hit.distance < fBest)
            {
                fBest = hit.distance;
                best = hit;
                bFound = true;
            }
        }
    }
    // Hits and misses are both counted, so this comes before the early return.
    if (CVNPhysXManager* pManager = CVNPhysXManager::GetInstance())
        pManager->CountBodyRaycast(bFound);
    // On a miss the three outputs keep what the caller put in them.
    if (!bFound)
        return false;
    vOutNormal = OrvexVector3f(best.worldNormal.x, best.worldNormal.y, best.worldNormal.z);
    vOutImpact = OrvexVector3f(best.worldImpact.x, best.worldImpact.y, best.worldImpact.z);
    fOutDistance = best.distance;
    return true;
}

/*
 * Keeps an axis-aligned box twice, in the object's frame and in the world. SetBox creates both
 * volumes and has to run before the box is read or changed. Changes to the box or the matrix only
 * clear m_bGlobalValid, and the world box is worked out when it is next asked for.
 */
#include "OrvexEngine/Implementation/Objects/Collisions/Aabb3dObjectImpl.h"

#include "OrvexEngine/Implementation/Objects/Collisions/CollisionalObject3dImpl.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolume.h"

static_assert(sizeof(CAabb3dObjectImpl) <= TFaceStorage<CAabb3dObjectImpl>::kSize, "CAabb3dObjectImpl does not fit its face");

CAabb3dObjectImpl::CAabb3dObjectImpl(CAabb3dObject* pFace, CCollisionalObject3dImpl* pOwner)
    : TImplementation<CAabb3dObject, CCollisionalObject3dImpl>(pFace, pOwner)
{
}

CAabb3dObjectImpl::~CAabb3dObjectImpl() { DeleteVolumes(); }

void CAabb3dObjectImpl::DeleteVolumes()
{
    // The sets hold pointers to the volumes, so they are emptied before the volumes go. The null
    // pointers make a second call harmless.
    m_GlobalSet.RemoveAllBoundingVolumes();
    m_LocalSet.RemoveAllBoundingVolumes();
    delete m_pLocalVolume;
    delete m_pGlobalVolume;
    m_pLocalVolume = nullptr;
    m_pGlobalVolume = nullptr;
}

void CAabb3dObjectImpl::SetBox(const OrvexVector3f& vMin, const OrvexVector3f& vMax)
{
    GetBase()->ResetProperties();
    DeleteVolumes();
    const OrvexAabb3d box(vMin, vMax);
    m_pLocalVolume = new CAabb3dBoundingVolume(box);
    // Only a starting value; the cleared flag has it moved into place on first use.
    m_pGlobalVolume = new CAabb3dBoundingVolume(box);
    m_GlobalSet.AddBoundingVolume(m_pGlobalVolume);
    m_LocalSet.AddBoundingVolume(m_pLocalVolume);
    m_bGlobalValid = false;
}

void CAabb3dObjectImpl::SetMinMax(const OrvexVector3f& vMin, const OrvexVector3f& vMax)
{
    m_pLocalVolume->GetBox().m_vMin = vMin;
    m_pLocalVolume->GetBox().m_vMax = vMax;
    m_bGlobalValid = false;
}

const OrvexVector3f& CAabb3dObjectImpl::GetMin() const { return m_pLocalVolume->GetBox().m_vMin; }

const OrvexVector3f& CAabb3dObjectImpl::GetMax() const { return m_pLocalVolume->GetBox().m_vMax; }

CBoundingVolumeSet* CAabb3dObjectImpl::GetGlobalBoundingVolumes()
{
    if (!m_bGlobalValid)
    {
        const OrvexVector3f& vPosition = GetBase()->GetPosition();
        const OrvexAabb3d& local = m_pLocalVolume->GetBox();
        // Only the position is added, the rotation plays no part: x from -1 to 1 at position 10
        // becomes 9 to 11.
        m_pGlobalVolume->GetBox().m_vMin = local.m_vMin + vPosition;
        m_pGlobalVolume->GetBox().m_vMax = local.m_vMax + vPosition;
        m_bGlobalValid = true;
    }
    return &m_GlobalSet;
}

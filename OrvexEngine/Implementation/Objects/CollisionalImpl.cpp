#include "OrvexEngine/Implementation/Objects/CollisionalImpl.h"

#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"
#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
const float kObjectsGrowth = 1.5f;
}

CCollisionalImpl::CCollisionalImpl(CCollisional* pFace, CBaseFace::SFaceData* pFaceData, int iFirstCapacity,
                                   int32_t iCreationFlag)
    : TImplementation<CCollisional, CBaseImpl>(pFace, FaceDataAsBase(pFaceData)),
      m_vObjects(iFirstCapacity, kObjectsGrowth),
      m_iCreationFlag(iCreationFlag)
{
}

// The objects are not deleted and not told.
CCollisionalImpl::~CCollisionalImpl() = default;

void CCollisionalImpl::SetTransform(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation)
{
    m_vPosition = vPosition;
    m_mOrientation = mOrientation;
    for (int i = 0; i < m_vObjects.GetCount(); ++i)
    {
        m_vObjects[i]->SetPosition(m_vPosition);
        m_vObjects[i]->SetOrientation(m_mOrientation);
    }
}

int CCollisionalImpl::AddObject(CCollisionalObject3d* pObject)
{
    if (!pObject)
    {
        ORVEX_REPORT("CCollisionalImpl::AddObject", "No object given");
        return -1;
    }
    const int iIndex = m_vObjects.GetCount();
    m_vObjects.PushBack(pObject);
    if (m_vObjects.GetCount() == iIndex)
        return -1;  // the list could not grow; reported by the list
    pObject->SetPosition(m_vPosition);
    pObject->SetOrientation(m_mOrientation);
    pObject->OnAttachToCollisional(GetFace());
    return iIndex;
}

void CCollisionalImpl::RemoveObjectAt(int iIndex)
{
    if (iIndex < 0 || iIndex >= m_vObjects.GetCount())
        return;
    m_vObjects[iIndex]->OnDetachFromCollisional(GetFace());
    m_vObjects.RemoveAt(iIndex);
}

void CCollisionalImpl::RemoveObject(CCollisionalObject3d* pObject)
{
    const int iIndex = m_vObjects.Find(pObject);
    if (iIndex < m_vObjects.GetCount())
        RemoveObjectAt(iIndex);
}

CCollisionalObject3d* CCollisionalImpl::GetObject(int iIndex) const
{
    if (iIndex < 0 || iIndex >= m_vObjects.GetCount())
        return nullptr;
    return m_vObjects[iIndex];
}

void CCollisionalImpl::RemoveAllObjects()
{
    for (int i = 0; i < m_vObjects.GetCount(); ++i)
        m_vObjects[i]->OnDetachFromCollisional(GetFace());
    m_vObjects.Clear();
}

/*
 * Holds a set of collisional objects at one shared pose. An object takes over the stored pose when
 * it is added, and a later change of pose is passed on to the whole list, so SetTransform can skip
 * a pose equal to the stored one. The objects are told when they are attached and detached.
 */
#include "OrvexEngine/Implementation/Objects/CollisionalImpl.h"

#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"
#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
const float kObjectsGrowth = 1.5f;

// The same pose, component for component (a NaN is never the same).
bool CollisionalSamePose(const OrvexVector3f& vA, const OrvexMatrix3x3& mA, const OrvexVector3f& vB,
                         const OrvexMatrix3x3& mB)
{
    // Exact comparison, w included: the smallest change counts as a move.
    if (vA.x != vB.x || vA.y != vB.y || vA.z != vB.z || vA.w != vB.w)
        return false;
    for (int iRow = 0; iRow < 3; ++iRow)
        for (int iColumn = 0; iColumn < 3; ++iColumn)
            if (mA(iRow, iColumn) != mB(iRow, iColumn))
                return false;
    return true;
}
} // namespace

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
    // The objects hold the stored pose since they came in: the same pose again moves nothing.
    if (CollisionalSamePose(vPosition, mOrientation, m_vPosition, m_mOrientation))
        return;
    m_vPosition = vPosition;
    m_mOrientation = mOrientation;
    for (int i = 0; i < m_vObjects.GetCount(); ++i)
        m_vObjects[i]->SetTransform(m_vPosition, m_mOrientation);
}

int CCollisionalImpl::AddObject(CCollisionalObject3d* pObject)
{
    if (!pObject)
    {
        ORVEX_REPORT("CCollisionalImpl::AddObject", "No object given");
        return -1;
    }
    // The count before the append is the new object's index: with 3 objects in the list it gets 3.
    // Duplicates are not looked for, so an object added twice is listed and told twice.
    const int iIndex = m_vObjects.GetCount();
    m_vObjects.PushBack(pObject);
    if (m_vObjects.GetCount() == iIndex)
        return -1;  // the list could not grow; reported by the list
    // The pose comes first, so that the object already stands in place when it hears of the
    // attachment.
    pObject->SetTransform(m_vPosition, m_mOrientation);
    pObject->OnAttachToCollisional(GetFace());
    return iIndex;
}

void CCollisionalImpl::RemoveObjectAt(int iIndex)
{
    if (iIndex < 0 || iIndex >= m_vObjects.GetCount())
        return;
    // The object is told while it is still in the list.
    m_vObjects[iIndex]->OnDetachFromCollisional(GetFace());
    m_vObjects.RemoveAt(iIndex);
}

void CCollisionalImpl::RemoveObject(CCollisionalObject3d* pObject)
{
    // An object that is not listed is expected as an index at or past the count; RemoveObjectAt
    // would ignore a negative one too.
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
    // All are told before the list is emptied in one go, so no index shifts during the loop.
    for (int i = 0; i < m_vObjects.GetCount(); ++i)
        m_vObjects[i]->OnDetachFromCollisional(GetFace());
    m_vObjects.Clear();
}

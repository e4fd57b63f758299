/*
 * Keeps a group of collision objects together with one position and orientation, by forwarding
 * each call to the implementation made in the constructor.
 */
#include "OrvexEngine/Interface/Objects/Collisional.h"

#include "OrvexEngine/Implementation/Objects/CollisionalImpl.h"

const char* const CCollisional::kInterfaceSource = "OrvexEngine/Interface/Objects/Collisional";

CCollisional::CCollisional(int iFirstCapacity, int32_t iCreationFlag) : CBaseFace(kInterfaceSource)
{
    // The first capacity and the creation flag are handed on here and have no setter in this
    // class; the flag can be read back with GetCreationFlag.
    ConstructImplementation(this, GetFaceData(), iFirstCapacity, iCreationFlag);
}

CCollisional::~CCollisional()
{
    DestroyImplementation();
}

void CCollisional::SetTransform(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation)
{
    GetImplementation()->SetTransform(vPosition, mOrientation);
}

int CCollisional::AddObject(CCollisionalObject3d* pObject)
{
    return GetImplementation()->AddObject(pObject);
}

void CCollisional::RemoveObjectAt(int iIndex)
{
    GetImplementation()->RemoveObjectAt(iIndex);
}

void CCollisional::RemoveObject(CCollisionalObject3d* pObject)
{
    GetImplementation()->RemoveObject(pObject);
}

int CCollisional::GetObjectsCount() const
{
    return GetImplementation()->GetObjectsCount();
}

CCollisionalObject3d* CCollisional::GetObject(int iIndex) const
{
    return GetImplementation()->GetObject(iIndex);
}

int32_t CCollisional::GetCreationFlag() const
{
    return GetImplementation()->GetCreationFlag();
}

void CCollisional::RemoveAllObjects()
{
    GetImplementation()->RemoveAllObjects();
}

const OrvexVector3f& CCollisional::GetPosition() const
{
    // Returns the implementation's reference unchanged, so a caller that needs the value beyond
    // this object's life must copy it. The same holds for GetOrientation.
    return GetImplementation()->GetPosition();
}

const OrvexMatrix3x3& CCollisional::GetOrientation() const
{
    return GetImplementation()->GetOrientation();
}

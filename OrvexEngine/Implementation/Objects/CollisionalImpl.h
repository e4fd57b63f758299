// The implementation behind CCollisional: the list of collisional objects and the transform
// last handed to the set.
#pragma once

#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CCollisionalImpl : public ICollisionallInterface, public TImplementation<CCollisional, CBaseImpl>
{
public:
    CCollisionalImpl(CCollisional* pFace, CBaseFace::SFaceData* pFaceData, int iFirstCapacity, int32_t iCreationFlag);
    ~CCollisionalImpl() override;

    void SetTransform(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation) override;
    int AddObject(CCollisionalObject3d* pObject) override;
    void RemoveObjectAt(int iIndex) override;
    void RemoveObject(CCollisionalObject3d* pObject) override;
    int GetObjectsCount() const override { return m_vObjects.GetCount(); }
    CCollisionalObject3d* GetObject(int iIndex) const override;
    int32_t GetCreationFlag() const override { return m_iCreationFlag; }
    void RemoveAllObjects() override;

    const OrvexVector3f& GetPosition() const { return m_vPosition; }
    const OrvexMatrix3x3& GetOrientation() const { return m_mOrientation; }

private:
    CVectorSimple<CCollisionalObject3d*> m_vObjects;  // growth 1.5; not owned
    int32_t m_iCreationFlag;                          // given at creation; 0 for an entity's set
    OrvexVector3f m_vPosition;                        // (0, 0, 0, 1) until the first SetTransform
    OrvexMatrix3x3 m_mOrientation;                    // identity until the first SetTransform
};

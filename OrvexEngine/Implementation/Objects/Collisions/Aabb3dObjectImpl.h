// The implementation behind CAabb3dObject: the local box and the world box, each a volume in a
// set of its own. The object owns both volumes.
#pragma once

#include "OrvexEngine/Interface/Objects/Collisions/Aabb3dObject.h"
#include "OrvexEngine/Interface/Objects/Collisions/BoundingVolumeSet.h"

class CAabb3dBoundingVolume;
class CCollisionalObject3dImpl;

class CAabb3dObjectImpl : public IAabb3dObjectInterface, public TImplementation<CAabb3dObject, CCollisionalObject3dImpl>
{
public:
    CAabb3dObjectImpl(CAabb3dObject* pFace, CCollisionalObject3dImpl* pOwner);
    // The two sets, then the two volumes.
    ~CAabb3dObjectImpl() override;

    void SetBox(const OrvexVector3f& vMin, const OrvexVector3f& vMax);
    void SetMinMax(const OrvexVector3f& vMin, const OrvexVector3f& vMax) override;
    const OrvexVector3f& GetMin() const override;
    const OrvexVector3f& GetMax() const override;

    void OnMatrixChange() { m_bGlobalValid = false; }
    // The world box (local box moved by the object's position), brought up to date first.
    CBoundingVolumeSet* GetGlobalBoundingVolumes();
    CBoundingVolumeSet* GetLocalBoundingVolumes() { return &m_LocalSet; }

private:
    void DeleteVolumes();

    CAabb3dBoundingVolume* m_pLocalVolume = nullptr;   // owned; the box in the object's frame
    CAabb3dBoundingVolume* m_pGlobalVolume = nullptr;  // owned
    CBoundingVolumeSet m_GlobalSet;
    CBoundingVolumeSet m_LocalSet;
    bool m_bGlobalValid = false;
};

// A collision shape made of one axis-aligned box, given in the object's frame. Its world box is
// the local box moved by the object's position; the orientation is not applied, so a turned
// object keeps an unturned box. One level, one node. Implemented by CAabb3dObjectImpl
// (OrvexEngine/Implementation/Objects/Collisions/Aabb3dObjectImpl.h).
#pragma once

#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"

class CAabb3dObjectImpl;

template <>
struct TFaceStorage<CAabb3dObjectImpl>
{
    static constexpr size_t kSize = 352;
};

// The box operations (the declaration order is the slot order).
class IAabb3dObjectInterface
{
public:
    // Sets the local box's corners; the world box is recomputed when next read.
    virtual void SetMinMax(const OrvexVector3f& vMin, const OrvexVector3f& vMax) = 0;
    virtual const OrvexVector3f& GetMin() const = 0;
    virtual const OrvexVector3f& GetMax() const = 0;
    virtual ~IAabb3dObjectInterface() = default;
};

class CAabb3dObject : public CCollisionalObject3d, public IAabb3dObjectInterface, public TFace<CAabb3dObjectImpl>
{
public:
    CAabb3dObject(const OrvexVector3f& vMin, const OrvexVector3f& vMax);
    ~CAabb3dObject() override;

    // Resets group, mask and user data and makes new local and world boxes (min, max).
    void SetBox(const OrvexVector3f& vMin, const OrvexVector3f& vMax);

    void SetMinMax(const OrvexVector3f& vMin, const OrvexVector3f& vMax) override;
    const OrvexVector3f& GetMin() const override;
    const OrvexVector3f& GetMax() const override;

    // The shape: one level with one node; the level, parent and index are not looked at.
    void OnMatrixChange() override;
    CBoundingVolumeSet* GetGlobalBoundingVolumes(int iLod, int iParent, int iIndex) override;
    CBoundingVolumeSet* GetLocalBoundingVolumes(int iLod, int iParent, int iIndex) override;
    int GetNodesCount(int iLod, int iParent) override;
    int GetFirstNodeGlobalIdx(int iLod, int iParent) override;
    int GetLodCount() override;

    static const char* const kInterfaceSource;

private:
    CAabb3dObjectImpl* GetBoxImpl() const { return TFace<CAabb3dObjectImpl>::GetImplementation(); }
};

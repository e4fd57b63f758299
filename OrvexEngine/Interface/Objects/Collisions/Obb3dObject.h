// A collision shape made of one oriented box in the object's frame: the box's extents (local
// minimum and maximum corners along its forward, right and up axes), its position and its
// orientation relative to the object. Two levels with one node each: level 0 a coarse
// axis-aligned cube that holds the box however it turns, level 1 the exact box, so a walk
// tests the cube first. Game objects build it for their parts. Implemented by
// CObb3dObjectImpl (OrvexEngine/Implementation/Objects/Collisions/Obb3dObjectImpl.h).
#pragma once

#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"

class CObb3dObjectImpl;

template <>
struct TFaceStorage<CObb3dObjectImpl>
{
    static constexpr size_t kSize = 1024;
};

// The box operations (the declaration order is the slot order).
class IObb3dObjectInterface
{
public:
    // Place and turn of the box in the object's frame; the world volumes follow when next read.
    virtual void SetLocalPosition(const OrvexVector3f& vPosition) = 0;
    virtual void SetLocalOrientation(const OrvexMatrix3x3& mOrientation) = 0;
    // New extents; the cube is resized to match.
    virtual void SetExtents(const OrvexVector3f& vMin, const OrvexVector3f& vMax) = 0;
    virtual const OrvexVector3f& GetLocalPosition() const = 0;
    virtual const OrvexMatrix3x3& GetLocalOrientation() const = 0;
    virtual ~IObb3dObjectInterface() = default;
};

class CObb3dObject : public CCollisionalObject3d, public IObb3dObjectInterface, public TFace<CObb3dObjectImpl>
{
public:
    // The box (vMin, vMax) at vPosition turned by mOrientation in the object's frame.
    CObb3dObject(const OrvexVector3f& vMin, const OrvexVector3f& vMax, const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation);
    ~CObb3dObject() override;

    void SetLocalPosition(const OrvexVector3f& vPosition) override;
    void SetLocalOrientation(const OrvexMatrix3x3& mOrientation) override;
    void SetExtents(const OrvexVector3f& vMin, const OrvexVector3f& vMax) override;
    const OrvexVector3f& GetLocalPosition() const override;
    const OrvexMatrix3x3& GetLocalOrientation() const override;

    // The shape: two levels (0 the cube, 1 the box) of one node each; the parent and index
    // are not looked at.
    void OnMatrixChange() override;
    CBoundingVolumeSet* GetGlobalBoundingVolumes(int iLod, int iParent, int iIndex) override;
    CBoundingVolumeSet* GetLocalBoundingVolumes(int iLod, int iParent, int iIndex) override;
    int GetNodesCount(int iLod, int iParent) override;
    int GetFirstNodeGlobalIdx(int iLod, int iParent) override;
    int GetLodCount() override;

    // Half the side of the level-0 cube.
    float GetCubeHalfSize() const;

    static const char* const kInterfaceSource;

private:
    CObb3dObjectImpl* GetBoxImpl() const { return TFace<CObb3dObjectImpl>::GetImplementation(); }
};

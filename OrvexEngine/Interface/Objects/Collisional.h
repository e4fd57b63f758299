// An entity's set of collisional objects. The entity creates it on first request
// (CEntity3D::GetCollisional), owns it, and keeps it at its own world transform: every
// transform handed to the set is passed on to each object in it. The objects are not owned and
// are not told when the set dies. Implemented by CCollisionalImpl
// (OrvexEngine/Implementation/Objects/CollisionalImpl.h). Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/BaseFace.h"

#include <cstdint>

class CCollisionalImpl;
class CCollisionalObject3d;

template <>
struct TFaceStorage<CCollisionalImpl>
{
    static constexpr size_t kSize = 128;
};

// The set's operations in slot order; the face and its implementation both derive from it.
class ICollisionallInterface
{
public:
    virtual ~ICollisionallInterface() = default;
    // Stores the transform and gives it to every object, position and orientation in one call;
    // the transform the set holds already changes nothing.
    virtual void SetTransform(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation) = 0;
    // Appends the object, gives it the stored transform, then calls its attach hook; the
    // object's index (-1 when refused).
    virtual int AddObject(CCollisionalObject3d* pObject) = 0;
    // Calls the object's detach hook, then moves the last object into its place.
    virtual void RemoveObjectAt(int iIndex) = 0;
    // As RemoveObjectAt for the object's index; an object not in the set changes nothing.
    virtual void RemoveObject(CCollisionalObject3d* pObject) = 0;
    virtual int GetObjectsCount() const = 0;
    // Null for an index outside the set.
    virtual CCollisionalObject3d* GetObject(int iIndex) const = 0;
    virtual int32_t GetCreationFlag() const = 0;
    // Calls every object's detach hook in order, then empties the set.
    virtual void RemoveAllObjects() = 0;
};

class CCollisional : public ICollisionallInterface, public CBaseFace, public TFace<CCollisionalImpl>
{
public:
    // iFirstCapacity places for objects (growth 1.5); the creation flag is only read back.
    CCollisional(int iFirstCapacity, int32_t iCreationFlag);
    ~CCollisional() override;

    void SetTransform(const OrvexVector3f& vPosition, const OrvexMatrix3x3& mOrientation) override;
    int AddObject(CCollisionalObject3d* pObject) override;
    void RemoveObjectAt(int iIndex) override;
    void RemoveObject(CCollisionalObject3d* pObject) override;
    int GetObjectsCount() const override;
    CCollisionalObject3d* GetObject(int iIndex) const override;
    int32_t GetCreationFlag() const override;
    void RemoveAllObjects() override;

    // The transform last handed to the set.
    const OrvexVector3f& GetPosition() const;
    const OrvexMatrix3x3& GetOrientation() const;

    static const char* const kInterfaceSource;
};

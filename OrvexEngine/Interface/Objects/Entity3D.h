// The entity face: the base of every positioned thing of the engine layer and the game
// (objects, cameras, paths, 3D texts and all game objects). It keeps a local transform
// (position, rotation, scale) relative to its parent and derives the world transform from the
// parent chain. Implemented by CEntity3DImpl (OrvexEngine/Implementation/Objects/Entity3DImpl.h),
// built inside the face.
//
// Vectors are OrvexVector3f, rotations OrvexMatrix3x3 (row-major; column 0 the direction or X
// axis, column 1 the side or Y axis, column 2 the up or Z axis), orientations OrvexQuaternion;
// angles in radians. Results returned by reference stay valid until the next call of the same
// kind on the same entity: the direction getters share one result, the two orientation
// getters another.
//
// Main thread only. Children and parents are not owned: deleting a parent leaves its children
// alive and top-level, keeping their local transforms.
#pragma once

#include "OrvexEngine/Interface/Engine/WorldPlacement.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/BaseFace.h"
#include "OrvexEngine/Interface/Objects/HierarchicalObject.h"

class CCollisional;
class CEntity3DImpl;

template <>
struct TFaceStorage<CEntity3DImpl>
{
    static constexpr size_t kSize = 448;
};

// The entity operations, in slot order. The face and its implementation both derive from it.
class IEntity3DInterface
{
public:
    // Hook run after every transform change of this entity or of an ancestor.
    virtual void OnTransformChanged() = 0;
    virtual void SetPosition(const OrvexVector3f& vPosition) = 0;  // local position
    virtual void IncPosition(const OrvexVector3f& vDelta) = 0;  // adds to the local position
    virtual const OrvexVector3f& GetPosition() const = 0;
    virtual void SetGlobalPosition(const OrvexVector3f& vPosition) = 0;
    virtual void IncGlobalPosition(const OrvexVector3f& vDelta) = 0;
    virtual const OrvexVector3f& GetGlobalPosition() const = 0;
    virtual const OrvexQuaternion& GetOrientation() const = 0;
    virtual const OrvexVector3f& GetDirection() const = 0;  // column 0 of the local rotation
    virtual const OrvexVector3f& GetUpDirection() const = 0;  // column 2
    virtual const OrvexVector3f& GetSideDirection() const = 0;  // column 1
    virtual void SetOrientation(const OrvexQuaternion& qOrientation) = 0;
    virtual void SetOrientation(const OrvexMatrix3x3& mOrientation) = 0;
    // Column 0 = direction, column 2 = up, column 1 = up x direction; not normalised.
    virtual void SetOrientation(const OrvexVector3f& vDirection, const OrvexVector3f& vUp) = 0;
    virtual void Rotate(const OrvexQuaternion& qRotation) = 0;
    virtual void Rotate(const OrvexVector3f& vAxis, float fAngle) = 0;
    virtual const OrvexMatrix3x3& GetOrientationMatrix() const = 0;
    virtual const OrvexQuaternion& GetGlobalOrientation() const = 0;
    virtual const OrvexVector3f& GetGlobalDirection() const = 0;
    virtual const OrvexVector3f& GetGlobalUpDirection() const = 0;
    virtual const OrvexVector3f& GetGlobalSideDirection() const = 0;
    virtual void SetGlobalOrientation(const OrvexQuaternion& qOrientation) = 0;
    virtual void SetGlobalOrientation(const OrvexMatrix3x3& mOrientation) = 0;
    virtual void SetGlobalOrientation(const OrvexVector3f& vDirection, const OrvexVector3f& vUp) = 0;
    virtual void GlobalRotate(const OrvexQuaternion& qRotation) = 0;
    virtual void GlobalRotate(const OrvexVector3f& vAxis, float fAngle) = 0;
    // The world rotation, normalised (without scale).
    virtual const OrvexMatrix3x3& GetGlobalOrientationMatrix() const = 0;
    virtual void SetScale(const OrvexVector3f& vScale) = 0;
    virtual const OrvexVector3f& GetScale() const = 0;
    virtual void SetGlobalScale(const OrvexVector3f& vScale) = 0;
    virtual const OrvexVector3f& GetGlobalScale() const = 0;
    virtual void SetActive(bool bActive) = 0;
    virtual bool IsActive() const = 0;
    // The entity's set of collisional objects, created on first use and owned by the entity.
    virtual CCollisional* GetCollisional() = 0;
    virtual ~IEntity3DInterface() = default;
};

class CEntity3D : public IEntity3DInterface,
                  public CBaseFace,
                  public IHierarchicalObject<CEntity3D>,
                  public TFace<CEntity3DImpl>,
                  public IWorldPlacement
{
public:
    // A plain entity without a 3D-engine object.
    CEntity3D();
    // For derived faces: records their interface source and leaves the initialisation to them
    // (with or without an engine object).
    explicit CEntity3D(const char* szInterfaceSource);
    ~CEntity3D() override;

    // Does nothing here; derived faces override it to react to movement.
    void OnTransformChanged() override {}

    void SetPosition(const OrvexVector3f& vPosition) override;
    void IncPosition(const OrvexVector3f& vDelta) override;
    const OrvexVector3f& GetPosition() const override;
    void SetGlobalPosition(const OrvexVector3f& vPosition) override;
    void IncGlobalPosition(const OrvexVector3f& vDelta) override;
    const OrvexVector3f& GetGlobalPosition() const override;
    const OrvexQuaternion& GetOrientation() const override;
    const OrvexVector3f& GetDirection() const override;
    const OrvexVector3f& GetUpDirection() const override;
    const OrvexVector3f& GetSideDirection() const override;
    void SetOrientation(const OrvexQuaternion& qOrientation) override;
    void SetOrientation(const OrvexMatrix3x3& mOrientation) override;
    void SetOrientation(const OrvexVector3f& vDirection, const OrvexVector3f& vUp) override;
    void Rotate(const OrvexQuaternion& qRotation) override;
    void Rotate(const OrvexVector3f& vAxis, float fAngle) override;
    const OrvexMatrix3x3& GetOrientationMatrix() const override;
    const OrvexQuaternion& GetGlobalOrientation() const override;
    const OrvexVector3f& GetGlobalDirection() const override;
    const OrvexVector3f& GetGlobalUpDirection() const override;
    const OrvexVector3f& GetGlobalSideDirection() const override;
    void SetGlobalOrientation(const OrvexQuaternion& qOrientation) override;
    void SetGlobalOrientation(const OrvexMatrix3x3& mOrientation) override;
    void SetGlobalOrientation(const OrvexVector3f& vDirection, const OrvexVector3f& vUp) override;
    void GlobalRotate(const OrvexQuaternion& qRotation) override;
    void GlobalRotate(const OrvexVector3f& vAxis, float fAngle) override;
    const OrvexMatrix3x3& GetGlobalOrientationMatrix() const override;
    void SetScale(const OrvexVector3f& vScale) override;
    const OrvexVector3f& GetScale() const override;
    void SetGlobalScale(const OrvexVector3f& vScale) override;
    const OrvexVector3f& GetGlobalScale() const override;
    void SetActive(bool bActive) override;
    bool IsActive() const override;
    CCollisional* GetCollisional() override;

    // Makes the child a child of this entity without moving it in the world; the parent's
    // scale is divided out of the child's position, the child's own scale is kept.
    virtual void AttachChildKeepTransform(CEntity3D* pChild);
    // Takes the child out of this entity, keeping its world position and rotation as its
    // local ones. An entity that is not a child still gets its world transform as local one.
    virtual void DetachChildKeepTransform(CEntity3D* pChild);

    // Hierarchy, forwarded to the implementation's children list.
    int AddChild(CEntity3D* pChild) override;
    void RemoveChild(CEntity3D* pChild) override;
    void RemoveChildAt(int iIndex) override;
    int GetChildrenCount() const override;
    CEntity3D* GetChild(int iIndex) const override;
    CEntity3D* GetParent() const override;

    // Re-parents this entity keeping its world rotation, and its world position under an
    // unscaled parent. Null makes it top-level with its world values as local ones.
    void AttachObject(CEntity3D* pParent);

    // The implementation inside this face (for implementations and the 3D-engine application).
    CEntity3DImpl* GetEntity3DImpl() const { return TFace<CEntity3DImpl>::GetImplementation(); }

    // The interface source every plain entity records.
    static const char* const kInterfaceSource;
};

// The positioned, rotatable node of the engine layer's 2D scene: every sprite, text, widget
// and overlay element is one or holds one, and they are assembled into trees (a widget holds
// its label and images as children). Implemented by CEntity2DImpl
// (OrvexEngine/Implementation/Objects/2D/Entity2DImpl.h), built inside the face.
//
// Coordinates are 2D reference units with the origin at the centre of the screen drawn on and y
// up (Managers/RenderManager/RenderManager.h); angles are radians, a positive angle turning the
// entity clockwise on the screen. The local transform is a 3x3 matrix for row vectors: row 0
// (cos a, sin a, 0), row 1 (-sin a, cos a, 0), row 2 (x, y, 1); a point p of the entity lies at
// (p.x, p.y, 1) x global, global = local x the parent's global.
//
// Setters that change nothing send nothing; a change invalidates the global transform of the
// entity and its subtree and then runs OnTransformChanged: the face's hook, then each
// descendant's, depth first. Global values are recomputed when asked for. Children and parents
// are not owned: destroying a parent leaves its children as roots. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Objects/HierarchicalObject.h"
#include "OrvexEngine/Interface/Useful/BaseFace.h"

class CEntity2DImpl;

template <>
struct TFaceStorage<CEntity2DImpl>
{
    static constexpr size_t kSize = 192;
};

// The 2D entity operations, in slot order; the face and its implementation both derive from it.
class IEntity2DInterface
{
public:
    // On the face: a hook for subclasses (sprites and texts mark their screen geometry); on the
    // implementation: the face's hook, then every child's OnTransformChanged.
    virtual void OnTransformChanged() = 0;
    virtual ~IEntity2DInterface() = default;
    virtual void SetPosition(const OrvexVector2f& vPosition) = 0;
    // Adds to the position.
    virtual void IncPosition(const OrvexVector2f& vDelta) = 0;
    virtual const OrvexVector2f& GetPosition() const = 0;
    virtual const OrvexVector2f& GetGlobalPosition() const = 0;
    // A value kept for the owner; nothing in the 2D drawing reads it.
    virtual void SetExtraValue(float fValue) = 0;
    virtual float GetExtraValue() const = 0;
    virtual void SetRotation(float fAngle) = 0;
    virtual void Rotate(float fDelta) = 0;
    virtual float GetRotation() const = 0;
    // arccos of the global matrix's element (1, 1), negated when element (0, 1) is above 0: for a
    // root turned by a in (0, pi) this is -a. Drawing uses the global matrix, not this angle.
    virtual float GetGlobalRotation() const = 0;
    virtual const OrvexMatrix3x3& GetGlobalMatrix() const = 0;
};

class CEntity2D : public IEntity2DInterface,
                  public IHierarchicalObject<CEntity2D>,
                  public CBaseFace,
                  public TFace<CEntity2DImpl>
{
public:
    // At the origin, unrotated, without parent or children.
    CEntity2D();
    // For derived faces: records their interface source.
    explicit CEntity2D(const char* szInterfaceSource);
    // Leaves the parent and makes every child a root.
    ~CEntity2D() override;

    // Does nothing here; derived faces override it to react to movement.
    void OnTransformChanged() override {}
    void SetPosition(const OrvexVector2f& vPosition) override;
    void IncPosition(const OrvexVector2f& vDelta) override;
    const OrvexVector2f& GetPosition() const override;
    const OrvexVector2f& GetGlobalPosition() const override;
    void SetExtraValue(float fValue) override;
    float GetExtraValue() const override;
    void SetRotation(float fAngle) override;
    void Rotate(float fDelta) override;
    float GetRotation() const override;
    float GetGlobalRotation() const override;
    const OrvexMatrix3x3& GetGlobalMatrix() const override;

    // Hierarchy, between faces; forwarded to the implementations' children lists.
    int AddChild(CEntity2D* pChild) override;
    void RemoveChild(CEntity2D* pChild) override;
    void RemoveChildAt(int iIndex) override;
    int GetChildrenCount() const override;
    CEntity2D* GetChild(int iIndex) const override;
    CEntity2D* GetParent() const override;

    void SetPosition(float fX, float fY) { SetPosition(OrvexVector2f(fX, fY)); }

    // The implementation inside this face (for the implementations of derived faces).
    CEntity2DImpl* GetEntity2DImpl() const { return TFace<CEntity2DImpl>::GetImplementation(); }

    // The interface source every plain 2D entity records.
    static const char* const kInterfaceSource;
};

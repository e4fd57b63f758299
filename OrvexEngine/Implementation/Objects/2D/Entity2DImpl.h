// The implementation of CEntity2D (OrvexEngine/Interface/Objects/2D/Entity2D.h): the local
// transform, the lazily computed global transform, the children and the notifications. It does
// not touch the 3D engine; sprites and texts build their screen geometry from its global
// matrix. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Objects/2D/Entity2D.h"

class CEntity2DImpl : public IEntity2DInterface,
                      public THierarchicalObject<CEntity2DImpl>,
                      public TImplementation<CEntity2D, CBaseImpl>
{
public:
    // First capacity of the children list: room for the parts of a large widget.
    static constexpr int CHILDREN_FIRST_CAPACITY = 48;

    CEntity2DImpl(CEntity2D* pFace, CBaseFace::SFaceData* pFaceData);
    // Leaves the parent, then makes every child a root (each told, as by RemoveChildAt).
    ~CEntity2DImpl() override;
    CEntity2DImpl(const CEntity2DImpl&) = delete;
    CEntity2DImpl& operator=(const CEntity2DImpl&) = delete;

    // The owner face's hook, then each child's OnTransformChanged in list order.
    void OnTransformChanged() override;
    void SetPosition(const OrvexVector2f& vPosition) override;
    void IncPosition(const OrvexVector2f& vDelta) override;
    const OrvexVector2f& GetPosition() const override { return m_vPosition; }
    const OrvexVector2f& GetGlobalPosition() const override;
    void SetExtraValue(float fValue) override { m_fExtraValue = fValue; }
    float GetExtraValue() const override { return m_fExtraValue; }
    void SetRotation(float fAngle) override;
    void Rotate(float fDelta) override;
    float GetRotation() const override { return m_fAngle; }
    float GetGlobalRotation() const override;
    const OrvexMatrix3x3& GetGlobalMatrix() const override;

    // The child is invalidated and told (its global transform now has another parent).
    void OnChildAdded(CEntity2DImpl* pChild) override;
    void OnChildRemoved(CEntity2DImpl* pChild) override;

    // Back to the constructed transform (identity, origin, angle 0, extra value 0), without
    // notification and without touching the children. Sprites and texts call it when they are
    // set up again.
    void InitTransform();
    // Marks the global transform of this entity and its subtree for recomputation.
    void Invalidate();

private:
    // Rows 0 and 1 of the local transform from the angle.
    void SetRotationRows();
    void UpdateGlobal() const;

    float m_fExtraValue = 0.0f;
    OrvexMatrix3x3 m_mLocal;                // row-vector transform
    mutable OrvexMatrix3x3 m_mGlobal;
    mutable bool m_bGlobalValid = true;
    OrvexVector2f m_vPosition;              // row 2 of the local transform
    float m_fAngle = 0.0f;                  // rad
    mutable OrvexVector2f m_vGlobalPosition;
    mutable float m_fGlobalAngle = 0.0f;    // rad
};

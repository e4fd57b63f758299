// The implementation of CObject3D (OrvexEngine/Interface/Objects/Object3D.h): the engine
// entity's model, the object's animators, its active flag and its scale override. Its base is
// the entity implementation of the same face, whose engine object is the engine entity.
//
// WasVisible asks two process-wide cached visibility collectors, those of the render
// contexts of renderer nodes 1 and 2, which RefreshVisibilityCollectors takes again (the world
// around loading, the render manager when it rebuilds its split screens, the scene manager
// each frame).
#pragma once

#include "OrvexEngine/Implementation/Objects/Entity3DImpl.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CSkeletonAnimator;
class IVisVisibilityCollector_cl;
class VisBaseEntity_cl;

class CObject3DImpl : public IObject3DInterface, public TImplementation<CObject3D, CEntity3DImpl>
{
public:
    CObject3DImpl(CObject3D* pFace, CEntity3DImpl* pEntityImpl);

    void SetModel(CModel3D* pModel) override;
    CModel3D* GetModel() const override { return m_pModel; }
    bool WasVisible() const override;
    void SetEngineEntityValue(float fValue) override;
    float GetEngineEntityValue() const override;
    ~CObject3DImpl() override;
    virtual void OnTransformChanged();
    virtual void SetActive(bool bActive);
    virtual bool IsActive() const { return m_bActive; }
    virtual void SetCastShadows(bool bCastShadows);
    virtual void SetEngineEntityFlag(bool bFlag);
    virtual bool GetEngineEntityFlag() const;
    virtual void SetPrimarySortingKey(int8_t iKey);
    virtual void SetScaleOverrideEnabled(bool bEnabled) { m_bScaleOverrideEnabled = bEnabled; }
    virtual void SetScaleOverride(const OrvexVector3f& vScale) { m_vScaleOverride = vScale; }

    // The face's construction: scale override off and (1, 1, 1, 1), a new engine entity
    // attached to the entity implementation, no model, active, the engine layer's flag set on
    // the entity and occlusion queries off for it.
    void Init();

    // The model goes: the object shows nothing from now on.
    void ForgetModel(CModel3D* pModel);

    // The engine entity, or null (when the engine could not make one).
    VisBaseEntity_cl* GetEngineEntity() const;
    // The animators attached to the object, kept by their attach and detach.
    CVectorSimple<CSkeletonAnimator*>& GetAnimators() { return m_vAnimators; }
    bool IsScaleOverrideEnabled() const { return m_bScaleOverrideEnabled; }
    const OrvexVector3f& GetScaleOverride() const { return m_vScaleOverride; }

    // Takes the visibility collectors of the render contexts of renderer nodes 1 and 2 again.
    static void RefreshVisibilityCollectors();
    // Lets go of the cached collectors.
    static void ClearVisibilityCollectors();

private:
    CModel3D* m_pModel = nullptr; // not owned
    bool m_bActive = false;
    CVectorSimple<CSkeletonAnimator*> m_vAnimators{5, 1.5f}; // not owned
    bool m_bScaleOverrideEnabled = false;
    OrvexVector3f m_vScaleOverride{0.0f, 0.0f, 0.0f};
};

// The renderable 3D object: an entity that owns a 3D-engine entity showing a model
// (CModel3D), with shadow casting, a sorting key, a scale override and a visibility query.
// Bullets, plane parts, vehicles, buildings and every other visible game object derive from
// it. A new object is active, at the origin, without a model. Hiding it (SetActive(false))
// hides its engine entity and takes it out of the entities the renderer synchronises.
//
// The object does not own its model; animators attached to it (CSkeletonAnimator) must be
// destroyed before it, and a model it shows must outlive it or be replaced first
// (SetModel(null)). Implemented by CObject3DImpl
// (OrvexEngine/Implementation/Objects/Object3DImpl.h), built inside the face next to the
// entity implementation. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Objects/Entity3D.h"

#include <cstdint>

class CModel3D;
class CObject3DImpl;

template <>
struct TFaceStorage<CObject3DImpl>
{
    static constexpr size_t kSize = 96;
};

// The object operations, in slot order (the implementation adds its own after them).
class IObject3DInterface
{
public:
    // Shows the model (null: nothing); the object becomes one of the model's users.
    virtual void SetModel(CModel3D* pModel) = 0;
    virtual CModel3D* GetModel() const = 0;
    // Whether the visibility collector of renderer node 1, or else of node 2, saw the engine
    // entity in its last test; false when neither collector exists.
    virtual bool WasVisible() const = 0;
    // One float property of the engine entity: its far clip distance (m, 0 for none).
    virtual void SetEngineEntityValue(float fValue) = 0;
    virtual float GetEngineEntityValue() const = 0;
    virtual ~IObject3DInterface() = default;
};

class CObject3D : public CEntity3D, public IObject3DInterface, public TFace<CObject3DImpl>
{
public:
    // An engine entity ("VisBaseEntity_cl") at the origin without a model, active, excluded
    // from occlusion queries.
    CObject3D();
    ~CObject3D() override;

    // Pushes the scale (or the scale override) to the engine entity.
    void OnTransformChanged() override;
    // False hides the engine entity and leaves the active list; true shows it again.
    void SetActive(bool bActive) override;
    bool IsActive() const override;

    void SetModel(CModel3D* pModel) override;
    CModel3D* GetModel() const override;
    bool WasVisible() const override;
    void SetEngineEntityValue(float fValue) override;
    float GetEngineEntityValue() const override;

    // Reaches the engine entity only when the value changes (false at first, without a call).
    virtual void SetCastShadows(bool bCastShadows);
    virtual bool GetCastShadows() const { return m_bCastShadows; }
    // One flag byte of the engine entity: drawn in front of everything else.
    virtual void SetEngineEntityFlag(bool bFlag);
    virtual bool GetEngineEntityFlag() const;
    // With the override enabled, every transform change scales the engine entity by the
    // override vector (even when all scales are 1); effective at the next transform change.
    virtual void SetScaleOverrideEnabled(bool bEnabled);
    virtual void SetScaleOverride(const OrvexVector3f& vScale);
    // Entities with a lower key are drawn first.
    virtual void SetPrimarySortingKey(int8_t iKey);

    CObject3DImpl* GetObject3DImpl() const { return TFace<CObject3DImpl>::GetImplementation(); }

    static const char* const kInterfaceSource;

private:
    bool m_bCastShadows = false; // the last value given to the engine entity
};

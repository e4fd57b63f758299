// The implementation behind every engine-layer entity. It keeps the local transform relative
// to the parent, derives the world transform lazily and caches it, holds the children, mirrors
// the world transform onto an optional 3D-engine object, keeps entities that own a 3D-engine
// entity in the process-wide active list the renderer walks before drawing, and creates on
// demand the entity's collisional set, which it keeps at the entity's world transform.
//
// Every setter changes the local value, invalidates the caches of this entity and its
// subtree, and ends with OnTransformChanged: the owner face's hook first, then every
// descendant's, depth first. Getters recompute only what is stale.
//
// Main thread only: the active list and the engine-callback registrations are process-wide
// and unguarded.
#pragma once

#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "Platform/Vision/Scene/VisObject3D.h"
#include "Platform/Vision/VRefCounter.h"
#include "Platform/Vision/VisCallback.h"

#include <cstdint>

class VisBaseEntity_cl;

class CEntity3DImpl : public IEntity3DInterface,
                      public TImplementation<CEntity3D, CBaseImpl>,
                      public THierarchicalObject<CEntity3DImpl>,
                      public IVisCallbackHandler_cl
{
public:
    CEntity3DImpl(CEntity3D* pFace, CBaseFace::SFaceData* pFaceData);
    CEntity3DImpl(const CEntity3DImpl&) = delete;
    CEntity3DImpl& operator=(const CEntity3DImpl&) = delete;

    // The owner face's hook, then each child's OnTransformChanged in list order.
    void OnTransformChanged() override;
    void SetPosition(const OrvexVector3f& vPosition) override;
    void IncPosition(const OrvexVector3f& vDelta) override;
    const OrvexVector3f& GetPosition() const override { return m_vLocalPosition; }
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
    const OrvexMatrix3x3& GetOrientationMatrix() const override { return m_mLocalRotation; }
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
    const OrvexVector3f& GetScale() const override { return m_vLocalScale; }
    void SetGlobalScale(const OrvexVector3f& vScale) override;
    const OrvexVector3f& GetGlobalScale() const override;
    void SetActive(bool bActive) override;
    bool IsActive() const override { return m_bActive; }
    CCollisional* GetCollisional() override;
    // Releases what Deinit left, leaves the parent, and makes every child top-level.
    ~CEntity3DImpl() override;
    // Sets the local position and rotation at once, without the threshold.
    virtual void SetPositionAndOrientation(const OrvexVector3f& vPosition, const OrvexQuaternion& qOrientation);

    // Hierarchy notifications: the child's caches are invalidated, its hook runs and its
    // scaled flag is recomputed from its new parent (or as a top-level entity).
    void OnChildAdded(CEntity3DImpl* pChild) override;
    void OnChildRemoved(CEntity3DImpl* pChild) override;

    // The per-frame update callback of the 3D engine: pushes the changed world transform to
    // the collisional set and to the engine object.
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override;

    // Initialisation, exactly once before use. Without an engine object: scales 1, caches
    // stale, not active.
    void InitWithoutEngineObject();
    // With an engine object: takes a counted reference to it, switches its Euler-angle mode
    // off, scales 1, caches stale, registers with the engine callback and activates the
    // entity through the face. Owners that attach a VisBaseEntity_cl call
    // SetHasEngineEntity(true) first.
    void InitWithEngineObject(VisObject3D_cl* pEngineObject);
    // First step of every destruction: leaves the active list and the engine callback,
    // deletes the collisional set and releases the engine object.
    void Deinit();

    // Pushes a changed world transform to the engine object of one active entity; called for
    // every entity of the active list before each renderer node is drawn.
    void SyncEngineObject();

    VisObject3D_cl* GetEngineObject() const { return m_spEngineObject.GetPtr(); }
    void SetHasEngineEntity(bool bHasEngineEntity) { m_bHasEngineEntity = bHasEngineEntity; }
    bool HasEngineEntity() const { return m_bHasEngineEntity; }
    bool IsScaled() const { return m_bScaled; }
    // The world matrix, scale of the whole chain included.
    const OrvexMatrix3x3& GetGlobalMatrix() const;
    bool IsRegisteredWithEngineCallback() const { return (m_iCallbackRegistered & kRegisteredBit) != 0; }

    // The active list: the entity activated earliest, the next newer one, and the count.
    static CEntity3DImpl* GetFirstActive() { return s_pFirstActive; }
    CEntity3DImpl* GetNewer() const { return m_pNewer; }
    static int GetActiveCount() { return s_iActiveCount; }
    bool IsInActiveList() const { return m_pNewer || m_pOlder || s_pFirstActive == this; }
    // Syncs every entity of the active list, first to last.
    static void SyncActiveEntities();

private:
    static constexpr int32_t kRegisteredBit = 1;

    // Invalidation of this entity and its subtree: a rotation (or scale) change of an entity
    // makes its descendants' positions stale too; a position change only their positions.
    void InvalidateRotation();
    void InvalidatePosition();
    void InvalidateAll();
    // Recomputes the scaled flag from the parent's flag, for the whole subtree.
    void UpdateScaledFlag(bool bParentScaled);
    bool HasOwnScale() const;
    void ClearValidity();

    // Lazy world values.
    void MakeGlobalMatrixValid() const;
    void MakeGlobalPositionValid() const;
    void MakeGlobalRotationValid() const;
    void ComputeGlobalMatrixAndPosition() const;
    void ComputeGlobalPosition() const;

    // Pushes the world transform to the engine object; true when anything was pushed.
    bool PushToEngineObject();
    // Gives the collisional set (which exists) the world transform.
    void PushToCollisional();
    VisBaseEntity_cl* GetEngineEntity() const;
    bool IsEngineEntityHidden() const;

    // What both initialisations do: caches stale, scales 1, unscaled, no collisional set.
    void ResetForInit();
    void RegisterWithEngineCallback();
    void DeregisterFromEngineCallback();
    void LinkActive();
    void UnlinkActive();

    // Reports a global setter on an entity with a parent; true when the call must stop.
    bool RefuseGlobalSetter(const char* szMethod, int iLine) const;

    int32_t m_iCallbackRegistered = 0;        // bit 0: registered with the engine callback
    OrvexVector3f m_vLocalScale;              // (0, 0, 0, 1) until initialised, then (1, 1, 1)
    mutable OrvexVector3f m_vGlobalScale;     // cache, see MakeGlobalRotationValid
    mutable OrvexMatrix3x3 m_mScaledLocal;    // cache: local rotation with column c times scale c
    OrvexMatrix3x3 m_mLocalRotation;
    mutable OrvexMatrix3x3 m_mGlobalMatrix;   // cache: parent's world matrix x scaled local matrix
    OrvexVector3f m_vLocalPosition;
    mutable OrvexVector3f m_vGlobalPosition;  // cache
    mutable OrvexVector3f m_vAxisResult;      // shared result of the direction getters
    mutable OrvexQuaternion m_qResult;        // shared result of the two orientation getters
    mutable OrvexMatrix3x3 m_mGlobalRotation; // cache: world matrix with normalised columns
    mutable bool m_bGlobalMatrixValid = false;
    mutable bool m_bGlobalRotationValid = false;  // also covers the global scale
    mutable bool m_bGlobalPositionValid = false;
    bool m_bEngineOrientationSynced = false;  // the engine object has the current world matrix
    bool m_bEnginePositionSynced = false;     // the engine object has the current world position
    bool m_bCollisionalSynced = false;        // the collisional set has the current world transform
    bool m_bScaled = false;                   // own scale or an ancestor's differs from 1
    VSmartPtr<VisObject3D_cl> m_spEngineObject;  // optional: shows this entity in the 3D engine
    CCollisional* m_pCollisional = nullptr;   // owned; null until GetCollisional
    bool m_bActive = false;
    CEntity3DImpl* m_pNewer = nullptr;        // active-list links; both null outside the list
    CEntity3DImpl* m_pOlder = nullptr;
    bool m_bHasEngineEntity = false;          // the engine object is a VisBaseEntity_cl (taken as one)

    static CEntity3DImpl* s_pFirstActive;     // activated earliest
    static CEntity3DImpl* s_pLastActive;      // activated latest
    static int s_iActiveCount;
};

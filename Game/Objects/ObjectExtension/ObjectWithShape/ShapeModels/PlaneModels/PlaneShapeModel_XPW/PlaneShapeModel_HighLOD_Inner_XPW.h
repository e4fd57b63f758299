// The two inner models a high (or very high) level of detail draws through: the whole model,
// one model file for the intact aircraft, and the divided model, one model per visual part in
// the record's hierarchy, used once a physical part is destroyed so that the parts it holds can
// tear off (with every part below them, in the same update) and come back after a repair. Main
// thread only.
#pragma once

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneBoneAnimation.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneDamageShading.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_Lod_XPW.h"

#include <cstdint>
#include <vector>

class CDirectSkeletonAnimator;
class CModel3D;
class CObject3D;
class CPlaneShapeModel_HighLOD_XPW;
struct SHighLODConfig;

class CPlaneShapeModel_HighLOD_Whole_XPW : public CPlaneShapeModel_Lod_XPW
{
public:
    // Loads "Shaders/VNPlanes2.ShaderLib" and the whole model, makes its object and animator (a
    // model with a skeleton), its control-surface and gear bones and its shading, writes art 0
    // into the model's art surfaces and freezes its animation until the plane is seen.
    CPlaneShapeModel_HighLOD_Whole_XPW(const SHighLODConfig& config, CPlaneShapeModel_HighLOD_XPW* pHighModel);
    ~CPlaneShapeModel_HighLOD_Whole_XPW() override;

    const OrvexVector3f& GetPosition() const override;
    const OrvexMatrix3x3& GetOrientation() const override;
    // Shows or hides the object; shown again, every surface's shading is made again; then the
    // control surfaces go to their targets at once.
    void SetVisible(bool bVisible) override;
    bool WasVisible() const override;
    const OrvexAabb3d& GetBoundingBox() const override;
    void ResetControlSurfaces() override { m_Bones.ResetControlSurfaces(); }
    void SyncTransform() override;
    // The control surfaces (smoothed, when asked), the gear legs and the shading while the plane
    // is seen, then the motion blur.
    void Update(bool bAnimateControlSurfaces) override;
    void SetCastShadows(bool bCast) override;
    void SetDecals(int32_t iNose, int32_t iWing, int32_t iCockpit) override { m_Shading.SetDecals(iNose, iWing, iCockpit); }

    CObject3D* GetObject() const { return m_pObject; }
    CDirectSkeletonAnimator* GetAnimator() const { return m_pAnimator; }
    CPlaneShapeModel_HighLOD_XPW* GetHighModel() const { return m_pHighModel; }
    const CPlaneBoneAnimation& GetBones() const { return m_Bones; }
    const CPlaneDamageShading& GetShading() const { return m_Shading; }

private:
    CPlaneBoneAnimation m_Bones;
    CPlaneDamageShading m_Shading;
    CPlaneShapeModel_HighLOD_XPW* m_pHighModel; // the owner
    CModel3D* m_pModel = nullptr;               // owned
    CObject3D* m_pObject = nullptr;             // owned
    CDirectSkeletonAnimator* m_pAnimator = nullptr; // owned
};

class CPlaneShapeModel_HighLOD_Divided_XPW : public CPlaneShapeModel_Lod_XPW
{
public:
    // A visual part: its model's object placed at the part's offset, hung on its parent part.
    class CPart
    {
    public:
        // Loads the part's model (bone-less unless a control-surface or gear bone names the part)
        // and places its object on the divided model.
        CPart(CPlaneShapeModel_HighLOD_Divided_XPW* pOwner, int32_t iIndex);
        // Leaves its parent and children, deletes its components when torn off, leaves the motion
        // blur, deletes its object and model.
        virtual ~CPart();
        CPart(const CPart&) = delete;
        CPart& operator=(const CPart&) = delete;

        // Hangs on the parent keeping its place (null: none).
        void SetParent(CPart* pParent);
        // A root part that is still on: placed on the divided model at its offset.
        void UpdateTransform();
        // The gear legs, the shading and (when asked) the smoothed control surfaces, then the
        // motion blur.
        void Update(bool bAnimateControlSurfaces);
        // Shows or hides the object; shown again, the shading is made again; then the control
        // surfaces go to their targets at once.
        void SetVisible(bool bVisible);
        void ResetControlSurfaces() { m_Bones.ResetControlSurfaces(); }
        void SetDecals(int32_t iNose, int32_t iWing, int32_t iCockpit) { m_Shading.SetDecals(iNose, iWing, iCockpit); }
        const CPlaneBoneAnimation& GetBones() const { return m_Bones; }
        const CPlaneDamageShading& GetShading() const { return m_Shading; }
        CDirectSkeletonAnimator* GetAnimator() const { return m_pAnimator; }
        // Leaves the aircraft: unparented keeping its world transform (when bUnparent), its
        // components released.
        void TearOff(bool bUnparent);
        // Takes the object out of the parent's keeping its world transform.
        void Unparent();
        // The falling part's per-frame step: each component's updates.
        void UpdateComponents(float fDeltaTime);
        bool WasVisible() const;

        void AddComponent(CAttachableComponent* pComponent);
        bool RemoveComponent(CAttachableComponent* pComponent);
        int32_t GetComponentCount() const { return static_cast<int32_t>(m_Components.size()); }

        int32_t GetIndex() const { return m_iIndex; }
        int32_t GetPhysicalPart() const { return m_iPhysicalPart; }
        CPart* GetParent() const { return m_pParent; }
        bool IsTornOff() const { return m_bTornOff; }
        CObject3D* GetObject() const { return m_pObject; }
        CModel3D* GetModel() const { return m_pModel; }
        const OrvexVector3f& GetOffset() const { return m_vOffset; }

    private:
        CPlaneShapeModel_HighLOD_Divided_XPW* m_pOwner;
        int32_t m_iIndex;
        int32_t m_iPhysicalPart = 0;
        OrvexVector3f m_vOffset;
        CPart* m_pParent = nullptr;
        bool m_bTornOff = false;
        bool m_bBlurredThisFrame = false;
        CModel3D* m_pModel = nullptr;   // owned
        CObject3D* m_pObject = nullptr; // owned
        CDirectSkeletonAnimator* m_pAnimator = nullptr; // owned; made with the first bone
        std::vector<CAttachableComponent*> m_Components; // owned once torn off
        CPlaneBoneAnimation m_Bones;
        CPlaneDamageShading m_Shading;
        float m_fLastGear = -1.0f; // the gear extension last posed
    };

    // Seconds the effects of a part torn off last: on a destroyed plane, else.
    static constexpr float DEAD_EFFECT_TIME = 2.0f;
    static constexpr float EFFECT_TIME = 8.0f;

    // Loads "Shaders/VNPlanes2.ShaderLib", makes every part in record order and hangs each on
    // its parent, and joins the plane's physical-state event.
    CPlaneShapeModel_HighLOD_Divided_XPW(const SHighLODConfig& config, CPlaneShapeModel_HighLOD_XPW* pHighModel);
    ~CPlaneShapeModel_HighLOD_Divided_XPW() override;

    const OrvexVector3f& GetPosition() const override { return m_vPosition; }
    const OrvexMatrix3x3& GetOrientation() const override { return m_mRotation; }
    void SetVisible(bool bVisible) override;
    bool WasVisible() const override;
    // Never grown: an empty box.
    const OrvexAabb3d& GetBoundingBox() const override { return m_Box; }
    void ResetControlSurfaces() override;
    void SetDecals(int32_t iNose, int32_t iWing, int32_t iCockpit) override;
    // The intact and damaged parameter strings the parts share.
    CPlaneDamageShading::SDamageStrings& GetDamageStrings() { return m_DamageStrings; }
    // The root entity's transform, the root parts placed, and (after a physical-state change)
    // missing parts rebuilt whose physical part is whole again, under an existing parent.
    void SyncTransform() override;
    // Every part's update, then the destroyed parts torn off.
    void Update(bool bAnimateControlSurfaces) override;
    void AttachComponent(CAttachableComponent* pComponent) override;
    void DetachComponent(CAttachableComponent* pComponent) override;
    void SetCastShadows(bool bCast) override;

    // Tears off every part whose physical part has no health left, then every part whose parent
    // is gone, in passes, in this one call.
    void TearOffDestroyedParts();
    void OnPhysicalStateChanged(const CInteractiveObject::SPhysicalState& state);

    const SHighLODConfig& GetConfig() const { return m_Config; }
    CPlaneShapeModel_HighLOD_XPW* GetHighModel() const { return m_pHighModel; }
    int32_t GetPartSlotCount() const { return static_cast<int32_t>(m_Parts.size()); }
    CPart* GetPart(int32_t iIndex) const;
    // Whether the physical part of that index has health above 0 (a part out of range has none).
    bool IsPhysicalPartWhole(int32_t iPhysicalPart) const;

private:
    // Makes the parts whose slot is empty, whose physical part is whole and whose parent exists
    // (or that have none), in passes until a pass makes none. The count made.
    int32_t RebuildParts();
    // Deletes the part or hands it to a falling part (the first time its index falls).
    void DropPart(CPart* pPart, bool bEffects, float fLifetime);
    void SpawnDestroyedPartEffects(int32_t iIndex, float fLifetime);
    // The record's parent index of a part, -1 for none or one that names no other part.
    int32_t ParentIndexOf(int32_t iIndex) const;

    const SHighLODConfig& m_Config;
    CPlaneShapeModel_HighLOD_XPW* m_pHighModel; // the owner
    std::vector<CPart*> m_Parts; // owned; a slot per visual part
    CPlaneDamageShading::SDamageStrings m_DamageStrings;
    OrvexAabb3d m_Box;
    OrvexVector3f m_vPosition;
    OrvexMatrix3x3 m_mRotation;
    bool m_bPartsSynchronised = false;
    CInteractiveObject* m_pSubscribed = nullptr;
};

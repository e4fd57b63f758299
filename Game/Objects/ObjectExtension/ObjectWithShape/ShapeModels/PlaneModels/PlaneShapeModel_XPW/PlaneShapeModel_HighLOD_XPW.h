// The detailed models of a plane seen from near. The high model draws through the whole inner
// model while every physical part is intact and through the divided one once any is destroyed;
// it carries the propellers (blurred blades and a disc, their technique and alpha by speed), the
// secondary weapons' loads on their mounts, the machine guns' muzzle flashes (stopped five
// updates after the last start) and the effects of the plane's events. The very high model adds
// the afterburner and after-boost smoke, its own muzzle flashes and the touchdown dust; the low
// model is one object following the plane, the generic far model beyond 1000. Main thread only.
#pragma once

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_Lod_XPW.h"

#include <cstdint>
#include <string>
#include <vector>

class CModel3D;
class CObject3D;
class CParticleEmitterCached;
class CPlaneShapeModel_HighLOD_Divided_XPW;
class CPlaneShapeModel_HighLOD_Whole_XPW;
class IWeapon;
class VCompiledShaderPass;
class VCompiledTechnique;
struct SHighLODConfig;
struct SParticlePointConfig;
struct SPlaneEventInfo;

class CPlaneShapeModel_HighLOD_XPW : public CPlaneShapeModel_Lod_XPW
{
public:
    static constexpr const char* PLANES_SHADER_LIBRARY = "Shaders/VNPlanes2.ShaderLib";
    static constexpr const char* MOTION_BLUR_SHADER_LIBRARY = "Shaders/VNMotionBlur.ShaderLib";
    static constexpr const char* BLURRED_TECHNIQUE = "PlayerAirScrew";
    static constexpr const char* OPAQUE_TECHNIQUE = "PlayerAirScrew_Opaque";
    static constexpr const char* ALPHA_CONSTANT = "g_fAlpha";
    // Updates the muzzle flashes burn after the last start.
    static constexpr int32_t MUZZLE_FLASH_UPDATES = 5;

    // A propeller: its blurred model (blade surfaces "00", "01", ... and a hub) and its disc,
    // turned by the visual model's state until it is released.
    class CPropeller : public CAttachableComponent
    {
    public:
        CPropeller(CPlaneShapeModel_HighLOD_XPW* pOwner, int32_t iVisualPart, int32_t iIndex, const OrvexVector3f& vPosition,
                   const char* szBlurredModel, const char* szDiscModel);
        ~CPropeller() override;

        // Fires the released event, then turns on its own (slowing down) from then on.
        void Release() override;
        void Update(float fDeltaTime) override;
        // Angle, technique and blade alphas from the state, and the hub's motion blur.
        void UpdateVisual(int iUnused) override;
        void AttachTo(CEntity3D* pParent, CPlaneShapeModel_Lod_XPW* pModel) override;
        void Detach() override;
        int32_t GetVisualPartIndex() const override { return m_iVisualPart; }

        void SetVisible(bool bVisible);
        bool IsReleased() const { return m_bReleased; }
        bool IsBlurredTechniqueOn() const { return m_bBlurredTechniqueOn; }
        int32_t GetBladeCount() const { return static_cast<int32_t>(m_BladePasses.size()); }
        // The alpha last written to the blade's pass (-1 when it has no register).
        float GetBladeAlpha(int32_t iBlade) const;
        float GetDiscAlpha() const;
        // The technique blade "00" shows.
        const char* GetBladeTechniqueName() const;
        float GetAngle() const { return m_fAngle; }
        float GetSpeed() const { return m_fSpeed; }
        float GetBlur() const { return m_fBlur; }
        void SetState(float fAngle, float fSpeed, float fBlur);
        CObject3D* GetBlurredObject() const { return m_pBlurredObject; }
        CObject3D* GetDiscObject() const { return m_pDiscObject; }
        int32_t GetHubSurface() const { return m_iHubSurface; }

    private:
        // Gives blade "00" the technique of that name and finds its alpha register again.
        void SetBladeTechnique(const char* szTechnique);

        CPlaneShapeModel_HighLOD_XPW* m_pOwner;
        int32_t m_iVisualPart;
        int32_t m_iIndex;
        OrvexVector3f m_vPosition;
        bool m_bBlurredTechniqueOn = true;
        bool m_bReleased = false;
        float m_fSpeed = 0.0f;
        float m_fBlur = 0.0f;
        float m_fAngle = 0.0f;
        CModel3D* m_pBlurredModel = nullptr;   // owned
        CObject3D* m_pBlurredObject = nullptr; // owned
        CModel3D* m_pDiscModel = nullptr;      // owned
        CObject3D* m_pDiscObject = nullptr;    // owned
        std::vector<VCompiledTechnique*> m_BladeTechniques; // per blade, counted
        std::vector<VCompiledShaderPass*> m_BladePasses;              // first pass of each
        int32_t m_iBladeAlphaRegister = -1;
        VCompiledTechnique* m_pDiscTechnique = nullptr; // counted
        VCompiledShaderPass* m_pDiscPass = nullptr;
        int32_t m_iDiscAlphaRegister = -1;
        int32_t m_iHubSurface = -1;
    };

    // A secondary weapon's load hanging on its mount.
    class CAttachableObject3D : public CAttachableComponent
    {
    public:
        CAttachableObject3D(CPlaneShapeModel_HighLOD_XPW* pOwner, int32_t iVisualPart, const char* szModel,
                            const OrvexVector3f& vPosition);
        ~CAttachableObject3D() override;
        void AttachTo(CEntity3D* pParent, CPlaneShapeModel_Lod_XPW* pModel) override;
        void Detach() override;
        int32_t GetVisualPartIndex() const override { return m_iVisualPart; }
        CObject3D* GetObject() const { return m_pObject; }

    private:
        int32_t m_iVisualPart;
        CModel3D* m_pModel = nullptr;   // owned
        CObject3D* m_pObject = nullptr; // owned
    };

    // Built from the record's block: the inner models, the propellers, the weapon loads, the
    // plane's events joined, the muzzle flashes of the level (bVeryHigh: those of level 0 too).
    CPlaneShapeModel_HighLOD_XPW(const SHighLODConfig& config, CPlaneShapeModel_XPW* pOwner, int32_t iLevel);
    ~CPlaneShapeModel_HighLOD_XPW() override;

    const OrvexVector3f& GetPosition() const override;
    const OrvexMatrix3x3& GetOrientation() const override;
    void SetVisible(bool bVisible) override;
    bool WasVisible() const override;
    const OrvexAabb3d& GetBoundingBox() const override;
    void ResetControlSurfaces() override;
    void SyncTransform() override;
    void Update(bool bAnimateControlSurfaces) override;
    void AttachComponent(CAttachableComponent* pComponent) override;
    void DetachComponent(CAttachableComponent* pComponent) override;
    void SetCastShadows(bool bCast) override;
    // The art of both inner models.
    void SetDecals(int32_t iNose, int32_t iWing, int32_t iCockpit) override;
    void Tick(float fDeltaTime) override;
    void OnPlaneEvent(const SPlaneEventInfo& info) override;
    // A load entry for every mount point of the plane's weapon of that type.
    virtual void AddWeaponAttachments(int32_t iWeaponType);

    // Handlers.
    void OnPhysicalStateChanged(const CInteractiveObject::SPhysicalState& state);
    void OnWeaponFired(IWeapon* pWeapon);
    void OnPlaneEventFired(const SPlaneEventInfo& info) { OnPlaneEvent(info); }
    void OnPropellerReleased(CAttachableComponent* pComponent);
    void OnAttachableObjectReleased(CAttachableComponent* pComponent);
    void OnComponentReleased(CAttachableComponent* pComponent);

    int32_t GetLevel() const { return m_iLevel; }
    bool IsVisible() const { return m_bVisible; }
    const SHighLODConfig& GetConfig() const { return m_Config; }
    CPlaneShapeModel_Lod_XPW* GetCurrentInnerModel() const { return m_pCurrent; }
    CPlaneShapeModel_HighLOD_Whole_XPW* GetWholeModel() const { return m_pWhole; }
    CPlaneShapeModel_HighLOD_Divided_XPW* GetDividedModel() const { return m_pDivided; }
    int32_t GetPropellerCount() const { return static_cast<int32_t>(m_Propellers.size()); }
    CPropeller* GetPropeller(int32_t i) const;
    int32_t GetWeaponLoadCount() const { return static_cast<int32_t>(m_WeaponLoads.size()); }
    CAttachableObject3D* GetWeaponLoad(int32_t i) const;
    int32_t GetMuzzleFlashCountdown() const { return m_iMuzzleFlashCountdown; }
    // The muzzle-flash emitters of every mount.
    std::vector<CParticleEmitterCached*> GetMuzzleFlashEmitters() const;
    // The physical part a visual part hangs on (the index itself without visual parts).
    int32_t PhysicalPartOf(int32_t iVisualPart) const;
    bool IsPhysicalPartDestroyed(int32_t iPhysicalPart) const;
    // The particle points of a group of the plane's record (none without a record).
    const std::vector<const SParticlePointConfig*> PointsOf(int32_t iGroup) const;

protected:
    struct SMuzzleFlashMount
    {
        OrvexVector3f m_vPosition;
        std::vector<CParticleEmitterCached*> m_Emitters; // owned
    };
    // Emitters of the MACHINEGUN points within the levels, one per point on every mount; each a
    // child of the root entity.
    void AddMuzzleFlashes(bool bVeryHighPoints);
    void StopMuzzleFlashes();
    void SpawnTemporary(const char* szType, const OrvexVector3f& vPosition, bool bAttached, float fLifetime);

    bool m_bVisible = true;

private:
    struct SPropellerEntry
    {
        int32_t m_iVisualPart = 0;
        int32_t m_iPhysicalPart = 0;
        OrvexVector3f m_vPosition;
        CPropeller* m_pPropeller = nullptr; // owned
    };
    struct SWeaponLoadEntry
    {
        std::string m_sModel;
        int32_t m_iVisualPart = 0;
        int32_t m_iPhysicalPart = 0;
        OrvexVector3f m_vPosition;
        CAttachableObject3D* m_pObject = nullptr; // owned
        IWeapon* m_pWeapon = nullptr;            // not owned
        int32_t m_iMount = 0;
    };

    void SelectInnerModel(bool bAnimate);
    void RebuildPropellers();
    void UpdateWeaponAttachments();
    // Every propeller, weapon load and other component detached from or attached to the current
    // inner model.
    void DetachAll();
    void AttachAll();

    const SHighLODConfig& m_Config;
    int32_t m_iLevel;
    bool m_bSelected = false;
    CPlaneShapeModel_HighLOD_Whole_XPW* m_pWhole = nullptr;     // owned
    CPlaneShapeModel_HighLOD_Divided_XPW* m_pDivided = nullptr; // owned
    CPlaneShapeModel_Lod_XPW* m_pCurrent = nullptr;
    std::vector<SPropellerEntry> m_Propellers;
    std::vector<SWeaponLoadEntry> m_WeaponLoads;
    std::vector<CAttachableComponent*> m_OtherComponents; // not owned
    bool m_bCastShadows = false;
    bool m_bMachineGunFired = false;
    int32_t m_iMuzzleFlashCountdown = 0;
    bool m_bEventsDone = false;
    bool m_bSecondKindEventDone = false;
    bool m_bSubscribed = false;

protected:
    std::vector<SMuzzleFlashMount> m_MuzzleFlashMounts;
};

class CPlaneShapeModel_VeryHighLOD_XPW : public CPlaneShapeModel_HighLOD_XPW
{
public:
    // Updates the afterburner smoke lasts after boosting ends: its level falls by this a update.
    static constexpr float AFTERBURNER_FALL = 0.1f;

    CPlaneShapeModel_VeryHighLOD_XPW(const SHighLODConfig& config, CPlaneShapeModel_XPW* pOwner);
    ~CPlaneShapeModel_VeryHighLOD_XPW() override;

    void SetVisible(bool bVisible) override;
    // The high model's update with the control surfaces, then the smoke.
    void Update(bool bAnimateControlSurfaces) override;
    void Tick(float fDeltaTime) override;
    // Kinds 0 to 4 nothing; others the high model's, and the touchdown dust at the wheels.
    void OnPlaneEvent(const SPlaneEventInfo& info) override;
    void OnEngineChoke(float fSeconds);

    float GetAfterburnerLevel() const { return m_fAfterburnerLevel; }
    float GetChokeSmokeRemaining() const { return m_fChokeSmokeRemaining; }
    int32_t GetRunningSmokeCount() const;

private:
    struct SSmokeEntry
    {
        const SParticlePointConfig* m_pPoint = nullptr;
        CParticleEmitterCached* m_pEmitter = nullptr; // owned
    };
    void EnsureEmitter(SSmokeEntry& entry);
    static void StopAll(std::vector<SSmokeEntry>& entries);

    float m_fAfterburnerLevel = 0.0f;
    float m_fChokeSmokeTotal = 0.0f;     // s
    float m_fChokeSmokeRemaining = 0.0f; // s
    std::vector<SSmokeEntry> m_Afterburner;
    std::vector<SSmokeEntry> m_AfterBoost;
    bool m_bChokeSubscribed = false;
};

class CPlaneShapeModel_LowLOD_XPW : public CPlaneShapeModel_Lod_XPW
{
public:
    static constexpr const char* FAR_MODEL = "X_Assets\\Planes\\AIRPLANE_LOD.MODEL";
    // Beyond this apparent distance the far model is shown.
    static constexpr float FAR_DISTANCE = 1000.0f;

    // Loads the plane's own low model and shows it; the far model is loaded when first needed.
    CPlaneShapeModel_LowLOD_XPW(const char* szModelFile, CPlaneShapeModel_XPW* pOwner);
    ~CPlaneShapeModel_LowLOD_XPW() override;

    const OrvexVector3f& GetPosition() const override;
    const OrvexMatrix3x3& GetOrientation() const override;
    void SetVisible(bool bVisible) override;
    bool WasVisible() const override;
    const OrvexAabb3d& GetBoundingBox() const override;
    void ResetControlSurfaces() override {}
    void SyncTransform() override;
    void Update(bool bAnimateControlSurfaces) override;
    // The owner's enable flag (on screen) and the apparent distance that picks the model.
    void SetEnabledAndDistance(bool bEnabled, float fDistance);

    bool IsFar() const { return m_bFar; }
    bool IsEnabled() const { return m_bEnabled; }
    CObject3D* GetObject() const { return m_pObject; }
    CModel3D* GetOwnModel() const { return m_pOwnModel; }

private:
    CModel3D* m_pOwnModel = nullptr; // owned
    CModel3D* m_pFarModel = nullptr; // owned; loaded on first use
    CObject3D* m_pObject = nullptr;  // owned
    bool m_bFar = false;
    bool m_bVisible = true;
    bool m_bEnabled = true;
};

// The gun turret of a ground vehicle, ship or train carriage: base, body and gun models scaled
// to the owner and placed from the turret's world transform, turning toward the absolute
// target angles its controller sets at 1.04 rad/s (held at the record's limits), firing bursts
// of its turret gun, its muzzle flash a swap of the gun model's flash surfaces to one of four
// flash textures for two placements. Hidden mode (the far detail level, switched by the
// owner's set) hides the models, makes the angles jump to their targets, places the models
// only every 3 to 6 frames and lets the gun emit only its tracers. Main thread only.
#pragma once

#include "Game/Objects/Weapons/BaseTurret.h"

#include <string>

class CModel3D;
class CObject3D;
class CTexture;
class CTurretControllerManager;
class CTurretGunWeapon;
class CTurretsSetup;

class CVehicleTurret : public CBaseTurret
{
public:
    static constexpr float TURN_RATE = 1.04f;          // rad/s toward the target angles
    static constexpr float AIM_TOLERANCE = 0.2618f;    // rad (15 degrees) from the target to fire
    static constexpr float APPLY_EPSILON = 0.02f;      // rad; smaller angles leave the models as they are
    static constexpr int HIDDEN_PLACE_FRAMES = 3;      // a hidden turret's models wait 3 ...
    static constexpr int HIDDEN_PLACE_EXTRA = 3;       // ... plus up to 3 frames
    static constexpr int FLASH_TEXTURES = 4;
    static constexpr int FLASH_SURFACES = 4;
    static constexpr const char* PLACEHOLDER_TEXTURE = "VorennaProject/Models/Shared_Textures/ABRAKADABRA.dds";

    CVehicleTurret(int iTurretType, CInteractiveObject* pOwner, CTurretsSetup* pSet, float fModelScale);
    ~CVehicleTurret() override;

    // Textures, offsets, models, gun, controller, angles, bursts and description; called once
    // by the set after construction.
    void Setup();

    // ITurretCockpit: absolute target angles (a hidden turret is there at once); the rate
    // inputs and speeds do nothing.
    void SetPitchInput(float /*fInput*/) override {}
    void SetYawInput(float /*fInput*/) override {}
    void SetYaw(float fRadians) override;
    void SetPitch(float fRadians) override;
    void SetYawSpeed(float /*fRadiansPerSecond*/) override {}
    void SetPitchSpeed(float /*fRadiansPerSecond*/) override {}
    void SetButton(int iButton, bool bDown) override;
    // Only within AIM_TOLERANCE of both target angles, not reloading, permitted and armed.
    bool CanFire() const override;

    // CBaseTurret.
    IWeapon* GetWeapon() override;
    CInteractiveObject* GetOwnerObject() override { return m_pOwner; }
    // The base object, or the turret itself without one.
    CEntity3D* GetBaseEntity() override;
    CEntity3D* GetYawEntity() override;
    CEntity3D* GetGunEntity() override;
    // A change shows (false) or hides (true) the turret.
    void SetHidden(bool bHidden) override;
    bool IsHidden() const override { return m_bHidden; }

    // The turret and its models shown or hidden; any flash ends; showing places the models.
    void SetActive(bool bActive) override;
    void OnEnable() override;
    // The base disabling, the AI off, the turret hidden.
    void OnDisable() override;
    // Aim and place the models while enabled; then, when alive, armed and not neutral: the
    // controller (which presses the button again when it wants to fire), gun, cooldown, shot.
    void Update(float fDeltaTime) override;

    // Train carriages' turrets place their models every frame.
    void SetModelThrottling(bool bEnabled) { m_bModelThrottling = bEnabled; }
    bool IsModelThrottling() const { return m_bModelThrottling; }

    float GetYaw() const { return m_fYaw; }
    float GetPitch() const { return m_fPitch; }
    float GetCurrentYaw() const { return m_fCurrentYaw; }
    float GetCurrentPitch() const { return m_fCurrentPitch; }
    float GetTargetYaw() const { return m_fTargetYaw; }
    float GetTargetPitch() const { return m_fTargetPitch; }
    int GetFlashCount() const { return m_iFlashCount; }
    int GetPlacementCount() const { return m_iPlacements; }
    CObject3D* GetGunObject() const { return m_pGunObject; }
    CObject3D* GetBodyObject() const { return m_pBodyObject; }
    CObject3D* GetBaseObject() const { return m_pBaseObject; }
    CTurretControllerManager* GetControllerManager() const { return m_pControllerManager; }
    CTurretsSetup* GetTurretSet() const { return m_pSet; }
    CTurretGunWeapon* GetGun() const { return m_pGun; }
    // The texture a flash surface of the gun model shows now (null without a gun model).
    CTexture* GetSurfaceTexture(int iSurface) const;
    CTexture* GetPlaceholderTexture() const { return m_pPlaceholder; }

    // The rotation of the engine's Euler angles in degrees: yaw about z, then pitch about y,
    // then roll about x, each in the turned frame.
    static OrvexMatrix3x3 EulerDegreesToMatrix(float fYaw, float fPitch, float fRoll);

protected:
    // A shot when the burst rhythm allows one: the gun fires, the shot sound plays, and a flash
    // starts unless one is showing. Update calls it while the controller holds the button down.
    void TryFire();

private:
    void Aim(float fDeltaTime);
    void PlaceModels();
    // Every flash surface back to the placeholder; no flash showing.
    void EndFlash();
    void SetFlashSurfaces(CTexture* const* apTextures);
    bool IsAimingAllowed() const;

    OrvexVector3f m_vBaseOffset;
    OrvexVector3f m_vBodyOffset;
    OrvexVector3f m_vGunOffset;
    bool m_bBaseOffset = false;
    bool m_bBodyOffset = false;
    bool m_bGunOffset = false;
    CObject3D* m_pGunObject = nullptr;  // owned
    CObject3D* m_pBodyObject = nullptr; // owned
    CObject3D* m_pBaseObject = nullptr; // owned; only with a base model
    CModel3D* m_pBodyModel = nullptr;   // owned
    CModel3D* m_pGunModel = nullptr;    // owned
    CModel3D* m_pBaseModel = nullptr;   // owned
    CTurretGunWeapon* m_pGun = nullptr; // owned
    float m_fYaw = 0.0f;                // rad, applied
    float m_fPitch = 0.0f;
    float m_fCurrentYaw = 0.0f;
    float m_fCurrentPitch = 0.0f;
    float m_fTargetYaw = 0.0f;
    float m_fTargetPitch = 0.0f;
    float m_fYawMax = 0.0f;             // rad
    float m_fYawMin = 0.0f;
    float m_fPitchMax = 0.0f;
    float m_fPitchMin = 0.0f;
    float m_fModelScale;
    CTurretControllerManager* m_pControllerManager = nullptr; // owned
    bool m_bFireButton = false;
    std::string m_sShotSound; // played at each shot when set; nothing sets it yet
    CInteractiveObject* m_pOwner; // not owned
    CTurretsSetup* m_pSet;        // not owned
    int m_iFlashCount = -1;       // placements since the flash began; -1 none showing
    int m_iFlashDuration = 1;
    CTexture* m_pPlaceholder = nullptr; // owned
    CTexture* m_apFlashTextures[FLASH_TEXTURES] = {}; // owned
    bool m_bHidden = true;
    int m_iModelFrames = 100;
    int m_iPlaceThreshold = 0;
    bool m_bModelThrottling = true;
    int m_iPlacements = 0;
};

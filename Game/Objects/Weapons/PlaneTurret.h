// A gun position of a bomber: three entities (base, yaw ring, gun) under the turret, turned by
// rate inputs added up over time within the record's limits (or freely), firing bursts of its
// turret gun while the plane's set allows it, with the record's shot sound and, for the five
// gunner-minigame types, muzzle flashes from a fixed pool of emitters reused in rotation. An
// AI controller drives the others (it aims and presses the fire button); the minigame types
// have none. Nothing is allocated per shot. Main thread only.
#pragma once

#include "Game/Objects/Weapons/BaseTurret.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CParticleEmitterCached;
class CTurretControllerManager;
class CTurretGunWeapon;
class CTurretsSetup;

class CPlaneTurret : public CBaseTurret
{
public:
    // Turret types of the gunner minigame: no controller, single shots.
    static constexpr int FIRST_MINIGAME_TYPE = 52;
    static constexpr int LAST_MINIGAME_TYPE = 56;
    // 15 degrees per second.
    static constexpr float TURN_SPEED = 6.2831855f / 24.0f; // rad/s
    // Angles this small are not applied to the entities.
    static constexpr float ANGLE_EPSILON = 1.19e-7f; // rad

    CPlaneTurret(int iTurretType, CInteractiveObject* pOwnerPlane, CTurretsSetup* pSet);
    ~CPlaneTurret() override;

    // Flashes, entities, gun, angles, bursts, controller and description; called once by the
    // set after construction.
    void Setup();

    // ITurretCockpit.
    void SetPitchInput(float fInput) override { m_fPitchInput = fInput; }
    void SetYawInput(float fInput) override { m_fYawInput = fInput; }
    void SetYaw(float fRadians) override { m_fBaseYaw = fRadians; }
    void SetPitch(float fRadians) override { m_fBasePitch = fRadians; }
    void SetYawSpeed(float fRadiansPerSecond) override { m_fYawSpeed = fRadiansPerSecond; }
    void SetPitchSpeed(float fRadiansPerSecond) override { m_fPitchSpeed = fRadiansPerSecond; }
    void SetButton(int iButton, bool bDown) override;
    bool CanFire() const override;

    // CBaseTurret.
    IWeapon* GetWeapon() override;
    CInteractiveObject* GetOwnerObject() override { return m_pOwnerPlane; }
    CEntity3D* GetBaseEntity() override { return m_pBaseEntity; }
    CEntity3D* GetYawEntity() override { return m_pYawEntity; }
    CEntity3D* GetGunEntity() override { return m_pGunEntity; }

    // The turret and its three entities shown or hidden.
    void SetActive(bool bActive) override;
    // The base enabling, then the AI on unless the turret is dead; disabling turns it off.
    void OnEnable() override;
    void OnDisable() override;
    // Nothing beyond the base while disabled, dead or on a neutral owner; otherwise controller,
    // gun, angles within the limits, cooldown, and a shot while permitted, armed and pressed.
    void Update(float fDeltaTime) override;

    float GetYaw() const { return m_fYaw; }
    float GetPitch() const { return m_fPitch; }
    float GetAccumulatedYaw() const { return m_fAccumulatedYaw; }
    float GetAccumulatedPitch() const { return m_fAccumulatedPitch; }
    int GetEmitterCount() const { return m_iEmitterCount; }
    int GetFlashPositionCount() const { return m_iFlashPositionCount; }
    int GetNextEmitterIndex() const { return m_iNextEmitter; }
    CTurretControllerManager* GetControllerManager() const { return m_pControllerManager; }
    CTurretsSetup* GetTurretSet() const { return m_pSet; }
    CTurretGunWeapon* GetGun() const { return m_pGun; }

private:
    void TryFire();
    void Flash();

    CEntity3D* m_pGunEntity = nullptr;  // owned
    CEntity3D* m_pYawEntity = nullptr;  // owned
    CEntity3D* m_pBaseEntity = nullptr; // owned
    CTurretGunWeapon* m_pGun = nullptr; // owned
    float m_fYaw = 0.0f;                // rad, applied
    float m_fPitch = 0.0f;              // rad, applied
    float m_fAccumulatedYaw = 0.0f;
    float m_fAccumulatedPitch = 0.0f;
    float m_fBaseYaw = 0.0f;
    float m_fBasePitch = 0.0f;
    float m_fYawSpeed = 0.0f;           // rad/s
    float m_fPitchSpeed = 0.0f;         // rad/s
    float m_fYawMax = 0.0f;             // degrees
    float m_fYawMin = 0.0f;
    float m_fPitchMax = 0.0f;
    float m_fPitchMin = 0.0f;
    int m_iFlashPositionCount = 0;
    int m_iEmitterCount = 0;
    CVectorSimple<CParticleEmitterCached*> m_Emitters{5, 1.5f}; // owned
    int m_iNextEmitter = 0;
    const OrvexVector3f* m_pFlashPositions = nullptr; // a table of the flash effects
    CTurretControllerManager* m_pControllerManager = nullptr; // owned
    float m_fYawInput = 0.0f;
    float m_fPitchInput = 0.0f;
    bool m_abButtons[4] = {};
    CInteractiveObject* m_pOwnerPlane; // not owned
    CTurretsSetup* m_pSet;             // not owned
};

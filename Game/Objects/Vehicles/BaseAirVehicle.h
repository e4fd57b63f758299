// A non-plane object in the air, such as a balloon: it hangs where the scene put it, falls when
// destroyed, crashes when it touches the ground or a static object (also while intact), and is
// switched off one second after the crash. Two air vehicles that touch destroy each other. It
// publishes its state (SAirVehicleState: 0 intact, 1 falling, 2 crashed, 3 switched off, 4 not
// started) through its state event; its control manager follows it. Its body is a convex hull
// of its record's model, group 64. It gets no turrets. Main thread only.
#pragma once

#include "Game/Objects/Vehicles/BaseVehicle.h"
#include "Game/Objects/Vehicles/VehicleStates.h"

class CAirVehicleControlManager;
class CPhysXInteractiveCollisionalObject;

class CBaseAirVehicle : public CBaseVehicle
{
public:
    static constexpr int BODY_GROUP = 64;
    static constexpr int BODY_MASK = 0x40040;
    static constexpr int DESTROYED_MASK = 14;
    static constexpr int GROUND_GROUPS = 0xE;
    static constexpr float CRASH_TIME = 1.0f; // s from the crash to switching off

    explicit CBaseAirVehicle(int iVehicleType);
    ~CBaseAirVehicle() override;

    int GetVehicleType() const { return m_iVehicleType; }
    // Any other state than the current one: previous = current, current = it, the event fires.
    void SetAirVehicleState(int iState);
    const SAirVehicleState& GetAirVehicleState() const { return m_State; }
    TVehicleStateEvent<SAirVehicleState>& GetStateEvent() { return m_StateEvent; }
    CAirVehicleControlManager* GetAirControlManager() const { return m_pManager; }
    CPhysXInteractiveCollisionalObject* GetBody() const { return m_pBody; }
    float GetCrashTimer() const { return m_fCrashTimer; }

    void OnEnable() override { CBaseVehicle::OnEnable(); }
    void OnDisable() override { CBaseVehicle::OnDisable(); }
    // True adds the body to the entity's collisional set, false empties it.
    void OnEnabledChanged(bool bEnabled) override;
    // The vehicle's damage; then, last contact first: ground or static object crashes it,
    // another air vehicle destroys it.
    void OnObjectCollision(ICollisionallObject3dInterface::SCollisionInfo* pCollision) override;
    // Only while enabled.
    void OnBulletHit(IBullet* pBullet, int iPartIndex) override;
    // The vehicle's update; after a crash the timer runs and switches the vehicle off.
    void Update(float fDeltaTime) override;
    void OnWeaponFired(IWeapon* pWeapon) override { CBaseVehicle::OnWeaponFired(pWeapon); }
    // The base reaction; the body hears only the ground; the vehicle falls.
    void OnDestroyed(CInteractiveObject* pObject) override;
    void CreateComponents() override;

private:
    // Crashed: the body stops listening and leaves, the model disappears; switched off:
    // disabled.
    void OnStateChanged(const SAirVehicleState& state);

    SAirVehicleState m_State;
    int m_iVehicleType;
    CAirVehicleControlManager* m_pManager = nullptr; // owned (also the control extension's)
    TVehicleStateEvent<SAirVehicleState> m_StateEvent{5};
    CPhysXInteractiveCollisionalObject* m_pBody = nullptr; // owned
    float m_fCrashTimer = 0.0f;
    bool m_bListening = false;
};

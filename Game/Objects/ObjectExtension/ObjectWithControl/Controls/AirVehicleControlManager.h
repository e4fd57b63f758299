// The control manager of an air vehicle (a balloon): standing in the air while intact,
// falling once destroyed, nothing after the crash. The falling control takes its fall from
// the height above the ground when it starts: it drifts the vehicle backwards with growing
// speed, pitches it over and spins it up about its vertical axis, and sinks it with a
// constant downward acceleration, until the vehicle reports ground contact. Owns its controls.
// Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/ObjectControl.h"
#include "Game/Objects/Vehicles/VehicleStates.h"

class CBaseVehicle;

class CVehicleFallingControl : public IObjectControl
{
public:
    // The height is taken as at least this, the time of the drift, pitch and spin as at least
    // MIN_TIME: a vehicle on, below or without ground under it gets finite rates.
    static constexpr float MIN_HEIGHT = 1.0f;
    static constexpr float MIN_TIME = 0.1f; // s
    static constexpr float SINK_ACCELERATION = 2.4f;

    explicit CVehicleFallingControl(CBaseVehicle* pOwner) : m_pOwner(pOwner) {}
    // The fall from the owner's height above the nearer of terrain and water.
    void Activate() override;
    void Deactivate() override {}
    // Drift backwards and sink; returns 0.
    float SetPosition(float fDeltaTime) override;
    // Spin, and while the time lasts pitch over and spin up.
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;

    // The fall's set-up for a height: time, pitch rate (with the random factor r in [0, 1]),
    // drift and yaw accelerations.
    struct SFallSetup
    {
        float m_fHeight;
        float m_fTime;
        float m_fPitchRate;
        float m_fDriftAcceleration;
        float m_fYawAcceleration;
    };
    static SFallSetup ComputeFall(float fHeight, float fRandom);

    float GetHeight() const { return m_fHeight; }
    float GetVerticalSpeed() const { return m_fVerticalSpeed; }
    float GetDriftSpeed() const { return m_fDriftSpeed; }
    float GetDriftAcceleration() const { return m_fDriftAcceleration; }
    float GetYawRate() const { return m_fYawRate; }
    float GetYawAcceleration() const { return m_fYawAcceleration; }
    float GetPitchRate() const { return m_fPitchRate; }
    float GetTimeLeft() const { return m_fTimeLeft; }

private:
    CBaseVehicle* m_pOwner;
    OrvexVector3f m_vAngularVelocity;
    float m_fHeight = 0.0f;
    float m_fVerticalSpeed = 0.0f;
    float m_fDriftSpeed = 0.0f;
    float m_fDriftAcceleration = 0.0f;
    float m_fYawRate = 0.0f;
    float m_fYawAcceleration = 0.0f;
    float m_fPitchRate = 0.0f;
    float m_fTimeLeft = 0.0f;
};

class CAirVehicleControlManager : public IControlManager
{
public:
    static constexpr int CONTROL_SLOTS = 4;

    // The stand control at the owner's global position and the falling control.
    explicit CAirVehicleControlManager(CBaseVehicle* pOwner);
    ~CAirVehicleControlManager() override;
    CAirVehicleControlManager(const CAirVehicleControlManager&) = delete;
    CAirVehicleControlManager& operator=(const CAirVehicleControlManager&) = delete;

    // current = state, previous = previous; the new state's control is activated.
    void OnStateChanged(const SAirVehicleState& state);
    void OnStateChangedByValue(SAirVehicleState state) { OnStateChanged(state); }

    void Update(float fDeltaTime) override;
    // The current control's; 0 without one.
    float SetPosition(float fDeltaTime) override;
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;
    void Deactivate() override {}

    int GetCurrentState() const { return m_iCurrentState; }
    int GetPreviousState() const { return m_iPreviousState; }
    IObjectControl* GetControl(int iState) const;
    CVehicleFallingControl* GetFallingControl() const;

private:
    [[maybe_unused]] CBaseVehicle* m_pOwner; // not owned
    IObjectControl* m_apControls[CONTROL_SLOTS] = {};
    int m_iCurrentState = SAirVehicleState::NOT_STARTED;
    int m_iPreviousState = SAirVehicleState::NOT_STARTED;
    OrvexVector3f m_vAngularVelocity;
};

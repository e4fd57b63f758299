// Three small controls of the vehicles' control managers: standing still, following the
// physics simulation of the vehicle's body, and coasting to a stop after destruction while
// swinging 35 degrees to a random side. Owners are not owned. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/ObjectControl.h"

class CBaseVehicle;
class CEntity3D;

// No motion; places its owner once, when made.
class CVehicleStandControl : public IObjectControl
{
public:
    // The owner's local position becomes vPosition.
    CVehicleStandControl(CEntity3D* pOwner, const OrvexVector3f& vPosition);
    void Activate() override {}
    void Deactivate() override {}
    float SetPosition(float /*fDeltaTime*/) override { return 0.0f; }
    const OrvexVector3f* SetOrientation(float /*fDeltaTime*/) override { return &m_vAngularVelocity; }

private:
    OrvexVector3f m_vAngularVelocity;
    CEntity3D* m_pOwner;
};

// The vehicle goes where its body's simulation takes it; the speed reported stays the one it
// had when the simulation started.
class CVehicleSimulationControl : public IObjectControl
{
public:
    explicit CVehicleSimulationControl(CBaseVehicle* pOwner) : m_pOwner(pOwner) {}
    // Starts the body's simulation at rest.
    void Activate() override;
    void Deactivate() override {}
    // The owner at the simulated position; the stored speed.
    float SetPosition(float fDeltaTime) override;
    // The owner turned as the body is.
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;
    void SetSpeed(float fSpeed) override { m_fSpeed = fSpeed; }
    float GetSpeed() const { return m_fSpeed; }

private:
    CBaseVehicle* m_pOwner;
    float m_fSpeed = 0.0f;
    OrvexVector3f m_vAngularVelocity;
};

// A destroyed vehicle coasts along its forward axis for 15 s, slowing as a^4 of the time left,
// and swings 35 degrees to a random side during its first second; then its owner is stopped
// for good (its vehicle state 5). Without speed it stops at once.
class CVehicleDyingControl : public IObjectControl
{
public:
    static constexpr float DURATION = 15.0f; // s
    static constexpr float TOTAL_TURN = 6.2831855f * 0.097222224f; // rad: 35 degrees

    explicit CVehicleDyingControl(CBaseVehicle* pOwner) : m_pOwner(pOwner) {}
    void Activate() override;
    void Deactivate() override {}
    // Elapsed time; past the duration the owner is stopped for good.
    void Update(float fDeltaTime) override;
    // Moves the owner on by the slowed speed; returns the stored speed.
    float SetPosition(float fDeltaTime) override;
    // The swing, while it lasts.
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;
    void SetSpeed(float fSpeed) override { m_fSpeed = fSpeed; }

    float GetElapsed() const { return m_fElapsed; }
    float GetDuration() const { return m_fDuration; }
    float GetSpeed() const { return m_fSpeed; }
    float GetTotalTurn() const { return m_fTotalTurn; }
    float GetTurnSign() const { return m_fTurnSign; }
    // 1 at the start, falling as a^4 to 0 at the end; 0 without a duration.
    float GetSpeedFactor() const;

private:
    CBaseVehicle* m_pOwner;
    float m_fElapsed = 0.0f;
    float m_fDuration = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fTotalTurn = 0.0f;
    float m_fTurned = 0.0f;
    float m_fTurnSign = 0.0f;
    OrvexVector3f m_vAngularVelocity;
};

// Turns the entity about its vertical axis by the angle in degrees (the engine's Euler set-up).
void RotateVehicleAboutVertical(CEntity3D* pEntity, float fDegrees);

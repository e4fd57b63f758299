// The control manager of a ground vehicle: one control per vehicle state (stand, path, vehicle
// path, simulation, dying; none when stopped for good or not started), switched by the
// vehicle's state event, and the path orders of the scripts and the AI. A finished path
// returns the vehicle to standing. Owns its five controls. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/ObjectControl.h"
#include "Game/Objects/Vehicles/VehicleStates.h"

class CBaseGroundVehicle;
class CPath3D;
class CPathControl;
class CVehicleDyingControl;
class CVehiclePathControl;
class CVehicleSimulationControl;
class CVehicleStandControl;

class CGroundVehicleControlManager : public IControlManager
{
public:
    static constexpr int CONTROL_SLOTS = 6;

    // The stand control at the owner's global position, then the path, vehicle-path,
    // simulation and dying controls.
    explicit CGroundVehicleControlManager(CBaseGroundVehicle* pOwner);
    ~CGroundVehicleControlManager() override;
    CGroundVehicleControlManager(const CGroundVehicleControlManager&) = delete;
    CGroundVehicleControlManager& operator=(const CGroundVehicleControlManager&) = delete;

    // current = state, previous = previous; simulation gets the last speed, dying gets it only
    // after a look-ahead path (state 1); then the new control is activated.
    void OnStateChanged(const SGroundVehicleState& state);
    void OnStateChangedByValue(SGroundVehicleState state) { OnStateChanged(state); }

    // Refused while simulated, dying or stopped (states 3 to 5).
    void FollowPath(CPath3D* pPath, float fSpeed, float fDelay);
    // The vehicle path from its start, or placed at fStart when it is 0 or more (a jump: the
    // engine sound hears no speed from it).
    void FollowVehiclePath(CPath3D* pPath, float fSpeed, bool bLoop, float fStart);
    // On the path of states 1 and 2 only; the vehicle jumps there, which the engine sound
    // does not hear as speed.
    void SetPathPosition(float fT);
    float GetPathPosition() const;
    CPath3D* GetPath() const;

    // The current control's update; a finished path sets the vehicle standing.
    void Update(float fDeltaTime) override;
    // The current control's speed, kept; with no control the last one.
    float SetPosition(float fDeltaTime) override;
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;
    void Deactivate() override {}

    int GetCurrentState() const { return m_iCurrentState; }
    int GetPreviousState() const { return m_iPreviousState; }
    float GetLastSpeed() const { return m_fLastSpeed; }
    IObjectControl* GetControl(int iState) const;
    CPathControl* GetPathControl() const;
    CVehiclePathControl* GetVehiclePathControl() const;
    CVehicleDyingControl* GetDyingControl() const;
    CVehicleSimulationControl* GetSimulationControl() const;

private:
    IObjectControl* CurrentControl() const { return GetControl(m_iCurrentState); }
    bool RefusesPathOrders() const;
    // For half a second the engine sound takes no speed from the vehicle's motion.
    void SuppressEngineVelocity();

    CBaseGroundVehicle* m_pOwner; // not owned
    IObjectControl* m_apControls[CONTROL_SLOTS] = {};
    int m_iCurrentState = SGroundVehicleState::NOT_STARTED;
    int m_iPreviousState = SGroundVehicleState::NOT_STARTED;
    float m_fLastSpeed = 0.0f;
    OrvexVector3f m_vAngularVelocity;
};

// The control manager of a train carriage: one control per carriage state (none when standing
// or not started; the head's path control while it runs; the attached control while the
// carriage follows the one in front; a second attached control once a following carriage is
// destroyed; the head's path control braking at 2 per second squared once the running head is
// destroyed), switched by the carriage's state event. A destroyed control takes over at the t
// its living one had reached, so the train stops where it was hit.
//
// A path order given to a head starts every control of the head and of each of its carriages
// on the path at t = 0. Owns its controls. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/ObjectControl.h"
#include "Game/Objects/Vehicles/VehicleStates.h"

class CPath3D;
class CTrainCarriege;
class CTrainPathControl;

class CTrainControlManager : public IControlManager
{
public:
    static constexpr int CONTROL_SLOTS = 5;
    // How hard a destroyed head brakes (units per second squared).
    static constexpr float DESTROYED_HEAD_DECELERATION = -2.0f;

    // The head's path control (state 1), the attached controls of states 2 and 3 and the
    // braking path control (state 4); state 0 has none.
    explicit CTrainControlManager(CTrainCarriege* pOwner);
    ~CTrainControlManager() override;
    CTrainControlManager(const CTrainControlManager&) = delete;
    CTrainControlManager& operator=(const CTrainControlManager&) = delete;

    // The path position of the current control after its last update.
    virtual float GetPathPosition() const { return m_fT; }
    // Every control on the path at the speed from t = 0, then every carriage the owner holds
    // the same order. The delay is passed on and not used. A missing path or one without a
    // positive length is refused (reported): the train goes on as it was.
    virtual void FollowPath(CPath3D* pPath, float fSpeed, float fDelay);

    // current = state, previous = previous; a carriage destroyed while following, or a head
    // destroyed while running, continues from the t its living control had reached. No control
    // is activated.
    void OnStateChanged(const STrainCarriegeState& state);
    void OnStateChangedByValue(STrainCarriegeState state) { OnStateChanged(state); }

    // The current control's update, position and orientation; then t = its t.
    void Update(float fDeltaTime) override;
    // The speed of the last path order (not the braking speed of a destroyed head).
    float SetPosition(float /*fDeltaTime*/) override { return m_fSpeed; }
    // Always (0, 0, 0, 1).
    const OrvexVector3f* SetOrientation(float /*fDeltaTime*/) override;
    void Deactivate() override {}

    int GetCurrentState() const { return m_iCurrentState; }
    int GetPreviousState() const { return m_iPreviousState; }
    CPath3D* GetPath() const { return m_pPath; }
    float GetSpeed() const { return m_fSpeed; }
    // The control of a state, or null (state 0, or outside 0 .. 4).
    CTrainPathControl* GetControl(int iState) const;

private:
    CTrainCarriege* m_pOwner; // not owned
    CTrainPathControl* m_apControls[CONTROL_SLOTS] = {};
    int m_iCurrentState = STrainCarriegeState::NOT_STARTED;
    int m_iPreviousState = STrainCarriegeState::NOT_STARTED;
    CPath3D* m_pPath = nullptr; // not owned
    float m_fT = 0.0f;
    float m_fSpeed = 0.0f;
};

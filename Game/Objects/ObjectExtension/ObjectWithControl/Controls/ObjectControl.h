// What moves an interactive object frame by frame. The object's control extension calls, each
// frame and in this order, Update, then SetPosition (whose result is the object's speed for
// the frame) and then SetOrientation (whose result is its angular velocity). Objects with
// several modes of motion own a control manager, itself a control, which holds one control per
// state of its owner and forwards the three calls to the control of the current state.
//
// Rates kept by the controls are in radians per second; z is up and an entity's forward axis
// is the first column of its orientation. Main thread only.
#pragma once

#include "Game/GlobalData/BasePlaneConfig.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

// The turning limits a control gives its object's flight model (planes return their own): a
// plane record's block of turn rates, copied by value. Its fields: the largest yaw, pitch and
// roll rates (rad/s), the largest roll disturbance of a damaged plane (rad/s), the scale of the
// visual bank of the steered-target flight, the rate response (1/s), and the responses of each
// rate while it grows towards its sign and while it returns or reverses (1/s). A default block
// has the values of a record before a plane type sets them: rates (0.7, 1, 3, 1), 0.5, 1, 4.5,
// and (0.7, 1, 3, 1) for both responses.
using SAngularVelocityParams = SAngularVelocityConfig;

class IObjectControl
{
public:
    virtual ~IObjectControl() = default;
    // Per-frame bookkeeping before the motion; nothing by default.
    virtual void Update(float /*fDeltaTime*/) {}
    // A control manager made this control the active one.
    virtual void Activate() = 0;
    // The manager switched away from this control: the plane managers call it when a fade
    // ends; the vehicles' managers never do (switching activates the new control only).
    virtual void Deactivate() = 0;
    // Moves the owner for this frame; the owner's speed (units per second).
    virtual float SetPosition(float fDeltaTime) = 0;
    // Turns the owner for this frame; the control's angular velocity, valid while it lives.
    virtual const OrvexVector3f* SetOrientation(float fDeltaTime) = 0;
    // A speed handed over by a manager on some state changes; nothing by default.
    virtual void SetSpeed(float /*fSpeed*/) {}
    virtual void SetOwnerFlag(int /*iFlag*/) {}
    // New turning limits; nothing by default (plane controls keep them).
    virtual void SetAngularVelocityParams(const SAngularVelocityParams& /*params*/) {}
    // Fills the record with the defaults.
    virtual void GetAngularVelocityParams(SAngularVelocityParams& params) { params = SAngularVelocityParams(); }
};

// A control that holds one control per state of its owner. Concrete managers keep the owner,
// the controls by state number (owned: deleted by the manager), the current and previous state
// (both the number of states at first: no control) and switch on the owner's state event:
// current = state, previous = previous state, then the new control's Activate (the old one is
// not told).
class IControlManager : public IObjectControl
{
public:
    void Update(float /*fDeltaTime*/) override {}
    void Activate() override {}
};

// The cockpit: the one point through which whatever flies a plane acts on it (the player's
// manual controllers through their steering mode, the AI pilot, the terrain avoidance,
// scripts). It keeps the pilot's inputs: the steering pair (x roll or side, y pitch, each
// nominally -1 .. 1), the rudder (-1 .. 1), the throttle (-1 minimum power, 0 cruise, +1 full),
// eleven buttons, the look pair, view flags and one pending wingman order. The plane, its
// flight model and its engine read them every frame. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>

class CBasePlane;
class IBullet;

// The eleven cockpit buttons. Held buttons follow their input while it is down; pulse buttons
// are down for the one frame in which the controller reports the press.
enum ECockpitButton : int32_t
{
    CB_PRIMARY_FIRE = 0,    // held: the primary weapon fires while the plane is armed
    CB_SECONDARY_FIRE = 1,  // pulse: the secondary weapon fires once; the plane clears it
    CB_LANDING_GEAR = 2,    // pulse: toggles the landing gear
    CB_PREVIOUS_WEAPON = 3, // pulse: the previous secondary weapon
    CB_NEXT_WEAPON = 4,     // pulse: the next secondary weapon
    CB_TARGET_CAMERA = 5,   // held
    CB_ACE_MODE = 6,        // held
    CB_NEXT_TARGET = 7,     // pulse
    CB_ATTACKER_TARGET = 8, // held
    CB_SECONDARY_AIM = 9,   // held: the aiming view of bombs and torpedoes
    CB_BOOST = 10,          // held
    CB_COUNT = 11,
};

class ICockpit
{
public:
    // Wingman orders; the master AI carries out the ones player 0 gives.
    enum ECockpitOrders : int32_t
    {
        ECO_PROTECT_ME = 0,
        ECO_ATTACK_ANY_TARGET = 1,
        ECO_ATTACK_MY_TARGET = 2,
        ECO_FOLLOW_ME = 3,
        ECO_NONE = 4, // no order pending
    };

    virtual ~ICockpit() = default;
    virtual void SetSteering(const OrvexVector2f& vSteering, float fRudder) = 0;
    virtual OrvexVector2f GetSteering() const = 0;
    virtual float GetRudder() const = 0;
    // The requested throttle, -1 .. 1.
    virtual void SetThrottle(float fThrottle) = 0;
    // The throttle, stored at once; nothing by default.
    virtual void SetThrottleDirect(float /*fThrottle*/) {}
    virtual float GetThrottle() const = 0;
    // iButton: ECockpitButton (not checked).
    virtual void SetButton(int32_t iButton, bool bPressed) = 0;
    virtual bool GetButton(int32_t /*iButton*/) const { return false; }
    virtual void SetViewMode(int32_t /*iFlags*/) {}
    virtual int32_t GetViewMode() const { return 0; }
    virtual void SetOrder(ECockpitOrders eOrder) = 0;
    virtual void SetLook(const OrvexVector2f& /*vLook*/) {}
    // The plane flown through this cockpit.
    virtual CBasePlane* GetPlane() = 0;
    virtual TFunctorArrayOneArg<IBullet*>& GetBulletCreatedEvent() = 0;
    virtual bool IsBoostRequested() const = 0;
    virtual void SetBoostAllowed(bool bAllowed) = 0;
};

// The flight model of every AI plane, and the base of the player's models. It has no physics:
// the speed follows the speed the engine asks for with a first-order lag, the yaw, pitch and
// roll rates follow the rates the cockpit's stick and rudder ask for with a first-order lag,
// and the plane moves straight along its nose. Activating takes over the plane's present
// speed and turn rates. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControl.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

class CSimulationPlaneControl : public CBasePlaneControl
{
public:
    explicit CSimulationPlaneControl(CBasePlane* pPlane);

    // Speed and turn rates from the plane's control extension.
    void Activate() override;
    // speed := e^(-inertia dt) (speed - engine speed) + engine speed; the plane moves along its
    // nose by speed dt. Returns the speed.
    float SetPosition(float fDeltaTime) override;
    // UpdateRates, then the plane turns about its up, left and forward axes by the yaw, pitch
    // and roll rates times dt. Returns the rates.
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;

    // Each rate follows its steering target with a first-order lag whose response (1/s) is the
    // turning limits' inertia for an AI plane; for a player's plane while its AI pilot holds
    // any control, the inertia in the simulation scheme and a quick 10 otherwise; for a plane
    // its player flies, the axis' "in" response while the rate grows in the direction it
    // already turns, else its "out" response.
    void UpdateRates(float fDeltaTime);

    float GetSpeed() const { return m_fSpeed; }
    const OrvexVector3f& GetRates() const { return m_vRates; }

    // The quaternion (axis sin(angle / 2), cos(angle / 2)); the axis is not normalised.
    static OrvexQuaternion AxisTurn(const OrvexVector3f& vAxis, float fAngle);

protected:
    // The plane's world orientation turned by the rates times dt about its world up, left and
    // forward axes (read before any turn), in that order; the plane is not changed.
    OrvexQuaternion TurnByRates(float fDeltaTime) const;
    // Whether the plane belongs to a player (its description's player index is not 0).
    bool IsPlayerPlane() const;
    // The steering scheme of the plane's controller manager (EManualControllerMode).
    int32_t GetSteeringMode() const;

    float m_fSpeed = 0.0f;  // units/s
    OrvexVector3f m_vRates; // rad/s: yaw, pitch, roll; w 1
};

// The plane's virtual plane (when it has one) takes the plane's world position.
void PlaceVirtualPlaneAtPlane(CBasePlane* pPlane);

// The response of an AI pilot steering a player's plane outside the simulation scheme (1/s).
constexpr float PLANE_AI_HANDOVER_RATE_RESPONSE = 10.0f;
// A rate times its target above this counts as turning the same way (rad^2/s^2).
constexpr float PLANE_RATE_SAME_SIGN_THRESHOLD = 0.01f;

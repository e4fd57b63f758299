// The shared base of the player's flight models (never used alone). On top of the AI model's
// lagging turn rates it flies a point mass: each frame the velocity starts from the last
// speed carried along the present nose and adds lift, gravity, thrust and a speed-dependent
// drag whose balance points come from the engine's speeds, the plane's damage and its landing
// gear; a vertical bump after a plane-to-plane contact; a random roll disturbance while the
// wings are damaged (listened for on the plane's physical-state event from Activate to
// Deactivate); and the player's shaping of the steering rates: a stronger roll in one view
// mode and the stick's loss of effect near the top of the mission area. Main thread only.
#pragma once

#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/SimulationPlaneControl.h"
#include "OrvexEngine/Interface/Math/RandomContinuousFunction.h"

class CPlayerSimulationPlaneControl : public CSimulationPlaneControl
{
public:
    // A line y = slope x + offset of the drag and thrust model.
    struct SLine
    {
        float m_fSlope;
        float m_fOffset;
        float At(float x) const { return m_fSlope * x + m_fOffset; }
    };

    // Lift and gravity, units/s^2: level flight between the engine's minimum and maximum
    // speeds holds its height.
    static constexpr float GRAVITY = 12.0f;
    // Vertical speed of a full collision bump (units/s); it fades quadratically over 2 s.
    static constexpr float BUMP_SPEED = 40.0f;
    static constexpr float BUMP_FADE_RATE = 0.5f; // bump strength lost per second

    explicit CPlayerSimulationPlaneControl(CBasePlane* pPlane);
    // Leaves the plane's physical-state event when still listening.
    ~CPlayerSimulationPlaneControl() override;

    // The velocity step; runs before the frame's position and orientation steps.
    void Update(float fDeltaTime) override;
    // The AI model's take-over; the player speed becomes the plane's (its cruise speed when the
    // plane stands still), the velocity points along the nose, no turbulence, no bump; starts
    // listening to the plane's physical-state event.
    void Activate() override;
    // Stops listening to the plane's physical-state event.
    void Deactivate() override;
    // Speed and velocity along the nose take the value.
    void SetSpeed(float fSpeed) override;
    // The base rates; in view mode bit 0 the roll is scaled by 2c + 1 (c the up axis' vertical
    // share: triple authority upright, reversed inverted); all three fade with the plane's
    // altitude influence.
    OrvexVector3f GetSteeringRates() override;

    // The drag along the nose at speed s. Its lines put the balance with the thrust at the
    // minimum speed for throttle 0, at the damaged plane's cruise point for throttle 0.5 and at
    // its reachable top speed for throttle 1; a line a frame cannot recompute keeps its last
    // value.
    float ComputeSpeedForce(float fSpeed);
    // The turbulence range from the wings' damage (parts 1 and 2 the left side, 3 and 4 the
    // right; part 0 for a plane with one part; a part the plane does not have counts as intact).
    void OnPhysicalStateChanged(const CInteractiveObject::SPhysicalState& state);
    // A full bump, upwards or downwards (another plane hit this one).
    void Bump(bool bUpward);
    // Turn rates to 0 (w kept).
    void ResetRates();

    float GetPlayerSpeed() const { return m_fPlayerSpeed; }
    const OrvexVector3f& GetVelocity() const { return m_vVelocity; }
    float GetBump() const { return m_fBump; }
    const CRandomContinuousFunction& GetTurbulence() const { return m_Turbulence; }
    const SLine& GetLowDragLine() const { return m_LowDrag; }
    const SLine& GetHighDragLine() const { return m_HighDrag; }

protected:
    // The plane moves by velocity dt; its virtual plane (when it has one) is placed at it.
    void MoveAlongVelocity(float fDeltaTime);
    // q turned by the ceiling turn about F x (0, 0, 1), F the forward axis given, by
    // (F.z + 1) times the altitude influence times dt: near the top of the mission area the
    // nose is pulled down, most strongly when it points straight up. The axis is not
    // normalised, so the turn shrinks with the horizontal length of F.
    OrvexQuaternion CeilingTurn(const OrvexQuaternion& q, const OrvexVector3f& vForward, float fDeltaTime) const;

    // The engine's values the model reads (throttle 0 .. 1 and the speeds of its balance
    // points); the motion data's speeds and the cockpit's throttle while the plane has none.
    float GetEngineThrottle() const;
    float GetEngineMinSpeed() const;
    float GetEngineCruiseSpeed() const;
    float GetEngineTopSpeed(float fSpeed) const;
    // The plane's closeness to the top of the mission area, 0 .. 1.
    float GetAltitudeInfluence() const;

    float m_fPlayerSpeed = 0.0f; // units/s, the velocity's length
    OrvexVector3f m_vVelocity;   // units/s
    float m_fBump = 0.0f;        // 0 .. 1
    float m_fBumpSign = 0.0f;    // +1 up, -1 down
    CRandomContinuousFunction m_Turbulence{0.0f, 0.0f}; // roll disturbance, rad/s
    SLine m_LowDrag{1.0f, -0.0f};  // below the cruise speed
    SLine m_HighDrag{1.0f, -0.0f}; // from the cruise speed up
    SLine m_DamageLine{0.0f, 0.0f}; // reachable top speed over the parts' health; set by each drag step
    SLine m_ThrustLine{0.0f, 0.0f}; // thrust over the throttle
    bool m_bLowDragSet = false;    // the low line was computed by a frame
    bool m_bListening = false;     // subscribed to the physical-state event
};

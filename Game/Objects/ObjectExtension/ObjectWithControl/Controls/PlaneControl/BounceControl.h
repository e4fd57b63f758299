// The half-second detour of a flying plane after it touched the ground: the plane is pushed
// up along its up axis (strongly at first, fading to nothing over the half second), keeps its
// speed along its nose, and is kicked by the side it touched (the nose, the left or the right
// wing), scaled by how steep the contact was: the nose up, and a roll that a plane with a
// virtual plane shows as a bank and a plane without one takes as a turn about its up axis. The
// pilot's stick and rudder are cancelled while it runs. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControl.h"

struct SPlaneCollisionInfo;

class CBounceControl : public CBasePlaneControl
{
public:
    // Vertical push per degree of contact angle, units/s.
    static constexpr float AMPLITUDE_PER_DEGREE = 5.0f;
    // The push and the kick fade as (2t - 1)^2 over this time (s) and are 0 after it.
    static constexpr float PUSH_TIME = 0.5f;
    // The turn rates follow the kick with this response (1/s).
    static constexpr float SMOOTHING_RATE = 2.0f;

    explicit CBounceControl(CBasePlane* pPlane);

    // Speed, reported and smoothed rates from the plane's.
    void Activate() override;
    // The kick of a contact (angle a in degrees): a nose contact pitches by 0.2 a and rolls at
    // random within +-0.15 a; a wing contact rolls by -+0.15 a and pitches by 0.04 a.
    void Start(const SPlaneCollisionInfo& info);
    // Up by (2t - 1)^2 amplitude dt for t <= 0.5, then along the nose by speed dt; the virtual
    // plane follows. Returns the speed.
    float SetPosition(float fDeltaTime) override;
    // Turns by the smoothed kick, cancels the pilot's stick and rudder, returns the reported
    // rates (fading from the plane's rates at activation).
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;

    float GetElapsed() const { return m_fElapsed; }
    float GetAmplitude() const { return m_fAmplitude; }
    const OrvexVector3f& GetBounceRates() const { return m_vBounceRates; }
    const OrvexVector3f& GetSmoothedRates() const { return m_vSmoothedRates; }

private:
    // (2t - 1)^2 over the first half second, then 0.
    float Envelope() const;

    float m_fSpeed = 0.0f;          // units/s
    OrvexVector3f m_vShapedRates;   // this frame's kick (x yaw, y pitch, z roll)
    OrvexVector3f m_vBounceRates;   // the kick set by Start
    OrvexVector3f m_vReportedRates; // returned as the angular velocity
    OrvexVector3f m_vSmoothedRates; // what turns the plane
    float m_fElapsed = 0.0f;        // s since Start
    float m_fAmplitude = 0.0f;      // units/s
};

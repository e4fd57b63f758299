// The plane control of the landing state: after the touchdown on a landing place it pulls the
// plane down onto the surface over the record's Landing maxTime with a small bump halfway,
// brings the attitude from the approach to the ground attitude, steers with the rudder and
// brakes or speeds up with the throttle. It ends in the landed state once that time has passed
// with the wings level, or at once when the plane stops; full throttle at take-off speed is a
// touch and go. Over no surface the plane falls, though not within its first 0.5 s, in which it
// keeps its height. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControl.h"

class CLandingPlaneControl : public CBasePlaneControl
{
public:
    // Within this time (s) a landing over no surface does not fall.
    static constexpr float NO_SURFACE_GRACE = 0.5f;
    // The wings count as level below this |left.z|.
    static constexpr float LEVEL_WINGS = 0.01f;
    static constexpr float TOUCH_AND_GO_THROTTLE = 0.8f;

    explicit CLandingPlaneControl(CBasePlane* pPlane);

    void Activate() override;
    // Leaving for any state but landed gives the landing place up.
    void Deactivate() override;
    float SetPosition(float fDeltaTime) override;
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;

    float GetSpeed() const { return m_fSpeed; }
    float GetElapsed() const { return m_fElapsed; }
    float GetWheelHeight() const { return m_fWheelHeight; }
    // The touchdown bump's share at time t of a touchdown lasting T: 1 at T/2, 0 outside the
    // middle half.
    static float Bump(float t, float T);

private:
    OrvexVector3f m_vRates; // (0, 0, 0, 1)
    float m_fSpeed = 0.0f;
    float m_fSpeedResponse;
    float m_fSlowingResponse;
    float m_fElapsed = 0.0f;
    float m_fSteeringRate;
    float m_fGroundTilt;   // degrees
    float m_fWheelHeight;
    float m_fTouchdownTime;
};

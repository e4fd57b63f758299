// The plane control of the landed state: the plane rolls on its wheels along its heading,
// steered by the rudder, held on the runway or the terrain, tilted back by the record's
// suspension angle while slow, shaken a little by the ground. The throttle accelerates it
// without limit or brakes it (a throttle at cruise brakes a rolling plane); at take-off speed
// with full throttle and permission it takes off. Off the runway onto terrain faster than 0.35
// of its top speed it crashes; over no surface it falls. An AI-flown flying boat resting here
// is crashed within a second. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControl.h"

class CLandedPlaneControl : public CBasePlaneControl
{
public:
    static constexpr float TAKE_OFF_THROTTLE = 0.8f;
    // Off the runway faster than this share of the top speed: a crash.
    static constexpr float CRASH_SPEED_SHARE = 0.35f;
    // A throttle this close to cruise brakes a rolling plane.
    static constexpr float CRUISE_BAND = 0.03f;

    explicit CLandedPlaneControl(CBasePlane* pPlane);

    void Activate() override;
    void Deactivate() override;
    float SetPosition(float fDeltaTime) override;
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;
    void SetSpeed(float fSpeed) override { m_fSpeed = fSpeed; }

    float GetSpeed() const { return m_fSpeed; }
    float GetTilt() const { return m_fTilt; }

private:
    float m_fSpeed = 0.0f;
    OrvexVector3f m_vRates; // (0, 0, 0, 1)
    float m_fSpeedResponse;
    float m_fSlowingResponse;
    float m_fGroundTilt; // degrees
    float m_fTilt = 0.0f;
    float m_fWheelHeight;
    float m_fElapsed = 0.0f;
    float m_fGroundOffset = 0.0f;
    float m_fCheckTimer = 1.0f;
};

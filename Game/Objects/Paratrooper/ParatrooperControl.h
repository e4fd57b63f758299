// The paratrooper's motion: free fall with a forward throw, the slowing fall while the canopy
// opens, and the glide under the player's steering (forward speed and descent slower near the
// ground), plus the canopy's swing that turns and rolls the paratrooper. Its own control, not an
// object control; the fall speed, drift and swing are kept between jumps. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Math/Vector3f.h"

class CParatrooper;

class CParatrooperControl
{
public:
    static constexpr float BASE_SPEED = 30.0f;       // forward glide speed before the offset
    static constexpr float SPEED_OFFSET_LIMIT = 15.0f;
    static constexpr float MAX_FALL_SPEED = 50.0f;    // free fall
    static constexpr float FALL_ACCELERATION = 25.0f; // per second, free fall
    static constexpr float OPEN_FALL_SPEED = 20.0f;   // the fall the canopy brakes towards
    static constexpr float DESCENT = 20.0f;           // glide descent per second at k = 1
    static constexpr float PIVOT_HEIGHT = 4.0f;       // the swing turns the body about a point this far below it

    explicit CParatrooperControl(CParatrooper* pOwner) : m_pOwner(pOwner) {}
    virtual ~CParatrooperControl() = default;

    // Moves the owner by its state; returns the speed offset + 30.
    float UpdatePosition(float fDt, bool bObstacleAhead);
    // The canopy's swing from the steering; turns the owner; returns the swing vector.
    const OrvexVector3f& UpdateSwing(float fDt);
    float GetFallSpeed() const { return m_fFallSpeed; }
    float GetSpeedOffset() const { return m_fSpeedOffset; }
    float GetDrift() const { return m_fDrift; }
    const OrvexVector3f& GetSwing() const { return m_vSwing; }

private:
    void UpdateGlide(float fDt, bool bObstacleAhead);

    CParatrooper* m_pOwner; // not owned
    float m_fSpeedOffset = 0.0f;
    float m_fFallSpeed = -2.0f;
    float m_fDrift = 10.0f;
    OrvexVector3f m_vSwing{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vSteering; // x, y, x
};

// The steer actions that do not steer at a point in the air: hold the present course with the
// wings level, climb or descend to an altitude on the present heading, roll to a bank angle,
// steer with the rudder alone on the ground (taxiing, the landing roll) and mirror the plane's
// own turn rates into the stick while something else moves it.
#pragma once

#include "Game/Controllers/AI/Orders_PP/Action.h"
#include "Game/Controllers/AI/Orders_PP/SteerMath.h"

// Steers along the course the plane had at Start, levelling the wings and never banking; done
// when the nose is within the threshold. The time left is kept for the orders, not tested.
class CSteerAction_KeepDirection_PP : public CSteerAction_KeepDirection
{
public:
    explicit CSteerAction_KeepDirection_PP(ICockpit* pCockpit);
    // Threshold 0.05, the direction the plane's forward axis now.
    void Start(float fDuration) override;
    int32_t Execute(float fDeltaTime) override;
    float GetTimeLeft() const { return m_fTimeLeft; }

private:
    float m_fTimeLeft = 0.0f;
    float m_fThreshold = 0.0f;
    OrvexVector3f m_vDirection; // (0, 0, 0, 1)
};

// Climbs or descends on the heading the plane had when asked (the negated up axis when its nose
// pointed straight up or down), weighing the heading 100 times the height error; done when the
// nose is level (|forward.z| < 0.05) and the height within 0.1.
class CSteerAction_SetAltitude_PP : public CSteerAction_SetAltitude
{
public:
    explicit CSteerAction_SetAltitude_PP(ICockpit* pCockpit);
    void SetAltitude(float fAltitude) override;
    int32_t Execute(float fDeltaTime) override;
    const OrvexVector3f& GetHeading() const { return m_vHeading; }
    float GetAltitude() const { return m_fAltitude; }

private:
    float m_fAltitude = 0.0f;
    OrvexVector3f m_vHeading; // (0, 0, 0, 1)
    float m_fAltitudeTolerance = 0.0f;
    float m_fLevelTolerance = 0.0f;
};

// Rolls to a bank angle measured against the side vector fixed when asked; damped by the roll
// rate over the plane type's steering factor. Done (writing nothing) within 0.05 degrees with the
// up axis on the asked side.
class CSteerAction_SetRotation_PP : public CSteerAction_SetRotation
{
public:
    explicit CSteerAction_SetRotation_PP(ICockpit* pCockpit);
    // Wrapped into [-pi, pi]; a negative angle is stored as angle + pi against the opposite side.
    void SetAngle(float fAngle) override;
    int32_t Execute(float fDeltaTime) override;
    // The angle (radians) within which the bank counts as reached, after SetAngle (which sets
    // 0.05 degrees).
    void SetAngleTolerance(float fTolerance) { m_fAngleTolerance = fTolerance; }
    float GetAngleTolerance() const { return m_fAngleTolerance; }
    float GetBankAngle() const { return m_fBankAngle; }
    int8_t GetSideSign() const { return m_iSideSign; }

private:
    float m_fBankAngle = 0.0f;
    float m_fAngleTolerance = 0.0f;
    OrvexVector3f m_vSide; // (0, 0, 0, 1)
    int8_t m_iSideSign = 1;
    float m_fRateFactor;
};

// On the ground: the rudder alone towards a point on the ground plane (its z is dropped); never
// finishes unless the target is the plane's position. A target more than about 162 degrees off
// the nose always turns the same way; the rudder curve is quadratic within 200 units, quartic
// beyond.
class CSteerAction_SetDirectionOnGround_PP : public CSteerAction_SetDirection
{
public:
    explicit CSteerAction_SetDirectionOnGround_PP(ICockpit* pCockpit);
    // Threshold 0.05, target (x, y, 0, w); z and the level flag are ignored.
    void SetTarget(float x, float y, float z, float w, bool bLevel) override;
    int32_t Execute(float fDeltaTime) override;
    const OrvexVector3f& GetTarget() const { return m_vTarget; }

private:
    float m_fThreshold = 0.0f;
    OrvexVector3f m_vTarget; // (0, 0, 0, 1)
};

// Landed: the rudder SteerShape(-cs) towards the target; never finishes unless the target is the
// plane's position.
class CSteerAction_SetLandedDirection_PP : public CSteerAction_SetDirection
{
public:
    explicit CSteerAction_SetLandedDirection_PP(ICockpit* pCockpit);
    // The level flag is ignored.
    void SetTarget(float x, float y, float z, float w, bool bLevel) override;
    int32_t Execute(float fDeltaTime) override;
    const OrvexVector3f& GetTarget() const { return m_vTarget; }

private:
    OrvexVector3f m_vTarget; // (0, 0, 0, 1)
};

// The stick and rudder that match the plane's turn: each rate over its maximum, times 100,
// clamped to [-1, 1]; never finishes.
class CSteerAction_FakeSteer_PP : public CSteerAction_SetDirection
{
public:
    explicit CSteerAction_FakeSteer_PP(ICockpit* pCockpit) : CSteerAction_SetDirection(pCockpit, "FakeSteer_PP") {}
    void SetTarget(float /*x*/, float /*y*/, float /*z*/, float /*w*/, bool /*bLevel*/) override {}
    int32_t Execute(float fDeltaTime) override;
};

// The AI steering factor of a plane type: the inertia of its record's AI turn rates.
float GetAISteeringFactor(int32_t iPlaneType);

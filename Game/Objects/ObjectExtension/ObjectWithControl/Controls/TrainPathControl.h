// The motion of a train carriage on a path. CTrainPathControl drives a train's head: its
// place is the path point at t, t grows by speed / length per second, a closed path wraps and
// an open one finishes at t = 1; with a (negative) deceleration it brakes until its speed is
// below 3 and then stands. CTrainAttachedPathControl drives every other carriage: its t is the
// t of the carriage in front after that one's update this frame, less half their summed
// lengths along the path, so that neighbouring carriages keep their spacing on curves; a
// carriage whose place has not yet come past the path's start waits where it stands.
//
// Forward is the path's tangent, side normalise(up x forward), up forward x side, with up the
// world's z. The path and the owner are not owned. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/ObjectControl.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"

class CPath3D;
class CTrainCarriege;

class CTrainPathControl : public IObjectControl
{
public:
    // A braking head stops for good once its speed falls below this (units per second).
    static constexpr float BRAKE_STOP_SPEED = 3.0f;

    explicit CTrainPathControl(CTrainCarriege* pOwner);

    // Starts at t = 0 on the path at the speed, not finished. A path without a positive length
    // cannot be followed: the control then has no path.
    void Init(CPath3D* pPath, float fSpeed);
    void SetPathPosition(float fT) { m_fT = fT; }
    float GetPathPosition() const { return m_fT; }
    CPath3D* GetPath() const { return m_pPath; }
    bool IsFinished() const { return m_bFinished; }
    // 0 is none; a negative value brakes (units per second squared).
    void SetDeceleration(float fDeceleration) { m_fDeceleration = fDeceleration; }
    float GetDeceleration() const { return m_fDeceleration; }
    float GetSpeed() const { return m_fSpeed; }
    float GetParameterSpeed() const { return m_fParameterSpeed; }

    void Update(float /*fDeltaTime*/) override {}
    void Activate() override {}
    void Deactivate() override {}
    // Places the carriage at the path point at t, brakes, then advances t; the speed.
    float SetPosition(float fDeltaTime) override;
    // Turns the carriage along the path at t (global orientation) while not finished.
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;

    // 1 / (length / speed), the path parameter covered per second; 0 for a path without a
    // positive length.
    static float ParameterSpeedOf(float fLength, float fSpeed);

protected:
    // The orientation along the path's tangent at t; false when the tangent gives none (a
    // path of one node, or a vertical tangent with no side to it).
    bool OrientationAt(float fT, OrvexMatrix3x3& mOrientation) const;

    CPath3D* m_pPath = nullptr;        // not owned
    CTrainCarriege* m_pOwner;          // not owned
    float m_fSpeed = 0.0f;             // units per second
    float m_fParameterSpeed = 0.0f;    // speed / path length, per second
    bool m_bFinished = false;
    OrvexVector3f m_vAngularVelocity;  // always (0, 0, 0, 1)
    float m_fDeceleration = 0.0f;      // units per second squared; negative brakes
    float m_fT = 0.0f;                 // 0 .. 1 along the path
};

class CTrainAttachedPathControl : public CTrainPathControl
{
public:
    explicit CTrainAttachedPathControl(CTrainCarriege* pOwner) : CTrainPathControl(pOwner) {}

    // t from the carriage in front, half the two carriages' lengths behind it.
    void Update(float fDeltaTime) override;
    // The carriage at the path point at t once t is past the path's start; returns 0.
    float SetPosition(float fDeltaTime) override;
    // Turns the carriage along the path (local orientation) while it moves forward.
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;

    float GetPreviousPathPosition() const { return m_fPreviousT; }

private:
    float m_fPreviousT = 0.0f; // t of the last update, never below 0
};

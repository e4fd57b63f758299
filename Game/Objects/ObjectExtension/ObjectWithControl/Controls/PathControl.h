// Drives an object along a path: after an optional delay it turns in place toward the path's
// start (15 degrees per second), moves straight to it at its speed until within 10 units, then
// follows the path (moving along its own forward axis, looking at the path point at t, t
// advancing by speed / length per second). At the end a closed path wraps, an open one
// finishes (t = 1, no more motion, the speed still returned). A path without length (not
// positive) gives nothing to follow: an open one finishes on the first following frame without
// a move, a closed one holds the owner in place (speed 0) with t kept. A speed of 0 or less
// stops the object in every phase. The path and the owner are not owned.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/ObjectControl.h"

class CEntity3D;
class CPath3D;

class CPathControl : public IObjectControl
{
public:
    // Degrees turned per second while turning toward the path's start.
    static constexpr float TURN_DEGREES_PER_SECOND = 15.0f;
    // The approach ends within this squared distance of the start point.
    static constexpr float APPROACH_END_DISTANCE_SQUARED = 100.0f;

    explicit CPathControl(CEntity3D* pOwner);

    // Starts following the path (turning first) or, on the path already followed, only takes
    // the new speed and delay and keeps the phase and t.
    void Start(CPath3D* pPath, float fSpeed, float fDelay);
    // Puts the owner on the path at t looking along it, following from there.
    void SetPathPosition(float fT);
    void StartAt(CPath3D* pPath, float fSpeed, float fDelay, float fT);

    CPath3D* GetPath() const { return m_pPath; }
    float GetPathPosition() const { return m_fT; }
    bool IsFinished() const { return m_bFinished; }

    void Activate() override {}
    void Deactivate() override {}
    float SetPosition(float fDeltaTime) override;
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;
    // Keeps the speed; the parameter speed follows it while a path is set.
    void SetSpeed(float fSpeed) override;

    bool IsWaiting() const { return m_bWaiting; }
    bool IsTurning() const { return m_bTurning; }
    bool IsApproaching() const { return m_bApproaching; }
    bool IsFollowing() const { return m_bFollowing; }
    bool IsStopped() const { return m_bStopped; }
    float GetSpeed() const { return m_fSpeed; }
    float GetParameterSpeed() const { return m_fParameterSpeed; }
    float GetTurnRate() const { return m_fTurnRate; }
    const OrvexVector3f& GetStartPoint() const { return m_vStartPoint; }
    const OrvexVector3f& GetTargetPoint() const { return m_vTargetPoint; }

private:
    // 1 / (length / speed); 0 for a path without length.
    void UpdateParameterSpeed();
    // The path's length is positive.
    bool HasLength() const;
    // The owner's orientation with forward d, side normalise(up x d), up d x side.
    void LookAt(const OrvexVector3f& vDirection);

    CPath3D* m_pPath = nullptr; // not owned
    CEntity3D* m_pOwner;        // not owned
    OrvexVector3f m_vStartPoint;
    float m_fCosineToStart = 0.0f;
    OrvexVector3f m_vApproachDirection;
    OrvexVector3f m_vTargetPoint;
    float m_fDelayLeft = 0.0f;
    bool m_bFollowing = false;
    bool m_bTurning = false;
    bool m_bApproaching = false;
    bool m_bStopped = false;
    bool m_bWaiting = false;
    float m_fSpeed = 0.0f;
    float m_fParameterSpeed = 0.0f;
    float m_fTurnRate = 0.0f; // rad/s, signed
    bool m_bFinished = false;
    float m_fT = 0.0f;
    OrvexVector3f m_vAngularVelocity; // always (0, 0, 0, 1)
};

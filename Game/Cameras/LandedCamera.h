// The plane cameras of a plane on the ground and at its end.
//
// CLandedCamera (landed view): the parked placement of the plane's record while it stands; as
// the plane gathers take-off speed it moves (by the square of speed / take-off speed) towards
// the close chase placement and the global field of view, with a shake above a quarter of
// take-off speed. Its frame stays level.
// CPlaneCrashCamera (crash view): starts 35 behind the crash on the line towards the point 200
// above the plane's respawn place and rises to that point over 3 s looking down the line, with
// a slow wobble; on a plane crashed on the ground it rises 30 and looks at the plane.
// CPlaneFallingCamera (falling view): trails the falling plane at a growing distance (16 at the
// start, 300 at most), rolling and circling.
// CPlaneFallingNoRotationCamera (falling view without rotation): stays where the fall began,
// turns to follow the plane and zooms in to a quarter of its field of view.
// Main thread only.
#pragma once

#include "Game/Cameras/BasePlaneCamera.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"

class CLandedCamera : public CBasePlaneCamera
{
public:
    CLandedCamera();

    void UpdateFieldOfView() override;
    // Reads the record's values, then places itself (an update of 0 s).
    void Activate() override;
    // No target blend and no ground clamp.
    void Update(float fDt) override;

    float GetTakeOffSpeed() const { return m_fTakeOffSpeed; }
    float GetAspectFactor() const { return m_fAspectFactor; }

private:
    OrvexVector3f m_vParkedOffset{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vRollingOffset{0.0f, 0.0f, 0.0f};
    OrvexQuaternion m_qParked;
    OrvexQuaternion m_qRolling;
    float m_fParkedFieldOfView = 0.0f;
    float m_fRollingFieldOfView = 0.0f;
    float m_fAspectFactor = 1.0f;
    float m_fInverseAspectFactor = 1.0f;
    float m_fShake = 0.0f;
    float m_fTakeOffSpeed = 0.0f;
};

class CPlaneCrashCamera : public CBasePlaneCamera
{
public:
    static constexpr float ANCHOR_HEIGHT = 200.0f;
    static constexpr float START_BACK = 35.0f;
    static constexpr float RISE_TIME = 3.0f;

    CPlaneCrashCamera();
    void Activate() override { m_fTime = -1.0f; }
    void Deactivate() override {}
    void Update(float fDt) override;

    const OrvexVector3f& GetAnchor() const { return m_vAnchor; }
    const OrvexVector3f& GetStartPoint() const { return m_vStart; }

private:
    float m_fTime = -1.0f;
    OrvexVector3f m_vAnchor{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vStart{0.0f, 0.0f, 0.0f};
};

class CPlaneFallingCamera : public CBasePlaneCamera
{
public:
    static constexpr float MAX_TRAIL = 300.0f;

    CPlaneFallingCamera();
    void Activate() override { m_fTime = 0.0f; }
    void Update(float fDt) override;
    float GetTime() const { return m_fTime; }
    // The trailing distance at time t: (t + 4)^2, at most 300.
    static float TrailDistance(float fT);

private:
    float m_fTime = 0.0f;
};

class CPlaneFallingNoRotationCamera : public CBasePlaneCamera
{
public:
    CPlaneFallingNoRotationCamera();
    void Activate() override;
    void Update(float fDt) override;
    const OrvexVector3f& GetAnchor() const { return m_vAnchor; }
    // The zoom's share of the field of view at time t: 1 - (t / 4)^2, at least a quarter.
    static float ZoomFactor(float fT);

private:
    float m_fTime = 0.0f;
    OrvexVector3f m_vAnchor{0.0f, 0.0f, 0.0f};
    OrvexVector3f m_vCurrent{0.0f, 0.0f, 0.0f};
    OrvexQuaternion m_qStart;
};

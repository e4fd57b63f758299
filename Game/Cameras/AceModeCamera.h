// The plane cameras of a plane in flight besides the steering views.
//
// CAceModeCamera (ace view): a fixed offset from the plane in the plane's frame, turned by an
// orientation offset before the plane's rotation, with a slow noise shake; while a target is
// within about 48.7 degrees of its view the sound's Doppler effect is off.
// CBomberCamera (bomber view): on the line from the predicted bomb or torpedo impact (or the
// plane itself for any other secondary weapon) through a point above the plane, beyond the
// plane, looking back along that line.
// CNoseCamera (nose view): from the plane's nose; its field of view narrows to the ace one
// over 2 s while ace mode is on; a probe sphere 8 ahead of it pulls the renderer's near clip
// plane in to 0.2 while it touches something (never while the plane is on the ground) and
// puts it back afterwards.
// CFreeLookFromPlaneCamera: on an arm rotated around the plane (5 behind and 5 above it as the
// player camera manager uses it).
// Main thread only.
#pragma once

#include "Game/Cameras/BasePlaneCamera.h"
#include "Game/Cameras/Noise.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"
#include "OrvexEngine/Interface/Objects/Collisions/CollisionalObject3d.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"

#include <memory>

class CPhysXInteractiveCollisionalObject;
struct SPlaneState;

class CAceModeCamera : public CBasePlaneCamera
{
public:
    // Above this cosine between the view and the target the Doppler effect is off.
    static constexpr float DOPPLER_OFF_COSINE = 0.66f;

    CAceModeCamera();
    ~CAceModeCamera() override;

    // What the plane camera manager writes from the chosen ace camera point.
    void SetOrientationOffset(const OrvexQuaternion& q) { m_qOrientationOffset = q; }
    void SetPositionOffset(const OrvexVector3f& v) { m_vPositionOffset = v; }
    void SetAceFieldOfView(float fRadians) { m_fFieldOfViewAce = fRadians; }
    void SetShakeStrength(float fStrength) { m_fShakeStrength = fStrength; }
    float GetAceFieldOfView() const { return m_fFieldOfViewAce; }
    float GetShakeStrength() const { return m_fShakeStrength; }

    void Update(float fDt) override;
    // The Doppler effect on again.
    void Deactivate() override;

private:
    OrvexQuaternion m_qOrientationOffset;
    OrvexVector3f m_vPositionOffset{0.0f, 0.0f, 0.0f};
    float m_fFieldOfViewAce = 0.0f;
    float m_fShakeStrength = 0.0f;
    std::unique_ptr<CSimpleNoise3D> m_pNoise;
};

class CBomberCamera : public CBasePlaneCamera
{
public:
    // How fast the smoothed point follows the tracked one (1/s).
    static constexpr float FOLLOW_RATE = 2.5f;

    CBomberCamera();
    // Distance from the plane's BackCamera maxDistance, height a fifth of it.
    void SetPlane(CBasePlane* pPlane) override;
    void Activate() override;
    void Deactivate() override {}
    void Update(float fDt) override;

    // The predicted impact of the selected bombs or torpedo, else the plane's place.
    OrvexVector3f GetTrackedPoint() const;
    float GetDistance() const { return m_fDistance; }
    float GetHeight() const { return m_fHeight; }

private:
    float m_fDistance = 0.0f;
    float m_fHeight = 0.0f;
    OrvexVector3f m_vSmoothedPoint{0.0f, 0.0f, 0.0f};
};

class CNoseCamera : public CBasePlaneCamera
{
public:
    static constexpr float PULLED_NEAR_PLANE = 0.2f;
    static constexpr float PROBE_RADIUS = 4.0f;
    static constexpr float PROBE_AHEAD = 8.0f;
    static constexpr int PROBE_CATEGORY = 2048;
    static constexpr int PROBE_MASK = 958;
    // Zoom blend per second.
    static constexpr float ZOOM_RATE = 0.5f;

    CNoseCamera();
    ~CNoseCamera() override;

    void UpdateFieldOfView() override;
    void SetAceMode(bool bOn) { m_bAceMode = bOn; }
    void Activate() override;
    void Deactivate() override;
    void Update(float fDt) override;

    // The plane's state event.
    void OnPlaneState(const SPlaneState& state);

    float GetCurrentFieldOfView() const { return m_fCurrentFieldOfView; }
    float GetZoomBlend() const { return m_fZoomBlend; }
    bool IsNearPlanePulledIn() const { return m_bNearPulledIn; }
    bool IsOnGround() const { return m_bOnGround; }
    float GetSavedNearPlane() const { return m_fSavedNear; }
    CPhysXInteractiveCollisionalObject* GetProbe() const { return m_pProbe; }

private:
    void SetClipPlanes(float fNear, float fFar);
    bool GetClipPlanes(float& fNear, float& fFar) const;
    // The probe's contacts, as the physics reports them after a step.
    void OnProbeCollision(ICollisionallObject3dInterface::SCollisionInfo* pInfo);

    OrvexVector3f m_vPositionOffset{0.0f, 0.0f, 0.0f};
    float m_fNoseFieldOfView = 0.0f;
    float m_fCurrentFieldOfView = 1.5707964f;
    float m_fAceFieldOfView = 0.0f;
    float m_fZoomBlend = 1.0f;
    bool m_bAceMode = false;
    float m_fAspectFactor = 1.0f;
    float m_fSavedNear = 1.0f;
    float m_fSavedFar = 1000.0f;
    bool m_bTouching = false;
    bool m_bNearPulledIn = false;
    bool m_bOnGround = false;
    CBasePlane* m_pSubscribed = nullptr;
    CPhysXInteractiveCollisionalObject* m_pProbe = nullptr; // owned
};

class CFreeLookFromPlaneCamera : public CBasePlaneCamera
{
public:
    static constexpr float MAX_DISTANCE_SCALE = 10.0f;

    CFreeLookFromPlaneCamera();
    ~CFreeLookFromPlaneCamera() override;

    void Activate() override;
    void Update(float fDt) override;
    // No input of the game drives these; they are kept for a free view.
    using CBasePlaneCamera::Rotate;
    void Rotate(float fYaw, float fPitch)
    {
        m_fYaw += fYaw;
        m_fPitch += fPitch;
    }
    void Zoom(float fDelta);
    float GetDistanceScale() const { return m_fDistanceScale; }

private:
    CEntity3D m_Pivot;
    CEntity3D m_Arm;
    OrvexVector3f m_vArmOffset{-5.0f, 0.0f, 5.0f};
    float m_fYaw = 0.0f;
    float m_fPitch = 0.0f;
    float m_fDistanceScale = 1.0f;
};

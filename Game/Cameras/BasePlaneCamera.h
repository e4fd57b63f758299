// The base of every camera that shows one plane: the plane it is attached to, an optional
// entity it looks at (a change of target blends the look-at point over 0.5 s along the
// ease-in-out curve, so it never jumps) and a field of view one and a half times the base one.
// Built for player 1; the manager that makes it sets the real player. Nothing is owned.
// Main thread only.
#pragma once

#include "Game/Cameras/BaseCamera.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

class CBasePlane;
class CEntity3D;

// The ease-in-out curve of the cameras: 2t^2 below 0.5, else 1 - 2(t - 1)^2.
float CameraEase(float fT);

class CBasePlaneCamera : public CBaseCamera
{
public:
    static constexpr float FIELD_OF_VIEW_SCALE = 1.5f;
    // The look-at point reaches a new target in 1 / this many seconds.
    static constexpr float TARGET_BLEND_RATE = 2.0f;

    CBasePlaneCamera();

    virtual void SetPlane(CBasePlane* pPlane) { m_pPlane = pPlane; }
    CBasePlane* GetPlane() const { return m_pPlane; }
    // With a target already set the look-at point of this moment becomes the blend's start and
    // the blend restarts; then the entity (may be null) becomes the target.
    void SetTarget(CEntity3D* pTarget);
    CEntity3D* GetTarget() const { return m_pTarget; }
    // (0, 0, 0, 1) without a target; else the blend from the look-from point to the target.
    void GetLookAtPoint(OrvexVector3f& vPoint) const;
    float GetTargetBlend() const { return m_fTargetBlend; }

    // The base field of view x 1.5.
    float* GetFieldOfViewPointer() override;

    // Active flag set, any target blend ended (on the target).
    void Activate() override;
    void Deactivate() override;
    // The target blend, then the ground clamp.
    void Update(float fDt) override;

protected:
    // Ends a target blend: the look-from point is the target's place.
    void EndTargetBlend();

    CBasePlane* m_pPlane = nullptr; // not owned
    CEntity3D* m_pTarget = nullptr; // not owned
    float m_fFieldOfViewValue = 0.0f;
    OrvexVector3f m_vLookFrom{0.0f, 0.0f, 0.0f};
    float m_fTargetBlend = 1.0f;
};

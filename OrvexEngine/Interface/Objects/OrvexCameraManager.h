// A camera that shows other cameras: it keeps cameras by name and switches between them by
// blending its own position, orientation and field of view from where it was to the target
// camera, along an easing curve, with quaternion interpolation and, on request, a decaying
// carry-over of its own motion at the time of the switch. The game's per-player camera
// managers derive from it and are the cameras the viewports show.
//
// The owner calls Update once per frame. The first switch is always a cut; later switches
// blend for their given time. Cameras in the table are not owned. Main thread only.
#pragma once

#include "OrvexEngine/Interface/Engine/CameraSwitchInfo.h"
#include "OrvexEngine/Interface/Math/Quaternion.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/OrvexHashKey.h"
#include "OrvexEngine/Interface/Useful/OrvexHashTable.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstdint>

class COrvexCameraManager : public CCamera
{
public:
    // What the switch event tells its handlers: the camera switched to and the blend time
    // (defined in the core, whose sound manager handles the event).
    using SSwitchCameraEventInfo = ::SSwitchCameraEventInfo;

    // Easing curves of a blend.
    enum EEaseMode : int32_t
    {
        EASE_IN_OUT = 0,  // 2x^2 up to the middle, then 1 - 2(x - 1)^2 (any mode but 1)
        EASE_OUT = 1,     // 1 - (x - 1)^4: fast start, slow end
    };

    COrvexCameraManager();
    ~COrvexCameraManager() override;

    // Advances the blend towards the target camera (or copies the target when no blend
    // runs) and measures the manager's own motion for a later switch that keeps momentum.
    virtual void Update(float fDt);
    // Stores the camera under the name; an existing name is not checked.
    virtual void AddCamera(CCamera* pCamera, const OrvexString& sName);
    // The camera stored under the name, or null.
    virtual CCamera* GetCamera(const OrvexString& sName) const;
    // Switches to the camera, blending for fBlendTime seconds; a running blend is cut
    // first. With bKeepMomentum the blend starts from the manager's values at the switch and
    // lets them drift on with the manager's motion, fading as the blend advances; without, it
    // starts from the previous camera's current values every frame.
    virtual void SwitchToCamera(CCamera* pCamera, float fBlendTime, bool bKeepMomentum);
    // Hook run when a blend ends or is cut; empty here.
    virtual void OnSwitchFinished() {}
    // True while a blend runs.
    virtual bool IsSwitching() const { return m_fBlendTime > 0.0f; }

    // The eased factor of blend progress x in [0, 1] for an ease mode.
    static float Ease(int32_t iEaseMode, float fX);

    void SetEaseMode(int32_t iEaseMode) { m_iEaseMode = iEaseMode; }
    int32_t GetEaseMode() const { return m_iEaseMode; }
    CCamera* GetTargetCamera() const { return m_pTarget; }
    CCamera* GetPreviousCamera() const { return m_pPrevious; }
    float GetBlendFactor() const { return m_fFactor; }
    float GetBlendTime() const { return m_fBlendTime; }
    float GetBlendElapsed() const { return m_fElapsed; }
    // Moves a running blend on to the time given (s into it); the next Update goes on from there.
    void SetBlendElapsed(float fElapsed) { m_fElapsed = fElapsed; }
    // The keep-momentum flag of the last switch: the blend starts from the view as it was at the
    // switch (the outgoing camera may stop at once).
    bool GetLastKeepMomentum() const { return m_bKeepMomentum; }
    // The manager's motion as the last Update measured it: world units per second, the
    // rotation of one second, radians per second.
    const OrvexVector3f& GetMeasuredVelocity() const { return m_vMeasuredVelocity; }
    const OrvexQuaternion& GetMeasuredRotation() const { return m_qMeasuredRotation; }
    const OrvexVector2f& GetMeasuredFieldOfViewRate() const { return m_vMeasuredFieldOfViewRate; }
    // Where the running blend starts from this frame.
    const OrvexVector3f& GetStartPosition() const { return m_vStartPosition; }
    const OrvexQuaternion& GetStartOrientation() const { return m_qStartOrientation; }
    const OrvexVector2f& GetStartFieldOfView() const { return m_vStartFieldOfView; }

    // Fired by every switch, after the switch is set up. Users add and remove handlers.
    TFunctorArrayOneArg<const SSwitchCameraEventInfo&> m_SwitchEvent;

protected:
    // Derived managers set the ease mode directly before switching.
    int32_t m_iEaseMode = EASE_IN_OUT;

private:
    // The blend's start values drift with the motion the manager had at the switch.
    void DriftStartValues(float fDt);
    // Measures the motion of this frame from the values before it.
    void Measure(float fDt, const OrvexVector3f& vPositionBefore, const OrvexVector2f& vFieldOfViewBefore);

    OrvexHashTable<CCamera, CStringHashtableKey> m_Cameras;  // not owned
    CCamera* m_pTarget = nullptr;     // camera being switched to or shown
    CCamera* m_pPrevious = nullptr;   // camera shown before the last switch
    bool m_bBlendingEnabled = false;  // set by the first Update that has a target
    float m_fBlendTime = 0.0f;        // s; 0 when no blend runs
    float m_fElapsed = 0.0f;          // s into the blend
    float m_fFactor = 0.0f;           // eased blend factor
    OrvexVector3f m_vMomentumVelocity;
    OrvexQuaternion m_qMomentumRotation;
    OrvexVector2f m_vMomentumFieldOfViewRate;
    OrvexVector3f m_vMeasuredVelocity;         // world units per second
    OrvexQuaternion m_qMeasuredRotation;       // rotation of one second at the last frame's rate
    OrvexVector2f m_vMeasuredFieldOfViewRate;  // radians per second
    bool m_bKeepMomentum = false;
    // Whether the blend follows the previous camera; a blend that has none to follow (after
    // a switch to no camera, or one that cut a running blend) starts from the manager's own
    // values at the switch.
    bool m_bFollowPrevious = false;
    OrvexVector3f m_vStartPosition;
    OrvexQuaternion m_qStartOrientation;
    OrvexVector2f m_vStartFieldOfView;
    OrvexQuaternion m_qLastOrientation;  // the manager's orientation at the end of the last Update
};

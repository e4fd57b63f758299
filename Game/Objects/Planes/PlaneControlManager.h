// The plane's control manager: the one control the plane's control extension drives each frame.
// It holds one control per plane state (landing, landed, taking off, flying, falling, crashing,
// crashed) and a follow-path control for scripted paths, creates each on first need and
// switches to the control of the new state whenever the plane's state event fires. The change
// from taking off to flying cross-fades linearly over the motion data's taking-off time; every
// other change takes effect at once. Speed effects (the plane's speed shakes) are switched off
// by every change and back on only by a change to the flying control.
//
// Scripts add a rotation: RotateObject eases the rotation applied every frame (the full angles,
// whatever the frame's dt) towards new angles over a time; back to zero it ends. The flying
// manager's stall event is relayed on the manager's own stall event. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControlManager.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/FlyingControlManager.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>

class CFollowPathControl;
class CPath3D;
struct SPlaneState;

// Control slots of the plane control manager.
enum EPlaneControlSlot : int32_t
{
    PCS_LANDING = 0,
    PCS_LANDED = 1,
    PCS_TAKINGOFF = 2,
    PCS_FLYING = 3,
    PCS_FALLING = 4,
    PCS_CRASHING = 5,
    PCS_CRASHED = 6,
    PCS_FOLLOW_PATH = 7,
    PCS_PLANE_STATE = 8, // a request for the control of the plane's present state; never filled
    PCS_COUNT = 9,
};

class CPlaneControlManager : public CBasePlaneControlManager<PCS_COUNT>
{
public:
    // Creates no control; listens to the plane's state event.
    explicit CPlaneControlManager(CBasePlane* pPlane);
    // Leaves the state event and the flying manager's stall event; deletes the controls.
    ~CPlaneControlManager() override;

    // The slot of a plane state: landing, landed, taking off, falling, crashing and crashed
    // their own, every other value (flying, none) the flying slot.
    static int32_t GetStateControlIndex(int32_t iState);

    // Switches speed effects off, creates the control of an empty slot (PCS_PLANE_STATE: asks
    // for the slot of the plane's state instead), switches them on again for the flying slot,
    // then SetControl.
    void ChangeControl(int32_t iIndex, float fDuration, TPlaneBlendCurve pCurve);
    // The plane's state event.
    void OnPlaneState(const SPlaneState& state);
    // A path: the plane follows it at the speed. None (the end of a scripted path): the plane
    // looks for a landing place, and unless that changed its state, runs the control of its
    // state again.
    void FollowPath(CPath3D* pPath, float fSpeed);
    // Eases the per-frame scripted rotation towards the angles (degrees) over the time (s).
    void RotateObject(float fX, float fY, float fZ, float fTime);
    // The base step, then the scripted rotation turns the plane and adds to the turn rates.
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;

    // Forwarded to the flying manager when it exists.
    void ResetPlayerControl();
    void SelectControlByMode();

    // Null until a path was followed.
    CFollowPathControl* GetFollowPathControl() const;
    // Null until the plane first flew.
    CFlyingControlManager* GetFlyingControlManager() const;
    TFunctorArrayOneArg<EStallState>& GetStallEvent() { return m_StallEvent; }

    // The scripted rotation: its present angles (radians), its target and whether it runs.
    const OrvexVector3f& GetRotation() const { return m_vRotationCurrent; }
    const OrvexVector3f& GetRotationTarget() const { return m_vRotationTarget; }
    bool IsRotationActive() const { return m_bRotationActive; }

private:
    void OnStallState(EStallState eState);
    void AdvanceRotation(float fDeltaTime);

    OrvexVector3f m_vRotationStart;   // radians
    OrvexVector3f m_vRotationCurrent; // radians
    OrvexVector3f m_vRotationTarget;  // radians
    float m_fRotationDuration = 0.0f; // s; 0 once reached
    float m_fRotationElapsed = 0.0f;  // s
    float m_fRotationProgress = 0.0f;
    bool m_bRotationActive = false;
    OrvexVector3f m_vTurnRates; // the last SetOrientation result, the scripted rotation included
    TFunctorArrayOneArg<EStallState> m_StallEvent{5};
};

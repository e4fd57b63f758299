// Drives a ground vehicle or a ship smoothly onto a path and along it by time. The phases run
// on a state machine of seven states:
//   0 turn in place toward the path's start (eased, 18 degrees per second),
//   1 drive straight to the start (eased; a vehicle that comes close to the path's first node
//     at 80 % of the approach merges instead),
//   2 turn to the path's initial direction,
//   3 merge onto the running path (blend from the approach line onto the path),
//   4 follow the path point by point (t = elapsed x speed / length),
//   5 wait at the end of an open looping path until out of sight, then restart at t = 0,
//   6 finished.
// At the end of the path a closed looping path wraps, an open looping one waits (state 5),
// any other finishes. The owner and the path are not owned. Main thread only.
#pragma once

#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/ObjectControl.h"
#include "OrvexEngine/Interface/Useful/StateMachine.h"

class CBaseVehicle;
class CPath3D;

class CVehiclePathControl : public IObjectControl
{
public:
    enum EState : int32_t
    {
        STATE_TURN_TO_START = 0,
        STATE_APPROACH = 1,
        STATE_TURN_TO_PATH = 2,
        STATE_MERGE = 3,
        STATE_FOLLOW = 4,
        STATE_WAIT_UNSEEN = 5,
        STATE_FINISHED = 6,
        STATE_COUNT = 7,
    };
    // Turns run at pi / 10 radians a second: seconds per radian.
    static constexpr float TURN_SECONDS_PER_RADIAN = 3.1830988f;
    // The approach share after which a vehicle near the first node merges.
    static constexpr float MERGE_SHARE = 0.8f;
    // The path point counts as unchanged within this in x and y.
    static constexpr float POINT_TOLERANCE = 0.01f;

    explicit CVehiclePathControl(CBaseVehicle* pOwner);

    // A new path starts over from the turn toward its start; the path already followed only
    // takes the new speed and loop flag and keeps its place.
    void Start(CPath3D* pPath, float fSpeed, bool bLoop);
    // Start, then the vehicle is placed on the path at t on the next update.
    void StartAt(CPath3D* pPath, float fSpeed, bool bLoop, float fT);
    void SetPathPosition(float fT);

    CPath3D* GetPath() const { return m_pPath; }
    float GetPathPosition() const { return m_fT; }
    bool IsFinished() const { return m_bFinished; }
    bool IsOnPath() const { return m_bOnPath; }
    int32_t GetState() const { return m_Machine.GetCurrentState(); }
    bool IsClosed() const { return m_bClosed; }
    float GetPathDuration() const { return m_fPathDuration; }

    // Stores dt and runs the state machine: all motion happens here.
    void Update(float fDeltaTime) override;
    void Activate() override {}
    void Deactivate() override {}
    // The speed of the current phase (0 while turning, waiting or finished).
    float SetPosition(float fDeltaTime) override;
    const OrvexVector3f* SetOrientation(float fDeltaTime) override;
    // A new speed on the path set: t is kept.
    void SetSpeed(float fSpeed) override;

    // 2p^2 below one half, 1 - 2(p - 1)^2 from there.
    static float Ease(float fProgress);

private:
    void OnStateEvent(CStateMachine::SStateEventInfo* pInfo);
    void OnTurnToStart(int32_t iEvent);
    void OnApproach(int32_t iEvent);
    void OnTurnToPath(int32_t iEvent);
    void OnMerge(int32_t iEvent);
    void OnFollow(int32_t iEvent);
    void OnWaitUnseen(int32_t iEvent);
    // Progress by the frame over the phase's duration; a phase of no duration is over.
    void AdvanceProgress();
    // t from the path clock, then the end-of-path rule; false when it left the state.
    // The path's length over the given speed; 0 at a speed of 0.
    float PathDuration(const CPath3D* pPath) const;
    bool AdvancePathClock();
    // The owner's forward axis becomes d (side and up from the vertical); nothing for a
    // vertical d.
    void FaceDirection(const OrvexVector3f& vDirection);
    void StartTurn(const OrvexVector3f& vTarget);

    float m_fOutputSpeed = 0.0f;
    bool m_bOnPath = false;
    OrvexVector3f m_vAngularVelocity;
    OrvexVector3f m_vLastPathPoint;
    CBaseVehicle* m_pOwner; // not owned
    CStateMachine m_Machine;
    float m_fFrameDt = 0.0f;
    CPath3D* m_pPath = nullptr; // not owned
    float m_fT = 0.0f;
    float m_fGivenSpeed = 0.0f;
    float m_fPathDuration = 0.0f;
    float m_fElapsed = 0.0f;
    bool m_bLoop = false;
    bool m_bClosed = false;
    bool m_bFinished = false;
    OrvexVector3f m_vA;
    OrvexVector3f m_vB;
    float m_fProgress = 0.0f;
    float m_fPhaseDuration = 0.0f;
    bool m_bMergeCheckPending = false;
    OrvexVector3f m_vC;
    float m_fBlend = 0.0f;
    float m_fMergeSlope = 1.0f;
    float m_fMergeIntercept = -0.0f;
};

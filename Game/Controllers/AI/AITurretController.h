// The turret controllers. CTurretController is the base of what drives a turret through its
// cockpit. CAITurretController aims and fires one turret at enemy planes: while it has no target
// it waits in the mission's master turret AI, which hands it one through SetTarget; engaged, it
// checks every 0.5 s whether the target is still in its field of fire, aims at the target's
// intercept point plus a deviation drawn anew for each burst, presses the fire button in the
// frames the target is seen and the turret can fire, keeps aiming at a lost target for 1.5 s
// and gives it up after 2 s. Main thread only.
#pragma once

#include "Game/Controllers/Controller.h"
#include "Game/Useful/LifeMark.h"
#include "OrvexEngine/Interface/Math/Frustum.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/StateMachine.h"

#include <cstdint>

class CBaseTurret;
class OrvexMatrix3x3;
class CInteractiveObject;
class CMasterTurretAI;
class ITurretCockpit;

class CTurretController : public IController
{
public:
    explicit CTurretController(ITurretCockpit* pTurret) : m_pTurret(pTurret) {}
    void Update(float /*fDeltaTime*/) override {}
    ITurretCockpit* GetTurretCockpit() const { return m_pTurret; }

protected:
    ITurretCockpit* m_pTurret; // not owned
};

class CAITurretController : public CTurretController
{
public:
    enum EState : int32_t
    {
        ES_OFF = 0,
        ES_WAITING = 1,
        ES_UNUSED = 2,
        ES_ENGAGING = 3,
        ES_COUNT = 4,
    };
    // The machine's own event of the field-of-fire check.
    static constexpr int32_t EVENT_CHECK = 0;
    static constexpr float CHECK_INTERVAL = 0.5f;  // s between field-of-fire checks
    static constexpr float TRACK_LOST_TIME = 1.5f; // s a lost target is still aimed at
    static constexpr float DROP_LOST_TIME = 2.0f;  // s after which a lost target is given up
    static constexpr float TARGET_BOX_HALF = 5.0f; // half size of the target's box
    static constexpr float PI = 3.14159265f;

    // Reads the turret's record (range, limits, deviation); the machine has no state yet.
    explicit CAITurretController(ITurretCockpit* pTurret);
    // Unsubscribes from a living target and leaves every list of the master turret AI.
    ~CAITurretController() override;
    CAITurretController(const CAITurretController&) = delete;
    CAITurretController& operator=(const CAITurretController&) = delete;

    // On: waiting for a target (nothing when already waiting or engaged); off: off.
    void SetActive(bool bActive);
    // Only a waiting controller takes a target (and engages); null while engaged gives the
    // target up; any other call changes nothing. True when the target was taken.
    bool SetTarget(CInteractiveObject* pTarget);
    bool HasTarget() const { return m_pTarget != nullptr; }
    CInteractiveObject* GetTarget() const { return m_pTarget; }
    // Whether the object is inside the turret's field of fire: within the reach box, then by
    // distance for a turret that turns a full circle (or spans half a turn), else by the
    // turret's frustum, built once a frame.
    bool IsTargetVisible(const CInteractiveObject* pObject);
    // The turret object behind the cockpit (null when the cockpit is none).
    CBaseTurret* GetTurret() const { return m_pTurretObject; }
    // The reach box around the pivot, then one step of the machine.
    void Update(float fDeltaTime) override;

    int32_t GetState() const { return m_StateMachine.GetCurrentState(); }
    float GetLostTime() const { return m_fLostTime; }
    bool IsVisible() const { return m_bVisible; }
    float GetRange() const { return m_fRange; }
    float GetHorizontalSpan() const { return m_fHorizontalSpan; }
    float GetVerticalSpan() const { return m_fVerticalSpan; }
    const OrvexVector3f& GetAimDeviation() const { return m_vAimDeviation; }
    // Whether the field-of-fire check is by distance alone.
    bool UsesDistanceCheck() const;

    // Kept by the master turret AI: the master in whose waiting lists this controller stands.
    const CMasterTurretAI* GetListedBy() const { return m_pListedBy; }
    void SetListedBy(const CMasterTurretAI* pMaster) { m_pListedBy = pMaster; }

    // The yaw and pitch (radians, in the frame of the mount's rotation) that point from the
    // pivot at the point.
    static void ComputeAimAngles(const OrvexMatrix3x3& mMount, const OrvexVector3f& vPivot, const OrvexVector3f& vPoint,
                                 float& fYaw, float& fPitch);

private:
    void OnStateEvent(CStateMachine::SStateEventInfo* pInfo);
    void OnTargetDestroyed(CInteractiveObject* pObject);
    void UpdateEngaged(float fDeltaTime);
    void AimAt(CInteractiveObject& target);
    void PickDeviation();
    // Gives up the subscription and the target.
    void ReleaseTarget();
    // The target is gone without its destroyed event: forgotten.
    bool IsTargetAlive() const;
    OrvexVector3f PivotPosition() const;
    OrvexMatrix3x3 PivotRotation() const;

    CBaseTurret* m_pTurretObject = nullptr;  // not owned
    CInteractiveObject* m_pTarget = nullptr; // not owned
    CLifeWatch m_TargetWatch;
    CStateMachine m_StateMachine;
    float m_fLostTime = 0.0f; // s
    bool m_bVisible = false;
    bool m_bFrustumBuilt = false;
    OrvexFrustum m_Frustum;
    OrvexVector3f m_vReachMin;
    OrvexVector3f m_vReachMax;
    OrvexVector3f m_vTargetMin;
    OrvexVector3f m_vTargetMax;
    float m_fVerticalSpan = 0.0f;   // rad
    float m_fHorizontalSpan = 0.0f; // rad
    float m_fRange = 0.0f;
    float m_fDeviationScale = 0.0f;
    OrvexVector3f m_vAimDeviation;
    bool m_bWasReloading = false; // the burst-end check of the last engaged update
    const CMasterTurretAI* m_pListedBy = nullptr; // not owned
};

// The aim actions: keep the nose on a moving aim point while an attack fires. The point is read
// through a pointer at every step, so the order only updates the point it owns. They never report
// the target as reached; the order ends the attack. Both keep their last inputs between uses.
#pragma once

#include "Game/Controllers/AI/Orders_PP/Action.h"
#include "Game/Controllers/AI/Orders_PP/SteerMath.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"

class CInteractiveObject;

// The aim fields both actions share: the last inputs, the plane type's steering factor, the
// level flag and the aim point.
class CAimSteerAction : public CAction
{
public:
    CAimSteerAction(ICockpit* pCockpit, const char* szKind);
    // The point must stay valid while the action is in use; none: the action finishes.
    void SetTarget(const OrvexVector3f* pAimPoint, bool bLevel)
    {
        m_pAimPoint = pAimPoint;
        m_bLevel = bLevel;
    }
    const OrvexVector2f& GetLastSteering() const { return m_vLastSteering; }
    float GetLastRudder() const { return m_fLastRudder; }
    float GetSteeringFactor() const { return m_fSteeringFactor; }
    bool IsLevelling() const { return m_bLevel; }
    const OrvexVector3f* GetAimPoint() const { return m_pAimPoint; }

protected:
    // The levelling term with an inverted plane's variant, 1 - forward.z^4.
    static float GetAimLevellingTerm(const SPlaneAttitude& attitude);

    OrvexVector2f m_vLastSteering; // (roll, pitch)
    float m_fLastRudder = 0.0f;
    float m_fSteeringFactor;
    bool m_bLevel = true;
    const OrvexVector3f* m_pAimPoint = nullptr; // not owned
};

// Ordinary AI attacks: the new inputs blended into the last ones by the steering factor (capped
// at 1); banks towards any sideways error.
class CSteerAction_Aim_PP : public CAimSteerAction
{
public:
    explicit CSteerAction_Aim_PP(ICockpit* pCockpit) : CAimSteerAction(pCockpit, "Aim_PP") {}
    int32_t Execute(float fDeltaTime) override;
};

// The ace attack, the kill orders and the fly-back: a gain that grows with the error, the target
// behind approached through the midway direction, a pull-out over a ground target less than one
// second ahead and a half-second climb when the ground lies ahead. A plane in a virtual steering
// mode is steered against its virtual plane's axes and the action finishes at every step.
class CSteerAction_AceAim_PP : public CAimSteerAction
{
public:
    static constexpr float PULL_UP_TIME = 0.5f; // s

    explicit CSteerAction_AceAim_PP(ICockpit* pCockpit) : CAimSteerAction(pCockpit, "AceAim_PP") {}
    // A target that is neither a plane nor an air vehicle is a ground target.
    void SetTargetObject(CInteractiveObject* pTarget);
    int32_t Execute(float fDeltaTime) override;
    bool IsGroundTarget() const { return m_bGroundTarget; }
    float GetPullUpTime() const { return m_fPullUpTime; }

private:
    int32_t ExecuteVirtual(const SPlaneAttitude& attitude, const OrvexVector3f& vAim);

    CInteractiveObject* m_pTargetObject = nullptr; // not owned
    float m_fPullUpTime = 0.0f;
    bool m_bGroundTarget = false;
};

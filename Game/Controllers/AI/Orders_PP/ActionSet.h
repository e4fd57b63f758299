// The actions of one AI pilot's plane: one instance of every action class the orders share, all
// writing the same cockpit, built with the pilot and deleted with it. Every order of the pilot
// borrows them. The direction slot is the bomber direction action for bomber types (the bomber
// class without the dive bombers, which steer like fighters) and the plain one for every other
// type; orders steer at points through it.
#pragma once

#include "Game/Controllers/AI/Orders_PP/Action.h"
#include "Game/Controllers/AI/Orders_PP/AimActions.h"
#include "Game/Controllers/AI/Orders_PP/CourseActions.h"
#include "Game/Controllers/AI/Orders_PP/DirectionActions.h"
#include "Game/Controllers/AI/Orders_PP/ThrottleActions.h"

#include <cstdint>

class CActionSet
{
public:
    // Every action with the cockpit and a 0.2 s window; the direction slot by the plane's type.
    explicit CActionSet(ICockpit* pCockpit);
    ~CActionSet() = default;

    CActionSet(const CActionSet&) = delete;
    CActionSet& operator=(const CActionSet&) = delete;

    // Whether a plane type steers to points with the bomber direction action.
    static bool UsesBomberDirection(int32_t iPlaneType);

    // While set the speed actions leave the throttle unclamped.
    void SetAllowSpeedViolation(bool bAllowed) { m_bSpeedViolationAllowed = bAllowed; }
    bool IsSpeedViolationAllowed() const { return m_bSpeedViolationAllowed; }

    // Every action's next timed step returns 2, but the fake throttle, ace direction, ace aim and
    // fake steer keep their windows.
    void ResetTimers();

    CAllAction_DoNothing& DoNothing() { return m_DoNothing; }
    CAllAction_DisableStream& DisableStream() { return m_DisableStream; }
    CButtonAction_SetButtonState& Button() { return m_Button; }
    CThrottleAction_KeepSpeed_PP& KeepSpeed() { return m_KeepSpeed; }
    CThrottleAction_ReachSpeed_PP& ReachSpeed() { return m_ReachSpeed; }
    CThrottleAction_SetThrottle& SetThrottle() { return m_SetThrottle; }
    CThrottleAction_FakeThrottle_PP& FakeThrottle() { return m_FakeThrottle; }
    CSteerAction_SetAltitude_PP& SetAltitude() { return m_SetAltitude; }
    // The bomber or the plain direction action.
    CDirectionSteerAction& Direction() { return *m_pDirection; }
    CSteerAction_KeepDirection_PP& KeepDirection() { return m_KeepDirection; }
    CSteerAction_SetRotation_PP& SetRotation() { return m_SetRotation; }
    CSteerAction_Aim_PP& Aim() { return m_Aim; }
    CSteerAction_BomberSetDirection_PP& BomberDirection() { return m_BomberDirection; }
    CSteerAction_SetDirection_PP& PlainDirection() { return m_PlainDirection; }
    CSteerAction_SetDirectionOnGround_PP& DirectionOnGround() { return m_DirectionOnGround; }
    CSteerAction_SetLandedDirection_PP& LandedDirection() { return m_LandedDirection; }
    CSteerAction_SetSoftDirection_PP& SoftDirection() { return m_SoftDirection; }
    CSteerAction_CircleTurn_PP& CircleTurn() { return m_CircleTurn; }
    CSteerAction_AceSetDirection_PP& AceDirection() { return m_AceDirection; }
    CSteerAction_AceAim_PP& AceAim() { return m_AceAim; }
    CSteerAction_FakeSteer_PP& FakeSteer() { return m_FakeSteer; }

private:
    bool m_bSpeedViolationAllowed = false;
    CAllAction_DoNothing m_DoNothing;
    CAllAction_DisableStream m_DisableStream;
    CButtonAction_SetButtonState m_Button;
    CThrottleAction_KeepSpeed_PP m_KeepSpeed;
    CThrottleAction_ReachSpeed_PP m_ReachSpeed;
    CThrottleAction_SetThrottle m_SetThrottle;
    CThrottleAction_FakeThrottle_PP m_FakeThrottle;
    CSteerAction_SetAltitude_PP m_SetAltitude;
    CDirectionSteerAction* m_pDirection; // one of the two below
    CSteerAction_KeepDirection_PP m_KeepDirection;
    CSteerAction_SetRotation_PP m_SetRotation;
    CSteerAction_Aim_PP m_Aim;
    CSteerAction_BomberSetDirection_PP m_BomberDirection;
    CSteerAction_SetDirection_PP m_PlainDirection;
    CSteerAction_SetDirectionOnGround_PP m_DirectionOnGround;
    CSteerAction_SetLandedDirection_PP m_LandedDirection;
    CSteerAction_SetSoftDirection_PP m_SoftDirection;
    CSteerAction_CircleTurn_PP m_CircleTurn;
    CSteerAction_AceSetDirection_PP m_AceDirection;
    CSteerAction_AceAim_PP m_AceAim;
    CSteerAction_FakeSteer_PP m_FakeSteer;
};

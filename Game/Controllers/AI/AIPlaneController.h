// The AI pilot of one plane: what the mission and its scripts set on it and what they ask of
// it. It keeps the current order type (EPlaneOrderType, one bit per type; "KEEP_ALIVE" at
// start), the pilot-skill record it flies with, the keep-close leash (target and two distances),
// the evasion switch, the enforced-path flag, whether it follows its group's orders, and the
// area it was bound to for its conflict side. Flying the orders comes with the AI pilots'
// orders; until then these are the pilot's state. Main thread only.
#pragma once

#include "Game/Controllers/AI/AIPlaneControllerTurnBack.h"
#include "Game/Controllers/AI/Orders_PP/Order.h"
#include "Game/GlobalData/PilotSkillDesc.h"

#include <cstdint>

class CEntity3D;
class CInteractiveObject;

// An area as a centre and half extents, four components each (the fourth is 1).
struct SAIPlaneArea
{
    float m_afCentre[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_afHalfExtents[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

class CAIPlaneController : public CAIPlaneControllerTurnBack
{
public:
    // The attack orders, after which a change of side re-binds the pilot.
    static constexpr int32_t ATTACK_ORDER_TYPES =
        EPOT_ATTACK | EPOT_GROUNDATTACK | EPOT_FLYING_ATTACK | EPOT_ROUND_ATTACK | EPOT_ACE_ATTACK;

    // pOwnPlane: the plane the pilot flies (the leash never points at it); not owned.
    explicit CAIPlaneController(CInteractiveObject* pOwnPlane = nullptr) : m_pOwnPlane(pOwnPlane) {}

    // The name of one order type bit; "UNKNOWN" for any other value.
    static const char* GetOrderTypeName(int32_t iType) { return GetPlaneOrderTypeName(iType); }
    int32_t GetOrderType() const { return m_iOrderType; }
    void SetOrderType(int32_t iType) { m_iOrderType = iType; }
    // Whether the type is one of the attack orders.
    static bool IsAttackOrder(int32_t iType) { return (iType & ATTACK_ORDER_TYPES) != 0 && (iType & (iType - 1)) == 0; }

    // The record is copied; null is ignored (the pilot keeps its skill).
    void SetPilotSkill(const SPilotSkillDesc* pSkill);
    // The record the pilot flies with; null before one was set.
    const SPilotSkillDesc* GetPilotSkill() const { return m_bHasSkill ? &m_Skill : nullptr; }

    // A target other than the pilot's own plane: the leash holds it and both distances; none
    // (or its own plane): the leash is let go.
    void SetKeepClose(CInteractiveObject* pTarget, float fStartDistance, float fStopDistance);
    CInteractiveObject* GetKeepCloseTarget() const { return m_pLeashObject; }
    float GetKeepCloseStartDistance() const { return m_fLeashStart; }
    float GetKeepCloseStopDistance() const { return m_fLeashStop; }
    // How often the leash was set (with or without a target).
    int32_t GetKeepCloseCalls() const { return m_iKeepCloseCalls; }

    // The object an attack order aims the pilot at (null: none); not owned.
    void SetAttackTarget(CInteractiveObject* pTarget) { m_pAttackTarget = pTarget; }
    // The attack order's target while it is not destroyed; null otherwise.
    CInteractiveObject* GetAliveTarget() const;

    void SetEvadeEnabled(bool bEnabled) { m_bEvadeEnabled = bEnabled; }
    // False during a bombing run, else the switch.
    bool IsEvadeEnabled() const { return m_iOrderType != EPOT_BOMBING_RUN && m_bEvadeEnabled; }

    // The path and value are the plane's control manager's; the pilot only stops evading.
    void StartEnforcedPath(CEntity3D* pPath, float fValue);
    void StopEnforcedPath() { m_bEnforcedPath = false; }
    bool IsOnEnforcedPath() const { return m_bEnforcedPath; }

    // No change during a take-off.
    void SetFollowGroupOrders(bool bFollow);
    bool IsFollowingGroupOrders() const { return m_bFollowGroupOrders; }

    // The area the pilot keeps to for its new side.
    void SetConflictSide(const SAIPlaneArea& area);
    const SAIPlaneArea& GetSideArea() const { return m_SideArea; }
    int32_t GetSideBindings() const { return m_iSideBindings; }

private:
    CInteractiveObject* m_pOwnPlane;
    int32_t m_iOrderType = EPOT_KEEP_ALIVE;
    SPilotSkillDesc m_Skill;
    bool m_bHasSkill = false;
    CInteractiveObject* m_pLeashObject = nullptr;
    CInteractiveObject* m_pAttackTarget = nullptr;
    float m_fLeashStart = 0.0f; // squared distances
    float m_fLeashStop = 0.0f;
    int32_t m_iKeepCloseCalls = 0;
    bool m_bEvadeEnabled = true;
    bool m_bEvading = false;
    bool m_bEnforcedPath = false;
    bool m_bFollowGroupOrders = true;
    SAIPlaneArea m_SideArea;
    int32_t m_iSideBindings = 0;
};

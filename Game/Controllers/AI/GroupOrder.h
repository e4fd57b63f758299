// The base of the group orders, bound to the record type of their parameters, and the nineteen
// parameter records the master AI fills from the mission script's group order calls.
//
// Records are value types: object fields are mission objects the record does not own; array
// fields are copied element by element, so a copy or a clone never shares an array with its
// source. A formation kind is 0 none, 1 V, 2 left wing, 3 right wing (GetFormationType).
//
// Shared terms of the orders: the members of an order are its controller's members; a member is
// eligible when it follows group orders and its plane is not destroyed, and idle while its plane
// order is KEEP_ALIVE; a plane target is an object of type EOT_PLANE, attacked in the air by its
// cockpit, every other target on the ground; a player's plane has a player index other than 0.
#pragma once

#include "Game/Controllers/AI/AIGroupController.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/InteractiveObject.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstdint>
#include <new>
#include <string>

class CAIPlaneController;
class CPath3D;
class ICockpit;

// --- Parameter records -------------------------------------------------------------------------

template <class TRecord, int32_t TYPE>
struct TGroupOrderRecord : CAIGroupController::SParameters
{
    static constexpr int32_t ORDER_TYPE = TYPE;
    int32_t GetType() const override { return TYPE; }
    CAIGroupController::SParameters* Clone() const override
    {
        return new (std::nothrow) TRecord(static_cast<const TRecord&>(*this));
    }
};

struct SGroupOrder_FlyTo : TGroupOrderRecord<SGroupOrder_FlyTo, GO_FLY_TO>
{
    OrvexVector3f m_vPosition{0.0f, 0.0f, 0.0f};
    float m_fSpeed = 0.0f;
    int32_t m_eFormation = 0;
};

struct SGroupOrder_AttackObject : TGroupOrderRecord<SGroupOrder_AttackObject, GO_ATTACK_OBJECT>
{
    CInteractiveObject* m_pTarget = nullptr;
};

struct SGroupOrder_AttackGroup : TGroupOrderRecord<SGroupOrder_AttackGroup, GO_ATTACK_GROUP>
{
    IInteractiveObjectsGroup* m_pTargetGroup = nullptr;
};

struct SGroupOrder_AttackGroup2 : TGroupOrderRecord<SGroupOrder_AttackGroup2, GO_ATTACK_GROUP2>
{
    IInteractiveObjectsGroup* m_pTargetGroup = nullptr;
};

struct SGroupOrder_AttackGroup_QP : TGroupOrderRecord<SGroupOrder_AttackGroup_QP, GO_ATTACK_GROUP_QP>
{
    IInteractiveObjectsGroup* m_pTargetGroup = nullptr;
};

struct SGroupOrder_TakeOff : TGroupOrderRecord<SGroupOrder_TakeOff, GO_TAKE_OFF>
{
    IAirport* m_pAirport = nullptr;
    // Both none when the script named no boundary of the airport: the pilots pick a runway.
    IAirport::IRunway* m_pRunway = nullptr;
    IAirport::IRunwayBoundry* m_pRunwayBoundary = nullptr;
};

struct SGroupOrder_Land : TGroupOrderRecord<SGroupOrder_Land, GO_LAND>
{
    IAirport* m_pAirport = nullptr;
};

struct SGroupOrder_Escort : TGroupOrderRecord<SGroupOrder_Escort, GO_ESCORT>
{
    CInteractiveObject* m_pEscorted = nullptr;
    int32_t m_eFormation = 0;
};

struct SGroupOrder_EscortGroup : TGroupOrderRecord<SGroupOrder_EscortGroup, GO_ESCORT_GROUP>
{
    IInteractiveObjectsGroup* m_pEscortedGroup = nullptr;
    int32_t m_eFormation = 0;
};

struct SGroupOrder_AttackPlayersTarget : TGroupOrderRecord<SGroupOrder_AttackPlayersTarget, GO_ATTACK_PLAYERS_TARGET>
{
    CInteractiveObject* m_pTarget = nullptr;
};

struct SGroupOrder_AttackPlayersAttackers
    : TGroupOrderRecord<SGroupOrder_AttackPlayersAttackers, GO_ATTACK_PLAYERS_ATTACKER>
{
    CVectorSimple<CInteractiveObject*> m_attackers{5, 1.5f};
    IInteractiveObjectsGroup* m_pRootGroup = nullptr;
    CInteractiveObject* m_pPlayerObject = nullptr;
};

struct SGroupOrder_FollowPlayer : TGroupOrderRecord<SGroupOrder_FollowPlayer, GO_FOLLOW_PLAYER>
{
    CInteractiveObject* m_pPlayerObject = nullptr;
    int32_t m_eFormation = 0;
};

struct SGroupOrder_FollowPath : TGroupOrderRecord<SGroupOrder_FollowPath, GO_FOLLOW_PATH>
{
    CPath3D* m_pPath = nullptr;
    int32_t m_eFormation = 0;
    float m_fSpeed = 0.0f;
    float m_fPointRadius = 0.0f; // a path point counts as reached within it
};

struct SGroupOrder_FireAtWill : TGroupOrderRecord<SGroupOrder_FireAtWill, GO_FIRE_AT_WILL>
{
    IInteractiveObjectsGroup* m_pRootGroup = nullptr;
    CVectorSimple<CInteractiveObject*> m_priorityTargets{5, 1.5f};
    CVectorSimple<CInteractiveObject*> m_otherTargets{5, 1.5f};
};

struct SGroupOrder_BombObject : TGroupOrderRecord<SGroupOrder_BombObject, GO_BOMB_OBJECT>
{
    CInteractiveObject* m_pTarget = nullptr;
    int32_t m_eFormation = 0;
    float m_fBombingHeight = 0.0f; // above the target
    float m_fBombingSpeed = 0.0f;
};

struct SGroupOrder_BombGroup : TGroupOrderRecord<SGroupOrder_BombGroup, GO_BOMB_GROUP>
{
    IInteractiveObjectsGroup* m_pTargetGroup = nullptr;
    int32_t m_eFormation = 0;
    float m_fBombingHeight = 0.0f;
    float m_fBombingSpeed = 0.0f;
};

struct SGroupOrder_KamikazeObject : TGroupOrderRecord<SGroupOrder_KamikazeObject, GO_KAMIKAZE_OBJECT>
{
    CInteractiveObject* m_pTarget = nullptr;
};

struct SGroupOrder_KamikazeGroup : TGroupOrderRecord<SGroupOrder_KamikazeGroup, GO_KAMIKAZE_GROUP>
{
    IInteractiveObjectsGroup* m_pTargetGroup = nullptr;
};

struct SGroupOrder_MultiPlayerFreeForAll
    : TGroupOrderRecord<SGroupOrder_MultiPlayerFreeForAll, GO_MULTI_PLAYER_FREE_FOR_ALL>
{
    IInteractiveObjectsGroup* m_pGroup = nullptr; // the ordered group itself
};

// --- Helpers the orders share ------------------------------------------------------------------

namespace GroupOrders
{
// The member's plane, none without a cockpit.
CBasePlane* PlaneOf(const IAIPlaneControllerGroupInterface* pMember);
// Follows group orders and its plane is not destroyed.
bool IsEligible(const IAIPlaneControllerGroupInterface* pMember);
// Its plane order is KEEP_ALIVE.
bool IsIdle(const IAIPlaneControllerGroupInterface* pMember);
// The AI pilot of an object of type EOT_PLANE, or none.
CAIPlaneController* PilotOf(CInteractiveObject* pObject);
// An object of type EOT_PLANE (its plane), or none.
CBasePlane* AsPlaneTarget(CInteractiveObject* pObject);
// The plane's state (EPlaneState).
int32_t PlaneStateOf(const CBasePlane* pPlane);
// An object's name, "" without one.
using ::NameOf;
const char* NameOf(const IAIPlaneControllerGroupInterface* pMember);
const char* NameOf(const IInteractiveObjectsGroup* pGroup);
// Its plane is missing or destroyed.
bool IsLost(const IAIPlaneControllerGroupInterface* pMember);
// Attacker entries {m_pMember, m_pTarget} whose member is lost leave the list (the last entry
// moving into the place and examined next), each after release(entry).
template <class TAttackers, class FRelease>
void DropLostAttackers(TAttackers& attackers, FRelease release)
{
    for (int i = 0; i < attackers.GetCount();)
    {
        if (!IsLost(attackers[i].m_pMember))
        {
            ++i;
            continue;
        }
        release(attackers[i]);
        attackers.RemoveAt(i);
    }
}
// The index of the first (or with bLast the last) target entry {m_pTarget} for the target; -1
// without one.
template <class TTargets>
int FindTargetEntry(const TTargets& targets, const CInteractiveObject* pTarget, bool bLast)
{
    const int iCount = targets.GetCount();
    for (int k = 0; k < iCount; ++k)
    {
        const int i = bLast ? iCount - 1 - k : k;
        if (targets[i].m_pTarget == pTarget)
            return i;
    }
    return -1;
}
// Target entries {m_pTarget} whose target is destroyed leave the list (the last moving into the
// place and examined next); the attacker entries that had them are free again.
template <class TTargets, class TAttackers>
void DropDestroyedTargets(TTargets& targets, TAttackers& attackers)
{
    for (int i = 0; i < targets.GetCount();)
    {
        auto* pTarget = targets[i].m_pTarget;
        if (pTarget && !pTarget->IsDestroyed())
        {
            ++i;
            continue;
        }
        for (int k = 0; k < attackers.GetCount(); ++k)
            if (attackers[k].m_pTarget == pTarget)
                attackers[k].m_pTarget = nullptr;
        targets.RemoveAt(i);
    }
}
// "2 members: Enemy_4, Enemy_5" over the controller's eligible members.
std::string DescribeEligibleMembers(const CAIGroupController* pController);
// "2 members: Enemy_4 -> Player, Enemy_5 -> none" over attacker entries {m_pMember, m_pTarget}.
template <class TAttackers>
std::string DescribeAttackers(const TAttackers& attackers)
{
    const int iCount = attackers.GetCount();
    std::string sText = std::to_string(iCount) + (iCount == 1 ? " member" : " members");
    for (int i = 0; i < iCount; ++i)
        sText += std::string(i == 0 ? ": " : ", ") + NameOf(attackers[i].m_pMember) + " -> " +
                 (attackers[i].m_pTarget ? NameOf(attackers[i].m_pTarget) : "none");
    return sText;
}
} // namespace GroupOrders

// --- The order base ----------------------------------------------------------------------------

template <class TRecord>
class CGroupOrder : public CAIGroupController::IGroupOrder
{
public:
    int32_t GetState() const override { return m_iState; }
    void SetState(int32_t iState) override { m_iState = iState; }
    void SetParameters(const SParameters& params) override
    {
        const auto* pRecord = dynamic_cast<const TRecord*>(&params);
        if (!pRecord)
            return;
        m_params = *pRecord;
        Start();
    }
    void SetController(CAIGroupController* pController) override { m_pController = pController; }
    std::string DescribeMembers() const override { return GroupOrders::DescribeEligibleMembers(m_pController); }

    const TRecord& GetParameters() const { return m_params; }
    bool IsActive() const { return m_bActive; }

protected:
    bool m_bActive = false;
    CAIGroupController* m_pController = nullptr; // not owned
    int32_t m_iState = 0;
    TRecord m_params;
};

// The group orders, one class per EGroupOrderType; the controller makes one of each.
//
// Attack-group orders (AttackGroupOrders.cpp) spread their attackers over the live targets of a
// group: an idle attacker takes the least attacked target, the nearer of two equally attacked
// ones, and a player's plane among the targets takes every tie and draws attackers from other
// targets while its count is below the attackers-per-target ratio. Destroyed and not yet enabled
// targets wait; a target enabled again returns with no attackers.
//
// Direct group orders (DirectGroupOrders.cpp) give every eligible member the same plane order on
// one target and give it again to a member that joins while they run.
//
// Wingman orders (WingmanGroupOrders.cpp) carry out the player's commands to the wingmen: follow
// the player in formation, attack the planes that are after the player (searching every 2 s,
// escorting the player meanwhile, giving up after 15 s), and fire at will (priority targets
// first, an unattacked target within 3000 units preferred).
//
// Formation orders (FormationGroupOrders.cpp, BombingGroupOrders.cpp) fly a formation whose
// first eligible member leads: to a point, along a path, escorting a plane or a group's leader
// (defending the escorted planes against their shooters), or on bombing runs. The kamikaze-group
// and free-for-all orders (SharedTargetGroupOrders.cpp) share targets out by their own rules.
#pragma once

#include "Game/Controllers/AI/GroupOrder.h"
#include "Game/Useful/LifeMark.h"

#include <string>

// --- Attack-group orders -----------------------------------------------------------------------

template <class TRecord>
class CAttackGroupOrder : public CGroupOrder<TRecord>
{
public:
    struct STarget
    {
        CInteractiveObject* m_pTarget = nullptr;
        int m_iAttackers = 0;
    };
    struct SAttacker
    {
        IAIPlaneControllerGroupInterface* m_pMember = nullptr;
        CInteractiveObject* m_pTarget = nullptr; // none while unassigned
    };

    void Start() override;
    void Update(float fDeltaTime) override;
    void Stop() override;
    void AddMember(IAIPlaneControllerGroupInterface* pMember) override;
    void RemoveMember(IAIPlaneControllerGroupInterface* pMember) override;
    std::string DescribeTarget() const override;
    std::string DescribeMembers() const override;

    CInteractiveObject* GetPriorityTarget() const { return m_pPriorityTarget; }
    const CVectorSimple<STarget>& GetLiveTargets() const { return m_liveTargets; }
    const CVectorSimple<STarget>& GetWaitingTargets() const { return m_waitingTargets; }
    const CVectorSimple<SAttacker>& GetAttackers() const { return m_attackerList; }
    // The attackers count of the target's live entry (-1 when it is not live).
    int GetAttackerCount(const CInteractiveObject* pTarget) const;

protected:
    // Where the attackers come from: the controller's eligible members by default.
    virtual void CollectAttackers();
    // The order keeps running without a live target (the quick-play form).
    virtual bool RunsWithoutTargets() const { return false; }
    // A new attacker, unassigned.
    void AddAttacker(IAIPlaneControllerGroupInterface* pMember) { m_attackerList.PushBack(SAttacker{pMember, nullptr}); }

private:
    // The live entry of the target, first or last; -1 when none.
    int FindLive(const CInteractiveObject* pTarget, bool bLast) const;
    // Lowers the target's count in its live entry.
    void Release(const CInteractiveObject* pTarget, bool bLast);
    // Gives the attacker the entry's target: air or ground attack, count up, a run-log line
    // after the first assignment round.
    void Assign(SAttacker& attacker, int iEntry);
    // The entry an idle attacker takes.
    int ChooseFor(const SAttacker& attacker, int iPriority, float fRatio) const;

    CInteractiveObject* m_pPriorityTarget = nullptr;
    CVectorSimple<STarget> m_liveTargets{5, 1.5f};
    CVectorSimple<STarget> m_waitingTargets{5, 1.5f};
    CVectorSimple<SAttacker> m_attackerList{5, 1.5f};
    bool m_bFirstRoundDone = false;
};

class CGroupOrder_AttackGroup_PP : public CAttackGroupOrder<SGroupOrder_AttackGroup>
{
};

// Its attackers are every AI plane of its own group's object list (the whole subtree).
class CGroupOrder_AttackGroup2_AL : public CAttackGroupOrder<SGroupOrder_AttackGroup2>
{
protected:
    void CollectAttackers() override;
};

// Never ends by itself: respawned and newly enabled targets are attacked as they appear.
class CGroupOrder_AttackGroup_QP : public CAttackGroupOrder<SGroupOrder_AttackGroup_QP>
{
protected:
    bool RunsWithoutTargets() const override { return true; }
};

// --- Direct group orders -----------------------------------------------------------------------

template <class TRecord>
class CDirectGroupOrder : public CGroupOrder<TRecord>
{
public:
    void Start() override;
    void Stop() override { this->m_bActive = false; }
    void AddMember(IAIPlaneControllerGroupInterface* pMember) override
    {
        if (this->m_bActive && pMember)
            GiveJoiner(pMember);
    }
    void RemoveMember(IAIPlaneControllerGroupInterface* /*pMember*/) override {}

protected:
    // The members Start orders: the eligible ones in member order by default.
    virtual bool OrdersAtStart(const IAIPlaneControllerGroupInterface* pMember) const;
    virtual bool StartsFromLast() const { return false; }
    virtual void GiveAtStart(IAIPlaneControllerGroupInterface* pMember) = 0;
    virtual void GiveJoiner(IAIPlaneControllerGroupInterface* pMember) { GiveAtStart(pMember); }
};

class CGroupOrder_AttackObject_PP : public CDirectGroupOrder<SGroupOrder_AttackObject>
{
public:
    // Finished when the target is destroyed or not enabled.
    void Update(float fDeltaTime) override;
    std::string DescribeTarget() const override;

protected:
    void GiveAtStart(IAIPlaneControllerGroupInterface* pMember) override;
};

class CGroupOrder_AttackPlayersTarget_PP : public CDirectGroupOrder<SGroupOrder_AttackPlayersTarget>
{
public:
    void Update(float fDeltaTime) override;
    std::string DescribeTarget() const override;

protected:
    // Air attack on a plane in any state but landed.
    void GiveAtStart(IAIPlaneControllerGroupInterface* pMember) override;
    // Air attack only on a flying plane.
    void GiveJoiner(IAIPlaneControllerGroupInterface* pMember) override;
};

class CGroupOrder_KamikazeObject_PP : public CDirectGroupOrder<SGroupOrder_KamikazeObject>
{
public:
    // Finished when the target is destroyed (a disabled target does not end it).
    void Update(float fDeltaTime) override;
    std::string DescribeTarget() const override;

protected:
    void GiveAtStart(IAIPlaneControllerGroupInterface* pMember) override;
};

// Runs until replaced; every member that follows group orders, destroyed ones too, last first.
class CGroupOrder_Land_PP : public CDirectGroupOrder<SGroupOrder_Land>
{
public:
    void Update(float /*fDeltaTime*/) override {}
    std::string DescribeTarget() const override;

protected:
    bool OrdersAtStart(const IAIPlaneControllerGroupInterface* pMember) const override;
    bool StartsFromLast() const override { return true; }
    void GiveAtStart(IAIPlaneControllerGroupInterface* pMember) override;
};

// Runs until replaced; every member that follows group orders, last first. Without a runway and
// boundary the pilots pick a runway of the airport.
class CGroupOrder_TakeOff_PP : public CDirectGroupOrder<SGroupOrder_TakeOff>
{
public:
    void Update(float /*fDeltaTime*/) override {}
    std::string DescribeTarget() const override;

protected:
    bool OrdersAtStart(const IAIPlaneControllerGroupInterface* pMember) const override;
    bool StartsFromLast() const override { return true; }
    void GiveAtStart(IAIPlaneControllerGroupInterface* pMember) override;
};

// --- Wingman orders ----------------------------------------------------------------------------

class CFormation;

// Every member escorts the player's plane at its slot of a formation without leader; finished
// when the player's plane is destroyed.
class CGroupOrder_FollowPlayer_PP : public CGroupOrder<SGroupOrder_FollowPlayer>
{
public:
    // Busy members are those attacking in the air or on the ground.
    static constexpr int32_t FORMATION_MASK = 66;

    ~CGroupOrder_FollowPlayer_PP() override;
    void Start() override;
    void Update(float fDeltaTime) override;
    void Stop() override;
    void AddMember(IAIPlaneControllerGroupInterface* pMember) override;
    void RemoveMember(IAIPlaneControllerGroupInterface* pMember) override;
    // A member not yet enabled is first placed at its slot beside the flying player's plane.
    void GiveOrder(IAIPlaneControllerGroupInterface* pMember) override;
    std::string DescribeTarget() const override;
    const CFormation* GetFormation() const { return m_pFormation; }

private:
    CBasePlane* m_pPlayerPlane = nullptr;
    CFormation* m_pFormation = nullptr; // owned
};

// The target and attacker lists of the two wingman attack orders.
template <class TRecord>
class CWingmanAttackOrder : public CGroupOrder<TRecord>
{
public:
    struct STarget
    {
        CInteractiveObject* m_pTarget = nullptr;
        int m_iAttackers = 0;
    };
    struct SAttacker
    {
        IAIPlaneControllerGroupInterface* m_pMember = nullptr;
        CInteractiveObject* m_pTarget = nullptr; // none while unassigned
    };
    using TTargets = CVectorSimple<STarget>;

    void AddMember(IAIPlaneControllerGroupInterface* pMember) override;
    // Its last attacker entry goes; its target's count (last entry) drops by one.
    void RemoveMember(IAIPlaneControllerGroupInterface* pMember) override;
    std::string DescribeMembers() const override;
    const CVectorSimple<SAttacker>& GetAttackers() const { return m_attackerList; }

protected:
    // The list the counts are kept in.
    virtual TTargets& Counted() = 0;
    // Whether the member may be an attacker at all (CollectMembers and AddMember ask).
    virtual bool Takes(const IAIPlaneControllerGroupInterface* /*pMember*/) const { return true; }
    void CollectMembers();
    // Lost attackers leave (their target's count drops), destroyed targets leave (their
    // attackers are free again).
    void CleanUp();
    // Air attack on a plane that is not landed, else a ground attack; the count rises.
    void Assign(SAttacker& attacker, STarget& entry);
    static int Find(const TTargets& targets, const CInteractiveObject* pTarget, bool bLast);

    CVectorSimple<SAttacker> m_attackerList{5, 1.5f};
};

class CGroupOrder_AttackPlayersAttackers_PP : public CWingmanAttackOrder<SGroupOrder_AttackPlayersAttackers>
{
public:
    static constexpr float SEARCH_INTERVAL = 2.0f; // s
    static constexpr float SEARCH_LIMIT = 15.0f;   // s of searching before the order ends
    static constexpr float ESCORT_SPACING = 15.0f; // between the escorting wingmen

    void Start() override;
    void Update(float fDeltaTime) override;
    void Stop() override;
    std::string DescribeTarget() const override;
    const TTargets& GetTargets() const { return m_targets; }
    bool IsSearching() const { return m_bSearching; }

protected:
    TTargets& Counted() override { return m_targets; }
    // The player's own plane (in the wingmen group, its pilot idle) is no attacker.
    bool Takes(const IAIPlaneControllerGroupInterface* pMember) const override;

private:
    // The planes of the root group after the player; true when one was found.
    bool Search();

    CBasePlane* m_pPlayerPlane = nullptr;
    TTargets m_targets{5, 1.5f};
    float m_fSearchTimer = 0.0f;
    float m_fSearchTime = 0.0f;
    bool m_bSearching = false;
};

class CGroupOrder_FireAtWill_PP : public CWingmanAttackOrder<SGroupOrder_FireAtWill>
{
public:
    // Squared: beyond 3000 units a nearer or unattacked target is looked for.
    static constexpr float NEAR_SQUARED = 9000000.0f;

    void Start() override;
    void Update(float fDeltaTime) override;
    void Stop() override;
    std::string DescribeTarget() const override;
    const TTargets& GetPriorityList() const { return m_priorityList; }
    const TTargets& GetOtherList() const { return m_otherList; }
    bool IsOnPriorityList() const { return m_pCurrentList == &m_priorityList; }

protected:
    TTargets& Counted() override { return *m_pCurrentList; }

private:
    int Choose(const CBasePlane* pOwn) const;

    TTargets m_priorityList{5, 1.5f};
    TTargets m_otherList{5, 1.5f};
    TTargets* m_pCurrentList = &m_otherList;
};

// --- Formation movement orders -----------------------------------------------------------------

class COrder;

// The base of the orders whose formation is led by their first eligible member: the formation
// is made at start, gains and loses the members that join and leave, and names the leader plane.
template <class TRecord>
class CLedFormationOrder : public CGroupOrder<TRecord>
{
public:
    ~CLedFormationOrder() override;
    void Stop() override;
    void AddMember(IAIPlaneControllerGroupInterface* pMember) override;
    void RemoveMember(IAIPlaneControllerGroupInterface* pMember) override;
    CBasePlane* GetLeaderPlane() const override;
    const CFormation* GetFormation() const { return m_pFormation; }

protected:
    // The first eligible member leads a new formation of the kind (its order given by the
    // formation), the later eligible ones join it. True when a formation was made.
    bool Form(int32_t iKind, int32_t iMask);

    CFormation* m_pFormation = nullptr; // owned
};

// The leader flies to the point at the speed; finished once no member with a live plane is busy.
class CGroupOrder_FlyTo_PP : public CLedFormationOrder<SGroupOrder_FlyTo>
{
public:
    void Start() override;
    void Update(float fDeltaTime) override;
    void GiveOrder(IAIPlaneControllerGroupInterface* pMember) override;
};

// The leader follows the path; a new leader goes on from the point its predecessor reached.
// Finished when the leader is idle (past the path's end).
class CGroupOrder_FollowPath_PP : public CLedFormationOrder<SGroupOrder_FollowPath>
{
public:
    void Start() override;
    void Update(float fDeltaTime) override;
    // The leader leaving keeps the index it reached for the next.
    void RemoveMember(IAIPlaneControllerGroupInterface* pMember) override;
    void GiveOrder(IAIPlaneControllerGroupInterface* pMember) override;
    // The index the current leader's path order heads for (where the last one left off without
    // one, or where the leader's order was at the last update when its pilot has since made its
    // orders anew).
    int32_t GetReachedIndex() const;

private:
    // The leader's path order while it lives (the pilot frees its orders when it makes them anew
    // for another cockpit); null otherwise.
    COrder* LivePathOrder() const { return m_PathOrderWatch.IsAlive() ? m_pPathOrder : nullptr; }

    COrder* m_pPathOrder = nullptr;                          // the leader's path order, not owned
    CLifeWatch m_PathOrderWatch;                             // whether it still lives
    IAIPlaneControllerGroupInterface* m_pPathLeader = nullptr; // whose it is
    int32_t m_iReached = 0;
};

// --- Escort orders -----------------------------------------------------------------------------

class IBullet;

namespace GroupOrders
{
// The escort a hit by the shooter sends: none when some member with a live plane already has the
// shooter as its target, else the last member in member order that is neither attacking nor
// evading, follows group orders and has a live plane (none when there is no such member).
IAIPlaneControllerGroupInterface* ChooseDefender(const CAIGroupController* pController,
                                                 const CInteractiveObject* pShooter);
// The object that fired the bullet, none when unknown.
CInteractiveObject* ShooterOf(IBullet* pBullet);
} // namespace GroupOrders

// The leader escorts one plane; the formation keeps the others behind it. Any other object (a
// ship, a vehicle, a point) is escorted from above: the leader follows the point
// SURFACE_ESCORT_HEIGHT over it and the formation lays the others out from the leader. A hit on
// the escorted plane by an enemy plane sends one free escort after the shooter; friendly fire, a
// shooter that is no plane and an escorted object that is no plane send nobody. Finished when
// the escorted object is destroyed or not enabled.
class CGroupOrder_Escort_PP : public CLedFormationOrder<SGroupOrder_Escort>
{
public:
    // m above an escorted object that is no plane at which the leader flies.
    static constexpr float SURFACE_ESCORT_HEIGHT = 200.0f;

    ~CGroupOrder_Escort_PP() override;
    void Start() override;
    void Update(float fDeltaTime) override;
    void Stop() override;
    // While no member has joined again after one left, hits send nobody.
    void AddMember(IAIPlaneControllerGroupInterface* pMember) override;
    void RemoveMember(IAIPlaneControllerGroupInterface* pMember) override;
    void GiveOrder(IAIPlaneControllerGroupInterface* pMember) override;
    std::string DescribeTarget() const override;
    // The escorted plane's hit-by-bullet event.
    void OnEscortedHit(IBullet* pBullet);
    // Escorts sent against shooters since the order was made (the run's counts).
    int GetDefences() const { return m_iDefences; }

private:
    void Listen(bool bOn);

    CBasePlane* m_pListened = nullptr; // the plane whose event holds the handler
    CLifeWatch m_ListenedWatch;        // a plane deleted first is not touched again
    int m_iDefences = 0;
};

// The leader follows the plane that leads the escorted group's formation (40 units to its side,
// 50 above); a hit on any plane of the escorted group by an enemy sends one free escort on a
// ground attack after the shooter. A new leader of the escorted formation is taken up on the
// next update; finished when there is none or the escorted group has no planes.
class CGroupOrder_EscortGroup_PP : public CLedFormationOrder<SGroupOrder_EscortGroup>
{
public:
    static constexpr int32_t FORMATION_MASK = 66; // busy: attacking in the air or on the ground

    // The handler bound to one escorted plane's hit-by-bullet event.
    struct SEscortedIObjectData
    {
        CGroupOrder_EscortGroup_PP* m_pOrder;
        CBasePlane* m_pPlane;
        CLifeWatch m_Watch; // a plane deleted first is not touched again
        void OnHit(IBullet* pBullet);
    };

    ~CGroupOrder_EscortGroup_PP() override;
    void Start() override;
    void Update(float fDeltaTime) override;
    void Stop() override;
    void GiveOrder(IAIPlaneControllerGroupInterface* pMember) override;
    std::string DescribeTarget() const override;
    CBasePlane* GetEscortedLeaderPlane() const { return m_pEscortedLeaderPlane; }
    int GetEscortedCount() const { return m_escortedData.GetCount(); }
    // A hit on one escorted plane.
    void Defend(const CBasePlane* pHit, IBullet* pBullet);

private:
    void ReleaseEscorted();

    CVectorSimple<SEscortedIObjectData*> m_escortedData{5, 1.5f}; // owned
    CBasePlane* m_pEscortedLeaderPlane = nullptr;
};

// --- Bombing orders ----------------------------------------------------------------------------

// Every eligible member flies a bombing run on one object: the formation leader (every bomber
// without a formation) on its own judgement, the others as followers. Finished when the target
// is destroyed or not enabled.
class CGroupOrder_BombObject_PP : public CLedFormationOrder<SGroupOrder_BombObject>
{
public:
    void Start() override;
    void Update(float fDeltaTime) override;
    // A joining member is given its run at once.
    void AddMember(IAIPlaneControllerGroupInterface* pMember) override;
    void GiveOrder(IAIPlaneControllerGroupInterface* pMember) override;
    std::string DescribeTarget() const override;
};

// A formation shared by the bombing-group orders of a group subtree. Each order that flies in it
// holds a reference; the last to leave deletes it. When the order whose GiveOrder the formation
// calls leaves first, the next user takes that part.
class CSharedBombingFormation
{
public:
    CSharedBombingFormation(CFormation* pFormation, CAIGroupController::IGroupOrder* pUser);
    CFormation* Get() const { return m_pFormation; }
    void Join(CAIGroupController::IGroupOrder* pUser);
    // The user's bombers leave the formation with it; true when it was the last user (the caller
    // then deletes this record, which deletes the formation).
    bool Leave(CAIGroupController::IGroupOrder* pUser, const CVectorSimple<IAIPlaneControllerGroupInterface*>& bombers);
    int GetUserCount() const { return m_users.GetCount(); }
    ~CSharedBombingFormation();
    CSharedBombingFormation(const CSharedBombingFormation&) = delete;
    CSharedBombingFormation& operator=(const CSharedBombingFormation&) = delete;

private:
    CFormation* m_pFormation; // owned
    CVectorSimple<CAIGroupController::IGroupOrder*> m_users{5, 1.5f};
};

// Every bomber flies a bombing run on the target that suits its side of the formation. The orders
// of one subtree share one formation (the first with one lends it). A bomber that falls idle or
// follows another target than the leader is given its run again; when the first target falls,
// every bomber is. Finished when the last target is destroyed.
class CGroupOrder_BombGroup_PP : public CGroupOrder<SGroupOrder_BombGroup>
{
public:
    ~CGroupOrder_BombGroup_PP() override;
    void Start() override;
    void Update(float fDeltaTime) override;
    void Stop() override;
    void AddMember(IAIPlaneControllerGroupInterface* pMember) override;
    void RemoveMember(IAIPlaneControllerGroupInterface* pMember) override;
    void GiveOrder(IAIPlaneControllerGroupInterface* pMember) override;
    CBasePlane* GetLeaderPlane() const override;
    std::string DescribeTarget() const override;

    const CFormation* GetFormation() const;
    bool OwnsFormation() const { return m_bOwnsFormation; }
    const CVectorSimple<CInteractiveObject*>& GetTargets() const { return m_targets; }
    const CVectorSimple<IAIPlaneControllerGroupInterface*>& GetBombers() const { return m_bombers; }
    CInteractiveObject* GetCurrentTarget() const { return m_pCurrentTarget; }
    // The target the bomber takes: by the formation's kind and the bomber's heading.
    int ChooseTarget(const IAIPlaneControllerGroupInterface* pMember) const;
    // Bombing runs given since the order was made (the run's counts).
    int GetRunsGiven() const { return m_iRunsGiven; }

private:
    // The formation of another bombing-group order of the subtree, or none.
    CSharedBombingFormation* FindSharedFormation() const;
    void LeaveFormation();

    CSharedBombingFormation* m_pShared = nullptr; // a reference held while running
    bool m_bOwnsFormation = true;
    CVectorSimple<CInteractiveObject*> m_targets{5, 1.5f};
    CVectorSimple<IAIPlaneControllerGroupInterface*> m_bombers{5, 1.5f};
    CInteractiveObject* m_pCurrentTarget = nullptr;
    int m_iRunsGiven = 0;
};

// --- Kamikaze-group and free-for-all orders ----------------------------------------------------

// The members crash into the objects of a group: planes are shared by the number of attackers,
// other objects by the part of their health the attackers sent will take (share 1.0 at start,
// lowered by the target's maximum health over the attacker type's initial hit points). An
// unattacked player's plane is always taken first. Finished when the last target is destroyed.
class CGroupOrder_KamikazeGroup_PP : public CGroupOrder<SGroupOrder_KamikazeGroup>
{
public:
    struct STarget
    {
        CInteractiveObject* m_pTarget = nullptr;
        int m_iAttackers = 0;
        float m_fShare = 1.0f;
    };
    struct SAttacker
    {
        IAIPlaneControllerGroupInterface* m_pMember = nullptr;
        CInteractiveObject* m_pTarget = nullptr; // none while unassigned
        float m_fCost = 0.0f;                    // taken off the target's share when sent
    };

    void Start() override;
    void Update(float fDeltaTime) override;
    void Stop() override;
    void AddMember(IAIPlaneControllerGroupInterface* pMember) override;
    void RemoveMember(IAIPlaneControllerGroupInterface* pMember) override;
    std::string DescribeTarget() const override;
    std::string DescribeMembers() const override;

    const CVectorSimple<STarget>& GetTargets() const { return m_targets; }
    const CVectorSimple<SAttacker>& GetAttackers() const { return m_attackerList; }
    CInteractiveObject* GetPriorityTarget() const { return m_pPriorityTarget; }
    // The part of the target one attacker covers.
    static float CostOf(const IAIPlaneControllerGroupInterface* pMember, const CInteractiveObject* pTarget);

private:
    int Find(const CInteractiveObject* pTarget, bool bLast) const;
    // The attacker's target leaves it: one attacker less, its cost back on the share.
    void Release(const SAttacker& attacker, bool bLast);
    int Choose(const SAttacker& attacker) const;

    CInteractiveObject* m_pPriorityTarget = nullptr;
    CVectorSimple<STarget> m_targets{5, 1.5f};
    CVectorSimple<SAttacker> m_attackerList{5, 1.5f};
};

// Every plane of the group fights another plane of it: the nearest that at most one other plane
// chases. A fighter's chaser counts stay true: a fighter that chooses again leaves its old
// opponent first, and a destroyed or disabled fighter frees its chasers. Runs until replaced.
class CGroupOrder_MultiPlayerFreeForAll_PP : public CGroupOrder<SGroupOrder_MultiPlayerFreeForAll>
{
public:
    struct SFighter
    {
        IAIPlaneControllerGroupInterface* m_pMember = nullptr;
        IAIPlaneControllerGroupInterface* m_pOpponent = nullptr; // none while unassigned
        int m_iChasers = 0;
    };

    void Start() override;
    void Update(float fDeltaTime) override;
    void Stop() override;
    // The fighters are the group's planes whether or not their pilots follow group orders.
    void AddMember(IAIPlaneControllerGroupInterface* /*pMember*/) override {}
    void RemoveMember(IAIPlaneControllerGroupInterface* /*pMember*/) override {}
    // A pilot being deleted leaves both lists and its chasers.
    void ForgetMember(IAIPlaneControllerGroupInterface* pMember) override;
    std::string DescribeTarget() const override;
    std::string DescribeMembers() const override;

    const CVectorSimple<SFighter>& GetActive() const { return m_activeEntries; }
    const CVectorSimple<SFighter>& GetInactive() const { return m_inactiveEntries; }

private:
    // Every active fighter that chased the member loses it; the member's own opponent loses a
    // chaser.
    void Forget(IAIPlaneControllerGroupInterface* pMember);
    void LeaveOpponent(SFighter& fighter);
    int FindActive(const IAIPlaneControllerGroupInterface* pMember) const;

    CVectorSimple<SFighter> m_activeEntries{5, 1.5f};
    CVectorSimple<SFighter> m_inactiveEntries{5, 1.5f};
};

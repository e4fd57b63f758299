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
// The fly-to, follow-path, escort, bombing, kamikaze-group and free-for-all orders (the idle
// orders at the end) start and stop and take their parameters, and do not yet command their
// members: the members patrol as the controller left them.
#pragma once

#include "Game/Controllers/AI/GroupOrder.h"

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

// --- Orders that do not yet command their members ----------------------------------------------

template <class TRecord>
class CIdleGroupOrder : public CGroupOrder<TRecord>
{
public:
    void Start() override { this->m_bActive = true; }
    void Update(float /*fDeltaTime*/) override {}
    void Stop() override { this->m_bActive = false; }
    void AddMember(IAIPlaneControllerGroupInterface* /*pMember*/) override {}
    void RemoveMember(IAIPlaneControllerGroupInterface* /*pMember*/) override {}
};

class CGroupOrder_FlyTo_PP : public CIdleGroupOrder<SGroupOrder_FlyTo>
{
};
class CGroupOrder_Escort_PP : public CIdleGroupOrder<SGroupOrder_Escort>
{
};
class CGroupOrder_EscortGroup_PP : public CIdleGroupOrder<SGroupOrder_EscortGroup>
{
};
class CGroupOrder_FollowPath_PP : public CIdleGroupOrder<SGroupOrder_FollowPath>
{
};
class CGroupOrder_BombObject_PP : public CIdleGroupOrder<SGroupOrder_BombObject>
{
};
class CGroupOrder_BombGroup_PP : public CIdleGroupOrder<SGroupOrder_BombGroup>
{
};
class CGroupOrder_KamikazeGroup_PP : public CIdleGroupOrder<SGroupOrder_KamikazeGroup>
{
};
class CGroupOrder_MultiPlayerFreeForAll_PP : public CIdleGroupOrder<SGroupOrder_MultiPlayerFreeForAll>
{
};

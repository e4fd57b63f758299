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
// The formation, escort, bombing, wingman-support, kamikaze-group and free-for-all orders (the
// idle orders at the end) start and stop and take their parameters, and do not yet command their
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
class CGroupOrder_AttackPlayersAttackers_PP : public CIdleGroupOrder<SGroupOrder_AttackPlayersAttackers>
{
};
class CGroupOrder_FollowPlayer_PP : public CIdleGroupOrder<SGroupOrder_FollowPlayer>
{
};
class CGroupOrder_FollowPath_PP : public CIdleGroupOrder<SGroupOrder_FollowPath>
{
};
class CGroupOrder_FireAtWill_PP : public CIdleGroupOrder<SGroupOrder_FireAtWill>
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

// The plane orders: one task of an AI pilot (attack a plane, fly to a point, land, follow a
// path...). The pilot owns one instance of every order its plane can fly and runs its current one
// every frame: the order chooses, per control channel, the action of the pilot's action set that
// writes the cockpit, and the pilot reads its state to keep, switch or end it. Orders are
// long-lived and reused; a new task replaces the old one, and the channels keep whatever actions
// the previous task left.
//
// Here: the order-type bits with their names, the order root and the base every concrete order
// derives from, with the step that runs its actions. Main thread only.
#pragma once

#include "Game/Useful/LifeMark.h"

#include <cstdint>

class CAction;
class CActionSet;
class CBasePlane;
class ICockpit;

// The type of a pilot's current order, one bit per type. EVADE, AVOID and FORCE_PATH are
// reported on top of the stored type while their mode runs; FLYING_ATTACK is named and tested
// for, never stored.
enum EPlaneOrderType : int32_t
{
    EPOT_KEEP_ALIVE = 0x1,
    EPOT_ATTACK = 0x2,
    EPOT_KILL = 0x4,
    EPOT_FOLLOW = 0x8,
    EPOT_FLYTO = 0x10,
    EPOT_KEEP_CLOSE = 0x20,
    EPOT_GROUNDATTACK = 0x40,
    EPOT_EVADE = 0x80,
    EPOT_LAND = 0x100,
    EPOT_TAKEOFF = 0x200,
    EPOT_BOMBING_RUN = 0x400,
    EPOT_KAMIKAZE = 0x800,
    EPOT_GROUND_KAMIKAZE = 0x1000,
    EPOT_FOLLOW_PATH = 0x2000,
    EPOT_GROUND_KILL = 0x4000,
    EPOT_AVOID = 0x8000,
    EPOT_FLYING_ATTACK = 0x10000,
    EPOT_ROUND_ATTACK = 0x20000,
    EPOT_RACE_FLY_TO = 0x40000,
    EPOT_ACE_ATTACK = 0x80000,
    EPOT_FORCE_PATH = 0x100000,
    EPOT_IMMELMANN = 0x200000,
};

// The name of one order-type bit ("KEEP_ALIVE" ...); "UNKNOWN" for any other value, a
// combination of bits included.
const char* GetPlaneOrderTypeName(int32_t iType);

// The root of the plane orders: the cockpit it drives and the action running on each channel
// (none at first). The actions belong to the action set.
class COrder
{
public:
    // Why a select operation is asked: the channel's action finished, the channel is outside
    // the mask this step (the answer is ignored), or its window ran out or it had no action.
    static constexpr int32_t SELECT_FINISHED = 0;
    static constexpr int32_t SELECT_OUTSIDE_MASK = 1;
    static constexpr int32_t SELECT_AGAIN = 2;
    // GetState: running, finished, or a signal of the order's kind to the pilot.
    static constexpr int32_t STATE_RUNNING = 0;
    static constexpr int32_t STATE_FINISHED = 1;
    static constexpr int32_t STATE_SIGNAL = 2;

    explicit COrder(ICockpit* pCockpit) : m_pCockpit(pCockpit) {}
    virtual ~COrder() = default;

    COrder(const COrder&) = delete;
    COrder& operator=(const COrder&) = delete;

    // The action the channel runs from the next step on: the current one, another of the set, or
    // none (the channel's controls stay as last written). The steer select is asked last.
    virtual CAction* SelectSteerAction(int32_t iLastResult) = 0;
    virtual CAction* SelectButtonAction(int32_t iLastResult) = 0;
    virtual CAction* SelectThrottleAction(int32_t iLastResult) = 0;
    virtual int32_t GetState() = 0;

    ICockpit* GetCockpit() const { return m_pCockpit; }
    // Whoever keeps the order without owning it (a group order keeps its leader's) watches it:
    // the pilot deletes its orders when it makes them anew for another cockpit.
    const CLifeMark& GetLifeMark() const { return m_LifeMark; }
    CAction* GetSteerAction() const { return m_pSteerAction; }
    CAction* GetButtonAction() const { return m_pButtonAction; }
    CAction* GetThrottleAction() const { return m_pThrottleAction; }

protected:
    ICockpit* m_pCockpit; // not owned
    CAction* m_pSteerAction = nullptr;
    CAction* m_pButtonAction = nullptr;
    CAction* m_pThrottleAction = nullptr;

private:
    CLifeMark m_LifeMark;
};

// The base of every concrete order: the pilot's action set, the plane, and what each channel's
// action returned in the last step.
class CBaseOrder : public COrder
{
public:
    CBaseOrder(ICockpit* pCockpit, CActionSet* pActionSet);

    // One step on the channels of the mask, buttons (4), throttle (2), steer (1) in that order. A
    // channel outside the mask only has its select asked with 1, its action neither run nor
    // changed. A channel with an action runs it through its timed step; unless it is still
    // running its select is asked with the result and the answer becomes its action. A channel
    // without one asks its select with 2. A newly chosen action runs from the next step on.
    void UpdateActions(float fDeltaTime, int32_t iChannelMask);

    int32_t GetLastSteerResult() const { return m_iLastSteerResult; }
    int32_t GetLastButtonResult() const { return m_iLastButtonResult; }
    int32_t GetLastThrottleResult() const { return m_iLastThrottleResult; }
    CActionSet* GetActionSet() const { return m_pActionSet; }
    CBasePlane* GetPlane() const { return m_pPlane; }

protected:
    int32_t m_iLastSteerResult = 0;
    int32_t m_iLastButtonResult = 0;
    int32_t m_iLastThrottleResult = 0;
    CActionSet* m_pActionSet; // the pilot's, not owned
    CBasePlane* m_pPlane;     // not owned

private:
    using SelectFunction = CAction* (COrder::*)(int32_t);
    void UpdateChannel(float fDeltaTime, bool bInMask, CAction*& pAction, int32_t& iLastResult, SelectFunction select);
};

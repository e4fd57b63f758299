// The AI that flies the planes of one group together. Every group owns one controller, made and
// deleted with it (Game/Objects/InteractiveObjectsGroup.h). The master AI hands it group orders
// as parameter records (GroupOrder.h); the controller runs at most one at a time, keeps one order
// object of every type for its whole life, queues orders while the group's order queue is on,
// and parks its members in a keep-alive patrol of the terrain's flight area whenever an order
// starts or ends. The running order commands the members through their pilots' group interface.
//
// Members are the AI pilots of the group's planes. Each pilot's join and leave events (its
// following-group-orders flag turning on and off) are bound to the controller that added it
// last; the controller unbinds them when it goes, where they are still bound to it. A pilot
// deleted before its controller leaves the running order and the members first. Each order
// started and ended is a run-log line ("group Hunters: ATTACK_GROUP on Wingmen started, 2
// members: Enemy_4 -> Player, Enemy_5 -> Player"). Main thread only.
#pragma once

#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>
#include <string>

class CAIPlaneController;
class CBasePlane;
class CInteractiveObject;
class IAIPlaneControllerGroupInterface;
class IInteractiveObjectsGroup;

// The group order types; each parameter record reports its own (the controller's table index).
enum EGroupOrderType : int32_t
{
    GO_NONE = 0,
    GO_FLY_TO = 1,
    GO_ATTACK_OBJECT = 2,
    GO_ATTACK_GROUP = 3,
    GO_ATTACK_GROUP2 = 4,
    GO_ATTACK_GROUP_QP = 5,
    GO_TAKE_OFF = 6,
    GO_LAND = 7,
    GO_ESCORT = 8,
    GO_ESCORT_GROUP = 9,
    GO_ATTACK_PLAYERS_TARGET = 10,
    GO_ATTACK_PLAYERS_ATTACKER = 11,
    GO_FOLLOW_PLAYER = 12,
    GO_FOLLOW_PATH = 13,
    GO_FIRE_AT_WILL = 14,
    GO_BOMB_OBJECT = 15,
    GO_BOMB_GROUP = 16,
    GO_KAMIKAZE_OBJECT = 17,
    GO_KAMIKAZE_GROUP = 18,
    GO_MULTI_PLAYER_FREE_FOR_ALL = 19,
    GO_COUNT = 20
};

class CAIGroupController
{
public:
    // What every group order implements. The controller calls SetController once, then for each
    // order given SetState(0) and SetParameters (which copies the record and calls Start), Update
    // every frame until GetState returns 1 or another order replaces it, then Stop. AddMember and
    // RemoveMember come from the members' join and leave events at any time, after Stop too.
    class IGroupOrder
    {
    public:
        // A group order's parameters: a value type the master AI builds on its stack; the
        // controller copies it into the order or clones it into its queue.
        struct SParameters
        {
            virtual ~SParameters() = default;
            virtual int32_t GetType() const = 0;
            // A new copy, owned by the caller.
            virtual SParameters* Clone() const = 0;
        };

        virtual ~IGroupOrder() = default;
        // 0 running, 1 finished.
        virtual int32_t GetState() const = 0;
        virtual void SetState(int32_t iState) = 0;
        // Copies the record's fields into the order's own record and starts the order; a record
        // of another type is refused (nothing starts).
        virtual void SetParameters(const SParameters& params) = 0;
        virtual void SetController(CAIGroupController* pController) = 0;
        virtual void Start() = 0;
        virtual void Update(float fDeltaTime) = 0;
        // Ends the order and drops its lists and formation; the object is ready for the next.
        virtual void Stop() = 0;
        // A member's pilot started following group orders while the order runs.
        virtual void AddMember(IAIPlaneControllerGroupInterface* pMember) = 0;
        // A member's pilot stopped following group orders.
        virtual void RemoveMember(IAIPlaneControllerGroupInterface* pMember) = 0;
        // A member's pilot is being deleted: the order must drop it (RemoveMember by default).
        virtual void ForgetMember(IAIPlaneControllerGroupInterface* pMember) { RemoveMember(pMember); }
        // Gives one member its plane order (the formation orders' leader); nothing by default.
        virtual void GiveOrder(IAIPlaneControllerGroupInterface* /*pMember*/) {}
        // The plane of the order's formation leader; none by default.
        virtual CBasePlane* GetLeaderPlane() const { return nullptr; }

        // For the run log: what the order is given ("on Wingmen", "at Biggin_Hill"; "" for
        // nothing) and its members with what each does ("2 members: Enemy_4 -> Player").
        virtual std::string DescribeTarget() const { return ""; }
        virtual std::string DescribeMembers() const = 0;
    };
    using SParameters = IGroupOrder::SParameters;

    // Re-assignment lines of one controller said in the run log; further ones are counted only.
    static constexpr int32_t MAX_LOGGED_ASSIGNMENTS = 40;

    explicit CAIGroupController(IInteractiveObjectsGroup* pGroup);
    // Stops the running order, drops the queue and the orders, and unbinds the members' events
    // that are still bound to this controller.
    virtual ~CAIGroupController();
    CAIGroupController(const CAIGroupController&) = delete;
    CAIGroupController& operator=(const CAIGroupController&) = delete;

    // Runs the current order, or starts the oldest queued one when idle with the queue on. True
    // while an order runs.
    bool Update(float fDeltaTime);
    // Takes planes only (EOT_PLANE) with an AI pilot; a pilot already a member is not added again.
    void AddMember(CInteractiveObject* pObject);

    // Queue on while an order runs: the record waits (a clone) until the controller is idle.
    // Otherwise the running order stops, the group's planes return to group orders and patrol,
    // and the record's order starts here and, as its own order, in every child group.
    void SetOrder(const SParameters& params);
    // SetOrder for one order over the whole subtree: the members reset are every plane of the
    // group's object list, and the child groups are not ordered.
    void SetOrderOnAllObjects(const SParameters& params);

    // While on, a new order waits until the current one ends; while off it replaces it.
    void SetOrderQueue(bool bOn) { m_bOrderQueue = bOn; }
    bool IsOrderQueueOn() const { return m_bOrderQueue; }
    int GetQueuedOrderCount() const { return m_vQueue.GetCount(); }

    // The pilots' join and leave events: the running order gains or loses the member.
    void OnMemberJoined(CAIPlaneController* pPilot);
    void OnMemberLeft(CAIPlaneController* pPilot);
    // A member's pilot is being deleted: it leaves the running order and the members.
    void OnMemberGone(CAIPlaneController* pPilot);

    // The running order's leader plane, or none.
    CBasePlane* GetCurrentOrderLeaderPlane() const;
    // The running order's state; 1 (finished) when idle.
    int32_t GetCurrentOrderState() const;
    EGroupOrderType GetCurrentOrderType() const { return m_eCurrentOrder; }
    // The order object of a type (none for GO_NONE and outside the table).
    IGroupOrder* GetOrder(int32_t iType) const;
    // "GO_ATTACK_GROUP"; "UNKNOWN" for the types without a stored name and outside the table.
    static const char* GetGroupOrderName(int32_t iType);

    IInteractiveObjectsGroup* GetGroup() const { return m_pGroup; }
    int GetMemberCount() const { return m_vMembers.GetCount(); }
    IAIPlaneControllerGroupInterface* GetMember(int iIndex) const { return m_vMembers[iIndex]; }
    // The group's name, "" without one.
    const char* GetGroupName() const;
    // One re-assignment of a member by the running order, said in the run log ("group Hunters:
    // Enemy_4 -> Wingman_1") while fewer than MAX_LOGGED_ASSIGNMENTS were said.
    void LogAssignment(const std::string& sAssignment);

private:
    // The shared steps of the two SetOrder forms.
    void SetOrderOn(const SParameters& params, bool bAllObjects);
    // Every plane of the plane list (or of the object list) back to following group orders.
    void FollowGroupOrders(bool bAllObjects) const;
    // Every plane of the list: its player target cleared, a keep-alive patrol of the terrain's
    // flight area when it follows group orders.
    void ResetMembers(bool bAllObjects) const;
    // The running order ended (finished or replaced): its lines said, it stopped.
    void EndCurrentOrder(bool bFinished);
    // The started line, once per order, when it is still to be said.
    void LogStarted();
    void StartNextQueuedOrder();
    void ClearQueue();
    // The objects the two forms walk: the plane list (members) or the object list.
    int GetListCount(bool bAllObjects) const;
    CInteractiveObject* GetListObject(bool bAllObjects, int iIndex) const;

    IInteractiveObjectsGroup* m_pGroup; // not owned: it owns the controller
    EGroupOrderType m_eCurrentOrder = GO_NONE;
    IGroupOrder* m_apOrders[GO_COUNT] = {}; // owned; entry 0 empty
    bool m_bOrderQueue = false;
    CVectorSimple<SParameters*> m_vQueue{5, 1.5f};                  // owned clones, first in first out
    CVectorSimple<IAIPlaneControllerGroupInterface*> m_vMembers{13, 1.5f}; // not owned
    CVectorSimple<CAIPlaneController*> m_vPilots{13, 1.5f};        // the members' pilots, not owned
    bool m_bStartPending = false;  // the running order's started line is still to be said
    int32_t m_iLoggedAssignments = 0;
};

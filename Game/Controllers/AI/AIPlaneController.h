// The AI pilot of one plane. Every plane has one, made by its controller manager whoever flies
// the plane; it acts on the channels of the control bits the manager grants it. It keeps the
// current order type (EPlaneOrderType; "KEEP_ALIVE", patrolling, at start), picks the order
// object that serves the type every frame, runs it, and falls back to patrolling whenever an
// order finishes. Orders reach it from the master AI and the group controller (the order
// operations below, queued while its queue is on and it is busy), from scripts through the
// mission, and from its own reactions (evasion when shot at, collision avoidance).
//
// The pilot owns one instance of every plane order its plane can fly (SOrders) and the plane's
// action set. An order instance is made by the constructor once its order kind exists; until
// then its slot is empty and the type it serves leaves the plane to the orders it has (a
// patrol without its fly-to order only picks its points).
//
// Skill: the ten tuning values and three tables of cumulative evasion thresholds come from a
// pilot-skill record. Random draws are the game's 15-bit generator (MsvcRand). Each change of
// the order type is a run-log line ("AI Enemy_1: KEEP_ALIVE -> ATTACK (Player)"). Main thread
// only.
#pragma once

#include "Game/Controllers/AI/AIPlaneControllerBackToFight.h"
#include "Game/Controllers/AI/AIPlaneControllerGroupInterface.h"
#include "Game/Controllers/AI/Orders_PP/Order.h"
#include "Game/Controllers/AI/Orders_PP/WaitingPlaneOrder.h"
#include "Game/GlobalData/PilotSkillDesc.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CActionSet;
class CBaseOrder;
class CBasePlane;
class CEntity3D;
class CInteractiveObject;
class IBullet;

// An area as a centre and half extents, four components each (the fourth is 1).
struct SAIPlaneArea
{
    float m_afCentre[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_afHalfExtents[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

class CAIPlaneController : public CAIPlaneControllerBackToFight_PP, public IAIPlaneControllerGroupInterface
{
public:
    // The attack orders, after which a change of side re-binds the pilot.
    static constexpr int32_t ATTACK_ORDER_TYPES =
        EPOT_ATTACK | EPOT_GROUNDATTACK | EPOT_FLYING_ATTACK | EPOT_ROUND_ATTACK | EPOT_ACE_ATTACK;
    // Patrol: a new point once the plane is this near the old one.
    static constexpr float PATROL_POINT_REACHED = 500.0f;
    // Patrol boxes of AI planes keep this far inside the mission area's sides, and their top
    // this far below its ceiling.
    static constexpr float AI_BOX_MARGIN = 500.0f;
    static constexpr float AI_BOX_CEILING_DROP = 300.0f;
    // Run-log lines of order changes per pilot; further changes are counted only.
    static constexpr int32_t MAX_LOGGED_CHANGES = 40;

    // The evasion manoeuvres in the order of the skill record's cumulative thresholds.
    enum EEvasion : int32_t
    {
        EV_NONE = -1,
        EV_BASIC = 0,
        EV_IMMELMANN,
        EV_REVERSE_IMMELMANN,
        EV_INNER_LOOP,
        EV_OUTER_LOOP,
        EV_H_ZIGZAG,
        EV_V_ZIGZAG,
        EV_BARREL_ROLL,
        EV_TILT,
        EV_COUNT
    };
    // The evasion tables of the record.
    enum EEvasionTable : int32_t
    {
        TABLE_BACK = 0,
        TABLE_FRONT = 1,
        TABLE_OTHER = 2,
        TABLE_COUNT = 3
    };

    // The order instances, one per kind, in the order the constructor makes them; an empty slot
    // until its order kind exists.
    struct SOrders
    {
        std::unique_ptr<CBaseOrder> m_spAttack, m_spFlyingAttack, m_spKill, m_spAceAttack, m_spFollow;
        std::unique_ptr<CBaseOrder> m_spPatrolFlyTo, m_spAttackFlyTo, m_spRaceFlyTo, m_spEvasionFlyTo;
        std::unique_ptr<CBaseOrder> m_spFollowPoint, m_spFollowPath, m_spGroundMovement, m_spPrepareToTakeOff;
        std::unique_ptr<CBaseOrder> m_spSimpleEvade, m_spGroundAttack, m_spGroundKill, m_spBombing, m_spBombingFly;
        std::unique_ptr<CBaseOrder> m_spRocket, m_spTorpedo, m_spGroundKamikaze, m_spKamikaze, m_spAvoidCollision;
        std::unique_ptr<CBaseOrder> m_spBombingRun, m_spStart, m_spLand, m_spLeveling, m_spFakeSteer;
        // By the aerobatic index: Immelmann, reverse Immelmann, inner loop, outer loop, zigzag,
        // vertical zigzag, barrel roll, tilt (the IMMELMANN type's and the evasions').
        std::unique_ptr<CBaseOrder> m_aspAerobatic[8];
        std::unique_ptr<CBaseOrder> m_spBasicEvade, m_spClearButtons, m_spRoundAttack;
    };

    // The pilot of the plane flown through the cockpit (its plane described); without a cockpit
    // (a manager made for no plane) it holds its state only.
    explicit CAIPlaneController(ICockpit* pCockpit);
    ~CAIPlaneController() override;

    CAIPlaneController(const CAIPlaneController&) = delete;
    CAIPlaneController& operator=(const CAIPlaneController&) = delete;

    // The pilot moves to the plane of another cockpit: it hears that plane's bullets, gets an
    // action set for it and drops the order instances made for the old one (an order kind left
    // without its instance patrols).
    void SetCockpit(ICockpit* pCockpit) override;

    // --- Per frame (AIPlaneController.cpp) -------------------------------------------------
    // The pilot's frame, called by the controller manager before the manual controller; nothing
    // without a cockpit.
    void Update(float fDeltaTime);
    // The order object for the type (which a dispatch may convert), or none.
    CBaseOrder* Dispatch(int32_t& iType, float fDeltaTime, bool bPrimary);
    // A new patrol point in the patrol box; the climb or dive to it stays within about 35
    // degrees.
    OrvexVector3f PickPatrolPoint() const;
    // A point near the keep-close object, clipped to the patrol box.
    OrvexVector3f PickKeepClosePoint() const;
    // The type, or FORCE_PATH while the enforced path is on, else AVOID while avoiding, else
    // EVADE while evading.
    int32_t GetEffectiveType() const;

    // --- Order operations (AIPlaneControllerOrders.cpp) ------------------------------------
    // Unless noted they do nothing while the AI does not hold all controls of the plane (the
    // controller manager's owner kind is not 0); with bQueue, the queue on and the pilot busy
    // (not KEEP_ALIVE) the order waits; otherwise it applies at once.
    void OrderAttack(ICockpit* pTarget, bool bQueue);
    void OrderAceAttack(ICockpit* pTarget, bool bQueue);
    void OrderKamikaze(ICockpit* pTarget, bool bQueue);
    void OrderGroundAttack(CInteractiveObject* pObject, bool bQueue);
    void OrderGroundKamikaze(CInteractiveObject* pObject, bool bQueue);
    void OrderRoundAttack(CInteractiveObject* pTarget, bool bQueue);
    // A bombing run keeps its type; only whom the follow order follows changes.
    void OrderEscort(CInteractiveObject* pObject, float x, float y, float z, float w, bool bQueue);
    void OrderFlyTo(float x, float y, float z, float w, float fSpeed, bool bQueue);
    // No owner check.
    void OrderImmelmann(bool bQueue);
    void OrderReverseImmelmann(bool bQueue);
    void OrderInnerLoop(bool bQueue);
    void OrderOuterLoop(bool bQueue);
    COrder* OrderFollowPath(CPath3D* pPath, float a, float b, int32_t c, bool bQueue);
    // The holding pattern over the airport's first runway (over the airport itself when it has
    // none), until a runway with a boundary is free to land on.
    void OrderLand(IAirport* pAirport, bool bQueue);
    // Only while the plane is landed and not already taking off.
    void OrderTakeOff(IAirport* pAirport, IAirport::IRunway* pRunway, IAirport::IRunwayBoundry* pBoundary) override;
    void OrderKeepAlive(const float afCentre[4], const float afHalfSizes[4]) override;
    void OrderKeepClose(CInteractiveObject* pObject) override;
    void OrderFollow(CInteractiveObject* pObject, float x, float y, float z, float w) override;
    void OrderBombingRun(CInteractiveObject* pTarget, bool bFlyMode, float a, float b) override;
    // No owner check.
    void OrderGroundKill(CInteractiveObject* pObject);
    // Patrols the default box of the mission area.
    void OrderKeepAliveInDefaultBox();

    // The group interface: the operations above with the queue argument false.
    bool IsFollowingGroupOrders() const override { return m_bFollowGroupOrders; }
    void SetCurrentOrderAsSecondary() override;
    void OrderAttack(ICockpit* pTarget) override { OrderAttack(pTarget, false); }
    void OrderKamikaze(ICockpit* pTarget) override { OrderKamikaze(pTarget, false); }
    void OrderEscort(CInteractiveObject* pObject, float x, float y, float z, float w) override
    {
        OrderEscort(pObject, x, y, z, w, false);
    }
    COrder* OrderFollowPath(CPath3D* pPath, float a, float b, int32_t c) override
    {
        return OrderFollowPath(pPath, a, b, c, false);
    }
    void OrderFlyTo(float x, float y, float z, float w, float fSpeed) override { OrderFlyTo(x, y, z, w, fSpeed, false); }
    void OrderGroundAttack(CInteractiveObject* pObject) override { OrderGroundAttack(pObject, false); }
    void OrderGroundKamikaze(CInteractiveObject* pObject) override { OrderGroundKamikaze(pObject, false); }
    void OrderLand(IAirport* pAirport) override { OrderLand(pAirport, false); }
    void SetFormationSlot(int32_t iSlot) override { m_iFormationSlot = iSlot; }
    int32_t GetFormationSlot() const override { return m_iFormationSlot; }
    int32_t GetOrderType() const override { return m_iOrderType; }
    int32_t GetOrderTypeBits() const override;
    ICockpit* GetCockpit() const override { return CPlaneController::GetCockpit(); }

    // --- Setters and queries ---------------------------------------------------------------
    // The name of one order type bit; "UNKNOWN" for any other value.
    static const char* GetOrderTypeName(int32_t iType) { return GetPlaneOrderTypeName(iType); }
    // Whether the type is one of the attack orders.
    static bool IsAttackOrder(int32_t iType) { return (iType & ATTACK_ORDER_TYPES) != 0 && (iType & (iType - 1)) == 0; }
    // The type alone (with its run-log line), no order given its task: a mission restoring a
    // pilot's state, and tests.
    void SetOrderType(int32_t iType) { SetType(iType); }
    int32_t GetPreviousOrderType() const { return m_iPreviousType; }
    int32_t GetSecondaryOrderType() const { return m_iSecondaryType; }
    CInteractiveObject* GetTarget() const { return m_pTarget; }
    // The object the pilot flies its place beside (escorting it, or following it as a wingman)
    // while its order is to follow; none otherwise.
    const CInteractiveObject* GetEscortedObject() const { return m_iOrderType == EPOT_FOLLOW ? m_pEscorted : nullptr; }
    // The last bombing run's target, and whether the pilot bombs on its own judgement (a leader).
    CInteractiveObject* GetBombingRunTarget() const { return m_pBombingRunTarget; }
    bool IsBombingOnOwnJudgement() const { return m_bFlyMode; }
    // The target while it is enabled and not destroyed, else none.
    CInteractiveObject* GetAliveTarget() const;
    CBasePlane* GetPlayerTarget() const { return m_pPlayerTarget; }
    void ClearPlayerTarget() { m_pPlayerTarget = nullptr; }
    // The start order runs and has not finished.
    bool IsTakingOff() const;

    // Clears evading and avoiding; while on, the fake-steer order drives all channels.
    void StartEnforcedPath(CEntity3D* pPath, float fValue);
    void StopEnforcedPath() { m_bEnforcedPath = false; }
    bool IsOnEnforcedPath() const { return m_bEnforcedPath; }
    // Switching leveling on is counted for the run log.
    void SetLeveling(bool bLeveling);
    bool IsLeveling() const { return m_bLeveling; }
    // Ignored while evading, not flying, evading disabled, without all controls, during a
    // bombing run, under the ace-attack lock, against a kamikaze target or while landing on a
    // held runway.
    void StartAvoidCollision(CBasePlane* pOther, float fSquaredDistance);
    bool IsAvoiding() const { return m_bAvoiding; }
    // No change when equal or while taking off; otherwise the join or leave event fires.
    void SetFollowGroupOrders(bool bFollow);
    TFunctorSingleOneArg<CAIPlaneController*>& GetJoinEvent() { return m_JoinEvent; }
    TFunctorSingleOneArg<CAIPlaneController*>& GetLeaveEvent() { return m_LeaveEvent; }
    // Fired by the destructor, while the pilot is still whole.
    TFunctorArrayOneArg<CAIPlaneController*>& GetGoneEvent() { return m_GoneEvent; }
    void SetKillOrderParams(float x, float y, float z, float w);
    const float* GetKillOrderParams() const { return m_afKillParams; }
    // Store the flag and press or release the button at once; the update keeps pressing.
    void SetForceShooting(bool bOn);
    void SetForceSecondaryShooting(bool bOn);
    bool IsForceShooting() const { return m_bForceShooting; }
    // A target other than the pilot's own plane: the leash holds it and both distances (kept
    // squared); none (or its own plane): the leash is let go.
    void SetKeepClose(CInteractiveObject* pTarget, float fStartDistance, float fStopDistance);
    CInteractiveObject* GetKeepCloseTarget() const { return m_pLeashObject; }
    float GetKeepCloseStartDistance() const { return m_fLeashStart; }
    float GetKeepCloseStopDistance() const { return m_fLeashStop; }
    bool IsLeashActive() const { return m_bLeashActive; }
    int32_t GetKeepCloseCalls() const { return m_iKeepCloseCalls; }
    void SetEvadeEnabled(bool bEnabled) { m_bEvadeEnabled = bEnabled; }
    // False during a bombing run, else the switch.
    bool IsEvadeEnabled() const { return m_iOrderType != EPOT_BOMBING_RUN && m_bEvadeEnabled; }
    void SetAllowSpeedViolation(bool bAllowed);
    void SetQueueOn(bool bOn) { m_bQueueOn = bOn; }
    bool IsQueueOn() const { return m_bQueueOn; }
    int32_t GetWaitingOrderCount() const { return static_cast<int32_t>(m_vWaiting.size()); }
    // The waiting orders' operation names, first to last (tests and the run log).
    std::vector<std::string> DescribeWaitingOrders() const;
    // After a change of its side the pilot patrols the area (OrderKeepAlive).
    void SetConflictSide(const SAIPlaneArea& area);
    int32_t GetSideBindings() const { return m_iSideBindings; }
    const SAIPlaneArea& GetPatrolBox() const { return m_PatrolBox; }
    // The default patrol box of the mission area (every plane's fallback).
    static SAIPlaneArea GetDefaultPatrolBox();
    float GetPatrolSpeed() const { return m_fPatrolSpeed; }
    const OrvexVector3f& GetPatrolPoint() const { return m_vPatrolPoint; }
    int32_t GetPlaneClass() const { return m_iPlaneClass; }
    float GetHoldFireTime() const { return m_fHoldFireTime; }
    CActionSet* GetActionSet() const { return m_spActionSet.get(); }
    SOrders& GetOrders() { return m_Orders; }
    int32_t GetTakeOffPhase() const { return m_iPhase; }
    IAirport* GetAirport() const { return m_pAirport; }
    IAirport::IRunway* GetHeldRunway() const { return m_pRunway; }
    // The boundary the take-off lines up on and climbs along.
    IAirport::IRunwayBoundry* GetTakeOffBoundary() const { return m_pTakeOffBoundary; }
    IAirport::IParkingPoint* GetParkingPoint() const { return m_pParkingPoint; }

    // --- Skill and evasion (AIPlaneControllerSkill.cpp) ------------------------------------
    // Copies the record's ten values and turns its three weight tables into cumulative
    // thresholds; null (a record the game data does not hold) keeps the present skill.
    void SetPilotSkill(const SPilotSkillDesc* pSkill);
    // The record the pilot flies with; null before one was set.
    const SPilotSkillDesc* GetPilotSkill() const { return m_bHasSkill ? &m_Skill : nullptr; }
    // The game data's record of the level (0 Very_Easy .. 4 Ace).
    void SetSkillLevel(int32_t iLevel);
    // The level last set, -1 before one (a named record keeps the level it replaced).
    int32_t GetSkillLevel() const { return m_iSkillLevel; }
    void SetSkillOffset(int32_t iOffset) { m_iSkillOffset = iOffset; }
    int32_t GetSkillOffset() const { return m_iSkillOffset; }
    // The level for player 0's difficulty: wingmen 4, 3, 2 for difficulty 0, 1, 2; otherwise
    // difficulty + offset when that is 0, 1, 3 or 4, else 2.
    static int32_t ComputeSkillLevel(int32_t iDifficulty, int32_t iOffset, bool bWingman);
    int32_t ComputeSkillLevel() const;
    // The cumulative threshold of a manoeuvre in a table.
    int32_t GetEvasionThreshold(int32_t iTable, int32_t iEvasion) const { return m_aaiThresholds[iTable][iEvasion]; }
    float GetEvasionDelay() const { return m_fEvasionDelay; }
    float GetEvasionClock() const { return m_fEvasionClock; }
    float GetAvoidClock() const { return m_fAvoidClock; }
    float GetEvasionTimeLimit() const { return m_fEvasionTimeLimit; }
    float GetAttackReactionMin() const { return m_fAttackReactionMin; }
    // The cockpit's bullet-hit handler: friendly hold-fire, counter-attack, evasion start.
    void OnBullet(IBullet* pBullet);
    // Starts the evasion manoeuvre against the attacker (none: the basic evade) and returns its
    // order (none while its kind has no order).
    CBaseOrder* ChooseEvasion(CBasePlane* pAttacker);
    // The manoeuvre and table the last ChooseEvasion picked.
    int32_t GetLastEvasion() const { return m_iLastEvasion; }
    int32_t GetLastEvasionTable() const { return m_iLastEvasionTable; }
    bool IsEvading() const { return m_bEvading; }
    int32_t GetManoeuvresLeft() const { return m_iManoeuvresLeft; }
    CBasePlane* GetCounterAttacked() const { return m_pAttacker; }
    int32_t GetEvasionsStarted() const { return m_iEvasions; }

    // "AI Enemy_1: ATTACK, skill 2, 3 evasions, 0 turn-backs" (the mission's end line).
    std::string Describe() const;
    // The pilot's plane's name, "" without one.
    const char* GetPlaneName() const;

private:
    friend class CAIPlaneControllerTestAccess;

    // Order operations' shared steps.
    bool AIOwnsControls() const;
    // True when the order was queued (the caller then stops).
    bool Enqueue(bool bQueue, const char* szName, std::function<void(CAIPlaneController&)> replay);
    void StartClearButtons();
    // The new type, with its run-log line.
    void SetType(int32_t iType);
    void ApplyFirstWaiting();
    void StartPatrol(bool bNewPoint);
    // The order instances (and the fly-back manoeuvre) for the plane of the cockpit; none without
    // an action set.
    void MakeOrders();
    // The orders against objects and the ace and bombing orders (part of MakeOrders).
    void MakeObjectAttackOrders();
    // A ship the torpedo attack is flown against (not one of the small or shallow types).
    static bool IsTorpedoShip(const CInteractiveObject* pObject);
    // The attack fly-to primed during the reaction phase of an attack.
    void PrimeAttackFlyTo();
    // Starts the loop figure of the aerobatic index (0 to 3).
    void StartLoop(int32_t iIndex);
    // Starts the basic evade with a bias between the record's bounds; returns it.
    CBaseOrder* StartBasicEvade();

    // Movement orders (AIPlaneControllerMovement.cpp).
    // The path, point, ground, take-off, landing, avoidance, button, leveling and evasion-manoeuvre
    // order instances.
    void MakeMovementOrders();
    // Whether the plane flies paths the bombers' way: bombers other than the dive bombers, and
    // the model-15 planes of the one Pacific mission.
    bool FliesBomberPaths() const;
    // Taxi to the take-off boundary's first point at 10, line up on its second at 50.
    void InitTaxiToRunway();
    // The start order along the boundary lined up on.
    void StartTakeOffRun();
    // The land order on the held runway; false (the runway released) when it cannot land there.
    bool StartLanding();
    // Taxi to the parking point at 10.
    void InitTaxiToParking();
    // Starts the evasion manoeuvre of the aerobatic index 4 to 7 for the table.
    void StartEvasionManoeuvre(int32_t iIndex, int32_t iTable);
    // The simple evade against the target plane.
    CBaseOrder* StartSimpleEvade();

    void AirUpdate(float fDeltaTime);
    void GroundUpdate(float fDeltaTime);
    void EvasionCourse();
    void EndEvasion();
    void DrawEvasionDelay();
    // The running order reported finished: patrol, and rejoin the group's orders.
    void FallBackToPatrol();
    CBaseOrder* DispatchPatrol(CBaseOrder* pOrder, bool bKeepClose);
    CBaseOrder* DispatchGroundAttack(int32_t& iType);
    CBaseOrder* DispatchLand();
    void ResetActionTimers();
    static void RunOrder(CBaseOrder* pOrder, float fDeltaTime, int32_t iMask);
    static int32_t StateOf(CBaseOrder* pOrder);

    // Skill.
    float m_fEvadeReactionMin = 0.5f, m_fEvadeReactionMax = 5.0f, m_fEvadeProbability = 0.8f;
    float m_fBiasMin = 0.1f, m_fBiasMax = 0.3f;
    float m_fAttackReactionMin = 2.0f, m_fAttackReactionMax = 0.0f, m_fAttackProbability = 0.75f;
    float m_fAttackMinDistance = 330.0f, m_fAttackMaxTime = 0.0f;
    int32_t m_aaiThresholds[TABLE_COUNT][EV_COUNT] = {};
    float m_fEvasionDelay = 0.0f;
    SPilotSkillDesc m_Skill;
    bool m_bHasSkill = false;
    int32_t m_iSkillLevel = -1;

    // Clocks.
    float m_fEvasionClock = 0.0f, m_fEvasionTimeLimit = 10.0f, m_fAttackClock = 0.0f, m_fAvoidClock = 0.0f;
    int32_t m_iManoeuvresLeft = 0;
    int32_t m_iLastControlBits = 0;
    CBasePlane* m_pPlayerTarget = nullptr;
    CBaseOrder* m_pCurrentOrder = nullptr;
    CBaseOrder* m_pSecondaryOrder = nullptr;
    CBaseOrder* m_pEvasionOrder = nullptr;
    int32_t m_iOrderType = EPOT_KEEP_ALIVE, m_iPreviousType = EPOT_KEEP_ALIVE, m_iLastSeenType = EPOT_KEEP_ALIVE;
    int32_t m_iSecondaryType = EPOT_KEEP_ALIVE;
    CInteractiveObject* m_pTarget = nullptr;
    const CInteractiveObject* m_pEscorted = nullptr; // the follow order's object; compared, never used
    std::unique_ptr<CActionSet> m_spActionSet;
    SOrders m_Orders;
    int32_t m_iAerobaticIndex = 0;
    bool m_bReAim = true;
    int32_t m_iFormationSlot = 0;
    int8_t m_iPhase = 0;
    IAirport* m_pAirport = nullptr;
    IAirport::IRunwayBoundry* m_pTakeOffBoundary = nullptr;
    IAirport::IRunway* m_pRunway = nullptr;
    IAirport::IParkingPoint* m_pParkingPoint = nullptr;
    bool m_bEnforcedPath = false;
    bool m_bLeveling = false;
    std::vector<std::unique_ptr<CWaitingPlaneOrder>> m_vWaiting;
    bool m_bAceAttackLock = false;
    int32_t m_iPlaneClass = 0;
    int32_t m_iPlaneModel = 0;
    int32_t m_iSkillOffset = 0;
    bool m_bFollowGroupOrders = true;
    TFunctorSingleOneArg<CAIPlaneController*> m_JoinEvent;
    TFunctorSingleOneArg<CAIPlaneController*> m_LeaveEvent;
    TFunctorArrayOneArg<CAIPlaneController*> m_GoneEvent;
    CBasePlane* m_pAttacker = nullptr;
    CInteractiveObject* m_pLeashObject = nullptr;
    bool m_bLeashActive = false;
    float m_fLeashStart = 0.0f, m_fLeashStop = 0.0f; // squared distances
    int32_t m_iKeepCloseCalls = 0;
    OrvexVector3f m_vEvasionStart{0.0f, 0.0f, 0.0f};
    bool m_bEvading = false, m_bEvadeEnabled = true, m_bAvoiding = false;
    bool m_bForceShooting = false, m_bForceSecondaryShooting = false;
    float m_fHoldFireTime = 0.0f;
    SAIPlaneArea m_PatrolBox;
    float m_fPatrolSpeed = 0.0f;
    OrvexVector3f m_vPatrolPoint{0.0f, 0.0f, 0.0f};
    CInteractiveObject* m_pKeepCloseObject = nullptr;
    CInteractiveObject* m_pBombingRunTarget = nullptr;
    bool m_bFlyMode = false;
    bool m_bQueueOn = false;
    float m_afKillParams[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    int32_t m_iSideBindings = 0;
    int32_t m_iLastEvasion = EV_NONE;
    int32_t m_iLastEvasionTable = TABLE_OTHER;
    int32_t m_iEvasions = 0;
    int32_t m_iLoggedChanges = 0;
    bool m_bSubscribed = false;
    // When the take-off and the landing were ordered (s of the AI clock), for the run log.
    double m_dTakeOffOrdered = 0.0;
    double m_dLandOrdered = 0.0;
};

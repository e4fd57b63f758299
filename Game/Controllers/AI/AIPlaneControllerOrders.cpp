// The AI pilot's order operations, its waiting queue and its setters.
#include "Game/Controllers/AI/AIPlaneController.h"

#include "Game/Controllers/AI/Orders_PP/AIClock.h"
#include "Game/Controllers/AI/Orders_PP/AceAttackOrder.h"
#include "Game/Controllers/AI/Orders_PP/ActionSet.h"
#include "Game/Controllers/AI/Orders_PP/AerobaticOrders.h"
#include "Game/Controllers/AI/Orders_PP/AttackOrders.h"
#include "Game/Controllers/AI/Orders_PP/BombOrders.h"
#include "Game/Controllers/AI/Orders_PP/FlyToOrders.h"
#include "Game/Controllers/AI/Orders_PP/FollowOrder.h"
#include "Game/Controllers/AI/Orders_PP/ManoeuvreOrders.h"
#include "Game/Controllers/AI/Orders_PP/PathOrders.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/ObjectExtension/ObjectWithCockpit/Cockpit.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Math/MathFunctions.h"
#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
// The order of a slot as its kind (none while the slot is empty or holds another kind).
template <class TKind>
TKind* OrderOfKind(const std::unique_ptr<CBaseOrder>& spOrder)
{
    return dynamic_cast<TKind*>(spOrder.get());
}
// The orders against objects given one target at once; the pilot then runs the one its type,
// the target and its weapons call for.
void OrdersPrimeGroundOrders(CAIPlaneController::SOrders& orders, CInteractiveObject* pObject, bool bFlying)
{
    // The list holds pointers to the slots because a unique_ptr cannot be copied into it. Slots
    // that are empty are skipped, so a plane without torpedoes, say, needs no special case.
    for (auto* pSlot : {&orders.m_spGroundAttack, &orders.m_spBombing, &orders.m_spRocket, &orders.m_spTorpedo})
        if (auto* pOrder = OrderOfKind<CGroundAttackOrder>(*pSlot))
            pOrder->Init(pObject);
    // OrderAttack passes false and leaves the flying attack as it was; OrderGroundAttack passes
    // true.
    if (bFlying)
        if (auto* pOrder = OrderOfKind<CGroundAttackOrder>(orders.m_spFlyingAttack))
            pOrder->Init(pObject);
}
} // namespace

// --- Shared steps --------------------------------------------------------------------------------

bool CAIPlaneController::AIOwnsControls() const
{
    // A pilot without a plane also counts as the AI's, since it has no manager. Operations that
    // need the plane must therefore test for it themselves, as OrderTakeOff does.
    const CBasePlane* pPlane = GetOwnPlane();
    const CPlaneControllerManager* pManager = pPlane ? pPlane->GetControllerManager() : nullptr;
    // While the plane's manager is being made the pilot is the AI's.
    return !pManager || pManager->GetControlOwner() == CPlaneControllerManager::OWNER_AI;
}

bool CAIPlaneController::Enqueue(bool bQueue, const char* szName, std::function<void(CAIPlaneController&)> replay)
{
    // True means the order now waits and the caller must return without changing anything; false
    // means it is to be carried out at once. During a keep-alive order nothing is queued, so a new
    // order replaces it directly.
    if (!bQueue || !m_bQueueOn || m_iOrderType == EPOT_KEEP_ALIVE)
        return false;
    // The replay calls the same operation with the queue argument false, so it cannot be queued a
    // second time. It captures raw pointers, so the target, path or airport must still exist when
    // its turn comes.
    m_vWaiting.push_back(std::make_unique<CWaitingPlaneOrder>(szName, std::move(replay)));
    return true;
}

void CAIPlaneController::ApplyFirstWaiting()
{
    if (m_vWaiting.empty())
        return;
    // The order leaves the queue before it is applied, so the replayed operation finds the queue
    // already without it, and the local pointer keeps it alive meanwhile. With fly to, attack and
    // land waiting, fly to is applied and attack moves to the front. A replay that its own checks
    // turn down is not put back.
    std::unique_ptr<CWaitingPlaneOrder> spFirst = std::move(m_vWaiting.front());
    m_vWaiting.erase(m_vWaiting.begin());
    spFirst->Apply(*this);
}

std::vector<std::string> CAIPlaneController::DescribeWaitingOrders() const
{
    std::vector<std::string> vNames;
    for (const auto& spOrder : m_vWaiting)
        vNames.emplace_back(spOrder->GetName());
    return vNames;
}

void CAIPlaneController::StartClearButtons()
{
    // The clear-buttons order releases the weapon buttons over its next steps.
    if (auto* pClear = OrderOfKind<CClearButtonsOrder>(m_Orders.m_spClearButtons))
        pClear->Init();
}

void CAIPlaneController::StartPatrol(bool bNewPoint)
{
    // With false the plane is aimed again at the point already stored, for instance after another
    // order has flown it elsewhere.
    if (bNewPoint)
        m_vPatrolPoint = PickPatrolPoint();
    if (auto* pFlyTo = OrderOfKind<CFlyToOrder>(m_Orders.m_spPatrolFlyTo))
        pFlyTo->Init(m_vPatrolPoint.x, m_vPatrolPoint.y, m_vPatrolPoint.z, 1.0f, m_fPatrolSpeed, true);
    // The order has just been aimed, so a pending request to aim again is settled.
    m_bReAim = false;
    m_pCurrentOrder = m_Orders.m_spPatrolFlyTo.get();
}

// --- Order operations ----------------------------------------------------------------------------

void CAIPlaneController::OrderAttack(ICockpit* pTarget, bool bQueue)
{
    CBasePlane* pTargetPlane = pTarget ? pTarget->GetPlane() : nullptr;
    if (!pTargetPlane || !AIOwnsControls())
        return;
    // Nothing above this line may change the pilot's state: a queued order must leave the running
    // one as it is, buttons and target included. The other operations that can be queued keep the
    // same sequence.
    if (Enqueue(bQueue, "attack", [pTarget](CAIPlaneController& pilot) { pilot.OrderAttack(pTarget, false); }))
        return;
    StartClearButtons();
    m_pTarget = pTargetPlane;
    // Set only for a plane with a non-zero player number, and reset to null for others so that an
    // earlier player target does not linger.
    m_pPlayerTarget = pTargetPlane->GetDesc().m_iPlayer != 0 ? pTargetPlane : nullptr;
    m_fAttackClock = m_fAttackReactionMin;
    // The attack order is started against the cockpit; the ground-attack, bombing, rocket and
    // torpedo orders against the plane (for when it lands).
    if (auto* pAttack = OrderOfKind<CAttackOrder>(m_Orders.m_spAttack))
        pAttack->Init(pTarget);
    // The flying attack is left out here, because the attack order already covers a target in the
    // air.
    OrdersPrimeGroundOrders(m_Orders, pTargetPlane, false);
    m_pCurrentOrder = m_Orders.m_spAttack.get();
    SetType(EPOT_ATTACK);
}

void CAIPlaneController::OrderAceAttack(ICockpit* pTarget, bool bQueue)
{
    CBasePlane* pTargetPlane = pTarget ? pTarget->GetPlane() : nullptr;
    if (!pTargetPlane || !AIOwnsControls())
        return;
    if (Enqueue(bQueue, "ace attack", [pTarget](CAIPlaneController& pilot) { pilot.OrderAceAttack(pTarget, false); }))
        return;
    StartClearButtons();
    m_pTarget = pTargetPlane;
    if (auto* pAce = OrderOfKind<CAttackOrder>(m_Orders.m_spAceAttack))
        pAce->Init(pTarget);
    // While this is set StartAvoidCollision refuses, so the duel is not broken off to dodge
    // another plane.
    m_bAceAttackLock = true;
    SetType(EPOT_ACE_ATTACK);
}

void CAIPlaneController::OrderKamikaze(ICockpit* pTarget, bool bQueue)
{
    CBasePlane* pTargetPlane = pTarget ? pTarget->GetPlane() : nullptr;
    if (!pTargetPlane || !AIOwnsControls())
        return;
    if (Enqueue(bQueue, "kamikaze", [pTarget](CAIPlaneController& pilot) { pilot.OrderKamikaze(pTarget, false); }))
        return;
    StartClearButtons();
    // StartAvoidCollision compares this with the plane it is asked to dodge, so it has to name the
    // plane to be rammed.
    m_pTarget = pTargetPlane;
    if (auto* pKamikaze = OrderOfKind<CAttackOrder>(m_Orders.m_spKamikaze))
        pKamikaze->Init(pTarget);
    m_pCurrentOrder = m_Orders.m_spKamikaze.get();
    SetType(EPOT_KAMIKAZE);
}

void CAIPlaneController::OrderGroundAttack(CInteractiveObject* pObject, bool bQueue)
{
    if (!pObject || !AIOwnsControls())
        return;
    if (Enqueue(bQueue, "ground attack",
                [pObject](CAIPlaneController& pilot) { pilot.OrderGroundAttack(pObject, false); }))
        return;
    StartClearButtons();
    m_pTarget = pObject;
    // A target that is itself a plane may also be met in the air, so the attack order is primed
    // too. For other objects the cast gives null and the attack order keeps its earlier target.
    if (auto* pPlane = dynamic_cast<CBasePlane*>(pObject))
        if (auto* pAttack = OrderOfKind<CAttackOrder>(m_Orders.m_spAttack))
            pAttack->Init(pPlane);
    OrdersPrimeGroundOrders(m_Orders, pObject, true);
    SetType(EPOT_GROUNDATTACK);
}

void CAIPlaneController::OrderGroundKamikaze(CInteractiveObject* pObject, bool bQueue)
{
    if (!pObject || !AIOwnsControls())
        return;
    if (Enqueue(bQueue, "ground kamikaze",
                [pObject](CAIPlaneController& pilot) { pilot.OrderGroundKamikaze(pObject, false); }))
        return;
    StartClearButtons();
    m_pTarget = pObject;
    // The ground version sits in its own slot and is a ground-attack order, not an attack order
    // like the one OrderKamikaze starts. A slot filled with the other kind would be skipped
    // without a sign.
    if (auto* pKamikaze = OrderOfKind<CGroundAttackOrder>(m_Orders.m_spGroundKamikaze))
        pKamikaze->Init(pObject);
    SetType(EPOT_GROUND_KAMIKAZE);
}

void CAIPlaneController::OrderRoundAttack(CInteractiveObject* pTarget, bool bQueue)
{
    if (!pTarget || !AIOwnsControls())
        return;
    if (Enqueue(bQueue, "round attack", [pTarget](CAIPlaneController& pilot) { pilot.OrderRoundAttack(pTarget, false); }))
        return;
    StartClearButtons();
    // The target goes to the order alone; m_pTarget keeps the value an earlier operation gave it.
    if (auto* pRound = OrderOfKind<CGroundAttackOrder>(m_Orders.m_spRoundAttack))
        pRound->Init(pTarget);
    SetType(EPOT_ROUND_ATTACK);
}

void CAIPlaneController::OrderEscort(CInteractiveObject* pObject, float x, float y, float z, float w, bool bQueue)
{
    if (!pObject || !AIOwnsControls())
        return;
    // The four numbers are copied into the replay, so the escort later uses the values given with
    // the order, while the object is looked up through its pointer at that time.
    if (Enqueue(bQueue, "escort",
                [pObject, x, y, z, w](CAIPlaneController& pilot) { pilot.OrderEscort(pObject, x, y, z, w, false); }))
        return;
    StartClearButtons();
    // A bombing run keeps its type and only changes whom the follow order follows.
    if (auto* pFollow = OrderOfKind<CFollowOrder>(m_Orders.m_spFollow))
    {
        const bool bBomber = m_iPlaneClass == 1;
        // Class 1 planes get 80 and 400 where others get 50 and 200. OrderFollow passes 200 and
        // 250 whatever the class.
        pFollow->Init(pObject, bBomber ? 80.0f : 50.0f, bBomber ? 400.0f : 200.0f, x, y, z, w);
    }
    m_pEscorted = pObject;
    if (m_iOrderType != EPOT_BOMBING_RUN)
        SetType(EPOT_FOLLOW);
}

void CAIPlaneController::OrderFollow(CInteractiveObject* pObject, float x, float y, float z, float w)
{
    if (!pObject || !AIOwnsControls())
        return;
    StartClearButtons();
    if (auto* pFollow = OrderOfKind<CFollowOrder>(m_Orders.m_spFollow))
        pFollow->Init(pObject, 200.0f, 250.0f, x, y, z, w);
    m_pEscorted = pObject;
    // Unlike OrderEscort, this replaces the type even during a bombing run.
    SetType(EPOT_FOLLOW);
}

void CAIPlaneController::OrderFlyTo(float x, float y, float z, float w, float fSpeed, bool bQueue)
{
    if (!AIOwnsControls())
        return;
    if (Enqueue(bQueue, "fly to",
                [x, y, z, w, fSpeed](CAIPlaneController& pilot) { pilot.OrderFlyTo(x, y, z, w, fSpeed, false); }))
        return;
    StartClearButtons();
    // In the air the fly-to order flies to the point at the speed; on the ground the ground
    // movement order taxies there at half the record's AI minimum speed.
    const CBasePlane* pPlane = GetOwnPlane();
    // Without a plane the state becomes EPS_COUNT, which matches none of the ground states below.
    // The taxi branch, which dereferences the plane, is thus reached only when there is one.
    const int32_t iState = pPlane ? pPlane->GetPlaneState().m_iState : EPS_COUNT;
    // A plane that is taking off still counts as being on the ground. There the given speed is
    // ignored: a record minimum of 40 makes it taxi at 20.
    if (iState != EPS_LANDING && iState != EPS_LANDED && iState != EPS_TAKINGOFF)
    {
        if (auto* pFlyTo = OrderOfKind<CFlyToOrder>(m_Orders.m_spPatrolFlyTo))
            pFlyTo->Init(x, y, z, w, fSpeed, true);
    }
    else if (auto* pTaxi = OrderOfKind<CFlyToOrder>(m_Orders.m_spGroundMovement))
        pTaxi->Init(x, y, z, w, GetOrderPlaneRecord(*pPlane).m_fMinSpeed * 0.5f, true);
    SetType(EPOT_FLYTO);
}

void CAIPlaneController::OrderImmelmann(bool bQueue)
{
    if (Enqueue(bQueue, "Immelmann", [](CAIPlaneController& pilot) { pilot.OrderImmelmann(false); }))
        return;
    StartClearButtons();
    // The four loop operations share the type EPOT_IMMELMANN, and this index alone tells them
    // apart. It must match the one handed to StartLoop, or the pilot would run a loop that was not
    // started.
    m_iAerobaticIndex = 0;
    StartLoop(0);
    SetType(EPOT_IMMELMANN);
}

void CAIPlaneController::OrderReverseImmelmann(bool bQueue)
{
    if (Enqueue(bQueue, "reverse Immelmann", [](CAIPlaneController& pilot) { pilot.OrderReverseImmelmann(false); }))
        return;
    StartClearButtons();
    m_iAerobaticIndex = 1;
    StartLoop(1);
    SetType(EPOT_IMMELMANN);
}

void CAIPlaneController::OrderInnerLoop(bool bQueue)
{
    if (Enqueue(bQueue, "inner loop", [](CAIPlaneController& pilot) { pilot.OrderInnerLoop(false); }))
        return;
    StartClearButtons();
    m_iAerobaticIndex = 2;
    StartLoop(2);
    SetType(EPOT_IMMELMANN);
}

void CAIPlaneController::OrderOuterLoop(bool bQueue)
{
    if (Enqueue(bQueue, "outer loop", [](CAIPlaneController& pilot) { pilot.OrderOuterLoop(false); }))
        return;
    StartClearButtons();
    // The last of the loop slots; from 4 on the array holds the evasion manoeuvres.
    m_iAerobaticIndex = 3;
    StartLoop(3);
    SetType(EPOT_IMMELMANN);
}

COrder* CAIPlaneController::OrderFollowPath(CPath3D* pPath, float a, float b, int32_t c, bool bQueue)
{
    if (!pPath || !AIOwnsControls())
        return nullptr;
    // The caller gets null both for a refused and for a queued order, so null does not mean that
    // the path will not be flown later.
    if (Enqueue(bQueue, "follow path",
                [pPath, a, b, c](CAIPlaneController& pilot) { pilot.OrderFollowPath(pPath, a, b, c, false); }))
        return nullptr;
    StartClearButtons();
    // The second number is handed over squared: 30 arrives as 900. The replay passes the plain
    // value, so it is squared once in either case.
    if (auto* pFollowPath = OrderOfKind<CFollowPathOrder>(m_Orders.m_spFollowPath))
        pFollowPath->Init(pPath, a, b * b, c);
    SetType(EPOT_FOLLOW_PATH);
    // The pilot keeps ownership of the returned order, and a later path order reuses the same
    // object.
    return m_Orders.m_spFollowPath.get();
}

void CAIPlaneController::OrderLand(IAirport* pAirport, bool bQueue)
{
    if (!pAirport || !AIOwnsControls())
        return;
    if (Enqueue(bQueue, "land", [pAirport](CAIPlaneController& pilot) { pilot.OrderLand(pAirport, false); }))
        return;
    StartClearButtons();
    m_pAirport = pAirport;
    // StartLanding hands this time to the landing order along with its report label.
    m_dLandOrdered = CAIClock::GetSeconds();
    // The holding pattern lies over the first runway; over the airport itself when it has none
    // (a group sent to such an airport holds there: the landing finds no runway to land on).
    IAirport::IRunway* pRunway = pAirport->GetRunwaysCount() > 0 ? pAirport->GetRunway(0) : nullptr;
    const OrvexVector3f vReference = pRunway ? pRunway->GetGlobalPosition() : pAirport->GetGlobalPosition();
    // The random offsets and sizes keep planes sent to the same airport from circling in one spot.
    // With the reference at height 20 and a draw of 350 the box is centred at 370 and, with its
    // half height of 10, spans 360 to 380. Its sides measure 1200 to 1600.
    m_PatrolBox.m_afCentre[0] = vReference.x + RandomBetween(-100.0f, 100.0f);
    m_PatrolBox.m_afCentre[1] = vReference.y + RandomBetween(-100.0f, 100.0f);
    m_PatrolBox.m_afCentre[2] = vReference.z + RandomBetween(300.0f, 400.0f);
    m_PatrolBox.m_afCentre[3] = 1.0f;
    m_PatrolBox.m_afHalfExtents[0] = RandomBetween(600.0f, 800.0f);
    m_PatrolBox.m_afHalfExtents[1] = RandomBetween(600.0f, 800.0f);
    m_PatrolBox.m_afHalfExtents[2] = 10.0f;
    m_PatrolBox.m_afHalfExtents[3] = 1.0f;
    SetType(EPOT_LAND);
    // Must come after the box is filled in, so that the new point belongs to this holding pattern
    // and not to an earlier area.
    StartPatrol(true);
}

void CAIPlaneController::OrderKeepAlive(const float afCentre[4], const float afHalfSizes[4])
{
    if (!AIOwnsControls())
        return;
    StartClearButtons();
    // The values are copied because the caller's arrays may be short-lived:
    // OrderKeepAliveInDefaultBox passes those of a local variable.
    for (int i = 0; i < 4; ++i)
    {
        m_PatrolBox.m_afCentre[i] = afCentre[i];
        m_PatrolBox.m_afHalfExtents[i] = afHalfSizes[i];
    }
    SetType(EPOT_KEEP_ALIVE);
    // A pilot already following group orders leaves first and then joins, so listeners hear both
    // events and can register it afresh; otherwise they hear the join alone. SetFollowGroupOrders
    // would not do here, as it ignores a value that is already set.
    if (m_bFollowGroupOrders)
    {
        m_bFollowGroupOrders = false;
        m_LeaveEvent.Call(this);
    }
    m_bFollowGroupOrders = true;
    m_JoinEvent.Call(this);
    StartPatrol(true);
}

void CAIPlaneController::OrderKeepAliveInDefaultBox()
{
    const SAIPlaneArea box = GetDefaultPatrolBox();
    OrderKeepAlive(box.m_afCentre, box.m_afHalfExtents);
}

void CAIPlaneController::OrderKeepClose(CInteractiveObject* pObject)
{
    if (!pObject || !AIOwnsControls())
        return;
    StartClearButtons();
    // The object has to be stored before PickKeepClosePoint is asked for a point near it.
    m_pKeepCloseObject = pObject;
    SetType(EPOT_KEEP_CLOSE);
    m_vPatrolPoint = PickKeepClosePoint();
    if (auto* pFlyTo = OrderOfKind<CFlyToOrder>(m_Orders.m_spPatrolFlyTo))
        pFlyTo->Init(m_vPatrolPoint.x, m_vPatrolPoint.y, m_vPatrolPoint.z, 1.0f, m_fPatrolSpeed, true);
    m_pCurrentOrder = m_Orders.m_spPatrolFlyTo.get();
}

void CAIPlaneController::OrderTakeOff(IAirport* pAirport, IAirport::IRunway* pRunway,
                                      IAirport::IRunwayBoundry* pBoundary)
{
    CBasePlane* pPlane = GetOwnPlane();
    if (!pAirport || !pPlane || !AIOwnsControls())
        return;
    // Only a landed plane can take off. A repeated order during a take-off is dropped, as it would
    // set the phase back and restart the sequence.
    if (pPlane->GetPlaneState().m_iState != EPS_LANDED || m_iOrderType == EPOT_TAKEOFF)
        return;
    StartClearButtons();
    m_iPhase = 4;
    m_pAirport = pAirport;
    m_dTakeOffOrdered = CAIClock::GetSeconds();
    m_pRunway = pRunway;
    // InitTaxiToRunway takes both taxi targets from this boundary and StartTakeOffRun the line of
    // the run. A null boundary is accepted here, but then the taxi orders get no targets.
    m_pTakeOffBoundary = pBoundary;
    SetType(EPOT_TAKEOFF);
    // The group is left by hand because SetFollowGroupOrders does nothing once the type is
    // EPOT_TAKEOFF, which was set just above.
    if (m_bFollowGroupOrders)
    {
        m_bFollowGroupOrders = false;
        m_LeaveEvent.Call(this);
    }
}

void CAIPlaneController::OrderBombingRun(CInteractiveObject* pTarget, bool bFlyMode, float a, float b)
{
    // Planes whose bombing-run slot is empty ignore the order altogether and go on with the
    // current one.
    if (!pTarget || !AIOwnsControls() || !m_Orders.m_spBombingRun)
        return;
    StartClearButtons();
    m_pBombingRunTarget = pTarget;
    m_bFlyMode = bFlyMode;
    // The bombing run drops on the target; the bombing fly order flies over it at the height b
    // and the speed a.
    if (auto* pRun = OrderOfKind<CGroundAttackOrder>(m_Orders.m_spBombingRun))
        pRun->Init(pTarget);
    // Height comes before speed here, the reverse of this operation's own parameters: a of 120 and
    // b of 800 are passed as 800, 120.
    if (auto* pFly = OrderOfKind<CBombingFlyOrder_PP>(m_Orders.m_spBombingFly))
        pFly->StartBombingFly(pTarget, b, a);
    // From here on OrderEscort changes only the followed object and StartAvoidCollision refuses,
    // so neither breaks up the run.
    SetType(EPOT_BOMBING_RUN);
}

void CAIPlaneController::OrderGroundKill(CInteractiveObject* pObject)
{
    if (!pObject)
        return;
    StartClearButtons();
    m_pTarget = pObject;
    SetType(EPOT_GROUND_KILL);
    ResetActionTimers();
    if (auto* pPlane = dynamic_cast<CBasePlane*>(pObject))
        if (auto* pKill = OrderOfKind<CKillOrder_PP>(m_Orders.m_spKill))
        {
            pKill->Init(pPlane);
            // The aim point is the one last stored by SetKillOrderParams, so it may be set before
            // the order is given.
            pKill->SetAimPoint(m_afKillParams[0], m_afKillParams[1], m_afKillParams[2], m_afKillParams[3]);
        }
    // These two are primed for planes and other objects alike; the kill order above takes planes
    // only.
    for (auto* pSlot : {&m_Orders.m_spGroundKill, &m_Orders.m_spFlyingAttack})
        if (auto* pOrder = OrderOfKind<CGroundAttackOrder>(*pSlot))
            pOrder->Init(pObject);
}

// --- Setters -------------------------------------------------------------------------------------

void CAIPlaneController::SetCurrentOrderAsSecondary()
{
    // The type has to be saved before SetType replaces it, otherwise the secondary type would be
    // keep-alive itself.
    m_iSecondaryType = m_iOrderType;
    SetType(EPOT_KEEP_ALIVE);
}

void CAIPlaneController::StartEnforcedPath(CEntity3D* /*pPath*/, float fValue)
{
    // Evading and avoiding are switched off so that the enforced path is the only mode laid over
    // the order.
    m_bEvading = false;
    m_bAvoiding = false;
    m_bEnforcedPath = true;
    if (auto* pFakeSteer = OrderOfKind<CFlyToOrder>(m_Orders.m_spFakeSteer))
        pFakeSteer->Init(0.0f, 0.0f, 0.0f, 1.0f, fValue, true);
}

void CAIPlaneController::StartAvoidCollision(CBasePlane* pOther, float fSquaredDistance)
{
    const CBasePlane* pPlane = GetOwnPlane();
    // The two pointer tests come first because the later ones read the plane's state. Avoiding
    // gives way to a running evasion, and it needs all control channels, so a pilot that holds
    // only some of them does not begin it.
    if (!pOther || !pPlane || m_bEvading || pPlane->GetPlaneState().m_iState != EPS_FLYING || !m_bEvadeEnabled ||
        GetControlBits() != CONTROL_ALL || m_iOrderType == EPOT_BOMBING_RUN || m_bAceAttackLock)
        return;
    // A ramming plane must not dodge the very plane it aims at, but it still avoids others.
    if ((m_iOrderType == EPOT_KAMIKAZE || m_iOrderType == EPOT_GROUND_KAMIKAZE) && m_pTarget == pOther)
        return;
    // Once a runway is assigned the approach is not interrupted. In the holding pattern before
    // that, with no runway yet, avoidance still works.
    if (m_iOrderType == EPOT_LAND && m_pRunway)
        return;
    m_bAvoiding = true;
    if (auto* pAvoid = OrderOfKind<CAvoidCollisionOrder>(m_Orders.m_spAvoidCollision))
        pAvoid->Init(pOther, fSquaredDistance);
}

void CAIPlaneController::SetFollowGroupOrders(bool bFollow)
{
    // Events are sent for real changes only, so setting true twice joins once. During a take-off
    // the call is ignored, and the plane stays out of the group as OrderTakeOff left it.
    if (bFollow == m_bFollowGroupOrders || m_iOrderType == EPOT_TAKEOFF)
        return;
    m_bFollowGroupOrders = bFollow;
    if (bFollow)
        m_JoinEvent.Call(this);
    else
        m_LeaveEvent.Call(this);
}

void CAIPlaneController::SetKillOrderParams(float x, float y, float z, float w)
{
    // Kept for later kill orders and also passed to both existing ones below, so a kill already
    // under way changes its aim at once.
    m_afKillParams[0] = x;
    m_afKillParams[1] = y;
    m_afKillParams[2] = z;
    m_afKillParams[3] = w;
    if (auto* pKill = OrderOfKind<CKillOrder_PP>(m_Orders.m_spKill))
        pKill->SetAimPoint(x, y, z, w);
    if (auto* pGroundKill = OrderOfKind<CGroundKillOrder_PP>(m_Orders.m_spGroundKill))
        pGroundKill->SetKillAimPoint(x, y, z, w);
}

void CAIPlaneController::StartLoop(int32_t iIndex)
{
    // The index is used as it comes, so it must lie within the array; the loop operations pass 0
    // to 3. A slot without a loop order is left alone.
    if (auto* pLoop = OrderOfKind<CLoopOrder_AL>(m_Orders.m_aspAerobatic[iIndex]))
        pLoop->Start();
}

void CAIPlaneController::SetForceShooting(bool bOn)
{
    // The wish is remembered even without a cockpit; the button itself is pressed or released at
    // once only when there is one.
    m_bForceShooting = bOn;
    if (ICockpit* pCockpit = GetCockpit())
        pCockpit->SetButton(CB_PRIMARY_FIRE, bOn);
}

void CAIPlaneController::SetForceSecondaryShooting(bool bOn)
{
    m_bForceSecondaryShooting = bOn;
    if (ICockpit* pCockpit = GetCockpit())
        pCockpit->SetButton(CB_SECONDARY_FIRE, bOn);
}

void CAIPlaneController::SetKeepClose(CInteractiveObject* pTarget, float fStartDistance, float fStopDistance)
{
    ++m_iKeepCloseCalls;
    // A null target, or the plane itself, takes the leash off. Such calls are counted above as
    // well.
    if (!pTarget || pTarget == GetOwnPlane())
    {
        m_pLeashObject = nullptr;
        m_bLeashActive = false;
        return;
    }
    m_pLeashObject = pTarget;
    // Stored squared so that they can be compared with squared distances without a root: 300
    // becomes 90000.
    m_fLeashStart = fStartDistance * fStartDistance;
    m_fLeashStop = fStopDistance * fStopDistance;
    // A new leash starts out inactive, even if the previous one was pulling at the time.
    m_bLeashActive = false;
    if (auto* pFollowPoint = OrderOfKind<CFollowPointOrder>(m_Orders.m_spFollowPoint))
        pFollowPoint->Init(pTarget, GetOrderPlaneRecord(*GetOwnPlane()).m_fMaxSpeed, true);
}

void CAIPlaneController::SetAllowSpeedViolation(bool bAllowed)
{
    // Without an action set the request is lost, not remembered, so it must be made after the set
    // exists.
    if (m_spActionSet)
        m_spActionSet->SetAllowSpeedViolation(bAllowed);
}

void CAIPlaneController::SetConflictSide(const SAIPlaneArea& area)
{
    // Counts every call, including those where OrderKeepAlive does nothing because the AI does not
    // own the controls.
    ++m_iSideBindings;
    OrderKeepAlive(area.m_afCentre, area.m_afHalfExtents);
}

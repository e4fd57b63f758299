/*
 * Turns named orders into calls on the AI pilots of planes and the controllers of groups, and on
 * every update checks pairs of planes for collision courses. An order resolves its names through
 * m_pObjects and reports a missing one. Then it either hands a single pilot the order after taking
 * that pilot off its group's orders, or passes a record to the group's controller. Many
 * single-plane orders try the name as a group first and forward to their Group counterpart.
 * Cockpit orders follow a separate path to the player's wingmen and tell the HUD, the sound and
 * the statistics what came of them. Bad-input reports share m_ReportedNames, which limits repeats
 * across all orders.
 */
#include "Game/Controllers/AI/MasterAI.h"

#include "Game/Controllers/AI/AIGroupController.h"
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/Formations/Formation.h"
#include "Game/Controllers/AI/GroupOrder.h"
#include "Game/Controllers/AI/MasterTurretAI.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Objects/Buildings/Airport/Airport.h"
#include "Game/Objects/InteractiveObject.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/GroundVehicleControlManager.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/TrainControlManager.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Objects/Vehicles/Ships/ShipControlManager.h"
#include "Game/Objects/Vehicles/Trains/TrainCarriege.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "OrvexEngine/Interface/Useful/ObjectColection.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

namespace
{
// "" for a null name.
const char* OrderName(const char* szName) { return szName ? szName : ""; }

// The script the orders come from, as the run log names it.
const char* OrderScript()
{
    // A missing global object, missing terrain info and an empty script name all end in the same
    // fixed text, so the reports below always have something to print as their source.
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const STerrainInfo* pTerrain = pGlobalData ? pGlobalData->m_session.m_pTerrainInfo : nullptr;
    return (pTerrain && pTerrain->m_sMissionScript.GetLength() > 0) ? pTerrain->m_sMissionScript.GetBuffer()
                                                                     : "the mission script";
}
} // namespace

// pObjects may be null, and the methods that use m_pObjects first test for that or rely on an
// earlier lookup that did. The plane collection is fetched once here and kept, so Update sees
// planes come and go only through that same collection. The initialisers read the parameter and
// not m_pObjects, which makes them independent of the order in which the members are declared.
CMasterAI::CMasterAI(IObjectAccess* pObjects)
    : m_pObjects(pObjects), m_pPlanes(pObjects ? pObjects->GetPlanes() : nullptr),
      m_pMasterTurretAI(new CMasterTurretAI(pObjects))
{
}

// Only the turret AI is owned here. The object access and the plane collection belong to others
// and are left alone.
CMasterAI::~CMasterAI() { delete m_pMasterTurretAI; }

// The turret AI is updated first and without conditions, since the early return for fewer than two
// planes further down must not stop it.
void CMasterAI::Update(float fDt)
{
    m_pMasterTurretAI->Update(fDt);
    CInteractiveObject* pPlayer = m_pObjects ? m_pObjects->GetPlayerObject(0) : nullptr;
    // While the wingmen's controller reports order state 1 and the player is alive, the follow
    // order is given again on each update. It goes straight to FollowPlayer, so unlike a cockpit
    // order it raises no HUD or sound event and does not count in m_iWingmanOrders.
    if (CAIGroupController* pWingmen = WingmenController())
        if (pWingmen->GetCurrentOrderState() == 1 && pPlayer && !pPlayer->IsDestroyed())
            FollowPlayer();
    const int32_t n = m_pPlanes ? m_pPlanes->GetCount() : 0;
    // A pair needs two planes. The return also protects the next line, where n = 1 would make the
    // modulo divide by zero.
    if (n < 2)
        return;
    // Each update tests pairs at one index distance only, and the distance runs through 1 to n - 1
    // and starts over. With n = 4 a stride of 3 gives 3 % 3 + 1 = 1. The modulo also brings the
    // stride back into range when the number of planes has dropped since the last update.
    m_nPairStride = m_nPairStride % (n - 1) + 1;
    const int32_t s = m_nPairStride;
    // Blocks of 2 * s indices are walked, pairing the first half of each with the second half.
    // With n = 4, stride 1 checks (0,1) and (2,3), and stride 2 checks (0,2) and (1,3). The modulo
    // wraps a block that runs past the end: with n = 3 and stride 1 the second block gives (2,0).
    // That is two or three checks per update for four planes instead of all six pairs.
    for (int32_t iBase = 0; iBase < n; iBase += 2 * s)
        for (int32_t i = 0; i < s; ++i)
            CheckPairCollision((iBase + i) % n, (iBase + i + s) % n);
}

// Takes indices into m_pPlanes and may order both pilots to avoid each other. The tests run from
// cheap to costly: indices, presence, speed and enabled state, distance, and last the escort
// relation.
void CMasterAI::CheckPairCollision(int32_t i, int32_t j)
{
    if (i == j || !m_pPlanes || i < 0 || j < 0 || i >= m_pPlanes->GetCount() || j >= m_pPlanes->GetCount())
        return;
    CBasePlane* pFirst = m_pPlanes->GetAt(i);
    CBasePlane* pSecond = m_pPlanes->GetAt(j);
    if (!pFirst || !pSecond)
        return;
    // Counts pairs in which both planes exist, so it includes those dropped just below for
    // standing still or being disabled.
    ++m_iPairChecks;
    // A plane with a speed of exactly zero takes no part, so neither a parked plane nor one
    // passing over it is told to avoid the other.
    if (pFirst->GetPlaneSpeed() == 0.0f || pSecond->GetPlaneSpeed() == 0.0f || !pFirst->IsEnabled() ||
        !pSecond->IsEnabled())
        return;
    const OrvexVector3f d = pFirst->GetGlobalPosition() - pSecond->GetGlobalPosition();
    // The distance stays squared throughout, which saves the square root: an offset of (3, 4, 0)
    // gives 25, not 5. The limits below are squares too, and the pilots are handed this squared
    // value.
    const float fSquared = d.Dot(d);
    // A plane without a controller manager counts as not flown by a human. Any owner other than
    // OWNER_AI counts as human.
    auto humanFlown = [](CBasePlane* pPlane) {
        const CPlaneControllerManager* pManager = pPlane->GetControllerManager();
        return pManager && pManager->GetControlOwner() != CPlaneControllerManager::OWNER_AI;
    };
    // One human-flown plane in the pair is enough to apply the second limit. As the two tests are
    // joined by "or", that limit can only add pairs to those the first already accepts.
    const bool bNear = fSquared < AVOID_SQUARED_DISTANCE ||
                       (fSquared < AVOID_SQUARED_DISTANCE_HUMAN && (humanFlown(pFirst) || humanFlown(pSecond)));
    if (!bNear)
        return;
    // Two planes flying a formation together (one escorting the other, or both the same leader)
    // keep their places by their escort orders, which hold them clear of the plane they follow:
    // the places of a V lie inside the avoiding distance, and avoiding would make the leader
    // busy and hand the lead back and forth between them.
    const CInteractiveObject* pFirstEscorts = EscortedBy(pFirst);
    const CInteractiveObject* pSecondEscorts = EscortedBy(pSecond);
    // The first two tests need no null check, because pFirst and pSecond are known to be set here.
    // The last one does: two planes that escort nobody both yield null, and without the check they
    // would pass for followers of one leader and never avoid each other.
    if (pFirstEscorts == pSecond || pSecondEscorts == pFirst || (pFirstEscorts && pFirstEscorts == pSecondEscorts))
        return;
    // Each pilot is given the other plane to avoid, independently of the other. A plane without an
    // AI pilot is skipped while its partner still reacts, so one pair adds zero, one or two to
    // m_iAvoidOrders.
    if (CAIPlaneController* pPilot = PilotOf(pFirst))
    {
        pPilot->StartAvoidCollision(pSecond, fSquared);
        ++m_iAvoidOrders;
    }
    if (CAIPlaneController* pPilot = PilotOf(pSecond))
    {
        pPilot->StartAvoidCollision(pFirst, fSquared);
        ++m_iAvoidOrders;
    }
}

// The three counters are running totals that Update and OnCockpitOrder only ever add to; nothing
// here resets them.
std::string CMasterAI::Describe() const
{
    return "master AI: " + std::to_string(m_iPairChecks) + " pair checks, " + std::to_string(m_iAvoidOrders) +
           " avoid orders, " + std::to_string(m_iWingmanOrders) + " wingman orders";
}

// Null when there is no object access, no wingmen group or no controller in it. A non-null result
// therefore also proves that m_pObjects is set, which AttackPlayersAttackers relies on.
CAIGroupController* CMasterAI::WingmenController() const
{
    IInteractiveObjectsGroup* pGroup = m_pObjects ? m_pObjects->GetWingmenGroup() : nullptr;
    return pGroup ? pGroup->GetController() : nullptr;
}

// Returns false, leaving the wingmen on their present order, when there is nobody to command or
// the player's target is absent or already destroyed. OnCockpitOrder shows that result as "no
// target".
bool CMasterAI::AttackPlayersTarget()
{
    CAIGroupController* pWingmen = WingmenController();
    CInteractiveObject* pTarget = m_pObjects ? m_pObjects->GetPlayerTarget(0) : nullptr;
    if (!pWingmen || !pTarget || pTarget->IsDestroyed())
        return false;
    SGroupOrder_AttackPlayersTarget record;
    record.m_pTarget = pTarget;
    pWingmen->SetOrder(record);
    return true;
}

// Looks through the "root" group for AI planes whose living target is the player and gives them to
// the wingmen as a list. An empty list still counts as a given order: the method returns false
// only when the wingmen have no controller.
bool CMasterAI::AttackPlayersAttackers()
{
    CAIGroupController* pWingmen = WingmenController();
    if (!pWingmen)
        return false;
    SGroupOrder_AttackPlayersAttackers record;
    record.m_pRootGroup = m_pObjects->GetGroup("root");
    record.m_pPlayerObject = m_pObjects->GetPlayerObject(0);
    IInteractiveObjectsGroup* pRoot = record.m_pRootGroup;
    // Starts at -1 when there is no root group, so the body never runs. The test for the player
    // object sits in the loop condition because a null player would otherwise match every pilot
    // that has no target. Walking from the last object to the first puts the attackers in the list
    // in reverse group order.
    for (int i = pRoot ? pRoot->GetObjectCount() - 1 : -1; i >= 0 && record.m_pPlayerObject; --i)
    {
        CInteractiveObject* pObject = pRoot->GetObject(i);
        // Living planes with m_iPlayer equal to 0 remain, which leaves out the planes assigned to
        // a player.
        if (!pObject || pObject->GetDesc().m_eObjectType != EOT_PLANE || pObject->IsDestroyed() ||
            pObject->GetDesc().m_iPlayer != 0)
            continue;
        const CAIPlaneController* pPilot = PilotOf(dynamic_cast<CBasePlane*>(pObject));
        if (pPilot && pPilot->GetAliveTarget() == record.m_pPlayerObject)
            record.m_attackers.PushBack(pObject);
    }
    pWingmen->SetOrder(record);
    return true;
}

// Needs the player's object to be a plane, as the others have to form up on it. It does not ask
// whether that plane is destroyed; Update and OnCockpitOrder both do so before calling.
bool CMasterAI::FollowPlayer()
{
    CAIGroupController* pWingmen = WingmenController();
    CInteractiveObject* pPlayer = m_pObjects ? m_pObjects->GetPlayerObject(0) : nullptr;
    if (!pWingmen || !pPlayer || pPlayer->GetDesc().m_eObjectType != EOT_PLANE)
        return false;
    SGroupOrder_FollowPlayer record;
    record.m_pPlayerObject = pPlayer;
    record.m_eFormation = CFormation::KIND_V;
    pWingmen->SetOrder(record);
    return true;
}

// Sorts the possible targets of the "root" group into two lists for the wingmen. With both lists
// empty it gives no order and returns false, so the wingmen keep what they were doing.
bool CMasterAI::FireAtWill()
{
    CAIGroupController* pWingmen = WingmenController();
    IInteractiveObjectsGroup* pRoot = m_pObjects ? m_pObjects->GetGroup("root") : nullptr;
    if (!pWingmen || !pRoot)
        return false;
    SGroupOrder_FireAtWill record;
    record.m_pRootGroup = pRoot;
    for (int i = 0; i < pRoot->GetObjectCount(); ++i)
    {
        CInteractiveObject* pObject = pRoot->GetObject(i);
        // Objects of conflict side 0 are never targets, nor are those without flag bit 1. Bit 2
        // then picks the list: flags of 3 go to the priority targets, 1 to the others, and 2 alone
        // is skipped here because bit 1 is missing.
        if (!pObject || pObject->IsDestroyed() || pObject->GetDesc().m_eConflictSide == 0 ||
            (pObject->GetDesc().m_uFlags & 1u) == 0)
            continue;
        if (pObject->GetDesc().m_uFlags & 2u)
            record.m_priorityTargets.PushBack(pObject);
        else
            record.m_otherTargets.PushBack(pObject);
    }
    if (record.m_priorityTargets.IsEmpty() && record.m_otherTargets.IsEmpty())
        return false;
    pWingmen->SetOrder(record);
    return true;
}

// Takes the order number from the cockpit, gives the matching order and announces the outcome.
// Conditions under which no order makes sense, such as a pause, a cinematic, a dead player or no
// flying plane, return without any event, while an order that finds nothing to act on is shown on
// the HUD.
void CMasterAI::OnCockpitOrder(int32_t iOrder)
{
    const CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (pGlobalData && (pGlobalData->m_session.m_bPaused || pGlobalData->m_session.m_bCinematicMode))
        return;
    CInteractiveObject* pPlayer = m_pObjects ? m_pObjects->GetPlayerObject(0) : nullptr;
    IInteractiveObjectsGroup* pWingmen = m_pObjects ? m_pObjects->GetWingmenGroup() : nullptr;
    if (!pPlayer || pPlayer->IsDestroyed() || !m_bActive || !pWingmen)
        return;
    // Flying planes of the group, and those of them the player does not fly (for the run log).
    int iFlying = 0;
    // The two counts differ when the player's own plane is in the group. Any flying plane, the
    // player's included, lets the order through, whereas the log line gives only the others: a
    // player flying with two wingmen yields 3 and 2.
    int iFlyingWingmen = 0;
    for (int i = 0; i < pWingmen->GetObjectCount(); ++i)
    {
        CInteractiveObject* pObject = pWingmen->GetObject(i);
        const CBasePlane* pPlane = GroupOrders::AsPlaneTarget(pObject);
        if (pPlane && GroupOrders::PlaneStateOf(pPlane) == EPS_FLYING)
        {
            ++iFlying;
            iFlyingWingmen += pObject != pPlayer ? 1 : 0;
        }
    }
    if (iFlying == 0)
        return;
    // Indexed by the WO_ value and not by iOrder, so the texts must stay in the order of those
    // values. The two numberings differ: order 2 is "attack my target", which stands first in this
    // table.
    static const char* const kNames[] = {"attack my target", "follow me", "protect me", "fire at will"};
    int32_t iValue = -1;
    bool bGiven = false;
    // Translates the cockpit's numbering into the WO_ values used by the HUD, sound, statistics
    // and log. An unknown number returns at once, which also keeps iValue = -1 from ever reaching
    // kNames.
    switch (iOrder)
    {
    case 0:
        iValue = WO_FOLLOW_ME;
        bGiven = FollowPlayer();
        break;
    case 1:
        iValue = WO_PROTECT_ME;
        bGiven = AttackPlayersAttackers();
        break;
    case 2:
        iValue = WO_ATTACK_MY_TARGET;
        bGiven = AttackPlayersTarget();
        break;
    case 3:
        iValue = WO_FIRE_AT_WILL;
        bGiven = FireAtWill();
        break;
    default:
        return;
    }
    if (!bGiven)
    {
        // A refused order reaches the HUD only. It plays no sound and is counted neither in the
        // statistics nor in m_iWingmanOrders.
        m_WingmanOrderHudEvent.Call(WO_NO_TARGET);
        OrvexRunLog("wingman order %d (%s): no target", static_cast<int>(iValue), kNames[iValue]);
        return;
    }
    m_WingmanOrderHudEvent.Call(iValue);
    m_WingmanOrderSoundEvent.Call(iValue);
    // Profile and statistics are optional: without them the order still stands and is still
    // counted and logged.
    CProfileData* pProfiles = pGlobalData ? CGlobalData::GetInstance()->GetProfileData() : nullptr;
    if (CStatistics* pStatistics = pProfiles ? pProfiles->GetStatistics(0) : nullptr)
        pStatistics->RecordOrder(iValue);
    ++m_iWingmanOrders;
    OrvexRunLog("wingman order %d (%s): %d wingmen of %s", static_cast<int>(iValue), kNames[iValue], iFlyingWingmen,
                GroupOrders::NameOf(pWingmen));
}

// The first report goes out on every call. The second, which names the script, appears once for
// each pair of operation and name, so an order repeated by a script does not flood it. szWhat is
// not part of the key: if one operation fails to find the same name first as a plane and then as a
// target, only the first is reported this way.
void CMasterAI::ReportBadName(const char* szOperation, const char* szName, const char* szWhat)
{
    ORVEX_REPORT(szOperation, "%s %s does not exist", szWhat, OrderName(szName));
    // Past the limit no new names are stored or reported, which bounds the memory held by
    // m_ReportedNames. ReportRefused fills the same set and so shares the limit.
    if (m_ReportedNames.size() >= MAX_REPORTED_NAMES)
        return;
    if (!m_ReportedNames.emplace(szOperation, OrderName(szName)).second)
        return;
    ORVEX_REPORT_BAD_INPUT(szOperation, OrderScript(), "%s: no %s named \"%s\"; nothing done", szOperation, szWhat,
                           OrderName(szName));
}

// Tells of an order given to a plane that exists but is in the wrong state for it. It only
// reports; the callers go on and still pass the order to the pilot.
void CMasterAI::ReportRefused(const char* szOperation, const char* szName, const char* szWhy)
{
    if (m_ReportedNames.size() >= MAX_REPORTED_NAMES)
        return;
    // The " refused" suffix keeps these entries apart from those of ReportBadName, so a missing
    // name reported earlier for the same operation does not silence a refusal.
    if (!m_ReportedNames.emplace(std::string(szOperation) + " refused", OrderName(szName)).second)
        return;
    ORVEX_REPORT_BAD_INPUT(szOperation, OrderScript(), "%s: plane \"%s\" %s; the order is ignored", szOperation,
                           OrderName(szName), szWhy);
}

// Null both for a plane without an AI pilot and for a pilot that escorts nothing, which
// CheckPairCollision treats alike.
const CInteractiveObject* CMasterAI::EscortedBy(CBasePlane* pPlane)
{
    const CAIPlaneController* pPilot = PilotOf(pPlane);
    return pPilot ? pPilot->GetEscortedObject() : nullptr;
}

// Accepts a null plane and passes the null on, which lets callers feed it the result of a lookup
// directly. The pilot is returned whoever controls the plane at the moment.
CAIPlaneController* CMasterAI::PilotOf(CBasePlane* pPlane)
{
    CPlaneControllerManager* pManager = pPlane ? pPlane->GetControllerManager() : nullptr;
    return pManager ? pManager->GetAIPilot() : nullptr;
}

// The step shared by the single-plane orders. Fetching the pilot here also takes it off its
// group's orders, since the group's order would otherwise compete with the one about to be given.
// Call it only once the other names are resolved, or a mistyped target would detach the plane for
// nothing. ForceGroupControl puts the pilot back.
CAIPlaneController* CMasterAI::OrderedPilot(const char* szOperation, const char* szName, CBasePlane* pPlane)
{
    CAIPlaneController* pPilot = PilotOf(pPlane);
    if (!pPilot)
        return nullptr;
    pPilot->SetFollowGroupOrders(false);
    // A pilot was found, so the plane and its controller manager are both known to exist and need
    // no further check.
    if (pPlane->GetControllerManager()->GetControlOwner() != CPlaneControllerManager::OWNER_AI)
        ReportRefused(szOperation, szName, "is flown by a human player");
    return pPilot;
}

// Stays silent on a miss because many callers only probe whether a name is a group before trying
// it as a plane. Use FindGroupOrReport where a group is required.
IInteractiveObjectsGroup* CMasterAI::FindGroup(const char* szName) const
{
    return m_pObjects ? m_pObjects->GetGroup(OrderName(szName)) : nullptr;
}

// The report says "plane or group" because the orders that accept both have already tried the name
// as a group before coming here.
CBasePlane* CMasterAI::FindPlane(const char* szOperation, const char* szName)
{
    CBasePlane* pPlane = m_pObjects ? m_pObjects->GetPlane(OrderName(szName)) : nullptr;
    if (!pPlane)
        ReportBadName(szOperation, szName, "plane or group");
    return pPlane;
}

IInteractiveObjectsGroup* CMasterAI::FindGroupOrReport(const char* szOperation, const char* szName)
{
    IInteractiveObjectsGroup* pGroup = FindGroup(szName);
    if (!pGroup)
        ReportBadName(szOperation, szName, "group");
    return pGroup;
}

CInteractiveObject* CMasterAI::FindObject(const char* szOperation, const char* szName, const char* szWhat)
{
    CInteractiveObject* pObject = m_pObjects ? m_pObjects->GetInteractiveObject(OrderName(szName)) : nullptr;
    if (!pObject)
        ReportBadName(szOperation, szName, szWhat);
    return pObject;
}

bool CMasterAI::FindTarget(const char* szOperation, const char* szName)
{
    if (FindGroup(szName))
        return true;
    return FindObject(szOperation, szName, "target group or object") != nullptr;
}

// An unknown airport and one without runways both return null but are reported in different words.
// The single-plane take-off and landing need a runway; the group versions look the airport up
// directly and accept one without.
IAirport* CMasterAI::FindAirportWithRunway(const char* szOperation, const char* szName)
{
    IAirport* pAirport = m_pObjects ? m_pObjects->GetAirport(OrderName(szName)) : nullptr;
    if (!pAirport)
    {
        ReportBadName(szOperation, szName, "airport");
        return nullptr;
    }
    if (pAirport->GetRunwaysCount() < 1)
    {
        ReportBadName(szOperation, szName, "airport with a runway");
        return nullptr;
    }
    return pAirport;
}

// Sets both results or neither. They are cleared first, so a name that matches nothing leaves the
// same nulls as an absent one. The first match in runway order wins if two boundaries share a
// start name.
void CMasterAI::FindRunwayBoundary(IAirport* pAirport, const char* szBoundary, IAirport::IRunway*& pRunway,
                                   IAirport::IRunwayBoundry*& pBoundary)
{
    pRunway = nullptr;
    pBoundary = nullptr;
    // An absent name matches no boundary: the pilot picks a free runway.
    if (!pAirport || !szBoundary || !*szBoundary)
        return;
    for (int i = 0; i < pAirport->GetRunwaysCount(); ++i)
    {
        IAirport::IRunway* pCandidate = pAirport->GetRunway(i);
        if (!pCandidate)
            continue;
        const CVectorSimple<IAirport::IRunwayBoundry*>& boundaries = pCandidate->GetBoundaries();
        for (int j = 0; j < boundaries.GetCount(); ++j)
            if (boundaries[j] && boundaries[j]->GetStartName() == szBoundary)
            {
                pRunway = pCandidate;
                pBoundary = boundaries[j];
                return;
            }
    }
}

CPath3D* CMasterAI::FindPath(const char* szOperation, const char* szName)
{
    CPath3D* pPath = m_pObjects ? m_pObjects->GetPath(OrderName(szName)) : nullptr;
    if (!pPath)
        ReportBadName(szOperation, szName, "path");
    return pPath;
}

// Applies a setting to the pilots directly instead of going through the group's controller, so it
// also works for a group that has none. The function is called before this method returns, so
// lambdas may capture by reference.
void CMasterAI::GroupMemberOrder(const char* szOperation, const char* szGroup,
                                 const std::function<void(CAIPlaneController&)>& order)
{
    IInteractiveObjectsGroup* pGroup = FindGroupOrReport(szOperation, szGroup);
    if (!pGroup)
        return;
    // Each AI plane of the group, from the last object to the first (destroyed ones too).
    for (int i = pGroup->GetObjectCount() - 1; i >= 0; --i)
    {
        auto* pPlane = dynamic_cast<CBasePlane*>(pGroup->GetObject(i));
        if (!pPlane || pPlane->GetDesc().m_iPlayer != 0)
            continue;
        if (CAIPlaneController* pPilot = PilotOf(pPlane))
            order(*pPilot);
    }
}

// Both names are looked up before either result is tested, so a script with two wrong names gets
// both reported in one go. A true result also means m_pObjects is set, and callers rely on it to
// repeat the lookups without null checks.
bool CMasterAI::PlaneOrderWithTarget(const char* szOperation, const char* szName, const char* szTarget)
{
    CBasePlane* pPlane = FindPlane(szOperation, szName);
    CInteractiveObject* pTarget = FindObject(szOperation, szTarget, "target");
    return pPlane && pTarget;
}

// The target's kind and bKamikaze together choose one of four pilot orders. An object that is not
// a plane, or whose cast to a plane fails, is attacked as a ground target.
void CMasterAI::AttackLike(const char* szOperation, const char* szName, const char* szTarget, bool bKamikaze)
{
    if (!PlaneOrderWithTarget(szOperation, szName, szTarget))
        return;
    CBasePlane* pPlane = m_pObjects->GetPlane(OrderName(szName));
    CInteractiveObject* pTarget = m_pObjects->GetInteractiveObject(OrderName(szTarget));
    CAIPlaneController* pPilot = OrderedPilot(szOperation, szName, pPlane);
    if (!pPilot)
        return;
    auto* pTargetPlane = pTarget->GetDesc().m_eObjectType == EOT_PLANE ? dynamic_cast<CBasePlane*>(pTarget) : nullptr;
    if (pTargetPlane && bKamikaze)
        pPilot->OrderKamikaze(pTargetPlane, true);
    else if (pTargetPlane)
        pPilot->OrderAttack(pTargetPlane, true);
    else if (bKamikaze)
        pPilot->OrderGroundKamikaze(pTarget, true);
    else
        pPilot->OrderGroundAttack(pTarget, true);
}

// Orders of one plane. Each resolves its names as the order needs them; the pilot leaves its
// group's orders and takes the order.

void CMasterAI::FlyTo(const char* szName, const char* szObject, const char* szFormation, float fSpeed)
{
    if (FindGroup(szName))
    {
        GroupFlyTo(szName, szObject, szFormation, fSpeed);
        return;
    }
    if (!PlaneOrderWithTarget("CMasterAI::FlyTo", szName, szObject))
        return;
    // The object's position is read once, now. If the object moves afterwards, the plane still
    // flies to the old point.
    const OrvexVector3f vPoint = m_pObjects->GetInteractiveObject(OrderName(szObject))->GetGlobalPosition();
    if (CAIPlaneController* pPilot = OrderedPilot("CMasterAI::FlyTo", szName, m_pObjects->GetPlane(OrderName(szName))))
        pPilot->OrderFlyTo(vPoint.x, vPoint.y, vPoint.z, 1.0f, fSpeed, true);
}

void CMasterAI::Attack(const char* szName, const char* szTarget)
{
    if (FindGroup(szName))
    {
        GroupAttack(szName, szTarget);
        return;
    }
    AttackLike("CMasterAI::Attack", szName, szTarget, false);
}

void CMasterAI::Kamikaze(const char* szName, const char* szTarget)
{
    if (FindGroup(szName))
    {
        GroupKamikaze(szName, szTarget);
        return;
    }
    AttackLike("CMasterAI::Kamikaze", szName, szTarget, true);
}

// The airport is checked before the plane, so a wrong airport name returns with the pilot still
// under its group's orders.
void CMasterAI::TakeOff(const char* szName, const char* szAirport, const char* szBoundary)
{
    if (FindGroup(szName))
    {
        GroupTakeOff(szName, szAirport, szBoundary);
        return;
    }
    IAirport* pAirport = FindAirportWithRunway("CMasterAI::TakeOff", szAirport);
    if (!pAirport)
        return;
    // A missing plane is reported by FindPlane and passed on as null, which OrderedPilot turns
    // into a null pilot. The single check after it covers both cases, and beyond it pPlane is
    // known to be set.
    CBasePlane* pPlane = FindPlane("CMasterAI::TakeOff", szName);
    CAIPlaneController* pPilot = OrderedPilot("CMasterAI::TakeOff", szName, pPlane);
    if (!pPilot)
        return;
    // A plane that is not landed is reported, but the order is still handed to its pilot.
    if (pPlane->GetPlaneState().m_iState != EPS_LANDED)
        ReportRefused("CMasterAI::TakeOff", szName, "is not landed");
    // The runway and boundary of that name, or none so that the pilot picks a free runway.
    IAirport::IRunway* pRunway = nullptr;
    IAirport::IRunwayBoundry* pBoundary = nullptr;
    FindRunwayBoundary(pAirport, szBoundary, pRunway, pBoundary);
    pPilot->OrderTakeOff(pAirport, pRunway, pBoundary);
}

void CMasterAI::Land(const char* szName, const char* szAirport)
{
    if (FindGroup(szName))
    {
        GroupLand(szName, szAirport);
        return;
    }
    IAirport* pAirport = FindAirportWithRunway("CMasterAI::Land", szAirport);
    if (!pAirport)
        return;
    if (CAIPlaneController* pPilot =
            OrderedPilot("CMasterAI::Land", szName, FindPlane("CMasterAI::Land", szName)))
        pPilot->OrderLand(pAirport, true);
}

void CMasterAI::Escort(const char* szName, const char* szTarget, const char* szFormation)
{
    if (FindGroup(szName))
    {
        GroupEscort(szName, szTarget, szFormation);
        return;
    }
    // Any target but a plane leaves the pilot out of its group's orders without a new one.
    if (!PlaneOrderWithTarget("CMasterAI::Escort", szName, szTarget))
        return;
    CInteractiveObject* pTarget = m_pObjects->GetInteractiveObject(OrderName(szTarget));
    CAIPlaneController* pPilot = OrderedPilot("CMasterAI::Escort", szName, m_pObjects->GetPlane(OrderName(szName)));
    if (pPilot && pTarget->GetDesc().m_eObjectType == EOT_PLANE)
        pPilot->OrderEscort(pTarget, 300.0f, 0.0f, 0.0f, 1.0f, true);
}

// Accepts the name of a plane, ground vehicle, ship or train, but not of a group. The path is
// resolved first; finding one also proves that m_pObjects is set for the lookups after it.
void CMasterAI::ForcePathFollowing(const char* szName, const char* szPath, float fA, float fB)
{
    const char* szOperation = "CMasterAI::ForcePathFollowing";
    CPath3D* pPath = FindPath(szOperation, szPath);
    if (!pPath)
        return;
    // Looked up without FindPlane, because a name that is no plane may still be a vehicle, ship or
    // train and must not be reported yet.
    CBasePlane* pPlane = m_pObjects->GetPlane(OrderName(szName));
    if (pPlane && pPlane->IsDestroyed())
        return;
    if (pPlane)
        if (CAIPlaneController* pPilot = OrderedPilot(szOperation, szName, pPlane))
            pPilot->OrderFollowPath(pPath, fA, fB, 0, true);
    // A plane that got its order above comes through here as well and ends in the default case, so
    // it is not ordered twice. The name is reported only if both lookups found nothing.
    CInteractiveObject* pObject = m_pObjects->GetInteractiveObject(OrderName(szName));
    if (!pObject)
    {
        if (!pPlane)
            ReportBadName(szOperation, szName, "plane, vehicle, ship or train");
        return;
    }
    if (pObject->IsDestroyed())
        return;
    switch (pObject->GetDesc().m_eObjectType)
    {
    case EOT_VEHICLE:
        if (auto* pVehicle = dynamic_cast<CBaseGroundVehicle*>(pObject))
            if (CGroundVehicleControlManager* pManager = pVehicle->GetGroundControlManager())
                pManager->FollowPath(pPath, fA, fB);
        break;
    case EOT_SHIP:
        if (auto* pShip = dynamic_cast<CBaseShip*>(pObject))
            if (CShipControlManager* pManager = pShip->GetShipControlManager())
                pManager->FollowPath(pPath, fA, fB);
        break;
    case EOT_TRAIN:
        if (auto* pCarriage = dynamic_cast<CTrainCarriege*>(pObject))
            if (CTrainControlManager* pManager = pCarriage->GetTrainControlManager())
                pManager->FollowPath(pPath, fA, fB);
        break;
    default:
        break;
    }
}

// Uses PilotOf and not OrderedPilot: changing a setting must not take the plane off its group's
// orders. The same holds for the secondary order and the two shooting switches below.
void CMasterAI::AllowSpeedViolation(const char* szName, bool bAllow)
{
    if (FindGroup(szName))
    {
        GroupAllowSpeedViolation(szName, bAllow);
        return;
    }
    if (CAIPlaneController* pPilot = PilotOf(FindPlane("CMasterAI::AllowSpeedViolation", szName)))
        pPilot->SetAllowSpeedViolation(bAllow);
}

void CMasterAI::SetCurrentOrderAsSecondary(const char* szName)
{
    if (FindGroup(szName))
    {
        GroupSetCurrentOrderAsSecondary(szName);
        return;
    }
    if (CAIPlaneController* pPilot = PilotOf(FindPlane("CMasterAI::SetCurrentOrderAsSecondary", szName)))
        pPilot->SetCurrentOrderAsSecondary();
}

void CMasterAI::ForceShooting(const char* szName, bool bOn)
{
    if (FindGroup(szName))
    {
        GroupForceShooting(szName, bOn);
        return;
    }
    if (CAIPlaneController* pPilot = PilotOf(FindPlane("CMasterAI::ForceShooting", szName)))
        pPilot->SetForceShooting(bOn);
}

void CMasterAI::ForceSecondaryShooting(const char* szName, bool bOn)
{
    if (FindGroup(szName))
    {
        GroupForceSecondaryShooting(szName, bOn);
        return;
    }
    if (CAIPlaneController* pPilot = PilotOf(FindPlane("CMasterAI::ForceSecondaryShooting", szName)))
        pPilot->SetForceSecondaryShooting(bOn);
}

void CMasterAI::RoundGroundTurretAttackOrder(const char* szPlane, const char* szTarget)
{
    const char* szOperation = "CMasterAI::RoundGroundTurretAttackOrder";
    if (!PlaneOrderWithTarget(szOperation, szPlane, szTarget))
        return;
    if (CAIPlaneController* pPilot = OrderedPilot(szOperation, szPlane, m_pObjects->GetPlane(OrderName(szPlane))))
        pPilot->OrderRoundAttack(m_pObjects->GetInteractiveObject(OrderName(szTarget)), true);
}

void CMasterAI::AceAttack(const char* szPlane, const char* szTarget)
{
    // A group's name names no plane here. The ace attack is applied at once, queue or not.
    const char* szOperation = "CMasterAI::AceAttack";
    // As the name is not tried as a group, a group's name is reported as missing here instead of
    // being forwarded.
    if (!PlaneOrderWithTarget(szOperation, szPlane, szTarget))
        return;
    CInteractiveObject* pTarget = m_pObjects->GetInteractiveObject(OrderName(szTarget));
    CAIPlaneController* pPilot = OrderedPilot(szOperation, szPlane, m_pObjects->GetPlane(OrderName(szPlane)));
    if (!pPilot)
        return;
    auto* pTargetPlane = pTarget->GetDesc().m_eObjectType == EOT_PLANE ? dynamic_cast<CBasePlane*>(pTarget) : nullptr;
    // The false stands where the other orders pass true, and makes the ace attack skip the queue.
    // A target that is no plane gets an ordinary ground attack, which passes true like the rest.
    if (pTargetPlane)
        pPilot->OrderAceAttack(pTargetPlane, false);
    else
        pPilot->OrderGroundAttack(pTarget, true);
}

// The four manoeuvres need no target and share one pattern: FindPlane reports a wrong name,
// OrderedPilot takes the pilot off its group's orders, and the pilot is given the manoeuvre. None
// of them accepts a group.
void CMasterAI::Immelmann(const char* szPlane)
{
    if (CAIPlaneController* pPilot = OrderedPilot("CMasterAI::Immelmann", szPlane, FindPlane("CMasterAI::Immelmann", szPlane)))
        pPilot->OrderImmelmann(true);
}

void CMasterAI::ReverseImmelmann(const char* szPlane)
{
    if (CAIPlaneController* pPilot = OrderedPilot("CMasterAI::ReverseImmelmann", szPlane, FindPlane("CMasterAI::ReverseImmelmann", szPlane)))
        pPilot->OrderReverseImmelmann(true);
}

void CMasterAI::InnerLoop(const char* szPlane)
{
    if (CAIPlaneController* pPilot = OrderedPilot("CMasterAI::InnerLoop", szPlane, FindPlane("CMasterAI::InnerLoop", szPlane)))
        pPilot->OrderInnerLoop(true);
}

void CMasterAI::OuterLoop(const char* szPlane)
{
    if (CAIPlaneController* pPilot = OrderedPilot("CMasterAI::OuterLoop", szPlane, FindPlane("CMasterAI::OuterLoop", szPlane)))
        pPilot->OrderOuterLoop(true);
}

void CMasterAI::BombingRun(const char* szPlane, const char* szTarget, float fA, float fB)
{
    const char* szOperation = "CMasterAI::BombingRun";
    CInteractiveObject* pPlane = m_pObjects ? m_pObjects->GetInteractiveObject(OrderName(szPlane)) : nullptr;
    // Looked up as a general object and then tested for its type, so a ship's name is reported as
    // "no plane" just like an unknown one.
    if (!pPlane || pPlane->GetDesc().m_eObjectType != EOT_PLANE)
    {
        ReportBadName(szOperation, szPlane, "plane");
        return;
    }
    if (FindGroup(szTarget))
        return; // a group is no bombing target
    CInteractiveObject* pTarget = FindObject(szOperation, szTarget, "target");
    if (!pTarget)
        return;
    if (CAIPlaneController* pPilot = OrderedPilot(szOperation, szPlane, dynamic_cast<CBasePlane*>(pPlane)))
        pPilot->OrderBombingRun(pTarget, true, fB, fA);
}

// Tries the plane first and the group second, the opposite of the orders above, so a name shared
// by both switches the plane's queue. A plane without an AI pilot falls through to the group
// lookup.
void CMasterAI::OnOffOrderQueue(const char* szName, bool bOn)
{
    if (CAIPlaneController* pPilot = PilotOf(m_pObjects ? m_pObjects->GetPlane(OrderName(szName)) : nullptr))
    {
        pPilot->SetQueueOn(bOn);
        return;
    }
    IInteractiveObjectsGroup* pGroup = FindGroup(szName);
    if (!pGroup)
    {
        ReportBadName("CMasterAI::OnOffOrderQueue", szName, "plane or group");
        return;
    }
    if (CAIGroupController* pController = pGroup->GetController())
        pController->SetOrderQueue(bOn);
}

// Orders of a group. Each resolves its names and hands the group's controller the order's
// record (a target name is a group first, an object second).

CAIGroupController* CMasterAI::GroupController(const char* szOperation, const char* szGroup)
{
    IInteractiveObjectsGroup* pGroup = FindGroupOrReport(szOperation, szGroup);
    return pGroup ? pGroup->GetController() : nullptr;
}

// Shared by the group orders that take either a group or an object as target. TGroupRecord needs a
// field m_pTargetGroup and TObjectRecord a field m_pTarget. Both types are named at each call,
// because a nullptr or a lambda passed as filler gives the compiler nothing to deduce them from.
// Being defined in a source file, the template can be instantiated implicitly only here.
template <class TGroupRecord, class TObjectRecord>
void CMasterAI::GroupOrderOnTarget(const char* szOperation, const char* szGroup, const char* szTarget,
                                   const std::function<void(TGroupRecord&)>& fillGroup,
                                   const std::function<void(TObjectRecord&)>& fillObject, bool bAllObjects)
{
    CAIGroupController* pController = GroupController(szOperation, szGroup);
    if (!pController)
        return;
    if (IInteractiveObjectsGroup* pTargetGroup = FindGroup(szTarget))
    {
        TGroupRecord record;
        record.m_pTargetGroup = pTargetGroup;
        // Passing nullptr for a filler creates an empty std::function, and calling that would
        // throw, hence the test.
        if (fillGroup)
            fillGroup(record);
        // Affects group targets only; an order on a single object always goes through SetOrder.
        if (bAllObjects)
            pController->SetOrderOnAllObjects(record);
        else
            pController->SetOrder(record);
        return;
    }
    CInteractiveObject* pTarget = FindObject(szOperation, szTarget, "target group or object");
    if (!pTarget)
        return;
    TObjectRecord record;
    record.m_pTarget = pTarget;
    if (fillObject)
        fillObject(record);
    pController->SetOrder(record);
}

void CMasterAI::GroupFlyTo(const char* szGroup, const char* szObject, const char* szFormation, float fSpeed)
{
    CAIGroupController* pController = GroupController("CMasterAI::GroupFlyTo", szGroup);
    // The object is looked up only if there is a controller, so the one check of pObject below
    // covers both pointers.
    CInteractiveObject* pObject = pController ? FindObject("CMasterAI::GroupFlyTo", szObject, "object") : nullptr;
    if (!pObject)
        return;
    SGroupOrder_FlyTo record;
    record.m_vPosition = pObject->GetGlobalPosition();
    // Set after the copy so that the record holds a point with w = 1 whatever the position carried
    // there, matching the 1.0f that FlyTo passes for a single plane.
    record.m_vPosition.w = 1.0f;
    record.m_fSpeed = fSpeed;
    record.m_eFormation = GetFormationType(szFormation);
    pController->SetOrder(record);
}

void CMasterAI::GroupAttack(const char* szGroup, const char* szTarget)
{
    GroupOrderOnTarget<SGroupOrder_AttackGroup, SGroupOrder_AttackObject>("CMasterAI::GroupAttack", szGroup, szTarget,
                                                                         nullptr, nullptr, false);
}

void CMasterAI::GroupAttack_QP(const char* szGroup, const char* szTarget)
{
    // Differs from GroupAttack only for group targets, which get their own record type. For a
    // single object the two give the same order.
    GroupOrderOnTarget<SGroupOrder_AttackGroup_QP, SGroupOrder_AttackObject>("CMasterAI::GroupAttack_QP", szGroup,
                                                                            szTarget, nullptr, nullptr, false);
}

void CMasterAI::GroupAttack2(const char* szGroup, const char* szTarget)
{
    // The final true sends the order through SetOrderOnAllObjects when the target is a group. A
    // single object is handled exactly as in GroupAttack.
    GroupOrderOnTarget<SGroupOrder_AttackGroup2, SGroupOrder_AttackObject>("CMasterAI::GroupAttack2", szGroup,
                                                                          szTarget, nullptr, nullptr, true);
}

void CMasterAI::GroupTakeOff(const char* szGroup, const char* szAirport, const char* szBoundary)
{
    CAIGroupController* pController = GroupController("CMasterAI::GroupTakeOff", szGroup);
    if (!pController)
        return;
    // m_pObjects needs no test here, since the controller could not have been found without it.
    IAirport* pAirport = m_pObjects->GetAirport(OrderName(szAirport));
    if (!pAirport)
    {
        ReportBadName("CMasterAI::GroupTakeOff", szAirport, "airport");
        return;
    }
    SGroupOrder_TakeOff record;
    record.m_pAirport = pAirport;
    // Writes straight into the record. With no matching boundary both fields are null, as in
    // TakeOff.
    FindRunwayBoundary(pAirport, szBoundary, record.m_pRunway, record.m_pRunwayBoundary);
    pController->SetOrder(record);
}

void CMasterAI::GroupKamikaze(const char* szGroup, const char* szTarget)
{
    GroupOrderOnTarget<SGroupOrder_KamikazeGroup, SGroupOrder_KamikazeObject>("CMasterAI::GroupKamikaze", szGroup,
                                                                             szTarget, nullptr, nullptr, false);
}

void CMasterAI::GroupLand(const char* szGroup, const char* szAirport)
{
    CAIGroupController* pController = GroupController("CMasterAI::GroupLand", szGroup);
    if (!pController)
        return;
    // Any airport: without a runway the pilots fly their holding pattern over it.
    IAirport* pAirport = m_pObjects ? m_pObjects->GetAirport(OrderName(szAirport)) : nullptr;
    if (!pAirport)
    {
        ReportBadName("CMasterAI::GroupLand", szAirport, "airport");
        return;
    }
    SGroupOrder_Land record;
    record.m_pAirport = pAirport;
    pController->SetOrder(record);
}

// Does the same group-then-object lookup as GroupOrderOnTarget but cannot use it, because the
// escort records name their target fields m_pEscortedGroup and m_pEscorted.
void CMasterAI::GroupEscort(const char* szGroup, const char* szTarget, const char* szFormation)
{
    const int32_t iFormation = GetFormationType(szFormation);
    CAIGroupController* pController = GroupController("CMasterAI::GroupEscort", szGroup);
    if (!pController)
        return;
    if (IInteractiveObjectsGroup* pTargetGroup = FindGroup(szTarget))
    {
        SGroupOrder_EscortGroup record;
        record.m_pEscortedGroup = pTargetGroup;
        record.m_eFormation = iFormation;
        pController->SetOrder(record);
        return;
    }
    if (CInteractiveObject* pTarget = FindObject("CMasterAI::GroupEscort", szTarget, "target group or object"))
    {
        // A plane is escorted in its wake, any other object from above.
        SGroupOrder_Escort record;
        record.m_pEscorted = pTarget;
        record.m_eFormation = iFormation;
        pController->SetOrder(record);
    }
}

void CMasterAI::GroupForcePathFollowing(const char* szGroup, const char* szFormation, const char* szPath, float fA,
                                        float fB)
{
    CAIGroupController* pController = GroupController("CMasterAI::GroupForcePathFollowing", szGroup);
    CPath3D* pPath = pController ? FindPath("CMasterAI::GroupForcePathFollowing", szPath) : nullptr;
    if (!pPath)
        return;
    SGroupOrder_FollowPath record;
    record.m_pPath = pPath;
    record.m_eFormation = GetFormationType(szFormation);
    // Here the script's first number is the speed and the second the radius of the path points.
    record.m_fSpeed = fA;
    record.m_fPointRadius = fB;
    pController->SetOrder(record);
}

void CMasterAI::GroupBombingRun(const char* szGroup, const char* szTarget, const char* szFormation, float fA,
                                float fB)
{
    const int32_t iFormation = GetFormationType(szFormation);
    // Both fillers write the same three values, as the two record types are separate and only one
    // of them will be used. Capturing by reference is fine because the filler runs before the call
    // returns.
    GroupOrderOnTarget<SGroupOrder_BombGroup, SGroupOrder_BombObject>(
        "CMasterAI::GroupBombingRun", szGroup, szTarget,
        [&](SGroupOrder_BombGroup& record) {
            record.m_eFormation = iFormation;
            record.m_fBombingHeight = fA;
            record.m_fBombingSpeed = fB;
        },
        [&](SGroupOrder_BombObject& record) {
            record.m_eFormation = iFormation;
            record.m_fBombingHeight = fA;
            record.m_fBombingSpeed = fB;
        },
        false);
}

void CMasterAI::GroupSetCurrentOrderAsSecondary(const char* szGroup)
{
    GroupMemberOrder("CMasterAI::GroupSetCurrentOrderAsSecondary", szGroup,
                     [](CAIPlaneController& pilot) { pilot.SetCurrentOrderAsSecondary(); });
}

// Undoes what OrderedPilot did: the pilot listens to its group's orders again. It has to use
// PilotOf, as OrderedPilot would switch that off first.
void CMasterAI::ForceGroupControl(const char* szName)
{
    if (FindGroup(szName))
    {
        GroupForceGroupControl(szName);
        return;
    }
    if (CAIPlaneController* pPilot = PilotOf(FindPlane("CMasterAI::ForceGroupControl", szName)))
        pPilot->SetFollowGroupOrders(true);
}

void CMasterAI::GroupAllowSpeedViolation(const char* szGroup, bool bAllow)
{
    GroupMemberOrder("CMasterAI::GroupAllowSpeedViolation", szGroup,
                     [bAllow](CAIPlaneController& pilot) { pilot.SetAllowSpeedViolation(bAllow); });
}

// Returns every AI pilot of the group to group control, including those that single orders had
// detached.
void CMasterAI::GroupForceGroupControl(const char* szGroup)
{
    GroupMemberOrder("CMasterAI::GroupForceGroupControl", szGroup,
                     [](CAIPlaneController& pilot) { pilot.SetFollowGroupOrders(true); });
}

void CMasterAI::GroupForceShooting(const char* szGroup, bool bOn)
{
    GroupMemberOrder("CMasterAI::GroupForceShooting", szGroup,
                     [bOn](CAIPlaneController& pilot) { pilot.SetForceShooting(bOn); });
}

void CMasterAI::GroupForceSecondaryShooting(const char* szGroup, bool bOn)
{
    GroupMemberOrder("CMasterAI::GroupForceSecondaryShooting", szGroup,
                     [bOn](CAIPlaneController& pilot) { pilot.SetForceSecondaryShooting(bOn); });
}

// Has no target to resolve; the record carries the group itself, taken from the controller that
// receives the order.
void CMasterAI::GroupMultiFreeForAll(const char* szGroup)
{
    CAIGroupController* pController = GroupController("CMasterAI::GroupMultiFreeForAll", szGroup);
    if (!pController)
        return;
    SGroupOrder_MultiPlayerFreeForAll record;
    record.m_pGroup = pController->GetGroup();
    pController->SetOrder(record);
}

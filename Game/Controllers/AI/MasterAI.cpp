#include "Game/Controllers/AI/MasterAI.h"

#include "Game/Controllers/AI/AIGroupController.h"
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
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
#include "OrvexEngine/Interface/Useful/Report.h"

namespace
{
// "" for a null name.
const char* OrderName(const char* szName) { return szName ? szName : ""; }

// The script the orders come from, as the run log names it.
const char* OrderScript()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const STerrainInfo* pTerrain = pGlobalData ? pGlobalData->m_session.m_pTerrainInfo : nullptr;
    return (pTerrain && pTerrain->m_sMissionScript.GetLength() > 0) ? pTerrain->m_sMissionScript.GetBuffer()
                                                                     : "the mission script";
}
} // namespace

void CMasterAI::ReportBadName(const char* szOperation, const char* szName, const char* szWhat)
{
    ORVEX_REPORT(szOperation, "%s %s does not exist", szWhat, OrderName(szName));
    if (m_ReportedNames.size() >= MAX_REPORTED_NAMES)
        return;
    if (!m_ReportedNames.emplace(szOperation, OrderName(szName)).second)
        return;
    ORVEX_REPORT_BAD_INPUT(szOperation, OrderScript(), "%s: no %s named \"%s\"; nothing done", szOperation, szWhat,
                           OrderName(szName));
}

IInteractiveObjectsGroup* CMasterAI::FindGroup(const char* szName) const
{
    return m_pObjects ? m_pObjects->GetGroup(OrderName(szName)) : nullptr;
}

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

CPath3D* CMasterAI::FindPath(const char* szOperation, const char* szName)
{
    CPath3D* pPath = m_pObjects ? m_pObjects->GetPath(OrderName(szName)) : nullptr;
    if (!pPath)
        ReportBadName(szOperation, szName, "path");
    return pPath;
}

void CMasterAI::GroupMemberOrder(const char* szOperation, const char* szGroup)
{
    IInteractiveObjectsGroup* pGroup = FindGroupOrReport(szOperation, szGroup);
    if (!pGroup)
        return;
    // Each AI plane of the group, from the last object to the first (destroyed ones too), takes
    // the setting on its pilot: the hand-over comes with the AI pilots.
}

bool CMasterAI::PlaneOrderWithTarget(const char* szOperation, const char* szName, const char* szTarget)
{
    CBasePlane* pPlane = FindPlane(szOperation, szName);
    CInteractiveObject* pTarget = FindObject(szOperation, szTarget, "target");
    return pPlane && pTarget;
}

// Orders of one plane. Each resolves its names as the order needs them; the pilot's order
// (with the pilot leaving its group's orders first) comes with the AI pilots.

void CMasterAI::FlyTo(const char* szName, const char* szObject, const char* szFormation, float fSpeed)
{
    if (FindGroup(szName))
    {
        GroupFlyTo(szName, szObject, szFormation, fSpeed);
        return;
    }
    // OrderFlyTo (the object's position, the speed) comes with the AI pilots.
    PlaneOrderWithTarget("CMasterAI::FlyTo", szName, szObject);
}

void CMasterAI::Attack(const char* szName, const char* szTarget)
{
    if (FindGroup(szName))
    {
        GroupAttack(szName, szTarget);
        return;
    }
    // The pilot keeps the attack's target; flying the attack comes with the AI pilots' orders.
    if (!PlaneOrderWithTarget("CMasterAI::Attack", szName, szTarget))
        return;
    CBasePlane* pPlane = FindPlane("CMasterAI::Attack", szName);
    CPlaneControllerManager* pControllers = pPlane ? pPlane->GetControllerManager() : nullptr;
    if (CAIPlaneController* pPilot = pControllers ? pControllers->GetAIPilot() : nullptr)
    {
        pPilot->SetOrderType(EPOT_ATTACK);
        pPilot->SetAttackTarget(FindObject("CMasterAI::Attack", szTarget, "target"));
    }
}

void CMasterAI::Kamikaze(const char* szName, const char* szTarget)
{
    if (FindGroup(szName))
    {
        GroupKamikaze(szName, szTarget);
        return;
    }
    // OrderKamikaze or OrderGroundKamikaze come with the AI pilots.
    PlaneOrderWithTarget("CMasterAI::Kamikaze", szName, szTarget);
}

void CMasterAI::TakeOff(const char* szName, const char* szAirport, const char* szBoundary)
{
    if (FindGroup(szName))
    {
        GroupTakeOff(szName, szAirport, szBoundary);
        return;
    }
    if (!FindAirportWithRunway("CMasterAI::TakeOff", szAirport))
        return;
    // OrderTakeOff (the airport, the runway and boundary of that name, or none so that the pilot
    // picks a free runway) comes with the AI pilots.
    FindPlane("CMasterAI::TakeOff", szName);
}

void CMasterAI::Land(const char* szName, const char* szAirport)
{
    if (FindGroup(szName))
    {
        GroupLand(szName, szAirport);
        return;
    }
    if (!FindAirportWithRunway("CMasterAI::Land", szAirport))
        return;
    // OrderLand (the airport) comes with the AI pilots.
    FindPlane("CMasterAI::Land", szName);
}

void CMasterAI::Escort(const char* szName, const char* szTarget, const char* szFormation)
{
    if (FindGroup(szName))
    {
        GroupEscort(szName, szTarget, szFormation);
        return;
    }
    // OrderEscort (a plane target's cockpit) comes with the AI pilots; any other target leaves
    // the pilot out of its group's orders without a new one.
    PlaneOrderWithTarget("CMasterAI::Escort", szName, szTarget);
}

void CMasterAI::ForcePathFollowing(const char* szName, const char* szPath, float fA, float fB)
{
    const char* szOperation = "CMasterAI::ForcePathFollowing";
    CPath3D* pPath = FindPath(szOperation, szPath);
    if (!pPath)
        return;
    CBasePlane* pPlane = m_pObjects->GetPlane(OrderName(szName));
    if (pPlane && pPlane->IsDestroyed())
        return;
    // A plane's OrderFollowPath (path, a, b, 0) comes with the AI pilots.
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

void CMasterAI::AllowSpeedViolation(const char* szName, bool bAllow)
{
    if (FindGroup(szName))
    {
        GroupAllowSpeedViolation(szName, bAllow);
        return;
    }
    // SetAllowSpeedViolation comes with the AI pilots.
    FindPlane("CMasterAI::AllowSpeedViolation", szName);
}

void CMasterAI::SetCurrentOrderAsSecondary(const char* szName)
{
    if (FindGroup(szName))
    {
        GroupSetCurrentOrderAsSecondary(szName);
        return;
    }
    // SetCurrentOrderAsSecondary comes with the AI pilots.
    FindPlane("CMasterAI::SetCurrentOrderAsSecondary", szName);
}

void CMasterAI::ForceShooting(const char* szName, bool bOn)
{
    if (FindGroup(szName))
    {
        GroupForceShooting(szName, bOn);
        return;
    }
    // SetForceShooting comes with the AI pilots.
    FindPlane("CMasterAI::ForceShooting", szName);
}

void CMasterAI::ForceSecondaryShooting(const char* szName, bool bOn)
{
    if (FindGroup(szName))
    {
        GroupForceSecondaryShooting(szName, bOn);
        return;
    }
    // SetForceSecondaryShooting comes with the AI pilots.
    FindPlane("CMasterAI::ForceSecondaryShooting", szName);
}

void CMasterAI::RoundGroundTurretAttackOrder(const char* szPlane, const char* szTarget)
{
    // OrderRoundAttack (the target) comes with the AI pilots.
    PlaneOrderWithTarget("CMasterAI::RoundGroundTurretAttackOrder", szPlane, szTarget);
}

void CMasterAI::AceAttack(const char* szPlane, const char* szTarget)
{
    // OrderAceAttack (a plane target's cockpit, not queued) or OrderGroundAttack come with the
    // AI pilots. A group's name names no plane here.
    PlaneOrderWithTarget("CMasterAI::AceAttack", szPlane, szTarget);
}

void CMasterAI::Immelmann(const char* szPlane)
{
    // OrderImmelmann comes with the AI pilots.
    FindPlane("CMasterAI::Immelmann", szPlane);
}

void CMasterAI::ReverseImmelmann(const char* szPlane)
{
    // OrderReverseImmelmann comes with the AI pilots.
    FindPlane("CMasterAI::ReverseImmelmann", szPlane);
}

void CMasterAI::InnerLoop(const char* szPlane)
{
    // OrderInnerLoop comes with the AI pilots.
    FindPlane("CMasterAI::InnerLoop", szPlane);
}

void CMasterAI::OuterLoop(const char* szPlane)
{
    // OrderOuterLoop comes with the AI pilots.
    FindPlane("CMasterAI::OuterLoop", szPlane);
}

void CMasterAI::BombingRun(const char* szPlane, const char* szTarget, float /*fA*/, float /*fB*/)
{
    const char* szOperation = "CMasterAI::BombingRun";
    CInteractiveObject* pPlane = m_pObjects ? m_pObjects->GetInteractiveObject(OrderName(szPlane)) : nullptr;
    if (!pPlane || pPlane->GetDesc().m_eObjectType != EOT_PLANE)
    {
        ReportBadName(szOperation, szPlane, "plane");
        return;
    }
    if (FindGroup(szTarget))
        return; // a group is no bombing target
    // OrderBombingRun (the target, fly mode 1, b, a) comes with the AI pilots.
    FindObject(szOperation, szTarget, "target");
}

void CMasterAI::OnOffOrderQueue(const char* szName, bool bOn)
{
    if (m_pObjects && m_pObjects->GetPlane(OrderName(szName)))
        return; // the pilot's queue switch (SetQueueOn) comes with the AI pilots
    IInteractiveObjectsGroup* pGroup = FindGroup(szName);
    if (!pGroup)
    {
        ReportBadName("CMasterAI::OnOffOrderQueue", szName, "plane or group");
        return;
    }
    if (CAIGroupController* pController = pGroup->GetController())
        pController->SetOrderQueue(bOn);
}

// Orders of a group. Each resolves its names; the order record handed to the group's controller
// (CAIGroupController::SetOrder) comes with the group orders.

void CMasterAI::GroupFlyTo(const char* szGroup, const char* szObject, const char* /*szFormation*/, float /*fSpeed*/)
{
    if (FindGroupOrReport("CMasterAI::GroupFlyTo", szGroup))
        FindObject("CMasterAI::GroupFlyTo", szObject, "object");
}

void CMasterAI::GroupAttack(const char* szGroup, const char* szTarget)
{
    if (FindGroupOrReport("CMasterAI::GroupAttack", szGroup))
        FindTarget("CMasterAI::GroupAttack", szTarget);
}

void CMasterAI::GroupAttack_QP(const char* szGroup, const char* szTarget)
{
    if (FindGroupOrReport("CMasterAI::GroupAttack_QP", szGroup))
        FindTarget("CMasterAI::GroupAttack_QP", szTarget);
}

void CMasterAI::GroupAttack2(const char* szGroup, const char* szTarget)
{
    if (FindGroupOrReport("CMasterAI::GroupAttack2", szGroup))
        FindTarget("CMasterAI::GroupAttack2", szTarget);
}

void CMasterAI::GroupTakeOff(const char* szGroup, const char* szAirport, const char* /*szBoundary*/)
{
    if (!FindGroupOrReport("CMasterAI::GroupTakeOff", szGroup))
        return;
    if (!m_pObjects->GetAirport(OrderName(szAirport)))
        ReportBadName("CMasterAI::GroupTakeOff", szAirport, "airport");
}

void CMasterAI::GroupKamikaze(const char* szGroup, const char* szTarget)
{
    if (FindGroupOrReport("CMasterAI::GroupKamikaze", szGroup))
        FindTarget("CMasterAI::GroupKamikaze", szTarget);
}

void CMasterAI::GroupLand(const char* szGroup, const char* szAirport)
{
    if (FindGroupOrReport("CMasterAI::GroupLand", szGroup))
        FindAirportWithRunway("CMasterAI::GroupLand", szAirport);
}

void CMasterAI::GroupEscort(const char* szGroup, const char* szTarget, const char* /*szFormation*/)
{
    if (FindGroupOrReport("CMasterAI::GroupEscort", szGroup))
        FindTarget("CMasterAI::GroupEscort", szTarget);
}

void CMasterAI::GroupForcePathFollowing(const char* szGroup, const char* /*szFormation*/, const char* szPath,
                                        float /*fA*/, float /*fB*/)
{
    if (FindGroupOrReport("CMasterAI::GroupForcePathFollowing", szGroup))
        FindPath("CMasterAI::GroupForcePathFollowing", szPath);
}

void CMasterAI::GroupBombingRun(const char* szGroup, const char* szTarget, const char* /*szFormation*/,
                                float /*fA*/, float /*fB*/)
{
    if (FindGroupOrReport("CMasterAI::GroupBombingRun", szGroup))
        FindTarget("CMasterAI::GroupBombingRun", szTarget);
}

void CMasterAI::GroupSetCurrentOrderAsSecondary(const char* szGroup)
{
    GroupMemberOrder("CMasterAI::GroupSetCurrentOrderAsSecondary", szGroup);
}

void CMasterAI::ForceGroupControl(const char* szName)
{
    if (FindGroup(szName))
    {
        GroupForceGroupControl(szName);
        return;
    }
    // SetFollowGroupOrders (true) comes with the AI pilots.
    FindPlane("CMasterAI::ForceGroupControl", szName);
}

void CMasterAI::GroupAllowSpeedViolation(const char* szGroup, bool /*bAllow*/)
{
    GroupMemberOrder("CMasterAI::GroupAllowSpeedViolation", szGroup);
}

void CMasterAI::GroupForceGroupControl(const char* szGroup)
{
    GroupMemberOrder("CMasterAI::GroupForceGroupControl", szGroup);
}

void CMasterAI::GroupForceShooting(const char* szGroup, bool /*bOn*/)
{
    GroupMemberOrder("CMasterAI::GroupForceShooting", szGroup);
}

void CMasterAI::GroupForceSecondaryShooting(const char* szGroup, bool /*bOn*/)
{
    GroupMemberOrder("CMasterAI::GroupForceSecondaryShooting", szGroup);
}

void CMasterAI::GroupMultiFreeForAll(const char* szGroup)
{
    FindGroupOrReport("CMasterAI::GroupMultiFreeForAll", szGroup);
}

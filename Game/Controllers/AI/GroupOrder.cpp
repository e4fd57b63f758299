/*
 * Shared questions the group orders ask about a member or a target, and the text that describes an
 * order's members. Most of them go through PlaneOf, so a missing member, cockpit or plane gives a
 * plain answer instead of a null access. Nothing here keeps state or changes a member.
 */
#include "Game/Controllers/AI/GroupOrder.h"

#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/AIPlaneControllerGroupInterface.h"
#include "Game/Controllers/AI/Orders_PP/Order.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/InteractiveObjectsGroup.h"
#include "Game/Objects/Planes/BasePlane.h"

namespace GroupOrders
{
CBasePlane* PlaneOf(const IAIPlaneControllerGroupInterface* pMember)
{
    ICockpit* pCockpit = pMember ? pMember->GetCockpit() : nullptr;
    return pCockpit ? pCockpit->GetPlane() : nullptr;
}

bool IsEligible(const IAIPlaneControllerGroupInterface* pMember)
{
    const CBasePlane* pPlane = PlaneOf(pMember);
    return pMember && pMember->IsFollowingGroupOrders() && pPlane && !pPlane->IsDestroyed();
}

// Not the opposite of IsEligible: a pilot with a live plane who ignores group orders is neither
// eligible nor lost. A null member counts as lost.
bool IsLost(const IAIPlaneControllerGroupInterface* pMember)
{
    const CBasePlane* pPlane = PlaneOf(pMember);
    return !pPlane || pPlane->IsDestroyed();
}

bool IsIdle(const IAIPlaneControllerGroupInterface* pMember)
{
    return pMember && pMember->GetOrderType() == EPOT_KEEP_ALIVE;
}

CAIPlaneController* PilotOf(CInteractiveObject* pObject)
{
    CBasePlane* pPlane = AsPlaneTarget(pObject);
    CPlaneControllerManager* pManager = pPlane ? pPlane->GetControllerManager() : nullptr;
    return pManager ? pManager->GetAIPilot() : nullptr;
}

CBasePlane* AsPlaneTarget(CInteractiveObject* pObject)
{
    // The type is tested before the cast, so an object of another type gives none whatever its
    // class.
    return pObject && pObject->GetDesc().m_eObjectType == EOT_PLANE ? dynamic_cast<CBasePlane*>(pObject) : nullptr;
}

// Without a plane the result is EPS_COUNT, so callers can compare states without a null test.
int32_t PlaneStateOf(const CBasePlane* pPlane) { return pPlane ? pPlane->GetPlaneState().m_iState : EPS_COUNT; }

const char* NameOf(const IAIPlaneControllerGroupInterface* pMember) { return NameOf(PlaneOf(pMember)); }

const char* NameOf(const IInteractiveObjectsGroup* pGroup)
{
    const char* szName = pGroup ? pGroup->GetName() : nullptr;
    return szName ? szName : "";
}

std::string DescribeEligibleMembers(const CAIGroupController* pController)
{
    std::string sNames;
    int iCount = 0;
    // A null controller skips the loop and gives "0 members".
    for (int i = 0; pController && i < pController->GetMemberCount(); ++i)
        if (IsEligible(pController->GetMember(i)))
        {
            sNames += std::string(iCount == 0 ? ": " : ", ") + NameOf(pController->GetMember(i));
            ++iCount;
        }
    return std::to_string(iCount) + (iCount == 1 ? " member" : " members") + sNames;
}
} // namespace GroupOrders

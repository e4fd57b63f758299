#include "Game/Controllers/AI/AIGroupController.h"

#include "Game/Objects/InteractiveObject.h"

CAIGroupController::CAIGroupController(IInteractiveObjectsGroup* pGroup) : m_pGroup(pGroup) {}

CAIGroupController::~CAIGroupController() = default;

bool CAIGroupController::Update(float /*fDeltaTime*/) { return false; }

void CAIGroupController::AddMember(CInteractiveObject* pObject)
{
    if (!pObject || pObject->GetDesc().m_eObjectType != EOT_PLANE)
        return;
    m_vMembers.PushBack(pObject);
}

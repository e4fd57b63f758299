#include "Game/Objects/InteractiveObjectsGroup.h"

#include "Game/Controllers/AI/AIGroupController.h"

CInteractiveObjectsGroup::CInteractiveObjectsGroup(IInteractiveObjectsGroup* pParent)
    : m_pParent(pParent), m_pController(new CAIGroupController(this))
{
}

CInteractiveObjectsGroup::~CInteractiveObjectsGroup() { delete m_pController; }

bool CInteractiveObjectsGroup::Update(float fDeltaTime) { return m_pController->Update(fDeltaTime); }

void CInteractiveObjectsGroup::AddObject(CInteractiveObject* pObject, bool bDirect)
{
    m_Objects.PushBack(pObject);
    if (!bDirect)
        return;
    m_Members.PushBack(pObject);
    m_pController->AddMember(pObject);
}

void CInteractiveObjectsGroup::AddPlane(CInteractiveObject* pPlane)
{
    AddObject(pPlane, true);
    for (IInteractiveObjectsGroup* pGroup = m_pParent; pGroup; pGroup = pGroup->GetParent())
        if (CInteractiveObjectsGroup* pEnclosing = dynamic_cast<CInteractiveObjectsGroup*>(pGroup))
            pEnclosing->m_Objects.PushBack(pPlane);
}

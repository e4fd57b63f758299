/*
 * Keeps a group's two lists of watched pointers, its direct members and all its objects, and
 * passes direct members on to the AI controller. Freed entries are swept out when a count is asked
 * for, not when an object dies. The index getters read the lists as the last sweep left them, so a
 * loop has to take the count first.
 */
#include "Game/Objects/InteractiveObjectsGroup.h"

#include "Game/Controllers/AI/AIGroupController.h"
#include "Game/Objects/InteractiveObject.h"

#include <algorithm>

CInteractiveObjectsGroup::CInteractiveObjectsGroup(IInteractiveObjectsGroup* pParent)
    : m_pParent(pParent), m_pController(new CAIGroupController(this))
{
}

CInteractiveObjectsGroup::~CInteractiveObjectsGroup() { delete m_pController; }

bool CInteractiveObjectsGroup::Update(float fDeltaTime) { return m_pController->Update(fDeltaTime); }

int CInteractiveObjectsGroup::GetMemberCount() const
{
    DropFreed();
    return static_cast<int>(m_Members.size());
}

int CInteractiveObjectsGroup::GetObjectCount() const
{
    DropFreed();
    return static_cast<int>(m_Objects.size());
}

void CInteractiveObjectsGroup::DropFreed() const
{
    const uint64_t uFreed = CLifeMark::GetFreedCount();
    // The same count as at the last sweep means nothing was freed since, so repeated counting
    // costs one comparison instead of a scan.
    if (uFreed == m_uFreedSeen)
        return;
    m_uFreedSeen = uFreed;
    for (auto* pList : {&m_Members, &m_Objects})
        pList->erase(std::remove_if(pList->begin(), pList->end(),
                                    [](const TWatchedPointer<CInteractiveObject>& entry) { return entry.IsGone(); }),
                     pList->end());
}

void CInteractiveObjectsGroup::AddObject(CInteractiveObject* pObject, bool bDirect)
{
    m_Objects.emplace_back(pObject);
    if (!bDirect)
        return;
    m_Members.emplace_back(pObject);
    m_pController->AddMember(pObject);
}

void CInteractiveObjectsGroup::AddPlane(CInteractiveObject* pPlane)
{
    AddObject(pPlane, true);
    // Enclosing groups take the plane as an object only, so it flies under this group's controller
    // and not theirs.
    for (IInteractiveObjectsGroup* pGroup = m_pParent; pGroup; pGroup = pGroup->GetParent())
        if (CInteractiveObjectsGroup* pEnclosing = dynamic_cast<CInteractiveObjectsGroup*>(pGroup))
            pEnclosing->m_Objects.emplace_back(pPlane);
}

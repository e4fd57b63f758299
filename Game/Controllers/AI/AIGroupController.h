// The AI that flies the planes of one group together: it listens to each member plane's
// controller and runs the group's current order. Created and deleted with its group
// (Game/Objects/InteractiveObjectsGroup.h). Main thread only.
//
// Until group orders exist the controller keeps its members and has no order to run.
#pragma once

#include "OrvexEngine/Interface/Useful/VectorSimple.h"

class CInteractiveObject;
class IInteractiveObjectsGroup;

class CAIGroupController
{
public:
    explicit CAIGroupController(IInteractiveObjectsGroup* pGroup);
    virtual ~CAIGroupController();

    // Runs the group's current order; false while there is none.
    bool Update(float fDeltaTime);
    // Takes planes only (EOT_PLANE); other objects are ignored.
    void AddMember(CInteractiveObject* pObject);

    // While on, a new order waits until the current one ends; while off it replaces it.
    void SetOrderQueue(bool bOn) { m_bOrderQueue = bOn; }
    bool IsOrderQueueOn() const { return m_bOrderQueue; }

    IInteractiveObjectsGroup* GetGroup() const { return m_pGroup; }
    int GetMemberCount() const { return m_vMembers.GetCount(); }
    CInteractiveObject* GetMember(int iIndex) const { return m_vMembers[iIndex]; }

private:
    IInteractiveObjectsGroup* m_pGroup;            // not owned: it owns the controller
    CVectorSimple<CInteractiveObject*> m_vMembers{5, 1.5f}; // not owned
    bool m_bOrderQueue = false;
};

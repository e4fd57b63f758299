#include "Game/Controllers/PlaneControllerManager.h"

#include "Game/Controllers/AI/AIPlaneController.h"

CPlaneControllerManager::CPlaneControllerManager(CInteractiveObject* pPlane)
    : m_pAIPilot(new CAIPlaneController(pPlane))
{
}

CPlaneControllerManager::~CPlaneControllerManager() { delete m_pAIPilot; }

void CPlaneControllerManager::SetControlOwner(int32_t iOwner)
{
    m_iControlOwner = iOwner;
}

int32_t CPlaneControllerManager::GetAIControlBits() const
{
    switch (m_iControlOwner)
    {
    case OWNER_AI:
        return AI_BITS_ALL;
    case OWNER_SHARED:
        return AI_BITS_STEERING;
    default:
        return 0;
    }
}

#include "Game/Cameras/VNCameraManager.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

float CVNCameraManager::GetDistanceToCameras(const OrvexVector3f& vPosition)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    if (!pRenderManager)
        return 0.0f;
    float fLargest = 0.0f;
    for (int32_t i = 0; i < pRenderManager->GetScreenViewportCount(); ++i)
    {
        const SScreenViewport* pViewport = pRenderManager->GetScreenViewport(i);
        if (!pViewport || !pViewport->m_pCamera)
            continue;
        const OrvexVector3f vDelta = pViewport->m_pCamera->GetGlobalPosition() - vPosition;
        fLargest = std::max(fLargest, std::fabs(vDelta.x) + std::fabs(vDelta.y) + std::fabs(vDelta.z));
    }
    return fLargest;
}

float CVNCameraManager::GetMinDistanceToCameras(const OrvexVector3f& vPosition)
{
    float fNearest = std::numeric_limits<float>::max();
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    if (!pRenderManager)
        return fNearest;
    for (int32_t i = 0; i < pRenderManager->GetScreenViewportCount(); ++i)
    {
        const SScreenViewport* pViewport = pRenderManager->GetScreenViewport(i);
        if (!pViewport || !pViewport->m_pCamera)
            continue;
        const OrvexVector3f vDelta = pViewport->m_pCamera->GetGlobalPosition() - vPosition;
        fNearest = std::min(fNearest, std::fabs(vDelta.x) + std::fabs(vDelta.y) + std::fabs(vDelta.z));
    }
    return fNearest;
}

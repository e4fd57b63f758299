/*
 * Tests a position against the camera of each player's viewport; the shorter overload passes in
 * the engine's render manager, or null without an engine, which counts as far.
 */
#include "Game/Objects/ObjectExtension/ObjectWithSound/ObjectWithSound.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/Camera.h"

#include <algorithm>
#include <cmath>

bool SSoundCameraDistance::IsFarFromEveryCamera(const CRenderManager* pRenderManager, const OrvexVector3f& vPosition)
{
    if (!pRenderManager)
        return true;
    bool bFar = true;
    // With a viewport count of 0 or 1 the loop does not run and the answer stays far.
    for (int32_t i = 1; i < pRenderManager->GetScreenViewportCount(); ++i)
    {
        const SScreenViewport* pViewport = pRenderManager->GetScreenViewport(i);
        const CCamera* pCamera = pViewport ? pViewport->m_pCamera.Get() : nullptr;
        if (!pCamera)
            continue;
        const OrvexVector3f vDelta = pCamera->GetGlobalPosition() - vPosition;
        // A difference of (1500, 1900, 300) gives 1900 and so counts as near, though the straight
        // distance is about 2439.
        const float fDistance = std::max(std::fabs(vDelta.x), std::max(std::fabs(vDelta.y), std::fabs(vDelta.z)));
        if (fDistance <= NEAR_DISTANCE)
            bFar = false;
    }
    return bFar;
}

bool SSoundCameraDistance::IsFarFromEveryCamera(const OrvexVector3f& vPosition)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return IsFarFromEveryCamera(pEngine ? pEngine->GetRenderManager() : nullptr, vPosition);
}

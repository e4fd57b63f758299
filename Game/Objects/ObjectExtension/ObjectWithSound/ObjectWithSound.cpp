#include "Game/Objects/ObjectExtension/ObjectWithSound/ObjectWithSound.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Engine/WorldPlacement.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"

#include <algorithm>
#include <cmath>

bool SSoundCameraDistance::IsFarFromEveryCamera(const IRenderManagerInterface* pScreens, const OrvexVector3f& vPosition)
{
    if (!pScreens)
        return true;
    bool bFar = true;
    for (int32_t i = 1; i < pScreens->GetScreenCount(); ++i)
    {
        const CScreen* pScreen = pScreens->GetScreen(i);
        const IWorldPlacement* pCamera = pScreen ? pScreen->GetCameraPlacement() : nullptr;
        if (!pCamera)
            continue;
        const OrvexVector3f vDelta = pCamera->GetGlobalPosition() - vPosition;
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

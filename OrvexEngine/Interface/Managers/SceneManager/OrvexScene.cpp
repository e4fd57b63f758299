/*
 * Clears the camera of every screen viewport when a scene is torn down, so none still points at it
 * afterwards; without a render manager nothing happens.
 */
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexScene.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"

void COrvexScene::DeInit()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    if (!pRenderManager)
        return;
    for (int32_t i = 0; i < pRenderManager->GetScreenViewportCount(); ++i)
        pRenderManager->GetScreenViewport(i)->m_pCamera = nullptr;
}

/*
 * Loads and unloads the scene and ties the first screen to the engine context that renders it.
 * LoadScene runs the loader to its end before it returns, and a load that aborts goes through
 * UnloadScene to empty the world. Both paths finish by refreshing the visibility collectors and
 * binding the render context again, since the scene behind them has changed.
 */
#include "OrvexEngine/Implementation/Objects/WorldImpl.h"

#include "OrvexEngine/Implementation/Managers/RenderManager/RenderContextImpl.h"
#include "OrvexEngine/Implementation/Objects/Object3DImpl.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderContext.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/Scene/VisWorld.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Win32/Threads.h"

#include <atomic>

static_assert(sizeof(CWorldImpl) <= TFaceStorage<CWorldImpl>::kSize, "CWorldImpl does not fit its face");

namespace
{
// Shared by all worlds and null until a clearer is set. It is atomic, so setting it and reading it
// may happen on different threads.
std::atomic<CWorldImpl::EditorContainersClearer> s_pfnClearEditorContainers{nullptr};
}

void CWorldImpl::SetEditorContainersClearer(EditorContainersClearer pfnClearer) { s_pfnClearEditorContainers = pfnClearer; }

CWorldImpl::CWorldImpl(CWorld* pFace, CBaseFace::SFaceData* pFaceData)
    : TImplementation<CWorld, CBaseImpl>(pFace, FaceDataAsBase(pFaceData))
{
}

CWorldImpl::~CWorldImpl()
{
    // A world that holds no scene must not unload, because UnloadScene acts on the engine's one
    // global world.
    if (!m_bSceneLoaded)
        return;
    UnloadScene();
    m_Loader.UnloadScene();
}

void CWorldImpl::LoadScene(const char* szFileName, int32_t /*iKeep*/)
{
    CObject3DImpl::RefreshVisibilityCollectors();
    m_bSceneLoaded = m_Loader.LoadScene(szFileName, nullptr, 0);
    // Blocks until the loader reports that it is done. Each round sleeps briefly and gives the
    // engine an idle frame, so it keeps running during a long load.
    while (!m_Loader.Tick())
    {
        Sleep(LOAD_TICK_SLEEP_MS);
        if (COrvexEngine* pEngine = GetOrvexEngine())
            pEngine->IdleFrame();
    }
    if (m_Loader.IsAborted())
    {
        // What the scene made before its fault goes again: the world is left empty.
        ORVEX_REPORT_BAD_INPUT("CWorld::LoadScene", szFileName ? szFileName : "",
                               "the scene cannot be loaded: %s; the world is left empty", m_Loader.GetLastError().c_str());
        // Cleared so that the destructor does not unload a second time.
        m_bSceneLoaded = false;
        UnloadScene();
    }
    CObject3DImpl::RefreshVisibilityCollectors();
    BindMainRenderContext();
}

void CWorldImpl::UnloadScene()
{
    // The engine disposes the scene's objects first (an editor object deletes what it holds
    // there), then the plug-in deletes the editor objects.
    Vision::World.LoadWorld(nullptr);
    // Read once into a local, so the pointer tested is the one called even if another thread
    // changes it in between.
    if (EditorContainersClearer pfnClear = s_pfnClearEditorContainers.load())
        pfnClear();
    CObject3DImpl::RefreshVisibilityCollectors();
    BindMainRenderContext();
}

VisRenderContext_cl* CWorldImpl::FindSceneRenderContext()
{
    // Takes the first match in node order, then context order: rendering must be enabled and the
    // priority must equal the scene's. Empty node slots are passed over by the inner loop's test.
    // If nothing matches, the main context stands in.
    for (int iNode = 0; iNode < VisRenderer_cl::MAX_RENDERER_NODES; ++iNode)
    {
        const IVRendererNode* pNode = Vision::Renderer.GetRendererNode(iNode);
        for (int i = 0; pNode && i < pNode->GetContextCount(); ++i)
        {
            VisRenderContext_cl* pContext = pNode->GetContext(i);
            if (pContext->GetRenderingEnabled() && pContext->GetRenderPriority() == SCENE_CONTEXT_PRIORITY)
                return pContext;
        }
    }
    return VisRenderContext_cl::GetMainRenderContext();
}

void CWorldImpl::BindMainRenderContext()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    // Each step passes a null on, so a missing engine, manager, screen or context ends in the one
    // report below, and no binding is changed.
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    CScreen* pScreen = pRenderManager ? pRenderManager->GetScreen(0) : nullptr;
    CRenderContext* pContext = pScreen ? pScreen->GetRenderContext() : nullptr;
    if (!pContext)
    {
        ORVEX_REPORT("CWorld::BindMainRenderContext", "There is no screen 0 to bind");
        return;
    }
    pContext->GetImpl()->AttachEngineContext(FindSceneRenderContext());
}

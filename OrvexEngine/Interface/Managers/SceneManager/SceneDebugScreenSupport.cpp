/*
 * Finds the reference size by way of the engine and its render manager, and builds the debug font
 * from its file.
 */
#include "OrvexEngine/Interface/Managers/SceneManager/SceneDebugScreenSupport.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"

OrvexVector2f SceneDebugScreens::GetReferenceSize()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    // Each pointer is tested before it is followed, so a gap anywhere in the chain ends in the
    // default size.
    const SScreenViewport* pViewport = pRenderManager ? pRenderManager->GetScreenViewport(0) : nullptr;
    return pViewport ? OrvexVector2f(pViewport->m_fReferenceWidth, pViewport->m_fReferenceHeight) : OrvexVector2f();
}

CFont* SceneDebugScreens::LoadFont()
{
    // The caller owns the font; the console holds it in a unique_ptr.
    CFont* pFont = new CFont;
    pFont->Load(FONT_FILE);
    return pFont;
}

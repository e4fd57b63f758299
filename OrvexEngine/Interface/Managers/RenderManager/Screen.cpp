/*
 * Builds and takes down the screens with their render contexts. The base constructor gives every
 * screen a plain render context and an overlay context; CMainScreen then swaps the first for its
 * own kind, and CTextureScreen points it at a texture.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"

#include "OrvexEngine/Implementation/Managers/RenderManager/RenderContextImpl.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderContext.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderContext.h"
#include "OrvexEngine/Interface/Objects/2D/RenderableTexture.h"

CScreen::CScreen(int32_t iWidth, int32_t iHeight)
    : THierarchicalObject<CScreen>(CHILDREN_FIRST_CAPACITY, 1.5f), m_pRenderContext(new CRenderContext),
      m_pOverlayRenderContext(new COverlayRenderContext)
{
    m_Extent.m_iWidth = iWidth;
    m_Extent.m_iHeight = iHeight;
}

CScreen::~CScreen()
{
    // Otherwise the parent's list would keep a pointer to a deleted screen.
    if (CScreen* pParent = GetParent())
        pParent->RemoveChild(this);
    while (GetChildrenCount() > 0)
        RemoveChildAt(GetChildrenCount() - 1);
}

CMainScreen::CMainScreen(int32_t iWidth, int32_t iHeight) : CScreen(iWidth, iHeight)
{
    // The plain context made by the base constructor is deleted here.
    m_pRenderContext.reset(new CMainRenderContext);
}

CTextureScreen::CTextureScreen(int32_t iWidth, int32_t iHeight, int32_t iFormatIndex)
    : CScreen(iWidth, iHeight), m_pTexture(new CRenderableTexture(iWidth, iHeight, iFormatIndex))
{
    CRenderContextImpl* pContext = m_pRenderContext->GetImpl();
    // The engine context is created first, then given the texture as its target.
    pContext->CreateEngineContext();
    pContext->SetRenderTarget(m_pTexture.get());
}

CTextureScreen::~CTextureScreen() { m_pTexture.reset(); }

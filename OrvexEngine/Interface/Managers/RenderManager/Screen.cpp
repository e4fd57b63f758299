#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"

#include "OrvexEngine/Implementation/Managers/RenderManager/RenderContextImpl.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderContext.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderContext.h"
#include "OrvexEngine/Interface/Objects/2D/RenderableTexture.h"

CScreen::CScreen(float fWidth, float fHeight)
    : m_pRenderContext(new CRenderContext), m_pOverlayRenderContext(new COverlayRenderContext), m_fWidth(fWidth),
      m_fHeight(fHeight)
{
}

CScreen::~CScreen() = default;

CMainScreen::CMainScreen(float fWidth, float fHeight) : CScreen(fWidth, fHeight)
{
    m_pRenderContext.reset(new CMainRenderContext);
}

CTextureScreen::CTextureScreen(int32_t iWidth, int32_t iHeight, int32_t iFormatIndex)
    : CScreen(static_cast<float>(iWidth), static_cast<float>(iHeight)),
      m_pTexture(new CRenderableTexture(iWidth, iHeight, iFormatIndex))
{
    CRenderContextImpl* pContext = m_pRenderContext->GetImpl();
    pContext->CreateEngineContext();
    pContext->SetRenderTarget(m_pTexture.get());
}

CTextureScreen::~CTextureScreen() { m_pTexture.reset(); }

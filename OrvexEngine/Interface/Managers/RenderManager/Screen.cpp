#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"

#include "OrvexEngine/Interface/Managers/RenderManager/RenderContext.h"

CScreen::CScreen(float fWidth, float fHeight) : m_pRenderContext(new CRenderContext), m_fWidth(fWidth), m_fHeight(fHeight) {}

CScreen::~CScreen() = default;

CMainScreen::CMainScreen(float fWidth, float fHeight) : CScreen(fWidth, fHeight)
{
    m_pRenderContext.reset(new CMainRenderContext);
}

/*
 * Keeps a drawable's registration with the 2D renderer in step with its visible flag and screen
 * list. While it is visible, a list change is made between Unregister and Register, so the
 * renderer does not hold the drawable as its screens change. A hidden one just changes its list
 * and is registered with it when shown.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/Drawable2D.h"

#include "OrvexEngine/Interface/Managers/RenderManager/Renderer.h"

CDrawable2D::CDrawable2D()
{
    // Without a renderer the list becomes {0} and the Register below does nothing; a later screen
    // change or a hide and show registers it once a renderer exists.
    if (CRenderer* pRenderer = CRenderer::GetEngineRenderer())
        m_vScreens = pRenderer->GetDefaultScreens();
    else
        m_vScreens.PushBack(0);
    Register();
}

CDrawable2D::~CDrawable2D()
{
    if (m_bVisible)
        Unregister();
}

void CDrawable2D::Register()
{
    if (CRenderer* pRenderer = CRenderer::GetEngineRenderer())
        pRenderer->AddDrawable(this);
}

void CDrawable2D::Unregister()
{
    if (CRenderer* pRenderer = CRenderer::GetEngineRenderer())
        pRenderer->RemoveDrawable(this);
}

void CDrawable2D::SetVisible(bool bVisible)
{
    // Stops a repeated call from registering or unregistering twice.
    if (bVisible == m_bVisible)
        return;
    m_bVisible = bVisible;
    if (bVisible)
        Register();
    else
        Unregister();
}

void CDrawable2D::AddScreen(int iScreen)
{
    // Find gives an index at or past the count when the value is absent.
    if (m_vScreens.Find(iScreen) < m_vScreens.GetCount())
        return;
    if (m_bVisible)
        Unregister();
    m_vScreens.PushBack(iScreen);
    if (m_bVisible)
        Register();
}

void CDrawable2D::RemoveScreen(int iScreen)
{
    const int iIndex = m_vScreens.Find(iScreen);
    if (iIndex >= m_vScreens.GetCount())
        return;
    if (m_bVisible)
        Unregister();
    m_vScreens.RemoveAt(iIndex);
    if (m_bVisible)
        Register();
}

void CDrawable2D::SetScreens(const CVectorSimple<int>& vScreens)
{
    // The list given may be this drawable's own.
    const CVectorSimple<int> vCopy(vScreens);
    if (m_bVisible)
        Unregister();
    m_vScreens.Clear();
    m_vScreens = vCopy;
    if (m_bVisible)
        Register();
}

void CDrawable2D::SetScreen(int iScreen)
{
    if (m_bVisible)
        Unregister();
    m_vScreens.Clear();
    m_vScreens.PushBack(iScreen);
    if (m_bVisible)
        Register();
}

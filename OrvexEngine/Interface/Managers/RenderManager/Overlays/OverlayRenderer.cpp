#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderer.h"

#include "OrvexEngine/Implementation/Managers/RenderManager/Overlays/OverlayRendererImpl.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"

COverlayRenderer& COverlayRenderer::Get()
{
    // Never destroyed: overlay objects owned by static objects may unregister at exit.
    static COverlayRenderer* s_pRenderer = new COverlayRenderer;
    return *s_pRenderer;
}

COverlayRenderer::COverlayRenderer() : m_Drawables(FIRST_CAPACITY, &m_Lock), m_pImpl(new COverlayRendererImpl)
{
    InitializeCriticalSection(&m_Lock);
}

OrvexVector2f COverlayRenderer::GetReferenceSizeFor(int32_t iWindowWidth, int32_t iWindowHeight)
{
    if (CRenderManager::IsWideScreenSize(iWindowWidth, iWindowHeight))
        return OrvexVector2f(REFERENCE_WIDTH_WIDE, REFERENCE_HEIGHT);
    return OrvexVector2f(REFERENCE_WIDTH_NARROW, REFERENCE_HEIGHT);
}

OrvexVector2f COverlayRenderer::GetReferenceSize()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    if (!pRenderManager)
        return GetReferenceSizeFor(0, 0);
    return GetReferenceSizeFor(pRenderManager->GetWindowWidth(), pRenderManager->GetWindowHeight());
}

void COverlayRenderer::AddDrawable(COverlayDrawable* pDrawable)
{
    if (!pDrawable)
        return;
    CCriticalSectionLock lock(m_Lock);
    m_Drawables.Insert(pDrawable);
}

void COverlayRenderer::RemoveDrawable(COverlayDrawable* pDrawable)
{
    if (!pDrawable)
        return;
    CCriticalSectionLock lock(m_Lock);
    m_Drawables.Remove(pDrawable);
}

bool COverlayRenderer::IsRegistered(const COverlayDrawable* pDrawable) const
{
    CCriticalSectionLock lock(m_Lock);
    return m_Drawables.Contains(pDrawable);
}

int32_t COverlayRenderer::GetDrawableCount() const
{
    CCriticalSectionLock lock(m_Lock);
    return m_Drawables.GetCount();
}

void COverlayRenderer::Render(CScreen* pScreen, bool bResolve, bool bShowFrozenFrame)
{
    COverlayRenderContext* pContext = pScreen ? pScreen->GetOverlayRenderContext() : nullptr;
    if (!pContext)
        return;
    if (bResolve)
        m_pImpl->Resolve();
    pContext->Begin();
    m_pImpl->BeginPass();
    m_pImpl->ShowFrozenFrame(bShowFrozenFrame);
    {
        CCriticalSectionLock lock(m_Lock);
        for (int i = 0; i < m_Drawables.GetCount(); ++i)
        {
            COverlayDrawable* pDrawable = static_cast<COverlayDrawable*>(m_Drawables.GetAt(i));
            pDrawable->PreRender(pContext);
            pDrawable->Render(pContext);
            pDrawable->PostRender(pContext);
        }
    }
    m_pImpl->EndPass();
    pContext->End();
}

void COverlayRenderer::ReleaseFrozenFrame() { m_pImpl->Release(); }

COverlayDrawable::COverlayDrawable() = default;

COverlayDrawable::~COverlayDrawable() { Unregister(); }

void COverlayDrawable::Register()
{
    if (m_bVisible.load())
        COverlayRenderer::Get().AddDrawable(this);
}

void COverlayDrawable::SetPriority(int iPriority)
{
    CCriticalSectionLock lock(Lock());
    COrvexPrioritable::SetPriority(iPriority);
}

int COverlayDrawable::GetPriority() const
{
    CCriticalSectionLock lock(Lock());
    return COrvexPrioritable::GetPriority();
}

void COverlayDrawable::SetVisible(bool bVisible)
{
    CCriticalSectionLock lock(Lock());
    if (m_bVisible.load() == bVisible)
        return;
    m_bVisible.store(bVisible);
    if (bVisible)
        COverlayRenderer::Get().AddDrawable(this);
    else
        COverlayRenderer::Get().RemoveDrawable(this);
}

bool COverlayDrawable::IsVisible() const { return m_bVisible.load(); }

/*
 * Keeps overlay drawables in priority lists under one shared lock and draws them for the render
 * manager. Drawables ask Get() for the current renderer each time they are shown or hidden, and
 * keep no pointer to it. Creating or destroying a renderer can change what Get() returns, so the
 * constructor and destructor move the drawables under the same lock. Methods call one another with
 * that lock held, which works because a Win32 critical section can be entered again by its owning
 * thread.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderer.h"

#include "OrvexEngine/Implementation/Managers/RenderManager/Overlays/OverlayRendererImpl.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"

#include <algorithm>
#include <vector>

namespace
{
// The one lock of the layer. Never destroyed: overlay objects owned by static objects may
// unregister at exit.
CRITICAL_SECTION& LayerLock()
{
    // The lambda is part of the static's initialisation, so the critical section is set up once
    // even when several threads arrive first together.
    static CRITICAL_SECTION* s_pLock = [] {
        CRITICAL_SECTION* pLock = new CRITICAL_SECTION;
        InitializeCriticalSection(pLock);
        return pLock;
    }();
    return *s_pLock;
}

// The render managers' overlay renderers alive, oldest first; the newest is drawn into.
std::vector<COverlayRenderer*>& LiveRenderers()
{
    static std::vector<COverlayRenderer*>* s_pRenderers = new std::vector<COverlayRenderer*>;
    return *s_pRenderers;
}
} // namespace

COverlayRenderer& COverlayRenderer::Get()
{
    // Never destroyed, like the lock.
    static COverlayRenderer* s_pWaiting = new COverlayRenderer(SWaitingList{});
    CCriticalSectionLock lock(LayerLock());
    const std::vector<COverlayRenderer*>& renderers = LiveRenderers();
    return renderers.empty() ? *s_pWaiting : *renderers.back();
}

// Stays out of LiveRenderers() and must not call Get(), whose static is still being initialised
// with this very object.
COverlayRenderer::COverlayRenderer(SWaitingList)
    : m_Drawables(FIRST_CAPACITY, &LayerLock()), m_pImpl(new COverlayRendererImpl)
{
}

COverlayRenderer::COverlayRenderer() : m_Drawables(FIRST_CAPACITY, &LayerLock()), m_pImpl(new COverlayRendererImpl)
{
    CCriticalSectionLock lock(LayerLock());
    // Must come before push_back: afterwards Get() would return this object, and HandOverDrawables
    // would return at once with nothing moved.
    Get().HandOverDrawables(*this);
    LiveRenderers().push_back(this);
}

COverlayRenderer::~COverlayRenderer()
{
    CCriticalSectionLock lock(LayerLock());
    std::vector<COverlayRenderer*>& renderers = LiveRenderers();
    // Removed wherever it stands, since renderers need not go in reverse order of creation. This
    // precedes the hand-over, or Get() could still return this renderer and the drawables would
    // stay in a dying list.
    renderers.erase(std::remove(renderers.begin(), renderers.end(), this), renderers.end());
    HandOverDrawables(Get());
    // The frozen frame goes with its renderer.
    delete m_pImpl;
    m_pImpl = nullptr;
}

CRITICAL_SECTION& COverlayRenderer::GetLock() const { return LayerLock(); }

void COverlayRenderer::HandOverDrawables(COverlayRenderer& other)
{
    if (&other == this)
        return;
    CCriticalSectionLock lock(LayerLock());
    // From the last to the first: each goes before its equals, so equal priorities keep
    // their order.
    while (m_Drawables.GetCount() > 0)
    {
        // With A and B at priority 5 and C at 7, C goes over first, then B, then A before its
        // equal B, which gives A, B, C again.
        COrvexPrioritable* pDrawable = m_Drawables.GetAt(m_Drawables.GetCount() - 1);
        m_Drawables.Remove(pDrawable);
        other.m_Drawables.Insert(pDrawable);
    }
}

OrvexVector2f COverlayRenderer::GetReferenceSizeFor(int32_t iWindowWidth, int32_t iWindowHeight)
{
    // Wide unless the window is plainly narrower than 1.55: a ratio of exactly 1.55, or one that
    // is no number (a window without height), keeps the wide reference.
    const float fRatio = static_cast<float>(iWindowWidth) / static_cast<float>(iWindowHeight);
    // 1024 x 768 gives 1.33 and the narrow 608 x 456; 1280 x 720 gives 1.78 and the wide 810 x
    // 456.
    if (fRatio < CRenderManager::WIDE_SCREEN_RATIO)
        return OrvexVector2f(REFERENCE_WIDTH_NARROW, REFERENCE_HEIGHT);
    return OrvexVector2f(REFERENCE_WIDTH_WIDE, REFERENCE_HEIGHT);
}

OrvexVector2f COverlayRenderer::GetReferenceSize()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    // 0 divided by 0 is no number, so without a render manager the wide size comes back.
    if (!pRenderManager)
        return GetReferenceSizeFor(0, 0);
    return GetReferenceSizeFor(pRenderManager->GetWindowWidth(), pRenderManager->GetWindowHeight());
}

void COverlayRenderer::AddDrawable(COverlayDrawable* pDrawable)
{
    if (!pDrawable)
        return;
    CCriticalSectionLock lock(LayerLock());
    m_Drawables.Insert(pDrawable);
}

void COverlayRenderer::RemoveDrawable(COverlayDrawable* pDrawable)
{
    if (!pDrawable)
        return;
    CCriticalSectionLock lock(LayerLock());
    m_Drawables.Remove(pDrawable);
}

bool COverlayRenderer::IsRegistered(const COverlayDrawable* pDrawable) const
{
    CCriticalSectionLock lock(LayerLock());
    return m_Drawables.Contains(pDrawable);
}

int32_t COverlayRenderer::GetDrawableCount() const
{
    CCriticalSectionLock lock(LayerLock());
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
        CCriticalSectionLock lock(LayerLock());
        for (int i = 0; i < m_Drawables.GetCount(); ++i)
        {
            // The cast holds because drawables enter these lists through AddDrawable, which takes
            // only a COverlayDrawable.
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
    // The place in the list depends on the priority, so it must not change while Render walks the
    // list.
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
    // Without this test a shown drawable would be inserted again. Flag and list change under one
    // hold of the lock, so they agree for whoever takes it next.
    if (m_bVisible.load() == bVisible)
        return;
    m_bVisible.store(bVisible);
    if (bVisible)
        COverlayRenderer::Get().AddDrawable(this);
    else
        COverlayRenderer::Get().RemoveDrawable(this);
}

bool COverlayDrawable::IsVisible() const { return m_bVisible.load(); }

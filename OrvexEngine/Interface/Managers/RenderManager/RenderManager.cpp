#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"

#include "OrvexEngine/Implementation/Managers/RenderManager/RenderManagerImpl.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderer.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Renderer.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"
#include "OrvexEngine/Interface/Managers/RenderManager/ScreensDescriptor.h"

namespace
{
// 1/720: the 2D reference height of a whole window is 720 units.
constexpr float REFERENCE_HEIGHT_FACTOR = 0.0013888889f;
// Base aspects of the wide (16:9) and the other (4:3) layouts.
constexpr float WIDE_ASPECT = 1.7777778f;
constexpr float NARROW_ASPECT = 1.3333334f;
} // namespace

bool CRenderManager::IsWideScreenSize(int32_t iWidth, int32_t iHeight)
{
    return iHeight > 0 && static_cast<float>(iWidth) / static_cast<float>(iHeight) > WIDE_SCREEN_RATIO;
}

CRenderManager::CRenderManager(const IMainScreensDescriptor& descriptor) : m_pImpl(new CRenderManagerImpl(this))
{
    CreateScreens(descriptor);
    m_pRenderer = new CRenderer(*this);
}

CRenderManager::~CRenderManager()
{
    DeleteScreens();
    delete m_pRenderer;
    m_pRenderer = nullptr;
    ClearScreenViewports();
    delete m_pImpl;
    m_pImpl = nullptr;
}

int32_t CRenderManager::GetScreenCount() const { return m_vScreens.GetCount(); }

CScreen* CRenderManager::GetScreen(int32_t iIndex) const
{
    if (iIndex < 0 || iIndex >= GetScreenCount())
        return nullptr;
    return m_vScreens[iIndex];
}

SScreenViewport* CRenderManager::GetScreenViewport(int32_t iIndex) const
{
    if (iIndex < 0 || iIndex >= GetScreenViewportCount())
        return nullptr;
    return m_vScreenViewports[iIndex];
}

void CRenderManager::CreateScreens(const IMainScreensDescriptor& descriptor)
{
    RebuildScreenViewports();
    const int32_t iCount = descriptor.GetScreenCount();
    for (int32_t i = 0; i < iCount; ++i)
    {
        const SScreenExtent extent = descriptor.GetScreenExtent(i);
        m_vScreens.PushBack(new CMainScreen(static_cast<float>(extent.m_iWidth), static_cast<float>(extent.m_iHeight)));
    }
}

void CRenderManager::DeleteScreens()
{
    for (CScreen* pScreen : m_vScreens)
        delete pScreen;
    m_vScreens.Clear();
}

void CRenderManager::ClearScreenViewports()
{
    for (SScreenViewport* pViewport : m_vScreenViewports)
        delete pViewport;
    m_vScreenViewports.Clear();
}

void CRenderManager::RebuildScreenViewports()
{
    ClearScreenViewports();

    m_pImpl->GetWindowSize(m_iWindowWidth, m_iWindowHeight);
    const float fWidth = static_cast<float>(m_iWindowWidth);
    const float fHeight = static_cast<float>(m_iWindowHeight);
    // A window without height has no reference size: every size and scale stays 0.
    const bool bHasSize = m_iWindowWidth > 0 && m_iWindowHeight > 0;
    const float fToReference = bHasSize ? 1.0f / (fHeight * REFERENCE_HEIGHT_FACTOR) : 0.0f;
    const float fReferenceWidth = fWidth * fToReference;
    const float fReferenceHeight = fHeight * fToReference;
    m_bWideScreen = IsWideScreenSize(m_iWindowWidth, m_iWindowHeight);
    const float fAspect = m_bWideScreen ? WIDE_ASPECT : NARROW_ASPECT;

    // Index 0 is the whole window; the single-player layout adds one view of the whole window.
    // (The split-screen layouts come with the layout switch.)
    for (int i = 0; i < 2; ++i)
    {
        SScreenViewport* pViewport = new SScreenViewport;
        pViewport->m_bPlayerView = i > 0;
        pViewport->m_fRight = fWidth;
        pViewport->m_fBottom = fHeight;
        pViewport->m_fReferenceWidth = fReferenceWidth;
        pViewport->m_fReferenceHeight = fReferenceHeight;
        pViewport->m_fScaleX = bHasSize ? fWidth / fReferenceWidth : 0.0f;
        pViewport->m_fScaleY = bHasSize ? fHeight / fReferenceHeight : 0.0f;
        pViewport->m_fAspect = fAspect;
        m_vScreenViewports.PushBack(pViewport);
    }
}

void CRenderManager::RenderOverlays(bool bResolve, bool bShowFrozenFrame)
{
    if (m_vScreens.IsEmpty())
        return;
    ++m_iOverlayRenderCount;
    m_bLastOverlayResolve = bResolve;
    m_bLastOverlayShowFrozenFrame = bShowFrozenFrame;

    // The overlay layer of the first screen: the frozen copy of the last rendered image
    // (captured on a resolve, shown under the overlays while paused), then every visible
    // overlay drawable, lowest priority first, over the whole window.
    m_pImpl->RenderOverlays(0, bResolve, bShowFrozenFrame, COverlayRenderer::Get().Render(),
                            OrvexVector2f(static_cast<float>(m_iWindowWidth), static_cast<float>(m_iWindowHeight)),
                            COverlayRenderer::GetReferenceSizeFor(m_iWindowWidth, m_iWindowHeight));
}

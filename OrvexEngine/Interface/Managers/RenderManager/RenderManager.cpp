#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderer.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Renderer.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"
#include "OrvexEngine/Interface/Managers/RenderManager/ScreensDescriptor.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisVideo.h"

#include <cstdio>

namespace
{
// 1/720: the 2D reference height of a whole window is 720 units.
constexpr float REFERENCE_HEIGHT_FACTOR = 0.0013888889f;
// Windows wider than this reference ratio are drawn as wide screen (16:9), others as 4:3.
constexpr float WIDE_SCREEN_RATIO = 1.55f;
constexpr float WIDE_ASPECT = 1.7777778f;
constexpr float NARROW_ASPECT = 1.3333334f;
} // namespace

CRenderManager::CRenderManager(const IMainScreensDescriptor& descriptor)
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
    // The window size is read only while the video is initialised; otherwise both are 0.
    const bool bVideo = Vision::Video.IsInitialized();
    m_iWindowWidth = bVideo ? Vision::Video.GetXRes() : 0;
    m_iWindowHeight = bVideo ? Vision::Video.GetYRes() : 0;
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

    const bool bVideo = Vision::Video.IsInitialized();
    const float fWidth = static_cast<float>(bVideo ? Vision::Video.GetXRes() : 0);
    const float fHeight = static_cast<float>(bVideo ? Vision::Video.GetYRes() : 0);
    const float fToReference = 1.0f / (fHeight * REFERENCE_HEIGHT_FACTOR);
    const float fReferenceWidth = fWidth * fToReference;
    const float fReferenceHeight = fHeight * fToReference;
    const bool bWide = fReferenceWidth / fReferenceHeight > WIDE_SCREEN_RATIO;
    const float fAspect = bWide ? WIDE_ASPECT : NARROW_ASPECT;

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
        pViewport->m_fScaleX = fWidth / fReferenceWidth;
        pViewport->m_fScaleY = fHeight / fReferenceHeight;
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
    // overlay drawable, lowest priority first.
    char szLine[64];
    std::snprintf(szLine, sizeof(szLine), "Overlays screen 0 resolve %d frozen %d", bResolve ? 1 : 0,
                  bShowFrozenFrame ? 1 : 0);
    VisAppendRenderRecord(szLine);
    COverlayRenderer::Get().DrawToRenderRecord();
}

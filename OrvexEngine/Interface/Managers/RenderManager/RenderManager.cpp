/*
 * Owns the screens, the overlay renderer and the viewports that map window pixels to a 2D
 * reference space 720 units high. A rebuild reads the window size and the current layout, deletes
 * the old viewports and makes one for the whole window, followed by one per player view from the
 * layout tables. Creating the screens and changing the layout both rebuild the viewports first and
 * then set up split rendering. Projection turns pixels into reference units with the current
 * viewport's scale, and the overlay pass draws over the first screen.
 */
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"

#include "OrvexEngine/Implementation/Managers/RenderManager/RenderManagerImpl.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayPostprocessing.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderer.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Renderer.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"
#include "OrvexEngine/Interface/Managers/RenderManager/ScreensDescriptor.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Useful/Report.h"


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
    // The height is tested first, so a window without height counts as not wide instead of
    // dividing by zero. Both sides become float because an integer division would turn 1920 / 1080
    // into 1.
    return iHeight > 0 && static_cast<float>(iWidth) / static_cast<float>(iHeight) > WIDE_SCREEN_RATIO;
}

// The implementation is made in the initialiser list because CreateScreens already asks it for the
// window size.
CRenderManager::CRenderManager(const IMainScreensDescriptor& descriptor) : m_pImpl(new CRenderManagerImpl(this))
{
    CreateScreens(descriptor);
    m_pOverlayRenderer = new COverlayRenderer;
    m_pRenderer = new CRenderer(*this);
    m_pVideoInterface = new CVideoInterface;
}

CRenderManager::~CRenderManager()
{
    // The implementation was made first and goes last, so it is still there while the screens and
    // renderers are destroyed.
    DeleteScreens();
    delete m_pOverlayRenderer;
    m_pOverlayRenderer = nullptr;
    delete m_pRenderer;
    m_pRenderer = nullptr;
    delete m_pVideoInterface;
    m_pVideoInterface = nullptr;
    ClearScreenViewports();
    delete m_pImpl;
    m_pImpl = nullptr;
}

void CRenderManager::SetFakeShadowDirection(float fX, float fY, float fZ, float fW)
{
    m_pImpl->SetFakeShadowDirection(fX, fY, fZ, fW);
}

void CRenderManager::SetFakeShadowColor(const OrvexColorRGBAf& color) { m_pImpl->SetFakeShadowColor(color); }

void CRenderManager::ResetShadows() { m_pImpl->ResetShadows(); }
void CRenderManager::ResetMainViewRenderer() { m_pImpl->ResetMainViewRenderer(); }

int32_t CRenderManager::GetScreenCount() const { return m_vScreens.GetCount(); }

CScreen* CRenderManager::GetScreen(int32_t iIndex) const
{
    // Both bounds are tested, so a caller may probe with any index and gets null outside the list.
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
    m_pImpl->SetUpSplitRendering();
    const int32_t iCount = descriptor.GetScreenCount();
    for (int32_t i = 0; i < iCount; ++i)
    {
        const SScreenExtent extent = descriptor.GetScreenExtent(i);
        // Screens are appended and owned by the list; calling this again without DeleteScreens
        // would add a second set behind the first.
        m_vScreens.PushBack(new CMainScreen(extent.m_iWidth, extent.m_iHeight));
    }
    m_pImpl->DisableShadows();
}

void CRenderManager::DeleteScreens()
{
    for (CScreen* pScreen : m_vScreens)
        delete pScreen;
    m_vScreens.Clear();
}

void CRenderManager::ClearScreenViewports()
{
    // A pointer obtained from GetScreenViewport is dead after this, so it must not be kept across
    // a rebuild.
    for (SScreenViewport* pViewport : m_vScreenViewports)
        delete pViewport;
    m_vScreenViewports.Clear();
}

namespace
{
// One view of a layout, as fractions of the window: its rectangle, its reference size as a
// factor of the whole window's and its aspect as a factor of the base aspect. The halves side by
// side are as wide as the integer half of the window's width, the right one starting at W / 2.
struct SLayoutView
{
    float m_fLeft;
    float m_fTop;
    float m_fRight; // unused for a half of integer width
    float m_fBottom;
    float m_fReferenceX;
    float m_fReferenceY;
    float m_fAspect;
    bool m_bIntegerHalfWidth;
};

const SLayoutView LAYOUT_SINGLE[] = {{0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, false}};
// Each view of a split layout covers half the window with 0.75 of the reference size, or all of it
// with 1.5, along an axis. Either way its scale is 2/3 of the whole window's: at 1920 x 1080 a
// half is 960 x 1080 pixels and 960 x 1080 units, scale 1 instead of 1.5.
const SLayoutView LAYOUT_SPLIT_VERTICAL[] = {{0.0f, 0.0f, 0.0f, 1.0f, 0.75f, 1.5f, 0.5f, true},
                                             {0.5f, 0.0f, 0.0f, 1.0f, 0.75f, 1.5f, 0.5f, true}};
const SLayoutView LAYOUT_SPLIT_HORIZONTAL[] = {{0.0f, 0.0f, 1.0f, 0.5f, 1.5f, 0.75f, 2.0f, false},
                                               {0.0f, 0.5f, 1.0f, 1.0f, 1.5f, 0.75f, 2.0f, false}};
const SLayoutView LAYOUT_QUAD[] = {{0.0f, 0.0f, 0.5f, 0.5f, 0.75f, 0.75f, 1.0f, false},
                                   {0.5f, 0.0f, 1.0f, 0.5f, 0.75f, 0.75f, 1.0f, false},
                                   {0.0f, 0.5f, 0.5f, 1.0f, 0.75f, 0.75f, 1.0f, false},
                                   {0.5f, 0.5f, 1.0f, 1.0f, 0.75f, 0.75f, 1.0f, false}};
const SLayoutView LAYOUT_LEFT_AND_TWO_RIGHT[] = {{0.0f, 0.0f, 0.5f, 1.0f, 0.75f, 1.5f, 0.5f, false},
                                                 {0.5f, 0.0f, 1.0f, 0.5f, 0.75f, 0.75f, 1.0f, false},
                                                 {0.5f, 0.5f, 1.0f, 1.0f, 0.75f, 0.75f, 1.0f, false}};
const SLayoutView LAYOUT_TOP_AND_TWO_BOTTOM[] = {{0.0f, 0.0f, 1.0f, 0.5f, 1.5f, 0.75f, 2.0f, false},
                                                 {0.0f, 0.5f, 0.5f, 1.0f, 0.75f, 0.75f, 1.0f, false},
                                                 {0.5f, 0.5f, 1.0f, 1.0f, 0.75f, 0.75f, 1.0f, false}};

struct SLayoutTable
{
    const SLayoutView* m_pViews;
    int m_iCount;
};

// The count is deduced from the array itself, so adding a view to a layout needs no second edit.
template <size_t N>
constexpr SLayoutTable Table(const SLayoutView (&views)[N])
{
    return {views, static_cast<int>(N)};
}

// Indexed by the layout's value, so the order here must follow EScreenLayout. An entry left out
// would be zero-filled and give a layout without player views.
const SLayoutTable LAYOUTS[SCREEN_LAYOUT_COUNT] = {Table(LAYOUT_SINGLE),           Table(LAYOUT_SPLIT_VERTICAL),
                                                   Table(LAYOUT_SPLIT_HORIZONTAL), Table(LAYOUT_QUAD),
                                                   Table(LAYOUT_LEFT_AND_TWO_RIGHT), Table(LAYOUT_TOP_AND_TWO_BOTTOM)};

// The caller owns the result. The reference sizes must not be zero, since the scales, in pixels
// per reference unit, are divided by them.
SScreenViewport* NewViewport(bool bPlayerView, float fLeft, float fTop, float fRight, float fBottom,
                             float fReferenceWidth, float fReferenceHeight, float fAspect)
{
    SScreenViewport* pViewport = new SScreenViewport;
    pViewport->m_bPlayerView = bPlayerView;
    pViewport->m_fLeft = fLeft;
    pViewport->m_fTop = fTop;
    pViewport->m_fRight = fRight;
    pViewport->m_fBottom = fBottom;
    pViewport->m_fReferenceWidth = fReferenceWidth;
    pViewport->m_fReferenceHeight = fReferenceHeight;
    pViewport->m_fScaleX = (fRight - fLeft) / fReferenceWidth;
    pViewport->m_fScaleY = (fBottom - fTop) / fReferenceHeight;
    pViewport->m_fAspect = fAspect;
    return pViewport;
}
} // namespace

void CRenderManager::RebuildScreenViewports()
{
    // The old viewports go even if the window turns out to have no size; the list then stays empty
    // and GetScreenViewport gives null.
    ClearScreenViewports();

    m_pImpl->GetWindowSize(m_iWindowWidth, m_iWindowHeight);
    m_bWideScreen = IsWideScreenSize(m_iWindowWidth, m_iWindowHeight);
    // A window without size has no reference coordinates (they would not be numbers): no
    // viewport until it has one.
    if (m_iWindowWidth <= 0 || m_iWindowHeight <= 0)
        return;

    const float fWidth = static_cast<float>(m_iWindowWidth);
    const float fHeight = static_cast<float>(m_iWindowHeight);
    const float fIntegerHalf = static_cast<float>(m_iWindowWidth / 2);
    // One factor serves both axes, so units stay square over the whole window: 1920 x 1080 gives 1
    // / 1.5 and a reference of 1280 x 720, while 1280 x 1024 gives about 0.703 and 900 x 720.
    const float fToReference = 1.0f / (fHeight * REFERENCE_HEIGHT_FACTOR);
    const float fReferenceWidth = fWidth * fToReference;
    const float fReferenceHeight = fHeight * fToReference;
    const float fAspect = m_bWideScreen ? WIDE_ASPECT : NARROW_ASPECT;

    // Index 0 is the whole window and is not a player view; player views start at index 1, so even
    // the single layout yields two viewports.
    m_vScreenViewports.PushBack(NewViewport(false, 0.0f, 0.0f, fWidth, fHeight, fReferenceWidth, fReferenceHeight, fAspect));
    // A layout value outside the table falls back to the single full view.
    const SLayoutTable& table = LAYOUTS[m_iLayout >= 0 && m_iLayout < SCREEN_LAYOUT_COUNT ? m_iLayout : 0];
    for (int i = 0; i < table.m_iCount; ++i)
    {
        const SLayoutView& view = table.m_pViews[i];
        const float fLeft = view.m_fLeft * fWidth;
        // For an odd width of 1365 the integer half is 682, so the left view spans 0 to 682 and
        // the right one 682.5 to 1364.5: both are equally wide.
        const float fRight = view.m_bIntegerHalfWidth ? fLeft + fIntegerHalf : view.m_fRight * fWidth;
        m_vScreenViewports.PushBack(NewViewport(true, fLeft, view.m_fTop * fHeight, fRight,
                                                view.m_fBottom * fHeight, view.m_fReferenceX * fReferenceWidth,
                                                view.m_fReferenceY * fReferenceHeight, view.m_fAspect * fAspect));
    }
}

void CRenderManager::SetScreenLayout(EScreenLayout eLayout)
{
    if (eLayout < 0 || eLayout >= SCREEN_LAYOUT_COUNT)
    {
        ORVEX_REPORT("CRenderManager::SetScreenLayout", "There is no screen layout %d !", static_cast<int>(eLayout));
        return;
    }
    // Setting the current layout again neither rebuilds nor notifies, so it cannot be used to pick
    // up a new window size.
    if (eLayout == m_iLayout)
        return;
    // Stored before the rebuild, which reads it to choose the table.
    m_iLayout = eLayout;
    RebuildScreenViewports();
    m_pImpl->SetUpSplitRendering();
    // Fired last, so that listeners already find the new viewports.
    m_LayoutChanged.Fire();
}

void CRenderManager::Project2D_ReferenceContext(const OrvexVector3f& vPoint, OrvexVector2f& vOut)
{
    // Set before any test, so each early return leaves the viewport's centre as the answer.
    vOut.Set(0.0f, 0.0f);
    COrvexEngine* pEngine = GetOrvexEngine();
    // The viewport and the projection both come from the engine's render manager, so they belong
    // together; without an engine it ends in the report below.
    CRenderManager* pRenderManager = pEngine ? pEngine->GetRenderManager() : nullptr;
    const SScreenViewport* pViewport = pRenderManager ? pRenderManager->GetCurrentScreenViewport() : nullptr;
    if (!pViewport)
    {
        ORVEX_REPORT("CRenderManager::Project2D_ReferenceContext", "CRenderManager::Project2D_ReferenceContext - There is no current screen !");
        return;
    }
    float fPixelX = 0.0f;
    float fPixelY = 0.0f;
    switch (pRenderManager->m_pImpl->ProjectWithCurrentNode(vPoint, fPixelX, fPixelY))
    {
    case CRenderManagerImpl::PROJECTION_DONE: break;
    case CRenderManagerImpl::PROJECTION_NO_NODE:
        ORVEX_REPORT("CRenderManager::Project2D_ReferenceContext", "There is no renderer node to project with !");
        return;
    case CRenderManagerImpl::PROJECTION_FAILED:
        // On the camera's plane a point has no place on the screen: the viewport's centre.
        ORVEX_REPORT("CRenderManager::Project2D_ReferenceContext",
                     "The point (%g, %g, %g) cannot be projected (it lies on the camera's plane, or the view has no size) !", vPoint.x, vPoint.y,
                     vPoint.z);
        return;
    }
    // The pixel is taken as counted from the viewport's own top-left corner, since its left and
    // top edges are not subtracted. In a full 1920 x 1080 view with scale 1.5, pixel (1440, 270)
    // gives x = (1440 - 960) / 1.5 = 320 and y = (540 - 270) / 1.5 = 180.
    vOut.x = (fPixelX - (pViewport->m_fRight - pViewport->m_fLeft) * 0.5f) / pViewport->m_fScaleX;
    // The subtraction is turned round because pixels count downwards and reference units upwards.
    vOut.y = ((pViewport->m_fBottom - pViewport->m_fTop) * 0.5f - fPixelY) / pViewport->m_fScaleY;
}

void CRenderManager::RenderOverlays(bool bResolve, bool bShowFrozenFrame)
{
    // Without a screen there is nothing to draw over; the count and the remembered flags keep
    // their old values.
    if (m_vScreens.IsEmpty())
        return;
    ++m_iOverlayRenderCount;
    m_bLastOverlayResolve = bResolve;
    m_bLastOverlayShowFrozenFrame = bShowFrozenFrame;

    // The overlay layer over the first screen; the engine draws the overlays' screen masks
    // after it.
    m_pOverlayRenderer->Render(m_vScreens[0], bResolve, bShowFrozenFrame);
}

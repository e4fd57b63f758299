// The engine-layer render manager: the screens built from the engine's screens descriptor, the
// screen viewports (index 0 the whole window, 1 and up the players' views) with the camera each
// one shows, the current screen index the frame writes while it draws, the split-screen
// rendering of the two- and four-player layouts, and the renderers it owns: the overlay
// renderer, the 2D renderer and the video interface. The engine object creates it first among
// its managers and deletes it at its own destruction. CRenderManagerImpl
// (OrvexEngine/Implementation/Managers/RenderManager/RenderManagerImpl.h) is its implementation
// over the 3D engine. Main thread only.
//
// Construction runs in this order, because the screens and the split set-up come before the
// renderers: the viewports of the window's size (then the split set-up), the screens, shadows
// off, then the overlay renderer, the 2D renderer and the video interface.
//
// A frame draws: the 3D engine's render contexts below priority 1000000; each renderer node's
// view (the current screen index set to the node's index + 1); the main render context's split
// composition, when there is one; the contexts from priority 1000000 on; the 2D lists of every
// screen viewport, the last first; the overlays (RenderOverlays); the screen masks. A paused
// frame draws only the overlays over the frozen picture and the screen masks.
#pragma once

#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

class CCamera;
class IWorldPlacement;
class COverlayRenderer;
class CRenderManagerImpl;
class CRenderer;
class CScreen;
class CVideoInterface;
class IMainScreensDescriptor;
class OrvexColorRGBAf;

// The screen layouts: which players' views follow the whole window (index 0) in the viewport
// list. The values are stored by game code.
enum EScreenLayout : int32_t
{
    SCREEN_LAYOUT_SINGLE = 0,             // one view of the whole window
    SCREEN_LAYOUT_SPLIT_VERTICAL = 1,     // left half, right half
    SCREEN_LAYOUT_SPLIT_HORIZONTAL = 2,   // top half, bottom half
    SCREEN_LAYOUT_QUAD = 3,               // top left, top right, bottom left, bottom right quarter
    SCREEN_LAYOUT_LEFT_AND_TWO_RIGHT = 4, // left half, top right quarter, bottom right quarter
    SCREEN_LAYOUT_TOP_AND_TWO_BOTTOM = 5, // top half, bottom left quarter, bottom right quarter
    SCREEN_LAYOUT_COUNT
};

// The camera a screen viewport shows. It keeps the camera as a world placement too, taken where
// the camera is assigned (the assigner sees the camera's type), so that the core (the sound
// listeners) follows it through its own interface, never through the 3D objects built above it.
class CViewportCamera
{
public:
    template <class TCamera>
    CViewportCamera& operator=(TCamera* pCamera)
    {
        m_pCamera = pCamera;
        m_pPlacement = pCamera;
        return *this;
    }
    // Both given: where the camera's type is not known (a placement of null is no listener).
    void Assign(CCamera* pCamera, const IWorldPlacement* pPlacement)
    {
        m_pCamera = pCamera;
        m_pPlacement = pPlacement;
    }
    CViewportCamera& operator=(std::nullptr_t)
    {
        m_pCamera = nullptr;
        m_pPlacement = nullptr;
        return *this;
    }
    operator CCamera*() const { return m_pCamera; }
    CCamera* operator->() const { return m_pCamera; }
    CCamera* Get() const { return m_pCamera; }
    // The same camera as a placement; null without a camera.
    const IWorldPlacement* GetPlacement() const { return m_pPlacement; }

private:
    CCamera* m_pCamera = nullptr;
    const IWorldPlacement* m_pPlacement = nullptr;
};

// One screen viewport: a rectangle of the back buffer with its own 2D reference coordinates,
// 720 units high for the whole window (1.5 or 0.75 of the whole window's sizes for a half or a
// quarter), origin at the viewport's centre, y up.
struct SScreenViewport
{
    bool m_bPlayerView = false;     // false for the whole-window viewport at index 0; the game's
                                    // render loop clears a player's view before drawing it
    CViewportCamera m_pCamera;      // the camera rendered for this viewport; not owned
    float m_fLeft = 0.0f;           // pixels
    float m_fTop = 0.0f;            // pixels
    float m_fRight = 0.0f;          // pixels
    float m_fBottom = 0.0f;         // pixels
    float m_fReferenceWidth = 0.0f; // reference units
    float m_fReferenceHeight = 0.0f;
    float m_fScaleX = 0.0f;         // pixels per reference unit
    float m_fScaleY = 0.0f;
    float m_fAspect = 0.0f;         // of the view drawn: 4/3 or 16/9, doubled or halved for halves
};

class IRenderManagerInterface
{
public:
    virtual ~IRenderManagerInterface() = default;
    virtual int32_t GetScreenCount() const = 0;
    virtual CScreen* GetScreen(int32_t iIndex) const = 0;
};

class CRenderManager : public IRenderManagerInterface
{
public:
    // Builds the screens from the descriptor.
    explicit CRenderManager(const IMainScreensDescriptor& descriptor);
    ~CRenderManager() override;
    CRenderManager(const CRenderManager&) = delete;
    CRenderManager& operator=(const CRenderManager&) = delete;

    int32_t GetScreenCount() const override;
    // The screen of that index; no bounds check beyond returning null.
    CScreen* GetScreen(int32_t iIndex) const override;
    const CVectorSimple<CScreen*>& GetScreens() const { return m_vScreens; }

    // -1 while no frame is rendered, 0 while the 3D engine renders outside any viewport and
    // while 2D layers and overlays are drawn, 1 to 16 while it renders that renderer node.
    int32_t GetCurrentScreenIndex() const { return m_iCurrentScreenIndex.load(); }
    void SetCurrentScreenIndex(int32_t iIndex) { m_iCurrentScreenIndex.store(iIndex); }

    // The viewport list: index 0 the whole window, then the players' views of the layout.
    int32_t GetScreenViewportCount() const { return m_vScreenViewports.GetCount(); }
    // The viewport of that index, or null when there is none.
    SScreenViewport* GetScreenViewport(int32_t iIndex) const;
    // The viewport at the current screen index, or null when the index is negative.
    SScreenViewport* GetCurrentScreenViewport() const { return GetScreenViewport(GetCurrentScreenIndex()); }
    // Rebuilds the viewport list from the window size of this moment and the layout: index 0
    // the whole window, then the layout's views. A window without size (no video yet) gives no
    // viewports at all.
    void RebuildScreenViewports();

    // Changes the layout: rebuilds the viewports, sets up the split-screen rendering for it
    // and fires the layout-changed event; the current layout again changes nothing. A value
    // outside the layouts is refused (reported).
    void SetScreenLayout(EScreenLayout eLayout);
    EScreenLayout GetScreenLayout() const { return static_cast<EScreenLayout>(m_iLayout); }

    // Projects a world point seen by the 3D engine's current renderer node into the 2D
    // reference coordinates of the current screen viewport (origin at its centre, y up). With
    // no current screen, no renderer node to project with, or a point on the camera's plane,
    // reports and gives (0, 0).
    static void Project2D_ReferenceContext(const OrvexVector3f& vPoint, OrvexVector2f& vOut);

    // Windows whose width / height is above this are wide screens, drawn for 16:9 (2D layouts,
    // the overlays' 810-unit reference width); others for 4:3.
    static constexpr float WIDE_SCREEN_RATIO = 1.55f;
    // The one wide-screen test: a window without height is not wide.
    static bool IsWideScreenSize(int32_t iWidth, int32_t iHeight);
    // The wide-screen flag of the window size of the last rebuild.
    bool IsWideScreen() const { return m_bWideScreen; }

    // Draws the overlay layer over the first screen, when there is one, in one overlay pass of
    // the 3D engine: every visible overlay drawable, lowest priority first. bResolve is set for
    // the first paused frame after a normal one (the last image is captured),
    // bShowFrozenFrame for every paused frame (the captured image is shown under the
    // overlays); a normal frame passes neither.
    void RenderOverlays(bool bResolve, bool bShowFrozenFrame);

    // The camera list: every CCamera adds its UpdateFieldOfView when it is built (no duplicate
    // check) and removes it when it is destroyed; fired when the screen layout changes.
    CFunctorArray& GetLayoutChangedEvent() { return m_LayoutChanged; }
    // Fired with a renderer-node index while split rendering is set up.
    TFunctorArrayOneArg<int>& GetViewportReadyEvent() { return m_ViewportReady; }

    // Diagnostics: how often the overlays were rendered, and the flags of the last time.
    int32_t GetOverlayRenderCount() const { return m_iOverlayRenderCount; }
    bool GetLastOverlayResolve() const { return m_bLastOverlayResolve; }
    bool GetLastOverlayShowFrozenFrame() const { return m_bLastOverlayShowFrozenFrame; }

    // The 2D renderer of the engine layer's prioritised drawables.
    CRenderer* GetRenderer() const { return m_pRenderer; }
    // The overlay renderer: the overlays drawn over everything, also while paused.
    COverlayRenderer* GetOverlayRenderer() const { return m_pOverlayRenderer; }
    // The video interface (the post-processing of the video overlay).
    CVideoInterface* GetVideoInterface() const { return m_pVideoInterface; }

    // Shadows, passed to the 3D engine. The fake shadows' direction (x, y, z, w); their
    // colour (the engine is always given all-zero channels; the colour is not used); shadows
    // off again, as after construction.
    void SetFakeShadowDirection(float fX, float fY, float fZ, float fW);
    void SetFakeShadowColor(const OrvexColorRGBAf& color);
    void ResetShadows();
    // The main view's renderer set up again as it was made; the viewport-ready event is then
    // fired with 0, whose listeners install their render loop again. A mission does it on its
    // way out when it ran on one full screen.
    void ResetMainViewRenderer();

    // pixels, the window size of the last rebuild
    int32_t GetWindowWidth() const { return m_iWindowWidth; }
    int32_t GetWindowHeight() const { return m_iWindowHeight; }

    CRenderManagerImpl* GetImpl() const { return m_pImpl; }

private:
    // First capacity of the camera list: room for every camera of a split-screen mission.
    static constexpr int LAYOUT_CHANGED_CAPACITY = 71;

    void CreateScreens(const IMainScreensDescriptor& descriptor);
    void DeleteScreens();
    void ClearScreenViewports();

    CRenderManagerImpl* m_pImpl;      // owned
    CVectorSimple<CScreen*> m_vScreens{5, 1.5f}; // owned
    COverlayRenderer* m_pOverlayRenderer = nullptr; // owned
    CRenderer* m_pRenderer = nullptr; // owned
    CVideoInterface* m_pVideoInterface = nullptr; // owned
    int32_t m_iWindowWidth = 0;       // pixels, read at each rebuild of the viewports
    int32_t m_iWindowHeight = 0;
    bool m_bWideScreen = false;
    int32_t m_iLayout = 0;
    std::atomic<int32_t> m_iCurrentScreenIndex{-1};
    CVectorSimple<SScreenViewport*> m_vScreenViewports{5, 1.5f}; // owned
    CFunctorArray m_LayoutChanged{LAYOUT_CHANGED_CAPACITY};
    TFunctorArrayOneArg<int> m_ViewportReady{5};
    int32_t m_iOverlayRenderCount = 0;
    bool m_bLastOverlayResolve = false;
    bool m_bLastOverlayShowFrozenFrame = false;
};

// The overlay layer: 2D objects drawn above the 3D scene and the 2D layers (error screens, the
// saving indicator, curtains), also while the engine is paused, over a frozen copy of the last
// rendered frame. Overlay drawables are in the layer's list, in ascending priority (a drawable
// inserted goes before those of equal priority), exactly while they are shown; once per frame
// the render manager has the layer draw them over its first screen: each drawable's PreRender,
// Render and PostRender with the screen's overlay render context, lowest priority first, so
// higher priorities end on top. Quads, sprites and texts bring their pictures up to date there;
// the 3D engine draws them as screen masks over the whole window after the overlay pass, also
// in frames where it does not redraw the 3D scene. While the engine is paused the layer shows,
// under every overlay, the frozen frame: a copy of the last picture the main render context
// drew. Positions and sizes are in reference units: 810 x 456 on a wide
// screen (CRenderManager::IsWideScreenSize), 608 x 456 otherwise, origin at the screen's
// centre, x to the right and y downwards.
//
// Overlay objects are shown, hidden and changed from the main thread, the secondary thread
// and waiting threads: the list and every overlay object's state are guarded by the layer's
// one re-entrant lock, which the drawing loop holds too (so PreRender, Render and PostRender
// must not show or hide an overlay).
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderContext.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"
#include "OrvexEngine/Interface/Useful/OrvexPriorityQueue.h"

#include <atomic>
#include <cstdint>

class CScreen;
class COverlayDrawable;
class COverlayRendererImpl;

// The drawing order of the overlays the engine layer draws itself. A higher priority is drawn
// over a lower one; equal priorities the one shown last below. Everything the game draws as
// overlays lies below these.
enum EOverlayPriority : int32_t
{
    // An error screen's dimming quad: over the whole picture the game shows, under the
    // screen's own text.
    OVERLAY_PRIORITY_ERROR_DIMMING = 99980,
    // An error screen's text, readable over its dimming quad.
    OVERLAY_PRIORITY_ERROR_TEXT = 99990,
    // The saving indicator's backing: over a dimmed picture, under its own texts and icons.
    OVERLAY_PRIORITY_SAVING_BACKGROUND = 99990,
    // The start-up and shutdown curtain: covers every overlay the game and the error screens
    // draw, so that nothing shows through while the program starts or ends.
    OVERLAY_PRIORITY_CURTAIN = 99999,
    // The saving indicator's caption and message lines: level with the curtain, because saves
    // also run while it covers the screen (at start-up and shutdown) and must be announced.
    OVERLAY_PRIORITY_SAVING_TEXT = 99999,
    // The saving indicator's turning icons: the topmost overlay, the sign that a save runs
    // and the program must not be switched off.
    OVERLAY_PRIORITY_SAVING_ICON = 100000,
};

class COverlayRenderer
{
public:
    // The reference sizes.
    static constexpr float REFERENCE_WIDTH_WIDE = 810.0f;
    static constexpr float REFERENCE_WIDTH_NARROW = 608.0f;
    static constexpr float REFERENCE_HEIGHT = 456.0f;
    // Room for every overlay of a busy frame before the list grows.
    static constexpr int FIRST_CAPACITY = 256;

    // The render manager's overlay renderer: made with the render manager and deleted with
    // it. While it lives, overlays shown go into its list, and it takes over those shown
    // before it was made; when it goes, the overlays still shown are handed on (to the
    // renderer of a render manager made before it, else to the layer's waiting list, which
    // nothing draws). Overlay objects may thus outlive the render manager safely.
    COverlayRenderer();
    ~COverlayRenderer();
    COverlayRenderer(const COverlayRenderer&) = delete;
    COverlayRenderer& operator=(const COverlayRenderer&) = delete;

    // The overlay layer overlays are shown in: the newest render manager's overlay renderer,
    // or the waiting list while there is none.
    static COverlayRenderer& Get();

    // The reference size for the render manager's window (the narrow size while there is no
    // engine object or no window size).
    static OrvexVector2f GetReferenceSize();
    static OrvexVector2f GetReferenceSizeFor(int32_t iWindowWidth, int32_t iWindowHeight);

    // Called by a drawable when it is shown and when it is hidden or destroyed while shown.
    // A drawable in the list already is reported and left where it is.
    void AddDrawable(COverlayDrawable* pDrawable);
    void RemoveDrawable(COverlayDrawable* pDrawable);
    bool IsRegistered(const COverlayDrawable* pDrawable) const;
    int32_t GetDrawableCount() const;

    // Draws the overlays over the screen. With bResolve the main render context's picture is
    // first copied into the frozen frame; the frozen frame is shown in this frame exactly when
    // bShowFrozenFrame. Then the screen's overlay render context begins and the engine's overlay
    // pass over the whole window opens, every drawable of the list draws (PreRender, Render,
    // PostRender), lowest priority first, under the lock, and the pass and the context end.
    // Nothing without a screen or context.
    void Render(CScreen* pScreen, bool bResolve = false, bool bShowFrozenFrame = false);
    // Lets go of the frozen frame (its texture and mask) when the render manager goes; the
    // next paused frame makes them again.
    void ReleaseFrozenFrame();
    COverlayRendererImpl* GetImpl() const { return m_pImpl; }

    // The lock of the list and of every overlay object's state: one for the whole layer,
    // whichever renderer holds the overlays.
    CRITICAL_SECTION& GetLock() const;

private:
    struct SWaitingList
    {
    };
    // The waiting list: not drawn by any render manager.
    explicit COverlayRenderer(SWaitingList);
    // Moves every drawable of this list into the other, in drawing order.
    void HandOverDrawables(COverlayRenderer& other);

    OrvexPriorityQueue m_Drawables; // not owned
    COverlayRendererImpl* m_pImpl;  // owned
};

// The base of every overlay object: a priority and a visible flag. Each concrete kind
// registers itself with the overlay layer at the end of its constructor (when visible) and
// unregisters at the start of its destructor, so the layer never draws a half-built or
// half-destroyed object.
class COverlayDrawable : public COrvexPrioritable
{
public:
    COverlayDrawable();
    virtual ~COverlayDrawable();

    // A higher priority is drawn in front; the drawable moves to its place in the list.
    void SetPriority(int iPriority) override;
    int GetPriority() const override;
    // Shown drawables are in the overlay layer's list, hidden ones are not; the same value
    // again changes nothing.
    virtual void SetVisible(bool bVisible);
    virtual bool IsVisible() const;

    // Each frame, in list order, under the layer's lock.
    virtual void PreRender(COverlayRenderContext* pContext) = 0;
    virtual void Render(COverlayRenderContext* pContext) = 0;
    virtual void PostRender(COverlayRenderContext* pContext) = 0;

protected:
    CRITICAL_SECTION& Lock() const { return COverlayRenderer::Get().GetLock(); }
    // Into the layer's list when shown (the end of a derived constructor).
    void Register();
    // Out of it (the start of a derived destructor).
    void Unregister() { COverlayRenderer::Get().RemoveDrawable(this); }

    std::atomic<bool> m_bVisible{true};
};

// The overlay layer: 2D objects drawn above the 3D scene and the 2D layers (error screens,
// the saving indicator, curtains). Every overlay drawable registers itself here while it lives;
// once per frame the render manager asks for what the visible ones draw, in ascending priority
// (larger priorities on top), and draws it through its implementation. Positions and sizes are
// in reference units: 810 x 456 on a wide screen (CRenderManager::IsWideScreenSize), 608 x 456
// otherwise, with the origin at the screen's centre, x to the right and y downwards.
//
// Overlay objects are changed from the main thread, the secondary thread and waiting threads:
// their state is guarded by the layer's one re-entrant lock.
#pragma once

#include "OrvexEngine/Interface/Math/ColorRGBA.h"
#include "OrvexEngine/Interface/Math/Vector2f.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class COverlayDrawable;

// The drawing order of the overlays the engine layer draws itself. A higher priority is drawn
// over a lower one; equal priorities in the order the objects were made. Everything the game
// draws as overlays lies below these.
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

// What one overlay object draws in a frame.
struct SOverlayDrawRecord
{
    enum EKind
    {
        KIND_QUAD = 0,   // a one-colour quad
        KIND_SPRITE = 1, // a textured quad
        KIND_TEXT = 2,
    };

    EKind m_eKind = KIND_QUAD;
    int32_t m_iPriority = 0;
    OrvexVector2f m_vPosition;   // reference units, the centre
    OrvexVector2f m_vSize;       // reference units (texts: the area)
    float m_fRotation = 0.0f;    // rad
    OrvexColorRGBAf m_Color;     // 0 to 1
    std::string m_sTexture;      // sprites: the texture's file name, empty for none
    std::string m_sText;         // texts: UTF-8
    int32_t m_iHorizontalAlignment = 0; // texts: 0 left, 1 centre, 2 right
    int32_t m_iVerticalAlignment = 0;   // texts: 0 top, 1 centre, 2 bottom
};

class COverlayRenderer
{
public:
    // The reference sizes.
    static constexpr float REFERENCE_WIDTH_WIDE = 810.0f;
    static constexpr float REFERENCE_WIDTH_NARROW = 608.0f;
    static constexpr float REFERENCE_HEIGHT = 456.0f;

    // The one overlay layer of the process.
    static COverlayRenderer& Get();

    // The reference size for the render manager's window (the narrow size while there is no
    // engine object or no window size).
    static OrvexVector2f GetReferenceSize();
    static OrvexVector2f GetReferenceSizeFor(int32_t iWindowWidth, int32_t iWindowHeight);

    void AddDrawable(COverlayDrawable* pDrawable);
    void RemoveDrawable(COverlayDrawable* pDrawable);
    bool IsRegistered(const COverlayDrawable* pDrawable) const;
    int32_t GetDrawableCount() const;

    // What the visible drawables draw this frame, lowest priority first (equal priorities in
    // the order they were registered). The render manager draws it.
    std::vector<SOverlayDrawRecord> Render() const;

    // The lock of the layer and of every overlay object's state.
    std::recursive_mutex& GetLock() const { return m_Mutex; }

private:
    COverlayRenderer() = default;

    mutable std::recursive_mutex m_Mutex;
    std::vector<COverlayDrawable*> m_vDrawables; // not owned, in registration order
};

// The base of every overlay object: priority and visibility. Each concrete kind registers
// itself with the overlay layer at the end of its constructor and unregisters at the start of
// its destructor, so the layer never sees a half-built or half-destroyed object.
class COverlayDrawable
{
public:
    COverlayDrawable();
    virtual ~COverlayDrawable();
    COverlayDrawable(const COverlayDrawable&) = delete;
    COverlayDrawable& operator=(const COverlayDrawable&) = delete;

    // A higher priority is drawn in front.
    virtual void SetPriority(int32_t iPriority);
    virtual int32_t GetPriority() const;
    virtual void SetVisible(bool bVisible);
    virtual bool IsVisible() const;

    // Fills what this object draws; called under the layer's lock.
    virtual void Describe(SOverlayDrawRecord& record) const = 0;

protected:
    std::recursive_mutex& Lock() const { return COverlayRenderer::Get().GetLock(); }
    void Register() { COverlayRenderer::Get().AddDrawable(this); }
    void Unregister() { COverlayRenderer::Get().RemoveDrawable(this); }

    int32_t m_iPriority = 0;
    bool m_bVisible = true;
};

// An overlay quad of one colour (dimming layers, curtains): a 2D entity whose position (the
// quad's centre, reference units from the screen's centre, y down) and rotation (rad,
// clockwise) place it. Built visible, 100 x 100 reference units, opaque white, at the screen's
// centre. The 3D engine draws it as a screen mask over the whole window; the quad stays in the
// overlay layer's list for its whole life, hidden or not, and shows or hides only its mask.
// Its priority is its mask's order, negated: changing it changes only the drawing order.
//
// The size, colour, visibility and priority may be changed from any thread (curtains fade on
// the engine's secondary thread); moves and turns take the overlay layer's lock too.
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderer.h"
#include "OrvexEngine/Interface/Objects/2D/Entity2D.h"

class COverlayMaskImpl;

class COverlayColoredQuad : public COverlayDrawable, public CEntity2D
{
public:
    COverlayColoredQuad();
    ~COverlayColoredQuad() override;

    // The mask's order becomes -priority; the place in the overlay layer's list is kept.
    void SetPriority(int iPriority) override;
    int GetPriority() const override;
    // Shows or hides the mask only: the quad stays in the overlay layer's list.
    void SetVisible(bool bVisible) override;
    bool IsVisible() const override;

    // Reference units; the mask's pixel size follows the video mode now (0 x 0 while there is
    // none: set the size again once it exists).
    void SetSize(const OrvexVector2f& vSize);
    void SetSize(float fWidth, float fHeight) { SetSize(OrvexVector2f(fWidth, fHeight)); }
    OrvexVector2f GetSize() const;
    void SetColor(const OrvexColorRGBA& color);
    OrvexColorRGBA GetColor() const;

    // Moves and turns under the overlay layer's lock.
    void SetPosition(const OrvexVector2f& vPosition) override;
    void IncPosition(const OrvexVector2f& vDelta) override;
    void SetRotation(float fAngle) override;
    void Rotate(float fDelta) override;
    using CEntity2D::SetPosition;

    // The entity moved or turned: the mask follows.
    void OnTransformChanged() override;

    // The engine draws the mask; placed again when the video mode changed since the last
    // placement (a quad made before the window existed shows once it exists).
    void PreRender(COverlayRenderContext* pContext) override;
    void Render(COverlayRenderContext*) override {}
    void PostRender(COverlayRenderContext*) override {}

    COverlayMaskImpl* GetMaskImpl() const { return m_pMask; }

protected:
    // For kinds that register themselves once fully built.
    struct SNoRegistration
    {
    };
    explicit COverlayColoredQuad(SNoRegistration);

    // The mask's size and place for the size and the entity's transform now.
    void ApplyPlacement();

    COverlayMaskImpl* m_pMask; // owned
    OrvexVector2f m_vSize;
};

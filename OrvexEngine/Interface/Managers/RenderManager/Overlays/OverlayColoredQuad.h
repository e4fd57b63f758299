// An overlay quad of one colour (dimming layers, curtains). Built visible, 100 x 100 reference
// units, opaque white, at the screen's centre; in the overlay layer's list for its whole life,
// hidden or not (a hidden quad draws nothing).
#pragma once

#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayRenderer.h"

class COverlayColoredQuad : public COverlayDrawable
{
public:
    COverlayColoredQuad();
    ~COverlayColoredQuad() override;

    // Reference units.
    void SetSize(const OrvexVector2f& vSize);
    void SetSize(float fWidth, float fHeight) { SetSize(OrvexVector2f(fWidth, fHeight)); }
    OrvexVector2f GetSize() const;
    void SetColor(const OrvexColorRGBA& color);
    OrvexColorRGBA GetColor() const;

    // The centre, in reference units from the screen's centre.
    void SetPosition(const OrvexVector2f& vPosition);
    void SetPosition(float fX, float fY) { SetPosition(OrvexVector2f(fX, fY)); }
    OrvexVector2f GetPosition() const;
    // rad, clockwise on the screen
    void SetRotation(float fAngle);
    void Rotate(float fAngle);
    float GetRotation() const;

    // Only the flag: the quad stays in the overlay layer's list.
    void SetVisible(bool bVisible) override;

    void PreRender(COverlayRenderContext*) override {}
    // Puts down the quad when it is shown.
    void Render(COverlayRenderContext* pContext) override;
    void PostRender(COverlayRenderContext*) override {}

protected:
    // Fills what this object draws; called under the layer's lock.
    virtual void Describe(SOverlayDrawRecord& record) const;

    // For kinds that register themselves once fully built.
    struct SNoRegistration
    {
    };
    explicit COverlayColoredQuad(SNoRegistration);

    OrvexVector2f m_vSize;
    OrvexColorRGBA m_Color;
    OrvexVector2f m_vPosition;
    float m_fRotation = 0.0f; // rad
};

// A textured overlay quad: its own material gives the texture and the colour (a material
// without texture draws a rectangle of its colour). Each frame, before drawing, the mask takes
// the material's texture (its size applied again when the texture changed) and colour.
#pragma once

#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayColoredQuad.h"

class COverlaySprite2D : public COverlayColoredQuad
{
public:
    COverlaySprite2D();
    ~COverlaySprite2D() override;

    CMaterial& GetMaterial() { return m_Material; }
    const CMaterial& GetMaterial() const { return m_Material; }

    // Takes the colour and the texture of the material and moves the texture half a texel
    // (0.5 / (size - 1)) so texels are sampled at their centres; a texture of one texel across,
    // or none, is not moved.
    void SetMaterial(const CMaterial& source);
    // The texture coordinates' shift, texture units.
    OrvexVector2f GetTexelOffset() const;

    // The mask takes the material's texture and colour.
    void PreRender(COverlayRenderContext* pContext) override;

private:
    CMaterial m_Material;
    OrvexVector2f m_vTexelOffset;
};

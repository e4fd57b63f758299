// A textured overlay quad: its own material gives the texture and the colour (a material
// without texture draws a rectangle of its colour).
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

    void Describe(SOverlayDrawRecord& record) const override;

private:
    CMaterial m_Material;
};

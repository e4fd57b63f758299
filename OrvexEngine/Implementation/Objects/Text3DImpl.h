// The implementation of CText3D (OrvexEngine/Interface/Objects/Text3D.h): the text, the font
// (not owned), the alignment, the colour and a counted reference to the text mesh the font
// built, with the glyphs' unaligned x and z so that every alignment pass starts from the
// layout itself. Its base is the entity implementation of the same face.
#pragma once

#include "OrvexEngine/Implementation/Objects/Entity3DImpl.h"
#include "OrvexEngine/Interface/Objects/Text3D.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/VRefCounter.h"

#include <vector>

class CText3DImpl final : public TImplementation<CText3D, CEntity3DImpl>, public ITextInterface
{
public:
    CText3DImpl(CText3D* pFace, CEntity3DImpl* pEntityImpl);
    ~CText3DImpl() override;

    void SetFont(CFont* pFont) override { m_pFont = pFont; }
    CFont* GetFont() const override { return m_pFont; }
    void SetText(const char16_t* szText) override;
    const char16_t* GetText() const override { return m_sText.GetBuffer(); }
    void SetAlignment(const int32_t& iAlignment) override;
    int32_t GetAlignment() const override { return m_iAlignment; }
    void SetColor(const OrvexColorRGBAf& color) override;
    OrvexColorRGBAf GetColor() const override { return m_Color; }

    void SetVisible(bool bVisible) { m_bVisible = bVisible; }
    bool IsVisible() const { return m_bVisible; }
    VisMeshBuffer_cl* GetTextMesh() const { return m_spMesh; }

private:
    // Back to a new text's state: no font, centred, no mesh, white.
    void Reset();
    void ReleaseMesh();
    // Shifts the vertices from the layout by the alignment (nothing without a mesh).
    void AlignmentPass();
    // Writes the packed colour into every vertex (nothing without a mesh).
    void ColorPass();

    OrvexWideString m_sText;
    CFont* m_pFont = nullptr; // not owned
    int32_t m_iAlignment = ALIGN_CENTER;
    OrvexColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    VSmartPtr<VisMeshBuffer_cl> m_spMesh;
    bool m_bVisible = true;
    std::vector<float> m_vLayoutXZ; // x, z per vertex as the font laid the text out
};

// The implementation of CText2D (OrvexEngine/Interface/Objects/2D/Text2D.h): the text, font,
// colour, alignment, scale and spacing, the glyph vertices the font made (base vertices, font
// units) and the screen vertices made from them for the screen being drawn; it draws through
// the 2D renderer's current 2D interface. Its base is the text's own entity implementation.
#pragma once

#include "OrvexEngine/Implementation/Objects/2D/Entity2DImpl.h"
#include "OrvexEngine/Interface/Objects/2D/Text2D.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"
#include "Platform/Vision/VRefCounter.h"
#include "Platform/Vision/VisRender2DInterface.h"

class VTextureObject;

class CText2DImpl : public TImplementation<CText2D, CEntity2DImpl>, public ITextInterface
{
public:
    CText2DImpl(CText2D* pFace, CEntity2DImpl* pEntity);
    ~CText2DImpl() override;
    CText2DImpl(const CText2DImpl&) = delete;
    CText2DImpl& operator=(const CText2DImpl&) = delete;

    void SetFont(CFont* pFont) override;
    CFont* GetFont() const override { return m_pFont; }
    void SetText(const char16_t* szText) override;
    const char16_t* GetText() const override { return m_sText.GetBuffer(); }
    void SetAlignment(const int32_t& iAlignment) override;
    int32_t GetAlignment() const override { return m_iAlignment; }
    void SetColor(const OrvexColorRGBAf& color) override;
    OrvexColorRGBAf GetColor() const override { return m_Color; }

    virtual void MarkTransformDirty() { m_bTransformDirty = true; }
    virtual void SetScale(float fScale);
    virtual float GetScale() const { return m_fScale; }
    virtual void SetCharacterSpacing(float fSpacing);
    virtual float GetCharacterSpacing() const { return m_fSpacing; }

    // Back to a new text's state: the entity's transform reset, empty text, no font, white,
    // left aligned, scale 1, spacing 0, no vertices, both rebuilds pending.
    void InitDefaults();
    // The rebuild of the glyphs and of the screen vertices, where pending. True when either was.
    bool Update();
    // The draw: Update, then the screen vertices as a triangle list with the font's page.
    void Draw(int iUnused);
    // Frees both vertex arrays.
    void FreeBuffers();

    static float MeasureTextWidth(const char16_t* szText, const CFont* pFont, float fSpacing, float fScale);

    // What the last rebuild made: the vertex count, the glyph vertices (font units) and the
    // screen vertices (pixels of the screen transformed for), the font's page.
    int32_t GetVertexCount() const { return m_iVertexCount; }
    int32_t GetVertexCapacity() const { return m_iCapacity; }
    const VisVertex2D_t* GetBaseVertices() const { return m_pBaseVertices; }
    const VisVertex2D_t* GetScreenVertices() const { return m_pScreenVertices; }
    VTextureObject* GetFontTexture() const { return m_spFontTexture; }
    bool IsLayoutDirty() const { return m_bLayoutDirty; }
    bool IsTransformDirty() const { return m_bTransformDirty; }

private:
    void RebuildBaseVertices();
    // False (reported, vertices kept) when there is no current screen viewport.
    bool TransformBaseVertexBuffer();

    OrvexWideString m_sText;
    CFont* m_pFont = nullptr; // not owned
    OrvexColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t m_iAlignment = ALIGN_LEFT;
    float m_fScale = 1.0f;
    float m_fSpacing = 0.0f;
    VisVertex2D_t* m_pBaseVertices = nullptr;   // owned, from the pooled allocator
    VisVertex2D_t* m_pScreenVertices = nullptr; // owned, from the pooled allocator
    int32_t m_iVertexCount = 0;
    int32_t m_iCapacity = 0; // vertices of each array
    VSmartPtr<VTextureObject> m_spFontTexture;
    bool m_bTransformDirty = true;
    bool m_bLayoutDirty = true;
};

// Bitmap fonts of the 3D engine and their manager (Vision::Fonts, the resource manager
// "Fonts"): a font description file (Platform/Vision/Resources/VisFontFile.h) and its glyph
// page texture. Every load of one file gives the same font object.
//
// A font lays a UTF-16 text out in font units, y up: the first line spans y from 0 to the
// font's height, each line feed (10) starts the next line at x = 0, lower by the tallest glyph
// of the line just ended (at least the font's height; a glyph's height counts from the line's
// top, its y offset included); the pen moves on by each glyph's advance, the font's spacing and
// the kerning of the pair the glyph ends. Characters the font lacks are skipped; glyphs without
// an image (spaces) move the pen and give no vertices. Nothing wraps by itself.
#pragma once

#include "Platform/Vision/Resources/VisFontFile.h"
#include "Platform/Vision/Resources/VisResource.h"
#include "Platform/Vision/VRefCounter.h"

#include <cstdint>

class VTextureObject;
class VisMeshBuffer_cl;
struct VisVertex2D_t;

// A rectangle: min x, min y, max x, max y.
struct VisRect_t
{
    float m_fMinX = 0.0f;
    float m_fMinY = 0.0f;
    float m_fMaxX = 0.0f;
    float m_fMaxY = 0.0f;
};

class VisFont_cl : public VManagedResource
{
public:
    VisFont_cl(const char* szFileName, VisFontDescription_t description, VTextureObject* pPage);
    ~VisFont_cl() override;

    // Font units: the height of one line.
    float GetFontHeight() const { return static_cast<float>(m_Description.m_iLineHeight); }
    const VisFontDescription_t& GetDescription() const { return m_Description; }
    // The glyph page, or null when it could not be loaded (glyphs are then drawn white).
    VTextureObject* GetTexture() const { return m_spPage; }

    // Lays szText out as above into at most iMaxVertices vertices (six per drawn glyph, the
    // triangles bottom left, bottom right, top left and bottom right, top right, top left),
    // white, with the glyphs' texture coordinates. Returns the vertices written (whole glyphs
    // only) and the glyph page in pTexture. A null text gives 0.
    int GenerateVertices(const char16_t* szText, VisVertex2D_t* pVertices, int iMaxVertices,
                         VTextureObject*& pTexture) const;
    // The rectangle the layout of the first iCount characters (-1: the whole text) covers: x
    // from the leftmost glyph image's left edge (its pen position plus its x offset; 0 for a
    // text without images) to the farther of the longest line's pen end and the rightmost
    // image's right edge, y from the last line's bottom to the font's height. False for a null
    // text.
    bool GetTextDimension(const char16_t* szText, int iCount, VisRect_t& rect) const;
    // The text laid out as GenerateVertices does, as a triangle-list mesh buffer for drawing
    // in 3D: font x becomes x, font y becomes z (y 0, normals towards -y), every vertex of
    // colour uColor (0xAARRGGBB), with the glyphs' texture coordinates on the font's page.
    // Texts longer than MAX_TEXT_MESH_CHARACTERS are laid out up to there (reported). iFlags
    // are for later use (0). Fills pExisting when given, else makes a buffer; null for a null
    // text. A text without glyphs to draw gives a buffer without vertices.
    VisMeshBuffer_cl* CreateTextMesh(const char16_t* szText, uint32_t uColor, int iFlags,
                                     VisMeshBuffer_cl* pExisting) const;

    static constexpr int MAX_TEXT_MESH_CHARACTERS = 65536;

private:
    const VisFontGlyph_t* FindGlyph(uint32_t uCode) const;
    int32_t GetKerning(uint32_t uFirst, uint32_t uSecond) const;

    // Where the layout stands: the pen on its line, the widest line so far, the line's top and
    // its tallest glyph measured from that top.
    struct SLayoutPen
    {
        float m_fX, m_fWidest, m_fLineTop, m_fLineExtent;
    };
    // Walks the characters from pText to pEnd as the layout places them (line breaks,
    // kerning, spacing) and calls onGlyph(glyph, pen) for every glyph that has a size, before
    // the glyph counts towards its line's height; the walk stops where onGlyph returns false.
    template <class FOnGlyph>
    SLayoutPen LayOut(const char16_t* pText, const char16_t* pEnd, FOnGlyph onGlyph) const;

    VisFontDescription_t m_Description;
    VSmartPtr<VTextureObject> m_spPage;
};

class VisFontResourceManager_cl
{
public:
    // The font of that file, loaded on first use with its page (looked up beside the file).
    // Null, with a warning naming the file and what is wrong with it (also in
    // VisGetLastResourceError), when the file is missing or not a font the engine takes.
    VisFont_cl* LoadFont(const char* szFileName);
    // The font loaded under that name, or null.
    VisFont_cl* FindFont(const char* szFileName) const;

    // The resource manager "Fonts".
    VisResourceManager_cl& GetManager() const;
};

namespace Vision
{
extern VisFontResourceManager_cl Fonts;
}

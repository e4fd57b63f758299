// A line of UTF-16 text placed in the world: an entity (Entity3D.h) carrying the text built
// into a 3D-engine mesh by a bitmap font (Objects/2D/Font.h, not owned), coloured and aligned
// around the entity's origin. The text lies in the entity's X-Z plane, font units as world
// units, the font's y up along Z; whoever shows the text draws the mesh with the entity's
// transform (scene texts, 3D debug labels).
//
// A new text has no font, no text and no mesh, is white and centred. SetText builds the mesh
// with the font set at that time; SetColor and SetAlignment rewrite the current mesh's
// vertices in place and are kept for the next SetText; SetFont only takes the font for the
// next SetText. Alignment: left starts the text at the origin, centre centres it on it, right
// ends it there; the text is always centred vertically, and any other value shifts it by its
// whole width and height. Each change of alignment lays the vertices out again from the
// mesh as the font built it, so alignments never add up.
//
// SetActive shows or hides the text (IsVisible) without touching the entity's active state.
// Implemented by CText3DImpl (OrvexEngine/Implementation/Objects/Text3DImpl.h). Main thread
// only.
#pragma once

#include "OrvexEngine/Interface/Objects/2D/TextInterface.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"

#include <cstdint>

class CText3DImpl;
class VisMeshBuffer_cl;

template <>
struct TFaceStorage<CText3DImpl>
{
    static constexpr size_t kSize = 192;
};

class CText3D : public CEntity3D, public ITextInterface, public TFace<CText3DImpl>
{
public:
    CText3D();
    // Lets go of the mesh; the font stays its owner's.
    ~CText3D() override;

    void SetFont(CFont* pFont) override;
    CFont* GetFont() const override;
    // Without a font: reported, and the text and mesh held are kept.
    void SetText(const char16_t* szText) override;
    const char16_t* GetText() const override;
    void SetAlignment(const int32_t& iAlignment) override;
    int32_t GetAlignment() const override;
    void SetColor(const OrvexColorRGBAf& color) override;
    OrvexColorRGBAf GetColor() const override;

    // Shows or hides the text (SetVisible); the entity's own active state is not touched.
    void SetActive(bool bActive) override;
    void SetVisible(bool bVisible);
    bool IsVisible() const;

    // The mesh to draw, its vertices coloured with the colour packed as OrvexColorRGBAf::
    // ToPackedARGB packs it (null before a text was built); its glyphs lie on the page of the
    // font it was built with.
    VisMeshBuffer_cl* GetTextMesh() const;

    CText3DImpl* GetText3DImpl() const { return TFace<CText3DImpl>::GetImplementation(); }

    static const char* const kInterfaceSource;
};

// The editor object of a text placed in a scene: a CText3D, and the font it is drawn in
// (owned). Its fields after the entity's: the text (string); a byte (has font) and, when it is
// not 0, the font's file name (string) and the colour's red, green and blue (vector). A text
// read without a font is dropped: nothing could build it. Texts are stored as UTF-8.
#pragma once

#include "OrvexEngine/EnginePlugin/NativeOrvex_Entity3D.h"
#include "OrvexEngine/Interface/Math/ColorRGBA.h"

class CFont;
class CText3D;

class CNativeOrvex_Text3D : public CNativeOrvex_Entity3D
{
public:
    // A CText3D as its entity; no font.
    CNativeOrvex_Text3D();
    // Deletes the font and the text when no DisposeObject did.
    ~CNativeOrvex_Text3D() override;

    const VType* GetTypeId() const override { return GetClassTypeId(); }
    // Deletes the font, then the text, then lets the engine dispose of the editor object.
    void DisposeObject() override;
    // The text (a CText3D*), or null.
    void* GetObject() const override { return m_pText; }

    CText3D* GetText3D() const { return m_pText; }
    CFont* GetFont() const { return m_pFont; }
    // Loads the font file (as a loaded scene does) in place of the font held, and builds the
    // UTF-8 text in it with the colour (alpha 1). A font that does not load is kept (named in
    // the run log) and the text is not built.
    void SetFontAndText(const char* szFontFile, const char* szText, const OrvexColorRGBAf& color);

    static const VType* GetClassTypeId();

protected:
    void SerializeFields(VArchive& ar) override;
    // Registers with the plug-in's text container.
    void OnLoaded() override;

private:
    void DeleteFont();

    CText3D* m_pText = nullptr; // the entity, as a text
    CFont* m_pFont = nullptr;   // owned
};

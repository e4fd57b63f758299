/*
 * Holds a text entity and its font, builds the text from an archive and writes it back. The base
 * class owns the text through SetEntity and this class owns the font, so the text is told to drop
 * the font before the font is deleted. Loading gathers the text, the font file and the colour,
 * then hands them to SetFontAndText, which creates the font. The text is converted between UTF-8
 * and the wide string that CText3D takes.
 */
#include "OrvexEngine/EnginePlugin/NativeOrvex_Text3D.h"

#include "OrvexEngine/EnginePlugin/EditorObjectsContainer.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Objects/Text3D.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"
#include "Platform/Vision/VArchive.h"

#include <new>
#include <string>

namespace
{
VTypedObject* CreateTextEditorObject() { return new CNativeOrvex_Text3D; }
} // namespace

CNativeOrvex_Text3D::CNativeOrvex_Text3D() : CNativeOrvex_Entity3D(KIND_NONE)
{
    // The base was told to create nothing, so it takes over this text and deletes it in its own
    // destructor or DisposeObject.
    m_pText = new (std::nothrow) CText3D;
    SetEntity(m_pText);
}

CNativeOrvex_Text3D::~CNativeOrvex_Text3D()
{
    // The text lets go of the font before either goes.
    if (m_pText)
        m_pText->SetFont(nullptr);
    DeleteFont();
}

const VType* CNativeOrvex_Text3D::GetClassTypeId()
{
    static const VType s_Type("CNativeOrvex_Text3D", &CreateTextEditorObject, sizeof(CNativeOrvex_Text3D),
                              CNativeOrvex_Entity3D::GetClassTypeId(), OrvexEnginePlugin_cl::GetModule());
    return &s_Type;
}

void CNativeOrvex_Text3D::DeleteFont()
{
    delete m_pFont;
    m_pFont = nullptr;
}

void CNativeOrvex_Text3D::DisposeObject()
{
    if (m_pText)
        m_pText->SetFont(nullptr);
    DeleteFont();
    // Cleared because the base deletes the text next, and the destructor would otherwise call
    // SetFont on it.
    m_pText = nullptr;
    CNativeOrvex_Entity3D::DisposeObject();
}

void CNativeOrvex_Text3D::SetFontAndText(const char* szFontFile, const char* szText, const OrvexColorRGBAf& color)
{
    if (m_pText)
        m_pText->SetFont(nullptr);
    DeleteFont();
    m_pFont = new (std::nothrow) CFont(szFontFile ? szFontFile : "");
    if (!m_pText || !m_pFont)
        return;
    // The font is attached before SetText, which builds the text in it. If the font did not load,
    // SetText is skipped but the colour is still set.
    m_pText->SetFont(m_pFont);
    if (m_pFont->IsLoaded())
        m_pText->SetText(OrvexWideString::FromUtf8(szText ? szText : "").GetBuffer());
    // The caller's alpha is ignored: (1, 0, 0, 0.5) becomes (1, 0, 0, 1). The archive holds three
    // channels only, so saving loses nothing.
    m_pText->SetColor(OrvexColorRGBAf(color.r, color.g, color.b, 1.0f));
}

void CNativeOrvex_Text3D::SerializeFields(VArchive& ar)
{
    CNativeOrvex_Entity3D::SerializeFields(ar);
    if (ar.IsSaving())
    {
        // The text comes before the font byte and is written in either case, because loading reads
        // it before it knows whether a font follows.
        ar.WriteStringBinary(m_pText ? OrvexWideString::ToUtf8(m_pText->GetText()).c_str() : "");
        // The byte tells whether there is a file name, not just a font: a font that returns a null
        // name is saved as none, and its colour is left out too.
        const char* szFontFile = m_pFont ? m_pFont->GetFileName() : nullptr;
        ar << static_cast<uint8_t>(szFontFile ? 1 : 0);
        if (!szFontFile)
            return;
        ar.WriteStringBinary(szFontFile);
        const OrvexColorRGBAf color = m_pText ? m_pText->GetColor() : OrvexColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
        ar << VisVector_cl(color.r, color.g, color.b);
        return;
    }
    std::string sText;
    uint8_t uHasFont = 0;
    ar >> sText >> uHasFont;
    if (uHasFont == 0 || ar.HasError())
        return;
    std::string sFontFile;
    VisVector_cl vColor;
    ar >> sFontFile >> vColor;
    if (!ar.HasError())
        SetFontAndText(sFontFile.c_str(), sText.c_str(), OrvexColorRGBAf(vColor.x, vColor.y, vColor.z, 1.0f));
}

void CNativeOrvex_Text3D::OnLoaded()
{
    if (TEditorObjectsContainer<CText3D>* pContainer = GetOrvexEnginePlugin()->GetText3DContainer())
        pContainer->Add(this);
}

// The implementation of CFont (OrvexEngine/Interface/Objects/2D/Font.h): a counted reference
// to the 3D engine's font and the name it was loaded from.
#pragma once

#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "Platform/Vision/Resources/VisFont.h"
#include "Platform/Vision/VRefCounter.h"

class CFontImpl : public IFontInterface, public TImplementation<CFont, CBaseImpl>
{
public:
    CFontImpl(CFont* pFace, CBaseFace::SFaceData* pFaceData);
    ~CFontImpl() override;

    int32_t GetCharWidth(char16_t cCharacter) const override;
    const char* GetFileName() const override;
    int32_t GetHeight() const override;
    int32_t GetTextWidth(const char16_t* szText) const override;
    int32_t GetTextWidth(const char* szText) const override;

    bool Load(const char* szFileName);
    void Release();

    // The engine font, or null while none is held.
    VisFont_cl* GetEngineFont() const { return m_spFont.GetPtr(); }

private:
    VSmartPtr<VisFont_cl> m_spFont;
    OrvexString m_sFileName;
    bool m_bNamed = false; // a load was asked for
};

/*
 * Loads a font through the 3D engine and measures text with it. The UTF-8 and single-character
 * widths are both turned into a call of the UTF-16 GetTextWidth, and the measuring methods return
 * 0 while no font is held.
 */
#include "OrvexEngine/Implementation/Objects/2D/FontImpl.h"

#include "OrvexEngine/Interface/Useful/OrvexWideString.h"
#include "OrvexEngine/Interface/Useful/Report.h"

static_assert(sizeof(CFontImpl) <= TFaceStorage<CFontImpl>::kSize, "CFontImpl does not fit its face");

CFontImpl::CFontImpl(CFont* pFace, CBaseFace::SFaceData* pFaceData)
    : TImplementation<CFont, CBaseImpl>(pFace, FaceDataAsBase(pFaceData))
{
}

CFontImpl::~CFontImpl() = default;

bool CFontImpl::Load(const char* szFileName)
{
    // The old font is dropped before the attempt, so a failed load leaves no font rather than the
    // previous one.
    m_spFont = nullptr;
    m_sFileName = szFileName;
    // Set before the outcome is known, so GetFileName also answers after a failed load or a
    // Release; it is null only until the first Load.
    m_bNamed = true;
    VisFont_cl* pFont = Vision::Fonts.LoadFont(szFileName);
    if (!pFont)
    {
        ORVEX_REPORT_BAD_INPUT("CFont::Load", szFileName ? szFileName : "", "cannot be loaded: %s; texts in it are not drawn",
                               VisGetLastResourceError());
        return false;
    }
    m_spFont = pFont;
    return true;
}

void CFontImpl::Release() { m_spFont = nullptr; }

const char* CFontImpl::GetFileName() const { return m_bNamed ? m_sFileName.GetBuffer() : nullptr; }

int32_t CFontImpl::GetTextWidth(const char16_t* szText) const
{
    VisRect_t rect;
    if (!m_spFont || !szText || !m_spFont->GetTextDimension(szText, -1, rect))
        return 0;
    // The left offset counts on both sides: a rectangle from 2 to 50 gives 48 + 4 = 52. The cast
    // drops any fraction.
    return static_cast<int32_t>((rect.m_fMaxX - rect.m_fMinX) + 2.0f * rect.m_fMinX);
}

int32_t CFontImpl::GetTextWidth(const char* szText) const
{
    if (!szText)
        return 0;
    return GetTextWidth(OrvexWideString::FromUtf8(szText).GetBuffer());
}

int32_t CFontImpl::GetCharWidth(char16_t cCharacter) const
{
    const char16_t szText[2] = {cCharacter, 0};
    return GetTextWidth(szText);
}

int32_t CFontImpl::GetHeight() const
{
    VisRect_t rect;
    if (!m_spFont || !m_spFont->GetTextDimension(u"A", -1, rect))
        return 0;
    // The left offset of the sample letter is added twice here too: offset 1 and font height 20
    // give 22.
    return static_cast<int32_t>(2.0f * rect.m_fMinX + m_spFont->GetFontHeight());
}

/*
 * Supplies the debug-draw manager, from Register until Unregister, with a function that builds one
 * text object per call.
 */
#include "OrvexEngine/Implementation/Objects/DebugText3D.h"

#include "OrvexEngine/Interface/Math/ColorRGBA.h"

namespace
{
// The mask drops higher channels: 0x80FF0000 shifted by 16 is 0x80FF, masked to 0xFF, giving 1.0.
float ChannelOf(uint32_t uColor, int iShift) { return static_cast<float>((uColor >> iShift) & 0xFFu) / 255.0f; }

IDebugText3D* MakeDebugText3D(const OrvexVector3f& vPosition, const char16_t* szText, CFont* pFont, uint32_t uColor)
{
    // Ownership passes to the caller; no pointer is kept here.
    return new CDebugText3D(vPosition, szText, pFont, uColor);
}
} // namespace

CDebugText3D::CDebugText3D(const OrvexVector3f& vPosition, const char16_t* szText, CFont* pFont, uint32_t uColor)
    : m_pText(new CText3D)
{
    m_pText->SetPosition(vPosition);
    // Must come before SetText, which needs the font.
    m_pText->SetFont(pFont);
    // The top byte goes last: 0x80FF0000 becomes (1, 0, 0, 0.502).
    m_pText->SetColor(
        OrvexColorRGBAf(ChannelOf(uColor, 16), ChannelOf(uColor, 8), ChannelOf(uColor, 0), ChannelOf(uColor, 24)));
    // Without a font the text is reported and stays empty.
    m_pText->SetText(szText ? szText : u"");
    m_pText->SetActive(true);
}

void CDebugText3D::Register() { CDebugDrawManager::SetText3DMaker(&MakeDebugText3D); }

void CDebugText3D::Unregister() { CDebugDrawManager::SetText3DMaker(nullptr); }

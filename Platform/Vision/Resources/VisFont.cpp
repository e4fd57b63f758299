/*
 * Makes font objects from a description file and its glyph page, and lays text out with them.
 * LoadFont goes from the name's key through the look-up, the file, the parser and the page texture
 * to the adding to the manager, all but the key under one lock. LayOut is the single walk that
 * decides where glyphs go: GenerateVertices and GetTextDimension give it a callback, and
 * CreateTextMesh builds on GenerateVertices, so drawn, measured and 3D text agree. The pen belongs
 * to the walk, so laying out leaves the font unchanged.
 */
#include "Platform/Vision/Resources/VisFont.h"

#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"
#include "Platform/Vision/VisRender2DInterface.h"

#include <algorithm>
#include <mutex>
#include <vector>

VisFontResourceManager_cl Vision::Fonts;

namespace
{
// Held from the look-up to the adding of a new font, so one name never makes two.
std::recursive_mutex g_LoadMutex;

void Fail(const char* szName, const std::string& sReason)
{
    VisSetLastResourceError(sReason);
    Vision::Error.Warning("VisFontResourceManager_cl::LoadFont: font '%s' cannot be loaded: %s", szName ? szName : "",
                          sReason.c_str());
}

// The folder part of a file name, with its separator ("Fonts/" for "Fonts/Arial.fnt").
std::string FolderOf(const std::string& sFileName)
{
    const size_t uSeparator = sFileName.find_last_of("/\\");
    return uSeparator == std::string::npos ? std::string() : sFileName.substr(0, uSeparator + 1);
}

// The next code point of a UTF-16 text: a pair of surrogates is one; a lone surrogate stands
// for itself (no font has a glyph for it).
uint32_t NextCode(const char16_t*& pText, const char16_t* pEnd)
{
    // Needs pText before pEnd on entry and moves it on by one unit, or by two for a pair. The
    // units 0xD83D 0xDE00 give 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. The test against pEnd
    // keeps a pair that the range cuts in half from being read past its end.
    const uint32_t uFirst = *pText++;
    if (uFirst >= 0xD800 && uFirst < 0xDC00 && pText < pEnd && *pText >= 0xDC00 && *pText < 0xE000)
        return 0x10000 + ((uFirst - 0xD800) << 10) + (static_cast<uint32_t>(*pText++) - 0xDC00);
    return uFirst;
}

// Counts UTF-16 units up to the terminating zero or iCount, whichever comes first, so a surrogate
// pair counts as two. A negative iCount means no limit.
size_t Length(const char16_t* szText, int iCount)
{
    size_t uLength = 0;
    while (szText[uLength] && (iCount < 0 || uLength < static_cast<size_t>(iCount)))
        ++uLength;
    return uLength;
}
} // namespace

VisFont_cl::VisFont_cl(const char* szFileName, VisFontDescription_t description, VTextureObject* pPage)
    : VManagedResource(szFileName), m_Description(std::move(description)), m_spPage(pPage)
{
}

VisFont_cl::~VisFont_cl() = default;

const VisFontGlyph_t* VisFont_cl::FindGlyph(uint32_t uCode) const
{
    const auto it = m_Description.m_Glyphs.find(uCode);
    return it == m_Description.m_Glyphs.end() ? nullptr : &it->second;
}

int32_t VisFont_cl::GetKerning(uint32_t uFirst, uint32_t uSecond) const
{
    const auto it = m_Description.m_Kernings.find(VisFontFile::KerningKey(uFirst, uSecond));
    return it == m_Description.m_Kernings.end() ? 0 : it->second;
}

template <class FOnGlyph>
VisFont_cl::SLayoutPen VisFont_cl::LayOut(const char16_t* pText, const char16_t* pEnd, FOnGlyph onGlyph) const
{
    const float fHeight = GetFontHeight();
    SLayoutPen pen{0.0f, 0.0f, fHeight, fHeight};
    uint32_t uPrevious = 0;
    bool bPrevious = false;
    while (pText < pEnd)
    {
        const uint32_t uCode = NextCode(pText, pEnd);
        // The line's extent is settled only here, after its last glyph. With a font height of 20
        // and a glyph of y offset 4 and height 22, the extent is 26 and the next line's top is 20
        // - 26 = -6.
        if (uCode == '\n')
        {
            pen.m_fWidest = std::max(pen.m_fWidest, pen.m_fX);
            pen.m_fLineTop -= pen.m_fLineExtent;
            pen.m_fX = 0.0f;
            pen.m_fLineExtent = fHeight;
            // The first glyph of a line is not kerned against the last one of the line before.
            bPrevious = false;
            continue;
        }
        const VisFontGlyph_t* pGlyph = FindGlyph(uCode);
        // A missing glyph leaves uPrevious as it was, so the glyphs on either side of it are
        // kerned as neighbours.
        if (!pGlyph)
            continue;
        if (bPrevious)
            pen.m_fX += static_cast<float>(GetKerning(uPrevious, uCode));
        if (pGlyph->m_iWidth > 0 && pGlyph->m_iHeight > 0)
        {
            // GenerateVertices stops the walk here when its array is full; the refused glyph then
            // adds neither extent nor advance.
            if (!onGlyph(*pGlyph, pen))
                break;
            pen.m_fLineExtent =
                std::max(pen.m_fLineExtent, static_cast<float>(pGlyph->m_iYOffset + pGlyph->m_iHeight));
        }
        pen.m_fX += static_cast<float>(pGlyph->m_iXAdvance + m_Description.m_iSpacing);
        uPrevious = uCode;
        bPrevious = true;
    }
    // m_fWidest takes a line in when its line feed comes, so the last line is not in it and the
    // caller must compare it with m_fX.
    return pen;
}

int VisFont_cl::GenerateVertices(const char16_t* szText, VisVertex2D_t* pVertices, int iMaxVertices,
                                 VTextureObject*& pTexture) const
{
    // Set before the checks, so the caller gets the page even when no vertex is written. It is
    // null for a font without a page.
    pTexture = m_spPage;
    if (!szText || !pVertices || iMaxVertices <= 0)
        return 0;
    // Neither divisor is 0 in a font from LoadFont, because the parser refuses page sizes below 1.
    // On a page 256 wide, a glyph at x 32 of width 16 runs from u 0.125 to 0.1875.
    const float fTexelU = 1.0f / static_cast<float>(m_Description.m_iScaleW);
    const float fTexelV = 1.0f / static_cast<float>(m_Description.m_iScaleH);
    int iCount = 0;
    LayOut(szText, szText + Length(szText, -1), [&](const VisFontGlyph_t& glyph, const SLayoutPen& pen) {
        // Room for a whole glyph or none: with iMaxVertices 10, the first glyph takes 6, and the
        // second would need 12 and ends the walk.
        if (iCount + 6 > iMaxVertices)
            return false;
        const float fLeft = pen.m_fX + static_cast<float>(glyph.m_iXOffset);
        const float fRight = fLeft + static_cast<float>(glyph.m_iWidth);
        const float fTop = pen.m_fLineTop - static_cast<float>(glyph.m_iYOffset);
        const float fBottom = fTop - static_cast<float>(glyph.m_iHeight);
        const float fU0 = static_cast<float>(glyph.m_iX) * fTexelU;
        const float fU1 = static_cast<float>(glyph.m_iX + glyph.m_iWidth) * fTexelU;
        const float fV0 = static_cast<float>(glyph.m_iY) * fTexelV;
        const float fV1 = static_cast<float>(glyph.m_iY + glyph.m_iHeight) * fTexelV;
        // Font y grows upwards and page y downwards, so the bottom corners take fV1, the larger v.
        const VisVertex2D_t bottomLeft{fLeft, fBottom, fU0, fV1, 0xFFFFFFFFu};
        const VisVertex2D_t bottomRight{fRight, fBottom, fU1, fV1, 0xFFFFFFFFu};
        const VisVertex2D_t topLeft{fLeft, fTop, fU0, fV0, 0xFFFFFFFFu};
        const VisVertex2D_t topRight{fRight, fTop, fU1, fV0, 0xFFFFFFFFu};
        pVertices[iCount++] = bottomLeft;
        pVertices[iCount++] = bottomRight;
        pVertices[iCount++] = topLeft;
        pVertices[iCount++] = bottomRight;
        pVertices[iCount++] = topRight;
        pVertices[iCount++] = topLeft;
        return true;
    });
    return iCount;
}

bool VisFont_cl::GetTextDimension(const char16_t* szText, int iCount, VisRect_t& rect) const
{
    if (!szText)
        return false;
    // The glyphs' images as they are placed, offsets included.
    bool bImage = false;
    float fImageLeft = 0.0f;
    float fImageRight = 0.0f;
    const SLayoutPen pen = LayOut(szText, szText + Length(szText, iCount), [&](const VisFontGlyph_t& glyph, const SLayoutPen& at) {
        const float fLeft = at.m_fX + static_cast<float>(glyph.m_iXOffset);
        const float fRight = fLeft + static_cast<float>(glyph.m_iWidth);
        // The first image sets both edges instead of being compared with 0; otherwise a text whose
        // images all start right of 0 would report a left edge of 0.
        fImageLeft = bImage ? std::min(fImageLeft, fLeft) : fLeft;
        fImageRight = bImage ? std::max(fImageRight, fRight) : fRight;
        bImage = true;
        return true;
    });
    const float fPenEnd = std::max(pen.m_fWidest, pen.m_fX);
    rect.m_fMinX = bImage ? fImageLeft : 0.0f;
    rect.m_fMaxX = bImage ? std::max(fPenEnd, fImageRight) : fPenEnd;
    rect.m_fMinY = pen.m_fLineTop - pen.m_fLineExtent;
    rect.m_fMaxY = GetFontHeight();
    return true;
}

VisMeshBuffer_cl* VisFont_cl::CreateTextMesh(const char16_t* szText, uint32_t uColor, int /*iFlags*/,
                                             VisMeshBuffer_cl* pExisting) const
{
    if (!szText)
        return nullptr;
    size_t uLength = Length(szText, -1);
    if (uLength > static_cast<size_t>(MAX_TEXT_MESH_CHARACTERS))
    {
        Vision::Error.Warning("VisFont_cl::CreateTextMesh: a text of %zu characters in font '%s' is laid out up to "
                              "character %d",
                              uLength, GetFilename().c_str(), MAX_TEXT_MESH_CHARACTERS);
        uLength = static_cast<size_t>(MAX_TEXT_MESH_CHARACTERS);
    }
    // GenerateVertices takes no length and stops at the zero, so a shortened text needs a
    // terminated copy.
    const std::u16string sText(szText, uLength);
    // Six vertices for each unit is the upper limit, as a unit gives at most one glyph. At 65536
    // units that is 393216, well within int.
    std::vector<VisVertex2D_t> layout(6 * uLength);
    VTextureObject* pPage = nullptr;
    const int iCount = GenerateVertices(sText.c_str(), layout.data(), static_cast<int>(layout.size()), pPage);

    auto spVertices = std::make_shared<std::vector<VisModelVertex_t>>(static_cast<size_t>(iCount));
    for (int i = 0; i < iCount; ++i)
    {
        const VisVertex2D_t& from = layout[static_cast<size_t>(i)];
        VisModelVertex_t& to = (*spVertices)[static_cast<size_t>(i)];
        to.m_afPosition[0] = from.x;
        to.m_afPosition[1] = 0.0f;
        to.m_afPosition[2] = from.y;
        to.m_afNormal[0] = 0.0f;
        to.m_afNormal[1] = -1.0f;
        to.m_afNormal[2] = 0.0f;
        to.m_afTexCoord[0] = from.u;
        to.m_afTexCoord[1] = from.v;
        to.m_uColor = uColor;
    }
    VisMeshBuffer_cl* pBuffer = pExisting ? pExisting : new VisMeshBuffer_cl;
    VisMBVertexDescriptor_t descriptor;
    descriptor.m_uStreamMask = VERTEX_STREAM_POSITION | VERTEX_STREAM_NORMAL | VERTEX_STREAM_TEX0 | VERTEX_STREAM_COLOR;
    // Three floats of position, three of normal and two of texture coordinates make 32 bytes, and
    // the colour makes 36. This must stay equal to the size of VisModelVertex_t, whose array is
    // handed over as it is.
    descriptor.m_iStride = static_cast<int>(sizeof(float) * 8 + sizeof(uint32_t));
    pBuffer->SetVertexBuffer(std::move(spVertices), descriptor, iCount);
    pBuffer->SetIndexBuffer(nullptr, 0);
    pBuffer->SetPrimitiveType(VIS_PRIMITIVE_TRIANGLE_LIST);
    pBuffer->SetPrimitiveCount(iCount / 3);
    pBuffer->SetFilename(GetFilename());
    return pBuffer;
}

VisResourceManager_cl& VisFontResourceManager_cl::GetManager() const { return *Vision::ResourceSystem.GetResourceManagerByName("Fonts"); }

VisFont_cl* VisFontResourceManager_cl::FindFont(const char* szFileName) const
{
    std::string sKey;
    if (!VisResourceManager_cl::MakeKey(szFileName, true, sKey))
        return nullptr;
    // The cast holds as long as the manager "Fonts" is given nothing but VisFont_cl objects, as
    // LoadFont does.
    return static_cast<VisFont_cl*>(GetManager().FindResourceByKey(sKey));
}

VisFont_cl* VisFontResourceManager_cl::LoadFont(const char* szFileName)
{
    VisSetLastResourceError(std::string());
    std::string sKey;
    if (!szFileName || !*szFileName)
    {
        Fail("", "no file name given");
        return nullptr;
    }
    if (!VisResourceManager_cl::MakeKey(szFileName, true, sKey))
    {
        Fail(szFileName, "the path leaves the data directories");
        return nullptr;
    }
    // Held to the end, over reading and parsing: a second thread asking for the same file waits
    // and then finds the font in the look-up below.
    std::lock_guard<std::recursive_mutex> lock(g_LoadMutex);
    VisResourceManager_cl& manager = GetManager();
    if (VManagedResource* pFound = manager.FindResourceByKey(sKey))
    {
        pFound->UpdateTimeStamp();
        return static_cast<VisFont_cl*>(pFound);
    }

    IVFileInStream* pStream = Vision::File.Open(szFileName);
    if (!pStream)
    {
        Fail(szFileName, "the file is not in the data directories");
        return nullptr;
    }
    const int64_t iSize = pStream->GetSize();
    if (iSize < 0 || iSize > VisFontFile::MAX_FILE_SIZE)
    {
        pStream->Close();
        Fail(szFileName, "the file has " + std::to_string(iSize) + " bytes, more than the " +
                             std::to_string(VisFontFile::MAX_FILE_SIZE) + " a font may have");
        return nullptr;
    }
    std::vector<char> text(static_cast<size_t>(iSize));
    // An empty file skips the read and goes on to Parse, which refuses it for its missing common
    // line.
    const size_t uRead = text.empty() ? 0 : pStream->Read(text.data(), text.size());
    pStream->Close();
    if (uRead != text.size())
    {
        Fail(szFileName, "only " + std::to_string(uRead) + " of its " + std::to_string(iSize) + " bytes could be read");
        return nullptr;
    }
    VisFontDescription_t description;
    std::string sError;
    if (!VisFontFile::Parse(text.data(), text.size(), description, sError))
    {
        Fail(szFileName, sError);
        return nullptr;
    }
    if (description.m_iDroppedGlyphs > 0)
        Vision::Error.Warning("VisFontResourceManager_cl::LoadFont: font '%s': %d glyphs lie on pages other than 0 and are "
                              "not drawn",
                              szFileName, description.m_iDroppedGlyphs);

    const std::string sPage = FolderOf(szFileName) + description.m_sPageFile;
    VTextureObject* pPage = Vision::TextureManager.Load2DTexture(sPage.c_str());
    // Not a failure: the font is still made and added, and its layout works as before, since
    // positions and texture coordinates come from the description.
    if (!pPage)
        Vision::Error.Warning("VisFontResourceManager_cl::LoadFont: font '%s' has no glyph page ('%s'); its glyphs are drawn "
                              "white",
                              szFileName, sPage.c_str());
    VisFont_cl* pFont = new VisFont_cl(szFileName, std::move(description), pPage);
    pFont->SetResourceFlag(VRESOURCEFLAG_FROM_FILE);
    pFont->UpdateTimeStamp();
    // Reached on success alone, so a file that failed is read again at the next LoadFont. The key
    // must be the one the look-up used, or later loads would not find the font.
    manager.AddResource(pFont, sKey);
    return pFont;
}

// Font description files (".fnt"): the bytes are parsed as the font manager parses a file;
// a description that is accepted must lay texts out into whole glyphs of six finite vertices
// within the room given, and measure them, whatever its metrics and kerning.
#include "Platform/Vision/Resources/VisFont.h"
#include "Platform/Vision/Resources/VisFontFile.h"
#include "Platform/Vision/VisRender2DInterface.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Texts laid out with every font: line feeds, a space, letters, a surrogate pair, a lone one.
const char16_t* const FIXED_TEXTS[] = {u"", u"A", u"AV Bxi", u"g\nA\n\nB", u"\U0001F6E9\xD800z", u"\n\n"};

void CheckLayout(const VisFont_cl& font, const std::u16string& sText)
{
    const int iRoom = 6 * static_cast<int>(sText.size());
    std::vector<VisVertex2D_t> vVertices(static_cast<size_t>(iRoom) + 1);
    VTextureObject* pTexture = nullptr;
    const int iCount = font.GenerateVertices(sText.c_str(), vVertices.data(), iRoom, pTexture);
    SKARROW_FUZZ_CHECK(iCount >= 0 && iCount <= iRoom);
    SKARROW_FUZZ_CHECK(iCount % 6 == 0);
    for (int i = 0; i < iCount; ++i)
    {
        const VisVertex2D_t& vertex = vVertices[static_cast<size_t>(i)];
        SKARROW_FUZZ_CHECK(std::isfinite(vertex.x) && std::isfinite(vertex.y));
        SKARROW_FUZZ_CHECK(std::isfinite(vertex.u) && std::isfinite(vertex.v));
    }
    VisRect_t rect;
    SKARROW_FUZZ_CHECK(font.GetTextDimension(sText.c_str(), -1, rect));
    SKARROW_FUZZ_CHECK(rect.m_fMinY <= rect.m_fMaxY);
    SKARROW_FUZZ_CHECK(std::isfinite(rect.m_fMaxX) && std::isfinite(rect.m_fMinY));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    SkarrowFuzz::ExpandInput(pData, uSize, static_cast<size_t>(VisFontFile::MAX_FILE_SIZE) + SkarrowFuzz::ABOVE_LIMIT);
    VisFontDescription_t description;
    std::string sError;
    if (!VisFontFile::Parse(reinterpret_cast<const char*>(pData), uSize, description, sError))
    {
        SKARROW_FUZZ_CHECK(!sError.empty());
        return 0;
    }
    SKARROW_FUZZ_CHECK(description.m_iLineHeight > 0 && description.m_iScaleW > 0 && description.m_iScaleH > 0);
    SKARROW_FUZZ_CHECK(!description.m_sPageFile.empty());
    SKARROW_FUZZ_CHECK(description.m_Glyphs.size() <= VisFontFile::MAX_GLYPHS);
    SKARROW_FUZZ_CHECK(description.m_Kernings.size() <= VisFontFile::MAX_KERNINGS);

    // The font without its page; texts of the fixed set and one made of the input's first
    // characters, two bytes each.
    VSmartPtr<VisFont_cl> spFont = new VisFont_cl("fuzz.fnt", description, nullptr);
    for (const char16_t* szText : FIXED_TEXTS)
        CheckLayout(*spFont, szText);
    std::u16string sFromInput;
    for (size_t i = 0; i + 1 < uSize && sFromInput.size() < 64; i += 2)
    {
        const char16_t cCharacter = static_cast<char16_t>(pData[i] | (pData[i + 1] << 8));
        if (cCharacter != 0)
            sFromInput.push_back(cCharacter);
    }
    CheckLayout(*spFont, sFromInput);
    return 0;
}

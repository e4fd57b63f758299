// The font description files the engine reads: the bitmap-font text format (".fnt"), one tag
// per line followed by key=value pairs:
//
//   info face="Arial" size=32 spacing=0,0        the spacing's first value is the pen's extra
//                                                 advance after every glyph (font units)
//   common lineHeight=32 base=26 scaleW=256 scaleH=256 pages=1
//   page id=0 file="Arial_0.dds"                  the glyph page, beside the .fnt file
//   char id=65 x=0 y=0 width=20 height=24 xoffset=0 yoffset=2 xadvance=21 page=0
//   kerning first=65 second=86 amount=-2
//
// Other tags ("chars", "kernings") and keys are skipped. Values are decimal integers; texts are
// in double quotes. The engine draws glyphs of page 0 only: glyphs of other pages are dropped
// with a warning when the font loads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

struct VisFontGlyph_t
{
    int32_t m_iX = 0;      // texels: the glyph's rectangle in the page
    int32_t m_iY = 0;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    int32_t m_iXOffset = 0;  // font units from the pen to the glyph's left edge
    int32_t m_iYOffset = 0;  // font units from the line's top down to the glyph's top edge
    int32_t m_iXAdvance = 0; // font units the pen moves on
    int32_t m_iPage = 0;
};

struct VisFontDescription_t
{
    std::string m_sFace;
    int32_t m_iLineHeight = 0; // font units: the font's height
    int32_t m_iBase = 0;
    int32_t m_iScaleW = 0;     // texels: the page's size the rectangles refer to
    int32_t m_iScaleH = 0;
    int32_t m_iPages = 0;
    int32_t m_iSpacing = 0;    // font units added to every advance
    std::string m_sPageFile;   // page 0, as written (relative to the .fnt file)
    std::unordered_map<uint32_t, VisFontGlyph_t> m_Glyphs;  // by code point
    std::unordered_map<uint64_t, int32_t> m_Kernings;       // (first << 32 | second) -> amount
    int m_iDroppedGlyphs = 0;  // glyphs on pages other than 0
};

namespace VisFontFile
{
// The largest file read, and the most glyphs and kerning pairs a font may have.
constexpr int64_t MAX_FILE_SIZE = 4 * 1024 * 1024;
constexpr size_t MAX_GLYPHS = 65536;
constexpr size_t MAX_KERNINGS = 262144;
// Limits of the numbers: code points, page sizes and glyph metrics.
constexpr uint32_t MAX_CODE_POINT = 0x10FFFF;
constexpr int32_t MAX_PAGE_SIZE = 16384;
constexpr int32_t MAX_METRIC = 16384; // font units or texels, either sign where signs are allowed
constexpr int32_t MAX_PAGES = 256;

// Reads a description from the text in memory. False, with the line and what is wrong in
// sError, when the text is not a font the engine takes (no "common" or page 0, a number out of
// its range or not a number, a size beyond the limits).
bool Parse(const char* pText, size_t uSize, VisFontDescription_t& description, std::string& sError);

uint64_t KerningKey(uint32_t uFirst, uint32_t uSecond);
} // namespace VisFontFile

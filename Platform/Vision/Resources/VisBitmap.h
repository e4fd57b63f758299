// A picture kept in memory for reading its texels on the CPU (density masks and other lookup
// tables), loaded from the first level of an uncompressed DDS file: 8-bit luminance or alpha,
// 16-bit 565 or 1555, 24-bit and 32-bit colour. Compressed files, files above MAX_FILE_SIZE
// and pictures above MAX_BITMAP_SIZE on a side are refused before their pixels are read. A
// failed load warns with the reason (VisGetLastResourceError) and gives null. Bitmaps are not
// shared resources: each load makes its own, released by its last reference.
#pragma once

#include "Platform/Vision/VRefCounter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One texel: red, green, blue, alpha, 0 to 255 each. Luminance gives red = green = blue with
// alpha 255; an alpha-only picture gives black with its alpha.
struct VisBitmapTexel_t
{
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
};

class VisBitmap_cl : public VRefCounter
{
public:
    // texels, the largest width or height taken
    static constexpr int32_t MAX_BITMAP_SIZE = 4096;
    // bytes, the largest file read: the header, the DX10 header and a largest picture's first
    // level of 32-bit texels, with room for a mip chain after it
    static constexpr int64_t MAX_FILE_SIZE = 148 + int64_t(MAX_BITMAP_SIZE) * MAX_BITMAP_SIZE * 4 * 2;

    // Loads the file through the file manager; null (warned) when it cannot.
    static VisBitmap_cl* LoadBitmapFromFile(const char* szFileName);
    // The same from a whole file in memory; null with the reason in sError.
    static VisBitmap_cl* LoadBitmapFromMemory(const uint8_t* pData, size_t uSize, const char* szName,
                                              std::string& sError);

    int32_t GetWidth() const { return m_iWidth; }
    int32_t GetHeight() const { return m_iHeight; }
    const std::string& GetFilename() const { return m_sName; }

    // The texel nearest to (u, v), 0 to 1 across the picture from its top-left corner; values
    // outside are held at the edge (a NaN reads the first texel).
    VisBitmapTexel_t LookupTexelColor(float fU, float fV) const;
    // The texel in column x, row y; the nearest edge texel outside.
    VisBitmapTexel_t GetTexel(int32_t iX, int32_t iY) const;

private:
    VisBitmap_cl() = default;

    std::string m_sName;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    std::vector<VisBitmapTexel_t> m_Texels; // row by row from the top
};

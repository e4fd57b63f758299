/*
 * Turns the first level of an uncompressed DDS file into an array of 8-bit RGBA texels and looks
 * texels up in it. LoadBitmapFromFile reads the whole file into a temporary buffer and passes it
 * to LoadBitmapFromMemory, which lets VisDDSHeader::Parse check the header and then decodes texel
 * by texel, so the bitmap keeps nothing of the buffer. Only the file version records the last
 * resource error and warns; the memory version just fills sError. LookupTexelColor turns
 * coordinates into a column and row and leaves the fetch to GetTexel.
 */
#include "Platform/Vision/Resources/VisBitmap.h"

#include "Platform/Vision/Resources/VisDDSHeader.h"
#include "Platform/Vision/Resources/VisResource.h"
#include "Platform/Vision/VisError.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"

#include <algorithm>
#include <cmath>

namespace
{
// The top byte is cast before its shift, since as a promoted int it could run into the sign bit;
// the lower three bytes fit an int.
uint32_t VisBitmapU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

// Bytes a texel takes in the file; 0 for a format the bitmap does not read.
int VisBitmapTexelBytes(VTextureFormat_e eFormat)
{
    switch (eFormat)
    {
    case VTEXTURE_FORMAT_L8:
    case VTEXTURE_FORMAT_A8:
        return 1;
    case VTEXTURE_FORMAT_R5G6B5:
    case VTEXTURE_FORMAT_A1R5G5B5:
        return 2;
    case VTEXTURE_FORMAT_R8G8B8:
        return 3;
    case VTEXTURE_FORMAT_A8R8G8B8:
    case VTEXTURE_FORMAT_X8R8G8B8:
    case VTEXTURE_FORMAT_A8B8G8R8:
        return 4;
    default:
        return 0;
    }
}

// Scales so that the largest value of iBits bits gives 255, rounding down. For 5 bits, 31 gives
// 255 and 16 gives 16 * 255 / 31 = 131.
uint8_t VisBitmapExpand(uint32_t uValue, int iBits) { return static_cast<uint8_t>(uValue * 255u / ((1u << iBits) - 1u)); }

// Reads as many bytes at p as VisBitmapTexelBytes gives for the format, so a format added to one
// switch needs its case in the other. Formats without a case give the zero texel.
VisBitmapTexel_t VisBitmapDecode(VTextureFormat_e eFormat, const uint8_t* p)
{
    VisBitmapTexel_t texel;
    switch (eFormat)
    {
    case VTEXTURE_FORMAT_L8:
        texel.r = texel.g = texel.b = p[0];
        texel.a = 255;
        break;
    case VTEXTURE_FORMAT_A8:
        texel.a = p[0];
        break;
    case VTEXTURE_FORMAT_R5G6B5:
    {
        const uint32_t u = p[0] | (p[1] << 8);
        texel.r = VisBitmapExpand((u >> 11) & 31u, 5);
        texel.g = VisBitmapExpand((u >> 5) & 63u, 6);
        texel.b = VisBitmapExpand(u & 31u, 5);
        texel.a = 255;
        break;
    }
    case VTEXTURE_FORMAT_A1R5G5B5:
    {
        const uint32_t u = p[0] | (p[1] << 8);
        texel.r = VisBitmapExpand((u >> 10) & 31u, 5);
        texel.g = VisBitmapExpand((u >> 5) & 31u, 5);
        texel.b = VisBitmapExpand(u & 31u, 5);
        texel.a = (u & 0x8000u) ? 255 : 0;
        break;
    }
    case VTEXTURE_FORMAT_R8G8B8:
        texel.b = p[0];
        texel.g = p[1];
        texel.r = p[2];
        texel.a = 255;
        break;
    case VTEXTURE_FORMAT_A8R8G8B8:
    case VTEXTURE_FORMAT_X8R8G8B8:
        texel.b = p[0];
        texel.g = p[1];
        texel.r = p[2];
        // The fourth byte of X8R8G8B8 is filler, so the texel is made opaque whatever it holds.
        texel.a = eFormat == VTEXTURE_FORMAT_A8R8G8B8 ? p[3] : 255;
        break;
    case VTEXTURE_FORMAT_A8B8G8R8:
        texel.r = p[0];
        texel.g = p[1];
        texel.b = p[2];
        texel.a = p[3];
        break;
    default:
        break;
    }
    return texel;
}
} // namespace

VisBitmap_cl* VisBitmap_cl::LoadBitmapFromMemory(const uint8_t* pData, size_t uSize, const char* szName,
                                                 std::string& sError)
{
    // Null with size 0 passes here and is refused by Parse as not being a DDS file.
    if (!pData && uSize > 0)
    {
        sError = "no data";
        return nullptr;
    }
    if (static_cast<uint64_t>(uSize) > static_cast<uint64_t>(MAX_FILE_SIZE))
    {
        sError = "the file is larger than " + std::to_string(MAX_FILE_SIZE) + " bytes";
        return nullptr;
    }
    // The picture's size, before the header is read whole and the pixels are counted.
    if (uSize >= 20 && VisBitmapU32(pData) == VisBitmapU32(reinterpret_cast<const uint8_t*>("DDS ")) &&
        (VisBitmapU32(pData + 12) > static_cast<uint32_t>(MAX_BITMAP_SIZE) ||
                        VisBitmapU32(pData + 16) > static_cast<uint32_t>(MAX_BITMAP_SIZE)))
    {
        // The file holds the height at byte 12 and the width at byte 16, so the two are turned
        // round to print width x height. The test for 20 bytes above covers both fields.
        sError = "size " + std::to_string(VisBitmapU32(pData + 16)) + " x " + std::to_string(VisBitmapU32(pData + 12)) +
                 " is above " + std::to_string(MAX_BITMAP_SIZE) + " on a side";
        return nullptr;
    }
    VisDDSInfo_t info;
    // The size goes in twice because the bytes at pData are the whole file here;
    // VisDDSHeader::Read passes only the start of one.
    if (!VisDDSHeader::Parse(pData, uSize, uSize, info, sError))
        return nullptr;
    const int iTexelBytes = VisBitmapTexelBytes(info.m_eFormat);
    if (iTexelBytes == 0)
    {
        sError = std::string("pixel format ") + VisTextureFormatName(info.m_eFormat) + " is compressed; a bitmap needs "
                 "uncompressed texels";
        return nullptr;
    }
    if (info.m_iWidth > MAX_BITMAP_SIZE || info.m_iHeight > MAX_BITMAP_SIZE)
    {
        sError = "size " + std::to_string(info.m_iWidth) + " x " + std::to_string(info.m_iHeight) + " is above " +
                 std::to_string(MAX_BITMAP_SIZE) + " on a side";
        return nullptr;
    }
    // The pixels follow the header, and the DX10 header when the pixel format names one.
    size_t uStart = VisDDSHeader::HEADER_SIZE;
    // Offsets count from the start of the file, 4 more than in Parse, which counts from behind the
    // magic. This choice of start must agree with Parse's, or the decoding would begin inside the
    // DX10 header or 20 bytes late.
    const uint32_t uPixelFlags = VisBitmapU32(pData + 80);
    const uint32_t uFourCC = VisBitmapU32(pData + 84);
    if ((uPixelFlags & 0x4u) && uFourCC == VisBitmapU32(reinterpret_cast<const uint8_t*>("DX10")))
        uStart += VisDDSHeader::DX10_HEADER_SIZE;
    // Parse checked that every level fits in the file; the first is read here.
    VisBitmap_cl* pBitmap = new VisBitmap_cl();
    pBitmap->m_sName = szName ? szName : "";
    pBitmap->m_iWidth = info.m_iWidth;
    pBitmap->m_iHeight = info.m_iHeight;
    pBitmap->m_Texels.resize(static_cast<size_t>(info.m_iWidth) * static_cast<size_t>(info.m_iHeight));
    // Rows follow each other without padding, as LevelSize counts them: a 3-texel row of R8G8B8
    // takes 9 bytes. One running pointer is therefore enough.
    const uint8_t* p = pData + uStart;
    for (VisBitmapTexel_t& texel : pBitmap->m_Texels)
    {
        texel = VisBitmapDecode(info.m_eFormat, p);
        p += iTexelBytes;
    }
    return pBitmap;
}

VisBitmap_cl* VisBitmap_cl::LoadBitmapFromFile(const char* szFileName)
{
    // Cleared first, so that after a successful load no reason from an earlier failure remains.
    VisSetLastResourceError(std::string());
    std::string sError;
    VisBitmap_cl* pBitmap = nullptr;
    IVFileInStream* pStream = (szFileName && *szFileName) ? Vision::File.Open(szFileName) : nullptr;
    if (!pStream)
        sError = (szFileName && *szFileName) ? "the file is not in the data directories" : "no file name given";
    else
    {
        const int64_t iSize = pStream->GetSize();
        if (iSize < 0 || iSize > MAX_FILE_SIZE)
            sError = "the file is larger than " + std::to_string(MAX_FILE_SIZE) + " bytes";
        else
        {
            std::vector<uint8_t> bytes(static_cast<size_t>(iSize));
            // A short read is refused before parsing, as the rest of the buffer would be zeros and
            // could pass for black texels.
            if (pStream->Read(bytes.data(), bytes.size()) != bytes.size())
                sError = "the file could not be read whole";
            else
                pBitmap = LoadBitmapFromMemory(bytes.data(), bytes.size(), szFileName, sError);
        }
        pStream->Close();
    }
    if (!pBitmap)
    {
        VisSetLastResourceError(sError);
        Vision::Error.Warning("VisBitmap_cl::LoadBitmapFromFile: bitmap '%s' cannot be loaded: %s",
                              szFileName ? szFileName : "", sError.c_str());
    }
    return pBitmap;
}

VisBitmapTexel_t VisBitmap_cl::GetTexel(int32_t iX, int32_t iY) const
{
    // Has to come before the clamps: without texels the upper bound would be -1, below the lower
    // bound 0, which std::clamp does not allow.
    if (m_Texels.empty())
        return VisBitmapTexel_t();
    iX = std::clamp(iX, 0, m_iWidth - 1);
    iY = std::clamp(iY, 0, m_iHeight - 1);
    return m_Texels[static_cast<size_t>(iY) * static_cast<size_t>(m_iWidth) + static_cast<size_t>(iX)];
}

VisBitmapTexel_t VisBitmap_cl::LookupTexelColor(float fU, float fV) const
{
    // Clamped as floats first, so that huge values never overflow the conversion.
    const auto ToTexel = [](float f, int32_t iSize) {
        // Written as a negation so that a NaN, for which every comparison is false, takes this way
        // out together with zero and negative values.
        if (!(f > 0.0f))
            return 0;
        // With a width of 4, 0.5 gives column 2 and 0.99 gives column 3. Exactly 1.0 gives 4, one
        // past the end, which the min below brings back to 3.
        const float fTexel = std::floor(std::min(f, 1.0f) * static_cast<float>(iSize));
        return std::min(static_cast<int32_t>(fTexel), iSize - 1);
    };
    return GetTexel(ToTexel(fU, m_iWidth), ToTexel(fV, m_iHeight));
}

/*
 * Checks the header of a 2D DDS texture and reports its size, mip count, pixel format and the
 * bytes its levels take. Read fetches the first bytes of a stream and gives them to Parse together
 * with the length of the whole file, so the pixel data is measured without being loaded. Parse
 * goes from the magic through the sizes and the pixel format to the mip chain, each step relying
 * on the ones before, and stops at the first problem with a reason in sError. The format comes
 * from a four-character code, a DXGI number or the bit masks, and LevelSize turns it into bytes.
 */
#include "Platform/Vision/Resources/VisDDSHeader.h"

#include "Platform/Vision/VisFileStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Header flags and pixel-format flags of the DDS format.
constexpr uint32_t DDPF_ALPHA = 0x2;
// This flag decides how the pixel format is read: with it the four-character code counts, without
// it the bit count and the masks.
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_RGB = 0x40;
constexpr uint32_t DDPF_LUMINANCE = 0x20000;
constexpr uint32_t DDSCAPS2_CUBEMAP = 0x200;
constexpr uint32_t DDSCAPS2_VOLUME = 0x200000;
constexpr uint32_t DDS_HEADER_SIZE_FIELD = 124;
constexpr uint32_t DDS_PIXELFORMAT_SIZE = 32;

// DXGI formats of the DX10 extension that map onto ours.
constexpr uint32_t DXGI_R8G8B8A8_UNORM = 28;
constexpr uint32_t DXGI_R8G8B8A8_UNORM_SRGB = 29;
constexpr uint32_t DXGI_BC1_UNORM = 71;
constexpr uint32_t DXGI_BC1_UNORM_SRGB = 72;
constexpr uint32_t DXGI_BC2_UNORM = 74;
constexpr uint32_t DXGI_BC2_UNORM_SRGB = 75;
constexpr uint32_t DXGI_BC3_UNORM = 77;
constexpr uint32_t DXGI_BC3_UNORM_SRGB = 78;
constexpr uint32_t DXGI_B8G8R8A8_UNORM = 87;
constexpr uint32_t DXGI_B8G8R8X8_UNORM = 88;
constexpr uint32_t D3D10_RESOURCE_DIMENSION_TEXTURE2D = 3;

// Puts the first character in the lowest byte, the order in which U32 reads the file, so the two
// can be compared directly: "DDS " is 0x20534444.
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

bool IsBlockFormat(VTextureFormat_e eFormat)
{
    return eFormat == VTEXTURE_FORMAT_DXT1 || eFormat == VTEXTURE_FORMAT_DXT3 || eFormat == VTEXTURE_FORMAT_DXT5;
}

// Block formats give 0 because they have no whole bytes per pixel; LevelSize deals with them
// before it asks here.
int BitsPerPixel(VTextureFormat_e eFormat)
{
    switch (eFormat)
    {
    case VTEXTURE_FORMAT_L8:
    case VTEXTURE_FORMAT_A8:
        return 8;
    case VTEXTURE_FORMAT_R5G6B5:
    case VTEXTURE_FORMAT_A1R5G5B5:
        return 16;
    case VTEXTURE_FORMAT_R8G8B8:
        return 24;
    case VTEXTURE_FORMAT_A8R8G8B8:
    case VTEXTURE_FORMAT_X8R8G8B8:
    case VTEXTURE_FORMAT_A8B8G8R8:
        return 32;
    default:
        return 0;
    }
}

// The format of an uncompressed pixel format by its bit count and masks.
VTextureFormat_e UncompressedFormat(uint32_t uFlags, uint32_t uBits, uint32_t uRed, uint32_t uGreen, uint32_t uBlue,
                                    uint32_t uAlpha)
{
    // Tested before the alpha and colour flags, so an 8-bit format with both luminance and alpha
    // set counts as L8.
    if ((uFlags & DDPF_LUMINANCE) && uBits == 8)
        return VTEXTURE_FORMAT_L8;
    if ((uFlags & DDPF_ALPHA) && !(uFlags & DDPF_RGB) && uBits == 8)
        return VTEXTURE_FORMAT_A8;
    if (!(uFlags & DDPF_RGB))
        return VTEXTURE_FORMAT_UNKNOWN;
    switch (uBits)
    {
    case 16:
        // The masks tell the two 16-bit layouts apart: green has six bits in 0x07E0 and five in
        // 0x03E0, which leaves the top bit of the second for alpha.
        if (uRed == 0xF800 && uGreen == 0x07E0 && uBlue == 0x001F)
            return VTEXTURE_FORMAT_R5G6B5;
        if (uRed == 0x7C00 && uGreen == 0x03E0 && uBlue == 0x001F)
            return VTEXTURE_FORMAT_A1R5G5B5;
        return VTEXTURE_FORMAT_UNKNOWN;
    case 24:
        return VTEXTURE_FORMAT_R8G8B8;
    case 32:
        // Red in bits 16 to 23 means the bytes lie in the file as blue, green, red. An alpha mask
        // of 0 marks the fourth byte as unused.
        if (uRed == 0x00FF0000 && uBlue == 0x000000FF)
            return uAlpha ? VTEXTURE_FORMAT_A8R8G8B8 : VTEXTURE_FORMAT_X8R8G8B8;
        // Here red is the first byte in the file. The format names run from the highest bits down,
        // so this one ends in R8.
        if (uRed == 0x000000FF && uBlue == 0x00FF0000)
            return VTEXTURE_FORMAT_A8B8G8R8;
        return VTEXTURE_FORMAT_UNKNOWN;
    default:
        return VTEXTURE_FORMAT_UNKNOWN;
    }
}

// The sRGB variants map to the same format as the linear ones, so the result no longer tells them
// apart. DXGI names the channels from the lowest byte up, the other way round from ours, which is
// why R8G8B8A8 becomes A8B8G8R8.
VTextureFormat_e DxgiFormat(uint32_t uDxgi)
{
    switch (uDxgi)
    {
    case DXGI_R8G8B8A8_UNORM:
    case DXGI_R8G8B8A8_UNORM_SRGB:
        return VTEXTURE_FORMAT_A8B8G8R8;
    case DXGI_B8G8R8A8_UNORM:
        return VTEXTURE_FORMAT_A8R8G8B8;
    case DXGI_B8G8R8X8_UNORM:
        return VTEXTURE_FORMAT_X8R8G8B8;
    case DXGI_BC1_UNORM:
    case DXGI_BC1_UNORM_SRGB:
        return VTEXTURE_FORMAT_DXT1;
    case DXGI_BC2_UNORM:
    case DXGI_BC2_UNORM_SRGB:
        return VTEXTURE_FORMAT_DXT3;
    case DXGI_BC3_UNORM:
    case DXGI_BC3_UNORM_SRGB:
        return VTEXTURE_FORMAT_DXT5;
    default:
        return VTEXTURE_FORMAT_UNKNOWN;
    }
}

// Counts the halvings of the longer side down to 1, plus the first level. 256 x 64 has 9 levels; a
// side of 5 goes 5, 2, 1 and has 3.
int MaxMipLevels(int32_t iWidth, int32_t iHeight)
{
    int iLevels = 1;
    for (int32_t iSize = std::max(iWidth, iHeight); iSize > 1; iSize /= 2)
        ++iLevels;
    return iLevels;
}

std::string Hex(uint32_t uValue)
{
    // "0x", eight digits and the terminator take 11 of the 16 characters.
    char szText[16];
    std::snprintf(szText, sizeof(szText), "0x%08X", uValue);
    return szText;
}
} // namespace

const char* VisTextureFormatName(VTextureFormat_e eFormat)
{
    switch (eFormat)
    {
    case VTEXTURE_FORMAT_L8:
        return "L8";
    case VTEXTURE_FORMAT_A8:
        return "A8";
    case VTEXTURE_FORMAT_R5G6B5:
        return "R5G6B5";
    case VTEXTURE_FORMAT_A1R5G5B5:
        return "A1R5G5B5";
    case VTEXTURE_FORMAT_R8G8B8:
        return "R8G8B8";
    case VTEXTURE_FORMAT_A8R8G8B8:
        return "A8R8G8B8";
    case VTEXTURE_FORMAT_X8R8G8B8:
        return "X8R8G8B8";
    case VTEXTURE_FORMAT_A8B8G8R8:
        return "A8B8G8R8";
    case VTEXTURE_FORMAT_DXT1:
        return "DXT1";
    case VTEXTURE_FORMAT_DXT3:
        return "DXT3";
    case VTEXTURE_FORMAT_DXT5:
        return "DXT5";
    default:
        return "unknown";
    }
}

// Works in 64 bits because the bit count outgrows 32 quickly: 16384 x 16384 at 32 bits a pixel is
// 2^33 bits. Sides below 1 count as 1, and an unknown format gives 0.
uint64_t VisDDSHeader::LevelSize(VTextureFormat_e eFormat, int32_t iWidth, int32_t iHeight)
{
    const uint64_t uWidth = static_cast<uint64_t>(std::max(iWidth, 1));
    const uint64_t uHeight = static_cast<uint64_t>(std::max(iHeight, 1));
    if (IsBlockFormat(eFormat))
    {
        const uint64_t uBlockBytes = eFormat == VTEXTURE_FORMAT_DXT1 ? 8 : 16;
        // Blocks cover 4 x 4 pixels and a partly used block is stored whole. A 5 x 5 DXT1 level
        // has 2 x 2 blocks and takes 32 bytes; a 1 x 1 level still takes 8.
        return ((uWidth + 3) / 4) * ((uHeight + 3) / 4) * uBlockBytes;
    }
    return uWidth * uHeight * static_cast<uint64_t>(BitsPerPixel(eFormat)) / 8;
}

bool VisDDSHeader::Parse(const uint8_t* pData, size_t uSize, uint64_t uFileSize, VisDDSInfo_t& info, std::string& sError)
{
    // Reset first and filled only after the last check, so a failed parse leaves the defaults and
    // not half a header.
    info = VisDDSInfo_t();
    if (uFileSize > static_cast<uint64_t>(MAX_FILE_SIZE))
    {
        sError = "the file is larger than " + std::to_string(MAX_FILE_SIZE) + " bytes";
        return false;
    }
    if (uSize < 4 || U32(pData) != FourCC('D', 'D', 'S', ' '))
    {
        sError = "not a DDS file (no \"DDS \" at its start)";
        return false;
    }
    // This tests the bytes at hand, while the message gives the length of the whole file. The
    // fixed offsets used below depend on it.
    if (uSize < HEADER_SIZE)
    {
        sError = "the file ends inside its header (" + std::to_string(uFileSize) + " bytes)";
        return false;
    }
    const uint8_t* pHeader = pData + 4;
    if (U32(pHeader) != DDS_HEADER_SIZE_FIELD || U32(pHeader + 72) != DDS_PIXELFORMAT_SIZE)
    {
        sError = "the header or pixel-format size is not the DDS one";
        return false;
    }
    // Offsets count from behind the four magic bytes. The height is stored before the width.
    const uint32_t uHeight = U32(pHeader + 8);
    const uint32_t uWidth = U32(pHeader + 12);
    const uint32_t uMipCount = U32(pHeader + 24);
    const uint32_t uPixelFlags = U32(pHeader + 76);
    const uint32_t uFourCC = U32(pHeader + 80);
    const uint32_t uBits = U32(pHeader + 84);
    const uint32_t uCaps2 = U32(pHeader + 108);
    // Compared while still unsigned, so a value from 0x80000000 up is refused here and cannot turn
    // negative in the casts to int32_t below.
    if (uWidth == 0 || uHeight == 0 || uWidth > static_cast<uint32_t>(MAX_TEXTURE_SIZE) ||
        uHeight > static_cast<uint32_t>(MAX_TEXTURE_SIZE))
    {
        sError = "size " + std::to_string(uWidth) + " x " + std::to_string(uHeight) + " is outside 1 to " +
                 std::to_string(MAX_TEXTURE_SIZE);
        return false;
    }
    if (uCaps2 & (DDSCAPS2_CUBEMAP | DDSCAPS2_VOLUME))
    {
        sError = "cube and volume textures are not 2D textures";
        return false;
    }
    size_t uPixelsStart = HEADER_SIZE;
    VTextureFormat_e eFormat = VTEXTURE_FORMAT_UNKNOWN;
    if (uPixelFlags & DDPF_FOURCC)
    {
        if (uFourCC == FourCC('D', 'X', 'T', '1'))
            eFormat = VTEXTURE_FORMAT_DXT1;
        else if (uFourCC == FourCC('D', 'X', 'T', '2') || uFourCC == FourCC('D', 'X', 'T', '3'))
            eFormat = VTEXTURE_FORMAT_DXT3;
        else if (uFourCC == FourCC('D', 'X', 'T', '4') || uFourCC == FourCC('D', 'X', 'T', '5'))
            eFormat = VTEXTURE_FORMAT_DXT5;
        else if (uFourCC == FourCC('D', 'X', '1', '0'))
        {
            if (uSize < HEADER_SIZE + DX10_HEADER_SIZE)
            {
                sError = "the file ends inside its DX10 header";
                return false;
            }
            const uint8_t* pDx10 = pData + HEADER_SIZE;
            // The array size at offset 12 may be 0 or 1; more would mean several textures one
            // after another.
            if (U32(pDx10 + 4) != D3D10_RESOURCE_DIMENSION_TEXTURE2D || U32(pDx10 + 12) > 1)
            {
                sError = "the DX10 header does not describe one 2D texture";
                return false;
            }
            eFormat = DxgiFormat(U32(pDx10));
            if (eFormat == VTEXTURE_FORMAT_UNKNOWN)
            {
                sError = "DXGI format " + std::to_string(U32(pDx10)) + " is not supported";
                return false;
            }
            // The pixels begin behind the second header, so the size test further down has to
            // count it.
            uPixelsStart += DX10_HEADER_SIZE;
        }
        else
        {
            sError = "compression " + Hex(uFourCC) + " is not supported";
            return false;
        }
    }
    else
    {
        eFormat = UncompressedFormat(uPixelFlags, uBits, U32(pHeader + 88), U32(pHeader + 92), U32(pHeader + 96),
                                     U32(pHeader + 100));
        if (eFormat == VTEXTURE_FORMAT_UNKNOWN)
        {
            sError = "pixel format (flags " + Hex(uPixelFlags) + ", " + std::to_string(uBits) + " bits) is not supported";
            return false;
        }
    }
    const int32_t iWidth = static_cast<int32_t>(uWidth);
    const int32_t iHeight = static_cast<int32_t>(uHeight);
    const int iMaxLevels = MaxMipLevels(iWidth, iHeight);
    // A count of 0 means that the file has just its first level. The cap at 32 keeps the cast in
    // range and hides no bad count, as an int32_t side has at most 31 levels and 32 still fails
    // the next test.
    const int iLevels = uMipCount == 0 ? 1 : static_cast<int>(std::min<uint32_t>(uMipCount, 32));
    if (iLevels > iMaxLevels)
    {
        sError = std::to_string(uMipCount) + " mip levels are more than a " + std::to_string(uWidth) + " x " +
                 std::to_string(uHeight) + " texture has";
        return false;
    }
    // A 4 x 4 DXT1 texture with 3 levels adds 8 + 8 + 8 = 24 bytes, since the 2 x 2 and 1 x 1
    // levels take a block each. In a long narrow texture the shorter side stays at 1 while the
    // other shrinks.
    uint64_t uDataSize = 0;
    for (int i = 0; i < iLevels; ++i)
        uDataSize += LevelSize(eFormat, std::max(iWidth >> i, 1), std::max(iHeight >> i, 1));
    // Only too few bytes are an error; bytes after the last level are accepted.
    if (uFileSize < uPixelsStart + uDataSize)
    {
        sError = "the file is truncated: its " + std::to_string(iLevels) + " level(s) of " + VisTextureFormatName(eFormat) +
                 " need " + std::to_string(uPixelsStart + uDataSize) + " bytes, it has " + std::to_string(uFileSize);
        return false;
    }
    info.m_iWidth = iWidth;
    info.m_iHeight = iHeight;
    info.m_iMipLevels = iLevels;
    info.m_eFormat = eFormat;
    info.m_uDataSize = uDataSize;
    return true;
}

bool VisDDSHeader::Read(IVFileInStream* pStream, VisDDSInfo_t& info, std::string& sError)
{
    if (!pStream)
    {
        sError = "no file";
        return false;
    }
    // The stream is expected at its start, since the first bytes read are taken for the magic. It
    // is not closed here.
    const int64_t iFileSize = pStream->GetSize();
    uint8_t aHeader[HEADER_SIZE + DX10_HEADER_SIZE];
    std::memset(aHeader, 0, sizeof(aHeader));
    const size_t uRead = pStream->Read(aHeader, sizeof(aHeader));
    // A file shorter than the buffer is no error by itself: uRead tells Parse how much is real,
    // and a DX10 header is asked for only when the code names one. A negative length becomes 0,
    // which fails the size test in Parse at the latest.
    return Parse(aHeader, uRead, iFileSize < 0 ? 0 : static_cast<uint64_t>(iFileSize), info, sError);
}

// Texture files (DDS) as the texture manager loads them: Vision::TextureManager.Load2DTexture
// on "Textures/fuzz.dds", a file of a data root in memory that begins with the input. The header
// reader reads the first 148 bytes and checks the file's size against the levels its header
// declares and against the largest file read, so a file's length matters more than its pixels:
// byte 32, the first of the header's reserved words, which the reader skips, picks how long the
// file is (a texture file as it stands, with reserved words of 0, is read as it stands): bits 0-1
// pick the input as it stands, the input
// followed by zeros up to exactly the size its levels need (when its header reads at any size),
// one byte short of it, or a size about the largest file read (bits 2-3: one byte below, at,
// one byte above it); bit 4 asks for a generated chain of levels. The zeros are served without
// being kept, so a 512 MB file costs nothing.
//
// Promises: a texture that loads has a size within the limits, a known format, at most the
// levels its size allows, and a file long enough for them; its size and levels agree with the
// header reader's own; loading it again, by another spelling of its path, gives the same texture
// without reading the file again; a refused file leaves no texture and a reason; once released
// and purged, no texture is left.
//
// SKARROW_FUZZ_WRITE_SEEDS=<folder> makes the target write its seeds there (headers of every
// pixel format the reader takes, each asking for the size its levels need), then end
// (Tests/Fuzz/make_corpus.sh does this); the sample data's textures seed it too.
#include "Platform/Vision/Resources/VisDDSHeader.h"
#include "Platform/Vision/Resources/VisResource.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{

SkarrowVisionFuzz::CMemoryFileSystem* g_pTextureRoot = nullptr;

// Levels of a texture of that size with a full chain.
int32_t FullChainLevels(int32_t iWidth, int32_t iHeight)
{
    int32_t iLevels = 1;
    for (int32_t iSize = std::max(iWidth, iHeight); iSize > 1; iSize /= 2)
        ++iLevels;
    return iLevels;
}
void PutTextureU32(std::vector<uint8_t>& vFile, size_t uOffset, uint32_t uValue)
{
    for (int i = 0; i < 4; ++i)
        vFile[uOffset + static_cast<size_t>(i)] = static_cast<uint8_t>(uValue >> (8 * i));
}

// A DDS header (and DX10 extension when uDxgi is not 0) without pixels; byte 32 asks for the
// size the levels need.
std::vector<uint8_t> TextureHeader(uint32_t uWidth, uint32_t uHeight, uint32_t uMips, uint32_t uPixelFlags,
                                   const char* szFourCC, uint32_t uBits, const uint32_t (&aMasks)[4], uint32_t uDxgi)
{
    std::vector<uint8_t> vFile(VisDDSHeader::HEADER_SIZE + (uDxgi ? VisDDSHeader::DX10_HEADER_SIZE : 0), 0);
    vFile[0] = 'D';
    vFile[1] = 'D';
    vFile[2] = 'S';
    vFile[3] = ' ';
    PutTextureU32(vFile, 4, 124);
    PutTextureU32(vFile, 8, 0x1007 | (uMips ? 0x20000 : 0));
    PutTextureU32(vFile, 12, uHeight);
    PutTextureU32(vFile, 16, uWidth);
    PutTextureU32(vFile, 28, uMips);
    vFile[32] = 1;
    PutTextureU32(vFile, 76, 32);
    PutTextureU32(vFile, 80, uPixelFlags);
    if (szFourCC)
        for (int i = 0; i < 4; ++i)
            vFile[84 + static_cast<size_t>(i)] = static_cast<uint8_t>(szFourCC[i]);
    PutTextureU32(vFile, 88, uBits);
    for (int i = 0; i < 4; ++i)
        PutTextureU32(vFile, 92 + 4 * static_cast<size_t>(i), aMasks[i]);
    PutTextureU32(vFile, 108, 0x1000);
    if (uDxgi)
    {
        PutTextureU32(vFile, 128, uDxgi);
        PutTextureU32(vFile, 132, 3); // a 2D texture
        PutTextureU32(vFile, 140, 1); // one in the array
    }
    return vFile;
}

void WriteTextureSeeds(const char* szFolder)
{
    const uint32_t aNone[4] = {0, 0, 0, 0};
    const uint32_t aArgb[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    const uint32_t aAbgr[4] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
    const uint32_t aRgb565[4] = {0xF800, 0x07E0, 0x001F, 0};
    const uint32_t aLuminance[4] = {0xFF, 0, 0, 0};
    const struct
    {
        const char* m_szName;
        std::vector<uint8_t> m_vFile;
    } seeds[] = {
        {"dxt1-mips", TextureHeader(256, 128, 9, 0x4, "DXT1", 0, aNone, 0)},
        {"dxt5", TextureHeader(64, 64, 0, 0x4, "DXT5", 0, aNone, 0)},
        {"dx10-bc3-mips", TextureHeader(16384, 16, 15, 0x4, "DX10", 0, aNone, 77)},
        {"a8r8g8b8", TextureHeader(3, 5, 3, 0x41, nullptr, 32, aArgb, 0)},
        {"a8b8g8r8", TextureHeader(1, 1, 1, 0x41, nullptr, 32, aAbgr, 0)},
        {"r5g6b5", TextureHeader(17, 9, 0, 0x40, nullptr, 16, aRgb565, 0)},
        {"l8", TextureHeader(7, 300, 0, 0x20000, nullptr, 8, aLuminance, 0)},
    };
    for (const auto& seed : seeds)
    {
        std::ofstream file(std::string(szFolder) + "/" + seed.m_szName + ".dds", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(seed.m_vFile.data()), static_cast<std::streamsize>(seed.m_vFile.size()));
        if (!file)
            SkarrowFuzz::Fail("a seed cannot be written");
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::WriteSeedsIfAsked(WriteTextureSeeds);
    g_pTextureRoot = SkarrowVisionFuzz::MountMemoryRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    const uint8_t uChoice = uSize > 32 ? pData[32] : 0;
    const uint8_t* pFile = pData;
    const size_t uFile = uSize;

    // The header as the reader sees it: the input's bytes, then the zeros that follow them.
    uint8_t aHeader[VisDDSHeader::HEADER_SIZE + VisDDSHeader::DX10_HEADER_SIZE] = {};
    std::memcpy(aHeader, pFile, std::min(uFile, sizeof(aHeader)));
    // What it declares, in a file of any length within the limit.
    VisDDSInfo_t declared;
    std::string sDeclaredError;
    const bool bDeclares = VisDDSHeader::Parse(aHeader, sizeof(aHeader),
                                               static_cast<uint64_t>(VisDDSHeader::MAX_FILE_SIZE), declared, sDeclaredError);
    // The DX10 extension follows the header when the pixel format says "DX10" by its code.
    const bool bDx10 = (aHeader[80] & 0x4) && aHeader[84] == 'D' && aHeader[85] == 'X' && aHeader[86] == '1' &&
                       aHeader[87] == '0';
    const uint64_t uPixelsStart = VisDDSHeader::HEADER_SIZE + (bDx10 ? VisDDSHeader::DX10_HEADER_SIZE : 0);

    // The file's length beyond the input.
    uint64_t uTail = 0;
    switch (uChoice & 3)
    {
    case 1:
    case 2:
        if (bDeclares)
        {
            const uint64_t uNeeded = uPixelsStart + declared.m_uDataSize - ((uChoice & 3) == 2 ? 1 : 0);
            uTail = uNeeded > uFile ? uNeeded - uFile : 0;
        }
        break;
    case 3:
    {
        const uint64_t uLength = static_cast<uint64_t>(VisDDSHeader::MAX_FILE_SIZE) - 1 + ((uChoice >> 2) & 3) % 3;
        uTail = uLength > uFile ? uLength - uFile : 0;
        break;
    }
    default:
        break;
    }
    const uint64_t uLength = uFile + uTail;
    // What the header reader makes of the file's first bytes at the file's length.
    VisDDSInfo_t expected;
    std::string sExpectedError;
    const bool bHeaderReads =
        VisDDSHeader::Parse(aHeader, static_cast<size_t>(std::min<uint64_t>(uLength, sizeof(aHeader))), uLength, expected,
                            sExpectedError);
    g_pTextureRoot->SetFile("Textures/fuzz.dds", pFile, uFile, uTail);

    const int iLoadsBefore = Vision::TextureManager.GetFileLoadCount();
    const int iFlags = (uChoice & 0x10) ? VTM_FLAG_MIPMAPS : VTM_FLAG_DEFAULT;
    VTextureObject* pTexture = Vision::TextureManager.Load2DTexture("Textures/fuzz.dds", iFlags);
    SKARROW_FUZZ_CHECK(Vision::TextureManager.GetFileLoadCount() == iLoadsBefore + 1);
    if (!pTexture)
    {
        SKARROW_FUZZ_CHECK(*VisGetLastResourceError() != 0);
        SKARROW_FUZZ_CHECK(VTextureObject::GetLiveTextureCount() == 0);
        // The size limit is checked first: a file above it is refused for its size, whatever
        // its header says; a file within it whose header reads is refused only when it is too
        // short for its levels.
        if (uLength > static_cast<uint64_t>(VisDDSHeader::MAX_FILE_SIZE))
            SKARROW_FUZZ_CHECK(std::string(VisGetLastResourceError()).find("larger than") != std::string::npos);
        else
            SKARROW_FUZZ_CHECK(!bDeclares || uLength < uPixelsStart + declared.m_uDataSize);
        SKARROW_FUZZ_CHECK(!bHeaderReads);
        return 0;
    }
    SKARROW_FUZZ_CHECK(uLength <= static_cast<uint64_t>(VisDDSHeader::MAX_FILE_SIZE));
    SKARROW_FUZZ_CHECK(bHeaderReads);
    const int32_t iWidth = pTexture->GetTextureWidth();
    const int32_t iHeight = pTexture->GetTextureHeight();
    SKARROW_FUZZ_CHECK(iWidth >= 1 && iWidth <= VisDDSHeader::MAX_TEXTURE_SIZE);
    SKARROW_FUZZ_CHECK(iHeight >= 1 && iHeight <= VisDDSHeader::MAX_TEXTURE_SIZE);
    SKARROW_FUZZ_CHECK(iWidth == expected.m_iWidth && iHeight == expected.m_iHeight);
    SKARROW_FUZZ_CHECK(pTexture->GetTextureFormat() == expected.m_eFormat);
    SKARROW_FUZZ_CHECK(pTexture->GetTextureFormat() != VTEXTURE_FORMAT_UNKNOWN);
    SKARROW_FUZZ_CHECK(pTexture->GetFileMipLevelCount() == expected.m_iMipLevels);
    SKARROW_FUZZ_CHECK(expected.m_iMipLevels >= 1 && expected.m_iMipLevels <= FullChainLevels(iWidth, iHeight));
    SKARROW_FUZZ_CHECK(pTexture->GetMipMapLevelCount() ==
                       (iFlags == VTM_FLAG_MIPMAPS && expected.m_iMipLevels == 1 ? FullChainLevels(iWidth, iHeight)
                                                                                : expected.m_iMipLevels));
    uint64_t uDataSize = 0;
    for (int32_t i = 0; i < expected.m_iMipLevels; ++i)
        uDataSize += VisDDSHeader::LevelSize(expected.m_eFormat, std::max(iWidth >> i, 1), std::max(iHeight >> i, 1));
    SKARROW_FUZZ_CHECK(uDataSize == expected.m_uDataSize);
    SKARROW_FUZZ_CHECK(uLength >= uPixelsStart + uDataSize);

    // Found again under another spelling, without reading the file.
    SKARROW_FUZZ_CHECK(Vision::TextureManager.Load2DTexture("textures\\FUZZ.DDS", iFlags) == pTexture);
    SKARROW_FUZZ_CHECK(Vision::TextureManager.GetFileLoadCount() == iLoadsBefore + 1);

    Vision::ResourceSystem.PurgeAllResources();
    SKARROW_FUZZ_CHECK(VTextureObject::GetLiveTextureCount() == 0);
    SKARROW_FUZZ_CHECK(Vision::TextureManager.FindTexture("Textures/fuzz.dds") == nullptr);
    return 0;
}

// Cloud density masks as a fog layer reads them: CCloudMask on "fuzz.dds" in the cloud texture
// folder of a data root in memory holding the input, and the engine's bitmap reader
// (VisBitmap_cl) on the same bytes. Byte 32 (a reserved word of the header, which the reader
// skips) can ask for the file to run on with zeros to about the largest file read (bit 0), so
// that the size limit, checked first, is reached without keeping such a file.
//
// Promises: a mask that loads is a bitmap within the size limits whose every lookup (corners,
// the middle, outside the picture, NaN) gives a texel of the picture and the same first
// component through the mask; a refused file leaves no mask, a reason and a bad-input report;
// the file reader and the memory reader agree.
//
// SKARROW_FUZZ_WRITE_SEEDS=<folder> writes the seeds (luminance, alpha, 16, 24 and 32-bit files
// and a compressed one), then ends; the sample masks and the ImageMagick fixtures seed it too.
#include "Game/World/Clouds/CloudMask.h"
#include "Platform/Vision/Resources/VisBitmap.h"
#include "Platform/Vision/Resources/VisResource.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace
{
SkarrowVisionFuzz::CMemoryFileSystem* g_pMaskRoot = nullptr;
int g_iMaskBadInputs = 0;

void PutMaskU32(std::vector<uint8_t>& vFile, size_t uOffset, uint32_t uValue)
{
    for (int i = 0; i < 4; ++i)
        vFile[uOffset + static_cast<size_t>(i)] = static_cast<uint8_t>(uValue >> (8 * i));
}

std::vector<uint8_t> MaskFile(uint32_t uWidth, uint32_t uHeight, uint32_t uPixelFlags, const char* szFourCC,
                              uint32_t uBits, uint32_t uRed, uint32_t uGreen, uint32_t uBlue, uint32_t uAlpha,
                              size_t uPixelBytes)
{
    std::vector<uint8_t> vFile(128, 0);
    vFile[0] = 'D';
    vFile[1] = 'D';
    vFile[2] = 'S';
    vFile[3] = ' ';
    PutMaskU32(vFile, 4, 124);
    PutMaskU32(vFile, 8, 0x1007);
    PutMaskU32(vFile, 12, uHeight);
    PutMaskU32(vFile, 16, uWidth);
    PutMaskU32(vFile, 76, 32);
    PutMaskU32(vFile, 80, uPixelFlags);
    if (szFourCC)
        std::memcpy(&vFile[84], szFourCC, 4);
    PutMaskU32(vFile, 88, uBits);
    PutMaskU32(vFile, 92, uRed);
    PutMaskU32(vFile, 96, uGreen);
    PutMaskU32(vFile, 100, uBlue);
    PutMaskU32(vFile, 104, uAlpha);
    PutMaskU32(vFile, 108, 0x1000);
    for (size_t i = 0; i < uPixelBytes; ++i)
        vFile.push_back(static_cast<uint8_t>(i * 37));
    return vFile;
}

void WriteMaskSeeds(const char* szFolder)
{
    const struct
    {
        const char* m_szName;
        std::vector<uint8_t> m_vFile;
    } seeds[] = {
        {"l8", MaskFile(8, 4, 0x20000, nullptr, 8, 0xFF, 0, 0, 0, 32)},
        {"a8", MaskFile(4, 4, 0x2, nullptr, 8, 0, 0, 0, 0xFF, 16)},
        {"r5g6b5", MaskFile(3, 3, 0x40, nullptr, 16, 0xF800, 0x07E0, 0x001F, 0, 18)},
        {"r8g8b8", MaskFile(2, 5, 0x40, nullptr, 24, 0xFF0000, 0xFF00, 0xFF, 0, 30)},
        {"a8r8g8b8", MaskFile(4, 2, 0x41, nullptr, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, 32)},
        {"dxt1", MaskFile(4, 4, 0x4, "DXT1", 0, 0, 0, 0, 0, 8)},
    };
    for (const auto& seed : seeds)
    {
        std::ofstream file(std::string(szFolder) + "/" + seed.m_szName + ".dds", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(seed.m_vFile.data()), static_cast<std::streamsize>(seed.m_vFile.size()));
        if (!file)
            SkarrowFuzz::Fail("a seed cannot be written");
    }
}

bool SameTexel(const VisBitmapTexel_t& a, const VisBitmapTexel_t& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::WriteSeedsIfAsked(WriteMaskSeeds);
    g_pMaskRoot = SkarrowVisionFuzz::MountMemoryRoot();
    OrvexSetBadInputSink([](const char*, const char*) { ++g_iMaskBadInputs; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    const bool bLong = uSize > 32 && (pData[32] & 1);
    const uint64_t uTail = bLong ? static_cast<uint64_t>(VisBitmap_cl::MAX_FILE_SIZE) + 1 - uSize : 0;
    g_pMaskRoot->SetFile("VorennaProject/Models/Clouds/Textures/fuzz.dds", pData, uSize, uTail);

    std::string sError;
    VisBitmap_cl* pMemory = bLong ? nullptr : VisBitmap_cl::LoadBitmapFromMemory(pData, uSize, "fuzz", sError);
    if (pMemory)
        pMemory->AddRef();
    const int iBadBefore = g_iMaskBadInputs;
    CCloudMask mask("fuzz.dds");
    SKARROW_FUZZ_CHECK(mask.IsLoaded() == (pMemory != nullptr));
    if (!mask.IsLoaded())
    {
        SKARROW_FUZZ_CHECK(g_iMaskBadInputs == iBadBefore + 1);
        SKARROW_FUZZ_CHECK(*VisGetLastResourceError() != 0);
        if (bLong)
        {
            if (std::string(VisGetLastResourceError()).find("larger than") == std::string::npos)
                std::fprintf(stderr, "reason: %s\n", VisGetLastResourceError());
            SKARROW_FUZZ_CHECK(std::string(VisGetLastResourceError()).find("larger than") != std::string::npos);
        }
        SKARROW_FUZZ_CHECK(bLong || !sError.empty());
        return 0;
    }
    SKARROW_FUZZ_CHECK(g_iMaskBadInputs == iBadBefore);
    SKARROW_FUZZ_CHECK(pMemory->GetWidth() >= 1 && pMemory->GetWidth() <= VisBitmap_cl::MAX_BITMAP_SIZE);
    SKARROW_FUZZ_CHECK(pMemory->GetHeight() >= 1 && pMemory->GetHeight() <= VisBitmap_cl::MAX_BITMAP_SIZE);
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float afAt[] = {0.0f, 0.5f, 0.999f, 1.0f, -3.0f, 7.0f, fNaN, 1e30f};
    for (float u : afAt)
        for (float v : afAt)
        {
            const VisBitmapTexel_t texel = pMemory->LookupTexelColor(u, v);
            const int32_t x = std::isnan(u) || u <= 0.0f ? 0 : u >= 1.0f ? pMemory->GetWidth() - 1
                              : std::min(static_cast<int32_t>(u * static_cast<float>(pMemory->GetWidth())), pMemory->GetWidth() - 1);
            const int32_t y = std::isnan(v) || v <= 0.0f ? 0 : v >= 1.0f ? pMemory->GetHeight() - 1
                              : std::min(static_cast<int32_t>(v * static_cast<float>(pMemory->GetHeight())), pMemory->GetHeight() - 1);
            SKARROW_FUZZ_CHECK(SameTexel(texel, pMemory->GetTexel(x, y)));
            SKARROW_FUZZ_CHECK(mask.Lookup(u, v) == texel.r);
        }
    pMemory->Release();
    return 0;
}

// Tree collision maps ("TreeCollisionMaps/<terrain>TreeMap"): the first byte chooses the grid
// side N (4 to 256, a multiple of 4), the rest is the map file, served from a data root in
// memory and read by CTreeCollisionMap as the world reads it. A file of exactly 2 + N x N / 4
// bytes is taken whole and unreported; a shorter one keeps what it has and is 0 beyond, a
// longer one is cut; each of those is one report. Every cell is a class 0 to 3 equal to its bits
// in the file, every canopy height answered lies between 0 and the highest.
#include "Game/World/TreeMaps/TreeCollisionMap.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"

#include <cmath>
#include <cstdint>

namespace
{
SkarrowVisionFuzz::CMemoryFileSystem* g_pTreeMapRoot = nullptr;
constexpr const char* kTreeMapFuzzTerrain = "Britain_MS_01/Terrain.vtc";
constexpr const char* kTreeMapFuzzFile = "TreeCollisionMaps/Britain_MS_01/TreeMap";
constexpr size_t kTreeMapFuzzMaxInput = 1 + 2 + 256 * 64 + 64;
int g_iTreeMapFuzzReports = 0;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_pTreeMapRoot = SkarrowVisionFuzz::MountMemoryRoot();
    OrvexSetBadInputSink([](const char*, const char*) { ++g_iTreeMapFuzzReports; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize < 1 || uSize > kTreeMapFuzzMaxInput)
        return -1;
    const int32_t n = 4 * (1 + pData[0] % 64);
    const uint8_t* pFile = pData + 1;
    const size_t uFile = uSize - 1;
    const size_t uExpected = 2 + static_cast<size_t>(n) * static_cast<size_t>(n / 4);
    g_pTreeMapRoot->SetFile(kTreeMapFuzzFile, pFile, uFile);
    g_iTreeMapFuzzReports = 0;
    const CTreeCollisionMap map("fuzz.vscene", true, n, kTreeMapFuzzTerrain);
    SKARROW_FUZZ_CHECK(map.IsEnabled() && map.IsFileLoaded());
    SKARROW_FUZZ_CHECK(g_iTreeMapFuzzReports == (uFile == uExpected ? 0 : 1));
    SKARROW_FUZZ_CHECK(map.GetMinCanopyHeight() == (uFile >= 1 ? static_cast<float>(pFile[0]) : 0.0f));
    SKARROW_FUZZ_CHECK(map.GetMaxCanopyHeight() == (uFile >= 2 ? static_cast<float>(pFile[1]) : 0.0f));
    for (int y = -1; y <= n; ++y)
        for (int x = -1; x <= n; ++x)
        {
            const int iClass = map.GetCell(x, y);
            if (x < 0 || y < 0 || x >= n || y >= n)
            {
                SKARROW_FUZZ_CHECK(iClass == 0);
                continue;
            }
            const size_t uByte = 2 + static_cast<size_t>(y) * static_cast<size_t>(n / 4) + static_cast<size_t>(x / 4);
            const int c = x % 4;
            const int iExpected =
                uByte < uFile ? ((pFile[uByte] >> (2 * c + 1)) & 1) + 2 * ((pFile[uByte] >> (2 * c)) & 1) : 0;
            SKARROW_FUZZ_CHECK(iClass == iExpected);
        }
    const float fCell = CTreeCollisionMap::WORLD_SIZE / static_cast<float>(n);
    for (float fY = CTreeCollisionMap::WORLD_MIN - fCell; fY <= -CTreeCollisionMap::WORLD_MIN + fCell; fY += 997.0f)
        for (float fX = CTreeCollisionMap::WORLD_MIN - fCell; fX <= -CTreeCollisionMap::WORLD_MIN + fCell; fX += 991.0f)
        {
            const float fDensity = map.GetDensityAt(OrvexVector3f(fX, fY, 0.0f));
            SKARROW_FUZZ_CHECK(std::isfinite(fDensity) && fDensity >= 0.0f &&
                               fDensity <= map.GetMaxCanopyHeight() * (1.0f + 1e-6f));
        }
    SKARROW_FUZZ_CHECK(map.GetDensityAt(OrvexVector3f(NAN, 0.0f, 0.0f)) >= 0.0f);
    return 0;
}

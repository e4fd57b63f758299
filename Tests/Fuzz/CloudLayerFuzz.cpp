// Cloud generation from arbitrary layer descriptions: the input's bytes fill one or two
// STerrainCloudConfig records field by field (any int32 and float, NaN and infinities included;
// the type one of the four names; additional clouds) and a game type; or, after "TDSC", they
// are a terrain record of the game-data file (STerrainDesc::ReadBinary), whose first two cloud
// layers are taken as the game takes them. CCloudsSystem builds the layers without engine
// resources, over a ground that rises and falls, and each layer is then prepared for a view and
// asked whether boxes are in its clouds.
//
// SKARROW_FUZZ_WRITE_SEEDS=<folder> writes the sample data's terrains that have cloud layers (from
// the build's game-data file) as terrain records, and four inputs of plain values.
//
// Promises: generation ends (bounded tries; libFuzzer's timeout catches a hang); a layer of
// an unknown type, or whose description is outside the limits, is empty; a layer holds at most
// Count clouds plus what groups and additional clouds add; every cloud lies in the quadtree
// (its own middle is in a cloud); the quadtree answers as a scan of every cloud; a view's
// instances are the visible clouds' particles, no more; the same description gives the same
// clouds again; a description that fails its check is an empty layer; a view builds no more
// than its budget of particles.
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainDesc.h"
#include "OrvexEngine/Interface/Useful/IO/MemoryStream.h"
#include "Game/World/Clouds/CloudRand.h"
#include "Game/World/Clouds/CloudsSystem.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const g_aszCloudFuzzTypes[] = {"cumulus", "fog", "fog_over_terrain", "stratus"};

float CloudFuzzReal(FuzzedDataProvider& input)
{
    // Mostly plain values in a sensible range, sometimes any bit pattern.
    if (input.ConsumeBool())
        return input.ConsumeFloatingPointInRange<float>(-30000.0f, 30000.0f);
    return input.ConsumeFloatingPoint<float>();
}

STerrainCloudConfig CloudFuzzLayer(FuzzedDataProvider& input)
{
    STerrainCloudConfig layer;
    layer.m_sType = g_aszCloudFuzzTypes[input.ConsumeIntegralInRange<int>(0, 3)];
    layer.m_iCount = input.ConsumeBool() ? input.ConsumeIntegralInRange<int32_t>(-2, 400) : input.ConsumeIntegral<int32_t>();
    layer.m_fDensity = CloudFuzzReal(input);
    layer.m_fMinAltitude = CloudFuzzReal(input);
    layer.m_fMaxAltitude = CloudFuzzReal(input);
    layer.m_fLod1Distance = CloudFuzzReal(input);
    layer.m_fLod2Distance = CloudFuzzReal(input);
    layer.m_fParticleCloudScale = CloudFuzzReal(input);
    layer.m_fCloudScale = CloudFuzzReal(input);
    for (float& fPoint : layer.m_afPoints)
        fPoint = CloudFuzzReal(input);
    layer.m_vLightDir = OrvexVector3f(CloudFuzzReal(input), CloudFuzzReal(input), CloudFuzzReal(input));
    layer.m_fCloudHeight = CloudFuzzReal(input);
    layer.m_iCloudsInGroupMin = input.ConsumeBool() ? input.ConsumeIntegralInRange<int32_t>(-2, 12) : input.ConsumeIntegral<int32_t>();
    layer.m_iCloudsInGroupMax = input.ConsumeBool() ? input.ConsumeIntegralInRange<int32_t>(-2, 12) : input.ConsumeIntegral<int32_t>();
    layer.m_fGroupScale = CloudFuzzReal(input);
    layer.m_iPositionSeed = input.ConsumeIntegral<int32_t>();
    layer.m_iShapeSeed = input.ConsumeIntegral<int32_t>();
    const int iExtra = input.ConsumeIntegralInRange<int>(0, 3);
    for (int i = 0; i < iExtra; ++i)
        layer.m_AdditionalClouds.PushBack(OrvexVector3f(CloudFuzzReal(input), CloudFuzzReal(input), CloudFuzzReal(input)));
    return layer;
}

float CloudFuzzGround(float fX, float fY) { return 100.0f + 100.0f * std::sin(fX * 0.001f) * std::cos(fY * 0.001f); }

// The mark of an input that is a terrain record.
constexpr char TERRAIN_MARK[4] = {'T', 'D', 'S', 'C'};
// bytes, the largest terrain record an input holds.
constexpr size_t MAX_TERRAIN_RECORD = 8 * 1024;

void WriteCloudSeed(const std::string& sPath, const std::vector<uint8_t>& vSeed)
{
    std::ofstream file(sPath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(vSeed.data()), static_cast<std::streamsize>(vSeed.size()));
    if (!file)
        SkarrowFuzz::Fail("a seed cannot be written");
}

// Each terrain of the build's game-data file that has cloud layers, once per record.
void WriteTerrainSeeds(const char* szFolder)
{
#ifdef SKARROW_GAME_DATA_FILE
    std::ifstream file(SKARROW_GAME_DATA_FILE, std::ios::binary);
    const std::vector<uint8_t> vFile((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    CIOMemoryStream stream(static_cast<uint32_t>(vFile.size()) + 1, 1.5f);
    if (!vFile.empty())
        stream.Write(vFile.data(), static_cast<int32_t>(vFile.size()));
    stream.SeekBegin();
    std::unique_ptr<CGlobalData> pData(new CGlobalData);
    if (vFile.empty() || !pData->LoadFromBinaryStream(stream, 0, "GlobalData_WIN32.bin"))
        SkarrowFuzz::Fail("the build's game-data file cannot be read (build SkarrowData first)");
    std::vector<std::vector<uint8_t>> vWritten;
    for (int32_t i = 0; i < TERRAIN_COUNT; ++i)
    {
        const STerrainDesc& terrain = pData->m_gameData.m_aTerrains[i];
        if (terrain.m_Clouds.IsEmpty())
            continue;
        COMemoryStream out(4096, 1.5f);
        out.Write(TERRAIN_MARK, sizeof(TERRAIN_MARK));
        if (!terrain.WriteBinary(out))
            SkarrowFuzz::Fail("a terrain record cannot be written");
        const std::vector<uint8_t> vSeed(out.GetBuffer(), out.GetBuffer() + out.GetSize());
        if (vSeed.size() > MAX_TERRAIN_RECORD)
            SkarrowFuzz::Fail("a terrain record is larger than the target takes");
        if (std::find(vWritten.begin(), vWritten.end(), vSeed) != vWritten.end())
            continue;
        vWritten.push_back(vSeed);
        const char* szName = GetTerrainXMLConfigFileName(i);
        std::string sName = szName ? szName : "terrain";
        sName = sName.substr(sName.find_last_of('\\') + 1);
        WriteCloudSeed(std::string(szFolder) + "/terrain-" + sName.substr(0, sName.rfind('.')), vSeed);
    }
#else
    (void)szFolder;
#endif
}

void WriteCloudLayerSeeds(const char* szFolder)
{
    WriteTerrainSeeds(szFolder);
    // Bytes that FuzzedDataProvider reads as plain values: ones and small numbers.
    for (int i = 0; i < 4; ++i)
    {
        std::vector<uint8_t> vSeed(160, static_cast<uint8_t>(1 + i));
        vSeed[0] = static_cast<uint8_t>(i);
        WriteCloudSeed(std::string(szFolder) + "/layer" + std::to_string(i), vSeed);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::WriteSeedsIfAsked(WriteCloudLayerSeeds);
    SkarrowFuzz::InstallQuietReportSink();
    return 0;
}

// The first two cloud layers of the terrain record after the mark; false when it is refused or
// has none.
bool TerrainLayers(const uint8_t* pData, size_t uSize, CVectorSimple<STerrainCloudConfig>& layers)
{
    CIOMemoryStream stream(static_cast<uint32_t>(uSize) + 1, 1.5f);
    if (uSize > 0)
        stream.Write(pData, static_cast<int32_t>(uSize));
    stream.SeekBegin();
    std::unique_ptr<STerrainDesc> pTerrain(new STerrainDesc);
    if (!pTerrain->ReadBinary(stream, "fuzz"))
        return false;
    for (int i = 0; i < pTerrain->m_Clouds.GetCount() && i < 2; ++i)
        layers.PushBack(pTerrain->m_Clouds[i]);
    return !layers.IsEmpty();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    const bool bTerrain = uSize >= sizeof(TERRAIN_MARK) && std::memcmp(pData, TERRAIN_MARK, sizeof(TERRAIN_MARK)) == 0;
    if (uSize > (bTerrain ? MAX_TERRAIN_RECORD : 4096))
        return -1;
    CVectorSimple<STerrainCloudConfig> layers(5, 1.5f);
    int32_t iGameType = GAME_TYPE_SINGLE_SCREEN;
    float fCameraX = 0.0f;
    float fCameraY = 0.0f;
    if (bTerrain)
    {
        if (!TerrainLayers(pData + sizeof(TERRAIN_MARK), uSize - sizeof(TERRAIN_MARK), layers))
            return 0;
    }
    else
    {
        FuzzedDataProvider input(pData, uSize);
        iGameType = input.ConsumeBool() ? GAME_TYPE_SINGLE_SCREEN : GAME_TYPE_SPLIT_SCREEN;
        const int iCount = input.ConsumeIntegralInRange<int>(1, 2);
        for (int i = 0; i < iCount; ++i)
            layers.PushBack(CloudFuzzLayer(input));
        fCameraX = CloudFuzzReal(input);
        fCameraY = CloudFuzzReal(input);
    }
    const int iLayers = layers.GetCount();

    CCloudsSystem system(layers, iGameType, CloudFuzzGround, false);
    SKARROW_FUZZ_CHECK(system.GetLayerCount() == iLayers);
    SKARROW_FUZZ_CHECK(!system.HasDrawingResources());
    SCloudView view;
    view.m_vCamera = OrvexVector3f(fCameraX, fCameraY, 1000.0f);
    system.PrepareFrame(view);
    size_t uViewInstances = 0;
    for (int i = 0; i < iLayers; ++i)
    {
        const STerrainCloudConfig& desc = layers[i];
        CCloudsManager& layer = *system.GetLayer(i);
        const bool bKnown = desc.m_sType == "cumulus" || desc.m_sType == "fog" || desc.m_sType == "fog_over_terrain";
        if (!bKnown || desc.m_iCount <= 0)
            SKARROW_FUZZ_CHECK(layer.GetClouds().empty() || desc.m_sType == "cumulus");
        SCloudLayerFault fault;
        if (!desc.Check(fault))
            SKARROW_FUZZ_CHECK(layer.GetClouds().empty());
        size_t uLargestGroup = 1;
        for (const SCloudGroup& group : layer.GetGroups())
            uLargestGroup = std::max(uLargestGroup, group.m_Offsets.size());
        const size_t uMost = static_cast<size_t>(std::max(desc.m_iCount, 0)) + uLargestGroup +
                             static_cast<size_t>(desc.m_AdditionalClouds.GetCount()) * uLargestGroup;
        SKARROW_FUZZ_CHECK(layer.GetClouds().size() <= uMost);
        size_t uParticles = 0;
        for (const std::unique_ptr<CCloudsManager::SCloud>& pCloud : layer.GetClouds())
        {
            SKARROW_FUZZ_CHECK(pCloud->m_iShape >= 0 && static_cast<size_t>(pCloud->m_iShape) < layer.GetShapes().size());
            SKARROW_FUZZ_CHECK(pCloud->m_fValue > 0.0f && pCloud->m_fValue <= 1.0f);
            const OrvexAabb3d middle(pCloud->m_vPosition, pCloud->m_vPosition);
            const bool bInner = pCloud->m_Inner.Overlaps(middle);
            SKARROW_FUZZ_CHECK(!bInner || layer.IsInCloud(middle));
            SKARROW_FUZZ_CHECK(layer.IsInCloud(middle) == layer.IsInCloudByScan(middle));
        }
        for (const CCloudsManager::SCloud* pCloud : layer.GetVisibleClouds())
            uParticles += layer.GetShapes()[static_cast<size_t>(pCloud->m_iShape)].m_Particles.size();
        size_t uInstances = 0;
        for (int m = 0; m < CCloudsManager::MODEL_COUNT; ++m)
            uInstances += layer.GetInstances(m).size();
        SKARROW_FUZZ_CHECK(uInstances <= uParticles);
        uViewInstances += uInstances;
        // Boxes around the layer's area.
        CloudSeed(static_cast<int32_t>(uSize));
        for (int k = 0; k < 16; ++k)
        {
            const float x = desc.m_afPoints[0] + (CloudRand01() - 0.5f) * 4.0f * (desc.m_afPoints[2] - desc.m_afPoints[0]);
            const float y = desc.m_afPoints[1] + (CloudRand01() - 0.5f) * 4.0f * (desc.m_afPoints[7] - desc.m_afPoints[1]);
            const float z = CloudRand01() * 3000.0f;
            const float s = CloudRand01() * 500.0f;
            const OrvexAabb3d box(OrvexVector3f(x - s, y - s, z - s), OrvexVector3f(x + s, y + s, z + s));
            SKARROW_FUZZ_CHECK(layer.IsInCloud(box) == layer.IsInCloudByScan(box));
        }
    }
    SKARROW_FUZZ_CHECK(uViewInstances <= static_cast<size_t>(CCloudsManager::MAX_VIEW_INSTANCES));
    // The same description again gives the same clouds.
    CCloudsSystem again(layers, iGameType, CloudFuzzGround, false);
    for (int i = 0; i < iLayers; ++i)
    {
        const CCloudsManager& a = *system.GetLayer(i);
        const CCloudsManager& b = *again.GetLayer(i);
        SKARROW_FUZZ_CHECK(a.GetClouds().size() == b.GetClouds().size());
        for (size_t k = 0; k < a.GetClouds().size(); ++k)
        {
            SKARROW_FUZZ_CHECK(a.GetClouds()[k]->m_iShape == b.GetClouds()[k]->m_iShape);
            SKARROW_FUZZ_CHECK(a.GetClouds()[k]->m_vPosition.x == b.GetClouds()[k]->m_vPosition.x ||
                               std::isnan(a.GetClouds()[k]->m_vPosition.x));
        }
    }
    return 0;
}

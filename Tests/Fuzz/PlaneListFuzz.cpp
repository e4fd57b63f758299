// A mission's list of planes to pre-cache ("XML/PlanesByMission/<scene>.xml", root "Planes"):
// the one XML loader's Parse, then CPlanePreCacher::PreCachePlaneList on the root, with two
// planes of the game data given models, textures and parts. Every entry made belongs to the
// general list or to a plane's number, there are no more than the listed planes can give, and
// all of them are let go of.
#include "Game/FileSystem/PreCachedResources.h"
#include "Game/GlobalData/GlobalData.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <tinyxml.h>

#include <cstdint>

namespace
{
constexpr size_t MAX_INPUT_SIZE = CPlanePreCacher::MAX_LIST_FILE_SIZE + 1024;
// Entries one plane of the data below gives at most: two levels of four textures and two parts.
constexpr int MAX_ENTRIES_PER_PLANE = 2 * (4 + 2);

void GivePlaneModels(SBasePlaneConfig& plane)
{
    for (SHighLODConfig& lod : plane.m_VisualModel.m_aHighLODs)
    {
        lod.m_sModelFileName = "Models\\Plane.model";
        lod.m_TextureInfo.m_sColorMapTextureIntactFileName = "Models\\Plane_D.dds";
        lod.m_TextureInfo.m_sNormalMapTextureIntactFileName = "Models\\Plane_N.dds";
        lod.m_TextureInfo.m_sColorMapTextureDamagedFileName = "Models\\Plane_DD.dds";
        lod.m_TextureInfo.m_sNormalMapTextureDamagedFileName = "Models\\Plane_DN.dds";
        SVisualPartsInfo part;
        part.m_sModelFileName = "Models\\Plane_Wing.model";
        lod.m_VisualParts.PushBack(part);
        lod.m_VisualParts.PushBack(part);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    CGlobalData* pData = CGlobalData::GetInstance();
    GivePlaneModels(pData->m_gameData.m_aPlanes[0]);
    GivePlaneModels(pData->m_gameData.m_aPlanes[PLANE_COUNT - 1]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > MAX_INPUT_SIZE)
        return -1;
    TiXmlDocument document;
    if (!CXmlLoader::Parse(reinterpret_cast<const char*>(pData), uSize, CPlanePreCacher::MAX_LIST_FILE_SIZE, document,
                           "fuzz.xml"))
        return 0;
    CPreCachedResources resources;
    CPlanePreCacher preCacher(&resources);
    preCacher.PreCachePlaneList(document.FirstChildElement("Planes"));
    const int iEntries = resources.GetGeneral().GetCount() + resources.GetKeyed().GetCount();
    SKARROW_FUZZ_CHECK(iEntries <= CPlanePreCacher::MAX_LISTED_PLANES * MAX_ENTRIES_PER_PLANE);
    for (const CPreCachedResources::SKeyedResource& keyed : resources.GetKeyed())
        SKARROW_FUZZ_CHECK(keyed.m_iKey >= 0 && keyed.m_iKey < PLANE_COUNT && keyed.m_pResource != nullptr);
    for (IPreCachedResource* pResource : resources.GetGeneral())
        SKARROW_FUZZ_CHECK(pResource->GetDescription() != nullptr);
    resources.ReleaseAll();
    SKARROW_FUZZ_CHECK(resources.GetGeneral().GetCount() == 0 && resources.GetKeyed().GetCount() == 0);
    return 0;
}

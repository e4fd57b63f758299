// A mission's pre-load list of aircraft ("XML/PlanesByMission/<scene>.xml", root "Planes") as the
// mission world reads it: the one XML loader's Parse, then CVorennaWorld::ReadPlanesByMissionRoot
// with two planes of the game data given models, textures, parts and propellers, and player 1's
// plane selected. Every name listed is one of those planes' files, there are no more than the
// taken planes can give, and an entry outside the plane table is never taken.
#include "Game/GlobalData/GlobalData.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>

namespace
{
constexpr size_t PLANES_BY_MISSION_MAX_INPUT = CVorennaWorld::MAX_PLANES_BY_MISSION_SIZE + 1024;
// Files one plane of the data below gives at most: per level four textures, the model, two parts
// (model and shape each) and two propellers; then the base model and its shape.
constexpr int PLANES_BY_MISSION_FILES_PER_PLANE = 2 * (4 + 1 + 2 * 2 + 2) + 2;
std::set<std::string> g_PlanesByMissionNames;

void PlanesByMissionGiveFiles(SBasePlaneConfig& plane)
{
    for (SHighLODConfig& lod : plane.m_VisualModel.m_aHighLODs)
    {
        lod.m_sModelFileName = "Models\\Plane.model";
        lod.m_TextureInfo.m_sColorMapTextureIntactFileName = "Models\\Plane_D.dds";
        lod.m_TextureInfo.m_sNormalMapTextureIntactFileName = "Models\\Plane_N.dds";
        lod.m_TextureInfo.m_sColorMapTextureDamagedFileName = "Models\\Plane_DD.dds";
        lod.m_TextureInfo.m_sNormalMapTextureDamagedFileName = "Models\\Plane_DN.dds";
        lod.m_PropellersInfo.m_sBlurredModelFileName = "Models\\Blur.model";
        lod.m_PropellersInfo.m_sDiscModelFileName = "Models\\Disc.model";
        SVisualPartsInfo part;
        part.m_sModelFileName = "Models\\Plane_Wing.model";
        lod.m_VisualParts.PushBack(part);
        lod.m_VisualParts.PushBack(part);
    }
    plane.m_VisualModel.m_LowLOD.m_sModelFileName = "Models\\Plane_Low.model";
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    CGlobalData* pData = CGlobalData::GetInstance();
    PlanesByMissionGiveFiles(pData->m_gameData.m_aPlanes[0]);
    PlanesByMissionGiveFiles(pData->m_gameData.m_aPlanes[PLANE_COUNT - 1]);
    pData->m_session.m_selectedPlane[0] = PLANE_COUNT - 1;
    for (const char* szName : {"Models\\Plane.model", "Models\\Plane_D.dds", "Models\\Plane_N.dds",
                               "Models\\Plane_DD.dds", "Models\\Plane_DN.dds", "Models\\Blur.model",
                               "Models\\Disc.model", "Models\\Plane_Wing.model", "Models\\Plane_Low.model"})
        g_PlanesByMissionNames.insert(szName);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > PLANES_BY_MISSION_MAX_INPUT)
        return -1;
    TiXmlDocument document;
    if (!CXmlLoader::Parse(reinterpret_cast<const char*>(pData), uSize, CVorennaWorld::MAX_PLANES_BY_MISSION_SIZE,
                           document, "fuzz.xml"))
        return 0;
    SPlanePreloadList list;
    const int iTaken = CVorennaWorld::ReadPlanesByMissionRoot(document.RootElement(), "fuzz.xml", list);
    SKARROW_FUZZ_CHECK(iTaken >= 0);
    int iPlaneEntries = 0;
    for (const TiXmlElement* p = document.RootElement()->FirstChildElement("Plane"); p; p = p->NextSiblingElement("Plane"))
        ++iPlaneEntries;
    SKARROW_FUZZ_CHECK(iTaken <= iPlaneEntries);
    const size_t uFiles = list.m_Textures.size() + list.m_Models.size() + list.m_PhysicsFiles.size();
    SKARROW_FUZZ_CHECK(uFiles <= static_cast<size_t>(iTaken) * PLANES_BY_MISSION_FILES_PER_PLANE);
    for (const std::vector<const char*>* pNames : {&list.m_Textures, &list.m_Models, &list.m_PhysicsFiles})
        for (const char* szName : *pNames)
            SKARROW_FUZZ_CHECK(szName && (g_PlanesByMissionNames.count(szName) == 1 || szName[0] == '\0'));
    return 0;
}

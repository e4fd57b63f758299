// The main menu's mission file (MenuScaleform/MissionData.xml) as the mission world's pre-load
// list writer reads it: the one XML loader's Parse with the writer's size limit, then
// CVorennaWorld::FlagMenuPlanes for the sample scene over flags that already hold the scene's
// planes, then the list's text. Whatever the file holds, only the menu flag is ever added, the
// scene's flags stay, a file that is not a mission file flags nothing, and the text written
// parses back as a list of exactly the flagged planes.
#include "Game/GlobalData/GameDataTables.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace
{
constexpr size_t MISSION_PLANES_MAX_INPUT = CVorennaWorld::MAX_MISSION_DATA_SIZE + 1024;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > MISSION_PLANES_MAX_INPUT)
        return -1;
    TiXmlDocument document;
    if (!CXmlLoader::Parse(reinterpret_cast<const char*>(pData), uSize, CVorennaWorld::MAX_MISSION_DATA_SIZE, document,
                           "fuzz.xml"))
        return 0;
    uint8_t auFlags[PLANE_COUNT] = {};
    auFlags[1] = CVorennaWorld::PLANE_FROM_SCENE;
    auFlags[PLANE_COUNT - 1] = CVorennaWorld::PLANE_FROM_SCENE;
    const CVorennaWorld::EMenuPlanes eMenu =
        CVorennaWorld::FlagMenuPlanes(document.RootElement(), "Britain_MS_00.vscene", auFlags);
    int iFlagged = 0;
    for (int32_t i = 0; i < PLANE_COUNT; ++i)
    {
        const bool bScene = i == 1 || i == PLANE_COUNT - 1;
        SKARROW_FUZZ_CHECK((auFlags[i] & ~(CVorennaWorld::PLANE_FROM_SCENE | CVorennaWorld::PLANE_FROM_MENU)) == 0);
        SKARROW_FUZZ_CHECK(((auFlags[i] & CVorennaWorld::PLANE_FROM_SCENE) != 0) == bScene);
        if (eMenu != CVorennaWorld::MENU_PLANES_FOUND)
            SKARROW_FUZZ_CHECK((auFlags[i] & CVorennaWorld::PLANE_FROM_MENU) == 0);
        iFlagged += auFlags[i] != 0 ? 1 : 0;
    }

    const std::string sText = CVorennaWorld::WritePlanesByMissionText(auFlags);
    TiXmlDocument written;
    SKARROW_FUZZ_CHECK(CXmlLoader::Parse(sText.c_str(), sText.size(), CVorennaWorld::MAX_PLANES_BY_MISSION_SIZE, written,
                                         "written.xml"));
    SKARROW_FUZZ_CHECK(std::strcmp(written.RootElement()->Value(), "Planes") == 0);
    int iListed = 0;
    for (const TiXmlElement* pPlane = written.RootElement()->FirstChildElement("Plane"); pPlane;
         pPlane = pPlane->NextSiblingElement("Plane"), ++iListed)
    {
        int iModel = -1;
        SKARROW_FUZZ_CHECK(pPlane->QueryIntAttribute("iModel", &iModel) == TIXML_SUCCESS);
        SKARROW_FUZZ_CHECK(iModel >= 0 && iModel < PLANE_COUNT && auFlags[iModel] != 0);
        SKARROW_FUZZ_CHECK((pPlane->Attribute("fromScene") != nullptr) == ((auFlags[iModel] & CVorennaWorld::PLANE_FROM_SCENE) != 0));
        SKARROW_FUZZ_CHECK((pPlane->Attribute("fromMenu") != nullptr) == ((auFlags[iModel] & CVorennaWorld::PLANE_FROM_MENU) != 0));
    }
    SKARROW_FUZZ_CHECK(iListed == iFlagged);
    return 0;
}

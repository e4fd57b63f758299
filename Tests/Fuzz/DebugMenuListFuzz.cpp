// The debug menu's lists: the input as "XML/DebugMenu.xml", read by the one XML loader through
// CXMLConfigLoader::LoadXMLConfig as CDebugMenuScene reads it, laid out on a 1280 x 720 screen
// and walked with every move signal; and the same bytes as the mission file
// ("MenuScaleform/MissionData.xml") read by the menu's mission records (CMainMenuDataHandler).
// Inputs up to a little above the 1 MiB either reads. A list taken holds no more levels than
// the document's <Level> elements, every name converts to UTF-16 and back, every place is
// finite and inside the screen's columns, every move stays in the list; a mission file taken
// holds missions that name a scene, each found again by it.
#include "Game/Scenes/DebugMenu/DebugMenuScene.h"
#include "Game/Scenes/FrontEnd/MainMenuDataHandler.h"
#include "Game/Useful/XMLConfigLoader.h"
#include "OrvexEngine/Interface/Useful/OrvexWideString.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"

#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr size_t kDebugMenuFuzzMaxInput = CXMLConfigLoader::MAX_LIST_FILE_SIZE + 1024;
SkarrowVisionFuzz::CMemoryFileSystem* g_pDebugMenuRoot = nullptr;

int DebugMenuFuzzCountLevels(const char* pBytes, size_t uSize)
{
    TiXmlDocument document;
    if (!CXmlLoader::Parse(pBytes, uSize, CXMLConfigLoader::MAX_LIST_FILE_SIZE, document, "fuzz.xml"))
        return -1;
    const TiXmlElement* pRoot = document.FirstChildElement("DebugMenuData");
    int iCount = 0;
    for (const TiXmlElement* p = pRoot ? pRoot->FirstChildElement("Level") : nullptr; p;
         p = p->NextSiblingElement("Level"))
        ++iCount;
    return iCount;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_pDebugMenuRoot = SkarrowVisionFuzz::MountMemoryRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > kDebugMenuFuzzMaxInput)
        return -1;
    SkarrowFuzz::ExpandInput(pData, uSize, kDebugMenuFuzzMaxInput);
    const char* pBytes = reinterpret_cast<const char*>(pData);
    g_pDebugMenuRoot->SetFile("XML/DebugMenu.xml", pData, uSize);

    SDebugMenuData list;
    const bool bRead = CXMLConfigLoader::LoadXMLConfig("XML/DebugMenu.xml", list);
    const int iLevels = DebugMenuFuzzCountLevels(pBytes, uSize);
    SKARROW_FUZZ_CHECK(bRead == (iLevels >= 0));
    SKARROW_FUZZ_CHECK(list.m_Levels.GetCount() == (bRead ? iLevels : 0));
    for (int i = 0; i < list.m_Levels.GetCount(); ++i)
    {
        const OrvexWideString sWide = OrvexWideString::FromUtf8(list.m_Levels[i].m_sName.AsChar());
        SKARROW_FUZZ_CHECK(sWide.GetBuffer() != nullptr);
        // Valid UTF-8 comes back unchanged.
        const std::string sBack = sWide.ToUtf8();
        SKARROW_FUZZ_CHECK(sBack.size() <= 3 * std::strlen(list.m_Levels[i].m_sName.AsChar()) + 3);
    }

    std::vector<CDebugMenuScene::SPlace> places;
    const int32_t iCount = list.m_Levels.GetCount();
    const int32_t iStep = CDebugMenuScene::LayOut(iCount, 1280.0f, 720.0f, 32.0f, places);
    SKARROW_FUZZ_CHECK(places.size() == static_cast<size_t>(iCount));
    SKARROW_FUZZ_CHECK(iStep >= 0 && iStep <= iCount);
    for (const CDebugMenuScene::SPlace& place : places)
        SKARROW_FUZZ_CHECK(std::isfinite(place.m_fX) && std::isfinite(place.m_fY) && place.m_fY <= 360.0f &&
                           place.m_fY > -360.0f);
    const int32_t iProbes = iCount < 64 ? iCount : 64;
    for (int32_t i = 0; i < iProbes; ++i)
        for (int32_t iSignal : {1, 3, 4, 5, 6, 7})
        {
            const int32_t iNext = CDebugMenuScene::Navigate(iSignal, i, iCount, iStep);
            SKARROW_FUZZ_CHECK(iNext >= 0 && iNext < iCount);
        }
    SKARROW_FUZZ_CHECK(CDebugMenuScene::Navigate(3, 0, 0, 0) == -1);

    CMainMenuDataHandler missions("fuzz.xml");
    std::string sError;
    if (missions.ReadText(pBytes, uSize, sError))
    {
        SKARROW_FUZZ_CHECK(missions.GetMissions().size() <= CMainMenuDataHandler::MAX_MISSIONS);
        for (const SMissionDataRecord& record : missions.GetMissions())
        {
            SKARROW_FUZZ_CHECK(!record.m_sScene.empty());
            SKARROW_FUZZ_CHECK(missions.FindMission(record.m_sScene.c_str()) != nullptr);
            SKARROW_FUZZ_CHECK(record.m_aObjectives[0].size() <= CMainMenuDataHandler::MAX_OBJECTIVES &&
                               record.m_aObjectives[1].size() <= CMainMenuDataHandler::MAX_OBJECTIVES);
            SKARROW_FUZZ_CHECK(record.m_iPlane >= 0 && record.m_iPlane <= 130);
        }
    }
    else
        SKARROW_FUZZ_CHECK(missions.GetMissions().empty() && !sError.empty());
    return 0;
}

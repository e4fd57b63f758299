// The menus' data files read from any text: the first byte picks the reader, the menu
// configuration (MenuScaleform\FlashMenuConfiguration.xml), the mission mapping file, the plane
// statistics (MenuScaleform\PlaneStatistics.xml) or the credits (MenuScaleform\Credits.xml);
// every one goes through the one XML loader, its size limit checked first. What is read keeps
// within the readers' limits: at most 78 missions, texts of at most 256 characters, no more
// star levels than Star elements, credits keys of at most 256 characters; a refused
// configuration keeps its defaults.
#include "Game/Scenes/FrontEnd/CreditsDataHandler.h"
#include "Game/Scenes/FrontEnd/FlashMenuConfiguration.h"
#include "Game/Scenes/FrontEnd/MainMenuDataHandler.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cstdint>
#include <string>

namespace
{
size_t CountText(const char* pBytes, size_t uSize, const char* szText)
{
    const std::string sBytes(pBytes, uSize);
    size_t uCount = 0;
    for (size_t uAt = sBytes.find(szText); uAt != std::string::npos; uAt = sBytes.find(szText, uAt + 1))
        ++uCount;
    return uCount;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    SkarrowFuzz::InstallQuietReportSink();
    if (uSize == 0)
        return 0;
    const uint8_t uKind = pData[0] % 4;
    const char* pText = reinterpret_cast<const char*>(pData + 1);
    const size_t uText = uSize - 1;
    switch (uKind)
    {
    case 0:
    {
        SFlashMenuConfiguration configuration;
        const bool bRead = configuration.ReadText(pText, uText, "fuzz.xml");
        SKARROW_FUZZ_CHECK(bRead == configuration.m_bRead);
        SKARROW_FUZZ_CHECK(configuration.m_sMainMenu.size() <= SFlashMenuConfiguration::MAX_NAME &&
                           configuration.m_sInGameMenu.size() <= SFlashMenuConfiguration::MAX_NAME);
        SKARROW_FUZZ_CHECK(configuration.m_iPlatform >= -1 && configuration.m_iPlatform <= 2);
        if (!bRead)
            SKARROW_FUZZ_CHECK(configuration.m_sMainMenu.empty() && configuration.m_bFlow);
        break;
    }
    case 1:
    case 2:
    {
        // One handler for the process: its own files are not in the fuzzer's data.
        static CMainMenuDataHandler s_Data("fuzz.xml");
        if (uKind == 1)
        {
            std::string sError;
            if (!s_Data.ReadText(pText, uText, sError))
                SKARROW_FUZZ_CHECK(!sError.empty() && s_Data.GetMissionData().empty());
            SKARROW_FUZZ_CHECK(s_Data.GetMissionData().size() <= CMainMenuDataHandler::MAX_MISSIONS);
            for (const CMainMenuDataHandler::SMissionData& mission : s_Data.GetMissionData())
            {
                SKARROW_FUZZ_CHECK(mission.m_lockitId.GetLength() <= static_cast<int32_t>(CMainMenuDataHandler::MAX_TEXT) &&
                                   mission.m_scene.GetLength() <= static_cast<int32_t>(CMainMenuDataHandler::MAX_TEXT));
                SKARROW_FUZZ_CHECK(mission.m_planes.size() <= CMainMenuDataHandler::MAX_PLANES);
                SKARROW_FUZZ_CHECK(s_Data.FindMissionData(mission.m_lockitId.AsChar()) != nullptr);
                CVectorSimple<OrvexString> planes(5, 1.5f);
                s_Data.GetMissionPlanes(mission.m_lockitId.AsChar(), planes, 0);
                s_Data.IsMissionUnlocked(mission.m_lockitId.AsChar());
            }
        }
        else
        {
            s_Data.ReadPlaneStatisticsText(pText, uText, "fuzz.xml");
            SKARROW_FUZZ_CHECK(s_Data.GetPlaneStars().size() <= CountText(pText, uText, "<Star"));
            int32_t aiStars[4] = {};
            s_Data.GetPlaneStatistics(0, aiStars[0], aiStars[1], aiStars[2], aiStars[3]);
        }
        break;
    }
    default:
    {
        CCreditsDataHandler credits(pText, uText, "fuzz.xml");
        size_t uKeys = 0;
        for (int32_t iBlock = -1; iBlock <= credits.GetBlockCount(); ++iBlock)
            for (int32_t iEntry = -1; iEntry <= credits.GetEntryCount(iBlock); ++iEntry)
            {
                SKARROW_FUZZ_CHECK(credits.GetHeader(iBlock, iEntry).GetLength() <=
                                   static_cast<int32_t>(CCreditsDataHandler::MAX_KEY_LENGTH));
                CVectorSimple<OrvexString> names(5, 1.5f);
                credits.GetNames(iBlock, iEntry, names);
                uKeys += static_cast<size_t>(names.GetCount());
            }
        SKARROW_FUZZ_CHECK(uKeys <= CCreditsDataHandler::MAX_KEYS);
        break;
    }
    }
    return 0;
}

// The main menu's mission file (MenuScaleform/MissionData.xml): its first mission record read
// from any text. A text the reader takes names a scene and a plane of the table or none, and
// keeps at most two objective keys a list; one it refuses says why and leaves the record as it
// was. Inputs may stand for a repeated body up to just above the reader's size limit.
#include "Game/GlobalData/GameDataTables.h"
#include "Game/Scenes/FrontEnd/FrontEndScenes.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    SkarrowFuzz::InstallQuietReportSink();
    SkarrowFuzz::ExpandInput(pData, uSize, CMainMenuFlashScene::MAX_MISSION_DATA_SIZE + 1024);
    SMenuMissionRecord record;
    record.m_sScene = "unchanged";
    std::string sError;
    const bool bRead = CMainMenuFlashScene::ReadFirstMissionRecord(reinterpret_cast<const char*>(pData), uSize,
                                                                   record, sError);
    if (bRead)
    {
        SKARROW_FUZZ_CHECK(!record.m_sScene.empty() && record.m_sScene != "unchanged");
        SKARROW_FUZZ_CHECK(record.m_iPlane >= 0 && record.m_iPlane <= PLANE_COUNT);
        SKARROW_FUZZ_CHECK(uSize <= CMainMenuFlashScene::MAX_MISSION_DATA_SIZE);
    }
    else
    {
        SKARROW_FUZZ_CHECK(!sError.empty());
        SKARROW_FUZZ_CHECK(record.m_sScene == "unchanged" && record.m_iPlane == 130);
    }
    return 0;
}

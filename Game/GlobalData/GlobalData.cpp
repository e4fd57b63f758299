/*
 * Owns the single game-data record and moves its contents between memory and the binary game-data
 * file. LoadFromBinaryFile checks the size, reads the whole file into one memory stream and passes
 * that to LoadFromBinaryStream, where each block's reader picks up at the position the one before
 * it left. The order of those calls is therefore the file format, and WriteBinary has to keep the
 * same one. LoadScenePostProcessData works apart from this: it turns a path into a scene number
 * and loads that scene's settings into the slot of the same number.
 */
#include "Game/GlobalData/GlobalData.h"

#include "Game/GlobalData/FontManager.h"
#include "Game/GlobalData/GameDataFileStream.h"
#include "Game/GlobalData/GlobalDataTestAccess.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/RecordImageReader.h"
#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace
{
CGlobalData* s_pInstance = nullptr;
// Counts the GetInstance calls that found no instance, not the objects made, so a failed
// allocation raises it too. Any value above 0 stops a second creation.
int s_iCreationCount = 0;

bool BlockFailed(const char* szSource, const char* szBlock)
{
    ORVEX_REPORT_BAD_INPUT("CGlobalData::LoadFromBinaryFile", szSource, "%s cannot be read; the game data is refused",
                           szBlock);
    return false;
}
} // namespace

CGlobalData* CGlobalData::GetInstance()
{
    if (s_pInstance)
        return s_pInstance;
    if (s_iCreationCount == 0)
        s_pInstance = new (std::nothrow) CGlobalData();
    ++s_iCreationCount;
    return s_pInstance;
}

void CGlobalData::DestroyInstance()
{
    // The pointer is cleared only after the destructor has run, so code called from the destructor
    // still gets the dying record from GetInstance instead of null.
    delete s_pInstance;
    s_pInstance = nullptr;
}

void GlobalDataTestAccess::AllowRecreation()
{
    if (!s_pInstance)
        s_iCreationCount = 0;
}

CGlobalData::CGlobalData() : m_pFontManager(new (std::nothrow) CFontManager) {}
CGlobalData::~CGlobalData()
{
    // This body runs before the members are destroyed, so the profile and font managers still
    // exist while the loop is let go. A record that never had a loop skips the call.
    if (m_pRenderLoop && m_pfnReleaseRenderLoop)
        m_pfnReleaseRenderLoop(m_pRenderLoop);
}

CProfileData* CGlobalData::GetProfileData()
{
    // Unlike the singleton, a failed allocation is not final: the pointer stays null and the next
    // call tries again.
    if (!m_pProfileData)
        m_pProfileData.reset(new (std::nothrow) CProfileData);
    return m_pProfileData.get();
}

void CGlobalData::DestroyProfileData() { m_pProfileData.reset(); }

int32_t CGlobalData::GetSceneEnumFromFileName(const char* szFileName)
{
    return GetSceneEnumFromSceneFileName(szFileName);
}

bool CGlobalData::LoadFromBinaryFile()
{
    const CConfigData* pConfig = GetConfigData();
    return LoadFromBinaryFile(pConfig ? pConfig->GetQualityLevel() : 0);
}

bool CGlobalData::LoadFromBinaryFile(int32_t iQualityLevel)
{
    CDataFile file;
    if (!file.Open(GAME_DATA_FILE_NAME))
    {
        ORVEX_REPORT_BAD_INPUT("CGlobalData::LoadFromBinaryFile", GAME_DATA_FILE_NAME,
                               "not found in the data; the game cannot start without it");
        return false;
    }
    const int64_t iSize = file.GetSize();
    // Checked while the size is still 64 bits wide: the limit, 67108864 bytes, fits the int32_t
    // that Allocate takes, so the cast below loses nothing. An empty file is refused here too.
    if (iSize <= 0 || iSize > MAX_GAME_DATA_FILE_SIZE)
    {
        ORVEX_REPORT_BAD_INPUT("CGlobalData::LoadFromBinaryFile", GAME_DATA_FILE_NAME,
                               "%lld bytes: not a game-data file (at most %lld bytes); not read",
                               static_cast<long long>(iSize), static_cast<long long>(MAX_GAME_DATA_FILE_SIZE));
        return false;
    }
    // The file's bytes go straight into a block made for them, never filled with zeros first.
    CGameDataFileStream stream;
    // When the block cannot be allocated the count read is 0, so the comparison below reports that
    // case as well.
    const size_t uRead = stream.Allocate(static_cast<int32_t>(iSize)) ? file.Read(stream.GetBlock(), static_cast<size_t>(iSize)) : 0;
    file.Close();
    if (uRead != static_cast<size_t>(iSize))
    {
        ORVEX_REPORT_BAD_INPUT("CGlobalData::LoadFromBinaryFile", GAME_DATA_FILE_NAME,
                               "%zu of %lld bytes could be read; not read", uRead, static_cast<long long>(iSize));
        return false;
    }
    stream.SeekBegin();
    if (!LoadFromBinaryStream(stream, iQualityLevel, GAME_DATA_FILE_NAME))
        return false;
    OrvexRunLog("game data read from %s (%lld bytes)", GAME_DATA_FILE_NAME, static_cast<long long>(iSize));
    {
        int32_t iKillCamSteps = 0;
        for (int32_t i = 0; i < m_killCamData.GetKillCameraCount(); ++i)
            iKillCamSteps += m_killCamData.m_Settings[i].m_Events.GetCount();
        OrvexRunLog("kill cameras: %d records, %d steps", static_cast<int>(m_killCamData.GetKillCameraCount()),
                    static_cast<int>(iKillCamSteps));
    }
    return true;
}

bool CGlobalData::LoadFromBinaryStream(CIStream& stream, int32_t iQualityLevel, const char* szSource)
{
    if (!m_gameData.ReadBinary(stream, szSource))
        return BlockFailed(szSource, "the configuration records (blocks 1 to 14)");
    if (!m_medalData.ReadBinary(stream, szSource))
        return BlockFailed(szSource, "block 15 (medals)");
    if (!m_missionRatingData.ReadBinary(stream, szSource))
        return BlockFailed(szSource, "block 16 (mission ratings)");
    {
        // Taken where it lies; a fresh record gives the fields the image does not hold their defaults.
        std::vector<uint8_t> vCopy;
        const uint8_t* pImage = TakeImageBytes(stream, CPhysicsData::IMAGE_SIZE, vCopy, CPhysicsData::RECORD_NAME, szSource);
        if (!pImage)
            return BlockFailed(szSource, "block 17 (physics tuning)");
        // Filled apart from the live record and copied over only when the reader reports no error,
        // so a damaged image leaves m_physicsData as it was.
        std::unique_ptr<CPhysicsData> pPhysics(new CPhysicsData);
        CRecordImageReader reader(pImage, CPhysicsData::IMAGE_SIZE, CPhysicsData::RECORD_NAME, szSource);
        pPhysics->SerializeImage(reader);
        if (!reader.Ok())
            return BlockFailed(szSource, "block 17 (physics tuning)");
        m_physicsData = *pPhysics;
    }
    if (!m_killCamData.ReadBinary(stream, szSource))
        return BlockFailed(szSource, "block 18 (kill cameras)");
    if (!m_survivalData.ReadBinary(stream, szSource))
        return BlockFailed(szSource, "block 19 (survival waves)");
    for (CPostProcessData& postProcess : m_postProcessData)
        if (!postProcess.ReadBinary(stream, iQualityLevel, szSource))
            return BlockFailed(szSource, "block 20 (post-processing settings)");
    return true;
}

bool CGlobalData::WriteBinary(COStream& stream) const
{
    // A false from the game data does not stop the writing: the other blocks still follow, and the
    // result is combined with the stream's error state at the end.
    bool bOk = m_gameData.WriteBinary(stream);
    m_medalData.WriteBinary(stream);
    m_missionRatingData.WriteBinary(stream);
    {
        // Starts as zeros, so bytes of the image that SerializeImage leaves alone are written as
        // 0.
        std::vector<uint8_t> vImage(CPhysicsData::IMAGE_SIZE);
        CRecordImageWriter writer(vImage.data(), vImage.size());
        const_cast<CPhysicsData&>(m_physicsData).SerializeImage(writer);
        WriteImageBytes(stream, vImage.data(), vImage.size());
    }
    m_killCamData.WriteBinary(stream);
    m_survivalData.WriteBinary(stream);
    for (const CPostProcessData& postProcess : m_postProcessData)
        postProcess.WriteBinary(stream);
    return bOk && !stream.HasError();
}

void CGlobalData::LoadScenePostProcessData(const char* szScenePath)
{
    std::string sName = szScenePath ? szScenePath : "";
    // The scene lookup compares whole names exactly, so the folder has to go first.
    // "Scenes\QP_London.xml" becomes "QP_London.xml"; the cut at "xml", position 10, leaves
    // "QP_London." and the result is "QP_London.vscene", scene 30. A name without "xml" is looked
    // up unchanged.
    const size_t uSlash = sName.rfind('\\');
    if (uSlash != std::string::npos)
        sName = sName.substr(uSlash + 1);
    const size_t uXml = sName.find("xml");
    if (uXml != std::string::npos)
    {
        sName.resize(uXml);
        sName += "vscene";
    }
    const int32_t iScene = GetSceneEnumFromFileName(sName.c_str());
    // Set before the range check, so the session follows the request even without settings: a test
    // scene such as 40 becomes current, and an unknown name leaves 45, not -1.
    m_session.m_currentScene = iScene;
    if (iScene < 0 || iScene >= SCENE_CONFIG_COUNT)
    {
        ORVEX_REPORT("CGlobalData::LoadScenePostProcessData",
                     "scene \"%s\" (%d) has no post-processing settings; none are loaded", sName.c_str(), iScene);
        return;
    }
    const SSceneConfig* pScene = m_gameData.GetSceneConfig(iScene);
    const char* szFile = pScene->m_sExternalPostprocessConfig.GetBuffer();
    if (m_postProcessData[iScene].LoadData(szFile))
        OrvexRunLog("post-processing of %s read from %s", sName.c_str(), szFile);
}

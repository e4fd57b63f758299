/*
 * Puts the game's own file layer in front of the engine's file manager and decides which data
 * archives are mounted. The constructor wraps the engine's current manager in a
 * CVNFileStreamManager and installs that, so engine opens arrive at OpenByResourceKind, which
 * passes them on to the wrapped manager. SetDataRoot has to come first, since opens fail while the
 * root is empty; MountDataArchives then picks archive or folder mode, and PrepareMissionArchives
 * adds a mission's archives. One mutex guards the root and the mount state. LoadGameData reads the
 * global data, then the common textures, sound and particles.
 */
#include "Game/FileSystem/VNFileSystemManager.h"

#include "Game/FileSystem/ContentManager.h"
#include "Game/FileSystem/ScaleFormFileSystem.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Sound/MissionSoundManager.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/World/WorldPreCache.h"

#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/VFileHelper.h"
#include "Platform/Vision/VZipFileSystem.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFileStream.h"
#include "Platform/Vision/VisFileStreamManager.h"
#include "Platform/Vision/VisionApp.h"

#include <cstdio>
#include <new>
#include <string>

namespace
{
// The text after the last '.', lower-cased (the whole name when there is none).
std::string GetLowerExtension(const char* szFileName)
{
    const std::string sName(szFileName ? szFileName : "");
    // "UI/Menu.SWF" gives "swf", so callers can compare with lower-case literals.
    const size_t uDot = sName.rfind('.');
    std::string sExtension = uDot == std::string::npos ? sName : sName.substr(uDot + 1);
    for (char& c : sExtension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return sExtension;
}

bool EndsWithSeparator(const OrvexString& sPath)
{
    return !sPath.IsEmpty() && (sPath.GetStdString().back() == '/' || sPath.GetStdString().back() == '\\');
}

// A theatre archive's file name made from scene text: a plain file name, nothing that leads
// to another folder.
bool IsPlainArchiveName(const std::string& sName)
{
    if (sName.empty() || sName == "." || sName == "..")
        return false;
    // Separators and ':' could point the path at another folder or drive. The cast keeps bytes
    // above 127 from counting as negative, and so as control characters, where char is signed.
    for (char c : sName)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 32)
            return false;
    return true;
}
} // namespace

// The engine-side face of the file layer: what the engine's file manager calls.
class CVNFileStreamManager : public IVFileStreamManager
{
public:
    // pOwner is a plain pointer that the owner clears through Detach before it goes; the wrapped
    // manager is held by a counted reference, so forwarding still works for whoever keeps this
    // object after that.
    CVNFileStreamManager(CVNFileSystemManager* pOwner, IVFileStreamManager* pWrapped)
        : m_pOwner(pOwner), m_spWrapped(pWrapped)
    {
    }

    const char* GetName() override { return m_spWrapped->GetName(); }
    IVFileInStream* Open(const char* szFileName, int iFlags) override
    {
        // The pointer is loaded once, so that the test and the call see the same value even if
        // Detach runs between them.
        CVNFileSystemManager* pOwner = m_pOwner.load();
        return pOwner ? pOwner->OpenByResourceKind(szFileName, iFlags) : m_spWrapped->Open(szFileName, iFlags);
    }
    IVFileOutStream* Create(const char* szFileName, int iFlags) override
    {
        // Creating files, like resolving native paths, bypasses the owner: neither depends on the
        // data root being set.
        return m_spWrapped->Create(szFileName, iFlags);
    }
    bool Exists(const char* szFileName) override
    {
        CVNFileSystemManager* pOwner = m_pOwner.load();
        return pOwner ? pOwner->Exists(szFileName) : m_spWrapped->Exists(szFileName);
    }
    bool GetNativePath(const char* szFileName, std::string& sNativePath) override
    {
        return m_spWrapped->GetNativePath(szFileName, sNativePath);
    }

    // The owner is going: forward everything from now on.
    void Detach() { m_pOwner.store(nullptr); }

private:
    std::atomic<CVNFileSystemManager*> m_pOwner;
    VSmartPtr<IVFileStreamManager> m_spWrapped;
};

namespace
{
// A mission's world, when it is destroyed, lets go of what the main menu pre-cached for it.
void ReleaseMissionPreCache()
{
    // ReleaseAll leaves the fixed list alone, so the common textures stay loaded from one mission
    // to the next.
    if (CVNFileSystemManager::IsCreated())
        CVNFileSystemManager::GetInstance()->GetPreCachedResources().ReleaseAll();
}

// A mission's world, before it preloads the mission's planes, has the all-planes archive
// mounted (archive mode only).
void MountPlanesForMission()
{
    if (!CVNFileSystemManager::IsCreated())
        return;
    CVNFileSystemManager* pManager = CVNFileSystemManager::GetInstance();
    if (!pManager->IsArchiveMode())
    {
        OrvexRunLog("data: the mission's planes come from the data folder (no all-planes archive to mount)");
        return;
    }
    // Read before the call below, which changes it; it serves only the log line.
    const bool bWasMounted = pManager->IsAllPlanesArchiveMounted();
    pManager->SetAllPlanesArchiveMounted(true);
    OrvexRunLog("data: the all-planes archive %s for the mission's planes", bWasMounted ? "stays mounted" : "mounted");
}
} // namespace

CVNFileSystemManager::CVNFileSystemManager()
{
    // These hooks let the world code reach the file layer through plain function pointers; the
    // destructor takes them out again.
    WorldPreCache::SetRelease(&ReleaseMissionPreCache);
    WorldPreCache::SetMountPlanes(&MountPlanesForMission);
    m_pWrapped = Vision::File.GetManager();
    // This object's own reference: the manager is about to be replaced in the engine, yet it is
    // still forwarded to and is put back by the destructor.
    m_pWrapped->AddRef();
    m_pStreamManager = new CVNFileStreamManager(this, m_pWrapped);
    m_pStreamManager->AddRef();
    // The Flash layer wraps the new stream manager rather than the engine's, so a movie file that
    // was not preloaded still goes through OpenByResourceKind.
    m_pFlashFileSystem = new CScaleFormFileSystem(m_pStreamManager);
    Vision::File.SetManager(m_pStreamManager);
    // A failed allocation leaves a null pointer instead of throwing out of the constructor.
    m_pContentManager = new (std::nothrow) CContentManager();
}

CVNFileSystemManager::~CVNFileSystemManager()
{
    // Each hook is cleared only if it is still the one set here, so a replacement installed by
    // other code survives.
    if (WorldPreCache::GetRelease() == &ReleaseMissionPreCache)
        WorldPreCache::SetRelease(nullptr);
    if (WorldPreCache::GetMountPlanes() == &MountPlanesForMission)
        WorldPreCache::SetMountPlanes(nullptr);
    // The common textures loaded with the game data are the manager's own.
    ReleaseCommonTextures();
    ReleaseContentManager();
    // Goes before the stream manager, which it forwards to without holding a reference. Its
    // destructor also waits for running preloads, and those open files through this object.
    delete m_pFlashFileSystem;
    // Other holders may keep the stream manager alive past the Release below; once detached it
    // forwards to the wrapped manager instead of calling into a destroyed owner.
    m_pStreamManager->Detach();
    // The engine's manager is put back only if ours is still installed.
    if (Vision::File.GetManager() == m_pStreamManager)
        Vision::File.SetManager(m_pWrapped);
    m_pStreamManager->Release();
    m_pWrapped->Release();
}

IVFileStreamManager* CVNFileSystemManager::GetStreamManager() const { return m_pStreamManager; }

IVFileStreamManager* CVNFileSystemManager::GetWrappedManager() const { return m_pWrapped; }

void CVNFileSystemManager::SetDataRoot(const char* szPath)
{
    // The first non-empty root wins; later calls change nothing.
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_sDataRoot.IsEmpty())
        m_sDataRoot = szPath;
}

bool CVNFileSystemManager::Mount(const char* szPath)
{
    // Problems can be reported for a directory that was mounted all the same, so the text and the
    // result are handled apart. This takes no lock, because its callers already hold the mutex.
    std::string sProblems;
    const bool bMounted = Vision::File.AddDataDirectory(szPath, &sProblems);
    if (!sProblems.empty())
        ORVEX_REPORT_BAD_INPUT("CVNFileSystemManager::Mount", szPath, "%s%s", sProblems.c_str(),
                               bMounted ? "" : "; not mounted");
    return bMounted;
}

void CVNFileSystemManager::MountDataArchives()
{
    // The mutex is held to the end and is not recursive. The checks below therefore use
    // VFileHelper::Exists; this class's own Exists would lock it a second time.
    std::lock_guard<std::mutex> lock(m_Mutex);
    const std::string sRoot = m_sDataRoot.GetStdString();
    // "Data" becomes "Data/", while "Data/" stays as it is.
    const std::string sBase = EndsWithSeparator(m_sDataRoot) ? sRoot : sRoot + "/";
    // The presence of the first archive alone decides the mode for the whole file layer.
    m_bArchiveMode = VFileHelper::Exists((sBase + FIRST_ARCHIVE).c_str());
    if (m_bArchiveMode)
    {
        // The all-planes archive is searched first while the start-up archives mount, then
        // leaves again: missions mount it when they need it.
        const std::string sAllPlanes = sRoot + ALL_PLANES_ARCHIVE;
        // True only when the archive was really mounted, so that the removal further down undoes
        // just what was done here.
        const bool bAllPlanes = VFileHelper::Exists(sAllPlanes.c_str()) && Mount(sAllPlanes.c_str());
        Mount(sRoot.c_str());
        int iNumbered = 0;
        char szName[32];
        for (int n = 0; n < MAX_NUMBERED_ARCHIVES; ++n)
        {
            // The number is passed as two digits: 7 as 0 and 7, 12 as 1 and 2.
            std::snprintf(szName, sizeof(szName), NUMBERED_ARCHIVE, n / 10, n % 10);
            const std::string sArchive = sBase + szName;
            // The numbering must have no gaps: with 0, 1 and 3 present, 3 is not mounted. An
            // archive that exists but fails to mount does not end the search; it is only left out
            // of the count.
            if (!VFileHelper::Exists(sArchive.c_str()))
                break;
            if (Mount(sArchive.c_str()))
                ++iNumbered;
        }
        std::snprintf(szName, sizeof(szName), ENGINE_ARCHIVE, 0, 0);
        const std::string sEngineArchive = sBase + szName;
        if (VFileHelper::Exists(sEngineArchive.c_str()))
            Mount(sEngineArchive.c_str());
        if (bAllPlanes)
            Vision::File.RemoveDataDirectory(sAllPlanes.c_str());
        // Matches the removal above, so that a later SetAllPlanesArchiveMounted(true) does mount
        // the archive.
        m_bAllPlanesArchiveMounted = false;
        OrvexRunLog("data: %d numbered data archives mounted from %s", iNumbered, sRoot.c_str());
    }
    else
    {
        Mount(sRoot.c_str());
        // Folder mode: the engine's base data is a subfolder of the root and is optional, so its
        // absence is not reported.
        const std::string sBaseData = sRoot + "/" + ENGINE_BASE_DATA_FOLDER;
        if (VFileHelper::ExistsDir(sBaseData.c_str()))
            Mount(sBaseData.c_str());
        OrvexRunLog("data: no data archives in %s; the data folder is used", sRoot.c_str());
    }
}

void CVNFileSystemManager::SetSceneDataArchives(const char* szScene, bool bMount)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!bMount)
    {
        // The archive that is mounted goes, whatever scene this call names.
        if (m_bSceneArchiveMounted && !m_sMountedSceneArchive.IsEmpty())
            Vision::File.RemoveDataDirectory(m_sMountedSceneArchive.AsChar());
        m_sMountedSceneArchive = "";
        m_bSceneArchiveMounted = false;
        return;
    }
    // One scene archive at a time: a further mount call is ignored, even for another scene, until
    // a call with bMount false.
    if (m_bSceneArchiveMounted)
        return;
    // Set before the archive is looked for, so it stays true when the name is refused or the
    // theatre has no archive. The empty m_sMountedSceneArchive then tells the unmount that there
    // is nothing to remove.
    m_bSceneArchiveMounted = true;
    OrvexString sArchive;
    m_SceneFileLists.GetSceneArchiveName(szScene, CSceneFileLists::LIST_KIND_THEATRE, m_sDataRoot.AsChar(), sArchive);
    const std::string& sPath = sArchive.GetStdString();
    // Drops the root and the "\" that GetSceneArchiveName puts after it: root "Data" and
    // "Data\VNData_africa_00.v" leave "VNData_africa_00.v". A scene that names no theatre puts its
    // own text here, so "../x.vscene" gives "VNData_../x_00.v", which is refused.
    const std::string sFileName = sPath.substr(m_sDataRoot.GetStdString().size() + 1);
    if (!IsPlainArchiveName(sFileName))
    {
        ORVEX_REPORT_BAD_INPUT("CVNFileSystemManager::SetSceneDataArchives", szScene ? szScene : "",
                               "the scene's archive name '%s' leads out of the data root; nothing mounted",
                               sFileName.c_str());
        return;
    }
    // A theatre without an archive of its own reads everything from the numbered archives.
    if (VFileHelper::Exists(sPath.c_str()) && Mount(sPath.c_str()))
        m_sMountedSceneArchive = sArchive;
}

bool CVNFileSystemManager::IsSceneInData(const char* szScene) const
{
    // A null or empty name is never in the data. The wrapped manager is asked directly, because
    // this class's Exists answers false while the root is empty.
    if (!szScene || !*szScene)
        return false;
    // Where the world looks for it: the name as it is, else in the scene folder; in the data
    // roots the engine has, whatever root this layer was given.
    if (m_pWrapped->Exists(szScene) || m_pWrapped->Exists((std::string(SCENE_FILE_FOLDER) + szScene).c_str()))
        return true;
    // Taken only now, for the root and the mode; the lookups above need neither.
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_bArchiveMode)
        return false;
    OrvexString sArchive;
    m_SceneFileLists.GetSceneArchiveName(szScene, CSceneFileLists::LIST_KIND_THEATRE, m_sDataRoot.AsChar(), sArchive);
    // Here true means that the theatre's archive file exists. It need not be mounted, and it is
    // not searched for the scene.
    return VFileHelper::Exists(sArchive.AsChar());
}

void CVNFileSystemManager::SetAllPlanesArchiveMounted(bool bMount)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Folder mode has no such archive, and a repeated request must not mount or remove it twice.
    if (!m_bArchiveMode || bMount == m_bAllPlanesArchiveMounted)
        return;
    const std::string sAllPlanes = m_sDataRoot.GetStdString() + ALL_PLANES_ARCHIVE;
    if (bMount)
    {
        if (VFileHelper::Exists(sAllPlanes.c_str()))
            Mount(sAllPlanes.c_str());
    }
    else
        Vision::File.RemoveDataDirectory(sAllPlanes.c_str());
    // Records the request itself, whether or not the archive file was there, so the same request
    // again returns at the check above.
    m_bAllPlanesArchiveMounted = bMount;
}

bool CVNFileSystemManager::LoadGameData()
{
    // Once a load has been started, its result is returned without consulting the configuration.
    if (m_bGameDataLoaded)
        return m_bGameDataRead;
    const CConfigData* pConfig = GetConfigData();
    // Without a configuration the quality level falls back to 0.
    return LoadGameData(pConfig ? pConfig->GetQualityLevel() : 0);
}

bool CVNFileSystemManager::LoadGameData(int32_t iQualityLevel)
{
    // The exchange lets one caller through to do the loading. The flag stays set when the read
    // fails, so a later call returns false rather than trying again.
    if (m_bGameDataLoaded.exchange(true))
        return m_bGameDataRead;
    // The game data comes through the mounted data (archives first); without it nothing else
    // is worth loading.
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    m_bGameDataRead = pGlobalData && pGlobalData->LoadFromBinaryFile(iQualityLevel);
    if (!m_bGameDataRead)
        return false;
    PreloadCommonTextures();
    CMissionSoundManager_XPW::InitSoundSystem();
    // The particle effects of every type, once, before any mission.
    if (CParticleCache* pParticles = CParticleCache::GetInstance())
    {
        pParticles->PreloadEffects();
        OrvexRunLog("data: %d particle effect files preloaded with the game data", pParticles->GetEffectFileCount());
    }
    return true;
}

void CVNFileSystemManager::ReleaseContentManager()
{
    // Clearing the pointer makes a second call harmless, since deleting null does nothing; the
    // same holds when the allocation in the constructor failed.
    delete m_pContentManager;
    m_pContentManager = nullptr;
}

const char* CVNFileSystemManager::GetCommonTextureName(int iIndex)
{
    // The count must be kept in step with the list: too many names do not compile, while too few
    // leave null names at the end, which PreloadCommonTextures would pass on.
    static const char* const COMMON_TEXTURES[COMMON_TEXTURES_COUNT] = {
        "VorennaProject/UI/Crosshair/hud_ace_mode_bar.dds",
        "VorennaProject/UI/Hud/bomb_indicator.dds",
        "VorennaProject/UI/Markers/markers_HD.dds",
        "VorennaProject/UI/Crosshair/crosshairs_HD.dds",
        "VorennaProject/UI/NewHUD/hud_bar.dds",
        "VorennaProject/UI/Damage/df_03.dds",
        "VorennaProject/UI/Damage/df_04.dds",
        "VorennaProject/UI/Damage/df_05.dds",
        "VorennaProject/UI/Damage/df_06.dds",
        "VorennaProject/UI/Damage/df_07.dds",
        "VorennaProject/UI/Damage/df_01.dds",
        "VorennaProject/UI/Damage/df_02.dds",
        "VorennaProject/UI/Damage/damage_arrow.dds",
        "VorennaProject/Models/Vehicles/Air/Textures/AirplaneWeapons01_D.dds",
        "VorennaProject/UI/Loading/Skip_cutscene/skip_cutscene_logo.dds",
        "VorennaProject/UI/NewHUD/HealthBar/HealthBar_Base.dds",
        "VorennaProject/UI/NewHUD/HealthBar/HealthBar_Ring.dds",
        "VorennaProject/UI/NewHUD/HealthBar/HealthBar_Plane.dds",
        "VorennaProject/UI/NewHUD/Weapons/bombs.dds",
        "VorennaProject/UI/NewHUD/Weapons/rockets.dds",
        "VorennaProject/UI/NewHUD/Weapons/torpedos.dds",
        "VorennaProject/UI/NewHUD/hud_bar.dds",
        "VorennaProject/UI/NewHUD/hud_bar_frame.dds",
        "VorennaProject/UI/NewHUD/hud_bar_frame_enemy.dds",
        "VorennaProject/UI/NewHUD/kill_icons_single_cross.dds",
        "VorennaProject/UI/NewHUD/kill_splash.dds",
        "VorennaProject/UI/NewHUD/killed_icons.dds",
        "VorennaProject/UI/NewHUD/killed_icons_light.dds",
        "VorennaProject/UI/NewHUD/ps3move_icon.dds",
        "VorennaProject/UI/NewHUD/mph.dds",
        "VorennaProject/UI/NewHUD/score_languages_text.dds",
        "VorennaProject/UI/NewHUD/score_numbers.dds",
        "VorennaProject/UI/NewHUD/score_numbers_bright.dds",
        "VorennaProject/UI/NewHUD/X.dds",
        "VorennaProject/UI/NewHUD/score_star.dds",
        "VorennaProject/UI/NewHUD/score_star_base.dds",
        "VorennaProject/UI/NewHUD/score_star_light.dds",
        "VorennaProject/UI/NewHUD/Speedmeter_bar.dds",
        "VorennaProject/UI/NewHUD/Speedmeter_bar_back.dds",
        "VorennaProject/UI/NewHUD/Speedmeter_base.dds",
        "VorennaProject/UI/Loading/Loading/loading_01.dds",
        "VorennaProject/UI/Loading/Loading/loading_03.dds",
        "VorennaProject/UI/Loading/Loading/loading_04.dds",
        "VorennaProject/UI/Loading/Loading/loading_logo.dds",
        "VorennaProject/UI/Loading/Loading/loading_frame.dds",
    };
    return iIndex >= 0 && iIndex < COMMON_TEXTURES_COUNT ? COMMON_TEXTURES[iIndex] : nullptr;
}

void CVNFileSystemManager::PreloadCommonTextures()
{
    // Later calls do nothing until ReleaseCommonTextures clears the flag, so the fixed list is not
    // filled twice.
    if (m_bCommonTexturesPreloaded.exchange(true))
        return;
    // The fixed list owns the new entries; ReleaseFixed deletes them.
    for (int i = 0; i < COMMON_TEXTURES_COUNT; ++i)
        m_PreCachedResources.AddFixed(new CPreCachedTexture(GetCommonTextureName(i)));
    m_PreCachedResources.LoadFixed();
}

void CVNFileSystemManager::ReleaseCommonTextures()
{
    m_PreCachedResources.ReleaseFixed();
    // The entries are deleted by now, so the next PreloadCommonTextures has to build them afresh.
    m_bCommonTexturesPreloaded = false;
}

IVFileInStream* CVNFileSystemManager::OpenByResourceKind(const char* szFileName, int iFlags)
{
    {
        // The lock covers only this check. Holding it during the open would block other threads
        // for the whole read, and a file opened from within IdleFrame would come back here and
        // lock the same mutex again.
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_sDataRoot.IsEmpty())
            return nullptr;
    }
    const std::string sExtension = GetLowerExtension(szFileName);
    // Refused without looking, so the caller gets no stream even where Exists finds the file.
    if (sExtension == "vpfx")
        return nullptr;
    // Has to come directly before the open it is meant for, as it applies to the next file opened.
    if (sExtension == "model" || sExtension == "vscene" || sExtension == "vmesh" || sExtension == "swf")
        VZipFileInStream::RequestNextOpenedFileFullCached();
    // The read-whole flag is added to whatever the caller asked for. The idle frame below runs
    // after the open, whether or not it gave a stream, and is skipped for the two shader
    // extensions.
    IVFileInStream* pStream = m_pWrapped->Open(szFileName, iFlags | VFILESTREAM_FLAG_READ_WHOLE);
    // Long loads keep the curtains and system messages moving (on the main thread only).
    if (COrvexEngine* pEngine = GetOrvexEngine())
        if (sExtension != "shaderlib" && sExtension != "vshaderbin")
            pEngine->IdleFrame();
    return pStream;
}

bool CVNFileSystemManager::Exists(const char* szFileName)
{
    {
        // The same rule as for opening: until a root is set, no file exists as far as the engine
        // can tell.
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_sDataRoot.IsEmpty())
            return false;
    }
    return m_pWrapped->Exists(szFileName);
}

void PrepareMissionArchives(const char* szScene)
{
    VisionApp_cl* pApplication = Vision::GetApplication();
    // Comes before the archive-mode test, so a mission in folder mode gets its physics module too.
    // A module that is already installed is kept with its settings.
    if (pApplication && !pApplication->GetPhysicsModule())
    {
        VSmartPtr<vPhysXModule> spPhysics = new vPhysXModule;
        const CGlobalData* pGlobal = CGlobalData::GetInstance();
        // The tick rate comes from the global data; without it the module keeps its own rate and
        // only the step limit is set.
        spPhysics->SetPhysicsTickCount(pGlobal ? pGlobal->m_physicsData.m_iPhysicsTicksPerSecond
                                               : spPhysics->GetPhysicsTickCount(),
                                       MISSION_PHYSICS_MAX_STEPS);
        pApplication->SetPhysicsModule(spPhysics);
    }

    // From here on it concerns archives only; in folder mode the mounted root already serves the
    // mission.
    CVNFileSystemManager* pManager = CVNFileSystemManager::GetInstance();
    if (!pManager || !pManager->IsArchiveMode())
        return;
    // Each of the two calls locks the manager's mutex itself, so neither may be made with it held.
    pManager->SetAllPlanesArchiveMounted(true);
    pManager->SetSceneDataArchives(szScene, true);
}

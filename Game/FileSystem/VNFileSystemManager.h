// The game's file layer. Installed in front of the 3D engine's file-stream manager, it sees
// every file opened by name: it refuses particle-effect files, asks for scenes, models, meshes
// and movies to be read from their archives in one piece, and runs an idle engine frame for
// each open so that curtains keep moving during long loads. At start it chooses archive mode
// (numbered data archives "VNData00.v", "VNData01.v", ... under the data root, mounted up to
// the first gap) or folder mode (the plain data root); in archive mode it mounts the all-planes
// archive and a scene's theatre archive while missions need them. Archives whose files it
// cannot use are named in the run log. It owns the pre-cached resources, the Flash movies'
// file system and the content manager. A process-wide singleton living to the end of the
// process (tests may make their own); mounting runs on one thread at a time, opens on any.
#pragma once

#include "Game/FileSystem/PreCachedResources.h"
#include "Game/FileSystem/SceneFileLists.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/Singleton.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class CContentManager;
class CScaleFormFileSystem;
class IVFileStreamManager;
class CVNFileStreamManager;

class CVNFileSystemManager : public TSingleton<CVNFileSystemManager>
{
public:
    // Archive names under the data root.
    static constexpr const char* FIRST_ARCHIVE = "VNData00.v";
    static constexpr const char* NUMBERED_ARCHIVE = "VNData%d%d.v";
    static constexpr const char* ENGINE_ARCHIVE = "VisData%d%d.v";
    static constexpr const char* ALL_PLANES_ARCHIVE = "\\VNData_allplanes_00.v";
    // The folder of the scene files in the data.
    static constexpr const char* SCENE_FILE_FOLDER = "Scenes/";
    static constexpr const char* ENGINE_BASE_DATA_FOLDER = "Vision/basedata";
    // The most numbered archives looked for (VNData00.v to VNData999.v).
    static constexpr int MAX_NUMBERED_ARCHIVES = 1000;

    // Textures of the interface kept loaded for the whole run (under "VorennaProject/").
    static constexpr int COMMON_TEXTURES_COUNT = 45;

    // Installs the file layer in front of the engine's current file-stream manager and makes
    // its companions.
    CVNFileSystemManager();
    // Deletes the content manager and the Flash file system; gives the engine its previous
    // manager back (when this one is still installed).
    ~CVNFileSystemManager() override;

    // Keeps the first data root given; later calls change nothing.
    void SetDataRoot(const char* szPath);
    const OrvexString& GetDataRoot() const { return m_sDataRoot; }

    // Chooses archive or folder mode by the first archive's presence and mounts the data.
    void MountDataArchives();
    bool IsArchiveMode() const { return m_bArchiveMode; }

    // Mounts or unmounts the theatre archive of a scene. Unmounting removes the archive that
    // is mounted, whatever scene the call names.
    void SetSceneDataArchives(const char* szScene, bool bMount);
    bool IsSceneArchiveMounted() const { return m_bSceneArchiveMounted; }
    // Whether the scene's file (the name, else "Scenes/<scene>", as the world looks it up) is in
    // the data: in the data mounted now or, in archive mode, possibly in the scene's theatre
    // archive, which is there.
    bool IsSceneInData(const char* szScene) const;
    // Mounts or unmounts the all-planes archive; archive mode only.
    void SetAllPlanesArchiveMounted(bool bMount);
    bool IsAllPlanesArchiveMounted() const { return m_bAllPlanesArchiveMounted; }

    // First call only: the game data ("GlobalData_WIN32.bin" read through the mounted data
    // into the global game data), then the common textures, the sound system and the particle
    // effects of every particle type. True when the game data was read;
    // a later call reads nothing and answers the first call's result. When the game data
    // cannot be read (reported naming the file and the block) nothing else is loaded: the game
    // cannot run without it. The display quality for the post-processing settings comes from
    // Config.xml, or is given.
    bool LoadGameData();
    bool LoadGameData(int32_t iQualityLevel);
    // Whether LoadGameData has run (whatever it found).
    bool IsGameDataLoaded() const { return m_bGameDataLoaded; }

    const CSceneFileLists& GetSceneFileLists() const { return m_SceneFileLists; }
    CPreCachedResources& GetPreCachedResources() { return m_PreCachedResources; }
    // Null once released (or when it could not be made).
    CContentManager* GetContentManager() const { return m_pContentManager; }
    // Deletes the content manager (the application's shutdown).
    void ReleaseContentManager();
    CScaleFormFileSystem* GetFlashFileSystem() const { return m_pFlashFileSystem; }

    // Loads the common interface textures once and keeps them.
    void PreloadCommonTextures();
    // Releases them (nothing in the game does).
    void ReleaseCommonTextures();
    // The common textures' files, in loading order.
    static const char* GetCommonTextureName(int iIndex);

    // The file layer's operations on the engine's side (what the installed manager does).
    // Opens through the manager this one wraps: none with no data root or for a particle
    // effect ("vpfx").
    class IVFileInStream* OpenByResourceKind(const char* szFileName, int iFlags);
    bool Exists(const char* szFileName);
    // The engine-side manager this object installed.
    IVFileStreamManager* GetStreamManager() const;
    // The manager that was installed before this one.
    IVFileStreamManager* GetWrappedManager() const;

private:
    // Mounts one archive or folder by its path; its problems go to the run log.
    bool Mount(const char* szPath);

    mutable std::mutex m_Mutex; // data root, mount state
    OrvexString m_sDataRoot;
    CVNFileStreamManager* m_pStreamManager; // one reference held
    IVFileStreamManager* m_pWrapped;        // one reference held
    std::atomic<bool> m_bGameDataLoaded{false};
    std::atomic<bool> m_bGameDataRead{false};
    std::atomic<bool> m_bCommonTexturesPreloaded{false};
    CPreCachedResources m_PreCachedResources;
    CSceneFileLists m_SceneFileLists;
    CScaleFormFileSystem* m_pFlashFileSystem = nullptr; // owned
    CContentManager* m_pContentManager = nullptr;
    std::atomic<bool> m_bArchiveMode{false};
    std::atomic<bool> m_bSceneArchiveMounted{false};
    std::atomic<bool> m_bAllPlanesArchiveMounted{false};
    OrvexString m_sMountedSceneArchive; // the theatre archive mounted now; empty when none
};

// The most physics steps one frame runs to catch up, as the module is created for a mission.
constexpr int MISSION_PHYSICS_MAX_STEPS = 4;

// Before a mission starts (the main menu's background preload): when the engine application
// has no physics module yet, creates the physics module with the physics tuning's tick count
// and installs it (the application holds it); then, in archive mode, mounts the all-planes
// archive and the scene's theatre archive. Runs on a worker thread.
void PrepareMissionArchives(const char* szScene);

// The one process-wide record of game data: the configuration records, the tuning tables, the
// medals, ratings and survival waves, the kill cameras, the per-scene post-processing settings,
// the network role from the command line, and the state of the current session. Every game
// object, scene, menu and manager reaches it through CGlobalData::GetInstance. It is created on
// first use, filled once at start-up from the game-data file, and destroyed at shutdown.
#pragma once

#include "Game/GlobalData/GameData.h"
#include "Game/GlobalData/KillCamData.h"
#include "Game/GlobalData/MedalData.h"
#include "Game/GlobalData/MissionRatingData.h"
#include "Game/GlobalData/PhysicsData.h"
#include "Game/GlobalData/PostProcessData.h"
#include "Game/GlobalData/SurvivalData.h"
#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CCustomRenderLoop;
class CFontManager;
class CIStream;
class COStream;
class CProfileData;
struct STerrainInfo;

// What kind of session runs; code tests single bits.
enum EGameType : int32_t
{
    GAME_TYPE_SINGLE_SCREEN = 0x01,
    GAME_TYPE_SPLIT_SCREEN = 0x02,
    GAME_TYPE_FREE_FOR_ALL = 0x04,
    GAME_TYPE_SURVIVAL = 0x08,
    GAME_TYPE_FRONT_END = 0x10,
};

struct SGameSession
{
    STerrainInfo* m_pTerrainInfo = nullptr; // the current mission's terrain description, not owned
    int32_t m_currentScene = -1;           // ESceneEnum; -1 none
    int32_t m_lastScene = -1;              // of the last mission, for its summary
    int32_t m_lastGameType = 0;
    int32_t m_currentTerrain = TERRAIN_NONE;
    int32_t m_gameType = 0;                // EGameType bits
    int32_t m_theatre = -1;                // 0..3 campaign theatre, -1 quick play
    float m_frameTime = 0.0001f;           // s
    bool m_bPaused = false;
    bool m_bCinematicMode = false;
    int32_t m_selectedPlane[2] = {PLANE_NONE, PLANE_NONE};
    void* m_pSecondPlayerPlane = nullptr;
    int32_t m_splitScreenMode = 0;
    OrvexString m_primaryObjectives[2];
    OrvexString m_secondaryObjectives[2];
};

class CGlobalData
{
public:
    // bytes, the largest game-data file read: many times the game's own, so a larger one can
    // only be a wrong file
    static constexpr int64_t MAX_GAME_DATA_FILE_SIZE = 64 * 1024 * 1024;

    // The singleton, created on the first call; creation is tried once in the life of the
    // process, so after a failed allocation or DestroyInstance every call gives null.
    static CGlobalData* GetInstance();
    static void DestroyInstance();

    // A record of its own, for the data builder and the tests; the game uses the singleton.
    CGlobalData();
    ~CGlobalData();
    CGlobalData(const CGlobalData&) = delete;
    CGlobalData& operator=(const CGlobalData&) = delete;

    // Reads "GlobalData_WIN32.bin" from the engine's data roots. False when the file is missing,
    // unreadable, larger than the limit, short or damaged: each reported naming the file and
    // the block; the program cannot start without it. The display quality comes from Config.xml.
    bool LoadFromBinaryFile();
    bool LoadFromBinaryFile(int32_t iQualityLevel);
    // Reads the twenty blocks from a stream in order (blocks 1 to 14 into the game data, then
    // medals, ratings, physics, kill cameras, survival waves and the 39 post-processing
    // records). iQualityLevel is the display quality of Config.xml. False at the first block
    // that is short or damaged (reported naming it); the blocks before it stay read.
    bool LoadFromBinaryStream(CIStream& stream, int32_t iQualityLevel, const char* szSource = GAME_DATA_FILE_NAME);
    // Writes the twenty blocks; false when something was written that the reader would refuse.
    bool WriteBinary(COStream& stream) const;

    // The scene number of a scene file name ("QP_London.vscene" is 30), compared exactly; 45
    // when unknown.
    static int32_t GetSceneEnumFromFileName(const char* szFileName);
    // Takes the scene from a scene or scene-XML path, makes it the current scene and loads its
    // post-processing settings; a scene without settings (outside 0..38) is reported and loads
    // nothing.
    void LoadScenePostProcessData(const char* szScenePath);
    // The terrain prefab list: nothing in this build reads one.
    void LoadTerrainPrefabsList() {}

    // The profile manager: the players' profiles and statistics, created on the first call
    // (main thread; it reads the engine object's clock, language and store user then).
    CProfileData* GetProfileData();
    // Whether the profile manager exists, without creating it.
    bool HasProfileData() const { return m_pProfileData != nullptr; }
    // Deletes the profile manager after its storage thread has ended; the next GetProfileData
    // makes a new one.
    void DestroyProfileData();
    // The game's fonts, made with the record (null when it could not be made).
    // The game's render loop: made on the first call (the global data keeps a reference) and
    // installed on the reference context (the one that draws the scene) of the 3D engine's
    // renderer node 0 when that is a forward renderer, else on the main render context; later calls install it again. Defined with the
    // loop (Game/CustomRenderLoop), which lets it go with the global data.
    CCustomRenderLoop* SetMainRenderContextRenderLoop();
    // That loop; null before the first SetMainRenderContextRenderLoop.
    CCustomRenderLoop* GetRenderLoop() const { return m_pRenderLoop; }
    CFontManager* GetFontManager() const { return m_pFontManager.get(); }

    CGameData m_gameData;
    SGameSession m_session;
    CPhysicsData m_physicsData;
    CMissionRatingData m_missionRatingData;
    CMedalData m_medalData;
    CKillCamData m_killCamData;
    CSurvivalData m_survivalData;
    CPostProcessData m_postProcessData[SCENE_CONFIG_COUNT];
    bool m_bIsHost = true;
    bool m_bNetworked = false;
    OrvexString m_serverAddress;
    int32_t m_serverPort = 0;

private:
    CCustomRenderLoop* m_pRenderLoop = nullptr; // one reference held
    void (*m_pfnReleaseRenderLoop)(CCustomRenderLoop*) = nullptr; // lets the loop go; set with it
    std::unique_ptr<CProfileData> m_pProfileData;
    std::unique_ptr<CFontManager> m_pFontManager;
};

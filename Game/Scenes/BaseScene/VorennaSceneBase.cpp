/*
 * Brings one mission up from its scene file and takes it down again. Init makes the parts in order
 * of need: script interface, session values, particle types, world, timer, and last the mission
 * script and the queued emitters. A world or timer that cannot be made calls StopStart and ends
 * Init early, so the later steps have to cope with null members. Between Init and DeInit,
 * OnNextFrame and Render drive the world, which stands still while the session is paused. DeInit
 * runs the script's end function while the world still stands and then deletes what was made.
 */
#include "Game/Scenes/BaseScene/VorennaSceneBase.h"

#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/TerrainInfo.h"
#include "Game/Scenes/BaseScene/SceneAllocation.h"
#include "Game/Scenes/BaseScene/SceneTables.h"
#include "Game/Useful/VNTimer.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Win32/Rand.h"


CVorennaSceneBase::CVorennaSceneBase(const char* szSceneFileName, int32_t iPlayersCount)
    : m_iPlayersCount(iPlayersCount), m_sSceneFileName(szSceneFileName ? szSceneFileName : "")
{
    MsvcSrand(MsvcClockSeed());
}

CVorennaSceneBase::~CVorennaSceneBase()
{
    // DeInit deleted them; a scene destroyed without its DeInit lets them go here.
    delete m_pTimer;
    delete m_pWorld;
}

std::string CVorennaSceneBase::GetSceneFilePath(const char* szSceneFileName)
{
    // A null name becomes an empty one, since building a std::string from null is undefined. An
    // empty name comes back unchanged, without the folder.
    const std::string sName = szSceneFileName ? szSceneFileName : "";
    if (sName.empty() || CDataFile::Exists(sName.c_str()))
        return sName;
    // When "Britain_MS_00.vscene" is not found as given, the result is
    // "Scenes/Britain_MS_00.vscene"; that second path is not checked here.
    return std::string(SCENE_FOLDER) + sName;
}

void CVorennaSceneBase::StopStart(const char* szWhat)
{
    // Only the first failure is reported, so one start gives one cause.
    if (m_bStartStopped)
        return;
    // Nothing in this class sets it back to false; the layers above read it through
    // IsStartStopped.
    m_bStartStopped = true;
    ORVEX_REPORT("CVorennaSceneBase::Init", "%s could not be made; the mission %s does not start", szWhat,
                 m_sSceneFileName.c_str());
    OrvexRunLog("mission %s: %s could not be made; the mission does not start", m_sSceneFileName.c_str(), szWhat);
}

void CVorennaSceneBase::Init()
{
    SceneAllocation::Trace("CVorennaSceneBase::Init");
    // Makes the interface when no layer has done so yet. DeInit destroys it, so a restarted
    // mission needs this again.
    CVNLuaInterface::GetInstance();
    COrvexScene::Init();
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    const int32_t iScene = GetSceneEnumFromFileName(m_sSceneFileName.c_str());
    if (pGlobalData)
    {
        pGlobalData->m_session.m_currentScene = iScene;
        pGlobalData->m_session.m_theatre = GetSceneTheatre(iScene);
        pGlobalData->m_session.m_bPaused = false;
        // The scene's own post-processing file is read again over its record, so an edited
        // file counts without a new game-data file.
        if (iScene >= 0 && iScene < SCENE_CONFIG_COUNT)
            pGlobalData->LoadScenePostProcessData(m_sSceneFileName.c_str());
    }
    // The emitters the world registers take the mission's particle types.
    CParticleCache* pParticles = CParticleCache::GetInstance();
    if (pParticles)
    {
        pParticles->ResetStatistics();
        pParticles->InitSceneTypes();
        OrvexRunLog("particles of %s: %d types, %d of them the terrain's own", m_sSceneFileName.c_str(),
                    pParticles->GetSceneTypeCount(), pParticles->GetTerrainTypeCount());
    }
    const std::string sPath = GetSceneFilePath(m_sSceneFileName.c_str());
    m_pWorld = SceneAllocation::New<CVorennaWorld>("CVorennaWorld", sPath.c_str());
    SceneAllocation::Trace("create CVorennaWorld");
    // Leaving here keeps the timer null and m_bScriptLoaded false, so DeInit passes over the
    // script's end, and deleting the null pointers does nothing.
    if (!m_pWorld)
    {
        StopStart("the world");
        return;
    }
    if (pParticles)
    {
        pParticles->SetupSceneEffects();
        OrvexRunLog("particles: %d types, %d effect files preloaded for quality %d (%d textures of theirs), %s",
                    pParticles->GetSceneTypeCount(), pParticles->GetEffectFileCount(), pParticles->GetQualityLevel(),
                    pParticles->GetPreloadedTextureCount(),
                    pParticles->HasSceneFog() ? "the scattering's fog in their shaders" : "no scattering fog");
    }
    m_pTimer = SceneAllocation::New<CVNTimer>("CVNTimer", TIMER_PERIOD);
    SceneAllocation::Trace("create CVNTimer");
    if (!m_pTimer)
    {
        StopStart("the scene timer");
        return;
    }
    // The mission clock: ticked every 0.1 s by the engine's function caller, firing each second.
    m_pTimer->GetHandler().Bind(this, &CVorennaSceneBase::OnTimerTick);
    // The handler is bound and both times are set before Start. With a tick of 0.1 s and a firing
    // period of 1 s, about ten ticks pass between two OnTimerTick calls.
    m_pTimer->SetTimeSinceLastFiring(0.0f);
    m_pTimer->SetPeriod(TIMER_FIRING_PERIOD);
    m_pTimer->Reset();
    m_pTimer->Start();

    // The mission script the terrain names (none when the scene has no terrain).
    const STerrainInfo* pTerrain = pGlobalData ? pGlobalData->m_session.m_pTerrainInfo : nullptr;
    COrvexEngine* pEngine = GetOrvexEngine();
    CLuaScriptManager* pScripts = pEngine ? pEngine->GetLuaScriptManager() : nullptr;
    // Loaded after the world and the timer, so script code that runs during loading finds both
    // made. A terrain with an empty script name gives a mission without a script, which is not a
    // failure.
    if (pScripts && pTerrain && pTerrain->m_sMissionScript.GetLength() > 0)
    {
        CVNLuaInterface::RegisterGameFunctions(pScripts);
        CVNLuaInterface::ResetCallCounts();
        pScripts->LoadFileScript(pTerrain->m_sMissionScript.GetBuffer());
        m_bScriptLoaded = true;
    }
    if (pParticles)
        pParticles->StartQueuedEmitters();
}

void CVorennaSceneBase::DeInit()
{
    SceneAllocation::Trace("CVorennaSceneBase::DeInit");
    // The timer goes first, so no tick reaches the scene while the rest is taken down. The null
    // keeps the destructor from deleting it twice.
    delete m_pTimer;
    m_pTimer = nullptr;
    COrvexEngine* pEngine = GetOrvexEngine();
    CLuaScriptManager* pScripts = pEngine ? pEngine->GetLuaScriptManager() : nullptr;
    if (pScripts && m_bScriptLoaded)
    {
        // Has to run before the script is unloaded and while the world still exists, which is
        // deleted further down.
        pScripts->ExecuteFunction("OnMissionEnd", "");
        CVNLuaInterface::LogCallCounts();
        pScripts->UnloadScript();
        m_bScriptLoaded = false;
    }
    // The lists go with the mission; the next use makes the interface again, empty.
    CVNLuaInterface::DestroyInstance();
    delete m_pWorld;
    m_pWorld = nullptr;
    // The mission's effects still running go with it (those on its objects were let go by them).
    if (CParticleCache* pParticles = CParticleCache::GetInstance())
    {
        // Read before ClearAllEmitters, since the number is wanted for the log afterwards.
        const int iTemporaryEmitters = pParticles->GetTemporaryEmitterCount();
        pParticles->ClearAllEmitters();
        OrvexRunLog("particles of %s: %d temporary emitters deleted at the mission's end", m_sSceneFileName.c_str(),
                    iTemporaryEmitters);
        const CParticleCache::SStatistics& stats = pParticles->GetStatistics();
        OrvexRunLog("particles: %d effects started (%d temporary), %d taken from the idle collection, %d returned, at "
                    "most %d particles alive",
                    stats.m_iEffectsStarted, stats.m_iTemporaryStarted, stats.m_iTakenFromCollection, stats.m_iReturned,
                    pParticles->GetPeakParticleCount());
        pParticles->ClearCollections();
    }
    COrvexScene::DeInit();
    // The next scene starts on one view of the whole window.
    if (CRenderManager* pRender = pEngine ? pEngine->GetRenderManager() : nullptr)
        pRender->SetScreenLayout(SCREEN_LAYOUT_SINGLE);
    if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
    {
        pGlobalData->m_session.m_bPaused = false;
        pGlobalData->m_session.m_bCinematicMode = false;
    }
}

void CVorennaSceneBase::OnNextFrame(float fDt)
{
    COrvexScene::OnNextFrame(fDt);
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (pGlobalData)
        pGlobalData->m_session.m_frameTime = fDt;
    // A stopped start has no world. While paused only the world's update is left out: the scene's
    // own frame has run and the frame time has been stored.
    if (m_pWorld && !(pGlobalData && pGlobalData->m_session.m_bPaused))
        m_pWorld->Update(fDt);
}

void CVorennaSceneBase::Render(int32_t iScreenIndex)
{
    if (m_pWorld)
        m_pWorld->PreRenderUpdate(iScreenIndex);
}

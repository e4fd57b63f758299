// The mission fixture over the built sample data: the run's data folder mounted and both engine
// plug-ins set up as the game has them when a mission starts (the game data read first where a
// test asks for it). A test is skipped when the sample data is not built.
#pragma once

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ParticleConfig.h"
#include "Game/GlobalData/LocalisationPacks.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Scenes/BaseScene/LuaMemoryManager.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "OrvexEngine/EnginePlugin/OrvexEnginePlugin.h"
#include "OrvexEngine/Implementation/Engine/VisionApplication.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisRenderer.h"
#include "Tests/Game/Scenes/MissionTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace MissionTest
{
// Whole frames of the engine as the program runs them, drawn with rendering allowed by an
// application the first frame makes and the object lets go of.
class CEngineFrames
{
public:
    ~CEngineFrames() { Release(); }
    void Run()
    {
        if (!m_spApplication)
        {
            m_spApplication = new CVisionApplication("Skarrow");
            Vision::SetApplication(m_spApplication);
        }
        GetOrvexFrameFlags().m_bRenderingAllowed = true;
        m_spApplication->RunFrame();
    }
    // A frame that calls the check with each drawn view's renderer node index right after that
    // view's step, as the node is made current to draw it.
    void RunCheckingEachView(const std::function<void(int iNode)>& check)
    {
        struct SAfterStep : public IVisCallbackHandler_cl
        {
            const std::function<void(int)>* m_pCheck = nullptr;
            void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
            {
                const IVRendererNode* pNode = static_cast<VisRendererNodeDataObject_cl*>(pData)->m_pRendererNode;
                for (int i = 0; pNode && i < VisRenderer_cl::MAX_RENDERER_NODES; ++i)
                    if (Vision::Renderer.GetRendererNode(i) == pNode)
                        (*m_pCheck)(i);
            }
        } afterStep;
        afterStep.m_pCheck = &check;
        Vision::Callbacks.OnRendererNodeChanged += &afterStep;
        Run();
        Vision::Callbacks.OnRendererNodeChanged -= &afterStep;
    }
    void Release()
    {
        if (!m_spApplication)
            return;
        Vision::SetApplication(nullptr);
        m_spApplication = nullptr;
    }

private:
    VSmartPtr<CVisionApplication> m_spApplication;
};

// The mission's sound project and its two banks, as the sound set-up of a full run loads them
// (nothing when a project is loaded already); a mission begun afterwards loads its event groups.
inline void LoadMissionSounds()
{
    CSoundManager* pSound = GetOrvexEngine()->GetSoundManager();
    ASSERT_NE(pSound, nullptr);
    if (!pSound->GetProject())
    {
        pSound->LoadProject("Sound/MissionSounds/PC/Vorenna.fev");
        pSound->LoadSoundBank("Sound/MissionSounds/PC/sound_bank.fsb", 0);
        pSound->LoadSoundBank("Sound/MissionSounds/PC/streamed_sound_bank.fsb", 4);
    }
    ASSERT_NE(pSound->GetProject(), nullptr);
}

class CSampleDataFixture : public CMissionFixture
{
protected:
    // szScene: the built scene whose presence says the sample data is there; bReadGameData: the
    // run's game data is read before the plug-ins start.
    explicit CSampleDataFixture(const char* szScene = "Britain_MS_00.vscene", bool bReadGameData = true)
        : m_sScene(szScene), m_bReadGameData(bReadGameData)
    {
    }
    // A headless 1280 x 720 screen.
    static void OpenScreen()
    {
        VVideoConfig config;
        config.m_iXRes = 1280;
        config.m_iYRes = 720;
        VisHeadlessWindow::Open(config, 0);
    }
    // The menus' screen: the test fixtures' folder mounted, a 1280 x 720 window and the texts of
    // language 0.
    void OpenMenuScreen()
    {
        ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Tests/Fixtures"));
        OpenScreen();
        CGlobalData::GetInstance()->GetProfileData()->GetProfile(0)->SetSubtitlesLanguage(0);
        LocalisationPacks::LoadLockitFiles();
    }
    void SetUp() override
    {
        CMissionFixture::SetUp();
        if (!std::filesystem::exists(std::string(SKARROW_BINARY_DIR "/run/Scenes/") + m_sScene))
            GTEST_SKIP() << "the sample data is not built";
        GetOrvexFrameFlags().m_bStandAlone.store(false);
        ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_BINARY_DIR "/run"));
        if (m_bReadGameData)
        {
            ASSERT_TRUE(CGlobalData::GetInstance()->LoadFromBinaryFile(0));
        }
        // The game preloads the effect files with its game data, once (again after an earlier
        // test ran the application to its end and let them go), as a fresh start has them.
        CParticleCache::GetInstance()->PreloadEffects();
        GetOrvexEnginePlugin()->InitEnginePlugin();
        VNEnginePlugin_cl::SetDataPreload(false);
        GetVNEnginePlugin()->InitEnginePlugin();
        m_bPlugins = true;
        CLuaMemoryManager::GetInstance().Clear();
    }
    // After the test's own mission or scenes are gone.
    void TearDown() override
    {
        if (m_bPlugins)
        {
            GetVNEnginePlugin()->DeInitEnginePlugin();
            GetOrvexEnginePlugin()->ClearEditorContainers();
            GetOrvexEnginePlugin()->DeInitEnginePlugin();
        }
        CLuaMemoryManager::GetInstance().Clear();
        OrvexSetRunLogEnabled(false);
        CMissionFixture::TearDown();
    }
    // Whether the set-up got through (a test's own set-up goes on only then).
    bool IsSetUp() const { return m_bPlugins; }
    // The session the main menu leaves for the sample campaign mission: one screen and the
    // mission's objectives.
    static void StartSampleCampaignSession()
    {
        SGameSession& session = CGlobalData::GetInstance()->m_session;
        session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
        session.m_primaryObjectives[0] = "STR_OBJ_BRITAIN_00_ESCORT";
        session.m_primaryObjectives[1] = "STR_OBJ_BRITAIN_00_RENDEZVOUS";
        session.m_secondaryObjectives[0] = "STR_OBJ_BRITAIN_00_GATES";
    }

private:
    std::string m_sScene;
    bool m_bReadGameData;
    bool m_bPlugins = false;
};

// The sample campaign mission itself on that fixture: the session the main menu leaves for it,
// and the mission, which a test begins and the fixture ends.
class CSampleMissionFixture : public CSampleDataFixture
{
protected:
    // bTracers: the world's collision tracers are made too, as the application makes them at its
    // start (racks find their ground and falling objects their height with them); they go after
    // the mission.
    explicit CSampleMissionFixture(bool bTracers = false) : m_bTracers(bTracers) {}
    void SetUp() override
    {
        CSampleDataFixture::SetUp();
        if (!IsSetUp())
            return;
        StartSampleCampaignSession();
        if (m_bTracers)
            CCollisionTracers::Create();
    }
    void TearDown() override
    {
        EndMission();
        if (m_bTracers)
            CCollisionTracers::Destroy();
        CSampleDataFixture::TearDown();
    }
    // Starts the sample mission (its script's OnMissionStart included); the run log of the
    // start is kept.
    CVorennaMission& Begin()
    {
        OrvexSetRunLogEnabled(true);
        testing::internal::CaptureStdout();
        m_pMission = std::make_unique<CVorennaMission>("Britain_MS_00.vscene", 1);
        m_pMission->Init();
        m_sStartLog = testing::internal::GetCapturedStdout();
        return *m_pMission;
    }
    void EndMission()
    {
        if (!m_pMission)
            return;
        m_pMission->DeInit();
        m_pMission.reset();
    }

    std::unique_ptr<CVorennaMission> m_pMission;
    std::string m_sStartLog;

private:
    bool m_bTracers;
};
// The sample campaign mission as the program shows it: an 800 x 600 headless window, the
// mission started through the engine's scene manager and whole engine frames drawing it. The
// fixture ends the scenes, the frames' application, the input adapter the frames make, the
// collision tracers when a test made them (m_bTestTracers) and the window.
class CSampleWindowFixture : public CSampleMissionFixture
{
protected:
    void SetUp() override
    {
        CSampleMissionFixture::SetUp();
        if (!IsSetUp())
            return;
        VVideoConfig config;
        config.m_iXRes = 800;
        config.m_iYRes = 600;
        VisHeadlessWindow::Open(config, 0);
    }
    void TearDown() override
    {
        m_Frames.Release();
        if (IsSetUp())
        {
            if (CRenderManager* pRender = GetOrvexEngine()->GetRenderManager())
                if (SScreenViewport* pScreen = pRender->GetScreenViewport(1))
                    pScreen->m_pCamera = nullptr;
            GetOrvexEngine()->GetSceneManager()->DestroyScenes();
        }
        if (m_bTestTracers)
            CCollisionTracers::Destroy();
        CInputAdapter::DestroyInstance();
        VisHeadlessWindow::Close();
        CSampleMissionFixture::TearDown();
    }
    // The sample mission made the scene manager's current scene, with the screens' viewports
    // built for it; null when the manager did not take it.
    CVorennaMission* StartMission()
    {
        COrvexSceneManager* pScenes = GetOrvexEngine()->GetSceneManager();
        auto* pMission = new CVorennaMission("Britain_MS_00.vscene", 1);
        pScenes->ChangeScene(pMission);
        pScenes->Update(0.1f);
        GetOrvexEngine()->GetRenderManager()->RebuildScreenViewports();
        return pScenes->GetCurrentScene() == pMission ? pMission : nullptr;
    }

    static constexpr float FRAME_TIME = 0.05f; // s
    CEngineFrames m_Frames;
    bool m_bTestTracers = false; // the world's collision tracers made by the test
};
} // namespace MissionTest

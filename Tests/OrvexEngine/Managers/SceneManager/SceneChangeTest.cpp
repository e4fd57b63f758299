// Scene changes on a whole engine object: the placeholder scene handing over behind the curtain
// it installs, and a change from one scene to the next with the curtain animated by the
// engine's secondary thread.
#include "OrvexEngine/Interface/Engine/EngineSecondaryThread.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/DummyScene.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/SimpleCurtain.h"
#include "OrvexEngine/Interface/Managers/SceneManager/StartupShutdownCourtain.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "Tests/OrvexEngine/Objects/2D/Draw2DFixture.h"
#include "Tests/Support/RecordingCurtain.h"
#include "Tests/Support/RecordingScene.h"
#include "Platform/Vision/Resources/VisTextureManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Events = std::vector<std::string>;

// An engine object over a 1280 x 720 window.
class CSceneChangeTest : public CDraw2DFixture
{
protected:
    void SetUp() override
    {
        CDraw2DFixture::SetUp();
        m_pScenes = m_pEngine->GetSceneManager();
    }

    COrvexSceneManager* m_pScenes = nullptr;
    CEventLog m_Log;
};

// Whether the 3D engine's texture manager still holds a texture of that name.
bool TextureExists(const char* szName)
{
    const VisResourceManager_cl& manager = Vision::TextureManager.GetManager();
    for (int i = 0; i < manager.GetResourceCount(); ++i)
        if (manager.GetResourceByIndex(i)->GetFilename() == szName)
            return true;
    return false;
}

// The main thread blocked in a wait: it moves the engine's clock on in 5 ms steps, without a
// frame, until the curtain reaches the state (or 400 steps); after each step it waits until the
// secondary thread has run a whole update past it (two finished updates: the one under way at
// the step may have read the clock before it), however slow the machine, and takes the
// curtain's alpha then.
std::vector<float> WaitForCurtain(const CEngineSecondaryThread& secondary, const CSimpleCurtain* pCurtain,
                                  int32_t iState)
{
    std::vector<float> vAlphas;
    for (int iStep = 0; iStep < 400 && pCurtain->GetState() != iState; ++iStep)
    {
        VisionTestAccess::AdvanceTestClock(0.005);
        const unsigned int uDone = secondary.GetUpdateCount() + 2;
        while (secondary.GetUpdateCount() < uDone && secondary.IsLoopRunning())
            std::this_thread::yield();
        vAlphas.push_back(pCurtain->GetAlpha());
    }
    return vAlphas;
}

bool RisesFromZeroToOne(const std::vector<float>& vAlphas, bool bRising)
{
    bool bBetween = false;
    for (size_t i = 1; i < vAlphas.size(); ++i)
    {
        if (bRising ? vAlphas[i] < vAlphas[i - 1] : vAlphas[i] > vAlphas[i - 1])
            return false;
        bBetween = bBetween || (vAlphas[i] > 0.0f && vAlphas[i] < 1.0f);
    }
    return bBetween;
}
} // namespace

TEST_F(CSceneChangeTest, ChangeCoversReleasesPausedPurgesStartsAndRevealsWhileTheSecondaryThreadAnimates)
{
    CSimpleCurtain* pCurtain = new CSimpleCurtain(0.0f, 0.0f, 0.0f, 1.0f, 0.1f);
    m_pScenes->SetCurtain(pCurtain);
    std::atomic<int> iPausedCalls{0};
    std::vector<float> vCovering;
    VSmartPtr<VTextureObject> spSceneTexture;
    CEngineSecondaryThread* pSecondary = nullptr;

    // Scene A holds a texture of its own; once shown, it asks for B and waits (as a modal wait
    // does) until the curtain covers: only the secondary thread moves the curtain meanwhile.
    CRecordingScene* pB = new CRecordingScene("B", &m_Log);
    CRecordingScene* pA = new CRecordingScene("A", &m_Log);
    int iFrames = 0;
    pA->OnInit([&] { spSceneTexture = Vision::TextureManager.CreateEmpty2DTextureObject("SceneATexture", 4, 4); })
        ->OnDeInit([&] {
            spSceneTexture = nullptr;
            iPausedCalls += m_pEngine->IsPaused() ? 1 : 0;
        })
        ->OnFrame([&](float) {
            if (++iFrames != 5)
                return;
            m_pScenes->ChangeScene(pB);
            vCovering = WaitForCurtain(*pSecondary, pCurtain, COverlayCurtain::CURTAIN_COVERING);
        });
    pB->OnInit([&] { iPausedCalls += m_pEngine->IsPaused() ? 1 : 0; });

    CEngineSecondaryThread secondary(m_pEngine);
    pSecondary = &secondary;
    secondary.Start();
    m_pScenes->ChangeScene(pA);
    for (int i = 0; i < 4; ++i)
        m_pScenes->Update(0.02f);
    EXPECT_EQ(m_pScenes->GetStartupShutdownCurtain()->GetState(), CStartupShutdownCourtain::STATE_FADING_OUT);
    ASSERT_TRUE(TextureExists("SceneATexture"));
    m_Log.Take();

    // A's fifth frame asks for B and blocks until the curtain, animated by the secondary
    // thread, covers the screen.
    m_pScenes->Update(0.02f);
    EXPECT_EQ(pCurtain->GetState(), COverlayCurtain::CURTAIN_COVERING);
    EXPECT_TRUE(RisesFromZeroToOne(vCovering, true));
    EXPECT_EQ(m_Log.Take(), (Events{"A OnNextFrame"}));
    EXPECT_TRUE(TextureExists("SceneATexture"));

    // The next frame releases A with the engine paused, purges its texture, starts B paused.
    m_pScenes->Update(0.02f);
    EXPECT_EQ(m_Log.Take(), (Events{"A DeInit", "A deleted", "B Init", "B OnNextFrame"}));
    EXPECT_EQ(iPausedCalls.load(), 2);
    EXPECT_FALSE(m_pEngine->IsPaused());
    EXPECT_FALSE(TextureExists("SceneATexture"));
    EXPECT_EQ(m_pScenes->GetCurrentScene(), pB);

    // Normal frames purge nothing; the fourth update counting B's start uncovers.
    VSmartPtr<VTextureObject> spLoose = Vision::TextureManager.CreateEmpty2DTextureObject("Loose", 4, 4);
    spLoose = nullptr;
    m_pScenes->Update(0.02f);
    m_pScenes->Update(0.02f);
    EXPECT_EQ(pCurtain->GetState(), COverlayCurtain::CURTAIN_COVERING);
    m_pScenes->Update(0.02f);
    EXPECT_EQ(pCurtain->GetState(), COverlayCurtain::CURTAIN_FADING_OUT);
    EXPECT_TRUE(TextureExists("Loose"));
    const std::vector<float> vUncovering = WaitForCurtain(secondary, pCurtain, COverlayCurtain::CURTAIN_HIDDEN);
    EXPECT_TRUE(RisesFromZeroToOne(vUncovering, false));
    EXPECT_EQ(pCurtain->GetState(), COverlayCurtain::CURTAIN_HIDDEN);
    secondary.Stop();
}

// Rendering is off only while a requested curtain covers; the fixed step is forced on then only
// when the option asks for it, and the engine's own choice comes back once the curtain goes.
TEST_F(CSceneChangeTest, ARequestedCurtainSwitchesRenderingOffOnlyWhileItCovers)
{
    struct SCase
    {
        bool m_bOption;         // fixed step when covered
        bool m_bFixedBefore;    // the engine's own choice
        bool m_bFixedWhileCovered;
    };
    const SCase aCases[] = {{true, false, true}, {false, false, false}, {false, true, true}, {true, true, true}};
    CRecordingCurtain* pCurtain = new CRecordingCurtain("curtain", nullptr);
    m_pScenes->SetCurtain(pCurtain);
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(::testing::Message() << "option " << c.m_bOption << ", fixed before " << c.m_bFixedBefore);
        m_pScenes->m_bFixedStepWhenCovered = c.m_bOption;
        m_pEngine->SetUseFixedTimeStep(c.m_bFixedBefore);
        pCurtain->SetState(COverlayCurtain::CURTAIN_FADING_IN);
        m_pScenes->ShowCurtain(true);
        EXPECT_TRUE(m_pScenes->m_bCurtainRequested);
        m_pScenes->Update(0.02f);
        EXPECT_TRUE(m_pEngine->IsRenderingEnabled());

        pCurtain->SetState(COverlayCurtain::CURTAIN_COVERING);
        m_pScenes->Update(0.02f);
        EXPECT_FALSE(m_pEngine->IsRenderingEnabled());
        EXPECT_EQ(m_pEngine->GetUseFixedTimeStep(), c.m_bFixedWhileCovered);

        m_pScenes->ShowCurtain(false);
        pCurtain->SetState(COverlayCurtain::CURTAIN_FADING_OUT);
        m_pScenes->Update(0.02f);
        EXPECT_TRUE(m_pEngine->IsRenderingEnabled());
        EXPECT_EQ(m_pEngine->GetUseFixedTimeStep(), c.m_bFixedBefore);
    }
}

TEST_F(CSceneChangeTest, CurtainsReplacedWhileTheSecondaryThreadTicksThemAreNeverUsedAfterDeletion)
{
    m_pScenes->SetCurtain(new CSimpleCurtain(0.0f, 0.0f, 0.0f, 1.0f, 0.05f));
    std::atomic<bool> bStop{false};
    std::thread ticker([&] {
        while (!bStop.load())
            m_pScenes->UpdateCurtain(0.001f);
    });
    for (int i = 0; i < 300; ++i)
    {
        // Replaced at once while hidden ...
        m_pScenes->GetCurrentCurtain()->FadeIn();
        m_pScenes->GetCurrentCurtain()->HideImmediately();
        m_pScenes->SetCurtain(new CSimpleCurtain(0.0f, 0.0f, 0.0f, 1.0f, 0.05f));
        // ... or waiting while it fades, then taking over at the next frame.
        m_pScenes->GetCurrentCurtain()->FadeIn();
        m_pScenes->SetCurtain(new CSimpleCurtain(0.0f, 0.0f, 0.0f, 1.0f, 0.05f));
        m_pScenes->GetCurrentCurtain()->HideImmediately();
        m_pScenes->Update(0.0f);
        ASSERT_EQ(m_pScenes->GetPendingCurtain(), nullptr);
    }
    bStop.store(true);
    ticker.join();
}

TEST_F(CSceneChangeTest, DummySceneShowsBlackForItsTimeThenInstallsItsCurtainAndHandsOverOnce)
{
    m_pScenes->SetCurtain(new CRecordingCurtain("first", &m_Log));
    m_pScenes->EnqueueScene(new CRecordingScene("next", &m_Log));
    m_pScenes->EnqueueScene(new CRecordingScene("later", &m_Log));
    CRecordingCurtain* pLoading = new CRecordingCurtain("loading", &m_Log);
    CDummyScene* pDummy = new CDummyScene(pLoading);
    m_pScenes->ChangeScene(pDummy);
    m_Log.Take();

    m_pScenes->Update(0.125f);
    ASSERT_EQ(m_pScenes->GetCurrentScene(), pDummy);
    EXPECT_STREQ(pDummy->GetName(), "CDummyScene");
    const CSprite2D* pSprite = pDummy->GetSprite();
    ASSERT_NE(pSprite, nullptr);
    EXPECT_EQ(pSprite->GetWidth(), 1280.0f);
    EXPECT_EQ(pSprite->GetHeight(), 720.0f);
    EXPECT_EQ(const_cast<CSprite2D*>(pSprite)->GetPriority(), 1);
    const OrvexColorRGBAf black = const_cast<CSprite2D*>(pSprite)->GetMaterial()->GetColor();
    EXPECT_EQ(black.r, 0.0f);
    EXPECT_EQ(black.a, 1.0f);
    EXPECT_TRUE(m_Log.Take().empty());

    // 0.2 s after Init: the loading curtain replaces the hidden one and covers for the change.
    m_pScenes->Update(0.075f);
    EXPECT_EQ(m_Log.Take(), (Events{"loading Init", "loading HideImmediately", "first DeInit", "first deleted",
                                    "loading FadeIn"}));
    EXPECT_EQ(m_pScenes->GetCurrentCurtain(), pLoading);
    EXPECT_EQ(m_pScenes->GetCurrentScene(), nullptr);
    EXPECT_EQ(m_pScenes->GetEnqueuedScenesCount(), 1);

    pLoading->SetState(COverlayCurtain::CURTAIN_COVERING);
    m_pScenes->Update(0.1f);
    EXPECT_EQ(m_Log.Take(), (Events{"next Init", "next OnNextFrame"}));
    ASSERT_NE(m_pScenes->GetCurrentScene(), nullptr);
    EXPECT_STREQ(m_pScenes->GetCurrentScene()->GetName(), "next");
    EXPECT_EQ(m_pScenes->GetEnqueuedScenesCount(), 1);
}

// A scene's cameras go with it: releasing the scene leaves no screen viewport pointing at the
// camera it deleted, so later frames never read it.
TEST_F(CSceneChangeTest, ReleasingASceneTakesItsCameraOffEveryScreenViewport)
{
    CRecordingCurtain* pCurtain = new CRecordingCurtain("curtain", &m_Log);
    m_pScenes->SetCurtain(pCurtain);
    m_pRenderManager->SetScreenLayout(SCREEN_LAYOUT_QUAD);
    ASSERT_GT(m_pRenderManager->GetScreenViewportCount(), 1);
    CCamera* pCamera = nullptr;
    CRecordingScene* pA = new CRecordingScene("A", &m_Log);
    pA->OnInit([&] {
          pCamera = new CCamera;
          for (int32_t i = 0; i < m_pRenderManager->GetScreenViewportCount(); ++i)
              m_pRenderManager->GetScreenViewport(i)->m_pCamera = pCamera;
      })->OnDeInit([&] {
        delete pCamera;
        pCamera = nullptr;
    });
    m_pScenes->ChangeScene(pA);
    m_pScenes->Update(0.02f);
    ASSERT_NE(pCamera, nullptr);
    m_pScenes->ChangeScene(new CRecordingScene("B", &m_Log));
    pCurtain->SetState(COverlayCurtain::CURTAIN_COVERING);
    m_pScenes->Update(0.02f);
    ASSERT_STREQ(m_pScenes->GetCurrentScene()->GetName(), "B");
    for (int32_t i = 0; i < m_pRenderManager->GetScreenViewportCount(); ++i)
        EXPECT_EQ(m_pRenderManager->GetScreenViewport(i)->m_pCamera, nullptr) << "viewport " << i;
}

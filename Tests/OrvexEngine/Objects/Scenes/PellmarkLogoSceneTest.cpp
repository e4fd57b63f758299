// The company-logo scene through the scene manager: its nine states with the times each holds,
// the single-logo sequence, the hand-over (once, with or without a curtain for the next scene)
// and a scene whose curtain never opens.
#include "Tests/OrvexEngine/Objects/2D/Draw2DFixture.h"

#include "OrvexEngine/Interface/Managers/SceneManager/OrvexScene.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/Scenes/PellmarkLogoScene.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Support/EventLog.h"
#include "Tests/Support/RecordingCurtain.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
typedef CPellmarkLogoScene CLogo;

class CNextScene : public COrvexScene
{
public:
    explicit CNextScene(CEventLog& log) : m_Log(log) {}
    const char* GetName() const override { return "Next"; }
    void Init() override { m_Log.Add("next Init"); }

private:
    CEventLog& m_Log;
};

// The logo scene without the frame's rest, noting its DeInit and the engine logo's start;
// optionally with the first game logo only.
class CTestLogo : public CLogo
{
public:
    CTestLogo(COverlayCurtain* pCurtain, CEventLog& log, bool bOneLogo) : CLogo(pCurtain), m_Log(log)
    {
        SetFrameSleep(0);
        static const char* const kOne[] = {GAME_LOGO_1};
        if (bOneLogo)
            SetGameLogoFiles(kOne, 1);
    }
    void DeInit() override
    {
        CLogo::DeInit();
        m_Log.Add("logo DeInit");
    }
    void OnEngineLogoStart() override { m_Log.Add("engine logo starts"); }

private:
    CEventLog& m_Log;
};

class CPellmarkLogoSceneTest : public CDraw2DFixture
{
protected:
    void SetUp() override
    {
        CDraw2DFixture::SetUp();
        m_Data.Write(CLogo::ENGINE_LOGO, SampleModels::MakeTexture(64, 32, 0xFF806040, false));
        m_Data.Write(CLogo::GAME_LOGO_1, SampleModels::MakeTexture(128, 32, 0xFF406080, false));
        m_Data.Write(CLogo::GAME_LOGO_2, SampleModels::MakeTexture(128, 64, 0xFF408060, false));
        m_Data.Write(CLogo::RATING_LOGO, SampleModels::MakeTexture(64, 64, 0xFF604080, false));
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Data.String().c_str()));
        m_pScenes = m_pEngine->GetSceneManager();
        // The scene's curtain, open from the start.
        m_pScenes->SetCurtain((new CRecordingCurtain("curtain", nullptr))->FollowFades());
        m_pScenes->GetCurrentCurtain()->HideImmediately();
    }

    CTestLogo* Start(COverlayCurtain* pNextCurtain, bool bOneLogo = false)
    {
        CTestLogo* pLogo = new CTestLogo(pNextCurtain, m_Log, bOneLogo);
        m_pScenes->ChangeScene(pLogo);
        m_pScenes->Update(0.0f);
        EXPECT_EQ(m_pScenes->GetCurrentScene(), pLogo);
        return pLogo;
    }

    // Frames of dt until the logo scene hands over (at most iFrames): the states in the order
    // they were entered, each with the seconds of frames it held.
    std::vector<std::pair<int, float>> Run(CTestLogo* pLogo, float fDt, int iFrames)
    {
        std::vector<std::pair<int, float>> vStates{{pLogo->GetStateMachine().GetCurrentState(), 0.0f}};
        for (int i = 0; i < iFrames && !pLogo->IsDone(); ++i)
        {
            m_pScenes->Update(fDt);
            vStates.back().second += fDt;
            if (pLogo->IsDone())
                break;
            const int iState = pLogo->GetStateMachine().GetCurrentState();
            if (iState != vStates.back().first)
                vStates.push_back({iState, 0.0f});
        }
        for (std::pair<int, float>& state : vStates)
            state.second = std::round(state.second * 100.0f) / 100.0f;
        return vStates;
    }

    static float Alpha(const CSprite2D* pSprite) { return const_cast<CSprite2D*>(pSprite)->GetMaterial()->GetColor().a; }

    TestSupport::CTemporaryFolder m_Data{"logos"};
    COrvexSceneManager* m_pScenes = nullptr;
    CEventLog m_Log;
};
} // namespace

TEST_F(CPellmarkLogoSceneTest, InitBuildsTheLogosTransparentOverAnOpaqueBlackBackground)
{
    CTestLogo* pLogo = Start(nullptr);
    ASSERT_EQ(pLogo->GetGameLogoCount(), 2);
    EXPECT_EQ(pLogo->GetEngineLogo()->GetWidth(), 1280.0f);
    EXPECT_EQ(pLogo->GetEngineLogo()->GetHeight(), 720.0f);
    const SScreenViewport* pViewport = m_pRenderManager->GetScreenViewport(0);
    ASSERT_NE(pViewport, nullptr);
    // Full width, the texture's aspect: 128 x 64 at 1280 units is 640 high.
    EXPECT_EQ(pLogo->GetGameLogo(1)->GetWidth(), pViewport->m_fReferenceWidth);
    EXPECT_EQ(pLogo->GetGameLogo(1)->GetHeight(), std::trunc(64.0f * pViewport->m_fReferenceWidth / 128.0f));
    EXPECT_EQ(Alpha(pLogo->GetGameLogo(0)), 0.0f);
    EXPECT_EQ(Alpha(pLogo->GetRatingLogo()), 0.0f);
    EXPECT_EQ(pLogo->GetBackground()->GetPriority(), 1);
    EXPECT_EQ(pLogo->GetBackground()->GetMaterial()->GetColor(), OrvexColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(pLogo->GetAutoAdvance());
    EXPECT_FALSE(pLogo->IsDone());
}

TEST_F(CPellmarkLogoSceneTest, NineStatesInTheirOrderAndTimesThenTheHandOver)
{
    CNextScene* pNext = new CNextScene(m_Log);
    m_pScenes->EnqueueScene(pNext);
    CRecordingCurtain* pNextCurtain = (new CRecordingCurtain("next curtain", &m_Log))->FollowFades();
    CTestLogo* pLogo = Start(pNextCurtain);
    const std::vector<std::pair<int, float>> vStates = Run(pLogo, 0.1f, 400);
    // The curtain was open at the first frame, which left the waiting state at once. A delayed
    // event counts from the update after the one it was sent in, so each wait holds one or two
    // frames more; a state entered on an event already gets that update's tick, so the engine
    // logo's 0.7 s fade shows 0.6 s of its own frames; the game logos are shown at once; the
    // hand-over comes in the frame that ends the last logo: 14.3 s in all.
    const std::vector<std::pair<int, float>> vExpected = {{6, 1.0f}, {7, 5.2f}, {1, 0.6f}, {2, 2.1f},
                                                          {3, 0.5f}, {4, 0.1f}, {5, 4.8f}};
    EXPECT_EQ(vStates, vExpected);
    EXPECT_EQ(Alpha(pLogo->GetGameLogo(0)), 1.0f);
    EXPECT_EQ(Alpha(pLogo->GetGameLogo(1)), 1.0f);
    EXPECT_EQ(pLogo->GetNextLogoIndex(), 1);
    EXPECT_FALSE(pLogo->GetRatingLogo()->IsVisible());
    EXPECT_EQ(pLogo->GetStateMachine().GetCurrentState(), CLogo::STATE_HAND_OVER);
    // The curtain given for the next scene is installed and covers for the change.
    EXPECT_EQ(m_Log.Events(), (std::vector<std::string>{"engine logo starts", "next curtain Init",
                                                        "next curtain HideImmediately", "next curtain FadeIn"}));

    // The next curtain covers, the logos go and the next scene starts behind it.
    for (int i = 0; i < 4 && m_pScenes->GetCurrentScene() != pNext; ++i)
        m_pScenes->Update(0.1f);
    EXPECT_EQ(m_pScenes->GetCurrentScene(), pNext);
    EXPECT_EQ(m_pScenes->GetCurrentCurtain(), pNextCurtain);
    const std::vector<std::string> vEvents = m_Log.Events();
    EXPECT_NE(std::find(vEvents.begin(), vEvents.end(), "logo DeInit"), vEvents.end());
    EXPECT_NE(std::find(vEvents.begin(), vEvents.end(), "next Init"), vEvents.end());
}

TEST_F(CPellmarkLogoSceneTest, OneGameLogoFadesInAndHandsOverItsTimeAfterItIsFullyShown)
{
    CNextScene* pNext = new CNextScene(m_Log);
    m_pScenes->EnqueueScene(pNext);
    CTestLogo* pLogo = Start(nullptr, true);
    const COverlayCurtain* pCurtain = m_pScenes->GetCurrentCurtain();
    const std::vector<std::pair<int, float>> vStates = Run(pLogo, 0.1f, 400);
    ASSERT_GE(vStates.size(), 3u);
    const std::vector<std::pair<int, float>> vEnd(vStates.end() - 3, vStates.end());
    // A 0.5 s fade in, then 2.3 s (and the frame the event waits) before the hand-over.
    EXPECT_EQ(vEnd, (std::vector<std::pair<int, float>>{{3, 0.5f}, {4, 0.5f}, {5, 2.4f}}));
    EXPECT_EQ(pLogo->GetStateMachine().GetCurrentState(), CLogo::STATE_HAND_OVER);
    EXPECT_TRUE(pLogo->IsDone());
    // Without a curtain of its own the hand-over keeps the scene manager's.
    EXPECT_EQ(m_pScenes->GetCurrentCurtain(), pCurtain);
    for (int i = 0; i < 6 && m_pScenes->GetCurrentScene() != pNext; ++i)
        m_pScenes->Update(0.1f);
    EXPECT_EQ(m_pScenes->GetCurrentScene(), pNext);
}

TEST_F(CPellmarkLogoSceneTest, TheHandOverHappensOnceAndOnlyWithAutoAdvance)
{
    m_pScenes->EnqueueScene(new CNextScene(m_Log));
    m_pScenes->EnqueueScene(new CNextScene(m_Log));
    CTestLogo* pLogo = Start(nullptr);
    pLogo->SetAutoAdvance(false);
    Run(pLogo, 0.1f, 200);
    EXPECT_EQ(pLogo->GetStateMachine().GetCurrentState(), CLogo::STATE_HAND_OVER);
    EXPECT_FALSE(pLogo->IsDone());
    EXPECT_EQ(m_pScenes->GetEnqueuedScenesCount(), 2);
    pLogo->SetAutoAdvance(true);
    pLogo->OnNextFrame(0.1f);
    pLogo->OnNextFrame(0.1f);
    pLogo->OnNextFrame(0.1f);
    EXPECT_TRUE(pLogo->IsDone());
    EXPECT_EQ(m_pScenes->GetEnqueuedScenesCount(), 1);
}

TEST_F(CPellmarkLogoSceneTest, WhileTheCurtainCoversItWaitsOverTheBlackBackground)
{
    // A curtain that stays where it is put, covering.
    CRecordingCurtain* pStuck = new CRecordingCurtain("stuck", nullptr);
    m_pScenes->SetCurtain(pStuck);
    ASSERT_EQ(m_pScenes->GetCurrentCurtain(), pStuck);
    pStuck->SetState(COverlayCurtain::CURTAIN_COVERING);
    CTestLogo* pLogo = Start(nullptr);
    for (int i = 0; i < 50; ++i)
        m_pScenes->Update(0.1f);
    ASSERT_EQ(m_pScenes->GetCurrentScene(), pLogo);
    EXPECT_EQ(pLogo->GetStateMachine().GetCurrentState(), CLogo::STATE_WAITING);
    EXPECT_EQ(Alpha(pLogo->GetRatingLogo()), 0.0f);
    EXPECT_EQ(Alpha(pLogo->GetEngineLogo()), 0.0f);
    EXPECT_TRUE(pLogo->GetBackground()->IsVisible());
}

// The strap reminder on an engine over a headless window of 1280 x 720: the pages by region
// and language, the sprites it makes, the wait for both curtains, the page timing and its
// cross-fades, the end event, and the hand-over to the next queued scene.
#include "Tests/OrvexEngine/Objects/2D/Draw2DFixture.h"

#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexScene.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Screen.h"
#include "OrvexEngine/Interface/Managers/SceneManager/StartupShutdownCourtain.h"
#include "OrvexEngine/Interface/Objects/2D/Material.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Objects/2D/Texture.h"
#include "OrvexEngine/Interface/Objects/Scenes/StrapReminderScene.h"
#include "Platform/Vision/Scene/VisSceneWriter.h"
#include "Tests/Support/EventLog.h"
#include "Tests/Support/ParamName.h"
#include "Tests/Support/RecordingCurtain.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
typedef CStrapReminderScene CStrap;

// A scene that notes its Init, DeInit and deletion.
class CStrapNextScene : public COrvexScene
{
public:
    explicit CStrapNextScene(CEventLog& log) : m_Log(log) {}
    ~CStrapNextScene() override { m_Log.Add("next deleted"); }
    const char* GetName() const override { return "Next"; }
    void Init() override { m_Log.Add("next Init"); }
    void DeInit() override
    {
        COrvexScene::DeInit();
        m_Log.Add("next DeInit");
    }

private:
    CEventLog& m_Log;
};

// The strap scene noting its DeInit.
class CNotedStrap : public CStrap
{
public:
    explicit CNotedStrap(CEventLog& log) : m_Log(log) {}
    void DeInit() override
    {
        CStrap::DeInit();
        m_Log.Add("strap DeInit");
    }

private:
    CEventLog& m_Log;
};

class CStrapReminderSceneTest : public CDraw2DFixture
{
protected:
    void SetUp() override
    {
        CDraw2DFixture::SetUp();
        // Every page image of the test's region and language: A 64 x 32, B 32 x 16.
        const char* szA = nullptr;
        const char* szB = nullptr;
        COSManager* pOS = m_pEngine->GetOSManager();
        CStrap::GetPageFiles(pOS->GetRegion(), pOS->GetLanguage(), szA, szB);
        m_sPageA = szA;
        m_sPageB = szB;
        m_Data.Write(szA, SampleModels::MakeTexture(64, 32, 0xFF806040, false));
        m_Data.Write(szB, SampleModels::MakeTexture(32, 16, 0xFF406080, false));
        // The debug menu's scene, which the reminder loads and unloads again.
        VisSceneWriter scene;
        scene.AddZone("Menu", VisVector_cl(-10, -10, -10), VisVector_cl(10, 10, 10));
        scene.AddContext("Menu", 1.0f, true, 1);
        m_Data.Write(CStrap::kSceneFile, scene.GetBytes());
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Data.String().c_str()));
        m_pScenes = m_pEngine->GetSceneManager();
    }

    // Both curtains hidden: a scene curtain set (hidden at once, covering as soon as it fades
    // in) and the start-up curtain faded out.
    void OpenCurtains()
    {
        m_pScenes->SetCurtain((new CRecordingCurtain("curtain", nullptr))->FollowFades());
        CStartupShutdownCourtain* pStartup = m_pScenes->GetStartupShutdownCurtain();
        pStartup->Show(false);
        pStartup->Update(1.0f);
        ASSERT_EQ(pStartup->GetState(), CStartupShutdownCourtain::STATE_HIDDEN);
    }

    // The strap scene made current through the scene manager.
    CNotedStrap* Start()
    {
        CNotedStrap* pStrap = new CNotedStrap(m_Log);
        m_pScenes->ChangeScene(pStrap);
        m_pScenes->Update(0.0f);
        EXPECT_EQ(m_pScenes->GetCurrentScene(), pStrap);
        return pStrap;
    }

    // Frames of dt until the current scene is no longer the strap scene (at most iFrames):
    // the states in the order they were entered, each with the seconds of frames it held.
    std::vector<std::pair<int, float>> Run(CStrap* pStrap, float fDt, int iFrames)
    {
        std::vector<std::pair<int, float>> vStates{{pStrap->GetStateMachine().GetCurrentState(), 0.0f}};
        for (int i = 0; i < iFrames && m_pScenes->GetCurrentScene() == pStrap; ++i)
        {
            m_pScenes->Update(fDt);
            vStates.back().second += fDt;
            // A scene that hands over waits for the curtain to cover before it is released.
            const int iState = pStrap->GetStateMachine().GetCurrentState();
            if (iState != vStates.back().first)
                vStates.push_back({iState, 0.0f});
            if (m_pScenes->GetCurrentScene() != pStrap)
                break;
        }
        return vStates;
    }

    TestSupport::CTemporaryFolder m_Data{"strap"};
    std::string m_sPageA, m_sPageB;
    COrvexSceneManager* m_pScenes = nullptr;
    CEventLog m_Log;
};

struct SPagesCase
{
    const char* m_szName;
    int32_t m_iRegion;
    int32_t m_iLanguage;
    const char* m_szPageA;
    const char* m_szPageB;
};

const SPagesCase PAGES[] = {
    {"AmericasFrench", 1, 1, "Orvex/Strap/US/strapA_French.dds", "Orvex/Strap/US/strapB_French.dds"},
    {"AmericasSpanish", 1, 3, "Orvex/Strap/US/strapA_Spanish.dds", "Orvex/Strap/US/strapB_Spanish.dds"},
    {"AmericasGermanIsEnglish", 1, 2, "Orvex/Strap/US/strapA_English.dds", "Orvex/Strap/US/strapB_English.dds"},
    {"AmericasEnglish", 1, 0, "Orvex/Strap/US/strapA_English.dds", "Orvex/Strap/US/strapB_English.dds"},
    {"EuropeFrench", 0, 1, "Orvex/Strap/EU/strapA_French.dds", "Orvex/Strap/EU/strapB_French.dds"},
    {"EuropeGerman", 3, 2, "Orvex/Strap/EU/strapA_German.dds", "Orvex/Strap/EU/strapB_German.dds"},
    {"EuropeSpanish", 3, 3, "Orvex/Strap/EU/strapA_Spanish.dds", "Orvex/Strap/EU/strapB_Spanish.dds"},
    {"EuropeItalian", 3, 4, "Orvex/Strap/EU/strapA_Italian.dds", "Orvex/Strap/EU/strapB_Italian.dds"},
    {"EuropeDutch", 2, 8, "Orvex/Strap/EU/strapA_Dutch.dds", "Orvex/Strap/EU/strapB_Dutch.dds"},
    {"EuropeLanguageFiveIsEnglish", 3, 5, "Orvex/Strap/EU/strapA_English.dds", "Orvex/Strap/EU/strapB_English.dds"},
};

class CStrapPagesTest : public ::testing::TestWithParam<SPagesCase>
{
};
} // namespace

TEST_P(CStrapPagesTest, ChosenByRegionAndLanguage)
{
    const char* szA = nullptr;
    const char* szB = nullptr;
    CStrap::GetPageFiles(GetParam().m_iRegion, GetParam().m_iLanguage, szA, szB);
    EXPECT_STREQ(szA, GetParam().m_szPageA);
    EXPECT_STREQ(szB, GetParam().m_szPageB);
}

INSTANTIATE_TEST_SUITE_P(StrapReminderScene, CStrapPagesTest, ::testing::ValuesIn(PAGES), TestSupport::SCaseName());

TEST_F(CStrapReminderSceneTest, InitShowsBothPagesAtTheirSizeOverAScreenSizedBackdrop)
{
    OpenCurtains();
    CReportCapture reports;
    CStrap* pStrap = Start();
    // The debug menu's scene was found: nothing is reported.
    for (const auto& report : reports.Reports())
        ADD_FAILURE() << report.m_sMethod << ": " << report.m_sMessage;
    ASSERT_NE(pStrap->GetTextureA(), nullptr);
    EXPECT_STREQ(pStrap->GetTextureA()->GetFileName().AsChar(), m_sPageA.c_str());
    EXPECT_STREQ(pStrap->GetTextureB()->GetFileName().AsChar(), m_sPageB.c_str());
    EXPECT_EQ(pStrap->GetSpriteA()->GetMaterial()->GetTexture(), pStrap->GetTextureA());
    EXPECT_EQ(pStrap->GetSpriteB()->GetMaterial()->GetTexture(), pStrap->GetTextureB());
    EXPECT_FLOAT_EQ(pStrap->GetSpriteA()->GetWidth(), 64.0f);
    EXPECT_FLOAT_EQ(pStrap->GetSpriteA()->GetHeight(), 32.0f);
    EXPECT_FLOAT_EQ(pStrap->GetSpriteB()->GetWidth(), 32.0f);
    EXPECT_FLOAT_EQ(pStrap->GetSpriteB()->GetHeight(), 16.0f);
    EXPECT_EQ(pStrap->GetSpriteA()->GetPriority(), 0);
    EXPECT_EQ(pStrap->GetSpriteB()->GetPriority(), 1);
    EXPECT_EQ(pStrap->GetBackdrop()->GetPriority(), 2);
    EXPECT_EQ(pStrap->GetBackdrop()->GetMaterial()->GetTexture(), nullptr);
    CScreen* pScreen = m_pRenderManager->GetScreen(0);
    ASSERT_NE(pScreen, nullptr);
    EXPECT_FLOAT_EQ(pStrap->GetBackdrop()->GetWidth(), pScreen->GetWidth());
    EXPECT_FLOAT_EQ(pStrap->GetBackdrop()->GetHeight(), pScreen->GetHeight());
    // The curtains are open: the first frame shows page A.
    EXPECT_EQ(pStrap->GetStateMachine().GetCurrentState(), CStrap::STATE_PAGE_A);
    EXPECT_EQ(pStrap->GetStateMachine().GetStatesCount(), CStrap::STATE_COUNT);
}

TEST_F(CStrapReminderSceneTest, WaitsWithElapsedAtZeroWhileEitherCurtainCovers)
{
    CStrap* pStrap = Start();
    {
        CReportCapture reports;
        m_pScenes->Update(0.5f);  // no scene curtain yet
        EXPECT_TRUE(reports.Contains("Scene curtain is not set !"));
    }
    CRecordingCurtain* pCurtain = new CRecordingCurtain("curtain", nullptr);
    m_pScenes->SetCurtain(pCurtain);
    pCurtain->SetState(COverlayCurtain::CURTAIN_COVERING);
    CStartupShutdownCourtain* pStartup = m_pScenes->GetStartupShutdownCurtain();
    pStartup->Show(false);
    pStartup->Update(1.0f);
    m_pScenes->Update(0.5f);
    EXPECT_EQ(pStrap->GetStateMachine().GetCurrentState(), CStrap::STATE_WAITING);
    EXPECT_EQ(pStrap->GetElapsed(), 0.0f);

    pCurtain->SetState(COverlayCurtain::CURTAIN_HIDDEN);
    pStartup->Show(true);
    m_pScenes->Update(0.5f);
    EXPECT_EQ(pStrap->GetStateMachine().GetCurrentState(), CStrap::STATE_WAITING);
    EXPECT_EQ(pStrap->GetElapsed(), 0.0f);
}

TEST_F(CStrapReminderSceneTest, RunsItsPagesAndFadesThenHandsOverToTheNextQueuedScene)
{
    OpenCurtains();
    CStrapNextScene* pNext = new CStrapNextScene(m_Log);
    m_pScenes->EnqueueScene(pNext);
    CStrap* pStrap = Start();
    const std::vector<std::pair<int, float>> vStates = Run(pStrap, 0.25f, 200);
    // The curtains were open at the first frame, which left the waiting state. The frames each
    // state began with: a page's time counts from the frame after it was entered, so a page
    // holds one frame more than its 4.5 or 5 s; a fade is entered inside the page's last frame,
    // whose update already raises it to 0.5, and ends at 1 in the next; the end state is
    // entered in the page's last frame, which hands over: 20 s and three frames in all.
    const std::vector<std::pair<int, float>> vExpected = {{1, 4.75f}, {3, 0.25f}, {2, 4.75f}, {4, 0.25f}, {1, 4.75f},
                                                          {3, 0.25f}, {2, 5.25f}, {5, 0.0f}};
    EXPECT_EQ(vStates, vExpected);
    m_pScenes->Update(0.25f);  // the curtain covers: the reminder goes, the next scene starts
    EXPECT_EQ(m_pScenes->GetCurrentScene(), pNext);
    EXPECT_EQ(m_Log.Events(), (std::vector<std::string>{"strap DeInit", "next Init"}));
    EXPECT_EQ(m_pScenes->GetEnqueuedScenesCount(), 0);
}

TEST_F(CStrapReminderSceneTest, AFadeRaisesTheIncomingPagesAlphaAndEndsAtOne)
{
    OpenCurtains();
    CStrap* pStrap = Start();
    pStrap->GetStateMachine().GoToState(CStrap::STATE_FADE_TO_B);
    EXPECT_EQ(pStrap->GetSpriteB()->GetPriority(), 0);
    EXPECT_EQ(pStrap->GetSpriteA()->GetPriority(), 1);
    EXPECT_EQ(pStrap->GetSpriteB()->GetMaterial()->GetColor().a, 0.0f);
    m_pScenes->Update(0.3f);
    EXPECT_FLOAT_EQ(pStrap->GetFade(), 0.6f);
    EXPECT_FLOAT_EQ(pStrap->GetSpriteB()->GetMaterial()->GetColor().a, 0.6f);
    EXPECT_EQ(pStrap->GetStateMachine().GetCurrentState(), CStrap::STATE_FADE_TO_B);
    m_pScenes->Update(0.3f);
    EXPECT_EQ(pStrap->GetFade(), 1.0f);
    EXPECT_EQ(pStrap->GetSpriteB()->GetMaterial()->GetColor().a, 1.0f);
    EXPECT_EQ(pStrap->GetStateMachine().GetCurrentState(), CStrap::STATE_PAGE_B);
    EXPECT_EQ(pStrap->GetPageBVisits(), 1);

    pStrap->GetStateMachine().GoToState(CStrap::STATE_FADE_TO_A);
    EXPECT_EQ(pStrap->GetSpriteA()->GetPriority(), 0);
    EXPECT_EQ(pStrap->GetSpriteB()->GetPriority(), 1);
    EXPECT_EQ(pStrap->GetSpriteA()->GetMaterial()->GetColor().a, 0.0f);
    m_pScenes->Update(0.5f);
    EXPECT_EQ(pStrap->GetStateMachine().GetCurrentState(), CStrap::STATE_PAGE_A);
}

TEST_F(CStrapReminderSceneTest, TheEndEventCountsOnlyAfterTheFirstSecondAndOnlyOnAPage)
{
    OpenCurtains();
    CStrapNextScene* pNext = new CStrapNextScene(m_Log);
    m_pScenes->EnqueueScene(pNext);
    CStrap* pStrap = Start();
    m_pScenes->Update(0.25f);  // the curtains are found open: page A
    ASSERT_EQ(pStrap->GetStateMachine().GetCurrentState(), CStrap::STATE_PAGE_A);
    m_pScenes->Update(0.5f);
    pStrap->GetStateMachine().SendEvent(CStrap::EVENT_END, 0.0f);  // delivered at once
    ASSERT_EQ(pStrap->GetStateMachine().GetCurrentState(), CStrap::STATE_PAGE_A);  // 0.5 s: ignored

    m_pScenes->Update(0.6f);
    pStrap->GetStateMachine().GoToState(CStrap::STATE_FADE_TO_B);
    pStrap->GetStateMachine().SendEvent(CStrap::EVENT_END, 0.0f);
    m_pScenes->Update(0.1f);
    EXPECT_EQ(pStrap->GetStateMachine().GetCurrentState(), CStrap::STATE_FADE_TO_B);  // not during a fade

    pStrap->GetStateMachine().GoToState(CStrap::STATE_PAGE_B);
    pStrap->GetStateMachine().SendEvent(CStrap::EVENT_END, 0.0f);
    EXPECT_EQ(pStrap->GetStateMachine().GetCurrentState(), CStrap::STATE_END);
    m_pScenes->Update(0.1f);  // the reminder hands over; the curtain covers
    m_pScenes->Update(0.1f);  // the next scene takes over; the reminder is gone
    EXPECT_EQ(m_pScenes->GetCurrentScene(), pNext);
}

TEST_F(CStrapReminderSceneTest, WithoutAQueuedSceneTheEndIsReportedAndTheReminderStays)
{
    OpenCurtains();
    CStrap* pStrap = Start();
    CReportCapture reports;
    pStrap->GetStateMachine().GoToState(CStrap::STATE_END);
    EXPECT_TRUE(reports.Contains("There is no enqueued scene to load !"));
    m_pScenes->Update(0.1f);
    EXPECT_EQ(m_pScenes->GetCurrentScene(), pStrap);
}

TEST_F(CStrapReminderSceneTest, DeInitDeletesWhatItMade)
{
    CStrap* pStrap = Start();
    pStrap->DeInit();
    EXPECT_EQ(pStrap->GetSpriteA(), nullptr);
    EXPECT_EQ(pStrap->GetSpriteB(), nullptr);
    EXPECT_EQ(pStrap->GetBackdrop(), nullptr);
    EXPECT_EQ(pStrap->GetTextureA(), nullptr);
    EXPECT_EQ(pStrap->GetTextureB(), nullptr);
    // The scene manager's own release later finds nothing left to delete.
}

// The start-up of the game application frame by frame: the installation check's answers (none,
// space counted with and without enough space, installation), the game initialised and the
// first scenes queued in the first frame that may, and what each frame does before the check
// has answered. The first frame loads the player's profile, whose storage runs on a thread.
#include "Game/Application/VNApplication.h"
#include "Game/FileSystem/VNFileSystemManager.h"
#include "Game/GlobalData/FontManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Scenes/FrontEnd/FrontEndScenes.h"
#include "Game/VNEnginePlugin/VNEnginePlugin.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Game/VNManagers/InputAdapter/InputAdapter.h"
#include "OrvexEngine/Interface/Engine/EngineVideo.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/OverlayText2D.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/BaseErrorScreen.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/FatalErrorGameExitSystemMessage.h"
#include "OrvexEngine/Interface/Objects/2D/Font.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessagesManager.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <thread>

#include <filesystem>
#include <string>

namespace
{
// An installation scene that answers what the test sets, when the test says.
class CStartupInstallScene : public CInstallScene
{
public:
    // The application makes and deletes the scene, so a test reaches it through this pointer. The
    // constructor sets it and the destructor of the same scene sets it back to null, which is how
    // a test sees that the application has let the scene go.
    static CStartupInstallScene* s_pLast;
    // The answer is static because the scene is made inside OnStarted, before a test has an
    // instance to set up. It is read at the moment of firing, so a test may still change it
    // between OnStarted and a later Answer.
    static EInstallationCheckResult s_eResult;
    static int32_t s_iFree;
    static int32_t s_iRequired;
    static bool s_bAnswerAtStart;
    // With 2 the event is fired twice within one StartCheck, which shows whether the application
    // hears the second answer. The count has no effect while s_bAnswerAtStart is false.
    static int s_iAnswersAtStart;

    CStartupInstallScene() { s_pLast = this; }
    ~CStartupInstallScene() override
    {
        // When an older scene is destroyed after a newer one was made, the pointer already belongs
        // to the newer one and must stay.
        if (s_pLast == this)
            s_pLast = nullptr;
    }
    void StartCheck() override
    {
        // The flag is part of the loop's condition, so with s_bAnswerAtStart false nothing is
        // fired and the test has to call Answer itself.
        for (int i = 0; s_bAnswerAtStart && i < s_iAnswersAtStart; ++i)
            GetResultEvent().Fire(s_eResult);
    }
    void Answer() { GetResultEvent().Fire(s_eResult); }
    void Update() override { ++m_iUpdates; }
    bool IsInstalling() const override { return m_bInstalling; }
    int32_t GetFreeSpace() const override { return s_iFree; }
    int32_t GetRequiredSpace() const override { return s_iRequired; }
    std::string GetInstallDirectory() const override { return m_sDirectory; }

    // True from the start, so an answer of counted space with enough room holds the application in
    // STARTUP_INSTALLING until a test clears it.
    bool m_bInstalling = true;
    std::string m_sDirectory;
    int m_iUpdates = 0;

    // A plain static function, because the application takes a function pointer as its factory.
    // The scene is handed over with its ownership: the application deletes it.
    static CInstallScene* Make() { return new CStartupInstallScene(); }
};
CStartupInstallScene* CStartupInstallScene::s_pLast = nullptr;
CInstallScene::EInstallationCheckResult CStartupInstallScene::s_eResult = CInstallScene::ICR_NOTHING;
int32_t CStartupInstallScene::s_iFree = 0;
int32_t CStartupInstallScene::s_iRequired = 0;
bool CStartupInstallScene::s_bAnswerAtStart = true;
int CStartupInstallScene::s_iAnswersAtStart = 1;

class CVNApplicationStartupTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        // The skip returns from SetUp before the base fixture and the engine are set up, so
        // m_pEngine stays null. TearDown runs even then and has to cope with that.
        if (!std::filesystem::exists(SKARROW_BINARY_DIR "/run/DvdRoot_XBOX/VNData00.v"))
            GTEST_SKIP() << "the sample data is not built";
        CEngineFixture::SetUp();
        m_pEngine = CreateEngine();
        // The build's data, as the program finds it in its run folder.
        CVNFileSystemManager::GetInstance()->SetDataRoot(SKARROW_BINARY_DIR "/run/DvdRoot_XBOX");
        // Static values outlive a test, so all five are put back here. Otherwise the outcome of
        // one test would depend on which test ran before it.
        CStartupInstallScene::s_eResult = CInstallScene::ICR_NOTHING;
        CStartupInstallScene::s_iFree = 0;
        CStartupInstallScene::s_iRequired = 0;
        CStartupInstallScene::s_bAnswerAtStart = true;
        CStartupInstallScene::s_iAnswersAtStart = 1;
        // The factory has to be in place before OnStarted, since that call makes the installation
        // scene.
        CVNApplication::SetInstallSceneFactory(&CStartupInstallScene::Make);
        SetInstalledDataFlag(false);
        // The script interface is a singleton and may be left from an earlier test. With it gone,
        // IsCreated tells whether the frames of this test fetched it.
        CVNLuaInterface::DestroyInstance();
    }
    void TearDown() override
    {
        // The factory and the installed-data flag are process-wide, so they are put back even when
        // the test was skipped and there is no engine to take down.
        CVNApplication::SetInstallSceneFactory(nullptr);
        SetInstalledDataFlag(false);
        // Without an engine the base fixture's SetUp was not run either, so its TearDown is left
        // out together with the rest.
        if (m_pEngine)
        {
            m_pEngine->GetSceneManager()->DestroyScenes();
            // The application is a singleton that is used again by the next test with another
            // engine, so its handler is taken off this engine's event before the base fixture's
            // TearDown.
            m_pEngine->GetQuitRequestedFunctors().Remove(CVNApplication::GetInstance(), &CVNApplication::OnQuitRequested);
            // What the engine's managers serve goes before them, as at the game's shutdown.
            CVNFileSystemManager::GetInstance()->ReleaseContentManager();
            CInputAdapter::DestroyInstance();
            // The instance can be null, as it is once the application's shutdown has destroyed the
            // game data, so it is tested before the profile data is let go.
            if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
                pGlobalData->DestroyProfileData();
            CEngineFixture::TearDown();
        }
    }

    COrvexEngineImpl* m_pEngine = nullptr;
};

// The fixture's defaults make the scene answer ICR_NOTHING inside OnStarted. The answer is just
// recorded there: the state is still STARTUP_WAITING, and the next OnFrame acts on it, lets the
// installation scene go and starts the game.
TEST_F(CVNApplicationStartupTest, TheFirstFrameAfterAnAnswerOfNothingToInstallInitialisesTheGameAndQueuesTheFirstScenes)
{
    CVNApplication* pApplication = CVNApplication::GetInstance();
    pApplication->OnStarted();
    EXPECT_EQ(pApplication->GetStartupState(), CVNApplication::STARTUP_WAITING);
    EXPECT_TRUE(pApplication->IsCheckAnswered());
    pApplication->OnFrame();
    EXPECT_EQ(pApplication->GetStartupState(), CVNApplication::STARTUP_RUNNING);
    EXPECT_EQ(pApplication->GetInstallScene(), nullptr);
    COrvexSceneManager* pScenes = m_pEngine->GetSceneManager();
    ASSERT_NE(pScenes->GetNextScene(), nullptr);
    EXPECT_STREQ(pScenes->GetNextScene()->GetName(), "VNPellmarkLogoScene");
    EXPECT_EQ(pScenes->GetEnqueuedScenesCount(), 3);
    EXPECT_TRUE(CVNLuaInterface::IsCreated());
    // The message screens are built in the game's first font.
    CFontManager* pFonts = CGlobalData::GetInstance()->GetFontManager();
    ASSERT_NE(pFonts, nullptr);
    CFont* pFont = pFonts->GetFont(0);
    ASSERT_NE(pFont, nullptr);
    EXPECT_TRUE(pFont->IsLoaded()) << "the data's font";
    CSystemMessagesManager* pMessages = m_pEngine->GetSystemMessagesManager();
    EXPECT_EQ(pMessages->GetScreenParameter(), pFont);
    const auto* pScreen = dynamic_cast<const CBaseErrorScreen*>(pMessages->GetMessage(CInputAdapter::MESSAGE_RECONNECT));
    ASSERT_NE(pScreen, nullptr);
    // Comparing the overlay's font with the same pointer shows that the message screen was built
    // after the font was loaded and handed over as the screen parameter. Messages built earlier in
    // the frame could not have it.
    EXPECT_EQ(pScreen->GetTextOverlay()->GetFont(), pFont);
    EXPECT_EQ(OrvexEngineVideo::GetClearColour(), 0xFF000000u);
    EXPECT_FALSE(OrvexEngineVideo::IsRenderingSuspended());
    EXPECT_TRUE(ExitCodes().empty());
}

// A pad press read on the secondary thread during a modal wait waits for the main thread; the
// application's next frame hands it to its handler there.
class CStartupSignalListener
{
public:
    void OnMenu(const CInputAdapter::SSignalEvent& event)
    {
        // Counts the menu signal with id 3 and no other, so a different signal reaching this
        // handler would leave the count as it is.
        m_iCalls += event.m_iId == 3 ? 1 : 0;
        // Once set the flag stays set, so a single call from another thread is still seen after
        // later calls from the right one.
        m_bOffMain = m_bOffMain || std::this_thread::get_id() != m_Main;
    }
    int m_iCalls = 0;
    bool m_bOffMain = false;
    // Taken when the listener is constructed, so the listener has to be made on the thread that
    // runs the frames.
    const std::thread::id m_Main = std::this_thread::get_id();
};

TEST_F(CVNApplicationStartupTest, EachFrameHandsTheSignalsQueuedOffTheMainThreadToTheirHandlers)
{
    CVNApplication* pApplication = CVNApplication::GetInstance();
    pApplication->OnStarted();
    // This frame starts the game and with it the input adapter, which the test needs before it can
    // bind a handler.
    pApplication->OnFrame();
    ASSERT_TRUE(CInputAdapter::IsCreated());
    CInputAdapter* pAdapter = CInputAdapter::GetInstance();
    CStartupSignalListener listener;
    pAdapter->GetPlayer(0).m_aMenuSignals[3].Bind(&listener, &CStartupSignalListener::OnMenu);
    // The thread is joined before the count is read, so the press has been handled completely by
    // then. A count of 0 therefore means that the signal was queued, not that it is still on its
    // way.
    std::thread([&] { pAdapter->GetPlayer(0).OnPadButton({0, 0}); }).join();
    EXPECT_EQ(listener.m_iCalls, 0);
    pApplication->OnFrame();
    EXPECT_EQ(listener.m_iCalls, 1);
    EXPECT_FALSE(listener.m_bOffMain);
    EXPECT_EQ(pAdapter->GetQueuedSignalCount(), 0);
    // The listener lives on this test's stack while the adapter lives until TearDown, so the
    // binding has to go before the function returns.
    pAdapter->RemoveSignalListener(3, 0, &listener);
}

// With 40 free and 100 required the missing amount is 100 - 40 = 60, which is the number the
// message has to carry. The required space is known as soon as the check has answered in
// OnStarted; the message and the exit code follow in the first frame.
TEST_F(CVNApplicationStartupTest, NotEnoughSpaceShowsMessage16WithTheMissingAmountInTheSameFrame)
{
    CStartupInstallScene::s_eResult = CInstallScene::ICR_SPACE_COUNTED;
    CStartupInstallScene::s_iFree = 40;
    CStartupInstallScene::s_iRequired = 100;
    CVNApplication* pApplication = CVNApplication::GetInstance();
    pApplication->OnStarted();
    EXPECT_EQ(pApplication->GetRequiredSpace(), 100);
    pApplication->OnFrame();
    EXPECT_EQ(pApplication->GetStartupState(), CVNApplication::STARTUP_ERROR_SHOWN);
    EXPECT_EQ(pApplication->GetMessageId(), CVNApplication::MESSAGE_NOT_ENOUGH_SPACE);
    auto* pMessage = dynamic_cast<CFatalErrorGameExitSystemMessage*>(
        m_pEngine->GetSystemMessagesManager()->GetMessage(CVNApplication::MESSAGE_NOT_ENOUGH_SPACE));
    ASSERT_NE(pMessage, nullptr);
    EXPECT_EQ(pMessage->GetNumber(), 60);
    EXPECT_EQ(pMessage->GetText(), CVNApplication::PRODUCT_CODE);
    EXPECT_EQ(ExitCodes(), (std::vector<UINT>{CFatalErrorGameExitSystemMessage::EXIT_CODE_NOT_ENOUGH_SPACE}));
    EXPECT_EQ(pApplication->GetInstallScene(), nullptr);
    EXPECT_EQ(m_pEngine->GetSceneManager()->GetEnqueuedScenesCount(), 0) << "the game does not start";
}

// The error answer changes the state already inside OnStarted, while the message waits for the
// first frame. The exit code is the general fatal one, not the one for missing space.
TEST_F(CVNApplicationStartupTest, AnInstallationErrorShowsMessage15)
{
    CStartupInstallScene::s_eResult = CInstallScene::ICR_ERROR;
    CVNApplication* pApplication = CVNApplication::GetInstance();
    pApplication->OnStarted();
    EXPECT_EQ(pApplication->GetStartupState(), CVNApplication::STARTUP_ERROR);
    pApplication->OnFrame();
    EXPECT_EQ(pApplication->GetStartupState(), CVNApplication::STARTUP_ERROR_SHOWN);
    EXPECT_EQ(pApplication->GetMessageId(), CVNApplication::MESSAGE_INSTALLATION_ERROR);
    EXPECT_EQ(ExitCodes(), (std::vector<UINT>{CFatalErrorGameExitSystemMessage::EXIT_CODE_FATAL_ERROR}));
}

TEST_F(CVNApplicationStartupTest, WithEnoughSpaceItWaitsForTheInstallationThenUsesTheInstalledData)
{
    CStartupInstallScene::s_eResult = CInstallScene::ICR_SPACE_COUNTED;
    CStartupInstallScene::s_iFree = 100;
    CStartupInstallScene::s_iRequired = 40;
    CVNApplication* pApplication = CVNApplication::GetInstance();
    pApplication->OnStarted();
    CStartupInstallScene* pScene = CStartupInstallScene::s_pLast;
    ASSERT_NE(pScene, nullptr);
    // The directory is set after OnStarted and still takes effect, because the application asks
    // the scene for it later, when the installation is over.
    pScene->m_sDirectory = SKARROW_BINARY_DIR "/run/DvdRoot_XBOX";
    // Several frames show that the state holds for as long as IsInstalling returns true and does
    // not move on with the number of frames.
    for (int i = 0; i < 3; ++i)
    {
        pApplication->OnFrame();
        EXPECT_EQ(pApplication->GetStartupState(), CVNApplication::STARTUP_INSTALLING) << "frame " << i;
    }
    // The next frame finds the installation over and deletes the scene, so pScene must not be used
    // after it; the last check looks at s_pLast instead.
    pScene->m_bInstalling = false;
    pApplication->OnFrame();
    EXPECT_EQ(pApplication->GetStartupState(), CVNApplication::STARTUP_RUNNING);
    EXPECT_TRUE(IsInstalledDataFlag());
    EXPECT_STREQ(GetCurrentDataRoot(), SKARROW_BINARY_DIR "/run/DvdRoot_XBOX");
    EXPECT_EQ(CStartupInstallScene::s_pLast, nullptr) << "the scene is deleted";
}

TEST_F(CVNApplicationStartupTest, BeforeTheCheckAnswersAFrameDoesNothingAndTheAnswerIsTakenOnce)
{
    CStartupInstallScene::s_bAnswerAtStart = false;
    CVNApplication* pApplication = CVNApplication::GetInstance();
    OrvexEngineVideo::ResumeRendering();
    pApplication->OnStarted();
    CStartupInstallScene* pScene = CStartupInstallScene::s_pLast;
    ASSERT_NE(pScene, nullptr);
    pApplication->OnFrame();
    pApplication->OnFrame();
    EXPECT_EQ(pApplication->GetStartupState(), CVNApplication::STARTUP_WAITING);
    EXPECT_FALSE(CVNLuaInterface::IsCreated()) << "the script interface is not fetched";
    EXPECT_EQ(m_pEngine->GetSceneManager()->GetEnqueuedScenesCount(), 0);
    // Two frames give exactly two updates, so OnStarted itself does not step the scene.
    EXPECT_EQ(pScene->m_iUpdates, 2) << "the check is given every frame of the wait";

    // The handler takes itself out of the event while it fires: a second answer is not heard.
    CStartupInstallScene::s_eResult = CInstallScene::ICR_SPACE_COUNTED;
    CStartupInstallScene::s_iRequired = 7;
    CStartupInstallScene::s_iFree = 100;
    pScene->Answer();
    EXPECT_EQ(pScene->GetResultEvent().GetCount(), 0);
    // The event has no handler left, so this firing reaches nobody. The required space of 7 comes
    // from the first answer.
    pScene->Answer();
    EXPECT_EQ(pApplication->GetRequiredSpace(), 7);
    // Counted space and an installation already over: the same frame goes on to the game.
    pScene->m_bInstalling = false;
    pApplication->OnFrame();
    EXPECT_EQ(pApplication->GetStartupState(), CVNApplication::STARTUP_RUNNING);
}

// The handler leaves the event during the first firing, so the second one in StartCheck finds it
// empty. If the answers were added up, the required space would be 60 instead of 30.
TEST_F(CVNApplicationStartupTest, AnAnswerGivenTwiceDuringTheCheckIsCountedOnce)
{
    CStartupInstallScene::s_eResult = CInstallScene::ICR_SPACE_COUNTED;
    CStartupInstallScene::s_iRequired = 30;
    CStartupInstallScene::s_iFree = 100;
    CStartupInstallScene::s_iAnswersAtStart = 2;
    CVNApplication* pApplication = CVNApplication::GetInstance();
    pApplication->OnStarted();
    EXPECT_EQ(pApplication->GetRequiredSpace(), 30);
}
} // namespace

// The intro video scene: it plays the intro with its subtitles, only menu button 1 of player 0
// skips it, and its end (by itself, by the skip, or at once for a missing movie) changes to the
// queued main menu behind the loading curtain once.
#include "Game/Scenes/FrontEnd/FMVScene.h"
#include "Game/Scenes/FrontEnd/FrontEndScenes.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Video/Subtitles.h"
#include "Game/Video/VideoPlayer_W.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/Overlays/StorageAccessIndicator.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisRenderer.h"
#include "Tests/Game/Scenes/MissionTestSupport.h"
#include "Tests/Support/EventLog.h"
#include "Tests/Support/RecordingScene.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Tests/Support/ReportCapture.h"
#include "Tools/VideoMaker/SampleVideo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
double g_fFMVSceneTestNow = 0.0;
double FMVSceneTestClock() { return g_fFMVSceneTestNow; }

class CFMVSceneTest : public MissionTest::CMissionFixture
{
protected:
    void SetUp() override
    {
        CMissionFixture::SetUp();
        FmodTestAccess::Reset();
        ASSERT_TRUE(Vision::File.AddDataDirectory((std::string(SKARROW_SOURCE_DIR) + "/Data").c_str()));
        m_pMenu = new CRecordingScene("Menu", &m_Log);
        GetOrvexEngine()->GetSceneManager()->EnqueueScene(m_pMenu);
    }
    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all("DvdRoot_XBOX", error);
        CInputAdapter::DestroyInstance();
        CGlobalData::GetInstance()->DestroyProfileData();
        CMissionFixture::TearDown();
    }
    // iChannels 0: a silent intro (no sound stream, so no stream thread).
    static void WriteIntro(int iChannels = 2)
    {
        std::filesystem::create_directories("DvdRoot_XBOX/Video");
        SampleVideo::SMovie movie;
        movie.m_iPictures = 20;
        movie.m_iChannels = iChannels;
        std::string sError;
        ASSERT_TRUE(SampleVideo::Write("DvdRoot_XBOX/Video/IntroPC.wmv", movie, sError)) << sError;
    }
    static void Press(int32_t iButton, int32_t iPlayer, int32_t iReleased = 0)
    {
        CInputAdapter::SBaseButtonInfo info{};
        info.m_iReleased = iReleased;
        info.m_iButton = iButton;
        info.m_iPlayerIndex = iPlayer;
        CInputAdapter::GetInstance()->GetButtonInfoFunctors().Fire(info);
    }
    COrvexScene* NextScene() const { return GetOrvexEngine()->GetSceneManager()->GetNextScene(); }

    CEventLog m_Log;
    CRecordingScene* m_pMenu = nullptr; // owned by the scene manager
};

TEST_F(CFMVSceneTest, OnlyMenuButtonOneOfPlayerZeroSkipsAndTheMenuComesOnce)
{
    WriteIntro();
    CFMVScene scene;
    scene.Init();
    ASSERT_NE(scene.GetPlayer(), nullptr);
    ASSERT_TRUE(scene.GetPlayer()->IsPlaying());
    VisRenderContext_cl* pMain = VisRenderContext_cl::GetMainRenderContext();
    IVisRenderLoop_cl* pMovieLoop = pMain->GetRenderLoop();

    Press(CInputAdapter::BUTTON_START, 0);
    Press(CInputAdapter::BUTTON_ACCEPT, 1);
    Press(CInputAdapter::BUTTON_ACCEPT, 0, 1); // a release
    EXPECT_FALSE(scene.IsSkipped());
    EXPECT_TRUE(scene.GetPlayer()->IsPlaying());
    EXPECT_EQ(NextScene(), nullptr);

    Press(CInputAdapter::BUTTON_ACCEPT, 0);
    EXPECT_TRUE(scene.IsSkipped());
    EXPECT_TRUE(scene.IsLeaving());
    EXPECT_FALSE(scene.GetPlayer()->IsPlaying());
    EXPECT_EQ(NextScene(), m_pMenu) << "the queued main menu is next";
    EXPECT_EQ(GetOrvexEngine()->GetSceneManager()->GetEnqueuedScenesCount(), 0);

    // A second press, and frames after the skip, change nothing.
    Press(CInputAdapter::BUTTON_ACCEPT, 0);
    scene.OnNextFrame(0.1f);
    EXPECT_EQ(scene.GetPlayer()->GetEndCount(), 1);
    EXPECT_EQ(NextScene(), m_pMenu);

    scene.DeInit();
    EXPECT_EQ(scene.GetPlayer(), nullptr);
    EXPECT_NE(pMain->GetRenderLoop(), pMovieLoop) << "the movie's render loop is gone";
    EXPECT_EQ(CInputAdapter::GetInstance()->GetButtonInfoFunctors().GetCount(), 0) << "no button handler is left";
}

// The profile's storage icon turns on each frame of the intro, with or without its movie.
TEST_F(CFMVSceneTest, EachFrameOfTheIntroUpdatesTheStorageIndicator)
{
    const CStorageAccessIndicator* pIndicator = CGlobalData::GetInstance()->GetProfileData()->GetStorageIndicator();
    ASSERT_NE(pIndicator, nullptr);
    for (bool bMovie : {true, false})
    {
        std::error_code error;
        std::filesystem::remove_all("DvdRoot_XBOX", error);
        if (bMovie)
            WriteIntro(0);
        CReportCapture reports; // no movie in the second round
        CFMVScene scene;
        scene.Init();
        EXPECT_EQ(scene.IsLeaving(), !bMovie) << "a missing intro ends at once";
        const int32_t iFrames = pIndicator->GetFramesUpdated();
        for (int i = 0; i < 3; ++i)
            scene.OnNextFrame(0.02f);
        EXPECT_EQ(pIndicator->GetFramesUpdated(), iFrames + 3) << (bMovie ? "with the movie" : "without it");
        scene.DeInit();
    }
}

TEST_F(CFMVSceneTest, TheMovieEndingByItselfChangesToTheMenu)
{
    WriteIntro();
    CFMVScene scene;
    scene.Init();
    ASSERT_NE(scene.GetSubtitles(), nullptr);
    EXPECT_EQ(scene.GetSubtitles()->GetEntryCount(), 3) << "the intro's subtitles";
    // The movie's clock from here on moves a picture's time each frame.
    g_fFMVSceneTestNow = CVideoPlayer_W::DefaultClock();
    scene.GetPlayer()->SetClock(FMVSceneTestClock);
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 200 && !scene.IsLeaving(); ++i)
    {
        g_fFMVSceneTestNow += 0.04;
        scene.OnNextFrame(0.04f);
        scene.GetPlayer()->Render();
    }
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    // The movie's line once, then its summary at its end.
    const std::string sMovie = "intro video: DvdRoot_XBOX\\Video\\IntroPC.wmv 160 x 90, 25 frames a second, sound 2 "
                               "channels 44100 Hz";
    const size_t uMovie = sLog.find(sMovie);
    ASSERT_NE(uMovie, std::string::npos) << sLog;
    EXPECT_EQ(sLog.find(sMovie, uMovie + 1), std::string::npos) << sLog;
    EXPECT_NE(sLog.find(" pictures shown, ", uMovie), std::string::npos) << sLog;
    EXPECT_TRUE(scene.IsLeaving());
    EXPECT_FALSE(scene.IsSkipped());
    EXPECT_EQ(NextScene(), m_pMenu);
    EXPECT_GT(scene.GetPlayer()->GetPicturesShown(), 0);
    scene.DeInit();
}

TEST_F(CFMVSceneTest, AMissingIntroIsReportedAndTheMenuComesAtOnce)
{
    CReportCapture reports;
    CFMVScene scene;
    scene.Init();
    EXPECT_TRUE(reports.Contains("the movie is missing"));
    EXPECT_TRUE(scene.IsLeaving());
    EXPECT_EQ(NextScene(), m_pMenu);
    scene.DeInit();
}
// Without a queued main menu, the end makes one at the first start point.
TEST_F(CFMVSceneTest, WithoutAQueuedMenuTheEndMakesOne)
{
    COrvexSceneManager* pScenes = GetOrvexEngine()->GetSceneManager();
    pScenes->ChangeToNextEnqueuedScene(); // the queue is empty from here on
    ASSERT_EQ(pScenes->GetEnqueuedScenesCount(), 0);
    CReportCapture reports;
    CFMVScene scene;
    scene.Init(); // no movie: the end comes at once
    COrvexScene* pNext = NextScene();
    ASSERT_NE(pNext, nullptr);
    ASSERT_STREQ(pNext->GetName(), "CMainMenuFlashScene");
    EXPECT_EQ(static_cast<CMainMenuFlashScene*>(pNext)->GetStartPoint(), 0);
    scene.DeInit();
}

// The menu's music: the intro's end starts it with a fade of a second, and the main menu starts it
// itself, over two seconds, wherever it opens (at start point 1 after a mission too). Half a
// second of sound after the start tells the fade by the music's volume.
struct SMenuMusicCase
{
    const char* m_szWhat;
    int32_t m_iMenuStartPoint; // -1: the intro, skipped, starts the music
    float m_fVolumeAfterHalfASecond;
};

class CMenuMusicTest : public CFMVSceneTest, public ::testing::WithParamInterface<SMenuMusicCase>
{
};

TEST_P(CMenuMusicTest, TheMenuMusicFadesInOverItsTime)
{
    const SMenuMusicCase& c = GetParam();
    CSoundManager* pSound = GetOrvexEngine()->GetSoundManager();
    if (!pSound->GetProject())
        pSound->LoadProject("Sound/MissionSounds/PC/Vorenna.fev");
    pSound->LoadSoundBank("Sound/MissionSounds/PC/music_bank.fsb", 3);
    FmodTestAccess::UseTestClock();
    {
        CReportCapture reports; // no menu movie in this data
        if (c.m_iMenuStartPoint < 0)
        {
            WriteIntro(0);
            CFMVScene scene;
            scene.Init();
            Press(CInputAdapter::BUTTON_ACCEPT, 0);
            ASSERT_TRUE(scene.IsLeaving());
            scene.DeInit();
        }
        else
        {
            CMainMenuFlashScene menu(c.m_iMenuStartPoint);
            menu.Init();
            menu.DeInit();
        }
    }
    for (int i = 0; i < 5; ++i)
    {
        FmodTestAccess::AdvanceClock(0.1);
        pSound->Update(0.1f);
    }
    const std::vector<FmodTestAccess::SInstanceView> vMusic = FmodTestAccess::GetSounding("music/MenuMusic");
    FmodTestAccess::UseRealClock();
    ASSERT_EQ(vMusic.size(), 1u) << c.m_szWhat;
    EXPECT_NEAR(vMusic[0].m_fVolume, c.m_fVolumeAfterHalfASecond, 0.03f) << c.m_szWhat;
}

INSTANTIATE_TEST_SUITE_P(Table, CMenuMusicTest,
                         ::testing::Values(SMenuMusicCase{"the intro skipped", -1, 0.5f},
                                           SMenuMusicCase{"the menu at start point 0", 0, 0.25f},
                                           SMenuMusicCase{"the menu at start point 1", 1, 0.25f}));

// A sound the screen before left playing (the last one started) ends when the main menu opens;
// sounds started before it play on.
TEST_F(CFMVSceneTest, TheMainMenuEndsTheSoundLeftPlayingWhenItOpens)
{
    CSoundManager* pSound = GetOrvexEngine()->GetSoundManager();
    if (!pSound->GetProject())
        pSound->LoadProject("Sound/MissionSounds/PC/Vorenna.fev");
    const char* szEarlier = "menu sounds/switch option";
    const char* szLast = "menu sounds/accomplished";
    ASSERT_TRUE(pSound->PlayEvent(szEarlier, 1.0f, 0.0f));
    ASSERT_TRUE(pSound->PlayEvent(szLast, 1.0f, 0.0f));
    pSound->Update(0.0f);
    ASSERT_EQ(pSound->CountPlayingEvents(szLast), 1);
    ASSERT_EQ(pSound->CountPlayingEvents(szEarlier), 1);
    {
        CReportCapture reports; // no menu movie in this data
        CMainMenuFlashScene menu(0);
        menu.Init();
        EXPECT_EQ(pSound->CountPlayingEvents(szLast), 0);
        EXPECT_EQ(pSound->CountPlayingEvents(szEarlier), 1) << "only the last one";
        menu.DeInit();
    }
}

// The menu's achievement managers: one for each player whose last profile operation succeeded.
TEST_F(CFMVSceneTest, TheMainMenuMakesAnAchievementManagerForEachPlayerWhoseProfileOperationSucceeded)
{
    CProfileData* pProfiles = CGlobalData::GetInstance()->GetProfileData();
    const struct
    {
        uint8_t m_bSucceeded;
        uint8_t m_bAchievementsAllowed;
        bool m_bManager;
    } aCases[] = {{1, 1, true}, {1, 0, true}, {0, 1, false}, {0, 0, false}};
    for (const auto& c : aCases)
    {
        CProfileData::SStorageOperationStatus status;
        status.m_iOperation = 2;
        status.m_bSucceeded = c.m_bSucceeded;
        status.m_bAchievementsAllowed = c.m_bAchievementsAllowed;
        status.m_iPlayer = 0;
        pProfiles->SetLastStorageStatus(0, status);
        status.m_iPlayer = 1;
        status.m_bSucceeded = !c.m_bSucceeded;
        pProfiles->SetLastStorageStatus(1, status);
        CReportCapture reports; // no menu movie in this data
        CMainMenuFlashScene menu(0);
        menu.Init();
        EXPECT_EQ(menu.GetTrophyManager(0) != nullptr, c.m_bManager)
            << "succeeded " << int(c.m_bSucceeded) << ", allowed " << int(c.m_bAchievementsAllowed);
        EXPECT_EQ(menu.GetTrophyManager(1) != nullptr, !c.m_bManager) << "player 1";
        menu.DeInit();
    }
}
} // namespace

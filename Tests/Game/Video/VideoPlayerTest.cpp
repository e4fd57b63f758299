// The video player on small movies made by the sample writer, against a clock the test moves:
// the picture nearest the clock is drawn, the end fires once, Stop ends at once, Close after the
// end (or while playing) returns and restores the render loop, the sound is silence while not
// playing and interleaved from planar samples, and damaged or missing files end at once.
#include "Game/Video/VideoPlayer_W.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/VideoMaker/SampleVideo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
double g_fVideoTestNow = 0.0;
double VideoTestClock() { return g_fVideoTestNow; }

// The movies of the suite, written once.
struct SVideoTestMovies
{
    TestSupport::CTemporaryFolder m_Folder{"video"};
    std::string m_sPlanar;      // 30 pictures, stereo planar float sound (the intro's codecs)
    std::string m_sInterleaved; // 30 pictures, stereo 16-bit interleaved sound
    std::string m_sSilent;      // 30 pictures, no sound stream
};
SVideoTestMovies* g_pVideoTestMovies = nullptr;

class CVideoPlayerTest : public CEngineFixture
{
protected:
    static void SetUpTestSuite()
    {
        g_pVideoTestMovies = new SVideoTestMovies;
        SampleVideo::SMovie movie;
        movie.m_iPictures = 30;
        std::string sError;
        g_pVideoTestMovies->m_sPlanar = (g_pVideoTestMovies->m_Folder / "planar.wmv").string();
        ASSERT_TRUE(SampleVideo::Write(g_pVideoTestMovies->m_sPlanar, movie, sError)) << sError;
        movie.m_sAudioCodec = "pcm_s16le";
        g_pVideoTestMovies->m_sInterleaved = (g_pVideoTestMovies->m_Folder / "interleaved.wmv").string();
        ASSERT_TRUE(SampleVideo::Write(g_pVideoTestMovies->m_sInterleaved, movie, sError)) << sError;
        movie.m_iChannels = 0;
        g_pVideoTestMovies->m_sSilent = (g_pVideoTestMovies->m_Folder / "silent.wmv").string();
        ASSERT_TRUE(SampleVideo::Write(g_pVideoTestMovies->m_sSilent, movie, sError)) << sError;
    }
    static void TearDownTestSuite()
    {
        delete g_pVideoTestMovies;
        g_pVideoTestMovies = nullptr;
    }

    void SetUp() override
    {
        CEngineFixture::SetUp();
        FmodTestAccess::Reset();
        FmodTestAccess::UseTestClock(0.0);
        ASSERT_TRUE(Vision::File.AddDataDirectory((std::string(SKARROW_SOURCE_DIR) + "/Data").c_str()));
        CreateEngine();
        g_fVideoTestNow = 50.0;
    }
    void TearDown() override
    {
        FmodTestAccess::UseRealClock();
        CEngineFixture::TearDown();
    }

    std::unique_ptr<CVideoPlayer_W> MakePlayer(const std::string& sFile)
    {
        std::unique_ptr<CVideoPlayer_W> spPlayer(new CVideoPlayer_W(sFile.c_str()));
        spPlayer->SetClock(VideoTestClock);
        spPlayer->GetEndEvent().Bind(this, &CVideoPlayerTest::OnEnd);
        return spPlayer;
    }
    void OnEnd() { ++m_iEnds; }
    // One frame of the game at the clock's reading: the update, then the render loop.
    static void Frame(CVideoPlayer_W& player)
    {
        player.Update(0.04f);
        VisionTestAccess::ClearFrameRecord();
        player.Render();
    }
    // Frames 0.04 s apart until the movie ends, 200 at most.
    static void PlayOut(CVideoPlayer_W& player)
    {
        for (int i = 0; i < 200 && player.IsPlaying(); ++i)
        {
            g_fVideoTestNow += 0.04;
            Frame(player);
        }
    }
    static VisRecordedPassDraw_t LastPassDraw()
    {
        const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
        return frame.m_PassDraws.empty() ? VisRecordedPassDraw_t() : frame.m_PassDraws.back();
    }
    // The picture the slot's luminance texture holds, told by its brightness.
    static int PictureOfTexture(const std::string& sName)
    {
        const VTextureObject* pTexture = Vision::TextureManager.FindTexture(sName.c_str());
        if (!pTexture)
            return -1;
        const double fMean = pTexture->GetLastUploadMean();
        for (int i = 0; i < 32; ++i)
            if (std::fabs(fMean - SampleVideo::PictureLuma(i)) < 2.5)
                return i;
        return -1;
    }

    int m_iEnds = 0;
};

TEST_F(CVideoPlayerTest, OpenReadsTheMovieAndReplacesTheMainRenderLoopUntilClose)
{
    VisRenderContext_cl* pMain = VisRenderContext_cl::GetMainRenderContext();
    ASSERT_NE(pMain, nullptr);
    IVisRenderLoop_cl* pBefore = pMain->GetRenderLoop();
    std::unique_ptr<CVideoPlayer_W> spPlayer = MakePlayer(g_pVideoTestMovies->m_sPlanar);
    ASSERT_TRUE(spPlayer->Open());
    EXPECT_EQ(spPlayer->GetWidth(), 160);
    EXPECT_EQ(spPlayer->GetHeight(), 90);
    EXPECT_DOUBLE_EQ(spPlayer->GetFrameRate(), 25.0);
    EXPECT_EQ(spPlayer->GetSoundChannels(), 2);
    EXPECT_EQ(spPlayer->GetSoundFrequency(), 44100);
    EXPECT_EQ(spPlayer->GetSoundBytesPerSample(), 4) << "planar float is played as interleaved float";
    // The ring holds the sound of eleven pictures and a third more.
    const double fPictureBytes = 44100.0 * 2 * 4 / 25.0;
    EXPECT_GE(static_cast<double>(spPlayer->GetRingSize()), 11.0 * fPictureBytes * 1.33 - 2.0);
    EXPECT_LT(static_cast<double>(spPlayer->GetRingSize()), 12.0 * fPictureBytes * 1.33);
    EXPECT_NE(pMain->GetRenderLoop(), pBefore);
    for (int i = 0; i < CVideoPlayer_W::SLOTS; ++i)
    {
        const VTextureObject* pY = Vision::TextureManager.FindTexture(("MovieY" + std::to_string(i)).c_str());
        const VTextureObject* pV = Vision::TextureManager.FindTexture(("MovieV" + std::to_string(i)).c_str());
        ASSERT_NE(pY, nullptr);
        ASSERT_NE(pV, nullptr);
        EXPECT_EQ(pY->GetTextureWidth(), 160);
        EXPECT_EQ(pV->GetTextureWidth(), 80);
        EXPECT_EQ(pV->GetTextureHeight(), 45);
    }
    spPlayer->Play();
    spPlayer->Stop();
    spPlayer->Close();
    EXPECT_EQ(pMain->GetRenderLoop(), pBefore) << "the previous loop is back";
    EXPECT_FALSE(spPlayer->IsOpen());
}

TEST_F(CVideoPlayerTest, ThePictureNearestTheClockIsDrawnAndOlderSlotsTakeTheNextPictures)
{
    std::unique_ptr<CVideoPlayer_W> spPlayer = MakePlayer(g_pVideoTestMovies->m_sPlanar);
    ASSERT_TRUE(spPlayer->Open());
    spPlayer->Play();
    ASSERT_TRUE(spPlayer->IsPlaying());
    // The first picture's time is the file's (the container starts a little after 0).
    const double fFirst = spPlayer->GetSlotTime(0);
    EXPECT_GE(fFirst, 0.0);
    EXPECT_LT(fFirst, 0.1);
    for (int i = 0; i < CVideoPlayer_W::SLOTS; ++i)
        EXPECT_NEAR(spPlayer->GetSlotTime(i), fFirst + 0.04 * i, 1e-6) << "slot " << i;
    // At the start the first picture is shown (the first update refills nothing).
    Frame(*spPlayer);
    ASSERT_EQ(LastPassDraw().m_Samplers.size(), 3u);
    EXPECT_EQ(LastPassDraw().m_Samplers[0], "MovieY0");
    EXPECT_EQ(PictureOfTexture("MovieY0"), 0);

    // 0.13 s after the first: picture 3 (0.12) is nearer than picture 4 (0.16).
    g_fVideoTestNow += fFirst + 0.13;
    Frame(*spPlayer);
    VisRecordedPassDraw_t draw = LastPassDraw();
    EXPECT_EQ(draw.m_sEffect, "I420toRGB");
    ASSERT_EQ(draw.m_Samplers.size(), 3u);
    EXPECT_EQ(draw.m_Samplers[0], "MovieY3");
    EXPECT_EQ(draw.m_Samplers[1], "MovieU3");
    EXPECT_EQ(draw.m_Samplers[2], "MovieV3");
    EXPECT_EQ(PictureOfTexture("MovieY3"), 3);
    // A 16:9 picture across the width, centred vertically.
    int iWidth = 0;
    int iHeight = 0;
    VisRenderContext_cl::GetMainRenderContext()->GetSize(iWidth, iHeight);
    EXPECT_FLOAT_EQ(draw.m_afRect[0], 0.0f);
    EXPECT_FLOAT_EQ(draw.m_afRect[2], static_cast<float>(iWidth));
    EXPECT_FLOAT_EQ(draw.m_afRect[1], (iHeight - 0.5625f * iWidth) * 0.5f);
    EXPECT_FLOAT_EQ(draw.m_afRect[3] - draw.m_afRect[1], 0.5625f * iWidth);
    EXPECT_FLOAT_EQ(draw.m_afUV[0], 0.5f / 160.0f);
    EXPECT_FLOAT_EQ(draw.m_afUV[3], 1.0f + 0.5f / 90.0f);

    // The slots older than picture 3 now hold pictures 10 to 12.
    g_fVideoTestNow += 0.20;
    spPlayer->Update(0.2f);
    EXPECT_NEAR(spPlayer->GetSlotTime(0), fFirst + 0.40, 1e-6);
    EXPECT_NEAR(spPlayer->GetSlotTime(2), fFirst + 0.48, 1e-6);
    EXPECT_NEAR(spPlayer->GetSlotTime(3), fFirst + 0.12, 1e-6) << "the picture on screen stays";
    VisionTestAccess::ClearFrameRecord();
    spPlayer->Render();
    draw = LastPassDraw();
    ASSERT_EQ(draw.m_Samplers.size(), 3u);
    EXPECT_EQ(draw.m_Samplers[0], "MovieY8") << "0.33 s: picture 8";
    EXPECT_EQ(PictureOfTexture("MovieY8"), 8);
    EXPECT_EQ(spPlayer->GetPicturesShown(), 3);
    spPlayer->Stop();
    spPlayer->Close();
}

// Pictures whose timestamps lie far from the clock are not chosen while a nearer one exists;
// with the clock far from every one, slot 0 is shown.
TEST_F(CVideoPlayerTest, AClockFarFromEveryPictureShowsSlotZero)
{
    std::unique_ptr<CVideoPlayer_W> spPlayer = MakePlayer(g_pVideoTestMovies->m_sSilent);
    ASSERT_TRUE(spPlayer->Open());
    spPlayer->Play();
    g_fVideoTestNow += 5000.0;
    VisionTestAccess::ClearFrameRecord();
    spPlayer->Render();
    const VisRecordedPassDraw_t draw = LastPassDraw();
    ASSERT_EQ(draw.m_Samplers.size(), 3u);
    EXPECT_EQ(draw.m_Samplers[0], "MovieY0");
    spPlayer->Stop();
    spPlayer->Close();
}

// A clock exactly halfway between two pictures shows the earlier one, in the lower slot. Eight
// pictures a second put the pictures, and the time between them, on exact binary fractions.
TEST_F(CVideoPlayerTest, AClockHalfwayBetweenTwoPicturesShowsTheEarlierOne)
{
    SampleVideo::SMovie movie;
    movie.m_iFrameRate = 8;
    movie.m_iPictures = 30;
    movie.m_iChannels = 0;
    const std::string sFile = (g_pVideoTestMovies->m_Folder / "eight.wmv").string();
    std::string sError;
    ASSERT_TRUE(SampleVideo::Write(sFile, movie, sError)) << sError;
    std::unique_ptr<CVideoPlayer_W> spPlayer = MakePlayer(sFile);
    ASSERT_TRUE(spPlayer->Open());
    spPlayer->Play();
    const double fEarlier = spPlayer->GetSlotTime(1);
    const double fLater = spPlayer->GetSlotTime(2);
    const double fHalfway = (fEarlier + fLater) * 0.5;
    ASSERT_LT(fEarlier, fLater);
    ASSERT_EQ(static_cast<double>(static_cast<float>(fHalfway)), fHalfway) << "the player's clock reads in floats";
    ASSERT_EQ(fHalfway - fEarlier, fLater - fHalfway) << "a true tie";
    g_fVideoTestNow += fHalfway;
    VisionTestAccess::ClearFrameRecord();
    spPlayer->Render();
    const VisRecordedPassDraw_t draw = LastPassDraw();
    ASSERT_EQ(draw.m_Samplers.size(), 3u);
    EXPECT_EQ(draw.m_Samplers[0], "MovieY1");
    EXPECT_EQ(spPlayer->GetShownSlot(), 1);
    spPlayer->Stop();
    spPlayer->Close();
}

TEST_F(CVideoPlayerTest, TheEndOfTheFileEndsTheMovieOnceAndLeavesOnlyTheBlackClear)
{
    std::unique_ptr<CVideoPlayer_W> spPlayer = MakePlayer(g_pVideoTestMovies->m_sPlanar);
    ASSERT_TRUE(spPlayer->Open());
    spPlayer->Play();
    int iFrames = 0;
    while (spPlayer->IsPlaying() && iFrames < 200)
    {
        g_fVideoTestNow += 0.04;
        Frame(*spPlayer);
        ++iFrames;
    }
    EXPECT_FALSE(spPlayer->IsPlaying());
    EXPECT_EQ(m_iEnds, 1);
    // The last pictures are in the ring when the file ends: about the movie's length less them.
    EXPECT_GT(spPlayer->GetTime(), 0.6f);
    EXPECT_LT(spPlayer->GetTime(), 1.3f);
    EXPECT_GE(spPlayer->GetPicturesShown(), 15);

    g_fVideoTestNow += 0.04;
    Frame(*spPlayer);
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    EXPECT_TRUE(frame.m_PassDraws.empty()) << "no picture after the end";
    ASSERT_EQ(frame.m_Clears.size(), 1u);
    EXPECT_EQ(frame.m_Clears[0].m_uColour, 0u);
    EXPECT_FLOAT_EQ(frame.m_Clears[0].m_fAlpha, 1.0f);

    spPlayer->Stop();
    spPlayer->Update(0.04f);
    EXPECT_EQ(m_iEnds, 1) << "a Stop after the end fires nothing more";
    spPlayer->Close();
    EXPECT_EQ(spPlayer->GetCloseWaitSteps(), 0) << "the channel was stopped at the end";
    EXPECT_EQ(m_iEnds, 1);
}

TEST_F(CVideoPlayerTest, StopEndsAtOnceAndSilencesTheSound)
{
    std::unique_ptr<CVideoPlayer_W> spPlayer = MakePlayer(g_pVideoTestMovies->m_sPlanar);
    ASSERT_TRUE(spPlayer->Open());
    spPlayer->Play();
    std::vector<FmodTestAccess::SStreamView> vStreams = FmodTestAccess::GetStreams();
    ASSERT_EQ(vStreams.size(), 1u);
    EXPECT_TRUE(vStreams[0].m_bRunning);
    EXPECT_EQ(vStreams[0].m_iChannels, 2);
    EXPECT_EQ(vStreams[0].m_eFormat, FMOD_SOUND_FORMAT_PCMFLOAT);
    g_fVideoTestNow += 0.1;
    Frame(*spPlayer);
    spPlayer->Stop();
    EXPECT_EQ(m_iEnds, 1);
    EXPECT_FALSE(spPlayer->IsPlaying());
    spPlayer->Stop();
    EXPECT_EQ(m_iEnds, 1) << "once per stop";
    std::vector<unsigned char> vSound(8192, 0xAB);
    spPlayer->ReadAudio(vSound.data(), static_cast<unsigned int>(vSound.size()));
    EXPECT_EQ(std::count(vSound.begin(), vSound.end(), 0), static_cast<long>(vSound.size())) << "silence after Stop";
    spPlayer->Close();
    EXPECT_EQ(spPlayer->GetCloseWaitSteps(), 0);
    EXPECT_FALSE(FmodTestAccess::GetStreams()[0].m_bRunning);
}

// Close while the looping stream still plays stops the channel before it waits, so it returns
// without waiting at all (the stream would never end by itself).
TEST_F(CVideoPlayerTest, CloseWhilePlayingStopsTheChannelBeforeItWaits)
{
    std::unique_ptr<CVideoPlayer_W> spPlayer = MakePlayer(g_pVideoTestMovies->m_sPlanar);
    ASSERT_TRUE(spPlayer->Open());
    spPlayer->Play();
    ASSERT_TRUE(FmodTestAccess::GetStreams().at(0).m_bRunning);
    spPlayer->Close();
    EXPECT_EQ(spPlayer->GetCloseWaitSteps(), 0);
    EXPECT_FALSE(FmodTestAccess::GetStreams().at(0).m_bRunning);
    EXPECT_FALSE(spPlayer->IsOpen());
}

// A request for sound while not playing is silence; while playing it is the movie's tone, both
// channels of a planar source interleaved sample by sample.
TEST_F(CVideoPlayerTest, SoundIsSilenceUntilPlayAndInterleavedWhilePlaying)
{
    struct SCase
    {
        const std::string* m_psFile;
        int m_iBytes;
    };
    for (const SCase& test : {SCase{&g_pVideoTestMovies->m_sPlanar, 4}, SCase{&g_pVideoTestMovies->m_sInterleaved, 2}})
    {
        SCOPED_TRACE(*test.m_psFile);
        std::unique_ptr<CVideoPlayer_W> spPlayer = MakePlayer(*test.m_psFile);
        ASSERT_TRUE(spPlayer->Open());
        EXPECT_EQ(spPlayer->GetSoundBytesPerSample(), test.m_iBytes);
        std::vector<unsigned char> vSound(4096, 0xAB);
        spPlayer->ReadAudio(vSound.data(), static_cast<unsigned int>(vSound.size()));
        EXPECT_EQ(std::count(vSound.begin(), vSound.end(), 0), 4096) << "silence before Play";
        spPlayer->Play();
        spPlayer->ReadAudio(vSound.data(), static_cast<unsigned int>(vSound.size()));
        const size_t uFrames = vSound.size() / (2u * static_cast<size_t>(test.m_iBytes));
        int iSounding = 0;
        for (size_t i = 0; i < uFrames; ++i)
        {
            const unsigned char* pLeft = &vSound[i * 2 * static_cast<size_t>(test.m_iBytes)];
            // Both channels carry the same tone: left and right of one frame are equal.
            EXPECT_EQ(std::memcmp(pLeft, pLeft + test.m_iBytes, static_cast<size_t>(test.m_iBytes)), 0) << "frame " << i;
            iSounding += std::any_of(pLeft, pLeft + test.m_iBytes, [](unsigned char c) { return c != 0; }) ? 1 : 0;
            if (HasFailure())
                break;
        }
        EXPECT_GT(iSounding, static_cast<int>(uFrames / 2)) << "the tone, not silence";
        // Far more than the ring holds: the sound decoded on demand stays the tone to the end
        // of the first second of the movie's 1.2 s.
        const size_t uSecond = 44100u * 2u * static_cast<size_t>(test.m_iBytes);
        for (size_t uRead = vSound.size(); uRead < uSecond; uRead += vSound.size())
        {
            spPlayer->ReadAudio(vSound.data(), static_cast<unsigned int>(vSound.size()));
            const long iZero = std::count(vSound.begin(), vSound.end(), 0);
            ASSERT_LT(iZero, static_cast<long>(vSound.size() / 2)) << "silence " << uRead << " bytes in";
        }
        spPlayer->Stop();
        spPlayer->Close();
    }
}

TEST_F(CVideoPlayerTest, AMovieWithoutSoundPlaysItsPictures)
{
    CReportCapture reports;
    std::unique_ptr<CVideoPlayer_W> spPlayer = MakePlayer(g_pVideoTestMovies->m_sSilent);
    ASSERT_TRUE(spPlayer->Open());
    EXPECT_FALSE(spPlayer->HasSound());
    EXPECT_TRUE(reports.Contains("no sound stream"));
    spPlayer->Play();
    EXPECT_TRUE(spPlayer->IsPlaying());
    EXPECT_TRUE(FmodTestAccess::GetStreams().empty());
    g_fVideoTestNow += spPlayer->GetSlotTime(0) + 0.08;
    Frame(*spPlayer);
    EXPECT_EQ(LastPassDraw().m_Samplers.at(0), "MovieY2");
    spPlayer->Stop();
    spPlayer->Close();
}

// Files that are missing or damaged: reported as bad input, and Play ends the movie at once;
// a movie cut short plays what it has and ends once.
TEST_F(CVideoPlayerTest, MissingTruncatedAndRandomFilesEndOnce)
{
    std::vector<uint8_t> vMovie = TestSupport::ReadBytes(g_pVideoTestMovies->m_sPlanar);
    ASSERT_GT(vMovie.size(), 4096u);
    std::mt19937 random(91);
    std::vector<uint8_t> vRandom(8192);
    for (uint8_t& b : vRandom)
        b = static_cast<uint8_t>(random());
    std::vector<uint8_t> vScrambled = vMovie;
    for (size_t i = 600; i < vScrambled.size(); i += 7)
        vScrambled[i] = static_cast<uint8_t>(random());
    struct SCase
    {
        const char* m_szName;
        std::vector<uint8_t> m_vBytes;
        bool m_bWritten;
        bool m_bOpens;
    };
    const std::vector<SCase> vCases = {
        {"missing", {}, false, false},
        {"empty", {}, true, false},
        {"random bytes", vRandom, true, false},
        {"only the header", std::vector<uint8_t>(vMovie.begin(), vMovie.begin() + 300), true, false},
        {"cut in half", std::vector<uint8_t>(vMovie.begin(), vMovie.begin() + static_cast<long>(vMovie.size() / 2)), true, true},
        {"scrambled after the header", vScrambled, true, true},
    };
    const TestSupport::CTemporaryFolder folder("video-bad");
    for (const SCase& test : vCases)
    {
        SCOPED_TRACE(test.m_szName);
        const std::string sPath = (folder / (std::string(test.m_szName) + ".wmv")).string();
        if (test.m_bWritten)
            TestSupport::WriteBytes(sPath, test.m_vBytes);
        CReportCapture reports;
        m_iEnds = 0;
        std::unique_ptr<CVideoPlayer_W> spPlayer = MakePlayer(sPath);
        const bool bOpened = spPlayer->Open();
        if (!test.m_bOpens)
        {
            EXPECT_FALSE(bOpened);
            EXPECT_TRUE(reports.Contains("it is not played"));
        }
        spPlayer->Play();
        PlayOut(*spPlayer);
        EXPECT_FALSE(spPlayer->IsPlaying());
        EXPECT_EQ(m_iEnds, 1);
        spPlayer->Close();
        EXPECT_EQ(m_iEnds, 1);
    }
}

// A movie whose file was cut short plays what it holds and ends early, and says so as bad input
// with where its pictures end and the length the file declares; the whole movie ends without a
// word. The word comes once, whether the end comes at Play or in an update.
TEST_F(CVideoPlayerTest, AMovieCutShortSaysItEndedEarly)
{
    const std::vector<uint8_t> vMovie = TestSupport::ReadBytes(g_pVideoTestMovies->m_sPlanar);
    struct SCase
    {
        const char* m_szName;
        size_t m_uBytes;
        bool m_bCutShort;
    };
    const TestSupport::CTemporaryFolder folder("video-cut");
    for (const SCase& c : {SCase{"whole", vMovie.size(), false}, SCase{"three quarters", vMovie.size() * 3 / 4, true},
                           SCase{"half", vMovie.size() / 2, true}, SCase{"a tenth", vMovie.size() / 10, true}})
    {
        SCOPED_TRACE(c.m_szName);
        const std::string sPath = (folder / (std::string(c.m_szName) + ".wmv")).string();
        TestSupport::WriteBytes(sPath, std::vector<uint8_t>(vMovie.begin(), vMovie.begin() + static_cast<long>(c.m_uBytes)));
        CReportCapture reports;
        m_iEnds = 0;
        std::unique_ptr<CVideoPlayer_W> spPlayer = MakePlayer(sPath);
        ASSERT_TRUE(spPlayer->Open());
        EXPECT_EQ(spPlayer->GetDeclaredBytes(), static_cast<int64_t>(vMovie.size()));
        EXPECT_EQ(spPlayer->GetFileBytes(), static_cast<int64_t>(c.m_uBytes));
        spPlayer->Play();
        PlayOut(*spPlayer);
        EXPECT_FALSE(spPlayer->IsPlaying());
        EXPECT_EQ(m_iEnds, 1);
        EXPECT_EQ(spPlayer->WasCutShort(), c.m_bCutShort);
        EXPECT_EQ(reports.Contains("it was cut short and ends early"), c.m_bCutShort);
        EXPECT_EQ(reports.Contains("its file " + std::to_string(c.m_uBytes) + " of the " + std::to_string(vMovie.size()) +
                                   " bytes it declares"),
                  c.m_bCutShort);
        spPlayer->Close();
    }
}

TEST_F(CVideoPlayerTest, APlainPathFindsTheFileWhateverItsSeparatorsAndCase)
{
    const TestSupport::CTemporaryFolder folder("video-path");
    TestSupport::WriteBytes(folder / "DvdRoot" / "Video" / "Intro.wmv", {1, 2, 3});
    const std::string sRoot = folder.String();
    EXPECT_EQ(CVideoPlayer_W::ResolvePath((sRoot + "\\dvdroot\\VIDEO\\intro.WMV").c_str()), sRoot + "/DvdRoot/Video/Intro.wmv");
    EXPECT_EQ(CVideoPlayer_W::ResolvePath((sRoot + "/DvdRoot/Video/Intro.wmv").c_str()), sRoot + "/DvdRoot/Video/Intro.wmv");
    // A path that matches nothing stays as written, with '/' separators.
    EXPECT_EQ(CVideoPlayer_W::ResolvePath((sRoot + "\\Nothing\\Here.wmv").c_str()), sRoot + "/Nothing/Here.wmv");
}

// The stream thread pulls the sound (and decodes more when the ring runs short) while the main
// thread decodes pictures: both under the decoder lock.
TEST_F(CVideoPlayerTest, TheStreamThreadDecodesSoundWhileTheMainThreadDecodesPictures)
{
    std::unique_ptr<CVideoPlayer_W> spPlayer = MakePlayer(g_pVideoTestMovies->m_sPlanar);
    ASSERT_TRUE(spPlayer->Open());
    spPlayer->Play();
    for (int i = 0; i < 40 && spPlayer->IsPlaying(); ++i)
    {
        FmodTestAccess::AdvanceClock(0.05);
        g_fVideoTestNow += 0.03;
        Frame(*spPlayer);
        if (i % 8 == 0)
        {
            EXPECT_TRUE(FmodTestAccess::WaitForStreams());
        }
    }
    EXPECT_TRUE(FmodTestAccess::WaitForStreams());
    const FmodTestAccess::SStreamView stream = FmodTestAccess::GetStreams().at(0);
    // The sound clock moved at least half a second while the movie played: that much was pulled.
    EXPECT_GT(stream.m_uBytesPlayed, 44100u * 2u * 4u / 2u);
    EXPECT_GT(stream.m_uSoundingBytes, 0u) << "the tone was played";
    spPlayer->Close();
    EXPECT_FALSE(FmodTestAccess::GetStreams().at(0).m_bRunning);
    EXPECT_EQ(m_iEnds, 1);
}
} // namespace

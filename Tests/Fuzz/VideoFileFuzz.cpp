// The intro movie as the video player reads it: the input written as the movie's file (in a
// folder in memory), opened by its plain path, played and updated frame by frame against a clock
// the target moves, its sound asked for as the stream's callback asks, then closed. The player
// checks the file's size before FFmpeg sees it: an input that starts with "\xFFBIG" stands for a
// file one byte above the limit (the input followed by zeros, held sparse), which must be refused
// unread.
//
// Promises: a file that does not open ends at Play, a file that opens ends by itself or at Stop;
// either way the end fires exactly once; the sound handed out fits the request; Close frees
// everything (the leak checker sees FFmpeg's objects) and puts the main render loop back.
//
// SKARROW_FUZZ_WRITE_SEEDS=<folder> writes a small sample movie there as a seed, then ends.
#include "Game/Video/VideoPlayer_W.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"
#include "Tools/VideoMaker/SampleVideo.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Frames played at most, and the clock's step (s).
constexpr int VIDEO_FUZZ_FRAMES = 120;
constexpr double VIDEO_FUZZ_STEP = 0.04;
constexpr char VIDEO_FUZZ_BIG_MARK[4] = {'\xFF', 'B', 'I', 'G'};

double g_fVideoFuzzNow = 0.0;
double VideoFuzzClock() { return g_fVideoFuzzNow; }
std::string g_sVideoFuzzFile;

struct SVideoFuzzEnds
{
    int m_iEnds = 0;
    void OnEnd() { ++m_iEnds; }
};

void WriteVideoSeeds(const char* szFolder)
{
    SampleVideo::SMovie movie;
    movie.m_iWidth = 32;
    movie.m_iHeight = 18;
    movie.m_iPictures = 12;
    movie.m_iSampleRate = 22050;
    std::string sError;
    if (!SampleVideo::Write(std::string(szFolder) + "/sample.wmv", movie, sError))
        SkarrowFuzz::Fail(sError.c_str());
    movie.m_iChannels = 0;
    if (!SampleVideo::Write(std::string(szFolder) + "/silent.wmv", movie, sError))
        SkarrowFuzz::Fail(sError.c_str());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::WriteSeedsIfAsked(WriteVideoSeeds);
    SkarrowVisionFuzz::QuietReports();
    // The game's shader library, so that the pictures are drawn through their pass.
    Vision::File.AddDataDirectory(SKARROW_SOURCE_DATA);
    // Loaded once: the shader manager keeps a library for the process, so every player's Open
    // finds it (and the first input pays no more than the others).
    if (!Vision::Shaders.LoadShaderLibrary(CVideoPlayer_W::SHADER_LIBRARY))
        SkarrowFuzz::Fail("the game's video shader library cannot be loaded");
    // The main render context the player installs its loop in, made before any input.
    VisRenderContext_cl::GetMainRenderContext();
    g_sVideoFuzzFile = SkarrowFuzz::MakeTemporaryFolder("skarrow-video-fuzz", true) + "/IntroPC.wmv";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE * 16)
        return -1;
    const bool bBig = uSize >= sizeof(VIDEO_FUZZ_BIG_MARK) && std::memcmp(pData, VIDEO_FUZZ_BIG_MARK, 4) == 0;
    FILE* pFile = std::fopen(g_sVideoFuzzFile.c_str(), "wb");
    if (!pFile)
        SkarrowFuzz::Fail("the movie file cannot be written");
    const bool bWritten = std::fwrite(pData, 1, uSize, pFile) == uSize;
    std::fclose(pFile);
    if (!bWritten || (bBig && truncate(g_sVideoFuzzFile.c_str(), CVideoPlayer_W::MAX_FILE_SIZE + 1) != 0))
        SkarrowFuzz::Fail("the movie file cannot be written");

    VisRenderContext_cl* pMain = VisRenderContext_cl::GetMainRenderContext();
    IVisRenderLoop_cl* pLoopBefore = pMain ? pMain->GetRenderLoop() : nullptr;
    SVideoFuzzEnds ends;
    g_fVideoFuzzNow = 10.0;
    {
        // The plain path as the game writes it, with '\' separators.
        std::string sPlain = g_sVideoFuzzFile;
        for (char& c : sPlain)
            c = c == '/' ? '\\' : c;
        std::unique_ptr<CVideoPlayer_W> spPlayer(new CVideoPlayer_W(sPlain.c_str()));
        spPlayer->SetClock(VideoFuzzClock);
        spPlayer->GetEndEvent().Bind(&ends, &SVideoFuzzEnds::OnEnd);
        const bool bOpened = spPlayer->Open();
        SKARROW_FUZZ_CHECK(!(bBig && bOpened));
        spPlayer->Play();
        if (!bOpened)
            SKARROW_FUZZ_CHECK(ends.m_iEnds == 1 && !spPlayer->IsPlaying());
        std::vector<unsigned char> vSound(4096);
        for (int i = 0; i < VIDEO_FUZZ_FRAMES && spPlayer->IsPlaying(); ++i)
        {
            g_fVideoFuzzNow += VIDEO_FUZZ_STEP;
            spPlayer->Update(static_cast<float>(VIDEO_FUZZ_STEP));
            spPlayer->Render();
            if (i % 3 == 0)
                spPlayer->ReadAudio(vSound.data(), static_cast<unsigned int>(vSound.size()));
        }
        spPlayer->Stop();
        SKARROW_FUZZ_CHECK(ends.m_iEnds == 1);
        SKARROW_FUZZ_CHECK(spPlayer->GetShownSlot() >= 0 && spPlayer->GetShownSlot() < CVideoPlayer_W::SLOTS);
        spPlayer->Close();
        SKARROW_FUZZ_CHECK(!spPlayer->IsOpen() && ends.m_iEnds == 1);
    }
    SKARROW_FUZZ_CHECK(!pMain || pMain->GetRenderLoop() == pLoopBefore);
    // What the input left in the engine goes, so that the next input starts from the same
    // engine: the frames it drew (no frame is presented here, so they would pile up in the
    // open frame) and the movie's textures, which the texture manager would otherwise keep
    // under their names in this input's size for the next movie.
    VisionTestAccess::ClearFrameRecord();
    Vision::TextureManager.GetManager().PurgeUnusedResources();
    return 0;
}

// A movie's subtitles on its clock: the input's first byte picks how the movie's time runs (its
// step and whether it jumps), the rest is the subtitle list served from a data root in memory as
// "XML/Subtitles/Intro.xml" (a small input may stand for a list up to the 1 MiB limit and just
// above it: FuzzSupport.h, ExpandRepeats), read by CSubtitles and shown by CSubtitles::Update
// over the movie's frames; without localisation tables every key shows as itself.
//
// Promises: the entries start in order, one at most per update, never more than the list holds;
// a box that shows is visible, its page within its pages. An input costs what reading the list
// and laying out its entries costs: a key is at most MAX_SUBTITLE_ID_LENGTH bytes.
#include "Game/Useful/XMLConfigLoader.h"
#include "Game/Video/Subtitles.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleScrollableTextBox.h"
#include "Tests/Fuzz/FuzzSupport.h"
#include "Tests/Fuzz/VisionFuzzSupport.h"

#include <cstdint>
#include <cstring>

namespace
{
constexpr size_t SUBTITLES_FUZZ_MAX_INPUT = CXMLConfigLoader::MAX_LIST_FILE_SIZE + SkarrowFuzz::ABOVE_LIMIT;
constexpr const char* SUBTITLES_FUZZ_MOVIE = "Intro.xml";
constexpr const char* SUBTITLES_FUZZ_LIST = "XML/Subtitles/Intro.xml";
// Frames of the movie played at most.
constexpr int SUBTITLES_FUZZ_FRAMES = 400;

SkarrowVisionFuzz::CMemoryFileSystem* g_pSubtitlesRoot = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_pSubtitlesRoot = SkarrowVisionFuzz::MountMemoryRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize < 1 || uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return 0;
    const uint8_t uClock = pData[0];
    const uint8_t* pList = pData + 1;
    size_t uListSize = uSize - 1;
    SkarrowFuzz::ExpandInput(pList, uListSize, SUBTITLES_FUZZ_MAX_INPUT);
    g_pSubtitlesRoot->SetFileView({SUBTITLES_FUZZ_LIST}, pList, uListSize);

    CSubtitles subtitles(SUBTITLES_FUZZ_MOVIE);
    const int iEntries = subtitles.GetEntryCount();
    // Steps of 1/64 s to 4 s; every eighth frame the clock jumps back or far ahead.
    const float fStep = static_cast<float>((uClock & 0x3F) + 1) / 16.0f;
    const bool bJumps = (uClock & 0x40) != 0;
    float fTime = (uClock & 0x80) ? -1.0f : 0.0f;
    int iStarted = 0;
    for (int iFrame = 0; iFrame < SUBTITLES_FUZZ_FRAMES; ++iFrame)
    {
        fTime += bJumps && iFrame % 8 == 7 ? (iFrame % 16 == 7 ? -10.0f : 1e6f) : fStep;
        subtitles.Update(fStep, fTime);
        SKARROW_FUZZ_CHECK(subtitles.GetStartedCount() <= iStarted + 1);
        iStarted = subtitles.GetStartedCount();
        SKARROW_FUZZ_CHECK(subtitles.GetCurrentEntry() == iStarted - 1 && iStarted <= iEntries);
        SKARROW_FUZZ_CHECK(!subtitles.IsShowing() || subtitles.GetTextBox()->IsVisible());
        SKARROW_FUZZ_CHECK(!subtitles.IsShowing() || subtitles.GetPage() < subtitles.GetPageCount());
        if (subtitles.GetCurrentEntry() == iEntries - 1 && !subtitles.IsShowing())
            break;
    }
    return 0;
}

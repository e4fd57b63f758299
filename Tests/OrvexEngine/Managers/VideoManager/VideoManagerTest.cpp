/*
 * Checks a video manager that plays no video: its playback calls only move flags, and rendering
 * submits one opaque black quad. The first test drives a single object through a chain of calls,
 * so each expectation rests on the state left by the calls before it. The second test clears the
 * recorded frame, renders, and reads the recorded calls and their arguments back.
 */
#include "OrvexEngine/Interface/Managers/VideoManager/VideoManager.h"

#include "OrvexEngine/Implementation/Managers/VideoManager/VideoManagerImpl.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/Support/FrameRecordPrinting.h"

#include <gtest/gtest.h>

namespace
{
struct SFlags
{
    bool m_bPlaying;
    bool m_bFinished;
    bool m_bLooped;
};

void ExpectFlags(const CVideoManager& video, SFlags flags)
{
    EXPECT_EQ(video.IsPlaying(), flags.m_bPlaying);
    EXPECT_EQ(video.IsFinished(), flags.m_bFinished);
    EXPECT_EQ(video.IsLooped(), flags.m_bLooped);
}

TEST(CVideoManagerTest, PlaysNothingButKeepsItsFlags)
{
    CVideoManager video;
    ExpectFlags(video, {false, false, false});
    EXPECT_EQ(video.GetPosition(), 0.0f);

    EXPECT_TRUE(video.PlayLooped());
    ExpectFlags(video, {true, false, true});
    video.Pause();
    ExpectFlags(video, {false, false, true});
    video.Resume();
    ExpectFlags(video, {true, false, true});
    // Play returns false where PlayLooped returns true, yet it still clears the looped flag and
    // leaves the manager playing.
    EXPECT_FALSE(video.Play());
    ExpectFlags(video, {true, false, false});

    // Neither loading a file nor updating changes anything.
    video.SetVideoFile("Video/Intro.bik");
    video.Update(0.5f);
    ExpectFlags(video, {true, false, false});
    EXPECT_EQ(video.GetPosition(), 0.0f);
}

TEST(CVideoManagerTest, RenderDrawsABlackQuadOfTheStoredSize)
{
    CVideoManager video;
    video.SetSize(1280, 720);
    // Clear the record just before Render, since the whole call sequence is compared below and a
    // leftover call would break the match.
    VisionTestAccess::ClearFrameRecord();
    video.Render();
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    EXPECT_EQ(frame.GetCallSequence(),
              (std::vector<VisRecordedCall_e>{VIS_CALL_BEGIN_OVERLAY, VIS_CALL_DRAW_2D, VIS_CALL_END_OVERLAY}));
    // This has to be an ASSERT: with no recorded draw, the index below would read past the end.
    ASSERT_EQ(frame.m_Draws2D.size(), 1u);
    const VisDraw2D_t& quad = frame.m_Draws2D[0];
    EXPECT_EQ(quad.m_eKind, VIS_DRAW2D_TEXTURED_QUAD);
    EXPECT_EQ(quad.m_sTexture, "");
    EXPECT_EQ(quad.m_fLeft, 0.0f);
    EXPECT_EQ(quad.m_fTop, 0.0f);
    EXPECT_EQ(quad.m_fRight, 1280.0f);
    EXPECT_EQ(quad.m_fBottom, 720.0f);
    EXPECT_EQ(quad.m_uColour, 0xFF000000u);
    EXPECT_EQ(video.GetImpl()->GetWidth(), 1280);
    EXPECT_EQ(video.GetImpl()->GetHeight(), 720);
}
} // namespace

#include "OrvexEngine/Interface/Managers/VideoManager/VideoManager.h"

#include "Platform/Vision/VisRenderer.h"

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
    VisClearRenderRecord();
    video.Render();
    EXPECT_EQ(VisGetRenderRecord(),
              (std::vector<std::string>{"BeginOverlay", "OverlayQuad 0 0 1280 720 FF000000", "EndOverlay"}));
    EXPECT_EQ(video.GetImpl().GetWidth(), 1280);
    EXPECT_EQ(video.GetImpl().GetHeight(), 720);
}
} // namespace

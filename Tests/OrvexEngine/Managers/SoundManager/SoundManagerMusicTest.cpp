// Music: one piece at a time, cross-faded; pieces that cannot be made are skipped.
#include "Tests/OrvexEngine/Managers/SoundManager/SoundManagerTestSupport.h"

using namespace SoundManagerTestSupport;

namespace
{
class SoundManagerMusicTest : public CSoundManagerFixture
{
protected:
    // The own volume of the one sounding instance of a piece, or -1 when it is silent.
    static float Volume(const char* szEvent)
    {
        const std::vector<FmodTestAccess::SInstanceView> vViews = Sounding(szEvent);
        return vViews.size() == 1 ? vViews[0].m_fVolume : -1.0f;
    }
};
} // namespace

TEST_F(SoundManagerMusicTest, TheFirstPieceFadesInFromSilence)
{
    CSoundManager* pSound = Start();
    pSound->PlayMusic("music/theme_a", 2.0f, 0.5f);
    EXPECT_FLOAT_EQ(Volume("music/theme_a"), 0.0f);
    Step(0.5f);
    // The event's own volume 0.8 x 0.5, a quarter of the way.
    EXPECT_FLOAT_EQ(Volume("music/theme_a"), 0.1f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(Volume("music/theme_a"), 0.3f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(Volume("music/theme_a"), 0.4f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(Volume("music/theme_a"), 0.4f) << "then it stays";
}

TEST_F(SoundManagerMusicTest, ASecondPieceFadesInWhileTheFirstFadesOutAndAThirdCutsTheFirst)
{
    CSoundManager* pSound = Start();
    pSound->PlayMusic("music/theme_a", 0.0f, 1.0f);
    Step(0.1f);
    EXPECT_FLOAT_EQ(Volume("music/theme_a"), 0.8f);

    pSound->PlayMusic("music/theme_b", 1.0f, 1.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(Volume("music/theme_a"), 0.4f);
    EXPECT_FLOAT_EQ(Volume("music/theme_b"), 0.4f);

    pSound->PlayMusic("music/theme_c", 1.0f, 1.0f);
    EXPECT_TRUE(Sounding("music/theme_a").empty()) << "the piece still fading out stops at once";
    Step(0.25f);
    // theme_b now fades out from where it was (0.4), theme_c fades in.
    EXPECT_FLOAT_EQ(Volume("music/theme_b"), 0.3f);
    EXPECT_FLOAT_EQ(Volume("music/theme_c"), 0.2f);
    Step(1.0f);
    EXPECT_TRUE(Sounding("music/theme_b").empty());
    Step(0.1f);
    EXPECT_EQ(Impl()->GetPreviousMusic(), nullptr) << "the silent previous piece is deleted";
    EXPECT_FLOAT_EQ(Volume("music/theme_c"), 0.8f);
}

TEST_F(SoundManagerMusicTest, APieceThatCannotBeMadeIsSkippedAndTheOldOneStillFadesOut)
{
    CSoundManager* pSound = Start();
    pSound->PlayMusic("music/theme_a", 0.0f, 1.0f);
    Step(0.1f);
    pSound->PlayMusic("music/missing", 1.0f, 1.0f);
    EXPECT_EQ(Impl()->GetCurrentMusic(), nullptr);
    Step(0.5f);
    EXPECT_FLOAT_EQ(Volume("music/theme_a"), 0.4f);
    Step(0.6f);
    EXPECT_TRUE(Sounding("music/theme_a").empty());

    // A piece that comes while only a fading previous piece is left: that one stops at once and
    // there is nothing more to fade out.
    pSound->PlayMusic("music/theme_a", 0.0f, 1.0f);
    Step(0.1f);
    pSound->PlayMusic("music/missing", 1.0f, 1.0f);
    pSound->PlayMusic("music/theme_b", 1.0f, 1.0f);
    EXPECT_TRUE(Sounding("music/theme_a").empty());
    EXPECT_EQ(Impl()->GetPreviousMusic(), nullptr);
    Step(0.5f);
    EXPECT_FLOAT_EQ(Volume("music/theme_b"), 0.4f);
}

TEST_F(SoundManagerMusicTest, StopMusicFadesOrCutsAndAlwaysCutsThePreviousPiece)
{
    CSoundManager* pSound = Start();
    pSound->PlayMusic("music/theme_a", 0.0f, 1.0f);
    Step(0.1f);
    pSound->PlayMusic("music/theme_b", 2.0f, 1.0f);
    Step(0.5f);
    pSound->StopMusic(1.0f);
    EXPECT_TRUE(Sounding("music/theme_a").empty());
    EXPECT_NE(Impl()->GetCurrentMusic(), nullptr) << "fading out, it stays the current piece";
    Step(1.1f);
    EXPECT_TRUE(Sounding("music/theme_b").empty());

    pSound->PlayMusic("music/theme_c", 0.0f, 1.0f);
    pSound->StopMusic(0.0f);
    EXPECT_EQ(Impl()->GetCurrentMusic(), nullptr);
    EXPECT_TRUE(Sounding("music/theme_c").empty());
}

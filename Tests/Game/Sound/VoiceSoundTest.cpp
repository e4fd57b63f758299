// A radio voice channel on the sound stand-in's clock: a line framed by its clicks, the rest
// after it, the 15 s limit, a line chained to another, and the lines it refuses.
#include "Game/Sound/VoiceSound.h"

#include "Game/Objects/Weapons/WeaponSound.h"
#include "Platform/FMOD/FmodSystem.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"
#include "Tests/Game/Sound/VoiceSoundFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
// Adds only a recorder of states; the waves, the loaded project and the test clock all come from
// the fixture.
class CVoiceSoundTest : public CVoiceSoundFixture
{
protected:
    // The channel's state after each frame, one entry each time it changes, from the first frame.
    std::vector<int> StatesOver(CVoiceSound& voice, float fSeconds)
    {
        // A state is sampled after the channel's own update, once a frame, so one entered and left
        // within a single 0.05 s frame is not recorded. Repeats collapse: samples 1, 1, 2, 2, 3
        // give {1, 2, 3}.
        std::vector<int> vStates;
        Run(fSeconds, [&](float fDt) {
            voice.Update(fDt);
            if (vStates.empty() || vStates.back() != voice.GetState())
                vStates.push_back(voice.GetState());
        });
        return vStates;
    }
};
} // namespace

TEST_F(CVoiceSoundTest, ALineWithNoisesGoesThroughItsFiveStates)
{
    CVoiceSound voice;
    // The 5 s watched below have to hold the opening click, the 2 s line, the closing click and
    // this 1 s rest, or the final 0 is not reached.
    voice.SetRestTime(1.0f);
    std::vector<CVoiceSound*> vEnded;
    struct SEnd
    {
        // Keeping the pointers the event hands over, not just a count, lets the test check which
        // channel ended as well as how often.
        std::vector<CVoiceSound*>* m_pEnded;
        void OnEnd(CVoiceSound* p) { m_pEnded->push_back(p); }
    } end{&vEnded};
    voice.GetEndEvent().Bind(&end, &SEnd::OnEnd);
    // Taken before Play, so that sounds the project already holds do not disturb the comparison at
    // the end.
    const int iSoundsBefore = m_pSound->GetSystem()->GetSoundCount();
    ASSERT_TRUE(voice.Play("Sound\\VO_TEST_01.wav"));
    EXPECT_EQ(voice.GetState(), CVoiceSound::STATE_START_NOISE);
    EXPECT_TRUE(voice.IsBusy());
    EXPECT_FALSE(voice.Play("Sound\\VO_TEST_02.wav")) << "one line at a time";
    // The refused second line must not overwrite the path of the one in progress.
    EXPECT_EQ(voice.GetPath(), "Sound\\VO_TEST_01.wav");
    const std::vector<int> vStates = StatesOver(voice, 5.0f);
    // The list starts at 1 and not at 0 because Play has already taken the channel out of idle
    // before the first frame is sampled.
    EXPECT_EQ(vStates, (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(voice.GetStartedCount(), 1);
    EXPECT_EQ(vEnded, std::vector<CVoiceSound*>{&voice});
    EXPECT_TRUE(FmodTestAccess::GetSounding("voices/ambient noise").empty()) << "the hiss ends with the line";
    EXPECT_EQ(m_pSound->GetSystem()->GetSoundCount(), iSoundsBefore) << "the line's sound was released";
}

TEST_F(CVoiceSoundTest, ALineWithoutNoisesSpeaksAtOnceAndItsEndPlaysTheChainedChannel)
{
    CVoiceSound order;
    CVoiceSound reply;
    order.SetNoNoise(true);
    // The test never calls Play on the reply, it only gives it a path, so the reply can start only
    // through the end of the order.
    order.ChainTo(&reply);
    reply.SetPath("Sound\\VO_TEST_02.wav");
    ASSERT_TRUE(order.Play("Sound\\VO_TEST_01.wav"));
    EXPECT_EQ(order.GetState(), CVoiceSound::STATE_SPEAKING);
    EXPECT_EQ(order.GetStartedCount(), 1);
    EXPECT_EQ(Started("voices/ambient noise"), 0) << "no hiss under a line without noises";
    std::vector<int> vReply;
    // Both channels need an update in each frame, which StatesOver cannot give. The 2 s order
    // leaves about half a second, enough for the reply to pass its click and begin to speak but
    // not to finish its 1 s line, so its list stops at 2.
    Run(2.5f, [&](float fDt) {
        order.Update(fDt);
        reply.Update(fDt);
        if (vReply.empty() || vReply.back() != reply.GetState())
            vReply.push_back(reply.GetState());
    });
    EXPECT_EQ(order.GetState(), CVoiceSound::STATE_IDLE) << "no rest time";
    EXPECT_EQ(Started("voices/start noise"), 1) << "the reply's click only";
    EXPECT_EQ(vReply, (std::vector<int>{0, 1, 2})) << "the reply follows the order";
    EXPECT_EQ(reply.GetPath(), "Sound\\VO_TEST_02.wav");
}

TEST_F(CVoiceSoundTest, ALineLongerThanFifteenSecondsIsCutThereAndCountedAsTimedOut)
{
    CVoiceSound voice;
    voice.SetNoNoise(true);
    voice.SetRestTime(2.0f);
    ASSERT_TRUE(voice.Play("Sound\\VO_TEST_03.wav"));
    // 14.5 s is still under the 15 s limit, and the further second goes past it to 15.5 s, while
    // the wave itself would last 20 s.
    Run(14.5f, [&](float fDt) { voice.Update(fDt); });
    EXPECT_EQ(voice.GetState(), CVoiceSound::STATE_SPEAKING);
    Run(1.0f, [&](float fDt) { voice.Update(fDt); });
    EXPECT_EQ(voice.GetState(), CVoiceSound::STATE_RESTING);
    EXPECT_EQ(voice.GetTimedOutCount(), 1);
    EXPECT_FALSE(voice.Play("Sound\\VO_TEST_02.wav")) << "resting";
    // About half a second of the 2 s rest has passed by now, so 2.1 s more surely finishes it.
    Run(2.1f, [&](float fDt) { voice.Update(fDt); });
    EXPECT_TRUE(voice.IsIdle());
    // A second line that ends by itself is not counted.
    ASSERT_TRUE(voice.Play("Sound\\VO_TEST_02.wav"));
    // The 1 s line is over after 1.5 s and the 2 s rest is not, so the channel is caught resting
    // after an ordinary end.
    Run(1.5f, [&](float fDt) { voice.Update(fDt); });
    EXPECT_EQ(voice.GetState(), CVoiceSound::STATE_RESTING);
    EXPECT_EQ(voice.GetTimedOutCount(), 1);
}

TEST_F(CVoiceSoundTest, RefusedLinesLeaveTheChannelIdle)
{
    struct SCase
    {
        const char* m_szWhat;
        const char* m_szPath;
        bool m_bMuted;
    };
    const SCase cases[] = {
        {"a missing wave", "Sound\\VO_NONE_01.wav", false},
        {"no line at all", "", false},
        {"a muted channel", "Sound\\VO_TEST_01.wav", true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_szWhat);
        // A new channel for each case keeps the refused count at exactly 1.
        CVoiceSound voice;
        voice.SetMuted(c.m_bMuted);
        EXPECT_FALSE(voice.Play(c.m_szPath));
        EXPECT_TRUE(voice.IsIdle());
        EXPECT_EQ(voice.GetRefusedCount(), 1);
        // The refusal comes before the opening click, so even a channel with noises stays silent.
        EXPECT_EQ(Started("voices/start noise"), 0);
    }
}

TEST_F(CVoiceSoundTest, WithoutTheVoiceEventAChannelRefusesLinesInsteadOfWaitingForEver)
{
    // The project goes before the channel is made, so the channel has no event from the start.
    m_pSound->UnloadProject();
    CVoiceSound voice;
    EXPECT_FALSE(voice.HasEvent());
    EXPECT_FALSE(voice.Play("Sound\\VO_TEST_01.wav"));
    EXPECT_TRUE(voice.IsIdle());
    // A line with noises would begin at its click and one without at its speech; both ways in have
    // to refuse.
    voice.SetNoNoise(true);
    EXPECT_FALSE(voice.Play("Sound\\VO_TEST_01.wav"));
    EXPECT_TRUE(voice.IsIdle());
}

TEST_F(CVoiceSoundTest, StoppingAtOnceFreesTheChannelAndStoppingGentlyTellsTheEnd)
{
    CVoiceSound voice;
    int iEnds = 0;
    struct SEnd
    {
        int* m_pEnds;
        void OnEnd(CVoiceSound*) { ++*m_pEnds; }
    } end{&iEnds};
    voice.GetEndEvent().Bind(&end, &SEnd::OnEnd);
    ASSERT_TRUE(voice.Play("Sound\\VO_TEST_01.wav"));
    // Half a second is past the opening click and well inside the 2 s line.
    Run(0.5f, [&](float fDt) { voice.Update(fDt); });
    ASSERT_EQ(voice.GetState(), CVoiceSound::STATE_SPEAKING);
    voice.Stop(false);
    // A gentle stop reports the end at once, while the channel is still speaking, so the end event
    // does not mean that the channel is free.
    EXPECT_EQ(iEnds, 1);
    EXPECT_EQ(voice.GetState(), CVoiceSound::STATE_SPEAKING) << "the line fades out";
    voice.Stop(true);
    EXPECT_TRUE(voice.IsIdle());
    // The end was told by the gentle stop, and the immediate one must not tell it again.
    EXPECT_EQ(iEnds, 1);
    Run(1.0f, [&](float fDt) { voice.Update(fDt); });
    EXPECT_TRUE(voice.IsIdle()) << "no click or rest follows";
    EXPECT_TRUE(FmodTestAccess::GetSounding("voices/ambient noise").empty());
}

TEST_F(CVoiceSoundTest, RestAndPreload)
{
    CVoiceSound voice;
    voice.SetRestTime(1.0f);
    voice.Rest();
    EXPECT_EQ(voice.GetState(), CVoiceSound::STATE_RESTING);
    // Idle and busy are not opposites: a resting channel is neither, and code that waits for a
    // free channel has to ask for idle.
    EXPECT_FALSE(voice.IsIdle());
    EXPECT_FALSE(voice.IsBusy());
    Run(1.1f, [&](float fDt) { voice.Update(fDt); });
    EXPECT_TRUE(voice.IsIdle());
    // Preload takes the bare name, without folder or extension, yet the later Play with the full
    // path finds the same sound.
    voice.Preload("VO_TEST_01");
    voice.Preload("../VO_TEST_01");
    EXPECT_EQ(voice.GetPreloadedCount(), 1) << "a name that leaves the sound folder is refused";
    ASSERT_TRUE(voice.Play("Sound\\VO_TEST_01.wav"));
    voice.Rest();
    EXPECT_EQ(voice.GetState(), CVoiceSound::STATE_START_NOISE) << "a busy channel does not rest";
    Run(0.5f, [&](float fDt) { voice.Update(fDt); });
    EXPECT_EQ(voice.GetState(), CVoiceSound::STATE_SPEAKING);
    EXPECT_EQ(voice.GetPreloadedCount(), 0) << "the line took its preloaded sound";
}

TEST_F(CVoiceSoundTest, AWaveFileGivenToTheWeaponSoundsPlaysAtItsPlaceForItsLength)
{
    const OrvexVector3f vAt(10.0f, 20.0f, 30.0f);
    PlayWeaponSound("Sound\\VO_TEST_02.wav", &vAt);
    Tick();
    std::vector<FmodTestAccess::SInstanceView> vSounding = FmodTestAccess::GetSounding("weapons/wave");
    // Must be an ASSERT, since the lines below index the first entry.
    ASSERT_EQ(vSounding.size(), 1u);
    EXPECT_TRUE(vSounding[0].m_bHasProgrammerSound);
    EXPECT_DOUBLE_EQ(vSounding[0].m_fLength, 1.0);
    EXPECT_FLOAT_EQ(vSounding[0].m_vPosition.y, 20.0f);
    // No channel takes part here, so the frame's own update is empty; 1.2 s outlasts the 1 s wave
    // by four frames.
    Run(1.2f, [](float) {});
    EXPECT_TRUE(FmodTestAccess::GetSounding("weapons/wave").empty());
    // A file that is not there gives the event nothing to play.
    PlayWeaponSound("Sound\\VO_NONE_01.wav", &vAt);
    Tick();
    vSounding = FmodTestAccess::GetSounding("weapons/wave");
    // Either outcome is accepted, no instance or one without a sound. The empty check comes first
    // so that the index is not used on an empty list.
    EXPECT_TRUE(vSounding.empty() || !vSounding[0].m_bHasProgrammerSound);
}

TEST_F(CVoiceSoundTest, ALineStoppedGentlyDuringItsOpeningClickRestsInsteadOfStayingBusy)
{
    CVoiceSound voice;
    voice.SetRestTime(1.0f);
    ASSERT_TRUE(voice.Play("Sound\\VO_TEST_01.wav"));
    // No frame has run since Play, so the line is still in its opening click.
    voice.Stop(false);
    EXPECT_EQ(voice.GetState(), CVoiceSound::STATE_RESTING);
    Run(1.2f, [&](float fDt) { voice.Update(fDt); });
    EXPECT_TRUE(voice.IsIdle());
    // The count goes up when the wave begins to speak, not when Play accepts the line.
    EXPECT_EQ(voice.GetStartedCount(), 0);
}

// The story channel may lose its noises while a line with noises speaks (a line without them was
// asked for meanwhile): that line then ends without its end click and its hiss sounds on. The
// next line with noises stops that hiss before it starts one under itself.
TEST_F(CVoiceSoundTest, AHissLeftSoundingIsStoppedBeforeTheNextLineStartsItsOwn)
{
    const std::string sHiss = "voices/ambient noise";
    CVoiceSound voice;
    ASSERT_TRUE(voice.Play("Sound\\VO_TEST_02.wav"));
    Run(0.5f, [&](float fDt) { voice.Update(fDt); });
    ASSERT_EQ(voice.GetState(), CVoiceSound::STATE_SPEAKING);
    ASSERT_TRUE(Sounding(sHiss));
    // Switched while the line speaks, which is what makes it end without stopping its hiss.
    voice.SetNoNoise(true);
    Run(1.5f, [&](float fDt) { voice.Update(fDt); });
    ASSERT_TRUE(voice.IsIdle());
    ASSERT_TRUE(Sounding(sHiss)) << "nothing stopped the hiss";
    // The serial tells the old hiss from the new one, as both are instances of the same event.
    const uint32_t uOldHiss = FmodTestAccess::GetSounding(sHiss)[0].m_uSerial;

    voice.SetNoNoise(false);
    // Leaves only what happens from the second line on in the records, so exactly two entries for
    // the hiss are expected.
    FmodTestAccess::ClearRecords();
    ASSERT_TRUE(voice.Play("Sound\\VO_TEST_02.wav"));
    Run(0.5f, [&](float fDt) { voice.Update(fDt); });
    ASSERT_EQ(voice.GetState(), CVoiceSound::STATE_SPEAKING);
    std::vector<std::pair<SFmodRecord::EKind, bool>> vHiss; // (kind, of the old hiss)
    for (const SFmodRecord& record : FmodTestAccess::GetRecords())
        if (record.m_sEvent == sHiss)
            vHiss.emplace_back(record.m_eKind, record.m_uSerial == uOldHiss);
    ASSERT_EQ(vHiss.size(), 2u);
    EXPECT_EQ(vHiss[0], std::make_pair(SFmodRecord::KIND_FINISHED, true)) << "the old hiss stopped at once";
    EXPECT_EQ(vHiss[1].first, SFmodRecord::KIND_STARTED) << "then the line's own started";
    const std::vector<FmodTestAccess::SInstanceView> vSounding = FmodTestAccess::GetSounding(sHiss);
    ASSERT_EQ(vSounding.size(), 1u);
    // The new hiss began only after the click within this 0.5 s run; the old one had already
    // sounded for more than 1.5 s.
    EXPECT_LT(vSounding[0].m_fPosition, 0.3) << "the hiss sounding is the new line's";
}

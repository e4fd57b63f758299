// The delayed sound object: a key-off waits for the delay, a Play within it keeps the sound going,
// everything else reaches the wrapped object, and the wrapped object goes with it.
#include "OrvexEngine/Interface/Managers/SoundManager/DelayedSoundObject.h"

#include "OrvexEngine/Interface/Managers/SoundManager/SoundObject.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A sound object that counts what it is asked.
class CDelayedTestSound : public ISoundObject
{
public:
    // The counter belongs to the test, so a deletion can still be read once this object is gone.
    explicit CDelayedTestSound(int* piDeleted) : m_piDeleted(piDeleted) {}
    ~CDelayedTestSound() override { ++*m_piDeleted; }
    bool Play() override
    {
        ++m_iPlays;
        m_bPlaying = true;
        return true;
    }
    void Stop(bool bImmediate) override
    {
        ++m_iStops;
        m_bLastStopImmediate = bImmediate;
        m_bPlaying = false;
    }
    // Counted as a plain Play, so a test sees in m_iPlays that the call arrived.
    bool PlayWithFadeIn(float, float) override { return Play(); }
    // Records the duration and leaves m_bPlaying alone: a fade-out is not a stop here.
    void FadeOut(float fDuration) override { m_fFadeOut = fDuration; }
    bool KeyOff(const char* szParameter) override
    {
        ++m_iKeyOffs;
        m_sKeyOff = szParameter;
        return true;
    }
    void SetVolume(float fVolume) override { m_fVolume = fVolume; }
    float GetVolume() const override { return m_fVolume; }
    void SetPitch(float fPitch) override { m_fPitch = fPitch; }
    float GetPitch() const override { return m_fPitch; }
    bool IsPlaying() const override { return m_bPlaying; }
    void SetPaused(bool bPaused) override { m_bPaused = bPaused; }
    bool IsPaused() const override { return m_bPaused; }
    void SetMute(bool bMute) override { m_bMuted = bMute; }
    bool IsMuted() const override { return m_bMuted; }
    void SetParameter(const char* szParameter, float fValue) override
    {
        m_sParameter = szParameter;
        m_fParameter = fValue;
    }
    // Release, Prepare and Unprepare add to one string, so their order can be checked as well as
    // their arrival.
    void Release() override { m_sCalls += "release "; }
    TFunctorSingleOneArg<ISoundObject*>& GetEndFunctor() override { return m_End; }
    void Prepare() override { m_sCalls += "prepare "; }
    void Unprepare() override { m_sCalls += "unprepare "; }

    int* m_piDeleted;
    int m_iPlays = 0;
    int m_iStops = 0;
    int m_iKeyOffs = 0;
    float m_fFadeOut = 0.0f;
    bool m_bPaused = false;
    bool m_bMuted = false;
    std::string m_sCalls;
    float m_fVolume = 1.0f;
    float m_fPitch = 1.0f;
    std::string m_sParameter;
    float m_fParameter = 0.0f;
    bool m_bLastStopImmediate = false;
    bool m_bPlaying = false;
    std::string m_sKeyOff;
    TFunctorSingleOneArg<ISoundObject*> m_End;
};
} // namespace

TEST(CDelayedSoundObjectTest, AKeyOffReachesTheSoundOnlyOnceItsDelayHasRunOut)
{
    int iDeleted = 0;
    {
        // The wrapper deletes the sound, so pSound may be used only while delayed lives. The inner
        // block ends that life before the deletion count is checked.
        CDelayedTestSound* pSound = new CDelayedTestSound(&iDeleted);
        CDelayedSoundObject delayed(pSound, 0.3f);
        delayed.Update(1.0f); // nothing pending
        EXPECT_TRUE(delayed.Play());
        EXPECT_EQ(pSound->m_iPlays, 1);
        // KeyOff answers true although the sound has not been told yet: the name is kept and sent
        // when the delay ends.
        EXPECT_TRUE(delayed.KeyOff("collision progress"));
        EXPECT_TRUE(delayed.IsKeyOffPending());
        EXPECT_TRUE(delayed.IsPlaying());
        delayed.Update(0.2f);
        // 0.2 + 0.09 = 0.29 s is just short of the 0.3 s delay; the next 0.02 s makes 0.31 s and
        // sends the key-off.
        delayed.Update(0.09f);
        EXPECT_EQ(pSound->m_iKeyOffs, 0);
        delayed.Update(0.02f);
        EXPECT_EQ(pSound->m_iKeyOffs, 1);
        EXPECT_EQ(pSound->m_sKeyOff, "collision progress");
        EXPECT_FALSE(delayed.IsKeyOffPending());
        delayed.Update(1.0f); // sent once
        EXPECT_EQ(pSound->m_iKeyOffs, 1);
        EXPECT_EQ(pSound->m_iStops, 1); // only the restart of the first Play
    }
    EXPECT_EQ(iDeleted, 1);
}

TEST(CDelayedSoundObjectTest, APlayWithinTheDelayKeepsTheSoundGoing)
{
    int iDeleted = 0;
    CDelayedTestSound* pSound = new CDelayedTestSound(&iDeleted);
    CDelayedSoundObject delayed(pSound, 0.3f);
    delayed.Play();
    delayed.KeyOff("collision progress");
    delayed.Update(0.1f);
    // With a key-off pending, Play cancels it and leaves the sound running, so neither the play
    // count nor the stop count rises.
    EXPECT_TRUE(delayed.Play());
    EXPECT_FALSE(delayed.IsKeyOffPending());
    // Well past the 0.3 s delay, so a key-off that had survived the Play would be sent here.
    delayed.Update(1.0f);
    EXPECT_EQ(pSound->m_iPlays, 1);
    EXPECT_EQ(pSound->m_iStops, 1); // before the first start only
    EXPECT_EQ(pSound->m_iKeyOffs, 0);
    EXPECT_TRUE(delayed.IsPlaying());
    // A second key-off starts the delay anew.
    delayed.KeyOff("collision progress");
    delayed.Update(0.2f);
    // This replaces the pending name and restarts the delay. The next update is 0.4 s after the
    // first key-off but 0.2 s after this one, so nothing is sent; the one after reaches 0.4 s and
    // sends "other" once.
    delayed.KeyOff("other");
    delayed.Update(0.2f);
    EXPECT_EQ(pSound->m_iKeyOffs, 0);
    delayed.Update(0.2f);
    EXPECT_EQ(pSound->m_iKeyOffs, 1);
    EXPECT_EQ(pSound->m_sKeyOff, "other");
}

TEST(CDelayedSoundObjectTest, PlayWithNothingPendingStartsTheSoundAnewAndAStopDropsTheKeyOff)
{
    int iDeleted = 0;
    CDelayedTestSound* pSound = new CDelayedTestSound(&iDeleted);
    CDelayedSoundObject delayed(pSound, 0.3f);
    delayed.Play();
    // Nothing is pending, so this Play restarts the sound: an immediate stop, then a start. Two
    // such calls give two of each.
    delayed.Play();
    EXPECT_EQ(pSound->m_iPlays, 2);
    EXPECT_EQ(pSound->m_iStops, 2);
    EXPECT_TRUE(pSound->m_bLastStopImmediate);
    // A sound stopped while its key-off waits starts again on the next Play.
    delayed.KeyOff("collision progress");
    // The stop passes its flag on unchanged and clears the pending key-off, so the next Play takes
    // the restart path instead of merely cancelling.
    delayed.Stop(false);
    EXPECT_FALSE(pSound->m_bLastStopImmediate);
    EXPECT_FALSE(delayed.IsPlaying());
    EXPECT_FALSE(delayed.IsKeyOffPending());
    EXPECT_TRUE(delayed.Play());
    EXPECT_EQ(pSound->m_iPlays, 3);
    EXPECT_TRUE(delayed.IsPlaying());
    // Longer than the delay, to show that the dropped key-off does not come back.
    delayed.Update(1.0f);
    EXPECT_EQ(pSound->m_iKeyOffs, 0);
}

TEST(CDelayedSoundObjectTest, TheRestReachesTheWrappedSound)
{
    int iDeleted = 0;
    CDelayedTestSound* pSound = new CDelayedTestSound(&iDeleted);
    CDelayedSoundObject delayed(pSound, 0.3f);
    ISoundObject& sound = delayed; // used as any sound object
    // The values differ from the test sound's initial 1.0, so the getters below can only match if
    // the setters got through.
    sound.SetVolume(0.4f);
    sound.SetPitch(1.5f);
    sound.SetParameter("throttle", 0.7f);
    EXPECT_FLOAT_EQ(sound.GetVolume(), 0.4f);
    EXPECT_FLOAT_EQ(sound.GetPitch(), 1.5f);
    EXPECT_EQ(pSound->m_sParameter, "throttle");
    EXPECT_FLOAT_EQ(pSound->m_fParameter, 0.7f);
    // Compares addresses: a handler set through the wrapper must land in the sound's own functor,
    // not in a copy.
    EXPECT_EQ(&sound.GetEndFunctor(), &pSound->m_End);
    EXPECT_TRUE(sound.PlayWithFadeIn(1.0f, 1.0f));
    EXPECT_EQ(pSound->m_iPlays, 1);
    sound.SetPaused(true);
    sound.SetMute(true);
    EXPECT_TRUE(sound.IsPaused());
    EXPECT_TRUE(sound.IsMuted());
    sound.FadeOut(2.0f);
    EXPECT_FLOAT_EQ(pSound->m_fFadeOut, 2.0f);
    sound.Prepare();
    sound.Unprepare();
    sound.Release();
    EXPECT_EQ(pSound->m_sCalls, "prepare unprepare release ");
}

TEST(CDelayedSoundObjectTest, WithoutASoundNothingPlaysAndQueriesAnswerNothing)
{
    // A null sound is a valid argument: commands do nothing, and the queries below answer false or
    // 0.
    CDelayedSoundObject none(nullptr, 0.3f);
    EXPECT_FALSE(none.Play());
    EXPECT_FALSE(none.KeyOff("collision progress"));
    EXPECT_FALSE(none.IsKeyOffPending());
    none.Update(1.0f);
    none.Stop(true);
    none.SetVolume(0.5f);
    none.SetParameter("throttle", 1.0f);
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_FALSE(none.PlayWithFadeIn(1.0f, 1.0f));
    EXPECT_FLOAT_EQ(none.GetVolume(), 0.0f);
    EXPECT_FLOAT_EQ(none.GetPitch(), 0.0f);
    EXPECT_FALSE(none.IsPaused());
    EXPECT_FALSE(none.IsMuted());
    // The result is a reference, so the wrapper needs a functor to return even without a sound.
    none.GetEndFunctor(); // a functor of its own
}

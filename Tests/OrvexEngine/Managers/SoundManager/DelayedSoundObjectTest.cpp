// The delayed sound object: the start waits for its delay, stops and key-offs cancel a pending
// start, and the wrapped object goes with it.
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
    bool PlayWithFadeIn(float, float) override { return Play(); }
    void FadeOut(float) override {}
    bool KeyOff(const char* szParameter) override
    {
        m_sKeyOff = szParameter;
        return true;
    }
    void SetVolume(float) override {}
    float GetVolume() const override { return 1.0f; }
    void SetPitch(float) override {}
    float GetPitch() const override { return 1.0f; }
    bool IsPlaying() const override { return m_bPlaying; }
    void SetPaused(bool) override {}
    bool IsPaused() const override { return false; }
    void SetMute(bool) override {}
    bool IsMuted() const override { return false; }
    void SetParameter(const char*, float) override {}
    void Release() override {}
    TFunctorSingleOneArg<ISoundObject*>& GetEndFunctor() override { return m_End; }
    void Prepare() override {}
    void Unprepare() override {}

    int* m_piDeleted;
    int m_iPlays = 0;
    int m_iStops = 0;
    bool m_bLastStopImmediate = false;
    bool m_bPlaying = false;
    std::string m_sKeyOff;
    TFunctorSingleOneArg<ISoundObject*> m_End;
};
} // namespace

TEST(CDelayedSoundObjectTest, TheSoundStartsOnceItsDelayHasRunOut)
{
    int iDeleted = 0;
    {
        CDelayedTestSound* pSound = new CDelayedTestSound(&iDeleted);
        CDelayedSoundObject delayed(pSound, 0.3f);
        delayed.Update(1.0f); // nothing pending
        EXPECT_EQ(pSound->m_iPlays, 0);
        delayed.Play();
        EXPECT_TRUE(delayed.IsPlaying());
        EXPECT_TRUE(delayed.IsPending());
        delayed.Update(0.1f);
        delayed.Update(0.1f);
        EXPECT_EQ(pSound->m_iPlays, 0);
        delayed.Update(0.15f);
        EXPECT_EQ(pSound->m_iPlays, 1);
        EXPECT_FALSE(delayed.IsPending());
        EXPECT_TRUE(delayed.IsPlaying());
        // A key-off of the playing sound goes to it.
        EXPECT_TRUE(delayed.KeyOff("collision progress"));
        EXPECT_EQ(pSound->m_sKeyOff, "collision progress");
        delayed.Stop(true);
        EXPECT_TRUE(pSound->m_bLastStopImmediate);
        EXPECT_FALSE(delayed.IsPlaying());
    }
    EXPECT_EQ(iDeleted, 1);
}

TEST(CDelayedSoundObjectTest, AStopOrAKeyOffBeforeTheStartCancelsIt)
{
    struct SCase
    {
        const char* m_szName;
        bool m_bKeyOff;
    };
    for (const SCase& c : {SCase{"stop", false}, SCase{"key-off", true}})
    {
        SCOPED_TRACE(c.m_szName);
        int iDeleted = 0;
        CDelayedTestSound* pSound = new CDelayedTestSound(&iDeleted);
        CDelayedSoundObject delayed(pSound, 0.3f);
        delayed.Play();
        delayed.Update(0.2f);
        if (c.m_bKeyOff)
            EXPECT_TRUE(delayed.KeyOff("collision progress"));
        else
            delayed.Stop(false);
        delayed.Update(0.5f);
        EXPECT_EQ(pSound->m_iPlays, 0);
        EXPECT_FALSE(delayed.IsPlaying());
        EXPECT_TRUE(pSound->m_sKeyOff.empty());
    }
}

TEST(CDelayedSoundObjectTest, NoDelayStartsAtOnceAndNoSoundPlaysNothing)
{
    int iDeleted = 0;
    CDelayedTestSound* pSound = new CDelayedTestSound(&iDeleted);
    CDelayedSoundObject now(pSound, 0.0f);
    now.Play();
    EXPECT_EQ(pSound->m_iPlays, 1);

    CDelayedSoundObject none(nullptr, 0.3f);
    none.Play();
    none.Update(1.0f);
    none.Stop(true);
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_FALSE(none.KeyOff("collision progress"));
}

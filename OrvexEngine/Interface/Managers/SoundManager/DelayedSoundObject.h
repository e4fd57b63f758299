// A sound object that holds back its key-off for a while, so that a sound started again within
// that time carries on instead of stopping and starting anew (a plane brushing through one tree
// after another sounds as one long contact). It owns the sound object it wraps and forwards
// everything else to it; without one, queries answer 0, false or none and commands do nothing.
// Main thread only.
#pragma once

#include "OrvexEngine/Interface/Managers/SoundManager/SoundObject.h"

#include "OrvexEngine/Interface/Useful/OrvexString.h"

class CDelayedSoundObject : public ISoundObject
{
public:
    // Wraps pSound (owned; may be null, which plays nothing); fDelay in s.
    CDelayedSoundObject(ISoundObject* pSound, float fDelay);
    ~CDelayedSoundObject() override;
    CDelayedSoundObject(const CDelayedSoundObject&) = delete;
    CDelayedSoundObject& operator=(const CDelayedSoundObject&) = delete;

    // With a key-off pending: cancels it and the sound goes on (true). Otherwise restarts the
    // wrapped sound from the beginning and answers its Play.
    bool Play() override;
    // Stops the wrapped sound and drops a pending key-off: the sound is over, so the next Play
    // starts it anew.
    void Stop(bool bImmediate) override;
    bool PlayWithFadeIn(float fDuration, float fVolumeFactor) override;
    void FadeOut(float fDuration) override;
    // Arms the key-off of szParameter: it reaches the wrapped sound once the delay has run out
    // (Update), unless Play comes first. An earlier pending key-off is replaced.
    bool KeyOff(const char* szParameter) override;
    void SetVolume(float fVolume) override;
    float GetVolume() const override;
    void SetPitch(float fPitch) override;
    float GetPitch() const override;
    bool IsPlaying() const override;
    void SetPaused(bool bPaused) override;
    bool IsPaused() const override;
    void SetMute(bool bMute) override;
    bool IsMuted() const override;
    void SetParameter(const char* szParameter, float fValue) override;
    void Release() override;
    TFunctorSingleOneArg<ISoundObject*>& GetEndFunctor() override;
    void Prepare() override;
    void Unprepare() override;

    // Runs a pending key-off's delay by fDt (s) and sends the key-off once it is over.
    void Update(float fDt);

    bool IsKeyOffPending() const { return m_bKeyOffPending; }
    float GetDelay() const { return m_fDelay; }
    ISoundObject* GetSound() const { return m_pSound; }

private:
    ISoundObject* m_pSound; // owned
    float m_fDelay;         // s
    float m_fDelayLeft = 0.0f; // s until the pending key-off
    bool m_bKeyOffPending = false;
    OrvexString m_sParameter; // parameter of the pending key-off
    TFunctorSingleOneArg<ISoundObject*> m_NoEnd; // answered without a wrapped sound
};

// A sound object that starts a while after it is asked to play (a tree collision that sounds
// only once the contact has lasted). It owns the sound object it wraps and forwards stopping,
// key-offs and its state to it. A key-off before the start cancels the start, so a sound whose
// cause has already ended never begins. Main thread only.
#pragma once

class ISoundObject;

class CDelayedSoundObject
{
public:
    // Wraps pSound (owned; may be null, which plays nothing); fDelay in s.
    CDelayedSoundObject(ISoundObject* pSound, float fDelay);
    ~CDelayedSoundObject();
    CDelayedSoundObject(const CDelayedSoundObject&) = delete;
    CDelayedSoundObject& operator=(const CDelayedSoundObject&) = delete;

    // Starts the delay (again); a delay of 0 or less starts the sound at once.
    void Play();
    // Cancels a pending start and stops the sound.
    void Stop(bool bImmediate);
    // Cancels a pending start (true), or releases the parameter's sustain point of the playing
    // sound.
    bool KeyOff(const char* szParameter);
    // Waiting to start or playing.
    bool IsPlaying() const;
    // Runs the delay by fDt (s) and starts the sound when it is over.
    void Update(float fDt);

    bool IsPending() const { return m_bPending; }
    float GetDelay() const { return m_fDelay; }
    ISoundObject* GetSound() const { return m_pSound; }

private:
    ISoundObject* m_pSound; // owned
    float m_fDelay;         // s
    float m_fLeft = 0.0f;   // s until the start while pending
    bool m_bPending = false;
};

// A voice-line channel on the sound category "voices": one wave file at a time. So far the
// channel does not decode the file; a line it accepts holds the channel for LINE_TIME seconds
// of its updates, which is what its users (the options menu's speech preview) rely on: a
// second line while one plays is refused. Owned by its creator; main thread.
#pragma once

class CVoiceSound
{
public:
    // s a line holds the channel
    static constexpr float LINE_TIME = 2.0f;

    CVoiceSound() = default;
    virtual ~CVoiceSound() = default;
    CVoiceSound(const CVoiceSound&) = delete;
    CVoiceSound& operator=(const CVoiceSound&) = delete;

    // Nothing playing or pending.
    bool IsIdle() const { return m_fRemaining <= 0.0f; }
    // Starts the file (a data path, "Sound\<id>.wav"); false, nothing playing, when the channel
    // is busy or the file is not in the data.
    bool PlayFile(const char* szWaveFile);
    // Advances the playback by dt seconds.
    void Update(float fDt);
    // Lines the channel has started.
    int GetStartedCount() const { return m_iStarted; }

private:
    float m_fRemaining = 0.0f; // s
    int m_iStarted = 0;
};

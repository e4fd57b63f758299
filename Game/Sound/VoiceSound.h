// A radio voice channel: one voice line at a time through the sound event "voices/voice", whose
// programmer sound is the line's wave file, framed by a radio click before ("voices/start
// noise") and after it ("voices/end noise") and a hiss under it ("voices/ambient noise"); a
// channel set to play without noise has neither. After a line the channel rests for its rest
// time before it takes the next. A line counts as playing for at most 15 s.
//
// States: 0 idle, 1 start click, 2 speaking, 3 end click, 4 resting. Idle is state 0; busy is
// states 1 to 3; resting is neither. The mission sound manager owns five channels, the options
// menu one of its own for the speech-volume preview. Everything runs on the main thread: the
// event callback is called from within the event's start and the sound manager's update.
#pragma once

#include "OrvexEngine/Interface/Useful/Functor.h"

#include <cstdint>
#include <map>
#include <string>

class ISoundObject;

namespace FMOD
{
class Event;
class EventGroup;
class Sound;
} // namespace FMOD

class CVoiceSound
{
public:
    enum EState : int32_t
    {
        STATE_IDLE = 0,
        STATE_START_NOISE = 1,
        STATE_SPEAKING = 2,
        STATE_END_NOISE = 3,
        STATE_RESTING = 4,
    };
    // s a line counts as playing at most
    static constexpr float LINE_TIMEOUT = 15.0f;
    // the line event's own volume
    static constexpr float LINE_VOLUME = 0.7f;

    // Takes the event and the three noises from the loaded mission project (through the
    // engine's sound manager); what cannot be had stays missing.
    CVoiceSound();
    virtual ~CVoiceSound();
    CVoiceSound(const CVoiceSound&) = delete;
    CVoiceSound& operator=(const CVoiceSound&) = delete;

    // Starts the line of that wave file ("Sound\<name>.wav"), or the current one again for
    // null. False, nothing changed but the path, when the channel is not idle, muted, has no
    // voice event or group, lacks a noise it needs, or the file is not in the data.
    bool Play(const char* szPath = nullptr);
    // Immediate: at once back to idle. Otherwise the state stays (a line still in its opening
    // click rests instead) and the end event fires. Either way the clicks, the line and the
    // hiss stop.
    void Stop(bool bImmediate);
    // Idle or resting: rests the whole rest time again.
    void Rest();
    // Once a frame: the line's time-out and end, and the rest.
    void Update(float fDt);
    // Mutes the line and both clicks (not the hiss); a muted channel takes no line.
    void SetMuted(bool bMuted);
    void SetNoNoise(bool bNoNoise) { m_Record.m_bNoNoise = bNoNoise; }
    void SetRestTime(float fSeconds) { m_Record.m_fRestTime = fSeconds; }
    void SetPath(const char* szPath) { m_Record.m_sPath = szPath ? szPath : ""; }
    bool IsIdle() const { return m_Record.m_eState == STATE_IDLE; }
    bool IsBusy() const
    {
        return m_Record.m_eState >= STATE_START_NOISE && m_Record.m_eState <= STATE_END_NOISE;
    }
    // Creates the line's sound ahead of time; the line takes it when it starts.
    void Preload(const char* szName);
    // When this channel's line is over, the other one plays its current line.
    void ChainTo(CVoiceSound* pOther);
    TFunctorSingleOneArg<CVoiceSound*>& GetEndEvent() { return m_EndEvent; }

    // Each line that starts is logged as "voice <label>: <name> (<length> s)" when the channel
    // has a label.
    void SetLabel(const char* szLabel) { m_sLabel = szLabel ? szLabel : ""; }
    int32_t GetState() const { return m_Record.m_eState; }
    const std::string& GetPath() const { return m_Record.m_sPath; }
    float GetRestLeft() const { return m_Record.m_fRestLeft; }
    bool IsMuted() const { return m_Record.m_bMuted; }
    bool HasEvent() const { return m_pEvent != nullptr; }
    int32_t GetPreloadedCount() const { return static_cast<int32_t>(m_Record.m_Preloaded.size()); }
    // Lines that started sounding, lines ended by the time-out while still sounding, and plays
    // refused.
    int32_t GetStartedCount() const { return m_iStarted; }
    int32_t GetTimedOutCount() const { return m_iTimedOut; }
    int32_t GetRefusedCount() const { return m_iRefused; }

protected:
    virtual void OnStartNoiseEnded(ISoundObject* pSound);
    virtual void OnLineFinished();
    virtual void OnEndNoiseEnded(ISoundObject* pSound);
    virtual void Replay();

private:
    // What the event callback is handed.
    struct SCallbackRecord
    {
        std::string m_sPath;
        int32_t m_eState = STATE_IDLE;
        float m_fRestTime = 0.0f;
        float m_fRestLeft = 0.0f;
        bool m_bMuted = false;
        bool m_bNoNoise = false;
        std::multimap<std::string, FMOD::Sound*> m_Preloaded;
    };
    // The line event's instance, taken again when the event gave it to someone else.
    bool HoldEvent();
    bool StartLine();
    bool IsLinePlaying() const;
    void EndLine();
    void OnChainedEnd(CVoiceSound* pChannel);

    FMOD::Event* m_pEvent = nullptr;
    FMOD::EventGroup* m_pGroup = nullptr;
    ISoundObject* m_pStartNoise = nullptr; // owned
    ISoundObject* m_pEndNoise = nullptr;   // owned
    ISoundObject* m_pAmbientNoise = nullptr; // owned
    SCallbackRecord m_Record;
    float m_fTimeout = LINE_TIMEOUT;
    TFunctorSingleOneArg<CVoiceSound*> m_EndEvent;
    CVoiceSound* m_pChained = nullptr; // not owned
    std::string m_sLabel;
    int32_t m_iStarted = 0;
    int32_t m_iTimedOut = 0;
    int32_t m_iRefused = 0;

    friend struct SVoiceSoundCallback;
};

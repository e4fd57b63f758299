// The mission's scripted conversation: a queue of lines that the script fills with
// DIALOG_EnqueueDialog and empties with DIALOG_ClearDialogQueue. One line at a time: its voice
// starts on the mission sound manager's story channel (a line whose voice cannot start, for a
// busy channel or muted voices, runs silent on its line time), its speaker and text show as a
// subtitle on the common HUD's dialogue box when player 0's profile has subtitles on, it waits
// for the voice to end (or for its line time), holds a while with the subtitle gone, and then
// its script function, if any, is called: at once, or, while the dialogue is paused, first
// thing once the pause ends. The line's name is both its voice and the text key of its
// subtitle. Made with the mission's managers; main thread only.
#pragma once

#include "Game/Useful/PauseCounter.h"
#include "Game/VNLuaInterface/Listeners/DialogLuaListener.h"

#include <cstdint>
#include <string>
#include <vector>

class CCommonHud;
class IMissionSoundManager;

struct SDialogLine
{
    std::string m_sSpeaker;  // text key of the speaker's name
    std::string m_sVoice;    // voice-line name; also the text key of the subtitle
    float m_fHoldTime;       // s held after the line, subtitle gone
    float m_fLineTime;       // s the line lasts without voice; the subtitle's time
    std::string m_sCallback; // script function called when the line is over; empty for none
    bool m_bNoNoise;         // the voice plays without the radio's clicks and hiss
};

class CVNDialogManager : public IDialogLuaListener
{
public:
    // Joins the script interface's dialogue listeners.
    CVNDialogManager();
    // Leaves them, deletes the lines and lets go of the story channel's end event.
    ~CVNDialogManager() override;
    CVNDialogManager(const CVNDialogManager&) = delete;
    CVNDialogManager& operator=(const CVNDialogManager&) = delete;

    // Appends a line. Its voice plays without radio noise when the speaker key is exactly "tra"
    // or "la". Null texts are empty; a null callback is none.
    void EnqueueDialog(const char* szSpeaker, const char* szVoice, float fHoldTime, float fLineTime,
                       const char* szCallback) override;
    // Every line goes; the subtitle is hidden and the story voice stopped.
    void ClearDialogQueue() override;

    void SetHud(CCommonHud* pHud) { m_pCommonHud = pHud; }
    // Keeps the sound manager and listens for the end of its story voice.
    void SetSoundManager(IMissionSoundManager* pSound);
    void SetVoiceFinished(bool bFinished) { m_bVoiceFinished = bFinished; }
    // A suspended player holds the dialogue in a one-player game.
    void SetSuspended(bool bSuspended) { m_bSuspended = bSuspended; }
    // One pause more (true) or one less (false), never below none.
    void SetPaused(bool bPaused);
    // While a cut-scene is skipped lines pass without voice and subtitle.
    void SetVoiceSuppressed(bool bSuppressed);
    // dt in s; every frame.
    void Update(float fDt);

    int32_t GetQueuedCount() const { return static_cast<int32_t>(m_Queue.size()); }
    const SDialogLine* GetLine(int32_t iIndex) const;
    CCommonHud* GetHud() const { return m_pCommonHud; }
    IMissionSoundManager* GetMissionSoundManager() const { return m_pSoundManager; }
    bool IsSuspended() const { return m_bSuspended; }
    int32_t GetPauseCount() const { return m_Pauses.GetCount(); }
    bool IsVoiceSuppressed() const { return m_bVoiceSuppressed; }
    bool IsLineStarted() const { return m_bLineStarted; }
    bool IsVoicePlaying() const { return m_bVoicePlaying; }
    int32_t GetDeferredCount() const { return static_cast<int32_t>(m_DeferredCalls.size()); }
    // "dialogues: N lines (V voiced, S silent), C callbacks, L left"
    std::string DescribeSummary() const;

protected:
    // Calls the script function through the engine's script manager.
    virtual void CallScript(const std::string& sFunction);

private:
    void StartLine(const SDialogLine& line);
    void HideSubtitle();
    void DeleteLines();

    bool m_bLineStarted = false;
    bool m_bVoiceFinished = false;
    bool m_bVoicePlaying = false;
    std::vector<SDialogLine*> m_Queue;            // owned; the first is the current line
    CCommonHud* m_pCommonHud = nullptr;           // not owned
    IMissionSoundManager* m_pSoundManager = nullptr; // not owned
    bool m_bSuspended = false;
    bool m_bVoiceSuppressed = false;
    CPauseCounter m_Pauses;
    std::vector<std::string> m_DeferredCalls;
    int32_t m_iLinesStarted = 0;
    int32_t m_iLinesVoiced = 0;
    int32_t m_iCallbacks = 0;
};

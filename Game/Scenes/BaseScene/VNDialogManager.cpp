/*
 * Plays queued story lines one after another. EnqueueDialog appends a line; Update starts the
 * front one, waits for its voice or its time to end, lets its hold time pass, removes it and calls
 * its script function. A pause delays only the script calls, while m_bSuspended stops the whole
 * update. The manager owns the queued lines; the HUD and the sound manager may be null, and lines
 * then run silently on their time.
 */
#include "Game/Scenes/BaseScene/VNDialogManager.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Hud/CommonHud.h"
#include "Game/Hud/Dialogs.h"
#include "Game/Sound/MissionSoundManager.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <cstdio>
#include <cstring>

namespace
{
// The text of a key; the key itself when the tables lack it (or there is no text manager).
std::u16string DialogText(const std::string& sKey)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CTextManager* pTexts = pEngine ? pEngine->GetTextManager() : nullptr;
    if (const char16_t* szText = pTexts && !sKey.empty() ? pTexts->GetText(sKey.c_str()) : nullptr)
        return szText;
    // Each byte becomes one character. The step through unsigned char keeps bytes from 128 up from
    // being sign-extended: 0xE9 gives 0x00E9, not 0xFFE9.
    std::u16string sText;
    for (char c : sKey)
        sText.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return sText;
}

// Player 0's profile shows subtitles (its option byte is 1).
bool SubtitlesShown()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData ? pGlobalData->GetProfileData() : nullptr;
    const SProfile* pProfile = pProfiles ? pProfiles->GetProfile(0) : nullptr;
    return pProfile && pProfile->m_bShowSubtitles == 1;
}
} // namespace

CVNDialogManager::CVNDialogManager()
{
    m_Queue.reserve(5);
    m_DeferredCalls.reserve(5);
    CVNLuaInterface::GetInstance()->AddDialogListener(this);
}

CVNDialogManager::~CVNDialogManager()
{
    if (CVNLuaInterface* pInterface = CVNLuaInterface::GetExisting())
        pInterface->RemoveDialogListener(this);
    DeleteLines();
    if (m_pSoundManager)
        if (TFunctorSingleOneArg<bool>* pEvent = m_pSoundManager->GetStoryVoiceFinishedEvent())
            pEvent->UnbindIf(this, &CVNDialogManager::SetVoiceFinished);
}

void CVNDialogManager::DeleteLines()
{
    for (SDialogLine* pLine : m_Queue)
        delete pLine;
    m_Queue.clear();
}

void CVNDialogManager::EnqueueDialog(const char* szSpeaker, const char* szVoice, float fHoldTime, float fLineTime,
                                     const char* szCallback)
{
    // Null arguments become empty strings first, since neither strcmp nor std::string accepts
    // null.
    const char* szKey = szSpeaker ? szSpeaker : "";
    const bool bNoNoise = std::strcmp(szKey, "tra") == 0 || std::strcmp(szKey, "la") == 0;
    m_Queue.push_back(new SDialogLine{szKey, szVoice ? szVoice : "", fHoldTime, fLineTime,
                                      szCallback ? szCallback : "", bNoNoise});
}

void CVNDialogManager::ClearDialogQueue()
{
    // The functions of discarded lines are not called, but calls already deferred by finished
    // lines stay in m_DeferredCalls and still run.
    DeleteLines();
    HideSubtitle();
    if (m_pSoundManager)
        m_pSoundManager->StopStoryVoice();
    // Without this the next line enqueued would count as started and would pass with no voice or
    // subtitle.
    m_bLineStarted = false;
    m_bVoiceFinished = false;
}

void CVNDialogManager::SetSoundManager(IMissionSoundManager* pSound)
{
    m_pSoundManager = pSound;
    if (TFunctorSingleOneArg<bool>* pEvent = pSound ? pSound->GetStoryVoiceFinishedEvent() : nullptr)
        pEvent->Bind(this, &CVNDialogManager::SetVoiceFinished);
}

void CVNDialogManager::SetPaused(bool bPaused)
{
    m_Pauses.Set(bPaused);
}

void CVNDialogManager::SetVoiceSuppressed(bool bSuppressed)
{
    m_bVoiceSuppressed = bSuppressed;
    if (!bSuppressed)
        return;
    // With the flag down, Update counts the current line's time down, so the line still ends
    // although its voice was cut off.
    m_bVoicePlaying = false;
    if (m_pSoundManager)
        m_pSoundManager->StopStoryVoice();
}

const SDialogLine* CVNDialogManager::GetLine(int32_t iIndex) const
{
    if (iIndex < 0 || static_cast<size_t>(iIndex) >= m_Queue.size())
        return nullptr;
    return m_Queue[static_cast<size_t>(iIndex)];
}

void CVNDialogManager::HideSubtitle()
{
    if (CDialogs* pDialogs = m_pCommonHud ? m_pCommonHud->GetDialogs() : nullptr)
        pDialogs->HideDialog();
}

void CVNDialogManager::CallScript(const std::string& sFunction)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    if (CLuaScriptManager* pScripts = pEngine ? pEngine->GetLuaScriptManager() : nullptr)
        pScripts->ExecuteFunction(sFunction.c_str(), "");
}

void CVNDialogManager::StartLine(const SDialogLine& line)
{
    ++m_iLinesStarted;
    // A suppressed line gets neither voice nor subtitle, yet it still takes its line time, and its
    // function is still called.
    if (!m_bVoiceSuppressed)
    {
        // The result decides how the line ends: with a voice playing Update waits for
        // m_bVoiceFinished, otherwise it counts m_fLineTime down.
        m_bVoicePlaying = m_pSoundManager && m_pSoundManager->SetVoice(line.m_sVoice.c_str(), line.m_bNoNoise);
        m_bVoiceFinished = false;
        CDialogs* pDialogs = m_pCommonHud ? m_pCommonHud->GetDialogs() : nullptr;
        if (pDialogs && SubtitlesShown())
        {
            const std::u16string sSpeaker = DialogText(line.m_sSpeaker);
            // The voice's name is also the key of the subtitle's text.
            const std::u16string sText = DialogText(line.m_sVoice);
            pDialogs->ShowDialog(sSpeaker.c_str(), sText.c_str(), line.m_fLineTime);
            pDialogs->SetSpeaking(!m_bVoicePlaying);
        }
    }
    if (m_bVoicePlaying)
    {
        ++m_iLinesVoiced;
        OrvexRunLog("dialogue: %s %s (voice %s, %.1f s)", line.m_sSpeaker.c_str(), line.m_sVoice.c_str(),
                    line.m_sVoice.c_str(), static_cast<double>(line.m_fLineTime));
    }
    else
        OrvexRunLog("dialogue: %s %s (silent, %.1f s)", line.m_sSpeaker.c_str(), line.m_sVoice.c_str(),
                    static_cast<double>(line.m_fLineTime));
}

void CVNDialogManager::Update(float fDt)
{
    if (m_bSuspended)
        return;
    // Deferred calls run before the queue is looked at, so a line that one of them adds to an
    // empty queue starts in this same frame.
    if (!m_Pauses.IsPaused() && !m_DeferredCalls.empty())
    {
        // Taken out first: a function may pause the dialogue or defer again.
        std::vector<std::string> vCalls;
        vCalls.swap(m_DeferredCalls);
        for (const std::string& sFunction : vCalls)
        {
            ++m_iCallbacks;
            CallScript(sFunction);
        }
    }
    if (m_Queue.empty())
        return;
    SDialogLine* pLine = m_Queue.front();
    // The frame that starts a line takes nothing off its time.
    if (!m_bLineStarted)
    {
        StartLine(*pLine);
        m_bLineStarted = true;
        return;
    }
    // A silent line of 2 s at 0.5 s a frame gets past the test below in the fourth frame after its
    // start. A voiced line's time stands still, so a positive one leaves the end to
    // m_bVoiceFinished.
    if (!m_bVoicePlaying)
        pLine->m_fLineTime -= fDt;
    if (!m_bVoiceFinished && pLine->m_fLineTime > 0.0f)
        return;
    HideSubtitle();
    // The hold is a gap without subtitle before the function and the next line. It begins in the
    // frame the line ends: 1 s at 0.5 s a frame uses two frames, and the third goes on.
    if (pLine->m_fHoldTime > 0.0f)
    {
        pLine->m_fHoldTime -= fDt;
        return;
    }
    // The line leaves the queue before its function runs: the function may clear the queue or
    // enqueue the next lines.
    const std::string sCallback = pLine->m_sCallback;
    m_Queue.erase(m_Queue.begin());
    delete pLine;
    // All three flags must be down before the next line: StartLine leaves the voice flags alone
    // while voices are suppressed, so a leftover m_bVoiceFinished would end that line at once.
    m_bLineStarted = false;
    m_bVoiceFinished = false;
    m_bVoicePlaying = false;
    if (sCallback.empty())
        return;
    // During a pause the call is kept for the first Update after it, in the order the lines ended;
    // the queue itself moves on.
    if (!m_Pauses.IsPaused())
    {
        ++m_iCallbacks;
        CallScript(sCallback);
    }
    else
        m_DeferredCalls.push_back(sCallback);
}

std::string CVNDialogManager::DescribeSummary() const
{
    // The fixed text takes 55 characters and five 32-bit numbers at most 55 more, so the line fits
    // uncut.
    char szLine[160];
    std::snprintf(szLine, sizeof(szLine), "dialogues: %d lines (%d voiced, %d silent), %d callbacks, %d left",
                  static_cast<int>(m_iLinesStarted), static_cast<int>(m_iLinesVoiced),
                  static_cast<int>(m_iLinesStarted - m_iLinesVoiced), static_cast<int>(m_iCallbacks),
                  GetQueuedCount());
    return szLine;
}

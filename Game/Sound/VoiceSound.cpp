/*
 * Runs one radio voice channel as a small state machine driven partly by calls and partly by sound
 * callbacks. Play starts the opening click, the click's end functor starts the line, Update
 * notices that the line has fallen silent or run out of time, and the closing click's end functor
 * puts the channel to rest. A channel without noise skips both clicks and goes from the line
 * straight to the rest. The callback record is shared with the FMOD event callback, which reads
 * the path from it to supply the wave, so the path must be set before the event starts. Update has
 * to run every frame, since nothing else ends a line or counts down the rest.
 */
#include "Game/Sound/VoiceSound.h"

#include "Game/Sound/VoiceSoundPathResolver.h"
#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundObject.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/FMOD/FmodEvent.h"
#include "Platform/FMOD/FmodEventProject.h"
#include "Platform/FMOD/FmodSound.h"
#include "Platform/FMOD/FmodSystem.h"

namespace
{
constexpr const char* VOICES_GROUP = "voices";
constexpr const char* VOICE_EVENT = "voice";
constexpr const char* START_NOISE_EVENT = "voices/start noise";
constexpr const char* END_NOISE_EVENT = "voices/end noise";
constexpr const char* AMBIENT_NOISE_EVENT = "voices/ambient noise";

CSoundManager* VoiceSoundManager()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    return pEngine ? pEngine->GetSoundManager() : nullptr;
}

// The line's name: the wave file's name without its folder and extension.
std::string LineName(const std::string& sPath)
{
    const size_t uSlash = sPath.find_last_of("\\/");
    std::string sName = uSlash == std::string::npos ? sPath : sPath.substr(uSlash + 1);
    const size_t uDot = sName.rfind('.');
    return uDot == std::string::npos ? sName : sName.substr(0, uDot);
}
} // namespace

// The line event's callback: it hands the event the line's sound (a preloaded one when there
// is one) and releases it afterwards.
struct SVoiceSoundCallback
{
    static FMOD_RESULT Callback(FMOD::Event* /*pEvent*/, FMOD_EVENT_CALLBACKTYPE eType, void* /*pParam1*/,
                                void* pParam2, void* pUserData)
    {
        auto* pRecord = static_cast<CVoiceSound::SCallbackRecord*>(pUserData);
        if (eType == FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_CREATE)
        {
            auto** ppSound = static_cast<FMOD::Sound**>(pParam2);
            if (!pRecord || !ppSound)
                return FMOD_ERR_INVALID_PARAM;
            // The lookup uses the path text as it stands, so a preloaded sound is found only if
            // Play was given exactly the string that Preload resolved.
            const auto it = pRecord->m_Preloaded.find(pRecord->m_sPath);
            if (it != pRecord->m_Preloaded.end())
            {
                *ppSound = it->second;
                // Ownership passes to the event here, and the release callback frees the sound
                // later. Were the entry kept, the destructor would release the same sound a second
                // time. Erasing by iterator takes out one entry, so a line preloaded twice still
                // has its second copy.
                pRecord->m_Preloaded.erase(it);
                return FMOD_OK;
            }
            CSoundManager* pSound = VoiceSoundManager();
            FMOD::System* pSystem = pSound ? pSound->GetSystem() : nullptr;
            if (!pSystem)
                return FMOD_ERR_UNINITIALIZED;
            // The non-blocking open returns before the file is read, so the event can report
            // itself as loading for a while; IsLinePlaying allows for that.
            return pSystem->createSound(pRecord->m_sPath.c_str(), FMOD_NONBLOCKING, nullptr, ppSound);
        }
        if (eType == FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_RELEASE)
        {
            if (auto* pSound = static_cast<FMOD::Sound*>(pParam2))
                pSound->release();
        }
        return FMOD_OK;
    }
};

// Without a sound manager every pointer stays null, and Play then refuses each line because there
// is no group.
CVoiceSound::CVoiceSound()
{
    CSoundManager* pSound = VoiceSoundManager();
    if (!pSound)
        return;
    if (FMOD::EventProject* pProject = pSound->GetProject())
    {
        if (pProject->getGroup(VOICES_GROUP, true, &m_pGroup) != FMOD_OK)
            m_pGroup = nullptr;
    }
    HoldEvent();
    m_pStartNoise = pSound->CreateSoundObject(START_NOISE_EVENT, true, true);
    if (m_pStartNoise)
        m_pStartNoise->GetEndFunctor().Bind(this, &CVoiceSound::OnStartNoiseEnded);
    m_pEndNoise = pSound->CreateSoundObject(END_NOISE_EVENT, true, true);
    if (m_pEndNoise)
        m_pEndNoise->GetEndFunctor().Bind(this, &CVoiceSound::OnEndNoiseEnded);
    m_pAmbientNoise = pSound->CreateSoundObject(AMBIENT_NOISE_EVENT, true, true);
}

CVoiceSound::~CVoiceSound()
{
    if (m_pEvent)
    {
        m_pEvent->stop(false);
        // The callback's user data points into this object, so the event, which the project owns
        // and which outlives the channel, must forget it here.
        m_pEvent->setCallback(nullptr, nullptr);
    }
    for (ISoundObject* pNoise : {m_pStartNoise, m_pEndNoise, m_pAmbientNoise})
    {
        if (!pNoise)
            continue;
        pNoise->Stop(true);
        // The functor is bound to this channel and has to be cut before the noise is let go.
        pNoise->GetEndFunctor().Unbind();
        pNoise->Release();
        delete pNoise;
    }
    // What is left here was preloaded but never taken by a line, so the channel still owns it.
    for (auto& entry : m_Record.m_Preloaded)
        entry.second->release();
    m_Record.m_Preloaded.clear();
}

bool CVoiceSound::Play(const char* szPath)
{
    SCallbackRecord& r = m_Record;
    // A channel without its line event would wait for ever for a line that cannot start.
    const bool bNoiseMissing = !r.m_bNoNoise && (!m_pStartNoise || !m_pEndNoise || !m_pAmbientNoise);
    // Only an idle channel passes, so a resting one refuses as well. HoldEvent comes last so that
    // an instance is requested only when nothing else already forbids the line.
    if (r.m_eState != STATE_IDLE || r.m_bMuted || !m_pGroup || bNoiseMissing || !HoldEvent())
    {
        ++m_iRefused;
        return false;
    }
    // The path is stored before the file check and stays even if the play is refused; a later
    // replay uses it.
    if (szPath)
        r.m_sPath = szPath;
    if (r.m_sPath.empty() || !CDataFile::Exists(r.m_sPath.c_str()))
    {
        ++m_iRefused;
        return false;
    }
    if (r.m_bNoNoise)
    {
        r.m_eState = STATE_SPEAKING;
        return StartLine();
    }
    if (!m_pStartNoise->Play())
    {
        ++m_iRefused;
        return false;
    }
    r.m_eState = STATE_START_NOISE;
    return true;
}

bool CVoiceSound::HoldEvent()
{
    FMOD_EVENT_INFO info{};
    // The info query serves as a test of the handle: it fails once the instance is no longer ours.
    if (m_pEvent && m_pEvent->getInfo(nullptr, nullptr, &info) == FMOD_OK)
        return true;
    // The event hands its idle instances to whoever asks next: a channel whose instance was
    // taken while it was not speaking takes one again.
    m_pEvent = nullptr;
    if (!m_pGroup || m_pGroup->getEvent(VOICE_EVENT, FMOD_EVENT_NONBLOCKING, &m_pEvent) != FMOD_OK || !m_pEvent)
    {
        m_pEvent = nullptr;
        return false;
    }
    // A newly taken instance does not carry this channel's callback, so it is set each time;
    // without it the event would get no wave from here.
    m_pEvent->setCallback(&SVoiceSoundCallback::Callback, &m_Record);
    return true;
}

bool CVoiceSound::StartLine()
{
    if (!HoldEvent())
        return false;
    // HoldEvent may just have fetched a different instance, so mute and volume are applied for
    // each line and not once at construction.
    m_pEvent->setMute(m_Record.m_bMuted);
    m_pEvent->setVolume(LINE_VOLUME);
    if (m_pEvent->start() != FMOD_OK)
        return false;
    if (m_pAmbientNoise && !m_Record.m_bNoNoise)
    {
        // Stopping first makes the hiss start afresh under each line.
        m_pAmbientNoise->Stop(true);
        m_pAmbientNoise->Play();
    }
    ++m_iStarted;
    if (!m_sLabel.empty())
    {
        FMOD_EVENT_INFO info{};
        const float fLength = m_pEvent->getInfo(nullptr, nullptr, &info) == FMOD_OK ? info.fLengthMs * 0.001f : 0.0f;
        OrvexRunLog("voice %s: %s (%.1f s)", m_sLabel.c_str(), LineName(m_Record.m_sPath).c_str(),
                    static_cast<double>(fLength));
    }
    return true;
}

bool CVoiceSound::IsLinePlaying() const
{
    FMOD_EVENT_INFO info{};
    if (!m_pEvent || m_pEvent->getInfo(nullptr, nullptr, &info) != FMOD_OK)
        return false;
    FMOD_EVENT_STATE uState = 0;
    if (m_pEvent->getState(&uState) != FMOD_OK)
        return false;
    // Loading counts as playing; otherwise a line whose file is still being opened would be taken
    // for finished on the next update.
    return (uState & (FMOD_EVENT_STATE_LOADING | FMOD_EVENT_STATE_CHANNELSACTIVE)) != 0;
}

void CVoiceSound::Update(float fDt)
{
    if (!m_pEvent)
        return;
    SCallbackRecord& r = m_Record;
    if (r.m_eState == STATE_SPEAKING)
    {
        const bool bPlaying = IsLinePlaying();
        // The time left is tested before it is reduced. With steps of 0.5 s, 30 updates bring 15
        // down to 0, and the 31st ends the line and counts it as timed out if it is still
        // sounding.
        if (bPlaying && m_fTimeout > 0.0f)
            m_fTimeout -= fDt;
        else
        {
            if (bPlaying)
                ++m_iTimedOut;
            m_fTimeout = LINE_TIMEOUT;
            OnLineFinished();
        }
    }
    // Not an else branch: a line without noise that ended just above is already resting and loses
    // its first step in this same call. The rest must drop below zero, so 1 s with steps of 0.5 s
    // goes 0.5, 0, -0.5 and ends on the third update.
    if (r.m_eState == STATE_RESTING)
    {
        r.m_fRestLeft -= fDt;
        if (r.m_fRestLeft < 0.0f)
            r.m_eState = STATE_IDLE;
    }
}

void CVoiceSound::EndLine()
{
    // The state changes before the event fires, so a handler finds this channel resting and no
    // longer busy.
    m_Record.m_fRestLeft = m_Record.m_fRestTime;
    m_Record.m_eState = STATE_RESTING;
    m_EndEvent.Call(this);
}

void CVoiceSound::OnStartNoiseEnded(ISoundObject* /*pSound*/)
{
    // An idle state means the channel was stopped at once in the meantime, and a late end of the
    // click must not start the line.
    if (m_Record.m_eState != STATE_IDLE && StartLine())
        m_Record.m_eState = STATE_SPEAKING;
}

void CVoiceSound::OnLineFinished()
{
    if (m_Record.m_bNoNoise)
    {
        EndLine();
        return;
    }
    if (m_Record.m_eState == STATE_IDLE)
        return;
    if (m_pAmbientNoise)
        m_pAmbientNoise->Stop(true);
    if (m_pEndNoise)
        m_pEndNoise->Play();
    m_Record.m_eState = STATE_END_NOISE;
}

void CVoiceSound::OnEndNoiseEnded(ISoundObject* /*pSound*/)
{
    if (m_Record.m_eState != STATE_IDLE)
        EndLine();
}

// Passing null keeps the current path. The check on the path also keeps an empty channel from
// adding to the refused count.
void CVoiceSound::Replay()
{
    // A chained channel without a line of its own has nothing to replay.
    if (!m_Record.m_sPath.empty())
        Play(nullptr);
}

void CVoiceSound::OnChainedEnd(CVoiceSound* /*pChannel*/) { Replay(); }

void CVoiceSound::Stop(bool bImmediate)
{
    // Going idle first makes any click end that arrives afterwards harmless, as both handlers
    // ignore an idle channel.
    if (bImmediate)
        m_Record.m_eState = STATE_IDLE;
    if (m_pStartNoise)
        m_pStartNoise->Stop(true);
    if (m_pEvent)
        m_pEvent->stop(bImmediate);
    if (m_pAmbientNoise)
        m_pAmbientNoise->Stop(bImmediate);
    if (m_pEndNoise)
        m_pEndNoise->Stop(bImmediate);
    // An immediate stop fires no end event, so a chained channel is not set off by it.
    if (bImmediate)
        return;
    // A line stopped during its opening click never starts, and the stopped click tells no end:
    // the channel rests instead of staying busy for good.
    if (m_Record.m_eState == STATE_START_NOISE)
    {
        m_Record.m_fRestLeft = m_Record.m_fRestTime;
        m_Record.m_eState = STATE_RESTING;
    }
    m_EndEvent.Call(this);
}

void CVoiceSound::Rest()
{
    // A busy channel is left alone because EndLine gives it the full rest once its line is over.
    if (m_Record.m_eState != STATE_IDLE && m_Record.m_eState != STATE_RESTING)
        return;
    m_Record.m_eState = STATE_RESTING;
    m_Record.m_fRestLeft = m_Record.m_fRestTime;
}

void CVoiceSound::SetMuted(bool bMuted)
{
    // The flag is kept as well as applied, because StartLine passes it on to whichever instance
    // the next line uses.
    m_Record.m_bMuted = bMuted;
    if (m_pEvent)
        m_pEvent->setMute(bMuted);
    if (m_pStartNoise)
        m_pStartNoise->SetMute(bMuted);
    if (m_pEndNoise)
        m_pEndNoise->SetMute(bMuted);
}

void CVoiceSound::Preload(const char* szName)
{
    const std::string sPath = CVoiceSoundPathResolver::GetVoicePath(szName);
    CSoundManager* pSound = VoiceSoundManager();
    FMOD::System* pSystem = pSound ? pSound->GetSystem() : nullptr;
    if (sPath.empty() || !pSystem)
        return;
    FMOD::Sound* pLine = nullptr;
    // The map owns the sound until the event callback takes it or the destructor releases it.
    // Preloading the same name again adds a second entry.
    if (pSystem->createSound(sPath.c_str(), FMOD_NONBLOCKING, nullptr, &pLine) == FMOD_OK && pLine)
        m_Record.m_Preloaded.emplace(sPath, pLine);
}

// Chaining uses the same functor that GetEndEvent hands out, so passing null also removes a
// handler bound there. The other channel is not owned and must not be destroyed while it is still
// bound.
void CVoiceSound::ChainTo(CVoiceSound* pOther)
{
    m_pChained = pOther;
    if (pOther)
        m_EndEvent.Bind(pOther, &CVoiceSound::OnChainedEnd);
    else
        m_EndEvent.Unbind();
}

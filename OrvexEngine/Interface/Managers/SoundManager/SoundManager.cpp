/*
 * Passes sound requests on to an implementation object that does the actual work. The constructor
 * builds and initialises that object, the destructor shuts it down and destroys it, and in between
 * each method makes one call to the implementation method of the same name. Arguments and results
 * go through unchanged, with no check, lock or state of its own added here. A change in behaviour
 * therefore belongs in the implementation, while a change of signature has to be made on both
 * sides.
 */
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"

#include "OrvexEngine/Implementation/Managers/SoundManager/SoundManagerImpl.h"

// A pointer to a literal is set up before any code runs, so the constructor can use it even for a
// manager created during static initialisation.
const char* const CSoundManager::kInterfaceSource = "OrvexEngine/Interface/Managers/SoundManager/SoundManager";

CSoundManager::CSoundManager() : CBaseFace(kInterfaceSource)
{
    // Construction and Init are separate steps: Init runs on the finished implementation object,
    // once the base has been given its source name.
    ConstructImplementation(this, FaceDataAsBase(GetFaceData()))->Init();
}

CSoundManager::~CSoundManager()
{
    // Shutdown has to come first, while the implementation still exists. After
    // DestroyImplementation no method of this class may be called, since they all go through that
    // object.
    GetImplementation()->Shutdown();
    DestroyImplementation();
}

void CSoundManager::Update(float fDt) { GetImplementation()->Update(fDt); }
void CSoundManager::SetMasterVolume(float fVolume) { GetImplementation()->SetMasterVolume(fVolume); }
float CSoundManager::GetMasterVolume() const { return GetImplementation()->GetMasterVolume(); }

// The creators differ in how the sound is placed: this one takes a fixed point, the attached one
// takes an object with a world placement, and the plain one takes no place at all. The deferred
// and non-blocking flags are handed on as given.
ISoundObject3D* CSoundManager::CreateSoundObject3DAtPosition(const char* szEventName, const OrvexVector3f& vPosition,
                                                             bool bDeferred, bool bNonBlocking)
{
    return GetImplementation()->CreateSoundObject3DAtPosition(szEventName, vPosition, bDeferred, bNonBlocking);
}

ISoundObject3D* CSoundManager::CreateSoundObject3DAttached(const char* szEventName, const IWorldPlacement* pEntity,
                                                           bool bDeferred, bool bNonBlocking)
{
    return GetImplementation()->CreateSoundObject3DAttached(szEventName, pEntity, bDeferred, bNonBlocking);
}

ISoundObject* CSoundManager::CreateSoundObject(const char* szEventName, bool bDeferred, bool bNonBlocking)
{
    return GetImplementation()->CreateSoundObject(szEventName, bDeferred, bNonBlocking);
}

// The category calls name their target by string on each call; no handle is kept here, so a
// misspelt name is not noticed at this level.
void CSoundManager::SetCategoryVolume(const char* szCategory, float fVolume) { GetImplementation()->SetCategoryVolume(szCategory, fVolume); }
float CSoundManager::GetCategoryVolume(const char* szCategory) const { return GetImplementation()->GetCategoryVolume(szCategory); }
// The pitch is given in octaves, going by the parameter, and no conversion to a frequency factor
// takes place on the way.
void CSoundManager::SetCategoryPitch(const char* szCategory, float fOctaves) { GetImplementation()->SetCategoryPitch(szCategory, fOctaves); }
void CSoundManager::SetCategoryMute(const char* szCategory, bool bMute) { GetImplementation()->SetCategoryMute(szCategory, bMute); }
void CSoundManager::SetCategoryPaused(const char* szCategory, bool bPaused) { GetImplementation()->SetCategoryPaused(szCategory, bPaused); }
void CSoundManager::SetDopplerScale(float fScale) { GetImplementation()->SetDopplerScale(fScale); }
void CSoundManager::SetListenersCount(int32_t iCount) { GetImplementation()->SetListenersCount(iCount); }

// Takes the name of a wave file where the event calls below take an event name, and has no time
// limit to pass.
void CSoundManager::PlayWaveFile3D(const char* szFileName, const OrvexVector3f& vPosition, float fVolume)
{
    GetImplementation()->PlayWaveFile3D(szFileName, vPosition, fVolume);
}

void CSoundManager::PlayEvent3D(const char* szEventName, const OrvexVector3f& vPosition, float fVolume, float fTimeLimit)
{
    GetImplementation()->PlayEvent3D(szEventName, vPosition, fVolume, fTimeLimit);
}

// Unlike the 3D variant this one returns a result, which is the implementation's own answer. No
// sound object is handed back by either, so the caller has nothing to stop or adjust afterwards.
bool CSoundManager::PlayEvent(const char* szEventName, float fVolume, float fTimeLimit)
{
    return GetImplementation()->PlayEvent(szEventName, fVolume, fTimeLimit);
}

void CSoundManager::ReleaseCurrentEvent() { GetImplementation()->ReleaseCurrentEvent(); }

void CSoundManager::SetEventPlayLimit(const char* szEventName, int32_t iMaximum) { GetImplementation()->SetEventPlayLimit(szEventName, iMaximum); }

// The fade time comes before the volume factor, the same order as in PlayWithFadeIn of the sound
// objects. Both are floats, so swapped arguments would compile without a warning.
void CSoundManager::PlayMusic(const char* szEventName, float fFadeTime, float fVolumeFactor)
{
    GetImplementation()->PlayMusic(szEventName, fFadeTime, fVolumeFactor);
}

void CSoundManager::StopMusic(float fFadeTime) { GetImplementation()->StopMusic(fFadeTime); }

void CSoundManager::OnCameraSwitched(const SSwitchCameraEventInfo& info)
{
    GetImplementation()->OnCameraSwitched(info);
}

void CSoundManager::SetUnusedFlag(uint8_t uFlag) { GetImplementation()->SetUnusedFlag(uFlag); }
void CSoundManager::LoadProject(const char* szFileName) { GetImplementation()->LoadProject(szFileName); }
void CSoundManager::LoadEventFile(const char* szFileName) { GetImplementation()->LoadEventFile(szFileName); }
// Takes no name, unlike the load call, so the caller cannot choose which file goes. Event groups,
// in contrast, are freed by name.
void CSoundManager::UnloadEventFile() { GetImplementation()->UnloadEventFile(); }
void CSoundManager::LoadEventGroup(const char* szGroup) { GetImplementation()->LoadEventGroup(szGroup); }
void CSoundManager::FreeEventGroup(const char* szGroup) { GetImplementation()->FreeEventGroup(szGroup); }
void CSoundManager::SetReverbPreset(const char* szPreset) { GetImplementation()->SetReverbPreset(szPreset); }

void CSoundManager::LoadSoundBank(const char* szFileName, int32_t iStreamInstance)
{
    GetImplementation()->LoadSoundBank(szFileName, iStreamInstance);
}

void CSoundManager::UnloadSoundBanks() { GetImplementation()->UnloadSoundBanks(); }
void CSoundManager::SetStreamBufferSize(uint32_t uBytes) { GetImplementation()->SetStreamBufferSize(uBytes); }

// Four floats follow one another here, so their order must match the implementation's exactly; the
// compiler cannot tell a swapped pair.
void CSoundManager::CreateCompressor(const char* szCategory, float fThreshold, float fAttack, float fRelease, float fMakeUpGain,
                                     bool bMakeCurrent)
{
    GetImplementation()->CreateCompressor(szCategory, fThreshold, fAttack, fRelease, fMakeUpGain, bMakeCurrent);
}

// This and the release below take no category, although a compressor is created for one.
void CSoundManager::SetCompressorsActive(bool bActive) { GetImplementation()->SetCompressorsActive(bActive); }
void CSoundManager::ReleaseCompressors() { GetImplementation()->ReleaseCompressors(); }
void CSoundManager::SetMusicLowPassCutoff(float fHertz) { GetImplementation()->SetMusicLowPassCutoff(fHertz); }
void CSoundManager::ClearEventTables() { GetImplementation()->ClearEventTables(); }
int32_t CSoundManager::CountPlayingEvents(const char* szEventName) const
{
    return GetImplementation()->CountPlayingEvents(szEventName);
}
void CSoundManager::UnloadProject() { GetImplementation()->UnloadProject(); }
// The FMOD getters hand out the implementation's raw pointers. Do not keep them past an unload or
// the end of this manager.
FMOD::EventProject* CSoundManager::GetProject() const { return GetImplementation()->GetProject(); }
FMOD::EventProject* CSoundManager::GetEventFile() const { return GetImplementation()->GetEventFile(); }
uint64_t CSoundManager::GetFreedVoiceCount() const { return GetImplementation()->GetFreedVoiceCount(); }
// In FMOD the event system is a layer above the low-level system that the next getter returns.
FMOD::EventSystem* CSoundManager::GetEventSystem() const { return GetImplementation()->GetEventSystem(); }
FMOD::System* CSoundManager::GetSystem() const { return GetImplementation()->GetSystem(); }

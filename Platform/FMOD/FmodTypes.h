// Values shared by every part of the sound system stand-in: result codes, flags, modes,
// callback shapes and small records. The numbers the program depends on are the ones it
// passes or compares; the rest are this stand-in's own.
#pragma once

#include <cstdint>

namespace FMOD
{
class Event;
class Sound;
} // namespace FMOD

// Result of every call. The program tests FMOD_OK and the file results below.
enum FMOD_RESULT : int32_t
{
    FMOD_OK = 0,
    FMOD_ERR_FILE_COULDNOTSEEK = 20,  // a file callback could not seek
    FMOD_ERR_FILE_EOF = 22,           // a file callback read nothing
    FMOD_ERR_FILE_NOTFOUND = 23,      // a file could not be opened
    FMOD_ERR_INVALID_HANDLE = 36,     // the event handle was taken over or its project released
    FMOD_ERR_INVALID_PARAM = 37,      // an argument out of range or null

    FMOD_ERR_FILE_BAD = 100,          // a file that does not read as its format
    FMOD_ERR_FORMAT = 101,            // a sound format the stand-in does not take
    FMOD_ERR_MEMORY = 102,            // the memory pool (FMOD_Memory_Initialize) is used up
    FMOD_ERR_UNINITIALIZED = 103,     // the system has not been initialised
    FMOD_ERR_INITIALIZED = 104,       // only allowed before initialisation
    FMOD_ERR_EVENT_NOTFOUND = 105,    // no event, group, category or preset of that name
    FMOD_ERR_EVENT_FAILED = 106,      // every instance of the event is busy and it may not steal
    FMOD_ERR_NEEDS3D = 107,           // a 3D call on a 2D event
    FMOD_ERR_UNSUPPORTED = 108,       // a call the stand-in does not serve in this state
    FMOD_ERR_TEST_FAILURE = 109,      // a failure asked for through test access
};

// Event state flags (Event::getState).
typedef uint32_t FMOD_EVENT_STATE;
constexpr FMOD_EVENT_STATE FMOD_EVENT_STATE_READY = 0x01;          // idle, its data loaded
constexpr FMOD_EVENT_STATE FMOD_EVENT_STATE_LOADING = 0x02;        // its data is being loaded
constexpr FMOD_EVENT_STATE FMOD_EVENT_STATE_ERROR = 0x04;          // its data could not be loaded
constexpr FMOD_EVENT_STATE FMOD_EVENT_STATE_PLAYING = 0x08;        // started and not stopped
constexpr FMOD_EVENT_STATE FMOD_EVENT_STATE_CHANNELSACTIVE = 0x10; // sounding (also while fading out)

// Event modes (getEvent): the default mode loads missing data before returning.
typedef uint32_t FMOD_EVENT_MODE;
constexpr FMOD_EVENT_MODE FMOD_EVENT_DEFAULT = 0x0;
constexpr FMOD_EVENT_MODE FMOD_EVENT_NONBLOCKING = 0x1; // missing data loads at the next update

// Event callback types.
enum FMOD_EVENT_CALLBACKTYPE : int32_t
{
    FMOD_EVENT_CALLBACKTYPE_EVENTFINISHED = 4,   // the instance stopped sounding
    FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_CREATE = 6, // param1: sound name (const char*), param2: FMOD::Sound** to fill
    FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_RELEASE = 7 // param2: the FMOD::Sound* handed over by SOUNDDEF_CREATE
};

// Called from within Event::start (sound creation) and EventSystem::update (the others), on
// the thread that makes that call.
typedef FMOD_RESULT (*FMOD_EVENT_CALLBACK)(FMOD::Event* pEvent, FMOD_EVENT_CALLBACKTYPE eType, void* pParam1,
                                           void* pParam2, void* pUserData);

// Sound creation modes (System::createSound).
typedef uint32_t FMOD_MODE;
constexpr FMOD_MODE FMOD_DEFAULT = 0x0;
constexpr FMOD_MODE FMOD_CREATESTREAM = 0x80;             // read from the file while it plays
constexpr FMOD_MODE FMOD_CREATECOMPRESSEDSAMPLE = 0x200;  // kept in memory as stored
constexpr FMOD_MODE FMOD_NONBLOCKING = 0x10000;           // accepted; creation is immediate here
constexpr FMOD_MODE FMOD_LOOP_NORMAL = 0x2;                // plays again from its start at its end
constexpr FMOD_MODE FMOD_SOFTWARE = 0x40;                  // mixed by the system (the only mixing here)
constexpr FMOD_MODE FMOD_OPENUSER = 0x400;                 // a user stream: the read callback supplies the data
constexpr FMOD_MODE FMOD_OPENMEMORY = 0x800;               // accepted with FMOD_OPENUSER; no file is read

// Channel numbers of System::playSound.
enum FMOD_CHANNELINDEX : int32_t
{
    FMOD_CHANNEL_FREE = -1 // the first free channel
};

// Effect unit types (System::createDSPByType) and their parameters.
enum FMOD_DSP_TYPE : int32_t
{
    FMOD_DSP_TYPE_COMPRESSOR = 16,
    FMOD_DSP_TYPE_LOWPASS_SIMPLE = 18
};
enum FMOD_DSP_COMPRESSOR : int32_t
{
    FMOD_DSP_COMPRESSOR_THRESHOLD = 0, // dB, -60 to 0
    FMOD_DSP_COMPRESSOR_ATTACK = 1,    // ms, 10 to 200
    FMOD_DSP_COMPRESSOR_RELEASE = 2,   // ms, 20 to 1000
    FMOD_DSP_COMPRESSOR_GAINMAKEUP = 3 // dB, 0 to 30
};
enum FMOD_DSP_LOWPASS_SIMPLE : int32_t
{
    FMOD_DSP_LOWPASS_SIMPLE_CUTOFF = 0 // Hz, 10 to 22000
};

// Speaker modes: 0 as the sound card reports it, 1 mono up to 8 (the values of Config.xml).
typedef int32_t FMOD_SPEAKERMODE;
constexpr FMOD_SPEAKERMODE FMOD_SPEAKERMODE_RAW = 0;
constexpr FMOD_SPEAKERMODE FMOD_SPEAKERMODE_MONO = 1;
constexpr FMOD_SPEAKERMODE FMOD_SPEAKERMODE_STEREO = 2;
constexpr FMOD_SPEAKERMODE FMOD_SPEAKERMODE_MAX = 8;

enum FMOD_SOUND_FORMAT : int32_t
{
    FMOD_SOUND_FORMAT_NONE = 0,
    FMOD_SOUND_FORMAT_PCM8 = 1,
    FMOD_SOUND_FORMAT_PCM16 = 2,
    FMOD_SOUND_FORMAT_PCM24 = 3,
    FMOD_SOUND_FORMAT_PCM32 = 4,
    FMOD_SOUND_FORMAT_PCMFLOAT = 5
};

enum FMOD_DSP_RESAMPLER : int32_t
{
    FMOD_DSP_RESAMPLER_NOINTERP = 0,
    FMOD_DSP_RESAMPLER_LINEAR = 1
};

typedef uint32_t FMOD_TIMEUNIT;
constexpr FMOD_TIMEUNIT FMOD_TIMEUNIT_MS = 0x1;
constexpr FMOD_TIMEUNIT FMOD_TIMEUNIT_RAWBYTES = 0x2;

// Event pitch units: raw values are speed - 1 (0 unchanged, 1 twice as fast).
enum FMOD_EVENT_PITCHUNITS : int32_t
{
    FMOD_EVENT_PITCHUNITS_RAW = 0,
    FMOD_EVENT_PITCHUNITS_OCTAVES = 1
};

// Data kinds of EventGroup::loadEventData.
enum FMOD_EVENT_RESOURCE : int32_t
{
    FMOD_EVENT_RESOURCE_STREAMS_AND_SAMPLES = 0,
    FMOD_EVENT_RESOURCE_SAMPLES = 1,
    FMOD_EVENT_RESOURCE_STREAMS = 2
};

struct FMOD_VECTOR
{
    float x;
    float y;
    float z;
};

// Ambient reverb (EventSystem::getReverbPreset, setReverbAmbientProperties).
struct FMOD_REVERB_PROPERTIES
{
    float fDecayTime; // s
    float fRoom;      // mB, -10000 to 0
    float fDiffusion; // 0 to 1
};

// What Event::getInfo tells of an instance.
struct FMOD_EVENT_INFO
{
    float fLengthMs;          // ms at normal speed; < 0 for a loop
    float fPositionMs;        // ms played
    int32_t iInstancesActive; // instances of its event now playing
    int32_t iMaxPlaybacks;
};

// File callbacks (System::setFileSystem). Open reports the file's size and a handle; the
// others take that handle.
typedef FMOD_RESULT (*FMOD_FILE_OPENCALLBACK)(const char* szName, int iUnicode, unsigned int* puFileSize, void** ppHandle,
                                              void** ppUserData);
typedef FMOD_RESULT (*FMOD_FILE_CLOSECALLBACK)(void* pHandle, void* pUserData);
typedef FMOD_RESULT (*FMOD_FILE_READCALLBACK)(void* pHandle, void* pBuffer, unsigned int uSizeBytes,
                                              unsigned int* puBytesRead, void* pUserData);
typedef FMOD_RESULT (*FMOD_FILE_SEEKCALLBACK)(void* pHandle, unsigned int uPosition, void* pUserData);

// A user stream's read callback: fill uDataLength bytes at pData with the stream's next
// samples (interleaved, in the stream's format). Called on the stream's thread, never under the
// sound system's lock; the stream's user data comes from Sound::getUserData.
typedef FMOD_RESULT (*FMOD_SOUND_PCMREADCALLBACK)(FMOD::Sound* pSound, void* pData, unsigned int uDataLength);

// Creation information for System::createSound (not read) and System::createStream (a user
// stream: cbsize must be sizeof(FMOD_CREATESOUNDEXINFO)).
struct FMOD_CREATESOUNDEXINFO
{
    int32_t cbsize = 0;
    unsigned int length = 0;           // bytes of data the stream announces (not read)
    int numchannels = 0;               // 1 to 8, interleaved
    int defaultfrequency = 0;          // Hz, 8000 to 192000
    FMOD_SOUND_FORMAT format = FMOD_SOUND_FORMAT_NONE; // PCM8, PCM16, PCM32 or PCMFLOAT
    unsigned int decodebuffersize = 0; // samples of each channel the callback is asked for at once
    FMOD_SOUND_PCMREADCALLBACK pcmreadcallback = nullptr;
    void* userdata = nullptr;
};

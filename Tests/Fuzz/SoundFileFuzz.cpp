// Sound files the sound system reads on its own: sound banks (.fsb) and wave files (.wav,
// their header), created as the sound manager creates banks and the voice channels create
// voice lines. A file that does not read leaves no sound and gives back every byte it charged;
// a sound that is made has a length it can tell, a bank lists at most its limit of sounds, and
// both can be preloaded, unloaded and released.
#include "Platform/FMOD/FmodBankFile.h"
#include "Platform/FMOD/FmodSound.h"
#include "Tests/Fuzz/FmodFuzzSupport.h"
#include "Tests/Fuzz/FuzzSupport.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SkarrowFuzz::InstallQuietReportSink();
    SkarrowFmodFuzz::Initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    if (uSize > SkarrowFuzz::MAX_INPUT_SIZE)
        return -1;
    SkarrowFuzz::ExpandInput(pData, uSize, FmodBankFile::MAX_FILE_BYTES + SkarrowFuzz::ABOVE_LIMIT);
    SkarrowFmodFuzz::Served() = {pData, uSize, "fuzz.sound"};
    const int iBefore = SkarrowFmodFuzz::CurrentMemory();
    FMOD::EventSystem* pEventSystem = SkarrowFmodFuzz::CreateEventSystem();
    SKARROW_FUZZ_CHECK(pEventSystem != nullptr);
    FMOD::System* pSystem = nullptr;
    pEventSystem->getSystemObject(&pSystem);

    for (FMOD_MODE uMode : {FMOD_CREATECOMPRESSEDSAMPLE, FMOD_CREATESTREAM | FMOD_NONBLOCKING})
    {
        FMOD::Sound* pSound = nullptr;
        const FMOD_RESULT eCreate = pSystem->createSound("fuzz.sound", uMode, nullptr, &pSound);
        SKARROW_FUZZ_CHECK((eCreate == FMOD_OK) == (pSound != nullptr));
        if (!pSound)
            continue;
        SKARROW_FUZZ_CHECK(std::isfinite(pSound->GetLengthSeconds()) && pSound->GetLengthSeconds() >= 0.0f);
        unsigned int uLength = 0;
        SKARROW_FUZZ_CHECK(pSound->getLength(&uLength, FMOD_TIMEUNIT_MS) == FMOD_OK);
        int iSubSounds = -1;
        pSound->getNumSubSounds(&iSubSounds);
        SKARROW_FUZZ_CHECK(iSubSounds >= 0 && static_cast<size_t>(iSubSounds) <= FmodBankFile::MAX_SOUNDS);
        if (pSound->IsBank())
        {
            SKARROW_FUZZ_CHECK(pEventSystem->preloadFSB("fuzz.fsb", 0, pSound) == FMOD_OK);
            SKARROW_FUZZ_CHECK(pEventSystem->unloadFSB("fuzz.fsb", 0) == FMOD_OK);
        }
        else
        {
            unsigned int uBytes = 0;
            SKARROW_FUZZ_CHECK(pSound->getLength(&uBytes, FMOD_TIMEUNIT_RAWBYTES) == FMOD_OK);
            SKARROW_FUZZ_CHECK(uBytes <= uSize);
        }
        SKARROW_FUZZ_CHECK(pSound->release() == FMOD_OK);
    }
    SKARROW_FUZZ_CHECK(pSystem->GetSoundCount() == 0);
    pEventSystem->release();
    SKARROW_FUZZ_CHECK(SkarrowFmodFuzz::CurrentMemory() == iBefore);
    // Nothing of this input stays behind (records and reports are kept for tests).
    FmodTestAccess::ClearRecords();
    FmodTestAccess::ClearReports();
    return 0;
}

/*
 * Fetches, adjusts and ends single FMOD events for the screens before the menus; GetEvent comes
 * first, and its null result may be passed to the other functions, which then do nothing.
 */
#include "Game/Scenes/FrontEnd/BeforeMenuSounds.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/FMOD/FmodEvent.h"
#include "Platform/FMOD/FmodEventProject.h"

#include <algorithm>

namespace BeforeMenuSounds
{
FMOD::Event* GetEvent(const char* szEvent, const char* szUser)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CSoundManager* pSound = pEngine ? pEngine->GetSoundManager() : nullptr;
    if (!pSound)
        return nullptr;
    // Loads only when no project is there yet, so later calls reuse it. Asking again below is what
    // shows whether the load worked.
    if (!pSound->GetEventFile())
        pSound->LoadEventFile(PROJECT_FILE);
    FMOD::EventProject* pProject = pSound->GetEventFile();
    if (!pProject)
    {
        ORVEX_REPORT_BAD_INPUT(szUser, PROJECT_FILE, "the event project could not be loaded; %s stays silent", szEvent);
        return nullptr;
    }
    FMOD::Event* pEvent = nullptr;
    if (pProject->getEvent(szEvent, FMOD_EVENT_NONBLOCKING, &pEvent) != FMOD_OK || !pEvent)
    {
        ORVEX_REPORT_BAD_INPUT(szUser, PROJECT_FILE, "the event %s could not be had; it stays silent", szEvent);
        return nullptr;
    }
    return pEvent;
}

void SetVolume(FMOD::Event* pEvent, float fVolume)
{
    // Keeps the volume within 0 to 1: 1.5 becomes 1 and -0.2 becomes 0.
    if (pEvent)
        pEvent->setVolume(std::clamp(fVolume, 0.0f, 1.0f));
}

void Start(FMOD::Event* pEvent)
{
    if (pEvent)
        pEvent->start();
}

void StopAndRelease(FMOD::Event*& pEvent)
{
    if (!pEvent)
        return;
    // The handle is given up after the stop; clearing the caller's pointer makes a second call do
    // nothing.
    pEvent->stop(true);
    pEvent->release();
    pEvent = nullptr;
}
} // namespace BeforeMenuSounds

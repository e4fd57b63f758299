// The sounds of the screens before the menus (the company logo and press start): the events of
// their own event project, which is loaded beside the mission project on first use. Main
// thread only.
#pragma once

namespace FMOD
{
class Event;
}

namespace BeforeMenuSounds
{
constexpr const char* PROJECT_FILE = "Sound/PellmarkLogo_PressToStart/BeforeMenu.fev";
constexpr const char* LOGO_EVENT = "Sounds/PellmarkLogo";
constexpr const char* PRESS_START_EVENT = "Sounds/PressToContinue";

// The event, fetched without waiting for its data (the project is loaded first when none is);
// null, reported as bad input for szUser, without a sound manager, the project or the event.
FMOD::Event* GetEvent(const char* szEvent, const char* szUser);
// Nothing for a null event.
void SetVolume(FMOD::Event* pEvent, float fVolume);
void Start(FMOD::Event* pEvent);
// Stops the event at once and gives it up; the pointer becomes null.
void StopAndRelease(FMOD::Event*& pEvent);
} // namespace BeforeMenuSounds

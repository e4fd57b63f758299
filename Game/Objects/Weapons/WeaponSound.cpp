/*
 * Hands each weapon sound to the installed listener alone or, when there is none, to the engine's
 * sound manager, looked up afresh at every call so that a sound requested without an engine is
 * silently dropped.
 */
#include "Game/Objects/Weapons/WeaponSound.h"

#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Math/Vector3f.h"

#include <cstring>

namespace
{
WeaponSoundListener g_pWeaponSoundListener = nullptr;
}

void SetWeaponSoundListener(WeaponSoundListener pListener) { g_pWeaponSoundListener = pListener; }

void PlayWeaponSound(const char* szEvent, const OrvexVector3f* pPosition)
{
    if (g_pWeaponSoundListener)
    {
        g_pWeaponSoundListener(szEvent, pPosition);
        return;
    }
    COrvexEngine* pEngine = GetOrvexEngine();
    CSoundManager* pSound = pEngine ? pEngine->GetSoundManager() : nullptr;
    if (!pSound)
        return;
    // A wave file of the data plays through the sound system's wave event.
    const size_t uLength = szEvent ? std::strlen(szEvent) : 0;
    // The ending is matched in lower case only and needs a character before it: "a.wav" (5 long)
    // counts as a wave file, ".wav" (4 long) as an event.
    const bool bWaveFile = uLength > 4 && std::strcmp(szEvent + uLength - 4, ".wav") == 0;
    if (bWaveFile && pPosition)
        pSound->PlayWaveFile3D(szEvent, *pPosition, 1.0f);
    else if (pPosition)
        pSound->PlayEvent3D(szEvent, *pPosition, 1.0f, 0.0f);
    else
        pSound->PlayEvent(szEvent, 1.0f, 0.0f);
}

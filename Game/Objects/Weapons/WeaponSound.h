// The weapons' and bullets' sound events ("shots/gun overheat", "bullet hits/small, ground",
// ...): played through the engine's sound manager, at a place for 3D events, at volume 1. A
// wave file of the data ("Sound\\weapon_sound_44.wav") given with a place plays as such.
// A listener may take them instead (the tests follow the sounds this way); null gives them
// back to the sound manager.
#pragma once

class OrvexVector3f;

using WeaponSoundListener = void (*)(const char* szEvent, const OrvexVector3f* pPosition);

// pPosition null: a 2D event.
void PlayWeaponSound(const char* szEvent, const OrvexVector3f* pPosition);
void SetWeaponSoundListener(WeaponSoundListener pListener);

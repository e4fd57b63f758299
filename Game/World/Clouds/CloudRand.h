// The cloud layers' own random generator: one 32-bit state shared by every layer and reseeded
// before each generation phase, so that the same terrain always gets the same clouds. A step
// multiplies the low half of the state by 36969 and adds the high half (sign-extended); it
// yields 15 bits. The arithmetic is done on unsigned words, so that the wrap-around of the
// multiplication is defined and the same on every compiler. Main thread only.
#pragma once

#include <cstdint>

// Writes the seed's 32 bits into the state unchanged.
void CloudSeed(int32_t iSeed);
// The state as it is now (for tests).
int32_t CloudRandState();
// One step: 0 to 32767.
int32_t CloudRand();
// One step divided by 32767: 0 to 1.
float CloudRand01();
// One step modulo n (unsigned); 0 for n < 1, which never takes a step.
int32_t CloudRandMod(int64_t n);
// One step modulo (n + 1).
int32_t CloudRandMax(int32_t n);
// a + one step modulo (b - a + 1).
int32_t CloudRandRange(int32_t a, int32_t b);

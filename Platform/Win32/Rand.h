// The C runtime's random generator as the game was built with it: a 15-bit linear
// congruential generator with one state per thread, seeded with 1 on every new thread.
// Every place of the game that draws random numbers uses this, never the C library's rand.
#pragma once

constexpr int MSVC_RAND_MAX = 32767;

// Next value in [0, MSVC_RAND_MAX] from the calling thread's state.
int MsvcRand();
// Seeds the calling thread's state.
void MsvcSrand(unsigned int uSeed);

// The seed the game takes from the wall clock (its seconds since 1970) where it wants draws
// that differ from run to run. Once FixClockSeed has been called, the fixed seed instead, so
// that tests replay the same draws whatever the time. Any thread.
unsigned int MsvcClockSeed();
void FixClockSeed(unsigned int uSeed);
void UnfixClockSeed();

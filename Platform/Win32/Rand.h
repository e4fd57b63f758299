// The C runtime's random generator as the game was built with it: a 15-bit linear
// congruential generator with one state per thread, seeded with 1 on every new thread.
// Every place of the game that draws random numbers uses this, never the C library's rand.
#pragma once

constexpr int MSVC_RAND_MAX = 32767;

// Next value in [0, MSVC_RAND_MAX] from the calling thread's state.
int MsvcRand();
// Seeds the calling thread's state.
void MsvcSrand(unsigned int uSeed);

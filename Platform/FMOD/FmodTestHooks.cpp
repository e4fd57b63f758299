/*
 * Keeps the one shared hooks object, built on the first call.
 */
#include "Platform/FMOD/FmodTestHooks.h"

SFmodTestHooks& FmodTestHooks()
{
    static SFmodTestHooks s_Hooks;
    return s_Hooks;
}

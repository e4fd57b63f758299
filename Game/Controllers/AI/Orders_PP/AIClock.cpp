/*
 * Subtracts a stored start reading from the engine clock in double, before GetTime narrows the
 * difference to float.
 */
#include "Game/Controllers/AI/Orders_PP/AIClock.h"

#include "Platform/Vision/VisClock.h"

double CAIClock::s_dStart = 0.0;
bool CAIClock::s_bStarted = false;

void CAIClock::StartMission()
{
    s_dStart = VisClockNow();
    s_bStarted = true;
}

double CAIClock::GetSeconds()
{
    if (!s_bStarted)
        StartMission();
    return VisClockNow() - s_dStart;
}

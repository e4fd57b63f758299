// Switching the engine clock between the steady clock and a test clock (test access only).
#pragma once

class VisClockControl
{
public:
    static void UseTestClock(double fStartSeconds);
    static void SetTestClock(double fSeconds);
    static void AdvanceTestClock(double fSeconds);
    static void UseRealClock();
};

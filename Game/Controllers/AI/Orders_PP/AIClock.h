// The clock the AI's timed manoeuvres read: seconds on the engine clock since the mission
// started, kept in double and read as float. A float count of seconds since the program started
// would lose milliseconds after a day of uptime; counted from the mission start it stays exact to
// well below a frame for any mission's length. Main thread only.
#pragma once

class CAIClock
{
public:
    // The mission starts now: the clock reads 0.
    static void StartMission();
    // s since StartMission (since the first reading when it was never called).
    static double GetSeconds();
    static float GetTime() { return static_cast<float>(GetSeconds()); }

private:
    static double s_dStart;
    static bool s_bStarted;
};

// The engine clock: seconds on the steady clock, or on a clock that tests set (see
// VisionTestAccess). The frame timer and the run's time limit read it. Any thread.
#pragma once

// Seconds on the engine clock; only differences between two readings mean anything.
double VisClockNow();
// True while the engine clock follows the steady clock (no test clock set).
bool VisClockIsReal();

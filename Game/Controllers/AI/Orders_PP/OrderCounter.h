// The mission-wide tally of a family of AI orders: one set of counts, reset when the mission
// starts and read (Describe) when it ends. Each family names its counts and its line. Main
// thread only.
#pragma once

template <class TCounts>
class TAIOrderCounter
{
public:
    static void Reset() { s_Counts = TCounts(); }
    static TCounts& Get() { return s_Counts; }

private:
    static inline TCounts s_Counts;
};

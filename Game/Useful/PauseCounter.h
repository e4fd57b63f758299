// A pause that nests: every pause needs its own resume before the owner runs again, and a
// resume with no pause left does nothing. The mission's goal and dialogue managers keep one
// each. Main thread only.
#pragma once

#include <cstdint>

class CPauseCounter
{
public:
    // true adds a pause, false takes one away (never below none).
    void Set(bool bPaused)
    {
        if (bPaused)
            ++m_iCount;
        else if (m_iCount > 0)
            --m_iCount;
    }
    int32_t GetCount() const { return m_iCount; }
    bool IsPaused() const { return m_iCount > 0; }

private:
    int32_t m_iCount = 0;
};

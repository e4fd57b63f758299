// A running script of the engine's scripting module, as far as the game asks of it: a script
// may be held in a wait of a number of seconds, which its Tick counts down; the script carries
// on once the wait has ended. WaitSeconds(0) (or any time of 0 or less) ends a wait at once.
// Counted: the engine holds the instance of a running script, and whoever keeps it beyond the
// script's end (a wait the game counts itself) holds a reference too and sees it ended.
// Main thread only.
#pragma once

#include "Platform/Vision/VRefCounter.h"

class VScriptInstance : public VRefCounter
{
public:
    // Holds the script for fSeconds (s); 0 or less ends the present wait.
    void WaitSeconds(float fSeconds);
    // True while the script is held.
    bool IsWaiting() const { return m_bWaiting; }
    // s left of the present wait; 0 when none.
    float GetWaitTime() const { return m_fWaitLeft; }
    // Counts the wait down by fDt (s); the wait ends when nothing is left. Returns true when the
    // script may run in this tick (no wait pending after the count).
    bool Tick(float fDt);
    // Number of waits that have ended (by running out or by WaitSeconds(0)).
    int GetResumeCount() const { return m_iResumes; }
    // The script it ran has ended (or failed, or was let go): a wait left on it ends and no
    // script goes on through it again.
    void End();
    bool HasEnded() const { return m_bEnded; }

private:
    bool m_bEnded = false;
    bool m_bWaiting = false;
    float m_fWaitLeft = 0.0f;
    int m_iResumes = 0;
};

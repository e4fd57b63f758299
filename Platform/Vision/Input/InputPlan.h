// The input plan of a headless run: what the player does on the keyboard and mouse, and when.
// A text file (SKARROW_INPUT_PLAN), one step a line, in seconds on the engine clock since the
// run started, or since the last wait:
//   wait <text>                           waits until the run log writes a line holding the text
//                                         (a state of the game the log names: "loading curtain:
//                                         covered CMainMenuFlashScene"), at most MAX_WAIT_TEXT
//                                         bytes; the times of the steps after it count from then
//   <seconds> key <name> down|up          a key of the key table (LinuxKeyTable.h) by its name
//   <seconds> mouse <dx> <dy>             the mouse moves by whole pixels (y downwards)
//   <seconds> mouse left|right|middle down|up
//   <seconds> mouse wheel <n>             the wheel turns n whole notches (positive away from the user)
// Blank lines and lines starting with '#' are skipped. Steps come in time order. A line that
// breaks a rule (an unknown word or key, a time that is not a decimal number, negative, beyond
// MAX_SECONDS or earlier than the line before (since the last wait), a wait without a text or
// with a longer one, a move beyond MAX_MOVE pixels, a wheel turn beyond
// MAX_WHEEL notches, words left over)
// is reported and left out; the rest of the plan plays. A file larger than MAX_FILE_SIZE, or
// with more than MAX_STEPS steps, is refused whole or cut there, and says so; a folder is refused.
//
// The headless window's message pump plays the steps whose time has come through the input
// layer's test access, as a windowed backend would feed the devices. Only the stand-ins read
// the plan; the game never does.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct VInputPlanStep
{
    enum EKind
    {
        KEY,
        MOUSE_MOVE,
        MOUSE_BUTTON,
        MOUSE_WHEEL,
        WAIT,
    };
    double m_fSeconds = 0.0;
    EKind m_eKind = KEY;
    int m_iControl = -1; // the engine control of a key or mouse button
    bool m_bDown = false;
    int m_iDX = 0; // pixels
    int m_iDY = 0;
    int m_iWheel = 0; // notches
    std::string m_sWaitFor; // a wait's text
};

class VInputPlan
{
public:
    static constexpr size_t MAX_FILE_SIZE = 64 * 1024; // bytes
    static constexpr size_t MAX_STEPS = 4096;
    static constexpr int MAX_MOVE = 10000;          // pixels a step, either way
    static constexpr int MAX_WHEEL = 1000;          // notches a step, either way
    static constexpr double MAX_SECONDS = 86400.0;  // a day
    static constexpr size_t MAX_WAIT_TEXT = 200;    // bytes

    // The steps of the text; each line left out adds one problem ("line 4: ...").
    static VInputPlan Parse(const std::string& sText, std::vector<std::string>& vProblems);
    // The file's steps; false (with the problem) when it cannot be read, is a folder or is too
    // large.
    static bool Load(const std::string& sFileName, VInputPlan& plan, std::vector<std::string>& vProblems);

    const std::vector<VInputPlanStep>& GetSteps() const { return m_vSteps; }
    size_t GetPlayedCount() const { return m_uNext; }
    // Plays every step not yet played whose time is at most fSeconds (on the plan's clock, from
    // the run's start), up to a wait: a wait watches the run log (LineWatch) from the moment the
    // wait before it was met (or the first play), so that it sees what the steps before it bring
    // about, and lets the steps after it go on once a line holding its text came. Mouse
    // moves move the cursor from where it is (the window's centre before the first move).
    void Play(double fSeconds, int iWindowWidth, int iWindowHeight);
    // The text of the wait the plan stands at; empty when it stands at none.
    std::string GetWaitingFor() const;

private:
    // Arms the watch with the first wait from step uFrom on, if there is one.
    void WatchNextWait(size_t uFrom);

    std::vector<VInputPlanStep> m_vSteps;
    size_t m_uNext = 0;
    double m_fSegmentStart = 0.0; // the plan's clock when the last wait was met, s
    bool m_bWaitLookedUp = false;
    bool m_bCursorPlaced = false;
    double m_fCursorX = 0.0;
    double m_fCursorY = 0.0;
};

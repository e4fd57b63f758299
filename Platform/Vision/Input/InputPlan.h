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
//   wait at most <limit> for <text>       a wait that gives up limit seconds after the step before it
//                                         (or its start) when no such line came, and says so; the
//                                         steps after it count from the moment it was met or gave up
//   <seconds> repeat <n> until <text>     the steps up to the next "<seconds> end" played as a round
//   <seconds> end                         again and again, at most n times (MAX_ROUNDS): a round's
//                                         steps count from its start, and it lasts the end's seconds
//                                         (above 0); before each round the run log is looked at, and
//                                         once a line holding the text came (from the moment a wait
//                                         would watch for it) the rounds stop; the steps after the
//                                         end count from the start of the round that did not play,
//                                         and the wait after the repeat watches from the moment the
//                                         repeat's line came
// Blank lines and lines starting with '#' are skipped. Steps come in time order. A line that
// breaks a rule (an unknown word or key, a time that is not a decimal number, negative, beyond
// MAX_SECONDS or earlier than the line before (since the last wait, or within a round), a wait
// without a text or with a longer one, a move beyond MAX_MOVE pixels, a wheel turn beyond
// MAX_WHEEL notches, words left over, a wait, repeat or end out of place)
// is reported and left out; the rest of the plan plays. A repeat without its end is left out with
// its steps. A file larger than MAX_FILE_SIZE, or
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
        REPEAT,
        REPEAT_END,
    };
    double m_fSeconds = 0.0;
    EKind m_eKind = KEY;
    int m_iControl = -1; // the engine control of a key or mouse button
    bool m_bDown = false;
    int m_iDX = 0; // pixels
    int m_iDY = 0;
    int m_iWheel = 0; // notches
    std::string m_sWaitFor; // a wait's or a repeat's text
    double m_fLimit = 0.0;  // a wait's seconds before it gives up; 0 waits on
    int m_iRounds = 0;      // a repeat's most rounds
    size_t m_uPair = 0;     // a repeat's end, an end's repeat (step indices)
    int m_iLine = 0;        // the plan's line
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
    static constexpr int MAX_ROUNDS = 1000;         // a repeat's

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
    // moves move the cursor from where it is (the window's centre before the first move). A key
    // or button that one play changed already is changed again only by the next play (a press
    // and its release due within one slow frame are seen as a press), and the steps after wait.
    void Play(double fSeconds, int iWindowWidth, int iWindowHeight);
    // The text of the wait the plan stands at; empty when it stands at none.
    std::string GetWaitingFor() const;
    // What the plays since the last call have to tell the run log (a wait given up, a repeat
    // ended), oldest first; naming the plan's lines, never the texts watched for.
    std::vector<std::string> TakeNotes();

private:
    // Arms the watch with the first wait or repeat from step uFrom on, if there is one.
    void WatchNextWait(size_t uFrom);
    // Leaves the repeat the plan stands at: the steps after its end count from fAt.
    void EndRepeat(double fAt, const char* szWhy);

    std::vector<VInputPlanStep> m_vSteps;
    size_t m_uNext = 0;
    double m_fSegmentStart = 0.0; // the plan's clock when the last wait was met, s
    bool m_bWaitLookedUp = false;
    bool m_bInRepeat = false;
    bool m_bRepeatLineCame = false; // within the current round
    int m_iRoundsPlayed = 0;
    double m_fRoundStart = 0.0; // the plan's clock when the current round started, s
    std::vector<std::string> m_vNotes;
    bool m_bCursorPlaced = false;
    double m_fCursorX = 0.0;
    double m_fCursorY = 0.0;
};

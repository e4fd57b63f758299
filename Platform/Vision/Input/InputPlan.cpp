/*
 * Reads a text plan of timed key and mouse input and plays it into the input devices frame by
 * frame. Load passes a file's text to Parse, which turns usable lines into steps and reports the
 * others; Play then performs the steps that have come due. Times count from the start of a
 * segment, which a passed wait or an ended repeat begins anew, and inside a repeat from the start
 * of the round. Waits and repeats look for run-log lines through LineWatch, which Play arms for
 * the next of them.
 */
#include "Platform/Vision/Input/InputPlan.h"

#include "Platform/Vision/Input/InputControls.h"
#include "Platform/Vision/Input/InputTestAccess.h"
#include "Platform/Vision/Input/LinuxKeyTable.h"
#include "Platform/Vision/Input/Mouse.h"
#include "Platform/Win32/LineWatch.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <sys/stat.h>

namespace
{
// The engine control of a key name of the key table, or -1.
int PlanKeyControl(const std::string& sName)
{
    int iCount = 0;
    const VLinuxKeyMapping* pTable = VGetLinuxKeyTable(iCount);
    for (int i = 0; i < iCount; ++i)
        if (sName == pTable[i].m_szName)
            return pTable[i].m_iControl;
    return -1;
}

// The engine control of a button's name, or -1. PlanStep relies on the -1 for "wheel" and for
// numbers to tell button lines from the other mouse lines.
int PlanMouseControl(const std::string& sName)
{
    if (sName == "left")
        return CT_MOUSE_LEFT_BUTTON;
    if (sName == "right")
        return CT_MOUSE_RIGHT_BUTTON;
    if (sName == "middle")
        return CT_MOUSE_MIDDLE_BUTTON;
    return -1;
}

// Writes bDown only for "down" and "up"; any other word returns false and leaves it alone.
bool PlanUpDown(const std::string& sWord, bool& bDown)
{
    if (sWord != "down" && sWord != "up")
        return false;
    bDown = sWord == "down";
    return true;
}

// Whether the word is written with decimal notation's characters alone (digits, signs, a point,
// an exponent's e): strtod reads hexadecimal and the names of infinities too, which a time is not.
// What strtod makes of the characters it takes is checked by its end.
bool PlanIsDecimal(const std::string& sWord) { return sWord.find_first_not_of("0123456789+-.eE") == std::string::npos; }

// The whole word as a decimal number within the range.
bool PlanNumber(const std::string& sWord, double fMin, double fMax, double& fValue)
{
    if (sWord.empty() || !PlanIsDecimal(sWord))
        return false;
    // strtod reports a number out of range through errno but does not clear it: "1e999" sets
    // ERANGE and is refused.
    errno = 0;
    char* pEnd = nullptr;
    fValue = std::strtod(sWord.c_str(), &pEnd);
    // The end check refuses words that only begin as a number: "1.5.2" stops at the second point.
    return errno == 0 && pEnd && *pEnd == '\0' && std::isfinite(fValue) && fValue >= fMin && fValue <= fMax;
}

// The whole word as a whole number within -iLimit..iLimit.
bool PlanWholeNumber(const std::string& sWord, int iLimit, int& iValue)
{
    if (sWord.empty())
        return false;
    char* pEnd = nullptr;
    // No errno is needed with a limit below LONG_MAX: a number too large for long comes back as
    // LONG_MAX or LONG_MIN and fails the limit. "3.5" stops at the point and is refused too.
    const long lValue = std::strtol(sWord.c_str(), &pEnd, 10);
    if (!pEnd || *pEnd != '\0' || lValue < -iLimit || lValue > iLimit)
        return false;
    iValue = static_cast<int>(lValue);
    return true;
}

// One decimal for the notes: 2 becomes "2.0".
std::string PlanSeconds(double fSeconds)
{
    char acText[32];
    std::snprintf(acText, sizeof(acText), "%.1f", fSeconds);
    return acText;
}

// The step of one line's words; the reason when there is none.
bool PlanStep(const std::vector<std::string>& vWords, double fEarliest, VInputPlanStep& step, std::string& sWhy)
{
    // Needs at least one word; Parse passes two to five. A fifth word makes the size differ from
    // 4, so a line with surplus words ends at the last message.
    if (!PlanNumber(vWords[0], 0.0, VInputPlan::MAX_SECONDS, step.m_fSeconds))
    {
        sWhy = "'" + vWords[0] + "' is not a time in seconds";
        return false;
    }
    // Equal times are allowed: such steps play in the order of their lines.
    if (step.m_fSeconds < fEarliest)
    {
        sWhy = "the time is earlier than the step before";
        return false;
    }
    if (vWords.size() == 4 && vWords[1] == "key")
    {
        step.m_eKind = VInputPlanStep::KEY;
        step.m_iControl = PlanKeyControl(vWords[2]);
        if (step.m_iControl < 0)
        {
            sWhy = "no key is named '" + vWords[2] + "'";
            return false;
        }
        if (!PlanUpDown(vWords[3], step.m_bDown))
        {
            sWhy = "a key goes 'down' or 'up'";
            return false;
        }
        return true;
    }
    if (vWords.size() == 4 && vWords[1] == "mouse" && PlanMouseControl(vWords[2]) >= 0)
    {
        step.m_eKind = VInputPlanStep::MOUSE_BUTTON;
        step.m_iControl = PlanMouseControl(vWords[2]);
        if (!PlanUpDown(vWords[3], step.m_bDown))
        {
            sWhy = "a mouse button goes 'down' or 'up'";
            return false;
        }
        return true;
    }
    if (vWords.size() == 4 && vWords[1] == "mouse" && vWords[2] == "wheel")
    {
        step.m_eKind = VInputPlanStep::MOUSE_WHEEL;
        if (!PlanWholeNumber(vWords[3], VInputPlan::MAX_WHEEL, step.m_iWheel))
        {
            sWhy = "a wheel turn is a whole number of notches, at most " + std::to_string(VInputPlan::MAX_WHEEL) +
                   " either way";
            return false;
        }
        return true;
    }
    // Takes any third word, so this test must stay behind those for buttons and wheel. A misspelt
    // button name therefore gets the message about moves.
    if (vWords.size() == 4 && vWords[1] == "mouse")
    {
        step.m_eKind = VInputPlanStep::MOUSE_MOVE;
        if (!PlanWholeNumber(vWords[2], VInputPlan::MAX_MOVE, step.m_iDX) ||
            !PlanWholeNumber(vWords[3], VInputPlan::MAX_MOVE, step.m_iDY))
        {
            sWhy = "a mouse move is two whole numbers of pixels, at most " + std::to_string(VInputPlan::MAX_MOVE) +
                   " either way";
            return false;
        }
        return true;
    }
    sWhy = "not '<seconds> key <name> down|up', '<seconds> mouse <dx> <dy>', '<seconds> mouse left|right|middle "
           "down|up' or '<seconds> mouse wheel <n>'";
    return false;
}
// The text of a line from its word at uWord on (the index of the blank-separated word), without
// the blanks around it; empty when the line has no such word.
std::string PlanTextFrom(const std::string& sLine, size_t uWord)
{
    // The blanks at which operator>> splits words, except the newline that getline removes, so
    // uWord counts as vWords does. With the carriage return among them, CRLF line ends leave
    // nothing on the text.
    const char* szBlanks = " \t\r\v\f";
    size_t uAt = sLine.find_first_not_of(szBlanks);
    // Each pass skips a word and the blanks behind it: for "wait  Level loaded" (two blanks) and
    // uWord 1, uAt goes from 0 to 4 and then to 6, the L.
    for (size_t u = 0; u < uWord && uAt != std::string::npos; ++u)
    {
        uAt = sLine.find_first_of(szBlanks, uAt);
        if (uAt != std::string::npos)
            uAt = sLine.find_first_not_of(szBlanks, uAt);
    }
    if (uAt == std::string::npos)
        return std::string();
    // Cut from the line rather than joined from words, so that blanks inside the text stay as
    // written.
    const size_t uEnd = sLine.find_last_not_of(szBlanks);
    return sLine.substr(uAt, uEnd + 1 - uAt);
}

// Common to waits and repeats; szWhat only names the kind in the message. As empty texts are
// refused, an empty string from GetWaitingFor can mean that no wait is on.
bool PlanWatchText(const std::string& sText, const char* szWhat, VInputPlanStep& step, std::string& sWhy)
{
    if (sText.empty())
    {
        sWhy = std::string("a ") + szWhat + " names the text of the run-log line it waits for";
        return false;
    }
    if (sText.size() > VInputPlan::MAX_WAIT_TEXT)
    {
        sWhy = std::string("a ") + szWhat + "'s text is longer than " + std::to_string(VInputPlan::MAX_WAIT_TEXT) +
               " bytes";
        return false;
    }
    step.m_sWaitFor = sText;
    return true;
}

// A wait's step: the line's text after the word "wait" (after "wait at most <limit> for" for a
// wait that gives up), without the blanks around it.
bool PlanWait(const std::string& sLine, const std::vector<std::string>& vWords, VInputPlanStep& step, std::string& sWhy)
{
    step.m_eKind = VInputPlanStep::WAIT;
    // These two words select the form with a limit, so a plain wait cannot look for a text that
    // begins with "at most".
    if (vWords.size() >= 3 && vWords[1] == "at" && vWords[2] == "most")
    {
        // A limit of 0 is refused because Play gives up only on limits above 0; such a wait would
        // have no end.
        if (vWords.size() < 5 || vWords[4] != "for" ||
            !PlanNumber(vWords[3], 0.0, VInputPlan::MAX_SECONDS, step.m_fLimit) || step.m_fLimit <= 0.0)
        {
            sWhy = "a wait that gives up is 'wait at most <seconds> for <text>', the seconds above 0 and at most " +
                   std::to_string(static_cast<int>(VInputPlan::MAX_SECONDS));
            return false;
        }
        return PlanWatchText(PlanTextFrom(sLine, 5), "wait", step, sWhy);
    }
    return PlanWatchText(PlanTextFrom(sLine, 1), "wait", step, sWhy);
}

// A repeat's step: "<seconds> repeat <n> until <text>" (the time already read).
bool PlanRepeat(const std::string& sLine, const std::vector<std::string>& vWords, VInputPlanStep& step, std::string& sWhy)
{
    step.m_eKind = VInputPlanStep::REPEAT;
    int iRounds = 0;
    if (vWords.size() < 4 || vWords[3] != "until" || !PlanWholeNumber(vWords[2], VInputPlan::MAX_ROUNDS, iRounds) ||
        iRounds < 1)
    {
        sWhy = "a repeat is '<seconds> repeat <n> until <text>', n from 1 to " + std::to_string(VInputPlan::MAX_ROUNDS);
        return false;
    }
    step.m_iRounds = iRounds;
    // In "10 repeat 3 until Level loaded" words 0 to 3 are the time, "repeat", the count and
    // "until", so the text starts at word 4.
    return PlanWatchText(PlanTextFrom(sLine, 4), "repeat", step, sWhy);
}
} // namespace

// A bad line is reported and left out while the rest is still read, so the plan returned may be
// shorter than the text or empty.
VInputPlan VInputPlan::Parse(const std::string& sText, std::vector<std::string>& vProblems)
{
    VInputPlan plan;
    std::istringstream lines(sText.size() > MAX_FILE_SIZE ? sText.substr(0, MAX_FILE_SIZE) : sText);
    if (sText.size() > MAX_FILE_SIZE)
        vProblems.push_back("the plan is larger than " + std::to_string(MAX_FILE_SIZE) + " bytes; read up to there");
    std::string sLine;
    int iLine = 0;
    // The smallest time the next line may have. It goes back to 0 wherever times count anew: after
    // a wait, after a repeat's first line and after its end.
    double fEarliest = 0.0;
    bool bInRepeat = false;
    size_t uRepeat = 0; // the open repeat's step
    const auto report = [&vProblems, &iLine](const std::string& sWhy) {
        vProblems.push_back("line " + std::to_string(iLine) + ": " + sWhy + "; the line is left out");
    };
    while (std::getline(lines, sLine))
    {
        ++iLine;
        std::istringstream words(sLine);
        std::vector<std::string> vWords;
        // Five words tell the forms apart and reveal a surplus word in those of four; the texts of
        // waits and repeats are taken from sLine instead.
        for (std::string sWord; words >> sWord && vWords.size() < 5;)
            vWords.push_back(sWord);
        if (vWords.empty() || vWords[0][0] == '#')
            continue;
        // Comes after the test for blank and comment lines, so that these do not raise the report
        // behind a full plan.
        if (plan.m_vSteps.size() >= MAX_STEPS)
        {
            vProblems.push_back("line " + std::to_string(iLine) + ": more than " + std::to_string(MAX_STEPS) +
                                " steps; the rest is left out");
            break;
        }
        VInputPlanStep step;
        step.m_iLine = iLine;
        std::string sWhy;
        if (vWords[0] == "wait")
        {
            // During the rounds LineWatch is needed for the repeat's own line, which leaves no
            // place for a wait's line.
            if (bInRepeat)
                report("a wait within a repeat's rounds");
            else if (!PlanWait(sLine, vWords, step, sWhy))
                report(sWhy);
            else
            {
                // A wait that gives up counts its seconds from the step before it.
                step.m_fSeconds = fEarliest;
                fEarliest = 0.0;
                plan.m_vSteps.push_back(step);
            }
            continue;
        }
        // A repeat or end whose time is bad is not handled in this block; it falls through to
        // PlanStep, which refuses the time with its message.
        const bool bBlock = vWords.size() >= 2 && (vWords[1] == "repeat" || vWords[1] == "end");
        if (bBlock && PlanNumber(vWords[0], 0.0, MAX_SECONDS, step.m_fSeconds))
        {
            // For an end this also means that a round cannot be shorter than the time of its last
            // step.
            if (step.m_fSeconds < fEarliest)
                report("the time is earlier than the step before");
            else if (vWords[1] == "repeat")
            {
                if (bInRepeat)
                    report("a repeat within a repeat's rounds");
                else if (!PlanRepeat(sLine, vWords, step, sWhy))
                    report(sWhy);
                else
                {
                    bInRepeat = true;
                    uRepeat = plan.m_vSteps.size();
                    fEarliest = 0.0;
                    plan.m_vSteps.push_back(step);
                }
            }
            else if (!bInRepeat)
                report("an end without a repeat");
            else if (vWords.size() != 2 || step.m_fSeconds <= 0.0)
                report("a repeat's end is '<seconds> end', the length of a round above 0");
            else
            {
                step.m_eKind = VInputPlanStep::REPEAT_END;
                // The two steps point at each other: Play goes from the end back to the repeat for
                // the next round, and from the repeat past the end when it is over.
                step.m_uPair = uRepeat;
                plan.m_vSteps[uRepeat].m_uPair = plan.m_vSteps.size();
                plan.m_vSteps.push_back(step);
                bInRepeat = false;
                fEarliest = 0.0;
            }
            continue;
        }
        // With a single word PlanStep is not called, so sWhy stays empty and the other message is
        // used.
        if (vWords.size() < 2 || !PlanStep(vWords, fEarliest, step, sWhy))
        {
            report(sWhy.empty() ? "a time alone" : sWhy);
            continue;
        }
        fEarliest = step.m_fSeconds;
        plan.m_vSteps.push_back(step);
    }
    // Only an end line sets a repeat's m_uPair, which Play follows, so an open repeat must not
    // stay in the plan. This is also reached when the step limit stops the reading inside a
    // repeat.
    if (bInRepeat)
    {
        vProblems.push_back("line " + std::to_string(plan.m_vSteps[uRepeat].m_iLine) +
                            ": a repeat without its end; it is left out with its steps");
        plan.m_vSteps.resize(uRepeat);
    }
    return plan;
}

// On false the plan passed in is untouched; on true it is replaced, play state included, and
// vProblems may still name lines left out.
bool VInputPlan::Load(const std::string& sFileName, VInputPlan& plan, std::vector<std::string>& vProblems)
{
    FILE* pFile = std::fopen(sFileName.c_str(), "rb");
    if (!pFile)
    {
        vProblems.push_back(std::string("cannot be read (") + std::strerror(errno) + ")");
        return false;
    }
    // A folder opens like a file and reads as nothing; it is no plan.
    struct stat status = {};
    if (fstat(fileno(pFile), &status) == 0 && S_ISDIR(status.st_mode))
    {
        std::fclose(pFile);
        vProblems.push_back("is a folder, not a file; no plan is played");
        return false;
    }
    std::string sText;
    char acBuffer[4096];
    size_t uRead = 0;
    // Stops once the limit is passed, so a huge file costs at most one buffer more than
    // MAX_FILE_SIZE in memory.
    while ((uRead = std::fread(acBuffer, 1, sizeof(acBuffer), pFile)) > 0 && sText.size() <= MAX_FILE_SIZE)
        sText.append(acBuffer, uRead);
    std::fclose(pFile);
    if (sText.size() > MAX_FILE_SIZE)
    {
        vProblems.push_back("is larger than " + std::to_string(MAX_FILE_SIZE) + " bytes; no plan is played");
        return false;
    }
    plan = Parse(sText, vProblems);
    return true;
}

// Meant to be called each frame with a time that does not run backwards. The loop performs steps
// from m_uNext on and returns at the first one not yet due, so a slow frame catches up on several
// at once.
void VInputPlan::Play(double fSeconds, int iWindowWidth, int iWindowHeight)
{
    // The window size matters at the first call only: 1280 by 720 puts the cursor at 640, 360, and
    // moves add to that.
    if (!m_bCursorPlaced)
    {
        m_fCursorX = 0.5 * iWindowWidth;
        m_fCursorY = 0.5 * iWindowHeight;
        m_bCursorPlaced = true;
        VInputTestAccess::SetMouseCursor(static_cast<float>(m_fCursorX), static_cast<float>(m_fCursorY));
    }
    // The next wait watches the log from the start of the steps before it, so that a line those
    // steps bring about at once is not missed.
    if (!m_bWaitLookedUp)
        WatchNextWait(m_uNext);
    // A repeat's line that comes within a round lets the round play on, but the next wait watches
    // from then on.
    if (m_bInRepeat && !m_bRepeatLineCame && LineWatch::Reached())
    {
        m_bRepeatLineCame = true;
        LineWatch::Disarm();
        // m_uNext lies inside the round here and repeats do not nest, so the nearest REPEAT before
        // it is the open one. Its pair is the end step, and the next wait is sought behind that.
        for (size_t u = m_uNext; u > 0; --u)
            if (m_vSteps[u - 1].m_eKind == VInputPlanStep::REPEAT)
            {
                WatchNextWait(m_vSteps[u - 1].m_uPair + 1);
                break;
            }
    }
    // The keys and buttons this play changed: a press and its release due in the same frame (a
    // slow frame) go over two frames, so the game sees the press.
    std::vector<int> vChanged;
    while (m_uNext < m_vSteps.size())
    {
        const VInputPlanStep& step = m_vSteps[m_uNext];
        if (step.m_eKind == VInputPlanStep::WAIT)
        {
            // With the segment started at 0, a last step at 2 and "wait at most 5", the wait gives
            // up at 7.
            const double fGiveUpAt = m_fSegmentStart + step.m_fSeconds + step.m_fLimit;
            // The line is tested before the limit, so it wins when both hold in the same frame.
            // Later times then count from this frame.
            if (LineWatch::Reached())
                m_fSegmentStart = fSeconds;
            else if (step.m_fLimit > 0.0 && fSeconds >= fGiveUpAt)
            {
                // Counts on from the moment the limit ran out, not from the frame that noticed it:
                // after giving up at 7, seen at 7.3, a step at 0.5 is due at 7.5.
                m_fSegmentStart = fGiveUpAt;
                m_vNotes.push_back("input plan: the wait of line " + std::to_string(step.m_iLine) + " gave up after " +
                                   PlanSeconds(step.m_fLimit) + " s without its line; the plan goes on");
            }
            else
                return;
            LineWatch::Disarm();
            WatchNextWait(++m_uNext);
            continue;
        }
        if (step.m_eKind == VInputPlanStep::REPEAT)
        {
            // True only on arrival from the steps before; a return from the end step must keep the
            // round count and the round's start.
            if (!m_bInRepeat)
            {
                if (step.m_fSeconds > fSeconds - m_fSegmentStart)
                    return;
                m_bInRepeat = true;
                m_iRoundsPlayed = 0;
                m_fRoundStart = m_fSegmentStart + step.m_fSeconds;
            }
            // Each round starts only while the line has not come.
            if (m_bRepeatLineCame || LineWatch::Reached())
            {
                EndRepeat(m_fRoundStart, "its line came");
                continue;
            }
            if (m_iRoundsPlayed >= step.m_iRounds)
            {
                EndRepeat(m_fRoundStart, "its line did not come");
                continue;
            }
            ++m_iRoundsPlayed;
            ++m_uNext;
            continue;
        }
        if (step.m_eKind == VInputPlanStep::REPEAT_END)
        {
            if (step.m_fSeconds > fSeconds - m_fRoundStart)
                return;
            // Adds the round's length instead of taking the current time, so slow frames do not
            // shift the rounds: a repeat at 10 with its end at 2 has rounds at 10, 12 and 14.
            m_fRoundStart += step.m_fSeconds;
            m_uNext = step.m_uPair;
            continue;
        }
        if (step.m_fSeconds > fSeconds - (m_bInRepeat ? m_fRoundStart : m_fSegmentStart))
            return;
        if (step.m_eKind == VInputPlanStep::KEY || step.m_eKind == VInputPlanStep::MOUSE_BUTTON)
        {
            // Buttons are turned negative so that one list holds both kinds without a clash: the
            // left button, 31, becomes -32.
            const int iControl = step.m_eKind == VInputPlanStep::KEY ? step.m_iControl : -1 - step.m_iControl;
            // Returns without advancing m_uNext, so this step and those behind it keep their order
            // for the next call. With a press at 1.0 and its release at 1.05, a frame at 1.1 plays
            // the press alone.
            if (std::find(vChanged.begin(), vChanged.end(), iControl) != vChanged.end())
                return;
            vChanged.push_back(iControl);
        }
        switch (step.m_eKind)
        {
        case VInputPlanStep::KEY:
            VInputTestAccess::SetKeyValue(step.m_iControl, step.m_bDown ? 1.0f : 0.0f);
            break;
        case VInputPlanStep::MOUSE_BUTTON:
            VInputTestAccess::SetMouseButton(step.m_iControl, step.m_bDown);
            break;
        case VInputPlanStep::MOUSE_MOVE:
            // The plan gives relative moves but the cursor is set to a position, so the sum is
            // kept here; it is not held within the window.
            m_fCursorX += step.m_iDX;
            m_fCursorY += step.m_iDY;
            VInputTestAccess::SetMouseCursor(static_cast<float>(m_fCursorX), static_cast<float>(m_fCursorY));
            break;
        case VInputPlanStep::MOUSE_WHEEL:
            VInputTestAccess::TurnMouseWheel(step.m_iWheel);
            break;
        default:
            break;
        }
        ++m_uNext;
    }
}

// m_uNext must stand on the REPEAT step. fAt is the end of the last round, or the repeat's own
// time when no round was played, and later times count from it: three rounds of 2 s from 10 end at
// 16, so a step at 1 is due at 17.
void VInputPlan::EndRepeat(double fAt, const char* szWhy)
{
    const VInputPlanStep& repeat = m_vSteps[m_uNext];
    m_vNotes.push_back("input plan: the repeat of line " + std::to_string(repeat.m_iLine) + " ended after " +
                       std::to_string(m_iRoundsPlayed) + (m_iRoundsPlayed == 1 ? " round: " : " rounds: ") + szWhy);
    m_bInRepeat = false;
    m_fSegmentStart = fAt;
    m_uNext = repeat.m_uPair + 1;
    // The next wait watches already when the line came within a round.
    if (!m_bRepeatLineCame)
    {
        LineWatch::Disarm();
        WatchNextWait(m_uNext);
    }
    m_bRepeatLineCame = false;
}

// The swap leaves m_vNotes empty, so each note is handed out once.
std::vector<std::string> VInputPlan::TakeNotes()
{
    std::vector<std::string> vNotes;
    vNotes.swap(m_vNotes);
    return vNotes;
}

// Arms LineWatch for the first wait or repeat from uFrom on, and for nothing when none is left,
// which is why callers disarm the old text first. The flag is set in both cases, so Play does not
// search again each frame.
void VInputPlan::WatchNextWait(size_t uFrom)
{
    m_bWaitLookedUp = true;
    for (size_t u = uFrom; u < m_vSteps.size(); ++u)
        if (m_vSteps[u].m_eKind == VInputPlanStep::WAIT || m_vSteps[u].m_eKind == VInputPlanStep::REPEAT)
        {
            LineWatch::Arm(m_vSteps[u].m_sWaitFor);
            return;
        }
}

// Gives a text only while the plan stands at a wait; during timed steps, in a repeat and after the
// last step it is empty.
std::string VInputPlan::GetWaitingFor() const
{
    return m_uNext < m_vSteps.size() && m_vSteps[m_uNext].m_eKind == VInputPlanStep::WAIT ? m_vSteps[m_uNext].m_sWaitFor
                                                                                          : std::string();
}

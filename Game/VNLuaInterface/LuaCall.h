// One script call's arguments, read by its function's rules without raising a script error.
// A required argument that is missing or of the wrong kind reads as "", 0 or false and marks
// the call as failed: a command then calls nothing and a query pushes its default. An optional
// argument that is absent takes its default; one of the wrong kind is reported and takes its
// default too. Every report is one bad-input line of the mission script naming the function
// and the argument, said once per function and argument in a run (up to MAX_REPORTS pairs);
// later ones reach the report routine only.
//
// Kinds: a text is a string or a number (a number is handed on as its decimal text); a number
// is a number or a string that reads as one, finite and within the float range; an integer is
// such a number truncated toward zero through 64 bits, whose low 32 bits are kept (so masks
// written as 0xFFFFFFF0 keep their bits); a flag is a boolean only.
#pragma once

#include "OrvexEngine/Interface/Useful/Report.h"

#include <cstdint>

struct lua_State;

class CLuaCall
{
public:
    static constexpr int32_t MAX_REPORTS = 1024;

    // szFunction: the script function's name ("GAME_SetActive"), a literal.
    CLuaCall(lua_State* pState, const char* szFunction);

    int32_t GetCount() const { return m_iCount; }
    const char* GetFunction() const { return m_szFunction; }
    // No required argument read so far was missing or of the wrong kind.
    bool IsValid() const { return m_bValid; }
    // Marks the call as failed after a check of the function's own (said by the function).
    void Invalidate() { m_bValid = false; }

    // Count rules: false, with a report naming the first missing or first extra argument, when
    // broken. Only the arguments read decide whether the call is valid.
    bool AtLeast(int32_t iCount);
    bool Exactly(int32_t iCount);

    // Required arguments (1-based index).
    const char* Text(int32_t iIndex);
    float Number(int32_t iIndex);
    int32_t Integer(int32_t iIndex);
    bool Flag(int32_t iIndex);
    // A number tested as a text: a string or a number passes; a string that does not read as a
    // finite number within the float range is handed on as 0.
    float NumberFromText(int32_t iIndex);

    // Optional arguments: the default when absent or (reported) of the wrong kind.
    const char* TextOr(int32_t iIndex, const char* szDefault);
    float NumberOr(int32_t iIndex, float fDefault);
    int32_t IntegerOr(int32_t iIndex, int32_t iDefault);
    bool FlagOr(int32_t iIndex, bool bDefault);

    // The bad-input line for argument iIndex (0 for the call as a whole), once per function
    // and argument.
    void Report(int32_t iIndex, const char* szProblem);
    // What a script function found wrong with argument iIndex (0: the call as a whole): a
    // bad-input line of the mission script the first time for the function and argument (up to
    // MAX_REPORTS pairs in a run), a report every time.
    static void ReportArgument(const char* szFunction, int32_t iIndex, const char* szFormat, ...)
        ORVEX_PRINTF_LIKE(3, 4);

    // A name the script gave as argument iIndex that names nothing the game has (szWhat, "sound
    // event"): "<function>: argument N \"<name>\" names no <what>; <szOutcome>" as a bad-input
    // line of the mission script the first time for the function and name (up to MAX_REPORTS
    // pairs in a run), a report every time.
    static void ReportUnknownName(const char* szFunction, int32_t iIndex, const char* szName, const char* szWhat,
                                  const char* szOutcome);

    // Forgets which pairs were reported (for tests).
    static void ForgetReports();

    // The integer a number stands for: truncated toward zero through 64 bits, low 32 bits kept;
    // false for a number that is not finite or lies beyond the 64-bit range.
    static bool ToInteger(double fValue, int32_t& iResult);

private:
    enum EKind
    {
        KIND_TEXT,
        KIND_NUMBER,
        KIND_INTEGER,
        KIND_FLAG,
    };
    // Reports the first argument that a count rule of iCount misses.
    void CountMissing(int32_t iCount);
    // Checks argument iIndex against the kind; false (reported) when absent or mistyped.
    bool Check(int32_t iIndex, EKind eKind, bool bRequired);

    lua_State* m_pState;
    const char* m_szFunction;
    int32_t m_iCount;
    bool m_bValid = true;
};

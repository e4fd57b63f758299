// A movie's script: one Lua 5.1 state per playing movie, with a small library (GFxMovieFile.h
// lists it) and no access to files, the process or the Lua loader. Every entry into the script
// is a protected call; the script's memory is capped and every outermost entry (the first
// frame, an Advance, an event, an Invoke, with the program's functions it calls in between)
// has an instruction budget and a time budget (the time the library's C functions take counts,
// the time spent in the program's functions does not), so a broken or hostile movie fails with
// a line in the log instead of crashing or hanging the program. An entry that runs out of its
// budget ends there; the movie stays usable.
//
// Values of the script reach the program as Scaleform::GFx::Value; managed values hold a
// reference in the state's registry (ObjectRef), which keeps the state open. Used by one
// thread at a time.
#pragma once

#include "Platform/GFx/GFxLog.h"
#include "Platform/GFx/GFxValue.h"
#include "Platform/Win32/RunBudget.h"

#include <cstdint>
#include <string>
#include <vector>

struct lua_State;

namespace Scaleform
{
namespace GFx
{
class FSCommandHandler;
class Movie;

class ScriptVM : public RefCountBase
{
public:
    // bytes of Lua memory a movie may hold
    static constexpr size_t DEFAULT_MEMORY_LIMIT = 32u * 1024u * 1024u;
    // Lua instructions one outermost entry may run
    static constexpr int64_t DEFAULT_INSTRUCTION_LIMIT = 20000000;
    // Seconds one outermost entry may run, less the time the program's functions take.
    static constexpr double DEFAULT_TIME_LIMIT = 1.0;
    // Log lines one movie writes about its own faults; later ones are counted only.
    static constexpr int MAX_LOGGED_ERRORS = 20;
    // Log lines one movie writes with trace or print, and the longest; later ones are dropped.
    static constexpr int MAX_LOGGED_TRACES = 200;
    static constexpr size_t MAX_TRACE_LENGTH = 1024;
    // Items one frame's picture keeps (draw), and the longest item name.
    static constexpr size_t MAX_FRAME_ITEMS = 256;
    static constexpr size_t MAX_ITEM_NAME = 128;
    // Arguments passed to or from a function call.
    static constexpr unsigned MAX_CALL_ARGS = 64;
    // The longest dotted path looked up.
    static constexpr size_t MAX_PATH_LENGTH = 256;

    ScriptVM(const std::string& sName, Log* pLog, FSCommandHandler* pFSCommandHandler);
    ~ScriptVM() override;

    // Opens the state and runs the script's top level; false (logged) when the script does
    // not compile, fails or runs out of its budget.
    bool Start(const std::string& sScript, int iStageWidth, int iStageHeight, int iFrameRate);
    bool IsStarted() const { return m_bStarted; }

    // The movie that plays the script (not held), or null once it is gone.
    void SetMovie(Movie* pMovie) { m_pMovie = pMovie; }
    Movie* GetMovie() const { return m_pMovie; }

    // Calls the function at a dotted path. bQuiet: a missing function is not logged.
    bool Call(const char* szPath, const Value* pArgs, unsigned uCount, Value* pResult, bool bQuiet);
    bool HasFunction(const char* szPath);
    bool GetPath(const char* szPath, Value* pValue);
    bool SetPath(const char* szPath, const Value& value);

    // The operations of managed values of this script.
    bool SetMember(const Value& object, const char* szName, const Value& value);
    bool GetMember(const Value& object, const char* szName, Value* pValue);
    bool PushBack(const Value& array, const Value& value);
    unsigned GetArraySize(const Value& array);
    bool GetElement(const Value& array, unsigned uIndex, Value* pValue);
    void CreateFunction(Value* pValue, FunctionHandler* pHandler, void* pUserData);
    void CreateArray(Value* pValue);
    void CreateObject(Value* pValue);

    // The picture of the frame being run: cleared by BeginFrame, filled by draw().
    void BeginFrame() { m_FrameItems.clear(); }
    const std::vector<std::string>& GetFrameItems() const { return m_FrameItems; }

    // Gives back the registry slot of a managed value (ObjectRef's destructor).
    void Unref(int iRef);

    // Writes one line about the movie to the log, counted against MAX_LOGGED_ERRORS when bError,
    // else against MAX_LOGGED_TRACES.
    void LogLine(LogMessageId eId, bool bError, const char* szText);

    size_t GetMemoryUsed() const { return m_Budget.GetMemoryUsed(); }
    int64_t GetInstructionsOfLastEntry() const { return m_Budget.GetInstructions(); }
    const std::string& GetName() const { return m_sName; }

    // Test access (GFxTestAccess.h): the memory and instruction limits of the scripts started
    // from now on, and the time limit of every entry into a script that begins from now on.
    static void SetLimits(size_t uMemoryLimit, int64_t iInstructionLimit);
    static void SetTimeLimit(double fSeconds);
    static void ResetLimits();

private:
    friend struct ScriptAccess;

    // Runs fn(L, ctx) in protected mode inside the budget; false (logged with szWhat) on a Lua
    // error.
    bool Protected(int (*fn)(lua_State*), void* pContext, const char* szWhat);

    lua_State* m_pState = nullptr;
    std::string m_sName;
    Ptr<Log> m_spLog;
    Ptr<FSCommandHandler> m_spFSCommandHandler;
    Movie* m_pMovie = nullptr;
    bool m_bStarted = false;
    // The script's memory, and the instructions and time of its outermost entry (the program's
    // functions' time given back).
    CRunBudget m_Budget;
    int m_iLoggedErrors = 0;
    int m_iLoggedTraces = 0;
    std::vector<std::string> m_FrameItems;
    // The program invoked a program function by its path without a result: the call it makes
    // next gets no result value.
    bool m_bNextCallWithoutResult = false;
    std::string m_sScratch; // text built while Lua may raise (never a local)
    std::u16string m_sScratchW;
};
} // namespace GFx
} // namespace Scaleform

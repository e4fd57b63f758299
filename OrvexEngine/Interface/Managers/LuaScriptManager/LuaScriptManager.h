// The script manager: the face the engine object owns (GetLuaScriptManager) over
// CLuaScriptManagerImpl (OrvexEngine/Implementation/Managers/LuaScriptManager/LuaScriptManagerImpl.h),
// which runs Lua 5.1, built inside the face. It loads the one script of the current mission,
// registers C functions as Lua globals, calls a global script function by name with typed
// arguments, and unloads the script. Registered functions stay for the whole run, visible to
// every script loaded later. Every call into Lua is protected and has a budget (memory, and the
// instructions and time of the call, the time spent in registered functions excepted): a script
// error or a call over its budget is reported with Lua's message and the caller goes on. Main
// thread only. A script function may also run as a script thread that waits and goes on in later
// frames (ExecuteFunctionAsThread); unloading the script lets its threads go.
#pragma once

#include "OrvexEngine/Interface/Useful/BaseFace.h"

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

struct lua_State;
class CLuaScriptManagerImpl;

// A C function a script can call: it takes the script state and returns the number of values
// it pushed (the same type as Lua's lua_CFunction).
using OrvexLuaFunction = int (*)(lua_State*);

template <>
struct TFaceStorage<CLuaScriptManagerImpl>
{
    static constexpr size_t kSize = 192;
};

// The arguments of a script call, each with its kind. An argument format names the kinds with
// one letter each, in order: 's' a text, 'i' a whole number, 'f' a number, 'b' a true or false.
class CLuaArguments
{
public:
    enum EKind
    {
        KIND_TEXT = 's',
        KIND_INTEGER = 'i',
        KIND_NUMBER = 'f',
        KIND_BOOLEAN = 'b',
    };
    struct SArgument
    {
        EKind m_eKind;
        std::string m_sText;
        int64_t m_iInteger = 0;
        double m_fNumber = 0.0;
        bool m_bBoolean = false;
    };

    // A null text is the empty text.
    CLuaArguments& AddText(const char* szText);
    CLuaArguments& AddInteger(int64_t iValue);
    CLuaArguments& AddNumber(double fValue);
    CLuaArguments& AddBoolean(bool bValue);

    int32_t GetCount() const { return static_cast<int32_t>(m_vArguments.size()); }
    const SArgument& Get(int32_t iIndex) const { return m_vArguments[static_cast<size_t>(iIndex)]; }
    // The format these arguments make ("ssi" for two texts and a whole number).
    std::string GetFormat() const;

    // Gathers variable arguments by a format (a null format is empty): 's' const char*, 'i' int,
    // 'f' double (a float is passed as one), 'b' int (a bool is passed as one). False, reported,
    // for a letter that names no kind; the arguments are then not read further.
    static bool Collect(const char* szFormat, va_list args, CLuaArguments& arguments);

private:
    std::vector<SArgument> m_vArguments;
};

// What the last call of a script function came to.
enum EScriptCallOutcome : int32_t
{
    SCRIPT_CALL_DONE = 0,      // the function ran to its end
    SCRIPT_CALL_NO_SCRIPT,     // no script is loaded (or no name was given)
    SCRIPT_CALL_NO_FUNCTION,   // the script has no function of that name
    SCRIPT_CALL_BAD_ARGUMENTS, // the arguments do not match their format: nothing was called
    SCRIPT_CALL_FAILED,        // the function raised an error (reported)
    SCRIPT_CALL_OVER_BUDGET,   // the function ran out of its budget and was stopped (reported)
};

// The script manager's operations in their order.
class ILuaScriptManagerInterface
{
public:
    // Loads the script file (through the data roots) and runs its main chunk; a script that
    // cannot be loaded or run shows the fatal-exit message, then ends the program at once
    // (the immediate quit: exit code 0 once the store client is shut down).
    virtual void LoadFileScript(const char* szFileName) = 0;
    // Makes the C function the global of that name (replacing one of the same name).
    virtual void RegisterFunction(const char* szName, OrvexLuaFunction pFunction) = 0;
    // Calls the script's global function with the arguments the format describes (see
    // CLuaArguments); false when no script is loaded, the function is missing, the arguments do
    // not match the format, the call raised an error (reported with Lua's message) or ran out of
    // its budget (stopped there and reported).
    virtual bool ExecuteFunction(const char* szName, const char* szFormat, ...) = 0;
    // Kilobytes the script state uses.
    virtual int32_t GetMemoryUsage() = 0;
    // Does nothing.
    virtual void Reserved() = 0;
    // Forgets the script and collects its garbage; registered functions stay.
    virtual void UnloadScript() = 0;
    virtual ~ILuaScriptManagerInterface() = default;
};

class CLuaScriptManager : public ILuaScriptManagerInterface, public CBaseFace, public TFace<CLuaScriptManagerImpl>
{
public:
    CLuaScriptManager();
    ~CLuaScriptManager() override;

    void LoadFileScript(const char* szFileName) override;
    void RegisterFunction(const char* szName, OrvexLuaFunction pFunction) override;
    // Collects the variable arguments by the format and calls ExecuteFunctionV.
    bool ExecuteFunction(const char* szName, const char* szFormat, ...) override;
    int32_t GetMemoryUsage() override;
    void Reserved() override;
    void UnloadScript() override;
    // The same call with the arguments already gathered (for callers that hold a list, such as
    // the goal manager's object names); szFormat must describe them.
    virtual bool ExecuteFunctionV(const char* szName, const char* szFormat, const CLuaArguments& arguments);
    // What the last call (ExecuteFunction, ExecuteFunctionV or ExecuteFunctionAsThread) came to.
    EScriptCallOutcome GetLastCallOutcome() const;
    // Calls the script's global function (no arguments) as a script thread of its own: the
    // thread has an engine script instance (VScriptInstance), kept in the state's globals under
    // the thread as a light userdata, through which a registered function may hold it and yield
    // (the game's GAME_WaitSeconds). The function runs at once until it ends or yields; a
    // thread that yielded is kept and goes on in UpdateThreads. False as ExecuteFunction.
    virtual bool ExecuteFunctionAsThread(const char* szName);
    // Counts every kept thread's instance wait down by fDt (s) and resumes the threads whose
    // instance no longer waits; a thread that ends or fails (reported) is let go.
    virtual void UpdateThreads(float fDt);
    // Script threads kept (yielded and not yet ended).
    int32_t GetThreadCount() const;

    CLuaScriptManagerImpl* GetImpl() const { return GetImplementation(); }

    static const char* const kInterfaceSource;
};

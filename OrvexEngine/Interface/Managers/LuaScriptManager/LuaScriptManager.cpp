/*
 * Lets the program load Lua scripts and call their functions. A call with variable arguments is
 * first turned into a CLuaArguments list by Collect, following the format string, and then takes
 * the same path as ExecuteFunctionV. The manager itself only forwards to its implementation
 * object, which it creates in its constructor and destroys in its destructor.
 */
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"

#include "OrvexEngine/Implementation/Managers/LuaScriptManager/LuaScriptManagerImpl.h"
#include "OrvexEngine/Interface/Useful/Report.h"

CLuaArguments& CLuaArguments::AddText(const char* szText)
{
    // A null text is stored as an empty string, since std::string cannot be built from null.
    SArgument argument{KIND_TEXT, szText ? szText : ""};
    m_vArguments.push_back(std::move(argument));
    return *this;
}

CLuaArguments& CLuaArguments::AddInteger(int64_t iValue)
{
    // The kind tells which field holds the value; the text stays empty for kinds other than text.
    SArgument argument{KIND_INTEGER, std::string()};
    argument.m_iInteger = iValue;
    m_vArguments.push_back(std::move(argument));
    return *this;
}

CLuaArguments& CLuaArguments::AddNumber(double fValue)
{
    SArgument argument{KIND_NUMBER, std::string()};
    argument.m_fNumber = fValue;
    m_vArguments.push_back(std::move(argument));
    return *this;
}

CLuaArguments& CLuaArguments::AddBoolean(bool bValue)
{
    SArgument argument{KIND_BOOLEAN, std::string()};
    argument.m_bBoolean = bValue;
    m_vArguments.push_back(std::move(argument));
    return *this;
}

std::string CLuaArguments::GetFormat() const
{
    std::string sFormat;
    // Each kind's value is its format character, so the format is the kinds in the order they were
    // added.
    for (const SArgument& argument : m_vArguments)
        sFormat.push_back(static_cast<char>(argument.m_eKind));
    return sFormat;
}

// Reads one argument per format character, left to right. A null format counts as empty and
// succeeds with no arguments.
bool CLuaArguments::Collect(const char* szFormat, va_list args, CLuaArguments& arguments)
{
    for (const char* p = szFormat ? szFormat : ""; *p; ++p)
    {
        switch (*p)
        {
        case KIND_TEXT: arguments.AddText(va_arg(args, const char*)); break;
        // Variable arguments are promoted, so bool is read as int and float as double. Integers
        // must be passed as int; a wider value needs AddInteger and ExecuteFunctionV.
        case KIND_INTEGER: arguments.AddInteger(va_arg(args, int)); break;
        case KIND_NUMBER: arguments.AddNumber(va_arg(args, double)); break;
        case KIND_BOOLEAN: arguments.AddBoolean(va_arg(args, int) != 0); break;
        default:
            ORVEX_REPORT("CLuaArguments::Collect", "Argument format \"%s\": '%c' names no argument kind", szFormat, *p);
            // Reading has to stop here: without a known kind, the type of the next argument is
            // unknown too. Arguments already read stay in the list.
            return false;
        }
    }
    return true;
}

const char* const CLuaScriptManager::kInterfaceSource = "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager";

CLuaScriptManager::CLuaScriptManager() : CBaseFace(kInterfaceSource) { ConstructImplementation(this, FaceDataAsBase(GetFaceData())); }

CLuaScriptManager::~CLuaScriptManager() { DestroyImplementation(); }

void CLuaScriptManager::LoadFileScript(const char* szFileName) { GetImplementation()->LoadFileScript(szFileName); }

void CLuaScriptManager::RegisterFunction(const char* szName, OrvexLuaFunction pFunction)
{
    GetImplementation()->RegisterFunction(szName, pFunction);
}

bool CLuaScriptManager::ExecuteFunction(const char* szName, const char* szFormat, ...)
{
    CLuaArguments arguments;
    va_list args;
    va_start(args, szFormat);
    const bool bCollected = CLuaArguments::Collect(szFormat, args, arguments);
    // Ends the argument list before the result is tested, so the refusing path is covered as well.
    va_end(args);
    if (!bCollected)
    {
        // The script function is not called after a bad format; the implementation is only told of
        // the refusal.
        GetImplementation()->RefuseArguments();
        return false;
    }
    return GetImplementation()->ExecuteFunctionV(szName, szFormat, arguments);
}

int32_t CLuaScriptManager::GetMemoryUsage() { return GetImplementation()->GetMemoryUsage(); }
void CLuaScriptManager::Reserved() { GetImplementation()->Reserved(); }
void CLuaScriptManager::UnloadScript() { GetImplementation()->UnloadScript(); }

// For callers that already hold an argument list; Collect and its check of the format are not used
// here.
bool CLuaScriptManager::ExecuteFunctionV(const char* szName, const char* szFormat, const CLuaArguments& arguments)
{
    return GetImplementation()->ExecuteFunctionV(szName, szFormat, arguments);
}

EScriptCallOutcome CLuaScriptManager::GetLastCallOutcome() const { return GetImplementation()->GetLastCallOutcome(); }

bool CLuaScriptManager::ExecuteFunctionAsThread(const char* szName)
{
    return GetImplementation()->ExecuteFunctionAsThread(szName);
}

void CLuaScriptManager::UpdateThreads(float fDt) { GetImplementation()->UpdateThreads(fDt); }

int32_t CLuaScriptManager::GetThreadCount() const { return GetImplementation()->GetThreadCount(); }

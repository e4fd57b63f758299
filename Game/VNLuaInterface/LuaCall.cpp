/*
 * Reads one script call's arguments from the Lua stack and turns each bad one into a report
 * instead of a script error. The constructor notes how many arguments there are; the typed readers
 * then go through Check, which tests the kind, reports a problem and, for a required argument,
 * marks the call as failed, and they convert the value only after it has passed. Count rules
 * report but leave the call valid. Two sets shared by the whole process remember what was already
 * said, so a mistake repeated every frame writes its bad-input line at most once.
 */
#include "Game/VNLuaInterface/LuaCall.h"

#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <lua.hpp>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

namespace
{
std::set<std::pair<std::string, int32_t>>& LuaCallReported()
{
    static std::set<std::pair<std::string, int32_t>> s_Reported;
    return s_Reported;
}

// The unknown names said, by function.
std::set<std::pair<std::string, std::string>>& LuaCallReportedNames()
{
    static std::set<std::pair<std::string, std::string>> s_Reported;
    return s_Reported;
}

// The largest float: a number beyond it has no float to stand for it.
constexpr double LUA_CALL_FLOAT_MAX = 3.4028234663852886e38;

// The names stand in the order of EKind, which is the index; a new kind needs its name at the same
// place.
const char* LuaCallKindName(int iKind)
{
    static const char* const s_aNames[] = {"a text", "a number", "a whole number", "true or false"};
    return s_aNames[iKind];
}
} // namespace

// The count is taken once, so the object has to be made before the function pushes a result; a
// value pushed earlier would count as an argument. The function name is kept as a pointer.
CLuaCall::CLuaCall(lua_State* pState, const char* szFunction)
    : m_pState(pState), m_szFunction(szFunction), m_iCount(lua_gettop(pState))
{
}

void CLuaCall::Report(int32_t iIndex, const char* szProblem)
{
    if (iIndex > 0)
        ReportArgument(m_szFunction, iIndex, "%s: argument %d %s", m_szFunction, static_cast<int>(iIndex), szProblem);
    else
        ReportArgument(m_szFunction, iIndex, "%s: %s", m_szFunction, szProblem);
}

void CLuaCall::ReportArgument(const char* szFunction, int32_t iIndex, const char* szFormat, ...)
{
    char szMessage[512];
    va_list args;
    va_start(args, szFormat);
    std::vsnprintf(szMessage, sizeof(szMessage), szFormat, args);
    va_end(args);
    CVNLuaInterface::NoteBadArgument();
    auto& reported = LuaCallReported();
    // The size test comes first: once MAX_REPORTS pairs are kept, nothing more is added, and a new
    // pair goes to ORVEX_REPORT as a repeat does.
    const bool bFirst = static_cast<int32_t>(reported.size()) < MAX_REPORTS && reported.emplace(szFunction, iIndex).second;
    if (bFirst)
        ORVEX_REPORT_BAD_INPUT(szFunction, CVNLuaInterface::GetMissionScriptName(), "%s", szMessage);
    else
        ORVEX_REPORT(szFunction, "%s", szMessage);
}

void CLuaCall::ReportUnknownName(const char* szFunction, int32_t iIndex, const char* szName, const char* szWhat,
                                 const char* szOutcome)
{
    const char* szShown = szName ? szName : "";
    char szMessage[512];
    std::snprintf(szMessage, sizeof(szMessage), "%s: argument %d \"%s\" names no %s; %s", szFunction,
                  static_cast<int>(iIndex), szShown, szWhat, szOutcome);
    auto& reported = LuaCallReportedNames();
    // The key is the name and not the index, so two different unknown names in the same argument
    // each get a line until the set is full, while one name repeated gets one.
    const bool bFirst = static_cast<int32_t>(reported.size()) < MAX_REPORTS && reported.emplace(szFunction, szShown).second;
    if (bFirst)
        ORVEX_REPORT_BAD_INPUT(szFunction, CVNLuaInterface::GetMissionScriptName(), "%s", szMessage);
    else
        ORVEX_REPORT(szFunction, "%s", szMessage);
}

void CLuaCall::ForgetReports()
{
    LuaCallReported().clear();
    LuaCallReportedNames().clear();
}

bool CLuaCall::ToInteger(double fValue, int32_t& iResult)
{
    // Beyond +-2^63 a double has no 64-bit integer.
    if (!std::isfinite(fValue) || std::fabs(fValue) >= 9223372036854775808.0)
        return false;
    // The cast is defined only because of the range test above. Example: 4294967280 (0xFFFFFFF0)
    // keeps its low 32 bits and becomes -16; -2.7 becomes -2.
    const int64_t iWide = static_cast<int64_t>(fValue);
    iResult = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(iWide) & 0xFFFFFFFFu));
    return true;
}

bool CLuaCall::AtLeast(int32_t iCount)
{
    if (m_iCount >= iCount)
        return true;
    CountMissing(iCount);
    return false;
}

bool CLuaCall::Exactly(int32_t iCount)
{
    if (m_iCount == iCount)
        return true;
    if (m_iCount < iCount)
        CountMissing(iCount);
    else
        Report(iCount + 1, (std::string("is one more than the ") + std::to_string(iCount) +
                            " the function takes; the extra ones are left out")
                               .c_str());
    return false;
}

// Said as the first missing argument, so that reading it adds no second line.
void CLuaCall::CountMissing(int32_t iCount)
{
    Report(m_iCount + 1, (std::string("is missing (") + std::to_string(iCount) +
                          " arguments expected); the function goes on with what it has")
                             .c_str());
}

bool CLuaCall::Check(int32_t iIndex, EKind eKind, bool bRequired)
{
    std::string sProblem;
    // An absent optional argument is no mistake and is not reported. An explicit nil is not
    // absent: it goes on to the kind test and is reported as the wrong kind.
    if (iIndex > m_iCount || lua_isnone(m_pState, iIndex))
    {
        if (!bRequired)
            return false;
        sProblem = std::string("is missing (") + LuaCallKindName(eKind) + " expected)";
    }
    else
    {
        bool bOk = false;
        // A number that is one but not a value the kind can hold.
        const char* szRange = nullptr;
        switch (eKind)
        {
        case KIND_TEXT:
            bOk = lua_isstring(m_pState, iIndex) != 0;
            break;
        case KIND_NUMBER:
            if (lua_isnumber(m_pState, iIndex))
            {
                const double fValue = lua_tonumber(m_pState, iIndex);
                bOk = std::isfinite(fValue) && std::fabs(fValue) <= LUA_CALL_FLOAT_MAX;
                // Set for good values too, but read only when bOk is false; for a value that is no
                // number it stays null and the type is named instead.
                szRange = !std::isfinite(fValue) ? "is not a finite number" : "is out of range (beyond 3.4e38 either way)";
            }
            break;
        case KIND_INTEGER:
            if (lua_isnumber(m_pState, iIndex))
            {
                const double fValue = lua_tonumber(m_pState, iIndex);
                int32_t iUnused = 0;
                bOk = ToInteger(fValue, iUnused);
                szRange = !std::isfinite(fValue) ? "is not a finite number"
                                                 : "is out of range (beyond the 64-bit whole numbers)";
            }
            break;
        case KIND_FLAG:
            // lua_toboolean would take 0 or "false" for true, so just a real boolean passes.
            bOk = lua_type(m_pState, iIndex) == LUA_TBOOLEAN;
            break;
        }
        if (bOk)
            return true;
        sProblem = szRange ? std::string(szRange)
                           : std::string("is ") + lua_typename(m_pState, lua_type(m_pState, iIndex)) + " where " +
                                 LuaCallKindName(eKind) + " was expected";
    }
    if (bRequired)
    {
        m_bValid = false;
        Report(iIndex, (sProblem + "; nothing is done with the call").c_str());
    }
    else
        Report(iIndex, (sProblem + "; its default is used").c_str());
    return false;
}

// lua_tostring turns a number into a string in its stack slot, and the text belongs to Lua: the
// pointer holds while the argument stays on the stack, that is, during the script function's call.
const char* CLuaCall::Text(int32_t iIndex)
{
    return Check(iIndex, KIND_TEXT, true) ? lua_tostring(m_pState, iIndex) : "";
}

float CLuaCall::Number(int32_t iIndex)
{
    return Check(iIndex, KIND_NUMBER, true) ? static_cast<float>(lua_tonumber(m_pState, iIndex)) : 0.0f;
}

int32_t CLuaCall::Integer(int32_t iIndex)
{
    int32_t iValue = 0;
    if (Check(iIndex, KIND_INTEGER, true))
        ToInteger(lua_tonumber(m_pState, iIndex), iValue);
    return iValue;
}

float CLuaCall::NumberFromText(int32_t iIndex)
{
    // A word such as "fast" passes the text test, reads as 0 and leaves the call valid; a boolean
    // fails the test and invalidates it.
    if (!Check(iIndex, KIND_TEXT, true) || !lua_isnumber(m_pState, iIndex))
        return 0.0f;
    const double fValue = lua_tonumber(m_pState, iIndex);
    return std::isfinite(fValue) && std::fabs(fValue) <= LUA_CALL_FLOAT_MAX ? static_cast<float>(fValue) : 0.0f;
}

bool CLuaCall::Flag(int32_t iIndex) { return Check(iIndex, KIND_FLAG, true) && lua_toboolean(m_pState, iIndex) != 0; }

const char* CLuaCall::TextOr(int32_t iIndex, const char* szDefault)
{
    return Check(iIndex, KIND_TEXT, false) ? lua_tostring(m_pState, iIndex) : szDefault;
}

float CLuaCall::NumberOr(int32_t iIndex, float fDefault)
{
    return Check(iIndex, KIND_NUMBER, false) ? static_cast<float>(lua_tonumber(m_pState, iIndex)) : fDefault;
}

int32_t CLuaCall::IntegerOr(int32_t iIndex, int32_t iDefault)
{
    int32_t iValue = iDefault;
    if (Check(iIndex, KIND_INTEGER, false))
        ToInteger(lua_tonumber(m_pState, iIndex), iValue);
    return iValue;
}

bool CLuaCall::FlagOr(int32_t iIndex, bool bDefault)
{
    return Check(iIndex, KIND_FLAG, false) ? lua_toboolean(m_pState, iIndex) != 0 : bDefault;
}

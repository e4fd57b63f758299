/*
 * Runs a movie's script in a Lua state of its own and carries values and calls between script and
 * program. An operation of ScriptVM fills a small struct on the C++ stack and gives it to
 * Protected, which runs the matching Do function of ScriptAccess under lua_cpcall and the run
 * budget, so a Lua error ends as a log line and a false result. Tables and functions reach the
 * program as registry references held by an ObjectRef. Program functions go the other way as
 * closures over a boxed handler, called through NativeTrampoline and NativeBody. Start must
 * succeed before the other operations do anything.
 */
#include "Platform/GFx/GFxScript.h"

#include "Platform/GFx/GFxLoader.h"
#include "Platform/GFx/GFxMovie.h"
#include "Platform/GFx/GFxReport.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>

namespace Scaleform
{
namespace GFx
{
namespace
{
// Registry keys of the kinds of tables the script's values can be.
char s_kArrayKind;
// Only the addresses of these variables matter, as light userdata keys; they cannot collide with
// the integer keys that luaL_ref hands out.
char s_kDisplayObjectKind;
char s_kStringWKind;
char s_kNullKind;
// Key of the null value itself, while s_kNullKind is the key of the metatable that marks it.
char s_kNullValue;
char s_kFunctionBoxKind;
char s_kVMKey;

// Lua instructions between two looks at the budget.
constexpr int HOOK_STEP = 1000;
// The largest array size taken from a script's n field.
constexpr lua_Number MAX_ARRAY_SIZE = 16777216.0;

// Shared by all VMs. The memory and instruction limits are read when a VM is constructed, the time
// limit again at each outermost entry.
std::atomic<size_t> s_uMemoryLimit{ScriptVM::DEFAULT_MEMORY_LIMIT};
std::atomic<int64_t> s_iInstructionLimit{ScriptVM::DEFAULT_INSTRUCTION_LIMIT};
std::atomic<double> s_fTimeLimit{ScriptVM::DEFAULT_TIME_LIMIT};

// The box a program function lives in inside the script (a userdata).
struct SFunctionBox
{
    FunctionHandler* m_pHandler; // one reference, given back by __gc
    void* m_pUserData;
};

// What a call of a program function carries between its two halves.
struct SNativeCall
{
    // The struct lives in NativeTrampoline, outside the lua_pcall, so its vector and values are
    // destroyed even when NativeBody raises. A Lua built as C leaves by longjmp, which runs no
    // destructors.
    ScriptVM* m_pVM = nullptr;
    SFunctionBox* m_pBox = nullptr;
    std::vector<Value> m_Args;
    Value m_Result;
    Value m_This;
    bool m_bWithoutResult = false; // the program invoked it by its path and takes no result
};
} // namespace

// The script's inside: what the Lua side of the kit needs of the VM's private state.
struct ScriptAccess
{
    // Gives null until DoStart has stored the pointer, which Hook relies on because it is active
    // earlier.
    static ScriptVM* VM(lua_State* L)
    {
        lua_pushlightuserdata(L, &s_kVMKey);
        lua_rawget(L, LUA_REGISTRYINDEX);
        ScriptVM* pVM = static_cast<ScriptVM*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        return pVM;
    }

    // Every HOOK_STEP instructions, and at every call of a function (the library's C functions
    // do their work without instructions): the instructions and the time of the entry.
    static void Hook(lua_State* L, lua_Debug* pDebug)
    {
        ScriptVM* pVM = VM(L);
        if (!pVM)
            return;
        // A count event adds the 1000 instructions just run; a call event adds none and only has
        // the budget looked at again. A reason returned by Look becomes a Lua error that unwinds
        // the running script.
        if (const char* szReason = pVM->m_Budget.Look(pDebug->event == LUA_HOOKCOUNT ? HOOK_STEP : 0))
            luaL_error(L, "%s", szReason);
    }

    // The kind table of a key, pushed.
    static void PushKind(lua_State* L, char* pKey)
    {
        lua_pushlightuserdata(L, pKey);
        lua_rawget(L, LUA_REGISTRYINDEX);
    }

    static bool IsKind(lua_State* L, int iIndex, char* pKey)
    {
        // Nothing is pushed when there is no metatable, hence the return without a pop. The real
        // metatable is compared, whatever its __metatable field says.
        if (!lua_getmetatable(L, iIndex))
            return false;
        PushKind(L, pKey);
        const bool bIs = lua_rawequal(L, -1, -2) != 0;
        lua_pop(L, 2);
        return bIs;
    }

    // Sets the kind's metatable on the table at the top.
    static void SetKind(lua_State* L, char* pKey)
    {
        PushKind(L, pKey);
        lua_setmetatable(L, -2);
    }

    static bool IsArray(lua_State* L, int iIndex) { return lua_istable(L, iIndex) && IsKind(L, iIndex, &s_kArrayKind); }

    // An array's size: its n field when that is a whole number in range, or its length when
    // larger.
    static unsigned ArraySize(lua_State* L, int iIndex)
    {
        // Made absolute, because the pushes below would shift a negative index: with 3 values on
        // the stack, -1 becomes 3.
        iIndex = iIndex < 0 ? lua_gettop(L) + iIndex + 1 : iIndex;
        lua_pushliteral(L, "n");
        lua_rawget(L, iIndex);
        lua_Number fSize = 0;
        if (lua_type(L, -1) == LUA_TNUMBER)
        {
            fSize = lua_tonumber(L, -1);
            // The negated form also catches NaN, for which both comparisons are false.
            if (!(fSize >= 0 && fSize <= MAX_ARRAY_SIZE))
                fSize = 0;
        }
        lua_pop(L, 1);
        const size_t uLength = lua_objlen(L, iIndex);
        // Covers elements the script added without updating n: an n of 2 with three elements gives
        // 3. The other way round, n keeps the size when trailing elements are nil.
        if (static_cast<lua_Number>(uLength) > fSize)
            fSize = static_cast<lua_Number>(uLength > static_cast<size_t>(MAX_ARRAY_SIZE) ? static_cast<size_t>(MAX_ARRAY_SIZE)
                                                                                           : uLength);
        return static_cast<unsigned>(fSize);
    }

    // The Lua value at iIndex as a kit value. May raise (memory); no local with a destructor
    // lives across the raising calls.
    static void ToValue(lua_State* L, ScriptVM* pVM, int iIndex, Value& out)
    {
        iIndex = iIndex < 0 ? lua_gettop(L) + iIndex + 1 : iIndex;
        Value::ValueType eManaged = Value::VT_Undefined;
        switch (lua_type(L, iIndex))
        {
        case LUA_TBOOLEAN:
            out.SetBoolean(lua_toboolean(L, iIndex) != 0);
            return;
        case LUA_TNUMBER:
            out.SetNumber(lua_tonumber(L, iIndex));
            return;
        case LUA_TSTRING:
            out.SetString(lua_tostring(L, iIndex));
            return;
        case LUA_TTABLE:
            // Null and wide strings are tables in the script, told apart only by their metatables,
            // so they must be recognised before the general cases below.
            if (IsKind(L, iIndex, &s_kNullKind))
            {
                out.SetNull();
                return;
            }
            if (IsKind(L, iIndex, &s_kStringWKind))
            {
                lua_pushliteral(L, "text");
                lua_rawget(L, iIndex);
                // The script can overwrite this field; anything but a string or number reads as
                // empty. The text is copied before the pop lets go of it.
                const char* szText = lua_tostring(L, -1);
                pVM->m_sScratch.assign(szText ? szText : "");
                lua_pop(L, 1);
                std::u16string& sWide = pVM->m_sScratchW;
                Utf8ToUtf16(pVM->m_sScratch, sWide);
                out.SetStringW(sWide.c_str());
                return;
            }
            if (IsKind(L, iIndex, &s_kArrayKind))
                eManaged = Value::VT_Array;
            else if (IsKind(L, iIndex, &s_kDisplayObjectKind))
                eManaged = Value::VT_DisplayObject;
            else
                eManaged = Value::VT_Object;
            break;
        case LUA_TFUNCTION:
            eManaged = Value::VT_Closure;
            break;
        default: // nil, and the boxes of program functions the script cannot see
            out.SetUndefined();
            return;
        }
        lua_pushvalue(L, iIndex);
        // luaL_ref pops the copy and keeps the value from being collected until Unref gets the
        // same number.
        const int iRef = luaL_ref(L, LUA_REGISTRYINDEX);
        // Created only after luaL_ref has returned, since that call may raise for lack of memory
        // and would leak the object.
        ObjectRef* pRef = new ObjectRef(pVM, iRef);
        out.SetManaged(eManaged, pRef);
        // Gives back the reference that came with new, so the object's life now depends on the
        // value in out.
        pRef->Release();
    }

    // Pushes a kit value. May raise (memory).
    static void PushValue(lua_State* L, ScriptVM* pVM, const Value& value)
    {
        switch (value.GetType())
        {
        case Value::VT_Null:
            lua_pushlightuserdata(L, &s_kNullValue);
            lua_rawget(L, LUA_REGISTRYINDEX);
            return;
        case Value::VT_Boolean:
            lua_pushboolean(L, value.GetBool() ? 1 : 0);
            return;
        case Value::VT_Int:
        case Value::VT_UInt:
        case Value::VT_Number:
            // Lua 5.1 has a single number type, so the three kinds go in alike.
            lua_pushnumber(L, value.GetNumber());
            return;
        case Value::VT_String:
            lua_pushstring(L, value.GetString());
            return;
        case Value::VT_StringW:
            // The program's wide string arrives in the script as a plain UTF-8 string, not as a
            // WideString table. The VM's scratch string is used because the push may raise and
            // would skip a local's destructor.
            Utf16ToUtf8(value.GetStringW(), pVM->m_sScratch);
            lua_pushlstring(L, pVM->m_sScratch.data(), pVM->m_sScratch.size());
            return;
        case Value::VT_Object:
        case Value::VT_Array:
        case Value::VT_DisplayObject:
        case Value::VT_Closure:
            // A reference number has a meaning only in the state that made it; number 7 of another
            // movie would fetch an unrelated value here.
            if (value.GetVM() == pVM && value.GetObjectRef())
            {
                lua_rawgeti(L, LUA_REGISTRYINDEX, value.GetObjectRef()->GetRef());
                return;
            }
            GFxReport("a value of another movie was passed to '%s'; it arrives as undefined", pVM->m_sName.c_str());
            lua_pushnil(L);
            return;
        case Value::VT_Undefined:
            break;
        }
        lua_pushnil(L);
    }

    // Pushes the value at a dotted path (raw look-ups from the globals), or nil.
    static void PushPath(lua_State* L, const char* szPath)
    {
        // For "_root.menu.show" the walk goes from the globals to _root, menu and show, removing
        // each parent once its child is pushed, so exactly one value is left at every exit. Raw
        // look-ups ignore __index, so finding a path runs no code of the script.
        const char* szPart = szPath;
        lua_pushvalue(L, LUA_GLOBALSINDEX);
        while (true)
        {
            const char* szDot = std::strchr(szPart, '.');
            const size_t uLength = szDot ? static_cast<size_t>(szDot - szPart) : std::strlen(szPart);
            // A parent that is missing or not a table ends the walk with nil instead of an error.
            if (!lua_istable(L, -1))
            {
                lua_pop(L, 1);
                lua_pushnil(L);
                return;
            }
            lua_pushlstring(L, szPart, uLength);
            lua_rawget(L, -2);
            lua_remove(L, -2);
            if (!szDot)
                return;
            szPart = szDot + 1;
        }
    }

    // Decodes UTF-8 by the lead byte and puts U+FFFD where a byte starts no sequence. Example: E2
    // 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
    static void Utf8ToUtf16(const std::string& sIn, std::u16string& sOut)
    {
        sOut.clear();
        size_t i = 0;
        while (i < sIn.size())
        {
            const unsigned char c = static_cast<unsigned char>(sIn[i]);
            uint32_t uCode = 0xFFFD;
            size_t uLength = 1;
            // The length checks keep a sequence cut off at the end from being read past the
            // string; its bytes then become one U+FFFD each.
            if (c < 0x80)
                uCode = c;
            else if ((c & 0xE0) == 0xC0 && i + 1 < sIn.size())
            {
                uCode = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(sIn[i + 1]) & 0x3Fu);
                uLength = 2;
            }
            else if ((c & 0xF0) == 0xE0 && i + 2 < sIn.size())
            {
                uCode = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(sIn[i + 1]) & 0x3Fu) << 6) |
                        (static_cast<unsigned char>(sIn[i + 2]) & 0x3Fu);
                uLength = 3;
            }
            else if ((c & 0xF8) == 0xF0 && i + 3 < sIn.size())
            {
                uCode = ((c & 0x07u) << 18) | ((static_cast<unsigned char>(sIn[i + 1]) & 0x3Fu) << 12) |
                        ((static_cast<unsigned char>(sIn[i + 2]) & 0x3Fu) << 6) |
                        (static_cast<unsigned char>(sIn[i + 3]) & 0x3Fu);
                uLength = 4;
            }
            i += uLength;
            if (uCode >= 0x10000 && uCode <= 0x10FFFF)
            {
                // Beyond 16 bits a surrogate pair is needed: 0x1F600 less 0x10000 is 0xF600, whose
                // upper bits 0x3D and lower ten bits 0x200 give D83D DE00.
                uCode -= 0x10000;
                sOut.push_back(static_cast<char16_t>(0xD800 + (uCode >> 10)));
                sOut.push_back(static_cast<char16_t>(0xDC00 + (uCode & 0x3FF)));
            }
            else
                sOut.push_back(static_cast<char16_t>(uCode > 0xFFFF ? 0xFFFD : uCode));
        }
    }

    // Reads up to the zero unit; a null pointer gives an empty string.
    static void Utf16ToUtf8(const char16_t* szIn, std::string& sOut)
    {
        sOut.clear();
        for (const char16_t* p = szIn; p && *p; ++p)
        {
            uint32_t uCode = *p;
            // p[1] may be read because *p is not the terminator. If p[1] is the terminator, it
            // fails the range test and no pair is formed.
            if (uCode >= 0xD800 && uCode <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF)
            {
                // The reverse of the split in Utf8ToUtf16: D83D DE00 gives 0x10000 + 0xF400 +
                // 0x200 = 0x1F600.
                uCode = 0x10000 + ((uCode - 0xD800) << 10) + (p[1] - 0xDC00);
                ++p;
            }
            if (uCode < 0x80)
                sOut.push_back(static_cast<char>(uCode));
            else if (uCode < 0x800)
            {
                sOut.push_back(static_cast<char>(0xC0 | (uCode >> 6)));
                sOut.push_back(static_cast<char>(0x80 | (uCode & 0x3F)));
            }
            else if (uCode < 0x10000)
            {
                // Example: 0x20AC comes out as E2 82 AC.
                sOut.push_back(static_cast<char>(0xE0 | (uCode >> 12)));
                sOut.push_back(static_cast<char>(0x80 | ((uCode >> 6) & 0x3F)));
                sOut.push_back(static_cast<char>(0x80 | (uCode & 0x3F)));
            }
            else
            {
                sOut.push_back(static_cast<char>(0xF0 | (uCode >> 18)));
                sOut.push_back(static_cast<char>(0x80 | ((uCode >> 12) & 0x3F)));
                sOut.push_back(static_cast<char>(0x80 | ((uCode >> 6) & 0x3F)));
                sOut.push_back(static_cast<char>(0x80 | (uCode & 0x3F)));
            }
        }
    }

    // ---- the script's library ----

    static int LuaFSCommand(lua_State* L)
    {
        const char* szCommand = luaL_checkstring(L, 1);
        const char* szArgs = luaL_optstring(L, 2, "");
        ScriptVM* pVM = VM(L);
        // Without a handler or a movie the command is dropped and the script goes on.
        if (pVM && pVM->m_spFSCommandHandler && pVM->m_pMovie)
            pVM->m_spFSCommandHandler->Callback(pVM->m_pMovie, szCommand, szArgs);
        return 0;
    }

    static int LuaTrace(lua_State* L)
    {
        ScriptVM* pVM = VM(L);
        // Past the cap a trace costs nothing but the count.
        if (pVM->m_iLoggedTraces >= ScriptVM::MAX_LOGGED_TRACES)
        {
            ++pVM->m_iLoggedTraces;
            return 0;
        }
        const int iCount = lua_gettop(L);
        // Not a local string, because lua_tolstring may raise for memory when it turns a number
        // into text, and a local's destructor would be skipped.
        std::string& sLine = pVM->m_sScratch;
        sLine.clear();
        for (int i = 1; i <= iCount && sLine.size() < ScriptVM::MAX_TRACE_LENGTH; ++i)
        {
            if (i > 1)
                sLine.push_back(' ');
            const int iType = lua_type(L, i);
            if (iType == LUA_TSTRING || iType == LUA_TNUMBER)
            {
                size_t uLength = 0;
                const char* szText = lua_tolstring(L, i, &uLength);
                // Only what still fits is copied, so one huge string cannot inflate the scratch
                // buffer. The min keeps the unsigned subtraction from wrapping.
                const size_t uRoom = ScriptVM::MAX_TRACE_LENGTH - std::min(sLine.size(), ScriptVM::MAX_TRACE_LENGTH);
                sLine.append(szText, std::min(uLength, uRoom));
            }
            else if (iType == LUA_TBOOLEAN)
                sLine.append(lua_toboolean(L, i) ? "true" : "false");
            else
                sLine.append(lua_typename(L, iType));
        }
        // Booleans and type names are appended without looking at the room left, so the line is
        // cut to length here.
        if (sLine.size() > ScriptVM::MAX_TRACE_LENGTH)
            sLine.resize(ScriptVM::MAX_TRACE_LENGTH);
        pVM->LogLine(Log_Trace, false, sLine.c_str());
        return 0;
    }

    static int LuaDraw(lua_State* L)
    {
        size_t uLength = 0;
        const char* szName = luaL_checklstring(L, 1, &uLength);
        ScriptVM* pVM = VM(L);
        // Past the cap, items are dropped without an error, so a script that draws in a long loop
        // cannot grow the list without end. Longer names are cut.
        if (pVM->m_FrameItems.size() < ScriptVM::MAX_FRAME_ITEMS)
            pVM->m_FrameItems.emplace_back(szName, uLength > ScriptVM::MAX_ITEM_NAME ? ScriptVM::MAX_ITEM_NAME : uLength);
        return 0;
    }

    static int LuaArray(lua_State* L)
    {
        const int iCount = lua_gettop(L);
        lua_createtable(L, iCount, 1);
        for (int i = 1; i <= iCount; ++i)
        {
            lua_pushvalue(L, i);
            lua_rawseti(L, -2, i);
        }
        // The count is stored because Lua's length is not dependable once elements are nil:
        // Array(1, nil, 3) must have a size of 3.
        lua_pushliteral(L, "n");
        lua_pushinteger(L, iCount);
        lua_rawset(L, -3);
        SetKind(L, &s_kArrayKind);
        return 1;
    }

    static int LuaMovieClip(lua_State* L)
    {
        // A table without a metatable becomes the display object itself and keeps its fields. Any
        // other argument, a table that already has a kind included, gives a new empty object. A
        // metatable pushed by this test stays below the new table and is not returned.
        if (lua_istable(L, 1) && !lua_getmetatable(L, 1))
            lua_settop(L, 1);
        else
            lua_newtable(L);
        SetKind(L, &s_kDisplayObjectKind);
        return 1;
    }

    static int LuaWideString(lua_State* L)
    {
        // Accepts a number too and turns it into a string in place, so the copy stored below is a
        // string. The text stays UTF-8 in the script and is converted by ToValue.
        luaL_checkstring(L, 1);
        lua_createtable(L, 0, 1);
        lua_pushliteral(L, "text");
        lua_pushvalue(L, 1);
        lua_rawset(L, -3);
        SetKind(L, &s_kStringWKind);
        return 1;
    }

    // string.rep with a size check: the library's own loops without bound on an empty string.
    static int LuaStringRep(lua_State* L)
    {
        size_t uLength = 0;
        luaL_checklstring(L, 1, &uLength);
        const lua_Number fCount = luaL_checknumber(L, 2);
        ScriptVM* pVM = VM(L);
        const lua_Number fLimit = static_cast<lua_Number>(pVM->m_Budget.GetMemoryLimit());
        // The negated comparison also refuses a NaN count. The product is formed in floating
        // point, so it cannot wrap: a million copies of 10 bytes compare as 10000000 against the
        // memory limit.
        if (!(fCount <= fLimit) || (uLength > 0 && fCount * static_cast<lua_Number>(uLength) > fLimit))
            return luaL_error(L, "string.rep: result too large");
        // Nothing repeated any number of times is nothing: no loop.
        if (uLength == 0 || fCount < 1)
        {
            lua_pushliteral(L, "");
            return 1;
        }
        luaL_Buffer buffer;
        luaL_buffinit(L, &buffer);
        // The absolute index stays right while the buffer keeps its pieces on top of the stack.
        const char* szText = lua_tostring(L, 1);
        for (lua_Number i = 0; i < fCount; ++i)
            luaL_addlstring(&buffer, szText, uLength);
        luaL_pushresult(&buffer);
        return 1;
    }

    static int FunctionBoxGC(lua_State* L)
    {
        SFunctionBox* pBox = static_cast<SFunctionBox*>(lua_touserdata(L, 1));
        if (pBox && pBox->m_pHandler)
        {
            FunctionHandler* pHandler = pBox->m_pHandler;
            // Cleared before the release, so the box can give its reference back only once,
            // whatever the release sets off.
            pBox->m_pHandler = nullptr;
            pHandler->Release();
        }
        return 0;
    }

    // The second half of a program function's call, in protected mode: the arguments as kit
    // values, the handler, the result back to the script.
    static int NativeBody(lua_State* L)
    {
        SNativeCall* pCall = static_cast<SNativeCall*>(lua_touserdata(L, 1));
        ScriptVM* pVM = pCall->m_pVM;
        // Slot 1 holds the call struct, so the script's arguments start at slot 2; those beyond
        // MAX_CALL_ARGS are ignored.
        unsigned uCount = static_cast<unsigned>(lua_gettop(L) - 1);
        if (uCount > ScriptVM::MAX_CALL_ARGS)
            uCount = ScriptVM::MAX_CALL_ARGS;
        // Sized before the conversion, so a raise halfway leaves the values in a vector that
        // NativeTrampoline still owns.
        pCall->m_Args.resize(uCount);
        for (unsigned i = 0; i < uCount; ++i)
            ToValue(L, pVM, static_cast<int>(i) + 2, pCall->m_Args[i]);
        // The arguments are converted by now, and tables among them are held by registry
        // references, so the stack slots are no longer needed.
        lua_settop(L, 0);
        Movie* pMovie = pVM->m_pMovie;
        // With the movie detached or the box already emptied by FunctionBoxGC, the call does
        // nothing and returns nothing.
        if (!pMovie || !pCall->m_pBox->m_pHandler)
            return 0;
        FunctionHandler::Params params;
        // Invoked by the program without a result, the function is given none.
        params.pRetVal = pCall->m_bWithoutResult ? nullptr : &pCall->m_Result;
        params.pMovie = pMovie;
        params.pThis = &pCall->m_This;
        params.pArgsWithThis = nullptr;
        params.pArgs = pCall->m_Args.empty() ? nullptr : pCall->m_Args.data();
        params.ArgCount = uCount;
        params.pUserData = pCall->m_pBox->m_pUserData;
        // The handler keeps itself alive while it runs, whatever it releases. Its time is the
        // program's, not the movie's.
        FunctionHandler* pHandler = pCall->m_pBox->m_pHandler;
        pHandler->AddRef();
        const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        pHandler->Call(params);
        pVM->m_Budget.AddHostTime(std::chrono::steady_clock::now() - start);
        pHandler->Release();
        PushValue(L, pVM, pCall->m_Result);
        return 1;
    }

    // A program function as the script calls it. Never raises into the script: a failure of
    // the call is logged and the function returns nothing.
    static int NativeTrampoline(lua_State* L)
    {
        SNativeCall call;
        call.m_pVM = VM(L);
        // The box is an upvalue of the closure, so it cannot be collected while the function can
        // still be called.
        call.m_pBox = static_cast<SFunctionBox*>(lua_touserdata(L, lua_upvalueindex(1)));
        if (!call.m_pVM || !call.m_pBox || !lua_checkstack(L, 4))
            return 0;
        // Taken and cleared at once, so the flag applies to this call alone and not to a program
        // function called from inside it.
        call.m_bWithoutResult = call.m_pVM->m_bNextCallWithoutResult;
        call.m_pVM->m_bNextCallWithoutResult = false;
        const int iCount = lua_gettop(L);
        // NativeBody comes ready-made from an upvalue, since pushing a new C function allocates
        // and could raise outside the lua_pcall. The stack becomes NativeBody, call pointer,
        // arguments; two arguments make three for lua_pcall.
        lua_pushvalue(L, lua_upvalueindex(2));
        lua_insert(L, 1);
        lua_pushlightuserdata(L, &call);
        lua_insert(L, 2);
        const int iStatus = lua_pcall(L, iCount + 1, 1, 0);
        if (iStatus != 0)
        {
            const char* szError = lua_tostring(L, -1);
            // The message is copied before lua_settop drops the string that szError points into.
            call.m_pVM->m_sScratch.assign("a program function failed: ");
            call.m_pVM->m_sScratch.append(szError ? szError : "(no message)");
            lua_settop(L, 0);
            call.m_pVM->LogLine(Log_Error, true, call.m_pVM->m_sScratch.c_str());
            return 0;
        }
        return 1;
    }

    // ---- protected entries ----

    struct SStart
    {
        ScriptVM* m_pVM;
        const std::string* m_pScript;
        int m_iWidth;
        int m_iHeight;
        int m_iFrameRate;
    };

    static void NewKind(lua_State* L, char* pKey, const char* szName)
    {
        lua_pushlightuserdata(L, pKey);
        lua_createtable(L, 0, 2);
        // With this field set, getmetatable in the script returns the name and setmetatable
        // raises, so a script can neither reach nor replace the mark of a kind.
        lua_pushliteral(L, "__metatable");
        lua_pushstring(L, szName);
        lua_rawset(L, -3);
        lua_rawset(L, LUA_REGISTRYINDEX);
    }

    // The opener runs as a called C function with the name as its argument, as Lua 5.1 expects; an
    // error in it travels up to Protected.
    static void OpenLibrary(lua_State* L, lua_CFunction fnOpen, const char* szName)
    {
        lua_pushcfunction(L, fnOpen);
        lua_pushstring(L, szName);
        lua_call(L, 1, 0);
    }

    static void RemoveField(lua_State* L, const char* szTable, const char* szField)
    {
        // A null szTable stands for the globals themselves.
        if (szTable)
            lua_getglobal(L, szTable);
        else
            lua_pushvalue(L, LUA_GLOBALSINDEX);
        lua_pushstring(L, szField);
        lua_pushnil(L);
        lua_rawset(L, -3);
        lua_pop(L, 1);
    }

    static int DoStart(lua_State* L)
    {
        SStart* pStart = static_cast<SStart*>(lua_touserdata(L, 1));
        // Done first, because the hook and the library functions find their VM through this entry.
        lua_pushlightuserdata(L, &s_kVMKey);
        lua_pushlightuserdata(L, pStart->m_pVM);
        lua_rawset(L, LUA_REGISTRYINDEX);

        OpenLibrary(L, luaopen_base, "");
        OpenLibrary(L, luaopen_table, LUA_TABLIBNAME);
        OpenLibrary(L, luaopen_string, LUA_STRLIBNAME);
        OpenLibrary(L, luaopen_math, LUA_MATHLIBNAME);
        // Nothing that loads code, reaches the environment of functions, catches the budget's
        // error or runs patterns of unbounded cost.
        static const char* const s_aszBase[] = {"dofile", "loadfile", "load", "loadstring", "require", "module",
                                                 "getfenv", "setfenv", "newproxy", "collectgarbage", "gcinfo",
                                                 "pcall", "xpcall", "coroutine", "_VERSION"};
        // The coroutine table, which luaopen_base creates, goes as well: coroutine.resume hands
        // errors back to the script just as pcall does.
        for (const char* szName : s_aszBase)
            RemoveField(L, nullptr, szName);
        static const char* const s_aszString[] = {"find", "match", "gmatch", "gsub", "dump"};
        for (const char* szName : s_aszString)
            RemoveField(L, LUA_STRLIBNAME, szName);
        // Puts the size-checked version in place of the library's before any script code runs.
        lua_getglobal(L, LUA_STRLIBNAME);
        lua_pushcfunction(L, LuaStringRep);
        lua_setfield(L, -2, "rep");
        lua_pop(L, 1);

        NewKind(L, &s_kArrayKind, "Array");
        NewKind(L, &s_kDisplayObjectKind, "MovieClip");
        NewKind(L, &s_kStringWKind, "WideString");
        NewKind(L, &s_kNullKind, "null");
        // Built without NewKind because it also needs __gc, through which a collected box gives
        // back its handler.
        lua_pushlightuserdata(L, &s_kFunctionBoxKind);
        lua_createtable(L, 0, 2);
        lua_pushcfunction(L, FunctionBoxGC);
        lua_setfield(L, -2, "__gc");
        lua_pushliteral(L, "function");
        lua_setfield(L, -2, "__metatable");
        lua_rawset(L, LUA_REGISTRYINDEX);

        lua_register(L, "fscommand", LuaFSCommand);
        lua_register(L, "trace", LuaTrace);
        lua_register(L, "print", LuaTrace);
        lua_register(L, "draw", LuaDraw);
        lua_register(L, "Array", LuaArray);
        lua_register(L, "MovieClip", LuaMovieClip);
        lua_register(L, "WideString", LuaWideString);
        // The same table is stored in the registry and as the global null. Tables compare by
        // identity, so a null pushed by PushValue equals the script's null only because of this.
        lua_pushlightuserdata(L, &s_kNullValue);
        lua_newtable(L);
        SetKind(L, &s_kNullKind);
        lua_pushvalue(L, -1);
        lua_setglobal(L, "null");
        lua_rawset(L, LUA_REGISTRYINDEX);
        lua_newtable(L);
        SetKind(L, &s_kDisplayObjectKind);
        lua_setglobal(L, "_root");
        lua_createtable(L, 0, 3);
        lua_pushinteger(L, pStart->m_iWidth);
        lua_setfield(L, -2, "width");
        lua_pushinteger(L, pStart->m_iHeight);
        lua_setfield(L, -2, "height");
        lua_pushinteger(L, pStart->m_iFrameRate);
        lua_setfield(L, -2, "frameRate");
        lua_setglobal(L, "stage");

        const std::string& sScript = *pStart->m_pScript;
        // The leading "=" makes Lua show the name as it is in messages, instead of quoting it as a
        // piece of source.
        pStart->m_pVM->m_sScratch.assign("=");
        pStart->m_pVM->m_sScratch.append(pStart->m_pVM->m_sName, 0, 60);
        // The compile message is on top of the stack and is raised onwards, so Protected logs it
        // like an error at run time.
        if (luaL_loadbuffer(L, sScript.data(), sScript.size(), pStart->m_pVM->m_sScratch.c_str()) != 0)
            return lua_error(L);
        // Runs the top level of the script, which defines its functions and objects; an error here
        // makes Start fail.
        lua_call(L, 0, 0);
        return 0;
    }

    struct SCallPath
    {
        ScriptVM* m_pVM;
        const char* m_szPath;
        const Value* m_pArgs;
        unsigned m_uCount;
        Value* m_pResult;
        bool m_bQuiet;
        // Tells a path that names no function from a call that ran or failed, since DoCall returns
        // normally in the first case.
        bool m_bFound;
    };

    static int DoCall(lua_State* L)
    {
        SCallPath* pCall = static_cast<SCallPath*>(lua_touserdata(L, 1));
        PushPath(L, pCall->m_szPath);
        if (!lua_isfunction(L, -1))
            return 0;
        pCall->m_bFound = true;
        // Lua guarantees a C function only a small number of free slots, so room for the arguments
        // has to be asked for.
        if (!lua_checkstack(L, static_cast<int>(pCall->m_uCount) + 4))
            return luaL_error(L, "too many arguments");
        // Afterwards the function lies below its arguments, at -3 when there are two, which is
        // where the test for NativeTrampoline looks.
        for (unsigned i = 0; i < pCall->m_uCount; ++i)
            PushValue(L, pCall->m_pVM, pCall->m_pArgs[i]);
        // A program function invoked without a result is called without a result value.
        if (!pCall->m_pResult && lua_tocfunction(L, -1 - static_cast<int>(pCall->m_uCount)) == NativeTrampoline)
            pCall->m_pVM->m_bNextCallWithoutResult = true;
        lua_call(L, static_cast<int>(pCall->m_uCount), 1);
        // Converted only on request, since a table or function as result would take a registry
        // reference.
        if (pCall->m_pResult)
            ToValue(L, pCall->m_pVM, -1, *pCall->m_pResult);
        return 0;
    }

    // One context for the path, member, array and creation steps, which each use some of the
    // fields. m_bDone tells that the step took effect, because a step that finds nothing to work
    // on returns without an error.
    struct SPathValue
    {
        ScriptVM* m_pVM;
        const char* m_szPath;
        const Value* m_pIn;
        // DoSetMember and DoPushBack find the object to change here, not a place for a result.
        Value* m_pOut;
        const char* m_szName;
        // Element index counted from zero; DoCreateTable reads it as a switch instead, with 1 for
        // an array.
        unsigned m_uIndex;
        unsigned m_uSize;
        void* m_pUserData;
        FunctionHandler* m_pHandler;
        bool m_bDone;
    };

    static int DoGetPath(lua_State* L)
    {
        SPathValue* p = static_cast<SPathValue*>(lua_touserdata(L, 1));
        PushPath(L, p->m_szPath);
        // A path that leads to nil counts as not found, while one that leads to false is found.
        p->m_bDone = !lua_isnil(L, -1);
        ToValue(L, p->m_pVM, -1, *p->m_pOut);
        return 0;
    }

    static int DoSetPath(lua_State* L)
    {
        SPathValue* p = static_cast<SPathValue*>(lua_touserdata(L, 1));
        // Splits at the last dot: for "_root.menu.title" the table "_root.menu" is looked up and
        // its key "title" is set.
        const char* szDot = std::strrchr(p->m_szPath, '.');
        if (szDot)
        {
            lua_pushlstring(L, p->m_szPath, static_cast<size_t>(szDot - p->m_szPath));
            // The parent path stays on the stack below, which keeps the pointer valid during the
            // walk.
            PushPath(L, lua_tostring(L, -1));
            // Missing parents are not created; m_bDone stays false and SetPath returns false.
            if (!lua_istable(L, -1))
                return 0;
            lua_pushstring(L, szDot + 1);
        }
        else
        {
            lua_pushvalue(L, LUA_GLOBALSINDEX);
            lua_pushstring(L, p->m_szPath);
        }
        PushValue(L, p->m_pVM, *p->m_pIn);
        // Both branches leave table, key and value on top in this order, hence the -3.
        lua_rawset(L, -3);
        p->m_bDone = true;
        return 0;
    }

    // Pushes the table of a managed value of this VM, or returns false.
    static bool PushObject(lua_State* L, ScriptVM* pVM, const Value& object)
    {
        if (object.GetVM() != pVM || !object.GetObjectRef())
            return false;
        lua_rawgeti(L, LUA_REGISTRYINDEX, object.GetObjectRef()->GetRef());
        // A closure also carries a reference of this VM, so the type has to be tested after the
        // fetch.
        if (lua_istable(L, -1))
            return true;
        lua_pop(L, 1);
        return false;
    }

    static int DoSetMember(lua_State* L)
    {
        SPathValue* p = static_cast<SPathValue*>(lua_touserdata(L, 1));
        if (!PushObject(L, p->m_pVM, *p->m_pOut))
            return 0;
        lua_pushstring(L, p->m_szName);
        PushValue(L, p->m_pVM, *p->m_pIn);
        lua_rawset(L, -3);
        p->m_bDone = true;
        return 0;
    }

    static int DoGetMember(lua_State* L)
    {
        SPathValue* p = static_cast<SPathValue*>(lua_touserdata(L, 1));
        if (!PushObject(L, p->m_pVM, *p->m_pIn))
            return 0;
        lua_pushstring(L, p->m_szName);
        lua_rawget(L, -2);
        // Set whatever the member holds: a missing member succeeds with an undefined value, unlike
        // a missing path in DoGetPath.
        p->m_bDone = true;
        ToValue(L, p->m_pVM, -1, *p->m_pOut);
        return 0;
    }

    static int DoPushBack(lua_State* L)
    {
        SPathValue* p = static_cast<SPathValue*>(lua_touserdata(L, 1));
        if (!PushObject(L, p->m_pVM, *p->m_pOut) || !IsArray(L, -1))
            return 0;
        const unsigned uSize = ArraySize(L, -1);
        // A full array refuses the value, and PushBack returns false.
        if (uSize >= static_cast<unsigned>(MAX_ARRAY_SIZE))
            return 0;
        PushValue(L, p->m_pVM, *p->m_pIn);
        // Lua counts from 1, so with a size of 3 the value goes to slot 4 and n becomes 4. Because
        // n is written too, an undefined value also makes the array longer.
        lua_rawseti(L, -2, static_cast<int>(uSize) + 1);
        lua_pushliteral(L, "n");
        lua_pushinteger(L, static_cast<lua_Integer>(uSize) + 1);
        lua_rawset(L, -3);
        p->m_bDone = true;
        return 0;
    }

    static int DoArraySize(lua_State* L)
    {
        SPathValue* p = static_cast<SPathValue*>(lua_touserdata(L, 1));
        if (!PushObject(L, p->m_pVM, *p->m_pIn) || !IsArray(L, -1))
            return 0;
        p->m_uSize = ArraySize(L, -1);
        p->m_bDone = true;
        return 0;
    }

    static int DoGetElement(lua_State* L)
    {
        SPathValue* p = static_cast<SPathValue*>(lua_touserdata(L, 1));
        if (!PushObject(L, p->m_pVM, *p->m_pIn) || !IsArray(L, -1))
            return 0;
        // Valid indexes run from 0 to the size less one: with a size of 3, index 2 reads Lua slot
        // 3 and index 3 is refused. A nil element within the size succeeds as undefined.
        if (p->m_uIndex >= ArraySize(L, -1))
            return 0;
        lua_rawgeti(L, -1, static_cast<int>(p->m_uIndex) + 1);
        p->m_bDone = true;
        ToValue(L, p->m_pVM, -1, *p->m_pOut);
        return 0;
    }

    static int DoCreateFunction(lua_State* L)
    {
        SPathValue* p = static_cast<SPathValue*>(lua_touserdata(L, 1));
        SFunctionBox* pBox = static_cast<SFunctionBox*>(lua_newuserdata(L, sizeof(SFunctionBox)));
        // Emptied before the metatable is attached, so that if __gc runs early it finds no handler
        // to release.
        pBox->m_pHandler = nullptr;
        pBox->m_pUserData = p->m_pUserData;
        lua_pushlightuserdata(L, &s_kFunctionBoxKind);
        lua_rawget(L, LUA_REGISTRYINDEX);
        lua_setmetatable(L, -2);
        // The reference is taken only once __gc is in place to give it back; if a later step
        // raises, collecting the box returns it.
        pBox->m_pHandler = p->m_pHandler;
        pBox->m_pHandler->AddRef();
        // The order matters: the box becomes upvalue 1 and NativeBody upvalue 2, as
        // NativeTrampoline reads them.
        lua_pushcfunction(L, NativeBody);
        lua_pushcclosure(L, NativeTrampoline, 2);
        p->m_bDone = true;
        ToValue(L, p->m_pVM, -1, *p->m_pOut);
        return 0;
    }

    static int DoCreateTable(lua_State* L)
    {
        SPathValue* p = static_cast<SPathValue*>(lua_touserdata(L, 1));
        lua_newtable(L);
        // An array gets its n of 0 and its mark at once, so that DoPushBack accepts it while still
        // empty; otherwise the table stays a plain object.
        if (p->m_uIndex == 1)
        {
            lua_pushliteral(L, "n");
            lua_pushinteger(L, 0);
            lua_rawset(L, -3);
            SetKind(L, &s_kArrayKind);
        }
        p->m_bDone = true;
        ToValue(L, p->m_pVM, -1, *p->m_pOut);
        return 0;
    }
};

ScriptVM::ScriptVM(const std::string& sName, Log* pLog, FSCommandHandler* pFSCommandHandler)
    : m_sName(sName), m_spLog(pLog), m_spFSCommandHandler(pFSCommandHandler),
      m_Budget(s_uMemoryLimit.load(), s_iInstructionLimit.load(), s_fTimeLimit.load(), &Memory::Realloc, &Memory::Free)
{
}

ScriptVM::~ScriptVM()
{
    // Closing the state runs __gc on the remaining boxes and so releases their handlers. The
    // budget serves as the state's allocator, and as a member it outlives this call.
    if (m_pState)
        lua_close(m_pState);
}

void ScriptVM::SetLimits(size_t uMemoryLimit, int64_t iInstructionLimit)
{
    s_uMemoryLimit.store(uMemoryLimit);
    s_iInstructionLimit.store(iInstructionLimit);
}

void ScriptVM::SetTimeLimit(double fSeconds) { s_fTimeLimit.store(fSeconds); }

void ScriptVM::ResetLimits()
{
    SetLimits(DEFAULT_MEMORY_LIMIT, DEFAULT_INSTRUCTION_LIMIT);
    SetTimeLimit(DEFAULT_TIME_LIMIT);
}

void ScriptVM::LogLine(LogMessageId eId, bool bError, const char* szText)
{
    // Errors and traces are counted apart, so a flood of traces cannot use up the lines meant for
    // errors.
    int& iLogged = bError ? m_iLoggedErrors : m_iLoggedTraces;
    const int iCap = bError ? MAX_LOGGED_ERRORS : MAX_LOGGED_TRACES;
    ++iLogged;
    if (iLogged > iCap)
        return;
    if (!m_spLog)
        return;
    if (iLogged == iCap)
        m_spLog->LogMessage(eId, "movie '%s': %s (further %s of this movie are not shown)", m_sName.c_str(), szText,
                            bError ? "faults" : "traces");
    else
        m_spLog->LogMessage(eId, "movie '%s': %s", m_sName.c_str(), szText);
}

bool ScriptVM::Protected(int (*fn)(lua_State*), void* pContext, const char* szWhat)
{
    if (!m_pState)
        return false;
    // The time budget in force when the entry starts holds for the whole entry.
    if (m_Budget.GetDepth() == 0)
        m_Budget.SetTimeLimit(s_fTimeLimit.load());
    // Entries nest when a program function calls back into the VM. Leave is reached after a
    // failure too, since lua_cpcall returns a status instead of raising.
    m_Budget.Enter();
    // A nested entry shares the stack with the code that called it, so the stack is put back to
    // this height and not emptied.
    const int iTop = lua_gettop(m_pState);
    // Passes pContext to fn as a light userdata in slot 1 and discards what fn returns, which is
    // why results travel back through the struct.
    const int iStatus = lua_cpcall(m_pState, fn, pContext);
    m_Budget.Leave();
    if (iStatus == 0)
    {
        lua_settop(m_pState, iTop);
        return true;
    }
    const char* szError = lua_tostring(m_pState, -1);
    // Copied before lua_settop, which drops the message that szError points into.
    const std::string sLine = std::string(szWhat) + ": " + (szError ? szError : "(no message)");
    lua_settop(m_pState, iTop);
    LogLine(Log_Error, true, sLine.c_str());
    return false;
}

bool ScriptVM::Start(const std::string& sScript, int iStageWidth, int iStageHeight, int iFrameRate)
{
    // A VM starts once; a failed script leaves the state in place, so a second attempt is refused
    // too.
    if (m_pState)
        return false;
    m_pState = lua_newstate(&CRunBudget::Allocate, &m_Budget);
    if (!m_pState)
    {
        LogLine(Log_Error, true, "no memory for the script");
        return false;
    }
    // Set before the script is loaded, so its top level already runs under the budget.
    lua_sethook(m_pState, &ScriptAccess::Hook, LUA_MASKCOUNT | LUA_MASKCALL, HOOK_STEP);
    ScriptAccess::SStart start{this, &sScript, iStageWidth, iStageHeight, iFrameRate};
    // The flag is set only after the script's top level has finished, so a successful start is
    // what opens Call, GetPath and the other operations.
    m_bStarted = Protected(&ScriptAccess::DoStart, &start, "the script failed");
    return m_bStarted;
}

bool ScriptVM::Call(const char* szPath, const Value* pArgs, unsigned uCount, Value* pResult, bool bQuiet)
{
    // Cleared before the checks, so a refused or failed call does not leave an old result behind.
    if (pResult)
        pResult->SetUndefined();
    if (!m_bStarted || !szPath || std::strlen(szPath) > MAX_PATH_LENGTH)
        return false;
    // Surplus arguments are dropped without a report.
    if (uCount > MAX_CALL_ARGS)
        uCount = MAX_CALL_ARGS;
    ScriptAccess::SCallPath call{this, szPath, pArgs, uCount, pResult, bQuiet, false};
    m_sScratch.assign("'").append(szPath).append("' failed");
    // A local copy, because the script's own traces and string conversions overwrite m_sScratch
    // during the call.
    const std::string sWhat = m_sScratch;
    const bool bOk = Protected(&ScriptAccess::DoCall, &call, sWhat.c_str());
    // DoCall may raise after setting the flag but before NativeTrampoline takes it; left set, it
    // would rob a later call of its result.
    m_bNextCallWithoutResult = false;
    // A missing function is logged as a warning but uses up the cap for errors; bQuiet leaves it
    // out, for functions a movie need not define.
    if (bOk && !call.m_bFound)
    {
        if (!bQuiet)
        {
            const std::string sLine = std::string("'") + szPath + "' is not a function of the movie";
            LogLine(Log_Warning, true, sLine.c_str());
        }
        return false;
    }
    return bOk;
}

bool ScriptVM::HasFunction(const char* szPath)
{
    Value value;
    return GetPath(szPath, &value) && value.IsClosure();
}

bool ScriptVM::GetPath(const char* szPath, Value* pValue)
{
    // Gives DoGetPath a place to write when the caller only asks whether the path exists.
    Value dummy;
    Value* pOut = pValue ? pValue : &dummy;
    pOut->SetUndefined();
    if (!m_bStarted || !szPath || std::strlen(szPath) > MAX_PATH_LENGTH)
        return false;
    ScriptAccess::SPathValue p{this, szPath, nullptr, pOut, nullptr, 0, 0, nullptr, nullptr, false};
    // True takes both: no error was raised and the path led to something.
    return Protected(&ScriptAccess::DoGetPath, &p, "reading a variable") && p.m_bDone;
}

bool ScriptVM::SetPath(const char* szPath, const Value& value)
{
    if (!m_bStarted || !szPath || std::strlen(szPath) > MAX_PATH_LENGTH)
        return false;
    ScriptAccess::SPathValue p{this, szPath, &value, nullptr, nullptr, 0, 0, nullptr, nullptr, false};
    return Protected(&ScriptAccess::DoSetPath, &p, "setting a variable") && p.m_bDone;
}

bool ScriptVM::SetMember(const Value& object, const char* szName, const Value& value)
{
    if (!m_bStarted || !szName)
        return false;
    // The cast only fits the object into the shared struct; DoSetMember changes the Lua table and
    // not the Value.
    ScriptAccess::SPathValue p{this, nullptr, &value, const_cast<Value*>(&object), szName, 0, 0, nullptr, nullptr, false};
    return Protected(&ScriptAccess::DoSetMember, &p, "setting a member") && p.m_bDone;
}

bool ScriptVM::GetMember(const Value& object, const char* szName, Value* pValue)
{
    Value dummy;
    Value* pOut = pValue ? pValue : &dummy;
    pOut->SetUndefined();
    if (!m_bStarted || !szName)
        return false;
    ScriptAccess::SPathValue p{this, nullptr, &object, pOut, szName, 0, 0, nullptr, nullptr, false};
    return Protected(&ScriptAccess::DoGetMember, &p, "reading a member") && p.m_bDone;
}

bool ScriptVM::PushBack(const Value& array, const Value& value)
{
    if (!m_bStarted)
        return false;
    ScriptAccess::SPathValue p{this, nullptr, &value, const_cast<Value*>(&array), nullptr, 0, 0, nullptr, nullptr, false};
    return Protected(&ScriptAccess::DoPushBack, &p, "adding to an array") && p.m_bDone;
}

unsigned ScriptVM::GetArraySize(const Value& array)
{
    if (!m_bStarted)
        return 0;
    ScriptAccess::SPathValue p{this, nullptr, &array, nullptr, nullptr, 0, 0, nullptr, nullptr, false};
    // Zero stands alike for an empty array, a value that is not an array and a failed entry.
    return Protected(&ScriptAccess::DoArraySize, &p, "reading an array's size") && p.m_bDone ? p.m_uSize : 0;
}

bool ScriptVM::GetElement(const Value& array, unsigned uIndex, Value* pValue)
{
    Value dummy;
    Value* pOut = pValue ? pValue : &dummy;
    pOut->SetUndefined();
    if (!m_bStarted)
        return false;
    ScriptAccess::SPathValue p{this, nullptr, &array, pOut, nullptr, uIndex, 0, nullptr, nullptr, false};
    return Protected(&ScriptAccess::DoGetElement, &p, "reading an array element") && p.m_bDone;
}

void ScriptVM::CreateFunction(Value* pValue, FunctionHandler* pHandler, void* pUserData)
{
    if (!pValue)
        return;
    // There is no return value, so an undefined result is how the caller sees that no function was
    // made.
    pValue->SetUndefined();
    if (!m_bStarted || !pHandler)
        return;
    ScriptAccess::SPathValue p{this, nullptr, nullptr, pValue, nullptr, 0, 0, pUserData, pHandler, false};
    Protected(&ScriptAccess::DoCreateFunction, &p, "creating a function");
}

void ScriptVM::CreateArray(Value* pValue)
{
    if (!pValue)
        return;
    pValue->SetUndefined();
    if (!m_bStarted)
        return;
    // The 1 lands in m_uIndex and asks DoCreateTable for an array; CreateObject passes 0.
    ScriptAccess::SPathValue p{this, nullptr, nullptr, pValue, nullptr, 1, 0, nullptr, nullptr, false};
    Protected(&ScriptAccess::DoCreateTable, &p, "creating an array");
}

void ScriptVM::CreateObject(Value* pValue)
{
    if (!pValue)
        return;
    pValue->SetUndefined();
    if (!m_bStarted)
        return;
    ScriptAccess::SPathValue p{this, nullptr, nullptr, pValue, nullptr, 0, 0, nullptr, nullptr, false};
    Protected(&ScriptAccess::DoCreateTable, &p, "creating an object");
}

void ScriptVM::Unref(int iRef)
{
    // Frees the slot that ToValue took, after which Lua may collect the value if nothing else
    // refers to it.
    if (m_pState)
        luaL_unref(m_pState, LUA_REGISTRYINDEX, iRef);
}
} // namespace GFx
} // namespace Scaleform

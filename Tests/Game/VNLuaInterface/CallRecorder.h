// What the fake listeners of the script-function tests write down: each operation as
// "Operation(argument,argument,...)", texts as they are (a null text as "null"), numbers as %g,
// truth values as true or false; and the table row the tests run through a script.
#pragma once

#include "Game/VNLuaInterface/LuaCall.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Tests/Game/VNLuaInterface/ScriptFunctionsFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

class CCallRecorder
{
public:
    template <class... T>
    void Say(const char* szOperation, const T&... arguments)
    {
        std::string sCall = std::string(szOperation) + "(";
        bool bFirst = true;
        (void)std::initializer_list<int>{(Append(sCall, arguments, bFirst), 0)...};
        (void)bFirst;
        m_vCalls.push_back(sCall + ")");
    }
    // Every call so far joined with ";"; the calls are forgotten.
    std::string Take()
    {
        std::string sCalls;
        for (const std::string& sCall : m_vCalls)
            sCalls += (sCalls.empty() ? "" : ";") + sCall;
        m_vCalls.clear();
        return sCalls;
    }

    std::vector<std::string> m_vCalls;

private:
    static std::string Text(const char* sz) { return sz ? sz : "null"; }
    static std::string Text(const std::string& s) { return s; }
    static std::string Text(bool b) { return b ? "true" : "false"; }
    static std::string Text(int i) { return std::to_string(i); }
    static std::string Text(float f)
    {
        char szText[32];
        std::snprintf(szText, sizeof(szText), "%g", static_cast<double>(f));
        return szText;
    }
    template <class T>
    static void Append(std::string& sCall, const T& value, bool& bFirst)
    {
        sCall += (bFirst ? "" : ",") + Text(value);
        bFirst = false;
    }
};

// A script call, what the listeners are handed (each listener's calls joined with ";", "" for
// nothing), what the script gets back, and whether a bad-input line is said.
struct SScriptCallRow
{
    const char* m_szCall;
    const char* m_szHanded;
    const char* m_szAnswer;
    bool m_bBadInput;
};

// Every script function registered as the interface does it, the bad-input lines caught, and a
// runner for a table of rows over two listeners that must hear the same.
class CScriptCallTableTest : public CScriptFunctionsFixture
{
protected:
    void Register() override
    {
        CLuaCall::ForgetReports();
        CVNLuaInterface::RegisterFunctions(this);
        m_PreviousSink = OrvexSetBadInputSink([this](const char*, const char* szMessage) {
            m_vBadInput.push_back(szMessage);
        });
    }
    void TearDown() override
    {
        OrvexSetBadInputSink(m_PreviousSink);
        CVNLuaInterface::DestroyInstance();
        CScriptFunctionsFixture::TearDown();
    }
    static CVNLuaInterface& Lua() { return *CVNLuaInterface::GetInstance(); }

    // Runs each row; both recorders must have been handed the row's calls.
    template <size_t N>
    void RunRows(const SScriptCallRow (&rows)[N], CCallRecorder& first, CCallRecorder& second)
    {
        for (const SScriptCallRow& row : rows)
        {
            first.Take();
            second.Take();
            m_vBadInput.clear();
            CLuaCall::ForgetReports();
            EXPECT_EQ(Eval(row.m_szCall), row.m_szAnswer) << row.m_szCall;
            EXPECT_EQ(first.Take(), row.m_szHanded) << row.m_szCall;
            EXPECT_EQ(second.Take(), row.m_szHanded) << row.m_szCall << ": every listener hears a command";
            EXPECT_EQ(!m_vBadInput.empty(), row.m_bBadInput)
                << row.m_szCall << (m_vBadInput.empty() ? std::string() : ": " + m_vBadInput[0]);
        }
    }

    std::vector<std::string> m_vBadInput;
    OrvexBadInputSink m_PreviousSink;
};

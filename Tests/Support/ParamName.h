// Readable names for the cases of parameterised tests. GoogleTest allows letters, digits and
// underscores in a name; these helpers turn a case's description or values into one.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

namespace TestSupport
{
// "a handler removes itself" -> "AHandlerRemovesItself": each word capitalised, everything but
// letters and digits dropped.
inline std::string TestName(const std::string& sText)
{
    std::string sName;
    bool bWordStart = true;
    for (char c : sText)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        if (!std::isalnum(u))
        {
            bWordStart = true;
            continue;
        }
        sName += bWordStart ? static_cast<char>(std::toupper(u)) : c;
        bWordStart = false;
    }
    return sName.empty() ? std::string("Empty") : sName;
}

// A number as a name part: 0.25 -> "0_25", -2 -> "Minus2".
inline std::string NumberName(double fValue)
{
    char szText[32];
    std::snprintf(szText, sizeof(szText), "%g", fValue < 0.0 ? -fValue : fValue);
    std::string sName = fValue < 0.0 ? "Minus" : "";
    for (const char* p = szText; *p; ++p)
        sName += (*p == '.' || *p == '-' || *p == '+') ? '_' : *p;
    return sName;
}

// The name generator of cases that carry a description in m_szName.
struct SCaseName
{
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& info) const
    {
        return TestName(info.param.m_szName);
    }
};
} // namespace TestSupport

/*
 * Carries calls and values between the program and a menu movie. InvokeMovieFunction goes from
 * program to movie; the MovieValues functions serve the other direction, where a handler reads its
 * arguments with GetIndex or GetInt and appends its answer with a Return function. Array answers
 * are first filled element by element with the Add functions and then passed to ReturnArray.
 */
#include "Game/Scenes/FrontEnd/FlashCommunicationComponent.h"

#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <limits>
#include <string>

// The variable arguments are passed on as a va_list, so the compiler does not check them against
// szFormat: each must have exactly the type its format letter names. A null format counts as no
// arguments.
void InvokeMovieFunction(CVectorAnimation* pMovie, const char* szName, const char* szFormat, ...)
{
    if (!pMovie || !pMovie->GetImplementation())
        return;
    const OrvexString sName(szName);
    va_list args;
    va_start(args, szFormat);
    pMovie->GetImplementation()->Invoke(sName.AsChar(), szFormat ? szFormat : "", args);
    va_end(args);
}

// A null component is still listed, with a count of 0. Counts of 7 and 32 give a total of 39 and
// the parts "standard 7, options 32".
void LogMenuMovieFunctions(const char* szFile, const SNamedComponent* pComponents, int iCount)
{
    std::string sParts;
    int32_t iTotal = 0;
    for (int i = 0; i < iCount; ++i)
    {
        const int32_t iInstalled = pComponents[i].m_pComponent ? pComponents[i].m_pComponent->GetInstalledCount() : 0;
        iTotal += iInstalled;
        if (!sParts.empty())
            sParts += ", ";
        sParts += std::string(pComponents[i].m_szName) + " " + std::to_string(iInstalled);
    }
    OrvexRunLog("menu movie %s: %d functions installed (%s)", szFile ? szFile : "", iTotal, sParts.c_str());
}

namespace MovieValues
{
// Converting a float outside the int32 range is undefined in C++, so the ends are handled before
// the cast. For example, -2.7 gives -2 and 1e10 gives 2147483647.
int32_t ToInt(float fValue)
{
    if (std::isnan(fValue))
        return 0;
    // Compared as double because float cannot hold 2147483647 exactly; it would round up to
    // 2147483648.
    const double fTruncated = std::trunc(static_cast<double>(fValue));
    if (fTruncated <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (fTruncated >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(fTruncated);
}

// Writes iIndex only on success, so a caller may pass a variable that already holds its current
// value. The argument number i counts from 0, while the reports count from 1.
bool GetIndex(const CVectorAnimationArgs* pArgs, int i, int32_t iMin, int32_t iMax, int32_t& iIndex,
              const char* szFunction)
{
    const CVectorAnimationRegisterParameter& argument = VectorAnimationArgs::Get(pArgs, i);
    const char* szName = szFunction ? szFunction : "a movie function";
    if (argument.GetType() != CVectorAnimationRegisterParameter::TYPE_NUMBER)
    {
        ORVEX_REPORT("MovieValues::GetIndex", "%s: argument %d is not a number; nothing changes", szName, i + 1);
        return false;
    }
    const float fValue = argument.GetNumber();
    // Checked before ToInt, which would turn not-a-number into 0 and infinity into an end of the
    // range, and so might let them pass as an index.
    if (!std::isfinite(fValue))
    {
        ORVEX_REPORT("MovieValues::GetIndex", "%s: argument %d is not a finite number; nothing changes", szName, i + 1);
        return false;
    }
    const int32_t iValue = ToInt(fValue);
    // The range applies to the truncated value: with 0..2 allowed, 2.9 is taken as 2 and -0.5 as
    // 0, but 3.0 is refused.
    if (iValue < iMin || iValue > iMax)
    {
        ORVEX_REPORT("MovieValues::GetIndex", "%s: argument %d (%d) is outside %d..%d; nothing changes", szName, i + 1,
                     iValue, iMin, iMax);
        return false;
    }
    iIndex = iValue;
    return true;
}

// Has no range check, so a caller that uses the result as an index must check it or call GetIndex
// instead.
int32_t GetInt(const CVectorAnimationArgs* pArgs, int i, const char* szFunction)
{
    return ToInt(VectorAnimationArgs::GetNumber(pArgs, i, szFunction));
}

void ReturnNumber(CVectorAnimationArgs* pArgs, float fValue)
{
    CVectorAnimationRegisterParameter value;
    value.SetNumber(fValue);
    pArgs->PushBack(value);
}

void ReturnBool(CVectorAnimationArgs* pArgs, bool bValue)
{
    CVectorAnimationRegisterParameter value;
    value.SetBool(bValue);
    pArgs->PushBack(value);
}

// Null text is returned as an empty string, so the movie still gets a value.
void ReturnString(CVectorAnimationArgs* pArgs, const char* szText)
{
    CVectorAnimationRegisterParameter value;
    value.SetString(szText ? szText : "");
    pArgs->PushBack(value);
}

void ReturnWString(CVectorAnimationArgs* pArgs, const char16_t* szText)
{
    CVectorAnimationRegisterParameter value;
    value.SetWString(szText ? szText : u"");
    pArgs->PushBack(value);
}

void ReturnArray(CVectorAnimationArgs* pArgs, CVectorAnimationRegisterParameter& array)
{
    // The appended copy shares the elements; the movie's side frees them after the call.
    pArgs->PushBack(array);
}

namespace
{
// Elements are allocated one by one because the array is given their pointers. The code that
// builds an array does not delete them.
CVectorAnimationRegisterParameter* NewElement() { return new CVectorAnimationRegisterParameter; }
} // namespace

void AddNumber(CVectorAnimationRegisterParameter& array, float fValue)
{
    CVectorAnimationRegisterParameter* pElement = NewElement();
    pElement->SetNumber(fValue);
    array.AddArrayElement(pElement);
}

void AddBool(CVectorAnimationRegisterParameter& array, bool bValue)
{
    CVectorAnimationRegisterParameter* pElement = NewElement();
    pElement->SetBool(bValue);
    array.AddArrayElement(pElement);
}

void AddString(CVectorAnimationRegisterParameter& array, const char* szText)
{
    CVectorAnimationRegisterParameter* pElement = NewElement();
    pElement->SetString(szText ? szText : "");
    array.AddArrayElement(pElement);
}

// Like AddString, puts an empty text in place of null, so later elements keep their positions.
void AddWString(CVectorAnimationRegisterParameter& array, const char16_t* szText)
{
    CVectorAnimationRegisterParameter* pElement = NewElement();
    pElement->SetWString(szText ? szText : u"");
    array.AddArrayElement(pElement);
}
} // namespace MovieValues

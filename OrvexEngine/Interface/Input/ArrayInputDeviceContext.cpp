/*
 * Index check shared by every instantiation of the context template, compiled once here.
 */
#include "OrvexEngine/Interface/Input/ArrayInputDeviceContext.h"

#include <string>

bool CheckInputDeviceContextIndex(const char* szClassName, const char* szMethod, int32_t iIndex, int32_t iCount)
{
    if (iIndex >= 0 && iIndex < iCount)
        return true;
    // Built only on failure, so valid lookups create no strings.
    const std::string sMethod = std::string(szClassName) + "::" + szMethod;
    OrvexReport(__FILE__, sMethod.c_str(), __LINE__, "Input %d out of range 0..%d !", iIndex, iCount - 1);
    return false;
}

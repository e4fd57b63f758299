/*
 * Helpers for scene objects reading an archive: ReadCount rejects impossible counts before a
 * caller sizes memory by them, and the other two put the scene object's class and name into faults
 * and bad-input lines.
 */
#include "Game/VNEnginePlugin/NativeVN_Support.h"

#include "OrvexEngine/EnginePlugin/NativeOrvex_EditorObject.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Vision/VArchive.h"

namespace
{
std::string DescribeNativeVN(const CNativeOrvex_EditorObject& native)
{
    const VType* pType = native.GetTypeId();
    std::string sText = pType ? pType->GetName() : "scene object";
    if (!native.GetName().IsEmpty())
        sText += std::string(" '") + native.GetName().GetBuffer() + "'";
    return sText;
}
} // namespace

int32_t NativeVN::ReadCount(VArchive& ar, size_t uMinRecordBytes, const char* szWhat)
{
    int32_t iCount = 0;
    ar >> iCount;
    if (ar.HasError())
        return 0;
    const size_t uLeft = ar.GetBytesLeft();
    // Dividing the bytes left avoids the overflow a multiplication could have: with 10 bytes left
    // and records of 4, at most 2 fit, so a count of 3 fails. A minimum of 0 skips this test and
    // the division by zero.
    if (iCount < 0 || (uMinRecordBytes > 0 && static_cast<size_t>(iCount) > uLeft / uMinRecordBytes))
    {
        ar.Fail(std::to_string(iCount) + " " + szWhat + " is not a count from 0 to what the " + std::to_string(uLeft) +
                " bytes left can hold");
        return 0;
    }
    return iCount;
}

void NativeVN::NameObjectInFault(VArchive& ar, const CNativeOrvex_EditorObject& native)
{
    if (!ar.IsLoading() || !ar.HasError())
        return;
    // The fault reads "offset N: reason"; the object and the offset go before the reason, so
    // that they stay together wherever the reason is shown.
    const std::string& sError = ar.GetError();
    std::string sOffset;
    // Takes the digits between "offset " (7 characters) and the colon: "offset 123: reason" gives
    // "123". Without a colon the length is 0, and the offset is left out.
    if (sError.rfind("offset ", 0) == 0)
        sOffset = sError.substr(7, sError.find(':') == std::string::npos ? 0 : sError.find(':') - 7);
    ar.AddErrorContext(DescribeNativeVN(native) + (sOffset.empty() ? "" : " at offset " + sOffset) + ": ");
}

void NativeVN::ReportDiscardedFields(const VArchive& ar, const CNativeOrvex_EditorObject& native, size_t uOffset,
                                     const char* szWhy)
{
    ORVEX_REPORT_BAD_INPUT("NativeVN::ReportDiscardedFields", ar.GetFileName().c_str(),
                           "%s at offset %d: %s; its fields are read and nothing is made", DescribeNativeVN(native).c_str(),
                           static_cast<int>(uOffset), szWhy);
}

#include "Game/GlobalData/XmlAttributes.h"

#include "Game/GlobalData/XmlReadObserver.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <tinyxml.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace
{
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(const char* szText, const char* szWord)
{
    for (; *szText && *szWord; ++szText, ++szWord)
        if (LowerAscii(*szText) != LowerAscii(*szWord))
            return false;
    return *szText == 0 && *szWord == 0;
}

void ReportNotANumber(const TiXmlElement* pElement, const char* szAttribute, const char* szText, const char* szUsed)
{
    REPORT_XML_BAD_INPUT(EXmlReport::FAULT, "ReadXmlAttribute", pElement, szAttribute, "\"%.60s\" is not a number; using %s",
                         szText, szUsed);
}

std::atomic<IXmlReadObserver*> s_pXmlReadObserver{nullptr};
} // namespace

IXmlReadObserver* SetXmlReadObserver(IXmlReadObserver* pObserver) { return s_pXmlReadObserver.exchange(pObserver); }

IXmlReadObserver* GetXmlReadObserver() { return s_pXmlReadObserver.load(std::memory_order_relaxed); }

int GetXmlLine(const TiXmlElement* pElement, const char* szAttribute)
{
    if (!pElement)
        return 0;
    if (szAttribute)
        for (const TiXmlAttribute* pAttribute = pElement->FirstAttribute(); pAttribute; pAttribute = pAttribute->Next())
            if (std::strcmp(pAttribute->Name(), szAttribute) == 0)
                return pAttribute->Row() > 0 ? pAttribute->Row() : pElement->Row();
    return pElement->Row() > 0 ? pElement->Row() : 0;
}

void ReportXmlBadInput(const char* szSourceFile, int iSourceLine, EXmlReport eKind, const char* szMethod,
                       const TiXmlElement* pElement, const char* szAttribute, const char* szFormat, ...)
{
    char szMessage[768] = "";
    if (szFormat != nullptr)
    {
        va_list args;
        va_start(args, szFormat);
        std::vsnprintf(szMessage, sizeof(szMessage), szFormat, args);
        va_end(args);
    }
    if (IXmlReadObserver* pObserver = GetXmlReadObserver())
        if (pObserver->OnBadInput(eKind, pElement, szAttribute, szMessage))
            return;
    std::string sPlace = GetXmlDocumentName(pElement);
    if (const int iLine = GetXmlLine(pElement, szAttribute))
        sPlace += ":" + std::to_string(iLine);
    const char* szElement = pElement ? pElement->Value() : "";
    OrvexReportBadInput(szSourceFile, szMethod, iSourceLine, sPlace.c_str(), "%s%s%s: %s", szElement,
                        szAttribute ? " " : "", szAttribute ? szAttribute : "", szMessage);
}

const char* GetXmlDocumentName(const TiXmlNode* pNode)
{
    const TiXmlDocument* pDocument = pNode ? pNode->GetDocument() : nullptr;
    if (!pDocument || !pDocument->Value() || !*pDocument->Value())
        return "XML document";
    return pDocument->Value();
}

const TiXmlElement* GetXmlChild(const TiXmlNode* pParent, const char* szName, int iIndex)
{
    if (!pParent || iIndex < 0)
        return nullptr;
    const TiXmlElement* pChild = pParent->FirstChildElement(szName);
    for (int i = 0; pChild && i < iIndex; ++i)
        pChild = pChild->NextSiblingElement(szName);
    if (IXmlReadObserver* pObserver = GetXmlReadObserver())
        pObserver->OnChildAsked(pParent, szName, pChild);
    return pChild;
}

const TiXmlElement* GetXmlNextSibling(const TiXmlElement* pElement, const char* szName)
{
    if (!pElement)
        return nullptr;
    const TiXmlElement* pNext = pElement->NextSiblingElement(szName);
    if (IXmlReadObserver* pObserver = GetXmlReadObserver())
        if (const TiXmlNode* pParent = pElement->Parent())
            pObserver->OnChildAsked(pParent, szName, pNext);
    return pNext;
}

bool ParseXmlNumber(const char* szText, double& dValue)
{
    if (!szText)
        return false;
    const char* pBegin = szText;
    while (IsSpace(*pBegin))
        ++pBegin;
    const char* pEnd = pBegin + std::strlen(pBegin);
    while (pEnd > pBegin && IsSpace(pEnd[-1]))
        --pEnd;
    // from_chars takes a minus sign but not a plus sign.
    if (pBegin < pEnd && *pBegin == '+' && (pBegin + 1 == pEnd || pBegin[1] != '-'))
        ++pBegin;
    if (pBegin == pEnd)
        return false;
    double dParsed = 0.0;
    const std::from_chars_result result = std::from_chars(pBegin, pEnd, dParsed, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != pEnd || !std::isfinite(dParsed))
        return false;
    dValue = dParsed;
    return true;
}

bool IsXmlRoot(const TiXmlElement* pRoot, const char* szName)
{
    const bool bRoot = pRoot && szName && std::strcmp(pRoot->Value(), szName) == 0;
    if (IXmlReadObserver* pObserver = GetXmlReadObserver())
        if (const TiXmlNode* pDocument = pRoot ? pRoot->Parent() : nullptr)
            pObserver->OnChildAsked(pDocument, szName, bRoot ? pRoot : nullptr);
    return bRoot;
}

const char* GetXmlTextAttribute(const TiXmlElement* pElement, const char* szAttribute)
{
    if (!pElement)
        return nullptr;
    if (IXmlReadObserver* pObserver = GetXmlReadObserver())
        pObserver->OnAttributeAsked(pElement, szAttribute);
    return pElement->Attribute(szAttribute);
}

float GetXmlFloatAttribute(const TiXmlElement* pElement, const char* szAttribute, float fDefault)
{
    const char* szText = GetXmlTextAttribute(pElement, szAttribute);
    if (!szText)
        return fDefault;
    double dValue = 0.0;
    if (!ParseXmlNumber(szText, dValue) || std::fabs(dValue) > std::numeric_limits<float>::max())
    {
        char szUsed[32];
        std::snprintf(szUsed, sizeof(szUsed), "%g", static_cast<double>(fDefault));
        ReportNotANumber(pElement, szAttribute, szText, szUsed);
        return fDefault;
    }
    return static_cast<float>(dValue);
}

int32_t GetXmlIntAttribute(const TiXmlElement* pElement, const char* szAttribute, int32_t iDefault)
{
    const char* szText = GetXmlTextAttribute(pElement, szAttribute);
    if (!szText)
        return iDefault;
    double dValue = 0.0;
    // Truncated toward zero, as a real converted to an integer; the value must fit.
    if (!ParseXmlNumber(szText, dValue) || !(dValue > -2147483649.0 && dValue < 2147483648.0))
    {
        char szUsed[32];
        std::snprintf(szUsed, sizeof(szUsed), "%d", iDefault);
        ReportNotANumber(pElement, szAttribute, szText, szUsed);
        return iDefault;
    }
    return static_cast<int32_t>(dValue);
}

bool GetXmlFlagAttribute(const TiXmlElement* pElement, const char* szAttribute, bool bDefault)
{
    const char* szText = GetXmlTextAttribute(pElement, szAttribute);
    if (!szText)
        return bDefault;
    return EqualsNoCase(szText, "true") || EqualsNoCase(szText, "yes") || EqualsNoCase(szText, "1");
}

void ReportXmlTextTooLong(const TiXmlElement* pElement, const char* szAttribute, const char* szPrefix,
                          const char* szText, int iCapacity)
{
    const size_t uLength = (szPrefix ? std::strlen(szPrefix) : 0) + std::strlen(szText);
    if (uLength <= static_cast<size_t>(iCapacity))
        return;
    REPORT_XML_BAD_INPUT(EXmlReport::FAULT, "ReadXmlAttribute", pElement, szAttribute,
                         "\"%.40s...\" is %zu characters long, more than the %d kept; cut to %d", szText, uLength,
                         iCapacity, iCapacity);
}

bool ReadXmlFloatAttribute(const TiXmlNode* pParent, const char* szChild, const char* szAttribute, float& fValue,
                           float fDefault, int iIndex)
{
    const TiXmlElement* pChild = GetXmlChild(pParent, szChild, iIndex);
    if (!GetXmlTextAttribute(pChild, szAttribute))
    {
        fValue = fDefault;
        return true;
    }
    fValue = GetXmlFloatAttribute(pChild, szAttribute, fDefault);
    return false;
}

bool ReadXmlIntAttribute(const TiXmlNode* pParent, const char* szChild, const char* szAttribute, int& iValue,
                         int iDefault, int iIndex)
{
    const TiXmlElement* pChild = GetXmlChild(pParent, szChild, iIndex);
    if (!GetXmlTextAttribute(pChild, szAttribute))
    {
        iValue = iDefault;
        return true;
    }
    iValue = GetXmlIntAttribute(pChild, szAttribute, iDefault);
    return false;
}

bool ReadXmlStringAttribute(const TiXmlNode* pNode, const char* szChild, const char* szAttribute,
                            TGDString<256>& sValue, int iIndex, const char* szPrefix)
{
    return !CopyXmlTextAttribute(GetXmlChild(pNode, szChild, iIndex), szAttribute, sValue, szPrefix);
}

// Attribute readers shared by the configuration loaders. Numbers are read in the "C" notation
// whatever the process's locale; a text that is not a number (or not a finite one) is bad
// input: it is reported in the run log naming the document, its line, the element and the
// attribute, and the default is used as for a missing attribute. Flags are "true", "yes" or
// "1" without regard to case. The document's name for reports is its value, which the
// configuration document loader sets (XmlConfigDocument.h). Every child and attribute a
// loader asks for through these readers is told to the installed read observer
// (XmlReadObserver.h), if any.
#pragma once

#include "Game/GlobalData/GDString.h"
#include "Game/GlobalData/XmlReadObserver.h"

#include <cstdint>

class TiXmlElement;
class TiXmlNode;

// The name the node's document was loaded under; "XML document" when it has none.
const char* GetXmlDocumentName(const TiXmlNode* pNode);

// The line of the attribute in its document (the element's line when the attribute is null or
// missing); 0 when not known.
int GetXmlLine(const TiXmlElement* pElement, const char* szAttribute = nullptr);

// Bad input at an element of a configuration document (and its attribute, when given): one
// run-log line "bad input: <document>:<line>: <element> <attribute>: <message>", unless the
// read observer keeps the report (XmlReadObserver.h). The message says what is wrong and what
// is used instead.
void ReportXmlBadInput(const char* szSourceFile, int iSourceLine, EXmlReport eKind, const char* szMethod,
                       const TiXmlElement* pElement, const char* szAttribute, const char* szFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 7, 8)))
#endif
    ;
#define REPORT_XML_BAD_INPUT(eKind, szMethod, pElement, szAttribute, ...)                                              \
    ReportXmlBadInput(__FILE__, __LINE__, eKind, szMethod, pElement, szAttribute, __VA_ARGS__)

// The iIndex-th child element named szName (0 the first); null when there is none or the
// parent is null.
const TiXmlElement* GetXmlChild(const TiXmlNode* pParent, const char* szName, int iIndex = 0);
// The next sibling element named szName after the element; null when there is none.
const TiXmlElement* GetXmlNextSibling(const TiXmlElement* pElement, const char* szName);
// Whether the document's root element is named szName.
bool IsXmlRoot(const TiXmlElement* pRoot, const char* szName);

// Parses a whole text as a real in "C" notation (white space around it allowed); false when
// it is not a finite number.
bool ParseXmlNumber(const char* szText, double& dValue);

// The attribute as a real; fDefault when the element or the attribute is missing or the text is
// not a number (reported).
float GetXmlFloatAttribute(const TiXmlElement* pElement, const char* szAttribute, float fDefault);
// The attribute as a real truncated to an integer; iDefault when missing, not a number or
// outside the integers (reported).
int32_t GetXmlIntAttribute(const TiXmlElement* pElement, const char* szAttribute, int32_t iDefault);
// The attribute as a flag ("true", "yes", "1" without regard to case; any other text false);
// bDefault when missing.
bool GetXmlFlagAttribute(const TiXmlElement* pElement, const char* szAttribute, bool bDefault);
// The attribute's text; null when the element or the attribute is missing.
const char* GetXmlTextAttribute(const TiXmlElement* pElement, const char* szAttribute);

// Reports as bad input when prefix + text is longer than iCapacity characters.
void ReportXmlTextTooLong(const TiXmlElement* pElement, const char* szAttribute, const char* szPrefix,
                          const char* szText, int iCapacity);

// Copies the attribute's text, after szPrefix when given, into a fixed-capacity text when the
// attribute exists (true); leaves it alone otherwise (false). A text longer than N is reported
// as bad input and cut to N characters.
template <int N>
bool CopyXmlTextAttribute(const TiXmlElement* pElement, const char* szAttribute, TGDString<N>& sTarget,
                          const char* szPrefix = nullptr)
{
    const char* szText = GetXmlTextAttribute(pElement, szAttribute);
    if (!szText)
        return false;
    ReportXmlTextTooLong(pElement, szAttribute, szPrefix, szText, N);
    TGDString<N> sValue(szPrefix);
    sValue.append(szText);
    sTarget = sValue;
    return true;
}

// The shared readers of the configuration loaders, each on the iIndex-th child named szChild of
// the parent.
//
// Reads the child's attribute as a real into fValue. When the child or the attribute is
// missing, stores fDefault and returns true; otherwise returns false.
bool ReadXmlFloatAttribute(const TiXmlNode* pParent, const char* szChild, const char* szAttribute, float& fValue,
                           float fDefault, int iIndex = 0);
// The same for an integer (the real truncated).
bool ReadXmlIntAttribute(const TiXmlNode* pParent, const char* szChild, const char* szAttribute, int& iValue,
                         int iDefault, int iIndex = 0);
// When the child and the attribute exist, stores the attribute's text after szPrefix (when
// given) and returns false; otherwise leaves the output unchanged and returns true.
bool ReadXmlStringAttribute(const TiXmlNode* pNode, const char* szChild, const char* szAttribute,
                            TGDString<256>& sValue, int iIndex = 0, const char* szPrefix = nullptr);

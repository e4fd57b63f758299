/*
 * Holds the steps that the record loaders share. LoadConfigDocument parses a file and gives its
 * root only when the name matches; ReadObjectDescXml fills the description part of a record from
 * an element below such a root.
 */
#include "Game/GlobalData/ConfigLoader.h"

#include "Game/GlobalData/XmlAttributes.h"
#include "Game/GlobalData/XmlConfigDocument.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <tinyxml.h>

#include <cstring>

const TiXmlElement* LoadConfigDocument(const char* szFileName, const char* szRoot, TiXmlDocument& document)
{
    // The name is also printed with %s in the reports below, which must not be given a null
    // pointer.
    if (!szFileName)
        szFileName = "";
    if (!LoadXmlConfigDocument(szFileName, document))
    {
        ORVEX_REPORT("CXMLConfigLoader::LoadXMLConfig", "FAILED ! CXMLConfigLoader::LoadXMLConfig- file: %s, error: %s\n",
                     szFileName, document.Error() ? document.ErrorDesc() : "not loaded");
        return nullptr;
    }
    const TiXmlElement* pRoot = document.RootElement();
    if (!IsXmlRoot(pRoot, szRoot))
    {
        REPORT_XML_BAD_INPUT(EXmlReport::LEFT_OUT, "CXMLConfigLoader::LoadXMLConfig", pRoot, nullptr,
                             "the root element is <%s>, not <%s>; the file is not read", pRoot ? pRoot->Value() : "",
                             szRoot);
        ORVEX_REPORT("CXMLConfigLoader::LoadXMLConfig", "CXMLConfigLoader::LoadXMLConfig(%s) - root element <%s> not found\n",
                     szFileName, szRoot);
        return nullptr;
    }
    // The root belongs to the caller's document and is valid only as long as that document lives
    // and is not reloaded.
    return pRoot;
}

void ReadObjectDescXml(const TiXmlElement* pDesc, SInteractiveObjectDesc& desc)
{
    if (!pDesc)
        return;
    desc.MakeName() = GetXmlTextAttribute(pDesc, "ObjectName");
    desc.m_fMaxHitPoints = GetXmlFloatAttribute(pDesc, "InitialHitPoints", 0.0f);
    if (desc.m_fMaxHitPoints < 0.0f)
    {
        // A freshly constructed description supplies the default, so the number is not repeated
        // here. For example, -5 is reported and replaced by it, while 0 is kept.
        const float fDefault = SInteractiveObjectDesc().m_fMaxHitPoints;
        REPORT_XML_BAD_INPUT(EXmlReport::FAULT, "ReadObjectDescXml", pDesc, "InitialHitPoints",
                             "%g is negative; using %g, the default of a description",
                             static_cast<double>(desc.m_fMaxHitPoints), static_cast<double>(fDefault));
        desc.m_fMaxHitPoints = fDefault;
    }
    desc.m_eConflictSide = GetConflictSide(GetXmlTextAttribute(pDesc, "EConflictSide"));
}

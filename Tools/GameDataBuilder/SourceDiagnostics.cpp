#include "Tools/GameDataBuilder/SourceDiagnostics.h"

#include "Game/GlobalData/XmlAttributes.h"
#include "Game/GlobalData/XmlConfigDocument.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace
{
// '/' between folders, as the findings name files.
std::string SourceDiagnosticsFileName(const std::string& sName)
{
    std::string sFile = sName;
    std::replace(sFile.begin(), sFile.end(), '\\', '/');
    return sFile;
}

// The key a document's uses are kept under: data names are matched without regard to case.
std::string SourceDiagnosticsDocumentKey(const std::string& sName)
{
    std::string sKey = SourceDiagnosticsFileName(sName);
    for (char& c : sKey)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return sKey;
}

bool SourceDiagnosticsHas(const std::vector<std::string>& vNames, const std::string& sName)
{
    return std::find(vNames.begin(), vNames.end(), sName) != vNames.end();
}

size_t SourceDiagnosticsEditDistance(const std::string& sA, const std::string& sB)
{
    std::vector<size_t> vRow(sB.size() + 1);
    for (size_t j = 0; j <= sB.size(); ++j)
        vRow[j] = j;
    for (size_t i = 1; i <= sA.size(); ++i)
    {
        size_t uDiagonal = vRow[0];
        vRow[0] = i;
        for (size_t j = 1; j <= sB.size(); ++j)
        {
            const size_t uAbove = vRow[j];
            const bool bSame = std::tolower(static_cast<unsigned char>(sA[i - 1])) ==
                               std::tolower(static_cast<unsigned char>(sB[j - 1]));
            vRow[j] = std::min({vRow[j] + 1, vRow[j - 1] + 1, uDiagonal + (bSame ? 0 : 1)});
            uDiagonal = uAbove;
        }
    }
    return vRow[sB.size()];
}

// "did you mean X? " when one of the known names is close to the name.
std::string SourceDiagnosticsGuess(const std::string& sName, const std::vector<std::string>& vKnown,
                                   const char* szOpen, const char* szClose)
{
    const std::vector<std::string> vNearest = CSourceDiagnostics::Nearest(sName, vKnown, 1);
    if (vNearest.empty())
        return "";
    return std::string("; did you mean ") + szOpen + vNearest[0] + szClose + "?";
}
} // namespace

CSourceDiagnostics::CSourceDiagnostics()
{
    m_pPreviousObserver = SetXmlReadObserver(this);
    m_PreviousBadInputSink =
        OrvexSetBadInputSink([this](const char* szDataFile, const char* szMessage) { OnBadInputLine(szDataFile, szMessage); });
    m_PreviousReportSink = OrvexSetReportSink([this](const char*, const char* szMethod, int, const char* szMessage) {
        std::string sReport = std::string(szMethod) + ": " + szMessage;
        while (!sReport.empty() && (sReport.back() == '\n' || sReport.back() == ' '))
            sReport.pop_back();
        m_vCheckReports.push_back(sReport);
    });
}

CSourceDiagnostics::~CSourceDiagnostics()
{
    OrvexSetReportSink(std::move(m_PreviousReportSink));
    OrvexSetBadInputSink(std::move(m_PreviousBadInputSink));
    SetXmlReadObserver(m_pPreviousObserver);
}

void CSourceDiagnostics::Add(bool bFault, const std::string& sFile, int iLine, const std::string& sText)
{
    SEntry entry;
    entry.m_bFault = bFault;
    entry.m_sFile = SourceDiagnosticsFileName(sFile);
    entry.m_iLine = iLine > 0 ? iLine : 0;
    entry.m_sText = sText;
    for (const SEntry& known : m_vEntries)
        if (known.m_sFile == entry.m_sFile && known.m_iLine == entry.m_iLine && known.m_sText == entry.m_sText)
            return;
    m_vEntries.push_back(entry);
}

void CSourceDiagnostics::AddAt(bool bFault, const TiXmlElement* pElement, const char* szAttribute,
                               const std::string& sText)
{
    std::string sSubject = pElement ? pElement->Value() : "";
    if (szAttribute)
        sSubject += std::string(" ") + szAttribute;
    Add(bFault, GetXmlDocumentName(pElement), GetXmlLine(pElement, szAttribute), sSubject + ": " + sText);
}

void CSourceDiagnostics::AddLeftOut(const TiXmlElement* pElement, const char* szAttribute, const std::string& sText)
{
    if (pElement)
    {
        SElementUse& use = UseOf(pElement);
        use.m_bReached = true;
        use.m_bLeftOut = true;
    }
    AddAt(true, pElement, szAttribute, sText);
}

bool CSourceDiagnostics::HasFaults() const { return GetFaultCount() > 0; }

int CSourceDiagnostics::GetFaultCount() const
{
    return static_cast<int>(
        std::count_if(m_vEntries.begin(), m_vEntries.end(), [](const SEntry& entry) { return entry.m_bFault; }));
}

std::vector<CSourceDiagnostics::SEntry> CSourceDiagnostics::GetEntries() const
{
    std::vector<SEntry> vEntries = m_vEntries;
    std::stable_sort(vEntries.begin(), vEntries.end(), [](const SEntry& a, const SEntry& b) {
        return a.m_sFile != b.m_sFile ? a.m_sFile < b.m_sFile : a.m_iLine < b.m_iLine;
    });
    return vEntries;
}

std::string CSourceDiagnostics::Format(const SEntry& entry, const std::string& sFolder)
{
    std::string sLine = sFolder.empty() || sFolder.back() == '/' ? sFolder : sFolder + "/";
    sLine += entry.m_sFile;
    if (entry.m_iLine > 0)
        sLine += ":" + std::to_string(entry.m_iLine);
    sLine += ": " + entry.m_sText;
    if (!entry.m_bFault)
        sLine += " (warning)";
    return sLine;
}

std::vector<std::string> CSourceDiagnostics::Format(const std::string& sFolder) const
{
    std::vector<std::string> vLines;
    for (const SEntry& entry : GetEntries())
        vLines.push_back(Format(entry, sFolder));
    return vLines;
}

std::vector<std::string> CSourceDiagnostics::Nearest(const std::string& sName, const std::vector<std::string>& vKnown,
                                                     size_t uMost)
{
    // Close enough to be a slip of the fingers: a third of the name, at least two letters.
    const size_t uMostEdits = std::max<size_t>(2, sName.size() / 3);
    std::vector<std::pair<size_t, std::string>> vScored;
    for (const std::string& sKnown : vKnown)
    {
        const size_t uDistance = SourceDiagnosticsEditDistance(sName, sKnown);
        if (uDistance <= uMostEdits && sKnown != sName)
            vScored.emplace_back(uDistance, sKnown);
    }
    std::stable_sort(vScored.begin(), vScored.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> vNearest;
    for (const auto& scored : vScored)
        if (vNearest.size() < uMost && !SourceDiagnosticsHas(vNearest, scored.second))
            vNearest.push_back(scored.second);
    return vNearest;
}

std::string CSourceDiagnostics::List(const std::vector<std::string>& vNames, size_t uMost)
{
    std::string sList;
    for (size_t i = 0; i < vNames.size() && i < uMost; ++i)
        sList += (i ? ", " : "") + vNames[i];
    if (vNames.size() > uMost)
        sList += " and " + std::to_string(vNames.size() - uMost) + " more";
    return sList;
}

CSourceDiagnostics::SElementUse& CSourceDiagnostics::UseOf(const TiXmlNode* pNode)
{
    const TiXmlElement* pElement = pNode ? pNode->ToElement() : nullptr;
    const SPlace place = pElement ? SPlace(pElement->Row(), pElement->Column()) : SPlace(0, 0);
    return m_Uses[SourceDiagnosticsDocumentKey(GetXmlDocumentName(pNode))][place];
}

const CSourceDiagnostics::SElementUse* CSourceDiagnostics::FindUse(const std::string& sDocument,
                                                                   const TiXmlNode* pNode) const
{
    const auto document = m_Uses.find(sDocument);
    if (document == m_Uses.end())
        return nullptr;
    const TiXmlElement* pElement = pNode->ToElement();
    const SPlace place = pElement ? SPlace(pElement->Row(), pElement->Column()) : SPlace(0, 0);
    const auto use = document->second.find(place);
    return use == document->second.end() ? nullptr : &use->second;
}

void CSourceDiagnostics::OnDocumentLoaded(const char* szName)
{
    const std::string sFile = SourceDiagnosticsFileName(szName ? szName : "");
    for (const std::string& sKnown : m_vDocuments)
        if (SourceDiagnosticsDocumentKey(sKnown) == SourceDiagnosticsDocumentKey(sFile))
            return;
    m_vDocuments.push_back(sFile);
    m_vDocumentNames.push_back(szName ? szName : "");
}

void CSourceDiagnostics::OnChildAsked(const TiXmlNode* pParent, const char* szName, const TiXmlElement* pFound)
{
    SElementUse& parent = UseOf(pParent);
    parent.m_bReached = true;
    if (szName && !SourceDiagnosticsHas(parent.m_vChildren, szName))
        parent.m_vChildren.push_back(szName);
    if (pFound)
        UseOf(pFound).m_bReached = true;
}

void CSourceDiagnostics::OnAttributeAsked(const TiXmlElement* pElement, const char* szName)
{
    SElementUse& use = UseOf(pElement);
    use.m_bReached = true;
    if (szName && !SourceDiagnosticsHas(use.m_vAttributes, szName))
        use.m_vAttributes.push_back(szName);
}

bool CSourceDiagnostics::OnBadInput(EXmlReport eKind, const TiXmlElement* pElement, const char* szAttribute,
                                    const char* szMessage)
{
    if (eKind == EXmlReport::LEFT_OUT)
        AddLeftOut(pElement, szAttribute, szMessage ? szMessage : "");
    else
        AddAt(eKind != EXmlReport::RESOLVED, pElement, szAttribute, szMessage ? szMessage : "");
    return true;
}

void CSourceDiagnostics::OnBadInputLine(const char* szDataFile, const char* szMessage)
{
    // "name:line" names the line, as the XML loader gives it.
    std::string sFile = szDataFile ? szDataFile : "";
    int iLine = 0;
    const size_t uColon = sFile.rfind(':');
    if (uColon != std::string::npos && uColon + 1 < sFile.size() &&
        sFile.find_first_not_of("0123456789", uColon + 1) == std::string::npos && uColon + 10 > sFile.size())
    {
        iLine = std::stoi(sFile.substr(uColon + 1));
        sFile.resize(uColon);
    }
    Add(true, sFile, iLine, szMessage ? szMessage : "");
}

void CSourceDiagnostics::CheckUnreadParts()
{
    for (const std::string& sName : m_vDocumentNames)
    {
        // Loaded again as the loaders loaded it, unobserved: the same text gives every element
        // the row and column it had.
        TiXmlDocument document;
        IXmlReadObserver* pObserver = SetXmlReadObserver(nullptr);
        const bool bLoaded = LoadXmlConfigDocument(sName.c_str(), document);
        SetXmlReadObserver(pObserver);
        if (bLoaded)
            CheckDocument(document);
    }
}

void CSourceDiagnostics::CheckDocument(const TiXmlDocument& document)
{
    const std::string sKey = SourceDiagnosticsDocumentKey(GetXmlDocumentName(&document));
    const SElementUse* pDocumentUse = FindUse(sKey, &document);
    if (!pDocumentUse)
        return;
    // The root's name is checked by the loaders themselves.
    const TiXmlElement* pRoot = document.RootElement();
    const SElementUse* pRootUse = pRoot ? FindUse(sKey, pRoot) : nullptr;
    if (pRootUse && SourceDiagnosticsHas(pDocumentUse->m_vChildren, pRoot->Value()) && pRootUse->m_bReached &&
        !pRootUse->m_bLeftOut)
    {
        CheckAttributes(pRoot, *pRootUse);
        CheckChildren(sKey, pRoot, *pRootUse);
    }
}

void CSourceDiagnostics::CheckAttributes(const TiXmlElement* pElement, const SElementUse& use)
{
    for (const TiXmlAttribute* pAttribute = pElement->FirstAttribute(); pAttribute; pAttribute = pAttribute->Next())
    {
        if (SourceDiagnosticsHas(use.m_vAttributes, pAttribute->Name()))
            continue;
        AddAt(true, pElement, pAttribute->Name(),
              std::string("no such attribute of <") + pElement->Value() + ">" +
                  SourceDiagnosticsGuess(pAttribute->Name(), use.m_vAttributes, "", "") +
                  (use.m_vAttributes.empty() ? " (it takes none)" : " (it takes " + List(use.m_vAttributes) + ")"));
    }
}

void CSourceDiagnostics::CheckChildren(const std::string& sDocument, const TiXmlNode* pParent,
                                       const SElementUse& parentUse)
{
    const std::string sParent = std::string("<") + pParent->Value() + ">";
    std::set<std::string> unreadNamed; // names whose unread elements were already named, or left out
    for (const TiXmlElement* pChild = pParent->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement())
    {
        const std::string sName = pChild->Value();
        if (!SourceDiagnosticsHas(parentUse.m_vChildren, sName))
        {
            AddAt(true, pChild, nullptr,
                  "no such element in " + sParent + SourceDiagnosticsGuess(sName, parentUse.m_vChildren, "<", ">") +
                      (parentUse.m_vChildren.empty() ? " (the game reads no elements in it)"
                                                     : " (the game reads " + List(parentUse.m_vChildren) + " there)"));
            continue;
        }
        const SElementUse* pUse = FindUse(sDocument, pChild);
        if (!pUse || !pUse->m_bReached)
        {
            if (!unreadNamed.insert(sName).second)
                continue;
            int iReached = 0;
            for (const TiXmlElement* pSibling = pParent->FirstChildElement(sName.c_str()); pSibling != pChild;
                 pSibling = pSibling->NextSiblingElement(sName.c_str()))
                if (const SElementUse* pSiblingUse = FindUse(sDocument, pSibling))
                    iReached += pSiblingUse->m_bReached ? 1 : 0;
            std::string sText = "not read: the game reads ";
            if (iReached == 1)
                sText += "only the first <" + sName + "> in " + sParent;
            else if (iReached > 1)
                sText += "only the first " + std::to_string(iReached) + " <" + sName + "> elements in " + sParent;
            else
                sText += "no <" + sName + "> here";
            AddAt(false, pChild, nullptr, sText);
            continue;
        }
        if (pUse->m_bLeftOut)
        {
            // Its own report says so, and covers the ones after it.
            unreadNamed.insert(sName);
            continue;
        }
        CheckAttributes(pChild, *pUse);
        CheckChildren(sDocument, pChild, *pUse);
    }
}

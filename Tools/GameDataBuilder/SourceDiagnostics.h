// What the game-data builder finds wrong in its sources, one line each:
//   <folder>/<file>:<line>: <element attribute>: what is wrong
// Faults fail the build; warnings (the line ends in " (warning)") are mistakes the game
// settles by itself, such as a record listed twice. While the object lives it is the XML read
// observer (Game/GlobalData/XmlReadObserver.h) and the bad-input sink (Report.h), so the
// game's own loaders report to it with the element and line; it learns which elements and
// attributes they ask for, and CheckUnreadParts then names every other element and attribute
// of the documents read: a misspelling or a leftover that the game would pass over. Reports
// of the loaders' internal checks are kept apart and shown only when asked for. One at a time,
// on one thread.
#pragma once

#include "Game/GlobalData/XmlReadObserver.h"
#include "OrvexEngine/Interface/Useful/Report.h"

class TiXmlDocument;

#include <map>
#include <string>
#include <utility>
#include <vector>

class CSourceDiagnostics : public IXmlReadObserver
{
public:
    struct SEntry
    {
        bool m_bFault = true;
        std::string m_sFile; // the data name, '/' between folders: "XML/Objects/LST.xml"
        int m_iLine = 0;     // 0: the file as a whole
        std::string m_sText; // "<element attribute>: what is wrong"
    };

    CSourceDiagnostics();
    ~CSourceDiagnostics() override;
    CSourceDiagnostics(const CSourceDiagnostics&) = delete;
    CSourceDiagnostics& operator=(const CSourceDiagnostics&) = delete;

    // A finding in a file (szFile with '/' or '\\'); one already found is not added again.
    void Add(bool bFault, const std::string& sFile, int iLine, const std::string& sText);
    // A finding at an element (and attribute) of a loaded document; the text is prefixed with
    // the element's and attribute's names.
    void AddAt(bool bFault, const TiXmlElement* pElement, const char* szAttribute, const std::string& sText);
    // A fault at an element that is left out, with all it holds: CheckUnreadParts says nothing
    // more of it.
    void AddLeftOut(const TiXmlElement* pElement, const char* szAttribute, const std::string& sText);

    // Reads each document loaded so far once more and adds a fault for every element and
    // attribute that no loader asked for, naming the ones the game reads there, and a warning
    // for each run of elements that a loader asked for but never reached (a second one where
    // the game reads the first only).
    void CheckUnreadParts();
    // The same for one document the loaders read, by the name it was loaded under.
    void CheckDocument(const TiXmlDocument& document);

    // The data names of the documents loaded, '/' between folders, in the order first loaded.
    const std::vector<std::string>& GetDocuments() const { return m_vDocuments; }
    bool HasFaults() const;
    int GetFaultCount() const;
    // The findings ordered by file, then line.
    std::vector<SEntry> GetEntries() const;
    // Each finding as its line, the file named under sFolder ("Data" gives "Data/XML/...").
    std::vector<std::string> Format(const std::string& sFolder) const;
    static std::string Format(const SEntry& entry, const std::string& sFolder);

    // The reports of failed checks made while the object lived ("method: message").
    const std::vector<std::string>& GetCheckReports() const { return m_vCheckReports; }
    void ClearCheckReports() { m_vCheckReports.clear(); }

    // The names most like sName among vKnown (by edit distance, letter case aside), nearest first.
    static std::vector<std::string> Nearest(const std::string& sName, const std::vector<std::string>& vKnown,
                                            size_t uMost);
    // "a, b, c" of at most uMost names, then "and N more".
    static std::string List(const std::vector<std::string>& vNames, size_t uMost = 12);

    // IXmlReadObserver
    void OnDocumentLoaded(const char* szName) override;
    void OnChildAsked(const TiXmlNode* pParent, const char* szName, const TiXmlElement* pFound) override;
    void OnAttributeAsked(const TiXmlElement* pElement, const char* szName) override;
    bool OnBadInput(EXmlReport eKind, const TiXmlElement* pElement, const char* szAttribute,
                    const char* szMessage) override;

private:
    // What the loaders asked of one element (or of the document, at line and column 0).
    struct SElementUse
    {
        std::vector<std::string> m_vChildren;
        std::vector<std::string> m_vAttributes;
        bool m_bReached = false;
        bool m_bLeftOut = false;
    };
    using SPlace = std::pair<int, int>; // row, column

    SElementUse& UseOf(const TiXmlNode* pNode);
    const SElementUse* FindUse(const std::string& sDocument, const TiXmlNode* pNode) const;
    void CheckAttributes(const TiXmlElement* pElement, const SElementUse& use);
    void CheckChildren(const std::string& sDocument, const TiXmlNode* pParent, const SElementUse& parentUse);
    void OnBadInputLine(const char* szDataFile, const char* szMessage);

    std::vector<SEntry> m_vEntries;
    std::vector<std::string> m_vDocuments;
    std::vector<std::string> m_vDocumentNames; // as loaded, for loading them again
    std::map<std::string, std::map<SPlace, SElementUse>> m_Uses; // by document, then element
    std::vector<std::string> m_vCheckReports;
    IXmlReadObserver* m_pPreviousObserver;
    OrvexBadInputSink m_PreviousBadInputSink;
    OrvexReportSink m_PreviousReportSink;
};

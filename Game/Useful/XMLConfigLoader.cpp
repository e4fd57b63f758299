/*
 * Turns XML lists into game records and gives the configuration readers their attribute helpers.
 * The two list loaders work alike: they load the document under a size limit, walk the root's
 * matching children, build a record from each and append it to the caller's vector, so earlier
 * contents stay. The Read helpers that take a child name return true when something was absent,
 * the reverse of a success flag, so callers must not mix the two conventions.
 */
#include "Game/Useful/XMLConfigLoader.h"

#include "Game/GlobalData/XmlAttributes.h"
#include "Game/GlobalData/XmlConfigDocument.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace CXMLConfigLoader
{
namespace
{
bool IsTrueText(const char* szText)
{
    // Works on a copy and lowers only ASCII letters, so the locale has no say. The whole text must
    // match: "TRUE" is true, but " true" with a leading space is not.
    std::string sText(szText);
    for (char& c : sText)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return sText == "true" || sText == "yes" || sText == "1";
}

// The element's real attribute (in "C" notation, s); false when missing or not a number a
// subtitle's float time holds (beyond its range it would become infinite).
bool ReadTime(const TiXmlElement* pElement, const char* szAttribute, double& dValue)
{
    const char* szText = GetXmlTextAttribute(pElement, szAttribute);
    // A value such as 1e39 fits a double but exceeds float's maximum, about 3.4e38, and is refused
    // here, before the caller narrows it. A NaN fails the comparison too.
    return szText && ParseXmlNumber(szText, dValue) && std::fabs(dValue) <= std::numeric_limits<float>::max();
}

// The shared body of the record overloads. They leave their second argument unnamed, so nothing is
// written to it, and the constant false lets each return this call directly.
bool ReportFromGameData(const char* szFileName, const char* szRecord)
{
    ORVEX_REPORT("CXMLConfigLoader::LoadXMLConfig",
                 "%s is read from the game-data file, not from %s", szRecord, szFileName ? szFileName : "");
    return false;
}
} // namespace

int CountChildElements(const TiXmlNode* pNode, const char* szName)
{
    int iCount = 0;
    while (GetXmlChild(pNode, szName, iCount))
        ++iCount;
    return iCount;
}

bool ReadBoolAttribute(const TiXmlNode* pNode, const char* szChild, const char* szAttribute, bool& bOut,
                       bool bDefault, int iIndex)
{
    const TiXmlElement* pChild = GetXmlChild(pNode, szChild, iIndex);
    if (!pChild)
    {
        bOut = bDefault;
        return true;
    }
    const char* szText = GetXmlTextAttribute(pChild, szAttribute);
    // The default stands in only for absent text: any text other than the three true words, such
    // as "on", gives false even when bDefault is true.
    bOut = szText ? IsTrueText(szText) : bDefault;
    return false;
}

bool ReadStringAttribute(const TiXmlNode* pNode, const char* szChild, const char* szAttribute, OrvexString& sOut,
                         const char* szPrefix, int iIndex)
{
    // A missing child is passed on as a null element, so the one test of the text covers both
    // cases. sOut is written only after that test, which lets a caller preset its own default.
    const char* szText = GetXmlTextAttribute(GetXmlChild(pNode, szChild, iIndex), szAttribute);
    if (!szText)
        return true;
    sOut = (std::string(szPrefix ? szPrefix : "") + szText).c_str();
    return false;
}

void ReadVectorAttributes(const TiXmlElement* pElement, float* pOut)
{
    pOut[0] = GetXmlFloatAttribute(pElement, "x", 0.0f);
    pOut[1] = GetXmlFloatAttribute(pElement, "y", 0.0f);
    pOut[2] = GetXmlFloatAttribute(pElement, "z", 0.0f);
}

bool ReadChildVectorAttributes(const TiXmlNode* pNode, const char* szChild, float* pOut, int iIndex)
{
    bool bMissing = ReadXmlFloatAttribute(pNode, szChild, "x", pOut[0], 0.0f, iIndex);
    // The |= evaluates its right side each time, where || would stop at the first missing value
    // and leave the later floats unwritten.
    bMissing |= ReadXmlFloatAttribute(pNode, szChild, "y", pOut[1], 0.0f, iIndex);
    bMissing |= ReadXmlFloatAttribute(pNode, szChild, "z", pOut[2], 0.0f, iIndex);
    return bMissing;
}

bool LoadXMLMovieSubtitles(const char* szMovieFileName, CVectorSimple<SSubtitle>& subtitles)
{
    std::string sFile = std::string(SUBTITLES_FOLDER) + (szMovieFileName ? szMovieFileName : "");
    // A name with Windows separators is brought to one form: "Intro\a.xml" becomes
    // "XML/Subtitles/Intro/a.xml". No extension is added here, so the name has to carry it.
    for (char& c : sFile)
        if (c == '\\')
            c = '/';
    TiXmlDocument document;
    if (!LoadXmlConfigDocument(sFile.c_str(), document, MAX_LIST_FILE_SIZE))
    {
        ORVEX_REPORT("CXMLConfigLoader::LoadXMLMovieSubtitles",
                     "FAILED ! CSubtitles::Constructor- file with subtitles not found\n");
        return true;
    }
    const TiXmlElement* pRoot = document.FirstChildElement("MovieSubtitles");
    // The first subtitle has no predecessor; -1 keeps one that begins at 0 from being reported as
    // an overlap.
    double dPreviousEnd = -1.0;
    for (const TiXmlElement* pSubtitle = pRoot ? pRoot->FirstChildElement("Subtitle") : nullptr; pSubtitle;
         pSubtitle = pSubtitle->NextSiblingElement("Subtitle"))
    {
        double dBegin = 0.0;
        double dEnd = 0.0;
        if (!ReadTime(pSubtitle, "begin", dBegin) || !ReadTime(pSubtitle, "end", dEnd))
        {
            ORVEX_REPORT_BAD_INPUT("CXMLConfigLoader::LoadXMLMovieSubtitles", sFile.c_str(),
                                   "Subtitle on line %d has no begin or no end time (in seconds a float holds); left out",
                                   pSubtitle->Row());
            continue;
        }
        // Overlapping or reversed times are reported, but the subtitle is still added. After an
        // end of 5, a begin of 4.5 is reported and a begin of exactly 5 is not.
        if (dBegin < dPreviousEnd)
            ORVEX_REPORT("CXMLConfigLoader::LoadXMLMovieSubtitles",
                         "end time of previous subtitle is greater than next subtitle begin time !!!");
        if (dEnd < dBegin)
            ORVEX_REPORT("CXMLConfigLoader::LoadXMLMovieSubtitles", "begin time greater than end time!!!");
        const char* szId = GetXmlTextAttribute(pSubtitle, "id");
        // A missing id counts as length 0 and passes: the subtitle is added with an empty id.
        const size_t uIdLength = szId ? std::strlen(szId) : 0;
        if (uIdLength > MAX_SUBTITLE_ID_LENGTH)
        {
            ORVEX_REPORT_BAD_INPUT("CXMLConfigLoader::LoadXMLMovieSubtitles", sFile.c_str(),
                                   "Subtitle on line %d has an id of %zu bytes (at most %zu); left out", pSubtitle->Row(),
                                   uIdLength, MAX_SUBTITLE_ID_LENGTH);
            continue;
        }
        SSubtitle subtitle;
        subtitle.m_sId = szId ? szId : "";
        subtitle.m_fBegin = static_cast<float>(dBegin);
        subtitle.m_fEnd = static_cast<float>(dEnd);
        subtitles.PushBack(subtitle);
        // Reached only by a subtitle that was added, so a skipped one never serves as the
        // predecessor in the overlap test.
        dPreviousEnd = dEnd;
    }
    return true;
}

bool LoadXMLConfig(const char* szFileName, SDebugMenuData& data)
{
    TiXmlDocument document;
    if (!LoadXmlConfigDocument(szFileName, document, MAX_LIST_FILE_SIZE))
    {
        ORVEX_REPORT("CXMLConfigLoader::LoadXMLConfig", "FAILED ! CXMLConfigLoader::LoadXMLConfig- file: %s, error: %s\n",
                     szFileName ? szFileName : "", document.ErrorDesc() ? document.ErrorDesc() : "");
        return false;
    }
    const TiXmlElement* pRoot = document.FirstChildElement("DebugMenuData");
    // A document that parses but lacks the DebugMenuData root gives the loop nothing to walk: no
    // level is added and the result is still true.
    for (const TiXmlElement* pLevel = pRoot ? pRoot->FirstChildElement("Level") : nullptr; pLevel;
         pLevel = pLevel->NextSiblingElement("Level"))
    {
        SDebugMenuLevel level;
        const char* szName = GetXmlTextAttribute(pLevel, "name");
        const char* szFile = GetXmlTextAttribute(pLevel, "FileName");
        // A level lacking a name or a file is appended with an empty string in its place, so each
        // Level element yields one entry.
        level.m_sName = szName ? szName : "";
        level.m_sFileName = szFile ? szFile : "";
        data.m_Levels.PushBack(level);
    }
    return true;
}

bool LoadXMLConfig(const char* szFileName, SPilotSkillDesc&) { return ReportFromGameData(szFileName, "pilot skill"); }
bool LoadXMLConfig(const char* szFileName, SPilotSkillDesc*) { return ReportFromGameData(szFileName, "pilot skills"); }
bool LoadXMLConfig(const char* szFileName, ParticlesVector&) { return ReportFromGameData(szFileName, "particles"); }
bool LoadXMLConfig(const char* szFileName, CVectorSimple<OrvexString>&)
{
    return ReportFromGameData(szFileName, "terrain prefab list");
}
bool LoadXMLConfig(const char* szFileName, SSceneConfig&) { return ReportFromGameData(szFileName, "scene"); }
bool LoadXMLConfig(const char* szFileName, SBaseTurretConfig&) { return ReportFromGameData(szFileName, "turret"); }
bool LoadXMLConfig(const char* szFileName, STerrainDesc&) { return ReportFromGameData(szFileName, "terrain"); }
bool LoadXMLConfig(const char* szFileName, SBasePlaneConfig&) { return ReportFromGameData(szFileName, "plane"); }
} // namespace CXMLConfigLoader

/*
 * Fills the menu configuration from an XML document. ReadText takes bytes in memory and Load takes
 * the configuration file; both reset the structure to its defaults, parse under the same size
 * limit and pass the root to Read. Read overwrites only what the document gives, so the reset must
 * come first or values of an earlier read would remain.
 */
#include "Game/Scenes/FrontEnd/FlashMenuConfiguration.h"

#include "Game/GlobalData/XmlConfigDocument.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"

#include <tinyxml.h>

#include <cmath>
#include <cstring>
#include <strings.h>

// Null gives false, so the result of a missing attribute can be passed straight in.
bool IsTrueText(const char* szValue)
{
    return szValue && (strcasecmp(szValue, "true") == 0 || strcasecmp(szValue, "yes") == 0 || std::strcmp(szValue, "1") == 0);
}

namespace
{
// Looks at the first child of that name only. Without the element or the attribute, sOut keeps
// what it had.
void ReadName(const TiXmlElement* pRoot, const char* szChild, const char* szAttribute, std::string& sOut,
              const char* szName)
{
    const TiXmlElement* pElement = pRoot->FirstChildElement(szChild);
    const char* szValue = pElement ? pElement->Attribute(szAttribute) : nullptr;
    if (!szValue)
        return;
    sOut = szValue;
    // A name of 300 characters is reported and cut to 256; the read goes on and still succeeds.
    if (sOut.size() > SFlashMenuConfiguration::MAX_NAME)
    {
        ORVEX_REPORT_BAD_INPUT("SFlashMenuConfiguration::ReadText", szName, "%s@%s is longer than %zu characters; cut",
                               szChild, szAttribute, SFlashMenuConfiguration::MAX_NAME);
        sOut.resize(SFlashMenuConfiguration::MAX_NAME);
    }
}

void ReadNumber(const TiXmlElement* pElement, const char* szAttribute, float& fOut)
{
    double fValue = 0.0;
    // Text that is no number, a non-finite value or one too large leaves the default in place. The
    // limit lies below the largest float, about 3.4e38, so the cast cannot overflow.
    if (pElement && pElement->QueryDoubleAttribute(szAttribute, &fValue) == TIXML_SUCCESS && std::isfinite(fValue) &&
        std::fabs(fValue) < 3.0e38)
        fOut = static_cast<float>(fValue);
}
} // namespace

bool SFlashMenuConfiguration::ReadText(const char* pBytes, size_t uSize, const char* szName)
{
    *this = SFlashMenuConfiguration();
    TiXmlDocument document;
    // On failure the structure stays at its defaults with m_bRead false, and nothing of the
    // previous configuration survives.
    if (!CXmlLoader::Parse(pBytes, uSize, MAX_FILE_SIZE, document, szName))
        return false;
    return Read(document.RootElement(), szName);
}

bool SFlashMenuConfiguration::Read(const TiXmlElement* pRoot, const char* szName)
{
    // The root's name is the only thing required, and it is compared with case. Any of the
    // elements below may be missing.
    if (!pRoot || std::strcmp(pRoot->Value(), "MenuConfig") != 0)
    {
        ORVEX_REPORT_BAD_INPUT("SFlashMenuConfiguration::ReadText", szName, "the root is not <MenuConfig>");
        return false;
    }
    ReadName(pRoot, "MainMenu", "filename", m_sMainMenu, szName);
    ReadName(pRoot, "LeaderboardsMenu", "filename", m_sLeaderboards, szName);
    ReadName(pRoot, "LeaderboardsMenu", "p480", m_sLeaderboards480, szName);
    ReadName(pRoot, "InGameMenu", "filename", m_sInGameMenu, szName);
    ReadName(pRoot, "TutorialMenu", "filename", m_sTutorialMenu, szName);
    ReadName(pRoot, "MissionData", "arcade", m_sMissionData, szName);
    // The flow is on by default, so only a present attribute may change it. Any text that
    // IsTrueText does not accept, such as "no" or an empty one, turns it off.
    if (const TiXmlElement* pFlow = pRoot->FirstChildElement("Flow"))
        if (const char* szOn = pFlow->Attribute("on"))
            m_bFlow = IsTrueText(szOn);
    if (const TiXmlElement* pDebug = pRoot->FirstChildElement("DebugOptions"))
    {
        // These flags are off by default, so a missing attribute and a false one come to the same.
        m_bUnlockAllMissions = IsTrueText(pDebug->Attribute("unlockAllMissions"));
        m_bUnlockAllPlanes = IsTrueText(pDebug->Attribute("unlockAllPlanes"));
        ReadNumber(pDebug, "leaderboards_overall", m_fLeaderboardsOverall);
        ReadNumber(pDebug, "leaderboards_friends", m_fLeaderboardsFriends);
        ReadNumber(pDebug, "leaderboards_my", m_fLeaderboardsMy);
        // Compared with case, unlike the flags: "ps3" gives 1, but "PS3" gives -1, the same as no
        // platform.
        if (const char* szPlatform = pDebug->Attribute("platform"))
            m_iPlatform = std::strcmp(szPlatform, "win32") == 0 ? 2
                          : std::strcmp(szPlatform, "ps3") == 0 ? 1
                          : std::strcmp(szPlatform, "xbox") == 0 ? 0
                                                                 : -1;
    }
    // Set last, so it is true only after the root was accepted and its elements were read.
    m_bRead = true;
    return true;
}

bool SFlashMenuConfiguration::Load()
{
    *this = SFlashMenuConfiguration();
    TiXmlDocument document;
    if (!LoadXmlConfigDocument(FILE_NAME, document, MAX_FILE_SIZE))
        return false;
    return Read(document.RootElement(), FILE_NAME);
}

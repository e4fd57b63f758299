/*
 * Loads tutorial titles, texts and pictures from XML and picks the variant that fits a player's
 * situation. Load and ReadText both parse a document and pass its root to Read, which fills
 * m_Table, indexed by tutorial id. Read expands each message into one stored copy per situation it
 * covers, so a lookup needs only an equality test. GetText and GetGraphics go through
 * FindTutorialMessage, which takes the situation from GetSituation and searches the entry with
 * FindFor. Load before asking for texts; until then every entry is null.
 */
#include "Game/Scenes/FrontEnd/TutorialDataResolver.h"

#include "Game/Controllers/ControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/XmlConfigDocument.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"

#include <tinyxml.h>

#include <cmath>
#include <cstring>

namespace
{
// stored messages of one tutorial: a message covering everything is 108 of them
constexpr size_t MAX_STORED_MESSAGES = 108 * 20;

// Pairs a selector name as written in the XML with its numeric code.
struct SNamedValue
{
    const char* m_szName;
    int32_t m_iValue;
};

// The codes in these tables must equal EPlatform, EController and ESteerMode in the header,
// because stored situations are compared with ones built from those enums.
constexpr SNamedValue PLATFORMS[] = {{"xbox", 0}, {"ps3", 1}, {"win32", 2}};
// The ALL lists must hold each code once. A code left out would make messages without a selector
// miss that platform, controller or steering mode; the order only sets the order of the stored
// copies.
constexpr int32_t ALL_PLATFORMS[] = {1, 0, 2};
constexpr SNamedValue CONTROLLERS[] = {{"keyboard_1_no_mouse", 0}, {"keyboard_1_with_mouse", 1}, {"xbox_pad", 2},
                                       {"ps3_pad", 3},             {"ps3_move", 4},              {"joystick", 5}};
constexpr int32_t ALL_CONTROLLERS[] = {0, 1, 2, 3, 4, 5};
constexpr SNamedValue STEER_MODES[] = {{"arcade", 1}, {"simulation", 0}, {"pointer", 2}};
constexpr int32_t ALL_STEER_MODES[] = {1, 0, 2};

// The values a selector names: the one it names exactly, else all of them in their order.
template <size_t N, size_t M>
std::vector<int32_t> Covered(const std::string& sName, const SNamedValue (&aNamed)[N], const int32_t (&aAll)[M])
{
    // The match is exact and case-sensitive. "win32" gives {2}, while "all", "Win32" or any
    // unknown word matches no name and covers every value, without a report.
    for (const SNamedValue& named : aNamed)
        if (sName == named.m_szName)
            return {named.m_iValue};
    return std::vector<int32_t>(aAll, aAll + M);
}

// A number attribute truncated to an integer; false when it is missing, not a number or
// beyond an int.
bool ReadTruncated(const TiXmlElement* pElement, const char* szAttribute, int32_t& iOut)
{
    double fValue = 0.0;
    // Converting a double that does not fit an int is undefined in C++, so the range and
    // finiteness are tested before the cast. On false iOut keeps its old value.
    if (pElement->QueryDoubleAttribute(szAttribute, &fValue) != TIXML_SUCCESS || !std::isfinite(fValue) ||
        std::fabs(fValue) >= 2147483647.0)
        return false;
    // The cast drops the fraction towards zero: 3.9 becomes 3, and -0.5 becomes 0.
    iOut = static_cast<int32_t>(fValue);
    return true;
}

std::string Limited(const char* szText, size_t uLimit, const char* szName, const char* szWhat, int32_t iTutorial)
{
    std::string sText = szText ? szText : "";
    // A text of exactly uLimit characters passes unreported; with a limit of 64, one of 65 is
    // reported and loses its last character. A null text becomes an empty string.
    if (sText.size() > uLimit)
    {
        ORVEX_REPORT_BAD_INPUT("CTutorialDataResolver::Load", szName,
                               "%s of tutorial %d is longer than %zu characters; cut", szWhat, iTutorial, uLimit);
        sText.resize(uLimit);
    }
    return sText;
}
} // namespace

// The table gets its full size of null entries here, so an id can be used directly as an index.
// Nothing is read until Load or ReadText is called.
CTutorialDataResolver::CTutorialDataResolver(const char* szFileName)
    : m_sFileName(szFileName ? szFileName : FILE_NAME), m_Table(MAX_TUTORIALS)
{
}

bool CTutorialDataResolver::Load()
{
    TiXmlDocument document;
    if (!LoadXmlConfigDocument(m_sFileName.c_str(), document, MAX_FILE_SIZE))
        return false;
    // Read adds to the table and does not empty it first. Loading a second document into the same
    // object replaces titles and appends messages behind the earlier ones, which keep winning in
    // FindFor.
    Read(document.RootElement(), m_sFileName.c_str());
    return true;
}

bool CTutorialDataResolver::ReadText(const char* pBytes, size_t uSize, const char* szName)
{
    TiXmlDocument document;
    if (!CXmlLoader::Parse(pBytes, uSize, MAX_FILE_SIZE, document, szName))
        return false;
    Read(document.RootElement(), szName);
    return true;
}

void CTutorialDataResolver::Read(const TiXmlElement* pRoot, const char* szName)
{
    if (!pRoot || std::strcmp(pRoot->Value(), "TutorialsData") != 0)
    {
        ORVEX_REPORT_BAD_INPUT("CTutorialDataResolver::Load", szName, "root element <TutorialsData> not found");
        return;
    }
    // Position of the element in the file, used only in reports. It is raised in the loop header,
    // so skipped elements are counted as well.
    int32_t iIndex = 0;
    for (const TiXmlElement* pData = pRoot->FirstChildElement("TutorialData"); pData;
         pData = pData->NextSiblingElement("TutorialData"), ++iIndex)
    {
        // This 0 stays in use when the id attribute is absent: the element is reported and then
        // read as tutorial 0. An id that is present but unusable skips the whole element instead.
        int32_t iTutorial = 0;
        if (!pData->Attribute("id"))
            ORVEX_REPORT_BAD_INPUT("CTutorialDataResolver::Load", szName,
                                   "id attribute not found in <TutorialData> element with index %d; id 0", iIndex);
        else if (!ReadTruncated(pData, "id", iTutorial) || iTutorial < 0 || iTutorial >= MAX_TUTORIALS)
        {
            ORVEX_REPORT_BAD_INPUT("CTutorialDataResolver::Load", szName,
                                   "<TutorialData> element with index %d: id \"%s\" is not a tutorial id 0..%d; skipped",
                                   iIndex, pData->Attribute("id"), MAX_TUTORIALS - 1);
            continue;
        }
        const char* szTitle = pData->Attribute("title");
        if (!szTitle)
            ORVEX_REPORT_BAD_INPUT("CTutorialDataResolver::Load", szName, "no title for tutorial %d", iTutorial);
        // A reference to the table's own slot, so creating the entry below stores it in the table.
        std::unique_ptr<SEntry>& pEntry = m_Table[static_cast<size_t>(iTutorial)];
        if (!pEntry)
            pEntry = std::make_unique<SEntry>();
        // A second element of the same id shares the entry: the later title, the messages of both.
        pEntry->m_sTitle = Limited(szTitle, MAX_TEXT, szName, "the title", iTutorial);

        // Declared outside the message loop so that a message can inherit the text and picture
        // before it, and inside the tutorial loop so that nothing carries over to the next
        // tutorial. A first message without them stores empty strings.
        std::string sText;
        std::string sGraphics;
        int32_t iMessage = 0;
        for (const TiXmlElement* pMessage = pData->FirstChildElement("TutorialMessage"); pMessage;
             pMessage = pMessage->NextSiblingElement("TutorialMessage"), ++iMessage)
        {
            const char* szPlatform = pMessage->Attribute("platform");
            const char* szController = pMessage->Attribute("controllerType");
            const char* szSteer = pMessage->Attribute("steerMode");
            // A missing attribute is read as "all". A name cut to 32 characters is longer than any
            // name in the tables, so it matches none of them and covers all values too.
            const std::string sPlatform = Limited(szPlatform ? szPlatform : "all", MAX_SELECTOR, szName, "a platform", iTutorial);
            const std::string sController =
                Limited(szController ? szController : "all", MAX_SELECTOR, szName, "a controller type", iTutorial);
            const std::string sSteer = Limited(szSteer ? szSteer : "all", MAX_SELECTOR, szName, "a steering mode", iTutorial);
            // -1 stands for no usable invert attribute and later covers both axis settings.
            int32_t iInvert = -1;
            if (pMessage->Attribute("invert") && !ReadTruncated(pMessage, "invert", iInvert))
                iInvert = -1;
            // A message without its text or picture keeps the previous message's.
            const TiXmlElement* pText = pMessage->FirstChildElement("TutorialText");
            const TiXmlElement* pGraphics = pMessage->FirstChildElement("TutorialGraphics");
            // An element that is present but holds no text sets an empty string; only a missing
            // element keeps the previous message's text. The picture below follows the same rule.
            if (pText)
                sText = Limited(pText->GetText(), MAX_TEXT, szName, "a text", iTutorial);
            else
                ORVEX_REPORT_BAD_INPUT("CTutorialDataResolver::Load", szName,
                                       "<TutorialText> tag not found. TutorialMessage nr: %d, TutorialData id: %d",
                                       iMessage, iTutorial);
            if (pGraphics)
                sGraphics = Limited(pGraphics->GetText(), MAX_TEXT, szName, "a picture", iTutorial);
            else
                ORVEX_REPORT_BAD_INPUT("CTutorialDataResolver::Load", szName,
                                       "<TutorialGraphics> tag not found. TutorialMessage nr: %d, TutorialData id: %d",
                                       iMessage, iTutorial);

            const std::vector<int32_t> platforms = Covered(sPlatform, PLATFORMS, ALL_PLATFORMS);
            const std::vector<int32_t> controllers = Covered(sController, CONTROLLERS, ALL_CONTROLLERS);
            const std::vector<int32_t> steerModes = Covered(sSteer, STEER_MODES, ALL_STEER_MODES);
            // The file states inverted, the stored code states not inverted, so the values swap:
            // invert="0" is stored as 1 and invert="1" as 0. Any other number, or none, stores
            // both.
            const std::vector<int32_t> notInverted =
                iInvert == 0 ? std::vector<int32_t>{1} : iInvert == 1 ? std::vector<int32_t>{0} : std::vector<int32_t>{1, 0};
            // The number of combinations the message covers. With no selectors it is 3 * 6 * 3 * 2
            // = 108; with only platform="win32" it is 1 * 6 * 3 * 2 = 36.
            const size_t uCount = platforms.size() * controllers.size() * steerModes.size() * notInverted.size();
            // Tested before anything is added, so a message is stored for all its combinations or
            // for none. The limit is 108 * 20 = 2160: a twentieth full message still fits, and a
            // twenty-first is skipped.
            if (pEntry->m_Messages.size() + uCount > MAX_STORED_MESSAGES)
            {
                ORVEX_REPORT_BAD_INPUT("CTutorialDataResolver::Load", szName,
                                       "tutorial %d has more messages than %zu situations; message %d skipped",
                                       iTutorial, MAX_STORED_MESSAGES, iMessage);
                // The text and picture of the skipped message were already taken over above, so a
                // later message lacking its own inherits them.
                continue;
            }
            // Copies are appended even when an earlier message covers the same situation. FindFor
            // returns the first match, so in the file a specific message must stand before a
            // general one that overlaps it.
            for (int32_t iPlatform : platforms)
                for (int32_t iController : controllers)
                    for (int32_t iSteer : steerModes)
                        for (int32_t iNot : notInverted)
                            pEntry->m_Messages.push_back({{iPlatform, iController, iSteer, iNot}, sText, sGraphics});
        }
    }
}

int32_t CTutorialDataResolver::PlatformOf(int32_t iPlatformType)
{
    // The engine's platform types share the numbering of EPlatform, so a value from 0 to 2 passes
    // through unchanged.
    if (iPlatformType >= PLATFORM_XBOX && iPlatformType <= PLATFORM_WIN32)
        return iPlatformType;
    ORVEX_REPORT("CTutorialDataResolver::GetCurrentPlatform", "unresolved platform type %d", iPlatformType);
    return PLATFORM_WIN32;
}

int32_t CTutorialDataResolver::ControllerOf(int32_t iControllerType)
{
    // The two enums number their controllers separately, so each value is mapped by name and not
    // cast. No case gives CONTROLLER_PS3_PAD; a message for "ps3_pad" alone is therefore found
    // only with a situation set through SetSituation.
    switch (iControllerType)
    {
    case CControllerManager::EMCT_PAD:
        return CONTROLLER_XBOX_PAD;
    case CControllerManager::EMCT_JOYSTICK:
        return CONTROLLER_JOYSTICK;
    case CControllerManager::EMCT_OTHER:
        return CONTROLLER_PS3_MOVE;
    case CControllerManager::EMCT_KEYBOARD:
        return CONTROLLER_KEYBOARD;
    case CControllerManager::EMCT_KEYBOARD_MOUSE:
        return CONTROLLER_KEYBOARD_MOUSE;
    default:
        ORVEX_REPORT("CTutorialDataResolver::GetCurrentControllerType", "unresolved controller type %d", iControllerType);
        return CONTROLLER_KEYBOARD;
    }
}

int32_t CTutorialDataResolver::SteerModeOf(int32_t iSteeringScheme)
{
    // Mapped case by case for the same reason as the controllers: the profile's scheme and the
    // message code belong to different enums.
    switch (iSteeringScheme)
    {
    case CControllerManager::EMCM_ARCADE:
        return STEER_ARCADE;
    case CControllerManager::EMCM_SIMULATION:
        return STEER_SIMULATION;
    case CControllerManager::EMCM_POINTER:
        return STEER_POINTER;
    default:
        ORVEX_REPORT("CTutorialDataResolver::GetCurrentSteerMode", "unresolved steer mode %d", iSteeringScheme);
        return STEER_SIMULATION;
    }
}

CTutorialDataResolver::SSituation CTutorialDataResolver::GetPlayerSituation()
{
    // Begins with the struct's defaults: win32, keyboard with mouse, arcade, not inverted. The
    // platform is then always replaced, the other three only when player 0 has a profile.
    SSituation situation;
    COrvexEngine* pEngine = GetOrvexEngine();
    const COSManager* pOS = pEngine ? pEngine->GetOSManager() : nullptr;
    situation.m_iPlatform = PlatformOf(pOS ? pOS->GetPlatformType() : COSManager::PLATFORM_TYPE);
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobalData && pGlobalData->HasProfileData() ? pGlobalData->GetProfileData() : nullptr;
    if (const SProfile* pProfile = pProfiles ? pProfiles->GetProfile(0) : nullptr)
    {
        situation.m_iController = ControllerOf(static_cast<int32_t>(pProfile->GetControllerType()));
        situation.m_iSteerMode = SteerModeOf(static_cast<int32_t>(pProfile->GetPadSteeringScheme()));
        // Turned round to match what Read stores: an inverted axis gives 0, the same code as
        // invert="1" in the file.
        situation.m_iNotInverted = pProfile->GetInvertYAxis() ? 0 : 1;
    }
    return situation;
}

const CTutorialDataResolver::SEntry* CTutorialDataResolver::GetEntry(int32_t iTutorial) const
{
    // Checked before the cast, since a negative id would become a huge index. An id out of range
    // and one the file does not define both give null.
    if (iTutorial < 0 || iTutorial >= MAX_TUTORIALS)
        return nullptr;
    return m_Table[static_cast<size_t>(iTutorial)].get();
}

const CTutorialDataResolver::SMessage* CTutorialDataResolver::FindFor(const SEntry& entry, const SSituation& situation,
                                                                      int32_t iSteerMode) const
{
    // The steering mode comes in separately so that the caller can retry with another one while
    // platform, controller and axis stay the same.
    SSituation wanted = situation;
    wanted.m_iSteerMode = iSteerMode;
    // A linear search in stored order; all four fields must be equal, and the first hit wins.
    for (const SMessage& message : entry.m_Messages)
        if (message.m_Situation == wanted)
            return &message;
    return nullptr;
}

const CTutorialDataResolver::SMessage* CTutorialDataResolver::FindTutorialMessage(int32_t iTutorial) const
{
    const SEntry* pEntry = GetEntry(iTutorial);
    if (!pEntry)
    {
        ORVEX_REPORT("CTutorialDataResolver::FindTutorialMessage",
                     "graphics ID for given tutorial ID : %d does not exist. Check '%s' configuration.", iTutorial,
                     m_sFileName.c_str());
        return nullptr;
    }
    // Read once, so the first search and the arcade retry judge the same player settings even
    // though GetSituation may consult the profile on each call.
    const SSituation situation = GetSituation();
    // For win32, keyboard with mouse, pointer and a normal axis the first search wants {2, 1, 2,
    // 1}; if that fails, the retry wants {2, 1, 1, 1}. A message without a steerMode already
    // covers pointer, so the retry matters only where the messages name their modes.
    const SMessage* pMessage = FindFor(*pEntry, situation, situation.m_iSteerMode);
    // Pointer steering reads the arcade texts when it has none of its own.
    if (!pMessage && situation.m_iSteerMode == STEER_POINTER)
        pMessage = FindFor(*pEntry, situation, STEER_ARCADE);
    if (!pMessage)
        ORVEX_REPORT("CTutorialDataResolver::FindTutorialMessage",
                     "tutorial message that meets current criteria not found, tutorial ID : %d", iTutorial);
    return pMessage;
}

// The title belongs to the entry and not to a message, so it does not depend on the situation, and
// an unknown id gives an empty string without a report.
std::string CTutorialDataResolver::GetTitle(int32_t iTutorial) const
{
    const SEntry* pEntry = GetEntry(iTutorial);
    return pEntry ? pEntry->m_sTitle : std::string();
}

std::string CTutorialDataResolver::GetText(int32_t iTutorial) const
{
    // GetText and GetGraphics each run their own search. Asking both for an unknown tutorial
    // reports it twice, and without a set situation each call reads the player's settings anew. To
    // get a matching pair from one search, use FindTutorialMessage directly.
    const SMessage* pMessage = FindTutorialMessage(iTutorial);
    return pMessage ? pMessage->m_sText : std::string();
}

std::string CTutorialDataResolver::GetGraphics(int32_t iTutorial) const
{
    const SMessage* pMessage = FindTutorialMessage(iTutorial);
    // Returned by value, so the result stays valid whatever later happens to the table.
    return pMessage ? pMessage->m_sGraphics : std::string();
}

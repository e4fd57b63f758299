#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"

#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "OrvexEngine/Interface/Useful/XmlLoader.h"
#include "Platform/Steam/SteamApi.h"
#include "Platform/Win32/Process.h"

#include <tinyxml.h>

#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

namespace fs = std::filesystem;

namespace
{
// Defaults of the settings whose attribute is missing.
constexpr int32_t DEFAULT_WIDTH = 800;
constexpr int32_t DEFAULT_HEIGHT = 600;
constexpr int32_t DEFAULT_ADAPTER_INDEX = 0;
constexpr int32_t DEFAULT_QUALITY_LEVEL = 1; // medium
constexpr int32_t DEFAULT_SPEAKER_MODE = 0;  // what the sound card reports
constexpr int32_t DEFAULT_CONTROLLER_TYPE = 0;

// Exit code when the configuration cannot be read and the launcher cannot be started.
constexpr unsigned int EXIT_NO_LAUNCHER = 1;

// Shutdown order of the ending process among the system's processes (its default level,
// no retry); kept for the platform call.
constexpr unsigned int CONFIG_SHUTDOWN_LEVEL = 0x280;

// The Bindings attributes in the order they are read, each with the place it is stored in.
struct SBindingAttribute
{
    const char* m_szName;
    CConfigData::EKeyBinding m_eBinding;
};
constexpr SBindingAttribute BINDING_ATTRIBUTES[CConfigData::KEY_BINDINGS_COUNT] = {
    {"PitchUp", CConfigData::KEY_PITCH_UP},
    {"PitchDown", CConfigData::KEY_PITCH_DOWN},
    {"RollLeft", CConfigData::KEY_ROLL_LEFT},
    {"RollRight", CConfigData::KEY_ROLL_RIGHT},
    {"SteerLeft", CConfigData::KEY_STEER_LEFT},
    {"SteerRight", CConfigData::KEY_STEER_RIGHT},
    {"ThrottleUp", CConfigData::KEY_THROTTLE_UP},
    {"ThrottleDown", CConfigData::KEY_THROTTLE_DOWN},
    {"PrimaryFire", CConfigData::KEY_PRIMARY_FIRE},
    {"SecondaryFire", CConfigData::KEY_SECONDARY_FIRE},
    {"Boost", CConfigData::KEY_BOOST},
    {"LandingGear", CConfigData::KEY_LANDING_GEAR},
    {"ChangeWeapon", CConfigData::KEY_CHANGE_WEAPON},
    {"AceMode", CConfigData::KEY_ACE_MODE},
    {"SwitchTarget", CConfigData::KEY_SWITCH_TARGET},
    {"TargetCamera", CConfigData::KEY_TARGET_CAMERA},
    {"OrderAttackMyTarget", CConfigData::KEY_ORDER_ATTACK_MY_TARGET},
    {"OrderAttackAnyTarget", CConfigData::KEY_ORDER_ATTACK_ANY_TARGET},
    {"OrderFollowMe", CConfigData::KEY_ORDER_FOLLOW_ME},
    {"OrderProtectMe", CConfigData::KEY_ORDER_PROTECT_ME},
    {"ToggleCamera", CConfigData::KEY_TOGGLE_CAMERA},
};

const char* const PLAYER_ELEMENTS[CConfigData::PLAYERS_COUNT] = {"Player1", "Player2"};

enum class EConfigDataParse
{
    OK,
    NOT_A_NUMBER,
    OUT_OF_RANGE
};

// A decimal integer as the C library's "%d" reads it in the "C" locale: leading white
// space, an optional sign, then digits up to the first other character, where *pszRest is
// left.
EConfigDataParse ConfigDataParseDecimal(const char* szText, int32_t& iValue, const char** pszRest)
{
    const char* p = szText;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v')
        ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-')
        bNegative = *p++ == '-';
    if (*p < '0' || *p > '9')
        return EConfigDataParse::NOT_A_NUMBER;
    const int64_t iLimit = bNegative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    int64_t iMagnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        iMagnitude = iMagnitude * 10 + (*p - '0');
        if (iMagnitude > iLimit)
            return EConfigDataParse::OUT_OF_RANGE;
    }
    iValue = static_cast<int32_t>(bNegative ? -iMagnitude : iMagnitude);
    *pszRest = p;
    return EConfigDataParse::OK;
}

// Walks the document, reporting each missing element once (its settings keep their
// defaults) and each value that is not a number.
class CConfigReader
{
public:
    explicit CConfigReader(const char* szFileName) : m_szFileName(szFileName) {}

    // The child element, or null. A missing child of a present parent is reported; the
    // children of a missing parent are not reported again.
    const TiXmlElement* Child(const TiXmlNode* pParent, const char* szName, const std::string& sParentPath) const
    {
        if (!pParent)
            return nullptr;
        const TiXmlElement* pChild = pParent->FirstChildElement(szName);
        if (!pChild)
        {
            const std::string sPath = sParentPath.empty() ? szName : sParentPath + "/" + szName;
            ORVEX_REPORT_BAD_INPUT("CConfigData::LoadXml", m_szFileName,
                                   "element %s is missing; its settings keep their defaults", sPath.c_str());
        }
        return pChild;
    }

    int32_t Int(const TiXmlElement* pElement, const char* szAttribute, int32_t iDefault) const
    {
        const char* szValue = pElement ? pElement->Attribute(szAttribute) : nullptr;
        if (!szValue)
            return iDefault;
        int32_t iValue = 0;
        const char* szRest = nullptr;
        switch (ConfigDataParseDecimal(szValue, iValue, &szRest))
        {
        case EConfigDataParse::OK:
            // The number is read up to the first character that is not a digit, as the
            // launcher's reader does; what follows it is said to be left out.
            while (*szRest == ' ' || *szRest == '\t' || *szRest == '\n' || *szRest == '\r')
                ++szRest;
            if (*szRest)
                ORVEX_REPORT_BAD_INPUT("CConfigData::LoadXml", m_szFileName,
                                       "%s %s=\"%s\": the text after the number is not read; using %d",
                                       pElement->Value(), szAttribute, szValue, iValue);
            return iValue;
        case EConfigDataParse::NOT_A_NUMBER:
            ORVEX_REPORT_BAD_INPUT("CConfigData::LoadXml", m_szFileName, "%s %s=\"%s\" is not a number; using %d",
                                   pElement->Value(), szAttribute, szValue, iDefault);
            return iDefault;
        case EConfigDataParse::OUT_OF_RANGE:
            break;
        }
        ORVEX_REPORT_BAD_INPUT("CConfigData::LoadXml", m_szFileName, "%s %s=\"%s\" is out of range; using %d",
                               pElement->Value(), szAttribute, szValue, iDefault);
        return iDefault;
    }

    // True exactly when the attribute is present and begins with a lower-case t. A value
    // other than "true" and "false" is reported with what it is read as.
    bool Flag(const TiXmlElement* pElement, const char* szAttribute) const
    {
        const char* szValue = pElement ? pElement->Attribute(szAttribute) : nullptr;
        const bool bValue = szValue && szValue[0] == 't';
        if (szValue && std::strcmp(szValue, "true") != 0 && std::strcmp(szValue, "false") != 0)
            ORVEX_REPORT_BAD_INPUT("CConfigData::LoadXml", m_szFileName,
                                   "%s %s=\"%s\" is neither \"true\" nor \"false\"; read as %s (only a value that "
                                   "begins with a lower-case t is true)",
                                   pElement->Value(), szAttribute, szValue, bValue ? "true" : "false");
        return bValue;
    }

    // A key binding: the low 8 bits of the attribute's integer, 0 (not bound) when it is
    // missing; both reported when the element is there.
    uint8_t KeyCode(const TiXmlElement* pBindings, const char* szAttribute, const std::string& sPath) const
    {
        if (!pBindings)
            return 0;
        if (!pBindings->Attribute(szAttribute))
        {
            ORVEX_REPORT_BAD_INPUT("CConfigData::LoadXml", m_szFileName,
                                   "%s %s is missing; the action is not bound to a key (0)", sPath.c_str(), szAttribute);
            return 0;
        }
        const int32_t iValue = Int(pBindings, szAttribute, 0);
        const uint8_t uCode = static_cast<uint8_t>(iValue & 0xFF);
        if (iValue < 0 || iValue > 0xFF)
            ORVEX_REPORT_BAD_INPUT("CConfigData::LoadXml", m_szFileName,
                                   "%s %s=\"%d\" is no key code (0 to 255); its low 8 bits are used: %d", sPath.c_str(),
                                   szAttribute, static_cast<int>(iValue), static_cast<int>(uCode));
        return uCode;
    }

    // The attribute's text; empty when it is missing.
    static OrvexString Text(const TiXmlElement* pElement, const char* szAttribute)
    {
        return OrvexString(pElement ? pElement->Attribute(szAttribute) : nullptr);
    }

private:
    const char* m_szFileName;
};
} // namespace

CConfigData::CConfigData()
{
    ReadOrStartLauncher();
}

CConfigData::CConfigData(const std::string& sWorkingFolder) : m_sWorkingFolder(sWorkingFolder)
{
    ReadOrStartLauncher();
}

void CConfigData::ReadOrStartLauncher()
{
    SetDefaults();
    m_bInitialized = false;
    if (!LoadXml(GetConfigPath().c_str()))
    {
        m_bInitialized = true;
        return;
    }
    StartLauncherAndEnd();
}

void CConfigData::SetDefaults()
{
    m_iWidth = DEFAULT_WIDTH;
    m_iHeight = DEFAULT_HEIGHT;
    m_iAdapterIndex = DEFAULT_ADAPTER_INDEX;
    m_bVSync = false;
    m_bWindowed = false;
    m_iQualityLevel = DEFAULT_QUALITY_LEVEL;
    m_iSpeakerMode = DEFAULT_SPEAKER_MODE;
    m_sLanguage.Reset();
    for (SPlayerControls& player : m_aPlayers)
        player = SPlayerControls();
}

std::string CConfigData::GetConfigPath() const
{
    if (m_sWorkingFolder.empty())
        return CONFIG_FILE_NAME;
    return (fs::path(m_sWorkingFolder) / CONFIG_FILE_NAME).string();
}

bool CConfigData::LoadXml(const char* szFileName)
{
    if (!szFileName)
        szFileName = "";
    // Missing, unreadable, too large, nested too deep, not well-formed or without a root
    // element: reported by the loader, and the settings stay as they were.
    TiXmlDocument document;
    if (!CXmlLoader::LoadFile(szFileName, MAX_FILE_SIZE, document))
    {
        ORVEX_REPORT("CConfigData::LoadXml", "%s could not be read !", szFileName);
        return true;
    }

    const CConfigReader reader(szFileName);
    const TiXmlElement* pConfig = reader.Child(&document, "Config", "");
    const TiXmlElement* pDisplay = reader.Child(pConfig, "Display", "Config");
    const TiXmlElement* pResolution = reader.Child(pDisplay, "Resolution", "Config/Display");
    m_iWidth = reader.Int(pResolution, "x", DEFAULT_WIDTH);
    m_iHeight = reader.Int(pResolution, "y", DEFAULT_HEIGHT);
    m_iAdapterIndex = reader.Int(pResolution, "deviceIndex", DEFAULT_ADAPTER_INDEX);
    m_bVSync = reader.Flag(pResolution, "vsync");
    m_bWindowed = reader.Flag(pResolution, "windowed");
    m_iQualityLevel = reader.Int(reader.Child(pDisplay, "Quality", "Config/Display"), "lod", DEFAULT_QUALITY_LEVEL);

    const TiXmlElement* pAudio = reader.Child(pConfig, "Audio", "Config");
    m_iSpeakerMode = reader.Int(reader.Child(pAudio, "Speakers", "Config/Audio"), "mode", DEFAULT_SPEAKER_MODE);
    if (m_iSpeakerMode < 0 || m_iSpeakerMode > MAX_SPEAKER_MODE)
        ORVEX_REPORT_BAD_INPUT("CConfigData::LoadXml", szFileName,
                               "Speakers mode=\"%d\" is none of 0 (the sound card's own) to %d; the sound card's own "
                               "speaker mode is used",
                               static_cast<int>(m_iSpeakerMode), static_cast<int>(MAX_SPEAKER_MODE));

    m_sLanguage = CConfigReader::Text(reader.Child(pConfig, "Language", "Config"), "lang");

    const TiXmlElement* pControls = reader.Child(pConfig, "Controls", "Config");
    for (int iPlayer = 0; iPlayer < PLAYERS_COUNT; ++iPlayer)
    {
        const std::string sPlayerPath = std::string("Config/Controls/") + PLAYER_ELEMENTS[iPlayer];
        const TiXmlElement* pPlayer = reader.Child(pControls, PLAYER_ELEMENTS[iPlayer], "Config/Controls");
        SPlayerControls& controls = m_aPlayers[iPlayer];
        controls.m_iControllerType =
            reader.Int(reader.Child(pPlayer, "Device", sPlayerPath), "controllerType", DEFAULT_CONTROLLER_TYPE);
        const TiXmlElement* pBindings = reader.Child(pPlayer, "Bindings", sPlayerPath);
        for (const SBindingAttribute& attribute : BINDING_ATTRIBUTES)
            controls.m_aKeyBindings[attribute.m_eBinding] =
                reader.KeyCode(pBindings, attribute.m_szName, sPlayerPath + "/Bindings");
    }
    return false;
}

bool CConfigData::Reload()
{
    const bool bFailed = LoadXml(GetConfigPath().c_str());
    m_bInitialized = !bFailed;
    return bFailed;
}

const CConfigData::SPlayerControls& CConfigData::GetPlayerControls(int iPlayer) const
{
    CheckInitialized();
    if (iPlayer < 0 || iPlayer >= PLAYERS_COUNT)
    {
        ORVEX_REPORT("CConfigData::GetPlayerControls", "Player index %d out of range !", iPlayer);
        iPlayer = 0;
    }
    return m_aPlayers[iPlayer];
}

uint8_t CConfigData::GetKeyBinding(int iPlayer, int iBinding) const
{
    const SPlayerControls& controls = GetPlayerControls(iPlayer);
    if (iBinding < 0 || iBinding >= KEY_BINDINGS_COUNT)
    {
        ORVEX_REPORT("CConfigData::GetKeyBinding", "Binding index %d out of range !", iBinding);
        return 0;
    }
    return controls.m_aKeyBindings[iBinding];
}

void CConfigData::CheckInitialized() const
{
    if (!m_bInitialized)
        ORVEX_REPORT("CConfigData::CheckInitialized", "CConfigData: Requesting data before XML parsing");
}

void CConfigData::StartLauncherAndEnd()
{
    SteamAPI_Shutdown();

    // The launcher lives in the Launcher folder of the working folder; it is started by its
    // absolute path, never looked up on the search path.
    std::error_code error;
    const fs::path workingFolder =
        m_sWorkingFolder.empty() ? fs::current_path(error) : fs::absolute(fs::path(m_sWorkingFolder), error);
    const fs::path launcherFolder = workingFolder / LAUNCHER_FOLDER;
    const fs::path launcherPath = launcherFolder / LAUNCHER_FILE_NAME;

    std::string sError;
    bool bStarted = false;
    if (error)
        sError = "the working folder is unknown (" + error.message() + ")";
    else if (!fs::is_regular_file(launcherPath, error))
        sError = "the launcher " + launcherPath.string() + " is missing";
    else
        bStarted = StartProcess({launcherPath.string(), {}, launcherFolder.string()}, &sError);

    SetProcessShutdownParameters(CONFIG_SHUTDOWN_LEVEL, 1);
    if (!bStarted)
    {
        ORVEX_REPORT("CConfigData::CConfigData", "Could not start the launcher: %s !", sError.c_str());
        const std::string sMessage =
            std::string(CONFIG_FILE_NAME) + " could not be read and the launcher could not be started: " + sError;
        OrvexFatalError(EXIT_NO_LAUNCHER, "%s", sMessage.c_str());
        return;
    }
    ORVEX_REPORT("CConfigData::CConfigData", "Started the launcher %s !", launcherPath.string().c_str());
    const std::string sMessage = std::string(CONFIG_FILE_NAME) +
                                 " could not be read; the launcher was started to set the game up (" +
                                 launcherPath.string() + ")";
    OrvexEndRun(0, sMessage.c_str());
}

CConfigData* GetConfigData()
{
    static CConfigData* s_pConfigData = nullptr;
    if (!s_pConfigData)
        s_pConfigData = new (std::nothrow) CConfigData();
    return s_pConfigData;
}

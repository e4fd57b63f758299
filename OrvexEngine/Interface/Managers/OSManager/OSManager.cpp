/*
 * Turns the configured language text into a language number, maps language and region numbers to
 * short codes, and holds the main loop still while the overlay or a system message covers the
 * game. Steam's notification reaches OnGameOverlayActivated through SecondaryUpdate on the
 * secondary thread, and Update polls the flag it stores on the main thread. The two must therefore
 * run side by side: once Update is waiting, the overlay flag can clear only if the other thread
 * keeps pumping.
 */
#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"

#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "OrvexEngine/Interface/Engine/FrameFlags.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Steam/SteamApi.h"
#include "Platform/Win32/Threads.h"

namespace
{
// ms between two idle frames while the overlay is shown.
constexpr DWORD OVERLAY_WAIT_SLEEP_MS = 5;
// First capacity of the system-events list.
constexpr int SYSTEM_EVENTS_CAPACITY = 47;
} // namespace

// The callback is registered by the last member to be built, so the overlay flag is already
// initialised if a notification arrives straight away.
COSManager::COSManager()
    : m_SystemEvents(SYSTEM_EVENTS_CAPACITY),
      m_pOverlayCallback(new CCallback<COSManager, GameOverlayActivated_t>(this, &COSManager::OnGameOverlayActivated))
{
}

// Unregistering waits for a delivery running on the secondary thread.
COSManager::~COSManager() { m_pOverlayCallback.reset(); }

int32_t COSManager::GetLanguage()
{
    // Both ways through ReadLanguageFromConfig store a real language, English when there is no
    // configuration, so the marker value does not come back and later calls skip the read.
    if (m_iLanguage.load() == LANGUAGE_NOT_READ)
        ReadLanguageFromConfig();
    return m_iLanguage.load();
}

void COSManager::ReadLanguageFromConfig()
{
    const CConfigData* pConfig = GetConfigData();
    if (!pConfig)
    {
        ORVEX_REPORT("COSManager::ReadLanguageFromConfig", "No configuration, English is used");
        m_iLanguage.store(LANGUAGE_ENGLISH);
        return;
    }
    ReadLanguageFromConfig(*pConfig);
}

void COSManager::ReadLanguageFromConfig(const CConfigData& config)
{
    const OrvexString& sLanguage = config.GetLanguage();
    int32_t iLanguage = LANGUAGE_ENGLISH;
    // An empty text is switched on as '\0', which avoids indexing into it and gives English
    // without a report. The match is case-sensitive: "French" gives 1, while "french" falls to the
    // default and is reported. No letter leads to Japanese.
    switch (sLanguage.IsEmpty() ? '\0' : sLanguage[0])
    {
    case 'F': iLanguage = LANGUAGE_FRENCH; break;
    case 'G': iLanguage = LANGUAGE_GERMAN; break;
    case 'S': iLanguage = LANGUAGE_SPANISH; break;
    case 'I': iLanguage = LANGUAGE_ITALIAN; break;
    case 'P': iLanguage = LANGUAGE_POLISH; break;
    case 'R': iLanguage = LANGUAGE_RUSSIAN; break;
    case 'E':
    case '\0': break;
    default:
        // Only the first letter counts: "Deutsch" or "polski" is no language of the game.
        ORVEX_REPORT_BAD_INPUT("COSManager::ReadLanguageFromConfig", config.GetFileName().c_str(),
                               "Language lang=\"%s\" is none of the game's languages, which it knows by their first "
                               "capital letter (English, French, German, Spanish, Italian, Polish, Russian); English "
                               "is used",
                               sLanguage.GetBuffer());
        break;
    }
    // Stored once, after the choice is made, so a reader on another thread does not see English
    // for a moment while another language is being picked.
    m_iLanguage.store(iLanguage);
}

const char* COSManager::GetLanguageAsChar(int32_t iLanguage, int32_t iRegion)
{
    // Regions other than 0 and 1, REGION (3) included, end in the report and a null result, so
    // callers must check before using it as text.
    if (iRegion == 0)
    {
        switch (iLanguage)
        {
        case LANGUAGE_FRENCH: return "FR";
        case LANGUAGE_GERMAN: return "DE";
        case LANGUAGE_SPANISH: return "ES";
        case LANGUAGE_ITALIAN: return "IT";
        case LANGUAGE_POLISH: return "PL";
        case LANGUAGE_JAPANESE: return "JAP";
        case LANGUAGE_RUSSIAN: return "RUS";
        default: return "GB";
        }
    }
    if (iRegion == 1)
    {
        // French gives "CAN" here but "FR" in region 0; a language without its own American code,
        // such as German, gives "USA".
        switch (iLanguage)
        {
        case LANGUAGE_FRENCH: return "CAN";
        case LANGUAGE_SPANISH: return "LAT";
        default: return "USA";
        }
    }
    ORVEX_REPORT("COSManager::GetLanguageAsChar", "Region area: %d not supported!", iRegion);
    return nullptr;
}

void COSManager::OnGameOverlayActivated(GameOverlayActivated_t* pCallback)
{
    if (pCallback)
        m_bOverlayActive.store(pCallback->m_bActive != 0);
}

void COSManager::Update(float)
{
    // A message shown before rendering is allowed does not pause anything yet; if it is still up
    // once rendering starts, the next Update enters the wait.
    if (!GetOrvexFrameFlags().m_bRenderingAllowed.load() || !IsSystemUIActive())
        return;
    COrvexEngine* pEngine = GetOrvexEngine();
    if (!pEngine)
        return;
    // Both early returns lie above this line, so each Pause and Mute is matched by the Unmute and
    // Unpause after the loop, undone in reverse order.
    pEngine->Pause();
    pEngine->Mute();
    // The secondary thread keeps pumping Steam's callbacks, which end the wait when the
    // overlay closes; closing the window ends the process inside the idle frame.
    while (IsSystemUIActive())
    {
        pEngine->IdleFrame();
        Sleep(OVERLAY_WAIT_SLEEP_MS);
    }
    pEngine->Unmute();
    pEngine->Unpause();
}

void COSManager::SecondaryUpdate(float)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    // Only a quit code stops the pump; with no engine object the callbacks still run. After a quit
    // request the overlay flag keeps its last value.
    if (pEngine && pEngine->GetQuitCode() != ORVEX_QUIT_NONE)
        return;
    SteamAPI_RunCallbacks();
}

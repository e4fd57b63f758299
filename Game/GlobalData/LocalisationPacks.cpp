#include "Game/GlobalData/LocalisationPacks.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"

#include "OrvexEngine/Interface/Engine/Config/ConfigData.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "OrvexEngine/Interface/Useful/OrvexHashKey.h"
#include "OrvexEngine/Interface/Useful/OrvexHashTable.h"

#include <mutex>

namespace LocalisationPacks
{
namespace
{
const char* const ACTION_NAMES[ACTIONS_COUNT] = {
    "KeyRollLeft",       "KeyRollRight",     "KeyPitchUp",       "KeyPitchDown",           "KeySteerLeft",
    "KeySteerRight",     "KeyThrottleUp",    "KeyThrottleDown",  "KeyBoost",               "KeyAceMode",
    "KeyPrimaryFire",    "KeySecondaryFire", "KeyChangeWeapon",  "KeySwitchTarget",        "KeyTargetCamera",
    "KeyLandingGear",    "KeyOrderAttackMyTarget", "KeyOrderAttackAnyTarget", "KeyOrderFollowMe",
    "KeyOrderProtectMe", "KeyToggleCamera"};
// Buckets of the action table: a little above the 21 names.
constexpr int ACTION_TABLE_BUCKETS = 30;
constexpr const char* MARKER = "%%";

int s_aActionIndices[ACTIONS_COUNT];
std::string s_asKeyNames[KEY_NAMES_COUNT];

OrvexHashTable<int, CStringHashtableKey>& GetActionTable()
{
    static OrvexHashTable<int, CStringHashtableKey> s_Table(ACTION_TABLE_BUCKETS);
    return s_Table;
}

// Names first..last of a run of enumerators from iFirst on.
void SetKeyNames(int iFirst, std::initializer_list<const char*> names)
{
    int iCode = iFirst;
    for (const char* szName : names)
        s_asKeyNames[iCode++] = szName;
}

// Names with a running suffix: prefix + each character of szSuffixes, from iFirst on.
void SetKeyNameRange(int iFirst, const char* szPrefix, const char* szSuffixes)
{
    for (int i = 0; szSuffixes[i]; ++i)
        s_asKeyNames[iFirst + i] = std::string(szPrefix) + szSuffixes[i];
}

std::u16string Widen(const char* szText)
{
    std::u16string sWide;
    for (const char* p = szText; *p; ++p)
        sWide += static_cast<char16_t>(static_cast<unsigned char>(*p));
    return sWide;
}
} // namespace

std::string GetLanguagePackName(int32_t iLanguage)
{
    static const char* const PACKS[] = {"Lockit/VN_Lockit_ENG",    "Lockit/VN_Lockit_KVR_FR", "Lockit/VN_Lockit_KVR_DE",
                                        "Lockit/VN_Lockit_KVR_ES", "Lockit/VN_Lockit_KVR_IT", "Lockit/VN_Lockit_KVR_PL",
                                        "Lockit/VN_Lockit_KVR_JAP", "Lockit/VN_Lockit_KVR_RUS"};
    const int iPack = iLanguage >= 1 && iLanguage <= 7 ? iLanguage : 0;
    return std::string(PACKS[iPack]) + ".bin";
}

int32_t LoadLockitFiles()
{
    COrvexEngine* pEngine = GetOrvexEngine();
    CTextManager* pTexts = pEngine ? pEngine->GetTextManager() : nullptr;
    if (!pTexts)
        return 0;
    // Player 0's language: the profile's own, or the operating system's when it says so.
    CGlobalData* pGlobal = CGlobalData::GetInstance();
    CProfileData* pProfiles = pGlobal ? pGlobal->GetProfileData() : nullptr;
    const SProfile* pProfile = pProfiles ? pProfiles->GetProfile(0) : nullptr;
    const int32_t iLanguage = pProfile ? pProfile->GetSubtitlesLanguage() : 0;
    const std::string sPack = GetLanguagePackName(iLanguage);
    if (pTexts->IsFileLoaded(sPack.c_str()))
        return iLanguage;
    pTexts->RemoveAllFiles();
    pTexts->AddFile(sPack.c_str());
    pTexts->AddFile(HINTS_PACK);
    return iLanguage;
}

void InitKeyNameTables()
{
    static std::once_flag s_Once;
    std::call_once(s_Once, [] {
        for (int i = 0; i < ACTIONS_COUNT; ++i)
        {
            s_aActionIndices[i] = i;
            GetActionTable().Insert(&s_aActionIndices[i], CStringHashtableKey(ACTION_NAMES[i]));
        }
        s_asKeyNames[0] = "VGLK_UNKNOWN";
        SetKeyNames(2, {"VGLK_LSHIFT", "VGLK_RSHIFT", "VGLK_LCTRL", "VGLK_RCTRL", "VGLK_LALT", "VGLK_RALT",
                        "VGLK_BACKSP", "VGLK_TAB", "VGLK_LWIN", "VGLK_RWIN", "VGLK_APPS", "VGLK_ENTER", "VGLK_LCOM",
                        "VGLK_RCOM", "VGLK_MAC", "VGLK_LMETA", "VGLK_RMETA"});
        SetKeyNames(21, {"VGLK_INS", "VGLK_DEL", "VGLK_HOME", "VGLK_END", "VGLK_PGUP", "VGLK_PGDN", "VGLK_ESC",
                         "VGLK_UP", "VGLK_DOWN", "VGLK_LEFT", "VGLK_RIGHT", "VGLK_SPACE", "VGLK_COMMA", "VGLK_PERIOD",
                         "VGLK_MINUS", "VGLK_GRAVE"});
        SetKeyNameRange(48, "VGLK_", "0123456789");
        SetKeyNames(58, {"VGLK_CAPS", "VGLK_SCROLL", "VGLK_NUM", "VGLK_PRSCR", "VGLK_PAUSE"});
        SetKeyNameRange(65, "VGLK_", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        SetKeyNames(91, {"VGLK_KP_SLASH", "VGLK_KP_MUL", "VGLK_KP_MINUS", "VGLK_KP_PLUS", "VGLK_KP_ENTER",
                         "VGLK_KP_PERIOD"});
        SetKeyNameRange(97, "VGLK_KP_", "0123456789");
        for (int i = 0; i < 12; ++i)
            s_asKeyNames[110 + i] = "VGLK_F" + std::to_string(i + 1);
        SetKeyNames(130, {"VGLK_EQUAL", "VGLK_LSQBRK", "VGLK_RSQBRK", "VGLK_SEMICL", "VGLK_APOSTR", "VGLK_BACKSL",
                          "VGLK_SLASH"});
        SetKeyNames(140, {"VGLK_DE_SS", "VGLK_DE_ACCENT", "VGLK_DE_UE", "VGLK_DE_PLUS", "VGLK_DE_OE", "VGLK_DE_AE",
                          "VGLK_DE_HASH", "VGLK_DE_LT", "VGLK_DE_CIRC"});
        SetKeyNames(149, {"VGLK_FR_UGRAVE", "VGLK_FR_MULTIPLY", "VGLK_FR_COMMA", "VGLK_FR_SEMICL", "VGLK_FR_COLON",
                          "VGLK_FR_SS", "VGLK_FR_RBRACKET", "VGLK_FR_EQUAL", "VGLK_FR_DOLL"});
    });
}

int GetActionIndex(const char* szActionName)
{
    InitKeyNameTables();
    const int* pIndex = GetActionTable().FindByView(CStringHashtableKeyView(szActionName));
    return pIndex ? *pIndex : -1;
}

const char* GetKeyName(int iKeyCode)
{
    InitKeyNameTables();
    return iKeyCode >= 0 && iKeyCode < KEY_NAMES_COUNT ? s_asKeyNames[iKeyCode].c_str() : "";
}

void ReplaceKeyNamesInText(std::u16string& sText)
{
    uint8_t aBindings[ACTIONS_COUNT];
    const CConfigData* pConfig = GetConfigData();
    for (int i = 0; i < ACTIONS_COUNT; ++i)
        aBindings[i] = pConfig ? pConfig->GetKeyBinding(0, i) : 0;
    COrvexEngine* pEngine = GetOrvexEngine();
    const CTextManager* pTexts = pEngine ? pEngine->GetTextManager() : nullptr;
    ReplaceKeyNamesInText(sText, aBindings, [pTexts](const char* szKey) -> const char16_t* {
        return pTexts ? pTexts->GetText(szKey) : nullptr;
    });
}

void ReplaceKeyNamesInText(std::u16string& sText, const uint8_t* pKeyBindings,
                           const std::function<const char16_t*(const char*)>& getText)
{
    InitKeyNameTables();
    const std::u16string sMarker = Widen(MARKER);
    // One pass from the left, so the cost follows the text's length whatever the count of
    // markers (replacing pair by pair moved the rest of the text once per pair). The result is
    // written over the text itself while it is no longer than what has been read: a replacement
    // shorter than its pair needs no second buffer. A replacement that would overtake the
    // reading moves the result into a buffer of its own, which takes the rest. Searching goes
    // on after each pair, in the text given (never yet overwritten); a replacement ends with
    // ']', so no marker can begin inside it.
    size_t uRead = 0;   // what follows the last pair replaced
    size_t uWrite = 0;  // the end of the result written over the text
    std::u16string sSpill;
    bool bSpilled = false;
    auto Emit = [&](const char16_t* pUnits, size_t uCount) {
        if (!bSpilled && uWrite + uCount > uRead)
        {
            sSpill.reserve(sText.size() + uCount);
            sSpill.assign(sText, 0, uWrite);
            bSpilled = true;
        }
        if (bSpilled)
            sSpill.append(pUnits, uCount);
        else
        {
            if (pUnits != sText.data() + uWrite)
                std::char_traits<char16_t>::move(&sText[uWrite], pUnits, uCount);
            uWrite += uCount;
        }
    };
    static const char16_t s_cOpen = u'[';
    static const char16_t s_cClose = u']';
    for (;;)
    {
        const size_t uOpen = sText.find(sMarker, uRead);
        const size_t uClose = uOpen == std::u16string::npos ? std::u16string::npos
                                                             : sText.find(sMarker, uOpen + sMarker.size());
        if (uClose == std::u16string::npos)
            break;
        // The action name, one byte per character (the low byte of each unit).
        std::string sAction;
        for (size_t i = uOpen + sMarker.size(); i < uClose; ++i)
            sAction += static_cast<char>(sText[i] & 0xFF);
        int iAction = GetActionIndex(sAction.c_str());
        if (iAction < 0)
            iAction = CConfigData::KEY_ROLL_LEFT;
        const uint8_t uKey = pKeyBindings[iAction];
        const char* szKeyName = GetKeyName(uKey);
        const char16_t* szKeyText = *szKeyName ? getText(szKeyName) : nullptr;
        // The text before the pair, then the pair's replacement.
        const size_t uBefore = uRead;
        uRead = uClose + sMarker.size();
        Emit(sText.data() + uBefore, uOpen - uBefore);
        Emit(&s_cOpen, 1);
        if (szKeyText)
            Emit(szKeyText, std::char_traits<char16_t>::length(szKeyText));
        Emit(&s_cClose, 1);
    }
    if (uRead == 0)
        return; // no pair: the text stays as it is
    if (bSpilled)
    {
        sSpill.append(sText, uRead, std::u16string::npos);
        sText.swap(sSpill);
        return;
    }
    // The rest of the text after the last pair, moved down to the result's end.
    const size_t uRest = sText.size() - uRead;
    std::char_traits<char16_t>::move(&sText[uWrite], sText.data() + uRead, uRest);
    sText.resize(uWrite + uRest);
}
} // namespace LocalisationPacks

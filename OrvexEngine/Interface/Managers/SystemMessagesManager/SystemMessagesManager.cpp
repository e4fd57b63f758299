/*
 * Builds, renews, updates and deletes the table of system messages, and chains a handler into the
 * data files' device errors. The constructor makes the messages that must exist before any text is
 * loaded; RebuildScreens then walks s_aTable, filling empty slots and giving the text-bearing
 * screens their current text and font. Access to the slots goes through one re-entrant lock, while
 * the handler, which may run on any thread, shares only an atomic pointer with the rest. The
 * objects stay at the same address from creation to the destructor, which is what lets callers
 * keep the pointer GetMessage returns.
 */
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SystemMessagesManager.h"

#include "OrvexEngine/Interface/Engine/DataFile.h"
#include "OrvexEngine/Interface/Managers/OSManager/OSManager.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/BaseErrorScreen.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/DiscErrorSystemMessage.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/FatalErrorGameExitSystemMessage.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SaveInfoSystemMessage.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SelectProfileSystemMessage.h"
#include "OrvexEngine/Interface/Managers/SystemMessagesManager/SignToNetworkSystemMessage.h"
#include "OrvexEngine/Interface/Managers/TextManager/TextManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "Platform/Win32/CriticalSection.h"

#include <atomic>

namespace
{
// The kind fixes the concrete class of a slot's object. RebuildScreens relies on it for its
// static_casts, so a slot must keep its kind for as long as its object lives.
enum EEntryKind
{
    ENTRY_ERROR_SCREEN,
    ENTRY_DISC_ERROR,
    ENTRY_SELECT_PROFILE,
    ENTRY_SELECT_SAVE_DEVICE,
    ENTRY_SIGN_TO_NETWORK,
    ENTRY_SAVING_INDICATOR,
};

// One slot of the table as the rebuild builds it.
struct STableEntry
{
    // Used as an array index without a check, so it must lie in 0 to 45. Each slot has one row; a
    // second row of another kind would cast the first row's object to the wrong class.
    int32_t m_iIndex;
    EEntryKind m_eKind;
    const char* m_szKey;           // looked up in the text tables; null for none
    const char16_t* m_szFixedText; // used instead of a key
    int32_t m_iButtons;            // error screens: 0 is an overlay screen
};

constexpr int32_t OK = CBaseErrorScreen::BUTTON_OK;
// Button sets are bit masks, so single buttons are joined with a bitwise or.
constexpr int32_t YES_NO = CBaseErrorScreen::BUTTON_YES | CBaseErrorScreen::BUTTON_NO;
constexpr int32_t OK_CANCEL = CBaseErrorScreen::BUTTON_OK | CBaseErrorScreen::BUTTON_CANCEL;
// Retry (16) with a console button (32); the box shows it as Retry and Cancel.
constexpr int32_t RETRY_CANCEL = 48;
constexpr int32_t OVERLAY = CBaseErrorScreen::BUTTONS_NONE;

// The table in the order the rebuild renews it. Slots 15, 16 and 45 are built once, by the
// constructor; 17 and 18 stay empty.
const STableEntry s_aTable[] = {
    {19, ENTRY_ERROR_SCREEN, "ES_DLC_READ_ERROR", nullptr, OK},
    {1, ENTRY_ERROR_SCREEN, "ES_CONNECT_CONTROLLER_XBOX", nullptr, OVERLAY},
    {2, ENTRY_ERROR_SCREEN, "ES_CONNECT_CONTROLLER_XBOX_1", nullptr, OVERLAY},
    {3, ENTRY_ERROR_SCREEN, "ES_CONNECT_CONTROLLER_XBOX_2", nullptr, OVERLAY},
    {4, ENTRY_ERROR_SCREEN, "ES_PRESS_START_BUTTON", nullptr, OVERLAY},
    {5, ENTRY_ERROR_SCREEN, "ES_PRESS_START_BUTTON_1", nullptr, OVERLAY},
    {6, ENTRY_ERROR_SCREEN, "ES_PRESS_START_BUTTON_2", nullptr, OVERLAY},
    {7, ENTRY_ERROR_SCREEN, "ES_PRESS_ACCEPT_BUTTON", nullptr, OVERLAY},
    {8, ENTRY_ERROR_SCREEN, "ES_PRESS_ACCEPT_BUTTON_1", nullptr, OVERLAY},
    {9, ENTRY_ERROR_SCREEN, "ES_PRESS_ACCEPT_BUTTON_2", nullptr, OVERLAY},
    {10, ENTRY_ERROR_SCREEN, "ES_CAMERA_MISSING", nullptr, OVERLAY},
    {11, ENTRY_ERROR_SCREEN, "ES_CAMERA_MISSING_1", nullptr, OVERLAY},
    {12, ENTRY_ERROR_SCREEN, "ES_CAMERA_MISSING_2", nullptr, OVERLAY},
    {13, ENTRY_ERROR_SCREEN, nullptr, u"Podłącz ponownie kontroler, lub naciśnij Enter", OVERLAY},
    {14, ENTRY_ERROR_SCREEN, nullptr, u"Podłącz ponownie kontroler", OVERLAY},
    {0, ENTRY_DISC_ERROR, "ES_DISK_READ_ERROR", nullptr, 0},
    {30, ENTRY_ERROR_SCREEN, "ES_SAVEDATA_CORRUPTED", nullptr, OK},
    {31, ENTRY_ERROR_SCREEN, "ES_NO_SAVE_XBOX", nullptr, YES_NO},
    {32, ENTRY_ERROR_SCREEN, "ES_NO_SAVE_NO_RETRY_XBOX", nullptr, OK},
    {33, ENTRY_ERROR_SCREEN, "ES_NO_SAVE_SPACE", nullptr, OVERLAY},
    {34, ENTRY_ERROR_SCREEN, "ES_USE_TEMPORARY_PROFILE", nullptr, OK_CANCEL},
    {35, ENTRY_ERROR_SCREEN, "ES_SAVE_ERROR", nullptr, YES_NO},
    {36, ENTRY_ERROR_SCREEN, "ES_LOAD_ERROR", nullptr, YES_NO},
    {38, ENTRY_ERROR_SCREEN, "ES_INVALID_OWNERSHIP_XBOX", nullptr, OK},
    {37, ENTRY_ERROR_SCREEN, "ES_Data_owner_overwrite_PS3", nullptr, OK},
    {39, ENTRY_ERROR_SCREEN, "ES_SAVEDATA_CORRUPTED", nullptr, OK},
    {44, ENTRY_ERROR_SCREEN, nullptr, u"", OVERLAY},
    {41, ENTRY_SAVING_INDICATOR, "ES_SAVING_ICON_PS3", nullptr, 0},
    {29, ENTRY_SELECT_SAVE_DEVICE, nullptr, nullptr, 0},
    {20, ENTRY_SELECT_PROFILE, nullptr, nullptr, 0},
    {21, ENTRY_ERROR_SCREEN, "ES_PROFILE_CHANGED", nullptr, OK},
    {22, ENTRY_ERROR_SCREEN, "ES_MAIN_PROFILE_CHANGED_COOP", nullptr, OK},
    {23, ENTRY_ERROR_SCREEN, "ES_SECONDARY_PROFILE_CHANGED_COOP", nullptr, OK},
    {24, ENTRY_ERROR_SCREEN, "STR_INF_XBOX_Live_Access", nullptr, OK},
    {40, ENTRY_ERROR_SCREEN, "ES_Profile_Data_Missing", nullptr, RETRY_CANCEL},
    {42, ENTRY_ERROR_SCREEN, "ES_OVERWRITE_SAVE", nullptr, YES_NO},
    {43, ENTRY_ERROR_SCREEN, "ES_SAVE_DEVICE_REMOVED", nullptr, OK},
    {25, ENTRY_SIGN_TO_NETWORK, nullptr, nullptr, 0},
    {26, ENTRY_ERROR_SCREEN, "ES_Parental_Restriction_PSN", nullptr, OK},
    {27, ENTRY_ERROR_SCREEN, "ES_Need_Signin_To_Post_PS3", nullptr, YES_NO},
    {28, ENTRY_ERROR_SCREEN, "ES_Error_Posting_PS3", nullptr, OK},
};

// The caption key of the saving indicator.
constexpr const char* SAVING_CAPTION_KEY = "STR_BUT_Ok";
constexpr const char16_t* PANIC_TEXT = u"ORVEX PANIC";

// The data files' device-error handler that was there before the manager's; null for none.
std::atomic<CDataFile::DeviceErrorHandler> s_pPreviousFileAccessErrorHandler{nullptr};

// The text of a key from the text tables; the empty text when it is missing.
const char16_t* LookUpText(const char* szKey)
{
    CTextManager* pTextManager = GetSystemMessagesTextManager();
    // A missing text manager, a null key and a null answer from GetText all end in the empty text,
    // so the screens are never handed a null pointer from here.
    const char16_t* szText = pTextManager && szKey ? pTextManager->GetText(szKey) : nullptr;
    return szText ? szText : u"";
}
} // namespace

CSystemMessagesManager::CSystemMessagesManager()
{
    // Done before the table's lock is taken, so other threads' lookups are not held up while the
    // configuration is read.
    if (COSManager* pOSManager = GetSystemMessagesOSManager())
        pOSManager->ReadLanguageFromConfig();
    CCriticalSectionLock lock(GetSystemMessagesLock());
    m_apMessages[MESSAGE_FATAL_EXIT] = new CFatalErrorGameExitSystemMessage(CFatalErrorGameExitSystemMessage::KIND_FATAL_ERROR);
    m_apMessages[MESSAGE_FATAL_EXIT_NOT_ENOUGH_SPACE] =
        new CFatalErrorGameExitSystemMessage(CFatalErrorGameExitSystemMessage::KIND_NOT_ENOUGH_SPACE);
    // The font is still null here. Slot 45 has no row in s_aTable, so RebuildScreens does not
    // touch this screen and a font set later does not reach it.
    m_apMessages[MESSAGE_PANIC] = new CBaseErrorScreen(PANIC_TEXT, OK, m_pScreenParameter);

    const CDataFile::DeviceErrorHandler pPrevious =
        CDataFile::SetDeviceErrorHandler(&CSystemMessagesManager::OnFileAccessError);
    // A manager built while an earlier one's handler is still installed must not pass errors
    // on to itself.
    if (pPrevious != &CSystemMessagesManager::OnFileAccessError)
        s_pPreviousFileAccessErrorHandler.store(pPrevious);
}

CSystemMessagesManager::~CSystemMessagesManager()
{
    // When another handler has been installed on top, nothing is changed and the saved pointer is
    // kept, so a later handler that calls OnFileAccessError still gets the earlier one's answer.
    // Otherwise exchange hands back the saved handler and clears it in one step.
    if (CDataFile::GetDeviceErrorHandler() == &CSystemMessagesManager::OnFileAccessError)
        CDataFile::SetDeviceErrorHandler(s_pPreviousFileAccessErrorHandler.exchange(nullptr));
    CCriticalSectionLock lock(GetSystemMessagesLock());
    for (ISystemMessage*& pMessage : m_apMessages)
    {
        // Slots 17 and 18 have no object, and the slots of s_aTable have none either if
        // RebuildScreens never ran.
        if (!pMessage)
            continue;
        // Must come before the delete: the destructor of the profile and save-device messages
        // sleeps until the state is STATE_HIDDEN, and HideIfShown is what stores that state.
        // Without it, a message still shown would keep this thread waiting while it holds the
        // table's lock.
        pMessage->HideIfShown();
        delete pMessage;
        pMessage = nullptr;
    }
}

ISystemMessage* CSystemMessagesManager::GetMessage(int32_t iIndex) const
{
    // Checked before the array is touched: 45 is the last index accepted, while -1 and 46 are
    // reported and give null.
    if (iIndex < 0 || iIndex >= MESSAGE_COUNT)
    {
        ORVEX_REPORT("CSystemMessagesManager::GetMessage", "Message index %d out of range", iIndex);
        return nullptr;
    }
    // Covers only the reading of the slot. The caller uses the message after the lock is released,
    // which works because a filled slot is not replaced before the manager is destroyed.
    CCriticalSectionLock lock(GetSystemMessagesLock());
    return m_apMessages[iIndex];
}

void CSystemMessagesManager::SetScreenParameter(CFont* pFont)
{
    CCriticalSectionLock lock(GetSystemMessagesLock());
    m_pScreenParameter = pFont;
}

CFont* CSystemMessagesManager::GetScreenParameter() const
{
    CCriticalSectionLock lock(GetSystemMessagesLock());
    return m_pScreenParameter;
}

void CSystemMessagesManager::RebuildScreens()
{
    // Screens are renewed in place, never freed and made again: the storage thread may be
    // holding one (the saving indicator it shows and hides) at this very moment.
    CCriticalSectionLock lock(GetSystemMessagesLock());
    for (const STableEntry& entry : s_aTable)
    {
        // A reference to the slot itself, so that assigning a new object below fills the table.
        ISystemMessage*& pSlot = m_apMessages[entry.m_iIndex];
        switch (entry.m_eKind)
        {
        case ENTRY_ERROR_SCREEN:
        {
            const char16_t* szText = entry.m_szFixedText ? entry.m_szFixedText : LookUpText(entry.m_szKey);
            // Only the text and the font are renewed. The buttons are passed to the constructor
            // alone, so a screen keeps the set it was first built with.
            if (pSlot)
                static_cast<CBaseErrorScreen*>(pSlot)->Rebuild(szText, m_pScreenParameter);
            else
                pSlot = new CBaseErrorScreen(szText, entry.m_iButtons, m_pScreenParameter);
            break;
        }
        case ENTRY_SAVING_INDICATOR:
        {
            const char16_t* szText = LookUpText(entry.m_szKey);
            const char16_t* szCaption = LookUpText(SAVING_CAPTION_KEY);
            if (pSlot)
                static_cast<CSaveInfoSystemMessage*>(pSlot)->Rebuild(szText, szCaption, m_pScreenParameter);
            else
                pSlot = new CSaveInfoSystemMessage(szText, szCaption, m_pScreenParameter);
            break;
        }
        case ENTRY_DISC_ERROR:
            // The console showed this text; here it is looked up and not kept.
            LookUpText(entry.m_szKey);
            // This kind and the three below take no text or font, so an object that is already
            // there is left as it is. For the profile and save-device messages this also keeps one
            // subscription to the system events per slot, as their constructor adds one.
            if (!pSlot)
                pSlot = new CDiscErrorSystemMessage;
            break;
        case ENTRY_SELECT_PROFILE:
            if (!pSlot)
                pSlot = new CSelectProfileSystemMessage;
            break;
        case ENTRY_SELECT_SAVE_DEVICE:
            if (!pSlot)
                pSlot = new CSelectSaveDeviceSystemMessage;
            break;
        case ENTRY_SIGN_TO_NETWORK:
            if (!pSlot)
                pSlot = new CSignToNetworkSystemMessage;
            break;
        }
    }
}

void CSystemMessagesManager::SecondaryUpdate(float fDt)
{
    // Held over the whole loop, so no slot changes during the pass, but a slow Update also delays
    // lookups and rebuilds on other threads. An Update that takes the lock again on this thread
    // does not block, as a critical section is re-entrant.
    CCriticalSectionLock lock(GetSystemMessagesLock());
    for (ISystemMessage* pMessage : m_apMessages)
        if (pMessage)
            pMessage->Update(fDt);
}

int CSystemMessagesManager::OnFileAccessError(int iErrorState)
{
    // Read once into a local, so the null test and the call use the same value even if the
    // destructor clears the shared pointer in between.
    const CDataFile::DeviceErrorHandler pPrevious = s_pPreviousFileAccessErrorHandler.load();
    if (!pPrevious)
        return CDataFile::DEVICE_ERROR_FAIL;
    return pPrevious(iErrorState);
}

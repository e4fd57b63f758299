// The system messages: a fixed table of 46 message objects reached by index, shown by the game
// (often modally) for platform conditions. Owned by the engine object, created last among its
// managers. RebuildScreens gives every screen the texts of the language loaded at that moment
// and the current font; it renews the screens in place, so a message obtained from GetMessage
// stays valid until the manager is destroyed, whichever thread rebuilds, shows or hides.
// The rebuild, the lookups and the secondary update take the table's process-wide lock.
#pragma once

#include <cstdint>

class CFont;
class ISystemMessage;

class CSystemMessagesManager
{
public:
    static constexpr int32_t MESSAGE_COUNT = 46;
    // Slots the engine layer and the game name.
    enum EMessage : int32_t
    {
        MESSAGE_DISC_ERROR = 0,
        MESSAGE_RECONNECT_CONTROLLER_OR_PRESS_ENTER = 13,
        MESSAGE_RECONNECT_CONTROLLER = 14,
        MESSAGE_FATAL_EXIT = 15,
        MESSAGE_FATAL_EXIT_NOT_ENOUGH_SPACE = 16,
        MESSAGE_SELECT_PROFILE = 20,
        MESSAGE_SIGN_TO_NETWORK = 25,
        MESSAGE_SELECT_SAVE_DEVICE = 29,
        MESSAGE_SAVE_ERROR = 35,
        MESSAGE_LOAD_ERROR = 36,
        MESSAGE_PROFILE_DATA_MISSING = 40,
        MESSAGE_SAVING_INDICATOR = 41,
        MESSAGE_PANIC = 45,
    };

    // Reads the language again, builds the fatal-exit messages (15, 16) and the panic screen
    // (45) and installs OnFileAccessError as the data files' device-error handler
    // (CDataFile, the 3D engine's file-access error handler). The
    // other slots stay empty until the first RebuildScreens.
    CSystemMessagesManager();
    // Hides every message that is shown and deletes the messages; puts back the device-error
    // handler there was before (unless another one was installed since).
    virtual ~CSystemMessagesManager();
    CSystemMessagesManager(const CSystemMessagesManager&) = delete;
    CSystemMessagesManager& operator=(const CSystemMessagesManager&) = delete;

    // The message of a slot, or null for an empty slot; an index outside 0 to 45 is reported.
    ISystemMessage* GetMessage(int32_t iIndex) const;
    // The font of the screens built or rebuilt afterwards.
    void SetScreenParameter(CFont* pFont);
    CFont* GetScreenParameter() const;
    // Builds every slot of the table that is still empty and renews the texts and fonts of the
    // others from the text tables of this moment.
    void RebuildScreens();
    // Secondary thread: every present message's Update.
    void SecondaryUpdate(float fDt);
    // The same, under the name the engine's secondary update calls.
    void Update(float fDt) { SecondaryUpdate(fDt); }

    // The manager's handler of the data files' device errors: passes the error state on
    // to the handler that was installed before it and returns that handler's answer; without
    // an earlier handler the access fails. Any thread.
    static int OnFileAccessError(int iErrorState);

private:
    ISystemMessage* m_apMessages[MESSAGE_COUNT] = {}; // owned
    CFont* m_pScreenParameter = nullptr;               // not owned
};

// The settings the launcher writes into Config.xml in the working folder: display mode,
// quality, speaker mode, language and, for each of the two local players, the controller
// type and 21 key bindings. Read once, at the very start of the program, before any other
// thread exists; when the file cannot be read the launcher is started and the program ends.
// One process-wide instance, reached through GetConfigData; it never changes afterwards.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexString.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CConfigData
{
public:
    // The key bindings of a player, in the order the game's input code indexes them.
    enum EKeyBinding
    {
        KEY_ROLL_LEFT = 0,
        KEY_ROLL_RIGHT,
        KEY_PITCH_UP,
        KEY_PITCH_DOWN,
        KEY_STEER_LEFT,
        KEY_STEER_RIGHT,
        KEY_THROTTLE_UP,
        KEY_THROTTLE_DOWN,
        KEY_BOOST,
        KEY_ACE_MODE,
        KEY_PRIMARY_FIRE,
        KEY_SECONDARY_FIRE,
        KEY_CHANGE_WEAPON,
        KEY_SWITCH_TARGET,
        KEY_TARGET_CAMERA,
        KEY_LANDING_GEAR,
        KEY_ORDER_ATTACK_MY_TARGET,
        KEY_ORDER_ATTACK_ANY_TARGET,
        KEY_ORDER_FOLLOW_ME,
        KEY_ORDER_PROTECT_ME,
        KEY_TOGGLE_CAMERA,
        KEY_BINDINGS_COUNT
    };

    static constexpr int PLAYERS_COUNT = 2;

    // One player's controls: controller type (0 keyboard, 1 keyboard and mouse, other values
    // a pad), then one engine key code per binding (0: not bound).
    struct SPlayerControls
    {
        int32_t m_iControllerType = 0;
        uint8_t m_aKeyBindings[KEY_BINDINGS_COUNT] = {};
    };

    // The file read from the working folder, and the launcher started when it cannot be read.
    static constexpr const char* CONFIG_FILE_NAME = "Config.xml";
    static constexpr const char* LAUNCHER_FOLDER = "Launcher";
    static constexpr const char* LAUNCHER_FILE_NAME = "Skarrow_Launcher.exe";
    // bytes, the largest Config.xml read: the launcher writes about two kilobytes, and a file
    // edited by hand has room for comments; a larger file is refused before it is read.
    static constexpr size_t MAX_FILE_SIZE = 64 * 1024;
    // The speaker modes of the file: 1 to this replace the sound card's own mode, 0 keeps it.
    static constexpr int32_t MAX_SPEAKER_MODE = 8;

    // Reads Config.xml from the process's working folder; when that fails, starts the
    // launcher and ends the process.
    CConfigData();
    // The same with another folder in place of the working folder (relative to the working
    // folder when not absolute).
    explicit CConfigData(const std::string& sWorkingFolder);

    CConfigData(const CConfigData&) = delete;
    CConfigData& operator=(const CConfigData&) = delete;

    // Parses the file into the object, missing values taking their defaults (each missing
    // element, each value that does not parse and each value read otherwise than it is
    // written, a key binding missing or beyond a key code, text after a number, a flag that is
    // neither "true" nor "false", a speaker mode outside 0 to MAX_SPEAKER_MODE, is reported as
    // bad input, keeping the value it is read as). Returns false
    // on success and true when the document could not be loaded (a file missing, larger than
    // MAX_FILE_SIZE, nested too deep, not well-formed or without a root element); the
    // settings are then left as they were.
    bool LoadXml(const char* szFileName);

    // Reads Config.xml again; m_bInitialized tells whether it succeeded. Returns true when it
    // failed.
    bool Reload();

    bool IsInitialized() const { return m_bInitialized; }
    // The file the settings are read from, as it is opened ("Config.xml" in the working
    // folder).
    std::string GetFileName() const { return GetConfigPath(); }

    // Readers. Each reports when asked before the file was parsed.
    int32_t GetWidth() const { CheckInitialized(); return m_iWidth; }
    int32_t GetHeight() const { CheckInitialized(); return m_iHeight; }
    int32_t GetAdapterIndex() const { CheckInitialized(); return m_iAdapterIndex; }
    bool GetVSync() const { CheckInitialized(); return m_bVSync; }
    bool IsWindowed() const { CheckInitialized(); return m_bWindowed; }
    int32_t GetQualityLevel() const { CheckInitialized(); return m_iQualityLevel; }
    int32_t GetSpeakerMode() const { CheckInitialized(); return m_iSpeakerMode; }
    // The language as the launcher wrote it ("English", "polski", ...); empty when not given.
    const OrvexString& GetLanguage() const { CheckInitialized(); return m_sLanguage; }
    // Player 0 or 1; any other index reports and gives player 0.
    const SPlayerControls& GetPlayerControls(int iPlayer) const;
    int32_t GetControllerType(int iPlayer) const { return GetPlayerControls(iPlayer).m_iControllerType; }
    // The engine key code of a binding; 0 for an index out of range.
    uint8_t GetKeyBinding(int iPlayer, int iBinding) const;

private:
    void ReadOrStartLauncher();
    void SetDefaults();
    std::string GetConfigPath() const;
    // Starts the launcher beside the configuration and ends the process; returns only when
    // a test intercepts the end.
    void StartLauncherAndEnd();
    void CheckInitialized() const;

    int32_t m_iWidth;
    int32_t m_iHeight;
    int32_t m_iAdapterIndex;
    bool m_bVSync;
    bool m_bWindowed;
    int32_t m_iQualityLevel;
    int32_t m_iSpeakerMode;
    OrvexString m_sLanguage;
    SPlayerControls m_aPlayers[PLAYERS_COUNT];
    bool m_bInitialized = false;
    // Empty: the process's working folder.
    std::string m_sWorkingFolder;
};

// The process-wide configuration, read on the first call (on the main thread, before any
// other thread exists; no lock).
CConfigData* GetConfigData();

// The tutorials' texts and pictures ("MenuScaleform/TutorialsData.xml"): for a tutorial id the
// variant that fits the first player's situation (platform, controller, steering mode, vertical
// axis inverted or not). One message of the file that names no platform, controller, steering
// or invert covers every value of it: it is stored once for every combination it covers, so
// that the selection is a plain comparison. The tutorial menu owns one. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

class CTutorialDataResolver
{
public:
    static constexpr const char* FILE_NAME = "MenuScaleform/TutorialsData.xml";
    // bytes: a file of a few dozen tutorials is a few kilobytes
    static constexpr size_t MAX_FILE_SIZE = 1024 * 1024;
    // tutorial ids 0 .. MAX_TUTORIALS - 1
    static constexpr int32_t MAX_TUTORIALS = 100;
    // characters of a title, a text or a picture file; longer ones are cut (reported)
    static constexpr size_t MAX_TEXT = 64;
    // characters of the platform, controller and steering names
    static constexpr size_t MAX_SELECTOR = 32;

    enum EPlatform : int32_t { PLATFORM_XBOX = 0, PLATFORM_PS3 = 1, PLATFORM_WIN32 = 2 };
    enum EController : int32_t
    {
        CONTROLLER_KEYBOARD = 0,
        CONTROLLER_KEYBOARD_MOUSE = 1,
        CONTROLLER_XBOX_PAD = 2,
        CONTROLLER_PS3_PAD = 3,
        CONTROLLER_PS3_MOVE = 4,
        CONTROLLER_JOYSTICK = 5,
    };
    enum ESteerMode : int32_t { STEER_SIMULATION = 0, STEER_ARCADE = 1, STEER_POINTER = 2 };

    // The situation a message is meant for.
    struct SSituation
    {
        int32_t m_iPlatform = PLATFORM_WIN32;
        int32_t m_iController = CONTROLLER_KEYBOARD_MOUSE;
        int32_t m_iSteerMode = STEER_ARCADE;
        int32_t m_iNotInverted = 1; // 1: the player's vertical axis is not inverted
        bool operator==(const SSituation& other) const
        {
            return m_iPlatform == other.m_iPlatform && m_iController == other.m_iController &&
                   m_iSteerMode == other.m_iSteerMode && m_iNotInverted == other.m_iNotInverted;
        }
    };

    struct SMessage
    {
        SSituation m_Situation;
        std::string m_sText;
        std::string m_sGraphics; // under "MenuScaleform/"
    };

    struct SEntry
    {
        std::string m_sTitle; // a localisation key
        std::vector<SMessage> m_Messages; // in the order added
    };

    explicit CTutorialDataResolver(const char* szFileName = FILE_NAME);

    // Reads the file through the engine's data roots. Every problem is reported and reading goes
    // on with the defaults; a missing, too large or broken file leaves the table empty (false).
    bool Load();
    // The same for a document's bytes already in memory; szName names it in reports.
    bool ReadText(const char* pBytes, size_t uSize, const char* szName);

    // The situation the messages are chosen for: player 0's (GetPlayerSituation), read again at
    // each choice, until one is set; a set one stays.
    void SetSituation(const SSituation& situation)
    {
        m_Situation = situation;
        m_bSituationSet = true;
    }
    SSituation GetSituation() const { return m_bSituationSet ? m_Situation : GetPlayerSituation(); }
    int32_t GetCurrentPlatform() const { return GetSituation().m_iPlatform; }
    int32_t GetCurrentControllerType() const { return GetSituation().m_iController; }
    int32_t GetCurrentSteerMode() const { return GetSituation().m_iSteerMode; }

    // Player 0's situation: the platform the engine's OS manager names (this build's without an
    // engine) and the controller type, steering scheme and inverted vertical axis of player 0's
    // profile; without profiles the PC's defaults.
    static SSituation GetPlayerSituation();
    // The message codes of an OS manager's platform type, a profile's controller type and its
    // steering scheme. A value without a code is reported and gives win32, the keyboard without
    // a mouse and simulation steering.
    static int32_t PlatformOf(int32_t iPlatformType);
    static int32_t ControllerOf(int32_t iControllerType);
    static int32_t SteerModeOf(int32_t iSteeringScheme);

    // The tutorial's entry, or null (no reports).
    const SEntry* GetEntry(int32_t iTutorial) const;
    // The message for the current situation; pointer steering falls back to the arcade message.
    // Null (reported) when the id has no entry or no message fits.
    const SMessage* FindTutorialMessage(int32_t iTutorial) const;
    // Empty when the tutorial has no entry, or no message for the situation.
    std::string GetTitle(int32_t iTutorial) const;
    std::string GetText(int32_t iTutorial) const;
    std::string GetGraphics(int32_t iTutorial) const;

private:
    void Read(const TiXmlElement* pRoot, const char* szName);
    const SMessage* FindFor(const SEntry& entry, const SSituation& situation, int32_t iSteerMode) const;

    std::string m_sFileName;
    SSituation m_Situation;
    bool m_bSituationSet = false;
    std::vector<std::unique_ptr<SEntry>> m_Table; // MAX_TUTORIALS, null where the file has none
};

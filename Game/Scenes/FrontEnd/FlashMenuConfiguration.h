// The menus' configuration, "MenuScaleform\FlashMenuConfiguration.xml" (root MenuConfig): the
// movies of the main menu, the leaderboards (and its small-screen variant), the in-game menu
// and the tutorial pop-ups, the mission file, the flow and debug options. Read through the one
// XML loader under MAX_FILE_SIZE; a missing file or element leaves its value empty (reported
// by the reader's caller as it needs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TiXmlElement;

// A menu file's flag text: "true", "yes" (any case) or "1".
bool IsTrueText(const char* szValue);

struct SFlashMenuConfiguration
{
    static constexpr const char* FILE_NAME = "MenuScaleform\\FlashMenuConfiguration.xml";
    static constexpr size_t MAX_FILE_SIZE = 64 * 1024; // bytes
    static constexpr size_t MAX_NAME = 256;            // characters of a file name kept

    std::string m_sMainMenu;        // MainMenu@filename
    std::string m_sLeaderboards;    // LeaderboardsMenu@filename
    std::string m_sLeaderboards480; // LeaderboardsMenu@p480
    std::string m_sInGameMenu;      // InGameMenu@filename
    std::string m_sTutorialMenu;    // TutorialMenu@filename
    std::string m_sMissionData;     // MissionData@arcade
    bool m_bFlow = true;            // Flow@on
    bool m_bUnlockAllMissions = false;
    bool m_bUnlockAllPlanes = false;
    float m_fLeaderboardsOverall = 0.0f;
    float m_fLeaderboardsFriends = 0.0f;
    float m_fLeaderboardsMy = 0.0f;
    int32_t m_iPlatform = -1;       // DebugOptions@platform: 2 "win32", 1 "ps3", 0 "xbox", -1 none
    bool m_bRead = false;           // the file was a MenuConfig document

    // Reads the configuration's text; false (reported, naming szName) when it is not one.
    bool ReadText(const char* pBytes, size_t uSize, const char* szName);
    // Reads FILE_NAME from the data; false (reported) when it cannot.
    bool Load();

private:
    bool Read(const TiXmlElement* pRoot, const char* szName);
};

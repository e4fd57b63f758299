// The campaign's mission records of the main menu's mission file
// ("MenuScaleform/MissionData.xml"): per mission its scene file, its objectives' text keys in
// two lists (0 primary, 1 secondary, every key in file order) and its default plane. So far
// the debug menu uses it to start a mission by its scene file. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TiXmlDocument;
class TiXmlElement;

struct SMissionDataRecord
{
    std::string m_sScene;                     // the scene file ("Britain_MS_00.vscene")
    std::vector<std::string> m_aObjectives[2]; // text keys of list 0 (primary) and 1 (secondary)
    int32_t m_iPlane = 130;                   // the default plane of player 0 (EPlanes; 130 none)
};

class CMainMenuDataHandler
{
public:
    // bytes, the largest mission file read
    static constexpr size_t MAX_FILE_SIZE = 1024 * 1024;
    // Missions and objectives of one mission taken at most; more are reported and left out.
    static constexpr size_t MAX_MISSIONS = 1024;
    static constexpr size_t MAX_OBJECTIVES = 64;

    // Reads the file; a file that cannot be read is reported as bad input and gives no mission.
    explicit CMainMenuDataHandler(const char* szFileName);

    // Reads a mission file's text (replacing what was read); false with the fault in sError when
    // it is not a mission file. Missions without a scene are skipped.
    bool ReadText(const char* pBytes, size_t uSize, std::string& sError);

    // The record of the mission of that scene file, null when there is none.
    const SMissionDataRecord* FindMission(const char* szScene) const;
    const std::vector<SMissionDataRecord>& GetMissions() const { return m_Missions; }

    // One <Mission> element: its scene, its objectives' text keys (type 0 primary, any other
    // secondary; MAX_OBJECTIVES a list at most) and the plane of its first default <Plane>.
    static void ReadMission(const TiXmlElement& mission, SMissionDataRecord& record);
    // Parses a mission file's text (MAX_FILE_SIZE bytes at most) into the document and answers
    // its <MissionObjectivesMapping> root; null with the fault in sError when it is not one.
    static const TiXmlElement* ParseMissionFile(const char* pBytes, size_t uSize, const char* szFile,
                                                TiXmlDocument& document, std::string& sError);

private:
    std::string m_sFileName;
    std::vector<SMissionDataRecord> m_Missions;
};

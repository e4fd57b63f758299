// The menus' read-only store of campaign data, built by the main menu (and the debug menu)
// from the mission file it names, "MenuScaleform\PlaneStatistics.xml" and the credits file:
// the missions keyed by their name text key (SMissionData: act, campaign, scene, objectives,
// the planes offered, locked and co-op flags), the plane star levels, the credits, and the
// debug flags the menu configuration writes. The debug menu also reads the plain records
// (SMissionDataRecord) to start a mission by its scene file.
//
// Limits: at most MAX_MISSIONS missions (more are reported and left out), texts of at most
// MAX_TEXT characters (longer ones cut, reported), star levels no more than the file's Star
// elements. A missing or broken file leaves its part empty (reported). Main thread only.
#pragma once

#include "OrvexEngine/Interface/Useful/OrvexString.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CCreditsDataHandler;
class TiXmlDocument;
class TiXmlElement;

struct SMissionDataRecord
{
    std::string m_sScene;                     // the scene file ("Britain_MS_00.vscene")
    std::vector<std::string> m_aObjectives[2]; // text keys of list 0 (primary) and 1 (secondary)
    int32_t m_iPlane = 130;                   // the default plane of player 0 (EPlanes; 130 none)
};

// One star level of the plane ratings (a Star element).
struct SPlaneStarLevel
{
    int32_t id = 1;
    float speed = 0.0f;
    float agility = 0.0f;
    float firePower = 0.0f;
    float armor = 0.0f;
};

// A plane a mission offers.
struct SMissionPlane
{
    OrvexString m_planeName; // the plane's XML file name
    bool m_bDefault = false;
    int32_t m_player = -1;   // -1 every player, else that player only
};

class CMainMenuDataHandler
{
public:
    // bytes, the largest mission file read (and plane statistics file)
    static constexpr size_t MAX_FILE_SIZE = 1024 * 1024;
    // Missions and objectives of one mission taken at most; more are reported and left out.
    static constexpr size_t MAX_MISSIONS = 78;
    static constexpr size_t MAX_OBJECTIVES = 64;
    static constexpr size_t MAX_PLANES = 64;
    // The longest text read (characters).
    static constexpr size_t MAX_TEXT = 256;
    // The most star levels read (the hangar shows up to five stars a rating).
    static constexpr int32_t MAX_STAR_LEVELS = 64;
    static constexpr const char* PLANE_STATISTICS_FILE = "MenuScaleform\\PlaneStatistics.xml";
    // The plane type of none.
    static constexpr int32_t NO_PLANE = 130;

    struct SMissionData
    {
        std::vector<OrvexString> m_objectiveKeys[2]; // type 0, any other type
        std::vector<SMissionPlane> m_planes;
        int32_t m_campaign = 0;
        int32_t m_act = 0;
        int32_t m_indexInCampaign = 0;
        OrvexString m_lockitId;
        OrvexString m_descLockitId;
        OrvexString m_scene;
        bool m_bLocked = false;
        bool m_bCoop = true;
    };

    // Reads the mission file, the plane statistics and the credits; a file that cannot be read
    // is reported as bad input and gives no missions (levels, credits).
    explicit CMainMenuDataHandler(const char* szFileName);
    ~CMainMenuDataHandler();
    CMainMenuDataHandler(const CMainMenuDataHandler&) = delete;
    CMainMenuDataHandler& operator=(const CMainMenuDataHandler&) = delete;

    // Reads a plane statistics document's text (replacing the levels); false (reported) when it
    // is not one.
    bool ReadPlaneStatisticsText(const char* pBytes, size_t uSize, const char* szName);

    // Queries by mission key (an unknown key answers "", false, 0 or nothing).
    OrvexString GetMissionScene(const char* szKey) const;
    OrvexString GetMissionKeyByScene(const char* szScene) const;
    OrvexString GetMissionDescription(const char* szKey) const;
    bool IsMissionLocked(const char* szKey) const;
    // With the flow on: the unlocked flag of the mission's scene in player 0's profile (a scene
    // outside the profile's missions is locked); else unlock-all, else not locked.
    bool IsMissionUnlocked(const char* szKey) const;
    int32_t GetMissionCampaign(const char* szKey) const;
    void GetMissionObjectives(const char* szKey, int32_t iKind, CVectorSimple<OrvexString>& list) const;
    void GetActMissions(int32_t iAct, bool bCoopOnly, CVectorSimple<OrvexString>& list) const;
    // The model ids of the available planes of the mission for the player, each once.
    void GetMissionPlanes(const char* szKey, CVectorSimple<OrvexString>& list, int32_t iPlayer) const;
    void GetMissionPlaneCamos(const char* szKey, const char* szModelId, CVectorSimple<OrvexString>& list,
                              int32_t iPlayer) const;
    // The first plane of the mission carrying both ids; NO_PLANE when none does.
    int32_t GetPlaneEnumForMission(const char* szKey, const char* szModelId, const char* szCamoId) const;
    // The four star ratings of a plane type (0 each for a type without record).
    void GetPlaneStatistics(int32_t iPlane, int32_t& iSpeed, int32_t& iAgility, int32_t& iFirePower,
                            int32_t& iArmor) const;
    const SMissionData* FindMissionData(const char* szKey) const;
    // The mission file it was built from (as the menu named it).
    const std::string& GetFileName() const { return m_sFileName; }
    const std::vector<SMissionData>& GetMissionData() const { return m_missionData; }
    const std::vector<SPlaneStarLevel>& GetPlaneStars() const { return m_planeStars; }
    CCreditsDataHandler* GetCreditsData() const { return m_pCreditsData.get(); }

    bool m_bUnlockAllMissions = false;
    bool m_bUnlockAllPlanes = false;
    bool m_bFlow = true;
    float m_fLeaderboardsOverall = 0.0f;
    float m_fLeaderboardsFriends = 0.0f;
    float m_fLeaderboardsMy = 0.0f;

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
    void ReadMissionFile();
    bool ReadPlaneStatistics(const TiXmlElement* pRoot, const char* szName);
    // One <Mission> as the menus read it (the carried-over texts included).
    static void ReadMissionData(const TiXmlElement& mission, const char* szFile, SMissionData& data);
    // Plane entries of the mission available to the player, in order.
    template <class F>
    void ForAvailablePlanes(const SMissionData& data, int32_t iPlayer, F&& fVisit) const;

    std::string m_sFileName;
    std::vector<SMissionDataRecord> m_Missions;
    std::vector<SPlaneStarLevel> m_planeStars;
    std::vector<SMissionData> m_missionData;                   // in file order
    std::unordered_map<std::string, size_t> m_missionByKey;    // the first mission of each key
    std::unique_ptr<CCreditsDataHandler> m_pCreditsData;
};

// The first plane type 0..129 whose model id and camouflage id equal the two; 130 when none.
int32_t GetPlaneEnumByIds(const char* szModelId, const char* szCamoId);
// A plane type's model id (the aircraft, shared by its camouflages) and camouflage id; "" for a
// type without record.
const char* GetPlaneModelId(int32_t iPlane);
const char* GetPlaneCamoId(int32_t iPlane);

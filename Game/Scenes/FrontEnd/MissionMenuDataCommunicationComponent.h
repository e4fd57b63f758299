// What the main menu's campaign and hangar pages ask about missions and aircraft: the missions
// of an act, a mission's description, campaign, objectives (and whether player 0 reached
// them), whether it is open, the planes and camouflages it offers, the whole aircraft list with
// player 0's unlocked state, the planes of one side for quick play and a plane's star ratings;
// and one write, a mission unlocked in player 0's profile. Missions are named by their mission
// key (the name text key of the menu data's missions), planes by model id and camouflage id.
//
// Numbers from the movie used as a difficulty, player or list kind are checked: one outside
// its range is reported and the call answers nothing (the movie sees undefined). A key the
// menu data does not know, or whose scene is not one of the profile's missions, answers the
// values of a mission never played (or nothing for lists).
#pragma once

#include "Game/Scenes/FrontEnd/FlashCommunicationComponent.h"

class CMainMenuDataHandler;

// The model group of a plane type (0 .. 47; 48 for none and anything outside 0 .. 129): the
// camouflage variants of one aircraft share a group and its body mesh. One table for the menus,
// the preview and the medals.
int32_t GetPlaneModelGroup(int32_t iPlane);
constexpr int32_t PLANE_MODEL_GROUPS = 48;

// Whether the game offers the plane type in its menus: its record has an availability flag set.
bool IsPlaneOffered(int32_t iPlane);

class CMissionMenuDataCommunicationComponent : public CBaseFlashCommunicationComponent
{
public:
    static constexpr int32_t FUNCTIONS = 13;

    // The data handler is kept, not owned.
    CMissionMenuDataCommunicationComponent(CVectorAnimation* pMovie, CMainMenuDataHandler* pDataHandler);

    virtual void OnGetMissionDescription(CVectorAnimationArgs* pArgs);
    virtual void OnGetMissionPlanes(CVectorAnimationArgs* pArgs);
    virtual void OnGetMissionPlaneCamos(CVectorAnimationArgs* pArgs);
    virtual void OnGetMissionObjectivesState(CVectorAnimationArgs* pArgs);
    virtual void OnGetMissionObjectivesId(CVectorAnimationArgs* pArgs);
    virtual void OnGetIsMissionUnlocked(CVectorAnimationArgs* pArgs);
    virtual void OnGetActMissions(CVectorAnimationArgs* pArgs);
    virtual void OnGetMissionCampaingId(CVectorAnimationArgs* pArgs);
    virtual void OnGetAllPlanesId(CVectorAnimationArgs* pArgs);
    virtual void OnGetAllPlaneCamosId(CVectorAnimationArgs* pArgs);
    virtual void OnGetQuickPlayPlanes(CVectorAnimationArgs* pArgs);
    virtual void OnGetPlaneStatistics(CVectorAnimationArgs* pArgs);
    virtual void OnUnlockMission(CVectorAnimationArgs* pArgs);

    // The profile's mission of a mission key: its scene number, -1 (reported) when the key is
    // unknown or its scene is outside the profile's missions.
    static int32_t GetProfileMission(const CMainMenuDataHandler* pDataHandler, const char* szKey, const char* szFunction);

private:
    // The optional player argument at i: 0 when missing; false (reported) outside 0..1.
    static bool GetOptionalPlayer(const CVectorAnimationArgs* pArgs, int i, int32_t& iPlayer, const char* szFunction);

    CMainMenuDataHandler* m_pDataHandler; // not owned
};

/*
 * Binds named movie functions to handlers that look things up and push the answer back through the
 * same call arguments. Mission questions go mostly to the menu data handler, while unlocked planes
 * and objective results come from profile 0 and plane records from the global game data. Handlers
 * read their arguments first, then gather results into a list or a nested parameter array, and
 * answer at the end; returning early leaves the movie without a value. Lookups that need the
 * profile's mission number pass through GetProfileMission, and plane listings are filtered by
 * IsPlaneOffered and grouped by GetPlaneModelGroup. Nothing is cached here, so each call reads the
 * current state.
 */
#include "Game/Scenes/FrontEnd/MissionMenuDataCommunicationComponent.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Scenes/FrontEnd/MainMenuDataHandler.h"
#include "Game/VNManagers/MedalManager/Medal.h"
#include "OrvexEngine/Interface/Useful/Report.h"

#include <cstring>

int32_t GetPlaneModelGroup(int32_t iPlane) { return CMedal::GetModelGroup(iPlane); }

namespace
{
// Null without global data or for a number outside 0 .. PLANE_COUNT - 1. The listing loops use the
// result unchecked, which holds only because IsPlaneOffered has just succeeded for the same plane
// through this lookup.
const SBasePlaneConfig* MenuDataPlaneRecord(int32_t iPlane)
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData || iPlane < 0 || iPlane >= PLANE_COUNT)
        return nullptr;
    return pGlobalData->m_gameData.GetBasePlaneConfig(iPlane);
}

SProfile* MenuDataFirstProfile()
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    return pGlobalData ? pGlobalData->GetProfileData()->GetProfile(0) : nullptr;
}

// The flags have their own bound, SProfile::PLANES, checked apart from PLANE_COUNT. A missing
// profile or a plane beyond the flags counts as locked, so the lists can still be built without a
// profile.
bool MenuDataIsUnlocked(const SProfile* pProfile, int32_t iPlane)
{
    return pProfile && iPlane >= 0 && iPlane < SProfile::PLANES && pProfile->m_abPlaneUnlocked[iPlane] != 0;
}

// Each entry is a nested two-element array, text first and flag second; the movie reads them by
// position, so the order matters. The pair is allocated on the heap because it is handed to the
// outer array and is not deleted here.
void MenuDataAddPair(CVectorAnimationRegisterParameter& array, const char* szText, bool bValue)
{
    auto* pPair = new CVectorAnimationRegisterParameter;
    MovieValues::AddString(*pPair, szText);
    MovieValues::AddBool(*pPair, bValue);
    array.AddArrayElement(pPair);
}

// Answers the list as an array of texts; nothing when it is empty.
void MenuDataReturnTexts(CVectorAnimationArgs* pArgs, const CVectorSimple<OrvexString>& list)
{
    if (list.GetCount() == 0)
        return;
    CVectorAnimationRegisterParameter array;
    for (int i = 0; i < list.GetCount(); ++i)
        MovieValues::AddString(array, list[i].AsChar());
    MovieValues::ReturnArray(pArgs, array);
}
} // namespace

// A plane without a record is not offered. A true result therefore also tells the caller that
// MenuDataPlaneRecord gives a record for this plane.
bool IsPlaneOffered(int32_t iPlane)
{
    const SBasePlaneConfig* pRecord = MenuDataPlaneRecord(iPlane);
    return pRecord && pRecord->IsOffered();
}

CMissionMenuDataCommunicationComponent::CMissionMenuDataCommunicationComponent(CVectorAnimation* pMovie,
                                                                               CMainMenuDataHandler* pDataHandler)
    : CBaseFlashCommunicationComponent(pMovie), m_pDataHandler(pDataHandler)
{
    // The last text of each Install lists the argument types the handler reads: s for a text, f
    // for a number, b for a bool. The function names are what the movie calls, so their spelling,
    // "Campaing" included, has to stay in step with it. Adding or removing an entry also means
    // changing FUNCTIONS in the header.
    typedef CMissionMenuDataCommunicationComponent C;
    Install(this, &C::OnGetMissionDescription, "GetMissionDescription", "s");
    Install(this, &C::OnGetMissionPlanes, "GetMissionPlanes", "sf");
    Install(this, &C::OnGetMissionPlaneCamos, "GetMissionPlaneCamos", "ssf");
    Install(this, &C::OnGetMissionObjectivesState, "GetMissionObjectivesState", "sff");
    Install(this, &C::OnGetMissionObjectivesId, "GetMissionObjectivesId", "sf");
    Install(this, &C::OnGetIsMissionUnlocked, "GetIsMissionUnlocked", "s");
    Install(this, &C::OnGetActMissions, "GetActMissions", "ff");
    Install(this, &C::OnGetMissionCampaingId, "GetMissionCampaingId", "s");
    Install(this, &C::OnGetAllPlanesId, "GetAllPlanesId", "");
    Install(this, &C::OnGetAllPlaneCamosId, "GetAllPlaneCamosId", "s");
    Install(this, &C::OnGetQuickPlayPlanes, "GetQuickPlayPlanes", "b");
    Install(this, &C::OnGetPlaneStatistics, "GetPlaneStatistics", "ss");
    Install(this, &C::OnUnlockMission, "UnlockMission", "s");
}

// Goes from key to scene file name to scene number, and that number is the index into the
// profile's mission progress. Callers must test for a negative result before indexing or unlocking
// with it.
int32_t CMissionMenuDataCommunicationComponent::GetProfileMission(const CMainMenuDataHandler* pDataHandler,
                                                                  const char* szKey, const char* szFunction)
{
    // A missing handler and an unknown key both end as an empty scene name, which skips the file
    // name lookup and falls into the same report below.
    const OrvexString sScene = pDataHandler ? pDataHandler->GetMissionScene(szKey) : OrvexString();
    const int32_t iScene = sScene.GetLength() > 0 ? CGlobalData::GetSceneEnumFromFileName(sScene.AsChar()) : -1;
    if (iScene < 0 || iScene >= SProfile::MISSIONS)
    {
        ORVEX_REPORT("CMissionMenuDataCommunicationComponent", "%s: the mission \"%s\" has no scene of the profile's missions",
                     szFunction, szKey ? szKey : "");
        return -1;
    }
    return iScene;
}

// The result says whether to go on, not whether the argument was there. With i = 1, a call holding
// only the mission key has a count of 1, so 1 <= 1 gives player 0 and true; a second argument of 2
// lies outside 0 .. 1, gives false, and the caller leaves without answering.
bool CMissionMenuDataCommunicationComponent::GetOptionalPlayer(const CVectorAnimationArgs* pArgs, int i,
                                                               int32_t& iPlayer, const char* szFunction)
{
    iPlayer = 0;
    if (VectorAnimationArgs::GetCount(pArgs) <= i)
        return true;
    return MovieValues::GetIndex(pArgs, i, 0, 1, iPlayer, szFunction);
}

void CMissionMenuDataCommunicationComponent::OnGetMissionDescription(CVectorAnimationArgs* pArgs)
{
    const char* szKey = VectorAnimationArgs::GetString(pArgs, 0, "GetMissionDescription");
    // The text is taken and passed on within one expression, so it stays valid even if the handler
    // returns a temporary string. Without a handler the movie gets an empty text rather than
    // undefined.
    MovieValues::ReturnString(pArgs, m_pDataHandler ? m_pDataHandler->GetMissionDescription(szKey).AsChar() : "");
}

void CMissionMenuDataCommunicationComponent::OnGetMissionPlanes(CVectorAnimationArgs* pArgs)
{
    const char* szKey = VectorAnimationArgs::GetString(pArgs, 0, "GetMissionPlanes");
    int32_t iPlayer = 0;
    if (!m_pDataHandler || !GetOptionalPlayer(pArgs, 1, iPlayer, "GetMissionPlanes"))
        return;
    CVectorSimple<OrvexString> list(5, 1.5f);
    m_pDataHandler->GetMissionPlanes(szKey, list, iPlayer);
    MenuDataReturnTexts(pArgs, list);
}

void CMissionMenuDataCommunicationComponent::OnGetMissionPlaneCamos(CVectorAnimationArgs* pArgs)
{
    const char* szKey = VectorAnimationArgs::GetString(pArgs, 0, "GetMissionPlaneCamos");
    const char* szModel = VectorAnimationArgs::GetString(pArgs, 1, "GetMissionPlaneCamos");
    int32_t iPlayer = 0;
    if (!m_pDataHandler || !GetOptionalPlayer(pArgs, 2, iPlayer, "GetMissionPlaneCamos"))
        return;
    CVectorSimple<OrvexString> list(5, 1.5f);
    m_pDataHandler->GetMissionPlaneCamos(szKey, szModel, list, iPlayer);
    MenuDataReturnTexts(pArgs, list);
}

void CMissionMenuDataCommunicationComponent::OnGetMissionObjectivesState(CVectorAnimationArgs* pArgs)
{
    const char* szKey = VectorAnimationArgs::GetString(pArgs, 0, "GetMissionObjectivesState");
    const int32_t iKind = MovieValues::GetInt(pArgs, 1, "GetMissionObjectivesState");
    int32_t iDifficulty = 0;
    // The difficulty indexes m_aResults directly below, so a value out of range has to end the
    // call here.
    if (!MovieValues::GetIndex(pArgs, 2, 0, SMissionProgress::DIFFICULTIES - 1, iDifficulty, "GetMissionObjectivesState"))
        return;
    // Starting from false gives an unknown mission or a missing profile the same answer as a
    // mission never played.
    bool abReached[SMissionResult::OBJECTIVES] = {false, false};
    const int32_t iMission = GetProfileMission(m_pDataHandler, szKey, "GetMissionObjectivesState");
    const SProfile* pProfile = MenuDataFirstProfile();
    if (iMission >= 0 && pProfile)
    {
        const SMissionResult& result = pProfile->m_aMissionProgress[iMission].m_aResults[iDifficulty];
        // Kind 0 picks the primary objectives and any other number the secondary ones.
        const int32_t* piStates = iKind == 0 ? result.m_aiPrimaryObjectiveStates : result.m_aiSecondaryObjectiveStates;
        // Only the state 1 counts as reached; every other stored value is reported as false.
        for (int i = 0; i < SMissionResult::OBJECTIVES; ++i)
            abReached[i] = piStates[i] == 1;
    }
    // Unlike the text lists, this array is answered even when nothing was reached, with one bool
    // per objective slot in slot order.
    CVectorAnimationRegisterParameter array;
    for (bool bReached : abReached)
        MovieValues::AddBool(array, bReached);
    MovieValues::ReturnArray(pArgs, array);
}

void CMissionMenuDataCommunicationComponent::OnGetMissionObjectivesId(CVectorAnimationArgs* pArgs)
{
    const char* szKey = VectorAnimationArgs::GetString(pArgs, 0, "GetMissionObjectivesId");
    const int32_t iKind = MovieValues::GetInt(pArgs, 1, "GetMissionObjectivesId");
    if (!m_pDataHandler)
        return;
    CVectorSimple<OrvexString> list(5, 1.5f);
    m_pDataHandler->GetMissionObjectives(szKey, iKind, list);
    MenuDataReturnTexts(pArgs, list);
}

void CMissionMenuDataCommunicationComponent::OnGetIsMissionUnlocked(CVectorAnimationArgs* pArgs)
{
    const char* szKey = VectorAnimationArgs::GetString(pArgs, 0, "GetIsMissionUnlocked");
    MovieValues::ReturnBool(pArgs, m_pDataHandler && m_pDataHandler->IsMissionUnlocked(szKey));
}

void CMissionMenuDataCommunicationComponent::OnGetActMissions(CVectorAnimationArgs* pArgs)
{
    const int32_t iAct = MovieValues::GetInt(pArgs, 0, "GetActMissions");
    // The co-op flag arrives as a number, since the function is installed with "ff"; anything but
    // 0 turns it on.
    const bool bCoopOnly = MovieValues::GetInt(pArgs, 1, "GetActMissions") != 0;
    if (!m_pDataHandler)
        return;
    CVectorSimple<OrvexString> list(5, 1.5f);
    m_pDataHandler->GetActMissions(iAct, bCoopOnly, list);
    MenuDataReturnTexts(pArgs, list);
}

void CMissionMenuDataCommunicationComponent::OnGetMissionCampaingId(CVectorAnimationArgs* pArgs)
{
    const char* szKey = VectorAnimationArgs::GetString(pArgs, 0, "GetMissionCampaingId");
    MovieValues::ReturnNumber(pArgs, static_cast<float>(m_pDataHandler ? m_pDataHandler->GetMissionCampaign(szKey) : 0));
}

// Gives one entry per model group, in group order, unlocked as soon as one offered variant is. The
// inner loop stops at the first unlocked variant and keeps its name; if none is unlocked, the name
// of the last offered one remains. With offered planes 4, 5 and 6 in a group and only 5 unlocked,
// the entry carries the name of 5 and true, and 6 is not visited.
void CMissionMenuDataCommunicationComponent::OnGetAllPlanesId(CVectorAnimationArgs* pArgs)
{
    const SProfile* pProfile = MenuDataFirstProfile();
    CVectorAnimationRegisterParameter array;
    int iEntries = 0;
    for (int32_t iGroup = 0; iGroup < PLANE_MODEL_GROUPS; ++iGroup)
    {
        bool bFound = false;
        bool bUnlocked = false;
        const char* szName = "";
        for (int32_t iPlane = 0; iPlane < PLANE_COUNT && !bUnlocked; ++iPlane)
        {
            if (GetPlaneModelGroup(iPlane) != iGroup || !IsPlaneOffered(iPlane))
                continue;
            bFound = true;
            szName = MenuDataPlaneRecord(iPlane)->m_sMenuName.AsChar();
            bUnlocked = MenuDataIsUnlocked(pProfile, iPlane);
        }
        // A group with no offered plane is left out entirely instead of appearing as locked.
        if (!bFound)
            continue;
        MenuDataAddPair(array, szName, bUnlocked);
        ++iEntries;
    }
    if (iEntries > 0)
        MovieValues::ReturnArray(pArgs, array);
}

// Finds the model and collects its variants in a single pass. The first offered plane whose menu
// name equals the model id fixes the group, and from then on planes join by group, whatever their
// menu name. If plane 10 matches and is in group 3, plane 11 of group 3 is added and plane 12 of
// group 4 is skipped; planes before the match are not revisited.
void CMissionMenuDataCommunicationComponent::OnGetAllPlaneCamosId(CVectorAnimationArgs* pArgs)
{
    const char* szModel = VectorAnimationArgs::GetString(pArgs, 0, "GetAllPlaneCamosId");
    const SProfile* pProfile = MenuDataFirstProfile();
    CVectorAnimationRegisterParameter array;
    int iEntries = 0;
    int32_t iGroup = -1;
    for (int32_t iPlane = 0; iPlane < PLANE_COUNT; ++iPlane)
    {
        if (!IsPlaneOffered(iPlane))
            continue;
        const SBasePlaneConfig* pRecord = MenuDataPlaneRecord(iPlane);
        // -1 means no match yet, as model groups start at 0. The matching plane does not continue
        // after setting the group, so it is added as the first entry.
        if (iGroup < 0)
        {
            if (std::strcmp(pRecord->m_sMenuName.AsChar(), szModel) != 0)
                continue;
            iGroup = GetPlaneModelGroup(iPlane);
        }
        else if (GetPlaneModelGroup(iPlane) != iGroup)
            continue;
        MenuDataAddPair(array, pRecord->m_sListName.AsChar(), MenuDataIsUnlocked(pProfile, iPlane));
        ++iEntries;
    }
    if (iEntries > 0)
        MovieValues::ReturnArray(pArgs, array);
}

// Going through groups outside and planes inside keeps the variants of one aircraft next to each
// other. Each offered variant of the side adds its own menu name, so a name shared by several
// variants appears several times, and locked planes are listed too.
void CMissionMenuDataCommunicationComponent::OnGetQuickPlayPlanes(CVectorAnimationArgs* pArgs)
{
    const int32_t iSide = VectorAnimationArgs::GetBool(pArgs, 0, "GetQuickPlayPlanes") ? ECS_ALLIED : ECS_ENEMY;
    CVectorAnimationRegisterParameter array;
    int iEntries = 0;
    for (int32_t iGroup = 0; iGroup < PLANE_MODEL_GROUPS; ++iGroup)
        for (int32_t iPlane = 0; iPlane < PLANE_COUNT; ++iPlane)
        {
            if (GetPlaneModelGroup(iPlane) != iGroup || !IsPlaneOffered(iPlane))
                continue;
            const SBasePlaneConfig* pRecord = MenuDataPlaneRecord(iPlane);
            if (pRecord->m_ObjectDesc.m_eConflictSide != iSide)
                continue;
            MovieValues::AddString(array, pRecord->m_sMenuName.AsChar());
            ++iEntries;
        }
    if (iEntries > 0)
        MovieValues::ReturnArray(pArgs, array);
}

void CMissionMenuDataCommunicationComponent::OnGetPlaneStatistics(CVectorAnimationArgs* pArgs)
{
    const char* szModel = VectorAnimationArgs::GetString(pArgs, 0, "GetPlaneStatistics");
    const char* szCamo = VectorAnimationArgs::GetString(pArgs, 1, "GetPlaneStatistics");
    // Ids no plane of the data carries (an empty pair matches only planes without a record):
    // the first plane type's ratings.
    int32_t iPlane = GetPlaneEnumByIds(szModel, szCamo);
    const SBasePlaneConfig* pRecord = MenuDataPlaneRecord(iPlane);
    // A record that exists but was not loaded is treated like a missing one, so both fall back to
    // plane 0.
    if (!pRecord || !pRecord->m_bLoaded)
        iPlane = 0;
    // The zeros are the answer when there is no data handler; the movie still receives four
    // numbers, in the order GetPlaneStatistics fills them.
    int32_t aiRatings[4] = {0, 0, 0, 0};
    if (m_pDataHandler)
        m_pDataHandler->GetPlaneStatistics(iPlane, aiRatings[0], aiRatings[1], aiRatings[2], aiRatings[3]);
    CVectorAnimationRegisterParameter array;
    for (int32_t iRating : aiRatings)
        MovieValues::AddNumber(array, static_cast<float>(iRating));
    MovieValues::ReturnArray(pArgs, array);
}

// Sends no value back to the movie. A key that GetProfileMission refuses has already been reported
// there and leaves the profile unchanged.
void CMissionMenuDataCommunicationComponent::OnUnlockMission(CVectorAnimationArgs* pArgs)
{
    const char* szKey = VectorAnimationArgs::GetString(pArgs, 0, "UnlockMission");
    const int32_t iMission = GetProfileMission(m_pDataHandler, szKey, "UnlockMission");
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (iMission >= 0 && pGlobalData)
        pGlobalData->GetProfileData()->UnlockMission(iMission);
}

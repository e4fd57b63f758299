/*
 * Holds the medals of the current mission from its start to its judging. TakeMissionMedals builds
 * them from the scene's record, script calls then mark single medals as won by id or name, and
 * EvaluateAll finally lets each medal's own condition confirm or overrule that mark. Names are
 * resolved to ids through the medal data, and the id is then searched among the medals held.
 * DeleteMedals has to come before the next mission's medals are taken, as taking appends.
 */
#include "Game/VNManagers/MedalManager/MedalManager.h"

#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/MedalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

CMedalManager::CMedalManager() { CVNLuaInterface::GetInstance()->AddMedalListener(this); }

CMedalManager::~CMedalManager()
{
    // Leaving the listeners comes before the deletion, so no script call can reach a medal already
    // deleted. When the script interface no longer exists there is nothing to leave.
    if (CVNLuaInterface* pScripts = CVNLuaInterface::GetExisting())
        pScripts->RemoveMedalListener(this);
    DeleteMedals();
}

void CMedalManager::TakeMissionMedals(int32_t iScene)
{
    // The scene is remembered even when it is out of range or has no record; the medal list then
    // simply gains nothing.
    m_iScene = iScene;
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData || iScene < 0 || iScene >= SCENE_CONFIG_COUNT)
        return;
    if (const SMissionMedalDesc* pMission = pGlobalData->m_medalData.GetMissionMedalDesc(iScene))
        CreateMissionMedals(*pMission);
}

void CMedalManager::CreateMissionMedals(const SMissionMedalDesc& mission)
{
    // The entry is taken by reference because the medal stores its address; a copy would dangle
    // after the loop. An entry whose id makes no medal is skipped, so a list index need not be the
    // entry's place in the record: ids 0, -1, 5 give medals at 0 and 1.
    for (const SMissionMedalEntry& entry : mission.m_aEntries)
        if (CMedal* pMedal = CMedal::Create(&entry))
            m_vMedals.PushBack(pMedal);
}

void CMedalManager::DeleteMedals()
{
    for (CMedal* pMedal : m_vMedals)
        delete pMedal;
    m_vMedals.Clear();
    m_iScene = -1;
}

// The pointer is good only until DeleteMedals.
const CMedal* CMedalManager::GetMedal(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < m_vMedals.GetCount() ? m_vMedals[iIndex] : nullptr;
}

CMedal* CMedalManager::FindMedal(int32_t iId) const
{
    for (CMedal* pMedal : m_vMedals)
        if (pMedal->GetId() == iId)
            return pMedal;
    return nullptr;
}

int32_t CMedalManager::NameToId(const char* szName, const char* szOperation) const
{
    CGlobalData* pGlobalData = CGlobalData::GetInstance();
    if (!pGlobalData)
        return -1;
    // The medal data must be loaded before the name is looked up. An unknown name is reported
    // under the calling operation's name, while absent game data gives -1 without a report.
    pGlobalData->m_medalData.EnsureLoaded();
    const int32_t iId = pGlobalData->m_medalData.GetMedalIndexByName(szName);
    if (iId < 0)
        ORVEX_REPORT(szOperation, "no medal is named \"%s\"; nothing done", szName ? szName : "");
    return iId;
}

void CMedalManager::AchieveById(int32_t iId)
{
    if (CMedal* pMedal = FindMedal(iId))
    {
        // For a medal with its own condition this mark lasts only until EvaluateAll, which
        // overwrites it with the condition's result.
        pMedal->SetAchieved();
        const char* szName = CMedal::GetMedalName(iId);
        OrvexRunLog("medal %s awarded by the mission's script", szName ? szName : "?");
    }
    else
        ORVEX_REPORT("CMedalManager::AchieveById", "the mission offers no medal %d; nothing awarded",
                     static_cast<int>(iId));
}

void CMedalManager::AchieveByName(const char* szName)
{
    const int32_t iId = NameToId(szName, "CMedalManager::AchieveByName");
    if (iId >= 0)
        AchieveById(iId);
}

bool CMedalManager::IsAchievedById(int32_t iId)
{
    const CMedal* pMedal = FindMedal(iId);
    // False means either not won or not offered by this mission; unlike an award, the question
    // reports nothing.
    return pMedal && pMedal->IsAchieved();
}

bool CMedalManager::IsAchievedByName(const char* szName)
{
    const int32_t iId = NameToId(szName, "CMedalManager::IsAchievedByName");
    return iId >= 0 && IsAchievedById(iId);
}

void CMedalManager::EvaluateAll()
{
    // Whatever cannot be fetched keeps its default (null or -1), and the conditions that depend on
    // it then fail.
    SMedalJudgement judgement;
    if (CGlobalData* pGlobalData = CGlobalData::GetInstance())
    {
        judgement.m_iMission = pGlobalData->m_session.m_currentScene;
        judgement.m_iPlane = pGlobalData->m_session.m_selectedPlane[0];
        if (CProfileData* pProfiles = pGlobalData->GetProfileData())
        {
            judgement.m_pStatistics = pProfiles->GetStatistics(0);
            judgement.m_pProfile = pProfiles->GetProfile(0);
        }
    }
    EvaluateAll(judgement);
}

void CMedalManager::EvaluateAll(const SMedalJudgement& judgement)
{
    for (CMedal* pMedal : m_vMedals)
        pMedal->Evaluate(judgement);
}

std::string CMedalManager::DescribeJudged(const char* szMission) const
{
    std::string sWon;
    for (const CMedal* pMedal : m_vMedals)
        if (pMedal->IsAchieved())
        {
            // The name is made a std::string first, because adding two plain character pointers
            // would not compile. With two medals won out of three the text reads "medals of X:
            // SILVER_COMBAT, GUNNER_PIN of 3 judged".
            const char* szName = CMedal::GetMedalName(pMedal->GetId());
            sWon += (sWon.empty() ? "" : ", ") + std::string(szName ? szName : "?");
        }
    return std::string("medals of ") + (szMission ? szMission : "the mission") + ": " + (sWon.empty() ? "none" : sWon) +
           " of " + std::to_string(m_vMedals.GetCount()) + " judged";
}

#include "Game/GoalManager/GoalManager.h"

#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <set>
#include <string>

namespace
{
// The goal classes said to be missing so far in this run.
std::set<std::string>& GoalClassesSaid()
{
    static std::set<std::string> s_Said;
    return s_Said;
}

const char* GoalKindName(int iKind)
{
    static const char* const s_aNames[] = {"object", "group", "plane", "paratrooper"};
    return s_aNames[iKind];
}
} // namespace

CGoalManager::CGoalManager(IObjectAccess* pObjects) : m_pObjects(pObjects)
{
    if (CVNLuaInterface* pScripts = CVNLuaInterface::GetInstance())
        pScripts->AddGoalListener(this);
}

CGoalManager::~CGoalManager()
{
    if (CVNLuaInterface* pScripts = CVNLuaInterface::GetExisting())
        pScripts->RemoveGoalListener(this);
    DeleteAll();
}

void CGoalManager::DeleteAll()
{
    for (IGoal* pGoal : m_vGoals)
        delete pGoal;
    m_vGoals.Clear();
}

void CGoalManager::SetPaused(bool bPaused)
{
    if (bPaused)
        ++m_iPauseCount;
    else if (m_iPauseCount > 0)
        --m_iPauseCount;
}

IGoal* CGoalManager::AddGoal(IGoal* pGoal, const char* szCallback)
{
    if (!pGoal)
        return nullptr;
    pGoal->SetState(false);
    m_vGoals.PushBack(pGoal);
    pGoal->SetCallbackName(szCallback);
    ++m_iCreated;
    return pGoal;
}

void CGoalManager::Update(float fDt)
{
    if (m_iPauseCount > 0)
        return;
    // A callback may add goals behind the others or ask for the clear; the count is read afresh
    // at every step.
    for (int i = 0; i < m_vGoals.GetCount(); ++i)
        m_vGoals[i]->Check(fDt);
    for (int i = 0; i < m_vGoals.GetCount(); ++i)
        if (m_vGoals[i]->GetState())
            CallBack(m_vGoals[i]);
    for (int i = 0; i < m_vGoals.GetCount();)
    {
        if (m_vGoals[i]->IsFinished())
        {
            delete m_vGoals[i];
            m_vGoals.RemoveAt(i); // the last goal moves here and is looked at next
        }
        else
            ++i;
    }
    if (m_bClearAll)
    {
        DeleteAll();
        m_bClearAll = false;
    }
}

void CGoalManager::CallBack(IGoal* pGoal)
{
    const char* szCallback = pGoal->GetCallbackName();
    if (!szCallback || szCallback[0] == '\0')
    {
        // Said once per manager: the goal goes all the same.
        if (m_ReportedNames.size() < MAX_REPORTED_NAMES && m_ReportedNames.emplace("callback", "").second)
            ORVEX_REPORT_BAD_INPUT("CGoalManager::Update", CVNLuaInterface::GetMissionScriptName(),
                                   "a goal was reached that names no script function to call; it is deleted");
        return;
    }
    CLuaArguments arguments;
    for (const std::string& sName : pGoal->GetObjects())
        arguments.AddText(sName.c_str());
    // The goal's texts stay with it while the script runs: no callback deletes a goal.
    ++m_iCalledBack;
    CallScript(szCallback, pGoal->GetArgumentFormat(), arguments);
}

void CGoalManager::CallScript(const char* szFunction, const char* szFormat, const CLuaArguments& arguments)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    if (CLuaScriptManager* pScripts = pEngine ? pEngine->GetLuaScriptManager() : nullptr)
        pScripts->ExecuteFunctionV(szFunction, szFormat, arguments);
}

void CGoalManager::LogSummary(const char* szScene) const
{
    OrvexRunLog("goals of %s: %d created, %d called back, %d left", szScene ? szScene : "the mission",
                static_cast<int>(m_iCreated), static_cast<int>(m_iCalledBack), m_vGoals.GetCount());
}

bool CGoalManager::Lookup(const char* szOperation, const char* szName, ELookup eKind, bool bReport)
{
    const char* szKey = szName ? szName : "";
    bool bFound = false;
    if (m_pObjects)
    {
        switch (eKind)
        {
        case LOOKUP_OBJECT:
            bFound = m_pObjects->GetInteractiveObject(szKey) != nullptr;
            break;
        case LOOKUP_GROUP:
            bFound = m_pObjects->GetGroup(szKey) != nullptr;
            break;
        case LOOKUP_PLANE:
            bFound = m_pObjects->GetPlane(szKey) != nullptr;
            break;
        case LOOKUP_PARATROOPER:
            bFound = m_pObjects->GetParatrooper(szKey) != nullptr;
            break;
        }
    }
    if (!bFound && bReport && m_ReportedNames.size() < MAX_REPORTED_NAMES &&
        m_ReportedNames.emplace(szOperation, szKey).second)
        ORVEX_REPORT_BAD_INPUT(szOperation, CVNLuaInterface::GetMissionScriptName(), "%s: there is no %s \"%s\"",
                               szOperation, GoalKindName(eKind), szKey);
    return bFound;
}

IGoal* CGoalManager::Unavailable(const char* szClass)
{
    if (GoalClassesSaid().insert(szClass).second)
        OrvexRunLog("goals: %s is not in this program yet; the scripts asking for it get no goal", szClass);
    return nullptr;
}

IGoal* CGoalManager::CreateDistanceGoal(const char* szA, const char* szB, float, const char*, bool)
{
    const char* szOperation = "CGoalManager::CreateDistanceGoal";
    const bool bObjectA = Lookup(szOperation, szA, LOOKUP_OBJECT, false);
    const bool bObjectB = Lookup(szOperation, szB, LOOKUP_OBJECT, false);
    if (!bObjectA)
        Lookup(szOperation, szA, LOOKUP_GROUP, true);
    if (!bObjectB)
        Lookup(szOperation, szB, LOOKUP_GROUP, true);
    if (bObjectA && bObjectB)
        return Unavailable("CDistanceGoal");
    return Unavailable(bObjectA || bObjectB ? "CDistanceGOGoal" : "CDistanceGGGoal");
}

IGoal* CGoalManager::CreateLeaveAreaGoal(const char* szA, const char* szB, float, const char*, bool)
{
    Lookup("CGoalManager::CreateLeaveAreaGoal", szA, LOOKUP_OBJECT, true);
    Lookup("CGoalManager::CreateLeaveAreaGoal", szB, LOOKUP_OBJECT, true);
    return Unavailable("CLeaveAreaGoal");
}

IGoal* CGoalManager::CreateHPGoal(const char* szName, float, const char*)
{
    Lookup("CGoalManager::CreateHPGoal", szName, LOOKUP_OBJECT, true);
    return Unavailable("CHPGoal");
}

IGoal* CGoalManager::CreatePositionGoal(const char* szName, const OrvexVector3f&, float, const char*)
{
    const char* szOperation = "CGoalManager::CreatePositionGoal";
    if (Lookup(szOperation, szName, LOOKUP_OBJECT, false))
        return Unavailable("CPositionGoal");
    Lookup(szOperation, szName, LOOKUP_GROUP, true);
    return Unavailable("CPositionGroupGoal");
}

IGoal* CGoalManager::CreateTimerGoal(float, int32_t, const char*) { return Unavailable("CTimerGoal"); }

IGoal* CGoalManager::CreateHitByWeapon(const char* szName, int32_t, const char*)
{
    Lookup("CGoalManager::CreateHitByWeapon", szName, LOOKUP_OBJECT, true);
    return Unavailable("CHitByWeapon");
}

IGoal* CGoalManager::CreateNumOfObjectsInGroupGoal(const char* szGroup, int32_t, const char*)
{
    Lookup("CGoalManager::CreateNumOfObjectsInGroupGoal", szGroup, LOOKUP_GROUP, true);
    return Unavailable("CNumberOfObjectsInGroupGoal");
}

IGoal* CGoalManager::CreateParatrooperLandedSuccessfullyGoal(const char* szName, const char*)
{
    Lookup("CGoalManager::CreateParatrooperLandedSuccessfullyGoal", szName, LOOKUP_PARATROOPER, true);
    return Unavailable("CParatrooperLandedSuccessfullyGoal");
}

IGoal* CGoalManager::CreateParatrooperLandedFailedGoal(const char* szName, const char*)
{
    Lookup("CGoalManager::CreateParatrooperLandedFailedGoal", szName, LOOKUP_PARATROOPER, true);
    return Unavailable("CParatrooperLandedFailedGoal");
}

IGoal* CGoalManager::CreatePlaneLandedGoal(const char* szName, const char*)
{
    Lookup("CGoalManager::CreatePlaneLandedGoal", szName, LOOKUP_PLANE, true);
    return Unavailable("CPlaneStateGoal<1>");
}

IGoal* CGoalManager::CreatePlaneLandedAndStoppedGoal(const char* szName, const char*)
{
    Lookup("CGoalManager::CreatePlaneLandedAndStoppedGoal", szName, LOOKUP_PLANE, true);
    return Unavailable("CLandedAndStopGoal");
}

IGoal* CGoalManager::CreatePlaneCrashedGoal(const char* szName, const char*)
{
    Lookup("CGoalManager::CreatePlaneCrashedGoal", szName, LOOKUP_PLANE, true);
    return Unavailable("CPlaneStateGoal<6>");
}

IGoal* CGoalManager::CreateTurretsDestroyed(const char* szName, const char*)
{
    Lookup("CGoalManager::CreateTurretsDestroyed", szName, LOOKUP_OBJECT, true);
    return Unavailable("CDestroyTurretsGoal");
}

IGoal* CGoalManager::CreatePlaneStratShootGoal(const char* szName, const char*)
{
    Lookup("CGoalManager::CreatePlaneStratShootGoal", szName, LOOKUP_PLANE, true);
    return Unavailable("CPlaneStratShootGoal");
}

IGoal* CGoalManager::CreateObjectivesCountGoal(const char* szGroup, int32_t, const char*)
{
    Lookup("CGoalManager::CreateObjectivesCountGoal", szGroup, LOOKUP_GROUP, true);
    return Unavailable("CObjectivesCountGoal");
}

IGoal* CGoalManager::CreateTakingOffFinishGoal(const char* szName, const char*)
{
    Lookup("CGoalManager::CreateTakingOffFinishGoal", szName, LOOKUP_PLANE, true);
    return Unavailable("CTakeOffGoal");
}

IGoal* CGoalManager::CreateEnterCloudGoal(const char*, int32_t, const char*)
{
    return Unavailable("CGoalIObjectEnterLeaveCloud");
}

IGoal* CGoalManager::CreateLeaveCloudGoal(const char*, int32_t, const char*)
{
    return Unavailable("CGoalIObjectEnterLeaveCloud");
}

IGoal* CGoalManager::CreateEnterFrustumGoal(const char*, float, float, int32_t, const char*)
{
    return Unavailable("CEnterLeaveFrustumGoal");
}

IGoal* CGoalManager::CreateLeaveFrustumGoal(const char*, float, float, int32_t, const char*)
{
    return Unavailable("CEnterLeaveFrustumGoal");
}

// The object and the path (or box) are looked up without reports.
IGoal* CGoalManager::CreatePathProgressGoal(const char*, const char*, float, const char*)
{
    return Unavailable("CPathProgressGoal");
}

IGoal* CGoalManager::CreateAABoxGoal(const char*, const char*, bool, const char*)
{
    return Unavailable("CAABoxGoal");
}

IGoal* CGoalManager::CreatePlayersDistanceGoal(const char* szName, float, const char*, bool)
{
    Lookup("CGoalManager::CreatePlayersDistanceGoal", szName, LOOKUP_OBJECT, true);
    return Unavailable("CPlayersDistanceGoal");
}

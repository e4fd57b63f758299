/*
 * Owns the mission's goals and carries them from creation by a script to the script function they
 * call. The Create functions turn names into objects, groups, planes or paths, build a goal on the
 * result and hand it to AddGoal, which takes ownership. Update then runs in fixed stages: check
 * the goals, call back those whose state is set, delete the finished ones, and last carry out a
 * requested clear. A name that is not found does not stop a goal from being made; it gets a null
 * pointer and deals with that in its own check.
 */
#include "Game/GoalManager/GoalManager.h"

#include "Game/GoalManager/CountGoals.h"
#include "Game/GoalManager/DistanceGoals.h"
#include "Game/GoalManager/StateGoals.h"
#include "Game/GoalManager/TimerGoals.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Paratrooper/Paratrooper.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/World/VorennaWorld.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <set>
#include <string>

namespace
{
const char* GoalKindName(int iKind)
{
    // Indexed by the ELookup value, so the order of these names must match the enumerators; a new
    // kind needs its name here too.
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
    // The listener is taken off before the goals go, so that the script interface is not left with
    // a pointer to a destroyed manager.
    if (CVNLuaInterface* pScripts = CVNLuaInterface::GetExisting())
        pScripts->RemoveGoalListener(this);
    DeleteAll();
}

void CGoalManager::DeleteAll()
{
    for (IGoal* pGoal : m_vGoals)
        delete pGoal;
    // The array holds plain pointers, so it has to be emptied once the goals are deleted. Deleting
    // a goal also runs its destructor, which is where the event goals take off their handlers.
    m_vGoals.Clear();
}

void CGoalManager::SetPaused(bool bPaused)
{
    m_Pauses.Set(bPaused);
}

IGoal* CGoalManager::AddGoal(IGoal* pGoal, const char* szCallback)
{
    if (!pGoal)
        return nullptr;
    // The goal passed in belongs to the manager from here on, even when it is refused: at the
    // limit it is deleted and null is returned, so a caller must not use its own pointer
    // afterwards.
    if (m_vGoals.GetCount() >= MAX_GOALS)
    {
        if (!m_bOverfull)
            ORVEX_REPORT_BAD_INPUT("CGoalManager::AddGoal", CVNLuaInterface::GetMissionScriptName(),
                                   "the mission holds %d goals, the most it keeps; goals made while it does (the first "
                                   "calling %s) are not kept, and call-backs are no longer written here one by one",
                                   MAX_GOALS, szCallback ? szCallback : "nothing");
        // Set after the first report, so further refusals are silent; CallBack reads the same flag
        // to stop its log lines.
        m_bOverfull = true;
        delete pGoal;
        return nullptr;
    }
    // Clears the finished flag along with the state, so the goal cannot be called back or deleted
    // before something sets them again.
    pGoal->SetState(false);
    m_vGoals.PushBack(pGoal);
    pGoal->SetCallbackName(szCallback);
    // Counts goals that were kept; a refused goal has already returned above.
    ++m_iCreated;
    return pGoal;
}

void CGoalManager::Update(float fDt)
{
    // A pause holds back everything below, including a requested clear. Timers get no time for the
    // skipped frames, because fDt reaches the goals only through Check.
    if (m_Pauses.IsPaused())
        return;
    // A callback may add goals behind the others or ask for the clear; the count is read afresh
    // at every step.
    for (int i = 0; i < m_vGoals.GetCount(); ++i)
        m_vGoals[i]->Check(fDt);
    // Scripts run only after the whole round of checks, so what a callback changes in the world
    // cannot alter another goal's check in the same update. A goal added by a callback is first
    // checked in the next update.
    for (int i = 0; i < m_vGoals.GetCount(); ++i)
        if (m_vGoals[i]->GetState())
            CallBack(m_vGoals[i]);
    // Finished goals are deleted whether or not they were called back, which is how goals with a
    // missing target leave. Removal does not keep the order: deleting the first of A, B, C leaves
    // C, B.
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
    // The clear waits until the loops are over, because deleting goals during a callback would
    // free the goal whose name and arguments are still in use. It also takes goals that were added
    // in this update.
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
        // The goal's state and finished flag are left as they are, so the deletion loop still
        // removes it; it is not counted as called back.
        return;
    }
    // The arguments follow the order of the extra names, and the format holds one "s" for each:
    // two names give "ss" and two texts. SetObjects makes both from the same list, which keeps
    // them in step.
    CLuaArguments arguments;
    for (const std::string& sName : pGoal->GetObjects())
        arguments.AddText(sName.c_str());
    // The goal's texts stay with it while the script runs: no callback deletes a goal.
    ++m_iCalledBack;
    // Empty for most goals; when a timer returns "2 of 3", the log line ends with the function's
    // name followed by " (2 of 3)".
    const std::string sCount = pGoal->DescribeCallBack();
    if (!m_bOverfull)
        OrvexRunLog("goal %s of %s fired: %s%s%s%s", pGoal->GetClassName(), CVNLuaInterface::GetMissionScriptFileName(), szCallback,
                    sCount.empty() ? "" : " (", sCount.c_str(), sCount.empty() ? "" : ")");
    CallScript(szCallback, pGoal->GetArgumentFormat(), arguments);
}

void CGoalManager::CallScript(const char* szFunction, const char* szFormat, const CLuaArguments& arguments)
{
    COrvexEngine* pEngine = GetOrvexEngine();
    // Without an engine or a script manager the call is dropped without a report, and it is not
    // tried again for a goal that is finished.
    if (CLuaScriptManager* pScripts = pEngine ? pEngine->GetLuaScriptManager() : nullptr)
        pScripts->ExecuteFunctionV(szFunction, szFormat, arguments);
}

void CGoalManager::LogSummary(const char* szScene) const
{
    // The three numbers need not add up: a timer that fires three times counts once as created and
    // three times as called back, while a goal whose target was freed may leave without a
    // call-back.
    OrvexRunLog("goals of %s: %d created, %d called back, %d left", szScene ? szScene : "the mission",
                static_cast<int>(m_iCreated), static_cast<int>(m_iCalledBack), m_vGoals.GetCount());
}

void* CGoalManager::Lookup(const char* szOperation, const char* szName, ELookup eKind, bool bReport)
{
    // A null name is looked up as an empty one, so the getters and the report always receive a
    // valid string.
    const char* szKey = szName ? szName : "";
    // Passed through void*, so a caller must cast back to exactly the pointer type that the getter
    // for its eKind returns; a mismatch would compile without a warning. Without m_pObjects it
    // stays null and counts as not found.
    void* pFound = nullptr;
    if (m_pObjects)
    {
        switch (eKind)
        {
        case LOOKUP_OBJECT:
            pFound = m_pObjects->GetInteractiveObject(szKey);
            break;
        case LOOKUP_GROUP:
            pFound = m_pObjects->GetGroup(szKey);
            break;
        case LOOKUP_PLANE:
            pFound = m_pObjects->GetPlane(szKey);
            break;
        case LOOKUP_PARATROOPER:
            pFound = m_pObjects->GetParatrooper(szKey);
            break;
        }
    }
    if (!pFound && bReport)
        ReportMissing(szOperation, GoalKindName(eKind), szKey);
    return pFound;
}

void CGoalManager::ReportMissing(const char* szOperation, const char* szKind, const char* szName)
{
    const char* szKey = szName ? szName : "";
    // The pair of operation and name is the key, so a script that repeats a wrong name in one kind
    // of goal is told once, and told again if another kind uses it. The size is tested first, so
    // the set stops growing at the limit and later names go unreported.
    if (m_ReportedNames.size() < MAX_REPORTED_NAMES && m_ReportedNames.emplace(szOperation, szKey).second)
        ORVEX_REPORT_BAD_INPUT(szOperation, CVNLuaInterface::GetMissionScriptName(), "%s: there is no %s \"%s\"",
                               szOperation, szKind, szKey);
}

CInteractiveObject* CGoalManager::FindObject(const char* szOperation, const char* szName, bool bReport)
{
    // The cast keeps null as null, so callers can test the result directly.
    return static_cast<CInteractiveObject*>(Lookup(szOperation, szName, LOOKUP_OBJECT, bReport));
}

IInteractiveObjectsGroup* CGoalManager::FindGroup(const char* szOperation, const char* szName, bool bReport)
{
    return static_cast<IInteractiveObjectsGroup*>(Lookup(szOperation, szName, LOOKUP_GROUP, bReport));
}

CBasePlane* CGoalManager::FindPlane(const char* szOperation, const char* szName)
{
    // Planes have no quiet lookup: the goals that need one accept no other kind of object, so a
    // miss is reported here.
    return static_cast<CBasePlane*>(Lookup(szOperation, szName, LOOKUP_PLANE, true));
}

IGoal* CGoalManager::CreateDistanceGoal(const char* szA, const char* szB, float fDistance, const char* szCallback,
                                        bool b3D)
{
    const char* szOperation = "CGoalManager::CreateDistanceGoal";
    // A name is tried as an object first and as a group only if that fails, so an object wins over
    // a group of the same name. The first try is quiet because a group name is also valid.
    CInteractiveObject* pA = FindObject(szOperation, szA, false);
    CInteractiveObject* pB = FindObject(szOperation, szB, false);
    // A null group here means either that the name was an object or that it was neither; only the
    // second case has been reported, as a missing group.
    IInteractiveObjectsGroup* pGroupA = pA ? nullptr : FindGroup(szOperation, szA, true);
    IInteractiveObjectsGroup* pGroupB = pB ? nullptr : FindGroup(szOperation, szB, true);
    IGoal* pGoal = nullptr;
    // The object and group cases choose the class: an object and a group, in either order, make a
    // CDistanceGOGoal, and two names that are not objects make a CDistanceGGGoal. An unknown name
    // passes a null group, and the goal finishes itself at its next check.
    if (pA && pB)
        pGoal = new CDistanceGoal(pA, pB, fDistance, b3D);
    else if (pA)
        pGoal = new CDistanceGOGoal(pA, pGroupB, fDistance, b3D);
    else if (pB)
        pGoal = new CDistanceGOGoal(pB, pGroupA, fDistance, b3D); // the object always first
    else
        pGoal = new CDistanceGGGoal(pGroupA, pGroupB, fDistance, b3D);
    return AddGoal(pGoal, szCallback);
}

IGoal* CGoalManager::CreateLeaveAreaGoal(const char* szA, const char* szB, float fDistance, const char* szCallback,
                                         bool b3D)
{
    const char* szOperation = "CGoalManager::CreateLeaveAreaGoal";
    // Only objects are accepted here, so a group's name is reported as a missing object.
    CInteractiveObject* pA = FindObject(szOperation, szA, true);
    CInteractiveObject* pB = FindObject(szOperation, szB, true);
    return AddGoal(new CLeaveAreaGoal(pA, pB, fDistance, b3D), szCallback);
}

IGoal* CGoalManager::CreateHPGoal(const char* szName, float fThreshold, const char* szCallback)
{
    return AddGoal(new CHPGoal(FindObject("CGoalManager::CreateHPGoal", szName, true), fThreshold), szCallback);
}

IGoal* CGoalManager::CreatePositionGoal(const char* szName, const OrvexVector3f& vPoint, float fRadius,
                                        const char* szCallback)
{
    const char* szOperation = "CGoalManager::CreatePositionGoal";
    // Quiet for the same reason as in CreateDistanceGoal: the name may still be a group's, and
    // only a miss on both is reported.
    if (CInteractiveObject* pObject = FindObject(szOperation, szName, false))
        return AddGoal(new CPositionGoal(pObject, vPoint, fRadius), szCallback);
    return AddGoal(new CPositionGroupGoal(FindGroup(szOperation, szName, true), vPoint, fRadius), szCallback);
}

IGoal* CGoalManager::CreateTimerGoal(float fTime, int32_t iRepeat, const char* szCallback)
{
    // Needs no lookup, so it works without m_pObjects as well.
    return AddGoal(new CTimerGoal(fTime, iRepeat), szCallback);
}

IGoal* CGoalManager::CreateHitByWeapon(const char* szName, int32_t iWeaponFlags, const char* szCallback)
{
    const char* szOperation = "CGoalManager::CreateHitByWeapon";
    CInteractiveObject* pTarget = FindObject(szOperation, szName, true);
    CPlayer* pPlayer = m_pObjects ? m_pObjects->GetPlayer(0) : nullptr;
    if (!pPlayer)
        ORVEX_REPORT(szOperation, "there is no player 0 to score hits on \"%s\"; the goal will not fire",
                     szName ? szName : "");
    // Added even when the target or player is null: the constructor then joins no event, and the
    // first check finishes the goal.
    return AddGoal(new CHitByWeapon(pTarget, pPlayer, iWeaponFlags), szCallback);
}

IGoal* CGoalManager::CreateNumOfObjectsInGroupGoal(const char* szGroup, int32_t iCount, const char* szCallback)
{
    IInteractiveObjectsGroup* pGroup = FindGroup("CGoalManager::CreateNumOfObjectsInGroupGoal", szGroup, true);
    return AddGoal(new CNumberOfObjectsInGroupGoal(pGroup, iCount), szCallback);
}

IGoal* CGoalManager::CreateParatrooperLandedSuccessfullyGoal(const char* szName, const char* szCallback)
{
    auto* pParatrooper = static_cast<CParatrooper*>(
        Lookup("CGoalManager::CreateParatrooperLandedSuccessfullyGoal", szName, LOOKUP_PARATROOPER, true));
    return AddGoal(new CParatrooperLandedSuccessfullyGoal(pParatrooper), szCallback);
}

IGoal* CGoalManager::CreateParatrooperLandedFailedGoal(const char* szName, const char* szCallback)
{
    auto* pParatrooper = static_cast<CParatrooper*>(
        Lookup("CGoalManager::CreateParatrooperLandedFailedGoal", szName, LOOKUP_PARATROOPER, true));
    return AddGoal(new CParatrooperLandedFailedGoal(pParatrooper), szCallback);
}

IGoal* CGoalManager::CreatePlaneLandedGoal(const char* szName, const char* szCallback)
{
    // The state to wait for is a template argument, so the landed and crashed goals share one
    // class and differ only in this constant.
    return AddGoal(new CPlaneStateGoal<EPS_LANDED>(FindPlane("CGoalManager::CreatePlaneLandedGoal", szName)),
                   szCallback);
}

IGoal* CGoalManager::CreatePlaneLandedAndStoppedGoal(const char* szName, const char* szCallback)
{
    // Has a class of its own instead of a CPlaneStateGoal, since this goal is about more than the
    // one landed state.
    return AddGoal(new CLandedAndStopGoal(FindPlane("CGoalManager::CreatePlaneLandedAndStoppedGoal", szName)),
                   szCallback);
}

IGoal* CGoalManager::CreatePlaneCrashedGoal(const char* szName, const char* szCallback)
{
    return AddGoal(new CPlaneStateGoal<EPS_CRASHED>(FindPlane("CGoalManager::CreatePlaneCrashedGoal", szName)),
                   szCallback);
}

IGoal* CGoalManager::CreateTurretsDestroyed(const char* szName, const char* szCallback)
{
    return AddGoal(new CDestroyTurretsGoal(FindObject("CGoalManager::CreateTurretsDestroyed", szName, true)),
                   szCallback);
}

IGoal* CGoalManager::CreatePlaneStratShootGoal(const char* szName, const char* szCallback)
{
    return AddGoal(new CPlaneStratShootGoal(FindPlane("CGoalManager::CreatePlaneStratShootGoal", szName)),
                   szCallback);
}

IGoal* CGoalManager::CreateObjectivesCountGoal(const char* szGroup, int32_t iCount, const char* szCallback)
{
    IInteractiveObjectsGroup* pGroup = FindGroup("CGoalManager::CreateObjectivesCountGoal", szGroup, true);
    // Takes the same count as CreateNumOfObjectsInGroupGoal, but the goal compares it with the
    // members marked as objectives only.
    return AddGoal(new CObjectivesCountGoal(pGroup, iCount), szCallback);
}

IGoal* CGoalManager::CreateTakingOffFinishGoal(const char* szName, const char* szCallback)
{
    return AddGoal(new CTakeOffGoal(FindPlane("CGoalManager::CreateTakingOffFinishGoal", szName)), szCallback);
}

IGoal* CGoalManager::CreateCloudGoal(const char* szOperation, bool bEntering, const char* szName, int32_t iLayer,
                                     const char* szCallback)
{
    // The object is looked up without a report; the layer is checked here, once.
    CInteractiveObject* pObject = FindObject(szOperation, szName, false);
    IGlobalAccess* pMission = GetGlobalAccess();
    CVorennaWorld* pWorld = pMission ? pMission->GetWorld() : nullptr;
    CCloudsSystem* pClouds = pWorld ? pWorld->GetClouds() : nullptr;
    // A missing layer is reported through the same once-only list, with its number as the name;
    // the goal is made all the same. The temporary string lives until the call returns, which is
    // long enough for the set to copy it.
    if (!CGoalIObjectEnterLeaveCloud::HasLayer(pClouds, iLayer))
        ReportMissing(szOperation, "cloud layer", std::to_string(iLayer).c_str());
    return AddGoal(new CGoalIObjectEnterLeaveCloud(bEntering, pClouds, pObject, iLayer), szCallback);
}

IGoal* CGoalManager::CreateEnterCloudGoal(const char* szName, int32_t iLayer, const char* szCallback)
{
    // Entering and leaving share one builder; the operation name is passed along so that reports,
    // and the list that keeps them from repeating, tell the two apart.
    return CreateCloudGoal("CGoalManager::CreateEnterCloudGoal", true, szName, iLayer, szCallback);
}

IGoal* CGoalManager::CreateLeaveCloudGoal(const char* szName, int32_t iLayer, const char* szCallback)
{
    return CreateCloudGoal("CGoalManager::CreateLeaveCloudGoal", false, szName, iLayer, szCallback);
}

IGoal* CGoalManager::CreateEnterFrustumGoal(const char* szName, float fFovScale, float fDistance, int32_t iPlayer,
                                            const char* szCallback)
{
    CInteractiveObject* pObject = FindObject("CGoalManager::CreateEnterFrustumGoal", szName, false);
    // The player's number is passed on unchecked by this function, and a missing object is passed
    // as null without a report.
    return AddGoal(new CEnterLeaveFrustumGoal(iPlayer, true, pObject, fFovScale, fDistance), szCallback);
}

IGoal* CGoalManager::CreateLeaveFrustumGoal(const char* szName, float fFovScale, float fDistance, int32_t iPlayer,
                                            const char* szCallback)
{
    CInteractiveObject* pObject = FindObject("CGoalManager::CreateLeaveFrustumGoal", szName, false);
    return AddGoal(new CEnterLeaveFrustumGoal(iPlayer, false, pObject, fFovScale, fDistance), szCallback);
}

// The object and the path (or box) are looked up without reports.
IGoal* CGoalManager::CreatePathProgressGoal(const char* szName, const char* szPath, float fProgress,
                                            const char* szCallback)
{
    CInteractiveObject* pObject = FindObject("CGoalManager::CreatePathProgressGoal", szName, false);
    // A null path name is looked up as an empty one, and without m_pObjects there is no path;
    // either way the goal is still created.
    CPath3D* pPath = m_pObjects ? m_pObjects->GetPath(szPath ? szPath : "") : nullptr;
    return AddGoal(new CPathProgressGoal(pObject, pPath, fProgress), szCallback);
}

IGoal* CGoalManager::CreateAABoxGoal(const char* szName, const char* szBox, bool bEntering, const char* szCallback)
{
    CInteractiveObject* pObject = FindObject("CGoalManager::CreateAABoxGoal", szName, false);
    CVNAABox* pBox = m_pObjects ? m_pObjects->GetAABox(szBox ? szBox : "") : nullptr;
    return AddGoal(new CAABoxGoal(pObject, pBox, bEntering), szCallback);
}

IGoal* CGoalManager::CreatePlayersDistanceGoal(const char* szName, float fDistance, const char* szCallback, bool b3D)
{
    // Unlike the other distance goals, this accepts no group. The players are not looked up here
    // but at each check, so the goal can be made before their planes exist.
    CInteractiveObject* pObject = FindObject("CGoalManager::CreatePlayersDistanceGoal", szName, true);
    return AddGoal(new CPlayersDistanceGoal(pObject, fDistance, b3D), szCallback);
}

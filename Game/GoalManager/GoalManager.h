// The mission's goals that scripts ask for: the goal listener of the script interface. Each
// GOAL_ script function ends in one of its creation operations, which looks the names up
// through the mission's object access and keeps the goal made. Once per mission frame Update
// tests every goal, calls back the script functions of the goals whose condition holds, deletes
// the finished goals and, after a RemoveAllGoals, every goal. Pauses nest: each SetPaused(true)
// needs its SetPaused(false) before goals are tested again. One per mission, made by the
// mission's managers; it owns its goals. Main thread.
//
// A creation operation makes its goal even when a name names nothing (said once per name as bad
// input of the script where the lookup reports); such a goal never fires and goes without a
// call-back. Every call-back is a run-log line "goal <class> of <script> fired: <function>".
#pragma once

#include "Game/GoalManager/Goal.h"
#include "Game/Useful/PauseCounter.h"
#include "Game/VNLuaInterface/Listeners/GoalLuaListener.h"
#include "OrvexEngine/Interface/Useful/VectorSimple.h"

#include <cstdint>
#include <set>
#include <string>
#include <utility>

class CBasePlane;
class CInteractiveObject;
class CLuaArguments;
class IInteractiveObjectsGroup;
class IObjectAccess;

class CGoalManager : public IGoalLuaListener
{
public:
    // Names of a script that could not be found, said at most this many times in a run.
    static constexpr size_t MAX_REPORTED_NAMES = 256;
    // The goals a mission holds at most (a mission's script keeps a few dozen): a script whose
    // callbacks make goals that call them again would otherwise double its goals every frame.
    // A goal made beyond it is deleted at once, said once per manager; from then on the
    // call-backs are no longer run-log lines each (the summary still counts them), so that such
    // a script's loop does not fill the log.
    static constexpr int MAX_GOALS = 256;

    // Joins the script interface's goal list.
    explicit CGoalManager(IObjectAccess* pObjects);
    // Leaves the goal list (without making the interface again) and deletes every goal without
    // calling back.
    ~CGoalManager() override;
    CGoalManager(const CGoalManager&) = delete;
    CGoalManager& operator=(const CGoalManager&) = delete;

    // The frame's step (fDt in s; 0 is a step too): nothing while paused; else the check, the
    // call-back, the removal and the clear passes, each over the list as it is at every step.
    void Update(float fDt);
    // One pause more (true) or one less (false), never below none.
    void SetPaused(bool bPaused);
    // Every goal goes at the end of the next update, after that update's call-backs.
    void RemoveAllGoals() { m_bClearAll = true; }

    // Keeps a goal made by a creation operation: its state is cleared, it is appended behind
    // the goals there are and given the callback name. Answers the goal (null for null, and for
    // a goal beyond MAX_GOALS, which is deleted).
    IGoal* AddGoal(IGoal* pGoal, const char* szCallback);

    IObjectAccess* GetObjectAccess() const { return m_pObjects; }
    int GetPauseCount() const { return m_Pauses.GetCount(); }
    bool IsPaused() const { return m_Pauses.IsPaused(); }
    const CVectorSimple<IGoal*>& GetGoals() const { return m_vGoals; }
    // A goal was refused because the manager held MAX_GOALS.
    bool IsOverfull() const { return m_bOverfull; }
    // Goals kept and goals called back since the manager was made.
    int32_t GetCreatedCount() const { return m_iCreated; }
    int32_t GetCalledBackCount() const { return m_iCalledBack; }
    // "goals of <scene>: N created, N called back, N left" in the run log.
    void LogSummary(const char* szScene) const;

    // IGoalLuaListener.
    IGoal* CreateDistanceGoal(const char* szA, const char* szB, float fDistance, const char* szCallback,
                              bool b3D) override;
    IGoal* CreateLeaveAreaGoal(const char* szA, const char* szB, float fDistance, const char* szCallback,
                               bool b3D) override;
    IGoal* CreateHPGoal(const char* szName, float fThreshold, const char* szCallback) override;
    IGoal* CreatePositionGoal(const char* szName, const OrvexVector3f& vPoint, float fRadius,
                              const char* szCallback) override;
    IGoal* CreateTimerGoal(float fTime, int32_t iRepeat, const char* szCallback) override;
    IGoal* CreateHitByWeapon(const char* szName, int32_t iWeaponFlags, const char* szCallback) override;
    IGoal* CreateNumOfObjectsInGroupGoal(const char* szGroup, int32_t iCount, const char* szCallback) override;
    IGoal* CreateParatrooperLandedSuccessfullyGoal(const char* szName, const char* szCallback) override;
    IGoal* CreateParatrooperLandedFailedGoal(const char* szName, const char* szCallback) override;
    IGoal* CreatePlaneLandedGoal(const char* szName, const char* szCallback) override;
    IGoal* CreatePlaneLandedAndStoppedGoal(const char* szName, const char* szCallback) override;
    IGoal* CreatePlaneCrashedGoal(const char* szName, const char* szCallback) override;
    IGoal* CreateTurretsDestroyed(const char* szName, const char* szCallback) override;
    IGoal* CreatePlaneStratShootGoal(const char* szName, const char* szCallback) override;
    IGoal* CreateObjectivesCountGoal(const char* szGroup, int32_t iCount, const char* szCallback) override;
    IGoal* CreateTakingOffFinishGoal(const char* szName, const char* szCallback) override;
    IGoal* CreateEnterCloudGoal(const char* szName, int32_t iLayer, const char* szCallback) override;
    IGoal* CreateLeaveCloudGoal(const char* szName, int32_t iLayer, const char* szCallback) override;
    IGoal* CreateEnterFrustumGoal(const char* szName, float fFovScale, float fDistance, int32_t iPlayer,
                                  const char* szCallback) override;
    IGoal* CreateLeaveFrustumGoal(const char* szName, float fFovScale, float fDistance, int32_t iPlayer,
                                  const char* szCallback) override;
    IGoal* CreatePathProgressGoal(const char* szName, const char* szPath, float fProgress,
                                  const char* szCallback) override;
    IGoal* CreateAABoxGoal(const char* szName, const char* szBox, bool bEntering, const char* szCallback) override;
    IGoal* CreatePlayersDistanceGoal(const char* szName, float fDistance, const char* szCallback, bool b3D) override;

protected:
    // Calls the script function with the arguments the format describes (the engine's script
    // manager; nothing without one).
    virtual void CallScript(const char* szFunction, const char* szFormat, const CLuaArguments& arguments);

private:
    // The kinds of name a creation operation looks up.
    enum ELookup
    {
        LOOKUP_OBJECT,
        LOOKUP_GROUP,
        LOOKUP_PLANE,
        LOOKUP_PARATROOPER,
    };
    // What the name names of the kind, or null; a name that names nothing is bad input of the
    // mission script when bReport is set.
    void* Lookup(const char* szOperation, const char* szName, ELookup eKind, bool bReport);
    CInteractiveObject* FindObject(const char* szOperation, const char* szName, bool bReport);
    IInteractiveObjectsGroup* FindGroup(const char* szOperation, const char* szName, bool bReport);
    CBasePlane* FindPlane(const char* szOperation, const char* szName);
    // Said once per operation and name: the script names something the mission does not have.
    void ReportMissing(const char* szOperation, const char* szKind, const char* szName);
    IGoal* CreateCloudGoal(const char* szOperation, bool bEntering, const char* szName, int32_t iLayer,
                           const char* szCallback);
    void CallBack(IGoal* pGoal);
    void DeleteAll();

    IObjectAccess* m_pObjects;       // not owned
    CVectorSimple<IGoal*> m_vGoals{47, 1.5f}; // owned
    bool m_bClearAll = false;
    bool m_bOverfull = false; // a goal was refused at MAX_GOALS
    CPauseCounter m_Pauses;
    int32_t m_iCreated = 0;
    int32_t m_iCalledBack = 0;
    std::set<std::pair<std::string, std::string>> m_ReportedNames;
};

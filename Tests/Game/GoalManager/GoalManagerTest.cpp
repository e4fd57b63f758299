// The goal manager's frame: goals made by the tests are checked, called back with their extra
// names, deleted when finished (the last goal taking the place) and all dropped after a clear;
// callbacks that make goals or ask for the clear, nested pauses, the script interface's goal
// list, and the creation operations while the goal classes are not in the program.
#include "Game/GoalManager/GoalManager.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace
{
// A mission with no objects.
struct SNoObjects : IObjectAccess
{
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
};

// A goal whose condition the test sets; it counts its checks and says when it is deleted.
class CTestGoal : public IGoal
{
public:
    CTestGoal(std::string sName, std::vector<std::string>& vDeleted) : m_sName(std::move(sName)), m_vDeleted(vDeleted) {}
    ~CTestGoal() override { m_vDeleted.push_back(m_sName); }
    void Check(float fDt) override
    {
        ++m_iChecks;
        m_fTime += fDt;
        if (m_bMet)
            SetState(true);
    }
    std::string m_sName;
    std::vector<std::string>& m_vDeleted;
    bool m_bMet = false;
    int m_iChecks = 0;
    float m_fTime = 0.0f;
};

// Calls the tests' script functions in place of the script: each call is written down as
// "Function(arguments)" and runs what the test bound to the function.
class CTestGoalManager : public CGoalManager
{
public:
    using CGoalManager::CGoalManager;
    void CallScript(const char* szFunction, const char* szFormat, const CLuaArguments& arguments) override
    {
        std::string sCall = std::string(szFunction) + "(";
        for (int32_t i = 0; i < arguments.GetCount(); ++i)
            sCall += (i ? "," : "") + arguments.Get(i).m_sText;
        m_vCalls.push_back(sCall + ")");
        EXPECT_EQ(arguments.GetFormat(), szFormat);
        if (m_Functions.count(szFunction))
            m_Functions[szFunction]();
    }
    std::vector<std::string> m_vCalls;
    std::map<std::string, std::function<void()>> m_Functions;
};

class CGoalManagerTest : public ::testing::Test
{
protected:
    void TearDown() override { CVNLuaInterface::DestroyInstance(); }

    CTestGoal* Add(const std::string& sName, const char* szCallback, bool bMet = false)
    {
        CTestGoal* pGoal = new CTestGoal(sName, m_vDeleted);
        pGoal->m_bMet = bMet;
        m_Manager.AddGoal(pGoal, szCallback);
        return pGoal;
    }
    std::vector<std::string> GoalNames() const
    {
        std::vector<std::string> vNames;
        for (IGoal* pGoal : m_Manager.GetGoals())
            vNames.push_back(static_cast<CTestGoal*>(pGoal)->m_sName);
        return vNames;
    }

    std::vector<std::string> m_vDeleted;
    SNoObjects m_Objects;
    CTestGoalManager m_Manager{&m_Objects};
};

using Texts = std::vector<std::string>;
} // namespace

TEST_F(CGoalManagerTest, AGoalMetAtItsFirstCheckIsCalledBackWithItsNamesAndDeletedInThatUpdate)
{
    CTestGoal* pNamed = Add("named", "OnReached", true);
    pNamed->SetObjects({"Spit_1", "12", "Convoy"});
    Add("plain", "OnPlain", true);
    Add("waiting", "OnWaiting");
    EXPECT_STREQ(pNamed->GetArgumentFormat(), "sss");
    m_Manager.Update(0.25f);
    EXPECT_EQ(m_Manager.m_vCalls, (Texts{"OnReached(Spit_1,12,Convoy)", "OnPlain()"}));
    EXPECT_EQ(m_vDeleted, (Texts{"named", "plain"}));
    EXPECT_EQ(GoalNames(), (Texts{"waiting"}));
    EXPECT_EQ(m_Manager.GetCreatedCount(), 3);
    EXPECT_EQ(m_Manager.GetCalledBackCount(), 2);
    // A dt of 0 is a frame too.
    m_Manager.Update(0.0f);
    EXPECT_EQ(static_cast<CTestGoal*>(m_Manager.GetGoals()[0])->m_iChecks, 2);
}

TEST_F(CGoalManagerTest, AFinishedGoalsPlaceTakesTheLastGoalWhichIsLookedAtInTheSamePass)
{
    CTestGoal* pA = Add("A", "OnA");
    Add("B", "OnB");
    Add("C", "OnC");
    CTestGoal* pD = Add("D", "OnD");
    pA->m_bMet = true;
    pD->m_bMet = true;
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_Manager.m_vCalls, (Texts{"OnA()", "OnD()"})) << "called back in list order";
    EXPECT_EQ(m_vDeleted, (Texts{"A", "D"})) << "D moved into A's place and went too";
    EXPECT_EQ(GoalNames(), (Texts{"C", "B"}));
}

TEST_F(CGoalManagerTest, AGoalKeptByTheManagerStartsUnmet)
{
    auto* pGoal = new CTestGoal("set before", m_vDeleted);
    pGoal->SetState(true);
    m_Manager.AddGoal(pGoal, "OnSet");
    EXPECT_FALSE(pGoal->GetState());
    m_Manager.Update(0.1f);
    EXPECT_TRUE(m_Manager.m_vCalls.empty());
    EXPECT_EQ(GoalNames(), (Texts{"set before"}));
}

TEST_F(CGoalManagerTest, AGoalMadeInACallbackIsFirstCheckedInTheNextUpdate)
{
    CTestGoal* pMade = nullptr;
    m_Manager.m_Functions["OnFirst"] = [&] { pMade = Add("made", "OnMade", true); };
    Add("first", "OnFirst", true);
    m_Manager.Update(0.1f);
    ASSERT_NE(pMade, nullptr);
    EXPECT_EQ(pMade->m_iChecks, 0);
    EXPECT_EQ(m_Manager.m_vCalls, (Texts{"OnFirst()"}));
    EXPECT_EQ(GoalNames(), (Texts{"made"}));
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_Manager.m_vCalls, (Texts{"OnFirst()", "OnMade()"}));
    EXPECT_TRUE(m_Manager.GetGoals().IsEmpty());
}

TEST_F(CGoalManagerTest, AClearAskedInACallbackLetsThatUpdatesCallbacksRunThenDropsEveryGoal)
{
    m_Manager.m_Functions["OnWon"] = [&] { m_Manager.RemoveAllGoals(); };
    Add("won", "OnWon", true);
    Add("also", "OnAlso", true);
    Add("open", "OnOpen");
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_Manager.m_vCalls, (Texts{"OnWon()", "OnAlso()"}));
    EXPECT_EQ(m_vDeleted, (Texts{"won", "also", "open"}));
    EXPECT_TRUE(m_Manager.GetGoals().IsEmpty());
    // The request is spent: a new goal stays.
    Add("later", "OnLater");
    m_Manager.Update(0.1f);
    EXPECT_EQ(GoalNames(), (Texts{"later"}));
}

TEST_F(CGoalManagerTest, PausesNestAndAGoalMetWhilePausedIsCalledBackAfter)
{
    CTestGoal* pGoal = Add("goal", "OnGoal");
    m_Manager.SetPaused(false);
    EXPECT_EQ(m_Manager.GetPauseCount(), 0) << "never below none";
    m_Manager.SetPaused(true);
    m_Manager.SetPaused(true);
    m_Manager.SetPaused(false);
    EXPECT_TRUE(m_Manager.IsPaused());
    // An event sets the goal while the manager is paused: nothing is checked or called back.
    pGoal->SetState(true);
    m_Manager.Update(0.1f);
    EXPECT_EQ(pGoal->m_iChecks, 0);
    EXPECT_TRUE(m_Manager.m_vCalls.empty());
    m_Manager.SetPaused(false);
    m_Manager.Update(0.1f);
    EXPECT_EQ(m_Manager.m_vCalls, (Texts{"OnGoal()"}));
    EXPECT_EQ(m_vDeleted, (Texts{"goal"}));
}

TEST_F(CGoalManagerTest, AGoalNamingNoFunctionIsSaidAndDeleted)
{
    std::vector<std::string> vBadInput;
    const OrvexBadInputSink previous =
        OrvexSetBadInputSink([&](const char*, const char* szMessage) { vBadInput.push_back(szMessage); });
    Add("nameless", nullptr, true);
    Add("empty", "", true);
    m_Manager.Update(0.1f);
    OrvexSetBadInputSink(previous);
    EXPECT_TRUE(m_Manager.m_vCalls.empty());
    EXPECT_EQ(m_vDeleted, (Texts{"nameless", "empty"}));
    EXPECT_EQ(vBadInput.size(), 1u);
    EXPECT_EQ(m_Manager.GetCalledBackCount(), 0);
}

TEST(CGoalManagerLifeTest, TheManagerServesTheGoalListWhileItLivesAndTakesItsGoalsWithIt)
{
    std::vector<std::string> vDeleted;
    {
        CTestGoalManager manager(nullptr);
        ASSERT_EQ(CVNLuaInterface::GetInstance()->GetGoalListeners().GetCount(), 1);
        EXPECT_EQ(CVNLuaInterface::GetInstance()->GetGoalListeners()[0], &manager);
        auto* pGoal = new CTestGoal("kept", vDeleted);
        EXPECT_EQ(manager.AddGoal(pGoal, "OnKept"), pGoal);
        EXPECT_EQ(manager.AddGoal(nullptr, "OnNothing"), nullptr);
        {
            CTestGoalManager second(nullptr);
            EXPECT_EQ(CVNLuaInterface::GetInstance()->GetGoalListeners().GetCount(), 2);
        }
        EXPECT_EQ(CVNLuaInterface::GetInstance()->GetGoalListeners().GetCount(), 1) << "a manager leaves the list";
        testing::internal::CaptureStdout();
        OrvexSetRunLogEnabled(true);
        manager.LogSummary("Britain_MS_00.vscene");
        OrvexSetRunLogEnabled(false);
        EXPECT_NE(testing::internal::GetCapturedStdout().find("goals of Britain_MS_00.vscene: 1 created, 0 called back, 1 left"),
                  std::string::npos);
        // The mission ends: the interface goes before the managers.
        CVNLuaInterface::DestroyInstance();
    }
    EXPECT_EQ(vDeleted, (Texts{"kept"})) << "deleted without a call-back";
    EXPECT_FALSE(CVNLuaInterface::IsCreated()) << "leaving never makes the interface again";
}

// A mission that has the object "Radar_Box", the group "Luftwaffe", the plane "Spit_1" and the
// paratrooper "Para_1". The lookups are only compared with null: the pointers stand for objects.
struct SSomeObjects : SNoObjects
{
    CInteractiveObject* GetInteractiveObject(const char* szName) override
    {
        return std::string(szName) == "Radar_Box" ? reinterpret_cast<CInteractiveObject*>(&m_iStandIn) : nullptr;
    }
    IInteractiveObjectsGroup* GetGroup(const char* szName) override
    {
        return std::string(szName) == "Luftwaffe" ? reinterpret_cast<IInteractiveObjectsGroup*>(&m_iStandIn) : nullptr;
    }
    CBasePlane* GetPlane(const char* szName) override
    {
        return std::string(szName) == "Spit_1" ? reinterpret_cast<CBasePlane*>(&m_iStandIn) : nullptr;
    }
    CParatrooper* GetParatrooper(const char* szName) override
    {
        return std::string(szName) == "Para_1" ? reinterpret_cast<CParatrooper*>(&m_iStandIn) : nullptr;
    }
    int m_iStandIn = 0;
};

// Each creation operation with a name the mission has and one it has not: the goal class it
// would make, and the kind of name it says is missing (null: it says nothing).
struct SCreationCase
{
    const char* m_szOperation;
    std::function<IGoal*(CGoalManager&, const char*)> m_Create;
    const char* m_szKnown;
    const char* m_szClass;
    const char* m_szMissingKind;
};

TEST(CGoalManagerLifeTest, CreationSaysMissingNamesOnceAndMissingGoalClassesAndMakesNothing)
{
    const OrvexVector3f vPoint(1.0f, 2.0f, 3.0f);
    const SCreationCase cases[] = {
        {"CreateLeaveAreaGoal", [](CGoalManager& m, const char* s) { return m.CreateLeaveAreaGoal(s, "Radar_Box", 1.0f, "F", true); }, "Radar_Box", "CLeaveAreaGoal", "object"},
        {"CreateHPGoal", [](CGoalManager& m, const char* s) { return m.CreateHPGoal(s, 0.5f, "F"); }, "Radar_Box", "CHPGoal", "object"},
        {"CreatePositionGoal", [&](CGoalManager& m, const char* s) { return m.CreatePositionGoal(s, vPoint, 5.0f, "F"); }, "Radar_Box", "CPositionGoal", "group"},
        {"CreatePositionGoal", [&](CGoalManager& m, const char* s) { return m.CreatePositionGoal(s, vPoint, 5.0f, "F"); }, "Luftwaffe", "CPositionGroupGoal", "group"},
        {"CreateTimerGoal", [](CGoalManager& m, const char*) { return m.CreateTimerGoal(5.0f, 1, "F"); }, "", "CTimerGoal", nullptr},
        {"CreateHitByWeapon", [](CGoalManager& m, const char* s) { return m.CreateHitByWeapon(s, 1, "F"); }, "Radar_Box", "CHitByWeapon", "object"},
        {"CreateNumOfObjectsInGroupGoal", [](CGoalManager& m, const char* s) { return m.CreateNumOfObjectsInGroupGoal(s, 2, "F"); }, "Luftwaffe", "CNumberOfObjectsInGroupGoal", "group"},
        {"CreateParatrooperLandedSuccessfullyGoal", [](CGoalManager& m, const char* s) { return m.CreateParatrooperLandedSuccessfullyGoal(s, "F"); }, "Para_1", "CParatrooperLandedSuccessfullyGoal", "paratrooper"},
        {"CreateParatrooperLandedFailedGoal", [](CGoalManager& m, const char* s) { return m.CreateParatrooperLandedFailedGoal(s, "F"); }, "Para_1", "CParatrooperLandedFailedGoal", "paratrooper"},
        {"CreatePlaneLandedGoal", [](CGoalManager& m, const char* s) { return m.CreatePlaneLandedGoal(s, "F"); }, "Spit_1", "CPlaneStateGoal<1>", "plane"},
        {"CreatePlaneLandedAndStoppedGoal", [](CGoalManager& m, const char* s) { return m.CreatePlaneLandedAndStoppedGoal(s, "F"); }, "Spit_1", "CLandedAndStopGoal", "plane"},
        {"CreatePlaneCrashedGoal", [](CGoalManager& m, const char* s) { return m.CreatePlaneCrashedGoal(s, "F"); }, "Spit_1", "CPlaneStateGoal<6>", "plane"},
        {"CreateTurretsDestroyed", [](CGoalManager& m, const char* s) { return m.CreateTurretsDestroyed(s, "F"); }, "Radar_Box", "CDestroyTurretsGoal", "object"},
        {"CreatePlaneStratShootGoal", [](CGoalManager& m, const char* s) { return m.CreatePlaneStratShootGoal(s, "F"); }, "Spit_1", "CPlaneStratShootGoal", "plane"},
        {"CreateObjectivesCountGoal", [](CGoalManager& m, const char* s) { return m.CreateObjectivesCountGoal(s, 1, "F"); }, "Luftwaffe", "CObjectivesCountGoal", "group"},
        {"CreateTakingOffFinishGoal", [](CGoalManager& m, const char* s) { return m.CreateTakingOffFinishGoal(s, "F"); }, "Spit_1", "CTakeOffGoal", "plane"},
        {"CreateEnterCloudGoal", [](CGoalManager& m, const char* s) { return m.CreateEnterCloudGoal(s, 0, "F"); }, "Radar_Box", "CGoalIObjectEnterLeaveCloud", nullptr},
        {"CreateLeaveFrustumGoal", [](CGoalManager& m, const char* s) { return m.CreateLeaveFrustumGoal(s, 1.0f, 100.0f, 0, "F"); }, "Radar_Box", "CEnterLeaveFrustumGoal", nullptr},
        {"CreatePathProgressGoal", [](CGoalManager& m, const char* s) { return m.CreatePathProgressGoal(s, "Road", 0.5f, "F"); }, "Radar_Box", "CPathProgressGoal", nullptr},
        {"CreateAABoxGoal", [](CGoalManager& m, const char* s) { return m.CreateAABoxGoal(s, "Box", true, "F"); }, "Radar_Box", "CAABoxGoal", nullptr},
        {"CreatePlayersDistanceGoal", [](CGoalManager& m, const char* s) { return m.CreatePlayersDistanceGoal(s, 100.0f, "F", true); }, "Radar_Box", "CPlayersDistanceGoal", "object"},
    };
    SSomeObjects objects;
    for (const SCreationCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_szOperation) + " " + c.m_szKnown);
        CGoalManager manager(&objects);
        std::vector<std::string> vBadInput;
        const OrvexBadInputSink previous =
            OrvexSetBadInputSink([&](const char*, const char* szMessage) { vBadInput.push_back(szMessage); });
        testing::internal::CaptureStdout();
        OrvexSetRunLogEnabled(true);
        EXPECT_EQ(c.m_Create(manager, c.m_szKnown), nullptr);
        EXPECT_TRUE(vBadInput.empty()) << "a name the mission has";
        EXPECT_EQ(c.m_Create(manager, "Nowhere"), nullptr);
        EXPECT_EQ(c.m_Create(manager, "Nowhere"), nullptr);
        OrvexSetRunLogEnabled(false);
        const std::string sLog = testing::internal::GetCapturedStdout();
        OrvexSetBadInputSink(previous);
        EXPECT_TRUE(manager.GetGoals().IsEmpty());
        if (c.m_szMissingKind)
        {
            ASSERT_EQ(vBadInput.size(), 1u) << "said once";
            EXPECT_NE(vBadInput[0].find(std::string(c.m_szOperation) + ": there is no " + c.m_szMissingKind +
                                        " \"Nowhere\""),
                      std::string::npos)
                << vBadInput[0];
        }
        else
            EXPECT_TRUE(vBadInput.empty());
        // Said the first time the class is asked for in the run.
        const std::string sLine = std::string("goals: ") + c.m_szClass + " is not in this program yet";
        EXPECT_EQ(sLog.find(sLine, sLog.find(sLine) + 1), std::string::npos) << "said once";
    }
}

TEST(CGoalManagerLifeTest, ADistanceGoalsClassFollowsWhetherEachNameIsAnObjectOrAGroup)
{
    SSomeObjects objects;
    CGoalManager manager(&objects);
    // A class is said the first time it is asked for in the run: the third pair asks for one
    // said already.
    const struct
    {
        const char* m_szA;
        const char* m_szB;
        const char* m_szSaid;
    } cases[] = {
        {"Radar_Box", "Radar_Box", "goals: CDistanceGoal is"},
        {"Radar_Box", "Luftwaffe", "goals: CDistanceGOGoal is"},
        {"Luftwaffe", "Radar_Box", ""},
        {"Luftwaffe", "Luftwaffe", "goals: CDistanceGGGoal is"},
    };
    for (const auto& c : cases)
    {
        testing::internal::CaptureStdout();
        OrvexSetRunLogEnabled(true);
        EXPECT_EQ(manager.CreateDistanceGoal(c.m_szA, c.m_szB, 10.0f, "F", false), nullptr);
        OrvexSetRunLogEnabled(false);
        const std::string sLog = testing::internal::GetCapturedStdout();
        EXPECT_EQ(sLog.empty(), c.m_szSaid[0] == '\0') << sLog;
        EXPECT_NE(sLog.find(c.m_szSaid), std::string::npos) << c.m_szA << " " << c.m_szB << ": " << sLog;
    }
    // A name that is neither is said as a missing group.
    std::vector<std::string> vBadInput;
    const OrvexBadInputSink previous =
        OrvexSetBadInputSink([&](const char*, const char* szMessage) { vBadInput.push_back(szMessage); });
    manager.CreateDistanceGoal("Radar_Box", "Nowhere", 10.0f, "F", false);
    OrvexSetBadInputSink(previous);
    ASSERT_EQ(vBadInput.size(), 1u);
    EXPECT_NE(vBadInput[0].find("CreateDistanceGoal: there is no group \"Nowhere\""), std::string::npos)
        << vBadInput[0];
}

TEST(CGoalManagerLifeTest, AGoalIsMadeWithItsStateClearedAndNoCallback)
{
    std::vector<std::string> vDeleted;
    CTestGoal goal("fresh", vDeleted);
    EXPECT_FALSE(goal.GetState());
    EXPECT_FALSE(goal.IsFinished());
    EXPECT_EQ(goal.GetCallbackName(), nullptr);
    EXPECT_FALSE(goal.HasObjects());
    EXPECT_STREQ(goal.GetArgumentFormat(), "");
}

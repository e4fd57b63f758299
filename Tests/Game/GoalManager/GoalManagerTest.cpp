// The goal manager's frame: goals made by the tests are checked, called back with their extra
// names, deleted when finished (the last goal taking the place) and all dropped after a clear;
// callbacks that make goals or ask for the clear, nested pauses and the script interface's goal
// list. The goal types and the creation operations are GoalTypesTest's.
#include "Game/GoalManager/GoalManager.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Managers/LuaScriptManager/LuaScriptManager.h"
#include "OrvexEngine/Interface/Useful/Report.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VisFile.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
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

namespace
{
// The goal manager calling back the functions of a mission script loaded by a script manager of
// the test's own (from a data root of its own), with the game's script functions registered.
class CScriptedGoalManager : public CGoalManager
{
public:
    explicit CScriptedGoalManager(CLuaScriptManager& scripts) : CGoalManager(nullptr), m_Scripts(scripts) {}
    void CallScript(const char* szFunction, const char* szFormat, const CLuaArguments& arguments) override
    {
        m_Scripts.ExecuteFunctionV(szFunction, szFormat, arguments);
        m_iMost = std::max(m_iMost, GetGoals().GetCount());
    }
    CLuaScriptManager& m_Scripts;
    int m_iMost = 0; // goals held at most after a call-back
};

class CGoalScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Vision::File.RemoveAllDataDirectories();
        Vision::File.AddDataDirectory(m_Folder.String().c_str());
        m_PreviousSink = OrvexSetBadInputSink([this](const char*, const char* szMessage) { m_vBadInput.push_back(szMessage); });
    }
    void TearDown() override
    {
        OrvexSetBadInputSink(m_PreviousSink);
        Vision::File.RemoveAllDataDirectories();
        CVNLuaInterface::DestroyInstance();
    }
    void Load(CLuaScriptManager& scripts, const std::string& sScript)
    {
        m_Folder.WriteText("Scripts/Goals.lua", sScript);
        s_Counts.clear();
        CVNLuaInterface::RegisterGameFunctions(&scripts);
        scripts.RegisterFunction("Count", CountCall);
        scripts.LoadFileScript("Scripts/Goals.lua");
    }
    // Count(name) of the script: how often it was called with the name.
    static int CountCall(lua_State* pState)
    {
        ++s_Counts[lua_tostring(pState, 1)];
        return 0;
    }
    static std::map<std::string, int> s_Counts;

    TestSupport::CTemporaryFolder m_Folder{"goals"};
    std::vector<std::string> m_vBadInput;
    OrvexBadInputSink m_PreviousSink;
};

std::map<std::string, int> CGoalScriptTest::s_Counts;

size_t CountOf(const std::string& sText, const std::string& sPart)
{
    size_t uCount = 0;
    for (size_t u = sText.find(sPart); u != std::string::npos; u = sText.find(sPart, u + 1))
        ++uCount;
    return uCount;
}
} // namespace

// A callback that makes two goals calling it again would double the goals every other frame:
// the manager keeps MAX_GOALS at most, says so once, writes no more call-back lines from then on,
// and the mission goes on: the script's own repeating goal keeps firing.
TEST_F(CGoalScriptTest, GoalsMadeByTheirOwnCallbacksStopAtTheBoundSaidOnceAndTheMissionGoesOn)
{
    CLuaScriptManager scripts;
    Load(scripts, "function Again() Count('again'); GOAL_CreateTimerGoal(0, 1, 'Again'); "
                  "GOAL_CreateTimerGoal(0, 1, 'Again') end\n"
                  "function Steady() Count('steady') end\n"
                  "function OnMissionStart() GOAL_CreateTimerGoal(0.5, 0, 'Steady'); Again() end\n");
    CScriptedGoalManager manager(scripts);
    ASSERT_TRUE(scripts.ExecuteFunction("OnMissionStart", ""));
    ASSERT_EQ(manager.GetGoals().GetCount(), 3);
    testing::internal::CaptureStdout();
    OrvexSetRunLogEnabled(true);
    const int iFrames = 180; // 3 s at 60 frames a second
    for (int iFrame = 0; iFrame < iFrames && manager.GetGoals().GetCount() <= CGoalManager::MAX_GOALS; ++iFrame)
        manager.Update(1.0f / 60.0f);
    OrvexSetRunLogEnabled(false);
    const std::string sLog = testing::internal::GetCapturedStdout();
    ASSERT_LE(manager.GetGoals().GetCount(), CGoalManager::MAX_GOALS);
    EXPECT_EQ(manager.m_iMost, CGoalManager::MAX_GOALS) << "filled up to the bound, not beyond";
    EXPECT_TRUE(manager.IsOverfull());
    ASSERT_EQ(m_vBadInput.size(), 1u);
    EXPECT_NE(m_vBadInput[0].find("the mission holds 256 goals, the most it keeps"), std::string::npos)
        << m_vBadInput[0];
    // The loop still runs at the bound (a goal fires at its second update: some 40 a frame and
    // more), its lines stopped there.
    EXPECT_GT(s_Counts["again"], iFrames * CGoalManager::MAX_GOALS / 8);
    EXPECT_LT(CountOf(sLog, "fired: Again"), static_cast<size_t>(2 * CGoalManager::MAX_GOALS));
    EXPECT_GE(s_Counts["steady"], 5) << "the goal made before the loop fires every 0.5 s";
    EXPECT_EQ(manager.GetCalledBackCount(), s_Counts["again"] + s_Counts["steady"] - 1);
}

// The QP_ script functions over the script interface's quick-play listeners: every listener is
// asked, queries push the largest answer (-1 with none), a team index outside 0 and 1 is bad
// input that asks nobody, and the survival operations of a battle listener only report.
#include "Game/GlobalData/GlobalData.h"
#include "Game/VNLuaInterface/Listeners/QuickPlayLuaListener.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Tests/Game/VNLuaInterface/ScriptFunctionsFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A listener that answers fixed values and records what it was asked.
struct SQuickPlayListener : IQuickPlayLuaListener
{
    explicit SQuickPlayListener(int32_t iAnswer) : m_iAnswer(iAnswer) {}
    int32_t GetMaximumEnemiesCount() override { return m_iAnswer; }
    int32_t GetPlayerScores(int32_t iPlayer) override
    {
        m_vAsked.push_back(iPlayer);
        return m_iAnswer;
    }
    void SpawnPlaneForPlayer(int32_t iPlayer, const char* szSpawnPoint) override
    {
        m_vSpawns.push_back(std::to_string(iPlayer) + ":" + szSpawnPoint);
    }
    int32_t GetMaximumPlayerScores() override { return m_iAnswer + 1; }
    bool IsSecondPlayerActive() override { return m_bSecond; }

    int32_t m_iAnswer;
    bool m_bSecond = false;
    std::vector<int32_t> m_vAsked;
    std::vector<std::string> m_vSpawns;
};

// A script state with the QP_ functions as globals.
class CQuickPlayFunctionsTest : public CScriptFunctionsFixture
{
protected:
    void Register() override { CVNLuaInterface::RegisterQuickPlayFunctions(this); }
    void TearDown() override
    {
        for (SQuickPlayListener* pListener : m_vAdded)
            CVNLuaInterface::GetInstance()->RemoveQuickPlayListener(pListener);
        CScriptFunctionsFixture::TearDown();
    }
    void Add(SQuickPlayListener& listener)
    {
        CVNLuaInterface::GetInstance()->AddQuickPlayListener(&listener);
        m_vAdded.push_back(&listener);
    }

    std::vector<SQuickPlayListener*> m_vAdded;
};
} // namespace

TEST_F(CQuickPlayFunctionsTest, QueriesPushTheLargestAnswerOfAllListenersAndMinusOneWithoutAny)
{
    EXPECT_EQ(Eval("QP_GetPlayerScores(0)"), "-1");
    EXPECT_EQ(Eval("QP_GetMaxAIEnemiesCount()"), "-1");
    EXPECT_EQ(Eval("QP_IsSecondPlayerActive()"), "false");
    SQuickPlayListener first(120), second(80);
    Add(first);
    Add(second);
    EXPECT_EQ(Eval("QP_GetPlayerScores(1)"), "120");
    EXPECT_EQ(Eval("QP_GetCurrentPlayerScores(0)"), "120");
    EXPECT_EQ(first.m_vAsked, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(second.m_vAsked, (std::vector<int32_t>{1, 0})) << "every listener is asked";
    EXPECT_EQ(Eval("QP_GetMaxAIEnemiesCount()"), "120");
    EXPECT_EQ(Eval("QP_GetMaximumPlayerScores()"), "121");
    second.m_bSecond = true;
    EXPECT_EQ(Eval("QP_IsSecondPlayerActive()"), "true");
}

TEST_F(CQuickPlayFunctionsTest, ATeamIndexOutsideZeroAndOneIsBadInputThatAsksNoListener)
{
    SQuickPlayListener listener(5);
    Add(listener);
    for (const char* szCall : {"QP_GetPlayerScores(2)", "QP_GetPlayerScores(-1)", "QP_GetCurrentPlayerScores(7)"})
    {
        CReportCapture reports;
        EXPECT_EQ(Eval(szCall), "-1") << szCall;
        EXPECT_TRUE(reports.Contains("there is no team or player")) << szCall;
    }
    EXPECT_TRUE(listener.m_vAsked.empty());
}

TEST_F(CQuickPlayFunctionsTest, CommandsReachEveryListenerWithTheirArguments)
{
    SQuickPlayListener first(0), second(0);
    Add(first);
    Add(second);
    EXPECT_EQ(Eval("QP_SpawnPlane(1, 'Skyduel_1_2') or 'none'"), "none");
    EXPECT_EQ(first.m_vSpawns, (std::vector<std::string>{"1:Skyduel_1_2"}));
    EXPECT_EQ(second.m_vSpawns, first.m_vSpawns);
    // A wrong count is reported and the call goes on with what it has.
    CReportCapture reports;
    Eval("QP_SpawnPlane(0) or 'none'");
    EXPECT_TRUE(reports.Contains("insufficient parameters"));
    EXPECT_EQ(first.m_vSpawns.back(), "0:");
    // A battle listener keeps the survival bodies, which only report.
    reports.Clear();
    Eval("QP_SpawnSurvivalWave(1) or 'none'");
    Eval("QP_SetDefaultSurvivalPlanesSkill(3) or 'none'");
    EXPECT_EQ(reports.Count(), 4u) << "two listeners, two calls";
    EXPECT_TRUE(reports.Contains("Implemented only for QuickPlay Survival game"));
}

TEST_F(CQuickPlayFunctionsTest, SkyduelIsActiveWhenTheSessionsGameTypeHasTheBattleBit)
{
    const struct
    {
        int32_t m_iGameType;
        const char* m_szAnswer;
    } aCases[] = {{5, "true"}, {6, "true"}, {9, "false"}, {10, "false"}, {1, "false"}};
    for (const auto& test : aCases)
    {
        CGlobalData::GetInstance()->m_session.m_gameType = test.m_iGameType;
        EXPECT_EQ(Eval("QP_IsSkyduelActive()"), test.m_szAnswer) << test.m_iGameType;
    }
}

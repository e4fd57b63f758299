// The script interface's listener lists: kept once each, removed by swapping the last in, one
// trophy list per player, and the profile manager answering as the unlocks listener.
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/VNLuaInterface/Listeners/MedalLuaListener.h"
#include "Game/VNLuaInterface/Listeners/TrophyLuaListener.h"
#include "Game/VNLuaInterface/Listeners/UnlocksLuaListener.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

namespace
{
struct STrophies : ITrophyLuaListener
{
    void AchieveByName(const char*) override {}
    void AchieveById(int32_t) override {}
    bool IsAchievedByName(const char*) override { return false; }
    bool IsAchievedById(int32_t) override { return false; }
};

struct SMedals : IMedalLuaListener
{
    void AchieveByName(const char*) override {}
    void AchieveById(int32_t) override {}
    bool IsAchievedByName(const char*) override { return false; }
    bool IsAchievedById(int32_t) override { return false; }
};

struct SUnlocks : IUnlocksLuaListener
{
    void SetNextMission(int32_t) override {}
    void UnlockPlane(int32_t) override {}
    void UnlockMission(int32_t) override {}
};
} // namespace

TEST(VNLuaInterface, ListenersAreKeptOnceAndRemovedByTheLastTakingTheirPlace)
{
    CVNLuaInterface lua;
    SUnlocks a, b, c;
    lua.AddUnlocksListener(&a);
    lua.AddUnlocksListener(&b);
    lua.AddUnlocksListener(&a);
    lua.AddUnlocksListener(&c);
    ASSERT_EQ(3, lua.GetUnlocksListeners().GetCount());
    lua.RemoveUnlocksListener(&a);
    EXPECT_EQ(&c, lua.GetUnlocksListeners()[0]);
    EXPECT_EQ(&b, lua.GetUnlocksListeners()[1]);
    lua.RemoveUnlocksListener(&a);
    EXPECT_EQ(2, lua.GetUnlocksListeners().GetCount());
    // The base answer of a listener that keeps no ratings.
    EXPECT_EQ(-1, static_cast<IUnlocksLuaListener&>(b).GetBestMissionRating(3));

    SMedals medals;
    lua.AddMedalListener(&medals);
    EXPECT_EQ(1, lua.GetMedalListeners().GetCount());
    lua.RemoveMedalListener(&medals);
    EXPECT_EQ(0, lua.GetMedalListeners().GetCount());
    CReportCapture reports;
    lua.AddMedalListener(nullptr);
    EXPECT_EQ(0, lua.GetMedalListeners().GetCount());
    EXPECT_EQ(1u, reports.Count());
}

TEST(VNLuaInterface, EachPlayerHasItsTrophyListeners)
{
    CVNLuaInterface lua;
    STrophies first, second;
    lua.AddTrophyListener(&first, 0);
    lua.AddTrophyListener(&second, 1);
    CReportCapture reports;
    lua.AddTrophyListener(&second, 2);
    lua.RemoveTrophyListener(&second, -1);
    EXPECT_EQ(2u, reports.Count());
    EXPECT_EQ(1, lua.GetTrophyListeners(0).GetCount());
    EXPECT_EQ(&second, lua.GetTrophyListeners(1)[0]);
    EXPECT_EQ(0, lua.GetTrophyListeners(5).GetCount());
    lua.RemoveTrophyListener(&first, 1);
    EXPECT_EQ(1, lua.GetTrophyListeners(0).GetCount());
    lua.RemoveTrophyListener(&first, 0);
    EXPECT_EQ(0, lua.GetTrophyListeners(0).GetCount());
}

TEST(VNLuaInterface, TheProfileManagerAnswersTheUnlockFunctions)
{
    CProfileData profiles;
    CVNLuaInterface lua;
    lua.AddUnlocksListener(&profiles);
    IUnlocksLuaListener* pFirst = lua.GetUnlocksListeners()[0];
    pFirst->UnlockMission(4);
    pFirst->SetNextMission(4);
    EXPECT_TRUE(profiles.IsMissionUnlocked(4));
    EXPECT_EQ(4, profiles.GetProfile(0)->m_iNextMission);
    profiles.GetProfile(0)->m_aMissionProgress[4].m_aResults[0].m_iBestSoloRating = 2;
    EXPECT_EQ(2, pFirst->GetBestMissionRating(4));
}

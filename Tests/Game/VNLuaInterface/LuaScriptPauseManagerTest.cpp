/*
 * Drives the pause manager by hand through the life of a script's wait: Pause() marks a script
 * instance as waiting and keeps a reference to it, and Update() takes mission time off what
 * remains. When nothing remains the instance may run again and the manager forgets it. The manager
 * keeps one wait at a time, so a new one takes the place of the old. No Lua code runs here; the
 * tests read the state from the manager, the instance and the run log.
 */
#include "Game/VNLuaInterface/LuaScriptPauseManager.h"

#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/Scripting/VScriptInstance.h"

#include <string>

#include <gtest/gtest.h>

namespace
{
// Serves only as a value to compare with what GetScriptState() returns. It points to no Lua state,
// so nothing may read through it.
lua_State* const PAUSE_TEST_STATE = reinterpret_cast<lua_State*>(0x10);
}

// A 2 s wait updated by 0.5 s ends at the fourth update; updates of 0 (a frozen mission runs at
// 0) do not count. The script instance is held until then and runs again afterwards.
TEST(CLuaScriptPauseManagerTest, WaitEndsAtTheFourthHalfSecondAndTheScriptGoesOn)
{
    CLuaScriptPauseManager manager;
    const VSmartPtr<VScriptInstance> pInstance = new VScriptInstance;
    VScriptInstance& instance = *pInstance;
    manager.Pause(PAUSE_TEST_STATE, &instance, 2.0f);
    EXPECT_TRUE(instance.IsWaiting());
    // The instance is given the manager's hold time and not the 2 s asked for, so its own Tick()
    // does not end the wait; the manager's count does.
    EXPECT_EQ(instance.GetWaitTime(), CLuaScriptPauseManager::HOLD_SECONDS);

    for (int i = 1; i <= 3; ++i)
    {
        manager.Update(0.5f);
        manager.Update(0.0f);
        EXPECT_EQ(manager.GetScriptInstance(), &instance) << "update " << i;
        EXPECT_EQ(manager.GetScriptState(), PAUSE_TEST_STATE);
        EXPECT_FALSE(instance.Tick(0.5f)) << "the script runs before its wait is over, update " << i;
    }
    // Three updates of 0.5 s leave 2.0 - 1.5 = 0.5 s, and the updates of 0 took nothing off.
    EXPECT_FLOAT_EQ(manager.GetRemaining(), 0.5f);

    // The log has to be on before the update that ends the wait, and it is switched off again so
    // that later tests do not print.
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    manager.Update(0.5f);
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_NE(sLog.find("script the mission script: a wait of 2.0 s ended"), std::string::npos) << sLog;
    EXPECT_EQ(manager.GetScriptInstance(), nullptr);
    EXPECT_EQ(manager.GetScriptState(), nullptr);
    EXPECT_EQ(manager.GetRemaining(), 0.0f);
    EXPECT_FALSE(instance.IsWaiting());
    EXPECT_TRUE(instance.Tick(0.016f));
    EXPECT_EQ(instance.GetResumeCount(), 1);

    // Nothing pending: further updates change nothing.
    manager.Update(5.0f);
    EXPECT_EQ(manager.GetRemaining(), 0.0f);
    EXPECT_EQ(instance.GetResumeCount(), 1);
}

TEST(CLuaScriptPauseManagerTest, ASecondWaitReplacesThePendingOne)
{
    CLuaScriptPauseManager manager;
    const VSmartPtr<VScriptInstance> pFirst = new VScriptInstance;
    const VSmartPtr<VScriptInstance> pSecond = new VScriptInstance;
    VScriptInstance& first = *pFirst;
    VScriptInstance& second = *pSecond;
    manager.Pause(PAUSE_TEST_STATE, &first, 2.0f);
    manager.Update(1.0f);
    // After 1 s of the first wait the count starts afresh at 3 s; the second left over is not
    // added. 2.5 s then leave 0.5 s, which the last update uses up.
    manager.Pause(PAUSE_TEST_STATE, &second, 3.0f);
    EXPECT_EQ(manager.GetScriptInstance(), &second);
    EXPECT_FLOAT_EQ(manager.GetRemaining(), 3.0f);
    manager.Update(2.5f);
    EXPECT_TRUE(second.IsWaiting());
    manager.Update(0.5f);
    EXPECT_FALSE(second.IsWaiting());
    EXPECT_EQ(manager.GetScriptInstance(), nullptr);
}

TEST(CLuaScriptPauseManagerTest, OneLargeStepEndsTheWait)
{
    CLuaScriptPauseManager manager;
    const VSmartPtr<VScriptInstance> pInstance = new VScriptInstance;
    VScriptInstance& instance = *pInstance;
    manager.Pause(PAUSE_TEST_STATE, &instance, 2.0f);
    // The step is 8 s longer than the wait, and the remainder must read 0 and not -8.
    manager.Update(10.0f);
    EXPECT_FALSE(instance.IsWaiting());
    EXPECT_EQ(manager.GetRemaining(), 0.0f);
}

// The script ends while its wait is pending (its yield failed): the manager's reference keeps the
// instance, and the next update drops the wait without counting on it or ending it again.
TEST(CLuaScriptPauseManagerTest, AWaitWhoseScriptHasEndedIsDroppedAndItsInstanceLetGo)
{
    CLuaScriptPauseManager manager;
    VScriptInstance* pInstance = new VScriptInstance;
    // Counted by hand instead of through a smart pointer, so that the test can give up its
    // reference while the wait is pending. Together with the manager's this makes 2.
    pInstance->AddRef(); // the engine's own reference
    manager.Pause(PAUSE_TEST_STATE, pInstance, 2.0f);
    EXPECT_EQ(pInstance->GetRefCount(), 2);
    pInstance->End();
    EXPECT_EQ(pInstance->Release(), 1) << "the engine lets go; the wait's reference is left";
    EXPECT_EQ(pInstance->GetResumeCount(), 1) << "ending the script ended its wait";

    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    // This update gives up the last reference, so pInstance must not be used after it.
    manager.Update(0.5f);
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_NE(sLog.find("script the mission script: a wait of 2.0 s dropped: its script has ended"), std::string::npos)
        << sLog;
    EXPECT_EQ(manager.GetScriptInstance(), nullptr);
    EXPECT_EQ(manager.GetScriptState(), nullptr);
    EXPECT_EQ(manager.GetRemaining(), 0.0f);
    manager.Update(5.0f);
    EXPECT_EQ(manager.GetScriptInstance(), nullptr);
}

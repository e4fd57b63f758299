// Which devices belong to which player: the start from Config.xml, assignments refused and
// made, the players count, connections and losses, the profile following the devices, and the
// lost-controller wait with each of its ways out.
#include "Tests/Game/VNManagers/InputAdapter/InputAdapterFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace InputAdapterTest;

namespace
{
typedef CControllerManager CCM;
typedef std::vector<std::string> TSignals;

// Player 1 on the first pad, player 2 on the keyboard or nothing.
class DeviceAssignment : public CInputAdapterTest
{
protected:
    void PutPlayerOneOnAPad()
    {
        PlugPad(0);
        // The profile's new type releases the keyboard and takes the free pad.
        Profile(0).SetControllerType(CCM::EMCT_PAD);
        ASSERT_EQ("GamePadWin32", Adapter().DescribePlayerDevices(0));
    }
};
} // namespace

TEST_F(DeviceAssignment, AtTheStartTheKeyboardIsPlayerOnesAsConfigXmlSays)
{
    EXPECT_EQ("KeyboardWin32", Adapter().DescribePlayerDevices(0));
    EXPECT_EQ("none", Adapter().DescribePlayerDevices(1));
    EXPECT_EQ(CCM::EMCT_KEYBOARD, Profile(0).GetControllerType());
    EXPECT_EQ(CCM::EMCT_PAD, Profile(1).GetControllerType());
    EXPECT_EQ(1, Adapter().GetDeviceSetCount());  // the mouse makes no set
    EXPECT_EQ(2, Adapter().GetDeviceCount());
    EXPECT_TRUE(Adapter().IsPlayerDeviceActive(0));
    EXPECT_FALSE(Adapter().IsPlayerDeviceActive(1));
    EXPECT_EQ(CInputAdapter::KEYBOARD_CHANNEL, m_pProfiles->GetPlayerChannel(0));
}

TEST_F(DeviceAssignment, AssigningAHeldOrUnknownDeviceChangesNothing)
{
    CReportCapture reports;
    EXPECT_FALSE(Adapter().AssignDeviceToPlayer(1, Keyboard()));
    EXPECT_FALSE(Adapter().AssignDeviceToPlayer(0, Keyboard()));
    EXPECT_FALSE(Adapter().AssignDeviceToPlayer(0, Device("MouseWin32")));
    EXPECT_TRUE(reports.Contains("None of Device Stes contains specified device"));
    EXPECT_EQ("KeyboardWin32", Adapter().DescribePlayerDevices(0));
    EXPECT_EQ("none", Adapter().DescribePlayerDevices(1));
}

TEST_F(DeviceAssignment, APadPluggedInGoesToTheFirstPlayerThatWantsOne)
{
    // Player 2 is not active yet: the pad stays free.
    PlugPad(0);
    EXPECT_EQ("none", Adapter().DescribePlayerDevices(1));
    UnplugPad(0);
    Adapter().SetPlayersCount(2);
    PlugPad(1);
    EXPECT_EQ("GamePadWin32", Adapter().DescribePlayerDevices(1));
    EXPECT_EQ(1, m_pProfiles->GetPlayerChannel(1));
    // A pad connected while both players hold sets stays free until it is assigned.
    PlugPad(2);
    EXPECT_EQ(-1, Adapter().FindDeviceSetOwner(Pad(2)));
    EXPECT_EQ(1, Adapter().FindDeviceSetOwner(Pad(1)));
}

TEST_F(DeviceAssignment, LoweringThePlayersCountFreesPlayerTwosSet)
{
    Adapter().SetPlayersCount(2);
    PlugPad(0);
    ASSERT_EQ("GamePadWin32", Adapter().DescribePlayerDevices(1));
    Adapter().SetPlayersCount(1);
    EXPECT_EQ("none", Adapter().DescribePlayerDevices(1));
    EXPECT_EQ(-1, Adapter().FindDeviceSetOwner(Pad(0)));
    Adapter().SetPlayersCount(2);
    EXPECT_EQ("none", Adapter().DescribePlayerDevices(1));
    EXPECT_TRUE(Adapter().AssignDeviceToPlayer(1, Pad(0)));
    EXPECT_EQ("GamePadWin32", Adapter().DescribePlayerDevices(1));
}

TEST_F(DeviceAssignment, TheProfileFollowsTheSetItsPlayerGets)
{
    PutPlayerOneOnAPad();
    EXPECT_EQ(CCM::EMCM_ARCADE, Profile(0).GetPadSteeringScheme());
    // Back to the keyboard: the type becomes the keyboard's.
    EXPECT_TRUE(Adapter().AssignDeviceToPlayer(0, Keyboard()));
    EXPECT_EQ(CCM::EMCT_KEYBOARD, Profile(0).GetControllerType());
    EXPECT_EQ(-1, Adapter().FindDeviceSetOwner(Pad(0)));
    // Keyboard and mouse stays what it is on the keyboard.
    Profile(0).SetControllerType(CCM::EMCT_KEYBOARD_MOUSE);
    EXPECT_EQ(CCM::EMCT_KEYBOARD_MOUSE, Profile(0).GetControllerType());
    EXPECT_EQ("KeyboardWin32", Adapter().DescribePlayerDevices(0));
}

TEST_F(DeviceAssignment, TheKeyboardsFunctionKeysStayPlayerOnesWhoeverHoldsIt)
{
    PutPlayerOneOnAPad();
    Adapter().SetPlayersCount(2);
    ASSERT_TRUE(Adapter().AssignDeviceToPlayer(1, Keyboard()));
    CSignalRecorder first(Adapter(), 0);
    CSignalRecorder second(Adapter(), 1);
    for (int iControl : {static_cast<int>(CT_KB_F1), static_cast<int>(CT_KB_F12), VKeyboardControlOfLetter('C'),
                         static_cast<int>(CT_KB_UP)})
    {
        VInputTestAccess::PressKey(iControl);
        Poll();
        VInputTestAccess::ReleaseKey(iControl);
        Poll();
    }
    EXPECT_EQ((TSignals{"M15:0", "M15:1", "M26:0", "M26:1", "M27:0", "M27:1"}), first.Take());
    EXPECT_EQ((TSignals{"M3:0", "M3:1"}), second.Take());
}

TEST_F(DeviceAssignment, ATypeNoFreeSetSatisfiesLeavesThePlayerWithoutASet)
{
    Adapter().SetPlayersCount(2);
    PlugPad(0);
    ASSERT_EQ("GamePadWin32", Adapter().DescribePlayerDevices(1));
    Profile(1).SetControllerType(CCM::EMCT_KEYBOARD_MOUSE);
    EXPECT_EQ("none", Adapter().DescribePlayerDevices(1));
    EXPECT_EQ(-1, Adapter().FindDeviceSetOwner(Pad(0)));
    EXPECT_EQ(2, Adapter().GetLostDeviceCode());
}

TEST_F(DeviceAssignment, APadUnpluggedWaitsUntilAPadIsPluggedOnTheSecondaryThread)
{
    PutPlayerOneOnAPad();
    UnplugPad(0);
    EXPECT_EQ(3, Adapter().GetLostDeviceCode());
    CSignalRecorder recorder(Adapter(), 0);
    std::atomic<int32_t> iMessage{0};
    ASSERT_TRUE(UpdateWhileUserActs([&] {
        iMessage.store(Adapter().GetWaitMessage());
        // The pad comes back once the waiting game has idled a frame.
        for (int i = 0; i < 10000 && m_Engine.IdleFrames() == 0; ++i)
            Sleep(1);
        VInputTestAccess::PlugPad(3);
    }));
    EXPECT_EQ(CInputAdapter::MESSAGE_RECONNECT_OR_ENTER, iMessage.load());
    EXPECT_EQ("GamePadWin32", Adapter().DescribePlayerDevices(0));
    EXPECT_FALSE(Adapter().IsInputBlocked());
    EXPECT_EQ(0, m_Engine.PauseCount());
    EXPECT_EQ(0, m_Engine.MuteCount());
    EXPECT_GT(m_Engine.IdleFrames(), 0);
    // Every held signal released once.
    const TSignals vSignals = recorder.Take();
    for (const char* szSignal : {"M6:1", "M5:1", "M3:1", "M4:1", "G0:1", "G5:1", "R2:0.00", "A3:0.00", "X1:0.00"})
        EXPECT_EQ(1, std::count(vSignals.begin(), vSignals.end(), szSignal)) << szSignal;
    // The next frame finds everybody with a device.
    Adapter().Update(0.016f);
    EXPECT_EQ(CInputAdapter::NO_MESSAGE, Adapter().GetWaitMessage());
}

TEST_F(DeviceAssignment, EnterDuringTheWaitGivesPlayerOneTheKeyboard)
{
    PutPlayerOneOnAPad();
    UnplugPad(0);
    CButtonRecorder buttons(Adapter());
    ASSERT_TRUE(UpdateWhileUserActs([] { VInputTestAccess::PressKey(CT_KB_ENTER); }));
    VInputTestAccess::ReleaseKey(CT_KB_ENTER);
    EXPECT_EQ("KeyboardWin32", Adapter().DescribePlayerDevices(0));
    EXPECT_EQ(CCM::EMCT_KEYBOARD, Profile(0).GetControllerType());
    EXPECT_EQ(CCM::EMCT_PAD, Profile(1).GetControllerType());
    // The accept press is told with the keyboard's new owner.
    EXPECT_EQ(TSignals{"B1:0 player 0"}, buttons.Take());
}

TEST_F(DeviceAssignment, PlayerTwosLostPadHoldsBothPlayersUntilItReturns)
{
    Adapter().SetPlayersCount(2);
    PlugPad(0);
    ASSERT_EQ("GamePadWin32", Adapter().DescribePlayerDevices(1));
    UnplugPad(0);
    EXPECT_EQ(2, Adapter().GetLostDeviceCode());
    CSignalRecorder first(Adapter(), 0);
    std::atomic<int32_t> iMessage{0};
    ASSERT_TRUE(UpdateWhileUserActs([&] {
        iMessage.store(Adapter().GetWaitMessage());
        // Player 1's keys are blocked while the game waits.
        VInputTestAccess::PressKey(CT_KB_UP);
        Sleep(30);
        VInputTestAccess::ReleaseKey(CT_KB_UP);
        Sleep(30);
        VInputTestAccess::PlugPad(0);
    }));
    EXPECT_EQ(CInputAdapter::MESSAGE_RECONNECT, iMessage.load());
    EXPECT_EQ("GamePadWin32", Adapter().DescribePlayerDevices(1));
    const TSignals vSignals = first.Take();
    EXPECT_EQ(0, std::count(vSignals.begin(), vSignals.end(), "M3:0"));
}

TEST_F(DeviceAssignment, APlayerWhoseTypeNoDeviceSatisfiesIsSeatedByAFreePadsAccept)
{
    // Player 2 asks for the keyboard that player 1 holds: no pad will ever suit that profile,
    // so only the free pad's accept button ends the wait.
    Adapter().SetPlayersCount(2);
    PlugPad(0);
    Profile(1).SetControllerType(CCM::EMCT_KEYBOARD);
    ASSERT_EQ("none", Adapter().DescribePlayerDevices(1));
    std::atomic<int32_t> iMessage{0};
    ASSERT_TRUE(UpdateWhileUserActs([&] {
        iMessage.store(Adapter().GetWaitMessage());
        VInputTestAccess::PressPadControl(0, CT_PAD_A);
    }));
    VInputTestAccess::ReleasePadControl(0, CT_PAD_A);
    EXPECT_EQ(CInputAdapter::MESSAGE_RECONNECT, iMessage.load());
    EXPECT_EQ("GamePadWin32", Adapter().DescribePlayerDevices(1));
    EXPECT_EQ(CCM::EMCT_PAD, Profile(1).GetControllerType());
    EXPECT_EQ("KeyboardWin32", Adapter().DescribePlayerDevices(0));
}

TEST_F(DeviceAssignment, AQuitEndsTheWait)
{
    PutPlayerOneOnAPad();
    UnplugPad(0);
    UpdateWhileUserActs([this] { m_Engine.SetQuitCode(2); });
    EXPECT_EQ(2, m_Engine.GetQuitCode());
    EXPECT_EQ(0, m_Engine.PauseCount());
    EXPECT_FALSE(Adapter().IsInputBlocked());
}

TEST_F(DeviceAssignment, VibrationReachesThePlayersPad)
{
    PutPlayerOneOnAPad();
    const int iCalls = VInputTestAccess::GetPadMotorCallCount(0);
    Adapter().SetVibration(0, 0.5f, 1.0f);
    Poll();
    EXPECT_GT(VInputTestAccess::GetPadMotorCallCount(0), iCalls);
    // Player 2 holds nothing: nothing happens.
    Adapter().SetVibration(1, 1.0f, 1.0f);
}

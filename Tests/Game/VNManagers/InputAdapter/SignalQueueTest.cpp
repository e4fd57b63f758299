// Signals raised off the main thread (the secondary thread polls the devices while a modal wait
// pauses the engine) reach their handlers on the main thread only, in the order they were raised.
#include "Tests/Game/VNManagers/InputAdapter/InputAdapterFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace InputAdapterTest;

namespace
{
typedef std::vector<std::string> TSignals;

class InputSignalQueue : public CInputAdapterTest
{
protected:
    // Runs the call on a thread of its own and waits for it.
    static void OnAnotherThread(const std::function<void()>& call) { std::thread(call).join(); }
    // Stick 0 of player 0 moved along x (below the menu directions' level).
    void MoveStick(float fX, float fPreviousX)
    {
        OrvexVector2f vValue(fX, 0.0f);
        OrvexVector2f vPrevious(fPreviousX, 0.0f);
        Adapter().GetPlayer(0).OnStick({&vValue, &vPrevious, 0});
    }
};
} // namespace

TEST_F(InputSignalQueue, SignalsFromAnotherThreadWaitForTheNextUpdateAndKeepTheirOrder)
{
    CSignalRecorder recorder(Adapter(), 0);
    CInputAdapter::CPlayerInputAdapter& player = Adapter().GetPlayer(0);
    OnAnotherThread([&] {
        player.OnPadButton({0, 0});
        player.OnPadButton({0, 1});
        player.OnTrigger({0.9f, 0.1f, 1});
    });
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(6, Adapter().GetQueuedSignalCount());

    Adapter().Update(0.016f);
    const TSignals vSignals = recorder.Take();
    ASSERT_GE(vSignals.size(), 6u) << ::testing::PrintToString(vSignals);
    EXPECT_EQ((TSignals{"M3:0", "G8:0", "M3:1", "G8:1", "M12:0", "G0:0"}), TSignals(vSignals.begin(), vSignals.begin() + 6));
    EXPECT_EQ(0, recorder.OffThreadCount());
    EXPECT_EQ(0, Adapter().GetQueuedSignalCount());
}

TEST_F(InputSignalQueue, ASignalOfTheMainThreadComesAfterThoseQueuedBeforeIt)
{
    CSignalRecorder recorder(Adapter(), 0);
    CInputAdapter::CPlayerInputAdapter& player = Adapter().GetPlayer(0);
    OnAnotherThread([&] { player.OnPadButton({0, 0}); });
    player.OnPadButton({1, 0});
    EXPECT_EQ((TSignals{"M3:0", "G8:0", "M4:0", "G9:0"}), recorder.Take());
    EXPECT_EQ(0, Adapter().GetQueuedSignalCount());
    EXPECT_EQ(0, recorder.OffThreadCount());
}

// Only the latest value of an analog signal waits, unless a digital signal came between.
TEST_F(InputSignalQueue, AnAnalogValueQueuedAgainReplacesTheOneWaitingSinceTheLastDigitalSignal)
{
    CSignalRecorder recorder(Adapter(), 0);
    OnAnotherThread([&] {
        MoveStick(0.2f, 0.0f);
        MoveStick(0.4f, 0.2f);
        MoveStick(0.6f, 0.4f);
        Adapter().GetPlayer(0).OnPadButton({0, 0});
        MoveStick(0.7f, 0.6f);
    });
    EXPECT_EQ(10, Adapter().GetQueuedSignalCount());
    Adapter().DeliverQueuedSignals();
    EXPECT_EQ((TSignals{"A2:0.60", "A1:0.00", "X0:0.60", "X1:0.00", "M3:0", "G8:0", "A2:0.70", "A1:0.00", "X0:0.70",
                        "X1:0.00"}),
              recorder.Take());
}

TEST_F(InputSignalQueue, AFullQueueDropsFurtherSignalsWithOneReportAndTakesThemAgainOnceDelivered)
{
    CSignalRecorder recorder(Adapter(), 0);
    CInputAdapter::CPlayerInputAdapter& player = Adapter().GetPlayer(0);
    CReportCapture reports;
    // Every press or release of pad button 0 queues two digital signals.
    OnAnotherThread([&] {
        for (int i = 0; i < CInputAdapter::MAX_QUEUED_SIGNALS; ++i)
            player.OnPadButton({0, i % 2});
    });
    EXPECT_EQ(CInputAdapter::MAX_QUEUED_SIGNALS, Adapter().GetQueuedSignalCount());
    EXPECT_EQ(1u, reports.Count());
    EXPECT_TRUE(reports.Contains("further ones are dropped"));
    Adapter().DeliverQueuedSignals();
    EXPECT_EQ(static_cast<size_t>(CInputAdapter::MAX_QUEUED_SIGNALS), recorder.Take().size());
    OnAnotherThread([&] { player.OnPadButton({1, 0}); });
    EXPECT_EQ(2, Adapter().GetQueuedSignalCount());
}

TEST_F(InputSignalQueue, DeliveringOffTheMainThreadDoesNothing)
{
    CSignalRecorder recorder(Adapter(), 0);
    CInputAdapter::CPlayerInputAdapter& player = Adapter().GetPlayer(0);
    OnAnotherThread([&] {
        player.OnPadButton({0, 0});
        Adapter().DeliverQueuedSignals();
    });
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(2, Adapter().GetQueuedSignalCount());
}

// The modal wait as it happens: the engine paused, the secondary thread reads the keyboard of
// player 1 and raises its menu signal; the handler runs once the main thread updates.
TEST_F(InputSignalQueue, AKeyReadOnTheSecondaryThreadDuringAPauseReachesItsHandlerOnTheMainThread)
{
    ASSERT_EQ("KeyboardWin32", Adapter().DescribePlayerDevices(0));
    CSignalRecorder recorder(Adapter(), 0);
    m_Engine.Pause();
    VInputTestAccess::PressKey(CT_KB_UP);
    for (int i = 0; i < 5000 && Adapter().GetQueuedSignalCount() == 0; ++i)
        Sleep(1);
    VInputTestAccess::ReleaseKey(CT_KB_UP);
    for (int i = 0; i < 5000 && Adapter().GetQueuedSignalCount() < 2; ++i)
        Sleep(1);
    m_Engine.Unpause();
    EXPECT_EQ(2, Adapter().GetQueuedSignalCount());
    EXPECT_TRUE(recorder.Take().empty());

    Adapter().Update(0.016f);
    const TSignals vSignals = recorder.Take();
    ASSERT_GE(vSignals.size(), 2u) << ::testing::PrintToString(vSignals);
    EXPECT_EQ((TSignals{"M3:0", "M3:1"}), TSignals(vSignals.begin(), vSignals.begin() + 2));
    EXPECT_EQ(0, recorder.OffThreadCount());
}

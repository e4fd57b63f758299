// Stick and cursor positions are written by the thread that polls the devices and read by
// game code on another: every read gives a position that was stored, and ThreadSanitizer (the
// tsan preset runs this) sees no race between the two.
#include "OrvexEngine/Interface/Input/GamePadWin32.h"
#include "OrvexEngine/Interface/Input/MouseWin32.h"
#include "Platform/Vision/Input/InputTestAccess.h"
#include "Platform/Vision/VisAppConfig.h"
#include "Platform/Vision/VisionApp.h"
#include "Platform/Vision/VisionTestAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace
{
// Polls often enough for the two threads to overlap many times, and stays fast under the
// sanitizers.
constexpr int POLLS = 2000;

bool IsOneOf(float f, float a, float b, float c) { return f == a || f == b || f == c; }

class PositionsAcrossThreadsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VisionTestAccess::ResetEngine();
        VInputTestAccess::Reset();
    }
    void TearDown() override
    {
        VInputTestAccess::Reset();
        VisionTestAccess::ResetEngine();
    }

    // Runs fPoll(i) for every poll on a thread of its own, once this thread has begun to run
    // fRead, which it runs until the polling has ended.
    static void PollWhileReading(const std::function<void(int)>& fPoll, const std::function<void()>& fRead)
    {
        std::atomic<bool> bReading{false};
        std::atomic<bool> bDone{false};
        std::thread poller([&] {
            while (!bReading.load())
                std::this_thread::yield();
            for (int i = 0; i < POLLS; ++i)
                fPoll(i);
            bDone.store(true);
        });
        do
        {
            fRead();
            bReading.store(true);
        } while (!bDone.load());
        poller.join();
    }
};

TEST_F(PositionsAcrossThreadsTest, StickReadOnAnotherThreadIsAStoredPosition)
{
    CGamePadWin32 pad(0);
    PollWhileReading(
        [&pad](int i) {
            const float f = i % 2 == 0 ? 0.5f : -0.5f;
            VInputTestAccess::MoveStick(0, 0, f, f);
            pad.Update(0.016f);
        },
        [&pad] {
            const OrvexVector2f vStick = pad.GetStick(0);
            // Each axis holds a value it was given; one read may fall between the two axes'
            // changes of a poll.
            ASSERT_TRUE(IsOneOf(vStick.x, 0.0f, 0.5f, -0.5f)) << vStick.x;
            ASSERT_TRUE(IsOneOf(vStick.y, 0.0f, 0.5f, -0.5f)) << vStick.y;
        });
    EXPECT_FLOAT_EQ(pad.GetStick(0).x, -0.5f);
    EXPECT_FLOAT_EQ(pad.GetStick(0).y, -0.5f);
}

TEST_F(PositionsAcrossThreadsTest, CursorReadOnAnotherThreadIsAStoredPosition)
{
    VisionApp_cl app("InputTest");
    VisAppConfig_cl config(800, 600);
    ASSERT_TRUE(app.InitEngine(&config));
    {
        CMouseWin32 mouse;
        PollWhileReading(
            [&mouse](int i) {
                // The top-left corner (-1, 1) and the centre (0, 0), in turn.
                const float fPixels = i % 2 == 0 ? 0.0f : 1.0f;
                VInputTestAccess::SetMouseCursor(400.0f * fPixels, 300.0f * fPixels);
                mouse.Update(0.016f);
            },
            [&mouse] {
                const OrvexVector2f vPosition = mouse.GetPosition();
                ASSERT_TRUE(IsOneOf(vPosition.x, 0.0f, -1.0f, -1.0f)) << vPosition.x;
                ASSERT_TRUE(IsOneOf(vPosition.y, 0.0f, 1.0f, 1.0f)) << vPosition.y;
            });
            EXPECT_FLOAT_EQ(mouse.GetPosition().x, 0.0f);
        EXPECT_FLOAT_EQ(mouse.GetPosition().y, 0.0f);
    }
    app.DeInitEngine();
}
} // namespace

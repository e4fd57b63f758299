// The engine reports from any thread: a report relayed on one thread while another adds and
// removes filters reaches every filter that stays in the list, and no filter is called after
// its removal has returned.
#include "Game/VNManagers/ErrorManager/VNErrorManager.h"

#include "Platform/Vision/VisError.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
class CCountingFilter : public IBaseFilter
{
public:
    void OnMessage(const char*, int) override { m_iCalls.fetch_add(1); }
    std::atomic<int> m_iCalls{0};
};
} // namespace

TEST(EngineErrorRelayThreads, ReportsFromAnotherThreadWhileFiltersComeAndGo)
{
    constexpr int MESSAGES = 2000;
    CVNErrorManager manager;
    CCountingFilter steady;
    manager.AddFilter(&steady);
    std::thread reporter([&manager] {
        for (int i = 0; i < MESSAGES; ++i)
            CVNErrorManager::EngineErrorRelay("report", VIS_MESSAGETYPE_WARNING, &manager);
    });
    for (int i = 0; i < MESSAGES; ++i)
    {
        CCountingFilter passing;
        manager.AddFilter(&passing);
        manager.RemoveFilter(&passing);
        const int iAfterRemoval = passing.m_iCalls.load();
        CVNErrorManager::EngineErrorRelay("main", VIS_MESSAGETYPE_INFO, &manager);
        EXPECT_EQ(passing.m_iCalls.load(), iAfterRemoval) << "called after its removal";
    }
    reporter.join();
    EXPECT_EQ(steady.m_iCalls.load(), 2 * MESSAGES);
    EXPECT_EQ(manager.GetFilterCount(), 1);
}

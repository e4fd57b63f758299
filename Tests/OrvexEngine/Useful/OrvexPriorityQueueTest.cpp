// Prioritised lists: ascending priority with the newest first among equals, items that know
// their queues, re-sorting by SetPriority in every queue under each queue's lock, and an item
// inserted twice kept once.
#include "OrvexEngine/Interface/Useful/OrvexPriorityQueue.h"

#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
class CItem : public COrvexPrioritable
{
public:
    explicit CItem(int iPriority = 0) { SetPriority(iPriority); }
    ~CItem() = default;
};

std::vector<const COrvexPrioritable*> Order(const OrvexPriorityQueue& queue)
{
    std::vector<const COrvexPrioritable*> vOrder;
    for (int i = 0; i < queue.GetCount(); ++i)
        vOrder.push_back(queue.GetAt(i));
    return vOrder;
}
} // namespace

TEST(COrvexPriorityQueueTest, KeepsAscendingPriorityWithTheNewestFirstAmongEquals)
{
    OrvexPriorityQueue queue;
    CItem a(5), b(5), low(-10), high(7);
    queue.Insert(&a);
    queue.Insert(&high);
    queue.Insert(&b);
    queue.Insert(&low);
    EXPECT_EQ(Order(queue), (std::vector<const COrvexPrioritable*>{&low, &b, &a, &high}));
    // The queue grows past its first capacity the same way.
    std::vector<CItem> vMore(10);
    for (CItem& item : vMore)
        queue.Insert(&item);
    EXPECT_EQ(queue.GetCount(), 14);
    EXPECT_EQ(queue.GetAt(13), &high);
}

TEST(COrvexPriorityQueueTest, RemovingKeepsTheOrderAndForgetsTheQueue)
{
    OrvexPriorityQueue first;
    OrvexPriorityQueue second;
    CItem a(1), b(2), c(3);
    for (CItem* pItem : {&a, &b, &c})
        first.Insert(pItem);
    second.Insert(&b);
    ASSERT_EQ(b.GetQueues().GetCount(), 2);
    first.Remove(&b);
    EXPECT_EQ(Order(first), (std::vector<const COrvexPrioritable*>{&a, &c}));
    EXPECT_FALSE(first.Contains(&b));
    EXPECT_TRUE(second.Contains(&b));
    ASSERT_EQ(b.GetQueues().GetCount(), 1);
    EXPECT_EQ(b.GetQueues()[0], &second);
    // An item not in the queue changes nothing.
    first.Remove(&b);
    EXPECT_EQ(first.GetCount(), 2);
    EXPECT_EQ(b.GetQueues().GetCount(), 1);
}

TEST(COrvexPriorityQueueTest, AnItemInsertedTwiceIsReportedAndKeptOnce)
{
    OrvexPriorityQueue queue;
    CItem item;
    queue.Insert(&item);
    CReportCapture reports;
    queue.Insert(&item);
    EXPECT_TRUE(reports.Contains("Object is already in this queue !"));
    EXPECT_EQ(queue.GetCount(), 1);
    EXPECT_EQ(item.GetQueues().GetCount(), 1);
    queue.Remove(&item);
    EXPECT_EQ(queue.GetCount(), 0) << "one removal takes it out for good";
}

TEST(COrvexPriorityQueueTest, ANewPriorityResortsTheItemInEveryQueueAsTheNewestOfItsPriority)
{
    OrvexPriorityQueue first;
    OrvexPriorityQueue second;
    CItem a(5), b(5), c(9);
    for (OrvexPriorityQueue* pQueue : {&first, &second})
        for (CItem* pItem : {&a, &b, &c})
            pQueue->Insert(pItem);
    ASSERT_EQ(Order(first), (std::vector<const COrvexPrioritable*>{&b, &a, &c}));
    // The same priority changes nothing.
    a.SetPriority(5);
    EXPECT_EQ(Order(first), (std::vector<const COrvexPrioritable*>{&b, &a, &c}));
    // Away and back: a is now the newest of priority 5.
    a.SetPriority(4);
    EXPECT_EQ(Order(second), (std::vector<const COrvexPrioritable*>{&a, &b, &c}));
    a.SetPriority(5);
    EXPECT_EQ(Order(first), (std::vector<const COrvexPrioritable*>{&a, &b, &c}));
    EXPECT_EQ(Order(second), (std::vector<const COrvexPrioritable*>{&a, &b, &c}));
    c.SetPriority(0);
    EXPECT_EQ(Order(second), (std::vector<const COrvexPrioritable*>{&c, &a, &b}));
    EXPECT_EQ(c.GetQueues().GetCount(), 2);
}

TEST(COrvexPriorityQueueTest, ResortingWaitsForTheLockOfTheQueue)
{
    CRITICAL_SECTION lock;
    InitializeCriticalSection(&lock);
    OrvexPriorityQueue queue(5, &lock);
    CItem a(1), b(2);
    queue.Insert(&a);
    queue.Insert(&b);

    std::atomic<bool> bResorted{false};
    EnterCriticalSection(&lock);
    std::thread resorter([&] {
        a.SetPriority(3);
        bResorted = true;
    });
    // While the queue's reader holds the lock, the item stays where it is.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(bResorted.load());
    EXPECT_EQ(Order(queue), (std::vector<const COrvexPrioritable*>{&a, &b}));
    LeaveCriticalSection(&lock);
    resorter.join();
    EXPECT_TRUE(bResorted.load());
    EXPECT_EQ(Order(queue), (std::vector<const COrvexPrioritable*>{&b, &a}));
    DeleteCriticalSection(&lock);
}

// Prioritised lists: ascending priority with the newest first among equals, items that know
// their queues, re-sorting by SetPriority in every queue under each queue's lock, and an item
// inserted twice kept once.
#include "OrvexEngine/Interface/Useful/OrvexPriorityQueue.h"

#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
class CItem final : public COrvexPrioritable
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
    // While the queue's reader holds the lock, the item stays where it is and keeps the priority
    // it is sorted by: the reader never sees the queue half sorted.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (a.GetPriority() == 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(a.GetPriority(), 1) << "the priority changed before the queue's lock was taken";
    EXPECT_FALSE(bResorted.load());
    EXPECT_EQ(Order(queue), (std::vector<const COrvexPrioritable*>{&a, &b}));
    LeaveCriticalSection(&lock);
    resorter.join();
    EXPECT_TRUE(bResorted.load());
    EXPECT_EQ(Order(queue), (std::vector<const COrvexPrioritable*>{&b, &a}));
    DeleteCriticalSection(&lock);
}

namespace
{
// An item whose priority a test changes behind the queue's back, as overlay drawables that
// answer their mask's order do.
class CPriorityQueueDriftingItem : public COrvexPrioritable
{
public:
    int GetPriority() const override { return m_iShown; }
    int m_iShown = 0;
};
} // namespace

TEST(COrvexPriorityQueueTest, AnItemIsFoundAgainWhereItWentInWhateverItsPriorityNowSays)
{
    OrvexPriorityQueue queue;
    CPriorityQueueDriftingItem a, b;
    a.m_iShown = 1;
    b.m_iShown = 2;
    queue.Insert(&a);
    queue.Insert(&b);
    a.m_iShown = 9;
    queue.Remove(&a);
    EXPECT_EQ(Order(queue), (std::vector<const COrvexPrioritable*>{&b}));
    EXPECT_EQ(a.GetQueues().GetCount(), 0);
    queue.Insert(&a);
    EXPECT_EQ(Order(queue), (std::vector<const COrvexPrioritable*>{&b, &a})) << "placed by the priority it has now";
}

// Many items inserted, removed and re-prioritised at random, the order read between steps,
// against the queue as a plain list sorted by a scan: the same order at every step.
TEST(COrvexPriorityQueueTest, KeepsTheOrderOfAScannedListThroughManyChanges)
{
    constexpr int kItems = 300;
    std::vector<CItem> vItems(kItems);
    std::vector<const COrvexPrioritable*> vModel;
    auto ModelInsert = [&](const COrvexPrioritable* pItem) {
        auto it = vModel.begin();
        while (it != vModel.end() && (*it)->GetPriority() < pItem->GetPriority())
            ++it;
        vModel.insert(it, pItem);
    };
    auto ModelRemove = [&](const COrvexPrioritable* pItem) {
        vModel.erase(std::find(vModel.begin(), vModel.end(), pItem));
    };
    OrvexPriorityQueue queue;
    uint32_t uRandom = 12345;
    auto Next = [&uRandom](uint32_t uRange) {
        uRandom = uRandom * 1664525u + 1013904223u;
        return (uRandom >> 8) % uRange;
    };
    for (int iStep = 0; iStep < 5000; ++iStep)
    {
        CItem& item = vItems[Next(kItems)];
        const bool bIn = queue.Contains(&item);
        switch (Next(3))
        {
        case 0:
            if (!bIn)
            {
                queue.Insert(&item);
                ModelInsert(&item);
            }
            break;
        case 1:
            if (bIn)
            {
                queue.Remove(&item);
                ModelRemove(&item);
            }
            break;
        default:
        {
            const int iPriority = static_cast<int>(Next(7)) - 3;
            if (bIn && iPriority != item.GetPriority())
            {
                ModelRemove(&item);
                item.SetPriority(iPriority);
                ModelInsert(&item);
            }
            else
            {
                item.SetPriority(iPriority);
            }
        }
        }
        if (iStep % 7 == 0)
        {
            ASSERT_EQ(Order(queue), vModel) << "step " << iStep;
        }
    }
    EXPECT_EQ(Order(queue), vModel);
    // Emptied from its end, as the renderer does when it goes.
    while (queue.GetCount() > 0)
        queue.Remove(queue.GetAt(queue.GetCount() - 1));
    for (const CItem& item : vItems)
        EXPECT_EQ(item.GetQueues().GetCount(), 0);
}

TEST(COrvexPriorityQueueTest, ResortingTakesTheLocksOfEveryQueueBeforeThePriorityChanges)
{
    CRITICAL_SECTION firstLock, secondLock;
    InitializeCriticalSection(&firstLock);
    InitializeCriticalSection(&secondLock);
    OrvexPriorityQueue first(5, &firstLock);
    OrvexPriorityQueue second(5, &secondLock);
    CItem a(1), b(2);
    for (OrvexPriorityQueue* pQueue : {&first, &second})
    {
        pQueue->Insert(&a);
        pQueue->Insert(&b);
    }
    // The second queue's reader holds its lock: the change waits for it, in both queues.
    EnterCriticalSection(&secondLock);
    std::thread resorter([&] { a.SetPriority(3); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (a.GetPriority() == 1 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(a.GetPriority(), 1);
    EXPECT_EQ(Order(second), (std::vector<const COrvexPrioritable*>{&a, &b}));
    LeaveCriticalSection(&secondLock);
    resorter.join();
    EXPECT_EQ(Order(first), (std::vector<const COrvexPrioritable*>{&b, &a}));
    EXPECT_EQ(Order(second), (std::vector<const COrvexPrioritable*>{&b, &a}));
    DeleteCriticalSection(&firstLock);
    DeleteCriticalSection(&secondLock);
}

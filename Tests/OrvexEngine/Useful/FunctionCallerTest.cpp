/*
 * Checks when a CFunctionCaller calls its entries and what elapsed time it hands them, for entries
 * counted in updates, entries counted in seconds, and the separate secondary handlers. The fixture
 * numbers the updates from 1 and drives the caller; handlers read that shared number when they are
 * called and log it with the time. Most checks compare a handler's list of updates, so a call that
 * is early, late, doubled or missing shows up there. Some tests change the entries from inside a
 * handler, while an update is still running.
 */
#include "OrvexEngine/Interface/Useful/FunctionCaller.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace
{
// dt of every update in these tests; a power of two keeps the sums exact.
constexpr float kDt = 0.25f;

// Records (update number, time passed) for each call.
struct SHandler
{
    // Keeps a pointer to the fixture's counter, not a copy of its value, so a call logs the update
    // that is running. The counter must outlive the handler.
    explicit SHandler(int* pUpdate) : m_pUpdate(pUpdate) {}

    int* m_pUpdate;
    std::vector<std::pair<int, float>> m_vCalls;
    std::function<void()> m_fnOnCall;

    void OnUpdate(float fElapsed)
    {
        // Logged before the action runs, so the call is on record even when the action removes
        // this handler from the caller.
        m_vCalls.emplace_back(*m_pUpdate, fElapsed);
        if (m_fnOnCall)
            m_fnOnCall();
    }
    // A second member that writes to the same log, so one object can have two entries and their
    // calls still end up in one list.
    void OnOther(float fElapsed) { OnUpdate(fElapsed); }
};

class FunctionCallerTest : public ::testing::Test
{
protected:
    SHandler MakeHandler() { return SHandler(&m_iUpdate); }
    // Raises the number before calling Update, so handlers see 1 in the first update. Numbering
    // carries on between calls: after RunUpdates(7), RunUpdates(1) is update 8.
    void RunUpdates(int iCount, float fDt = kDt)
    {
        for (int i = 0; i < iCount; ++i)
        {
            ++m_iUpdate;
            m_Caller.Update(fDt);
        }
    }
    static std::vector<int> UpdatesOf(const SHandler& handler)
    {
        std::vector<int> vUpdates;
        for (const auto& call : handler.m_vCalls)
            vUpdates.push_back(call.first);
        return vUpdates;
    }

    int m_iUpdate = 0;
    CFunctionCaller m_Caller;
};

struct SFrameCase
{
    int m_iInterval;
    std::vector<int> m_vUpdates;  // updates 1 to 9 on which the handler is called
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// SFrameCase.
void PrintTo(const SFrameCase& frameCase, std::ostream* pStream) { *pStream << "interval " << frameCase.m_iInterval; }

class FunctionCallerFrames : public FunctionCallerTest, public ::testing::WithParamInterface<SFrameCase>
{
};
} // namespace

TEST_P(FunctionCallerFrames, CallsEveryIntervalPlusOneUpdatesWithTheTimeSinceTheLastCall)
{
    const SFrameCase& frameCase = GetParam();
    SHandler handler = MakeHandler();
    m_Caller.Add(&handler, &SHandler::OnUpdate, frameCase.m_iInterval);
    // Nine updates tell the intervals apart: interval 2 calls on 3, 6 and 9, while interval 4
    // calls on 5 and would next call on 10.
    RunUpdates(9);

    EXPECT_EQ(UpdatesOf(handler), frameCase.m_vUpdates);
    // Starting from 0 makes the first call cover the time since the entry was added. With interval
    // 2, the calls on 3 and 6 each get 3 * 0.25 = 0.75.
    int iPrevious = 0;
    for (const auto& call : handler.m_vCalls)
    {
        EXPECT_EQ(call.second, kDt * static_cast<float>(call.first - iPrevious)) << "update " << call.first;
        iPrevious = call.first;
    }
}

INSTANTIATE_TEST_SUITE_P(Intervals, FunctionCallerFrames,
                         ::testing::Values(SFrameCase{0, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, SFrameCase{1, {2, 4, 6, 8}},
                                           SFrameCase{2, {3, 6, 9}}, SFrameCase{4, {5}},
                                           SFrameCase{-1, {1, 2, 3, 4, 5, 6, 7, 8, 9}}),  // time mode, interval 0
                         [](const ::testing::TestParamInfo<SFrameCase>& info) {
                             // Test names may hold only letters, digits and underscores, so -1
                             // needs a name without its sign. Interval 4 becomes Every5Updates.
                             const int iInterval = info.param.m_iInterval;
                             return iInterval < 0 ? std::string("TimeModeWithoutInterval") : "Every" + std::to_string(iInterval + 1) + "Updates";
                         });

TEST_F(FunctionCallerTest, TimeEntriesWaitForTheirIntervalWhateverTheFrameRate)
{
    SHandler handler = MakeHandler();
    m_Caller.AddTimed(&handler, &SHandler::OnUpdate, 0.5f);
    // The first update calls at once; then 0.5 s left, lowered by 0.25 twice, and the update
    // that finds nothing left calls, with the three updates' time.
    RunUpdates(7);
    EXPECT_EQ(UpdatesOf(handler), (std::vector<int>{1, 4, 7}));
    EXPECT_EQ(handler.m_vCalls[0].second, 0.25f);
    EXPECT_EQ(handler.m_vCalls[1].second, 0.75f);

    // A long frame uses up the time at once; the next update calls, with both frames' time.
    handler.m_vCalls.clear();
    // Update 8 lasts four intervals, yet updates 8 and 9 give one call between them: missed
    // intervals are not made up.
    RunUpdates(1, 2.0f);
    RunUpdates(1, 0.125f);
    ASSERT_EQ(UpdatesOf(handler), (std::vector<int>{9}));
    EXPECT_EQ(handler.m_vCalls[0].second, 2.0f + 0.125f);
}

TEST_F(FunctionCallerTest, OneShotEntriesAreCalledOnceAndRemoved)
{
    SHandler handler = MakeHandler();
    // The interval equals dt, so without the one-shot argument the entry would be called on 1, 3
    // and 5.
    m_Caller.AddTimed(&handler, &SHandler::OnUpdate, 0.25f, true);
    RunUpdates(5);
    EXPECT_EQ(UpdatesOf(handler), (std::vector<int>{1}));
    EXPECT_EQ(m_Caller.GetCount(), 0);
}

TEST_F(FunctionCallerTest, RemoveBeforeUpdateTakesEveryEntryOfTheObjectFirst)
{
    SHandler handler = MakeHandler(), other = MakeHandler();
    m_Caller.Add(&handler, &SHandler::OnUpdate, 0);
    m_Caller.Add(&other, &SHandler::OnUpdate, 0);
    // The two entries of handler differ in member and mode, and the entry of other lies between
    // them; removing by object alone has to find both.
    m_Caller.AddTimed(&handler, &SHandler::OnOther, 0.0f);
    m_Caller.Remove(&handler);
    EXPECT_EQ(m_Caller.GetCount(), 3);  // removed at the next update
    RunUpdates(2);
    EXPECT_TRUE(handler.m_vCalls.empty());
    EXPECT_EQ(UpdatesOf(other), (std::vector<int>{1, 2}));
    EXPECT_EQ(m_Caller.GetCount(), 1);
}

TEST_F(FunctionCallerTest, RemoveByMemberTakesOnlyThatEntry)
{
    SHandler handler = MakeHandler();
    m_Caller.Add(&handler, &SHandler::OnUpdate, 1);
    m_Caller.Add(&handler, &SHandler::OnOther, 0);
    m_Caller.Remove(&handler, &SHandler::OnOther);
    m_Caller.Remove(&handler, &SHandler::OnOther);  // nothing left to mark
    RunUpdates(4);
    // Interval 1 calls on every second update. A remaining OnOther entry would add calls on 1 and
    // 3 to the shared log.
    EXPECT_EQ(UpdatesOf(handler), (std::vector<int>{2, 4}));
    EXPECT_EQ(m_Caller.GetCount(), 1);
}

namespace
{
// The virtual destructor and the padding give this base a size, so the SSecondBase part of an
// SBoth has a different address from the SBoth itself.
struct SFirstBase
{
    virtual ~SFirstBase() = default;
    int m_iPadding = 0;
};
struct SSecondBase
{
    virtual ~SSecondBase() = default;
    void OnUpdate(float) { ++m_iCalls; }
    int m_iCalls = 0;
};
struct SBoth : SFirstBase, SSecondBase
{
};
} // namespace

TEST_F(FunctionCallerTest, RemoveFindsAMemberOfASecondBaseByEitherPointer)
{
    SBoth both, other;
    // OnUpdate is declared in SSecondBase, so &SBoth::OnUpdate is a pointer to a member of
    // SSecondBase. Add gets an object of one class and a member of another.
    m_Caller.Add(&both, &SBoth::OnUpdate, 0);
    m_Caller.Add(&other, &SBoth::OnUpdate, 0);
    RunUpdates(1);
    m_Caller.Remove(&both);                             // the pointer given to Add
    m_Caller.Remove(static_cast<SSecondBase*>(&other));  // the base the member belongs to
    RunUpdates(1);
    EXPECT_EQ(both.m_iCalls, 1);
    EXPECT_EQ(other.m_iCalls, 1);
    EXPECT_EQ(m_Caller.GetCount(), 0);
}

TEST_F(FunctionCallerTest, NullObjectsAndMembersAreIgnored)
{
    m_Caller.Add(static_cast<SHandler*>(nullptr), &SHandler::OnUpdate, 0);
    SHandler handler = MakeHandler();
    m_Caller.Add(&handler, static_cast<void (SHandler::*)(float)>(nullptr), 0);
    m_Caller.AddTimed(static_cast<SHandler*>(nullptr), &SHandler::OnUpdate, 1.0f);
    EXPECT_EQ(m_Caller.GetCount(), 0);
    m_Caller.Remove(nullptr);
    RunUpdates(1);
}

TEST_F(FunctionCallerTest, AHandlerThatRemovesALaterEntryKeepsItFromBeingCalled)
{
    // The first handler deletes the second object, whose destructor would remove its entries:
    // the entries must not be called later in the same update.
    SHandler first = MakeHandler(), second = MakeHandler();
    // Runs while second still waits for its turn in update 1. It runs again in update 2, when
    // second has no entry left, and must then change nothing.
    first.m_fnOnCall = [&] { m_Caller.Remove(&second); };
    m_Caller.Add(&first, &SHandler::OnUpdate, 0);
    m_Caller.Add(&second, &SHandler::OnUpdate, 0);
    RunUpdates(2);
    EXPECT_TRUE(second.m_vCalls.empty());
    EXPECT_EQ(UpdatesOf(first), (std::vector<int>{1, 2}));
    EXPECT_EQ(m_Caller.GetCount(), 1);
}

TEST_F(FunctionCallerTest, AHandlerMayRemoveItselfOrAddAnother)
{
    SHandler self = MakeHandler(), added = MakeHandler();
    self.m_fnOnCall = [&] {
        // The entry being called is removed and another is added before the handler returns, so
        // the running update has to cope with both.
        m_Caller.Remove(&self);
        m_Caller.Add(&added, &SHandler::OnUpdate, 0);
    };
    m_Caller.Add(&self, &SHandler::OnUpdate, 0);
    RunUpdates(3);
    EXPECT_EQ(UpdatesOf(self), (std::vector<int>{1}));
    // Added during update 1: first considered in update 2, with the time since it was added.
    EXPECT_EQ(UpdatesOf(added), (std::vector<int>{2, 3}));
    EXPECT_EQ(added.m_vCalls[0].second, kDt);
}

TEST_F(FunctionCallerTest, RemovalSwapsTheLastEntryIntoThePlace)
{
    SHandler a = MakeHandler(), b = MakeHandler(), c = MakeHandler();
    std::vector<char> vOrder;
    a.m_fnOnCall = [&] { vOrder.push_back('a'); };
    b.m_fnOnCall = [&] { vOrder.push_back('b'); };
    c.m_fnOnCall = [&] { vOrder.push_back('c'); };
    for (SHandler* pHandler : {&a, &b, &c})
        m_Caller.Add(pHandler, &SHandler::OnUpdate, 0);
    // c moves from the end into the place of a, so [a, b, c] becomes [c, b]. The order of adding
    // does not hold after a removal.
    m_Caller.Remove(&a);
    RunUpdates(1);
    EXPECT_EQ(vOrder, (std::vector<char>{'c', 'b'}));
}

TEST_F(FunctionCallerTest, SecondaryUpdateFiresTheSecondaryHandlersWithItsDt)
{
    SHandler handler = MakeHandler();
    m_Caller.GetSecondaryFunctors().Add(&handler, &SHandler::OnUpdate);
    // SecondaryUpdate does not go through RunUpdates, so the number is set by hand; the checks
    // look only at the number of calls and the time.
    m_iUpdate = 7;
    m_Caller.SecondaryUpdate(0.01f);
    m_Caller.GetSecondaryFunctors().Remove(&handler, &SHandler::OnUpdate);
    m_Caller.SecondaryUpdate(0.01f);
    ASSERT_EQ(handler.m_vCalls.size(), 1u);
    EXPECT_EQ(handler.m_vCalls[0].second, 0.01f);
}

/*
 * Checks the holders that bind an object to a member and call the pair: single holders with one
 * binding, and lists fired in rounds. Most tests use listeners that append their names to a shared
 * log, which shows which handlers ran and in what order. A listener can carry a one-time action
 * that rebinds, adds, removes or fires from inside a running handler. A table of such cases fires
 * a list twice: the first round shows the effect at once, the second the order left behind. The
 * last test fires from two threads while a third edits the list.
 */
#include "OrvexEngine/Interface/Useful/Functor.h"
#include "Tests/Support/ParamName.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
// A subscriber that writes its name into a shared log and may run one action the first time
// it is called.
struct SListener
{
    // A listener made without a log can be offered to a holder but must not be called, since
    // Record writes through m_pLog.
    SListener(std::string sName = "", std::vector<std::string>* pLog = nullptr) : m_sName(std::move(sName)), m_pLog(pLog) {}

    std::string m_sName;
    std::vector<std::string>* m_pLog;
    std::function<void()> m_fnOnce;

    // The suffix tells the members apart in the log: listener a writes "a" for OnEvent, "a:1" for
    // OnValue(1) and "a!" for OnOther.
    void OnEvent() { Record(""); }
    void OnValue(int iValue) { Record(":" + std::to_string(iValue)); }
    void OnOther() { Record("!"); }

    void Record(const std::string& sSuffix)
    {
        // Logged before the action, so the calls of a nested round come after the call that
        // started it.
        m_pLog->push_back(m_sName + sSuffix);
        if (m_fnOnce)
        {
            // The action leaves the member before it runs, because it may fire the list again and
            // bring this listener back here; still set, it would start itself over. A moved-from
            // std::function has unspecified content, hence the explicit nullptr.
            std::function<void()> fnAction = std::move(m_fnOnce);
            m_fnOnce = nullptr;
            fnAction();
        }
    }
};

// Two bases, so that a member of the second needs an object adjustment.
struct SFunctorFirstBase
{
    virtual ~SFunctorFirstBase() = default;
    int m_iPadding = 0;
};
struct SFunctorSecondBase
{
    virtual ~SFunctorSecondBase() = default;
    void OnSecond() { ++m_iSecondCalls; }
    int m_iSecondCalls = 0;
};
// OnSecond needs the address of the SFunctorSecondBase part and OnOwn that of the whole object, so
// a holder cannot pass one unadjusted address to both.
struct SFunctorBoth : SFunctorFirstBase, SFunctorSecondBase
{
    void OnOwn() { ++m_iOwnCalls; }
    int m_iOwnCalls = 0;
};
} // namespace

// ---------------------------------------------------------------- single holders

TEST(FunctorSingle, BindReplacesAndNullLeavesItUnbound)
{
    std::vector<std::string> vLog;
    SListener first{"first", &vLog}, second{"second", &vLog};
    CFunctorSingle holder;
    holder.Call();  // unbound: nothing
    EXPECT_FALSE(holder.IsBound());

    holder.Bind(&first, &SListener::OnEvent);
    holder.Call();
    holder.Bind(&second, &SListener::OnEvent);
    holder.Call();
    // Binding a null object also drops the binding to second, so the Call below adds nothing to
    // the log.
    holder.Bind(static_cast<SListener*>(nullptr), &SListener::OnEvent);
    EXPECT_FALSE(holder.IsBound());
    holder.Call();
    EXPECT_EQ(vLog, (std::vector<std::string>{"first", "second"}));
}

TEST(FunctorSingle, AHandlerMayRebindItsOwnHolderWhileRunning)
{
    std::vector<std::string> vLog;
    SListener first{"first", &vLog}, second{"second", &vLog};
    CFunctorSingle holder;
    // The binding changes while its own handler is still running, and the new one takes effect
    // with the next Call. The four calls of this test log first, second, second and nothing.
    first.m_fnOnce = [&] { holder.Bind(&second, &SListener::OnEvent); };
    holder.Bind(&first, &SListener::OnEvent);
    holder.Call();
    holder.Call();
    first.m_fnOnce = nullptr;
    second.m_fnOnce = [&] { holder.Unbind(); };
    holder.Call();
    holder.Call();
    EXPECT_EQ(vLog, (std::vector<std::string>{"first", "second", "second"}));
}

TEST(FunctorSingleOneArg, PassesTheArgumentAndRefusesANullObject)
{
    std::vector<std::string> vLog;
    SListener listener{"l", &vLog};
    TFunctorSingleOneArg<int> holder;
    holder.Bind(static_cast<SListener*>(nullptr), &SListener::OnValue);
    // The holder is still unbound after the null object, so the value 1 goes nowhere.
    holder.Call(1);
    holder.Bind(&listener, &SListener::OnValue);
    holder.Call(2);
    EXPECT_EQ(vLog, (std::vector<std::string>{"l:2"}));
}

// A subscriber lets go of a single holder only while the holder is still bound to it.
TEST(FunctorSingle, UnbindIfLeavesAnotherSubscribersBinding)
{
    std::vector<std::string> vLog;
    SListener first{"a", &vLog};
    SListener second{"b", &vLog};
    TFunctorSingleOneArg<int> holder;
    holder.Bind(&first, &SListener::OnValue);
    holder.Bind(&second, &SListener::OnValue);
    // second has taken the holder over, so this request from first must do nothing. A plain Unbind
    // here would cut off second and lose "b:1".
    holder.UnbindIf(&first, &SListener::OnValue);
    holder.Call(1);
    holder.UnbindIf(&second, &SListener::OnValue);
    holder.Call(2);
    EXPECT_FALSE(holder.IsBound());
    EXPECT_EQ(vLog, (std::vector<std::string>{"b:1"}));
}

// ---------------------------------------------------------------- list holders

TEST(FunctorArray, OnlyTheOneArgumentListDropsDuplicates)
{
    std::vector<std::string> vLog;
    SListener listener{"l", &vLog};

    CFunctorArray plain;
    plain.Add(&listener, &SListener::OnEvent);
    plain.Add(&listener, &SListener::OnEvent);
    EXPECT_EQ(plain.GetCount(), 2);

    TFunctorArrayOneArg<int> oneArg;
    oneArg.Add(&listener, &SListener::OnValue);
    oneArg.Add(&listener, &SListener::OnValue);
    EXPECT_EQ(oneArg.GetCount(), 1);

    // The log confirms the counts: the plain list calls its repeated pair twice, the one-argument
    // list once.
    plain.Fire();
    oneArg.Fire(7);
    EXPECT_EQ(vLog, (std::vector<std::string>{"l", "l", "l:7"}));
}

TEST(FunctorArray, RemoveMatchesObjectAndMemberAndMovesTheLastIntoThePlace)
{
    std::vector<std::string> vLog;
    SListener a{"a", &vLog}, b{"b", &vLog}, c{"c", &vLog};
    CFunctorArray holder;
    for (SListener* pListener : {&a, &b, &c})
        holder.Add(pListener, &SListener::OnEvent);
    holder.Add(&a, &SListener::OnOther);

    holder.Remove(&b, &SListener::OnOther);  // no such pair: nothing
    // The last entry fills the gap, so the list becomes [a!, b, c]. In the one-argument list
    // below, [a, b, c] becomes [c, b] in the same way.
    holder.Remove(&a, &SListener::OnEvent);  // the first of [a, b, c, a!]
    holder.Fire();
    EXPECT_EQ(vLog, (std::vector<std::string>{"a!", "b", "c"}));

    vLog.clear();
    TFunctorArrayOneArg<int> oneArg;
    for (SListener* pListener : {&a, &b, &c})
        oneArg.Add(pListener, &SListener::OnValue);
    oneArg.Remove(&a, &SListener::OnValue);
    oneArg.Fire(1);
    EXPECT_EQ(vLog, (std::vector<std::string>{"c:1", "b:1"}));
}

TEST(FunctorArray, MembersOfASecondBaseAreComparedWithTheirAdjustment)
{
    SFunctorBoth both;
    CFunctorArray holder;
    holder.Add(&both, &SFunctorBoth::OnSecond);  // a member of SFunctorSecondBase, on an SFunctorBoth
    holder.Add(&both, &SFunctorBoth::OnOwn);
    holder.Fire();
    EXPECT_EQ(both.m_iSecondCalls, 1);
    EXPECT_EQ(both.m_iOwnCalls, 1);

    // Remove gets the SFunctorBoth pointer again and must arrive at the same pair that Add stored.
    // In the next round OnOwn rises to 2 while OnSecond stays at 1.
    holder.Remove(&both, &SFunctorBoth::OnSecond);
    holder.Fire();
    EXPECT_EQ(both.m_iSecondCalls, 1);
    EXPECT_EQ(both.m_iOwnCalls, 2);
    EXPECT_EQ(holder.GetCount(), 1);
}

TEST(FunctorArray, NullPairsAreReportedAndNotAdded)
{
    // Has to exist before the Add calls to receive their two reports, one for the null object and
    // one for the null member.
    CReportCapture capture;
    CFunctorArray holder;
    holder.Add(static_cast<SListener*>(nullptr), &SListener::OnEvent);
    SListener listener;
    holder.Add(&listener, static_cast<void (SListener::*)()>(nullptr));
    EXPECT_EQ(holder.GetCount(), 0);
    EXPECT_EQ(capture.Count(), 2u);
    holder.Fire();
}

// ---------------------------------------------------------------- changes during a round

namespace
{
struct SReentranceCase
{
    const char* m_szName;
    // The action of the listener at m_iActor, run the first time it is called.
    int m_iActor;
    // The holder and the listeners come in as arguments, so the actions in the table need no
    // captures and can be built before a test creates either.
    std::function<void(TFunctorArrayOneArg<int>&, std::vector<SListener>&)> m_fnAction;
    // Holds what is logged until the outer Fire returns, including the calls of nested rounds.
    std::vector<std::string> m_vFirstRound;
    std::vector<std::string> m_vSecondRound;
};

void PrintTo(const SReentranceCase& reentranceCase, std::ostream* pStream) { *pStream << reentranceCase.m_szName; }

const auto kValue = &SListener::OnValue;

// Listeners a, b, c, d are in the list in that order, plus e (not in the list).
const SReentranceCase kReentranceCases[] = {
    {"a handler removes itself", 1, [](auto& holder, auto& v) { holder.Remove(&v[1], kValue); },
     {"a", "b", "c", "d"}, {"a", "d", "c"}},
    {"a handler removes one not yet called", 1, [](auto& holder, auto& v) { holder.Remove(&v[2], kValue); },
     {"a", "b", "d"}, {"a", "b", "d"}},
    {"a handler removes one already called", 2, [](auto& holder, auto& v) { holder.Remove(&v[0], kValue); },
     {"a", "b", "c", "d"}, {"d", "b", "c"}},
    {"the first handler removes the last", 0, [](auto& holder, auto& v) { holder.Remove(&v[3], kValue); },
     {"a", "b", "c"}, {"a", "b", "c"}},
    {"a handler removes itself and the one after it", 1,
     [](auto& holder, auto& v) {
         // b has been called and c has not. The round goes on with d, which then closes the gap,
         // leaving [a, d].
         holder.Remove(&v[1], kValue);
         holder.Remove(&v[2], kValue);
     },
     {"a", "b", "d"}, {"a", "d"}},
    {"a handler removes every handler", 1,
     [](auto& holder, auto& v) {
         // This takes out c and d before their turn, so the round ends after b and the list is
         // empty.
         for (int i = 0; i < 4; ++i)
             holder.Remove(&v[i], kValue);
     },
     {"a", "b"}, {}},
    {"a handler adds another: called in the same round", 1, [](auto& holder, auto& v) { holder.Add(&v[4], kValue); },
     {"a", "b", "c", "d", "e"}, {"a", "b", "c", "d", "e"}},
    {"a handler adds one already in the list: ignored", 1, [](auto& holder, auto& v) { holder.Add(&v[0], kValue); },
     {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
    {"a handler removes itself and adds itself again", 0,
     [](auto& holder, auto& v) {
         // The removed entry no longer counts as a duplicate, so a is added at the end and called
         // a second time in this round. That last entry then fills the first place, which gives a,
         // b, c, d again.
         holder.Remove(&v[0], kValue);
         holder.Add(&v[0], kValue);
     },
     {"a", "b", "c", "d", "a"}, {"a", "b", "c", "d"}},
    {"a handler adds one and removes one", 2,
     [](auto& holder, auto& v) {
         // e goes behind d and is called in this round. Afterwards it takes the place of a: [a, b,
         // c, d, e] becomes [e, b, c, d].
         holder.Add(&v[4], kValue);
         holder.Remove(&v[0], kValue);
     },
     {"a", "b", "c", "d", "e"}, {"e", "b", "c", "d"}},
    {"a handler fires the list again", 1,
     [](auto& holder, auto&) { holder.Fire(0); },
     {"a", "b", "a", "b", "c", "d", "c", "d"}, {"a", "b", "c", "d"}},
    {"a nested round removes a handler the outer round has not reached", 1,
     [](auto& holder, auto& v) {
         // a has already had its turn in the outer round, so this action runs in the nested one
         // and removes c before either round reaches it. The nested round logs a, b, d, and the
         // outer one goes on with d.
         v[0].m_fnOnce = [&holder, &v] { holder.Remove(&v[2], kValue); };
         holder.Fire(0);
     },
     {"a", "b", "a", "b", "d", "d"}, {"a", "b", "d"}},
};
} // namespace

class FunctorArrayReentrance : public ::testing::TestWithParam<SReentranceCase>
{
};

// The expected rounds require places to stay fixed while a round runs. If c removed a and d moved
// to the front at once, the running round would miss d; instead d is called, and only the second
// round shows d, b, c.
TEST_P(FunctorArrayReentrance, NoHandlerIsSkippedOrRepeated)
{
    const SReentranceCase& reentranceCase = GetParam();
    std::vector<std::string> vLog;
    std::vector<SListener> vListeners;
    for (const char* szName : {"a", "b", "c", "d", "e"})
        vListeners.push_back(SListener{szName, &vLog});

    TFunctorArrayOneArg<int> holder;
    // Addresses are taken only after the vector is full, since a later push_back could move the
    // listeners and leave stale pointers in the list. e stays out, for the actions that add it.
    for (int i = 0; i < 4; ++i)
        holder.Add(&vListeners[i], kValue);
    vListeners[reentranceCase.m_iActor].m_fnOnce = [&] { reentranceCase.m_fnAction(holder, vListeners); };

    // The log records names only; the argument tells nothing here.
    auto names = [&] {
        // Cuts "a:0" down to "a" and empties the log, so the next use sees only the next round.
        std::vector<std::string> vNames;
        for (const std::string& sEntry : vLog)
            vNames.push_back(sEntry.substr(0, sEntry.find(':')));
        vLog.clear();
        return vNames;
    };
    holder.Fire(0);
    EXPECT_EQ(names(), reentranceCase.m_vFirstRound);
    // Each entry is called once in the second round, so its length is also the count expected now.
    // Entries removed during the first round must be gone by this point.
    EXPECT_EQ(holder.GetCount(), static_cast<int>(reentranceCase.m_vSecondRound.size()));
    holder.Fire(0);
    EXPECT_EQ(names(), reentranceCase.m_vSecondRound);
}

INSTANTIATE_TEST_SUITE_P(Cases, FunctorArrayReentrance, ::testing::ValuesIn(kReentranceCases), TestSupport::SCaseName());

TEST(FunctorArray, ANoArgumentListFollowsTheSameRoundRules)
{
    std::vector<std::string> vLog;
    SListener a{"a", &vLog}, b{"b", &vLog}, c{"c", &vLog}, e{"e", &vLog};
    CFunctorArray holder;
    for (SListener* pListener : {&a, &b, &c})
        holder.Add(pListener, &SListener::OnEvent);
    // b leaves and e joins within one call: the first round is a, b, c, e, then e fills the place
    // of b and the second round is a, e, c.
    b.m_fnOnce = [&] {
        holder.Remove(&b, &SListener::OnEvent);
        holder.Add(&e, &SListener::OnEvent);
    };
    holder.Fire();
    holder.Fire();
    EXPECT_EQ(vLog, (std::vector<std::string>{"a", "b", "c", "e", "a", "e", "c"}));
}

// ---------------------------------------------------------------- threads

namespace
{
// Counts calls without atomics: the holder's lock must keep rounds from overlapping.
struct SCounter
{
    void OnTick(int iDelta)
    {
        // exchange returns the old value, so true means another thread is still in here. The flag
        // is cleared after the addition, which keeps the unguarded sum inside the watched stretch.
        if (m_bInside.exchange(true))
            ++m_iOverlaps;
        m_iTotal += iDelta;
        m_bInside = false;
    }
    std::atomic<bool> m_bInside{false};
    std::atomic<int> m_iOverlaps{0};
    long m_iTotal = 0;
};
} // namespace

TEST(FunctorArray, RoundsFromTwoThreadsDoNotOverlapWhileAThirdChangesTheList)
{
    constexpr int kRounds = 2000;
    SCounter counter;
    SCounter visitors[4];
    TFunctorArrayOneArg<int> holder;
    // counter goes in first and stays, so each round calls it once while the visitors come and go
    // behind it.
    holder.Add(&counter, &SCounter::OnTick);

    std::atomic<bool> bFiring{true};
    std::thread changer([&] {
        // The flag is read only between full passes, so the thread ends with the four visitors
        // removed and the count back at 1.
        while (bFiring)
        {
            for (SCounter& visitor : visitors)
                holder.Add(&visitor, &SCounter::OnTick);
            for (SCounter& visitor : visitors)
                holder.Remove(&visitor, &SCounter::OnTick);
        }
    });
    std::thread firstFirer([&] {
        for (int i = 0; i < kRounds; ++i)
            holder.Fire(1);
    });
    std::thread secondFirer([&] {
        for (int i = 0; i < kRounds; ++i)
            holder.Fire(1);
    });
    firstFirer.join();
    secondFirer.join();
    // Cleared only after both firing threads have ended, so the list can keep changing for as long
    // as rounds are running.
    bFiring = false;
    changer.join();

    // Two threads with 2000 rounds each and an argument of 1 make 4000; an addition lost to
    // overlapping rounds would leave the sum short.
    EXPECT_EQ(counter.m_iTotal, 2 * kRounds);
    EXPECT_EQ(counter.m_iOverlaps, 0);
    EXPECT_EQ(holder.GetCount(), 1);
}

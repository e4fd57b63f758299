/*
 * Tests the order in which a callback calls its handlers, and what happens when handlers change
 * the list while it is being triggered. Handlers push their names into a log owned by the test, so
 * the expected log is the exact order of calls. An action given to a handler runs inside its call,
 * which is how removals, additions and nested triggers happen in mid-trigger. The last test checks
 * which engine callbacks record a frame phase.
 */
#include "Tests/Platform/Vision/VisionFixture.h"

#include "Platform/Vision/VisCallback.h"
#include "Platform/Vision/VisCallbackManager.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
// A handler that logs its name and may act while it is called.
class CLoggingHandler : public IVisCallbackHandler_cl
{
public:
    // The log is kept by reference, so it must outlive the handler; the tests declare it first.
    CLoggingHandler(std::string sName, std::vector<std::string>& log, int iKey = 0)
        : m_sName(std::move(sName)), m_Log(log), m_iKey(iKey)
    {
    }
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
    {
        // The name goes in before the action runs, so entries of a nested trigger follow the entry
        // of the handler that started it.
        m_Log.push_back(m_sName);
        m_pLastData = pData;
        if (m_Action)
            m_Action();
    }
    int GetCallbackSortingKey(VisCallback_cl*) override { return m_iKey; }

    std::function<void()> m_Action;
    // Not owned. The tests read through it only when it points to their own data object.
    IVisCallbackDataObject_cl* m_pLastData = nullptr;

private:
    std::string m_sName;
    std::vector<std::string>& m_Log;
    int m_iKey;
};
} // namespace

TEST(VisCallback, HandlersRunBySortingKeyThenRegistrationOrder)
{
    std::vector<std::string> log;
    CLoggingHandler a("a", log, 5), b("b", log, -1), c("c", log, 5), d("d", log, 0);
    VisCallback_cl callback;
    callback += &a;
    callback += &b;
    callback += &c;
    callback += &d;
    callback += &a; // a second registration keeps one
    EXPECT_EQ(callback.GetCallbackCount(), 4);
    callback.TriggerCallbacks();
    // The keys sort as -1, 0, 5, 5: b, d, then a before c because a was registered first.
    EXPECT_EQ(log, (std::vector<std::string>{"b", "d", "a", "c"}));
}

TEST(VisCallback, DataObjectIsPassedOrMadeNamingTheSender)
{
    std::vector<std::string> log;
    CLoggingHandler a("a", log);
    VisCallback_cl callback;
    callback.RegisterCallback(&a);
    callback.TriggerCallbacks();
    ASSERT_NE(a.m_pLastData, nullptr);
    VisRendererNodeDataObject_cl data(&callback, nullptr);
    callback.TriggerCallbacks(&data);
    EXPECT_EQ(a.m_pLastData, &data);
    EXPECT_EQ(a.m_pLastData->m_pSender, &callback);
}

TEST(VisCallback, ChangesDuringATriggerApplyAsTheyHappen)
{
    std::vector<std::string> log;
    CLoggingHandler a("a", log), b("b", log), c("c", log), late("late", log);
    VisCallback_cl callback;
    callback += &a;
    callback += &b;
    callback += &c;
    // a removes itself and c, and adds a newcomer: c is skipped now, the newcomer waits.
    a.m_Action = [&] {
        callback -= &a;
        callback -= &c;
        callback += &late;
    };
    callback.TriggerCallbacks();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    log.clear();
    callback.TriggerCallbacks();
    EXPECT_EQ(log, (std::vector<std::string>{"b", "late"}));
    EXPECT_FALSE(callback.IsRegistered(&a));
}

TEST(VisCallback, AHandlerRemovedAndAddedAgainDuringATriggerRunsOnceAtItsNewPlace)
{
    std::vector<std::string> log;
    CLoggingHandler a("a", log), b("b", log);
    VisCallback_cl callback;
    callback += &a;
    callback += &b;
    a.m_Action = [&] {
        callback -= &b;
        callback += &b;
    };
    callback.TriggerCallbacks();
    // The new registration of b counts as a newcomer, so the running trigger passes over it.
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST(VisCallback, ATriggerFromAHandlerSeesTheSameHandlersAndChangesSettleAfterTheOuterOne)
{
    std::vector<std::string> log;
    CLoggingHandler a("a", log), b("b", log), c("c", log), late("late", log);
    VisCallback_cl callback;
    callback += &a;
    callback += &b;
    callback += &c;
    int iDepth = 0;
    // The first a triggers again; inside, b removes c and adds a newcomer.
    a.m_Action = [&] {
        // The first call sees 0 and triggers; the nested call sees 1 and does not, which ends the
        // recursion.
        if (iDepth++ == 0)
            callback.TriggerCallbacks();
    };
    b.m_Action = [&] {
        callback -= &c;
        callback += &late;
    };
    callback.TriggerCallbacks();
    // The outer a logs, the nested trigger logs a and b, then the outer one goes on to b. By then
    // c is removed, and b's second removal and addition change nothing more.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "b", "b"}));
    EXPECT_EQ(callback.GetCallbackCount(), 3);
    EXPECT_TRUE(callback.IsRegistered(&late));
    log.clear();
    b.m_Action = nullptr;
    callback.TriggerCallbacks();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "late"}));
}

TEST(VisCallback, FrameCallbacksRecordTheirPhase)
{
    VisionTestAccess::ClearFramePhases();
    Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
    Vision::Callbacks.OnRendererNodeChanged.TriggerCallbacks();
    Vision::Callbacks.OnFrameUpdatePreRender.TriggerCallbacks();
    // OnRendererNodeChanged adds no phase, so three triggers leave two entries.
    EXPECT_EQ(VisionTestAccess::GetFramePhases(),
              (std::vector<VisFramePhase_e>{VIS_PHASE_UPDATE_SCENE_CALLBACK, VIS_PHASE_PRE_RENDER_CALLBACK}));
    VisionTestAccess::ClearFramePhases();
}

/*
 * Checks how the error manager relays engine messages to its filters: the value returned, the
 * order and content of the calls, and what happens when the list changes during a relay. The test
 * filters append to one call list owned by the test, so a single vector shows the order across
 * several filters. Two tests hand the static relay a manager directly, while another reports
 * through Vision::Error and so depends on the registration that lasts as long as the manager does.
 */
#include "Game/VNManagers/ErrorManager/VNErrorManager.h"

#include "Platform/Vision/VisError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct SErrorRelayCall
{
    int iFilter;
    // Held as a copy, so the record stays valid after the relayed pointer is gone.
    std::string sText;
    int iKind;
};

class CErrorRelayTestFilter : public IBaseFilter
{
public:
    CErrorRelayTestFilter(int iId, std::vector<SErrorRelayCall>& calls) : m_iId(iId), m_Calls(calls) {}
    void OnMessage(const char* szText, int iKind) override { m_Calls.push_back({m_iId, szText, iKind}); }

private:
    int m_iId;
    // A reference to the test's list, which must outlive the filter; the tests therefore declare
    // the list first.
    std::vector<SErrorRelayCall>& m_Calls;
};
} // namespace

TEST(EngineErrorRelay, ReturnsOneWithANullManagerOrNoFilters)
{
    EXPECT_EQ(CVNErrorManager::EngineErrorRelay("text", VIS_MESSAGETYPE_ERROR, nullptr), 1);
    EXPECT_EQ(CVNErrorManager::EngineErrorRelay(nullptr, VIS_MESSAGETYPE_INFO, nullptr), 1);
    CVNErrorManager manager;
    EXPECT_EQ(CVNErrorManager::EngineErrorRelay("text", VIS_MESSAGETYPE_WARNING, &manager), 1);
}

TEST(EngineErrorRelay, EveryFilterSeesTheSameTextAndKindInListOrderUnknownTypesAsErrors)
{
    struct SCase
    {
        int iType;
        int iKind;
    };
    // Types 0 to 2 keep their number as the kind; anything outside, negative or large, becomes 2,
    // so 1000 is expected as an error.
    const SCase aCases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {-1, 2}, {1000, 2}};
    for (const SCase& c : aCases)
    {
        std::vector<SErrorRelayCall> calls;
        CErrorRelayTestFilter first(1, calls), second(2, calls), third(3, calls);
        CVNErrorManager manager;
        // Added as 2, 1, 3, so list order differs from both the ids and the order of declaration,
        // and a relay following either of those would fail.
        manager.AddFilter(&second);
        manager.AddFilter(&first);
        manager.AddFilter(&third);
        EXPECT_EQ(CVNErrorManager::EngineErrorRelay("Shader missing", static_cast<VisMessageType_e>(c.iType), &manager),
                  1);
        // Stops the test here on a wrong count, since the loop below indexes three entries.
        ASSERT_EQ(calls.size(), 3u) << c.iType;
        const int aiOrder[] = {2, 1, 3};
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(calls[i].iFilter, aiOrder[i]);
            EXPECT_EQ(calls[i].sText, "Shader missing");
            EXPECT_EQ(calls[i].iKind, c.iKind) << "type " << c.iType;
        }
    }
}

TEST(EngineErrorRelay, TheManagerRegistersWithTheEngineErrorsWhileItLives)
{
    std::vector<SErrorRelayCall> calls;
    CErrorRelayTestFilter filter(1, calls);
    Vision::Error.SetOutput(false, false);
    // Compared as a difference, so callbacks registered elsewhere do not matter.
    const int iBefore = Vision::Error.GetCallbackCount();
    {
        CVNErrorManager manager;
        manager.AddFilter(&filter);
        EXPECT_EQ(Vision::Error.GetCallbackCount(), iBefore + 1);
        // The filter must receive the finished text, "low memory 5", not the format string.
        Vision::Error.Warning("low memory %d", 5);
        Vision::Error.Error("no file");
        Vision::Error.SystemMessage("movie log");
    }
    EXPECT_EQ(Vision::Error.GetCallbackCount(), iBefore);
    // The manager has been destroyed by the end of the block, so this report must not add a fourth
    // call.
    Vision::Error.Error("after");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].sText, "low memory 5");
    EXPECT_EQ(calls[0].iKind, 1);
    EXPECT_EQ(calls[1].sText, "no file");
    EXPECT_EQ(calls[1].iKind, 2);
    EXPECT_EQ(calls[2].sText, "movie log");
    EXPECT_EQ(calls[2].iKind, 0);
}

namespace
{
// Sees a message, then removes the filters it was given (itself among them, if so) from its
// manager.
class CRemovingFilter : public IBaseFilter
{
public:
    CRemovingFilter(int iId, std::vector<SErrorRelayCall>& calls, CVNErrorManager& manager)
        : m_iId(iId), m_Calls(calls), m_Manager(manager)
    {
    }
    void OnMessage(const char* szText, int iKind) override
    {
        // Recorded before the removals, so the filter's own call counts even when it removes
        // itself.
        m_Calls.push_back({m_iId, szText, iKind});
        for (IBaseFilter* pFilter : m_vToRemove)
            m_Manager.RemoveFilter(pFilter);
    }
    std::vector<IBaseFilter*> m_vToRemove;

private:
    int m_iId;
    std::vector<SErrorRelayCall>& m_Calls;
    CVNErrorManager& m_Manager;
};
} // namespace

// A filter may remove itself or others while it sees a message: the ones after it are still
// called once, and one removed before its turn is not called.
TEST(EngineErrorRelay, AFilterThatRemovesFiltersLeavesTheRestOfTheListCalledOnce)
{
    std::vector<SErrorRelayCall> calls;
    CVNErrorManager manager;
    CErrorRelayTestFilter before(1, calls), after(3, calls), removed(4, calls), last(5, calls);
    CRemovingFilter remover(2, calls, manager);
    // Filled in after construction because the list holds the remover's own address.
    remover.m_vToRemove = {&remover, &removed};
    for (IBaseFilter* pFilter : std::vector<IBaseFilter*>{&before, &remover, &after, &removed, &last})
        manager.AddFilter(pFilter);

    CVNErrorManager::EngineErrorRelay("first", VIS_MESSAGETYPE_ERROR, &manager);
    std::vector<int> vCalled;
    for (const SErrorRelayCall& call : calls)
        vCalled.push_back(call.iFilter);
    // Filter 2 was already running when it left the list, so it appears; filter 4 was removed
    // before its turn and does not. Five filters less two leaves three.
    EXPECT_EQ(vCalled, (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(manager.GetFilterCount(), 3);

    calls.clear();
    CVNErrorManager::EngineErrorRelay("second", VIS_MESSAGETYPE_ERROR, &manager);
    vCalled.clear();
    for (const SErrorRelayCall& call : calls)
        vCalled.push_back(call.iFilter);
    EXPECT_EQ(vCalled, (std::vector<int>{1, 3, 5}));
}

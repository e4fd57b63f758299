// The group orders' search of their target entries: the first or the last entry for a target,
// -1 without one, never reading outside the list.
#include "Game/Controllers/AI/GroupOrder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct STargetEntry
{
    const CInteractiveObject* m_pTarget;
};

// A list that fails the test when read outside its entries.
class CCheckedTargets
{
public:
    explicit CCheckedTargets(std::vector<STargetEntry> vEntries) : m_vEntries(std::move(vEntries)) {}
    int GetCount() const { return static_cast<int>(m_vEntries.size()); }
    const STargetEntry& operator[](int i) const
    {
        if (i < 0 || i >= GetCount())
        {
            ADD_FAILURE() << "entry " << i << " read in a list of " << GetCount();
            return m_Outside;
        }
        return m_vEntries[static_cast<size_t>(i)];
    }

private:
    std::vector<STargetEntry> m_vEntries;
    STargetEntry m_Outside{nullptr};
};
} // namespace

TEST(GroupOrderHelpers, FindTargetEntryGivesTheFirstOrLastEntryOrMinusOne)
{
    // Addresses only compared, never followed.
    const auto* pA = reinterpret_cast<const CInteractiveObject*>(0x1000);
    const auto* pB = reinterpret_cast<const CInteractiveObject*>(0x2000);
    const auto* pAbsent = reinterpret_cast<const CInteractiveObject*>(0x3000);
    const CCheckedTargets targets({{pA}, {pB}, {pA}, {pB}});
    EXPECT_EQ(GroupOrders::FindTargetEntry(targets, pA, false), 0);
    EXPECT_EQ(GroupOrders::FindTargetEntry(targets, pA, true), 2);
    EXPECT_EQ(GroupOrders::FindTargetEntry(targets, pB, false), 1);
    EXPECT_EQ(GroupOrders::FindTargetEntry(targets, pB, true), 3);
    EXPECT_EQ(GroupOrders::FindTargetEntry(targets, pAbsent, false), -1);
    EXPECT_EQ(GroupOrders::FindTargetEntry(targets, pAbsent, true), -1);
    EXPECT_EQ(GroupOrders::FindTargetEntry(CCheckedTargets({}), pA, true), -1);
}

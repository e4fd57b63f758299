// The random-action manager's timers: a tank shoots in the frame its countdown reaches zero,
// exactly zero included, and not a frame before.
#include "Game/VNManagers/RandomActionManager/RandomActionManager.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// The mission's objects as the manager looks them up: one ground vehicle named "Tank".
class CTankOnlyObjects : public IObjectAccess
{
public:
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    CInteractiveObject* GetInteractiveObject(const char* szName) override
    {
        return szName && std::strcmp(szName, "Tank") == 0 ? &m_Tank : nullptr;
    }
    GameObjectsTest::CPartsObject m_Tank{EOT_VEHICLE};
};
} // namespace

// Without a spread the countdown is the interval; steps that add up to it exactly fire in the
// last of them, steps that stop short of it do not, and the timer starts over.
TEST(CRandomActionManagerTest, ACountdownThatLandsOnZeroFiresInThatFrame)
{
    struct SCase
    {
        float m_fInterval;
        std::vector<float> m_vSteps;
        std::vector<int> m_vShotsAfter;
    };
    const SCase aCases[] = {
        {1.0f, {1.0f}, {1}},
        {1.0f, {0.5f, 0.5f}, {0, 1}},
        {0.75f, {0.25f, 0.25f, 0.25f}, {0, 0, 1}},
        {2.0f, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {0, 0, 0, 1, 1}},
        {1.0f, {0.5f, 0.375f}, {0, 0}},
    };
    for (const SCase& c : aCases)
    {
        CTankOnlyObjects objects;
        objects.m_Tank.AddPart(10.0f);
        CRandomActionManager manager(&objects);
        ASSERT_TRUE(manager.AddTankShooting("Tank", c.m_fInterval, 0.0f, 0.0f, 0.0f));
        ASSERT_EQ(manager.GetEntryCount(), 1);
        ASSERT_EQ(manager.GetEntry(0)->m_fCountdown, c.m_fInterval);
        for (size_t i = 0; i < c.m_vSteps.size(); ++i)
        {
            manager.Update(c.m_vSteps[i]);
            EXPECT_EQ(manager.GetShotCount(), c.m_vShotsAfter[i]) << "interval " << c.m_fInterval << " step " << i;
        }
        if (manager.GetShotCount() == 1 && c.m_vShotsAfter.size() == 1)
        {
            EXPECT_EQ(manager.GetEntry(0)->m_fCountdown, c.m_fInterval) << "drawn again";
        }
    }
}

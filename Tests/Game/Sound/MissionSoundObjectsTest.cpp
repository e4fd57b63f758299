// The shot timer beside the mission sound: timers by id, activation, alternating sounds and the
// game's pause; and the sound entity class.
#include "Game/Sound/AsyncMachinegun.h"
#include "Game/Sound/MultiListenerSound.h"

#include "Game/GlobalData/GlobalData.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Steps a set of shot timers by hand and records each sound number passed to OnShot; a short
// second test checks that the multi-listener sound is an entity. The step lengths add up against a
// timer's interval, so their order matters. The pause is read from the global session, which the
// test has to switch back itself.
class CRecordingMachinegun : public CAsyncMachinegun
{
public:
    void OnShot(int32_t iSound) override { m_vShots.push_back(iSound); }
    std::vector<int32_t> m_vShots;
};
} // namespace

TEST(CAsyncMachinegunTest, ActiveTimersFireEveryIntervalAlternatingTheirSoundsExceptWhilePaused)
{
    CRecordingMachinegun gun;
    EXPECT_EQ(gun.AddTimer(7, 1, CAsyncMachinegun::NO_SOUND, 0.5f), 0);
    EXPECT_EQ(gun.AddTimer(9, 2, 3, 0.5f), 1);
    // The existing timer's index comes back and its settings stay: the shot from timer 7 at the
    // end is sound 1, not 4.
    EXPECT_EQ(gun.AddTimer(7, 4, 5, 1.0f), 0) << "an id already there";
    EXPECT_EQ(gun.GetTimer(7)->m_iValue, 30);
    gun.Update(1.0f);
    EXPECT_TRUE(gun.m_vShots.empty()) << "inactive";
    gun.SetTimerActive(9, true);
    gun.Update(0.01f);
    EXPECT_EQ(gun.m_vShots, (std::vector<int32_t>{2})) << "an activated timer fires on its next update";
    gun.Update(0.3f);
    EXPECT_EQ(gun.m_vShots.size(), 1u);
    // Since the first shot 0.3 + 0.3 = 0.6 has passed, more than the interval of 0.5, so the
    // second sound, 3, is due.
    gun.Update(0.3f);
    gun.Update(0.5f);
    EXPECT_EQ(gun.m_vShots, (std::vector<int32_t>{2, 3, 2}));
    CGlobalData::GetInstance()->m_session.m_bPaused = true;
    gun.Update(5.0f);
    CGlobalData::GetInstance()->m_session.m_bPaused = false;
    EXPECT_EQ(gun.m_vShots.size(), 3u) << "paused";
    gun.SetTimerActive(7, true);
    gun.RemoveTimer(9);
    gun.Update(0.01f);
    EXPECT_EQ(gun.m_vShots.back(), 1);
    EXPECT_EQ(gun.GetTimerCount(), 1);
    // Sounds 2, 3, 2 and 1 make four shots; removing timer 9 does not take back its three.
    EXPECT_EQ(gun.GetShotCount(), 4);
    EXPECT_EQ(gun.GetValue(), 0);
    EXPECT_FALSE(gun.GetFlag());
}

TEST(CMultiListenerSoundTest, IsAnEntity)
{
    CMultiListenerSound sound;
    CEntity3D* pEntity = &sound;
    EXPECT_NE(pEntity, nullptr);
}

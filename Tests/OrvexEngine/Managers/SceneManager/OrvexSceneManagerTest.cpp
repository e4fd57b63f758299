// The scene manager's curtain: a new curtain starts hidden; one set while the current curtain
// shows waits until that one is hidden.
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "Tests/Support/RecordingCurtain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Events = std::vector<std::string>;

TEST(OrvexSceneManagerTest, NewCurtainTakesOverOnlyOnceTheCurrentOneIsHidden)
{
    CEventLog log;
    COrvexSceneManager manager;
    auto* pFirst = new CRecordingCurtain("first", &log);
    manager.SetCurtain(pFirst);
    EXPECT_EQ(log.Take(), (Events{"first Init", "first HideImmediately"}));
    EXPECT_EQ(manager.GetCurrentCurtain(), pFirst);

    // The first curtain covers: a second one waits, and a third replaces the waiting one.
    pFirst->SetState(COverlayCurtain::CURTAIN_COVERING);
    manager.SetCurtain(new CRecordingCurtain("second", &log));
    manager.SetCurtain(new CRecordingCurtain("third", &log));
    EXPECT_EQ(log.Take(), (Events{"second deleted"}));
    manager.Update(0.1f);
    EXPECT_EQ(manager.GetCurrentCurtain(), pFirst);
    EXPECT_TRUE(log.Take().empty());

    // Once the first is hidden, the next frame makes the waiting one current.
    pFirst->SetState(COverlayCurtain::CURTAIN_HIDDEN);
    manager.Update(0.1f);
    EXPECT_EQ(log.Take(), (Events{"third Init", "third HideImmediately", "first DeInit", "first deleted"}));
    ASSERT_NE(manager.GetCurrentCurtain(), nullptr);
    EXPECT_EQ(manager.GetCurrentCurtain()->GetState(), COverlayCurtain::CURTAIN_HIDDEN);

    manager.UpdateCurtain(0.25f);
    EXPECT_EQ(static_cast<CRecordingCurtain*>(manager.GetCurrentCurtain())->Steps(), (std::vector<float>{0.25f}));
}
} // namespace

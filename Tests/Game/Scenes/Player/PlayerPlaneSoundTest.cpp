// A player's plane: its sound model plays the player's set and hears the bullets the hit tests
// find passing it, until the player leaves the plane or goes.
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/HitTestManager.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class CPlayerPlaneSoundObjects : public IObjectAccess
{
public:
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
};

// A plane of type 0 with its sound model (made with its description).
std::unique_ptr<CBasePlane> PlayerPlaneSoundPlane()
{
    CReportCapture reports; // the type's record is not in the test's data
    auto pPlane = std::make_unique<CBasePlane>(0);
    SInteractiveObjectDesc desc;
    desc.m_eObjectType = EOT_PLANE;
    desc.m_iTypeIndex = 0;
    pPlane->SetDescription(desc);
    return pPlane;
}
} // namespace

TEST(CPlayerPlaneSoundTest, ThePlayersPlaneHearsFlybysInThePlayersSoundSetUntilThePlayerLeavesIt)
{
    CPlayerPlaneSoundObjects objects;
    CHitTestManager hitTests(&objects);
    std::unique_ptr<CBasePlane> pFirst = PlayerPlaneSoundPlane(), pSecond = PlayerPlaneSoundPlane();
    ASSERT_NE(pFirst->GetSoundModel(), nullptr);
    {
        CPlayer player(&objects, 0, 1, true);
        EXPECT_FALSE(hitTests.GetHitEvent().IsBound());
        player.SetPlane(pFirst.get());
        EXPECT_TRUE(hitTests.GetHitEvent().IsBound());
        EXPECT_TRUE(pFirst->GetSoundModel()->IsPlayer());
        EXPECT_FALSE(pSecond->GetSoundModel()->IsPlayer());
        player.SetPlane(nullptr);
        EXPECT_FALSE(hitTests.GetHitEvent().IsBound()) << "a plane left hears no more fly-bys";
        player.SetPlane(pSecond.get());
        EXPECT_TRUE(hitTests.GetHitEvent().IsBound());
        EXPECT_TRUE(pSecond->GetSoundModel()->IsPlayer());
    }
    EXPECT_FALSE(hitTests.GetHitEvent().IsBound()) << "the player gone";
    CVNLuaInterface::DestroyInstance();
}

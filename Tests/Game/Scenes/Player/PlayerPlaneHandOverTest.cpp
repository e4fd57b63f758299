// A player taking over a plane hands the plane's cockpit to the plane's controller manager
// once per plane taken; taking the plane it already flies hands nothing over.
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Tests/Game/Scenes/Player/PlayerTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using CPlayerPlaneHandOverTest = PlayerTest::CPlayerFixture;

// The test compares the hand-over counts of two controller managers around four steps. The first
// plane's count goes from 0 to 1 when it is taken, stays 1 when it is taken again, and is still 1
// after the player has moved to the second plane, whose own count is then 1.
TEST_F(CPlayerPlaneHandOverTest, EachPlaneTakenIsHandedToItsControllerManagerOnce)
{
    m_pPlayer = std::make_unique<CPlayer>(&m_Objects, 0, 1, true);
    CBasePlane* pFirst = MakePlane();
    CBasePlane* pSecond = MakePlane();
    CPlaneControllerManager* pFirstControllers = pFirst->GetControllerManager();
    CPlaneControllerManager* pSecondControllers = pSecond->GetControllerManager();
    // Both managers are used through these pointers below, so a missing one ends the test here and
    // not in a null dereference.
    ASSERT_NE(pFirstControllers, nullptr);
    ASSERT_NE(pSecondControllers, nullptr);
    EXPECT_EQ(pFirstControllers->GetPlaneHandOvers(), 0) << "no player yet";

    m_pPlayer->SetPlane(pFirst);
    EXPECT_EQ(pFirstControllers->GetPlaneHandOvers(), 1);
    // The manager and its AI pilot must both point at the plane's own ICockpit base, hence the
    // cast before the comparison.
    EXPECT_EQ(pFirstControllers->GetCockpit(), static_cast<ICockpit*>(pFirst));
    EXPECT_EQ(pFirstControllers->GetAIPilot()->GetCockpit(), static_cast<ICockpit*>(pFirst));
    EXPECT_EQ(pFirstControllers->GetControlOwner(), CPlaneControllerManager::OWNER_MANUAL);

    m_pPlayer->SetPlane(pFirst);
    EXPECT_EQ(pFirstControllers->GetPlaneHandOvers(), 1) << "the plane flown already";

    m_pPlayer->SetPlane(pSecond);
    EXPECT_EQ(pSecondControllers->GetPlaneHandOvers(), 1);
    EXPECT_EQ(pSecondControllers->GetCockpit(), static_cast<ICockpit*>(pSecond));
    EXPECT_EQ(pFirstControllers->GetPlaneHandOvers(), 1);
}

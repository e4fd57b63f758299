// A player taking over a plane hands the plane's cockpit to the plane's controller manager
// once per plane taken; taking the plane it already flies hands nothing over.
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
class CHandOverObjects : public IObjectAccess
{
public:
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
};

class CPlayerPlaneHandOverTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        m_pPlayer.reset();
        m_vPlanes.clear();
        CVNLuaInterface::DestroyInstance();
    }

    CBasePlane* MakePlane()
    {
        CReportCapture reports; // the type's record is not in the test's data
        m_vPlanes.push_back(std::make_unique<CBasePlane>(1));
        CBasePlane* pPlane = m_vPlanes.back().get();
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_iPlayer = 1;
        desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
        pPlane->SetDescription(desc);
        pPlane->SetPlaneState(EPS_FLYING);
        return pPlane;
    }

    CHandOverObjects m_Objects;
    std::vector<std::unique_ptr<CBasePlane>> m_vPlanes;
    std::unique_ptr<CPlayer> m_pPlayer;
};
} // namespace

TEST_F(CPlayerPlaneHandOverTest, EachPlaneTakenIsHandedToItsControllerManagerOnce)
{
    m_pPlayer = std::make_unique<CPlayer>(&m_Objects, 0, 1, true);
    CBasePlane* pFirst = MakePlane();
    CBasePlane* pSecond = MakePlane();
    CPlaneControllerManager* pFirstControllers = pFirst->GetControllerManager();
    CPlaneControllerManager* pSecondControllers = pSecond->GetControllerManager();
    ASSERT_NE(pFirstControllers, nullptr);
    ASSERT_NE(pSecondControllers, nullptr);
    EXPECT_EQ(pFirstControllers->GetPlaneHandOvers(), 0) << "no player yet";

    m_pPlayer->SetPlane(pFirst);
    EXPECT_EQ(pFirstControllers->GetPlaneHandOvers(), 1);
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

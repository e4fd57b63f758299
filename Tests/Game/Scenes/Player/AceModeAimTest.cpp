// Ace mode's aim: the player's axes move the offset of the AI pilot's aim point around the
// target at up to (lateral + 5) per second, within a reach from the target's distance off the
// line of flight (a tenth of the distance for a ground target, at most 15); released, the
// offset stays. The controller manager makes one controller whatever the device type.
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/Player/AceModeControllerManager.h"
#include "Game/Scenes/BaseScene/Player/AceModeHelper.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
std::unique_ptr<CBasePlane> AceAimPlane(const OrvexVector3f& vPosition)
{
    CReportCapture reports; // the type's record is not in the test's data
    auto pPlane = std::make_unique<CBasePlane>(1);
    SInteractiveObjectDesc desc;
    desc.m_eObjectType = EOT_PLANE;
    pPlane->SetDescription(desc);
    pPlane->SetPosition(vPosition);
    pPlane->SetOrientation(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
    return pPlane;
}
} // namespace

TEST(CAceModeAimTest, TheOffsetMovesWithTheAxesStaysWithinItsReachAndPersists)
{
    CPhysicsData& physics = CGlobalData::GetInstance()->m_physicsData;
    const CPhysicsData::SAceMode saved = physics.m_aAceMode[1];
    for (CPhysicsData::SAceMode& ace : physics.m_aAceMode)
        ace.m_fAimingRangeMultiplier = 1.0f;
    struct SCase
    {
        const char* m_szName;
        bool m_bPlaneTarget;
        OrvexVector3f m_vTarget;
        float m_fLimit; // the offset's reach
    };
    const SCase aCases[] = {
        {"plane 8 off the line", true, OrvexVector3f(500.0f, 8.0f, 0.0f), 8.0f},
        {"plane far off the line", true, OrvexVector3f(500.0f, 100.0f, 0.0f), 15.0f},
        {"ship 60 away", false, OrvexVector3f(60.0f, 0.0f, 0.0f), 6.0f},
        {"ship 1000 away", false, OrvexVector3f(1000.0f, 0.0f, 0.0f), 15.0f},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        std::unique_ptr<CBasePlane> pOwn = AceAimPlane(OrvexVector3f(0.0f, 0.0f, 0.0f));
        std::unique_ptr<CBasePlane> pTargetPlane = AceAimPlane(c.m_vTarget);
        GameObjectsTest::CPartsObject ship(EOT_SHIP);
        ship.SetPosition(c.m_vTarget);
        CInteractiveObject* pTarget = c.m_bPlaneTarget ? static_cast<CInteractiveObject*>(pTargetPlane.get()) : &ship;
        CAceModeHelper ace(0);
        ace.SetPlane(pOwn.get());
        ace.SetTarget(pTarget);
        CAceModeControllerManager& manager = *ace.GetControllerManager();
        manager.SetManualControllerType(CControllerManager::EMCT_KEYBOARD_MOUSE);
        manager.SetControlOwner(1);
        ASSERT_NE(nullptr, manager.GetActiveController());
        manager.GetActiveController()->OnAxisSignal(0, -1.0f);
        manager.GetActiveController()->OnAxisSignal(1, 1.0f);
        manager.GetActiveController()->OnAxisSignal(2, 1.0f); // not an aim axis
        for (int i = 0; i < 100; ++i)
            manager.Update(0.05f);
        EXPECT_NEAR(c.m_fLimit, ace.GetAimOffset().x, 1e-3f);
        EXPECT_NEAR(-c.m_fLimit, ace.GetAimOffset().y, 1e-3f);
        // The aim point: the target moved by the offset along the side and up axes.
        const OrvexVector3f vAim = ace.GetKillOrderOffset();
        EXPECT_NEAR(c.m_vTarget.y + c.m_fLimit, vAim.y, 1e-2f);
        EXPECT_NEAR(c.m_vTarget.z - c.m_fLimit, vAim.z, 1e-2f);
        // Released: the offset stays.
        manager.GetActiveController()->OnAxisSignal(0, 0.0f);
        manager.GetActiveController()->OnAxisSignal(1, 0.0f);
        manager.Update(0.05f);
        EXPECT_NEAR(c.m_fLimit, ace.GetAimOffset().x, 1e-3f);
        // A new type makes a new controller; the same type keeps the one there is.
        CAceModeManualController* pBefore = manager.GetManualController();
        manager.SetManualControllerType(CControllerManager::EMCT_KEYBOARD_MOUSE);
        EXPECT_EQ(pBefore, manager.GetManualController());
        manager.SetManualControllerType(CControllerManager::EMCT_PAD);
        EXPECT_NE(nullptr, manager.GetActiveController()) << "owner 1: the new one is active";
        EXPECT_EQ(0.0f, manager.GetManualController()->GetAxis(0));
        manager.SetControlOwner(3);
        EXPECT_EQ(nullptr, manager.GetActiveController());
    }
    for (CPhysicsData::SAceMode& ace : physics.m_aAceMode)
        ace = saved;
}

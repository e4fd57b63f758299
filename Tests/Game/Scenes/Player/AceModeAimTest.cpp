// Ace mode's aim: the player's axes move the offset of the AI pilot's aim point around the
// target at up to (lateral + 5) per second, within a reach from the target's distance off the
// line of flight (a tenth of the distance for a ground target, at most 15); released, the
// offset stays. The controller manager makes one controller whatever the device type.
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/AI/Orders_PP/Order.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Scenes/BaseScene/Player/AceModeControllerManager.h"
#include "Game/Scenes/BaseScene/Player/AceModeHelper.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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

// A plane is aimed at where the machine guns' bullets meet it, led by a fifth of a second of its
// flight; a standing one where it is.
TEST(CAceModeAimTest, APlaneTargetIsAimedAtWhereTheBulletsMeetIt)
{
    // Machine-gun bullets of 400 m/s.
    CPhysicsData& physics = CGlobalData::GetInstance()->m_physicsData;
    float afSavedSpeeds[DIFFICULTIES_COUNT] = {};
    for (int i = 0; i < DIFFICULTIES_COUNT; ++i)
    {
        afSavedSpeeds[i] = physics.m_afWeapons[EWT_MACHINEGUN][i][CPhysicsData::WV_BULLET_SPEED];
        physics.m_afWeapons[EWT_MACHINEGUN][i][CPhysicsData::WV_BULLET_SPEED] = 400.0f;
    }
    for (const float fSpeed : {0.0f, 100.0f})
    {
        SCOPED_TRACE(fSpeed);
        std::unique_ptr<CBasePlane> pOwn = AceAimPlane(OrvexVector3f(0.0f, 0.0f, 0.0f));
        // Crossing the line of flight 500 ahead.
        std::unique_ptr<CBasePlane> pTarget = AceAimPlane(OrvexVector3f(500.0f, 0.0f, 0.0f));
        pTarget->SetOrientation(OrvexVector3f(0.0f, 1.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
        pTarget->RestartMotion(fSpeed);
        CAceModeHelper ace(0);
        ace.SetPlane(pOwn.get());
        ace.SetTarget(pTarget.get());
        CAceModeControllerManager& manager = *ace.GetControllerManager();
        manager.SetManualControllerType(CControllerManager::EMCT_KEYBOARD_MOUSE);
        manager.SetControlOwner(1);
        manager.Update(0.05f);
        const OrvexVector3f vIntercept = ComputeAimPointForWeapon(*pOwn, *pTarget);
        const OrvexVector3f vAim = ace.GetKillOrderOffset();
        EXPECT_NEAR(vAim.x, vIntercept.x, 1e-3f);
        EXPECT_NEAR(vAim.y, vIntercept.y + fSpeed * CAceModeManualController::LEAD_TIME, 1e-3f);
        if (fSpeed > 0.0f)
            EXPECT_GT(vAim.y, fSpeed * CAceModeManualController::LEAD_TIME + 1.0f) << "ahead of the lead alone";
        else
            EXPECT_NEAR(vAim.y, 0.0f, 1e-3f);
    }
    for (int i = 0; i < DIFFICULTIES_COUNT; ++i)
        physics.m_afWeapons[EWT_MACHINEGUN][i][CPhysicsData::WV_BULLET_SPEED] = afSavedSpeeds[i];
}

// In ace mode the plane's AI pilot attacks the target, aiming each frame where the player's
// stick put the aim point; the run log tells ace mode taken and left.
TEST(CAceModeAimTest, AceModeOrdersTheAttackOnTheTargetAndAimsItEachFrame)
{
    std::unique_ptr<CBasePlane> pOwn = AceAimPlane(OrvexVector3f(0.0f, 0.0f, 0.0f));
    pOwn->GetDesc().m_iPlayer = 1;
    std::unique_ptr<CBasePlane> pTarget = AceAimPlane(OrvexVector3f(300.0f, 20.0f, 10.0f));
    pTarget->GetDesc().m_uFlags |= SInteractiveObjectDesc::FLAG_TARGETABLE;
    pTarget->GetDesc().m_eConflictSide = 1;
    pTarget->GetDesc().MakeName() = "Enemy_A";
    CPlaneControllerManager* pControllers = pOwn->GetControllerManager();
    ASSERT_NE(pControllers, nullptr);
    CAIPlaneController* pPilot = pControllers->GetAIPilot();
    ASSERT_NE(pPilot, nullptr);
    pControllers->SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    CAceModeHelper ace(0);
    ace.SetPlane(pOwn.get());
    ace.SetTarget(pTarget.get());
    CAceModeControllerManager& manager = *ace.GetControllerManager();
    manager.SetManualControllerType(CControllerManager::EMCT_KEYBOARD_MOUSE);
    manager.SetControlOwner(1);
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    ace.SetAceMode(true);
    ASSERT_TRUE(ace.IsActive());
    EXPECT_EQ(pPilot->GetOrderType(), EPOT_GROUND_KILL);
    EXPECT_EQ(pPilot->GetTarget(), pTarget.get());
    manager.GetActiveController()->OnAxisSignal(0, 1.0f);
    for (int i = 0; i < 3; ++i)
    {
        ace.Update(0.05f);
        const OrvexVector3f& vAim = ace.GetKillOrderOffset();
        const float* afParams = pPilot->GetKillOrderParams();
        EXPECT_EQ(afParams[0], vAim.x);
        EXPECT_EQ(afParams[1], vAim.y) << "frame " << i;
        EXPECT_EQ(afParams[2], vAim.z);
        EXPECT_EQ(afParams[3], vAim.w);
    }
    ace.SetAceMode(false);
    ace.SetAceMode(false);
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_NE(sLog.find("ace mode of player 0: on, attacking Enemy_A\n"), std::string::npos) << sLog;
    const size_t uOff = sLog.find("ace mode of player 0: off\n");
    EXPECT_NE(uOff, std::string::npos) << sLog;
    EXPECT_EQ(sLog.find("ace mode of player 0: off\n", uOff + 1), std::string::npos) << "once: " << sLog;
}

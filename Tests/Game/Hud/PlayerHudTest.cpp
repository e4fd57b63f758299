// A player's HUD and its manager: the kinds, the viewport, the plane binding and its release,
// the highlight rule, the pauses, the turn-backs and the kill effect, and what a dialogue line
// hides on a split screen.
#include "Game/Controllers/AI/AIPlaneController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Hud/AutoTargetHighlighter.h"
#include "Game/Hud/CommonHud.h"
#include "Game/Hud/HudComponents.h"
#include "Game/Hud/InteractiveCrosshair.h"
#include "Game/Hud/Markers.h"
#include "Game/Hud/PlaneHealthIndicator.h"
#include "Game/Hud/PlayerHud.h"
#include "Game/Hud/PlayerHudManager.h"
#include "Game/Hud/SmallLabels.h"
#include "Game/Hud/Speedometer.h"
#include "Game/Hud/WeaponIcon.h"
#include "Game/Objects/Collisional/VNAABox.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/VNLuaInterface/LuaCall.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Managers/InterfaceManager/Simple/SimpleLabel.h"
#include "OrvexEngine/Interface/Objects/2D/Sprite2D.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Tests/Game/Hud/HudAtlasFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Each test gets a fresh HUD on viewport 1 and a manager for player 0 that points at it. The
// config record, the session and the Lua interface are global, so what a test changes there has to
// be put back in TearDown or it reaches the next test.
class CPlayerHudTest : public HudTest::CHudAtlasFixture
{
protected:
    void SetUp() override
    {
        HudTest::CHudAtlasFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the failure has to
        // be checked here before going on.
        if (HasFatalFailure())
            return;
        m_pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(0);
        ASSERT_NE(m_pRecord, nullptr);
        // The copy is taken before the record is edited, since the record belongs to the global
        // data and outlives the test.
        m_SavedRecord = *m_pRecord;
        m_pRecord->m_bPhysicalModelDataPresent = false;
        m_pHud = std::make_unique<CPlayerHud>(1);
        // Viewports count from 1 and players from 0, so the HUD on viewport 1 goes with player
        // index 0.
        m_pManager = std::make_unique<CPlayerHudManager>(nullptr, m_pHud.get(), 0);
    }
    void TearDown() override
    {
        // The manager goes before the HUD because it holds a raw pointer to it.
        m_pManager.reset();
        m_pHud.reset();
        // GoogleTest runs TearDown even when SetUp failed, so the record pointer may still be null
        // here.
        if (m_pRecord)
            *m_pRecord = m_SavedRecord;
        CVNLuaInterface::DestroyInstance();
        HudTest::CHudAtlasFixture::TearDown();
    }
    // Builds a plane of config 0 at full hit points, 100 of 100. The caller owns it, and a manager
    // given the raw pointer must let go of it before the plane is destroyed.
    static std::unique_ptr<CBasePlane> MakePlane()
    {
        auto pPlane = std::make_unique<CBasePlane>(0);
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
        pPlane->SetDescription(desc);
        return pPlane;
    }
    // The handlers the manager has on the plane's list events.
    static int HandlerCount(CBasePlane& plane)
    {
        // Sums four list events, so a manager that binds one handler to each raises the result by
        // exactly 4. The secondary weapon event is not a list with a count, so the tests check it
        // by calling it and looking at the weapon icon.
        return plane.GetAmmoEvent().GetCount() + plane.GetDestroyedEvent().GetCount() + plane.GetBulletHitEvent().GetCount() +
               plane.GetTreeDamageEvent().GetCount();
    }

    SBasePlaneConfig* m_pRecord = nullptr;
    SBasePlaneConfig m_SavedRecord;
    std::unique_ptr<CPlayerHud> m_pHud;
    std::unique_ptr<CPlayerHudManager> m_pManager;
};

TEST_F(CPlayerHudTest, EveryKindIsMadeOnceAndAKindOutsideTheTableIsReported)
{
    // The valid kinds run from 0 to 22, which makes 23 the first number outside the table.
    EXPECT_EQ(m_pHud->GetComponentCount(), 23);
    IHudComponent* pTimer = m_pHud->GetComponent(CPlayerHud::KIND_TIMER);
    // Adding a kind that is already there must keep the existing component, as pointers handed out
    // earlier would otherwise go stale. The pointer comparison below would catch a replacement
    // that the count alone would miss.
    m_pHud->AddComponent(CPlayerHud::KIND_TIMER);
    EXPECT_EQ(m_pHud->GetComponent(CPlayerHud::KIND_TIMER), pTimer);
    CReportCapture reports;
    m_pHud->AddComponent(23);
    EXPECT_EQ(reports.Count(), 1u);
    // The rejected kind must not leave an empty entry behind, so the count is still 23.
    EXPECT_EQ(m_pHud->GetComponentCount(), 23);
    // Each kind's group bit, as the masks test them.
    EXPECT_EQ(m_pHud->GetComponent(CPlayerHud::KIND_CURTAIN)->GetGroupMask(), 0x800u);
    EXPECT_EQ(m_pHud->GetComponent(CPlayerHud::KIND_CROSSHAIR)->GetGroupMask(), 0x10u);
    EXPECT_EQ(m_pHud->GetComponent(CPlayerHud::KIND_MARKERS)->GetGroupMask(), 0x80u);
    EXPECT_EQ(m_pHud->GetComponent(CPlayerHud::KIND_TARGETING)->GetGroupMask(), 0x2000u);
    EXPECT_EQ(m_pHud->GetComponent(CPlayerHud::KIND_WINGMAN_ORDERS)->GetGroupMask(), 0x400000u);
    EXPECT_EQ(m_pHud->GetComponent(CPlayerHud::KIND_SURVIVAL_LABEL)->GetGroupMask(), 0x40000000u);
}

TEST_F(CPlayerHudTest, TheSameViewportChangesNothingWhileAttachedAndReattachesAfterRemoval)
{
    CInteractiveCrosshair* pCrosshair = m_pHud->GetCrosshair();
    CSprite2D* pMark = pCrosshair->GetImageSprite();
    pMark->SetScreen(5); // a change SetViewport would undo
    m_pHud->SetViewport(1);
    EXPECT_EQ(pMark->GetScreens()[0], 5) << "attached to the same viewport: nothing happens";
    m_pHud->RemoveFromViewport();
    EXPECT_FALSE(m_pHud->IsAttached());
    // The number is the same as before the removal, so comparing numbers alone would skip the
    // work. The HUD must also look at whether it is attached.
    m_pHud->SetViewport(1);
    EXPECT_TRUE(m_pHud->IsAttached());
    // Reattaching must replace the sprite's screen list: a leftover 5 would make the count 2 and
    // draw the mark on two screens.
    ASSERT_EQ(pMark->GetScreens().GetCount(), 1);
    EXPECT_EQ(pMark->GetScreens()[0], 1);
    m_pHud->SetViewport(2);
    EXPECT_EQ(pMark->GetScreens()[0], 2);
    EXPECT_EQ(pCrosshair->GetViewport(), 2);
}

// Only the three heavy kinds have a slot to register.
TEST_F(CPlayerHudTest, EachHeavyKindIsRegisteredInItsOwnWeaponIconSlotOnly)
{
    for (const int32_t iKind : {EWT_ROCKET, EWT_BOMB, EWT_TORPEDO})
    {
        // A new icon for each kind keeps the registration of the previous pass from showing up in
        // this one.
        CWeaponIcon icon(1);
        EXPECT_FALSE(icon.IsRegistered(iKind));
        // Setting a reload time is what registers the kind. The inner loop then expects true for
        // that one kind and false for the others, including no weapon and the machine gun.
        icon.SetWeaponReloadTime(iKind, 3.0f);
        for (const int32_t iOther : {EWT_NONE, EWT_MACHINEGUN, EWT_BOMB, EWT_TORPEDO, EWT_ROCKET})
            EXPECT_EQ(icon.IsRegistered(iOther), iOther == iKind) << iKind << " " << iOther;
    }
}

TEST_F(CPlayerHudTest, ThePlanesEventsReachTheHudUntilThePlaneIsLetGo)
{
    std::unique_ptr<CBasePlane> pFirst = MakePlane();
    std::unique_ptr<CBasePlane> pSecond = MakePlane();
    CBloodstains* pBloodstains = m_pHud->GetBloodstains();
    CWeaponIcon* pIcon = m_pHud->GetWeaponIcon();
    // The plane may have handlers of its own, so the checks compare against this baseline instead
    // of zero.
    const int iOwn = HandlerCount(*pFirst); // the plane's own handlers
    m_pManager->SetPlane(pFirst.get());
    EXPECT_EQ(HandlerCount(*pFirst), iOwn + 4);
    EXPECT_EQ(pBloodstains->GetControlledObject(), pFirst.get());
    // The intensity grows by 25 for each unit fired: 2.0 gives 50 here, and 1.0 from the second
    // plane later brings it to 75.
    pFirst->GetTreeDamageEvent().Fire(2.0f);
    EXPECT_FLOAT_EQ(pBloodstains->GetTreeIntensity(), 50.0f);
    pFirst->GetSecondaryWeaponEvent().Call(EWT_TORPEDO);
    // The icon takes the kind once the plane registered a heavy weapon with it.
    EXPECT_EQ(pIcon->GetSelectedSlot(), pIcon->GetRegistrations() > 0 ? CWeaponIcon::GetSlot(EWT_TORPEDO) : CWeaponIcon::NO_SLOT);
    EXPECT_EQ(m_pManager->GetTargeting().m_iWeaponType, EWT_TORPEDO);
    EXPECT_EQ(m_pHud->GetTargetingIndicator()->GetInfoCount(), 1) << "a new kind reaches the targeting indicator";

    // Another plane: every handler leaves the first one.
    m_pManager->SetPlane(pSecond.get());
    EXPECT_EQ(HandlerCount(*pFirst), iOwn);
    EXPECT_EQ(HandlerCount(*pSecond), iOwn + 4);
    // The first plane is still alive and fires with new values. A handler left on it would move
    // the intensity away from 50 or select the rocket slot.
    pFirst->GetTreeDamageEvent().Fire(5.0f);
    pFirst->GetSecondaryWeaponEvent().Call(EWT_ROCKET);
    EXPECT_FLOAT_EQ(pBloodstains->GetTreeIntensity(), 50.0f);
    EXPECT_NE(pIcon->GetSelectedSlot(), CWeaponIcon::GetSlot(EWT_ROCKET));
    pSecond->GetTreeDamageEvent().Fire(1.0f);
    // The intensity carries over from one plane to the next: 50 from the first plane plus 25 from
    // this one.
    EXPECT_FLOAT_EQ(pBloodstains->GetTreeIntensity(), 75.0f);

    // Releasing must unbind as fully as taking another plane does, and also leave the manager
    // without a plane. The events fired afterwards must change nothing.
    m_pManager->ReleasePlane();
    EXPECT_EQ(HandlerCount(*pSecond), iOwn);
    EXPECT_EQ(m_pManager->GetPlane(), nullptr);
    pSecond->GetTreeDamageEvent().Fire(1.0f);
    pSecond->GetSecondaryWeaponEvent().Call(EWT_ROCKET);
    EXPECT_FLOAT_EQ(pBloodstains->GetTreeIntensity(), 75.0f);
    EXPECT_NE(pIcon->GetSelectedSlot(), CWeaponIcon::GetSlot(EWT_ROCKET));
}

TEST_F(CPlayerHudTest, TakingAPlaneSavesTheFlightMaskAndFadesHideFirst)
{
    std::unique_ptr<CBasePlane> pPlane = MakePlane();
    m_pManager->SetPlane(pPlane.get());
    EXPECT_EQ(m_pManager->GetSavedMask(), CPlayerHudManager::MASK_PLANE_SAVED);
    // The HUD keeps only the groups in MASK_USED, so the visible mask is compared after the same
    // filter, while the saved mask is compared as it is.
    EXPECT_EQ(m_pHud->GetVisibility(), CPlayerHudManager::MASK_PLANE & HudGroups::MASK_USED);
    EXPECT_TRUE(m_pHud->IsTwoPhase());
    // A two-phase fade runs hiding and showing one after the other. Show-first being false means
    // that the outgoing groups fade before the new ones appear.
    EXPECT_FALSE(m_pHud->IsShowFirst());
    EXPECT_FALSE(m_pHud->IsHideAllFirst());
    // The plane is a local and dies before TearDown destroys the manager, so the manager has to
    // drop its pointer first.
    m_pManager->SetPlane(nullptr);
}

// One row of the proximity table: two measured values and the expected level, where 2 is the
// closest, 1 is near and 0 is nothing.
struct SProximityCase
{
    float m_fD2;
    float m_fR2;
    int32_t m_iProximity;
};

class CHighlightRuleTest : public ::testing::TestWithParam<SProximityCase>
{
};

TEST_P(CHighlightRuleTest, NearOnTargetOrNothingAtTheLimits)
{
    const SProximityCase& c = GetParam();
    // The third argument is the limit for the second value and stays at 400 for the whole table.
    EXPECT_EQ(CPlayerHudManager::GetTargetProximity(c.m_fD2, c.m_fR2, 400.0f), c.m_iProximity);
}

// The rows sit on both sides of each limit, and the limits themselves are exclusive. The first
// value gives 2 below 64, 1 from 64 and 0 from 256. The second value overrides this: at 400 or
// more the result is 0 even when the first value is 0. In the last row 100 alone would give 1, but
// 1000 is past the limit, so the result is 0.
INSTANTIATE_TEST_SUITE_P(Table, CHighlightRuleTest,
                         ::testing::Values(SProximityCase{0.0f, 0.0f, 2}, SProximityCase{63.9f, 0.0f, 2},
                                           SProximityCase{64.0f, 0.0f, 1}, SProximityCase{255.9f, 0.0f, 1},
                                           SProximityCase{256.0f, 0.0f, 0}, SProximityCase{0.0f, 399.9f, 2},
                                           SProximityCase{0.0f, 400.0f, 0}, SProximityCase{100.0f, 1000.0f, 0}));

TEST_F(CPlayerHudTest, LosingTheTargetClearsTheCrosshairsProximityBeforeTheTargetGoes)
{
    CAutoTargetHighlighter highlighter;
    // The highlighter reaches the HUD only through these two bindings, so the test runs the
    // manager's real handlers and not the crosshair or the markers directly.
    highlighter.GetHighlightEvent().Bind(m_pManager.get(), &CPlayerHudManager::OnHighlight);
    highlighter.GetTargetEvent().Bind(m_pManager.get(), &CPlayerHudManager::OnTarget);
    std::unique_ptr<CBasePlane> pTarget = MakePlane();
    m_pHud->GetMarkers()->AddObject(0, pTarget.get(), true); // the markers target listed objects only
    highlighter.SetTarget(pTarget.get());
    EXPECT_EQ(m_pHud->GetMarkers()->GetTarget(), pTarget.get());
    // The proximity is set by hand to a value other than zero, so that the 0 expected after the
    // target is lost can only come from the handlers.
    m_pHud->GetCrosshair()->SetTargetProximity(2);
    highlighter.SetTarget(nullptr);
    EXPECT_EQ(m_pHud->GetCrosshair()->GetTargetProximity(), 0);
    EXPECT_FALSE(highlighter.GetInfo().m_bInRange);
    EXPECT_FALSE(highlighter.GetInfo().m_bNoTarget) << "the handler clears both";
    EXPECT_EQ(m_pHud->GetMarkers()->GetTarget(), nullptr);
}

TEST_F(CPlayerHudTest, TheFirstPauseSwitchesAtOnceAndLaterOnesFadeHidingAllFirst)
{
    // A fade time of 0 applies the mask at once. The HUD drops the groups it does not use:
    // 0xFFFFB7F0 loses the bits 0x01B41020 and becomes 0xFE4BA7D0, the value the later checks
    // expect back.
    m_pHud->SetVisibility(0xFFFFB7F0u, 0.0f);
    m_pManager->SetPaused(true);
    EXPECT_EQ(m_pHud->GetVisibility(), CPlayerHudManager::MASK_FIRST_PAUSE);
    EXPECT_FALSE(m_pHud->IsTwoPhase());
    EXPECT_TRUE(m_pHud->GetCrosshair()->IsHidden());
    EXPECT_TRUE(m_pHud->GetBloodstains()->IsPaused());
    m_pManager->SetPaused(false);
    EXPECT_EQ(m_pHud->GetVisibility(), 0xFE4BA7D0u) << "restored";
    EXPECT_FALSE(m_pHud->GetCrosshair()->IsHidden());
    // The manager remembers that it has been paused before, so both pauses must go through the
    // same manager. A new one would answer with the first-pause mask again.
    m_pManager->SetPaused(true);
    EXPECT_EQ(m_pHud->GetVisibility(), CPlayerHudManager::MASK_PAUSE);
    EXPECT_TRUE(m_pHud->IsHideAllFirst());
}

TEST_F(CPlayerHudTest, TheKillEffectHidesTheHudAndBringsTheSavedMaskBack)
{
    m_pHud->SetVisibility(0xFFFFB7F0u, 0.0f);
    m_pManager->SetHudVisible(false, 0.5f);
    // Hiding the HUD does not clear the mask to 0: bit 0 stays set.
    EXPECT_EQ(m_pHud->GetVisibility(), 1u);
    EXPECT_TRUE(m_pHud->GetCrosshair()->IsHidden());
    m_pManager->SetPaused(true); // nothing while the HUD is off
    EXPECT_EQ(m_pHud->GetVisibility(), 1u);
    m_pManager->SetPaused(false);
    // The ignored pause and its end must leave the saved mask alone. Had the pause saved the
    // current view, 1 would come back here instead of 0xFE4BA7D0.
    m_pManager->SetHudVisible(true, 0.5f);
    EXPECT_EQ(m_pHud->GetVisibility(), 0xFE4BA7D0u);
    EXPECT_FALSE(m_pHud->GetCrosshair()->IsHidden());
}

// The kill effect takes the wingman's order caption away when it hides the HUD, and again when
// it gives the HUD back during a turn-back; given back outside one, an order shown meanwhile stays.
TEST_F(CPlayerHudTest, TheKillEffectClearsTheWingmanCaptionWhenItHidesAndWhenItEndsInATurnBack)
{
    CWingmanOrders* pOrders = m_pHud->GetWingmanOrders();
    m_pManager->OnWingmanOrder(CWingmanOrders::WO_FOLLOW_ME);
    ASSERT_TRUE(pOrders->IsTextShown());
    m_pManager->SetHudVisible(false, 0.5f);
    EXPECT_FALSE(pOrders->IsTextShown()) << "hidden with the HUD";
    EXPECT_FALSE(pOrders->GetCaption()->IsVisible());

    m_pManager->OnWingmanOrder(CWingmanOrders::WO_PROTECT_ME);
    m_pManager->SetHudVisible(true, 0.5f);
    EXPECT_TRUE(pOrders->IsTextShown()) << "back outside a turn-back: the order given meanwhile stays";

    // Hiding again clears the caption that was kept above, so the next part starts without one.
    m_pManager->SetHudVisible(false, 0.5f);
    m_pManager->OnTurnBack(true); // no plane: the zone is 0, not above the area
    ASSERT_TRUE(m_pManager->IsTurnBack());
    // The order is given while the HUD is hidden and the turn-back is on, so the caption is on
    // show just before the HUD returns. Without it the check below would pass with nothing to
    // clear.
    m_pManager->OnWingmanOrder(CWingmanOrders::WO_FIRE_AT_WILL);
    ASSERT_TRUE(pOrders->IsTextShown());
    m_pManager->SetHudVisible(true, 0.5f);
    EXPECT_FALSE(pOrders->IsTextShown()) << "back during a turn-back";
    EXPECT_FALSE(pOrders->GetCaption()->IsVisible());
    EXPECT_FALSE(m_pHud->GetCrosshair()->IsHidden()) << "the crosshair comes back with the HUD";
    EXPECT_FALSE(m_pHud->GetBloodstains()->IsPaused());
}

// A kill effect that comes during a pause or a turn-back keeps the mask saved before the pause or
// the turn-back: the end of either brings back what was shown before it, not its own view.
struct SKillEffectInsideCase
{
    const char* m_szWhat;
    bool m_bTurnBack; // else a pause
};

// This fixture has no HUD of its own: the test body builds the HUD and the manager as locals, so
// both are gone before TearDown destroys the Lua interface.
class CKillEffectInsideTest : public HudTest::CHudAtlasFixture, public ::testing::WithParamInterface<SKillEffectInsideCase>
{
protected:
    void TearDown() override
    {
        CVNLuaInterface::DestroyInstance();
        HudTest::CHudAtlasFixture::TearDown();
    }
};

TEST_P(CKillEffectInsideTest, TheEndOfThePauseOrTurnBackBringsBackTheMaskFromBeforeIt)
{
    const SKillEffectInsideCase& c = GetParam();
    CPlayerHud hud(1);
    CPlayerHudManager manager(nullptr, &hud, 0);
    hud.SetVisibility(0xFFFFB7F0u, 0.0f);
    // The mask is read back instead of reusing the constant, because the HUD has already dropped
    // its unused groups from it.
    const uint32_t uBefore = hud.GetVisibility();
    if (c.m_bTurnBack)
        manager.OnTurnBack(true); // no plane: the zone is 0, not above the area
    else
        manager.SetPaused(true);
    // The pause or turn-back must really change the view. If it did not, the final comparison
    // would hold whichever mask had been saved.
    ASSERT_NE(hud.GetVisibility(), uBefore) << c.m_szWhat;
    // Hiding is a second reason to save a mask while one is already saved. Saving again here would
    // store the pause or turn-back view, and the last step would then restore that view.
    manager.SetHudVisible(false, 0.5f);
    manager.SetHudVisible(true, 0.5f);
    if (c.m_bTurnBack)
        manager.OnTurnBack(false);
    else
        manager.SetPaused(false);
    EXPECT_EQ(hud.GetVisibility(), uBefore) << c.m_szWhat;
}

INSTANTIATE_TEST_SUITE_P(Table, CKillEffectInsideTest,
                         ::testing::Values(SKillEffectInsideCase{"a turn-back", true}, SKillEffectInsideCase{"a pause", false}));

// The plane's pilot tells the HUD of its turn-backs only while the HUD holds that plane.
TEST_F(CPlayerHudTest, TheTurnBackHandlerLeavesThePilotWithThePlane)
{
    std::unique_ptr<CBasePlane> pPlane = MakePlane();
    ASSERT_NE(pPlane->GetControllerManager(), nullptr);
    CAIPlaneController* pPilot = pPlane->GetControllerManager()->GetAIPilot();
    ASSERT_NE(pPilot, nullptr);
    TFunctorArrayOneArg<bool>& turnBack = pPilot->GetTurnBackEvent();
    // As with the plane's events, the pilot's own handlers are counted first, and the manager is
    // expected to add exactly one.
    const int iOwn = turnBack.GetCount();
    m_pManager->SetPlane(pPlane.get());
    EXPECT_EQ(turnBack.GetCount(), iOwn + 1);
    turnBack.Fire(true);
    EXPECT_TRUE(m_pManager->IsTurnBack());
    turnBack.Fire(false);
    EXPECT_FALSE(m_pManager->IsTurnBack());

    m_pManager->ReleasePlane();
    EXPECT_EQ(turnBack.GetCount(), iOwn);
    // The plane and its pilot outlive the release here, so a handler left behind would run and set
    // the turn-back again.
    turnBack.Fire(true);
    EXPECT_FALSE(m_pManager->IsTurnBack()) << "a released plane's pilot reaches nothing";
}

// A player's plane flown out of the mission box: its pilot turns it back and the HUD, holding
// that plane, goes into its turn-back view at the controllers' update that finds it outside.
TEST_F(CPlayerHudTest, APlayersPlaneFlownOutOfTheMissionBoxPutsTheHudIntoItsTurnBack)
{
    std::unique_ptr<CBasePlane> pPlane = MakePlane();
    pPlane->GetDesc().m_iPlayer = 1;
    pPlane->SetPlaneState(EPS_FLYING);
    pPlane->SetPosition(OrvexVector3f(0.0f, 0.0f, 800.0f));
    CPlaneControllerManager* pControls = pPlane->GetControllerManager();
    ASSERT_NE(pControls, nullptr);
    // The player has the controls, yet the pilot is still expected to watch the mission area
    // during the controllers' update.
    pControls->SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    CAIPlaneController* pPilot = pControls->GetAIPilot();
    ASSERT_NE(pPilot, nullptr);
    // The box spans -1000 to 1000 in x and y and 100 to 1500 in z. The start at (0, 0, 800) is
    // inside; the later x of 1500 is 500 past the side, with y and z still within range.
    CVNAABox box(OrvexVector3f(-1000.0f, -1000.0f, 100.0f), OrvexVector3f(1000.0f, 1000.0f, 1500.0f));
    pPilot->SetMissionArea(&box);
    m_pManager->SetPlane(pPlane.get());
    pControls->Update(0.02f);
    // The first update is the control step: it shows that holding the plane and having a box do
    // not start a turn-back by themselves.
    EXPECT_FALSE(m_pManager->IsTurnBack()) << "inside the box";
    pPlane->SetPosition(OrvexVector3f(1500.0f, 0.0f, 800.0f));
    pControls->Update(0.02f);
    EXPECT_TRUE(m_pManager->IsTurnBack());
    EXPECT_EQ(m_pHud->GetVisibility(), CPlayerHudManager::MASK_TURN_BACK);
    m_pManager->ReleasePlane();
    // The box is declared after the plane and so is destroyed before it. The pilot's pointer to it
    // is cleared first.
    pPilot->SetMissionArea(nullptr);
}

// On a split screen a dialogue line on the common HUD hides the parts of each player's HUD that
// lie under it: the speedometer and the plane's health on the first viewport, the weapon icon on
// the second. When the line is gone they come back; on one screen nothing is hidden.
struct SSplitHideCase
{
    const char* m_szWhat;
    int32_t m_iGameType;
    int32_t m_iViewport;
    bool m_bSpeedometer; // hidden while a line is shown
    bool m_bHealth;
    bool m_bWeaponIcon;
};

class CSplitHideTest : public HudTest::CHudAtlasFixture, public ::testing::WithParamInterface<SSplitHideCase>
{
protected:
    void TearDown() override
    {
        // The test body writes the game type into the global session, so the value from before has
        // to be put back for the tests that follow.
        CGlobalData::GetInstance()->m_session.m_gameType = m_iSavedGameType;
        CVNLuaInterface::DestroyInstance();
        HudTest::CHudAtlasFixture::TearDown();
    }
    // The initializer runs when the fixture is constructed, before the test body overwrites the
    // game type.
    int32_t m_iSavedGameType = CGlobalData::GetInstance()->m_session.m_gameType;
};

TEST_P(CSplitHideTest, ADialogueLineHidesThePartsUnderItPerViewport)
{
    const SSplitHideCase& c = GetParam();
    // The game type is set before the HUD and the manager are made, so it holds for their
    // construction as well as for the update.
    CGlobalData::GetInstance()->m_session.m_gameType = c.m_iGameType;
    CPlayerHud hud(c.m_iViewport);
    CPlayerHudManager manager(nullptr, &hud, c.m_iViewport - 1);
    manager.SetViewportIndex(c.m_iViewport);
    hud.GetWeaponIcon()->SetWeaponReloadTime(EWT_ROCKET, 4.0f); // an icon without a weapon ignores it all
    CCommonHud speaking;
    CCommonHudManager speakingManager(&speaking);
    speakingManager.ShowDialog(u"Leader", u"Break left!", 5.0f);
    ASSERT_TRUE(speaking.GetDialogs()->IsBusy());
    manager.SetCommonHudManager(&speakingManager);
    // The parts are hidden during the manager's update, which looks at the common HUD's dialogue.
    // Showing the line alone does not reach the player's HUD.
    manager.Update(0.1f);
    EXPECT_EQ(hud.GetSpeedometer()->IsSuppressed(), c.m_bSpeedometer) << c.m_szWhat;
    EXPECT_EQ(hud.GetPlaneHealthIndicator()->IsSuppressed(), c.m_bHealth) << c.m_szWhat;
    EXPECT_EQ(hud.GetWeaponIcon()->IsSuppressed(), c.m_bWeaponIcon) << c.m_szWhat;

    // Switching to a common HUD without a line stands for the line having ended, so the test need
    // not run through its 5 seconds.
    CCommonHud quiet;
    CCommonHudManager quietManager(&quiet);
    manager.SetCommonHudManager(&quietManager);
    manager.Update(0.1f);
    EXPECT_FALSE(hud.GetSpeedometer()->IsSuppressed()) << c.m_szWhat << ": no line";
    EXPECT_FALSE(hud.GetPlaneHealthIndicator()->IsSuppressed()) << c.m_szWhat << ": no line";
    EXPECT_FALSE(hud.GetWeaponIcon()->IsSuppressed()) << c.m_szWhat << ": no line";
    // The common managers are declared after the player's manager and are destroyed before it, so
    // the pointer is dropped while they still exist.
    manager.SetCommonHudManager(nullptr);
}

// The third row combines the split-screen flag with free-for-all. It passes only if the split is
// tested as a bit, since comparing the whole value would miss it. The last row is the control on
// one screen, where the same line hides nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, CSplitHideTest,
    ::testing::Values(SSplitHideCase{"split, first viewport", GAME_TYPE_SPLIT_SCREEN, 1, true, true, false},
                      SSplitHideCase{"split, second viewport", GAME_TYPE_SPLIT_SCREEN, 2, false, false, true},
                      SSplitHideCase{"split free-for-all, second viewport", GAME_TYPE_SPLIT_SCREEN | GAME_TYPE_FREE_FOR_ALL, 2,
                                     false, false, true},
                      SSplitHideCase{"one screen", GAME_TYPE_SINGLE_SCREEN, 1, false, false, false}));

TEST_F(CPlayerHudTest, ScriptCallsWithUnknownNamesAreReportedWithTheNameAndNullTextsAreEmpty)
{
    // Unknown names are said once and then remembered, so the memory is emptied first in case an
    // earlier test used the same name.
    CLuaCall::ForgetReports();
    std::vector<std::string> vBadInput;
    // The sink writes into a local vector through a reference, so the previous sink must be back
    // before this test ends.
    const OrvexBadInputSink previous =
        OrvexSetBadInputSink([&](const char*, const char* szMessage) { vBadInput.push_back(szMessage); });
    CReportCapture reports;
    m_pManager->SetHealthBar("Nobody", nullptr, true, 3);
    // The repeated call separates two counts: both calls are reported, giving 2, while the
    // bad-input message with the name appears once.
    m_pManager->SetHealthBar("Nobody", nullptr, true, 3);
    OrvexSetBadInputSink(previous);
    EXPECT_EQ(reports.Count(), 2u);
    ASSERT_EQ(vBadInput.size(), 1u) << "the script's unknown name is said once";
    EXPECT_NE(vBadInput[0].find("HUD_SetHealthBar: argument 1 \"Nobody\" names no group or object"), std::string::npos)
        << vBadInput[0];
    CHealthBar* pBar = m_pHud->GetHealthBar();
    // The unknown object does not stop the rest of the call: the null text becomes an empty one,
    // and the count mode and its value 3 still reach the bar.
    EXPECT_TRUE(pBar->GetText().empty());
    EXPECT_TRUE(pBar->IsCountMode());
    EXPECT_EQ(pBar->GetCountValue(), 3);
    // Both names are unknown and each adds a report, which takes the count from 2 to 4.
    m_pManager->SetEnableDetectionIndicator(nullptr, "A", "B", 1, 2);
    EXPECT_EQ(reports.Count(), 4u) << "each missing object";
    EXPECT_FALSE(m_pHud->GetDetectionIndicator()->IsEnabled()) << "no distance without both objects";
    // A null caption does not keep the timer from starting. With a bar time of 5 the timer is also
    // linked to the health bar.
    m_pManager->EnableTimer(nullptr, 10, 5);
    EXPECT_TRUE(m_pHud->GetTimer()->IsRunning());
    EXPECT_EQ(m_pHud->GetTimer()->GetLinkedHealthBar(), pBar);
}
} // namespace

namespace
{
TEST_F(CPlayerHudTest, ATurnBackKeepsTheDialogueAndCurtainAndItsEndRestores)
{
    CCommonHud common;
    CCommonHudManager commonManager(&common);
    common.SetVisibility(0xFFFFF7F0u, 0.0f);
    // With the common manager attached, the player's manager passes the start and the end of the
    // turn-back on to it, which the checks on the common manager rely on.
    m_pManager->SetCommonHudManager(&commonManager);
    m_pHud->SetVisibility(0xFFFFB7F0u, 0.0f);
    m_pManager->OnTurnBack(true); // no plane: the zone is 0, not above the area
    EXPECT_TRUE(m_pManager->IsTurnBack());
    EXPECT_EQ(m_pHud->GetVisibility(), CPlayerHudManager::MASK_TURN_BACK);
    EXPECT_FLOAT_EQ(m_pHud->GetFadeLeft(), 1.0f) << "over a second";
    // The mask saved is the one shown before the turn-back, already without the unused groups, and
    // it is what the end of the turn-back restores.
    EXPECT_EQ(m_pManager->GetSavedMask(), 0xFE4BA7D0u);
    EXPECT_TRUE(commonManager.IsTurnBack());
    EXPECT_TRUE(m_pHud->GetDialogs()->IsLetterboxed());
    m_pManager->OnTurnBack(false);
    EXPECT_EQ(m_pHud->GetVisibility(), 0xFE4BA7D0u);
    EXPECT_FALSE(commonManager.IsTurnBack());
    EXPECT_FALSE(m_pHud->GetDialogs()->IsLetterboxed());

    // A pause during a turn-back below the ceiling ends the turn-back.
    m_pManager->OnTurnBack(true);
    // The zone is set after the turn-back starts, because starting one without a plane sets it to
    // 0. A value of 3 makes the reset by the pause visible.
    m_pHud->GetDialogs()->SetTurnBackZone(3);
    m_pManager->SetPaused(true);
    EXPECT_FALSE(m_pManager->IsTurnBack());
    EXPECT_FALSE(commonManager.IsTurnBack());
    EXPECT_EQ(m_pHud->GetDialogs()->GetTurnBackZone(), 0);
    // The common manager is a local, while the player's manager lives until TearDown.
    m_pManager->SetCommonHudManager(nullptr);
}

// The script's timer: the run log says when it starts (caption key, seconds and bar seconds)
// and when it is stopped with time left; a timer that does not start (under a second) and a
// stop without a running timer say nothing.
TEST_F(CPlayerHudTest, TheRunLogSaysWhenTheTimerStartsAndWhenARunningTimerIsStopped)
{
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    // A timer of 0 seconds does not start, so the stop that follows finds none running. Neither
    // call may add a line to the log.
    m_pManager->EnableTimer("STR_ESCORT", 0, 5);
    m_pManager->DisableTimer();
    m_pManager->EnableTimer("STR_ESCORT", 20, 30);
    // The update takes 2.5 s off the 20, which gives the 17.5 s in the expected stop line.
    m_pHud->GetTimer()->Update(2.5f);
    m_pManager->DisableTimer();
    // The second stop finds no running timer and stays silent.
    m_pManager->DisableTimer();
    // A negative bar time means no bar, while the 0 in the next call still counts as a bar time
    // and is logged as one. That next call also replaces a running timer, and no stop line is
    // written for it.
    m_pManager->EnableTimer(nullptr, 10, -1);
    m_pManager->EnableTimer("STR_LAST", 5, 0);
    const std::string sLog = testing::internal::GetCapturedStdout();
    // The run log switch is global, so it is turned off again before the comparison, whatever the
    // outcome.
    OrvexSetRunLogEnabled(false);
    EXPECT_EQ(sLog, "[skarrow] hud timer of player 0: STR_ESCORT from 20 s, its bar from 30 s\n"
                    "[skarrow] hud timer of player 0: stopped with 17.5 s left\n"
                    "[skarrow] hud timer of player 0: (no caption) from 10 s, no bar\n"
                    "[skarrow] hud timer of player 0: STR_LAST from 5 s, its bar from 0 s\n");
    EXPECT_TRUE(m_pHud->GetTimer()->IsRunning());
}

TEST_F(CPlayerHudTest, ThePauseMenuKeepsTheCurtainGroupAndGivesTheRestBack)
{
    m_pHud->SetVisibility(0xFFFFB7F0u, 0.0f);
    m_pManager->OnPauseMenu(true, 0.5f);
    // Bits 31, 10 and 9 are what remains of 0xFE4BA7D0 while the menu is open.
    EXPECT_EQ(m_pHud->GetVisibility(), 0x80000600u);
    EXPECT_TRUE(m_pHud->GetRespawnInfo()->IsDimmed());
    // No update runs between the calls, so the fade is still in progress: first going out and
    // then, once the menu closes, coming back.
    EXPECT_EQ(m_pHud->GetDataPlace()->GetPauseFade(), CDataPlace::PAUSE_FADING_OUT);
    m_pManager->OnPauseMenu(false, 0.5f);
    EXPECT_EQ(m_pHud->GetVisibility(), 0xFE4BA7D0u);
    EXPECT_FALSE(m_pHud->GetRespawnInfo()->IsDimmed());
    EXPECT_EQ(m_pHud->GetDataPlace()->GetPauseFade(), CDataPlace::PAUSE_FADING_BACK);
}
} // namespace

// What a player wires around the object it controls: a paratrooper taken and let go (dismissed),
// the wingman orders of its plane's cockpit passed on, the profile's device kind and steering
// scheme followed while the player exists (marked in the statistics), and the player's plane
// made as strong as the difficulty says; the screen dirt of its view aged by its updates.
#include "Game/Cameras/KillEffect.h"
#include "Game/Cameras/PlaneVNCameraManager.h"
#include "Game/Cameras/PlayerVNCameraManager.h"
#include "Game/Controllers/ManualControllers/PCPlaneController.h"
#include "Game/Controllers/ManualControllers/PlaneManualController.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Controllers/SteeringModes/PlaneControllerMode.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/PostProcessData.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/GlobalData/ProfileData/Statistics.h"
#include "Game/Hud/InteractiveCrosshair.h"
#include "Game/Hud/PlayerHud.h"
#include "Game/Objects/Buildings/BaseBuilding.h"
#include "Game/Objects/Weapons/FragZone/PlayerFakeFragWeapon.h"
#include "Game/Objects/Paratrooper/Paratrooper.h"
#include "Game/Objects/PhysicalPartInfo.h"
#include "Game/Scenes/BaseScene/Player/RumbleManager.h"
#include "Game/Objects/Paratrooper/ParatrooperControllerManager.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Planes/PlaneControlManager.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/PlaneControl/BasePlaneControl.h"
#include "Game/GlobalData/BaseBuildingConfig.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/BaseScene/Player/CloudParticleIndicator.h"
#include "Game/Scenes/BaseScene/Player/AceModeControllerManager.h"
#include "Game/Scenes/BaseScene/Player/AceModeHelper.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Game/VNManagers/DirtManager/DirtManager.h"
#include "Game/VNManagers/PostprocessManager/PostprocessManager.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Game/Scenes/Player/PlayerTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace
{
// The fixture for tests of one player with index 0. It forces known controls into profile 0, saves
// the hit point multipliers that tests change, and clears the statistics around each test, as
// these live in global data and would otherwise leak from one test into the next.
class CPlayerPlumbingTest : public PlayerTest::CPlayerFixture
{
protected:
    void SetUp() override
    {
        SProfile* pProfile = Profile();
        m_eSavedType = pProfile->GetControllerType();
        m_eSavedMode = pProfile->GetPadSteeringScheme();
        // Pad and arcade are the starting point the tests count on: a later switch to another kind
        // or scheme is then a real change. They are set before any player exists.
        pProfile->SetControllerType(CControllerManager::EMCT_PAD);
        pProfile->SetPadSteeringScheme(CControllerManager::EMCM_ARCADE);
        for (int i = 0; i < DIFFICULTIES_COUNT; ++i)
            m_afSavedHp[i] = Physics().m_aPlayer[i].m_fHPMultiplier;
        Statistics()->Reset();
    }
    void TearDown() override
    {
        // The player goes first, for two reasons: it may still refer to the paratroopers and
        // planes destroyed next, and while it lives it would react to the profile's settings being
        // put back and mark the statistics.
        m_pPlayer.reset();
        m_vParatroopers.clear();
        m_vPlanes.clear();
        Profile()->SetControllerType(m_eSavedType);
        Profile()->SetPadSteeringScheme(m_eSavedMode);
        for (int i = 0; i < DIFFICULTIES_COUNT; ++i)
            Physics().m_aPlayer[i].m_fHPMultiplier = m_afSavedHp[i];
        Statistics()->Reset();
        PlayerTest::CPlayerFixture::TearDown();
    }

    static SProfile* Profile() { return CGlobalData::GetInstance()->GetProfileData()->GetProfile(0); }
    static CStatistics* Statistics() { return CGlobalData::GetInstance()->GetProfileData()->GetStatistics(0); }
    static CPhysicsData& Physics() { return CGlobalData::GetInstance()->m_physicsData; }

    CParatrooper* MakeParatrooper()
    {
        // The capture covers the construction alone, so reports made later in a test are not
        // swallowed by it.
        CReportCapture reports; // its models are not in the test's data
        SInteractiveObjectDesc desc;
        m_vParatroopers.push_back(std::make_unique<CParatrooper>(desc));
        // The vector owns the paratrooper through a pointer, so the address returned stays good
        // when more are added. It lasts until TearDown, even after the player has dismissed it.
        return m_vParatroopers.back().get();
    }
    void MakePlayer() { m_pPlayer = std::make_unique<CPlayer>(&m_Objects, 0, 1, true); }
    // Fires the plane's second cockpit-state event directly, with nothing but the order filled in.
    // This reaches the player's handler without running a frame of the plane.
    static void GiveOrder(CBasePlane* pPlane, int32_t iOrder)
    {
        CObjectWithCockpit::SCockpitState state;
        state.m_iOrder = iOrder;
        pPlane->GetSecondCockpitStateEvent().Fire(state);
    }

    std::vector<std::unique_ptr<CParatrooper>> m_vParatroopers;
    CControllerManager::EManualControllerType m_eSavedType = CControllerManager::EMCT_NONE;
    CControllerManager::EManualControllerMode m_eSavedMode = CControllerManager::EMCM_NONE;
    float m_afSavedHp[DIFFICULTIES_COUNT] = {};
};

// Collects the orders of a player's order event.
struct SOrderListener
{
    // Keeps the orders in the order they arrive, so a test can check sequence and repeats as well
    // as content.
    void OnOrder(int32_t iOrder) { m_vOrders.push_back(iOrder); }
    std::vector<int32_t> m_vOrders;
};
} // namespace

TEST_F(CPlayerPlumbingTest, AParatrooperLetGoIsDismissedAndAPlaneTakenLetsTheParatrooperGo)
{
    MakePlayer();
    EXPECT_EQ(nullptr, m_pPlayer->ReleaseParatrooper()) << "none to let go";
    CParatrooper* pFirst = MakeParatrooper();
    CParatrooper* pSecond = MakeParatrooper();
    m_pPlayer->SetParatrooper(pFirst);
    EXPECT_EQ(pFirst, m_pPlayer->GetControlledObject());
    // Taking a paratrooper also gives the player its controls, just as with a plane.
    EXPECT_EQ(CPlaneControllerManager::OWNER_MANUAL, pFirst->GetControllerManager()->GetControlOwner());
    m_pPlayer->SetParatrooper(pFirst);
    EXPECT_FALSE(pFirst->IsDismissed()) << "the paratrooper already controlled stays";
    m_pPlayer->SetParatrooper(pSecond);
    EXPECT_TRUE(pFirst->IsDismissed()) << "the one before is let go";
    EXPECT_FALSE(pSecond->IsDismissed());
    // Letting go returns the paratrooper just released, and afterwards both the paratrooper and
    // the controlled object are null.
    EXPECT_EQ(pSecond, m_pPlayer->ReleaseParatrooper());
    EXPECT_TRUE(pSecond->IsDismissed());
    EXPECT_EQ(nullptr, m_pPlayer->GetParatrooper());
    EXPECT_EQ(nullptr, m_pPlayer->GetControlledObject());

    CParatrooper* pThird = MakeParatrooper();
    m_pPlayer->SetParatrooper(pThird);
    CBasePlane* pPlane = MakePlane();
    m_pPlayer->SetPlane(pPlane);
    EXPECT_TRUE(pThird->IsDismissed()) << "a plane taken lets the paratrooper go";
    EXPECT_EQ(pPlane, m_pPlayer->GetControlledObject());

    CParatrooper* pLeft = MakeParatrooper();
    // The player still has the plane from the step above when it takes this paratrooper. Setting a
    // null plane then empties the controlled object but leaves the paratrooper undismissed, unlike
    // setting a real plane.
    m_pPlayer->SetParatrooper(pLeft);
    m_pPlayer->SetPlane(nullptr);
    EXPECT_EQ(nullptr, m_pPlayer->GetControlledObject()) << "no plane: nothing controlled";
    EXPECT_FALSE(pLeft->IsDismissed()) << "only a plane taken dismisses the paratrooper";

    CParatrooper* pLast = MakeParatrooper();
    m_pPlayer->SetParatrooper(pLast);
    m_pPlayer.reset();
    EXPECT_TRUE(pLast->IsDismissed()) << "the player gone";
}

TEST_F(CPlayerPlumbingTest, TheCockpitsOrdersGoOutOnTheOrderEventWhileThePlayerFliesThePlane)
{
    MakePlayer();
    CBasePlane* pPlane = MakePlane();
    m_pPlayer->SetPlane(pPlane);
    SOrderListener listener;
    m_pPlayer->GetOrderEvent().Add(&listener, &SOrderListener::OnOrder);
    // Before any order the last one is ECO_NONE. Order 0 is a real order and must not be mistaken
    // for none, which is why the sequence below starts with it.
    EXPECT_EQ(ICockpit::ECO_NONE, m_pPlayer->GetLastOrder());
    GiveOrder(pPlane, 0);
    GiveOrder(pPlane, ICockpit::ECO_NONE);
    GiveOrder(pPlane, 3);
    EXPECT_EQ((std::vector<int32_t>{0, 3}), listener.m_vOrders) << "no order is none";
    EXPECT_EQ(3, m_pPlayer->GetLastOrder());
    // Four cleared flags and order 1, sent on the other event. An order taken from here would show
    // up as a third entry in the list.
    pPlane->GetCockpitStateEvent().Fire(CObjectWithCockpit::SCockpitState{false, false, false, false, 1});
    EXPECT_EQ(2u, listener.m_vOrders.size()) << "the first cockpit-state event carries no orders";
    // Through the plane's own frames: an order goes out once.
    pPlane->SetPlaneState(EPS_FLYING);
    // The order is set once and two frames follow. A single new entry shows that the plane does
    // not send it again on the second frame.
    pPlane->SetOrder(ICockpit::ECO_FOLLOW_ME);
    pPlane->Update(0.01f);
    pPlane->Update(0.01f);
    EXPECT_EQ((std::vector<int32_t>{0, 3, ICockpit::ECO_FOLLOW_ME}), listener.m_vOrders);
    m_pPlayer->SetPlane(nullptr);
    GiveOrder(pPlane, 2);
    EXPECT_EQ(3u, listener.m_vOrders.size()) << "a plane left gives the player no orders";
    // The listener is a local while the player lives on until TearDown, so it has to be removed
    // before it goes out of scope.
    m_pPlayer->GetOrderEvent().Remove(&listener, &SOrderListener::OnOrder);
}

TEST_F(CPlayerPlumbingTest, TheProfilesControlsReachThePlaneAndAceModeAndAChangeIsMarked)
{
    MakePlayer();
    CBasePlane* pPlane = MakePlane();
    m_pPlayer->SetPlane(pPlane);
    CPlaneControllerManager* pControllers = pPlane->GetControllerManager();
    ASSERT_NE(nullptr, pControllers);
    // Ace mode has a controller manager of its own beside the plane's, so both must be told of the
    // profile's device kind.
    CAceModeControllerManager* pAce = m_pPlayer->GetAceModeHelper()->GetControllerManager();
    EXPECT_EQ(CControllerManager::EMCT_PAD, pControllers->GetManualControllerType());
    EXPECT_EQ(CControllerManager::EMCM_ARCADE, pControllers->GetManualControllerMode());
    EXPECT_EQ(CControllerManager::EMCT_PAD, pAce->GetManualControllerType());
    EXPECT_EQ(0, Statistics()->m_bControlsChanged) << "taking the settings is no change";

    // No update runs between the change and the checks: the profile's setter itself must reach
    // both managers and the statistics.
    Profile()->SetControllerType(CControllerManager::EMCT_JOYSTICK);
    EXPECT_EQ(CControllerManager::EMCT_JOYSTICK, pControllers->GetManualControllerType());
    EXPECT_EQ(CControllerManager::EMCT_JOYSTICK, pAce->GetManualControllerType());
    EXPECT_EQ(1, Statistics()->m_bControlsChanged);

    // Clearing the mark first shows that a change of scheme sets it too, without help from the
    // change of device before.
    Statistics()->Reset();
    Profile()->SetPadSteeringScheme(CControllerManager::EMCM_SIMULATION);
    EXPECT_EQ(CControllerManager::EMCM_SIMULATION, pControllers->GetManualControllerMode());
    EXPECT_EQ(1, Statistics()->m_bControlsChanged);
    // Pointer steering holds the crosshair inside the screen; the other schemes let it go.
    CInteractiveCrosshair* pCrosshair = m_pPlayer->GetHud()->GetCrosshair();
    ASSERT_NE(nullptr, pCrosshair);
    // The scheme is simulation at this point. The crosshair is then followed through pointer,
    // which clamps it, and arcade, which frees it again.
    EXPECT_FALSE(pCrosshair->IsEdgeClamped());
    Profile()->SetPadSteeringScheme(CControllerManager::EMCM_POINTER);
    EXPECT_TRUE(pCrosshair->IsEdgeClamped());
    EXPECT_EQ(pCrosshair->GetPlayerIndex(), 0);
    Profile()->SetPadSteeringScheme(CControllerManager::EMCM_ARCADE);
    EXPECT_FALSE(pCrosshair->IsEdgeClamped());

    // With the player destroyed, the same kind of profile change that set the mark above must
    // leave it at 0.
    m_pPlayer.reset();
    Statistics()->Reset();
    Profile()->SetControllerType(CControllerManager::EMCT_KEYBOARD_MOUSE);
    EXPECT_EQ(0, Statistics()->m_bControlsChanged) << "no player, no change of its controls";
}

// The player takes a fresh plane with the profile's device kind and steering scheme: the plane's
// manager makes the controller of the kind, writing to the scheme's steering mode on this plane,
// with all the controls and the terrain avoidance; a scheme changed in flight, while the AI flies
// the plane, gives the controller the new mode and leaves the AI the controls.
TEST_F(CPlayerPlumbingTest, APlaneTakenGetsTheProfilesControllerWritingToItsSchemesSteeringMode)
{
    using C = CControllerManager;
    // One case holds the device kind and scheme the player starts with, the classes expected for
    // the controller and the steering mode, and then a second scheme with the mode class expected
    // after the switch.
    struct SCase
    {
        C::EManualControllerType m_eType;
        C::EManualControllerMode m_eMode;
        const char* m_szController;
        const char* m_szMode;
        C::EManualControllerMode m_eLater;
        const char* m_szLater;
    };
    // Arcade and pointer share the virtual mode class. In the last case the class is therefore the
    // same before and after the switch, and the change shows in the manager's stored scheme alone.
    const SCase aCases[] = {
        {C::EMCT_PAD, C::EMCM_ARCADE, typeid(CStandardPadPlaneController).name(), typeid(CVirtualPlaneControllerMode).name(),
         C::EMCM_SIMULATION, typeid(CSimulationPlaneControllerMode).name()},
        {C::EMCT_JOYSTICK, C::EMCM_SIMULATION, typeid(CStandardJoystickPlaneController).name(),
         typeid(CSimulationPlaneControllerMode).name(), C::EMCM_POINTER, typeid(CVirtualPlaneControllerMode).name()},
        {C::EMCT_KEYBOARD_MOUSE, C::EMCM_POINTER, typeid(CPCPlaneController).name(),
         typeid(CVirtualPlaneControllerMode).name(), C::EMCM_ARCADE, typeid(CVirtualPlaneControllerMode).name()},
    };
    for (const SCase& c : aCases)
    {
        // The player of the case before must be gone before the profile changes, so that the new
        // player starts with the settings and does not receive them as a change.
        m_pPlayer.reset();
        Profile()->SetControllerType(c.m_eType);
        Profile()->SetPadSteeringScheme(c.m_eMode);
        MakePlayer();
        CBasePlane* pPlane = MakePlane();
        CPlaneControllerManager* pControllers = pPlane->GetControllerManager();
        ASSERT_NE(nullptr, pControllers);
        ASSERT_EQ(nullptr, pControllers->GetManualController()) << "nothing before the player takes it";
        m_pPlayer->SetPlane(pPlane);

        const CPlaneManualController* pController = pControllers->GetManualController();
        ASSERT_NE(nullptr, pController) << c.m_eType;
        // The name comes from the object's dynamic type, so a controller of a base or sibling
        // class fails the comparison even though the pointer type is the same.
        EXPECT_STREQ(c.m_szController, typeid(*pController).name());
        EXPECT_EQ(0, pController->GetPlayerIndex());
        EXPECT_EQ(CPlaneController::CONTROL_ALL, pController->GetControlBits());
        CPlaneControllerMode* pMode = pControllers->GetSteeringMode();
        ASSERT_NE(nullptr, pMode) << c.m_eMode;
        EXPECT_STREQ(c.m_szMode, typeid(*pMode).name());
        // The controller does not write to the plane itself. Its cockpit is the steering mode, and
        // the mode holds the plane.
        EXPECT_EQ(static_cast<ICockpit*>(pMode), pController->GetCockpit()) << "the controller writes to the mode";
        EXPECT_EQ(pPlane, pMode->GetPlane());
        EXPECT_NE(nullptr, pControllers->GetTerrainAvoidance());

        // The AI takes over before the scheme changes, so giving the controller its new mode must
        // not hand the controls back to the player. The control bits have to stay 0 until the
        // switch back.
        m_pPlayer->SwitchAIControl(true);
        Profile()->SetPadSteeringScheme(c.m_eLater);
        EXPECT_EQ(c.m_eLater, pControllers->GetManualControllerMode());
        // The mode is fetched again because the change of scheme may have replaced the object the
        // old pointer refers to.
        pMode = pControllers->GetSteeringMode();
        ASSERT_NE(nullptr, pMode) << c.m_eLater;
        EXPECT_STREQ(c.m_szLater, typeid(*pMode).name());
        EXPECT_EQ(static_cast<ICockpit*>(pMode), pControllers->GetManualController()->GetCockpit());
        EXPECT_EQ(pPlane, pMode->GetPlane());
        EXPECT_EQ(0, pControllers->GetManualController()->GetControlBits()) << "the AI keeps the controls";
        m_pPlayer->SwitchAIControl(false);
        EXPECT_EQ(CPlaneController::CONTROL_ALL, pControllers->GetManualController()->GetControlBits());
    }
}

TEST_F(CPlayerPlumbingTest, ThePlayersPlaneTakesTheDifficultysHitPointsWhole)
{
    // Each difficulty gets the same multiplier, so the result does not depend on which one is set
    // while the tests run.
    for (int i = 0; i < DIFFICULTIES_COUNT; ++i)
        Physics().m_aPlayer[i].m_fHPMultiplier = 2.5f;
    MakePlayer();
    CBasePlane* pPlane = MakePlane(100.0f);
    // The damage tells healing from scaling. The maximum becomes 100 times 2.5, which is 250, and
    // the health is expected at that full 250, where scaling the 40 points would give 100.
    pPlane->SetHitPoints(40.0f);
    m_pPlayer->SetPlane(pPlane);
    EXPECT_FLOAT_EQ(250.0f, pPlane->GetDesc().m_fMaxHitPoints);
    EXPECT_FLOAT_EQ(250.0f, pPlane->GetTotalHitPoints()) << "and whole";

    // A multiplier of 0 is not applied, as it would leave the plane with a maximum of 0 hit
    // points. The maximum stays 100.
    for (int i = 0; i < DIFFICULTIES_COUNT; ++i)
        Physics().m_aPlayer[i].m_fHPMultiplier = 0.0f;
    CBasePlane* pOther = MakePlane(100.0f);
    m_pPlayer->SetPlane(pOther);
    EXPECT_FLOAT_EQ(100.0f, pOther->GetDesc().m_fMaxHitPoints) << "no multiplier above 0: as the plane was";
}

TEST_F(CPlayerPlumbingTest, APlaneTakenPutsAPlayerOutOfTheMatchBackInPlay)
{
    MakePlayer();
    m_pPlayer->SetPlane(MakePlane());
    // Taking the player out of the match while it has a plane gives the out state. A second, fresh
    // plane is then taken, as this is what must bring the player back.
    m_pPlayer->SetInGame(false);
    ASSERT_EQ(EPLS_OUT, m_pPlayer->GetRespawnState());
    m_pPlayer->SetPlane(MakePlane());
    EXPECT_EQ(EPLS_PLAYING, m_pPlayer->GetRespawnState());
}

namespace
{
// What the player tells the achievements; a plane change also notes whether the player had
// taken the new plane in full when it was told (flying it, its controls the player's).
struct SPlayerEventRecord
{
    void OnKill(const SPlayerKillInfo& kill) { m_vKills.push_back(kill); }
    void OnCollisionKill(CInteractiveObject* pObject) { m_vCollisions.push_back(pObject); }
    void OnPlaneChange(const SPlayerPlaneChangeInfo& change)
    {
        m_vChanges.push_back({change.m_pNewPlane, change.m_pPreviousPlane});
        CBasePlane* pNew = change.m_pNewPlane;
        // The conditions are read inside the callback, so they show how far the take-over had got
        // when the event was sent. A change to no plane has nothing to check and counts as taken
        // in full.
        m_vTaken.push_back(!pNew || (m_pPlayer->GetPlane() == pNew && pNew->GetPlayer() == m_pPlayer &&
                                     pNew->GetControllerManager()->GetControlOwner() ==
                                         CPlaneControllerManager::OWNER_MANUAL &&
                                     pNew->IsAutoRepair()));
    }
    // Must be set before the first plane is taken, since the plane-change callback goes through it
    // whenever there is a new plane.
    CPlayer* m_pPlayer = nullptr;
    std::vector<SPlayerKillInfo> m_vKills;
    std::vector<CInteractiveObject*> m_vCollisions;
    std::vector<std::pair<CBasePlane*, CBasePlane*>> m_vChanges; // {new, previous}
    std::vector<bool> m_vTaken;
};
} // namespace

TEST_F(CPlayerPlumbingTest, ThePlayerTellsItsKillsOfAnotherSideItsRammingKillsAndEachPlaneChange)
{
    using TChange = std::pair<CBasePlane*, CBasePlane*>;
    MakePlayer();
    SPlayerEventRecord record;
    record.m_pPlayer = m_pPlayer.get();
    m_pPlayer->GetKillEvent().Add(&record, &SPlayerEventRecord::OnKill);
    m_pPlayer->GetCollisionKillEvent().Add(&record, &SPlayerEventRecord::OnCollisionKill);
    m_pPlayer->GetPlaneChangeEvent().Add(&record, &SPlayerEventRecord::OnPlaneChange);
    CBasePlane* pFirst = MakePlane();
    CBasePlane* pSecond = MakePlane();
    m_pPlayer->SetPlane(pFirst);
    m_pPlayer->SetPlane(pFirst);
    m_pPlayer->SetPlane(pSecond);
    // Three calls give two changes. The first has no previous plane, the repeated one is silent,
    // and the last names the plane being left.
    EXPECT_EQ(record.m_vChanges, (std::vector<TChange>{{pFirst, nullptr}, {pSecond, pFirst}}))
        << "the plane already flown changes nothing";
    EXPECT_EQ(record.m_vTaken, (std::vector<bool>{true, true})) << "told once the plane is taken";

    CBasePlane* pEnemy = MakePlane();
    // The sides in play are 0 and 1, so one minus the player's side is the enemy's.
    pEnemy->GetDesc().m_eConflictSide = 1 - pSecond->GetDesc().m_eConflictSide;
    GameObjectsTest::CFakeBullet bullet(nullptr, 3, 1.0f, 0.0f);
    const CInteractiveObject::SIOHitInfo enemyKill = {pEnemy, &bullet};
    const CInteractiveObject::SIOHitInfo friendlyKill = {pFirst, &bullet};
    // The friendly kill is sent first. With the enemy's kill after it, a list of exactly one shows
    // that the friendly one was filtered out and that it did not block the next.
    pSecond->GetKilledSomethingEvent().Fire(&friendlyKill);
    pSecond->GetKilledSomethingEvent().Fire(&enemyKill);
    ASSERT_EQ(record.m_vKills.size(), 1u) << "a friendly kill is not told";
    EXPECT_EQ(record.m_vKills[0].m_iPlayer, 0);
    EXPECT_EQ(record.m_vKills[0].m_pPlane, pSecond);
    EXPECT_EQ(record.m_vKills[0].m_pVictim, pEnemy);
    EXPECT_EQ(record.m_vKills[0].m_pBullet, &bullet);

    pSecond->GetCollisionKillEvent().Call(pEnemy);
    // The first plane was left when the second was taken, so its event must no longer reach the
    // player.
    pFirst->GetCollisionKillEvent().Call(pEnemy);
    EXPECT_EQ(record.m_vCollisions, std::vector<CInteractiveObject*>{pEnemy}) << "only the player's plane";

    // Detaching is told as a change too, with null as the new plane and the one left as the
    // previous.
    m_pPlayer->DetachFromPlane();
    EXPECT_EQ(record.m_vChanges.back(), (TChange{nullptr, pSecond}));
    pSecond->GetCollisionKillEvent().Call(pEnemy);
    EXPECT_EQ(record.m_vCollisions.size(), 1u);
    m_pPlayer->GetKillEvent().Remove(&record, &SPlayerEventRecord::OnKill);
    m_pPlayer->GetCollisionKillEvent().Remove(&record, &SPlayerEventRecord::OnCollisionKill);
    m_pPlayer->GetPlaneChangeEvent().Remove(&record, &SPlayerEventRecord::OnPlaneChange);
}

// The player's screen dirt is its own and wears off with the player's frames.
TEST_F(CPlayerPlumbingTest, ThePlayersScreenDirtWearsOffWithItsUpdates)
{
    MakePlayer();
    CDirtManager* pDirt = m_pPlayer->GetDirtManager();
    ASSERT_NE(pDirt, nullptr);
    EXPECT_EQ(pDirt->GetCameraManager(), m_pPlayer->GetCameraManager());
    pDirt->AddDirt(EDT_EARTH);
    // The 6 seconds exceed the dirt's life of 5, so the dirt would be gone if an inactive player's
    // time counted.
    m_pPlayer->Update(6.0f);
    EXPECT_EQ(pDirt->GetActiveCount(EDT_EARTH), 1) << "a player without a viewport does nothing";
    m_pPlayer->SetActive(true);
    // The active time adds up over the updates: 4 seconds leave the earth on the screen, and 4
    // plus 1.5 make 5.5, past its 5.
    m_pPlayer->Update(4.0f);
    EXPECT_EQ(pDirt->GetActiveCount(EDT_EARTH), 1);
    m_pPlayer->Update(1.5f);
    EXPECT_EQ(pDirt->GetActiveCount(EDT_EARTH), 0) << "earth lasts 5 s";
}

// A player made before its view is known (a one-player game) draws its screen dirt and its
// HUD on the view it is given later; the clouds around it are of that view too.
TEST_F(CPlayerPlumbingTest, AViewGivenLaterTakesThePlayersDirtHudAndClouds)
{
    // The view index of -1 means none is known yet. The dirt manager starts with that same value,
    // so the later call has to pass the new index on to it.
    m_pPlayer = std::make_unique<CPlayer>(&m_Objects, 0, -1, true);
    EXPECT_EQ(m_pPlayer->GetDirtManager()->GetScreen(), -1);
    m_pPlayer->SetViewportIndex(2);
    EXPECT_EQ(m_pPlayer->GetViewportIndex(), 2);
    EXPECT_EQ(m_pPlayer->GetDirtManager()->GetScreen(), 2);
    EXPECT_EQ(m_pPlayer->GetCloudIndicator()->GetViewportIndex(), 2);
    EXPECT_EQ(m_pPlayer->GetHud()->GetViewport(), 2);
}

// The screen dirt follows what the player steers: it listens to the state of the plane flown
// (one subscription however often the plane is taken) and to no plane once it is left, and it
// knows the paratrooper steered.
TEST_F(CPlayerPlumbingTest, ThePlayersScreenDirtFollowsThePlaneOrParatrooperItSteers)
{
    MakePlayer();
    CDirtManager* pDirt = m_pPlayer->GetDirtManager();
    CBasePlane* pFirst = MakePlane();
    CBasePlane* pSecond = MakePlane();
    // These counts are taken before the player touches either plane. They are the values each
    // plane must return to once the player and its parts have let go.
    const int iFirstListeners = pFirst->GetPlaneStateEvent().GetCount();
    const int iSecondListeners = pSecond->GetPlaneStateEvent().GetCount();

    m_pPlayer->SetPlane(pFirst);
    m_pPlayer->SetPlane(pFirst);
    EXPECT_EQ(pDirt->GetPlane(), pFirst);
    // This count holds the dirt's subscription and whatever else the player adds. Detaching the
    // dirt by hand takes away exactly one, which shows that taking the plane twice did not
    // subscribe it twice.
    const int iFlown = pFirst->GetPlaneStateEvent().GetCount();
    pDirt->DetachFromPlane();
    EXPECT_EQ(pFirst->GetPlaneStateEvent().GetCount(), iFlown - 1) << "the dirt listened, once";
    pDirt->AttachToPlane(pFirst);
    pDirt->AttachToPlane(pFirst);
    EXPECT_EQ(pFirst->GetPlaneStateEvent().GetCount(), iFlown);
    m_pPlayer->SetPlane(pSecond);
    EXPECT_EQ(pDirt->GetPlane(), pSecond);
    EXPECT_EQ(pFirst->GetPlaneStateEvent().GetCount(), iFirstListeners) << "the plane left hears from none of the player's";
    // The flown count less the first plane's own is what a player adds to a plane. If the planes
    // had 0 and 0 listeners to begin with and the flown one 3, the second must now have 3 as well.
    EXPECT_EQ(pSecond->GetPlaneStateEvent().GetCount(), iFlown - iFirstListeners + iSecondListeners);
    pDirt->AttachToPlane(pFirst);
    EXPECT_EQ(pSecond->GetPlaneStateEvent().GetCount(), iFlown - iFirstListeners + iSecondListeners - 1)
        << "attached elsewhere, the dirt lets the plane before go";
    // Puts the dirt back on the plane really flown, so the steps that follow start from a
    // consistent player, and the first plane is at its starting count again.
    pDirt->AttachToPlane(pSecond);
    EXPECT_EQ(pFirst->GetPlaneStateEvent().GetCount(), iFirstListeners);

    CParatrooper* pParatrooper = MakeParatrooper();
    m_pPlayer->SetParatrooper(pParatrooper);
    EXPECT_EQ(pDirt->GetPlane(), nullptr);
    EXPECT_EQ(pDirt->GetControlledObject(), pParatrooper);
    // Taking the paratrooper removes the player's other listeners from the plane as well, not just
    // the dirt's, so the count is back at its start.
    EXPECT_EQ(pSecond->GetPlaneStateEvent().GetCount(), iSecondListeners);
    m_pPlayer->ReleaseParatrooper();
    EXPECT_EQ(pDirt->GetControlledObject(), nullptr);

    m_pPlayer->SetPlane(pFirst);
    m_pPlayer.reset();
    EXPECT_EQ(pFirst->GetPlaneStateEvent().GetCount(), iFirstListeners) << "a player gone leaves no listener on its plane";
}

namespace
{
// What the player tells of its plane's end.
struct SPlaneEndRecord
{
    void OnKilledBy(const CPlayer::SKilledByInfo& killed) { m_vKilled.push_back(killed); }
    void OnCrash(const CPlayer::SCrashInfo& crash) { m_vCrashes.push_back(crash); }
    std::vector<CPlayer::SKilledByInfo> m_vKilled;
    std::vector<CPlayer::SCrashInfo> m_vCrashes;
};
} // namespace

TEST_F(CPlayerPlumbingTest, ThePlayerTellsWhoKilledItsPlaneAndWhenItCrashed)
{
    MakePlayer();
    SPlaneEndRecord record;
    // These two events are bound, not added to, and the record is a local. Both are unbound at the
    // end because the player outlives it.
    m_pPlayer->GetKilledByEvent().Bind(&record, &SPlaneEndRecord::OnKilledBy);
    m_pPlayer->GetCrashEvent().Bind(&record, &SPlaneEndRecord::OnCrash);
    CBasePlane* pPlane = MakePlane();
    CBasePlane* pKiller = MakePlane();
    m_pPlayer->SetPlane(pPlane);
    // The event is fired by hand, so no damage is done and the plane keeps its state for the crash
    // checks that follow.
    pPlane->GetKilledByEvent().Call(pKiller);
    ASSERT_EQ(record.m_vKilled.size(), 1u);
    EXPECT_EQ(record.m_vKilled[0].m_iPlayer, 0);
    EXPECT_EQ(record.m_vKilled[0].m_pPlane, pPlane);
    EXPECT_EQ(record.m_vKilled[0].m_pKiller, pKiller);

    pPlane->SetPlaneState(EPS_FALLING);
    EXPECT_TRUE(record.m_vCrashes.empty()) << "falling is no crash yet";
    pPlane->SetPlaneState(EPS_CRASHED);
    ASSERT_EQ(record.m_vCrashes.size(), 1u);
    EXPECT_EQ(record.m_vCrashes[0].m_iPlayer, 0);
    EXPECT_EQ(record.m_vCrashes[0].m_pPlane, pPlane);

    m_pPlayer->DetachFromPlane();
    pPlane->GetKilledByEvent().Call(pKiller);
    // The plane is put back into flight so that crashing is a new change of state. Without this
    // step the second crash could be silent just because the plane was crashed already.
    pPlane->SetPlaneState(EPS_FLYING);
    pPlane->SetPlaneState(EPS_CRASHED);
    EXPECT_EQ(record.m_vKilled.size(), 1u) << "a plane let go tells the player nothing";
    EXPECT_EQ(record.m_vCrashes.size(), 1u);
    m_pPlayer->GetKilledByEvent().Unbind();
    m_pPlayer->GetCrashEvent().Unbind();
}

// The scene suspends a player (its plane destroyed, a cinematic) and resumes it.
TEST_F(CPlayerPlumbingTest, ASuspendedPlayersPlaneIdlesWithoutBoostAndResumesAtFullThrottle)
{
    SGameSession& session = CGlobalData::GetInstance()->m_session;
    const float fSavedFrame = session.m_frameTime;
    // A frame of 0.05 seconds fixes the size of a throttle step: at 10 a second, one step is 0.5.
    // The throttle values of 0.5 expected after the resume rest on it.
    session.m_frameTime = 0.05f;
    MakePlayer();
    CBasePlane* pPlane = MakePlane();
    m_pPlayer->SetPlane(pPlane);
    // Steering, rudder and throttle all start away from zero, so the zeros read after the pause
    // show a reset and not values that were never set.
    pPlane->SetSteering(OrvexVector2f(0.5f, 0.5f), 0.5f);
    pPlane->SetThrottleDirect(0.8f);
    m_pPlayer->SetPaused(true);
    EXPECT_EQ(pPlane->GetThrottle(), 0.0f);
    EXPECT_EQ(pPlane->GetSteering().x, 0.0f) << "the controls are reset";
    EXPECT_EQ(pPlane->GetRudder(), 0.0f);
    // This throttle is set during the suspension, yet 0 is expected after the resume, so the
    // resume has to reset the controls once more and not just let them go.
    pPlane->SetThrottleDirect(0.5f);
    pPlane->SetButton(CB_BOOST, true);
    EXPECT_FALSE(pPlane->IsBoostRequested()) << "no boost while suspended";
    EXPECT_TRUE(m_pPlayer->GetDirtManager()->IsEnabled()) << "the screen dirt is suspended too";
    // An aim view shown while suspended goes with the resume.
    CPlaneVNCameraManager* pViews = m_pPlayer->GetCameraManager()->GetPlaneCameras();
    // Puts the target view on as the current camera, so that the resume has an aim view to
    // replace.
    pViews->SetCurrentCamera(pViews->GetViewCamera(EPCV_TARGET), 0.0f, true);

    EXPECT_EQ(pPlane->GetControlFactor(), 0.0f) << "the player's hands are off the controls";

    m_pPlayer->SetPaused(false);
    EXPECT_NE(pViews->GetCurrentCamera(), pViews->GetViewCamera(EPCV_TARGET)) << "back to the player's own view";
    EXPECT_FALSE(m_pPlayer->GetDirtManager()->IsEnabled());
    // The hands come back over a second: at first neither the throttle nor a button reaches
    // the plane, halfway through the factor is half, then the pilot has the plane whole.
    EXPECT_EQ(pPlane->GetThrottle(), 0.0f) << "the resume's throttle step waits for the control factor";
    pPlane->SetButton(CB_BOOST, true);
    EXPECT_FALSE(pPlane->IsBoostRequested()) << "a button pressed at the resume is lost";
    // The factor grows by 1 a second: 0.5 seconds give 0.5, and the next 0.6 would give 1.1, which
    // is held at 1.
    pPlane->UpdateControlFactor(0.5f);
    EXPECT_FLOAT_EQ(pPlane->GetControlFactor(), 0.5f);
    pPlane->UpdateControlFactor(0.6f);
    EXPECT_FLOAT_EQ(pPlane->GetControlFactor(), 1.0f);
    pPlane->SetThrottle(1.0f);
    EXPECT_FLOAT_EQ(pPlane->GetThrottle(), 0.5f) << "from the reset towards full throttle, 10 a second";
    pPlane->SetButton(CB_BOOST, true);
    EXPECT_TRUE(pPlane->IsBoostRequested());

    // A plane the AI flies keeps its throttle, boost and controls through the suspension, and
    // its resume's throttle step goes at once.
    m_pPlayer->SwitchAIControl(true);
    // The same suspension now meets a plane the AI flies. The control factor stays 1, so inputs
    // keep reaching the plane, where they were held back under the player.
    m_pPlayer->SetPaused(true);
    EXPECT_EQ(pPlane->GetControlFactor(), 1.0f);
    pPlane->SetThrottleDirect(0.7f);
    pPlane->SetButton(CB_BOOST, true);
    EXPECT_TRUE(pPlane->IsBoostRequested()) << "boost stays allowed under the AI";
    m_pPlayer->SetPaused(false);
    // The 0.7 set during the suspension is first reset to 0. With a factor of 1 the step of 0.5
    // then takes effect at once, where the player's had to wait.
    EXPECT_FLOAT_EQ(pPlane->GetThrottle(), 0.5f) << "from the reset towards full throttle, 10 a second";
    session.m_frameTime = fSavedFrame;
}

TEST_F(CPlayerPlumbingTest, EitherPilotTakesThePlaneAtFullThrottle)
{
    MakePlayer();
    CBasePlane* pPlane = MakePlane();
    m_pPlayer->SetPlane(pPlane);
    // The AI comes first because the plane just taken belongs to the player, so both rounds are
    // real changes of pilot.
    for (const bool bAI : {true, false})
    {
        // Even from a suspension's muted controls (or a respawn's), the new pilot has them whole.
        pPlane->SetControlFactor(0.0f, 0.0f);
        // The throttle has to jump from 0.2 to 1 within the switch itself. No frame runs in
        // between in which it could be raised step by step.
        pPlane->SetThrottleDirect(0.2f);
        m_pPlayer->SwitchAIControl(bAI);
        EXPECT_EQ(pPlane->GetThrottle(), 1.0f) << (bAI ? "the AI" : "the player");
        EXPECT_EQ(pPlane->GetControlFactor(), 1.0f) << (bAI ? "the AI" : "the player");
        EXPECT_EQ(pPlane->GetControllerManager()->GetControlOwner(),
                  bAI ? CPlaneControllerManager::OWNER_AI : CPlaneControllerManager::OWNER_MANUAL);
    }
}

// The "PlayerHit" look shows the damage of a living, mortal plane in play only.
TEST_F(CPlayerPlumbingTest, TheHitLookFollowsTheHealthOfALivingMortalPlaneInPlay)
{
    struct SCase
    {
        const char* m_szName;
        bool m_bDestroyed;
        bool m_bImmortal;
        bool m_bInGame;
        float m_fRatio;
        bool m_bLook;
    };
    // The first case is the one that shows the look. Each of the others changes a single condition
    // from it, so a failure points at the condition that was not respected.
    const SCase aCases[] = {
        {"damaged", false, false, true, 0.5f, true},
        {"whole", false, false, true, 1.0f, false},
        {"destroyed", true, false, true, 0.5f, false},
        {"immortal", false, true, true, 0.5f, false},
        {"out of the match", false, false, false, 0.5f, false},
    };
    // The first scene's settings give the player's screen its looks, the hit's with a depth of
    // field.
    SGameSession& session = CGlobalData::GetInstance()->m_session;
    const int32_t iSavedScene = session.m_currentScene;
    session.m_currentScene = 0;
    // The settings are one flat array of bytes with a block of fixed size for each look, so the
    // byte is found at the look's number times the block size plus the field's offset. The
    // reference writes straight into the global data, hence the saved copy.
    uint8_t& uHitDof = CGlobalData::GetInstance()->m_postProcessData[0].m_aBlocks[
        CPostprocessManager::PLAYER_HIT * CPostProcessData::BLOCK_SIZE + CPostProcessData::DOF_ENABLED_OFFSET];
    const uint8_t uSavedHitDof = uHitDof;
    uHitDof = 1;
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        // Each case has a player of its own, made after the setting is switched on, so a look
        // asked for in one case cannot carry over into the next.
        MakePlayer();
        CBasePlane* pPlane = MakePlane();
        m_pPlayer->SetPlane(pPlane);
        if (c.m_bDestroyed)
            pPlane->SetDestroyed(true);
        pPlane->SetImmortal(c.m_bImmortal);
        // Only the plane's state is asked: the player is put back in play after its death.
        m_pPlayer->SetInGame(c.m_bInGame);
        // The ratio is sent by hand and the plane takes no real damage, which lets the destroyed
        // and immortal cases use the same 0.5.
        pPlane->GetHealthRatioEvent().Fire(c.m_fRatio);
        EXPECT_EQ(m_pPlayer->GetPostprocessManager()->IsRequested(CPostprocessManager::PLAYER_HIT), c.m_bLook);
        m_pPlayer.reset();
    }
    uHitDof = uSavedHitDof;
    session.m_currentScene = iSavedScene;
}

// Every record the player tells carries its index: here the second player's, 1.
TEST_F(CPlayerPlumbingTest, EveryRecordThePlayerTellsCarriesItsIndex)
{
    // The index is 1 and the view 2. As they differ, a record filled with the view's number would
    // be noticed.
    m_pPlayer = std::make_unique<CPlayer>(&m_Objects, 1, 2, true);
    CBasePlane* pPlane = MakePlane();
    CBasePlane* pEnemy = MakePlane();
    pEnemy->GetDesc().m_eConflictSide = 1 - pPlane->GetDesc().m_eConflictSide;
    m_pPlayer->SetPlane(pPlane);
    // All four callbacks write to one list, so the final comparison checks that each event was
    // told once as well as the index it carried.
    struct SIndices
    {
        void OnHit(const CPlayer::SHitInfo& hit) { m_vIndices.push_back(hit.m_iPlayer); }
        void OnKill(const CPlayer::SKillInfo& kill) { m_vIndices.push_back(kill.m_iPlayer); }
        void OnKilledBy(const CPlayer::SKilledByInfo& killed) { m_vIndices.push_back(killed.m_iPlayer); }
        void OnCrash(const CPlayer::SCrashInfo& crash) { m_vIndices.push_back(crash.m_iPlayer); }
        std::vector<int32_t> m_vIndices;
    } told;
    m_pPlayer->GetHitEvent().Add(&told, &SIndices::OnHit);
    m_pPlayer->GetKillEvent().Add(&told, &SIndices::OnKill);
    m_pPlayer->GetKilledByEvent().Bind(&told, &SIndices::OnKilledBy);
    m_pPlayer->GetCrashEvent().Bind(&told, &SIndices::OnCrash);
    GameObjectsTest::CFakeWeapon gun(pPlane);
    GameObjectsTest::CFakeBullet bullet(&gun, EBT_MACHINEGUN, 1.0f, 0.0f);
    // The same record serves the hit and the kill. The victim is on the other side, since a
    // friendly kill would not be told.
    const CInteractiveObject::SIOHitInfo hit{pEnemy, &bullet};
    pPlane->GetHitSomethingEvent().Call(&hit);
    pPlane->GetKilledSomethingEvent().Fire(&hit);
    pPlane->GetKilledByEvent().Call(pEnemy);
    pPlane->SetPlaneState(EPS_CRASHED);
    EXPECT_EQ(told.m_vIndices, (std::vector<int32_t>{1, 1, 1, 1})) << "hit, kill, killed by, crash";
    m_pPlayer->GetHitEvent().Remove(&told, &SIndices::OnHit);
    m_pPlayer->GetKillEvent().Remove(&told, &SIndices::OnKill);
    m_pPlayer->GetKilledByEvent().Unbind();
    m_pPlayer->GetCrashEvent().Unbind();
}

// A crash after the death's slow motion has deepened for a second is heard and shakes the camera
// hard and short; touching down from flight shakes it longer and rumbles the pad.
TEST_F(CPlayerPlumbingTest, ACrashShakesTheCameraOnceTheSlowMotionHasDeepenedAndATouchdownRumblesToo)
{
    MakePlayer();
    m_pPlayer->SetActive(true);
    CBasePlane* pPlane = MakePlane();
    m_pPlayer->SetPlane(pPlane);
    CPlayerVNCameraManager* pCameras = m_pPlayer->GetCameraManager();
    // A reference to the camera manager's own blend, so each later read shows the current values
    // without fetching them again.
    const CPlayerVNCameraManager::SBlend& shake = pCameras->GetAdditionalShake();
    struct SCase
    {
        const char* m_szName;
        int32_t m_iFrom;
        int32_t m_iTo;
        bool m_bShake;
    };
    const SCase aCases[] = {
        {"touching down from flight", EPS_FLYING, EPS_LANDING, true},
        {"landing from a take-off", EPS_TAKINGOFF, EPS_LANDING, false},
        {"falling from flight", EPS_FLYING, EPS_FALLING, false},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        // Clears the shake left by the case before. The cases that expect none would otherwise
        // read the 10 of the touchdown.
        pCameras->AddCameraShake(0.0f, 0.0f);
        pPlane->SetPlaneState(c.m_iFrom);
        // Counted after the starting state is set, so whatever that first change causes is left
        // out and the difference belongs to the tested change alone.
        const size_t uRumbles = m_pPlayer->GetRumbleManager()->GetRumbles().size();
        pPlane->SetPlaneState(c.m_iTo);
        EXPECT_FLOAT_EQ(shake.m_fTarget, c.m_bShake ? 10.0f : 0.0f);
        EXPECT_FLOAT_EQ(shake.m_fTime, c.m_bShake ? 1.0f : 0.0f);
        const std::vector<CRumble*>& rumbles = m_pPlayer->GetRumbleManager()->GetRumbles();
        ASSERT_EQ(rumbles.size(), uRumbles + (c.m_bShake ? 1u : 0u));
        // Guards the reads of the last rumble, which is the new one only in a case that expects a
        // rumble.
        if (c.m_bShake)
        {
            EXPECT_FLOAT_EQ(rumbles.back()->m_fStrength, 0.5f);
            EXPECT_FLOAT_EQ(rumbles.back()->m_fDuration, 0.25f);
            EXPECT_EQ(rumbles.back()->m_iKind, 0);
        }
    }

    pPlane->SetPlaneState(EPS_FLYING);
    pCameras->AddCameraShake(0.0f, 0.0f);
    // The plane is destroyed before it crashes, because the delayed shake belongs to a crash
    // during the death effect, and that effect must be running first.
    pPlane->SetDestroyed(true);
    ASSERT_TRUE(m_pPlayer->IsDeathEffectRunning());
    pPlane->SetPlaneState(EPS_CRASHED);
    float fTime = 0.0f;
    OrvexSetRunLogEnabled(true);
    testing::internal::CaptureStdout();
    // The loop stops at the first frame with a shake. The limit of 3 seconds turns a shake that
    // never comes into a failed check and not an endless loop.
    while (shake.m_fTarget == 0.0f && fTime < 3.0f)
    {
        m_pPlayer->Update(0.05f);
        fTime += 0.05f;
    }
    const std::string sLog = testing::internal::GetCapturedStdout();
    OrvexSetRunLogEnabled(false);
    EXPECT_NE(sLog.find("player 0: the crash is heard, the camera shakes"), std::string::npos) << sLog;
    // With steps of 0.05 the shake is expected on the 21st update, at 1.05 seconds. The tolerance
    // of 0.06 allows one step either way.
    EXPECT_NEAR(fTime, 1.05f, 0.06f) << "after the second of the ramp";
    EXPECT_FLOAT_EQ(shake.m_fTarget, 10.0f);
    EXPECT_FLOAT_EQ(shake.m_fTime, 0.5f);
    // The shake is cleared and one more frame run: a crash still pending would set the target to
    // 10 again.
    pCameras->AddCameraShake(0.0f, 0.0f);
    m_pPlayer->Update(0.05f);
    EXPECT_FLOAT_EQ(shake.m_fTarget, 0.0f) << "once";
}

// The kill camera waits for a plane nearly dead: the weakest of its first and critical parts
// below a tenth of its own maximum, or the weakest critical part (after the first) below 2.5, or
// the first part below 3.5.
TEST_F(CPlayerPlumbingTest, APlaneIsNearlyDeadByItsWeakestPartsAtTheLimits)
{
    // The health and maximum are given apart, since the limits mix a share of the maximum with
    // absolute values.
    struct SPart
    {
        float m_fHealth;
        float m_fMax;
        bool m_bCritical;
    };
    struct SCase
    {
        const char* m_szName;
        std::vector<SPart> m_vParts;
        bool m_bNearlyDead;
    };
    // The maximums keep the rules apart: 3.4 of 5 is 68 percent and 2.4 of 20 is 12 percent, so
    // just the absolute limits can apply there. In the case by health, 40 of 50 is the weakest
    // part at 80 percent, so the first part's 60 of 1000 is not looked at, though it is 6 percent.
    // On a tie, 5 of 100 passes where 5 of 40, at 12.5 percent, would not.
    const SCase aCases[] = {
        {"no parts", {}, false},
        {"the first part just below a tenth", {{9.9f, 100.0f, false}}, true},
        {"the first part at a tenth", {{10.0f, 100.0f, false}}, false},
        {"a critical part just below a tenth", {{100.0f, 100.0f, false}, {9.9f, 100.0f, true}}, true},
        {"a critical part at a tenth", {{100.0f, 100.0f, false}, {10.0f, 100.0f, true}}, false},
        {"a part that is not critical counts for nothing", {{100.0f, 100.0f, false}, {0.5f, 100.0f, false}}, false},
        {"the first part just below 3.5", {{3.4f, 5.0f, false}}, true},
        {"the first part at 3.5", {{3.5f, 5.0f, false}}, false},
        {"a critical part just below 2.5", {{30.0f, 30.0f, false}, {2.4f, 20.0f, true}}, true},
        {"a critical part at 2.5", {{30.0f, 30.0f, false}, {2.5f, 20.0f, true}}, false},
        {"the weakest critical part, not the first", {{30.0f, 30.0f, false}, {5.0f, 10.0f, true}, {2.4f, 20.0f, true}}, true},
        {"the weakest critical part first", {{30.0f, 30.0f, false}, {2.4f, 20.0f, true}, {5.0f, 10.0f, true}}, true},
        {"the weakest by health, not by share", {{60.0f, 1000.0f, false}, {40.0f, 50.0f, true}}, false},
        {"the first part the weakest by health", {{40.0f, 1000.0f, false}, {60.0f, 70.0f, true}}, true},
        {"of equal health the first part is the weakest", {{5.0f, 100.0f, false}, {5.0f, 40.0f, true}}, true},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        CBasePlane* pPlane = MakePlane();
        CInteractiveObject::SPhysicalState& state = pPlane->GetPhysicalState();
        // The parts the plane came with are removed, so the case's list is the whole of what is
        // judged, down to no parts at all.
        state.Clear();
        for (const SPart& part : c.m_vParts)
        {
            CPhysicalPartInfo::AddWholeObjectPart(pPlane, part.m_fMax, OrvexVector3f(0.0f, 0.0f, 0.0f),
                                                  OrvexVector3f(1.0f, 1.0f, 1.0f), state);
            // The new part is the last in the list, and it is made with its maximum. The case's
            // health and critical mark are written over it afterwards.
            state[state.GetCount() - 1].m_fHealth = part.m_fHealth;
            state[state.GetCount() - 1].m_bCritical = part.m_bCritical;
        }
        EXPECT_EQ(CKillEffect::IsNearlyDead(*pPlane), c.m_bNearlyDead);
    }
}

// A hit's look stays until the player's next update, then fades back over the scene's maximum
// change-back time less the plane's health ratio; a death takes it away at once.
TEST_F(CPlayerPlumbingTest, AHitsLookFadesBackAtTheNextUpdateTheSlowerTheMoreDamagedThePlane)
{
    SGameSession& session = CGlobalData::GetInstance()->m_session;
    const int32_t iSavedScene = session.m_currentScene;
    session.m_currentScene = 0;
    // Only the hit's look is set: whatever another test left in the scene's other looks (the
    // death's own fade) stays out of the durations read here.
    CPostProcessData& scene = CGlobalData::GetInstance()->m_postProcessData[0];
    // The whole scene is copied, not one block, because all of its looks are wiped next.
    const CPostProcessData savedScene = scene;
    std::memset(scene.m_aBlocks, 0, sizeof(scene.m_aBlocks));
    uint8_t* pBlock = &scene.m_aBlocks[CPostprocessManager::PLAYER_HIT * CPostProcessData::BLOCK_SIZE];
    pBlock[CPostProcessData::DOF_ENABLED_OFFSET] = 1;
    const float fMaxBack = 2.0f;
    // The times are floats inside an array of bytes, so they are copied in bytewise and not
    // written through a float pointer, which would break the aliasing and alignment rules.
    std::memcpy(pBlock + PostProcessBlockLayout::MAX_CHANGE_BACK_TIME, &fMaxBack, sizeof(fMaxBack));
    const float fMinBack = 0.3f;
    std::memcpy(pBlock + PostProcessBlockLayout::MIN_CHANGE_BACK_TIME, &fMinBack, sizeof(fMinBack));
    MakePlayer();
    m_pPlayer->SetActive(true);
    CBasePlane* pPlane = MakePlane();
    m_pPlayer->SetPlane(pPlane);
    CInteractiveObject::SPhysicalState& state = pPlane->GetPhysicalState();
    // The plane gets a single part at a quarter of its health, so the ratio worked out from its
    // parts agrees with the 0.25 sent on the event.
    state.Clear();
    CPhysicalPartInfo::AddWholeObjectPart(pPlane, pPlane->GetDesc().m_fMaxHitPoints, OrvexVector3f(0.0f, 0.0f, 0.0f),
                                          OrvexVector3f(1.0f, 1.0f, 1.0f), state);
    state[0].m_fHealth = 0.25f * pPlane->GetDesc().m_fMaxHitPoints;
    CPostprocessManager* pLook = m_pPlayer->GetPostprocessManager();
    pPlane->GetHealthRatioEvent().Fire(0.25f);
    ASSERT_TRUE(pLook->IsRequested(CPostprocessManager::PLAYER_HIT));
    m_pPlayer->Update(0.01f);
    EXPECT_FALSE(pLook->IsRequested(CPostprocessManager::PLAYER_HIT)) << "gone at the next update";
    // The maximum of 2 seconds less the ratio of 0.25. A plane with more health left would fade
    // faster: at a ratio of 0.75 the time would be 1.25.
    EXPECT_FLOAT_EQ(pLook->GetToneMappingEffect().GetDuration(), 1.75f);

    // The look is asked for again because the update has just ended it, and the death needs one to
    // take away. No update follows this time.
    pPlane->GetHealthRatioEvent().Fire(0.25f);
    ASSERT_TRUE(pLook->IsRequested(CPostprocessManager::PLAYER_HIT));
    pPlane->SetDestroyed(true);
    EXPECT_FALSE(pLook->IsRequested(CPostprocessManager::PLAYER_HIT)) << "the death takes the screen";
    EXPECT_FLOAT_EQ(pLook->GetToneMappingEffect().GetDuration(), 0.3f) << "at the minimum change-back time";
    // The player is destroyed before the scene's settings are put back, so its screen does not see
    // them change.
    m_pPlayer.reset();
    scene = savedScene;
    session.m_currentScene = iSavedScene;
}

// Only an enemy plane shot down from flight brings the next kill effect one kill closer.
TEST_F(CPlayerPlumbingTest, OnlyAnEnemyShotDownFromFlightCountsTowardTheNextKillEffect)
{
    MakePlayer();
    CBasePlane* pPlane = MakePlane();
    m_pPlayer->SetPlane(pPlane);
    CKillEffect effect(m_pPlayer->GetCameraManager(), 0);
    // The player is given a pointer to a local. It is set to null again at the end of the test, as
    // the player lives longer than the effect.
    m_pPlayer->SetKillEffect(&effect);
    struct SCase
    {
        const char* m_szName;
        int32_t m_iBefore;
        bool m_bCounted;
    };
    const SCase aCases[] = {
        {"shot down from flight", EPS_FLYING, true},
        {"shot while landed", EPS_LANDED, false},
        {"shot while taking off", EPS_TAKINGOFF, false},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        CBasePlane* pEnemy = MakePlane();
        pEnemy->GetDesc().m_eConflictSide = 1 - pPlane->GetDesc().m_eConflictSide;
        // The enemy is already falling when the kill is told, so its current state is the same in
        // each case. What has to decide is the state it had before.
        pEnemy->SetPlaneState(c.m_iBefore);
        pEnemy->SetPlaneState(EPS_FALLING);
        // Read anew for each case, as the counter carries on from one to the next. The check is on
        // the difference of one kill or none.
        const int32_t iBefore = effect.GetKillsToPlay();
        const CInteractiveObject::SIOHitInfo kill{pEnemy, nullptr};
        pPlane->GetKilledSomethingEvent().Fire(&kill);
        EXPECT_EQ(effect.GetKillsToPlay(), iBefore - (c.m_bCounted ? 1 : 0));
    }
    m_pPlayer->SetKillEffect(nullptr);
}

// The ace-mode look comes with the target in view and goes with it.
TEST_F(CPlayerPlumbingTest, TheAceModeLookComesAndGoesWithTheTargetInView)
{
    SGameSession& session = CGlobalData::GetInstance()->m_session;
    const int32_t iSavedScene = session.m_currentScene;
    session.m_currentScene = 0;
    uint8_t* pBlock = &CGlobalData::GetInstance()->m_postProcessData[0].m_aBlocks[
        CPostprocessManager::ACE_MODE * CPostProcessData::BLOCK_SIZE];
    uint8_t aSaved[CPostProcessData::BLOCK_SIZE];
    std::memcpy(aSaved, pBlock, sizeof(aSaved));
    pBlock[CPostProcessData::DOF_ENABLED_OFFSET] = 1;
    MakePlayer();
    CBasePlane* pPlane = MakePlane();
    m_pPlayer->SetPlane(pPlane);
    CBasePlane* pEnemy = MakePlane();
    CAceModeHelper* pAce = m_pPlayer->GetAceModeHelper();
    CPostprocessManager* pLook = m_pPlayer->GetPostprocessManager();
    pAce->SetTarget(pEnemy);
    // Having a target is not enough for the look: it has to be in view as well.
    EXPECT_FALSE(pLook->IsRequested(CPostprocessManager::ACE_MODE));
    pAce->SetTargetInView(true);
    EXPECT_TRUE(pLook->IsRequested(CPostprocessManager::ACE_MODE));
    pAce->SetTargetInView(false);
    EXPECT_FALSE(pLook->IsRequested(CPostprocessManager::ACE_MODE));
    // The player goes before the block is copied back, so the look's settings stay the same for as
    // long as its screen exists.
    m_pPlayer.reset();
    std::memcpy(pBlock, aSaved, sizeof(aSaved));
    session.m_currentScene = iSavedScene;
}

// The kill counter shows a plane for a building whose record's type is "PLANE", a building for
// any other (one starting with P too).
TEST_F(CPlayerPlumbingTest, AKilledBuildingCountsAsAPlaneOnlyWhenItsRecordsTypeIsPlane)
{
    MakePlayer();
    CBasePlane* pPlane = MakePlane();
    m_pPlayer->SetPlane(pPlane);
    // Record 0 belongs to the buildings made below, whose description has type index 0.
    SBaseBuildingConfig* pRecord = CGlobalData::GetInstance()->m_gameData.GetBuildingConfig(0);
    ASSERT_NE(pRecord, nullptr);
    const SBaseBuildingConfig saved = *pRecord;
    struct SKinds
    {
        void OnKind(int iKind) { m_vKinds.push_back(iKind); }
        std::vector<int> m_vKinds;
    } kinds;
    m_pPlayer->GetKillCounter().GetKillEvent().Bind(&kinds, &SKinds::OnKind);
    // PANZER shares its first letter with PLANE, so a comparison of that letter alone would count
    // it as a plane. TOWER is the plain opposite.
    const char* const aszTypes[] = {"PLANE", "PANZER", "TOWER"};
    for (const char* szType : aszTypes)
    {
        // The type is written before the building is made and described, so the building has it
        // from the start.
        pRecord->m_sTypeName.copyFromChars(szType);
        CReportCapture reports; // the building's models are not in the test's data
        CBaseBuilding building(0);
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_BUILDING;
        desc.m_iTypeIndex = 0;
        desc.m_eConflictSide = 1 - pPlane->GetDesc().m_eConflictSide;
        building.SetDescription(desc);
        building.SetEffectFlag(0, true);
        const CInteractiveObject::SIOHitInfo kill{&building, nullptr};
        pPlane->GetKilledSomethingEvent().Fire(&kill);
    }
    // The kinds come in the order of the type names: a plane for the first, a building for the
    // other two.
    EXPECT_EQ(kinds.m_vKinds, (std::vector<int>{EOT_PLANE, EOT_BUILDING, EOT_BUILDING}));
    // The listener is a local and the kill counter belongs to the player, which outlives it.
    m_pPlayer->GetKillCounter().GetKillEvent().Unbind();
    *pRecord = saved;
}

// A change of steering scheme gives the player's plane the turn rates its record has for it.
TEST_F(CPlayerPlumbingTest, AChangeOfSteeringSchemeGivesThePlaneTheSchemesTurnRates)
{
    MakePlayer();
    CBasePlane* pPlane = MakePlane();
    m_pPlayer->SetPlane(pPlane);
    SBasePlaneConfig* pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(pPlane->GetPlaneType());
    ASSERT_NE(pRecord, nullptr);
    ASSERT_NE(pPlane->GetControlManager(), nullptr);
    const SBasePlaneConfig saved = *pRecord;
    // All nine rates differ, so a mix-up of schemes or of axes shows in the comparison.
    pRecord->m_AngularVelocityArcade.m_vRates = OrvexVector3f(1.0f, 2.0f, 3.0f);
    pRecord->m_AngularVelocitySimulation.m_vRates = OrvexVector3f(4.0f, 5.0f, 6.0f);
    pRecord->m_AngularVelocityPointer.m_vRates = OrvexVector3f(7.0f, 8.0f, 9.0f);
    // The fixture starts with arcade, so arcade comes last. Each step is then a real change of
    // scheme, and arcade's rates have to replace the pointer's.
    for (const CControllerManager::EManualControllerMode eMode :
         {CControllerManager::EMCM_SIMULATION, CControllerManager::EMCM_POINTER, CControllerManager::EMCM_ARCADE})
    {
        SCOPED_TRACE(static_cast<int>(eMode));
        Profile()->SetPadSteeringScheme(eMode);
        SAngularVelocityParams params;
        pPlane->GetControlManager()->GetAngularVelocityParams(params);
        // The wanted rates come from the same record through the plane control's own choice by
        // scheme. The test thus checks that the plane was given that choice, not which record
        // field belongs to which scheme.
        const OrvexVector3f& vWanted = CBasePlaneControl::GetSchemeAngularVelocity(*pRecord, eMode).m_vRates;
        EXPECT_FLOAT_EQ(params.m_vRates.x, vWanted.x);
        EXPECT_FLOAT_EQ(params.m_vRates.y, vWanted.y);
        EXPECT_FLOAT_EQ(params.m_vRates.z, vWanted.z);
    }
    m_pPlayer->SetPlane(nullptr);
    // The change must get through with no plane to pass the rates to.
    Profile()->SetPadSteeringScheme(CControllerManager::EMCM_POINTER); // no plane to turn
    EXPECT_EQ(m_pPlayer->GetPlane(), nullptr);
    *pRecord = saved;
}

// A plane brought back by a skipped wait before it ever crashed makes no crash's splash.
TEST_F(CPlayerPlumbingTest, APlaneRespawnedBeforeItCrashedMakesNoSplash)
{
    SGameSession& session = CGlobalData::GetInstance()->m_session;
    const int32_t iSavedGameType = session.m_gameType;
    session.m_gameType = GAME_TYPE_SINGLE_SCREEN;
    CPhysicsData::SPlayer aSaved[DIFFICULTIES_COUNT];
    for (int i = 0; i < DIFFICULTIES_COUNT; ++i)
    {
        aSaved[i] = Physics().m_aPlayer[i];
        // Respawning is allowed and the wait before a skip is 0 for each difficulty, so the
        // request below is accepted after a single frame whichever one is set.
        Physics().m_aPlayer[i].m_bSinglePlayerRespawnEnabled = true;
        Physics().m_aPlayer[i].m_fMinTimeToSkipRespawn = 0.0f;
    }
    MakePlayer();
    m_pPlayer->SetActive(true);
    CBasePlane* pPlane = MakePlane();
    m_pPlayer->SetPlane(pPlane);
    // The plane falls and is destroyed but does not reach the crashed state, so there is no crash
    // for the death effect to tell of.
    pPlane->SetPlaneState(EPS_FALLING);
    pPlane->SetDestroyed(true);
    m_pPlayer->Update(0.05f);
    ASSERT_TRUE(m_pPlayer->HandleSkipRequest());
    const CPlayerVNCameraManager::SBlend& shake = m_pPlayer->GetCameraManager()->GetAdditionalShake();
    m_pPlayer->GetCameraManager()->AddCameraShake(0.0f, 0.0f);
    float fLargest = 0.0f;
    // Sixty frames of 0.05 make 3 seconds, well past the second or so after which a real crash
    // shakes the camera.
    for (int i = 0; i < 60; ++i)
    {
        m_pPlayer->Update(0.05f);
        // The largest value is kept because a shake could come and go between the first frame and
        // the last.
        fLargest = std::max(fLargest, shake.m_fTarget);
    }
    EXPECT_EQ(m_pPlayer->GetRespawnCount(), 1);
    EXPECT_FALSE(m_pPlayer->IsDeathEffectRunning()) << "the slow motion has unwound";
    EXPECT_FLOAT_EQ(fLargest, 0.0f) << "no splash";
    m_pPlayer.reset();
    // Restored after the player is gone, with the whole entry of each difficulty put back, as two
    // of its fields were changed.
    for (int i = 0; i < DIFFICULTIES_COUNT; ++i)
        Physics().m_aPlayer[i] = aSaved[i];
    session.m_gameType = iSavedGameType;
}

// An active player's update runs its rumble and its scripted fake flak; an inactive one's runs
// neither.
TEST_F(CPlayerPlumbingTest, AnActivePlayersUpdateRunsItsRumbleAndFakeFlak)
{
    MakePlayer();
    m_pPlayer->SetPlane(MakePlane());
    CRumbleManager* pRumble = m_pPlayer->GetRumbleManager();
    CPlayerFakeFragWeapon* pFlak = m_pPlayer->GetFakeFragWeapon();
    pFlak->FakeFragWeapon(0, 0.5f, 1.0f);
    ASSERT_TRUE(pFlak->IsActive());
    // The same player is first active and then inactive. The second round shows that both timers
    // stop, though the rumble and the flak are still there to be updated.
    for (const bool bActive : {true, false})
    {
        SCOPED_TRACE(bActive ? "active" : "inactive");
        m_pPlayer->SetActive(bActive);
        m_pPlayer->Update(0.01f); // a first burst may draw the flak's timer anew
        pRumble->AddRumble(0.5f, 2.0f, 0);
        const float fTimer = pFlak->GetShotTimer();
        // The timer must be well above the 0.05 of the next update. If it ran out in that step a
        // new value could be drawn, and the difference checked below would mean nothing.
        ASSERT_GT(fTimer, 0.1f);
        m_pPlayer->Update(0.05f);
        // The rumble added just before is the last in the list and has run for no time yet, so its
        // elapsed time is exactly the one update, or 0 when the player is inactive.
        EXPECT_FLOAT_EQ(pRumble->GetRumbles().back()->m_fElapsed, bActive ? 0.05f : 0.0f);
        EXPECT_FLOAT_EQ(pFlak->GetShotTimer(), bActive ? fTimer - 0.05f : fTimer);
    }
    pFlak->FakeFragWeapon(0, 0.0f, 0.0f);
}

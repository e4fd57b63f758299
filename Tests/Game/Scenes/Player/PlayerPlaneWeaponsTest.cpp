// A plane handed to a player of the mission: the player's number from the mission, the decals
// of that player's profile and the player's reload times of the secondary weapons, and the AI's
// again when the plane loses its player.
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/HeavyWeapon.h"
#include "Game/Objects/Weapons/MachinegunWeapon.h"
#include "Game/Scenes/BaseScene/Player/AceModeHelper.h"
#include "Game/Scenes/BaseScene/GlobalAccess.h"
#include "Game/Scenes/BaseScene/ObjectAccess.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/VNLuaInterface/VNLuaInterface.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A mission whose players the test names.
class CPlayersMission : public IObjectAccess, public IGlobalAccess
{
public:
    // The mission is the global access for as long as it lives. The fixture declares it before its
    // player and plane, so it is built before them and destroyed after them.
    CPlayersMission() { SetGlobalAccess(this); }
    ~CPlayersMission() override { SetGlobalAccess(nullptr); }
    void LinkObject(CInteractiveObject*) override {}
    void UnlinkObject(CInteractiveObject*) override {}
    // Numbers outside 0 and 1 give null, and so does a slot that holds no player. Slot 0 stays
    // empty in these tests, as the fixture fills slot 1 alone.
    CPlayer* GetPlayer(int32_t iPlayer) override { return iPlayer >= 0 && iPlayer < 2 ? m_apPlayers[iPlayer] : nullptr; }
    IObjectAccess* GetObjectAccess() override { return this; }
    CDamageExplosionManager* GetDamageExplosionManager() override { return nullptr; }

    CPlayer* m_apPlayers[2] = {nullptr, nullptr};
};

// The fixture edits two pieces of global data, the record of plane type 0 and profile 1, and keeps
// copies of what it overwrites so that TearDown can put them back for other tests.
class CPlayerPlaneWeaponsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(0);
        // A failure here skips the test body but not TearDown, which is why TearDown checks the
        // record pointer again.
        ASSERT_NE(m_pRecord, nullptr);
        m_SavedRecord = *m_pRecord;
        m_pRecord->m_bPhysicalModelDataPresent = false;
        m_pRecord->m_sListName = "STR_PLANE_CAMO_Green";
        // A bomb rack and a rocket rail; the player's delays shorter than the AI's.
        SPlaneWeaponsConfig& weapons = m_pRecord->m_Weapons;
        // The order of the slots matters: the rack becomes slot 0 and the rail slot 1, and the
        // mounts queued further down name their slot by that index.
        weapons.m_Slots.Clear();
        SWeaponSlotConfig rack;
        rack.m_bBomb = true;
        weapons.m_Slots.PushBack(rack);
        SWeaponSlotConfig rail;
        rail.m_bRocket = true;
        weapons.m_Slots.PushBack(rail);
        // The four delays all differ, so a reload time read later tells both the weapon and whose
        // delay it took: 2 and 8 for the bomb, 3 and 9 for the rocket.
        weapons.m_fBombPlayerSpawnDelay = 2.0f;
        weapons.m_fBombAISpawnDelay = 8.0f;
        weapons.m_fRocketPlayerSpawnDelay = 3.0f;
        weapons.m_fRocketAISpawnDelay = 9.0f;

        SProfile* pProfile = CGlobalData::GetInstance()->GetProfileData()->GetProfile(1);
        for (int i = 0; i < SProfile::DECALS; ++i)
        {
            m_aiSavedDecals[i] = pProfile->m_aiPlaneDecals[i];
            // The decals become 3, 4, 5 and so on. None is 0, so a plane showing the profile's
            // decals cannot be confused with one showing none.
            pProfile->m_aiPlaneDecals[i] = 3 + i;
        }
        m_pSecond = std::make_unique<CPlayer>(&m_Mission, 1, 2, true);
        // The player has index 1 and stands in slot 1 of the mission, which lets the plane find
        // its number and with it profile 1.
        m_Mission.m_apPlayers[1] = m_pSecond.get();

        // An AI's plane with both weapons.
        m_pPlane = std::make_unique<CBasePlane>(0);
        m_pPlane->QueueWeaponMount(0, EWT_BOMB);
        m_pPlane->QueueWeaponMount(1, EWT_ROCKET);
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
        m_pPlane->SetDescription(desc);
    }
    void TearDown() override
    {
        // The plane goes first because it may still point to the player. The mission's slot is
        // then emptied before the player is destroyed, so that GetPlayer cannot return a dangling
        // pointer.
        m_pPlane.reset();
        m_Mission.m_apPlayers[1] = nullptr;
        m_pSecond.reset();
        SProfile* pProfile = CGlobalData::GetInstance()->GetProfileData()->GetProfile(1);
        for (int i = 0; i < SProfile::DECALS; ++i)
            pProfile->m_aiPlaneDecals[i] = m_aiSavedDecals[i];
        if (m_pRecord)
            *m_pRecord = m_SavedRecord;
        CVNLuaInterface::DestroyInstance();
    }
    float Reload(int32_t iKind) const
    {
        // The cast is unchecked, so the kind passed must be a mounted heavy weapon. The tests ask
        // for the bomb and the rocket, which SetUp mounts.
        return static_cast<const CHeavyWeapon*>(m_pPlane->GetWeapon(iKind))->GetReloadTime();
    }
    void ExpectDecals(int32_t iNose, int32_t iWing, int32_t iCockpit, const char* szWhen) const
    {
        EXPECT_EQ(m_pPlane->GetCamouflage()[0], iNose) << szWhen;
        EXPECT_EQ(m_pPlane->GetCamouflage()[1], iWing) << szWhen;
        EXPECT_EQ(m_pPlane->GetCamouflage()[2], iCockpit) << szWhen;
    }

    CPlayersMission m_Mission;
    SBasePlaneConfig* m_pRecord = nullptr;
    SBasePlaneConfig m_SavedRecord;
    int32_t m_aiSavedDecals[SProfile::DECALS] = {};
    std::unique_ptr<CPlayer> m_pSecond;
    std::unique_ptr<CBasePlane> m_pPlane;
};

TEST_F(CPlayerPlaneWeaponsTest, ThePlayersPlaneTakesItsNumberItsProfilesDecalsAndItsReloadTimes)
{
    // The AI's delay is asserted first, since otherwise the change to the player's 2 seconds would
    // prove nothing.
    ASSERT_FLOAT_EQ(Reload(EWT_BOMB), 8.0f) << "an AI's plane";
    m_pPlane->SetPlayer(m_pSecond.get());
    EXPECT_EQ(m_pPlane->GetPlayer(), m_pSecond.get());
    EXPECT_EQ(m_pPlane->GetPlayerNumber(), 1);
    ExpectDecals(3, 4, 5, "the second player's profile");
    EXPECT_FLOAT_EQ(Reload(EWT_BOMB), 2.0f);
    EXPECT_FLOAT_EQ(Reload(EWT_ROCKET), 3.0f);

    // Losing its player, it is an AI's plane again, without decals.
    m_pPlane->SetPlayer(nullptr);
    EXPECT_EQ(m_pPlane->GetPlayerNumber(), -1);
    ExpectDecals(0, 0, 0, "no player");
    EXPECT_FLOAT_EQ(Reload(EWT_BOMB), 8.0f);
    EXPECT_FLOAT_EQ(Reload(EWT_ROCKET), 9.0f);
}

TEST_F(CPlayerPlaneWeaponsTest, AnAcesPlaneShowsTheFirstDecalsWhateverThePlayersProfile)
{
    // The record is renamed after the plane was made, so the name has to be looked up when the
    // player is set. The profile still holds 3, 4 and 5, yet zeros are expected.
    m_pRecord->m_sListName = CBasePlane::ACE_CAMOUFLAGE_KEY;
    m_pPlane->SetPlayer(m_pSecond.get());
    ExpectDecals(0, 0, 0, "an ace's camouflage");
    EXPECT_FLOAT_EQ(Reload(EWT_BOMB), 2.0f);
}

TEST_F(CPlayerPlaneWeaponsTest, APlayerTheMissionDoesNotListFliesWithoutDecalsAndNoProfileIsAskedFor)
{
    // With the slot emptied, the plane gets a valid player pointer that the mission cannot match
    // to a number, hence -1 while the player's reload times still apply.
    m_Mission.m_apPlayers[1] = nullptr;
    CReportCapture reports;
    m_pPlane->SetPlayer(m_pSecond.get());
    EXPECT_EQ(m_pPlane->GetPlayerNumber(), -1);
    ExpectDecals(0, 0, 0, "an unlisted player");
    EXPECT_FLOAT_EQ(Reload(EWT_ROCKET), 3.0f) << "still a player's plane";
    EXPECT_FALSE(reports.Contains("There is no player")) << "no profile is asked for";
}

TEST_F(CPlayerPlaneWeaponsTest, APlayerTakingThePlaneMakesItThePlayersAndMortalAndLeavingItMakesItAnAIsAgain)
{
    // The plane is made immortal first so that the player's taking it has something to clear.
    m_pPlane->SetImmortal(true);
    m_pSecond->SetPlane(m_pPlane.get());
    EXPECT_EQ(m_pPlane->GetPlayer(), m_pSecond.get());
    EXPECT_EQ(m_pPlane->GetPlayerNumber(), 1);
    ExpectDecals(3, 4, 5, "the second player's profile");
    EXPECT_FLOAT_EQ(Reload(EWT_BOMB), 2.0f);
    EXPECT_FALSE(m_pPlane->IsImmortal());

    // Taking it again still makes it mortal.
    m_pPlane->SetImmortal(true);
    m_pSecond->SetPlane(m_pPlane.get());
    EXPECT_FALSE(m_pPlane->IsImmortal());

    m_pSecond->SetPlane(nullptr);
    EXPECT_EQ(m_pPlane->GetPlayer(), nullptr);
    EXPECT_EQ(m_pPlane->GetPlayerNumber(), -1);
    EXPECT_FLOAT_EQ(Reload(EWT_BOMB), 8.0f) << "an AI's reload again";
}

TEST_F(CPlayerPlaneWeaponsTest, AceModeConvergesTheGunsOnItsTargetAndLeavingItGivesThemTheTuningsDistance)
{
    SWeaponSlotConfig gun;
    gun.m_bGun = true;
    // The gun follows the rack and the rail, so it is slot 2, the index its mount is queued with.
    m_pRecord->m_Weapons.m_Slots.PushBack(gun);
    CBasePlane own(0);
    own.QueueWeaponMount(2, EWT_MACHINEGUN);
    CBasePlane target(0);
    SInteractiveObjectDesc desc;
    desc.m_eObjectType = EOT_PLANE;
    desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
    own.SetDescription(desc);
    target.SetDescription(desc);
    for (CBasePlane* pPlane : {&own, &target})
    {
        pPlane->SetPlaneState(EPS_FLYING);
        pPlane->SetOrientation(OrvexVector3f(1.0f, 0.0f, 0.0f), OrvexVector3f(0.0f, 0.0f, 1.0f));
    }
    own.SetPosition(OrvexVector3f(0.0f, 0.0f, 500.0f));
    // Both planes fly at height 500, so the distance is the flat one: the square root of 300
    // squared plus 400 squared, which is 500.
    target.SetPosition(OrvexVector3f(300.0f, 400.0f, 500.0f));
    auto* pGun = dynamic_cast<CMachinegunWeapon*>(own.GetWeapon(EWT_MACHINEGUN));
    ASSERT_NE(pGun, nullptr);
    const float fTuning = CGlobalData::GetInstance()->m_physicsData.GetFocusDistance(EWT_MACHINEGUN);
    // If the tuning's distance were 500 as well, the checks could not tell converging on the
    // target from the normal setting.
    ASSERT_NE(fTuning, 500.0f);

    m_pSecond->SetPlane(&own);
    m_pSecond->SetCrosshairActive(true);
    m_pSecond->SetTarget(&target);
    CObjectWithCockpit::SCockpitState pressed;
    pressed.m_bAceMode = true;
    m_pSecond->OnAceButton(pressed);
    ASSERT_TRUE(m_pSecond->GetAceModeHelper()->IsActive());
    m_pSecond->GetAceModeHelper()->Update(0.1f);
    EXPECT_FLOAT_EQ(pGun->GetConvergenceDistance(), 500.0f) << "on the target, 500 m away";

    // A default cockpit state has the ace button up, so this is its release: the mode ends, the
    // guns return to the tuning's distance and the controls to the player.
    m_pSecond->OnAceButton(CObjectWithCockpit::SCockpitState());
    EXPECT_FLOAT_EQ(pGun->GetConvergenceDistance(), fTuning);
    EXPECT_EQ(CPlaneControllerManager::OWNER_MANUAL, own.GetControllerManager()->GetControlOwner());

    // Ended while not on, it leaves the controls with whoever has them.
    own.GetControllerManager()->SetControlOwner(CPlaneControllerManager::OWNER_AI);
    m_pSecond->GetAceModeHelper()->SetAceMode(false);
    EXPECT_EQ(CPlaneControllerManager::OWNER_AI, own.GetControllerManager()->GetControlOwner());
    own.GetControllerManager()->SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);

    // Leaving the plane in ace mode ends it, and the plane keeps no repair, target or player.
    m_pSecond->OnAceButton(pressed);
    ASSERT_TRUE(m_pSecond->GetAceModeHelper()->IsActive());
    ASSERT_TRUE(own.IsAutoRepair());
    // Both planes are locals and are destroyed before the fixture's player, so the player has to
    // let go of its plane and its target before the test ends.
    m_pSecond->SetPlane(nullptr);
    EXPECT_FALSE(m_pSecond->GetAceModeHelper()->IsActive());
    EXPECT_FLOAT_EQ(pGun->GetConvergenceDistance(), fTuning);
    EXPECT_FALSE(own.IsAutoRepair());
    EXPECT_EQ(m_pSecond->GetTarget(), nullptr);
}
} // namespace

// The plane's weapons from its record's mounts: the queue, the secondary weapons added later,
// the cycling of the current one, the reload times of a player's plane and the camouflage.
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/HeavyWeapon.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// One row of a test's mount table: the kinds of weapon that a single mount of the record accepts.
struct SMount
{
    bool m_bGun, m_bBomb, m_bTorpedo, m_bRocket;
};

class CPlaneWeaponsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The record belongs to the global game data and is edited in place, so it is copied
        // before the first edit and written back in TearDown. Without that the changed mounts and
        // delays would reach later tests.
        m_pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(0);
        m_Saved = *m_pRecord;
        m_pRecord->m_bPhysicalModelDataPresent = false;
        // Mounts: two guns, two bomb racks, a torpedo, two rocket rails.
        SetMounts({{true, false, false, false},
                   {true, false, false, false},
                   {false, true, false, false},
                   {false, true, false, false},
                   {false, false, true, false},
                   {false, false, false, true},
                   {false, false, false, true}});
        // The four delays all differ, so a reload time of 2, 3, 8 or 9 shows both the kind and the
        // owner it was taken for.
        SPlaneWeaponsConfig& weapons = m_pRecord->m_Weapons;
        weapons.m_fBombPlayerSpawnDelay = 2.0f;
        weapons.m_fBombAISpawnDelay = 8.0f;
        weapons.m_fRocketPlayerSpawnDelay = 3.0f;
        weapons.m_fRocketAISpawnDelay = 9.0f;
    }
    void TearDown() override
    {
        // The handlers point at this fixture, so they are unbound before the planes go. The planes
        // are destroyed before the record gets its old values back.
        for (auto& pPlane : m_vPlanes)
            pPlane->GetSecondaryWeaponEvent().Unbind();
        m_vPlanes.clear();
        *m_pRecord = m_Saved;
    }
    void SetMounts(const std::vector<SMount>& vMounts)
    {
        // Clearing first makes a mount's index its position in vMounts: 0 and 1 take guns, 2 and 3
        // bombs, 4 the torpedo, 5 and 6 rockets.
        m_pRecord->m_Weapons.m_Slots.Clear();
        for (const SMount& m : vMounts)
        {
            SWeaponSlotConfig slot;
            slot.m_bGun = m.m_bGun;
            slot.m_bBomb = m.m_bBomb;
            slot.m_bTorpedo = m.m_bTorpedo;
            slot.m_bRocket = m.m_bRocket;
            m_pRecord->m_Weapons.m_Slots.PushBack(slot);
        }
    }
    // A plane of type 0 with the queued mounts {mount, kind} made at its description.
    CBasePlane& MakePlane(const std::vector<std::pair<int32_t, int32_t>>& vQueue, int32_t iPlayer = 0)
    {
        // The fixture owns the planes through pointers, so a returned reference stays valid when
        // the vector grows with a second plane.
        m_vPlanes.push_back(std::make_unique<CBasePlane>(0));
        CBasePlane& plane = *m_vPlanes.back();
        // The queue is filled before SetDescription, because the weapons are made from it there.
        // Tests find them ready without calling CreateWeapons.
        for (const auto& entry : vQueue)
            plane.QueueWeaponMount(entry.first, entry.second);
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_iPlayer = iPlayer;
        desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
        plane.SetDescription(desc);
        // Bound after the description is set, so the first choice of a current weapon is not
        // recorded in m_vSecondary.
        plane.GetSecondaryWeaponEvent().Bind(this, &CPlaneWeaponsTest::OnSecondary);
        return plane;
    }
    // Gives 0 for a kind the plane lacks, so a missing weapon and one without mounts read the
    // same.
    static int Mounts(const CBasePlane& plane, int32_t iKind)
    {
        const IWeapon* pWeapon = plane.GetWeapon(iKind);
        return pWeapon ? pWeapon->GetMountPoints().GetCount() : 0;
    }
    void OnSecondary(EWeaponType eKind) { m_vSecondary.push_back(eKind); }

    GameObjectsTest::CTestMission m_Mission;
    SBasePlaneConfig* m_pRecord = nullptr;
    SBasePlaneConfig m_Saved;
    std::vector<std::unique_ptr<CBasePlane>> m_vPlanes;
    // The kinds announced by all planes of one test, in order; checks on a single plane therefore
    // compare the size before and after.
    std::vector<int32_t> m_vSecondary;
};

TEST_F(CPlaneWeaponsTest, TheQueuedMountsMakeOneWeaponPerKindWithEveryMountAndTheLastSecondaryIsCurrent)
{
    // Five entries make three weapons: mounts 0 and 1 share the machine gun, 2 and 3 the bombs,
    // and 5 alone carries rockets.
    CBasePlane& plane = MakePlane({{0, EWT_MACHINEGUN}, {1, EWT_MACHINEGUN}, {2, EWT_BOMB}, {3, EWT_BOMB}, {5, EWT_ROCKET}});
    EXPECT_EQ(Mounts(plane, EWT_MACHINEGUN), 2);
    EXPECT_EQ(Mounts(plane, EWT_BOMB), 2);
    EXPECT_EQ(Mounts(plane, EWT_ROCKET), 1);
    EXPECT_FALSE(plane.HasWeapon(EWT_TORPEDO));
    EXPECT_EQ(plane.GetSecondWeapon(), EWT_ROCKET);
    EXPECT_TRUE(plane.GetQueuedMounts().empty());
    for (int32_t i : {0, 1, 2, 3, 5})
        EXPECT_TRUE(plane.IsMountUsed(i)) << i;
    EXPECT_FALSE(plane.IsMountUsed(4));
    EXPECT_EQ(plane.DescribeLoadout(), "plane  (ENG_Hurricane): 1 parts, weapons: machine gun 2, bomb 2, rocket 1, torpedo 0");
}

TEST_F(CPlaneWeaponsTest, EntriesTheRecordCannotCarryAreReportedAndLeftOutTheQueueAlwaysEmpties)
{
    // The capture has to exist before MakePlane, since the reports are raised inside that call.
    CReportCapture reports;
    CBasePlane& plane =
        MakePlane({{0, EWT_MACHINEGUN}, {7, EWT_MACHINEGUN}, {-1, EWT_BOMB}, {2, EWT_ROCKET}, {2, EWT_GUN}, {2, EWT_BOMB},
                   {2, EWT_BOMB}});
    EXPECT_TRUE(reports.Contains("mount 7 of kind 0")) << "past the record's mounts";
    EXPECT_TRUE(reports.Contains("mount -1 of kind 1"));
    // Mount 2 exists but is flagged for bombs only, so the rocket is refused for its kind and not
    // for its index.
    EXPECT_TRUE(reports.Contains("mount 2 takes no weapon of kind 3"));
    EXPECT_TRUE(reports.Contains("mount 2 of kind 4"));
    EXPECT_FALSE(plane.HasWeapon(EWT_ROCKET));
    EXPECT_EQ(Mounts(plane, EWT_MACHINEGUN), 1);
    EXPECT_EQ(Mounts(plane, EWT_BOMB), 1) << "a mount queued twice carries one item";
    EXPECT_TRUE(plane.GetQueuedMounts().empty());
    // A later pass meets none of them again.
    plane.CreateWeapons();
    // The first pass emptied the queue, so the second has nothing to add and the count stays at 1.
    EXPECT_EQ(Mounts(plane, EWT_BOMB), 1);
}

TEST_F(CPlaneWeaponsTest, AddingASecondaryWeaponTakesEveryFreeMountOfItsKindOnce)
{
    CBasePlane& plane = MakePlane({{0, EWT_MACHINEGUN}});
    // This only queues the free mounts, here 2 and 3; the weapon itself appears with the next
    // CreateWeapons.
    EXPECT_TRUE(plane.AddSecondaryWeapon(EWT_BOMB));
    EXPECT_EQ(plane.GetQueuedMounts().size(), 2u);
    plane.CreateWeapons();
    EXPECT_EQ(Mounts(plane, EWT_BOMB), 2);
    EXPECT_EQ(plane.GetSecondWeapon(), EWT_BOMB);
    EXPECT_FALSE(plane.AddSecondaryWeapon(EWT_BOMB)) << "its mounts are used";
    // Two additions before the weapons are made queue the same mounts twice; they carry once.
    EXPECT_TRUE(plane.AddSecondaryWeapon(EWT_ROCKET));
    EXPECT_TRUE(plane.AddSecondaryWeapon(EWT_ROCKET));
    // A mount counts as used only once its weapon is made, so the second call finds 5 and 6 still
    // free: 2 + 2 = 4 entries for two mounts.
    EXPECT_EQ(plane.GetQueuedMounts().size(), 4u);
    plane.CreateWeapons();
    EXPECT_EQ(Mounts(plane, EWT_ROCKET), 2);
}

TEST_F(CPlaneWeaponsTest, CyclingSkipsTheMachineGunAndTheKindsThePlaneLacksBothWays)
{
    CBasePlane& plane = MakePlane({{0, EWT_MACHINEGUN}, {2, EWT_BOMB}, {4, EWT_TORPEDO}, {5, EWT_ROCKET}});
    ASSERT_EQ(plane.GetSecondWeapon(), EWT_ROCKET);
    // Forward from the rocket wraps past the machine gun to the bomb, then goes to the torpedo and
    // back to the rocket. The last three steps walk the same ring the other way.
    const struct
    {
        bool m_bForward;
        int32_t m_iKind;
    } steps[] = {{true, EWT_BOMB}, {true, EWT_TORPEDO}, {true, EWT_ROCKET}, {false, EWT_TORPEDO},
                 {false, EWT_BOMB}, {false, EWT_ROCKET}};
    for (const auto& step : steps)
    {
        plane.CycleSecondWeapon(step.m_bForward);
        EXPECT_EQ(plane.GetSecondWeapon(), step.m_iKind);
        EXPECT_EQ(m_vSecondary.back(), step.m_iKind);
    }
    // Changing to a kind it lacks, to the machine gun it has (never a secondary weapon), to none
    // or beyond changes nothing.
    const size_t uCalls = m_vSecondary.size();
    for (int32_t iKind : {-1, 0, 4, 7, 8, 100})
        plane.ChangeSecondWeapon(iKind);
    EXPECT_EQ(plane.GetSecondWeapon(), EWT_ROCKET);
    // A refused change must also be silent: no event is raised for any of the six values.
    EXPECT_EQ(m_vSecondary.size(), uCalls);
    EXPECT_EQ(plane.GetWeaponAmmo(EWT_NONE), 0);
    EXPECT_FALSE(plane.HasWeapon(EWT_NONE));
    plane.ChangeSecondWeapon(EWT_BOMB);
    EXPECT_EQ(plane.GetSecondWeapon(), EWT_BOMB);
    // A plane without secondary weapons never cycles, nor takes its machine gun for one.
    CBasePlane& gunOnly = MakePlane({{0, EWT_MACHINEGUN}});
    gunOnly.ChangeSecondWeapon(EWT_MACHINEGUN);
    ASSERT_EQ(gunOnly.GetSecondWeapon(), EWT_NONE) << "a machine gun taken for one cycled for ever";
    // With no secondary kind to stop at, the search in either direction still has to end.
    gunOnly.CycleSecondWeapon(true);
    gunOnly.CycleSecondWeapon(false);
    EXPECT_EQ(gunOnly.GetSecondWeapon(), EWT_NONE);
    // With one secondary kind a cycle either way comes back to it, after the round of all six.
    CBasePlane& oneRack = MakePlane({{2, EWT_BOMB}});
    for (bool bForward : {true, false})
    {
        const size_t uBefore = m_vSecondary.size();
        // The round ends on the kind it started from, and yet the event is raised exactly once.
        oneRack.CycleSecondWeapon(bForward);
        EXPECT_EQ(oneRack.GetSecondWeapon(), EWT_BOMB);
        ASSERT_EQ(m_vSecondary.size(), uBefore + 1) << bForward;
        EXPECT_EQ(m_vSecondary.back(), EWT_BOMB);
    }
}

// The plane's ammunition event passes on the changes of its current secondary weapon only, as
// they are; another weapon's change is dropped until that weapon becomes the current one.
TEST_F(CPlaneWeaponsTest, TheAmmunitionEventPassesOnlyTheCurrentSecondaryWeaponsChanges)
{
    struct SAmmoLog
    {
        std::vector<IWeapon::SWeaponAmmoChangeDesc> m_vChanges;
        // Copies the change, so the checks do not need the pointer after the call.
        void OnAmmo(IWeapon::SWeaponAmmoChangeDesc* pChange) { m_vChanges.push_back(*pChange); }
    };
    CBasePlane& plane = MakePlane({{0, EWT_MACHINEGUN}, {2, EWT_BOMB}, {5, EWT_ROCKET}});
    ASSERT_EQ(plane.GetSecondWeapon(), EWT_ROCKET);
    IWeapon* pBombs = plane.GetWeapon(EWT_BOMB);
    IWeapon* pRockets = plane.GetWeapon(EWT_ROCKET);
    SAmmoLog log;
    plane.GetAmmoEvent().Add(&log, &SAmmoLog::OnAmmo);
    struct SStep
    {
        int32_t m_iCurrent; // the current secondary weapon made so first
        IWeapon* m_pWeapon;
        int m_iAmmo;
        bool m_bPassed;
    };
    // The second step's change to the bombs is dropped and not replayed later: when the bombs
    // become current, the third step logs one change, from 3 to 1, a delta of -2.
    const SStep aSteps[] = {
        {EWT_ROCKET, pRockets, 7, true},
        {EWT_ROCKET, pBombs, 3, false},
        {EWT_BOMB, pBombs, 1, true},
        {EWT_BOMB, pRockets, 2, false},
    };
    for (const SStep& step : aSteps)
    {
        SCOPED_TRACE(testing::Message() << "current " << step.m_iCurrent << ", ammunition " << step.m_iAmmo);
        // The switch comes before the log is cleared, so anything it reports itself is not counted
        // as a result of SetAmmo.
        plane.ChangeSecondWeapon(step.m_iCurrent);
        const int iBefore = step.m_pWeapon->GetAmmo();
        log.m_vChanges.clear();
        step.m_pWeapon->SetAmmo(step.m_iAmmo);
        ASSERT_EQ(log.m_vChanges.size(), step.m_bPassed ? 1u : 0u);
        if (step.m_bPassed)
        {
            EXPECT_EQ(log.m_vChanges[0].m_pWeapon, step.m_pWeapon);
            EXPECT_EQ(log.m_vChanges[0].m_iDelta, step.m_iAmmo - iBefore);
        }
    }
    // The log is a local while the plane lives until TearDown, so the handler is removed before
    // the log goes out of scope.
    plane.GetAmmoEvent().Remove(&log, &SAmmoLog::OnAmmo);
}

TEST_F(CPlaneWeaponsTest, APlayersPlaneReloadsByThePlayersDelaysUntilItLosesItsPlayer)
{
    CBasePlane& player = MakePlane({{2, EWT_BOMB}, {5, EWT_ROCKET}}, 1);
    auto reload = [](const CBasePlane& plane, int32_t iKind) {
        // The cast is unchecked: the lambda may be used only for a kind the plane carries and
        // whose weapon is a CHeavyWeapon, as with bombs and rockets here.
        return static_cast<const CHeavyWeapon*>(plane.GetWeapon(iKind))->GetReloadTime();
    };
    EXPECT_FLOAT_EQ(reload(player, EWT_BOMB), 2.0f);
    EXPECT_FLOAT_EQ(reload(player, EWT_ROCKET), 3.0f);
    player.SetPlayer(nullptr);
    // The weapons already made take the new delays when the player is lost: bombs go from 2 to 8,
    // rockets from 3 to 9.
    EXPECT_FLOAT_EQ(reload(player, EWT_BOMB), 8.0f);
    EXPECT_FLOAT_EQ(reload(player, EWT_ROCKET), 9.0f);
    EXPECT_EQ(player.GetPlayerNumber(), -1);
    CBasePlane& ai = MakePlane({{2, EWT_BOMB}});
    EXPECT_FLOAT_EQ(reload(ai, EWT_BOMB), 8.0f);
}

TEST_F(CPlaneWeaponsTest, AnAcesCamouflageAlwaysShowsTheFirstDecals)
{
    for (const char* szKey : {"", "STR_PLANE_CAMO_Green", "STR_PLANE_CAMO_Ace"})
    {
        // The key is set before MakePlane, so the record already holds it when the plane is made.
        m_pRecord->m_sListName = szKey;
        CBasePlane& plane = MakePlane({});
        plane.SetCamouflage(3, 4, 5);
        const bool bAce = std::string(szKey) == "STR_PLANE_CAMO_Ace";
        EXPECT_EQ(plane.GetCamouflage()[0], bAce ? 0 : 3) << szKey;
        EXPECT_EQ(plane.GetCamouflage()[1], bAce ? 0 : 4) << szKey;
        EXPECT_EQ(plane.GetCamouflage()[2], bAce ? 0 : 5) << szKey;
        // Losing the player puts the first decal back to 0 whatever the key, where the other two
        // keys had shown 3.
        plane.SetPlayer(nullptr);
        EXPECT_EQ(plane.GetCamouflage()[0], 0) << szKey;
    }
}
} // namespace

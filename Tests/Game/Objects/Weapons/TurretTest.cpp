// Turrets on their own: a bomber's gun position (bursts, the reload window, the minigame's
// single shots, the added-up yaw at a limit, a neutral owner), a vehicle's turret (turning at
// 1.04 rad/s, the 15-degree window to fire, hidden mode), the turret gun (muzzles, tracers of
// a hidden turret, a record that cannot shoot) and the turret types by file name.
#include "Game/Controllers/AI/TurretControllerManager.h"
#include "Game/Objects/Tracers/CollisionTracer.h"
#include "Game/Objects/Weapons/PlaneTurret.h"
#include "Game/Objects/Weapons/RayBullets.h"
#include "Game/Objects/Weapons/TurretGunWeapon.h"
#include "Game/Objects/Weapons/TurretsSetup.h"
#include "Game/Objects/Weapons/VehicleTurret.h"
#include "Platform/Win32/Rand.h"
#include "Tests/Game/Objects/Weapons/TurretTestSupport.h"
#include "Tests/Game/Objects/Weapons/WeaponsTestSupport.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace WeaponsTest;

namespace
{
// A whole turn, 6.2831855 radians, over 360 degrees: the records give their limits in degrees, the
// turrets answer in radians, so 90 degrees is compared as about 1.5708.
constexpr float kTurretTestDegToRad = 6.2831855f / 360.0f;

// The shots a turret's weapon-fired event carried, with the time of each.
struct STurretShots
{
    // Called from inside the turret's update or the gun's Fire(), so the gun's bullet parameters
    // are still those of the shot just made. The start is copied out here because the next shot
    // overwrites it.
    void OnShot(IWeapon* pWeapon)
    {
        vTimes.push_back(fNow);
        vStarts.push_back(pWeapon->GetBulletParams()->m_vStartPosition);
    }
    // Moved on by Run() alone, after each update: a shot is stamped with the time its step began,
    // and shots made by calling Fire() directly share one time.
    float fNow = 0.0f;
    std::vector<float> vTimes;
    std::vector<OrvexVector3f> vStarts;
};

// gtest builds a new fixture for each test, so the owner, the shots and the changed records of one
// test do not reach the next.
class CTurretTest : public ::testing::Test
{
protected:
    // A fixed seed makes the random part of a pause and the random placement intervals the same on
    // each run, whatever tests ran before.
    CTurretTest() { MsvcSrand(7); }

    // A bomber's turret of the type, set up, enabled, allowed to shoot, firing while pressed.
    std::unique_ptr<CPlaneTurret> MakePlaneTurret(int iType)
    {
        // The type's record has to be written before this is called: the tests expect setup to
        // report a bad record and the gun to work from its values.
        auto pTurret = std::make_unique<CPlaneTurret>(iType, &m_Owner, nullptr);
        pTurret->Setup();
        pTurret->SetEnabled(true);
        pTurret->SetShootingEnabled(true);
        // The listener is a member of the fixture, so it outlives the turrets that the tests hold
        // as locals.
        pTurret->GetWeaponFiredEvent().Add(&m_Shots, &STurretShots::OnShot);
        return pTurret;
    }
    // Updates in steps of dt for the time given, the clock of the shots following.
    template <class TTurret>
    void Run(TTurret& turret, float fSeconds, float fDt = 0.01f)
    {
        // Rounded, not cut off: a quotient such as 4.85 / 0.01 may come out just under 485 in
        // floats, and cutting it would lose a step.
        for (int i = 0; i < static_cast<int>(std::lround(fSeconds / fDt)); ++i)
        {
            turret.Update(fDt);
            m_Shots.fNow += fDt;
        }
    }

    // Declared first and so destroyed last: the original records come back after the owner and the
    // shots are gone.
    TurretTest::CTurretRecords m_Records;
    CTestTarget m_Owner{EOT_PLANE};
    STurretShots m_Shots;
};
} // namespace

TEST_F(CTurretTest, ABomberTurretFiresTenShotsATenthApartThenPausesFiveSeconds)
{
    m_Records.Set(ENG_HE111_Top);
    auto pTurret = MakePlaneTurret(ENG_HE111_Top);
    EXPECT_EQ(pTurret->GetControllerManager()->GetControlOwner(), CTurretControllerManager::ETCO_AI);
    EXPECT_TRUE(pTurret->IsBurstMode());
    // Pressed once and left down; the whole burst, the pause and the next burst's first shot come
    // from this one press.
    pTurret->SetButton(0, true);
    Run(*pTurret, 1.0f);
    // Shots leave at 0.0, 0.1 and so on to 0.9, so one second holds the full burst of ten and no
    // part of the pause.
    ASSERT_EQ(m_Shots.vTimes.size(), 10u);
    for (size_t i = 1; i < m_Shots.vTimes.size(); ++i)
        EXPECT_NEAR(m_Shots.vTimes[i] - m_Shots.vTimes[i - 1], 0.1f, 0.011f) << i;
    // The clock reaches 5.85 while the next shot is due at 0.9 + 5.0 = 5.9; the 0.2 s after that
    // carry it past the mark.
    Run(*pTurret, 4.85f);
    EXPECT_EQ(m_Shots.vTimes.size(), 10u) << "the pause after the burst";
    Run(*pTurret, 0.2f);
    ASSERT_EQ(m_Shots.vTimes.size(), 11u);
    // The pause counts from the last shot of the burst, not from its start. The tolerance is one
    // step of 0.01 plus float error.
    EXPECT_NEAR(m_Shots.vTimes[10] - m_Shots.vTimes[9], 5.0f, 0.011f);
}

TEST_F(CTurretTest, ReloadingLastsOnlyThroughTheRandomExtraOfThePause)
{
    // The last argument adds a random 0 to 2 s to the 5 s pause, hence the 5 to 7 checked below.
    m_Records.Set(ENG_HE111_Top, -90.0f, 90.0f, 0.0f, 80.0f, 2.0f);
    auto pTurret = MakePlaneTurret(ENG_HE111_Top);
    pTurret->SetButton(0, true);
    // Single steps, so that the loop stops right at the tenth shot and the cooldown read next is
    // the pause as it was drawn, not yet run down.
    while (m_Shots.vTimes.size() < 10)
        Run(*pTurret, 0.01f);
    const float fPause = pTurret->GetCooldown();
    ASSERT_GT(fPause, 5.0f) << "the random extra lengthens the pause";
    ASSERT_LE(fPause, 7.0f);
    EXPECT_TRUE(pTurret->IsReloading());
    EXPECT_FALSE(pTurret->CanFire());
    pTurret->SetButton(0, false);
    // Runs off the random extra and two steps more, so rounding to whole steps cannot leave the
    // cooldown above 5. A pause of 6.2 runs for 1.22 s and stands at 4.98.
    Run(*pTurret, fPause - 5.0f + 0.02f);
    EXPECT_FALSE(pTurret->IsReloading()) << "below the plain pause";
    // CanFire() follows the reload window, not the cooldown: it is true again here with nearly 5 s
    // of the pause still to run.
    EXPECT_TRUE(pTurret->CanFire());
}

TEST_F(CTurretTest, MinigameTurretsHaveNoControllerAndFireSingleShots)
{
    // The record still asks for bursts of ten 0.1 s apart; that the shots come 5 s apart below
    // shows that this type goes by the reload time alone.
    m_Records.Set(GER_Minigame_Flak38_Turret);
    auto pTurret = MakePlaneTurret(GER_Minigame_Flak38_Turret);
    EXPECT_EQ(pTurret->GetControllerManager()->GetControlOwner(), CTurretControllerManager::ETCO_NONE);
    EXPECT_EQ(pTurret->GetEmitterCount(), 68);
    EXPECT_EQ(pTurret->GetFlashPositionCount(), 4);
    pTurret->SetButton(0, true);
    // Long enough for the shots at 0 and 5 s; a third would be due at 10 s.
    Run(*pTurret, 6.0f);
    ASSERT_EQ(m_Shots.vTimes.size(), 2u);
    EXPECT_NEAR(m_Shots.vTimes[1] - m_Shots.vTimes[0], 5.0f, 0.011f);
    // Two shots of four emitters each take 0 to 3 and 4 to 7 of the 68, which leaves 8 as the
    // next.
    EXPECT_EQ(pTurret->GetNextEmitterIndex(), 8) << "four flashes a shot from the pool";
}

TEST_F(CTurretTest, TheAddedUpYawRunsPastALimitWhileTheAppliedYawStopsThere)
{
    m_Records.Set(ENG_HE111_Top, -90.0f, 90.0f);
    auto pTurret = MakePlaneTurret(ENG_HE111_Top);
    pTurret->SetYawInput(1.0f);
    Run(*pTurret, 8.0f); // 15 degrees a second: 120 degrees
    EXPECT_NEAR(pTurret->GetYaw(), 90.0f * kTurretTestDegToRad, 1e-5f);
    // A looser tolerance than for the applied yaw, since this angle is the sum of 800 float steps
    // while the other is set to the limit.
    EXPECT_NEAR(pTurret->GetAccumulatedYaw(), 120.0f * kTurretTestDegToRad, 1e-3f);
    pTurret->SetYawInput(-1.0f);
    // 1.9 s back at 15 degrees a second is 28.5 degrees: 120 - 28.5 = 91.5, still past the limit
    // of 90, so the applied yaw has not moved.
    Run(*pTurret, 1.9f);
    EXPECT_NEAR(pTurret->GetYaw(), 90.0f * kTurretTestDegToRad, 1e-5f) << "still coming back to the limit";
    // Another 7.5 degrees bring the sum to 84, inside the limit, and the applied yaw follows it
    // again.
    Run(*pTurret, 0.5f);
    EXPECT_LT(pTurret->GetYaw(), 90.0f * kTurretTestDegToRad);
}

TEST_F(CTurretTest, ATurretOnANeutralOwnerNeitherTurnsNorFires)
{
    m_Records.Set(ENG_HE111_Top);
    m_Owner.GetDesc().m_eConflictSide = ECS_NEUTRAL;
    auto pTurret = MakePlaneTurret(ENG_HE111_Top);
    pTurret->SetYawInput(1.0f);
    pTurret->SetButton(0, true);
    Run(*pTurret, 1.0f);
    EXPECT_TRUE(m_Shots.vTimes.empty());
    // The added-up yaw is checked because it moves even when a limit holds the applied one; zero
    // here means the input was not taken at all.
    EXPECT_EQ(pTurret->GetAccumulatedYaw(), 0.0f);
}

TEST_F(CTurretTest, AVehicleTurretTurnsAt104RadiansASecondAndStopsAtItsTarget)
{
    m_Records.Set(GER_Flak38_Turret, -180.0f, 180.0f, 0.0f, 85.0f);
    CTestTarget owner(EOT_VEHICLE);
    CVehicleTurret turret(GER_Flak38_Turret, &owner, nullptr, 1.0f);
    turret.Setup();
    turret.SetEnabled(true);
    turret.SetShootingEnabled(true);
    // A vehicle's turret is hidden after setup, and a hidden one jumps to its target. It has to be
    // shown for the gradual turn to be seen.
    turret.SetHidden(false);
    turret.SetYaw(1.0f);
    std::vector<bool> vCanFire;
    for (int i = 0; i < 11; ++i)
    {
        turret.Update(0.1f);
        vCanFire.push_back(turret.CanFire());
        // A step of 0.1 s turns 0.104 rad, so nine steps reach 0.936. The tenth would reach 1.040
        // and is cut to the target, which is why the comparison can then be exact.
        if (i < 9)
            EXPECT_NEAR(turret.GetCurrentYaw(), 0.104f * static_cast<float>(i + 1), 1e-5f) << i;
        else
            EXPECT_EQ(turret.GetCurrentYaw(), 1.0f) << "no overshoot, step " << i;
    }
    // 1 - 0.728 = 0.272 is still outside the window, 1 - 0.832 = 0.168 inside.
    EXPECT_FALSE(vCanFire[6]);
    // The window of 15 degrees is about 0.262 rad, and index 7 is the state after eight steps.
    EXPECT_TRUE(vCanFire[7]);
}

TEST_F(CTurretTest, AVehicleTurretTurnsToATargetBeyondItsLimitButAimsAtTheLimit)
{
    m_Records.Set(GER_Flak38_Turret, -90.0f, 180.0f);
    CTestTarget owner(EOT_VEHICLE);
    CVehicleTurret turret(GER_Flak38_Turret, &owner, nullptr, 1.0f);
    turret.Setup();
    EXPECT_FALSE(turret.HasUnlimitedYaw()) << "-90 to 180 is limited";
    turret.SetEnabled(true);
    turret.SetShootingEnabled(true);
    turret.SetHidden(false);
    // -2 rad is about -114.6 degrees, beyond the limit of -90. At 0.104 rad a step it is reached
    // in 20 of the 30 updates below.
    turret.SetYaw(-2.0f);
    for (int i = 0; i < 30; ++i)
        turret.Update(0.1f);
    EXPECT_EQ(turret.GetCurrentYaw(), -2.0f);
    EXPECT_NEAR(turret.GetYaw(), -90.0f * kTurretTestDegToRad, 1e-5f);
    // The window is measured from the requested yaw, not the limited one: the turret stands 0.43
    // rad from the limit, more than the 0.262 allowed, and may still fire.
    EXPECT_TRUE(turret.CanFire());
}

TEST_F(CTurretTest, HiddenModeJumpsToTheTargetAndEmitsOnlyTheTracers)
{
    m_Records.Set(GER_Flak38_Turret, -180.0f, 180.0f);
    CTestTarget owner(EOT_VEHICLE);
    CVehicleTurret turret(GER_Flak38_Turret, &owner, nullptr, 1.0f);
    turret.Setup();
    turret.SetEnabled(true);
    ASSERT_TRUE(turret.IsHidden());
    turret.SetYaw(1.5f);
    // Read before any update: in hidden mode SetYaw() itself moves the turret.
    EXPECT_EQ(turret.GetCurrentYaw(), 1.5f) << "at once";
    // Models are placed every 3 to 6 frames.
    const int iBefore = turret.GetPlacementCount();
    for (int i = 0; i < 60; ++i)
        turret.Update(0.01f);
    const int iPlaced = turret.GetPlacementCount() - iBefore;
    // Placing every 6 frames gives 10 placements in 60 updates, every 3 gives 20. Dividing by 7
    // leaves the lower bound some slack, for the interval already running when the count began.
    EXPECT_GE(iPlaced, 60 / 7);
    EXPECT_LE(iPlaced, 60 / 3);

    turret.GetWeaponFiredEvent().Add(&m_Shots, &STurretShots::OnShot);
    // Fire() is called on the gun itself, so neither the cooldown nor the shooting switch, left
    // untouched here, holds the shots back.
    for (int i = 0; i < 10; ++i)
        turret.GetGun()->Fire();
    EXPECT_EQ(turret.GetGun()->GetShotCount(), 10);
    EXPECT_EQ(m_Shots.vTimes.size(), 2u) << "tracer interval 5: shots 0 and 5";
    turret.SetHidden(false);
    turret.GetGun()->Fire();
    EXPECT_EQ(m_Shots.vTimes.size(), 3u) << "shown, every shot";
}

TEST_F(CTurretTest, TheGunFiresFromItsMuzzlesInTurnOrFromTheGunWithoutOne)
{
    // Set() returns the live record, not the saved copy, so the muzzles written here are the ones
    // the turret made below works with.
    SBaseTurretConfig& record = m_Records.Set(ENG_HE111_Top);
    record.m_iMuzzlesCount = 2;
    record.m_avMuzzles[0] = OrvexVector3f(1.0f, 0.0f, 0.0f);
    record.m_avMuzzles[1] = OrvexVector3f(0.0f, 2.0f, 0.0f);
    auto pTurret = MakePlaneTurret(ENG_HE111_Top);
    for (int i = 0; i < 3; ++i)
        pTurret->GetGun()->Fire();
    ASSERT_EQ(m_Shots.vStarts.size(), 3u);
    const OrvexVector3f vGun = pTurret->GetGunEntity()->GetGlobalPosition();
    // The muzzle index moves on before it is used: it starts at 0, so the first shot takes 1, and
    // the second wraps round to 0.
    EXPECT_NEAR(m_Shots.vStarts[0].y - vGun.y, 2.0f, 1e-4f) << "shot 1 takes muzzle 1";
    EXPECT_NEAR(m_Shots.vStarts[1].x - vGun.x, 1.0f, 1e-4f) << "shot 2 takes muzzle 0";
    EXPECT_EQ(pTurret->GetGun()->GetBulletType(), 0) << "the He 111's gunners fire machine-gun rounds";

    // Has to exist before the turret is set up, because the missing muzzle is reported then and
    // not at the first shot.
    CReportCapture reports;
    m_Records.Set(JAP_Betty_Top_Turret).m_iMuzzlesCount = 0;
    CPlaneTurret bare(JAP_Betty_Top_Turret, &m_Owner, nullptr);
    bare.Setup();
    EXPECT_TRUE(reports.Contains("has no muzzle"));
    bare.GetWeaponFiredEvent().Add(&m_Shots, &STurretShots::OnShot);
    bare.GetGun()->Fire();
    // The same listener serves both turrets, so the bare turret's only shot is the fourth entry,
    // index 3.
    ASSERT_EQ(m_Shots.vStarts.size(), 4u);
    const OrvexVector3f vBareGun = bare.GetGunEntity()->GetGlobalPosition();
    EXPECT_EQ(m_Shots.vStarts[3].x, vBareGun.x);
    EXPECT_EQ(m_Shots.vStarts[3].y, vBareGun.y);
    // The two records differ only in their muzzles, so the bullet type comes from the turret's
    // type and not from the record.
    EXPECT_EQ(bare.GetGun()->GetBulletType(), 6);
}

TEST_F(CTurretTest, AGunWhoseBulletsHaveNoSpeedFiresNothing)
{
    CReportCapture reports;
    m_Records.Set(ENG_HE111_Top).m_fBulletSpeed = 0.0f;
    auto pTurret = MakePlaneTurret(ENG_HE111_Top);
    // Checked before the trigger is pressed: the report belongs to making the turret, not to a
    // failed shot.
    EXPECT_TRUE(reports.Contains("fires nothing"));
    pTurret->SetButton(0, true);
    Run(*pTurret, 1.0f);
    EXPECT_TRUE(m_Shots.vTimes.empty());
    // A round's life is range over speed, normally 500 / 100 = 5 s. With a speed of zero the field
    // must still not become NaN, which would fail any comparison made with it.
    EXPECT_FALSE(std::isnan(pTurret->GetGun()->GetBulletParams()->m_fLifeTime));
}

TEST(TurretTypes, AFileNameGivesItsTurretOnlyWhenItMatchesExactly)
{
    struct SCase
    {
        const char* m_szFile;
        int m_iType;
    };
    // The whole path has to match, with its folder, backslashes, letter case and extension.
    // TURRET_TYPES_COUNT, one past the last type, stands for no match, and a null name gives it
    // too.
    const SCase aCases[] = {
        {"XML\\TurretConfig\\GER_Flak38_Turret.xml", GER_Flak38_Turret},
        {"XML\\TurretConfig\\ENG_HE111_Top.xml", ENG_HE111_Top},
        {"XML\\TurretConfig\\JAP_Soryu_Turret02.xml", JAP_Soryu_Turret02},
        {"XML\\TurretConfig\\ger_flak38_turret.xml", TURRET_TYPES_COUNT},
        {"XML/TurretConfig/GER_Flak38_Turret.xml", TURRET_TYPES_COUNT},
        {"GER_Flak38_Turret", TURRET_TYPES_COUNT},
        {"", TURRET_TYPES_COUNT},
        {nullptr, TURRET_TYPES_COUNT},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(GetTurretTypeByFileName(c.m_szFile), c.m_iType) << (c.m_szFile ? c.m_szFile : "(null)");
}

TEST_F(CTurretTest, ATracerIntervalBelowOneIsReportedAndEveryShotTrails)
{
    CReportCapture reports;
    m_Records.Set(ENG_HE111_Top).m_iWeaponKind = 0;
    auto pTurret = MakePlaneTurret(ENG_HE111_Top);
    EXPECT_TRUE(reports.Contains("tracer interval 0"));
    // The bad value is replaced by 1, with which each shot is a tracer.
    EXPECT_EQ(pTurret->GetGun()->GetTracerInterval(), 1);
    for (int i = 0; i < 3; ++i)
    {
        pTurret->GetGun()->Fire();
        EXPECT_TRUE(pTurret->GetGun()->GetBulletParams()->m_bTrailAtLaunch) << i;
    }
    EXPECT_EQ(m_Shots.vTimes.size(), 3u);
}

// A bomber's gunner adds the plane's velocity to its rounds, which fly with the plane as well
// as along their aim; a vehicle's turret adds nothing.
TEST_F(CTurretTest, APlanesTurretRoundsCarryThePlanesVelocity)
{
    m_Records.Set(ENG_HE111_Top);
    m_Records.Set(GER_Flak38_Turret, -180.0f, 180.0f);
    struct SCase
    {
        const char* m_szName;
        int32_t m_eOwnerType;
        float m_fAdded; // of the owner's 50 along +x
    };
    const SCase aCases[] = {{"a bomber's gunner", EOT_PLANE, 50.0f}, {"a flak gun's turret", EOT_VEHICLE, 0.0f}};
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        CTestTarget owner(c.m_eOwnerType);
        // Facing +x, the owner's speed of 50 is a velocity along +x, the axis on which the added
        // part is expected.
        owner.Place(OrvexVector3f());
        // The vehicle gets the same speed as the plane, so a zero addition means that its velocity
        // is ignored, not that it stands still.
        owner.m_fSpeed = 50.0f;
        CPlaneTurret gunner(ENG_HE111_Top, &owner, nullptr);
        CVehicleTurret turret(GER_Flak38_Turret, &owner, nullptr, 1.0f);
        CBaseTurret* pTurret = &turret;
        if (c.m_eOwnerType == EOT_PLANE)
        {
            gunner.Setup();
            pTurret = &gunner;
        }
        else
            turret.Setup();
        CTurretGunWeapon* pGun = dynamic_cast<CTurretGunWeapon*>(pTurret->GetWeapon());
        ASSERT_NE(pGun, nullptr);
        pGun->Fire();
        // The vehicle's turret is still hidden and emits only tracers, but the first shot is one,
        // so both cases emit a round.
        ASSERT_EQ(pGun->GetEmittedCount(), 1);
        const SBulletParams& params = *pGun->GetBulletParams();
        EXPECT_EQ(params.m_bAddLauncherVelocity, c.m_fAdded > 0.0f);
        CRayTurretBullet round(params.m_iBulletType);
        round.Launch(pGun);
        const OrvexVector3f vStart = round.GetGlobalPosition();
        round.Update(0.1f);
        // 0.1 s at the record's speed of 100 along the aim, and the plane's own 0.1 s.
        const OrvexVector3f vMoved = round.GetGlobalPosition() - vStart;
        // For the plane this is 10 along the aim plus 50 * 0.1 = 5 along x; for the vehicle just
        // the 10.
        const OrvexVector3f vWanted = params.m_vDirection * 10.0f + OrvexVector3f(c.m_fAdded * 0.1f, 0.0f, 0.0f);
        EXPECT_NEAR(vMoved.x, vWanted.x, 1e-3f);
        EXPECT_NEAR(vMoved.y, vWanted.y, 1e-3f);
        EXPECT_NEAR(vMoved.z, vWanted.z, 1e-3f);
    }
}

namespace
{
// A vehicle turret whose shots the test makes, as its controller's button would.
class CShootingTurret : public CVehicleTurret
{
public:
    using CVehicleTurret::CVehicleTurret;
    void Shoot() { TryFire(); }
};
} // namespace

// A shown vehicle turret's muzzle flash stays for two placements of its models and ends at the
// third; a shot while it shows starts no new one. A hidden turret's flash waits.
TEST_F(CTurretTest, AVehicleTurretsFlashIsNotRestartedByAShotWhileItShows)
{
    m_Records.Set(GER_Flak38_Turret, -180.0f, 180.0f);
    CTestTarget owner(EOT_VEHICLE);
    CShootingTurret turret(GER_Flak38_Turret, &owner, nullptr, 1.0f);
    turret.Setup();
    turret.SetEnabled(true);
    turret.SetShootingEnabled(true);
    turret.SetHidden(false);
    turret.GetWeaponFiredEvent().Add(&m_Shots, &STurretShots::OnShot);
    // Each update places the models once; the record's shots are 0.1 s apart.
    std::vector<int> vCounts;
    for (bool bShot : {true, false, true, false, false, true})
    {
        if (bShot)
            turret.Shoot();
        vCounts.push_back(turret.GetFlashCount());
        turret.Update(0.1f);
        vCounts.push_back(turret.GetFlashCount());
    }
    // All three shots left the gun, so the second one's failure to restart the flash is not a shot
    // refused by the cooldown.
    ASSERT_EQ(m_Shots.vTimes.size(), 3u);
    // Pairs of counts, before and after each update; -1 is no flash. The shot of the third step
    // finds 2 and leaves it, the update then ends the flash, and the last shot starts again from
    // 0.
    EXPECT_EQ(vCounts, (std::vector<int>{0, 1, 1, 2, 2, -1, -1, -1, -1, -1, 0, 1}));

    // Hidden, the placements leave a flash as it is; shown again, the turret starts without one.
    turret.SetHidden(true);
    for (int i = 0; i < 3; ++i)
        turret.Update(0.1f);
    turret.Shoot();
    ASSERT_EQ(turret.GetFlashCount(), 0);
    const int iPlaced = turret.GetPlacementCount();
    for (int i = 0; i < 20; ++i)
        turret.Update(0.1f);
    // Makes sure that placements did happen, without which an unchanged flash count would prove
    // nothing.
    ASSERT_GT(turret.GetPlacementCount(), iPlaced);
    EXPECT_EQ(turret.GetFlashCount(), 0);
    turret.SetHidden(false);
    EXPECT_EQ(turret.GetFlashCount(), -1);
}

TEST_F(CTurretTest, ATurretLeadsATargetWithItsOwnBulletSpeedFromItsGun)
{
    // The gun sits 20 above the turret; the target flies along x towards the gun or away.
    struct SCase
    {
        float m_fBulletSpeed;
        float m_fTargetSpeed;
        float m_fDirection; // +1 away from the gun, -1 towards it
        float m_fExpectedX;
        const char* m_szWhat;
    };
    // The gun is 1000 from the target. Head on, speeds add: 1000 / (300 + 100) = 2.5 s, in which
    // the target comes 250 nearer, to 750. Fleeing, they subtract: 1000 / 200 = 5 s, and 1500.
    // That point lies beyond the record's range of 500, which does not limit the lead.
    const SCase cases[] = {
        {100.0f, 100.0f, -1.0f, 500.0f, "equal speeds head on: they meet half way"},
        {300.0f, 100.0f, -1.0f, 750.0f, "a faster round meets it a quarter of the way"},
        {300.0f, 100.0f, 1.0f, 1500.0f, "a fleeing target is led ahead of it"},
        {100.0f, 200.0f, 1.0f, 1000.0f, "a target fleeing faster than the rounds: its own position"},
    };
    for (const SCase& c : cases)
    {
        // Each pass saves the record the last one left. They are given back last to first, so the
        // original ends up in place.
        SBaseTurretConfig& record = m_Records.Set(ENG_HE111_Top);
        record.m_fBulletSpeed = c.m_fBulletSpeed;
        record.m_avMounts[CBaseTurret::ETE_GUN] = OrvexVector3f(0.0f, 0.0f, 20.0f);
        auto pTurret = MakePlaneTurret(ENG_HE111_Top);
        // With the mount's 20 the gun is at height 100, level with the target. Reckoned from the
        // turret at 80, the first case would give about 499.8 and miss the tolerance of 0.05.
        pTurret->SetPosition(OrvexVector3f(0.0f, 0.0f, 80.0f));
        SMovingBody target;
        target.m_vPosition = OrvexVector3f(1000.0f, 0.0f, 100.0f);
        target.m_vForward = OrvexVector3f(c.m_fDirection, 0.0f, 0.0f);
        target.m_fSpeed = c.m_fTargetSpeed;
        const OrvexVector3f vAim = ComputeTurretAimPoint(*pTurret, target);
        EXPECT_NEAR(vAim.x, c.m_fExpectedX, 0.05f) << c.m_szWhat;
        EXPECT_NEAR(vAim.y, 0.0f, 1e-4f) << c.m_szWhat;
        EXPECT_NEAR(vAim.z, 100.0f, 1e-4f) << c.m_szWhat;
    }
}

TEST_F(CTurretTest, ATurretNotSetUpAimsAtTheTargetItself)
{
    m_Records.Set(ENG_HE111_Top);
    // Setup() is left out on purpose. The record's speed of 100 would lead this approaching target
    // to a smaller x, so an exact 300 shows that no lead was applied.
    CPlaneTurret turret(ENG_HE111_Top, &m_Owner, nullptr);
    SMovingBody target;
    target.m_vPosition = OrvexVector3f(300.0f, 40.0f, 100.0f);
    target.m_vForward = OrvexVector3f(-1.0f, 0.0f, 0.0f);
    target.m_fSpeed = 100.0f;
    const OrvexVector3f vAim = ComputeTurretAimPoint(turret, target);
    EXPECT_EQ(vAim.x, 300.0f);
    EXPECT_EQ(vAim.y, 40.0f);
    EXPECT_EQ(vAim.z, 100.0f);
}

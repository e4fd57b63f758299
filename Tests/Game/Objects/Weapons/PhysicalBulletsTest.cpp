// The physically collided rounds that no bullet kind makes: launched with their volume in the
// entity's set (not for a visual-only shot) and the mask by shooter, a machine-gun round strikes
// the first striking contact that is not its shooter and ends; a turret round spares its shooter
// and its turret; deactivated, the volume is off and out of the set.
#include "Game/Objects/Collisional/BulletCollisional.h"
#include "Game/Objects/Weapons/PhysicalBullets.h"
#include "Game/Objects/Weapons/PlaneTurret.h"
#include "Game/Objects/Weapons/RayBullets.h"
#include "Game/Objects/Weapons/TurretGunWeapon.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Game/Objects/Weapons/TurretTestSupport.h"
#include "Tests/Game/Objects/Weapons/WeaponsTestSupport.h"

#include <gtest/gtest.h>

using namespace WeaponsTest;

namespace
{
// A shot along +x of 100 units a second for 2 s, visual only when asked.
class CPhysicalTestWeapon : public CBaseWeapon
{
public:
    CPhysicalTestWeapon(CInteractiveObject* pOwner, bool bVisualOnly) : CBaseWeapon(pOwner)
    {
        m_iWeaponType = EWT_MACHINEGUN;
        m_BulletParams.m_iBulletType = 0;
        m_BulletParams.m_fLifeTime = 2.0f;
        m_BulletParams.m_fSpeed = 100.0f;
        m_BulletParams.m_fDamage = 10.0f;
        m_BulletParams.m_vDirection = OrvexVector3f(1.0f, 0.0f, 0.0f);
        m_BulletParams.m_bVisualOnly = bVisualOnly;
    }
    void Fire() override {}
    void Update(float) override {}
};

// A contact volume of a group that stands for the object.
struct SContact
{
    SContact(CInteractiveObject* pObject, int iGroup)
    {
        m_Volume.SetGroup(iGroup);
        m_Volume.SetUserData(static_cast<CEntity3D*>(pObject));
    }
    CBulletCollisional m_Volume;
};
} // namespace

TEST(PhysicalBullets, AMachineGunRoundStrikesTheFirstContactThatIsNotItsShooter)
{
    CGunTuning tuning;
    CTestTarget shooter(EOT_PLANE, 1);
    CTestTarget target(EOT_VEHICLE);
    target.AddPart(OrvexVector3f(), 5.0f, 100.0f);
    CPhysicalTestWeapon weapon(&shooter, false);
    CMachinegunBullet round;
    round.Launch(&weapon);
    EXPECT_EQ(round.GetVolume()->GetMask(), CMachinegunBullet::PLAYER_MASK) << "a player's round";
    EXPECT_EQ(round.GetCollisional()->GetObjectsCount(), 1);

    SContact own(&shooter, 0x10);
    SContact struck(&target, 0x10);
    ICollisionallObject3dInterface::SCollisionInfo info;
    info.m_CollisionalObjectSet.Add(&own.m_Volume);
    info.m_CollisionalObjectSet.Add(&struck.m_Volume);
    round.OnHit(&info);
    EXPECT_EQ(round.GetHitObject(), &target);
    EXPECT_EQ(round.GetLifeTime(), 0.0f) << "the round ends";

    round.Deactivate();
    EXPECT_EQ(round.GetVolume()->GetMask(), 0);
    EXPECT_EQ(round.GetCollisional()->GetObjectsCount(), 0);

    // An AI's round has the narrower mask; a visual-only one has no volume in the set.
    CTestTarget ai(EOT_PLANE, 0);
    CPhysicalTestWeapon aiWeapon(&ai, false);
    round.Launch(&aiWeapon);
    EXPECT_EQ(round.GetVolume()->GetMask(), CMachinegunBullet::AI_MASK);
    round.Deactivate();
    CPhysicalTestWeapon visual(&ai, true);
    round.Launch(&visual);
    EXPECT_EQ(round.GetCollisional()->GetObjectsCount(), 0);
}

TEST(PhysicalBullets, ATurretRoundSparesItsShooterAndItsTurret)
{
    CGunTuning tuning;
    TurretTest::CTurretRecords records;
    records.Set(ENG_HE111_Top);
    CTestTarget bomber(EOT_PLANE);
    CPlaneTurret turret(ENG_HE111_Top, &bomber, nullptr);
    turret.Setup();
    CTestTarget target(EOT_PLANE);
    target.AddPart(OrvexVector3f(), 5.0f, 100.0f);

    CTurretBullet round(6);
    round.Launch(turret.GetGun());
    EXPECT_EQ(round.GetVolume()->GetMask(), CTurretBullet::MASK);
    SContact own(&bomber, 0x10);
    SContact gun(&turret, 0x10);
    ICollisionallObject3dInterface::SCollisionInfo spared;
    spared.m_CollisionalObjectSet.Add(&own.m_Volume);
    spared.m_CollisionalObjectSet.Add(&gun.m_Volume);
    round.OnHit(&spared);
    EXPECT_GT(round.GetLifeTime(), 0.0f) << "still flying";
    SContact struck(&target, 0x4000);
    ICollisionallObject3dInterface::SCollisionInfo info;
    info.m_CollisionalObjectSet.Add(&struck.m_Volume);
    round.OnHit(&info);
    EXPECT_EQ(round.GetHitObject(), &target);
    EXPECT_EQ(round.GetLifeTime(), 0.0f);
    round.Deactivate();
}

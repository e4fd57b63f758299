// Real rounds in the sample mission, from the trigger to what the hit does: a plane's machine
// gun fires into the mission's bullet factory, the hit-test manager finds the object in the
// line of fire and its part, and the factory delivers the hit when the round's time to the
// target runs out. The player's rounds damage a building and a vehicle of the scene, whose sound
// models play their hit events and whose hits the mission's sound hears; an enemy's rounds on
// the player's plane make the shooter the player's remembered attacker.
#include "Game/Objects/Buildings/BaseBuilding.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/SoundModel.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Planes/VirtualPlane.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Weapons/BulletFabric.h"
#include "Game/Objects/Weapons/MachinegunWeapon.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/Sound/MissionSoundManager.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class CSampleMissionGunHitsTest : public MissionTest::CSampleMissionFixture
{
protected:
    CSampleMissionGunHitsTest() : CSampleMissionFixture(true) {}
    // The mission's frames for the seconds, at 0.05 s a frame, in the phases of the engine's
    // frame that there is no application here to run: the scene's update callbacks, the physics
    // module's step, the mission, then the sound system.
    void Play(float fSeconds)
    {
        for (float fTime = 0.0f; fTime < fSeconds; fTime += FRAME_TIME)
        {
            Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
            vPhysXModule::GetInstance()->OnRunPhysics(FRAME_TIME);
            m_pMission->OnNextFrame(FRAME_TIME);
            GetOrvexEngine()->GetSoundManager()->Update(FRAME_TIME);
        }
    }
    // The plane in level flight along the direction, at the place, its gun ready and firing
    // straight (no spread).
    static CMachinegunWeapon* AimedGun(CBasePlane& plane, const OrvexVector3f& vAt, const OrvexVector3f& vForward)
    {
        const OrvexVector3f vUp(0.0f, 0.0f, 1.0f);
        plane.SetGlobalPosition(vAt);
        plane.SetGlobalOrientation(OrvexMatrix3x3::FromColumns(vForward, vUp.Cross(vForward), vUp));
        if (CVirtualPlane* pVirtual = plane.GetVirtualPlane())
            pVirtual->ResetToPlane();
        auto* pGun = dynamic_cast<CMachinegunWeapon*>(plane.GetWeapon(EWT_MACHINEGUN));
        if (pGun)
        {
            pGun->SetSpread(0.0f);
            pGun->Update(1.0f);
        }
        return pGun;
    }
    static int Started(const std::string& sEvent)
    {
        int iCount = 0;
        for (const SFmodRecord& record : FmodTestAccess::GetRecords())
            iCount += record.m_eKind == SFmodRecord::KIND_STARTED && record.m_sEvent == sEvent ? 1 : 0;
        return iCount;
    }

    static constexpr float FRAME_TIME = 0.05f; // s
};
} // namespace

// The player's burst at the hangar's hall and at the truck on its road, each from 150 m: the
// rounds reach them through the factory and the hit tests, each object loses hit points when
// they arrive, its sound model plays its hit event at it, and the mission's sound counts the
// objects' hits.
TEST_F(CSampleMissionGunHitsTest, ThePlayersBurstDamagesABuildingAndAVehicleAndTheirHitsAreHeard)
{
    MissionTest::LoadMissionSounds();
    CVorennaMission& mission = Begin();
    Play(1.0f);
    CPlayer* pPlayer = mission.GetPlayer(0);
    ASSERT_TRUE(pPlayer && pPlayer->GetPlane());
    CBasePlane& plane = *pPlayer->GetPlane();
    CBulletFabric* pBullets = mission.GetBulletFabric();
    auto* pSound = dynamic_cast<CMissionSoundManager_XPW*>(mission.GetMissionSoundManager());
    ASSERT_TRUE(pBullets && pSound);
    CBaseBuilding* pHangar = mission.GetBuilding("Hangar_1");
    CBaseGroundVehicle* pTruck = mission.GetGroundVehicle("Convoy_Truck");
    ASSERT_TRUE(pHangar && pTruck);
    struct SCase
    {
        const char* m_szName;
        CInteractiveObject* m_pObject;
        CSoundModel* m_pSound;
        OrvexVector3f m_vFrom; // the plane's place from the object's
        OrvexVector3f m_vForward;
    };
    const SCase aCases[] = {
        {"Hangar_1", pHangar, pHangar->GetSoundModel(), OrvexVector3f(-150.0f, 0.0f, 8.0f), OrvexVector3f(1.0f, 0.0f, 0.0f)},
        {"Convoy_Truck", pTruck, pTruck->GetSoundModel(), OrvexVector3f(0.0f, -150.0f, 1.5f), OrvexVector3f(0.0f, 1.0f, 0.0f)},
    };
    int iObjectHits = pSound->GetObjectHitsHeard();
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        ASSERT_NE(c.m_pSound, nullptr);
        const std::string sHitEvent = c.m_pSound->GetHitEvent().AsChar();
        EXPECT_FALSE(sHitEvent.empty()) << "the object's record names its hit sound";
        CMachinegunWeapon* pGun = AimedGun(plane, c.m_pObject->GetGlobalPosition() + c.m_vFrom, c.m_vForward);
        ASSERT_NE(pGun, nullptr);
        const float fBefore = c.m_pObject->GetTotalHitPoints();
        const int iHitsBefore = pBullets->GetHitCount();
        FmodTestAccess::ClearRecords();
        pGun->Fire();
        EXPECT_GT(pBullets->GetHitCount(), iHitsBefore) << "the hit tests found the object in the line of fire";
        EXPECT_EQ(c.m_pObject->GetTotalHitPoints(), fBefore) << "not before the rounds arrive";
        Play(0.5f);
        EXPECT_LT(c.m_pObject->GetTotalHitPoints(), fBefore) << "the rounds damaged it";
        EXPECT_FALSE(c.m_pObject->IsDestroyed());
        EXPECT_GT(Started(sHitEvent), 0) << sHitEvent;
        EXPECT_GT(pSound->GetObjectHitsHeard(), iObjectHits);
        iObjectHits = pSound->GetObjectHitsHeard();
    }
}

// An enemy fighter's burst at the player's plane 150 m ahead: the round delivered by the factory
// makes the enemy the player's remembered attacker, and the player's attacker request (the
// controller's button) turns the player to it.
TEST_F(CSampleMissionGunHitsTest, AnEnemysRoundOnThePlayersPlaneMakesItThePlayersAttacker)
{
    CVorennaMission& mission = Begin();
    Play(1.0f);
    CPlayer* pPlayer = mission.GetPlayer(0);
    CBasePlane* pEnemy = mission.GetPlane("Enemy_1");
    ASSERT_TRUE(pPlayer && pPlayer->GetPlane() && pEnemy);
    CBasePlane& own = *pPlayer->GetPlane();
    const OrvexVector3f vForward(1.0f, 0.0f, 0.0f);
    CMachinegunWeapon* pGun = AimedGun(*pEnemy, OrvexVector3f(0.0f, 0.0f, 2000.0f), vForward);
    ASSERT_NE(pGun, nullptr);
    AimedGun(own, OrvexVector3f(150.0f, 0.0f, 2000.0f), vForward);
    pPlayer->SetTarget(nullptr);
    ASSERT_EQ(pPlayer->GetAttacker(), nullptr);
    const float fBefore = own.GetTotalHitPoints();
    pGun->Fire();
    EXPECT_EQ(pPlayer->GetAttacker(), nullptr) << "not before the round arrives";
    Play(0.3f);
    EXPECT_EQ(pPlayer->GetAttacker(), pEnemy);
    EXPECT_LE(own.GetTotalHitPoints(), fBefore);
    own.GetAttackerTargetRequest().Fire(&own);
    EXPECT_EQ(pPlayer->GetTarget(), pEnemy);
}

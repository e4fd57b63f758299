// The sound models on the engine's sound manager with the sample mission project: hits and
// heals, the destroyed event, a building's fire by camera distance and remaining time, the
// silent building type, a vehicle's engine by speed and distance, and a train carriage's engine
// by its carriage type, and a truck whose engine does not hear its jump onto a path as speed.
#include "Tests/Game/Objects/GameObjectsTestSupport.h"

#include "Game/Objects/Buildings/BaseBuilding.h"
#include "Game/Objects/ObjectExtension/ObjectWithControl/Controls/GroundVehicleControlManager.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/BuildingSoundModel.h"
#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/VehicleSoundModel.h"
#include "Game/Objects/Vehicles/BaseGroundVehicle.h"
#include "Game/Objects/Vehicles/BaseVehicle.h"
#include "Game/Objects/Vehicles/Trains/TrainCarriege.h"
#include "Game/World/Physics/VNPhysXManager.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Math/Matrix3x3.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundObject.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Objects/Path3D.h"
#include "OrvexEngine/Interface/Objects/PathNode3D.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisVideo.h"
#include "Tests/Game/Objects/PlaneSoundFixture.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The tests drive sound models by changing what they react to (an object's health, speed or
// destruction, and the camera's distance), then compare the model's own getters with what the
// sound manager really played, read through Started, Sounding or FmodTestAccess. The two small
// classes stand in for a building and a vehicle, with just enough state for a model to attach to;
// the last test lets a full truck run its own engine sound. The configuration records belong to
// the global game data and outlive a test, so tests that edit one do so before building the object
// that uses it and write a saved copy back at the end.
class CSoundTestBuilding : public CBaseBuilding
{
public:
    // Health is kept in two places, the description and a single part with a share of 1, and both
    // start at 100 so that they agree. The part points back at this object and at its m_State, so
    // a copied building would still point into the one it was copied from.
    explicit CSoundTestBuilding(int iType) : CBaseBuilding(iType)
    {
        m_Desc.m_eObjectType = EOT_BUILDING;
        m_Desc.m_iTypeIndex = iType;
        CPhysicalPartInfo part;
        part.m_pOwner = this;
        part.m_fHealth = part.m_fMaxHealth = part.m_fLowestHealth = 100.0f;
        part.m_fShare = 1.0f;
        part.m_pState = &m_State;
        m_State.PushBack(part);
        m_Desc.m_fHitPoints = m_Desc.m_fMaxHitPoints = 100.0f;
    }
    // Both overrides must return the same member, so that a change made through one is seen
    // through the other.
    SPhysicalState& GetPhysicalState() override { return m_State; }
    const SPhysicalState& GetConstPhysicalState() const override { return m_State; }

private:
    SPhysicalState m_State;
};

class CSoundTestVehicle : public CBaseVehicle
{
public:
    // No type index is set here: the engine test edits vehicle record 0 and relies on this vehicle
    // resolving to it. The physical state stays without parts.
    CSoundTestVehicle()
    {
        m_Desc.m_eObjectType = EOT_VEHICLE;
        m_Desc.m_fHitPoints = m_Desc.m_fMaxHitPoints = 10.0f;
    }
    SPhysicalState& GetPhysicalState() override { return m_State; }
    const SPhysicalState& GetConstPhysicalState() const override { return m_State; }
    // Writes the base's speed directly, so a test gets an exact value such as 0.49 without running
    // the vehicle's movement.
    void SetSpeed(float fSpeed) { m_fSpeed = fSpeed; }

private:
    SPhysicalState m_State;
};

// An engine with the sample mission's sound project and a player's camera in viewport 1.
class CSoundModelTest : public CMissionSoundFixture
{
};
} // namespace

TEST_F(CSoundModelTest, ThreeHitsPlayThreeHitSoundsAndAHealNone)
{
    CSoundTestBuilding building(3);
    CBuildingSoundModel model(&building, 30.0f);
    EXPECT_EQ(model.GetLastHealthRatio(), 1.0f);
    // Each hit must be heard on its own: 100 falls to 90, 80 and 70, giving three starts.
    for (int i = 0; i < 3; ++i)
        building.ChangeHitPoints(-10.0f);
    EXPECT_EQ(Started("bullet hits/small, wall"), 3);
    // The heal takes 70 to 90. The count stays at 3, yet the model's stored ratio must follow
    // upwards to 90 / 100 = 0.9, or the next hit would be compared with an outdated health.
    building.ChangeHitPoints(20.0f);
    EXPECT_EQ(Started("bullet hits/small, wall"), 3);
    EXPECT_NEAR(model.GetLastHealthRatio(), 0.9f, 1e-5f);
}

TEST_F(CSoundModelTest, AFireStartsAndStopsAcross250AndIsSilentForGoodBelowFiveSeconds)
{
    CSoundTestBuilding building(3);
    // The 20 is the burning time in seconds, and each Update below takes its argument off it:
    // three of 1 s leave 17, then 12 leaves 5, then 0.5 leaves 4.5.
    CBuildingSoundModel model(&building, 20.0f);
    // The camera is placed before the destruction because the model reacts to the event at once.
    // The limit is exclusive: at exactly 250 no fire starts, at 249 it does.
    CameraAt(250.0f);
    building.SetDestroyed(true);
    EXPECT_EQ(Started("torpedo explosion/tank & missle explosion"), 1);
    EXPECT_TRUE(model.IsBurning());
    EXPECT_EQ(model.GetFireSound(), nullptr) << "250 is not near";
    CameraAt(249.0f);
    model.Update(1.0f);
    EXPECT_NE(model.GetFireSound(), nullptr);
    EXPECT_TRUE(Sounding("environment/fire ambience"));
    // Moving away drops the fire sound but not the fire: its time runs on, and coming back near
    // starts the sound again.
    CameraAt(300.0f);
    model.Update(1.0f);
    EXPECT_EQ(model.GetFireSound(), nullptr);
    CameraAt(10.0f);
    model.Update(1.0f); // 17 s left
    EXPECT_NE(model.GetFireSound(), nullptr);
    // Exactly 5 s left still sounds; only less than 5 silences it.
    model.Update(12.0f); // 5 s left: still burning
    EXPECT_NE(model.GetFireSound(), nullptr);
    model.Update(0.5f); // 4.5 s: silent for good
    EXPECT_EQ(model.GetFireSound(), nullptr);
    // The camera is still at 10, where a fire would normally start, so this second update shows
    // that the silence lasts. IsBurning stays true because 4 s of burning remain.
    model.Update(0.5f);
    EXPECT_EQ(model.GetFireSound(), nullptr);
    EXPECT_TRUE(model.IsBurning());
}

TEST_F(CSoundModelTest, ABuildingOfType169NeverSoundsAFire)
{
    CSoundTestBuilding building(CBuildingSoundModel::SILENT_TYPE);
    CBuildingSoundModel model(&building, 20.0f);
    // At distance 0 only the building's type can explain the missing fire.
    CameraAt(0.0f);
    building.SetDestroyed(true);
    model.Update(1.0f);
    EXPECT_EQ(model.GetFireSound(), nullptr);
    // Started counts starts, so a fire that began and was stopped again would be caught too. The
    // explosion below is still heard: the type silences the fire alone.
    EXPECT_EQ(Started("environment/fire ambience"), 0);
    EXPECT_EQ(Started("torpedo explosion/tank & missle explosion"), 1);
}

TEST_F(CSoundModelTest, AVehicleEngineStartsAtHalfAUnitASecondNearAndExactly600NeitherStartsNorStops)
{
    CGameData& data = CGlobalData::GetInstance()->m_gameData;
    SBaseVehicleConfig_* pRecord = data.GetVehicleConfig(0);
    const SBaseVehicleConfig_ saved = *pRecord;
    // Set before the model is built, since its engine sound is expected to exist straight after
    // construction.
    pRecord->m_sSoundEngineEvent.copyFromChars("cars trains ships u-boots/tank engine");
    pRecord->m_sSoundOnHitEvent.copyFromChars("bullet hits/small, metal");
    pRecord->m_sSoundExplodeEvent.Clear();
    {
        CSoundTestVehicle vehicle;
        CVehicleSoundModel model(&vehicle);
        ASSERT_NE(model.GetEngineSound(), nullptr);
        EXPECT_EQ(model.GetHitEvent(), OrvexString("bullet hits/small, metal"));
        struct SStep
        {
            float m_fSpeed;
            float m_fDistance;
            bool m_bPlaying;
        };
        // The rows depend on their order, as each starts from the state the last one left. At
        // exactly 600 the engine stays silent in the second row but keeps playing in the fourth,
        // because it was already running. The fifth row stops it by distance, the last by speed
        // although the camera is near.
        const SStep aSteps[] = {
            {0.49f, 0.0f, false}, {0.5f, 600.0f, false}, {0.5f, 599.0f, true},  {2.0f, 600.0f, true},
            {2.0f, 600.5f, false}, {0.5f, 10.0f, true},  {0.49f, 10.0f, false},
        };
        for (const SStep& step : aSteps)
        {
            SCOPED_TRACE(step.m_fDistance);
            vehicle.SetSpeed(step.m_fSpeed);
            CameraAt(step.m_fDistance);
            model.Update(0.1f);
            EXPECT_EQ(model.IsEnginePlaying(), step.m_bPlaying);
            EXPECT_EQ(Sounding("cars trains ships u-boots/tank engine"), step.m_bPlaying);
        }
        // The camera is still at 10 from the last row, so a speed of 3 is enough to start the
        // engine again, and what stops it next is the destruction.
        vehicle.SetSpeed(3.0f);
        model.Update(0.1f);
        vehicle.SetDestroyed(true); // no explosion event: nothing plays
        model.Update(0.1f);
        EXPECT_FALSE(model.IsEnginePlaying());
    }
    *pRecord = saved;
}

TEST_F(CSoundModelTest, MutingKeepsTheVolumeAndAnObjectOfAnotherKindHasNoRecord)
{
    CSoundTestVehicle vehicle;
    // Changed before the model is built, so that its lookup finds a building and no vehicle
    // record: no hit event and no engine.
    vehicle.GetDesc().m_eObjectType = EOT_BUILDING;
    CVehicleSoundModel model(&vehicle);
    EXPECT_TRUE(model.GetHitEvent().IsEmpty());
    EXPECT_EQ(model.GetEngineSound(), nullptr);
    // A negative volume is raised to 0.
    model.SetVolume(-1.0f);
    EXPECT_EQ(model.GetVolume(), 0.0f);
    model.SetVolume(0.7f);
    model.SetMuted(true);
    // A volume set while muted is dropped, not kept for later: unmuting brings back 0.7, not 0.2.
    model.SetVolume(0.2f);
    EXPECT_EQ(model.GetVolume(), 0.0f);
    model.SetMuted(false);
    EXPECT_EQ(model.GetVolume(), 0.7f);
}

TEST_F(CSoundModelTest, ACarriageSoundsTheEngineOfItsCarriageTypeAndTheHitsOfItsDescription)
{
    CGameData& data = CGlobalData::GetInstance()->m_gameData;
    STrainCarriegeConfig* pFirst = data.GetTrainCarriegeConfig(0);
    STrainCarriegeConfig* pFlak = data.GetTrainCarriegeConfig(4);
    const STrainCarriegeConfig savedFirst = *pFirst, savedFlak = *pFlak;
    // The two records get different engine and hit events, so the name of whatever plays tells
    // which record it was read from.
    pFirst->m_sSoundEngineEvent.copyFromChars("cars trains ships u-boots/steam engine");
    pFirst->m_sSoundOnHitEvent.copyFromChars("bullet hits/small, metal");
    pFlak->m_sSoundEngineEvent.copyFromChars("cars trains ships u-boots/tank engine");
    pFlak->m_sSoundOnHitEvent.copyFromChars("bullet hits/small, wall");
    {
        // A carriage's description always names the first record; its carriage type the fourth.
        CTrainCarriege carriage(4);
        CVehicleSoundModel model(&carriage);
        ASSERT_NE(model.GetEngineSound(), nullptr);
        EXPECT_EQ(model.GetHitEvent(), OrvexString("bullet hits/small, metal"));
        // Played by hand, since the model is never updated here; the event counts then identify
        // the sound.
        model.GetEngineSound()->Play();
        EXPECT_EQ(Started("cars trains ships u-boots/tank engine"), 1) << "the flak carriage's engine";
        EXPECT_EQ(Started("cars trains ships u-boots/steam engine"), 0);
    }
    {
        CTrainCarriege engine(0);
        CVehicleSoundModel model(&engine);
        ASSERT_NE(model.GetEngineSound(), nullptr);
        // Cleared only after the first model has its engine, so the two carriages of type 0 differ
        // in nothing but the event, and the missing sound can be put down to that.
        pFirst->m_sSoundEngineEvent.Clear();
        CTrainCarriege silent(0);
        CVehicleSoundModel silentModel(&silent);
        EXPECT_EQ(silentModel.GetEngineSound(), nullptr) << "a type without an engine event has no engine";
    }
    *pFirst = savedFirst;
    *pFlak = savedFlak;
}

// Put onto its path by an order (a new vehicle path at a given place, or a new place on the
// path it follows), a truck jumps there: its engine sound takes no speed from the jump.
TEST_F(CSoundModelTest, ATruckPutOntoItsPathJumpsWithoutItsEngineHearingTheJumpAsSpeed)
{
    CGameData& data = CGlobalData::GetInstance()->m_gameData;
    SBaseVehicleConfig_* pRecord = data.GetVehicleConfig(0);
    const SBaseVehicleConfig_ saved = *pRecord;
    pRecord->m_sSoundEngineEvent.copyFromChars("cars trains ships u-boots/tank engine");
    CVNPhysXManager physics;
    CPath3D path;
    // All three points of a node coincide, which makes the path a straight line along x; its
    // middle, place 0.5, is x = 500. The path is given the nodes' addresses, so they must outlive
    // its use.
    PathNode3D from(OrvexVector3f(0, 0, 0), OrvexVector3f(0, 0, 0), OrvexVector3f(0, 0, 0));
    PathNode3D to(OrvexVector3f(1000, 0, 0), OrvexVector3f(1000, 0, 0), OrvexVector3f(1000, 0, 0));
    path.AddNode(&from);
    path.AddNode(&to);
    path.SetLength(1000.0f);
    // Runs parallel to the first path, 50 away in y, so switching to it also moves the truck
    // sideways and would show up in the y velocity.
    CPath3D side;
    PathNode3D sideFrom(OrvexVector3f(0, 50, 0), OrvexVector3f(0, 50, 0), OrvexVector3f(0, 50, 0));
    PathNode3D sideTo(OrvexVector3f(1000, 50, 0), OrvexVector3f(1000, 50, 0), OrvexVector3f(1000, 50, 0));
    side.AddNode(&sideFrom);
    side.AddNode(&sideTo);
    side.SetLength(1000.0f);
    using FOrder = std::function<void(CGroundVehicleControlManager&)>;
    // m_Start sets the truck driving at 10, m_Order is the later order that makes it jump.
    struct SJump
    {
        const char* m_szName;
        FOrder m_Start;
        FOrder m_Order;
    };
    const FOrder smooth = [&path](CGroundVehicleControlManager& m) { m.FollowVehiclePath(&path, 10.0f, false, 0.0f); };
    const FOrder middle = [](CGroundVehicleControlManager& m) { m.SetPathPosition(0.5f); };
    const SJump aJumps[] = {
        {"a new place on its vehicle path", smooth, middle},
        {"another vehicle path at a place", smooth,
         [&side](CGroundVehicleControlManager& m) { m.FollowVehiclePath(&side, 10.0f, false, 0.5f); }},
        {"a new place on its plain path", [&path](CGroundVehicleControlManager& m) { m.FollowPath(&path, 10.0f, 0.0f); },
         middle},
    };
    for (const SJump& jump : aJumps)
    {
        SCOPED_TRACE(jump.m_szName);
        SInteractiveObjectDesc desc;
        desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
        desc.m_bEnabled = true;
        // A new truck for each row, so no place or velocity carries over. The count of exactly one
        // sounding engine below also needs the previous truck's engine to be gone.
        CBaseGroundVehicle truck(0);
        truck.SetDescription(desc);
        CGroundVehicleControlManager* pManager = truck.GetGroundControlManager();
        ASSERT_NE(pManager, nullptr);
        truck.SetGlobalOrientation(OrvexMatrix3x3());
        jump.m_Start(*pManager);
        CameraAt(10.0f);
        // Driving at 10 along the path, heard at its speed.
        for (int i = 0; i < 10; ++i)
        {
            truck.Update(0.1f);
            // Runs after the truck's update, so that the sound manager works with this frame's
            // position.
            m_pSound->Update(0.1f);
        }
        const std::vector<FmodTestAccess::SInstanceView> driving = FmodTestAccess::GetSounding("cars trains ships u-boots/tank engine");
        ASSERT_EQ(driving.size(), 1u);
        EXPECT_NEAR(driving[0].m_vVelocity.x, 10.0f, 0.5f);

        jump.m_Order(*pManager);
        // Only one frame passes, the one with the jump. From about x = 10 to about 500 in 0.1 s
        // would read as some 4900 units a second if the engine took its velocity from the change
        // of place.
        truck.Update(0.1f);
        m_pSound->Update(0.1f);
        // Shows that the truck really jumped; without this, a truck that had merely stopped would
        // pass the velocity checks.
        EXPECT_GT(truck.GetGlobalPosition().x, 400.0f) << "on the path's middle";
        const std::vector<FmodTestAccess::SInstanceView> jumped = FmodTestAccess::GetSounding("cars trains ships u-boots/tank engine");
        ASSERT_EQ(jumped.size(), 1u);
        // Exactly 0, not the driving speed of 10: in the frame of the jump the engine is given no
        // velocity at all.
        EXPECT_EQ(jumped[0].m_vVelocity.x, 0.0f);
        EXPECT_EQ(jumped[0].m_vVelocity.y, 0.0f);
    }
    *pRecord = saved;
}

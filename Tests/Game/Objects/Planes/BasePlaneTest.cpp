// The plane and its sound, and the plane as the hit tests meet it: the model made with the description and released with the plane,
// its loops started by the plane's update, an AI plane's loops following the cameras and the
// enable switch, the plane's events reaching the model, the record's values the model reads,
// and the hit sound of the plane's bullet hits.
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Game/Objects/PlaneSoundFixture.h"

#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_XPW.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Platform/Win32/Rand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace GameObjectsTest;

namespace
{
const char* const BASE_PLANE_AI_ENGINE = "plane engines/engine";
const char* const BASE_PLANE_PLAYER_ENGINE = "player/plane engines/engine";

class CBasePlaneTest : public CPlaneSoundFixture
{
protected:
    // A plane of type 0 described as the scene's plane object describes it, then enabled (or not) as
    // the mission does once its scene is loaded.
    static std::unique_ptr<CBasePlane> MakePlane(int32_t iPlayer, bool bEnabled = true, int32_t iSceneValue = 0)
    {
        auto spPlane = std::make_unique<CBasePlane>(0);
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_iTypeIndex = 0;
        desc.m_iPlayer = iPlayer;
        desc.m_bEnabled = bEnabled;
        desc.m_iSceneValue = iSceneValue;
        spPlane->SetDescription(desc);
        spPlane->ReapplyEnabled();
        return spPlane;
    }

    // Whether the plane's last change in the mission's registry was to be linked.
    bool IsLinked(const CBasePlane* pPlane) const
    {
        bool bLinked = false;
        for (const CRecordingObjectAccess::SEvent& event : m_Mission.m_Objects.m_vEvents)
            if (event.m_pObject == pPlane)
                bLinked = event.m_bLinked;
        return bLinked;
    }

    CTestMission m_Mission;
};

// A weapon of a kind the test chooses.
class CBasePlaneTestWeapon : public CFakeWeapon
{
public:
    CBasePlaneTestWeapon(CInteractiveObject* pOwner, int iType) : CFakeWeapon(pOwner), m_iType(iType) {}
    int GetWeaponType() override { return m_iType; }

private:
    int m_iType;
};
} // namespace

TEST_F(CBasePlaneTest, APlayersPlaneMakesItsModelWithItsDescriptionAndItsUpdateStartsTheEngine)
{
    {
        CBasePlane bare(0);
        EXPECT_EQ(bare.GetSoundModel(), nullptr) << "the model comes with the description";
    }
    std::unique_ptr<CBasePlane> spPlane = MakePlane(1);
    CPlaneSoundModel* pModel = spPlane->GetSoundModel();
    ASSERT_NE(pModel, nullptr);
    EXPECT_TRUE(pModel->IsPlayer());
    EXPECT_EQ(pModel->GetEngineEventName(), OrvexString(BASE_PLANE_PLAYER_ENGINE));
    EXPECT_TRUE(IsLinked(spPlane.get())) << "an enabled plane joins the mission's lists";
    EXPECT_FALSE(pModel->IsMuted());
    EXPECT_FLOAT_EQ(spPlane->GetReferenceSpeed(), 300.0f) << "the player's engine maximum";
    EXPECT_EQ(spPlane->GetPlaneState().m_iState, EPS_FLYING) << "its first enabling puts it in the air";
    EXPECT_EQ(spPlane->GetPlaneState().m_iPreviousState, EPS_COUNT);

    CameraAt(5000.0f); // a player's loops do not depend on the cameras
    spPlane->Update(0.1f);
    Tick();
    EXPECT_TRUE(Sounding(BASE_PLANE_PLAYER_ENGINE));
    EXPECT_EQ(m_pSound->CountPlayingEvents(BASE_PLANE_PLAYER_ENGINE), 1);

    // Released with the plane: the loop stops and nothing of the model is left on the plane.
    spPlane.reset();
    Tick();
    EXPECT_FALSE(Sounding(BASE_PLANE_PLAYER_ENGINE));
    EXPECT_EQ(m_pSound->CountPlayingEvents(BASE_PLANE_PLAYER_ENGINE), 0);
}

TEST_F(CBasePlaneTest, ThePlanesEventsReachItsModel)
{
    std::unique_ptr<CBasePlane> spPlane = MakePlane(1);
    CPlaneSoundModel* pModel = spPlane->GetSoundModel();
    spPlane->Update(0.1f);
    FmodTestAccess::ClearRecords();
    SPlaneEventInfo water;
    water.m_iKind = 0;
    spPlane->FirePlaneEvent(water);
    Tick();
    EXPECT_TRUE(pModel->IsCrashed());
    EXPECT_EQ(Started("torpedo explosion/1000kg bomb hits water"), 1);
    // A state is set once; falling then flying again is a respawn, which ends the crash.
    int iStates = 0;
    struct SStateCounter
    {
        int* m_piCount;
        void OnState(const SPlaneState&) { ++*m_piCount; }
    } counter{&iStates};
    spPlane->GetPlaneStateEvent().Add(&counter, &SStateCounter::OnState);
    spPlane->SetPlaneState(EPS_FALLING);
    spPlane->SetPlaneState(EPS_FALLING);
    EXPECT_EQ(iStates, 1);
    EXPECT_EQ(spPlane->GetPlaneState().m_iPreviousState, EPS_FLYING);
    spPlane->SetPlaneState(EPS_FLYING);
    EXPECT_FALSE(pModel->IsCrashed());
    spPlane->GetPlaneStateEvent().Remove(&counter, &SStateCounter::OnState);

    SPlaneCollisionInfo collision;
    spPlane->FirePlaneCollision(collision);
    Tick();
    EXPECT_EQ(Started("collisions/with plane"), 1);
    GameObjectsTest::CFakeBullet bomb(nullptr, EBT_BOMB, 1.0f, 0.0f);
    spPlane->FireBulletCreated(&bomb);
    Tick();
    EXPECT_EQ(Started("torpedo release/bomb torpedo release"), 1);
}

// A player's plane flown with the boost held until its engine is overused: the engine's own
// chokes reach the plane's sound, which plays the fail sound (a propeller plane).
TEST_F(CBasePlaneTest, AnOverboostedPlayersEngineChokesAndItsSoundPlaysTheFailSound)
{
    MsvcSrand(3);
    std::unique_ptr<CBasePlane> spPlane = MakePlane(1);
    CPlaneSoundModel* pModel = spPlane->GetSoundModel();
    ASSERT_NE(pModel, nullptr);
    spPlane->GetControllerManager()->SetControlOwner(CPlaneControllerManager::OWNER_MANUAL);
    spPlane->Update(0.05f);
    FmodTestAccess::ClearRecords();
    int iFrames = 0;
    for (; iFrames < 2400 && !pModel->GetEngineBreakdownSound(); ++iFrames)
    {
        spPlane->SetButton(CB_BOOST, true);
        spPlane->Update(0.05f);
    }
    Tick();
    ASSERT_NE(pModel->GetEngineBreakdownSound(), nullptr) << "no choke in " << iFrames << " frames";
    EXPECT_EQ(Started("plane engines/engine_fail"), 1);
}

TEST_F(CBasePlaneTest, AnAIPlanesLoopsFollowTheCamerasAndTheEnableSwitch)
{
    std::unique_ptr<CBasePlane> spPlane = MakePlane(0);
    CPlaneSoundModel* pModel = spPlane->GetSoundModel();
    EXPECT_FALSE(pModel->IsPlayer());
    EXPECT_EQ(pModel->GetEngineSound(), nullptr) << "nothing before its first update";
    CameraAt(100.0f);
    spPlane->Update(0.1f);
    ASSERT_NE(pModel->GetEngineSound(), nullptr);
    spPlane->Update(0.1f);
    Tick();
    EXPECT_EQ(m_pSound->CountPlayingEvents(BASE_PLANE_AI_ENGINE), 1);
    CameraAt(1300.0f);
    spPlane->Update(0.1f);
    EXPECT_EQ(pModel->GetEngineSound(), nullptr) << "far from the cameras";
    CameraAt(100.0f);
    spPlane->Update(0.1f);
    EXPECT_NE(pModel->GetEngineSound(), nullptr);

    spPlane->SetEnabled(false);
    EXPECT_EQ(pModel->GetEngineSound(), nullptr);
    EXPECT_TRUE(pModel->IsMuted());
    EXPECT_FALSE(IsLinked(spPlane.get()));
    spPlane->Update(0.1f);
    EXPECT_EQ(pModel->GetEngineSound(), nullptr) << "a disabled plane stays silent";
    spPlane->SetEnabled(true);
    EXPECT_NE(pModel->GetEngineSound(), nullptr);
    EXPECT_FALSE(pModel->IsMuted());
    EXPECT_TRUE(IsLinked(spPlane.get()));
}

TEST_F(CBasePlaneTest, TheDescriptionAndTheRecordSetWhatTheModelReads)
{
    // Disabled in the scene: out of the mission's lists, muted, silent however near.
    std::unique_ptr<CBasePlane> spDisabled = MakePlane(0, false);
    EXPECT_FALSE(IsLinked(spDisabled.get()));
    EXPECT_TRUE(spDisabled->GetSoundModel()->IsMuted());
    CameraAt(0.0f);
    spDisabled->Update(0.1f);
    EXPECT_EQ(spDisabled->GetSoundModel()->GetEngineSound(), nullptr);

    // A description that asks for it makes the sound quieter.
    std::unique_ptr<CBasePlane> spQuiet = MakePlane(0, true, CBasePlane::QUIET_SOUND_SCENE_VALUE);
    EXPECT_FLOAT_EQ(spQuiet->GetSoundVolume(), CBasePlane::QUIET_SOUND_VOLUME);
    EXPECT_FLOAT_EQ(spQuiet->GetSoundModel()->GetVolume(), CBasePlane::QUIET_SOUND_VOLUME);
    EXPECT_FLOAT_EQ(MakePlane(0)->GetSoundModel()->GetVolume(), 1.0f);

    // The type comes from the description; the gear from the record of that type.
    SBasePlaneConfig* pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(5);
    ASSERT_NE(pRecord, nullptr);
    const SBasePlaneConfig saved = *pRecord;
    pRecord->m_bLandingGearEnabled = true;
    pRecord->m_fLandingGearOpenProgress = 0.5f;
    CBasePlane plane(0);
    SInteractiveObjectDesc desc;
    desc.m_iTypeIndex = 5;
    desc.m_bEnabled = false;
    plane.SetDescription(desc);
    EXPECT_EQ(plane.GetPlaneType(), 5);
    EXPECT_FLOAT_EQ(plane.GetLandingGear(), 0.5f);
    EXPECT_FLOAT_EQ(plane.GetReferenceSpeed(), 300.0f) << "the AI's engine maximum";
    plane.SetEnabled(true);
    EXPECT_EQ(plane.GetPlaneState().m_iState, EPS_FLYING);
    EXPECT_FLOAT_EQ(plane.GetLandingGear(), 0.0f) << "in the air from the first state: the gear up";
    pRecord->m_bLandingGearEnabled = false;
    CBasePlane noGear(0);
    noGear.SetDescription(desc);
    noGear.SetEnabled(true);
    EXPECT_FLOAT_EQ(noGear.GetLandingGear(), 0.5f) << "no gear to move";
    *pRecord = saved;
}

TEST_F(CBasePlaneTest, ABulletHitSoundsAndIsReportedUnlessATurretGunOrFlakFiredIt)
{
    // What the plane's hit event carried.
    struct SHits
    {
        std::vector<CInteractiveObject::SIOHitInfo> m_vHits;
        void OnHit(const CInteractiveObject::SIOHitInfo& hit) { m_vHits.push_back(hit); }
    };
    CPartsObject shooter(EOT_PLANE);
    shooter.GetDesc().m_iPlayer = 2;
    shooter.GetDesc().m_eConflictSide = ECS_ENEMY;
    // The plane events of a hit: the machine-gun hit (kind 6) of the machine gun and of the
    // kinds above the flak.
    struct SPlaneEvents
    {
        std::vector<int32_t> m_vKinds;
        void OnEvent(const SPlaneEventInfo& info) { m_vKinds.push_back(info.m_iKind); }
    };
    struct SCase
    {
        int m_iWeaponType;
        int m_iSounds;
        bool m_bMachineGunHit;
    };
    for (const SCase& c : {SCase{EWT_MACHINEGUN, 1, true}, SCase{EWT_ROCKET, 1, false}, SCase{EWT_GUN, 0, false},
                           SCase{EWT_FLAK, 0, false}, SCase{EWT_FAKE_FLAK, 0, true}})
    {
        SCOPED_TRACE(c.m_iWeaponType);
        std::unique_ptr<CBasePlane> spPlane = MakePlane(0);
        CBasePlaneTestWeapon weapon(&shooter, c.m_iWeaponType);
        GameObjectsTest::CFakeBullet bullet(&weapon, EBT_MACHINEGUN, 0.0f, 0.0f);
        CameraAt(100.0f);
        FmodTestAccess::ClearRecords();
        SHits hits;
        spPlane->GetHitEvent().Bind(&hits, &SHits::OnHit);
        SPlaneEvents events;
        spPlane->GetPlaneEvent().Add(&events, &SPlaneEvents::OnEvent);
        spPlane->OnBulletHit(&bullet, 0);
        spPlane->GetPlaneEvent().Remove(&events, &SPlaneEvents::OnEvent);
        EXPECT_EQ(std::count(events.m_vKinds.begin(), events.m_vKinds.end(), SPlaneEventInfo::KIND_MACHINEGUN_HIT),
                  c.m_bMachineGunHit ? 1 : 0);
        Tick();
        EXPECT_EQ(Started("bullet hits/plane bullet hit"), c.m_iSounds);
        ASSERT_EQ(hits.m_vHits.size(), static_cast<size_t>(c.m_iSounds));
        if (c.m_iSounds > 0)
        {
            EXPECT_EQ(hits.m_vHits[0].pTarget, spPlane.get());
            EXPECT_EQ(hits.m_vHits[0].pBullet, &bullet);
        }
    }
}

// A friendly player's machine gun on a player's plane: a whole plane gets no heal, no heal
// event and no sound (and no hit either); a damaged one is healed by the tuning's amount with
// the heal event of the part hit and the healing sound. The shooter hears of the hit both times.
TEST_F(CBasePlaneTest, AFriendlyGunHealsOnlyADamagedPlaneWithItsEventAndSound)
{
    struct SEvents
    {
        std::vector<SPlaneEventInfo> m_vEvents;
        void OnEvent(const SPlaneEventInfo& info) { m_vEvents.push_back(info); }
    };
    struct SShooterHits
    {
        int m_iHits = 0;
        CInteractiveObject::SIOHitInfo m_Last{};
        void OnHit(const CInteractiveObject::SIOHitInfo* pHit)
        {
            ++m_iHits;
            m_Last = *pHit;
        }
    };
    float* pfHeal = CGlobalData::GetInstance()->m_physicsData.GetCoopHeal();
    const float fSavedHeal = *pfHeal;
    *pfHeal = 5.0f;
    auto spPlane = std::make_unique<CBasePlane>(0);
    SInteractiveObjectDesc desc;
    desc.m_eObjectType = EOT_PLANE;
    desc.m_iPlayer = 1;
    desc.m_fHitPoints = desc.m_fMaxHitPoints = 100.0f;
    spPlane->SetDescription(desc);
    CPartsObject shooter(EOT_PLANE);
    shooter.GetDesc().m_iPlayer = 2;
    shooter.GetDesc().m_eConflictSide = spPlane->GetDesc().m_eConflictSide;
    SShooterHits shooterHits;
    shooter.GetHitSomethingEvent().Bind(&shooterHits, &SShooterHits::OnHit);
    CBasePlaneTestWeapon gun(&shooter, EWT_MACHINEGUN);
    GameObjectsTest::CFakeBullet bullet(&gun, EBT_MACHINEGUN, 10.0f, 0.0f);
    CameraAt(100.0f);
    struct SCase
    {
        float m_fDamage; // taken before the hit
        bool m_bHealed;
    };
    for (const SCase& c : {SCase{0.0f, false}, SCase{20.0f, true}})
    {
        SCOPED_TRACE(testing::Message() << "damage " << c.m_fDamage);
        spPlane->ChangeHitPoints(-c.m_fDamage);
        const float fBefore = spPlane->GetTotalHitPoints();
        FmodTestAccess::ClearRecords();
        SEvents events;
        spPlane->GetPlaneEvent().Add(&events, &SEvents::OnEvent);
        const int iShooterHits = shooterHits.m_iHits;
        spPlane->OnBulletHit(&bullet, 2);
        spPlane->GetPlaneEvent().Remove(&events, &SEvents::OnEvent);
        Tick();
        ASSERT_EQ(events.m_vEvents.size(), c.m_bHealed ? 1u : 0u);
        if (c.m_bHealed)
        {
            EXPECT_EQ(events.m_vEvents[0].m_iKind, SPlaneEventInfo::KIND_HEALED);
            EXPECT_EQ(events.m_vEvents[0].m_iValue, 2) << "the part hit";
        }
        EXPECT_EQ(Started("cockpit sounds/healing"), c.m_bHealed ? 1 : 0);
        EXPECT_EQ(Started("bullet hits/plane bullet hit"), 0);
        EXPECT_FLOAT_EQ(spPlane->GetTotalHitPoints(), fBefore + (c.m_bHealed ? 5.0f : 0.0f));
        EXPECT_EQ(shooterHits.m_iHits, iShooterHits + 1);
        EXPECT_EQ(shooterHits.m_Last.pTarget, spPlane.get());
        EXPECT_EQ(shooterHits.m_Last.pBullet, &bullet);
    }
    shooter.GetHitSomethingEvent().Unbind();
    *pfHeal = fSavedHeal;
}

// What the bullets' hit tests meet of a plane: the box of its visual model, which comes with its
// description (a bare plane has none to meet), shown while the model is.
TEST_F(CBasePlaneTest, APlaneIsMetByTheHitTestsAsItsVisualModelsBox)
{
    OrvexVector3f vMin;
    OrvexVector3f vMax;
    {
        CBasePlane bare(0);
        ASSERT_NE(bare.GetHitTestShape(), nullptr);
        EXPECT_FALSE(bare.GetHitTestShape()->GetShapeBounds(vMin, vMax));
        EXPECT_FALSE(bare.GetHitTestShape()->IsShapeActive());
    }
    std::unique_ptr<CBasePlane> spPlane = MakePlane(0);
    const IHitTestShape* pShape = spPlane->GetHitTestShape();
    ASSERT_NE(pShape, nullptr);
    CPlaneShapeModel_XPW* pModel = spPlane->GetShapeModelImpl();
    ASSERT_NE(pModel, nullptr);
    ASSERT_TRUE(pShape->GetShapeBounds(vMin, vMax));
    OrvexVector3f vModelMin;
    OrvexVector3f vModelMax;
    pModel->GetBoundingBox(vModelMin, vModelMax);
    EXPECT_EQ(std::vector<float>({vMin.x, vMin.y, vMin.z, vMax.x, vMax.y, vMax.z}),
              std::vector<float>({vModelMin.x, vModelMin.y, vModelMin.z, vModelMax.x, vModelMax.y, vModelMax.z}));
    EXPECT_LT(vMin.y, vMax.y);
    pModel->SetVisible(true);
    EXPECT_TRUE(pShape->IsShapeActive());
    pModel->SetVisible(false);
    EXPECT_FALSE(pShape->IsShapeActive());
}

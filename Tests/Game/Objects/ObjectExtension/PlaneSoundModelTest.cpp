// The plane sound model on the engine's sound manager with the sample mission project: the
// player's loops and their parameters, the siren, hit sounds by distance, the landing gear,
// impacts until a respawn, breakdowns by sound class, boost, part explosions, the guns and an
// AI plane's loops near and far.
#include "Tests/Game/Objects/GameObjectsTestSupport.h"
#include "Tests/Game/Objects/PlaneSoundFixture.h"

#include "Game/Objects/ObjectExtension/ObjectWithSound/SoundModels/PlaneSoundModel.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/DelayedSoundObject.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundManager.h"
#include "OrvexEngine/Interface/Managers/SoundManager/SoundObject.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "Platform/FMOD/FmodTestAccess.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisVideo.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"
#include "Tests/OrvexEngine/Managers/ManagerTestSupport.h"
#include "Platform/FMOD/FmodEventProject.h"
#include "Platform/FMOD/FmodEventSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace GameObjectsTest;

namespace
{
// A plane as the sound model sees it: six parts (part 0 critical), its type, speeds, gear and
// engine damage set by the test, and its four events.
class CPlaneSoundTestPlane : public CInteractiveObject, public IPlaneSoundOwner
{
public:
    CPlaneSoundTestPlane(int32_t iType, int32_t iPlayer) : m_iType(iType)
    {
        m_Desc.m_eObjectType = EOT_PLANE;
        m_Desc.m_iPlayer = iPlayer;
        m_Desc.m_eConflictSide = ECS_ALLIED;
        for (int i = 0; i < 6; ++i)
        {
            CPhysicalPartInfo part;
            part.m_pOwner = this;
            part.m_fHealth = part.m_fMaxHealth = part.m_fLowestHealth = 100.0f;
            part.m_bCritical = i == 0;
            part.m_pState = &m_State;
            m_State.PushBack(part);
        }
        m_Desc.m_fHitPoints = m_Desc.m_fMaxHitPoints = 600.0f;
    }
    SPhysicalState& GetPhysicalState() override { return m_State; }
    const SPhysicalState& GetConstPhysicalState() const override { return m_State; }

    CInteractiveObject* GetPlaneObject() override { return this; }
    int32_t GetPlaneType() const override { return m_iType; }
    float GetPlaneSpeed() const override { return m_fSpeed; }
    float GetReferenceSpeed() const override { return 1.0f; }
    float GetLandingGear() const override { return m_fGear; }
    float GetEngineDamage() const override { return m_fEngineDamage; }
    IPlaneEngine* GetPlayerEngine() const override { return m_pEngine; }
    bool GetPlayerCameraPosition(OrvexVector3f& vPosition) const override
    {
        vPosition = OrvexVector3f(1.0f, 2.0f, 3.0f);
        return m_Desc.m_iPlayer != 0;
    }
    TFunctorArrayOneArg<const SPlaneState&>& GetPlaneStateEvent() override { return m_StateEvent; }
    TFunctorArrayOneArg<IBullet*>& GetPlaneBulletCreatedEvent() override { return m_BulletEvent; }
    TFunctorArrayOneArg<const SPlaneCollisionInfo&>& GetPlaneCollisionEvent() override { return m_CollisionEvent; }
    TFunctorArrayOneArg<const SPlaneEventInfo&>& GetPlaneEvent() override { return m_PlaneEvent; }

    void ChangeState(int32_t iState, int32_t iPrevious)
    {
        SPlaneState state;
        state.m_iState = iState;
        state.m_iPreviousState = iPrevious;
        m_StateEvent.Fire(state);
    }
    void Happen(int32_t iKind)
    {
        SPlaneEventInfo info;
        info.m_iKind = iKind;
        m_PlaneEvent.Fire(info);
    }

    int32_t m_iType;
    float m_fSpeed = 0.0f;
    float m_fGear = 0.0f;
    float m_fEngineDamage = 0.0f;
    IPlaneEngine* m_pEngine = reinterpret_cast<IPlaneEngine*>(0x40);
    TFunctorArrayOneArg<const SPlaneState&> m_StateEvent;
    TFunctorArrayOneArg<IBullet*> m_BulletEvent;
    TFunctorArrayOneArg<const SPlaneCollisionInfo&> m_CollisionEvent;
    TFunctorArrayOneArg<const SPlaneEventInfo&> m_PlaneEvent;
    SPhysicalState m_State;
};

const char* const PLANE_SOUND_TEST_ENGINE = "player/plane engines/engine";

class CPlaneSoundModelTest : public CPlaneSoundFixture
{
};
} // namespace

TEST_F(CPlaneSoundModelTest, APlayersEngineFollowsTheSpeedAndItsGunsKeyOff)
{
    CPlaneSoundTestPlane plane(0, 1);
    CPlaneSoundModel model(&plane);
    EXPECT_TRUE(model.IsPlayer());
    EXPECT_EQ(model.GetEngineEventName(), OrvexString(PLANE_SOUND_TEST_ENGINE));
    EXPECT_EQ(model.GetMachineGunEventName(), OrvexString("player/plane engines/machine guns"));
    ASSERT_NE(model.GetEngineSound(), nullptr);
    ASSERT_NE(model.GetMachineGunSound(), nullptr);
    model.Update(0.1f); // starts the loop
    Tick();
    EXPECT_TRUE(Sounding(PLANE_SOUND_TEST_ENGINE));
    // Throttle = speed over the reference, over the mid speed (200), times the maximum (300),
    // times 0.7, within [0, 1].
    struct SCase
    {
        float m_fSpeed;
        float m_fThrottle;
    };
    for (const SCase& c : {SCase{0.0f, 0.0f}, SCase{0.5f, 0.525f}, SCase{0.8f, 0.84f}, SCase{2.0f, 1.0f}})
    {
        plane.m_fSpeed = c.m_fSpeed;
        model.Update(0.1f);
        Tick();
        EXPECT_NEAR(Parameter(PLANE_SOUND_TEST_ENGINE, "throttle"), c.m_fThrottle, 1e-4f) << c.m_fSpeed;
    }
    // Engine damage: "engine failure" = 1 - (1 - damage) x the weakest critical part's share.
    plane.GetPhysicalState()[0].m_fHealth = 50.0f;
    plane.m_fEngineDamage = 0.2f;
    model.Update(0.1f);
    Tick();
    EXPECT_NEAR(Parameter(PLANE_SOUND_TEST_ENGINE, "engine failure"), 0.6f, 1e-4f);

    model.SetShooting(true);
    Tick();
    EXPECT_TRUE(model.IsShooting());
    EXPECT_EQ(Started("player/plane engines/machine guns"), 1);
    model.SetShooting(true); // already shooting: nothing new
    EXPECT_EQ(Started("player/plane engines/machine guns"), 1);
    model.SetShooting(false);
    EXPECT_FALSE(model.IsShooting());
}

TEST_F(CPlaneSoundModelTest, TheSirenOfAStukaRisesFromZeroToOneInSixAndTwoThirdSeconds)
{
    struct SCase
    {
        int32_t m_iType;
        bool m_bSiren;
    };
    for (const SCase& c : {SCase{5, true}, SCase{0, false}})
    {
        SCOPED_TRACE(c.m_iType);
        CPlaneSoundTestPlane plane(c.m_iType, 1);
        CPlaneSoundModel model(&plane);
        model.Update(0.1f);
        model.StartSiren();
        for (int i = 0; i < 66; ++i)
            model.Update(0.1f);
        Tick();
        if (c.m_bSiren)
        {
            EXPECT_NEAR(model.GetSirenLevel(), 0.99f, 1e-4f);
            model.Update(0.1f);
            EXPECT_FLOAT_EQ(model.GetSirenLevel(), 1.0f);
            model.Update(0.1f);
            Tick();
            EXPECT_FLOAT_EQ(Parameter(PLANE_SOUND_TEST_ENGINE, "jericho sirene"), 1.0f);
            model.StopSiren();
            Tick();
            EXPECT_FLOAT_EQ(Parameter(PLANE_SOUND_TEST_ENGINE, "jericho sirene"), 0.0f);
        }
        else
        {
            EXPECT_EQ(model.GetSirenLevel(), 0.0f);
        }
    }
}

TEST_F(CPlaneSoundModelTest, APlayersBulletHitSoundsByDistanceWithATenthOfASecondBetween)
{
    CInteractiveObject& shooter = *new CPartsObject(EOT_PLANE);
    std::unique_ptr<CInteractiveObject> spShooter(&shooter);
    shooter.GetDesc().m_iPlayer = 2;
    shooter.GetDesc().m_eConflictSide = ECS_ENEMY;
    CFakeWeapon weapon(&shooter);
    CFakeBullet bullet(&weapon, EBT_MACHINEGUN, 1.0f, 0.0f);
    struct SCase
    {
        float m_fDistance;
        float m_fVolume;
    };
    for (const SCase& c : {SCase{700.0f, 0.5f}, SCase{350.0f, 0.75f}, SCase{100.0f, 1.0f}})
    {
        SCOPED_TRACE(c.m_fDistance);
        CPlaneSoundTestPlane plane(0, 0);
        CPlaneSoundModel model(&plane);
        CameraAt(c.m_fDistance);
        FmodTestAccess::ClearRecords();
        model.OnBulletHit(&bullet);
        Tick();
        EXPECT_EQ(Started("bullet hits/plane bullet hit"), 1);
        EXPECT_NEAR(Volume("bullet hits/plane bullet hit"), c.m_fVolume, 1e-4f);
        model.Update(0.05f);
        model.OnBulletHit(&bullet); // within 0.1 s: silent
        EXPECT_EQ(Started("bullet hits/plane bullet hit"), 1);
        model.Update(0.05f);
        model.OnBulletHit(&bullet);
        EXPECT_EQ(Started("bullet hits/plane bullet hit"), 2);
    }
    // A player's bullet on a player's plane of its side heals; an AI's bullet sounds nothing.
    CPlaneSoundTestPlane own(0, 1);
    CPlaneSoundModel ownModel(&own);
    shooter.GetDesc().m_eConflictSide = ECS_ALLIED;
    FmodTestAccess::ClearRecords();
    ownModel.OnBulletHit(&bullet);
    EXPECT_EQ(Started("cockpit sounds/healing"), 1);
    EXPECT_EQ(Started("bullet hits/plane bullet hit"), 0);
    shooter.GetDesc().m_iPlayer = 0;
    ownModel.OnBulletHit(&bullet);
    EXPECT_EQ(Started("cockpit sounds/healing"), 1);
}

TEST_F(CPlaneSoundModelTest, TheLandingGearSoundsWhenItStartsMoving)
{
    struct SCase
    {
        const char* m_szName;
        std::vector<float> m_vSteps;
        int m_iSounds;
    };
    const SCase aCases[] = {
        {"1 through 0.9 to 0.5", {1.0f, 0.9f, 0.5f}, 1},
        {"down and up again", {0.0f, 0.2f, 0.6f, 1.0f, 0.5f}, 2},
        {"stays retracted", {0.0f, 0.0f}, 0},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        CPlaneSoundTestPlane plane(0, 1);
        CPlaneSoundModel model(&plane);
        FmodTestAccess::ClearRecords();
        for (float fGear : c.m_vSteps)
        {
            plane.m_fGear = fGear;
            model.Update(0.1f);
        }
        EXPECT_EQ(Started("player/landing/landing gear open close"), c.m_iSounds);
    }
}

TEST_F(CPlaneSoundModelTest, TheFirstImpactSoundsOnceUntilARespawn)
{
    struct SCase
    {
        int32_t m_iPlayer;
        int32_t m_iKind;
        const char* m_szEvent;
    };
    const SCase aCases[] = {
        {1, 0, "torpedo explosion/1000kg bomb hits water"},
        {1, 4, "torpedo explosion/1000kg bomb hits ground"},
        {1, 2, "torpedo explosion/1000kg bomb hits object"},
        {0, 0, "torpedo explosion/250kg bomb hits water"},
        {0, 1, "torpedo explosion/250kg bomb hits ground"},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szEvent);
        CPlaneSoundTestPlane plane(0, c.m_iPlayer);
        CPlaneSoundModel model(&plane);
        model.SetEnabled(true);
        FmodTestAccess::ClearRecords();
        plane.Happen(c.m_iKind);
        plane.Happen(c.m_iKind);
        plane.Happen(1);
        EXPECT_EQ(Started(c.m_szEvent), 1);
        EXPECT_TRUE(model.IsCrashed());
        plane.ChangeState(EPS_FLYING, EPS_CRASHED);
        EXPECT_FALSE(model.IsCrashed());
        plane.Happen(c.m_iKind);
        EXPECT_EQ(Started(c.m_szEvent), 2);
    }
}

TEST_F(CPlaneSoundModelTest, JetsFadeTheirEngineOnABreakdownAndOthersPlayTheFailSound)
{
    struct SCase
    {
        int32_t m_iType;
        bool m_bFade;
    };
    for (const SCase& c : {SCase{14, true}, SCase{12, true}, SCase{0, false}})
    {
        SCOPED_TRACE(c.m_iType);
        CPlaneSoundTestPlane plane(c.m_iType, 1);
        CPlaneSoundModel model(&plane);
        model.Update(0.1f);
        FmodTestAccess::ClearRecords();
        model.OnEngineBreakdown(3.0f);
        Tick();
        EXPECT_EQ(Started("plane engines/engine_fail"), c.m_bFade ? 0 : 1);
        EXPECT_EQ(model.GetEngineBreakdownSound() != nullptr, !c.m_bFade);
        if (!c.m_bFade)
        {
            EXPECT_FLOAT_EQ(model.GetEngineSound()->GetVolume(), 0.25f);
            // The volume is left alone while the breakdown lasts.
            model.Update(1.0f);
            EXPECT_FLOAT_EQ(model.GetEngineSound()->GetVolume(), 0.25f);
        }
        else
        {
            for (int i = 0; i < 10; ++i)
                Tick();
            EXPECT_FALSE(Sounding(PLANE_SOUND_TEST_ENGINE));
        }
    }
}

TEST_F(CPlaneSoundModelTest, BoostRaisesTheEngineByDtUpToOneAndItsEndDropsItToAHalf)
{
    CPlaneSoundTestPlane plane(0, 1);
    CPlaneSoundModel model(&plane);
    model.Update(0.1f);
    model.OnBoostStarted(reinterpret_cast<IPlaneEngine*>(0x80)); // not this plane's engine
    EXPECT_FALSE(model.IsBoosting());
    model.OnBoostStarted(plane.m_pEngine);
    EXPECT_TRUE(model.IsBoosting());
    model.Update(0.1f);
    EXPECT_NEAR(model.GetEngineVolume(), 0.6f, 1e-5f);
    model.Update(0.2f);
    EXPECT_NEAR(model.GetEngineVolume(), 0.8f, 1e-5f);
    model.Update(1.0f);
    EXPECT_FLOAT_EQ(model.GetEngineVolume(), 1.0f);
    EXPECT_FLOAT_EQ(model.GetEngineSound()->GetVolume(), 1.0f);
    model.OnBoostEnded(plane.m_pEngine);
    EXPECT_FLOAT_EQ(model.GetEngineVolume(), 0.5f);
    EXPECT_FLOAT_EQ(model.GetEngineSound()->GetVolume(), 0.5f);
    model.Update(0.1f);
    EXPECT_FLOAT_EQ(model.GetEngineVolume(), 0.5f);
}

TEST_F(CPlaneSoundModelTest, PartExplosionsSoundOncePerPartAtMostOnePerChange)
{
    struct SCase
    {
        const char* m_szName;
        std::vector<std::vector<int>> m_vRounds; // parts destroyed before each change
        std::vector<int> m_vSounds;              // explosions heard after each change
    };
    const SCase aCases[] = {
        {"2, then 3: part 5 is silent once both have sounded", {{2}, {3}, {5}, {}}, {1, 2, 2, 2}},
        {"2 and 3 at once sound once, not again at later changes", {{2, 3}, {}, {}, {5}}, {1, 1, 1, 1}},
        {"5 while 2 waits", {{2, 5}, {}, {}}, {1, 2, 2}},
        {"5 alone", {{5}, {}}, {1, 1}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_szName);
        CPlaneSoundTestPlane plane(0, 0);
        CPlaneSoundModel model(&plane);
        FmodTestAccess::ClearRecords();
        for (size_t i = 0; i < c.m_vRounds.size(); ++i)
        {
            for (int iPart : c.m_vRounds[i])
                plane.GetPhysicalState()[iPart].m_fHealth = 0.0f;
            model.OnPhysicalStateChanged(plane.GetPhysicalState());
            EXPECT_EQ(Started("torpedo explosion/plane part explosion"), c.m_vSounds[i]) << "change " << i;
        }
    }
}

TEST_F(CPlaneSoundModelTest, AnAIPlanesLoopsExistOnlyWhileEnabledAndNear)
{
    CPlaneSoundTestPlane plane(0, 0);
    plane.GetDesc().m_bEnabled = false;
    CPlaneSoundModel model(&plane);
    EXPECT_EQ(model.GetEngineEventName(), OrvexString("plane engines/engine"));
    EXPECT_EQ(model.GetEngineSound(), nullptr);
    CameraAt(100.0f);
    model.Update(0.1f);
    EXPECT_EQ(model.GetEngineSound(), nullptr) << "disabled";
    plane.GetDesc().m_bEnabled = true;
    model.Update(0.1f);
    ASSERT_NE(model.GetEngineSound(), nullptr);
    model.Update(0.1f);
    Tick();
    EXPECT_TRUE(Sounding("plane engines/engine"));
    CameraAt(1200.0f);
    model.Update(0.1f);
    EXPECT_EQ(model.GetEngineSound(), nullptr);
    CameraAt(1199.0f);
    model.Update(0.1f);
    EXPECT_NE(model.GetEngineSound(), nullptr);
    model.SetEnabled(false);
    EXPECT_EQ(model.GetEngineSound(), nullptr);
    // Taken over by a player: the player's loops.
    model.SetEnabled(true);
    model.SwitchToPlayerSounds();
    EXPECT_TRUE(model.IsPlayer());
    EXPECT_EQ(model.GetEngineEventName(), OrvexString(PLANE_SOUND_TEST_ENGINE));
    EXPECT_NE(model.GetEngineSound(), nullptr);
}

TEST_F(CPlaneSoundModelTest, TreeContactsSoundAsOneUntilTheyHaveEndedForTheDelayAndSuspendingMutesTheHits)
{
    CPlaneSoundTestPlane plane(0, 1);
    CPlaneSoundModel model(&plane);
    ASSERT_NE(model.GetTreeSound(), nullptr);
    EXPECT_FLOAT_EQ(model.GetTreeSound()->GetDelay(), 0.3f);
    // The first tree sounds at once.
    plane.Happen(8);
    Tick();
    EXPECT_EQ(Started("collisions/with trees"), 1);
    EXPECT_TRUE(Sounding("collisions/with trees"));
    // Out of it and into the next within the delay: the same sound goes on.
    plane.Happen(9);
    model.Update(0.2f);
    Tick();
    EXPECT_TRUE(Sounding("collisions/with trees"));
    plane.Happen(8);
    model.Update(0.2f);
    model.Update(0.2f);
    Tick();
    EXPECT_EQ(Started("collisions/with trees"), 1);
    EXPECT_TRUE(Sounding("collisions/with trees"));
    // Clear of the trees for longer than the delay: the contact's key-off ends the sound.
    plane.Happen(9);
    model.Update(0.2f);
    Tick();
    EXPECT_TRUE(Sounding("collisions/with trees"));
    model.Update(0.2f);
    for (int i = 0; i < 100 && Sounding("collisions/with trees"); ++i)
        Tick();
    EXPECT_FALSE(Sounding("collisions/with trees"));
    // The next tree starts it anew; a cinematic stops it.
    plane.Happen(8);
    Tick();
    EXPECT_EQ(Started("collisions/with trees"), 2);
    model.OnCinematicMode(true);
    EXPECT_FALSE(model.GetTreeSound()->IsPlaying());

    model.SuspendPlayerEffects();
    EXPECT_TRUE(FmodTestAccess::GetEventSystem() != nullptr);
    FmodTestAccess::ClearRecords();
    m_pSound->PlayEvent("bullet hits/plane bullet hit", 1.0f, 0.0f);
    Tick();
    const std::vector<FmodTestAccess::SInstanceView> muted = FmodTestAccess::GetSounding("bullet hits/plane bullet hit");
    ASSERT_FALSE(muted.empty());
    EXPECT_TRUE(muted.back().m_bEffectivelyMuted);
    model.ResumePlayerEffects();
    Tick();
    const std::vector<FmodTestAccess::SInstanceView> heard = FmodTestAccess::GetSounding("bullet hits/plane bullet hit");
    ASSERT_FALSE(heard.empty());
    EXPECT_FALSE(heard.back().m_bEffectivelyMuted);
}

TEST_F(CPlaneSoundModelTest, SoundClassesByPlaneType)
{
    struct SCase
    {
        int32_t m_iType;
        int m_iClass;
    };
    const SCase aCases[] = {{5, 5},   {40, 5},   {43, 5},   {14, 12}, {72, 12}, {110, 12}, {12, 47}, {77, 47},
                            {80, 47}, {46, 27},  {115, 27}, {0, 0},   {129, 0}, {-1, 0}};
    for (const SCase& c : aCases)
        EXPECT_EQ(CPlaneSoundModel::GetSoundClass(c.m_iType), c.m_iClass) << c.m_iType;
}

namespace
{
// An AI plane's loops on a sound project of one voice for the engine, which is never stolen: a
// second plane near the camera is refused it. The sound system's voices are freed behind the
// planes' backs (the project's events all stopped) or by a plane letting its loops go.
class CRefusedEngineLoopTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        FmodTestAccess::Reset();
        VVideoConfig config;
        config.m_iXRes = 800;
        config.m_iYRes = 600;
        VisHeadlessWindow::Open(config, 0);
        const std::string sProject = "SKARROW-SOUND-PROJECT 1\n"
                                     "project Test\n"
                                     "category \"sound effects\"\n"
                                     "category \"sound effects/planes\"\n"
                                     "group \"plane engines\"\n"
                                     "event engine mode=3d loop=1 category=\"sound effects/planes\" maxplaybacks=1 steal=0\n"
                                     "parameter throttle\n"
                                     "event \"machine guns\" mode=3d loop=1 category=\"sound effects/planes\" maxplaybacks=8\n";
        m_spData = std::make_unique<ManagerTestSupport::CDataRoot>();
        m_spData->Write("Sound/Test.fev", std::vector<uint8_t>(sProject.begin(), sProject.end()));
        CreateEngine();
        m_pSound = GetOrvexEngine()->GetSoundManager();
        m_pSound->LoadProject("Sound/Test.fev");
        m_spCamera = std::make_unique<CCamera>();
        m_spCamera->SetGlobalPosition(OrvexVector3f(100.0f, 0.0f, 0.0f));
        GetOrvexEngine()->GetRenderManager()->GetScreenViewport(1)->m_pCamera = m_spCamera.get();
        SBasePlaneConfig* pRecord = CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(0);
        m_Saved = *pRecord;
        pRecord->m_sSoundEngineEvent = "plane engines/engine";
        pRecord->m_sSoundMachineGunEvent = "plane engines/machine guns";
    }
    void TearDown() override
    {
        *CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(0) = m_Saved;
        GetOrvexEngine()->GetRenderManager()->GetScreenViewport(1)->m_pCamera = nullptr;
        m_spCamera.reset();
        DestroyOrvexEngine();
        m_spData.reset();
        FmodTestAccess::Reset();
        CEngineFixture::TearDown();
    }
    // Every event of the project stopped at once, as the sound system may stop them: their
    // voices are free, and no sound object gave its voice up.
    static void StopEveryEventUnseen()
    {
        for (FMOD::EventProject* pProject : FmodTestAccess::GetEventSystem()->GetProjects())
            pProject->stopAllEvents(true);
    }

    std::unique_ptr<ManagerTestSupport::CDataRoot> m_spData;
    CSoundManager* m_pSound = nullptr;
    std::unique_ptr<CCamera> m_spCamera;
    SBasePlaneConfig m_Saved;
};
} // namespace

// The plane refused its engine loop does not ask for it again while no voice was freed, even
// when one is free meanwhile; the next freed voice lets it ask once more. So a plane beyond the
// event's playback cap does not make and drop a sound object every frame.
TEST_F(CRefusedEngineLoopTest, ARefusedLoopIsRememberedUntilAVoiceFrees)
{
    CPlaneSoundTestPlane first(0, 0), second(0, 0);
    CPlaneSoundModel firstModel(&first);
    CPlaneSoundModel secondModel(&second);
    firstModel.Update(0.1f);
    ASSERT_NE(firstModel.GetEngineSound(), nullptr);
    firstModel.Update(0.1f);
    EXPECT_TRUE(firstModel.GetEngineSound()->IsPlaying());
    secondModel.Update(0.1f);
    EXPECT_EQ(secondModel.GetEngineSound(), nullptr) << "the one voice is taken";

    // A voice free, but none freed by a sound object: still no asking.
    StopEveryEventUnseen();
    secondModel.Update(0.1f);
    EXPECT_EQ(secondModel.GetEngineSound(), nullptr);

    // The first plane lets its loops go: the second asks again and has the voice.
    const uint64_t uFreed = m_pSound->GetFreedVoiceCount();
    firstModel.SetEnabled(false);
    EXPECT_GT(m_pSound->GetFreedVoiceCount(), uFreed);
    secondModel.Update(0.1f);
    ASSERT_NE(secondModel.GetEngineSound(), nullptr);
    secondModel.Update(0.1f);
    EXPECT_TRUE(secondModel.GetEngineSound()->IsPlaying());
}

// A loop the sound system stopped behind the plane's back, no voice given up by a sound object:
// a plane never refused asks for it again at its next update; a plane refused it since does not
// (the test above has it ask again once a voice is given up).
TEST_F(CRefusedEngineLoopTest, ALoopStoppedBehindThePlanesBackIsAskedForAgainUnlessItWasRefused)
{
    CPlaneSoundTestPlane first(0, 0), second(0, 0);
    CPlaneSoundModel firstModel(&first);
    CPlaneSoundModel secondModel(&second);
    firstModel.Update(0.1f);
    firstModel.Update(0.1f);
    ASSERT_NE(firstModel.GetEngineSound(), nullptr);
    StopEveryEventUnseen();
    firstModel.Update(0.1f);
    EXPECT_TRUE(firstModel.GetEngineSound()->IsPlaying()) << "never refused: asked again at once";

    StopEveryEventUnseen();
    secondModel.Update(0.1f);
    secondModel.Update(0.1f);
    ASSERT_NE(secondModel.GetEngineSound(), nullptr);
    EXPECT_TRUE(secondModel.GetEngineSound()->IsPlaying()) << "the free voice";
    firstModel.Update(0.1f);
    EXPECT_FALSE(firstModel.GetEngineSound()->IsPlaying()) << "the one voice is taken";

    StopEveryEventUnseen();
    firstModel.Update(0.1f);
    EXPECT_FALSE(firstModel.GetEngineSound()->IsPlaying()) << "refused, and no voice given up since";
}

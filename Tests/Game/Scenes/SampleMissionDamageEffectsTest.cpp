// The planes' damage effects and falling parts on the sample mission's data: a damaged part
// smoking by its health and losing its smoke when healed, a jet's engine smoke paused while its
// engine chokes, the damage surfaces with their partner rule and the smoke of a destroyed one, a
// torn-off wing's smoke burning out as scrap, a part torn off above the landing ship falling
// onto it, riding it and settling (handed the hull's contact, and dropped through the mission's
// frames), and a part resting on a carrier that goes first.
#include "Game/Controllers/PlaneEngines/BasePlaneEngine.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/AttachableParticle.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneDamageEffects.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_FallingPart_XPW.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_HighLOD_XPW.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Vehicles/Ships/BaseShip.h"
#include "Game/Scenes/BaseScene/ScrapManager.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Game/World/Physics/PhysXInteractiveCollisionalObject.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Collisional.h"
#include "OrvexEngine/Interface/Objects/Collisions/Aabb3dObject.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "Platform/Vision/Physics/VisPhysXModule.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A carrier the test can take away: an object of the mission's kind with no parts.
class CDamageTestCarrier : public CInteractiveObject
{
public:
    SPhysicalState& GetPhysicalState() override { return m_State; }
    const SPhysicalState& GetConstPhysicalState() const override { return m_State; }

private:
    SPhysicalState m_State;
};

class CSampleMissionDamageEffectsTest : public MissionTest::CSampleMissionFixture
{
protected:
    // With the world's tracers: the falling parts and smoke measure their height with them.
    CSampleMissionDamageEffectsTest() : CSampleMissionFixture(true) {}

    // A view from 20 units behind the plane, a frame, and a second view: the very high level
    // is the frame's level then.
    CPlaneShapeModel_XPW* View(CBasePlane* pPlane)
    {
        m_Camera.SetGlobalPosition(pPlane->GetGlobalPosition() - pPlane->GetGlobalDirection() * 20.0f);
        m_Camera.SetGlobalOrientation(pPlane->GetGlobalOrientationMatrix());
        pPlane->UpdateModelForView(&m_Camera);
        CPlaneShapeModel_XPW* pModel = pPlane->GetShapeModelImpl();
        pModel->Update(0.02f);
        pPlane->UpdateModelForView(&m_Camera);
        return pModel;
    }
    // The part's health and lowest health as shares of its maximum, told to the listeners.
    static void SetHealth(CBasePlane* pPlane, int iPart, float fRatio, float fLowestRatio)
    {
        CPhysicalPartInfo& part = pPlane->GetPhysicalState()[iPart];
        part.m_fHealth = part.m_fMaxHealth * fRatio;
        part.m_fLowestHealth = part.m_fMaxHealth * fLowestRatio;
        pPlane->GetPhysicalStateEvent().Fire(pPlane->GetPhysicalState());
    }
    CScrapManager_XPW* Scrap() const
    {
        return dynamic_cast<CScrapManager_XPW*>(m_pMission->GetScrapManager()->GetImpl());
    }
    // Enemy_2's tail (its part 5) shot off in view: the part it drops, the first falling one (null
    // when there is none).
    CPlaneShapeModel_FallingPart_XPW* ShootOffTail()
    {
        CBasePlane* pPlane = m_pMission->GetPlane("Enemy_2");
        View(pPlane);
        SetHealth(pPlane, 5, 0.0f, 0.0f);
        View(pPlane);
        return dynamic_cast<CPlaneShapeModel_FallingPart_XPW*>(Scrap()->GetFalling(0));
    }
    // The mission's frames at 0.05 s: the scene's update callbacks, the physics step, the
    // mission (its scrap manager updates the falling parts).
    void Play(float fSeconds)
    {
        for (float fTime = 0.0f; fTime < fSeconds; fTime += FRAME_TIME)
        {
            Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
            vPhysXModule::GetInstance()->OnRunPhysics(FRAME_TIME);
            m_pMission->OnNextFrame(FRAME_TIME);
        }
    }

    // The world's frames without the mission's: the bodies start and take their owners' places,
    // the planes stay where the mission put them.
    void StepWorld(int iFrames)
    {
        for (int i = 0; i < iFrames; ++i)
        {
            Vision::Callbacks.OnUpdateSceneBegin.TriggerCallbacks();
            vPhysXModule::GetInstance()->OnRunPhysics(FRAME_TIME);
        }
    }

    static constexpr float FRAME_TIME = 0.05f; // s
    CCamera m_Camera;
};
} // namespace

// The fuselage's point smokes from minHP 0.6 to full at maxHP 0.2; healed to 0.6 it has none
// at once; with the effects switched off nothing new is made.
TEST_F(CSampleMissionDamageEffectsTest, ADamagedPartSmokesByItsHealthAndLosesItAtOnceWhenHealed)
{
    CReportCapture reports;
    Begin();
    EXPECT_EQ(m_sStartLog.find("bad input"), std::string::npos) << m_sStartLog;
    CBasePlane* pPlane = m_pMission->GetPlane("Enemy_1");
    ASSERT_NE(pPlane, nullptr);
    CPlaneShapeModel_XPW* pModel = View(pPlane);
    ASSERT_EQ(pModel->GetFrameLOD(), CPlaneShapeModel_XPW::LOD_VERY_HIGH);
    CPlaneDamageEffects* pEffects = pModel->GetDamageEffects();
    ASSERT_NE(pEffects, nullptr);
    EXPECT_EQ(pEffects->GetSmokeCount(), 1) << "only the engine smokes while whole";
    EXPECT_EQ(pEffects->GetPartSmoke(0), nullptr);

    struct SCase
    {
        float m_fRatio;
        bool m_bSmoke;
        float m_fScale;
    };
    CAttachableParticle* pFirst = nullptr;
    for (const SCase& c : {SCase{0.7f, false, 0.0f}, SCase{0.5f, true, 0.25f}, SCase{0.3f, true, 0.75f},
                           SCase{0.1f, true, 1.0f}, SCase{0.6f, false, 0.0f}})
    {
        SetHealth(pPlane, 0, c.m_fRatio, 1.0f);
        View(pPlane);
        CAttachableParticle* pSmoke = pEffects->GetPartSmoke(0);
        ASSERT_EQ(pSmoke != nullptr, c.m_bSmoke) << c.m_fRatio;
        if (!pSmoke)
            continue;
        EXPECT_NEAR(pSmoke->GetIntensityScale(), c.m_fScale, 1e-4f) << c.m_fRatio;
        EXPECT_FALSE(pSmoke->IsPaused());
        EXPECT_NE(pSmoke->GetMovingEmitter()->GetParent(), nullptr) << "carried by the model";
        if (!pFirst)
            pFirst = pSmoke;
        EXPECT_EQ(pSmoke, pFirst) << "one smoke, rescaled";
    }
    EXPECT_EQ(pModel->GetTally().m_iSmokeSources, 2) << "the engine's and the fuselage's";

    pModel->SetEffectsEnabled(false);
    SetHealth(pPlane, 0, 0.3f, 1.0f);
    View(pPlane);
    EXPECT_EQ(pEffects->GetPartSmoke(0), nullptr) << "effects off: nothing new";
    ASSERT_NE(pEffects->GetEngineSmoke(0), nullptr);
    EXPECT_TRUE(pEffects->GetEngineSmoke(0)->IsPaused());
    pModel->SetEffectsEnabled(true);
    View(pPlane);
    EXPECT_NE(pEffects->GetPartSmoke(0), nullptr);
    EXPECT_FALSE(pEffects->GetEngineSmoke(0)->IsPaused()) << "the engine smoke resumes by its own update";
    EXPECT_FALSE(reports.Contains("bad input"));
}

// A jet's engine smoke (a plane of type 12, a jet family, on the Me109's record) is paused
// while its engine chokes, every view, and follows the engine again once the choke's time is
// spent, to the exact second; a propeller plane's engine smoke takes no notice of a choke.
TEST_F(CSampleMissionDamageEffectsTest, AJetsEngineSmokePausesWhileItsEngineChokesAndAPropellerPlanesNever)
{
    constexpr int32_t JET_TYPE = 12;    // the Me 262's family
    constexpr int32_t FIGHTER_TYPE = 8; // the Me109, whose record has one engine smoke
    CGameData& data = CGlobalData::GetInstance()->m_gameData;
    struct SRecordRestore
    {
        SBasePlaneConfig* m_pRecord;
        SBasePlaneConfig m_Saved;
        ~SRecordRestore() { *m_pRecord = m_Saved; }
    } restore{data.GetBasePlaneConfig(JET_TYPE), *data.GetBasePlaneConfig(JET_TYPE)};
    *restore.m_pRecord = *data.GetBasePlaneConfig(FIGHTER_TYPE);
    Begin();
    for (int32_t iType : {JET_TYPE, FIGHTER_TYPE})
    {
        SCOPED_TRACE(testing::Message() << "type " << iType);
        const bool bJet = iType == JET_TYPE;
        auto spPlane = std::make_unique<CBasePlane>(iType);
        SInteractiveObjectDesc desc;
        desc.m_eObjectType = EOT_PLANE;
        desc.m_iTypeIndex = iType;
        spPlane->SetDescription(desc);
        spPlane->SetPosition(OrvexVector3f(0.0f, 0.0f, 500.0f));
        CPlaneShapeModel_XPW* pModel = spPlane->GetShapeModelImpl();
        const auto view = [this, &spPlane] {
            m_Camera.SetGlobalPosition(spPlane->GetGlobalPosition() - spPlane->GetGlobalDirection() * 20.0f);
            m_Camera.SetGlobalOrientation(spPlane->GetGlobalOrientationMatrix());
            spPlane->UpdateModelForView(&m_Camera);
        };
        view();
        pModel->Update(0.25f);
        view();
        CAttachableParticle* pSmoke = pModel->GetDamageEffects()->GetEngineSmoke(0);
        ASSERT_NE(pSmoke, nullptr);
        ASSERT_FALSE(pSmoke->IsPaused());
        auto* pEngine = dynamic_cast<CBasePlaneEngine*>(spPlane->GetEngine());
        ASSERT_NE(pEngine, nullptr);
        pEngine->GetChokeEvent().Fire(0.5f);
        for (int iFrame = 0; iFrame < 2; ++iFrame)
        {
            view();
            EXPECT_EQ(pSmoke->IsPaused(), bJet) << "0.5 s choke, frame " << iFrame;
            pModel->Update(0.25f);
        }
        view();
        EXPECT_FALSE(pSmoke->IsPaused()) << "the choke's time is spent";
        EXPECT_FLOAT_EQ(pSmoke->GetIntensityScale(), 0.3f) << "minHP at the engine's minimum speed";
    }
}

// The wings' surfaces (1: parts 2 and 1; 2: parts 3 and 4) are partners: of the two only the
// first to go counts, unless the other's parts are all at 0. The fuselage's surface (0)
// smokes once destroyed and spills its debris.
TEST_F(CSampleMissionDamageEffectsTest, DamageSurfacesFollowTheProductOfLowestHealthAndTheirPartners)
{
    Begin();
    CBasePlane* pPlane = m_pMission->GetPlane("Enemy_2");
    CParticleCache* pCache = CParticleCache::GetInstance();
    const int iBefore = pCache->GetTemporaryEmitterCount();
    // Before the plane has been seen at any level its surfaces are not judged.
    SetHealth(pPlane, 0, 1.0f, 0.4f);
    m_Camera.SetGlobalPosition(pPlane->GetGlobalPosition() - pPlane->GetGlobalDirection() * 20.0f);
    m_Camera.SetGlobalOrientation(pPlane->GetGlobalOrientationMatrix());
    pPlane->UpdateModelForView(&m_Camera);
    CPlaneDamageEffects* pEffects = pPlane->GetShapeModelImpl()->GetDamageEffects();
    ASSERT_EQ(pEffects->GetSurfaceCount(), 4);
    EXPECT_FALSE(pEffects->IsSurfaceDestroyed(0));
    EXPECT_EQ(pCache->GetTemporaryEmitterCount(), iBefore);
    SetHealth(pPlane, 0, 1.0f, 1.0f);
    View(pPlane);
    const auto destroyed = [pEffects] {
        std::string s;
        for (int i = 0; i < pEffects->GetSurfaceCount(); ++i)
            s += pEffects->IsSurfaceDestroyed(i) ? '1' : '0';
        return s;
    };
    // The lowest health counts, not the health: the parts are whole again.
    SetHealth(pPlane, 2, 1.0f, 0.8f);
    SetHealth(pPlane, 1, 1.0f, 0.6f);
    View(pPlane);
    EXPECT_EQ(destroyed(), "0100") << "0.8 x 0.6 = 0.48";
    EXPECT_EQ(pCache->GetTemporaryEmitterCount(), iBefore) << "no debris point names the wing's surface";
    SetHealth(pPlane, 3, 1.0f, 0.3f);
    View(pPlane);
    EXPECT_EQ(destroyed(), "0100") << "the partner went first";
    SetHealth(pPlane, 3, 1.0f, 0.0f);
    View(pPlane);
    EXPECT_EQ(destroyed(), "0110") << "all of its parts at 0: it goes too";
    SetHealth(pPlane, 1, 1.0f, 1.0f);
    View(pPlane);
    EXPECT_EQ(destroyed(), "0010") << "0.8 again: whole";

    const int iBursts = pCache->GetTemporaryEmitterCount();
    EXPECT_EQ(pEffects->GetSurfaceSmoke(0), nullptr);
    SetHealth(pPlane, 0, 1.0f, 0.4f);
    View(pPlane);
    EXPECT_EQ(destroyed(), "1010");
    EXPECT_EQ(pCache->GetTemporaryEmitterCount(), iBursts + 1) << "its debris";
    ASSERT_NE(pEffects->GetSurfaceSmoke(0), nullptr);
    EXPECT_FLOAT_EQ(pEffects->GetSurfaceSmoke(0)->GetIntensityScale(), 1.0f);
    EXPECT_STREQ(pEffects->GetSurfaceSmoke(0)->GetPoint()->m_sFxTypeStatic.AsChar(), "EPT_SURFACE_FIRE");
    View(pPlane);
    EXPECT_EQ(pCache->GetTemporaryEmitterCount(), iBursts + 1) << "one burst while it stays destroyed";
    SetHealth(pPlane, 0, 1.0f, 1.0f);
    View(pPlane);
    EXPECT_EQ(pEffects->GetSurfaceSmoke(0), nullptr) << "whole again: no smoke";
}

// A smoking wing torn off takes its smoke along: the model forgets it, the falling part burns
// it out as scrap, 30 to 60 s and then a fade of at most a second.
TEST_F(CSampleMissionDamageEffectsTest, ATornOffWingsSmokeBurnsOutWithTheFallingPart)
{
    Begin();
    CBasePlane* pPlane = m_pMission->GetPlane("Enemy_2");
    CPlaneShapeModel_XPW* pModel = View(pPlane);
    CPlaneDamageEffects* pEffects = pModel->GetDamageEffects();
    SetHealth(pPlane, 2, 0.3f, 0.3f);
    View(pPlane);
    CAttachableParticle* pSmoke = pEffects->GetPartSmoke(2);
    ASSERT_NE(pSmoke, nullptr);
    auto* pBurning = dynamic_cast<CExtinguishingAttachableParticle*>(pSmoke);
    ASSERT_NE(pBurning, nullptr);
    EXPECT_GE(pBurning->GetBurnTime(), 30.0f);
    EXPECT_LE(pBurning->GetBurnTime(), 60.0f);
    const float fBurnTime = pBurning->GetBurnTime();

    SetHealth(pPlane, 2, 0.0f, 0.0f);
    View(pPlane);
    EXPECT_EQ(pEffects->GetPartSmoke(2), nullptr) << "the model let it go";
    EXPECT_TRUE(pBurning->IsArmed());
    // It hangs on the torn-off wing, whatever level the plane shows next.
    CEntity3D* pWing = pBurning->GetParent();
    ASSERT_NE(pWing, nullptr);
    EXPECT_NE(pWing, pModel->GetModelEntity());
    pModel->SetLOD(CPlaneShapeModel_XPW::LOD_LOW);
    EXPECT_EQ(pBurning->GetParent(), pWing);
    CScrapManager_XPW* pScrap = Scrap();
    ASSERT_NE(pScrap, nullptr);
    EXPECT_EQ(pScrap->GetFallingCount(), 2) << "the wing and its tip";
    EXPECT_EQ(pModel->GetFallingPartCount(), 2);
    float fTime = 0.0f;
    while (fTime < fBurnTime - 0.5f)
    {
        pScrap->Update(0.5f);
        fTime += 0.5f;
    }
    EXPECT_TRUE(pBurning->IsEnabled()) << "still burning";
    for (int i = 0; i < 4; ++i)
        pScrap->Update(0.5f);
    EXPECT_FALSE(pBurning->IsEnabled()) << "burnt out within a second of fading";
    EXPECT_EQ(pBurning->GetMovingEmitter(), nullptr);
    EXPECT_EQ(pBurning->GetStandingEmitter(), nullptr);
}

// A part of a standing plane torn off above the landing ship: dropped onto the deck it meets
// the hull (the ship's hull hears only planes, so the contact is handed to the part as the
// physics would report it) while nearly still, comes to rest on the ship, moves with it and
// counts as settled scrap that stays, on the deck's runway or not, while it hangs there.
TEST_F(CSampleMissionDamageEffectsTest, APartFallingOntoTheLandingShipRidesItAndSettles)
{
    CReportCapture reports;
    Begin();
    CBaseShip* pShip = m_pMission->GetShip("Convoy_LST");
    ASSERT_NE(pShip, nullptr);
    StepWorld(3); // the hull takes its place
    CPhysXInteractiveCollisionalObject* pHull = pShip->GetHullBody();
    ASSERT_NE(pHull, nullptr);
    const OrvexVector3f vShip = pShip->GetGlobalPosition();
    OrvexVector3f vNormal, vDeck;
    float fDistance = 0.0f;
    ASSERT_TRUE(pHull->Raycast(vShip + OrvexVector3f(0.0f, 0.0f, 50.0f), OrvexVector3f(0.0f, 0.0f, -1.0f), 100.0f, vNormal,
                               vDeck, fDistance));
    CBasePlane* pPlane = m_pMission->GetPlane("Enemy_2");
    CPlaneShapeModel_XPW* pModel = View(pPlane);
    CPlaneShapeModel_HighLOD_Divided_XPW* pDivided =
        pModel->GetHighModel(CPlaneShapeModel_XPW::LOD_VERY_HIGH)->GetDividedModel();
    CPlaneShapeModel_HighLOD_Divided_XPW::CPart* pTail = pDivided->GetPart(5);
    ASSERT_NE(pTail, nullptr);
    SetHealth(pPlane, 5, 0.0f, 0.0f);
    View(pPlane);
    CScrapManager_XPW* pScrap = Scrap();
    ASSERT_EQ(pScrap->GetFallingCount(), 1);
    auto* pFalling = dynamic_cast<CPlaneShapeModel_FallingPart_XPW*>(pScrap->GetFalling(0));
    ASSERT_NE(pFalling, nullptr);
    EXPECT_EQ(pFalling->GetPart(), pTail);
    EXPECT_TRUE(pFalling->IsBodyPending());
    EXPECT_FALSE(pFalling->IsRiding());
    const OrvexVector3f& vLaunch = pFalling->GetLaunchVelocity();
    EXPECT_LT(std::fabs(vLaunch.x) + std::fabs(vLaunch.y) + std::fabs(vLaunch.z), 0.01f) << "the plane stood still";
    pFalling->GetEntity()->SetGlobalPosition(vDeck + OrvexVector3f(0.0f, 0.0f, 0.5f));
    pFalling->Update(0.0f);
    EXPECT_TRUE(pFalling->IsBodyPending()) << "dt 0 does nothing";
    pFalling->Update(FRAME_TIME);
    ASSERT_NE(pFalling->GetBody(), nullptr);
    EXPECT_EQ(pFalling->GetBody()->GetGroup(), CPlaneShapeModel_FallingPart_XPW::BODY_CATEGORY);
    EXPECT_EQ(pFalling->GetBody()->GetMask(), CPlaneShapeModel_FallingPart_XPW::BODY_MASK);
    EXPECT_TRUE(pFalling->GetBody()->IsSimulated());
    EXPECT_EQ(pFalling->GetEntity()->GetCollisional()->GetObjectsCount(), 1) << "the body moves with the part";

    // A contact with something else, then with the hull, handed over here: at the ship's place
    // the sample's ground lies above its deck, so the part would rest on the ground. The hull
    // reached through the physics is APartDroppedOverAShipFallsOntoItsDeckAndRidesIt; the terrain
    // contact is one the part's body never hears in play (its mask holds the ships alone).
    CAabb3dObject terrain(OrvexVector3f(-1.0f, -1.0f, -1.0f), OrvexVector3f(1.0f, 1.0f, 1.0f));
    terrain.SetGroup(2);
    ICollisionallObject3dInterface::SCollisionInfo contact;
    contact.m_CollisionalObjectSet.Add(&terrain);
    pFalling->OnCollision(&contact);
    EXPECT_FALSE(pFalling->IsSettled()) << "the terrain carries nothing";
    contact.m_CollisionalObjectSet.Add(pHull);
    pFalling->OnCollision(&contact);
    ASSERT_TRUE(pFalling->IsSettled());
    EXPECT_EQ(pFalling->GetBody()->GetMask(), 0) << "settled: it hears nothing more";
    EXPECT_FALSE(pFalling->GetBody()->IsSimulated());
    EXPECT_EQ(pFalling->GetEntity()->GetCollisional()->GetObjectsCount(), 0);
    EXPECT_EQ(pFalling->GetCarrier(), static_cast<CEntity3D*>(pShip)) << "it rests on the ship";
    EXPECT_TRUE(pFalling->IsAttached());
    Play(FRAME_TIME);
    EXPECT_EQ(pScrap->GetFallingCount(), 0);
    ASSERT_EQ(pScrap->GetSettledCount(), 1);
    EXPECT_EQ(pScrap->GetSettled(0), pFalling);
    // The ship carries it.
    const OrvexVector3f vBefore = pFalling->GetPosition();
    pShip->SetGlobalPosition(pShip->GetGlobalPosition() + OrvexVector3f(10.0f, 0.0f, 0.0f));
    EXPECT_NEAR(pFalling->GetPosition().x, vBefore.x + 10.0f, 1e-3f);
    Play(1.0f);
    ASSERT_EQ(pScrap->GetSettledCount(), 1) << "kept while it hangs on the ship";
    EXPECT_EQ(pFalling->GetCarrier(), static_cast<CEntity3D*>(pShip));
    EXPECT_FALSE(reports.Contains("bad input"));
}

// A part dropped over a ship falls through the mission's frames onto the deck: the physics
// reports the hull to it, it comes to rest there and rides the ship. (The sample's ground is
// flat at 10, above the landing ship's deck once it floats: the ship's record floats it 30
// higher here, so that nothing but the hull is under the part.)
TEST_F(CSampleMissionDamageEffectsTest, APartDroppedOverAShipFallsOntoItsDeckAndRidesIt)
{
    SBaseShipConfig* pShipRecord = CGlobalData::GetInstance()->m_gameData.GetShipConfig(0);
    ASSERT_NE(pShipRecord, nullptr);
    const SBaseShipConfig savedShip = *pShipRecord;
    pShipRecord->m_fDraft -= 30.0f;
    Begin();
    *pShipRecord = savedShip;
    CBaseShip* pShip = m_pMission->GetShip("Convoy_LST");
    ASSERT_NE(pShip, nullptr);
    Play(3.0f * FRAME_TIME); // it floats, its hull in place
    OrvexVector3f vNormal, vDeck;
    float fDistance = 0.0f;
    ASSERT_TRUE(pShip->GetHullBody()->Raycast(pShip->GetGlobalPosition() + OrvexVector3f(0.0f, 0.0f, 50.0f),
                                              OrvexVector3f(0.0f, 0.0f, -1.0f), 100.0f, vNormal, vDeck, fDistance));
    ASSERT_GT(vDeck.z, 20.0f) << "the deck stands above the ground";
    CPlaneShapeModel_FallingPart_XPW* pFalling = ShootOffTail();
    ASSERT_NE(pFalling, nullptr);
    pFalling->GetEntity()->SetGlobalPosition(vDeck + OrvexVector3f(0.0f, 0.0f, 5.0f));
    for (float fTime = 0.0f; !pFalling->IsSettled() && fTime < 5.0f; fTime += FRAME_TIME)
        Play(FRAME_TIME);
    ASSERT_TRUE(pFalling->IsSettled());
    EXPECT_EQ(pFalling->GetCarrier(), static_cast<CEntity3D*>(pShip)) << "it rests on the ship";
    EXPECT_TRUE(pFalling->IsAttached());
    EXPECT_GT(pFalling->GetPosition().z, vDeck.z - 3.0f) << "on the deck, not through it";
    EXPECT_EQ(pFalling->GetBody()->GetMask(), 0);
    // The ship carries it.
    const OrvexVector3f vBefore = pFalling->GetPosition();
    pShip->SetGlobalPosition(pShip->GetGlobalPosition() + OrvexVector3f(10.0f, 0.0f, 0.0f));
    EXPECT_NEAR(pFalling->GetPosition().x, vBefore.x + 10.0f, 1e-3f);
    Play(1.0f);
    EXPECT_EQ(pFalling->GetCarrier(), static_cast<CEntity3D*>(pShip));
    EXPECT_EQ(Scrap()->GetSettledCount(), 1);
}

// A part at rest on a carrier that goes before it: it stays where it was last carried,
// top-level, and never touches the carrier again, not even when deleted.
TEST_F(CSampleMissionDamageEffectsTest, APartRestingOnACarrierThatGoesFirstStaysWhereItWas)
{
    Begin();
    CPlaneShapeModel_FallingPart_XPW* pFalling = ShootOffTail();
    ASSERT_NE(pFalling, nullptr);
    pFalling->Update(FRAME_TIME); // its body, at rest
    ASSERT_NE(pFalling->GetBody(), nullptr);

    auto pCarrier = std::make_unique<CDamageTestCarrier>();
    pCarrier->SetGlobalPosition(pFalling->GetPosition() - OrvexVector3f(0.0f, 0.0f, 2.0f));
    CAabb3dObject hull(OrvexVector3f(-1.0f, -1.0f, -1.0f), OrvexVector3f(1.0f, 1.0f, 1.0f));
    hull.SetUserData(static_cast<CEntity3D*>(pCarrier.get()));
    CAabb3dObject terrain(OrvexVector3f(-1.0f, -1.0f, -1.0f), OrvexVector3f(1.0f, 1.0f, 1.0f));
    terrain.SetGroup(2);
    hull.SetGroup(CPlaneShapeModel_FallingPart_XPW::CARRIER_KIND);
    ICollisionallObject3dInterface::SCollisionInfo contact;
    contact.m_CollisionalObjectSet.Add(&terrain);
    contact.m_CollisionalObjectSet.Add(&hull);
    pFalling->OnCollision(&contact);
    ASSERT_TRUE(pFalling->IsSettled());
    EXPECT_EQ(pFalling->GetCarrier(), pCarrier.get());
    EXPECT_EQ(pFalling->GetEntity()->GetParent(), pCarrier.get());
    pCarrier->SetGlobalPosition(pCarrier->GetGlobalPosition() + OrvexVector3f(0.0f, 50.0f, 0.0f));
    pFalling->Update(FRAME_TIME);
    const OrvexVector3f vCarried = pFalling->GetPosition();

    pCarrier.reset();
    pFalling->Update(FRAME_TIME);
    EXPECT_EQ(pFalling->GetCarrier(), nullptr);
    EXPECT_FALSE(pFalling->IsAttached());
    EXPECT_NEAR(pFalling->GetPosition().y, vCarried.y, 1e-3f) << "where it was last carried";
    EXPECT_NEAR(pFalling->GetPosition().z, vCarried.z, 1e-3f);
    // The scrap manager deletes it at the mission's end: the carrier is not touched.
}

namespace
{
// A flat world below the falling parts: its level and whether it is terrain or water.
float g_fFallingTestLevel = 0.0f;
bool g_bFallingTestTerrain = true;
bool FallingTestHeight(const OrvexVector3f& vPoint, float& fHeight)
{
    fHeight = vPoint.z - g_fFallingTestLevel;
    return g_bFallingTestTerrain;
}

class CSampleMissionFallingPartsTest : public CSampleMissionDamageEffectsTest
{
protected:
    void TearDown() override
    {
        CPlaneShapeModel_FallingPart_XPW::SetHeightQuery(nullptr);
        CSampleMissionDamageEffectsTest::TearDown();
    }
    // The parts of Enemy_2 torn off by destroying the physical part (the plane stands still:
    // no frame ran yet), over a world of that level and kind just below (terrain) or above
    // (water) the plane.
    CScrapManager_XPW* TearOff(int iPhysicalPart, float fLevelBelowPlane, bool bTerrain)
    {
        CBasePlane* pPlane = m_pMission->GetPlane("Enemy_2");
        View(pPlane);
        g_fFallingTestLevel = pPlane->GetGlobalPosition().z - fLevelBelowPlane;
        g_bFallingTestTerrain = bTerrain;
        CPlaneShapeModel_FallingPart_XPW::SetHeightQuery(&FallingTestHeight);
        SetHealth(pPlane, iPhysicalPart, 0.0f, 0.0f);
        View(pPlane);
        return Scrap();
    }
};
} // namespace

// A body made less than 1.0 above the ground starts exactly 1.0 above it.
TEST_F(CSampleMissionFallingPartsTest, APartStartsAtLeastOneAboveTheGround)
{
    Begin();
    CScrapManager_XPW* pScrap = TearOff(5, 0.3f, true);
    ASSERT_EQ(pScrap->GetFallingCount(), 1);
    auto* pTail = dynamic_cast<CPlaneShapeModel_FallingPart_XPW*>(pScrap->GetFalling(0));
    ASSERT_NE(pTail, nullptr);
    const OrvexVector3f vLow(pTail->GetPosition().x, pTail->GetPosition().y, g_fFallingTestLevel + 0.3f);
    pTail->GetEntity()->SetGlobalPosition(vLow);
    pTail->Update(FRAME_TIME);
    EXPECT_NEAR(pTail->GetPosition().z - g_fFallingTestLevel, 1.0f, 1e-3f);
    EXPECT_NEAR(pTail->GetPosition().x, vLow.x, 1e-3f) << "straight up";
    EXPECT_NEAR(pTail->GetPosition().y, vLow.y, 1e-3f);
    // Higher up it starts where it is.
    CScrapManager_XPW* pMore = TearOff(4, 0.0f, true);
    ASSERT_EQ(pMore->GetFallingCount(), 2);
    auto* pTip = dynamic_cast<CPlaneShapeModel_FallingPart_XPW*>(pMore->GetFalling(1));
    pTip->GetEntity()->SetGlobalPosition(OrvexVector3f(pTip->GetPosition().x, pTip->GetPosition().y, g_fFallingTestLevel + 3.0f));
    pTip->Update(FRAME_TIME);
    EXPECT_NEAR(pTip->GetPosition().z - g_fFallingTestLevel, 3.0f, 1e-3f);
}

// A torn-off part's body is the hull of its model at the model's own size.
TEST_F(CSampleMissionFallingPartsTest, APartsBodyIsItsModelsHullAtItsOwnSize)
{
    Begin();
    CScrapManager_XPW* pScrap = TearOff(5, 20.0f, true);
    ASSERT_EQ(pScrap->GetFallingCount(), 1);
    auto* pTail = dynamic_cast<CPlaneShapeModel_FallingPart_XPW*>(pScrap->GetFalling(0));
    ASSERT_NE(pTail, nullptr);
    pTail->Update(FRAME_TIME);
    CPhysXInteractiveCollisionalObject* pBody = pTail->GetBody();
    ASSERT_TRUE(pBody && pBody->GetActor(0));
    const std::vector<float>& points = pBody->GetActor(0)->getShapes()[0]->GetDesc().points;
    ASSERT_GE(points.size(), 12u);
    OrvexVector3f vMin(1e9f, 1e9f, 1e9f);
    OrvexVector3f vMax(-1e9f, -1e9f, -1e9f);
    for (size_t i = 0; i + 2 < points.size(); i += 3)
    {
        vMin = OrvexVector3f(std::min(vMin.x, points[i]), std::min(vMin.y, points[i + 1]), std::min(vMin.z, points[i + 2]));
        vMax = OrvexVector3f(std::max(vMax.x, points[i]), std::max(vMax.y, points[i + 1]), std::max(vMax.z, points[i + 2]));
    }
    ASSERT_NE(pTail->GetPart()->GetModel(), nullptr);
    const OrvexAabb3d& box = pTail->GetPart()->GetModel()->GetBoundingBox();
    EXPECT_NEAR(vMin.x, box.m_vMin.x, 1e-3f);
    EXPECT_NEAR(vMin.y, box.m_vMin.y, 1e-3f);
    EXPECT_NEAR(vMin.z, box.m_vMin.z, 1e-3f);
    EXPECT_NEAR(vMax.x, box.m_vMax.x, 1e-3f);
    EXPECT_NEAR(vMax.y, box.m_vMax.y, 1e-3f);
    EXPECT_NEAR(vMax.z, box.m_vMax.z, 1e-3f);
}

// Falling into water a part splashes and sinks; any part but the root settles after 10 s
// there and counts as sunk.
TEST_F(CSampleMissionFallingPartsTest, APartInTheWaterSinksAndSettlesAfterTenSeconds)
{
    Begin();
    CParticleCache* pCache = CParticleCache::GetInstance();
    CScrapManager_XPW* pScrap = TearOff(5, 3.0f, false);
    ASSERT_EQ(pScrap->GetFallingCount(), 1);
    auto* pTail = dynamic_cast<CPlaneShapeModel_FallingPart_XPW*>(pScrap->GetFalling(0));
    const int iSplashes = pCache->GetTemporaryEmitterCount();
    float fTime = 0.0f;
    while (!pTail->IsInWater() && fTime < 5.0f)
    {
        Play(FRAME_TIME);
        fTime += FRAME_TIME;
    }
    ASSERT_TRUE(pTail->IsInWater());
    EXPECT_EQ(pCache->GetTemporaryEmitterCount(), iSplashes + 1) << "a splash";
    EXPECT_EQ(pTail->GetBody()->GetMask(), 0) << "sinking, it meets nothing";
    Play(9.5f);
    EXPECT_FALSE(pTail->IsSettled()) << "under 10 s in the water";
    EXPECT_LT(pTail->GetBody()->GetVelocity().z, -1.0f) << "sinking";
    Play(1.0f);
    EXPECT_TRUE(pTail->IsSettled());
    EXPECT_EQ(pScrap->GetSankCount(), 1);
}

// Without the fuselage every part falls: the root part and the canopy (on the fuselage's
// physical part too) with bodies, the others riding on their parents until they near the
// water, then on bodies of their own from rest; the root sinks for ever.
TEST_F(CSampleMissionFallingPartsTest, TheRootPartSinksForEverAndThePartsOnItGetBodiesNearTheWater)
{
    Begin();
    CScrapManager_XPW* pScrap = TearOff(0, 3.0f, false);
    ASSERT_EQ(pScrap->GetFallingCount(), 7);
    std::vector<CPlaneShapeModel_FallingPart_XPW*> parts(7, nullptr);
    for (int i = 0; i < pScrap->GetFallingCount(); ++i)
    {
        auto* pPart = dynamic_cast<CPlaneShapeModel_FallingPart_XPW*>(pScrap->GetFalling(i));
        ASSERT_NE(pPart, nullptr);
        ASSERT_TRUE(pPart->GetPartIndex() >= 0 && pPart->GetPartIndex() < 7);
        parts[static_cast<size_t>(pPart->GetPartIndex())] = pPart;
    }
    for (int i = 0; i < 7; ++i)
    {
        ASSERT_NE(parts[static_cast<size_t>(i)], nullptr) << i;
        EXPECT_EQ(parts[static_cast<size_t>(i)]->IsRiding(), i >= 1 && i <= 5) << "part " << i;
    }
    Play(15.0f);
    CPlaneShapeModel_FallingPart_XPW* pRoot = parts[0];
    EXPECT_TRUE(pRoot->IsInWater());
    EXPECT_FALSE(pRoot->IsSettled()) << "the root sinks for ever";
    EXPECT_NEAR(pRoot->GetMeasuredVelocity().z, -2.0f, 0.5f);
    EXPECT_NEAR(pRoot->GetMeasuredVelocity().x, 0.0f, 0.3f) << "straight down";
    EXPECT_NEAR(pRoot->GetMeasuredVelocity().y, 0.0f, 0.3f);
    for (int i = 1; i < 7; ++i)
    {
        EXPECT_NE(parts[static_cast<size_t>(i)]->GetBody(), nullptr) << "part " << i << " fell on its own";
        EXPECT_FALSE(parts[static_cast<size_t>(i)]->IsAttached()) << "part " << i;
        EXPECT_TRUE(parts[static_cast<size_t>(i)]->IsSettled()) << "part " << i << ": 10 s in the water";
    }
    EXPECT_EQ(pScrap->GetSankCount(), 7);
}

// A bomber the script brings down over the coast: shot down, its detailed model shows its air
// explosion (one temporary effect of the record's point), then the crash at its nose adds its
// ground hit, once each; 20 s later both have burnt out.
TEST_F(CSampleMissionDamageEffectsTest, ACrashShowsTheEffectsOfItsShotDownAndNoseCrashEventsOnceEach)
{
    Begin();
    // The convoy's flak gun is switched off: its shots at the Stuka over the farm would start
    // temporary effects of their own while the bomber's burn out.
    m_pMission->SetActive("Convoy_Flak", false);
    CBasePlane* pPlane = m_pMission->GetPlane("Enemy_7");
    ASSERT_NE(pPlane, nullptr);
    // The event kinds in order, each with the temporary effects alive once the models had it.
    struct SEvents
    {
        void On(const SPlaneEventInfo& info)
        {
            m_sSeen += std::to_string(info.m_iKind) + "@" +
                       std::to_string(CParticleCache::GetInstance()->GetTemporaryEmitterCount() - m_iBefore) + " ";
        }
        int m_iBefore = 0;
        std::string m_sSeen;
    } events;
    CPlaneShapeModel_XPW* pModel = View(pPlane);
    ASSERT_EQ(pModel->GetFrameLOD(), CPlaneShapeModel_XPW::LOD_VERY_HIGH);
    ASSERT_EQ(pModel->GetHighModel(CPlaneShapeModel_XPW::LOD_VERY_HIGH)->PointsOf(EPPG_AIREXPLOSION).size(), 1u);
    ASSERT_EQ(pModel->GetHighModel(CPlaneShapeModel_XPW::LOD_VERY_HIGH)->PointsOf(EPPG_HITLAND).size(), 1u);
    pPlane->GetPlaneEvent().Add(&events, &SEvents::On);
    pPlane->SetGlobalPosition(OrvexVector3f(2400.0f, -2400.0f, 40.0f));
    events.m_iBefore = CParticleCache::GetInstance()->GetTemporaryEmitterCount();
    m_pMission->MakePlaneFalling("Enemy_7");
    for (float fTime = 0.0f; fTime < 20.0f; fTime += FRAME_TIME)
        Play(FRAME_TIME);
    pPlane->GetPlaneEvent().Remove(&events, &SEvents::On);
    EXPECT_EQ(events.m_sSeen, "2@1 1@2 ") << "shot down (2), then the crash at its nose (1)";
    EXPECT_EQ(CParticleCache::GetInstance()->GetTemporaryEmitterCount(), events.m_iBefore);
    EXPECT_FALSE(pModel->AreEffectsEnabled());
}

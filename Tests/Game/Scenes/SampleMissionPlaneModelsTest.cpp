// The planes' visual models on the sample mission's data: what each plane's record builds, a
// destroyed part torn off with the parts below it in one update and rebuilt after the repair,
// the propeller's technique and blade alphas by its speed, the muzzle flashes that stop five
// ticks after the last start, a hit on a part without hit points, and the low model's own and
// far models either side of 1000, the rebuild that waits for a part's parent, the
// propeller of a broken-up plane running down, a hit wing's damaged look one view late and back
// after the repair, and the player's art from its profile.
#include "Game/GlobalData/GlobalData.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_HighLOD_Inner_XPW.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/PlaneShapeModel_HighLOD_XPW.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/MeshSurfaceLookup.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/HeavyWeapon.h"
#include "Game/Objects/Weapons/MachinegunWeapon.h"
#include "Game/Controllers/PlaneControllerManager.h"
#include "Game/GlobalData/ProfileData/Profile.h"
#include "Game/GlobalData/ProfileData/ProfileData.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/BaseScene/ScrapManager.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/VNManagers/ParticleCache/ParticleCache.h"
#include "Game/VNManagers/ParticleCache/ParticleEmitterCached.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/PlaneModels/PlaneShapeModel_XPW/VaporTrailComponent.h"
#include "Game/World/Trails/TrailManagers.h"
#include "Game/World/Trails/VaporTrail.h"
#include "OrvexEngine/Implementation/Objects/Model3DImpl.h"
#include "OrvexEngine/Interface/Objects/Camera.h"
#include "OrvexEngine/Interface/Objects/Collisions/Aabb3dObject.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisTextureManager.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"
#include "Tests/Support/ReportCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
class CSampleMissionPlaneModelsTest : public MissionTest::CSampleMissionFixture
{
protected:
    // The plane's visual model after a view from a camera 20 units behind it (the very high
    // level, it being near).
    CPlaneShapeModel_XPW* ViewFromNear(CBasePlane* pPlane)
    {
        m_Camera.SetGlobalPosition(pPlane->GetGlobalPosition() - pPlane->GetGlobalDirection() * 20.0f);
        m_Camera.SetGlobalOrientation(pPlane->GetGlobalOrientationMatrix());
        pPlane->UpdateModelForView(&m_Camera);
        return pPlane->GetShapeModelImpl();
    }
    // Sets a physical part's health and tells the plane's listeners.
    static void SetPartHealth(CBasePlane* pPlane, int iPart, float fHealth)
    {
        pPlane->GetPhysicalState()[iPart].m_fHealth = fHealth;
        pPlane->GetPhysicalStateEvent().Fire(pPlane->GetPhysicalState());
    }
    // Frames at 0.05 s of the plane seen from near, its model, the wing-tip ribbons and the
    // parts that fall (the mission's scrap manager steps them).
    void TrailFrames(CBasePlane* pPlane, int iFrames)
    {
        for (int i = 0; i < iFrames; ++i)
        {
            ViewFromNear(pPlane)->Update(0.05f);
            CWingTipTrailsManager::GetInstance()->Update(0.05f);
            CVaporTrail::StaticUpdate();
            m_pMission->GetScrapManager()->Update(0.05f);
        }
    }
    CCamera m_Camera;
};
} // namespace

TEST_F(CSampleMissionPlaneModelsTest, EachPlaneHasTheModelsOfItsRecordAndTheRunLogNamesThem)
{
    CReportCapture reports;
    Begin();
    EXPECT_EQ(m_pMission->GetPlane("Enemy_1")->GetShapeModelImpl()->Describe(),
              "very high 7 parts, high 7 parts, 1 propeller, low GER_Me109_Low.model");
    EXPECT_EQ(m_pMission->GetPlane("Enemy_2")->GetShapeModelImpl()->Describe(),
              "very high 7 parts, high 7 parts, 2 propellers, low GER_HE111_Low.model");
    CPlaneShapeModel_XPW* pModel = m_pMission->GetPlane("Player")->GetShapeModelImpl();
    ASSERT_NE(pModel, nullptr);
    EXPECT_EQ(pModel->GetVisualPartCount(), 7) << "the per-part arrays follow the visual parts, not the six physical ones";
    EXPECT_EQ(pModel->GetCurrentLOD(), -1) << "no level before the first view";
    const CPlaneShapeModel_HighLOD_XPW* pVeryHigh = pModel->GetHighModel(CPlaneShapeModel_XPW::LOD_VERY_HIGH);
    ASSERT_NE(pVeryHigh, nullptr);
    ASSERT_NE(pVeryHigh->GetDividedModel(), nullptr);
    EXPECT_EQ(pVeryHigh->GetDividedModel()->GetPartSlotCount(), 7);
    EXPECT_TRUE(pVeryHigh->GetWholeModel()->GetObject()->GetModel()->IsLoaded());
    EXPECT_EQ(pVeryHigh->GetPropellerCount(), 1);
    EXPECT_EQ(pVeryHigh->GetPropeller(0)->GetBladeCount(), 3) << "the blurred model's surfaces but its hub";
    EXPECT_FALSE(reports.Contains("bad input"));
    EXPECT_FALSE(reports.Contains("ShaderLib not found"));
}

TEST_F(CSampleMissionPlaneModelsTest, ADestroyedWingTearsOffWithItsTipAndPropellerInOneUpdateAndARepairBringsThemBack)
{
    Begin();
    CBasePlane* pBomber = m_pMission->GetPlane("Enemy_2");
    ASSERT_NE(pBomber, nullptr);
    CPlaneShapeModel_XPW* pModel = ViewFromNear(pBomber);
    ASSERT_EQ(pModel->GetCurrentLOD(), CPlaneShapeModel_XPW::LOD_VERY_HIGH);
    CPlaneShapeModel_HighLOD_XPW* pHigh = pModel->GetHighModel(CPlaneShapeModel_XPW::LOD_VERY_HIGH);
    const CPlaneShapeModel_HighLOD_Divided_XPW* pDivided = pHigh->GetDividedModel();
    EXPECT_EQ(pHigh->GetCurrentInnerModel(), pHigh->GetWholeModel()) << "intact: the whole model";
    CPlaneShapeModel_HighLOD_Divided_XPW::CPart* pWing = pDivided->GetPart(2);
    CPlaneShapeModel_HighLOD_Divided_XPW::CPart* pTip = pDivided->GetPart(1);
    const int iEmitters = CParticleCache::GetInstance()->GetTemporaryEmitterCount();

    // The left wing (physical part 2, visual part 2) carries the left tip (visual part 1) and a
    // propeller.
    SetPartHealth(pBomber, 2, 0.0f);
    ViewFromNear(pBomber);
    // The destroyed wing leaves the fuselage and spills its debris; the tip falls still hanging
    // on the wing.
    EXPECT_EQ(CParticleCache::GetInstance()->GetTemporaryEmitterCount(), iEmitters + 1);
    EXPECT_TRUE(pWing->IsTornOff() && pTip->IsTornOff());
    EXPECT_EQ(pWing->GetParent(), nullptr);
    EXPECT_NE(pWing->GetObject()->GetParent(), pDivided->GetPart(0)->GetObject());
    EXPECT_EQ(pTip->GetParent(), pWing);
    EXPECT_EQ(pTip->GetObject()->GetParent(), pWing->GetObject());
    EXPECT_EQ(pHigh->GetCurrentInnerModel(), pDivided);
    EXPECT_EQ(pDivided->GetPart(2), nullptr);
    EXPECT_EQ(pDivided->GetPart(1), nullptr) << "the tip below the wing goes in the same update";
    for (int i : {0, 3, 4, 5, 6})
        EXPECT_NE(pDivided->GetPart(i), nullptr) << "part " << i;
    EXPECT_EQ(pModel->GetTally().m_iPartsTornOff, 2);
    EXPECT_EQ(pModel->GetFallingPartCount(), 2);
    EXPECT_TRUE(pModel->HasPartFallen(1) && pModel->HasPartFallen(2));
    EXPECT_EQ(pHigh->GetPropeller(0), nullptr) << "the wing's propeller left with it";
    EXPECT_NE(pHigh->GetPropeller(1), nullptr);
    EXPECT_EQ(pModel->GetLockedLOD(), CPlaneShapeModel_XPW::LOD_VERY_HIGH);
    EXPECT_TRUE(pWing->GetObject()->IsActive()) << "the torn-off wing shows as it falls, whatever level the plane takes";
    // The wing's loss destroyed the plane: its debris lasts 2 s.
    EXPECT_TRUE(pBomber->IsDestroyed());
    CParticleCache::GetInstance()->Update(1.9f);
    EXPECT_EQ(CParticleCache::GetInstance()->GetTemporaryEmitterCount(), iEmitters + 1);
    CParticleCache::GetInstance()->Update(0.2f);
    EXPECT_EQ(CParticleCache::GetInstance()->GetTemporaryEmitterCount(), iEmitters);
    ViewFromNear(pBomber);
    EXPECT_FALSE(pModel->IsPartPresent(2));

    SetPartHealth(pBomber, 2, 10.0f);
    ViewFromNear(pBomber);
    EXPECT_NE(pDivided->GetPart(2), nullptr);
    EXPECT_NE(pDivided->GetPart(1), nullptr) << "the tip comes back under its wing";
    EXPECT_EQ(pDivided->GetPart(1)->GetParent(), pDivided->GetPart(2));
    EXPECT_EQ(pModel->GetTally().m_iPartsRebuilt, 2);
    EXPECT_NE(pHigh->GetPropeller(0), nullptr) << "and the propeller with them";
    EXPECT_EQ(pHigh->GetCurrentInnerModel(), pHigh->GetWholeModel());

    // Destroyed again, the parts that already fell once are deleted, not dropped again.
    SetPartHealth(pBomber, 2, 0.0f);
    ViewFromNear(pBomber);
    EXPECT_EQ(pDivided->GetPart(2), nullptr);
    EXPECT_EQ(pModel->GetFallingPartCount(), 2);
}

// Without the fuselage no part is rebuilt, whatever else is whole; once it is whole again the
// parts whose physical parts are whole come back under their parents, shown while the divided
// model is the one shown.
TEST_F(CSampleMissionPlaneModelsTest, NoPartIsRebuiltWithoutItsParentAndRebuiltPartsShowWithTheDividedModel)
{
    Begin();
    CBasePlane* pBomber = m_pMission->GetPlane("Enemy_2");
    CPlaneShapeModel_XPW* pModel = ViewFromNear(pBomber);
    CPlaneShapeModel_HighLOD_XPW* pHigh = pModel->GetHighModel(CPlaneShapeModel_XPW::LOD_VERY_HIGH);
    const CPlaneShapeModel_HighLOD_Divided_XPW* pDivided = pHigh->GetDividedModel();
    ASSERT_TRUE(pHigh->IsVisible());
    const auto present = [pDivided] {
        std::string s;
        for (int i = 0; i < pDivided->GetPartSlotCount(); ++i)
            s += pDivided->GetPart(i) ? '1' : '0';
        return s;
    };

    SetPartHealth(pBomber, 0, 0.0f);
    SetPartHealth(pBomber, 3, 0.0f);
    ViewFromNear(pBomber);
    EXPECT_EQ(present(), "0000000") << "every part hangs on the fuselage";
    SetPartHealth(pBomber, 2, 10.0f); // a change while the fuselage is still gone
    ViewFromNear(pBomber);
    EXPECT_EQ(present(), "0000000") << "a whole wing is not rebuilt without the fuselage";
    EXPECT_EQ(pModel->GetTally().m_iPartsRebuilt, 0);

    SetPartHealth(pBomber, 0, 10.0f);
    ViewFromNear(pBomber);
    EXPECT_EQ(present(), "1110011") << "all but the right wing and what hangs on it";
    EXPECT_EQ(pModel->GetTally().m_iPartsRebuilt, 5);
    EXPECT_EQ(pHigh->GetCurrentInnerModel(), pDivided);
    EXPECT_EQ(pDivided->GetPart(0)->GetParent(), nullptr);
    const std::pair<int, int> parents[] = {{1, 2}, {2, 0}, {5, 0}, {6, 0}};
    for (const auto& [iPart, iParent] : parents)
    {
        EXPECT_EQ(pDivided->GetPart(iPart)->GetParent(), pDivided->GetPart(iParent)) << "part " << iPart;
        EXPECT_TRUE(pDivided->GetPart(iPart)->GetObject()->IsActive()) << "part " << iPart;
    }
    // While the high model is hidden a rebuilt part stays hidden too.
    pHigh->SetVisible(false);
    SetPartHealth(pBomber, 5, 0.0f);
    pHigh->Update(false);
    ASSERT_EQ(pDivided->GetPart(5), nullptr);
    SetPartHealth(pBomber, 5, 10.0f);
    pHigh->Update(false);
    ASSERT_NE(pDivided->GetPart(5), nullptr);
    EXPECT_FALSE(pDivided->GetPart(5)->GetObject()->IsActive());
    pHigh->SetVisible(true);

    SetPartHealth(pBomber, 3, 10.0f);
    ViewFromNear(pBomber);
    EXPECT_EQ(present(), "1111111");
    EXPECT_EQ(pHigh->GetCurrentInnerModel(), pHigh->GetWholeModel());
    EXPECT_FALSE(pDivided->GetPart(4)->GetObject()->IsActive()) << "the whole model is the one shown";
}

// In a frame with two screens, a plane one of them saw counts as on screen for the next one.
TEST_F(CSampleMissionPlaneModelsTest, OnceAScreenOfTheFrameSawThePlaneTheFollowingOnesCountItOnScreen)
{
    Begin();
    CBasePlane* pPlane = m_pMission->GetPlane("Enemy_1");
    CPlaneShapeModel_XPW* pModel = pPlane->GetShapeModelImpl();
    CCamera away;
    away.SetGlobalPosition(pPlane->GetGlobalPosition() + pPlane->GetGlobalDirection() * 20.0f);
    away.SetGlobalOrientation(pPlane->GetGlobalOrientationMatrix()); // looking away from it
    pPlane->UpdateModelForView(&away);
    EXPECT_EQ(pModel->GetCurrentLOD(), CPlaneShapeModel_XPW::LOD_LOW) << "unseen";
    ViewFromNear(pPlane);
    EXPECT_EQ(pModel->GetCurrentLOD(), CPlaneShapeModel_XPW::LOD_VERY_HIGH);
    pPlane->UpdateModelForView(&away);
    EXPECT_EQ(pModel->GetCurrentLOD(), CPlaneShapeModel_XPW::LOD_VERY_HIGH) << "seen earlier in the frame";
    pModel->Update(0.02f);
    pPlane->UpdateModelForView(&away);
    EXPECT_EQ(pModel->GetCurrentLOD(), CPlaneShapeModel_XPW::LOD_LOW) << "the next frame starts afresh";
    EXPECT_EQ(pModel->GetTally().m_iLevelChanges, 2);
}

// The plane's update sets its machine gun's detail factor from the most detailed level any view
// of the last frame showed: 1 for the very high model, 4 for the high one, 16 for the low one
// and for a frame no view showed the plane in.
TEST_F(CSampleMissionPlaneModelsTest, TheMachineGunsDetailFactorFollowsTheMostDetailedLevelOfTheLastFrame)
{
    Begin();
    CBasePlane* pPlane = m_pMission->GetPlane("Enemy_1");
    auto* pGun = dynamic_cast<CMachinegunWeapon*>(pPlane->GetWeapon(EWT_MACHINEGUN));
    ASSERT_NE(pGun, nullptr);
    CPlaneShapeModel_XPW* pModel = pPlane->GetShapeModelImpl();
    // A camera that far behind the plane, looking along it (the field of view makes the apparent
    // size the distance: 50 and 200 are the thresholds).
    const auto view = [this, pPlane](float fDistance) {
        m_Camera.SetFieldOfView(2.0f * std::atan(1.0f / CPlaneShapeModel_XPW::BOX_SCALE) / 0.77f, 1.0f);
        m_Camera.SetGlobalPosition(pPlane->GetGlobalPosition() - pPlane->GetGlobalDirection() * fDistance);
        m_Camera.SetGlobalOrientation(pPlane->GetGlobalOrientationMatrix());
        pPlane->UpdateModelForView(&m_Camera);
        return pPlane->GetShapeModelImpl()->GetCurrentLOD();
    };
    struct SCase
    {
        std::vector<float> m_vViews; // the distances of the frame's views
        int32_t m_iFactor;
    };
    const SCase aCases[] = {
        {{20.0f}, 1}, {{120.0f}, 4}, {{400.0f}, 16}, {{}, 16}, {{400.0f, 120.0f}, 4}, {{120.0f, 20.0f, 400.0f}, 1},
    };
    ASSERT_EQ(view(20.0f), CPlaneShapeModel_XPW::LOD_VERY_HIGH);
    ASSERT_EQ(view(120.0f), CPlaneShapeModel_XPW::LOD_HIGH);
    ASSERT_EQ(view(400.0f), CPlaneShapeModel_XPW::LOD_LOW);
    for (const SCase& c : aCases)
    {
        // Two frames of those views: a level left within a frame counts as used in it, so the
        // second frame shows only the views' own levels.
        for (int iFrame = 0; iFrame < 2; ++iFrame)
        {
            pModel->Update(0.02f);
            for (float fDistance : c.m_vViews)
                view(fDistance);
        }
        pGun->SetTrailPeriodFactor(0);
        pModel->Update(0.02f);
        EXPECT_EQ(pGun->GetTrailPeriodFactor(), c.m_iFactor) << c.m_vViews.size() << " views";
    }
}

TEST_F(CSampleMissionPlaneModelsTest, ThePropellersTechniqueAndBladeAlphasFollowItsSpeed)
{
    Begin();
    CPlaneShapeModel_XPW* pModel = ViewFromNear(m_pMission->GetPlane("Player"));
    CPlaneShapeModel_HighLOD_XPW::CPropeller* pPropeller =
        pModel->GetHighModel(CPlaneShapeModel_XPW::LOD_VERY_HIGH)->GetPropeller(0);
    ASSERT_NE(pPropeller, nullptr);
    CPlaneShapeModel_XPW::SPropellerState& state = pModel->GetPropellers()[0];

    state = {0.0f, 0.0f, 0.0f};
    pPropeller->UpdateVisual(0);
    EXPECT_STREQ(pPropeller->GetBladeTechniqueName(), CPlaneShapeModel_HighLOD_XPW::OPAQUE_TECHNIQUE);
    EXPECT_FLOAT_EQ(pPropeller->GetBladeAlpha(0), 1.0f) << "standing still, blade 00 alone shows";
    EXPECT_FLOAT_EQ(pPropeller->GetBladeAlpha(1), 0.0f);
    EXPECT_FLOAT_EQ(pPropeller->GetBladeAlpha(2), 0.0f);
    EXPECT_FLOAT_EQ(pPropeller->GetDiscAlpha(), 0.0f);

    // The high model's update shows the state.
    state = {1.0f, 200.0f, 1.0f};
    pModel->GetHighModel(CPlaneShapeModel_XPW::LOD_VERY_HIGH)->Update(false);
    EXPECT_STREQ(pPropeller->GetBladeTechniqueName(), CPlaneShapeModel_HighLOD_XPW::BLURRED_TECHNIQUE);
    EXPECT_TRUE(pPropeller->IsBlurredTechniqueOn());
    // The blades turn by the angle about the forward axis, the disc back by half of it.
    EXPECT_NEAR(pPropeller->GetBlurredObject()->GetOrientation().x, std::sin(0.5f), 1e-5f);
    EXPECT_NEAR(pPropeller->GetDiscObject()->GetOrientation().x, std::sin(-0.25f), 1e-5f);
    EXPECT_NEAR(pPropeller->GetDiscObject()->GetOrientation().w, std::cos(-0.25f), 1e-5f);
    // Full blur: every blade shows, (1 - (f - 1)^2) x 0.075 with f = 1, 2/3, 1/3.
    EXPECT_FLOAT_EQ(pPropeller->GetBladeAlpha(0), 0.075f);
    EXPECT_NEAR(pPropeller->GetBladeAlpha(1), 0.075f * (8.0f / 9.0f), 1e-6f);
    EXPECT_NEAR(pPropeller->GetBladeAlpha(2), 0.075f * (5.0f / 9.0f), 1e-6f);
    EXPECT_FLOAT_EQ(pPropeller->GetDiscAlpha(), 0.1f);
    EXPECT_FLOAT_EQ(pPropeller->GetAngle(), 1.0f) << "the visual model's state";
}

// A broken-up plane's propeller no longer follows the engine: it runs down by 250 a second
// to a stop, its blur and angle following its own speed.
TEST_F(CSampleMissionPlaneModelsTest, ABrokenUpPlanesPropellerRunsDownOnItsOwn)
{
    Begin();
    CBasePlane* pPlane = m_pMission->GetPlane("Enemy_1");
    CPlaneShapeModel_XPW* pModel = ViewFromNear(pPlane);
    CPlaneShapeModel_HighLOD_XPW::CPropeller* pPropeller =
        pModel->GetHighModel(CPlaneShapeModel_XPW::LOD_VERY_HIGH)->GetPropeller(0);
    ASSERT_NE(pPropeller, nullptr);
    pModel->GetPropellers()[0] = {0.0f, 190.0f, 0.95f}; // the engine's state, ignored from now on
    // It breaks up on the water.
    CAabb3dObject water(OrvexVector3f(-1.0f, -1.0f, -1.0f), OrvexVector3f(1.0f, 1.0f, 1.0f));
    water.SetGroup(4);
    ICollisionallObject3dInterface::SCollisionInfo contact;
    contact.m_CollisionalObjectSet.Add(&water);
    pPlane->OnObjectCollision(&contact);
    ASSERT_TRUE(pPlane->IsBrokenUp());
    struct SCase
    {
        float fSpeed, fFrame, fExpectedSpeed;
    };
    for (const SCase& c : {SCase{200.0f, 0.1f, 175.0f}, SCase{100.0f, 0.02f, 95.0f}, SCase{10.0f, 0.1f, 0.0f}})
    {
        CGlobalData::GetInstance()->m_session.m_frameTime = c.fFrame;
        pPropeller->SetState(0.5f, c.fSpeed, 1.0f);
        pPropeller->UpdateVisual(0);
        EXPECT_FLOAT_EQ(pPropeller->GetSpeed(), c.fExpectedSpeed) << c.fSpeed;
        EXPECT_FLOAT_EQ(pPropeller->GetBlur(), c.fExpectedSpeed * 0.005f) << c.fSpeed;
        EXPECT_FLOAT_EQ(pPropeller->GetAngle(),
                        0.5f + CPlaneShapeModel_XPW::PropellerAngleStep(c.fExpectedSpeed, c.fFrame))
            << c.fSpeed;
    }
    EXPECT_NE(CPlaneShapeModel_XPW::PropellerAngleStep(175.0f, 0.1f), 0.0f);
}

TEST_F(CSampleMissionPlaneModelsTest, MuzzleFlashesStopFiveTicksAfterTheLastStart)
{
    Begin();
    CBasePlane* pPlayer = m_pMission->GetPlane("Player");
    CPlaneShapeModel_XPW* pModel = ViewFromNear(pPlayer);
    CPlaneShapeModel_HighLOD_XPW* pHigh = pModel->GetHighModel(CPlaneShapeModel_XPW::LOD_VERY_HIGH);
    const std::vector<CParticleEmitterCached*> emitters = pHigh->GetMuzzleFlashEmitters();
    // Two gun mounts, a point of level 0 and one of levels 0 to 1 each; every flash follows
    // the plane.
    ASSERT_EQ(emitters.size(), 4u);
    for (CParticleEmitterCached* pEmitter : emitters)
        EXPECT_EQ(pEmitter->GetParent(), pModel->GetModelEntity());
    const auto running = [&emitters] {
        int i = 0;
        for (CParticleEmitterCached* pEmitter : emitters)
            i += pEmitter->IsPaused() ? 0 : 1;
        return i;
    };
    IWeapon* pGun = pPlayer->GetWeapon(EWT_MACHINEGUN);
    ASSERT_NE(pGun, nullptr);
    pHigh->OnWeaponFired(pGun);
    pHigh->Update(false);
    EXPECT_EQ(running(), 4);
    EXPECT_EQ(pHigh->GetMuzzleFlashCountdown(), 5);
    for (int i = 0; i < 4; ++i)
        pHigh->Tick(0.02f);
    EXPECT_EQ(running(), 4) << "four ticks on they still burn";
    pHigh->OnWeaponFired(pGun);
    pHigh->Update(false);
    EXPECT_EQ(pHigh->GetMuzzleFlashCountdown(), 1) << "fire while burning does not restart the countdown";
    pHigh->Tick(0.02f);
    EXPECT_EQ(running(), 0) << "the fifth tick stops them";
    pHigh->OnWeaponFired(pGun);
    pHigh->Update(false);
    EXPECT_EQ(running(), 4) << "continuous fire starts them again once they ran out";
    EXPECT_EQ(pModel->GetTally().m_iMuzzleFlashes, 2);
}

TEST_F(CSampleMissionPlaneModelsTest, AHitOnAPartWithoutHitPointsShowsNothingAndEventsShowOnce)
{
    Begin();
    CBasePlane* pPlayer = m_pMission->GetPlane("Player");
    CPlaneShapeModel_XPW* pModel = ViewFromNear(pPlayer);
    CPlaneShapeModel_HighLOD_XPW* pHigh = pModel->GetHighModel(CPlaneShapeModel_XPW::LOD_HIGH);
    pHigh->SetVisible(true);
    CParticleCache* pCache = CParticleCache::GetInstance();
    const int iBefore = pCache->GetTemporaryEmitterCount();
    SPlaneEventInfo hit;
    hit.m_iKind = SPlaneEventInfo::KIND_MACHINEGUN_HIT;
    hit.m_iValue = 5; // the tail: no hit point of the record names it
    pHigh->OnPlaneEvent(hit);
    EXPECT_EQ(pCache->GetTemporaryEmitterCount(), iBefore);
    hit.m_iValue = 2;
    pHigh->OnPlaneEvent(hit);
    EXPECT_EQ(pCache->GetTemporaryEmitterCount(), iBefore + 1);

    SPlaneEventInfo event;
    event.m_iKind = SPlaneEventInfo::KIND_BROKE_UP_ON_WATER;
    pHigh->OnPlaneEvent(event);
    event.m_iKind = SPlaneEventInfo::KIND_CRASH_AT_NOSE;
    pHigh->OnPlaneEvent(event);
    EXPECT_EQ(pCache->GetTemporaryEmitterCount(), iBefore + 2) << "a second event after the first spawns nothing";
    // The very high model leaves kinds 0 to 4 alone and raises dust at each wheel on touchdown.
    CPlaneShapeModel_HighLOD_XPW* pVeryHigh = pModel->GetHighModel(CPlaneShapeModel_XPW::LOD_VERY_HIGH);
    pVeryHigh->ResetControlSurfaces();
    event.m_iKind = SPlaneEventInfo::KIND_CRASH;
    pVeryHigh->OnPlaneEvent(event);
    EXPECT_EQ(pCache->GetTemporaryEmitterCount(), iBefore + 2);
    const int iWheels =
        CGlobalData::GetInstance()->m_gameData.GetBasePlaneConfig(pPlayer->GetPlaneType())->m_SuspensionModels.GetCount();
    event.m_iKind = SPlaneEventInfo::KIND_TOUCHDOWN;
    pVeryHigh->OnPlaneEvent(event);
    EXPECT_EQ(pCache->GetTemporaryEmitterCount(), iBefore + 2 + iWheels);
}

TEST_F(CSampleMissionPlaneModelsTest, TheLowModelKeepsItsOwnModelAtAThousandAndShowsTheFarOneBeyond)
{
    Begin();
    CPlaneShapeModel_LowLOD_XPW* pLow = m_pMission->GetPlane("Enemy_1")->GetShapeModelImpl()->GetLowModel();
    ASSERT_NE(pLow, nullptr);
    pLow->SetVisible(true);
    pLow->SetEnabledAndDistance(true, 1000.0f);
    EXPECT_FALSE(pLow->IsFar());
    EXPECT_EQ(pLow->GetObject()->GetModel(), pLow->GetOwnModel());
    pLow->SetEnabledAndDistance(true, 1000.01f);
    EXPECT_TRUE(pLow->IsFar());
    ASSERT_NE(pLow->GetObject()->GetModel(), nullptr);
    EXPECT_TRUE(pLow->GetObject()->GetModel()->IsLoaded());
    EXPECT_NE(pLow->GetObject()->GetModel(), pLow->GetOwnModel());
    // A disabled low model stands where the root entity is.
    pLow->SetEnabledAndDistance(false, 10.0f);
    EXPECT_FALSE(pLow->GetObject()->IsActive());
    EXPECT_EQ(&pLow->GetPosition(), &m_pMission->GetPlane("Enemy_1")->GetShapeModelImpl()->GetModelEntity()->GetGlobalPosition());
}

TEST_F(CSampleMissionPlaneModelsTest, AHitWingShowsTheDamagedLookOneViewLateAndTheRepairBringsTheIntactOneBack)
{
    CReportCapture reports;
    Begin();
    CBasePlane* pPlane = m_pMission->GetPlane("Enemy_1");
    ASSERT_NE(pPlane, nullptr);
    CPlaneShapeModel_XPW* pModel = ViewFromNear(pPlane);
    ViewFromNear(pPlane);
    const CPlaneShapeModel_HighLOD_Whole_XPW* pWhole = pModel->GetHighModel(CPlaneShapeModel_XPW::LOD_VERY_HIGH)->GetWholeModel();
    const CPlaneDamageShading& shading = pWhole->GetShading();
    ASSERT_EQ(shading.GetSurfaceCount(), 4) << "fuselage, left wing, right wing, tail";
    EXPECT_NE(shading.GetIntactParameters().find("Models\\Planes\\Textures\\Plane_C.dds"), std::string::npos);
    EXPECT_NE(shading.GetDamagedParameters().find("Models\\Planes\\Textures\\Plane_Damaged_N.dds"), std::string::npos);
    const auto shown = [&shading](int iSurface) {
        return std::string(shading.GetShaderSet()->GetTechnique(shading.GetSurface(iSurface))->GetParameterString());
    };
    const auto setWingTip = [pPlane](float fShare) {
        CPhysicalPartInfo& part = pPlane->GetPhysicalState()[1];
        part.SetHealth(part.GetMaxHealth() * fShare);
        pPlane->GetPhysicalStateEvent().Fire(pPlane->GetPhysicalState());
    };
    EXPECT_EQ(shown(1), shading.GetIntactParameters());
    // The left tip at 30 %: the left wing's surface is damaged, the plane still whole.
    setWingTip(0.3f);
    EXPECT_FALSE(pModel->IsSurfaceDamaged(1)) << "the damage effects judge the surfaces in the next view";
    ViewFromNear(pPlane);
    EXPECT_TRUE(pModel->IsSurfaceDamaged(1));
    EXPECT_FALSE(pModel->IsSurfaceDamaged(0));
    EXPECT_EQ(pModel->GetHighModel(CPlaneShapeModel_XPW::LOD_VERY_HIGH)->GetCurrentInnerModel(), pWhole);
    EXPECT_EQ(shown(1), shading.GetIntactParameters()) << "made in this view, shown in the next";
    ViewFromNear(pPlane);
    EXPECT_EQ(shown(1), shading.GetDamagedParameters());
    EXPECT_EQ(shown(2), shading.GetIntactParameters());
    setWingTip(1.0f);
    ViewFromNear(pPlane);
    EXPECT_EQ(shown(1), shading.GetDamagedParameters());
    ViewFromNear(pPlane);
    EXPECT_EQ(shown(1), shading.GetIntactParameters()) << "repaired";
    EXPECT_FALSE(reports.Contains("bad input"));
}

TEST_F(CSampleMissionPlaneModelsTest, ThePlayersPlaneShowsTheArtOfItsProfileOnItsOwnSurfacesAndItsModelsHaveTheirBones)
{
    Begin();
    CBasePlane* pPlayer = m_pMission->GetPlane("Player");
    ASSERT_NE(pPlayer, nullptr);
    CPlaneShapeModel_XPW* pModel = pPlayer->GetShapeModelImpl();
    const CPlaneShapeModel_HighLOD_XPW* pVeryHigh = pModel->GetHighModel(CPlaneShapeModel_XPW::LOD_VERY_HIGH);
    const CPlaneDamageShading& shading = pVeryHigh->GetWholeModel()->GetShading();
    VDynamicMesh* pMesh = pVeryHigh->GetWholeModel()->GetObject()->GetModel()->GetImpl()->GetMesh();
    const auto art = [&](const char* szSurface) -> std::string {
        const VCompiledTechnique* pTechnique = shading.GetShaderSet()->GetTechnique(FindSurfaceByName(pMesh, szSurface));
        const VTextureObject* pTexture = pTechnique ? pTechnique->GetShader(0)->GetSamplerTexture(4) : nullptr;
        const std::string sName = pTexture ? pTexture->GetFilename() : "";
        return sName.substr(sName.find_last_of("\\/") + 1);
    };
    EXPECT_EQ(art("noseart"), "NoseArt00.dds");
    EXPECT_EQ(art("wingart"), "WingArt00.dds");
    EXPECT_EQ(art("cockpitart"), "CockpitArt00.dds");
    pPlayer->ApplyProfileCamouflage(1, 0, 1);
    EXPECT_EQ(art("noseart"), "NoseArt01.dds");
    EXPECT_EQ(art("cockpitart"), "CockpitArt01.dds");
    // The divided model's fuselage part shows it too; its wing part has the wing art.
    const CPlaneShapeModel_HighLOD_Divided_XPW* pDivided = pVeryHigh->GetDividedModel();
    EXPECT_NE(pDivided->GetPart(0)->GetShading().GetDecalEffect(CPlaneDamageShading::NOSE_ART), nullptr);
    EXPECT_NE(pDivided->GetPart(2)->GetShading().GetDecalEffect(CPlaneDamageShading::WING_ART), nullptr);
    EXPECT_FALSE(pDivided->GetPart(6)->GetShading().HasShaderSet()) << "the canopy has no damage material";

    // The record's bones: the whole model all six, the tail part the rudder and the elevator,
    // each wing part its aileron and gear leg; parts without bones have no animator.
    const CPlaneBoneAnimation& whole = pVeryHigh->GetWholeModel()->GetBones();
    EXPECT_EQ(whole.GetListCount(CPlaneBoneAnimation::RUDDER) + whole.GetListCount(CPlaneBoneAnimation::ELEVATOR) +
                  whole.GetListCount(CPlaneBoneAnimation::LEFT_AILERON) + whole.GetListCount(CPlaneBoneAnimation::RIGHT_AILERON),
              4);
    EXPECT_EQ(whole.GetLegCount(), 2);
    EXPECT_EQ(pDivided->GetPart(5)->GetBones().GetListCount(CPlaneBoneAnimation::RUDDER), 1);
    EXPECT_EQ(pDivided->GetPart(2)->GetBones().GetLegCount(), 1);
    EXPECT_NE(pDivided->GetPart(3)->GetAnimator(), nullptr);
    EXPECT_EQ(pDivided->GetPart(0)->GetAnimator(), nullptr);
}

namespace
{
// The fighter's first wing-tip ribbon, if its component holds one.
CVaporTrail* WingTipTrail(CBasePlane* pPlane)
{
    const auto& components = pPlane->GetShapeModelImpl()->GetTrailComponents();
    return components.empty() || !components[0] ? nullptr : components[0]->GetTrail();
}
} // namespace

// The wing tips trail by the plane's own speed over its maximum, whatever its engine aims at; a
// ribbon hidden with its plane and handed back is lent visible again.
TEST_F(CSampleMissionPlaneModelsTest, WingTipsTrailByThePlanesSpeedAndAHiddenRibbonShowsWhenLentAgain)
{
    Begin();
    CBasePlane* pFighter = m_pMission->GetPlane("Enemy_1");
    ASSERT_NE(pFighter, nullptr);
    CPlaneShapeModel_XPW* pModel = pFighter->GetShapeModelImpl();
    const auto frames = [&](int iFrames) { TrailFrames(pFighter, iFrames); };
    // Every ribbon of the pool lent but one: the fighter always takes that one.
    std::vector<CVaporTrail*> held;
    while (CVaporTrail* pHeld = CWingTipTrailsManager::GetTrailFromPool())
        held.push_back(pHeld);
    ASSERT_FALSE(held.empty());
    CVaporTrail* pOnly = held.back();
    pOnly->m_fOpacity = 0.0f;
    CWingTipTrailsManager::ReturnTrailToPool(pOnly);
    CWingTipTrailsManager::GetInstance()->Update(0.05f);

    const float fMax = pFighter->GetMaxSpeed();
    ASSERT_GT(fMax, 0.0f);
    struct SCase
    {
        float m_fShare;
        bool m_bTrails;
    };
    for (const SCase& c : {SCase{0.0f, false}, SCase{0.3f, false}, SCase{1.0f, true}})
    {
        pFighter->RestartMotion(fMax * c.m_fShare);
        frames(4);
        EXPECT_EQ(WingTipTrail(pFighter) != nullptr, c.m_bTrails) << c.m_fShare;
    }
    ASSERT_EQ(WingTipTrail(pFighter), pOnly);
    EXPECT_TRUE(pOnly->m_bVisible);
    // Hidden, then slowed to a stop: the ribbon goes back and fades out.
    pModel->SetVisible(false);
    EXPECT_FALSE(pOnly->m_bVisible);
    pFighter->RestartMotion(0.0f);
    frames(4);
    EXPECT_EQ(WingTipTrail(pFighter), nullptr);
    frames(120);
    ASSERT_FALSE(pOnly->m_bActive) << "free again after the wing-tip trail life";
    pModel->SetVisible(true);
    pFighter->RestartMotion(fMax);
    frames(6);
    ASSERT_EQ(WingTipTrail(pFighter), pOnly);
    EXPECT_TRUE(pOnly->m_bVisible);
    EXPECT_TRUE(pOnly->HasShownSinceLent());
    for (CVaporTrail* pHeld : held)
        if (pHeld != pOnly)
            CWingTipTrailsManager::ReturnTrailToPool(pHeld);
}

// A wing tip torn off while it trails: the falling tip hands its ribbon back to the pool, which
// frees it after its fade, and the plane makes no new trail for the lost tip.
TEST_F(CSampleMissionPlaneModelsTest, ATornOffWingTipGivesItsRibbonBackToThePool)
{
    Begin();
    CBasePlane* pFighter = m_pMission->GetPlane("Enemy_1");
    ASSERT_NE(pFighter, nullptr);
    CPlaneShapeModel_XPW* pModel = pFighter->GetShapeModelImpl();
    const auto frames = [&](int iFrames) { TrailFrames(pFighter, iFrames); };
    pFighter->RestartMotion(pFighter->GetMaxSpeed());
    frames(4);
    CVaporTrail* pRibbon = WingTipTrail(pFighter);
    ASSERT_NE(pRibbon, nullptr) << "the left tip trails at full speed";
    ASSERT_EQ(pModel->GetCurrentLOD(), CPlaneShapeModel_XPW::LOD_VERY_HIGH);

    // The left tip (physical and visual part 1) carries the first trail point.
    SetPartHealth(pFighter, 1, 0.0f);
    frames(2);
    ASSERT_TRUE(pModel->HasPartFallen(1));
    EXPECT_EQ(pModel->GetTrailComponents()[0], nullptr);
    EXPECT_EQ(pRibbon->m_pOwner, nullptr) << "no longer drawn at the tip";
    // Given back, the ribbon fades out and is free again after the wing-tip trail life.
    frames(120);
    EXPECT_FALSE(pRibbon->m_bActive);
}

namespace
{
// The mission's frames at 0.05 s until the sample script's timer has given the player's plane
// its rockets and both rails hold a ready one; the rockets' weapon (null when it never came).
CHeavyWeapon* PlayUntilTheScriptsRocketsAreReady(CVorennaMission& mission)
{
    CBasePlane* pPlane = mission.GetPlayer(0)->GetPlane();
    for (int i = 0; i < 20 * 40; ++i)
    {
        auto* pRockets = dynamic_cast<CHeavyWeapon*>(pPlane->GetWeapon(EWT_ROCKET));
        if (pRockets && pRockets->GetItemCount() == 2 && pRockets->IsItemReady(0) && pRockets->IsItemReady(1))
            return pRockets;
        mission.OnNextFrame(0.05f);
    }
    return nullptr;
}
} // namespace

// The rockets the sample script hangs on the player's Hurricane: one fired, the rail it left is
// empty and the other still shows its rocket until the empty one is loaded again.
TEST_F(CSampleMissionPlaneModelsTest, AFiredRocketLeavesItsOwnRailEmptyAndTheOtherLoaded)
{
    Begin();
    CBasePlane* pPlane = m_pMission->GetPlayer(0)->GetPlane();
    ASSERT_NE(pPlane, nullptr);
    CHeavyWeapon* pRockets = PlayUntilTheScriptsRocketsAreReady(*m_pMission);
    ASSERT_NE(pRockets, nullptr) << "the script arms the leader after 11 s";
    CPlaneShapeModel_XPW* pModel = ViewFromNear(pPlane);
    pModel->Update(0.05f);
    pModel = ViewFromNear(pPlane);
    CPlaneShapeModel_HighLOD_XPW* pHigh = pModel->GetHighModel(CPlaneShapeModel_XPW::LOD_VERY_HIGH);
    ASSERT_NE(pHigh, nullptr);
    ASSERT_EQ(pHigh->GetWeaponLoadCount(), 2);
    ASSERT_NE(pHigh->GetWeaponLoad(0), nullptr);
    ASSERT_NE(pHigh->GetWeaponLoad(1), nullptr);

    pRockets->Fire();
    const int iLeft = pRockets->GetLastReleasedItem();
    ASSERT_TRUE(iLeft == 0 || iLeft == 1);
    EXPECT_FALSE(pRockets->IsItemReady(iLeft));
    pModel->Update(0.05f);
    ViewFromNear(pPlane);
    EXPECT_EQ(pHigh->GetWeaponLoad(iLeft), nullptr) << "the rail the rocket left";
    EXPECT_NE(pHigh->GetWeaponLoad(1 - iLeft), nullptr) << "the rail still holding its rocket";
}

// The player's controller settings are applied when the mission starts; rockets the script adds
// later aim as the player's guns do (the profile's pointer scheme: at the crosshair).
TEST_F(CSampleMissionPlaneModelsTest, RocketsTheScriptAddsAimInThePlayersSteeringScheme)
{
    SProfile* pProfile = CGlobalData::GetInstance()->GetProfileData()->GetProfile(0);
    const CControllerManager::EManualControllerMode eSaved = pProfile->GetPadSteeringScheme();
    pProfile->SetPadSteeringScheme(CControllerManager::EMCM_POINTER);
    Begin();
    CBasePlane* pPlane = m_pMission->GetPlayer(0)->GetPlane();
    ASSERT_NE(pPlane, nullptr);
    IWeapon* pGun = pPlane->GetWeapon(EWT_MACHINEGUN);
    ASSERT_NE(pGun, nullptr);
    ASSERT_EQ(pGun->GetControllerMode(), CControllerManager::EMCM_POINTER);
    ASSERT_EQ(pPlane->GetWeapon(EWT_ROCKET), nullptr) << "no rockets before the script's timer";
    CHeavyWeapon* pRockets = PlayUntilTheScriptsRocketsAreReady(*m_pMission);
    ASSERT_NE(pRockets, nullptr);
    EXPECT_EQ(pRockets->GetControllerMode(), CControllerManager::EMCM_POINTER);
    EXPECT_EQ(pRockets->GetControllerType(), pGun->GetControllerType());
    EndMission();
    pProfile->SetPadSteeringScheme(eSaved);
}

// Bombs dropped in the sample mission's world: one over the airfield's land leaves one crater
// where it was aimed, with the world's crater manager; one beyond the land, where the rack
// sees no ground and takes it for the sea, leaves none. A falling bomb in view is blurred.
#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "Game/GlobalData/GameDataTables.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/Hud/PlayerHud.h"
#include "Game/Hud/WeaponIcon.h"
#include "Game/Objects/ObjectExtension/ObjectWithShape/ShapeModels/ShapeModel.h"
#include "Game/Objects/Weapons/Bombs/BombBullet.h"
#include "Game/Objects/Weapons/Bombs/TorpedoBullet.h"
#include "Game/Objects/Planes/BasePlane.h"
#include "Game/Objects/Weapons/HeavyWeapon.h"
#include "Game/Scenes/BaseScene/Player.h"
#include "Game/Scenes/Mission/VorennaMission.h"
#include "Game/World/CraterManager.h"
#include "Game/World/VorennaWorld.h"
#include "OrvexEngine/Implementation/Objects/Object3DImpl.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexScene.h"
#include "OrvexEngine/Interface/Managers/SceneManager/OrvexSceneManager.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Useful/RunLog.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisRenderer.h"
#include "Tests/Game/Objects/Weapons/HeavyWeaponsTestSupport.h"
#include "Tests/Game/Scenes/SampleDataFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class CSampleMissionBombsTest : public MissionTest::CSampleMissionFixture
{
protected:
    // With the world's tracers: they answer the racks' ground.
    CSampleMissionBombsTest() : CSampleMissionFixture(true) {}
    void SetUp() override
    {
        MissionTest::CSampleMissionFixture::SetUp();
        if (!IsSetUp())
            return;
        Begin();
    }

    // Drops one bomb from a carrier level at the place and lets it fall, burst and settle.
    void DropAndSettle(const OrvexVector3f& vFrom, CBombBullet& bomb)
    {
        WeaponsTest::CTestCarrier carrier;
        carrier.Place(vFrom);
        carrier.m_fPresentSpeed = 60.0f;
        CBombWeapon rack(&carrier);
        rack.AddMountPoint(OrvexVector3f(), 0);
        rack.Update(0.1f);
        Release(rack, bomb);
        for (int i = 0; i < 20000 && bomb.GetState() == 1; ++i)
            bomb.Update(0.005f);
        for (int i = 0; i < 10; ++i)
            bomb.Update(0.05f);
    }

    // The rack fires and its item is launched as the bomb (or torpedo).
    void Release(CHeavyWeapon& rack, CExplosiveBullet& bomb)
    {
        m_pLaunching = &bomb;
        rack.GetFiredEvent().Bind(this, &CSampleMissionBombsTest::LaunchOnFire);
        rack.Fire();
        rack.GetFiredEvent().Unbind();
    }

public:
    // The factory's part: the rack's fired item is launched.
    void LaunchOnFire(IWeapon* pWeapon) { m_pLaunching->Launch(pWeapon); }

protected:
    IBullet* m_pLaunching = nullptr;
};
} // namespace

// Craters are made only while the scene manager runs a scene: a bare one stands in for the
// mission, which the fixture runs by itself.
namespace
{
class CBombsBareScene : public COrvexScene
{
public:
    const char* GetName() const override { return "Bare"; }
};
} // namespace

TEST_F(CSampleMissionBombsTest, ABombLeavesOneCraterOverLandAndNoneOverTheSea)
{
    COrvexSceneManager* pScenes = GetOrvexEngine()->GetSceneManager();
    pScenes->ChangeScene(new CBombsBareScene);
    pScenes->Update(0.1f);
    ASSERT_NE(pScenes->GetCurrentScene(), nullptr);
    struct SScenesEnd
    {
        COrvexSceneManager* m_pScenes;
        ~SScenesEnd() { m_pScenes->DestroyScenes(); }
    } scenesEnd{pScenes};
    // The mission's world keeps no crater manager: a bomb over land lays nothing.
    CVorennaWorld* pWorld = m_pMission->GetWorld();
    EXPECT_EQ(pWorld->GetCraterManager(), nullptr);
    CBombBullet beforeCraters;
    DropAndSettle(OrvexVector3f(-1200.0f, 800.0f, 300.0f), beforeCraters);
    ASSERT_TRUE(beforeCraters.IsOverLand());
    EXPECT_EQ(beforeCraters.GetState(), 4);
    EXPECT_EQ(pWorld->GetCraterManager(), nullptr);

    // A world given one gets a crater for each bomb over land.
    pWorld->SetCraterManager(std::make_unique<CCraterManager>("Craters\\Crater", 2));
    CCraterManager* pCraters = pWorld->GetCraterManager();
    ASSERT_NE(pCraters, nullptr);
    ASSERT_EQ(pCraters->GetCraterCount(), 0);
    EXPECT_EQ(pCraters->GetModelCount(), 2) << "the sample's two crater models";
    EXPECT_TRUE(pCraters->HasTerrain()) << "the sample's ground under its key";

    CBombBullet overLand;
    DropAndSettle(OrvexVector3f(-1200.0f, 800.0f, 300.0f), overLand);
    ASSERT_TRUE(overLand.IsOverLand()) << "the airfield";
    EXPECT_EQ(overLand.GetState(), 4);
    ASSERT_EQ(pCraters->GetCraterCount(), 1) << "once, however long the bomb lives on";
    const OrvexVector3f vCrater = *pCraters->GetCrater(0);
    EXPECT_FLOAT_EQ(vCrater.x, overLand.GetPredictedImpact().x);
    EXPECT_FLOAT_EQ(vCrater.y, overLand.GetPredictedImpact().y);
    EXPECT_FLOAT_EQ(vCrater.z, overLand.GetPredictedImpact().z);

    CBombBullet overSea;
    DropAndSettle(OrvexVector3f(9000.0f, 9000.0f, 300.0f), overSea);
    ASSERT_FALSE(overSea.IsOverLand());
    EXPECT_EQ(overSea.GetState(), 4);
    EXPECT_EQ(pCraters->GetCraterCount(), 1) << "no crater in the water";
}

// A falling bomb or torpedo the view saw in its last test joins the view's motion blur; one out
// of sight, or hidden since the test, does not.
TEST_F(CSampleMissionBombsTest, AFallingBombOrTorpedoInViewJoinsTheViewsMotionBlur)
{
    // The player's view: from the origin along +x, 90 degrees wide, seeing to 5000.
    VSmartPtr<IVRendererNode> spSaved = Vision::Renderer.GetRendererNode(0);
    VSmartPtr<VisRenderContext_cl> spTarget = new VisRenderContext_cl("BlurView");
    VSmartPtr<VForwardRenderingSystem> spNode = new VForwardRenderingSystem(spTarget);
    VisRenderContext_cl* pView = spNode->GetReferenceContext();
    pView->SetFOV(90.0f, 90.0f);
    pView->SetClipPlanes(1.0f, 5000.0f);
    VSmartPtr<IVisVisibilityCollector_cl> spCollector = new IVisVisibilityCollector_cl;
    pView->SetVisibilityCollector(spCollector);
    CPostProcessMotionBlur* pBlur = new CPostProcessMotionBlur;
    spNode->AddPostProcessor(pBlur);
    Vision::Renderer.SetRendererNode(0, spNode);
    CObject3DImpl::RefreshVisibilityCollectors();

    std::unique_ptr<CModel3D> pModel(CShapeModel::LoadMesh("VorennaProject/Models/Vehicles/Air/DefaultBomb.MODEL"));
    ASSERT_NE(pModel, nullptr);
    WeaponsTest::CTestCarrier carrier;
    carrier.Place(OrvexVector3f(600.0f, 0.0f, 100.0f));
    carrier.m_fPresentSpeed = 10.0f;
    CBombWeapon rack(&carrier);
    rack.AddMountPoint(OrvexVector3f(), 0);
    rack.Update(0.1f);
    CBombBullet bomb;
    bomb.SetModel(pModel.get());
    Release(rack, bomb);
    const VisBaseEntity_cl* pEntity = bomb.GetObject3DImpl()->GetEngineEntity();
    // Each frame the view is tested, then the bomb falls; three frames.
    auto fallThreeFrames = [&spCollector](CExplosiveBullet& falling) {
        for (int i = 0; i < 3 && falling.GetState() == 1; ++i)
        {
            CEntity3DImpl::SyncActiveEntities();
            spCollector->PerformVisibilityTests();
            falling.Update(0.05f);
        }
    };
    fallThreeFrames(bomb);
    ASSERT_EQ(bomb.GetState(), 1) << "still falling";
    ASSERT_TRUE(bomb.WasVisible());
    ASSERT_EQ(pBlur->GetBlurredObjects().size(), 1u);
    EXPECT_EQ(pBlur->GetBlurredObjects()[0], pEntity);

    // Hidden since the view's last test, which still counts it as seen, it joins no more.
    pBlur->ClearBlurredObjects();
    bomb.SetActive(false);
    bomb.Update(0.05f);
    ASSERT_EQ(bomb.GetState(), 1);
    ASSERT_TRUE(bomb.WasVisible());
    EXPECT_TRUE(pBlur->GetBlurredObjects().empty()) << "hidden";

    // Out of sight (behind the view) it joins no more.
    pBlur->ClearBlurredObjects();
    carrier.Place(OrvexVector3f(-600.0f, 0.0f, 100.0f));
    rack.Update(10.0f);
    CBombBullet unseen;
    unseen.SetModel(pModel.get());
    Release(rack, unseen);
    fallThreeFrames(unseen);
    EXPECT_TRUE(pBlur->GetBlurredObjects().empty());

    // A torpedo dropped in view joins it as it falls to the water.
    std::unique_ptr<CModel3D> pTorpedoModel(CShapeModel::LoadMesh("VorennaProject/Models/Vehicles/Air/DefaultTorpedo.MODEL"));
    ASSERT_NE(pTorpedoModel, nullptr);
    carrier.Place(OrvexVector3f(600.0f, 0.0f, 100.0f));
    CTorpedoWeapon torpedoRack(&carrier);
    torpedoRack.AddMountPoint(OrvexVector3f(), 0);
    torpedoRack.Update(0.1f);
    CTorpedoBullet torpedo;
    torpedo.SetModel(pTorpedoModel.get());
    Release(torpedoRack, torpedo);
    fallThreeFrames(torpedo);
    ASSERT_EQ(torpedo.GetState(), 1) << "still falling";
    ASSERT_EQ(pBlur->GetBlurredObjects().size(), 1u);
    EXPECT_EQ(pBlur->GetBlurredObjects()[0], torpedo.GetObject3DImpl()->GetEngineEntity());

    bomb.SetModel(nullptr);
    unseen.SetModel(nullptr);
    torpedo.SetModel(nullptr);
    Vision::Renderer.SetRendererNode(0, spSaved);
    CObject3DImpl::RefreshVisibilityCollectors();
}

// The bombs the mission's script hangs on the leader's plane after the HUD took the plane show
// in the weapon icon: registered as they come with their reload time, selected, one icon a
// bomb; a bomb released starts its icon's refill.
TEST_F(CSampleMissionBombsTest, TheBombsTheScriptAddsShowInTheWeaponIconAndAReleaseIsCounted)
{
    if (!m_pMission)
        return;
    // The player flies the Hurricane, whose wing racks take the bombs, as the menu leaves it.
    struct SPlaneChoice
    {
        SPlaneChoice() { CGlobalData::GetInstance()->m_session.m_selectedPlane[0] = 0; }
        ~SPlaneChoice() { CGlobalData::GetInstance()->m_session.m_selectedPlane[0] = PLANE_NONE; }
    } hurricane;
    ASSERT_STREQ(GetPlaneName(0), "ENG_Hurricane");
    EndMission();
    Begin();
    CPlayer* pPlayer = m_pMission->GetPlayer(0);
    ASSERT_NE(pPlayer, nullptr);
    CBasePlane* pPlane = pPlayer->GetPlane();
    ASSERT_NE(pPlane, nullptr);
    auto* pBombs = dynamic_cast<CHeavyWeapon*>(pPlane->GetWeapon(EWT_BOMB));
    ASSERT_NE(pBombs, nullptr) << "the script armed the plane";
    CWeaponIcon* pIcon = pPlayer->GetHud()->GetWeaponIcon();
    ASSERT_NE(pIcon, nullptr);
    EXPECT_TRUE(pIcon->IsRegistered(EWT_BOMB));
    EXPECT_FLOAT_EQ(pIcon->GetWeaponReloadTime(EWT_BOMB), pBombs->GetReloadTime());
    const int32_t iSlot = CWeaponIcon::GetSlot(EWT_BOMB);
    EXPECT_EQ(pIcon->GetSelectedSlot(), iSlot);

    // The racks load their bombs: an icon for each.
    pBombs->Update(pBombs->GetReloadTime() + 0.1f);
    const int32_t iAmmo = pBombs->GetAmmo();
    ASSERT_GT(iAmmo, 0);
    EXPECT_EQ(pIcon->GetItemCount(iSlot), iAmmo);
    pBombs->Fire();
    ASSERT_EQ(pBombs->GetAmmo(), iAmmo - 1) << "a bomb left its rack";
    EXPECT_EQ(pIcon->GetReleaseCount(), 1);
}

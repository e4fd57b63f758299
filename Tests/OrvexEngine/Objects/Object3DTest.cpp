// The 3D object: its engine entity from construction, shown and hidden, shadows reaching the
// engine only on a change, the scale and the scale override in the recorded frame, the
// visibility query, and models swapped with the animators' configuration kept.
#include "Tests/OrvexEngine/Objects/ModelFixture.h"

#include "OrvexEngine/Implementation/Objects/Animation/SkeletonAnimatorImpl.h"
#include "OrvexEngine/Implementation/Objects/Model3DImpl.h"
#include "OrvexEngine/Implementation/Objects/Object3DImpl.h"
#include "OrvexEngine/Interface/Objects/Animation/SimpleSkeletonAnimator.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "Platform/Vision/Resources/VisAnimation.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"

namespace
{
// Checks CObject3D against the engine entity behind it, either by reading the entity directly or
// by finding it in a drawn frame's record. State takes different routes there: hiding, shadows and
// the far clip distance arrive with the setter, a scale override waits for the next transform
// change, and a position can wait for SyncActiveEntities, which passes over hidden objects.
// Visibility answers come from collectors cached by RefreshVisibilityCollectors, so a node has to
// exist before the refresh and its collector has to run its tests before WasVisible can say yes.
class CObject3DTest : public CModelFixture
{
protected:
    // The cached collectors are static and outlive the test. Without this, a later test would ask
    // collectors belonging to this test's nodes.
    void TearDown() override { CObject3DImpl::ClearVisibilityCollectors(); }
};

VisBaseEntity_cl* ObjectEngineEntity(const CObject3D& object) { return object.GetObject3DImpl()->GetEngineEntity(); }
} // namespace

TEST_F(CObject3DTest, NewObjectIsActiveAtTheOriginWithoutAModel)
{
    // The active list is shared by all entities, so the test compares against the count beforehand
    // and not against 1.
    const int iActiveBefore = CEntity3DImpl::GetActiveCount();
    CObject3D object;
    EXPECT_TRUE(object.IsActive());
    EXPECT_EQ(object.GetModel(), nullptr);
    EXPECT_FALSE(object.GetCastShadows());
    VisBaseEntity_cl* pEntity = ObjectEngineEntity(object);
    ASSERT_NE(pEntity, nullptr);
    EXPECT_EQ(pEntity->GetPosition(), VisVector_cl(0.0f, 0.0f, 0.0f));
    // Shadows are off from the start without the engine being told, which is why later tests can
    // count calls from 0.
    EXPECT_EQ(pEntity->GetCastShadowsCallCount(), 0);
    EXPECT_FALSE(pEntity->IsHidden());
    EXPECT_TRUE(pEntity->IsNoExport());
    EXPECT_TRUE(pEntity->IsExcludedFromOcclusionQueryTest());
    EXPECT_FALSE(pEntity->GetUseEulerAngles());
    EXPECT_EQ(pEntity->GetMesh(), nullptr);
    EXPECT_TRUE(object.GetEntity3DImpl()->IsInActiveList());
    EXPECT_EQ(CEntity3DImpl::GetActiveCount(), iActiveBefore + 1);
}

TEST_F(CObject3DTest, CastShadowsReachesTheEngineOnlyWhenItChanges)
{
    CObject3D object;
    VisBaseEntity_cl* pEntity = ObjectEngineEntity(object);
    // False is already the current value, so nothing is passed on. Of the two calls with true
    // below, the first counts and the repeat does not; going back to false makes the count 2.
    object.SetCastShadows(false);
    EXPECT_EQ(pEntity->GetCastShadowsCallCount(), 0);
    object.SetCastShadows(true);
    object.SetCastShadows(true);
    EXPECT_EQ(pEntity->GetCastShadowsCallCount(), 1);
    EXPECT_TRUE(pEntity->GetCastShadows());
    EXPECT_TRUE(object.GetCastShadows());
    object.SetCastShadows(false);
    EXPECT_EQ(pEntity->GetCastShadowsCallCount(), 2);
    EXPECT_FALSE(pEntity->GetCastShadows());
}

TEST_F(CObject3DTest, HiddenObjectLeavesTheActiveListAndTheFrameAndComesBack)
{
    CModel3D model("Models/Plane.model");
    CObject3D object;
    object.SetModel(&model);
    object.SetPosition(OrvexVector3f(10.0f, 0.0f, 0.0f));
    // The result is compared with null within this expression, so a temporary record is enough.
    // Where an entity's fields are read, the record is kept in a local so that the pointer into it
    // stays valid.
    EXPECT_NE(DrawFrame().FindEntity("Scene", ObjectEngineEntity(object)), nullptr);

    object.SetActive(false);
    EXPECT_FALSE(object.IsActive());
    EXPECT_TRUE(ObjectEngineEntity(object)->IsHidden());
    EXPECT_FALSE(object.GetEntity3DImpl()->IsInActiveList());
    EXPECT_EQ(DrawFrame().FindEntity("Scene", ObjectEngineEntity(object)), nullptr);
    // A hidden object is not synchronised: the engine entity stays where it was.
    object.SetPosition(OrvexVector3f(20.0f, 0.0f, 0.0f));
    // Both routes are tried: the sync of the whole active list, which the object has left, and a
    // sync asked of the object directly, which must also do nothing while it is hidden.
    CEntity3DImpl::SyncActiveEntities();
    object.GetEntity3DImpl()->SyncEngineObject();
    EXPECT_NE(ObjectEngineEntity(object)->GetPosition(), VisVector_cl(20.0f, 0.0f, 0.0f));

    // The position set while hidden is kept by the object. Once it is back in the list, the next
    // sync brings the 20 to the engine entity.
    object.SetActive(true);
    EXPECT_TRUE(object.GetEntity3DImpl()->IsInActiveList());
    CEntity3DImpl::SyncActiveEntities();
    const VisFrameRecord_t frame = DrawFrame();
    const VisRecordedEntity_t* pEntity = frame.FindEntity("Scene", ObjectEngineEntity(object));
    ASSERT_NE(pEntity, nullptr);
    EXPECT_EQ(pEntity->m_vPosition, VisVector_cl(20.0f, 0.0f, 0.0f));
    EXPECT_EQ(pEntity->m_sMesh, "Models/Plane.model");
    object.SetModel(nullptr);
}

namespace
{
// One combination of the override switch and the object's own scale, with the scaling the engine
// entity must end up with.
struct SObjectScaleCase
{
    const char* m_szName;
    bool m_bOverride;
    // Set even when the override is disabled, to show that the value alone has no effect.
    OrvexVector3f m_vOverride;
    OrvexVector3f m_vScale; // the object's own
    VisVector_cl m_vExpected;
};

void PrintTo(const SObjectScaleCase& scale, std::ostream* pStream) { *pStream << scale.m_szName; }

class CObjectScaleTest : public CObject3DTest, public ::testing::WithParamInterface<SObjectScaleCase>
{
};
} // namespace

TEST_P(CObjectScaleTest, RecordedFrameShowsTheScaleTheEntityWasGiven)
{
    const SObjectScaleCase& scale = GetParam();
    CObject3D object;
    // The override setters do not push anything by themselves, so the position change that follows
    // them is what brings the scale to the entity.
    object.SetScaleOverrideEnabled(scale.m_bOverride);
    object.SetScaleOverride(scale.m_vOverride);
    object.SetScale(scale.m_vScale);
    object.SetPosition(OrvexVector3f(1.0f, 2.0f, 3.0f)); // a transform change
    const VisFrameRecord_t frame = DrawFrame();
    const VisRecordedEntity_t* pEntity = frame.FindEntity("Scene", ObjectEngineEntity(object));
    ASSERT_NE(pEntity, nullptr);
    EXPECT_EQ(pEntity->m_vScaling, scale.m_vExpected);
}

// The rows cover the override off and on, each with an own scale of 1 and of 5. An enabled
// override replaces the own scale and is not multiplied with it: 2, 3, 4 over 5, 5, 5 gives 2, 3,
// 4, not 10, 15, 20. Its unequal components would also reveal swapped axes.
INSTANTIATE_TEST_SUITE_P(
    Scales, CObjectScaleTest,
    ::testing::Values(
        SObjectScaleCase{"UnscaledWithoutOverride", false, OrvexVector3f(2, 3, 4), OrvexVector3f(1, 1, 1), VisVector_cl(1, 1, 1)},
        SObjectScaleCase{"OverrideEvenWhenUnscaled", true, OrvexVector3f(2, 3, 4), OrvexVector3f(1, 1, 1), VisVector_cl(2, 3, 4)},
        SObjectScaleCase{"OwnScaleWithoutOverride", false, OrvexVector3f(2, 3, 4), OrvexVector3f(5, 5, 5), VisVector_cl(5, 5, 5)},
        SObjectScaleCase{"OverrideBeatsOwnScale", true, OrvexVector3f(2, 3, 4), OrvexVector3f(5, 5, 5), VisVector_cl(2, 3, 4)}),
    [](const ::testing::TestParamInfo<SObjectScaleCase>& info) { return info.param.m_szName; });

TEST_F(CObject3DTest, OverrideTakesEffectAtTheNextTransformChange)
{
    CObject3D object;
    object.SetScaleOverrideEnabled(true);
    object.SetScaleOverride(OrvexVector3f(3.0f, 3.0f, 3.0f));
    // Still unscaled: the override is stored but no transform change has happened yet. The
    // rotation below is that change, and it also switches the entity to Euler angles.
    EXPECT_EQ(ObjectEngineEntity(object)->GetScaling(), VisVector_cl(1.0f, 1.0f, 1.0f));
    object.Rotate(OrvexVector3f(0.0f, 0.0f, 1.0f), 0.5f);
    EXPECT_EQ(ObjectEngineEntity(object)->GetScaling(), VisVector_cl(3.0f, 3.0f, 3.0f));
    EXPECT_TRUE(ObjectEngineEntity(object)->GetUseEulerAngles());
}

TEST_F(CObject3DTest, WasVisibleAsksTheCollectorsOfTheFirstTwoRendererNodes)
{
    CModel3D model("Models/Plane.model");
    CObject3D shown;
    shown.SetModel(&model);
    // Stays at the origin in front of the camera but has no model, so it must not be reported as
    // seen.
    CObject3D bare;
    EXPECT_FALSE(shown.WasVisible()); // no collectors cached

    // Added by hand, before the refresh, so that there is a node with a collector to cache.
    AddSceneNode();
    DrawFrame();
    EXPECT_FALSE(shown.WasVisible()); // not refreshed yet
    // The drawing above already ran the collector's tests, so caching it is enough for an answer.
    // Later drawings need no new refresh while the nodes stay the same.
    CObject3DImpl::RefreshVisibilityCollectors();
    EXPECT_TRUE(shown.WasVisible());
    EXPECT_FALSE(bare.WasVisible());
    // Behind the camera (once the frame has placed the engine entity), or beyond the far clip
    // distance the object gives its engine entity, it is not seen.
    shown.SetGlobalPosition(OrvexVector3f(-150.0f, 0.0f, 0.0f));
    // SetGlobalPosition alone does not move the engine entity. Without this sync the collector
    // would still test it at the origin. The new place, x = -150, lies 50 behind the camera, which
    // stands at -100 and looks along +x.
    CEntity3DImpl::SyncActiveEntities();
    DrawFrame();
    EXPECT_FALSE(shown.WasVisible());
    shown.SetGlobalPosition(OrvexVector3f(0.0f, 0.0f, 0.0f));
    CEntity3DImpl::SyncActiveEntities();
    // The origin is 100 from the camera, so a far clip distance of 50 cuts the object off and 150
    // lets it be seen again.
    shown.SetEngineEntityValue(50.0f);
    DrawFrame();
    EXPECT_FALSE(shown.WasVisible());
    shown.SetEngineEntityValue(150.0f);
    DrawFrame();
    EXPECT_TRUE(shown.WasVisible());
    shown.SetActive(false);
    DrawFrame();
    EXPECT_FALSE(shown.WasVisible());

    // Node 2's collector is asked when node 1's did not see the object.
    VSmartPtr<VisRenderContext_cl> spSecond = new VisRenderContext_cl("Second");
    spSecond->GetCamera()->SetPosition(-100.0f, 0.0f, 0.0f);
    VSmartPtr<IVisVisibilityCollector_cl> spCollector = new IVisVisibilityCollector_cl;
    spSecond->SetVisibilityCollector(spCollector);
    Vision::Renderer.SetRendererNode(1, new IVRendererNode(spSecond));
    // The cache was filled when there was just one node, so it has to be filled again to take in
    // the second collector.
    CObject3DImpl::RefreshVisibilityCollectors();
    shown.SetActive(true);
    // Run directly and not through DrawFrame, which would draw node 1 and let its collector see
    // the object too. Node 1's last test was made while the object was hidden, so the yes below
    // can come from node 2 alone.
    spCollector->PerformVisibilityTests();
    EXPECT_TRUE(shown.WasVisible());
    shown.SetModel(nullptr);
}

TEST_F(CObject3DTest, EngineEntityValueFlagAndSortingKeyReachTheEngineEntity)
{
    CObject3D object;
    object.SetEngineEntityValue(2500.0f);
    EXPECT_FLOAT_EQ(object.GetEngineEntityValue(), 2500.0f);
    EXPECT_FLOAT_EQ(ObjectEngineEntity(object)->GetFarClipDistance(), 2500.0f);
    object.SetEngineEntityFlag(true);
    EXPECT_TRUE(object.GetEngineEntityFlag());
    EXPECT_TRUE(ObjectEngineEntity(object)->IsAlwaysInForeGround());
    // Read back from the frame record, and negative to show that the sign survives.
    object.SetPrimarySortingKey(-7);
    const VisFrameRecord_t frame = DrawFrame();
    const VisRecordedEntity_t* pEntity = frame.FindEntity("Scene", ObjectEngineEntity(object));
    ASSERT_NE(pEntity, nullptr);
    EXPECT_EQ(pEntity->m_iSortingKey, -7);
}

TEST_F(CObject3DTest, AnotherModelBringsItsTexturesAndTheAnimatorsConfigurationForItsMesh)
{
    CModel3D plane("Models/Plane.model");
    CModel3D cloud("Models/Cloud.model");
    CObject3D object;
    object.SetModel(&plane);
    EXPECT_EQ(ObjectEngineEntity(object)->GetUserValue(), 1);
    CSimpleSkeletonAnimator animator(&object);
    VisAnimConfig_cl* pConfig = animator.GetAnimatorImpl()->GetConfig();
    ASSERT_NE(pConfig, nullptr);
    EXPECT_EQ(ObjectEngineEntity(object)->GetAnimConfig(), pConfig);

    // Changing models moves the object from one list of users to the other: the plane's count
    // falls to 0 and the cloud's rises to 1.
    object.SetModel(&cloud);
    EXPECT_EQ(ObjectEngineEntity(object)->GetMesh(), cloud.GetImpl()->GetMesh());
    EXPECT_EQ(ObjectEngineEntity(object)->GetCustomTextureSet(), cloud.GetImpl()->GetTextureSet());
    EXPECT_EQ(plane.GetImpl()->GetUserCount(), 0);
    EXPECT_EQ(cloud.GetImpl()->GetUserCount(), 1);
    // Cleared by hand so that finding the configuration again below proves that SetModel put it
    // back, not that it was merely left in place.
    ObjectEngineEntity(object)->SetAnimConfig(nullptr);

    // Back on the plane's mesh, the animator's configuration poses it again.
    object.SetModel(&plane);
    EXPECT_EQ(ObjectEngineEntity(object)->GetAnimConfig(), pConfig);

    // Detaching takes the mesh off the entity while the animator still exists, and the plane is
    // left without users before the locals are destroyed.
    object.SetModel(nullptr);
    EXPECT_EQ(ObjectEngineEntity(object)->GetMesh(), nullptr);
    EXPECT_EQ(plane.GetImpl()->GetUserCount(), 0);
}

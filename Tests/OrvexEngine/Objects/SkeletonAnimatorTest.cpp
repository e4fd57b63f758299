// Animators on 3D objects: the simple animator plays a sequence of the model at a time or a
// position that its user sets, seen in the recorded frame; animators attach and detach on
// their own; a model without a skeleton gives an animator with nothing to play.
#include "Tests/OrvexEngine/Objects/ModelFixture.h"

#include "OrvexEngine/Implementation/Objects/Animation/SimpleSkeletonAnimatorImpl.h"
#include "OrvexEngine/Implementation/Objects/Object3DImpl.h"
#include "OrvexEngine/Interface/Objects/Animation/SimpleSkeletonAnimator.h"
#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimation.h"
#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimationSequence.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Tests/Support/ReportCapture.h"

#include <memory>

namespace
{
class CSkeletonAnimatorTest : public CModelFixture
{
protected:
    void SetUp() override
    {
        CModelFixture::SetUp();
        m_pModel = std::make_unique<CModel3D>("Models/Plane.model");
        m_Object.SetModel(m_pModel.get());
    }
    void TearDown() override { m_Object.SetModel(nullptr); }

    const VisRecordedEntity_t* Drawn() const
    {
        m_Frame = const_cast<CSkeletonAnimatorTest*>(this)->DrawFrame();
        return m_Frame.FindEntity("Scene", m_Object.GetObject3DImpl()->GetEngineEntity());
    }

    std::unique_ptr<CModel3D> m_pModel;
    CObject3D m_Object;
    mutable VisFrameRecord_t m_Frame;
};
} // namespace

TEST_F(CSkeletonAnimatorTest, PlaysTheSequenceAtTheTimeOrPositionItsUserSets)
{
    CSimpleSkeletonAnimator animator(&m_Object);
    EXPECT_EQ(animator.GetAttachedObject(), &m_Object);
    ASSERT_NE(animator.GetSimpleImpl()->GetControl(), nullptr);
    EXPECT_EQ(animator.GetSimpleImpl()->GetControl()->m_uManualTimeFlag, 1);
    CSkeletonAnimationSequence* pRoll = m_pModel->GetAnimation()->GetSequence("Roll");

    animator.SetSequence(pRoll);
    EXPECT_EQ(animator.GetSequence(), pRoll);
    animator.SetCurrentSequenceTime(2.0f);
    EXPECT_FLOAT_EQ(animator.GetCurrentSequencePosition(), 0.5f);
    const VisRecordedEntity_t* pEntity = Drawn();
    ASSERT_NE(pEntity, nullptr);
    EXPECT_EQ(pEntity->m_sAnimSequence, "Roll");
    EXPECT_FLOAT_EQ(pEntity->m_fAnimTime, 2.0f);

    animator.SetCurrentSequencePosition(0.25f);
    EXPECT_FLOAT_EQ(animator.GetCurrentSequenceTime(), 1.0f);
    animator.SetSequence(m_pModel->GetAnimation()->GetSequence("Idle"));
    EXPECT_FLOAT_EQ(animator.GetCurrentSequenceTime(), 0.0f);
    pEntity = Drawn();
    ASSERT_NE(pEntity, nullptr);
    EXPECT_EQ(pEntity->m_sAnimSequence, "Idle");
}

TEST_F(CSkeletonAnimatorTest, SequenceOfLengthZeroHasPositionZero)
{
    VisModelData_t data = SampleModels::Plane();
    data.m_Sequences.push_back({"Still", 0.0f});
    WriteModel("Models/Still.model", data);
    CModel3D still("Models/Still.model");
    CObject3D object;
    object.SetModel(&still);
    {
        CSimpleSkeletonAnimator animator(&object);
        EXPECT_FLOAT_EQ(animator.GetCurrentSequencePosition(), 0.0f); // no sequence
        animator.SetSequence(still.GetAnimation()->GetSequence("Still"));
        animator.SetCurrentSequenceTime(3.0f);
        EXPECT_FLOAT_EQ(animator.GetCurrentSequencePosition(), 0.0f);
    }
    object.SetModel(nullptr);
}

TEST_F(CSkeletonAnimatorTest, DestroyingAnAnimatorRemovesOnlyItsOwnEntry)
{
    auto pFirst = std::make_unique<CSimpleSkeletonAnimator>(&m_Object);
    auto pSecond = std::make_unique<CSimpleSkeletonAnimator>(&m_Object);
    auto pThird = std::make_unique<CSimpleSkeletonAnimator>(&m_Object);
    CVectorSimple<CSkeletonAnimator*>& animators = m_Object.GetObject3DImpl()->GetAnimators();
    ASSERT_EQ(animators.GetCount(), 3);

    pFirst.reset();
    ASSERT_EQ(animators.GetCount(), 2);
    EXPECT_NE(animators.Find(pSecond.get()), animators.GetCount());
    EXPECT_NE(animators.Find(pThird.get()), animators.GetCount());
    // The others go on working.
    pThird->SetSequence(m_pModel->GetAnimation()->GetSequence(1));
    pThird->SetCurrentSequencePosition(0.5f);
    EXPECT_FLOAT_EQ(pThird->GetCurrentSequenceTime(), 2.0f);
    pSecond.reset();
    pThird.reset();
    EXPECT_EQ(animators.GetCount(), 0);
}

TEST_F(CSkeletonAnimatorTest, ModelWithoutSkeletonGivesAnAnimatorWithNothingToPlay)
{
    CModel3D cloud("Models/Cloud.model");
    CObject3D object;
    object.SetModel(&cloud);
    {
        CSimpleSkeletonAnimator animator(&object);
        EXPECT_EQ(animator.GetSimpleImpl()->GetControl(), nullptr);
        animator.SetSequence(nullptr);
        animator.SetCurrentSequenceTime(1.0f);
        EXPECT_FLOAT_EQ(animator.GetCurrentSequenceTime(), 0.0f);
        EXPECT_FLOAT_EQ(animator.GetCurrentSequencePosition(), 0.0f);
        EXPECT_EQ(object.GetObject3DImpl()->GetAnimators().GetCount(), 1);
    }
    EXPECT_EQ(object.GetObject3DImpl()->GetAnimators().GetCount(), 0);
    object.SetModel(nullptr);
}

TEST_F(CSkeletonAnimatorTest, ObjectThatGoesFirstDetachesItsAnimators)
{
    CReportCapture reports;
    auto pObject = std::make_unique<CObject3D>();
    pObject->SetModel(m_pModel.get());
    CSimpleSkeletonAnimator animator(pObject.get());
    pObject.reset();
    EXPECT_EQ(animator.GetAttachedObject(), nullptr);
    EXPECT_TRUE(reports.Contains("are still attached"));
}

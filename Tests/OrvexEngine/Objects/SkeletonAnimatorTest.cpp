// Animators on 3D objects: the simple animator plays a sequence of the model at a time or a
// position that its user sets, seen in the recorded frame; animators attach and detach on
// their own; a model without a skeleton gives an animator with nothing to play; the direct
// animator's bone values replace the rest pose and are drawn; an entity's own shader set with
// its effects and fifth samplers is drawn.
#include "Tests/OrvexEngine/Objects/ModelFixture.h"

#include "OrvexEngine/Implementation/Objects/Animation/SimpleSkeletonAnimatorImpl.h"
#include "OrvexEngine/Implementation/Objects/Model3DImpl.h"
#include "OrvexEngine/Interface/Objects/Animation/DirectSkeletonAnimator.h"
#include "OrvexEngine/Interface/Objects/Bone.h"
#include "OrvexEngine/Interface/Objects/Skeleton.h"
#include "Platform/Vision/Resources/VisAnimation.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Resources/VisShaderLibrary.h"
#include "OrvexEngine/Implementation/Objects/Object3DImpl.h"
#include "OrvexEngine/Interface/Objects/Animation/SimpleSkeletonAnimator.h"
#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimation.h"
#include "OrvexEngine/Interface/Objects/Animation/SkeletonAnimationSequence.h"
#include "OrvexEngine/Interface/Objects/Model3D.h"
#include "OrvexEngine/Interface/Objects/Object3D.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Tests/Support/ReportCapture.h"

#include <cmath>
#include <memory>

namespace
{
// These tests attach animators to a 3D object that shows the plane model, set times, positions or
// bone values, and compare what the animator reads back with the entity in a recorded frame. The
// fixture loads the model first and then gives it to the object; an animator is built on the
// object and enters itself in the object's list until either of them goes. Tests that need another
// model or object make their own and take the model off the object before both are destroyed.
class CSkeletonAnimatorTest : public CModelFixture
{
protected:
    void SetUp() override
    {
        CModelFixture::SetUp();
        m_pModel = std::make_unique<CModel3D>("Models/Plane.model");
        m_Object.SetModel(m_pModel.get());
    }
    // The object lets go of the model here, before the fixture's members are destroyed.
    void TearDown() override { m_Object.SetModel(nullptr); }

    // Draws a new frame and looks up the object's entity in it. The result points into m_Frame, so
    // the next call overwrites what an earlier pointer referred to, and tests fetch it again after
    // each change. The const_cast is there because DrawFrame is not const while this helper is.
    const VisRecordedEntity_t* Drawn() const
    {
        m_Frame = const_cast<CSkeletonAnimatorTest*>(this)->DrawFrame();
        return m_Frame.FindEntity("Scene", m_Object.GetObject3DImpl()->GetEngineEntity());
    }

    std::unique_ptr<CModel3D> m_pModel;
    CObject3D m_Object;
    // Mutable so that the const Drawn can store the frame, which has to outlive the pointer it
    // returns.
    mutable VisFrameRecord_t m_Frame;
};
} // namespace

// Time and position are two views of one value: position is time divided by the sequence's length.
// Roll lasts 4 s, so time 2 reads as position 0.5, and position 0.25 reads back as time 1.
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
    // The drawn time is exactly the one set, so drawing the frame did not advance it.
    EXPECT_FLOAT_EQ(pEntity->m_fAnimTime, 2.0f);

    animator.SetCurrentSequencePosition(0.25f);
    EXPECT_FLOAT_EQ(animator.GetCurrentSequenceTime(), 1.0f);
    // Changing the sequence starts the new one from time 0 and does not carry over the 1 s reached
    // in Roll.
    animator.SetSequence(m_pModel->GetAnimation()->GetSequence("Idle"));
    EXPECT_FLOAT_EQ(animator.GetCurrentSequenceTime(), 0.0f);
    pEntity = Drawn();
    ASSERT_NE(pEntity, nullptr);
    EXPECT_EQ(pEntity->m_sAnimSequence, "Idle");
}

// With a length of 0 the division of time by length has no meaning, so the position must read 0
// whatever time is set, here 3. The same holds before a sequence is chosen.
TEST_F(CSkeletonAnimatorTest, SequenceOfLengthZeroHasPositionZero)
{
    VisModelData_t data = SampleModels::Plane();
    data.m_Sequences.push_back({"Still", 0.0f});
    WriteModel("Models/Still.model", data);
    CModel3D still("Models/Still.model");
    CObject3D object;
    object.SetModel(&still);
    {
        // The inner block ends the animator's life while the object still has its model; only then
        // is the model taken off.
        CSimpleSkeletonAnimator animator(&object);
        EXPECT_FLOAT_EQ(animator.GetCurrentSequencePosition(), 0.0f); // no sequence
        animator.SetSequence(still.GetAnimation()->GetSequence("Still"));
        animator.SetCurrentSequenceTime(3.0f);
        EXPECT_FLOAT_EQ(animator.GetCurrentSequencePosition(), 0.0f);
    }
    object.SetModel(nullptr);
}

// Three animators share one object and the first in the list goes first, so the entries behind it
// have to survive the removal.
TEST_F(CSkeletonAnimatorTest, DestroyingAnAnimatorRemovesOnlyItsOwnEntry)
{
    auto pFirst = std::make_unique<CSimpleSkeletonAnimator>(&m_Object);
    auto pSecond = std::make_unique<CSimpleSkeletonAnimator>(&m_Object);
    auto pThird = std::make_unique<CSimpleSkeletonAnimator>(&m_Object);
    // A reference to the object's live list, so the counts below follow each destruction without
    // fetching it again.
    CVectorSimple<CSkeletonAnimator*>& animators = m_Object.GetObject3DImpl()->GetAnimators();
    ASSERT_EQ(animators.GetCount(), 3);

    pFirst.reset();
    ASSERT_EQ(animators.GetCount(), 2);
    // Find gives an index, and an index equal to the count means that the entry was not found.
    EXPECT_NE(animators.Find(pSecond.get()), animators.GetCount());
    EXPECT_NE(animators.Find(pThird.get()), animators.GetCount());
    // The others go on working.
    pThird->SetSequence(m_pModel->GetAnimation()->GetSequence(1));
    pThird->SetCurrentSequencePosition(0.5f);
    // Halfway through the sequence at index 1 is 2 s, so that sequence is 4 s long.
    EXPECT_FLOAT_EQ(pThird->GetCurrentSequenceTime(), 2.0f);
    pSecond.reset();
    pThird.reset();
    EXPECT_EQ(animators.GetCount(), 0);
}

// Without a skeleton no animation control is made, so the setters have nothing to act on: a null
// sequence is accepted, the time of 1 is dropped and both getters return 0.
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
        // The animator is entered in the object's list even though it can play nothing, and leaves
        // it as usual when the block ends.
        EXPECT_EQ(object.GetObject3DImpl()->GetAnimators().GetCount(), 1);
    }
    EXPECT_EQ(object.GetObject3DImpl()->GetAnimators().GetCount(), 0);
    object.SetModel(nullptr);
}

// The reverse of the usual order: the object is destroyed while the animator on the stack lives
// on. The object must clear the animator's pointer to it, or the animator's own destructor would
// later reach into a deleted object. It also reports that animators were still attached.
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

TEST_F(CSkeletonAnimatorTest, DirectBoneValuesReplaceTheRestPoseAreReadBackAndDrawn)
{
    CDirectSkeletonAnimator animator(&m_Object);
    EXPECT_EQ(animator.GetAttachedObject(), &m_Object);
    const CBone* pPropeller = m_pModel->GetSkeleton()->GetBone("Propeller");
    const CBone* pBody = m_pModel->GetSkeleton()->GetBone("Body");
    ASSERT_NE(pPropeller, nullptr);
    // Unset: the rest values (the propeller sits 4 ahead of the body).
    EXPECT_FLOAT_EQ(animator.GetBoneTranslation(pPropeller).x, 4.0f);
    EXPECT_FLOAT_EQ(animator.GetBoneRotation(pPropeller).w, 1.0f);

    // A quarter turn about z: z and w are both the square root of one half, the sine and cosine of
    // 45 degrees.
    const OrvexQuaternion qTurn(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f));
    animator.SetBoneRotation(pPropeller, qTurn);
    animator.SetBoneTranslation(pBody, OrvexVector3f(0.0f, 0.0f, 2.0f));
    // Differs from the first rotation only in the sign of w, so reading w back shows which of the
    // two values was kept. Setting the propeller again must update its entry and not add another.
    animator.SetBoneRotation(pPropeller, OrvexQuaternion(0.0f, 0.0f, std::sqrt(0.5f), -std::sqrt(0.5f)));
    EXPECT_FLOAT_EQ(animator.GetBoneRotation(pPropeller).w, -std::sqrt(0.5f)) << "the last value set";
    EXPECT_FLOAT_EQ(animator.GetBoneTranslation(pPropeller).x, 4.0f) << "its translation stays the rest one";
    EXPECT_FLOAT_EQ(animator.GetBoneTranslation(pBody).z, 2.0f);

    // A bone of another model's skeleton, or none, sets nothing.
    CModel3D other("Models/Plane.model");
    // Loading the same file again gives a separate skeleton, so its Body bone has a familiar name
    // but does not belong to this animator's model.
    ASSERT_NE(other.GetSkeleton(), m_pModel->GetSkeleton());
    animator.SetBoneRotation(other.GetSkeleton()->GetBone("Body"), qTurn);
    animator.SetBoneRotation(nullptr, qTurn);
    const VisAnimFinalSkeletalResult_cl* pResult = animator.GetAnimatorImpl()->GetFinalResult();
    ASSERT_NE(pResult, nullptr);
    // Five set calls leave two entries: the propeller's two rotations share one, the body's
    // translation has the other, and the foreign bone and the null add none. Entries stand in the
    // order in which bones were first set, so the propeller is at 0.
    EXPECT_EQ(pResult->GetCustomBones().size(), 2u);
    EXPECT_EQ(pResult->GetCustomBones()[0].m_iRotationFlags, CDirectSkeletonAnimator::CUSTOM_BONE_FLAGS);

    const VisRecordedEntity_t* pEntity = Drawn();
    ASSERT_NE(pEntity, nullptr);
    ASSERT_EQ(pEntity->m_CustomBones.size(), 2u);
    EXPECT_EQ(pEntity->m_CustomBones[0].m_iBone, pPropeller->GetIndex());
    // Each entry marks only the part that was set: the propeller has a rotation and no translation
    // of its own, and the body has a translation.
    EXPECT_TRUE(pEntity->m_CustomBones[0].m_bRotation);
    EXPECT_FALSE(pEntity->m_CustomBones[0].m_bTranslation);
    EXPECT_FLOAT_EQ(pEntity->m_CustomBones[0].m_afRotation[3], -std::sqrt(0.5f));
    EXPECT_TRUE(pEntity->m_CustomBones[1].m_bTranslation);
    EXPECT_FALSE(pEntity->m_bAnimFrozen);
    m_Object.GetObject3DImpl()->GetEngineEntity()->GetAnimConfig()->SetFrozen(true);
    // Drawn records another frame here, so the change shows up; pEntity belonged to the earlier
    // frame and is not used again.
    EXPECT_TRUE(Drawn()->m_bAnimFrozen);
}

TEST_F(CSkeletonAnimatorTest, AnEntitysOwnShaderSetIsDrawnWithItsEffectsAndFifthSamplers)
{
    // Body declares five samplers, which puts Art at index 4; Plain declares just one.
    m_Data.WriteText("Shaders/Looks.ShaderLib", "effect Body\nsampler A\nsampler B\nsampler C\nsampler D\nsampler Art\n"
                                                "effect Plain\nsampler A\n");
    ASSERT_NE(Vision::Shaders.LoadShaderLibrary("Shaders/Looks.ShaderLib"), nullptr);
    VisModelData_t data = SampleModels::Plane();
    // Two effects are given for a model of three surfaces, and the second names an effect that the
    // library does not declare. This covers both a name that cannot be found and a surface without
    // an entry.
    data.m_SurfaceEffects = {{"Body", "Map=Textures/Plane.dds"}, {"Missing", "x"}};
    WriteModel("Models/Looks.model", data);
    // A round trip: the data is written, parsed into a copy and written again, and both byte
    // arrays must match. The copy holds three effects where the source had two, because the file
    // stores one for each surface. The lambda returns a value, so it can use EXPECT but not
    // ASSERT, which needs a void function.
    ASSERT_EQ(VisModelFile::Write(data), VisModelFile::Write([&data] {
                  VisModelData_t copy;
                  std::string sError;
                  const std::vector<uint8_t> bytes = VisModelFile::Write(data);
                  EXPECT_TRUE(VisModelFile::Parse(bytes.data(), bytes.size(), copy, sError)) << sError;
                  EXPECT_EQ(copy.m_SurfaceEffects.size(), 3u) << "one a surface, the ones not given plain";
                  return copy;
              }()));
    CModel3D looks("Models/Looks.model");
    CObject3D object;
    object.SetModel(&looks);
    VDynamicMesh* pMesh = looks.GetImpl()->GetMesh();
    const VisSurface_cl* pFuselage = pMesh->GetSurface(0);
    ASSERT_NE(pFuselage->GetTechnique(), nullptr);
    EXPECT_STREQ(pFuselage->GetTechnique()->GetParameterString(), "Map=Textures/Plane.dds");
    EXPECT_EQ(pFuselage->GetTechnique()->GetShader(0)->GetEffectName(), "Body");
    EXPECT_EQ(pMesh->GetSurface(1)->GetEffectName(), "") << "an effect no library declares leaves the plain one";

    // The entity's own copy: a change reaches it alone.
    VisShaderSet_cl* pOwn = pMesh->GetShaderSet()->Clone();
    VisBaseEntity_cl* pEntity = object.GetObject3DImpl()->GetEngineEntity();
    pEntity->SetShaderSet(pOwn);
    VSmartPtr<VCompiledEffect> spArt = Vision::Shaders.CreateEffect("Body", "Map=Art", 2);
    // Index 4 is the fifth sampler. The texture goes on this effect's own shader, so only surfaces
    // given this technique show it.
    spArt->GetDefaultTechnique()->GetShader(0)->SetSamplerTexture(4, Vision::TextureManager.Load2DTexture("Textures/Propeller.dds"));
    VSmartPtr<VCompiledEffect> spPlain = Vision::Shaders.CreateEffect("Plain", "", 0);
    pOwn->Add(pMesh->GetSurface(1), spArt->GetDefaultTechnique(), VisShaderSet_cl::REPLACE_SURFACE_TECHNIQUE);
    pOwn->Add(pMesh->GetSurface(2), spPlain->GetDefaultTechnique(), VisShaderSet_cl::REPLACE_SURFACE_TECHNIQUE);
    // The same surface is added a second time on purpose: its entry is replaced, and the set stays
    // at three entries for three surfaces.
    pOwn->Add(pMesh->GetSurface(2), spPlain->GetDefaultTechnique(), VisShaderSet_cl::REPLACE_SURFACE_TECHNIQUE);
    EXPECT_EQ(pOwn->GetEntryCount(), 3) << "a surface is named once";
    // The mesh's shared set still answers with the surface's original technique, so the additions
    // stayed in the clone.
    EXPECT_EQ(pMesh->GetShaderSet()->GetTechnique(pMesh->GetSurface(1)), pMesh->GetSurface(1)->GetTechnique());
    EXPECT_STREQ(spArt->GetDefaultTechnique()->GetParameterString(), "Map=Art");

    m_Frame = DrawFrame();
    const VisRecordedEntity_t* pDrawn = m_Frame.FindEntity("Scene", pEntity);
    ASSERT_NE(pDrawn, nullptr);
    EXPECT_TRUE(pDrawn->m_bOwnShaderSet);
    // Surface 0 keeps the Body effect that came with the cloned set, while surfaces 1 and 2 show
    // the techniques added above.
    EXPECT_EQ(pDrawn->m_SurfaceEffects, (std::vector<std::string>{"Body", "Body", "Plain"}));
    EXPECT_EQ(pDrawn->m_Sampler4Textures, (std::vector<std::string>{"", "Textures/Propeller.dds", ""}));
    // Without a set of its own the entity goes back to the mesh's, so the next frame has Body on
    // surface 0 alone. That frame overwrites m_Frame, and pDrawn must not be used after it.
    pEntity->SetShaderSet(nullptr);
    m_Frame = DrawFrame();
    EXPECT_EQ(m_Frame.FindEntity("Scene", pEntity)->m_SurfaceEffects, (std::vector<std::string>{"Body", "", ""}));
    object.SetModel(nullptr);
}

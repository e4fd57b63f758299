// The motion blur on the headless engine: made, run by its node and released; its scene
// record; its fade when switched; the object mask of one frame; and the camera constants of
// the blur, which rebuild the camera's motion since the previous frame.
#include "Game/CustomRenderLoop/PostProcessComponents.h"
#include "Game/GlobalData/GlobalData.h"
#include "Game/VNEnginePlugin/EffectRegistration.h"
#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisContextCamera.h"
#include "Platform/Vision/VArchive.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisionTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Each test starts from a reset engine whose renderer slot 0 holds a forward node over a 1280 x
// 720 view. A test puts a blur on that node with AddBlur, runs Frame, and then checks what the
// engine recorded of that frame rather than any pixels.
class CMotionBlurTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VisionTestAccess::ResetEngine();
        RegisterVNEffectClasses();
        // The reset leaves the engine without data directories, so the shader library can only be
        // found after this call. The end of the first test leaves the call out to get a blur
        // without its library.
        ASSERT_TRUE(Vision::File.AddDataDirectory(SKARROW_SOURCE_DIR "/Data"));
        m_spTarget = new VisRenderContext_cl("Target");
        m_spTarget->SetRenderTarget(0, Vision::TextureManager.CreateRenderableTexture("View", 1280, 720));
        m_spTarget->SetCamera(new VisContextCamera_cl);
        m_spTarget->SetFOV(90.0f, 60.0f);
        m_spTarget->SetClipPlanes(1.0f, 1000.0f);
        m_spNode = new VForwardRenderingSystem(m_spTarget);
        Vision::Renderer.SetRendererNode(0, m_spNode);
        // The fade steps by this time: 0.02 s of a two-second fade moves the blend by 0.01 a
        // frame.
        CGlobalData::GetInstance()->m_session.m_frameTime = 0.02f;
    }
    void TearDown() override
    {
        // The renderer's slot and the fixture's own reference are both given up before the reset,
        // so the node is not carried over into a freshly reset engine.
        Vision::Renderer.SetRendererNode(0, nullptr);
        m_spNode = nullptr;
        VisionTestAccess::ResetEngine();
    }

    // A blur with the editor's defaults, on the node.
    CPostProcessMotionBlur* AddBlur()
    {
        CPostProcessMotionBlur* pBlur = new CPostProcessMotionBlur;
        // The defaults are set by name, through the same text path the editor uses, and before the
        // blur joins the node, so its first frame already runs with them.
        for (int i = 0; i < pBlur->GetVariableCount(); ++i)
            pBlur->SetVariable(pBlur->GetVariableAt(i)->GetName(), pBlur->GetVariableAt(i)->GetDefaultValue().c_str());
        m_spNode->AddPostProcessor(pBlur);
        return pBlur;
    }

    // One frame of the node; its blur passes drawn.
    std::vector<VisRecordedPassDraw_t> Frame()
    {
        // The record is emptied first, so what it holds afterwards belongs to this frame alone.
        // MaskDraws reads the same record and must therefore be called after Frame and before the
        // next one.
        VisionTestAccess::ClearFrameRecord();
        m_spNode->RenderContexts();
        std::vector<VisRecordedPassDraw_t> draws;
        // The test is on the start of the effect's name, so both "MotionBlur" and "MotionBlurLQ"
        // are taken.
        for (const VisRecordedPassDraw_t& draw : VisionTestAccess::GetOpenFrame().m_PassDraws)
            if (draw.m_sEffect.rfind("MotionBlur", 0) == 0)
                draws.push_back(draw);
        return draws;
    }

    // What the last frame drew into the object mask.
    static std::vector<VisRecordedRenderStep_t> MaskDraws()
    {
        std::vector<VisRecordedRenderStep_t> steps;
        // Both the context and the kind of step must match: model draws into other contexts and
        // other steps of the mask's context are left out.
        for (const VisRecordedRenderStep_t& step : VisionTestAccess::GetOpenFrame().m_RenderSteps)
            if (step.m_sContext == "MotionBlur mask" && step.m_eStep == VIS_STEP_MODEL)
                steps.push_back(step);
        return steps;
    }

    // Gives the four floats of a constant, or an empty vector when the draw has none of that name
    // in that table, so a comparison with four expected values then fails. The tests find
    // g_vHalfTexel in table 0 and the others in table 1.
    static std::vector<float> Constant(const VisRecordedPassDraw_t& draw, int iTable, const char* szName)
    {
        const VisRecordedConstant_t* p = draw.FindConstant(iTable, szName);
        if (!p)
            return {};
        return {p->m_af[0], p->m_af[1], p->m_af[2], p->m_af[3]};
    }

    // Held by the fixture so that it outlives an engine reset within a test; the first test builds
    // its second node on it.
    VSmartPtr<VisRenderContext_cl> m_spTarget;
    VSmartPtr<VForwardRenderingSystem> m_spNode;
};
} // namespace

TEST_F(CMotionBlurTest, ABlurIsMadeRunByItsNodeEachFrameAndReleasedWithIt)
{
    CPostProcessMotionBlur* pBlur = AddBlur();
    // Removing the blur from the node drops the node's reference. This one keeps the object alive,
    // so that IsInitialized can still be asked afterwards.
    VSmartPtr<CPostProcessMotionBlur> spKept = pBlur;
    ASSERT_TRUE(pBlur->IsInitialized());
    std::vector<VisRecordedPassDraw_t> draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_sEffect, "MotionBlur");
    EXPECT_TRUE(draws[0].m_bFullScreen);
    ASSERT_EQ(draws[0].m_Samplers.size(), 3u);
    EXPECT_EQ(draws[0].m_Samplers[0], "View") << "the node's picture";
    EXPECT_EQ(draws[0].m_Samplers[1], "Target scene depth");
    EXPECT_NE(draws[0].m_Samplers[2], "") << "the object mask";
    EXPECT_EQ(draws[0].m_sTexture, "View");
    // Half a texel is worked out over the size less one: 1280 - 1 = 1279 and 720 - 1 = 719.
    EXPECT_EQ(Constant(draws[0], 0, "g_vHalfTexel"), (std::vector<float>{0.5f / 1279.0f, 0.5f / 719.0f, 0.0f, 0.0f}));
    // With the blend at its full 1 the two strengths arrive as the plain defaults; the fade test
    // shows the rotation strength scaled.
    EXPECT_EQ(Constant(draws[0], 1, "m_fMultTranslationBlurParam"), (std::vector<float>{0.02f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Constant(draws[0], 1, "m_fMultRotationBlurParam"), (std::vector<float>{0.015f, 0.0f, 0.0f, 0.0f}));
    // The session's frame time of 0.02 does not show here; it drives the fade, not this constant.
    EXPECT_EQ(Constant(draws[0], 1, "g_fDeltaT"), (std::vector<float>{0.01f, 0.0f, 0.0f, 0.0f}))
        << "the unscaled step, at least 0.01";
    const std::vector<float> screenDist = Constant(draws[0], 1, "g_fScreenDist");
    ASSERT_FALSE(screenDist.empty());
    EXPECT_NEAR(screenDist[0], 1.0f, 1e-5f) << "1 / tan(45 degrees)";
    EXPECT_NEAR(Constant(draws[0], 1, "g_fAspectRatio")[0], 1280.0f / 720.0f, 1e-5f);

    // The split screen's smaller views take the low-quality pass.
    pBlur->CreateShaders(true);
    // Each call to Frame clears the record and draws anew, so this line and the next check two
    // separate frames, both with the low-quality pass.
    ASSERT_EQ(Frame().size(), 1u);
    EXPECT_EQ(Frame()[0].m_sEffect, "MotionBlurLQ");

    // Taken out of its node, it lets its pass and textures go and is not run.
    m_spNode->RemovePostProcessor(pBlur);
    EXPECT_FALSE(pBlur->IsInitialized());
    // The node still runs its frame here; only the blur's draws are gone.
    EXPECT_TRUE(Frame().empty());
    // A blur without its library stays uninitialised.
    VisionTestAccess::ResetEngine();
    // The effect classes are registered again because the engine was reset, but no data directory
    // is added, which leaves the library out of reach.
    RegisterVNEffectClasses();
    VSmartPtr<VForwardRenderingSystem> spNode = new VForwardRenderingSystem(m_spTarget);
    CPostProcessMotionBlur* pLost = new CPostProcessMotionBlur;
    spNode->AddPostProcessor(pLost);
    EXPECT_FALSE(pLost->IsInitialized());
    // This node is in no renderer slot, so it is run directly. The whole record is checked, not
    // just draws whose name begins with MotionBlur.
    spNode->RenderContexts();
    EXPECT_TRUE(VisionTestAccess::GetOpenFrame().m_PassDraws.empty());
}

TEST_F(CMotionBlurTest, ItsRecordIsReadAndWrittenAndABadOneIsAFault)
{
    VArchive out;
    CPostProcessMotionBlur written;
    written.SetVariable("m_fAddDirBlurParam", "0.75");
    // The slot counts from one: slot 1 is the node that SetUp put at index 0, as the owner check
    // after the reading shows. The written blur itself never joins a node.
    written.SetOwnerSlot(1);
    written.Serialize(out);
    const std::vector<uint8_t> bytes = out.GetBytes();
    // The record is 17 bytes long. The version is the first of them, which is why the loop below
    // can spoil it by writing to index 0.
    EXPECT_EQ(bytes.size(), 1u + 4u + 12u);

    VSmartPtr<CPostProcessMotionBlur> spRead = new CPostProcessMotionBlur;
    VArchive in(bytes.data(), bytes.size(), "Scene.vscene");
    // The same method reads or writes depending on the archive. Reading also puts the blur on the
    // node its slot names, without a call to AddPostProcessor, and that makes it initialised.
    spRead->Serialize(in);
    EXPECT_FALSE(in.HasError()) << in.GetError();
    EXPECT_EQ(spRead->GetVariableValue("m_fAddDirBlurParam"), "0.75");
    EXPECT_EQ(spRead->GetOwner(), m_spNode.GetPtr());
    EXPECT_TRUE(spRead->IsInitialized());

    // Only the version byte changes while the rest stays valid, so the fault comes from the
    // version alone. Such a blur must not reach the node, although its slot names an existing one.
    for (uint8_t uVersion : {0, 2})
    {
        std::vector<uint8_t> bad = bytes;
        bad[0] = uVersion;
        VSmartPtr<CPostProcessMotionBlur> spBad = new CPostProcessMotionBlur;
        VArchive badIn(bad.data(), bad.size(), "Scene.vscene");
        spBad->Serialize(badIn);
        EXPECT_NE(badIn.GetError().find("motion blur record version"), std::string::npos) << badIn.GetError();
        EXPECT_EQ(spBad->GetOwner(), nullptr);
    }
}

TEST_F(CMotionBlurTest, SwitchedOffItFadesOutOverItsFadeTimeOrAtOnce)
{
    CPostProcessMotionBlur* pBlur = AddBlur();
    // A fade of 0.01 s or less switches at once: the next frame draws nothing.
    pBlur->SetActive(false, true, 0.01f);
    // The blend is 0 as soon as the call returns, before any frame has run.
    EXPECT_EQ(pBlur->GetBlend(), 0.0f);
    EXPECT_TRUE(Frame().empty());
    pBlur->SetActive(true, true, 0.0f);
    EXPECT_EQ(Frame().size(), 1u);

    // Two seconds at 50 frames a second: 0.01 a frame, and the strength follows the blend.
    pBlur->SetActive(false, true, 2.0f);
    // The expected blend, kept alongside the blur's own: 0.99, 0.98 and 0.97 after the three
    // frames.
    float fBlend = 1.0f;
    for (int iFrame = 0; iFrame < 3; ++iFrame)
    {
        // The frame runs before the comparison because the blend moves during the frame, and the
        // draw already uses the moved value: 0.015 x 0.99 = 0.01485 in the first one.
        const std::vector<VisRecordedPassDraw_t> draws = Frame();
        fBlend -= 0.01f;
        EXPECT_NEAR(pBlur->GetBlend(), fBlend, 1e-5f);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_NEAR(Constant(draws[0], 1, "m_fMultRotationBlurParam")[0], 0.015f * fBlend, 1e-6f);
    }
    // Back on: it fades in again from where it was.
    pBlur->SetActive(true, true, 2.0f);
    Frame();
    // The blend goes from 0.97 to 0.98. A fade that restarted from 0 would give 0.01 instead.
    EXPECT_NEAR(pBlur->GetBlend(), fBlend + 0.01f, 1e-5f);
}

TEST_F(CMotionBlurTest, AnObjectAddedOnceIsInTheMaskForExactlyOneFrame)
{
    CPostProcessMotionBlur* pBlur = AddBlur();
    VSmartPtr<VisBaseEntity_cl> spBomb = new VisBaseEntity_cl;
    spBomb->SetPosition(1.0f, 2.0f, 3.0f);
    VSmartPtr<VisBaseEntity_cl> spPropeller = new VisBaseEntity_cl;
    EXPECT_TRUE(pBlur->AddBlurredObject(spBomb));
    EXPECT_FALSE(pBlur->AddBlurredObject(spBomb)) << "once a frame";
    EXPECT_TRUE(pBlur->AddBlurredObject(spPropeller));
    // The return value is the number of objects left: the bomb remains, so 1. Removing the
    // propeller again changes nothing and gives the same 1.
    EXPECT_EQ(pBlur->RemoveBlurredObject(spPropeller), 1);
    EXPECT_EQ(pBlur->RemoveBlurredObject(spPropeller), 1) << "not there: the count";

    Frame();
    std::vector<VisRecordedRenderStep_t> mask = MaskDraws();
    ASSERT_EQ(mask.size(), 1u) << "one pass of the mask technique";
    // The position identifies the bomb, the only object still listed, which was put at (1, 2, 3).
    EXPECT_EQ(mask[0].m_vPosition.x, 1.0f);
    EXPECT_EQ(mask[0].m_vPosition.z, 3.0f);
    // The frame empties the list after drawing it, so an object has to be added again for each
    // frame in which it should be masked.
    EXPECT_TRUE(pBlur->GetBlurredObjects().empty());
    Frame();
    EXPECT_TRUE(MaskDraws().empty());

    // Without the mask flag nothing is drawn into it and the lists wait for the world.
    pBlur->SetActive(true, false, 0.0f);
    pBlur->AddBlurredObject(spBomb);
    Frame();
    EXPECT_TRUE(MaskDraws().empty());
    // The object was accepted and is still listed after the frame, since only a frame that draws
    // the mask uses the list up.
    EXPECT_EQ(pBlur->GetBlurredObjects().size(), 1u);
    // Switching empties them.
    pBlur->SetActive(true, true, 0.0f);
    EXPECT_TRUE(pBlur->GetBlurredObjects().empty());
}

TEST_F(CMotionBlurTest, TheBlurRebuildsTheCamerasMotionFromThePreviousFrame)
{
    CPostProcessMotionBlur* pBlur = AddBlur();
    // This is the share of the distance moved by which the previous position is pushed back, so
    // 0.5 makes half of each move show in g_vPrevCamPos.
    ASSERT_TRUE(pBlur->SetVariable("m_fAddDirBlurParam", "0.5"));
    VisContextCamera_cl* pCamera = m_spTarget->GetCamera();
    pCamera->SetPosition(0.0f, 0.0f, 10.0f);
    // The first frame's previous camera is the origin with zero vectors.
    std::vector<VisRecordedPassDraw_t> draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(Constant(draws[0], 1, "g_vCamPos"), (std::vector<float>{0.0f, 0.0f, 10.0f, 0.0f}));
    EXPECT_EQ(Constant(draws[0], 1, "g_vCamDir"), (std::vector<float>{1.0f, 0.0f, 0.0f, 0.0f}));
    // Right is the second axis negated: (0, 1, 0) becomes (-0, -1, -0). The sign of a zero does
    // not matter, since -0 compares equal to 0.
    EXPECT_EQ(Constant(draws[0], 1, "g_vCamRight"), (std::vector<float>{-0.0f, -1.0f, -0.0f, 0.0f}));
    EXPECT_EQ(Constant(draws[0], 1, "g_vCamUp"), (std::vector<float>{0.0f, 0.0f, 1.0f, 0.0f}));
    // 10 moved: the previous position is pushed back 5 along the present direction.
    EXPECT_EQ(Constant(draws[0], 1, "g_vPrevCamPos"), (std::vector<float>{-5.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Constant(draws[0], 1, "g_vPrevCamDir"), (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}));

    // The next frame's previous camera is this one, with w 1.
    pCamera->SetPosition(4.0f, 0.0f, 10.0f);
    draws = Frame();
    ASSERT_EQ(draws.size(), 1u);
    // The camera moved 4 along x, so the earlier position (0, 0, 10) goes back by 4 x 0.5 = 2
    // along x, to (-2, 0, 10).
    EXPECT_EQ(Constant(draws[0], 1, "g_vPrevCamPos"), (std::vector<float>{-2.0f, 0.0f, 10.0f, 1.0f}));
    EXPECT_EQ(Constant(draws[0], 1, "g_vPrevCamDir"), (std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Constant(draws[0], 1, "g_vPrevCamUp"), (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f}));
    // A rolled camera: its up and right come from its rotation's third and second axes.
    VisMatrix3x3_cl mRolled;
    // Entries are given as row and column, and the columns are the axes: forward stays (1, 0, 0),
    // the second becomes (0, 0, 1) and the third (0, -1, 0). Up is the third as it is, right the
    // second negated, so (0, 0, -1).
    mRolled(0, 0) = 1.0f;
    mRolled(2, 1) = 1.0f;
    mRolled(1, 2) = -1.0f;
    mRolled(1, 1) = 0.0f;
    mRolled(2, 2) = 0.0f;
    pCamera->SetRotationMatrix(mRolled);
    ASSERT_TRUE(pBlur->SetVariable("m_fMultRotationBlurParam", "0.5"));
    const std::vector<VisRecordedPassDraw_t> rolled = Frame();
    ASSERT_EQ(rolled.size(), 1u);
    EXPECT_EQ(Constant(rolled[0], 1, "g_vCamUp"), (std::vector<float>{0.0f, -1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Constant(rolled[0], 1, "g_vCamRight"), (std::vector<float>{-0.0f, -0.0f, -1.0f, 0.0f}));
    EXPECT_EQ(Constant(rolled[0], 1, "g_fDebugValue"), (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f}))
        << "the debug value has no variable: an edit sets it to 0";
    const std::vector<float> screenDist = Constant(rolled[0], 1, "g_fScreenDist");
    ASSERT_EQ(screenDist.size(), 4u);
    // A single number fills only the first component; the other three must be 0.
    EXPECT_EQ((std::vector<float>{screenDist[1], screenDist[2], screenDist[3]}), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    // Taken from the frame before the roll. The camera stood at (4, 0, 10), which does not enter
    // the corner: it is relative to the view, with x = -1000 x tan(45 degrees), y = 1000 x tan(30
    // degrees), about 577.35, and z the far distance.
    const std::vector<float> corner = Constant(draws[0], 1, "g_vFarTopLeftCornerVPos");
    ASSERT_EQ(corner.size(), 4u);
    EXPECT_NEAR(corner[0], -1000.0f, 1e-2f);
    EXPECT_NEAR(corner[1], 1000.0f * std::tan(30.0f * 3.14159265f / 180.0f), 1e-2f);
    EXPECT_EQ(corner[2], 1000.0f);
}

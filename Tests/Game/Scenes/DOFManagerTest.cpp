// The depth-of-field manager over the renderer's depth-of-field component: nothing without the
// component, the attached parameters on enabling, a focus blend with its eased values, a blend
// to a blur radius below 1 switching the effect off, requests ignored in split screen or with
// a blur radius below 1.
#include "Game/Cameras/DOFManager.h"
#include "OrvexEngine/Interface/Engine/OrvexEngine.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "OrvexEngine/Interface/Objects/Entity3D.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisPostProcessing.h"
#include "Platform/Vision/VisFrameRecordFile.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisVideo.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Gives each test a rendering node of its own at index 0 with one depth-of-field component
// attached. The tests build their managers afterwards, so a manager meets whatever node the test
// has left at that index.
class CDOFManagerTest : public CEngineFixture
{
protected:
    void SetUp() override
    {
        CEngineFixture::SetUp();
        CreateEngine();
        // The node in place is kept before it is replaced, as TearDown has to hand it back to the
        // renderer.
        m_spSaved = Vision::Renderer.GetRendererNode(0);
        m_spTarget = new VisRenderContext_cl("DofView");
        m_spNode = new VForwardRenderingSystem(m_spTarget);
        m_pDof = new VPostProcessDepthOfField;
        // GetParam counts these from 0, so the tests read 50 as GetParam(1) and 2 as GetParam(2).
        m_pDof->SetParams(100.0f, 50.0f, 2.0f);
        m_spNode->AddPostProcessor(m_pDof);
        Vision::Renderer.SetRendererNode(0, m_spNode);
    }
    void TearDown() override
    {
        // The renderer gets its old node back before the references to the test's node and context
        // are dropped. The layout is reset too, since a test may end in split screen and the next
        // one would then have its requests ignored.
        Vision::Renderer.SetRendererNode(0, m_spSaved);
        GetOrvexEngine()->GetRenderManager()->SetScreenLayout(SCREEN_LAYOUT_SINGLE);
        m_spSaved = nullptr;
        m_spNode = nullptr;
        m_spTarget = nullptr;
        CEngineFixture::TearDown();
    }

    VSmartPtr<IVRendererNode> m_spSaved;
    VSmartPtr<VisRenderContext_cl> m_spTarget;
    VSmartPtr<VForwardRenderingSystem> m_spNode;
    VPostProcessDepthOfField* m_pDof = nullptr; // the node's
};
} // namespace

TEST_F(CDOFManagerTest, WithoutAComponentNothingHappens)
{
    // Taken away before the manager is built, so it finds no component from the start.
    Vision::Renderer.SetRendererNode(0, nullptr);
    CDOFManager dof(nullptr);
    EXPECT_FALSE(dof.HasEffect());
    dof.SetEnabled(true, 0.0f);
    dof.Update(0.1f);
    EXPECT_FALSE(dof.IsRunning());
    EXPECT_TRUE(dof.IsEnabled()) << "what was asked is kept";
}

TEST_F(CDOFManagerTest, EnablingSendsTheAttachedValuesAndAFocusBlendEasesToItsTargets)
{
    CDOFManager dof(nullptr);
    ASSERT_TRUE(dof.HasEffect());
    EXPECT_FALSE(m_pDof->IsActive()) << "attached, the effect starts off";
    dof.SetEnabled(true, 1.0f);
    EXPECT_TRUE(m_pDof->IsActive());
    EXPECT_FLOAT_EQ(m_pDof->GetParam(1), 50.0f);
    dof.SetEnabled(true, 1.0f);
    EXPECT_TRUE(dof.IsRunning()) << "a second enable changes nothing";
    // A blur radius below 1 is no focus request.
    CEntity3D object;
    // Refused although the effect is on and an object is given: after the update the blur is still
    // the attached 2, not on its way to 0.5.
    dof.SetFocusPoint(&object, 10.0f, 0.5f, 1.0f);
    dof.Update(0.1f);
    EXPECT_FLOAT_EQ(m_pDof->GetParam(2), 2.0f);
    dof.SetFocusPoint(&object, 10.0f, 6.0f, 1.0f);
    struct SCase
    {
        float m_fDt;
        float m_fFactor; // of the way to the targets
    };
    // The steps add up to 0.25, 0.5 and 1 s of a one-second blend. The factors ease in rather than
    // follow the time: a quarter of the time gives 2 * 0.25 * 0.25 = 0.125 of the way. The focus
    // depth thus goes 45, 30, 10 and the blur 2.5, 4, 6.
    for (const SCase& c : {SCase{0.25f, 0.125f}, SCase{0.25f, 0.5f}, SCase{0.5f, 1.0f}})
    {
        dof.Update(c.m_fDt);
        EXPECT_NEAR(m_pDof->GetParam(1), 50.0f + (10.0f - 50.0f) * c.m_fFactor, 1e-3f);
        EXPECT_NEAR(m_pDof->GetParam(2), 2.0f + (6.0f - 2.0f) * c.m_fFactor, 1e-3f);
    }
    // A blend ending below a blur radius of 1 switches the effect off.
    dof.SetFocusPoint(&object, 10.0f, 1.0f, 0.0f);
    dof.SetParam3(0.5f);
    dof.SetEnabled(false, 1.0f);
    EXPECT_TRUE(m_pDof->IsActive()) << "on through the fade";
    // 0.5 s and 0.6 s together pass the one-second fade, so the effect may go off only in the
    // second update.
    dof.Update(0.5f);
    dof.Update(0.6f);
    EXPECT_FALSE(m_pDof->IsActive());
    EXPECT_FALSE(dof.IsRunning());
}

TEST_F(CDOFManagerTest, OffWithoutATimeIsAtOnceAndSplitScreenTakesNoRequest)
{
    CDOFManager dof(nullptr);
    // With a time of 0 both calls take effect by themselves: no Update runs in this test.
    dof.SetEnabled(true, 0.0f);
    dof.SetEnabled(false, 0.0f);
    EXPECT_FALSE(m_pDof->IsActive());
    EXPECT_FALSE(dof.IsRunning());
    CRenderManager* pRender = GetOrvexEngine()->GetRenderManager();
    ASSERT_NE(pRender, nullptr);
    // The layout changes after the manager was built, so the manager has to look at it on each
    // request and not just once in its constructor.
    pRender->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
    dof.SetEnabled(true, 0.0f);
    EXPECT_FALSE(m_pDof->IsActive());
    CEntity3D object;
    dof.SetFocusPoint(&object, 10.0f, 6.0f, 1.0f);
    EXPECT_FALSE(dof.IsRunning());
}

// A request the manager ignores leaves the focus where it was: no effect on the renderer, a
// blur radius below 1, or a split screen.
TEST_F(CDOFManagerTest, AnIgnoredFocusRequestKeepsTheFocusObject)
{
    enum EWhy
    {
        NO_EFFECT,
        BLUR_BELOW_ONE,
        SPLIT_SCREEN
    };
    for (EWhy eWhy : {NO_EFFECT, BLUR_BELOW_ONE, SPLIT_SCREEN})
    {
        SCOPED_TRACE(eWhy);
        // Set anew in each pass: the first pass takes the node away and the later ones need its
        // component back.
        Vision::Renderer.SetRendererNode(0, eWhy == NO_EFFECT ? nullptr : m_spNode.GetPtr());
        CDOFManager dof(nullptr);
        CEntity3D focused;
        CEntity3D other;
        if (eWhy != NO_EFFECT)
        {
            // A valid request first, so that the later ones have a focus object to lose. Without
            // the effect even this one would be ignored, which is why null is expected there.
            dof.SetFocusPoint(&focused, 10.0f, 6.0f, 0.0f);
            ASSERT_EQ(dof.GetFocusObject(), &focused);
        }
        if (eWhy == SPLIT_SCREEN)
            GetOrvexEngine()->GetRenderManager()->SetScreenLayout(SCREEN_LAYOUT_SPLIT_VERTICAL);
        // Just one condition is wrong in each pass; the object, the distance and the time would
        // otherwise make a valid request.
        dof.SetFocusPoint(&other, 20.0f, eWhy == BLUR_BELOW_ONE ? 0.5f : 6.0f, 1.0f);
        EXPECT_EQ(dof.GetFocusObject(), eWhy == NO_EFFECT ? nullptr : &focused);
        // A null object is ignored in the same way: it must not clear the focus kept from before.
        dof.SetFocusPoint(nullptr, 20.0f, eWhy == BLUR_BELOW_ONE ? 0.5f : 6.0f, 1.0f);
        EXPECT_EQ(dof.GetFocusObject(), eWhy == NO_EFFECT ? nullptr : &focused);
        GetOrvexEngine()->GetRenderManager()->SetScreenLayout(SCREEN_LAYOUT_SINGLE);
    }
}

// What the manager sets is what the frame record of the node's screen shows.
TEST_F(CDOFManagerTest, TheFrameRecordShowsTheDepthOfFieldAsTheManagerSetsIt)
{
    // Draws a single frame through the node and returns its record as text. The record is cleared
    // first, so a line from an earlier frame cannot satisfy a search.
    const auto DrawNode = [this]() {
        VisionTestAccess::ClearFrameRecord();
        Vision::Renderer.BeginRendering();
        Vision::Renderer.SetCurrentRendererNode(m_spNode);
        m_spNode->RenderContexts();
        Vision::Renderer.ResetLastRendererNode();
        Vision::Renderer.EndRendering();
        Vision::Video.UpdateScreen();
        return VisFrameRecordFile::FormatFrame(VisionTestAccess::GetLastFrame());
    };
    CDOFManager dof(nullptr);
    dof.SetEnabled(true, 0.0f);
    dof.SetParam1(80.0f);
    std::string sLines = DrawNode();
    // 80 comes from SetParam1, 50 and 2 are still the attached values. The spaces at both ends
    // keep the search from matching part of a longer number.
    EXPECT_NE(sLines.find(" dof=1 focus=80 focus_depth=50 blur=2 "), std::string::npos) << sLines;
    dof.SetEnabled(false, 0.0f);
    sLines = DrawNode();
    EXPECT_EQ(sLines.find("dof=1"), std::string::npos) << sLines;
    // The screen's own line has to be there, otherwise an empty record would also pass the check
    // above.
    EXPECT_NE(sLines.find("screen=1 "), std::string::npos) << sLines;
}

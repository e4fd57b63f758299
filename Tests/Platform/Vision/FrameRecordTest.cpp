// The frame record: typed records per frame, closed by the present, in a bounded history whose
// drops are counted; and the state a reset of the engine leaves.
#include "Tests/Platform/Vision/VisionFixture.h"
#include "Tests/Support/FrameRecordPrinting.h"

#include "Platform/Vision/Scene/VisBaseEntity.h"
#include "Platform/Vision/Scene/VisMirrorManager.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisGame.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisRender2DInterface.h"
#include "Platform/Vision/VisRenderLoopHelper.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisVideo.h"

#include <cmath>
#include <vector>

namespace
{
// Runs rendering calls, or the recorder's own Record functions, and reads back what was recorded.
// Calls gather in a single open frame; Video.UpdateScreen or RecordPresent closes it into the
// history that GetFrames and GetLastFrame read, and the next open frame begins. The record, the
// renderer and the callbacks are shared state, not members of the fixture, so expectations such as
// a first frame numbered 1 hold only if a test begins with a fresh record. The later tests use the
// same fixture for entities, renderer nodes, field of view and the engine reset.
class CFrameRecordTest : public CVisionTest
{
protected:
    // Tests that skip this have opened no window of their own; the desktop case of
    // CNodeFieldOfViewTest depends on that.
    void OpenWindow(int iWidth, int iHeight)
    {
        VVideoConfig config;
        config.m_iXRes = iWidth;
        config.m_iYRes = iHeight;
        VisHeadlessWindow::Open(config, 0);
    }

    // One frame that clears to the colour and presents.
    static void ClearAndPresent(uint32_t uColour)
    {
        // The colour doubles as a tag: tests pass a different value per frame and read it back
        // from m_Clears[0] to tell which frames were kept. The clear must come before
        // UpdateScreen, or it would land in the following frame.
        Vision::Renderer.ClearScreen(uColour, 1.0f, 1.0f);
        Vision::Video.UpdateScreen();
    }
};

TEST_F(CFrameRecordTest, ThePresentClosesTheFrameWithEverythingDrawnSinceTheLastOne)
{
    OpenWindow(640, 480);
    Vision::Renderer.BeginRendering();
    // The alpha of 0.5 differs from the 1.0 after it, so the check on m_fAlpha would notice the
    // two arguments being mixed up.
    Vision::Renderer.ClearScreen(0x102030u, 0.5f, 1.0f);
    Vision::Renderer.Set2DMode(true);
    IVRender2DInterface* p2D = Vision::RenderLoopHelper.BeginOverlayRendering();
    // The first four numbers are edges, not a position and a size: the right edge is read back as
    // 110, where a width would have given 120.
    p2D->DrawTexturedQuad(10.0f, 20.0f, 110.0f, 40.0f, nullptr, 0.0f, 0.0f, 1.0f, 1.0f, 0x80FFFFFFu,
                          VSimpleRenderState_t(VIS_TRANSP_ALPHA, 0x84));
    Vision::RenderLoopHelper.EndOverlayRendering();
    Vision::Renderer.Set2DMode(false);
    Vision::Renderer.EndRendering();
    // EndRendering does not close a frame. The quad is already in the open frame while the history
    // is still empty.
    EXPECT_TRUE(VisionTestAccess::GetFrames().empty()) << "nothing is presented yet";
    EXPECT_EQ(VisionTestAccess::GetOpenFrame().m_Draws2D.size(), 1u);

    Vision::Video.UpdateScreen();
    // A second, much smaller frame shows that numbering goes on to 2 and that the clear recorded
    // first in it is its own.
    ClearAndPresent(0x000000u);

    const std::vector<VisFrameRecord_t> frames = VisionTestAccess::GetFrames();
    // An assertion rather than an expectation, because the lines below index into the list and
    // must not run if it is shorter.
    ASSERT_EQ(frames.size(), 2u);
    const VisFrameRecord_t& first = frames[0];
    EXPECT_TRUE(first.m_bPresented);
    EXPECT_EQ(first.m_uNumber, 1u);
    // The present is the last call of the frame it closes, not the first of the next one.
    // Set2DMode(true) and Set2DMode(false) appear as the begin and end of 2D, so the pairs nest in
    // the order they were made.
    EXPECT_EQ(first.GetCallSequence(),
              (std::vector<VisRecordedCall_e>{VIS_CALL_BEGIN_RENDERING, VIS_CALL_CLEAR, VIS_CALL_BEGIN_2D,
                                              VIS_CALL_BEGIN_OVERLAY, VIS_CALL_DRAW_2D, VIS_CALL_END_OVERLAY,
                                              VIS_CALL_END_2D, VIS_CALL_END_RENDERING, VIS_CALL_PRESENT}));
    ASSERT_EQ(first.m_Clears.size(), 1u);
    EXPECT_EQ(first.m_Clears[0].m_uColour, 0x102030u);
    EXPECT_EQ(first.m_Clears[0].m_fAlpha, 0.5f);
    const std::vector<VisDraw2D_t> quads = first.GetDraws2D(VIS_DRAW2D_TEXTURED_QUAD);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].m_fRight, 110.0f);
    EXPECT_EQ(quads[0].m_uColour, 0x80FFFFFFu);
    // Overlay passes are numbered from 0 within a frame; -1 marks a draw outside any pass.
    EXPECT_EQ(quads[0].m_iOverlayPass, 0);
    EXPECT_EQ(frames[1].m_uNumber, 2u);
    EXPECT_EQ(frames[1].m_Clears[0].m_uColour, 0x000000u);
    EXPECT_TRUE(VisionTestAccess::GetOpenFrame().m_Calls.empty());
    EXPECT_TRUE(VisionTestAccess::GetReports().empty());
}

TEST_F(CFrameRecordTest, TheHistoryKeepsTheNewestFramesAndCountsTheOnesItDrops)
{
    EXPECT_EQ(VisionTestAccess::GetFrameHistoryCapacity(), VisFrameRecord::DEFAULT_HISTORY_FRAMES);
    // With room for three, five presents leave frames 3, 4 and 5 in the history, oldest first, and
    // count frames 1 and 2 as dropped.
    VisionTestAccess::SetFrameHistoryCapacity(3);
    // Starting at 1 makes each frame's clear colour equal to its frame number, so both can be
    // checked against the same value.
    for (uint32_t uFrame = 1; uFrame <= 5; ++uFrame)
        ClearAndPresent(uFrame);

    const std::vector<VisFrameRecord_t> frames = VisionTestAccess::GetFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].m_uNumber, 3u);
    EXPECT_EQ(frames[0].m_Clears[0].m_uColour, 3u);
    EXPECT_EQ(frames[2].m_uNumber, 5u);
    EXPECT_EQ(VisionTestAccess::GetLastFrame().m_uNumber, 5u);
    EXPECT_EQ(VisionTestAccess::GetDroppedFrameCount(), 2u);

    // A smaller history drops at once, and says so in the count.
    VisionTestAccess::SetFrameHistoryCapacity(1);
    // Going from three to one drops frames 3 and 4 and keeps 5, which takes the count from 2 to 4.
    EXPECT_EQ(VisionTestAccess::GetFrames().size(), 1u);
    EXPECT_EQ(VisionTestAccess::GetDroppedFrameCount(), 4u);
    VisionTestAccess::ClearFrameRecord();
    // Clearing starts the count again from zero; the frame it removes is not counted as dropped.
    EXPECT_EQ(VisionTestAccess::GetDroppedFrameCount(), 0u);
    EXPECT_TRUE(VisionTestAccess::GetFrames().empty());
}

TEST_F(CFrameRecordTest, AFrameThatReusesTheRoomOfADroppedOneStartsEmpty)
{
    // With one frame kept, each present pushes the previous frame out, and that frame's lists
    // become the room of the next open one: nothing of it may show in the new frame.
    OpenWindow(640, 480);
    // The first present keeps frame 1 and the second pushes it out, so frame 3, the one checked
    // below, is built in the lists that held the triangles.
    VisionTestAccess::SetFrameHistoryCapacity(1);
    const VisVertex2D_t aTriangle[3] = {};
    IVRender2DInterface* p2D = Vision::RenderLoopHelper.BeginOverlayRendering();
    p2D->SetDrawLabel(7, u"Old text", "Fonts/Old.fnt");
    // Three draws with vertices against the single quad of frame 3: a leftover entry would show in
    // the number of draws.
    for (int i = 0; i < 3; ++i)
        p2D->DrawTriangleList(3, aTriangle, nullptr, VSimpleRenderState_t());
    Vision::RenderLoopHelper.EndOverlayRendering();
    ClearAndPresent(0x01u);
    ClearAndPresent(0x02u);

    p2D = Vision::RenderLoopHelper.BeginOverlayRendering();
    // The label goes with the quad drawn after it, which must carry this priority, text and font
    // and not those set for frame 1.
    p2D->SetDrawLabel(2, u"New", "Fonts/New.fnt");
    p2D->DrawTexturedQuad(1.0f, 2.0f, 3.0f, 4.0f, nullptr, 0.0f, 0.0f, 1.0f, 1.0f, 0xFF00FF00u, VSimpleRenderState_t());
    Vision::RenderLoopHelper.EndOverlayRendering();
    ClearAndPresent(0x03u);

    const VisFrameRecord_t last = VisionTestAccess::GetLastFrame();
    EXPECT_EQ(last.m_uNumber, 3u);
    ASSERT_EQ(last.m_Clears.size(), 1u);
    EXPECT_EQ(last.m_Clears[0].m_uColour, 0x03u);
    ASSERT_EQ(last.m_Draws2D.size(), 1u) << "the dropped frame's triangles are gone";
    EXPECT_EQ(last.m_Draws2D[0].m_eKind, VIS_DRAW2D_TEXTURED_QUAD);
    EXPECT_EQ(last.m_Draws2D[0].m_uColour, 0xFF00FF00u);
    EXPECT_EQ(last.m_Draws2D[0].m_sText, u"New");
    EXPECT_EQ(last.m_Draws2D[0].m_sFont, "Fonts/New.fnt");
    EXPECT_EQ(last.m_Draws2D[0].m_iPriority, 2);
    // A textured quad has no vertex list, so any vertex found here would come from an earlier
    // triangle draw.
    EXPECT_TRUE(last.m_Draws2D[0].m_Vertices.empty());
    EXPECT_EQ(last.GetCallSequence(), (std::vector<VisRecordedCall_e>{VIS_CALL_BEGIN_OVERLAY, VIS_CALL_DRAW_2D,
                                                                     VIS_CALL_END_OVERLAY, VIS_CALL_CLEAR,
                                                                     VIS_CALL_PRESENT}));
    // The third present has pushed frame 2 out in turn. The open frame already has its number, one
    // above the last presented, but its presented flag and game frame are back at their starting
    // values.
    const VisFrameRecord_t open = VisionTestAccess::GetOpenFrame();
    EXPECT_TRUE(open.m_Draws2D.empty());
    EXPECT_FALSE(open.m_bPresented) << "the room only, not the dropped frame's state";
    EXPECT_EQ(open.m_uGameFrame, 0u);
    EXPECT_EQ(open.m_uNumber, 4u);
}

// The room a frame's lists took stays with the record: once the history is full, the frame a
// present pushes out lends every list's room to the next open frame, so the record holds as
// many bytes just after a present as just before it (the frames here hold nothing beyond their
// lists: short names, no vertex or text lists of their own).
TEST_F(CFrameRecordTest, APresentHandsTheRoomOfEveryListOfTheFramePushedOutToTheNextOne)
{
    VisionTestAccess::SetFrameHistoryCapacity(2);
    std::vector<VisRecordedEntity_t> entities(3);
    // Fills the lists of a frame through the recorder directly, without engine objects. Each frame
    // gets the same calls and counts, so a difference in bytes can only come from room that was
    // given up or newly taken.
    auto RecordFrame = [&entities] {
        VisFrameRecord::RecordCall(VIS_CALL_BEGIN_RENDERING);
        VisFrameRecord::RecordPhase(VIS_PHASE_PHYSICS);
        VisFrameRecord::RecordNode(VisRecordedNode_t());
        VisRecordedContext_t context;
        context.m_sName = "Scene";
        // The names are set again for each frame, so the recorded entities match whatever an
        // earlier RecordContext did with the shared vector.
        for (VisRecordedEntity_t& entity : entities)
            entity.m_sMesh = "M.model";
        VisFrameRecord::RecordContext(context, entities, entities.size(), std::vector<VisRecordedStaticGeometry_t>(2),
                                      std::vector<VisRecordedMeshObject_t>(2));
        VisFrameRecord::RecordMeshDraw(VisRecordedMeshDraw_t());
        VisFrameRecord::RecordDebugBox(VisRecordedDebugBox_t());
        VisRecordedDebugText_t text;
        text.m_sText = "[0] t";
        VisFrameRecord::RecordDebugText(text);
        VisFrameRecord::RecordClear(VisRecordedClear_t());
        VisFrameRecord::RecordBeginOverlay(VisOverlayPass_t());
        VisFrameRecord::RecordEndOverlay();
        VisFrameRecord::RecordResolve(VisRecordedResolve_t());
        VisFrameRecord::RecordMovie(VisRecordedMovie_t());
        VisFrameRecord::RecordRenderLoop(VisRecordedRenderLoop_t());
        VisFrameRecord::RecordPostProcess(VisRecordedPostProcess_t());
        VisFrameRecord::RecordParticleDraw(VisRecordedParticleDraw_t());
    };
    // Presents 1 and 2 fill the history and present 3 pushes frame 1 out, so the fourth frame is
    // already recorded in lent room.
    for (unsigned int uFrame = 1; uFrame <= 3; ++uFrame)
    {
        RecordFrame();
        VisFrameRecord::RecordPresent(uFrame);
    }
    RecordFrame();
    const VisFrameRecord_t open = VisionTestAccess::GetOpenFrame();
    // Makes sure the frame really holds entries; with empty lists the comparison of bytes below
    // would prove nothing.
    ASSERT_EQ(open.m_Entities.size(), 3u);
    EXPECT_EQ(open.m_MeshObjects.size(), 2u);
    const size_t uBefore = VisFrameRecord::GetMemoryBytes();
    // The history goes from frames 2 and 3 to frames 3 and 4, and the room of frame 2 passes to
    // the new open frame. The total stays equal only if no list gives up its room on the way.
    VisFrameRecord::RecordPresent(4);
    EXPECT_EQ(VisFrameRecord::GetMemoryBytes(), uBefore);
    // Only the room is handed on: the lists themselves must be empty.
    EXPECT_TRUE(VisionTestAccess::GetOpenFrame().m_Calls.empty());
    EXPECT_TRUE(VisionTestAccess::GetOpenFrame().m_DebugTexts.empty());
}

// Debugging aids of the program: a box and a text in the world, each for the frame it is drawn
// in, recorded as the call made.
TEST_F(CFrameRecordTest, ADebugTextInTheWorldIsRecordedForItsFrameOnly)
{
    Vision::Game.DrawBoundingBox(VisBoundingBox_cl(VisVector_cl(0, 0, 0), VisVector_cl(1, 1, 1)), 0xFF00FF00u);
    Vision::Game.DrawMessage3D("[0] Fx/Smoke.vfx", VisVector_cl(1, 2, 3), 0xFFFF0000u);
    // A null text is not skipped: it is recorded as an empty string, which is why two texts and
    // three calls are expected. The colour is left out to check the default.
    Vision::Game.DrawMessage3D(nullptr, VisVector_cl(4, 5, 6));
    const VisFrameRecord_t open = VisionTestAccess::GetOpenFrame();
    EXPECT_EQ(open.GetCallSequence(), (std::vector<VisRecordedCall_e>{VIS_CALL_DEBUG_BOX, VIS_CALL_DEBUG_TEXT,
                                                                      VIS_CALL_DEBUG_TEXT}));
    ASSERT_EQ(open.m_DebugTexts.size(), 2u);
    EXPECT_EQ(open.m_DebugTexts[0].m_sText, "[0] Fx/Smoke.vfx");
    EXPECT_EQ(open.m_DebugTexts[0].m_vPosition, VisVector_cl(1, 2, 3));
    EXPECT_EQ(open.m_DebugTexts[0].m_uColour, 0xFFFF0000u);
    EXPECT_EQ(open.m_DebugTexts[1].m_sText, "");
    EXPECT_EQ(open.m_DebugTexts[1].m_uColour, 0xFFFFFFFFu) << "white unless given";
    EXPECT_STREQ(VisRecordedCallName(VIS_CALL_DEBUG_TEXT), "DebugText");
    ClearAndPresent(0);
    EXPECT_TRUE(VisionTestAccess::GetOpenFrame().m_DebugTexts.empty());
    // A kept frame's texts count in the record's memory.
    VisionTestAccess::ClearFrameRecord();
    // The baseline is one presented frame without any draws. The record is cleared before each
    // measurement, so that each one looks at a history of a single frame.
    VisFrameRecord::RecordPresent(1);
    const size_t uWithout = VisFrameRecord::GetMemoryBytes();
    VisionTestAccess::ClearFrameRecord();
    for (int i = 0; i < 100; ++i)
        Vision::Game.DrawMessage3D("text", VisVector_cl());
    VisFrameRecord::RecordPresent(1);
    // A lower bound, not an exact size: a list may reserve more than it holds, and each text also
    // adds an entry to the list of calls.
    EXPECT_GE(VisFrameRecord::GetMemoryBytes(), uWithout + 100 * sizeof(VisRecordedDebugText_t));
    // And so do the clears listed after them.
    VisionTestAccess::ClearFrameRecord();
    for (int i = 0; i < 100; ++i)
        VisFrameRecord::RecordClear(VisRecordedClear_t());
    VisFrameRecord::RecordPresent(1);
    EXPECT_GE(VisFrameRecord::GetMemoryBytes(), uWithout + 100 * sizeof(VisRecordedClear_t));
}

TEST_F(CFrameRecordTest, AFrameThatIsNeverPresentedStopsGrowingAndCountsWhatItLeavesOut)
{
    const size_t uLimit = VisFrameRecord::MAX_ITEMS_PER_FRAME;
    // FinishScene serves as a call that adds one item each time, so ten calls past the limit leave
    // the list at the limit and ten items counted.
    for (size_t i = 0; i < uLimit + 10; ++i)
        Vision::Renderer.FinishScene();
    EXPECT_EQ(VisionTestAccess::GetOpenFrame().m_Calls.size(), uLimit);
    EXPECT_EQ(VisionTestAccess::GetOpenFrame().m_uDroppedItems, 10u);
    EXPECT_EQ(VisionTestAccess::GetDroppedRecordCount(), 10u);
    // A context that finds the frame full is counted with all it drew: its two entities, its
    // piece of static geometry and the first three of its four mesh objects.
    std::vector<VisRecordedEntity_t> entities(2);
    std::vector<VisRecordedMeshObject_t> meshObjects(4);
    VisFrameRecord::RecordContext(VisRecordedContext_t(), entities, entities.size(),
                                  std::vector<VisRecordedStaticGeometry_t>(1), meshObjects, 3);
    // The ten calls from before, plus one for the context itself, two entities, one piece of
    // static geometry and three mesh objects: 10 + 1 + 2 + 1 + 3 = 17.
    EXPECT_EQ(VisionTestAccess::GetOpenFrame().m_uDroppedItems, 17u);
    EXPECT_EQ(VisionTestAccess::GetDroppedRecordCount(), 17u);
    std::vector<VisionTestAccess::SReport> reports = VisionTestAccess::GetReports();
    ASSERT_EQ(reports.size(), 1u) << "reported once per frame";
    EXPECT_NE(reports[0].m_sText.find("counted, not kept"), std::string::npos) << reports[0].m_sText;

    // The present still closes it.
    Vision::Video.UpdateScreen();
    const VisFrameRecord_t last = VisionTestAccess::GetLastFrame();
    // The present is recorded even in a full frame and does not add to the 17 items left out, so a
    // reader can rely on a closed frame ending with it.
    EXPECT_EQ(last.m_Calls.back().m_eCall, VIS_CALL_PRESENT);
    EXPECT_EQ(last.m_uDroppedItems, 17u);
    // The count belongs to the frame, so the next one starts again at zero.
    EXPECT_EQ(VisionTestAccess::GetOpenFrame().m_uDroppedItems, 0u);
}

// What is in progress when a frame is presented (the current node, an open overlay pass, the
// report that the frame is full) belongs to that frame: the next one starts without it.
TEST_F(CFrameRecordTest, ThePresentEndsTheCurrentNodeTheOverlayPassAndTheFullFramesReport)
{
    VSmartPtr<IVRendererNode> spNode = new IVRendererNode(new VisRenderContext_cl("Player"));
    Vision::Renderer.SetRendererNode(0, spNode);
    Vision::Renderer.SetCurrentRendererNode(spNode);
    // The index refers to the node list of the open frame, and -1 means that no node is current.
    EXPECT_EQ(VisFrameRecord::GetCurrentNodeIndex(), 0);
    IVRender2DInterface* p2D = Vision::RenderLoopHelper.BeginOverlayRendering();
    const size_t uLimit = VisFrameRecord::MAX_ITEMS_PER_FRAME;
    // The begin of the overlay is already in the list of calls, so this many more are enough to go
    // over the limit and raise the report.
    for (size_t i = 0; i < uLimit; ++i)
        Vision::Renderer.FinishScene();
    Vision::Video.UpdateScreen();

    // The new frame has no nodes yet, so an index kept from the last frame would point at nothing
    // in its list.
    EXPECT_EQ(VisFrameRecord::GetCurrentNodeIndex(), -1);
    // The overlay is still open on the caller's side, and the draw is recorded all the same; it
    // just names no pass of the new frame.
    p2D->DrawTexturedQuad(0.0f, 0.0f, 1.0f, 1.0f, nullptr, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu,
                          VSimpleRenderState_t(VIS_TRANSP_ALPHA, 0));
    ASSERT_EQ(VisionTestAccess::GetOpenFrame().m_Draws2D.size(), 1u);
    EXPECT_EQ(VisionTestAccess::GetOpenFrame().m_Draws2D[0].m_iOverlayPass, -1) << "its pass was the last frame's";
    Vision::RenderLoopHelper.EndOverlayRendering();
    // Fills the second frame as well. It gets a report of its own only because the present also
    // ended the first frame's "already reported" state.
    for (size_t i = 0; i < uLimit; ++i)
        Vision::Renderer.FinishScene();
    EXPECT_EQ(VisionTestAccess::GetReports().size(), 2u) << "a full frame is reported once per frame";
    // Empties the slot, so the renderer does not go on holding this test's node.
    Vision::Renderer.SetRendererNode(0, nullptr);
}

TEST_F(CFrameRecordTest, AContextDrawsTheVisibleEntitiesWhereTheyAreAtThatMoment)
{
    VSmartPtr<VisBaseEntity_cl> spShown = new VisBaseEntity_cl;
    VSmartPtr<VisBaseEntity_cl> spHidden = new VisBaseEntity_cl;
    spHidden->SetHidden(true);
    // Neither entity is handed to the context: RenderScene finds them itself and leaves out the
    // hidden one.
    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl("Scene", 3.0f);
    spContext->GetCamera()->SetPosition(0.0f, -10.0f, 2.0f);

    spShown->SetPosition(1.0f, 2.0f, 3.0f);
    spContext->RenderScene();
    // The same entity is moved between two renders. Each record must keep the position of its own
    // moment, so a record that merely pointed at the entity would show 4, 5, 6 twice.
    spShown->SetPosition(4.0f, 5.0f, 6.0f);
    spContext->RenderScene();

    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    ASSERT_EQ(frame.m_Contexts.size(), 2u);
    EXPECT_EQ(frame.m_Contexts[0].m_sName, "Scene");
    EXPECT_EQ(frame.m_Contexts[0].m_fPriority, 3.0f);
    EXPECT_EQ(frame.m_Contexts[0].m_iNode, -1);
    EXPECT_EQ(frame.m_Contexts[0].m_Camera.m_vPosition, VisVector_cl(0.0f, -10.0f, 2.0f));
    EXPECT_EQ(frame.m_Contexts[0].m_iEntityCount, 1) << "the hidden entity is not drawn";
    // Entities of all contexts share one list in the frame, and m_iContext tells which context
    // drew each: entry 1 belongs to the second render.
    ASSERT_EQ(frame.m_Entities.size(), 2u);
    EXPECT_EQ(frame.m_Entities[0].m_pObject, spShown.GetPtr());
    EXPECT_EQ(frame.m_Entities[0].m_vPosition, VisVector_cl(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(frame.m_Entities[1].m_iContext, 1);
    EXPECT_EQ(frame.m_Entities[1].m_vPosition, VisVector_cl(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(frame.FindEntity("Scene", spHidden.GetPtr()), nullptr);
}

TEST_F(CFrameRecordTest, ContextsOfACurrentNodeNameTheNodeWithItsSlotFieldOfViewAndCamera)
{
    VSmartPtr<IVRendererNode> spNode = new IVRendererNode(new VisRenderContext_cl("Player"));
    Vision::Renderer.SetRendererNode(2, spNode);
    // Both angles are given, so neither is derived from the aspect here and both can be compared
    // exactly.
    spNode->SetFieldOfView(70.0f, 50.0f);
    spNode->GetCamera()->SetPosition(7.0f, 8.0f, 9.0f);
    Vision::Renderer.SetCurrentRendererNode(spNode);
    spNode->RenderContexts();
    // Lets the node go before the main context is rendered; otherwise that context would be
    // recorded under the node instead of with -1.
    Vision::Renderer.ResetLastRendererNode();
    VisRenderContext_cl::GetMainRenderContext()->RenderScene();

    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    ASSERT_EQ(frame.m_Nodes.size(), 1u);
    EXPECT_EQ(frame.m_Nodes[0].m_iSlot, 3);
    EXPECT_EQ(frame.m_Nodes[0].m_fFovX, 70.0f);
    EXPECT_EQ(frame.m_Nodes[0].m_fFovY, 50.0f);
    EXPECT_EQ(frame.m_Nodes[0].m_Camera.m_vPosition, VisVector_cl(7.0f, 8.0f, 9.0f));
    ASSERT_EQ(frame.m_Contexts.size(), 2u);
    EXPECT_EQ(frame.m_Contexts[0].m_sName, "Player");
    EXPECT_EQ(frame.m_Contexts[0].m_iNode, 0);
    EXPECT_EQ(frame.m_Contexts[1].m_sName, "Main");
    EXPECT_EQ(frame.m_Contexts[1].m_iNode, -1) << "the node was let go";
}

struct SFieldOfViewCase
{
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* m_szName;
    int m_iWidth; // 0: no window, the desktop's 1920 x 1080
    int m_iHeight;
    float m_fHorizontal;
    float m_fVertical; // degrees, expected
};

// Takes only the parameter interface from GoogleTest, since the fixture already brings in the test
// class itself.
class CNodeFieldOfViewTest : public CFrameRecordTest, public ::testing::WithParamInterface<SFieldOfViewCase>
{
};

// The expected angle is 2 * atan(tan(horizontal / 2) * height / width). For 90 degrees at 800 x
// 600 that is 2 * atan(0.75), about 73.74; scaling the angle itself by the aspect would give 67.5.
TEST_P(CNodeFieldOfViewTest, AVerticalAngleOfZeroIsDerivedFromTheAspect)
{
    const SFieldOfViewCase& testCase = GetParam();
    // A width of 0 leaves the window unopened, so the node has to fall back on the desktop's size.
    if (testCase.m_iWidth > 0)
        OpenWindow(testCase.m_iWidth, testCase.m_iHeight);
    VSmartPtr<IVRendererNode> spNode = new IVRendererNode;
    spNode->SetFieldOfView(testCase.m_fHorizontal, 0.0f);
    float fHorizontal = 0.0f;
    float fVertical = 0.0f;
    spNode->GetFieldOfView(fHorizontal, fVertical);
    EXPECT_EQ(fHorizontal, testCase.m_fHorizontal);
    // The derived angle goes through floating-point trigonometry, so it is compared with a
    // tolerance, while the horizontal one must come back exactly as set.
    EXPECT_NEAR(fVertical, testCase.m_fVertical, 1e-3f);
}

// The last case expects the same angle as 1280 x 720 because the desktop's 1920 x 1080 has the
// same aspect. The square case keeps the angle as it is, whatever its value.
INSTANTIATE_TEST_SUITE_P(
    Aspects, CNodeFieldOfViewTest,
    ::testing::Values(SFieldOfViewCase{"FourToThree", 800, 600, 90.0f, 73.739795f},
                      SFieldOfViewCase{"SixteenToNine", 1280, 720, 90.0f, 58.715507f},
                      SFieldOfViewCase{"Square", 600, 600, 60.0f, 60.0f},
                      SFieldOfViewCase{"NoWindowUsesTheDesktop", 0, 0, 90.0f, 58.715507f}),
    [](const ::testing::TestParamInfo<SFieldOfViewCase>& info) { return std::string(info.param.m_szName); });

// Registers itself on every engine callback.
class CEverywhereHandler : public IVisCallbackHandler_cl
{
public:
    // Does nothing, because the test looks only at registrations and never needs the handler to
    // act.
    void OnHandleCallback(IVisCallbackDataObject_cl*) override {}
};

// The list is kept by hand: the reset test covers just the callbacks named here, so a new one has
// to be added to be checked. It holds pointers to the engine's own callback objects, not copies,
// so registering through it changes the engine.
std::vector<VisCallback_cl*> EveryCallback()
{
    return {&Vision::Callbacks.OnUpdateSceneBegin,    &Vision::Callbacks.OnFrameUpdatePreRender,
            &Vision::Callbacks.OnRendererNodeChanged, &Vision::Callbacks.OnEngineInit,
            &Vision::Callbacks.OnEngineDeInit,        &VInputCallbacks::OnPreTranslateMessage,
            &Vision::Renderer.OnRenderContext};
}

// Each kind of state is first moved away from its starting value and then checked after the reset;
// without the first half, the checks would pass even if the reset did nothing.
TEST_F(CFrameRecordTest, AnEngineResetLeavesNoHandlerNodeContextCounterOrRecord)
{
    CEverywhereHandler handler;
    for (VisCallback_cl* pCallback : EveryCallback())
        pCallback->RegisterCallback(&handler);
    Vision::Renderer.SetRendererNode(0, new IVRendererNode);
    Vision::Renderer.GetContexts().Add(new VisRenderContext_cl("Left over"));
    VisMirrorManager_cl::SetMirrorsVisibleNextFrame(3);
    VisionTestAccess::SetFrameHistoryCapacity(2);
    ClearAndPresent(0x123456u);
    // Made after the present, so the open frame holds a call too and the reset has both a kept and
    // an unfinished frame to remove.
    Vision::Renderer.FinishScene();

    VisionTestAccess::ResetEngine();

    for (VisCallback_cl* pCallback : EveryCallback())
    {
        EXPECT_EQ(pCallback->GetCallbackCount(), 0);
        EXPECT_FALSE(pCallback->IsRegistered(&handler));
    }
    EXPECT_EQ(Vision::Renderer.GetRendererNode(0), nullptr);
    EXPECT_EQ(Vision::Renderer.GetContexts().GetCount(), 0);
    EXPECT_EQ(VisMirrorManager_cl::GetRequestCount(), 0);
    EXPECT_EQ(Vision::Video.GetPresentCount(), 0u);
    EXPECT_TRUE(VisionTestAccess::GetFrames().empty());
    EXPECT_TRUE(VisionTestAccess::GetOpenFrame().m_Calls.empty());
    EXPECT_EQ(VisionTestAccess::GetFrameHistoryCapacity(), VisFrameRecord::DEFAULT_HISTORY_FRAMES);

    // A handler that registers again after the reset is called as usual.
    Vision::Callbacks.OnEngineInit.RegisterCallback(&handler);
    // Exactly one: the registration made before the reset must not come back beside the new one.
    EXPECT_EQ(Vision::Callbacks.OnEngineInit.GetCallbackCount(), 1);
    // The handler is a local object, so it is taken off the callback before it goes out of scope.
    Vision::Callbacks.OnEngineInit.DeregisterCallback(&handler);
}
} // namespace

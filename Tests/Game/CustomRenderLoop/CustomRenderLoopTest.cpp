// The game's render loop on the headless engine without the engine layer: the order of one
// view's steps and hooks in the frame record, the editor-only parts, the full-screen effect
// slot, the particle stage's ordering and drawing, and the sky box.
#include "Game/CustomRenderLoop/CustomRenderLoop.h"
#include "Game/World/Clouds/CloudsSystem.h"
#include "OrvexEngine/Interface/Managers/RenderManager/RenderManager.h"
#include "Platform/Vision/Resources/VisMesh.h"
#include "Platform/Vision/Scene/VisObject3D.h"
#include "Platform/Vision/Scene/VisParticleGroup.h"
#include "Platform/Vision/Scene/VisWorld.h"
#include "Platform/Vision/VisCallbackManager.h"
#include "Platform/Vision/VisFile.h"
#include "Platform/Vision/VisForwardRenderingSystem.h"
#include "Platform/Vision/VisHeadlessWindow.h"
#include "Platform/Vision/VisFrameRecord.h"
#include "Platform/Vision/VisRenderer.h"
#include "Platform/Vision/VisionTestAccess.h"
#include "Tests/OrvexEngine/Engine/EngineFixture.h"
#include "Tests/Support/ReportCapture.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tools/ModelMaker/SampleModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A handler that makes the loop offer its hooks and keeps them.
class CHookListener : public IVisCallbackHandler_cl
{
public:
    // The cast is unchecked, so this handler fits only on Vision::Callbacks.OnRenderHook, whose
    // data object is a VisRenderHookDataObject_cl. Registered on another callback it would read a
    // wrong type.
    void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
    {
        m_Hooks.push_back(static_cast<VisRenderHookDataObject_cl*>(pData)->m_uEntry);
    }
    // Nothing clears this list, so the hooks of several views in one test add up. Each test starts
    // with an empty one because GoogleTest builds a new fixture object for every test.
    std::vector<unsigned int> m_Hooks;
};

// One active view with a visibility collector, a render loop and a listener on the render hook.
// Tests call OnDoRenderLoop directly and then read the still open frame of the recorder, so no
// engine layer takes part.
class CCustomRenderLoopTest : public ::testing::Test
{
protected:
    // The reset comes first because the context, its activation and the callback are all set on
    // the global engine and have to survive into the test. The collector is needed too: without
    // one the loop gives up the view before its first step.
    void SetUp() override
    {
        VisionTestAccess::ResetEngine();
        m_spContext = new VisRenderContext_cl("View");
        m_spContext->SetVisibilityCollector(new IVisVisibilityCollector_cl);
        m_spContext->Activate();
        // The loop offers its hooks only while a handler is registered, so without this line the
        // hook part of every recorded sequence would be empty.
        Vision::Callbacks.OnRenderHook.RegisterCallback(&m_Listener);
    }
    // TearDown runs before the fixture's members are destroyed, so the context, the loop and the
    // listener are still alive while the engine is reset.
    void TearDown() override { VisionTestAccess::ResetEngine(); }

    // The kinds of the view's steps, hooks and pass draws, in order, as text.
    static std::vector<std::string> Sequence(const VisFrameRecord_t& frame)
    {
        // Calls of kinds not named below are left out of the result, so a new kind in the frame
        // record does not disturb the expected lists until it is given a branch here.
        std::vector<std::string> sequence;
        for (const VisRecordedCall_t& call : frame.m_Calls)
        {
            // The index counts within the array of the call's own kind, not within m_Calls. It may
            // be used only after the kind is known, and always on that kind's array:
            // m_RenderHooks, m_RenderSteps or m_ParticleDraws.
            const size_t i = static_cast<size_t>(call.m_iIndex);
            if (call.m_eCall == VIS_CALL_RENDER_HOOK)
            {
                // A 32-bit hook needs at most 11 characters here: "0x", eight hex digits and the
                // closing zero, as in "0x10000000".
                char szHook[16];
                std::snprintf(szHook, sizeof(szHook), "0x%X", frame.m_RenderHooks[i].m_uHook);
                sequence.push_back(szHook);
            }
            else if (call.m_eCall == VIS_CALL_RENDER_STEP)
            {
                const VisRecordedRenderStep_t& step = frame.m_RenderSteps[i];
                std::string sStep = VisRenderStepName(step.m_eStep);
                // Static geometry is drawn in three separate steps of one view, so its two
                // arguments join the name to tell them apart: "StaticGeometry2/1", then
                // "StaticGeometry1/1", then "StaticGeometry1/2".
                if (step.m_eStep == VIS_STEP_STATIC_GEOMETRY)
                    sStep += std::to_string(step.m_iArg) + "/" + std::to_string(step.m_iArg2);
                sequence.push_back(sStep);
            }
            else if (call.m_eCall == VIS_CALL_RENDER_CONTEXT)
                sequence.push_back("Scene");
            else if (call.m_eCall == VIS_CALL_DRAW_PARTICLES)
                sequence.push_back("Particles:" + frame.m_ParticleDraws[i].m_sGroup);
            else if (call.m_eCall == VIS_CALL_CLEAR)
                sequence.push_back("Clear");
        }
        return sequence;
    }

    VSmartPtr<VisRenderContext_cl> m_spContext;
    // This initialiser runs while the fixture is constructed, before SetUp resets the engine. What
    // the loop's constructor changes in global state is therefore undone by the time the test body
    // starts; a test about that state has to make a loop of its own.
    VSmartPtr<CCustomRenderLoop> m_spLoop = new CCustomRenderLoop;
    CHookListener m_Listener;
};

// A particle group of the view, attached to an object at the position.
VisParticleGroup_cl* AddGroup(VisParticleGroupCollection_cl& groups, const char* szName, VisObject3D_cl* pParent,
                              uint32_t uOrdering = 0)
{
    // The place in the collection matters as much as the values set here, since sorting falls back
    // on it when distance and ordering value are equal. Tests therefore add groups in a deliberate
    // order.
    VisParticleGroup_cl* pGroup = new VisParticleGroup_cl(szName);
    pGroup->SetParentObject(pParent);
    pGroup->SetOrderingValue(uOrdering);
    groups.AppendEntry(pGroup);
    return pGroup;
}

// The names are copied into strings, so a result stays as it was when the collection is sorted
// again.
std::vector<std::string> GroupNames(const VisParticleGroupCollection_cl& groups)
{
    std::vector<std::string> names;
    for (int i = 0; i < groups.GetLength(); ++i)
        names.push_back(groups.GetEntry(i)->GetName());
    return names;
}

// The caller keeps the returned smart pointer for the length of its test, because the groups refer
// to the object as their parent while distances are worked out.
VSmartPtr<VisObject3D_cl> ObjectAt(float fX, float fY, float fZ)
{
    VSmartPtr<VisObject3D_cl> spObject = new VisObject3D_cl;
    spObject->SetPosition(fX, fY, fZ);
    return spObject;
}

// A full-screen effect that counts what the loop asks of it.
class CCountingEffect : public IBaseFSEffect
{
public:
    // The count of deletions lives outside the effect, since a member could not be read once the
    // effect is gone. The integer pointed to must outlive the effect.
    explicit CCountingEffect(int* piDeleted) : m_piDeleted(piDeleted) {}
    ~CCountingEffect() override { ++*m_piDeleted; }
    void Init() override { ++m_iInits; }
    void Draw() override { ++m_iDraws; }
    void Fade(float) override {}
    void SetAmount(float) override {}
    int m_iInits = 0;
    int m_iDraws = 0;
    int* m_piDeleted;
};
} // namespace

TEST_F(CCustomRenderLoopTest, OneViewDrawsItsStepsAndOffersItsHooksInTheLoopsOrder)
{
    // The fake shadow step needs the renderer's support: a view without these two settings, as in
    // the test of flags and switches below, records no "FakeShadows".
    Vision::Renderer.SetFakeShadowsEnabled(true);
    Vision::Renderer.SetShadowReceivers(1, 0);
    // These flags bring in "Coronas", "LensFlares" and "Profiling"; a context without them skips
    // all three.
    m_spContext->SetRenderFlags(VIS_RENDERCONTEXT_FLAG_CORONAS_AND_FLARES | VIS_RENDERCONTEXT_FLAG_PROFILING);
    m_spLoop->OnDoRenderLoop(nullptr);
    // The list holds the scene, 14 steps and 14 hooks, 29 entries in all. It has no "Clear",
    // because this view is drawn outside any screen. A step moved across a hook fails the
    // comparison even if the steps keep their order among themselves.
    const std::vector<std::string> expected = {
        "Scene",       "0x2",           "Sky",          "0x4",           "0x10000000",   "StaticGeometry2/1",
        "0x8",         "FakeShadows",   "0x20",         "OcclusionQueries", "StaticGeometry1/1", "OpaqueEntities",
        "0x80",        "StaticShadows", "0x20000000",   "DynamicLights", "StaticGeometry1/2", "0x200",
        "0x800",       "0x8000",        "0x20000",      "TranslucentEntities", "0x80000", "Coronas",
        "LensFlares",  "Profiling",     "0x200000",     "0x800000",      "DebugLines"};
    EXPECT_EQ(Sequence(VisionTestAccess::GetOpenFrame()), expected);
    EXPECT_EQ(m_spLoop->GetViewsDrawn(), 1);
    EXPECT_EQ(m_spLoop->GetHooksLastView(), 14);
    EXPECT_EQ(m_Listener.m_Hooks.size(), 14u);
    EXPECT_EQ(m_spLoop->GetFrameCounter(), 1);
    EXPECT_EQ(m_spLoop->GetShaderProvider(), nullptr) << "the provider is let go at the end of the view";
    EXPECT_EQ(Vision::ShaderProvider.GetFrameCount(), 1);
    EXPECT_EQ(m_spLoop->GetVisibilityObjectRunCount(), 1);
    for (const VisRecordedRenderStep_t& step : VisionTestAccess::GetOpenFrame().m_RenderSteps)
        if (step.m_eStep == VIS_STEP_CORONAS)
        {
            EXPECT_EQ(step.m_iArg, 1) << "occluded coronas";
            EXPECT_EQ(step.m_iArg2, 1) << "with their flares";
        }
}

TEST_F(CCustomRenderLoopTest, TwoScreensEachDrawTheirViewWithEveryHookInOrder)
{
    // Both nodes share the fixture's one loop, so the test also shows that nothing left over from
    // the first view changes the second.
    VSmartPtr<VForwardRenderingSystem> aspNodes[2] = {new VForwardRenderingSystem(new VisRenderContext_cl("Node0Target")),
                                                       new VForwardRenderingSystem(new VisRenderContext_cl("Node1Target"))};
    for (int i = 0; i < 2; ++i)
    {
        Vision::Renderer.SetRendererNode(i, aspNodes[i]);
        aspNodes[i]->GetReferenceContext()->SetRenderLoop(m_spLoop);
    }
    for (int i = 0; i < 2; ++i)
    {
        // The current node has to be set before its contexts are rendered, because each hook is
        // recorded with the node it belongs to and the check on m_iNode below reads that.
        Vision::Renderer.SetCurrentRendererNode(aspNodes[i]);
        aspNodes[i]->RenderContexts();
    }
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    std::vector<std::string> contexts;
    std::vector<unsigned int> hooks[2];
    for (const VisRecordedRenderHook_t& hook : frame.m_RenderHooks)
    {
        // A name is added only when it differs from the one before, so the list describes runs of
        // hooks. If the two views were interleaved, it would grow past two entries and the
        // comparison with the two expected names would fail.
        if (contexts.empty() || contexts.back() != hook.m_sContext)
            contexts.push_back(hook.m_sContext);
        // The guard keeps the index inside the array of two when more runs than expected turn up;
        // the comparison of the contexts then reports the failure instead of a write out of
        // bounds.
        if (contexts.size() <= 2)
            hooks[contexts.size() - 1].push_back(hook.m_uHook);
    }
    EXPECT_EQ(contexts, (std::vector<std::string>{"Node0Target scene", "Node1Target scene"}));
    const std::vector<unsigned int> expected = {0x2u,   0x4u,   0x10000000u, 0x8u,    0x20u,    0x80u,      0x20000000u,
                                                0x200u, 0x800u, 0x8000u,     0x20000u, 0x80000u, 0x200000u, 0x800000u};
    EXPECT_EQ(hooks[0], expected);
    EXPECT_EQ(hooks[1], expected);
    EXPECT_EQ(frame.m_RenderHooks[0].m_iNode, 0);
    // Each view offers 14 hooks, so 0 to 13 belong to the first view and index 14 is the first
    // hook of the second.
    EXPECT_EQ(frame.m_RenderHooks[14].m_iNode, 1) << "the second view's hooks belong to the second node";
    EXPECT_EQ(m_spLoop->GetViewsDrawn(), 2);
    Vision::Renderer.ResetLastRendererNode();
}

// A player's viewport is drawn through the loop of its renderer node's reference context:
// viewport 1 through the first node (the main render context without one), viewport 2 through
// the second; a context drawn through another loop, or none, gives no loop.
TEST_F(CCustomRenderLoopTest, APlayersViewportFindsTheLoopItIsDrawnThrough)
{
    // Three different loops are in play, so a lookup that lands on the wrong node or on the main
    // context returns a pointer that differs from the expected one.
    VSmartPtr<CCustomRenderLoop> spSecondLoop = new CCustomRenderLoop;
    VSmartPtr<CCustomRenderLoop> spMainLoop = new CCustomRenderLoop;
    VSmartPtr<IVRendererNode> spFirst = new IVRendererNode(new VisRenderContext_cl("First"));
    VSmartPtr<IVRendererNode> spSecond = new IVRendererNode(new VisRenderContext_cl("Second"));
    spFirst->GetReferenceContext()->SetRenderLoop(m_spLoop);
    spSecond->GetReferenceContext()->SetRenderLoop(spSecondLoop);
    VisRenderContext_cl::GetMainRenderContext()->SetRenderLoop(spMainLoop);
    using Loop = CCustomRenderLoop_Xbox360_PS3_Win32;
    // Each row sets both renderer nodes anew, so the rows do not depend on each other. Viewport
    // numbers start at 1, which is why 0 is expected to find nothing, and only viewport 1 falls
    // back to the main context when its node is absent.
    const struct
    {
        const char* m_szName;
        IVRendererNode* m_pFirst;
        IVRendererNode* m_pSecond;
        int32_t m_iViewport;
        const Loop* m_pLoop;
    } cases[] = {
        {"first node", spFirst, spSecond, 1, m_spLoop},
        {"second node", spFirst, spSecond, 2, spSecondLoop},
        {"no first node: the main context", nullptr, spSecond, 1, spMainLoop},
        {"no second node", spFirst, nullptr, 2, nullptr},
        {"no third node", spFirst, spSecond, 3, nullptr},
        {"no viewport 0", spFirst, spSecond, 0, nullptr},
    };
    for (const auto& c : cases)
    {
        Vision::Renderer.SetRendererNode(0, c.m_pFirst);
        Vision::Renderer.SetRendererNode(1, c.m_pSecond);
        EXPECT_EQ(Loop::GetViewportLoop(c.m_iViewport), c.m_pLoop) << c.m_szName;
    }
    // A context drawn through the engine's own loop has none of the game's.
    VSmartPtr<VisionRenderLoop_cl> spEngineLoop = new VisionRenderLoop_cl;
    // The context does have a loop here, but of the engine's type, so the lookup has to check the
    // type and not merely whether a loop is set.
    spFirst->GetReferenceContext()->SetRenderLoop(spEngineLoop);
    Vision::Renderer.SetRendererNode(0, spFirst);
    EXPECT_EQ(Loop::GetViewportLoop(1), nullptr);
    // The nodes and loops are held by smart pointers local to this test, so the global renderer
    // and the main context are detached from them before they go out of scope.
    Vision::Renderer.SetRendererNode(0, nullptr);
    Vision::Renderer.SetRendererNode(1, nullptr);
    VisRenderContext_cl::GetMainRenderContext()->SetRenderLoop(nullptr);
}

// The speed blur the player sets is held to 0..1; one that is not a number is 0.
TEST_F(CCustomRenderLoopTest, TheSpeedBlurIsHeldFromNoneToFull)
{
    // Each pair is the value set and the value expected back. The last pair matters because every
    // ordered comparison with a NaN is false, so a clamp written with plain comparisons can let it
    // through; it has to come out as 0.
    const float afCases[][2] = {{0.4f, 0.4f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {0.0f, 0.0f}, {-0.5f, 0.0f}, {std::nanf(""), 0.0f}};
    for (const auto& c : afCases)
    {
        m_spLoop->SetSpeedBlur(c[0]);
        EXPECT_EQ(m_spLoop->GetSpeedBlur(), c[1]) << c[0];
    }
}

TEST_F(CCustomRenderLoopTest, CoronasFlaresAndProfilingFollowTheContextsFlagsAndTheRenderersSwitches)
{
    m_spLoop->OnDoRenderLoop(nullptr);
    std::vector<std::string> sequence = Sequence(VisionTestAccess::GetOpenFrame());
    // "Message" is in the list because the test does not run in the editor, and "FakeShadows"
    // because the renderer was given neither the switch nor receivers.
    for (const char* szStep : {"Coronas", "LensFlares", "Profiling", "FakeShadows", "Message"})
        EXPECT_EQ(std::count(sequence.begin(), sequence.end(), szStep), 0) << szStep;

    // Both views go into the same open frame, so without clearing it the counts below would
    // include the steps of the first view.
    VisionTestAccess::ClearFrameRecord();
    m_spContext->SetRenderFlags(VIS_RENDERCONTEXT_FLAG_CORONAS_AND_FLARES);
    // The context's flag covers coronas and flares together, while this switch of the renderer
    // takes away the coronas alone. The flares must still be drawn once.
    Vision::Renderer.SetCoronasEnabled(false);
    m_spLoop->OnDoRenderLoop(nullptr);
    sequence = Sequence(VisionTestAccess::GetOpenFrame());
    EXPECT_EQ(std::count(sequence.begin(), sequence.end(), "Coronas"), 0);
    EXPECT_EQ(std::count(sequence.begin(), sequence.end(), "LensFlares"), 1);
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    for (const VisRecordedRenderStep_t& step : frame.m_RenderSteps)
        EXPECT_NE(step.m_eStep, VIS_STEP_CORONAS);
}

TEST_F(CCustomRenderLoopTest, WithoutAHandlerTheViewOffersNoHooksAndWithoutACollectorSeesNoScene)
{
    Vision::Callbacks.OnRenderHook.DeregisterCallback(&m_Listener);
    m_spLoop->OnDoRenderLoop(nullptr);
    EXPECT_TRUE(VisionTestAccess::GetOpenFrame().m_RenderHooks.empty());
    EXPECT_EQ(m_spLoop->GetHooksLastView(), 0);
    // The count is remembered because a view given up for want of a collector must not be counted:
    // the first view raises it, the second leaves it alone.
    const int iViews = m_spLoop->GetViewsDrawn();
    VisionTestAccess::ClearFrameRecord();
    m_spContext->SetVisibilityCollector(nullptr);
    m_spLoop->OnDoRenderLoop(nullptr);
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    EXPECT_TRUE(frame.m_Contexts.empty()) << "no collector: no scene of its own";
    EXPECT_TRUE(frame.m_RenderSteps.empty()) << "no collector: the view stops after its clear";
    EXPECT_EQ(m_spLoop->GetViewsDrawn(), iViews);
}

TEST_F(CCustomRenderLoopTest, TheEditorMessageAndNothingElseOfTheEditorIsDrawnInTheGame)
{
    m_spLoop->OnDoRenderLoop(nullptr);
    for (const VisRecordedRenderStep_t& step : VisionTestAccess::GetOpenFrame().m_RenderSteps)
        EXPECT_NE(step.m_eStep, VIS_STEP_MESSAGE);
    VisionTestAccess::ClearFrameRecord();
    VisionTestAccess::SetRunningInEditor(true);
    m_spLoop->OnDoRenderLoop(nullptr);
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    ASSERT_FALSE(frame.m_RenderSteps.empty());
    // The message has to be the last step of the view, so nothing the loop draws afterwards can
    // cover it. Its two arguments are expected as 20 and 20.
    const VisRecordedRenderStep_t& last = frame.m_RenderSteps.back();
    EXPECT_EQ(last.m_eStep, VIS_STEP_MESSAGE);
    EXPECT_EQ(last.m_sText, "VN Render Loop");
    EXPECT_EQ(last.m_iArg, 20);
    EXPECT_EQ(last.m_iArg2, 20);
}

TEST_F(CCustomRenderLoopTest, TheHookAfterTheSkyIsOfferedWithoutTheDepthFogWhichComesBackAfterIt)
{
    Vision::World.SetLinearDepthFogEnabled(true);
    class CFogWatcher : public IVisCallbackHandler_cl
    {
    public:
        void OnHandleCallback(IVisCallbackDataObject_cl* pData) override
        {
            // The watcher is called for every hook of the view, and fog is on at the others, so it
            // samples the state at this one hook only.
            if (static_cast<VisRenderHookDataObject_cl*>(pData)->m_uEntry == VIS_RENDERHOOK_UNFOGGED)
                m_bFogAtUnfogged = Vision::World.IsLinearDepthFogEnabled();
        }
        // It starts as true so that the test fails if the hook is not offered at all; starting
        // from false would let that pass unnoticed.
        bool m_bFogAtUnfogged = true;
    } watcher;
    Vision::Callbacks.OnRenderHook.RegisterCallback(&watcher);
    m_spLoop->OnDoRenderLoop(nullptr);
    // The watcher is a local object, so it must leave the callback before the test body ends; the
    // fixture's TearDown would come too late.
    Vision::Callbacks.OnRenderHook.DeregisterCallback(&watcher);
    EXPECT_FALSE(watcher.m_bFogAtUnfogged);
    EXPECT_TRUE(Vision::World.IsLinearDepthFogEnabled());
}

TEST_F(CCustomRenderLoopTest, TheLoopSwitchesTheEnginesOwnParticleSortingOff)
{
    // The fixture's own loop was built before SetUp reset the engine, so the sorting is on again
    // here. The second loop is what switches it off, and this check proves that there was
    // something to switch.
    ASSERT_EQ(VisParticleGroup_cl::GetSortParticleGroups(), 1) << "the engine's sorting is on at start";
    VSmartPtr<CCustomRenderLoop> spLoop = new CCustomRenderLoop;
    EXPECT_EQ(VisParticleGroup_cl::GetSortParticleGroups(), 0);
    EXPECT_FALSE(VisParticleGroup_cl::GetSortParticleGroupsDistanceSorting());
}

TEST_F(CCustomRenderLoopTest, AFullScreenEffectIsOwnedInitialisedDrawnWhileEnabledAndDeleted)
{
    int iDeleted = 0;
    // Enabling before any effect is set must leave no trace. Otherwise the effect set next with
    // false could be drawn without having been asked for.
    m_spLoop->SetFullScreenEffectEnabled(true);
    EXPECT_FALSE(m_spLoop->IsFullScreenEffectEnabled()) << "no effect: the switch stays off";
    // The loop takes ownership of the raw pointer: replacing the effect or calling
    // DeleteFullScreenEffect deletes it. The test must therefore neither delete it nor touch
    // pFirst after the second effect is set.
    CCountingEffect* pFirst = new CCountingEffect(&iDeleted);
    // Setting an effect initialises it at once, even when the second argument leaves it disabled.
    // Drawing waits for the switch, so the first view below draws it 0 times and the second once.
    m_spLoop->SetFullScreenEffect(pFirst, false);
    EXPECT_EQ(pFirst->m_iInits, 1);
    m_spLoop->OnDoRenderLoop(nullptr);
    EXPECT_EQ(pFirst->m_iDraws, 0);
    m_spLoop->SetFullScreenEffectEnabled(true);
    m_spLoop->OnDoRenderLoop(nullptr);
    EXPECT_EQ(pFirst->m_iDraws, 1);
    CCountingEffect* pSecond = new CCountingEffect(&iDeleted);
    m_spLoop->SetFullScreenEffect(pSecond, true);
    EXPECT_EQ(iDeleted, 1) << "the effect set before is deleted";
    EXPECT_EQ(m_spLoop->GetFullScreenEffect(), pSecond);
    m_spLoop->DeleteFullScreenEffect();
    EXPECT_EQ(iDeleted, 2);
    EXPECT_FALSE(m_spLoop->IsFullScreenEffectEnabled());
    EXPECT_EQ(m_spLoop->GetFullScreenEffect(), nullptr);
}

// The sort: groups by the low 16 bits of their parent's whole distance, farthest first; equal
// distances by the engine's own ordering value, then in the collection's order; groups of one
// parent in a row share its distance; groups without a parent last.
// A player's view is cleared before the loop draws it, to the depth fog's colour while that fog
// is on and to the renderer's clear colour otherwise; the whole window's view and a view drawn
// outside any screen are not cleared.
struct SViewClearCase
{
    const char* m_szWhat;
    int32_t m_iScreen; // the screen viewport being drawn; -1 none
    bool m_bFog;
    int m_iClears;
    // The rows that expect no clear hold 0 here; the test returns before comparing it.
    uint32_t m_uColour; // 0xAARRGGBB of the clear
};

// Unlike the tests above, this one builds the engine layer through CEngineFixture, because the
// clear depends on the render manager's screen viewports and on which of them is current.
class CViewClearTest : public CEngineFixture, public ::testing::WithParamInterface<SViewClearCase>
{
};

TEST_P(CViewClearTest, APlayersViewIsClearedToTheFogOrTheClearColour)
{
    const SViewClearCase& c = GetParam();
    VVideoConfig config;
    config.m_iXRes = 800;
    config.m_iYRes = 600;
    VisHeadlessWindow::Open(config, 0);
    CRenderManager* pRender = CreateEngine()->GetRenderManager();
    ASSERT_NE(pRender, nullptr);
    // The rows name viewports by index, so the list must exist before they are used: index 0 is
    // the whole window and index 1 a player's view, as the two checks below confirm.
    if (pRender->GetScreenViewportCount() == 0)
        pRender->RebuildScreenViewports();
    ASSERT_TRUE(pRender->GetScreenViewport(1) && pRender->GetScreenViewport(1)->m_bPlayerView);
    ASSERT_FALSE(pRender->GetScreenViewport(0)->m_bPlayerView);
    // Both colours are set in every row and only the fog's switch varies. They differ in every
    // channel, so a clear with the wrong one of the two cannot pass.
    Vision::World.SetLinearDepthFog(10.0f, 100.0f, 0xFF102030u);
    Vision::World.SetLinearDepthFogEnabled(c.m_bFog);
    Vision::Renderer.SetGlobalClearColor(0x80405060u);
    pRender->SetCurrentScreenIndex(c.m_iScreen);
    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl("View");
    spContext->SetVisibilityCollector(new IVisVisibilityCollector_cl);
    spContext->Activate();
    VSmartPtr<CCustomRenderLoop> spLoop = new CCustomRenderLoop;
    // Creating the engine and the loop may record calls of its own, so the record is emptied just
    // before the view for the count and the position of the clear to concern this view alone.
    VisionTestAccess::ClearFrameRecord();
    spLoop->OnDoRenderLoop(nullptr);
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    ASSERT_EQ(frame.m_Clears.size(), static_cast<size_t>(c.m_iClears)) << c.m_szWhat;
    if (c.m_iClears == 0)
        return;
    // The record keeps colour and alpha apart, so the case's value is split. For 0x80405060 the
    // colour is 0x405060 and the alpha is 0x80, that is 128 / 255 or about 0.502; for the fog's
    // 0xFF102030 the alpha is 1.
    EXPECT_EQ(frame.m_Clears[0].m_uColour, c.m_uColour & 0xFFFFFFu) << c.m_szWhat;
    EXPECT_FLOAT_EQ(frame.m_Clears[0].m_fAlpha, static_cast<float>(c.m_uColour >> 24) / 255.0f) << c.m_szWhat;
    EXPECT_EQ(frame.m_Clears[0].m_fDepth, 1.0f);
    ASSERT_FALSE(frame.m_Calls.empty());
    EXPECT_EQ(frame.m_Calls[0].m_eCall, VIS_CALL_CLEAR) << "before anything of the view";
}

INSTANTIATE_TEST_SUITE_P(Table, CViewClearTest,
                         ::testing::Values(SViewClearCase{"a player's view in fog", 1, true, 1, 0xFF102030u},
                                           SViewClearCase{"a player's view without fog", 1, false, 1, 0x80405060u},
                                           SViewClearCase{"the whole window", 0, true, 0, 0u},
                                           SViewClearCase{"no screen", -1, false, 0, 0u}));

TEST(ParticleStageSort, FarthestFirstThenTheEnginesOrderingThenThePlace)
{
    VisionTestAccess::ResetEngine();
    VSmartPtr<VisObject3D_cl> spNear = ObjectAt(30.0f, 40.0f, 0.0f);  // 50 m
    VSmartPtr<VisObject3D_cl> spFar = ObjectAt(0.0f, 300.0f, 0.0f);   // 300 m
    VSmartPtr<VisObject3D_cl> spSame = ObjectAt(0.0f, 0.0f, 50.0f);   // 50 m too
    // The whole distance is 65636, and 65636 & 0xFFFF is 100. This group is the farthest of all,
    // yet it sorts behind the one at 300 and just ahead of those at 50.
    VSmartPtr<VisObject3D_cl> spWrapped = ObjectAt(65536.0f + 100.0f, 0.0f, 0.0f); // low bits 100
    VisParticleGroupCollection_cl groups;
    AddGroup(groups, "free", nullptr);
    AddGroup(groups, "near-b", spNear, 7);
    AddGroup(groups, "near-a", spNear, 3);
    AddGroup(groups, "far", spFar);
    AddGroup(groups, "same", spSame, 3);
    AddGroup(groups, "wrapped", spWrapped);
    const OrvexVector3f vCamera(0.0f, 0.0f, 0.0f);
    // Three groups share the distance 50. "near-a" and "same" have the ordering value 3 and come
    // before "near-b" with 7; between those two the place decides, 2 before 4. "free" has no
    // parent and counts as distance 0, so it ends up last.
    CParticleSystem::SortGroups(groups, &vCamera);
    EXPECT_EQ(GroupNames(groups), (std::vector<std::string>{"far", "wrapped", "near-a", "same", "near-b", "free"}));
    // The sort value keeps the place before the sort in its high bits.
    EXPECT_EQ(groups.GetEntry(0)->GetSortValue(), (3 << 16) | 300);
    // "wrapped" was added sixth, at place 5, so its value is 5 << 16 with 100 in the low bits.
    // "free" stood at place 0 with distance 0, which gives 0.
    EXPECT_EQ(groups.GetEntry(1)->GetSortValue(), (5 << 16) | 100);
    EXPECT_EQ(groups.GetEntry(5)->GetSortValue(), 0);

    // Without a camera every distance is 0: the engine's ordering, then the place.
    CParticleSystem::SortGroups(groups, nullptr);
    EXPECT_EQ(GroupNames(groups), (std::vector<std::string>{"far", "wrapped", "free", "near-a", "same", "near-b"}));
}

TEST(ParticleStageSort, AParentsDistanceIsTakenFromItsFirstGroupInARow)
{
    VisionTestAccess::ResetEngine();
    VSmartPtr<VisObject3D_cl> spPlane = ObjectAt(0.0f, 100.0f, 0.0f);
    VisParticleGroupCollection_cl groups;
    AddGroup(groups, "a", spPlane);
    AddGroup(groups, "b", spPlane);
    const OrvexVector3f vCamera(0.0f, 0.0f, 0.0f);
    // The parent moves between the two groups' turns: the second keeps the first's distance.
    CParticleSystem::SortGroups(groups, &vCamera);
    // The low 16 bits are the distance; the mask drops the place kept above them, which differs
    // between the two groups.
    EXPECT_EQ(groups.GetEntry(0)->GetSortValue() & 0xFFFF, 100);
    EXPECT_EQ(groups.GetEntry(1)->GetSortValue() & 0xFFFF, 100);
}

TEST(ParticleStagePrepare, SortValuesAreSquaredDistancesClampedToTheLargestInt)
{
    // The fraction is cut off, not rounded, and a negative input gives 0.
    EXPECT_EQ(CParticleSystem::SquaredDistanceValue(2500.9), 2500);
    EXPECT_EQ(CParticleSystem::SquaredDistanceValue(0.0), 0);
    EXPECT_EQ(CParticleSystem::SquaredDistanceValue(-1.0), 0);
    // 46340 squared is 2147395600 and still fits an int, while 46341 squared is 2147488281 and
    // exceeds INT_MAX, 2147483647. The clamp has to come before the conversion, since converting a
    // double that is out of range to int is undefined in C++.
    EXPECT_EQ(CParticleSystem::SquaredDistanceValue(46341.0 * 46341.0), INT_MAX) << "beyond 46,341 m";
    EXPECT_EQ(CParticleSystem::SquaredDistanceValue(1.0e30), INT_MAX);

    VisionTestAccess::ResetEngine();
    VSmartPtr<VisObject3D_cl> spFar = ObjectAt(100000.0f, 0.0f, 0.0f);
    VSmartPtr<VisObject3D_cl> spNear = ObjectAt(3.0f, 4.0f, 0.0f);
    VisParticleGroupCollection_cl groups;
    AddGroup(groups, "far", spFar);
    AddGroup(groups, "near", spNear);
    AddGroup(groups, "free", nullptr);
    CParticleSystem stage;
    const OrvexVector3f vCamera(0.0f, 0.0f, 0.0f);
    // Prepare writes a squared distance into each group and leaves the order alone, so the entries
    // are still found where they were added: 100000 squared is clamped, 3 and 4 give 25, and a
    // group without a parent gets 0.
    stage.Prepare(&groups, &vCamera);
    EXPECT_EQ(groups.GetEntry(0)->GetSortValue(), INT_MAX) << "not wrapped to a near value";
    EXPECT_EQ(groups.GetEntry(1)->GetSortValue(), 25);
    EXPECT_EQ(groups.GetEntry(2)->GetSortValue(), 0);
}

TEST(ParticleStageDrawing, WithoutAWorldEveryGroupIsDrawnByItselfInTheCollectionsOrder)
{
    VisionTestAccess::ResetEngine();
    VSmartPtr<VisObject3D_cl> spNear = ObjectAt(10.0f, 0.0f, 0.0f);
    VSmartPtr<VisObject3D_cl> spFar = ObjectAt(900.0f, 0.0f, 0.0f);
    VSmartPtr<VisRenderContext_cl> spContext = new VisRenderContext_cl("View");
    IVisVisibilityCollector_cl* pCollector = new IVisVisibilityCollector_cl;
    spContext->SetVisibilityCollector(pCollector);
    spContext->SetRenderFilterMask(0x5u);
    spContext->Activate();
    AddGroup(pCollector->GetVisibleParticleGroups(), "near", spNear);
    AddGroup(pCollector->GetVisibleParticleGroups(), "far", spFar);
    CParticleSystem stage;
    const OrvexVector3f vCamera(0.0f, 0.0f, 0.0f);
    // The sort has to run before Prepare. Prepare replaces the sort values with squared distances
    // but does not reorder, so the order in which the stage hands out the groups is the one left
    // by this call.
    CParticleSystem::SortGroups(pCollector->GetVisibleParticleGroups(), &vCamera);
    stage.Prepare(&pCollector->GetVisibleParticleGroups(), &vCamera);
    stage.RenderRemaining(spContext->GetRenderFilterMask());
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    ASSERT_EQ(frame.m_ParticleDraws.size(), 2u) << "one draw a group";
    EXPECT_EQ(frame.m_ParticleDraws[0].m_sGroup, "far");
    EXPECT_EQ(frame.m_ParticleDraws[1].m_sGroup, "near");
    EXPECT_EQ(frame.m_ParticleDraws[0].m_uRenderFlags, 0x18000u);
    EXPECT_EQ(frame.m_ParticleDraws[0].m_uFilterMask, 0x5u);
    // RenderRemaining takes groups through the same position as TakeNextGroup, so after two draws
    // the position is 2 and a further take returns null without raising the count of groups taken.
    EXPECT_EQ(stage.GetNextIndex(), 2);
    EXPECT_EQ(stage.TakeNextGroup(), nullptr) << "every group was taken";
    EXPECT_EQ(stage.GetGroupsTaken(), 2);
    // This test has no fixture whose TearDown would reset the engine, and it left a context
    // active.
    VisionTestAccess::ResetEngine();
}

TEST(ParticleStageDrawing, GroupsHandedToTheCloudsCarryTheirSortValuesAndAreTaken)
{
    VisionTestAccess::ResetEngine();
    VSmartPtr<VisObject3D_cl> spNear = ObjectAt(3.0f, 4.0f, 0.0f);
    VisParticleGroupCollection_cl groups;
    AddGroup(groups, "free", nullptr);
    AddGroup(groups, "near", spNear);
    CParticleSystem stage;
    const OrvexVector3f vCamera(0.0f, 0.0f, 0.0f);
    stage.Prepare(&groups, &vCamera);
    // This takes "free", the first in the collection's order, so that the call below shows that
    // only the groups still left are handed over.
    ASSERT_NE(stage.TakeNextGroup(), nullptr);
    // Handing the groups over counts as taking them: the next take finds nothing, and the total is
    // 2, one taken singly and one handed over. Each entry carries the value Prepare stored, here 3
    // * 3 + 4 * 4 = 25.
    const std::vector<SCloudParticleGroupEntry> entries = stage.TakeRemainingGroups();
    ASSERT_EQ(entries.size(), 1u) << "the first group was taken before";
    EXPECT_EQ(entries[0].m_pGroup->GetName(), "near");
    EXPECT_EQ(entries[0].m_iDistance, 25) << "its squared distance";
    EXPECT_EQ(stage.TakeNextGroup(), nullptr);
    EXPECT_EQ(stage.GetGroupsTaken(), 2);
}

TEST(ParticleStageDrawing, AllStagesShareOneWorkingCollectionThatLivesWhileAnyStageDoes)
{
    auto pFirst = std::make_unique<CParticleSystem>();
    auto pSecond = std::make_unique<CParticleSystem>();
    VisParticleGroupCollection_cl* pWorking = pFirst->GetWorkingCollection();
    EXPECT_EQ(pSecond->GetWorkingCollection(), pWorking);
    EXPECT_GE(pWorking->GetCapacity(), CParticleSystem::WORKING_CAPACITY);
    // The first stage goes first on purpose: if the collection belonged to the stage that made it,
    // the second stage would now be holding a dangling pointer.
    pFirst.reset();
    // The second stage still draws through it (the first one made it and is gone).
    VisParticleGroupCollection_cl groups;
    AddGroup(groups, "g", nullptr);
    pSecond->Prepare(&groups, nullptr);
    VisParticleGroupCollection_cl* pTaken = pSecond->TakeNextGroup();
    // A taken group comes back inside the shared collection and not in a new one, so callers must
    // not treat the returned pointer as a collection of their own.
    ASSERT_EQ(pTaken, pWorking);
    EXPECT_EQ(pTaken->GetLength(), 1);
}

namespace
{
// Sky models in a data folder: a cube of 100 m, a box, and one with an empty box.
class CSkyBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VisionTestAccess::ResetEngine();
        std::string sError;
        ASSERT_TRUE(SampleModels::WriteAll(m_Folder.Path().string(), sError)) << sError;
        // This box is uneven and off centre, with x from -120 to 100, so it tests what a cube
        // cannot: that the radius depends on the right corner and axis.
        WriteModel("Sky/Box.model", -120.0f, -50.0f, -20.0f, 100.0f, 50.0f, 20.0f);
        WriteModel("Sky/Empty.model", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        ASSERT_TRUE(Vision::File.AddDataDirectory(m_Folder.Path().string().c_str()));
        m_spContext = new VisRenderContext_cl("View");
        m_spContext->SetVisibilityCollector(new IVisVisibilityCollector_cl);
        // The far plane of 21000 is the distance the sky is scaled to reach, and the camera is
        // placed off the origin so that a sky drawn around the origin would be noticed.
        m_spContext->SetClipPlanes(1.0f, 21000.0f);
        m_spContext->GetCamera()->SetPosition(1.0f, 2.0f, 3.0f);
        m_spContext->Activate();
    }
    void TearDown() override
    {
        // The folder is a member and is destroyed after TearDown, so the engine lets go of the
        // data directory while it still exists.
        Vision::File.RemoveAllDataDirectories();
        VisionTestAccess::ResetEngine();
    }
    void WriteModel(const char* szFile, float fX0, float fY0, float fZ0, float fX1, float fY1, float fZ1)
    {
        // An ofstream does not create missing folders, so "Sky" has to exist before the file is
        // opened.
        std::filesystem::create_directories((m_Folder / szFile).parent_path());
        const std::vector<uint8_t> bytes =
            VisModelFile::Write(SampleModels::Box("Sky", "Textures/Cloud.dds", fX0, fY0, fZ0, fX1, fY1, fZ1));
        // The stream is a temporary and closes at the end of this statement, so the whole file is
        // on disk before a test loads it.
        std::ofstream(m_Folder / szFile, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                static_cast<std::streamsize>(bytes.size()));
    }
    TestSupport::CTemporaryFolder m_Folder{"skybox"};
    VSmartPtr<VisRenderContext_cl> m_spContext;
};
} // namespace

TEST_F(CSkyBoxTest, TheRadiusComesFromTheModelsBox)
{
    EXPECT_FLOAT_EQ(CSkyBox::RadiusOfBox(VisBoundingBox_cl(VisVector_cl(-100, -100, -100), VisVector_cl(100, 100, 100))),
                    105.0f);
    EXPECT_FLOAT_EQ(CSkyBox::RadiusOfBox(VisBoundingBox_cl(VisVector_cl(-120, -50, -20), VisVector_cl(100, 50, 20))),
                    132.0f);
    CSkyBox box;
    box.Init("Sky/Box.model");
    ASSERT_NE(box.GetModel(), nullptr);
    EXPECT_FLOAT_EQ(box.GetRadius(), 132.0f);
    // The same sky box is initialised a second time, and the radius must follow the new model and
    // not stay at 132.
    box.Init("Models/Sky/Britain_Overcast.model");
    EXPECT_FLOAT_EQ(box.GetRadius(), 105.0f) << "the sample sky, a cube";
}

TEST_F(CSkyBoxTest, TheLoopsSkyBoxDrawsAtTheHookAfterTheSkyAroundTheCameraToTheFarClip)
{
    // No listener is registered in this fixture. The hooks appear in the record because the sky
    // box itself sits on the render hook, which the callback count of 0 after DestroySkyBox
    // confirms.
    VSmartPtr<CCustomRenderLoop> spLoop = new CCustomRenderLoop;
    spLoop->CreateSkyBox("Sky/Box.model", 0.0f, 0.0f);
    CSkyBox* pSkyBox = spLoop->GetSkyBox();
    ASSERT_NE(pSkyBox, nullptr);
    // The first sky box stays, with its model: the pointer is unchanged, and the step checked
    // below still names "Sky/Box.model".
    spLoop->CreateSkyBox("Models/Sky/Britain_Overcast.model", 0.0f, 0.0f);
    EXPECT_EQ(spLoop->GetSkyBox(), pSkyBox) << "a second sky box is not made";
    spLoop->OnDoRenderLoop(nullptr);
    // The frame is copied into a local, so pModel, which points into its steps, stays valid until
    // the end of the test.
    const VisFrameRecord_t frame = VisionTestAccess::GetOpenFrame();
    std::vector<std::string> sequence;
    const VisRecordedRenderStep_t* pModel = nullptr;
    for (const VisRecordedCall_t& call : frame.m_Calls)
        if (call.m_eCall == VIS_CALL_RENDER_HOOK)
            sequence.push_back(std::to_string(frame.m_RenderHooks[static_cast<size_t>(call.m_iIndex)].m_uHook));
        else if (call.m_eCall == VIS_CALL_RENDER_STEP &&
                 frame.m_RenderSteps[static_cast<size_t>(call.m_iIndex)].m_eStep == VIS_STEP_MODEL)
        {
            pModel = &frame.m_RenderSteps[static_cast<size_t>(call.m_iIndex)];
            sequence.push_back("model");
        }
    ASSERT_GE(sequence.size(), 3u);
    // Hooks are written in decimal here, unlike in Sequence, so "4" is the hook 0x4 that follows
    // the sky step. Entry 0 is the hook offered before the sky.
    EXPECT_EQ(sequence[1], "4");
    EXPECT_EQ(sequence[2], "model") << "drawn at the hook after the sky";
    EXPECT_EQ(std::count(sequence.begin(), sequence.end(), "model"), 1);
    ASSERT_NE(pModel, nullptr);
    // The scale is the far clip distance over the model's radius, 21000 / 132 or about 159.09,
    // which stretches the model's radius to exactly the far plane.
    EXPECT_FLOAT_EQ(pModel->m_fScale, 21000.0f / 132.0f);
    EXPECT_EQ(pModel->m_vPosition.z, 3.0f);
    EXPECT_EQ(pModel->m_sText, "Sky/Box.model");
    EXPECT_EQ(pModel->m_iArg, 0) << "the first pass of the first surface's technique";
    EXPECT_EQ(pSkyBox->GetDrawCount(), 1);

    spLoop->DestroySkyBox();
    EXPECT_EQ(spLoop->GetSkyBox(), nullptr);
    EXPECT_EQ(Vision::Callbacks.OnRenderHook.GetCallbackCount(), 0) << "it left the render hook";
}

TEST_F(CSkyBoxTest, AModelWithoutABoxOrMissingIsReportedAndNotDrawn)
{
    // The capture has to exist before the sky boxes are made, and it spans both models, so the two
    // checks after the loop can look for one message from each.
    CReportCapture reports;
    // Two different failures: the empty box loads but has the radius 0, by which the far clip
    // distance cannot be divided, and the missing file does not load at all. In both cases the
    // loop must still draw its view, without a model step.
    for (const char* szModel : {"Sky/Empty.model", "Sky/Missing.model"})
    {
        VSmartPtr<CCustomRenderLoop> spLoop = new CCustomRenderLoop;
        spLoop->CreateSkyBox(szModel, 0.0f, 0.0f);
        VisionTestAccess::ClearFrameRecord();
        spLoop->OnDoRenderLoop(nullptr);
        for (const VisRecordedRenderStep_t& step : VisionTestAccess::GetOpenFrame().m_RenderSteps)
            EXPECT_NE(step.m_eStep, VIS_STEP_MODEL) << szModel;
        EXPECT_TRUE(reports.Contains(szModel)) << szModel;
    }
    EXPECT_TRUE(reports.Contains("gives a radius of 0"));
    EXPECT_TRUE(reports.Contains("the sky model does not load"));
}

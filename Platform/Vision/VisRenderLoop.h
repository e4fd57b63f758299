// Render loops: what a render context does when it is rendered. A context without a loop draws
// its scene from its camera; a context given a loop runs the loop's OnDoRenderLoop instead
// (with the context current), and the loop draws what it wants, the scene or, for example,
// pictures other contexts have drawn into textures. A context holds a counted reference to its
// loop: the engine deletes a loop when no context holds it any more. Main thread only.
//
// The engine's own loop (VisionRenderLoop_cl) also offers its parts to loops derived from it,
// so that a program's loop can draw the scene in an order of its own: the visible objects taken
// from the context's visibility collector, each kind of scene element drawn by itself (each
// recorded as a render step in the frame record), and the render hooks offered at the points
// the program chooses (each fired through Vision::Callbacks.OnRenderHook and recorded).
#pragma once

#include "Platform/Vision/VRefCounter.h"

#include <cstdint>

class IVisVisibilityCollector_cl;
class VisRenderContext_cl;

class IVisRenderLoop_cl : public VRefCounter
{
public:
    // Draws the current render context. The argument is the engine's and carries nothing here.
    virtual void OnDoRenderLoop(void* pUserData) = 0;
};

// The application's shader provider: the engine calls it once per frame of a render loop that
// takes it.
class VisShaderProvider_cl
{
public:
    void OnBeginFrame() { ++m_iFrames; }
    int GetFrameCount() const { return m_iFrames; }
    void Reset() { m_iFrames = 0; }

private:
    int m_iFrames = 0;
};

namespace Vision
{
extern VisShaderProvider_cl ShaderProvider;
}

// The engine's own loop: draws the current context's scene from its camera, as a context
// without a loop does. Programs derive their loops from it.
class VisionRenderLoop_cl : public IVisRenderLoop_cl
{
public:
    ~VisionRenderLoop_cl() override = default;
    void OnDoRenderLoop(void* pUserData) override;

    // ---- the parts of a frame, for loops of the program's own

    // Counts the frame.
    void IncFrameCounter() { ++m_iFrameCounter; }
    int GetFrameCounter() const { return m_iFrameCounter; }
    // Takes the application's shader provider for the frame (and makes its per-frame call),
    // and lets it go again.
    void TakeShaderProvider();
    void ReleaseShaderProvider() { m_pShaderProvider = nullptr; }
    VisShaderProvider_cl* GetShaderProvider() const { return m_pShaderProvider; }

    // Takes the visible objects of the current context from its collector: the scene as the
    // context sees it is recorded (VisRenderContext_cl::RenderScene), and the steps that draw
    // entities draw what it saw. bEntities false leaves the entities out of the later steps.
    void TakeVisibleObjects(IVisVisibilityCollector_cl* pCollector, bool bEntities);
    // Handles the visible visibility objects (portals, occluders); counted.
    void HandleVisibleVisibilityObjects() { ++m_iVisibilityObjectRuns; }
    int GetVisibilityObjectRunCount() const { return m_iVisibilityObjectRuns; }

    // The hook switch of the loop (on at first). The render hooks of a frame are offered only
    // while it is on and the render-hook callback has a handler when the frame enables them.
    void SetTriggerCallbacks(bool bOn) { m_bTriggerCallbacks = bOn; }
    bool GetTriggerCallbacks() const { return m_bTriggerCallbacks; }
    void EnableRenderHooksForFrame();
    bool AreRenderHooksEnabled() const { return m_bHooksEnabled; }
    // Offers the hook (a VisRenderHook_e constant): the render-hook callback fires with it and
    // it is recorded; nothing while the frame's hooks are off.
    void RenderHook(uint32_t uHook);

    // Drawing steps, each recorded with the current context (Platform/Vision/VisFrameRecord.h).
    void DrawSky();
    // Static geometry of a pass kind (1 opaque, 2 the primary pass) drawn with its pass 1 or 2.
    void DrawStaticGeometry(int iPassKind, int iPass);
    // Fake shadows under entities; drawn only when the world's shadows are on, entities cast
    // shadows, fake shadows are on and entities receive no real shadows. Whether they were.
    bool DrawFakeShadows();
    void PerformHardwareOcclusionQueries();
    void DrawOpaqueEntities();
    void DrawStaticShadows();
    void DrawDynamicLights();
    void DrawTranslucentEntities();
    // Foreground entities; nothing when the visible objects had none.
    void DrawForegroundEntities();
    void DrawCoronas(bool bOccluded, bool bFlares);
    void DrawLensFlares();
    void DrawProfiling(int iValue);
    void DrawDebugLines();
    void PrintMessage(int iX, int iY, const char* szText);

    // What the last TakeVisibleObjects saw: entities, foreground entities, static geometry.
    int GetVisibleEntityCount() const { return m_iVisibleEntities; }
    int GetVisibleForegroundEntityCount() const { return m_iVisibleForeground; }

private:
    int m_iFrameCounter = 0;
    VisShaderProvider_cl* m_pShaderProvider = nullptr; // not owned
    int m_iVisibilityObjectRuns = 0;
    bool m_bTriggerCallbacks = true;
    bool m_bHooksEnabled = false;
    int m_iVisibleEntities = 0;
    int m_iVisibleForeground = 0;
    int m_iVisibleStaticGeometry = 0;
};

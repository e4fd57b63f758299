// The engine's named callbacks. Vision::Callbacks holds the per-frame ones; VInputCallbacks
// the window-message one. Which thread fires each is noted beside it.
#pragma once

#include "Platform/Vision/VisCallback.h"

class IVRendererNode;

// Data of the renderer-node callback: the node about to be drawn, or null.
class VisRendererNodeDataObject_cl : public IVisCallbackDataObject_cl
{
public:
    VisRendererNodeDataObject_cl(VisCallback_cl* pSender, IVRendererNode* pNode)
        : IVisCallbackDataObject_cl(pSender), m_pRendererNode(pNode)
    {
    }

    IVRendererNode* m_pRendererNode;
};

// The render-hook positions a render loop offers, in the order the game's loop offers them.
enum VisRenderHook_e : unsigned int
{
    VIS_RENDERHOOK_BEFORE_SKY = 0x2u,
    VIS_RENDERHOOK_AFTER_SKY = 0x4u,                 // the program's sky models draw here
    VIS_RENDERHOOK_UNFOGGED = 0x10000000u,           // drawn with the linear depth fog off
    VIS_RENDERHOOK_AFTER_PRIMARY_GEOMETRY = 0x8u,
    VIS_RENDERHOOK_AFTER_FAKE_SHADOWS = 0x20u,
    VIS_RENDERHOOK_AFTER_OPAQUE_ENTITIES = 0x80u,
    VIS_RENDERHOOK_AFTER_STATIC_SHADOWS = 0x20000000u,
    VIS_RENDERHOOK_AFTER_DYNAMIC_LIGHTS = 0x200u,
    VIS_RENDERHOOK_AFTER_SECONDARY_GEOMETRY = 0x800u,
    VIS_RENDERHOOK_BEFORE_FULLSCREEN_PASSES = 0x8000u, // overlays on the opaque picture
    VIS_RENDERHOOK_AFTER_PARTICLES = 0x20000u,
    VIS_RENDERHOOK_AFTER_TRANSLUCENT = 0x80000u,
    VIS_RENDERHOOK_BEFORE_DEBUG = 0x200000u,
    VIS_RENDERHOOK_FRAME_END = 0x800000u,
};

// Data of the render hook: the hook position being drawn.
class VisRenderHookDataObject_cl : public IVisCallbackDataObject_cl
{
public:
    VisRenderHookDataObject_cl(VisCallback_cl* pSender, unsigned int uEntry)
        : IVisCallbackDataObject_cl(pSender), m_uEntry(uEntry)
    {
    }

    unsigned int m_uEntry;
};

class VisCallbackManager_cl
{
public:
    // Per-frame update, fired at the start of the scene update (main thread).
    VisCallback_cl OnUpdateSceneBegin{VIS_PHASE_UPDATE_SCENE_CALLBACK};
    // Fired once the frame's update is done and before rendering (main thread).
    VisCallback_cl OnFrameUpdatePreRender{VIS_PHASE_PRE_RENDER_CALLBACK};
    // Fired before a renderer node is drawn, with a VisRendererNodeDataObject_cl (main thread).
    VisCallback_cl OnRendererNodeChanged;
    // Fired at the end of InitEngine and at the start of DeInitEngine (main thread).
    VisCallback_cl OnEngineInit;
    VisCallback_cl OnEngineDeInit;
    // Fired when a scene has been loaded, and before and after a scene is unloaded (main
    // thread).
    VisCallback_cl OnAfterSceneLoaded;
    VisCallback_cl OnBeforeSceneUnloaded;
    VisCallback_cl OnAfterSceneUnloaded;
    // Fired at the render-hook positions of a render loop (VisionRenderLoop_cl::RenderHook),
    // with a VisRenderHookDataObject_cl; the headless engine's own loop offers none (main
    // thread).
    VisCallback_cl OnRenderHook;
    // Fired when the video mode or the render target's size changed (main thread).
    VisCallback_cl OnVideoChanged;
    // Fired before and after the device is reset or re-created (main thread); the headless
    // device is never reset.
    VisCallback_cl OnBeforeVideoReset;
    VisCallback_cl OnAfterVideoReset;
};

namespace Vision
{
extern VisCallbackManager_cl Callbacks;
}

class VInputCallbacks
{
public:
    // Every window message before translation, with a VWindowsMessageDataObject
    // (Platform/Vision/VisWindow.h), on the thread that pumps the messages.
    static VisCallback_cl OnPreTranslateMessage;
};

// The render loops of the main render context while several players share the window: each
// player's renderer node has drawn its view into its own render target (the render target 0 of
// its final target context, OrvexEngine/Implementation/Managers/RenderManager/
// RenderManagerImpl.h), and the loop puts those pictures into the players' screen viewports of
// the engine object's render manager, opaque. The main render context holds the loop; the
// engine deletes it. A node or viewport that is not there (the layout changed since) leaves its
// picture out. Main thread only.
#pragma once

#include "Platform/Vision/VisRenderLoop.h"

// Two players: nodes 0 and 1 into screen viewports 1 and 2, sampled half a texel in so that
// each texel lands on its pixel.
class CSplit2ScreenRenderLoop : public VisionRenderLoop_cl
{
public:
    ~CSplit2ScreenRenderLoop() override;
    void OnDoRenderLoop(void* pUserData) override;
};

// Four players: the window cleared to black, then nodes 0 to 3 into screen viewports 1 to 4.
class CSplit4ScreenRenderLoop : public VisionRenderLoop_cl
{
public:
    ~CSplit4ScreenRenderLoop() override;
    void OnDoRenderLoop(void* pUserData) override;
};
